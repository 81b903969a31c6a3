// majin_blood_wake_ob, a drop of boss 100's blood: it falls to the arena
// floor, splashes into a pool, and a red figure of the pouncing runner
// rises out of it; risen, it becomes that runner (NSenemy_0_002) in its red
// mode. It takes no part in the heroine's time stop. The rising figure is
// drawn on a 128 x 128 surface of its own, which it frees as it raises its
// enemy (the boss's death road frees those of the wakes it removes).
#include <cmath>
#include <cstdint>

#include "game/bosses/NSenemy_0_100.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/defeat_sequence.h"

using namespace vsl;

namespace game::bosses {

game::Var landing_xs("landing_xs"), landing_ys("landing_ys"), enemy_instance("enemy_instance"),
    blood_surf("blood_surf");

} // namespace game::bosses

namespace game::bosses::majin_blood_wake_ob {

constexpr double kWhite = 16777215, kRed = 255;
constexpr double kFigure = 480, kPool = 688, kRunner = obj_NSenemy_0_002;
constexpr double kFigureShader = 1;
constexpr double kSurfaceSize = 128;
// The landed steps of the splash, after which the figure rises.
constexpr double kSplash = 25;

// The drop's floor, its fall, the pool at rest, the figure to rise and its
// surface.
extern "C" void vsl_Object_majin_blood_wake_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{y_set_bottom, 672},
                {gravity_C, 1},
                {landing, 0},
                {landing_count, 0},
                {landing_xs, 0.25},
                {landing_ys, 0},
                {wake_on, 0},
                {wake_count, 0},
                {sprite_anim, kFigure},
                {enemy_instance, kRunner},
                {effect_count, 0}});
    e[blood_surf] = e.call(fn_surface_create, kSurfaceSize, kSurfaceSize);
}

// Falling faster to 5 pixels a step; on the floor it turns to her and
// splats.
void Fall(Ev& e) {
    if (Lt(e[gravity_C], 5)) e[gravity_C] += 0.05;
    e[bv_y] += e[gravity_C];
    if (Ge(e[bv_y], e[y_set_bottom])) {
        e[bv_y] = e[y_set_bottom];
        e[landing] = 1;
        e.script(vsl_Script_enemy_direction);
        e[bv_sprite_index] = e[sprite_anim];
        PlaySound(e, 152);
    }
}

// The pool splashes up tall and thin, then spreads; after 25 landed steps
// the figure begins to rise with a sound, the pool sinks and red smoke
// puffs every few steps.
void Pool(Ev& e) {
    e[bv_depth] = 490;
    e[landing_count] += 1;
    if (Le(e[landing_count], kSplash)) {
        if (Le(e[landing_count], 5)) {
            if (Lt(e[landing_ys], 1)) e[landing_ys] += 0.2;
        } else if (Lt(e[landing_xs], 1)) {
            e[landing_xs] += 0.05;
        }
        return;
    }
    if (Eq(e[wake_on], 0)) {
        e[wake_on] = 1;
        PlaySound(e, 236);
    }
    if (Gt(e[landing_ys], 0)) e[landing_ys] -= 0.01;
    e[effect_count] += 1;
    if (Ge(e[effect_count], 1)) {
        e[effect_count] = random_range(e, -5, -2);
        const double dx = random_range(e, -32, 32);
        const int32_t smoke = e.create(e[bv_x] + dx, e[bv_y], e[bv_depth] - 1, obj_black_smoke_effect_ob);
        e.of(smoke)[bv_image_blend] = kRed;
    }
}

// The figure rises a hundredth a step; risen, the runner stands in its
// place, red and turned as the wake landed, and the wake goes with its
// surface.
void Rise(Ev& e) {
    if (Lt(e[wake_count], 1)) {
        e[wake_count] += 0.01;
        return;
    }
    const int32_t runner =
        e.create(e[bv_x], e[bv_y] - 32, e[bv_depth], static_cast<int32_t>(e[enemy_instance]));
    e.of(runner)[bv_image_xscale] = e[bv_image_xscale];
    e.of(runner)[red_mode] = 1;
    if (e.call(fn_surface_exists, e[blood_surf])) e.call(fn_surface_free, e[blood_surf]);
    e.call(fn_instance_destroy);
}

// Paused it waits; else it falls or lies as a pool, and once the figure
// has begun to rise it rises.
extern "C" void vsl_Object_majin_blood_wake_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e.line(1);
    if (Eq(e[landing], 0))
        Fall(e);
    else
        Pool(e);
    e.line(2);
    if (Eq(e[wake_on], 1)) Rise(e);
}

// The risen share of the figure, head first, drawn on its surface through
// the figure's shader with its feet on row 96, the surface laid red over
// the floor line; then the pool over it, or the falling drop.
extern "C" void vsl_Object_majin_blood_wake_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!e.call(fn_surface_exists, e[blood_surf]))
        e[blood_surf] = e.call(fn_surface_create, kSurfaceSize, kSurfaceSize);
    e.line(1);
    e.call(fn_surface_set_target, e[blood_surf]);
    e.call(fn_draw_clear_alpha, kWhite, 0);
    e.call(fn_shader_set, kFigureShader);
    const double w = std::fabs(e[bv_sprite_width]), h = e[bv_sprite_height] * e[wake_count];
    e.call(fn_draw_sprite_part_ext, e[sprite_anim], 0, 0, 0, w, h, 64 - w * 0.5 * e[bv_image_xscale], 96 - h,
           e[bv_image_xscale], 1, kWhite, 1);
    e.call(fn_shader_reset);
    e.call(fn_surface_reset_target);
    e.line(2);
    e.call(fn_draw_surface_ext, e[blood_surf], e[bv_x] - 64, e[bv_y] - 96, 1, 1, 0, kRed, 1);
    if (Eq(e[landing], 1))
        e.call(fn_draw_sprite_ext, kPool, 0, e[bv_x], e[bv_y], e[landing_xs], e[landing_ys], 0, kWhite, 1);
    else
        e.call(fn_draw_self);
}

// Only the inherited event.
KK_EVENT_OF(majin_blood_wake_ob, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::majin_blood_wake_ob
