// The host's audio streams: the system's default output device, which the
// engine's mixer fills block by block, and capture devices, which deliver
// recorded packets. Over SDL2 audio; nothing outside platform/ includes SDL.
//
// What must stay true: callbacks run on the host's audio thread, only
// between Start and Stop; Stop returns when no callback is running and
// none will begin; a stream that fails to open gives null and a message.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct HostAudioFormat {
    int frequency = 0;
    int channels = 0;
    int bitsPerSample = 0;
    bool isFloat = false;
};

class IHostAudioStream {
public:
    virtual ~IHostAudioStream() = default;
    virtual const HostAudioFormat& Format() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // The host driver's name ("pulseaudio", "alsa", "disk", ...).
    virtual const char* DriverName() const = 0;
};

// Fills `frames` frames in the stream's format at `out`.
using HostAudioRender = void (*)(void* user, void* out, int frames);
// Receives `frames` recorded frames in the stream's format.
using HostAudioCapture = void (*)(void* user, const void* data, int frames);

// The default output device, asked for 32-bit float stereo at 48,000 Hz
// (the host may give another rate); null with `error` set when there is no
// usable output.
std::unique_ptr<IHostAudioStream> HostAudio_OpenOutput(HostAudioRender render, void* user, std::string* error);

// Names of the capture devices present.
std::vector<std::string> HostAudio_CaptureDeviceNames();
// Opens the named capture device; the stream delivers exactly `wanted`.
std::unique_ptr<IHostAudioStream> HostAudio_OpenCapture(const std::string& name, const HostAudioFormat& wanted,
                                                        HostAudioCapture capture, void* user, std::string* error);
