// The water serpent's laser, drain shot, trail and leaping body on the
// generated game, each made as the serpent makes it.
#include <cmath>
#include <string>
#include <vector>

#include "BossFixture.h"

namespace {

using vsl::Real;

// Makes the serpent's projectiles and its leaping body directly, without the boss, and checks
// their flight, damage state and end frame by frame. A test sets on the new instance what the
// serpent would hand over, such as set_dir, the element or the target, and must do so before the
// first game.Frame(), which already acts on it. Directions are shared by all of them: 0 is down,
// 90 right, 180 up, 270 left. An invincible value of 3 marks the steps in which a laser or trail
// hurts, 2 the harmless ones.
class WaterSerpentShots : public BossTest {
protected:
    // A laser at (x, y) pointing along `dir`, on the test's collision tiles.
    CInstance* Laser(double x, double y, double dir) {
        CInstance* laser = Make(obj_NSenemy_0_013, x, y, 301);
        Put(laser, "set_dir", dir);
        Put(laser, "image_angle", dir);
        // A negative m_tiles means there is no tile map to hand over, and the laser keeps its own
        // value.
        if (m_tiles >= 0) Put(laser, "collision_Tiles", m_tiles);
        return laser;
    }
};

TEST_F(WaterSerpentShots, TheLaserSplashesAtTheLastFreePointBeforeTheGround) {
    ArenaFloor();
    struct Case {
        double above;     // the floor's surface below the origin
        bool splash;
        double splashAt;  // pixels along the beam
    };
    // From 110 above the floor the splash comes 108 along the beam, 2 pixels short of the surface.
    // From 98 above, the ground is too near the origin and there is no splash at all.
    for (const Case c : {Case{110, true, 108}, Case{98, false, 0}}) {
        SCOPED_TRACE(c.above);
        game.LogInstances();
        game.instanceLog.clear();
        CInstance* laser = Laser(5800, kFloor - c.above, 0);
        game.Frame();
        const std::vector<CInstance*> drops = game.InstancesOf("mizushibuki_ob");
        const std::vector<CInstance*> splashes = game.InstancesOf("mizusibuki_maker");
        if (!c.splash) {
            EXPECT_TRUE(drops.empty());
            EXPECT_TRUE(splashes.empty());
        } else {
            ASSERT_EQ(drops.size(), 1u);
            ASSERT_EQ(splashes.size(), 1u);
            const double at = kFloor - c.above + c.splashAt;
            // The drop is scattered around the splash point, up to 8 pixels here, while the splash
            // itself is exact in y and scattered only in x.
            EXPECT_NEAR(Of(drops[0], "y"), at, 8.001);
            EXPECT_EQ(Of(splashes[0], "y"), at);
            EXPECT_NEAR(Of(splashes[0], "x"), 5800, 4.001);
            EXPECT_GE(Of(drops[0], "gravity_C"), -8);
            EXPECT_LT(Of(drops[0], "gravity_C"), -4);
            EXPECT_EQ(Of(splashes[0], "depth"), 300);
            EXPECT_EQ(Of(n.audio, "loop_audio_40"), 1);
        }
        B("instance_destroy", {Real(laser->id), Real(0)});
        // The case with a splash runs first, so its drops and splashes must go before the next
        // case expects none.
        for (const char* e : {"mizushibuki_ob", "mizusibuki_maker"})
            for (CInstance* i : game.InstancesOf(e))
                B("instance_destroy", {Real(i->id), Real(0)});
        Put(n.audio, "loop_audio_40", 0);
    }
}

TEST_F(WaterSerpentShots, TheLaserPushesAwayFromItsSideAndFadesHarmlesslyInTenSteps) {
    struct Case {
        double dir, knockback;
    };
    // Only the beam to the right (90) pushes with -1. Straight down and straight up have no side
    // of their own and count as 1, like the beam to the left.
    for (const Case c : {Case{0, 1}, Case{180, 1}, Case{90, -1}, Case{270, 1}}) {
        CInstance* laser = Laser(5800, 4100, c.dir);
        game.Frame();
        EXPECT_EQ(Of(laser, "knockback_dir"), c.knockback) << c.dir;
        EXPECT_EQ(Of(laser, "image_yscale"), 20);
        B("instance_destroy", {Real(laser->id), Real(0)});
    }
    CInstance* laser = Laser(5800, 4100, 0);
    // The number is kept because the pointer must not be used once the laser is gone.
    const int32_t id = laser->id;
    game.Frames(3);
    EXPECT_EQ(Of(laser, "invincible"), 3);
    Put(laser, "des", 1);
    for (int32_t step = 1; step <= 10; ++step) {
        game.Frame();
        ASSERT_TRUE(Alive(id)) << step;
        EXPECT_EQ(Of(laser, "invincible"), 2);
        // At step 10 the width is already 0 but the laser still exists; it goes one step later.
        EXPECT_NEAR(Of(laser, "image_xscale"), 1 - 0.1 * step, 1e-6);
    }
    game.Frame();
    EXPECT_FALSE(Alive(id)) << "the eleventh fade step ends it";
}

// The target is 300 pixels away and the offsets fit 300 x (1 - cos(2 degrees x step)): 0.18 at
// step 1, 300 at step 45, 599.8 at step 89. The trail is thus fastest at its target and slows down
// again as far beyond it.
TEST_F(WaterSerpentShots, TheTrailFliesEasedToItsTargetAndOnAndHurtsOnlyAroundItsArrival) {
    CInstance* trail = Make(obj_NSenemy_0_015, kViewX + 20, kViewY + 100, 660);
    const int32_t id = trail->id;
    Put(trail, "start_x", kViewX + 20);
    Put(trail, "end_x", kViewX + 320);
    Put(trail, "end_y", kViewY + 100);
    const double x0 = kViewX + 20;
    for (int32_t step = 1; step <= 90; ++step) {
        game.Frame();
        // The trail ends in this step, so the loop has to stop before anything is read from it.
        if (step == 90) {
            EXPECT_FALSE(Alive(id));
            break;
        }
        const double x = Of(trail, "x") - x0;
        if (step == 1) {
            EXPECT_NEAR(x, 0.18, 0.01);
        }
        if (step == 45) {
            EXPECT_NEAR(x, 300, 1e-3);
        }
        if (step == 89) {
            EXPECT_NEAR(x, 599.8, 0.1);
        }
        // Eleven harmful steps, five on either side of the arrival at step 45.
        EXPECT_EQ(Of(trail, "invincible"), step >= 40 && step <= 50 ? 3 : 2) << step;
        if (step == 45) {
            EXPECT_EQ(Of(trail, "depth"), 100);
        }
    }
}

TEST_F(WaterSerpentShots, TheDrainShotFliesStraightAndBurstsOnTheGround) {
    ArenaFloor();
    struct Case {
        double dir, element, dx, dy, sprite;
    };
    // The speed is 4 pixels a step. Element 0 shows sprite 494 and element 1 sprite 493.
    for (const Case c : {Case{0, 0, 0, 4, 494}, Case{90, 1, 4, 0, 493}, Case{180, 0, 0, -4, 494}}) {
        SCOPED_TRACE(c.dir);
        CInstance* shot = Make(obj_NSenemy_0_014, 5800, 4100, 299);
        Put(shot, "set_dir", c.dir);
        Put(shot, "attribute", c.element);
        game.Frame();
        EXPECT_NEAR(Of(shot, "x"), 5800 + c.dx, 1e-4);
        EXPECT_NEAR(Of(shot, "y"), 4100 + c.dy, 1e-4);
        EXPECT_EQ(Of(shot, "sprite_index"), c.sprite);
        EXPECT_EQ(Of(shot, "attri_number"), c.element) << "the heroine of this element drinks it";
        B("instance_destroy", {Real(shot->id), Real(0)});
    }
    // It starts 2 pixels above the floor, less than one 4-pixel step, so a single frame is enough
    // for the burst.
    CInstance* shot = Make(obj_NSenemy_0_014, 5800, kFloor - 2, 299);
    const int32_t id = shot->id;
    Put(shot, "collision_Tiles", m_tiles);
    Put(shot, "attribute", 1);
    game.Frame();
    EXPECT_FALSE(Alive(id));
    const std::vector<CInstance*> puffs = game.InstancesOf("total_effect_ob");
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(Of(puffs[0], "sprite_index"), 423);
    // GameMaker colours keep red in the lowest byte: red 255, green 148, blue 53.
    EXPECT_EQ(Of(puffs[0], "image_blend"), 255 + 148 * 256 + 53 * 65536);
}

// The damage rules on the heroine touching a drain shot: drunk for magic
// by her own element, a hurt otherwise, and the shot flies on.
TEST_F(WaterSerpentShots, ADrainShotOfHerElementIsDrunkForMagic) {
    constexpr int32_t kHeroineMask = 961;
    game.BoxSprite(kHeroineMask, 16, 48, 8, 48);
    PlayerAt(5800, 4140);
    Put(n.player, "sprite_index", kHeroineMask);
    Put(n.player, "player_dir", 1);
    Put(n.player, "def_power", 3);
    game.Set(n.player, "stone_ene", B("array_create", {Real(0)}));
    for (const char* name : {"OS"})
        game.SetGlobal(name, Real(0));
    game.SetGlobal("extra_round_D", Real(300));
    game.SetGlobal("extra_round_E", Real(300));
    struct Case {
        double shot, hp, mp;
    };
    // The heroine has element 1. Her own element leaves hp at 100 and adds 15 magic to the 20; the
    // other one takes 12 hp and leaves the magic alone.
    for (const Case c : {Case{1, 100, 35}, Case{0, 88, 20}}) {
        SCOPED_TRACE(c.shot);
        game.SetGlobal("attribute", Real(1));
        game.SetGlobal("hp", Real(100));
        game.SetGlobal("mp", Real(20));
        // Cleared for each case, so that no state left by an earlier touch, such as invincibility
        // or a knock-back, changes the result of the next.
        for (const char* name : {"knock_back_count", "invincible", "destroy", "skill_invincible", "guard_on", "crouchdown",
                                 "sliding", "stop", "stun", "poison_count", "recovery_effect_rot", "stun_damage",
                                 "knock_back", "hit_stop_count"})
            Put(n.player, name, 0);
        CInstance* shot = Make(obj_NSenemy_0_014, 5800, 4100, 299);
        Put(shot, "attribute", c.shot);
        game.Frame();
        // The damage script is called by hand with the player as both self and other, after a
        // frame in which the shot has run its own step.
        vsl::CallScript(vsl_Script_player_damage_script, n.player, n.player);
        EXPECT_EQ(Num(game.GetGlobal("hp")), c.hp);
        EXPECT_EQ(Num(game.GetGlobal("mp")), c.mp);
        EXPECT_EQ(Of(shot, "atk_on"), 1);
        const int32_t id = shot->id;
        game.Frame();
        EXPECT_TRUE(Alive(id)) << "touching her does not end it";
        B("instance_destroy", {Real(id), Real(0)});
    }
}

TEST_F(WaterSerpentShots, TheLeapingBodyFliesItsArcAndKeepsItsTrail) {
    CInstance* leap = Make(obj_NSenemy_0_011, 6336, 4392, 110);
    Put(leap, "move_dir", 215);
    game.Frame();
    // The step is 19 pixels along 215 degrees: 19 x sin gives -10.9 and 19 x cos gives -15.6. The
    // direction turns by 1.6 only after the move; moving along 216.6 would miss these values.
    EXPECT_NEAR(Of(leap, "x"), 6325.1, 0.05);
    EXPECT_NEAR(Of(leap, "y"), 4376.4, 0.05);
    EXPECT_NEAR(Of(leap, "move_dir"), 216.6, 1e-9);
    EXPECT_EQ(Of(leap, "afterarray_x", 0), Of(leap, "x"));
    // Slot 0 holds the newest point. The other 71 still hold the place where the body was made, so
    // the trail is full from the start.
    for (int32_t i = 1; i < 72; ++i)
        ASSERT_EQ(Of(leap, "afterarray_x", i), 6336) << i;
    EXPECT_EQ(Of(leap, "depth"), 111);
}

TEST_F(WaterSerpentShots, TheSkimmingLeapLevelsOutThenDives) {
    struct Case {
        double side, start, level, dive;
    };
    // The second case mirrors the first, each angle being 360 minus its partner: 215 and 145, 270
    // and 90, 306 and 54. 270 and 90 are level flight to the left and right; the last angles point
    // down again.
    for (const Case c : {Case{1, 215, 270, 305 + 1}, Case{-1, 145, 90, 55 - 1}}) {
        SCOPED_TRACE(c.side);
        CInstance* leap = Make(obj_NSenemy_0_011, 6336, 4392, 110);
        Put(leap, "move_dir", c.start);
        Put(leap, "is_xscale", c.side);
        Put(leap, "ground_mode", 1);
        // Level by frame 20 and still level at 44, so the body really holds its course in between;
        // by frame 80 the dive has reached its final angle.
        game.Frames(20);
        EXPECT_EQ(Of(leap, "move_dir"), c.level);
        game.Frames(24);  // count 44
        EXPECT_EQ(Of(leap, "move_dir"), c.level);
        game.Frames(36);
        EXPECT_NEAR(Of(leap, "move_dir"), c.dive, 1e-9);
        B("instance_destroy", {Real(leap->id), Real(0)});
    }
}

} // namespace
