// The stage-3 controller in the generated stage-3 room: the cells it clears
// and fills, its step counter under the pause, the restored save's scene,
// the tutorials, the shop staff, the two boss arenas, the villain's scenes
// and the exit. The camera, the heroine, her picture, the status display
// and what the cells and scenes create stand still (inert) with the
// variables the controller reads set by name, so each test moves the cell
// letter and the heroine itself.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "StagesFixture.h"
#include "game/GameTestValues.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

// The order matters: it is the order in which a change of cell destroys these objects, and the
// clearing test compares it line by line. The same list makes the objects inert and supplies one
// of each for that test, so an entry added here takes part in all three.
const char* const kClearList[] = {"NSenemy_0_093",        "NSenemy_0_150",     "NSenemy_0_151",
                                  "NSenemy_0_152",        "NSenemy_0_153",     "NSenemy_0_154",
                                  "NSenemy_0_155",        "NSenemy_0_156",     "NSenemy_0_156a",
                                  "NSenemy_0_157",        "NSenemy_0_158",     "NSenemy_0_158a",
                                  "NSenemy_0_158b",       "NSenemy_0_159",     "NSenemy_0_005",
                                  "stage03_dolm_ivent",   "collision_viewout", "gimmick_shutter_rot_gia",
                                  "trap_rot_sword_ob",    "NSenemy_a_005",     "water_ob",
                                  "water_dummy",          "NSenemy_a_001",     "NSenemy_a_003",
                                  "NSenemy_a_004",        "NSenemy_0_141",     "zeva_big_sword_gia",
                                  "stage03_boss_back_ob", "sword_rot_gia_ob"};

// Runs the real controller against inert actors. A test changes the cell letter or moves the
// heroine, steps frames, and reads what was created, which message window is open, which music is
// named and which save slots are written. Since the bosses and the villain do nothing themselves,
// a test also plays their part by setting the variable or sprite the controller waits for.
class Stage3Test : public StageTest {
protected:
    void Prepare() override {
        for (const char* held : {"scroll",          "player",          "player_vision",
                                 "gauge",           "story_dice_ob",   "surface_noiz_effect",
                                 "manual_ob",       "enemy_status_ob", "stage03_frex_background",
                                 "boss_brock_ob",   "NSenemy_0_130a",  "NSenemy_0_140",
                                 "NSdestroy_0_140", "ex_villain01",    "purchase_staff",
                                 "NSenemy_b_00",    "rock_door_ob",    "rock_switch_ob",
                                 "NSitem_0_20",     "NSitem_0_40",     "NSitem_0_60",
                                 "bow_item_ob",     "sword_item_ob"})
            game.Inert(held);
        // What a cell creates only has to exist.
        for (const char* listed : kClearList)
            game.Inert(listed);
        game.LogCalls({"audio_play_sound"});
        game.LogInstances();
    }
    void SetUp() override {
        StageTest::SetUp();
        // The text script needs an instance to run as, and the boot object serves for both self
        // and other. EndBox later searches the table it loads.
        const std::vector<CInstance*> boot = game.InstancesOf("on_game");
        ASSERT_FALSE(boot.empty());
        vsl::CallScript(vsl_Script_load_text, boot[0], boot[0]); // the messages' texts
        // "#" stands for not yet done and "1" for done in the slots that the scenes check.
        // Resetting them before the room is entered keeps one test's progress out of the next.
        for (int32_t k = 0; k < 400; ++k)
            Slot(k, Text("#"));
        for (const char* zero : {"skill_total", "notsave", "notsave2"})
            game.SetGlobal(zero, Real(0));
        Enter(kStage3Room);
        for (const char* v :
             {"velocity_A", "ground_D", "player_dir", "pause", "pauseon", "resume", "super_down"})
            game.Set(Heroine(), v, Real(0));
        At(976, 2144);
        for (const char* v : {"xx", "yy", "item_get", "boss_mode"})
            game.Set(One("gauge"), v, Real(0));
        // The camera as the controller and the message window read it.
        for (const char* v : {"scroll_mode", "wall_mode", "v_scrollx", "map_point_x", "map_point_y", "map_on",
                              "pause_shift", "vertical_shake"})
            game.Set(One("scroll"), v, Real(0));
        // A later visit: no story card unless a test asks for the first.
        Slot(235, Text("1"));
        // None of the cell tests uses "#" as a cell to fill, so the first letter a test sets
        // counts as a change.
        Cell("#");
        game.instanceLog.clear();
        game.calls.clear();
    }
    CInstance* Ctl() { return One("stage03_task"); }
    CInstance* Camera() { return One("scroll"); }
    void MapSquare(double column, double row) {
        game.Set(Camera(), "map_point_x", Real(column));
        game.Set(Camera(), "map_point_y", Real(row));
    }
    // The sounds played since the last call.
    std::vector<double> Sounds() {
        // Reading also empties the call record, so a second call right away returns nothing, and a
        // call with its result ignored serves to drop earlier sounds.
        std::vector<double> out;
        for (const GameHarness::BuiltinCall& c : game.calls)
            if (c.name == "audio_play_sound" && Num(c.args[1]) == 10) out.push_back(Num(c.args[0]));
        game.calls.clear();
        return out;
    }
    // The open window, once it has started reading (a step after it
    // opened), stands on its message's end line ("#end" of the text
    // table), so message_end answers 1 on the next step; a speaker's face
    // shrinking away keeps it open a few steps more, as in a scene.
    void EndBox() {
        const ScriptValue table = game.GetGlobal("txt");
        const int32_t lines = static_cast<int32_t>(Num(B("array_length_1d", {table})));
        for (CInstance* box : game.InstancesOf("textbox")) {
            // Call this at least one frame after the window opened. The assertions here leave only
            // this helper, so the calling test goes on to its next line even after one has failed.
            ASSERT_EQ(Of(box, "texton"), 1) << "the window has not started reading";
            const std::string key = gametest::TextOf(game.Get(box, "stringserial_H"));
            int32_t at = 0;
            // Two scans share one index: the first finds the line equal to the window's key, the
            // second goes on from there to the next line that begins with "#end". If either is not
            // found, the index ends at the table's length and the assertion below fails.
            while (at < lines && gametest::TextOf(game.GetGlobal("txt", at)) != key)
                ++at;
            while (at < lines && gametest::TextOf(game.GetGlobal("txt", at)).rfind("#end", 0) != 0)
                ++at;
            ASSERT_LT(at, lines) << key;
            game.Set(box, "readnumber", Real(at));
            game.Set(box, "face_scale", Real(5));
        }
    }
    // Removes the windows outright, without waiting for them to finish closing by themselves.
    void CloseBoxes() { Destroy("textbox"); }
    CInstance* Make(const char* object, double x = 0, double y = 0) {
        return game.Find(game::scripts::IdOf(
            B("instance_create_depth", {Real(x), Real(y), Real(0), B("asset_get_index", {Text(object)})})));
    }
};

