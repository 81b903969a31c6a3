// The null and manual output devices, the choice of output device and the
// mapping of a stream's mix format to a device format.
#include "engine/Sound/KKOpenAL/ALCdevice.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Runner/Timing.h"
#include "engine/Sound/KKOpenAL/ALCdevice_host.h"
#include "engine/Sound/KKOpenAL/ALu.h"
#include "engine/Sound/KKOpenAL/OAL.h"

int32_t OAL_FormatFromMixFormat(int channels, bool isFloat, int bitsPerSample) {
    struct Row {
        int channels;
        int32_t f32, s16, u8;
    };
    static constexpr Row kRows[] = {
        {2, AL_FORMAT_STEREO_FLOAT32, AL_FORMAT_STEREO16, AL_FORMAT_STEREO8},
        {4, AL_FORMAT_QUAD32, AL_FORMAT_QUAD16, AL_FORMAT_QUAD8},
        {6, AL_FORMAT_51CHN32, AL_FORMAT_51CHN16, AL_FORMAT_51CHN8},
        {7, AL_FORMAT_61CHN32, AL_FORMAT_61CHN16, AL_FORMAT_61CHN8},
        {8, AL_FORMAT_71CHN32, AL_FORMAT_71CHN16, AL_FORMAT_71CHN8},
    };
    Row row{0, AL_FORMAT_MONO_FLOAT32, AL_FORMAT_MONO16, AL_FORMAT_MONO8};
    for (const Row& r : kRows)
        if (r.channels == channels) row = r;
    if (isFloat) return row.f32;
    if (bitsPerSample == 16) return row.s16;
    if (bitsPerSample == 8) return row.u8;
    return AL_FORMAT_STEREO_FLOAT32;
}

// Null device.

ALCdevice_null::ALCdevice_null(Clock clock) : m_clock(clock ? clock : &Timing_Microseconds) {}

ALCdevice_null::~ALCdevice_null() { StopPlayback(); }

void ALCdevice_null::StartPlayback() {
    if (m_thread.IsRunning()) return;
    // The clock starts with playback, not whenever the thread gets going.
    m_start = m_clock();
    m_thread.Start(&ALCdevice_null::ThreadMain, this, "ALCdevice_null thread", 1);
}

// Waits for the thread too: a block in flight reads the context, which
// goes away right after.
void ALCdevice_null::StopPlayback() {
    m_thread.RequestStop();
    // Through the lock: a thread between its look at the request and its
    // wait is then waiting when it is woken.
    { std::lock_guard<std::mutex> hold(m_wakeLock); }
    m_wake.notify_all();
    m_thread.Join();
}

std::vector<uint8_t> ALCdevice_null::LastBlock() {
    std::lock_guard<std::mutex> hold(m_lastLock);
    return m_last;
}

int32_t ALCdevice_null::ThreadMain(Thread* thread) {
    static_cast<ALCdevice_null*>(thread->UserData())->Run(thread);
    return 0;
}

void ALCdevice_null::Run(Thread* thread) {
    const size_t blockBytes = static_cast<size_t>(OAL_BytesPerSample(format)) * static_cast<size_t>(outputChannels) *
                              static_cast<size_t>(updateSize);
    m_block.assign(blockBytes, 0);
    int64_t t0 = m_start;
    // The time a block takes to play, rounded up: a block is due once that
    // much has passed since the last one (with no rate none ever is).
    const int64_t blockMicros =
        frequency > 0 ? (static_cast<int64_t>(updateSize) * 1000000 + frequency - 1) / frequency : 1000000;
    while (!thread->StopRequested()) {
        const int64_t elapsed = m_clock() - t0;
        int64_t due = elapsed * frequency / 1000000;
        if (due < updateSize) {
            // Asleep until the next block is due (a stop wakes it), not
            // looking at the clock every millisecond.
            const int64_t longest = std::max<int64_t>(blockMicros, 1000);
            const int64_t wait = std::clamp<int64_t>(blockMicros - elapsed, 1000, longest);
            std::unique_lock<std::mutex> hold(m_wakeLock);
            m_wake.wait_for(hold, std::chrono::microseconds(wait),
                            [thread] { return thread->StopRequested(); });
            continue;
        }
        while (due >= updateSize && !thread->StopRequested()) {
            Audio_Mix(this, m_block.data(), updateSize);
            Audio_AdvanceSources(this, updateSize);
            t0 += static_cast<int64_t>(updateSize) * 1000000 / frequency;
            due -= updateSize;
            {
                std::lock_guard<std::mutex> hold(m_lastLock);
                m_last = m_block;
            }
            m_blocks.fetch_add(1);
        }
    }
}

// Manual device.

ALCdevice_manual::ALCdevice_manual(int32_t deviceFormat, int32_t deviceFrequency) {
    format = deviceFormat;
    frequency = deviceFrequency;
    outputChannels = OAL_ChannelCount(deviceFormat);
}

void ALCdevice_manual::Render(int32_t frames) {
    if (frames <= 0) return;
    const size_t bytes = static_cast<size_t>(frames) * static_cast<size_t>(outputChannels) *
                         static_cast<size_t>(OAL_BytesPerSample(format));
    const size_t at = m_output.size();
    m_output.resize(at + bytes);
    Audio_Mix(this, m_output.data() + at, frames);
    Audio_AdvanceSources(this, frames);
}

size_t ALCdevice_manual::SampleCount() const {
    const int bytes = OAL_BytesPerSample(format);
    return bytes > 0 ? m_output.size() / static_cast<size_t>(bytes) : 0;
}

float ALCdevice_manual::Sample(size_t index) const {
    const int bytes = OAL_BytesPerSample(format);
    if (bytes == 2) {
        int16_t v;
        std::memcpy(&v, m_output.data() + index * 2, 2);
        return static_cast<float>(v);
    }
    if (bytes == 4) {
        float v;
        std::memcpy(&v, m_output.data() + index * 4, 4);
        return v;
    }
    return static_cast<float>(m_output[index]);
}

// Device choice.

namespace {

// Opens, lays out and starts a device; false when any step left an error.
bool Bring(ALCdevice_struct* device) {
    device->OpenPlayback("null");
    if (device->error != 0) return false;
    device->SetupChannels();
    device->ResetPlayback();
    if (device->error != 0) return false;
    device->StartPlayback();
    return device->error == 0;
}

} // namespace

ALCdevice_struct* OAL_OpenDevice() {
    auto* device = new ALCdevice_host();
    if (Bring(device)) return device;
    delete device;
    g_ReleaseConsole->Output("Could not initialize audio output device.  Falling back to use dummy output.\n");
    ALCdevice_struct* fallback = new ALCdevice_null();
    Bring(fallback);
    return fallback;
}

void OAL_CloseDevice(ALCdevice_struct* device) {
    if (!device) return;
    device->StopPlayback();
    device->ClosePlayback();
    delete device;
}
