// The enemy status panel on the generated game, fed by the real hit script
// `enemy_status`: the name keys it looks up, the names it ignores, the
// 180-step stay after the last hit, the slide, the three lifts, and the
// bars and resistance icons as draw-call logs.
#include <string>
#include <vector>

#include "PanelFixture.h"

namespace {

class EnemyStatus : public PanelTest {
protected:
    void Prepare() override {
        game.LogCalls({"show_debug_message", "draw_sprite", "draw_rectangle", "draw_set_colour", "draw_self",
                       "draw_text_transformed"});
    }
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        panel = One("enemy_status_ob");
        ASSERT_NE(panel, nullptr) << "the stage room places the panel";
        game.Frame();
        game.calls.clear();
    }
    // An enemy of the object standing still, with its combat record.
    CInstance* Enemy(int32_t object, double hp = 30, double hpMax = 40,
                     std::vector<double> resist = {5, 5, 5, 5, 5, 5, 5}) {
        CInstance* e = Make(object, kViewX + 200, kViewY + 200, 0);
        game.Set(e, "enemy_hp", N(hp));
        game.Set(e, "enemy_hp_temp", N(hpMax));
        game.Set(e, "enemy_hp_red", N(hp));
        game.Set(e, "attri_array", ::game::ArrayLiteral({}));
        for (size_t i = 0; i < resist.size(); ++i)
            game.Set(e, "attri_array", N(resist[i]), static_cast<int32_t>(i));
        return e;
    }
    // A weapon's hit, as the heroine's weapons report it.
    void Hit(CInstance* enemy) { vsl::CallScript(vsl_Script_enemy_status, heroine, heroine, N(enemy->id)); }
    std::vector<std::string> Keys() {
        std::vector<std::string> out;
        for (const GameHarness::BuiltinCall& c : Calls("show_debug_message"))
            if (Str(c.args[0]).rfind("=enemy_", 0) == 0) out.push_back(Str(c.args[0]));
        return out;
    }
    CInstance* panel = nullptr;
};

TEST_F(EnemyStatus, AKindLooksUpItsThreeDigitKeyAndOtherSeriesAreIgnored) {
    struct Case {
        int32_t object;
        std::vector<std::string> keys;
        double wake;
    };
    const Case cases[] = {
        {obj_NSenemy_0_005, {"=enemy_005"}, 1},
        {obj_NSenemy_0_130, {"=enemy_130"}, 1},
        {obj_NSenemy_0_035a, {"=enemy_035"}, 1},
        {obj_NSenemy_a_003, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::ObjectNames()[c.object]);
        Hit(Enemy(c.object));
        game.Frame();
        EXPECT_EQ(Keys(), c.keys);
        EXPECT_EQ(V(panel, "wake"), c.wake);
        game.Set(panel, "wake", N(0)); // hidden again for the next case
        game.Frame();
        EXPECT_EQ(V(panel, "enemy_number"), -1);
    }
    // A kind of four digits (as the hit script would take it from a name).
    game.Set(panel, "enemy_number", N(1005));
    game.Frame();
    EXPECT_EQ(Keys(), (std::vector<std::string>{"=enemy_005"}));
}

TEST_F(EnemyStatus, TwoHitsAHundredStepsApartKeepThePlateUntil180StepsAfterTheSecond) {
    CInstance* enemy = Enemy(obj_NSenemy_0_005);
    Hit(enemy);
    game.Frames(10);
    EXPECT_EQ(V(panel, "x"), 453) << "at its GUI place after the frame";
    game.Frames(90);
    Hit(enemy);
    game.Frames(179);
    EXPECT_EQ(V(panel, "wake_count"), 10);
    game.Frame(); // the 180th step after the second hit starts the slide-out
    EXPECT_EQ(V(panel, "wake_count"), 9);
    game.Frames(9);
    EXPECT_EQ(V(panel, "wake_count"), 0);
    EXPECT_EQ(V(panel, "x"), 643);
    EXPECT_EQ(V(panel, "wake"), 1);
    game.Frame();
    EXPECT_EQ(V(panel, "wake"), 0);
    game.Frame();
    EXPECT_EQ(V(panel, "enemy_number"), -1) << "the selection is cleared a step later";
}

