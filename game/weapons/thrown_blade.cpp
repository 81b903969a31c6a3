// The thrown blades' shared steps (see thrown_blade.h).
#include "game/weapons/thrown_blade.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::weapons::thrown_blade {

// Moves, slows, shakes and draws thrown blades, and spawns what they leave behind. BladeStep fixes
// the order of a whole step and runs the caller's hooks between the shared parts. These parts pass
// state through the blade's own variables: the push-apart keeps its drift from step to step,
// BladeSpeed leaves move_speed ready for the flight hook, and hit_friction sets the jitter in
// BladeDraw. The probe here takes half height before half width, leaves out the blade itself and
// gives kNoOne when the box is clear.
int32_t Touching(Ev& e, int32_t object, double h, double w) {
    const double x = e[bv_x], y = e[bv_y];
    return IdOf(e.call(fn_collision_rectangle, x - w, y - h, x + w, y + h, object, 1, 1));
}
void Drift(Ev& e, double f, const VarCell& vx, const VarCell& vy) {
    e[bv_x] += e[vx] * f;
    e[bv_y] += e[vy] * f;
}

} // namespace game::weapons::thrown_blade

namespace game::weapons {

game::Var hit_friction("hit_friction"), move_stop("move_stop");

bool BladeTimeStop(Ev& e) {
    return Truthy(e.of(obj_player)[pause_]);
}

void BladePushApart(Ev& e, int32_t object, double h, bool pullToOther, double w, const VarCell& vx,
                    const VarCell& vy) {
    using namespace game::weapons::thrown_blade;
    // Existence is tested first, so the player's pause is read here only when there is a player.
    if (!e.call(fn_instance_exists, obj_player) || !BladeTimeStop(e)) return;
    if (Touching(e, object, h, w) != kNoOne) {
        const double x0 = e[bv_x], y0 = e[bv_y];
        // Every probe runs: the last free one wins.
        for (int32_t i = 0; i < 20; ++i) {
            // The radius grows by one pixel and the angle by 90 with each probe, so the search
            // reaches 19 pixels out; probe 0 is the starting point itself.
            e[bv_x] = x0 + sin360(e, i * 90) * i;
            e[bv_y] = y0 + cos360(e, i * 90) * i;
            if (Touching(e, object, h, w) == kNoOne) {
                e[vx] = e[bv_x] - x0;
                e[vy] = e[bv_y] - y0;
            }
        }
        // The probes moved the blade itself, so it goes back; only the drift speed keeps the
        // result.
        e[bv_x] = x0;
        e[bv_y] = y0;
    }
    Drift(e, 0.3, vx, vy);
    if (pullToOther) {
        if (const int32_t c = Touching(e, object, h, w); c != kNoOne) {
            // The offset to the other blade is subtracted, which turns the drift away from it:
            // with the other 6 pixels to the right, the x drift falls by 6.
            e[vx] = e[vx] - (e.of(c)[bv_x] - e[bv_x]);
            e[vy] = e[vy] - (e.of(c)[bv_y] - e[bv_y]);
        }
        Drift(e, 0.1, vx, vy);
    }
    if (Touching(e, object, h, w) == kNoOne) {
        e[vx] = 0;
        e[vy] = 0;
    }
    e[vx] *= 0.8;
    e[vy] *= 0.8;
    // Still touching after the drift: a fixed speed of 5 replaces the decayed one. It matters next
    // step if no probe finds a free spot, moving the blade at 0.3 * 5 = 1.5 pixels.
    if (const int32_t c = Touching(e, object, h, w); c != kNoOne) {
        const double d =
            e.call(fn_point_direction, e[bv_x], e[bv_y], double(e.of(c)[bv_x]), double(e.of(c)[bv_y]));
        e[vx] = sin360(e, d - 180) * 5;
        e[vy] = cos360(e, d - 180) * 5;
    }
}

void BladeFeedback(Ev& e, int32_t enemy, double shown) {
    const double ex = e.of(enemy)[bv_x], ey = e.of(enemy)[bv_y];
    // HasVariable comes first because not every enemy need carry this variable; the spark and
    // sound below follow even when the number is hidden.
    if (!(HasVariable(e.self, enemy, "not_damage_counter") && e.of(enemy)[not_damage_counter])) {
        const double nx = ex + random_range(e, 0, 32) - 16, ny = ey + random_range(e, 0, 32) - 16;
        const int32_t number = e.create(nx, ny, 0, obj_counter_object);
        e.of(number)[counter_val] = shown;
        e.of(number)[counter_img] = 0;
    }
    const double sx = ex + random_range(e, 0, 32) - 16, sy = ey + random_range(e, 0, 32) - 16;
    const int32_t spark = e.create(sx, sy, 0, obj_impact_effect);
    e.of(spark)[bv_image_angle] = random_range(e, 0, 3) * 90;
    e.of(obj_audio_task)[loop_audio_03] = 1;
    e.of(obj_audio_task)[audio_03_overlap] += 1;
}

void BladeSpeed(Ev& e, bool stillFrameInTimeStop) {
    const double speed = e[move_speed];
    // The hold wins over the time stop and leaves the animation alone. Speed goes 10, 5, 2.5 and
    // so on, without being set to 0 here.
    if (Eq(e[move_stop], 1)) {
        if (Gt(speed, 0)) e[move_speed] = speed * 0.5;
    } else if (BladeTimeStop(e)) {
        if (Gt(speed, 0)) e[move_speed] = speed * 0.8;
        e[bv_image_speed] = 0;
        if (stillFrameInTimeStop) e[bv_image_index] = 0;
    } else {
        // Written anew each free step, so any other speed a caller sets lasts only until the next
        // call here.
        e[move_speed] = 10;
        e[bv_image_speed] = 1;
    }
}

void BladeShakeDecay(Ev& e) {
    if (Gt(e[hit_friction], 0)) e[hit_friction] -= 0.1;
    // Clears the remainder that repeated subtraction leaves: 0.3 goes to 0.2, then to about 0.1,
    // which becomes 0.
    if (Le(e[hit_friction], 0.1)) e[hit_friction] = 0;
}

bool BladeOutOfView(Ev& e, bool above) {
    const double viewX = e.of(obj_gauge)[xx], viewY = e.of(obj_gauge)[yy];
    const double x = e[bv_x], y = e[bv_y];
    return Lt(x, viewX - 48) || Gt(x, viewX + 640 + 48) || Gt(y, viewY + 360 + 48) ||
           (above && Lt(y, viewY - 48));
}

void BladeDraw(Ev& e) {
    const double f = e[hit_friction];
    // Only the drawn position shakes, not the blade's own, so collisions are unaffected. Vertical
    // scale, colour and alpha are constants; the instance's own values are ignored.
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x] + sin360(e, f * 10 * 45) * f,
           e[bv_y] + cos360(e, f * 10 * 90) * f, e[bv_image_xscale], 1, e[bv_image_angle], 16777215, 1);
}

