// Ogg Vorbis in the audio engine: whole-sound decoding on load, stream
// channels that keep two 16 KB buffers queued on a voice's source and refill
// them from worker threads, and sync groups that decode up to 32 streams side
// by side into one block on their own source. COggAudio is the main thread's
// only door to all of it.
//
// What must stay true:
//  - the main thread only posts requests (command bits, pending sound,
//    offsets, group requests) and reads in-use flags, counters and messages,
//    always under the addressed thread's "OggMutex"; a worker takes the
//    requests once per pass under that lock and does all decoding and every
//    audio-layer call outside it;
//  - the stream channel of source index s is channel s / 4 of thread s % 4;
//  - a worker thread is joined before its records go (stop, channel-count
//    change, shutdown); nothing of a worker outlives COggAudio::Shutdown;
//  - Sync waits for one whole pass of a worker that began after the call,
//    so a test that drives the output by hand sees every request served
//    without sleeping on the clock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "base/Mutex.h"
#include "base/Thread.h"

struct AudioSound;
struct AudioVoice;

constexpr int32_t kOggHalfBytes = 16384;
constexpr int32_t kOggChannelsPerThread = 32;

// Command bits of a channel.
enum : uint8_t {
    OGG_CMD_PLAY = 0x01,
    OGG_CMD_LOOP = 0x02,
    OGG_CMD_STOP = 0x08,
    OGG_CMD_SEEK = 0x10,
};

// Memory the decoder reads a compressed sound from.
struct OggMemoryReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

// Message text of a worker: appended under its lock, printed by the main thread.
class OggMessages {
public:
    void Add(Mutex& lock, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void Print(Mutex& lock, int32_t index);
    std::string text; // at most 2,048 bytes
    bool hasMessages = false;
};

struct SOggChannel {
    SOggChannel() = default;
    SOggChannel(const SOggChannel&) = delete;
    SOggChannel& operator=(const SOggChannel&) = delete;
    ~SOggChannel();

    OggVorbis_File file{};
    bool fileOpen = false;
    int32_t infoChannels = 1;
    int32_t infoRate = 0;
    std::vector<uint8_t> block; // two halves
    int32_t nextHalf = 0;
    int32_t buffers[2] = {0, 0};
    int32_t sourceId = 0;
    int32_t sourceIndex = -1;
    // The sound the worker decodes: taken from `pending` under the owner's
    // lock when a play is taken, and kept after the channel stops.
    AudioSound* sound = nullptr;
    OggMemoryReader memory;
    int32_t state = 0; // 0 idle, 1 playing, 2 looping, 3 ended (worker only)
    bool buffersCreated = false;
    // Under the owner's lock:
    bool inUse = false;
    uint8_t commands = 0;
    AudioSound* pending = nullptr;
    int32_t listenerMask = 1;
    int32_t buffersConsumed = 0;
    // A sync slot's total samples as its last start opened it, for the
    // debug overlay (the largest value until then).
    int64_t shownTotal = INT64_MAX;
    float startOffset = 0.0f;
    float gainTarget = 1.0f; // the sound's gain, copied by the main thread
    // Worker only (taken from the fields above once per pass):
    int32_t startPositionMs = 0;
    int32_t playMask = 1;
    float gainLastMixed = 1.0f;
    float gainNow = 1.0f;
    int64_t totalSamples = INT64_MAX;
};

// Opens a sound for decoding on a channel (whose `sound` it already is): the
// compressed bytes through the memory callbacks, a streamed sound from its
// resolved file. False with a message in `messages` when it cannot.
bool Ogg_OpenSound(SOggChannel& channel, AudioSound* sound, OggMessages& messages, Mutex& lock);
void Ogg_CloseChannel(SOggChannel& channel);
// Whether the trouble of a file (by its path or name) is told for the first
// time in this run of the audio engine, from any thread: each is told once,
// however often the game tries the file again, until the engine stops.
bool Ogg_FirstReportOf(const std::string& file);
void Ogg_ForgetReports();
// Decodes up to one half into `out`; loops by rewinding when asked. Bytes
// decoded, 0 at the end or on an error.
int32_t Ogg_Decode(SOggChannel& channel, uint8_t* out, bool loop, OggMessages& messages, Mutex& lock);

class COggThread {
public:
    COggThread() = default;
    COggThread(const COggThread&) = delete;
    COggThread& operator=(const COggThread&) = delete;
    ~COggThread();

