// Stream channels, their worker threads and whole-sound decoding (see
// Audio_Ogg.h for the locking rules).
#include "engine/Sound/Audio_Ogg.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Base/ShownText.h"
#include "engine/Sound/Audio_Main.h"
#include "engine/Sound/Audio_OggSync.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "engine/Support/LoadSave.h"
#include "base/MemoryManager.h"

namespace {

// A decoded sound larger than this is refused rather than allocated: the
// length comes from the file and a broken one can claim anything.
constexpr int64_t kOggMaxDecodedBytes = int64_t{512} << 20;

// Follows fread's contract, as the decoder expects: the count of whole items comes back, and 0
// means the end of the data. With 100 bytes left, a request for 8500 items of size 1 copies 100
// and gives 100. The subtraction below can't wrap, because OggMem_Seek keeps the position within
// 0..size.
size_t OggMem_Read(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<OggMemoryReader*>(source);
    if (size == 0) return 0;
    const size_t remaining = m->size - m->position;
    size_t bytes = size * count;
    // If size * count wrapped, dividing by count doesn't give size back; the request is then taken
    // as "all that remains".
    if (count != 0 && bytes / count != size) bytes = remaining;
    if (bytes > remaining) bytes = remaining;
    if (bytes == 0) return 0; // a sound without data has no bytes to copy from
    std::memcpy(out, m->data + m->position, bytes);
    m->position += bytes;
    // The position moves by bytes but the answer counts whole items: 10 bytes copied at size 4
    // give 2.
    return bytes / size;
}

// Gives 0 on success and -1 on refusal, like fseek. An unknown whence leaves the position alone,
// while a target out of range moves it to the end, so that a later read yields nothing.
int OggMem_Seek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<OggMemoryReader*>(source);
    const int64_t size = static_cast<int64_t>(m->size);
    int64_t at = 0;
    switch (whence) {
    case SEEK_SET: at = offset; break;
    case SEEK_CUR: at = static_cast<int64_t>(m->position) + offset; break;
    // From the end the offset is added, as the C library's seek does (the
    // decoder only asks with 0); taking it away would put -n past the end.
    case SEEK_END: at = size + offset; break;
    default: return -1;
    }
    // A target equal to size is allowed: it is the end of the data, where the next read gives 0.
    if (at < 0 || at > size) {
        m->position = m->size;
        return -1;
    }
    m->position = static_cast<size_t>(at);
    return 0;
}

// ov_clear calls this, but the bytes belong to the sound and outlive the decoder, so there is
// nothing to release.
int OggMem_Close(void*) { return 0; }

long OggMem_Tell(void* source) { return static_cast<long>(static_cast<OggMemoryReader*>(source)->position); }

// The order is fixed by ov_callbacks: read, seek, close, tell. Having both seek and tell makes the
// data seekable for the decoder, which the total length, the time seeks and the rewind of a loop
// depend on.
const ov_callbacks kOggMemoryCallbacks = {OggMem_Read, OggMem_Seek, OggMem_Close, OggMem_Tell};

// Anything but 1 counts as stereo, so callers must have refused other channel counts first;
// Ogg_OpenSound and DecompressOgg both do.
int32_t OggFormatOf(int32_t channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

// Steady clock, so a change of the system time can't stretch or shorten a worker's pass.
int64_t OggNowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Takes every buffer off a stopped source.
void OggUnqueueAll(int32_t source) {
    // OpenAL hands back only processed buffers, and on a stopped source every queued buffer counts
    // as processed. This is why the callers stop the source first.
    int32_t queued = 0;
    OAL_GetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (int32_t i = 0; i < queued; ++i) {
        int32_t id = 0;
        OAL_SourceUnqueueBuffers(source, 1, &id);
    }
}

// Atomic because the workers read it on each pass while another thread may set it; null means no
// hook.
std::atomic<void (*)(int32_t)> g_OggPassHook{nullptr};

// The files whose trouble has been told in this run of the audio engine.
std::mutex g_reportedLock;
// Keys are a file or sound name, some with a suffix such as "\n(cut)" or "\n(decoding)", so that
// each kind of trouble with one file is told separately.
std::set<std::string> g_reported;

// What a refusal of the decoder says about the file.
const char* OggRefusal(int code) {
    switch (code) {
    case OV_ENOTVORBIS: return "is not Ogg Vorbis data";
    case OV_EREAD: return "cannot be read";
    case OV_EVERSION: return "is of a Vorbis version this decoder does not know";
    case OV_EBADHEADER: return "has a damaged Vorbis header";
    default: return "cannot be decoded";
    }
}

// The name a channel's sound is told by: its file, or its name in the data
// file when it is held in memory.
std::string NameOf(const AudioSound* sound) {
    if (sound == nullptr) return std::string();
    // The || binds before the ?:, so the name in the data file is used when the sound has bytes in
    // memory or has no path; otherwise the path is used.
    return sound->compressedData || sound->resolvedPath.empty() ? sound->name : sound->resolvedPath;
}

// Whether an Ogg file ends as a whole stream ends: with a complete page
// flagged as the stream's last. A file cut short (a copy broken off, a disk
// full while it was written) ends inside a page or before the last one.
// An Ogg page is at most 65,307 bytes long, so the tail holds the last one.
bool EndsWhole(std::FILE* f) {
    // Page header of 27 bytes, a table of at most 255 segment lengths, and at most 255 segments of
    // 255 bytes each.
    constexpr long kLongestPage = 27 + 255 + 255 * 255;
    // A file that can't be examined counts as whole, here and after a failed read below: no cut is
    // reported without evidence.
    if (std::fseek(f, 0, SEEK_END) != 0) return true;
    const long size = std::ftell(f);
    // A file of 100,000 bytes is read from 34,693 on; one shorter than a page is read in full.
    const long from = size > kLongestPage ? size - kLongestPage : 0;
    std::vector<unsigned char> tail(static_cast<size_t>(size - from));
    const bool read = std::fseek(f, from, SEEK_SET) == 0 && std::fread(tail.data(), 1, tail.size(), f) == tail.size();
    // The decoder starts reading at the file's current position, so it has to be back at the start
    // before ov_open.
    std::rewind(f);
    if (!read) return true;
    // Searches backwards from the last place where a 27-byte header fits. A tail of 100 bytes
    // begins at 73, since the test lowers `at` from 74 before the body runs; a tail under 27 bytes
    // skips the loop.
    for (size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
        if (std::memcmp(&tail[at], "OggS", 4) != 0) continue;
        // Byte 26 of a page header holds the number of segments, and their lengths follow from
        // byte 27. Two segments of 255 and 40 bytes make a page of 27 + 2 + 295 = 324 bytes. The
        // page is accepted only if it ends exactly where the file does.
        const size_t segments = tail[at + 26];
        if (at + 27 + segments > tail.size()) continue;
        size_t length = 27 + segments;
        for (size_t k = 0; k < segments; ++k)
            length += tail[at + 27 + k];
        if (at + length != tail.size()) continue; // "OggS" inside a page's data
        // Bit 0x04 of header byte 5 is Ogg's end-of-stream flag.
        return (tail[at + 5] & 0x04) != 0;
    }
    return false;
}

} // namespace

