// medusa_stone_bullet_ob, a shot of the stone-gaze serpent's fan
// (NSenemy_0_083): it flies straight at 32 pixels a step, through the
// heroine's time stop, and breaks on leaving the view or on terrain. One
// that touches her while she faces the side it came from, free and
// unprotected, turns her to stone: the ice block NSenemy_0_009 holds her
// for at most 240 steps. It flies on through her.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::medusa_stone_bullet_ob {

game::Var knock_back("knock_back"), skill_invincible("skill_invincible");

// Can the gaze take her now: facing the shot's side, not held, knocked
// back, invincible, beaten or protected, alive, and not already stone?
bool Petrifiable(Ev& e) {
    if (!Eq(e[bv_image_xscale], e.of(obj_player)[player_dir])) return false;
    for (const VarCell* flag : {&stop, &knock_back, &invincible, &destroy, &skill_invincible})
        if (e.of(obj_player)[*flag]) return false;
    return Gt(global[hp], 0) && !Exists(e.self, obj_NSenemy_0_009);
}

// No direction yet (the serpent sets it), the level's tiles.
extern "C" void vsl_Object_medusa_stone_bullet_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[set_dir] = 0;
    EnemyCollisionTiles(e);
}

// Only the pause holds it: the flight, the breaks (the step runs on), and
// the stone on touching her.
extern "C" void vsl_Object_medusa_stone_bullet_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e.line(1);
    const double dir = e[set_dir];
    e[bv_x] += sin360(e, dir) * 32;
    e[bv_y] += cos360(e, dir) * 32;
    if (EnemyOffScreen(e, 0, 0)) e.call(fn_instance_destroy);
    if (EnemySolid(e, e[bv_x], e[bv_y])) e.call(fn_instance_destroy);
    e.line(2);
    const int32_t touched = IdOf(e.call(fn_collision_circle, e[bv_x], e[bv_y], 16, obj_player, 1, 0));
    if (touched == kNoOne || !Petrifiable(e)) return;
    const double px = e.of(obj_player)[bv_x], py = e.of(obj_player)[bv_y];
    const int32_t ice = e.create(px, py, e.of(obj_player_vision)[bv_depth] - 1, obj_NSenemy_0_009);
    e.of(ice)[ice_count] = -120;
}

// Only the inherited event.
KK_EVENT_OF(medusa_stone_bullet_ob, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::medusa_stone_bullet_ob
