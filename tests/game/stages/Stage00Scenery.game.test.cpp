// Stage 0's scenery and props in the generated stage-0 room: the boss
// arena's awakening and its pictures, the parallax backdrops, the fog, the
// fireflies, the sign, the breakable block and the story character. The
// controllers, the camera, the heroine, her picture and the status display
// stand still (inert) with what these objects read of them set by name;
// most tests run one object's event directly, step by step.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/Code/Code_Error.h"
#include "base/ProcessExit.h"
#include "StagesFixture.h"
#include "game/system/game_values.h"

// Drives the stage-0 scenery objects mostly one event at a time and judges them by the variables
// they leave, the built-in calls they make and the instances they create or destroy. SceneryTest
// holds the surrounding controllers still and supplies the values they would have written; Run
// then calls an event function directly, while a few tests play a whole frame where step and
// drawing must meet. The call log and the instance log are shared by everything in a test, so they
// are emptied shortly before the action being checked. BlockTest adds the landing sequence for the
// breakable block.
extern "C" void vsl_Object_stage00_boss_background_ob_Step_2(CInstance* self, CInstance* other);
extern "C" void vsl_Object_stage00_boss_background_ob_Draw_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_stage00_boss_background_ob_Draw_73(CInstance* self, CInstance* other);
extern "C" void vsl_Object_stage00_boss_background_ob_Draw_64(CInstance* self, CInstance* other);
extern "C" void vsl_Object_stage00_frex_background_Draw_72(CInstance* self, CInstance* other);
extern "C" void vsl_Object_stage00_inori_background_ob_Draw_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_stage00_back_fog_ob_Step_2(CInstance* self, CInstance* other);
extern "C" void vsl_Object_stage00_hotaru_ob_Step_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_stage00_qr_brock_ob_Step_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_stage00_dolm_ivent_Step_0(CInstance* self, CInstance* other);

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

// The arena's placed anchor; with the view's centre on it, its x is the
// anchor too.
constexpr double kArenaX = 11360, kArenaY = 2080;

// The kinds a cell change clears: what a cell creates only has to exist.
const char* const kCellKinds[] = {
    "NSenemy_0_001", "NSenemy_0_002", "NSenemy_0_000", "NSenemy_0_003",          "NSenemy_0_004",
    "NSenemy_0_005", "NSenemy_0_006", "NSenemy_0_007", "NSenemy_0_008",          "NSenemy_0_009",
    "NSenemy_0_028", "NSenemy_0_029", "NSenemy_0_030", "NSenemy_0_031",          "NSenemy_0_036",
    "NSenemy_0_038", "NSenemy_0_042", "dragoon_horn",  "collision_viewout",      "water_ob",
    "NSenemy_a_00",  "NSenemy_a_001", "NSenemy_a_003", "gimmick_shutter_gia_ob", "gimmick_shutter_rot_gia"};

