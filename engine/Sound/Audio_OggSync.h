// A sync group: up to 32 streamed or compressed sounds decoded side by side
// by one thread ("Ogg Sync Thread") and added, each with its own gain ramp,
// into one 16-bit block queued on the group's own source. A slot whose gain
// stays below 0.01 is not decoded; when it is raised it seeks to the
// group's position, so it rejoins in step.
//
// What must stay true: requests and the copied gains cross between the main
// thread and the group's thread only under its "OggMutex"; the thread is
// joined before the group's source, buffers and slots go.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Sound/Audio_Ogg.h"

class COggSyncThread {
public:
    explicit COggSyncThread(bool looping);
    ~COggSyncThread();
    COggSyncThread(const COggSyncThread&) = delete;
    COggSyncThread& operator=(const COggSyncThread&) = delete;

    // Makes the source, buffers and staging block and starts the thread.
    bool Start();
    // Asks the thread to leave, waits for it and frees what it used.
    void Stop();

    // Takes the next slot number, which counts on past the capacity; a slot
    // past it gets nothing (the caller says so).
    int32_t Add(AudioSound* sound);
    void RequestStart();
    void RequestStop();
    void RequestPause();
    void RequestResume();
    bool Playing();
    bool Failed();
    // Seconds played, by the rate of the sound in slot 0.
    double Position();
    // The main thread copies each slot's sound gain for the thread to ramp to.
    void CopyGains();
    // Whether a slot holds the sound. A slot keeps its sound for every later
    // start of the group (the thread opens it again, the gain copy reads it),
    // so a sound a slot holds must live as long as the group.
    bool Holds(const AudioSound* sound);
    // Whether a slot holds a sound of the audio group.
    bool HoldsSoundOf(int32_t audioGroup);
    // Whether the thread may still read its slots' sounds: from a start
    // request until a pass that has stopped ends with nothing to decode.
    bool Decoding();
    void SyncPass();

    // What the sync-group overlay shows: the sounds added so far (slot
    // order), how often the source ran dry, and the group's source.
    struct DebugView {
        int32_t soundCount = 0;           // slot numbers handed out
        std::vector<AudioSound*> sounds; // the slots that exist, up to the count
        std::vector<int64_t> totals;     // their total samples as last opened
        int32_t starvations = 0;
        int32_t source = 0;
        int64_t position = 0; // samples queued so far
    };
    DebugView Debug();

    std::vector<std::unique_ptr<SOggChannel>> channels;
    int32_t capacity = kOggChannelsPerThread;
    Mutex lock{"OggMutex"};
    OggMessages messages;

private:
    static int32_t ThreadMain(Thread* thread);
    void Run();
    void OpenSlots(int32_t n);
    void FillBlock(int32_t n, int16_t* half);
    void QueueHalf(int32_t buffer, int32_t n);
    void EndPlay();

    bool m_looping;
    int32_t m_soundCount = 0;
    bool m_playing = false;
    bool m_failed = false;
    bool m_exit = false;
    bool m_started = false;
    bool m_startRequest = false, m_stopRequest = false, m_pauseRequest = false, m_resumeRequest = false;
    bool m_decoding = false;
    int64_t m_position = 0;
    std::atomic<int64_t> m_queuedPosition{0};
    std::atomic<int32_t> m_starvations{0};
    int32_t m_rate = 44100;
    int32_t m_channels = 1;
    int32_t m_activeSlots = 0;
    std::vector<int16_t> m_staging; // two halves of kOggHalfBytes
    std::vector<int16_t> m_decoded;
    int32_t m_nextHalf = 0;
    int32_t m_source = 0;
    int32_t m_buffers[2] = {0, 0};
    Thread m_thread;
    std::condition_variable_any m_wake;
    bool m_kick = false;
    int64_t m_passesBegun = 0;
    int64_t m_passesDone = 0;
};
