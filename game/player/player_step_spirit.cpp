// Row 40 of the heroine's Step: her companion spirit. Once she has one
// (`global.attribute` 0 wind or 1 fire), a spirit that is gone comes back
// above her, and a press of the switch button turns the element over: the
// old spirit is told to leave, a burst and an outline flash in the new
// element's colour mark the change, and a new spirit appears.
//
// Must stay true: the element only ever takes 0 or 1 from the switch; one
// switch per press.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_spirit {

// A new spirit of the present element at a random spot above her.
void Make(Ev& e) {
    const double dx = random_range(e, -48, 48);
    const double dy = random_range(e, -16, 16);
    const int32_t spirit =
        e.create(e[bv_x] + dx, e[bv_y] - 80 + dy, e.of(obj_player_vision)[bv_depth] - 10, obj_fairy);
    e.of(spirit)[attribute] = global[attribute];
    e.of(spirit)[bv_image_xscale] = 0;
    e.of(spirit)[bv_image_yscale] = 2;
}

void Switch(Ev& e) {
    global[attribute] += 1;
    e.script(vsl_Script_window_shake, 2);
    if (Ge(global[attribute], 2)) global[attribute] = 0;
    if (Exists(e, obj_fairy)) e.of(obj_fairy)[destroy] = 1;
    if (Exists(e, obj_fairy_line_effect_ob)) e.of(obj_fairy_line_effect_ob)[destroy] = 1;
    const int32_t burst = e.create(e[bv_x], e[bv_y] - 32, 0, obj_total_effect_ob);
    e.of(burst)[bv_sprite_index] = 145;
    const double element = global[attribute];
    if (Eq(element, 0) || Eq(element, 1)) {
        const ScriptValue colour = Eq(element, 0) ? e.call(fn_make_colour_rgb, 169, 197, 255)
                                                  : e.call(fn_make_colour_rgb, 255, 148, 53);
        e.of(burst)[bv_image_blend] = colour;
        e.of(obj_player_vision)[make_colors] = colour;
    }
    e.call(fn_audio_play_sound, 202, 10, 0);
    Make(e);
    e.of(obj_player_vision)[outline_true] = 1;
    e.of(obj_player_vision)[outline] = 0;
    e.script(vsl_Script_xinput_pad_shake, -5, 0.5, 0.5);
}

} // namespace game::player::player_step_spirit

namespace game::player {

bool StepSpirit(StepCall& e) {
    using namespace game::player::player_step_spirit;
    if (!Ge(global[attribute], 0)) return false;
    if (!Exists(e, obj_fairy)) Make(e);
    if (Eq(e[p_button08_count], 1) && Eq(e[drill_sliding], 0) && Ge(global[exaction], 1)) Switch(e);
    return false;
}

} // namespace game::player
