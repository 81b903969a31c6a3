// The guarding dasher NSenemy_0_033 on the generated game: the guard's
// timeline, cool-down and trigger box, no guard during a charge, the
// charge's trigger box, the dash over ground only and its end, and the hit
// stop.
#include <string>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

// Row 9 begins at 9 x 32 = 288 and the dasher's origin rests 32 above that.
constexpr double kRestY = 256; // on the floor of rows 9 and 10

class GuardingDasher : public EnemyTest {
protected:
    void PrepareEnemies() override { game.StandInAudio(); }
    void Remove(CInstance* e) { B("instance_destroy", {Real(e->id), Real(0)}); }
    // A dasher on the floor that has taken its first step facing her, with
    // no cycle of its own to come (a huge random part).
    CInstance* Standing(double x) {
        // Place her before calling this, because the first step turns the dasher towards her.
        CInstance* d = Spawn(obj_NSenemy_0_033, x, kRestY);
        // An earlier case may have left her attacking, which could start a guard in this very
        // step.
        Put(n.player, "attack_count_E", 0);
        game.Frame();
        // With a random part of 0 a cycle ends at count 100; 1000 more puts the end far beyond the
        // 95 steps of the longest run here.
        Put(d, "system_random", 1000);
        return d;
    }
    // Looks at the first table entry only; the timeline test checks that all seven are back at 5
    // afterwards.
    bool Guarded(CInstance* d) { return Of(d, "sprite_index") == 610 && Of(d, "attri_array", 0) == 0; }
};

TEST_F(GuardingDasher, AGuardLasts58StepsAndTheNextWaits90) {
    Floor(9, 10);
    PlayerAt(320 - 40, kRestY + 32);
    CInstance* d = Standing(320);
    const double created = Of(d, "temp_attri_array", 0);
    // Held at 1 for the whole run, so only the dasher's own cool-down can delay the second guard.
    Put(n.player, "attack_count_E", 1); // she keeps attacking
    std::vector<int32_t> starts;
    for (int32_t step = 1; step <= 95; ++step) {
        const double before = Of(d, "guard");
        game.Frame();
        if (before == 0 && Of(d, "guard") > 0) starts.push_back(step);
        if (step <= 58) {
            EXPECT_TRUE(Guarded(d)) << step;
        }
        if (step == 59) {
            EXPECT_EQ(Of(d, "sprite_index"), 607);
            for (int32_t i = 0; i < 7; ++i)
                EXPECT_EQ(Of(d, "attri_array", i), 5);
        }
    }
    // The 90 steps run from start to start: guarded in steps 1 to 58, down at 59, and open to her
    // attacks until 91, a gap of 32 steps.
    EXPECT_EQ(starts, (std::vector<int32_t>{1, 91}));
    EXPECT_EQ(Of(d, "temp_attri_array", 0), created) << "the table as created stays";
}

TEST_F(GuardingDasher, GuardsOnlyFacingHerWithin96AndLevel) {
    struct Case {
        double dx, dy; // her published position from the dasher
        bool behind;
        bool guards;
    };
    // Both limits are exclusive: less than 96 across, and more than 0 but less than 64 down. The
    // height band is centred on 32, so a heroine published exactly at the dasher's own height
    // draws no guard.
    const Case cases[] = {{-95.9, 32, false, true}, {-96, 32, false, false}, {-40, 0, false, false},
                          {-40, 0.1, false, true},  {-40, 63.9, false, true}, {-40, 64, false, false},
                          {-40, 32, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.dy) + (c.behind ? " behind" : ""));
        Floor(9, 10);
        PlayerAt(320 + c.dx, kRestY + c.dy);
        CInstance* d = Standing(320);
        // Set only after the first step, which has just turned it to face her; on this side facing
        // her is dir 1.
        if (c.behind) Put(d, "dir", -1);
        Put(n.player, "attack_count_E", 1);
        game.Frame();
        EXPECT_EQ(Of(d, "guard") > 0, c.guards);
        Remove(d);
    }
}

