// NSenemy_0_011, the water serpent leaping: the whole body flying a fixed
// path at 19 pixels a step (an arc, or a skim ending in a dive), keeping
// its last 72 positions as the trail the hit parts ride and the picture is
// drawn along. It rains drops, shakes the screen, sweeps the serpent's
// position (and with it the camera) across the arena, splashes where it
// leaves and re-enters the water, and hands the body back once deep.
#include <cmath>
#include <utility>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;
using namespace game::bosses;

namespace {

constexpr int32_t k011Trail = 72;
constexpr double k011White = 16777215;

// The push on the water surface at px.
void B011Push(CInstance* self, int32_t water, double px) {
    double n = (px - BossNumOf(self, water, bv_x, ARRAY_INDEX_NONE)) /
               BossNumOf(self, water, bo_wave_scale, ARRAY_INDEX_NONE);
    const double end = BossNumOf(self, water, bo_xscale, ARRAY_INDEX_NONE) * 32;
    if (Lt(n, 0)) n = 0;
    if (Gt(n, end)) n = end;
    SetOf(water, bo_suimen_power, Real(-10), static_cast<int32_t>(n));
}

void B011Steer(CInstance* self, double s) {
    const double dir = NumSelf(self, bo_move_dir);
    if (!Truthy(Get(self, bo_ground_mode))) {
        BossSetNum(self, bo_move_dir, dir + 1.6 * s);
        return;
    }
    const double count = NumSelf(self, bo_count);
    if (Le(0, count) && Le(count, 30)) {
        if (Eq(s, 1)) {
            BossSetNum(self, bo_move_dir, Lt(dir, 270) ? dir + 3 : 270);
        } else {
            BossSetNum(self, bo_move_dir, Le(dir, 90) ? 90 : dir - 3);
        }
    }
    if (Le(45, count) && Le(count, 80)) {
        if (Eq(s, 1)) {
            if (Lt(dir, 305)) BossSetNum(self, bo_move_dir, dir + 3);
        } else if (Gt(dir, 55)) {
            BossSetNum(self, bo_move_dir, dir - 3);
        }
    }
}

// Near the view: a shake every fifth step, a drop off the body, and while
// the boss's head is down the sweep of its position across the arena.
void B011NearView(CInstance* self, CInstance* other, double s) {
    if (Ge(NumSelf(self, bo_shake_count), 5)) {
        BossSetNum(self, bo_shake_count, 0);
        BossShake(self, other, 3);
    }
    const int32_t k = static_cast<int32_t>(std::floor(BossRandom(self, other, 0, 70)));
    const double rx = BossNum(self, en_afterarray_x, k) + BossRandom(self, other, -16, 16);
    const double ry = BossNum(self, en_afterarray_y, k) + BossRandom(self, other, -16, 16);
    const int32_t rain = BossCreate(self, other, rx, ry, NumSelf(self, bv_depth) - 1, obj_rain_effect);
    BossSetOf(rain, bo_velocity_C, BossRandom(self, other, -8, -6) * s);
    SetOf(rain, bo_y_set_bottom, Get(self, bo_y_set_bottom));
    if (!Exists(self, obj_NSenemy_0_010) || Truthy(GetOf(self, obj_NSenemy_0_010, bo_hed_wake))) return;
    const double a = NumSelf(self, bo_count) * 1.5;
    if (Lt(a, 180)) {
        BossSetOf(obj_NSenemy_0_010, bo_camera_vs, 1);
        const double middle = (NumSelf(self, bo_x_set_left) + NumSelf(self, bo_x_set_right)) / 2;
        BossSetOf(obj_NSenemy_0_010, bv_x, middle + BossCos(self, other, a) * 480 * s);
    } else {
        BossSetOf(obj_NSenemy_0_010, bo_camera_vs, 0);
    }
}

// Leaving the water, and coming back into it.
void B011Water(CInstance* self, CInstance* other) {
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    const int32_t water = IdOf(
        Call(self, other, fn_collision_circle, Real(x), Real(y), Real(16), Real(obj_water_ob), Real(0), Real(1)));
    if (water < 0 || !Exists(self, water)) {
        if (Eq(NumSelf(self, bo_water_cate), 1)) {
            BossSetNum(self, bo_water_cate, 2);
            BossSetNum(self, bo_first_sibuki, 0);
        }
        return;
    }
    const double surface = BossNumOf(self, water, bv_y, ARRAY_INDEX_NONE);
    if (Eq(NumSelf(self, bo_water_cate), 0) && Lt(y, surface)) {
        BossSetNum(self, bo_water_on_x1, x);
        BossSetNum(self, bo_water_on_y1, surface);
        BossSetNum(self, bo_water_cate, 1);
        B011Push(self, water, x);
        if (Eq(NumSelf(self, bo_first_sibuki), 0)) {
            for (double sound : {59.0, 54.0, 67.0})
                BossSound(self, other, sound);
            BossSetNum(self, bo_first_sibuki, 1);
        }
    }
    if (Eq(NumSelf(self, bo_water_cate), 2) && Gt(y, surface)) {
        BossSetNum(self, bo_water_on_x2, x);
        BossSetNum(self, bo_water_on_y2, surface);
        BossSetNum(self, bo_water_cate, 3);
        B011Push(self, water, x);
        if (Eq(NumSelf(self, bo_first_sibuki), 0)) {
            BossSound(self, other, 59);
            BossSetNum(self, bo_first_sibuki, 1);
        }
    }
}

// One step of spray at a contact point: a drop thrown up and two splashes.
void B011Spray(CInstance* self, CInstance* other, double px, double py, double driftLow, double driftHigh) {
    const double s = NumSelf(self, bo_is_xscale);
    const int32_t drop = BossCreate(self, other, px + BossRandom(self, other, -38, 38), py, 110, obj_mizushibuki_ob);
    BossSetOf(drop, bo_gravity_C, BossRandom(self, other, -6.5, -3));
    BossSetOf(drop, bo_velocity_X, BossRandom(self, other, driftLow, driftHigh) * s);
    BossSetOf(drop, bv_image_speed, BossRandom(self, other, 0.5, 1));
    for (int32_t i = 0; i < 2; ++i) {
        const double mx = px + BossRandom(self, other, -38, 38);
        const double my = py + BossRandom(self, other, -6, 6);
        BossCreate(self, other, mx, my, 120, obj_mizusibuki_maker);
    }
}

void B011Splashes(CInstance* self, CInstance* other) {
    const double cate = NumSelf(self, bo_water_cate);
    if (Ge(cate, 1) && Lt(NumSelf(self, bo_water_count1), 60)) {
        BossSetNum(self, bo_water_count1, NumSelf(self, bo_water_count1) + 1);
        B011Spray(self, other, NumSelf(self, bo_water_on_x1), NumSelf(self, bo_water_on_y1), -4.5, 0);
    }
    if (Ge(cate, 3) && Lt(NumSelf(self, bo_water_count2), 60)) {
        BossSetNum(self, bo_water_count2, NumSelf(self, bo_water_count2) + 1);
        B011Spray(self, other, NumSelf(self, bo_water_on_x2), NumSelf(self, bo_water_on_y2), -1, 2.5);
    }
}

struct B011Point {
    double x, y;
};

B011Point B011Trail(CInstance* self, int32_t n) {
    return {BossNum(self, en_afterarray_x, n), BossNum(self, en_afterarray_y, n)};
}

B011Point B011Along(CInstance* self, B011Point p, double a, double r) {
    return {p.x + BossSin(self, self, a) * r, p.y + BossCos(self, self, a) * r};
}

double B011Half(CInstance* self, double n) {
    return 35 + 16 * BossSin(self, self, 2.5 * n) - 40 * (1 - BossCos(self, self, 1.2 * n));
}

void B011Sprite(CInstance* self, CInstance* other, double sprite, double x, double y, double s, double angle) {
    Call(self, other, fn_draw_sprite_ext, Real(sprite), Real(0), Real(x), Real(y), Real(s), Real(1), Real(angle),
         Real(k011White), Real(1));
}

} // namespace

