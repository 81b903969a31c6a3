// The legacy sound layer: its table, play slots, hardware sounds and fades,
// and the sound_ built-ins.
#include "engine/Sound/Legacy_Sound.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"
#include "engine/Option/Option_Main.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Runner/Timing.h"
#include "engine/Sound/Audio_Main.h"
#include "engine/Sound/Audio_Runner.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "engine/Sound/Mci_Audio.h"
#include "engine/Support/LoadSave.h"
#include "engine/Support/Support_Runner.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

// The number of times one sound can overlap itself. SoundSlot_Sources copies this many ids into an
// array its signature gives as four, so the two must agree.
constexpr int32_t kLegacySourcesPerSound = 4;

// One sound loaded for play: a single buffer shared by several sources that are used in turn. A
// running fade is held as a change per tick and the number of ticks left; volume is the level
// reached so far, before the master volume is multiplied in. There is no destructor, so dropping
// the record without HardwareFree would leave its sources and buffer behind.
struct HardwareSound {
    int32_t buffer = 0;
    int32_t sources[kLegacySourcesPerSound] = {};
    int32_t nextSource = 0;
    float volume = 1.0f;
    float step = 0.0f;
    int32_t stepsLeft = 0;
};

// A place to play a sound from, named by its index. The hardware sound is null for music played by
// file name and after a failed load; play and stop then do nothing with the slot.
struct SoundSlot {
    bool inUse = false;
    int32_t kind = 0;
    std::unique_ptr<HardwareSound> hardware;
};

// A sound of the table, whether it comes from the game data or from a file added at run time. Its
// bytes are either in stream, which it owns, or behind wave, which points into the game data and
// must not be freed here.
struct LegacySound {
    int32_t kind = -1;
    std::string extension;
    std::string fileName;
    std::string stream; // the whole file, for a sound added at run time
    bool hasStream = false;
    bool preload = true;
    int32_t effects = 0;
    double volume = 1.0;
    double pan = 0.0;
    // -1 until the sound is loaded. Sound_GetHardwareId loads it on seeing that value.
    int32_t slot = -1;
    const uint8_t* wave = nullptr; // the WAV bytes (after the size word)
    uint32_t waveSize = 0;
    // Index into the audio list that Wave_Init reads; a negative one means the sound has no entry
    // there.
    int32_t audioFile = -1;
};

// There is one music state for the whole layer, so starting a second piece replaces the first, and
// volume and fade carry over from one piece to the next.
struct LegacyMusic {
    std::string playing; // the music file now playing
    std::string current; // the file name of the sound the music belongs to
    float volume = 1.0f;
    float step = 0.0f;
    int32_t stepsLeft = 0;
};

// A null entry is a sound that was absent from the game data or has been deleted; it stays in
// place so the other indices keep their meaning. The names run parallel to this list, and both
// must change size together.
std::vector<std::unique_ptr<LegacySound>> g_LegacySounds;
std::vector<std::string> g_LegacyNames;
std::vector<std::unique_ptr<SoundSlot>> g_LegacySlots;
float g_LegacyMasterVolume = 1.0f;
LegacyMusic g_LegacyMusic;

// The legacy built-ins return at once when audio is switched off or the newer audio system is
// chosen, and then leave their result untouched.
bool LegacyOff() { return g_CommandLine.noAudio || g_Options.newAudio; }

bool LegacyEndsWith(const std::string& text, const char* ending) {
    const size_t n = std::strlen(ending);
    return text.size() >= n && text.compare(text.size() - n, n, ending) == 0;
}

// Null covers both an index outside the table and one whose sound is gone, so callers need a
// single test.
LegacySound* LegacyAt(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_LegacySounds.size())) return nullptr;
    return g_LegacySounds[static_cast<size_t>(index)].get();
}

SoundSlot* SlotAt(int32_t slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(g_LegacySlots.size())) return nullptr;
    return g_LegacySlots[static_cast<size_t>(slot)].get();
}

