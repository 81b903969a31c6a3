// Boss 120, the melee fighter, in the lower arena of stage 2 as boss 110's
// chain leaves it: its record and its entrance (with the line asked again
// while another message holds the window), the rotation, the orbs of a
// third of each loss, the arena clamp before the ring, the defeat and the
// picture with its after-images.
#include <string>
#include <vector>

#include "Stage2ArenaFixture.h"

namespace {

using vsl::Real;

// Here boss 120 itself runs in the arena, while its two helper objects are held inert, so the
// tests see the boss's own decisions and not the effects of its attacks.
class MeleeFighter : public Stage2ArenaTest {
public:
    // The constructor runs before SetUp, so the flag is already in place when the arena is
    // prepared.
    MeleeFighter() { m_nextBossInert = false; }

protected:
    void PrepareArena() override {
        for (const char* held : {"NSenemy_0_121", "NSenemy_0_122"})
            game.Inert(held);
        game.LogCalls({"draw_sprite_ext", "gpu_set_fog"});
    }
    void SetUp() override {
        Stage2ArenaTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function. Without this check the code
        // below would go on with an arena that is not complete.
        if (HasFatalFailure()) return;
        game.SetGlobal("steam_api", Real(1));
    }
    // Gives an empty string both when no window is open and when its key is not a string, so a
    // test can compare the result directly.
    std::string Box() {
        std::vector<CInstance*> boxes = game.InstancesOf("textbox");
        if (boxes.empty()) return "";
        const ScriptValue key = game.Get(boxes[0], "stringserial_H");
        return key.kind == VALUE_STRING ? key.str->text : "";
    }
    // The open message held open while it is read (its key set aside, as
    // the window here is inert), and then read to its end.
    void HoldBox() {
        std::vector<CInstance*> boxes = game.InstancesOf("textbox");
        ASSERT_FALSE(boxes.empty());
        game.Set(boxes[0], "stringserial_H", vsl::Text("reading"));
    }
    // Puts back the key that HoldBox replaced and sets readnumber to -1, which the boss takes as
    // the end of its line in the next frame. The key has to be the one the boss asked for.
    void ReadBox(const char* key = "#s32") {
        std::vector<CInstance*> boxes = game.InstancesOf("textbox");
        ASSERT_FALSE(boxes.empty());
        game.Set(boxes[0], "stringserial_H", vsl::Text(key));
        Put(boxes[0], "readnumber", -1);
    }
    // The boss past its entrance (a second meeting) and the 30 steps after.
    CInstance* Fighting() {
        // With notsave at 6 the entrance takes two steps and the wait after it 30, which makes the
        // 32 frames below. The boss is then hittable and waits in attack 1. The global stays at 6
        // for the rest of the test.
        game.SetGlobal("notsave", Real(6));
        CInstance* boss = Fighter();
        game.Frames(32);
        return boss;
    }
    // The next attack chosen and the steps it took; the attack is called
    // off at once.
    struct Choice {
        double attack;
        int32_t steps;
    };
    // Attack 1 is the wait between attacks, so any other number is a choice. Setting it back to 1
    // at once keeps the attack from playing and lets the next wait begin. A result of {1, 200}
    // means that nothing was chosen in time.
    Choice NextChoice(CInstance* boss) {
        for (int32_t f = 1; f <= 200; ++f) {
            game.Frame();
            const double a = Of(boss, "attack_number");
            if (a != 1) {
                Put(boss, "attack_number", 1);
                return {a, f};
            }
        }
        return {1, 200};
    }
};

// The boss waits for the player here: as long as the line is unread the entrance stands still and
// the input stays blocked. One frame after the reading the input returns, the gauge rises and
// notsave becomes 6, the value that makes the next meeting a silent one.
TEST_F(MeleeFighter, AtTheFirstMeetingItSpeaksUnhittableAndFightsThirtyStepsAfterTheLine) {
    CInstance* boss = Fighter();
    EXPECT_EQ(Of(boss, "enemy_hp"), 4000);
    game.Frame();
    EXPECT_EQ(Box(), "#s32");
    HoldBox();
    game.Frames(20);
    EXPECT_EQ(Of(n.input, "ignore_A"), 1);
    EXPECT_EQ(Of(boss, "appearance"), 0);
    ReadBox();
    game.Frame();
    EXPECT_EQ(Of(boss, "appearance"), 1);
    EXPECT_EQ(Of(n.input, "ignore_A"), 0);
    EXPECT_EQ(Of(n.gauge, "boss_mode"), 1);
    EXPECT_EQ(Num(game.GetGlobal("notsave")), 6);
    // The boss stays unhittable for 29 steps after the entrance, and the 30th opens the fight.
    for (int32_t step = 1; step <= 29; ++step) {
        game.Frame();
        ASSERT_EQ(Of(boss, "invincible"), 2) << step;
        ASSERT_EQ(Of(boss, "attack_number"), 0) << step;
    }
    game.Frame();
    EXPECT_EQ(Of(boss, "invincible"), 0);
    EXPECT_EQ(Of(boss, "attack_number"), 1);

    game.SetGlobal("boss_hp1", Real(1));
    CInstance* weak = Fighter();
    // The value cube_hp_temp has to follow too, as orbs are paid for its distance from enemy_hp
    // and a boss starting at 1 would otherwise owe them for a loss that never happened.
    for (const char* var : {"enemy_hp", "enemy_hp_temp", "enemy_hp_red", "cube_hp_temp"})
        EXPECT_EQ(Of(weak, var), 1) << var;
}

TEST_F(MeleeFighter, AtASecondMeetingTheEntranceLastsTwoStepsWithoutALine) {
    game.SetGlobal("notsave", Real(6));
    CInstance* boss = Fighter();
    game.Frame();
    EXPECT_EQ(Of(boss, "appearance"), 0);
    game.Frame();
    EXPECT_EQ(Of(boss, "appearance"), 1);
    EXPECT_EQ(Box(), "");
    EXPECT_EQ(Of(n.input, "ignore_A"), 0);
}

// The foreign window must exist before the boss does. Its key survives 40 frames of the boss's
// waiting, and one frame after it is gone the boss's own line is up, so the request is repeated
// and not made just once.
TEST_F(MeleeFighter, ALineStillOpenWhenItArrivesDelaysTheEntranceButDoesNotStopIt) {
    B("instance_create_depth", {Real(0), Real(0), Real(-900), Real(obj_textbox)});
    game.Set(game.InstancesOf("textbox")[0], "stringserial_H", vsl::Text("#t31"));
    CInstance* boss = Fighter();
    game.Frames(40);
    EXPECT_EQ(Box(), "#t31") << "the window keeps the line it has";
    EXPECT_EQ(Of(boss, "appearance"), 0);
    B("instance_destroy", {Real(game.InstancesOf("textbox")[0]->id), Real(0)});
    game.Frame();
    EXPECT_EQ(Box(), "#s32");
    ReadBox();
    game.Frame();
    EXPECT_EQ(Of(boss, "appearance"), 1);
    EXPECT_EQ(Of(n.input, "ignore_A"), 0);
}

TEST_F(MeleeFighter, TheRotationRunsSevenAttacksAndAnEmptyTurn) {
    CInstance* boss = Fighting();
    ASSERT_EQ(Of(boss, "attack_number"), 1);
    Put(boss, "attack_interval", 0);
    // Starting from an interval of 0, a choice takes 31 steps. After attack 8 comes a turn that
    // chooses nothing, so the next attack 2 needs two waits, 2 x 31 = 62.
    const Choice expected[] = {{2, 31}, {3, 31}, {4, 31}, {5, 31}, {6, 31}, {7, 31}, {8, 31}, {2, 62}};
    for (const Choice& want : expected) {
        const Choice got = NextChoice(boss);
        EXPECT_EQ(got.attack, want.attack);
        EXPECT_EQ(got.steps, want.steps) << want.attack;
    }
}

// The loss is 4000 - 3700 = 300 and a third of it is 100. The time stop delays the payment but
// does not lose it: the first step after it pays in full.
TEST_F(MeleeFighter, OrbsPayAThirdOfEachLossAtTheNextFullStep) {
    CInstance* boss = Fighting();
    Put(boss, "enemy_hp", 3700);
    Put(n.player, "pause", 1);
    game.Frames(3);
    EXPECT_EQ(OrbWorth(), 0) << "not in the time stop";
    Put(n.player, "pause", 0);
    game.Frame();
    EXPECT_NEAR(OrbWorth(), 100, 1e-6);
}

TEST_F(MeleeFighter, AMovePastTheArenaIsUndoneBeforeTheRingRecordsIt) {
    CInstance* boss = Fighting();
    Put(boss, "x", kRight + 40);
    game.Frame();
    EXPECT_EQ(Of(boss, "x"), kRight);
    // Entry 0 is the newest one. If the ring were filled before the clamp, it would hold kRight +
    // 40 and an after-image would later show outside the arena.
    EXPECT_EQ(Of(boss, "afterarray_x", 0), kRight);
}

// The pause is set together with the deadly hit points, so the hand-over has to work while the
// rest of the fight stands still. The two passes differ just in speed_clear: 600 earns the
// achievement and 601 does not.
TEST_F(MeleeFighter, ItsDefeatHandsOverInOneStepAlsoInTheTimeStop) {
    for (double steps : {600.0, 601.0}) {
        SCOPED_TRACE(steps);
        // The achievement and the experience are reset in each pass, or the second would start
        // with what the first one earned.
        game.SetGlobal("steam_ach", B("array_create", {Real(1), vsl::Text("")}));
        game.SetGlobal("experience", Real(1000));
        CInstance* walls = Make(obj_boss_brock_ob, kLeft, kFloor - 48);
        CInstance* vacuum = Make(obj_surface_vacuum_effect, 1600, 2940, 550);
        Put(vacuum, "vision_end", 0);
        CInstance* hold = Make(obj_NSenemy_0_121, kMiddle, kFloor - 32);
        CInstance* add = Make(obj_NSenemy_0_122, kMiddle, kFloor - 100);
        CInstance* boss = Fighting();
        const int32_t id = boss->id;
        Put(boss, "image_xscale", -1);
        Put(boss, "speed_clear", steps);
        Put(boss, "enemy_hp", -3);
        Put(n.player, "pause", 1);
        // The log already holds the arena and the boss's arrival, so the effects are counted from
        // this length on.
        const size_t from = game.instanceLog.size();
        game.Frame();
        EXPECT_FALSE(Alive(id));
        std::vector<CInstance*> defeat = game.InstancesOf("NSdestroy_0_120");
        ASSERT_EQ(defeat.size(), 1u);
        EXPECT_EQ(Of(defeat[0], "image_xscale"), -1);
        EXPECT_EQ(Of(defeat[0], "bosslash_mode"), 0);
        EXPECT_EQ(Of(defeat[0], "x_set_left"), kLeft);
        EXPECT_EQ(Of(defeat[0], "x_set_right"), kRight);
        EXPECT_EQ(Of(defeat[0], "y_set_bottom"), kFloor);
        EXPECT_EQ(Of(vacuum, "vision_end"), 1);
        EXPECT_EQ(LoggedSince(from, "boss_destroy_ring", true), 1);
        EXPECT_EQ(LoggedSince(from, "bomb_maker", true), 1);
        EXPECT_EQ(Num(game.GetGlobal("experience")), 1400);
        EXPECT_EQ(Of(walls, "destroy"), 1);
        EXPECT_EQ(Of(n.gauge, "boss_mode"), 0);
        const ScriptValue first = game.GetGlobal("steam_ach", 0);
        EXPECT_EQ(first.kind == VALUE_STRING && std::string(first.str->text) == "korimo_16", steps == 600);
        EXPECT_TRUE(Alive(hold->id) && Alive(add->id)) << "its adds stay";
        // Lifting the pause shows that an ordinary step does not pay the 400 a second time. The
        // next pass needs it lifted as well, since Fighting() relies on running steps.
        Put(n.player, "pause", 0);
        game.Frame();
        EXPECT_EQ(Num(game.GetGlobal("experience")), 1400) << "once";
        // These objects outlive the boss and are removed by hand. A defeat object left over would
        // make the count of one fail in the second pass.
        for (const char* object :
             {"NSdestroy_0_120", "surface_vacuum_effect", "boss_brock_ob", "NSenemy_0_121", "NSenemy_0_122"})
            for (CInstance* i : game.InstancesOf(object))
                B("instance_destroy", {Real(i->id), Real(0)});
    }
}

TEST_F(MeleeFighter, ItsAfterImagesComeAfterFiveTenAndFifteenStepsAndItsFlashOverIt) {
    // The ring has k + 1 entries after k steps: the after-image of k steps
    // ago shows from the k-th step's picture on.
    game.SetGlobal("notsave", Real(6));
    struct Case {
        int32_t step;
        size_t images;
    };
    for (const Case& c : {Case{4, 0}, Case{5, 1}, Case{10, 2}, Case{15, 3}}) {
        SCOPED_TRACE(c.step);
        CInstance* fresh = Fighter();
        // One step fewer is run first and the log is then cleared, so it holds the picture of the
        // wanted step alone. The expected count has one draw more than the after-images, for the
        // body.
        game.Frames(c.step - 1);
        game.calls.clear();
        game.Frame();
        EXPECT_EQ(Calls("draw_sprite_ext").size(), c.images + 1);
        B("instance_destroy", {Real(fresh->id), Real(0)});
    }
    CInstance* boss = Fighting();
    game.calls.clear();
    game.Frame();
    std::vector<std::string> draws = Calls("draw_sprite_ext");
    // After 32 frames the ring is full, which gives three after-images and the body. They are
    // drawn from the faintest to the strongest, with the body last, at index 3.
    ASSERT_EQ(draws.size(), 4u);
    const char* alpha[] = {",0.25)", ",0.5)", ",0.75)"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(draws[i].find(alpha[i]), std::string::npos) << draws[i];
    EXPECT_TRUE(Calls("gpu_set_fog").empty());
    Put(boss, "damage_flash", 1);
    game.calls.clear();
    game.Frame();
    draws = Calls("draw_sprite_ext");
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws[3], draws[4]) << "the white copy over the body";
    // The fog is switched on for the copy and off straight after it, as it would otherwise colour
    // what is drawn next.
    EXPECT_EQ(Calls("gpu_set_fog"),
              (std::vector<std::string>{"gpu_set_fog(1,1.67772e+07,0,1)", "gpu_set_fog(0,1.67772e+07,0,0)"}));
    // Far off view nothing is drawn.
    View(kMiddle - 320 + 900, kFloor - 260);
    // The log is cleared again so that it covers just the frame drawn with the view moved away.
    // Neither the body nor an after-image may appear in it.
    game.calls.clear();
    game.Frame();
    EXPECT_TRUE(Calls("draw_sprite_ext").empty());
}

} // namespace
