// The sound chunks of a data file go to the sound system its options chose:
// the legacy layer's table or the audio engine's assets, never both, and a
// legacy file's audio groups are passed over.
#include "tests/engine/IO/DataFileTestSupport.h"

#include "engine/Option/Option_Main.h"
#include "engine/Sound/Audio_Group.h"
#include "engine/Sound/Audio_Runner.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/Legacy_Sound.h"
#include "tests/support/SoundEncoders.h"

namespace {

// Loads a small game description and checks which of two sound tables it filled. Game gives the
// same two sounds and one group every time and varies a single option bit, so a different outcome
// comes from that bit. The tests read the tables' counts and names, and also the captured release
// and debug console text, which shows which chunk readers ran. Both tables and g_Options outlive a
// test, so TearDown puts them back.
class SoundChunks : public DataFileTest {
protected:
    void SetUp() override {
        DataFileTest::SetUp();
        Sound_RegisterChunkReaders();
    }
    void TearDown() override {
        Sound_Free();
        Audio_ResetAssets();
        AudioGroup_DestroyAll();
        g_Options.newAudio = false;
        DataFileTest::TearDown();
    }
    // Two sounds over one WAV file, and one audio group.
    kkfixture::Description Game(bool newAudio) {
        kkfixture::Description d;
        // Bit 2 (value 4) of the option flags is what the load turns into g_Options.newAudio.
        if (newAudio) d.options.flags |= 1u << 2;
        d.audioFiles = {soundenc::Wav16(soundenc::Sine(441, 44100, 440.0, 0.5), 1, 44100)};
        d.audioGroups = {"audiogroup_default"};
        for (const char* name : {"sndJump", "sndHit"}) {
            kkfixture::Sound s;
            s.name = name;
            s.kind = 0;
            s.fileName = std::string(name) + ".wav";
            // Both sounds point at entry 0 of audioFiles, so sound indexes 0 and 1 share one 10 ms
            // wave (441 frames at 44,100 Hz).
            s.audioFile = 0;
            d.sounds.push_back(s);
        }
        return d;
    }
};

TEST_F(SoundChunks, ALegacyFileFillsTheLegacyTable) {
    ASSERT_TRUE(Load(Game(false))) << GameData_Error();
    EXPECT_FALSE(g_Options.newAudio);
    // The legacy readers announce themselves on the output console.
    EXPECT_NE(release.text.find("Sound_Init()\n"), std::string::npos);
    EXPECT_NE(release.text.find("Wave_Init()\n"), std::string::npos);
    EXPECT_EQ(debug.text.find("Sound_Init()"), std::string::npos);
    EXPECT_EQ(debug.text.find("Audio_Load()"), std::string::npos);
    EXPECT_EQ(debug.text.find("AudioGroup_Load()"), std::string::npos) << "the legacy layer has no groups";
    // Had the group chunk been read, index 0 would name "audiogroup_default".
    EXPECT_STREQ(AudioGroup_GetName(0), "<undefined>");
    EXPECT_EQ(Sound_Count(), 2);
    EXPECT_STREQ(Sound_GetName(1), "sndHit");
    // 0 is a hit here: sndJump is the first sound described.
    EXPECT_EQ(Sound_FindByName("sndJump"), 0);
    EXPECT_EQ(Audio_SoundCount(), 0);
}

TEST_F(SoundChunks, AnAudioEngineFileFillsTheAssetsAndLeavesTheLegacyTableEmpty) {
    ASSERT_TRUE(Load(Game(true))) << GameData_Error();
    EXPECT_TRUE(g_Options.newAudio);
    EXPECT_NE(debug.text.find("Audio_Load()\n"), std::string::npos);
    EXPECT_NE(debug.text.find("AudioGroup_Load()\n"), std::string::npos);
    EXPECT_EQ(release.text.find("Sound_Init()"), std::string::npos);
    EXPECT_EQ(Audio_SoundCount(), 2);
    EXPECT_STREQ(Audio_GetSoundName(0), "sndJump");
    ASSERT_TRUE(Audio_GetSound(1));
    // Sound 1 has data although it shares its audio file with sound 0.
    EXPECT_NE(Audio_GetSound(1)->data, nullptr);
    EXPECT_EQ(Sound_Count(), 0);
}

TEST_F(SoundChunks, ASecondLoadEmptiesWhatTheFirstFilled) {
    ASSERT_TRUE(Load(Game(false)));
    ASSERT_EQ(Sound_Count(), 2);
    // No TearDown runs between these loads, so the zero counts come from the load itself, checked
    // in both directions.
    ASSERT_TRUE(Load(Game(true)));
    EXPECT_EQ(Sound_Count(), 0) << "the legacy table is emptied at the start of the pass";
    EXPECT_EQ(Audio_SoundCount(), 2);
    ASSERT_TRUE(Load(Game(false)));
    EXPECT_EQ(Audio_SoundCount(), 0);
    EXPECT_EQ(Sound_Count(), 2);
}

} // namespace
