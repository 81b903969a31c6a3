// Boss 020, the leaping fighter, in its test arena: the attack schedule, the
// defeat hand-over, the time stop and the hover, attacks 2 and 3, the orbs'
// wake and charge, the tail's orb drop and after-image rings, and its Draw.
#include <algorithm>
#include <string>
#include <vector>

#include "FighterFixture.h"

namespace {

using vsl::Real;

// The tests write the boss's variables with Put or start an attack with Attack, run a fixed number
// of frames and read the variables back. The expected values therefore depend on exact frame
// counts, and a change in the order of work inside the boss's step shows up here as a result one
// step early or late.
class LeapingFighter : public FighterTest {
protected:
    // FighterRope overrides this hook again and calls this version first, so the logs set up here
    // also exist in the rope tests.
    void PrepareFighter() override { game.LogCalls({"audio_play_sound", "draw_sprite_ext", "gpu_set_fog"}); }
};

// The attack is the one chosen and the slot is where the schedule will continue. The slot goes
// from 3 to 5 in one choice because slot 3 needs awake orbs and falls to 4, which gives attack 2.
// In the same way slot 6 falls to 7, gives attack 4 and wraps to 0.
TEST_F(LeapingFighter, TheScheduleAtFullHitPointsCyclesSixAttacks) {
    CInstance* boss = Fighter();
    game.Frame();
    Put(n.gauge, "boss_mode", 1);
    // The seventh row repeats the first, which proves that the wrap leads back to the start of the
    // cycle and not just to slot 0.
    const Choice expected[] = {{2, 1}, {3, 2}, {4, 3}, {2, 5}, {5, 6}, {4, 0}, {2, 1}};
    for (const Choice& want : expected) {
        const Choice got = NextChoice(boss);
        EXPECT_EQ(got.attack, want.attack);
        EXPECT_EQ(got.slot, want.slot);
    }
}

TEST_F(LeapingFighter, AtHalfOrLessTheWrapReachesTheOrbAttackAndAwakeOrbsTakeTheirSlots) {
    struct Case {
        // The field slot goes into attack_number00 before the choice and next is what must stand
        // there after it. With {600, 0, 6, 4, 8} the boss starts at slot 6, finds the orbs asleep,
        // takes attack 4 from slot 7 and moves on to 8.
        double hp, obeOn, slot, attack, next;
    };
    const Case cases[] = {
        {601, 0, 7, 4, 0},                     // more than half: the wrap at 8
        {600, 0, 7, 4, 8},                     // exactly half counts as half or less
        {600, 0, 6, 4, 8},                     // slot 6 without orbs falls to 7
        {600, 0, 8, 6, 9},                     // the orb attack
        {600, 0, 10, 7, 0},                    // the wrap at 11
        {600, 1, 3, 8, 4},                     // awake orbs keep slot 3
        {600, 1, 6, 7, 7},  {600, 0, 3, 2, 5}, // asleep: slot 3 falls to 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hp " + std::to_string(c.hp) + " slot " + std::to_string(c.slot));
        CInstance* boss = Fighter();
        Put(boss, "enemy_hp", c.hp);
        // The tail pays orbs for the gap between cube_hp_temp and enemy_hp, so both get the same
        // value and the lowered hit points do not count as a fresh loss.
        Put(boss, "cube_hp_temp", c.hp);
        Put(boss, "obe_on", c.obeOn);
        // Attack number 1 is the wait between attacks, and a new attack is chosen out of it.
        Put(boss, "attack_number", 1);
        Put(boss, "attack_number00", c.slot);
        const Choice got = NextChoice(boss);
        EXPECT_EQ(got.attack, c.attack);
        EXPECT_EQ(got.slot, c.next);
        // Each case gets a new boss. The second argument 0 removes the old one without running its
        // Destroy event.
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

// The count includes the step in which attack_number changes, as steps goes up after the frame. If
// no attack came, the loop would stop at 100 and the comparison with 71 would fail instead of
// hanging.
TEST_F(LeapingFighter, AfterAFireLeapTheNextAttackStartsInThe71stStep) {
    CInstance* boss = Fighter();
    Put(boss, "attack_number", 1);
    Put(boss, "attack_interval", -40);
    int32_t steps = 0;
    while (Of(boss, "attack_number") == 1 && steps < 100) {
        game.Frame();
        ++steps;
    }
    EXPECT_EQ(steps, 71);
}

// A first frame runs with the boss alive at 3 hit points, then the log is cleared, so that what is
// counted afterwards comes from the single step in which -5 is noticed. That step must do the
// whole hand-over: effects, defeat object, reward, walls, gauge and removal of the boss.
TEST_F(LeapingFighter, TheDefeatHandsOverToItsSequenceOnce) {
    game.LogInstances({"image_xscale", "bosslash_mode", "x_set_left", "x_set_right", "y_set_bottom"});
    CInstance* walls = Make(obj_boss_brock_ob, kLeft, kGround - 64);
    game.SetGlobal("experience", Real(1000));
    game.SetGlobal("steam_api", Real(1));
    CInstance* boss = Fighter();
    Put(boss, "enemy_hp", 3);
    Put(n.gauge, "boss_mode", 1);
    game.Frame();
    // The id is taken while the instance still exists, since after the defeat step the boss
    // pointer must not be read any more.
    const int32_t id = boss->id;
    game.instanceLog.clear();
    // The facing is set by hand so that the defeat object can be checked for taking it over.
    Put(boss, "image_xscale", -1);
    Put(boss, "enemy_hp", -5);
    game.Frame();
    EXPECT_EQ(Logged("bomb_maker", true), 1);
    EXPECT_EQ(Logged("boss_destroy_ring", true), 1);
    EXPECT_EQ(Logged("NSenemy_0_020", false), 1);
    ASSERT_EQ(Made("NSdestroy_0_020").size(), 1u);
    CInstance* defeat = Made("NSdestroy_0_020")[0];
    EXPECT_EQ(Of(defeat, "image_xscale"), -1);
    EXPECT_EQ(Of(defeat, "bosslash_mode"), 0);
    EXPECT_EQ(Of(defeat, "x_set_left"), kLeft);
    EXPECT_EQ(Of(defeat, "x_set_right"), kRight);
    EXPECT_EQ(Of(defeat, "y_set_bottom"), kGround);
    EXPECT_EQ(Made("boss_destroy_ring").size(), 1u);
    EXPECT_EQ(Made("boss_destroy_ring")[0]->depth, -100);
    EXPECT_EQ(Num(game.GetGlobal("experience")), 1300);
    EXPECT_EQ(Of(walls, "destroy"), 1);
    EXPECT_EQ(Of(n.gauge, "boss_mode"), 0);
    EXPECT_EQ(Of(n.audio, "loop_audio_15"), 1);
    EXPECT_FALSE(Alive(id));
    // Two more frames show that the reward of 300 is not paid again and that no second defeat
    // object appears.
    game.Frames(2);
    EXPECT_EQ(Num(game.GetGlobal("experience")), 1300) << "once";
    EXPECT_EQ(Made("NSdestroy_0_020").size(), 1u);
}

// Both sides of the limit are tried: 600 steps still earn the entry and 601 do not. Zero hit
// points are enough for the defeat.
TEST_F(LeapingFighter, TheSpeedAchievementNeedsAtMost600LiveSteps) {
    game.SetGlobal("steam_api", Real(1));
    for (double steps : {600.0, 601.0}) {
        SCOPED_TRACE(steps);
        // The array is made anew in each pass. Otherwise the entry written at 600 would still be
        // there at 601 and look like a second award.
        game.SetGlobal("steam_ach", B("array_create", {Real(1), vsl::Text("")}));
        CInstance* boss = Fighter();
        game.Frame();
        Put(boss, "speed_clear", steps);
        Put(boss, "enemy_hp", 0);
        game.Frame();
        const ScriptValue first = game.GetGlobal("steam_ach", 0);
        // The kind is tested first because str may be read only when the value holds a string.
        const bool sent = first.kind == VALUE_STRING && std::string(first.str->text) == "korimo_16";
        EXPECT_EQ(sent, steps == 600);
    }
}

// The global has to be set before Fighter() makes the boss. The test runs no frame of its own in
// between, so the value of 1 must already be in place when the boss is handed back.
TEST_F(LeapingFighter, BossHp1LeavesOneHitPoint) {
    game.SetGlobal("boss_hp1", Real(1));
    CInstance* boss = Fighter();
    EXPECT_EQ(Of(boss, "enemy_hp"), 1);
    EXPECT_EQ(Of(boss, "enemy_hp_temp"), 1);
}

TEST_F(LeapingFighter, InTheTimeStopItHangsInMidJumpWhileFlashAndShakeRunOut) {
    CInstance* boss = Fighter();
    game.Frame();
    Put(boss, "jump_mode", 1);
    Put(boss, "gravity_C", -5);
    // Three steps of the jump come first, so the values kept below belong to a boss in motion and
    // a freeze can be told from standing still.
    game.Frames(3);
    const double y = Of(boss, "y"), g = Of(boss, "gravity_C"), live = Of(boss, "speed_clear");
    Put(boss, "damage_flash", 1);
    Put(boss, "dmage_shockwave", 4);
    Put(n.player, "pause", 1);
    game.Frames(40);
    EXPECT_EQ(Of(boss, "y"), y);
    EXPECT_EQ(Of(boss, "gravity_C"), g);
    EXPECT_EQ(Of(boss, "speed_clear"), live);
    EXPECT_EQ(Of(boss, "damage_flash"), 0);
    EXPECT_EQ(Of(boss, "dmage_shockwave"), 0);
    Put(n.player, "pause", 0);
    game.Frame();
    // The first step after the stop adds one step's 0.2 to the speed. Had the 40 stopped steps
    // been saved up, the gain would be far larger.
    EXPECT_NEAR(Of(boss, "gravity_C"), g + 0.2, 1e-9);
}

// The speed gains 0.2 a step: -6.8 after step 1, -0.2 after step 34 and 0 from step 35 on, where
// it stays. Adding these up gives a rise of 119 pixels, after which the boss hangs there with
// jump_mode still 1.
TEST_F(LeapingFighter, WithAirModeAJumpRisesSlowerEachStepThenHangs) {
    CInstance* boss = Fighter();
    Put(boss, "jump_mode", 1);
    Put(boss, "gravity_C", -7);
    Put(boss, "air_mode", 1);
    double y = kGround;
    for (int32_t step = 1; step <= 40; ++step) {
        game.Frame();
        const double g = step < 35 ? -7 + 0.2 * step : 0;
        ASSERT_NEAR(Of(boss, "gravity_C"), g, 1e-4) << step;
        // The speed is read after the frame and then added, because the step changes gravity_C
        // first and moves the boss by the new value.
        y += Of(boss, "gravity_C");
        ASSERT_NEAR(Of(boss, "y"), y, 1e-3) << step;
        EXPECT_EQ(Of(boss, "huwahuwa_round"), step);
    }
    EXPECT_EQ(Of(boss, "jump_mode"), 1);
}

TEST_F(LeapingFighter, TheSomersaultThrowsThreeKnivesAfterItsTurn) {
    CInstance* boss = Fighter(kMiddle);
    PlayerAt(kMiddle + 50, kGround);
    Attack(boss, 2);
    // The variable turned keeps the first step in which attack_00c reads 1, and the knives are
    // timed from there. While it is still -1, a knife that came too early would get a wrong number
    // and fail the check on 6, 8 and 10.
    int32_t step = 0, turned = -1;
    std::vector<std::pair<int32_t, CInstance*>> knives;
    while (step < 200 && Of(boss, "attack_number") == 2) {
        game.Frame();
        ++step;
        if (turned < 0 && Of(boss, "attack_00c") == 1) turned = step;
        // Made returns the earlier knives again in later frames, so the known ones are skipped and
        // each knife is recorded once, in the frame where it is first seen. Its place has to be
        // compared in that frame, as the boss moves on afterwards.
        for (CInstance* k : Made("NSenemy_0_023")) {
            bool known = false;
            for (auto& seen : knives)
                known |= seen.second == k;
            if (known) continue;
            knives.push_back({step - turned, k});
            const double f = Of(boss, "image_xscale");
            // During the jump the knife is expected 2 pixels further left of the boss than on the
            // ground, because the boss's position is read at the end of the frame.
            EXPECT_NEAR(Of(k, "x"), Of(boss, "x") - 7 * f - (Of(boss, "jump_mode") == 1 ? 2 : 0), 1e-9);
            EXPECT_NEAR(Of(k, "y"), Of(boss, "y") + 14, 1e-9);
        }
    }
    ASSERT_EQ(knives.size(), 3u);
    const double f = Of(boss, "image_xscale");
    // The fan is mirrored by the facing. With a facing of 1 the directions are 0, -22.5 and -45
    // and the picture angles 90, 67.5 and 45; with -1 the signs of the directions turn round.
    const double dirs[] = {0, -22.5 * f, -45 * f};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(knives[i].first, 6 + 2 * i);
        EXPECT_EQ(Of(knives[i].second, "set_dir"), dirs[i]);
        EXPECT_EQ(Of(knives[i].second, "image_angle"), dirs[i] + 90);
    }
    EXPECT_EQ(Sounds(105), 1);
    EXPECT_EQ(Sounds(113), 1) << "the leap to the right";
    // This also shows that the loop ended because the attack was over and not at its cap of 200
    // steps.
    EXPECT_EQ(Of(boss, "attack_number"), 1);
}

class FighterRope : public LeapingFighter {
protected:
    void PrepareFighter() override {
        LeapingFighter::PrepareFighter();
        game.StandInOver("collision_line", [this](int argc, const ScriptValue* args) {
            m_lines.push_back(Num(args[1]));
            return Real(m_catch ? n.player->id : -4);
        });
    }
    std::vector<double> m_lines;
    bool m_catch = false;
};

// The rope's height above the ground is 16 for a standing player, 16 + 12 = 28 for a crouching one
// and 16 + 20 = 36 for a sliding one. One recorded line means one step of flight.
TEST_F(FighterRope, TheRopeFlies40StepsInAndRisesOverACrouchOrASlide) {
    struct Case {
        const char* pose;
        double lift;
    };
    for (const Case& c : {Case{"", 0}, Case{"crouchdown", 12}, Case{"sliding", 20}}) {
        SCOPED_TRACE(c.pose);
        // The line recorded for the previous pose must go, or the check that nothing is thrown in
        // the first 39 steps would fail.
        m_lines.clear();
        CInstance* boss = Fighter(kMiddle);
        PlayerAt(kMiddle - 200, kGround);
        // Both flags are written in every case, so the pose of the case before is switched off.
        Put(n.player, "crouchdown", std::string(c.pose) == "crouchdown");
        Put(n.player, "sliding", std::string(c.pose) == "sliding");
        Attack(boss, 3);
        game.Frames(39);
        EXPECT_EQ(Of(boss, "x"), kMiddle) << "no walk";
        EXPECT_TRUE(m_lines.empty());
        game.Frame();
        ASSERT_EQ(m_lines.size(), 1u) << "thrown in step 40";
        EXPECT_EQ(m_lines[0], kGround - 16 - c.lift);
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

// The same catch is offered twice. With ground_D at 1 the player is in the air and it must come to
// nothing even after 48 steps; with 0 it must take hold in step 40.
TEST_F(FighterRope, ACatchPullsHerInAndNeverInTheAir) {
    m_catch = true;
    Put(n.player, "ground_D", 1);
    CInstance* boss = Fighter(kMiddle - 200);
    PlayerAt(kMiddle + 100, kGround);
    Attack(boss, 3);
    game.Frames(48);
    EXPECT_TRUE(Made("NSenemy_0_021").empty()) << "in the air";
    B("instance_destroy", {Real(boss->id), Real(0)});

    Put(n.player, "ground_D", 0);
    boss = Fighter(kMiddle - 200);
    Attack(boss, 3);
    game.Frames(40);
    ASSERT_EQ(Made("NSenemy_0_021").size(), 1u);
    game.Frames(21);
    // The player stands 300 pixels from the boss and ends 96 from it, so 300 - 96 = 204 pixels
    // have to be covered. Over 16 steps that is 12.75 each.
    EXPECT_EQ(Of(boss, "attack_01g"), 204);
    double x = Of(n.player, "x");
    // Two of the 16 pulling steps, 25.5 pixels, are already done here. The 14 in this loop add
    // 178.5, which makes up the 204.
    for (int32_t i = 0; i < 14; ++i) {
        game.Frame();
        EXPECT_NEAR(x - Of(n.player, "x"), 12.75, 1e-3) << i;
        x = Of(n.player, "x");
    }
    EXPECT_NEAR(Of(n.player, "x"), Of(boss, "x") + 96, 1e-3) << "pulled in to 96 pixels over the 16 steps";
    game.Frame();
    EXPECT_NEAR(Of(n.player, "x"), x, 1e-9) << "the rope is in";
}

TEST_F(LeapingFighter, TheFirstOrbAttackWakesTheOrbsAndChargesThem) {
    CInstance* boss = Fighter();
    Attack(boss, 6);
    struct Row {
        int32_t step;
        const char* var;
        double value;
    };
    // The steps are counted from the start of the attack and must ascend, as the loop runs just
    // the difference to the row before. The orbs fade in by 0.1 a step from step 59 to 68 and wake
    // in step 89; the rows written as 89 + n count from that wake.
    const Row rows[] = {{58, "obe_alpha", 0},
                        {59, "obe_alpha", 0.1},
                        {67, "obe_alpha", 0.9},
                        {68, "obe_alpha", 1},
                        {88, "obe_on", 0},
                        {89, "obe_on", 1},
                        {90, "attack_04c", 1},
                        {89 + 59, "obe_white", 0.70},
                        {89 + 109, "obe_white", 0.70},
                        {89 + 124, "obe_white", 1},
                        {89 + 125, "obe_white", 0}};
    int32_t step = 0;
    for (const Row& r : rows) {
        game.Frames(r.step - step);
        step = r.step;
        EXPECT_NEAR(Of(boss, r.var), r.value, 1e-4) << r.var << " at step " << step;
    }
}

TEST_F(LeapingFighter, TheOrbPhaseShootsAtTheFloorThenThreeHomingPairs) {
    CInstance* boss = Fighter();
    // With the orbs already awake the attack leaves out the fade-in and the wake, so the shooting
    // phase starts much sooner.
    Put(boss, "obe_on", 1);
    Attack(boss, 6);
    // The wait is 19 steps of lead-in and 55 of the phase itself. The later wait of 150 - 55 then
    // reaches step 150 of the phase.
    game.Frames(19 + 55);
    std::vector<CInstance*> floor = Made("NSenemy_0_026");
    ASSERT_EQ(floor.size(), 2u);
    ASSERT_EQ(Made("NSenemy_0_025").size(), 2u);
    const double x = Of(boss, "x");
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(Of(floor[i], "x"), x + (i == 0 ? 128 : -128), 1e-3);
        EXPECT_NEAR(Of(floor[i], "y"), kGround + 32, 1e-3);
        // Each floor shot starts 128 pixels to one side and moves towards the boss's side of it,
        // hence the opposite signs.
        EXPECT_EQ(Of(floor[i], "x_velo"), i == 0 ? -4 : 4);
    }
    game.Frames(150 - 55);
    std::vector<CInstance*> homing = Made("NSenemy_0_027");
    ASSERT_EQ(homing.size(), 6u);
    // The pairs close in on 180 degrees: 30 to either side, then 15, then both straight along it.
    const double dirs[] = {150, 210, 165, 195, 180, 180};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(Of(homing[i], "set_dir"), dirs[i]);
}

TEST_F(LeapingFighter, OutsideTheOrbAttackAHalfTurnTakes60Steps) {
    CInstance* boss = Fighter();
    Put(boss, "obe_rot", 178);
    Put(boss, "obe1_x", 500);
    Put(boss, "obe2_x", -500);
    game.Frame();
    // The angle grows by 3 a step and wraps at 180, so 178 + 3 = 181 becomes 1. The 59 further
    // steps add 177 and lead back to 178, which makes 180 / 3 = 60 steps for the half turn.
    EXPECT_NEAR(Of(boss, "obe_rot"), 1, 1e-9);
    EXPECT_LT(Of(boss, "obe1_x"), 0) << "the centres exchanged";
    game.Frames(59);
    EXPECT_NEAR(Of(boss, "obe_rot"), 178, 1e-9);
}

TEST_F(LeapingFighter, TheDelayedPositionIsEntry5OfTheRingsOnceTheyHoldSix) {
    // At obe_rot 90 after the pass (cos 0) with the full spread the orb-1
    // target is the delayed position itself; the orb glides a fifth of the way.
    for (int32_t entries : {5, 6}) {
        SCOPED_TRACE(entries);
        CInstance* boss = Fighter();
        for (const char* name : {"afterarray_index", "afterarray_image", "afterarray_x", "afterarray_y",
                                 "afterarray_xscale", "afterarray_alpha"})
            for (int32_t i = 0; i < entries; ++i)
                game.Set(boss, name,
                         Real(name == std::string("afterarray_index") ? 515 : (i == 5 ? 1000 : 0)), i);
        Put(boss, "obe_rot", 87);
        Put(boss, "obe1_x", 0);
        game.Frame();
        // With six entries the target is the 1000 in entry 5, and a fifth of the way from 0 is
        // 200. With five there is no such entry and the orb stays at 0.
        EXPECT_NEAR(Of(boss, "obe1_x"), entries == 6 ? 200 : 0, 1e-6);
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(LeapingFighter, TheTailDropsOrbsForTheLossAndFillsItsRings) {
    CInstance* boss = Fighter();
    // The rings start with one entry and gain one a step, so they reach 16 in step 15. Steps 16
    // and 17 show that they grow no further.
    for (int32_t step = 1; step <= 17; ++step) {
        game.Frame();
        EXPECT_EQ(Num(B("array_length_1d", {game.Get(boss, "afterarray_x")})), std::min(step + 1, 16))
            << step;
        EXPECT_EQ(Num(B("array_length_1d", {game.Get(boss, "afterarray_alpha")})), std::min(step + 1, 16))
            << step;
    }
    EXPECT_TRUE(Made("mp_get_ob").empty()) << "no damage, no drop";
    Put(boss, "enemy_hp", 1080);
    game.Frame();
    std::vector<CInstance*> orbs = Made("mp_get_ob");
    ASSERT_EQ(orbs.size(), 9u) << "cube_create(150): floor(150 x 0.04) + 3";
    // The payout is shared evenly, 150 / 9 or about 16.67 for an orb.
    EXPECT_NEAR(Of(orbs[0], "is_dice"), 150.0 / 9, 1e-9);
    EXPECT_EQ(Of(boss, "cube_hp_temp"), 1080);
    // As cube_hp_temp has caught up with the hit points, a further step finds no loss and drops
    // nothing.
    game.Frame();
    EXPECT_EQ(Made("mp_get_ob").size(), 9u);
}

TEST_F(LeapingFighter, TheDrawShowsAfterImagesByRingLengthAndAimLinesInTheirWindow) {
    CInstance* boss = Fighter();
    Put(n.input, "pause", 1); // the Step stands still, the Draw goes on
    // Counts the draws of one sprite in a single frame. The comma belongs to the prefix, so that a
    // longer number beginning with the same digits does not match.
    const auto draws = [&](const char* sprite) {
        game.calls.clear();
        game.Frame();
        int32_t count = 0;
        for (const std::string& c : Calls("draw_sprite_ext"))
            count += c.rfind(std::string("draw_sprite_ext(") + sprite + ",", 0) == 0;
        return count;
    };
    struct Case {
        int32_t ring;
        int32_t images;
    };
    // The pictures come from entries 5, 10 and 15, so a ring needs 6, 11 and 16 entries to show
    // one, two and three. The lengths tried lie on both sides of these limits.
    for (const Case& c :
         {Case{1, 0}, Case{5, 0}, Case{6, 1}, Case{10, 1}, Case{11, 2}, Case{15, 2}, Case{16, 3}}) {
        for (const char* name : {"afterarray_index", "afterarray_image", "afterarray_x", "afterarray_y",
                                 "afterarray_xscale", "afterarray_alpha"})
            for (int32_t i = 0; i < c.ring; ++i)
                game.Set(boss, name, Real(name == std::string("afterarray_index") ? 777 : 1), i);
        EXPECT_EQ(draws("777"), c.images) << c.ring;
        // Back to one entry each, so that the next case starts from a short ring and not from what
        // this one wrote.
        for (const char* name : {"afterarray_index", "afterarray_image", "afterarray_x", "afterarray_y",
                                 "afterarray_xscale", "afterarray_alpha"})
            game.Set(boss, name, B("array_create", {Real(1), Real(0)}));
    }
    // The window takes in 45 and leaves out 55. The value stays as written because the Step that
    // would count it on is held.
    for (double aim : {44.0, 45.0, 54.0, 55.0}) {
        Put(boss, "attack_04c", aim);
        EXPECT_EQ(draws("434"), aim >= 45 && aim < 55 ? 2 : 0) << aim;
    }
    Put(boss, "attack_04c", 0);
    // The limit is strict: a flash of exactly 0.5 sets no fog, and 0.6 sets it twice in the frame.
    for (double flash : {0.5, 0.6}) {
        Put(boss, "damage_flash", flash);
        game.calls.clear();
        game.Frame();
        EXPECT_EQ(Calls("gpu_set_fog").size(), flash > 0.5 ? 2u : 0u) << flash;
    }
}

} // namespace