// Between two calls of Run nothing else in the room advances, so a value set by a test stays until
// the event under test or the test itself changes it. The helpers look instances up by object name
// at each call and keep no pointer.
class SceneryTest : public StageTest {
protected:
    void Prepare() override {
        for (const char* held :
             {"stage00_task", "scroll", "player", "player_vision", "gauge", "surface_noiz_effect",
              "oben_wake_mist", "smoke", "story_dice_ob", "enemy_status_ob"})
            game.Inert(held);
        for (const char* kind : kCellKinds)
            game.Inert(kind);
        game.StandInAudio();
        // Some tests index into this log or look at its first and last entries, so another name
        // added here can shift calls.front() or calls[2] even if the objects behave as before.
        game.LogCalls({"audio_play_sound", "room_goto", "draw_sprite_ext", "draw_sprite", "draw_sprite_pos",
                       "draw_rectangle", "draw_set_alpha", "shader_set", "shader_reset", "draw_self"});
        game.LogInstances();
    }
    void SetUp() override {
        StageTest::SetUp();
        Enter(kStage0Room);
        // There are two kinds of pause: the heroine's is her time stop, the input task's is the
        // game's pause. Both start at 0, and the tests raise them separately.
        for (const char* v : {"pause", "pauseon", "resume", "ground_D"})
            game.Set(Heroine(), v, Real(0));
        for (const char* v : {"pause", "pauseon", "resume"})
            game.Set(One("input_task"), v, Real(0));
        game.Set(One("stage00_task"), "map_string_temp", Text("x"));
        game.Set(One("gauge"), "flash_effect", Real(0));
        game.Set(One("audio_task"), "volume_1038", Real(0));
        for (const char* v : {"v_scrollx", "scroll_mode", "vertical_shake", "map_point_x", "map_point_y",
                              "left_room_end", "right_room_end", "bottom_room_end"})
            game.Set(Camera(), v, Real(0));
        game.Set(Camera(), "collision_temp", game.GetGlobal("collision_array"));
        // This is the corner (11040, 1900), which puts the arena's anchor in the middle of a 640 x
        // 360 view.
        View(kArenaX - 320, kArenaY - 180);
        // Cleared last, so that creations and calls from entering the room do not count toward a
        // test.
        game.instanceLog.clear();
        game.calls.clear();
    }
    CInstance* Heroine() { return One("player"); }
    CInstance* Camera() { return One("scroll"); }
    CInstance* Arena() { return One("stage00_boss_background_ob"); }
    // The view's corner, for the status display and the camera alike.
    void View(double x, double y) {
        // Both places are moved together; moving just one would leave the status display and the
        // camera disagreeing about what is in view.
        game.Set(One("gauge"), "xx", Real(x));
        game.Set(One("gauge"), "yy", Real(y));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(x), Real(y)});
    }
    void Point(double column, double row) {
        game.Set(Camera(), "map_point_x", Real(column));
        game.Set(Camera(), "map_point_y", Real(row));
    }
    // One event of one instance, a runtime error failing the test as in a
    // frame.
    void Run(void (*event)(CInstance*, CInstance*), CInstance* self) {
        try {
            event(self, self);
        } catch (const ProcessExitRequest&) {
            // A runtime error arrives as ProcessExitRequest. Its text is fetched before
            // Error_Reset, and the failure does not end the test, so the statements after Run
            // still execute.
            const char* report = Error_Last();
            ADD_FAILURE() << (report != nullptr ? report : "(no error text)");
            Error_Reset();
        }
    }
    void ArenaStep() { Run(vsl_Object_stage00_boss_background_ob_Step_2, Arena()); }
    // The created objects of the instance log, taken out of it.
    std::vector<std::string> Created() {
        std::vector<std::string> out;
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.created) out.push_back(r.object);
        // This drops the destruction records too. A test that wants to see an instance go has to
        // read instanceLog itself, without calling Created in between.
        game.instanceLog.clear();
        return out;
    }
    CInstance* Make(const char* object, double x, double y, double depth = 0) {
        // The name is resolved to an object index, and the returned id to the instance.
        const int32_t id = game::scripts::IdOf(B(
            "instance_create_depth", {Real(x), Real(y), Real(depth), B("asset_get_index", {Text(object)})}));
        return game.Find(id);
    }
};

// --- the boss arena ----------------------------------------------------------------------

TEST_F(SceneryTest, TheArenaReleasesFifteenFirefliesOnItsFirstUnpausedStepOnly) {
    // The paused step must neither create anything nor use up the first step: count stays 0, and
    // the release still comes once the pause ends.
    game.Set(One("input_task"), "pause", Real(1));
    ArenaStep();
    EXPECT_TRUE(Created().empty());
    EXPECT_EQ(Of(Arena(), "count"), 0);
    game.Set(One("input_task"), "pause", Real(0));
    ArenaStep();
    ArenaStep();
    EXPECT_EQ(Created(), std::vector<std::string>(15, "stage00_hotaru_ob"));
    for (CInstance* fly : game.InstancesOf("stage00_hotaru_ob")) {
        // Around the anchor (11360, 2080) the limits are x 11168 to 11552 and y 1952 to 2048.
        EXPECT_LE(std::fabs(X(fly) - kArenaX), 192);
        EXPECT_GE(Y(fly), kArenaY - 128);
        EXPECT_LE(Y(fly), kArenaY - 32);
        EXPECT_EQ(Num(vsl::Get(fly, game::scripts::bv_depth)), 110);
    }
}

