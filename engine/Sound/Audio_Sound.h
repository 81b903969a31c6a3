// Sound records of the audio engine and the tables that hold them: the
// assets of the data file (SOND declares them, AUDO holds their WAV or Ogg
// bytes), the streams made at run time, and the slots the buffer sounds and
// play queues fill. Preparing an asset turns its bytes into something
// playable by its kind.
//
// What must stay true:
//  - a sound's data pointer and size were checked against the memory they
//    point into (the data image or a group file) before they were stored,
//    and that memory outlives the sound;
//  - a WAV buffer points into the sound's bytes (the layer does not copy),
//    so an asset's buffer is deleted before its bytes go away;
//  - sound ids are one integer space: 0.. assets, 100000+ buffer sounds,
//    200000+ queues, 300000+ streams; a destroy-pending stream no longer
//    resolves by id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CChunk;

constexpr int32_t kAudioBufferSoundBase = 100000;
constexpr int32_t kAudioQueueBase = 200000;
constexpr int32_t kAudioStreamBase = 300000;
constexpr int32_t kAudioVoiceBase = 400000;

struct AudioSound {
    std::string name;
    float gain = 1.0f;
    float pitch = 1.0f;
    // The entry's bytes (after its u32 size word), or none.
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    int32_t dataBuffer = -1;
    int32_t audioFile = -1;
    int32_t bufferId = -1;
    float fadeStartGain = 0.0f;
    float fadeTargetGain = 0.0f;
    int64_t fadeStartTime = 0;
    int64_t fadeEndTime = 0; // 0: no fade
    bool streamed = false;
    bool compressed = false;
    bool decodeOnLoad = false;
    bool destroyPending = false;
    const uint8_t* compressedData = nullptr;
    int32_t compressedSize = 0;
    std::string resolvedPath; // empty: not resolved
    float length = -1.0f;
    int32_t sampleRate = 0;
    int32_t channels = 1;
    int64_t totalSamples = 0;
    float startOffset = 0.0f;
    int32_t group = 0;
    // Play-queue fields, filled by the queues.
    int32_t queueFormat = 0;
    int32_t queueChannels = 0;
    int32_t queueVoice = -1;
    bool isQueue = false;

    bool IsStream() const { return streamed || compressed; }
};

// The tables. Empty slots are null; ids index them as above.
std::vector<std::unique_ptr<AudioSound>>& Audio_Sounds();
std::vector<std::unique_ptr<AudioSound>>& Audio_BufferSounds();
std::vector<std::unique_ptr<AudioSound>>& Audio_Queues();
std::vector<std::unique_ptr<AudioSound>>& Audio_Streams();

// The sound of any id, or null (a destroy-pending stream gives null).
AudioSound* Audio_GetSound(int32_t id);
int32_t Audio_SoundCount();
const char* Audio_GetSoundName(int32_t index); // null for an empty slot
int32_t Audio_FindSoundByName(const char* name);

// Groups: the audio-group layer tells whether a group is loaded and how many
// groups the data file declares. Without it only group 0 exists.
using AudioGroupLoadedQuery = bool (*)(int32_t group);
void Audio_SetGroupQuery(AudioGroupLoadedQuery query, int32_t (*declaredGroups)());
bool Audio_GroupIsLoaded(int32_t group);
int32_t Audio_DeclaredGroupCount();

// Chunk readers (registered for SOND and AUDO) and the reset before a pass.
void Audio_RegisterChunkReaders();
bool Audio_Load(const CChunk& chunk);
bool Audio_LoadAudioChunk(const CChunk& chunk);
// Points every sound of `group` at its entry of an AUDO list: `list` is the
// byte offset (inside [base, base + size)) of the u32 count and offsets,
// which count from `base`. Says "Audio_WAVs()" first. False (with `error`
// set) when the list or an entry lies outside the memory; no sound is
// changed then.
bool Audio_WAVs(const uint8_t* base, uint64_t size, uint64_t list, int32_t group, std::string* error);
// The check Audio_WAVs makes first, alone and silent.
bool Audio_CheckAudioList(const uint8_t* base, uint64_t size, uint64_t list, std::string* error);
// Frees every buffer the assets made and empties all sound tables.
void Audio_FreeSounds();
// The same, and forgets the data file's AUDO list (shutdown, a new pass).
void Audio_ResetAssets();

// Makes the sound playable by its kind (nothing with "-noaudio" or without
// data, or for a sound of another group while groups are declared).
void AudioSound_Prepare(AudioSound* sound, int32_t group);
// Prepares every asset for group 0.
void Audio_PrepareAssets();

// A buffer of the audio layer over a WAV image / PCM samples (not copied);
// 0 when the image is not a PCM WAV of 1 or 2 channels of 8 or 16 bits, or
// the layer refused it.
int32_t OAL_CreateBufferFromWAV(const uint8_t* image, uint32_t size);
int32_t OAL_CreateBufferFromPCM(const uint8_t* samples, uint32_t size, int32_t channels, int32_t bits,
                                int32_t rate);

// The PCM layout of a WAV image, without the audio layer (the check the
// buffer maker runs first).
struct WavInfo {
    int32_t channels = 0;
    int32_t bits = 0;
    int32_t rate = 0;
    const uint8_t* samples = nullptr;
    uint32_t size = 0;
};
bool Wav_Parse(const uint8_t* image, uint32_t size, WavInfo& out);