int32_t SlotAlloc(int32_t kind) {
    size_t at = 0;
    while (at < g_LegacySlots.size() && g_LegacySlots[at]->inUse) ++at;
    if (at == g_LegacySlots.size()) g_LegacySlots.push_back(std::make_unique<SoundSlot>());
    SoundSlot& s = *g_LegacySlots[at];
    s.inUse = true;
    s.hardware.reset();
    // Kind 3 is stored as kind 1, so the single test for 1 in SoundSlot_SetVolume sends both to
    // the music volume.
    s.kind = kind == 3 ? 1 : kind;
    return static_cast<int32_t>(at);
}

void HardwareFree(HardwareSound& h) {
    // The sources go before the buffer they were set to play.
    OAL_DeleteSources(kLegacySourcesPerSound, h.sources);
    if (h.buffer > 0) OAL_DeleteBuffers(1, &h.buffer);
}

std::unique_ptr<HardwareSound> HardwareLoad(const uint8_t* bytes, uint32_t size, const std::string& name) {
    // Reading the error also clears it, so one left by earlier calls is not blamed on this load.
    OAL_GetError();
    const int32_t buffer = OAL_CreateBufferFromWAV(bytes, size);
    if (buffer == 0) {
        g_DebugConsole->Output("error on loading sfx\n");
        return nullptr;
    }
    if (const int32_t code = OAL_GetError()) {
        g_DebugConsole->Output("AL error on load %08x(%d)\n", static_cast<unsigned>(code), static_cast<int>(code));
        return nullptr;
    }
    auto h = std::make_unique<HardwareSound>();
    h->buffer = buffer;
    OAL_GenSources(kLegacySourcesPerSound, h->sources);
    // All the sources share the one buffer, so overlapping plays need no second copy of the sample
    // data.
    for (int32_t source : h->sources)
        OAL_Sourcei(source, AL_BUFFER, buffer);
    OAL_SetBufferName(buffer, name.c_str());
    if (const int32_t code = OAL_GetError())
        g_DebugConsole->Output("AL Error : %08x(%d)\n", static_cast<unsigned>(code), static_cast<int>(code));
    return h;
}

// Wave data loads a hardware sound for the slot kinds 0 and 2, a file's
// stream for the music kind 1 too; a slot of any other kind gets none.
void SlotLoadFromBytes(int32_t slot, const uint8_t* bytes, uint32_t size, bool musicToo, const std::string& name) {
    SoundSlot* s = SlotAt(slot);
    if (!s) return;
    if (s->kind != 0 && s->kind != 2 && !(s->kind == 1 && musicToo)) return;
    // A failed load returns null and leaves the slot without hardware: the sound stays silent, and
    // the log holds the reason.
    s->hardware = HardwareLoad(bytes, size, name);
}

// A play slot is never given back, but once its sound lets go of it (the
// sound deleted, replaced, or loaded again into a new slot) nothing can
// name it any more: its sources would play on for good with nothing to stop
// them, and its buffer reads the sound's own bytes, which go with the
// sound. So its hardware sound is stopped and freed; the slot stays taken.
void ReleaseSlotOf(const LegacySound& snd) {
    SoundSlot* slot = SlotAt(snd.slot);
    if (slot == nullptr || !slot->hardware) return;
    // Deleting a source only parks it with its play state kept, and a source in the playing state
    // refuses a new buffer. Stopping first lets HardwareLoad reuse it for another sound.
    for (int32_t source : slot->hardware->sources)
        OAL_SourceStop(source);
    HardwareFree(*slot->hardware);
    slot->hardware.reset();
}

// The same for a sound that goes, whose music stops with it when it is the
// music playing: the music state names the sound it belongs to, and once
// that sound is gone a stop by its name could no longer reach the music.
void ReleaseSound(const LegacySound& snd) {
    ReleaseSlotOf(snd);
    if (g_LegacyMusic.current.empty() || g_LegacyMusic.current != snd.fileName) return;
    g_LegacyMusic.current.clear();
    g_LegacyMusic.playing.clear();
    MciMusic_Stop();
}

