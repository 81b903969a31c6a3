// The bouncing arrow: its way out of a wall it was shot inside, flight
// through plain solid tiles, rebounds and the end of its bounce life,
// sticking in front-tile walls, its enemy hits, magnets, the time stop,
// the archery game's result and its trail.
#include <cstdlib>

#include "WeaponFixture.h"

namespace {

using vsl::Real;

// Drives an arrow through whole game steps and reads the outcome back from instance variables by
// name. Each test lays out tiles, enemies or helper objects, shoots, advances with game.Frame or
// game.Frames, then checks the arrow or what it left behind. Courses in set_dir count from
// straight down: 0 flies down, 90 right and 180 up, at 10 pixels a step. An arrow can be destroyed
// within a step, so tests that check for this save its id beforehand for Find, or take its last
// values from the instance log.
class BouncingArrow : public WeaponTest {
protected:
    // Collision tiles of `value` (and front tiles where `front`) over the
    // columns and rows given, on 40 x 12 layers.
    void Block(int32_t c0, int32_t c1, int32_t r0, int32_t r1, double value, bool front = false) {
        // A negative handle means no layer yet. The first call makes it and later calls write into
        // the same one, so blocks add up: columns 10 to 39, then 0 to 9, make the whole map solid.
        if (m_tiles < 0) Tiles(40, 12);
        if (front && m_front < 0) FrontTiles(40, 12);
        for (int32_t c = c0; c <= c1; ++c)
            for (int32_t r = r0; r <= r1; ++r) {
                SetTile(m_tiles, c, r, value);
                if (front) SetTile(m_front, c, r, 1);
            }
    }
    // A wall of column 12 (x 384 to 415) on the front layer too.
    void FrontWall() { Block(12, 12, 0, 11, 1, true); }
    double Value(const GameHarness::InstanceRecord& r, const char* name) {
        const std::string prefix = std::string(name) + "=";
        // Matching at position 0 with the equals sign included keeps a name from matching a longer
        // one: "x=" does not find "xscale=2".
        for (const std::string& v : r.values)
            if (v.rfind(prefix, 0) == 0) return std::strtod(v.c_str() + prefix.size(), nullptr);
        ADD_FAILURE() << name << " not logged";
        return 0;
    }
};

TEST_F(BouncingArrow, ShotInsideAWallBacksOutFourPixelsAtATime) {
    Block(10, 39, 0, 11, 1);
    CInstance* shallow = Arrow(330, 200, 90);
    game.Frame();
    // Each time the point ahead is solid in its first step it backs out by
    // fours until it is free: 331 to 315, then 319 to 315 twice, ending at 316.
    EXPECT_NEAR(Of(shallow, "x"), 316, 1e-6);
    // From its second step a plain solid tile neither stops nor turns it.
    game.Frame();
    EXPECT_NEAR(Of(shallow, "x"), 326, 1e-6);
    EXPECT_DOUBLE_EQ(Of(shallow, "set_dir"), 90);
    EXPECT_DOUBLE_EQ(Of(shallow, "bound"), 0);
    B("instance_destroy", {Real(shallow->id)});

    Block(0, 9, 0, 11, 1);
    // Deep inside, 32 moves of 4 free nothing: each sub-step nets 127 back.
    CInstance* deep = Arrow(1270, 200, 90);
    // Ten sub-steps of 1 forward and 128 back move it 10 x 127 = 1270 pixels, exactly the distance
    // from its start to 0.
    game.Frame();
    EXPECT_NEAR(Of(deep, "x"), 0, 1e-6);
}

TEST_F(BouncingArrow, ReboundOffALevelFloorMirrorsTheCourse) {
    Block(0, 39, 10, 11, 33);
    CInstance* a = Arrow(200, 280, 45);
    game.LogInstances({"sprite_index"});
    double x = 0, y = 0;
    // Saves the position before each step, so after the loop x and y hold where the rebound step
    // began. The limit of six ends the loop even if no rebound comes, which the assertion after it
    // then reports.
    for (int32_t k = 0; k < 6 && Of(a, "bound_count") < 1; ++k) {
        x = Of(a, "x");
        y = Of(a, "y");
        game.Frame();
    }
    ASSERT_DOUBLE_EQ(Of(a, "bound_count"), 1);
    // A level surface turns a course d into 180 - d: down-right at 45 leaves up-right at 135.
    EXPECT_NEAR(Of(a, "set_dir"), 135, 0.5);
    EXPECT_DOUBLE_EQ(Of(a, "x"), x) << "no move in the step of a rebound";
    EXPECT_DOUBLE_EQ(Of(a, "y"), y);
    EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_1045"), 1);
    int32_t sparks = 0;
    for (const auto& r : game.instanceLog)
        if (r.created && r.object == "total_effect_ob") {
            ++sparks;
            EXPECT_DOUBLE_EQ(Value(r, "sprite_index"), 419);
        }
    EXPECT_EQ(sparks, 1);
    game.Frames(2);
    EXPECT_DOUBLE_EQ(Of(a, "x"), x) << "held through the pause";
    game.Frame();
    EXPECT_GT(Of(a, "x"), x);
    EXPECT_LT(Of(a, "y"), y);
}

TEST_F(BouncingArrow, SeventhReboundOrFirstAfterAgeNinetyDropsIt) {
    Block(0, 39, 10, 11, 33);
    struct Case {
        double rebounds, age;
        bool ends;
    };
    // Each limit is tried from both sides: six earlier rebounds make this one the seventh, five
    // the sixth; age 90 ends it, age 60 does not. The floor's top is at y 320, so a shot down from
    // 300 meets it within two steps.
    for (const Case& c : {Case{6, 0, true}, Case{5, 0, false}, Case{0, 90, true}, Case{0, 60, false}}) {
        CInstance* a = Arrow(200, 300, 0);
        const int32_t id = a->id;
        Put(a, "bound_count", c.rebounds);
        Put(a, "bound_end_count", c.age);
        // Knives dropped in earlier cases are not removed, so the count is compared with the one
        // before the shot and the last listed knife is taken as the new one.
        const size_t knives = Count("knife_drop_bound_ob");
        game.Frames(2);
        EXPECT_EQ(game.Find(id) == nullptr, c.ends) << "rebounds " << c.rebounds << " age " << c.age;
        EXPECT_EQ(Count("knife_drop_bound_ob"), knives + (c.ends ? 1 : 0));
        if (c.ends) {
            CInstance* k = game.InstancesOf("knife_drop_bound_ob").back();
            EXPECT_NEAR(Of(k, "gravity_C"), -3, 1e-6) << "leaves upwards at 3";
        } else {
            EXPECT_NEAR(Of(a, "set_dir"), 180, 0.5);
            B("instance_destroy", {Real(id)});
        }
    }
}

TEST_F(BouncingArrow, FrontTileWallSticksItAsAStuckKnifeAtTheFrontOfHerList) {
    FrontWall();
    // One entry grows to two, while 31 stay 31: the list is capped, and a full one loses an entry
    // to the new knife at index 0.
    for (int32_t entries : {1, 31}) {
        game.Set(n.player, "knife_array", B("array_create", {Real(entries), Real(30)}));
        CInstance* a = Arrow(300, 200, 90);
        const int32_t id = a->id;
        // Nine steps of 10 take it from 300 to 390, past the wall's face at 384.
        game.Frames(9);
        ASSERT_EQ(game.Find(id), nullptr);
        CInstance* k = game.InstancesOf("knife_stop_ob").back();
        EXPECT_NEAR(Of(k, "x"), 375, 1e-6);
        EXPECT_NEAR(Of(k, "y"), 200, 1e-6);
        EXPECT_DOUBLE_EQ(Of(k, "depth"), 400);
        EXPECT_DOUBLE_EQ(Of(k, "dir"), 0);
        const ScriptValue list = game.Get(n.player, "knife_array");
        EXPECT_EQ(Num(B("array_length_1d", {list})), entries == 31 ? 31 : 2);
        EXPECT_EQ(game::scripts::IdOf(game.Get(n.player, "knife_array", 0)), k->id);
    }
}

TEST_F(BouncingArrow, HitsEveryEnemyWithinReachOnceThenIsGone) {
    CInstance* a = Enemy(320, 200);
    CInstance* b = Enemy(330, 230);
    CInstance* far = Enemy(420, 200);
    CInstance* arrow = Arrow(300, 200, 90);
    const int32_t id = arrow->id;
    Put(n.input, "gpd_shake", 0);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(a, "enemy_hp"), 90);
    EXPECT_DOUBLE_EQ(Of(b, "enemy_hp"), 90);
    EXPECT_DOUBLE_EQ(Of(far, "enemy_hp"), 100);
    EXPECT_EQ(game.Find(id), nullptr);
    EXPECT_DOUBLE_EQ(Of(n.input, "gpd_shake"), 0) << "the arrow makes no rumble";
}

