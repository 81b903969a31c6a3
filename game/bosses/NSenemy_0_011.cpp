// NSenemy_0_011, the water serpent leaping: the whole body flying a fixed
// path at 19 pixels a step (an arc, or a skim ending in a dive), keeping
// its last 72 positions as the trail the hit parts ride and the picture is
// drawn along. It rains drops, shakes the screen, sweeps the serpent's
// position (and with it the camera) across the arena, splashes where it
// leaves and re-enters the water, and hands the body back once deep.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_011 {

constexpr int32_t kTrail = 72;
constexpr double kWhite = 16777215;

// The leaping serpent's opening: the pause gate and the depth behind the
// heroine; the red bar is the serpent's.
constexpr BossOpening kOpening{.redBar = false};

void Steer(Ev& e, double s) {
    const double dir = e[move_dir];
    if (!e[ground_mode]) {
        e[move_dir] = dir + 1.6 * s;
        return;
    }
    const double step = e[count];
    if (Le(0, step) && Le(step, 30)) {
        if (Eq(s, 1)) {
            e[move_dir] = Lt(dir, 270) ? dir + 3 : 270;
        } else {
            e[move_dir] = Le(dir, 90) ? 90 : dir - 3;
        }
    }
    if (Le(45, step) && Le(step, 80)) {
        if (Eq(s, 1)) {
            if (Lt(dir, 305)) e[move_dir] = dir + 3;
        } else if (Gt(dir, 55)) {
            e[move_dir] = dir - 3;
        }
    }
}

// Near the view: a shake every fifth step, a drop off the body, and while
// the boss's head is down the sweep of its position across the arena.
void NearView(Ev& e, double s) {
    if (Ge(e[shake_count], 5)) {
        e[shake_count] = 0;
        e.script(vsl_Script_window_shake, 3);
    }
    const int32_t k = static_cast<int32_t>(std::floor(random_range(e, 0, 70)));
    const double rx = e[afterarray_x][k] + random_range(e, -16, 16);
    const double ry = e[afterarray_y][k] + random_range(e, -16, 16);
    const int32_t rain = e.create(rx, ry, e[bv_depth] - 1, obj_rain_effect);
    e.of(rain)[velocity_C] = random_range(e, -8, -6) * s;
    e.of(rain)[y_set_bottom] = e[y_set_bottom];
    if (!Exists(e.self, obj_NSenemy_0_010) || e.of(obj_NSenemy_0_010)[hed_wake]) return;
    const double a = e[count] * 1.5;
    if (Lt(a, 180)) {
        e.of(obj_NSenemy_0_010)[camera_vs] = 1;
        const double middle = (e[x_set_left] + e[x_set_right]) / 2;
        e.of(obj_NSenemy_0_010)[bv_x] = middle + cos360(e, a) * 480 * s;
    } else {
        e.of(obj_NSenemy_0_010)[camera_vs] = 0;
    }
}

// A pass through the surface at (x, surface): the point kept in (onX,
// onY), the next stage of the leap, the push on the water and, the first
// time, the splash's sounds.
void Contact(Ev& e, int32_t water, double x, double surface, const VarCell& onX, const VarCell& onY,
             double stage, std::initializer_list<double> sounds) {
    e[onX] = x;
    e[onY] = surface;
    e[water_cate] = stage;
    e.of(water)[suimen_power][BossSurfacePoint(e, water, x)] = -10;
    if (Eq(e[first_sibuki], 0)) {
        for (double sound : sounds)
            PlaySound(e, sound);
        e[first_sibuki] = 1;
    }
}