// Asking and marking are one step under the lock, so of two threads that meet the same trouble
// just one gets true. The answer is true once per key until Ogg_ForgetReports.
bool Ogg_FirstReportOf(const std::string& file) {
    std::lock_guard<std::mutex> hold(g_reportedLock);
    return g_reported.insert(file).second;
}

void Ogg_ForgetReports() {
    std::lock_guard<std::mutex> hold(g_reportedLock);
    g_reported.clear();
}

// Lets a worker leave a message for the main thread to print. The line is formatted before the
// lock is taken, which keeps the hold short, and is cut at 255 characters. Add takes the lock
// itself; its callers here don't hold it.
void OggMessages::Add(Mutex& lock, const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::lock_guard<Mutex> hold(lock);
    // A line that would bring the text to 2048 characters or more is dropped whole: with 1900
    // waiting, a line of 200 is lost. This bounds the text when nobody prints it.
    if (text.size() + std::strlen(line) < 2048) text += line;
    hasMessages = true;
}

void OggMessages::Print(Mutex& lock, int32_t index) {
    std::string out;
    {
        std::lock_guard<Mutex> hold(lock);
        if (!hasMessages) return;
        // The text is swapped out under the lock and printed after it is released, so a slow
        // console doesn't hold up the worker.
        out.swap(text);
        hasMessages = false;
    }
    g_ReleaseConsole->Output("(%d): %s", static_cast<int>(index), out.c_str());
}

// Closing here lets functions with a local channel, such as ReadInfo and DecompressOgg, return
// early without leaking the decoder.
SOggChannel::~SOggChannel() { Ogg_CloseChannel(*this); }

// Closes what the channel had open, opens the sound from memory or from its file, then checks the
// format. True means that fileOpen, infoChannels, infoRate and totalSamples are valid; false
// leaves the channel closed. `lock` guards only the messages, so the caller must be the one thread
// using this decoder.
bool Ogg_OpenSound(SOggChannel& c, AudioSound* sound, OggMessages& messages, Mutex& lock) {
    Ogg_CloseChannel(c);
    if (!sound) return false;
    // A sound held in memory opens from its bytes, also when it has none
    // (its data entry was missing); only a streamed sound is a file.
    if (!sound->streamed || (sound->compressedData && sound->compressedSize > 0)) {
        // A negative size becomes 0, and the open then fails for want of data. The decoder keeps
        // the address of c.memory, so the channel must stay at its address while it is open.
        c.memory = {sound->compressedData, static_cast<size_t>(std::max(sound->compressedSize, 0)), 0};
        const int r = ov_open_callbacks(&c.memory, &c.file, nullptr, 0, kOggMemoryCallbacks);
        if (r != 0) {
            messages.Add(lock, "ov_open_callbacks error %d\n", r);
            return false;
        }
    } else {
        // Kept in this form: a missing or damaged music file is told once, in
        // one line that begins with the decoder's own words and names the
        // file, its cause and what is heard instead (the runner's rule for
        // bad input); the bare words named no file and came on every play.
        const std::string& path = sound->resolvedPath;
        std::string why;
        const bool unreadable = LoadSave_FileUnreadableUTF8(path.c_str(), why);
        std::FILE* f = path.empty() || unreadable ? nullptr : std::fopen(path.c_str(), "rb");
        if (!f) {
            const std::string& name = path.empty() ? sound->name : path;
            if (path.empty()) why = "it is not in the game folder";
            // Of the three causes, errno applies only when fopen itself failed, and it is read
            // before another call can change it.
            if (!unreadable && !path.empty()) why = std::strerror(errno);
            if (Ogg_FirstReportOf(name))
                messages.Add(lock, "Could not open Ogg file %s (%s): nothing plays from it\n", name.c_str(),
                             why.c_str());
            return false;
        }
        // Must come before ov_open, which takes over the file and its position.
        const bool whole = EndsWhole(f);
        const int r = ov_open(f, &c.file, nullptr, 0);
        if (r != 0) {
            // After a failed ov_open the file still belongs to the caller; after a successful one
            // ov_clear closes it.
            std::fclose(f);
            if (Ogg_FirstReportOf(path))
                messages.Add(lock, "ov_open error %d: %s %s: nothing plays from it\n", r, path.c_str(), OggRefusal(r));
            return false;
        }
        // A warning only: the opening goes on, and the suffix keeps this report apart from others
        // about the same path.
        if (!whole && Ogg_FirstReportOf(path + "\n(cut)"))
            messages.Add(lock, "Ogg file %s is cut short (it ends inside its sound): it plays up to the cut\n",
                         path.c_str());
    }
    // Set before the format check, because Ogg_CloseChannel clears the decoder only when this flag
    // is true.
    c.fileOpen = true;
    const vorbis_info* info = ov_info(&c.file, -1);
    // The layer plays mono and stereo 16-bit only (more channels would be
    // heard as stereo noise), at a rate above 0 that its buffers can hold.
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0 || info->rate > INT32_MAX) {
        const std::string& name = sound->compressedData ? sound->name : sound->resolvedPath;
        if (Ogg_FirstReportOf(name))
            messages.Add(lock,
                         "ov_open error %d: %s has %d channels at %ld Hz (mono and stereo play): nothing "
                         "plays from it\n",
                         OV_ENOTVORBIS, name.c_str(), info ? info->channels : 0, info ? info->rate : 0L);
        Ogg_CloseChannel(c);
        return false;
    }
    c.infoChannels = info->channels;
    c.infoRate = static_cast<int32_t>(info->rate);
    // -1 asks for the whole stream, chained parts included. An unknown or zero length is stored as
    // INT64_MAX, which ReadInfo turns into 0.
    const ogg_int64_t total = ov_pcm_total(&c.file, -1);
    c.totalSamples = total > 0 ? total : INT64_MAX;
    return true;
}