// The decision of how a sound is played (see the header).
void LegacyLoad(LegacySound& snd) {
    // The load below takes a new slot, so whatever the old one still plays has to end now, while
    // snd.slot can still name it.
    ReleaseSlotOf(snd);
    // An extension beginning with .mp3 gets an empty slot unless the kind is 0, because
    // SoundSlot_Play sends such files to the music player by name and needs no hardware sound.
    if (snd.kind != 0 && snd.extension.rfind(".mp3", 0) == 0) {
        snd.slot = SlotAlloc(snd.kind);
        return;
    }
    // Without any bytes there is nothing to load and the slot number is left as it was. Kind 3 is
    // let through because it needs only a slot.
    if (snd.kind != 3 && !snd.hasStream && !snd.wave) return;
    if (snd.kind == 3) {
        snd.slot = SlotAlloc(3);
    } else {
        snd.slot = SlotAlloc(snd.kind);
        // Bytes from the game data take precedence over a stream. They do not load hardware for a
        // kind 1 slot, whereas a stream does.
        if (snd.wave)
            SlotLoadFromBytes(snd.slot, snd.wave, snd.waveSize, false, snd.fileName);
        else
            SlotLoadFromBytes(snd.slot, reinterpret_cast<const uint8_t*>(snd.stream.data()),
                              static_cast<uint32_t>(snd.stream.size()), true, snd.fileName);
    }
    // A time of 0 still makes a fade of one step, so the volume takes effect at the next tick. For
    // a volume of 0.4, a new hardware sound starts at 1.0 with a step of -0.6. For a slot of kind
    // 1 this sets the shared music volume instead.
    SoundSlot_SetVolume(snd.slot, static_cast<float>(snd.volume), 0);
}

bool LegacyLoadFromFile(LegacySound& snd, const char* file, int32_t kind, bool preload) {
    // Everything the record held is dropped, including its slot number, so a caller that reuses a
    // sound must release it first, as Sound_Replace does.
    snd = LegacySound();
    // The file must exist as named, or, for a relative name, in the game
    // folder: the runner here is not started in its game's folder as a
    // rule, and the file is read from there below.
    if (!file || !(File_Exists(file) || LoadSave_BundleFileExists(file))) return false;
    const std::string name = file;
    // The extension keeps its dot, as LegacyLoad expects: "song.mp3" gives ".mp3".
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) snd.extension = name.substr(dot);
    // Either slash separates folders, and only the last part is kept: "music/song.mp3" is known as
    // "song.mp3" from here on, also when music is matched by name.
    const size_t sep = name.find_last_of("\\/");
    snd.fileName = sep == std::string::npos ? name : name.substr(sep + 1);
    // Read as a memory stream reads a file: from the save folder when it is
    // there, else from the game folder, else nothing.
    std::string bytes;
    if (!LoadSave_ReadSaveFile(file, bytes)) LoadSave_ReadBundleFile(file, bytes);
    snd.stream.swap(bytes);
    snd.hasStream = true;
    snd.kind = kind;
    snd.preload = preload;
    // Without preload the bytes are kept and the slot is made the first time Sound_GetHardwareId
    // asks for it.
    if (preload) LegacyLoad(snd);
    return true;
}

// Frames per second: the game clock's speed in the version-2 runtime, else
// the running room's speed, else 30.
double LegacyGameSpeed() {
    if (g_GameData.version2Runtime) return g_GameClock.GetSpeed();
    const int speed = Room_CurrentSpeed();
    return speed > 0 ? speed : 30.0;
}

// Turns a fade time into a number of ticks, at least one. At 30 frames per second a frame is 33 ms
// after truncation, so 1000 ms gives 30 steps; 0 ms gives 1. The inner minimum of 1 ms avoids a
// division by zero at speeds above 1000.
int32_t FadeFrames(int32_t milliseconds) {
    const double speed = LegacyGameSpeed();
    const int32_t perFrame = std::max(1, static_cast<int32_t>(1000.0 / speed));
    return std::max(1, milliseconds / perFrame);
}

// With onlyPlaying set, idle sources keep their old gain; SoundSlot_Play gives each source its
// current gain when it starts it.
void SetSourceGains(HardwareSound& h, bool onlyPlaying) {
    for (int32_t source : h.sources) {
        int32_t state = 0;
        OAL_GetSourcei(source, AL_SOURCE_STATE, &state);
        if (!onlyPlaying || state == AL_PLAYING) OAL_Sourcef(source, AL_GAIN, g_LegacyMasterVolume * h.volume);
    }
}

void LegacyClearSlots() { SoundSlot_ClearAll(); }
void LegacyEnd() { MciMusic_Close(); }

} // namespace

// --- loading ----------------------------------------------------------------------------------------

