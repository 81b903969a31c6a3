// What each cell of stage 2 holds: the objects the controller clears on
// every cell change and the instances it creates in the new cell, in
// creation order. The elevators' front and back layers go with the
// elevators, and a serpent's picture surface (and an archery pop-up's) is
// freed before it goes, so a cell entered again holds one set of each, not
// one more set per visit.
#include "game/enemies/common/enemy_surfaces.h"
#include "game/minigames/arc_test_cells.h"
#include "game/stages/stage02_cells.h"

namespace game::stages::stage02_cell_table {
using namespace game::scripts;
using namespace game::stage02;

// Turns stage 2's layout into one constant table that the cell walker reads on a cell change.
// Stage2Cells() is the way in: its first call runs Build(), which fills the clear list, the hook
// that frees surfaces and the spawn rows, and later calls return the same object. Four small
// helpers make the per-instance settings carried by rows whose object needs more than a position.
// The three parts depend on each other: an object spawned by a row must also be in the clear list,
// and one that owns a surface needs the hook as well.
game::Var fit_mode("fit_mode"), move_array("move_array"), medusa_surf("medusa_surf");

// A stretching enemy with its end point's offset and its colour.
std::vector<CellSetting> Stretch(double dx, double dy, double colour) {
    // The offset is counted from the row's own position and may be negative. The row at 10432,
    // 3712 in "d" with Stretch(16, 96, 0) therefore ends at 10448, 3808.
    return {SetNumber(xpos, dx), SetNumber(ypos, dy), SetNumber(attribute, colour)};
}
// The same swinging sideways by dx first.
std::vector<CellSetting> Swinging(double dy, double colour, double dx) {
    // With xpos at 0 the end point lies straight below the start, and the sideways motion comes
    // from move_array alone, whose first entry is dx. The rows in "x" alternate its sign: the one
    // at 6000 gets -32 and its neighbour at 6032 gets 32, so they set off in opposite directions.
    return {SetNumber(xpos, 0), SetNumber(ypos, dy), SetNumber(attribute, colour),
            SetArray(move_array, {dx, 0, 0, 0})};
}
// A hazard row of the given length, on flat ground.
std::vector<CellSetting> Hazard(double length) {
    // The length goes in as a horizontal scale, not as pixels: Hazard(6) sets xscale to 6.
    return {SetNumber(xscale, length), SetNumber(fit_mode, 0)};
}
// An elevator hung from the gear made just before it.
std::vector<CellSetting> Elevator(double top, double bend, double bottom, double fall) {
    // SetPrevious stores the instance created by the row before, so a lift row must directly
    // follow its gear row, as in "z", "p" and "x". A row slipped in between would make end_ob
    // point at the wrong instance. In "z", Elevator(-432, -80, 40, 416) gives rope_array {0, -432,
    // -80, 0, 0, 40} and y_dis 416.
    return {SetArray(rope_array, {0, top, bend, 0, 0, bottom}), SetPrevious(end_ob), SetNumber(y_dis, fall)};
}

// The serpents own a picture surface their own events never free, and so
// do the archery booth's live pop-ups.
void FreeSerpentSurfaces(Ev& e) {
    // A GameMaker surface is not released when the instance holding its id is destroyed. The id is
    // read from medusa_surf on the serpents, so they must still exist here.
    game::enemies::EnemyFreeSurfaces(e, obj_NSenemy_0_083, medusa_surf);
    // The same order holds for the archery booth, whose objects are in the clear list too.
    game::minigames::archery::FreePopupSurfaces(e);
}

// Returns the table by value and touches no game state: the hook is only stored here, and the rows
// only describe instances to be created later.
StageCells Build() {
    StageCells t;
    // Every object that group1 spawns is listed here, and a new kind of row needs its object
    // added, or its instances would pile up with each visit. The list is longer than the rows need
    // because it also names objects that no row creates, such as the elevators' front and back
    // layers, the stone bullet and the pieces of the archery booth.
    t.clearList = {obj_NSenemy_0_036,
                   obj_NSenemy_0_080,
                   obj_NSenemy_0_081,
                   obj_NSenemy_0_082,
                   obj_NSenemy_0_083,
                   obj_NSenemy_0_084,
                   obj_NSenemy_0_085,
                   obj_NSenemy_0_086,
                   obj_NSenemy_0_087,
                   obj_NSenemy_0_088,
                   obj_NSenemy_0_089,
                   obj_NSenemy_0_090,
                   obj_NSenemy_0_091,
                   obj_NSenemy_0_092,
                   obj_NSenemy_0_093,
                   obj_NSenemy_0_094,
                   obj_NSenemy_0_005,
                   obj_shade_enemy_black_circle,
                   obj_shade_enemy_black_solid,
                   obj_medusa_stone_bullet_ob,
                   obj_collision_viewout,
                   obj_gimmick_shutter_rot_gia,
                   obj_gimmick_elevator,
                   obj_gimmick_elevator_front,
                   obj_gimmick_elevator_back,
                   obj_NSenemy_a_001,
                   obj_NSenemy_a_00,
                   obj_NSenemy_a_003,
                   obj_arc_test_ob,
                   obj_arc_test_target_ob,
                   obj_arc_test_hahen_ob,
                   obj_arc_test_block_ob,
                   obj_arc_test_rank_ob,
                   obj_arc_test_status_ob,
                   obj_arc_test_front_vision,
                   obj_arc_test_score_ob,
                   obj_arc_test_shadow_ob};
    // This has to run ahead of the clear list: once the instances are gone, no ids are left to
    // free their surfaces by.
    t.beforeClear = FreeSerpentSurfaces;
    // Mind the near-identical names: a00 is the hazard row and takes Hazard(), while a001 is the
    // stretching enemy and takes Stretch() or Swinging(). The other objects are placed without
    // settings.
    const int32_t e036 = obj_NSenemy_0_036, e080 = obj_NSenemy_0_080, e082 = obj_NSenemy_0_082,
                  e083 = obj_NSenemy_0_083, e084 = obj_NSenemy_0_084, e086 = obj_NSenemy_0_086,
                  e090 = obj_NSenemy_0_090, e091 = obj_NSenemy_0_091, e092 = obj_NSenemy_0_092,
                  e094 = obj_NSenemy_0_094, a00 = obj_NSenemy_a_00, a001 = obj_NSenemy_a_001,
                  a003 = obj_NSenemy_a_003, block = obj_collision_viewout, gear = obj_gimmick_shutter_rot_gia,
                  lift = obj_gimmick_elevator;
    // Cell letters are case-sensitive: "j" and "J" are different cells with different rows. Order
    // matters within a cell, since rows are created from top to bottom. A letter without a row,
    // such as "c", gets nothing from this group. The two "$" rows lie 2616 px apart across and
    // 2880 px apart in height, yet both belong to the one cell name. The archery row names its
    // fields because it also sets a depth, 800, which the short rows leave at its default.
    t.group1 = {
        {"a", e080, 12632, 4112},
        {"b", e086, 11840, 4032},
        {"d", e080, 10120, 3792},
        {"d", e080, 10880, 3768},
        {"d", a001, 10432, 3712, Stretch(16, 96, 0)},
        {"e", e086, 9280, 3784},
        {"e", e092, 9280, 3504},
        {"e", e092, 9400, 3080},
        {"f", e080, 8408, 3048},
        {"f", e086, 8080, 3128},
        {"g", e086, 7360, 3096},
        {"g", e092, 7360, 2696},
        {"g", e092, 7360, 2448},
        {"g", a001, 7520, 2600, Stretch(96, 0, 0)},
        {"g", a001, 7296, 2824, Stretch(128, 0, 1)},
        {"i", e086, 8000, 2400},
        {"i", e094, 7904, 2072},
        {"i", e094, 8096, 2200},
        {"i", e094, 8224, 1912},
        {"i", e094, 7776, 1912},
        {"i", e094, 8096, 1752},
        {"i", e094, 7904, 1624},
        {"j", e036, 7360, 1968},
        {"j", a001, 7448, 1784, Stretch(56, 96, 1)},
        {"j", a001, 7272, 1784, Stretch(-56, 96, 0)},
        {"k", e086, 6712, 1664},
        {"l", e036, 6064, 1328},
        {"m", e080, 8584, 3776},
        {"m", e080, 8112, 3776},
        {"n", e036, 7224, 3952},
        {"n", e092, 7272, 3728},
        {"n", a001, 7328, 3392, Stretch(64, 160, 0)},
        {"n", a001, 7424, 3936, Stretch(-112, 128, 1)},
        {"o", e086, 8048, 3480},
        {"q", e094, 6144, 3160},
        {"q", e094, 6016, 3160},
        {"q", e094, 5856, 3128},
        {"q", e094, 5664, 3128},
        {"q", e094, 5504, 3160},
        {"q", e094, 5376, 3160},
        {"q", e094, 5216, 3128},
        {"q", e094, 5024, 3128},
        {"q", e094, 4864, 3160},
        {"q", e094, 4736, 3160},
        {"q", e094, 4576, 3128},
        {"q", e094, 4384, 3128},
        {"q", e094, 4224, 3160},
        {"q", e094, 4096, 3160},
        {"q", e094, 4480, 3128},
        {"q", e094, 5120, 3128},
        {"q", e094, 5760, 3128},
        {"q", e091, 5440, 3056},
        {"q", e091, 4800, 3048},
        {"r", e092, 3520, 2992},
        {"r", e092, 3520, 2688},
        {"s", e084, 4480, 2752},
        {"s", e084, 5120, 2752},
        {"s", e084, 5760, 2752},
        {"s", e091, 4800, 2672},
        {"s", e091, 5440, 2672},
        {"t", e084, 6720, 2784},
        {"t", e092, 6720, 2384},
        {"u", e084, 6080, 2400},
        {"w", e086, 6720, 4192},
        {"w", e092, 6720, 3776},
        {"y", e082, 5168, 3408},
        {"y", e082, 4944, 3408},
        {"y", e082, 4016, 3408},
        {"y", e082, 3792, 3408},
        {"y", e082, 3904, 3464},
        {"z", e082, 2880, 3488},
        {"z", e082, 2880, 3752},
        {"z", e082, 2880, 3160},
        {"z", gear, 2672, 2672},
        {"z", lift, 2880, 2848, Elevator(-432, -80, 40, 416)},
        {"A", e083, 3680, 3864},
        {"A", e083, 4640, 3864},
        {"A", e083, 4160, 3800},
        {"G", e094, 1600, 2776},
        {"G", e094, 1696, 2776},
        {"G", e094, 1760, 2776},
        {"G", e094, 1856, 2776},
        {"G", e094, 1984, 2776},
        {"G", e094, 2048, 2776},
        {"G", e094, 2144, 2776},
        {"G", e094, 2240, 2776},
        {"H", e091, 2240, 2312},
        {"H", e091, 1600, 2312},
        {"H", e091, 960, 2312},
        {"I", e082, 3520, 2048},
        {"I", e082, 3528, 1840},
        {"I", e094, 3424, 2424},
        {"I", e094, 3488, 2424},
        {"I", e094, 3520, 2424},
        {"I", e094, 3616, 2424},
        {"J", block, 4704, 1792},
        {"J", block, 4224, 1792},
        {"J", e090, 4208, 1560},
        {"J", e090, 4248, 1592},
        {"J", e090, 4280, 1528},
        {"J", e090, 4160, 1808},
        {"J", e090, 4208, 1824},
        {"J", e090, 4000, 1952},
        {"J", e090, 4000, 2016},
        {"J", e090, 4048, 1984},
        {"J", e090, 4432, 2032},
        {"J", e090, 4488, 2008},
        {"J", e090, 4520, 2040},
        {"J", e090, 4840, 2024},
        {"J", e090, 4904, 2040},
        {"J", e090, 4872, 1984},
        {"J", e090, 4792, 1792},
        {"J", e090, 4744, 1832},
        {"J", e090, 4680, 1520},
        {"J", e090, 4656, 1592},
        {"J", e090, 4720, 1568},
        {"J", a00, 4160, 2080, Hazard(6)},
        {"J", a00, 4608, 2080, Hazard(3)},
        {"J", a00, 4768, 2080, Hazard(4)},
        {"J", a001, 4096, 1760, Stretch(96, 128, 1)},
        {"J", a001, 4864, 1760, Stretch(-96, 128, 0)},
        {"L", e083, 4800, 2424},
        {"Q", e084, 2240, 2016},
        {"Q", e090, 2296, 1488},
        {"Q", e090, 2200, 1448},
        {"Q", e090, 2256, 1376},
        {"Q", e090, 2176, 1344},
        {"Q", e090, 2264, 1280},
        {"Q", e090, 2240, 1552},
        {"Q", e090, 2304, 1600},
        {"Q", e090, 2208, 1640},
        {"S", e084, 2880, 1280},
        {"S", a001, 2776, 1080, Stretch(24, 104, 1)},
        {"S", a001, 2984, 1080, Stretch(-24, 104, 0)},
        {"T", e086, 4552, 928},
        {"T", e086, 3520, 936},
        {"T", e080, 4160, 880},
        {"%", block, 1040, 3392},
        {"%", block, 1072, 3392},
        {"%", block, 1040, 3456},
        {"%", block, 1072, 3456},
        {.cell = "%", .object = obj_arc_test_ob, .x = 640, .y = 3240, .depth = 800},
        {"p", gear, 6512, 3312},
        {"p", lift, 6720, 3424, Elevator(-272, -80, 40, 256)},
        {"x", gear, 6256, 3696},
        {"x", lift, 6080, 3808, Elevator(-336, 144, 152, 320)},
        {"x", a001, 6000, 3296, Swinging(128, 1, -32)},
        {"x", a001, 6032, 3296, Swinging(128, 0, 32)},
        {"x", a001, 6128, 3296, Swinging(128, 1, -32)},
        {"x", a001, 6160, 3296, Swinging(128, 0, 32)},
        {"$", a003, 2384, 3312},
        {"$", a003, 5000, 432},
    };
    return t;
}

} // namespace game::stages::stage02_cell_table

namespace game::stage02 {

// Callers get a reference to the shared table, not a copy. It stays valid until the program ends,
// and being const it cannot be changed through this reference by a cell change.
const StageCells& Stage2Cells() {
    using namespace game::stages::stage02_cell_table;
    // A function-level static is built once, on the first call, and not at program load. That
    // matters because the settings use global Var objects, such as xpos and end_ob, and the order
    // in which globals of different source files are constructed is not fixed. Calling this from
    // another global's initialiser would lose that protection.
    static const StageCells cells = Build();
    return cells;
}

} // namespace game::stage02