TEST_F(EnemyStatus, ThePauseScreenTheDialogueAndTheStatusStripLiftThePlate) {
    Hit(Enemy(obj_NSenemy_0_005));
    game.Frames(12);
    const double rest = 320; // its GUI place after the frame; the Step adds the view's corner
    EXPECT_EQ(V(panel, "y"), rest);
    // Paused with the pause screen: 41 pixels up in ten steps, in front of it.
    SetInput("pause", 1);
    game.Set(scroll, "pause_count", N(10));
    game.Frames(20);
    EXPECT_NEAR(V(panel, "y"), rest - 41, 1e-9);
    EXPECT_EQ(V(panel, "depth"), -2000);
    EXPECT_EQ(V(panel, "vision_count"), 0);
    // A dialogue window of layout kind 5 does not move it this high up.
    CInstance* box = Make(obj_textbox);
    game.Set(box, "format_temp", N(5));
    game.Set(box, "skip_on", N(0));
    game.Frame();
    EXPECT_NEAR(V(panel, "y"), rest - 41, 1e-9);
    SetInput("pause", 0);
    game.Set(scroll, "pause_count", N(0));
    game.Frames(10);
    EXPECT_NEAR(V(panel, "y"), rest - 32, 1e-9) << "down from the pause, up for the dialogue";
    EXPECT_EQ(V(panel, "depth"), -500);
    B("instance_destroy", {N(box->id)});
    game.Frame();
    EXPECT_NEAR(V(panel, "y"), rest, 1e-9) << "down 32 pixels in one step";
    game.Set(scroll, "status_span", N(1));
    game.Frame();
    EXPECT_NEAR(V(panel, "y"), rest - 103, 1e-9);
}

TEST_F(EnemyStatus, TheBarsAndTheResistanceIconsAreLaidOutByHowManyResistancesDiffer) {
    struct Case {
        std::vector<double> resist;
        // sprite, sub-image, x and y from the plate's corner
        std::vector<std::vector<double>> icons;
    };
    const Case cases[] = {
        {{5, 5, 5, 5, 5, 5, 5}, {}},
        {{5, 5, 0, 5, 10, 5, 5}, {{313, 5, 125, 5}, {312, 8, 128, 0}, {313, 0, 139, 5}, {312, 10, 142, 0}}},
        {{0, 2, 8, 10, 5, 5, 5},
         {{312, 6, 126, 4},
          {312, 5, 126, 12},
          {312, 7, 134, 4},
          {312, 4, 134, 12},
          {312, 8, 142, 4},
          {312, 1, 142, 12},
          {312, 9, 150, 4},
          {312, 0, 150, 12}}},
        // 4.5 and 11 count for the layout but are not drawn and leave no gap.
        {{4.5, 11, 0, 2, 5, 5, 5},
         {{312, 8, 126, 4}, {312, 5, 126, 12}, {312, 9, 134, 4}, {312, 4, 134, 12}}},
    };
    int32_t kind = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(kind);
        CInstance* enemy = Enemy(kind % 2 == 0 ? obj_NSenemy_0_005 : obj_NSenemy_0_130, 20, 40, c.resist);
        game.Set(enemy, "enemy_hp_red", N(30));
        Hit(enemy);
        game.Frames(10);
        game.calls.clear();
        game.Frame();
        const double x = kViewX + V(panel, "x"), y = kViewY + V(panel, "y");
        std::vector<std::vector<double>> icons;
        for (const GameHarness::BuiltinCall& d : Calls("draw_sprite"))
            if (Arg(d, 0) == 312 || Arg(d, 0) == 313)
                icons.push_back({Arg(d, 0), Arg(d, 1), Arg(d, 2) - x, Arg(d, 3) - y});
        EXPECT_EQ(icons, c.icons);
        // Green to half the bar over the delayed red to three quarters.
        std::vector<std::vector<double>> bars;
        for (const GameHarness::BuiltinCall& d : Calls("draw_rectangle"))
            if (Arg(d, 0) == x) bars.push_back({Arg(d, 1) - y, Arg(d, 2) - x, Arg(d, 3) - y, Arg(d, 4)});
        EXPECT_EQ(bars, (std::vector<std::vector<double>>{{1, 126, 2, 0}, {1, 84, 2, 0}}));
        B("instance_destroy", {N(enemy->id)});
        ++kind;
    }
}

TEST_F(EnemyStatus, TheNameIsDrawnInTheGuiLayerAndNothingWhileAMenuIsOpen) {
    Hit(Enemy(obj_NSenemy_0_130));
    game.Frames(9);
    game.calls.clear();
    game.Frame();
    const std::vector<GameHarness::BuiltinCall> names = Calls("draw_text_transformed");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].Text(), "draw_text_transformed(457,326,\"Great Beast\",0.5,0.5,0)");
    Make(obj_manual_ob);
    game.calls.clear();
    game.Frame();
    EXPECT_TRUE(Calls("draw_text_transformed").empty());
    EXPECT_TRUE(Calls("draw_self").empty());
}

} // namespace
