// Tilemaps: cells by position and by room pixel (edges, outside, layer
// offsets), the tile-count test with masks, resizing, cells that lie in the
// loaded data image, animation frames, and the cell-word helpers; and
// tilemaps destroyed, resized or cleared while the room draw walks them.
#include <gtest/gtest.h>

#include "engine/Code/Code_Function.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "support/BuiltinCallSupport.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/LayersTestSupport.h"
#include "support/ResourceSweep.h"
#include "engine/Room/Room_Draw.h"
#include "engine/ScriptObjects/CInstance.h"

using builtintest::Call;
using builtintest::CallCatching;
using builtintest::CallReal;
using layerstest::LayersTest;
using valuetest::Real;
using valuetest::Str;

namespace {

class TilemapTest : public LayersTest {
protected:
    void SetUp() override {
        LayersTest::SetUp();
        layerstest::Tilesets()[2] = TilesetInfo{16, 8, 16, 4, 250000};
        game->Room("r0");
        game->Start();
        Call("layer_create", {Real(0), Str("Ground")});
        Call("layer_x", {Str("Ground"), Real(5)});
        map =
            CallReal("layer_tilemap_create", {Str("ground"), Real(100), Real(50), Real(2), Real(4), Real(3)});
    }
    double At(double x, double y) { return CallReal("tilemap_get_at_pixel", {Real(map), Real(x), Real(y)}); }
    double map = -1;
};

bool Stored(const ScriptValue& v) {
    return v.Kind() == VALUE_BOOL ? v.real != 0.0 : false;
}

} // namespace

TEST_F(TilemapTest, PixelLookupAtCellEdgesAndOutside) {
    ASSERT_GE(map, 0);
    // Cell (c, r) holds c + 1 + 4 r, flags on the last row.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            Call("tilemap_set",
                 {Real(map), Real((c + 1 + 4 * r) | (r == 2 ? 0x10000000u : 0u)), Real(c), Real(r)});
    const double ox = 105, oy = 50; // tilemap x plus the layer's x
    struct Case {
        double x, y, word, column, row;
    };
    const Case cases[] = {
        {ox, oy, 1, 0, 0},                  // the origin is inside
        {ox + 15.999, oy + 7.999, 1, 0, 0}, // last pixel of the first cell
        {ox + 16, oy, 2, 1, 0},             // the next cell starts at the edge
        {ox + 63.9, oy + 23.9, 0x10000000 | 12, 3, 2},
        {ox + 64, oy, -1, -1, -1},   // the right edge is outside
        {ox, oy + 24, -1, -1, -1},   // so is the bottom edge
        {ox - 0.01, oy, -1, -1, -1}, // left of the origin: -1, not a negative column
        {ox, oy - 0.5, -1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(At(c.x, c.y), c.word) << c.x << "," << c.y;
        EXPECT_EQ(CallReal("tilemap_get_cell_x_at_pixel", {Real(map), Real(c.x), Real(c.y)}), c.column);
        EXPECT_EQ(CallReal("tilemap_get_cell_y_at_pixel", {Real(map), Real(c.x), Real(c.y)}), c.row);
    }
    // Moving the layer moves the map.
    Call("layer_x", {Str("ground"), Real(21)});
    EXPECT_EQ(At(ox + 16, oy), 1);
    EXPECT_TRUE(Stored(Call("tilemap_set_at_pixel", {Real(map), Real(9), Real(ox + 16), Real(oy)})));
    EXPECT_EQ(CallReal("tilemap_get", {Real(map), Real(0), Real(0)}), 9);
    EXPECT_FALSE(Stored(Call("tilemap_set_at_pixel", {Real(map), Real(9), Real(0), Real(0)})));
}

