// NSenemy_0_141, the great sword on a chain: boss 140 throws it down at the
// heroine from its moonsault, and the third stage sets four of them in the
// rock. It flies (or, set in the rock, jumps) along its direction until its
// point sticks, making its chain gear at its start; the heroine's bouncing
// arrows turn the gear, each degree drawing the sword back half a pixel,
// and at 32 degrees it comes free, swings on its chain, tears the gear off
// its mount and falls away with it. It hurts on contact from the gear's
// making until it comes free, and is never hit itself.
#include <algorithm>
#include <cmath>

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/defeat_sequence.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_141 {

// The point of the blade, 115 px along its direction.
struct Point {
    double x, y;
};
Point Tip(Ev& e) {
    const double d = e[set_dir];
    return {e[bv_x] + sin360(e, d) * 115, e[bv_y] + cos360(e, d) * 115};
}
bool SolidAt(Ev& e, Point p) {
    return Truthy(e.script(vsl_Script_TestCollision, p.x, p.y));
}
// Along its direction by `by` px (back when negative).
void Move(Ev& e, double by) {
    const double d = e[set_dir];
    e[bv_x] += sin360(e, d) * by;
    e[bv_y] += cos360(e, d) * by;
}
// The gear's id while it exists, else -1.
int32_t Gear(Ev& e) {
    const int32_t gear = static_cast<int32_t>(Num(e[end_ob]));
    return Exists(e.self, gear) ? gear : -1;
}
void MakeGear(Ev& e) {
    e[end_ob] = e.create(e[start_x], e[start_y], e[bv_depth] - 1, obj_zeva_big_sword_gia);
}

// Set in the rock: the gear made (unless one stands already), then up to
// 32 jumps of 32 px until the point is in the rock, backed out 2 px at a
// time until it is free; the gear armed for arrows at once.
void Install(Ev& e) {
    if (Gear(e) < 0) MakeGear(e);
    e[invincible] = 3;
    for (int32_t i = 0; i < 32; ++i) {
        Move(e, 32);
        if (!SolidAt(e, Tip(e))) continue;
        e[landing] = 1;
        bool freed = false;
        for (int32_t j = 0; j < 16 && !freed; ++j) {
            Move(e, -2);
            if (!SolidAt(e, Tip(e))) {
                e[landing_x] = e[bv_x];
                e[landing_y] = e[bv_y];
                freed = true;
            }
        }
        // Backed out 32 px and still in the rock: it stays where it stands.
        if (!freed) {
            e[landing_x] = e[bv_x];
            e[landing_y] = e[bv_y];
        }
        break;
    }
    const int32_t gear = Gear(e);
    if (gear >= 0) {
        e.of(gear)[arrow_on] = 1;
        e.of(gear)[wake_count] = 1;
    }
    e[wake_count] = 10;
}

// Thrown: faster each step up to 15 px, the gear made on the first, until
// the point reaches the arena's floor line.
void Fly(Ev& e) {
    if (Lt(e[set_speed], 15)) e[set_speed] += 0.5;
    if (e[wake_on]) {
        e[wake_count] += 1;
        if (Eq(e[wake_count], 1)) {
            MakeGear(e);
            PlaySound(e, 111);
            e[invincible] = 3;
        }
        Move(e, e[set_speed]);
        const int32_t gear = Gear(e);
        if (gear >= 0) e.of(gear)[wake_rot] += 16;
    }
    const double line = e[y_set_bottom] + 32;
    if (!Ge(Tip(e).y, line)) return;
    const int32_t gear = Gear(e);
    if (gear >= 0) {
        e.of(gear)[wake_rot2] = 90;
        e.of(gear)[arrow_on] = 1;
    }
    e.script(vsl_Script_window_shake, 6);
    PlaySound(e, 74);
    e.call(fn_audio_stop_sound, 111);
    e[landing] = 1;
    for (int32_t i = 0; i < 8; ++i) {
        Move(e, -2);
        if (Le(Tip(e).y, line)) break;
    }
    e[landing_x] = e[bv_x];
    e[landing_y] = e[bv_y];
}

// Stuck: drawn back half a pixel for each degree the gear is turned; free
// at 32, with a burst of stone where the point was.
void Stuck(Ev& e) {
    const int32_t gear = Gear(e);
    if (gear < 0) return;
    const double t = std::fabs(Num(e.of(gear)[rot_angle]));
    const double d = e[set_dir];
    const double nx = e[landing_x] - sin360(e, d) * t * 0.5, ny = e[landing_y] - cos360(e, d) * t * 0.5;
    e[velocity_X] = nx - e[bv_x];
    e[gravity_C] = ny - e[bv_y];
    e[bv_x] = nx;
    e[bv_y] = ny;
    if (!Ge(t, 32)) return;
    e[drop_mode] = 1;
    e.script(vsl_Script_window_shake, 3);
    e.of(gear)[arrow_on] = 0;
    PlaySound(e, 70);
    e[invincible] = 2;
    const Point p = Tip(e);
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t stone = e.create(p.x + random_range(e, -8, 8), p.y, 110, obj_stone_effect_ob);
        e.of(stone)[cate] = 3;
        e.of(stone)[gravity_C] = random_range(e, -1.5, -3);
        e.of(stone)[velocity_C] = random_range(e, -1.5, 1.5);
    }
    const int32_t dust = e.create(p.x, p.y, 110, obj_total_effect_ob);
    e.of(dust)[bv_sprite_index] = 430;
    e.of(dust)[bv_image_angle] = Num(e.call(fn_round, random_range(e, 0, 4))) * 90;
    e.of(dust)[not_stop] = 1;
    e.of(dust)[feed_out_mode] = 1;
}

