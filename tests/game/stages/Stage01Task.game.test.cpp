// The stage-1 controller in the generated stage-1 room: the cells it clears
// and fills, its step counter under the pause, the restored save's scene,
// the story card and the music, the exits, the story scenes, the boss
// fights and the tutorials. The camera, the heroine, her picture, the
// status display and what the cells create stand still (inert) with the
// variables the controller reads set by name, so each test moves the cell
// letter and the heroine itself.
#include <algorithm>
#include <map>
#include <string>

#include "StagesFixture.h"
#include "game/GameTestValues.h"
#include "game/system/game_values.h"

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

// The order matters: the clearing test compares the controller's destroy log with this list entry
// by entry. NSenemy_0_060 is not in it, because that boss outlives a change of cell. The counting
// test also uses the list as a filter for what the spawn table makes.
const char* const kClearList[] = {
    "NSenemy_0_050", "NSenemy_0_014",    "NSenemy_0_030",     "NSenemy_0_031",        "NSenemy_0_032",
    "NSenemy_0_033", "NSenemy_0_034",    "NSenemy_0_035",     "NSenemy_0_036",        "NSenemy_0_035a",
    "NSenemy_0_037", "NSenemy_0_038",    "NSenemy_0_039",     "NSenemy_0_040",        "NSenemy_0_041",
    "NSenemy_0_042", "collision_viewout", "maguma_nagare_ob", "break_bridge_ob",      "magnet_ob",
    "NSenemy_a_001", "NSenemy_a_00",     "NSenemy_a_003",     "gimmick_shutter_gia_ob", "gimmick_shutter_rot_gia"};

// Every cell letter of the stage with a row in its spawn table.
const char* const kLetters[] = {"a", "b", "c", "d", "e", "g", "y", "z", "A", "D", "E", "j", "m", "t",
                                "G", "F", "$", "h", "k", "n", "o", "p", "r", "s", "u", "v", "x", "B"};

// The controller runs for real while its neighbours stand still, so a value a test writes into a
// neighbour stays until the controller or the test changes it. That is why the tests can set a
// variable back to a marker and see whether the controller writes it again.
class Stage1Test : public StageTest {
protected:
    void Prepare() override {
        for (const char* held : {"scroll", "boss_kaze_par_ob", "boss_fire_par_ob", "player", "player_vision", "gauge", "story_dice_ob", "surface_noiz_effect",
                                 "manual_ob", "enemy_status_ob", "stage01_maguma",
                                 "stage01_frex_background", "stage01_clock", "NSenemy_0_060", "boss_brock_ob",
                                 "ex_mentor01", "ex_villain00", "NSenemy_0_070", "purchase_staff"})
            game.Inert(held);
        // What a cell creates only has to exist.
        for (const char* listed : kClearList)
            game.Inert(listed);
        // The instance log is what the tests read back as "create" and "destroy" lines and as
        // counts per object.
        game.LogInstances();
    }
    // The order counts here. The slots and globals have to be in place before the room is entered,
    // and the heroine, the gauge and the scroll can only be given variables once the room has
    // created them.
    void SetUp() override {
        StageTest::SetUp();
        // What a new run holds when it enters the stage.
        for (int32_t k = 0; k < 400; ++k)
            Slot(k, Text("#"));
        // These start at zero because the scenes branch on them: exaction decides on the mentor,
        // notsave on the twin fight's message and the villain, skill_total and attribute on the
        // tutorials.
        for (const char* zero : {"attribute", "skill_total", "exaction", "notsave", "notsave2"})
            game.SetGlobal(zero, Real(0));
        Enter(kStage1Room);
        for (const char* v : {"velocity_A", "ground_D", "player_dir", "pause", "pauseon", "resume"})
            game.Set(Heroine(), v, Real(0));
        // This spot lies outside all three exits, so a test that never moves her does not start a
        // room change.
        At(3000, 2000);
        for (const char* v : {"xx", "yy", "item_get", "boss_mode"})
            game.Set(One("gauge"), v, Real(0));
        game.Set(One("scroll"), "vertical_shake", Real(0));
        // A later visit: no story card unless a test asks for the first.
        Slot(222, Text("1"));
        Cell("#");
        // Entering the room creates instances of its own. The log is emptied last, so a test sees
        // only what its own steps create or destroy.
        game.instanceLog.clear();
    }
    CInstance* Ctl() { return One("stage01_task"); }
    // A neighbour placed at the room's corner, standing still.
    CInstance* Make(const char* object) {
        // instance_create_depth answers with an id, and Find turns that into the instance, so the
        // caller can set and read variables on this very one even when others of the same object
        // exist.
        return game.Find(game::scripts::IdOf(
            B("instance_create_depth", {Real(0), Real(0), Real(0), B("asset_get_index", {Text(object)})})));
    }
};