TEST_F(SceneryTest, APanFrom300PixelsLeftBringsTwoNoiseBurstsThenTheClock) {
    game.Set(Camera(), "v_scrollx", Real(kArenaX - 300));
    game.Set(Arena(), "oben_wake", Real(1));
    ArenaStep();
    game.instanceLog.clear(); // its fireflies
    EXPECT_EQ(X(Arena()), kArenaX);
    // The target moves one pixel before the black is worked out, so 299 remain and the value is
    // 1.495; it falls under 1 once fewer than 200 pixels are left.
    EXPECT_DOUBLE_EQ(Of(Arena(), "oben_wake_black"), 299 * 0.005) << "opaque while 200 or more short";
    std::vector<std::string> events;
    // At one pixel a step, step 300 reaches distance 0, step 301 starts the clock at 1 and step
    // 302 takes it to 2, the value checked after the loop.
    for (int step = 2; step <= 302; ++step) {
        game.calls.clear();
        ArenaStep();
        const double d = Of(Camera(), "v_scrollx");
        // Each entry carries the distance left, so the list pins both order and place. Creations
        // are added before sounds, whatever their order within one step.
        for (const std::string& made : Created())
            events.push_back(std::to_string(int(kArenaX - d)) + " " + made);
        for (const std::string& sound : game.TakeCalls("audio_play_sound"))
            events.push_back(std::to_string(int(kArenaX - d)) + " " + sound);
        // Adds the clock once: while the last entry is the clock, no more is written. Were
        // anything to follow it, a second clock entry would appear and the comparison would fail.
        if (Of(Arena(), "oben_wake_count") > 0 &&
            (events.empty() || events.back().find("clock") == std::string::npos))
            events.push_back(std::to_string(int(kArenaX - d)) + " clock " +
                             std::to_string(int(Of(Arena(), "oben_wake_count"))));
        EXPECT_EQ(Of(Camera(), "scroll_mode"), 1);
        EXPECT_EQ(Of(One("input_task"), "ignore_A"), 1);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"192 surface_noiz_effect", "192 audio_play_sound(218,10,0)",
                                                "128 audio_play_sound(219,10,0)", "64 surface_noiz_effect",
                                                "64 audio_play_sound(218,10,0)",
                                                "32 audio_play_sound(219,10,0)", "0 clock 1"}));
    EXPECT_EQ(Of(Arena(), "oben_wake_count"), 2);
    EXPECT_LE(Of(Arena(), "oben_wake_black"), 0);
}

TEST_F(SceneryTest, WithTheTargetAlreadyAtXTheClockStartsAtOnceWithoutNoise) {
    game.Set(Camera(), "v_scrollx", Real(kArenaX + 5));
    game.Set(Arena(), "oben_wake", Real(1));
    ArenaStep();
    EXPECT_EQ(Of(Arena(), "oben_wake_count"), 1);
    // The target stays 5 pixels past the anchor and is not pulled back.
    EXPECT_EQ(Of(Camera(), "v_scrollx"), kArenaX + 5);
    EXPECT_LT(Of(Arena(), "oben_wake_black"), 0);
    const std::vector<std::string> made = Created();
    // This is also the arena's first unpaused step, so its fireflies are in the list; the test
    // therefore looks for the noise object by name and does not expect an empty list.
    EXPECT_TRUE(std::find(made.begin(), made.end(), "surface_noiz_effect") == made.end());
}

// Overlays 1 to 4 run from their switch-on for 59 steps (4: 65), each
// run starting from count 0, so the count is 1 (0.5) at the first step.
TEST_F(SceneryTest, TheOverlaysRunOverTheirRangesOfTheClock) {
    game.Set(Camera(), "v_scrollx", Real(kArenaX));
    game.Set(Arena(), "oben_wake", Real(1));
    game.Set(Arena(), "oben_wake_count", Real(300));
    std::map<int, std::vector<std::pair<int, int>>> ranges;
    for (int c = 301; c <= 1130; ++c) {
        ArenaStep();
        // The ranges are read off c, so a clock that skipped or stood still would make them
        // meaningless; the test stops there.
        ASSERT_EQ(Of(Arena(), "oben_wake_count"), c);
        for (int k = 1; k <= 4; ++k) {
            const bool on = Of(Arena(), ("oben_wake_" + std::to_string(k) + "_on").c_str()) == 1;
            const double count = Of(Arena(), ("oben_wake_" + std::to_string(k) + "_count").c_str());
            auto& r = ranges[k];
            // An overlay that was off at c - 1 opens a new pair, otherwise the last pair is
            // stretched to c. Overlay 1 gives {330, 388}, 59 steps, and its next switch-on opens
            // {450, 508}. Two runs without an off step between them would merge into one pair.
            if (on && (r.empty() || r.back().second != c - 1)) {
                r.push_back({c, c});
                EXPECT_EQ(count, k == 4 ? 0.5 : 1) << k << " at " << c;
            } else if (on) {
                r.back().second = c;
            }
        }
    }
    using R = std::vector<std::pair<int, int>>;
    EXPECT_EQ(ranges[1], (R{{330, 388}, {450, 508}, {600, 658}, {760, 818}, {875, 933}, {1010, 1068}}));
    EXPECT_EQ(ranges[2], (R{{480, 538}, {630, 688}, {1025, 1083}}));
    EXPECT_EQ(ranges[3], (R{{660, 718}}));
    EXPECT_EQ(ranges[4], (R{{760, 824}, {860, 924}}));
    EXPECT_EQ(Of(Arena(), "oben_wake_5_on"), 1);
    EXPECT_NEAR(Of(Arena(), "oben_wake_5_count"), 25.2, 1e-6);
}

