// The status display's state and its rules of play on the generated game:
// what its Create sets (the level from the saved experience, the time-stop
// capacity, the captions, the corner before the first Draw), the limits of
// health, magic and money, the regeneration of magic, the level-up with
// its hold, the frame-rate watch on the measured rate, the boss bar's
// source, the health bar's trailing mark and the screen flash.
#include "GaugeFixture.h"

namespace {

// Checks the gauge's rules by setting globals and variables and reading the result after an exact
// number of frames. Several tests depend on the order inside a Step: limits, regeneration and
// level-ups come before the pause gate and still work in a paused game, while the flash, the
// frame-rate watch and the boss bar come after it. Since the input manager is inert, a test that
// wants a held game paused must set `pause` itself. Tests of Create make further gauges and read
// those instead of the fixture's own.
class GaugeVitals : public GaugeTest {};

TEST_F(GaugeVitals, CreateTakesTheLevelTheCapacityAndTheCaptionsFromTheGlobals) {
    EXPECT_EQ(G("xx"), 0) << "before the first Draw";
    EXPECT_EQ(G("yy"), 0);
    EXPECT_EQ(G("boss_hp_temp"), 1);
    EXPECT_EQ(G("boss_hp"), 1);
    EXPECT_EQ(G("atk_plus"), 1);
    EXPECT_EQ(G("item_get_interval"), 60);
    EXPECT_EQ(G("skill_separate"), 16);
    EXPECT_EQ(Num(B("surface_exists", {game.Get(gauge, "gui_surface")})), 1);

    struct Case {
        double experience, exitemB, steamChina;
        double level, capacity, captions;
    };
    const double entry98 = Global("exp_list", 98);
    // `exp_list` entry n is the experience at which level n + 1 begins: entry 98 gives 99, one
    // point less gives 98, and anything beyond stays at 99. Capacity is 85 plus 15 for each
    // `exitem_B`, so 2 give 115. With `steam_china` set there is one caption fewer.
    const Case cases[] = {
        {0, 0, 0, 1, 85, 14},
        {6.99, 0, 0, 1, 85, 14},
        {7, 1, 0, 2, 100, 14},
        {entry98, 2, 1, 99, 115, 13},
        {entry98 - 1, 0, 0, 98, 85, 14},
        {Global("exp_list", 100) + 5000, 0, 0, 99, 85, 14},
    };
    for (const Case& c : cases) {
        SetGlobal("experience", c.experience);
        SetGlobal("exitem_B", c.exitemB);
        SetGlobal("steam_china", c.steamChina);
        // Create runs inside this call, so the globals must be set before it, and its results can
        // be read without running a frame.
        CInstance* made = Make(obj_gauge);
        const auto V = [&](const char* name) { return Num(game.Get(made, name)); };
        EXPECT_EQ(V("player_level"), c.level) << c.experience;
        EXPECT_EQ(V("experience_temp"), c.experience);
        EXPECT_EQ(V("time_stop_count"), c.capacity) << c.exitemB;
        EXPECT_EQ(V("maxstop"), c.capacity);
        EXPECT_EQ(V("time_sound"), c.capacity);
        EXPECT_EQ(Num(B("array_length_1d", {game.Get(made, "sub_name")})), c.captions);
        B("instance_destroy", {N(made->id)});
    }
    SetGlobal("steam_china", 0);
    CInstance* made = Make(obj_gauge);
    EXPECT_EQ(Str(game.Get(made, "sub_name", 2)), "STONE BLAST COST 15");
    EXPECT_EQ(Str(game.Get(made, "sub_name", 13)), "HERB OF GRACE");
}

TEST_F(GaugeVitals, LimitsHoldHealthMagicAndGoldEveryFrame) {
    struct Case {
        const char* global;
        double value, hpup, expected;
    };
    // Maximum health is 100 plus 10 for each `hpup`: with 2, 125 is cut to 120 while 119.5 stays,
    // fraction included. Gold stops at 9999999, and a value exactly at the limit is kept.
    const Case cases[] = {
        {"hp", -3, 0, 0},       {"hp", 0, 0, 0},          {"hp", 125, 2, 120},          {"hp", 119.5, 2, 119.5},
        {"mp", -1, 0, 0},       {"gold", 12000000, 0, 9999999}, {"gold", 9999999, 0, 9999999}, {"gold", 1234, 0, 1234},
    };
    SetGlobal("juel05", 0);
    // Otherwise the magic regenerated in the same frame could hide the exact value left by the
    // limit.
    SetInput("ignore_A", 1); // no regeneration
    SetInput("pause", 1);    // the limits run in paused frames too
    for (const Case& c : cases) {
        SetGlobal("hpup", c.hpup);
        SetGlobal(c.global, c.value);
        game.Frame();
        EXPECT_EQ(Global(c.global), c.expected) << c.global << " " << c.value;
    }
}

TEST_F(GaugeVitals, MagicRegeneratesWithTheLevelUnlessInputIsBlocked) {
    SetGlobal("mpup", 0);
    SetG("player_level", 5);
    SetGlobal("mp", 50);
    // At level 5 one frame adds 0.005. Magic starts at 50, below its maximum, so the limit does
    // not swallow the gain.
    game.Frame();
    EXPECT_NEAR(Global("mp"), 50.005, 1e-12);
    SetInput("ignore_A", 1);
    game.Frame();
    EXPECT_NEAR(Global("mp"), 50.005, 1e-12);
}

TEST_F(GaugeVitals, ALargeGainLevelsUpOnceAFrameAndHoldsTheGameNinetyFrames) {
    SetG("player_level", 3);
    SetGlobal("experience", Global("exp_list", 4)); // enough for levels 4 and 5
    // The level check reads this copy, which is refreshed only after the check. Setting it here
    // lets the first level-up come in the very next frame.
    SetG("experience_temp", Global("exp_list", 4));
    game.Frame();
    EXPECT_EQ(G("player_level"), 4);
    EXPECT_EQ(Input("outpause"), 1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio_play_sound(201,20,0)"}));
    SetInput("pause", 1); // the input manager pauses the held game
    game.Frame();
    EXPECT_EQ(G("player_level"), 5) << "levels are gained while the game is held";
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio_play_sound(201,20,0)"}));
    SetInput("pause", 1); // the input manager pauses the held game
    // The experience is exactly the entry for level 5, so this third frame finds nothing more to
    // gain and stays silent.
    game.Frame();
    EXPECT_EQ(G("player_level"), 5) << "levels are gained while the game is held";
    EXPECT_TRUE(Sounds().empty());
    std::vector<std::string> texts;
    for (CInstance* t : game.InstancesOf("ui_sprite_font_ob2"))
        texts.push_back(Str(game.Get(t, "display_text")));
    EXPECT_EQ(texts, (std::vector<std::string>{"level up", "level up"}));
    // The hold counts from the first level-up: released in its 90th frame.
    game.Frames(86);
    EXPECT_EQ(Input("outpause"), 1);
    game.Frame();
    EXPECT_EQ(Input("outpause"), 0);
    EXPECT_EQ(G("level_up_stop"), 0);
}

TEST_F(GaugeVitals, NoLevelUpWhileTheShopIsOpenThenItCatchesUp) {
    SetG("player_level", 1);
    SetGlobal("experience", Global("exp_list", 2));
    CInstance* shop = Make(obj_purchase);
    game.Frames(3);
    EXPECT_EQ(G("player_level"), 1);
    EXPECT_EQ(G("experience_temp"), 0) << "not refreshed while the shop is open";
    B("instance_destroy", {N(shop->id)});
    // The level check comes before the refresh, so this frame still compares the old copy of 0.
    // The next two frames gain one level each, from 1 to 3.
    game.Frame();
    EXPECT_EQ(G("player_level"), 1) << "the copy is refreshed first";
    game.Frames(2);
    EXPECT_EQ(G("player_level"), 3);
    SetG("player_level", 99);
    SetGlobal("experience", 1e9);
    // The first frame refreshes the copy and the second could raise the level, so two are needed
    // to show that 99 is the top.
    game.Frames(2);
    EXPECT_EQ(G("player_level"), 99);
}

TEST_F(GaugeVitals, TheFrameRateWatchScoresSlowSecondsOnTheMeasuredRate) {
    SetGlobal("graphic_level", 0);
    game.FrameRate(30);
    // The rate is judged once every 60 frames, and a check at 30 adds 4 to the score.
    game.Frames(60);
    EXPECT_EQ(Num(game.Get(gauge, "fps")), 30);
    EXPECT_EQ(G("fps_slow"), 4);
    // One frame short of the fifth check the score is 4 * 4 = 16. The fifth would bring it to 20;
    // instead the score returns to 0 and `graphic_level` goes up by one.
    game.Frames(4 * 60 - 1);
    EXPECT_EQ(G("fps_slow"), 16);
    EXPECT_EQ(Global("graphic_level"), 0);
    game.Frame();
    EXPECT_EQ(G("fps_slow"), 0);
    EXPECT_EQ(Global("graphic_level"), 1);
}

TEST_F(GaugeVitals, AtTheSteadyRateTheEffectsStayFull) {
    SetGlobal("graphic_level", 0);
    // Eleven checks, more than twice the five that changed the level at the slow rate.
    game.Frames(11 * 60);
    EXPECT_EQ(Num(game.Get(gauge, "fps")), 60);
    EXPECT_EQ(G("fps_slow"), 0);
    EXPECT_EQ(Global("graphic_level"), 0);
}

TEST_F(GaugeVitals, TheTwinBossesShareOneBarAndALaterBossOverwrites) {
    CInstance* a = Make(obj_NSenemy_0_050);
    CInstance* b = Make(obj_NSenemy_0_060);
    game.Set(a, "enemy_hp", N(30));
    game.Set(a, "enemy_hp_temp", N(100));
    game.Set(b, "enemy_hp", N(70));
    game.Set(b, "enemy_hp_temp", N(100));
    game.Frame();
    // 30 of 100 and 70 of 100 together fill half the bar.
    EXPECT_EQ(G("boss_hp"), 0.5);
    B("instance_destroy", {N(b->id)});
    game.Frame();
    // The remaining twin alone would give 0.3, so 0.5 shows that the bar is not recomputed from
    // one of them.
    EXPECT_EQ(G("boss_hp"), 0.5) << "one twin left keeps the last combined value";
    CInstance* c = Make(obj_NSenemy_0_140);
    game.Set(c, "enemy_hp", N(1));
    game.Set(c, "enemy_hp_temp", N(4));
    // This boss is made last and stands at 0.75, yet the bar shows the 0.25 of the other one: the
    // order of the gauge's checks decides, not the order of creation.
    CInstance* d = Make(obj_NSenemy_0_010);
    game.Set(d, "enemy_hp", N(3));
    game.Set(d, "enemy_hp_temp", N(4));
    game.Frame();
    EXPECT_EQ(G("boss_hp"), 0.25);
}

TEST_F(GaugeVitals, TheHealthMarkHoldsThenDrainsOnePointAFrame) {
    SetGlobal("juel05", 0);
    SetGlobal("hp", 80);
    game.Frame();
    EXPECT_EQ(G("hp_impact"), 80);
    SetGlobal("hp", 60);
    for (int32_t frame = 1; frame <= 200; ++frame) {
        game.Frame();
        // The mark stays at 80 for 179 frames, then frame 180 shows 79, frame 198 shows 61 and
        // frame 199 reaches 60, where it stays level with the health.
        const double expected = frame < 180 ? 80 : (frame < 199 ? 80 - (frame - 179) : 60);
        ASSERT_EQ(G("hp_impact"), expected) << "frame " << frame;
    }
    SetGlobal("hp", 90);
    game.Frame();
    EXPECT_EQ(G("hp_impact"), 90) << "rises with the bar at once";
}

TEST_F(GaugeVitals, AFlashIsClearedByTheSecondUnpausedStep) {
    SetG("flash_effect", 1);
    SetInput("pause", 1);
    // The pause gate ends the Step before the flash is handled, so paused frames neither count
    // towards it nor clear it.
    game.Frames(3);
    EXPECT_EQ(G("flash_effect"), 1);
    EXPECT_EQ(G("flash_count"), 0);
    SetInput("pause", 0);
    game.Frame();
    EXPECT_EQ(G("flash_effect"), 1);
    game.Frame();
    EXPECT_EQ(G("flash_effect"), 0);
    EXPECT_EQ(G("flash_count"), 0);
}

} // namespace