void Sound_Free() {
    g_LegacySounds.clear();
    g_LegacyNames.clear();
}

bool Sound_Init(const CChunk& chunk) {
    g_ReleaseConsole->Output("Sound_Init()\n");
    uint32_t count = 0;
    if (!chunk.ListCount(count)) return GameData_Fail(chunk, "the sound list runs past its chunk");
    // The lists are built aside and moved in only when the whole chunk has been read, so a damaged
    // chunk leaves the present table untouched.
    std::vector<std::unique_ptr<LegacySound>> sounds(count);
    std::vector<std::string> names(count);
    const CDataImage& img = chunk.image;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = chunk.ListOffset(i);
        // A zero offset marks an unused index; the entry stays null and later sounds keep their
        // numbers.
        if (at == 0) continue;
        // The record is nine fields of four bytes. This one check covers the two floats copied
        // straight from the image below.
        if (!img.Record(at, 36)) return GameData_Fail(chunk, "sound %u lies outside the file", i);
        uint32_t nameAt = 0, extAt = 0, fileAt = 0, preload = 0;
        int32_t kind = 0, effects = 0, audioFile = -1;
        float volume = 1.0f, pan = 0.0f;
        img.U32(at, nameAt);
        img.I32(at + 4, kind);
        img.U32(at + 8, extAt);
        img.U32(at + 12, fileAt);
        img.I32(at + 16, effects);
        std::memcpy(&volume, img.data + at + 20, 4);
        std::memcpy(&pan, img.data + at + 24, 4);
        img.U32(at + 28, preload);
        img.I32(at + 32, audioFile);
        const char *name = nullptr, *ext = nullptr, *file = nullptr;
        if (!img.Text(nameAt, name) || !img.Text(extAt, ext) || !img.Text(fileAt, file))
            return GameData_Fail(chunk, "a text of sound %u lies outside the file", i);
        auto s = std::make_unique<LegacySound>();
        s->kind = kind;
        s->extension = ext ? ext : "";
        s->fileName = file ? file : "";
        s->effects = effects;
        s->volume = volume;
        s->pan = pan;
        s->preload = preload != 0;
        s->audioFile = audioFile;
        sounds[i] = std::move(s);
        names[i] = name ? name : "";
    }
    g_LegacySounds = std::move(sounds);
    g_LegacyNames = std::move(names);
    return true;
}

// Joins each sound to its bytes in the audio list. It walks the table that Sound_Init filled, so
// it has to run after it and before Sound_Prepare, which needs the bytes to load.
bool Wave_Init(const CChunk& chunk) {
    g_ReleaseConsole->Output("Wave_Init()\n");
    uint32_t count = 0;
    if (!chunk.ListCount(count)) return GameData_Fail(chunk, "the audio list runs past its chunk");
    for (auto& s : g_LegacySounds) {
        if (!s) continue;
        s->wave = nullptr;
        s->waveSize = 0;
        // A sound without a valid entry number is left without wave data; this is not an error in
        // the chunk.
        if (s->audioFile < 0 || static_cast<uint32_t>(s->audioFile) >= count) continue;
        const uint32_t at = chunk.ListOffset(static_cast<uint32_t>(s->audioFile));
        if (at == 0) continue;
        uint32_t size = 0;
        // The start is computed in 64 bits because adding 4 to an offset near the top of the
        // 32-bit range would wrap round and appear to lie inside the file.
        if (!chunk.image.U32(at, size) || !chunk.image.Contains(uint64_t{at} + 4, size))
            return GameData_Fail(chunk, "audio entry %d lies outside the file", s->audioFile);
        // The bytes are not copied: the pointer leads past the size word into the image, which
        // must therefore stay in memory as long as the sound can be loaded or played.
        s->wave = chunk.image.data + at + 4;
        s->waveSize = size;
    }
    return true;
}

void Sound_Prepare() {
    for (auto& s : g_LegacySounds)
        if (s && s->preload) LegacyLoad(*s);
}

// --- table ------------------------------------------------------------------------------------------

bool Sound_Exists(int32_t index) { return LegacyAt(index) != nullptr; }

const char* Sound_GetName(int32_t index) {
    // LegacyAt has already checked the index, and the names list has the same length, so the
    // lookup stays in range.
    return LegacyAt(index) ? g_LegacyNames[static_cast<size_t>(index)].c_str() : "<undefined>";
}

