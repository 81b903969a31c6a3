// The vanishing knife thrower NSenemy_0_151 and its knife NSenemy_0_152 on
// the generated game: the thrower's unhittable span, the point where it
// reappears and its clamps into the view, the fan of three knives with the
// aim's clamps, the 240 steps of an attack; the knife's flight, knock-back
// side, wall strike and spent knife (held inert), its grace in the wall it
// left, its flight through a time stop, and its strike in the step the
// distance gate removes it.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

// The thrower's origin is 32 above its feet, so it rests at y 256.
constexpr double kFloorTop = 288, kRestY = kFloorTop - 32;

class KnifeThrower : public EnemyTest {
protected:
    // The spent knife is held inert so that the values it was given at its creation can still be
    // read after the strike. The debug output is logged because the throw test counts its
    // messages.
    void PrepareEnemies() override {
        game.StandInAudio();
        game.Inert("dakueru_knife_drop");
        game.LogCalls({"show_debug_message"});
    }
    // A thrower whose attack starts in the next step (her middle in range).
    CInstance* Ready(double x, double heroineX, double heroineY) {
        CInstance* e = Spawn(obj_NSenemy_0_151, x, kRestY);
        PlayerAt(heroineX, heroineY);
        game.Frame();
        // The cycle ends at 150 plus the thrower's own random part. One below that lets the next
        // frame end it: with a random part of 20 the count is set to 169 and steps to 170.
        Put(e, "system_count", 149 + Of(e, "system_random"));
        return e;
    }
    // Steps until the attack's count reaches c.
    void ToCount(CInstance* e, double c) {
        // The limit of 400 keeps a thrower that never attacks from looping for ever. The check
        // that follows wants equality, so a count that jumps past c fails as well.
        for (int32_t i = 0; i < 400 && Of(e, "move_attack_count") < c; ++i)
            game.Frame();
        ASSERT_EQ(Of(e, "move_attack_count"), c);
    }
    // Removes the thrower with its knives and spent knives, so that the next case counts only its
    // own.
    void Clear(CInstance* e) {
        B("instance_destroy", {Real(e->id), Real(0)});
        for (const char* made : {"NSenemy_0_152", "dakueru_knife_drop"})
            for (CInstance* i : game.InstancesOf(made))
                B("instance_destroy", {Real(i->id), Real(0)});
        game.Frame();
    }
};

TEST_F(KnifeThrower, IsUnhittableFromTheFadeToItsReappearanceAndAnAttackLasts240Steps) {
    Floor(9, 10);
    CInstance* e = Ready(400, 400 - 200, kRestY);
    std::vector<double> unhittable;
    int32_t steps = 0;
    for (; steps < 400; ++steps) {
        game.Frame();
        if (Of(e, "invincible") == 2) unhittable.push_back(Of(e, "move_attack_count"));
        // The first frame is exempt, since the attack only starts in it.
        if (steps > 0 && Of(e, "move_attack") == 0) break;
    }
    ASSERT_FALSE(unhittable.empty());
    EXPECT_EQ(unhittable.front(), 45);
    EXPECT_EQ(unhittable.back(), 89);
    // 45 to 89 inclusive are 45 counts, so with the first and last fixed the size shows that no
    // step between them is missing.
    EXPECT_EQ(unhittable.size(), 45u);
    // The loop counts from 0: leaving it at 239 means that 240 frames have run.
    EXPECT_EQ(steps + 1, 240);
    EXPECT_EQ(Of(e, "x"), Of(e, "temp_x")) << "back at its own, walked-on place";
}

