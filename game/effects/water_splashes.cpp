// The water splashes, four small effects the runner draws:
//   mizusibuki_maker       the splash where something enters or leaves the
//                          water; `drop` makes it fall. Ends on its last frame.
//   mizushibuki_ob         a drop of spray thrown up, falling back. Ends on
//                          its last frame.
//   taki_mizushibuki       a drop of a waterfall's falling water; it picks its
//                          own frame (anim, or anim + 1 while the heroine's
//                          slow motion or time stop is on) and ends at the
//                          waterfall's foot, below the view or in water.
//   mizushibuki_collision  a spray drop that, held in the air by the
//                          heroine's time stop, keeps her out of a 12-pixel
//                          band round its x. Ends on its last frame.
// All stand still while the game is paused; all but the maker hang in the
// air during the time stop. Waterfall and barrier drops move at a fifth
// of their speed in slow motion, whatever its factor.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

// 1 at normal speed, a fifth in any slow motion.
double FxSplashSlowFactor() {
    return Eq(NumGlobal(v_slow_speed), 1) ? 1 : 0.2;
}

double FxSplashPlayerX(CInstance* self) {
    return NumOf(self, obj_player, bv_x);
}

bool FxSplashTouchesPlayer(CInstance* self, CInstance* other, double x1, double x2) {
    const double y = FxGet(self, bv_y);
    const ScriptValue hit = Call(self, other, fn_collision_rectangle, Real(x1), Real(y - 16), Real(x2),
                                 Real(y + 16), Real(obj_player), Real(0), Real(0));
    return IdOf(hit) != kNoOne;
}

// The heroine pushed half a pixel at a time (ten at most) until her x is
// on the far side of `edge`.
void FxSplashPush(CInstance* self, double step, double edge) {
    for (int32_t i = 0; i < 10; ++i) {
        const double px = FxSplashPlayerX(self);
        if (step < 0 ? Le(px, edge) : Ge(px, edge)) break;
        SetOf(obj_player, bv_x, Real(px + step));
    }
}

// While the time stop holds the drop, the heroine cannot stand within six
// pixels either side of it.
void FxSplashBarrier(CInstance* self, CInstance* other) {
    if (!Truthy(GetOf(self, obj_player, v_pause)) || !Le(FxGet(self, bv_image_index), 25)) return;
    const double x = FxGet(self, bv_x);
    if (FxSplashTouchesPlayer(self, other, x - 32, x)) {
        const double px = FxSplashPlayerX(self);
        if (Lt(x - 6, px) && Lt(px, x)) FxSplashPush(self, -0.5, x - 6);
    }
    if (FxSplashTouchesPlayer(self, other, x, x + 32)) {
        const double px = FxSplashPlayerX(self);
        if (Le(x, px) && Lt(px, x + 6)) FxSplashPush(self, 0.5, x + 6);
    }
}

bool FxSplashWaterfallEnd(CInstance* self, CInstance* other) {
    const double y = FxGet(self, bv_y);
    if (Exists(self, obj_wall_water_ob) &&
        Ge(y, NumOf(self, obj_wall_water_ob, bv_y) + NumOf(self, obj_wall_water_ob, fx_yscale) * 32))
        return true;
    if (Gt(y, FxViewBottom(self))) return true;
    return Exists(self, obj_water_ob) && IdOf(Call(self, other, fn_collision_circle, Get(self, bv_x), Real(y),
                                                   Real(16), Real(obj_water_ob), Real(0), Real(0))) != kNoOne;
}

} // namespace

void vsl_Object_mizusibuki_maker_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_mizusibuki_maker_Create_0");
    FxPut(self, fx_drop, 0);
    FxPut(self, fx_gravity_C, 0);
}

// Plays once, half transparent; falls when asked to.
void vsl_Object_mizusibuki_maker_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mizusibuki_maker_Step_0");
    if (FxPaused(self, other)) return;
    FxSlowMotion(self, other);
    FxEndAtLastFrame(self, other, 1);
    FxPut(self, bv_image_alpha, 0.6);
    if (Truthy(Get(self, fx_drop))) {
        FxAdd(self, fx_gravity_C, 0.15);
        FxAdd(self, bv_y, FxGet(self, fx_gravity_C));
    }
}

