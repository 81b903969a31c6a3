// Sound assets: the SOND and AUDO readers, preparing each kind, WAV images
// and the sound tables (see Audio_Sound.h for what must stay true).
#include "engine/Sound/Audio_Sound.h"

#include <cstring>

#include "engine/Base/Console.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"
#include "engine/Sound/Audio_Ogg.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "base/MemoryManager.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

// The slot index is the sound id, so empty list entries stay as null slots. The two tables below
// run parallel to this one: Audio_Load replaces all three together and Audio_FreeSounds clears
// them together.
std::vector<std::unique_ptr<AudioSound>> g_AudioAssets;
std::vector<std::string> g_AudioAssetNames;
std::vector<bool> g_AudioAssetNamed;
std::vector<std::unique_ptr<AudioSound>> g_AudioBufferSounds;
std::vector<std::unique_ptr<AudioSound>> g_AudioQueueSounds;
std::vector<std::unique_ptr<AudioSound>> g_AudioStreamSounds;
AudioGroupLoadedQuery g_AudioGroupQuery = nullptr;
int32_t (*g_AudioDeclaredGroups)() = nullptr;
// Where the data file's AUDO list lies, so SOND and AUDO may come in any order.
uint32_t g_AudioAudoList = 0;

struct SoundKindFlags {
    bool streamed, compressed, decodeOnLoad;
};

// Kind 50 gives streamed and compressed, 102 compressed alone, 103 decode on load. With no flag
// set, AudioSound_Prepare takes the bytes as a WAV image.
SoundKindFlags SoundKind_Flags(int32_t kind) {
    if (kind >= 1 && kind <= 100) return {true, true, false};
    switch (kind) {
    case 102: return {false, true, false};
    case 103: return {false, false, true};
    default: return {false, false, false}; // 0 and below, 101, anything else
    }
}

uint16_t WavRead16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool ReadAudoChunk(const CChunk& chunk) { return Audio_LoadAudioChunk(chunk); }

// Points every sound of `group` at its entry of a list that has been checked.
void PointSoundsAt(const uint8_t* base, uint64_t list, int32_t group) {
    auto u32At = [&](uint64_t at) { return ReadLE32(base + at); };
    // Nothing below checks bounds, so the same list must have passed Audio_CheckAudioList first.
    const uint32_t count = u32At(list);
    const bool noGroups = Audio_DeclaredGroupCount() == 0;
    for (auto& s : g_AudioAssets) {
        if (!s) continue;
        // With no declared groups the group read from SOND is overwritten, so a sound marked 3
        // still matches a call for group 0.
        if (noGroups) s->group = 0;
        if (s->group != group) continue;
        // Cleared before the tests below, so a sound with a bad index or an empty entry ends with
        // no data instead of a pointer from an earlier list.
        s->data = nullptr;
        s->dataSize = 0;
        if (s->audioFile < 0 || static_cast<uint32_t>(s->audioFile) >= count) continue;
        const uint32_t at = u32At(list + 4 + static_cast<uint64_t>(s->audioFile) * 4);
        if (at == 0) continue;
        // An entry at offset 1000 holding size 500 gives data at base + 1004 and dataSize 500.
        s->dataSize = u32At(at);
        s->data = base + at + 4;
    }
}

} // namespace

std::vector<std::unique_ptr<AudioSound>>& Audio_Sounds() { return g_AudioAssets; }
std::vector<std::unique_ptr<AudioSound>>& Audio_BufferSounds() { return g_AudioBufferSounds; }
std::vector<std::unique_ptr<AudioSound>>& Audio_Queues() { return g_AudioQueueSounds; }
std::vector<std::unique_ptr<AudioSound>>& Audio_Streams() { return g_AudioStreamSounds; }

// Each table starts at its own base, so 200003 is slot 3 of the queues. An id past the end of its
// table gives null, as does a negative one.
AudioSound* Audio_GetSound(int32_t id) {
    auto slot = [](std::vector<std::unique_ptr<AudioSound>>& table, int64_t i) -> AudioSound* {
        return i >= 0 && i < static_cast<int64_t>(table.size()) ? table[static_cast<size_t>(i)].get() : nullptr;
    };
    if (id >= 0 && id < kAudioBufferSoundBase) return slot(g_AudioAssets, id);
    if (id >= kAudioBufferSoundBase && id < kAudioQueueBase) return slot(g_AudioBufferSounds, id - kAudioBufferSoundBase);
    if (id >= kAudioQueueBase && id < kAudioStreamBase) return slot(g_AudioQueueSounds, id - kAudioQueueBase);
    if (id >= kAudioStreamBase && id < kAudioVoiceBase) {
        AudioSound* s = slot(g_AudioStreamSounds, id - kAudioStreamBase);
        return s && !s->destroyPending ? s : nullptr;
    }
    return nullptr;
}

