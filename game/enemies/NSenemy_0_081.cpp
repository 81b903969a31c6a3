// NSenemy_0_081, the invisible hit box of one arm of the six-armed enemy
// (NSenemy_0_080): it stands at the arm's base, stretched by its master
// every step along the straight line to the hand. Touching it hurts the
// heroine; her knife and arrow pass it by, but a knife or an arrow that
// newly crosses the line knocks the arm back (4 for a knife, 5 for an
// arrow), with two sounds.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_081 {

game::Var collision_ob("collision_ob"), arm_velo("arm_velo"), loop_audio_527("loop_audio_527"),
    loop_audio_1527("loop_audio_1527");

// A weapon found on the line that did not knock this arm back last: the
// master's arm gets the knock-back, and the sounds come either way.
void KnockBack(Ev& e, int32_t weapon, double velo) {
    if (weapon == kNoOne || Eq(e[collision_ob], weapon)) return;
    const int32_t master = IdOf(e[master_ob]);
    if (Exists(e.self, master)) {
        e.of(master)[arm_velo][static_cast<int32_t>(e[serial_number])] = velo;
        e[collision_ob] = weapon;
    }
    e.of(obj_audio_task)[loop_audio_527] = 1;
    e.of(obj_audio_task)[loop_audio_1527] = 1;
}

// The box's record (never hit, 26 damage on touch), its arm number and
// master, set by the master right after, and no weapon seen yet.
extern "C" void vsl_Object_NSenemy_0_081_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecordReduced(e, {.hp = 20,
                           .atk = 26,
                           .experience = 2,
                           .category = false,
                           .mp = EnemyRange{1, 2},
                           .invincible = 3});
    e.line(1);
    SetVars(e, {{serial_number, 0}, {master_ob, -1}, {knockback_dir, 0}, {atk_on, 0}, {collision_ob, -1}});
}

// Only the pause holds it (it watches through the time stop): a knife, then
// an arrow, on the line from the base to the hand.
extern "C" void vsl_Object_NSenemy_0_081_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e.line(1);
    const double x = e[bv_x], y = e[bv_y], turn = e[bv_image_angle] + 180;
    const double len = 32 * e[bv_image_yscale];
    const double hx = x + len * sin360(e, turn), hy = y + len * cos360(e, turn);
    const int32_t knife = IdOf(e.call(fn_collision_line, x, y, hx, hy, obj_player_bullet, 0, 0));
    const int32_t arrow = IdOf(e.call(fn_collision_line, x, y, hx, hy, obj_bounding_arrow, 0, 0));
    e.line(2);
    KnockBack(e, knife, 4);
    KnockBack(e, arrow, 5);
}

// Nothing: the box is never drawn.
extern "C" void vsl_Object_NSenemy_0_081_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_081, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_081
