// libFuzzer target for sequences of built-in calls: an input is a game
// played by calls of the registered built-ins, each chosen from the table
// by index (or by name), with arguments of every value kind and handles
// that earlier calls gave, kept in the game's own global variables, so a
// resource made by one call, freed by a second and used by a third, and a
// structure nested in another whose outer one goes, meet every holder that
// the game's events and the runner keep. Between calls the input runs
// frames (the step and the draw), changes rooms, saves and loads.
//
// Each input is one game from start-up: the harness loads the target's own
// small game (built here with the fixture builder: two rooms with every
// kind of layer, objects whose events call built-ins on the holders, a
// sprite, a tile set, a font, a path, a time line, a sound and a script),
// head-less, and ends it through the runner's own shutdown, so no input
// leaves anything to the next and what one leaks is a leak at that input.
// Its files (the game folder, the save folder, the temporary folder) lie in
// one folder of the process's own, emptied after every input.
//
// An input, byte by byte:
//   [0]        bit 0: draw through the software device (else the null one)
//   then records until the input ends (at most kMaxRecords):
//   op & 15 =  0-8  a call: u16 table position (modulo the callable
//                   built-ins), u8 holder for the result, the arguments
//              9    a call by name: the name's bytes up to a 0 byte, then
//                   as above
//              10   frames: 1 + u8 % 3 of them (step, draw)
//              11   a room change: u8 picks room_goto of a room,
//                   room_goto_next, room_restart or game_restart, then a frame
//              12   game_save into the save folder; 13 game_load and a frame
//              14   u8 picks the calls' self: an instance by its place in
//                   the room (255: the global object, as global code runs)
//              15   u8 holder, then a value stored in it
//   A variadic built-in takes u8 % 9 arguments; a fixed one its own count.
//   A value is a kind byte and what the kind reads (Value below): reals
//   among them NaN, infinities, -0 and the edges of the integer widths;
//   int32, int64 and bool of their edges; texts of a table (empty, long,
//   file names, names of the game's resources, JSON, broken UTF-8) or
//   given; arrays of values; structs and methods; undefined; pointers;
//   a holder's value, its number moved by a step (the next handle, one out
//   of range), or its number in another kind; and the game's resource
//   indices and instance ids.
//
// With the run going on: KK_BUILTIN_DICT=<file> writes a dictionary of the
// callable names (call records as the input takes them), KK_BUILTIN_SEEDS=
// <folder> the seeds, and KK_BUILTIN_REACHED=<file>, at exit, every table
// position called at least once, with its name (a corpus replayed with
// -runs=0 counts what the corpus reaches). KK_BUILTIN_TRACE=1 prints every
// call and frame, and KK_BUILTIN_NAMED=<file> writes the input played with
// its calls by name: a reproducer that means the same whatever the table's
// order. KK_BUILTIN_SKIP=<names> sets names aside for a local campaign.
//
// Must stay true: every built-in a script can call is called, but those of
// kLeftOut, each with its reason; only the counts of kBounded are held.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "base/ProcessExit.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Game.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Path/Path_Class.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/GameHarness.h"
#include "support/RunnerProgram.h"
#include "support/SoundEncoders.h"
#include "tools/fixture/FixtureBuilder.h"

namespace fs = std::filesystem;

