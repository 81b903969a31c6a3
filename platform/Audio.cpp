// SDL2 audio behind the host audio streams. SDL's audio thread calls our
// callback with the device locked; pausing takes that lock, so once Stop
// returns no callback is running.
#include "platform/Audio.h"

#include <SDL.h>

namespace {

// Wraps one SDL audio device, playback or capture, as a stream that hands SDL's byte buffers to a
// plain function pointer in whole frames. The two open functions set the callback and its user
// pointer first, then call Open, which records the format SDL granted. SDL opens devices paused,
// so the callback first runs after Start, when the frame size it divides by is already set. A
// failed Open needs no cleanup of its own, since the destructor undoes just the steps that
// succeeded.
class SdlAudioStream final : public IHostAudioStream {
public:
    ~SdlAudioStream() override {
        if (m_device != 0) SDL_CloseAudioDevice(m_device);
        if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const HostAudioFormat& Format() const override { return m_format; }
    void Start() override { SDL_PauseAudioDevice(m_device, 0); }
    void Stop() override { SDL_PauseAudioDevice(m_device, 1); }
    const char* DriverName() const override {
        const char* name = SDL_GetCurrentAudioDriver();
        return name ? name : "";
    }

    bool Open(const char* deviceName, bool capture, const HostAudioFormat& wanted, int allowedChanges,
              std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = SDL_GetError();
            return false;
        }
        // Set as soon as the init succeeds, so the destructor balances SDL's reference count even
        // if the device then fails to open.
        m_subsystem = true;
        SDL_AudioSpec want{};
        want.freq = wanted.frequency;
        want.format = wanted.isFloat ? AUDIO_F32SYS : wanted.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(wanted.channels);
        want.samples = 1024;
        want.callback = &SdlAudioStream::Callback;
        want.userdata = this;
        SDL_AudioSpec got{};
        // With no allowed changes SDL converts to the wanted format itself; an allowed change
        // shows up in `got`, which is why the format is read from there.
        m_device = SDL_OpenAudioDevice(deviceName, capture ? 1 : 0, &want, &got, allowedChanges);
        if (m_device == 0) {
            if (error) *error = SDL_GetError();
            return false;
        }
        m_format.frequency = got.freq;
        m_format.channels = got.channels;
        m_format.bitsPerSample = SDL_AUDIO_BITSIZE(got.format);
        m_format.isFloat = SDL_AUDIO_ISFLOAT(got.format);
        // Bytes for one sample of every channel: 2 channels of 32-bit float give 2 * (32 / 8) = 8.
        m_frameBytes = got.channels * (m_format.bitsPerSample / 8);
        return m_frameBytes > 0;
    }

    HostAudioRender render = nullptr;
    HostAudioCapture capture = nullptr;
    void* user = nullptr;

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int len) {
        auto* s = static_cast<SdlAudioStream*>(self);
        // SDL counts bytes, the callbacks count frames: 8192 bytes at 8 per frame are 1024 frames.
        const int frames = len / s->m_frameBytes;
        if (s->render) s->render(s->user, stream, frames);
        else if (s->capture) s->capture(s->user, stream, frames);
    }

    SDL_AudioDeviceID m_device = 0;
    bool m_subsystem = false;
    HostAudioFormat m_format;
    int m_frameBytes = 0;
};

} // namespace

std::unique_ptr<IHostAudioStream> HostAudio_OpenOutput(HostAudioRender render, void* user, std::string* error) {
    auto stream = std::make_unique<SdlAudioStream>();
    stream->render = render;
    stream->user = user;
    HostAudioFormat wanted{48000, 2, 32, true};
    // The mixer writes float; only the rate may follow the device.
    if (!stream->Open(nullptr, false, wanted, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE, error)) return nullptr;
    return stream;
}

std::vector<std::string> HostAudio_CaptureDeviceNames() {
    std::vector<std::string> names;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return names;
    // SDL answers -1 when it cannot list the devices; the loop then does not run and the list
    // stays empty.
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        if (name) names.emplace_back(name);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return names;
}

std::unique_ptr<IHostAudioStream> HostAudio_OpenCapture(const std::string& name, const HostAudioFormat& wanted,
                                                        HostAudioCapture capture, void* user, std::string* error) {
    auto stream = std::make_unique<SdlAudioStream>();
    stream->capture = capture;
    stream->user = user;
    // An empty name becomes null, which asks SDL for its default capture device.
    if (!stream->Open(name.empty() ? nullptr : name.c_str(), true, wanted, 0, error)) return nullptr;
    return stream;
}
