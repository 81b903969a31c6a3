// The props of stage 1 in the generated stage-1 room: the magma floor
// (its lava cells, its switching on, the landing and the sinking), the
// embers, the wall clock at a set time and the collapsing bridge (its
// anchoring, trigger line, fall, splash and rider). The controller, the
// camera, the heroine, her picture and the effects they make stand still
// (inert) with the variables the props read set by name.
#include <algorithm>
#include <cmath>
#include <string>

#include "StagesFixture.h"
#include "game/GameTestValues.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

// Runs the stage-1 room's props against a world the test writes by hand: the objects they read
// stay inert, so a value set by name holds until a prop or the test changes it. A test sets the
// camera's cell or the heroine's place, runs frames, then reads the prop's variables, the creation
// log or the logged draw calls.
class Stage1Props : public StageTest {
protected:
    void Prepare() override {
        for (const char* held : {"stage01_task", "scroll", "player", "player_vision", "gauge", "total_effect_ob", "maguma_solid_effect", "NSenemy_a_002", "stone_effect_ob",
                                 "nivra_ice_kakera", "enemy_status_ob", "boss_brock_ob", "story_dice_ob"})
            game.Inert(held);
        // The room's placed gimmicks, enemies and pick-ups.
        for (const char* placed : {"move_platform", "NSenemy_b_00", "NSenemy_a_00", "NSenemy_a_001", "NSenemy_0_035",
                                   "gimmick_shutter_gia_ob", "gimmick_shutter_rot_gia", "rock_door_ob",
                                   "rock_switch_ob", "bow_item_ob", "sword_item_ob", "NSitem_0_05", "NSitem_0_20",
                                   "NSitem_0_40", "NSitem_0_60"})
            game.Inert(placed);
        game.StandInOver("date_current_datetime", [this](int, const ScriptValue*) { return Real(m_now); });
        game.LogCalls({"draw_line", "draw_line_colour"});
        game.LogInstances();
    }
    // The room must be entered before the variables are set, since the instances that hold them
    // come with it. The last frame lets the props take one step with the lava off, and clearing
    // both logs after it makes a test's counts start from zero.
    void SetUp() override {
        StageTest::SetUp();
        Enter(kStage1Room);
        CInstance* camera = One("scroll");
        // The inert camera is given the collision array by hand, along with the shake the bridge
        // later raises from 0 to 2.
        game.Set(camera, "collision_temp", game.GetGlobal("collision_array"));
        game.Set(camera, "vertical_shake", Real(0));
        for (const char* v : {"ground_D", "pause", "pauseon", "resume", "sliding_or_through", "platform_move"})
            game.Set(Heroine(), v, Real(0));
        game.Set(One("player_vision"), "vision_yspan", Real(0));
        // The lava's rest height hangs from this value: 3060 + 164 = 3224 is the surface the magma
        // tests expect.
        Bottom(3060);
        Cell(30, 17); // no lava, no embers
        game.Frame();
        game.instanceLog.clear();
        game.calls.clear();
    }
    CInstance* Heroine() { return One("player"); }
    CInstance* Lava() { return One("stage01_maguma"); }
    // Writes the map cell the camera claims to show. Nothing reacts until the next frame, when the
    // lava looks at it.
    void Cell(double column, double row) {
        game.Set(One("scroll"), "map_point_x", Real(column));
        game.Set(One("scroll"), "map_point_y", Real(row));
    }
    void Bottom(double y) { game.Set(One("scroll"), "bottom_room_end", Real(y)); }
    void At(CInstance* who, double x, double y) {
        vsl::Set(who, game::scripts::bv_x, Real(x));
        vsl::Set(who, game::scripts::bv_y, Real(y));
    }
    // Creates the object by its asset name and returns the live instance. Its creation code has
    // already run by then, so what it works out at birth, such as the bridge's frame and mode, can
    // be read at once.
    CInstance* Make(const char* object, double x, double y, double depth = 500) {
        return game.Find(game::scripts::IdOf(
            B("instance_create_depth", {Real(x), Real(y), Real(depth), B("asset_get_index", {Text(object)})})));
    }
    // Counts creations since the log was last cleared, including instances destroyed since.
    // EffectsShowing differs in counting the effects still alive.
    int Made(const char* object) {
        int n = 0;
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.created && r.object == object) ++n;
        return n;
    }
    // The effect instances (inert, so they stay) showing the sprite.
    int EffectsShowing(double sprite) {
        int n = 0;
        for (CInstance* e : game.InstancesOf("total_effect_ob"))
            if (Of(e, "sprite_index") == sprite) ++n;
        return n;
    }
    void Destroy(const char* object) {
        for (CInstance* i : game.InstancesOf(object))
            B("instance_destroy", {Real(i->id)});
    }
    // The left edge of the view in room pixels; the ember tests measure from it because embers
    // wrap against the view and not the room.
    double ViewLeft() { return Num(B("camera_get_view_x", {game.Get(One("scroll"), "view_camera", 0)})); }

    double m_now = 0;
};

