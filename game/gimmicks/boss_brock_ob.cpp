// boss_brock_ob, a wall that shuts one side of a boss arena. The fight's
// winner sets `destroy`; the wall then slides outwards 2 px a step for 48
// steps (away from the arena: left when mirrored), rumbling every 16 steps
// while it stands in the view, knocking loose any knife stuck in it, and
// goes. It is terrain for the level collision test, and arrows rebound
// from it.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::gimmicks;

namespace {

game::Var bb_des_count("des_count"), bb_bounding_arrow_on("bounding_arrow_on");

bool BrockInView(CInstance* self) {
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    const double vx = NumOf(self, obj_gauge, gm_xx), vy = NumOf(self, obj_gauge, gm_yy);
    return Le(vx, x) && Le(x, vx + 640) && Le(vy, y) && Le(y, vy + 360);
}

} // namespace

void vsl_Object_boss_brock_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_boss_brock_ob_Create_0");
    Set(self, gm_destroy, Real(0));
    Set(self, bb_des_count, Real(0));
    Set(self, gm_sound_count, Real(0));
    Set(self, bb_bounding_arrow_on, Real(1));
}

void vsl_Object_boss_brock_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_boss_brock_ob_Step_0");
    frame.Line(1);
    if (GmPaused(self, other) || GmTimeStopped(self, other)) return;
    frame.Line(2);
    if (Eq(NumSelf(self, gm_destroy), 1)) {
        Set(self, bb_des_count, Real(NumSelf(self, bb_des_count) + 1));
        Set(self, gm_sound_count, Real(NumSelf(self, gm_sound_count) + 1));
        if (Ge(NumSelf(self, gm_sound_count), 1) && BrockInView(self)) {
            Set(self, gm_sound_count, Real(-15));
            GmSound(self, other, 55);
        }
        const double xscale = NumSelf(self, bv_image_xscale);
        if (Eq(xscale, 1)) Set(self, bv_x, Real(NumSelf(self, bv_x) + 2));
        if (Eq(xscale, -1)) Set(self, bv_x, Real(NumSelf(self, bv_x) - 2));
        // A knife stuck in the wall's box falls out, one a step.
        const double left = NumSelf(self, bv_x) - NumSelf(self, bv_sprite_xoffset);
        const double top = NumSelf(self, bv_y) - NumSelf(self, bv_sprite_yoffset);
        const int32_t knife = IdOf(Call(self, other, fn_collision_rectangle, Real(left), Real(top),
                                        Real(left + NumSelf(self, bv_sprite_width)),
                                        Real(top + NumSelf(self, bv_sprite_height)), Real(obj_knife_stop_ob),
                                        Real(0), Real(1)));
        if (knife != kNoOne) GmDropWeapon(self, other, knife, 0);
        if (Ge(NumSelf(self, bb_des_count), 48)) Call(self, other, fn_instance_destroy);
    }
    frame.Line(3);
    Set(self, bv_depth, Real(101));
}

void vsl_Object_boss_brock_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_boss_brock_ob_PreCreate_0");
    GmPreCreate(self, other);
}