int32_t Audio_SoundCount() { return static_cast<int32_t>(g_AudioAssetNames.size()); }

// The pointer reaches into the name table and dies when the sounds are loaded again or freed.
const char* Audio_GetSoundName(int32_t index) {
    if (index < 0 || index >= Audio_SoundCount() || !g_AudioAssetNamed[static_cast<size_t>(index)]) return nullptr;
    return g_AudioAssetNames[static_cast<size_t>(index)].c_str();
}

int32_t Audio_FindSoundByName(const char* name) {
    int32_t found = -1;
    if (!name) return found;
    // The loop does not stop at a match, so with duplicate names the highest index wins. The
    // comparison is case-sensitive.
    for (int32_t i = 0; i < Audio_SoundCount(); ++i)
        if (g_AudioAssetNamed[static_cast<size_t>(i)] && g_AudioAssetNames[static_cast<size_t>(i)] == name) found = i;
    return found;
}

void Audio_SetGroupQuery(AudioGroupLoadedQuery query, int32_t (*declaredGroups)()) {
    g_AudioGroupQuery = query;
    g_AudioDeclaredGroups = declaredGroups;
}

bool Audio_GroupIsLoaded(int32_t group) {
    if (group == 0) return true;
    return g_AudioGroupQuery != nullptr && g_AudioGroupQuery(group);
}

int32_t Audio_DeclaredGroupCount() { return g_AudioDeclaredGroups ? g_AudioDeclaredGroups() : 0; }

void Audio_RegisterChunkReaders() {
    GameData_SetChunkReader("SOND", Audio_Load, Audio_ResetAssets);
    GameData_SetChunkReader("AUDO", ReadAudoChunk, nullptr);
}

// Builds the new tables in locals and moves them in only after the whole list has been read, so a
// bad record leaves the current sounds as they were.
bool Audio_Load(const CChunk& chunk) {
    g_DebugConsole->Output("Audio_Load()\n");
    uint32_t count = 0;
    if (!chunk.ListCount(count)) return GameData_Fail(chunk, "the sound list runs past its chunk");
    std::vector<std::unique_ptr<AudioSound>> sounds(count);
    std::vector<std::string> names(count);
    std::vector<bool> named(count, false);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = chunk.ListOffset(i);
        if (at == 0) continue;
        // The 36 bytes reach to the end of the last field read, at + 32 plus 4, which is why the
        // results of the reads below are not tested.
        if (!chunk.image.Record(at, 36)) return GameData_Fail(chunk, "sound %u lies outside the file", i);
        uint32_t nameAt = 0, fileAt = 0, volumeBits = 0;
        int32_t kind = 0, group = 0, audioFile = 0;
        const char* assetName = nullptr;
        const char* fileName = nullptr;
        chunk.image.U32(at, nameAt);
        chunk.image.I32(at + 4, kind);
        chunk.image.U32(at + 12, fileAt);
        chunk.image.U32(at + 20, volumeBits);
        chunk.image.I32(at + 28, group);
        chunk.image.I32(at + 32, audioFile);
        if (!chunk.image.Text(nameAt, assetName) || !chunk.image.Text(fileAt, fileName))
            return GameData_Fail(chunk, "a name of sound %u lies outside the file", i);
        auto s = std::make_unique<AudioSound>();
        s->name = fileName ? fileName : "";
        // The record stores the volume as the bits of a float, so they are copied and not
        // converted: 0x3F800000 becomes 1.0.
        std::memcpy(&s->gain, &volumeBits, sizeof(float));
        const SoundKindFlags flags = SoundKind_Flags(kind);
        s->streamed = flags.streamed;
        s->compressed = flags.compressed;
        s->decodeOnLoad = flags.decodeOnLoad;
        s->group = group;
        s->audioFile = audioFile;
        s->bufferId = 0;
        sounds[i] = std::move(s);
        names[i] = assetName ? assetName : "";
        named[i] = true;
    }
    // Must come before the moves: dropping the old records would lose their buffer ids while the
    // buffers still exist. It empties the stream, queue and buffer sound tables too, but leaves
    // g_AudioAudoList alone, which the step below relies on.
    Audio_FreeSounds();
    g_AudioAssets = std::move(sounds);
    g_AudioAssetNames = std::move(names);
    g_AudioAssetNamed = std::move(named);
    // AUDO came first: its list (read and told then) is pointed into again.
    if (g_AudioAudoList != 0) {
        const CDataImage& image = chunk.image;
        std::string error;
        // Checks directly and not through Audio_WAVs, which would print its line a second time.
        if (!Audio_CheckAudioList(image.data, image.size, g_AudioAudoList, &error))
            return GameData_Fail(chunk, "%s", error.c_str());
        PointSoundsAt(image.data, g_AudioAudoList, 0);
    }
    return true;
}

