// The stage-2 controller in the generated stage-2 room: the cells it clears
// and fills (the elevators' layers and the serpents' surfaces with them),
// the key areas, its step counter, the story card and the music, the
// tutorials and the shop staff, the hooded boss's two encounters, the
// villains' scene and the exits. The camera, the heroine, her picture, the
// status display, the bosses and the event characters stand still (inert)
// with the variables the controller reads set by name, so each test moves
// the cell letter, the map cell and the heroine itself.
#include <algorithm>
#include <map>
#include <string>

#include "StagesFixture.h"
#include "game/GameTestValues.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

// The order of this list is part of the test: the change test expects one destroy record per
// entry, in just this sequence. Prepare also holds these kinds inert, so an entry added, dropped
// or moved here changes both the fixture and the expected log.
const char* const kClearList[] = {"NSenemy_0_036",
                                  "NSenemy_0_080",
                                  "NSenemy_0_081",
                                  "NSenemy_0_082",
                                  "NSenemy_0_083",
                                  "NSenemy_0_084",
                                  "NSenemy_0_085",
                                  "NSenemy_0_086",
                                  "NSenemy_0_087",
                                  "NSenemy_0_088",
                                  "NSenemy_0_089",
                                  "NSenemy_0_090",
                                  "NSenemy_0_091",
                                  "NSenemy_0_092",
                                  "NSenemy_0_093",
                                  "NSenemy_0_094",
                                  "NSenemy_0_005",
                                  "shade_enemy_black_circle",
                                  "shade_enemy_black_solid",
                                  "medusa_stone_bullet_ob",
                                  "collision_viewout",
                                  "gimmick_shutter_rot_gia",
                                  "gimmick_elevator",
                                  "gimmick_elevator_front",
                                  "gimmick_elevator_back",
                                  "NSenemy_a_001",
                                  "NSenemy_a_00",
                                  "NSenemy_a_003",
                                  "arc_test_ob",
                                  "arc_test_target_ob",
                                  "arc_test_hahen_ob",
                                  "arc_test_block_ob",
                                  "arc_test_rank_ob",
                                  "arc_test_status_ob",
                                  "arc_test_front_vision",
                                  "arc_test_score_ob",
                                  "arc_test_shadow_ob"};

// Every cell letter of the stage with a row in its spawn table.
const char* const kLetters[] = {"a", "b", "d", "e", "f", "g", "i", "j", "k", "l", "m", "n",
                                "o", "q", "r", "s", "t", "u", "w", "y", "z", "A", "G", "H",
                                "I", "J", "L", "Q", "S", "T", "%", "p", "x", "$"};