TEST_F(TilemapTest, MissingTilemapOrTilesetIsReported) {
    EXPECT_EQ(CallReal("tilemap_get_at_pixel", {Real(999), Real(0), Real(0)}), -1);
    EXPECT_NE(console.text.find("tilemap_get_at_pixel() - couldn't find specified tilemap\n"),
              std::string::npos);
    Call("tilemap_tileset", {Real(map), Real(77)});
    const auto outcome = CallCatching("tilemap_get_at_pixel", {Real(map), Real(105), Real(50)});
    EXPECT_NE(outcome.error.find("tilemap_get_at_pixel() - could not find tileset for this map"),
              std::string::npos);
    EXPECT_EQ(outcome.result.real, -1);
    // Without a tile set tilemap_set skips the count test.
    EXPECT_TRUE(Stored(Call("tilemap_set", {Real(map), Real(5000), Real(0), Real(0)})));
    EXPECT_EQ(CallReal("tilemap_get_global_mask", {}), 0x7FFFFFFF);
    // A tile set whose tiles are 0 pixels wide is a tile set all the same:
    // its map covers no pixel, so every pixel is outside, without an error.
    layerstest::Tilesets()[3] = TilesetInfo{0, 8, 16, 4, 250000};
    Call("tilemap_tileset", {Real(map), Real(3)});
    const auto zero = CallCatching("tilemap_get_at_pixel", {Real(map), Real(105), Real(50)});
    EXPECT_EQ(zero.error, "");
    EXPECT_EQ(zero.result.real, -1);
}

TEST_F(TilemapTest, SetChecksTheMaskedIndexAgainstTheTileCount) {
    // Index count - 1 with flags and bits 19-27 is stored unchanged.
    const double word = 0x70000000u | 0x00080000u | 15u;
    EXPECT_TRUE(Stored(Call("tilemap_set", {Real(map), Real(word), Real(1), Real(1)})));
    EXPECT_EQ(CallReal("tilemap_get", {Real(map), Real(1), Real(1)}), word);
    EXPECT_FALSE(Stored(Call("tilemap_set", {Real(map), Real(16), Real(1), Real(1)})));
    EXPECT_NE(console.text.find("tilemap_set() - tile index outside tile set size\n"), std::string::npos);
    EXPECT_FALSE(Stored(Call("tilemap_set", {Real(map), Real(1), Real(4), Real(0)}))); // out of range, silent
    EXPECT_EQ(CallReal("tilemap_get", {Real(map), Real(-1), Real(0)}), -1);
    // The map's mask and the global mask both narrow the index tested.
    Call("tilemap_set_mask", {Real(map), Real(0x7)});
    EXPECT_TRUE(Stored(Call("tilemap_set", {Real(map), Real(16), Real(2), Real(0)})));
    Call("tilemap_set_mask", {Real(map), Real(0x7FFFFFFF)});
    Call("tilemap_set_global_mask", {Real(0)});
    EXPECT_TRUE(Stored(Call("tilemap_set", {Real(map), Real(60000), Real(3), Real(0)})));
    EXPECT_EQ(CallReal("tilemap_get", {Real(map), Real(3), Real(0)}), 60000);
    Call("tilemap_set_global_mask", {Real(0x7FFFFFFF)});
    // An empty index with flags set is returned as stored.
    Call("tilemap_set", {Real(map), Real(0x20000000u), Real(0), Real(0)});
    EXPECT_EQ(At(105, 50), 0x20000000u);
    EXPECT_EQ(CallReal("tile_get_empty", {Real(0x20000000u)}), 1);
}

TEST_F(TilemapTest, ResizingKeepsTheTopLeftBlock) {
    Call("tilemap_set", {Real(map), Real(7), Real(0), Real(0)});
    Call("tilemap_set", {Real(map), Real(8), Real(3), Real(2)});
    Call("tilemap_set_width", {Real(map), Real(6)});
    EXPECT_EQ(CallReal("tilemap_get_width", {Real(map)}), 6);
    EXPECT_EQ(CallReal("tilemap_get", {Real(map), Real(0), Real(0)}), 7);
    EXPECT_EQ(CallReal("tilemap_get", {Real(map), Real(3), Real(2)}), 8);
    EXPECT_EQ(CallReal("tilemap_get", {Real(map), Real(5), Real(2)}), 0);
    Call("tilemap_set_width", {Real(map), Real(0)});
    Call("tilemap_set_height", {Real(map), Real(1)});
    EXPECT_EQ(CallReal("tilemap_get_width", {Real(map)}), 1);
    EXPECT_EQ(CallReal("tilemap_get", {Real(map), Real(0), Real(0)}), 7);
    EXPECT_EQ(CallReal("tilemap_get", {Real(map), Real(0), Real(1)}), -1);
}