bool Audio_LoadAudioChunk(const CChunk& chunk) {
    uint32_t count = 0;
    if (!chunk.ListCount(count)) {
        g_ReleaseConsole->Output("Audio_WAVs()\n");
        return GameData_Fail(chunk, "the audio list runs past its chunk");
    }
    std::string error;
    if (!Audio_WAVs(chunk.image.data, chunk.image.size, chunk.payload, 0, &error))
        return GameData_Fail(chunk, "%s", error.c_str());
    // Kept only after the list was accepted, so that Audio_Load can point the sounds of a later
    // SOND at it.
    g_AudioAudoList = chunk.payload;
    return true;
}

bool Audio_CheckAudioList(const uint8_t* base, uint64_t size, uint64_t list, std::string* error) {
    auto fail = [&](const char* text, uint32_t index) {
        if (error) {
            char line[96];
            std::snprintf(line, sizeof line, text, index);
            *error = line;
        }
        return false;
    };
    auto u32At = [&](uint64_t at) { return ReadLE32(base + at); };
    if (list + 4 > size) return fail("the audio list lies outside its data", 0);
    const uint32_t count = u32At(list);
    // Widened to 64 bits, since a count of 0x40000000 times 4 would wrap to 0 in 32 bits and pass.
    if (list + 4 + static_cast<uint64_t>(count) * 4 > size)
        return fail("the audio list lies outside its data", 0);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = u32At(list + 4 + uint64_t{i} * 4);
        if (at == 0) continue;
        // The first half proves the size word readable before the second half reads it. With 1000
        // bytes in all, an entry at 990 passes the first test and may then hold at most 6 bytes.
        if (uint64_t{at} + 4 > size || uint64_t{at} + 4 + u32At(at) > size)
            return fail("audio entry %u lies outside its data", i);
    }
    return true;
}

bool Audio_WAVs(const uint8_t* base, uint64_t size, uint64_t list, int32_t group, std::string* error) {
    g_ReleaseConsole->Output("Audio_WAVs()\n");
    // Every entry is checked before any sound is pointed at one.
    if (!Audio_CheckAudioList(base, size, list, error)) return false;
    PointSoundsAt(base, list, group);
    return true;
}

// Pointers got from Audio_GetSound are dead after this, whichever table they came from.
void Audio_FreeSounds() {
    auto freeTable = [](std::vector<std::unique_ptr<AudioSound>>& table) {
        for (auto& s : table) {
            // Both 0 and -1 mean no buffer. Buffers are deleted before the records that hold their
            // ids, and only while the layer is started.
            if (s && s->bufferId > 0 && OAL_IsStarted()) OAL_DeleteBuffers(1, &s->bufferId);
        }
        table.clear();
    };
    freeTable(g_AudioAssets);
    freeTable(g_AudioBufferSounds);
    freeTable(g_AudioQueueSounds);
    freeTable(g_AudioStreamSounds);
    g_AudioAssetNames.clear();
    g_AudioAssetNamed.clear();
}

void Audio_ResetAssets() {
    Audio_FreeSounds();
    g_AudioAudoList = 0;
}

