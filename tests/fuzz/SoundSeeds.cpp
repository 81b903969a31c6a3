// Writes seed files for the sound-asset fuzz target into the given folder:
// WAV images, and fixture data files whose sounds are a WAV, an Ogg Vorbis
// sine decoded on load and one kept compressed.
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/SoundEncoders.h"
#include "tools/fixture/FixtureBuilder.h"

namespace {

void WriteSeed(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_seeds <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::vector<uint8_t> mono = soundenc::Wav16(soundenc::Sine(64, 22050, 440.0, 0.5), 1, 22050);
    WriteSeed(dir / "mono.wav", mono);
    WriteSeed(dir / "stereo.wav", soundenc::Wav16(soundenc::Sine(64, 44100, 440.0, 0.5), 2, 44100));
    kkfixture::Description d;
    d.audioFiles = {mono, soundenc::OggSine(2048, 22050, 440.0)};
    const int32_t kinds[] = {101, 103, 102, 1};
    for (int i = 0; i < 4; ++i) {
        kkfixture::Sound s;
        s.name = "snd" + std::to_string(i);
        s.kind = kinds[i];
        s.fileName = s.name + ".ogg";
        s.audioFile = i == 0 ? 0 : 1;
        d.sounds.push_back(s);
    }
    WriteSeed(dir / "sounds.win", kkfixture::Build(d));
    return 0;
}
