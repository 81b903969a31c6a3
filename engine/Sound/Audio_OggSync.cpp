// Sync groups and their thread (see Audio_OggSync.h).
#include "engine/Sound/Audio_OggSync.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/Base/Console.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/KKOpenAL/OAL.h"

namespace {

// Counts 16-bit values, not frames: 16384 / 2 = 8192, which is 8192 mono frames or 4096 stereo
// ones.
constexpr int32_t kSyncHalfSamples = kOggHalfBytes / 2;

int64_t SyncNowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Every slot exists from the start, so the worker can walk `channels` while the main thread adds
// sounds, and the vector never grows under it.
COggSyncThread::COggSyncThread(bool looping) : m_looping(looping) {
    for (int32_t i = 0; i < capacity; ++i) {
        auto c = std::make_unique<SOggChannel>();
        c->sourceIndex = -1;
        channels.push_back(std::move(c));
    }
}

// After DestroySyncGroup this is a second Stop; the ids were zeroed by the first one, so nothing
// is deleted twice.
COggSyncThread::~COggSyncThread() { Stop(); }

bool COggSyncThread::Start() {
    OAL_GenSources(1, &m_source);
    // The source stays silent until Run has queued both halves of a start and raises the gain to
    // 1.
    OAL_Sourcef(m_source, AL_GAIN, 0.0f);
    OAL_Sourcei(m_source, AL_DISTANCE_MODEL, 0);
    OAL_Sourcei(m_source, AL_NO_SPATIALISATION, 1);
    OAL_GenBuffers(2, m_buffers);
    m_staging.assign(2 * kSyncHalfSamples, 0);
    m_decoded.assign(kSyncHalfSamples, 0);
    {
        // Set before the thread runs: set afterwards, it could overwrite the false that Run writes
        // on its way out, and SyncPass would wait for a worker that has ended.
        std::lock_guard<Mutex> hold(lock);
        m_started = true;
    }
    if (!m_thread.Start(&COggSyncThread::ThreadMain, this, "Ogg Sync Thread", 0)) {
        g_ReleaseConsole->Output("Error %d creating ogg thread\n", static_cast<int>(m_thread.LastError()));
        std::lock_guard<Mutex> hold(lock);
        m_started = false;
        return false;
    }
    return true;
}

void COggSyncThread::Stop() {
    {
        // Both flags change under the lock because the worker's wait tests them there; a bare
        // notify would be lost while it is busy with a pass.
        std::lock_guard<Mutex> hold(lock);
        m_exit = true;
        m_kick = true;
    }
    m_wake.notify_all();
    // The worker uses the source, the buffers and the decoders without the lock, so all of them
    // must outlive it; they are released only after the join.
    m_thread.Join();
    if (OAL_IsStarted()) {
        if (m_source != 0) OAL_DeleteSources(1, &m_source);
        if (m_buffers[0] != 0) OAL_DeleteBuffers(2, m_buffers);
    }
    m_source = 0;
    m_buffers[0] = m_buffers[1] = 0;
    for (auto& c : channels) Ogg_CloseChannel(*c);
}

int32_t COggSyncThread::Add(AudioSound* sound) {
    std::lock_guard<Mutex> hold(lock);
    // The count rises even when the group is full. The returned slot is then `capacity` or more,
    // which is how AddToSyncGroup recognises a refused sound.
    const int32_t slot = m_soundCount++;
    if (slot >= capacity) return slot;
    SOggChannel& c = *channels[static_cast<size_t>(slot)];
    // In a sync group this bit only tells the next pass to copy `pending` into `sound`; opening
    // and decoding wait for RequestStart.
    c.commands = OGG_CMD_PLAY;
    c.listenerMask = 1;
    c.pending = sound;
    c.gainTarget = sound->gain;
    c.inUse = true;
    c.buffersConsumed = 0;
    return slot;
}

// A group without sounds ignores the request. `m_decoding` goes up here rather than in the worker,
// so a caller that asks right after a start already hears that the data is needed.
void COggSyncThread::RequestStart() {
    std::lock_guard<Mutex> hold(lock);
    if (m_soundCount == 0) return;
    m_startRequest = true;
    m_playing = true;
    m_decoding = true;
}

// Playing() turns false at once, but Decoding() stays true until the worker has finished a pass
// with no active slots. Sound data may be released only after the latter.
void COggSyncThread::RequestStop() {
    std::lock_guard<Mutex> hold(lock);
    m_stopRequest = true;
    m_playing = false;
}

// `m_playing` is left alone, so a paused group still counts as playing.
void COggSyncThread::RequestPause() {
    std::lock_guard<Mutex> hold(lock);
    m_pauseRequest = true;
}

void COggSyncThread::RequestResume() {
    std::lock_guard<Mutex> hold(lock);
    m_resumeRequest = true;
}

bool COggSyncThread::Playing() {
    std::lock_guard<Mutex> hold(lock);
    return m_playing;
}

COggSyncThread::DebugView COggSyncThread::Debug() {
    DebugView view;
    std::lock_guard<Mutex> hold(lock);
    view.soundCount = m_soundCount;
    // The count may run past the slots there are; only those are shown.
    for (int32_t i = 0; i < std::min(m_soundCount, capacity); ++i) {
        view.sounds.push_back(channels[static_cast<size_t>(i)]->pending);
        view.totals.push_back(channels[static_cast<size_t>(i)]->shownTotal);
    }
    view.starvations = m_starvations.load();
    view.source = m_source;
    view.position = m_queuedPosition.load();
    return view;
}

bool COggSyncThread::Failed() {
    std::lock_guard<Mutex> hold(lock);
    return m_failed;
}

// The queued position counts frames since the start and is not wrapped at the loop point, so a
// looping group's result keeps growing past the length of its sounds.
double COggSyncThread::Position() {
    int32_t rate = 0;
    AudioSound* first = nullptr;
    {
        std::lock_guard<Mutex> hold(lock);
        first = channels[0]->pending;
    }
    if (first) {
        if (first->sampleRate == 0) Audio_Ogg().ReadInfo(first);
        rate = first->sampleRate;
    }
    // Covers an empty group and a sound whose rate could not be read, and keeps the division below
    // from hitting zero.
    if (rate <= 0) rate = 44100;
    int32_t offset = 0;
    OAL_GetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
    return static_cast<double>(offset + m_queuedPosition.load()) / rate;
}

// The worker takes `gainTarget` once per pass and ramps to it over the next half it mixes, so a
// change here does not jump in the output.
void COggSyncThread::CopyGains() {
    std::lock_guard<Mutex> hold(lock);
    for (auto& c : channels)
        if (c->pending) c->gainTarget = c->pending->gain;
}

// Compares pointers without following them, unlike HoldsSoundOf, which reads the group through
// each slot's sound and so needs that sound to be alive.
bool COggSyncThread::Holds(const AudioSound* sound) {
    std::lock_guard<Mutex> hold(lock);
    // The thread's own copy of a slot's sound is always taken from the
    // pending one, which is never cleared.
    for (auto& c : channels)
        if (c->pending == sound) return true;
    return false;
}

bool COggSyncThread::HoldsSoundOf(int32_t audioGroup) {
    std::lock_guard<Mutex> hold(lock);
    for (auto& c : channels)
        if (c->pending != nullptr && c->pending->group == audioGroup) return true;
    return false;
}

bool COggSyncThread::Decoding() {
    std::lock_guard<Mutex> hold(lock);
    return m_decoding;
}

void COggSyncThread::SyncPass() {
    std::unique_lock<Mutex> hold(lock);
    if (!m_started) return;
    // A pass under way has already taken its requests and does not count. With 5 begun and 4 done
    // the target is 6: the end of pass 5 is not enough, pass 6 must finish. A worker that exits
    // clears `m_started`, which also ends the wait.
    const int64_t target = m_passesBegun + 1;
    m_kick = true;
    m_wake.notify_all();
    m_wake.wait(hold, [&] { return m_passesDone >= target || !m_started; });
}

int32_t COggSyncThread::ThreadMain(Thread* thread) {
    static_cast<COggSyncThread*>(thread->UserData())->Run();
    return 0;
}

void COggSyncThread::OpenSlots(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        SOggChannel& c = *channels[static_cast<size_t>(i)];
        if (!c.sound) continue;
        // Makes the first half start at the current gain instead of ramping from whatever an
        // earlier play left behind.
        c.gainLastMixed = c.gainNow;
        if (!Ogg_OpenSound(c, c.sound, messages, lock)) {
            messages.Add(lock, "failed to open stream file!");
            std::lock_guard<Mutex> hold(lock);
            m_failed = true;
            return;
        }
        c.state = 2;
        {
            std::lock_guard<Mutex> hold(lock);
            c.shownTotal = c.totalSamples;
        }
        if (c.gainNow >= 0.01f && c.startPositionMs > 0) ov_time_seek(&c.file, c.startPositionMs / 1000.0);
    }
    // Slot 0 sets the format of the whole block. FillBlock adds values one by one without
    // converting, so the other slots need the same channel count and rate.
    const SOggChannel& first = *channels[0];
    m_channels = first.fileOpen ? first.infoChannels : 1;
    m_rate = first.fileOpen ? first.infoRate : 44100;
}

