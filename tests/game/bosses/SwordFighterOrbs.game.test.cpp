// Boss 140's orbs and throws in its test arena: the orb barrage with its
// call-up and fire points, the carousel's half-turns and parking, the two
// volley variants, the chain throw's back-away and aim, and the sword's
// throw from the moonsault.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "FighterFixture.h"

namespace {

using vsl::Real;

// Each test poses the boss by writing its variables, lets the game step and reads them back, so
// the expected numbers are step counts from the moment the attack is set. Where a test makes
// several bosses, it removes the old one and what it threw first, since the counts of made objects
// would otherwise include them.
class SwordFighterOrbs : public SwordFighterTest {
protected:
    CInstance* Awake(double x = kMiddle) {
        CInstance* boss = Fighter(x);
        // The value the entrance ends with, written at once so that the boss can attack without
        // playing it.
        Put(boss, "appearance", 1);
        return boss;
    }
    // Frames while the boss's attack runs (at most `most`); answers them.
    int32_t RunAttack(CInstance* boss, double attack, int32_t most) {
        // The frame in which the attack ends is counted too: an attack over in the third frame
        // answers 3. An answer of `most` does not tell an attack that ended in the last frame from
        // one still running, so callers ask for less than their limit.
        int32_t steps = 0;
        while (steps < most && Of(boss, "attack_number") == attack) {
            game.Frame();
            ++steps;
        }
        return steps;
    }
};

TEST_F(SwordFighterOrbs, TheFirstBarrageCallsTheOrbsUpAndItsChainsStrike128PixelsEitherSide) {
    CInstance* boss = Awake(kMiddle);
    Attack(boss, 6);
    // The call-up: 20 steps to the hover, 70 of call-up, then the sequence.
    game.Frames(89);
    EXPECT_EQ(Of(boss, "obe_on"), 1);
    EXPECT_NEAR(Of(boss, "obe_alpha"), 1, 1e-9);
    EXPECT_EQ(Of(boss, "attack_04c"), 0) << "the sequence starts in the next step";
    EXPECT_NEAR(Of(boss, "huwahuwa_span"), 1, 1e-9) << "the sway grew to its full amount";
    // Step 90 takes attack_04c from 0 to 1, so 55 more frames leave it at 55. The later waits are
    // differences between values of this counter.
    game.Frames(55);
    ASSERT_EQ(Of(boss, "attack_04c"), 55);
    const std::vector<CInstance*> spawners = Made("NSenemy_0_026"), fires = Made("NSenemy_0_025");
    ASSERT_EQ(spawners.size(), 2u);
    ASSERT_EQ(fires.size(), 2u);
    const double x = Of(boss, "x");
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The first of each pair stands to the right, the second to the left. The speed has the
        // opposite sign, -4 on the right and 4 on the left, so both spawners head back towards the
        // boss.
        const double side = i == 0 ? 1 : -1;
        EXPECT_NEAR(Of(spawners[i], "x"), x + 128 * side, 0.01);
        EXPECT_NEAR(Of(spawners[i], "y"), kGround + 32, 0.01);
        EXPECT_EQ(Of(spawners[i], "x_velo"), -4 * side);
        EXPECT_EQ(Of(spawners[i], "enemy_atk"), 36);
        EXPECT_NEAR(Of(fires[i], "x"), Of(spawners[i], "x"), 1e-9);
        EXPECT_EQ(Of(fires[i], "enemy_atk"), 36);
    }
    // Five homing pairs, 10 degrees apart, hitting for 34.
    game.Frames(170 - 55);
    const std::vector<CInstance*> homing = Made("NSenemy_0_027");
    ASSERT_EQ(homing.size(), 10u);
    for (int32_t k = 0; k < 5; ++k) {
        // The two directions mirror each other about 180 and cross: the first pair is 150 and 210,
        // the fourth meets at 180, and the fifth has passed through to 190 and 170.
        EXPECT_EQ(Of(homing[2 * k], "set_dir"), 150 + 10 * k);
        EXPECT_EQ(Of(homing[2 * k + 1], "set_dir"), 210 - 10 * k);
        EXPECT_EQ(Of(homing[2 * k], "enemy_atk"), 34);
    }
    // Held in the air past 231, the attack waits for its landing.
    Put(boss, "air_mode", 1);
    // Without gravity the boss cannot come down by itself, so the counter passes 231 by 20 steps
    // with the landing still owed. Clearing air_mode below is what stands for the landing.
    Put(boss, "gravity_C", 0);
    game.Frames(231 - 170 + 20);
    EXPECT_EQ(Of(boss, "attack_number"), 6);
    EXPECT_EQ(Of(boss, "jump_mode"), 1);
    Put(boss, "air_mode", 0);
    EXPECT_LT(RunAttack(boss, 6, 100), 100);
    EXPECT_EQ(Of(boss, "attack_04c"), 0);
}

