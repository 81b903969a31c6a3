// The rotated platforms' one-way rule (see platform_rule.h).
#include "game/scripts/platform_rule.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::platform_rule {

using namespace game::scripts;

// Switches a rotated platform between solid and passable by comparing angles. RotatedOneWayRule
// shifts the heroine's offset from the caller by two reference points, turns both results into
// angles and tests them against a half turn whose edge follows image_angle. Dir360 passes the
// angles through the dir360 script before they are compared, and InRange picks the branch for the
// current tilt. The verdict stays in the caller's collision_on, which keeps its old value when no
// test applies.
double Dir360(Ev& e, double a) {
    return Num(e.script(vsl_Script_dir360, a));
}
bool InRange(double a, double from, double to) {
    return Ge(a, from) && Lt(a, to);
}

} // namespace game::scripts::platform_rule

namespace game::scripts {

void RotatedOneWayRule(Ev& e, double s1, double s2) {
    using namespace game::scripts::platform_rule;
    const double a = e[bv_image_angle];
    double lx = 0, ly = 0, rx = 0, ry = 0;
    if (InRange(a, 0, 90) || InRange(a, 270, 360)) {
        lx = s1 * sin360(e, a);
        ly = s1 * cos360(e, a);
        rx = s2 * sin360(e, a + 180);
        ry = s2 * cos360(e, a + 180);
    } else if (InRange(a, 90, 270)) {
        lx = s1 * sin360(e, a + 180);
        ly = s1 * cos360(e, a + 180);
        rx = s2 * sin360(e, a);
        ry = s2 * cos360(e, a);
    }
    const double x = e[bv_x], y = e[bv_y];
    const double px = e.of(obj_player)[bv_x], py = e.of(obj_player)[bv_y];
    const double a1 = Num(e.call(fn_arctan2, px - x + lx, py - y + ly)) * 57.324840764;
    const double a2 = Num(e.call(fn_arctan2, px - x + rx, py - y + ry)) * 57.324840764;
    double n = a;
    if (InRange(a, 0, 180)) n = a - 90;
    if (Ge(a, 180) && Le(a, 360)) n = a + 90;
    const double g = Dir360(e, n) + 360;
    const double h = Dir360(e, a1) + 360;
    const double i = Dir360(e, a2) + 360;
    if (InRange(a, 0, 90) || InRange(a, 180, 270)) {
        // Order matters here: a 0 set because i lies below the half turn can still be overturned
        // by h, while a 0 set because i lies at or above it is final.
        if (Lt(i, g - 180)) e[collision_on] = 0;
        if (Le(g - 180, h) && Lt(h, g)) e[collision_on] = 1;
        if (Ge(i, g)) e[collision_on] = 0;
    } else if (InRange(a, 90, 180) || InRange(a, 270, 360)) {
        if (Lt(i, g)) e[collision_on] = 0;
        if (Le(g, h) && Lt(h, g + 180)) e[collision_on] = 1;
        if (Ge(i, g + 180)) e[collision_on] = 0;
    }
}

} // namespace game::scripts