int32_t Sound_FindByName(const char* name) {
    if (!name) return -1;
    // Deleted entries are skipped, and the lowest index wins when two sounds share a name.
    for (size_t i = 0; i < g_LegacySounds.size(); ++i)
        if (g_LegacySounds[i] && g_LegacyNames[i] == name) return static_cast<int32_t>(i);
    return -1;
}

int32_t Sound_Count() { return static_cast<int32_t>(g_LegacySounds.size()); }

int32_t Sound_Add(const char* file, int32_t kind, bool preload) {
    // A new sound goes at the end even if earlier entries were deleted, so its index is the new
    // size less one.
    g_LegacySounds.push_back(std::make_unique<LegacySound>());
    g_LegacyNames.emplace_back(file ? file : "");
    const bool ok = LegacyLoadFromFile(*g_LegacySounds.back(), file, kind, preload);
    return ok ? static_cast<int32_t>(g_LegacySounds.size()) - 1 : -1;
}

bool Sound_Replace(int32_t index, const char* file, int32_t kind, bool preload) {
    if (index < 0 || index >= static_cast<int32_t>(g_LegacySounds.size())) return false;
    auto& slot = g_LegacySounds[static_cast<size_t>(index)];
    // The old sound is released while it still exists: its buffer reads its bytes, and its file
    // name is needed to recognise its music.
    if (slot) ReleaseSound(*slot);
    slot = std::make_unique<LegacySound>();
    return LegacyLoadFromFile(*slot, file, kind, preload);
}

bool Sound_Delete(int32_t index) {
    if (!LegacyAt(index)) return false;
    // Release comes before the reset, since the slot number and file name it works from are lost
    // with the record. The emptied entry stays in the list so that no other index shifts.
    ReleaseSound(*g_LegacySounds[static_cast<size_t>(index)]);
    g_LegacySounds[static_cast<size_t>(index)].reset();
    g_LegacyNames[static_cast<size_t>(index)].clear();
    return true;
}

void Sound_DeleteAll() { Sound_Free(); }

int32_t Sound_GetKind(int32_t index) {
    const LegacySound* s = LegacyAt(index);
    return s ? s->kind : -1;
}

bool Sound_GetPreload(int32_t index) {
    const LegacySound* s = LegacyAt(index);
    return s && s->preload;
}

void Sound_Discard(int32_t index) {
    LegacySound* s = LegacyAt(index);
    if (!s || s->slot < 0) return;
    if (SoundSlot* slot = SlotAt(s->slot); slot && slot->hardware) {
        HardwareFree(*slot->hardware);
        slot->hardware.reset();
    }
    // Marks the sound as not loaded, so the next Sound_GetHardwareId loads it again from the bytes
    // it still has.
    s->slot = -1;
}

void Sound_Restore(int32_t index) {
    // Loads again even when the sound is loaded already; LegacyLoad stops and frees the old slot's
    // hardware and takes a new slot.
    if (LegacySound* s = LegacyAt(index)) LegacyLoad(*s);
}

int32_t Sound_GetHardwareId(int32_t index) {
    LegacySound* s = LegacyAt(index);
    if (!s) return -1;
    // Loading on first use happens here. If there was nothing to load, the result is still -1,
    // which SlotAt turns into null for the slot functions.
    if (s->slot == -1) LegacyLoad(*s);
    return s->slot;
}

// --- slots ------------------------------------------------------------------------------------------

void SoundSlot_ClearAll() {
    for (auto& s : g_LegacySlots)
        if (s->hardware) HardwareFree(*s->hardware);
    g_LegacySlots.clear();
    g_LegacyMasterVolume = 1.0f;
}