// The leaping body's record: it shares the serpent's hit points, is
// skipped by the weapons and never hurts by touch itself.
void vsl_Object_NSenemy_0_011_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_011_Create_0");
    const double hp = Truthy(GetGlobal(bo_boss_hp1)) ? 1 : 2000;
    BossSetNum(self, en_enemy_hp, hp);
    Set(self, en_enemy_hp_temp, Get(self, en_enemy_hp));
    BossSetNum(self, en_enemy_atk, 22);
    BossSetNum(self, en_invincible, 2);
    BossSetNum(self, en_enemy_id, 8);
    BossSetNum(self, en_experience, 250);
    BossSetNum(self, en_enemy_mp, BossRandom(self, other, 8, 10));
    Set(self, en_enemy_name, Text("karuvetta"));
    Set(self, en_damage_category, Real(0), 5);
    Set(self, en_attri_array, game::ArrayLiteral({Real(0), Real(5), Real(5), Real(5), Real(5), Real(10), Real(5)}));
    BossSetNum(self, en_attri_number, 1);
    frame.Line(1);
    for (const VarCell* zero : {&en_damage_flash, &en_flash_count, &en_dmage_shockwave, &en_shockwave_count})
        BossSetNum(self, *zero, 0);
    BossSetNum(self, bv_image_blend, k011White);
    BossSetNum(self, bv_image_speed, 0);
    BossSetNum(self, bv_image_index, 0);
    BossSetNum(self, bo_x_set_left, 5184);
    BossSetNum(self, bo_x_set_right, 6336);
    BossSetNum(self, bo_y_set_bottom, 4256);
    BossSetNum(self, bo_move_dir, 225);
    BossSetNum(self, bo_move_speed, 19);
    BossSetNum(self, bo_is_xscale, 1);
    for (const VarCell* zero : {&bo_ground_mode, &bo_count, &bo_shake_count})
        BossSetNum(self, *zero, 0);
    frame.Line(2);
    for (int32_t i = k011Trail - 1; i >= 0; --i) {
        Set(self, en_afterarray_x, Get(self, bv_x), i);
        Set(self, en_afterarray_y, Get(self, bv_y), i);
    }
    for (const VarCell* zero : {&bo_water_cate, &bo_water_on_x1, &bo_water_on_y1, &bo_water_on_x2, &bo_water_on_y2,
                                &bo_water_count1, &bo_water_count2, &bo_first_sibuki, &bo_boss_des_count})
        BossSetNum(self, *zero, 0);
}

