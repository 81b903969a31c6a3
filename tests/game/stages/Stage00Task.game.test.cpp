// The stage-0 controller in the generated stage-0 room: the cells it clears
// and fills, its step counter and pause guard, the music restore, the exits,
// the backdrop layer and the veil, the tutorials and the story scenes. The
// camera, the heroine, her picture and the status display stand still
// (inert) with the variables the controller reads set by name, so each test
// moves the cell letter and the heroine itself.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "StagesFixture.h"
#include "game/stages/stage00_cells.h"
#include "game/system/game_values.h"
#include "game/ui/scroll_cells.h"

// Runs the stage-0 controller frame by frame and checks its effects on instances, progress slots,
// globals and draw calls. The main fixture makes the surrounding objects inert, enters the room
// and sets a known start state; a test then changes the cell letter, the heroine or a slot, runs
// frames and reads the result. Creations and destructions are read from an instance log, draw
// calls from a call log, so a test has to empty the log before the step it measures. Progress is
// mostly read from numbered slots that hold text such as "1", and from the controller's own
// counters. The last fixture leaves the controller inert and tests the blur object alone.
extern "C" void vsl_Object_stage00_task_Draw_64(CInstance* self, CInstance* other);

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

// The order matters: the first test expects the destructions in this sequence. The same list makes
// the objects inert in Prepare and filters what Created counts, so an object missing here would go
// unnoticed in the cell tests.
const char* const kClearList[] = {
    "NSenemy_0_001", "NSenemy_0_002", "NSenemy_0_000", "NSenemy_0_003",          "NSenemy_0_004",
    "NSenemy_0_005", "NSenemy_0_006", "NSenemy_0_007", "NSenemy_0_008",          "NSenemy_0_009",
    "NSenemy_0_028", "NSenemy_0_029", "NSenemy_0_030", "NSenemy_0_031",          "NSenemy_0_036",
    "NSenemy_0_038", "NSenemy_0_042", "dragoon_horn",  "collision_viewout",      "water_ob",
    "NSenemy_a_00",  "NSenemy_a_001", "NSenemy_a_003", "gimmick_shutter_gia_ob", "gimmick_shutter_rot_gia"};

// Base of the controller tests. It starts each test with empty progress slots, the heroine at 100,
// 4640 and the cell letter "x", which creates nothing, so a test states just what differs from
// that.
class Stage0Test : public StageTest {
protected:
    void Prepare() override {
        for (const char* held :
             {"scroll", "player", "player_vision", "gauge", "story_dice_ob", "stage00_bokashi_ob",
              "stage00_dolm_ivent", "stage00_hotaru_ob", "NSenemy_0_020", "surface_noiz_effect", "manual_ob",
              "save_object", "enemy_status_ob"})
            game.Inert(held);
        // What a cell creates only has to exist.
        for (const char* listed : kClearList)
            game.Inert(listed);
        // Starts the record of creations and destructions that Log and Created depend on.
        game.LogInstances();
    }
    void SetUp() override {
        // The base set-up comes first, because the slots, globals and room below are written into
        // the game it prepares.
        StageTest::SetUp();
        // What a new run holds when it enters the stage.
        for (int32_t k = 0; k < 400; ++k)
            Slot(k, Real(0));
        for (const char* zero : {"attribute", "skill_total", "exaction", "notsave", "notsave2"})
            game.SetGlobal(zero, Real(0));
        game.SetGlobal("extra_array_B", game::ArrayLiteral({Text("=sword00")}));
        // Left empty so that the equipment tutorial stays shut; the test that wants it puts one
        // element in before its first frame.
        game.SetGlobal("extra_array_C", game::ArrayLiteral({}));
        game.SetGlobal("extra_equip_C", Real(-1));
        Enter(kStage0Room);
        // These are set after Enter, since the heroine has to exist in the room before her
        // variables can be written.
        for (const char* v : {"velocity_A", "ground_D", "p_button00_count", "p_button01_count", "back_dash",
                              "sw_num", "player_dir", "pause", "pauseon", "resume"})
            game.Set(Heroine(), v, Real(0));
        At(100, 4640);
        game.Set(One("gauge"), "xx", Real(0));
        game.Set(One("gauge"), "yy", Real(0));
        for (const char* v : {"item_get", "flash_effect", "boss_mode"})
            game.Set(One("gauge"), v, Real(0));
        Cell("x");
        Point(12, 23);
        // Entering the room logs its own creations; dropping them here lets Created count from the
        // test's first step.
        game.instanceLog.clear();
    }
    CInstance* Ctl() { return One("stage00_task"); }
    void Point(double column, double row) {
        game.Set(One("scroll"), "map_point_x", Real(column));
        game.Set(One("scroll"), "map_point_y", Real(row));
    }
    // What the cells created (the clear list's objects) since the log was
    // last cleared.
    std::map<std::string, int> Created() {
        // Other objects, such as text boxes, are left out. An object that was not created has no
        // entry at all, so a cell that makes nothing compares equal to an empty map.
        std::map<std::string, int> n;
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.created &&
                std::find(std::begin(kClearList), std::end(kClearList), r.object) != std::end(kClearList))
                ++n[r.object];
        return n;
    }
    // The opening is done and she has the fire spirit (no spirit tips).
    void PastOpening() {
        // Slot 210 as "1" keeps the story card away. Attribute 1 is a value that the spirit tip
        // does not count, so long runs of frames do not open that tip.
        Slot(210, Text("1"));
        game.SetGlobal("attribute", Real(1));
    }
    void Attribute(double a) { game.SetGlobal("attribute", Real(a)); }
};

