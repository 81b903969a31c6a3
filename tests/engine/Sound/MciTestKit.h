// What the multimedia command tests play and how they listen: MP3 files of
// a sine encoded by the MP3 encoder's command, disc images (a ".bin" of
// raw sectors and its ".cue" sheet) of sine tracks, the mixer started on
// the manual device with the devices' streams in it, and the level and
// pitch of a stretch of what it mixed.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Sound/KKOpenAL/ALCdevice.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "engine/Sound/Mci_Stream.h"
#include "platform/Mci.h"
#include "tests/support/SoundEncoders.h"

namespace mcikit {

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A mono sine of `seconds` at `hz` and `level` (of full scale), as an MP3
// file encoded at 192 kbit/s; false when the encoder could not make it.
inline bool WriteMp3(const std::filesystem::path& path, double seconds, double hz, double level, int rate = 44100) {
    const std::filesystem::path wav = path.string() + ".wav";
    const int frames = static_cast<int>(seconds * rate);
    WriteBytes(wav, soundenc::Wav16(soundenc::Sine(frames, rate, hz, level), 1, rate));
    const std::string command = "lame --quiet -b 192 '" + wav.string() + "' '" + path.string() + "'";
    const int rc = std::system(command.c_str());
    std::filesystem::remove(wav);
    return rc == 0 && std::filesystem::exists(path);
}

struct DiscTrack {
    int sectors; // 75 a second
    double hz;
};

// A disc of stereo sine tracks at half scale: "<name>.bin" and the
// "<name>.cue" that names it; the cue sheet's path.
inline std::string WriteDisc(const std::filesystem::path& folder, const char* name,
                             const std::vector<DiscTrack>& tracks) {
    std::vector<uint8_t> bin;
    std::string cue = std::string("FILE \"") + name + ".bin\" BINARY\n";
    int64_t sector = 0;
    for (size_t t = 0; t < tracks.size(); ++t) {
        char line[96];
        std::snprintf(line, sizeof line, "  TRACK %02zu AUDIO\n    INDEX 01 %02lld:%02lld:%02lld\n", t + 1,
                      static_cast<long long>(sector / 75 / 60), static_cast<long long>(sector / 75 % 60),
                      static_cast<long long>(sector % 75));
        cue += line;
        const int frames = tracks[t].sectors * 588;
        const std::vector<int16_t> sine = soundenc::Sine(frames, 44100, tracks[t].hz, 0.5);
        for (int16_t s : sine)
            for (int channel = 0; channel < 2; ++channel)
                soundenc::Put16(bin, static_cast<uint16_t>(s));
        sector += tracks[t].sectors;
    }
    WriteBytes(folder / (std::string(name) + ".bin"), bin);
    const std::filesystem::path cuePath = folder / (std::string(name) + ".cue");
    std::ofstream(cuePath) << cue;
    return cuePath.string();
}

struct Tone {
    double rms = 0.0;
    double hz = 0.0;
};

// The level and (by its rising zero crossings) the pitch of one channel
// over frames [from, to) of what the device mixed.
inline Tone Measure(const ALCdevice_manual& device, size_t from, size_t to, int channel, int rate) {
    Tone t;
    const size_t channels = static_cast<size_t>(device.outputChannels);
    double sum = 0.0;
    int crossings = 0;
    float last = 0.0f;
    for (size_t f = from; f < to && (f + 1) * channels <= device.SampleCount(); ++f) {
        const float v = device.Sample(f * channels + static_cast<size_t>(channel));
        sum += static_cast<double>(v) * v;
        if (f > from && last < 0.0f && v >= 0.0f) ++crossings;
        last = v;
    }
    const double n = static_cast<double>(to - from);
    t.rms = std::sqrt(sum / n);
    t.hz = crossings * rate / n;
    return t;
}

} // namespace mcikit

// The mixer on the manual device (44,100 Hz stereo, float samples) with the multimedia
// devices' streams in it; Render mixes in small blocks, letting the feed
// top the streams up between them as the output device's pace would.
class MciMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manual = new ALCdevice_manual(AL_FORMAT_STEREO_FLOAT32, 44100);
        manual->SetupChannels();
        ASSERT_TRUE(OAL_StartupOnDevice(manual));
        OAL_GetError();
        MciStream_Install();
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        MciStream_Shutdown();
        OAL_Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void Render(double seconds) {
        const int frames = static_cast<int>(seconds * 44100);
        for (int done = 0; done < frames; done += 1024) {
            manual->Render(std::min(1024, frames - done));
            MciStream_SyncPass();
        }
    }
    size_t Mixed() const { return manual->SampleCount() / 2; }
    // The tone of the left channel over the last `seconds` mixed, leaving
    // out the block edges.
    mcikit::Tone Last(double seconds) const {
        const size_t n = static_cast<size_t>(seconds * 44100);
        return mcikit::Measure(*manual, Mixed() - n, Mixed(), 0, 44100);
    }
    static std::string Send(const std::string& command, int* code = nullptr) {
        char answer[256];
        const int rc = HostMci_SendString(command.c_str(), answer, sizeof answer);
        if (code) *code = rc;
        return answer;
    }
    static int Code(const std::string& command) {
        int rc = 0;
        Send(command, &rc);
        return rc;
    }

    ALCdevice_manual* manual = nullptr;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kk_mci_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
};
