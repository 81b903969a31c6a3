// Boss 130's adds and front limbs on the generated game, running: the
// curving shot's flight, curve and bursts, the falling blade's landing and
// slide, the beam's hit box pushing the heroine away, the pause that holds
// them all, and the front body part's picture.
#include <cmath>
#include <string>
#include <vector>

#include "BeastFixture.h"

// Declared here so that the last test can run the Draw event by hand and look at its calls alone.
extern "C" void vsl_Object_nasu_front_body_ob_Draw_0(CInstance* self, CInstance* other);

namespace {

using vsl::Real;

class BeastAdds : public BeastTest {
public:
    // Set in the constructor, which GoogleTest runs before SetUp, so the flag already holds when
    // the fixture is set up.
    BeastAdds() { m_addsInert = false; }

protected:
    // The last test reads the arguments of these logged draws from game.calls.
    void PrepareBeast() override { game.LogCalls({"draw_sprite_ext"}); }
    // A shot as the beast makes it.
    CInstance* Shot(int32_t object, double x, double y, double dir, double rot = 0) {
        // Directions are in degrees with 0 straight down, 90 to the right and -90 to the left. The
        // rot argument reaches object 131 only and is ignored for the others.
        CInstance* shot = Spawn(object, x, y);
        Put(shot, "set_dir", dir);
        if (object == obj_NSenemy_0_131) Put(shot, "rot", rot);
        return shot;
    }
    std::vector<CInstance*> Effects() { return game.InstancesOf("total_effect_ob"); }
    // Runs one whole frame itself, so a loop that calls it must not call Frame as well. Clearing
    // the value first means that what is read back was set during that frame.
    double Shake() {
        Put(n.scroll, "vertical_shake", 0);
        game.Frame();
        return Of(n.scroll, "vertical_shake");
    }
};

TEST_F(BeastAdds, TheCurvingShotSpeedsUpToSevenAndTurnsByHalfItsRate) {
    for (double rot : {0.0, 4.0}) {
        SCOPED_TRACE(rot);
        CInstance* shot = Shot(obj_NSenemy_0_131, kMiddle, 1800, 90, rot);
        double x = Of(shot, "x");
        for (int32_t f = 1; f <= 40; ++f) {
            game.Frame();
            // At rot 4 the shot turns 2 degrees a step, from 90 down to 10 after forty steps.
            ASSERT_NEAR(Of(shot, "set_dir"), 90 - rot * 0.5 * f, 1e-9);
            // The speed grows by 0.1 a step from 4 and reaches 7 at step 30. Later steps are
            // covered by the single check after the loop, which shows that it stays there.
            if (f <= 30) {
                ASSERT_NEAR(Of(shot, "set_speed"), std::min(4 + 0.1 * f, 7.0), 1e-9) << f;
            }
            if (rot == 0) {
                EXPECT_EQ(Of(shot, "y"), 1800) << "straight";
                EXPECT_GT(Of(shot, "x"), x);
                EXPECT_EQ(Of(shot, "knockback_dir"), -1) << "moving right pushes her right";
            }
            x = Of(shot, "x");
        }
        EXPECT_NEAR(Of(shot, "set_speed"), 7, 1e-6);
        // The second argument, 0, removes the instance without running its Destroy event, so
        // nothing from this case spills into the next.
        B("instance_destroy", {Real(shot->id), Real(0)});
    }
}

TEST_F(BeastAdds, TheCurvingShotBurstsInTheFloorInTheColourOfItsElement) {
    struct Case {
        double element;
        int32_t r, g, b;
    };
    for (const Case c : {Case{0, 169, 197, 255}, Case{1, 255, 209, 106}}) {
        SCOPED_TRACE(c.element);
        // Starts 20 pixels above the floor, heading straight down. At a little over 4 pixels a
        // step, four steps cover about 17 and the fifth passes 20, hence the life of 5 below.
        CInstance* shot = Shot(obj_NSenemy_0_131, kMiddle, kGround - 20, 0);
        Put(shot, "attri_number", c.element);
        // Kept as a number because the shot removes itself while its life is being counted.
        const int32_t id = shot->id;
        const size_t before = Effects().size();
        EXPECT_EQ(LifeOf(id, 30), 5) << "the step it enters the floor";
        ASSERT_EQ(Effects().size(), before + 1);
        CInstance* burst = Effects().back();
        EXPECT_EQ(Of(burst, "sprite_index"), 423);
        // Colours are packed with red in the low byte: 169, 197, 255 gives 169 + 50432 + 16711680
        // = 16762281.
        EXPECT_EQ(Of(burst, "image_blend"), c.r + 256 * c.g + 65536 * c.b);
    }
    // Far off the view it goes without a burst.
    CInstance* far = Shot(obj_NSenemy_0_131, kViewLeft - 100, kViewTop + 100, -90);
    const size_t before = Effects().size();
    EXPECT_EQ(LifeOf(far->id, 5), 1);
    EXPECT_EQ(Effects().size(), before);
}

TEST_F(BeastAdds, TheBladeLandsFlatWithOneShakeAndSlidesTheWayItFell) {
    struct Case {
        double dir, slide, xscale;
    };
    for (const Case c : {Case{-20, -90, -1}, Case{20, 90, 1}}) {
        SCOPED_TRACE(c.dir);
        CInstance* blade = Shot(obj_NSenemy_0_132, kMiddle, kGround - 100, c.dir);
        int32_t shakes = 0, landedAt = 0;
        for (int32_t f = 1; f <= 20; ++f) {
            // This call also advances the game, so the loop has no Frame of its own.
            if (Shake() == 1) ++shakes;
            // Landing shows as the direction snapping from the falling angle to level, 90 or -90;
            // the first such step is kept.
            if (landedAt == 0 && Of(blade, "set_dir") == c.slide) landedAt = f;
            if (landedAt == 0) {
                EXPECT_EQ(Of(blade, "image_angle"), c.dir);
            }
        }
        // 8 x cos 20 is about 7.52 pixels down a step, so 13 steps cover about 97.7 and the 14th
        // passes 100.
        EXPECT_EQ(landedAt, 14) << "100 pixels at 8 x cos 20 a step";
        EXPECT_EQ(shakes, 1) << "on the first landing step only";
        EXPECT_EQ(Of(blade, "y"), kGround);
        EXPECT_EQ(Of(blade, "image_angle"), 0);
        EXPECT_EQ(Of(blade, "image_xscale"), c.xscale);
        EXPECT_EQ(Of(blade, "sprite_index"), 729);
        const double x = Of(blade, "x");
        game.Frame();
        EXPECT_NEAR(Of(blade, "x") - x, 8 * c.xscale, 1e-6) << "8 a step along the floor";
        B("instance_destroy", {Real(blade->id), Real(0)});
    }
}

TEST_F(BeastAdds, TheBeamsBoxPushesHerAwayWithTheStrongKnockBackAndStuns) {
    constexpr int32_t kHeroineMask = 961;
    game.BoxSprite(kHeroineMask, 16, 48, 8, 48);
    Put(n.player, "sprite_index", kHeroineMask);
    Put(n.player, "def_power", 0);
    game.Set(n.player, "stone_ene", B("array_create", {Real(0)}));
    Put(n.input, "ignore_A", 0);
    for (double dir : {80.0, -80.0}) {
        SCOPED_TRACE(dir);
        CInstance* box = Shot(obj_NSenemy_0_133, kMiddle, kGround - 200, dir);
        // The box is stretched to its full size in its first running step, so this frame must come
        // before the hit is tried.
        game.Frame();
        EXPECT_EQ(Of(box, "image_xscale"), 1.5);
        EXPECT_EQ(Of(box, "image_yscale"), 16);
        EXPECT_EQ(Of(box, "image_angle"), dir);
        // She stands on the box's line, a little along it.
        const double along = 64;
        // With 0 pointing down, sine gives x and cosine gives y. For 80 degrees, 64 along the line
        // is about 63 to the right and 11 down.
        PlayerAt(kMiddle + std::sin(dir * M_PI / 180) * along,
                 kGround - 200 + std::cos(dir * M_PI / 180) * along + 24);
        // The first direction's hit leaves the knock-back and stun values set; without this reset
        // the second could pass or fail on leftovers.
        for (const char* name :
             {"knock_back_count", "invincible", "destroy", "skill_invincible", "guard_on", "crouchdown",
              "sliding", "stop", "stun", "stun_damage", "knock_back", "super_knockback"})
            Put(n.player, name, 0);
        game.SetGlobal("hp", Real(100));
        // Calls the damage script directly, with no frame in between, so the values read below
        // come from this one call.
        vsl::CallScript(vsl_Script_player_damage_script, n.player, n.player);
        EXPECT_EQ(Num(game.GetGlobal("hp")), 50);
        EXPECT_EQ(Of(n.player, "super_knockback"), 1);
        EXPECT_EQ(Of(n.player, "knockback_dir"), dir > 0 ? -1 : 1) << "pushed the way the beam points";
        EXPECT_EQ(Of(n.player, "stun_damage"), 100);
        B("instance_destroy", {Real(box->id), Real(0)});
    }
}

TEST_F(BeastAdds, WhilePausedNoneMovesOrTurns) {
    CInstance* shot = Shot(obj_NSenemy_0_131, kMiddle, 1800, 90, 4);
    CInstance* blade = Shot(obj_NSenemy_0_132, kMiddle, 1800, 20);
    CInstance* box = Shot(obj_NSenemy_0_133, kMiddle, 1800, 80);
    Hold(n.input, 1, 1, 0);
    game.Frames(5);
    for (CInstance* add : {shot, blade, box}) {
        EXPECT_EQ(Of(add, "x"), kMiddle);
        EXPECT_EQ(Of(add, "y"), 1800);
    }
    EXPECT_EQ(Of(shot, "set_dir"), 90);
    // Still 0, whereas a running shot that moves right has -1 here.
    EXPECT_EQ(Of(shot, "knockback_dir"), 0);
    EXPECT_EQ(Of(box, "knockback_dir"), 0);
    EXPECT_EQ(Of(box, "image_yscale"), 1) << "not yet stretched";
    Hold(n.input, 0, 0, 0);
    game.Frame();
    // One step at rot 4 turns 2 degrees. Had the five paused steps been counted as well, the
    // direction would be 78.
    EXPECT_EQ(Of(shot, "set_dir"), 88);
}

TEST_F(BeastAdds, TheFrontLimbsFaceTheBeastsWayHideInTheBlinkAndGoWithIt) {
    CInstance* beast = Standing(false);
    CInstance* limbs = game.InstancesOf("nasu_front_body_ob").at(0);
    for (double s : {1.0, -1.0}) {
        SCOPED_TRACE(s);
        Put(beast, "image_xscale", s);
        Put(beast, "body_rot", 0);
        // 187 ahead of the beast, on the side it faces, is the paw's resting place, where the arm
        // has no rotation.
        Put(beast, "front_hand_x", Of(beast, "x") + 187 * s);
        // Cleared just before the draw so that the count below holds this draw alone.
        game.calls.clear();
        vsl_Object_nasu_front_body_ob_Draw_0(limbs, limbs);
        // An ASSERT, because the entries up to calls[2] are indexed next. In draw_sprite_ext's
        // arguments 0 is the sprite, 2 the x, 4 the x scale and 6 the angle.
        ASSERT_EQ(game.calls.size(), 3u);
        const auto& arm = game.calls[0].args;
        EXPECT_EQ(Num(arm[0]), 716);
        // The arm is drawn 14 behind the hand, so at rest 173 from the beast's x on its facing
        // side.
        EXPECT_NEAR(Num(arm[2]), Of(beast, "front_hand_x") - 14 * s, 1e-6);
        EXPECT_EQ(Num(arm[4]), s);
        EXPECT_NEAR(Num(arm[6]), 0, 1e-9) << "the paw at rest: unrotated";
        EXPECT_EQ(Num(game.calls[2].args[0]), 721);
        EXPECT_NEAR(Num(game.calls[2].args[2]), Of(beast, "leg_x"), 1e-6);
    }
    Put(beast, "des_flash", 1);
    game.calls.clear();
    vsl_Object_nasu_front_body_ob_Draw_0(limbs, limbs);
    EXPECT_TRUE(game.calls.empty());
    // Read while the limbs still exist, since the last check needs the id after they are gone.
    const int32_t id = limbs->id;
    // The beast goes without its Destroy event, so that event can't be what takes the limbs away.
    B("instance_destroy", {Real(beast->id), Real(0)});
    game.calls.clear();
    vsl_Object_nasu_front_body_ob_Draw_0(limbs, limbs);
    EXPECT_TRUE(game.calls.empty());
    EXPECT_FALSE(Alive(id));
}

} // namespace
