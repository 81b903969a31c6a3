// openig_anim_ob, the opening of a new game: the opening picture fades in
// over 100 steps, the story message "#s0a" opens at step 120 and holds the
// scene until the player closes it, the picture fades out, and the first
// stage room follows at step 220. The scene's clock stands still while any
// message window is open.
#include "game/frontend/frontend_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace fe_opening {

using namespace game::scripts;
using namespace game::frontend;

constexpr double kPicture = 789;
constexpr double kFirstStageRoom = 5;

game::Var op_count("count"), op_green_alpha("green_alpha");

} // namespace fe_opening

// The scene starts at step 0 with the picture unseen.
void vsl_Object_openig_anim_ob_Create_0(CInstance* self, CInstance*) {
    using namespace fe_opening;
    CFrame frame("vsl_Object_openig_anim_ob_Create_0");
    Put(self, op_count, 0);
    Put(self, op_green_alpha, 0);
}

// The scene's clock (held by an open message), the fades, the message and
// the way into the first stage.
void vsl_Object_openig_anim_ob_Step_0(CInstance* self, CInstance* other) {
    using namespace fe_opening;
    CFrame frame("vsl_Object_openig_anim_ob_Step_0");
    frame.Line(1);
    if (!Exists(self, obj_textbox)) Put(self, op_count, N(self, op_count) + 1);
    frame.Line(2);
    if (Le(N(self, op_count), 100)) Put(self, op_green_alpha, N(self, op_green_alpha) + 0.01);
    frame.Line(3);
    if (Eq(N(self, op_count), 120) && !Exists(self, obj_textbox))
        game::RunScript(vsl_Script_message_create, self, other, Text("#s0a"));
    frame.Line(4);
    if (Gt(N(self, op_count), 120) && Gt(N(self, op_green_alpha), 0))
        Put(self, op_green_alpha, N(self, op_green_alpha) - 0.01);
    frame.Line(5);
    if (Eq(N(self, op_count), 220)) Call(self, other, ff_room_goto, Real(kFirstStageRoom));
}

// The opening picture at the room's corner while it shows.
void vsl_Object_openig_anim_ob_Draw_0(CInstance* self, CInstance* other) {
    using namespace fe_opening;
    CFrame frame("vsl_Object_openig_anim_ob_Draw_0");
    const double alpha = N(self, op_green_alpha);
    if (Gt(alpha, 0))
        Call(self, other, fn_draw_sprite_ext, Real(kPicture), Real(0), Real(0), Real(0), Real(1), Real(1), Real(0),
             Real(kWhite), Real(alpha));
}

// Nothing on the GUI layer: the message window draws its own.
void vsl_Object_openig_anim_ob_Draw_64(CInstance*, CInstance*) {
    CFrame frame("vsl_Object_openig_anim_ob_Draw_64");
}

// The opening adds nothing to its parent's pre-creation.
void vsl_Object_openig_anim_ob_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace fe_opening;
    CFrame frame("vsl_Object_openig_anim_ob_PreCreate_0");
    Inherited(self, other);
}