void vsl_Object_mizusibuki_maker_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mizusibuki_maker_PreCreate_0");
    FxPreCreate(self, other);
}

void vsl_Object_mizushibuki_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mizushibuki_ob_Create_0");
    FxPut(self, fx_gravity_C, FxRandom(self, other, -1.5, 0.5));
    FxPut(self, fx_velocity_X, FxRandom(self, other, -1, 1));
}

// Flies and falls back while it plays.
void vsl_Object_mizushibuki_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mizushibuki_ob_Step_0");
    if (FxPaused(self, other)) return;
    if (FxTimeStopped(self, other)) return;
    FxEndAtLastFrame(self, other, 1);
    FxAdd(self, fx_gravity_C, 0.1);
    FxAdd(self, bv_x, FxGet(self, fx_velocity_X));
    FxAdd(self, bv_y, FxGet(self, fx_gravity_C));
}

void vsl_Object_mizushibuki_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mizushibuki_ob_PreCreate_0");
    FxPreCreate(self, other);
}

// Falling fast from the start, invisible, on a frame pair of its own.
void vsl_Object_taki_mizushibuki_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_taki_mizushibuki_Create_0");
    FxPut(self, fx_gravity_C, 3 + FxRandom(self, other, 0, 2));
    FxPut(self, fx_velocity_X, FxRandom(self, other, -0.5, 0.5));
    Set(self, fx_anim,
        Real(Num(Call(self, other, fn_round, Call(self, other, fn_random_range, Real(0), Real(2)))) * 2));
    FxPut(self, bv_image_alpha, 0);
}

// Fades in over ten steps and falls to the waterfall's foot.
void vsl_Object_taki_mizushibuki_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_taki_mizushibuki_Step_0");
    if (FxPaused(self, other)) return;
    FxPut(self, bv_image_speed, 0);
    const bool held = Truthy(GetOf(self, obj_player, v_slow)) || Truthy(GetOf(self, obj_player, v_pause));
    FxPut(self, bv_image_index, FxGet(self, fx_anim) + (held ? 1 : 0));
    const double f = FxSplashSlowFactor();
    if (Lt(FxGet(self, bv_image_alpha), 1)) FxAdd(self, bv_image_alpha, 0.1);
    if (FxTimeStopped(self, other)) return;
    FxAdd(self, bv_x, FxGet(self, fx_velocity_X) * f);
    if (Lt(FxGet(self, fx_gravity_C), 6)) FxAdd(self, fx_gravity_C, 0.1 * f);
    FxAdd(self, bv_y, FxGet(self, fx_gravity_C) * f);
    if (FxSplashWaterfallEnd(self, other)) FxDestroy(self, other);
}

void vsl_Object_taki_mizushibuki_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_taki_mizushibuki_PreCreate_0");
    FxPreCreate(self, other);
}

void vsl_Object_mizushibuki_collision_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mizushibuki_collision_Create_0");
    FxPut(self, fx_gravity_C, FxRandom(self, other, -7, -1));
    FxPut(self, fx_velocity_X, FxRandom(self, other, -1, 1));
    FxPut(self, fx_anim_speed, FxRandom(self, other, 0.5, 0.9));
}

// A barrier while the time stop holds it; otherwise a spray drop.
void vsl_Object_mizushibuki_collision_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mizushibuki_collision_Step_0");
    if (FxPaused(self, other)) return;
    FxSplashBarrier(self, other);
    if (FxTimeStopped(self, other)) return;
    const double speed = FxGet(self, fx_anim_speed);
    FxPut(self, bv_image_speed, Truthy(GetOf(self, obj_player, v_slow)) ? speed * 0.2 : speed);
    FxEndAtLastFrame(self, other, 1);
    const double f = FxSplashSlowFactor();
    FxAdd(self, fx_gravity_C, 0.1 * f);
    FxAdd(self, bv_x, FxGet(self, fx_velocity_X) * f);
    FxAdd(self, bv_y, FxGet(self, fx_gravity_C) * f);
}

void vsl_Object_mizushibuki_collision_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_mizushibuki_collision_PreCreate_0");
    FxPreCreate(self, other);
}
