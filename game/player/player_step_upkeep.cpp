// Her status upkeep, at three places of the late Step: the knife stock
// refilled while time runs and the fire-form button counter held at 0
// without its extra item (row 46), poison running out after 1,200 steps
// with a pop-up at its start (row 48), and the per-step resets with the
// full-magic flag and its chime (row 50).
//
// Must stay true: `in_water` and `platform_move` are cleared here and set
// again by the water bodies and the foot sensor, whose events come after
// her Step, so each holds for exactly one frame.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"

namespace game::player {

// Row 46: the knife stock and the fire-form button counter.
bool StepKnifeStock(StepCall& call) {
    CInstance* self = call.self;
    if (Is(self, pr_pause, 0)) Put(self, pr_knife_total, 18 + 3 * Global(exitem_A));
    if (Lt(Of(self, pr_knife_total), 0)) Put(self, pr_knife_total, 0);
    if (Eq(Global(exitem_B), 0)) Put(self, pr_p_button02_count, 0);
    return false;
}

// Row 48: poison shows "poison" and its sound on its first step and ends
// on its 1,200th; a new poisoning while one runs does not restart it.
bool StepPoison(StepCall& call) {
    CInstance* self = call.self;
    if (!Flag(self, pr_player_poison)) return false;
    if (Is(self, pr_poison_count, 0)) {
        PlaySound(self, call.other, 247);
        const double left = Num(GetOf(self, obj_gauge, xx)), top = Num(GetOf(self, obj_gauge, yy));
        const int32_t text =
            Create(self, call.other, left + 320, top + 180 - 88, -500, obj_ui_sprite_font_ob3);
        SetOf(text, display_text, Text("poison"));
        SetOf(text, color, Call(self, call.other, fn_make_colour_rgb, Real(255), Real(11), Real(161)));
        SetOf(text, wake_count, Real(30));
        SetOf(text, out_count, Real(0));
    }
    Add(self, pr_poison_count, 1);
    if (Ge(Of(self, pr_poison_count), 1200)) {
        Put(self, pr_player_poison, 0);
        Put(self, pr_poison_count, 0);
    }
    return false;
}

// Row 50: the one-frame flags, and the chime once each time her magic
// fills up (silent while the status banner is up).
bool StepResets(StepCall& call) {
    CInstance* self = call.self;
    Put(self, pr_in_water, 0);
    Put(self, pr_platform_move, 0);
    const double full = 100 + 10 * Global(mpup);
    if (Lt(Global(mp), full)) {
        if (Flag(self, pr_mpmax)) Put(self, pr_mpmax, 0);
    } else if (Is(self, pr_mpmax, 0)) {
        Put(self, pr_mpmax, 1);
        if (!Exists(self, obj_status_vision)) PlaySound(self, call.other, 135);
    }
    return false;
}

} // namespace game::player