// --- cells -----------------------------------------------------------------------------

TEST_F(Stage3Test, APausedChangeIsSeenOnTheFirstUnpausedStepWhichSpawnsTheCellAndClearsTheVeil) {
    EXPECT_EQ(Of(Ctl(), "blackcount"), 100);
    // The pause goes on before the letter changes, so the change falls wholly inside it and none
    // of the three frames may act on it.
    Pause(true);
    Cell("a");
    game.Frames(3);
    EXPECT_EQ(Of(Ctl(), "room_count"), 0);
    EXPECT_EQ(Of(Ctl(), "blackcount"), 100);
    EXPECT_TRUE(Created().empty());
    Pause(false);
    game.Frame();
    // The counter reads 1, not 0: the step that notices the change fills the cell and already
    // counts as the cell's first.
    EXPECT_EQ(Of(Ctl(), "room_count"), 1);
    EXPECT_EQ(Of(Ctl(), "blackcount"), 0);
    EXPECT_EQ(Created(), (std::map<std::string, int>{{"NSenemy_0_150", 3}}));
    // A change is judged by the letter, so walking between two cells that share one neither clears
    // nor refills anything.
    Cell("a"); // another "a" cell: no change
    game.Frame();
    EXPECT_TRUE(Created().empty());
}

TEST_F(Stage3Test, AChangeClearsListAThenListBThenFillsTheCellEnemiesFirst) {
    // Lets the controller settle on the starting letter first, so the clearing below comes from
    // the move to "e" alone.
    game.Frame();
    for (const char* listed : kClearList)
        Make(listed);
    // Called for its side effect: the creations just made must not stand in the log that is
    // compared.
    Log();
    Into("e");
    std::vector<std::string> want;
    for (const char* listed : kClearList)
        want.push_back(std::string("destroy ") + listed);
    // The enemies come first, then the gear, then the blades. The gear has to exist before the
    // blades because their end_ob holds its id.
    for (const char* made :
         {"NSenemy_0_150", "NSenemy_0_150", "NSenemy_0_150", "gimmick_shutter_rot_gia", "trap_rot_sword_ob"})
        want.push_back(std::string("create ") + made);
    EXPECT_EQ(Log(), want);
    CInstance* gear = One("gimmick_shutter_rot_gia");
    CInstance* blades = One("trap_rot_sword_ob");
    EXPECT_EQ(Of(blades, "end_ob"), gear->id);
    EXPECT_EQ(Of(blades, "rope_array", 1), -48);
    EXPECT_EQ(Of(blades, "rot_dis"), 360);
    EXPECT_EQ(Of(blades, "start_angle"), 180);
    EXPECT_EQ(Of(blades, "rot_dir"), -1);
    EXPECT_EQ(Num(vsl::Get(blades, game::scripts::bv_depth)), 500);
}

