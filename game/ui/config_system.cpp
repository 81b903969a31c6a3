// config_system, the key-configuration menu's backdrop panel. It stands at
// the view's centre (kept as an offset from the view's corner), anchors the
// cursor `config_c` and the input manager's texts, and ends when its opener
// sets `destroy` or when a room starts: it never outlives its room.
#include "game/ui/menu_common.h"
#include "game/system/scripts.h"

namespace game::ui::config_system {
using namespace game::scripts;

using namespace vsl;
using namespace game::menus;

constexpr double kDepth = -2000;
constexpr double kPanel = 790;
constexpr double kChinesePanel = 791;

// In front of the play, the panel's picture chosen by edition.
extern "C" void vsl_Object_config_system_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[destroy] = 0;
    e[bv_depth] = kDepth;
    e[bv_image_index] = 0;
    e[bv_image_speed] = 0;
    if (global[steam_china]) e[bv_sprite_index] = kChinesePanel;
}

// Gone once the opener is done with it; otherwise held at the view centre.
extern "C" void vsl_Object_config_system_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e[destroy]) e.call(game::scripts::fn_instance_destroy);
    e[bv_image_index] = Eq(global[OS], kConsoleOS) ? 1 : 0;
    e[bv_image_speed] = 0;
    e[bv_x] = 320;
    e[bv_y] = 180;
}

// A new room never keeps the panel.
KK_EVENT_OF(config_system, Other_4, e.call(game::scripts::fn_instance_destroy))

// The panel at the view's centre. The edition's picture chosen at Create
// is not the one drawn: every edition shows the same panel.
KK_EVENT_OF(config_system, Draw_0,
            e.call(game::scripts::fn_draw_sprite, kPanel, 0, ViewX(e) + 320, ViewY(e) + 180))

// Nothing: the input manager draws the menu's texts.
extern "C" void vsl_Object_config_system_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(config_system, PreCreate_0, Inherited(e))

} // namespace game::ui::config_system
