// NSenemy_0_152, the thrown knife of the stage-3 knife thrower (NSenemy_0_151)
// and of the stage-3 boss: it flies straight along `set_dir` at `set_speed`
// (10 unless the thrower sets it), hurts the heroine on touch and knocks
// her back the way it flies, passes out of the wall it was thrown from,
// and on striking a wall turns into a spent knife that springs back off it.
// Only the pause holds it: it flies on through the heroine's time stop.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_152 {

constexpr double kStrikeSound = 124;

// The strike: a sound, and a spent knife where it struck, turned as the
// knife was and drifting back off the wall by a tenth of its step.
void Strike(Ev& e, double h) {
    PlaySound(e, kStrikeSound);
    const int32_t drop = e.create(e[bv_x], e[bv_y], 0, obj_dakueru_knife_drop);
    e.of(drop)[velocity_X] = -(h * 0.1);
    e.of(drop)[bv_image_angle] = e[bv_image_angle];
    e.call(fn_instance_destroy);
}

// The knife's record (never hit, 29 damage on touch), then its flight
// straight down at 10 pixels a step until the thrower aims it.
extern "C" void vsl_Object_NSenemy_0_152_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyShotCreate(e, {.record = {.hp = 20,
                                   .kind = 3,
                                   .atk = 29,
                                   .experience = 2,
                                   .mp = EnemyRange{1, 2},
                                   .invincible = 3,
                                   .attri = {5, 0, 4, 5, 5, 5, 5}},
                        .speed = 10,
                        .lineAfterTiles = true});
    SetVars(e, {{fire_random, 0}, {random_r_, 0}, {first_count, 0}, {first_col, 0}, {knockback_dir, 0}});
}

// Far off screen it goes (finishing the step); it flies, knocks back the
// way it flies, turns its picture along its flight and, once out of the
// wall it left, strikes the first wall its point meets.
extern "C" void vsl_Object_NSenemy_0_152_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(e)) e.call(fn_instance_destroy);
    e.line(1);
    const double dir = e[set_dir], speed = e[set_speed];
    const double h = sin360(e, dir) * speed;
    e[bv_x] += h;
    e[bv_y] += cos360(e, dir) * speed;
    EnemyShotKnockback(e, h);
    e[bv_image_angle] = dir + 90;
    e.line(2);
    if (EnemyShotHitsWall(e)) Strike(e, h);
}

// Its own sprite as it stands.
KK_EVENT_OF(NSenemy_0_152, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_152, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_152