// The first pull of the chain tears the gear off: it falls, spinning, and
// three pieces burst from its mount.
void BreakOff(Ev& e) {
    e[gia_drop] = 1;
    e[gia_gravity_C] = -1;
    const int32_t gear = Gear(e);
    if (gear >= 0) {
        const double v = std::min(std::max((e[bv_x] - e.of(gear)[bv_x]) * 0.25, -1.0), 1.0);
        e[gia_velo_x] = v;
        e[gia_rot] = v * 4;
        e.of(gear)[wake_rot3] = 30;
    }
    e.script(vsl_Script_window_shake, 3);
    PlaySound(e, 68);
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t piece = e.create(e[start_x], e[start_y], 600, obj_gia_buhin_ob);
        e.of(piece)[bv_image_index] = i == 2 ? 1 : 0;
        if (i == 1) e.of(piece)[bv_image_angle] = 180;
        e.of(piece)[set_dir] = random_range(e, 135, 225);
        e.of(piece)[set_speed] = random_range(e, 1, 2);
    }
}

// Free: falling and swinging about its anchor on the chain, the gear torn
// off and carried down with it, bouncing once; once far below the view
// both are gone.
void Released(Ev& e) {
    e[bv_depth] = 90;
    if (Gear(e) >= 0) e.of(Gear(e))[bv_depth] = 89;
    e[bv_x] += e[velocity_X];
    e[bv_y] += e[gravity_C];
    if (Lt(e[gravity_C], 8)) e[gravity_C] += 0.2;
    if (Gt(e[set_dir], 0)) {
        if (Gt(e[velocity_dir], -3)) e[velocity_dir] -= 0.05;
    } else {
        if (Lt(e[velocity_dir], 3)) e[velocity_dir] += 0.05;
    }
    e[set_dir] += e[velocity_dir];
    const double sx = e[start_x], sy = e[start_y];
    const double d = Num(e.call(fn_point_distance, sx, sy, e[bv_x], e[bv_y]));
    const double a = static_cast<float>(Num(e.call(fn_point_direction, sx, sy, e[bv_x], e[bv_y]))) +
                     static_cast<float>(90);
    const double length = e[chain_dis];
    if (Ge(d, length)) {
        e[bv_x] = sx + sin360(e, a) * length;
        e[bv_y] = sy + cos360(e, a) * length;
        if (Eq(e[gia_drop], 0)) BreakOff(e);
    }
    if (Ge(d, length - 5)) {
        const int32_t gear = Gear(e);
        if (gear >= 0) {
            if (Lt(e.of(gear)[bv_x], e[bv_x])) {
                if (Gt(e[velocity_X], -5)) e[velocity_X] -= 0.1;
            } else {
                if (Lt(e[velocity_X], 5)) e[velocity_X] += 0.1;
            }
        }
    } else {
        e[velocity_X] += Gt(e[velocity_X], 0) ? -0.05 : 0.05;
    }
    if (!Eq(e[gia_drop], 1)) return;
    if (Lt(e[gia_gravity_C], 8)) e[gia_gravity_C] += 0.2;
    const int32_t gear = Gear(e);
    if (gear < 0) return;
    e.of(gear)[bv_x] += e[gia_velo_x];
    e.of(gear)[bv_y] += e[gia_gravity_C];
    e[start_x] = e.of(gear)[bv_x];
    e[start_y] = e.of(gear)[bv_y];
    e.of(gear)[wake_rot] += e[gia_rot];
    if (Eq(e[gia_bound], 1)) {
        if (Ge(e[bv_y], e.of(obj_gauge)[yy] + 720)) {
            e.call(fn_instance_destroy, gear);
            e[end_ob] = -1;
            e.call(fn_instance_destroy);
        }
        return;
    }
    const bool ground =
        Eq(e[installation_mode], 1)
            ? Truthy(e.script(vsl_Script_TestCollision, e.of(gear)[bv_x], e.of(gear)[bv_y] + 24))
            : Ge(e.of(gear)[bv_y], e[y_set_bottom] + 32 - 24);
    if (!ground) return;
    e[gia_bound] = 1;
    e[gia_velo_x] = -(e[gia_velo_x] * 0.5);
    e[gia_rot] = e[gia_velo_x] * 0.5;
    e[gia_gravity_C] = -2;
    e.script(vsl_Script_window_shake, 3);
    e.of(gear)[wake_rot3] = 30;
    PlaySound(e, 160);
}