// --- cells -----------------------------------------------------------------------------

TEST_F(Stage1Test, APausedChangeIsSeenOnTheFirstUnpausedStepWhichSpawnsTheCellAndClearsTheVeil) {
    // The letter changes while the game is paused. The controller must not take the change in
    // during the three paused steps, nor lose it: room_count stays 0 and blackcount stays 100
    // until the first step without the pause.
    Pause(true);
    Cell("o");
    game.Frames(3);
    EXPECT_EQ(Of(Ctl(), "room_count"), 0);
    EXPECT_EQ(Of(Ctl(), "blackcount"), 100);
    EXPECT_TRUE(Created().empty());
    Pause(false);
    game.Frame();
    EXPECT_EQ(Of(Ctl(), "room_count"), 1);
    EXPECT_EQ(Of(Ctl(), "blackcount"), 0);
    // The whole map is compared, so an extra object of another kind fails the test as well.
    // Reading it also empties the log, which lets the next check expect nothing after one more
    // step.
    EXPECT_EQ(Created(), (std::map<std::string, int>{{"NSenemy_0_034", 2}}));
    game.Frame(); // the same letter: nothing more
    EXPECT_TRUE(Created().empty());
}

TEST_F(Stage1Test, AChangeClearsTheListedKindsInListOrderThenFillsTheNewCellInOrderAtDepth500) {
    // One step on the starting letter "#" comes first, so the change to "c" is the only one the
    // controller sees once the instances below are placed.
    game.Frame();
    for (const char* listed : kClearList)
        B("instance_create_depth", {Real(0), Real(0), Real(0), B("asset_get_index", {Text(listed)})});
    // The result is dropped on purpose: this empties the log of the creations just made, so that
    // the next reading starts with the controller's own first destroy.
    Log();
    Cell("c");
    game.Frame();
    std::vector<std::string> got = Log();
    std::vector<std::string> want;
    for (const char* listed : kClearList)
        want.push_back(std::string("destroy ") + listed);
    // These are the rows of cell "c" in creation order, with the six NSenemy_0_035a before the one
    // NSenemy_0_035. A row moved within the table fails here even if the counts stay the same.
    for (const char* made : {"NSenemy_a_00", "NSenemy_a_001", "NSenemy_0_035a", "NSenemy_0_035a", "NSenemy_0_035a",
                             "NSenemy_0_035a", "NSenemy_0_035a", "NSenemy_0_035a", "collision_viewout",
                             "NSenemy_0_035"})
        want.push_back(std::string("create ") + made);
    EXPECT_EQ(got, want);
    for (CInstance* made : game.InstancesOf("NSenemy_0_035a"))
        EXPECT_EQ(Num(vsl::Get(made, game::scripts::bv_depth)), 500);
    // One is enough to find it: the NSenemy_a_001 placed above was destroyed by the change, and
    // cell "c" makes a single new one.
    CInstance* stretch = One("NSenemy_a_001");
    EXPECT_EQ(X(stretch), 7808);
    EXPECT_EQ(Y(stretch), 1152);
    EXPECT_EQ(Of(stretch, "ypos"), 128);
    EXPECT_EQ(Of(stretch, "attribute"), 0);
    EXPECT_EQ(Of(One("NSenemy_a_00"), "xscale"), 16);
}

TEST_F(Stage1Test, InCellDAllTwelveSegmentsComeBeforeEitherHead) {
    // Cell "d" holds two heads, and all the segments of both must exist before the first of them:
    // 2 hazard rows, then 12 segments, then 2 heads, 16 creations in all. Six segments and a head,
    // made twice over, would give the same counts but fail the comparison.
    Into("d");
    std::vector<std::string> got;
    for (const std::string& line : Log()) // the placed instances of the listed kinds go first
        if (line.rfind("create ", 0) == 0) got.push_back(line);
    std::vector<std::string> want = {"create NSenemy_a_00", "create NSenemy_a_001"};
    for (int i = 0; i < 12; ++i)
        want.push_back("create NSenemy_0_035a");
    want.push_back("create NSenemy_0_035");
    want.push_back("create NSenemy_0_035");
    EXPECT_EQ(got, want);
}

