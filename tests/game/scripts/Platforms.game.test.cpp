// The platforms: the moving platform's speed rule, arrival and hold during
// a pause or a time stop; the one-way block's hysteresis; the foot sensor
// carrying the heroine by the platforms under her and completing her
// drop-through.
#include "ScriptsFixture.h"

// The step events are called directly, so a test decides which one runs and how often, and no
// other event moves anything in between.
extern "C" void vsl_Object_move_platform_Step_1(CInstance*, CInstance*);
extern "C" void vsl_Object_knife_collision_Step_0(CInstance*, CInstance*);
extern "C" void vsl_Object_collision_viewout_Step_0(CInstance*, CInstance*);
extern "C" void vsl_Object_player_under_Step_2(CInstance*, CInstance*);

namespace {

using game::scripts::bv_sprite_index;
using game::scripts::bv_x;
using game::scripts::bv_y;
using vsl::Real;

constexpr int32_t kPlatformMask = 963;
constexpr int32_t kFeetMask = 964;

// Two owners carry the same three hold fields: those of input are the pause, those of the heroine
// the time stop. SetUp clears both, so platforms move unless a test calls Hold.
class PlatformsTest : public ScriptsTest {
protected:
    void SetUp() override {
        ScriptsTest::SetUp();
        input = Make(obj_input_task, 0, 0);
        heroine = Make(obj_player, 300, 90);
        Make(obj_player_vision, 0, 0);
        for (CInstance* owner : {input, heroine})
            Hold(owner, 0, 0, 0);
        game.SetGlobal("slow_speed", Real(1));
        game.Set(heroine, "ground_D", Real(0));
        game.Set(heroine, "sliding_or_through", Real(0));
        game.Set(heroine, "platform_move", Real(0));
    }
    void Hold(CInstance* owner, double pause, double pauseon, double resume) {
        game.Set(owner, "pause", Real(pause));
        game.Set(owner, "pauseon", Real(pauseon));
        game.Set(owner, "resume", Real(resume));
    }
    // A placed platform (its Create has run), then its creation code's route.
    CInstance* Platform(double x, double y, std::initializer_list<double> route) {
        CInstance* p = Make(obj_move_platform, x, y);
        // Starts empty and grows by one entry with each write, so a route may have any length.
        ScriptValue array = B("array_create", {Real(0)});
        int32_t i = 0;
        for (double v : route) {
            const ScriptValue value = Real(v);
            ScriptValue_SetIndexed(&array, &value, i++);
        }
        game.Set(p, "move_array", array);
        return p;
    }
    double Of(CInstance* who, const char* name) { return Num(game.Get(who, name)); }
    double X(CInstance* who) { return Num(vsl::Get(who, bv_x)); }
    double Y(CInstance* who) { return Num(vsl::Get(who, bv_y)); }

