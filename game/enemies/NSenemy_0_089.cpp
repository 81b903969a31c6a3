// NSenemy_0_089, a falling shot of the rooted creature's fans: thrown up
// and sideways, it brakes sideways almost to a halt and then speeds back up
// to its throw speed, while its climb turns into a fall; three-quarters
// opaque, through walls, until it is wholly off screen. Nothing can
// destroy it.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_089 {

game::Var set_velo("set_velo"), move_cate("move_cate");

// The shot's record (never hit, 22 damage on touch), at rest until its
// thrower gives it its throw.
extern "C" void vsl_Object_NSenemy_0_089_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecordReduced(e, {.hp = 20,
                           .kind = 3,
                           .atk = 22,
                           .experience = 2,
                           .mp = EnemyRange{1, 2},
                           .invincible = 3,
                           .attri = {5, 0, 4, 5, 5, 5, 5}});
    e[atk_on] = 0;
    EnemyCollisionTiles(e);
    e.line(1);
    SetVars(e, {{set_velo, 0}, {velocity_X, 0}, {gravity_C, 0}, {move_cate, 0}});
}

// Only the pause holds it: gone once wholly 32 pixels off screen (it moves
// once more); the move by last step's speeds, the sideways brake and
// return, the fall.
extern "C" void vsl_Object_NSenemy_0_089_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(e, 32, 32)) e.call(fn_instance_destroy);
    e.line(1);
    e[bv_image_alpha] = 0.75;
    e[bv_x] += e[velocity_X];
    e[bv_y] += e[gravity_C];
    if (Eq(e[move_cate], 0)) {
        e[velocity_X] = e[velocity_X] * 0.95;
        if (Lt(std::fabs(e[velocity_X]), 0.1)) e[move_cate] = 1;
    }
    if (Eq(e[move_cate], 1)) {
        if (Lt(e[velocity_X], e[set_velo])) {
            e[velocity_X] += 0.05;
        } else {
            e[velocity_X] -= 0.05;
        }
    }
    if (Lt(e[gravity_C], 1)) e[gravity_C] += 0.025;
}

// Its sprite as it stands.
KK_EVENT_OF(NSenemy_0_089, Draw_0, e.call(fn_draw_self))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_089, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_089