// Can be called repeatedly: the flag keeps ov_clear from running on a decoder that isn't open.
// ov_clear also closes the file behind it.
void Ogg_CloseChannel(SOggChannel& c) {
    if (c.fileOpen) ov_clear(&c.file);
    c.fileOpen = false;
}

// Fills one half of a channel's block. ov_read gives a small piece per call, so the loop goes on
// until the half is full, the sound ends or an error comes. A count below kOggHalfBytes is normal
// at the end of a sound that doesn't loop; 0 tells the caller that nothing more will come.
int32_t Ogg_Decode(SOggChannel& c, uint8_t* out, bool loop, OggMessages& messages, Mutex& lock) {
    int32_t got = 0;
    // Set by a rewind until the stream yields something again: a stream with
    // nothing in it would otherwise rewind for ever.
    bool rewoundEmpty = false;
    while (got < kOggHalfBytes && c.fileOpen) {
        int bitstream = 0;
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples.
        const long r = ov_read(&c.file, reinterpret_cast<char*>(out + got), kOggHalfBytes - got, 0, 2, 1, &bitstream);
        if (r < 0) {
            // Kept told once, naming the file as its opening does: a damaged
            // stretch meets every pass of a loop.
            const std::string name = NameOf(c.sound);
            if (Ogg_FirstReportOf(name + "\n(decoding)"))
                messages.Add(lock, "ov_read error: %d: %s is damaged there: it stops playing at the damage\n",
                             static_cast<int>(r), name.c_str());
            // Gives 0 even if this call had already decoded something; that part of the half is
            // dropped.
            return 0;
        }
        if (r == 0) {
            // The end of a looping sound rewinds and goes on filling the same half, so a loop
            // shorter than a half is repeated inside it without a gap. A second end with no data
            // in between stops the loop.
            if (!loop || rewoundEmpty) break;
            const int s = ov_raw_seek(&c.file, 0);
            if (s != 0) {
                messages.Add(lock, "ov_raw_seek error %d\n", s);
                break;
            }
            rewoundEmpty = true;
            continue;
        }
        got += static_cast<int32_t>(r);
        rewoundEmpty = false;
    }
    return got;
}

// Stream threads.

COggThread::~COggThread() { Stop(); }

// Deals the sources out in turn: with 4 threads, thread 1 gets sources 1, 5, 9 and so on.
// COggAudio::ThreadOf reverses this, so the two must change together. It has to run before the
// worker starts, because Run sizes its arrays by the channel count.
void COggThread::Setup(int32_t threadIndex, int32_t channelCount, const int32_t* sourceIds, int32_t sourceCount,
                       int32_t threadCount) {
    index = threadIndex;
    channels.clear();
    for (int32_t k = 0; k < channelCount; ++k) {
        auto c = std::make_unique<SOggChannel>();
        c->sourceIndex = threadIndex + k * threadCount;
        c->sourceId = c->sourceIndex < sourceCount ? sourceIds[c->sourceIndex] : 0;
        // Two halves, matching the two buffers: one can be refilled while the other plays.
        c->block.assign(2 * kOggHalfBytes, 0);
        OAL_GenBuffers(2, c->buffers);
        c->buffersCreated = true;
        channels.push_back(std::move(c));
    }
}

// Starts the worker on the first request; later calls return at once. `started` is raised before
// the thread exists, because the worker itself lowers it at its end. A failed start lowers it
// again, so the next request tries once more.
bool COggThread::EnsureStarted() {
    {
        std::lock_guard<Mutex> hold(lock);
        if (started) return true;
        started = true;
        exitRequest = false;
    }
    if (!m_thread.Start(&COggThread::ThreadMain, this, "OggThread", 2)) {
        std::lock_guard<Mutex> hold(lock);
        started = false;
        g_ReleaseConsole->Output("Error %d creating ogg thread\n", static_cast<int>(m_thread.LastError()));
        return false;
    }
    return true;
}

