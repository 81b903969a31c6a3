// The whole world's reach, stages 0 to 3 as one road: each stage room read
// from the running game (its collision tiles, the solid objects standing
// once it has started, the solid objects and carriers its controller's
// spawn table makes in any of its cells, its placements, entry points,
// exits, warps and arena triggers) and walked with her own speeds, from the
// new game's start on: each exit leads to the room and entry point its
// controller's table names, fast travel joins the warps found, and what
// she gains on the way opens what needs it, until nothing more is gained.
// Every exit, placement, save point, warp, arena trigger, the shop keeper,
// the gambling host and the archery booth must be reached, every point of
// the warp list must have its warp standing in its cell, every arena
// entered from the side its trigger expects with her inside its walls when
// they close, and from every entry an exit sends her to the rest of the
// road must still be reached. What is not is named, one line each, and a
// fault planted in room 7 is named the same way. The carriers and the cell
// letters the world reads are checked against the running game.
//
// What the world needs of each thing the walker does not move itself:
// - a rock door stands shut until the switch of its number is pressed, then
//   stands 80 px up (it slides up as she comes near);
// - a rope shutter hangs until she has the bow, then lies 97 px lower (an
//   arrow cuts its rope); a gear gate stands until she has the bow, then
//   stands 96 px up (two arrows wind its gear to the limit);
// - a gear elevator's cabin is a floor at rest, ridden over its whole
//   travel once she has the bow (she winds the gear from it);
// - the clock tower's main lift takes her down once she holds five keys,
//   and after that event both lifts run both ways; a lift at its top stop
//   is a solid block;
// - a moving platform runs the route its creation code gives.
// Left out and named: water's drag, the magnets' pull, a collapsing
// bridge's fall, time-stop footholds, the arrows' way to a gear (a gear is
// taken to be within a shot), the one-way blocks without a mask.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

#include "StagesFixture.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Layer_Main.h"
#include "game/stages/stage00_cells.h"
#include "game/stages/stage01_cells.h"
#include "game/stages/stage01_props.h"
#include "game/stages/stage02_cells.h"
#include "game/stages/stage03_cells.h"
#include "game/stages/stage_events.h"
#include "game/system/scripts.h"
#include "game/ui/scroll_cells.h"
#include "tools/gamedata/RoomReach.h"

namespace worldreach {

using namespace stagetest;
using kkgame::LevelCells;
using Rect = LevelCells::Box;
using vsl::Real;

constexpr int32_t kFirstStage = kStage0Room, kLastStage = kStage3Room;
// The rises and falls of the things she opens on the way.
constexpr double kDoorRise = 80, kShutterFall = 97, kGateRise = 96;
// A gear turns 10 degrees a step and lifts its cabin 2/15 px a degree.
constexpr double kCabinStepsPer4Px = 3;
// A lift's trip: 112 steps of wind-up, 288 of travel, 112 of wind-down.
constexpr double kLiftTravel = 288, kLiftTrip = 512;
// Five keys wake the clock tower's lift.
constexpr double kKeysForTheTower = 5;
// The third extra action is the second jump.
constexpr int32_t kSecondJumpAbility = 3;
// An exit sends her on when her box meets its circle.
constexpr double kExitRadius = 32;

const char* const kNotModelled[][2] = {
    {"water_ob", "water's drag (she is taken to move in water as on land)"},
    {"water_dummy", "water's drag (she is taken to move in water as on land)"},
    {"magnet_ob", "the magnet's pull"},
    {"break_bridge_ob", "the bridge's fall once she stands on it (it is taken to hold)"},
    {"collision_viewout", "a one-way block without a mask (nothing to stand on)"},
};

// What reaching a placement gives her.
struct Gain {
    enum class Kind { None, Bow, Spirit, Ability, Key, Switch } kind = Kind::None;
    int32_t serial = 0;
};

// Something of a room she should reach: the test on one of her standing
// places (feet) and where it is, for the report.
struct Target {
    std::string what;
    double x, y;
    std::function<bool(double fx, double fy)> at;
    Gain gain = {};
    int32_t toRoom = 0, toEntry = 0; // an exit: where it sends her
    int32_t warp = -1;               // a warp: its entry in the warp list
    bool once = false;               // a pick-up: gone once taken
};

// Where she may arrive in a room: an entry point (0 the room's own start)
// or a warp (10 + its arrival digit).
struct Start {
    std::string what;
    double x, y;
    int32_t entry;
};

// A boss arena: the cell its trigger is tested in, the bound on her x that
// springs it, the x she is walked to before the walls close (0: none), the
// walls, and the room and entry felling its boss sends her to (0: none).
struct Arena {
    const char* what;
    int32_t room;
    char cell;
    enum class Bound { AtMost, Below, AtLeast, None } bound;
    double trigger, walkedTo;
    double wallLeft, wallRight, wallY;
    int32_t thenRoom = 0, thenEntry = 0;
};

// The stage controllers' arena triggers and walls.
const Arena kArenas[] = {
    {"the water serpent's arena (010)", 5, 'F', Arena::Bound::AtLeast, 5760, 0, 5152, 6368, 4208},
    {"the stage-0 boss's arena (020)", 5, 'r', Arena::Bound::AtLeast, 11264, 11536, 10912, 12128, 2064},
    {"the twin bosses' arena (050, 060)", 6, 'I', Arena::Bound::Below, 6400, 0, 5792, 7008, 3472},
    {"the dragon's arena (070)", 6, 'F', Arena::Bound::Below, 1280, 0, 672, 1888, 4560},
    {"the hooded boss's arena in E (110, then 120)", 7, 'E', Arena::Bound::AtMost, 1920, 0, 1312, 2528, 3120},
    {"the hooded boss's arena in V (110, then 100)", 7, 'V', Arena::Bound::AtMost, 3840, 0, 3232, 4448, 624},
    {"the beast's arena (130)", 8, 't', Arena::Bound::AtMost, 2192, 0, 1312, 2528, 1968},
    {"the sword boss's arena (140)", 8, 'H', Arena::Bound::None, 0, 12672, 12192, 13408, 2736, 5, 9},
};

// The state of the world she carries from room to room.
struct World {
    bool bow = false, spirit = false, tower = false;
    int32_t abilities = 0, keys = 0;
    std::set<int32_t> switches;
    std::set<const Arena*> felled;
};

struct Gate {
    Rect box;
    double shiftWithBow;
};
struct Door {
    Rect box;
    int32_t serial;
};
struct Lift {
    double x, top; // her feet on it at its top stop
    bool main;
    Rect box;
    double halfWidth;
};

struct RoomModel {
    int32_t room = 0;
    double startX = 0, startY = 0; // its top-left cell in the world grid
    LevelCells tiles;
    std::vector<Rect> solids;
    std::vector<Door> doors;
    std::vector<Gate> gates;
    std::vector<kkgame::Carrier> elevators, platforms;
    std::vector<Lift> lifts;
    kkgame::HerBody body;
    double clampLine = -1e9; // her feet's highest line while she has no spirit
    // The zone where her feet take the spirit's pick-up (an index of zones,
    // after the arenas' own), or -1 where there is none.
    int32_t spiritZone = -1;
    std::vector<Start> starts;
    std::vector<Target> targets;
    std::vector<const Arena*> arenas;
    std::vector<kkgame::Zone> zones;      // each arena's trigger zone
    std::vector<std::string> notModelled; // one line a thing
    std::vector<std::pair<double, double>> keepers;
    std::vector<Rect> lava; // the burning bands of its lava cells, where she cannot stand
};

// One search of a room for one state of the world.
struct RoomRun {
    LevelCells level;
    std::unique_ptr<kkgame::RoomReach> reach;
    std::vector<std::vector<int32_t>> targetPlaces;
    std::vector<int32_t> mainLiftTop;
};

// A road over the world from one start.
struct Road {
    std::map<std::pair<int32_t, int32_t>, World> arrived; // (room, start): the world when first there
    std::set<std::pair<int32_t, size_t>> reached;          // (room, target)
    std::set<std::pair<int32_t, int32_t>> warps;           // (room, start) of the warps found
    std::vector<kkgame::RoomReach::Crossing> heldOff;      // the crossings into the arena held off
    std::map<std::pair<int32_t, int32_t>, std::string> by;  // how the road first came to each arrival
    std::map<std::pair<int32_t, int32_t>, int32_t> order;   // and when, in arrivals counted
    // What was reached when the road first came to each arrival.
    std::map<std::pair<int32_t, int32_t>, std::set<std::pair<int32_t, size_t>>> reachedBefore;
    World world;
};

std::string Where(double x, double y) {
    std::ostringstream s;
    s << "(" << std::lround(x) << ", " << std::lround(y) << ")";
    return s.str();
}

Rect Shifted(Rect b, double dy) {
    return {b.left, b.top + dy, b.right, b.bottom + dy};
}

class WorldReach : public StageTest {
protected:
    void ReadWorld() {
        for (int32_t room = kFirstStage; room <= kLastStage; ++room)
            ReadRoom(room);
    }

