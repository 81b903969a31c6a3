// Boss 140, the sword fighter, in its test arena: the entrance, the attack
// cycle, the upkeep (red bar, shake, arena clamp, time stop), the defeat,
// attacks 00 to 03 and its Draw.
#include <string>
#include <vector>

#include "FighterFixture.h"

namespace {

using vsl::Real;

// Fixture for boss 140's tests. A test picks how far along the boss starts: Fighter leaves it
// asleep, Awake puts it past the entrance, and Fighting also puts it in the idle state with the
// boss bar up, from which the attack cycle runs by itself.
class SwordFighter : public SwordFighterTest {
protected:
    // The built-ins named here are the ones whose calls the tests count or whose arguments they
    // read. The log grows until a test clears game.calls, so a count for a single frame needs a
    // clear before that frame.
    void PrepareFighter() override {
        game.LogCalls({"audio_play_sound", "draw_sprite_ext", "draw_sprite", "gpu_set_fog", "draw_set_colour",
                       "draw_line_width"});
    }
    // The boss at x past its entrance (asleep it keeps its sleeping pose).
    CInstance* Awake(double x = kMiddle) {
        CInstance* boss = Fighter(x);
        // Setting appearance by hand skips appearance_wake, the 69-step count and the 128-pixel
        // leap, so the boss stays at the x it was given.
        Put(boss, "appearance", 1);
        return boss;
    }
    // The boss awake and in its fight, with nothing chosen yet.
    CInstance* Fighting(double x = kMiddle) {
        CInstance* boss = Awake(x);
        // attack_number 1 is the idle state between attacks, and the next attack is chosen from
        // it.
        Put(boss, "attack_number", 1);
        Put(n.gauge, "boss_mode", 1);
        return boss;
    }
    // The arguments of each logged call of one built-in.
    std::vector<std::vector<double>> ArgsOf(const char* name) {
        // One inner list per call, in call order, so ArgsOf("draw_sprite")[1][2] is the third
        // argument of the second call.
        std::vector<std::vector<double>> out;
        for (const auto& call : game.calls) {
            if (call.name != name) continue;
            out.emplace_back();
            for (const ScriptValue& v : call.args)
                out.back().push_back(Num(v));
        }
        return out;
    }
    int32_t Starting(const char* name, const std::string& prefix) {
        int32_t count = 0;
        // rfind with position 0 matches only at the start of the text. The comma that callers put
        // at the end of a prefix ends the first argument, so "draw_sprite_ext(777," does not count
        // a sprite 7770.
        for (const std::string& c : Calls(name))
            count += c.rfind(prefix, 0) == 0;
        return count;
    }
};

TEST_F(SwordFighter, TheEntranceLeaps128PixelsAndTheFightWaitsForTheBossBar) {
    const double x0 = kMiddle - 200;
    CInstance* boss = Fighter(x0);
    game.Frame();
    EXPECT_EQ(Of(boss, "sprite_anim"), 548) << "asleep";
    Put(boss, "appearance_wake", 1);
    int32_t landed = -1, appeared = -1;
    // The loop runs 11 steps past the end of the entrance, so the min() also shows that the count
    // stops at 69.
    for (int32_t count = 1; count <= 80; ++count) {
        game.Frame();
        ASSERT_EQ(Of(boss, "appearance_count"), std::min(count, 69)) << count;
        if (count == 30) {
            EXPECT_EQ(Of(boss, "image_xscale"), -1);
            EXPECT_EQ(Of(boss, "jump_mode"), 1);
        }
        // jump_mode is 0 before the leap too, so only steps after the 30th may count as the
        // landing. The leap's first step is 30, which makes 68 its 39th.
        if (landed < 0 && count > 30 && Of(boss, "jump_mode") == 0) landed = count;
        if (appeared < 0 && Of(boss, "appearance") == 1) appeared = count;
    }
    EXPECT_EQ(landed, 68) << "the 39th step of the leap";
    EXPECT_EQ(appeared, 69);
    EXPECT_NEAR(Of(boss, "x"), x0 + 128, 0.01);
    EXPECT_EQ(Of(boss, "y"), kGround);
    EXPECT_EQ(Of(boss, "image_xscale"), 1) << "facing left";
    // Sixty steps are far more than the 31 idle steps a choice takes, so an attack_number still at
    // 0 shows the boss waiting for the bar and not merely being slow.
    game.Frames(60);
    EXPECT_EQ(Of(boss, "attack_number"), 0) << "nothing before the boss bar";
    Put(n.gauge, "boss_mode", 1);
    game.Frame();
    EXPECT_EQ(Of(boss, "attack_number"), 1);
}

TEST_F(SwordFighter, TheCycleByHitPointsAndOrbsAndTheChoiceInThe31stIdleStep) {
    struct Case {
        double hp, orbs;
        std::vector<double> attacks;
    };
    // With orbs, 8 and 7 join the cycle. At half of the 6500 hit points, 3250 itself included, 6
    // comes in and a second 7 follows 10. The closing 2 in each list shows the cycle starting
    // over.
    const Case cases[] = {
        {6500, 1, {2, 3, 4, 8, 2, 5, 7, 4, 9, 10, 2}},
        {6500, 0, {2, 3, 4, 2, 5, 4, 9, 10, 2}},
        {3250, 1, {2, 3, 4, 8, 2, 5, 7, 4, 6, 9, 10, 7, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hp " + std::to_string(c.hp) + " orbs " + std::to_string(c.orbs));
        CInstance* boss = Fighting();
        Put(boss, "enemy_hp", c.hp);
        Put(boss, "cube_hp_temp", c.hp);
        Put(boss, "obe_on", c.orbs);
        for (size_t i = 0; i < c.attacks.size(); ++i)
            EXPECT_EQ(NextChoice(boss).attack, c.attacks[i]) << "choice " << i;
        // The second argument 0 removes the boss without running its Destroy event, so the next
        // case starts with a new boss and no defeat effects.
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
    // The 31st idle step chooses, and the attack's first step runs in it.
    CInstance* boss = Fighting();
    game.Frames(30);
    EXPECT_EQ(Of(boss, "attack_number"), 1);
    game.Frame();
    EXPECT_EQ(Of(boss, "attack_number"), 2);
    EXPECT_NE(Of(boss, "attack_00a"), 0) << "phase 0 ran in the choosing step";
    // Crossing half in the middle of the cycle keeps the place.
    Put(boss, "attack_number", 1);
    // Going back to idle by hand keeps the place in the cycle: after 2 comes 3. A cycle that
    // restarted on crossing half would give 2 below, where 4 in slot 3 is expected.
    EXPECT_EQ(NextChoice(boss).attack, 3);
    Put(boss, "enemy_hp", 3000);
    Put(boss, "cube_hp_temp", 3000);
    const Choice next = NextChoice(boss);
    EXPECT_EQ(next.attack, 4);
    EXPECT_EQ(next.slot, 3);
}

TEST_F(SwordFighter, TheUpkeepRedBarShakeClampAndStoppedTime) {
    CInstance* boss = Fighting();
    // With no attack chosen and the bar down, the attack cycle stays out of the way and only the
    // upkeep acts on the boss.
    Put(boss, "attack_number", 0);
    Put(n.gauge, "boss_mode", 0);
    game.Frame();
    Put(boss, "enemy_hp", 6400);
    game.Frames(10);
    Put(boss, "enemy_hp", 6300);
    // The delay is 60 steps from the latest hit. The first hit is 70 steps old by now, so without
    // a restart the red bar would already have moved.
    game.Frames(60);
    EXPECT_EQ(Of(boss, "enemy_hp_red"), 6500) << "the second hit restarted the delay";
    game.Frame();
    // The red bar closes a tenth of the gap each step: 6500 - 6300 = 200 gives 20, so 6480, then
    // 180 gives 18, so 6462.
    EXPECT_NEAR(Of(boss, "enemy_hp_red"), 6480, 1e-6);
    game.Frame();
    EXPECT_NEAR(Of(boss, "enemy_hp_red"), 6462, 1e-6);

    // A shake of 5 swings every second step, a fifth smaller each time.
    Put(boss, "dmage_shockwave", 5);
    // Zeroing the counter puts the first swing in the very next step. Each swing multiplies by
    // -0.8: 5, -4, 3.2, -2.56.
    Put(boss, "shockwave_count", 0);
    std::vector<double> seen;
    for (int32_t i = 0; i < 6; ++i) {
        game.Frame();
        seen.push_back(Of(boss, "dmage_shockwave"));
    }
    const double want[] = {-4, -4, 3.2, 3.2, -2.56, -2.56};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_NEAR(seen[i], want[i], 1e-9) << i;

    // Whatever moved x, the end of step holds it 12 pixels inside.
    for (double x : {kLeft - 50, kRight + 50}) {
        Put(boss, "x", x);
        game.Frame();
        EXPECT_EQ(Of(boss, "x"), x < kMiddle ? kLeft + 12 : kRight - 12);
    }

    // Paused or time stopped, speed_clear stands.
    for (CInstance* gate : {n.input, n.player}) {
        // The value is read before the pause. One step after it the count is exactly one higher,
        // so the five held frames are not made up later.
        const double live = Of(boss, "speed_clear");
        Put(gate, "pause", 1);
        game.Frames(5);
        EXPECT_EQ(Of(boss, "speed_clear"), live);
        Put(gate, "pause", 0);
        game.Frame();
        EXPECT_EQ(Of(boss, "speed_clear"), live + 1);
    }
}

TEST_F(SwordFighter, TheDefeatInItsOrderTakesTheSwordsAndTheAchievementNeedsAtMost600Steps) {
    game.LogInstances({"image_xscale", "bosslash_mode", "x_set_left", "x_set_right", "y_set_bottom"});
    game.SetGlobal("steam_api", Real(1));
    for (double steps : {600.0, 601.0}) {
        SCOPED_TRACE(steps);
        // A fresh array for each pass; otherwise the name written at 600 steps would still be
        // there when the pass with 601 looks for none.
        game.SetGlobal("steam_ach", B("array_create", {Real(1), vsl::Text("")}));
        game.SetGlobal("experience", Real(1000));
        CInstance* walls = Make(obj_boss_brock_ob, kLeft - 64, kGround - 48);
        // Two of each sword, so a defeat that removed only the first instance of an object would
        // fail.
        for (int32_t i = 0; i < 2; ++i) {
            Make(obj_NSenemy_0_141, kMiddle, kGround - 128);
            Make(obj_zeva_big_sword_gia, kMiddle, kGround - 128);
        }
        CInstance* boss = Fighting();
        game.Frame();
        Put(boss, "speed_clear", steps);
        Put(boss, "image_xscale", -1);
        Put(boss, "enemy_hp", 0);
        const int32_t id = boss->id;
        // Cleared just before the fatal frame, so the log holds neither the setup's instances nor
        // the frame before.
        game.instanceLog.clear();
        game.Frame();
        std::vector<std::string> order;
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            order.push_back((r.created ? "+" : "-") + r.object);
        const std::vector<std::string> want = {
            "+bomb_maker",    "+NSdestroy_0_140", "+boss_destroy_ring",  "-NSenemy_0_140",
            "-NSenemy_0_141", "-NSenemy_0_141",   "-zeva_big_sword_gia", "-zeva_big_sword_gia"};
        std::vector<std::string> got;
        // The orbs are left out of the comparison, so neither their number nor their place among
        // the other records is fixed here.
        for (const std::string& o : order)
            if (o != "+mp_get_ob") got.push_back(o);
        EXPECT_EQ(got, want);
        ASSERT_EQ(Made("NSdestroy_0_140").size(), 1u);
        CInstance* defeat = Made("NSdestroy_0_140")[0];
        // The defeat sequence takes over the boss's facing and the arena's bounds.
        EXPECT_EQ(Of(defeat, "image_xscale"), -1);
        EXPECT_EQ(Of(defeat, "x_set_left"), kLeft);
        EXPECT_EQ(Of(defeat, "x_set_right"), kRight);
        EXPECT_EQ(Of(defeat, "y_set_bottom"), kGround);
        EXPECT_EQ(Num(game.GetGlobal("experience")), 1500);
        EXPECT_EQ(Of(walls, "destroy"), 1);
        EXPECT_EQ(Of(n.gauge, "boss_mode"), 0);
        EXPECT_FALSE(Alive(id));
        const ScriptValue first = game.GetGlobal("steam_ach", 0);
        // The kind is checked first because str is only meaningful for a string value.
        const bool sent = first.kind == VALUE_STRING && std::string(first.str->text) == "korimo_16";
        EXPECT_EQ(sent, steps == 600);
        game.Frames(2);
        EXPECT_EQ(Num(game.GetGlobal("experience")), 1500) << "once";
        // The sequence is removed by hand so that the next pass again finds exactly one.
        for (CInstance* d : Made("NSdestroy_0_140"))
            B("instance_destroy", {Real(d->id), Real(0)});
        B("instance_destroy", {Real(walls->id), Real(0)});
    }
}

TEST_F(SwordFighter, TheSomersaultFiresTwoFansAfterItsTurn) {
    // A heroine at the boss's own x is on its left: phase 2, facing left,
    // which within 96 pixels hands over to the leap from the right at once.
    CInstance* boss = Awake(kMiddle);
    PlayerAt(kMiddle, kGround);
    Attack(boss, 2);
    game.Frame();
    EXPECT_EQ(Of(boss, "image_xscale"), 1);
    EXPECT_EQ(Of(boss, "attack_00a"), 4);
    B("instance_destroy", {Real(boss->id), Real(0)});

    boss = Awake(kMiddle - 300);
    PlayerAt(kMiddle, kGround);
    Attack(boss, 2);
    int32_t turned = -1, step = 0;
    std::vector<std::pair<int32_t, CInstance*>> knives;
    // The cap of 300 steps ends the loop if the attack never does; the checks after it then fail
    // instead of the test hanging.
    while (step < 300 && Of(boss, "attack_number") == 2) {
        game.calls.clear();
        game.Frame();
        ++step;
        if (turned < 0 && Of(boss, "attack_00c") == 1) turned = step;
        const size_t before = knives.size();
        // Made returns the knives of earlier steps as well, so only instances not yet in the list
        // are added, each with the number of steps since the turn.
        for (CInstance* k : Made("NSenemy_0_152")) {
            bool known = false;
            for (auto& seen : knives)
                known |= seen.second == k;
            if (!known) knives.push_back({step - turned, k});
        }
        if (before == 0 && knives.size() == 3) {
            EXPECT_EQ(Sounds(105), 3) << "one start a knife";
        }
    }
    ASSERT_EQ(knives.size(), 5u);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(knives[i].first, i < 3 ? 5 : 12) << i;
    const double aim = Of(knives[1].second, "set_dir");
    EXPECT_GE(aim, 270);
    EXPECT_LE(aim, 330) << "facing left after the turn";
    // Both fans share one aim, the middle knife of the first. With an aim of 300 the first fan
    // flies at 290, 300 and 310 and the second at 295 and 305.
    const double dirs[] = {aim - 10, aim, aim + 10, aim - 5, aim + 5};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(Of(knives[i].second, "set_dir"), dirs[i], 1e-9) << i;
        EXPECT_EQ(Of(knives[i].second, "set_speed"), 9);
    }
    // The attack must clear its phase variables on ending, since its next use starts from phase 0.
    for (const char* phase : {"attack_00a", "attack_00b", "attack_00c", "attack_00d", "attack_00e"})
        EXPECT_EQ(Of(boss, phase), 0) << phase;

    // Landing before the 12th step after the turn leaves the second fan out.
    for (CInstance* k : Made("NSenemy_0_152"))
        B("instance_destroy", {Real(k->id), Real(0)});
    Put(boss, "attack_number", 2);
    // A state in mid-air, set by hand: just turned, 20 pixels up and falling. The landing comes
    // within the 8 frames, late enough for the fan of the 5th step and too early for that of the
    // 12th.
    Put(boss, "attack_00a", 3);
    Put(boss, "attack_00b", 40);
    Put(boss, "attack_00c", 1);
    Put(boss, "moonsault_anim", 21);
    Put(boss, "jump_mode", 1);
    Put(boss, "gravity_C", 3);
    Put(boss, "y", kGround - 20);
    game.Frames(8);
    EXPECT_EQ(Of(boss, "attack_number"), 1);
    EXPECT_EQ(Made("NSenemy_0_152").size(), 3u);
}

// Replaces the rope's collision test, so a test decides by m_catch whether the line meets the
// heroine, whatever the geometry.
class SwordFighterRope : public SwordFighter {
protected:
    void PrepareFighter() override {
        // The base version must still run, or the call log would not be switched on.
        SwordFighter::PrepareFighter();
        game.StandInOver("collision_line",
                         [this](int, const ScriptValue*) { return Real(m_catch ? n.player->id : -4); });
    }
    bool m_catch = false;
};

TEST_F(SwordFighterRope, TheRopesBoundsAreExactAndOnlyAHeroineOnTheGroundOpenToHarmIsCaught) {
    struct Bound {
        double dx;
        double phase, target;
    };
    // dx: the heroine's place from the boss.
    const Bound bounds[] = {{320, 10, 0},
                            {-320, 10, 0},
                            {320.01, 1, kMiddle + 256},
                            {-320.01, 1, kMiddle - 256},
                            {96, 10, 0},
                            {95.99, 1, kMiddle - 128},
                            {0, 1, kMiddle - 128},
                            {-95.99, 1, kMiddle + 128}};
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.dx);
        CInstance* boss = Awake(kMiddle);
        PlayerAt(kMiddle + b.dx, kGround);
        Attack(boss, 3);
        game.Frame();
        // One frame in, the approach may stand at differing values of attack_01h, so anything but
        // 10 is folded to 1.
        EXPECT_EQ(Of(boss, "attack_01h") == 10 ? 10 : 1, b.phase);
        if (b.phase == 1) {
            EXPECT_EQ(Of(boss, "attack_01i"), b.target);
        }
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
    // From here the line meets her every time, so only the guard under test can prevent the catch.
    m_catch = true;
    struct Guard {
        const char* who;
        const char* flag;
    };
    for (const Guard& g : {Guard{"player", "ground_D"}, Guard{"player", "knock_back"},
                           Guard{"player", "invincible"}, Guard{"global", "hp"}}) {
        SCOPED_TRACE(g.flag);
        // hp is a global that blocks the catch at 0, while the others are variables of the heroine
        // that block it at 1.
        if (std::string(g.who) == "global")
            game.SetGlobal("hp", Real(0));
        else
            Put(n.player, g.flag, 1);
        CInstance* boss = Awake(kMiddle - 200);
        PlayerAt(kMiddle, kGround);
        Attack(boss, 3);
        int32_t steps = 0;
        while (Of(boss, "attack_number") == 3 && steps < 200) {
            game.Frame();
            ++steps;
        }
        EXPECT_TRUE(Made("NSenemy_0_021").empty());
        EXPECT_EQ(steps, 68) << "39 wind-up, 8 out, 16 back, 5 waiting";
        // A miss leaves no head start for the idle count; a catch leaves 30.
        EXPECT_EQ(Of(boss, "attack_interval"), 0);
        game.SetGlobal("hp", Real(100));
        Put(n.player, g.flag, 0);
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
    // An ice hold already there is not made again, and goes with the rope.
    const int32_t held = Make(obj_NSenemy_0_021, kMiddle, kGround)->id;
    CInstance* boss = Awake(kMiddle - 200);
    Attack(boss, 3);
    // 39 steps of wind-up and 8 out: the rope is at full length. The 17 steps further down carry
    // it past its 16 steps back.
    game.Frames(47);
    EXPECT_EQ(Made("NSenemy_0_021").size(), 1u);
    EXPECT_EQ(Of(boss, "attack_01e"), 0) << "no hold";
    game.Frames(17);
    EXPECT_FALSE(Alive(held));
}

TEST_F(SwordFighterRope, ACatch300PixelsAwayIsPulledIn16StepsTo96) {
    m_catch = true;
    CInstance* boss = Awake(kMiddle - 200);
    PlayerAt(kMiddle + 100, kGround);
    Attack(boss, 3);
    // One step past the 39 of the wind-up, so the catch falls in the rope's first step out.
    game.Frames(40);
    ASSERT_EQ(Made("NSenemy_0_021").size(), 1u);
    game.Frames(20);
    EXPECT_EQ(Of(boss, "attack_01e"), 1) << "the rope first goes full length";
    game.Frame();
    EXPECT_EQ(Of(boss, "attack_01e"), 0) << "then the hold's 20 steps";
    // The distance to pull: 300 - 96 = 204, which over 16 steps is 12.75 a step.
    EXPECT_EQ(Of(boss, "attack_01g"), 204);
    for (int32_t i = 0; i < 16; ++i) {
        const double x = Of(n.player, "x");
        game.Frame();
        EXPECT_NEAR(x - Of(n.player, "x"), 12.75, 1e-3) << i;
    }
    EXPECT_NEAR(Of(n.player, "x"), Of(boss, "x") + 96, 1e-3);
    int32_t waited = 0;
    while (Of(boss, "attack_number") == 3 && waited < 20) {
        game.Frame();
        ++waited;
    }
    EXPECT_EQ(waited, 5);
    // attack_interval is where the idle count starts. The choice falls in the 31st idle step, so
    // from 30 the next step already chooses.
    EXPECT_EQ(Of(boss, "attack_interval"), 30);
    game.Frame();
    EXPECT_NE(Of(boss, "attack_number"), 1) << "the next attack in the very next step";
}

TEST_F(SwordFighter, TheLungeGlidesByItsFrameAndPuffsFromItsSecondGlideStep) {
    CInstance* boss = Awake(kMiddle);
    PlayerAt(kMiddle - 50, kGround);
    Attack(boss, 4);
    for (int32_t step = 1; step <= 70; ++step) {
        const double x = Of(boss, "x");
        const size_t puffs = Made("smoke").size();
        game.Frame();
        // The boss faces left, so a glide forward lowers x and moved is positive.
        const double moved = x - Of(boss, "x"), index = Of(boss, "image_index");
        if (step == 5) {
            EXPECT_EQ(Of(boss, "sprite_anim"), 520);
        }
        if (step == 10) {
            EXPECT_EQ(Of(boss, "sprite_anim"), 519);
            // The glide is (10 - frame) * 0.4 pixels: 4 on frame 0, then 3.6 on frame 1 in step
            // 11. The sprite has already changed in step 10, but the distance still comes from the
            // wind-up's frame.
            EXPECT_NEAR(moved, 4, 1e-3) << "the strike glides on the wind-up's frame 0, facing left";
        }
        if (step > 10 && step < 16) {
            EXPECT_NEAR(moved, (10 - index) * 0.4, 1e-3) << "frame " << index;
        }
        if (step == 11) {
            EXPECT_EQ(index, 1);
        }
        if (step < 15) {
            // One puff every second step, at 11 and 13. The count is compared with the one before
            // the frame, so puffs already lying about do not matter.
            EXPECT_EQ(Made("smoke").size(), puffs + (step == 11 || step == 13 ? 1 : 0)) << step;
        }
        if (step < 70) {
            EXPECT_EQ(Of(boss, "attack_number"), 4) << step;
        }
    }
    EXPECT_EQ(Of(boss, "attack_number"), 1) << "over in step 70";
}

TEST_F(SwordFighter, ALevelHeroineGivesAStraightUpMoonsaultThatStillTurnsTheBoss) {
    CInstance* boss = Awake(kMiddle);
    PlayerAt(kMiddle, kGround);
    Attack(boss, 5);
    int32_t steps = 0;
    while (Of(boss, "attack_number") == 5 && steps < 300) {
        game.Frame();
        ++steps;
        // Checked in every step, since a sideways drift that came back by the landing would not
        // show at the end.
        ASSERT_NEAR(Of(boss, "x"), kMiddle, 1e-9) << steps;
    }
    EXPECT_EQ(Of(boss, "image_xscale"), -1) << "faced left, turned on landing";
    EXPECT_FALSE(Made("NSenemy_0_024").empty());
    for (CInstance* fire : Made("NSenemy_0_024"))
        EXPECT_EQ(Of(fire, "enemy_atk"), 34);
    EXPECT_EQ(Of(boss, "attack_interval"), -40);
    int32_t idle = 0;
    while (Of(boss, "attack_number") == 1 && idle < 100) {
        game.Frame();
        ++idle;
    }
    // The interval of -40 puts 40 steps before the usual 31, so the choice comes in step 71.
    EXPECT_EQ(idle, 71);
}

TEST_F(SwordFighter, TheDrawByHistoryRopeChainsAndItsStateLeftWhiteWithoutFog) {
    CInstance* boss = Awake(kMiddle);
    Put(n.input, "pause", 1); // the Step stands still, the Draw goes on
    // Clears the log first, so each check below sees the calls of one frame only.
    const auto frame = [&] {
        game.calls.clear();
        game.Frame();
    };
    // Far outside the view: nothing at all.
    Put(boss, "x", kMiddle + 320 + 128 + 200);
    frame();
    EXPECT_TRUE(Calls("draw_sprite_ext").empty());
    EXPECT_TRUE(Calls("draw_set_colour").empty());
    Put(boss, "x", kMiddle);
    const char* history[] = {"afterarray_index", "afterarray_image",  "afterarray_x",
                             "afterarray_y",     "afterarray_xscale", "afterarray_alpha"};
    // One afterimage for every five entries behind the newest, (length - 1) / 5 rounded down: 10
    // entries give 1, 11 give 2, 16 give 3.
    for (const auto& [length, images] : {std::pair{5, 0}, {6, 1}, {10, 1}, {11, 2}, {15, 2}, {16, 3}}) {
        for (const char* name : history)
            for (int32_t i = 0; i < length; ++i)
                game.Set(boss, name, Real(name == std::string("afterarray_index") ? 777 : 1), i);
        frame();
        EXPECT_EQ(Starting("draw_sprite_ext", "draw_sprite_ext(777,"), images) << length;
        if (images == 3) {
            EXPECT_NEAR(ArgsOf("draw_sprite_ext")[0].back(), 0.25, 1e-9) << "the oldest first";
        }
        // Arrays of one entry give no afterimage, so neither the next length nor the checks after
        // the loop see old entries.
        for (const char* name : history)
            game.Set(boss, name, B("array_create", {Real(1), Real(0)}));
    }
    // The rope: 20 links, light and dark.
    for (double pose : {539.0, 538.0}) {
        Put(boss, "sprite_anim", pose);
        Put(boss, "attack_01b", 16);
        frame();
        // Each of the 20 links is drawn as two lines, hence 40.
        EXPECT_EQ(Calls("draw_line_width").size(), 40u) << pose;
    }
    Put(boss, "attack_01j", 1);
    frame();
    EXPECT_TRUE(Calls("draw_line_width").empty()) << "the wind-back pose once the rope is in";
    // Out of the rope poses, so the checks of the chains have no rope in them.
    Put(boss, "sprite_anim", 515);
    // The anchor chains, orb 1's first; orb 2's end piece on its anchor.
    Put(boss, "obe2_x", kMiddle - 40);
    Put(boss, "obe2_y", kGround - 100);
    for (double count : {44.0, 45.0, 54.0, 55.0}) {
        Put(boss, "attack_04c", count);
        frame();
        // The chains show from count 45 up to but not including 55, so both edges are tried from
        // each side.
        const bool shown = count >= 45 && count < 55;
        EXPECT_EQ(Starting("draw_sprite_ext", "draw_sprite_ext(434,"), shown ? 2 : 0) << count;
        const std::vector<std::vector<double>> ends = ArgsOf("draw_sprite");
        // An assertion that stops the test, because ends[1] is read next.
        ASSERT_EQ(ends.size(), shown ? 2u : 0u) << count;
        if (shown) {
            EXPECT_NEAR(ends[1][2], kMiddle - 128, 1e-3);
            EXPECT_NEAR(ends[1][3], kGround + 32, 1e-3);
        }
    }
    // Whatever was drawn, the colour is left white and the fog off.
    Put(boss, "damage_flash", 1);
    // The flash, the white orbs and the rope all fall in one frame, so every part that changes the
    // colour or the fog has to put it back.
    Put(boss, "obe_white", 0.5);
    Put(boss, "sprite_anim", 539);
    Put(boss, "attack_01j", 0);
    frame();
    const std::vector<std::vector<double>> colours = ArgsOf("draw_set_colour"), fogs = ArgsOf("gpu_set_fog");
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.back()[0], 16777215);
    ASSERT_EQ(fogs.size(), 6u) << "orb 2, the body and orb 1 in white";
    // Calls with an even index switch the fog on and those with an odd one switch it off, so each
    // white part closes its own fog and the last call leaves it off.
    for (size_t i = 0; i < fogs.size(); ++i)
        EXPECT_EQ(fogs[i][0], i % 2 == 0 ? 1 : 0) << i;
}

} // namespace