// The order matters: ask for the exit, wake the worker, join it, and only then delete the buffers,
// since the worker takes them off the sources as it leaves. The channels are gone afterwards, so
// Setup is needed before further use.
void COggThread::Stop() {
    {
        std::lock_guard<Mutex> hold(lock);
        exitRequest = true;
        m_kick = true;
    }
    m_wake.notify_all();
    m_thread.Join();
    std::lock_guard<Mutex> hold(lock);
    exitRequest = false;
    started = false;
    for (auto& c : channels) {
        // The buffers are deleted through the layer only while it is still up.
        if (c->buffersCreated && OAL_IsStarted()) OAL_DeleteBuffers(2, c->buffers);
        c->buffersCreated = false;
    }
    channels.clear();
}

void COggThread::SyncPass() {
    std::unique_lock<Mutex> hold(lock);
    if (!started) return;
    // A pass already under way may have taken its commands before this call, so it doesn't count.
    // With 7 passes begun and 6 done the target is 8, the first pass certain to see everything
    // posted earlier.
    const int64_t target = m_passesBegun + 1;
    m_kick = true;
    m_wake.notify_all();
    // Also ends when the worker exits, or the wait would never finish. The worker itself must not
    // call this (from the pass hook, say): it would wait for its own next pass.
    m_wake.wait(hold, [&] { return m_passesDone >= target || !started; });
}

int32_t COggThread::ThreadMain(Thread* thread) {
    static_cast<COggThread*>(thread->UserData())->Run();
    return 0;
}

// The worker's loop. Each pass copies the posted commands under the lock, carries them out without
// it, then sleeps for the rest of 16 ms. Decoding and the calls to the layer therefore don't block
// the main thread's requests.
void COggThread::Run() {
    // Sized once, so the channel list must not change while the worker runs; Stop joins before it
    // clears the list.
    std::vector<uint8_t> snapshot(channels.size(), 0);
    std::vector<int32_t> offsetMs(channels.size(), 0);
    for (;;) {
        const int64_t begin = OggNowMicros();
        {
            std::lock_guard<Mutex> hold(lock);
            ++m_passesBegun;
            for (size_t i = 0; i < channels.size(); ++i) {
                SOggChannel& c = *channels[i];
                snapshot[i] = c.commands;
                // Taken and cleared in one hold of the lock: a command posted later in this pass
                // waits for the next one.
                c.commands = 0;
                if (snapshot[i] & OGG_CMD_PLAY) {
                    // The worker uses `sound` and `playMask`, its own copies, while the main
                    // thread may already be writing `pending` and `listenerMask` for another play.
                    c.sound = c.pending;
                    c.playMask = c.listenerMask;
                }
                // Seconds to whole milliseconds: 1.5 becomes 1500.
                offsetMs[i] = static_cast<int32_t>(c.startOffset * 1000.0f);
            }
            // Commands just taken are dropped on exit; the cleanup after the loop stops every
            // channel that still plays.
            if (exitRequest) break;
        }
        // Loaded once into a local, so the hook can't turn null between the test and the call.
        if (auto hook = g_OggPassHook.load()) hook(index);
        for (size_t i = 0; i < channels.size(); ++i) {
            SOggChannel& c = *channels[i];
            const uint8_t snap = snapshot[i];
            // The state belongs to the worker: 0 idle, 1 playing once, 2 looping, 3 out of data
            // while the last queued buffers play out.
            if (snap == 0 && c.state == 0) continue;
            if ((snap & OGG_CMD_PLAY) || snap == OGG_CMD_STOP) {
                // A new play also stops the old one first, so that the source's queue is empty
                // before other buffers are queued. Only a plain stop clears inUse: for a play,
                // PlaySound has already set it on behalf of the new sound.
                if (c.state != 0) StopChannel(c);
                if (snap == OGG_CMD_STOP) ClearInUse(c);
            }
            if (snap & OGG_CMD_PLAY) {
                c.startPositionMs = (snap & OGG_CMD_SEEK) ? offsetMs[i] : 0;
                StartChannel(c, (snap & OGG_CMD_LOOP) != 0);
            } else if (snap & OGG_CMD_SEEK) {
                c.startPositionMs = offsetMs[i];
                SeekChannel(c);
            }
            if (c.state != 0) ServiceChannel(c, c.state == 2);
        }
        std::unique_lock<Mutex> hold(lock);
        ++m_passesDone;
        m_wake.notify_all();
        // A pass that took 3000 microseconds leaves 13000 to wait; one that took 16000 or more is
        // followed by the next at once.
        const int64_t left = 16000 - (OggNowMicros() - begin);
        // A kick that came during the pass skips the wait, so SyncPass isn't held up by a sleep.
        // It is cleared under the same lock, once it has had its effect.
        if (left > 0 && !m_kick && !exitRequest)
            m_wake.wait_for(hold, std::chrono::microseconds(left), [&] { return m_kick || exitRequest; });
        m_kick = false;
    }
    for (auto& c : channels) {
        if (c->state != 0) StopChannel(*c);
        ClearInUse(*c);
    }
    // Last step of the worker: lowering `started` and waking the waiters releases a SyncPass whose
    // target pass will not come.
    std::lock_guard<Mutex> hold(lock);
    started = false;
    m_wake.notify_all();
}

