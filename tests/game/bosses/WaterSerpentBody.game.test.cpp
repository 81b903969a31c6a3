// The water serpent's body and attacks on the generated game: the chain of
// nodes and the hit parts on it (and on the leaping body), the drain-shot
// fan, the trail barrage, and the fall that ends the fight.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BossFixture.h"

namespace {

using vsl::Real;

// Drives the boss through frames of the generated game and reads the outcome back from instance
// variables. Fighting() supplies the boss, Put sets the variable that starts a pose or an attack,
// game.Frame() advances one step, and Of, Part and Made look at the boss, its hit parts and the
// log of created instances. The boss lays out its chain in body_array, and the parts and the mouth
// direction are checked against it. Logging has to be on before Made is read, and a test that
// repeats its scene clears the log and the leftovers first.
class WaterSerpentBody : public BossTest {};

// body_array is flat, four values a node: x at 4k, y at 4k + 1, the direction at 4k + 2. Node 11,
// the last, therefore starts at index 44, and 12 nodes make 48 values. Parts follow the nodes from
// the base up, so the head is part 11.
TEST_F(WaterSerpentBody, ANodeEvery38PixelsOfChainAndAPartOnEach) {
    CInstance* boss = Fighting();
    Put(n.gauge, "boss_mode", 0);
    // Sunk: no node, every part waiting at the base.
    EXPECT_EQ(Num(B("array_length_1d", {game.Get(boss, "body_array")})), 0);
    for (CInstance* p : Parts()) {
        EXPECT_EQ(Of(p, "x"), kBossX);
        EXPECT_EQ(Of(p, "y"), kBossY);
    }
    // Full length, weights 0: straight up for 12 segments, so the first
    // three nodes (segments 1, 5, 9) stand 20, 60 and 100 pixels above.
    Put(boss, "hed_wake", 1);
    Put(boss, "body_rot", 0);
    // 47 frames bring the length to 47. body_rot goes back to 0 before each frame, since a turned
    // chain would not stand at the straight-up heights compared below.
    for (int32_t i = 0; i < 47; ++i) {
        Put(boss, "body_rot", 0);
        game.Frame();
    }
    ASSERT_EQ(Of(boss, "body_length"), 47);
    EXPECT_EQ(Num(B("array_length_1d", {game.Get(boss, "body_array")})), 48) << "12 nodes";
    const double rises[] = {20, 60, 100};
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(Of(boss, "body_array", 4 * k), kBossX, 1e-9) << k;
        EXPECT_NEAR(Of(boss, "body_array", 4 * k + 1), kBossY - rises[k], 1e-9) << k;
        EXPECT_NEAR(Of(Part(boss, k), "y"), kBossY - rises[k], 1e-9) << k;
        // The parts get thinner toward the head: k = 0 gives 1.75 + 11 / 8 = 3.125 and k = 2 gives
        // 2.875. Part 11 does not follow this row, which would give it 1.75; it has its own 1.5 by
        // 2.
        EXPECT_DOUBLE_EQ(Of(Part(boss, k), "image_xscale"), 1.75 + (11 - k) / 8.0);
    }
    EXPECT_EQ(Of(Part(boss, 11), "hed_mode"), 1);
    EXPECT_EQ(Of(Part(boss, 10), "hed_mode"), 0);
    EXPECT_EQ(Of(Part(boss, 11), "image_xscale"), 1.5);
    EXPECT_EQ(Of(Part(boss, 11), "image_yscale"), 2);
    // The head part sits 32 pixels on from node 11 along its direction.
    const double a = Of(boss, "body_array", 46);
    // Direction 0 points down the screen and 90 to the right, so x takes the sine. Index 46 is the
    // direction of node 11, index 44 its x.
    EXPECT_NEAR(Of(Part(boss, 11), "x"), Of(boss, "body_array", 44) + std::sin(a * M_PI / 180) * 32, 1e-3);
    // The mouth takes its direction from node 10 (4 x 10 + 2 = 42), the one before the head,
    // turned on by 22.5 degrees.
    EXPECT_NEAR(Of(boss, "shot_point_dir"), Of(boss, "body_array", 42) + 22.5, 1e-9);
    // There are twenty parts but only twelve nodes; these parts have no node to ride and stay at
    // the base.
    for (int32_t j = 13; j < 20; ++j)
        EXPECT_EQ(Of(Part(boss, j), "x"), kBossX) << j;
}

