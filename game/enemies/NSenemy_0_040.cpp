// NSenemy_0_040, the knock-back shot of the distance-keeping walker
// (NSenemy_0_039): it flies straight at 10 pixels a step, throws the
// heroine into the strong knock-back when it touches her, passes through
// her, and breaks on terrain, leaving a lingering image and a sound.
// Weapons pass through it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_040 {

constexpr double kBrokenImage = 129, kBreakSound = 124;

game::Var super_knockback("super_knockback");

// Terrain 6 pixels ahead: a still image of the shot stays behind, 20 depth
// units nearer, and the shot is gone with a sound.
void Break(Ev& e) {
    const int32_t image = e.create(e[bv_x], e[bv_y], e[bv_depth] - 20, obj_zeva_knife_deseffect);
    e.of(image)[bv_sprite_index] = kBrokenImage;
    e.of(image)[bv_image_angle] = e[bv_image_angle];
    e.of(image)[bv_image_speed] = 0;
    e.of(image)[bv_image_index] = 0;
    e.call(fn_instance_destroy);
    e.callIfPresent(fn_audio_play_sound, kBreakSound, 10, 0);
}

// The shot's record (never hit, 25 damage on touch), then its flight at
// 10 pixels a step and the strong knock-back.
extern "C" void vsl_Object_NSenemy_0_040_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyShotCreate(e, {.record = {.hp = 20,
                                   .atk = 25,
                                   .experience = 2,
                                   .category = false,
                                   .invincible = 3,
                                   .attri = {5, 0, 4, 5, 5, 5, 5}},
                        .speed = 10,
                        .lineAfterTiles = true});
    e[knockback_dir] = 0;
    e[super_knockback] = 1;
}

// Only the pause holds it: it leaves far off screen, flies on, turns its
// picture along its flight and breaks on terrain ahead.
extern "C" void vsl_Object_NSenemy_0_040_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(e)) e.call(fn_instance_destroy);
    e.line(1);
    const double dir = e[set_dir], speed = e[set_speed];
    const double h = sin360(e, dir) * speed;
    e[bv_x] += h;
    e[bv_y] += cos360(e, dir) * speed;
    EnemyShotKnockback(e, h);
    e[bv_image_angle] = dir - 90;
    e.line(2);
    const double ax = e[bv_x] + sin360(e, dir) * 6;
    const double ay = e[bv_y] + cos360(e, dir) * 6;
    if (EnemySolid(e, ax, ay)) Break(e);
    e[bv_image_index] = 0;
}

// Its own sprite as it stands.
KK_EVENT_OF(NSenemy_0_040, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_040, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_040