TEST_F(Stage3Test, WhatEachLetterCreatesOneHundredEightyNineInAll) {
    // This slot and 239 below mark the boss fight and the villain's scene as done. Otherwise "H"
    // and "f" would start their scenes and the counts for those letters would differ.
    Slot(237, Text("1")); // the sword arena done: "H" holds its backdrop alone
    const struct {
        const char* letter;
        int made;
    } cases[] = {{"a", 3},  {"b", 8},  {"c", 7}, {"e", 5},  {"f", 9},  {"g", 4}, {"h", 17},
                 {"i", 18}, {"j", 4},  {"k", 3}, {"m", 3},  {"n", 11}, {"o", 9}, {"p", 3},
                 {"q", 12}, {"r", 11}, {"s", 3}, {"v", 3},  {"w", 4},  {"x", 1}, {"z", 9},
                 {"A", 10}, {"B", 5},  {"C", 4}, {"D", 10}, {"E", 6},  {"G", 3}, {"H", 1},
                 {"I", 1},  {"$", 2},  {"y", 0}, {"t", 0},  {"L", 0},  {"l", 0}};
    Slot(239, Text("1")); // no villain scene in "f"
    game.Frame();
    int total = 0;
    // The cells are visited one after another in a single run, so neighbouring rows need different
    // letters: the same letter twice would be no change and would create nothing.
    for (const auto& c : cases) {
        Into(c.letter);
        int n = 0;
        for (const auto& [object, count] : Created())
            n += count;
        EXPECT_EQ(n, c.made) << c.letter;
        total += n;
        for (const std::string& line : Log())
            EXPECT_EQ(line.rfind("destroy ", 0), 0u) << line;
    }
    // The sum catches a row that was dropped from the table, which the checks by letter cannot
    // notice.
    EXPECT_EQ(total, 189);
}

TEST_F(Stage3Test, TheCoiledCreaturesRingsStandAtItsHeadAndTheHubHangsOnItsGear) {
    Into("b");
    std::vector<CInstance*> rings = game.InstancesOf("NSenemy_0_156a");
    ASSERT_EQ(rings.size(), 6u);
    CInstance* head = One("NSenemy_0_156");
    for (CInstance* ring : rings) {
        // Ids rise in order of creation, so a lower id means the rings were made before the head.
        // They all start on its very spot.
        EXPECT_LT(ring->id, head->id);
        EXPECT_EQ(X(ring), X(head));
        EXPECT_EQ(Y(ring), Y(head));
    }
    EXPECT_EQ(X(head), 4160);
    EXPECT_EQ(Y(head), 3192);
    Into("n");
    CInstance* hub = One("NSenemy_a_005");
    // As with the blades in "e", the hub is tied by id to the gear made in the same cell.
    EXPECT_EQ(Of(hub, "end_ob"), One("gimmick_shutter_rot_gia")->id);
    EXPECT_EQ(Of(hub, "rope_array", 1), -16);
    EXPECT_EQ(Of(hub, "rot_dis"), 112);
    EXPECT_EQ(game.InstancesOf("water_ob").size(), 4u);
    EXPECT_EQ(game.InstancesOf("water_dummy").size(), 3u);
}

TEST_F(Stage3Test, EveryDollarCellMakesBothShootersAndABackAndForthSpawnsTwice) {
    Into("$");
    std::vector<double> xs;
    for (CInstance* i : game.InstancesOf("NSenemy_a_003"))
        xs.push_back(X(i));
    // The order in which instances are listed is not part of the rule, so the positions are sorted
    // before they are compared. The two shooters stand far apart, yet one "$" cell makes both.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<double>{2136, 11720}));
    Created();
    int spawned = 0;
    for (const char* letter : {"a", "b", "a"}) {
        Into(letter);
        // Indexing the returned map gives 0 for "b", which makes none of these, so the sum is 3 +
        // 0 + 3. The first three are destroyed on leaving "a", which is why only one set is left
        // at the end.
        spawned += Created()["NSenemy_0_150"];
    }
    EXPECT_EQ(spawned, 6);
    EXPECT_EQ(game.InstancesOf("NSenemy_0_150").size(), 3u) << "one set stands";
}

TEST_F(Stage3Test, TheSwordArenasBackdropIsMadeAt800) {
    // With the fight marked as done no boss is made, and the backdrop is the single creation in
    // the log.
    Slot(237, Text("1"));
    Into("H");
    std::vector<GameHarness::InstanceRecord> made;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        if (r.created) made.push_back(r);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].object, "stage03_boss_back_ob");
    EXPECT_EQ(made[0].depth, 800);
    CInstance* backdrop = One("stage03_boss_back_ob");
    EXPECT_EQ(X(backdrop), 12800);
    EXPECT_EQ(Y(backdrop), 2816);
}

