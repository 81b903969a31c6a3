// Audio groups: the AGRP list, loading a group's file on its own thread,
// unloading once its voices are gone, and the audio_group_ built-ins.
#include "engine/Sound/Audio_Group.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"
#include "engine/Option/Option_Main.h"
#include "engine/Sound/Audio_Main.h"
#include "engine/Sound/Audio_Ogg.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "engine/Support/LoadSave.h"
#include "base/Thread.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

// Loads and unloads groups of sounds while the game runs, and exposes this to scripts.
// AudioGroup_Load builds the list, and AudioGroup_CollectSounds must then tie the sounds to it,
// since a group without sounds refuses to load. AudioGroup_StartLoad reads the file and starts a
// thread that prepares the sounds; AudioGroup_Unload only asks for silence. AudioGroup_Update
// completes both: it notices that the thread has ended or the voices are gone, and changes the
// state. Group 0 counts as loaded throughout and is never loaded or freed here.
struct AudioGroup {
    // Runs in a circle: unloaded, loading, loaded, unloading, unloaded. StartLoad accepts only the
    // first and Unload only the third, so a repeated request is refused. The loader thread never
    // writes it.
    int32_t state = AUDIOGROUP_UNLOADED;
    int32_t index = 0;
    int32_t soundCount = 0;
    // Borrowed pointers into the asset table; they go stale when the assets are freed and are
    // rebuilt by AudioGroup_CollectSounds.
    std::vector<AudioSound*> sounds;
    // Counted up by the loader thread without the lock, and reset only before that thread starts.
    // Other threads should read percent instead.
    int32_t prepared = 0;
    int32_t percent = 0; // under lock
    std::string data;    // the whole group file while it is in use
    std::string name;
    std::unique_ptr<Thread> thread;
    std::mutex lock;
};

// Held by pointer because a mutex cannot be moved, and because the loader thread keeps the address
// of its group, which must not change when the vector grows.
std::vector<std::unique_ptr<AudioGroup>> g_AudioGroups;
// Called from the loader thread, outside the group's lock, so the hook may ask for the progress
// without a deadlock.
void (*g_AudioGroupProgressHook)(int32_t, int32_t) = nullptr;

AudioGroup* AudioGroupAt(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_AudioGroups.size())) return nullptr;
    return g_AudioGroups[static_cast<size_t>(index)].get();
}

void AudioGroupPrintState(const AudioGroup& g, const char* what) {
    g_ReleaseConsole->Output("Audio group %d -> %s\n", g.index, what);
}

bool AudioGroupQueryLoaded(int32_t group) { return AudioGroup_IsLoaded(group); }
int32_t AudioGroupDeclared() { return AudioGroup_Count(); }

// A sync group is no voice, but its thread decodes its sounds from the
// group's data as a stream channel does: the data waits for it too. So it
// does for a stream channel whose voice the next play has taken: its thread
// decodes the group's sound until its next pass takes the new play.
bool AudioGroupHasActiveVoice(const AudioGroup& g) {
    for (auto& v : Audio_Voices()) {
        if (!v->active) continue;
        // The id is also compared with kAudioBufferSoundBase, so a buffer sound never holds a
        // group back, whatever its group field says.
        const AudioSound* s = Audio_GetSound(v->soundId);
        if (s && v->soundId < kAudioBufferSoundBase && s->group == g.index) return true;
    }
    const auto ofGroup = [&g](const AudioSound* s) {
        return s != nullptr && std::find(g.sounds.begin(), g.sounds.end(), s) != g.sounds.end();
    };
    return Audio_Ogg().ChannelsHold(ofGroup) || Audio_Ogg().SyncGroupsDecode(g.index);
}

int32_t AudioGroupLoadThread(Thread* thread) {
    auto* g = static_cast<AudioGroup*>(thread->UserData());
    for (auto& s : Audio_Sounds()) {
        if (!s || s->group != g->index) continue;
        AudioSound_Prepare(s.get(), g->index);
        ++g->prepared;
        // With three sounds the steps are 33, 66 and 100. The last step is reached before the
        // state changes, so a group can report 100 and still not be loaded until the next
        // AudioGroup_Update.
        const int32_t percent = g->soundCount > 0 ? g->prepared * 100 / g->soundCount : 100;
        {
            std::lock_guard<std::mutex> hold(g->lock);
            g->percent = percent;
        }
        if (g_AudioGroupProgressHook) g_AudioGroupProgressHook(g->index, percent);
    }
    return 0;
}

