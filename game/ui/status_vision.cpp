// `status_vision`: a short-lived text banner in the room. It spells its
// string out one letter every 2 frames, the letters swirling on a
// shrinking ellipse that settles into a line and flickering between two
// colour pairs, and fades out after 120 frames (150 in all). Its creator
// sets `set_string` (and, if it likes, the size, speed and colours); a
// banner whose string is still empty at its first step removes itself.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::status_vision {

using namespace game::scripts;

game::Var set_string("set_string"), anim_size("anim_size"), rot_speed("rot_speed"), anim_color("anim_color"),
    anim_rot("anim_rot"), fadeout("fadeout"), fadeout_count("fadeout_count"), font9("font9");
game::Builtin fn_string_upper("string_upper");

constexpr double kStatusVisionWhite = 16777215;
constexpr double kSpacing = 7;

// The inherited PreCreate and nothing more.
KK_EVENT_OF(status_vision, PreCreate_0, e.call(fn_event_inherited))

// An empty text, a 16-pixel swirl shrinking by 0.25 a frame and turning 9
// degrees a frame, blue and cyan letters.
extern "C" void vsl_Object_status_vision_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[set_string] = "";
    e[anim_size] = 16;
    e[anim_speed] = 0.25;
    e[rot_speed] = 9;
    e[anim_color] = 16711680;
    e[second_color] = 16776960;
    for (const game::Var* n : {&anim_rot, &first_on, &fadeout, &fadeout_count, &anim, &count})
        e[*n] = 0;
}

// Takes the text up (or goes when there is none), turns and shrinks the
// swirl, counts, and fades out from the 120th step.
extern "C" void vsl_Object_status_vision_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!e[first_on]) {
        if (Eq(Num(e.call(fn_string_length, e[set_string])), 0))
            e.call(fn_instance_destroy);
        else
            e[first_on] = 1;
    }
    e[anim_rot] += e[rot_speed];
    if (Gt(e[anim_size], 1)) e[anim_size] -= e[anim_speed];
    if (e[fadeout]) e[fadeout_count] += 2;
    if (Ge(e[fadeout_count], 60)) e.call(fn_instance_destroy);
    e[anim] += 1;
    if (Ge(e[anim], 4)) e[anim] = 0;
    e[count] += 1;
    if (Ge(e[count], 120)) e[fadeout] = 1;
}

// The letters shown so far, each an upper-case copy in the back colour
// under the letter itself in the front colour, placed 7 pixels apart on a
// line centred on x and displaced along the swirl.
extern "C" void vsl_Object_status_vision_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const ScriptValue text = e[set_string];
    const double n = Num(e.call(fn_string_length, text));
    const double left = e[bv_x] - n * kSpacing / 2;
    if (!e[first_on]) return;
    double alpha = 1 - e[fadeout_count] * 0.01666666666;
    if (Ge(alpha, 1)) alpha = 1;
    if (Le(alpha, 0)) alpha = 0;
    e.call(fn_draw_set_font, global[font9]);
    const double y = e[bv_y];
    for (int32_t i = 0; Lt(i, n); ++i) {
        if (!Lt(i, e[count] / 2)) continue;
        const CValue ch = e.call(fn_string_char_at, text, i + 1);
        const double angle = 720 / n * i + e[anim_rot];
        const double size = e[anim_size];
        const double dx = Num(e.script(vsl_Script_cos360, angle)) * size * 0.25;
        const double dy = Num(e.script(vsl_Script_sin360, angle)) * size;
        const bool first = Lt(e[anim], 2);
        const ScriptValue back = first ? e[anim_color].value() : e[second_color].value();
        const double front = first ? double(e[second_color]) : kStatusVisionWhite;
        const double px = left + kSpacing * i + dx;
        e.call(fn_draw_set_colour, back);
        e.call(fn_draw_set_alpha, alpha);
        e.call(fn_draw_text, px, y + dy, e.call(fn_string_upper, ch));
        e.call(fn_draw_set_colour, front);
        e.call(fn_draw_text, px, y + dy, ch);
        e.call(fn_draw_set_alpha, 1);
        e.call(fn_draw_set_colour, kStatusVisionWhite);
    }
    e.call(fn_draw_set_alpha, 1);
}

} // namespace game::ui::status_vision