    void Setup(int32_t index, int32_t channelCount, const int32_t* sourceIds, int32_t sourceCount,
               int32_t threadCount);
    bool EnsureStarted();
    void Stop();
    void SyncPass();

    int32_t index = 0;
    std::vector<std::unique_ptr<SOggChannel>> channels;
    Mutex lock{"OggMutex"};
    OggMessages messages;
    bool exitRequest = false;
    bool started = false;

private:
    static int32_t ThreadMain(Thread* thread);
    void Run();
    void StartChannel(SOggChannel& c, bool loop);
    void StopChannel(SOggChannel& c);
    void ServiceChannel(SOggChannel& c, bool loop);
    void SeekChannel(SOggChannel& c);
    bool FillBuffer(SOggChannel& c, int32_t buffer, bool loop);
    void ClearInUse(SOggChannel& c);

    Thread m_thread;
    std::condition_variable_any m_wake;
    bool m_kick = false;
    int64_t m_passesBegun = 0;
    int64_t m_passesDone = 0;
};

class COggSyncThread;

class COggAudio {
public:
    void Init(int32_t threadCount, const int32_t* sourceIds, int32_t sourceCount);
    void Shutdown();

    int32_t PlaySound(int32_t sourceIndex, AudioSound* sound, bool loop, float offset, int32_t mask, int32_t group);
    void Stop(int32_t sourceIndex);
    void Seek(int32_t sourceIndex, float seconds);
    void Pause(int32_t sourceIndex);
    void Resume(int32_t sourceIndex);
    // Per frame: messages, voices whose channel stopped, streams to free,
    // failed sync groups.
    void Update(std::vector<std::unique_ptr<AudioVoice>>& voices);
    // Length, rate, channels and total samples of a stream sound.
    bool ReadInfo(AudioSound* sound);
    SOggChannel* FindChannel(int32_t sourceIndex, int32_t group);
    bool ChannelInUse(int32_t sourceIndex);
    // Whether a stream channel in use holds a sound that `is` names: the one
    // a play left for its thread, or the one its thread decodes, which stays
    // the old one until the thread's next pass takes the new play. `is` is
    // given the pointers only: a sound no channel holds may have been freed.
    bool ChannelsHold(const std::function<bool(const AudioSound*)>& is);
    // Buffers consumed and start offset of a stream channel (under its lock).
    void ChannelPosition(int32_t sourceIndex, int32_t& consumed, float& startOffset);

    int32_t CreateSyncGroup(bool looping);
    void DestroySyncGroup(int32_t index);
    int32_t AddToSyncGroup(int32_t group, AudioSound* sound);
    void StartSyncGroup(int32_t index);
    void StopSyncGroup(int32_t index);
    void PauseSyncGroup(int32_t index);
    void ResumeSyncGroup(int32_t index);
    bool IsSyncGroupPlaying(int32_t index);
    // Stops every sync group that holds a sound of the audio group (a
    // group's unload, which also stops its voices).
    void StopSyncGroupsOf(int32_t audioGroup);
    // Whether a sync group that holds a sound of the audio group may still
    // read that sound's data.
    bool SyncGroupsDecode(int32_t audioGroup);
    double GetSyncGroupPos(int32_t index);
    void SetDebugGroup(int32_t index) { debugGroup = index; }
    COggSyncThread* SyncGroup(int32_t index);

    // Waits for one whole pass of every started worker (stream threads and
    // sync groups) that began after the call.
    void SyncPasses();

    int32_t threadCount = 0;
    int32_t coveredSources = 0;
    int32_t syncCount = 0;
    int32_t debugGroup = -1;

private:
    COggThread* ThreadOf(int32_t sourceIndex, int32_t& channel);

    std::vector<std::unique_ptr<COggThread>> m_threads;
    std::vector<std::unique_ptr<COggSyncThread>> m_groups;
};

COggAudio& Audio_Ogg();

// Called on a stream thread in every pass, once it has taken its requests
// and before it serves its channels (tests hold a pass there); null for none.
void Ogg_SetPassHook(void (*hook)(int32_t thread));

// Decodes a decode-on-load sound whole into a new buffer of the audio layer
// (the data is the caller's to mark as owned); 0 on failure.
int32_t DecompressOgg(AudioSound* sound);