void COggThread::ClearInUse(SOggChannel& c) {
    std::lock_guard<Mutex> hold(lock);
    // This is how the worker reports an end: COggAudio::Update sees the flag down and releases the
    // voice on the main thread.
    c.inUse = false;
}

// Opens the sound, prepares the source, fills both buffers and starts playing. Each failure on the
// way ends with inUse cleared; without that the voice would stay active in silence.
void COggThread::StartChannel(SOggChannel& c, bool loop) {
    if (!Ogg_OpenSound(c, c.sound, messages, lock)) {
        // Nothing will play: the voice is released by the next update.
        ClearInUse(c);
        return;
    }
    c.state = loop ? 2 : 1;
    {
        // The main thread reads this count through ChannelPosition, so it is written under the
        // lock.
        std::lock_guard<Mutex> hold(lock);
        c.buffersConsumed = 0;
    }
    // OpenAL refuses to queue buffers on a source that still has a single buffer attached.
    OAL_Sourcei(c.sourceId, AL_BUFFER, 0);
    if (const int32_t e = OAL_GetError()) messages.Add(lock, "AL Error %x detaching buffer", static_cast<unsigned>(e));
    // The source's own looping has to be off: OpenAL doesn't report buffers of a looping source as
    // processed, so the refill would stall. Ogg_Decode does the looping.
    OAL_Sourcei(c.sourceId, AL_LOOPING, 0);
    if (const int32_t e = OAL_GetError())
        messages.Add(lock, "AL Error %x set looping to false", static_cast<unsigned>(e));
    // Must come before the first fill, or the opening buffers would hold the start of the sound.
    if (c.startPositionMs > 0) ov_time_seek(&c.file, c.startPositionMs / 1000.0);
    c.nextHalf = 0;
    if (!FillBuffer(c, c.buffers[0], loop)) {
        // A file that opens and then decodes to nothing is broken inside.
        const std::string name = NameOf(c.sound);
        if (Ogg_FirstReportOf(name + "\n(decoding)"))
            messages.Add(lock, "Ogg file %s gives no sound where it should (it is damaged or cut short): nothing "
                               "plays from it\n",
                         name.c_str());
        StopChannel(c);
        ClearInUse(c);
        return;
    }
    // A sound that fits into one half leaves the second empty; one buffer is queued then, and
    // ServiceChannel ends the channel once it has played.
    const bool second = FillBuffer(c, c.buffers[1], loop);
    OAL_SourceQueueBuffers(c.sourceId, second ? 2 : 1, c.buffers);
    OAL_SetPlayListenerMask(c.playMask);
    OAL_SourcePlay(c.sourceId);
}

// Stops before unqueuing, since a playing source wouldn't give back all its buffers. inUse is left
// alone: each caller decides whether the voice ends too.
void COggThread::StopChannel(SOggChannel& c) {
    OAL_SourceStop(c.sourceId);
    OggUnqueueAll(c.sourceId);
    Ogg_CloseChannel(c);
    c.state = 0;
}

// Decodes into the half whose turn it is and hands it to the buffer. False means that there was no
// data; the buffer must then not be queued. The turn passes to the other half either way.
bool COggThread::FillBuffer(SOggChannel& c, int32_t buffer, bool loop) {
    uint8_t* half = c.block.data() + static_cast<size_t>(c.nextHalf) * kOggHalfBytes;
    const int32_t bytes = Ogg_Decode(c, half, loop, messages, lock);
    c.nextHalf ^= 1;
    if (bytes <= 0) return false;
    OAL_BufferData(buffer, OggFormatOf(c.infoChannels), half, bytes, c.infoRate);
    return true;
}

// Takes back the buffers that have played, refills them and queues them again. When a fill gives
// nothing the state becomes 3, and what is still queued plays to its end before the channel
// closes.
void COggThread::ServiceChannel(SOggChannel& c, bool loop) {
    int32_t processed = 0;
    OAL_GetSourcei(c.sourceId, AL_BUFFERS_PROCESSED, &processed);
    for (int32_t i = 0; i < processed; ++i) {
        int32_t id = 0;
        OAL_SourceUnqueueBuffers(c.sourceId, 1, &id);
        {
            std::lock_guard<Mutex> hold(lock);
            // Counts buffers played since the start or the last seek; ChannelPosition hands it out
            // for working out the play position.
            ++c.buffersConsumed;
        }
        if (c.state == 3 || !FillBuffer(c, id, loop)) c.state = 3;
        else OAL_SourceQueueBuffers(c.sourceId, 1, &id);
    }
    int32_t state = 0;
    OAL_GetSourcei(c.sourceId, AL_SOURCE_STATE, &state);
    // Playing and paused sources both leave here, so a paused channel keeps its queue and its
    // state.
    if (state != AL_STOPPED) return;
    if (c.state == 3) {
        StopChannel(c);
        ClearInUse(c);
    } else {
        // Stopped with data still to come: both buffers ran out before this pass, so the source is
        // started again on the refilled ones.
        OAL_SourcePlay(c.sourceId);
    }
}

