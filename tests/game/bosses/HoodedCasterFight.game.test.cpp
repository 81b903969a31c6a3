// Boss 110, the hooded caster, in the lower arena of stage 2: its record
// and the gates before the fight and in the teleport, the time stop, the
// orbs of its lost hit points, the attack cycle, the teleport's landings
// and its attacks' spells (the spells themselves held inert).
#include <string>
#include <vector>

#include "Stage2ArenaFixture.h"

namespace {

using vsl::Real;

// Drives boss 110 through its fight with the spells inert. The helpers either let it choose
// attacks by itself and time the choices, or keep it calm, or set it just before a chosen step of
// an attack.
class HoodedCasterFight : public Stage2ArenaTest {
protected:
    void PrepareArena() override {
        // An inert spell keeps the fields the boss gave it, so a bolt can still be checked a
        // hundred frames after it was cast.
        for (const char* held : {"NSenemy_0_111", "NSenemy_0_112", "NSenemy_0_113", "NSenemy_0_114",
                                 "vesh_final_bullet", "majin_thunder_par"})
            game.Inert(held);
        game.LogCalls({"audio_play_sound"});
    }

    // The next attack chosen and the steps it took: frames run until
    // attack_number leaves 1, then the attack is called off at once.
    struct Choice {
        double attack;
        // Frames from the call to the choice, counting the frame in which the choice was made, so
        // 1 is the least.
        int32_t steps;
    };
    // An attack_number of 1 is the idle state. When 200 frames pass without a choice it returns
    // attack 1, which matches no expected entry, so the test fails instead of hanging.
    Choice NextChoice(CInstance* boss) {
        for (int32_t f = 1; f <= 200; ++f) {
            game.Frame();
            const double a = Of(boss, "attack_number");
            if (a != 1) {
                Put(boss, "attack_number", 1);
                // The counters go back to 0 with the attack. Left standing, an attack called off
                // here would go on from its old step when the cycle came round to it again.
                for (const char* counter :
                     {"attack_00a", "attack_01a", "attack_02a", "attack_03a", "attack_04a"})
                    Put(boss, counter, 0);
                Put(boss, "warp_on", 0);
                return {a, f};
            }
        }
        return {1, 200};
    }
    // The boss kept from choosing an attack.
    void Calm(CInstance* boss) { Put(boss, "attack_interval", -1e6); }
    // The boss put into an attack at `step` - 1 of its counter.
    void AttackAt(CInstance* boss, double attack, const char* counter, double step) {
        // The next frame counts up before anything else is read, so asking for step 180 stores 179
        // and one frame later the boss is in step 180.
        Put(boss, "attack_number", attack);
        Put(boss, counter, step - 1);
    }
};

TEST_F(HoodedCasterFight, ItWaitsUnhittableUntilTheBossBarAndBossHp1LeavesOneHitPoint) {
    CInstance* boss = Hooded();
    EXPECT_EQ(Of(boss, "enemy_hp"), 4000);
    EXPECT_EQ(Of(boss, "enemy_hp_temp"), 4000);
    EXPECT_EQ(Of(boss, "camera_vs"), 1);
    game.Frames(30);
    EXPECT_EQ(Of(boss, "invincible"), 2);
    EXPECT_EQ(Of(boss, "attack_number"), 0);
    // Ten deeper than she is, so she is drawn in front of the boss.
    EXPECT_EQ(Of(boss, "depth"), Of(n.player, "depth") + 10);
    Put(n.gauge, "boss_mode", 1);
    game.Frame();
    EXPECT_EQ(Of(boss, "invincible"), 0);
    EXPECT_EQ(Of(boss, "attack_number"), 1);

    // Set before the second boss is made, which then starts with 1 in all four of its hit point
    // fields.
    game.SetGlobal("boss_hp1", Real(1));
    CInstance* weak = Hooded();
    for (const char* var : {"enemy_hp", "enemy_hp_temp", "enemy_hp_red", "cube_hp_temp"})
        EXPECT_EQ(Of(weak, var), 1) << var;
}

TEST_F(HoodedCasterFight, InTheTimeStopOnlyTheBarTheFlashAndTheShakeRunAndTheOrbsComeAfter) {
    CInstance* boss = HoodedFighting();
    game.Frame();
    AttackAt(boss, 2, "attack_00a", 2);
    Put(boss, "warp_on", 1);
    // Five live steps first, so that the counters compared later have moved away from 0 and a
    // reset in the time stop would show as well as an advance.
    game.Frames(5);
    const double counter = Of(boss, "attack_00a"), warp = Of(boss, "warp_count"),
                 live = Of(boss, "speed_clear");
    Put(n.player, "pause", 1);
    // 600 hit points are lost while time stands still. The bar reacts during the stop, but no orb
    // is paid until the first live step.
    Put(boss, "enemy_hp", 3400);
    Put(boss, "damage_flash", 1);
    Put(boss, "dmage_shockwave", 4);
    game.Frames(80);
    EXPECT_EQ(Of(boss, "enemy_red_temp"), 3400);
    EXPECT_LT(Of(boss, "enemy_hp_red"), 4000) << "the red bar closes after its wait";
    EXPECT_EQ(Of(boss, "damage_flash"), 0);
    EXPECT_EQ(Of(boss, "dmage_shockwave"), 0);
    EXPECT_EQ(Of(boss, "attack_00a"), counter);
    EXPECT_EQ(Of(boss, "warp_count"), warp);
    EXPECT_EQ(Of(boss, "speed_clear"), live);
    EXPECT_EQ(OrbWorth(), 0);
    Put(n.player, "pause", 0);
    game.Frame();
    // The payment is 1000 for the full bar: 600 / 4000 × 1000 = 150. The loss made in the time
    // stop is paid at once in a single step, and speed_clear counts that step too.
    EXPECT_NEAR(OrbWorth(), 150, 1e-6) << "600 of 4000 hit points";
    EXPECT_EQ(Of(boss, "speed_clear"), live + 1);
}

TEST_F(HoodedCasterFight, OrbsPayOnlyTheNewlyLostHitPointsAndTheKillingBlowNone) {
    CInstance* boss = HoodedFighting();
    game.Frame();
    Put(boss, "enemy_hp", 3400);
    game.Frame();
    EXPECT_NEAR(OrbWorth(), 150, 1e-6);
    Put(boss, "enemy_hp", 3000);
    game.Frame();
    // The second loss of 400 adds 100 to the 150 already there. Paying for the whole loss again
    // would have added 250.
    EXPECT_NEAR(OrbWorth(), 250, 1e-6);
    Put(boss, "enemy_hp", -10);
    game.Frame();
    // The total stays at 250 although another 3010 hit points went, because a blow that ends below
    // 1 pays nothing.
    EXPECT_NEAR(OrbWorth(), 250, 1e-6);
}

TEST_F(HoodedCasterFight, TheCycleIsTheSameAtEveryHealth) {
    // From the boss bar on: 2, 31 idle, 3, 31 idle, 4, 5, 6, 124 idle, 2
    // again: every choice comes 31 steps after the last one ended.
    const Choice expected[] = {{2, 31}, {3, 31}, {4, 31}, {5, 31}, {6, 31}, {2, 124}, {3, 31}};
    // Full, a quarter and the last hit point. The same list must hold for all three, so a faster
    // or different cycle at low health would fail here.
    for (double hp : {4000.0, 1000.0, 1.0}) {
        SCOPED_TRACE(hp);
        CInstance* boss = HoodedFighting();
        Put(boss, "enemy_hp", hp);
        Put(boss, "cube_hp_temp", hp);
        // The list runs two entries past the five attacks, so the return to attack 2 and the
        // normal pace after it are covered as well.
        for (const Choice& want : expected) {
            const Choice got = NextChoice(boss);
            EXPECT_EQ(got.attack, want.attack);
            EXPECT_EQ(got.steps, want.steps) << want.attack;
        }
        // The next pass makes a new boss, which begins the cycle at attack 2 again.
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(HoodedCasterFight, TeleportsLandByTheirOrderBesideHerAndEndOnTheStandingSprite) {
    CInstance* boss = HoodedFighting();
    Calm(boss);
    game.Frame();
    const double px = kMiddle + 100;
    // The side of each landing: 1 is to her right and -1 to her left. The order has eight entries,
    // and the ninth teleport must repeat the first.
    const double sides[] = {1, -1, 1, -1, 1, -1, -1, 1, 1};
    for (int32_t t = 0; t < 9; ++t) {
        SCOPED_TRACE(t);
        Put(boss, "warp_on", 1);
        // The distance from her at which it lands, so the first landing is at her x + 150 and the
        // second at her x - 150.
        Put(boss, "warp_pos", 150);
        game.instanceLog.clear();
        game.calls.clear();
        for (int32_t step = 1; step <= 59; ++step) {
            game.Frame();
            // Fatal on purpose: once the count is off, the later checks by step number would mean
            // nothing.
            ASSERT_EQ(Of(boss, "warp_count"), step);
            ASSERT_EQ(Of(boss, "invincible"), 2) << step;
            if (step == 20) {
                EXPECT_EQ(Of(boss, "camera_vs"), 0);
            }
            if (step == 21) {
                EXPECT_EQ(Of(boss, "camera_vs"), 1) << "the fight sets it again";
            }
        }
        EXPECT_EQ(Of(boss, "sprite_index"), 702);
        EXPECT_GE(Logged("black_smoke_effect_ob", true), 3);
        game.Frame();
        // Frame 60 is the landing. The 59 before it are the vanishing, in which the boss cannot be
        // hit.
        EXPECT_EQ(Of(boss, "x"), px + sides[t] * 150);
        EXPECT_EQ(Of(boss, "image_xscale"), sides[t] > 0 ? 1 : -1) << "turned to her";
        EXPECT_EQ(CallsStarting("audio_play_sound", "audio_play_sound(237,"), 1);
        EXPECT_EQ(CallsStarting("audio_play_sound", "audio_play_sound(236,"), 1);
        // FramesUntil searches at most 49 frames, and a positive result means that warp_on came
        // back to 0 within them.
        const int32_t back = FramesUntil(boss, "warp_on", 0, 49);
        ASSERT_GT(back, 0) << "back within 49 steps of the landing";
        EXPECT_EQ(Of(boss, "sprite_anim"), 919);
        EXPECT_EQ(Of(boss, "invincible"), 0);
        // The place in the order of sides moves on with each teleport and goes from 7 back to 0.
        EXPECT_EQ(Of(boss, "warp_cate"), (t + 1) % 8);
    }
}

TEST_F(HoodedCasterFight, ALandingBeyondTheArenaStaysAtItsEdge) {
    for (double px : {kLeft + 10, kRight - 10}) {
        SCOPED_TRACE(px);
        CInstance* boss = HoodedFighting();
        Calm(boss);
        PlayerAt(px, kFloor - 32);
        // Picks the side that leads out of the arena: entry 1 lands to her left, entry 0 to her
        // right. With her 10 pixels inside the left edge the landing would be at kLeft - 310, and
        // it must be held at kLeft.
        Put(boss, "warp_cate", px < kMiddle ? 1 : 0);
        Put(boss, "warp_on", 1);
        Put(boss, "warp_pos", 320);
        game.Frames(60);
        EXPECT_EQ(Of(boss, "x"), px < kMiddle ? kLeft : kRight);
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(HoodedCasterFight, EachAttackCastsItsSpellsAtItsStepsMirroredByTheFacing) {
    for (double xs : {1.0, -1.0}) {
        SCOPED_TRACE(xs);
        CInstance* boss = HoodedFighting();
        game.Frame();
        Put(boss, "image_xscale", xs);
        const double x = Of(boss, "x"), y = Of(boss, "y"), depth = Of(boss, "depth");
        // Attack 2: four bolts 40 steps apart, attributes 0, 1, 0, 1.
        AttackAt(boss, 2, "attack_00a", 260);
        size_t from = game.instanceLog.size();
        // Four bolts 40 apart span 3 × 40 + 1 = 121 frames, so the first must come in the first of
        // these frames and the last in the last.
        game.Frames(121);
        std::vector<CInstance*> bolts = game.InstancesOf("NSenemy_0_111");
        ASSERT_EQ(bolts.size(), 4u);
        std::vector<int32_t> madeAt;
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            if (r.object == "NSenemy_0_111") {
                madeAt.push_back(r.frame);
                // The offset follows the facing: at 1 the boss looks left and the bolt starts 26
                // to its left, at -1 it starts 26 to its right.
                EXPECT_EQ(r.x, x - 26 * xs);
                EXPECT_EQ(r.y, y - 15);
                EXPECT_EQ(r.depth, depth - 1);
            }
        ASSERT_EQ(madeAt.size(), 4u);
        for (size_t i = 1; i < 4; ++i)
            EXPECT_EQ(madeAt[i] - madeAt[i - 1], 40);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Of(bolts[i], "attri_number"), static_cast<double>(i % 2));
            // A direction of 0 points down and -90 points left, so the bolt leaves the way the
            // boss looks.
            EXPECT_EQ(Of(bolts[i], "set_dir"), -90 * xs);
        }
        EXPECT_EQ(LoggedSince(from, "total_effect_ob", true), 4);
        // Attack 3: the orb pair, left and right.
        AttackAt(boss, 3, "attack_01a", 180);
        game.Frame();
        std::vector<CInstance*> orbs = game.InstancesOf("NSenemy_0_112");
        ASSERT_EQ(orbs.size(), 2u);
        // The two orbs start at the same place and are told apart by this number, 0 for the left
        // one and 1 for the right.
        EXPECT_EQ(Of(orbs[0], "serial_number"), 0);
        EXPECT_EQ(Of(orbs[1], "serial_number"), 1);
        EXPECT_EQ(Of(orbs[0], "x"), x - 19 * xs);
        // Attack 4: 32 fan bolts in four volleys 60 steps apart.
        AttackAt(boss, 4, "attack_02a", 360);
        from = game.instanceLog.size();
        game.Frames(181);
        std::vector<CInstance*> fans = game.InstancesOf("NSenemy_0_113");
        ASSERT_EQ(fans.size(), 32u);
        std::vector<int32_t> volleys;
        // The eight bolts of a volley share one frame, so a frame is noted when it differs from
        // the last one noted.
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            if (r.object == "NSenemy_0_113" && (volleys.empty() || volleys.back() != r.frame))
                volleys.push_back(r.frame);
        ASSERT_EQ(volleys.size(), 4u);
        for (size_t i = 1; i < 4; ++i)
            EXPECT_EQ(volleys[i] - volleys[i - 1], 60);
        for (size_t i = 0; i < 32; ++i) {
            // Each volley opens from -76 to -76 - 4 × 7 = -104, evenly around -90, and the other
            // facing mirrors it to 76 up to 104.
            EXPECT_EQ(Of(fans[i], "set_dir"), (-76 - 4.0 * (i % 8)) * xs);
            EXPECT_EQ(Of(fans[i], "attri_number"), (i / 8) % 2 == 0 ? 1 : 0);
        }
        // Attack 5: aimed at her drawn position, then at her published one.
        game.Set(n.player, "x", Real(kMiddle - 200));
        game.Set(n.player, "y", Real(kFloor - 32));
        // Her x, y and her _x, _y are set to opposite sides of the arena, so the two shots can
        // show which pair each was aimed by.
        game.Set(n.player, "_x", Real(kMiddle + 200));
        game.Set(n.player, "_y", Real(kFloor - 100));
        AttackAt(boss, 5, "attack_03a", 160);
        game.Frames(61);
        std::vector<CInstance*> aimed = game.InstancesOf("NSenemy_0_114");
        ASSERT_EQ(aimed.size(), 2u);
        const double sx = x + 25 * xs, sy = y - 16;
        // Both aim points lie 32 above her stored y: with y at kFloor - 32 the target is kFloor -
        // 64.
        const double drawn =
            Num(B("point_direction", {Real(sx), Real(sy), Real(kMiddle - 200), Real(kFloor - 64)}));
        const double told =
            Num(B("point_direction", {Real(sx), Real(sy), Real(kMiddle + 200), Real(kFloor - 132)}));
        // point_direction counts from the right and set_dir from straight down, so 90 is added: a
        // target exactly to the left gives 180 and so 270, the same way as -90.
        EXPECT_EQ(Of(aimed[0], "set_dir"), drawn + 90);
        EXPECT_EQ(Of(aimed[1], "set_dir"), told + 90);
        EXPECT_EQ(Of(n.audio, "loop_audio_14"), 1);
        PlayerAt(kMiddle + 100, kFloor - 32);
        // Attack 6: the final orb above the boss.
        AttackAt(boss, 6, "attack_04a", 160);
        from = game.instanceLog.size();
        game.calls.clear();
        game.Frame();
        ASSERT_EQ(LoggedSince(from, "vesh_final_bullet", true), 1);
        const GameHarness::InstanceRecord orb = LogSince(from).front();
        EXPECT_EQ(orb.x, x);
        EXPECT_EQ(orb.y, y - 64);
        EXPECT_EQ(CallsStarting("audio_play_sound", "audio_play_sound(11,"), 1);
        // The inert spells stay until removed. Without this the second facing would count eight
        // bolts instead of four.
        for (const char* object :
             {"NSenemy_0_111", "NSenemy_0_112", "NSenemy_0_113", "NSenemy_0_114", "vesh_final_bullet"})
            for (CInstance* i : game.InstancesOf(object))
                B("instance_destroy", {Real(i->id), Real(0)});
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(HoodedCasterFight, APoseClimbsHoldsAndFallsBackAndThenTheAttackEnds) {
    struct Case {
        double attack;
        const char* counter;
        // The first counter step looked at, the highest picture of the pose and the counter step
        // at which the attack ends.
        double poseFrom, highest, end;
        double sprite;
    };
    const Case cases[] = {
        {2, "attack_00a", 220, 6, 445, 705},
        {5, "attack_03a", 110, 6, 345, 706},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        CInstance* boss = HoodedFighting();
        game.Frame();
        AttackAt(boss, c.attack, c.counter, c.poseFrom);
        double top = 0;
        int32_t steps = 0;
        while (Of(boss, "attack_number") == c.attack && steps < 400) {
            game.Frame();
            ++steps;
            // Taken every frame, because the pose has fallen back to its first picture by the time
            // the attack ends.
            top = std::max(top, Of(boss, "anim_index"));
        }
        // The first frame already stands on poseFrom, hence the - 1: for attack 2 it takes 226
        // frames, 220 + 226 - 1 = 445.
        EXPECT_EQ(c.poseFrom + steps - 1, c.end);
        EXPECT_NEAR(top, c.highest, 1e-6);
        EXPECT_EQ(Of(boss, "sprite_index"), c.sprite);
        EXPECT_EQ(Of(boss, "image_index"), 0);
        EXPECT_EQ(Of(boss, c.counter), 0);
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

} // namespace