// Frozen and blinking once the serpent has fallen; otherwise the hit
// reactions, then (outside the time stop) the flight, the trail, the
// rain and sweep near the view, the hand-back once deep, the water.
void vsl_Object_NSenemy_0_011_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_011_Step_0");
    if (EnemyPauseGates(self, other, EnemyGates::PauseOnly)) return;
    EnemyDepth(self, EnemyDepthRule::PlayerPlus10);
    frame.Line(1);
    if (BossFallen(self)) {
        const double count = NumSelf(self, bo_boss_des_count) + 1;
        BossSetNum(self, bo_boss_des_count, Ge(count, 6) ? 2 : count);
        if (!Exists(self, obj_NSenemy_0_012)) Call(self, other, fn_instance_destroy);
        return;
    }
    BossHitReactions(self);
    if (EnemyTimeGate(self, other)) return;
    frame.Line(2);
    const double s = NumSelf(self, bo_is_xscale);
    BossSetNum(self, bo_count, NumSelf(self, bo_count) + 1);
    BossSetNum(self, bv_depth, NumOf(self, obj_player_vision, bv_depth) + 10);
    const double dir = NumSelf(self, bo_move_dir), speed = NumSelf(self, bo_move_speed);
    BossSetNum(self, bv_x, NumSelf(self, bv_x) + BossSin(self, other, dir) * speed);
    BossSetNum(self, bv_y, NumSelf(self, bv_y) + BossCos(self, other, dir) * speed);
    B011Steer(self, s);
    for (const auto& [ring, value] : {std::pair{&en_afterarray_x, &bv_x}, std::pair{&en_afterarray_y, &bv_y}}) {
        Set(self, *ring, game::RunScript(vsl_Script_array_shift, self, other, Get(self, *ring), Real(0), Real(70)));
        Set(self, *ring, Get(self, *value), 0);
    }
    BossSetNum(self, bo_shake_count, NumSelf(self, bo_shake_count) + 1);
    frame.Line(3);
    const double top = NumOf(self, obj_gauge, bo_yy);
    const double y = NumSelf(self, bv_y);
    if (Lt(y, top + 360 + 720)) B011NearView(self, other, s);
    if (Ge(y, top + 1080) && Exists(self, obj_NSenemy_0_010)) {
        BossSetOf(obj_NSenemy_0_010, bo_camera_vs, 0);
        BossSetOf(obj_NSenemy_0_010, bo_jump_mode, 0);
    }
    frame.Line(4);
    B011Water(self, other);
    B011Splashes(self, other);
    if (Gt(NumSelf(self, bv_y), top + 360 + 1080)) Call(self, other, fn_instance_destroy);
    BossSetNum(self, bv_image_speed, 0);
}

