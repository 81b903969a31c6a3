// NSenemy_0_085, the walking dragon's breath: a puff that leaves its head
// small and fast, swells to half size, brakes to a halt while it rises and
// sheds pairs of embers and smoke, until its animation has played once or
// it has drifted far off screen. Its touch burns; nothing can destroy it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_085 {

constexpr double kEmber = 421, kSmoke = 416;

game::Var fire_atk("fire_atk");

// A pair of effects about the puff: an ember below it that sinks back
// behind the scene, and a puff of smoke above it.
void Shed(Ev& e) {
    e[effect_count] = random_range(e, -128, 0);
    const double ex = e[bv_x] + random_range(e, -16, 16);
    const double ey = e[bv_y] + 16 + random_range(e, -8, 8);
    const int32_t ember = e.create(ex, ey, 0, obj_total_effect_ob);
    e.of(ember)[bv_sprite_index] = kEmber;
    e.of(ember)[game::effects::depth_move] = 1;
    const double sx = e[bv_x] + random_range(e, -16, 16);
    const double sy = e[bv_y] + random_range(e, -40, 0);
    const int32_t smoke = e.create(sx, sy, 0, obj_total_effect_ob);
    e.of(smoke)[bv_sprite_index] = kSmoke;
}

// The breath's record (never hit, 30 burning damage on touch), its flight
// at 7 pixels a step, invisible until its first step, growing from 0.1.
extern "C" void vsl_Object_NSenemy_0_085_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyShotCreate(e, {.record = {.hp = 20,
                                   .kind = 3,
                                   .atk = 30,
                                   .experience = 2,
                                   .mp = EnemyRange{1, 2},
                                   .invincible = 3,
                                   .attribute = 1},
                        .speed = 7});
    SetVars(e, {{bv_image_xscale, 0}, {bv_image_yscale, 0}, {scale, 0.1}, {gravity_C, 0}});
    e[effect_count] = random_range(e, -128, 0);
    SetVars(e, {{fire_atk, 1}, {knockback_dir, 0}});
}

// Only the pause holds it (it burns on through scenes and the time stop):
// far off screen it goes; it swells, then rises, brakes, flies, pushes her
// its way, ends with its animation and sheds its effects.
extern "C" void vsl_Object_NSenemy_0_085_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(e)) e.call(fn_instance_destroy);
    e.line(1);
    if (Lt(e[scale], 0.5)) {
        e[scale] += 0.05;
    } else if (Gt(e[gravity_C], -2.5)) {
        e[gravity_C] -= 0.2;
    }
    if (Gt(e[set_speed], 0)) e[set_speed] -= 0.15;
    e[bv_image_xscale] = e[scale];
    e[bv_image_yscale] = e[scale];
    const double dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed;
    e[bv_y] += cos360(e, dir) * speed;
    e[bv_y] += e[gravity_C];
    EnemyShotKnockback(e, sin360(e, dir) * speed);
    e.line(2);
    if (Ge(e[bv_image_index], e[bv_image_number] - 0.5)) e.call(fn_instance_destroy);
    e[effect_count] += 1;
    if (Ge(e[effect_count], 1)) Shed(e);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_085, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_085
