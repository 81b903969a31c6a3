// The companion spirit: following and form, the attack levels and the
// search, and the trail travel with its call-back.
#include <cmath>

#include "SpiritFixture.h"

namespace {

using vsl::Real;

// Checks how the companion floats beside the heroine, hunts enemies and travels as a trail of four
// lights. Tests place a spirit with Spirit, which still has to arrive, or Present, which is
// already at rest, then write its state fields directly to enter a phase without playing up to it.
// The derived fixtures add draw logging, a timed attack run and a spirit placed far from the
// heroine. Checks are tied to exact frames, so an added or dropped Frames call shifts the expected
// values.
class Companion : public SpiritTest {
protected:
    // Counts the shots of both elements, so the attack tests need not know which one the spirit
    // fires.
    size_t Shots() { return Count("fairy_kaze_bullet") + Count("fairy_fire_bullet"); }
};

TEST_F(Companion, SettlesBesideAStillHeroineAndTurnsWithHer) {
    // At the target point already, so the anchor never moves.
    CInstance* f = Spirit(288, 176);
    // One count per frame gives 150. The horizontal offset is sin 150 x 12 = 6 and the vertical
    // one, at twice the angle, cos 300 x 12 = 6, so the spirit floats at about (294, 182) while
    // its anchor stays at (288, 176).
    game.Frames(150);
    EXPECT_DOUBLE_EQ(Of(f, "xpos"), 288);
    EXPECT_DOUBLE_EQ(Of(f, "ypos"), 176);
    const double count = Of(f, "count");
    EXPECT_DOUBLE_EQ(count, 150);
    EXPECT_NEAR(Of(f, "x"), 288 + std::sin(count * M_PI / 180) * 12, 1e-3);
    EXPECT_NEAR(Of(f, "y"), 176 + std::cos(count * 2 * M_PI / 180) * 12, 1e-3);
    EXPECT_DOUBLE_EQ(Of(f, "image_xscale"), 1);
    Put(n.player, "player_dir", -1);
    game.Frames(1);
    EXPECT_DOUBLE_EQ(Of(f, "image_xscale"), -1);
    // Turning the heroine moves the target across to 352. The anchor closes 1 percent of the gap
    // in a step: 64 x 0.01 = 0.64, so it stands at 288.64, while the facing flips at once.
    EXPECT_NEAR(Of(f, "xpos"), 288 + (352 - 288) * 0.01, 1e-9);
}

TEST_F(Companion, ArrivesStretched) {
    Put(n.player, "player_dir", -1);
    CInstance* f = Spirit(352, 176);
    game.Frames(1);
    // The width grows by 0.1 a step towards the facing, and the height follows 4 - 3 x the width:
    // 3.7 after one step, 1 after ten. The scales of 0 and 2 set by Spirit do not last beyond the
    // first step.
    EXPECT_NEAR(Of(f, "image_xscale"), -0.1, 1e-6);
    EXPECT_NEAR(Of(f, "image_yscale"), 3.7, 1e-6);
    game.Frames(9);
    EXPECT_NEAR(Of(f, "image_xscale"), -1, 1e-9);
    EXPECT_NEAR(Of(f, "image_yscale"), 1, 1e-9);
}

class SpiritDrawn : public Companion {
protected:
    void PrepareSpirit() override { game.LogCalls({"draw_sprite_ext", "gpu_set_fog"}); }
};

TEST_F(SpiritDrawn, OnceAtRestWithAGlowWhileCharging) {
    CInstance* f = Present(288, 176);
    game.Frames(2);
    // Throws away the calls of the first two frames, so the next TakeCalls holds those of one
    // frame only.
    game.TakeCalls();
    game.Frames(1);
    std::vector<std::string> calls = game.TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("draw_sprite_ext(139,", 0), 0u) << calls[0];
    Put(f, "attack_on_count", 80);
    game.Frames(1);
    calls = game.TakeCalls();
    // The normal draw comes first, then fog on, the same kind of draw again, and fog off. Full fog
    // paints the sprite in one flat colour, here 16777215, white, logged in six digits as
    // 1.67772e+07. The last call matters because fog left on would colour whatever is drawn
    // afterwards.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1], "gpu_set_fog(1,1.67772e+07,0,1)");
    // Alpha is the last argument of draw_sprite_ext, so the closing bracket in the pattern ties
    // the 0.5 to it and to no other argument.
    EXPECT_NE(calls[2].find(",0.5)"), std::string::npos) << calls[2];
    EXPECT_EQ(calls[3], "gpu_set_fog(0,1.67772e+07,0,0)");
    // Riding as its trail it is not drawn, whatever the charge.
    Put(f, "line_scale", 0);
    game.Frames(1);
    EXPECT_TRUE(game.TakeCalls().empty());
}