// --- magma -------------------------------------------------------------------------------

TEST_F(Stage1Props, TheLavaIsOnInItsCellsAndEmbersRiseInRows19And20) {
    // Neighbouring cells pin the edges of the lava: in row 20 column 26 has it and 27 does not, 35
    // does not and 36 does. Embers follow the row instead, so (27, 20) has embers without lava and
    // (23, 24) lava without embers.
    const struct {
        double column, row;
        bool lava, embers;
    } cases[] = {{26, 20, true, true},  {27, 20, false, true}, {35, 20, false, true}, {36, 20, true, true},
                 {28, 19, true, true},  {30, 19, false, true}, {23, 24, true, false}, {26, 24, false, false},
                 {30, 17, false, false}};
    for (const auto& c : cases) {
        Cell(c.column, c.row);
        // With the count back at zero an ember is due in the very next frame, whatever the case
        // before left behind. The log is cleared as well, so that the expected count is 1 and not
        // a running total.
        game.Set(Lava(), "hinoko_count", Real(0));
        game.instanceLog.clear();
        game.Frame();
        EXPECT_EQ(Of(Lava(), "maguma_on"), c.lava ? 1 : 0) << c.column << "," << c.row;
        EXPECT_EQ(Made("hinoko_effect_ob"), c.embers ? 1 : 0) << c.column << "," << c.row;
    }
}

// Switching on takes two frames: the first sets maguma_on and makes the overlay, the second brings
// collision and the hazard. The hazard lies 16 px above the surface, at 3208 against 3224, so it
// reaches her before she is level with the lava.
TEST_F(Stage1Props, TheLavaSwitchesOnAtTheEndOfItsFirstStepAndIsSolidAndHarmfulFromTheNext) {
    Cell(26, 20);
    game.Frame();
    EXPECT_EQ(Of(Lava(), "maguma_on"), 1);
    EXPECT_EQ(Of(Lava(), "collision_on"), 0);
    EXPECT_EQ(game.InstancesOf("NSenemy_a_002").size(), 0u);
    EXPECT_EQ(Made("maguma_solid_effect"), 1) << "the overlay comes at once";
    EXPECT_EQ(Of(One("maguma_solid_effect"), "master_ob"), Lava()->id);
    game.Frame();
    EXPECT_EQ(Of(Lava(), "collision_on"), 1);
    ASSERT_EQ(game.InstancesOf("NSenemy_a_002").size(), 1u);
    EXPECT_EQ(Y(One("NSenemy_a_002")), 3060 + 164 - 16);
    EXPECT_EQ(Y(Lava()), 3060 + 164);
    Cell(30, 17);
    // Two frames are allowed for leaving the cell, after which both the collision and the hazard
    // must be gone.
    game.Frames(2);
    EXPECT_EQ(Of(Lava(), "collision_on"), 0);
    EXPECT_TRUE(game.InstancesOf("NSenemy_a_002").empty());
}