// Walks the asset table rather than the group's list: on a new pass the
// assets may already be gone when the groups are reset.
void AudioGroupFreeSounds(AudioGroup& g) {
    for (auto& s : Audio_Sounds()) {
        // Sounds of group 0 are left alone even when every group is destroyed, because their data
        // does not come from a group file.
        if (!s || s->group != g.index || g.index == 0) continue;
        if (s->bufferId > 0) OAL_DeleteBuffers(1, &s->bufferId);
        s->bufferId = 0;
        // These pointers lead into the group's file data, so they are cleared before that memory
        // is released below.
        s->data = nullptr;
        s->dataSize = 0;
        s->compressedData = nullptr;
        s->compressedSize = 0;
    }
    // Swapping with an empty temporary gives the memory back; clear() would usually keep the
    // capacity.
    std::string().swap(g.data);
}

void AudioGroupInstallHooks() {
    Audio_SetGroupQuery(AudioGroupQueryLoaded, AudioGroupDeclared);
    AudioTickHooks& hooks = Audio_TickHooks();
    hooks.groups = AudioGroup_Update;
    hooks.destroyGroups = AudioGroup_DestroyAll;
}

void AudioGroupReset() {
    AudioGroup_DestroyAll();
    AudioGroupInstallHooks();
}

} // namespace

bool AudioGroup_Load(const CChunk& chunk) {
    g_DebugConsole->Output("AudioGroup_Load()\n");
    // The old groups go first, so a list that turns out broken leaves no groups at all. The new
    // ones are gathered in a local vector and taken over only when the last entry has been read.
    AudioGroup_DestroyAll();
    AudioGroupInstallHooks();
    uint32_t count = 0;
    if (!chunk.ListCount(count)) return GameData_Fail(chunk, "the audio group list runs past its chunk");
    std::vector<std::unique_ptr<AudioGroup>> groups;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = chunk.ListOffset(i);
        uint32_t nameAt = 0;
        const char* name = nullptr;
        if (!chunk.image.U32(at, nameAt) || !chunk.image.Text(nameAt, name))
            return GameData_Fail(chunk, "audio group %u lies outside the file", i);
        auto g = std::make_unique<AudioGroup>();
        g->index = static_cast<int32_t>(i);
        g->name = name ? name : "";
        groups.push_back(std::move(g));
    }
    g_AudioGroups = std::move(groups);
    return true;
}

namespace {
// The legacy layer has no groups: a legacy file's AGRP is passed over (the
// options chunk, read before it, made the choice).
bool AudioGroupReadChunk(const CChunk& chunk) {
    return g_Options.newAudio ? AudioGroup_Load(chunk) : true;
}
} // namespace

void AudioGroup_RegisterChunkReaders() {
    AudioGroupInstallHooks();
    GameData_SetChunkReader("AGRP", AudioGroupReadChunk, AudioGroupReset);
}

void AudioGroup_DestroyAll() {
    for (auto& g : g_AudioGroups) {
        // The thread must have ended before its sounds and its group are freed, since it works on
        // both. This blocks until a load in progress is finished.
        if (g->thread) g->thread->Join();
        AudioGroupFreeSounds(*g);
    }
    g_AudioGroups.clear();
}

int32_t AudioGroup_Count() { return static_cast<int32_t>(g_AudioGroups.size()); }

int32_t AudioGroup_State(int32_t index) {
    if (index == 0) return AUDIOGROUP_LOADED;
    const AudioGroup* g = AudioGroupAt(index);
    return g ? g->state : AUDIOGROUP_UNLOADED;
}

bool AudioGroup_IsLoaded(int32_t index) {
    if (index == 0) return true;
    const AudioGroup* g = AudioGroupAt(index);
    return g && g->state == AUDIOGROUP_LOADED;
}

void AudioGroup_CollectSounds() {
    for (auto& g : g_AudioGroups) {
        g->sounds.clear();
        g->soundCount = 0;
    }
    for (auto& s : Audio_Sounds()) {
        if (!s) continue;
        // A sound whose group number is outside the list joins no group. The lists were emptied
        // above, so a second run does not count a sound twice.
        if (AudioGroup* g = AudioGroupAt(s->group)) {
            g->sounds.push_back(s.get());
            ++g->soundCount;
        }
    }
}