TEST_F(Companion, NoElementMakesEverySpiritLeaveInElevenSteps) {
    CInstance* a = Present(288, 176);
    // The second spirit has element 1 and the first element 0, which shows that leaving does not
    // depend on a spirit's own element.
    CInstance* b = Present(300, 170, 1);
    game.SetGlobal("attribute", Real(-1));
    // After ten steps both are stretched to width 2 and flattened to height 0 but still exist, so
    // their fields can be read. The eleventh step removes them.
    game.Frames(10);
    EXPECT_TRUE(Alive(a));
    EXPECT_TRUE(Alive(b));
    EXPECT_NEAR(Of(a, "image_xscale"), 2, 1e-9);
    EXPECT_NEAR(Of(a, "image_yscale"), 0, 1e-9);
    game.Frames(1);
    EXPECT_EQ(Count("fairy"), 0u);
}

TEST_F(Companion, PauseFreezesItTheTimeStopDoesNot) {
    CInstance* f = Present(288, 176);
    game.Frames(5);
    Pause(true);
    const double x = Of(f, "x"), count = Of(f, "count");
    game.Frames(5);
    EXPECT_DOUBLE_EQ(Of(f, "x"), x);
    EXPECT_DOUBLE_EQ(Of(f, "count"), count);
    Pause(false);
    // This is the heroine's own pause field, not the input manager's that Pause sets. The count
    // must go on by one a frame under it.
    Put(n.player, "pause", 1);
    game.Frames(5);
    EXPECT_DOUBLE_EQ(Of(f, "count"), count + 5);
}

// A present spirit beside a fighting heroine with an inert enemy aligned
// in front of it: the frames (from the first) in which the attack starts,
// the shot appears and the attack ends.
struct AttackSteps {
    // Frames are numbered from 1, so -1 cannot be mistaken for a real frame and means the event
    // was not seen.
    int start = -1, shot = -1, end = -1;
};

class SpiritAttack : public Companion {
protected:
    // The enemy at y 182 is 6 pixels below the spirit's resting height, well inside the vertical
    // reach of an attack. fighting_true has to be set here because SetUp clears it.
    AttackSteps Run(double level, int frames) {
        game.SetGlobal("exitem_A", Real(level));
        PlayerAt(320, 240);
        Put(n.player, "fighting_true", 1);
        Foe(400, 182);
        CInstance* f = Present(288, 176);
        AttackSteps s;
        for (int i = 1; i <= frames; ++i) {
            game.Frames(1);
            const bool on = Of(f, "attack_on") > 0.5;
            // The first sighting is kept and later frames do not overwrite it. The end also needs
            // a start, otherwise the idle frames before the attack would count as its end.
            if (on && s.start < 0) s.start = i;
            if (Shots() > 0 && s.shot < 0) s.shot = i;
            if (!on && s.start > 0 && s.end < 0) s.end = i;
        }
        return s;
    }
};

TEST_F(SpiritAttack, LevelsSetTheShotAndTheEnd) {
    const AttackSteps one = Run(1, 260);
    ASSERT_GT(one.start, 0);
    // Both ends are counted, hence the + 1: an attack starting in frame 10 fires in frame 169, its
    // 160th step. The 260 frames suffice if the attack starts by frame 61.
    EXPECT_EQ(one.shot - one.start + 1, 160);
    EXPECT_EQ(one.end - one.start + 1, 200);
}

TEST_F(SpiritAttack, LevelTwoIsFaster) {
    const AttackSteps two = Run(2, 200);
    ASSERT_GT(two.start, 0);
    // The charge drops from 160 steps to 107, but the part after the shot keeps its length: 200 -
    // 160 and 147 - 107 are both 40.
    EXPECT_EQ(two.shot - two.start + 1, 107);
    EXPECT_EQ(two.end - two.start + 1, 147);
}

