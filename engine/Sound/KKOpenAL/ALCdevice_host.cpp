/*
 * Connects the mixer to the system's output stream and turns captured audio into 16-bit mono
 * samples for the engine to read. On output the host stream calls Render, which mixes the frames
 * asked for and then advances the sources. On capture a packet is converted and written to a ring
 * buffer, from which CaptureSamples takes samples later. Both devices stop their stream before
 * letting it go, because its callback works on a bare pointer to the device.
 */
#include "engine/Sound/KKOpenAL/ALCdevice_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Sound/KKOpenAL/ALu.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "platform/Audio.h"

ALCdevice_host::~ALCdevice_host() { ClosePlayback(); }

void ALCdevice_host::OpenPlayback(const char* /*name*/) {
    m_stream = HostAudio_OpenOutput(&ALCdevice_host::Render, this, nullptr);
    if (!m_stream) {
        // The device's own error word makes the choice fall back to the null
        // device; the layer's word keeps the failure for the sound start-up,
        // which reports it after the fallback line (the only lines a refused
        // output prints).
        error = AL_INVALID_VALUE;
        OAL_SetError(AL_INVALID_VALUE);
        return;
    }
    const HostAudioFormat& f = m_stream->Format();
    // The stream's own format replaces the defaults. It must be set here, as the device start-up
    // calls SetupChannels right after this and lays out the speakers from it.
    frequency = f.frequency;
    outputChannels = f.channels;
    numUpdates = 1;
    format = OAL_FormatFromMixFormat(f.channels, f.isFloat, f.bitsPerSample);
}

// May run twice, as OAL_CloseDevice closes the device and then deletes it: the second call finds
// no stream.
void ALCdevice_host::ClosePlayback() {
    if (m_stream) m_stream->Stop();
    m_stream.reset();
}

void ALCdevice_host::StartPlayback() {
    if (m_stream) m_stream->Start();
}

void ALCdevice_host::StopPlayback() {
    if (m_stream) m_stream->Stop();
}

const char* ALCdevice_host::DriverName() const { return m_stream ? m_stream->DriverName() : ""; }

void ALCdevice_host::Render(void* self, void* out, int frames) {
    auto* device = static_cast<ALCdevice_host*>(self);
    // Mixing comes first, so the block is made from the positions the sources hold before they
    // move on by the same number of frames.
    Audio_Mix(device, out, frames);
    Audio_AdvanceSources(device, frames);
}

// Capture.

namespace {

char g_CaptureList[1024];

// The cast drops the fraction. A NaN comes out as 32767, since fmin returns its other argument.
int16_t ToSample(float v) {
    // Out-of-range input would not fit a 16-bit sample; it is held at full scale.
    return static_cast<int16_t>(std::fmax(-32767.0f, std::fmin(32767.0f, v)));
}

} // namespace

int32_t Capture_Convert(const void* data, int32_t frames, int32_t channels, int32_t bits, int32_t rate,
                        int16_t* out, int32_t maxOut) {
    if (channels == 1 && bits == 16) {
        const int32_t n = std::min(frames, maxOut);
        std::memcpy(out, data, static_cast<size_t>(n) * sizeof(int16_t));
        return n;
    }
    if ((channels != 1 && channels != 2) || bits != 32) {
        g_ReleaseConsole->Output("Unhandled input format : %d channels, %d bits per sample\n", channels,
                                 bits);
        return 0;
    }
    const auto* in = static_cast<const float*>(data);
    // Input frames per output sample at 16000 Hz, in units of 1/16384: a rate of 48000 gives
    // 49152, exactly 3 frames.
    const uint32_t step = static_cast<uint32_t>(static_cast<float>(rate) / 16000.0f * 16384.0f);
    // With a step of 0 the position would never move and the first frame would fill the output.
    if (step == 0) return 0;
    uint64_t p = 0;
    uint32_t f = 0;
    int32_t n = 0;
    while (p < static_cast<uint64_t>(frames) && n < maxOut) {
        if (channels == 1) out[n++] = ToSample(in[p] * 32767.0f);
        else out[n++] = ToSample((in[2 * p] * 32767.0f + in[2 * p + 1] * 32767.0f) * 0.5f);
        const uint64_t total = static_cast<uint64_t>(f) + step;
        // Whole frames go to p and the remainder stays in f. At 44100 the step is 45158, so the
        // first samples come from frames 0, 2 and 5, without interpolation.
        p += total >> 14;
        f = static_cast<uint32_t>(total & 16383u);
    }
    return n;
}

