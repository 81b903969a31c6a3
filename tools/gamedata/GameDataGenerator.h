// The game's data-file generator: writes the game's own data file from the
// asset description in tools/gamedata/ (objects, scripts, rooms, sprites,
// sounds) and the game library's link-table export, on the fixture
// builder. Code entries, scripts and object events take their code ids from
// the export by name, so the file and the game's code table always agree.
//
// What must stay true: object i of the description is object i of the file;
// a description that names an unknown object or code entry is an error,
// never a silent gap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/system/code_table.h"
#include "tools/fixture/FixtureBuilder.h"

namespace kkgame {

struct ObjectAsset {
    int32_t index = 0;
    std::string name;
    int32_t parent = -1;
    int32_t sprite = -1;
    int32_t mask = -1; // the collision mask's sprite; -1: the object's sprite
    int32_t depth = 0;
    bool persistent = false;
    std::vector<std::string> events; // "Create_0", "Step_2", ...
};

struct SpriteAsset {
    int32_t index = 0;
    int32_t frames = 1;
    int32_t width = 32;
    int32_t height = 32;
    int32_t originX = 16;
    int32_t originY = 16;
    double speed = 1.0; // frames a game step
    // The sprite's name; empty: "spr_<index>".
    std::string name = {};
    // Precise collision with one mask per frame ("masks" in the
    // description): frame i collides on the pixels of rectangle i, {left,
    // top, right, bottom} in the frame's pixels, both ends included. Empty:
    // the whole frame collides as a box.
    struct MaskRect {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };
    std::vector<MaskRect> masks = {};
    // The part of the frame that collides, as a box ("box": {left, top,
    // right, bottom}, both ends included), where a picture is drawn larger
    // than the box the game collides with; empty: the whole frame.
    std::vector<MaskRect> box = {};
    // The part of the frame the placeholder picture fills ("picture":
    // {left, top, right, bottom}, both ends included), the rest left
    // clear, where the game collides with more than it shows; empty: the
    // whole frame. It changes no box and no mask.
    std::vector<MaskRect> picture = {};
    // The scale the game draws the sprite at, where that is below 1
    // ("drawn"): its picture is painted at that size, as it is seen, and
    // its texture-page entry stretches it to the sprite's size, so a large
    // sprite drawn small keeps every pixel of its picture. 1: painted at
    // the sprite's size.
    double drawn = 1.0;
    // What the placeholder picture shows ("look" in the description: a
    // heroine's pose, an enemy, a shot, a panel, key glyphs ...; empty: a
    // plain box), the object it belongs to ("of": enemies and bosses take
    // their shape and colours from it) and the words or symbols its frames
    // show ("labels": one a frame, or one for all).
    std::string look = {};
    std::string owner = {};
    std::vector<std::string> labels = {};
};

struct SoundAsset {
    int32_t index = 0;
    bool looping = false;
    int32_t milliseconds = 250;
};

struct FontAsset {
    int32_t index = 0;
    std::string name;
    std::string face;
    int32_t size = 12; // pixels
    int32_t first = 32;
    int32_t last = 126;
    // The font files its glyphs are rendered from, in fallback order.
    std::vector<std::string> files;
};

// A sprite whose frames are a sprite font's glyphs (the game makes the font
// at boot), or a sheet of letters the game draws one frame a letter: frame
// k shows the k-th character, in `layers` runs of one frame a character
// (with two, the first run is the letters' shimmer, to be tinted, the
// second their white base). The letters come from the font files, or
// from the art's own pixel fonts ("pixel", its 3 x 5 one with "small"),
// in a colour ("tone").
struct SpriteFontAsset {
    int32_t sprite = 0;
    std::string glyphs; // UTF-8
    std::vector<std::string> files;
    int32_t layers = 1;
    bool pixel = false;
    bool small = false;
    // Pixel letters in their capital shapes, half as tall again as they
    // are wide and standing on the cell's bottom: a grade letter that
    // stands on the line of the word beside it.
    bool tall = false;
    uint32_t tone = 0xFFFFFF;
};

struct PlacedAsset {
    std::string object;
    int32_t x = 0;
    int32_t y = 0;
    int32_t creationCode = -1; // the room's k-th creation code
    int32_t id = 0;            // 0: numbered by the generator
    double xscale = 1.0;
    double yscale = 1.0;
};

// A rectangle of a stage room's level tiles, columns c0..c1 and rows
// r0..r1 (both ends included) set to one tile value; later rectangles
// paint over earlier ones.
struct TileRect {
    int32_t c0 = 0;
    int32_t r0 = 0;
    int32_t c1 = 0;
    int32_t r1 = 0;
    int32_t value = 0;
};

// A further layer of a room, besides the instance layer and a stage room's
// fixed layers, by name: a background (black, or a sprite drawn at the
// layer's corner), tiles of the level's tile set (painted from its
// rectangles), instances, or assets (sprites placed in the room).
struct LayerAsset {
    std::string name;
    std::string kind; // "background", "tiles", "instances" or "assets"
    int32_t depth = 0;
    int32_t sprite = -1;           // background: its picture, -1 none
    std::vector<TileRect> terrain; // tiles
    struct Placed {
        int32_t sprite = 0, x = 0, y = 0, frame = 0;
    };
    std::vector<Placed> sprites; // assets: each a still frame
};

struct RoomAsset {
    int32_t index = 0;
    std::string name;
    int32_t width = 640;
    int32_t height = 360;
    bool stage = false;
    std::vector<PlacedAsset> instances;
    std::vector<LayerAsset> layers;
    // The stage room's level (collision_map, and tile_map1_front over every
    // solid cell); empty: the default floor and end walls.
    std::vector<TileRect> terrain;
    // Tiles that stay painted over the level while a code entry is not
    // written: a way into a room whose controller does not run yet stays
    // shut, and opens with the controller.
    struct Closed {
        std::string until; // a code entry's name
        std::vector<TileRect> terrain;
    };
    std::vector<Closed> closed;
};

// An object whose code waits for an animation's end: it goes on once
// image_index >= image_number - margin, on its own sprite or on the
// sprites it sets itself, each animated at image_speed.
struct AnimationWait {
    std::string object;
    std::vector<int32_t> sprites; // empty: the object's own sprite
    double margin = 0.5;
    double imageSpeed = 1.0;
};

struct GameAssets {
    std::vector<ObjectAsset> objects;
    std::vector<std::string> scripts;
    std::vector<SpriteAsset> sprites;
    std::vector<SoundAsset> sounds;
    std::vector<FontAsset> fonts;
    std::vector<RoomAsset> rooms;
    std::vector<SpriteFontAsset> spriteFonts;
    std::vector<AnimationWait> animationWaits;
    // The characters every font carries besides its first..last range: those
    // of the texts the game draws (the included text files and the texts of
    // the game's code), sorted.
    std::vector<uint32_t> glyphCodes;
};

// The view every room shows, and the tile size of the stage rooms' layers.
constexpr int32_t kViewWidth = 640;
constexpr int32_t kViewHeight = 360;
constexpr int32_t kTileSize = 32;
// How near the view's edges the heroine's feet may come in a stage room
// before the view follows her (chosen: half her width, and her height, so
// her whole box stays in view).
constexpr int32_t kStageViewHBorder = 8;
constexpr int32_t kStageViewVBorder = 48;
// The tile set of the tile layers: tile 0 is empty; 1-30 are the level's
// shapes and 33-62 the same shapes throwing arrows back.
constexpr int32_t kTileCount = 63;

// Reads objects.json, scripts.json, sprites.json, sounds.json, fonts.json,
// rooms.json and animations.json from the folder, and the characters of its
// text files; false with a message on bad input or an animation that a
// waiting object would wait for for ever.
bool LoadGameAssets(const std::string& folder, GameAssets& out, std::string& error);

// Each waited-for animation must end: a sprite of more than one frame
// whose index, moving by its speed times the image speed a step from 0,
// lands at or past image_number - margin before it wraps. False with a
// message naming the object and the sprite of the first that never ends.
bool CheckAnimationWaits(const GameAssets& assets, std::string& error);

// Event name ("Step_2") to event type and subtype; false for an unknown one.
bool EventFromName(const std::string& name, int32_t& type, int32_t& subtype);

// The data file's description; false with a message when the assets and
// the export disagree.
bool DescribeGame(const GameAssets& assets, const game::LinkTableExport& link, kkfixture::Description& out,
                  std::string& error);

// The whole file from the description folder and the installed game
// library's export.
bool BuildGameFile(const std::string& folder, std::vector<uint8_t>& out, std::string& error);

// A file the game reads beside its data file (the dialogue texts of each
// language), named relative to the game folder ("data/dial_e.txt").
struct IncludedFile {
    std::string name;
    std::vector<uint8_t> bytes;
};
// Reads the included files from the description folder; false with a
// message when one is missing.
bool LoadIncludedFiles(const std::string& folder, std::vector<IncludedFile>& out, std::string& error);
// Writes them into the game folder (their folders made as needed), each
// whole or not at all.
bool WriteIncludedFiles(const std::string& gameFolder, const std::vector<IncludedFile>& files, std::string& error);

// The description folder of this source tree.
const char* DefaultAssetFolder();

} // namespace kkgame
