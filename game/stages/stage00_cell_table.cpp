// What each cell of stage 0 holds: the objects the controller clears on
// every cell change and the instances it creates in the new cell.
#include "game/stages/stage00_cells.h"

namespace game::stages::stage00_cell_table {
using namespace game::scripts;
using namespace game::stage00;

// Holds four numbers where it is set. The longest Stretch fills it, and one row of cell "p" sets
// it by hand; the other rows leave it unset.
game::Var move_array("move_array");

// A stretching enemy: the end point's offset and, where given, its colour.
std::vector<CellSetting> Stretch(double dx, double dy) {
    // attribute isn't written at all here, which is not the same as passing colour 0: the row of
    // "p" at 8320 takes this form, while two rows of "q" write an explicit 0.
    return {SetNumber(xpos, dx), SetNumber(ypos, dy)};
}
std::vector<CellSetting> Stretch(double dx, double dy, double colour) {
    return {SetNumber(xpos, dx), SetNumber(ypos, dy), SetNumber(attribute, colour)};
}
// moveX becomes the first of four entries and the rest are 0; its sign matters, as 128 and -128
// both occur. A colour must come with it, because a third number alone selects the overload above.
// That is why the row of "p" at 8704, which has a move but no colour, spells out its settings.
std::vector<CellSetting> Stretch(double dx, double dy, double colour, double moveX) {
    return {SetNumber(xpos, dx), SetNumber(ypos, dy), SetNumber(attribute, colour),
            SetArray(move_array, {moveX, 0, 0, 0})};
}
// The rope's length varies by row: two, four or six numbers. SetPrevious is given only the
// variable end_ob and no object, so the row's position matters: keep each gia row directly after
// the rot row of its cell.
std::vector<CellSetting> Shutter(std::vector<double> rope) {
    return {SetArray(rope_array, std::move(rope)), SetPrevious(end_ob)};
}

// Group 2 lists many instances of one object in a row.
void AddRows(std::vector<CellSpawn>& rows, const char* cell, int32_t object,
             std::initializer_list<std::pair<double, double>> at, int32_t slot = -1) {
    // Appends one row per point, in the order given, with no settings and the same slot for all.
    // For example, cell "b" with e1 and two points gives {"b", e1, 4152, 1496, {}, -1} and then
    // the same for 4288, 1664.
    for (const auto& [x, y] : at)
        rows.push_back({cell, object, x, y, {}, slot});
}

StageCells Build() {
    StageCells t;
    // Every object that either group below creates is listed here, along with some that neither
    // does. A new kind of object added to a group needs an entry too, or the clearing on a cell
    // change would pass it by.
    t.clearList = {
        obj_NSenemy_0_001,          obj_NSenemy_0_002, obj_NSenemy_0_000,     obj_NSenemy_0_003,
        obj_NSenemy_0_004,          obj_NSenemy_0_005, obj_NSenemy_0_006,     obj_NSenemy_0_007,
        obj_NSenemy_0_008,          obj_NSenemy_0_009, obj_NSenemy_0_028,     obj_NSenemy_0_029,
        obj_NSenemy_0_030,          obj_NSenemy_0_031, obj_NSenemy_0_036,     obj_NSenemy_0_038,
        obj_NSenemy_0_042,          obj_dragoon_horn,  obj_collision_viewout, obj_water_ob,
        obj_NSenemy_a_00,           obj_NSenemy_a_001, obj_NSenemy_a_003,     obj_gimmick_shutter_gia_ob,
        obj_gimmick_shutter_rot_gia};
    const int32_t a1 = obj_NSenemy_a_001, water = obj_water_ob, a0 = obj_NSenemy_a_00, a3 = obj_NSenemy_a_003,
                  rot = obj_gimmick_shutter_rot_gia, gia = obj_gimmick_shutter_gia_ob;
    // Keys differ by case, so "b" and "B" are separate cells. Offsets count from the row's own
    // point: in "G" the first a1 row starts at y 4000 and ends at 4000 + 128 = 4128, just where
    // the second starts, and the two have opposite moves.
    t.group1 = {
        {"d", a1, 6624, 1056, Stretch(-64, 96, 1)},
        {"e", a1, 6208, 752, Stretch(96, 0, 1)},
        {"e", a1, 6016, 544, Stretch(-32, 32, 1)},
        {"f", water, 5216, 576, {SetNumber(xscale, 7), SetNumber(yscale, 2)}},
        {"k", a3, 2240, 1952},
        {"k", a3, 2880, 1952},
        {"o", a1, 7200, 1280, Stretch(64, 128, 1)},
        {"p", a1, 8000, 1856, Stretch(0, 224, 1)},
        {"p", a1, 8320, 1856, Stretch(0, 224)},
        {"p", a1, 8576, 1856, Stretch(0, 224, 1, 128)},
        {"p",
         a1,
         8704,
         1856,
         {SetNumber(xpos, 0), SetNumber(ypos, 224), SetArray(move_array, {-128, 0, 0, 0})}},
        {"q", a1, 8000, 1152, Stretch(-64, 96, 0)},
        {"q", a1, 8000, 1408, Stretch(96, 96, 1)},
        {"q", a1, 7840, 1600, Stretch(96, -64, 0)},
        {"u", water, 7264, 2416, {SetNumber(xscale, 3), SetNumber(yscale, 0.75)}},
        {"B", a0, 5824, 3520, {SetNumber(xscale, 16)}},
        {"F", water, 5184, 4272, {SetNumber(xscale, 4.5), SetNumber(front_mode, 1)}},
        {"F", water, 6048, 4272, {SetNumber(xscale, 4.5), SetNumber(front_mode, 1)}},
        {"G", a0, 6688, 4224, {SetNumber(xscale, 22)}},
        {"G", a1, 7040, 4000, Stretch(0, 128, 1, 128)},
        {"G", a1, 7040, 4128, Stretch(0, 128, 1, -128)},
        {"P", rot, 9200, 1632},
        {"P", gia, 9360, 1664, Shutter({0, -112, -160, 0, 0, 40})},
        {"Q", rot, 9968, 1232},
        {"Q", gia, 9872, 1280, Shutter({0, -112, 96, 0, 0, 24})},
        {"S", rot, 9968, 1904},
        {"S", gia, 9872, 2016, Shutter({0, -112, 8, 0})},
        {"O", rot, 3568, 2960},
        {"O", gia, 3568, 3104, Shutter({0, -104})},
        {"$", a3, 4960, 4040},
        {"$", a3, 10416, 1888},
    };
    // This must stay a reference: with a copy, the calls below would fill the copy and leave
    // t.group2 empty.
    std::vector<CellSpawn>& g = t.group2;
    const int32_t view = obj_collision_viewout, e0 = obj_NSenemy_0_000, e1 = obj_NSenemy_0_001,
                  e2 = obj_NSenemy_0_002, e3 = obj_NSenemy_0_003, e4 = obj_NSenemy_0_004,
                  e6 = obj_NSenemy_0_006, e7 = obj_NSenemy_0_007;
    // The first ten points form an unbroken row, 32 apart from x 4000 to 4288; the others come in
    // pairs with the same spacing.
    AddRows(g, "b", view,
            {{4000, 1312},
             {4032, 1312},
             {4064, 1312},
             {4096, 1312},
             {4128, 1312},
             {4160, 1312},
             {4192, 1312},
             {4224, 1312},
             {4256, 1312},
             {4288, 1312},
             {4064, 1376},
             {4096, 1376},
             {4192, 1440},
             {4224, 1440},
             {4000, 1664},
             {4032, 1664}});
    AddRows(g, "b", e1, {{4152, 1496}, {4288, 1664}});
    AddRows(g, "c", e2, {{4976, 1664}});
    AddRows(g, "d", view,
            {{6688, 1280}, {6720, 1280}, {6880, 1088}, {6912, 1088}, {6496, 1088}, {6528, 1088}});
    AddRows(g, "d", e0, {{6728, 1152}, {6720, 840}});
    AddRows(g, "e", view, {{6048, 928}, {6080, 928}});
    AddRows(g, "e", e0, {{6080, 600}});
    AddRows(g, "e", e2, {{5896, 976}});
    AddRows(g, "g", view, {{4768, 608}, {4800, 608}, {4928, 736}, {4960, 736}, {4608, 928}, {4640, 928}});
    AddRows(g, "g", e1, {{4656, 512}, {4864, 672}, {4752, 832}, {4832, 992}});
    AddRows(g, "i", e0, {{4232, 840}, {4088, 824}});
    AddRows(g, "j", view, {{3488, 2208}, {3520, 2208}});
    // Cell "j" returns to e2 and e0 in later calls. Merging calls for the same object would change
    // the order of the rows.
    AddRows(g, "j", e2, {{3424, 1464}, {3672, 1696}});
    AddRows(g, "j", e0, {{3424, 1680}, {3520, 2088}});
    AddRows(g, "j", e4, {{3504, 2784}});
    AddRows(g, "j", e0, {{3520, 2480}});
    AddRows(g, "j", e1, {{3520, 2272}});
    AddRows(g, "j", e2, {{3696, 1560}});
    // Behind the rock switch: only once it has been triggered.
    AddRows(g, "m", obj_NSenemy_0_028, {{5280, 2048}, {4928, 2048}}, kRockSwitchSlot);
    // Tied to the same slot as cell "m", so one switch governs both cells.
    AddRows(g, "n", obj_NSenemy_0_028, {{6848, 2080}, {6352, 2080}}, kRockSwitchSlot);
    AddRows(g, "o", view,
            {{7232, 1888},
             {7264, 1888},
             {7296, 1888},
             {7392, 1984},
             {7424, 1984},
             {7456, 1984},
             {7136, 1504},
             {7168, 1504}});
    // A cell's contents can be split between the groups: "o" has one row in group1 and ten here,
    // so check both before changing a cell.
    AddRows(g, "o", e6, {{7360, 1696}, {7344, 1312}});
    AddRows(g, "u", view,
            {{7296, 2208}, {7392, 2208}, {7328, 2304}, {7360, 2304}, {7296, 2304}, {7392, 2304}});
    AddRows(g, "w", e4, {{4160, 2784}});
    AddRows(g, "x", e6, {{4800, 2752}, {4808, 3224}});
    AddRows(g, "z", e4, {{4152, 3488}, {3400, 3488}, {3632, 3488}});
    AddRows(g, "z", e0, {{4160, 3360}, {3512, 3360}});
    AddRows(g, "A", e7, {{2880, 3264}, {2880, 3072}, {2880, 2872}});
    AddRows(g, "B", e3, {{5536, 3520}, {6608, 3520}});
    AddRows(g, "B", e0, {{5600, 3392}, {6560, 3392}});
    AddRows(g, "C", e6, {{7456, 3008}, {7456, 2688}, {7456, 3392}, {7256, 3720}});
    // As in "j", the objects alternate, e4, e7, e4, e7, e3, e4, and separate calls keep that
    // sequence.
    AddRows(g, "D", e4, {{4808, 3872}});
    AddRows(g, "D", e7, {{4800, 3736}});
    AddRows(g, "D", e4, {{6704, 3872}});
    AddRows(g, "D", e7, {{6696, 3728}});
    AddRows(g, "D", e3, {{6160, 3872}, {5360, 3872}});
    AddRows(g, "D", e4, {{5136, 3872}, {6376, 3872}});
    AddRows(g, "E", e3, {{4160, 4256}});
    AddRows(g, "E", e6, {{4160, 3776}});
    AddRows(g, "H", obj_NSenemy_0_030, {{7904, 4144}, {8096, 4144}});
    AddRows(g, "J", obj_NSenemy_0_036, {{6712, 3088}});
    AddRows(g, "L", obj_NSenemy_0_038, {{6152, 2816}, {6008, 2560}});
    AddRows(g, "P", obj_NSenemy_0_029, {{9280, 1384}, {9296, 1184}});
    AddRows(g, "Q", obj_NSenemy_0_029, {{9760, 1024}, {9824, 832}, {10016, 832}});
    // The same object as in "m" and "n", but with no slot passed, so these rows carry -1 and don't
    // depend on the rock switch. Four points stand 256 apart at x 10560; the other three lie 160
    // to either side.
    AddRows(g, "R", obj_NSenemy_0_028,
            {{10560, 896},
             {10560, 1152},
             {10560, 1408},
             {10560, 1664},
             {10720, 1120},
             {10400, 1376},
             {10720, 1632}});
    AddRows(g, "S", obj_NSenemy_0_030, {{9920, 1584}});
    AddRows(g, "U", obj_NSenemy_0_036, {{2184, 1232}, {2408, 928}});
    AddRows(g, "V", obj_NSenemy_0_036, {{2864, 912}});
    AddRows(g, "$", view, {{4288, 608}, {4256, 608}, {4000, 608}, {4032, 608}});
    return t;
}

} // namespace game::stages::stage00_cell_table

namespace game::stage00 {

// The first call runs Build and later calls return the same object. The reference stays valid
// until the program's static data is destroyed, so callers may keep it, and being const it gives
// them no way to alter the shared table.
const StageCells& Stage0Cells() {
    using namespace game::stages::stage00_cell_table;
    // Fixed data, built once; the game's state stays in its variables.
    static const StageCells cells = Build();
    return cells;
}

} // namespace game::stage00
