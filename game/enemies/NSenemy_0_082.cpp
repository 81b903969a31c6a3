// NSenemy_0_082, the phantom flier of stage 2: while the heroine looks at
// it, it hangs back faded out and unhittable about 128 pixels beside her on
// its own side, its box three times as wide; when she turns her back it
// fades in over 20 steps, becomes hittable and drifts at her. Its touch is
// electric: it stuns and holds her in a long hit stop. Six dark
// after-images swirl about its recent path and a red double line trails
// from its eyes.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_082 {

constexpr double kStill = 625, kMoving = 626, kTurning = 627, kShadow = 430;
constexpr double kWhite = 16777215;

game::Var _xscale("_xscale"), dark_rot("dark_rot"), me_dis_x("me_dis_x"),
    me_dis_y("me_dis_y"), afterarray_me_x("afterarray_me_x"), afterarray_me_y("afterarray_me_y"),
    image_xs("image_xs"), anim_change("anim_change"), hit_stop_atk("hit_stop_atk"), stun_atk("stun_atk"),
    thunder_atk("thunder_atk");

// A ring of n copies of a value.
ScriptValue Copies(Ev& e, double value, int32_t n) {
    ScriptValue ring = game::ArrayLiteral({});
    const game::Value v = value;
    for (int32_t i = 0; i < n; ++i)
        ScriptValue_SetIndexed(&ring, &v, i);
    return ring;
}

// Pushes the value onto the front of a ring of `length` + 1 entries.
void Push(Ev& e, const VarCell& ring, double length, double value) {
    e[ring] = e.script(vsl_Script_array_shift, e[ring], 0, length);
    e[ring][0] = value;
}

// The charge and the hover: attacking, hittable and fading in while it
// drifts at a point 48 above her, until she faces it; hovering, drifting to
// its point beside her on its side and fading out, until she turns away.
void Mood(Ev& e, double px, double py, double facing) {
    if (e[attack]) {
        e[invincible] = 0;
        if (Lt(e[attack_count], 1)) e[attack_count] += 0.05;
        e[move_dis_y] = py - 48;
        e[move_dis_x] = px;
        const bool left = Eq(e[image_xs], -1);
        if ((left && Eq(facing, -1)) || (!left && Eq(facing, 1))) e[attack] = 0;
        return;
    }
    const double r = e[random_r_];
    e[move_dis_y] = py - 64 + e[y_span] + 64 * cos360(e, r);
    if (!Eq(e[image_xs], -1)) {
        e[move_dis_x] = px + 128 + 16 * sin360(e, r) + e[x_span];
        if (Eq(facing, -1)) e[attack] = 1;
    }
    if (Eq(e[image_xs], -1)) {
        e[move_dis_x] = px - 128 + 16 * sin360(e, r) + e[x_span];
        if (Eq(facing, 1)) e[attack] = 1;
    }
    if (Gt(e[attack_count], 0)) e[attack_count] -= 0.05;
    if (Lt(e[attack_count], 0.5)) e[invincible] = 3;
}

// The pose: the turning sprite played forwards over 40 steps as it starts
// to move, backwards as it stops.
void Pose(Ev& e, double drift) {
    if (Ge(std::fabs(drift) - 0.5, 0)) {
        if (Ge(e[anim_change], 4)) {
            e[bv_sprite_index] = kMoving;
        } else {
            e[anim_change] += 0.1;
            if (Gt(e[anim_change], 0)) {
                e[bv_sprite_index] = kTurning;
                e[bv_image_index] = e[anim_change];
            }
        }
        return;
    }
    if (Le(e[anim_change], 0)) {
        e[bv_sprite_index] = kStill;
    } else {
        e[anim_change] -= 0.1;
        if (Lt(e[anim_change], 4)) {
            e[bv_sprite_index] = kTurning;
            e[bv_image_index] = e[anim_change];
        }
    }
}

// The eyes' point on the sprite now shown.
void Eyes(Ev& e) {
    const double sprite = e[bv_sprite_index], f = std::floor(e[bv_image_index]);
    const double x = e[bv_x], y = e[bv_y], side = e[image_xs];
    if (Eq(sprite, kStill)) {
        e[me_dis_x] = x - 5 * side;
        e[me_dis_y] = y - 31;
    } else if (Eq(sprite, kTurning)) {
        e[me_dis_x] = x - (5 + 1.1 * f) * side;
        e[me_dis_y] = y - 31 + f;
    } else if (Eq(sprite, kMoving)) {
        e[me_dis_x] = x - 14 * side;
        e[me_dis_y] = y - 27;
    }
}