// Each test starts from one settled state: a later visit, a letter that fills nothing, no key
// area, and the heroine far from the encounter lines and exits. A test then changes one of these
// and steps frames. The helpers stand in for what the inert objects would have done, such as a
// message window reaching its last line.
class Stage2Test : public StageTest {
protected:
    // The gears, elevators and their layers run their own code where a
    // test needs them (WithElevators).
    virtual bool WithElevators() const { return false; }
    void Prepare() override {
        // Being inert, these objects never write their own variables. Whatever the controller
        // reads from them has to be set by SetUp or by the test, and a value set by hand stays
        // until the controller or the test changes it.
        for (const char* held : {"scroll",
                                 "player",
                                 "player_vision",
                                 "gauge",
                                 "story_dice_ob",
                                 "surface_noiz_effect",
                                 "manual_ob",
                                 "enemy_status_ob",
                                 "stage02_frex_background",
                                 "stage02_wood_ob",
                                 "stage02_fifthkey_back",
                                 "stage02_fifthkey_move_platform",
                                 "boss_brock_ob",
                                 "ex_villain00",
                                 "ex_villain01",
                                 "ivent_item_00",
                                 "NSenemy_0_100",
                                 "NSenemy_0_110",
                                 "NSenemy_0_120",
                                 "purchase_staff",
                                 "NSenemy_b_00",
                                 "rock_door_ob",
                                 "rock_switch_ob",
                                 "NSitem_0_91",
                                 "NSitem_0_20",
                                 "NSitem_0_40",
                                 "NSitem_0_70"})
            game.Inert(held);
        for (const char* listed : kClearList) {
            const std::string name = listed;
            // The rfind call with position 0 is a prefix test, so it takes in gimmick_elevator,
            // gimmick_elevator_front and gimmick_elevator_back. With the shutter, four kinds keep
            // their own code when WithElevators is true.
            if (WithElevators() &&
                (name == "gimmick_shutter_rot_gia" || name.rfind("gimmick_elevator", 0) == 0))
                continue;
            game.Inert(listed);
        }
        game.LogInstances();
    }
    // The texts, slots and globals are written before the room is entered, so the controller finds
    // them from its first step. What belongs to instances, such as the heroine, gauge and camera,
    // can only be set once Enter has made the room.
    void SetUp() override {
        StageTest::SetUp();
        // The texts, so that an open message stands on a line of its own.
        const std::vector<CInstance*> boot = game.InstancesOf("on_game");
        // Guards boot[0] below, which is both the self and the other instance of the text loading
        // script.
        ASSERT_FALSE(boot.empty());
        vsl::CallScript(vsl_Script_load_text, boot[0], boot[0]);
        // Slots 0 to 399 start as "#", the mark the tests use for progress not yet made. A test
        // then sets just the slots it is about, such as 213 for the tutorials or 217 for the shop.
        for (int32_t k = 0; k < 400; ++k)
            Slot(k, Text("#"));
        for (const char* zero : {"attribute", "skill_total", "exaction", "notsave", "notsave2"})
            game.SetGlobal(zero, Real(0));
        Enter(kStage2Room);
        for (const char* v :
             {"velocity_A", "ground_D", "player_dir", "pause", "pauseon", "resume", "ivent_action"})
            game.Set(Heroine(), v, Real(0));
        // At x 8000 she is right of both encounter lines, 1920 and 3840, and away from the four
        // exits, so entering a cell triggers none of them until a test moves her.
        At(8000, 2000);
        for (const char* v : {"xx", "yy", "item_get", "boss_mode"})
            game.Set(One("gauge"), v, Real(0));
        game.Set(One("scroll"), "vertical_shake", Real(0));
        // Map cell 0,0 lies outside both key areas, so neither the tower nor its lift is made
        // before a test asks for them.
        MapCell(0, 0);
        // A later visit: no story card unless a test asks for the first.
        Slot(231, Text("1"));
        Cell("#");
        // Drops the records of the room's own start, so LastMade and the log checks see only what
        // the test causes.
        game.instanceLog.clear();
    }
    CInstance* Ctl() { return One("stage02_task"); }
    void MapCell(double column, double row) {
        game.Set(One("scroll"), "map_point_x", Real(column));
        game.Set(One("scroll"), "map_point_y", Real(row));
    }
    // Searches from the newest record back, so an earlier instance of the same kind does not hide
    // the latest one. It gives null when none was created, which callers assert on first. The
    // pointer leads into the log itself, so it must not be used after the log is cleared.
    const GameHarness::InstanceRecord* LastMade(const char* object) {
        for (auto r = game.instanceLog.rbegin(); r != game.instanceLog.rend(); ++r)
            if (r->created && r->object == object) return &*r;
        return nullptr;
    }
    // The held window reads a line of text: its message runs.
    void Reading() {
        // Does nothing when no window is open. Tests call it after the message has appeared, then
        // run a few frames to show that the controller waits, and call EndBox to let it go on.
        for (CInstance* box : game.InstancesOf("textbox")) {
            game.Set(box, "readnumber", Real(1));
            game.Set(box, "error_end", Real(0));
        }
    }
    // The held window stands on its end line: its message has ended.
    void EndBox() {
        for (CInstance* box : game.InstancesOf("textbox"))
            game.Set(box, "readnumber", Real(-1));
    }
    // Looks the object up by name, creates it at depth 0 and turns the returned id into an
    // instance pointer. It bypasses the controller, so it can place a kind that the current cell
    // would not.
    CInstance* Make(const char* object, double x = 0, double y = 0) {
        return game.Find(game::scripts::IdOf(
            B("instance_create_depth", {Real(x), Real(y), Real(0), B("asset_get_index", {Text(object)})})));
    }
};

// --- cells -----------------------------------------------------------------------------