// --- the restored save, the tutorials, the shop staff and the exit -----------------------

class Stage3Load : public Stage3Test {
protected:
};

TEST_F(Stage3Load, TheSceneShowsItsPosesAndEndsAt240WithTheMessageTheFirstTime) {
    Loading();
    std::map<int, double> poses;
    for (int step = 1; step <= 240; ++step) {
        game.Frame();
        poses[step] = Anim();
        // Step 240 is left out because it is the one that gives the controls back, as the checks
        // after the loop show.
        if (step < 240) {
            ASSERT_EQ(Of(Input(), "ignore_A"), 1) << step;
        }
    }
    // The pose changes on steps 30 and 200 exactly: 149 up to step 29, 151 up to step 199, then
    // 155.
    EXPECT_EQ(poses[1], 149);
    EXPECT_EQ(poses[29], 149);
    EXPECT_EQ(poses[30], 151);
    EXPECT_EQ(poses[199], 151);
    EXPECT_EQ(poses[200], 155);
    EXPECT_EQ(Of(One("stage_task"), "load_mode"), 0);
    EXPECT_EQ(Of(Input(), "ignore_A"), 0);
    // The message opens because slot 223 was still "#". Its "1" afterwards keeps the message from
    // showing on a later load and lets the scene be skipped.
    EXPECT_EQ(Box(), "#s21");
    EXPECT_TRUE(SlotIs(223, "1"));
    EXPECT_EQ(Num(game.GetGlobal("notsave2")), 1);
}

TEST_F(Stage3Load, OnceSeenAHeldDirectionSkipsItAndItEndsOnTheNextStep) {
    // The skip needs the scene to have been seen before, so the mark is set before loading starts.
    Slot(223, Text("1"));
    Loading();
    game.Frames(5);
    // Start and end are the same frame, so the key is down for the coming step alone; one step of
    // it is enough.
    game.HoldKey(37, game.FrameCount(), game.FrameCount()); // left
    game.Frame();
    // The skip moves the counter to 239 instead of ending the scene at once. The next step is then
    // the 240th and ends it in the ordinary way.
    EXPECT_EQ(Of(Ctl(), "load_anim"), 239);
    EXPECT_EQ(Anim(), 218);
    EXPECT_EQ(Of(Heroine(), "super_down"), 1);
    EXPECT_EQ(Of(Input(), "ignore_A"), 0);
    game.Frame();
    EXPECT_EQ(Of(One("stage_task"), "load_mode"), 0);
    EXPECT_EQ(Box(), "") << "the message was seen before";
}

TEST_F(Stage3Test, AFirstVisitShowsTheCardAndStartsTheMusicAt200AndALaterOneAt10) {
    // Undoes the later visit that SetUp arranged, so the story card is due.
    Slot(235, Text("#"));
    game.SetGlobal("music_play", Text("quiet"));
    game.Frame();
    EXPECT_EQ(game.InstancesOf("story_dice_ob").size(), 1u);
    EXPECT_EQ(Of(Input(), "ignore_A"), 1);
    // With the frame before it this makes 199 steps, the last one with the old music; the next
    // frame is the 200th.
    game.Frames(198);
    EXPECT_TRUE(Music("quiet"));
    game.Frame();
    EXPECT_TRUE(Music("bgm03"));
    EXPECT_TRUE(SlotIs(235, "1"));
}

TEST_F(Stage3Test, WithOneSkillOnlyTheFirstTutorialOpensAndTheBannerDelaysTheMessageNotThePage) {
    game.SetGlobal("skill_total", Real(1));
    // A nonzero item_get stands for the banner. The page opens in spite of it while the message
    // waits, so the two are checked separately.
    game.Set(One("gauge"), "item_get", Real(1));
    game.Frame();
    ASSERT_EQ(game.InstancesOf("manual_ob").size(), 1u);
    EXPECT_TRUE(vsl::Equal(game.Get(One("manual_ob"), "set_manual_num", 0), Text("0500")));
    EXPECT_EQ(Box(), "") << "no message during the banner";
    Destroy("manual_ob");
    game.Set(One("gauge"), "item_get", Real(0));
    // The message may now open, but destroying the page must not bring it back: the request for it
    // is made one time.
    game.Frame();
    EXPECT_EQ(Box(), "#ra20");
    EXPECT_TRUE(game.InstancesOf("manual_ob").empty()) << "the page was asked for already";
    Into("a");
    EXPECT_TRUE(SlotIs(213, "1"));
    CloseBoxes();
    // Five more steps with a single skill open nothing. Raising the total to 2 opens the second
    // message on the very next step, with no change of cell.
    game.Frames(5);
    EXPECT_EQ(Box(), "") << "the second needs two skills";
    game.SetGlobal("skill_total", Real(2));
    game.Frame();
    EXPECT_EQ(Box(), "#ra21");
}

