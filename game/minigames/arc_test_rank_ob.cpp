// arc_test_rank_ob: the pop-up where an arrow hit a target: "rank" and
// the hit's rank letter in the rank's colour, composed on a small surface
// of its own. It lives 60 steps; in the last 5 it squashes, widens and
// flies off to the left as it fades. A ricochet's arrow adds the
// "ricochet" label below it at step 5, a multi-hit arrow the multi-hit
// word (5 steps later and 16 pixels lower when it did both).
//
// Must stay true: the surface is made again when it is lost, and freed in
// the step the pop-up ends (it has no Destroy event; whoever clears it
// away early frees it, FreePopupSurfaces).
#include <algorithm>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/arc_test_cells.h"

using namespace vsl;

namespace game::minigames::arc_test_rank_ob {
using namespace game::minigames::archery;

constexpr double kLetters = 354;
constexpr double kWhite = 16777215;

// The status label under the pop-up: "ricochet" (mode 0) or the
// multi-hit word (mode 1).
void Label(Ev& e, double dy, double labelMode) {
    const int32_t s = e.create(e[bv_x], e[bv_y] + dy, 0, obj_arc_test_status_ob);
    e.of(s)[mode] = labelMode;
    if (Eq(labelMode, 1)) e.of(s)[hit_count] = e[hit_count];
}

double RankColour(Ev& e, double r) {
    if (Eq(r, 0)) return Rgb(e, 167, 0, 7);
    if (Eq(r, 1)) return Rgb(e, 55, 131, 15);
    if (Eq(r, 2)) return Rgb(e, 0, 83, 179);
    return kWhite;
}

// The pop-up adds nothing to its parent's pre-creation.
KK_EVENT_OF(arc_test_rank_ob, PreCreate_0, e.call(fn_event_inherited))

// A new pop-up of rank A with its surface; the target gives its rank and
// the arrow's counts.
extern "C" void vsl_Object_arc_test_rank_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[count] = 0;
    e[font] = kGlyphs;
    e[rank] = 0;
    e[rank_surf] = e.call(fn_surface_create, 96, 32);
    e[ricochet] = 0;
    e[hit_count] = 0;
}

// The age, the end at 60 and the labels at 5 and 10.
extern "C" void vsl_Object_arc_test_rank_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Paused(e)) return;
    e.line(2);
    e[count] += 1;
    e.line(3);
    if (Ge(e[count], 60)) {
        FreeSurface(e, rank_surf);
        e.call(fn_instance_destroy);
    }
    e.line(4);
    if (Eq(e[count], 5)) {
        if (Gt(e[ricochet], 0)) {
            Label(e, 16, 0);
        } else if (Gt(e[hit_count], 0)) {
            Label(e, 16, 1);
        }
    }
    e.line(5);
    if (Eq(e[count], 10) && Gt(e[ricochet], 0) && Gt(e[hit_count], 0)) Label(e, 32, 1);
}

// "rank" fading in letter by letter and the letter uncovered from its left
// on the surface, then the surface 1:1 or, at the end, squashed away.
extern "C" void vsl_Object_arc_test_rank_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (!Truthy(e.call(fn_surface_exists, e[rank_surf].value()))) e[rank_surf] = e.call(fn_surface_create, 96, 32);
    e.line(2);
    e.call(fn_surface_set_target, e[rank_surf].value());
    e.call(fn_draw_clear_alpha, kWhite, 0);
    e.line(3);
    const double t = e[count], r = e[rank];
    const double c = RankColour(e, r);
    const ScriptValue word = Text("rank");
    for (int32_t i = 0; i < 4; ++i) {
        const double a = std::min((t - 2 * i) * 0.25, 1.0);
        const double s = 0.5 + sin360(e, i * 45 + t * 15) * 0.5;
        Letter(e, kPopupGlyphs, e[font].value(), CharAt(e, word, i), 24 + 10 * i - 5 * a, 11, a, c, a * s);
    }
    const double s = 0.5 + sin360(e, 135 + t * 15) * 0.5;
    const double w = std::min((t - 5) * 0.1, 1.0) * 18;
    e.call(fn_draw_sprite_part, kLetters, r + 3, 0, 0, w, 18, 77 - w, 4);
    e.call(fn_draw_sprite_part_ext, kLetters, r, 0, 0, w, 18, 77 - w, 4, 1, 1, c, s);
    e.line(4);
    e.call(fn_surface_reset_target);
    e.line(5);
    const double p = std::max((t - 55) * 0.2, 0.0) * 90;
    const double sv = sin360(e, p), cv = 1 - cos360(e, p);
    e.call(fn_draw_surface_ext, e[rank_surf].value(), e[bv_x] - 48 - 144 * cv, e[bv_y] - 16 + 16 * sv, 1 + 3 * cv,
           1 - sv, 0, kWhite, 1 - cv);
}

} // namespace game::minigames::arc_test_rank_ob