TEST_F(Stage2Test, APausedStepCountsNothingAndTheFirstUnpausedOneFillsTheStartCellAndLiftsTheVeil) {
    // The letter changes during the pause, yet three frames leave room_count at 0 and blackcount
    // at 100. The change is not lost: the first unpaused step counts to 1, drops blackcount to 0
    // and fills the cell.
    Pause(true);
    Cell("a");
    game.Frames(3);
    EXPECT_EQ(Of(Ctl(), "room_count"), 0);
    EXPECT_EQ(Of(Ctl(), "blackcount"), 100);
    EXPECT_TRUE(Created().empty());
    Pause(false);
    game.Frame();
    EXPECT_EQ(Of(Ctl(), "room_count"), 1);
    EXPECT_EQ(Of(Ctl(), "blackcount"), 0);
    EXPECT_EQ(Created(), (std::map<std::string, int>{{"NSenemy_0_080", 1}}));
    // Created() reports only what came since its last call, so the NSenemy_0_080 of the frame
    // before is not seen again here. An empty result means that an unchanged letter fills nothing.
    game.Frame();
    EXPECT_TRUE(Created().empty()) << "the same letter";
}

TEST_F(Stage2Test, AChangeClearsTheListedKindsInListOrderThenFillsTheNewCellInOrder) {
    game.Frame();
    // One instance of every listed kind is placed by hand, since no single cell makes them all. A
    // kind the controller failed to clear would then leave a gap in the log.
    for (const char* listed : kClearList)
        Make(listed);
    // Reading the log here discards the creations just made by hand, so the next read starts with
    // the clearing.
    Log();
    Into("x");
    std::vector<std::string> want;
    for (const char* listed : kClearList)
        want.push_back(std::string("destroy ") + listed);
    for (const char* made : {"gimmick_shutter_rot_gia", "gimmick_elevator", "NSenemy_a_001", "NSenemy_a_001",
                             "NSenemy_a_001", "NSenemy_a_001"})
        want.push_back(std::string("create ") + made);
    EXPECT_EQ(Log(), want);
    CInstance* gear = One("gimmick_shutter_rot_gia");
    CInstance* lift = One("gimmick_elevator");
    EXPECT_EQ(Of(lift, "end_ob"), gear->id);
    EXPECT_EQ(Of(lift, "y_dis"), 320);
    EXPECT_EQ(Of(lift, "rope_array", 1), -336);
    EXPECT_EQ(Of(lift, "rope_array", 5), 152);
    std::vector<CInstance*> stretches = game.InstancesOf("NSenemy_a_001");
    // Sorting by id puts the four in the order they were created, without relying on the order
    // InstancesOf returns. The alternating values checked below, -32, 32, -32, 32, depend on it.
    std::sort(stretches.begin(), stretches.end(), [](CInstance* a, CInstance* b) { return a->id < b->id; });
    ASSERT_EQ(stretches.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Of(stretches[i], "attribute"), i % 2 == 0 ? 1 : 0);
        EXPECT_EQ(Of(stretches[i], "ypos"), 128);
        EXPECT_EQ(Of(stretches[i], "move_array", 0), i % 2 == 0 ? -32 : 32);
        for (int32_t k = 1; k < 4; ++k)
            EXPECT_EQ(Of(stretches[i], "move_array", k), 0);
        EXPECT_EQ(Num(vsl::Get(stretches[i], game::scripts::bv_depth)), 500);
    }
    // The first and third stretches both start with -32 at index 0. Writing 7 into the first would
    // show up in the third if the two shared one array, so the third must still read -32.
    game.Set(stretches[0], "move_array", Real(7), 0);
    EXPECT_EQ(Of(stretches[2], "move_array", 0), -32) << "each has an array of its own";
}

TEST_F(Stage2Test, TheTableHoldsOneHundredFiftyTwoCreationsInThirtyFourCells) {
    game.Frame();
    int total = 0;
    std::map<std::string, int> perCell;
    for (const char* letter : kLetters) {
        // Neighbouring letters in kLetters differ, so each Into is a real change of cell and fills
        // it once. Repeating a letter in a row would add nothing and fail the check that each cell
        // makes something.
        Into(letter);
        int n = 0;
        for (const auto& made : Created())
            n += made.second;
        EXPECT_GT(n, 0) << letter;
        perCell[letter] = n;
        total += n;
    }
    EXPECT_EQ(std::size(kLetters), 34u);
    // J with 26 and q with 19 make 45 of the 152, which leaves 107 for the other 32 cells.
    // Changing a cell's spawns means changing this total, and also the J or q count if it is one
    // of those.
    EXPECT_EQ(total, 152);
    EXPECT_EQ(perCell["J"], 26);
    EXPECT_EQ(perCell["q"], 19);
}

