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
    Ev e(self, other);
    const double dx = Num(e.call(fn_random_range, -48, 48));
    const double dy = Num(e.call(fn_random_range, -16, 16));
    const int32_t spirit = e.create(e[bv_x] + dx, e[bv_y] - 80 + dy,
                                    OfObject(self, obj_player_vision, bv_depth) - 10, obj_fairy);
    e.of(spirit)[attribute] = vsl::global[attribute];
    e.of(spirit)[bv_image_xscale] = 0;
    e.of(spirit)[bv_image_yscale] = 2;
}

void SpiritSwitch(CInstance* self, CInstance* other) {
    Ev e(self, other);
    vsl::global[attribute] = Global(attribute) + 1;
    Shake(e, 2);
    if (Ge(Global(attribute), 2)) vsl::global[attribute] = 0;
    if (Exists(self, obj_fairy)) e.of(obj_fairy)[pr_destroy] = 1;
    if (Exists(self, obj_fairy_line_effect_ob)) e.of(obj_fairy_line_effect_ob)[pr_destroy] = 1;
    const int32_t burst = e.create(e[bv_x], e[bv_y] - 32, 0, obj_total_effect_ob);
    e.of(burst)[bv_sprite_index] = 145;
    const double element = Global(attribute);
    if (Eq(element, 0) || Eq(element, 1)) {
        const ScriptValue colour = Eq(element, 0) ? e.call(fn_make_colour_rgb, 169, 197, 255)
                                                  : e.call(fn_make_colour_rgb, 255, 148, 53);
        e.of(burst)[bv_image_blend] = colour;
        e.of(obj_player_vision)[make_colors] = colour;
    }
    PlaySound(self, other, 202);
    SpiritMake(self, other);
    e.of(obj_player_vision)[outline_true] = 1;
    e.of(obj_player_vision)[outline] = 0;
    Rumble(e, -5, 0.5, 0.5);
}

} // namespace

bool StepSpirit(StepCall& call) {
    CInstance* self = call.self;
    if (!Ge(Global(attribute), 0)) return false;
    if (!Exists(self, obj_fairy)) SpiritMake(self, call.other);
    if (Is(self, pr_p_button08_count, 1) && Is(self, pr_drill_sliding, 0) && Ge(Global(exaction), 1))
        SpiritSwitch(self, call.other);
    return false;
}

} // namespace game::player