TEST_F(WaterSerpentBody, InJumpModeThePartsRideTheLeapingBodysTrail) {
    CInstance* boss = Fighting();
    Put(n.gauge, "boss_mode", 0);
    CInstance* leap = Make(obj_NSenemy_0_011, 6336, 4392, 110);
    // The leaping body must not run its own code here, or it would write over the trail filled in
    // by hand below.
    game.Inert("NSenemy_0_011");
    for (int32_t i = 0; i < 72; ++i) {
        // x falls and y rises by one a slot, so a part's position tells which slot it was read
        // from.
        game.Set(leap, "afterarray_x", Real(6000 - i), i);
        game.Set(leap, "afterarray_y", Real(4000 + i), i);
    }
    Put(boss, "jump_mode", 1);
    game.Frame();
    // Part i reads slot 3i: part 19 lands on 5943, 4057, which is slot 57 of the 72. In this mode
    // the head is part 1, not part 11.
    for (int32_t i = 1; i < 20; ++i) {
        CInstance* p = Part(boss, i);
        EXPECT_EQ(Of(p, "x"), 6000 - 3 * i) << i;
        EXPECT_EQ(Of(p, "y"), 4000 + 3 * i) << i;
        EXPECT_NEAR(Of(p, "image_xscale"), 2.5 - 0.075 * i, 1e-6) << i;
        EXPECT_EQ(Of(p, "hed_mode"), i == 1 ? 1 : 0) << i;
    }
    EXPECT_NEAR(Of(Part(boss, 1), "image_xscale"), 2.425, 1e-6);
    EXPECT_NEAR(Of(Part(boss, 19), "image_xscale"), 1.075, 1e-6);
}

TEST_F(WaterSerpentBody, TheFanFiresThreeVolleysOf18InTheElementOppositeTheHeroines) {
    struct Case {
        double heroine, shots, muzzle;
    };
    for (const Case c : {Case{1, 0, 404}, Case{0, 1, 417}}) {
        SCOPED_TRACE(c.heroine);
        CInstance* boss = Fighting();
        Put(n.gauge, "boss_mode", 0);
        game.SetGlobal("attribute", Real(c.heroine));
        Put(boss, "hed_wake", 1);
        game.Frames(47);
        game.LogInstances();
        // The second case would otherwise count the shots of the first as well.
        game.instanceLog.clear();
        Put(boss, "attack_01a", 1);
        std::vector<double> directions;
        int32_t volleys = 0;
        for (int32_t step = 1; step <= 190; ++step) {
            // The heroine now has the element the shots should carry. Shots that looked again at
            // this point would come out in her old element and fail the check at step 40.
            if (step == 2) game.SetGlobal("attribute", Real(c.shots));  // a change later does not count
            const int32_t before = Made("NSenemy_0_014");
            // Read before the frame because the volley leaves along the direction stored by the
            // step before; the value after the frame may already have moved on.
            const double mouth = Of(boss, "shot_point_dir");  // as the body pass left it
            game.Frame();
            // A volley is a step in which the count grew, so 18 shots made together count as one.
            if (Made("NSenemy_0_014") > before) ++volleys;
            // Only the first volley is out by now, as the 18 collected directions and the single
            // muzzle flash confirm.
            if (step == 40) {
                for (CInstance* s : game.InstancesOf("NSenemy_0_014")) {
                    directions.push_back(Of(s, "set_dir") - mouth);
                    EXPECT_EQ(Of(s, "attribute"), c.shots);
                }
                const std::vector<CInstance*> flashes = game.InstancesOf("total_effect_ob");
                ASSERT_EQ(flashes.size(), 1u);
                EXPECT_EQ(Of(flashes[0], "sprite_index"), c.muzzle);
            }
        }
        EXPECT_EQ(volleys, 3);
        EXPECT_EQ(Made("NSenemy_0_014"), 54);
        ASSERT_EQ(directions.size(), 18u);
        std::sort(directions.begin(), directions.end());
        // Only the ends of the fan are compared, hence the sort. From -45 to 40 is 85 degrees over
        // 17 gaps, 5 degrees a gap if they are even, so the fan leans slightly to one side of the
        // mouth.
        EXPECT_NEAR(directions.front(), -45, 1e-9);
        EXPECT_NEAR(directions.back(), 40, 1e-9);
        EXPECT_EQ(Of(boss, "attack_01a"), 0);
        EXPECT_NEAR(Of(boss, "attack_01c"), 0, 1e-5) << "back to 0, never below";
        EXPECT_NEAR(Of(boss, "attack_01d"), 0, 1e-5);
        // The 0 skips the Destroy event, so clearing up sets off no effects. A boss, part, shot or
        // flash left behind would be found again by the counts of the next case.
        B("instance_destroy", {Real(boss->id), Real(0)});
        for (CInstance* p : Parts())
            B("instance_destroy", {Real(p->id), Real(0)});
        for (CInstance* s : game.InstancesOf("NSenemy_0_014"))
            B("instance_destroy", {Real(s->id), Real(0)});
        for (CInstance* s : game.InstancesOf("total_effect_ob"))
            B("instance_destroy", {Real(s->id), Real(0)});
        game.Frame();
    }
}