TEST_F(Stage0Test, ACellChangeClearsEveryListedObjectInListOrderThenFillsTheNewCellAtDepth500) {
    game.Frame(); // the first step sees "x": nothing to create
    Log();
    // One instance of each listed object, the placed ones included.
    for (const char* listed : kClearList)
        B("instance_create_depth", {Real(0), Real(0), Real(0), B("asset_get_index", {Text(listed)})});
    // Log also empties the record, so the creations just made do not mix with the lines of the
    // cell change.
    Log();
    Cell("b");
    game.Frame();
    std::vector<std::string> want;
    std::vector<std::string> got = Log();
    // Every instance of the list is destroyed, object by object.
    std::vector<std::string> destroyed;
    // Repeats in a row collapse into one: A, A, B becomes A, B. An object destroyed again after
    // another one would appear twice, and the comparison would fail.
    for (const std::string& line : got)
        if (line.rfind("destroy ", 0) == 0 && (destroyed.empty() || destroyed.back() != line))
            destroyed.push_back(line);
    for (const char* listed : kClearList)
        want.push_back(std::string("destroy ") + listed);
    EXPECT_EQ(destroyed, want);
    for (const char* listed : kClearList) {
        // These two are skipped because cell "b" creates them again after the clearing.
        if (std::string(listed) != "collision_viewout" && std::string(listed) != "NSenemy_0_001") {
            EXPECT_TRUE(game.InstancesOf(listed).empty()) << listed;
        }
    }
    // Then "b": 16 view-out blocks and 2 walkers, all at depth 500.
    const size_t firstCreate = std::find_if(got.begin(), got.end(),
                                            [](const std::string& s) { return s.rfind("create ", 0) == 0; }) -
                               got.begin();
    // The 16 blocks and 2 walkers must be the last 18 lines. A creation in the middle of the
    // clearing would move the first create line forward and fail here.
    EXPECT_EQ(firstCreate, got.size() - 18) << "nothing created before the clear list is done";
    EXPECT_EQ(game.InstancesOf("collision_viewout").size(), 16u);
    EXPECT_EQ(game.InstancesOf("NSenemy_0_001").size(), 2u);
    for (CInstance* made : game.InstancesOf("collision_viewout"))
        EXPECT_EQ(Num(vsl::Get(made, game::scripts::bv_depth)), 500);

    // The controller acts on a change of letter, not on the letter itself; otherwise the cell
    // would be cleared and filled again on each step.
    game.Frame(); // the same letter again: no change
    EXPECT_TRUE(Log().empty());

    Cell("d");
    game.Frame();
    got = Log();
    // The change first destroys what "b" made, 16 blocks and 2 walkers, which gives 18 lines. Past
    // them stand the creations of "d", whose order is checked as well.
    got.erase(got.begin(), got.begin() + 18);
    EXPECT_EQ(got, (std::vector<std::string>{
                       "create NSenemy_a_001", "create collision_viewout", "create collision_viewout",
                       "create collision_viewout", "create collision_viewout", "create collision_viewout",
                       "create collision_viewout", "create NSenemy_0_000", "create NSenemy_0_000"}));
    CInstance* stretch = One("NSenemy_a_001");
    // Besides its position, a spawned object can carry variables of its own; these three must
    // arrive on the instance.
    EXPECT_EQ(Of(stretch, "xpos"), -64);
    EXPECT_EQ(Of(stretch, "ypos"), 96);
    EXPECT_EQ(Of(stretch, "attribute"), 1);
    EXPECT_EQ(X(stretch), 6624);
    EXPECT_EQ(Y(stretch), 1056);
}

