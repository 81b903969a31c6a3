// bullet_jin, the wind spirit: through the pause of its cast it takes shape
// above the heroine row by row from its head down while it floats, then
// trembles in place, shakes the screen and sends its storm column along the
// bottom of the view, stands, and fades out while rising. It is held 32
// pixels inside the view and does no damage itself.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/skills/skill_common.h"

using namespace vsl;

namespace game::skills::bullet_jin {

using namespace game::effects;

constexpr double kShaping = 573, kWhirl = 576, kFloating = 569, kFading = 567;
constexpr double kWhite = 16777215;

// Ages two a step: the float, the shake and the column at 130 and 140, the
// tremble up to 300, then the fade while rising from 330.
void Age(Ev& e) {
    e[wake_count] += 2;
    const double age = e[wake_count];
    if (Lt(age, 130)) {
        e[huwahuwa_round] += 1;
        return;
    }
    if (Eq(age, 130)) e.script(vsl_Script_window_shake, 6);
    if (Eq(age, 140)) {
        const double xs = e[bv_image_xscale];
        const int32_t column = e.create(e[bv_x] + 128 * xs, e.of(obj_gauge)[yy] + 360, 0, obj_jin_bullet_ob);
        e.of(column)[set_dir] = xs;
        e.script(vsl_Script_window_shake, 6);
    }
    if (Lt(age, 300)) {
        e[main_sprite] = 1;
        e[huwahuwa_round2] += 4;
        return;
    }
    e[main_sprite] = 2;
    if (!Ge(age, 330)) return;
    if (Gt(e[alpha], 0)) {
        e[alpha] -= 0.05;
        e[start_y] -= 1;
    } else {
        e.call(fn_instance_destroy);
    }
}

void Place(Ev& e) {
    const double r = e[huwahuwa_round], q = e[huwahuwa_round2];
    e[bv_x] =
        e[start_x] + 8 * sin360(e, 1.5 * r) * cos360(e, 1.2 * r) + 5 * cos360(e, 8 * q) * sin360(e, 6 * q);
    e[bv_y] =
        e[start_y] + 8 * cos360(e, 1.3 * r) * sin360(e, 1.4 * r) + 5 * sin360(e, 10 * q) * cos360(e, 9 * q);
    const double viewLeft = e.of(obj_gauge)[xx];
    if (Lt(e[bv_x], viewLeft + 32)) {
        e[bv_x] = viewLeft + 32;
        e[start_x] = viewLeft + 32;
    }
    if (Gt(e[bv_x], viewLeft + 640 - 32)) {
        e[bv_x] = viewLeft + 608;
        e[start_x] = viewLeft + 608;
    }
}

void DrawRows(Ev& e, double sprite, double frame, double top, double width, double height, double x, double y,
              double ys, double alpha) {
    e.call(fn_draw_sprite_part_ext, sprite, frame, 0, top, width, height, x, y, e[bv_image_xscale], ys,
           kWhite, alpha);
}

KK_EVENT_OF(bullet_jin, PreCreate_0, e.call(fn_event_inherited))

// Unformed, opaque, in front of the scene, floating about where it was made.
extern "C" void vsl_Object_bullet_jin_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e,
            {{wake_count, 0}, {anim, 0}, {main_sprite, 0}, {huwahuwa_round, 1000}, {huwahuwa_round2, 1000}});
    e[start_x] = double(e[bv_x]);
    e[start_y] = double(e[bv_y]);
    e[alpha] = 1;
    e[bv_depth] = 50;
}

// Runs through its own cast's pause, freezes in any other.
extern "C" void vsl_Object_bullet_jin_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (SkCastGate(e, skill03, true)) return;
    Age(e);
    e[anim] += 1;
    Place(e);
}

// The body by its phase (revealed from the top while it takes shape), the
// whirl under it, and while it takes shape the stretched, fading rows under
// the revealed edge.
extern "C" void vsl_Object_bullet_jin_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double age = e[wake_count], xs = e[bv_image_xscale];
    const double x = e[bv_x], y = e[bv_y], frameNo = e[anim] * 0.25;
    const double fade = e[alpha], phase = e[main_sprite];
    if (Ge(age, 10)) {
        if (Eq(phase, 0)) {
            DrawRows(e, kShaping, frameNo, 0, 160, age - 10, x - 80 * xs, y, 1, 1);
        } else {
            e.call(fn_draw_sprite_ext, Eq(phase, 1) ? kFloating : kFading, frameNo, x, y + 77, xs, 1, 0,
                   kWhite, Eq(phase, 1) ? 1 : fade);
        }
    }
    if (Ge(age, 87)) DrawRows(e, kWhirl, frameNo, 0, 48, age - 87, x - 24 * xs, y + 76, 1, fade);
    if (!Lt(age, 130)) return;
    double d = 0;
    for (int32_t i = 0; i < 10; ++i) {
        const double s = 10 - 9 * cos360(e, 9 * i), a = 1 - 0.1 * i;
        DrawRows(e, kShaping, frameNo, age - 10 + i, 160, 1, x - 80 * xs, y + age - 10 + d, s, a);
        DrawRows(e, kWhirl, frameNo, age - 87 + i, 48, 1, x - 24 * xs, y + age - 10 + d, s, a);
        d += s;
    }
}

} // namespace game::skills::bullet_jin