    // ---- reading a room from the running game ----

    std::string Name(int32_t object) {
        const char* name = Object_GetName(object);
        return name != nullptr ? name : "";
    }
    Rect BoxOf(CInstance* i) {
        return {Num(vsl::Get(i, game::scripts::bv_bbox_left)), Num(vsl::Get(i, game::scripts::bv_bbox_top)),
                Num(vsl::Get(i, game::scripts::bv_bbox_right)), Num(vsl::Get(i, game::scripts::bv_bbox_bottom))};
    }
    // The box an object's mask (or sprite) covers with its origin at (x, y).
    bool SpriteBox(int32_t object, double x, double y, Rect& box) {
        double sprite = Num(B("object_get_mask", {Real(object)}));
        if (sprite < 0) sprite = Num(B("object_get_sprite", {Real(object)}));
        if (sprite < 0) return false;
        const auto get = [&](const char* f) { return Num(B(f, {Real(sprite)})); };
        const double ox = x - get("sprite_get_xoffset"), oy = y - get("sprite_get_yoffset");
        box = {ox + get("sprite_get_bbox_left"), oy + get("sprite_get_bbox_top"), ox + get("sprite_get_bbox_right"),
               oy + get("sprite_get_bbox_bottom")};
        return true;
    }
    static const game::stages::StageCells& Cells(int32_t room) {
        switch (room) {
        case 5:
            return game::stage00::Stage0Cells();
        case 6:
            return game::stage01::Stage1Cells();
        case 7:
            return game::stage02::Stage2Cells();
        default:
            return game::stage03::Stage3Cells();
        }
    }
    static double Setting(const game::stages::CellSpawn& row, const char* var, double otherwise) {
        for (const game::stages::CellSetting& s : row.settings)
            if (std::string(s.var->name) == var && !s.values.empty()) return s.values[0];
        return otherwise;
    }
    char LetterAt(const RoomModel& m, double x, double y) const {
        return game::ui::Scroll_CameraLetterAt(m.room, x, y, m.startX, m.startY);
    }
    // The feet boxes of the room's cells whose camera letter is the one.
    std::vector<Rect> CellBoxes(const RoomModel& m, char letter) const {
        std::vector<Rect> out;
        const int32_t columns = m.tiles.columns * 32 / 640, rows = (m.tiles.rows * 32 + 359) / 360;
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < columns; ++c)
                if (LetterAt(m, c * 640 + 320, r * 360 + 212) == letter)
                    out.push_back({c * 640.0 + 0.5, r * 360.0 + 32, c * 640.0 + 640, r * 360.0 + 391.5});
        return out;
    }

    kkgame::HerBody Body() {
        CInstance* her = One("player");
        kkgame::HerBody b;
        b.walk = Of(her, "velocity_B");
        b.gravity = Of(her, "gravity_P");
        b.fallCap = Of(her, "gravity_MAX");
        b.takeOff = Of(her, "jump_speed_");
        const double x = X(her), y = Y(her);
        b.left = static_cast<int32_t>(x - Num(vsl::Get(her, game::scripts::bv_bbox_left)));
        b.right = static_cast<int32_t>(Num(vsl::Get(her, game::scripts::bv_bbox_right)) - x);
        b.height = static_cast<int32_t>(y - Num(vsl::Get(her, game::scripts::bv_bbox_top)));
        return b;
    }

