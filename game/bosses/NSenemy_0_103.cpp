// NSenemy_0_103, boss 100's returning shot: thrown sideways while it falls,
// it brakes, turns and comes back across the arena faster than it left, its
// fall slowing to a pixel a step, with a trail of sparks in its element's
// colours (the wind element blue, the fire element orange). It bursts on the
// first terrain it meets once out of what it started in, and goes off view
// only after 120 steps. The heroine guards it in its own element (and
// drinks 20 magic); it cannot be hurt. Paused or in the time stop it stands.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"
#include "game/enemies/common/enemy_shot.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_103 {

// The shot record (35 contact damage, neutral to every element), the
// magic it gives when guarded, the level's tiles, and its throw: 2 pixels a
// step down until the boss sets its speeds, side and element.
extern "C" void vsl_Object_NSenemy_0_103_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossShotRecord(e, 35, 3, -1, false, {5, 5, 5, 5, 5, 5, 5});
    e[drain_atk] = 20;
    e[atk_on] = 0;
    EnemyCollisionTiles(e);
    SetVars(e, {{x_velo, 0},
                {y_velo, 2},
                {serial_number, 0},
                {count, 0},
                {first_count, 0},
                {first_col, 0},
                {effect_count, 0},
                {effect_switch, 0},
                {effect_rot, 0},
                {knockback_dir, 0}});
}

// From its fifth step it steers towards its side (side 0 the left) by 0.1
// a step up to 7, and while it moves that way its fall slows by 0.05 down
// to 1.
void Steer(Ev& e) {
    if (Eq(e[serial_number], 0)) {
        if (Gt(e[x_velo], -7)) e[x_velo] -= 0.1;
        if (Lt(e[x_velo], 0) && Gt(e[y_velo], 1)) e[y_velo] -= 0.05;
        return;
    }
    if (Lt(e[x_velo], 7)) e[x_velo] += 0.1;
    if (Gt(e[x_velo], 0) && Gt(e[y_velo], 1)) e[y_velo] -= 0.05;
}

// Paused or in the time stop it stands; off view it goes once 120 steps
// old; it flies, steers, takes its knock-back side and facing, bursts on
// terrain and trails its sparks.
extern "C" void vsl_Object_NSenemy_0_103_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyTimeGate(e)) return;
    e.line(1);
    if (Ge(e[count], 120) && EnemyOffScreen(e)) e.call(fn_instance_destroy);
    e[bv_x] += e[x_velo];
    e[bv_y] += e[y_velo];
    e[count] += 1;
    if (Ge(e[count], 5)) Steer(e);
    const double h = e[x_velo];
    EnemyShotKnockback(e, h);
    e[bv_image_xscale] = Lt(h, 0) ? -1 : 1;
    e.line(2);
    if (EnemyShotHitsWall(e)) EnemyShotPinkBurst(e);
    e.line(3);
    if (Eq(e[attri_number], 0))
        EnemyShotSpinTrail(e, {123, 166, 255}, {69, 124, 237});
    else
        EnemyShotSpinTrail(e, {255, 167, 85}, {255, 120, 23});
}

// As it stands, turned the way it flies.
KK_EVENT_OF(NSenemy_0_103, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_103, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_103
