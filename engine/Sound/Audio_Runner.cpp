// The sound entry points of the runner's start-up, frame and shutdown.
#include "engine/Sound/Audio_Runner.h"

#include "engine/Base/Console.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Async/Async_Queue.h"
#include "engine/Option/Option_Main.h"
#include "engine/Sound/Audio_Group.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/Legacy_Sound.h"
#include "engine/Sound/Mci_Stream.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "base/ProcessExit.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

constexpr int32_t kAudioSystemEventSubtype = 75;

struct SoundHardwareState {
    float masterVolume = 1.0f;
    bool started = false;
};

SoundHardwareState g_SoundHardware;
LegacySoundHooks g_LegacySoundHooks;

void SoundHardware_Init() {
    if (g_CommandLine.noAudio) return;
    g_SoundHardware.started = true;
    LegacyMusic_Forget();
    if (!OAL_IsStarted()) OAL_Startup(nullptr, nullptr);
    if (const int32_t code = OAL_GetError())
        g_ReleaseConsole->Output("AL Error : %08x(%d)\n", static_cast<unsigned>(code),
                                 static_cast<int>(code));
    // The music player and the CD play through the same output.
    MciStream_Install();
}

// The options chunk comes before the sound chunks, so the choice is known
// when they are read.
bool SoundChunk_ReadSond(const CChunk& chunk) {
    return g_Options.newAudio ? Audio_Load(chunk) : Sound_Init(chunk);
}

bool SoundChunk_ReadAudo(const CChunk& chunk) {
    return g_Options.newAudio ? Audio_LoadAudioChunk(chunk) : Wave_Init(chunk);
}

void SoundChunk_Reset() {
    Sound_Free();
    Audio_ResetAssets();
}

} // namespace

void Sound_RegisterChunkReaders() {
    GameData_SetChunkReader("SOND", SoundChunk_ReadSond, SoundChunk_Reset);
    GameData_SetChunkReader("AUDO", SoundChunk_ReadAudo, nullptr);
    AudioGroup_RegisterChunkReaders();
}

LegacySoundHooks& Sound_LegacyHooks() { return g_LegacySoundHooks; }

bool Sound_HardwareStarted() { return g_SoundHardware.started; }

void Sound_CreateHardware() {
    // The output thread mixes from the runtime's data: it must stop before
    // an early exit destroys that data.
    Process_AddExitStep(SoundHardware_End);
    g_SoundHardware = SoundHardwareState();
    SoundHardware_Init();
    if (g_LegacySoundHooks.clearSlots) g_LegacySoundHooks.clearSlots();
    Audio_Init();
}

void Sound_PrepareGame() {
    Sound_CreateHardware();
    if (g_LegacySoundHooks.prepare) g_LegacySoundHooks.prepare();
    if (Audio_IsNewSystem()) {
        AudioGroup_CollectSounds();
        Audio_PrepareAssets();
    }
}

void Audio_FrameTick() {
    if (g_CommandLine.noAudio) return;
    if (g_LegacySoundHooks.tick) g_LegacySoundHooks.tick();
    Audio_Tick();
}

void Audio_QueueSystemStatus() {
    const int32_t map = DsMap_CreateEmpty();
    DsMap_AddString(map, "event_type", "audio_system_status");
    DsMap_AddString(map, "status", "available");
    Async_PostDSMapEvent(map, kAudioSystemEventSubtype);
}

void LegacySound_End() {
    if (g_LegacySoundHooks.end) g_LegacySoundHooks.end();
}

void SoundHardware_End() {
    if (g_CommandLine.noAudio || !g_SoundHardware.started) return;
    g_SoundHardware.started = false;
    // Every multimedia device plays through this output, the CD and what a
    // game opened by command as much as the music: they close with it, and
    // none is left over for the next run, which opens its own.
    MciStream_Shutdown();
    Audio_Shutdown();
    if (OAL_IsStarted()) OAL_Shutdown();
}
