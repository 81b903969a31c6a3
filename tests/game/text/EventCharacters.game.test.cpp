// The event characters on the generated game: the villain's walk-off and
// vanishing, its outline pulse, the mentor puppets' standing cycle, walk and
// fall, and the mentor's own one-time scene with its message.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Function.h"
#include "engine/Support/LoadSave.h"
#include "game/GameTestValues.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "support/FilesTestSupport.h"
#include "support/GameHarness.h"

extern "C" void vsl_Object_ex_villain01_Draw_0(CInstance* self, CInstance* other);

namespace {

using namespace gametest;

class EventCharacters : public filestest::FilePlaces {
protected:
    std::optional<GameHarness> harness;
    CInstance* boot = nullptr;

    GameHarness& G() { return *harness; }
    void TearDown() override {
        harness.reset();
        filestest::FilePlaces::TearDown();
    }
    void Load() {
        harness.emplace();
        G().StandInAudio();
        ASSERT_TRUE(G().LoadGame(GameHarness::GameFile()));
        G().Frame();
        boot = G().InstancesOf("on_game")[0];
        G().Set(boot, "goto", Number(2));
        G().SetGlobal("language", Number(1));
        ScriptValue result;
        vsl_Script_load_text(boot, boot, result, 0, nullptr);
    }
    CInstance* Make(int32_t object, double x = 0, double y = 0, double depth = 0) {
        const int32_t index = Builtin_FindByName("instance_create_depth");
        ScriptValue args[4] = {Number(x), Number(y), Number(depth), Number(object)};
        ScriptValue* argv[4] = {&args[0], &args[1], &args[2], &args[3]};
        ScriptValue result;
        Builtin_CallByIndex(boot, boot, result, 4, index, argv);
        return G().Find(static_cast<int32_t>(Real(result)));
    }
    double Of(CInstance* i, const char* name) { return Real(G().Get(i, name)); }
    bool Alive(CInstance* i) {
        for (CInstance* each : G().Instances())
            if (each == i) return true;
        return false;
    }
};

TEST_F(EventCharacters, TheVillainWalksOffFasterEachStepAndIsRemovedPastTheView) {
    Load();
    G().Inert("gauge"); // stands for the view corner only
    CInstance* gauge = Make(obj_gauge);
    G().Set(gauge, "xx", Number(0));
    G().Set(gauge, "yy", Number(0));
    CInstance* villain = Make(obj_ex_villain01, 100, 100, 120);
    G().Set(villain, "ivent_mode", Number(2));
    G().Frames(3);
    EXPECT_EQ(Of(villain, "x"), 100) << "standing until told to leave";
    G().Set(villain, "ivent_cate", Number(1));
    std::vector<double> xs;
    for (int32_t step = 0; step < 7; ++step) {
        G().Frame();
        xs.push_back(Of(villain, "x"));
    }
    EXPECT_EQ(xs, (std::vector<double>{99, 97, 94, 90, 85, 79, 73})) << "1, 2, ... 6 pixels a step";
    EXPECT_EQ(Of(villain, "sprite_index"), 535);
    G().Frames(22);
    ASSERT_TRUE(Alive(villain));
    EXPECT_EQ(Of(villain, "x"), -59);
    G().Frame();
    EXPECT_FALSE(Alive(villain)) << "gone once more than 64 pixels past the left edge";

    // The appearance vanishes once its animation reaches the last frame.
    CInstance* shade = Make(obj_ex_villain00, 200, 100);
    G().Set(shade, "sprite_index", Number(920));
    G().Set(shade, "image_speed", Number(0));
    G().Set(shade, "image_index", Number(9));
    G().Frame();
    EXPECT_TRUE(Alive(shade));
    G().Set(shade, "image_index", Number(10.5));
    G().Frame();
    EXPECT_FALSE(Alive(shade));
}

TEST_F(EventCharacters, OneOutlinePulseRunsTwentyFiveDrawnFrames) {
    Load();
    CInstance* villain = Make(obj_ex_villain01, 100, 100, 120);
    G().Set(villain, "outline_true", Number(1));
    std::vector<double> seen;
    for (int32_t frame = 0; frame < 27; ++frame) {
        vsl_Object_ex_villain01_Draw_0(villain, villain);
        seen.push_back(Of(villain, "outline"));
        if (frame == 3) G().Set(villain, "outline_true", Number(1)); // again while it runs: no change
    }
    EXPECT_EQ(seen[0], 2);
    EXPECT_EQ(seen[24], 50);
    EXPECT_EQ(seen[25], 0);
    EXPECT_EQ(Of(villain, "outline_true"), 0);
    EXPECT_EQ(seen[26], 0);
}

TEST_F(EventCharacters, TheStandingMentorAlternatesItsPosesAndFallsOntoNothing) {
    Load();
    CInstance* mentor = Make(obj_ex_mentor00, 300, 100, 150);
    std::vector<std::string> poses;
    for (int32_t step = 1; step <= 450; ++step) {
        G().Frame();
        const std::string pose = std::to_string(static_cast<int>(Of(mentor, "sprite_anim")));
        if (poses.empty() || poses.back().substr(poses.back().find(':') + 1) != pose)
            poses.push_back(std::to_string(step) + ":" + pose);
    }
    EXPECT_EQ(poses, (std::vector<std::string>{"1:914", "150:915", "300:914", "450:915"}));
    EXPECT_EQ(Of(mentor, "y"), 100 + 2 * 450) << "no ground: 2 pixels a step";
    G().Set(mentor, "run_mode", Number(1));
    G().Set(mentor, "image_xscale", Number(-1));
    G().Frame();
    EXPECT_EQ(Of(mentor, "x"), 302);
    EXPECT_EQ(Of(mentor, "sprite_anim"), 916);
    G().Set(mentor, "image_xscale", Number(1));
    G().Frame();
    EXPECT_EQ(Of(mentor, "x"), 300);
}

// A host created while a young record is in "config.ini": from the first
// heavy loss a warning and the game, from the second a refusal every time.
TEST_F(EventCharacters, TheHostWarnsOrRefusesWhileARecordIsYoung) {
    struct Case {
        double losses;
        const char* greeting;
        double loadModeAfter;
    };
    for (const Case& c : {Case{1, "#s27", 0}, Case{2, "#s28", 1}}) {
        SCOPED_TRACE(c.greeting);
        Load();
        const auto date = [&](const char* part) {
            ScriptValue now;
            Builtin_CallByIndex(boot, boot, now, 0, Builtin_FindByName("date_current_datetime"), nullptr);
            ScriptValue* argv[1] = {&now};
            ScriptValue out;
            Builtin_CallByIndex(boot, boot, out, 1, Builtin_FindByName(part), argv);
            return static_cast<int>(Real(out));
        };
        int hour = date("date_get_hour"), minute = date("date_get_minute") - 3;
        if (minute < 0) minute += 60, hour -= 1;
        if (hour < 0) GTEST_SKIP() << "too close to midnight for a stamp of the same day";
        char stamp[48];
        std::snprintf(stamp, sizeof stamp, "%02d%03d%02d%02d", date("date_get_year") % 100,
                      date("date_get_day_of_year"), hour, minute);
        std::string path;
        LoadSave_SavePath(path, "config.ini");
        filestest::WriteAll(path, std::string("[ozn]\r\ndat0=\"") + stamp + "\"\r\nnum0=\"" +
                                      std::to_string(c.losses) + "\"\r\n");
        G().SetGlobal("save_temp", TextValue("1"), 228); // the first meeting has been seen
        G().Inert("player_vision");                      // stands for the heroine's depth only
        Make(obj_player_vision, 0, 0, -10);
        G().Inert("player"); // her flags stand as the scene sets them
        CInstance* heroine = Make(obj_player, 600, 200);
        G().Set(heroine, "player_dir", Number(1));
        CInstance* host = Make(obj_ex_mentor02, 300, 200);
        EXPECT_EQ(Of(host, "ozn_on"), 1);
        EXPECT_EQ(Of(host, "load_mode"), 1);
        EXPECT_NEAR(Of(host, "ozn_min"), 7, 1) << "ten minutes from the stamp";
        G().Frame();
        EXPECT_EQ(Of(host, "depth"), 0) << "just behind the heroine";
        EXPECT_TRUE(G().InstancesOf("textbox").empty());
        G().Set(heroine, "x", Number(400)); // within 112 pixels
        G().Frame();
        ASSERT_EQ(G().InstancesOf("textbox").size(), 1u);
        EXPECT_EQ(TextOf(G().Get(G().InstancesOf("textbox")[0], "stringserial_H")), c.greeting);
        EXPECT_EQ(Of(host, "gambling_wake"), 1);
        EXPECT_EQ(Of(host, "load_mode"), c.loadModeAfter);
        EXPECT_EQ(TextOf(G().GetGlobal("music_play")), "ivent04");
        harness.reset();
    }
}

// The mentor's own scene: the heroine is walked to it, it appears, speaks
// after 90 steps and gives the control back when the message ends; once
// seen, a new mentor never plays it again.
TEST_F(EventCharacters, TheMentorsSceneRunsOnceWithItsMessage) {
    Load();
    G().Inert("surface_noiz_effect"); // only its creation is the scene's; this room has no status display
    G().Inert("player_vision");       // stands for the heroine's depth only
    Make(obj_player_vision, 0, 0, -10);
    G().Inert("player"); // her flags stand as the scene sets them
    CInstance* heroine = Make(obj_player, 500, 200);
    G().Set(heroine, "player_dir", Number(1));
    CInstance* mentor = Make(obj_ex_mentor03, 300, 200);
    CInstance* input = G().InstancesOf("input_task")[0];
    G().Frame();
    EXPECT_EQ(Of(mentor, "image_alpha"), 0);
    EXPECT_EQ(Of(heroine, "ivent_action"), 1) << "walked to the left";
    EXPECT_EQ(Real(G().Get(input, "ignore_A")), 1);
    EXPECT_EQ(TextOf(G().GetGlobal("music_play")), "0");
    EXPECT_EQ(Of(mentor, "ivent_on"), 0);
    G().Set(heroine, "x", Number(427.9));
    G().Frame();
    EXPECT_EQ(Of(mentor, "ivent_on"), 1);
    EXPECT_EQ(Of(mentor, "image_alpha"), 1);
    EXPECT_EQ(Of(heroine, "player_dir"), -1);
    EXPECT_EQ(G().InstancesOf("surface_noiz_effect").size(), 1u);
    EXPECT_EQ(TextOf(G().GetGlobal("music_play")), "4");
    G().Frames(89); // counting starts in the step after the one that started the scene
    EXPECT_EQ(Of(mentor, "ivent_count"), 89);
    EXPECT_TRUE(G().InstancesOf("textbox").empty());
    G().Frame();
    ASSERT_EQ(G().InstancesOf("textbox").size(), 1u) << "the message in the scene's 90th step";
    EXPECT_EQ(TextOf(G().GetGlobal("music_play")), "ivent03");
    const int32_t from = G().FrameCount();
    G().HoldKey(27, from, from + 30);
    for (int32_t step = 0; step < 30 && Real(G().Get(input, "ignore_A")) == 1; ++step)
        G().Frame();
    EXPECT_EQ(Real(G().Get(input, "ignore_A")), 0);
    EXPECT_EQ(TextOf(G().GetGlobal("save_temp", 242)), "1");
    EXPECT_EQ(TextOf(G().GetGlobal("music_play")), "bgm02");
    G().Frames(20);

    CInstance* again = Make(obj_ex_mentor03, 300, 200);
    G().Set(again, "image_alpha", Number(1));
    G().Set(heroine, "x", Number(600));
    G().Frame();
    EXPECT_EQ(Of(again, "image_alpha"), 1);
    EXPECT_EQ(Of(again, "ivent_on"), 0);
    EXPECT_EQ(Real(G().Get(input, "ignore_A")), 0);
}

// The dice game's roll makes the host shake its dice, and a heavy loss
// starts a dated record in "config.ini" that runs ten game minutes.
TEST_F(EventCharacters, TheHostShakesItsDiceAndStartsARecordOnAHeavyLoss) {
    Load();
    G().SetGlobal("save_temp", TextValue("1"), 228);
    G().Inert("player_vision"); // stands for the heroine's depth only
    Make(obj_player_vision, 0, 0, -10);
    G().Inert("player"); // her flags stand as the scene sets them
    CInstance* heroine = Make(obj_player, 600, 200);
    G().Set(heroine, "player_dir", Number(-1));
    CInstance* host = Make(obj_ex_mentor02, 300, 200);
    G().Inert("gambling"); // a table in its throw, as the test sets it
    CInstance* game = Make(obj_gambling, 300, 200);
    G().Set(game, "gambling_temp", Number(3));
    G().Set(game, "gambling_count_D", Number(10));
    G().Set(game, "wood_anim", Number(20));
    G().Frame();
    EXPECT_EQ(Of(host, "sprite_index"), 924);
    EXPECT_EQ(Of(host, "dice_anim"), 6) << "wood_anim x 0.3, at most 8";
    EXPECT_EQ(Of(host, "image_index"), 6);
    G().Set(game, "wood_anim", Number(50));
    G().Frame();
    EXPECT_EQ(Of(host, "dice_anim"), 8);
    G().Set(game, "gambling_count_D", Number(90));
    G().Frame();
    EXPECT_EQ(Of(host, "sprite_index"), 921);

    G().Set(host, "ozn_write", Number(1));
    G().Set(host, "ozn", Number(1));
    G().Frame();
    EXPECT_EQ(Of(host, "ozn_write"), 0);
    EXPECT_EQ(Of(host, "ozn_on"), 1);
    EXPECT_EQ(Of(host, "ozn_min"), 10);
    std::string path;
    LoadSave_SavePath(path, "config.ini");
    const std::string text = filestest::ReadAll(path);
    const size_t at = text.find("dat0=\"");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string stamp = text.substr(at + 6, text.find('"', at + 6) - at - 6);
    EXPECT_EQ(stamp.size(), 9u) << stamp;
    EXPECT_NE(text.find("num0=\"1.000000\""), std::string::npos) << text;
    EXPECT_NE(G().LoadOutput().find(stamp.substr(5, 2)), std::string::npos) << "the hour on the debug output";

    // A minute is 3600 steps; when the window runs out the record is cleared.
    G().Set(host, "ozn_min", Number(0));
    G().Frame();
    EXPECT_EQ(Of(host, "ozn_on"), 0);
    EXPECT_NE(filestest::ReadAll(path).find("dat0=\"-1\""), std::string::npos);
}

// Stage 3: the villain walks left onto the monument, strikes it once and,
// when told, runs off to the right.
TEST_F(EventCharacters, TheVillainStrikesTheMonumentOnceAndRunsOff) {
    Load();
    G().Inert("gauge"); // stands for the view corner only
    CInstance* gauge = Make(obj_gauge);
    G().Set(gauge, "xx", Number(0));
    G().Set(gauge, "yy", Number(0));
    CInstance* monument = Make(obj_stage03_dolm_ivent, 200, 100);
    CInstance* villain = Make(obj_ex_villain01, 300, 100, 120);
    G().Set(villain, "ivent_mode", Number(1));
    G().TakeCalls();
    int32_t steps = 0;
    while (Of(villain, "ivent_cate") == 0 && steps < 40) {
        G().Frame();
        ++steps;
    }
    EXPECT_EQ(steps, 14) << "6 pixels a step from 300 to past 218";
    EXPECT_EQ(Of(villain, "x"), 218);
    EXPECT_EQ(Of(villain, "sprite_index"), 925);
    EXPECT_EQ(Of(monument, "sprite_index"), 911);
    EXPECT_EQ(Of(monument, "shake_count"), 3);
    EXPECT_EQ(G().TakeCalls("audio_play_sound(4,"), (std::vector<std::string>{"audio_play_sound(4,10,0)"}));
    G().Set(monument, "shake_count", Number(0));
    G().Frames(5);
    EXPECT_EQ(Of(monument, "shake_count"), 0) << "one strike only";
    EXPECT_EQ(Of(villain, "x"), 218);
    G().Set(villain, "ivent_cate", Number(2));
    G().Frame();
    EXPECT_EQ(Of(villain, "x"), 219);
    EXPECT_EQ(Of(villain, "image_xscale"), -1);
    for (int32_t step = 0; step < 200 && Alive(villain); ++step)
        G().Frame();
    EXPECT_FALSE(Alive(villain)) << "gone 64 pixels past the right edge";
}

} // namespace
