// Boss 100, the winged boss, in the upper arena of stage 2 as boss 110's
// chain leaves it: its record, the awakening with the walls, the hover and
// the add, the gates of the pause and the time stop, the blood wakes and
// orbs of its lost hit points, and its death road with boss 110's return.
// Its adds are held inert: the test follows what the boss makes and sets.
#include <string>
#include <vector>

#include "Stage2ArenaFixture.h"

namespace {

using vsl::Real;

// Fixture for boss 100. It picks the upper arena, holds the adds inert, logs the built-ins that
// the death test reads back, and opens both scroll locks, so that a lock found at 1 later on comes
// from the boss.
class WingedBoss : public Stage2ArenaTest {
public:
    // Set in the constructor because gtest runs it before SetUp, so the flag already stands when
    // the base class sets up the arena.
    WingedBoss() { m_upperArena = true; }

protected:
    void PrepareArena() override {
        for (const char* held : {"NSenemy_0_101", "NSenemy_0_102", "NSenemy_0_103", "NSenemy_0_104",
                                 "NSenemy_0_105", "NSenemy_0_002", "majin_thunder_par"})
            game.Inert(held);
        // The death test rebuilds the order of the road from these three calls; a built-in not
        // named here would not show up in its list.
        game.LogCalls({"instance_create_depth", "instance_destroy", "surface_free"});
    }
    void SetUp() override {
        Stage2ArenaTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the lines below would go on with an arena that was not finished.
        if (HasFatalFailure()) return;
        game.SetGlobal("steam_api", Real(1));
        for (const char* lock : {"wall_mode", "scroll_mode"})
            Put(n.scroll, lock, 0);
    }
    // The boss past its awakening, idle, its next attack held off.
    CInstance* Awake() {
        // 140 frames bring the boss to the step in which it becomes hittable, 30 before its first
        // attack at 170. The hugely negative interval then keeps that attack away for the length
        // of a test.
        CInstance* boss = Winged();
        game.Frames(140);
        Put(boss, "attack_interval", -1e6);
        return boss;
    }
    std::string Name(double object) { return Text(B("object_get_name", {Real(object)})); }
    // A value that is not a string gives the empty text, so a global holding a number compares as
    // unequal instead of having its string pointer read.
    static std::string Text(const ScriptValue& v) { return v.kind == VALUE_STRING ? v.str->text : ""; }
};

TEST_F(WingedBoss, ItsRecordIsFortyFiveHundredHitPointsOrOneWithBossHp1) {
    CInstance* boss = Winged(3700);
    EXPECT_EQ(Of(boss, "enemy_hp"), 4500);
    EXPECT_EQ(Of(boss, "experience"), 600);
    EXPECT_EQ(Of(boss, "invincible"), 2);
    EXPECT_EQ(Of(boss, "attri_number"), 1);
    EXPECT_EQ(Of(boss, "attri_array", 2), 6);
    EXPECT_EQ(Of(boss, "attri_array", 5), 7);
    EXPECT_EQ(Of(boss, "sprite_index"), 658);
    // Entry 20 of the afterimage arrays already holds the starting place, before any frame has
    // run, so the trail does not begin at the origin of the room.
    EXPECT_EQ(Of(boss, "afterarray_x", 20), 3700);
    EXPECT_EQ(Of(boss, "afterarray_y", 20), kUpperFloor - 128);
    game.Frame();
    EXPECT_EQ(Of(boss, "depth"), Of(n.vision, "depth") + 1) << "just behind her picture";

    // The global is set before the second boss is made, since the values are read straight after
    // its making with no frame between.
    game.SetGlobal("boss_hp1", Real(1));
    CInstance* weak = Winged();
    // The current, delayed and red hit points and the mark for the wakes all have to start at the
    // same 1. A mark left at 4500 would count as a great loss at once.
    for (const char* var : {"enemy_hp", "enemy_hp_temp", "enemy_hp_red", "blood_count", "cube_hp_temp"})
        EXPECT_EQ(Of(weak, var), 1) << var;
}

TEST_F(WingedBoss, TheAwakeningLocksTheArenaGrowsTheHoverBringsTheAddAndStartsTheFight) {
    struct Case {
        bool barAt120;
        size_t adds;
    };
    // The gauge is looked at in step 120 alone: with its mode at 1 in that step the add comes,
    // with 0 it does not, and setting it back to 1 afterwards brings none late.
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.barAt120);
        // The pass before left both locks at 1, so they are opened again for the new boss to
        // close.
        for (const char* lock : {"wall_mode", "scroll_mode"})
            Put(n.scroll, lock, 0);
        CInstance* boss = Winged();
        game.Frame();
        EXPECT_EQ(Of(n.scroll, "wall_mode"), 1);
        EXPECT_EQ(Of(n.scroll, "scroll_mode"), 1);
        // One frame has run, so these 48 make 49, and the hover's span grows by 1/50 a step: 49 /
        // 50 = 0.98.
        game.Frames(48);
        EXPECT_NEAR(Of(boss, "huwahuwa_span"), 0.98, 1e-9);
        game.Frame();
        EXPECT_NEAR(Of(boss, "huwahuwa_span"), 1, 1e-9) << "full at 50";
        // 50 + 69 = 119 frames, which makes the next one the 120th.
        game.Frames(69);
        Put(n.gauge, "boss_mode", c.barAt120 ? 1 : 0);
        // Read before the step, because the add is placed from the position the boss has at its
        // start; the tolerance of 1.5 leaves room for the sway.
        const double x = Of(boss, "x"), y = Of(boss, "y");
        game.Frame();
        Put(n.gauge, "boss_mode", 1);
        std::vector<CInstance*> adds = game.InstancesOf("NSenemy_0_104");
        ASSERT_EQ(adds.size(), c.adds);
        if (!adds.empty()) {
            EXPECT_NEAR(Of(adds[0], "x"), x - 64, 1.5) << "placed before the step's sway";
            EXPECT_NEAR(Of(adds[0], "y"), y - 16, 1.5);
            EXPECT_EQ(Of(adds[0], "image_yscale"), 0);
        }
        // 120 + 19 = 139, the last step of the awakening: still not hittable and without an attack
        // number. Together with the next frame this pins the change to exactly 140.
        game.Frames(19);
        EXPECT_EQ(Of(boss, "yoroi_wake_count"), 139);
        EXPECT_EQ(Of(boss, "invincible"), 2);
        EXPECT_EQ(Of(boss, "attack_number"), 0);
        game.Frame();
        EXPECT_EQ(Of(boss, "invincible"), 0) << "hittable from 140";
        EXPECT_EQ(Of(boss, "attack_number"), 1);
        EXPECT_EQ(FramesUntil(boss, "attack_number", 2, 40), 30) << "first attack at 170";
        EXPECT_EQ(game.InstancesOf("NSenemy_0_104").size(), c.adds);
        // The second argument 0 removes an instance without running its Destroy event, so clearing
        // up sets off nothing that the next pass could see.
        for (CInstance* i : game.InstancesOf("NSenemy_0_104"))
            B("instance_destroy", {Real(i->id), Real(0)});
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(WingedBoss, PausedNothingAdvancesAndInTheTimeStopOnlyTheBarFlashAndShake) {
    CInstance* boss = Winged();
    // 150 lies between the end of the awakening at 140 and the first attack at 170, so the attack
    // number and counter set next are not mixed up with the boss's own start.
    game.Frames(150);
    Put(boss, "attack_number", 2);
    Put(boss, "attack_00a", 40);
    const double count = Of(boss, "yoroi_wake_count"), live = Of(boss, "speed_clear");
    EXPECT_EQ(live, 150) << "the awakening's steps count";
    // Of 20 paused frames and the one that ends the pause, only the last
    // is a live step.
    Paused(20);
    EXPECT_EQ(Of(boss, "yoroi_wake_count"), count + 1);
    EXPECT_EQ(Of(boss, "attack_00a"), 41);
    EXPECT_EQ(Of(boss, "speed_clear"), live + 1);
    const double x = Of(boss, "temp_x");
    // This is her time stop, a different gate from the game's pause above: the boss's counters
    // stand still, but the display of a hit goes on.
    Put(n.player, "pause", 1);
    // 3000 is already under the first mark of 3900, so a wake and orbs are due and only the time
    // stop holds them back.
    Put(boss, "enemy_hp", 3000);
    Put(boss, "damage_flash", 1);
    Put(boss, "dmage_shockwave", 10);
    game.Frame();
    // Each flip multiplies the shake by -0.8: 10 becomes -8 in the first step, the second leaves
    // it, and the third makes it 6.4.
    EXPECT_NEAR(Of(boss, "dmage_shockwave"), -8, 1e-9);
    game.Frame();
    game.Frame();
    EXPECT_NEAR(Of(boss, "dmage_shockwave"), 6.4, 1e-9) << "flipped every second step";
    game.Frames(80);
    EXPECT_EQ(Of(boss, "damage_flash"), 0);
    EXPECT_LT(Of(boss, "enemy_hp_red"), 4500) << "the red bar closes after its wait";
    EXPECT_EQ(Of(boss, "yoroi_wake_count"), count + 1);
    EXPECT_EQ(Of(boss, "attack_00a"), 41);
    EXPECT_EQ(Of(boss, "speed_clear"), live + 1);
    EXPECT_EQ(Of(boss, "temp_x"), x);
    EXPECT_EQ(Of(boss, "blood_count"), 4500) << "no wake";
    EXPECT_EQ(OrbWorth(), 0);
    Put(n.player, "pause", 0);
    game.Frame();
    EXPECT_EQ(Of(boss, "attack_00a"), 42);
    // One live step ended the pause and one follows the time stop. The 83 frames of the time stop
    // between them are not counted.
    EXPECT_EQ(Of(boss, "speed_clear"), live + 2);
    // The held-back loss is now worked off by one mark, 4500 - 600 = 3900, although 3000 is under
    // the next mark of 3300 as well; that one has to wait for another step.
    EXPECT_EQ(Of(boss, "blood_count"), 3900);
}

TEST_F(WingedBoss, BloodWakesComeOneAStepAtEverySixHundredLostAndOrbsPayTheLoss) {
    CInstance* boss = Awake();
    // The log's length is kept so that wakes can be counted by their creation too, which would
    // also show one that came and went.
    const size_t from = game.instanceLog.size();
    // 3899 is under the first mark's 3900.
    Put(boss, "enemy_hp", 3899);
    game.Frame();
    std::vector<CInstance*> wakes = game.InstancesOf("majin_blood_wake_ob");
    ASSERT_EQ(wakes.size(), 1u);
    EXPECT_EQ(Of(wakes[0], "y_set_bottom"), kUpperFloor);
    EXPECT_EQ(Of(boss, "blood_count"), 3900);
    // The orbs pay 1900 in all over the 4500 hit points, in proportion to the loss: 4500 - 3899 =
    // 601 lost gives about 253.8.
    EXPECT_NEAR(OrbWorth(), 601 / 4500.0 * 1900, 1e-6);
    // A loss of 1300 more: two wakes in two steps, then none.
    Put(boss, "enemy_hp", 2599);
    // From 3900 the marks go on to 3300 and 2700. 2599 is under both, so two steps bring one wake
    // each; the next mark of 2100 is not reached.
    game.Frame();
    EXPECT_EQ(game.InstancesOf("majin_blood_wake_ob").size(), 2u);
    game.Frame();
    EXPECT_EQ(game.InstancesOf("majin_blood_wake_ob").size(), 3u);
    game.Frame();
    EXPECT_EQ(game.InstancesOf("majin_blood_wake_ob").size(), 3u);
    EXPECT_EQ(Of(boss, "blood_count"), 2700);
    EXPECT_EQ(LoggedSince(from, "majin_blood_wake_ob", true), 3);
    // A loss of 450 drops 190 in the step that sees it.
    const double worth = OrbWorth();
    Put(boss, "enemy_hp", 2149);
    game.Frame();
    // 450 / 4500 * 1900 = 190. The worth on the floor is compared before and after, because the
    // orbs of the earlier losses still lie there.
    EXPECT_NEAR(OrbWorth() - worth, 190, 1e-6);
    EXPECT_EQ(game.InstancesOf("majin_blood_wake_ob").size(), 3u) << "2149 is not under 2100";
    // The killing blow drops neither.
    const double before = OrbWorth();
    // -500 is under every remaining mark, so a wake or orbs here would mean that the loss is
    // worked off before the death is looked at.
    Put(boss, "enemy_hp", -500);
    game.Frame();
    EXPECT_EQ(OrbWorth(), before);
    EXPECT_EQ(LoggedSince(from, "majin_blood_wake_ob", true), 3);
}

TEST_F(WingedBoss, TheDeathRoadClearsTheArenaInOrderAndBringsBackBossHundredTen) {
    struct Case {
        double speed;
        double herX;
        double casterX;
        double xscale;
        bool achievement;
    };
    // She left of the middle: the caster on her right; right of it: on
    // her left, mirrored.
    for (const Case c : {Case{600, 3600, 3728, 1, true}, Case{601, 4100, 3972, -1, false}}) {
        SCOPED_TRACE(c.speed);
        // A fresh array with an empty entry for each pass, or the second would find the
        // achievement that the first one earned.
        game.SetGlobal("steam_ach", B("array_create", {Real(1), vsl::Text("")}));
        game.SetGlobal("experience", Real(1000));
        CInstance* walls = Make(obj_boss_brock_ob, kUpperLeft, kUpperFloor - 48);
        CInstance* vacuum = Make(obj_surface_vacuum_effect, 3520, 412, 550);
        Put(vacuum, "vision_end", 0);
        CInstance* boss = Awake();
        const int32_t id = boss->id;
        for (int32_t add : {obj_NSenemy_0_101, obj_NSenemy_0_102, obj_NSenemy_0_103, obj_NSenemy_0_104,
                            obj_NSenemy_0_105, obj_NSenemy_0_002})
            Make(add, 3700, 500);
        CInstance* wakeA = Make(obj_majin_blood_wake_ob, 3700, 500);
        CInstance* wakeB = Make(obj_majin_blood_wake_ob, 3800, 500);
        // The surface numbers are noted while the wakes live, as the road frees the surfaces and
        // then destroys the wakes that hold them.
        const double surfA = Of(wakeA, "blood_surf"), surfB = Of(wakeB, "blood_surf");
        PlayerAt(c.herX, kUpperFloor - 32);
        Put(boss, "image_xscale", -1);
        // The step count is set by hand to the value to be judged. The time stop set below keeps
        // the count still, as the test above shows.
        Put(boss, "speed_clear", c.speed);
        Put(boss, "enemy_hp", 0);
        Put(n.player, "pause", 1) /* her time stop does not hold the death */;
        // Cleared just before the one step under test, so that the list holds nothing from the
        // awakening or from the making of the adds.
        game.calls.clear();
        const size_t from = game.instanceLog.size();
        game.Frame();
        Put(n.player, "pause", 0);
        EXPECT_FALSE(Alive(id));

        // The built-ins of the road in their order.
        std::vector<std::string> road;
        for (const GameHarness::BuiltinCall& call : game.calls) {
            if (call.name == "instance_create_depth")
                road.push_back("create " + Name(Num(call.args[3])));
            else if (call.name == "instance_destroy" && !call.args.empty() && Num(call.args[0]) < 100000)
                road.push_back("destroy " + Name(Num(call.args[0])));
            else if (call.name == "instance_destroy")
                road.push_back(!call.args.empty() && Num(call.args[0]) == id ? "destroy self"
                                                                             : "destroy other");
            else if (call.name == "surface_free")
                road.push_back(Num(call.args[0]) == surfA   ? "free A"
                               : Num(call.args[0]) == surfB ? "free B"
                                                            : "free ?");
        }
        // Surfaces are not freed along with an instance, so both have to go before the wakes do.
        // The new caster comes after the boss's own destroy, which does not end the running event.
        const std::vector<std::string> want = {"create bomb_maker",
                                               "create NSdestroy_0_100",
                                               "destroy NSenemy_0_101",
                                               "destroy NSenemy_0_102",
                                               "destroy NSenemy_0_103",
                                               "destroy NSenemy_0_104",
                                               "destroy NSenemy_0_105",
                                               "destroy NSenemy_0_002",
                                               "free A",
                                               "free B",
                                               "destroy majin_blood_wake_ob",
                                               "create boss_destroy_ring",
                                               "destroy self",
                                               "create NSenemy_0_110"};
        // The road's own built-ins only (what the destroyed instances' events
        // call stays out).
        std::vector<std::string> own;
        // Only the foreign destroys are dropped; a create or a free that is not expected stays in
        // the list and breaks the comparison.
        for (const std::string& s : road)
            if (s != "destroy other") own.push_back(s);
        EXPECT_EQ(own, want);

        std::vector<CInstance*> defeat = game.InstancesOf("NSdestroy_0_100");
        ASSERT_EQ(defeat.size(), 1u);
        // The boss was turned to -1 above, so this shows that its facing is handed to the defeat
        // object and is not just a default.
        EXPECT_EQ(Of(defeat[0], "image_xscale"), -1);
        EXPECT_EQ(Of(defeat[0], "bosslash_mode"), 0);
        EXPECT_EQ(Of(defeat[0], "x_set_left"), kUpperLeft);
        EXPECT_EQ(Of(defeat[0], "x_set_right"), kUpperRight);
        EXPECT_EQ(Of(defeat[0], "y_set_bottom"), kUpperFloor);
        EXPECT_EQ(Of(defeat[0], "depth"), Of(n.vision, "depth") + 1);
        for (const char* gone : {"NSenemy_0_101", "NSenemy_0_102", "NSenemy_0_103", "NSenemy_0_104",
                                 "NSenemy_0_105", "NSenemy_0_002", "majin_blood_wake_ob"})
            EXPECT_TRUE(game.InstancesOf(gone).empty()) << gone;
        EXPECT_EQ(Of(vacuum, "vision_end"), 1);
        EXPECT_EQ(Of(n.input, "gpd_shake_count"), 10) << "the rumble";
        EXPECT_EQ(Of(n.audio, "loop_audio_15"), 1);
        EXPECT_GE(Of(n.scroll, "vertical_shake"), 3);
        // The 1000 set above plus the 600 of the boss's record, paid once.
        EXPECT_EQ(Num(game.GetGlobal("experience")), 1600);
        // The walls are told to go by a flag and are still there to be read.
        EXPECT_EQ(Of(walls, "destroy"), 1);
        EXPECT_EQ(Of(n.gauge, "boss_mode"), 0);
        EXPECT_EQ(Text(game.GetGlobal("steam_ach", 0)) == "korimo_16", c.achievement);
        std::vector<CInstance*> casters = game.InstancesOf("NSenemy_0_110");
        ASSERT_EQ(casters.size(), 1u);
        EXPECT_EQ(Of(casters[0], "x"), c.casterX);
        EXPECT_EQ(Of(casters[0], "y"), kUpperFloor - 32);
        EXPECT_EQ(Of(casters[0], "depth"), 550);
        EXPECT_EQ(Of(casters[0], "ivent_mode"), 1);
        EXPECT_EQ(Of(casters[0], "image_xscale"), c.xscale);
        EXPECT_EQ(LoggedSince(from, "NSdestroy_0_100", true), 1);
        // What the road leaves behind is removed, so that the next pass finds exactly one defeat
        // object and one caster again.
        for (const char* object : {"NSdestroy_0_100", "surface_vacuum_effect", "boss_brock_ob",
                                   "NSenemy_0_110", "bomb_maker", "boss_destroy_ring"})
            for (CInstance* i : game.InstancesOf(object))
                B("instance_destroy", {Real(i->id), Real(0)});
        // Destroyed instances leave the game's list with the next frame.
        game.Frame();
    }
}

TEST_F(WingedBoss, WithoutSpeedCountingEveryLiveStepALongFightSendsNoAchievement) {
    // 601 live steps, its awakening's among them, and then the fall.
    CInstance* boss = Winged();
    Put(boss, "attack_interval", -1e6);
    // The count starts with the boss's first step, so 601 frames give 601; starting it at the end
    // of the awakening would give about 140 less and still earn the achievement.
    game.Frames(601);
    Put(boss, "attack_interval", -1e6);
    EXPECT_EQ(Of(boss, "speed_clear"), 601);
    Put(boss, "enemy_hp", 0);
    game.Frame();
    EXPECT_NE(Text(game.GetGlobal("steam_ach", 0)), "korimo_16");
}

} // namespace