    void ReadTiles(RoomModel& m) {
        const double id = Num(B("layer_tilemap_get_id", {vsl::Text("collision_map")}));
        const CLayerElement* e = Layer_FindElement(Run_Room(), static_cast<int32_t>(id), nullptr);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->kind, LAYER_ELEMENT_TILEMAP);
        const auto* t = static_cast<const CLayerTilemapElement*>(e);
        m.tiles.columns = t->width;
        m.tiles.rows = t->height;
        for (int64_t i = 0; i < int64_t{t->width} * t->height; ++i)
            m.tiles.cells.push_back(t->Cell(i) & t->mask);
    }

    // The solid objects standing once the room has started, by what opens
    // them; the carriers and the arena walls are the world's own.
    void ReadSolids(RoomModel& m, const std::set<int32_t>& cleared) {
        const int32_t kinds = static_cast<int32_t>(Num(B("array_length_1d", {game.GetGlobal("collision_array")})));
        for (int32_t k = 0; k < kinds; ++k) {
            const int32_t kind = static_cast<int32_t>(Num(game.GetGlobal("collision_array", k)));
            const std::string name = Name(kind);
            if (cleared.count(kind) != 0 || name == "move_platform" || name == "gimmick_elevator" ||
                name == "boss_brock_ob" || name == "arc_test_block_ob" || name == "stage02_fifthkey_move_platform" ||
                name == "collision_viewout")
                continue;
            for (CInstance* solid : game.InstancesOf(name.c_str())) {
                const Rect box = BoxOf(solid);
                if (name == "rock_door_ob")
                    m.doors.push_back({box, static_cast<int32_t>(Of(solid, "serial_number"))});
                else if (name == "gimmick_shutter")
                    m.gates.push_back({box, kShutterFall});
                else if (name == "gimmick_shutter_gia_ob")
                    m.gates.push_back({box, -kGateRise});
                else
                    m.solids.push_back(box);
            }
        }
    }

    // What the controller's spawn table makes in any cell: gear gates, gear
    // elevators, solid objects, and the archery booth.
    void ReadSpawnTable(RoomModel& m) {
        const game::stages::StageCells& cells = Cells(m.room);
        std::set<int32_t> solid;
        const int32_t kinds = static_cast<int32_t>(Num(B("array_length_1d", {game.GetGlobal("collision_array")})));
        for (int32_t k = 0; k < kinds; ++k)
            solid.insert(static_cast<int32_t>(Num(game.GetGlobal("collision_array", k))));
        for (const auto* group : {&cells.group1, &cells.group2})
            for (const game::stages::CellSpawn& row : *group) {
                const std::string name = Name(row.object);
                Rect box{};
                if (name == "arc_test_ob") {
                    // She is held at its edge, 424 px right of it, in its cell.
                    const double edge = row.x + 424;
                    m.targets.push_back({"the archery booth (cell " + std::string(row.cell) + ")", edge, row.y,
                                         [this, &m, edge, cell = row.cell[0]](double fx, double fy) {
                                             return fx <= edge + 8 && LetterAt(m, fx, fy) == cell;
                                         }});
                } else if (name == "gimmick_elevator" && SpriteBox(row.object, row.x, row.y, box)) {
                    kkgame::Carrier c;
                    c.name = "the gear elevator of cell " + std::string(row.cell) + " " + Where(row.x, row.y);
                    c.halfWidth = (box.right - box.left + 1) / 2;
                    c.stepsPerPlace = kCabinStepsPer4Px;
                    const double travel = Setting(row, "y_dis", 96);
                    for (double rise = 0; rise <= travel; rise += 4)
                        c.places.emplace_back(row.x, box.top - rise);
                    m.elevators.push_back(c);
                } else if (name == "gimmick_shutter_gia_ob" && SpriteBox(row.object, row.x, row.y, box)) {
                    m.gates.push_back({box, -kGateRise});
                } else if (solid.count(row.object) != 0 && name != "collision_viewout" &&
                           SpriteBox(row.object, row.x, row.y, box)) {
                    m.solids.push_back(box);
                }
                for (const auto& [object, why] : kNotModelled)
                    if (name == object) m.notModelled.push_back(name + " of the spawn table: " + why);
            }
    }

    // A moving platform's route from its creation code: from where it was
    // placed through the points of move_array (offsets) and round again.
    void ReadPlatforms(RoomModel& m) {
        for (CInstance* p : game.InstancesOf("move_platform")) {
            const Rect box = BoxOf(p);
            kkgame::Carrier c;
            c.name = "the moving platform " + std::to_string(p->id);
            c.halfWidth = (box.right - box.left + 1) / 2;
            c.stepsPerPlace = 4;
            const double sx = Of(p, "start_x"), sy = box.top;
            const ScriptValue route = game.Get(p, "move_array");
            const int32_t n = static_cast<int32_t>(Num(B("array_length_1d", {route}))) / 2;
            std::vector<std::pair<double, double>> points = {{0, 0}};
            for (int32_t i = 0; i < n; ++i)
                points.emplace_back(Of(p, "move_array", 2 * i), Of(p, "move_array", 2 * i + 1));
            if (n > 0) points.push_back(points[1]);
            c.places.emplace_back(sx, sy);
            for (size_t i = 1; i < points.size(); ++i) {
                const double dx = points[i].first - points[i - 1].first, dy = points[i].second - points[i - 1].second;
                const int32_t steps = std::max(1, static_cast<int32_t>(std::ceil(std::hypot(dx, dy) / 4)));
                for (int32_t s = 1; s <= steps; ++s)
                    c.places.emplace_back(sx + points[i - 1].first + dx * s / steps,
                                          sy + points[i - 1].second + dy * s / steps);
            }
            m.platforms.push_back(c);
        }
    }

    // The clock tower's lifts, as the stage-2 controller makes them when the
    // camera comes into a key area: she is put in each area's middle.
    void ReadLifts(RoomModel& m) {
        for (const auto& [x, y, main] : {std::tuple{2880.0, 1700.0, true}, std::tuple{5440.0, 1300.0, false}}) {
            Enter(m.room);
            At(x, y);
            game.Frames(4);
            for (CInstance* lift : game.InstancesOf("stage02_fifthkey_move_platform")) {
                const Rect box = BoxOf(lift);
                m.lifts.push_back({X(lift), box.top, main, box, (box.right - box.left + 1) / 2});
            }
        }
    }

    int32_t WarpEntryOf(const RoomModel& m, CInstance* w) {
        const int32_t n = static_cast<int32_t>(Num(B("array_length_1d", {game.Get(w, "warp_list_array")})));
        for (int32_t i = 0; i < n / 3; ++i) {
            const double column = Of(w, "warp_list_array", 3 * i), row = Of(w, "warp_list_array", 3 * i + 1);
            const double code = Of(w, "warp_list_array", 3 * i + 2);
            const double left = (column - m.startX) * 640, top = (row - m.startY) * 360;
            if (static_cast<int32_t>(code) / 10 + 4 == m.room && X(w) >= left && X(w) < left + 640 && Y(w) >= top &&
                Y(w) < top + 360)
                return i;
        }
        return -1;
    }

    void ReadPlacements(RoomModel& m, const std::set<int32_t>& cleared) {
        for (const RoomInstanceEntry& p : PlacedRecords()) {
            const std::string object = Name(p.object);
            const bool named = object == "warp" || object == "save_object" || object == "purchase_staff" ||
                               object == "ex_mentor02" || object.rfind("NSitem_", 0) == 0 ||
                               object.find("_item_ob") != std::string::npos;
            if (CodeTable_Get(p.creationCode) == nullptr && !named) continue;
            // Ridden, not reached; or gone at the first cell change.
            if (object == "move_platform" || cleared.count(p.object) != 0) continue;
            CInstance* placed = game.Find(p.id);
            const double x = p.x, y = p.y;
            Target t{object + " " + std::to_string(p.id), x, y,
                     [x, y](double fx, double fy) { return std::fabs(fx - x) <= 48 && fy >= y - 48 && fy <= y + 112; }};
            if (object == "purchase_staff") {
                // He wakes for her within 128 px on either side.
                t.what = "the shop keeper " + std::to_string(p.id);
                t.at = [x, y](double fx, double fy) { return std::fabs(fx - x) <= 128 && fy >= y - 48 && fy <= y + 112; };
                m.keepers.emplace_back(x, y);
            }
            if (object == "ex_mentor02") {
                // The host greets her once she is less than 112 px right of
                // him, coming from his right on his screen.
                t.what = "the gambling host " + std::to_string(p.id);
                t.at = [x, y](double fx, double fy) {
                    return fx < x + 112 && fx > x - 320 && fy >= y - 48 && fy <= y + 112;
                };
            }
            t.once = object.rfind("NSitem_", 0) == 0 || object.find("_item_ob") != std::string::npos;
            if (object == "bow_item_ob") t.gain.kind = Gain::Kind::Bow;
            if (object == "NSitem_0_80") {
                t.gain.kind = Gain::Kind::Spirit;
                if (placed != nullptr) spiritBox_ = BoxOf(placed);
            }
            if (object >= "NSitem_0_81" && object <= "NSitem_0_84") t.gain.kind = Gain::Kind::Ability;
            if (object == "NSitem_0_91") t.gain.kind = Gain::Kind::Key;
            if (object == "rock_switch_ob" && placed != nullptr) {
                // Pressed standing on its plate.
                t.gain = {Gain::Kind::Switch, static_cast<int32_t>(Of(placed, "serial_number"))};
                t.what += " (switch " + std::to_string(t.gain.serial) + ")";
                t.at = [x, y](double fx, double fy) { return std::fabs(fx - x) <= 21 && fy >= y - 10 && fy <= y - 6; };
            }
            if (object == "warp" && placed != nullptr) {
                if (warpList_.empty()) {
                    const int32_t n = static_cast<int32_t>(Num(B("array_length_1d", {game.Get(placed, "warp_list_array")})));
                    for (int32_t i = 0; i < n; ++i)
                        warpList_.push_back(Of(placed, "warp_list_array", i));
                }
                t.warp = WarpEntryOf(m, placed);
                if (t.warp < 0) {
                    t.what += " (in no cell of the warp list: fast travel never comes here)";
                } else {
                    const double code = Of(placed, "warp_list_array", 3 * t.warp + 2);
                    m.starts.push_back({"warp " + std::to_string(p.id), x, y + 31,
                                        10 + static_cast<int32_t>(code) % 10});
                }
            }
            for (const auto& [name, why] : kNotModelled)
                if (object == name) m.notModelled.push_back(std::string(name) + " placed: " + why);
            m.targets.push_back(t);
        }
    }

    void ReadExits(RoomModel& m) {
        int32_t n = 0;
        for (const game::stages::StageExit& exit : game::stages::StageExitsOf(m.room)) {
            const double ex = exit.x, ey = exit.y;
            const kkgame::HerBody b = m.body;
            Target t{"exit " + std::to_string(++n) + " (to room " + std::to_string(static_cast<int32_t>(exit.room)) +
                         " entry " + std::to_string(static_cast<int32_t>(exit.entry)) + ")",
                     ex, ey, [ex, ey, b](double fx, double fy) {
                         const double nx = std::clamp(ex, fx - b.left, fx + b.right);
                         const double ny = std::clamp(ey, fy - b.height, fy - 1);
                         return std::hypot(nx - ex, ny - ey) <= kExitRadius;
                     }};
            t.toRoom = static_cast<int32_t>(exit.room);
            t.toEntry = static_cast<int32_t>(exit.entry);
            m.targets.push_back(t);
        }
    }

    void ReadArenas(RoomModel& m) {
        Rect wall{};
        ASSERT_TRUE(SpriteBox(Object_FindByName("boss_brock_ob"), 0, 0, wall));
        for (const Arena& a : kArenas) {
            if (a.room != m.room) continue;
            kkgame::Zone z;
            z.name = a.what;
            for (Rect b : CellBoxes(m, a.cell)) {
                if (a.bound == Arena::Bound::AtMost) b.right = std::min(b.right, a.trigger);
                if (a.bound == Arena::Bound::Below) b.right = std::min(b.right, a.trigger - 0.5);
                if (a.bound == Arena::Bound::AtLeast) b.left = std::max(b.left, a.trigger);
                if (b.left <= b.right) z.boxes.push_back(b);
            }
            m.arenas.push_back(&a);
            m.zones.push_back(z);
        }
        wallBox_ = wall;
    }

    // Where her feet stand while the pick-up collector, a circle of 16 px
    // round the point 32 px above them, meets the spirit's box: the box
    // widened by the radius on either side, and lengthened by it above and
    // below (a pixel less each way, so that every point of the zone truly
    // meets the box).
    int32_t SpiritZone(RoomModel& m) {
        if (spiritBox_.right < spiritBox_.left) return -1;
        constexpr double kReach = 16 - 1, kAbove = 32;
        const Rect b = spiritBox_;
        kkgame::Zone z;
        z.name = "the spirit's pick-up";
        z.boxes = {{b.left - kReach, b.top + kAbove, b.right + kReach, b.bottom + kAbove},
                   {b.left, b.top + kAbove - kReach, b.right, b.bottom + kAbove + kReach}};
        m.zones.push_back(z);
        spiritBox_ = {0, 0, -1, -1};
        return static_cast<int32_t>(m.zones.size()) - 1;
    }

    void ReadRoom(int32_t room) {
        RoomModel& m = rooms_[room];
        m.room = room;
        Enter(room);
        ASSERT_FALSE(HasFatalFailure());
        const std::string controller = "stage0" + std::to_string(room - 5) + "_task";
        m.startX = Of(One(controller.c_str()), "stage_start_x");
        m.startY = Of(One(controller.c_str()), "stage_start_y");
        m.body = Body();
        m.starts.push_back({"the room's start", X(One("player")), Y(One("player")), 0});
        for (const game::stages::EntryPoint& p : game::stages::StageEntryPoints())
            if (p.room == room) m.starts.push_back({"entry " + std::to_string(p.entry), p.x, p.y, p.entry});
        const game::stages::StageCells& cells = Cells(room);
        const std::set<int32_t> cleared(cells.clearList.begin(), cells.clearList.end());
        ReadTiles(m);
        ReadSolids(m, cleared);
        ReadSpawnTable(m);
        ReadPlatforms(m);
        ReadPlacements(m, cleared);
        ReadExits(m);
        ReadArenas(m);
        if (room == kStage0Room) m.spiritZone = SpiritZone(m);
        if (room == kStage0Room) {
            // The spirit clamp, as the controller holds her without a spirit.
            game.SetGlobal("attribute", Real(-1));
            At(X(One("player")), 200);
            game.Frame();
            m.clampLine = Y(One("player"));
        }
        if (room == kStage2Room) ReadLifts(m);
        if (room == kStage1Room) ReadLava(m);
    }

    // The lava of stage 1: in each lava cell its burning body lies 32 px
    // over the lava's line, 16 px above the cell's bottom (each lava cell
    // is the lowest of its camera area), wherever she walks in the cell.
    static void ReadLava(RoomModel& m) {
        const int32_t columns = m.tiles.columns * 32 / 640, rows = m.tiles.rows * 32 / 360;
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t column = 0; column < columns; ++column) {
                if (!game::stages::stage01_maguma::LavaCell(m.startX + column, m.startY + row)) continue;
                const double left = column * 640.0, bottom = (row + 1) * 360.0;
                m.lava.push_back({left, bottom - 48, left + 639, bottom - 17});
            }
    }

    int32_t StartOf(int32_t room, int32_t entry) {
        const RoomModel& m = rooms_.at(room);
        for (size_t i = 0; i < m.starts.size(); ++i)
            if (m.starts[i].entry == entry) return static_cast<int32_t>(i);
        return -1;
    }

    // ---- searching ----

    static std::string KeyOf(const RoomModel& m, const World& w) {
        std::ostringstream k;
        k << m.room << (w.bow ? " bow" : "") << (m.room == kStage0Room && !w.spirit ? " clamped" : "")
          << (w.abilities >= kSecondJumpAbility ? " second" : "");
        if (m.room == kStage2Room) k << (w.keys >= kKeysForTheTower ? " keys" : "") << (w.tower ? " tower" : "");
        std::set<int32_t> open;
        for (const Door& d : m.doors)
            if (w.switches.count(d.serial) != 0) open.insert(d.serial);
        for (int32_t serial : open)
            k << " switch" << serial;
        // The arenas only stop her way: the search itself is the same.
        return k.str();
    }

    RoomRun& Run(int32_t room, const World& w) {
        const RoomModel& m = rooms_.at(room);
        const std::string key = KeyOf(m, w);
        auto found = runs_.find(key);
        if (found != runs_.end()) return *found->second;
        auto run = std::make_unique<RoomRun>();
        run->level = m.tiles;
        for (const Rect& b : m.solids)
            run->level.AddBox(b);
        for (const Door& d : m.doors)
            run->level.AddBox(w.switches.count(d.serial) != 0 ? Shifted(d.box, -kDoorRise) : d.box);
        for (const Gate& g : m.gates)
            run->level.AddBox(w.bow ? Shifted(g.box, g.shiftWithBow) : g.box);
        for (const Lift& l : m.lifts)
            run->level.AddBox(l.box);
        kkgame::HerBody body = m.body;
        body.secondJump = w.abilities >= kSecondJumpAbility;
        if (room == kStage0Room && !w.spirit) body.highestFeet = m.clampLine;
        run->reach = std::make_unique<kkgame::RoomReach>(run->level, body);
        for (kkgame::Carrier c : m.elevators) {
            if (!w.bow) c.places.resize(1);
            run->reach->AddCarrier(c);
        }
        for (const Lift& l : m.lifts)
            if (w.tower || (l.main && w.keys >= kKeysForTheTower)) {
                kkgame::Carrier c;
                c.name = std::string(l.main ? "the clock tower's main lift" : "the plain lift") + " " + Where(l.x, l.top);
                c.halfWidth = l.halfWidth;
                c.stepsPerPlace = kLiftTrip;
                c.places = {{l.x, l.top}, {l.x, l.top + kLiftTravel}};
                run->reach->AddCarrier(c);
            }
        for (const kkgame::Carrier& c : m.platforms)
            run->reach->AddCarrier(c);
        for (const kkgame::Zone& z : m.zones)
            run->reach->AddZone(z);
        for (const Rect& band : m.lava)
            run->reach->AddBurning(band);
        std::vector<std::pair<double, double>> starts;
        for (const Start& s : m.starts)
            starts.emplace_back(s.x, s.y);
        run->reach->Walk(starts);
        for (const Target& t : m.targets)
            run->targetPlaces.push_back(run->reach->Matching(t.at));
        for (const Lift& l : m.lifts)
            if (l.main) {
                const double x = l.x, top = l.top, half = l.halfWidth;
                run->mainLiftTop = run->reach->Matching(
                    [x, top, half](double fx, double fy) { return std::fabs(fx - x) <= half && std::fabs(fy - top) < 1; });
            }
        return *runs_.emplace(key, std::move(run)).first->second;
    }

    static bool AnyOf(const std::vector<int32_t>& places, const kkgame::RoomReach::Places& among) {
        return std::any_of(places.begin(), places.end(), [&](int32_t i) { return among[static_cast<size_t>(i)]; });
    }
    std::vector<size_t> StartsIn(const Road& road, int32_t room) const {
        std::vector<size_t> out;
        for (const auto& [node, w] : road.arrived)
            if (node.first == room) out.push_back(static_cast<size_t>(node.second));
        return out;
    }

    // The arenas of the room whose fights are still to come, as stop zones
    // (and the one held off).
    // With passSpiritBy the spirit's pick-up ends her way too: the ways
    // that never take it.
    kkgame::RoomReach::Zones Stops(const RoomModel& m, const World& w, const Arena* heldOff,
                                   bool passSpiritBy = false) const {
        kkgame::RoomReach::Zones stops = 0;
        for (size_t a = 0; a < m.arenas.size(); ++a)
            if (w.felled.count(m.arenas[a]) == 0 || m.arenas[a] == heldOff) stops |= kkgame::RoomReach::Zones{1} << a;
        if (passSpiritBy && m.spiritZone >= 0) stops |= kkgame::RoomReach::Zones{1} << m.spiritZone;
        return stops;
    }

    // The road from one start: rooms searched again while she gains
    // anything, until nothing more is gained. An arena's cell ends her way
    // until its trigger is sprung, the fight then taken as won; the one
    // held off is never fought, and the crossings into it are kept.
    // With passSpiritBy she never takes the spirit (its pick-up a stop).
    Road Travel(int32_t room, int32_t start, const World& from, const Arena* heldOff = nullptr,
                bool passSpiritBy = false) {
        Road road;
        road.world = from;
        road.arrived[{room, start}] = from;
        road.by[{room, start}] = "the road's start";
        road.order[{room, start}] = 0;
        bool changed = true;
        const auto arrive = [&](int32_t r, int32_t s, const std::string& by) {
            if (s < 0 || road.arrived.count({r, s}) != 0) return;
            road.arrived[{r, s}] = road.world;
            road.by[{r, s}] = by;
            road.order[{r, s}] = static_cast<int32_t>(road.order.size());
            road.reachedBefore[{r, s}] = road.reached;
            changed = true;
        };
        while (changed) {
            changed = false;
            for (auto& [r, m] : rooms_) {
                const std::vector<size_t> starts = StartsIn(road, r);
                if (starts.empty()) continue;
                RoomRun& run = Run(r, road.world);
                World& w = road.world;
                const kkgame::RoomReach::Places places = run.reach->From(starts, Stops(m, w, heldOff, passSpiritBy));
                for (size_t t = 0; t < m.targets.size(); ++t) {
                    if (road.reached.count({r, t}) != 0 || !AnyOf(run.targetPlaces[t], places)) continue;
                    if (passSpiritBy && m.targets[t].gain.kind == Gain::Kind::Spirit) continue;
                    road.reached.insert({r, t});
                    changed = true;
                    const Target& target = m.targets[t];
                    switch (target.gain.kind) {
                    case Gain::Kind::Bow:
                        w.bow = true;
                        break;
                    case Gain::Kind::Spirit:
                        w.spirit = true;
                        break;
                    case Gain::Kind::Ability:
                        ++w.abilities;
                        break;
                    case Gain::Kind::Key:
                        ++w.keys;
                        break;
                    case Gain::Kind::Switch:
                        w.switches.insert(target.gain.serial);
                        break;
                    case Gain::Kind::None:
                        break;
                    }
                    if (target.toRoom != 0 && rooms_.count(target.toRoom) != 0)
                        arrive(target.toRoom, StartOf(target.toRoom, target.toEntry),
                               "from room " + std::to_string(r) + " " + target.what.substr(0, target.what.find(" (")));
                    if (target.warp >= 0)
                        for (size_t s = 0; s < m.starts.size(); ++s)
                            if (m.starts[s].entry >= 10 && std::fabs(m.starts[s].x - target.x) < 1 &&
                                std::fabs(m.starts[s].y - target.y - 31) < 1)
                                road.warps.insert({r, static_cast<int32_t>(s)});
                }
                if (r == kStage2Room && !w.tower && w.keys >= kKeysForTheTower && AnyOf(run.mainLiftTop, places)) {
                    w.tower = true;
                    changed = true;
                }
                for (size_t a = 0; a < m.arenas.size(); ++a) {
                    const Arena* arena = m.arenas[a];
                    if (w.felled.count(arena) != 0) continue;
                    const auto crossings = run.reach->Crossings(a, starts, Stops(m, w, heldOff, passSpiritBy));
                    if (arena == heldOff) {
                        road.heldOff = crossings;
                        continue;
                    }
                    if (crossings.empty()) continue;
                    w.felled.insert(arena);
                    changed = true;
                    if (arena->thenRoom != 0)
                        arrive(arena->thenRoom, StartOf(arena->thenRoom, arena->thenEntry),
                               std::string("after ") + arena->what);
                }
            }
            // Fast travel between the warps found.
            if (road.warps.size() >= 2)
                for (const auto& [r, s] : road.warps)
                    arrive(r, s, "by fast travel");
        }
        return road;
    }

    // ---- the report ----

    // Why an arena's crossing is wrong, or "".
    std::string ArenaFault(const Arena& a, const kkgame::RoomReach::Crossing& c, const kkgame::HerBody& b,
                           const RoomRun& run) const {
        std::ostringstream s;
        const bool fromRight = a.bound == Arena::Bound::AtMost || a.bound == Arena::Bound::Below;
        const double margin = 48;
        if (fromRight && c.x < a.trigger - margin)
            s << "her trigger holds first at " << Where(c.x, c.y) << ", come from the left; it expects her from the right";
        if (a.bound == Arena::Bound::AtLeast && c.x > a.trigger + margin)
            s << "her trigger holds first at " << Where(c.x, c.y) << ", come from the right; it expects her from the left";
        if (a.bound == Arena::Bound::None && c.x > a.walkedTo)
            s << "she comes into its cell at " << Where(c.x, c.y)
              << ", right of where she is walked to; it expects her from the left";
        if (!s.str().empty()) return s.str();
        double closeX = c.x, closeY = c.y;
        if (a.walkedTo != 0 && c.x < a.walkedTo &&
            !run.reach->WalkTowards(c.x, c.y, a.walkedTo, closeX, closeY)) {
            s << "she is walked right from " << Where(c.x, c.y) << " and stops at " << Where(closeX, closeY)
              << ", short of x " << a.walkedTo << " where the walls close";
            return s.str();
        }
        // The left wall is mirrored: both walls' inner faces stand at their x.
        const bool inside = closeX - b.left > a.wallLeft && closeX + b.right < a.wallRight &&
                            closeY >= a.wallY + wallBox_.top && closeY - b.height <= a.wallY + wallBox_.bottom;
        if (!inside)
            s << "the walls close at x " << a.wallLeft << " and " << a.wallRight << " (y " << a.wallY + wallBox_.top
              << " to " << a.wallY + wallBox_.bottom << ") with her at " << Where(closeX, closeY) << ", outside";
        return s.str();
    }

    // How she came to a crossing: where she arrived in the room and the last
    // moves before it.
    std::string WayIn(const Road& road, const RoomModel& m, const Arena& arena,
                      const kkgame::RoomReach::Crossing& c) {
        const std::vector<size_t> starts = StartsIn(road, m.room);
        // How the road first came to the room she came from, and so back
        // to the new game's start.
        const auto rooms = [&](std::string text) {
            for (int32_t depth = 0; depth < 6; ++depth) {
                const size_t at = text.rfind("from room ");
                if (at == std::string::npos) break;
                const int32_t from = std::atoi(text.c_str() + at + 10);
                std::string first;
                int32_t when = -1;
                for (const auto& [node, n] : road.order)
                    if (node.first == from && (when < 0 || n < when)) {
                        when = n;
                        first = road.by.at(node);
                    }
                if (first.empty()) break;
                text += ", room " + std::to_string(from) + " first reached " + first;
                if (first.rfind("from room ", 0) != 0) break;
            }
            return text;
        };
        const auto by = [&](size_t start) {
            const auto found = road.by.find({m.room, static_cast<int32_t>(start)});
            return m.starts[start].what + (found != road.by.end() ? " (" + rooms(found->second) + ")" : "");
        };
        if (c.start >= 0) return "she arrives there at " + by(static_cast<size_t>(c.start));
        RoomRun& run = Run(m.room, road.world);
        size_t from = starts.front();
        const std::vector<std::string> way = run.reach->WayTo(starts, Stops(m, road.world, &arena), c.from, &from);
        std::string text = "from " + by(from) + " she comes by";
        const size_t first = way.size() > 6 ? way.size() - 6 : 0;
        if (first > 0) text += " " + way.front() + ", ...";
        for (size_t i = first; i < way.size(); ++i)
            text += (i == first && first == 0 ? " " : ", ") + way[i];
        return text;
    }

    std::string Nearest(const RoomRun& run, const kkgame::RoomReach::Places& places, double x, double y) const {
        double nx = 0, ny = 0;
        if (!run.reach->Nearest(x, y, places, nx, ny)) return "";
        return "; the nearest place she stands is " + Where(nx, ny);
    }

    // What the road from the new game misses, one line each (in the one
    // room and of its arena in the one cell, or all); with everyEntry also
    // what she cannot reach from each entry an exit sends her to.
    std::string Report(const Road& road, bool everyEntry, int32_t onlyRoom = 0, char onlyArena = 0) {
        std::ostringstream out;
        for (auto& [r, m] : rooms_) {
            if (onlyRoom != 0 && r != onlyRoom) continue;
            bool keeperInShop = false;
            for (const auto& [x, y] : m.keepers)
                keeperInShop = keeperInShop || LetterAt(m, x, y + 16) == '!';
            if (!keeperInShop)
                out << "room " << r << ": the shop keeper: none stands in cell ! where the controller meets him\n";
            const std::vector<size_t> starts = StartsIn(road, r);
            if (starts.empty()) {
                out << "room " << r << ": never entered: no exit and no warp of the road leads here\n";
                continue;
            }
            RoomRun& run = Run(r, road.world);
            const kkgame::RoomReach::Places places = run.reach->From(starts, Stops(m, road.world, nullptr));
            for (size_t t = 0; t < m.targets.size(); ++t)
                if (road.reached.count({r, t}) == 0)
                    out << "room " << r << ": " << m.targets[t].what << " at " << Where(m.targets[t].x, m.targets[t].y)
                        << ": out of her reach" << Nearest(run, places, m.targets[t].x, m.targets[t].y) << "\n";
            // Fast travel to a point of the warp list lands her on its warp:
            // one stands in its cell.
            for (size_t i = 0; i + 2 < warpList_.size(); i += 3) {
                if (static_cast<int32_t>(warpList_[i + 2]) / 10 + 4 != r) continue;
                bool placed = false;
                for (const Target& t : m.targets)
                    placed = placed || t.warp == static_cast<int32_t>(i / 3);
                if (!placed)
                    out << "room " << r << ": entry " << i / 3 << " of the warp list (map cell (" << warpList_[i] << ", "
                        << warpList_[i + 1] << ")): no warp stands in its cell, so fast travel there lands her off one\n";
            }
            for (size_t a = 0; a < m.arenas.size(); ++a) {
                const Arena& arena = *m.arenas[a];
                if (onlyArena != 0 && arena.cell != onlyArena) continue;
                if (road.world.felled.count(&arena) == 0) {
                    out << "room " << r << ": " << arena.what << " (cell " << arena.cell << "): its trigger never holds"
                        << Nearest(run, places, arena.wallLeft / 2 + arena.wallRight / 2, arena.wallY + 96) << "\n";
                    continue;
                }
                // Every way in she has before its fight, whatever else she
                // has done by then.
                const Road before = Travel(kStage0Room, StartOf(kStage0Room, 0), World{}, &arena);
                RoomRun& heldRun = Run(r, before.world);
                for (const auto& c : before.heldOff) {
                    const std::string fault = ArenaFault(arena, c, m.body, heldRun);
                    if (fault.empty()) continue;
                    out << "room " << r << ": " << arena.what << " (cell " << arena.cell << "): " << fault << "; "
                        << WayIn(before, m, arena, c) << "\n";
                    break;
                }
            }
        }
        if (!everyEntry) return out.str();
        // From every entry an exit sends her to, with the world she has when
        // the road first brings her there.
        std::set<std::pair<int32_t, int32_t>> entries;
        for (auto& [r, m] : rooms_)
            for (const Target& t : m.targets)
                if (t.toRoom != 0 && rooms_.count(t.toRoom) != 0)
                    entries.insert({t.toRoom, StartOf(t.toRoom, t.toEntry)});
        for (const auto& node : entries) {
            if (node.second < 0) continue;
            const auto arrived = road.arrived.find(node);
            const World w = arrived != road.arrived.end() ? arrived->second : road.world;
            const auto before = road.reachedBefore.find(node);
            const Road from = Travel(node.first, node.second, w);
            std::vector<std::string> missing;
            for (const auto& [r, t] : road.reached) {
                // A pick-up taken before she came here is gone.
                const bool taken = rooms_.at(r).targets[t].once && before != road.reachedBefore.end() &&
                                   before->second.count({r, t}) != 0;
                if (from.reached.count({r, t}) == 0 && !taken)
                    missing.push_back("room " + std::to_string(r) + " " + rooms_.at(r).targets[t].what);
            }
            for (const Arena* a : road.world.felled)
                if (from.world.felled.count(a) == 0 && w.felled.count(a) == 0) missing.push_back(a->what);
            if (missing.empty()) continue;
            out << "room " << node.first << ": from " << rooms_.at(node.first).starts[static_cast<size_t>(node.second)].what
                << " she cannot reach " << missing.size() << " of the road's places:";
            for (size_t i = 0; i < missing.size() && i < 6; ++i)
                out << (i == 0 ? " " : "; ") << missing[i];
            out << (missing.size() > 6 ? "; ..." : "") << "\n";
        }
        return out.str();
    }

    // One line a kind of thing a room holds that the walk leaves out.
    std::string NotModelled() {
        std::ostringstream out;
        for (auto& [r, m] : rooms_) {
            std::map<std::string, int32_t> count;
            for (const std::string& line : m.notModelled)
                ++count[line];
            for (const auto& [line, n] : count)
                out << "room " << r << ": " << n << " " << line << "\n";
        }
        return out.str();
    }

    // The road from the new game's start: room 5's start with nothing
    // gained.
    Road NewGame() { return Travel(kStage0Room, StartOf(kStage0Room, 0), World{}); }

    // The ways out of the first stage that a road which never takes the
    // spirit finds, one line each: the exit, and her last moves to it from
    // the room's start or a warp (she arrives at its other entries only
    // from rooms beyond, once she has left it).
    std::string WaysOutWithoutTheSpirit(const Road& road) {
        std::ostringstream out;
        const RoomModel& m = rooms_.at(kStage0Room);
        std::vector<size_t> starts;
        for (size_t start : StartsIn(road, kStage0Room))
            if (m.starts[start].entry == 0 || m.starts[start].entry >= 10) starts.push_back(start);
        if (starts.empty()) return "room 5: the road never starts in it\n";
        RoomRun& run = Run(kStage0Room, road.world);
        const kkgame::RoomReach::Zones stops = Stops(m, road.world, nullptr, true);
        const kkgame::RoomReach::Places places = run.reach->From(starts, stops);
        for (size_t t = 0; t < m.targets.size(); ++t) {
            const Target& exit = m.targets[t];
            if (exit.toRoom == 0) continue;
            for (int32_t place : run.targetPlaces[t]) {
                if (!places[static_cast<size_t>(place)]) continue;
                size_t from = starts.front();
                const std::vector<std::string> way = run.reach->WayTo(starts, stops, place, &from);
                out << "room 5: " << exit.what << " at " << Where(exit.x, exit.y) << ": reached without the spirit; from "
                    << m.starts[from].what << " she comes by";
                const size_t first = way.size() > 6 ? way.size() - 6 : 0;
                if (first > 0) out << " " << way.front() << ", ...";
                for (size_t i = first; i < way.size(); ++i)
                    out << (i == first && first == 0 ? " " : ", ") << way[i];
                out << "\n";
                break;
            }
        }
        if (out.str().empty())
            for (const auto& [node, w] : road.arrived)
                if (node.first != kStage0Room)
                    out << "room " << node.first << ": entered without the spirit, " << road.by.at(node) << "\n";
        return out.str();
    }

    // Forgets the searches made of a room, after its model has changed.
    void Forget(int32_t room) {
        for (auto i = runs_.begin(); i != runs_.end();)
            i = i->first.rfind(std::to_string(room), 0) == 0 ? runs_.erase(i) : std::next(i);
    }

    std::map<int32_t, RoomModel> rooms_;
    std::vector<double> warpList_; // the warp list: map column, map row and code of each point
    std::map<std::string, std::unique_ptr<RoomRun>> runs_;
    Rect wallBox_{};
    Rect spiritBox_{0, 0, -1, -1}; // the box of the room's spirit pick-up, while it is read
};

