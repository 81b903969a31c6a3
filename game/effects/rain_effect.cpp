// rain_effect, one falling drop of the water serpent's showers: it falls
// faster and faster (up to 8 a step), leaning into its sideways drift,
// lands on its floor line (`y_set_bottom`, the arena floor by default) and
// splashes there for 24 steps before it goes. Only the pause holds it.
//   des_mode    0 falling, 1 splashing
//   anim_count  frame counter of the phase
//   gravity_C, velocity_C   fall and drift speed
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxRainFloor = 4256;
constexpr double kFxRainSplash = 937;

// Frames 1 to 10 in turn; on reaching the floor line the splash begins
// (after one more move).
void FxRainFall(CInstance* self) {
    FxAdd(self, fx_anim_count, 1);
    if (Ge(FxGet(self, fx_anim_count), 10)) FxPut(self, fx_anim_count, 0);
    FxPut(self, bv_image_index, FxGet(self, fx_anim_count) + 1);
    const double floor = FxGet(self, fx_y_set_bottom) - 16;
    if (Ge(FxGet(self, bv_y), floor)) {
        FxPut(self, bv_y, floor);
        FxPut(self, fx_anim_count, 0);
        FxPut(self, fx_des_mode, 1);
    }
    if (Lt(FxGet(self, fx_gravity_C), 8)) FxAdd(self, fx_gravity_C, 0.2);
    FxAdd(self, bv_y, FxGet(self, fx_gravity_C));
    FxAdd(self, bv_x, FxGet(self, fx_velocity_C));
    FxPut(self, bv_image_angle, FxGet(self, fx_velocity_C) * 15 * (8 - FxGet(self, fx_gravity_C)) * 0.0625);
}

void FxRainSplash(CInstance* self, CInstance* other) {
    FxAdd(self, fx_anim_count, 0.5);
    FxPut(self, bv_sprite_index, kFxRainSplash);
    if (Ge(FxGet(self, fx_anim_count), 12)) FxDestroy(self, other);
    Set(self, bv_image_index, Get(self, fx_anim_count));
    FxPut(self, bv_image_angle, 0);
}

} // namespace

void vsl_Object_rain_effect_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_rain_effect_Create_0");
    FxPut(self, fx_des_mode, 0);
    FxPut(self, fx_anim_count, 0);
    FxPut(self, fx_gravity_C, 0);
    FxPut(self, fx_velocity_C, 0);
    FxPut(self, fx_y_set_bottom, kFxRainFloor);
    FxPut(self, bv_image_index, 1);
}

// Falls, then splashes; half transparent throughout.
void vsl_Object_rain_effect_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rain_effect_Step_0");
    if (FxPaused(self, other)) return;
    if (Eq(FxGet(self, fx_des_mode), 0)) {
        FxRainFall(self);
    } else if (Eq(FxGet(self, fx_des_mode), 1)) {
        FxRainSplash(self, other);
    }
    FxPut(self, bv_image_alpha, 0.5);
}

void vsl_Object_rain_effect_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rain_effect_PreCreate_0");
    FxPreCreate(self, other);
}
