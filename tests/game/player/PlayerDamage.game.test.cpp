// Damage taken and what follows it: the down that waits for the 15th step
// of a knock-back, the substitute doll's reserve (its refills, its break,
// and the reserve stored as "-40" that reads back as 40), the game-over
// countdown's capture and room change, the invincible steps from the down
// or from the end of getting up, the guard window, stun and burning.
#include <algorithm>
#include <string>
#include <vector>

#include "PlayerFixture.h"

namespace {

using vsl::Real;
using vsl::Text;

// Each test starts on the floor with 100 health and a reserve of "0", so the doll does not make up
// for a loss unless the test gives it a reserve. The log holds room_goto for the game-over test.
class PlayerDamageTest : public PlayerTest {
protected:
    void Prepare() override { game.LogCalls({"room_goto"}); }
    void SetUp() override {
        PlayerTest::SetUp();
        if (HasFatalFailure()) return;
        Place(200, kFloorY);
        game.SetGlobal("hp", Real(100));
        game.SetGlobal("hpup", Real(0));
        game.SetGlobal("save_temp", Text("0"), 132);
        Step();
    }
    double Hp() { return Num(game.GetGlobal("hp")); }
    // The reserve is stored as text. Any other kind of value gives "?", which matches none of the
    // expected texts, so a reserve written back as a number fails the comparison.
    std::string Reserve() {
        const ScriptValue v = game.GetGlobal("save_temp", 132);
        return v.Kind() == VALUE_STRING && v.str != nullptr ? std::string(v.str->text, v.str->length) : "?";
    }
};

TEST_F(PlayerDamageTest, AKnockBackLaysHerDownOnItsFifteenthStepOrOnTheFirstStepOnTheGroundAfter) {
    for (const bool heavy : {false, true}) {
        SCOPED_TRACE(heavy ? "heavy blow" : "plain knock-back");
        Put("knock_back", 1);
        Put("knock_back_count", 0);
        Put("super_down", heavy ? 1 : 0);
        for (int32_t step = 1; step <= 14; ++step) {
            Rows({41});
            EXPECT_EQ(Of("knock_back"), 1) << "step " << step;
        }
        // The fifteenth step falls in the air here, so the down has to wait. The next step, with
        // ground_D back at 0, lays her down at once.
        Put("ground_D", 2);
        Rows({41});
        EXPECT_EQ(Of("knock_back"), 1) << "still in the air";
        Put("ground_D", 0);
        Rows({41});
        EXPECT_EQ(Of("knock_back"), 0);
        EXPECT_EQ(Of("down_ignore"), 1);
        EXPECT_EQ(Pose(), heavy ? 214 : 89);
        EXPECT_EQ(Of("invincible"), 1);
        EXPECT_EQ(Of("invincible_count"), 1) << "counted from the down";
        // The down has switched invincibility on; it is cleared so that the second pass can show
        // that the heavy blow sets it too.
        Put("invincible", 0);
    }
    // A heavy blow loses its downward speed while the count runs.
    Put("knock_back", 1);
    Put("knock_back_count", 0);
    Put("super_knockback", 1);
    Put("gravity_C", 3);
    Rows({41});
    EXPECT_EQ(Of("gravity_C"), 0);
    Put("gravity_C", -3);
    Rows({41});
    EXPECT_EQ(Of("gravity_C"), -3) << "an upward speed stays";
}

// A loss is taken from the reserve and the health goes back to 100: at 80 health the 20 lost leave
// 130. At 60 the reserve falls to 90, which is not above 100, so the doll breaks: the missing 10
// come off the health, giving 90, and the reserve becomes "0".
TEST_F(PlayerDamageTest, TheDollsReserveRefillsEachLossAndBreaksAt100OrBelow) {
    game.SetGlobal("save_temp", Text("150"), 132);
    game.SetGlobal("hp", Real(80));
    Rows({41});
    EXPECT_EQ(Hp(), 100);
    EXPECT_EQ(Reserve(), "130");
    EXPECT_EQ(Num(game.Get(game.InstancesOf("audio_task")[0], "loop_audio_1511")), 1);
    EXPECT_EQ(Of("scape_doll_count"), 0);
    game.SetGlobal("hp", Real(60));
    Rows({41});
    EXPECT_EQ(Hp(), 90) << "refilled, then the 10 the reserve lacks of 100 taken back";
    EXPECT_EQ(Reserve(), "0");
    EXPECT_EQ(Of("scape_doll_count"), 1);
    game.SetGlobal("hp", Real(50));
    Rows({41});
    EXPECT_EQ(Hp(), 50) << "a reserve of 0 does nothing";

    // A loss larger than the reserve: "-40" reads back as 40 and she lives.
    game.SetGlobal("save_temp", Text("150"), 132);
    // The break counter is cleared so that the 1 checked below belongs to this break.
    Put("scape_doll_count", 0);
    game.SetGlobal("hp", Real(-90));
    Rows({41});
    // The loss is 100 - (-90) = 190, and 150 - 190 = -40 is read back as 40. That is 60 short of
    // 100, so the refilled health drops to 40.
    EXPECT_EQ(Hp(), 40);
    EXPECT_EQ(Reserve(), "0");
    EXPECT_EQ(Of("scape_doll_count"), 1);
    EXPECT_EQ(Of("destroy"), 0);
}

TEST_F(PlayerDamageTest, DeathOnTheGroundCapturesTheScreenAt120AndGoesToRoom4At122Once) {
    CInstance* capture = Make(obj_capture_screen, 0, 0);
    game.Set(capture, "draw_on", Real(0));
    Put("arc_mode", 1);
    game.SetGlobal("hp", Real(0));
    // A ground_D of 2 means she is in the air; with no health left, the death still does not begin
    // until it is 0.
    Put("ground_D", 2);
    Rows({41});
    EXPECT_EQ(Of("destroy"), 0) << "a death in the air waits for the landing";
    Put("ground_D", 0);
    Rows({41});
    EXPECT_EQ(Of("destroy"), 1);
    EXPECT_EQ(Of("gameover_on"), 1);
    EXPECT_EQ(Pose(), 39);
    EXPECT_EQ(Of("arc_mode"), 0);
    EXPECT_EQ(Of("gameover_count"), 1);
    std::vector<double> draws;
    for (int32_t step = 2; step <= 130; ++step) {
        Rows({41});
        draws.push_back(Num(game.Get(capture, "draw_on")));
        // The request is cleared after each step, so a 1 in the list means the capture was asked
        // for in that very step. The list starts at count 2, which puts count 120 at index 118.
        game.Set(capture, "draw_on", Real(0));
        if (step == 121) {
            EXPECT_TRUE(game.TakeCalls("room_goto").empty()) << "not before 122";
        }
    }
    EXPECT_EQ(std::count(draws.begin(), draws.end(), 1.0), 1);
    EXPECT_EQ(draws[120 - 2], 1) << "on count 120";
    // The loop runs on to 130, so a single logged call also shows that the room change is not
    // repeated after count 122.
    EXPECT_EQ(game.TakeCalls("room_goto"), (std::vector<std::string>{"room_goto(4)"}));
}

TEST_F(PlayerDamageTest, InvincibilityRunsSixtyStepsFromTheDownOrFromTheEndOfGettingUp) {
    Put("invincible", 1);
    Put("invincible_count", 0);
    SetPose(218);
    game.Set(vision, "image_index", Real(5));
    // A hundred steps are well past the limit of 60, so the flag can still be set only because
    // pose 218 holds the count back.
    for (int32_t step = 0; step < 100; ++step)
        Rows({41, 55});
    EXPECT_EQ(Of("invincible"), 1) << "held while she gets up";
    EXPECT_EQ(Of("wake_sound"), 0) << "its sound waits for the seventh frame";
    // Image indexes start at 0, so 6 is the seventh frame.
    game.Set(vision, "image_index", Real(6));
    Rows({41, 55});
    EXPECT_EQ(Of("wake_sound"), 1);
    Put("super_knockback", 1);
    Put("super_down", 1);
    SetPose(10);
    // Row 55 runs alone here because row 41 is the one that counts invincible steps. Running both
    // would use up one of the sixty before the loop starts.
    Rows({55});
    EXPECT_EQ(Of("super_knockback"), 0);
    EXPECT_EQ(Of("super_down"), 0);
    EXPECT_EQ(Of("wake_sound"), 0);
    for (int32_t step = 1; step <= 60; ++step) {
        Rows({41, 55});
        EXPECT_EQ(Of("invincible"), step < 60 ? 1 : 0) << "step " << step;
    }
}

TEST_F(PlayerDamageTest, WhileTheGuardWindowIsOpenNoContactHurtsHer) {
    CInstance* enemy = Boxed(obj_NSenemy_0_005, 192, kFloorY - 40, 16, 32);
    game.Set(enemy, "invincible", Real(0));
    game.Set(enemy, "attri_number", Real(5));
    game.Set(enemy, "enemy_atk", Real(10));
    Put("guard_on", 1);
    Put("invincible", 1); // whatever this is, the window decides
    for (int32_t step = 1; step <= 9; ++step) {
        // With invincibility cleared before each step, the guard window is what keeps the
        // overlapping enemy from hurting her.
        Put("invincible", 0);
        Rows({41});
        EXPECT_EQ(Hp(), 100) << "step " << step;
        EXPECT_EQ(Of("knock_back"), 0);
    }
    // The window closes before the contact is tested, so its tenth step no longer protects her.
    Rows({41});
    EXPECT_EQ(Of("guard_on"), 0) << "closed on its tenth step";
    EXPECT_LT(Hp(), 100) << "and the same step's contact hurts";
}

TEST_F(PlayerDamageTest, StunBuildsTo100AndPassesIn180CountedStepsFewerWithPresses) {
    game.Set(input, "systembutton_left_count", Real(0));
    game.Set(input, "systembutton_right_count", Real(0));
    Put("stun_damage", 99.9);
    Rows({54});
    EXPECT_EQ(Of("stun"), 0);
    // Fresh presses of left and right in turn from the first step: each
    // step counts 2.5.
    Put("stun_damage", 100);
    int32_t steps = 0;
    do {
        // A count of 1 is a fresh press and 2 a held key, so swapping them gives one new press in
        // each step. At 2.5 counted per step, 180 / 2.5 = 72 steps. The limit of 200 ends the loop
        // if the stun never passes.
        game.Set(input, steps % 2 == 0 ? "systembutton_left_count" : "systembutton_right_count", Real(1));
        game.Set(input, steps % 2 == 0 ? "systembutton_right_count" : "systembutton_left_count", Real(2));
        Rows({54});
        ++steps;
        if (steps == 1) {
            EXPECT_EQ(Of("stun"), 1);
            EXPECT_EQ(Of("stun_damage"), 0);
            EXPECT_EQ(Pose(), 222);
        }
    } while (Of("stun") == 1 && steps < 200);
    EXPECT_EQ(steps, 72);
    EXPECT_EQ(Pose(), 51);
    EXPECT_EQ(Num(game.Get(vision, "ex_image_speed")), 1);

    // A build-up of 40 holds 180 quiet steps, then is gone in 400.
    Put("stun_damage", 40);
    Put("stun_interval", 180);
    for (int32_t step = 0; step < 180; ++step)
        Rows({54});
    EXPECT_EQ(Of("stun_damage"), 40);
    // A build-up of 40 that goes in 400 steps loses 0.1 a step, so about 0.1 is left after 399.
    // The last check allows a small difference for the rounding of repeated subtraction.
    for (int32_t step = 0; step < 399; ++step)
        Rows({54});
    EXPECT_GT(Of("stun_damage"), 0.05);
    Rows({54});
    EXPECT_NEAR(Of("stun_damage"), 0, 1e-6);
}

TEST_F(PlayerDamageTest, ABurnLasts180StepsWithFlamesOnSteps1_17And33) {
    Put("fire_damage", 1);
    std::vector<int32_t> flames;
    size_t made = 0;
    for (int32_t step = 1; step <= 180; ++step) {
        Rows({56});
        const size_t now = game.InstancesOf("total_effect_ob").size();
        // A step is noted whenever the number of effects changes, up or down, so an effect that
        // disappears would be listed as well. The comparison therefore stops at the first three
        // entries, 16 steps apart.
        if (now != made) flames.push_back(step);
        made = now;
    }
    ASSERT_GE(flames.size(), 3u);
    EXPECT_EQ(std::vector<int32_t>(flames.begin(), flames.begin() + 3), (std::vector<int32_t>{1, 17, 33}));
    EXPECT_EQ(Of("fire_damage"), 0) << "out on step 180";
    EXPECT_EQ(Num(game.Get(game.InstancesOf("total_effect_ob")[0], "sprite_index")), 421);
}

} // namespace