bool AudioGroup_StartLoad(int32_t index) {
    if (!Audio_IsNewSystem() || index == 0) return false;
    AudioGroup* g = AudioGroupAt(index);
    if (!g || g->soundCount == 0 || g->state != AUDIOGROUP_UNLOADED) return false;
    char fileName[128];
    std::snprintf(fileName, sizeof fileName, "audiogroup%d.dat", index);
    std::string bytes;
    if (!LoadSave_ReadBundleFile(fileName, bytes)) {
        g_ReleaseConsole->Output("Failed to load %s\n", fileName);
        return false;
    }
    const auto* base = reinterpret_cast<const uint8_t*>(bytes.data());
    // The header needs 20 bytes: the tag at offset 8, a 32-bit value at 12 that must not be 0, and
    // four bytes at 16, where the audio list begins. The size is tested first, so the later reads
    // stay inside the buffer.
    if (bytes.size() < 20 || std::memcmp(base + 8, "AUDO", 4) != 0 || ReadLE32(base + 12) == 0) {
        g_ReleaseConsole->Output("Format error loading %s\n", fileName);
        return false;
    }
    // The entries are checked before any sound points into them; a broken
    // table is a format error and leaves the group unloaded.
    std::string error;
    if (!Audio_CheckAudioList(base, bytes.size(), 16, &error)) {
        g_ReleaseConsole->Output("Format error loading %s\n", fileName);
        return false;
    }
    g->data.swap(bytes);
    g->state = AUDIOGROUP_LOADING;
    AudioGroupPrintState(*g, "Loading...");
    // Both counters are reset before the thread starts; otherwise a second load would begin with
    // the 100 left by the first.
    g->prepared = 0;
    {
        std::lock_guard<std::mutex> hold(g->lock);
        g->percent = 0;
    }
    // The pointer is taken again from g->data, because base was obtained before the swap and may
    // no longer be valid.
    Audio_WAVs(reinterpret_cast<const uint8_t*>(g->data.data()), g->data.size(), 16, index, &error);
    if (!g->thread) g->thread = std::make_unique<Thread>();
    g->thread->Join();
    g->thread->Start(AudioGroupLoadThread, g, "Audio group load thread", 1);
    return true;
}

bool AudioGroup_Unload(int32_t index) {
    if (index == 0) return false;
    AudioGroup* g = AudioGroupAt(index);
    if (!g || g->state != AUDIOGROUP_LOADED) return false;
    // Nothing is freed yet, because voices may still be reading the data. AudioGroup_Update checks
    // on each call and frees it once the last user has gone.
    g->state = AUDIOGROUP_UNLOADING;
    AudioGroupPrintState(*g, "Unloading...");
    Audio_GroupStopAll(index);
    // A sync group that plays a sound of the group is silenced with them:
    // its slots cannot be stopped one by one.
    Audio_Ogg().StopSyncGroupsOf(index);
    return true;
}

int32_t AudioGroup_GetProgress(int32_t index) {
    if (index == 0) return 100;
    AudioGroup* g = AudioGroupAt(index);
    if (!g) return 0;
    if (g->state == AUDIOGROUP_LOADED) return 100;
    if (g->state != AUDIOGROUP_LOADING || !g->thread) return 0;
    std::lock_guard<std::mutex> hold(g->lock);
    return g->percent;
}

const char* AudioGroup_GetName(int32_t index) {
    const AudioGroup* g = AudioGroupAt(index);
    return g ? g->name.c_str() : "<undefined>";
}

void AudioGroup_Update() {
    // Starts at 1, as group 0 never enters a loading or unloading state.
    for (size_t i = 1; i < g_AudioGroups.size(); ++i) {
        AudioGroup& g = *g_AudioGroups[i];
        if (g.state == AUDIOGROUP_UNLOADING) {
            // Still in use, so the state stays as it is and the next update tries again.
            if (AudioGroupHasActiveVoice(g)) continue;
            AudioGroupFreeSounds(g);
            g.state = AUDIOGROUP_UNLOADED;
            AudioGroupPrintState(g, "Unloaded");
        } else if (g.state == AUDIOGROUP_LOADING && g.thread && !g.thread->IsRunning()) {
            g.state = AUDIOGROUP_LOADED;
            AudioGroupPrintState(g, "Loaded");
            g.thread->Join();
            const int32_t map = DsMap_CreateEmpty();
            DsMap_AddString(map, "type", "audiogroup_load");
            DsMap_AddReal(map, "group_id", g.index);
            Async_PostDSMapEvent(map, kAsyncEventAudioGroup);
        }
    }
}

