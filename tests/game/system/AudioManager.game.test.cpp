// The audio manager on the generated game, through the audio-call log:
// one-shot requests play once per hold, the hit sound follows the overlap
// count, volume loops fade by gain and stop, the keep-alive loop follows its
// flag, and the music fades between tracks and on the fade commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Function.h"
#include "game/GameTestValues.h"
#include "support/GameHarness.h"

namespace {

using namespace gametest;

using Calls = std::vector<std::string>;

class AudioManager : public testing::Test {
protected:
    GameHarness game;
    CInstance* audio = nullptr;

    void SetUp() override {
        game.StandInAudio();
        ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
        ASSERT_EQ(game.InstancesOf("audio_task").size(), 1u);
        audio = game.InstancesOf("audio_task")[0];
        game.Frame();
        game.calls.clear();
    }

    void Raise(const char* flag, double value = 1) { game.Set(audio, flag, Number(value)); }
    double Own(const char* name) { return ScriptValue_ToReal(&(const ScriptValue&)game.Get(audio, name)); }
    double Global(const char* name) {
        const ScriptValue v = game.GetGlobal(name);
        return ScriptValue_ToReal(&v);
    }

    // The calls about one sound or stream id, e.g. "(19,".
    Calls About(const std::string& id) {
        Calls out;
        for (const GameHarness::BuiltinCall& logged : game.calls)
            if (const std::string call = logged.Text(); call.find("(" + id + ",") != std::string::npos || call.find("(" + id + ")") != std::string::npos)
                out.push_back(call);
        return out;
    }
};

TEST_F(AudioManager, AOneShotRequestPlaysOncePerHoldHoweverOftenItIsRaised) {
    Raise("loop_audio_15");
    game.Frame(); // played at once
    for (int frame = 1; frame < 10; ++frame) {
        if (frame == 7) Raise("loop_audio_15"); // still held: nothing
        game.Frame();
    }
    Raise("loop_audio_15"); // ten steps after the first: plays again
    game.Frame();
    EXPECT_EQ(About("19"), (Calls{"audio_play_sound(19,10,0)", "audio_play_sound(19,10,0)"}));
}

TEST_F(AudioManager, TheHitSoundFollowsTheOverlapCountAndTheCountIsClearedEveryStep) {
    Raise("loop_audio_03");
    Raise("audio_03_overlap", 6);
    game.Frame();
    EXPECT_EQ(game.TakeCalls("audio_play_sound"), (Calls{"audio_play_sound(8,10,0)"}));
    EXPECT_EQ(Own("audio_03_overlap"), 0);
    game.Frames(10);
    Raise("loop_audio_03");
    Raise("audio_03_overlap", 5);
    game.Frame();
    EXPECT_EQ(game.TakeCalls("audio_play_sound"), (Calls{"audio_play_sound(4,10,0)"}));
}

TEST_F(AudioManager, Request18HalvesItsSoundAndHoldsBackTheNextByARandomCount) {
    Raise("loop_audio_18");
    game.Frame();
    EXPECT_EQ(About("23"), (Calls{"audio_play_sound(23,10,0)", "audio_sound_gain(23,0.5,0)"}));
    game.Frames(4);
    const double count = Own("loop_audio_18_count");
    EXPECT_LE(count, 0);
    EXPECT_GE(count, -8);
    EXPECT_EQ(count, static_cast<int>(count));
    EXPECT_EQ(Own("loop_audio_18"), 0);
}

TEST_F(AudioManager, VolumeLoopsFadeByGainAndStop) {
    Raise("volume_1018", 10);
    Calls expected = {"audio_sound_gain(141,0.1,0)", "audio_play_sound(141,10,1)"};
    for (int step = 9; step >= 1; --step)
        expected.push_back("audio_sound_gain(141," + std::to_string(step) + "e-02,0)");
    game.Frames(11);
    Calls got = About("141");
    // %g prints 0.09 as 0.09: compare by the numbers the log holds.
    for (std::string& call : expected) {
        const size_t e = call.find("e-02");
        if (e != std::string::npos) call = "audio_sound_gain(141,0.0" + call.substr(call.find(',') + 1, 1) + ",0)";
    }
    expected.push_back("audio_stop_sound(141)");
    ASSERT_GE(got.size(), expected.size());
    got.resize(expected.size());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Own("volume_audio_1018"), 0);

    // Set to 0 after each playing step: written once, it sounds for one step.
    game.calls.clear();
    Raise("volume_1514", 50);
    game.Frames(2);
    Calls loop = About("220");
    ASSERT_GE(loop.size(), 3u);
    EXPECT_EQ(loop[0], "audio_sound_gain(220,0.5,0)");
    EXPECT_EQ(loop[1], "audio_play_sound(220,10,1)");
    EXPECT_EQ(loop[2], "audio_stop_sound(220)");

    // Three quarters each step, stopped below 1 with its volume forgotten.
    game.calls.clear();
    Raise("volume_508", 100);
    game.Frames(18);
    int plays = 0, gains = 0;
    for (const std::string& call : About("82")) {
        plays += call.rfind("audio_play_sound", 0) == 0;
        gains += call.rfind("audio_sound_gain", 0) == 0;
    }
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(gains, 17);
    EXPECT_EQ(Own("volume_508"), 0);
}

