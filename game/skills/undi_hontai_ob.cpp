// undi_hontai_ob, the water spirit's body: it drifts forward and up, slowing
// to rest in 30 steps, then shoots straight up at up to 15 a step with its
// own sound. It never tests a pause; once it lies wholly above the view,
// which it never re-enters, it is removed.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/skills/skill_common.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::skills;

namespace {

constexpr double kBodyRisingSprite = 172, kBodyRiseSound = 3;

} // namespace

void vsl_Object_undi_hontai_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_undi_hontai_ob_PreCreate_0");
    game::weapons::WpPreCreate(self, other);
}

void vsl_Object_undi_hontai_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_undi_hontai_ob_Create_0");
    SkPut(self, sk_set_speed, 3);
    SkPut(self, sk_set_dir, 135);
    SkPut(self, sk_jump_mode, 0);
}

void vsl_Object_undi_hontai_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_undi_hontai_ob_Step_0");
    if (Truthy(Get(self, sk_jump_mode))) {
        if (Lt(SkGet(self, sk_set_speed), 15)) SkAdd(self, sk_set_speed, 1);
        SkPut(self, bv_sprite_index, kBodyRisingSprite);
        SkPut(self, sk_set_dir, 180);
    } else if (Le(SkGet(self, sk_set_speed), 0)) {
        SkPut(self, sk_jump_mode, 1);
        Call(self, other, fn_audio_play_sound, Real(kBodyRiseSound), Real(10), Real(0));
    } else {
        SkAdd(self, sk_set_speed, -0.1);
    }
    const double dir = SkGet(self, sk_set_dir), speed = SkGet(self, sk_set_speed);
    SkAdd(self, bv_x, game::weapons::WpSin360(self, other, dir) * speed * SkGet(self, bv_image_xscale));
    SkAdd(self, bv_y, game::weapons::WpCos360(self, other, dir) * speed);
    SkRemoveAboveView(self, other);
}
