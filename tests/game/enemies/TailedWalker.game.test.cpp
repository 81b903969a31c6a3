// The tailed walker NSenemy_0_153 on the generated game: the walk that
// keeps its distance while it faces her, no walk at exactly that distance,
// and its homing shot (held inert) 40 attack steps after the start, from
// the tail's tip along the direction the frozen tail had when the attack
// began, a time stop in between.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

// The walker's origin rests 16 pixels above the floor's top, at y 272.
constexpr double kFloorTop = 288, kRestY = kFloorTop - 16;

class TailedWalker : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.Inert("NSenemy_0_114");
    }
};

TEST_F(TailedWalker, KeepsItsDistanceFacingHerAndStandsAtExactlyThatDistance) {
    struct Case {
        double dx;     // her place from it
        double walked; // over the walk, signed
        double facing;
    };
    // At 100 pixels she is nearer than 256, so it backs off to the right; at 400 it closes in to
    // the left. Its facing is 1 with her on the left and -1 with her on the right, whichever way
    // it walks.
    for (const Case& c : {Case{-100, 91.5, 1}, Case{-400, -91.5, 1}, Case{-256, 0, 1}, Case{256, 0, -1}}) {
        SCOPED_TRACE(c.dx);
        Floor(9, 10);
        CInstance* e = Spawn(obj_NSenemy_0_153, 320, kRestY);
        PlayerAt(320 + c.dx, kRestY);
        // The wait differs by the instance's own system_random, so it is read from the walker and
        // not fixed here.
        const double wait = 30 + Of(e, "system_random");
        game.Frames(static_cast<int32_t>(wait));
        const bool walking = Of(e, "right_move") == 1 || Of(e, "left_move") == 1;
        EXPECT_EQ(walking, c.walked != 0);
        EXPECT_EQ(Of(e, "dir"), c.facing);
        // Starts at 1 because the last frame of the wait already took the walk's first step; the
        // loop adds 60 more, and 61 x 1.5 = 91.5 pixels.
        int32_t steps = 1;
        std::vector<double> facings;
        // The limit of 100 ends the loop if the walk never stops, and the check for 61 steps then
        // fails.
        while ((Of(e, "right_move") == 1 || Of(e, "left_move") == 1) && steps < 100) {
            game.Frame();
            facings.push_back(Of(e, "image_xscale"));
            ++steps;
        }
        if (walking) {
            EXPECT_EQ(steps, 61);
            EXPECT_EQ(Of(e, "sprite_anim"), 755) << "standing again";
        }
        EXPECT_NEAR(Of(e, "x") - 320, c.walked, 1e-9) << "1.5 pixels a step";
        // Empty for the two standing cases, whose facing is checked through dir alone.
        for (double facing : facings)
            EXPECT_EQ(facing, c.facing);
        B("instance_destroy", {Real(e->id), Real(0)});
        game.Frame();
    }
}

TEST_F(TailedWalker, FiresFortyAttackStepsAfterTheStartAlongItsFrozenTail) {
    Floor(9, 10);
    CInstance* e = Spawn(obj_NSenemy_0_153, 320, kRestY);
    PlayerAt(320 - 256, kRestY);
    game.Frame();
    // Puts the clock one short of the attack's start, whatever the random part is, so the next
    // frame begins it.
    Put(e, "system_count", 149 + Of(e, "system_random"));
    game.Frame();
    ASSERT_EQ(Of(e, "attack_on"), 1);
    // Taken in the frame that starts the attack, as the reference for the frozen tail and for the
    // shot's direction.
    const double tailDir = Of(e, "tail_dir"), sway = Of(e, "tail_rot");
    game.LogInstances({"set_dir"});
    const size_t mark = game.instanceLog.size();
    game.Frames(20);
    Put(n.player, "pause", 1);
    game.Frames(50);
    // The starting frame counted 1 and the 20 after it make 21; the 50 paused frames add nothing.
    EXPECT_EQ(Of(e, "attack_count"), 21) << "the attack's clock stands in the time stop";
    Put(n.player, "pause", 0);
    // 21 + 18 = 39, the last step without a shot; the single frame after the check is step 40.
    game.Frames(18);
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_114").empty());
    game.Frame();
    std::vector<GameHarness::InstanceRecord> made;
    for (const GameHarness::InstanceRecord& r : LogSince(mark))
        if (r.created && r.object == "NSenemy_0_114") made.push_back(r);
    ASSERT_EQ(made.size(), 1u) << "at attack step 40";
    EXPECT_EQ(Of(e, "tail_rot"), sway) << "the tail held still";
    EXPECT_EQ(Of(e, "tail_dir"), tailDir);
    // The record's place is compared in single precision, so the tail's value is narrowed first
    // for an exact match.
    EXPECT_EQ(made[0].x, static_cast<float>(Of(e, "tail_x")));
    EXPECT_EQ(made[0].y, static_cast<float>(Of(e, "tail_y")));
    EXPECT_EQ(made[0].depth, 0);
    EXPECT_EQ(Of(game.InstancesOf("NSenemy_0_114")[0], "set_dir"), tailDir);
    EXPECT_EQ(Calls("audio_play_sound").back(), "audio_play_sound(18,10,0)");
    // 40 + 40 brings the attack to step 80, where it ends with the tail still unmoved; the sway of
    // 3 comes with the next frame.
    game.Frames(40);
    EXPECT_EQ(Of(e, "attack_on"), 0) << "done at 80";
    game.Frame();
    EXPECT_EQ(Of(e, "tail_rot"), sway + 3) << "swaying again";
}

} // namespace