namespace {

// --- what is left out ------------------------------------------------------------------
// A name, or (ending in '*') the start of names, and why no input calls it.
struct LeftOut {
    const char* name;
    const char* why;
};
const LeftOut kLeftOut[] = {
    {"@@*", "the compiler's hooks of the language (new, try, for-in, delete, typeof): a script reaches them "
            "only through the language, with the arguments the compiler gives them"},
    // The game or the process ends.
    {"game_end", "ends the game and the process"},
    {"action_end_game", "ends the game and the process"},
    {"kkg_player_run", "ends this game to start another data file"},
    // The process blocks.
    {"keyboard_wait", "waits for a key the head-less game never gets"},
    {"mouse_wait", "waits for a click the head-less game never gets"},
    // A dialog opens (head-less, the host's stand-in answers it at once).
    {"show_message", "opens a dialog"},
    {"show_message_async", "opens a dialog"},
    {"show_question", "opens a dialog"},
    {"show_question_async", "opens a dialog"},
    {"get_string", "opens a dialog"},
    {"get_string_async", "opens a dialog"},
    {"get_integer", "opens a dialog"},
    {"get_integer_async", "opens a dialog"},
    {"get_login_async", "opens a dialog"},
    {"get_open_filename", "opens a file dialog"},
    {"get_open_filename_ext", "opens a file dialog"},
    {"get_save_filename", "opens a file dialog"},
    {"get_save_filename_ext", "opens a file dialog"},
    {"action_message", "opens a dialog"},
    {"action_if_question", "opens a dialog"},
    // Outside the game's folders.
    {"execute_program", "starts a program"},
    {"execute_shell", "starts a program"},
    {"action_webpage", "starts the desktop's browser"},
    {"url_open", "starts the desktop's browser"},
    {"url_open_ext", "starts the desktop's browser"},
    {"url_open_full", "starts the desktop's browser"},
    {"Tavi_OpenURL", "starts the desktop's browser"},
    {"Tavi_OpenURL_ext", "starts the desktop's browser"},
    {"Tavi_OpenURL_full", "starts the desktop's browser"},
    {"external_*", "loads a native library and calls into it"},
    {"clipboard_get_text", "reads the desktop's clipboard"},
    {"clipboard_has_text", "reads the desktop's clipboard"},
    {"clipboard_set_text", "writes the desktop's clipboard"},
    {"MCI_command", "hands any command to the music player, whose open takes a file path as given"},
    // Networking: every socket it could open binds every interface or
    // reaches an address the input names, so none is opened.
    {"http_get", "reaches the address it is given"},
    {"http_get_file", "reaches the address it is given"},
    {"http_post_string", "reaches the address it is given"},
    {"http_request", "reaches the address it is given"},
    {"network_connect", "reaches the address it is given"},
    {"network_connect_raw", "reaches the address it is given"},
    {"network_send_udp", "reaches the address it is given"},
    {"network_send_udp_raw", "reaches the address it is given"},
    {"network_send_broadcast", "sends to every host of the network"},
    {"network_resolve", "asks the name service"},
    {"network_create_server", "listens on every interface"},
    {"network_create_server_raw", "listens on every interface"},
    {"network_create_socket", "binds a port on every interface"},
    {"network_create_socket_ext", "binds a port on every interface"},
};

// A count or size a script gives a built-in that makes that many things at
// once: one past what memory holds ends the game with the system's
// out-of-memory on any machine (the runner takes a vertex buffer or a
// buffer of up to 2 GB, as the runtime does), a script's own end and no
// fault of the runner's, so the number an input gives there is held to the
// limit (its sign and NaN kept). Every other number goes as it is.
// A planner's walk to its goal takes distance / step steps, each a query
// of the room: a goal far away or a tiny step is a script's endless loop,
// so the goals are held too and the step at least 1 (its sign kept).
struct Bounded {
    const char* name;
    std::vector<int> arguments;
    double limit;
    double floor = 0;
};
const Bounded kBounded[] = {
    {"part_particles_create", {4}, 100000},
    {"part_particles_create_color", {5}, 100000},
    {"part_particles_create_colour", {5}, 100000},
    {"part_emitter_burst", {3}, 100000},
    {"vertex_create_buffer_ext", {0}, 1 << 24},
    {"buffer_create", {0}, 1 << 24},
    {"buffer_resize", {1}, 1 << 24},
    // A growing buffer grows to take what is put at an offset.
    {"buffer_seek", {2}, 1 << 24},
    {"buffer_poke", {1}, 1 << 24},
    {"buffer_fill", {1, 4}, 1 << 24},
    {"buffer_copy", {1, 2, 4}, 1 << 24},
    {"buffer_base64_decode_ext", {2}, 1 << 24},
    {"buffer_load_ext", {2}, 1 << 24},
    {"buffer_load_partial", {2, 3, 4}, 1 << 24},
    {"buffer_get_surface", {3, 4}, 1 << 24},
    {"buffer_copy_from_vertex_buffer", {4}, 1 << 24},
    {"array_create", {0}, 1 << 20},
    {"string_repeat", {1}, 1 << 12},
    {"ds_grid_create", {0, 1}, 2048},
    {"ds_grid_resize", {1, 2}, 2048},
    {"mp_grid_create", {2, 3}, 2048},
    {"background_create_color", {0, 1}, 4096},
    {"background_create_colour", {0, 1}, 4096},
    {"background_create_gradient", {0, 1}, 4096},
    {"background_create_from_screen", {2, 3}, 4096},
    {"background_create_from_surface", {3, 4}, 4096},
    {"sprite_create_from_screen", {2, 3}, 4096},
    {"sprite_add_from_screen", {3, 4}, 4096},
    {"sprite_create_from_surface", {3, 4}, 4096},
    {"sprite_add_from_surface", {4, 5}, 4096},
    {"screen_save_part", {3, 4}, 4096},
    {"surface_create", {0, 1}, 4096},
    {"surface_create_ext", {0, 1}, 4096},
    {"surface_create_special", {0, 1}, 4096},
    {"surface_resize", {1, 2}, 4096},
    {"tilemap_set_width", {1}, 4096},
    {"tilemap_set_height", {1}, 4096},
    {"layer_tilemap_create", {4, 5}, 4096},
    {"display_set_gui_size", {0, 1}, 8192},
    {"window_set_size", {0, 1}, 8192},
    {"view_set_wport", {1}, 8192},
    {"view_set_hport", {1}, 8192},
    {"mp_linear_path", {1, 2}, 100000},
    {"mp_linear_path", {3}, 100000, 1},
    {"mp_linear_path_object", {1, 2}, 100000},
    {"mp_linear_path_object", {3}, 100000, 1},
    {"mp_potential_path", {1, 2}, 100000},
    {"mp_potential_path", {3}, 100000, 1},
    {"mp_potential_path", {4}, 10},
    {"mp_potential_path_object", {1, 2}, 100000},
    {"mp_potential_path_object", {3}, 100000, 1},
    {"mp_potential_path_object", {4}, 10},
    // The contact and outside walks take a query of the room a pixel, up to
    // their distance or until a pixel no longer moves the instance (some
    // 2^24 pixels out): a walk of millions of pixels is a script's own long
    // loop, so their distances are held too.
    {"move_contact_all", {1}, 100000},
    {"move_contact_solid", {1}, 100000},
    {"move_outside_all", {1}, 100000},
    {"move_outside_solid", {1}, 100000},
    {"action_move_contact", {1}, 100000},
};

void HoldToBounds(const char* name, std::vector<ScriptValue>& args) {
    for (const Bounded& b : kBounded) {
        if (std::strcmp(b.name, name) != 0) continue;
        for (const int at : b.arguments) {
            if (at >= static_cast<int>(args.size())) continue;
            ScriptValue& v = args[static_cast<size_t>(at)];
            double n = 0;
            switch (v.Kind()) {
            case VALUE_REAL:
                n = v.real;
                break;
            case VALUE_INT32:
                n = v.i32;
                break;
            case VALUE_INT64:
                n = static_cast<double>(v.i64);
                break;
            default:
                continue;
            }
            if (std::fabs(n) > b.limit) ScriptValue_SetReal(&v, std::copysign(b.limit, n));
            else if (n != 0 && std::fabs(n) < b.floor) ScriptValue_SetReal(&v, std::copysign(b.floor, n));
        }
    }
}

// A path is drawn with a vertex every 4 pixels of its length: one a script
// made longer than a million pixels (a point, a goal or an instance far
// away) would take more than a drawing holds, so while the game holds such
// a path the input makes no draw_path. The game's own events draw no path.
bool TooLongToDraw(const char* name) {
    if (std::strcmp(name, "draw_path") != 0) return false;
    for (int32_t i = 0; i < Path_Count(); ++i)
        if (Path_Exists(i) && !(Path_Get(i)->GetLength() <= 1e6f)) return true;
    return false;
}

bool Matches(const char* pattern, const char* name) {
    const size_t n = std::strlen(pattern);
    if (n > 0 && pattern[n - 1] == '*') return std::strncmp(pattern, name, n - 1) == 0;
    return std::strcmp(pattern, name) == 0;
}

bool IsLeftOut(const char* name) {
    for (const LeftOut& l : kLeftOut)
        if (Matches(l.name, name)) return true;
    return false;
}

// A local campaign may set aside names whose faults are being mended
// elsewhere, so it runs on past them: KK_BUILTIN_SKIP holds names (or
// starts of names ending in '*') separated by commas. The target as
// committed calls them.
bool IsSkipped(const char* name) {
    static const std::vector<std::string> skipped = [] {
        std::vector<std::string> out;
        const char* list = std::getenv("KK_BUILTIN_SKIP");
        std::string item;
        for (const char* c = list != nullptr ? list : ""; ; ++c) {
            if (*c == ',' || *c == '\0') {
                if (!item.empty()) out.push_back(item);
                item.clear();
                if (*c == '\0') break;
            } else {
                item += *c;
            }
        }
        return out;
    }();
    for (const std::string& s : skipped)
        if (Matches(s.c_str(), name)) return true;
    return false;
}

// --- the places ------------------------------------------------------------------------
// One folder of the process's own: the game folder (the data file), the data
// home (the save folder below it) and the temporary folder.
struct Places {
    std::string root, game, dataHome, temp;
};

Places& ThePlaces() {
    // Kept for the whole run: the handler that removes the folder runs at
    // exit, after the statics.
    static Places& places = *[] {
        char pattern[] = "/tmp/kkbuiltinseq.XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        auto* made = new Places;
        Places& p = *made;
        p.root = fs::canonical(pattern).string();
        p.game = p.root + "/game/";
        p.dataHome = p.root + "/data";
        p.temp = p.root + "/temp";
        fs::create_directories(p.game);
        setenv("XDG_DATA_HOME", p.dataHome.c_str(), 1);
        setenv("TMPDIR", p.temp.c_str(), 1);
        // The fuzzer ends the process with exit(): the folder goes with it.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(ThePlaces().root, ignored);
        });
        return made;
    }();
    return places;
}

// What an input wrote goes before the next starts.
void EmptyWrittenPlaces() {
    std::error_code ignored;
    fs::remove_all(ThePlaces().dataHome, ignored);
    fs::remove_all(ThePlaces().temp, ignored);
    fs::create_directories(ThePlaces().dataHome, ignored);
    fs::create_directories(ThePlaces().temp, ignored);
}

// --- the game --------------------------------------------------------------------------
constexpr int kHolders = 16;

std::string HolderName(int i) {
    return "fz" + std::to_string(i);
}

using runnerprogram::Arg;
using runnerprogram::ScriptText;

