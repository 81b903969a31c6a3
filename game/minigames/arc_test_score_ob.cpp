// arc_test_score_ob: the points of a hit, shown in the glyph font above
// the hit. It rises 4 pixels, waits, then flies in 10 steps to the front
// screen's score and, arriving in its 60th step, adds its points there;
// without a front screen it stays put and adds nothing.
//
// Must stay true: the flight follows the score point every step (the front
// screen's drawing moves it); a pause stops the pop-up's age.
#include <algorithm>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/arc_test_cells.h"

using namespace vsl;

namespace game::minigames::arc_test_score_ob {
using namespace game::minigames::archery;

// The pop-up adds nothing to its parent's pre-creation.
KK_EVENT_OF(arc_test_score_ob, PreCreate_0, e.call(fn_event_inherited))

// No points yet (the target gives them); the flight starts where it is.
extern "C" void vsl_Object_arc_test_score_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[count] = 0;
    e[font] = kGlyphs;
    e[score_temp] = 0;
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
}

// Rise, wait, fly to the score and add the points on arrival.
extern "C" void vsl_Object_arc_test_score_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Paused(e)) return;
    e.line(2);
    e[count] += 1;
    const double t = std::max(e[count] - 50, 0.0) * 0.1;
    e.line(3);
    if (Lt(e[count], 3)) e[bv_y] -= 2;
    e.line(4);
    const int32_t f = obj_arc_test_front_vision;
    if (Lt(e[count], 50)) {
        e[start_x] = e[bv_x];
        e[start_y] = e[bv_y];
    } else if (Truthy(e.call(fn_instance_exists, f))) {
        e[bv_x] = e[start_x] + (e.of(f)[score_x] - e[start_x]) * t;
        e[bv_y] = e[start_y] + (e.of(f)[score_y] - e[start_y]) * t;
    }
    e.line(5);
    if (Ge(e[count], 60)) {
        if (Truthy(e.call(fn_instance_exists, f))) e.of(f)[total_score] += e[score_temp];
        e.call(fn_instance_destroy);
    }
}

// The points centred on the pop-up, yellow with a travelling wave.
extern "C" void vsl_Object_arc_test_score_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double c = Rgb(e, 255, 219, 0);
    const ScriptValue s = e.call(fn_string, e[score_temp].value());
    LetterCentred(e, kPopupGlyphs, e[font].value(), s, e[bv_x], e[bv_y] - 5, 1, c, 1, e[count]);
}

} // namespace game::minigames::arc_test_score_ob