TEST_F(AudioManager, TheKeepAliveLoopPlaysWhileItsFlagIsRefreshed) {
    Raise("true_audio_81");
    game.Frame();
    Raise("true_audio_81");
    game.Frame();
    game.Frame(); // not refreshed: stopped
    Raise("true_audio_81");
    game.Frame();
    EXPECT_EQ(About("58"), (Calls{"audio_is_playing(58)", "audio_play_sound(58,10,1)", "audio_is_playing(58)",
                                  "audio_stop_sound(58)", "audio_is_playing(58)", "audio_play_sound(58,10,1)"}));
}

TEST_F(AudioManager, MusicFadesOutTheOldTrackThenStartsTheNewOneInTheSameStep) {
    game.SetGlobal("music_play", TextValue("bgm00"));
    game.Frames(10);
    EXPECT_EQ(game.TakeCalls("audio_create_stream"), (Calls{"audio_create_stream(\"data/bgm00.ogg\")"}));
    EXPECT_EQ(Global("bgm_v"), 300000);
    EXPECT_EQ(game.Gain(300000), 1);
    game.calls.clear();

    game.SetGlobal("music_play", TextValue("bgm01"));
    std::vector<double> gains;
    for (int i = 0; i < 9; ++i) {
        game.Frame();
        gains.push_back(game.Gain(300000));
    }
    EXPECT_NEAR(gains[0], 0.9, 1e-9);
    EXPECT_NEAR(gains[8], 0.1, 1e-9);
    game.calls.clear();
    game.Frame(); // the tenth step: old stream gone, the new one started at 0.9
    Calls music;
    for (const GameHarness::BuiltinCall& logged : game.calls)
        if (const std::string call = logged.Text(); call.find("30000") != std::string::npos || call.find("bgm") != std::string::npos) music.push_back(call);
    EXPECT_EQ(music, (Calls{"audio_stop_sound(300000)", "audio_destroy_stream(300000)",
                                 "audio_create_stream(\"data/bgm01.ogg\")", "audio_play_sound(300001,10000,1)",
                                 "audio_is_playing(300001)", "audio_sound_gain(300001,0.9,0)",
                                 "audio_is_paused(300001)"}));
    // Writing the key that plays changes nothing.
    game.calls.clear();
    game.SetGlobal("music_play", TextValue("bgm01"));
    game.Frames(3);
    EXPECT_TRUE(game.TakeCalls("audio_create_stream").empty());

    // Command "4": 20 points a step, stopped on the fifth.
    game.SetGlobal("music_play", TextValue("4"));
    game.Frames(4);
    EXPECT_TRUE(game.TakeCalls("audio_destroy_stream").empty());
    game.Frame();
    EXPECT_EQ(game.TakeCalls("audio_destroy_stream"), (Calls{"audio_destroy_stream(300001)"}));
    EXPECT_EQ(game.GetGlobal("music_temp").str->text, std::string("4"));
    EXPECT_TRUE(game.TakeCalls("audio_create_stream").empty());
}

TEST_F(AudioManager, AFadeInStartsTheNewTrackSilentAndRisesToFull) {
    game.Set(audio, "fade_in", Number(4));
    game.SetGlobal("music_play", TextValue("boss00"));
    // The fade-in rate also slows the fade-out of the old (silent) track.
    int steps = 0;
    while (game.TakeCalls("audio_create_stream").empty() && steps < 100) {
        game.Frame();
        ++steps;
    }
    EXPECT_EQ(steps, 11);
    // Started at 0 and raised by 0.25 in the same step.
    EXPECT_EQ(Global("music_volume"), 0.25);
    game.Frames(399);
    EXPECT_EQ(Global("music_volume"), 100);
    EXPECT_EQ(Own("fade_in"), 0);
    EXPECT_NEAR(game.Gain(300000), 0.7, 1e-9);
}

TEST_F(AudioManager, ATrackStartedOnceIsNotRestartedButALoopingOneIs) {
    game.Set(audio, "not_loop", Number(1));
    game.SetGlobal("music_play", TextValue("gameover"));
    game.Frames(10);
    EXPECT_EQ(game.TakeCalls("audio_play_sound"), (Calls{"audio_play_sound(300000,10000,0)"}));
    EXPECT_EQ(Own("not_loop"), 0);
    EXPECT_EQ(Own("loop_stop_fix"), 0);

    game.SetGlobal("music_play", TextValue("title"));
    game.Frames(10);
    EXPECT_EQ(game.TakeCalls("audio_play_sound"), (Calls{"audio_play_sound(300001,10000,1)"}));
    game.Frames(3);
    EXPECT_TRUE(game.TakeCalls("audio_play_sound").empty());
    // Every sound stopped elsewhere: the looping track starts again on the next step.
    ScriptValue id = Number(300001);
    ScriptValue* args[] = {&id};
    ScriptValue result;
    Builtin_CallByIndex(nullptr, nullptr, result, 1, Builtin_FindByName("audio_stop_sound"), args);
    game.Frame();
    EXPECT_EQ(game.TakeCalls("audio_play_sound"), (Calls{"audio_play_sound(300001,10000,1)"}));
}

} // namespace
