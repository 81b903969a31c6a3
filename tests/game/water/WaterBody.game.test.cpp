// The pool: its surface model from resting points, when it stands still,
// the heroine's submersion and the frozen blocks of her time stop, and how
// it is drawn.
#include "WaterFixture.h"

#include <algorithm>

namespace {

// The numbers as given, to six decimals.
void ExpectRow(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 5e-7) << "point " << i;
}

} // namespace

class WaterBody : public WaterTest {};

// A push of 2 on point 8 spreads one point each way per step and moves the
// points under it by the damped model.
TEST_F(WaterBody, PushSpreadsAndMovesTheSurface) {
    CInstance* pool = Pool(0, 200);
    game.Frame(); // set-up
    ASSERT_EQ(Length(pool, "suimen_array"), 17);
    game.Set(pool, "suimen_power", vsl::Real(2), 8);
    game.Frame();
    ExpectRow(Row(pool, "suimen_array", 5, 11), {0, 0, 1.9404, 1.96, 1.9404, 0, 0});
    ExpectRow(Row(pool, "suimen_power", 5, 11), {0, 0, 1.9404, 1.96, 1.9404, 0, 0});
    game.Frame();
    ExpectRow(Row(pool, "suimen_array", 5, 11), {0, 1.882576, 3.741992, 3.7808, 3.741992, 1.882576, 0});
    EXPECT_EQ(Of(pool, "suimen_array", 16), 0); // the end entry stays at rest
    EXPECT_EQ(Of(pool, "depth"), 110);
}

// A push that game code writes into every pool at once (one element of
// their `suimen_power`, the object index for the target) reaches each
// pool's own array, as a write through a pool's id does; the element
// beside it and the other arrays are untouched.
TEST_F(WaterBody, APushWrittenThroughTheObjectIndexReachesEveryPool) {
    CInstance* left = Pool(0, 200);
    CInstance* right = Pool(0, 260);
    game.Frame(); // set-up: each pool sizes its arrays
    ASSERT_EQ(Length(left, "suimen_power"), 17);
    ASSERT_EQ(Length(right, "suimen_power"), 17);
    const game::Ev e(n.player, n.player);
    e.of(obj_water_ob)[game::scripts::suimen_power][8] = 2;
    for (CInstance* pool : {left, right}) {
        EXPECT_EQ(Of(pool, "suimen_power", 8), 2);
        EXPECT_EQ(Of(pool, "suimen_power", 7), 0);
        EXPECT_EQ(Of(pool, "suimen_array", 8), 0);
    }
    e.of(right->id)[game::scripts::suimen_power][9] = -4;
    EXPECT_EQ(Of(right, "suimen_power", 9), -4);
    EXPECT_EQ(Of(left, "suimen_power", 9), 0);
    // The pools take their pushes in their next step.
    game.Frame();
    EXPECT_NE(Of(left, "suimen_array", 8), 0);
    EXPECT_LT(Of(right, "suimen_array", 9), 0);
}

TEST_F(WaterBody, ArraysHoldOneEntryMoreThanThePoints) {
    CInstance* pool = Pool(0, 200, 4.5);
    EXPECT_EQ(Length(pool, "suimen_array"), 0); // not before its first step on screen
    game.Frame();
    for (const char* array : {"suimen_array", "suimen_power", "suimen_velo"})
        EXPECT_EQ(Length(pool, array), 73) << array;
    EXPECT_EQ(Of(pool, "firston"), 1);
}

// Off screen or paused, the surface and its pushes stay exactly as they
// were; in the time stop the surface freezes from the third counted step.
TEST_F(WaterBody, StandsStillOffScreenPausedAndFrozen) {
    enum Still { kOffScreen, kPaused, kTimeStop };
    for (Still hold : {kOffScreen, kPaused, kTimeStop}) {
        SCOPED_TRACE(hold);
        CInstance* pool = Pool(0, 200);
        game.Frames(3);
        game.Set(pool, "suimen_power", vsl::Real(2), 8);
        game.Set(pool, "suimen_array", vsl::Real(1.5), 8);
        if (hold == kOffScreen) View(2000, 0);
        if (hold == kPaused) Hold(n.input, 1, 1, 0);
        if (hold == kTimeStop) Hold(n.player, 1, 1, 0);
        game.Frames(2);
        EXPECT_EQ(Of(pool, "suimen_power", 8), 2);
        EXPECT_EQ(Of(pool, "suimen_power", 7), 0);
        EXPECT_EQ(Of(pool, "suimen_array", 8), 1.5);
        Hold(n.input, 0, 0, 0);
        Hold(n.player, 0, 0, 0);
        game.Frame();
        View(0, 0);
        B("instance_destroy", {vsl::Real(pool->id)});
        game.Frame();
    }
}

// In slow motion the pushes spread only in every fourth step, and the push
// is added at the slow-motion factor itself.
TEST_F(WaterBody, SlowMotionSpreadsEveryFourthStep) {
    CInstance* pool = Pool(0, 200);
    game.Frame();
    game.SetGlobal("slow_speed", vsl::Real(0.5));
    game.Set(pool, "suimen_power", vsl::Real(2), 8);
    std::vector<double> left;
    for (int32_t step = 1; step <= 4; ++step) {
        game.Frame();
        left.push_back(Of(pool, "suimen_power", 7));
        EXPECT_EQ(Of(pool, "interval"), step % 4);
    }
    EXPECT_EQ(left[0], 0);
    EXPECT_EQ(left[2], 0);
    EXPECT_NE(left[3], 0);
    EXPECT_NEAR(Of(pool, "suimen_power", 8), 2 * std::pow(1 - 0.02 * 0.25, 4), 1e-9);
}