TEST_F(TilemapTest, LookupCreationAndDestruction) {
    EXPECT_EQ(CallReal("layer_tilemap_exists", {Str("Ground"), Real(map)}), 1);
    EXPECT_EQ(CallReal("layer_tilemap_get_id", {Str("Ground")}), -1); // made at run time: no name
    EXPECT_EQ(CallReal("tilemap_get_x", {Real(map)}), 100);
    EXPECT_EQ(CallReal("tilemap_get_tile_width", {Real(map)}), 16);
    EXPECT_EQ(CallReal("tilemap_get_tile_height", {Real(map)}), 8);
    EXPECT_EQ(CallReal("layer_tilemap_create", {Str("nowhere"), Real(0), Real(0), Real(2), Real(1), Real(1)}),
              -1);
    EXPECT_NE(console.text.find("layer_tilemap_create() - could not find specified layer in current room\n"),
              std::string::npos);
    Call("layer_tilemap_destroy", {Real(map)});
    EXPECT_EQ(CallReal("layer_tilemap_exists", {Str("Ground"), Real(map)}), 0);
    // A zero-sized map has no cells: reads report it as corrupted.
    const double empty =
        CallReal("layer_tilemap_create", {Str("Ground"), Real(0), Real(0), Real(2), Real(0), Real(0)});
    EXPECT_NE(CallCatching("tilemap_get", {Real(empty), Real(0), Real(0)})
                  .error.find("tilemap_get() - tilemap element corrupted"),
              std::string::npos);
}

TEST_F(LayersTest, LoadedCellsStayInTheImageUntilWritten) {
    layerstest::Tilesets()[1] = TilesetInfo{8, 8, 100, 4, 500000};
    const int32_t r = LoadRoom(roomstest::RoomSpec{}, {{.name = "Tiles",
                                                        .id = 5,
                                                        .type = 4,
                                                        .depth = 0,
                                                        .tileset = 1,
                                                        .width = 2,
                                                        .height = 2,
                                                        .cells = {1, 2, 3, 4}}});
    CRoomData* resource = game->RoomResource(r);
    auto* t = static_cast<CLayerTilemapElement*>(Layer_FindByName(resource, "tiles")->elements.first);
    ASSERT_TRUE(t->tilesInImage);
    const std::vector<uint8_t> before = images.back()->bytes;
    game->Start();
    const double id = CallReal("layer_tilemap_get_id", {Str("TILES")});
    EXPECT_EQ(id, t->id);
    EXPECT_EQ(CallReal("tilemap_get_at_pixel", {Real(id), Real(9), Real(9)}), 4);
    // Editing the resource through the target room takes a private copy.
    Call("layer_set_target_room", {Real(r)});
    Call("tilemap_set", {Real(id), Real(9), Real(0), Real(0)});
    Call("layer_reset_target_room", {});
    EXPECT_FALSE(t->tilesInImage);
    EXPECT_EQ(t->Cell(0), 9u);
    EXPECT_EQ(images.back()->bytes, before);
    EXPECT_EQ(CallReal("tilemap_get", {Real(id), Real(0), Real(0)}), 1); // the running copy is its own
    // Animation: frames advance at 1,000,000 / frame time / game speed per step.
    Layer_ResourceHooks().gameSpeed = [] { return 60.0; };
    game->Frames(30);
    EXPECT_NEAR(CallReal("tilemap_get_frame", {Real(id)}), 1.0, 1e-4);
    game->Frames(75);
    EXPECT_NEAR(CallReal("tilemap_get_frame", {Real(id)}), 3.5, 1e-3);
    game->Frames(30);
    EXPECT_LT(CallReal("tilemap_get_frame", {Real(id)}), 1.0); // wrapped at four frames
}