TEST_F(Stage0Test, WhatACellCreatesByLetterAndRockSwitch) {
    const struct {
        const char* letter;
        bool rockSwitch;
        std::map<std::string, int> made;
    } cases[] = {
        {"$", false, {{"NSenemy_a_003", 2}, {"collision_viewout", 4}}},
        {"m", false, {}},
        {"m", true, {{"NSenemy_0_028", 2}}},
        {"n", false, {}},
        {"n", true, {{"NSenemy_0_028", 2}}},
        {"p", false, {{"NSenemy_a_001", 4}}},
        {"a", false, {}},
        {"!", false, {}},
        {"B", false, {{"NSenemy_a_00", 1}, {"NSenemy_0_003", 2}, {"NSenemy_0_000", 2}}},
    };
    game.Frame();
    for (const auto& c : cases) {
        // Slot 200 is the rock switch. Of the letters here, "m" and "n" are tried both ways and
        // make their two objects with it on.
        Slot(200, c.rockSwitch ? Text("1") : Text("#"));
        // Going back to "x" makes each case a real change of letter. Without it the second "m"
        // would follow the first directly and nothing would be created.
        Cell("x");
        game.Frame();
        game.instanceLog.clear();
        Cell(c.letter);
        game.Frame();
        EXPECT_EQ(Created(), c.made) << c.letter << " switch " << c.rockSwitch;
    }
    // The second and fourth of "p" keep their own colour; the moving pair
    // carries its path.
    const std::vector<CInstance*> p = game.InstancesOf("NSenemy_a_001");
    // The last case was "B", and the change to it removed the four objects that "p" had made.
    ASSERT_EQ(p.size(), 0u) << "cleared by the last change";
    Cell("p");
    game.Frame();
    std::vector<CInstance*> four = game.InstancesOf("NSenemy_a_001");
    // Sorted from left to right, so the indexes below do not depend on the order in which the
    // instances are returned.
    std::sort(four.begin(), four.end(), [&](CInstance* a, CInstance* b) { return X(a) < X(b); });
    ASSERT_EQ(four.size(), 4u);
    // The variable must be absent, not merely 0, so its existence is tested instead of its value.
    EXPECT_FALSE(vsl::Truthy(B("variable_instance_exists", {Real(four[1]->id), Text("attribute")})));
    EXPECT_EQ(Of(four[2], "attribute"), 1);
    EXPECT_EQ(Of(four[2], "move_array", 0), 128);
    EXPECT_EQ(Of(four[3], "move_array", 0), -128);
}

// The camera's letter of the map square under a room point, from the
// controller's corner (halves round to even, as the camera rounds).
std::string SquareLetter(double sx, double sy, double x, double y) {
    // With the corner at 12, 11, x 5184 gives 5504 / 640 = 8.6, rounded to 9, less 1 plus 12:
    // column 20. At x 5760 the quotient is 9.5, a half, which goes to the even 10 and so to column
    // 21.
    const int32_t column = static_cast<int32_t>(std::nearbyint((x + 320) / 640) - 1 + sx);
    const int32_t row = static_cast<int32_t>(std::nearbyint((y + 180) / 360) - 1 + sy);
    // The check must come before the map is read. The word "outside" is longer than a letter, so a
    // stray point fails the comparison instead of indexing past the grid.
    if (row < 0 || row >= game::ui::kScrollGridRows || column < 0 || column > 40) return "outside";
    return std::string(1, game::ui::kScrollMaps[row][column]);
}

// Every instance a letter creates stands in a map square of that letter,
// and boss 010's arena (x 5184 to 6336 over its floor at 4256) lies in
// squares "F", the letter whose cell makes the boss.
TEST_F(Stage0Test, WhatEachLetterCreatesStandsInASquareOfThatLetterAndTheMidBossArenaIsLetteredF) {
    CInstance* task = One("stage00_task");
    const double sx = Of(task, "stage_start_x"), sy = Of(task, "stage_start_y");
    // Both corner values are asserted first, because a different corner would shift every square
    // below and produce a long run of misleading failures.
    ASSERT_EQ(sx, 12);
    ASSERT_EQ(sy, 11);
    const game::stages::StageCells& cells = game::stage00::Stage0Cells();
    int32_t checked = 0;
    for (const auto* group : {&cells.group1, &cells.group2})
        for (const game::stages::CellSpawn& s : *group) {
            EXPECT_EQ(SquareLetter(sx, sy, s.x, s.y), s.cell) << "object " << s.object << " at " << s.x << ", " << s.y;
            ++checked;
        }
    // An empty or shortened table would pass the loop without a sound, so the number of spawns is
    // fixed here. It has to change together with the table.
    EXPECT_EQ(checked, 158);
    for (double x : {5184.0, 5760.0, 6335.0})
        for (double y : {3980.0, 4256.0 - 32})
            EXPECT_EQ(SquareLetter(sx, sy, x, y), "F") << x << ", " << y;
}

