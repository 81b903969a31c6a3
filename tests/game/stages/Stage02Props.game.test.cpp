// The props of stage 2 in the generated stage-2 room: the trees' slide, the
// clock tower (its clock at a set time, the keys it sends out, the lift it
// sends down and its record), the lift (the five-key lock and its hints,
// the rider window, a trip's timing, its shakes and sparks) and a key's
// flight, trail and fade. The controller, the camera, the heroine, her
// picture, the status display, the input manager and the effects stand
// still (inert) with the variables the props read set by name.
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

// The lift lies 160 below the tower's origin. She starts 64 above the lift, at y 1728, which is
// inside the window where it takes a rider.
constexpr double kTowerX = 2880, kTowerY = 1632, kLiftY = 1792;

// The tower, the lift, the trees and the keys are created by each test and run for real.
// Everything they read from stands still, so a press, a shake or a position stays as the test set
// it until a prop or the test writes it again.
class Stage2Props : public StageTest {
protected:
    void Prepare() override {
        for (const char* held : {"stage02_task",
                                 "scroll",
                                 "player",
                                 "player_vision",
                                 "gauge",
                                 "total_effect_ob",
                                 "surface_noiz_effect",
                                 "enemy_status_ob",
                                 "input_task",
                                 "stage02_frex_background",
                                 "NSenemy_b_00",
                                 "rock_door_ob",
                                 "rock_switch_ob",
                                 "NSitem_0_91",
                                 "NSitem_0_20",
                                 "NSitem_0_40",
                                 "NSitem_0_70",
                                 "NSenemy_a_00",
                                 "NSenemy_a_001",
                                 "NSenemy_0_090",
                                 "gimmick_elevator",
                                 "gimmick_shutter_rot_gia",
                                 "textbox"})
            game.Inert(held);
        // The clock reads m_now in place of the real time. The function looks the member up on
        // each call, so a test can change the time between two steps.
        game.StandInOver("date_current_datetime", [this](int, const ScriptValue*) { return Real(m_now); });
        // Calls to these three are recorded with their arguments. The log keeps growing, so a test
        // empties it just before the step it wants to look at.
        game.LogCalls({"draw_sprite_ext", "draw_line_width", "show_debug_message"});
        game.LogInstances();
    }
    void SetUp() override {
        StageTest::SetUp();
        for (int32_t k = 0; k < 400; ++k)
            game.SetGlobal("save_temp", Text("#"), k);
        Enter(kStage2Room);
        for (const char* v : {"ground_D", "down_vision_on", "up_vision_on"})
            game.Set(Heroine(), v, Real(0));
        // The input manager does not run its own steps, so nothing counts its buttons up or lifts
        // a pause; these values stay until they are written.
        for (const char* v :
             {"ignore_A", "button_down_count", "button_up_count", "pause", "pauseon", "resume"})
            game.Set(Input(), v, Real(0));
        game.Set(One("scroll"), "vertical_shake", Real(0));
        View(2560, 1500);
        At(kTowerX, kLiftY - 64);
        game.instanceLog.clear();
        game.calls.clear();
    }
    CInstance* Heroine() { return One("player"); }
    CInstance* Input() { return One("input_task"); }
    // The camera and the gauge's copy of its position are moved together. The tree reads the copy,
    // so moving the camera alone would leave it where it was.
    void View(double x, double y) {
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(x), Real(y)});
        game.Set(One("gauge"), "xx", Real(x));
        game.Set(One("gauge"), "yy", Real(y));
    }
    void At(double x, double y) {
        vsl::Set(Heroine(), game::scripts::bv_x, Real(x));
        vsl::Set(Heroine(), game::scripts::bv_y, Real(y));
    }
    CInstance* Make(const char* object, double x, double y, double depth = 0) {
        return game.Find(game::scripts::IdOf(B(
            "instance_create_depth", {Real(x), Real(y), Real(depth), B("asset_get_index", {Text(object)})})));
    }
    CInstance* Tower() { return Make("stage02_fifthkey_back", kTowerX, kTowerY, 800); }
    CInstance* Lift() { return Make("stage02_fifthkey_move_platform", kTowerX, kLiftY, 500); }
    // This gives an empty text when no window is open, so a test can check for silence and for a
    // message in the same way.
    std::string Box() {
        const std::vector<CInstance*> boxes = game.InstancesOf("textbox");
        if (boxes.empty()) return "";
        return gametest::TextOf(game.Get(boxes[0], "stringserial_H"));
    }
    // A count of 1 is a fresh press. It is raised to 2 after one step, as for a button still held,
    // because otherwise every later step would see a new press.
    void Press(const char* count) {
        game.Set(Input(), count, Real(1));
        game.Frame();
        game.Set(Input(), count, Real(2));
    }
    // The first argument of draw_sprite_ext is the sprite, so this picks out one sprite's draws in
    // the order they were made since the log was last emptied.
    std::vector<GameHarness::BuiltinCall> Drawn(double sprite) {
        std::vector<GameHarness::BuiltinCall> out;
        for (const GameHarness::BuiltinCall& c : game.calls)
            if (c.name == "draw_sprite_ext" && Num(c.args[0]) == sprite) out.push_back(c);
        return out;
    }
    double m_now = 0;
};

