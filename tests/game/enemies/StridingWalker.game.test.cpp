// Enemy 094, the striding walker of stage 2: it waits in the air until it
// has been in view, treads at a ledge, is held or pushed by walls, rests
// within half a pixel over the floor, freezes in a hard shake but dies of a
// killing hit, and keeps the timing of where it stands (EnemyFixture.h).
#include <cmath>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

// The floor's top at row 9; standing there the foot line (y + 40) is on it.
constexpr double kFloorTop = 288, kStand = kFloorTop - 40;

class StridingWalker : public EnemyTest {
public:
    // A walker on the floor, already in its running phase, facing right
    // (image_xscale -1) or left.
    CInstance* Running(double x, double facing) {
        CInstance* w = Spawn(obj_NSenemy_0_094, x, kStand);
        Put(w, "run", 1);
        Put(w, "anim", 0.25);
        Put(w, "image_xscale", facing);
        return w;
    }
    bool Alive(int32_t id) {
        CInstance* i = game.Find(id);
        return i != nullptr && (i->instanceFlags & INSTANCE_DESTROYED) == 0;
    }
    // A column of wall tiles at head height (rows 0 to 6, down to y 224):
    // the head probes (y - 40) meet it, the feet pass under it.
    void Wall(int32_t column) {
        for (int32_t r = 0; r < 7; ++r)
            SetTile(m_tiles, column, r, 1);
    }
};

TEST_F(StridingWalker, InTheAirItWaitsUntilItHasBeenInViewOnce) {
    Floor(9, 10, 60);
    CInstance* w = Spawn(obj_NSenemy_0_094, 700, 100);
    game.Frames(20);
    EXPECT_EQ(Of(w, "y"), 100);
    EXPECT_EQ(Of(w, "gravity_C"), 0);
    View(400, 0);
    game.Frame();
    EXPECT_EQ(Of(w, "frame_on"), 1);
    View(0, 0);
    game.Frames(10);
    EXPECT_GT(Of(w, "y"), 100) << "it falls on out of view";
}

TEST_F(StridingWalker, WallsHoldItOrPushItAndALedgeStopsItsAdvanceButNotItsStride) {
    const struct {
        const char* name;
        int32_t wall;    // the wall's column, -1 none
        int32_t floorTo; // the floor's last column
        double perStep;
    } kCases[] = {
        {"open", -1, 59, 0.5}, {"wall ahead", 7, 59, 0}, {"wall behind", 6, 59, 1}, {"ledge", -1, 7, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Floor(9, 10, 60);
        for (int32_t col = c.floorTo + 1; col < 60; ++col)
            for (int32_t r = 9; r <= 10; ++r)
                SetTile(m_tiles, col, r, 0);
        if (c.wall >= 0) Wall(c.wall);
        // x + 8 lies in column 7, x - 8 in column 6; at a ledge from column
        // 8 on, the ground probe x + 16 finds nothing.
        CInstance* w = Running(c.floorTo == 7 ? 244 : 220, -1);
        game.Frame();
        const double x0 = Of(w, "x"), anim0 = Of(w, "anim");
        game.Frames(10);
        EXPECT_NEAR(Of(w, "x") - x0, 10 * c.perStep, 1e-3);
        EXPECT_NEAR(Of(w, "anim") - anim0, 10 * 0.25, 1e-9) << "the stride goes on";
        B("instance_destroy", {Real(w->id)});
    }
}

TEST_F(StridingWalker, AtRestItsFootLineStaysWithinHalfAPixelAboveTheFloor) {
    Floor(9, 10);
    CInstance* w = Spawn(obj_NSenemy_0_094, 320, kStand);
    for (int32_t step = 1; step <= 60; ++step) {
        game.Frame();
        const double foot = Of(w, "y") + 40;
        ASSERT_LT(foot, kFloorTop) << step;
        ASSERT_GE(foot, kFloorTop - 0.5 - 1e-3) << step;
    }
}

TEST_F(StridingWalker, AKillingHitKillsInAHardShakeAnotherFreezesItWithItsCountersKept) {
    Floor(9, 10);
    CInstance* doomed = Running(300, -1);
    const int32_t doomedId = doomed->id;
    CInstance* w = Running(400, 1);
    game.Frames(5);
    game.LogInstances();
    Hit(doomed, 300, 6);
    Hit(w, 10, 6);
    const size_t log = game.instanceLog.size();
    const double x0 = Of(w, "x"), anim0 = Of(w, "anim"), run0 = Of(w, "run_count");
    int32_t frozen = 0;
    for (; frozen < 30; ++frozen) {
        game.Frame();
        if (!(std::fabs(Of(w, "dmage_shockwave")) > 1.8)) break;
        ASSERT_EQ(Of(w, "x"), x0);
        ASSERT_EQ(Of(w, "anim"), anim0);
        ASSERT_EQ(Of(w, "run_count"), run0);
        ASSERT_EQ(Of(w, "image_speed"), 0);
    }
    EXPECT_GE(frozen, 4);
    EXPECT_FALSE(Alive(doomedId));
    int32_t orbs = 0, marker = 0;
    for (const GameHarness::InstanceRecord& r : LogSince(log)) {
        orbs += r.created && r.object == "mp_get_ob" ? 1 : 0;
        marker += r.created && r.object == "mini_status" ? 1 : 0;
    }
    EXPECT_GT(orbs, 1);
    EXPECT_EQ(marker, 1);
    game.Frame();
    EXPECT_NE(Of(w, "anim"), anim0) << "it strides on once the shake has died down";
}

TEST_F(StridingWalker, TwoAtOnePlaceKeepTheSameTiming) {
    Floor(9, 10);
    CInstance* a = Spawn(obj_NSenemy_0_094, 300, kStand);
    CInstance* b = Spawn(obj_NSenemy_0_094, 300, kStand);
    CInstance* c = Spawn(obj_NSenemy_0_094, 331, kStand);
    bool differs = false, ran = false;
    for (int32_t step = 1; step <= 400; ++step) {
        game.Frame();
        for (const char* v : {"x", "anim", "run", "stop_count", "run_count"})
            ASSERT_EQ(Of(a, v), Of(b, v)) << v << " at " << step;
        differs = differs || Of(a, "stop_count") != Of(c, "stop_count");
        ran = ran || Of(a, "run") == 1;
    }
    EXPECT_TRUE(ran);
    EXPECT_TRUE(differs) << "another place, another timing";
}

} // namespace
