// The thrown blades' shared steps (see thrown_blade.h).
#include "game/weapons/thrown_blade.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::weapons::thrown_blade {
using namespace game::scripts;
} // namespace game::weapons::thrown_blade

namespace game::weapons {

game::Var hit_friction("hit_friction"), move_stop("move_stop");

namespace {

int32_t BladeTouching(Ev& e, int32_t object, double h, double w) {
    using namespace game::weapons::thrown_blade;
    const double x = e[bv_x], y = e[bv_y];
    return IdOf(e.call(fn_collision_rectangle, x - w, y - h, x + w, y + h, object, 1, 1));
}
void BladeDrift(Ev& e, double f, const VarCell& vx, const VarCell& vy) {
    using namespace game::weapons::thrown_blade;
    e[bv_x] += e[vx] * f;
    e[bv_y] += e[vy] * f;
}

} // namespace

bool BladeTimeStop(Ev& e) {
    using namespace game::weapons::thrown_blade;
    return Truthy(e.of(obj_player)[pause_]);
}

void BladePushApart(Ev& e, int32_t object, double h, bool pullToOther, double w, const VarCell& vx,
                    const VarCell& vy) {
    using namespace game::weapons::thrown_blade;
    if (!e.call(fn_instance_exists, obj_player) || !BladeTimeStop(e)) return;
    if (BladeTouching(e, object, h, w) != kNoOne) {
        const double x0 = e[bv_x], y0 = e[bv_y];
        // Every probe runs: the last free one wins.
        for (int32_t i = 0; i < 20; ++i) {
            e[bv_x] = x0 + sin360(e, i * 90) * i;
            e[bv_y] = y0 + cos360(e, i * 90) * i;
            if (BladeTouching(e, object, h, w) == kNoOne) {
                e[vx] = e[bv_x] - x0;
                e[vy] = e[bv_y] - y0;
            }
        }
        e[bv_x] = x0;
        e[bv_y] = y0;
    }
    BladeDrift(e, 0.3, vx, vy);
    if (pullToOther) {
        if (const int32_t c = BladeTouching(e, object, h, w); c != kNoOne) {
            e[vx] = e[vx] - (WpOf(e.self, c, bv_x) - e[bv_x]);
            e[vy] = e[vy] - (WpOf(e.self, c, bv_y) - e[bv_y]);
        }
        BladeDrift(e, 0.1, vx, vy);
    }
    if (BladeTouching(e, object, h, w) == kNoOne) {
        e[vx] = 0;
        e[vy] = 0;
    }
    e[vx] *= 0.8;
    e[vy] *= 0.8;
    if (const int32_t c = BladeTouching(e, object, h, w); c != kNoOne) {
        const double d =
            Num(e.call(fn_point_direction, e[bv_x], e[bv_y], WpOf(e.self, c, bv_x), WpOf(e.self, c, bv_y)));
        e[vx] = sin360(e, d - 180) * 5;
        e[vy] = cos360(e, d - 180) * 5;
    }
}

void BladeFeedback(Ev& e, int32_t e_, double shown) {
    using namespace game::weapons::thrown_blade;
    const double ex = WpOf(e.self, e_, bv_x), ey = WpOf(e.self, e_, bv_y);
    if (!(HasVariable(e.self, e_, "not_damage_counter") && e.of(e_)[not_damage_counter])) {
        const double nx = ex + random_range(e, 0, 32) - 16, ny = ey + random_range(e, 0, 32) - 16;
        const int32_t number = e.create(nx, ny, 0, obj_counter_object);
        e.of(number)[counter_val] = shown;
        e.of(number)[counter_img] = 0;
    }
    const double sx = ex + random_range(e, 0, 32) - 16, sy = ey + random_range(e, 0, 32) - 16;
    const int32_t spark = e.create(sx, sy, 0, obj_impact_effect);
    e.of(spark)[bv_image_angle] = random_range(e, 0, 3) * 90;
    e.of(obj_audio_task)[loop_audio_03] = 1;
    e.of(obj_audio_task)[audio_03_overlap] = WpOf(e.self, obj_audio_task, audio_03_overlap) + 1;
}

void BladeSpeed(Ev& e, bool stillFrameInTimeStop) {
    using namespace game::weapons::thrown_blade;
    const double speed = e[move_speed];
    if (Eq(e[move_stop], 1)) {
        if (Gt(speed, 0)) e[move_speed] = speed * 0.5;
    } else if (BladeTimeStop(e)) {
        if (Gt(speed, 0)) e[move_speed] = speed * 0.8;
        e[bv_image_speed] = 0;
        if (stillFrameInTimeStop) e[bv_image_index] = 0;
    } else {
        e[move_speed] = 10;
        e[bv_image_speed] = 1;
    }
}

void BladeShakeDecay(Ev& e) {
    using namespace game::weapons::thrown_blade;
    if (Gt(e[hit_friction], 0)) e[hit_friction] -= 0.1;
    if (Le(e[hit_friction], 0.1)) e[hit_friction] = 0;
}

bool BladeOutOfView(Ev& e, bool above) {
    using namespace game::weapons::thrown_blade;
    const double xx_ = WpOf(e.self, obj_gauge, xx), yy_ = WpOf(e.self, obj_gauge, yy);
    const double x = e[bv_x], y = e[bv_y];
    return Lt(x, xx_ - 48) || Gt(x, xx_ + 640 + 48) || Gt(y, yy_ + 360 + 48) || (above && Lt(y, yy_ - 48));
}

void BladeDraw(Ev& e) {
    using namespace game::weapons::thrown_blade;
    const double f = e[hit_friction];
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x] + sin360(e, f * 10 * 45) * f,
           e[bv_y] + cos360(e, f * 10 * 90) * f, e[bv_image_xscale], 1, e[bv_image_angle], 16777215, 1);
}

} // namespace game::weapons
