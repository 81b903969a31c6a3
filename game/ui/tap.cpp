// tap, the click marker: it follows the mouse unseen and counts the steps
// the left button has been held, so that the message window and the status
// display can take a click as a confirm press. A reader that used a click
// writes 2, so the held button never reads as a fresh click again until it
// has been released.
#include "game/ui/menu_common.h"
#include "game/system/scripts.h"

namespace game::ui::tap {
using namespace game::scripts;

using namespace vsl;
using namespace game::menus;

constexpr double kLeftButton = 1;

// No click yet.
KK_EVENT_OF(tap, Create_0, e[tap_count] = 0)

// At the mouse, counting the held steps of the left button, invisible.
extern "C" void vsl_Object_tap_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[game::scripts::bv_x] = e[bv_mouse_x];
    e[game::scripts::bv_y] = e[bv_mouse_y];
    if (e.call(fn_mouse_check_button, kLeftButton))
        e[tap_count] += 1;
    else
        e[tap_count] = 0;
    e[game::scripts::bv_image_alpha] = 0;
}

// Only the inherited event.
KK_EVENT_OF(tap, PreCreate_0, Inherited(e))

} // namespace game::ui::tap
