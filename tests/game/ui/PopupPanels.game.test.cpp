// The pop-up panels on the generated game: the weapon-get panels' stacking,
// hiding and pause hold; the story card's fall, face, sounds and input
// block; the spirit level markers' drift; the skill darkening's strength and
// end; the raster wave's reveal.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PanelFixture.h"

extern "C" void vsl_Object_raster_effect_Draw_64(CInstance* self, CInstance* other);

namespace {

class PopupPanels : public PanelTest {
protected:
    void Prepare() override {
        game.LogCalls({"draw_sprite", "draw_sprite_ext", "draw_text_transformed", "draw_self",
                       "draw_set_colour", "draw_set_alpha", "draw_rectangle", "draw_sprite_part_ext"});
    }
    CInstance* WeaponPanel(double cate, double serial) {
        return Panel(obj_get_a_weapon_ob, G("xx") + 643, G("yy") + 95, -500,
                     {{"cate", N(cate)}, {"serial_number", N(serial)}});
    }
    // The game is paused with the pause screen shown (or not).
    void PauseScreen(bool on) {
        SetInput("pause", on ? 1 : 0);
        game.Set(scroll, "pause_count", N(on ? 10 : 0));
    }
    // Goes to a stage room as the stage flow does; the placed neighbours
    // are the room's new ones.
    void EnterRoom(double room) {
        B("room_goto", {N(room)});
        game.Frame();
        gauge = One("gauge");
        heroine = One("player");
        input = One("input_task");
        ASSERT_NE(input, nullptr);
        scroll = One("scroll");
        ASSERT_NE(gauge, nullptr);
        ASSERT_NE(scroll, nullptr);
        for (const char* name : {"pause_count", "quit_mode", "status_span"})
            game.Set(scroll, name, N(0));
        for (const char* name : {"pause", "time_decrease", "time_paralyze", "pause_ivent_count",
                                 "mouth_water", "sw_num", "bw_num"})
            game.Set(heroine, name, N(0));
        MoveView(kViewX, kViewY);
        game.Frame();
        game.calls.clear();
    }
};

// --- the weapon-get panel --------------------------------------------------------------------

TEST_F(PopupPanels, WeaponPanelsStackAndCloseUpEightPixelsAStepWhenAnEarlierOneGoes) {
    CInstance* first = WeaponPanel(0, 3);
    game.Frame();
    CInstance* second = WeaponPanel(1, 2);
    game.Frame();
    CInstance* third = WeaponPanel(0, 4);
    game.Frames(10);
    EXPECT_EQ(V(first, "instance_span"), 0);
    EXPECT_EQ(V(second, "instance_span"), 32);
    EXPECT_EQ(V(third, "instance_span"), 64);
    // After a frame the panels stand at their GUI places (their Step puts
    // them back at the view's corner).
    EXPECT_EQ(V(first, "x"), 453);
    EXPECT_EQ(V(third, "y"), 95 + 64);
    // A later panel going never moves an earlier one.
    CInstance* fourth = WeaponPanel(1, 0);
    game.Frame();
    EXPECT_EQ(V(fourth, "instance_span"), 96);
    B("instance_destroy", {N(fourth->id)});
    game.Frames(3);
    EXPECT_EQ(V(second, "instance_span"), 32);
    EXPECT_EQ(V(third, "instance_span"), 64);
    // The first goes: the others close up 8 pixels a step, then stop.
    B("instance_destroy", {N(first->id)});
    std::vector<std::pair<double, double>> spans;
    for (int32_t step = 0; step < 5; ++step) {
        game.Frame();
        spans.push_back({V(second, "instance_span"), V(third, "instance_span")});
    }
    EXPECT_EQ(spans, (std::vector<std::pair<double, double>>{{24, 56}, {16, 48}, {8, 40}, {0, 32}, {0, 32}}));
}

TEST_F(PopupPanels, APanelShowsItsIconAndNameAndHidesUnderAMenuWhileItKeepsCounting) {
    WeaponPanel(1, 2);
    game.Frames(9);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Args("draw_sprite", 386),
              (std::vector<std::vector<double>>{{386, 2, kViewX + 469, kViewY + 111}}));
    const std::vector<GameHarness::BuiltinCall> names = Calls("draw_text_transformed");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back().Text(), "draw_text_transformed(500,112,\"Yew Bow\",0.5,0.5,0)");
    CInstance* panel = One("get_a_weapon_ob");
    struct Menu {
        const char* what;
        std::function<void()> open, close;
    };
    CInstance* setting = nullptr;
    const Menu menus[] = {
        {"the game-setting menu", [&] { setting = Make(obj_game_setting_system); },
         [&] { B("instance_destroy", {N(setting->id)}); }},
        {"the quit question", [&] { game.Set(scroll, "quit_mode", N(1)); },
         [&] { game.Set(scroll, "quit_mode", N(0)); }},
    };
    for (const Menu& m : menus) {
        SCOPED_TRACE(m.what);
        m.open();
        const double count = V(panel, "count");
        game.calls.clear();
        game.Frames(3);
        EXPECT_TRUE(Args("draw_sprite", 386).empty());
        EXPECT_TRUE(Args("draw_text_transformed", 500).empty());
        EXPECT_EQ(V(panel, "count"), count + 3);
        m.close();
    }
}