TEST_F(Stage1Test, WhatEachLetterCreates) {
    // Each row gives a letter and the exact number of each object it creates. An empty map means
    // that the change only clears, as for "!" and "Z".
    const struct {
        const char* letter;
        std::map<std::string, int> made;
    } cases[] = {
        {"a", {{"NSenemy_a_00", 1}, {"NSenemy_0_039", 4}}},
        {"A", {{"NSenemy_a_00", 4}, {"NSenemy_a_001", 2}, {"NSenemy_0_033", 5}, {"NSenemy_0_038", 2}, {"NSenemy_0_034", 3}}},
        {"e", {{"NSenemy_a_00", 1}, {"collision_viewout", 1}, {"NSenemy_0_039", 2}, {"NSenemy_0_038", 2}}},
        {"E", {{"NSenemy_a_00", 4}, {"NSenemy_0_037", 3}, {"NSenemy_0_033", 4}}},
        {"g", {{"NSenemy_a_00", 1}, {"NSenemy_a_001", 2}, {"NSenemy_0_035a", 12}, {"collision_viewout", 4},
               {"NSenemy_0_035", 2}, {"NSenemy_0_032", 1}, {"NSenemy_0_039", 2}, {"NSenemy_0_038", 2}}},
        {"G", {{"gimmick_shutter_rot_gia", 1}, {"gimmick_shutter_gia_ob", 1}, {"magnet_ob", 1}}},
        {"t", {{"NSenemy_a_001", 2}, {"break_bridge_ob", 4}, {"maguma_nagare_ob", 1}, {"NSenemy_0_041", 4}}},
        {"$", {{"NSenemy_a_003", 1}, {"maguma_nagare_ob", 1}}},
        {"I", {{"NSenemy_0_050", 1}, {"NSenemy_0_060", 1}}}, // the twin bosses' scene, not the table
        {"!", {}},
        {"Z", {}},
    };
    game.Frame();
    for (const auto& c : cases) {
        Into(c.letter);
        std::map<std::string, int> made = Created();
        // The walls belong to the arena scene that "I" starts while she stands left of 6400, not
        // to the cell's contents. For the other letters there is nothing to erase and the call
        // does nothing.
        made.erase("boss_brock_ob");
        EXPECT_EQ(made, c.made) << c.letter;
        // The controller does not clear this boss on a change of cell, so the test removes it
        // before the next letter.
        Destroy("NSenemy_0_060");
    }
}

TEST_F(Stage1Test, TheTableHoldsTwoHundredFifteenCreationsInTwentyEightCells) {
    // The sum guards the table as a whole, while the test above checks single cells exactly. "I"
    // is left out of kLetters because its NSenemy_0_050 is a cleared kind and would be counted
    // although a scene makes it.
    game.Frame();
    int total = 0;
    for (const char* letter : kLetters) {
        Into(letter);
        int n = 0;
        // Only the cleared kinds count towards the total. Whatever a scene adds in the same step,
        // such as the arena walls in "F", is passed over.
        for (const auto& made : Created())
            if (std::find_if(std::begin(kClearList), std::end(kClearList), [&](const char* listed) {
                    return made.first == listed;
                }) != std::end(kClearList))
                n += made.second;
        // A letter that creates nothing is reported by name here, where the total alone would only
        // show that some cell differs.
        EXPECT_GT(n, 0) << letter;
        total += n;
    }
    // Both numbers belong together: a new cell in the table needs its letter in kLetters, and its
    // creations added to the total.
    EXPECT_EQ(std::size(kLetters), 28u);
    EXPECT_EQ(total, 215);
}

TEST_F(Stage1Test, ANameWithoutARowOnlyClears) {
    // Cell "y" is entered first so that there is something to clear, and its own log is thrown
    // away before the unknown letter comes.
    Into("y");
    Log();
    Into("?");
    // rfind with position 0 works as a starts-with test: it gives 0 for a line that begins with
    // "destroy " and npos for any other, so a single creation fails the check.
    for (const std::string& line : Log())
        EXPECT_EQ(line.rfind("destroy ", 0), 0u) << line;
    for (const char* listed : kClearList)
        EXPECT_TRUE(game.InstancesOf(listed).empty()) << listed;
}

TEST_F(Stage1Test, GoingBackToACellLeavesOneSetOfHazardRows) {
    // The second entry into "A" must find the cell emptied. The expected 4 and 2 are what one
    // entry makes; if the rows of the first visit had stayed, there would be at least 8 and 4.
    for (const char* letter : {"A", "B", "A"})
        Into(letter);
    EXPECT_EQ(game.InstancesOf("NSenemy_a_00").size(), 4u);
    EXPECT_EQ(game.InstancesOf("NSenemy_a_001").size(), 2u);
}

