// undi_hanabira_jump_ob, a leaping petal: with its own sound it narrows to a
// thin upright streak twice its height and shoots up at up to 15 a step. It
// never tests a pause; once it lies wholly above the view, which it never
// re-enters, it is removed.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/skills/skill_common.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::skills;

namespace {

constexpr double kLeapSound = 3;

} // namespace

void vsl_Object_undi_hanabira_jump_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_undi_hanabira_jump_ob_PreCreate_0");
    game::weapons::WpPreCreate(self, other);
}

void vsl_Object_undi_hanabira_jump_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_undi_hanabira_jump_ob_Create_0");
    SkPut(self, sk_set_speed, 0);
    SkPut(self, sk_scale_rot, 0);
    SkPut(self, bv_image_speed, 0);
    Call(self, other, fn_audio_play_sound, Real(kLeapSound), Real(10), Real(0));
}

void vsl_Object_undi_hanabira_jump_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_undi_hanabira_jump_ob_Step_0");
    if (Lt(SkGet(self, sk_scale_rot), 90)) SkAdd(self, sk_scale_rot, 9);
    const double rot = SkGet(self, sk_scale_rot);
    SkPut(self, bv_image_xscale, 1 - game::weapons::WpSin360(self, other, rot) * 0.85);
    SkPut(self, bv_image_yscale, 2 - game::weapons::WpCos360(self, other, rot));
    if (Lt(SkGet(self, sk_set_speed), 15)) SkAdd(self, sk_set_speed, 1);
    SkAdd(self, bv_y, -SkGet(self, sk_set_speed));
    SkRemoveAboveView(self, other);
}
