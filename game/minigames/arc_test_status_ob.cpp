// arc_test_status_ob: one short label of the archery booth in the glyph
// font: "ricochet" (mode 0, yellow), the multi-hit word "double" to
// "decuple" in its colour (mode 1) or a free text in a free colour (mode
// 2, the bonus and score captions). It opens from its centre over 5 steps,
// holds, and closes onto its centre line over its last 5; `not_end` pins
// it open at step 50 until its owner lets go.
//
// Must stay true: a multi-hit count past the table's nine words shows the
// last word, never a read past the table; the surface is made again when
// lost and freed in the step the label ends (it has no Destroy event;
// whoever clears it away early frees it, FreePopupSurfaces).
#include <algorithm>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/arc_test_cells.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::arc_test_status_ob {
using namespace game::minigames::archery;

constexpr double kWhite = 16777215;
constexpr int32_t kWords = 9;

// The multi-hit word's place in the table: from "double" (one target hit
// before) to "decuple", the last for any count beyond it.
int32_t WordIndex(double before) {
    return static_cast<int32_t>(std::clamp(before - 1, 0.0, static_cast<double>(kWords - 1)));
}

// The label's text and its colour.
ScriptValue LabelText(Ev& e, double& colour) {
    colour = Rgb(e, 255, 219, 0);
    const double m = e[mode];
    if (Eq(m, 0)) return Text("ricochet");
    if (Eq(m, 1)) {
        const int32_t k = WordIndex(e[hit_count]);
        colour = e[color_array][k];
        return e[double_array][k].value();
    }
    if (Eq(m, 2)) {
        colour = e[free_color];
        return e[free_string].value();
    }
    return Text("");
}

// The label adds nothing to its parent's pre-creation.
KK_EVENT_OF(arc_test_status_ob, PreCreate_0, e.call(fn_event_inherited))

// A "ricochet" label with its words, their colours and its surface; its
// creator gives the mode and what it needs.
extern "C" void vsl_Object_arc_test_status_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{count, 0}, {mode, 0}, {hit_count, 0}});
    e[font] = kGlyphs;
    e[double_array] = game::ArrayLiteral({Text("double"), Text("triple"), Text("quadruple"), Text("quintuple"),
                                          Text("sextuple"), Text("septuple"), Text("octuple"), Text("nonuple"),
                                          Text("decuple")});
    static const double kColours[kWords][3] = {{167, 0, 7},    {255, 91, 0},   {255, 219, 0},
                                               {123, 215, 55}, {79, 155, 171}, {0, 139, 207},
                                               {74, 96, 207},  {131, 65, 182}, {191, 0, 149}};
    ScriptValue colours = game::ArrayLiteral({});
    for (int32_t k = 0; k < kWords; ++k) {
        const game::Value c = Rgb(e, kColours[k][0], kColours[k][1], kColours[k][2]);
        ScriptValue_SetIndexed(&colours, &c, k);
    }
    e[color_array] = colours;
    e[status_surf] = e.call(fn_surface_create, 192, 32);
    e[free_string] = "";
    e[free_color] = kWhite;
    SetVars(e, {{not_end, 0}, {color_rot, 0}});
}

// The age (held at 50 while pinned), the end at 60 and the wave.
extern "C" void vsl_Object_arc_test_status_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Paused(e)) return;
    e.line(2);
    if (e[not_end]) {
        if (Lt(e[count], 50)) e[count] += 1;
    } else {
        e[count] += 1;
    }
    e.line(3);
    if (Ge(e[count], 60)) {
        FreeSurface(e, status_surf);
        e.call(fn_instance_destroy);
    }
    e.line(4);
    e[color_rot] += 1;
}

// The label lettered on its surface with its travelling wave, then shown
// opening from the centre, whole, or closing onto its centre line.
extern "C" void vsl_Object_arc_test_status_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (!Truthy(e.call(fn_surface_exists, e[status_surf].value())))
        e[status_surf] = e.call(fn_surface_create, 192, 32);
    e.call(fn_surface_set_target, e[status_surf].value());
    e.call(fn_draw_clear_alpha, kWhite, 0);
    double col = 0;
    const ScriptValue text = LabelText(e, col);
    const double len = TextLength(e, text), wave = e[color_rot];
    LetterCentred(e, kPopupGlyphs, e[font].value(), text, 96, 11, 1, col, 1, wave);
    e.call(fn_surface_reset_target);
    e.line(2);
    const ScriptValue surf = e[status_surf].value();
    const double x = e[bv_x], y = e[bv_y], t = e[count];
    if (Lt(t, 5)) {
        const double s = t * 0.2, w = (len / 2) * 10 + 2;
        e.call(fn_draw_surface_part, surf, 0, 0, 96 - w + w * s, 32, x - (96 - w) - w * s, y - 16);
        e.call(fn_draw_surface_part, surf, 96 + w - w * s, 0, w * s, 32, x, y - 16);
    } else if (Lt(t, 55)) {
        e.call(fn_draw_surface, surf, x - 96, y - 16);
    } else {
        const double s = 1 - (t - 55) * 0.2;
        e.call(fn_draw_surface_part, surf, 0, 10, 192, 6 * s, x - 96, y - 6 * s);
        e.call(fn_draw_surface_part, surf, 0, 22 - 6 * s, 192, 6 * s, x - 96, y);
    }
}

} // namespace game::minigames::arc_test_status_ob
