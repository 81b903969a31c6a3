// boss_fire_par_ob, a piece of the fire twin's magic circle (NSenemy_0_060): it stands in
// the column under the hidden boss and flies to its place round her when
// the column is released (common/magic_circle.h); its circles are orange, and
// the set is silent.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/magic_circle.h"

using namespace vsl;

namespace game::bosses::boss_fire_par_ob {

const MagicCircleSet kSet{.boss = obj_NSenemy_0_060, .colour = 255 + 148 * 256 + 53 * 65536, .sounds = false};

// The piece in the column, at its place as the boss's Create gives it.
KK_EVENT_OF(boss_fire_par_ob, Create_0, MagicCircleCreate(e))

// Between the column and the figure, following the boss.
KK_EVENT_OF(boss_fire_par_ob, Step_0, MagicCircleStep(e, kSet))

// The piece, and on the end pieces the circle under it and the ring over it.
KK_EVENT_OF(boss_fire_par_ob, Draw_0, MagicCircleDraw(e, kSet))

// Only the inherited event.
KK_EVENT_OF(boss_fire_par_ob, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::boss_fire_par_ob
