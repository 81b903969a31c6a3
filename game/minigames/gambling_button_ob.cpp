// gambling_button_ob, one invisible bet button of the dice table's board:
// it stands for bet category `serial_number` and shows that frame of its
// sprite, whose mask is the category's field, so the table can ask which
// button lies under its cursor. It is never seen.
#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/gambling.h"

using namespace vsl;

namespace game::minigames::gambling_button_ob {

// A new button stands for category 0 until the table numbers it.
KK_EVENT_OF(gambling_button_ob, Create_0, e[serial_number] = 0)

// The button keeps showing its category's frame.
extern "C" void vsl_Object_gambling_button_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[bv_image_speed] = 0;
    e.line(2);
    e[bv_image_index] = e[serial_number].value();
}

// Nothing is drawn, so the button stays invisible.
KK_EVENT_OF(gambling_button_ob, Draw_0, (void)e)

KK_EVENT_OF(gambling_button_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::minigames::gambling_button_ob
