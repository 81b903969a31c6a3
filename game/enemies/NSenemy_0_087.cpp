// NSenemy_0_087, an invisible arm hit box of the rooted creature
// (NSenemy_0_086): it stands at the creature's root, stretched and turned
// by the creature every step towards the tip of a front arm. Touching it
// hurts the heroine; her weapons pass it by. It has no behaviour of its
// own.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_087 {

game::Var collision_ob("collision_ob");

// The box's record (never hit, 22 damage on touch) and its link to the
// creature, which the creature sets right after.
extern "C" void vsl_Object_NSenemy_0_087_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecordReduced(e, {.hp = 20, .kind = 3, .atk = 22, .experience = 2, .mp = EnemyRange{1, 2}, .invincible = 3});
    e.line(1);
    SetVars(e, {{atk_on, 0}, {serial_number, 0}, {master_ob, -1}, {knockback_dir, 0}, {collision_ob, -1}});
}

// Only the pause test.
KK_EVENT_OF(NSenemy_0_087, Step_0, e.script(vsl_Script_pause_code))

// Nothing: the box is never drawn.
extern "C" void vsl_Object_NSenemy_0_087_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_087, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_087
