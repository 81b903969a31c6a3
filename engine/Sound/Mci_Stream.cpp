// Streams of the multimedia devices over the audio layer's buffer queues:
// a stream keeps up to four buffers of its device's samples queued on its
// source, refilled as the mixer plays them; what it has heard is the
// frames of the buffers played through plus the place in the current one.
#include "engine/Sound/Mci_Stream.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "base/Thread.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "engine/Sound/Mci_Audio.h"
#include "platform/Mci.h"

namespace {

// At 44100 Hz one buffer of 4096 frames lasts about 93 ms, so four hold some 370 ms of sound. A
// feeding pass every 10 ms can then come late several times before the source runs dry.
constexpr int kStreamBuffers = 4;
constexpr int kBufferFrames = 4096;
constexpr uint32_t kFeedIntervalMs = 10;

class CMixerStream;

// The one feeding thread and what it shares with the stream calls. The lock guards the list and
// the playing state of the streams in it; wake cuts the thread's sleep short, and passed tells
// waiters that a pass is complete.
struct Feed {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable passed;
    // Plain pointers that own nothing: whoever opened the stream owns it, and its destructor takes
    // it out of this list.
    std::vector<CMixerStream*> streams;
    uint64_t passes = 0;
    Thread thread;
    bool started = false;
};

Feed& TheFeed() {
    static Feed feed;
    return feed;
}

class CMixerStream final : public IHostMciStream {
public:
    // Runs without the lock, because the feeding thread cannot see the stream until
    // OpenMixerStream has put it in the list.
    CMixerStream(int rate, int channels, HostMciFill fill, void* user)
        : m_rate(rate), m_channels(channels), m_fill(fill), m_user(user) {
        OAL_GenSources(1, &m_source);
        OAL_GenBuffers(kStreamBuffers, m_buffers);
        for (int i = 0; i < kStreamBuffers; ++i) {
            m_memory[i].resize(static_cast<size_t>(kBufferFrames) * static_cast<size_t>(channels));
            m_free.push_back(i);
        }
        OAL_Sourcei(m_source, AL_NO_SPATIALISATION, 1);
        OAL_Sourcei(m_source, AL_LOOPING, 0);
    }
    ~CMixerStream() override {
        Feed& feed = TheFeed();
        std::lock_guard<std::mutex> hold(feed.lock);
        // Out of the list before the source goes, all under the lock, so no pass can service a
        // stream that is half taken down.
        std::erase(feed.streams, this);
        OAL_SourceStop(m_source);
        OAL_DeleteSources(1, &m_source);
        OAL_DeleteBuffers(kStreamBuffers, m_buffers);
    }
    // The ids start at 0, so a source or last buffer that was not generated still reads 0 here.
    bool Valid() const { return m_source != 0 && m_buffers[kStreamBuffers - 1] != 0; }

    void Play() override {
        std::lock_guard<std::mutex> hold(TheFeed().lock);
        if (m_playing) return;
        m_playing = true;
        int32_t state = 0;
        OAL_GetSourcei(m_source, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) OAL_SourcePlay(m_source);
        // The first buffers at once, not a feeding pass later.
        ServiceLocked();
    }
    void Pause() override {
        std::lock_guard<std::mutex> hold(TheFeed().lock);
        // Without this the next pass would find the source not playing and start it again.
        m_playing = false;
        OAL_SourcePause(m_source);
    }
    void Flush() override {
        std::lock_guard<std::mutex> hold(TheFeed().lock);
        m_playing = false;
        m_ended = false;
        // Stopping comes first: a stopped source counts its whole queue as played, which lets
        // every buffer be unqueued.
        OAL_SourceStop(m_source);
        Unqueue(static_cast<int32_t>(m_queued.size()));
        // Cleared after Unqueue, which adds the frames of each buffer it takes back.
        m_heard = 0;
    }
    void SetVolume(float gain) override {
        std::lock_guard<std::mutex> hold(TheFeed().lock);
        OAL_Sourcef(m_source, AL_GAIN, gain);
    }
    int64_t PlayedFrames() override {
        std::lock_guard<std::mutex> hold(TheFeed().lock);
        // The mixer may move on between the two questions: asked again
        // until the count of played buffers holds still around the place.
        for (int tries = 0;; ++tries) {
            const int32_t before = Processed();
            int32_t state = 0, offset = 0;
            OAL_GetSourcei(m_source, AL_SOURCE_STATE, &state);
            OAL_GetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
            const int32_t after = Processed();
            // Three repeats at most; the fourth reading is taken as it stands, so a busy mixer
            // cannot hold the caller and the lock here.
            if (before != after && tries < 3) continue;
            int64_t heard = m_heard;
            for (int32_t i = 0; i < after && i < static_cast<int32_t>(m_queued.size()); ++i)
                heard += m_queued[static_cast<size_t>(i)].frames;
            if ((state == AL_PLAYING || state == AL_PAUSED) && after < static_cast<int32_t>(m_queued.size()))
                heard += offset;
            return heard;
        }
    }
    bool Drained() override {
        std::lock_guard<std::mutex> hold(TheFeed().lock);
        // A source run dry is not enough, since the feeding may just be late: the fill must also
        // have come up short. An ended stream with nothing queued counts as drained, 0 being at
        // least 0.
        return m_ended && Processed() >= static_cast<int32_t>(m_queued.size());
    }