// The texture page: the box's two frames, the sky, the tile set's four tiles
// and the font's glyphs, each a colour of its own.
void Art(kkfixture::Description& d) {
    constexpr int32_t kWidth = 128, kHeight = 48;
    std::vector<uint32_t> texels(kWidth * kHeight, 0);
    const auto fill = [&](int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
        for (int32_t j = y; j < y + h; ++j)
            for (int32_t i = x; i < x + w; ++i)
                texels[static_cast<size_t>(j * kWidth + i)] = colour;
    };
    fill(0, 0, 16, 16, 0xFF2040E0u);
    fill(16, 0, 16, 16, 0xFF20E040u);
    fill(32, 0, 32, 32, 0xFFE0A020u);
    fill(64, 0, 64, 16, 0xFF808080u);
    fill(0, 32, 40, 16, 0xFFFFFFFFu);
    d.texturePages = {{kkfixture::RawPageImage(kWidth, kHeight, texels), 0, 0}};
    const auto entry = [](int16_t x, int16_t y, int16_t w, int16_t h) {
        kkfixture::TexturePageEntry e;
        e.x = x;
        e.y = y;
        e.width = e.targetWidth = e.untrimmedWidth = w;
        e.height = e.targetHeight = e.untrimmedHeight = h;
        return e;
    };
    d.texturePageEntries = {entry(0, 0, 16, 16), entry(16, 0, 16, 16), entry(32, 0, 32, 32), entry(64, 0, 64, 16),
                            entry(0, 32, 40, 16)};
    kkfixture::Sprite box;
    box.name = "sBox";
    box.width = box.height = 16;
    box.bboxRight = box.bboxBottom = 15;
    box.xorigin = box.yorigin = 8;
    box.frames = {0, 1};
    box.masks = {std::vector<uint8_t>(32, 0xFF), std::vector<uint8_t>(32, 0xF0)};
    kkfixture::Sprite sky;
    sky.name = "sSky";
    sky.width = sky.height = 32;
    sky.bboxRight = sky.bboxBottom = 31;
    sky.frames = {2};
    d.sprites = {box, sky};
    kkfixture::Background tiles;
    tiles.name = "bTiles";
    tiles.pageEntry = 3;
    tiles.tileWidth = tiles.tileHeight = 16;
    tiles.columns = 4;
    tiles.tileCount = 4;
    d.backgrounds = {tiles};
    kkfixture::Font font;
    font.name = "fMain";
    font.face = "Sans";
    font.pageEntry = 4;
    for (uint16_t c = 0; c < 5; ++c)
        font.glyphs.push_back({static_cast<uint16_t>(c == 0 ? ' ' : 'A' + c - 1), static_cast<int16_t>(c * 8), 0, 8,
                               16, 8, 0});
    d.fonts = {font};
    kkfixture::Sound beep;
    beep.name = "sndBeep";
    beep.fileName = "sndBeep.wav";
    beep.audioFile = 0;
    d.sounds = {beep};
    d.audioFiles = {soundenc::Wav16(soundenc::Sine(2205, 22050, 440, 0.5), 1, 22050)};
    d.audioGroups = {"audiogroup_default"};
    d.paths = {"pTrack"};
    d.timeLines = {"tlTick"};
}

// The code: the global initialisation sets every holder, the events call
// built-ins on the game's own resources and on what the holders hold.
struct GameCode {
    std::vector<std::string> names;
    std::vector<ScriptText> texts;
    int32_t Add(const std::string& name, const ScriptText& text) {
        names.push_back(name);
        texts.push_back(text);
        return static_cast<int32_t>(names.size()) - 1;
    }
};

kkfixture::Description Describe() {
    kkfixture::Description d;
    d.header.projectName = d.header.displayName = d.header.fileName = "BuiltinSequence";
    d.header.windowWidth = 160;
    d.header.windowHeight = 120;
    d.header.roomOrder = {0, 1};
    d.header.lastInstanceId = 100010;
    Art(d);
    GameCode code;

    ScriptText init;
    for (int i = 0; i < kHolders; ++i)
        init.Store(HolderName(i).c_str(), "real", {-1});
    const int32_t initCode = code.Add("vsl_GlobalScript_init", init);
    ScriptText hello;
    hello.Call("string_length", {"hello"});
    const int32_t helloCode = code.Add("vsl_Script_scrHello", hello);

    // oBase: the parent whose step every child inherits.
    ScriptText baseStep;
    baseStep.Call("instance_number", {1}).Call("ds_exists", {Arg::Global("fz4"), 2});
    const int32_t baseStepCode = code.Add("vsl_Object_oBase_Step_0", baseStep);
    // oPlayer: reads its sprite in the step, draws itself and the holders'
    // sprite, surface and font in the draw.
    ScriptText playerStep, playerDraw;
    playerStep.Call("sprite_get_number", {Arg::Builtin("sprite_index")})
        .Call("path_get_length", {0})
        .Call("ds_list_size", {Arg::Global("fz4")})
        .Call("buffer_get_size", {Arg::Global("fz5")});
    playerDraw.Call("draw_self", {})
        .Call("draw_set_font", {Arg::Global("fz3")})
        .Call("draw_text", {2, 2, "ABC"})
        .Call("draw_sprite", {Arg::Global("fz1"), 0, 20, 20})
        .Call("draw_surface", {Arg::Global("fz2"), 0, 0});
    const int32_t playerStepCode = code.Add("vsl_Object_oPlayer_Step_0", playerStep);
    const int32_t playerDrawCode = code.Add("vsl_Object_oPlayer_Draw_0", playerDraw);
    // oEnemy: moves towards the player and draws its own picture.
    ScriptText enemyStep, enemyDraw;
    enemyStep.Call("move_towards_point", {10, 10, 1}).Call("instance_place", {10, 10, 1});
    enemyDraw.Call("draw_sprite_ext", {Arg::Builtin("sprite_index"), 0, 30, 30, 1, 1, 0, 16777215, 1});
    const int32_t enemyStepCode = code.Add("vsl_Object_oEnemy_Step_0", enemyStep);
    const int32_t enemyDrawCode = code.Add("vsl_Object_oEnemy_Draw_0", enemyDraw);
    // oEmitter: a particle system of its own that bursts every step.
    ScriptText emitterCreate, emitterStep;
    emitterCreate.Store("fz15", "part_system_create", {}).Store("fz14", "part_type_create", {});
    emitterStep.Call("part_particles_create", {Arg::Global("fz15"), 40, 40, Arg::Global("fz14"), 2})
        .Call("audio_is_playing", {0});
    const int32_t emitterCreateCode = code.Add("vsl_Object_oEmitter_Create_0", emitterCreate);
    const int32_t emitterStepCode = code.Add("vsl_Object_oEmitter_Step_0", emitterStep);
    // oWall: touched by the player, it reads its sprite on the collision.
    ScriptText wallCollision;
    wallCollision.Call("sprite_get_width", {Arg::Builtin("sprite_index")});
    const int32_t wallCollisionCode = code.Add("vsl_Object_oWall_Collision_1", wallCollision);

    const auto object = [](const char* name, int32_t sprite, int32_t parent,
                           std::vector<kkfixture::ObjectEvent> events) {
        kkfixture::Object o;
        o.name = name;
        o.sprite = sprite;
        o.parent = parent;
        o.events = std::move(events);
        return o;
    };
    d.objects = {
        object("oBase", -1, -1, {{3, 0, baseStepCode}}),
        object("oPlayer", 0, 0, {{3, 0, playerStepCode}, {8, 0, playerDrawCode}}),
        object("oEnemy", 0, 0, {{3, 0, enemyStepCode}, {8, 0, enemyDrawCode}}),
        object("oEmitter", -1, -1, {{0, 0, emitterCreateCode}, {3, 0, emitterStepCode}}),
        object("oWall", 0, -1, {{4, 1, wallCollisionCode}}),
    };
    d.objects[4].solid = true;

    kkfixture::Room first;
    first.name = "rFirst";
    first.width = 160;
    first.height = 120;
    first.instances = {{10, 10, 1, 100001}, {30, 10, 2, 100002}, {50, 50, 2, 100003},
                       {60, 60, 3, 100004}, {12, 12, 4, 100005}};
    kkfixture::Layer instances;
    instances.name = "Instances";
    instances.id = 1;
    instances.type = 2;
    instances.instances = {100001, 100002, 100003, 100004, 100005};
    kkfixture::Layer assets;
    assets.name = "Assets";
    assets.id = 2;
    assets.type = 3;
    assets.depth = 50;
    kkfixture::LayerSprite element;
    element.name = "spr_element";
    element.x = element.y = 20;
    assets.sprites = {element};
    kkfixture::Tile tile;
    tile.x = tile.y = 40;
    tile.background = 0;
    assets.tiles = {tile};
    kkfixture::Layer tilemap;
    tilemap.name = "Tiles";
    tilemap.id = 3;
    tilemap.type = 4;
    tilemap.depth = 100;
    tilemap.tileset = 0;
    tilemap.width = tilemap.height = 4;
    tilemap.cells = {1, 2, 3, 0, 2, 3};
    kkfixture::Layer back;
    back.name = "Back";
    back.id = 4;
    back.type = 1;
    back.depth = 200;
    back.sprite = 1;
    back.htiled = true;
    first.layers = {instances, assets, tilemap, back};
    kkfixture::Room second;
    second.name = "rSecond";
    second.width = 160;
    second.height = 120;
    second.persistent = true;
    second.instances = {{20, 20, 2, 100006}, {40, 40, 1, 100007}};
    kkfixture::Layer secondInstances = instances;
    secondInstances.instances = {100006, 100007};
    second.layers = {secondInstances};
    d.rooms = {first, second};

    d.code = code.names;
    std::vector<const ScriptText*> texts;
    for (const ScriptText& t : code.texts)
        texts.push_back(&t);
    runnerprogram::UseScripts(d, texts);
    for (int i = 0; i < kHolders; ++i) {
        // Every holder exists in the variable list, whether or not an event
        // names it.
        const std::string name = HolderName(i);
        if (std::none_of(d.variables.begin(), d.variables.end(),
                         [&](const kkfixture::Variable& v) { return v.name == name; })) {
            const auto globals = std::count_if(d.variables.begin(), d.variables.end(),
                                               [](const kkfixture::Variable& v) { return v.scope == -5; });
            d.variables.push_back({name, -5, static_cast<int32_t>(globals)});
        }
    }
    d.scripts = {{"scrHello", helloCode}};
    d.globalInit = {initCode};
    return d;
}