void SoundSlot_Play(const char* fileName, int32_t slot, bool loop) {
    const std::string name = fileName ? fileName : "";
    // The file name is tested before the slot, so music plays even when the slot is -1. The
    // endings are compared case by case, lower case only.
    if (LegacyEndsWith(name, ".mp3") || LegacyEndsWith(name, ".mid") || LegacyEndsWith(name, ".midi")) {
        g_LegacyMusic.current = name;
        std::string file = name;
        // A MIDI file is replaced by an MP3 of the same name: "theme.mid" plays "theme.mp3". The
        // music's current name stays "theme.mid", because stopping and asking go by the sound's
        // own file name.
        if (!LegacyEndsWith(name, ".mp3")) file = name.substr(0, name.rfind('.')) + ".mp3";
        if (!g_LegacyMusic.playing.empty()) MciMusic_Stop();
        g_LegacyMusic.playing = file;
        MciMusic_Play(file.c_str(), loop, g_LegacyMusic.volume);
        return;
    }
    SoundSlot* s = SlotAt(slot);
    if (!s || !s->hardware) return;
    HardwareSound& h = *s->hardware;
    // Sources are taken in turn: 0, 1, 2, 3, then 0 again. A fifth play restarts the first source,
    // cutting it off if it is still sounding.
    const int32_t source = h.sources[h.nextSource];
    h.nextSource = (h.nextSource + 1) % kLegacySourcesPerSound;
    // The gain must be set on each play, since fades update only sources that are playing and this
    // one may have missed them.
    OAL_Sourcef(source, AL_GAIN, h.volume * g_LegacyMasterVolume);
    OAL_Sourcei(source, AL_LOOPING, loop ? 1 : 0);
    OAL_SourcePlay(source);
}

// A sound is the music only once a music file has played for it: before
// that no name is the music's, not even the empty name of a sound without
// a file, whose sources are its own to ask and to stop.
bool SoundSlot_IsPlaying(const char* fileName, int32_t slot) {
    if (fileName && !g_LegacyMusic.current.empty() && g_LegacyMusic.current == fileName) return MciMusic_IsPlaying();
    SoundSlot* s = SlotAt(slot);
    if (!s || !s->hardware) return false;
    for (int32_t source : s->hardware->sources) {
        int32_t state = 0;
        OAL_GetSourcei(source, AL_SOURCE_STATE, &state);
        // One playing source is enough, as the sound may overlap itself.
        if (state == AL_PLAYING) return true;
    }
    return false;
}

void SoundSlot_Stop(const char* fileName, int32_t slot) {
    // Music is recognised by name alone, and then the slot's own sources are left as they are.
    if (fileName && !g_LegacyMusic.current.empty() && g_LegacyMusic.current == fileName) {
        g_LegacyMusic.current.clear();
        g_LegacyMusic.playing.clear();
        MciMusic_Stop();
        return;
    }
    SoundSlot* s = SlotAt(slot);
    if (!s || !s->hardware) return;
    for (int32_t source : s->hardware->sources)
        OAL_SourceStop(source);
}

void SoundSlot_StopAll() {
    for (auto& s : g_LegacySlots)
        if (s->hardware)
            for (int32_t source : s->hardware->sources)
                OAL_SourceStop(source);
    g_LegacyMusic.playing.clear();
    MciMusic_Stop();
}

// Does not change the volume itself but sets up a fade that SoundHardware_Tick carries out. Going
// from 1.0 to 0.5 in 10 frames gives a step of -0.05 and 10 steps. A new call replaces a running
// fade and starts from the volume reached so far.
void SoundSlot_SetVolume(int32_t slot, float volume, int32_t milliseconds) {
    SoundSlot* s = SlotAt(slot);
    if (!s) return;
    const int32_t frames = FadeFrames(milliseconds);
    // A slot of kind 1 fades the shared music volume, whichever piece is playing.
    if (s->kind == 1) {
        g_LegacyMusic.step = (volume - g_LegacyMusic.volume) / static_cast<float>(frames);
        g_LegacyMusic.stepsLeft = frames;
        return;
    }
    if (!s->hardware) return;
    HardwareSound& h = *s->hardware;
    h.step = (volume - h.volume) / static_cast<float>(frames);
    h.stepsLeft = frames;
}

// Only stores the value. Sources already sounding take it up at the next step of a fade; others
// get it when they are next played.
void SoundSlot_SetMasterVolume(float volume) { g_LegacyMasterVolume = volume; }

bool SoundSlot_Sources(int32_t slot, int32_t out[4]) {
    SoundSlot* s = SlotAt(slot);
    if (!s || !s->hardware) return false;
    std::copy(s->hardware->sources, s->hardware->sources + kLegacySourcesPerSound, out);
    return true;
}