TEST_F(KnifeThrower, ReappearsAtMost140PixelsAlongTheLineToHerAndInsideTheView) {
    struct Case {
        const char* name;
        double vx, vy;         // the view
        double x;              // the thrower
        double hx, hy;         // the heroine
        // These are tested with isnan, as NAN compares unequal even to itself.
        double clampX, clampY; // NAN: not clamped
    };
    // The point stays at least 32 inside the left edge of the view and at most 312 below its top.
    // With the view at y -100 that lowest place is 212.
    const Case cases[] = {
        {"300 left, level", 0, 0, 500, 200, kRestY, NAN, NAN},
        {"past the left side", 0, 0, 100, -200, kRestY, 32, NAN},
        {"below the bottom", 0, -100, 320, 200, kRestY + 100, NAN, -100 + 312},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Floor(9, 10);
        View(c.vx, c.vy);
        CInstance* e = Ready(c.x, c.hx, c.hy);
        ToCount(e, 1);
        // The start is read at count 1, before the thrower is moved away from where the attack
        // began.
        const double sx = Of(e, "move_attack_x"), sy = Of(e, "move_attack_y");
        ToCount(e, 70);
        // The target is 140 to the side of her that the thrower stands on, and 117 above her. A
        // thrower at (500, 256) with her at x 200 aims for (340, 139), about 198 pixels away, so
        // it is stopped at 140 along that line.
        const double tx = c.hx + 140 * Of(e, "image_xscale"), ty = c.hy - 117;
        const double px = Of(e, "move_temp_x"), py = Of(e, "move_temp_y");
        if (std::isnan(c.clampX) && std::isnan(c.clampY)) {
            EXPECT_NEAR(std::hypot(px - sx, py - sy), 140, 1e-3);
            // The cross product divided by the length of the line is the point's distance from the
            // line in pixels.
            const double cross = (tx - sx) * (py - sy) - (ty - sy) * (px - sx);
            EXPECT_NEAR(cross / std::hypot(tx - sx, ty - sy), 0, 0.01) << "on the line to the target";
        }
        if (!std::isnan(c.clampX)) {
            EXPECT_EQ(px, c.clampX);
        }
        if (!std::isnan(c.clampY)) {
            EXPECT_EQ(py, c.clampY);
        }
        ToCount(e, 90);
        EXPECT_NEAR(Of(e, "x"), px, 1e-4) << "it has slid into the point (x held in single precision)";
        EXPECT_NEAR(Of(e, "y"), py, 1e-4);
        Clear(e);
        View(0, 0);
    }
}

TEST_F(KnifeThrower, ThrowsAFanOfThreeKnivesWithinSixtyDegreesBelowStraightAhead) {
    struct Case {
        double facing;
        double dx, dy; // her aim point (her _y - 36) from the hand
        std::vector<double> dirs;
    };
    // The first knife takes the clamped aim and each further one is 10 degrees less: 30, 20, 10.
    // An aim of 10 across and 300 down is about 1.9 degrees and is raised to 30; its mirror image,
    // about 358.1, is lowered to 330.
    const Case cases[] = {
        {-1, 200, 0, {90, 80, 70}},    // ahead, level
        {-1, 200, -200, {90, 80, 70}}, // upwards: level
        {-1, 10, 300, {30, 20, 10}},   // steeply down: 60 below
        {1, -200, 0, {270, 260, 250}}, {1, -200, -200, {270, 260, 250}}, {1, -10, 300, {330, 320, 310}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.facing) + " " + std::to_string(c.dx) + " " + std::to_string(c.dy));
        Floor(9, 10);
        CInstance* e = Ready(320, 320 - 200, kRestY);
        // The knives leave in the step that follows count 134, so the facing and the aim can still
        // be set here.
        ToCount(e, 134);
        Put(e, "dir", c.facing);
        Put(e, "image_xscale", c.facing);
        // The hand is 23 towards the faced side and 20 above the middle; x 297 for a thrower at
        // 320 facing 1.
        const double hx = Of(e, "x") - 23 * c.facing, hy = Of(e, "y") - 20;
        // Her _x and _y are written directly, and the 36 cancels what the aim takes off, so dx and
        // dy are the exact offsets from the hand.
        Put(n.player, "_x", hx + c.dx);
        Put(n.player, "_y", hy + c.dy + 36);
        game.LogInstances({"set_dir"});
        // Marks the end of the log, so that LogSince returns just the records of the throwing
        // step.
        const size_t mark = game.instanceLog.size();
        game.calls.clear();
        game.Frame();
        std::vector<double> dirs;
        for (const GameHarness::InstanceRecord& r : LogSince(mark)) {
            if (!r.created || r.object != "NSenemy_0_152") continue;
            EXPECT_EQ(r.x, hx);
            EXPECT_EQ(r.y, hy);
            EXPECT_EQ(r.depth, Of(e, "depth") - 1);
        }
        for (CInstance* knife : game.InstancesOf("NSenemy_0_152"))
            dirs.push_back(Of(knife, "set_dir"));
        EXPECT_EQ(dirs, c.dirs);
        EXPECT_EQ(Calls("show_debug_message").size(), 3u) << "the aim, to the debug output";
        EXPECT_EQ(Of(n.scroll, "vertical_shake"), 3);
        // Cleared so that the next case has to set the shake itself.
        Put(n.scroll, "vertical_shake", 0);
        Clear(e);
    }
}

// The knife's own suite; its tests spawn the knife directly instead of waiting for a throw.
class Knife : public KnifeThrower {};

