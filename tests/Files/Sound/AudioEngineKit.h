// The audio engine started for one test on a device the test drives (the
// manual device, or the null device on a clock the test owns), and the
// sounds the tests play: WAV images and Ogg Vorbis sines encoded here with
// the Vorbis encoder.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

#include "Files/Base/Console.h"
#include "Files/Option/Option_Main.h"
#include "Files/Runner/Timing.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_Sound.h"
#include "Files/Sound/KKOpenAL/ALCdevice.h"
#include "Files/Sound/KKOpenAL/ALu.h"
#include "Files/Sound/KKOpenAL/OAL.h"
#include "Files/Sound/KKOpenAL/OAL_Types.h"
#include "Win32/CommandLine.h"

namespace audiokit {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A PCM WAV image of 16-bit samples (interleaved when stereo).
inline std::vector<uint8_t> Wav16(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<uint8_t> w;
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    w.insert(w.end(), {'R', 'I', 'F', 'F'});
    Put32(w, 36 + bytes);
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(w, 16);
    Put16(w, 1);
    Put16(w, static_cast<uint32_t>(channels));
    Put32(w, static_cast<uint32_t>(rate));
    Put32(w, static_cast<uint32_t>(rate * channels * 2));
    Put16(w, static_cast<uint32_t>(channels * 2));
    Put16(w, 16);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    Put32(w, bytes);
    for (int16_t s : samples) Put16(w, static_cast<uint16_t>(s));
    return w;
}

inline std::vector<int16_t> Sine(int frames, int rate, double hz, double level) {
    std::vector<int16_t> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(level * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate)));
    return out;
}

// An Ogg Vorbis stream of a mono sine, `frames` frames long.
inline std::vector<uint8_t> OggSine(int frames, int rate, double hz) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.3f) != 0) return out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    auto emit = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&os, &page) != 0) emit(page);
    const std::vector<int16_t> pcm = Sine(frames, rate, hz, 0.5);
    int done = 0;
    bool eos = false;
    while (!eos) {
        const int n = std::min(1024, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i) buffer[0][i] = pcm[static_cast<size_t>(done + i)] / 32768.0f;
            vorbis_analysis_wrote(&vd, n);
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    emit(page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        if (n <= 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) emit(page);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Keeps every line the debug console prints while it lives.
class CaptureConsole final : public tagIConsole {
public:
    CaptureConsole() : m_saved(g_DebugConsole) { g_DebugConsole = this; }
    ~CaptureConsole() override { g_DebugConsole = m_saved; }
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char line[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    bool Has(const std::string& what) const { return text.find(what) != std::string::npos; }
    std::string text;

private:
    tagIConsole* m_saved;
};

} // namespace audiokit

// The engine on the manual device (or a device the test makes); sounds are
// added to the asset table straight from the test's bytes. `Base` is the
// test's own fixture (file places, ...).
template <typename Base = ::testing::Test> class AudioEngineOn : public Base {
protected:
    void StartOn(ALCdevice_struct* device) {
        Timing_SetVirtualClock(true, 1000000);
        g_AudioTickTime = 0;
        g_AudioLastMixTime = 0;
        g_CommandLine.noAudio = false;
        g_Options.newAudio = true;
        device->SetupChannels();
        ASSERT_TRUE(OAL_StartupOnDevice(device));
        OAL_GetError();
        Audio_Init();
    }
    void SetUp() override {
        Base::SetUp();
        manual = new ALCdevice_manual(AL_FORMAT_STEREO16, 44100);
        StartOn(manual);
    }
    void TearDown() override {
        TearDownEngine();
        Base::TearDown();
    }
    void TearDownEngine() {
        Audio_Shutdown();
        OAL_Shutdown();
        Timing_SetVirtualClock(false);
        g_AudioLastMixTime = 0;
        g_AudioTickTime = 0;
        g_Options.newAudio = false;
    }

    // An asset over bytes the test keeps; prepared as `kind` gives.
    int32_t AddSound(const std::vector<uint8_t>& bytes, int32_t kind, const char* name = "snd") {
        auto s = std::make_unique<AudioSound>();
        s->name = name;
        s->streamed = kind >= 1 && kind <= 100;
        s->compressed = s->streamed || kind == 102;
        s->decodeOnLoad = kind == 103;
        s->bufferId = 0;
        s->data = bytes.data();
        s->dataSize = static_cast<uint32_t>(bytes.size());
        AudioSound_Prepare(s.get(), 0);
        Audio_Sounds().push_back(std::move(s));
        return static_cast<int32_t>(Audio_Sounds().size()) - 1;
    }
    int32_t SourceOfVoice(int32_t voiceId) {
        AudioVoice* v = Audio_FindVoice(voiceId);
        return v ? Audio_SourceId(v->sourceIndex) : 0;
    }
    int32_t State(int32_t source) {
        int32_t v = 0;
        OAL_GetSourcei(source, AL_SOURCE_STATE, &v);
        return v;
    }
    // The gain last set on the source (the layer's getter answers the gain
    // the mixer applied).
    float Gain(int32_t source) {
        const OALSource* s = OAL_GetCurrentContext()->FindSource(source);
        return s ? s->gain : -1.0f;
    }
    // One block mixed, then every stream worker's pass over it.
    void Render(int32_t frames) {
        manual->Render(frames);
        Audio_Ogg().SyncPasses();
    }
    void Tick(int64_t advanceUs = 16667) {
        Timing_AdvanceVirtualClock(advanceUs);
        Audio_Tick();
    }

    ALCdevice_manual* manual = nullptr;
};

using AudioEngine = AudioEngineOn<>;
