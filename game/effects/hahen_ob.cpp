// hahen_ob, a piece of debris: thrown with a small random speed, it falls,
// spins and lies still after 100 steps of flight. Left alone it is then
// destroyed. With `reverse` set it records its flight, waits where it lies,
// and during the heroine's time stop (once her pause_ivent_count reaches
// 40) first waits as long as it lay still and then plays the flight back
// to where it started, and vanishes. `second_hahen` makes it bounce on
// solid ground and raise ivent_end of `parent_ob`, the flag that the
// pieces lie still.
//
//   velocity_X, gravity_C   speed (scaled by slow_speed when moving)
//   rotate, anim            spin a step and the frame shown
//   count                   steps of flight, 0 to 100
//   x_array, y_array, velo_array, grav_array, drop_count   the record
//   end_count               steps lain still before ivent_end was raised
//
// It draws nothing: its Draw only sets and at once resets the time-stop
// shader while it flies in the time stop, and having a Draw keeps the
// runner from drawing its sprite.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

constexpr double kFxDebrisFlight = 100;
constexpr double kFxDebrisShader = 1;

// One step backwards through the record (after the wait); gone when the
// record is used up.
void FxDebrisRewind(CInstance* self, CInstance* other) {
    if (!Truthy(Get(self, fx_reverse)) || !Ge(NumOf(self, obj_player, fxo_pause_ivent_count), 40)) return;
    if (Gt(FxGet(self, fx_end_count), 0)) {
        FxAdd(self, fx_end_count, -1);
        return;
    }
    FxAdd(self, fx_count, -1);
    FxAdd(self, fx_drop_count, -1);
    const double at = FxGet(self, fx_drop_count);
    if (Ge(at, 0)) {
        const int32_t i = static_cast<int32_t>(at);
        Set(self, bv_x, Get(self, fx_x_array, i));
        Set(self, bv_y, Get(self, fx_y_array, i));
        Set(self, fx_velocity_X, Get(self, fx_velo_array, i));
        Set(self, fx_gravity_C, Get(self, fx_grav_array, i));
    }
    if (Lt(FxGet(self, fx_drop_count), 0)) FxDestroy(self, other);
}

void FxDebrisFly(CInstance* self, CInstance* other, double s) {
    if (Truthy(Get(self, fx_reverse))) {
        const int32_t i = static_cast<int32_t>(FxGet(self, fx_drop_count));
        Set(self, fx_x_array, Get(self, bv_x), i);
        Set(self, fx_y_array, Get(self, bv_y), i);
        Set(self, fx_velo_array, Get(self, fx_velocity_X), i);
        Set(self, fx_grav_array, Get(self, fx_gravity_C), i);
        FxAdd(self, fx_drop_count, 1);
    }
    if (Lt(FxGet(self, fx_gravity_C), 8)) FxAdd(self, fx_gravity_C, 0.2 * s);
    if (Truthy(Get(self, fx_second_hahen)) &&
        Truthy(game::RunScript(vsl_Script_TestCollision, self, other, Get(self, bv_x), Get(self, bv_y))))
        FxPut(self, fx_gravity_C, -FxGet(self, fx_gravity_C) * 0.7);
    FxAdd(self, fx_count, 1);
    FxAdd(self, bv_x, FxGet(self, fx_velocity_X) * s);
    FxAdd(self, bv_y, FxGet(self, fx_gravity_C) * s);
}

// Lying still: a recording piece waits (counting until the pieces are all
// down), any other goes.
void FxDebrisRest(CInstance* self, CInstance* other) {
    if (!Truthy(Get(self, fx_reverse))) {
        FxDestroy(self, other);
        return;
    }
    const int32_t parent = IdOf(Get(self, fx_parent_ob));
    if (!Truthy(GetOf(self, parent, fx_ivent_end))) FxAdd(self, fx_end_count, 1);
    if (Truthy(Get(self, fx_second_hahen))) SetOf(parent, fx_ivent_end, Real(1));
}

} // namespace

// A random throw, spin and frame; the record starts at the creation point.
void vsl_Object_hahen_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_hahen_ob_Create_0");
    FxPut(self, fx_velocity_X, FxRandom(self, other, -1.3, 1.3));
    FxPut(self, fx_gravity_C, FxRandom(self, other, -1.5, 0.1));
    FxPut(self, fx_rotate, FxRandom(self, other, -1.5, 1.5));
    FxPut(self, fx_anim, FxRandom(self, other, 0, 100));
    Set(self, v_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("collision_map")));
    FxPut(self, fx_count, 0);
    Set(self, fx_x_array, game::ArrayLiteral({Get(self, bv_x)}));
    Set(self, fx_y_array, game::ArrayLiteral({Get(self, bv_y)}));
    Set(self, fx_velo_array, game::ArrayLiteral({Real(0)}));
    Set(self, fx_grav_array, game::ArrayLiteral({Real(0)}));
    FxPut(self, fx_drop_count, 0);
    FxPut(self, fx_end_count, 0);
    FxPut(self, fx_reverse, 0);
    FxPut(self, fx_second_hahen, 0);
    FxPut(self, fx_parent_ob, 0);
}

// Rewinds in the time stop, else flies or lies still; spins unless
// rewinding.
void vsl_Object_hahen_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_hahen_ob_Step_0");
    const double s = NumGlobal(v_slow_speed);
    if (FxPaused(self, other)) return;
    if (FxTimeStopped(self, other)) {
        FxDebrisRewind(self, other);
        return;
    }
    if (Lt(FxGet(self, fx_count), kFxDebrisFlight)) {
        FxDebrisFly(self, other, s);
    } else {
        FxDebrisRest(self, other);
    }
    Set(self, bv_image_index, Get(self, fx_anim));
    FxAdd(self, bv_image_angle, FxGet(self, fx_rotate));
}

// Nothing is drawn: the time-stop shader is set and reset at once.
void vsl_Object_hahen_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_hahen_ob_Draw_0");
    if (Lt(FxGet(self, fx_count), kFxDebrisFlight) && Truthy(GetOf(self, obj_player, v_pause))) {
        Call(self, other, fxf_shader_set, Real(kFxDebrisShader));
        Call(self, other, fxf_shader_reset);
    }
}

// Lets go of the record.
void vsl_Object_hahen_ob_Destroy_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_hahen_ob_Destroy_0");
    for (const game::Var* v : {&fx_x_array, &fx_y_array, &fx_velo_array, &fx_grav_array})
        FxPut(self, *v, 0);
}

void vsl_Object_hahen_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_hahen_ob_PreCreate_0");
    FxPreCreate(self, other);
}
