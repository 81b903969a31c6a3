// What each cell of stage 1 holds: the objects the controller clears on
// every cell change and the instances it creates in the new cell, in
// creation order. The hazard rows are on the clear list like every other
// spawned kind, so a cell entered again holds one set of them, not one more
// set per visit.
#include "game/stages/stage01_cells.h"

namespace game::stages::stage01_cell_table {
using namespace game::scripts;
using namespace game::stage01;

// Builds the spawn table of the stage once and hands out one shared, constant copy of it. Build
// fills the clear list, then makes a run of calls on a small helper that turns each call into one
// or more rows appended to the table's group1. The order of the calls is therefore the order of
// the rows, which matters where a row refers to the one before it. Cell "I" has no rows, because
// its bosses and its visitor are created by the story scenes.
game::Var fit_mode("fit_mode"), set_virtual_top("set_virtual_top");

// Holds only a reference to the caller's vector, so it must not outlive that vector. In Build both
// are locals, and the last row is added before the table is returned.
class Rows {
public:
    explicit Rows(std::vector<CellSpawn>& out) : m_out(out) {}
    // A hazard row of the given length; fit 1 follows the ground.
    void Hazard(const char* cell, double x, double y, double length, double fit) {
        // One entry whatever the length, since the number is written to the instance's xscale: the
        // row of 36 in cell "b" is still a single instance.
        m_out.push_back(
            {cell, obj_NSenemy_a_00, x, y, {SetNumber(xscale, length), SetNumber(fit_mode, fit)}});
    }
    // A stretching enemy with its end point's offset and its colour.
    void Stretch(const char* cell, double x, double y, double dx, double dy, double colour) {
        // dx and dy are distances from the enemy's own point, not room coordinates. In cell "A"
        // the enemy at 3520, 2256 with the offset 96, 80 has its end point at 3616, 2336.
        m_out.push_back({cell,
                         obj_NSenemy_a_001,
                         x,
                         y,
                         {SetNumber(xpos, dx), SetNumber(ypos, dy), SetNumber(attribute, colour)}});
    }
    // Adds one row for each point, in the order written, and sets no variables on the instances.
    // An empty list adds nothing.
    void At(const char* cell, int32_t object, std::initializer_list<std::pair<double, double>> points) {
        for (const auto& [x, y] : points)
            m_out.push_back({cell, object, x, y});
    }
    // The six body segments of a chain creature, all at one point.
    void Segments(const char* cell, double x, double y) {
        // Six identical rows stand for six separate instances, so equal rows in the table are not
        // duplicates to be merged.
        for (int i = 0; i < 6; ++i)
            m_out.push_back({cell, obj_NSenemy_0_035a, x, y});
    }
    // A chain-creature head with the ceiling its movement keeps under.
    void HeadUnder(const char* cell, double x, double y, double top) {
        m_out.push_back({cell, obj_NSenemy_0_035, x, y, {SetNumber(set_virtual_top, top)}});
    }
    // A gear and the gate it lifts; the gate's chain bends by bend.
    void GearGate(const char* cell, double gx, double gy, double x, double y, double bend) {
        // The gear's row has to come directly before the gate's. The gate's end_ob is filled by
        // SetPrevious, which names no object and depends on the order of the rows, so a row put
        // between the two would break the link.
        m_out.push_back({cell, obj_gimmick_shutter_rot_gia, gx, gy});
        m_out.push_back({cell,
                         obj_gimmick_shutter_gia_ob,
                         x,
                         y,
                         {SetArray(rope_array, {0, -112, bend, 0}), SetPrevious(end_ob)}});
    }

private:
    std::vector<CellSpawn>& m_out;
};

StageCells Build() {
    StageCells t;
    // A new kind used in the rows below needs an entry here as well. The list is wider than the
    // rows: obj_NSenemy_0_014, 031, 040, 042 and 050 have no row in this table, and 050 is created
    // by TwinBosses instead.
    t.clearList = {
        obj_NSenemy_0_050,          obj_NSenemy_0_014,    obj_NSenemy_0_030,   obj_NSenemy_0_031,
        obj_NSenemy_0_032,          obj_NSenemy_0_033,    obj_NSenemy_0_034,   obj_NSenemy_0_035,
        obj_NSenemy_0_036,          obj_NSenemy_0_035a,   obj_NSenemy_0_037,   obj_NSenemy_0_038,
        obj_NSenemy_0_039,          obj_NSenemy_0_040,    obj_NSenemy_0_041,   obj_NSenemy_0_042,
        obj_collision_viewout,      obj_maguma_nagare_ob, obj_break_bridge_ob, obj_magnet_ob,
        obj_NSenemy_a_001,          obj_NSenemy_a_00,     obj_NSenemy_a_003,   obj_gimmick_shutter_gia_ob,
        obj_gimmick_shutter_rot_gia};
    const int32_t e030 = obj_NSenemy_0_030, e032 = obj_NSenemy_0_032, e033 = obj_NSenemy_0_033,
                  e034 = obj_NSenemy_0_034, e035 = obj_NSenemy_0_035, e036 = obj_NSenemy_0_036,
                  e037 = obj_NSenemy_0_037, e038 = obj_NSenemy_0_038, e039 = obj_NSenemy_0_039,
                  e041 = obj_NSenemy_0_041, block = obj_collision_viewout, bridge = obj_break_bridge_ob,
                  flow = obj_maguma_nagare_ob, magnet = obj_magnet_ob, a3 = obj_NSenemy_a_003;
    // r writes straight into t.group1, so nothing has to be copied back before the return.
    Rows r(t.group1);

    r.Hazard("a", 5824, 2080, 16, 0);
    r.At("a", e039, {{6120, 1760}, {6128, 2016}, {6224, 1504}, {6016, 1344}});

    r.Hazard("b", 6464, 2080, 36, 0);
    r.At("b", block, {{7376, 2016}, {7216, 2016}, {6832, 2016}, {6672, 2016}});
    r.At("b", e039, {{7040, 1984}, {7040, 1568}, {7360, 1568}, {6728, 1568}});
    r.At("b", e038, {{7336, 1760}, {7096, 1760}, {6760, 1824}});

    r.Hazard("c", 7744, 1728, 16, 0);
    r.Stretch("c", 7808, 1152, 0, 128, 0);
    // In "c", "d" and "g" the segments are listed before the heads and share their points, here
    // 8000, 1216. To move a creature, change both the Segments call and the matching e035 point.
    r.Segments("c", 8000, 1216);
    r.At("c", block, {{7984, 1664}});
    r.At("c", e035, {{8000, 1216}});

    r.Hazard("d", 7104, 1344, 16, 0);
    r.Stretch("d", 7552, 768, 0, 160, 1);
    r.Segments("d", 7232, 1136);
    r.Segments("d", 7360, 904);
    r.At("d", e035, {{7232, 1136}, {7360, 904}});

    r.Hazard("e", 6464, 1344, 16, 0);
    r.At("e", block, {{6704, 896}});
    r.At("e", e039, {{6936, 704}, {6504, 704}});
    r.At("e", e038, {{6760, 1152}, {6720, 960}});

    r.Hazard("g", 8384, 2080, 16, 0);
    r.Stretch("g", 8464, 1688, 0, 168, 0);
    r.Stretch("g", 8816, 1688, 0, 168, 1);
    r.Segments("g", 8640, 1368);
    r.Segments("g", 8640, 1800);
    r.At("g", block, {{8400, 1760}, {8848, 1760}, {8624, 1472}, {8624, 1056}});
    r.At("g", e035, {{8640, 1368}, {8640, 1800}});
    r.At("g", e032, {{8640, 1000}});
    r.At("g", e039, {{8496, 1632}, {8784, 1632}});
    r.At("g", e038, {{8640, 1120}, {8640, 1536}});

    // From here on the hazard rows use fit 1 with lengths from 2 to 6, while the cells above use
    // fit 0 with 16 or 36.
    r.Hazard("y", 704, 2728, 3, 1);
    r.Hazard("y", 768, 2680, 4, 1);
    // Where a cell has both bridges and a flow, the flow lies 96 below them: 3040 and 3136 here
    // and in "t", 2688 and 2784 in "u".
    r.At("y", bridge, {{864, 3040}});
    r.At("y", flow, {{864, 3136}});
    r.At("y", e033, {{952, 2720}, {1104, 2528}, {816, 2336}});
    r.At("y", e034, {{976, 2480}, {1072, 2712}});

    r.Hazard("z", 1408, 2400, 4, 1);
    r.Hazard("z", 1952, 2432, 5, 1);
    r.Hazard("z", 2464, 2336, 5, 1);
    r.Hazard("z", 2688, 2352, 4, 1);
    r.At("z", e037, {{1688, 2392}, {1952, 2336}, {2224, 2368}, {2480, 2280}, {2776, 2312}, {2880, 2368}});

    // Labels that differ only in case are different cells: the spawns of "A" lie between x 3384
    // and 4288, those of "a" between 5824 and 6224.
    r.Hazard("A", 3456, 2400, 6, 1);
    r.Hazard("A", 3904, 2408, 4, 1);
    r.Hazard("A", 4256, 2368, 5, 1);
    r.Hazard("A", 3968, 2128, 4, 1);
    r.Stretch("A", 4208, 2040, 0, 200, 0);
    r.Stretch("A", 3520, 2256, 96, 80, 1);
    r.At("A", e033, {{3760, 2336}, {3408, 2112}, {3384, 2400}, {4192, 2368}, {3872, 2144}});
    r.At("A", e038, {{4088, 1952}, {3608, 1920}});
    r.At("A", e034, {{3840, 2000}, {4288, 2144}, {3616, 2248}});

    r.Hazard("D", 2912, 3064, 4, 1);
    r.Hazard("D", 2848, 3488, 6, 1);
    r.At("D", e037, {{2776, 3216}, {3072, 3368}});
    r.At("D", e033, {{2832, 3040}, {2872, 3296}, {2728, 3456}});

    r.Hazard("E", 2272, 3792, 2, 1);
    r.Hazard("E", 2400, 4224, 3, 1);
    r.Hazard("E", 2016, 4312, 2, 1);
    r.Hazard("E", 2272, 4608, 3, 1);
    r.At("E", e037, {{2160, 4488}, {2272, 4024}, {2368, 3680}});
    r.At("E", e033, {{2160, 3424}, {2240, 4128}, {2392, 3968}, {2344, 4448}});

    // The sign of the bend follows the gear's side: -12 when the gear is left of the gate, as 6800
    // against 6928 here, and 12 when it is to the right, as 7200 against 7152 in the next call.
    // The gates in "m" and "G" keep the same rule.
    r.GearGate("j", 6800, 2288, 6928, 2400, -12);
    r.GearGate("j", 7200, 2272, 7152, 2400, 12);
    r.At("j", magnet, {{7280, 2360}, {6880, 2264}});

    r.GearGate("m", 7136, 2640, 6992, 2752, 12);
    r.At("m", magnet, {{7088, 2608}, {6992, 2640}});
    r.At("m", e032, {{6720, 2664}, {7360, 2664}});

    r.Stretch("t", 6672, 2944, 0, 96, 0);
    r.Stretch("t", 6768, 2944, 0, 96, 1);
    r.At("t", bridge, {{6880, 3040}, {6560, 3040}, {6368, 3040}, {7072, 3040}});
    r.At("t", flow, {{7136, 3136}});
    r.At("t", e041, {{6040, 3048}, {6072, 3088}, {7400, 3040}, {7360, 3080}});

    r.GearGate("G", 1456, 1936, 1616, 2048, -12);
    r.At("G", magnet, {{1504, 1936}});

    // The two points lie 448 to either side of x 1280, the middle of the arena that
    // VillainAndDragon walls off in this cell from 672 to 1888.
    r.At("F", a3, {{832, 4408}, {1728, 4408}});

    r.At("$", a3, {{7248, 3296}});
    r.At("$", flow, {{4640, 3136}});

    r.At("h", e039, {{8000, 1952}, {8000, 2112}, {8000, 2368}});

    r.At("k", block, {{6064, 2688}});
    r.At("k", e039, {{6080, 2752}, {6216, 2560}, {6080, 2336}});

    r.Segments("n", 8080, 3336);
    // This head starts apart from its segments, unlike those in "c", "d" and "g", and is the only
    // one given a ceiling: 3200, which is 40 above its starting y of 3240.
    r.HeadUnder("n", 7928, 3240, 3200);
    r.At("n", e033, {{8072, 2720}, {7984, 2912}, {7792, 2976}, {8120, 3136}});

    r.At("o", e034, {{8480, 2688}, {8800, 2688}});

    r.At("p", e036, {{4440, 1328}, {4144, 1328}});
    r.At("p", e034, {{5120, 1264}, {5312, 1264}});

    r.At("r", e041, {{5344, 2752}, {5536, 2752}, {5600, 2880}, {5280, 2880}, {5352, 3064}, {5520, 3064}});

    r.At("s", e032, {{4800, 2544}, {4792, 2272}});
    r.At("s", e038, {{4800, 2080}, {4792, 2336}, {4800, 2592}, {4792, 2752}});

    r.At("u", flow, {{2880, 2784}, {4096, 2784}});
    r.At("u", bridge, {{3040, 2688}});
    r.At("u", e032, {{3816, 2688}, {3544, 2688}, {3208, 2696}});

    r.At("v", flow, {{2176, 3136}});
    r.At("v", e041, {{2120, 3056}, {2288, 3104}, {2192, 3104}, {2288, 3008}, {2192, 3008}, {2360, 3056}});
    r.At("v", e033, {{2240, 2688}, {2240, 2880}});

    r.At("x", e033, {{1664, 3008}, {1544, 3008}});

    r.At("B", e030, {{2336, 2000}, {2144, 2000}});
    r.At("B", e033, {{2880, 2080}, {2240, 2080}});
    return t;
}

} // namespace game::stages::stage01_cell_table

namespace game::stage01 {

const StageCells& Stage1Cells() {
    using namespace game::stages::stage01_cell_table;
    // Built on the first call rather than at program start, so the variables from other files that
    // the rows use are ready by then, as long as nobody calls this during static initialisation.
    // The reference stays valid for the rest of the run.
    static const StageCells cells = Build();
    return cells;
}

} // namespace game::stage01
