// nasu_beam_bullet_ob, a helix shot of the beast's mouth beam: made in
// pairs half a turn apart, each winds round the beam, in front of and
// behind the beast, speeding up along it while its helix closes and it
// fades, tinted on the far half of each turn, with a fading trail of
// after-images. A picture only: it hurts nobody. Once its helix has closed
// and it has left the view it is gone, so that the shots of one beam do
// not fly on for the rest of the stage.
#include "game/bosses/NSenemy_0_130a.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::nasu_beam_bullet_ob {

game::Var set_depth("set_depth"), blend_red("blend_red"), blend_green("blend_green"),
    blend_blue("blend_blue");

// The step from which a shot out of the view may go: its helix closed.
constexpr double kClosed = 120;

// On the beam's axis from where it was made, its helix 64 wide.
extern "C" void vsl_Object_nasu_beam_bullet_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[count] = 0;
    e[set_dir] = 0;
    e[set_speed] = 0;
    e[set_span] = 64;
    e[afterarray_x] = game::ArrayLiteral({});
    e[afterarray_y] = game::ArrayLiteral({});
    e[set_depth] = e[bv_depth];
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    e[x_pos] = 0;
    e[angle] = 0;
    e[rot] = 0;
    e[bv_image_xscale] = 0.5;
    e[bv_image_yscale] = 0.5;
}

// The spin and the turn of the helix, the speed along the beam, the
// helix closing, the place round the beam's axis and in depth, the trail,
// the tint and the fade; gone once closed and out of the view.
extern "C" void vsl_Object_nasu_beam_bullet_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    e[angle] += 15;
    e[rot] += 6;
    if (Lt(e[set_speed], 10)) e[set_speed] += 0.05;
    e[count] += 1;
    if (Lt(e[count], kClosed)) e[set_span] = 64 * cos360(e, 0.75 * e[count]);
    e[x_pos] += e[set_speed];
    e.line(1);
    const double dir = e[set_dir], turn = e[rot], span = e[set_span];
    e[bv_x] = e[start_x] + sin360(e, dir) * e[x_pos] + sin360(e, dir + 90) * cos360(e, turn) * span;
    e[bv_y] = e[start_y] + cos360(e, dir) * e[x_pos] + cos360(e, dir + 90) * cos360(e, turn) * span;
    e[bv_depth] = e[set_depth] + 20 * sin360(e, turn);
    e[afterarray_x] = e.script(vsl_Script_array_shift, e[afterarray_x], 0, 20);
    e[afterarray_x][0] = e[bv_x];
    e[afterarray_y] = e.script(vsl_Script_array_shift, e[afterarray_y], 0, 20);
    e[afterarray_y][0] = e[bv_y];
    e.line(2);
    e[blend_red] = std::min(255 - 32 * sin360(e, turn), 255.0);
    e[blend_green] = std::min(255 - 146 * sin360(e, turn), 255.0);
    e[blend_blue] = 255;
    e[bv_image_blend] = e.call(fn_make_colour_rgb, std::trunc(static_cast<double>(e[blend_red])),
                               std::trunc(static_cast<double>(e[blend_green])), 255);
    e[bv_image_angle] = e[angle];
    e[bv_image_alpha] = std::min(e[set_span] * 0.0625, 1.0);
    if (Ge(e[count], kClosed) && EnemyOffScreen(e, 32, 32)) e.call(fn_instance_destroy);
}

// Every second entry of the trail, oldest first, shifting to purple and
// fading towards its old end; the shot itself on top.
extern "C" void vsl_Object_nasu_beam_bullet_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (int32_t i = game::ArrayLength(e[afterarray_x]) - 1; i >= 0; i -= 2) {
        const double red = e[blend_red], green = e[blend_green], blue = e[blend_blue];
        const double r = std::trunc(red + (223 - red) * i / 10);
        const double g = std::trunc(green + (109 - green) * i / 10);
        const ScriptValue colour = e.call(fn_make_colour_rgb, r, g, std::trunc(blue));
        const double alpha = (1 - i / 10.0) * e[bv_image_alpha];
        e.call(fn_draw_sprite_ext, 727, 0, e[afterarray_x][i], e[afterarray_y][i], e[bv_image_xscale],
               e[bv_image_yscale], e[bv_image_angle] + 15 * i, colour, alpha);
    }
    e.call(fn_draw_self);
}

// Only the inherited event.
KK_EVENT_OF(nasu_beam_bullet_ob, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::nasu_beam_bullet_ob
