// The shot sparks: small sparks that fly off from a point, slow down and
// vanish.
//   player_bullet_effect2  the spark the heroine's attacks, the fairy's shots
//       and the arrows leave: flies along `dir` (0 right, 90 up), loses a
//       fifth of its speed a step, plays once and ends on its last frame; it
//       stops for the pause and the time stop and follows slow motion.
//   player_bullet_effect   a light blue variant that fades with its speed
//       and ends below 2.5 pixels a step; `second_jump_mode` makes it fall
//       straight down. Only the pause stops it.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxSparkRadians = 0.0174532925;

// One step along `dir` at move_speed times the slow-motion factor.
void FxShotSparkFly(CInstance* self, CInstance* other, double slow) {
    const double angle = (FxGet(self, fx_dir) + 90) * kFxSparkRadians;
    const double speed = FxGet(self, fx_move_speed);
    FxAdd(self, bv_x, Num(Call(self, other, fn_sin, Real(angle))) * speed * slow);
    FxAdd(self, bv_y, Num(Call(self, other, fn_cos, Real(angle))) * speed * slow);
}

} // namespace

void vsl_Object_player_bullet_effect_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_player_bullet_effect_Create_0");
    FxPut(self, fx_dir, 0);
    FxPut(self, fx_move_speed, 5);
    FxPut(self, fx_second_jump_mode, 0);
}

// Flies (or falls) and slows by a twentieth a step; gone below 2.5.
void vsl_Object_player_bullet_effect_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_effect_Step_0");
    if (FxPaused(self, other)) return;
    const double slow = NumGlobal(v_slow_speed);
    if (Truthy(Get(self, fx_second_jump_mode))) {
        FxAdd(self, bv_y, FxGet(self, fx_move_speed) * slow);
    } else {
        FxShotSparkFly(self, other, slow);
    }
    FxPut(self, fx_move_speed, FxGet(self, fx_move_speed) * 0.95);
    const double speed = FxGet(self, fx_move_speed);
    if (Lt(speed, 2.5) && Gt(speed, -0.1)) FxDestroy(self, other);
}

// Tinted light blue, fading out with its speed.
void vsl_Object_player_bullet_effect_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_effect_Draw_0");
    const ScriptValue tint = Call(self, other, fn_make_colour_rgb, Real(128), Real(128), Real(255));
    Call(self, other, fn_draw_sprite_ext, Get(self, bv_sprite_index), Get(self, bv_image_index),
         Get(self, bv_x), Get(self, bv_y), Get(self, bv_image_xscale), Get(self, bv_image_yscale),
         Get(self, bv_image_angle), tint, Real((FxGet(self, fx_move_speed) - 2.5) * 0.133333));
}

void vsl_Object_player_bullet_effect_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_effect_PreCreate_0");
    FxPreCreate(self, other);
}

void vsl_Object_player_bullet_effect2_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_player_bullet_effect2_Create_0");
    FxPut(self, fx_dir, 0);
    FxPut(self, fx_move_speed, 5);
    FxPut(self, fx_attribute, 0);
    FxPut(self, fx_anim, 0);
}

// Flies and slows by a fifth a step; gone on its last frame.
void vsl_Object_player_bullet_effect2_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_effect2_Step_0");
    if (FxPaused(self, other)) return;
    FxSlowMotion(self, other);
    if (FxTimeStopped(self, other)) return;
    FxShotSparkFly(self, other, NumGlobal(v_slow_speed));
    FxPut(self, fx_move_speed, FxGet(self, fx_move_speed) * 0.8);
    FxEndAtLastFrame(self, other, 1);
}

void vsl_Object_player_bullet_effect2_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_effect2_PreCreate_0");
    FxPreCreate(self, other);
}