void COggSyncThread::FillBlock(int32_t n, int16_t* half) {
    for (int32_t i = 0; i < n; ++i) {
        SOggChannel& c = *channels[static_cast<size_t>(i)];
        if (!c.fileOpen || c.state == 0) continue;
        const float to = c.gainNow;
        const float from = c.gainLastMixed;
        // A slot silent at both ends of the ramp is not decoded at all. A fade from 0.5 to 0 still
        // passes here once, so it ends smoothly.
        if (from < 0.01f && to < 0.01f) continue;
        {
            std::lock_guard<Mutex> hold(lock);
            ++c.buffersConsumed;
        }
        // Each slot's place follows from the group's shared position, which keeps the streams
        // aligned and lets a skipped slot catch up when it becomes audible. With 100000 total
        // samples and position 102400, the place is 2400.
        const int64_t place = c.totalSamples > 0 ? m_position % c.totalSamples : 0;
        if (ov_pcm_tell(&c.file) != place) ov_pcm_seek(&c.file, place);
        const int32_t bytes =
            Ogg_Decode(c, reinterpret_cast<uint8_t*>(m_decoded.data()), m_looping, messages, lock);
        // Only this slot drops out; the others go on. Its `sound` stays set, so a later start
        // opens it again.
        if (bytes <= 0) {
            Ogg_CloseChannel(c);
            c.state = 0;
            std::lock_guard<Mutex> hold(lock);
            c.inUse = false;
            continue;
        }
        const int32_t count = bytes / 2;
        for (int32_t s = 0; s < count; ++s) {
            // Runs from `from` at the first value to just short of `to`, where the next half
            // begins: from 0 to 1 over 8192 values, value 4096 gets 0.5.
            const float g = static_cast<float>(s) / static_cast<float>(count) * (to - from) + from;
            const float mixed = std::trunc(g * static_cast<float>(m_decoded[static_cast<size_t>(s)]) +
                                           static_cast<float>(half[s]));
            // Limited after each slot, since the sum must fit 16 bits before the next one is
            // added: 30000 + 10000 becomes 32767 instead of wrapping to a negative value.
            half[s] = static_cast<int16_t>(std::clamp(mixed, -32767.0f, 32767.0f));
        }
        c.gainLastMixed = to;
    }
}