const kkfixture::Description& Description() {
    static const kkfixture::Description d = Describe();
    return d;
}

const std::vector<uint8_t>& GameFile() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> file = kkfixture::Build(Description());
        if (!kkfixture::WriteFile(ThePlaces().game + "data.win", file)) std::abort();
        return file;
    }();
    return bytes;
}

// --- the input -------------------------------------------------------------------------
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    size_t At() const { return m_at; }
    const uint8_t* Data() const { return m_data; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
    uint32_t U32() { return U16() | static_cast<uint32_t>(U16()) << 16; }
    uint64_t U64() { return U32() | static_cast<uint64_t>(U32()) << 32; }
    // Bytes up to a 0 byte (taken) or the end, at most `limit`.
    std::string Until0(size_t limit) {
        std::string out;
        while (m_at < m_size && out.size() < limit) {
            const char c = static_cast<char>(m_data[m_at++]);
            if (c == '\0') break;
            out += c;
        }
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

constexpr int kMaxRecords = 96;
constexpr int kMaxArgs = 8;
constexpr int kMaxDepth = 3;
constexpr size_t kLongText = 5000;

const double kReals[] = {0.0,
                         -0.0,
                         1.0,
                         -1.0,
                         0.5,
                         2.0,
                         3.0,
                         100.0,
                         1e-300,
                         4.9e-324,
                         1e300,
                         std::numeric_limits<double>::quiet_NaN(),
                         -std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::max(),
                         -std::numeric_limits<double>::max(),
                         2147483647.0,
                         2147483648.0,
                         -2147483648.0,
                         -2147483649.0,
                         4294967295.0,
                         4294967296.0,
                         9007199254740992.0,
                         9223372036854775807.0,
                         -9223372036854775808.0,
                         18446744073709551615.0,
                         65535.0,
                         65536.0,
                         255.0,
                         256.0,
                         1e9};
const int32_t kInt32s[] = {0, 1, -1, 2, 100, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
                           65536, 0x7FFF, -0x8000};
const int64_t kInt64s[] = {0,
                           1,
                           -1,
                           3,
                           std::numeric_limits<int64_t>::max(),
                           std::numeric_limits<int64_t>::min(),
                           std::numeric_limits<int64_t>::max() - 1,
                           1ll << 53,
                           (1ll << 53) + 1,
                           1ll << 32,
                           0xFFFFFFFFll};
const char* const kTexts[] = {
    "",
    "a",
    "hello world",
    "fz.txt",
    "fz.ini",
    "fz.sav",
    "sub/fz.dat",
    "sub/",
    "../fz.txt",
    "/tmp/fz.txt",
    "*.txt",
    "section",
    "key",
    "sBox",
    "sSky",
    "bTiles",
    "fMain",
    "pTrack",
    "tlTick",
    "sndBeep",
    "oPlayer",
    "oEnemy",
    "rFirst",
    "rSecond",
    "scrHello",
    "fz0",
    "x",
    "sprite_index",
    "Instances",
    "Assets",
    "Tiles",
    "Back",
    "{\"a\":[1,\"b\",{\"c\":null}],\"d\":2.5}",
    "[1,2,3]",
    "{",
    "12",
    "-3.5e2",
    "0x1F",
    "#FF00FF",
    "\xE6\x97\xA5\xE6\x9C\xAC",
    "\xFF\xFE\xC3\x28",
    "%s%n%d",
    "\\",
    "a\nb\r\n",
    "127.0.0.1",
    "localhost",
    "English",
    "audiogroup_default",
};
const double kResources[] = {0, 1, 2, 3, 4, 5, -1, -2, -3, -4, -5, -6, -7, 100001, 100002, 100003, 100004,
                             100005, 100006, 100007, 100008, 100000, 10000000, 10000001, 100000 + 1};

class Player {
public:
    Player(GameHarness& game, Input& in, const std::vector<int32_t>& callable)
        : m_game(game), m_in(in), m_callable(callable) {}

    void Play();

private:
    CInstance* Self() const;
    void Value(ScriptValue* out, int depth);
    ScriptValue Holder(int i) { return m_game.GetGlobal(HolderName(i & (kHolders - 1)).c_str()); }
    void Keep(int i, const ScriptValue& v) { m_game.SetGlobal(HolderName(i & (kHolders - 1)).c_str(), v); }
    // Calls the entry at a table position with arguments read from the
    // input; false when the game ended.
    bool Call(int32_t index);
    bool CallNamed(const char* name, std::vector<ScriptValue> args);
    bool Frames(int count);
    void WriteNamed(bool recordDone);

    GameHarness& m_game;
    Input& m_in;
    const std::vector<int32_t>& m_callable;
    int m_self = 0;
    size_t m_recordStart = 0;
    int32_t m_byIndex = -1; // the table position a record by index named
};

std::vector<bool>& Reached() {
    static std::vector<bool> reached;
    return reached;
}

CInstance* Player::Self() const {
    if (m_self == 255) return GC_GlobalAsSelf();
    CInstance* first = nullptr;
    int at = 0;
    if (CRoomData* room = Run_Room())
        for (CInstance* i = room->instances.first; i != nullptr; i = i->depthNext, ++at) {
            if (first == nullptr) first = i;
            if (at == m_self) return i;
        }
    return first != nullptr ? first : GC_GlobalAsSelf();
}

void Player::Value(ScriptValue* out, int depth) {
    const uint8_t kind = m_in.Byte();
    switch (kind & 15) {
    case 0:
        ScriptValue_SetReal(out, kReals[m_in.Byte() % std::size(kReals)]);
        return;
    case 1:
        ScriptValue_SetReal(out, static_cast<int8_t>(m_in.Byte()));
        return;
    case 2:
        ScriptValue_SetReal(out, std::bit_cast<double>(m_in.U64()));
        return;
    case 3:
        ScriptValue_SetInt32(out, kind & 16 ? static_cast<int32_t>(m_in.U32())
                                            : kInt32s[m_in.Byte() % std::size(kInt32s)]);
        return;
    case 4:
        ScriptValue_SetInt64(out, kind & 16 ? static_cast<int64_t>(m_in.U64())
                                            : kInt64s[m_in.Byte() % std::size(kInt64s)]);
        return;
    case 5:
        ScriptValue_SetBool(out, (kind & 16) != 0);
        return;
    case 6: {
        const uint8_t pick = m_in.Byte();
        if (pick == 255) {
            ScriptValue_SetString(out, std::string(kLongText, 'x').c_str());
            return;
        }
        ScriptValue_SetString(out, kTexts[pick % std::size(kTexts)]);
        return;
    }
    case 7:
        ScriptValue_SetString(out, m_in.Until0(255).c_str());
        return;
    case 8: {
        ScriptValue_Free(out);
        out->kind = VALUE_ARRAY;
        out->flags = 0;
        out->arr = ScriptArray_Create(out);
        const int n = depth < kMaxDepth ? m_in.Byte() % 5 : 0;
        for (int i = 0; i < n; ++i) {
            ScriptValue cell;
            Value(&cell, depth + 1);
            ScriptArray_SetElement(out, &cell, i);
        }
        return;
    }
    case 9: {
        // A struct with a member, or a method of the game's script.
        const int32_t hook = Builtin_FindByName(kind & 16 ? "@@script_ref@@" : "@@NewObject@@");
        std::vector<ScriptValue> args(kind & 16 ? 1 : 2);
        if (kind & 16) {
            ScriptValue_SetReal(&args[0], kUserVarBase); // the game's first script
        } else {
            ScriptValue_SetString(&args[0], "hp");
            if (depth < kMaxDepth) Value(&args[1], depth + 1);
        }
        std::vector<ScriptValue*> pointers;
        for (ScriptValue& a : args)
            pointers.push_back(&a);
        ScriptValue_Free(out);
        Builtin_CallByIndex(nullptr, nullptr, *out, static_cast<int>(args.size()), hook, pointers.data());
        return;
    }
    case 10:
        ScriptValue_SetUndefined(out);
        return;
    case 11:
        ScriptValue_SetPtr(out, kind & 16 ? nullptr : reinterpret_cast<void*>(uintptr_t{0x1000}));
        return;
    case 12:
        *out = Holder(m_in.Byte());
        return;
    case 13: {
        // A holder's number moved by a step: the next or the previous handle,
        // one past the last, one of another family.
        const ScriptValue held = Holder(m_in.Byte());
        const double base = held.Kind() == VALUE_REAL ? held.real : 0;
        ScriptValue_SetReal(out, base + static_cast<int8_t>(m_in.Byte()));
        return;
    }
    case 14:
        ScriptValue_SetReal(out, kResources[m_in.Byte() % std::size(kResources)]);
        return;
    default: {
        // A holder's number in another kind.
        const ScriptValue held = Holder(m_in.Byte());
        const double n = held.Kind() == VALUE_REAL ? held.real : 0;
        const int64_t whole = std::isfinite(n) && std::fabs(n) < 9e18 ? static_cast<int64_t>(n) : 0;
        switch (m_in.Byte() % 4) {
        case 0:
            ScriptValue_SetInt32(out, static_cast<int32_t>(whole));
            return;
        case 1:
            ScriptValue_SetInt64(out, whole);
            return;
        case 2:
            ScriptValue_SetBool(out, whole != 0);
            return;
        default:
            ScriptValue_SetString(out, std::to_string(whole).c_str());
            return;
        }
    }
    }
}

// Runs fn with runtime errors reported and captured, as a chained game
// takes them, so the input goes on after one; false when fn ended the game.
template <typename Fn> bool Guarded(Fn&& fn) {
    static DummyConsole silent;
    Error_Switches().gameEndOnError = true;
    Error_Hooks().gameEnd = [] {};
    Error_Hooks().console = &silent;
    bool goOn = true;
    try {
        fn();
    } catch (const ProcessExitRequest&) {
        goOn = false;
    }
    JS_ResetExceptions();
    Error_Reset();
    return goOn;
}

bool Tracing() {
    static const bool on = std::getenv("KK_BUILTIN_TRACE") != nullptr;
    return on;
}

// One call as a line on standard error: what a reproducer shows.
void Trace(const char* name, int holder, const std::vector<ScriptValue>& args, CInstance* self) {
    std::string line = "fz" + std::to_string(holder & (kHolders - 1)) + " = " + name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        const ScriptValue& v = args[i];
        if (i > 0) line += ", ";
        char number[64];
        switch (v.Kind()) {
        case VALUE_REAL:
            std::snprintf(number, sizeof number, "%.17g", v.real);
            line += number;
            break;
        case VALUE_INT32:
            line += "int32 " + std::to_string(v.i32);
            break;
        case VALUE_INT64:
            line += "int64 " + std::to_string(v.i64);
            break;
        case VALUE_BOOL:
            line += v.i64 != 0 ? "true" : "false";
            break;
        case VALUE_STRING: {
            const char* text = v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
            line += "\"" + std::string(text).substr(0, 60) + (std::strlen(text) > 60 ? "...\"" : "\"");
            break;
        }
        default:
            line += ScriptValue_KindName(&v);
            break;
        }
    }
    const int32_t selfId = self == GC_GlobalAsSelf() ? -5 : self != nullptr ? self->id : 0;
    std::fprintf(stderr, "%s)  [self %d]\n", line.c_str(), selfId);
}

bool Player::Call(int32_t index) {
    const BuiltinFunction& entry = *Builtin_Entry(index);
    const int holder = m_in.Byte();
    const int argc = entry.argumentCount >= 0 ? entry.argumentCount : m_in.Byte() % (kMaxArgs + 1);
    std::vector<ScriptValue> args(static_cast<size_t>(argc));
    for (ScriptValue& a : args)
        Value(&a, 0);
    HoldToBounds(entry.name, args);
    if (TooLongToDraw(entry.name)) return true;
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& a : args)
        pointers.push_back(&a);
    ScriptValue result;
    Reached()[static_cast<size_t>(index)] = true;
    CInstance* self = Self();
    if (Tracing()) Trace(entry.name, holder, args, self);
    WriteNamed(false);
    const bool goOn = Guarded(
        [&] { Builtin_CallByIndex(self, self, result, argc, index, pointers.data()); });
    if (goOn) Keep(holder, result);
    return goOn;
}

