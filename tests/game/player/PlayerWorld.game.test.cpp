// What she does around her: the spirit's element switch and respawn, the
// pick-up of items (two at once, only "NSitem_" objects, the seventh skill's
// achievement, the spirit item), the after-image ring's growth and the age
// of the image shown, and the enemy-ahead flag.
#include <cmath>
#include <vector>

#include "PlayerFixture.h"
#include "game/GameTestValues.h"

// Runs numbered rows of the heroine's Step in the fixture's test room and checks what they leave
// in globals, in her own variables and among the instances. Each test sets the few variables its
// rows read, places a boxed object if one is needed, calls Rows and reads the result back by name.
// State carries over from one Rows call to the next within a test, so held keys, the spirit and
// the ring's length depend on the order of the calls. Her Room End event is called directly, as it
// is not part of Step.
extern "C" void vsl_Object_player_Other_5(CInstance*, CInstance*);

namespace {

using vsl::Real;

class PlayerWorldTest : public PlayerTest {
protected:
    // The log gives the order in which instances were destroyed, which the pick-up test reads
    // back.
    void Prepare() override { game.LogCalls({"instance_destroy"}); }
    // A fatal failure in the base SetUp only returns from that function, so it is asked for here
    // before the room is used. The one full Step, with the ability at 1 and the element at 0,
    // leaves a spirit in the room, which the switch test counts as its first.
    void SetUp() override {
        PlayerTest::SetUp();
        if (HasFatalFailure()) return;
        Place(200, kFloorY);
        game.SetGlobal("exaction", Real(1));
        game.SetGlobal("attribute", Real(0));
        Step();
    }
    // A pick-up of this item number touching her middle.
    CInstance* Item(double number, int32_t object = obj_NSitem_0_00) {
        // The 16 by 16 box runs from 8 left to 8 right of her x and from 40 to 24 above her y.
        // With her x at 200 that is 192 to 208.
        CInstance* item = Boxed(object, Of("x") - 8, Of("y") - 40, 16, 16);
        game.Set(item, "item_number", Real(number));
        return item;
    }
    // Asks the game again on each call, because the rows under test create and destroy spirits.
    std::vector<CInstance*> Spirits() { return game.InstancesOf("fairy"); }
};

TEST_F(PlayerWorldTest, TwoPressesSwitchWindFireWindOncePerPress) {
    std::vector<double> elements;
    for (int32_t press = 0; press < 2; ++press) {
        // Each pass is a press, a hold and a release. The release makes the second pass count as a
        // new press and not as more holding.
        Rows({15, 40}, {kB08});
        elements.push_back(Num(game.GetGlobal("attribute")));
        Rows({15, 40}, {kB08}); // held: no second switch
        Rows({15, 40});
    }
    EXPECT_EQ(elements, (std::vector<double>{1, 0}));
    EXPECT_EQ(Num(game.GetGlobal("attribute")), 0);
    // Each switch marks the old spirit and makes a new one.
    const std::vector<CInstance*> spirits = Spirits();
    // One spirit from SetUp and one for each of the two switches. The replaced ones are still
    // listed, since a switch only sets their destroy variable. The element went 0, 1, 0, so the
    // last spirit carries 0.
    ASSERT_EQ(spirits.size(), 3u);
    EXPECT_EQ(Num(game.Get(spirits[0], "destroy")), 1);
    EXPECT_EQ(Num(game.Get(spirits[2], "attribute")), 0);
}

TEST_F(PlayerWorldTest, NoSwitchWhileDrillSlidingOrBeforeTheFirstAbility) {
    Put("drill_sliding", 1);
    Rows({15, 40}, {kB08});
    EXPECT_EQ(Num(game.GetGlobal("attribute")), 0);
    Put("drill_sliding", 0);
    // A run without the key, so that the press below is a new one and only the missing ability can
    // refuse it.
    Rows({15});
    game.SetGlobal("exaction", Real(0));
    Rows({15, 40}, {kB08});
    EXPECT_EQ(Num(game.GetGlobal("attribute")), 0);
    // Without a spirit nothing at all.
    for (CInstance* spirit : Spirits())
        B("instance_destroy", {Real(spirit->id)});
    // With -1 no element is chosen. The ability goes back to 1, so it is not what keeps the spirit
    // away.
    game.SetGlobal("attribute", Real(-1));
    game.SetGlobal("exaction", Real(1));
    Rows({15});
    Rows({15, 40}, {kB08});
    EXPECT_TRUE(Spirits().empty());
}

TEST_F(PlayerWorldTest, ALostSpiritComesBackWithin48SidewaysAnd64To96Above) {
    // The place is checked as a range over twenty respawns and not as one exact point.
    for (int32_t i = 0; i < 20; ++i) {
        for (CInstance* spirit : Spirits())
            B("instance_destroy", {Real(spirit->id)});
        Rows({40});
        ASSERT_EQ(Spirits().size(), 1u);
        const double dx = Num(game.Get(Spirits()[0], "x")) - Of("x");
        // y grows downwards, so her y less the spirit's is its height above her.
        const double up = Of("y") - Num(game.Get(Spirits()[0], "y"));
        EXPECT_LE(std::fabs(dx), 48);
        EXPECT_GE(up, 64);
        EXPECT_LE(up, 96);
    }
    Rows({40});
    EXPECT_EQ(Spirits().size(), 1u) << "one is enough";
}

TEST_F(PlayerWorldTest, TwoPickUpsInOneStepAreBothTakenAndOtherObjectsIgnored) {
    game.SetGlobal("hpup", Real(0));
    game.SetGlobal("mpup", Real(0));
    // Writing cell 50 first makes the array long enough to hold both item numbers, 21 and 45.
    game.SetGlobal("save_temp", Real(0), 50);
    // Ids are kept instead of pointers, because both items are destroyed by the row that follows.
    const int32_t health = Item(21)->id;
    const int32_t magic = Item(45)->id;
    CInstance* enemy = Boxed(obj_NSenemy_0_005, Of("x") - 8, Of("y") - 40, 16, 16);
    Rows({44});
    EXPECT_FALSE(Exists(health));
    EXPECT_FALSE(Exists(magic));
    EXPECT_TRUE(Exists(enemy->id));
    EXPECT_EQ(Num(game.GetGlobal("hpup")), 1);
    EXPECT_EQ(Num(game.GetGlobal("mpup")), 1);
    EXPECT_EQ(gametest::TextOf(game.GetGlobal("save_temp", 21)), "21");
    EXPECT_EQ(gametest::TextOf(game.GetGlobal("save_temp", 45)), "45");
    // The status display has the number of the one taken last.
    std::vector<double> taken;
    // Which of two overlapping items is met first is not assumed: the log tells. If the health
    // item was destroyed last the display must hold 21, otherwise 45.
    for (const GameHarness::BuiltinCall& call : game.calls)
        if (call.name == "instance_destroy" && call.args.size() == 2) taken.push_back(Num(call.args[0]));
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(Num(game.Get(display, "item_sirial")), taken[1] == health ? 21 : 45);
    EXPECT_EQ(Num(game.Get(display, "item_get")), 1);
    EXPECT_EQ(Num(game.Get(input, "outpause")), 1);
}

TEST_F(PlayerWorldTest, TheSeventhSkillQueuesItsAchievement) {
    game.SetGlobal("steam_api", Real(1));
    game.SetGlobal("steam_ach", game::ArrayLiteral({vsl::Text("")}));
    // She starts with skills 1 to 5, so 6 and 7 are the two still missing from the seven.
    game.SetGlobal("skill", game::ArrayLiteral({Real(1), Real(2), Real(3), Real(4), Real(5)}));
    game.SetGlobal("skill_total", Real(5));
    Item(10);
    Rows({44});
    EXPECT_EQ(gametest::TextOf(game.GetGlobal("steam_ach", 0)), "")
        << "an item skill is not one of the seven";
    Item(6);
    Rows({44});
    EXPECT_EQ(gametest::TextOf(game.GetGlobal("steam_ach", 0)), "");
    Item(7);
    Rows({44});
    // 5 + 3: item 10 counts in the total although it is not one of the seven, so the total alone
    // cannot decide the achievement.
    EXPECT_EQ(Num(game.GetGlobal("skill_total")), 8);
    EXPECT_EQ(gametest::TextOf(game.GetGlobal("steam_ach", 0)), "korimo_13");
}

TEST_F(PlayerWorldTest, TheSpiritItemKeepsAnElementAlreadyChosen) {
    // -1 becomes 0, while 0 and 1 stay as they are. Only row 44 runs here and not row 40, which
    // brings a spirit back, so the removal can still be seen.
    for (const double element : {-1.0, 0.0, 1.0}) {
        SCOPED_TRACE(element);
        game.SetGlobal("attribute", Real(element));
        Item(80);
        Rows({44});
        EXPECT_EQ(Num(game.GetGlobal("attribute")), element < 0 ? 0 : element);
        EXPECT_EQ(gametest::TextOf(game.GetGlobal("save_temp", 80)), "80");
        EXPECT_TRUE(Spirits().empty()) << "the spirit is made anew";
    }
}

TEST_F(PlayerWorldTest, TheRingHoldsTwoOnCountedStep20And45From63On) {
    Put("count", 0);
    std::vector<double> lengths;
    for (int32_t step = 1; step <= 70; ++step) {
        // The picture's x is the step number, so each entry in the ring tells when it was stored.
        game.Set(vision, "x", Real(step));
        Rows({45});
        lengths.push_back(Length("afterarray_x"));
        // One index reads all five arrays, so their lengths must agree after every step.
        for (const char* ring : {"afterarray_index", "afterarray_image", "afterarray_y", "afterarray_xscale"})
            ASSERT_EQ(Length(ring), Length("afterarray_x")) << ring << " at step " << step;
    }
    // lengths[i] is the length after step i + 1. From 2 at step 20 it grows by one a step: 44 at
    // step 62, 45 at step 63, and no further. After step 70 entry 0 holds 70 and entry 44 holds 70
    // - 44 = 26.
    EXPECT_EQ(lengths[18], 1) << "nothing before step 20";
    EXPECT_EQ(lengths[19], 2);
    EXPECT_EQ(lengths[61], 44);
    EXPECT_EQ(lengths[62], 45);
    EXPECT_EQ(lengths[69], 45);
    EXPECT_EQ(Of("afterarray_x", 0), 70) << "newest first";
    EXPECT_EQ(Of("afterarray_x", 44), 26) << "the oldest dropped";

    // Her Room End forgets it; it grows again one a step.
    Guarded([&] {
        vsl_Object_player_Other_5(heroine, heroine);
        return 0;
    });
    // The lengths are 1, 2, 3 at once: the wait for step 20 does not start over after Room End.
    for (int32_t step = 1; step <= 3; ++step) {
        Rows({45});
        EXPECT_EQ(Length("afterarray_x"), step);
    }
}

TEST_F(PlayerWorldTest, TheImageAgeFallsAQuarterAStepExceptInHerTimeStop) {
    Put("after_span", 5);
    Put("pause", 1);
    Rows({49});
    EXPECT_EQ(Of("after_span"), 5);
    Put("pause", 0);
    // 25 quarters make 6.25, more than the 5 it began with, so the end value also shows that the
    // age stops at 0.
    for (int32_t step = 0; step < 25; ++step)
        Rows({49});
    EXPECT_EQ(Of("after_span"), 0);
}

TEST_F(PlayerWorldTest, OnlyAnEnemyOfTheFirstSeriesAheadAndNearHerHeightCounts) {
    struct Case {
        const char* what;
        int32_t object;
        double dx, top, h; // box from her x + dx, from her y + top
        double flag;
    };
    // Boxes are 32 wide, so "behind" covers 72 to 40 left of her, the mirror of "ahead". The box
    // at -170 ends 138 above her, and the one at 70 begins below the limit of 64.
    const Case cases[] = {
        {"ahead", obj_NSenemy_0_005, 40, -40, 32, 1},
        {"behind", obj_NSenemy_0_005, -72, -40, 32, 0},
        {"over 128 above", obj_NSenemy_0_005, 40, -170, 32, 0},
        {"over 64 below", obj_NSenemy_0_005, 40, 70, 32, 0},
        {"series a", obj_NSenemy_a_001, 40, -40, 32, 0},
        {"a defeat sequence", obj_NSdestroy_0_020, 40, -40, 32, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CInstance* enemy = Boxed(c.object, Of("x") + c.dx, Of("y") + c.top, 32, static_cast<int32_t>(c.h));
        Put("fighting_true", 1 - c.flag);
        game.Set(vision, "image_xscale", Real(1));
        // The sprite shown, 10, differs from the pose set next, 25. That difference is the new
        // pose on which the flag is worked out.
        game.Set(vision, "sprite_index", Real(10));
        SetPose(25);
        Rows({51});
        EXPECT_EQ(Of("fighting_true"), c.flag);
        // No new pose: the flag stays.
        Put("fighting_true", 7);
        // Now sprite and pose are both 25. The 7 is neither flag value, so any write to it would
        // show.
        game.Set(vision, "sprite_index", Real(25));
        Rows({51});
        EXPECT_EQ(Of("fighting_true"), 7);
        // Removed so that the next case meets only its own enemy.
        B("instance_destroy", {Real(enemy->id)});
    }
}

} // namespace
