// The developer tools on the generated game: the glyph lister's
// "font.txt", the spawn-code listers' "enemy_code.txt" (blocks by cell
// letter, CRLF lines, half-to-even cells, numbers as the runtime writes
// them), the tile readout under the mouse and the debug warp.
#include <filesystem>
#include <optional>
#include <sstream>

#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "StagesFixture.h"
#include "game/GameTestValues.h"
#include "support/FilesTestSupport.h"

namespace {

using namespace stagetest;
using vsl::Real;

class DeveloperTools : public filestest::FilePlaces {
protected:
    void SetUp() override {
        filestest::FilePlaces::SetUp();
        harness.emplace();
        G().LogCalls({"draw_set_colour", "draw_circle", "draw_text"});
        ASSERT_TRUE(G().LoadGame(GameHarness::GameFile()));
        // The status display draws text of its own over the stage rooms.
        G().Inert("gauge");
        // The listers list the water serpent; its fight is not played here.
        G().Inert("NSenemy_0_010");
        G().Frame(); // the boot object's first step makes the input manager
    }
    void TearDown() override {
        harness.reset();
        filestest::FilePlaces::TearDown();
    }
    GameHarness& G() { return *harness; }
    void Goto(int32_t room) {
        G().SetGlobal("mapchange_pos", Real(0));
        B("room_goto", {Real(room)});
        G().Frame();
        ASSERT_EQ(CurrentRoom(), room);
        GiveNeighbours(G());
    }
    CInstance* Make(int32_t object, double x, double y) {
        return G().Find(game::scripts::IdOf(B("instance_create_depth", {Real(x), Real(y), Real(0), Real(object)})));
    }
    // The file's lines, each of which must end in CR LF.
    std::vector<std::string> CrlfLines(const std::string& path) {
        const std::string text = filestest::ReadAll(path);
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find("\r\n", at);
            EXPECT_NE(end, std::string::npos) << "a line without CR LF at " << at;
            if (end == std::string::npos) break;
            const std::string line = text.substr(at, end - at);
            EXPECT_EQ(line.find('\n'), std::string::npos) << "a lone line feed";
            lines.push_back(line);
            at = end + 2;
        }
        return lines;
    }
    std::string Glyphs(const std::optional<std::string>& source) {
        std::filesystem::remove(Save("font.txt"));
        std::filesystem::remove(Save("data/font_source.txt"));
        if (source) {
            std::filesystem::create_directories(Save("data"));
            filestest::WriteAll(Save("data/font_source.txt"), *source);
        }
        Make(obj_string_duplicate_erase, 0, 0);
        return filestest::Exists(Save("font.txt")) ? filestest::ReadAll(Save("font.txt")) : "(no file)";
    }
    std::optional<GameHarness> harness;
};