// Throws away what is queued and fills both buffers afresh from the new position, so the jump is
// heard without the old sound playing out first.
void COggThread::SeekChannel(SOggChannel& c) {
    if (c.state == 0) return;
    int32_t before = 0;
    // Read before the stop, which loses the paused state; the end of the method uses it.
    OAL_GetSourcei(c.sourceId, AL_SOURCE_STATE, &before);
    OAL_SourceStop(c.sourceId);
    OggUnqueueAll(c.sourceId);
    {
        std::lock_guard<Mutex> hold(lock);
        c.buffersConsumed = 0;
    }
    ov_time_seek(&c.file, c.startPositionMs / 1000.0);
    // After state 3 the decoder is still open and has data again once it has moved, so the channel
    // goes on as one that plays once.
    if (c.state == 3) c.state = 1;
    c.nextHalf = 0;
    if (!FillBuffer(c, c.buffers[0], c.state == 2)) {
        StopChannel(c);
        ClearInUse(c);
        return;
    }
    const bool second = FillBuffer(c, c.buffers[1], c.state == 2);
    OAL_SourceQueueBuffers(c.sourceId, second ? 2 : 1, c.buffers);
    OAL_SourcePlay(c.sourceId);
    OAL_Sourcef(c.sourceId, AL_SAMPLE_OFFSET, 0.0f);
    // The source has to be played before it can be paused; this puts a paused sound back to paused
    // at its new place.
    if (before == AL_PAUSED) OAL_SourcePause(c.sourceId);
}

// COggAudio.

void Ogg_SetPassHook(void (*hook)(int32_t)) { g_OggPassHook.store(hook); }

// Made on first use and never deleted, so no destructor joins the workers at process exit; that is
// left to Shutdown.
COggAudio& Audio_Ogg() {
    static COggAudio* audio = new COggAudio;
    return *audio;
}

void COggAudio::Init(int32_t count, const int32_t* sourceIds, int32_t sourceCount) {
    Shutdown();
    threadCount = count > 0 ? count : 1;
    // Each thread gets the same number of sources and the remainder gets no channel: 130 sources
    // on 4 threads cover 128, 32 each, and requests for sources 128 and 129 find no thread.
    coveredSources = sourceCount - sourceCount % threadCount;
    const int32_t perThread = coveredSources / threadCount;
    for (int32_t t = 0; t < threadCount; ++t) {
        auto thread = std::make_unique<COggThread>();
        thread->Setup(t, perThread, sourceIds, sourceCount, threadCount);
        m_threads.push_back(std::move(thread));
    }
}

void COggAudio::Shutdown() {
    // The workers are joined before anything else is taken down. With the counts at 0 afterwards,
    // ThreadOf answers null and later requests do nothing.
    for (auto& t : m_threads) t->Stop();
    m_threads.clear();
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i]) DestroySyncGroup(static_cast<int32_t>(i));
    m_groups.clear();
    syncCount = 0;
    threadCount = 0;
    coveredSources = 0;
    // The engine's next start tells each file's trouble again.
    Ogg_ForgetReports();
}

// Finds the worker and channel of a source: with 4 threads, source 9 is channel 2 of thread 1.
// Null means that the source has no stream channel, and `channel` may then be unset.
COggThread* COggAudio::ThreadOf(int32_t sourceIndex, int32_t& channel) {
    if (threadCount <= 0 || sourceIndex < 0 || sourceIndex >= coveredSources) return nullptr;
    COggThread* t = m_threads[static_cast<size_t>(sourceIndex % threadCount)].get();
    channel = sourceIndex / threadCount;
    if (channel >= static_cast<int32_t>(t->channels.size())) return nullptr;
    return t;
}

// Only posts the play; the worker opens the sound in its next pass, so a bad file shows later as
// inUse going false. Gives the channel number, or -1 when nothing was posted. With a group, the
// sound joins that group and sourceIndex isn't used.
int32_t COggAudio::PlaySound(int32_t sourceIndex, AudioSound* sound, bool loop, float offset, int32_t mask,
                             int32_t group) {
    if (!sound) return -1;
    if (sound->streamed && !(sound->compressedData && sound->compressedSize > 0) && sound->resolvedPath.empty()) {
        g_ReleaseConsole->Output("COggAudio::PlaySound- could not find audio file for sound %s\n",
                                 ShownName(sound->name).c_str());
        return -1;
    }
    if (group != -1) return AddToSyncGroup(group, sound);
    int32_t channel = 0;
    COggThread* t = ThreadOf(sourceIndex, channel);
    if (!t || !t->EnsureStarted()) return -1;
    SOggChannel& c = *t->channels[static_cast<size_t>(channel)];
    std::lock_guard<Mutex> hold(t->lock);
    // Assigned, not or-ed: a play replaces every command still waiting, including a stop posted
    // just before it.
    c.commands = static_cast<uint8_t>(OGG_CMD_PLAY | (loop ? OGG_CMD_LOOP : 0) | (offset > 0.0f ? OGG_CMD_SEEK : 0));
    c.startOffset = offset > 0.0f ? offset : 0.0f;
    c.listenerMask = mask;
    c.pending = sound;
    // Set here and not by the worker: otherwise an Update that ran before the next pass would take
    // the new voice for finished and release it.
    c.inUse = true;
    c.buffersConsumed = 0;
    OAL_SetBufferName(c.buffers[0], sound->name.c_str());
    OAL_SetBufferName(c.buffers[1], sound->name.c_str());
    return channel;
}

void COggAudio::Stop(int32_t sourceIndex) {
    int32_t channel = 0;
    COggThread* t = ThreadOf(sourceIndex, channel);
    if (!t || !t->EnsureStarted()) return;
    std::lock_guard<Mutex> hold(t->lock);
    // Replaces a play that is still waiting, which then never starts. The worker clears inUse once
    // it has carried out the stop.
    t->channels[static_cast<size_t>(channel)]->commands = OGG_CMD_STOP;
}