TEST_F(Stage1Props, ALandingSplashesOnceAndTheSurfaceSinksTo32ThenHerPictureSinks) {
    Cell(26, 20);
    At(Heroine(), 1000, 2900);
    game.Frame(); // on, she is above it
    // The lava follows her sideways, its origin 16 px to her left: 984 for her 1000.
    EXPECT_EQ(X(Lava()), 1000 - 16);
    std::vector<int> puffSteps;
    int burst = -1;
    for (int step = 1; step <= 70; ++step) {
        // The inert heroine does not fall by herself, so she is put back on the surface before
        // every step; otherwise the lava would sink away beneath her and she would no longer count
        // as standing on it.
        At(Heroine(), 1000, Y(Lava())); // standing on the surface, carried down with it
        // The inert effects never expire, so a rise in these counts across the frame means new
        // ones were made in that step.
        const int drops = EffectsShowing(447), puffs = EffectsShowing(421);
        game.Frame();
        if (EffectsShowing(447) > drops) {
            EXPECT_EQ(burst, -1) << "one burst";
            burst = step;
            EXPECT_EQ(EffectsShowing(447) - drops, 5);
        }
        if (EffectsShowing(421) > puffs) puffSteps.push_back(step);
        // The surface sinks half a pixel a step, reaching 32 at step 64. In steps 65 to 70 it
        // holds there with y_move 0, and her picture sinks in its place, by 3 px over those six
        // steps.
        if (step <= 64) {
            EXPECT_EQ(Of(Lava(), "sizumikomi"), 0.5 * step) << step;
            EXPECT_EQ(Of(Lava(), "y_move"), 1) << step;
        }
    }
    EXPECT_EQ(burst, 1);
    // One puff every seven steps from the landing: 1 + 9 * 7 = 64. The next would fall on step 71,
    // just past the loop.
    EXPECT_EQ(puffSteps, (std::vector<int>{1, 8, 15, 22, 29, 36, 43, 50, 57, 64}));
    EXPECT_EQ(Of(Lava(), "sizumikomi"), 32);
    EXPECT_EQ(Of(Lava(), "y_move"), 0);
    EXPECT_EQ(Of(One("player_vision"), "vision_yspan"), 3) << "six steps past the deepest";
    EXPECT_EQ(Y(Lava()), 3060 + 164 + 32);
    // A jump resets her picture; rising well above the area's bottom
    // resets the surface and arms the burst again.
    game.Set(Heroine(), "ground_D", Real(1));
    game.Frame();
    EXPECT_EQ(Of(One("player_vision"), "vision_yspan"), 0);
    At(Heroine(), 1000, 3060 + 100);
    game.Frame();
    EXPECT_EQ(Of(Lava(), "sizumikomi"), 0);
    EXPECT_EQ(Of(Lava(), "player_on"), 0);
}

// --- embers ------------------------------------------------------------------------------

TEST_F(Stage1Props, AnEmberDrawsNothingInItsFirstStepAndWrapsPastTheLeftEdge) {
    const double left = ViewLeft();
    CInstance* ember = Make("hinoko_effect_ob", left + 300, 3200, 15);
    game.calls.clear();
    game.Frame();
    EXPECT_TRUE(game.TakeCalls("draw_line_colour").empty());
    game.Frame();
    EXPECT_EQ(game.TakeCalls("draw_line_colour").size(), 2u);
    // Its centre far past the left edge: back 640 px to the right, trail
    // included.
    game.Set(ember, "temp_x", Real(left - 200));
    game.Frame();
    // The ember takes its place from the old centre before the wrap is applied, so in this frame
    // it is still left of the view while temp_x is already left - 200 + 640 = left + 440. The
    // newest trail point is shifted by the same 640 px, which keeps the trail joined to the ember
    // when it appears on the right in the next frame.
    const double x = X(ember);
    EXPECT_LT(x, left);
    EXPECT_EQ(Of(ember, "temp_x"), left + 440);
    EXPECT_EQ(Of(ember, "afterarray_x", 0), x + 640);
    game.Frame();
    EXPECT_GE(X(ember), left);
    EXPECT_LE(X(ember), left + 640);
}

TEST_F(Stage1Props, AnEmberLives161Steps) {
    CInstance* ember = Make("hinoko_effect_ob", ViewLeft() + 300, 3200, 15);
    // The id is kept because the pointer must not be used once the instance is destroyed; looking
    // the id up gives null instead.
    const int32_t id = ember->id;
    game.Frames(160);
    EXPECT_NE(game.Find(id), nullptr);
    game.Frame();
    EXPECT_EQ(game.Find(id), nullptr);
}

// --- clock -------------------------------------------------------------------------------