TEST_F(Stage1Test, EachGateHangsOnTheGearMadeJustBeforeItWithARopeOfItsOwn) {
    Into("j");
    std::vector<CInstance*> gears = game.InstancesOf("gimmick_shutter_rot_gia");
    std::vector<CInstance*> gates = game.InstancesOf("gimmick_shutter_gia_ob");
    ASSERT_EQ(gears.size(), 2u);
    ASSERT_EQ(gates.size(), 2u);
    // Ids rise in the order of creation, so sorting by id gives that order whatever order
    // InstancesOf returns. The checks on ids below then prove the sequence gear, gate, gear.
    auto byId = [](CInstance* a, CInstance* b) { return a->id < b->id; };
    std::sort(gears.begin(), gears.end(), byId);
    std::sort(gates.begin(), gates.end(), byId);
    EXPECT_LT(gears[0]->id, gates[0]->id);
    EXPECT_LT(gates[0]->id, gears[1]->id);
    // end_ob holds the id of the gear the gate hangs on. Each gate must point at the gear of its
    // own pair and not both at the same one.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Of(gates[i], "end_ob"), gears[i]->id);
    EXPECT_EQ(Of(gates[0], "rope_array", 2), -12);
    EXPECT_EQ(Of(gates[1], "rope_array", 2), 12);
    // Writing into the first gate's rope and reading the second shows that the two do not share
    // one array. With a shared array the second gate would read 99 here in place of -112.
    game.Set(gates[0], "rope_array", Real(99), 1);
    EXPECT_EQ(Of(gates[1], "rope_array", 1), -112) << "each gate has its own rope";
    EXPECT_EQ(X(gates[0]), 6928);
    EXPECT_EQ(X(gears[1]), 7200);
}

// --- the restored save, the story card, the music and the exits --------------------------

class Stage1Load : public Stage1Test {
protected:
};

TEST_F(Stage1Load, TheSceneShowsItsPosesAndEndsAt240WithTheMessageTheFirstTime) {
    HoldBoxes();
    Slot(222, Text("1"));
    Loading();
    // The pose of each step is kept so that both sides of a change can be checked afterwards: 149
    // up to step 29 and 151 from step 30, then 151 up to step 199 and 155 at step 200.
    std::map<int, double> poses;
    for (int step = 1; step <= 240; ++step) {
        game.Frame();
        poses[step] = Anim();
        // Her input must stay blocked through step 239. Step 240 is left out because the scene
        // hands the input back in that step, which is checked after the loop.
        if (step < 240) {
            ASSERT_EQ(Of(Input(), "ignore_A"), 1) << step;
        }
    }
    EXPECT_EQ(poses[1], 149);
    EXPECT_EQ(poses[29], 149);
    EXPECT_EQ(poses[30], 151);
    EXPECT_EQ(poses[199], 151);
    EXPECT_EQ(poses[200], 155);
    EXPECT_EQ(Of(One("stage_task"), "load_mode"), 0);
    EXPECT_EQ(Of(Input(), "ignore_A"), 0);
    EXPECT_EQ(Box(), "#s21");
    EXPECT_TRUE(SlotIs(223, "1"));
    EXPECT_EQ(Num(game.GetGlobal("notsave2")), 1);
}

TEST_F(Stage1Load, AMovingHeroineEndsItAtOnce) {
    HoldBoxes();
    Slot(222, Text("1"));
    Loading();
    // Any speed on her cuts the scene short: in a single step load_anim goes to 240, its end
    // value, and load_mode to 0. The message still comes, since slot 223 is unset here.
    game.Set(Heroine(), "velocity_A", Real(2));
    game.Frame();
    EXPECT_EQ(Of(Ctl(), "load_anim"), 240);
    EXPECT_EQ(Of(One("stage_task"), "load_mode"), 0);
    EXPECT_EQ(Box(), "#s21");
}

TEST_F(Stage1Load, TheKeysSkipItOnlyOnceTheMessageWasSeen) {
    HoldBoxes();
    Slot(222, Text("1"));
    // Slot 223 records that the message was seen. Unseen, the key does nothing and the count goes
    // from 5 to 6. Seen, the same key moves it to 239 with pose 218 and gives the input back, and
    // one more step ends the scene.
    for (const bool seen : {false, true}) {
        SCOPED_TRACE(seen);
        Slot(223, seen ? Text("1") : Text("#"));
        game.Set(Ctl(), "load_anim", Real(0));
        Loading();
        game.Frames(5);
        game.Set(Heroine(), "super_down", Real(0));
        // The key is down for the current step only, as the first and the last frame given are the
        // same.
        game.HoldKey(39, game.FrameCount(), game.FrameCount()); // right
        game.Frame();
        EXPECT_EQ(Of(Ctl(), "load_anim"), seen ? 239 : 6);
        EXPECT_EQ(Anim(), seen ? 218 : 149);
        EXPECT_EQ(Of(Heroine(), "super_down"), seen ? 1 : 0);
        EXPECT_EQ(Of(Input(), "ignore_A"), seen ? 0 : 1);
        if (seen) {
            game.Frame();
            EXPECT_EQ(Of(One("stage_task"), "load_mode"), 0);
        }
        // The unseen pass stops in the middle of the scene, at count 6, so the load has to be
        // ended by hand before the next pass starts it afresh.
        game.Set(One("stage_task"), "load_mode", Real(0));
    }
}