TEST_F(Stage2Test, CellJMakesItsTwentySixAtOnceAndTheArcheryControllerStandsAt800) {
    game.Frame();
    Into("J");
    EXPECT_EQ(
        Created(),
        (std::map<std::string, int>{
            {"collision_viewout", 2}, {"NSenemy_0_090", 19}, {"NSenemy_a_00", 3}, {"NSenemy_a_001", 2}}));
    for (CInstance* hazard : game.InstancesOf("NSenemy_a_00"))
        EXPECT_EQ(Of(hazard, "fit_mode"), 0);
    Into("%");
    const GameHarness::InstanceRecord* archery = LastMade("arc_test_ob");
    ASSERT_NE(archery, nullptr);
    EXPECT_EQ(archery->depth, 800);
    EXPECT_EQ(archery->x, 640);
    const GameHarness::InstanceRecord* block = LastMade("collision_viewout");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->depth, 500);
    // arc_test_ob is on the clear list, so moving on to another cell must remove it.
    Into("q");
    EXPECT_TRUE(game.InstancesOf("arc_test_ob").empty());
}

TEST_F(Stage2Test, TheEventCellsOnlyClear) {
    game.Frame();
    for (const char* letter : {"E", "V", "B", "!"}) {
        // Each event letter is entered from y, which has creations of its own, so there is
        // something to clear. The Log call after it throws away y's records, and each line left
        // must then be a destruction.
        Into("y");
        Log();
        Into(letter);
        for (const std::string& line : Log())
            EXPECT_EQ(line.rfind("destroy ", 0), 0u) << letter << ": " << line;
        EXPECT_TRUE(game.InstancesOf("NSenemy_0_082").empty()) << letter;
    }
}

TEST_F(Stage2Test, AClearedSerpentsSurfaceIsFreedBeforeItGoes) {
    game.Frame();
    Into("A");
    std::vector<CInstance*> serpents = game.InstancesOf("NSenemy_0_083");
    ASSERT_EQ(serpents.size(), 3u);
    std::vector<double> surfaces;
    // The serpents are inert and draw nothing, so the test gives each a surface. The handles are
    // copied out because the instances that hold them are gone after the change of cell, while
    // surface_exists needs the numbers.
    for (CInstance* s : serpents) {
        surfaces.push_back(Num(B("surface_create", {Real(256), Real(256)})));
        game.Set(s, "medusa_surf", Real(surfaces.back()));
    }
    Into("y");
    for (double s : surfaces)
        EXPECT_FALSE(vsl::Truthy(B("surface_exists", {Real(s)}))) << s;
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_083").empty());
}

// Prepare asks the virtual WithElevators, so overriding it is enough to let the shutter, the
// elevator and its two layers run their own code in place of the inert ones.
class Stage2Elevators : public Stage2Test {
protected:
    bool WithElevators() const override { return true; }
};

TEST_F(Stage2Elevators, GoingXPXLeavesOneElevatorWithOneLayerPair) {
    game.Frame();
    // The cell x is entered twice, with a further frame each time for the elevator's own steps. A
    // front or back layer that outlived its elevator would make the counts below 2.
    for (const char* letter : {"x", "p", "x"}) {
        Into(letter);
        game.Frame();
    }
    EXPECT_EQ(game.InstancesOf("gimmick_elevator").size(), 1u);
    EXPECT_EQ(game.InstancesOf("gimmick_elevator_front").size(), 1u);
    EXPECT_EQ(game.InstancesOf("gimmick_elevator_back").size(), 1u);
    EXPECT_TRUE(game.RuntimeErrors().empty());
}

// --- key areas ---------------------------------------------------------------------------