TEST_F(Stage0Test, EachShutterEndPieceLinksTheAnchorOfItsOwnBlock) {
    game.Frame();
    for (const char* letter : {"P", "Q", "S", "O"}) {
        Cell(letter);
        game.Frame();
        // Each change of letter clears the previous pair, so One finds the anchor and the end
        // piece of the current cell.
        CInstance* anchor = One("gimmick_shutter_rot_gia");
        CInstance* end = One("gimmick_shutter_gia_ob");
        ASSERT_NE(anchor, nullptr);
        ASSERT_NE(end, nullptr);
        // The end piece holds the anchor's instance id. A link left from the previous cell would
        // carry the id of a destroyed anchor.
        EXPECT_EQ(Of(end, "end_ob"), anchor->id) << letter;
        EXPECT_EQ(Of(end, "rope_array", 1), std::string(letter) == "O" ? -104 : -112) << letter;
    }
}

TEST_F(Stage0Test, APausedStepNeitherCountsNorLooksAtTheCellAndTheFirstUnpausedOneClearsTheVeil) {
    // Paused before the first frame, so the counter is still 0 and the veil still has its starting
    // strength of 100.
    Pause(true);
    Cell("b");
    game.Frames(3);
    EXPECT_EQ(Of(Ctl(), "room_count"), 0);
    EXPECT_EQ(Of(Ctl(), "blackcount"), 100);
    EXPECT_TRUE(Created().empty());
    Pause(false);
    game.Frame();
    // One step does three things at once: it counts, drops the veil from 100 to 0, and fills the
    // cell whose letter was set during the pause.
    EXPECT_EQ(Of(Ctl(), "room_count"), 1);
    EXPECT_EQ(Of(Ctl(), "blackcount"), 0);
    EXPECT_EQ(Created()["collision_viewout"], 16);
}

TEST_F(Stage0Test, PausingDuringTheEquipmentTutorialCompletesIt) {
    PastOpening();
    game.SetGlobal("extra_array_C", game::ArrayLiteral({Real(1)}));
    game.Frame();
    ASSERT_EQ(Of(Ctl(), "ivent_bool15a"), 1);
    ASSERT_EQ(game.InstancesOf("textbox").size(), 1u);
    game.Inert("textbox"); // the box itself would close under the pause
    Pause(true);
    game.Frame();
    // The pause guard does not skip everything: with this tutorial open, the paused step writes
    // its slot, resets its flag and tells the box to close.
    EXPECT_TRUE(SlotIs(214, "1"));
    EXPECT_EQ(Of(Ctl(), "ivent_bool15a"), 0);
    EXPECT_EQ(Of(One("textbox"), "out_end"), 1);
}

TEST_F(Stage0Test, TheMusicComesBackExactlyAtStep10OnceTheOpeningIsDone) {
    PastOpening();
    // A marker value that the controller does not write in these steps, so any change of it shows
    // when the music was restored.
    game.SetGlobal("music_play", Text("quiet"));
    game.Frames(9);
    EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), Text("quiet")));
    game.Frame();
    EXPECT_EQ(Of(Ctl(), "room_count"), 10);
    EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), Text("bgm00")));
}

TEST_F(Stage0Test, TheMusicStaysWithTheAwakeArena) {
    PastOpening();
    // The same ten steps as in the test before, but with the arena awake the restore must not
    // happen.
    game.Set(One("stage00_boss_background_ob"), "oben_wake", Real(1));
    game.SetGlobal("music_play", Text("quiet"));
    game.Frames(10);
    EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), Text("quiet")));
}

TEST_F(Stage0Test, EachExitSendsHerOnEveryStepSheStandsInIt) {
    const struct {
        double x, y, room, entry;
    } exits[] = {{12224, 2080, 6, 0}, {7616, 4608, 7, 1}, {576, 1664, 7, 2}, {11584, 800, 6, 2}};
    PastOpening();
    game.Frame();
    for (const auto& e : exits) {
        CInstance* task = One("stage_task");
        // Cleared before each exit, since two of the exits lead to room 7 and a value left by the
        // first would let the second pass unnoticed.
        game.Set(task, "blackfade", Real(0));
        game.Set(task, "goto_room", Real(0));
        game.SetGlobal("mapchange_pos", Real(-1));
        At(e.x + 20, e.y);
        for (int step = 0; step < 2; ++step) {
            // Input lock and music are put back before both steps, so the second step passes only
            // if the controller writes them again.
            game.Set(Input(), "ignore_A", Real(0));
            game.SetGlobal("music_play", Text("bgm00"));
            game.Frame();
            EXPECT_EQ(Of(task, "blackfade"), 1);
            EXPECT_EQ(Of(task, "goto_room"), e.room);
            EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), Text("3")));
            EXPECT_EQ(Num(game.GetGlobal("mapchange_pos")), e.entry);
            EXPECT_EQ(Of(Input(), "ignore_A"), 1);
        }
        // The fade begun by this exit is taken back, so it does not run on into the next one.
        game.Set(task, "blackcount", Real(0));
        game.Set(task, "black_inval", Real(0));
    }
}