// Pools and still water test her after her own Step, so she sees in_water
// a frame late; her origin must be more than 32 pixels under the top edge,
// and in her time stop neither sets it.
TEST_F(WaterBody, SubmergedOnlyDeeperThan32PixelsOutsideTheTimeStop) {
    struct Case {
        int32_t object;
        double below;
        bool timeStop;
        double inWater;
    };
    for (const Case c : {Case{obj_water_ob, 32, false, 0}, Case{obj_water_ob, 33, false, 1},
                         Case{obj_water_dummy, 32, false, 0}, Case{obj_water_dummy, 33, false, 1},
                         Case{obj_water_dummy, 40, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.object << " " << c.below << " " << c.timeStop);
        CInstance* water = Make(c.object, 0, 200, 500);
        Put(water, "xscale", 2);
        Put(water, "yscale", 2);
        game.Frame();
        EXPECT_EQ(Of(water, "depth"), 110);
        Heroine(60, 200 + c.below);
        Put(n.player, "in_water", 0);
        Hold(n.player, c.timeStop ? 1 : 0, 0, 0);
        game.Frame();
        EXPECT_EQ(Of(n.player, "in_water"), c.inWater);
        Hold(n.player, 0, 0, 0);
        B("instance_destroy", {vsl::Real(water->id)});
        game.Frame();
    }
}

// Entering pushes the point under her by half her fall speed; leaving
// through the surface lifts it by half her rising speed.
TEST_F(WaterBody, EntryAndExitPushes) {
    CInstance* pool = Pool(0, 200, 2);
    game.Frame();
    Put(n.player, "gravity_C", 6);
    Heroine(42, 240); // point 10
    game.Frame();
    EXPECT_EQ(Of(pool, "on_player"), 1);
    EXPECT_NEAR(Of(pool, "suimen_array", 10), 3, 1e-9);
    Put(n.player, "gravity_C", -4);
    Heroine(42, 100); // out through the surface
    for (int32_t i = 0; i <= 32; ++i) // the entry push gone, so none spreads back
        game.Set(pool, "suimen_power", vsl::Real(0), i);
    game.Frame();
    EXPECT_EQ(Of(pool, "on_player"), 0);
    ExpectRow(Row(pool, "suimen_power", 9, 11), {-1.98, -2, -1.98});
}

// Freezing lays one block per 8 pixels but the last, once per time stop.
TEST_F(WaterBody, FreezingLaysBlocksOncePerTimeStop) {
    game.LogInstances();
    Pool(0, 200);
    game.Frames(2);
    Put(n.player, "in_water", 1);
    TimeStopped(5);
    EXPECT_EQ(Logged("water_collision", true), 7);
    EXPECT_EQ(Of(n.player, "in_water"), 0);
    game.Frames(2);
    TimeStopped(3);
    EXPECT_EQ(Logged("water_collision", true), 14);
}

// Nothing is drawn before the set-up, which sizes the surface for the pool
// and 128 rows of air; then the pool's own surface is added
// with additive blending, 128 rows above the rest level, and the blend
// mode is given back.
TEST_F(WaterBody, DrawnAdditivelyThroughItsSurface) {
    Pool(100, 200);
    Hold(n.input, 1, 1, 0); // paused before its first step: never set up
    game.Frame();
    EXPECT_TRUE(Calls("draw_surface").empty());
    Hold(n.input, 0, 0, 0);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Calls("surface_create"), std::vector<std::string>{"surface_create(128,512)"});
    game.calls.clear();
    game.Frame();
    std::vector<std::string> order;
    for (const auto& call : game.calls)
        if (call.name != "draw_set_alpha") order.push_back(call.Text());
    const auto at = std::find(order.begin(), order.end(), "gpu_set_blendmode(1)");
    ASSERT_NE(at, order.end());
    ASSERT_LT(at + 2, order.end());
    EXPECT_EQ(at[1].rfind("draw_surface(", 0), 0u);
    EXPECT_NE(at[1].find(",100,72)"), std::string::npos) << at[1];
    EXPECT_EQ(at[2], "gpu_set_blendmode(0)");
}

// A droplet thrown up at 2 pixels a step slows by 0.1 a step and fades by
// 0.05; it is gone in its 21st step, 18.9 pixels up.
TEST_F(WaterBody, DropletRisesFadesAndVanishes) {
    CInstance* drop = Make(obj_water_sibuki, 300, 300, -10);
    Put(drop, "gravity_C", -2);
    Put(drop, "gravity_X", 0);
    const int32_t id = drop->id;
    game.calls.clear();
    double y = 300;
    int32_t life = -1;
    for (int32_t step = 1; step <= 30 && life < 0; ++step) {
        game.Frame();
        if (!Alive(id)) {
            life = step;
            break;
        }
        y = Of(drop, "y");
    }
    EXPECT_EQ(life, 21);
    EXPECT_NEAR(300 - y, 19, 1e-9); // and its last move, 0.1 down, leaves it 18.9 up
    std::vector<double> alphas;
    for (const auto& call : game.calls)
        if (call.name == "draw_set_alpha" && Num(call.args[0]) < 1) alphas.push_back(Num(call.args[0]));
    ASSERT_GE(alphas.size(), 3u);
    EXPECT_NEAR(alphas[0], 0.95, 1e-9);
    EXPECT_NEAR(alphas[0] - alphas[1], 0.05, 1e-9);
}