TEST_F(Stage2Test, TheTowerAndItsLiftStandOnlyInTheKeyAreas) {
    // A liftX of 0 means that no lift is expected. The rows probe the edges: column 8 with row 18
    // has the tower while 8,19 has not, and 12,17 has the second lift while 13,17 has neither.
    const struct {
        double column, row;
        bool tower;
        double liftX, liftY;
    } cases[] = {{6, 17, true, 2880, 1792},   {8, 18, true, 2880, 1792},   {7, 18, true, 2880, 1792},
                 {10, 16, false, 5440, 1408}, {12, 17, false, 5440, 1408}, {9, 17, false, 0, 0},
                 {8, 19, false, 0, 0},        {13, 17, false, 0, 0}};
    game.Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        // Going back to 0,0 for a frame removes the lift of the row before. Otherwise three tower
        // rows in a row would find one already standing, and LastMade would have no new record
        // after the log is cleared.
        MapCell(0, 0);
        game.Frame();
        game.instanceLog.clear();
        MapCell(c.column, c.row);
        game.Frame();
        game.Frame(); // nothing more while the lift stands
        EXPECT_EQ(game.InstancesOf("stage02_fifthkey_back").size(), c.tower ? 1u : 0u);
        const std::vector<CInstance*> lifts = game.InstancesOf("stage02_fifthkey_move_platform");
        ASSERT_EQ(lifts.size(), c.liftX != 0 ? 1u : 0u);
        if (c.tower) {
            const GameHarness::InstanceRecord* tower = LastMade("stage02_fifthkey_back");
            ASSERT_NE(tower, nullptr);
            EXPECT_EQ(tower->x, 2880);
            EXPECT_EQ(tower->y, 1632);
            EXPECT_EQ(tower->depth, 800);
        }
        if (!lifts.empty()) {
            EXPECT_EQ(X(lifts[0]), c.liftX);
            EXPECT_EQ(Y(lifts[0]), c.liftY);
        }
    }
    MapCell(0, 0);
    game.Frame();
    EXPECT_TRUE(game.InstancesOf("stage02_fifthkey_move_platform").empty());
}

// --- the card, the music, the tutorials and the shop staff -------------------------------

TEST_F(Stage2Test, TheMusicAtStep10OnLaterVisitsAndTheCardWithMusicAt200OnTheFirst) {
    // "quiet" is no track of the stage, so finding it unchanged after nine frames proves the
    // controller has not yet touched the music. The tenth frame then starts bgm02.
    game.SetGlobal("music_play", Text("quiet"));
    game.Frames(9);
    EXPECT_TRUE(Music("quiet"));
    game.Frame();
    EXPECT_TRUE(Music("bgm02"));
    EXPECT_TRUE(game.InstancesOf("story_dice_ob").empty());
}

TEST_F(Stage2Test, AFirstVisitShowsTheCardAtOnceAndStartsTheMusicAt200) {
    // This undoes the later visit set by SetUp and must come before the first frame, which already
    // shows the card. The frames add up as 1 + 198 = 199 still quiet, then the 200th starts the
    // music and writes the slot.
    Slot(231, Text("#"));
    game.SetGlobal("music_play", Text("quiet"));
    game.Frame();
    EXPECT_EQ(game.InstancesOf("story_dice_ob").size(), 1u);
    EXPECT_EQ(Of(Input(), "ignore_A"), 1);
    game.Frames(198);
    EXPECT_TRUE(Music("quiet"));
    game.Frame();
    EXPECT_TRUE(Music("bgm02"));
    EXPECT_TRUE(SlotIs(231, "1"));
}

TEST_F(Stage2Test, EachSkillTutorialNeedsItsProgressAndItsSkills) {
    HoldBoxes();
    const struct {
        const char* progress;
        double skills;
        const char* message;
        const char* done;
    } cases[] = {
        {"#", 0, "", ""}, {"#", 1, "#ra20", "1"}, {"1", 1, "", ""}, {"1", 2, "#ra21", "2"}, {"2", 3, "", ""}};
    game.Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.progress << " " << c.skills);
        Into("y");
        CloseBoxes();
        Destroy("manual_ob");
        // The controller's flags from the case before are put back to 0, so each row depends only
        // on its own progress and skill count. With progress "1", one skill shows nothing, while
        // two show #ra21 and move the slot to "2".
        for (const char* flag : {"ivent_bool14a", "ivent_bool17a", "ivent_bool14c", "ivent_bool17c"})
            game.Set(Ctl(), flag, Real(0));
        Slot(213, Text(c.progress));
        game.SetGlobal("skill_total", Real(c.skills));
        game.Frame();
        EXPECT_EQ(Box(), c.message);
        Into("q");
        if (*c.done != 0)
            EXPECT_TRUE(SlotIs(213, c.done));
        else
            EXPECT_TRUE(SlotIs(213, c.progress));
    }
}