class Stage0Drawing : public Stage0Test {
protected:
    void Prepare() override {
        // The base call keeps the other objects inert; without it this fixture would log calls
        // from a different scene.
        Stage0Test::Prepare();
        game.LogCalls({"layer_set_visible", "draw_set_alpha", "draw_set_colour", "draw_rectangle"});
    }
};

TEST_F(Stage0Drawing, TheBackdropIsHiddenInTheUndergroundRows) {
    const struct {
        double column, row;
        bool visible;
    } cases[] = {{12, 17, true},  {12, 18, false}, {30, 21, false}, {12, 22, true},
                 {21, 17, false}, {21, 16, true},  {20, 17, true}};
    // The cases lie on both sides of the limits. In column 12 row 18 hides the backdrop and row 22
    // shows it again; row 17 hides it at column 21 but not at column 20.
    for (const auto& c : cases) {
        Point(c.column, c.row);
        game.calls.clear();
        game.Frame();
        // Several calls may come in one frame and the last one decides. Its final three characters
        // hold the visibility argument, ",1)" or ",0)".
        std::vector<std::string> shown = game.TakeCalls("layer_set_visible");
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().substr(shown.back().size() - 3), c.visible ? ",1)" : ",0)")
            << c.column << "," << c.row << " " << shown.back();
    }
}

TEST_F(Stage0Drawing, TheVeilIsBlackAtItsStrengthClampedToOne) {
    for (const auto& [strength, alpha] :
         std::vector<std::pair<double, const char*>>{{50, "0.5"}, {150, "1"}}) {
        game.Set(Ctl(), "blackcount", Real(strength));
        game.calls.clear();
        // The draw event is called directly, because a whole frame would run the step first, and
        // an unpaused step sets the strength to 0.
        vsl_Object_stage00_task_Draw_64(Ctl(), Ctl());
        // The strength is divided by 100: 50 gives 0.5, while 150 would give 1.5 and is held at 1.
        // Colour and alpha are set again after the rectangle, so later drawing does not inherit
        // the veil's.
        EXPECT_EQ(game.TakeCalls(),
                  (std::vector<std::string>{std::string("draw_set_alpha(") + alpha + ")",
                                            "draw_set_colour(0)", "draw_rectangle(-1,-1,642,362,0)",
                                            "draw_set_colour(1.67772e+07)", "draw_set_alpha(1)"}));
    }
    game.Set(Ctl(), "blackcount", Real(0));
    game.calls.clear();
    vsl_Object_stage00_task_Draw_64(Ctl(), Ctl());
    // At strength 0 not even the alpha or colour is touched.
    EXPECT_TRUE(game.TakeCalls().empty());
}

// --- tutorials -------------------------------------------------------------------------

TEST_F(Stage0Test, LeavingTheFirstCellAtOnceCompletesTheFirstTutorial) {
    PastOpening();
    game.Frame(); // the cell is "x"
    // Slot 211 holds the stage of the tutorial chain as text. Standing in a cell other than "a" is
    // enough to move it to "1".
    EXPECT_TRUE(SlotIs(211, "1"));
}

TEST_F(Stage0Test, InTheFirstCellBothButtonsStartA180StepCount) {
    PastOpening();
    // The letter must be "a" before the first frame, otherwise that frame would already complete
    // the tutorial.
    Cell("a");
    game.Frame();
    game.Set(Heroine(), "p_button00_count", Real(1));
    game.Frame();
    game.Set(Heroine(), "p_button00_count", Real(2));
    game.Set(Heroine(), "p_button01_count", Real(1));
    game.Frame(); // both pressed: the first counted step
    // Releasing the second button does not stop the count: 1 step so far plus 178 gives 179, and
    // the next one is the 180th.
    game.Set(Heroine(), "p_button01_count", Real(0));
    game.Frames(178);
    EXPECT_EQ(Of(Ctl(), "ivent_bool01d"), 179);
    EXPECT_FALSE(SlotIs(211, "1"));
    game.Frame();
    EXPECT_TRUE(SlotIs(211, "1"));
}

