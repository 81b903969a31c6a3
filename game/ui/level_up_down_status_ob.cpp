// level_up_down_status_ob, the marker beside a spirit gauge whose level
// changed: it fades in drifting 5 pixels (up for a rise, down for a fall),
// stays, and after 120 steps fades out drifting 5 pixels further the same
// way. It keeps its place on the screen while the view moves.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/ui/popup_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::ui;

namespace kk_level_up_down_status_ob {

constexpr double kMarks = 309, kShown = 120;

} // namespace kk_level_up_down_status_ob

// Its place is kept relative to the view's corner.
void vsl_Object_level_up_down_status_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_level_up_down_status_ob_Create_0");
    FxPut(self, pu_xx, PuViewX(self, other));
    FxPut(self, pu_yy, PuViewY(self, other));
    FxPut(self, pu_x_temp, FxGet(self, bv_x) - FxGet(self, pu_xx));
    FxPut(self, pu_y_temp, FxGet(self, bv_y) - FxGet(self, pu_yy));
    FxPut(self, pu_sprite_num, 0);
    FxPut(self, pu_count, 0);
    FxPut(self, pu_alpha, 0);
}

// Fades in for ten steps, out from step 120, and ends at 0.
void vsl_Object_level_up_down_status_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_level_up_down_status_ob_Step_0");
    FxPut(self, pu_xx, PuViewX(self, other));
    FxPut(self, pu_yy, PuViewY(self, other));
    FxAdd(self, pu_count, 1);
    if (Lt(FxGet(self, pu_count), kk_level_up_down_status_ob::kShown)) {
        if (Lt(FxGet(self, pu_alpha), 1)) FxAdd(self, pu_alpha, 0.1);
    } else if (Gt(FxGet(self, pu_alpha), 0)) {
        FxAdd(self, pu_alpha, -0.1);
    } else {
        FxDestroy(self, other);
    }
    FxPut(self, bv_x, FxGet(self, pu_xx) + FxGet(self, pu_x_temp));
    FxPut(self, bv_y, FxGet(self, pu_yy) + FxGet(self, pu_y_temp));
}

// The marker, drifting with its alpha: a rise comes up from 5 pixels
// below and leaves to 5 above, a fall the other way.
void vsl_Object_level_up_down_status_ob_Draw_0(CInstance* self, CInstance* other) {
    using namespace kk_level_up_down_status_ob;
    CFrame frame("vsl_Object_level_up_down_status_ob_Draw_0");
    const double alpha = FxGet(self, pu_alpha), y = FxGet(self, bv_y);
    const bool rise = !Eq(FxGet(self, pu_sprite_num), 2);
    const bool fadingIn = Lt(FxGet(self, pu_count), kShown);
    const double drift = rise == fadingIn ? 5 - 5 * alpha : -5 + 5 * alpha;
    GaSpriteExt(self, kMarks, FxGet(self, pu_sprite_num), FxGet(self, bv_x), y + drift, 1, 1, kPuWhite,
                alpha);
}

// Only the inherited event.
void vsl_Object_level_up_down_status_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_level_up_down_status_ob_PreCreate_0");
    FxPreCreate(self, other);
}