TEST_F(PopupPanels, APauseDuringTheSlideOutShowsThePanelForAnother180Steps) {
    CInstance* panel = WeaponPanel(0, 1);
    game.Frames(183);
    EXPECT_EQ(V(panel, "wake_count"), 6);
    PauseScreen(true);
    game.Frames(6); // the first paused step still slides out
    EXPECT_EQ(V(panel, "count"), 0);
    EXPECT_EQ(V(panel, "wake_count"), 10) << "slid back in";
    PauseScreen(false);
    EXPECT_EQ(FramesUntilGone("get_a_weapon_ob", 400), 190);
}

// --- the story card --------------------------------------------------------------------------

TEST_F(PopupPanels, TheStoryCardOfStage1SettlesOnFace1NeverLeftOf248AndGivesTheInputBack) {
    EnterRoom(6);
    SetInput("ignore_A", 1); // set by its creator, and kept on by the card
    CInstance* card = Panel(obj_story_dice_ob, G("xx"), G("yy"), -3000);
    std::vector<std::string> sounds;
    double leftmost = 1e9;
    int32_t step = 0;
    while (Count("story_dice_ob") > 0 && step < 400) {
        game.calls.clear();
        game.Frame();
        ++step;
        for (const std::string& s : Sounds())
            sounds.push_back(std::to_string(step) + " " + s);
        if (Count("story_dice_ob") == 0) break;
        if (V(card, "sprite_number") == 3) leftmost = std::min(leftmost, V(card, "x") - kViewX);
        if (step == 130) {
            EXPECT_EQ(V(card, "sprite_index"), 304);
            EXPECT_EQ(V(card, "image_index"), 1);
            EXPECT_EQ(Args("draw_sprite_ext", 307).back()[1], 1) << "picture C shows the stage too";
        }
        if (step == 318) {
            EXPECT_EQ(Input("ignore_A"), 1);
        }
    }
    EXPECT_EQ(step, 319);
    EXPECT_EQ(sounds,
              (std::vector<std::string>{"30 audio_play_sound(207,10,0)", "65 audio_play_sound(200,10,0)",
                                        "128 audio_play_sound(206,10,0)"}));
    EXPECT_GE(leftmost, 248);
    EXPECT_LT(leftmost, 248.001);
    EXPECT_EQ(Input("ignore_A"), 0);
}

// --- the spirit level indicator ---------------------------------------------------------------

TEST_F(PopupPanels, ARiseAndAFallAtOnePlaceDriftOppositeWaysAndFollowTheViewWithoutAJumpAt120) {
    const double x = G("xx") + 224, y = G("yy") + 28;
    Panel(obj_level_up_down_status_ob, x, y, -1000, {{"sprite_num", N(0)}});
    Panel(obj_level_up_down_status_ob, x, y, -1000, {{"sprite_num", N(2)}});
    game.Frames(4);
    MoveView(kViewX + 64, kViewY + 32); // the markers follow from the next step on
    game.Frames(2);
    game.calls.clear();
    game.Frame(); // step 7: alpha 0.7 (the view's corner as the gauge drew it)
    std::vector<std::vector<double>> drawn = Args("draw_sprite_ext", 309);
    ASSERT_EQ(drawn.size(), 2u);
    std::sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
    EXPECT_EQ(drawn[0][2], x + 64);
    EXPECT_NEAR(drawn[0][3] - (y + 32), 1.5, 1e-9) << "rising from below";
    EXPECT_NEAR(drawn[1][3] - (y + 32), -1.5, 1e-9) << "sinking from above";
    // From step 119 to 120 the rise moves half a pixel, no jump.
    game.Frames(112);
    game.calls.clear();
    game.Frame();
    std::vector<std::vector<double>> at120 = Args("draw_sprite_ext", 309);
    ASSERT_EQ(at120.size(), 2u);
    for (const std::vector<double>& a : at120)
        EXPECT_LE(std::fabs(a[3] - (y + 32)), 0.5 + 1e-9);
    EXPECT_EQ(FramesUntilGone("level_up_down_status_ob", 20), 10);
}

// --- the skill darkening ------------------------------------------------------------------------

