// NSenemy_0_031, the turret's small shot: it flies off in the direction the
// turret gave it, slows quickly to half a pixel a step, grows from half to
// full size, lives 50 steps, fades in 20 and is gone. It hurts by touch
// and cannot be hit. Only the pause stops it; it is removed at once when
// it leaves the view widened by 320 and 180 pixels.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_031 {

constexpr double kGreen = 65280;

// The shot's record (it cannot be hit), its flight at rest and a quarter
// turn of the picture at random.
extern "C" void vsl_Object_NSenemy_0_031_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyShotCreate(
        e,
        {.record = {.hp = 20, .kind = 3, .atk = 22, .experience = 2, .mp = EnemyRange{1, 2}, .invincible = 3},
         .speed = 7,
         .tiles = false});
    e[scale] = 0.5;
    e[life] = 50;
    e[alpha] = 1;
    const double quarter = std::floor(random_range(e, 0, 4));
    e[bv_image_angle] = quarter * 90;
}

// Flight, growth, life and fading, green.
extern "C" void vsl_Object_NSenemy_0_031_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e.line(1);
    if (EnemyOffScreen(e)) e.call(fn_instance_destroy);
    const double dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed;
    e[bv_y] += cos360(e, dir) * speed;
    if (Gt(speed, 0.5)) e[set_speed] = speed - 0.5;
    if (Lt(e[scale], 1)) e[scale] += 0.01;
    e.line(2);
    const double left = e[life];
    if (Gt(left, 0)) {
        e[life] = left - 1;
    } else {
        e[invincible] = 2;
        const double fade = e[alpha];
        if (Gt(fade, 0)) {
            e[alpha] = fade - 0.05;
        } else {
            e.call(fn_instance_destroy);
        }
    }
    e[bv_image_alpha] = e[alpha];
    e[bv_image_xscale] = e[scale];
    e[bv_image_yscale] = e[scale];
    e[bv_image_blend] = kGreen;
}

// Itself, as it stands.
KK_EVENT_OF(NSenemy_0_031, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_031, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_031