TEST_F(SpiritAttack, LevelZeroNeverHunts) {
    const AttackSteps none = Run(0, 120);
    EXPECT_EQ(none.start, -1);
    EXPECT_EQ(Shots(), 0u);
    // With level 0 the spirit does not even enter the hunting mode, so the missing shot is not
    // just a late one.
    EXPECT_DOUBLE_EQ(Of(game.InstancesOf("fairy")[0], "attack_mode"), 0);
}

TEST_F(Companion, AttackStartsOnlyWithin32PixelsVertically) {
    for (auto [dy, starts] : {std::pair{-33.0, false}, {-32.0, true}, {33.0, false}, {32.0, true}}) {
        CInstance* f = Present(288, 176);
        CInstance* e = Foe(400, 176 + dy);
        Put(f, "x", 288);
        Put(f, "y", 176);
        // Mode and target are written by hand, which skips the search and leaves the height
        // difference to decide. The limit is inclusive on both sides: 32 above or below starts the
        // attack, 33 does not.
        Put(f, "attack_mode", 1);
        Put(f, "attack_enemy", e->id);
        game.Frames(1);
        EXPECT_EQ(Of(f, "attack_on") > 0.5, starts) << "dy " << dy;
        B("instance_destroy", {Real(f->id)});
        B("instance_destroy", {Real(e->id)});
        game.Frames(1);
    }
}

TEST_F(Companion, SearchTakesTheNearestEarlierAndSkipsOtherKinds) {
    CInstance* f = Present(288, 176);
    // The search point is (352, 176) for a spirit at rest there; move it
    // by hand each time, as the spirit drifts.
    CInstance* first = Foe(352, 126);
    // Both enemies are 50 pixels from the search point, one above and one below. The two of other
    // kinds are 6 and 4 pixels from it and would win on distance if the search did not skip them.
    CInstance* second = Foe(352, 226);
    CInstance* kindA = Make(obj_NSenemy_a_00, 352, 170);
    CInstance* kindB = Make(obj_NSenemy_b_00, 352, 180);
    // Masked like the stand-ins, so the view's rectangle finds them.
    for (CInstance* k : {kindA, kindB}) {
        Put(k, "sprite_index", kEnemySprite);
        Put(k, "invincible", 0);
    }
    Put(f, "x", 288);
    Put(f, "y", 176);
    Put(f, "attack_search", 1);
    game.Frames(1);
    // Of the two at the same distance, the one earlier in the view's list.
    const double xx = 0, yy = 0;
    // The order of the view's list is not known in advance, so the test asks the collision script
    // for the list and finds both ids in it. The caller owns the list and has to destroy it.
    ScriptValue list = game::RunScript(vsl_Script_collision_r, f, f, Real(xx), Real(yy), Real(xx + 640),
                                       Real(yy + 360), Real(-3), Real(0), Real(1));
    int32_t firstAt = -1, secondAt = -1;
    const int32_t size = static_cast<int32_t>(Num(B("ds_list_size", {list})));
    for (int32_t i = 0; i < size; ++i) {
        const double id = Num(B("ds_list_find_value", {list, Real(i)}));
        if (id == first->id) firstAt = i;
        if (id == second->id) secondAt = i;
    }
    B("ds_list_destroy", {list});
    // An enemy absent from the list would keep -1 and pass for the earlier one, so both must be
    // found before the order is compared.
    ASSERT_GE(firstAt, 0);
    ASSERT_GE(secondAt, 0);
    EXPECT_DOUBLE_EQ(Of(f, "attack_enemy"), firstAt < secondAt ? first->id : second->id);
    EXPECT_DOUBLE_EQ(Of(f, "attack_search"), 0);
}

TEST_F(Companion, SearchWaitsOutBlockedInput) {
    CInstance* f = Present(288, 176);
    CInstance* e = Foe(352, 176);
    Put(n.input, "ignore_A", 1);
    Put(f, "attack_search", 1);
    // Blocked input holds the request back without dropping it: attack_search stays 1 for as long
    // as ignore_A is set, and one frame after it clears the target is found.
    game.Frames(3);
    EXPECT_DOUBLE_EQ(Of(f, "attack_search"), 1);
    EXPECT_DOUBLE_EQ(Of(f, "attack_enemy"), -1);
    Put(n.input, "ignore_A", 0);
    game.Frames(1);
    EXPECT_DOUBLE_EQ(Of(f, "attack_enemy"), e->id);
}

