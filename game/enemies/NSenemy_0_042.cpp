// NSenemy_0_042, the returning shot of the boomerang walker (NSenemy_0_038):
// it leaves straight ahead, turns towards the heroine by 2 degrees a step,
// brakes to a standstill, hangs, and after 60 steps flies straight back at
// its thrower, speeding up again. It hums while it flies, louder the
// nearer it is to her. Weapons pass through it; it flies through walls.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_042 {

game::Var move_rot("move_rot");

// The shot's record (never hit, 30 damage on touch), then its flight:
// full speed 7, no braking yet, no thrower until the thrower sets it.
extern "C" void vsl_Object_NSenemy_0_042_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyShotCreate(e, {.record = {.hp = 20,
                                   .atk = 30,
                                   .experience = 2,
                                   .category = false,
                                   .invincible = 3,
                                   .attri = {5, 0, 4, 5, 5, 5, 5}},
                        .speed = 7,
                        .lineAfterTiles = true});
    e[move_count] = 0;
    e[move_rot] = 0;
    e[master_ob] = -1;
    e[knockback_dir] = 0;
    e[bv_image_xscale] = 1;
}

// Only the pause holds it (not the heroine's time stop, nor slow motion):
// it leaves far off screen, moves on the heading of the step before, homes
// on her middle, brakes from 20 to 60 and then turns straight for home.
extern "C" void vsl_Object_NSenemy_0_042_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(e)) e.call(fn_instance_destroy);
    e.line(1);
    const double dir = e[set_dir];
    const double speed = e[set_speed] * cos360(e, e[move_rot]);
    const double h = sin360(e, dir) * speed;
    e[bv_x] += h;
    e[bv_y] += cos360(e, dir) * speed;
    EnemyShotKnockback(e, h);
    e.line(2);
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    const double towards = Num(e.call(fn_point_direction, e[bv_x], e[bv_y], px, py - 32)) + 90;
    e[set_dir] = e.script(vsl_Script_homing_first360, e[set_dir], towards, 2);
    e[move_count] += 1;
    const double count = e[move_count];
    if (Ge(count, 20) && Lt(count, 60) && Lt(e[move_rot], 90)) e[move_rot] += 4.5;
    if (Ge(count, 60)) {
        if (Gt(e[move_rot], 0)) e[move_rot] += -4.5;
        const ScriptValue master = e[master_ob];
        if (e.call(fn_instance_exists, master)) {
            const int32_t thrower = IdOf(master);
            const double home =
                Num(e.call(fn_point_direction, e[bv_x], e[bv_y], e.of(thrower)[bv_x], e.of(thrower)[bv_y]));
            e[set_dir] = home + 90;
        }
    }
    e.line(3);
    EnemyShotHum(e, px, py);
}

// Its own sprite as it stands.
KK_EVENT_OF(NSenemy_0_042, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_042, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_042