TEST_F(GuardingDasher, NoGuardDuringACharge) {
    Floor(9, 10);
    PlayerAt(320 - 40, kRestY + 32);
    CInstance* d = Standing(320);
    Put(d, "attack_on", 1);
    Put(d, "attack_count", 0);
    Put(n.player, "attack_count_E", 1);
    // She attacks from inside the guard box throughout, and ten steps stay within the wind-up, as
    // the dash begins at step 40.
    game.Frames(10);
    EXPECT_EQ(Of(d, "guard"), 0);
}

TEST_F(GuardingDasher, ChargesAtTheEndOfACycleOnlyWithHerNearAndLevel) {
    struct Case {
        double dx, dy;
        double charges;
    };
    // Less than 224 across to either side, and strictly between 48 above and 112 below: 80 either
    // way of 32, the same centre as the guard's band.
    const Case cases[] = {{-223.9, 0, 1}, {-224, 0, 0}, {200, -47.9, 1}, {200, -48, 0}, {200, 111.9, 1}, {200, 112, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.dy));
        Floor(9, 10);
        PlayerAt(320 + c.dx, kRestY + c.dy);
        CInstance* d = Standing(320);
        Put(d, "system_random", 0);
        // One step short of the full 100, so the next frame ends the cycle and decides on the
        // charge.
        Put(d, "system_count", 99);
        game.Frame();
        EXPECT_EQ(Of(d, "attack_on"), c.charges);
        EXPECT_EQ(Of(d, "system_count"), 0) << "a new cycle either way";
        Remove(d);
    }
}

TEST_F(GuardingDasher, DashesEightPixelsAStepOverGroundOnlyAndEndsAfter65) {
    struct Case {
        int32_t columns; // the floor's width in tiles
        double endX;
    };
    // On the wide floor steps 40 to 66 make 27 dash steps, 216 pixels, to 516. Twelve columns end
    // at x 384: seven steps reach 356, and there it is held while the charge runs its full time.
    for (const Case& c : {Case{40, 300 + 27 * 8}, Case{12, 356}}) {
        SCOPED_TRACE(c.columns);
        Floor(9, 10, c.columns);
        PlayerAt(450, kRestY);
        CInstance* d = Standing(300);
        Put(d, "attack_on", 1);
        Put(d, "attack_count", 0);
        std::vector<double> xs;
        int32_t ended = 0;
        for (int32_t step = 1; step <= 80 && ended == 0; ++step) {
            game.Frame();
            xs.push_back(Of(d, "x"));
            // The loop stops in the step that first sets attack_end, so the position checked below
            // is the one at the dash's end.
            if (Of(d, "attack_end") > 0) ended = step;
        }
        EXPECT_EQ(ended, 66);
        // Index 38 is step 39, as the list starts with step 1.
        EXPECT_EQ(xs[38], 300) << "still winding up at step 39";
        if (c.columns == 40) {
            EXPECT_EQ(xs[39], 308) << "the first dash step";
        }
        EXPECT_EQ(Of(d, "x"), c.endX);
        EXPECT_EQ(Of(d, "sprite_index"), 609);
        Remove(d);
    }
}

TEST_F(GuardingDasher, StandsFrozenWhileTheShakeIsBeyond1_8) {
    Floor(9, 10);
    PlayerAt(100, kRestY);
    CInstance* d = Standing(320);
    Hit(d, 1, 10);
    // Taken after the hit and before any frame. It rises by one in an acting step, so an unchanged
    // value shows a frozen one, and the final + 1 shows that the lost steps are not made up.
    const double count = Of(d, "count");
    for (int32_t step = 1; step <= 14; ++step) {
        game.Frame();
        EXPECT_EQ(Of(d, "count"), count) << step;
        EXPECT_EQ(Of(d, "image_speed"), 0) << step;
    }
    game.Frame();
    EXPECT_EQ(Of(d, "count"), count + 1) << "acting again on the 15th";
}

} // namespace
