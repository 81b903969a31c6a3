// capture_screen, the frozen last picture of play behind the game-over
// screen. Asked to (`draw_on`), it points view 0 at a surface of its own
// for exactly one frame, then draws that surface over the whole screen.
// The object is persistent, so the picture crosses into the game-over
// room, where it cross-fades from the plain picture to the same picture
// drawn through shader 1.
//
// Must stay true: view 0 takes a new target when its drawing begins, so a
// target set in the Draw event holds from the next frame: the grabbed
// picture is the frame after the one that made the surface. The surface is
// freed with the instance.
#include "game/ui/menu_common.h"
#include "game/system/scripts.h"

namespace game::ui::capture_screen {
using namespace game::scripts;

using namespace vsl;
using namespace game::menus;

constexpr double kWidth = 640, kHeight = 360;
constexpr double kShader = 1;

bool HasSurface(Ev& e) {
    return Truthy(e.call(fn_surface_exists, e[capture_s]));
}

// Nothing grabbed yet.
extern "C" void vsl_Object_capture_screen_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[capture_s] = -1;
    e[draw_on] = 0;
    e[gameover_alpha] = 0;
}

// The picture's surface goes with the instance.
KK_EVENT_OF(capture_screen, Destroy_0, if (HasSurface(e)) e.call(fn_surface_free, e[capture_s]))

// Nothing: the picture survives the change of room.
extern "C" void vsl_Object_capture_screen_Other_5(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// In the game-over room the view stays on the screen and the cross-fade
// runs; once asked, a surface is made and view 0 drawn into it once.
extern "C" void vsl_Object_capture_screen_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Eq(e[bv_room], kGameOverRoom)) {
        e[draw_on] = 1;
        e[bv_view_surface_id][0] = -1;
        if (Lt(e[gameover_alpha], 1)) e[gameover_alpha] += 0.02;
    }
    if (!Eq(e[draw_on], 1)) return;
    if (HasSurface(e)) e[bv_view_surface_id][0] = -1;
    if (!HasSurface(e)) {
        e[capture_s] = e.call(fn_surface_create, kWidth, kHeight);
        e[bv_view_surface_id][0] = e[capture_s];
    }
}

// The grabbed picture over the whole screen: through the shader, and the
// plain picture over it fading out in the game-over room.
extern "C" void vsl_Object_capture_screen_Draw_64(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!Eq(e[draw_on], 1) || !HasSurface(e)) return;
    e.call(fn_shader_set, kShader);
    e.call(fn_draw_surface, e[capture_s], 0, 0);
    e.call(fn_shader_reset);
    e.call(fn_draw_surface_ext, e[capture_s], 0, 0, 1, 1, 0, kWhite, 1 - e[gameover_alpha]);
}

// Only the inherited event.
KK_EVENT_OF(capture_screen, PreCreate_0, Inherited(e))

} // namespace game::ui::capture_screen
