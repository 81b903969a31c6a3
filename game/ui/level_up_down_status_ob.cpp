// level_up_down_status_ob, the marker beside a spirit gauge whose level
// changed: it fades in drifting 5 pixels (up for a rise, down for a fall),
// stays, and after 120 steps fades out drifting 5 pixels further the same
// way. It keeps its place on the screen while the view moves.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/ui/popup_common.h"

using namespace vsl;

namespace game::ui::level_up_down_status_ob {

using namespace game::scripts;
using namespace game::effects;
using namespace game::ui;

constexpr double kMarks = 309, kShown = 120;

} // namespace game::ui::level_up_down_status_ob

// Its place is kept relative to the view's corner.
void vsl_Object_level_up_down_status_ob_Create_0(CInstance* self, CInstance* other) {
    using namespace game::ui::level_up_down_status_ob;
    CFrame frame(__func__);
    Ev e(self, other);
    e[pu_xx] = PuViewX(e);
    e[pu_yy] = PuViewY(e);
    e[pu_x_temp] = e[bv_x] - e[pu_xx];
    e[pu_y_temp] = e[bv_y] - e[pu_yy];
    e[pu_sprite_num] = 0;
    e[pu_count] = 0;
    e[pu_alpha] = 0;
}

// Fades in for ten steps, out from step 120, and ends at 0.
void vsl_Object_level_up_down_status_ob_Step_0(CInstance* self, CInstance* other) {
    using namespace game::ui::level_up_down_status_ob;
    CFrame frame(__func__);
    Ev e(self, other);
    e[pu_xx] = PuViewX(e);
    e[pu_yy] = PuViewY(e);
    FxAdd(e, pu_count, 1);
    if (Lt(e[pu_count], game::ui::level_up_down_status_ob::kShown)) {
        if (Lt(e[pu_alpha], 1)) FxAdd(e, pu_alpha, 0.1);
    } else if (Gt(e[pu_alpha], 0)) {
        FxAdd(e, pu_alpha, -0.1);
    } else {
        FxDestroy(e);
    }
    e[bv_x] = e[pu_xx] + e[pu_x_temp];
    e[bv_y] = e[pu_yy] + e[pu_y_temp];
}

// The marker, drifting with its alpha: a rise comes up from 5 pixels
// below and leaves to 5 above, a fall the other way.
void vsl_Object_level_up_down_status_ob_Draw_0(CInstance* self, CInstance* other) {
    using namespace game::ui::level_up_down_status_ob;
    Ev e(self, other);
    using namespace game::ui::level_up_down_status_ob;
    CFrame frame(__func__);
    const double alpha = e[pu_alpha], y = e[bv_y];
    const bool rise = !Eq(e[pu_sprite_num], 2);
    const bool fadingIn = Lt(e[pu_count], kShown);
    const double drift = rise == fadingIn ? 5 - 5 * alpha : -5 + 5 * alpha;
    GaSpriteExt(e, kMarks, e[pu_sprite_num], e[bv_x], y + drift, 1, 1, kPuWhite, alpha);
}

// Only the inherited event.
void vsl_Object_level_up_down_status_ob_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::ui::level_up_down_status_ob;
    CFrame frame(__func__);
    FxPreCreate(self, other);
}