TEST_F(Stage1Test, AFirstVisitShowsTheCardAtOnceAndStartsTheMusicAt200) {
    // An unset slot 222 means a first visit. The card comes on step 1, the music is still the old
    // one after 1 + 198 = 199 steps, and step 200 starts the new music and sets the slot. A single
    // card at the end shows it was not made again on the way.
    Slot(222, Text("#"));
    game.SetGlobal("music_play", Text("quiet"));
    game.Frame();
    EXPECT_EQ(game.InstancesOf("story_dice_ob").size(), 1u);
    EXPECT_EQ(Of(Input(), "ignore_A"), 1);
    game.Frames(198);
    EXPECT_TRUE(Music("quiet"));
    EXPECT_FALSE(SlotIs(222, "1"));
    game.Frame();
    EXPECT_TRUE(Music("bgm01"));
    EXPECT_TRUE(SlotIs(222, "1"));
    EXPECT_EQ(game.InstancesOf("story_dice_ob").size(), 1u);
}

TEST_F(Stage1Test, ALaterVisitStartsTheMusicAtStep10WithoutACard) {
    Slot(222, Text("1"));
    game.SetGlobal("music_play", Text("quiet"));
    game.Frames(9);
    EXPECT_TRUE(Music("quiet"));
    game.Frame();
    EXPECT_TRUE(Music("bgm01"));
    EXPECT_TRUE(game.InstancesOf("story_dice_ob").empty());
}

TEST_F(Stage1Test, EachExitSendsHerOnEveryStepSheStandsInIt) {
    // Each row holds the exit's position, the room it leads to and the value mapchange_pos takes
    // for the arrival. The test places her 20 to the left of x, so for the first row she stands at
    // 5036, 1728 and is sent to room 5 with entry 1.
    const struct {
        double x, y, room, entry;
    } exits[] = {{5056, 1728, 5, 1}, {576, 4576, 7, 0}, {4416, 480, 5, 4}};
    Slot(222, Text("1"));
    game.Frame();
    for (const auto& e : exits) {
        CInstance* task = One("stage_task");
        At(e.x - 20, e.y);
        // Everything an exit writes is reset before each of the two steps. If the controller acted
        // only when she enters the area, the second step would find the values still reset.
        for (int step = 0; step < 2; ++step) {
            game.Set(task, "blackfade", Real(0));
            game.Set(task, "goto_room", Real(0));
            game.SetGlobal("mapchange_pos", Real(-1));
            game.Set(Input(), "ignore_A", Real(0));
            game.SetGlobal("music_play", Text("bgm01"));
            game.Frame();
            EXPECT_EQ(Of(task, "blackfade"), 1);
            EXPECT_EQ(Of(task, "goto_room"), e.room);
            EXPECT_TRUE(Music("3"));
            EXPECT_EQ(Num(game.GetGlobal("mapchange_pos")), e.entry);
            EXPECT_EQ(Of(Input(), "ignore_A"), 1);
        }
        // The fade is put back to nothing, so that the next exit starts without the one before
        // still under way.
        game.Set(task, "blackfade", Real(0));
        game.Set(task, "blackcount", Real(0));
        game.Set(task, "black_inval", Real(0));
    }
    At(3000, 2000);
    game.Set(One("stage_task"), "goto_room", Real(0));
    game.Frame();
    EXPECT_EQ(Of(One("stage_task"), "goto_room"), 0) << "away from every exit";
}

// --- story ------------------------------------------------------------------------------