TEST_F(WorldReach, FromTheNewGameHerRoadReachesEveryPlaceOfTheFourStages) {
    ReadWorld();
    ASSERT_FALSE(HasFatalFailure());
    std::cout << "Left out of the walk:\n" << NotModelled();
    EXPECT_EQ(Report(NewGame(), true), "");
}

// A fault planted in a room is named: room 7's floor under its exit into
// room 8 moved six tiles up (the exit and all of room 8 out of reach), and
// arena E's way in moved from its right to its left (the door in its right
// wall shut, one opened in its left wall at the same height): she then
// comes in from the left, or not at all.
TEST_F(WorldReach, AFloorMovedOutOfReachAndAnArenasWayInMovedToTheOtherSideAreNamed) {
    ReadWorld();
    ASSERT_FALSE(HasFatalFailure());
    RoomModel& seven = rooms_.at(kStage2Room);
    const auto solid = [&](int32_t column, int32_t row) {
        return seven.tiles.cells[static_cast<size_t>(row) * seven.tiles.columns + column] != 0;
    };
    const auto paint = [&](int32_t column, int32_t row, uint32_t tile) {
        seven.tiles.cells[static_cast<size_t>(row) * seven.tiles.columns + column] = tile;
    };
    // The exit's floor: the solid rows under it, from ten tiles left of it
    // to a tile right of it.
    std::vector<std::pair<int32_t, int32_t>> floor;
    const Target* exit = nullptr;
    for (const Target& t : seven.targets)
        if (t.toRoom == kStage3Room) exit = &t;
    ASSERT_NE(exit, nullptr);
    const int32_t exitColumn = static_cast<int32_t>(exit->x / 32);
    int32_t top = static_cast<int32_t>(exit->y / 32);
    while (top < seven.tiles.rows && !solid(exitColumn, top))
        ++top;
    for (int32_t row = top; row < seven.tiles.rows && solid(exitColumn, row); ++row)
        for (int32_t column = exitColumn - 10; column <= exitColumn + 1; ++column)
            if (solid(column, row)) floor.emplace_back(column, row);
    // Arena E's side walls: the first tile column of its cells and of the
    // cell right of them; the door rows those the right wall leaves open
    // above the arena's floor.
    const Arena* e = nullptr;
    for (const Arena& a : kArenas)
        if (a.room == kStage2Room && a.cell == 'E') e = &a;
    ASSERT_NE(e, nullptr);
    double left = 1e9, right = -1e9;
    for (const Rect& b : CellBoxes(seven, 'E')) {
        left = std::min(left, b.left);
        right = std::max(right, b.right);
    }
    const int32_t leftWall = static_cast<int32_t>(left / 32), rightWall = static_cast<int32_t>(right / 32) + 1;
    const int32_t floorRow = static_cast<int32_t>((e->wallY + 96) / 32);
    std::vector<int32_t> door;
    for (int32_t row = floorRow - 4; row < floorRow; ++row)
        if (!solid(rightWall, row)) door.push_back(row);
    ASSERT_FALSE(door.empty()) << "no way in through arena E's right wall";

    const std::vector<uint32_t> tiles = seven.tiles.cells;
    // Each reported on the room and the arena it concerns (none: '-').
    const struct {
        const char* what;
        std::function<void()> plant;
        const char* named;
        char arena;
    } plants[] = {
        {"room 7's floor under its exit into room 8 moved six tiles up",
         [&] {
             for (const auto& [column, row] : floor)
                 paint(column, row, 0);
             for (const auto& [column, row] : floor)
                 paint(column, row - 6, 1);
         },
         "room 7: exit 4 (to room 8 entry 0)", '-'},
        {"arena E's way in moved from its right wall to its left",
         [&] {
             for (int32_t row : door) {
                 paint(rightWall, row, 1);
                 paint(leftWall, row, 0);
             }
         },
         "room 7: the hooded boss's arena in E", 'E'},
    };
    for (const auto& p : plants) {
        SCOPED_TRACE(p.what);
        const std::string unplanted = Report(NewGame(), false, kStage2Room, p.arena);
        ASSERT_EQ(unplanted.find(p.named), std::string::npos) << unplanted;
        p.plant();
        Forget(kStage2Room);
        const std::string planted = Report(NewGame(), false, kStage2Room, p.arena);
        EXPECT_NE(planted.find(p.named), std::string::npos) << planted;
        std::cout << p.what << ":\n" << planted;
        seven.tiles.cells = tiles;
        Forget(kStage2Room);
    }
}

