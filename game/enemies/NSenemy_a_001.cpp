// NSenemy_a_001, an element beam: a hazard stretched from its start node to
// an end node (`xpos`, `ypos`) away, of the wind (blue, 0) or the fire
// (orange, 1) element, so that it spares the heroine while her spirit is of
// its element. Nothing hurts it. Its mask is stretched and turned along the
// beam each step; a beam given a `move_array` slides, nodes and all, from
// point to point of it for ever, easing in and out. The stage controllers
// make the beams with their cells and clear them.
#include <cmath>

#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_a_001 {

game::Var par_array1("par_array1"), par_rot1("par_rot1"), par_rot2("par_rot2"), move_start("move_start"),
    move_xspeed("move_xspeed"), move_yspeed("move_yspeed"), move_speed_max("move_speed_max"),
    move_array("move_array"), move_on("move_on"), move_left("move_left"), move_up("move_up"),
    move_down("move_down"), move_right("move_right"), width_end("width_end"), height_end("height_end");

constexpr double kNode = 430, kGlow = 565, kFireParticle = 493, kWindParticle = 494;
constexpr double kWhite = 16777215;

// The beam's length and its direction (0 down, 90 right) from the start
// node to the end node.
struct Beam {
    double length, dir;
};
Beam Measure(Ev& e) {
    const double x = e[bv_x], y = e[bv_y], ex = x + e[xpos], ey = y + e[ypos];
    return {Num(e.call(fn_point_distance, x, y, ex, ey)), Num(e.call(fn_point_direction, x, y, ex, ey)) + 90};
}

// The record: harmful to touch, skipped by her weapons; a wind beam 128
// long straight down until its maker says otherwise, still, its particles
// not laid out yet.
extern "C" void vsl_Object_NSenemy_a_001_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 2,
                    .kind = 3,
                    .atk = 32,
                    .experience = 2,
                    .invincible = 3,
                    .attri = {0, 0, 0, 0, 0, 0, 0},
                    .attribute = 0,
                    .redBar = false});
    e.line(1);
    SetVars(e, {{xpos, 0}, {ypos, 128}, {anim_count, 0}});
    e[color] = Rgb(e, 169, 197, 255);
    e[attribute] = 0;
    e[par_array1] = game::ArrayLiteral({});
    e[par_rot1] = random_range(e, 0, 360);
    e[par_rot2] = random_range(e, 0, 360);
    SetVars(e, {{first_on, 0}, {move_start, 0}, {move_xspeed, 0}, {move_yspeed, 0}, {move_speed_max, 1},
                {move_count, 0}});
    e[move_array] = game::ArrayLiteral({});
    e[move_on] = 1;
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    SetVars(e, {{temp_x, 0}, {temp_y, 0}, {move_left, 0}, {move_up, 0}, {move_down, 0}, {move_right, 0},
                {width_end, 0}, {height_end, 0}});
}

// One axis's speed on a leg: eased up by 0.025 a step, held to a tenth of
// what is left, never below 0.2 nor above the cap (the slow motion slows
// all but the floor).
void Ease(Ev& e, const VarCell& speed, double left, double s) {
    if (Lt(e[speed], 0.1 * left)) e[speed] += 0.025 * s;
    if (Gt(e[speed], 0.1 * left)) e[speed] = 0.1 * left * s;
    if (Lt(e[speed], 0.2)) e[speed] = 0.2;
    if (Gt(e[speed], e[move_speed_max] * s)) e[speed] = e[move_speed_max] * s;
}

// One step of the travel towards the current point of `move_array`.
void Travel(Ev& e) {
    const double n = RoundHalfEven(Num(e.call(fn_array_length_1d, e[move_array])) * 0.5);
    const auto at = static_cast<int32_t>(static_cast<double>(e[move_count]) * 2);
    const double tx = e[move_array][at], ty = e[move_array][at + 1];
    const double s = global[slow_speed];
    if (Eq(e[move_start], 0)) {
        if (Lt(e[temp_x], tx)) e[move_left] = 1;
        if (Gt(e[temp_x], tx)) e[move_right] = 1;
        if (Lt(e[temp_y], ty)) e[move_down] = 1;
        if (Gt(e[temp_y], ty)) e[move_up] = 1;
        e[move_start] = 1;
    }
    const bool left = Truthy(e[move_left]), right = Truthy(e[move_right]);
    const bool down = Truthy(e[move_down]), up = Truthy(e[move_up]);
    if (left || right) Ease(e, move_xspeed, std::fabs(tx - e[temp_x]), s);
    if (down || up) Ease(e, move_yspeed, std::fabs(ty - e[temp_y]), s);
    const double vx = e[move_xspeed], vy = e[move_yspeed];
    if (left && Lt(e[temp_x], tx)) {
        e[temp_x] += vx;
        e[x_move] = vx;
    }
    if (right && Gt(e[temp_x], tx)) {
        e[temp_x] -= vx;
        e[x_move] = -vx;
    }
    if (down && Lt(e[temp_y], ty)) {
        e[temp_y] += vy;
        e[y_move] = vy;
    }
    if (up && Gt(e[temp_y], ty)) {
        e[temp_y] -= vy;
        e[y_move] = -vy;
    }
    if ((left && Ge(e[temp_x], tx)) || (right && Le(e[temp_x], tx))) e[temp_x] = tx;
    if ((down && Ge(e[temp_y], ty)) || (up && Le(e[temp_y], ty))) e[temp_y] = ty;
    if (Eq(e[temp_x], tx)) e[width_end] = 1;
    if (Eq(e[temp_y], ty)) e[height_end] = 1;
    if (Truthy(e[width_end]) && Truthy(e[height_end])) {
        for (const VarCell* clear :
             {&width_end, &height_end, &move_start, &move_left, &move_up, &move_down, &move_right})
            e[*clear] = 0;
        e[move_count] += 1;
        if (Ge(e[move_count], n)) e[move_count] = 0;
    }
}

