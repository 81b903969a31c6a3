// knife_ransya_ob, the rapid-fire overlay pinned to the heroine's figure:
// it stands where her picture stands, faces her way and is drawn in front
// of her by the runner (it has no Draw of its own). Its animation stops
// while she is held, and in her time stop until its fortieth step; the
// pause holds it altogether. It never ends by itself.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

void FxOverlayPin(CInstance* self) {
    Set(self, bv_image_xscale, GetOf(self, obj_player_vision, bv_image_xscale));
    Set(self, bv_x, GetOf(self, obj_player_vision, bv_x));
    Set(self, bv_y, GetOf(self, obj_player_vision, bv_y));
}

} // namespace

void vsl_Object_knife_ransya_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_knife_ransya_ob_Create_0");
    FxOverlayPin(self);
    FxPut(self, bv_depth, NumOf(self, obj_player_vision, bv_depth) - 10);
}

void vsl_Object_knife_ransya_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_knife_ransya_ob_Step_0");
    if (FxPaused(self, other)) return;
    bool moving;
    if (Truthy(GetOf(self, obj_player, v_pause)))
        moving = Ge(NumOf(self, obj_player, fxo_pause_ivent_count), 40);
    else
        moving = !Truthy(GetOf(self, obj_player, fxo_stop));
    FxPut(self, bv_image_speed, moving ? 1 : 0);
    FxOverlayPin(self);
}

void vsl_Object_knife_ransya_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_knife_ransya_ob_PreCreate_0");
    FxPreCreate(self, other);
}
