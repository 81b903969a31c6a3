// bullet_jin, the wind spirit: through the pause of its cast it takes shape
// above the heroine row by row from its head down while it floats, then
// trembles in place, shakes the screen and sends its storm column along the
// bottom of the view, stands, and fades out while rising. It is held 32
// pixels inside the view and does no damage itself.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/skills/skill_common.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::skills;
using game::weapons::WpCos360;
using game::weapons::WpSin360;

namespace {

constexpr double kJinShaping = 573, kJinWhirl = 576, kJinFloating = 569, kJinFading = 567;
constexpr double kJinWhite = 16777215;

// Ages two a step: the float, the shake and the column at 130 and 140, the
// tremble up to 300, then the fade while rising from 330.
void JinAge(CInstance* self, CInstance* other) {
    SkAdd(self, sk_wake_count, 2);
    const double age = SkGet(self, sk_wake_count);
    if (Lt(age, 130)) {
        SkAdd(self, sk_huwahuwa_round, 1);
        return;
    }
    if (Eq(age, 130)) CallScript(vsl_Script_window_shake, self, other, Real(6));
    if (Eq(age, 140)) {
        const double xs = SkGet(self, bv_image_xscale);
        const int32_t column = game::weapons::WpCreate(self, other, SkGet(self, bv_x) + 128 * xs,
                                                       SkOf(self, obj_gauge, sk_yy) + 360, 0, obj_jin_bullet_ob);
        SetOf(column, sk_set_dir, Real(xs));
        CallScript(vsl_Script_window_shake, self, other, Real(6));
    }
    if (Lt(age, 300)) {
        SkPut(self, sk_main_sprite, 1);
        SkAdd(self, sk_huwahuwa_round2, 4);
        return;
    }
    SkPut(self, sk_main_sprite, 2);
    if (!Ge(age, 330)) return;
    if (Gt(SkGet(self, sk_alpha), 0)) {
        SkAdd(self, sk_alpha, -0.05);
        SkAdd(self, sk_start_y, -1);
    } else {
        game::weapons::WpDestroy(self, other);
    }
}

void JinPlace(CInstance* self, CInstance* other) {
    const double r = SkGet(self, sk_huwahuwa_round), q = SkGet(self, sk_huwahuwa_round2);
    SkPut(self, bv_x,
          SkGet(self, sk_start_x) + 8 * WpSin360(self, other, 1.5 * r) * WpCos360(self, other, 1.2 * r) +
              5 * WpCos360(self, other, 8 * q) * WpSin360(self, other, 6 * q));
    SkPut(self, bv_y,
          SkGet(self, sk_start_y) + 8 * WpCos360(self, other, 1.3 * r) * WpSin360(self, other, 1.4 * r) +
              5 * WpSin360(self, other, 10 * q) * WpCos360(self, other, 9 * q));
    const double xx = SkOf(self, obj_gauge, sk_xx);
    if (Lt(SkGet(self, bv_x), xx + 32)) {
        SkPut(self, bv_x, xx + 32);
        SkPut(self, sk_start_x, xx + 32);
    }
    if (Gt(SkGet(self, bv_x), xx + 640 - 32)) {
        SkPut(self, bv_x, xx + 608);
        SkPut(self, sk_start_x, xx + 608);
    }
}

void JinPart(CInstance* self, CInstance* other, double sprite, double frame, double top, double width,
             double height, double x, double y, double ys, double alpha) {
    Call(self, other, fn_draw_sprite_part_ext, Real(sprite), Real(frame), Real(0), Real(top), Real(width),
         Real(height), Real(x), Real(y), Get(self, bv_image_xscale), Real(ys), Real(kJinWhite), Real(alpha));
}

} // namespace

void vsl_Object_bullet_jin_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bullet_jin_PreCreate_0");
    game::weapons::WpPreCreate(self, other);
}

void vsl_Object_bullet_jin_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_bullet_jin_Create_0");
    SkPut(self, sk_wake_count, 0);
    SkPut(self, sk_anim, 0);
    SkPut(self, sk_main_sprite, 0);
    SkPut(self, sk_huwahuwa_round, 1000);
    SkPut(self, sk_huwahuwa_round2, 1000);
    SkPut(self, sk_start_x, SkGet(self, bv_x));
    SkPut(self, sk_start_y, SkGet(self, bv_y));
    SkPut(self, sk_alpha, 1);
    SkPut(self, bv_depth, 50);
}

// Runs through its own cast's pause, freezes in any other.
void vsl_Object_bullet_jin_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bullet_jin_Step_0");
    if (SkCastGate(self, other, sk_skill03, true)) return;
    JinAge(self, other);
    SkAdd(self, sk_anim, 1);
    JinPlace(self, other);
}

// The body by its phase (revealed from the top while it takes shape), the
// whirl under it, and while it takes shape the stretched, fading rows under
// the revealed edge.
void vsl_Object_bullet_jin_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bullet_jin_Draw_0");
    const double age = SkGet(self, sk_wake_count), xs = SkGet(self, bv_image_xscale);
    const double x = SkGet(self, bv_x), y = SkGet(self, bv_y), frameNo = SkGet(self, sk_anim) * 0.25;
    const double alpha = SkGet(self, sk_alpha), phase = SkGet(self, sk_main_sprite);
    if (Ge(age, 10)) {
        if (Eq(phase, 0)) {
            JinPart(self, other, kJinShaping, frameNo, 0, 160, age - 10, x - 80 * xs, y, 1, 1);
        } else {
            Call(self, other, fn_draw_sprite_ext, Real(Eq(phase, 1) ? kJinFloating : kJinFading), Real(frameNo),
                 Real(x), Real(y + 77), Real(xs), Real(1), Real(0), Real(kJinWhite),
                 Real(Eq(phase, 1) ? 1 : alpha));
        }
    }
    if (Ge(age, 87)) JinPart(self, other, kJinWhirl, frameNo, 0, 48, age - 87, x - 24 * xs, y + 76, 1, alpha);
    if (!Lt(age, 130)) return;
    double d = 0;
    for (int32_t i = 0; i < 10; ++i) {
        const double s = 10 - 9 * WpCos360(self, other, 9 * i), a = 1 - 0.1 * i;
        JinPart(self, other, kJinShaping, frameNo, age - 10 + i, 160, 1, x - 80 * xs, y + age - 10 + d, s, a);
        JinPart(self, other, kJinWhirl, frameNo, age - 87 + i, 48, 1, x - 24 * xs, y + age - 10 + d, s, a);
        d += s;
    }
}