// The spirit joins her in the first stage: no way from the new game's
// start leaves its room without taking the spirit's pick-up (every way out
// that passes it by is named, with her moves to the exit). A doorway a
// tile higher than the one the spirit waits in, so that she jumps over it,
// is named the same way.
TEST_F(WorldReach, EveryWayOutOfTheFirstStageTakesTheSpirit) {
    ReadWorld();
    ASSERT_FALSE(HasFatalFailure());
    RoomModel& five = rooms_.at(kStage0Room);
    ASSERT_GE(five.spiritZone, 0) << "no spirit pick-up in room 5";
    const auto passingBy = [&] {
        return WaysOutWithoutTheSpirit(Travel(kStage0Room, StartOf(kStage0Room, 0), World{}, nullptr, true));
    };
    EXPECT_EQ(passingBy(), "");
    // The doorway's wall one tile shorter, over the spirit.
    const kkgame::Zone& zone = five.zones[static_cast<size_t>(five.spiritZone)];
    const int32_t column = static_cast<int32_t>((zone.boxes[1].left + zone.boxes[1].right) / 2 / 32);
    int32_t row = static_cast<int32_t>((zone.boxes[1].top - 32) / 32);
    const auto at = [&](int32_t c, int32_t r) -> uint32_t& {
        return five.tiles.cells[static_cast<size_t>(r) * five.tiles.columns + c];
    };
    while (row > 0 && at(column, row) == 0)
        --row;
    ASSERT_NE(at(column, row), 0u) << "no wall over the spirit's doorway";
    const std::vector<uint32_t> tiles = five.tiles.cells;
    at(column, row) = 0;
    Forget(kStage0Room);
    const std::string planted = passingBy();
    EXPECT_NE(planted.find("room 5: exit 1 (to room 6 entry 0)"), std::string::npos) << planted;
    std::cout << "the spirit's doorway a tile higher:\n" << planted;
    five.tiles.cells = tiles;
    Forget(kStage0Room);
}

