// The legacy sound layer: plays cycle a sound's four sources, fades last a
// whole number of frames at the game's speed, music goes to the player,
// and nothing runs while the audio engine is chosen.
#include "tests/engine/Sound/AudioEngineKit.h"
#include "tests/engine/Sound/AudioEventLog.h"
#include "tests/support/BuiltinCallSupport.h"

#include "engine/IO/LoadGame.h"
#include "engine/Room/Room_Class.h"
#include "engine/Sound/Legacy_Sound.h"
#include "engine/Sound/Mci_Audio.h"
#include "engine/Support/LoadSave.h"
#include "support/FilesTestSupport.h"

namespace {

std::vector<std::string> g_mciCommands;
std::string g_mciMode = "playing";

int RecordMci(const char* command, char* answer, int size) {
    g_mciCommands.emplace_back(command);
    if (answer && size > 0) {
        const bool status = std::string(command).find(" mode") != std::string::npos;
        std::snprintf(answer, static_cast<size_t>(size), "%s", status ? g_mciMode.c_str() : "");
    }
    return 0;
}

class LegacySound : public ::testing::Test {
protected:
    void SetUp() override {
        // Other tests of this program empty the built-in table.
        if (Builtin_FindByName("sound_play") < 0) LegacySound_RegisterBuiltins();
        Timing_SetVirtualClock(true, 1000000);
        ASSERT_TRUE(audiokit::StartLegacyLayer(manual));
        SoundSlot_ClearAll();
        LoadSave_SetSandboxOff(true);
        folder.Write("click.wav", audiokit::Wav16(audiokit::Sine(4410, 44100, 440.0, 0.5), 1, 44100));
        folder.Write("theme.mid", {1, 2, 3});
        g_mciCommands.clear();
        Mci_SetSender(RecordMci);
        g_GameClock.SetSpeed(60.0);
    }
    void TearDown() override {
        SoundSlot_StopAll();
        Mci_SetSender(nullptr);
        Sound_DeleteAll();
        SoundSlot_ClearAll();
        OAL_Shutdown();
        LoadSave_SetSandboxOff(false);
        g_GameClock.SetSpeed(0.0);
        Timing_SetVirtualClock(false);
    }
    std::string Path(const char* name) const { return (folder.path / name).string(); }
    int32_t State(int32_t source) {
        int32_t v = 0;
        OAL_GetSourcei(source, AL_SOURCE_STATE, &v);
        return v;
    }

