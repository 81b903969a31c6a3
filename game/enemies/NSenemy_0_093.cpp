// NSenemy_0_093, the flier 092's shot: it flies straight at 7 pixels a
// step (times the slow motion), sheds a spinning trail of sparks tinted
// pink and purple in turn, leaves the solid it was fired in, bursts at the
// first solid point after that and goes far outside the view. It hurts by
// touch and knocks the heroine the way it flies; nothing destroys it.
#include <cmath>

#include "game/effects/effect_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_093 {

game::Var effect_switch("effect_switch"), effect_rot("effect_rot");

constexpr double kBurst = 455, kSpark = 454;

double Pink(Ev& e) {
    return Num(e.call(fn_make_colour_rgb, 255, 11, 161));
}

// The burst where it meets a wall.
void Burst(Ev& e) {
    const int32_t burst = e.create(e[bv_x], e[bv_y], e[bv_depth] - 20, obj_total_effect_ob);
    e.of(burst)[bv_sprite_index] = kBurst;
    e.of(burst)[bv_image_xscale] = 0.75;
    e.of(burst)[bv_image_yscale] = 0.75;
    e.of(burst)[bv_image_blend] = Pink(e);
    e.call(fn_instance_destroy);
}

// A spark every third step, each turned 45 degrees on, the tint in turn.
void Trail(Ev& e) {
    e[effect_count] += 1;
    e[effect_rot] += 15;
    if (!Ge(e[effect_count], 1)) return;
    e[effect_count] = -2;
    e[effect_switch] += 1;
    if (Ge(e[effect_switch], 2)) e[effect_switch] = 0;
    const int32_t spark = e.create(e[bv_x], e[bv_y], e[bv_depth] + 1, obj_total_effect_ob);
    auto s = e.of(spark);
    s[bv_sprite_index] = kSpark;
    s[bv_image_blend] = Eq(e[effect_switch], 0) ? Pink(e) : Num(e.call(fn_make_colour_rgb, 121, 56, 203));
    s[bv_image_angle] = std::floor(random_range(e, 0, 4)) * 90;
    s[bv_image_xscale] = 0.75;
    s[bv_image_yscale] = 0.75;
    s[set_speed] = 2;
    s[set_dir] = e[effect_rot];
    s[set_speed_down] = 0.1;
    s[game::effects::depth_move] = 1;
}

// The shot's record; straight down at 7 until its flier aims it.
extern "C" void vsl_Object_NSenemy_0_093_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyShotCreate(e, {.record = {.hp = 20,
                                   .kind = 3,
                                   .atk = 29,
                                   .experience = 2,
                                   .mp = EnemyRange{1, 2},
                                   .invincible = 3,
                                   .attribute = -1},
                        .speed = 7});
    SetVars(e, {{first_count, 0},
                {first_col, 0},
                {effect_count, 0},
                {effect_switch, 0},
                {effect_rot, 0},
                {knockback_dir, 0}});
}

// The gates, the flight, the push and the facing, the walls, the trail.
extern "C" void vsl_Object_NSenemy_0_093_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyTimeGate(e)) return;
    e.line(1);
    if (EnemyOffScreen(e)) e.call(fn_instance_destroy);
    const double dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed * global[slow_speed];
    e[bv_y] += cos360(e, dir) * speed * global[slow_speed];
    const double h = sin360(e, dir) * speed;
    EnemyShotKnockback(e, h);
    if (Gt(h, 0)) e[bv_image_xscale] = -1;
    e.line(2);
    if (EnemyShotHitsWall(e)) Burst(e);
    Trail(e);
}

// Its own sprite, turned to its flight.
KK_EVENT_OF(NSenemy_0_093, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_093, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_093