TEST_F(Stage2Test, AnOldSingleShopFlagBecomesNineCharactersAndTheStaffMeetsHerOnce) {
    HoldBoxes();
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"1", "100000000"}, {"#", "000000000"}, {"0100", "000000000"}, {"01000", "01000"}};
    // A lone "1" keeps its flag as the first of nine characters. Otherwise length decides among
    // these rows: "0100", with four, is replaced by nine zeros, while "01000", with five, is left
    // as it is.
    for (const auto& c : cases) {
        Slot(217, Text(c.before));
        game.Frame();
        EXPECT_TRUE(SlotIs(217, c.after)) << c.before;
    }
    Slot(217, Text("000000000"));
    // The room's own shop staff.
    CInstance* staff = One("purchase_staff");
    ASSERT_NE(staff, nullptr);
    // At 1000 pixels from the staff she is only being led and the staff is invisible. At 300 the
    // meeting starts, and the message opens on its 90th frame, 1 + 89.
    At(X(staff) - 1000, Y(staff));
    Into("!");
    EXPECT_EQ(Of(staff, "image_alpha"), 0);
    EXPECT_EQ(Of(Input(), "v_button_right"), 1);
    EXPECT_EQ(Of(Input(), "ignore_A"), 1);
    At(X(staff) - 300, Y(staff));
    game.Frame();
    EXPECT_EQ(Of(staff, "image_alpha"), 1);
    EXPECT_EQ(game.InstancesOf("surface_noiz_effect").size(), 1u);
    game.Frames(89);
    EXPECT_EQ(Box(), "#s02");
}

// --- the hooded boss's encounters --------------------------------------------------------

struct EncounterCase {
    const char* cell;
    int32_t slot;
    // The encounter arms when her x is at the trigger or left of it. In both rows the boss appears
    // 80 to the left, as in 1920 - 80 = 1840, and the trigger is midway between the walls: (1312 +
    // 2528) / 2 = 1920.
    double trigger, bossX, bossY;
    bool arena;
    const char* message;
    double story;
    double wallLeft, wallRight, wallY;
    const char* armed;
    const char* counter;
};
const EncounterCase kEncounters[] = {
    {"E", 233, 1920, 1840, 3168, false, "#s30", 5, 1312, 2528, 3120, "ivent_bool00a", "ivent_bool00g"},
    {"V", 234, 3840, 3760, 640, true, "#s37", 7, 3232, 4448, 624, "ivent_bool01a", "ivent_bool01g"},
};