    audioevents::GameFolder folder{"legacy"};
    ALCdevice_manual* manual = nullptr;
    BuiltinCaller call;
};

TEST_F(LegacySound, FivePlaysCycleTheFourSources) {
    const int32_t snd = Sound_Add(Path("click.wav").c_str(), 0, true);
    ASSERT_EQ(snd, 0);
    int32_t sources[4] = {};
    ASSERT_TRUE(SoundSlot_Sources(Sound_GetHardwareId(snd), sources));
    std::vector<int32_t> started;
    for (int play = 0; play < 5; ++play) {
        for (int32_t s : sources)
            if (State(s) == AL_PLAYING) OAL_SourceStop(s);
        call.Run("sound_play", {static_cast<double>(snd)});
        for (int32_t s : sources)
            if (State(s) == AL_PLAYING) started.push_back(s);
    }
    EXPECT_EQ(started, (std::vector<int32_t>{sources[0], sources[1], sources[2], sources[3], sources[0]}));
    EXPECT_EQ(call.Real("sound_isplaying", {static_cast<double>(snd)}), 1.0);
    call.Run("sound_stop", {static_cast<double>(snd)});
    EXPECT_EQ(call.Real("sound_isplaying", {static_cast<double>(snd)}), 0.0);
}

// A sound loaded from a file gets a hardware sound for the slot kinds 0, 1
// and 2 only; a music kind 3 slot has no data, and a kind the layer does not
// know plays nothing.
TEST_F(LegacySound, OnlySlotKindsZeroToTwoLoadAHardwareSoundFromAFile) {
    const struct {
        int32_t kind;
        bool hardware;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {5, false}, {-1, false}};
    for (const auto& c : cases) {
        const int32_t snd = Sound_Add(Path("click.wav").c_str(), c.kind, true);
        ASSERT_GE(snd, 0) << c.kind;
        int32_t sources[4] = {};
        EXPECT_EQ(SoundSlot_Sources(Sound_GetHardwareId(snd), sources), c.hardware) << c.kind;
    }
}

TEST_F(LegacySound, AFadeLastsItsLengthInFrames) {
    const int32_t snd = Sound_Add(Path("click.wav").c_str(), 0, true);
    const int32_t slot = Sound_GetHardwareId(snd);
    SoundHardware_Tick(); // the load's own volume step
    // The game clock's speed counts in the version-2 runtime, the running
    // room's speed in the other, 30 frames a second without either.
    CRoomData room;
    room.speed = 60;
    struct Case {
        bool version2;
        double clockSpeed;
        CRoomData* room;
        int32_t frames;
    } cases[] = {
        {true, 60.0, nullptr, 62},
        {true, 30.0, &room, 30},
        {true, 0.0, &room, 30}, // no target and no frame measured yet
        {false, 30.0, &room, 62},
        {false, 60.0, nullptr, 30},
    };
    const bool version2 = g_GameData.version2Runtime;
    for (const Case& c : cases) {
        g_GameData.version2Runtime = c.version2;
        g_GameClock.SetSpeed(c.clockSpeed);
        Run_SetRoom(c.room);
        SoundSlot_SetVolume(slot, 1.0f, 1);
        SoundHardware_Tick();
        call.Run("sound_fade", {static_cast<double>(snd), 0.0, 1000.0});
        EXPECT_EQ(SoundSlot_FadeSteps(slot), c.frames) << c.version2 << " " << c.clockSpeed;
        int32_t frames = 0;
        while (SoundSlot_FadeSteps(slot) > 0) {
            SoundHardware_Tick();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.version2 << " " << c.clockSpeed;
        EXPECT_NEAR(SoundSlot_Volume(slot), 0.0f, 1e-5f) << c.frames;
    }
    Run_SetRoom(nullptr);
    g_GameData.version2Runtime = version2;
}

TEST_F(LegacySound, MidiPlaysItsMp3ThroughThePlayerAndStateFollowsTheMode) {
    const int32_t snd = Sound_Add(Path("theme.mid").c_str(), 1, true);
    ASSERT_GE(snd, 0);
    call.Run("sound_loop", {static_cast<double>(snd)});
    ASSERT_GE(g_mciCommands.size(), 4u);
    // Aliases are numbered for the whole run: MediaFile1, MediaFile2, ...
    const std::string open = "open \"" + (folder.path / "theme.mp3").string() + "\" type mpegvideo alias MediaFile";
    ASSERT_EQ(g_mciCommands[0].rfind(open, 0), 0u) << g_mciCommands[0];
    const std::string alias = g_mciCommands[0].substr(open.size() - 9);
    EXPECT_GE(std::stoi(alias.substr(9)), 1) << alias;
    EXPECT_EQ(g_mciCommands[3], "play " + alias + " repeat");
    EXPECT_EQ(call.Real("sound_isplaying", {static_cast<double>(snd)}), 1.0);
    g_mciMode = "paused";
    EXPECT_EQ(call.Real("sound_isplaying", {static_cast<double>(snd)}), 0.0);
    g_mciMode = "playing";
}

TEST_F(LegacySound, MissingSoundsAndTheOtherSystem) {
    call.Run("sound_play", {3});
    EXPECT_TRUE(BuiltinCaller::Reported("Sound does not exist."));
    EXPECT_EQ(call.Real("sound_isplaying", {3}), 0.0);
    EXPECT_EQ(BuiltinCaller::Report(), "");
    EXPECT_EQ(Sound_Add(Path("nothing.wav").c_str(), 0, true), -1);
    EXPECT_EQ(Sound_Count(), 1) << "the failed entry stays";
    EXPECT_STREQ(Sound_GetName(0), Path("nothing.wav").c_str());
    EXPECT_FALSE(Sound_Exists(7));
    g_Options.newAudio = true;
    call.Run("sound_play", {3});
    call.Run("sound_effect_echo", {3, 0, 0, 0, 0, 0});
    EXPECT_EQ(BuiltinCaller::Report(), "") << "the audio engine's data files ignore the legacy built-ins";
    g_Options.newAudio = false;
}

// sound_add finds a file by its name as given or, for a relative name, in
// the game folder; a file only in the save area is not found.
class LegacySoundFiles : public filestest::FilePlaces {};

TEST_F(LegacySoundFiles, AddFindsTheFileAsNamedOrInTheGameFolder) {
    const std::vector<uint8_t> wav = audiokit::Wav16(audiokit::Sine(441, 44100, 440.0, 0.5), 1, 44100);
    std::filesystem::create_directories(Save());
    for (const std::string& path : {Game("inGame.wav"), Save("inSave.wav")}) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    }
    struct Case {
        std::string file;
        bool found;
    } cases[] = {
        {"inGame.wav", true},
        {Game("inGame.wav"), true},
        {"inSave.wav", false},
        {Save("inSave.wav"), true}, // named where it is
        {"absent.wav", false},
    };
    for (const Case& c : cases) {
        const int32_t index = Sound_Add(c.file.c_str(), 0, false);
        EXPECT_EQ(index >= 0, c.found) << c.file;
        if (index >= 0) {
            EXPECT_EQ(index, Sound_Count() - 1) << c.file;
        }
    }
    Sound_DeleteAll();
}

} // namespace