TEST_F(WaterSerpentBody, TheBarrageLaunchesFourTrailsTheFirstTenStepsAfterTheFullRise) {
    CInstance* boss = Fighting();
    Put(n.gauge, "boss_mode", 0);
    PlayerAt(5600, 4200);
    game.LogInstances();
    Put(boss, "attack_number", 5);
    std::vector<int32_t> launches;
    int32_t risen = -1;
    for (int32_t step = 1; step <= 260; ++step) {
        const int32_t before = Made("NSenemy_0_015");
        game.Frame();
        // The rise is a sum of fractions that may stop a hair short of 1, hence the tolerance.
        // Only the first such step is kept.
        if (risen < 0 && Of(boss, "attack_02b") >= 1 - 1e-9) risen = step;
        // One entry for a step that made trails, however many. With the full rise at step 50 the
        // first two entries are 60 and 90.
        if (Made("NSenemy_0_015") > before) launches.push_back(step);
        // The first step is left out of the depth check; from the second on, the boss has to stay
        // far back at 670 for as long as the attack runs.
        if (step > 1 && Of(boss, "attack_02a") == 1) {
            EXPECT_EQ(Of(boss, "depth"), 670);
        }
    }
    EXPECT_EQ(risen, 50);
    ASSERT_EQ(launches.size(), 4u);
    EXPECT_EQ(launches[0], risen + 10);
    EXPECT_EQ(launches[1], risen + 40);
    EXPECT_EQ(Of(boss, "attack_02a"), 0);
    EXPECT_EQ(Of(boss, "attack_number"), 1);
    EXPECT_EQ(Of(boss, "depth"), 111) << "behind the heroine's picture again";
}

// The fall: everything of the attacks gone at once, the experience once,
// the blink count, twelve bursts a part, the head part's reward and ring,
// then the arena, input and music handed back in the first step without
// parts.
TEST_F(WaterSerpentBody, TheFallEndsTheFightWhenTheLastPartHasBurst) {
    CInstance* boss = Fighting();
    // Set to 1 so that the 0 expected after the fall is a real change.
    Put(n.gauge, "boss_mode", 1);
    Put(boss, "hed_wake", 1);
    game.Frames(47);
    // One laser, one drain shot and one trail, so that the clearing has something of each kind to
    // remove.
    for (int32_t object : {obj_NSenemy_0_013, obj_NSenemy_0_014, obj_NSenemy_0_015})
        Make(object, 5800, 4100, 0);
    game.LogInstances();
    Put(Part(boss, 4), "enemy_hp", 0);
    game.Frame();  // the shared value reaches 0: the parts start bursting
    EXPECT_EQ(Of(boss, "enemy_hp"), 0);
    std::vector<double> counts;
    for (int32_t f = 0; f < 6; ++f) {
        game.Frame();
        counts.push_back(Of(boss, "boss_des_count"));
        if (f == 0) {
            EXPECT_TRUE(game.InstancesOf("NSenemy_0_013").empty());
            EXPECT_TRUE(game.InstancesOf("NSenemy_0_014").empty());
            EXPECT_TRUE(game.InstancesOf("NSenemy_0_015").empty());
            EXPECT_EQ(Num(game.GetGlobal("experience")), 250);
            EXPECT_EQ(Of(n.input, "ignore_A"), 1);
            EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), vsl::Text("1")));
            EXPECT_EQ(Of(n.gauge, "boss_mode"), 0);
        }
    }
    // After 5 the count goes back to 2, not to 1. The drawing hides the serpent at 4 and 5, which
    // makes this the blink.
    EXPECT_EQ(counts, (std::vector<double>{1, 2, 3, 4, 5, 2}));
    // Seven frames have already run: the one that brought the value to 0 and the six above. The
    // limit of 400 ends the loop should the parts never leave.
    int32_t frames = 7;
    while (!game.InstancesOf("NSenemy_0_012").empty() && frames < 400) {
        EXPECT_EQ(Of(n.scroll, "wall_mode"), 1);
        game.Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 253) << "the finish 252 steps after the first burst";
    EXPECT_EQ(Num(game.GetGlobal("experience")), 250) << "paid once";
    EXPECT_EQ(Made("smoke"), 20 * 12);
    // 240 go with the bursts, as for the smoke, and 20 come on top: 260.
    EXPECT_EQ(Made("bomb_maker"), 20 * 12 + 19 + 1);
    EXPECT_EQ(Made("NSitem_0_89"), 1);
    EXPECT_EQ(Made("boss_destroy_ring"), 1);
    EXPECT_EQ(Made("hyper_bomb"), 1);
    // The boss leaves in the first step without parts (the parts step
    // after it, so that is the next frame).
    ASSERT_FALSE(game.InstancesOf("NSenemy_0_010").empty());
    game.Frame();
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_010").empty());
    EXPECT_EQ(Of(n.scroll, "wall_mode"), 0);
    EXPECT_EQ(Of(n.scroll, "scroll_mode"), 0);
    EXPECT_EQ(Of(n.input, "ignore_A"), 0);
    EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), vsl::Text("bgm00")));
}

