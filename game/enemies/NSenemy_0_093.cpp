// NSenemy_0_093, the flier 092's shot: it flies straight at 7 pixels a
// step (times the slow motion), sheds a spinning trail of sparks tinted
// pink and purple in turn, leaves the solid it was fired in, bursts at the
// first solid point after that and goes far outside the view. It hurts by
// touch and knocks the heroine the way it flies; nothing destroys it.
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_093 {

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
    if (EnemyShotHitsWall(e)) EnemyShotPinkBurst(e);
    EnemyShotSpinTrail(e, {255, 11, 161}, {121, 56, 203});
}

// Its own sprite, turned to its flight.
KK_EVENT_OF(NSenemy_0_093, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_093, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_093
