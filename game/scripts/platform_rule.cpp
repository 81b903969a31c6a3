// The rotated platforms' one-way rule (see platform_rule.h).
#include "game/scripts/platform_rule.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts {

namespace {

double RuleSin(CInstance* self, CInstance* other, double a) {
    return Num(CallScript(vsl_Script_sin360, self, other, Real(a)));
}
double RuleCos(CInstance* self, CInstance* other, double a) {
    return Num(CallScript(vsl_Script_cos360, self, other, Real(a)));
}
double RuleDir(CInstance* self, CInstance* other, double a) {
    return Num(CallScript(vsl_Script_dir360, self, other, Real(a)));
}
bool RuleIn(double a, double from, double to) {
    return Ge(a, from) && Lt(a, to);
}

} // namespace

void RotatedOneWayRule(CInstance* self, CInstance* other, double s1, double s2) {
    const double a = NumSelf(self, bv_image_angle);
    double lx = 0, ly = 0, rx = 0, ry = 0;
    if (RuleIn(a, 0, 90) || RuleIn(a, 270, 360)) {
        lx = s1 * RuleSin(self, other, a);
        ly = s1 * RuleCos(self, other, a);
        rx = s2 * RuleSin(self, other, a + 180);
        ry = s2 * RuleCos(self, other, a + 180);
    } else if (RuleIn(a, 90, 270)) {
        lx = s1 * RuleSin(self, other, a + 180);
        ly = s1 * RuleCos(self, other, a + 180);
        rx = s2 * RuleSin(self, other, a);
        ry = s2 * RuleCos(self, other, a);
    }
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    const double px = NumOf(self, obj_player, bv_x), py = NumOf(self, obj_player, bv_y);
    const double a1 = Num(Call(self, other, fn_arctan2, Real(px - x + lx), Real(py - y + ly))) * 57.324840764;
    const double a2 = Num(Call(self, other, fn_arctan2, Real(px - x + rx), Real(py - y + ry))) * 57.324840764;
    double n = a;
    if (RuleIn(a, 0, 180)) n = a - 90;
    if (Ge(a, 180) && Le(a, 360)) n = a + 90;
    const double g = RuleDir(self, other, n) + 360;
    const double h = RuleDir(self, other, a1) + 360;
    const double i = RuleDir(self, other, a2) + 360;
    if (RuleIn(a, 0, 90) || RuleIn(a, 180, 270)) {
        if (Lt(i, g - 180)) Set(self, v_collision_on, Real(0));
        if (Le(g - 180, h) && Lt(h, g)) Set(self, v_collision_on, Real(1));
        if (Ge(i, g)) Set(self, v_collision_on, Real(0));
    } else if (RuleIn(a, 90, 180) || RuleIn(a, 270, 360)) {
        if (Lt(i, g)) Set(self, v_collision_on, Real(0));
        if (Le(g, h) && Lt(h, g + 180)) Set(self, v_collision_on, Real(1));
        if (Ge(i, g + 180)) Set(self, v_collision_on, Real(0));
    }
}

} // namespace game::scripts
