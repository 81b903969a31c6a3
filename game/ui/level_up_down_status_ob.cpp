// level_up_down_status_ob, the marker beside a spirit gauge whose level
// changed: it fades in drifting 5 pixels (up for a rise, down for a fall),
// stays, and after 120 steps fades out drifting 5 pixels further the same
// way. It keeps its place on the screen while the view moves.
#include "engine/ScriptObjects/CInstance.h"
#include "game/ui/popup_common.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::level_up_down_status_ob {

using namespace game::effects;

constexpr double kMarks = 309, kShown = 120;

// Its place is kept relative to the view's corner.
extern "C" void vsl_Object_level_up_down_status_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[xx] = PuViewX(e);
    e[yy] = PuViewY(e);
    e[x_temp] = e[bv_x] - e[xx];
    e[y_temp] = e[bv_y] - e[yy];
    e[sprite_num] = 0;
    e[count] = 0;
    e[alpha] = 0;
}

// Fades in for ten steps, out from step 120, and ends at 0.
extern "C" void vsl_Object_level_up_down_status_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[xx] = PuViewX(e);
    e[yy] = PuViewY(e);
    e[count] += 1;
    if (Lt(e[count], kShown)) {
        if (Lt(e[alpha], 1)) e[alpha] += 0.1;
    } else if (Gt(e[alpha], 0)) {
        e[alpha] -= 0.1;
    } else {
        e.call(fn_instance_destroy);
    }
    e[bv_x] = e[xx] + e[x_temp];
    e[bv_y] = e[yy] + e[y_temp];
}

// The marker, drifting with its alpha: a rise comes up from 5 pixels
// below and leaves to 5 above, a fall the other way.
extern "C" void vsl_Object_level_up_down_status_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double fade = e[alpha], y = e[bv_y];
    const bool rise = !Eq(e[sprite_num], 2);
    const bool fadingIn = Lt(e[count], kShown);
    const double drift = rise == fadingIn ? 5 - 5 * fade : -5 + 5 * fade;
    GaSpriteExt(e, kMarks, e[sprite_num], e[bv_x], y + drift, 1, 1, kPuWhite, fade);
}

// Only the inherited event.
KK_EVENT_OF(level_up_down_status_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::ui::level_up_down_status_ob