TEST_F(SceneryTest, TheThunderAt1000ShakesAt10AndTheSkyAndRoomCoverBeginInThatFrame) {
    game.Set(Camera(), "v_scrollx", Real(kArenaX));
    game.Set(Arena(), "oben_wake", Real(1));
    game.Set(Arena(), "oben_wake_count", Real(998));
    Point(29, 15);
    game.Frame(); // the clock at 999: the cover over the screen
    std::vector<std::string> before = game.TakeCalls();
    EXPECT_EQ(std::count_if(before.begin(), before.end(),
                            [](const std::string& s) { return s == "draw_rectangle(-1,-1,641,361,0)"; }),
              1);
    EXPECT_TRUE(std::none_of(before.begin(), before.end(),
                             [](const std::string& s) { return s.rfind("draw_sprite_ext(448,", 0) == 0; }));
    // Zeroed so that the 10 read after the next frame must come from that frame.
    game.Set(Camera(), "vertical_shake", Real(0));
    // A whole frame and not ArenaStep, because the checks need the step and the drawing of the
    // same frame: the clock reaches 1000 and the sky has to appear at once.
    game.Frame(); // 1000
    EXPECT_EQ(Of(Arena(), "oben_wake_count"), 1000);
    EXPECT_EQ(Of(Camera(), "vertical_shake"), 10);
    EXPECT_EQ(Of(One("gauge"), "flash_effect"), 1);
    EXPECT_EQ(Of(Arena(), "thunder_count"), 1);
    // Takes the sounds and leaves the other calls for the plain TakeCalls below, so the order of
    // the two matters.
    std::vector<std::string> sounds = game.TakeCalls("audio_play_sound");
    EXPECT_EQ(sounds, (std::vector<std::string>{"audio_play_sound(76,10,0)", "audio_play_sound(66,10,0)",
                                                "audio_play_sound(25,10,0)"}));
    std::vector<std::string> at = game.TakeCalls();
    // Compares beginnings, so the arguments after a prefix stay open.
    const auto has = [&](const std::string& prefix) {
        return std::any_of(at.begin(), at.end(),
                           [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has("draw_sprite_ext(448,0,11360,1900,20,-10,0,255,1)")) << "the red sky";
    EXPECT_TRUE(has("draw_sprite_ext(902,0,"));
    EXPECT_TRUE(has("draw_sprite_ext(434,0,11360,2000,")) << "the bolt's lowest segment, frame 0";
    EXPECT_TRUE(has("draw_sprite_ext(434,9,11360,1523,"));
    // The view's corner (11040, 1900) less one pixel, and the same corner plus 641 and 361. The
    // cover now lies in room coordinates, which is why the screen rectangle of the frame before
    // must be gone.
    EXPECT_TRUE(has("draw_rectangle(11039,1899,11681,2261,0)")) << "the cover over the room";
    EXPECT_FALSE(has("draw_rectangle(-1,-1,641,361,0)"));
}

TEST_F(SceneryTest, HerTimeStopFreezesTheClockAndTheOverlaysButNotTheTrack) {
    game.Set(Camera(), "v_scrollx", Real(kArenaX));
    game.Set(Arena(), "oben_wake", Real(1));
    game.Set(Arena(), "oben_wake_count", Real(335));
    ArenaStep();
    const double clock = Of(Arena(), "oben_wake_count"), overlay = Of(Arena(), "oben_wake_1_count");
    const double band = Of(Arena(), "mist_x");
    game.Set(Heroine(), "pause", Real(1));
    // The view moves 400 while she holds time and the arena still follows by 100, so following the
    // view does not depend on her pause as the clock does.
    View(kArenaX - 320 + 400, kArenaY - 180);
    for (int i = 0; i < 5; ++i)
        ArenaStep();
    EXPECT_EQ(Of(Arena(), "oben_wake_count"), clock);
    EXPECT_EQ(Of(Arena(), "oben_wake_1_count"), overlay);
    EXPECT_EQ(Of(Arena(), "mist_x"), band);
    EXPECT_EQ(X(Arena()), kArenaX + 100) << "a quarter of the view's move";
}

// At 1800 the closing leaves the room: the demo for room 9, the full game
// (whose demo flag is never set, or is not 2) for the ending room and its
// full ending; never again after.
TEST_F(SceneryTest, At1800TheDemoLeavesForRoom9AndTheGameForTheEnding) {
    game.Set(Camera(), "v_scrollx", Real(kArenaX));
    game.Set(Arena(), "oben_wake", Real(1));
    // -1: the flag never set (the full game).
    for (double demo : {-1.0, 0.0, 1.0, 2.0}) {
        SCOPED_TRACE(demo);
        // The -1 has to come first in the list: once a pass has set is_demo, the flag stays set
        // for the passes after it.
        if (demo >= 0) game.SetGlobal("is_demo", Real(demo));
        game.SetGlobal("music_play", Text("bgm00"));
        game.SetGlobal("mapchange_pos", Real(3));
        // Put back in each pass, so that one step lands on 1800; the step after it must not leave
        // again.
        game.Set(Arena(), "oben_wake_count", Real(1799));
        game.calls.clear();
        ArenaStep();
        EXPECT_EQ(game.TakeCalls("room_goto"),
                  std::vector<std::string>{demo == 2 ? "room_goto(9)" : "room_goto(11)"});
        EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), Text("0")));
        // mapchange_pos starts each pass at 3, so the demo is seen to leave it alone and the full
        // game to clear it.
        EXPECT_TRUE(vsl::Equal(game.GetGlobal("mapchange_pos"), Real(demo == 2 ? 3 : 0)));
        ArenaStep();
        EXPECT_TRUE(game.TakeCalls("room_goto").empty()) << "once, at 1800";
    }
}