TEST_F(Stage1Test, LeavingITakesTheWindBossButNotTheFireBossAndTheNextEntryMakesOnlyTheMissingOne) {
    Slot(222, Text("1"));
    // She stands right of 6400, so the arena does not close and only the coming and going of the
    // two bosses is seen. The change to "t" destroys NSenemy_0_050 as a cleared kind, while
    // NSenemy_0_060 stays and must not be made a second time.
    At(6500, 3400);
    Into("I");
    EXPECT_EQ(Created(), (std::map<std::string, int>{{"NSenemy_0_050", 1}, {"NSenemy_0_060", 1}}));
    Into("t");
    Created();
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_050").empty());
    EXPECT_EQ(game.InstancesOf("NSenemy_0_060").size(), 1u);
    Into("I");
    std::map<std::string, int> made = Created();
    EXPECT_EQ(made["NSenemy_0_050"], 1);
    EXPECT_EQ(made.count("NSenemy_0_060"), 0u);
    EXPECT_EQ(game.InstancesOf("NSenemy_0_060").size(), 1u);
    EXPECT_EQ(Of(Ctl(), "ivent_bool00a"), 0) << "she stays right of 6400";
}

TEST_F(Stage1Test, TheTwinArenaClosesAndItsCountActsOnceAt30And170And180) {
    HoldBoxes();
    Slot(222, Text("1"));
    // Left of 6400 the arena closes on the step she enters the cell. That step leaves the count at
    // 1, so 28 more give 29, the next one is the release at 30, and 140 after that reach 170.
    At(6300, 3400);
    Into("I");
    EXPECT_TRUE(SlotIs(224, "1"));
    EXPECT_EQ(Of(Ctl(), "ivent_bool00a"), 1);
    EXPECT_EQ(Of(Input(), "ignore_A"), 1);
    EXPECT_TRUE(Music("1"));
    std::vector<CInstance*> walls = game.InstancesOf("boss_brock_ob");
    ASSERT_EQ(walls.size(), 2u);
    // The walls are sorted by x so that the checks on the left and the right one do not depend on
    // the order in which they were created.
    std::sort(walls.begin(), walls.end(), [&](CInstance* a, CInstance* b) { return X(a) < X(b); });
    EXPECT_EQ(X(walls[0]), 5792);
    EXPECT_EQ(Of(walls[0], "image_xscale"), -1);
    EXPECT_EQ(X(walls[1]), 7008);
    EXPECT_EQ(Of(walls[1], "image_xscale"), 1);
    CInstance* wind = One("NSenemy_0_050");
    CInstance* fire = One("NSenemy_0_060");
    // The bosses stand still here and do not make their orbs, so the test supplies one of each
    // kind for the release at 30 to act on.
    CInstance* windOrbs = Make("boss_kaze_par_ob");
    CInstance* fireOrbs = Make("boss_fire_par_ob");
    game.Set(wind, "line_mode", Real(1));
    game.Set(fire, "line_mode", Real(1));
    game.Frames(28);
    EXPECT_EQ(Of(Ctl(), "ivent_bool00b"), 29);
    EXPECT_EQ(Of(wind, "line_mode"), 1);
    game.Frame();
    for (CInstance* released : {wind, fire, windOrbs, fireOrbs})
        EXPECT_EQ(Of(released, "line_mode"), 0);
    EXPECT_EQ(Of(One("player_vision"), "sprite_anim"), 206);
    // This boss is held again by hand. If the release ran more than once, line_mode would be back
    // at 0 when it is read at the end.
    game.Set(wind, "line_mode", Real(1));
    game.Frames(140);
    EXPECT_EQ(Of(Ctl(), "ivent_bool00b"), 170);
    EXPECT_EQ(Box(), "#s17");
    EXPECT_TRUE(Music("ivent02"));
    game.Frames(5);
    EXPECT_EQ(Of(Ctl(), "ivent_bool00b"), 170) << "held while the window is open";
    CloseBoxes();
    game.Frames(10);
    EXPECT_EQ(Of(Ctl(), "ivent_bool00b"), 180);
    // This value is what makes a later twin fight leave out the message, as the next test shows.
    EXPECT_EQ(Num(game.GetGlobal("notsave")), 3);
    EXPECT_EQ(Of(Input(), "ignore_A"), 0);
    EXPECT_EQ(Of(One("gauge"), "boss_mode"), 1);
    EXPECT_TRUE(Music("boss00"));
    EXPECT_EQ(Of(One("scroll"), "scroll_mode"), 1);
    // The camera goes halfway between the middle of the arena and her: (6248 + 6552) / 2 = 6400,
    // and (6400 + 6300) / 2 = 6350.
    EXPECT_EQ(Of(One("scroll"), "v_scrollx"), ((6248.0 + 6552.0) / 2 + 6300) / 2);
    // The results of step 180 are overwritten with other values. Thirty steps later they must
    // still be there, which shows that the count going past 180 does not repeat its actions.
    game.Set(One("gauge"), "boss_mode", Real(0));
    game.SetGlobal("music_play", Text("quiet"));
    game.Frames(30);
    EXPECT_EQ(Of(wind, "line_mode"), 1) << "once";
    EXPECT_EQ(Of(One("gauge"), "boss_mode"), 0) << "once";
    EXPECT_TRUE(Music("quiet"));
    EXPECT_EQ(game.InstancesOf("boss_brock_ob").size(), 2u);
}