void AudioSound_Prepare(AudioSound* s, int32_t group) {
    if (g_CommandLine.noAudio || !s || !s->data) return;
    if (Audio_DeclaredGroupCount() == 0) s->group = 0;
    else if (s->group != group) return;
    // Tested first because the streamed kinds also carry the compressed flag. No buffer is made
    // here; the cleared path counts as not resolved.
    if (s->streamed) {
        s->resolvedPath.clear();
    } else if (s->decodeOnLoad) {
        s->compressedData = s->data;
        s->compressedSize = static_cast<int32_t>(s->dataSize);
        s->bufferId = DecompressOgg(s);
        // Marks the buffer as owner of the decoded samples, unlike the WAV branch, whose buffer
        // normally points into the asset's own bytes.
        if (s->bufferId > 0) OAL_SetBufferOwnsData(s->bufferId);
    } else if (s->compressed) {
        s->compressedData = s->data;
        s->compressedSize = static_cast<int32_t>(s->dataSize);
    } else {
        const int32_t id = OAL_CreateBufferFromWAV(s->data, s->dataSize);
        if (id != 0 && OAL_GetError() == 0) s->bufferId = id;
    }
}

void Audio_PrepareAssets() {
    for (auto& s : g_AudioAssets)
        if (s) AudioSound_Prepare(s.get(), 0);
}

// Walks the chunks until it meets the data chunk and ignores what follows it. On false, out may
// already hold some format fields, so it is to be used only on true.
bool Wav_Parse(const uint8_t* p, uint32_t size, WavInfo& out) {
    if (!p || size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
    uint64_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= size) {
        const uint8_t* id = p + at;
        const uint32_t length = ReadLE32(p + at + 4);
        at += 8;
        // The subtraction cannot go below zero, as the loop test has just shown that the 8 header
        // bytes fit.
        if (uint64_t{length} > size - at) return false;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // Format tag 1 is plain PCM, and 16 bytes cover the fields up to the bit depth at
            // offset 14.
            if (length < 16 || WavRead16(p + at) != 1) return false;
            out.channels = WavRead16(p + at + 2);
            out.rate = static_cast<int32_t>(ReadLE32(p + at + 4));
            out.bits = WavRead16(p + at + 14);
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFormat) return false;
            // A rate of 0 is a broken file: its sound would never move on.
            if ((out.channels != 1 && out.channels != 2) || (out.bits != 8 && out.bits != 16) || out.rate <= 0)
                return false;
            out.samples = p + at;
            out.size = length;
            return true;
        }
        at += length;
        // Chunks are padded to an even length: 5 bytes starting at 20 end at 25, and the next
        // header starts at 26.
        if (length % 2 != 0) ++at;
    }
    return false;
}

int32_t OAL_CreateBufferFromWAV(const uint8_t* image, uint32_t size) {
    WavInfo info;
    if (!Wav_Parse(image, size, info)) return 0;
    return OAL_CreateBufferFromPCM(info.samples, info.size, info.channels, info.bits, info.rate);
}

int32_t OAL_CreateBufferFromPCM(const uint8_t* samples, uint32_t size, int32_t channels, int32_t bits,
                                int32_t rate) {
    // The size limit keeps the cast to int32_t below from turning negative.
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || size > 0x7FFFFFFFu) return 0;
    const int32_t format = channels == 1 ? (bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                                         : (bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
    int32_t id = 0;
    OAL_GenBuffers(1, &id);
    if (id == 0 || OAL_GetError() != 0) return 0;
    // 16-bit samples at an odd address (an odd-sized chunk before them) are
    // copied: the mixer reads them as whole samples.
    const void* data = samples;
    bool owned = false;
    if (bits == 16 && reinterpret_cast<uintptr_t>(samples) % alignof(int16_t) != 0 && size > 0) {
        void* copy = MemoryManager::Allocate(size, __FILE__, __LINE__, false);
        std::memcpy(copy, samples, size);
        data = copy;
        owned = true;
    }
    OAL_BufferData(id, format, data, static_cast<int32_t>(size), rate);
    if (OAL_GetError() != 0) {
        // The layer does not own the copy yet, so it is released here by hand.
        if (owned) MemoryManager::Release(const_cast<void*>(data));
        OAL_DeleteBuffers(1, &id);
        return 0;
    }
    // Ownership passes only after the layer took the data. Samples that were not copied stay the
    // caller's and must outlive the buffer.
    if (owned) OAL_SetBufferOwnsData(id);
    return id;
}
