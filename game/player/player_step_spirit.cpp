// Row 40 of the heroine's Step: her companion spirit. Once she has one
// (`global.attribute` 0 wind or 1 fire), a spirit that is gone comes back
// above her, and a press of the switch button turns the element over: the
// old spirit is told to leave, a burst and an outline flash in the new
// element's colour mark the change, and a new spirit appears.
//
// Must stay true: the element only ever takes 0 or 1 from the switch; one
// switch per press.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

// A new spirit of the present element at a random spot above her.
void SpiritMake(CInstance* self, CInstance* other) {
    const double dx = Num(Call(self, other, fn_random_range, Real(-48), Real(48)));
    const double dy = Num(Call(self, other, fn_random_range, Real(-16), Real(16)));
    const int32_t spirit = Create(self, other, Of(self, bv_x) + dx, Of(self, bv_y) - 80 + dy,
                                  OfObject(self, obj_player_vision, bv_depth) - 10, obj_fairy);
    SetOf(spirit, pg_attribute, GetGlobal(pg_attribute));
    SetOf(spirit, bv_image_xscale, Real(0));
    SetOf(spirit, bv_image_yscale, Real(2));
}

void SpiritSwitch(CInstance* self, CInstance* other) {
    SetGlobal(pg_attribute, Real(Global(pg_attribute) + 1));
    Shake(self, other, 2);
    if (Ge(Global(pg_attribute), 2)) SetGlobal(pg_attribute, Real(0));
    if (Exists(self, obj_fairy)) SetOf(obj_fairy, pr_destroy, Real(1));
    if (Exists(self, obj_fairy_line_effect_ob)) SetOf(obj_fairy_line_effect_ob, pr_destroy, Real(1));
    const int32_t burst = Create(self, other, Of(self, bv_x), Of(self, bv_y) - 32, 0, obj_total_effect_ob);
    SetOf(burst, bv_sprite_index, Real(145));
    const double element = Global(pg_attribute);
    if (Eq(element, 0) || Eq(element, 1)) {
        const ScriptValue colour =
            Eq(element, 0) ? Call(self, other, fn_make_colour_rgb, Real(169), Real(197), Real(255))
                           : Call(self, other, fn_make_colour_rgb, Real(255), Real(148), Real(53));
        SetOf(burst, bv_image_blend, colour);
        SetOf(obj_player_vision, pvn_make_colors, colour);
    }
    PlaySound(self, other, 202);
    SpiritMake(self, other);
    SetOf(obj_player_vision, pvn_outline_true, Real(1));
    SetOf(obj_player_vision, pvn_outline, Real(0));
    Rumble(self, other, -5, 0.5, 0.5);
}

} // namespace

bool StepSpirit(StepCall& call) {
    CInstance* self = call.self;
    if (!Ge(Global(pg_attribute), 0)) return false;
    if (!Exists(self, obj_fairy)) SpiritMake(self, call.other);
    if (Is(self, pr_p_button08_count, 1) && Is(self, pr_drill_sliding, 0) && Ge(Global(pg_exaction), 1))
        SpiritSwitch(self, call.other);
    return false;
}

} // namespace game::player
