// The rotated platforms' one-way rule (see platform_rule.h).
#include "game/scripts/platform_rule.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts {

namespace {

double RuleDir(Ev& e, double a) {
    return Num(e.script(vsl_Script_dir360, a));
}
bool RuleIn(double a, double from, double to) {
    return Ge(a, from) && Lt(a, to);
}

} // namespace

void RotatedOneWayRule(Ev& e, double s1, double s2) {
    const double a = e[bv_image_angle];
    double lx = 0, ly = 0, rx = 0, ry = 0;
    if (RuleIn(a, 0, 90) || RuleIn(a, 270, 360)) {
        lx = s1 * sin360(e, a);
        ly = s1 * cos360(e, a);
        rx = s2 * sin360(e, a + 180);
        ry = s2 * cos360(e, a + 180);
    } else if (RuleIn(a, 90, 270)) {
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
    if (RuleIn(a, 0, 180)) n = a - 90;
    if (Ge(a, 180) && Le(a, 360)) n = a + 90;
    const double g = RuleDir(e, n) + 360;
    const double h = RuleDir(e, a1) + 360;
    const double i = RuleDir(e, a2) + 360;
    if (RuleIn(a, 0, 90) || RuleIn(a, 180, 270)) {
        if (Lt(i, g - 180)) e[collision_on] = 0;
        if (Le(g - 180, h) && Lt(h, g)) e[collision_on] = 1;
        if (Ge(i, g)) e[collision_on] = 0;
    } else if (RuleIn(a, 90, 180) || RuleIn(a, 270, 360)) {
        if (Lt(i, g)) e[collision_on] = 0;
        if (Le(g, h) && Lt(h, g + 180)) e[collision_on] = 1;
        if (Ge(i, g + 180)) e[collision_on] = 0;
    }
}

} // namespace game::scripts