// --- the arena's and the backdrops' pictures -------------------------------------------

TEST_F(SceneryTest, TheArenaSceneryComesFromColumn16AndTheOverlaysAlways) {
    // Switched on by hand; the draw event runs without a step, so the count is 30 in both passes.
    game.Set(Arena(), "oben_wake_1_on", Real(1));
    game.Set(Arena(), "oben_wake_1_count", Real(30));
    for (double column : {15.0, 16.0}) {
        Point(column, 15);
        game.calls.clear();
        Run(vsl_Object_stage00_boss_background_ob_Draw_0, Arena());
        const std::vector<std::string> calls = game.TakeCalls();
        const size_t scenery = std::count_if(calls.begin(), calls.end(), [](const std::string& s) {
            return s.rfind("draw_sprite_ext(851,", 0) == 0 || s.rfind("draw_sprite_ext(842,", 0) == 0 ||
                   s.rfind("draw_sprite_pos(843,", 0) == 0;
        });
        EXPECT_EQ(scenery, column == 16 ? 11u : 0u);
        // The overlay comes last, over the scenery. The log keeps six significant digits, so
        // 1.67772e+07 fixes the colour argument only to about a hundred.
        EXPECT_EQ(calls.back(), "draw_sprite_ext(930,2,11360,2053,1,1,0,1.67772e+07,0.5)")
            << "overlay 1 at c1 30";
    }
}

TEST_F(SceneryTest, TheClosingHalvesAtTheStartAndEndOfOverlay10) {
    game.Set(Arena(), "oben_wake", Real(1));
    game.Set(Arena(), "oben_wake_count", Real(1700));
    game.Set(Arena(), "oben_wake_10_on", Real(1));
    // Around the anchor x 11360 the two halves open from -2 and +1 to -64 and +63, while the scale
    // goes from 0.047 to 1 and the opacity from 1 to 0. The count is set and not stepped, so each
    // end is drawn exactly.
    for (const auto& [c10, want] : std::vector<std::pair<double, std::vector<std::string>>>{
             {0,
              {"draw_sprite_ext(932,0,11358,2002,0.047,0.047,0,1.67772e+07,1)",
               "draw_sprite_ext(932,0,11361,2002,0.047,0.047,0,1.67772e+07,1)"}},
             {1,
              {"draw_sprite_ext(932,0,11296,2080,1,1,0,1.67772e+07,0)",
               "draw_sprite_ext(932,0,11423,2080,1,1,0,1.67772e+07,0)"}}}) {
        game.Set(Arena(), "oben_wake_10_count", Real(c10));
        game.calls.clear();
        Run(vsl_Object_stage00_boss_background_ob_Draw_73, Arena());
        EXPECT_EQ(game.TakeCalls("draw_sprite_ext"), want) << c10;
    }
}

