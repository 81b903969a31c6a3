// Her status upkeep, at three places of the late Step: the knife stock
// refilled while time runs and the fire-form button counter held at 0
// without its extra item (row 46), poison running out after 1,200 steps
// with a pop-up at its start (row 48), and the per-step resets with the
// full-magic flag and its chime (row 50).
//
// Must stay true: `in_water` and `platform_move` are cleared here and set
// again by the water bodies and the foot sensor, whose events come after
// her Step, so each holds for exactly one frame.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"

using namespace vsl;

namespace game::player {

// Row 46: the knife stock and the fire-form button counter.
bool StepKnifeStock(StepCall& e) {
    if (Eq(e[pause_], 0)) e[knife_total] = 18 + 3 * global[exitem_A];
    if (Lt(e[knife_total], 0)) e[knife_total] = 0;
    if (Eq(global[exitem_B], 0)) e[p_button02_count] = 0;
    return false;
}

// Row 48: poison shows "poison" and its sound on its first step and ends
// on its 1,200th; a new poisoning while one runs does not restart it.
bool StepPoison(StepCall& e) {
    if (!e[player_poison]) return false;
    if (Eq(e[poison_count], 0)) {
        e.call(fn_audio_play_sound, 247, 10, 0);
        const double left = e.of(obj_gauge)[xx], top = e.of(obj_gauge)[yy];
        const int32_t text = e.create(left + 320, top + 180 - 88, -500, obj_ui_sprite_font_ob3);
        e.of(text)[display_text] = "poison";
        e.of(text)[color] = e.call(fn_make_colour_rgb, 255, 11, 161);
        e.of(text)[wake_count] = 30;
        e.of(text)[out_count] = 0;
    }
    if (CountTo(e, poison_count, 1200)) {
        e[player_poison] = 0;
        e[poison_count] = 0;
    }
    return false;
}

// Row 50: the one-frame flags, and the chime once each time her magic
// fills up (silent while the status banner is up).
bool StepResets(StepCall& e) {
    e[in_water] = 0;
    e[platform_move] = 0;
    const double full = 100 + 10 * global[mpup];
    if (Lt(global[mp], full)) {
        if (e[mpmax]) e[mpmax] = 0;
    } else if (Eq(e[mpmax], 0)) {
        e[mpmax] = 1;
        if (!Exists(e, obj_status_vision)) e.call(fn_audio_play_sound, 135, 10, 0);
    }
    return false;
}

} // namespace game::player