int32_t SoundSlot_FadeSteps(int32_t slot) {
    SoundSlot* s = SlotAt(slot);
    // Looks at the hardware sound only, so a slot used for music played by name answers 0; its
    // fade is read with LegacyMusic_FadeSteps.
    return s && s->hardware ? s->hardware->stepsLeft : 0;
}

float SoundSlot_Volume(int32_t slot) {
    SoundSlot* s = SlotAt(slot);
    return s && s->hardware ? s->hardware->volume : 0.0f;
}

// With the playing name empty, the next music start does not call MciMusic_Stop first. The current
// name is kept.
void LegacyMusic_Forget() { g_LegacyMusic.playing.clear(); }

int32_t LegacyMusic_FadeSteps() { return g_LegacyMusic.stepsLeft; }
float LegacyMusic_Volume() { return g_LegacyMusic.volume; }
const std::string& LegacyMusic_CurrentName() { return g_LegacyMusic.current; }

// Advances every fade by one step. FadeFrames counts in game frames, so a fade lasts the requested
// time only if this runs once per frame.
void SoundHardware_Tick() {
    Audio_CheckError("SoundHardware::Tick");
    MciMusic_Update();
    for (auto& s : g_LegacySlots) {
        if (!s->inUse || !s->hardware || s->hardware->stepsLeft <= 0) continue;
        HardwareSound& h = *s->hardware;
        // The clamp keeps rounding in the added steps, or a target outside 0 to 1, from taking the
        // volume beyond that range.
        h.volume = std::clamp(h.volume + h.step, 0.0f, 1.0f);
        --h.stepsLeft;
        SetSourceGains(h, true);
    }
    if (g_LegacyMusic.stepsLeft > 0) {
        --g_LegacyMusic.stepsLeft;
        g_LegacyMusic.volume += g_LegacyMusic.step;
        MciMusic_SetVolume(g_LegacyMusic.volume);
    }
}

// Hands the shared sound code the functions it calls for this layer; without them fades would not
// advance through the tick hook and preloaded sounds would not be prepared through it.
void LegacySound_InstallHooks() {
    LegacySoundHooks& hooks = Sound_LegacyHooks();
    hooks.clearSlots = LegacyClearSlots;
    hooks.prepare = Sound_Prepare;
    hooks.tick = SoundHardware_Tick;
    hooks.end = LegacyEnd;
}

// --- built-ins --------------------------------------------------------------------------------------