TEST_F(BouncingArrow, ScaledHitStillShowsTheBowPower) {
    CInstance* e = Enemy(320, 200);
    game.Set(e, "attri_array", Real(7), 1);
    Arrow(300, 200, 90, 1, 10);
    game.Frame();
    // Losing 14 to a bow power of 10 is a scale of 1.4, set by the 7 in attri_array. The counter
    // still has to show 10, so the scale must not reach the displayed number.
    EXPECT_NEAR(Of(e, "enemy_hp"), 86, 1e-9);
    ASSERT_EQ(Count("counter_object"), 1u);
    EXPECT_DOUBLE_EQ(Num(game.Get(game.InstancesOf("counter_object")[0], "counter_val")), 10);
}

TEST_F(BouncingArrow, FliesThroughWhatItMayNotHit) {
    struct Case {
        const char* what;
        double invincible;
        bool swordOnly, timeStop;
    };
    for (const Case& c : {Case{"invincible 2", 2, false, false}, Case{"sword only", 0, true, false},
                          Case{"time stop", 0, false, true}}) {
        Put(n.player, "pause", c.timeStop ? 1 : 0);
        CInstance* e = Enemy(320, 200);
        Put(e, "invincible", c.invincible);
        if (c.swordOnly) Put(e, "sword_only", 0);
        CInstance* arrow = Arrow(300, 200, 90);
        const int32_t id = arrow->id;
        game.Frames(2);
        EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 100) << c.what;
        // Fatal, because the next line reads the arrow itself and needs it alive.
        ASSERT_NE(game.Find(id), nullptr) << c.what;
        EXPECT_NEAR(Of(arrow, "x"), 320, 1e-6) << c.what;
        B("instance_destroy", {Real(id)});
        B("instance_destroy", {Real(e->id)});
    }
}