// Fills the buffer only; the caller queues it on the source.
void COggSyncThread::QueueHalf(int32_t buffer, int32_t n) {
    int16_t* half = m_staging.data() + static_cast<size_t>(m_nextHalf) * kSyncHalfSamples;
    // FillBlock adds to what is there, so old samples must go first. It also leaves silence
    // wherever a slot is skipped or decodes less than a half.
    std::fill(half, half + kSyncHalfSamples, static_cast<int16_t>(0));
    FillBlock(n, half);
    OAL_BufferData(buffer, m_channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, half, kOggHalfBytes, m_rate);
    // Advances in frames by a full half, whatever the slots delivered: 16384 / 4 = 4096 for
    // stereo, 8192 for mono.
    m_position += kOggHalfBytes / (m_channels * 2);
    m_nextHalf ^= 1;
}

// Stopping marks the queued buffers as processed, and only then can they be unqueued. Afterwards
// both are free for the next start or for deletion.
void COggSyncThread::EndPlay() {
    OAL_SourceStop(m_source);
    int32_t queued = 0;
    OAL_GetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    for (int32_t i = 0; i < queued; ++i) {
        int32_t id = 0;
        OAL_SourceUnqueueBuffers(m_source, 1, &id);
    }
}

void COggSyncThread::Run() {
    for (;;) {
        const int64_t begin = SyncNowMicros();
        bool start = false, stop = false, pause = false, resume = false;
        {
            // Requests are copied and cleared in one locked step, so one posted later in the pass
            // is kept for the next. From here on the worker uses its own copies of sound and gain
            // without the lock.
            std::lock_guard<Mutex> hold(lock);
            ++m_passesBegun;
            start = m_startRequest;
            stop = m_stopRequest;
            pause = m_pauseRequest;
            resume = m_resumeRequest;
            m_startRequest = m_stopRequest = m_pauseRequest = m_resumeRequest = false;
            for (auto& c : channels) {
                if (c->commands & OGG_CMD_PLAY) c->sound = c->pending;
                c->commands = 0;
                c->startPositionMs = static_cast<int32_t>(c->startOffset * 1000.0f);
                c->gainNow = c->gainTarget;
            }
            if (m_exit || m_failed) break;
        }
        int32_t state = 0;
        OAL_GetSourcei(m_source, AL_SOURCE_STATE, &state);
        bool restart = false;
        if (start) {
            if (state == AL_PLAYING) {
                // The rest of the pass still runs: a stop, pause or resume
                // asked for with the ignored start would otherwise be lost.
                messages.Add(lock, "OggSyncThread already playing, ignoring new play request\n");
                start = false;
            } else {
                std::fill(m_staging.begin(), m_staging.end(), static_cast<int16_t>(0));
                m_position = 0;
                // One past the highest slot that has a sound; lower slots without one are skipped
                // by OpenSlots and FillBlock.
                m_activeSlots = 0;
                for (int32_t i = 0; i < capacity; ++i)
                    if (channels[static_cast<size_t>(i)]->sound) m_activeSlots = i + 1;
                OpenSlots(m_activeSlots);
                bool failed = false;
                {
                    std::lock_guard<Mutex> hold(lock);
                    failed = m_failed;
                }
                if (!failed) {
                    m_nextHalf = 0;
                    QueueHalf(m_buffers[0], m_activeSlots);
                    QueueHalf(m_buffers[1], m_activeSlots);
                    m_queuedPosition.store(m_position);
                    OAL_SourceQueueBuffers(m_source, 2, m_buffers);
                    OAL_Sourcef(m_source, AL_GAIN, 1.0f);
                    OAL_SourcePlay(m_source);
                    m_nextHalf = 0;
                }
            }
        }
        if (stop) {
            EndPlay();
            m_activeSlots = 0;
        } else if (!start && m_activeSlots > 0 && state == AL_STOPPED) {
            // The source stopped by itself with slots still active: both buffers ran out before a
            // refill. They are refilled below and the source is played again. A start is excluded
            // because `state` was read before it.
            restart = true;
            ++m_starvations;
        }
        // Read again because a start or stop above may have changed it. A paused source gets no
        // refill, so its position stands still.
        OAL_GetSourcei(m_source, AL_SOURCE_STATE, &state);
        if ((state == AL_PLAYING || restart) && m_activeSlots > 0) {
            int32_t processed = 0;
            OAL_GetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
            for (int32_t i = 0; i < processed; ++i) {
                int32_t id = 0;
                OAL_SourceUnqueueBuffers(m_source, 1, &id);
                QueueHalf(id, m_activeSlots);
                m_queuedPosition.store(m_position);
                OAL_SourceQueueBuffers(m_source, 1, &id);
            }
            if (restart) OAL_SourcePlay(m_source);
        }
        // The fresh state lets a pause posted together with a start take effect in the same pass.
        // A pause of a source that is not playing is dropped.
        OAL_GetSourcei(m_source, AL_SOURCE_STATE, &state);
        if (pause && state == AL_PLAYING) OAL_SourcePause(m_source);
        if (resume && state == AL_PAUSED) OAL_SourcePlay(m_source);

        // A start posted while this pass ran has already raised `m_decoding`; testing
        // `m_startRequest` keeps the assignment below from lowering it again.
        std::unique_lock<Mutex> hold(lock);
        // Told under the lock once this pass's decoding is over, so a main
        // thread that reads false knows the slots' data is no longer read
        // (until a later start).
        m_decoding = m_activeSlots > 0 || m_startRequest;
        ++m_passesDone;
        m_wake.notify_all();
        // Passes begin about 16 ms apart: after 3000 microseconds of work the wait is 13000, and
        // after more than 16000 there is none. A stereo half at 44100 Hz lasts about 93 ms, which
        // leaves several passes per refill.
        const int64_t left = 16000 - (SyncNowMicros() - begin);
        if (left > 0 && !m_kick && !m_exit)
            m_wake.wait_for(hold, std::chrono::microseconds(left), [&] { return m_kick || m_exit; });
        m_kick = false;
    }
    // Reached on an exit request or after a failed open. In the second case the thread ends by
    // itself, and the flags below release SyncPass and report that no sound data is being read.
    EndPlay();
    for (auto& c : channels) Ogg_CloseChannel(*c);
    std::lock_guard<Mutex> hold(lock);
    m_started = false;
    m_decoding = false;
    m_wake.notify_all();
}

