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

namespace game::frontend::data_select_c_run {

using namespace game::scripts;
using namespace game::frontend::slots;
using namespace game::frontend;

constexpr double kFullHealth = 300;
// The music manager's request to fade the playing music out and stop it.
constexpr const char* kMusicFadeOut = "3";

void Continue(Ev& e) {
    global[skill_total] = 0;
    global[skill] = game::ArrayLiteral({});
    global[skilluse] = 0;
    global[save_temp] = e.script(vsl_Script_load_save_data, 0, global[savenumber], 0, 0, 1);
    global[isload] = 1;
    global[hp] = kFullHealth;
    global[mp] = kFullHealth;
    global[mapchange_pos] = 0;
    global[music_play] = Text(kMusicFadeOut);
    global[attribute] = 0;
}

void NewRun(Ev& e) {
    NewRunValues();
    global[music_play] = Text(kMusicFadeOut);
    const double mode = e[horizontalpoint];
    if (Eq(mode, -1)) global[ex_mode] = 1;
    if (Eq(mode, -2)) global[ex_mode] = 2;
}

} // namespace game::frontend::data_select_c_run

namespace game::frontend::slots {

bool StartRun(Ev& e, int32_t slot) {
    using namespace game::frontend::data_select_c_run;
    if (!ContinuesRun(e, slot)) {
        // What stood in the slot is kept before the new run can save there.
        if (HoldsUnreadableFile(e, slot)) KeepUnreadableFile(e, slot);
        NewRun(e);
        return true;
    }
    // A file gone since the screen read it would continue a run of zeros
    // in the saved room.
    if (!e.call(fn_file_exists, SlotFileName(e, slot))) return false;
    Continue(e);
    return true;
}

} // namespace game::frontend::slots