void Audio_GroupSetGain(int32_t group, float gain, int32_t milliseconds) {
    auto& sounds = Audio_Sounds();
    // The position in the table is the sound's id, so the index is passed on and empty entries are
    // stepped over without shifting the rest.
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i] && sounds[i]->group == group) Audio_SoundSetGain(static_cast<int32_t>(i), gain, milliseconds);
}

void AudioGroup_SetProgressHook(void (*hook)(int32_t, int32_t)) { g_AudioGroupProgressHook = hook; }

// --- built-ins --------------------------------------------------------------------------------------

namespace {

void AudioGroupSetReal(ScriptValue& result, double x) { ScriptValue_SetReal(&result, x); }

KK_BUILTIN(F_audio_group_load) {
    if (g_CommandLine.noAudio) return;
    BuiltinArgs<1> a(argc, args);
    // No test for the new audio system is needed here, since AudioGroup_StartLoad makes it. The
    // result 1 means that loading has begun, not that it is complete.
    AudioGroupSetReal(result, AudioGroup_StartLoad(Arg_GetInt32(a, 0)) ? 1 : 0);
}

KK_BUILTIN(F_audio_group_unload) {
    if (g_CommandLine.noAudio) return;
    BuiltinArgs<1> a(argc, args);
    AudioGroupSetReal(result, Audio_IsNewSystem() && AudioGroup_Unload(Arg_GetInt32(a, 0)) ? 1 : 0);
}

KK_BUILTIN(F_audio_group_is_loaded) {
    if (g_CommandLine.noAudio) return;
    BuiltinArgs<1> a(argc, args);
    AudioGroupSetReal(result, Audio_IsNewSystem() && AudioGroup_IsLoaded(Arg_GetInt32(a, 0)) ? 1 : 0);
}

KK_BUILTIN(F_audio_group_load_progress) {
    if (g_CommandLine.noAudio) return;
    BuiltinArgs<1> a(argc, args);
    // Without the new system the answer is 0 and the argument is not even read.
    AudioGroupSetReal(result, Audio_IsNewSystem() ? AudioGroup_GetProgress(Arg_GetInt32(a, 0)) : 0);
}

KK_BUILTIN(F_audio_group_name) {
    if (g_CommandLine.noAudio) return;
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetString(&result, AudioGroup_GetName(Arg_GetInt32(a, 0)));
}

KK_BUILTIN(F_audio_group_set_gain) {
    if (g_CommandLine.noAudio) return;
    BuiltinArgs<3> a(argc, args);
    if (!Audio_IsNewSystem()) return;
    // One after the other: the users' compiler fills a call's arguments
    // last to first.
    const int32_t group = Arg_GetInt32(a, 0);
    const float gain = Arg_GetFloat(a, 1);
    const int32_t milliseconds = Arg_GetInt32(a, 2);
    Audio_GroupSetGain(group, gain, milliseconds);
}

struct AudioGroupBuiltinEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t argumentCount;
};

const AudioGroupBuiltinEntry kAudioGroupBuiltins[] = {
    {"audio_group_load", F_audio_group_load, 1},
    {"audio_group_unload", F_audio_group_unload, 1},
    {"audio_group_is_loaded", F_audio_group_is_loaded, 1},
    {"audio_group_load_progress", F_audio_group_load_progress, 1},
    {"audio_group_name", F_audio_group_name, 1},
};

} // namespace

void AudioGroup_RegisterBuiltins() {
    for (const AudioGroupBuiltinEntry& entry : kAudioGroupBuiltins)
        Builtin_Register(entry.name, entry.callback, entry.argumentCount);
}

// Kept out of the table above so that it can be registered at its own place among the gain
// built-ins, apart from the other group functions.
void AudioGroup_RegisterSetGain() {
    Builtin_Register("audio_group_set_gain", F_audio_group_set_gain, 3);
}
