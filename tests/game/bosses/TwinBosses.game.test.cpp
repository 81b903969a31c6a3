// The twin bosses 050 and 060: their record, the wind twin's attack cycle
// handed to the fire twin, the side they take, the downed twin, the joint
// death and what it leaves, on the twins' arena (TwinFixture.h).
#include <cmath>
#include <string>

#include "TwinFixture.h"

namespace {

using vsl::Real;

// The twins come either from Make2, with their circles still formed, or from Fighting, with the
// fight under way. The wind twin steps before the fire twin, so what she decides reaches the fire
// twin in the same frame, and many expectations here rest on that order. Tests that loop over
// cases clear away the twins and what they leave, since the cases share one running game.
class TwinBosses : public TwinTest {};

TEST_F(TwinBosses, TheRecordGivesEachTwin3000HitPointsOr1WithTheDebugSwitch) {
    for (const double debug : {0.0, 1.0}) {
        SCOPED_TRACE(debug);
        // The switch has to be set before the twins are made, as their hit points are read right
        // after creation with no frame in between.
        game.SetGlobal("boss_hp1", Real(debug));
        const Twins t = Make2();
        for (CInstance* boss : {t.wind, t.fire}) {
            EXPECT_EQ(Of(boss, "enemy_hp"), debug ? 1 : 3000);
            EXPECT_EQ(Of(boss, "enemy_hp_temp"), debug ? 1 : 3000);
            EXPECT_EQ(Of(boss, "cube_hp_temp"), debug ? 1 : 3000);
            EXPECT_EQ(Of(boss, "body_alpha"), 0);
            EXPECT_EQ(Of(boss, "line_mode"), 1);
        }
        EXPECT_EQ(Of(t.wind, "attri_number"), 0);
        EXPECT_EQ(Of(t.fire, "attri_number"), 1);
        EXPECT_EQ(Of(t.wind, "sprite_index"), 567) << "the default sprite, not the driver's";
        EXPECT_EQ(Of(t.fire, "sprite_index"), 568);
        for (CInstance* boss : {t.wind, t.fire})
            B("instance_destroy", {Real(boss->id)});
        // An object index instead of an id removes all instances of that object. No frame runs
        // between the passes, so the pieces get no step in which to end with their boss.
        for (const char* pieces : {"boss_kaze_par_ob", "boss_fire_par_ob"})
            B("instance_destroy", {Real(static_cast<double>(Obj(pieces)))});
    }
}

TEST_F(TwinBosses, EachTwinMakesItsOwnCircleOf26PiecesOnTheirPlaces) {
    Make2();
    const std::vector<CInstance*> wind = game.InstancesOf("boss_kaze_par_ob");
    const std::vector<CInstance*> fire = game.InstancesOf("boss_fire_par_ob");
    ASSERT_EQ(wind.size(), 26u);
    ASSERT_EQ(fire.size(), 26u);
    EXPECT_EQ(Of(wind[0], "pos_x"), -4);
    EXPECT_EQ(Of(wind[0], "pos_y"), -64);
    EXPECT_EQ(Of(wind[25], "pos_x"), 3);
    EXPECT_EQ(Of(wind[25], "pos_y"), 37);
    // The first piece, one in between and the last. The sway's starting angle grows by 20 a piece,
    // so piece 7 begins at 140.
    for (int32_t i : {0, 7, 25}) {
        EXPECT_EQ(Of(fire[i], "serial_number"), i);
        EXPECT_EQ(Of(fire[i], "huwahuwa_round"), 20 * i);
        EXPECT_EQ(Of(fire[i], "image_index"), i);
        EXPECT_EQ(Of(fire[i], "total_number"), 26);
        EXPECT_EQ(Of(fire[i], "depth"), 401);
    }
}

TEST_F(TwinBosses, ReleasedTheyAreHittableOnlyOnceTheCircleHasRunDown) {
    const Twins t = Make2();
    game.Frame();
    EXPECT_EQ(Of(t.wind, "invincible"), 3) << "in the line form with the column formed";
    Release(t);
    game.Frames(50);
    EXPECT_EQ(Of(t.fire, "invincible"), 2);
    EXPECT_EQ(Of(t.fire, "body_alpha"), 0);
    // The answer includes the frame in which the value appears: 50 frames already run and 51 more
    // make step 101.
    const int32_t shown = FramesUntil(t.fire, "invincible", 0, 60);
    EXPECT_EQ(shown, 51) << "line_span reaches 0 in the 101st step";
    game.Frames(11);
    for (CInstance* boss : {t.wind, t.fire}) {
        EXPECT_NEAR(Of(boss, "body_alpha"), 1, 1e-9);
        EXPECT_NEAR(Of(boss, "image_alpha"), 1, 1e-9);
    }
    EXPECT_NEAR(Of(game.InstancesOf("boss_kaze_par_ob")[3], "image_alpha"), 0, 1e-9);
}

TEST_F(TwinBosses, TheFirstAttackIs2InThe31stStepOfTheFightThenTheCycleHandsEachNumberOver) {
    const Twins t = Fighting();
    EXPECT_EQ(FramesUntil(t.wind, "attack_number", 2, 40), 31);
    // The fire twin steps second, so she has the number in the very frame in which it is chosen.
    EXPECT_EQ(Of(t.fire, "attack_number"), 2);
    EXPECT_EQ(Of(t.fire, "attack_00a"), 1) << "the fire twin's timer starts in the same step";
    // Each attack cut short at its last step; the next comes 31 steps later.
    const struct {
        const char* timer;
        double end;
        double next;
    } kCycle[] = {{"attack_00a", 560, 3},
                  {"attack_01a", 575, 4},
                  {"attack_02a", 400, 5},
                  {"attack_03a", 600, 6},
                  {"attack_04a", 500, 2}};
    // The rows depend on their order, each starting in the attack that the row before has brought
    // on. With both twins at full hit points the cycle runs 2, 3, 4, 5, 6 and back to 2, leaving
    // out 7.
    for (const auto& c : kCycle) {
        SCOPED_TRACE(c.next);
        // One step short of its end, so that the next frame finishes the attack and puts the
        // number back to 1, the pause between attacks.
        Put(t.wind, c.timer, c.end - 1);
        game.Frame();
        EXPECT_EQ(Of(t.wind, "attack_number"), 1);
        EXPECT_EQ(FramesUntil(t.wind, "attack_number", c.next, 40), 31);
        EXPECT_EQ(Of(t.fire, "attack_number"), c.next);
    }
}

TEST_F(TwinBosses, Attack7FollowsAttack6OnlyWhenThePairIsAtHalfWhen6IsChosen) {
    const struct {
        // The sum of both twins counts, against half of their 6000, with the limit itself
        // included: 1501 + 1500 is 3001 and gives 2, 1500 + 1500 is 3000 and gives 7. A single
        // twin at zero is enough when the other is full, but half a point more is too much.
        double windHp, fireHp, after6;
    } kCases[] = {{1501, 1500, 2}, {1500, 1500, 7}, {3000, 0, 7}, {0, 3000, 7}, {3000, 0.5, 2}};
    const Twins t = Fighting();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.windHp + c.fireHp);
        Put(t.wind, "enemy_hp", c.windHp);
        Put(t.fire, "enemy_hp", c.fireHp);
        // The second argument is a place in the cycle counted from 0, so 4 brings attack 6, as 0
        // brings 2 further down.
        ChooseNext(t.wind, 4);
        game.Frame();
        ASSERT_EQ(Of(t.wind, "attack_number"), 6);
        // Full again before attack 6 ends: a 7 that still follows can come only from the hit
        // points at the time 6 was chosen.
        Put(t.wind, "enemy_hp", 3000);
        Put(t.fire, "enemy_hp", 3000);
        Put(t.wind, "attack_04a", 499);
        // One frame to end the attack at 500 and the usual 31 to the next choice.
        EXPECT_EQ(FramesUntil(t.wind, "attack_number", c.after6, 40), 32);
        EXPECT_EQ(Of(t.fire, "attack_number"), c.after6);
    }
}

