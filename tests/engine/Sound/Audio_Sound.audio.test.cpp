// Sound assets from the data file: SOND declares them, AUDO holds their
// bytes; each kind is prepared its own way, and broken data is refused.
#include "tests/engine/Sound/AudioEngineKit.h"

#include "engine/IO/GameData_Image.h"
#include "tools/fixture/FixtureBuilder.h"

namespace {

using audiokit::FindChunk;
using audiokit::Wav16;

using SoundAssets = AudioEngine;

// Takes sound assets from the chunks of a data file to their prepared form, and tests the wave
// reader on its own. The fixture builder makes a whole file in memory; SOND is loaded first to
// create the sounds, then AUDO to give them their bytes, and only then are they prepared. The
// damaged inputs are made by changing single bytes of a good file, so each refusal has one cause.
TEST_F(SoundAssets, EachKindIsPreparedItsOwnWay) {
    kkfixture::Description d;
    const std::vector<uint8_t> wav = Wav16(audiokit::Sine(4410, 44100, 440.0, 0.5), 1, 44100);
    const std::vector<uint8_t> ogg = audiokit::OggSine(4410, 44100, 440.0);
    d.audioFiles = {wav, ogg};
    struct Row {
        const char* name;
        int32_t kind;
        int32_t file;
        bool streamed, compressed, buffer;
    };
    // A row's position is its sound's id. The last row has the same kind as the first but no audio
    // file, so it loads and keeps its name yet gets no buffer.
    const Row rows[] = {
        {"sndWav", 101, 0, false, false, true},   {"sndOld", 0, 0, false, false, true},
        {"sndMusic", 1, 1, true, true, false},    {"sndStream", 100, 1, true, true, false},
        {"sndPacked", 102, 1, false, true, false}, {"sndDecoded", 103, 1, false, false, true},
        {"sndNoData", 101, -1, false, false, false},
    };
    for (const Row& r : rows) {
        kkfixture::Sound s;
        s.name = r.name;
        s.kind = r.kind;
        s.fileName = std::string(r.name) + ".file";
        s.volume = 0.5f;
        s.audioFile = r.file;
        d.sounds.push_back(s);
    }
    const std::vector<uint8_t> file = kkfixture::Build(d);
    ASSERT_TRUE(Audio_Load(FindChunk(file, "SOND")));
    ASSERT_TRUE(Audio_LoadAudioChunk(FindChunk(file, "AUDO")));
    Audio_PrepareAssets();
    ASSERT_EQ(Audio_SoundCount(), 7);
    for (int32_t i = 0; i < 7; ++i) {
        const Row& r = rows[i];
        const AudioSound* s = Audio_GetSound(i);
        ASSERT_TRUE(s) << r.name;
        EXPECT_STREQ(Audio_GetSoundName(i), r.name);
        EXPECT_EQ(s->name, std::string(r.name) + ".file");
        EXPECT_FLOAT_EQ(s->gain, 0.5f);
        EXPECT_EQ(s->streamed, r.streamed) << r.name;
        EXPECT_EQ(s->compressed, r.compressed) << r.name;
        EXPECT_EQ(s->bufferId > 0, r.buffer) << r.name;
    }
    EXPECT_EQ(Audio_FindSoundByName("sndDecoded"), 5);
    EXPECT_EQ(Audio_FindSoundByName("nothing"), -1);
    // A packed sound keeps its compressed bytes, so this is the size of the Ogg file, not of the
    // decoded samples.
    EXPECT_EQ(Audio_GetSound(4)->compressedSize, static_cast<int32_t>(ogg.size()));
    // 4410 samples at 44,100 a second last 0.1 seconds, the same for the wave and for the decoded
    // Ogg.
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), 0.1f);
    EXPECT_FLOAT_EQ(Audio_SoundLength(5), 0.1f);
    // The type follows streaming, not compression: sounds 2 and 4 are both compressed, but only 2
    // is streamed.
    EXPECT_EQ(Audio_GetType(2), 1);
    EXPECT_EQ(Audio_GetType(4), 0);
}

TEST_F(SoundAssets, AnAudioEntryPastTheFileIsRefused) {
    kkfixture::Description d;
    d.audioFiles = {Wav16(audiokit::Sine(100, 44100, 440.0, 0.5), 1, 44100)};
    kkfixture::Sound s;
    s.name = "snd";
    s.audioFile = 0;
    d.sounds.push_back(s);
    std::vector<uint8_t> file = kkfixture::Build(d);
    ASSERT_TRUE(Audio_Load(FindChunk(file, "SOND")));
    const CChunk audo = FindChunk(file, "AUDO");
    // The chunk starts with a four-byte count, then the offset of each entry, measured from the
    // start of the file.
    const uint32_t entry = ReadLE32(file.data() + audo.payload + 4);
    // This is the high byte of a little-endian size, which becomes at least 0x7F000000, about two
    // gigabytes.
    file[entry + 3] = 0x7F; // the entry's size now runs past the file
    EXPECT_FALSE(Audio_LoadAudioChunk(FindChunk(file, "AUDO")));
    EXPECT_NE(GameData_Error().find("audio entry 0 lies outside its data"), std::string::npos) << GameData_Error();
    EXPECT_EQ(Audio_GetSound(0)->data, nullptr);
    // The error text outlives the test, so it is cleared for the next one.
    GameData_ClearError();
}

TEST(WavImages, OnlyWellFormedPcmIsAccepted) {
    const std::vector<uint8_t> good = Wav16({1, 2, 3, 4}, 2, 22050);
    WavInfo info;
    ASSERT_TRUE(Wav_Parse(good.data(), static_cast<uint32_t>(good.size()), info));
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.bits, 16);
    EXPECT_EQ(info.rate, 22050);
    EXPECT_EQ(info.size, 8u);
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    // Each case changes one byte of the header. "data too long" claims 9 bytes where 8 follow, and
    // spoiling the name at 12 hides the format, so the data comes before any.
    const Case cases[] = {
        {"not RIFF", 0, 'X'},      {"not WAVE", 8, 'X'},        {"not PCM", 20, 3},
        {"three channels", 22, 3}, {"24 bits", 34, 24},         {"fmt too short", 16, 15},
        {"data too long", 40, 9},  {"no fmt before data", 12, 'x'},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        EXPECT_FALSE(Wav_Parse(bad.data(), static_cast<uint32_t>(bad.size()), info)) << c.what;
    }
    for (uint32_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(Wav_Parse(good.data(), cut, info)) << "cut at " << cut;
    // An odd chunk before "data" is padded and leaves the samples at an odd
    // address; the buffer still plays them.
    std::vector<uint8_t> odd(good.begin(), good.begin() + 36);
    // A chunk of size 1 takes ten bytes: eight of header, one of data and one of padding that its
    // size leaves out. A reader that forgot the padding would look for "data" one byte too early.
    odd.insert(odd.end(), {'j', 'u', 'n', 'k', 1, 0, 0, 0, 0xAA, 0});
    odd.insert(odd.end(), good.begin() + 36, good.end());
    ASSERT_TRUE(Wav_Parse(odd.data(), static_cast<uint32_t>(odd.size()), info));
    // 36 bytes before the extra chunk, 10 for it and 8 for the data header put the samples at 54.
    EXPECT_EQ(info.samples, odd.data() + 54);
}

} // namespace