TEST_F(Stage0Test, ChainStagesInTheirCells) {
    PastOpening();
    game.Frame();
    // Stage 1 in "b": the message above 1450, completion below.
    Slot(211, Text("1"));
    Cell("b");
    At(4100, 1400);
    game.Frame();
    EXPECT_EQ(Of(Ctl(), "ivent_bool02a"), 1);
    EXPECT_EQ(game.InstancesOf("textbox").size(), 1u);
    // The limit belongs to the completing side: y 1400 still shows the message, y 1450 already
    // ends the stage.
    At(4100, 1450);
    game.Frame();
    EXPECT_TRUE(SlotIs(211, "2"));
    // Stage 2 in "c": a back dash starts a 120-step count.
    Cell("c");
    At(5000, 1600);
    game.Frame(); // "#ra22"
    game.Set(Heroine(), "back_dash", Real(1));
    // The first of these frames already counts, so after 119 the stage is still open and the next
    // frame completes it.
    game.Frames(119);
    EXPECT_TRUE(SlotIs(211, "2"));
    game.Frame();
    EXPECT_TRUE(SlotIs(211, "3"));
    // Stage 8 in "k": back below 2560 replaces "#ra11" by "#ra12" once;
    // leaving into "l" completes it.
    Slot(211, Text("8"));
    Cell("k");
    At(2600, 1900);
    game.Frame();
    EXPECT_EQ(Of(Ctl(), "ivent_bool08a"), 1);
    At(2500, 1900);
    game.Frames(2);
    EXPECT_EQ(Of(Ctl(), "ivent_bool08b"), 1);
    Cell("l");
    game.Frame();
    EXPECT_TRUE(SlotIs(211, "9"));
}

TEST_F(Stage0Test, StagePCompletesOnLeavingOnlyAfterTheLastBandsMessage) {
    PastOpening();
    Slot(211, Text("12"));
    Cell("p");
    // The walk ends one band back from 8600. That leaves ivent_bool11b at 1 and ivent_bool11c at
    // 0, so having been at 8600 earlier does not complete the stage on leaving.
    for (const double x : {8000.0, 8300.0, 8600.0, 8300.0}) {
        At(x, 1800);
        game.Frame();
    }
    EXPECT_EQ(Of(Ctl(), "ivent_bool11b"), 1);
    EXPECT_EQ(Of(Ctl(), "ivent_bool11c"), 0);
    Cell("q");
    game.Frame();
    EXPECT_TRUE(SlotIs(211, "12"));
    Cell("p");
    // This time she leaves straight from 8600, and the slot moves on from "12" to "13".
    At(8600, 1800);
    game.Frame();
    Cell("q");
    game.Frame();
    EXPECT_TRUE(SlotIs(211, "13"));
}

TEST_F(Stage0Test, WithASavePresentTheSaveTutorialIsDoneWithoutItsMessage) {
    PastOpening();
    Slot(102, Text("5"));
    B("instance_create_depth", {Real(200), Real(4600), Real(0), Real(obj_save_object)});
    game.Frame();
    EXPECT_TRUE(SlotIs(212, "1"));
    // The flag stays 0, which shows that the lesson was marked as done without ever being opened.
    EXPECT_EQ(Of(Ctl(), "ivent_bool13a"), 0);
}

// The slot of the last save's room holds 0 or "#" before the first save
// (a new run writes "#"), the room's number after it: the first two open
// the lesson when a save point comes into view, the last two end it.
TEST_F(Stage0Test, TheSaveTutorialReadsTheLastSavesRoomAsANumberOrAText) {
    const struct {
        ScriptValue lastSave;
        bool lesson;
    } cases[] = {{Real(0), true}, {Text("#"), true}, {Real(5), false}, {Text("5"), false}};
    for (const auto& c : cases) {
        PastOpening();
        // The slot and the flag are reset for each case, because the case before may have
        // completed the lesson or left it open.
        Slot(212, Text("#"));
        game.Set(Ctl(), "ivent_bool13a", Real(0));
        Slot(102, c.lastSave);
        const ScriptValue camera = B("view_get_camera", {Real(0)});
        const double vx = Num(B("camera_get_view_x", {camera})), vy = Num(B("camera_get_view_y", {camera}));
        // Placed 320 right and 180 down from the view's corner, so it is in view wherever the
        // camera stands.
        const ScriptValue point =
            B("instance_create_depth", {Real(vx + 320), Real(vy + 180), Real(0), Real(obj_save_object)});
        game.Frame();
        // Numbers and text share this slot, so reading either kind must not raise a script error.
        EXPECT_TRUE(game.RuntimeErrors().empty()) << gametest::TextOf(c.lastSave);
        EXPECT_EQ(SlotIs(212, "1"), !c.lesson) << gametest::TextOf(c.lastSave);
        EXPECT_EQ(Of(Ctl(), "ivent_bool13a"), c.lesson ? 1 : 0) << gametest::TextOf(c.lastSave);
        B("instance_destroy", {point});
        game.Frames(2);
    }
}