TEST_F(SceneryTest, TheInoriGroupAndThePatternByMapCell) {
    CInstance* inori = One("stage00_inori_background_ob");
    CInstance* backdrop = One("stage00_frex_background");
    for (const char* v : {"left_room_end", "right_room_end", "bottom_room_end"})
        game.Set(Camera(), v, Real(0));
    // Columns 15 and 16 mark where the group begins. The pattern follows cells of its own: 18
    // copies at (21, 18), 9 at (27, 12), none at (20, 17) although the group is drawn there.
    const struct {
        double column, row;
        size_t pieces, patterns;
    } cases[] = {{15, 14, 0, 0}, {16, 14, 5, 0}, {21, 18, 5, 18}, {20, 17, 5, 0}, {27, 12, 5, 9}};
    for (const auto& c : cases) {
        Point(c.column, c.row);
        game.calls.clear();
        // Both events write into one log. The sprite number in a prefix tells their calls apart,
        // and the comma after it keeps a longer number from matching.
        Run(vsl_Object_stage00_inori_background_ob_Draw_0, inori);
        Run(vsl_Object_stage00_frex_background_Draw_72, backdrop);
        const std::vector<std::string> calls = game.TakeCalls();
        const auto count = [&](const char* prefix) {
            return static_cast<size_t>(std::count_if(
                calls.begin(), calls.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
        };
        EXPECT_EQ(count("draw_sprite_ext(829,"), c.pieces) << c.column << "," << c.row;
        EXPECT_EQ(count("draw_sprite(828,"), c.patterns) << c.column << "," << c.row;
        EXPECT_EQ(count("draw_sprite(827,"), 4u);
        EXPECT_EQ(count("draw_sprite(830,"), 10u);
    }
    // Under her time stop the group draws through the shader.
    game.Set(Heroine(), "pause", Real(1));
    Point(16, 14);
    game.calls.clear();
    Run(vsl_Object_stage00_inori_background_ob_Draw_0, inori);
    const std::vector<std::string> calls = game.TakeCalls();
    EXPECT_EQ(calls.front(), "shader_set(1)");
    // The reset has to be the last call, or the shader would stay on for whatever is drawn next.
    EXPECT_EQ(calls.back(), "shader_reset()");
}

TEST_F(SceneryTest, WithTheViewOnTheCellCentreTheFarLayersStartAtTheViewsEdge) {
    CInstance* backdrop = One("stage00_frex_background");
    View(6400, 0);
    // The cell spans x 6400 to 7040 and ends at y 360, the same size as the view, so the two have
    // no offset from each other and the first layer pieces land on the view's corner and one view
    // height below it.
    game.Set(Camera(), "left_room_end", Real(6400));
    game.Set(Camera(), "right_room_end", Real(7040));
    game.Set(Camera(), "bottom_room_end", Real(360));
    game.calls.clear();
    Run(vsl_Object_stage00_frex_background_Draw_72, backdrop);
    const std::vector<std::string> calls = game.TakeCalls();
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
              (std::vector<std::string>{"draw_sprite(827,0,6400,0)", "draw_sprite(827,0,6400,360)"}));
    // Strips 640 wide on either side of the cell: 6400 - 640 = 5760 and 7040 + 640 = 7680. They
    // follow the first two layer pieces and so lie over them.
    EXPECT_EQ(calls[2], "draw_rectangle(5760,0,6400,720,0)");
    EXPECT_EQ(calls[3], "draw_rectangle(7040,0,7680,720,0)");
}

// --- atmosphere --------------------------------------------------------------------------

TEST_F(SceneryTest, FogDriftsBackIntoViewAndDiesInTheStepItsOpacityEnds) {
    CInstance* fog = Make("stage00_back_fog_ob", 0, 2000);
    View(10880, 1800);
    // A start that puts it exactly 64 left of the view.
    const double start = (10880 - 64 - 0.25 * (10880 + 320)) / 0.75;
    // The step places the fog at 0.75 * start_x plus 0.25 * the view's centre x. With the centre
    // at 11200 the start is 10688, and 8016 + 2800 = 10816, which is the edge where it is brought
    // back.
    game.Set(fog, "start_x", Real(start));
    Run(vsl_Object_stage00_back_fog_ob_Step_2, fog);
    EXPECT_EQ(X(fog), 10880 - 64);
    // The jump goes into start_x and leaves x at the old place for this step. With the view
    // unmoved, 192 more in start_x is worth 144 in x.
    EXPECT_EQ(Of(fog, "start_x"), start + 192);
    EXPECT_EQ(Y(fog), 1998);
    // Little enough for this step's fade to use up, so the destruction has to come in the same
    // step.
    vsl::Set(fog, game::scripts::bv_image_alpha, Real(0.005));
    Run(vsl_Object_stage00_back_fog_ob_Step_2, fog);
    bool destroyed = false;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        destroyed = destroyed || (!r.created && r.id == fog->id);
    EXPECT_TRUE(destroyed);
}

TEST_F(SceneryTest, AFireflyIsLargeAndFaintInFrontOfTheSleepingBlur) {
    // Placed at depth 50 before the firefly steps. The firefly then goes from its own 110 to 40,
    // in front of the blur, since a lower depth is drawn later.
    Make("stage00_bokashi_ob", 0, 0, 50);
    CInstance* fly = Make("stage00_hotaru_ob", 5400, 1300, 110);
    for (int i = 0; i < 3; ++i) {
        Run(vsl_Object_stage00_hotaru_ob_Step_0, fly);
        EXPECT_EQ(Num(vsl::Get(fly, game::scripts::bv_image_xscale)), 6);
        EXPECT_EQ(Num(vsl::Get(fly, game::scripts::bv_image_yscale)), 6);
        EXPECT_EQ(Num(vsl::Get(fly, game::scripts::bv_depth)), 40);
        // The angle is in degrees. The negative half of the sine is cut to 0 and the peak is 0.05,
        // so 90 gives 0.05 and 270 gives 0.
        double blink = std::sin(Of(fly, "huwahuwa_alpha") * M_PI / 180);
        EXPECT_NEAR(Num(vsl::Get(fly, game::scripts::bv_image_alpha)), std::max(blink, 0.0) * 0.05, 1e-4);
    }
    // Drawn only in the first cell: the frames differ by every firefly.
    std::map<std::string, size_t> drawn;
    for (const char* cell : {"b", "a"}) {
        game.Set(One("stage00_task"), "map_string_temp", Text(cell));
        game.calls.clear();
        game.Frame();
        drawn[cell] = game.TakeCalls("draw_self").size();
    }
    // Other objects may call draw_self in both frames, and the subtraction cancels them. The first
    // of the two frames is also the arena's first unpaused step, so its fifteen fireflies are
    // among the 31.
    EXPECT_EQ(drawn["a"] - drawn["b"], game.InstancesOf("stage00_hotaru_ob").size());
    EXPECT_EQ(game.InstancesOf("stage00_hotaru_ob").size(), 31u);
}

// --- props -----------------------------------------------------------------------------

class BlockTest : public SceneryTest {
protected:
    // The base has to run first, since the block is looked up in the room it enters. The view is
    // centred on the block because out of view it forgets its landings.
    void SetUp() override {
        SceneryTest::SetUp();
        block = One("stage00_qr_brock_ob");
        View(7360 - 320, 2112 - 180);
    }
    void Step() { Run(vsl_Object_stage00_qr_brock_ob_Step_0, block); }
    // She jumps above the block, then lands on it.
    void Landing() {
        // Two steps make one landing: ground_D 1 while she is 40 above, then ground_D 0 at the
        // block's height. That height is read from the block, because it sits 2 lower from its
        // 40th landing on.
        vsl::Set(Heroine(), game::scripts::bv_x, Real(7360));
        vsl::Set(Heroine(), game::scripts::bv_y, Real(2112 - 40));
        game.Set(Heroine(), "ground_D", Real(1));
        Step();
        vsl::Set(Heroine(), game::scripts::bv_y, Real(Y(block)));
        game.Set(Heroine(), "ground_D", Real(0));
        Step();
    }
    double Tile(double x) {
        // Reads the collision tile 16 below the block's resting y of 2112; 0 is an empty cell.
        return Num(B("tilemap_get_at_pixel",
                     {B("layer_tilemap_get_id", {Text("collision_map")}), Real(x), Real(2128)}));
    }
    CInstance* block = nullptr;
};

TEST_F(BlockTest, WalkingOnCountsNothingAndEachJumpAndLandingCountsOnce) {
    vsl::Set(Heroine(), game::scripts::bv_x, Real(7360));
    vsl::Set(Heroine(), game::scripts::bv_y, Real(2112));
    // She is on the block from the first step with ground_D 0 and has not been in the air, so
    // these steps take nothing from life.
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(Of(block, "life"), 50);
    Landing();
    EXPECT_EQ(Of(block, "life"), 49);
    EXPECT_EQ(Of(block, "jump_on"), 0);
}

TEST_F(BlockTest, TheFiftiethLandingBreaksItAndItIsGoneInTheTenthStepOfItsFall) {
    // Four tiles 32 apart, centred on x 7360. They must be there beforehand, or finding them empty
    // after the break would prove nothing.
    for (double x : {7312, 7344, 7376, 7408})
        ASSERT_NE(Tile(x), 0) << x;
    // life falls from 50 to 1 here. The 39th landing leaves 11 and the block at 2112, the 40th
    // leaves 10 and the block at 2114.
    for (int i = 1; i <= 49; ++i) {
        Landing();
        EXPECT_EQ(Y(block), i >= 40 ? 2114 : 2112) << "the dip from the 40th landing on, " << i;
    }
    game.instanceLog.clear();
    // Zeroed just before the last landing, so that the 3 and the 1 below come from the break.
    game.Set(Camera(), "vertical_shake", Real(0));
    game.Set(One("audio_task"), "loop_audio_15", Real(0));
    Landing();
    EXPECT_EQ(Of(block, "life"), 0);
    EXPECT_EQ(Y(block), 2114);
    EXPECT_EQ(Created(), std::vector<std::string>(4, "smoke"));
    EXPECT_EQ(Of(Camera(), "vertical_shake"), 3);
    EXPECT_EQ(Of(One("audio_task"), "loop_audio_15"), 1);
    for (double x : {7312, 7344, 7376, 7408})
        EXPECT_EQ(Tile(x), 0) << x;
    // Takes her far from the block, so that its fall runs without her on it.
    vsl::Set(Heroine(), game::scripts::bv_x, Real(0));
    const double angle = Num(vsl::Get(block, game::scripts::bv_image_angle));
    for (int step = 1; step <= 10; ++step) {
        // Checked before each step, the tenth included, so the block may not go earlier than in
        // the tenth.
        ASSERT_TRUE(game.Find(block->id) != nullptr) << step;
        Step();
    }
    bool gone = false;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        if (!r.created && r.object == "stage00_qr_brock_ob") {
            gone = true;
            // The destruction record holds the place where the fall ended, 52 below the resting y.
            EXPECT_EQ(r.y, 2112 + 52);
        }
    EXPECT_TRUE(gone);
    EXPECT_EQ(Num(vsl::Get(block, game::scripts::bv_image_angle)), angle + 20);
}

TEST_F(BlockTest, OneStepOutOfViewForgetsEveryLanding) {
    for (int i = 0; i < 5; ++i)
        Landing();
    EXPECT_EQ(Of(block, "life"), 45);
    View(0, 0);
    Step();
    EXPECT_EQ(Of(block, "life"), 50);
    // Paused: nothing counts, the reset still holds.
    View(7360 - 320, 2112 - 180);
    Landing();
    game.Set(One("input_task"), "pause", Real(1));
    // This landing under the pause leaves life at 49. The reset below, under the same pause, shows
    // that the view check does not wait for the pause to end.
    Landing();
    EXPECT_EQ(Of(block, "life"), 49);
    View(0, 0);
    Step();
    EXPECT_EQ(Of(block, "life"), 50);
}

TEST_F(SceneryTest, TheSignShowsTheFrameOfTheLanguage) {
    for (double language : {1.0, 5.0}) {
        // Set before Make, because the frame is read right after creation with no step in between.
        // Make passes depth 0 here, so the 579 is the sign's own.
        game.SetGlobal("language", Real(language));
        CInstance* sign = Make("stage00_qr_code_ob", 7232, 2144);
        EXPECT_EQ(Num(vsl::Get(sign, game::scripts::bv_image_index)), language);
        EXPECT_EQ(Num(vsl::Get(sign, game::scripts::bv_depth)), 579);
    }
}

TEST_F(SceneryTest, TheStoryCharacterStandsFallsRunsAndLeavesPastTheView) {
    // Standing on the opening's floor (its top at 1440): it settles with its
    // foot point just above it.
    CInstance* c = Make("stage00_dolm_ivent", 5152, 1344, 110);
    vsl::Set(c, game::scripts::bv_image_xscale, Real(-1));
    // From 1344 to 1407 are 63 pixels, 21 steps at the 3 a step seen further down; 40 steps leave
    // time to settle and show that it then stays.
    for (int i = 0; i < 40; ++i)
        Run(vsl_Object_stage00_dolm_ivent_Step_0, c);
    EXPECT_EQ(Y(c), 1440 - 33);
    // Paused it holds still.
    game.Set(c, "run", Real(1));
    game.Set(One("input_task"), "pause", Real(1));
    Run(vsl_Object_stage00_dolm_ivent_Step_0, c);
    EXPECT_EQ(X(c), 5152);
    game.Set(One("input_task"), "pause", Real(0));
    // run was set before the pause and is still in force, so the first unpaused step already moves
    // the figure by 4 and changes its sprite.
    Run(vsl_Object_stage00_dolm_ivent_Step_0, c);
    EXPECT_EQ(X(c), 5156);
    EXPECT_EQ(Num(vsl::Get(c, game::scripts::bv_sprite_index)), 910);
    // Over a gap it falls 3 a step.
    CInstance* high = Make("stage00_dolm_ivent", 5300, 1200, 110);
    Run(vsl_Object_stage00_dolm_ivent_Step_0, high);
    Run(vsl_Object_stage00_dolm_ivent_Step_0, high);
    EXPECT_EQ(Y(high), 1206);
    // 128 past the view's right edge it is gone.
    View(5160 - 640 - 128, 1260);
    game.instanceLog.clear();
    Run(vsl_Object_stage00_dolm_ivent_Step_0, c);
    // Exactly one record, so nothing was created in the same step; asserted because the next line
    // reads entry 0.
    ASSERT_EQ(game.instanceLog.size(), 1u);
    EXPECT_FALSE(game.instanceLog[0].created);
}

} // namespace