TEST_F(WaterSerpentBody, TheRewardStartsInsideTheArenaDriftingToItsMiddle) {
    struct Case {
        double x, y, startX, startY, drift;
    };
    // The middle is x = 5760 and the reward is kept within 5200 to 6320, and no lower than y =
    // 4224. The drift points to the middle and stops growing at 4: 40 pixels off gives 2, 200 and
    // 560 pixels off both give 4.
    const Case cases[] = {
        {5760, 4000, 5760, 4000, 0},  {5560, 4000, 5560, 4000, 4},  {5800, 4000, 5800, 4000, -2},
        {5184, 4300, 5200, 4224, 4},  {6400, 4000, 6320, 4000, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CInstance* part = Make(obj_NSenemy_0_012, c.x, c.y, 0);
        Put(part, "hed_mode", 1);
        Put(part, "boss_des_count", 0);
        // Twelve bursts already counted put this lone head part right at its end, so a single
        // frame yields the reward.
        Put(part, "boss_des_count2", 12);
        Put(part, "enemy_hp", 0);
        // Rewards of earlier cases are not removed, so the new one is found by comparing the lists
        // before and after.
        const std::vector<CInstance*> before = game.InstancesOf("NSitem_0_89");
        game.Frame();
        const std::vector<CInstance*> after = game.InstancesOf("NSitem_0_89");
        ASSERT_EQ(after.size(), before.size() + 1);
        CInstance* reward = after.back();
        // The start is still exact after the frame: the drift is set but has not moved the reward
        // yet.
        EXPECT_EQ(Of(reward, "x"), c.startX);
        EXPECT_EQ(Of(reward, "y"), c.startY);
        EXPECT_DOUBLE_EQ(Of(reward, "x_velo"), c.drift);
        EXPECT_EQ(Of(reward, "gravity_C"), -3);
    }
}

} // namespace

namespace {

class WaterSerpentWater : public BossTest {};

// The neck rising through the surface: the first push hard (-10, sound
// 59), then soft (-4) every 20 steps, at the surface point under the boss
// (clamped to the water's last point), spray while the neck passes.
TEST_F(WaterSerpentWater, TheRisingNeckPushesTheSurfaceAndSprays) {
    CInstance* boss = Fighting();
    Put(n.gauge, "boss_mode", 0);
    game.LogInstances();
    game.instanceLog.clear();
    Put(boss, "hed_wake", 1);
    std::vector<double> pushes;
    for (int32_t step = 1; step <= 46; ++step) {
        game.Frame();
        const double power = Of(m_water, "suimen_power", 64);
        if (power != 0) pushes.push_back(power);
        // Wiped after reading, so that a push is recorded once and not again in the following
        // steps.
        game.Set(m_water, "suimen_power", Real(0), 64);
    }
    // Further pushes may follow within the 46 steps; only the hard first one and the soft second
    // one are pinned down.
    ASSERT_GE(pushes.size(), 2u);
    EXPECT_EQ(pushes[0], -10);
    EXPECT_EQ(pushes[1], -4);
    EXPECT_EQ(Made("mizushibuki_ob"), 46) << "one drop a step while the neck passes";
    EXPECT_EQ(Made("mizusibuki_maker"), 92);
    EXPECT_EQ(Of(boss, "first_sibuki"), 1);
}

TEST_F(WaterSerpentWater, WithoutWaterNothingSplashes) {
    // The water has to go before the boss is made, so that the boss never meets any.
    B("instance_destroy", {Real(m_water->id), Real(0)});
    CInstance* boss = Fighting();
    Put(n.gauge, "boss_mode", 0);
    game.LogInstances();
    Put(boss, "hed_wake", 1);
    game.Frames(60);
    EXPECT_EQ(Made("mizushibuki_ob"), 0);
    EXPECT_EQ(Made("rain_effect"), 0);
    // The count goes on without water; only the splashes are left out.
    EXPECT_EQ(Of(boss, "water_count"), 61);
}

} // namespace