namespace {

// The sound an index names, or null after "Sound does not exist.".
LegacySound* LegacyArgSound(const ScriptValue* a) {
    LegacySound* s = LegacyAt(Arg_GetInt32(a, 0));
    if (!s) Error_Report("Sound does not exist.", false);
    return s;
}

void LegacyPlay(const ScriptValue* a, bool loop) {
    LegacySound* s = LegacyArgSound(a);
    if (!s) return;
    // Loads the sound if this is its first use, so the play that follows has a slot to work with.
    const int32_t slot = Sound_GetHardwareId(Arg_GetInt32(a, 0));
    SoundSlot_Play(s->fileName.c_str(), slot, loop);
    // One millisecond gives a fade of a single step, so the sound's stored volume is reached at
    // the next tick after the start. For music this also replaces a fade still running.
    SoundSlot_SetVolume(slot, static_cast<float>(s->volume), 1);
}

KK_BUILTIN(F_sound_play) {
    if (LegacyOff()) return;
    BuiltinArgs<1> a(argc, args);
    LegacyPlay(a, false);
}

KK_BUILTIN(F_sound_loop) {
    if (LegacyOff()) return;
    BuiltinArgs<1> a(argc, args);
    LegacyPlay(a, true);
}

KK_BUILTIN(F_sound_stop) {
    if (LegacyOff()) return;
    BuiltinArgs<1> a(argc, args);
    if (LegacySound* s = LegacyArgSound(a)) SoundSlot_Stop(s->fileName.c_str(), Sound_GetHardwareId(Arg_GetInt32(a, 0)));
}

KK_BUILTIN(F_sound_stop_all) {
    if (LegacyOff()) return;
    SoundSlot_StopAll();
}

KK_BUILTIN(F_sound_isplaying) {
    if (LegacyOff()) return;
    BuiltinArgs<1> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    // Looked up without LegacyArgSound, so a missing sound answers 0 and raises no error.
    LegacySound* s = LegacyAt(index);
    ScriptValue_SetReal(&result, s && SoundSlot_IsPlaying(s->fileName.c_str(), Sound_GetHardwareId(index)) ? 1 : 0);
}

KK_BUILTIN(F_sound_volume) {
    if (LegacyOff()) return;
    BuiltinArgs<2> a(argc, args);
    LegacySound* s = LegacyArgSound(a);
    if (!s) return;
    // Stored in the sound as well, because each later play sets the volume from here. A fade
    // changes only the slot, and the next play returns to this value.
    s->volume = Arg_GetReal(a, 1);
    SoundSlot_SetVolume(Sound_GetHardwareId(Arg_GetInt32(a, 0)), static_cast<float>(s->volume), 1);
}

KK_BUILTIN(F_sound_fade) {
    if (LegacyOff()) return;
    BuiltinArgs<3> a(argc, args);
    if (!LegacyArgSound(a)) return;
    // One statement each: the order of a call's own arguments is the
    // compiler's, and a bad argument's error must name the first.
    const int32_t slot = Sound_GetHardwareId(Arg_GetInt32(a, 0));
    const float volume = static_cast<float>(Arg_GetReal(a, 1));
    const int32_t milliseconds = Arg_GetInt32(a, 2);
    SoundSlot_SetVolume(slot, volume, milliseconds);
}

KK_BUILTIN(F_sound_global_volume) {
    if (LegacyOff()) return;
    BuiltinArgs<1> a(argc, args);
    SoundSlot_SetMasterVolume(Arg_GetFloat(a, 0));
}

KK_BUILTIN(F_sound_nothing) {}

// The pan, effect and 3-D built-ins only load the sound.
KK_BUILTIN(F_sound_load_only) {
    if (LegacyOff()) return;
    BuiltinArgs<1> a(argc, args);
    if (LegacyArgSound(a)) Sound_GetHardwareId(Arg_GetInt32(a, 0));
}

KK_BUILTIN(F_sound_background_tempo) {
    if (LegacyOff()) return;
    F_sound_nothing(result, self, other, argc, args);
}

// The argument count is what gets registered for the name; the callback may read fewer.
// F_sound_load_only uses just the first argument, though some of its names take eight.
struct LegacySoundBuiltinEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t argumentCount;
};

const LegacySoundBuiltinEntry kLegacySoundBuiltins[] = {
    {"sound_play", F_sound_play, 1},
    {"sound_loop", F_sound_loop, 1},
    {"sound_stop", F_sound_stop, 1},
    {"sound_stop_all", F_sound_stop_all, 0},
    {"sound_isplaying", F_sound_isplaying, 1},
    {"sound_volume", F_sound_volume, 2},
    {"sound_fade", F_sound_fade, 3},
    {"sound_pan", F_sound_load_only, 2},
    {"sound_global_volume", F_sound_global_volume, 1},
    {"sound_background_tempo", F_sound_background_tempo, 1},
    {"sound_set_search_directory", F_sound_background_tempo, 1},
    {"sound_effect_set", F_sound_load_only, 2},
    {"sound_effect_chorus", F_sound_load_only, 8},
    {"sound_effect_compressor", F_sound_load_only, 7},
    {"sound_effect_echo", F_sound_load_only, 6},
    {"sound_effect_flanger", F_sound_load_only, 8},
    {"sound_effect_gargle", F_sound_load_only, 3},
    {"sound_effect_equalizer", F_sound_load_only, 4},
    {"sound_effect_reverb", F_sound_load_only, 5},
    {"sound_3d_set_sound_position", F_sound_load_only, 4},
    {"sound_3d_set_sound_velocity", F_sound_load_only, 4},
    {"sound_3d_set_sound_distance", F_sound_load_only, 3},
    {"sound_3d_set_sound_cone", F_sound_load_only, 7},
};

} // namespace

void LegacySound_RegisterBuiltins() {
    // Registering the built-ins also installs the hooks, so one call connects the whole layer.
    LegacySound_InstallHooks();
    for (const LegacySoundBuiltinEntry& entry : kLegacySoundBuiltins)
        Builtin_Register(entry.name, entry.callback, entry.argumentCount);
}