// A floor in the lava is no floor: room 6's floor under the lower warp
// (map cells (28, 20) and (29, 20), tile columns 100 to 139) lowered two
// tile rows into the lava's burning band, with its door and shape, leaves
// the save point and the warp standing there unreached, though she could
// walk it were it not burning.
TEST_F(WorldReach, AFloorLoweredIntoTheLavaIsNamed) {
    ReadWorld();
    ASSERT_FALSE(HasFatalFailure());
    RoomModel& six = rooms_.at(kStage1Room);
    ASSERT_FALSE(six.lava.empty());
    const std::vector<uint32_t> tiles = six.tiles.cells;
    const auto at = [&](int32_t column, int32_t row) -> uint32_t& {
        return six.tiles.cells[static_cast<size_t>(row) * six.tiles.columns + column];
    };
    const char* const named[] = {"save_object 100857", "warp 100856"};
    const std::string unplanted = Report(NewGame(), false, kStage1Room, '-');
    for (const char* n : named)
        ASSERT_EQ(unplanted.find(n), std::string::npos) << unplanted;
    for (int32_t column = 100; column <= 139; ++column)
        for (int32_t row = 100; row >= 93; --row)
            at(column, row) = tiles[static_cast<size_t>(row - 2) * six.tiles.columns + column];
    Forget(kStage1Room);
    const std::string planted = Report(NewGame(), false, kStage1Room, '-');
    for (const char* n : named)
        EXPECT_NE(planted.find(n), std::string::npos) << planted;
    std::cout << "room 6's floor under the lower warp lowered into the lava:\n" << planted;
    six.tiles.cells = tiles;
    Forget(kStage1Room);
}

} // namespace worldreach