// The lesson open in front of a save point, and the run saved there: the
// step that sees the save ends the lesson and closes its box (a box left
// open would hold every scene that waits for the messages to close).
TEST_F(Stage0Test, SavingInFrontOfTheSaveTutorialClosesItsBox) {
    PastOpening();
    Slot(212, Text("#"));
    Slot(102, Text("#"));
    const ScriptValue camera = B("view_get_camera", {Real(0)});
    const double vx = Num(B("camera_get_view_x", {camera})), vy = Num(B("camera_get_view_y", {camera}));
    B("instance_create_depth", {Real(vx + 320), Real(vy + 180), Real(0), Real(obj_save_object)});
    game.Frame();
    ASSERT_EQ(Of(Ctl(), "ivent_bool13a"), 1);
    ASSERT_EQ(game.InstancesOf("textbox").size(), 1u);
    // Made inert so that the box remains after it is told to close and its out_end can still be
    // read.
    game.Inert("textbox");
    Slot(102, Real(5));
    // A save shows in two places, the room number in slot 102 and save_complete on the save point,
    // so both are set before the step.
    for (CInstance* saved : game.InstancesOf("save_object"))
        game.Set(saved, "save_complete", Real(1));
    game.Frame();
    EXPECT_TRUE(SlotIs(212, "1"));
    EXPECT_EQ(Of(Ctl(), "ivent_bool13a"), 0);
    EXPECT_EQ(Of(One("textbox"), "out_end"), 1) << "the lesson's box stayed open";
}

TEST_F(Stage0Test, ASpiritTipOnTheThirtiethCountedStep) {
    PastOpening();
    Attribute(0);
    Slot(219, Text("#"));
    game.Frames(15);
    // Steps with attribute 1 pause the count without resetting it: 15 + 14 gives 29, and the frame
    // after that is the 30th.
    Attribute(1); // not counted
    game.Frames(5);
    Attribute(0);
    game.Frames(14);
    EXPECT_FALSE(SlotIs(219, "1"));
    game.Frame();
    EXPECT_TRUE(SlotIs(219, "1"));
    EXPECT_EQ(Of(Ctl(), "ivent_bool21a"), 30);
}

// --- story -----------------------------------------------------------------------------

TEST_F(Stage0Test, AStageWhoseStoryFlagIsSetShowsNoStoryCard) {
    Slot(210, Text("1"));
    game.Frames(3);
    EXPECT_TRUE(game.InstancesOf("story_dice_ob").empty());
}

TEST_F(Stage0Test, TheOpeningCountStopsWhileItsMessagesAreOpen) {
    game.Frame(); // room_count 1: the dice and the blur come, she has no spirit yet
    EXPECT_EQ(game.InstancesOf("story_dice_ob").size(), 1u);
    EXPECT_EQ(game.InstancesOf("stage00_bokashi_ob").size(), 1u);
    // The set-up had put 0 here, so the -1 was written by the opening itself.
    EXPECT_EQ(Num(game.GetGlobal("attribute")), -1);
    EXPECT_EQ(Of(Input(), "ignore_A"), 1);
    // Both objects are inert and would never leave by themselves; the opening's count starts once
    // they are gone.
    for (const char* gone : {"story_dice_ob", "stage00_bokashi_ob"})
        for (CInstance* i : game.InstancesOf(gone))
            B("instance_destroy", {Real(i->id)});
    game.Frames(250);
    EXPECT_EQ(Of(Ctl(), "ivent_bool00"), 250);
    ASSERT_EQ(game.InstancesOf("textbox").size(), 1u) << "#s00";
    game.Inert("textbox"); // the box stays until the test closes it
    game.Frames(10);
    EXPECT_EQ(Of(Ctl(), "ivent_bool00"), 250) << "held while the box is open";
    CloseBoxes();
    game.Frame();
    EXPECT_EQ(Of(Ctl(), "ivent_bool00"), 251);
}

