// The straight bow arrow: its speed, its bounce off and its lodging in a
// front-tile wall, the falling knife of a wall too thick to back out of and
// of the breaking phase, and leaving the view.
#include <cmath>

#include "WeaponFixture.h"

namespace {

using vsl::Real;

// Fires the arrow with Shot, steps the game and compares positions, the objects left behind and
// the sound counters. An arrow gets the tile layers only if they exist when it is made, so Wall
// has to come before Shot. Here dir 0 flies right and 180 left, at 10 pixels a step. Cases that
// share a test destroy their arrows and leftovers, so that the counts of the next case start from
// none.
class BowArrow : public WeaponTest {
protected:
    void PrepareWeapons() override {
        game.Inert("player_bullet_effect2");
        game.Inert("mizusibuki_maker");
    }
    void SetUp() override {
        WeaponTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // lines below would run on a half-made game.
        if (HasFatalFailure()) return;
        Put(n.gauge, "xx", 0);
        Put(n.gauge, "yy", 0);
        Put(n.audio, "audio_03_overlap", 0);
        Put(n.audio, "loop_audio_66", 0);
    }
    // Solid collision tiles with front tiles over columns c0 to c1 of
    // 40 x 12 layers.
    void Wall(int32_t c0, int32_t c1) {
        // Makes new layers at every call, so call it once per test. The columns include both ends
        // and fill all 12 rows.
        Tiles(40, 12);
        FrontTiles(40, 12);
        for (int32_t c = c0; c <= c1; ++c)
            for (int32_t r = 0; r < 12; ++r) {
                SetTile(m_tiles, c, r, 1);
                SetTile(m_front, c, r, 1);
            }
    }
    CInstance* Shot(double x, double y, double dir) {
        CInstance* a = Create(obj_player_bullet_arrow, x, y, 0);
        if (a == nullptr) return nullptr;
        Put(a, "dir", dir);
        if (m_tiles >= 0) Put(a, "collision_Tiles", m_tiles);
        if (m_front >= 0) Put(a, "collision_Tiles2", m_front);
        return a;
    }
};

TEST_F(BowArrow, FliesTenPixelsAStepScaledBySlowMotion) {
    for (double slow : {1.0, 0.5}) {
        game.SetGlobal("slow_speed", Real(slow));
        CInstance* a = Shot(100, 200, 0);
        game.Frame();
        EXPECT_NEAR(Of(a, "x"), 100 + 10 * slow, 1e-6) << slow;
        EXPECT_NEAR(Of(a, "y"), 200, 1e-6);
        EXPECT_DOUBLE_EQ(Of(a, "image_index"), 0);
        EXPECT_DOUBLE_EQ(Of(a, "image_angle"), 0);
        B("instance_destroy", {Real(a->id)});
    }
    game.SetGlobal("slow_speed", Real(1));
}

TEST_F(BowArrow, HeadOnIntoAFrontTileWallItBouncesBack) {
    Wall(12, 12);
    CInstance* a = Shot(300, 200, 0);
    game.Frames(9);
    // It met the wall at 390, backed out to 372 and turned about the wall.
    EXPECT_NEAR(Of(a, "x"), 372, 1e-6);
    // The new course shows one step later: 372 - 10 = 362, heading left.
    game.Frame();
    EXPECT_NEAR(Of(a, "dir"), 180, 1e-3);
    EXPECT_NEAR(Of(a, "x"), 362, 1e-3);
}

TEST_F(BowArrow, UnboundItLodgesAsAStuckKnifeAtTheFrontOfHerList) {
    Wall(12, 12);
    CInstance* a = Shot(300, 200, 0);
    // The one difference from the bouncing shot: with bound at 0 the same wall holds the arrow
    // instead of turning it.
    Put(a, "bound", 0);
    const int32_t id = a->id;
    game.Frames(9);
    EXPECT_EQ(game.Find(id), nullptr);
    ASSERT_EQ(Count("knife_stop_ob"), 1u);
    CInstance* k = game.InstancesOf("knife_stop_ob")[0];
    EXPECT_DOUBLE_EQ(Of(k, "depth"), 400);
    EXPECT_DOUBLE_EQ(Of(k, "image_speed"), 0);
    EXPECT_DOUBLE_EQ(Num(game.Get(n.player, "knife_array", 0)), k->id);
}

TEST_F(BowArrow, AWallTooThickOrTheBreakingPhaseLeavesAFallingKnife) {
    // Solid from x 0 to 1279, so even 800 - 315 = 485 is still inside.
    Wall(0, 39);
    // Deep inside, fifteen tries back (315 pixels) find no way out.
    CInstance* deep = Shot(800, 200, 0);
    // The 7 marks this arrow, so the knife's depth checked below is shown to come from it.
    Put(deep, "depth", 7);
    const int32_t id = deep->id;
    game.Frame();
    EXPECT_EQ(game.Find(id), nullptr);
    ASSERT_EQ(Count("knife_drop_ob"), 1u);
    EXPECT_DOUBLE_EQ(Of(game.InstancesOf("knife_drop_ob")[0], "depth"), 7);
    EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_66"), 0);
    // Removed so that the count of one below can only be the second arrow's knife.
    B("instance_destroy", {Real(game.InstancesOf("knife_drop_ob")[0]->id)});

    CInstance* breaking = Shot(300, 200, 0);
    Put(breaking, "second_jump_mode", 1);
    game.Frame();
    ASSERT_EQ(Count("knife_drop_ob"), 1u);
    EXPECT_DOUBLE_EQ(Of(game.InstancesOf("knife_drop_ob")[0], "depth"), -10);
    // This counter tells the two endings apart: it stays 0 for the thick wall and reaches 1 in the
    // breaking phase.
    EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_66"), 1);
}

TEST_F(BowArrow, LeavesMoreThan48PixelsOutsideTheView) {
    // One step left ends at -48 or -48.5, so exactly 48 outside still stays.
    for (auto [x, stays] : {std::pair{-38.0, true}, std::pair{-38.5, false}}) {
        CInstance* a = Shot(x, 200, 180);
        const int32_t id = a->id;
        game.Frame();
        EXPECT_EQ(game.Find(id) != nullptr, stays) << x;
        if (game.Find(id) != nullptr) B("instance_destroy", {Real(id)});
    }
}

TEST_F(BowArrow, LeavesSparksOfItsElementWithinThreeSteps) {
    for (double element : {0.0, 1.0}) {
        CInstance* a = Shot(100, 200, 0);
        Put(a, "attribute", element);
        Put(a, "depth", 20);
        game.Frames(3);
        const auto sparks = game.InstancesOf("player_bullet_effect2");
        ASSERT_FALSE(sparks.empty()) << element;
        CInstance* e = sparks[0];
        EXPECT_DOUBLE_EQ(Of(e, "depth"), 10);
        EXPECT_DOUBLE_EQ(Of(e, "image_index"), 0);
        EXPECT_DOUBLE_EQ(Of(e, "dir"), 0);
        EXPECT_DOUBLE_EQ(Of(e, "move_speed"), 10);
        EXPECT_DOUBLE_EQ(Of(e, "attribute"), element);
        const double sprite = Of(e, "sprite_index");
        if (element == 0) {
            EXPECT_TRUE(sprite == 34 || sprite == 35) << sprite;
            // Either sprite may come up, so the check ties it to the spark's anim instead of
            // fixing one.
            EXPECT_DOUBLE_EQ(sprite, Of(e, "anim") == 0 ? 34 : 35);
            EXPECT_DOUBLE_EQ(Of(e, "image_angle"), 0);
            EXPECT_DOUBLE_EQ(Of(e, "image_xscale"), Of(a, "image_xscale"));
            EXPECT_DOUBLE_EQ(Of(e, "y"), 200);
        } else {
            EXPECT_DOUBLE_EQ(sprite, 416);
            EXPECT_DOUBLE_EQ(Of(e, "image_angle"), 90);
            EXPECT_DOUBLE_EQ(Of(e, "image_xscale"), 0.5);
            // Unlike the other element's spark, this one may lie up to 5 pixels above or below the
            // arrow's line.
            EXPECT_LE(std::abs(Of(e, "y") - 200), 5);
        }
        EXPECT_GE(Of(a, "drill_ring"), 1 - 1e-9) << "the next spark 1 to 8 steps on";
        for (CInstance* i : sparks)
            B("instance_destroy", {Real(i->id)});
        B("instance_destroy", {Real(a->id)});
    }
}

TEST_F(BowArrow, SplashesOnceAnEntryNearTheWaterTop) {
    // A water body of 320 x 128 pixels about (300, 190): its top at 126.
    CInstance* w = Make(obj_water_ob, 300, 190);
    Put(w, "sprite_index", kEnemySprite);
    Put(w, "image_xscale", 10);
    Put(w, "image_yscale", 4);
    Put(w, "wave_scale", 8);
    Put(w, "xscale", 5);
    game.Set(w, "suimen_power", B("array_create", {Real(41), Real(0)}));
    game.LogInstances();
    const auto splashes = [&] {
        // Adds up over the whole log, so a total that stays the same means no new splash.
        int32_t made = 0;
        for (const auto& r : game.instanceLog)
            made += r.created && r.object == "mizusibuki_maker";
        return made;
    };
    CInstance* a = Shot(290, 150, 0);
    // One step brings it to x 300, and at y 150 it is 24 below the top. The wave entry is the
    // distance from the water's x divided by wave_scale, here 0.
    game.Frame();
    EXPECT_EQ(splashes(), 1);
    EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_40"), 1);
    EXPECT_DOUBLE_EQ(Num(game.Get(w, "suimen_power", 0)), 2) << "(300 - 300) / 8";
    game.Frames(3);
    EXPECT_EQ(splashes(), 1) << "staying in the water";
    // Out of every water body, then in again.
    Put(a, "x", 600);
    // 600 lies beyond the water's right edge at 460. The step outside clears watar_in, which has
    // to happen before a second entry can splash.
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(a, "watar_in"), 0);
    Put(a, "x", 390);
    game.Frame();
    EXPECT_EQ(splashes(), 2);
    // 100 / 8 = 12.5, cut down to entry 12.
    EXPECT_DOUBLE_EQ(Num(game.Get(w, "suimen_power", 12)), 2) << "(400 - 300) / 8";
    // From the side, deeper than 32 below the top: no splash.
    CInstance* deep = Shot(100, 170, 0);
    game.Frame();
    EXPECT_EQ(splashes(), 2);
    EXPECT_DOUBLE_EQ(Of(deep, "watar_in"), 0);
}

} // namespace