TEST_F(TwinBosses, AChoiceOverwritesTheFireTwinsNumberWhateverSheDoes) {
    const Twins t = Fighting();
    game.Frames(100);
    // The fire twin is put in the middle of another attack than the wind twin's, to show that the
    // choice does not wait for her to finish.
    Put(t.fire, "attack_number", 6);
    Put(t.fire, "attack_04a", 200);
    ChooseNext(t.wind, 2);
    game.Frame();
    EXPECT_EQ(Of(t.fire, "attack_number"), 4);
    EXPECT_EQ(Of(t.fire, "attack_04a"), 0) << "the cut attack starts over";
    EXPECT_EQ(Of(t.fire, "attack_02a"), 1);
}

TEST_F(TwinBosses, TheWindPullIsAtMost4PixelsAStepAndNothingOnTheAnchor) {
    const Twins t = Fighting();
    ChooseNext(t.wind, 2);
    game.Frame();
    // Well inside the attack, so that the ten frames below all fall within the pull.
    Put(t.wind, "attack_02a", 100);
    Put(t.fire, "free_dir", 0);
    for (const double xscale : {1.0, -1.0}) {
        Put(t.fire, "image_xscale", xscale);
        for (const double away : {0.0, 150.0, -150.0, 250.0, -600.0}) {
            SCOPED_TRACE(away);
            // The fire twin steps after the wind twin: her place now is the anchor.
            const double anchor = Of(t.fire, "x") + 294 * xscale;
            PlayerAt(anchor - away, kGround);
            // Cleared before each frame, so that the value read is this step's pull and not one
            // left from the case before.
            Put(n.player, "wind_move", 0);
            game.Frame();
            const double pull = Of(n.player, "wind_move");
            // A fiftieth of the distance, limited to 4 either way: 150 pixels give 3, 250 would
            // give 5 and are held at 4, and -600 would give -12 and are held at -4. A positive
            // pull moves a heroine left of the anchor to the right.
            EXPECT_NEAR(pull, std::fmax(-4, std::fmin(4, away * 0.02)), 1e-9);
        }
    }
}