namespace worldreach {

using namespace stagetest;

// The carriers as the world reads them take her where the running game
// takes her: she stands on the first stage-2 gear elevator at rest and is
// lifted as its gear winds to its limit; she stands on the clock tower's
// main lift (its event done) and presses down; she stands on room 6's
// first moving platform and rides its route. Each frame of each ride her
// feet stay on one of the carrier's places, and she ends at the far end of
// its travel exactly when the walker, riding it on the room's level, says
// she gets there.
class WorldCarriers : public WorldReach {
protected:
    // Her feet on the carrier: the nearest of its places under her, within
    // a pixel and her width.
    static double Off(const kkgame::Carrier& c, double fx, double fy) {
        double best = 1e9;
        for (const auto& [x, y] : c.places)
            if (std::fabs(fx - x) <= c.halfWidth + 8) best = std::min(best, std::fabs(fy - y));
        return best;
    }
    // Does the walker take her from the carrier's first place to its last
    // on the room's level for the world?
    bool RidesToTheEnd(int32_t room, const World& w, const kkgame::Carrier& c) {
        RoomRun& run = Run(room, w);
        kkgame::RoomReach ride(run.level, rooms_.at(room).body);
        ride.AddCarrier(c);
        ride.Walk({c.places.front()});
        return ride.Near(c.places.back().first, c.places.back().second, c.halfWidth, 1, 1);
    }
    void Settle(double x, double y, int32_t frames) {
        At(x, y);
        for (const char* v : {"velocity_A", "_x", "_y"})
            game.Set(Heroine(), v, Real(0));
        game.Frames(frames);
    }
};

TEST_F(WorldCarriers, EachCarrierTakesHerWhereTheGameTakesHer) {
    // The stage cards seen, the clock tower's event done.
    for (int32_t slot : {230, 231, 232})
        Slot(slot, vsl::Text("1"));
    ReadRoom(kStage2Room);
    ASSERT_FALSE(HasFatalFailure());
    RoomModel& m = rooms_.at(kStage2Room);
    ASSERT_FALSE(m.elevators.empty());
    {
        SCOPED_TRACE("the gear elevator");
        const kkgame::Carrier& cabin = m.elevators.front();
        const auto [x, rest] = cabin.places.front();
        Enter(kStage2Room);
        Settle(x, rest - 2, 30);
        ASSERT_EQ(game.InstancesOf("gimmick_elevator").size(), 1u);
        EXPECT_LE(Off(cabin, X(Heroine()), Y(Heroine())), 1) << Y(Heroine());
        CInstance* gear = game.InstancesOf("gimmick_shutter_rot_gia").front();
        const double limit = Of(gear, "rot_end");
        for (double angle = 0; angle <= limit; angle += 10) {
            game.Set(gear, "rot_angle", Real(angle));
            game.Set(gear, "rot_velo", Real(0));
            game.Frame();
            EXPECT_LE(Off(cabin, X(Heroine()), Y(Heroine())), 2) << "at angle " << angle << ", y " << Y(Heroine());
        }
        for (int32_t i = 0; i < 30; ++i) {
            game.Set(gear, "rot_angle", Real(limit));
            game.Set(gear, "rot_velo", Real(0));
            game.Frame();
        }
        World withBow;
        withBow.bow = true;
        if (RidesToTheEnd(kStage2Room, withBow, cabin)) {
            EXPECT_NEAR(Y(Heroine()), cabin.places.back().second, 2);
        } else {
            EXPECT_GT(Y(Heroine()), cabin.places.back().second + 8);
        }
    }
    ASSERT_FALSE(m.lifts.empty());
    {
        SCOPED_TRACE("the clock tower's main lift");
        const Lift& lift = m.lifts.front();
        ASSERT_TRUE(lift.main);
        Enter(kStage2Room);
        Settle(lift.x, lift.top - 2, 30);
        EXPECT_NEAR(Y(Heroine()), lift.top, 1);
        game.PressKey(0x28); // down
        for (int32_t step = 0; step < 600; ++step) {
            game.Frame();
            const double y = Y(Heroine());
            EXPECT_TRUE(std::fabs(y - lift.top) <= 1 || std::fabs(y - lift.top - kLiftTravel) <= 1 ||
                        (y > lift.top && y < lift.top + kLiftTravel))
                << "step " << step << ", y " << y;
        }
        kkgame::Carrier c;
        c.halfWidth = lift.halfWidth;
        c.places = {{lift.x, lift.top}, {lift.x, lift.top + kLiftTravel}};
        World after;
        after.tower = true;
        if (RidesToTheEnd(kStage2Room, after, c)) {
            EXPECT_NEAR(Y(Heroine()), lift.top + kLiftTravel, 1);
        } else {
            EXPECT_LT(Y(Heroine()), lift.top + kLiftTravel - 8) << "the walker says the lift cannot take her down";
        }
    }
    ReadRoom(kStage1Room);
    ASSERT_FALSE(HasFatalFailure());
    RoomModel& six = rooms_.at(kStage1Room);
    ASSERT_FALSE(six.platforms.empty());
    {
        SCOPED_TRACE("the first moving platform of room 6");
        const kkgame::Carrier& platform = six.platforms.front();
        Enter(kStage1Room);
        const auto [x, y] = platform.places.front();
        Settle(x, y - 2, 2);
        double lowest = -1e9, highest = 1e9;
        for (int32_t step = 0; step < 900; ++step) {
            game.Frame();
            const double fy = Y(Heroine());
            EXPECT_LE(Off(platform, X(Heroine()), fy), 2) << "step " << step << " at " << X(Heroine()) << ", " << fy;
            lowest = std::max(lowest, fy);
            highest = std::min(highest, fy);
        }
        double top = 1e9, bottom = -1e9;
        for (const auto& [px, py] : platform.places) {
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        }
        EXPECT_NEAR(highest, top, 2);
        EXPECT_NEAR(lowest, bottom, 2);
    }
}

} // namespace worldreach

