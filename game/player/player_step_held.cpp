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
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

// The after-image history, each array with the picture's variable that
// feeds its newest entry.
struct HistoryCells {
    const game::Var& history;
    const VarCell& picture;
};

// A new newest entry: every array shifted up within its first 16 entries,
// then entry 0 taken from her picture.
void HeldTakeHistory(CInstance* self, CInstance* other) {
    Ev e(self, other);
    const HistoryCells histories[] = {
        {pr_afterarray_index, bv_sprite_index},
        {pr_afterarray_image, bv_image_index},
        {pr_afterarray_x, bv_x},
        {pr_afterarray_y, bv_y},
        {pr_afterarray_xscale, bv_image_xscale},
    };
    for (const HistoryCells& h : histories) {
        const ScriptValue shifted = e.script(vsl_Script_array_shift, e[h.history], 0, 15);
        e[h.history] = shifted;
    }
    for (const HistoryCells& h : histories)
        e[h.history][0] = e.of(obj_player_vision)[h.picture];
}

// Drops listed enemies that are gone or no longer touch her body. The index
// moves on after a removal too, so the entry that slides into its place is
// looked at in the next step.
void HeldPruneContacts(CInstance* self, CInstance* other) {
    Ev e(self, other);
    for (int32_t i = 0; i < game::ArrayLength(e[pr_stone_ene]); ++i) {
        const int32_t enemy = IdOf(e[pr_stone_ene][i]);
        bool gone = !Exists(self, enemy);
        if (!gone) {
            const double x = e[bv_x], y = e[bv_y];
            gone = IdOf(e.call(fn_collision_rectangle, x - 6, y - 54, x + 6, y + 3, enemy, 1, 1)) == kNoOne;
        }
        if (gone) {
            const ScriptValue kept = e.script(vsl_Script_array_delete, e[pr_stone_ene], i, 10);
            e[pr_stone_ene] = kept;
        }
    }
}

} // namespace

bool StepHeld(StepCall& call) {
    CInstance* self = call.self;
    if (!Flag(self, pr_stop) || Flag(self, pr_destroy)) {
        Set(self, pr_stone_ene, game::ArrayLiteral({}));
        return false;
    }
    game::RunScript(vsl_Script_player_damage_script, self, call.other);
    Add(self, pr_stop_count, 1);
    SetOf(obj_player_vision, stop, Real(1));
    if (Ge(Of(self, pr_count), 20)) HeldTakeHistory(self, call.other);
    HeldPruneContacts(self, call.other);
    Put(self, pr_knock_back_count, 0);
    if (Flag(self, pr_knock_back)) SetPose(Flag(self, pr_super_knockback) ? 212 : 37);
    return false;
}

} // namespace game::player
