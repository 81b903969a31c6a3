// The system's output device and capture devices, over the host audio
// streams (platform/Audio). They take the place of the platform's shared-mode
// render and capture streams: the output is filled block by block by the
// mixer on the host's audio thread; capture packets are converted to mono
// 16-bit at 16,000 Hz and stored in a ring that the recorder reads.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "engine/Sound/KKOpenAL/ALCdevice.h"
#include "engine/Sound/KKOpenAL/RingBuffer.h"

#include "platform/Audio.h"

class ALCdevice_host final : public ALCdevice_struct {
public:
    ~ALCdevice_host() override;
    void OpenPlayback(const char* name) override;
    void ClosePlayback() override;
    void StartPlayback() override;
    void StopPlayback() override;
    const char* DriverName() const;

private:
    static void Render(void* self, void* out, int frames);
    std::unique_ptr<IHostAudioStream> m_stream;
};

class ALCdevice_capture_host final : public ALCdevice_struct {
public:
    explicit ALCdevice_capture_host(std::string name) : m_name(std::move(name)) {}
    ~ALCdevice_capture_host() override;
    void OpenCapture(int32_t frequency, int32_t bufferSamples) override;
    void CloseCapture() override;
    void StartCapture() override { m_recording.store(true); }
    void StopCapture() override { m_recording.store(false); }
    void CaptureSamples(void* destination, int32_t samples) override;
    int32_t AvailableSamples() override;
    bool IsOpen() const { return m_stream != nullptr; }

    // One packet as the host delivered it: converted and stored in the ring
    // (silence while not recording).
    void OnPacket(const void* data, int frames);

private:
    static void Packet(void* self, const void* data, int frames);

    std::string m_name;
    std::unique_ptr<IHostAudioStream> m_stream;
    std::unique_ptr<RingBuffer> m_ring;
    std::atomic<bool> m_recording{false};
    int32_t m_rate = 16000;
    int32_t m_channels = 1;
    int32_t m_bits = 32;
    float m_staging[2048] = {};
    int16_t m_converted[2048] = {};
};

// The capture device list: names each ended by NUL, the list ended by an
// empty name, in a 1,024-byte area.
const char* HostCapture_DeviceList();
// Opens a capture device by its exact name for 16,000 Hz with a
// 32,000-sample ring; null when there is no such device or it cannot open.
ALCdevice_struct* HostCapture_OpenDevice(const char* name);

// Converts one capture packet (interleaved, `channels` × `bits`, at `rate`)
// to mono 16-bit at 16,000 Hz; writes at most `maxOut` samples and returns
// how many.
int32_t Capture_Convert(const void* data, int32_t frames, int32_t channels, int32_t bits, int32_t rate,
                        int16_t* out, int32_t maxOut);
