// The thrown blades' shared steps (see thrown_blade.h).
#include "game/weapons/thrown_blade.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;

namespace game::weapons {

game::Var wp_y_velo("y_velo"), wp_hit_friction("hit_friction"), wp_loop_audio_03("loop_audio_03"),
    wp_audio_03_overlap("audio_03_overlap"), wp_move_stop("move_stop"), wp_rot("rot"), wp_exaction("exaction");

namespace {

int32_t BladeTouching(CInstance* self, CInstance* other, int32_t object, double h, double w) {
    const double x = WpGet(self, bv_x), y = WpGet(self, bv_y);
    return IdOf(Call(self, other, fn_collision_rectangle, Real(x - w), Real(y - h), Real(x + w), Real(y + h),
                     Real(object), Real(1), Real(1)));
}
void BladeDrift(CInstance* self, double f, const VarCell& vx, const VarCell& vy) {
    WpPut(self, bv_x, WpGet(self, bv_x) + WpGet(self, vx) * f);
    WpPut(self, bv_y, WpGet(self, bv_y) + WpGet(self, vy) * f);
}

} // namespace

bool BladeTimeStop(CInstance* self) {
    return Truthy(GetOf(self, obj_player, v_pause));
}

void BladePushApart(CInstance* self, CInstance* other, int32_t object, double h, bool pullToOther, double w,
                    const VarCell& vx, const VarCell& vy) {
    if (!Truthy(Call(self, other, fn_instance_exists, Real(obj_player))) || !BladeTimeStop(self)) return;
    if (BladeTouching(self, other, object, h, w) != kNoOne) {
        const double x0 = WpGet(self, bv_x), y0 = WpGet(self, bv_y);
        // Every probe runs: the last free one wins.
        for (int32_t i = 0; i < 20; ++i) {
            WpPut(self, bv_x, x0 + WpSin360(self, other, i * 90) * i);
            WpPut(self, bv_y, y0 + WpCos360(self, other, i * 90) * i);
            if (BladeTouching(self, other, object, h, w) == kNoOne) {
                WpPut(self, vx, WpGet(self, bv_x) - x0);
                WpPut(self, vy, WpGet(self, bv_y) - y0);
            }
        }
        WpPut(self, bv_x, x0);
        WpPut(self, bv_y, y0);
    }
    BladeDrift(self, 0.3, vx, vy);
    if (pullToOther) {
        if (const int32_t c = BladeTouching(self, other, object, h, w); c != kNoOne) {
            WpPut(self, vx, WpGet(self, vx) - (WpOf(self, c, bv_x) - WpGet(self, bv_x)));
            WpPut(self, vy, WpGet(self, vy) - (WpOf(self, c, bv_y) - WpGet(self, bv_y)));
        }
        BladeDrift(self, 0.1, vx, vy);
    }
    if (BladeTouching(self, other, object, h, w) == kNoOne) {
        WpPut(self, vx, 0);
        WpPut(self, vy, 0);
    }
    WpPut(self, vx, WpGet(self, vx) * 0.8);
    WpPut(self, vy, WpGet(self, vy) * 0.8);
    if (const int32_t c = BladeTouching(self, other, object, h, w); c != kNoOne) {
        const double d = Num(Call(self, other, fn_point_direction, Get(self, bv_x), Get(self, bv_y),
                                  Real(WpOf(self, c, bv_x)), Real(WpOf(self, c, bv_y))));
        WpPut(self, vx, WpSin360(self, other, d - 180) * 5);
        WpPut(self, vy, WpCos360(self, other, d - 180) * 5);
    }
}

void BladeFeedback(CInstance* self, CInstance* other, int32_t e, double shown) {
    const double ex = WpOf(self, e, bv_x), ey = WpOf(self, e, bv_y);
    if (!(HasVariable(self, e, "not_damage_counter") && Truthy(GetOf(self, e, wp_not_damage_counter)))) {
        const double nx = ex + WpRandom(self, other, 0, 32) - 16, ny = ey + WpRandom(self, other, 0, 32) - 16;
        const int32_t number = WpCreate(self, other, nx, ny, 0, obj_counter_object);
        SetOf(number, wp_counter_val, Real(shown));
        SetOf(number, wp_counter_img, Real(0));
    }
    const double sx = ex + WpRandom(self, other, 0, 32) - 16, sy = ey + WpRandom(self, other, 0, 32) - 16;
    const int32_t spark = WpCreate(self, other, sx, sy, 0, obj_impact_effect);
    SetOf(spark, bv_image_angle, Real(WpRandom(self, other, 0, 3) * 90));
    SetOf(obj_audio_task, wp_loop_audio_03, Real(1));
    SetOf(obj_audio_task, wp_audio_03_overlap, Real(WpOf(self, obj_audio_task, wp_audio_03_overlap) + 1));
}

void BladeSpeed(CInstance* self, bool stillFrameInTimeStop) {
    const double speed = WpGet(self, wp_move_speed);
    if (Eq(WpGet(self, wp_move_stop), 1)) {
        if (Gt(speed, 0)) WpPut(self, wp_move_speed, speed * 0.5);
    } else if (BladeTimeStop(self)) {
        if (Gt(speed, 0)) WpPut(self, wp_move_speed, speed * 0.8);
        WpPut(self, bv_image_speed, 0);
        if (stillFrameInTimeStop) WpPut(self, bv_image_index, 0);
    } else {
        WpPut(self, wp_move_speed, 10);
        WpPut(self, bv_image_speed, 1);
    }
}

void BladeShakeDecay(CInstance* self) {
    if (Gt(WpGet(self, wp_hit_friction), 0)) WpPut(self, wp_hit_friction, WpGet(self, wp_hit_friction) - 0.1);
    if (Le(WpGet(self, wp_hit_friction), 0.1)) WpPut(self, wp_hit_friction, 0);
}

bool BladeOutOfView(CInstance* self, bool above) {
    const double xx = WpOf(self, obj_gauge, wp_xx), yy = WpOf(self, obj_gauge, wp_yy);
    const double x = WpGet(self, bv_x), y = WpGet(self, bv_y);
    return Lt(x, xx - 48) || Gt(x, xx + 640 + 48) || Gt(y, yy + 360 + 48) || (above && Lt(y, yy - 48));
}

void BladeDraw(CInstance* self, CInstance* other) {
    const double f = WpGet(self, wp_hit_friction);
    Call(self, other, fn_draw_sprite_ext, Get(self, bv_sprite_index), Get(self, bv_image_index),
         Real(WpGet(self, bv_x) + WpSin360(self, other, f * 10 * 45) * f),
         Real(WpGet(self, bv_y) + WpCos360(self, other, f * 10 * 90) * f), Get(self, bv_image_xscale), Real(1),
         Get(self, bv_image_angle), Real(16777215), Real(1));
}

} // namespace game::weapons