// The sync-group operations of COggAudio.

COggSyncThread* COggAudio::SyncGroup(int32_t index) {
    // Null also for a destroyed group, whose slot stays in the list empty; the operations below
    // rely on this check.
    if (index < 0 || index >= static_cast<int32_t>(m_groups.size())) return nullptr;
    return m_groups[static_cast<size_t>(index)].get();
}

// Takes the first empty slot, so the indices of living groups never shift. If the thread cannot
// start, the slot stays empty and -1 is returned.
int32_t COggAudio::CreateSyncGroup(bool looping) {
    size_t slot = 0;
    while (slot < m_groups.size() && m_groups[slot]) ++slot;
    if (slot == m_groups.size()) m_groups.emplace_back();
    auto group = std::make_unique<COggSyncThread>(looping);
    if (!group->Start()) return -1;
    m_groups[slot] = std::move(group);
    return static_cast<int32_t>(slot);
}

void COggAudio::DestroySyncGroup(int32_t index) {
    COggSyncThread* g = SyncGroup(index);
    if (!g) return;
    g->Stop();
    // Printed after the join, so the worker's last messages are included, and before the group
    // that holds them is gone.
    g->messages.Print(g->lock, index);
    m_groups[static_cast<size_t>(index)].reset();
}

int32_t COggAudio::AddToSyncGroup(int32_t group, AudioSound* sound) {
    COggSyncThread* g = SyncGroup(group);
    if (!g || !sound) return -1;
    const int32_t slot = g->Add(sound);
    if (slot >= g->capacity)
        g_ReleaseConsole->Output("Too many sounds added to sync group, not adding this one.\n");
    return slot;
}