TEST_F(Stage2Test, AnEncounterArmsAtItsLineCountsWhileSheStandsAndOpensTheFight) {
    HoldBoxes();
    game.Frame();
    for (const EncounterCase& c : kEncounters) {
        SCOPED_TRACE(c.cell);
        // One pixel right of the line must not arm the encounter, and the line itself must, so the
        // bound is inclusive.
        At(c.trigger + 1, 2000);
        Into(c.cell);
        EXPECT_EQ(Of(Ctl(), c.armed), 0);
        At(c.trigger, 2000);
        game.Frame();
        EXPECT_EQ(Of(Ctl(), c.armed), 1);
        EXPECT_EQ(Of(Input(), "ignore_A"), 1);
        EXPECT_EQ(Of(One("scroll"), "v_scrollx"), c.trigger);
        EXPECT_EQ(Of(One("scroll"), "scroll_mode"), 1);
        // ground_D at 1 holds the counter at 0 although the encounter is armed. Back at 0, the
        // first counted frame makes the boss, the 20th (1 + 19) changes the music to ivent02 and
        // the 90th (20 + 70) opens the message.
        game.Set(Heroine(), "ground_D", Real(1));
        game.Frames(3);
        EXPECT_EQ(Of(Ctl(), c.counter), 0) << "in the air";
        game.Set(Heroine(), "ground_D", Real(0));
        game.instanceLog.clear();
        game.Frame();
        const GameHarness::InstanceRecord* boss = LastMade("NSenemy_0_110");
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->x, c.bossX);
        EXPECT_EQ(boss->y, c.bossY);
        EXPECT_EQ(boss->depth, 110);
        CInstance* hooded = One("NSenemy_0_110");
        EXPECT_EQ(Of(hooded, "image_xscale"), -1);
        // Only the V row has limits for the boss. They lie 64 inside the walls: 3232 + 64 = 3296
        // and 4448 - 64 = 4384.
        if (c.arena) {
            EXPECT_EQ(Of(hooded, "x_set_left"), 3296);
            EXPECT_EQ(Of(hooded, "x_set_right"), 4384);
            EXPECT_EQ(Of(hooded, "y_set_bottom"), 672);
        }
        EXPECT_TRUE(Music("4"));
        EXPECT_EQ(game.InstancesOf("surface_noiz_effect").size(), 1u);
        game.Frames(19);
        EXPECT_EQ(Of(Heroine(), "player_dir"), -1);
        EXPECT_EQ(Of(Input(), "v_button07"), 1);
        EXPECT_EQ(Of(Heroine(), "ivent_action"), 1);
        EXPECT_TRUE(Music("ivent02"));
        game.Frames(70);
        EXPECT_EQ(Box(), c.message);
        Reading();
        game.Frames(3);
        EXPECT_FALSE(SlotIs(c.slot, "1")) << "the message is still open";
        EndBox();
        game.instanceLog.clear();
        game.Frame();
        EXPECT_EQ(Of(One("gauge"), "boss_mode"), 1);
        EXPECT_TRUE(Music("boss00"));
        EXPECT_EQ(Of(Input(), "ignore_A"), 0);
        EXPECT_TRUE(SlotIs(c.slot, "1"));
        EXPECT_EQ(Num(game.GetGlobal("notsave")), c.story);
        EXPECT_EQ(Of(Ctl(), c.armed), 0);
        std::vector<CInstance*> walls = game.InstancesOf("boss_brock_ob");
        ASSERT_EQ(walls.size(), 2u);
        std::sort(walls.begin(), walls.end(), [](CInstance* a, CInstance* b) { return a->id < b->id; });
        EXPECT_EQ(X(walls[0]), c.wallLeft);
        EXPECT_EQ(Of(walls[0], "image_xscale"), -1);
        EXPECT_EQ(X(walls[1]), c.wallRight);
        EXPECT_EQ(Y(walls[1]), c.wallY);
        // Clears the arena for the next row and for the last check. She still stands at the
        // trigger in the same cell, so only the slot, now "1", keeps the boss from coming again.
        Destroy("boss_brock_ob");
        Destroy("NSenemy_0_110");
        Destroy("surface_noiz_effect");
        CloseBoxes();
        game.Frame();
        EXPECT_TRUE(game.InstancesOf("NSenemy_0_110").empty()) << "once only";
    }
}

TEST_F(Stage2Test, AnEncounterSeenBeforeShowsNoMessageAndFightsAt91) {
    HoldBoxes();
    game.SetGlobal("notsave", Real(5));
    // She is already left of 1920, so the encounter arms on the frame that enters the cell, and
    // she stands, so counting starts with the next. notsave at 5 equals this encounter's story
    // value, which leaves the message out.
    At(1900, 3168);
    Into("E");
    game.Frames(90);
    EXPECT_EQ(Box(), "");
    EXPECT_FALSE(SlotIs(233, "1"));
    game.Frame();
    EXPECT_TRUE(SlotIs(233, "1"));
    EXPECT_EQ(Num(game.GetGlobal("notsave")), 5);
}

TEST_F(Stage2Test, TheCameraFollowsABossOnlyWhileItHoldsAndSetsCameraVs) {
    game.Frame();
    for (const char* boss : {"NSenemy_0_100", "NSenemy_0_110", "NSenemy_0_120"}) {
        SCOPED_TRACE(boss);
        CInstance* b = Make(boss, 9000, 2000);
        // Put back to 0 for each boss, or the 8500 left by the one before would satisfy the later
        // check. 8500 is the boss's 9000 less 500.
        game.Set(One("scroll"), "v_scrollx", Real(0));
        game.Frame();
        EXPECT_EQ(Of(One("scroll"), "v_scrollx"), 0) << "no camera_vs yet";
        game.Set(b, "camera_vs", Real(1));
        game.Frame();
        EXPECT_EQ(Of(One("scroll"), "v_scrollx"), 8500);
        EXPECT_EQ(Of(One("scroll"), "wall_mode"), 1);
        Destroy(boss);
    }
    EXPECT_TRUE(game.RuntimeErrors().empty());
}

// --- the villains ------------------------------------------------------------------------