ALCdevice_capture_host::~ALCdevice_capture_host() { CloseCapture(); }

void ALCdevice_capture_host::OpenCapture(int32_t frequency, int32_t bufferSamples) {
    // The ring is sized in bytes, two per sample, and is made before the stream because OnPacket
    // writes into it.
    m_ring = std::make_unique<RingBuffer>(static_cast<uint32_t>(bufferSamples) * 2u);
    HostAudioFormat wanted{frequency, 1, 32, true};
    std::string why;
    m_stream = HostAudio_OpenCapture(m_name, wanted, &ALCdevice_capture_host::Packet, this, &why);
    if (!m_stream) {
        // The host's reason stands in for the per-call failure lines of the
        // system's capture streams, whose result codes do not exist here.
        g_DebugConsole->Output("Audio capture could not be opened: %s\n", why.c_str());
        return;
    }
    const HostAudioFormat& got = m_stream->Format();
    // The stream may differ from the format asked for, so its own is stored, and before Start,
    // since OnPacket measures packets by it.
    m_rate = got.frequency;
    m_channels = got.channels;
    m_bits = got.bitsPerSample;
    m_stream->Start();
}

void ALCdevice_capture_host::CloseCapture() {
    if (m_stream) m_stream->Stop();
    m_stream.reset();
}

void ALCdevice_capture_host::CaptureSamples(void* destination, int32_t samples) {
    if (m_ring && samples > 0) m_ring->Read(destination, static_cast<uint32_t>(samples) * 2u);
}

int32_t ALCdevice_capture_host::AvailableSamples() {
    return m_ring ? static_cast<int32_t>(m_ring->Available() / 2u) : 0;
}

void ALCdevice_capture_host::Packet(void* self, const void* data, int frames) {
    static_cast<ALCdevice_capture_host*>(self)->OnPacket(data, frames);
}

void ALCdevice_capture_host::OnPacket(const void* data, int frames) {
    const int frameBytes = m_channels * m_bits / 8;
    if (frameBytes <= 0 || frames <= 0 || !m_ring) return;
    // A packet larger than the staging area keeps its first part.
    const int kept = std::min(frames, static_cast<int>(sizeof m_staging) / frameBytes);
    const size_t bytes = static_cast<size_t>(kept) * static_cast<size_t>(frameBytes);
    // While not recording, silence of the same length goes through, so the ring is still fed at
    // the same pace.
    if (m_recording.load()) std::memcpy(m_staging, data, bytes);
    else std::memset(m_staging, 0, bytes);
    const int32_t n = Capture_Convert(m_staging, kept, m_channels, m_bits, m_rate, m_converted, 2048);
    m_ring->Write(m_converted, static_cast<uint32_t>(n) * 2u);
}

// Names lie back to back, each with its NUL, and an empty one ends the list: "Mic" and "Line" take
// 4 + 5 bytes. The buffer is shared, so the next call overwrites the result.
const char* HostCapture_DeviceList() {
    std::memset(g_CaptureList, 0, sizeof g_CaptureList);
    size_t at = 0;
    int index = 0;
    for (const std::string& name : HostAudio_CaptureDeviceNames()) {
        // Room for the name, its NUL and the empty name that ends the list.
        if (at + name.size() + 2 > sizeof g_CaptureList) {
            g_ReleaseConsole->Output("out of space for device string %d\n", index);
            break;
        }
        std::memcpy(g_CaptureList + at, name.c_str(), name.size() + 1);
        at += name.size() + 1;
        ++index;
    }
    return g_CaptureList;
}

ALCdevice_struct* HostCapture_OpenDevice(const char* name) {
    const std::vector<std::string> names = HostAudio_CaptureDeviceNames();
    const std::string wanted = name ? name : "";
    if (std::find(names.begin(), names.end(), wanted) == names.end()) {
        g_ReleaseConsole->Output("could not find device %s\n", wanted.c_str());
        return nullptr;
    }
    auto* device = new ALCdevice_capture_host(wanted);
    // Room for 32000 samples at 16000 Hz is two seconds. OpenCapture returns nothing, so failure
    // shows only through IsOpen.
    device->OpenCapture(16000, 32000);
    if (!device->IsOpen()) {
        delete device;
        return nullptr;
    }
    return device;
}