TEST_F(Stage3Test, TheShopRecordIsWidenedAndTheStaffShowsItselfWithin320Px) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"1", "100000000"}, {"#", "000000000"}, {"0100", "000000000"}, {"010000000", "010000000"}};
    // The record has nine characters. A lone "1" keeps its mark in first place, any other wrong
    // length tried here becomes nine zeros ("0100" loses its 1), and a record of nine is left
    // alone.
    for (const auto& c : cases) {
        Slot(217, Text(c.before));
        game.Frame();
        EXPECT_TRUE(SlotIs(217, c.after)) << c.before;
    }
    // The room's own shop staff.
    CInstance* staff = One("purchase_staff");
    ASSERT_NE(staff, nullptr);
    // She is put 1000 px away first, so that entering the cell does not already count as reaching
    // the staff.
    At(X(staff) - 1000, Y(staff));
    Slot(217, Text("1"));
    Into("!");
    EXPECT_EQ(Of(Input(), "v_button_right"), 0) << "met before: no encounter";
    Slot(217, Text("#"));
    game.Frame();
    EXPECT_EQ(Of(staff, "image_alpha"), 0);
    EXPECT_EQ(Of(Input(), "v_button_right"), 1);
    // Exactly 320 px counts as near. The logs are emptied next, so the one effect and the one
    // sound belong to the meeting.
    At(X(staff) - 320, Y(staff));
    game.SetGlobal("music_play", Text("bgm03"));
    Created();
    Sounds();
    game.Frame();
    EXPECT_EQ(Of(staff, "image_alpha"), 1);
    EXPECT_EQ(Created()["surface_noiz_effect"], 1);
    EXPECT_TRUE(Music("4"));
    // With the frame that showed the staff this makes 89 steps without a message; the next frame
    // is the 90th and opens it.
    game.Frames(88);
    EXPECT_EQ(Box(), "");
    game.Frame();
    EXPECT_EQ(Box(), "#s02");
    EXPECT_EQ(Sounds(), std::vector<double>{86});
}

TEST_F(Stage3Test, TheExitSendsHerToRoom7EntryPoint3OnEveryStepOfContact) {
    game.Frame();
    CInstance* task = One("stage_task");
    At(3904 - 20, 3872);
    // Everything the first contact set is put back before the second, and goto_room and
    // mapchange_pos get values the exit does not use. The second pass therefore fails if the exit
    // works only one time.
    for (int step = 0; step < 2; ++step) {
        game.Set(task, "goto_room", Real(0));
        game.SetGlobal("mapchange_pos", Real(-1));
        game.Set(Input(), "ignore_A", Real(0));
        game.Frame();
        EXPECT_EQ(Of(task, "blackfade"), 1);
        EXPECT_EQ(Of(task, "goto_room"), 7);
        EXPECT_TRUE(Music("3"));
        EXPECT_EQ(Num(game.GetGlobal("mapchange_pos")), 3);
        EXPECT_EQ(Of(Input(), "ignore_A"), 1);
        game.Set(task, "blackfade", Real(0));
        game.Set(task, "blackcount", Real(0));
        game.Set(task, "black_inval", Real(0));
    }
}

TEST_F(Stage3Test, TheBackdropLayerStaysOnTheViewSlightlySeeThrough) {
    const ScriptValue layer = B("layer_get_id", {Text("Background")});
    for (const auto& [x, y] : {std::pair<double, double>{0, 0}, {6400, 2880}, {12160, 3600}}) {
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(x), Real(y)});
        // The layer is hidden before each frame, so finding it visible shows that the controller
        // turns it on again in its step and not just at the start.
        B("layer_set_visible", {layer, Real(0)});
        game.Frame();
        EXPECT_EQ(Num(B("layer_get_x", {layer})), x);
        EXPECT_EQ(Num(B("layer_get_y", {layer})), y);
        EXPECT_NEAR(Num(B("layer_background_get_alpha", {B("layer_background_get_id", {layer})})), 0.95,
                    1e-6);
        EXPECT_TRUE(vsl::Truthy(B("layer_get_visible", {layer})));
    }
}

// --- the boss arenas ----------------------------------------------------------------------