TEST_F(SwordFighterOrbs, TheCarouselFinishesItsHalfTurnParksInTheBarrageAndWrapsOutsideIt) {
    CInstance* boss = Awake(kMiddle);
    game.Frame();
    // In the barrage: 179 runs on to 189, then 0 with the orbs swapped, then
    // the orbs stand while the barrage moves them itself.
    Put(boss, "obe_on", 1);
    Put(boss, "obe_rot", 179);
    // Opposite signs make the exchange visible: once the orbs have swapped places, obe1_x is
    // negative.
    Put(boss, "obe1_x", 500);
    Put(boss, "obe2_x", -500);
    Attack(boss, 6);
    game.Frame();
    EXPECT_NEAR(Of(boss, "obe_rot"), 189, 1e-9);
    game.Frame();
    EXPECT_EQ(Of(boss, "obe_rot"), 0);
    EXPECT_EQ(Of(boss, "obe_rotend"), 1);
    EXPECT_LT(Of(boss, "obe1_x"), 0) << "swapped";
    const double x1 = Of(boss, "obe1_x");
    game.Frames(5);
    EXPECT_EQ(Of(boss, "obe_rot"), 0);
    EXPECT_EQ(Of(boss, "obe1_x"), x1) << "parked before the sequence moves them";
    // The 0 as second argument removes the boss without running its Destroy event.
    B("instance_destroy", {Real(boss->id), Real(0)});
    // Outside it, 3 a step with the wrap and the swap.
    for (const auto& [from, to] : {std::pair{177.0, 0.0}, {178.0, 1.0}}) {
        SCOPED_TRACE(from);
        boss = Awake(kMiddle);
        Put(boss, "attack_number", 1);
        // 177 + 3 is 180 and wraps to 0, while 178 + 3 is 181 and wraps to 1. The excess over the
        // half-turn is kept here, unlike in the barrage, where 189 goes to 0.
        Put(boss, "obe_rot", from);
        Put(boss, "obe1_x", 500);
        Put(boss, "obe2_x", -500);
        game.Frame();
        EXPECT_NEAR(Of(boss, "obe_rot"), to, 1e-9);
        EXPECT_LT(Of(boss, "obe1_x"), 0) << "swapped";
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(SwordFighterOrbs, TheVolleysFireThreePairsForwardAndOnlyTheFireVariantRaisesTheOverlay) {
    for (double attack : {7.0, 8.0}) {
        SCOPED_TRACE(attack);
        const bool fire = attack == 8;
        const char* shotObject = fire ? "NSenemy_0_005" : "NSenemy_0_027";
        CInstance* boss = Awake(kMiddle);
        PlayerAt(kMiddle - 200, kGround);
        Attack(boss, attack);
        double most = 0;
        std::vector<int32_t> volleys;
        size_t seen = 0;
        for (int32_t step = 1; step <= 120; ++step) {
            game.Frame();
            const double colour = Of(boss, "obe_color");
            // The peak over all 120 steps, so that the other variant is shown to keep the overlay
            // at 0 throughout and not just at the sampled steps.
            most = std::max(most, colour);
            if (fire && step == 20) {
                EXPECT_NEAR(colour, 1, 1e-9);
            }
            if (fire && step == 99) {
                EXPECT_NEAR(colour, 0, 1e-9) << "lowered from step 80";
            }
            const size_t now = Made(shotObject).size();
            // A step is noted whenever the number of shots changes, so a shot vanishing early
            // would add an entry of its own and break the expected 40, 60 and 80.
            if (now != seen) volleys.push_back(step);
            seen = now;
        }
        EXPECT_EQ(Of(boss, "attack_number"), 1) << "over at step 120";
        EXPECT_NEAR(most, fire ? 1 : 0, 1e-9);
        EXPECT_EQ(volleys, (std::vector<int32_t>{40, 60, 80}));
        const std::vector<CInstance*> shots = Made(shotObject);
        ASSERT_EQ(shots.size(), 6u);
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_EQ(Of(shots[i], "set_dir"), -90) << "forward, facing left " << i;
            EXPECT_EQ(Of(shots[i], "enemy_atk"), fire ? 36 : 34);
            EXPECT_NEAR(Of(shots[i], "y"), kGround - (i % 2 == 0 ? 6 : 33), 0.01);
        }
        for (CInstance* s : shots)
            B("instance_destroy", {Real(s->id), Real(0)});
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(SwordFighterOrbs, TheChainThrowBacksAwayTo160PixelsAndAimsStraightAheadAtAHeroineAbove) {
    // 155 pixels to the left: the back-off point 5 pixels on, reached with
    // a one-pixel overshoot.
    CInstance* boss = Awake(kMiddle);
    PlayerAt(kMiddle - 155, kGround);
    Attack(boss, 9);
    game.Frame();
    EXPECT_EQ(Of(boss, "attack_07a"), 1);
    EXPECT_EQ(Of(boss, "attack_07b"), kMiddle + 5);
    EXPECT_EQ(Of(boss, "x"), kMiddle + 6);
    game.Frame();
    // The boss stands 1 pixel past its back-off point, so the second step finds it near enough and
    // moves the phase on from 1 to 10.
    EXPECT_EQ(Of(boss, "attack_07a"), 10) << "within 4 pixels";
    B("instance_destroy", {Real(boss->id), Real(0)});

    // A heroine straight above the throw point: the chain flies straight
    // ahead, 270 facing left and 90 facing right.
    for (double side : {-1.0, 1.0}) {
        SCOPED_TRACE(side);
        // Chains of the pass before would spoil the count of one below.
        for (CInstance* c : Made("zeva_chain_ob"))
            B("instance_destroy", {Real(c->id), Real(0)});
        boss = Awake(kMiddle);
        PlayerAt(kMiddle + side * 170, kGround);
        Attack(boss, 9);
        game.Frames(69);
        // The last step before the throw: the heroine has to be moved now, because the next frame
        // takes the aim.
        ASSERT_EQ(Of(boss, "attack_07c"), 69);
        const double f = Of(boss, "image_xscale");
        EXPECT_EQ(f, side > 0 ? -1 : 1);
        // The throw point is 7 pixels ahead of the boss and 14 below its origin. The heroine is
        // put in that very column, 400 pixels higher, so the horizontal distance is zero.
        PlayerAt(Of(boss, "x") - 7 * f, kGround);
        game.Set(n.player, "_y", Real(Of(boss, "y") + 14 - 400));
        game.Frame();
        const std::vector<CInstance*> chains = Made("zeva_chain_ob");
        ASSERT_EQ(chains.size(), 1u);
        EXPECT_EQ(Of(chains[0], "set_dir"), side > 0 ? 90 : 270);
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(SwordFighterOrbs, TheMoonsaultThrowsOneSwordFiveStepsAfterItsTurnOrNoneWhenItLandsFirst) {
    CInstance* boss = Awake(kMiddle - 300);
    PlayerAt(kMiddle, kGround);
    Attack(boss, 10);
    int32_t turned = -1, thrown = -1, step = 0;
    while (step < 300 && Of(boss, "attack_number") == 10) {
        game.Frame();
        ++step;
        // Both steps are latched the first time they are seen, as only their difference matters.
        if (turned < 0 && Of(boss, "attack_08c") == 1) turned = step;
        if (thrown < 0 && !Made("NSenemy_0_141").empty()) thrown = step;
    }
    ASSERT_EQ(Made("NSenemy_0_141").size(), 1u);
    EXPECT_EQ(thrown - turned, 5);
    CInstance* sword = Made("NSenemy_0_141")[0];
    EXPECT_EQ(Of(sword, "y"), kGround - 128);
    // -45 when the boss faces left (image_xscale 1), 45 when it faces right.
    EXPECT_EQ(Of(sword, "set_dir"), -45 * Of(boss, "image_xscale"));
    EXPECT_EQ(Of(boss, "attack_08a"), 0);
    B("instance_destroy", {Real(sword->id), Real(0)});

    // Landing before the fifth step after the turn: no sword.
    Put(boss, "attack_number", 10);
    Put(boss, "attack_08a", 3);
    Put(boss, "attack_08b", 40);
    Put(boss, "attack_08c", 1);
    Put(boss, "moonsault_anim", 21);
    Put(boss, "jump_mode", 1);
    Put(boss, "gravity_C", 3);
    // Eight pixels up and falling, one step after the turn, the boss touches down before the throw
    // is due.
    Put(boss, "y", kGround - 8);
    EXPECT_LT(RunAttack(boss, 10, 10), 5);
    EXPECT_TRUE(Made("NSenemy_0_141").empty());
}

} // namespace