class SkillDarkening : public PopupPanels {
protected:
    // One frame of the heroine's counter: up by 0.1 during the skill, down
    // after it, as her Step moves it; answers the darkening's alpha drawn
    // (-1 for none).
    double SkillFrame(bool skill) {
        double black = Num(game.Get(heroine, "skill_black"));
        if (skill && black < 1 - 1e-5) black += 0.1;
        if (!skill && black > 1e-5) black -= 0.1;
        game.Set(heroine, "skill_stop", N(skill ? 1 : 0));
        game.Set(heroine, "skill_black", N(black));
        game.calls.clear();
        game.Frame();
        // The rectangle one pixel beyond the view, with the state around it.
        const std::vector<GameHarness::BuiltinCall> all = game.calls;
        for (size_t i = 2; i + 2 < all.size(); ++i) {
            const GameHarness::BuiltinCall& r = all[i];
            if (r.name != "draw_rectangle" || Arg(r, 0) != kViewX - 1 || Arg(r, 1) != kViewY - 1 ||
                Arg(r, 2) != kViewX + 641 || Arg(r, 3) != kViewY + 361)
                continue;
            EXPECT_EQ(all[i - 2].Text(), "draw_set_colour(0)");
            EXPECT_EQ(all[i + 1].Text(), "draw_set_alpha(1)");
            EXPECT_EQ(all[i + 2].name, "draw_set_colour");
            EXPECT_EQ(Arg(all[i + 2], 0), 16777215);
            return Arg(all[i - 1], 0);
        }
        return -1;
    }
    void SetUp() override {
        PopupPanels::SetUp();
        game.Set(heroine, "skill_stop", N(0));
        game.Set(heroine, "skill_black", N(0));
    }
};

TEST_F(SkillDarkening, ALongSkillDarkensToHalfFromItsTenthFrame) {
    Panel(obj_skill_black_feed, G("xx"), G("yy"), 400);
    std::vector<double> alphas;
    for (int32_t frame = 1; frame <= 14; ++frame)
        alphas.push_back(std::round(SkillFrame(true) * 100) / 100);
    EXPECT_EQ(alphas, (std::vector<double>{0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.5, 0.5,
                                           0.5, 0.5}));
}

TEST_F(SkillDarkening, AThreeFrameSkillShowsThreeStrengthsAndTheOverlayGoesWhenTheCounterIsBackAtZero) {
    Panel(obj_skill_black_feed, G("xx"), G("yy"), 400);
    std::vector<double> alphas;
    for (int32_t frame = 0; frame < 3; ++frame)
        alphas.push_back(std::round(SkillFrame(true) * 100) / 100);
    EXPECT_EQ(alphas, (std::vector<double>{0.05, 0.1, 0.15}));
    EXPECT_EQ(SkillFrame(false), -1);
    EXPECT_EQ(Count("skill_black_feed"), 1u);
    EXPECT_EQ(SkillFrame(false), -1);
    EXPECT_EQ(Count("skill_black_feed"), 1u);
    EXPECT_EQ(SkillFrame(false), -1);
    EXPECT_EQ(Count("skill_black_feed"), 0u) << "gone in the frame its counter is back at 0";
}

// --- the raster wave ---------------------------------------------------------------------------

TEST_F(PopupPanels, TheRasterWaveRevealsARowAStepAndSettlesAfterItsHeightPlus39Steps) {
    CInstance* wave = Panel(obj_raster_effect, 80, 128, -100);
    // Its Draw GUI before its first Step (the step that made it) draws nothing.
    game.calls.clear();
    vsl_Object_raster_effect_Draw_64(wave, wave);
    EXPECT_TRUE(Calls("draw_sprite_part_ext").empty());
    const int32_t h = static_cast<int32_t>(V(wave, "sprite_height"));
    ASSERT_GT(h, 1);
    std::vector<std::vector<double>> last;
    for (int32_t step = 1; step <= h + 39; ++step) {
        game.calls.clear();
        game.Frame();
        last = Args("draw_sprite_part_ext", 314);
        EXPECT_EQ(last.size(), static_cast<size_t>(std::min(step, h))) << "step " << step;
        if (step == h + 38) {
            // The last row still one step short of settled: taller, darker.
            EXPECT_GT(last.back()[9], 1);
        }
    }
    // Settled: each row one pixel high at its place, frame 0, its own colours.
    for (int32_t i = 0; i < h; ++i) {
        const std::vector<double>& row = last[static_cast<size_t>(i)];
        EXPECT_EQ(row[1], 0);
        EXPECT_EQ(row[3], i);
        EXPECT_EQ(row[7], 128 + i);
        EXPECT_EQ(row[9], 1);
        EXPECT_EQ(row[10], 16777215);
    }
}

} // namespace