namespace worldreach {

using namespace stagetest;

// The cell letter the world reads for a point is the camera's: standing
// there in the running room, the camera's letter is the same, in a plain
// cell and in the cells whose camera looks one column aside.
class WorldCells : public StageTest {};

TEST_F(WorldCells, TheLetterOfAPointIsTheCamerasLetterThere) {
    const struct {
        int32_t room;
        double x, y;
        const char* what;
    } points[] = {
        {5, 600, 4640, "room 5's start"},
        {5, 12500, 2100, "room 5, map cell (31, 16), whose camera looks at (30, 16)"},
        {5, 11000, 2100, "room 5's boss arena"},
        {7, 1900, 3200, "room 7's arena E"},
        {7, 13600, 4200, "room 7, map cell (24, 24), whose camera looks at (23, 24)"},
        {8, 2000, 2080, "room 8's arena t"},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.what);
        Enter(p.room);
        At(p.x, p.y);
        game.Frames(2);
        const std::string controller = "stage0" + std::to_string(p.room - 5) + "_task";
        const char letter = game::ui::Scroll_CameraLetterAt(p.room, p.x, p.y, Of(One(controller.c_str()), "stage_start_x"),
                                                            Of(One(controller.c_str()), "stage_start_y"));
        EXPECT_EQ(gametest::TextOf(game.Get(One("scroll"), "map_string")), std::string(1, letter));
    }
}

} // namespace worldreach