TEST_F(Stage0Test, TheFirstMeetingWaitsForTheSpirit) {
    // PastOpening is not used because it would also give her the spirit, the very thing this scene
    // has to wait for.
    Slot(210, Text("1"));
    Attribute(-1);
    Cell("a");
    At(5000, 1400);
    game.Frames(3);
    EXPECT_TRUE(game.InstancesOf("stage00_dolm_ivent").empty());
    // Attribute 0 already counts as having a spirit; -1 is the value for none.
    Attribute(0);
    game.Frame();
    EXPECT_EQ(game.InstancesOf("stage00_dolm_ivent").size(), 1u);
    EXPECT_EQ(Of(Ctl(), "ivent_bool19a"), 1);
}

TEST_F(Stage0Test, AfterTheMeetingOneWalkerInViewGoesEachStepInD) {
    PastOpening();
    // Jumps past the meeting, so its scene does not have to be played.
    game.Set(Ctl(), "ivent_bool19a", Real(3));
    game.Set(One("gauge"), "xx", Real(6400));
    game.Set(One("gauge"), "yy", Real(800));
    At(6300, 1000);
    Cell("d");
    game.Frame(); // the cell's two walkers come, one goes
    EXPECT_EQ(game.InstancesOf("NSenemy_0_000").size(), 1u);
    game.Frame();
    EXPECT_EQ(game.InstancesOf("NSenemy_0_000").size(), 0u);
    // Both walkers are gone, yet the slot is not set: the scene also waits until she has moved on,
    // here from x 6300 to 6430.
    EXPECT_FALSE(SlotIs(218, "1"));
    At(6430, 1000);
    game.Frame();
    EXPECT_TRUE(SlotIs(218, "1"));
}

TEST_F(Stage0Test, TheIntroductionMakesNoSecondBossAndStartsTheFightAt120) {
    PastOpening();
    // The boss already exists when the introduction runs, so the count of 1 below proves that the
    // controller reuses it.
    B("instance_create_depth", {Real(11600), Real(2080), Real(300), Real(obj_NSenemy_0_020)});
    game.Set(One("NSenemy_0_020"), "camera_vs", Real(0));
    game.Set(Ctl(), "ivent_bool18a", Real(1));
    game.Frames(3);
    EXPECT_EQ(Of(Ctl(), "ivent_bool18a"), 4);
    EXPECT_EQ(game.InstancesOf("NSenemy_0_020").size(), 1u);
    EXPECT_EQ(Of(One("gauge"), "flash_effect"), 0);
    // From 4, 115 steps lead to 119, one short of the start. The boxes are closed after each frame
    // because an open message would hold the count.
    for (int i = 0; i < 115; ++i) {
        game.Frame();
        CloseBoxes(); // the introduction's message waits for nobody here
    }
    EXPECT_EQ(Of(Ctl(), "ivent_bool18a"), 119);
    EXPECT_NE(Num(game.GetGlobal("notsave")), 2);
    game.Frame();
    EXPECT_EQ(Of(Ctl(), "ivent_bool18a"), 120);
    // On step 120 the fight begins: notsave becomes 2, the gauge enters boss mode and the input
    // lock is lifted.
    EXPECT_EQ(Num(game.GetGlobal("notsave")), 2);
    EXPECT_EQ(Of(One("gauge"), "boss_mode"), 1);
    EXPECT_EQ(Of(Input(), "ignore_A"), 0);
}

// --- the opening's blur ---------------------------------------------------------------

class Stage0Blur : public StageTest {};

TEST_F(Stage0Blur, AwakeItClearsLayerByLayerAndIsGoneOnItsStep139) {
    // This fixture does not inherit the Prepare of Stage0Test, so the blur is not inert here and
    // runs its own steps.
    Enter(kStage0Room);
    game.Inert("stage00_task"); // no opening of its own here
    CInstance* blur = game.Find(game::scripts::IdOf(
        B("instance_create_depth", {Real(0), Real(0), Real(50), Real(obj_stage00_bokashi_ob)})));
    ASSERT_NE(blur, nullptr);
    game.Frames(3);
    EXPECT_EQ(Of(blur, "alpha1"), 1) << "asleep";
    game.Set(blur, "wakeup", Real(1));
    // The id is kept because the instance disappears during the loop; looking it up anew avoids
    // reading through a pointer to a destroyed object.
    const int32_t id = blur->id;
    int32_t steps = 0, firstClear = 0;
    // The limit of 200 ends the loop if the blur never goes away, and the count of 139 then fails
    // instead of the test hanging.
    while (steps < 200 && game.Find(id) != nullptr) {
        game.Frame();
        ++steps;
        // Records the first step on which alpha1 has reached 0. The lookup comes first, since on
        // the final step there is no instance left to read.
        if (game.Find(id) != nullptr && firstClear == 0 && Of(blur, "alpha1") <= 0) firstClear = steps;
    }
    EXPECT_EQ(firstClear, 63);
    EXPECT_EQ(steps, 139);
}

} // namespace