    // One feeding pass: the played buffers taken back and filled again.
    void ServiceLocked() {
        // The caller holds the feed lock.
        if (!m_playing) return;
        Unqueue(Processed());
        while (!m_ended && !m_free.empty()) {
            // The slot leaves the free list after its buffer is queued, so a fill that gives
            // nothing leaves it free for later.
            const int slot = m_free.back();
            int16_t* memory = m_memory[slot].data();
            const int frames = m_fill(m_user, memory, kBufferFrames);
            // A short fill is the end of the sound, but its frames still play: 1000 of 4096 are
            // queued and the loop then stops; 0 queues nothing.
            if (frames < kBufferFrames) m_ended = true;
            if (frames <= 0) break;
            OAL_BufferData(m_buffers[slot], m_channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, memory,
                           frames * m_channels * 2, m_rate);
            OAL_SourceQueueBuffers(m_source, 1, &m_buffers[slot]);
            m_queued.push_back({slot, frames});
            m_free.pop_back();
        }
        // Started, or run dry before the feeding caught up.
        int32_t state = 0;
        OAL_GetSourcei(m_source, AL_SOURCE_STATE, &state);
        // Without an unplayed buffer the source stays as it is, for starting a stopped source
        // would play its old queue over again.
        if (state != AL_PLAYING && Processed() < static_cast<int32_t>(m_queued.size())) OAL_SourcePlay(m_source);
    }

private:
    struct Queued {
        int slot;
        int frames;
    };
    int32_t Processed() {
        int32_t processed = 0;
        OAL_GetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
        return processed;
    }
    // The source gives buffers back in the order they were queued, so the front of m_queued
    // describes the one just returned, and the id need not be looked up.
    void Unqueue(int32_t count) {
        for (int32_t i = 0; i < count && !m_queued.empty(); ++i) {
            int32_t id = 0;
            OAL_SourceUnqueueBuffers(m_source, 1, &id);
            m_heard += m_queued.front().frames;
            m_free.push_back(m_queued.front().slot);
            m_queued.pop_front();
        }
    }

    int m_rate;
    int m_channels;
    HostMciFill m_fill;
    void* m_user;
    int32_t m_source = 0;
    int32_t m_buffers[kStreamBuffers] = {};
    std::vector<int16_t> m_memory[kStreamBuffers];
    std::deque<Queued> m_queued;
    std::vector<int> m_free;
    // Frames of the buffers already unqueued; PlayedFrames adds those played but still in the
    // queue.
    int64_t m_heard = 0;
    bool m_playing = false;
    bool m_ended = false;
};

int32_t FeedMain(Thread* thread) {
    Feed& feed = TheFeed();
    std::unique_lock<std::mutex> hold(feed.lock);
    while (!thread->StopRequested()) {
        for (CMixerStream* s : feed.streams)
            s->ServiceLocked();
        ++feed.passes;
        feed.passed.notify_all();
        // The wait is where the lock is let go, so stream calls get their turn between passes. A
        // wake-up without cause costs one extra pass.
        feed.wake.wait_for(hold, std::chrono::milliseconds(kFeedIntervalMs));
    }
    return 0;
}

std::unique_ptr<IHostMciStream> OpenMixerStream(int rate, int channels, HostMciFill fill, void* user) {
    if (!OAL_IsStarted()) return nullptr;
    auto stream = std::make_unique<CMixerStream>(rate, channels, fill, user);
    if (!stream->Valid()) return nullptr;
    Feed& feed = TheFeed();
    std::lock_guard<std::mutex> hold(feed.lock);
    // The thread starts with the first stream, and a failed start is tried again at the next
    // opening. A new thread waits for the lock held here, so its first pass already finds this
    // stream.
    if (!feed.started) feed.started = feed.thread.Start(FeedMain, nullptr, "MCI feed", 2);
    feed.streams.push_back(stream.get());
    return stream;
}

} // namespace

void MciStream_Install() { HostMci_SetStreamFactory(OpenMixerStream); }

void MciStream_Shutdown() {
    HostMci_CloseAll();
    MciMusic_DevicesClosed();
    HostMci_SetStreamFactory(nullptr);
    Feed& feed = TheFeed();
    if (!feed.started) return;
    feed.thread.RequestStop();
    feed.wake.notify_all();
    // Joined without holding the lock, which the thread needs to come out of its wait and see the
    // stop request.
    feed.thread.Join();
    feed.started = false;
}

void MciStream_SyncPass() {
    Feed& feed = TheFeed();
    std::unique_lock<std::mutex> hold(feed.lock);
    if (!feed.started) return;
    // With the lock held no pass is under way, so the next one to finish began after this call: at
    // 7 passes the wait is for 8.
    const uint64_t target = feed.passes + 1;
    feed.wake.notify_all();
    feed.passed.wait(hold, [&] { return feed.passes >= target || !feed.started; });
}