TEST_F(Stage2Test, TheVillainsComeOnlyAfterBAndLeaveTheItemAndTheStageMusic) {
    HoldBoxes();
    At(4100, 3872);
    // Entering A before B gives the ordinary cell with its three serpents. Only after B has been
    // visited does the same letter bring the scene instead, so the order of these three moves is
    // the condition under test.
    Into("A");
    EXPECT_TRUE(game.InstancesOf("ex_villain00").empty()) << "B not seen";
    EXPECT_EQ(game.InstancesOf("NSenemy_0_083").size(), 3u);
    Into("B");
    Into("A");
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_083").empty()) << "the serpents give way";
    CInstance* first = One("ex_villain00");
    CInstance* second = One("ex_villain01");
    EXPECT_EQ(X(first), 3760);
    EXPECT_EQ(X(second), 3600);
    EXPECT_EQ(Y(second), 3872);
    EXPECT_EQ(Of(second, "image_xscale"), -1);
    EXPECT_EQ(Of(Input(), "ignore_A"), 1);
    EXPECT_TRUE(Music("1"));
    game.Frames(60);
    EXPECT_EQ(Box(), "#s34");
    EXPECT_TRUE(Music("ivent02"));
    Reading();
    game.Frames(2);
    EXPECT_NE(Of(first, "sprite_index"), 705) << "the talk goes on";
    EndBox();
    game.Frame();
    EXPECT_EQ(Of(first, "sprite_index"), 705);
    CloseBoxes();
    game.Frames(39);
    EXPECT_EQ(game.InstancesOf("ivent_item_00").size(), 1u);
    EXPECT_NEAR(Of(Ctl(), "ivent_bool02f"), 5, 1e-5);
    // The second villain is inert and never changes its own picture, so the test sets the sprite
    // the controller waits for. Over the next 20 frames ivent_bool02f goes from 5 to 1, on average
    // 0.2 a frame, hence the tolerance for rounding.
    game.Set(second, "sprite_index", Real(535));
    game.Frames(20);
    EXPECT_NEAR(Of(Ctl(), "ivent_bool02f"), 1, 1e-5);
    game.Frames(60);
    EXPECT_EQ(Box(), "#s36");
    Reading();
    game.Frames(2);
    EXPECT_NE(Of(first, "sprite_index"), 920);
    EndBox();
    game.Frame();
    EXPECT_EQ(Of(first, "sprite_index"), 920);
    EXPECT_FALSE(SlotIs(238, "1"));
    // An inert villain cannot leave by itself, so its removal is done by hand. Until it is gone
    // slot 238 stays unset; one frame later the slot is written and control, camera and stage
    // music are returned.
    Destroy("ex_villain00");
    game.Frame();
    EXPECT_TRUE(SlotIs(238, "1"));
    EXPECT_EQ(Of(Input(), "ignore_A"), 0);
    EXPECT_EQ(Of(One("scroll"), "scroll_mode"), 0);
    EXPECT_TRUE(Music("bgm02"));
}

// --- the exits ---------------------------------------------------------------------------

TEST_F(Stage2Test, EachExitSendsHerOnEveryStepSheStandsInIt) {
    const struct {
        double x, y, room, entry;
    } exits[] = {{13504, 4224, 6, 1}, {13504, 3840, 5, 2}, {6464, 928, 5, 3}, {3136, 640, 8, 0}};
    game.Frame();
    for (const auto& e : exits) {
        CInstance* task = One("stage_task");
        At(e.x - 20, e.y);
        // All the values an exit writes are reset before each of the two steps, so the second pass
        // shows that it writes them again. mapchange_pos goes to -1 and not 0, because 0 is a real
        // entry in the last row.
        for (int step = 0; step < 2; ++step) {
            game.Set(task, "blackfade", Real(0));
            game.Set(task, "goto_room", Real(0));
            game.SetGlobal("mapchange_pos", Real(-1));
            game.Set(Input(), "ignore_A", Real(0));
            game.Frame();
            EXPECT_EQ(Of(task, "blackfade"), 1);
            EXPECT_EQ(Of(task, "goto_room"), e.room);
            EXPECT_TRUE(Music("3"));
            EXPECT_EQ(Num(game.GetGlobal("mapchange_pos")), e.entry);
            EXPECT_EQ(Of(Input(), "ignore_A"), 1);
        }
        // Stops the fade begun by the last step, so that it does not run on into the next exit's
        // checks.
        game.Set(task, "blackfade", Real(0));
        game.Set(task, "blackcount", Real(0));
        game.Set(task, "black_inval", Real(0));
    }
}

} // namespace
