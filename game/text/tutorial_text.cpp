// The tutorial caption panel of the help screens: one entry of the text
// table at half size, centred near the bottom of the screen over a
// translucent strip, with the bound key or pad button drawn in place of
// each action token. It fades in by itself and out when its creator sets
// window_off; only its creator removes it.
#include <string>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;
using namespace game::text;
using game::scripts::Gt;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumSelf;

namespace {

game::Var tt_count("count"), tt_window_off("window_off"), tt_window_pos("window_pos");

constexpr double kTutorialStrip = 469;

ScriptValue TutorialText(CInstance* self) {
    return GetGlobal(txg_txt, static_cast<int32_t>(NumSelf(self, tb_readnumber)) + 2);
}

// The glyph of action t: the bound key's, or the pad glyph whose place in
// the pad table holds the bound button.
void TutorialGlyph(CInstance* self, CInstance* other, int32_t t, const ScriptValue& pads, double x, double y) {
    if (Num(GetOf(self, obj_input_task, txi_xinput)) < 0) {
        TxtDrawKeyGlyph(self, other, GetOf(self, obj_input_task, txi_key, t + 4),
                     GetOf(self, obj_input_task, txi_keychar, t + 4), x, y);
        return;
    }
    const ScriptValue bound = GetOf(self, obj_input_task, txi_button, t);
    for (int32_t m = 0; m < game::ArrayLength(pads); ++m)
        if (Equal(GetOf(self, obj_input_task, txi_pnx, m), bound))
            Call(self, other, game::scripts::fn_draw_sprite, GetOf(self, obj_input_task, txi_extra_font), Real(m),
                 Real(x), Real(y));
}

// One pass over the text: pass 0 measures the widest line, pass 1 draws.
void TutorialPass(CInstance* self, CInstance* other, int32_t pass, const ScriptValue& text, const ScriptValue& pads,
                  double height, double& widest) {
    ScriptValue rest = text;
    double dx = 0, dy = 0;
    const double x0 = 320 - widest / 2, y0 = 360 + 12 - height;
    const ScriptValue once = Call(self, other, tf_string_replace, text, Text("\n"), Text(""));
    const int32_t repeats = TxtLength(self, once) + 1;
    // Repetitions past the end of the text change nothing.
    for (int32_t r = 0; r < repeats && TxtLength(self, rest) > 0; ++r) {
        int32_t n = 1, t = -1;
        const ScriptValue first = TxtLeft(self, rest, 1);
        double advance = Num(Call(self, other, tf_string_width, first)) / 2;
        for (int32_t k = 0; k < kActionTokenCount; ++k) {
            const ScriptValue token = GetGlobal(txg_inst_b, k);
            const int32_t len = TxtLength(self, token);
            if (Equal(TxtLeft(self, rest, len), token)) {
                t = k;
                n = len;
                advance = 26;
            }
        }
        if (pass == 1) {
            if (t < 0)
                Call(self, other, tf_draw_text_transformed, Real(x0 + dx), Real(y0 + dy), first, Real(0.5), Real(0.5),
                     Real(0));
            else
                TutorialGlyph(self, other, t, pads, x0 + dx, y0 + dy - 3);
        }
        dx += advance;
        if (pass == 0 && widest < dx) widest = dx;
        rest = TxtCopy(self, rest, n + 1, TxtLength(self, rest));
        if (Equal(TxtLeft(self, rest, 1), Text("\n"))) {
            dx = 0;
            dy += Num(Call(self, other, tf_string_height, Text("\n"))) / 2;
        }
    }
}

} // namespace

// Starts hidden; the key is looked up again in the first step, after the
// creator has set it.
void vsl_Object_tutorial_text_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_tutorial_text_Create_0");
    Set(self, tb_stringserial_H, Text(""));
    Set(self, tb_readnumber,
        game::RunScript(vsl_Script_array_find, self, other, GetGlobal(txg_txt), Get(self, tb_stringserial_H)));
    for (const game::Var* v : {&tt_count, &tt_window_pos, &tt_window_off, &tb_total_font_alpha,
                               &tb_message_tutorial_color})
        Set(self, *v, Real(0));
    Set(self, game::scripts::bv_depth, Real(-2600));
}

// Fades the text in, or out while window_off is set, by a tenth a step.
void vsl_Object_tutorial_text_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_tutorial_text_Step_0");
    const double level = NumSelf(self, tt_window_pos);
    if (Truthy(Get(self, tt_window_off))) {
        if (Gt(level, 0)) Set(self, tt_window_pos, Real(level - 0.1));
    } else if (Lt(level, 1)) {
        Set(self, tt_window_pos, Real(level + 0.1));
    }
    Set(self, tt_count, Real(NumSelf(self, tt_count) + 1));
    if (game::scripts::Eq(NumSelf(self, tt_count), 1))
        Set(self, tb_readnumber,
            game::RunScript(vsl_Script_array_find, self, other, GetGlobal(txg_txt), Get(self, tb_stringserial_H)));
    Set(self, tb_total_font_alpha, Get(self, tt_window_pos));
}

// The backdrop strip, behind the text and not faded with it.
void vsl_Object_tutorial_text_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_tutorial_text_Draw_0");
    Call(self, other, tf_draw_set_font, GetGlobal(txg_font5x));
    const double height = Num(Call(self, other, tf_string_height, TutorialText(self)));
    double vx = 0, vy = 0;
    TxtViewCorner(self, vx, vy);
    Call(self, other, game::scripts::fn_draw_sprite_ext, Real(kTutorialStrip), Real(0), Real(0),
         Real(vy + 338 - height), Real(1), Real(1), Real(0), Get(self, tb_message_tutorial_color), Real(0.75));
}

// The text, centred on x 320, with glyphs for its action tokens.
void vsl_Object_tutorial_text_Draw_74(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_tutorial_text_Draw_74");
    Call(self, other, tf_draw_set_halign, Real(0));
    Call(self, other, tf_draw_set_font, GetGlobal(txg_font5x));
    const ScriptValue pads = Num(GetOf(self, obj_input_task, txi_xinput)) >= 0 ? GetOf(self, obj_input_task, txi_pnx)
                                                                               : game::ArrayLiteral({});
    Call(self, other, tf_draw_set_alpha, Get(self, tb_total_font_alpha));
    const ScriptValue text = TutorialText(self);
    const double height = Num(Call(self, other, tf_string_height, text));
    double widest = 0;
    TutorialPass(self, other, 0, text, pads, height, widest);
    TutorialPass(self, other, 1, text, pads, height, widest);
    Call(self, other, tf_draw_set_alpha, Real(1));
}

void vsl_Object_tutorial_text_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_tutorial_text_PreCreate_0");
    Call(self, other, tf_event_inherited);
}