bool Player::CallNamed(const char* name, std::vector<ScriptValue> args) {
    const int32_t index = Builtin_FindByName(name);
    if (index < 0) return true;
    WriteNamed(false);
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& a : args)
        pointers.push_back(&a);
    ScriptValue result;
    CInstance* self = Self();
    return Guarded([&] {
        Builtin_CallByIndex(self, self, result, static_cast<int>(args.size()), index, pointers.data());
    });
}

bool Player::Frames(int count) {
    WriteNamed(false);
    for (int i = 0; i < count; ++i) {
        bool goOn = true;
        if (!Guarded([&] { goOn = m_game.Frame(); }) || !goOn) return false;
    }
    return true;
}

// KK_BUILTIN_NAMED=<file>: the input played is written again there with
// every call naming its built-in, so it replays the same whatever the
// table's order or the names a campaign sets aside (a reproducer). The
// file is written before each call, so it holds the call that crashes.
std::vector<uint8_t>* NamedCopy() {
    static std::vector<uint8_t>* copy = std::getenv("KK_BUILTIN_NAMED") != nullptr ? new std::vector<uint8_t> : nullptr;
    return copy;
}

// The records played so far, and the one being played up to where the
// input has been read.
void Player::WriteNamed(bool recordDone) {
    std::vector<uint8_t>* named = NamedCopy();
    if (named == nullptr) return;
    std::vector<uint8_t> record;
    size_t from = m_recordStart;
    if (m_byIndex >= 0) {
        const char* name = Builtin_Entry(m_byIndex)->name;
        record.push_back(9);
        record.insert(record.end(), name, name + std::strlen(name));
        record.push_back(0);
        from += 3;
    }
    record.insert(record.end(), m_in.Data() + std::min(from, m_in.At()), m_in.Data() + m_in.At());
    if (FILE* f = std::fopen(std::getenv("KK_BUILTIN_NAMED"), "wb")) {
        std::fwrite(named->data(), 1, named->size(), f);
        std::fwrite(record.data(), 1, record.size(), f);
        std::fclose(f);
    }
    if (recordDone) named->insert(named->end(), record.begin(), record.end());
}