TEST_F(Stage3Test, TheBeastsCountdownRunsOnlyAtX2192OrLessThenMakesItsArena) {
    At(2400, 2000);
    // The camera starts 88 px right of its final 2112, far enough for its slide to be followed.
    game.Set(Camera(), "v_scrollx", Real(2200));
    Into("t");
    game.Frames(5);
    EXPECT_EQ(Of(Ctl(), "ivent_bool00a"), 0) << "right of 2192";
    // The limit itself counts, so 2192 starts the scene. This first step only takes the controls,
    // turns her and holds the camera; counting starts on the next one.
    At(2192, 2000);
    game.Frame();
    EXPECT_EQ(Of(Ctl(), "ivent_bool00a"), 1);
    EXPECT_EQ(Of(Input(), "ignore_A"), 1);
    EXPECT_EQ(Of(Camera(), "scroll_mode"), 1);
    EXPECT_EQ(Of(Heroine(), "player_dir"), -1);
    EXPECT_EQ(Of(Camera(), "v_scrollx"), 2200) << "nothing else on the first step";
    std::map<int, double> camera;
    std::vector<int> roars;
    for (int step = 1; step <= 199; ++step) {
        // The ten frames away are not numbered, so the roars still fall on multiples of 40 and the
        // count still reads 99 when she is back.
        if (step == 100) {
            At(2300, 2000); // away for ten steps: the count waits
            game.Frames(10);
            At(2192, 2000);
            EXPECT_EQ(Of(Ctl(), "ivent_bool00b"), 99);
        }
        game.Frame();
        if (step == 1) {
            EXPECT_TRUE(Music("1"));
        }
        camera[step] = Of(Camera(), "v_scrollx");
        for (double s : Sounds())
            if (s == 113) roars.push_back(step);
    }
    EXPECT_EQ(roars, (std::vector<int>{40, 80, 120, 160}));
    // The camera slides 4 px a step: 2200 - 4 = 2196 after one, 2200 - 22 * 4 = 2112 after 22, and
    // there it stops.
    EXPECT_EQ(camera[1], 2196);
    EXPECT_EQ(camera[2], 2192);
    EXPECT_EQ(camera[21], 2116);
    EXPECT_EQ(camera[22], 2112);
    EXPECT_EQ(camera[199], 2112);
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_130a").empty());
    // This is the 200th counted step. The beast, its walls, the boss mode and the save mark must
    // come together here and not one step earlier.
    game.Frame();
    CInstance* beast = One("NSenemy_0_130a");
    EXPECT_EQ(X(beast), 1600);
    EXPECT_EQ(Y(beast), 1336);
    EXPECT_EQ(Of(One("gauge"), "boss_mode"), 1);
    EXPECT_TRUE(SlotIs(236, "1"));
    std::vector<CInstance*> walls = game.InstancesOf("boss_brock_ob");
    ASSERT_EQ(walls.size(), 2u);
    // Sorted by x so that the left wall comes first whatever the order of creation; the left one
    // is the mirrored one.
    std::sort(walls.begin(), walls.end(), [&](CInstance* a, CInstance* b) { return X(a) < X(b); });
    EXPECT_EQ(X(walls[0]), 1312);
    EXPECT_EQ(Of(walls[0], "image_xscale"), -1);
    EXPECT_EQ(X(walls[1]), 2528);
    EXPECT_EQ(Of(walls[1], "image_xscale"), 1);
    EXPECT_EQ(Y(walls[1]), 1968);
    // The beast asks for the camera: a third of the way from her to its aim.
    game.Set(beast, "camera_vs", Real(1));
    game.Set(beast, "camera_x", Real(1600));
    game.Frame();
    // With her at 2192 and the aim at 1600 this is 1994.67, about 197 px from her towards the aim.
    EXPECT_EQ(Of(Camera(), "v_scrollx"), (1600 + 2 * 2192) / 3.0);
    EXPECT_EQ(Of(Camera(), "wall_mode"), 1);
}