// --- trees -------------------------------------------------------------------------------

TEST_F(Stage2Props, ATreeSlidesByTheShareItsPictureSets) {
    // The tree moves towards the view's centre by a share of its distance from it, and its frame
    // sets the share. The distance is 5000 - 4320 = 680, so frame 0 gives 5000 - 68 = 4932, frame
    // 1 gives 4864 and frame 2 gives 4966.
    const struct {
        double frame, x;
    } cases[] = {{0, 5000 - 680 * 0.1}, {1, 5000 - 680 * 0.2}, {2, 5000 - 680 * 0.05}};
    game.Set(One("gauge"), "xx", Real(4000)); // the view's centre at 4320
    for (const auto& c : cases) {
        CInstance* tree = Make("stage02_wood_ob", 5000, 300);
        game.Set(tree, "image_index", Real(c.frame));
        game.Frame();
        EXPECT_NEAR(X(tree), c.x, 1e-9) << c.frame;
        // Paused, it keeps its x as the view moves.
        game.Set(Input(), "pause", Real(1));
        game.Set(One("gauge"), "xx", Real(3000));
        game.Frame();
        EXPECT_NEAR(X(tree), c.x, 1e-9) << c.frame;
        game.Set(Input(), "pause", Real(0));
        game.Set(One("gauge"), "xx", Real(4000));
    }
}

// --- the clock tower ------------------------------------------------------------------

