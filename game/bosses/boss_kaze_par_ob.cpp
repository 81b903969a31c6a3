// boss_kaze_par_ob, a piece of the wind twin's magic circle (NSenemy_0_050): it stands in
// the column under the hidden boss and flies to its place round her when
// the column is released (common/magic_circle.h); its circles are light blue, and
// piece 0 sounds as the column forms and dissolves.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/magic_circle.h"

using namespace vsl;

namespace game::bosses::boss_kaze_par_ob {

const MagicCircleSet kSet{.boss = obj_NSenemy_0_050, .colour = 169 + 197 * 256 + 255 * 65536, .sounds = true};

// The piece in the column, at its place as the boss's Create gives it.
KK_EVENT_OF(boss_kaze_par_ob, Create_0, MagicCircleCreate(e))

// Between the column and the figure, following the boss.
KK_EVENT_OF(boss_kaze_par_ob, Step_0, MagicCircleStep(e, kSet))

// The piece, and on the end pieces the circle under it and the ring over it.
KK_EVENT_OF(boss_kaze_par_ob, Draw_0, MagicCircleDraw(e, kSet))

// Only the inherited event.
KK_EVENT_OF(boss_kaze_par_ob, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::boss_kaze_par_ob
