// The four stage rooms of the generated game: each runs 600 frames from its
// start; every entry point, exit and the heroine's own place stands on a
// floor with room above (the exits into room 7 lie shut inside solid
// tiles until stage 2's controller is written); every creation-code
// instance stands on a floor;
// the level layers are there, hidden or shown, the visible tiles cover
// every solid cell, and the tile set holds the values 0 to 62.
#include "engine/Room/Layer_Main.h"
#include "StagesFixture.h"
#include "game/system/scripts.h"
#include "support/FilesTestSupport.h"

namespace {

using namespace stagetest;
using vsl::Real;

class StageRooms : public StageTest {
protected:
    double Tilemap(const char* layer) { return Num(B("layer_tilemap_get_id", {vsl::Text(layer)})); }
    const CLayerTilemapElement* Cells(const char* layer) {
        const CLayerElement* e = Layer_FindElement(Run_Room(), static_cast<int32_t>(Tilemap(layer)), nullptr);
        return e != nullptr && e->kind == LAYER_ELEMENT_TILEMAP ? static_cast<const CLayerTilemapElement*>(e)
                                                                 : nullptr;
    }
    // The level tiles' collision answer at a room point, as the game's
    // objects ask it (the stage task stands in as the asking instance; the
    // camera's list of solid object kinds is emptied for the question, so
    // the placed instances themselves do not answer).
    bool Solid(double x, double y) {
        CInstance* asker = One("stage_task");
        game.Set(asker, "collision_Tiles", Real(Tilemap("collision_map")));
        CInstance* camera = One("scroll");
        const ScriptValue kinds = game.Get(camera, "collision_temp");
        game.Set(camera, "collision_temp", B("array_create", {Real(0)}));
        const bool solid = Num(game::RunScript(vsl_Script_TestCollision, asker, asker, Real(x), Real(y))) != 0;
        game.Set(camera, "collision_temp", kinds);
        return solid;
    }
    // Feet at (x, y): solid just below, free up to her height above.
    void ExpectStanding(double x, double y, const std::string& what) {
        EXPECT_TRUE(Solid(x, y + 1)) << what << " has no floor";
        for (double up : {1.0, 16.0, 32.0, 47.0})
            EXPECT_FALSE(Solid(x, y - up)) << what << " is buried " << up << " above its feet";
    }
};

TEST_F(StageRooms, EachRunsSixHundredFramesFromItsStart) {
    for (int32_t room : {kStage0Room, kStage1Room, kStage2Room, kStage3Room}) {
        SCOPED_TRACE(room);
        Enter(room);
        game.Frames(600);
        EXPECT_EQ(CurrentRoom(), room);
        EXPECT_TRUE(game.RuntimeErrors().empty());
    }
}

struct Point {
    int32_t room;
    double x, y;
    const char* what;
    bool intoStage2 = false; // an exit into room 7
};

// Whether stage 2's controller runs: until it does, the ways into its room
// are shut.
bool Stage2Written() {
    const game::LinkTableExport link = game::ExportLinkTable();
    for (size_t i = 0; i < link.code.size(); ++i)
        if (link.code[i] == "vsl_Object_stage02_task_Create_0") return link.written[i];
    return false;
}

TEST_F(StageRooms, EveryEntryPointExitAndStartStandsOnAFloor) {
    const Point points[] = {
        {5, 12144, 2112, "entry 1"},  {5, 7680, 4640, "entry 2"}, {5, 656, 1696, "entry 3"},
        {5, 11504, 832, "entry 4"},   {5, 10896, 2112, "entry 9"}, {6, 656, 4608, "entry 1"},
        {6, 4496, 512, "entry 2"},    {7, 13424, 3872, "entry 1"}, {7, 6384, 960, "entry 2"},
        {7, 3216, 672, "entry 3"},    {5, 12224, 2112, "exit 1"},  {5, 7616, 4640, "exit 2", true},
        {5, 576, 1696, "exit 3", true},     {5, 11584, 832, "exit 4"},   {6, 5056, 1760, "exit 1"},
        {6, 576, 4608, "exit 2", true},     {6, 4416, 512, "exit 3"},    {7, 13504, 4256, "exit 1"},
        {7, 13504, 3872, "exit 2"},   {7, 6464, 960, "exit 3"},    {7, 3136, 672, "exit 4"},
        {8, 3904, 3904, "exit 1"},
    };
    int32_t room = -1;
    for (const Point& p : points) {
        if (p.room != room) {
            Enter(room = p.room);
            CInstance* heroine = One("player");
            ExpectStanding(X(heroine), Y(heroine), "room " + std::to_string(room) + " start");
        }
        if (p.intoStage2 && !Stage2Written()) {
            // Shut: the exit's circle (32 round a point 32 above her feet)
            // lies inside solid tiles.
            for (double dx : {-31.0, 0.0, 31.0})
                EXPECT_TRUE(Solid(p.x + dx, p.y - 32)) << "room " << p.room << " " << p.what << " is open";
            continue;
        }
        ExpectStanding(p.x, p.y, "room " + std::to_string(p.room) + " " + p.what);
    }
    Enter(kStage3Room);
    CInstance* heroine = One("player");
    ExpectStanding(X(heroine), Y(heroine), "room 8 start");
}

// Room 5's bottom floor leads up onto the floor of the arena row (map row
// 22: the cells "E", "$", "F" and "G" whose enemies and mid-boss stand
// there): stairs of 64 px steps under an opening in column 17, and the
// squares below that row from column 18 to 22, whose letters' areas lie
// elsewhere on the map, filled.
TEST_F(StageRooms, RoomFivesBottomFloorClimbsOntoTheArenaRow) {
    Enter(kStage0Room);
    const struct {
        double x, y;
        const char* what;
    } standing[] = {
        {3400, 4576, "first step"}, {3550, 4512, "second step"}, {3680, 4448, "third step"},
        {3808, 4384, "top step"},   {3900, 4320, "arena row at E"}, {5760, 4320, "arena row at F"},
    };
    for (const auto& s : standing)
        ExpectStanding(s.x, s.y, s.what);
    // The opening above the top step.
    for (double y : {4322.0, 4336.0, 4350.0})
        for (double x : {3660.0, 3808.0})
            EXPECT_FALSE(Solid(x, y)) << "the opening at " << x << ", " << y;
    for (double x : {3860.0, 4500.0, 5760.0, 7000.0})
        EXPECT_TRUE(Solid(x, 4500)) << "the square below the arena row at x " << x;
    EXPECT_FALSE(Solid(7300, 4600)) << "exit 2's square stays open";
}

TEST_F(StageRooms, EveryCreationCodeInstanceStandsOnAFloor) {
    for (int32_t room : {kStage0Room, kStage1Room, kStage2Room, kStage3Room}) {
        SCOPED_TRACE(room);
        Enter(room);
        int32_t standing = 0;
        for (const RoomInstanceEntry& r : PlacedRecords()) {
            if (CodeTable_Get(r.creationCode) == nullptr) continue;
            EXPECT_TRUE(Solid(r.x, r.y + 17)) << "instance " << r.id << " at " << r.x << ", " << r.y;
            EXPECT_FALSE(Solid(r.x, r.y)) << "instance " << r.id << " at " << r.x << ", " << r.y;
            ++standing;
        }
        EXPECT_GT(standing, 40);
    }
}

TEST_F(StageRooms, TheLevelLayersAreThereAndTheVisibleTilesCoverEverySolidCell) {
    for (int32_t room : {kStage0Room, kStage1Room, kStage2Room, kStage3Room}) {
        SCOPED_TRACE(room);
        Enter(room);
        for (const char* name : {"collision_map", "tile_map1_front", "area_size", "Background"})
            EXPECT_NE(Num(B("layer_get_id", {vsl::Text(name)})), -1) << name;
        EXPECT_FALSE(vsl::Truthy(B("layer_get_visible", {B("layer_get_id", {vsl::Text("collision_map")})})));
        EXPECT_FALSE(vsl::Truthy(B("layer_get_visible", {B("layer_get_id", {vsl::Text("area_size")})})));
        EXPECT_TRUE(vsl::Truthy(B("layer_get_visible", {B("layer_get_id", {vsl::Text("tile_map1_front")})})));
        // The cells as the room holds them (a built-in call per cell is too
        // slow for rooms of 60,000 cells).
        const CLayerTilemapElement* collision = Cells("collision_map");
        const CLayerTilemapElement* front = Cells("tile_map1_front");
        ASSERT_TRUE(collision && front);
        ASSERT_EQ(collision->width, front->width);
        ASSERT_EQ(collision->height, front->height);
        int32_t solid = 0, rebound = 0, uncovered = 0;
        std::vector<bool> shapes(31, false);
        for (int64_t i = 0; i < int64_t{collision->width} * collision->height; ++i) {
            const uint32_t t = collision->Cell(i) & collision->mask;
            if (t == 0) continue;
            ASSERT_LE(t, 62u);
            ++solid;
            if (t >= 32) ++rebound;
            shapes[t >= 32 ? t - 32 : t] = true;
            if ((front->Cell(i) & front->mask) == 0) ++uncovered;
        }
        EXPECT_GT(solid, 0);
        EXPECT_GT(rebound, 0) << "walls that throw arrows back";
        EXPECT_EQ(uncovered, 0) << "solid cells without a visible tile";
        for (int32_t shape = 1; shape <= 30; ++shape)
            EXPECT_TRUE(shapes[static_cast<size_t>(shape)]) << "shape " << shape << " stands nowhere";
    }
}

TEST_F(StageRooms, TheTileSetHoldsTheValuesZeroToSixtyTwo) {
    Enter(kStage0Room);
    const ScriptValue tilemap = Real(Tilemap("collision_map"));
    for (int32_t t = 0; t <= 62; ++t) {
        EXPECT_TRUE(vsl::Truthy(B("tilemap_set_at_pixel", {tilemap, Real(t), Real(64 + 32 * t), Real(40)}))) << t;
        EXPECT_EQ(Num(B("tilemap_get_at_pixel", {tilemap, Real(64 + 32 * t), Real(40)})), t);
    }
    filestest::ConsoleCapture console(g_DebugConsole);
    B("tilemap_set_at_pixel", {tilemap, Real(63), Real(64), Real(40)});
    EXPECT_NE(console.Text().find("tile index outside tile set count"), std::string::npos) << console.Text();
    EXPECT_EQ(Num(B("tilemap_get_at_pixel", {tilemap, Real(64), Real(40)})), 0) << "nothing written";
}

} // namespace