void Player::Play() {
    if (std::vector<uint8_t>* named = NamedCopy()) named->assign(m_in.Data(), m_in.Data() + std::min<size_t>(m_in.At(), 1));
    for (int record = 0; record < kMaxRecords && m_in.More(); ++record) {
        m_recordStart = m_in.At();
        m_byIndex = -1;
        const uint8_t op = m_in.Byte();
        bool goOn = true;
        static const char* const kOps[] = {"frames", "room change", "save", "load", "self"};
        if (Tracing() && (op & 15) >= 10 && (op & 15) != 15) std::fprintf(stderr, "-- %s\n", kOps[(op & 15) - 10]);
        switch (op & 15) {
        case 9: {
            const std::string name = m_in.Until0(kBuiltinNameSize);
            const int32_t index = Builtin_FindByName(name.c_str());
            if (index >= 0 && !IsLeftOut(name.c_str()) && !IsSkipped(name.c_str())) goOn = Call(index);
            break;
        }
        case 10:
            goOn = Frames(1 + m_in.Byte() % 3);
            break;
        case 11: {
            const uint8_t pick = m_in.Byte() % 5;
            if (pick < 2) goOn = CallNamed("room_goto", {vsl::Real(pick)});
            else goOn = CallNamed(pick == 2 ? "room_goto_next" : pick == 3 ? "room_restart" : "game_restart", {});
            goOn = goOn && Frames(1);
            break;
        }
        case 12:
            goOn = CallNamed("game_save", {vsl::Text("fz.sav")});
            break;
        case 13:
            goOn = CallNamed("game_load", {vsl::Text("fz.sav")}) && Frames(1);
            break;
        case 14:
            m_self = m_in.Byte();
            break;
        case 15: {
            const int holder = m_in.Byte();
            ScriptValue v;
            Value(&v, 0);
            Keep(holder, v);
            break;
        }
        default:
            if (m_callable.empty()) break;
            m_byIndex = m_callable[m_in.U16() % m_callable.size()];
            goOn = Call(m_byIndex);
            break;
        }
        WriteNamed(true);
        if (!goOn) return;
    }
}

// The callable table positions of the game as loaded.
std::vector<int32_t> Callable() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < Builtin_Count(); ++i)
        if (!IsLeftOut(Builtin_Entry(i)->name) && !IsSkipped(Builtin_Entry(i)->name)) out.push_back(i);
    return out;
}

void WriteDictionary(const char* path, const std::vector<int32_t>& callable) {
    FILE* f = std::fopen(path, "w");
    if (f == nullptr) return;
    for (const int32_t i : callable) {
        // A call record by name: its op, the name and its end.
        std::fprintf(f, "\"\\x09%s\\x00\"\n", Builtin_Entry(i)->name);
    }
    std::fclose(f);
}

std::vector<std::string>& TableNames() {
    static std::vector<std::string> names;
    return names;
}

void WriteReached() {
    const char* path = std::getenv("KK_BUILTIN_REACHED");
    if (path == nullptr) return;
    FILE* f = std::fopen(path, "w");
    if (f == nullptr) return;
    size_t leftOut = 0, reached = 0;
    for (size_t i = 0; i < Reached().size(); ++i) {
        leftOut += IsLeftOut(TableNames()[i].c_str()) ? 1 : 0;
        reached += Reached()[i] ? 1 : 0;
    }
    std::fprintf(f, "# %zu built-ins in the table, %zu left out, %zu callable, %zu reached\n", Reached().size(),
                 leftOut, Reached().size() - leftOut, reached);
    for (size_t i = 0; i < Reached().size(); ++i)
        if (Reached()[i]) std::fprintf(f, "%zu %s\n", i, TableNames()[i].c_str());
    std::fclose(f);
}