WeaponHitRow BladeRow(Ev& e, double factor, double damageType, WeaponHook feedback) {
    WeaponHitRow row;
    row.invincibleLimit = 1;
    row.margin = 10;
    // Attack power is read when the row is built: 20 with factor 1.5 gives 30, which HitOne
    // subtracts unscaled because the element rule is off.
    row.base = e.of(obj_player)[atk_power] * factor;
    row.elementRule = false;
    row.shock = 6;
    row.damageType = damageType;
    row.rumble = false;
    row.statusPanel = false;
    row.feedback = feedback;
    return row;
}

void BladeCoolDown(Ev& e, const VarCell& interval, const VarCell& counter, double rest) {
    if (!Eq(e[interval], 1)) return;
    e[counter] += 1;
    // The test is strict: with a rest of 10 the counter passes 1 to 10 and the eleventh step
    // clears both.
    if (Gt(e[counter], rest)) {
        e[counter] = 0;
        e[interval] = 0;
    }
}

void BladeRebound(Ev& e, double ox, double oy) {
    e.of(obj_audio_task)[loop_audio_1045] = 1;
    e[bv_x] = ox;
    e[bv_y] = oy;
    e[bound_count] += 1;
    e[bound] = 1;
}

void BladeStep(Ev& e, const BladeSteps& steps) {
    if (e.script(vsl_Script_pause_code)) return;
    steps.foothold(e);
    BladePushApart(e, steps.kind, steps.halfHeight, steps.pullToOther);
    BladeSpeed(e, steps.stillFrameInTimeStop);
    steps.fly(e);
    // Flight has already run by now, but hits and removal at the view's edge wait until the time
    // stop ends.
    if (e.script(vsl_Script_theworld)) return;
    steps.work(e);
    if (BladeOutOfView(e, steps.goneAbove)) e.call(fn_instance_destroy);
}

int32_t BladeStuckKnife(Ev& e, double x, double y, double heading) {
    const int32_t k = e.create(x, y, 400, obj_knife_stop_ob);
    e.of(k)[bv_image_xscale] = e[bv_image_xscale];
    e.of(k)[bv_image_angle] = e[bv_image_angle];
    e.of(k)[bv_image_index] = e[bv_image_index];
    e.of(k)[bv_image_speed] = 0;
    // Must follow the creation, whose Create event sets dir to 0. The knife's Step copies dir into
    // its angle, so the angle given above lasts only until then.
    e.of(k)[dir] = heading;
    return k;
}

void BladeTrailSpark(Ev& e, double heading, double speed) {
    const int32_t spark = e.create(e[bv_x], e[bv_y], e[bv_depth] - 10, obj_player_bullet_effect2);
    e.of(spark)[bv_image_index] = 0;
    e.of(spark)[dir] = heading;
    e.of(spark)[move_speed] = speed;
    e.of(spark)[attribute] = e[attribute];
    // Rounds to 0 or 1. The choice is stored in anim for both kinds of spark but picks the sprite
    // only when attribute is 0.
    const CValue look = e.call(fn_round, random_range(e, 0, 1));
    e.of(spark)[anim] = look;
    if (Eq(e[attribute], 0)) {
        e.of(spark)[bv_sprite_index] = Eq(Num(look), 0) ? 34 : 35;
        e.of(spark)[bv_image_angle] = e[bv_image_angle];
        e.of(spark)[bv_image_xscale] = e[bv_image_xscale];
    } else {
        e.of(spark)[bv_sprite_index] = 416;
        e.of(spark)[bv_x] = double(e.of(spark)[bv_x]) + random_range(e, -5, 5);
        e.of(spark)[bv_y] = double(e.of(spark)[bv_y]) + random_range(e, -5, 5);
        e.of(spark)[bv_image_angle] = e[bv_image_angle] + 90;
        e.of(spark)[bv_image_xscale] = 0.5;
    }
}

} // namespace game::weapons