TEST_F(Knife, FliesStraightKnocksBackTheWayItFliesAndLeavesASpentKnifeOnAWall) {
    struct Case {
        double dir;
        double dx;    // a step
        double angle; // its picture
        double knockback;
        double drift; // the spent knife's velocity_X
    };
    // The picture angle is the direction plus 90 and is not wrapped, so 270 gives 360 and not 0. A
    // knife flying towards plus x has -1 for both the knock-back side and the drift.
    for (const Case& c : {Case{90, 10, 180, -1, -1}, Case{270, -10, 360, 1, 1}}) {
        SCOPED_TRACE(c.dir);
        const double tiles = Floor(9, 10);
        // A wall on each side, so the same terrain stops both directions. Each is about 225 pixels
        // from the start, some 23 steps, well within the 40 allowed.
        for (int32_t row = 0; row <= 10; ++row) {
            SetTile(tiles, 2, row, 1);  // x 64 to 95
            SetTile(tiles, 17, row, 1); // x 544 to 575
        }
        CInstance* knife = Spawn(obj_NSenemy_0_152, 320, 150);
        Put(knife, "set_dir", c.dir);
        game.LogInstances({"velocity_X", "image_angle"});
        const size_t mark = game.instanceLog.size();
        game.Frame();
        EXPECT_NEAR(Of(knife, "x"), 320 + c.dx, 1e-9);
        EXPECT_EQ(Of(knife, "y"), 150);
        EXPECT_EQ(Of(knife, "image_angle"), c.angle);
        EXPECT_EQ(Of(knife, "knockback_dir"), c.knockback);
        const int32_t id = knife->id;
        for (int32_t i = 0; i < 40 && game.Find(id) != nullptr; ++i)
            game.Frame();
        EXPECT_EQ(game.Find(id), nullptr);
        std::vector<CInstance*> drops = game.InstancesOf("dakueru_knife_drop");
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_NEAR(Of(drops[0], "velocity_X"), c.drift, 1e-9);
        EXPECT_EQ(Of(drops[0], "image_angle"), c.angle);
        for (const GameHarness::InstanceRecord& r : LogSince(mark))
            if (r.created) {
                EXPECT_EQ(r.depth, 0);
            }
        EXPECT_EQ(Calls("audio_play_sound").back(), "audio_play_sound(124,10,0)");
        B("instance_destroy", {Real(drops[0]->id), Real(0)});
        game.Frame();
    }
    // Within about 2.9 degrees of straight down: no side of its own.
    CInstance* knife = Spawn(obj_NSenemy_0_152, 320, 100);
    Put(knife, "set_dir", 2.8);
    game.Frame();
    EXPECT_EQ(Of(knife, "knockback_dir"), 0);
}

TEST_F(Knife, LeavesTheWallItStartsInFliesThroughATimeStopAndStandsInAPause) {
    const double tiles = Floor(9, 10);
    // The block reaches to x 383, so after 8 steps of 10 from 300 the knife is still inside it and
    // must not have struck.
    for (int32_t column = 9; column <= 11; ++column)
        SetTile(tiles, column, 4, 1); // x 288 to 383, y 128 to 159
    CInstance* knife = Spawn(obj_NSenemy_0_152, 300, 140);
    Put(knife, "set_dir", 90);
    // The player's pause is the time stop, which the knife ignores; the input object's pause
    // further down does hold it.
    Put(n.player, "pause", 1);
    game.Frames(8);
    EXPECT_NEAR(Of(knife, "x"), 380, 1e-9) << "through its own wall, and through the time stop";
    EXPECT_TRUE(game.InstancesOf("dakueru_knife_drop").empty());
    Put(n.player, "pause", 0);
    Put(n.input, "pause", 1);
    game.Frames(3);
    EXPECT_NEAR(Of(knife, "x"), 380, 1e-9) << "the pause holds it";
    Put(n.input, "pause", 0);
}

TEST_F(Knife, StrikesAWallInTheStepTheDistanceGateRemovesIt) {
    const double tiles = Floor(9, 10);
    for (int32_t row = 0; row <= 10; ++row)
        SetTile(tiles, 30, row, 1);                        // x 960 to 991
    CInstance* knife = Spawn(obj_NSenemy_0_152, 975, 150); // its box beyond 640 + 320
    Put(knife, "set_dir", 90);
    // Without this the knife would still be ignoring the wall it was spawned in, and no strike
    // could happen.
    Put(knife, "first_count", 1); // out of its grace
    const int32_t id = knife->id;
    game.Frame();
    EXPECT_EQ(game.Find(id), nullptr);
    // One spent knife shows that the strike was carried out although the gate removed the knife in
    // the same step.
    EXPECT_EQ(game.InstancesOf("dakueru_knife_drop").size(), 1u);
}

} // namespace