// Leaving the water, and coming back into it.
void Water(Ev& e) {
    const double x = e[bv_x], y = e[bv_y];
    const int32_t water = IdOf(e.call(fn_collision_circle, x, y, 16, obj_water_ob, 0, 1));
    if (water < 0 || !Exists(e.self, water)) {
        if (Eq(e[water_cate], 1)) {
            e[water_cate] = 2;
            e[first_sibuki] = 0;
        }
        return;
    }
    const double surface = e.of(water)[bv_y];
    if (Eq(e[water_cate], 0) && Lt(y, surface))
        Contact(e, water, x, surface, water_on_x1, water_on_y1, 1, {59, 54, 67});
    if (Eq(e[water_cate], 2) && Gt(y, surface))
        Contact(e, water, x, surface, water_on_x2, water_on_y2, 3, {59});
}

void Splashes(Ev& e) {
    const double cate = e[water_cate];
    if (Ge(cate, 1) && Lt(e[water_count1], 60)) {
        e[water_count1] += 1;
        BossSpray(e, e[water_on_x1], e[water_on_y1], -4.5, 0);
    }
    if (Ge(cate, 3) && Lt(e[water_count2], 60)) {
        e[water_count2] += 1;
        BossSpray(e, e[water_on_x2], e[water_on_y2], -1, 2.5);
    }
}

BossPoint Trail(Ev& e, int32_t n) {
    return {e[afterarray_x][n], e[afterarray_y][n]};
}

BossPoint Along(Ev& e, BossPoint p, double a, double r) {
    return BossPlaced(e, p.x, p.y, a, r);
}

// The ribbon's half width at trail point n.
double Half(Ev& e, double n) {
    const Ev own(e.self, e.self);
    return 35 + 16 * sin360(own, 2.5 * n) - 40 * (1 - cos360(own, 1.2 * n));
}

void Sprite(Ev& e, double sprite, double x, double y, double s, double angle) {
    e.call(fn_draw_sprite_ext, sprite, 0, x, y, s, 1, angle, kWhite, 1);
}

// The ribbon of quads along the trail, tail first, a piece every 38
// pixels of flight, with its three fins and the head.
void Ribbon(Event& e) {
    e[j] = 38;
    const double s = e[is_xscale], k = e[dmage_shockwave];
    const double turn = Truthy(e[ground_mode]) ? 45 * s : 0;
    const auto direction = [&](BossPoint p, BossPoint q) {
        return Num(e.call(fn_point_direction, p.x, p.y, q.x, q.y));
    };
    for (int32_t i = game::ArrayLength(e[afterarray_x]) - 2; i > 4; --i) {
        const BossPoint r = Trail(e, i), f = Trail(e, i - 2), n = Trail(e, i - 4);
        const BossPoint m{(r.x + f.x) / 2, (r.y + f.y) / 2};
        const double a = direction(r, f) + 90, w = direction(f, n) + 90;
        const double hr = Half(e, i), hf = Half(e, i - 2);
        const BossPoint q1 = Along(e, f, w - 90 * s, hf), q2 = Along(e, r, a - 90 * s, hr);
        const BossPoint q3 = Along(e, r, a + 90 * s, hr), q4 = Along(e, f, w + 90 * s, hf);
        const double spacing = e[j] + e[move_speed];
        e[j] = spacing;
        if (!Ge(spacing, 38)) continue;
        e[j] = 0;
        if (i <= 6) {
            Sprite(e, 495, r.x + k, r.y, s, a + 90 * s);
            continue;
        }
        e.call(fn_draw_sprite_pos, 496, 0, q1.x + k, q1.y, q2.x + k, q2.y, q3.x + k, q3.y, q4.x + k, q4.y, 1);
        if (i == 10) {
            const BossPoint p = Along(e, m, a + 90 * s, 17);
            Sprite(e, 497, p.x + k, p.y, s, a + 90 * s + turn);
        }
        if (i == 14) {
            const BossPoint p = Along(e, m, a - 90 * s, 17);
            Sprite(e, 498, p.x + k, p.y, s, a + 90 * s);
        }
        if (i == 24) {
            const BossPoint p = Along(e, m, a + 90 * s, 17);
            Sprite(e, 499, p.x + k, p.y, s, a + 90 * s);
        }
    }
}