TEST(TileWords, PackAndUnpack) {
    struct Case {
        const char* name;
        std::vector<double> args;
        double expected;
    };
    const double word = 0x50000000u | 0x00080000u | 123u; // mirror, rotate, bit 19, index 123
    const Case cases[] = {
        {"tile_get_index", {word}, 123},
        {"tile_get_empty", {word}, 0},
        {"tile_get_mirror", {word}, 1},
        {"tile_get_flip", {word}, 0},
        {"tile_get_rotate", {word}, 1},
        {"tile_set_empty", {word}, 0x50080000u},
        {"tile_set_index", {word, 7}, 0x50080007u},
        {"tile_set_index", {0, 0x10000001u}, 0x10000001u}, // high index bits reach the flags
        {"tile_set_flip", {word, 1}, 0x70080000u | 123u},
        {"tile_set_mirror", {word, 0.4}, 0x40080000u | 123u},
        {"tile_set_rotate", {0, 0.6}, 0x40000000u},
    };
    Layer_RegisterBuiltins();
    for (const Case& c : cases) {
        std::vector<ScriptValue> args;
        for (double a : c.args)
            args.push_back(Real(a));
        EXPECT_EQ(CallReal(c.name, args), c.expected) << c.name;
    }
    EXPECT_EQ(layerstest::CallShowing("tile_get_index", {}).text,
              "tilemap_tile_get_index() - wrong number of arguments");
    // A flag is read as a real, so a text of digits counts; a cell word as a
    // 32-bit integer.
    EXPECT_EQ(CallReal("tile_set_mirror", {Real(0), Str("1")}), 0x10000000u);
    EXPECT_EQ(CallCatching("tile_get_index", {Str("x")}).error,
              "tile_get_index argument 1 incorrect type (string) expecting a Number (KKGI32)");
    Builtin_Clear();
}

TEST_F(TilemapTest, BuiltinsReadTheirArgumentsFirstToLast) {
    ASSERT_GE(map, 0);
    const struct {
        const char* name;
        std::vector<double> args;
        std::vector<int> keep;
    } cases[] = {
        {"tilemap_get", {map, 0, 0}, {}},
        {"tilemap_set", {map, 1, 0, 0}, {}},
        {"tilemap_get_at_pixel", {map, 105, 50}, {}},
        {"tilemap_set_at_pixel", {map, 1, 105, 50}, {1}}, // the word is read once the pixel is on the map
        {"tilemap_get_cell_x_at_pixel", {map, 105, 50}, {}},
        {"tilemap_get_cell_y_at_pixel", {map, 105, 50}, {}},
        {"tilemap_clear", {map, 0}, {}},
        {"tile_set_index", {1, 2}, {}},
        {"tile_set_mirror", {1, 1}, {}},
    };
    for (const auto& c : cases)
        ExpectArgumentsReadInOrder(c.name, BuiltinCaller::Reals(c.args), nullptr, c.keep);
}

// --- tilemaps destroyed or changed while in use -----------------------------------------