TEST_F(Stage2Props, TheClockShowsTheSetTime) {
    Tower();
    // The hour hand's angle is 180 minus 30 for each hour on the 24-hour clock, the minutes
    // included: 15:30 gives 180 - 15.5 * 30 = -285. The minute hand's is -180 minus 6 for each
    // minute, so 30 minutes give -360.
    const struct {
        double hour, minute;
        double hourAngle, minuteAngle;
    } cases[] = {{12, 0, -180, -180}, {15, 30, -285, -360}, {3, 0, 90, -180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        m_now = Num(B("date_create_datetime",
                      {Real(2026), Real(12), Real(19), Real(c.hour), Real(c.minute), Real(0)}));
        game.calls.clear();
        game.Frame();
        std::vector<GameHarness::BuiltinCall> pieces;
        // Image 2 of the sprite is not part of a hand and is skipped. Nine pieces remain: the
        // first four form the hour hand and the other five the minute hand, each listed from the
        // centre outwards.
        for (const GameHarness::BuiltinCall& p : Drawn(877))
            if (Num(p.args[1]) != 2) pieces.push_back(p);
        ASSERT_EQ(pieces.size(), 9u);
        const double radii[] = {11.2, 25.2, 39.2, 46.2, 11.2, 25.2, 39.2, 53.2, 60.2};
        for (size_t i = 0; i < 9; ++i) {
            const double angle = i < 4 ? c.hourAngle : c.minuteAngle;
            const double rad = angle * M_PI / 180;
            // Angle 0 points down the screen and 90 to the right, which is why sin goes with x and
            // cos with y. At 12:00 the angle is -180, so the pieces lie straight above the centre
            // at 96, 96.
            EXPECT_NEAR(Num(pieces[i].args[2]), 96 + std::sin(rad) * radii[i], 0.01) << i;
            EXPECT_NEAR(Num(pieces[i].args[3]), 96 + std::cos(rad) * radii[i], 0.01) << i;
            // Angles a whole turn apart look the same, so the difference is taken modulo 360.
            // Adding 720 first keeps a negative difference from leaving a negative remainder.
            EXPECT_NEAR(std::fmod(Num(pieces[i].args[6]) - (angle + 180) + 720, 360), 0, 0.01) << i;
            // The outermost piece of each hand, number 3 and number 8, uses image 0 as its tip.
            // The others use image 1.
            EXPECT_EQ(Num(pieces[i].args[1]), i == 3 || i == 8 ? 0 : 1) << i;
        }
    }
}

TEST_F(Stage2Props, TheWokenTowerSendsFiveKeys21StepsApart) {
    CInstance* tower = Tower();
    game.Frame();
    game.Set(tower, "wake_on", Real(1));
    std::vector<double> at;
    for (int step = 1; step <= 100; ++step) {
        // The log is emptied before each step, so a key is noted once, together with the tower's
        // count at the step that made it.
        game.instanceLog.clear();
        game.Frame();
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.created && r.object == "stage02_fifth_key_ob") {
                at.push_back(Of(tower, "wake_count"));
                EXPECT_EQ(r.x, kTowerX);
                // The keys leave from her and not from the tower: she stands at kLiftY - 64, and
                // they start 48 above that, at 1680.
                EXPECT_EQ(r.y, kLiftY - 64 - 48);
            }
    }
    EXPECT_EQ(at, (std::vector<double>{1, 22, 43, 64, 85}));
    std::vector<CInstance*> keys = game.InstancesOf("stage02_fifth_key_ob");
    // Sorted by id the keys stand in the order they were made, and serial_number has to follow
    // that order from 0 to 4.
    std::sort(keys.begin(), keys.end(), [](CInstance* a, CInstance* b) { return a->id < b->id; });
    ASSERT_EQ(keys.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(Of(keys[i], "serial_number"), static_cast<double>(i));
    EXPECT_EQ(Of(One("player_vision"), "outline_true"), 1);
}

TEST_F(Stage2Props, TheTurnedTowerSendsTheLiftDownAt90AndRecordsTheEventAt100) {
    CInstance* tower = Tower();
    CInstance* lift = Lift();
    game.Frame();
    for (const char* v : {"wake_on"})
        game.Set(tower, v, Real(1));
    // These values put the tower at the end of its turn, with all five keys sent, so the closing
    // part begins with the next step and the test need not play through what comes before.
    game.Set(tower, "wake_loop_count", Real(5));
    game.Set(tower, "wake_count", Real(300));
    game.Set(tower, "kabe_rot", Real(180));
    game.Set(tower, "line_count", Real(210));
    for (int step = 1; step <= 100; ++step) {
        game.Frame();
        // Both results are checked on every step, so acting too early fails as well as acting too
        // late. The lift starts at 90, ten steps before the event is recorded in slot 232.
        EXPECT_EQ(Of(lift, "down_move"), step >= 90 ? 1 : 0) << step;
        EXPECT_EQ(vsl::Equal(game.GetGlobal("save_temp", 232), Text("1")), step >= 100) << step;
    }
    // The two values approach 1 in small steps, so they are compared with a tolerance.
    EXPECT_NEAR(Of(tower, "parts_span"), 1, 1e-5);
    EXPECT_NEAR(Of(tower, "back_grd_alpha"), 1, 1e-5);
}

TEST_F(Stage2Props, TheTowersSurfaceGoesWithIt) {
    CInstance* tower = Tower();
    game.Frame();
    // The surface's id is read while the tower still exists. GameMaker does not free a surface
    // together with the instance that made it, so the tower has to do that when it is destroyed.
    const double surface = Of(tower, "tokei_surf");
    ASSERT_TRUE(vsl::Truthy(B("surface_exists", {Real(surface)})));
    B("instance_destroy", {Real(tower->id)});
    EXPECT_FALSE(vsl::Truthy(B("surface_exists", {Real(surface)})));
}

// --- the lift ----------------------------------------------------------------------------

TEST_F(Stage2Props, TheFiveKeyLockLooksAtTheFirstPairOnly) {
    // The stock is a flat list of pairs. The lock opens when the first pair is 2 with 4. A first
    // pair of 1 gives #ra60 even though the second pair would fit, and a 2 with less than 4 gives
    // #ra61 and reports that number in the debug message.
    const struct {
        std::vector<double> stock;
        const char* hint;
        const char* debug;
    } cases[] = {{{}, "#ra60", ""},
                 {{1, 4, 2, 4}, "#ra60", ""},
                 {{2, 0}, "#ra61", "instant=0"},
                 {{2, 3}, "#ra61", "instant=3"},
                 {{2, 4, 1, 0, 2, 1}, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        // The window, the tower and the lift of the case before are removed, so that each case has
        // one tower and one lift, and a hint found is its own.
        for (CInstance* box : game.InstancesOf("textbox"))
            B("instance_destroy", {Real(box->id)});
        for (const char* o : {"stage02_fifthkey_back", "stage02_fifthkey_move_platform"})
            for (CInstance* i : game.InstancesOf(o))
                B("instance_destroy", {Real(i->id)});
        CInstance* tower = Tower();
        CInstance* lift = Lift();
        ASSERT_EQ(Of(lift, "main_macine"), 1);
        // A new empty array replaces the stock first. Otherwise a shorter stock would keep the
        // tail of a longer one from an earlier case.
        game.SetGlobal("instant_item", game::ArrayLiteral({}));
        for (size_t i = 0; i < c.stock.size(); ++i)
            game.SetGlobal("instant_item", Real(c.stock[i]), static_cast<int32_t>(i));
        game.Set(Input(), "ignore_A", Real(0));
        game.Frame();
        EXPECT_EQ(Of(Heroine(), "down_vision_on"), 1) << "the down arrow";
        game.calls.clear();
        Press("button_down_count");
        game.Frames(2);
        EXPECT_EQ(Box(), c.hint);
        std::string debug;
        for (const GameHarness::BuiltinCall& call : game.calls)
            if (call.name == "show_debug_message") debug = gametest::TextOf(call.args[0]);
        EXPECT_EQ(debug, c.debug);
        // An empty hint marks the case in which the lock opens. Opening takes the keys: in {2, 4,
        // 1, 0, 2, 1} both entries of kind 2 become 0, the one in the last pair too, and the entry
        // of kind 1 stays.
        if (*c.hint == 0) {
            EXPECT_EQ(Of(tower, "wake_on"), 1);
            EXPECT_EQ(Of(lift, "ora"), 0);
            EXPECT_EQ(Of(Input(), "ignore_A"), 1);
            EXPECT_EQ(Num(game.GetGlobal("instant_item", 0)), 0);
            EXPECT_EQ(Num(game.GetGlobal("instant_item", 2)), 1);
            EXPECT_EQ(Num(game.GetGlobal("instant_item", 4)), 0);
            EXPECT_EQ(Of(lift, "down_move"), 0) << "the tower sends it down";
        } else {
            game.Frames(178); // the window came with the count at 1
            // message_number repeats the number in the hint's name, 60 or 61, and goes to -1 when
            // the hint has run out.
            EXPECT_EQ(Of(lift, "message_number"), c.stock.empty() || c.stock[0] != 2 ? 60 : 61);
            game.Frame();
            EXPECT_EQ(Of(lift, "message_number"), -1) << "180 steps";
            EXPECT_EQ(Of(tower, "wake_on"), 0);
        }
    }
}

TEST_F(Stage2Props, TheRiderWindowIsInclusive) {
    // With slot 232 set, the tower's event counts as done, so the lift takes a rider without a
    // tower in the room.
    game.SetGlobal("save_temp", Text("1"), 232);
    CInstance* lift = Lift();
    // The offsets are hers from the lift. The edges -72 and -56 in height and 32 to the side still
    // ride, and one further out, -73 or -33, does not.
    const struct {
        double dx, dy;
        bool rides;
    } cases[] = {{0, -72, true}, {0, -56, true}, {0, -73, false}, {32, -64, true}, {-33, -64, false}};
    for (const auto& c : cases) {
        At(kTowerX + c.dx, kLiftY + c.dy);
        // The lift raises this flag and nothing here lowers it, so it is cleared before each case;
        // otherwise a case that should not ride would read the result of the one before.
        game.Set(Heroine(), "down_vision_on", Real(0));
        game.Frame();
        EXPECT_EQ(Of(Heroine(), "down_vision_on"), c.rides ? 1 : 0) << c.dx << "," << c.dy;
    }
    At(kTowerX, kLiftY - 64);
    game.Set(Heroine(), "ground_D", Real(1));
    game.Set(Heroine(), "down_vision_on", Real(0));
    game.Frame();
    EXPECT_EQ(Of(Heroine(), "down_vision_on"), 0) << "in the air";
    EXPECT_EQ(Of(lift, "y_pos"), 0);
}

TEST_F(Stage2Props, ATripWindsUpTravelsArrivesAndHandsTheInputBack) {
    game.SetGlobal("save_temp", Text("1"), 232);
    CInstance* lift = Lift();
    game.Frame();
    // The press at step n = 0.
    Press("button_down_count");
    EXPECT_EQ(Of(lift, "move_count"), 1);
    EXPECT_EQ(Of(Input(), "ignore_A"), 1);
    EXPECT_EQ(Of(One("scroll"), "vertical_shake"), 3);
    // The shake does not fade while the scroll stands still. It is cleared so that the 5 found on
    // arrival cannot be mistaken for something left from the start.
    game.Set(One("scroll"), "vertical_shake", Real(0));
    int arrival = -1, released = -1;
    // The press is step 0 and leaves the count at 1. The lift winds up until step 112, then moves
    // 1 a step: y_pos is 1 at step 112 and 288 at step 399. It arrives at 400, and the input comes
    // back 112 steps later, at 512.
    for (int step = 1; step <= 520; ++step) {
        game.instanceLog.clear();
        // She rides along, in view.
        At(kTowerX, Y(lift) - 64);
        View(2560, Y(lift) - 180);
        game.Frame();
        if (step == 111) {
            EXPECT_EQ(Of(lift, "move_count"), 112);
        }
        if (step == 112) {
            EXPECT_EQ(Of(lift, "y_pos"), 1);
        }
        if (step == 399) {
            EXPECT_EQ(Of(lift, "y_pos"), 288);
        }
        // Only the first step with move_end set counts as the arrival. The log was emptied before
        // that step, so the sparks counted are those of the arrival alone.
        if (arrival < 0 && Of(lift, "move_end") == 1) {
            arrival = step;
            EXPECT_EQ(Of(One("scroll"), "vertical_shake"), 5);
            int sparks = 0;
            for (const GameHarness::InstanceRecord& r : game.instanceLog)
                if (r.created && r.object == "total_effect_ob") ++sparks;
            EXPECT_EQ(sparks, 5);
        }
        if (released < 0 && arrival > 0 && Of(Input(), "ignore_A") == 0) released = step;
    }
    EXPECT_EQ(arrival, 400);
    EXPECT_EQ(released, 512);
    EXPECT_EQ(Y(lift), kLiftY + 288);
    // Up again: a smaller shake and no sparks.
    game.Set(One("scroll"), "vertical_shake", Real(0));
    At(kTowerX, Y(lift) - 64);
    Press("button_up_count");
    EXPECT_EQ(Of(lift, "up_move"), 1);
    game.Set(One("scroll"), "vertical_shake", Real(0));
    // The loop stops after step 399, so that the arrival at step 400 runs by itself with the log
    // and the shake just cleared.
    for (int step = 1; step < 400; ++step) {
        At(kTowerX, Y(lift) - 64);
        View(2560, Y(lift) - 180);
        game.Frame();
    }
    game.instanceLog.clear();
    game.Set(One("scroll"), "vertical_shake", Real(0));
    game.Frame();
    EXPECT_EQ(Of(lift, "move_end"), 1);
    // Arriving at the top shakes by 2 where the bottom shook by 5.
    EXPECT_EQ(Of(One("scroll"), "vertical_shake"), 2);
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        EXPECT_NE(r.object, "total_effect_ob");
}

// --- a key --------------------------------------------------------------------------------

TEST_F(Stage2Props, AKeyDocksAboveTheFaceTrailsAndFades) {
    Tower();
    // The key starts to the right of the tower and below its face, so it has to travel both ways.
    // It settles 79 above the tower's origin, at 2880, 1553.
    CInstance* key = Make("stage02_fifth_key_ob", kTowerX + 100, kTowerY + 200);
    game.Frames(60);
    EXPECT_NEAR(X(key), kTowerX, 1e-6);
    EXPECT_NEAR(Y(key), kTowerY - 79, 1e-6);
    EXPECT_EQ(Num(vsl::Get(key, game::scripts::bv_depth)), 550);
    game.Frames(10);
    // The log is emptied so that it holds the lines of one step only: nine of them, the width
    // falling by 1 from 11 to 3 in the order they are drawn.
    game.calls.clear();
    game.Frame();
    std::vector<double> widths;
    for (const GameHarness::BuiltinCall& c : game.calls)
        if (c.name == "draw_line_width") widths.push_back(Num(c.args[4]));
    EXPECT_EQ(widths, (std::vector<double>{11, 10, 9, 8, 7, 6, 5, 4, 3}));
    // Setting anim_des starts the fade. The key must still exist after each of 100 steps and be
    // gone after the next one.
    game.Set(key, "anim_des", Real(1));
    for (int step = 1; step <= 100; ++step) {
        game.Frame();
        ASSERT_EQ(game.InstancesOf("stage02_fifth_key_ob").size(), 1u) << step;
    }
    game.Frame();
    EXPECT_TRUE(game.InstancesOf("stage02_fifth_key_ob").empty());
}

} // namespace