TEST_F(Stage1Props, TheClockHandsShowTheSetTime) {
    CInstance* clock = One("stage01_clock");
    // Both hands turn about a point one pixel up and left of the clock's origin.
    const double px = X(clock) - 1, py = Y(clock) - 1;
    // Hand tips as offsets from that point, with y growing downwards; the hour hand is 8 px long
    // and the minute hand 11. At 6:30 the hour hand stands at 6.5 * 30 = 195 degrees from the top,
    // giving 8 * sin 195 = -2.07 and -8 * cos 195 = 7.73, so it moves on between the hours.
    const struct {
        double hour, minute;
        double hx, hy, mx, my;
    } cases[] = {{15, 0, 8, 0, 0, -11}, {6, 30, -2.1, 7.7, 0, 11}, {0, 0, 0, -8, 0, -11}};
    for (const auto& c : cases) {
        m_now = Num(B("date_create_datetime", {Real(2026), Real(12), Real(18), Real(c.hour), Real(c.minute), Real(0)}));
        game.calls.clear();
        game.Frame();
        std::vector<GameHarness::BuiltinCall> lines;
        for (const GameHarness::BuiltinCall& call : game.calls)
            if (call.name == "draw_line") lines.push_back(call);
        // The hour hand is drawn first and the minute hand second; the checks below rely on that
        // order.
        ASSERT_EQ(lines.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Num(lines[i].args[0]), px);
            EXPECT_EQ(Num(lines[i].args[1]), py);
        }
        // The hour hand's table values are rounded to a tenth, hence the wide tolerance; the
        // minute hand's are exact.
        EXPECT_NEAR(Num(lines[0].args[2]) - px, c.hx, 0.05) << c.hour << ":" << c.minute;
        EXPECT_NEAR(Num(lines[0].args[3]) - py, c.hy, 0.05) << c.hour << ":" << c.minute;
        EXPECT_NEAR(Num(lines[1].args[2]) - px, c.mx, 1e-9) << c.hour << ":" << c.minute;
        EXPECT_NEAR(Num(lines[1].args[3]) - py, c.my, 1e-9) << c.hour << ":" << c.minute;
    }
}

// --- backdrop ----------------------------------------------------------------------------

class Stage1Backdrop : public Stage1Props {
protected:
    void Prepare() override {
        Stage1Props::Prepare();
        game.LogCalls({"draw_sprite", "draw_rectangle", "draw_set_alpha", "draw_set_colour"});
    }
};

TEST_F(Stage1Backdrop, ItFillsPinsItsPictureTilesTheDistantLayerAtThreeQuartersAndTintsBlue) {
    // The camera at (1000, 600) in an area whose middle is x 1280: the
    // distant layer's anchor is (0.75 * 1280 + 0.25 * 1000 - 80, 0.25 * 600).
    game.Set(One("scroll"), "left_room_end", Real(960));
    game.Set(One("scroll"), "right_room_end", Real(1600));
    B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(1000), Real(600)});
    // With both offsets at zero, the expected tile positions depend on the camera and the area
    // alone.
    game.Set(One("stage01_frex_background"), "x4span", Real(0));
    game.Set(One("stage01_frex_background"), "y4span", Real(0));
    game.calls.clear();
    game.Frame();
    std::vector<std::string> mine;
    // Other props draw in the same frame. Sprites whose number does not begin with 85 are dropped,
    // while every other logged call stays, so the backdrop's run must be unbroken from its first
    // colour change.
    for (const GameHarness::BuiltinCall& c : game.calls)
        if (c.Text().rfind("draw_sprite(85", 0) == 0 || c.name != "draw_sprite") mine.push_back(c.Text());
    const size_t first = std::find(mine.begin(), mine.end(), "draw_set_colour(986895)") - mine.begin();
    ASSERT_LT(first, mine.size()) << "the near-black fill";
    // The fill and the tint overlap the 640 x 360 view by a pixel or two on every side: x 999 to
    // 1642, y 599 to 962. The tiles lie 384 px apart across (746, 1130, 1514) and 192 px apart
    // down (534, 726, 918). Large colours appear with six significant digits, so close neighbours
    // would compare equal.
    const std::vector<std::string> want = {
        "draw_set_colour(986895)", "draw_rectangle(999,599,1642,962,0)", "draw_set_colour(1.67772e+07)",
        "draw_sprite(854,0,1000,600)",
        // Anchor (1130, 150): one tile left and three down puts the
        // first corner just up and left of the view's.
        "draw_sprite(853,0,746,534)", "draw_sprite(853,0,1130,534)", "draw_sprite(853,0,1514,534)",
        "draw_sprite(853,0,746,726)", "draw_sprite(853,0,1130,726)", "draw_sprite(853,0,1514,726)",
        "draw_sprite(853,0,746,918)", "draw_sprite(853,0,1130,918)", "draw_sprite(853,0,1514,918)",
        "draw_set_colour(1.67529e+07)", "draw_set_alpha(0.1)", "draw_rectangle(999,599,1642,962,0)",
        "draw_set_alpha(1)", "draw_set_colour(1.67772e+07)"};
    // Checked before the slice below is taken, which would otherwise run past the end of the
    // vector.
    ASSERT_GE(mine.size(), first + want.size());
    EXPECT_EQ(std::vector<std::string>(mine.begin() + static_cast<std::ptrdiff_t>(first),
                                       mine.begin() + static_cast<std::ptrdiff_t>(first + want.size())),
              want);
}