void COggAudio::StartSyncGroup(int32_t index) {
    if (COggSyncThread* g = SyncGroup(index)) g->RequestStart();
}

void COggAudio::StopSyncGroup(int32_t index) {
    if (COggSyncThread* g = SyncGroup(index)) g->RequestStop();
}

void COggAudio::PauseSyncGroup(int32_t index) {
    if (COggSyncThread* g = SyncGroup(index)) g->RequestPause();
}

void COggAudio::ResumeSyncGroup(int32_t index) {
    if (COggSyncThread* g = SyncGroup(index)) g->RequestResume();
}

// Only posts the stops. The sounds' data must stay until SyncGroupsDecode returns false for the
// same audio group.
void COggAudio::StopSyncGroupsOf(int32_t audioGroup) {
    for (auto& g : m_groups)
        if (g && g->HoldsSoundOf(audioGroup)) g->RequestStop();
}

bool COggAudio::SyncGroupsDecode(int32_t audioGroup) {
    for (auto& g : m_groups)
        if (g && g->HoldsSoundOf(audioGroup) && g->Decoding()) return true;
    return false;
}

bool COggAudio::IsSyncGroupPlaying(int32_t index) {
    COggSyncThread* g = SyncGroup(index);
    return g && g->Playing();
}

double COggAudio::GetSyncGroupPos(int32_t index) {
    COggSyncThread* g = SyncGroup(index);
    return g ? g->Position() : -1.0;
}
