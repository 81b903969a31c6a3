// white_ring, a sprite played once and drawn tinted with a colour of its
// own (`color`, white by default; its image_blend and image_alpha are not
// used), then destroyed. It plays on through a pause and a time stop.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

void vsl_Object_white_ring_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_white_ring_Create_0");
    FxPut(self, fx_color, 16777215);
}

void vsl_Object_white_ring_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_white_ring_Step_0");
    FxEndAtLastFrame(self, other, 0.5);
}

void vsl_Object_white_ring_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_white_ring_Draw_0");
    Call(self, other, fn_draw_sprite_ext, Get(self, bv_sprite_index), Get(self, bv_image_index),
         Get(self, bv_x), Get(self, bv_y), Get(self, bv_image_xscale), Get(self, bv_image_yscale),
         Get(self, bv_image_angle), Get(self, fx_color), Real(1));
}

void vsl_Object_white_ring_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_white_ring_PreCreate_0");
    FxPreCreate(self, other);
}