// A contact shot (50, a strong knock-back and stun) of the thrown kind,
// not yet awake to harm, over the floor line of boss 140's arena.
extern "C" void vsl_Object_NSenemy_0_141_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecordReduced(e, {.hp = 20,
                           .kind = 3,
                           .atk = 50,
                           .experience = 2,
                           .mp = EnemyRange{1, 2},
                           .invincible = 2,
                           .attri = {5, 5, 5, 5, 5, 5, 5}});
    e.line(1);
    e[atk_on] = 0;
    e[super_knockback] = 1;
    e[knockback_dir] = 0;
    e[stun_atk] = 100;
    e[set_dir] = 45;
    e[set_speed] = 5;
    for (const VarCell* zero :
         {&landing, &landing_x, &landing_y, &velocity_X, &gravity_C, &velocity_dir, &chain_dis})
        e[*zero] = 0;
    e[y_set_bottom] = 2784;
    e[wake_on] = 1;
    e[wake_count] = 0;
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    e[end_ob] = -1;
    for (const VarCell* zero :
         {&drop_mode, &gia_drop, &gia_velo_x, &gia_gravity_C, &gia_rot, &gia_bound, &installation_mode})
        e[*zero] = 0;
    EnemyCollisionTiles(e);
}

// Set in the rock on its first step, else flying, stuck or free.
extern "C" void vsl_Object_NSenemy_0_141_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    e.line(1);
    e[bv_image_speed] = 0;
    e[knockback_dir] = Gt(e[bv_x], e.of(obj_player)[bv_x]) ? 1 : -1;
    e[bv_image_angle] = e[set_dir] + 180;
    e.line(2);
    if (Eq(e[installation_mode], 1) && Eq(e[landing], 0)) Install(e);
    e.line(3);
    if (Eq(e[drop_mode], 1))
        Released(e);
    else if (Eq(e[landing], 0))
        Fly(e);
    else
        Stuck(e);
}

// The chain to the gear, winding with the gear's turn and rippling with its
// jolts, the blade over it, and the white of its first ten steps of flight.
extern "C" void vsl_Object_NSenemy_0_141_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!e[wake_on]) return;
    const int32_t gear = Eq(e[end_ob], -1) ? -1 : Gear(e);
    if (gear >= 0) {
        const double x = e[bv_x], y = e[bv_y], gx = e.of(gear)[bv_x], gy = e.of(gear)[bv_y];
        const double d = Num(e.call(fn_point_distance, x, y, gx, gy));
        const double a = Num(e.call(fn_point_direction, x, y, gx, gy)) + 90;
        const double jolt = e.of(gear)[wake_rot2], tear = e.of(gear)[wake_rot3];
        const double sway = sin360(e, jolt * 9) * (jolt * 0.2);
        const double wind = std::min(std::max(Num(e.of(gear)[rot_angle]), -90.0), 90.0) * 0.177777777777778;
        const double ex = gx - sin360(e, a + 90) * (sway + wind), ey = gy - cos360(e, a + 90) * (sway + wind);
        const double h = Num(e.call(fn_point_direction, x, y, ex, ey)) + 90;
        const double n = d / 5;
        for (double j = 0; Lt(j, n); j += 1) {
            const double k =
                sin360(e, jolt * 30 + j * 3) * (jolt * 0.0222222222222222 * sin360(e, 360 / n * j));
            const double l =
                sin360(e, tear * 45 + j * 9) * (tear * 0.333333333333333 * sin360(e, 360 / n * j));
            const double lx = x + sin360(e, h) * 5 * j + sin360(e, h + 90) * (k + l);
            const double ly = y + cos360(e, h) * 5 * j + cos360(e, h + 90) * (k + l);
            e.call(fn_draw_sprite_ext, 763, 0, lx, ly, 1, 1, h + 180, 16777215, 1);
        }
        if (Eq(e[landing], 1) && Eq(e[chain_dis], 0)) e[chain_dis] = d;
    }
    e.line(1);
    e.call(fn_draw_self);
    const double white = 1 - std::min(Num(e[wake_count]) * 0.1, 1.0);
    e.call(fn_gpu_set_fog, 1, 16777215, 0, 1);
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x], e[bv_y], e[bv_image_xscale],
           e[bv_image_yscale], e[bv_image_angle], 16777215, white);
    e.call(fn_gpu_set_fog, 0, 16777215, 0, 0);
}

// Nothing goes with it.
KK_EVENT_OF(NSenemy_0_141, Destroy_0, (void)e)

KK_EVENT_OF(NSenemy_0_141, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_141
