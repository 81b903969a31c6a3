// Output and capture devices of the audio layer: where mixed audio leaves
// the engine or recorded audio enters it.
//
// The base class does nothing in every slot; each device overrides what it
// has. Output devices call Audio_Mix and then Audio_AdvanceSources with the
// same frame count for every block they need; they are the only callers of
// those two for their device.
//
// Devices here:
//  - ALCdevice_null: no sound card; a thread mixes 1,600-frame blocks on
//    the microsecond clock and discards them (it keeps the last block), so
//    play positions and the end of sounds still advance;
//  - ALCdevice_manual: mixes only when a test asks, and keeps everything
//    it mixed;
//  - ALCdevice_host (ALCdevice_host.h): the system's output device and the
//    capture devices, over platform/Audio.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/Sound/KKOpenAL/OAL_Enums.h"
#include "base/Thread.h"

struct OALContext;

class ALCdevice_struct {
public:
    virtual ~ALCdevice_struct() = default;
    virtual void OpenPlayback(const char* /*name*/) {}
    virtual void ClosePlayback() {}
    virtual void ResetPlayback() {}
    virtual void StartPlayback() {}
    virtual void StopPlayback() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void OpenCapture(int32_t /*frequency*/, int32_t /*bufferSamples*/) {}
    virtual void CloseCapture() {}
    virtual void StartCapture() {}
    virtual void StopCapture() {}
    virtual void CaptureSamples(void* /*destination*/, int32_t /*samples*/) {}
    virtual int32_t AvailableSamples() { return 0; }

    // Speaker order and panning table for the device's format.
    void SetupChannels();

    int32_t error = 0;
    int32_t format = AL_FORMAT_STEREO16;
    int32_t frequency = 48000;
    int32_t updateSize = 1600;
    int32_t numUpdates = 1;
    int32_t listenerMask = 1;
    bool stereoDuplicate = false;
    int32_t outputChannels = 2;
    int32_t speakers[9] = {};     // speaker id of each output channel
    float panning[512][9] = {};   // gain of each speaker id per angle step
    // Set and cleared by the main thread while the device thread may be
    // mixing; the device thread reads it once per block.
    std::atomic<OALContext*> context{nullptr};
};

// Speaker ids of the panning table.
enum : int32_t {
    SPEAKER_FRONT_LEFT = 0,
    SPEAKER_FRONT_RIGHT = 1,
    SPEAKER_FRONT_CENTRE = 2,
    SPEAKER_LOW_FREQUENCY = 3,
    SPEAKER_BACK_LEFT = 4,
    SPEAKER_BACK_RIGHT = 5,
    SPEAKER_BACK_CENTRE = 6,
    SPEAKER_SIDE_LEFT = 7,
    SPEAKER_SIDE_RIGHT = 8,
};

class ALCdevice_null final : public ALCdevice_struct {
public:
    using Clock = int64_t (*)();
    // The clock is the runner's microsecond clock unless a test gives its own.
    explicit ALCdevice_null(Clock clock = nullptr);
    ~ALCdevice_null() override;
    void StartPlayback() override;
    void StopPlayback() override;

    // What the thread has done, for whoever watches a silent run.
    int64_t BlocksMixed() const { return m_blocks.load(); }
    std::vector<uint8_t> LastBlock();

private:
    static int32_t ThreadMain(Thread* thread);
    void Run(Thread* thread);

    Clock m_clock;
    int64_t m_start = 0;
    Thread m_thread;
    std::atomic<int64_t> m_blocks{0};
    // The thread waits here for its next block, woken early by a stop.
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    std::mutex m_lastLock;
    std::vector<uint8_t> m_block;
    std::vector<uint8_t> m_last;
};

class ALCdevice_manual final : public ALCdevice_struct {
public:
    explicit ALCdevice_manual(int32_t format = AL_FORMAT_STEREO16, int32_t frequency = 48000);
    // Mixes one block of `frames` frames and advances the sources; the
    // block is appended to everything mixed so far.
    void Render(int32_t frames);
    const std::vector<uint8_t>& Output() const { return m_output; }
    void ClearOutput() { m_output.clear(); }
    // Output sample `index` (interleaved) as a float, whatever the format.
    float Sample(size_t index) const;
    size_t SampleCount() const;

private:
    std::vector<uint8_t> m_output;
};

// Opens the output device: the system's, or the null device when that
// cannot be opened (with a console message).
ALCdevice_struct* OAL_OpenDevice();
void OAL_CloseDevice(ALCdevice_struct* device);

// Device format from a stream's mix format: channel count, float or not,
// bits per sample.
int32_t OAL_FormatFromMixFormat(int channels, bool isFloat, int bitsPerSample);
