// openig_anim_ob, the opening of a new game: the opening picture fades in
// over 100 steps, the story message "#s0a" opens at step 120 and holds the
// scene until the player closes it, the picture fades out, and the first
// stage room follows at step 220. The scene's clock stands still while any
// message window is open.
#include "game/frontend/frontend_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::frontend::openig_anim_ob {

// The scene starts at step 0 with the picture unseen.
extern "C" void vsl_Object_openig_anim_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[count] = 0;
    e[green_alpha] = 0;
}

// The scene's clock (held by an open message), the fades, the message and
// the way into the first stage.
extern "C" void vsl_Object_openig_anim_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (!Exists(self, obj_textbox)) e[count] += 1;
    e.line(2);
    if (Le(e[count], 100)) e[green_alpha] += 0.01;
    e.line(3);
    if (Eq(e[count], 120) && !Exists(self, obj_textbox)) e.script(vsl_Script_message_create, "#s0a");
    e.line(4);
    if (Gt(e[count], 120) && Gt(e[green_alpha], 0)) e[green_alpha] -= 0.01;
    e.line(5);
    if (Eq(e[count], 220)) e.call(fn_room_goto, kFirstStageRoom);
}

// The opening picture at the room's corner while it shows.
KK_EVENT_OF(openig_anim_ob, Draw_0, DrawOpeningPicture(e))

// Nothing on the GUI layer: the message window draws its own.
extern "C" void vsl_Object_openig_anim_ob_Draw_64(CInstance*, CInstance*) {
    CFrame frame("vsl_Object_openig_anim_ob_Draw_64");
}

// The opening adds nothing to its parent's pre-creation.
KK_EVENT_OF(openig_anim_ob, PreCreate_0, Inherited(e))

} // namespace game::frontend::openig_anim_ob