TEST_F(TwinBosses, AfterALineChaseEndingRightOfTheFireTwinBothTwinsMirrorTheirTargets) {
    const Twins t = Fighting();
    ChooseNext(t.wind, 3);
    game.Frame();
    ASSERT_EQ(Of(t.wind, "attack_number"), 5);
    Put(t.wind, "attack_03a", 599);
    // The chase ends at 6700, right of the fire twin at 6100, and this comparison in the attack's
    // last step is what turns tandem_dir to -1.
    Put(t.wind, "temp_x", 6700);
    Put(t.fire, "x", 6100); // the fire twin steps after the wind twin
    game.Frame();
    EXPECT_EQ(Of(t.wind, "tandem_dir"), -1);
    EXPECT_EQ(Of(t.fire, "tandem_dir"), -1) << "copied in the same step";
    ChooseNext(t.wind, 0);
    PlayerAt(6400, kGround);
    game.Frame();
    // With tandem_dir at -1 the wind twin goes to 6656 and the fire twin to 6304, on either side
    // of the heroine at 6400.
    EXPECT_EQ(Of(t.wind, "move_dis_x"), 6400 + 256) << "attack 2 now right of her";
    EXPECT_EQ(Of(t.fire, "move_dis_x"), 6400 - 96);
}

TEST_F(TwinBosses, ADownedTwinStaysGreyAndUnhittableWithOneExplosionAndTheWallsShut) {
    for (const bool windFirst : {true, false}) {
        SCOPED_TRACE(windFirst);
        const Twins t = Fighting();
        CInstance* walls = Make(obj_boss_brock_ob, 5792, 3472, 100);
        Put(walls, "destroy", 0);
        CInstance* down = windFirst ? t.wind : t.fire;
        const size_t log = game.instanceLog.size();
        int32_t rumbles = 0;
        // More than the 3000 she has: the hit points are expected to stop at 0 and not go below.
        Hit(down, 3100, 4);
        for (int32_t f = 0; f < 60; ++f) {
            // Cleared before each frame so that every new request counts once. Left standing, a
            // single rumble would be counted again in the frames after it.
            Put(n.input, "gpd_shake", 0);
            game.Frame();
            rumbles += Of(n.input, "gpd_shake") == 1 ? 1 : 0;
        }
        int32_t big = 0;
        // The list of values is tested for being empty before its first entry is read. The size of
        // the explosion is needed because smaller ones come from the same object.
        for (const GameHarness::InstanceRecord& r : LogSince(log))
            if (r.object == "bomb_maker" && r.created && !r.values.empty() && r.values[0] == "is_big=1")
                ++big;
        EXPECT_EQ(big, 1);
        EXPECT_EQ(rumbles, windFirst ? 1 : 0);
        EXPECT_EQ(Of(down, "enemy_hp"), 0);
        EXPECT_EQ(Of(down, "invincible"), 3);
        EXPECT_EQ(Of(walls, "destroy"), 0);
        EXPECT_EQ(Of(n.gauge, "boss_mode"), 1);
        EXPECT_EQ(MadeSince(log, "NSdestroy_0_050") + MadeSince(log, "NSdestroy_0_060"), 0);
        // Drawn grey at three quarters of its alpha, its under-body too.
        const size_t calls = game.calls.size();
        game.Frame();
        int32_t greyDraws = 0;
        for (size_t i = calls; i < game.calls.size(); ++i) {
            const GameHarness::BuiltinCall& call = game.calls[i];
            // Arguments 7 and 8 of draw_sprite_ext are the blend colour and the alpha. The grey
            // has 225 in each of its three colour bytes.
            if (call.name != "draw_sprite_ext" || Num(call.args[7]) != 225 + 225 * 256 + 225 * 65536) continue;
            ++greyDraws;
            EXPECT_NEAR(Num(call.args[8]), 0.75, 1e-6) << call.Text();
        }
        // One draw for the body and one for the under-body. The twin still standing must add none.
        EXPECT_EQ(greyDraws, 2);
        for (CInstance* boss : {t.wind, t.fire})
            B("instance_destroy", {Real(boss->id)});
        B("instance_destroy", {Real(walls->id)});
    }
}