TEST_F(Stage3Test, TheSwordBossIsMadeOnceAVisitAndSpeaksOnlyBeforeItsFirstFight) {
    // Story 0 is the time before the first fight and 10 the time after it. The first round leaves
    // notsave at 10, so both rounds write the value themselves.
    for (const double story : {0.0, 10.0}) {
        SCOPED_TRACE(story);
        game.SetGlobal("notsave", Real(story));
        Slot(237, Text("#"));
        // Clearing this flag stands for a new visit, because it keeps the boss from being made
        // twice. The old boss and walls are removed as well, or the counts below would include
        // them.
        game.Set(Ctl(), "ivent_bool18c", Real(0));
        Destroy("NSenemy_0_140");
        Destroy("boss_brock_ob");
        At(12400, 2700);
        Into("H");
        EXPECT_EQ(Created()["NSenemy_0_140"], 1);
        EXPECT_TRUE(Music("1"));
        EXPECT_EQ(Of(Input(), "v_button_right"), 1);
        // Leaving for "G" clears the backdrop but not the boss, which is not in the clear list.
        // The same boss is therefore still there to be found after the return.
        Into("G");
        Into("H");
        EXPECT_EQ(Created().count("NSenemy_0_140"), 0u) << "no second boss in the same visit";
        At(12672, 2700);
        CInstance* boss = One("NSenemy_0_140");
        game.Frame();
        EXPECT_EQ(Of(boss, "appearance_wake"), 1);
        EXPECT_EQ(Box(), "");
        // The inert boss cannot answer its wake-up call, so the test reports the appearance in its
        // place.
        game.Set(boss, "appearance", Real(1));
        game.Frame();
        if (story == 0) {
            EXPECT_EQ(Box(), "#s45");
            EXPECT_TRUE(Music("ivent02"));
            // The fight is saved only when the message has ended, not when it opens. The extra
            // frame that follows lets the window start reading, as EndBox requires.
            EXPECT_FALSE(SlotIs(237, "1"));
            game.Frame();
            EndBox();
            game.Frame();
        } else {
            EXPECT_EQ(Box(), "") << "no message once fought";
        }
        EXPECT_TRUE(SlotIs(237, "1"));
        EXPECT_EQ(game.InstancesOf("boss_brock_ob").size(), 2u);
        EXPECT_TRUE(Music("boss00"));
        EXPECT_EQ(Of(Input(), "ignore_A"), 0);
        EXPECT_EQ(Num(game.GetGlobal("notsave")), 10);
        CloseBoxes();
        Destroy("stage03_boss_back_ob");
    }
}

TEST_F(Stage3Test, TheSwordBossAndItsDefeatAimTheCamera) {
    Slot(237, Text("1"));
    At(12500, 2700);
    // The boss is placed by hand outside its cell, so only the camera rule is at work and no arena
    // scene interferes.
    CInstance* boss = Make("NSenemy_0_140", 12900, 2784);
    game.Frame();
    EXPECT_EQ(Of(Camera(), "v_scrollx"), 12500) << "without camera_vs it follows her";
    game.Set(boss, "camera_vs", Real(1));
    game.Frame();
    // Halfway between her and the boss: (12500 + 12900) / 2 = 12700.
    EXPECT_EQ(Of(Camera(), "v_scrollx"), (12500 + 12900) / 2.0);
    EXPECT_EQ(Of(Camera(), "scroll_mode"), 1);
    Destroy("NSenemy_0_140");
    CInstance* defeat = Make("NSdestroy_0_140", 12700, 2784);
    game.Frame();
    EXPECT_EQ(Of(Camera(), "v_scrollx"), 12700) << "without camera_vs it stays on the defeat";
    game.Set(defeat, "camera_vs", Real(1));
    // With the flag on, the aim is the defeat's scroll_x and no longer its own x, so the camera
    // stands at 12650.
    game.Set(defeat, "scroll_x", Real(12800));
    game.Frame();
    EXPECT_EQ(Of(Camera(), "v_scrollx"), (12500 + 12800) / 2.0);
}

// --- the villain's scenes ---------------------------------------------------------------

class Stage3Villain : public Stage3Test {
protected:
    // The scene in "f" up to the end of "#s40", with her at x.
    void ToFirstMessageEnd(double x) {
        // She has to be left of 5800 when the cell is entered, so that the scene first walks her
        // right and opens its message only when she arrives.
        At(5700, 3100);
        Into("f");
        EXPECT_EQ(game.InstancesOf("stage03_dolm_ivent").size(), 1u);
        EXPECT_TRUE(game.InstancesOf("NSenemy_0_150").empty()) << "kept away while the scene is pending";
        EXPECT_EQ(Of(Camera(), "v_scrollx"), 6080);
        game.Frame();
        EXPECT_EQ(Of(Input(), "v_button_right"), 1);
        At(5800, 3100);
        game.Frame();
        EXPECT_EQ(Box(), "#s40");
        game.Frame();
        // She is moved before the message ends, so the step that ends it already sees her at x.
        // That lets the caller choose a place before or beyond the calling point.
        At(x, 3100);
        EndBox();
        game.Frame();
    }
};

TEST_F(Stage3Villain, PastTheCallingPointWhenTheFirstMessageEndsSheStillGetsTheVillain) {
    ToFirstMessageEnd(6100);
    EXPECT_EQ(game.InstancesOf("ex_villain01").size(), 1u);
    EXPECT_EQ(Of(One("ex_villain01"), "ivent_mode"), 1);
    // A few more steps past the same point must not call another villain.
    game.Frames(3);
    EXPECT_EQ(game.InstancesOf("ex_villain01").size(), 1u) << "one villain";
    EXPECT_TRUE(game.RuntimeErrors().empty());
}

