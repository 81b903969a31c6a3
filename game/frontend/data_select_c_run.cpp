// The start of a run from the save-slot screen, once it has faded to black:
// the run stored in the slot is continued (its progress restored from the
// file, then the fixed values of a fresh entry), or a new run starts with
// the progress of a new game. Every global not named here keeps its value.
// The statement order is the game's: later values replace what the restore
// brought.
#include "game/frontend/data_select_c.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace fe_slots_run {

using namespace game::scripts;
using namespace game::frontend;
using namespace game::frontend::slots;

constexpr double kFullHealth = 300;
// The music manager's request to fade the playing music out and stop it.
constexpr const char* kMusicFadeOut = "3";

void Continue(CInstance* self, CInstance* other) {
    SetGlobal(fg_skill_total, Real(0));
    SetGlobal(fg_skill, game::ArrayLiteral({}));
    SetGlobal(fg_skilluse, Real(0));
    SetGlobal(fg_save_temp, game::RunScript(vsl_Script_load_save_data, self, other, Real(0),
                                            GetGlobal(fg_savenumber), Real(0), Real(0), Real(1)));
    SetGlobal(fg_isload, Real(1));
    SetGlobal(fg_hp, Real(kFullHealth));
    SetGlobal(fg_mp, Real(kFullHealth));
    SetGlobal(fg_mapchange_pos, Real(0));
    SetGlobal(fg_music_play, Text(kMusicFadeOut));
    SetGlobal(fg_attribute, Real(0));
}

void NewRun(CInstance* self) {
    NewRunValues();
    SetGlobal(fg_music_play, Text(kMusicFadeOut));
    const double mode = N(self, ds_horizontalpoint);
    if (Eq(mode, -1)) SetGlobal(fg_ex_mode, Real(1));
    if (Eq(mode, -2)) SetGlobal(fg_ex_mode, Real(2));
}

} // namespace fe_slots_run

namespace game::frontend::slots {

bool StartRun(CInstance* self, CInstance* other, int32_t slot) {
    using namespace fe_slots_run;
    if (!ContinuesRun(self, slot)) {
        NewRun(self);
        return true;
    }
    // A file gone since the screen read it would continue a run of zeros
    // in the saved room.
    if (!Truthy(Call(self, other, ff_file_exists, SlotFileName(self, other, slot)))) return false;
    Continue(self, other);
    return true;
}

} // namespace game::frontend::slots
