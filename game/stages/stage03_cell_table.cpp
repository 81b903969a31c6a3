// What each cell of stage 3 holds: the objects the controller clears on
// every cell change (the enemies and the story actor, then the traps,
// gimmicks, water and the sword arena's backdrop) and the instances it
// creates in the new cell, its enemies first, then its gimmicks, in
// creation order. A gear comes before the trap or hub hung on it, which
// gets the gear's id and a rope of its own.
#include "game/stages/stage03_cells.h"

#include "game/stages/roomcc_cells.h"

namespace game::stages::stage03_cell_table {
using namespace game::scripts;
using namespace game::stage03;
using game::roomcc::installation_mode;
using game::roomcc::rot_dis;
using game::roomcc::start_angle;

// The sword arena's backdrop stands behind the stage's other spawns.
constexpr double kBackdropDepth = 800;

// Turns short calls into the flat list of spawn rows. Each method only appends, so the order of
// calls in Enemies and Gimmicks is the order of the rows, and moving a call moves its instances in
// the creation order.
class Rows {
public:
    // Keeps a reference to the caller's vector and copies nothing, so that vector has to outlive
    // this object.
    explicit Rows(std::vector<CellSpawn>& out) : m_out(out) {}
    void At(const char* cell, int32_t object, std::initializer_list<std::pair<double, double>> points) {
        for (const auto& [x, y] : points)
            m_out.push_back({cell, object, x, y});
    }
    // One instance at a depth of its own.
    void AtDepth(const char* cell, int32_t object, double x, double y, double depth) {
        // The empty braces and the -1 only fill the two places before the depth. At stops after y
        // and leaves all three at their defaults.
        m_out.push_back({cell, object, x, y, {}, -1, depth});
    }
    // The six body rings of a coiled creature at each point; its head is
    // made after them.
    void Coiled(const char* cell, std::initializer_list<std::pair<double, double>> points) {
        // The six rings share one spot: two points give twelve rows, six at the first and then six
        // at the second. No head is added here, so the caller follows with an At call for the head
        // at the same points.
        for (const auto& [x, y] : points)
            for (int i = 0; i < 6; ++i)
                m_out.push_back({cell, obj_NSenemy_0_156a, x, y});
    }
    // A gear and the rotating blades it drives, the first blade at angle.
    void GearBlades(const char* cell, double gx, double gy, double x, double y, double rope, double angle) {
        // The gear's row has to come directly before the blades' row, because SetPrevious ties
        // end_ob to the instance made just before. A row pushed between them would be taken for
        // the gear.
        m_out.push_back({cell, obj_gimmick_shutter_rot_gia, gx, gy});
        m_out.push_back({cell,
                         obj_trap_rot_sword_ob,
                         x,
                         y,
                         {SetArray(rope_array, {0, rope}), SetPrevious(end_ob), SetNumber(rot_dis, 360),
                          SetNumber(start_angle, angle), SetNumber(rot_dir, -1)}});
    }
    // A gear and the sword hub hung below it.
    void GearHub(const char* cell, double gx, double gy, double x, double y) {
        // The same pairing as in GearBlades, so these two rows have to stay adjacent as well. The
        // hub's rope and rot_dis are fixed here; only the places vary.
        m_out.push_back({cell, obj_gimmick_shutter_rot_gia, gx, gy});
        m_out.push_back({cell,
                         obj_NSenemy_a_005,
                         x,
                         y,
                         {SetArray(rope_array, {0, -16}), SetPrevious(end_ob), SetNumber(rot_dis, 112)}});
    }
    // A body of water (or its look-alike) of the given size.
    void Water(const char* cell, int32_t object, double x, double y, double width, double height) {
        // The size is given as scale factors, not as pixels: 0.5 and 1.75 go straight into xscale
        // and yscale.
        m_out.push_back({cell, object, x, y, {SetNumber(xscale, width), SetNumber(yscale, height)}});
    }
    // A blade of the sword boss set in the wall, pointing along dir.
    void WallSword(const char* cell, double x, double y, double dir) {
        m_out.push_back(
            {cell, obj_NSenemy_0_141, x, y, {SetNumber(installation_mode, 1), SetNumber(set_dir, dir)}});
    }
    // One obj_NSenemy_a_001 whose xpos and ypos are the same for every caller. The argument colour
    // ends up in attribute, the only setting that differs between rows.
    void Stretch(const char* cell, double x, double y, double colour) {
        m_out.push_back({cell,
                         obj_NSenemy_a_001,
                         x,
                         y,
                         {SetNumber(xpos, 0), SetNumber(ypos, 144), SetNumber(attribute, colour)}});
    }

private:
    // Borrowed from the StageCells being built, never owned.
    std::vector<CellSpawn>& m_out;
};

// Each pair is an x and y in room coordinates, not an offset within the cell. Letters are
// case-sensitive names: "h" lies near x 7360, while "H" is the sword arena near 12800. Neither "t"
// nor "H" has rows here, since the arena code creates those bosses itself.
void Enemies(Rows& r) {
    const int32_t e150 = obj_NSenemy_0_150, e151 = obj_NSenemy_0_151, e153 = obj_NSenemy_0_153,
                  e154 = obj_NSenemy_0_154, e155 = obj_NSenemy_0_155, e156 = obj_NSenemy_0_156,
                  e157 = obj_NSenemy_0_157, e158 = obj_NSenemy_0_158, e159 = obj_NSenemy_0_159;
    r.At("a", e150, {{3512, 3872}, {3648, 3584}, {3416, 3488}});

    r.Coiled("b", {{4160, 3192}});
    r.At("b", e156, {{4160, 3192}});
    r.At("b", e151, {{4160, 3520}});

    r.At("c", e150, {{4832, 3456}, {5264, 3456}, {5728, 3456}, {6120, 3488}});
    r.At("c", e158, {{5128, 3408}, {5488, 3440}, {5968, 3440}});

    r.At("e", e150, {{4704, 3136}, {5104, 3168}, {5520, 3008}});

    r.At("f", e150, {{6112, 3168}});
    // These six share one letter although two stand near x 6100 and four near 10500.
    r.At("f", e154, {{6040, 2560}, {6200, 2432}, {10456, 2400}, {10528, 2400}, {10568, 2400}, {10648, 2400}});
    r.At("f", e159, {{5952, 2320}, {6080, 2736}});

    // All twelve rings come before either head, so the order is rings, rings, head, head, not one
    // whole creature after the other.
    r.Coiled("h", {{7360, 3336}, {7360, 3584}});
    r.At("h", e156, {{7360, 3336}, {7360, 3584}});
    r.At("h", e151, {{7280, 3840}, {7432, 3200}});
    r.At("h", e158, {{7296, 3440}});

    r.Coiled("i", {{8000, 3328}, {8000, 3584}});
    r.At("i", e156, {{8000, 3328}, {8000, 3584}});
    r.At("i", e151, {{8000, 3840}, {7936, 3200}});
    r.At("i", e158, {{7936, 3696}, {8056, 3440}});

    r.At("j", e151, {{8640, 3136}});
    r.At("j", e153, {{8592, 2864}, {8688, 2960}});
    r.At("j", e159, {{8640, 2672}});

    r.At("k", e153, {{10032, 2768}});

    r.At("m", e153, {{8000, 2768}, {7944, 2544}, {7808, 2384}});

    r.At("n", e157, {{7201, 2744}, {6873, 2784}});

    r.At("o", e154, {{5440, 2784}, {5120, 2784}, {4800, 2816}, {4480, 2784}, {4160, 2784}});
    r.At("o", e153, {{4640, 2832}, {4960, 2832}, {5280, 2800}, {4320, 2800}});

    r.At("p", e159, {{3600, 2608}, {3472, 2416}});

    r.At("q", e154, {{4784, 2208}, {5296, 2144}});
    r.At("q", e153, {{4992, 2160}, {5408, 2160}, {5296, 1936}, {4944, 1936}});
    r.At("q", e155, {{5120, 2400}});
    r.At("q", e159, {{4816, 2000}, {5424, 2000}, {5120, 2224}});

    r.At("r", e157, {{3920, 2040}, {3592, 2080}});

    r.At("s", e154, {{2880, 2432}, {2936, 2240}, {2936, 2112}});

    r.At("v", e155, {{2880, 3104}});

    r.At("w", e154, {{2304, 2720}, {2176, 2752}, {2096, 2752}, {2248, 2720}});

    r.At("x", e155, {{2144, 3104}});

    r.Coiled("z", {{8640, 1976}});
    r.At("z", e156, {{8640, 1976}});
    r.At("z", e151, {{8696, 2176}, {8640, 2400}});

    r.Coiled("A", {{9280, 1976}});
    r.At("A", e156, {{9280, 1976}});
    r.At("A", e158, {{9280, 2384}, {9344, 2224}, {9224, 2160}});

    r.At("B", e150, {{7360, 2016}});
    r.At("B", e154, {{7392, 2208}, {7320, 2304}, {7136, 2368}, {7584, 2368}});

    r.At("C", e151, {{6784, 2048}, {6648, 2048}});
    r.At("C", e150, {{6640, 1792}, {6800, 1760}});

    r.At("D", e155, {{7456, 1664}, {8032, 1664}, {8608, 1664}, {9184, 1664}});
    r.At("D", e150, {{8896, 1696}});
    r.At("D", e151, {{8320, 1696}});
    // Kept apart from the e150 row two lines above so that the e151 at 8320 is created between
    // them. Merging the two calls would change the creation order.
    r.At("D", e150, {{7744, 1696}});
    r.At("D", e158, {{7744, 1568}, {8320, 1568}, {8896, 1560}});

    r.At("E", e155, {{9920, 2368}});
    r.At("E", e154, {{9856, 2048}, {9976, 2112}});
    r.At("E", e158, {{9920, 1664}});
    r.At("E", e159, {{10112, 1984}, {9728, 2192}});

    r.At("G", e155, {{11200, 2752}});
    r.At("G", e153, {{11200, 2512}, {11328, 2576}});

    r.At("I", e155, {{6080, 1984}});
}

void Gimmicks(Rows& r) {
    const int32_t water = obj_water_ob, dummy = obj_water_dummy;
    r.GearBlades("e", 5136, 2952, 5136, 3056, -48, 180);

    r.WallSword("g", 6608, 2984, -10);
    r.WallSword("g", 6680, 3136, 185);
    r.WallSword("g", 6744, 3000, 15);
    r.WallSword("g", 6832, 3112, 170);

    r.GearBlades("k", 9920, 2792, 9920, 2848, 0, 180);

    // Cell "r" repeats this gear, hub and water layout 3200 to the left and 704 higher: the gear
    // at 7040, 2688 here is at 3840, 1984 there. A change to one layout usually needs the same
    // shift applied to the other.
    r.GearHub("n", 7040, 2688, 7040, 2864);
    r.Water("n", water, 6688, 2704, 2, 1.75);
    r.Water("n", water, 6944, 2704, 0.5, 1.75);
    r.Water("n", water, 7104, 2704, 0.5, 1.75);
    r.Water("n", water, 7264, 2704, 2, 1.75);
    r.Water("n", dummy, 6816, 2704, 2, 1.75);
    r.Water("n", dummy, 6976, 2712, 2, 2);
    r.Water("n", dummy, 7136, 2704, 2, 1.75);

    r.Water("p", water, 3520, 2800, 3.5, 1);

    // The pair stands 480 to either side of x 5120, with attribute 0 on the right and 1 on the
    // left.
    r.Stretch("q", 5600, 1872, 0);
    r.Stretch("q", 4640, 1872, 1);

    r.GearHub("r", 3840, 1984, 3840, 2160);
    r.Water("r", water, 3488, 2000, 2, 1.75);
    r.Water("r", water, 3744, 2000, 0.5, 1.75);
    r.Water("r", water, 3904, 2000, 0.5, 1.75);
    r.Water("r", water, 4064, 2000, 2, 1.75);
    r.Water("r", dummy, 3616, 2000, 2, 1.75);
    r.Water("r", dummy, 3776, 2008, 2, 2);
    r.Water("r", dummy, 3936, 2000, 2, 1.75);

    r.GearBlades("v", 2800, 2624, 2880, 2688, 0, 0);

    // x 12800 is the middle of the arena's walls, (12192 + 13408) / 2. The backdrop takes its
    // creation x as the anchor of its sliding, so moving this row shifts the point where its
    // pieces line up.
    r.AtDepth("H", obj_stage03_boss_back_ob, 12800, 2816, kBackdropDepth);

    r.At("$", obj_NSenemy_a_003, {{2136, 2264}, {11720, 2624}});
}

StageCells Build() {
    StageCells t;
    // Every object spawned by the two functions above is listed here, and a new kind needs an
    // entry too, or its instances would not be cleared on a cell change. The list also names
    // objects that have no row in this table, such as obj_NSenemy_0_152.
    t.clearList = {obj_NSenemy_0_093,        obj_NSenemy_0_150,     obj_NSenemy_0_151,
                   obj_NSenemy_0_152,        obj_NSenemy_0_153,     obj_NSenemy_0_154,
                   obj_NSenemy_0_155,        obj_NSenemy_0_156,     obj_NSenemy_0_156a,
                   obj_NSenemy_0_157,        obj_NSenemy_0_158,     obj_NSenemy_0_158a,
                   obj_NSenemy_0_158b,       obj_NSenemy_0_159,     obj_NSenemy_0_005,
                   obj_stage03_dolm_ivent,   obj_collision_viewout, obj_gimmick_shutter_rot_gia,
                   obj_trap_rot_sword_ob,    obj_NSenemy_a_005,     obj_water_ob,
                   obj_water_dummy,          obj_NSenemy_a_001,     obj_NSenemy_a_003,
                   obj_NSenemy_a_004,        obj_NSenemy_0_141,     obj_zeva_big_sword_gia,
                   obj_stage03_boss_back_ob, obj_sword_rot_gia_ob};
    // Each Rows fills its own vector, so the two groups stay separate whichever is built first.
    Rows enemies(t.group1);
    Enemies(enemies);
    Rows gimmicks(t.group2);
    Gimmicks(gimmicks);
    return t;
}

} // namespace game::stages::stage03_cell_table

namespace game::stage03 {

// Returns the same table on every call, by reference, so callers can hold on to it without
// copying.
const StageCells& Stage3Cells() {
    using namespace game::stages::stage03_cell_table;
    // Built once, on the first call. Being local to the function, it does not depend on the order
    // in which globals of different source files are initialized.
    static const StageCells cells = Build();
    return cells;
}

} // namespace game::stage03