// --- bridge ------------------------------------------------------------------------------

class Stage1Bridge : public Stage1Props {
protected:
    static constexpr double kX = 6720, kY = 1950;
    // Bottom must come after the base set-up, which puts it at 3060. She is parked at (100, 100),
    // far from the bridge, so that it stays up until a test moves her onto it.
    void SetUp() override {
        Stage1Props::SetUp();
        Bottom(100000); // no splash unless a test asks for one
        At(Heroine(), 100, 100);
    }
    // Asks the game's own collision script, run as stage_task. The script's caller needs the
    // tilemap in collision_Tiles, so it is set before the call.
    bool Solid(double x, double y) {
        CInstance* asker = One("stage_task");
        game.Set(asker, "collision_Tiles", B("layer_tilemap_get_id", {Text("collision_map")}));
        return Num(game::RunScript(vsl_Script_TestCollision, asker, asker, Real(x), Real(y))) != 0;
    }
    CInstance* Bridge() { return Make("break_bridge_ob", kX, kY); }
    // She stands with her feet on the line's height at x.
    void HeroineAt(double x) { At(Heroine(), x, kY); }
};

// The frame is 1 for a left wall plus 2 for a right one. A right wall also sets mode 1, even with
// a left wall present, which moves the trigger line to take in the left end and turns the tilt
// positive. Each wall adds 5 stones and 3 shards, so two give 10 and 6.
TEST_F(Stage1Bridge, TheWallsAtItsEndsGiveItsFrameTriggerLineBurstsAndTilt) {
    // Both ends must be open in the room itself, or the case without walls could not give frame 0.
    ASSERT_FALSE(Solid(kX - 112, kY));
    ASSERT_FALSE(Solid(kX + 112, kY));
    const struct {
        bool left, right;
        double frame, mode;
        bool leftProbe, rightProbe;
        int stones, shards;
        double tilt;
    } cases[] = {{false, false, 0, 0, false, true, 0, 0, -0.2},
                 {true, false, 1, 0, false, true, 5, 3, -0.2},
                 {false, true, 2, 1, true, false, 5, 3, 0.2},
                 {true, true, 3, 1, true, false, 10, 6, 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        // The blocks must stand before the bridge is made, since it settles its frame and mode at
        // creation. Each is placed 16 px left of the point tested above: -112 - 16 = -128 and 112
        // - 16 = 96.
        if (c.left) Make("boss_brock_ob", kX - 128, kY, 100);
        if (c.right) Make("boss_brock_ob", kX + 96, kY, 100);
        CInstance* bridge = Bridge();
        EXPECT_EQ(Of(bridge, "image_index"), c.frame);
        EXPECT_EQ(Of(bridge, "mode"), c.mode);
        game.Frame();
        EXPECT_EQ(Of(bridge, "brake"), 0);
        HeroineAt(kX - 90);
        game.Frame();
        EXPECT_EQ(Of(bridge, "brake"), c.leftProbe ? 1 : 0);
        // The right end is tried only if the left did not set the bridge off, because brake would
        // already be 1 and the second probe would prove nothing.
        if (!c.leftProbe) {
            HeroineAt(kX + 92);
            game.Frame();
            EXPECT_EQ(Of(bridge, "brake"), c.rightProbe ? 1 : 0);
        }
        EXPECT_EQ(Made("stone_effect_ob"), c.stones);
        EXPECT_EQ(Made("nivra_ice_kakera"), c.shards);
        EXPECT_EQ(Of(One("scroll"), "vertical_shake"), 2);
        EXPECT_EQ(Y(bridge), kY) << "no move in the trigger step";
        // The first falling step: the tilt begins and the frame chosen from the walls gives way to
        // 0.
        game.Frame();
        EXPECT_NEAR(Of(bridge, "image_angle"), c.tilt, 1e-6); // a single-precision angle
        EXPECT_EQ(Of(bridge, "image_index"), 0);
        // Walls left standing would anchor the next case's bridge, and an uncleared log would add
        // this case's stones and shards to its counts.
        for (const char* gone : {"break_bridge_ob", "boss_brock_ob", "stone_effect_ob", "nivra_ice_kakera"})
            Destroy(gone);
        game.Set(One("scroll"), "vertical_shake", Real(0));
        At(Heroine(), 100, 100);
        game.instanceLog.clear();
    }
}

// The speed grows by 0.1 a step, so it is 7.9 after 79 steps and 8 after 80. The distance fallen
// is 0.1 * (1 + 2 + ... + 80) = 324, which shows that each step moves by the speed already raised.
// One more frame proves the cap.
TEST_F(Stage1Bridge, ItReachesSpeed8InItsEightiethFallingStepAndNeverMore) {
    CInstance* bridge = Bridge();
    HeroineAt(kX);
    game.Frame(); // triggered
    At(Heroine(), 100, 100);
    game.Frames(79);
    EXPECT_NEAR(Of(bridge, "gravity_C"), 7.9, 1e-9);
    game.Frame();
    EXPECT_NEAR(Of(bridge, "gravity_C"), 8, 1e-9);
    EXPECT_NEAR(Y(bridge) - kY, 324, 1e-3);
    game.Frame();
    EXPECT_NEAR(Of(bridge, "gravity_C"), 8, 1e-9);
    EXPECT_NEAR(Of(bridge, "y_move"), 8, 1e-9);
}

TEST_F(Stage1Bridge, TheSplashMakesOnePuffAndFiveDropletsThenAPuffEverySevenSteps) {
    // The splash line lies 84 px below the area's bottom, so this puts it exactly at the bridge's
    // height and the first falling step crosses it.
    Bottom(kY - 84); // the splash line is where it stands
    CInstance* bridge = Bridge();
    HeroineAt(kX);
    game.Frame();
    At(Heroine(), 100, 100);
    game.Frame(); // its first falling step
    EXPECT_EQ(Of(bridge, "second_move"), 1);
    EXPECT_EQ(EffectsShowing(447), 5);
    EXPECT_EQ(EffectsShowing(421), 1);
    // Falling steps 2 to 7 add no puff and step 8 adds the second, while the five droplets are
    // never repeated.
    game.Frames(6);
    EXPECT_EQ(EffectsShowing(421), 1);
    game.Frame();
    EXPECT_EQ(EffectsShowing(421), 2);
    EXPECT_EQ(EffectsShowing(447), 5);
}

// The inert heroine has no movement of her own, so any change in her height comes from the bridge.
// She must move in the same frame and by the same y_move, or a gap would open between her feet and
// the bridge.
TEST_F(Stage1Bridge, ARiderMovesDownByItsStep) {
    CInstance* bridge = Bridge();
    HeroineAt(kX);
    game.Frame(); // triggered; the bridge still stands
    EXPECT_EQ(Y(Heroine()), kY);
    for (int step = 1; step <= 5; ++step) {
        const double before = Y(Heroine());
        game.Frame();
        // Positions are single precision.
        EXPECT_NEAR(Y(Heroine()) - before, Of(bridge, "y_move"), 1e-3) << step;
        EXPECT_NEAR(Y(Heroine()), Y(bridge), 1e-3) << step;
    }
}

TEST_F(Stage1Bridge, APausedBridgeStandsStill) {
    CInstance* bridge = Bridge();
    HeroineAt(kX);
    // One frame triggers the bridge and four let it fall, so it is paused with speed and tilt
    // under way.
    game.Frames(5);
    const double y = Y(bridge), speed = Of(bridge, "gravity_C"), angle = Of(bridge, "image_angle");
    game.Set(One("input_task"), "pause", Real(1));
    game.Frames(10);
    // Compared exactly, since a paused bridge must not change these values at all, not even by
    // rounding.
    EXPECT_EQ(Y(bridge), y);
    EXPECT_EQ(Of(bridge, "gravity_C"), speed);
    EXPECT_EQ(Of(bridge, "image_angle"), angle);
    game.Set(One("input_task"), "pause", Real(0));
}

} // namespace
