// Row 3 of the heroine's Step: frozen in ice or held by a grabbing enemy.
// The holder sets `stop` = 1 and `stop_count` = 0 in each of its steps; here
// she counts `stop_count` up, still takes contact damage (enemies touching
// her during the hold are listed in `stone_ene` and hurt her once), keeps
// her after-image history moving and keeps the knock-back pose. Her picture
// ends the hold once the holder stops refreshing it.
//
// Must stay true: `knock_back_count` is 0 in every held step, so a
// knock-back cannot run out while she is held; a free (or dead) heroine
// starts every step with an empty `stone_ene`.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_held {

// A new newest entry: every array shifted up within its first 16 entries,
// then entry 0 taken from her picture.
void TakeHistory(Ev& e) {
    for (const HistoryCells& h : kHistories) {
        const CValue shifted = e.script(vsl_Script_array_shift, e[h.history], 0, 15);
        e[h.history] = shifted;
    }
    for (const HistoryCells& h : kHistories)
        e[h.history][0] = e.of(obj_player_vision)[h.picture];
}

// Drops listed enemies that are gone or no longer touch her body. The index
// moves on after a removal too, so the entry that slides into its place is
// looked at in the next step.
void PruneContacts(Ev& e) {
    for (int32_t i = 0; i < game::ArrayLength(e[stone_ene]); ++i) {
        const int32_t enemy = IdOf(e[stone_ene][i]);
        bool gone = !Exists(e, enemy);
        if (!gone) {
            const double x = e[bv_x], y = e[bv_y];
            gone = IdOf(e.call(fn_collision_rectangle, x - 6, y - 54, x + 6, y + 3, enemy, 1, 1)) == kNoOne;
        }
        if (gone) {
            const CValue kept = e.script(vsl_Script_array_delete, e[stone_ene], i, 10);
            e[stone_ene] = kept;
        }
    }
}

} // namespace game::player::player_step_held

namespace game::player {

bool StepHeld(StepCall& e) {
    using namespace game::player::player_step_held;
    if (!e[stop] || e[destroy]) {
        e[stone_ene] = game::ArrayLiteral({});
        return false;
    }
    e.script(vsl_Script_player_damage_script);
    e[stop_count] += 1;
    e.of(obj_player_vision)[stop] = 1;
    if (Ge(e[count], 20)) TakeHistory(e);
    PruneContacts(e);
    e[knock_back_count] = 0;
    if (e[knock_back]) e.of(obj_player_vision)[sprite_anim] = e[super_knockback] ? 212 : 37;
    return false;
}

} // namespace game::player