TEST_F(TwinBosses, WhenTheSecondFallsBothAreGoneWithinTwoStepsBothDefeatsMadeAndOnlyTheWindTwinPays) {
    const struct { bool windLast; } kCases[] = {{true}, {false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.windLast);
        // Back to zero for each order of falling, so that 400 is what this pair alone has paid.
        game.SetGlobal("experience", Real(0));
        const Twins t = Fighting();
        const int32_t windId = t.wind->id, fireId = t.fire->id;
        CInstance* walls = Make(obj_boss_brock_ob, 5792, 3472, 100);
        Put(walls, "destroy", 0);
        game.Frames(5);
        Hit(c.windLast ? t.fire : t.wind, 3000, 4);
        game.Frames(3);
        // The twins' helpers are placed by hand, so that their removal is tested whichever attack
        // happened to be running.
        for (const char* inert : {"NSenemy_0_051", "NSenemy_0_052", "NSenemy_0_053", "NSenemy_0_061"})
            Make(Obj(inert), 6400, 3500, 300);
        const size_t log = game.instanceLog.size();
        Hit(c.windLast ? t.wind : t.fire, 3000, 4);
        game.Frame();
        EXPECT_FALSE(Alive(windId));
        EXPECT_FALSE(Alive(fireId)) << "the fire twin steps after the wind twin";
        EXPECT_EQ(MadeSince(log, "NSdestroy_0_050"), 1);
        EXPECT_EQ(MadeSince(log, "NSdestroy_0_060"), 1);
        EXPECT_EQ(MadeSince(log, "boss_destroy_ring"), 2);
        // The same 400 in both orders: the payment hangs on the wind twin's death, not on who
        // falls last.
        EXPECT_EQ(Num(game.GetGlobal("experience")), 400);
        EXPECT_EQ(Of(walls, "destroy"), 1);
        EXPECT_EQ(Of(n.gauge, "boss_mode"), 0);
        for (const char* part : {"NSenemy_0_051", "NSenemy_0_052", "NSenemy_0_053", "NSenemy_0_061"})
            EXPECT_TRUE(game.InstancesOf(part).empty()) << part;
        game.Frames(2);
        EXPECT_TRUE(game.InstancesOf("boss_kaze_par_ob").empty()) << "the pieces end with their boss";
        EXPECT_TRUE(game.InstancesOf("boss_fire_par_ob").empty());
        for (const char* defeat : {"NSdestroy_0_050", "NSdestroy_0_060"}) {
            CInstance* d = game.InstancesOf(defeat).at(0);
            EXPECT_EQ(Of(d, "x_set_left"), kLeft);
            EXPECT_EQ(Of(d, "x_set_right"), kRight);
            EXPECT_EQ(Of(d, "y_set_bottom"), kGround);
            // The wind twin's defeat object ends any fire twin at her next unpaused step, so one
            // left over would kill the next pass's.
            B("instance_destroy", {Real(d->id)});
        }
        B("instance_destroy", {Real(walls->id)});
    }
}