// Its animation held; held while paused, and (after following her depth)
// in the time stop; the element's colour, the mask along the beam, the
// particles' phases and their layout once, the travel and the place.
extern "C" void vsl_Object_NSenemy_a_001_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_image_speed] = 0;
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    if (Exists(e.self, obj_player)) e[bv_depth] = e.of(obj_player)[bv_depth] - 10;
    if (Truthy(e.script(vsl_Script_theworld))) return;
    e.line(1);
    e[anim_count] += 1;
    if (Eq(e[attribute], 0)) {
        e[color] = Rgb(e, 169, 197, 255);
        e[attri_number] = 0;
    } else {
        e[color] = Rgb(e, 255, 148, 53);
        e[attri_number] = 1;
    }
    const Beam b = Measure(e);
    e[bv_image_yscale] = b.length / 32;
    e[bv_image_angle] = b.dir;
    e[par_rot1] += 1.2;
    e[par_rot2] -= 1.5;
    e.line(2);
    if (Eq(e[first_on], 0)) {
        const double ax = sin360(e, b.dir), ay = cos360(e, b.dir);
        for (double i = 0; Lt(i, b.length / 10); i += 1) {
            const auto at = static_cast<int32_t>(i * 3);
            e[par_array1][at] = ax * 10 * i;
            e[par_array1][at + 1] = ay * 10 * i;
            e[par_array1][at + 2] = Eq(std::floor(random_range(e, 0, 1.99)), 0) ? 1 : -1;
        }
        e[first_on] = 1;
    }
    e.line(3);
    if (Gt(Num(e.call(fn_array_length_1d, e[move_array])), 0) && Truthy(e[move_on])) Travel(e);
    e[bv_x] = e[start_x] + e[temp_x];
    e[bv_y] = e[start_y] + e[temp_y];
}

// One glow at a node, shifted across the beam.
void Glow(Ev& e, double x, double y, double cx, double cy, double w, double scale, double angle, double colour,
          double alpha) {
    e.call(fn_draw_sprite_ext, kGlow, 0, x + cx * w * 0.5, y + cy * w * 0.5, scale, scale, angle, colour, alpha);
}

// Its two nodes, their pulsing glows and two layers of particles wobbling
// across the beam and swaying along it (most in its middle); nothing far
// off view.
extern "C" void vsl_Object_NSenemy_a_001_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 320, 320)) return;
    e.line(1);
    const Beam b = Measure(e);
    const double ax = sin360(e, b.dir), ay = cos360(e, b.dir);
    const double cx = sin360(e, b.dir + 90), cy = cos360(e, b.dir + 90);
    const double x = e[bv_x], y = e[bv_y], ex = x + ax * b.length, ey = y + ay * b.length;
    const double n = Num(e.call(fn_array_length_1d, e[par_array1])) / 3;
    const double count = e[anim_count], r1 = e[par_rot1], r2 = e[par_rot2];
    const double s = sin360(e, count * 45);
    const double pulse = Eq(e[attribute], 0)
                             ? Rgb(e, std::trunc(212 + 43 * s), std::trunc(226 + 29 * s), 255)
                             : Rgb(e, 255, std::trunc(201 + 53 * s), std::trunc(154 + 101 * s));
    const double sprite = Eq(e[attribute], 1) ? kFireParticle : kWindParticle;
    const double node = std::trunc(count * 0.5), colour = e[color];
    e.call(fn_draw_sprite_ext, kNode, node, x, y, 1, 1, 0, colour, 1);
    e.call(fn_draw_sprite_ext, kNode, node, ex, ey, 1, 1, 0, colour, 1);
    e.line(2);
    const double outer = 0.5 + 0.25 * sin360(e, count * 30);
    Glow(e, x, y, cx, cy, 8 * sin360(e, r1 * 2), 1, -count, pulse, outer);
    Glow(e, ex, ey, cx, cy, 8 * sin360(e, r1 * 2 + n * 20), 1, -count, pulse, outer);
    e.line(3);
    // A layer: across by `across` at `phase` + `step` a particle, along by
    // `along` at `phase2` + `step2` a particle.
    const auto layer = [&](double r, double across, double step, double along, double step2) {
        for (double i = 0; Lt(i, n); i += 1) {
            const auto at = static_cast<int32_t>(i * 3);
            const double env = sin360(e, i * 180 / n);
            const double w = across * sin360(e, r * 2 + step * i);
            const double sway = along * sin360(e, r * 1.5 + step2 * i) * env;
            e.call(fn_draw_sprite_ext, sprite, std::trunc(count * 0.75 + 30 * i),
                   x + static_cast<double>(e[par_array1][at]) + cx * w + ax * sway,
                   y + static_cast<double>(e[par_array1][at + 1]) + cy * w + ay * sway, e[par_array1][at + 2], 1, 0,
                   kWhite, 1);
        }
    };
    layer(r1, 8, 20, 30, 10);
    layer(r2, 12, 25, 40, 7.5);
    e.line(4);
    Glow(e, x, y, cx, cy, 12 * sin360(e, r2 * 2), 0.5, count, pulse, 1);
    Glow(e, ex, ey, cx, cy, 12 * sin360(e, r2 * 2 + n * 25), 0.5, count, pulse, 1);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_a_001, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_a_001
