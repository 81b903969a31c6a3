// Boss 110's shots in the lower arena of stage 2, made as the boss makes
// them: the turning bolt's turn past her, the thunder orb's sweep and its
// harmful phase, the fan bolt's sway, the homing shot's speed and turn, the
// final orb's rise, rain and thunder, the falling orb, the column's hit
// zone and the thunder spark.
#include <cmath>
#include <string>
#include <vector>

#include "Stage2ArenaFixture.h"

namespace {

using vsl::Real;

// Puts single shots of boss 110 on stage with the settings the boss would give them and follows
// them step by step. The effects are inert, so that bursts and puffs stay to be counted.
class HoodedCasterShots : public Stage2ArenaTest {
protected:
    void PrepareArena() override { game.Inert("total_effect_ob"); }

    // A shot made as the boss makes it, with its settings.
    CInstance* Shot(int32_t object, double x, double y,
                    std::initializer_list<std::pair<const char*, double>> set) {
        CInstance* shot = Make(object, x, y, 109);
        // The shots collide with the arena through this tile layer; the falling orb needs it to
        // find the floor.
        Put(shot, "collision_Tiles", m_tiles);
        // The settings are written before the first frame, so the shot's first step already sees
        // them.
        for (const auto& [name, value] : set)
            Put(shot, name, value);
        return shot;
    }
    // The screen shake asked in the last frame (cleared before it).
    double ShakeOfFrame() {
        // Set to 0 first, as a shake left from an earlier frame would otherwise be read as this
        // frame's.
        Put(n.scroll, "vertical_shake", 0);
        game.Frame();
        return Of(n.scroll, "vertical_shake");
    }
};

TEST_F(HoodedCasterShots, ATurningBoltTurnsUpOnceFromStep20PastHerWithOneBurstAndAShake) {
    struct Case {
        double dir, attribute, playerX;
        // The step the turn comes on. A bolt already past her must still fly on until 20, one that
        // passes her later turns at that later step.
        int32_t turnAt;
        double burst;
    };
    // Leftwards from 2000: past her at 1990 on step 2 (turn waits for 20);
    // past 1800 on step 41. Rightwards the same mirrored.
    const Case cases[] = {
        {-90, 0, 1990, 20, 404},
        {-90, 1, 1800, 41, 417},
        {90, 0, 2010, 20, 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        PlayerAt(c.playerX, kFloor - 32);
        CInstance* bolt =
            Shot(obj_NSenemy_0_111, 2000, kFloor - 100, {{"attri_number", c.attribute}, {"set_dir", c.dir}});
        // Stays -1 when no turn comes within 60 steps, which then fails against turnAt.
        int32_t turned = -1;
        for (int32_t step = 1; step <= 60 && turned < 0; ++step) {
            const size_t from = game.instanceLog.size();
            const double shake = ShakeOfFrame();
            if (Of(bolt, "second_move") == 1) {
                turned = step;
                // 180 is straight up, as set_dir counts from straight down.
                EXPECT_EQ(Of(bolt, "set_dir"), 180);
                EXPECT_EQ(Of(bolt, "image_angle"), 180);
                EXPECT_GE(shake, 2);
                int32_t bursts = 0;
                // Counted by both sprite and half height, so that other effects on stage do not
                // pass for the burst. The sprite depends on the attribute: 404 for 0 and 417 for
                // 1.
                for (CInstance* fx : game.InstancesOf("total_effect_ob"))
                    bursts += Of(fx, "sprite_index") == c.burst && Of(fx, "image_yscale") == 0.5;
                EXPECT_EQ(bursts, 1);
                (void)from;
            } else {
                // The push goes by the flight until the turn, 1 for a bolt flying left and -1 for
                // one flying right. Going straight up it is 0.
                EXPECT_EQ(Of(bolt, "knockback_dir"), c.dir < 0 ? 1 : -1);
            }
        }
        EXPECT_EQ(turned, c.turnAt);
        const double x = Of(bolt, "x");
        game.Frame();
        EXPECT_NEAR(Of(bolt, "x"), x, 1e-9) << "straight up";
        EXPECT_EQ(Of(bolt, "knockback_dir"), 0);
        EXPECT_EQ(Of(bolt, "sprite_index"), c.attribute == 1 ? 490 : 684);
        // The effects are inert and would stay, to be counted as bursts of the next case.
        for (CInstance* fx : game.InstancesOf("total_effect_ob"))
            B("instance_destroy", {Real(fx->id), Real(0)});
        B("instance_destroy", {Real(bolt->id), Real(0)});
    }
}

TEST_F(HoodedCasterShots, AThunderOrbSweepsInwardsWhenSheIsWithin160AndHurtsOnlyWhileItsColumnIsOn) {
    struct Case {
        double playerX;
        double endOffset; // from the boss at count 229, for the left orb
    };
    const Case cases[] = {
        {kHoodedX + 160, -18.45}, // 160 counts as near
        {kHoodedX - 100, -18.45},
        {kHoodedX + 161, -458},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        // The orbs take their places from the boss, 160 to either side of it at count 80, so one
        // has to be on stage.
        CInstance* boss = Hooded();
        game.Set(n.player, "x", Real(c.playerX));
        CInstance* left = Shot(obj_NSenemy_0_112, kHoodedX + 19, kHoodedY - 38, {{"serial_number", 0}});
        CInstance* right = Shot(obj_NSenemy_0_112, kHoodedX + 19, kHoodedY - 38, {{"serial_number", 1}});
        EXPECT_EQ(Of(left, "thunder_atk"), 1);
        EXPECT_EQ(Of(left, "stun_atk"), 100);
        EXPECT_EQ(Of(left, "hit_stop_atk"), 30);
        EXPECT_EQ(Of(left, "enemy_atk"), 32);
        const int32_t leftId = left->id, rightId = right->id;
        for (int32_t count = 1; count <= 289; ++count) {
            game.Frame();
            // 3 marks the harmful phase, 150 steps from count 80 to 229. Before and after it the
            // orb stands at 2.
            const double harmful = count >= 80 && count < 230 ? 3 : 2;
            ASSERT_EQ(Of(left, "invincible"), harmful) << count;
            if (count == 80) {
                EXPECT_EQ(Of(left, "x"), kHoodedX - 160);
            }
            if (count == 100) {
                // In the harmful phase the orb's own shape becomes the thin tall column. By count
                // 260 it is back to 1.
                EXPECT_EQ(Of(left, "image_xscale"), 0.5);
                EXPECT_EQ(Of(left, "image_yscale"), 5);
            }
            if (count == 229) {
                // With her farther than 160 away the left orb sweeps outwards, on average 2 pixels
                // a step from its place at count 80: 160 + 149 × 2 = 458. With her near it closes
                // in to 18.45 from the boss.
                EXPECT_NEAR(Of(left, "x"), kHoodedX + c.endOffset, 1e-3);
                // The right orb mirrors the left one about the boss, hence the opposite sign.
                EXPECT_NEAR(Of(right, "x"), kHoodedX - c.endOffset, 1e-3);
            }
            if (count == 260) {
                EXPECT_EQ(Of(left, "image_xscale"), 1);
            }
        }
        EXPECT_GT(game.InstancesOf("majin_thunder_par").size(), 0u);
        // Count 290, the orbs' last: both end in the same frame.
        game.Frame();
        EXPECT_FALSE(Alive(leftId));
        EXPECT_FALSE(Alive(rightId));
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(HoodedCasterShots, AFanBoltIsBackAtItsStep29XAtStep209AndOnlyItsDriftGoesOn) {
    for (double dir : {-76.0, -92.0, 104.0}) {
        SCOPED_TRACE(dir);
        CInstance* bolt =
            Shot(obj_NSenemy_0_113, 2000, kFloor - 400, {{"set_dir", dir}, {"attri_number", 1}});
        // The view kept on the bolt, so that it never leaves it.
        const auto frames = [&](int32_t count) {
            for (int32_t f = 0; f < count; ++f) {
                // Half of 640 by 360 on either side puts the bolt in the middle of the view.
                View(Of(bolt, "x") - 320, Of(bolt, "y") - 180);
                game.Frame();
            }
        };
        frames(29);
        const double x29 = Of(bolt, "x"), y29 = Of(bolt, "y");
        frames(180);
        EXPECT_NEAR(Of(bolt, "x"), x29, 1e-3);
        // The sway cancels out over 180 steps and the drift of 5 × cos(dir) a step remains: about
        // 218 pixels down for -76, 31 up for -92 and 218 up for 104.
        EXPECT_NEAR(Of(bolt, "y"), y29 + 180 * std::cos(dir * M_PI / 180) * 5, 0.05);
        B("instance_destroy", {Real(bolt->id), Real(0)});
        // The view has followed the bolt away, so it goes back over the arena before the next one
        // is made.
        View(kMiddle - 320, kFloor - 260);
    }
}

TEST_F(HoodedCasterShots, AHomingShotReachesSevenIn65StepsTurningADegreeAStep) {
    // Fired straight up with her far below: it turns a whole degree in
    // every one of its first 65 steps.
    PlayerAt(kMiddle + 300, kFloor - 32);
    CInstance* shot = Shot(obj_NSenemy_0_114, kMiddle, kFloor - 400, {{"set_dir", 180}});
    EXPECT_EQ(Of(shot, "set_speed"), 0.5);
    EXPECT_EQ(Of(shot, "attri_number"), 2);
    double dir = 180;
    for (int32_t step = 1; step <= 65; ++step) {
        View(Of(shot, "x") - 320, Of(shot, "y") - 180);
        game.Frame();
        const double now = Of(shot, "set_dir");
        // The absolute difference, since the way round is left to the shot. The check after the
        // loop shows that it never changed its mind, as 65 single degrees add up to 65.
        ASSERT_NEAR(std::fabs(now - dir), 1, 1e-9) << step;
        ASSERT_EQ(Of(shot, "image_angle"), now);
        dir = now;
        if (step == 64) {
            // The speed grows by 0.1 a step on average: 0.5 + 65 × 0.1 = 7, so step 64 is still
            // below the top.
            EXPECT_LT(Of(shot, "set_speed"), 7);
        }
    }
    EXPECT_NEAR(std::fabs(dir - 180), 65, 1e-6);
    EXPECT_NEAR(Of(shot, "set_speed"), 7, 1e-6);
    game.Frame();
    EXPECT_NEAR(Of(shot, "set_speed"), 7, 1e-6) << "its top speed";
    EXPECT_GT(game.InstancesOf("total_effect_ob").size(), 6u) << "its puffs";
}

TEST_F(HoodedCasterShots, AFallingOrbFallsStraightAndBurstsOnTheFloor) {
    CInstance* orb = Shot(obj_NSenemy_0_115, 2000, kFloor - 100, {{"set_dir", 0}, {"attri_number", 1}});
    const int32_t id = orb->id;
    int32_t steps = 0;
    // The limit of 40 ends the loop if the orb falls through the floor, and the check on steps
    // then fails.
    while (Alive(id) && steps < 40) {
        game.Frame();
        ++steps;
        // Once it has burst the instance is gone and must not be read any more.
        if (!Alive(id)) break;
        ASSERT_EQ(Of(orb, "x"), 2000);
        ASSERT_EQ(Of(orb, "knockback_dir"), 0);
        ASSERT_EQ(Of(orb, "set_dir"), 0);
    }
    EXPECT_LT(steps, 40) << "ends on the floor";
    std::vector<CInstance*> bursts = game.InstancesOf("total_effect_ob");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(Of(bursts[0], "sprite_index"), 423);
    // The colour is put together as red + green × 256 + blue × 65536.
    EXPECT_EQ(Of(bursts[0], "image_blend"), 255 + 209 * 256 + 106 * 65536);
}

TEST_F(HoodedCasterShots, TheFinalOrbRisesRainsThreeHundredOrbsAndEndsInThunderAt600) {
    CInstance* boss = Hooded();
    CInstance* orb = Make(obj_vesh_final_bullet, kHoodedX, kHoodedY - 64, 109);
    const int32_t id = orb->id;
    // Held inert, the rain does not burst on the floor, so the first volley is still there to be
    // checked at the end.
    game.Inert("NSenemy_0_115");
    size_t from = game.instanceLog.size();
    std::vector<int32_t> volleys;
    int32_t zonesAt = -1, count = 0;
    double zoneShake = 0;
    while (Alive(id) && count < 700) {
        const size_t before = game.instanceLog.size();
        // This call runs the frame itself, so the loop must not call Frame as well or every count
        // below would be doubled.
        const double shake = ShakeOfFrame();
        ++count;
        if (count == 89) {
            // The rise is done before the rain begins at 90: 96 pixels up from its start at
            // kHoodedY - 64.
            EXPECT_NEAR(Of(orb, "y"), kHoodedY - 160, 0.1);
        }
        const int32_t falling = LoggedSince(before, "NSenemy_0_115", true);
        if (falling > 0) {
            EXPECT_EQ(falling, 4);
            volleys.push_back(count);
        }
        if (LoggedSince(before, "NSenemy_0_116", true) == 4) {
            zonesAt = count;
            zoneShake = shake;
        }
        // One step after the zones were made, when their first step has given them their shape.
        if (count == 570) {
            for (CInstance* zone : game.InstancesOf("NSenemy_0_116")) {
                EXPECT_EQ(Of(zone, "image_xscale"), 0.5);
                EXPECT_EQ(Of(zone, "image_yscale"), 5);
            }
        }
    }
    EXPECT_EQ(count, 600);
    // 75 volleys of 4 make the 300 orbs. From 90 to 534 there are 74 gaps, on average 6 steps
    // each.
    ASSERT_EQ(volleys.size(), 75u);
    EXPECT_EQ(volleys.front(), 90);
    EXPECT_EQ(volleys.back(), 534);
    EXPECT_EQ(zonesAt, 569);
    EXPECT_GE(zoneShake, 5);
    // The zones end no later than the orb, so no harm is left behind after step 600.
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_116").empty());
    EXPECT_GT(LoggedSince(from, "majin_thunder_par", true), 4);
    // The falling orbs' attributes: the first two of a volley 0, the last two 1.
    std::vector<CInstance*> falling = game.InstancesOf("NSenemy_0_115");
    ASSERT_GE(falling.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Of(falling[i], "attri_number"), i <= 1 ? 0 : 1);
    B("instance_destroy", {Real(boss->id), Real(0)});
}

TEST_F(HoodedCasterShots, AColumnZoneTakesItsShapeFromItsFirstStepAndKeepsItPaused) {
    CInstance* zone = Make(obj_NSenemy_0_116, 2000, 3000, 110);
    EXPECT_EQ(Of(zone, "image_xscale"), 1);
    EXPECT_EQ(Of(zone, "image_yscale"), 1);
    EXPECT_EQ(Of(zone, "invincible"), 3);
    EXPECT_EQ(Of(zone, "thunder_atk"), 1);
    // The shape comes in although the game is paused throughout, so the step that sets it does not
    // wait for the pause to end.
    Paused(3);
    EXPECT_EQ(Of(zone, "image_xscale"), 0.5);
    EXPECT_EQ(Of(zone, "image_yscale"), 5);
    // 12 x 200 pixels hanging from its point.
    EXPECT_TRUE(vsl::Truthy(
        B("collision_point", {Real(2004), Real(3190), Real(obj_NSenemy_0_116), Real(0), Real(0)})));
    // The zone is 12 wide around x 2000, so 2004 is inside and 2010 is not.
    EXPECT_FALSE(vsl::Truthy(
        B("collision_point", {Real(2010), Real(3100), Real(obj_NSenemy_0_116), Real(0), Real(0)})));
}

TEST_F(HoodedCasterShots, ASparkCurlsAwayAtTwoPixelsAStepAndEndsAtItsLastHalfFrame) {
    CInstance* spark = Make(obj_majin_thunder_par, 2000, 3000, 110);
    // Direction and turn differ from spark to spark, so they are read first and the later
    // positions are worked out from them.
    const double dir = Of(spark, "set_dir"), rot = Of(spark, "rot");
    EXPECT_GE(dir, 0);
    EXPECT_LT(dir, 360);
    EXPECT_LE(std::fabs(rot), 4);
    game.Frame();
    // With 0 pointing down, the sine gives the step in x and the cosine the step in y. The move
    // uses the direction from before the turn.
    EXPECT_NEAR(Of(spark, "x"), 2000 + 2 * std::sin(dir * M_PI / 180), 1e-3);
    EXPECT_NEAR(Of(spark, "y"), 3000 + 2 * std::cos(dir * M_PI / 180), 1e-3);
    EXPECT_NEAR(Of(spark, "set_dir"), dir + rot, 1e-9);
    // Paused it neither moves, nor turns, nor plays on.
    const double x = Of(spark, "x"), turned = Of(spark, "set_dir");
    Hold(n.input, 1, 1, 0);
    game.Frame();
    Hold(n.input, 1, 0, 0);
    // Read after the frame that brings the pause, because the picture may still move on in that
    // one. The position is taken before it and must hold through it too.
    const double frame = Of(spark, "image_index");
    game.Frames(4);
    EXPECT_EQ(Of(spark, "x"), x);
    EXPECT_EQ(Of(spark, "set_dir"), turned);
    EXPECT_EQ(Of(spark, "image_index"), frame);
    Hold(n.input, 0, 0, 1);
    game.Frame();
    Hold(n.input, 0, 0, 0);
    // The time stop does not hold it: a whole life at the sprite's speed.
    Put(n.player, "pause", 1);
    // A new spark, since the first has used up part of its life and the whole length is measured
    // here.
    CInstance* fresh = Make(obj_majin_thunder_par, 2000, 3000, 110);
    EXPECT_EQ(LifeOf(fresh->id, 40), ExpectedLife(SpriteFrames(693), SpriteSpeed(693), 0.5));
    Put(n.player, "pause", 0);
}

} // namespace