TEST_F(Stage3Villain, TheSceneRunsToItsBlackOutAndLastMessage) {
    ToFirstMessageEnd(5860);
    CInstance* villain = One("ex_villain01");
    EXPECT_EQ(X(villain), 6416);
    At(5940, 3100);
    game.Frames(3);
    EXPECT_EQ(Of(Ctl(), "ivent_bool01d"), 0) << "waits for the villain's arrival";
    EXPECT_EQ(Box(), "");
    // The inert villain never arrives by itself; this sprite is the sign of arrival the controller
    // waits for, and the message opens on the next step.
    vsl::Set(villain, game::scripts::bv_sprite_index, Real(925));
    game.Frame();
    EXPECT_EQ(Box(), "#s08");
    game.Frame();
    EndBox();
    // The frames here add up from the end of "#s08": the puppet's first reaction shows by 60, the
    // villain's new sprite by 65, the second reaction by 120 and the next message by 180. The
    // puppet is inert, so the sprites are the controller's doing.
    game.Frames(60);
    EXPECT_TRUE(Music("ivent02"));
    EXPECT_EQ(Of(One("stage03_dolm_ivent"), "sprite_index"), 912);
    game.Frames(5);
    EXPECT_EQ(Of(villain, "sprite_index"), 926);
    game.Frames(55);
    EXPECT_EQ(Of(One("stage03_dolm_ivent"), "sprite_index"), 913);
    CloseBoxes();
    game.Frames(60);
    EXPECT_EQ(Box(), "#s41");
    game.Frame();
    EndBox();
    game.Frame();
    EXPECT_EQ(Of(villain, "ivent_cate"), 2);
    // Takes the villain away as if it had left. The scene goes on only when it is gone, by walking
    // her to the right.
    Destroy("ex_villain01");
    CloseBoxes();
    game.Frame();
    EXPECT_EQ(Of(Input(), "v_button_right"), 1) << "on to her place";
    At(6040, 3100);
    // The step that finds her in place is not part of the timeline, so the numbering below starts
    // with the one after it.
    game.Frame(); // she is in her place
    std::map<int, double> black;
    for (int step = 1; step <= 840; ++step) {
        game.Frame();
        black[step] = Of(Ctl(), "blackcount");
    }
    // The veil darkens over steps 160 to 399 and clears over 600 to 839, 240 steps each way or
    // about 0.417 a step, and stays full in between. The sums of such fractions are why the ends
    // are compared with a tolerance.
    EXPECT_EQ(black[159], 0);
    EXPECT_GT(black[160], 0);
    EXPECT_LT(black[398], 100);
    EXPECT_NEAR(black[399], 100, 1e-9);
    EXPECT_NEAR(black[599], 100, 1e-9);
    EXPECT_LT(black[600], 100);
    EXPECT_NEAR(black[839], 0, 1e-9);
    EXPECT_EQ(Box(), "#s42");
    // The scene counts as seen only after its last message has ended, which is also when the
    // controls, the camera and the music go back to normal.
    EXPECT_FALSE(SlotIs(239, "1"));
    game.Frame();
    EndBox();
    game.Frame();
    EXPECT_TRUE(SlotIs(239, "1"));
    EXPECT_EQ(Of(Input(), "ignore_A"), 0);
    EXPECT_EQ(Of(Camera(), "scroll_mode"), 0);
    EXPECT_TRUE(Music("bgm03"));
}

TEST_F(Stage3Villain, TheSecondSceneBelongsToMapSquare14By9NotToTheLetter) {
    // Marks the first scene as done, so a villain found below belongs to the second.
    Slot(239, Text("1"));
    At(8300, 2000);
    MapSquare(3, 9);
    Into("$");
    game.Frames(3);
    EXPECT_TRUE(game.InstancesOf("ex_villain01").empty()) << "another dollar cell";
    // Only the map square changes here, not the letter, so the scene must be looked for on
    // ordinary steps and not just when a cell is entered. Mode 2 tells this villain from the one
    // in "f", which gets 1.
    MapSquare(14, 9);
    game.Frame();
    CInstance* villain = One("ex_villain01");
    EXPECT_EQ(Of(villain, "ivent_mode"), 2);
    EXPECT_EQ(Of(Camera(), "scroll_mode"), 1);
    game.Frame();
    EXPECT_EQ(Of(Input(), "v_button_left"), 1) << "walked back left of 8176";
    // The spot itself is enough: at exactly 8176 the walk is over and the message opens.
    At(8176, 2000);
    game.Frame();
    EXPECT_EQ(Box(), "#s47");
    // Counting the step that opened the message, the villain gets its cue by the 30th, while the
    // window is still open.
    game.Frames(29);
    EXPECT_EQ(Of(villain, "ivent_cate"), 1);
    EndBox();
    game.Frame();
    EXPECT_TRUE(SlotIs(243, "1"));
    EXPECT_EQ(Of(Input(), "ignore_A"), 0);
}

} // namespace