TEST_F(TwinBosses, TheWindTwinsDefeatObjectKillsTheFireTwinAtHerNextUnpausedStepWhateverHerHitPoints) {
    const Twins t = Fighting();
    game.Frames(3);
    B("instance_destroy", {Real(t.wind->id)});
    const int32_t fireId = t.fire->id;
    // The fire twin still has all her hit points, so her death can be put down to this object
    // alone.
    Make(obj_NSdestroy_0_050, 6000, 3400, 300);
    Paused(3);
    EXPECT_FALSE(Alive(fireId)) << "the pause's end frame is her next unpaused step";
    EXPECT_EQ(game.InstancesOf("NSdestroy_0_060").size(), 1u);
}

TEST_F(TwinBosses, AloneAtZeroATwinStaysDownedAndNeverDies) {
    const Twins t = Fighting();
    B("instance_destroy", {Real(t.wind->id)});
    // The wind twin was removed and not beaten, so the pair never counts as fallen, however far
    // the damage goes beyond the fire twin's 3000.
    Hit(t.fire, 5000, 0);
    game.Frames(10);
    EXPECT_TRUE(Alive(t.fire->id));
    EXPECT_EQ(Of(t.fire, "invincible"), 3);
}

TEST_F(TwinBosses, TheSpeedAchievementCountsTheIntroButNeitherPauseNorTimeStop) {
    game.SetGlobal("steam_api", Real(1));
    // speed_clear counts the live steps before the one in which they fall.
    const struct {
        int32_t counted, paused, stopped;
        bool sent;
    } kCases[] = {{600, 0, 0, true}, {601, 0, 0, false}, {598, 20, 20, true}, {601, 20, 0, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.counted);
        // A new array for each case, so that an achievement sent in one is not taken for the next
        // one's.
        game.SetGlobal("steam_ach", B("array_create", {Real(1), vsl::Text("")}));
        const Twins t = Make2();
        // The end frames of a pause and of a time stop are live steps and are taken off here. For
        // 598 with both, 596 frames run first and the two end frames bring it to 598. Were the 40
        // held frames counted, that case would be past the limit of 600 and nothing would be sent.
        game.Frames(c.counted - (c.paused ? 1 : 0) - (c.stopped ? 1 : 0));
        if (c.paused) Paused(c.paused);        // its end frame is a live step
        if (c.stopped) TimeStopped(c.stopped); // and so is the time stop's
        Put(t.wind, "enemy_hp", 0);
        Put(t.fire, "enemy_hp", 0);
        game.Frame();
        const ScriptValue first = game.GetGlobal("steam_ach", 0);
        // The kind is tested first, because the text may be read only from a value that holds a
        // string.
        const bool sent = first.kind == VALUE_STRING && std::string(first.str->text) == "korimo_16";
        EXPECT_EQ(sent, c.sent);
        for (const char* defeat : {"NSdestroy_0_050", "NSdestroy_0_060"})
            for (CInstance* d : game.InstancesOf(defeat))
                B("instance_destroy", {Real(d->id)});
        game.Frames(2);
    }
}

TEST_F(TwinBosses, ADyingWindTwinsLastOrbsDropInItsDeathStepButNotInATimeStop) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped);
        const Twins t = Fighting();
        // The fire twin goes down a frame earlier, so that the wind twin's fall in the measured
        // frame completes the pair.
        Put(t.fire, "enemy_hp", 0);
        game.Frame();
        const size_t log = game.instanceLog.size();
        Put(t.wind, "enemy_hp", 0);
        if (stopped) {
            // The two flags together make the time stop, and they are lifted right after the one
            // frame in which she dies.
            Put(n.player, "pause", 1);
            Put(n.player, "pauseon", 1);
        }
        game.Frame();
        Put(n.player, "pause", 0);
        Put(n.player, "pauseon", 0);
        EXPECT_EQ(MadeSince(log, "NSdestroy_0_050"), 1);
        // The defeat object is made in both cases, so the time stop holds back the orbs but not
        // the death itself.
        EXPECT_EQ(MadeSince(log, "mp_get_ob") > 0, !stopped);
        for (const char* defeat : {"NSdestroy_0_050", "NSdestroy_0_060"})
            for (CInstance* d : game.InstancesOf(defeat))
                B("instance_destroy", {Real(d->id)});
        game.Frames(2);
    }
}

} // namespace