void COggAudio::Seek(int32_t sourceIndex, float seconds) {
    int32_t channel = 0;
    COggThread* t = ThreadOf(sourceIndex, channel);
    if (!t || !t->EnsureStarted()) return;
    std::lock_guard<Mutex> hold(t->lock);
    SOggChannel& c = *t->channels[static_cast<size_t>(channel)];
    // Or-ed, so a play still waiting keeps its flags and starts at this position.
    c.commands = static_cast<uint8_t>(c.commands | OGG_CMD_SEEK);
    c.startOffset = seconds;
}

void COggAudio::Pause(int32_t sourceIndex) {
    int32_t channel = 0;
    COggThread* t = ThreadOf(sourceIndex, channel);
    if (!t || !t->EnsureStarted()) return;
    const int32_t source = t->channels[static_cast<size_t>(channel)]->sourceId;
    int32_t state = 0;
    OAL_GetSourcei(source, AL_SOURCE_STATE, &state);
    // Acts on the source directly, without a command. The worker leaves a paused source as it is,
    // so no channel state has to change.
    if (state == AL_PLAYING) OAL_SourcePause(source);
}

void COggAudio::Resume(int32_t sourceIndex) {
    int32_t channel = 0;
    COggThread* t = ThreadOf(sourceIndex, channel);
    if (!t || !t->EnsureStarted()) return;
    const int32_t source = t->channels[static_cast<size_t>(channel)]->sourceId;
    int32_t state = 0;
    OAL_GetSourcei(source, AL_SOURCE_STATE, &state);
    // Only a paused source is played: in OpenAL, playing one that already plays would start it
    // over.
    if (state == AL_PAUSED) OAL_SourcePlay(source);
}

// For a group, sourceIndex counts the group's own channels. The pointer comes back without the
// lock, so fields shared with the worker still need it.
SOggChannel* COggAudio::FindChannel(int32_t sourceIndex, int32_t group) {
    if (group == -1) {
        int32_t channel = 0;
        COggThread* t = ThreadOf(sourceIndex, channel);
        return t ? t->channels[static_cast<size_t>(channel)].get() : nullptr;
    }
    COggSyncThread* g = SyncGroup(group);
    if (!g || sourceIndex < 0 || sourceIndex >= static_cast<int32_t>(g->channels.size())) return nullptr;
    return g->channels[static_cast<size_t>(sourceIndex)].get();
}

bool COggAudio::ChannelInUse(int32_t sourceIndex) {
    int32_t channel = 0;
    COggThread* t = ThreadOf(sourceIndex, channel);
    if (!t) return false;
    std::lock_guard<Mutex> hold(t->lock);
    return t->channels[static_cast<size_t>(channel)]->inUse;
}

// Asks about both sounds because between a play and the worker's next pass the channel still
// decodes `sound` while `pending` waits. The predicate runs with the thread's lock held and must
// not make requests to this class.
bool COggAudio::ChannelsHold(const std::function<bool(const AudioSound*)>& is) {
    for (auto& t : m_threads) {
        std::lock_guard<Mutex> hold(t->lock);
        for (auto& c : t->channels)
            if (c->inUse && (is(c->pending) || is(c->sound))) return true;
    }
    return false;
}

// Both values are read in one hold of the lock, so they belong together; a source without a
// channel gives 0 for both.
void COggAudio::ChannelPosition(int32_t sourceIndex, int32_t& consumed, float& startOffset) {
    consumed = 0;
    startOffset = 0.0f;
    int32_t channel = 0;
    COggThread* t = ThreadOf(sourceIndex, channel);
    if (!t) return;
    std::lock_guard<Mutex> hold(t->lock);
    const SOggChannel& c = *t->channels[static_cast<size_t>(channel)];
    consumed = c.buffersConsumed;
    startOffset = c.startOffset;
}

// The main thread's half of the work: prints the workers' messages, releases voices whose channel
// has ended, frees destroyed streams that nothing decodes any more, and looks after the sync
// groups.
void COggAudio::Update(std::vector<std::unique_ptr<AudioVoice>>& voices) {
    for (auto& t : m_threads) {
        bool running = false;
        {
            std::lock_guard<Mutex> hold(t->lock);
            running = t->started;
        }
        if (!running) continue;
        t->messages.Print(t->lock, t->index);
        for (auto& c : t->channels) {
            if (c->sourceIndex < 0 || c->sourceIndex >= static_cast<int32_t>(voices.size())) continue;
            AudioVoice* v = voices[static_cast<size_t>(c->sourceIndex)].get();
            if (!v || !v->active || !v->streamVoice) continue;
            bool inUse = false;
            {
                std::lock_guard<Mutex> hold(t->lock);
                inUse = c->inUse;
            }
            // The flag was copied out first, so the release runs without the thread's lock.
            if (!inUse) AudioVoice_Release(v);
        }
    }
    auto& streams = Audio_Streams();
    for (size_t i = streams.size(); i-- > 0;) {
        AudioSound* s = streams[i].get();
        if (!s || !s->destroyPending) continue;
        // Not only the channels a play names it for: one whose voice was
        // taken by the next play still decodes it until its thread moves on.
        bool used = ChannelsHold([s](const AudioSound* held) { return held == s; });
        // A sync group is no voice, so destroying the stream stops nothing
        // there: the group plays it on, and it is freed once the group goes.
        for (auto& g : m_groups)
            used = used || (g && g->Holds(s));
        // Only the slot is emptied; the list keeps its length, so the indices of the other streams
        // don't shift.
        if (!used) streams[i].reset();
    }
    for (size_t i = 0; i < m_groups.size(); ++i) {
        COggSyncThread* g = m_groups[i].get();
        if (!g) continue;
        g->CopyGains();
        g->messages.Print(g->lock, static_cast<int32_t>(i));
        if (g->Failed()) {
            DestroySyncGroup(static_cast<int32_t>(i));
            // Keeps syncCount at least one past the failed group's slot: after group 3 fails it is
            // 4 or more.
            if (syncCount < static_cast<int32_t>(i) + 1) syncCount = static_cast<int32_t>(i) + 1;
        }
    }
}

