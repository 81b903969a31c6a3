// The tutorial caption panel of the help screens: one entry of the text
// table at half size, centred near the bottom of the screen over a
// translucent strip, with the bound key or pad button drawn in place of
// each action token. It fades in by itself and out when its creator sets
// window_off; only its creator removes it.
#include <string>

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;

namespace game::text::tutorial_text {

game::Var window_pos("window_pos");

constexpr double kStrip = 469;

ScriptValue CurrentText(Ev& e) {
    return global[txt][static_cast<int32_t>(e[readnumber]) + 2];
}

// The glyph of action t: the bound key's, or the pad glyph whose place in
// the pad table holds the bound button.
void Glyph(Ev& e, int32_t t, const ScriptValue& pads, double x, double y) {
    if (double(e.of(obj_input_task)[xinput]) < 0) {
        TxtDrawKeyGlyph(e, e.of(obj_input_task)[key][t + 4], e.of(obj_input_task)[keychar][t + 4], x, y);
        return;
    }
    const ScriptValue bound = e.of(obj_input_task)[button][t];
    for (int32_t m = 0; m < game::ArrayLength(pads); ++m)
        if (Equal(e.of(obj_input_task)[pnx][m], bound))
            e.call(game::scripts::fn_draw_sprite, e.of(obj_input_task)[extra_font], m, x, y);
}

// One pass over the text: pass 0 measures the widest line, pass 1 draws.
void Pass(Ev& e, int32_t pass, const ScriptValue& text, const ScriptValue& pads, double height,
          double& widest) {
    ScriptValue rest = text;
    double dx = 0, dy = 0;
    const double x0 = 320 - widest / 2, y0 = 360 + 12 - height;
    const CValue once = e.call(fn_string_replace, text, "\n", "");
    const int32_t repeats = TxtLength(e, once) + 1;
    // Repetitions past the end of the text change nothing.
    for (int32_t r = 0; r < repeats && TxtLength(e, rest) > 0; ++r) {
        int32_t n = 1, t = -1;
        const ScriptValue first = TxtLeft(e, rest, 1);
        double advance = Num(e.call(fn_string_width, first)) / 2;
        for (int32_t k = 0; k < kActionTokenCount; ++k) {
            const ScriptValue token = global[inst_b][k];
            const int32_t len = TxtLength(e, token);
            if (Equal(TxtLeft(e, rest, len), token)) {
                t = k;
                n = len;
                advance = 26;
            }
        }
        if (pass == 1) {
            if (t < 0)
                e.call(fn_draw_text_transformed, x0 + dx, y0 + dy, first, 0.5, 0.5, 0);
            else
                Glyph(e, t, pads, x0 + dx, y0 + dy - 3);
        }
        dx += advance;
        if (pass == 0 && widest < dx) widest = dx;
        rest = TxtCopy(e, rest, n + 1, TxtLength(e, rest));
        if (Equal(TxtLeft(e, rest, 1), Text("\n"))) {
            dx = 0;
            dy += Num(e.call(fn_string_height, "\n")) / 2;
        }
    }
}

// Starts hidden; the key is looked up again in the first step, after the
// creator has set it.
extern "C" void vsl_Object_tutorial_text_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[stringserial_H] = "";
    e[readnumber] = e.script(vsl_Script_array_find, global[txt], e[stringserial_H]);
    for (const game::Var* v : {&count, &window_pos, &window_off, &total_font_alpha, &message_tutorial_color})
        e[*v] = 0;
    e[game::scripts::bv_depth] = -2600;
}

// Fades the text in, or out while window_off is set, by a tenth a step.
extern "C" void vsl_Object_tutorial_text_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double level = e[window_pos];
    if (e[window_off]) {
        if (Gt(level, 0)) e[window_pos] = level - 0.1;
    } else if (Lt(level, 1)) {
        e[window_pos] = level + 0.1;
    }
    e[count] += 1;
    if (game::scripts::Eq(e[count], 1))
        e[readnumber] = e.script(vsl_Script_array_find, global[txt], e[stringserial_H]);
    e[total_font_alpha] = e[window_pos];
}

// The backdrop strip, behind the text, at 0.75 from the panel's first frame
// to its last: it does not follow the fade, so a panel its creator leaves
// faded out keeps its strip until it is destroyed.
extern "C" void vsl_Object_tutorial_text_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_set_font, global[font5x]);
    const double height = Num(e.call(fn_string_height, CurrentText(e)));
    double vx = 0, vy = 0;
    TxtViewCorner(e, vx, vy);
    e.call(game::scripts::fn_draw_sprite_ext, kStrip, 0, 0, vy + 338 - height, 1, 1, 0,
           e[message_tutorial_color], 0.75);
}

// The text, centred on x 320, with glyphs for its action tokens.
extern "C" void vsl_Object_tutorial_text_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_set_halign, 0);
    e.call(fn_draw_set_font, global[font5x]);
    const ScriptValue pads = double(e.of(obj_input_task)[xinput]) >= 0 ? e.of(obj_input_task)[pnx].value()
                                                                       : game::ArrayLiteral({});
    e.call(fn_draw_set_alpha, e[total_font_alpha]);
    const ScriptValue text = CurrentText(e);
    const double height = Num(e.call(fn_string_height, text));
    double widest = 0;
    Pass(e, 0, text, pads, height, widest);
    Pass(e, 1, text, pads, height, widest);
    e.call(fn_draw_set_alpha, 1);
}

KK_EVENT_OF(tutorial_text, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::text::tutorial_text