// The leaping body's record: it shares the serpent's hit points, is
// skipped by the weapons and never hurts by touch itself.
extern "C" void vsl_Object_NSenemy_0_011_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double hp = Truthy(global[boss_hp1]) ? 1 : 2000;
    e[enemy_hp] = hp;
    e[enemy_hp_temp] = e[enemy_hp];
    e[enemy_atk] = 22;
    e[invincible] = 2;
    e[enemy_id] = 8;
    e[experience] = 250;
    e[enemy_mp] = random_range(e, 8, 10);
    e[enemy_name] = "karuvetta";
    e[damage_category][5] = 0;
    e[attri_array] = game::ArrayLiteral({0, 5, 5, 5, 5, 10, 5});
    e[attri_number] = 1;
    e.line(1);
    for (const VarCell* zero : {&damage_flash, &flash_count, &dmage_shockwave, &shockwave_count})
        e[*zero] = 0;
    e[bv_image_blend] = kWhite;
    e[bv_image_speed] = 0;
    e[bv_image_index] = 0;
    BossArena(e, 5184, 6336, 4256);
    e[move_dir] = 225;
    e[move_speed] = 19;
    e[is_xscale] = 1;
    for (const VarCell* zero : {&ground_mode, &count, &shake_count})
        e[*zero] = 0;
    e.line(2);
    for (int32_t i = kTrail - 1; i >= 0; --i) {
        e[afterarray_x][i] = e[bv_x];
        e[afterarray_y][i] = e[bv_y];
    }
    for (const VarCell* zero : {&water_cate, &water_on_x1, &water_on_y1, &water_on_x2, &water_on_y2,
                                &water_count1, &water_count2, &first_sibuki, &boss_des_count})
        e[*zero] = 0;
}

// Frozen and blinking once the serpent has fallen; otherwise the hit
// reactions, then (outside the time stop) the flight, the trail, the
// rain and sweep near the view, the hand-back once deep, the water.
extern "C" void vsl_Object_NSenemy_0_011_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossFrameOpen(e, kOpening)) return;
    e.line(1);
    if (BossFallen(e)) {
        const double blink = e[boss_des_count] + 1;
        e[boss_des_count] = Ge(blink, 6) ? 2 : blink;
        if (!Exists(self, obj_NSenemy_0_012)) e.call(fn_instance_destroy);
        return;
    }
    BossHitReactions(e);
    if (EnemyTimeGate(e)) return;
    e.line(2);
    const double s = e[is_xscale];
    e[count] += 1;
    e[bv_depth] = e.of(obj_player_vision)[bv_depth] + 10;
    const double dir = e[move_dir], speed = e[move_speed];
    e[bv_x] += sin360(e, dir) * speed;
    e[bv_y] += cos360(e, dir) * speed;
    Steer(e, s);
    for (const auto& [ring, value] : {std::pair{&afterarray_x, &bv_x}, std::pair{&afterarray_y, &bv_y}}) {
        e[*ring] = e.script(vsl_Script_array_shift, e[*ring], 0, 70);
        e[*ring][0] = e[*value];
    }
    e[shake_count] += 1;
    e.line(3);
    const double top = e.of(obj_gauge)[yy];
    const double y = e[bv_y];
    if (Lt(y, top + 360 + 720)) NearView(e, s);
    if (Ge(y, top + 1080) && Exists(self, obj_NSenemy_0_010)) {
        e.of(obj_NSenemy_0_010)[camera_vs] = 0;
        e.of(obj_NSenemy_0_010)[jump_mode] = 0;
    }
    e.line(4);
    Water(e);
    Splashes(e);
    if (Gt(e[bv_y], top + 360 + 1080)) e.call(fn_instance_destroy);
    e[bv_image_speed] = 0;
}

// The ribbon, white while hit; nothing on the blink's dark steps.
KK_EVENT_OF(NSenemy_0_011, Draw_0, BossSerpentPicture(e, Ribbon))

// Nothing to leave behind: the serpent takes its hit parts back.
extern "C" void vsl_Object_NSenemy_0_011_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_011, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_011