namespace {

constexpr int32_t kTilesLayer = 40;
constexpr int32_t kSweepCreateEvent = 0, kSweepDrawEvent = 8;

// A tile set of four 8 x 8 tiles on one 16 x 16 page, and a room whose
// tiles layer holds a 4 x 2 tilemap of it, every cell a tile; the drawer
// placed in the room stands on that layer, ahead of the tilemap, and does
// what the case says from its draw event in the second frame.
int32_t BuildTilemapRoom(sweep::Game& g, std::function<void(CInstance*, double map)> draw) {
    g.d.texturePages = {{kkfixture::RawPageImage(16, 16, std::vector<uint32_t>(256, 0xFF00FF00u)), 0, 0}};
    kkfixture::TexturePageEntry page;
    page.width = page.height = page.targetWidth = page.targetHeight = 16;
    page.untrimmedWidth = page.untrimmedHeight = 16;
    g.d.texturePageEntries = {page};
    kkfixture::Background tiles;
    tiles.name = "tsSweep";
    tiles.pageEntry = 0;
    tiles.tileWidth = tiles.tileHeight = 8;
    tiles.columns = 2;
    tiles.tileCount = 4;
    g.d.backgrounds = {tiles};
    const int32_t drawer = g.Object("oDrawer");
    g.On(drawer, kSweepCreateEvent, 0,
         [](CInstance* self) { sweep::Game::Call("layer_add_instance", {kTilesLayer, self->id}, self); });
    g.On(drawer, kSweepDrawEvent, 0, [&g, draw](CInstance* self) {
        if (g.harness.FrameCount() == 1) draw(self, sweep::Game::Real("layer_tilemap_get_id", {kTilesLayer}));
    });
    const int32_t room = g.Room("rTiles");
    kkfixture::Layer layer;
    layer.name = "Tiles";
    layer.id = kTilesLayer;
    layer.type = 4;
    layer.tileset = 0;
    layer.width = 4;
    layer.height = 2;
    layer.cells = {1, 2, 3, 1, 2, 3, 1, 2};
    g.RoomEntry(room).layers = {layer};
    g.Place(room, drawer, 40, 40);
    return room;
}

// The tiles the draw of the first frame drew (the room draw counts them
// afresh each frame), seen from the step of the second.
void CountFirstFrameTiles(sweep::Game& g, sweep::Log& log) {
    g.Act([&log](CInstance*) { log.kept["tiles"] = RoomDraw_Stats().tilesDrawn; });
}

const std::vector<sweep::Case> kTilemapCases = {
    {"layer_tilemap_destroy of the tilemap the draw comes to next",
     [](sweep::Game& g, sweep::Log& log) -> sweep::Game::Check {
         CountFirstFrameTiles(g, log);
         BuildTilemapRoom(g, [](CInstance* self, double map) {
             sweep::Game::Call("layer_tilemap_destroy", {map}, self);
             // Drawn from a draw event, a tilemap that is gone draws nothing.
             sweep::Game::Call("draw_tilemap", {map, 0, 0}, self);
         });
         return [&log](const char* after) {
             if (std::string(after) == "room change") return;
             EXPECT_EQ(sweep::Game::Real("layer_tilemap_get_id", {kTilesLayer}), -1.0);
             if (std::string(after) != "step and draw") return;
             EXPECT_EQ(log.kept["tiles"], 8.0) << "the tilemap was not drawn whole";
             EXPECT_EQ(RoomDraw_Stats().tilesDrawn, 0u);
         };
     }},
    {"tilemap_set_width and tilemap_set_height of the tilemap the draw comes to next",
     [](sweep::Game& g, sweep::Log& log) -> sweep::Game::Check {
         CountFirstFrameTiles(g, log);
         BuildTilemapRoom(g, [](CInstance* self, double map) {
             sweep::Game::Call("tilemap_set_width", {map, 1}, self);
             sweep::Game::Call("tilemap_set_height", {map, 1}, self);
         });
         return [&log](const char* after) {
             if (std::string(after) == "room change") return;
             const double map = sweep::Game::Real("layer_tilemap_get_id", {kTilesLayer});
             EXPECT_EQ(sweep::Game::Real("tilemap_get_width", {map}), 1.0);
             EXPECT_EQ(sweep::Game::Real("tilemap_get", {map, 0, 0}), 1.0);
             if (std::string(after) != "step and draw") return;
             EXPECT_EQ(log.kept["tiles"], 8.0) << "the tilemap was not drawn whole";
             EXPECT_EQ(RoomDraw_Stats().tilesDrawn, 1u);
         };
     }},
    {"tilemap_clear of the tilemap the draw comes to next",
     [](sweep::Game& g, sweep::Log& log) -> sweep::Game::Check {
         CountFirstFrameTiles(g, log);
         BuildTilemapRoom(g, [](CInstance* self, double map) { sweep::Game::Call("tilemap_clear", {map, 0}, self); });
         return [&log](const char* after) {
             if (std::string(after) == "room change") return;
             if (std::string(after) == "step and draw") {
                 EXPECT_EQ(log.kept["tiles"], 8.0) << "the tilemap was not drawn whole";
                 EXPECT_EQ(RoomDraw_Stats().tilesDrawn, 0u);
             }
             const double map = sweep::Game::Real("layer_tilemap_get_id", {kTilesLayer});
             EXPECT_EQ(sweep::Game::Real("tilemap_get", {map, 1, 1}), 0.0);
         };
     }},
};

TEST(TilemapInUse, ATilemapDestroyedResizedOrClearedWhileDrawnStaysSound) {
    sweep::RunCases(kTilemapCases);
}

} // namespace