TEST_F(BouncingArrow, MagnetAtDistanceZeroTurnsItByNinePointSix) {
    CInstance* m = Make(obj_magnet_ob, 310, 200);
    Put(m, "sprite_index", kEnemySprite);
    game.Set(m, "mag_array", B("array_create", {Real(1), Real(0)}));
    Put(m, "mag_count", 0);
    game.LogInstances({"set_dir", "image_index"});
    // Ten pixels down from (310, 190) is the magnet's own position, so the first step ends at
    // distance zero.
    Arrow(310, 190, 0);
    game.Frame();
    // The arrow is gone after one step, so its last values come from the log. No further step may
    // run while this pointer is in use, since the log it points into can change.
    const GameHarness::InstanceRecord* gone = nullptr;
    for (const auto& r : game.instanceLog)
        if (!r.created && r.object == "bounding_arrow") gone = &r;
    ASSERT_NE(gone, nullptr) << "swallowed by the magnet";
    EXPECT_NEAR(Value(*gone, "set_dir"), 9.6, 1e-6);
    EXPECT_DOUBLE_EQ(Value(*gone, "image_index"), 6);
    EXPECT_DOUBLE_EQ(Of(m, "mag_count"), 1);
}

TEST_F(BouncingArrow, ArcheryResultCountsTheTargetsItHit) {
    FrontWall();
    CInstance* score = Make(obj_arc_test_front_vision, 0, 0);
    CInstance* game0 = Make(obj_arc_test_ob, 0, 0);
    Put(game0, "game_over", 0);
    for (const char* name : {"bow_count", "not_hit_count", "double_count", "triple_count", "quadruple_count",
                             "quintuple_count", "combo_count"})
        Put(score, name, 0);
    struct Case {
        double hits;
        const char* counted;
    };
    // Three hits raise triple_count, none raises not_hit_count and clears the combo, and six raise
    // no counter checked here, though the shot still counts in bow_count.
    for (const Case& c : {Case{3, "triple_count"}, Case{0, "not_hit_count"}, Case{6, nullptr}}) {
        // Set to 5 for each shot, since the 0 left by the miss would hide a wrong reset in the
        // case after it.
        Put(score, "combo", 5);
        const double before = c.counted != nullptr ? Of(score, c.counted) : 0;
        const double shots = Of(score, "bow_count");
        CInstance* a = Arrow(300, 200, 90);
        Put(a, "arc_test_mode", 1);
        Put(a, "hit_count", c.hits);
        game.Frames(9);
        EXPECT_DOUBLE_EQ(Of(score, "bow_count"), shots + 1);
        if (c.counted != nullptr) {
            EXPECT_DOUBLE_EQ(Of(score, c.counted), before + 1) << c.hits;
        }
        EXPECT_DOUBLE_EQ(Of(score, "combo"), c.hits == 0 ? 0 : 5) << c.hits;
    }
    EXPECT_DOUBLE_EQ(Of(score, "double_count") + Of(score, "quadruple_count") + Of(score, "quintuple_count"), 0);
}

class BouncingArrowDrawn : public BouncingArrow {
protected:
    void PrepareWeapons() override { game.LogCalls({"draw_set_alpha"}); }
};

TEST_F(BouncingArrowDrawn, TrailKeepsSixteenPointsAndFades) {
    CInstance* a = Arrow(20, 100, 90);
    game.calls.clear();
    game.Frame();
    // Two points: one segment at half alpha, then the arrow opaque.
    EXPECT_EQ(Calls("draw_set_alpha"), (std::vector<std::string>{"draw_set_alpha(0.5)", "draw_set_alpha(1)"}));
    // Together 21 steps, more than enough to fill sixteen points, so the oldest must have been
    // dropped. Index 0 is the newest, at the arrow's own x.
    game.Frames(20);
    EXPECT_EQ(Num(B("array_length_1d", {game.Get(a, "afterarray_x")})), 16);
    EXPECT_EQ(Num(B("array_length_1d", {game.Get(a, "afterarray_y")})), 16);
    EXPECT_DOUBLE_EQ(Num(game.Get(a, "afterarray_x", 0)), Of(a, "x"));
}

} // namespace