    CInstance* input = nullptr;
    CInstance* heroine = nullptr;
};

TEST_F(PlatformsTest, AMovingPlatformSpeedsUpCapsEasesInArrivesExactlyAndComesBack) {
    // The route is pairs of offsets from where the platform was placed: 256, 0 leads to 100 + 256
    // = 356, and 0, 0 back to the start.
    CInstance* p = Platform(100, 100, {256, 0, 0, 0});
    std::vector<double> moves;
    int32_t steps = 0;
    // move_count leaves 0 on arrival. The limit of 1000 turns a platform that never arrives into a
    // failure instead of an endless loop.
    while (Of(p, "move_count") == 0 && steps < 1000) {
        vsl_Object_move_platform_Step_1(p, p);
        moves.push_back(Of(p, "x_move"));
        ++steps;
    }
    ASSERT_LT(steps, 1000) << "it never arrived";
    // The speed grows by 0.025 a step but is never below 0.2 on the way out: 0.2, 0.225, 0.25, and
    // so on up to the cap of 1.
    EXPECT_DOUBLE_EQ(moves[0], 0.2) << "the floor wins over the first 0.025";
    EXPECT_DOUBLE_EQ(moves[1], 0.225);
    EXPECT_DOUBLE_EQ(moves[2], 0.25);
    double fastest = 0;
    for (double m : moves)
        fastest = std::max(fastest, m);
    EXPECT_DOUBLE_EQ(fastest, 1.0) << "capped at move_speed_max";
    // The small margin allows for rounding in the summed speeds.
    EXPECT_LE(moves.back(), 0.2 + 1e-9) << "the last pixels at the floor speed";
    // An exact comparison: adding up fractional moves alone could not be relied on to end on 356.
    EXPECT_EQ(X(p), 356) << "snapped onto the point";
    EXPECT_EQ(Y(p), 100);
    EXPECT_EQ(Of(p, "anim_on"), 1);
    vsl_Object_move_platform_Step_1(p, p);
    EXPECT_LT(Of(p, "x_move"), 0) << "on its way back";
}

TEST_F(PlatformsTest, APauseChangesNothingAndATimeStopHoldsItWhileItsOneWayRuleRuns) {
    CInstance* p = Platform(100, 100, {0, -128, 0, 0});
    vsl_Object_move_platform_Step_1(p, p);
    // Taken before the holds, as the values a paused step has to leave untouched.
    const double y = Y(p), moved = Of(p, "y_move");
    EXPECT_DOUBLE_EQ(moved, -0.2);
    Hold(input, 1, 1, 0);
    vsl_Object_move_platform_Step_1(p, p);
    EXPECT_EQ(Y(p), y);
    EXPECT_EQ(Of(p, "y_move"), moved) << "not even reset during a pause";
    // The pause must end before the time stop is tried, as a paused step changes nothing and would
    // hide the one-way rule.
    Hold(input, 0, 0, 2);
    Hold(heroine, 1, 1, 0);
    vsl::Set(heroine, bv_y, Real(y + 10));
    vsl_Object_move_platform_Step_1(p, p);
    EXPECT_EQ(Y(p), y);
    // Unlike in a pause, the move is cleared. The foot sensor adds a platform's move to the
    // heroine, so a leftover -0.2 would count as movement while the platform stands still.
    EXPECT_EQ(Of(p, "y_move"), 0);
    EXPECT_EQ(Of(p, "collision_on"), 0) << "she is below it: passable";
}

TEST_F(PlatformsTest, TheOneWayBlockSwitchesOnlyPastItsBands) {
    CInstance* block = Make(obj_collision_viewout, 200, 300);
    const double top = Num(vsl::Get(block, game::scripts::bv_bbox_top));
    struct Case {
        double heroineY, on;
    };
    // The order matters, as each case starts from the state the last one left. The block turns
    // solid above top - 2 and passable below top + 5, and in between it keeps its state: top + 5
    // stays 1 after a solid case, top + 3 stays 0 after a passable one. Without the gap a heroine
    // at the edge could switch it back and forth.
    for (const Case& c : {Case{top - 2, 0}, Case{top - 2.1, 1}, Case{top + 5, 1}, Case{top, 1},
                          Case{top + 5.1, 0}, Case{top + 3, 0}}) {
        vsl::Set(heroine, bv_y, Real(c.heroineY));
        vsl_Object_collision_viewout_Step_0(block, block);
        EXPECT_EQ(Of(block, "collision_on"), c.on) << "heroine at top " << c.heroineY - top;
    }
}

TEST_F(PlatformsTest, TheFootSensorCarriesHerByEveryPlatformUnderHerAndCompletesHerDropThrough) {
    // The platform mask hangs from its top middle, so a spans about 268 to 332 and b 278 to 342,
    // both reaching under the heroine at 300, 90. The sensor itself is made at 0, 0, so the step
    // has to look under her and not where it was made.
    game.BoxSprite(kPlatformMask, 64, 16, 32, 0);
    game.BoxSprite(kFeetMask, 16, 8, 8, 0);
    CInstance* feet = Make(obj_player_under, 0, 0);
    game.Set(feet, "mask_index", Real(kFeetMask));
    CInstance* a = Platform(300, 92, {0, 0});
    CInstance* b = Platform(310, 94, {0, 0});
    for (CInstance* p : {a, b})
        vsl::Set(p, bv_sprite_index, Real(kPlatformMask));
    // The moves are set by hand and the platforms' own step is not run. One moves sideways and the
    // other upwards, so 300 + 1.5 and 90 - 0.5 show that both were added.
    game.Set(a, "x_move", Real(1.5));
    game.Set(b, "y_move", Real(-0.5));
    vsl_Object_player_under_Step_2(feet, feet);
    EXPECT_DOUBLE_EQ(X(heroine), 301.5) << "the moves of both platforms add up";
    EXPECT_DOUBLE_EQ(Y(heroine), 89.5);
    EXPECT_EQ(Of(a, "platform_move"), 0);
    EXPECT_EQ(Of(heroine, "platform_move"), 1);
    EXPECT_EQ(Of(heroine, "sliding_or_through"), 1) << "she stands on a drop-through platform";

    game.Set(heroine, "ground_D", Real(1));
    vsl_Object_player_under_Step_2(feet, feet);
    EXPECT_DOUBLE_EQ(X(heroine), 301.5) << "in a jump she is left behind";

    game.Set(heroine, "ground_D", Real(0));
    // 2 is the request to drop through. The step answers it by switching off the platforms under
    // her and setting the value back to 1.
    game.Set(heroine, "sliding_or_through", Real(2));
    vsl_Object_player_under_Step_2(feet, feet);
    EXPECT_EQ(Of(a, "collision_on"), 0);
    EXPECT_EQ(Of(b, "collision_on"), 0);
    EXPECT_DOUBLE_EQ(X(heroine), 301.5) << "switched off: not carried in the same step";
    EXPECT_EQ(Of(heroine, "sliding_or_through"), 1);

    Hold(input, 1, 1, 0);
    // Platform a is made solid again with its 1.5 still set, so it is the pause that keeps her in
    // place.
    game.Set(a, "collision_on", Real(1));
    vsl_Object_player_under_Step_2(feet, feet);
    EXPECT_DOUBLE_EQ(X(heroine), 301.5) << "paused";
}

TEST_F(PlatformsTest, AKnifePlatformFollowsItsWeaponIsOneWayAtItsAngleAndGoesWithTheTimeStop) {
    // The time stop has to be running and the heroine placed before the knife platform is made,
    // since its collision_on is already checked right after creation.
    Hold(heroine, 1, 5, 0);
    vsl::Set(heroine, bv_x, Real(200));
    vsl::Set(heroine, bv_y, Real(80));
    CInstance* weapon = Make(obj_collision_one_ob, 200, 100);
    CInstance* knife = Make(obj_knife_collision, 200, 100);
    EXPECT_EQ(Of(knife, "collision_on"), 1) << "she is above it";
    game.Set(knife, "fit_ob_id", Real(weapon->id));
    struct Case {
        double angle, heroineX, heroineY, on;
    };
    // Level: solid above the line 6 px over its centre, passable under the
    // line 5 px below it, unchanged between. At 90 degrees: solid towards
    // her on its right, passable once she is past spacem on its left.
    for (const Case& c :
         {Case{0, 200, 124, 0}, Case{0, 200, 104, 0}, Case{0, 200, 80, 1}, Case{0, 200, 104, 1},
          Case{90, 230, 104, 1}, Case{90, 180, 104, 0}, Case{90, 230, 104, 1}}) {
        // The cases run on from one another. Level, 124 is below and gives 0, 104 is between the
        // lines and stays 0, 80 is above and gives 1, and 104 now stays 1. At 90 degrees her x
        // decides instead: 230 gives 1, 180 gives 0.
        vsl::Set(weapon, game::scripts::bv_image_angle, Real(c.angle));
        vsl::Set(heroine, bv_x, Real(c.heroineX));
        vsl::Set(heroine, bv_y, Real(c.heroineY));
        vsl_Object_knife_collision_Step_0(knife, knife);
        EXPECT_EQ(Of(knife, "collision_on"), c.on)
            << "angle " << c.angle << " at " << c.heroineX << ", " << c.heroineY;
    }
    EXPECT_EQ(X(knife), 200);
    EXPECT_EQ(Y(knife), 104) << "4 pixels under its weapon";
    // The weapon goes without its Destroy event, so the knife platform has to notice the loss in
    // its own step.
    B("instance_destroy", {Real(weapon->id), Real(0)});
    vsl_Object_knife_collision_Step_0(knife, knife);
    EXPECT_TRUE(game.InstancesOf("knife_collision").empty()) << "gone with its weapon in the same step";

    CInstance* second = Make(obj_knife_collision, 300, 100);
    // Ends the time stop, with resume at 1 for the first frame after it; a single step then has to
    // remove the platform.
    Hold(heroine, 0, 0, 1);
    vsl_Object_knife_collision_Step_0(second, second);
    EXPECT_TRUE(game.InstancesOf("knife_collision").empty()) << "time flows again";
}

} // namespace