// The awake step: facing, mood, the eased drift, the wobble about its
// anchor, the pose, the eyes, the rings, its box by the charge.
void Behaviour(Ev& e) {
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    const double facing = e.of(obj_player)[_xscale];
    e[image_xs] = Lt(e[bv_x], px) ? -1 : 1;
    Mood(e, px, py, facing);
    const double s = global[slow_speed];
    e[move_x] = EnemyEase(e[move_x], e[move_dis_x], e[temp_x], 0.1, s);
    e[move_y] = EnemyEase(e[move_y], e[move_dis_y], e[temp_y], 0.02, s);
    e[move_speed] = 1 + e[attack_count];
    double drift = 0;
    if (e[free_move]) {
        e[random_r_] += 1;
        const double speed = e[move_speed];
        drift = e[move_x] * speed * 0.1;
        e[temp_x] += e[move_x] * speed * 0.1;
        e[temp_y] += e[move_y] * speed * 0.1;
        const double h = e[huwahuwa_round] + 0.5;
        e[huwahuwa_round] = h;
        e[bv_x] = e[temp_x] + sin360(e, h) * 32 * cos360(e, 1.5 * h);
        e[bv_y] = e[temp_y] + cos360(e, 2 * h) * 16 * sin360(e, 1.25 * h);
    }
    Pose(e, drift);
    Eyes(e);
    Push(e, afterarray_x, 20, e[bv_x]);
    Push(e, afterarray_y, 20, e[bv_y]);
    Push(e, afterarray_me_x, 51, e[me_dis_x]);
    Push(e, afterarray_me_y, 51, e[me_dis_y]);
    const double charge = e[attack_count];
    e[bv_image_xscale] = 3 - 2 * charge;
    e[bv_image_yscale] = 1.5 - 0.5 * charge;
    e[dark_rot] += 1;
    e[anim] += 1;
    e[alpha] = 0.8 * charge;
}

// The combat record (50 hit points, passed by her weapons until it
// charges), the hover state with its fixed random offsets, the rings of
// its path and its eyes, and the electric touch.
extern "C" void vsl_Object_NSenemy_0_082_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 50,
                    .atk = 24,
                    .experience = 4,
                    .category = false,
                    .mp = EnemyRange{10, 15},
                    .invincible = 3,
                    .attri = {5, 5, 5, 5, 5, 5 + EnemySeeded(e, 3.9), 0},
                    .terrain = true});
    e.line(1);
    SetVars(e, {{frame_on, 0}, {attack, 0}, {attack_count, 0}});
    e[y_span] = random_range(e, -32, 32);
    e[x_span] = random_range(e, -96, 96);
    SetVars(e, {{move_dis_x, 0}, {move_dis_y, 0}, {move_x, 0}, {move_y, 0}});
    const double x = e[bv_x], y = e[bv_y];
    e[temp_x] = x;
    e[temp_y] = y;
    SetVars(e, {{huwahuwa_round, 1000}, {anim, 0}, {free_move, 1}, {random_r_, 0}});
    e.line(2);
    e[afterarray_x] = Copies(e, x, 21);
    e[afterarray_y] = Copies(e, y, 21);
    SetVars(e, {{alpha, 0}, {move_speed, 0}, {dark_rot, 0}});
    e[me_dis_x] = x - 5;
    e[me_dis_y] = y - 31;
    e[afterarray_me_x] = Copies(e, x - 5, 51);
    e[afterarray_me_y] = Copies(e, y - 31, 51);
    SetVars(e, {{image_xs, 1}, {anim_change, 0}, {hit_stop_atk, 30}, {stun_atk, 100}, {thunder_atk, 1}});
}

// The frame (depth 0, the orbs at death, asleep until seen and awake
// while it charges), then the awake step.
extern "C" void vsl_Object_NSenemy_0_082_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 0,
                       .death = {.orbs = 15, .coins = 8},
                       .offScreen = false,
                       .latch = true,
                       .window = {.heldBy = &attack},
                       .sleeps = true,
                       .behaviour = Behaviour});
}

// The body once more, white under the flash.
void Flashed(Ev& e) {
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x] + e[dmage_shockwave], e[bv_y],
           e[image_xs], 1, e[bv_image_angle], kWhite, 1);
}

// Six dark after-images swirling about its path, lining up into a column
// as it charges; the body in a pulsing grey at its alpha, with the flash;
// the red double trail of its eyes.
extern "C" void vsl_Object_NSenemy_0_082_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    e.line(1);
    const double a = e[attack_count], anim_ = e[anim];
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t j = 12 - 2 * i;
        const double c = e[huwahuwa_round] * 0.25, s = 64 * (1 - a);
        const double sx = e[afterarray_x][j] + sin360(e, 1.2 * c + 60 * i) * s * cos360(e, 3 * c + 30 * i);
        const double sy = e[afterarray_y][j] + cos360(e, 2.5 * c + 30 * i) * s * sin360(e, 2 * c + 60 * i) +
                          (-32 + 10.6666666666667 * i) * a;
        e.call(fn_draw_sprite_ext, kShadow, anim_ + 10 * i, sx, sy, 2 - a, 2 - a, 90 * i, 0, 0.75 - 0.25 * a);
    }
    e.line(2);
    const double g = 96 + sin360(e, e[dark_rot] * 2.5) * 63;
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x] + e[dmage_shockwave], e[bv_y],
           e[image_xs], 1, e[bv_image_angle], e.call(fn_make_colour_rgb, g, g, g), e[alpha]);
    EnemyFlashPass(e, Flashed);
    e.line(3);
    e.call(fn_draw_set_colour, 255);
    for (int32_t i = 0; i < 50; ++i) {
        e.call(fn_draw_set_alpha, 0.5 - 0.01 * i);
        const double x0 = e[afterarray_me_x][i], y0 = e[afterarray_me_y][i];
        const double x1 = e[afterarray_me_x][i + 1], y1 = e[afterarray_me_y][i + 1];
        e.call(fn_draw_line, x0 - 2, y0, x1 - 2, y1);
        e.call(fn_draw_line, x0 + 2, y0, x1 + 2, y1);
    }
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_draw_set_colour, kWhite);
}

// Nothing: the phantom's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_082_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_082, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_082