// Opens the sound in a channel of its own, with its own lock and messages, so it needs no worker
// and disturbs no playback. On false the sound's figures stay as they were.
bool COggAudio::ReadInfo(AudioSound* sound) {
    if (!sound) return false;
    if (sound->streamed && !(sound->compressedData && sound->compressedSize > 0) && sound->resolvedPath.empty())
        Audio_ResolveStreamPath(sound);
    SOggChannel probe;
    probe.sound = sound;
    Mutex probeLock;
    OggMessages probeMessages;
    if (!Ogg_OpenSound(probe, sound, probeMessages, probeLock)) {
        // Kept: a file that cannot be read is told here as at a channel's
        // opening (once, by name), when a length is asked before any play.
        probeMessages.Print(probeLock, -1);
        return false;
    }
    sound->sampleRate = probe.infoRate;
    sound->channels = probe.infoChannels;
    sound->totalSamples = probe.totalSamples == INT64_MAX ? 0 : probe.totalSamples;
    // 132,300 samples at 44,100 Hz give 3 seconds. Samples are counted per channel; an unknown
    // total gives a length of 0.
    sound->length = static_cast<float>(static_cast<double>(sound->totalSamples) / probe.infoRate);
    return true;
}

// On return each running worker has completed a full pass that began after its turn here, so
// commands posted before the call have been taken.
void COggAudio::SyncPasses() {
    for (auto& t : m_threads) t->SyncPass();
    for (auto& g : m_groups)
        if (g) g->SyncPass();
}

// Decodes a sound held in memory into one buffer of the layer and gives its id, or 0 on failure.
// It runs entirely in the caller's thread and prints directly.
int32_t DecompressOgg(AudioSound* sound) {
    if (!sound || !sound->compressedData || sound->compressedSize <= 0) return 0;
    g_ReleaseConsole->Output("Decoding ogg %s ...\n", ShownName(sound->name).c_str());
    SOggChannel c;
    c.memory = {sound->compressedData, static_cast<size_t>(sound->compressedSize), 0};
    const int r = ov_open_callbacks(&c.memory, &c.file, nullptr, 0, kOggMemoryCallbacks);
    if (r != 0) {
        g_ReleaseConsole->Output("Error %d opening ogg stream for %s\n", r, ShownName(sound->name).c_str());
        return 0;
    }
    c.fileOpen = true;
    const vorbis_info* info = ov_info(&c.file, -1);
    const ogg_int64_t total = ov_pcm_total(&c.file, -1);
    // Kept: more than two channels would be heard as stereo noise, and a
    // rate or length a broken header claims is not allocated or divided by.
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0 || total <= 0 ||
        total > kOggMaxDecodedBytes / (2 * info->channels)) {
        g_ReleaseConsole->Output("Error %d opening ogg stream for %s\n", OV_EBADHEADER,
                                 ShownName(sound->name).c_str());
        return 0;
    }
    // Two bytes per sample and channel: 44,100 stereo samples take 176,400 bytes. The check above
    // caps this at 512 MB, so the casts to int below can't overflow.
    const int64_t expected = total * 2 * info->channels;
    auto* data = static_cast<uint8_t*>(MemoryManager::Allocate(static_cast<size_t>(expected), __FILE__, __LINE__, false));
    if (data == nullptr) {
        // The channel closes the decoder as it goes.
        g_ReleaseConsole->Output("ERROR: failed to allocate buffer of %d bytes for sound %s\n",
                                 static_cast<int>(expected), ShownName(sound->name).c_str());
        return 0;
    }
    int64_t got = 0;
    while (got < expected) {
        int bitstream = 0;
        // ov_read takes an int length, so the work goes in pieces of at most 65,536 bytes; the
        // last asks only for what is left and can't write past the block.
        const int want = static_cast<int>(std::min<int64_t>(expected - got, 65536));
        const long n = ov_read(&c.file, reinterpret_cast<char*>(data + got), want, 0, 2, 1, &bitstream);
        if (n < 0) {
            g_ReleaseConsole->Output("ov_read error: %d\n", static_cast<int>(n));
            // Unlike Ogg_Decode, this keeps what was decoded before the error, and the shorter
            // sound is still used.
            break;
        }
        if (n == 0) break;
        got += n;
    }
    if (got != expected)
        g_ReleaseConsole->Output("Ogg unexpected decompressed size: %d (expected: %d)\n",
                                 static_cast<int>(got), static_cast<int>(expected));
    int32_t id = 0;
    OAL_GenBuffers(1, &id);
    // Clears an error left from earlier, so that the check below speaks of the data call.
    OAL_GetError();
    const int32_t frame = 2 * info->channels;
    // Cuts off a partial frame: 1002 bytes of stereo, at 4 bytes a frame, become 1000.
    const int32_t usable = static_cast<int32_t>(got - got % frame);
    OAL_BufferData(id, OggFormatOf(info->channels), data, usable, static_cast<int32_t>(info->rate));
    if (Audio_CheckError("DecompressOgg: alBufferData") != 0 || id == 0) {
        // The buffer never took the data: it is freed here, not by its owner.
        if (id != 0) OAL_DeleteBuffers(1, &id);
        MemoryManager::Release(data);
        return 0;
    }
    // On success `data` is not released here; it goes with the buffer.
    return id;
}