TEST_F(Stage1Test, ALaterTwinFightLeavesOutTheMessage) {
    Slot(222, Text("1"));
    // With notsave at 3 no window opens at 170, so nothing holds the count: 1 on entry and 200
    // steps more make 201.
    game.SetGlobal("notsave", Real(3));
    At(6300, 3400);
    Into("I");
    Make("boss_kaze_par_ob");
    Make("boss_fire_par_ob");
    game.Frames(200);
    EXPECT_EQ(Box(), "");
    EXPECT_TRUE(Music("boss00"));
    EXPECT_EQ(Of(Ctl(), "ivent_bool00b"), 201);
}

TEST_F(Stage1Test, TheMentorNeedsThreeExtraActions) {
    Slot(222, Text("1"));
    // Slot 224 marks the twin arena as already played, so "I" does not start that scene again and
    // the mentor can come instead.
    Slot(224, Text("1"));
    At(6300, 3400);
    // The two values sit on either side of the limit: 2 brings no mentor and 3 brings one.
    for (const double extra : {2.0, 3.0}) {
        game.SetGlobal("exaction", Real(extra));
        Into("I");
        game.Frames(2);
        EXPECT_EQ(game.InstancesOf("ex_mentor01").size(), extra >= 3 ? 1u : 0u) << extra;
        Cell("x");
    }
    game.Set(Heroine(), "player_dir", Real(-1));
    // No step ran while the letter was "x", so the controller does not see her leave and the
    // mentor's count goes on: 2 from the loop and 88 here make 90, where the message opens.
    Cell("I");
    game.Frames(88);
    EXPECT_EQ(Of(Ctl(), "ivent_bool01b"), 90);
    EXPECT_EQ(Box(), "#s20");
    EXPECT_TRUE(Music("ivent03"));
}

TEST_F(Stage1Test, TheVillainSceneUnlessTheDragonHasAlreadyIntroducedItself) {
    Slot(222, Text("1"));
    // With notsave at 0 the villain comes first and the dragon waits for it to go; with 4 the
    // dragon's arrival starts straight away. The controller's flags, slot 226 and the walls are
    // reset so that the second pass does not inherit the first.
    for (const double story : {0.0, 4.0}) {
        SCOPED_TRACE(story);
        game.SetGlobal("notsave", Real(story));
        Slot(226, Text("#"));
        for (const char* v : {"ivent_bool02a", "ivent_bool02b", "ivent_bool02c", "ivent_bool02d", "ivent_bool02e",
                              "ivent_bool02f", "ivent_bool02g"})
            game.Set(Ctl(), v, Real(0));
        Destroy("boss_brock_ob");
        At(1200, 4600);
        Into("F");
        Created();
        EXPECT_EQ(game.InstancesOf("boss_brock_ob").size(), 2u);
        EXPECT_EQ(Of(Ctl(), "ivent_bool02f"), story == 4 ? 0 : 1);
        // The villain is created one step after the cell is entered, when ivent_bool02f is already
        // 1.
        game.Frame();
        EXPECT_EQ(game.InstancesOf("ex_villain00").size(), story == 4 ? 0u : 1u);
        if (story != 4) {
            game.Frames(88);
            EXPECT_EQ(Box(), "#s19");
            CloseBoxes();
            // The villain stands still and would not leave by itself. The controller takes its
            // absence as the signal to go on.
            Destroy("ex_villain00");
            game.Frame(); // the villain is gone: the dragon's arrival starts
        }
        EXPECT_EQ(Of(Ctl(), "ivent_bool02c"), 1);
        game.Frames(130);
        EXPECT_EQ(game.InstancesOf("NSenemy_0_070").size(), 1u);
        EXPECT_TRUE(SlotIs(226, "1"));
        Destroy("NSenemy_0_070");
        // She leaves "F" and a step is run, so that the next pass entering "F" is a change of cell
        // again.
        Cell("x");
        game.Frame();
    }
}