// --- the seeds ------------------------------------------------------------------------
// Typical sequences of each family, written as inputs: made, used, freed
// and used again; one structure held in another whose outer one goes; a
// resource the events or an instance use, taken away under them; each then
// meeting frames, a room change, a save and a load. Calls name their
// built-ins, so a seed stays what it is when the table grows.
namespace seed {

using Bytes = std::vector<uint8_t>;

Bytes Real(double x) {
    Bytes b = {2};
    const auto bits = std::bit_cast<uint64_t>(x);
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return b;
}
Bytes Text(const std::string& text) {
    Bytes b = {7};
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    return b;
}
Bytes Held(int holder) {
    return {12, static_cast<uint8_t>(holder)};
}
// The holder's number and the next one past it.
Bytes HeldPlus(int holder, int step) {
    return {13, static_cast<uint8_t>(holder), static_cast<uint8_t>(static_cast<int8_t>(step))};
}
Bytes Undefined() {
    return {10};
}
Bytes Struct(const Bytes& member) {
    Bytes b = {9};
    b.insert(b.end(), member.begin(), member.end());
    return b;
}
Bytes Method() {
    return {9 | 16};
}
Bytes Array(const std::vector<Bytes>& cells) {
    Bytes b = {8, static_cast<uint8_t>(cells.size())};
    for (const Bytes& c : cells)
        b.insert(b.end(), c.begin(), c.end());
    return b;
}

// A seed that names a built-in the table lacks, or with another count,
// stops the writer: a seed must be what it says.
bool& SeedFault() {
    static bool fault = false;
    return fault;
}

// name(args...) into the holder; a variadic built-in takes the count.
Bytes Call(const char* name, int holder, const std::vector<Bytes>& args = {}) {
    Bytes b = {9};
    b.insert(b.end(), name, name + std::strlen(name));
    b.push_back(0);
    b.push_back(static_cast<uint8_t>(holder));
    const int32_t index = Builtin_FindByName(name);
    if (index < 0 || IsLeftOut(name)) {
        std::fprintf(stderr, "seed: %s is not callable\n", name);
        SeedFault() = true;
        return b;
    }
    const int32_t count = Builtin_Entry(index)->argumentCount;
    if (count < 0) b.push_back(static_cast<uint8_t>(args.size()));
    else if (count != static_cast<int32_t>(args.size())) {
        std::fprintf(stderr, "seed: %s takes %d arguments\n", name, count);
        SeedFault() = true;
    }
    for (const Bytes& a : args)
        b.insert(b.end(), a.begin(), a.end());
    return b;
}
Bytes Frames(int n) {
    return {10, static_cast<uint8_t>(n - 1)};
}
// 0 and 1: those rooms; 2 the next room, 3 the room again, 4 the game again.
Bytes RoomChange(int pick) {
    return {11, static_cast<uint8_t>(pick)};
}
Bytes Save() {
    return {12};
}
Bytes Load() {
    return {13};
}
Bytes SelfAt(int place) {
    return {14, static_cast<uint8_t>(place)};
}
Bytes Keep(int holder, const Bytes& value) {
    Bytes b = {15, static_cast<uint8_t>(holder)};
    b.insert(b.end(), value.begin(), value.end());
    return b;
}

struct Seed {
    const char* name;
    std::vector<Bytes> records;
};

// The holders the game's events read: fz1 a sprite, fz2 a surface, fz3 a
// font, fz4 a list, fz5 a buffer; fz14 and fz15 the emitter's particle
// type and system.
std::vector<Seed> Seeds() {
    const Bytes R0 = Real(0), R1 = Real(1), R2 = Real(2), R16 = Real(16);
    const Bytes player = Real(100001), enemy = Real(100002);
    return {
        {"ds_list_freed_and_used",
         {Call("ds_list_create", 4), Call("ds_list_add", 0, {Held(4), Text("a"), R1}), Frames(1),
          Call("ds_list_destroy", 0, {Held(4)}), Call("ds_list_size", 0, {Held(4)}),
          Call("ds_list_add", 0, {Held(4), R2}), Frames(1), Call("ds_list_create", 6),
          Call("ds_list_find_value", 0, {HeldPlus(6, -1), R0})}},
        {"ds_list_held_in_a_map",
         {Call("ds_map_create", 6), Call("ds_list_create", 4), Call("ds_map_add_list", 0, {Held(6), Text("k"), Held(4)}),
          Call("ds_map_destroy", 0, {Held(6)}), Call("ds_list_add", 0, {Held(4), R1}), Frames(1),
          Call("ds_map_find_value", 0, {Held(6), Text("k")})}},
        {"ds_list_held_in_a_list",
         {Call("ds_list_create", 6), Call("ds_list_create", 4), Call("ds_list_add", 0, {Held(6), Held(4)}),
          Call("ds_list_mark_as_list", 0, {Held(6), R0}), Call("ds_list_destroy", 0, {Held(6)}),
          Call("ds_list_size", 0, {Held(4)}), Save(), Call("ds_list_create", 7), Load(),
          Call("ds_list_size", 0, {Held(7)})}},
        {"ds_kinds_freed_and_used",
         {Call("ds_grid_create", 6, {Real(3), Real(3)}), Call("ds_grid_set", 0, {Held(6), R1, R1, Text("x")}),
          Call("ds_grid_destroy", 0, {Held(6)}), Call("ds_grid_get", 0, {Held(6), R1, R1}),
          Call("ds_stack_create", 7), Call("ds_stack_push", 0, {Held(7), Array({R1, Text("c")})}),
          Call("ds_stack_destroy", 0, {Held(7)}), Call("ds_stack_pop", 0, {Held(7)}),
          Call("ds_priority_create", 8), Call("ds_priority_add", 0, {Held(8), Text("v"), R2}),
          Call("ds_priority_delete_value", 0, {Held(8), Text("v")}), Call("ds_priority_delete_min", 9, {Held(8)}),
          Call("ds_queue_create", 10), Call("ds_queue_enqueue", 0, {Held(10), Struct(R1)}),
          Call("ds_queue_destroy", 0, {Held(10)}), Call("ds_queue_dequeue", 0, {Held(10)})}},
        {"buffer_freed_and_used",
         {Call("buffer_create", 5, {R16, R1, R1}), Call("buffer_write", 0, {Held(5), Real(11), Text("hello")}),
          Frames(1), Call("buffer_delete", 0, {Held(5)}), Call("buffer_read", 0, {Held(5), Real(11)}), Frames(1),
          Call("buffer_create", 6, {R16, R0, R1}), Call("buffer_copy", 0, {Held(6), R0, R16, Held(5), R0})}},
        {"surface_freed_while_the_target",
         {Call("surface_create", 2, {R16, R16}), Call("surface_set_target", 0, {Held(2)}),
          Call("surface_free", 0, {Held(2)}), Call("draw_rectangle", 0, {R0, R0, R16, R16, R0}),
          Call("surface_reset_target", 0), Frames(1), Call("surface_getpixel", 0, {Held(2), R1, R1}),
          Call("sprite_create_from_surface", 6, {Held(2), R0, R0, R16, R16, R0, R0, R0, R0})}},
        {"sprite_an_instance_draws_deleted",
         {Call("sprite_duplicate", 1, {R0}), Call("variable_instance_set", 0, {player, Text("sprite_index"), Held(1)}),
          Frames(1), Call("sprite_delete", 0, {Held(1)}), Frames(2), Call("sprite_get_width", 0, {Held(1)}),
          Call("instance_create_depth", 7, {R16, R16, R0, R1}), Frames(1)}},
        {"object_parent_changed_with_live_instances",
         {Call("instance_create_depth", 7, {R16, R16, R0, R2}), Call("object_set_parent", 0, {R2, Real(-1)}),
          Call("instance_destroy", 0, {Held(7)}), Frames(1), Call("instance_number", 0, {R0}),
          Call("object_set_parent", 0, {R1, Real(3)}), Frames(1), RoomChange(1), Frames(1)}},
        {"object_deleted_with_live_instances",
         {Call("object_add", 7), Call("instance_create_depth", 8, {R16, R16, R0, Held(7)}),
          Call("object_delete", 0, {Held(7)}), Frames(1), Call("instance_destroy", 0, {Held(8)}), Frames(1),
          RoomChange(0)}},
        {"particle_system_that_draws_destroyed",
         {Call("part_system_create", 6), Call("part_type_create", 7),
          Call("part_particles_create", 0, {Held(6), R16, R16, Held(7), Real(5)}), Frames(1),
          Call("part_system_destroy", 0, {Held(15)}), Call("part_type_destroy", 0, {Held(14)}), Frames(2),
          Call("part_system_destroy", 0, {Held(6)}), Call("part_system_drawit", 0, {Held(6)}), Frames(1)}},
        {"font_in_use_deleted",
         {Call("font_add_sprite", 3, {R0, Real(65), R1, R1}), Frames(1), Call("font_delete", 0, {Held(3)}),
          Frames(1), Call("draw_set_font", 0, {Held(3)}), Call("draw_text", 0, {R0, R0, Text("AB")}), Frames(1)}},
        {"path_an_instance_follows_deleted",
         {Call("path_add", 6), Call("path_add_point", 0, {Held(6), R0, R0, Real(100)}),
          Call("path_add_point", 0, {Held(6), Real(50), Real(50), Real(100)}), SelfAt(0),
          Call("path_start", 0, {Held(6), R1, R0, R0}), Frames(1), Call("path_delete", 0, {Held(6)}), Frames(2),
          Save(), Load()}},
        {"time_line_running_deleted",
         {Call("timeline_add", 6), Call("timeline_moment_add_script", 0, {Held(6), R0, R0}),
          Call("variable_instance_set", 0, {enemy, Text("timeline_index"), Held(6)}),
          Call("variable_instance_set", 0, {enemy, Text("timeline_running"), R1}), Frames(1),
          Call("timeline_delete", 0, {Held(6)}), Frames(2)}},
        {"layer_and_its_elements_destroyed",
         {Call("layer_create", 6, {Real(-10), Text("fzLayer")}), Call("layer_sprite_create", 7, {Held(6), R16, R16, R0}), Frames(1),
          Call("layer_destroy", 0, {Held(6)}), Call("layer_sprite_change", 0, {Held(7), R1}), Frames(1),
          Call("layer_tilemap_get_id", 8, {Text("Tiles")}), Call("layer_tilemap_destroy", 0, {Held(8)}),
          Call("tilemap_get", 0, {Held(8), R0, R0}), Frames(1), RoomChange(2), Frames(1)}},
        {"audio_buffer_sound_freed",
         {Call("buffer_create", 6, {Real(4410), R0, R1}),
          Call("audio_create_buffer_sound", 7, {Held(6), Real(4), Real(22050), R0, Real(4410), R0}),
          Call("audio_play_sound", 8, {Held(7), R1, R0}), Call("buffer_delete", 0, {Held(6)}), Frames(2),
          Call("audio_free_buffer_sound", 0, {Held(7)}), Call("audio_is_playing", 0, {Held(8)}), Frames(1)}},
        {"vertex_buffer_deleted_and_submitted",
         {Call("vertex_format_begin", 0), Call("vertex_format_add_position", 0), Call("vertex_format_end", 6),
          Call("vertex_create_buffer", 7), Call("vertex_begin", 0, {Held(7), Held(6)}),
          Call("vertex_position", 0, {Held(7), R0, R0}), Call("vertex_end", 0, {Held(7)}),
          Call("vertex_delete_buffer", 0, {Held(7)}), Call("vertex_submit", 0, {Held(7), Real(4), Real(-1)}),
          Frames(1)}},
        {"arrays_and_structs_nested",
         {Keep(6, Array({R1, Array({Text("in"), Struct(R2)})})), Keep(7, Held(6)),
          Call("array_set", 0, {Held(7), R0, Method()}), Call("array_get", 8, {Held(6), R1}),
          Keep(6, Undefined()), Call("array_length_1d", 0, {Held(8)}), Call("array_get", 0, {Held(7), R1}),
          Frames(1), Save(), Load()}},
        {"instances_made_and_destroyed",
         {Call("instance_create_depth", 6, {R16, R16, R0, R1}), SelfAt(5), Call("instance_destroy", 0), Frames(1),
          Call("instance_exists", 0, {Held(6)}), Call("variable_instance_get", 0, {Held(6), Text("x")}),
          Call("instance_deactivate_all", 0, {R1}), RoomChange(1), Frames(1), RoomChange(0), Frames(1),
          Call("instance_activate_all", 0)}},
        {"file_closed_and_used",
         {Call("file_text_open_write", 6, {Text("fz.txt")}), Call("file_text_write_string", 0, {Held(6), Text("line")}),
          Call("file_text_close", 0, {Held(6)}), Call("file_text_write_string", 0, {Held(6), Text("again")}),
          Call("file_text_open_read", 7, {Text("fz.txt")}), Call("file_text_read_string", 0, {Held(7)}),
          Call("file_delete", 0, {Text("fz.txt")}), Call("file_text_eof", 0, {Held(7)})}},
        {"camera_of_a_view_destroyed",
         {Call("camera_create", 6), Call("view_set_camera", 0, {R0, Held(6)}), Call("view_set_visible", 0, {R0, R1}),
          Frames(1), Call("camera_destroy", 0, {Held(6)}), Frames(1), RoomChange(3), Frames(1)}},
        {"grid_of_paths_destroyed",
         {Call("mp_grid_create", 6, {R0, R0, Real(10), Real(10), R16, R16}), Call("path_add", 7),
          Call("mp_grid_destroy", 0, {Held(6)}), Call("mp_grid_path", 0, {Held(6), Held(7), R0, R0, Real(50), Real(50), R1}),
          Frames(1)}},
        {"saved_and_loaded_around_changes",
         {Save(), Call("ds_map_create", 6), Call("instance_create_depth", 7, {R16, R16, R0, R2}), Load(),
          Call("ds_map_size", 0, {Held(6)}), Call("instance_exists", 0, {Held(7)}), RoomChange(4), Frames(1)}},
    };
}

void Write(const char* folder) {
    const std::vector<Seed> seeds = Seeds();
    if (SeedFault()) std::abort();
    for (const Seed& s : seeds) {
        Bytes input = {0};
        for (const Bytes& r : s.records)
            input.insert(input.end(), r.begin(), r.end());
        for (const uint8_t device : {0, 1}) {
            input[0] = device;
            const std::string path = std::string(folder) + "/" + s.name + (device ? "_drawn" : "");
            FILE* f = std::fopen(path.c_str(), "wb");
            if (f == nullptr) continue;
            std::fwrite(input.data(), 1, input.size(), f);
            std::fclose(f);
        }
    }
}

} // namespace seed

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = false;
    static std::vector<int32_t> callable;
    const std::vector<uint8_t>& file = GameFile();
    Input in(data, size);
    const uint8_t flags = in.Byte();
    // The game's end runs its room and game end events with errors still
    // taken as a chained game takes them; the next input starts as the
    // runner leaves the error path.
    const ErrorHooks savedHooks = Error_Hooks();
    {
        GameHarness game;
        game.RunAsRunnerProgram(ThePlaces().game + "data.win");
        game.AcceptRuntimeErrors();
        if (flags & 1) game.DrawPixels();
        if (!game.LoadGame(file)) std::abort();
        if (!started) {
            started = true;
            // The holders are the game's own globals: without them no handle
            // would pass from one call to the next.
            for (int i = 0; i < kHolders; ++i)
                if (VarName_IdOfName(HolderName(i).c_str(), 3) < 0) std::abort();
            callable = Callable();
            Reached().assign(static_cast<size_t>(Builtin_Count()), false);
            for (int32_t i = 0; i < Builtin_Count(); ++i)
                TableNames().push_back(Builtin_Entry(i)->name);
            if (const char* dict = std::getenv("KK_BUILTIN_DICT")) WriteDictionary(dict, callable);
            if (const char* seeds = std::getenv("KK_BUILTIN_SEEDS")) seed::Write(seeds);
            std::atexit(WriteReached);
        }
        Player(game, in, callable).Play();
    }
    Error_Hooks() = savedHooks;
    EmptyWrittenPlaces();
    return 0;
}