// The ribbon of quads along the trail, tail first, its three fins and the
// head; white while hit; nothing on the blink's dark steps.
void vsl_Object_NSenemy_0_011_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_011_Draw_0");
    if (Ge(NumSelf(self, bo_boss_des_count), 4)) return;
    const bool flash = Truthy(Get(self, en_damage_flash));
    if (flash) Call(self, other, ef_gpu_set_fog, Real(1), Real(k011White), Real(0), Real(1));
    frame.Line(1);
    BossSetNum(self, bo_j, 38);
    const double s = NumSelf(self, bo_is_xscale), k = NumSelf(self, en_dmage_shockwave);
    const double turn = Truthy(Get(self, bo_ground_mode)) ? 45 * s : 0;
    const auto direction = [&](B011Point p, B011Point q) {
        return Num(Call(self, other, fn_point_direction, Real(p.x), Real(p.y), Real(q.x), Real(q.y)));
    };
    for (int32_t i = game::ArrayLength(Get(self, en_afterarray_x)) - 2; i > 4; --i) {
        const B011Point r = B011Trail(self, i), f = B011Trail(self, i - 2), n = B011Trail(self, i - 4);
        const B011Point m{(r.x + f.x) / 2, (r.y + f.y) / 2};
        const double a = direction(r, f) + 90, w = direction(f, n) + 90;
        const double hr = B011Half(self, i), hf = B011Half(self, i - 2);
        const B011Point q1 = B011Along(self, f, w - 90 * s, hf), q2 = B011Along(self, r, a - 90 * s, hr);
        const B011Point q3 = B011Along(self, r, a + 90 * s, hr), q4 = B011Along(self, f, w + 90 * s, hf);
        const double j = NumSelf(self, bo_j) + NumSelf(self, bo_move_speed);
        BossSetNum(self, bo_j, j);
        if (!Ge(j, 38)) continue;
        BossSetNum(self, bo_j, 0);
        if (i <= 6) {
            B011Sprite(self, other, 495, r.x + k, r.y, s, a + 90 * s);
            continue;
        }
        Call(self, other, bo_draw_sprite_pos, Real(496), Real(0), Real(q1.x + k), Real(q1.y), Real(q2.x + k), Real(q2.y),
             Real(q3.x + k), Real(q3.y), Real(q4.x + k), Real(q4.y), Real(1));
        if (i == 10) {
            const B011Point p = B011Along(self, m, a + 90 * s, 17);
            B011Sprite(self, other, 497, p.x + k, p.y, s, a + 90 * s + turn);
        }
        if (i == 14) {
            const B011Point p = B011Along(self, m, a - 90 * s, 17);
            B011Sprite(self, other, 498, p.x + k, p.y, s, a + 90 * s);
        }
        if (i == 24) {
            const B011Point p = B011Along(self, m, a + 90 * s, 17);
            B011Sprite(self, other, 499, p.x + k, p.y, s, a + 90 * s);
        }
    }
    if (flash) Call(self, other, ef_gpu_set_fog, Real(0), Real(k011White), Real(0), Real(0));
}

void vsl_Object_NSenemy_0_011_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_011_Destroy_0");
}

// Only the inherited event.
void vsl_Object_NSenemy_0_011_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_011_PreCreate_0");
    EnemyPreCreate(self, other);
}