TEST_F(Stage1Test, AnOldSingleShopFlagBecomesNineCharactersAndCountsAsMet) {
    HoldBoxes();
    // The slot holds nine characters. A lone "1" becomes the first of them with zeros after it, an
    // unset "#" becomes nine zeros, and a value that already has nine characters must come through
    // unchanged.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"1", "100000000"}, {"#", "000000000"}, {"010000000", "010000000"}};
    for (const auto& c : cases) {
        Slot(217, Text(c.before));
        game.Frame();
        EXPECT_TRUE(SlotIs(217, c.after)) << c.before;
    }
    // Nobody met: the room's keeper in "!" is hidden, then shown as she comes near.
    Slot(217, Text("000000000"));
    CInstance* keeper = One("purchase_staff");
    ASSERT_NE(keeper, nullptr);
    At(X(keeper) - 1000, Y(keeper));
    Into("!");
    EXPECT_EQ(Of(keeper, "image_alpha"), 0);
    EXPECT_EQ(Of(Input(), "v_button_right"), 1);
    At(X(keeper) - 300, Y(keeper));
    game.Frame();
    EXPECT_EQ(Of(keeper, "image_alpha"), 1);
    // The step on which she came near and these 89 make the 90 after which the keeper speaks.
    game.Frames(89);
    EXPECT_EQ(Box(), "#s02");
}

// --- tutorials --------------------------------------------------------------------------

TEST_F(Stage1Test, TheGearTutorialOpensInJAndFinishesInKOnlyAfterJ) {
    HoldBoxes();
    Slot(222, Text("1"));
    // Slot 227 is set only by going from "j" to "k" while the tutorial is open. "k" on its own
    // does nothing, and a detour to "h" closes the window and drops the tutorial, so "k" after it
    // does not count either.
    Into("k");
    EXPECT_FALSE(SlotIs(227, "1"));
    Into("j");
    EXPECT_EQ(Box(), "#ra24");
    Into("h");
    EXPECT_EQ(Of(One("textbox"), "out_end"), 1);
    EXPECT_EQ(Of(Ctl(), "ivent_bool03a"), 0);
    CloseBoxes();
    Into("k");
    EXPECT_FALSE(SlotIs(227, "1"));
    Into("j");
    Into("k");
    EXPECT_TRUE(SlotIs(227, "1"));
}

TEST_F(Stage1Test, TheFireTutorialWaitsForTheFireElementLeftOf4000) {
    HoldBoxes();
    Slot(222, Text("1"));
    // Two conditions must hold together: attribute at 1 and her x below 4000. The test first gives
    // the place without the element, then the element without the place, and only then both.
    At(3900, 2700);
    Into("u");
    EXPECT_EQ(Box(), "#ra25");
    EXPECT_EQ(Of(One("textbox"), "message_tutorial_color"), 255);
    game.Frames(3);
    EXPECT_FALSE(SlotIs(230, "1")) << "wind";
    game.SetGlobal("attribute", Real(1));
    At(4100, 2700);
    game.Frame();
    EXPECT_FALSE(SlotIs(230, "1")) << "right of 4000";
    At(3900, 2700);
    game.Frame();
    EXPECT_TRUE(SlotIs(230, "1"));
    EXPECT_EQ(Of(One("textbox"), "out_end"), 1);
}

TEST_F(Stage1Test, TheSkillTutorialsAskForTheirPageDuringTheItemBanner) {
    HoldBoxes();
    // Each row gives the value of slot 213 before, the number of skills, the manual page, the
    // message and the value of slot 213 after. The second row starts from the "1" that the first
    // one leaves.
    const struct {
        const char* progress;
        double skills;
        const char* page;
        const char* message;
        const char* done;
    } cases[] = {{"#", 1, "0500", "#ra20", "1"}, {"1", 2, "0501", "#ra21", "2"}};
    Slot(222, Text("1"));
    game.Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        Slot(213, Text(c.progress));
        game.SetGlobal("skill_total", Real(c.skills));
        game.Set(One("gauge"), "item_get", Real(1));
        game.Frame();
        ASSERT_EQ(game.InstancesOf("manual_ob").size(), 1u);
        EXPECT_EQ(vsl::Equal(game.Get(One("manual_ob"), "set_manual_num", 0), Text(c.page)), true);
        EXPECT_EQ(Box(), "") << "no message during the banner";
        // The page object stands still and would not close by itself. Removing it also lets the
        // check below tell whether the page is asked for a second time.
        Destroy("manual_ob");
        game.Set(One("gauge"), "item_get", Real(0));
        game.Frame();
        EXPECT_EQ(Box(), c.message);
        EXPECT_TRUE(game.InstancesOf("manual_ob").empty()) << "the page was asked for already";
        // Each tutorial ends in a cell of its own, the first in "p" and the second in "o", and
        // only then does slot 213 move on.
        Into(std::string(c.page) == "0500" ? "p" : "o");
        EXPECT_TRUE(SlotIs(213, c.done));
        CloseBoxes();
    }
}

} // namespace
