// gimmick_shutter_gia_ob, a gate 32 px wide and 96 tall on a chain that
// runs over pulley points to a gear: it stands as high as the gear's angle
// gives (either way round) and sinks shut as the gear's spring brings it
// back. While it is down it pushes the heroine out to either side; it is
// terrain for the level collision test, and arrows rebound from it.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::gimmicks;

namespace {

game::Var gg_bounding_arrow_on("bounding_arrow_on");

} // namespace

// Shut, with no gear; its creator gives the chain and the gear.
void vsl_Object_gimmick_shutter_gia_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_gimmick_shutter_gia_ob_Create_0");
    Set(self, gm_rope_array, game::ArrayLiteral({Real(0), Real(0)}));
    Set(self, gm_end_ob, Real(-1));
    Set(self, gm_temp_y, Get(self, bv_y));
    Set(self, gg_bounding_arrow_on, Real(1));
}

void vsl_Object_gimmick_shutter_gia_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_shutter_gia_ob_Step_0");
    frame.Line(1);
    if (GmPaused(self, other)) return;
    frame.Line(2);
    double lift = 0;
    const int32_t gear = GmLinked(self);
    if (gear >= 0) {
        lift = GmGearLift(NumOf(self, gear, gm_rot_angle));
        SetOf(gear, bv_depth, Real(-10));
    }
    frame.Line(3);
    const double x = NumSelf(self, bv_x);
    const double y = NumSelf(self, gm_temp_y) - lift;
    Set(self, bv_y, Real(y));
    frame.Line(4);
    // Crouching she passes 12 px lower, sliding 20.
    double r = 0;
    if (Truthy(GetOf(self, obj_player, gm_crouchdown))) r = 12;
    if (Truthy(GetOf(self, obj_player, gm_sliding))) r = 20;
    const int32_t touched = IdOf(Call(self, other, fn_collision_rectangle, Real(x - 16), Real(y),
                                      Real(x + 16), Real(y + 96 - r), Real(obj_player), Real(0), Real(0)));
    if (touched != kNoOne) {
        const double px = NumOf(self, obj_player, bv_x);
        if (Le(x - 16, px) && Lt(px, x)) SetOf(obj_player, bv_x, Real(x - 16));
        const double now = NumOf(self, obj_player, bv_x);
        if (Le(x, now) && Le(now, x + 16)) SetOf(obj_player, bv_x, Real(x + 16));
    }
}

// The gate, then its chain up over the pulleys to the gear.
void vsl_Object_gimmick_shutter_gia_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_shutter_gia_ob_Draw_0");
    Call(self, other, gmf_draw_self);
    GmDrawChain(self, other);
}

void vsl_Object_gimmick_shutter_gia_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_shutter_gia_ob_PreCreate_0");
    GmPreCreate(self, other);
}