TEST_F(DeveloperTools, TheGlyphListKeepsEachCharacterOnceInOrderOfFirstUse) {
    const struct {
        std::optional<std::string> source;
        std::string list;
    } cases[] = {
        {"hello world", "helo wrd"},
        {"ab\nba", "ab"},
        {"ab\r\nba\r\n", "ab"},
        {"", ""},
        {"\n\n\n", ""},
        {"Aa", "Aa"},
        {"xy\nxz", "xyz"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE6\x97\xA5", "\xE6\x97\xA5\xE6\x9C\xAC"},
        {std::nullopt, "(no file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source ? "\"" + *c.source + "\"" : "no source");
        EXPECT_EQ(Glyphs(c.source), c.list);
    }
}

TEST_F(DeveloperTools, WithoutASourceAnOlderListStays) {
    filestest::WriteAll(Save("font.txt"), "old");
    Make(obj_string_duplicate_erase, 0, 0);
    EXPECT_EQ(filestest::ReadAll(Save("font.txt")), "old");
}

TEST_F(DeveloperTools, TheEnemyListerWritesACellBlockPerLetterInAlphabetOrder) {
    Goto(kStage0Room);
    // Stage 0's top-left cell is map column 12, row 11.
    Make(obj_NSenemy_0_010, 6624, 1056);  // cell "d" (column 22, row 13)
    Make(obj_NSenemy_0_002, 640, 1056);   // (640 + 320) / 640 = 1.5 rounds to 2: column 13, "h"
    Make(obj_NSenemy_0_001, 1280, 1056);  // 2.5 rounds to 2 as well: column 13, "h"
    Make(obj_NSenemy_0_003, 2660, 100);   // column 16, row 11: "$"
    Make(obj_magnet_ob, 100.5, 64);       // column 12, row 11: "n"
    Make(obj_collision_viewout, 0, 1056); // column 11: outside the map's stage, "c"
    Make(obj_water_ob, 6624, 1056);       // not listed
    Make(obj_enemy_list_create, 0, 0);
    const std::vector<std::string> lines = CrlfLines(Save("enemy_code.txt"));
    const std::vector<std::string> expected = {
        "if map_string_temp==\"c\"{",
        "instance_create_depth(0,1056,500,collision_viewout)",
        "}",
        "if map_string_temp==\"d\"{",
        "instance_create_depth(6624,1056,500,NSenemy_0_010)",
        "}",
        "if map_string_temp==\"h\"{",
        "instance_create_depth(640,1056,500,NSenemy_0_002)",
        "instance_create_depth(1280,1056,500,NSenemy_0_001)",
        "}",
        "if map_string_temp==\"n\"{",
        "instance_create_depth(100.50,64,500,magnet_ob)",
        "}",
        "if map_string_temp==\"$\"{",
        "instance_create_depth(2660,100,500,NSenemy_0_003)",
        "}",
    };
    EXPECT_EQ(lines, expected);
    CInstance* lister = G().InstancesOf("enemy_list_create").at(0);
    EXPECT_EQ(Num(vsl::Get(lister, game::scripts::bv_depth)), -2000);
    G().calls.clear();
    G().Frame();
    int32_t drawn = 0;
    for (const GameHarness::BuiltinCall& call : G().calls)
        if (call.name == "draw_text") ++drawn;
    EXPECT_EQ(drawn, 53 + static_cast<int32_t>(expected.size())) << "the letters and the file's lines";
}

TEST_F(DeveloperTools, WithNothingToListTheFileHoldsTheOneLineZero) {
    Goto(kStage0Room);
    Make(obj_enemy_list_create, 0, 0);
    EXPECT_EQ(CrlfLines(Save("enemy_code.txt")), std::vector<std::string>{"0"});
}

TEST_F(DeveloperTools, WithoutTheStageControllerNothingIsListed) {
    Goto(kStage0Room);
    for (CInstance* controller : G().InstancesOf("stage00_task"))
        B("instance_destroy", {Real(controller->id)});
    // Gone from the room's list, as at the end of the step that destroyed
    // it: the lister reads every instance the list holds, and the room's
    // other objects cannot run a step without the controller.
    Run_Room()->RemoveDestroyedInstances();
    Make(obj_NSenemy_0_010, 6624, 1056);
    Make(obj_enemy_list_create, 0, 0);
    EXPECT_EQ(CrlfLines(Save("enemy_code.txt")), std::vector<std::string>{"0"});
    EXPECT_TRUE(G().RuntimeErrors().empty());
}

// The markers it lists are objects named "stage05_out_juel", which this
// game's object list does not hold: it writes its empty list and shows its
// 54 cell letters.
TEST_F(DeveloperTools, TheJewelListerFindsNoMarkerObjectAndWritesTheEmptyList) {
    Goto(kStage2Room);
    Make(obj_NSenemy_0_010, 960, 3400);
    CInstance* lister = Make(obj_juel_effect_list_create, 0, 0);
    EXPECT_EQ(CrlfLines(Save("enemy_code.txt")), std::vector<std::string>{"0"});
    EXPECT_EQ(gametest::TextOf(G().Get(lister, "room_string")),
              "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+%");
    G().calls.clear();
    G().Frame();
    int32_t drawn = 0;
    for (const GameHarness::BuiltinCall& call : G().calls)
        if (call.name == "draw_text") ++drawn;
    EXPECT_EQ(drawn, 54 + 1);
}

class TileReadout : public StageTest {
protected:
    void Prepare() override { game.LogCalls({"draw_set_colour", "draw_circle", "draw_text"}); }
    // The debug room (its view fixed at the room's origin) with a collision
    // layer of 20 x 12 tiles. A tilemap made at run time carries no name, so
    // the readout is handed it; finding a room's own layer by name is
    // checked in a stage room.
    double DebugRoomWithTiles() {
        B("room_goto", {Real(10)});
        game.Frame();
        EXPECT_EQ(CurrentRoom(), 10);
        const ScriptValue layer = B("layer_create", {Real(100), vsl::Text("collision_map")});
        return Num(B("layer_tilemap_create", {layer, Real(0), Real(0), Real(0), Real(20), Real(12)}));
    }
    // The readout's dot colour and text for the mouse at room point (x, y).
    std::pair<double, std::string> Read(CInstance* readout, int32_t x, int32_t y) {
        // The window shows the 640 x 360 view at twice its size.
        game.MouseAt(2 * x, 2 * y, game.FrameCount(), game.FrameCount());
        game.calls.clear();
        game.Frame();
        EXPECT_EQ(Num(vsl::Get(readout, game::scripts::bv_x)), x);
        EXPECT_EQ(Num(vsl::Get(readout, game::scripts::bv_y)), y);
        double colour = -1;
        std::string text;
        for (const GameHarness::BuiltinCall& call : game.calls) {
            if (call.name == "draw_set_colour") colour = Num(call.args[0]);
            if (call.name == "draw_circle") {
                EXPECT_EQ(call.Text(), "draw_circle(" + std::to_string(x) + "," + std::to_string(y) + ",2,0)");
            }
            if (call.name == "draw_text" && Num(call.args[1]) == y - 16) text = gametest::TextOf(call.args[2]);
        }
        return {colour, text};
    }
};

TEST_F(TileReadout, ReadsTheTileAndThePointInsideItWithARedDotWhereItIsSolid) {
    const double tiles = DebugRoomWithTiles();
    B("tilemap_set_at_pixel", {Real(tiles), Real(2), Real(100), Real(70)});
    B("tilemap_set_at_pixel", {Real(tiles), Real(21), Real(200), Real(200)});
    B("tilemap_set_at_pixel", {Real(tiles), Real(34), Real(300), Real(200)});
    CInstance* readout = game.Find(
        game::scripts::IdOf(B("instance_create_depth", {Real(0), Real(0), Real(0), Real(obj_mouse_point)})));
    ASSERT_NE(readout, nullptr);
    game.Set(readout, "collision_Tiles", Real(tiles));
    const struct {
        int32_t x, y;
        double colour;
        const char* text;
    } cases[] = {
        {100, 70, 255, "2 4 6"},         // 6 >= 4 / 2
        {100, 65, 16777215, "2 4 1"},    // 1 < 4 / 2
        {197, 197, 255, "21 5 5"},       // on the band's upper edge
        {197, 213, 16777215, "21 5 21"}, // dy = dx + 16: just past it
        {300, 220, 16777215, "34 12 28"}, // a wall throwing arrows back: unknown to the readout
        {10, 10, 16777215, "0 10 10"},
    };
    for (const auto& c : cases) {
        const auto [colour, text] = Read(readout, c.x, c.y);
        EXPECT_EQ(colour, c.colour) << c.text;
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(Num(vsl::Get(readout, game::scripts::bv_depth)), -500);
}

TEST_F(TileReadout, FindsTheStageRoomsCollisionLayer) {
    Enter(kStage0Room);
    CInstance* readout = game.Find(
        game::scripts::IdOf(B("instance_create_depth", {Real(0), Real(0), Real(0), Real(obj_mouse_point)})));
    EXPECT_EQ(Num(game.Get(readout, "collision_Tiles")),
              Num(B("layer_tilemap_get_id", {vsl::Text("collision_map")})));
    EXPECT_NE(Num(game.Get(readout, "collision_Tiles")), -1);
}

TEST_F(TileReadout, WithoutACollisionLayerItReadsMinusOneInWhite) {
    B("room_goto", {Real(10)});
    game.Frame();
    CInstance* readout = game.Find(
        game::scripts::IdOf(B("instance_create_depth", {Real(0), Real(0), Real(0), Real(obj_mouse_point)})));
    const auto [colour, text] = Read(readout, 40, 50);
    EXPECT_EQ(colour, 16777215);
    EXPECT_EQ(text, "-1 8 18");
}

class DebugWarp : public StageTest {};

TEST_F(DebugWarp, TheHeroinesTouchSendsTheGameToRoomTenAtEntryOne) {
    Enter(kStage0Room);
    CInstance* heroine = One("player");
    game.BoxSprite(963, 16, 48, 8, 48);
    vsl::Set(heroine, game::scripts::bv_sprite_index, Real(963));
    CInstance* warp = game.Find(game::scripts::IdOf(
        B("instance_create_depth", {Real(X(heroine) + 200), Real(Y(heroine) - 16), Real(0), Real(obj_testman)})));
    ASSERT_NE(warp, nullptr);
    game.Frame();
    EXPECT_EQ(CurrentRoom(), kStage0Room) << "200 pixels away";
    vsl::Set(warp, game::scripts::bv_x, Real(X(heroine)));
    game.Frame();
    EXPECT_EQ(CurrentRoom(), 10);
    EXPECT_EQ(Num(game.GetGlobal("mapchange_pos")), 1);
}

TEST_F(DebugWarp, WithoutTheHeroineNothingHappens) {
    B("room_goto", {Real(10)});
    game.Frame();
    game.SetGlobal("mapchange_pos", Real(0));
    // Another object under it does not count.
    CInstance* bystander = game.Find(game::scripts::IdOf(
        B("instance_create_depth", {Real(100), Real(100), Real(0), Real(obj_mouse_point)})));
    game.BoxSprite(963, 32, 32, 16, 16);
    vsl::Set(bystander, game::scripts::bv_sprite_index, Real(963));
    B("instance_create_depth", {Real(100), Real(100), Real(0), Real(obj_testman)});
    game.Frames(3);
    EXPECT_EQ(CurrentRoom(), 10);
    EXPECT_EQ(Num(game.GetGlobal("mapchange_pos")), 0);
}

} // namespace