class SpiritTrail : public Companion {
protected:
    // A present spirit 100 pixels right of the point above the heroine.
    CInstance* Far() {
        PlayerAt(320, 240);
        return Present(420, 192);
    }
};

TEST_F(SpiritTrail, ShrinksThenReleasesFourLights) {
    CInstance* f = Far();
    // The scale falls by 0.2 a step and reaches 0 in the fifth. The lights must not appear yet;
    // they come in the sixth step.
    for (double scale : {0.8, 0.6, 0.4, 0.2, 0.0}) {
        game.Frames(1);
        EXPECT_NEAR(Of(f, "line_scale"), scale, 1e-9);
        EXPECT_EQ(Count("fairy_line_effect_ob"), 0u);
    }
    // Taken before the releasing step, because the lights start from where the spirit stood at its
    // beginning.
    const double x = Of(f, "x"), y = Of(f, "y");
    game.Frames(1);
    const auto lights = game.InstancesOf("fairy_line_effect_ob");
    ASSERT_EQ(lights.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // line_ob is an array of ids by now, and its order decides the roles: lights 0 and 1 get
        // side_move 0, lights 2 and 3 get 1, and the starting counts are 0, 36, 72 and 108.
        CInstance* light = game.Find(static_cast<int32_t>(Of(f, "line_ob", static_cast<int32_t>(i))));
        ASSERT_NE(light, nullptr);
        EXPECT_DOUBLE_EQ(Of(light, "x"), x);
        EXPECT_DOUBLE_EQ(Of(light, "y"), y);
        EXPECT_DOUBLE_EQ(Of(light, "side_move"), i >= 2 ? 1 : 0) << i;
        EXPECT_DOUBLE_EQ(Of(light, "huwahuwa_count"), 36.0 * i);
    }
    // It rides on their mean from that step on.
    EXPECT_DOUBLE_EQ(Of(f, "xpos"), x);
    EXPECT_DOUBLE_EQ(Of(f, "ns_span"), 0);
}

TEST_F(SpiritTrail, CallBackRegrowsAndRemovesTheLights) {
    CInstance* f = Far();
    // Five steps to shrink, one to release the lights and two of riding on them.
    game.Frames(8);
    ASSERT_EQ(Count("fairy_line_effect_ob"), 4u);
    // Near the heroine again, 239 steps counted: step S calls back.
    PlayerAt(Of(f, "x"), Of(f, "y") + 48);
    // Set one short of 240, so that the call-back comes in the next frame without playing out the
    // whole ride.
    Put(f, "line_count", 239);
    game.Frames(1);
    EXPECT_DOUBLE_EQ(Of(f, "line_back"), 1);
    // From S the spirit stays hidden for eight steps, regrows over five with the lights still
    // there, and the lights go in the step after, S + 14.
    for (int step = 1; step <= 8; ++step) {
        game.Frames(1);
        EXPECT_NEAR(Of(f, "line_scale"), 0, 1e-9) << "S + " << step;
    }
    for (double scale : {0.2, 0.4, 0.6, 0.8, 1.0}) {
        game.Frames(1);
        EXPECT_NEAR(Of(f, "line_scale"), scale, 1e-9);
        EXPECT_EQ(Count("fairy_line_effect_ob"), 4u);
    }
    game.Frames(1);
    EXPECT_EQ(Count("fairy_line_effect_ob"), 0u);
    EXPECT_DOUBLE_EQ(Of(f, "line_mode"), 0);
    // The array of ids gives way to a plain -1, so no id of a removed light is left behind.
    EXPECT_DOUBLE_EQ(Of(f, "line_ob"), -1);
}

TEST_F(SpiritTrail, NoTravelStartsWhileHunting) {
    CInstance* f = Far();
    Put(f, "attack_mode", 1);
    // Six steps are enough for a free spirit at this distance to shrink and release its lights, so
    // an unchanged scale of 1 shows that hunting holds the travel back.
    game.Frames(6);
    EXPECT_DOUBLE_EQ(Of(f, "line_mode"), 0);
    EXPECT_DOUBLE_EQ(Of(f, "line_scale"), 1);
}

} // namespace
