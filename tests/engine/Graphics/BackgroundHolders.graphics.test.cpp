// A background (a tile set) deleted, assigned over or replaced while a tile
// map or a legacy tile draws from it, through the runner program: each
// through a step, a save and load and a room change to the game's end.
#include <gtest/gtest.h>

#include "support/ImageEncoders.h"
#include "support/ProgramSweep.h"

namespace {

programsweep::Arg BackgroundSweepVar(const char* name) {
    return programsweep::Arg::Global(name);
}

// bg_tiles (index 0): spr_box's white page cut into four 4 x 4 tiles; the
// second room holds a layer "Tiles" whose tile map shows tile 1 in its first
// cell, as HoldTileMap makes one in the first.
void AddTileSet(kkfixture::Description& d) {
    kkfixture::Background tiles;
    tiles.name = "bg_tiles";
    tiles.pageEntry = 0;
    tiles.tileWidth = tiles.tileHeight = 4;
    tiles.columns = 2;
    tiles.tileCount = 4;
    d.backgrounds = {tiles};
    kkfixture::Layer layer;
    layer.name = "Tiles";
    layer.id = 1;
    layer.type = 4;
    layer.depth = 10;
    layer.tileset = 0;
    layer.width = layer.height = 4;
    layer.cells = {1};
    d.rooms[1].layers = {layer};
}

std::vector<uint8_t> RedImage() {
    imagetest::PNGSpec spec;
    spec.width = spec.height = 8;
    for (int i = 0; i < 64; ++i)
        spec.rows.insert(spec.rows.end(), {0xFF, 0x00, 0x00, 0xFF});
    return imagetest::EncodePNG(spec);
}

programsweep::ScriptText& ShowBackgroundPixel(programsweep::ScriptText& s, int x, int y) {
    return programsweep::Show(s, "pixel", "surface_getpixel",
                              {programsweep::Arg::Builtin("application_surface"), x, y});
}

// global.map: a 4 x 4 tile map on the layer "Tiles" with tile 1 in its first
// cell, white over (0, 0)-(3, 3).
programsweep::ScriptText& HoldTileMap(programsweep::ScriptText& s) {
    return s.Store("layer", "layer_create", {10, "Tiles"})
        .Store("map", "layer_tilemap_create", {BackgroundSweepVar("layer"), 0, 0, 0, 4, 4})
        .Call("tilemap_set", {BackgroundSweepVar("map"), 1, 0, 0});
}

// The element of the layer "Tiles" of the room of the moment (a load gives
// the tile map a new id).
programsweep::ScriptText& FindTileMap(programsweep::ScriptText& s) {
    return s.Store("layer", "layer_get_id", {"Tiles"})
        .Store("elements", "layer_get_all_elements", {BackgroundSweepVar("layer")})
        .Store("map", "array_get", {BackgroundSweepVar("elements"), 0});
}

programsweep::Case& AddBackgroundCase(std::vector<programsweep::Case>& cases, const char* name) {
    programsweep::Case& c = programsweep::AddCase(cases, name);
    c.setup = AddTileSet;
    return c;
}

TEST(BackgroundHolders, ATileMapOrATileDrawsWhatItsBackgroundIsNow) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    std::vector<programsweep::Case> cases;
    {
        programsweep::Case& c = AddBackgroundCase(cases, "a tile map's tile set kept");
        HoldTileMap(c.hold);
        ShowBackgroundPixel(c.check, 1, 1);
        c.expected = programsweep::Throughout({"pixel 16777215"});
    }
    {
        // The maps keep the index and draw nothing.
        programsweep::Case& c = AddBackgroundCase(cases, "a tile map's tile set deleted");
        HoldTileMap(c.hold);
        c.remove.Call("background_delete", {0});
        FindTileMap(c.check);
        programsweep::Show(c.check, "tileset", "tilemap_get_tileset", {BackgroundSweepVar("map")});
        ShowBackgroundPixel(c.check, 1, 1);
        c.expected = programsweep::Throughout({"tileset 0", "pixel 0"});
    }
    {
        // Assigned over or replaced, the background keeps no tile set: its
        // tile size and columns are cleared, and its maps draw nothing.
        programsweep::Case& c = AddBackgroundCase(cases, "a tile map's tile set assigned over");
        HoldTileMap(c.hold).Store("red", "background_create_colour", {8, 8, 255});
        c.remove.Call("background_assign", {0, BackgroundSweepVar("red")});
        ShowBackgroundPixel(c.check, 1, 1);
        c.expected = programsweep::Throughout({"pixel 0"});
    }
    {
        programsweep::Case& c = AddBackgroundCase(cases, "a tile map's tile set replaced by an image");
        c.files = {{"red.png", RedImage()}};
        HoldTileMap(c.hold);
        programsweep::Show(c.remove, "replaced", "background_replace", {0, "red.png", 0, 0});
        ShowBackgroundPixel(c.check, 1, 1);
        c.expected = programsweep::Throughout({"pixel 0"});
        c.expected.insert(c.expected.begin() + 2, "replaced 1");
    }
    {
        // The tile keeps the index and draws nothing; it goes with its room.
        programsweep::Case& c = AddBackgroundCase(cases, "a legacy tile's background deleted");
        c.hold.Store("tile", "tile_add", {0, 0, 0, 4, 4, 8, 8, 0});
        c.remove.Call("background_delete", {0});
        programsweep::Show(c.check, "exists", "tile_exists", {BackgroundSweepVar("tile")});
        ShowBackgroundPixel(c.check, 9, 9);
        c.expected =
            programsweep::Expected({"exists 1", "pixel 0"}, {"exists 1", "pixel 0"}, {"exists 0", "pixel 0"});
    }
    for (const programsweep::Case& c : cases)
        programsweep::Expect(c);
}

} // namespace
