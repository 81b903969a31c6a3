// NSenemy_a_002, the burning surface of the stage-1 lava: an invisible
// zone that the lava (stage01_maguma) makes while it rises and removes when
// it sinks. It sits 16 pixels above the lava's line, or 32 above the
// heroine when she is deeper, and burns her on touch; with the fire spirit
// and her feet on the ground it bites only on two steps of every thirty. A
// touch adds nothing to her stun build-up.
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"

using namespace vsl;

namespace game::enemies::NSenemy_a_002 {

game::Var stun_atk("stun_atk");

constexpr double kFire = 1;

// The record: harmful to touch, skipped by her weapons; no stun.
extern "C" void vsl_Object_NSenemy_a_002_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 2,
                    .kind = 3,
                    .atk = 55,
                    .experience = 2,
                    .invincible = 3,
                    .attri = {0, 0, 0, 0, 0, 0, 0},
                    .attribute = 1,
                    .redBar = false});
    e.line(1);
    e[attack_interval] = 0;
    e[stun_atk] = 0;
}

// Held while paused or in the time stop; on the lava's surface (or over
// her when she is deeper), in front of everything; the fire spirit on the
// ground counts its thirty-step bite cycle.
extern "C" void vsl_Object_NSenemy_a_002_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_image_speed] = 0;
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    if (Truthy(e.script(vsl_Script_theworld))) return;
    e.line(1);
    if (Exists(e.self, obj_stage01_maguma)) {
        e[bv_x] = e.of(obj_stage01_maguma)[bv_x];
        const double lava = e.of(obj_stage01_maguma)[bv_y] - 16, over = e.of(obj_player)[bv_y] - 32;
        e[bv_y] = Ge(over, lava) ? over : lava;
    }
    e[bv_depth] = -5000;
    e.line(2);
    if (Eq(global[attribute], kFire)) {
        if (Eq(e.of(obj_player)[ground_D], 0))
            e[attack_interval] += 1;
        else
            e[attack_interval] = 0;
    } else {
        e[attack_interval] = 0;
    }
    e[invincible] = Le(e[attack_interval], 2) ? 3 : 2;
    if (Ge(e[attack_interval], 30)) e[attack_interval] = 0;
}

// Nothing: the lava shows itself.
KK_EVENT_OF(NSenemy_a_002, Draw_0, (void)e)

// Only the inherited event.
KK_EVENT_OF(NSenemy_a_002, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_a_002
