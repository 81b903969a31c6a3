// rain_ob: one rain drop. It keeps inside the view sideways (jumping a
// view's width when the view has left it behind) and goes once below it.
// In most map cells it is background rain, far behind at half opacity,
// falling through everything; in the foreground cells (map row 13, columns
// up to 5 or from 13) it lands on the terrain and in pools, kicks a pool's
// surface where it falls in, rises out of what it sank into and splashes.
// The heroine's time stop holds it in the air, her slow motion slows it to
// a pixel a step with a slow splash.
//   des_anim   1 once landed;  des   1 once the splash plays
#include "Platform/ScriptObjects/CInstance.h"
#include "game/water/water_cells.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::water;

namespace {

constexpr double kWaRainSplash = 936, kWaRainSlowSplash = 937;

bool WaRainForeground(CInstance* self) {
    const double column = NumOf(self, obj_scroll, wao_map_point_x);
    return Eq(NumOf(self, obj_scroll, wao_map_point_y), 13) && (Le(column, 5) || Ge(column, 13));
}

bool WaRainSolid(CInstance* self, CInstance* other) {
    return Truthy(game::RunScript(vsl_Script_TestCollision, self, other, Get(self, bv_x),
                                  Real(FxGet(self, bv_y) + 15)));
}

int32_t WaRainPool(CInstance* self, CInstance* other) {
    return IdOf(Call(self, other, fn_collision_point, Get(self, bv_x), Real(FxGet(self, bv_y) + 15),
                     Real(obj_water_ob), Real(0), Real(0)));
}

// Lands on a tile that the terrain test finds solid, or in a pool, whose
// surface it kicks at twice its distance from the pool's left edge.
void WaRainLand(CInstance* self, CInstance* other) {
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y);
    if (Gt(Num(Call(self, other, fn_tilemap_get_at_pixel, Get(self, v_collision_Tiles), Real(x), Real(y + 16))),
           0.5) &&
        WaRainSolid(self, other))
        FxPut(self, wa_des_anim, 1);
    const int32_t pool = WaRainPool(self, other);
    if (pool == kNoOne) return;
    FxPut(self, wa_des_anim, 1);
    double p = (x - NumOf(self, pool, bv_x)) / 2;
    if (Lt(p, 0)) p = 0;
    const double last = NumOf(self, pool, wa_xscale) * 32;
    if (Gt(p, last)) p = last;
    WaPushSurface(pool, p, 1);
}

void WaRainFall(CInstance* self, CInstance* other, double m, bool foreground) {
    if (Truthy(GetOf(self, obj_player, v_pause))) {
        FxPut(self, bv_image_index, FxGet(self, fx_anim) + 1);
        FxPut(self, bv_image_alpha, 0.75 * m);
    } else if (Truthy(GetOf(self, obj_player, v_slow))) {
        FxAdd(self, bv_y, 1);
        FxPut(self, bv_image_index, FxGet(self, fx_anim) + 1);
        FxPut(self, bv_image_alpha, 0.75 * m);
    } else {
        FxAdd(self, bv_y, 10);
        FxPut(self, bv_image_index, 0);
        FxPut(self, bv_image_alpha, 0.25 * m);
    }
    const double left = NumOf(self, obj_gauge, fxo_xx);
    if (Lt(FxGet(self, bv_x), left)) FxAdd(self, bv_x, 640);
    if (Gt(FxGet(self, bv_x), left + 640)) FxAdd(self, bv_x, -640);
    if (Gt(FxGet(self, bv_y), NumOf(self, obj_gauge, fxo_yy) + 360)) FxDestroy(self, other);
    if (foreground) WaRainLand(self, other);
}

// Up to 10 pixels a step out of the terrain or the pool, then the splash.
void WaRainRise(CInstance* self, CInstance* other) {
    for (int32_t i = 0; i < 10; ++i) {
        if (WaRainSolid(self, other) || WaRainPool(self, other) != kNoOne) {
            FxAdd(self, bv_y, -1);
            continue;
        }
        FxPut(self, wa_des, 1);
        FxPut(self, bv_sprite_index,
              Truthy(GetOf(self, obj_player, v_slow)) ? kWaRainSlowSplash : kWaRainSplash);
        FxPut(self, bv_image_index, 0);
        FxPut(self, bv_image_speed, 1);
        return;
    }
}

// The splash hangs in the time stop and plays slowly in slow motion.
void WaRainSplash(CInstance* self, CInstance* other, double m) {
    if (Truthy(GetOf(self, obj_player, v_pause))) {
        FxPut(self, bv_image_alpha, 1 * m);
        FxPut(self, bv_image_speed, 0);
        FxPut(self, bv_sprite_index, kWaRainSlowSplash);
    } else if (Truthy(GetOf(self, obj_player, v_slow))) {
        FxPut(self, bv_image_alpha, 1 * m);
        FxPut(self, bv_image_speed, 1);
        FxPut(self, bv_sprite_index, kWaRainSlowSplash);
        if (Ge(FxGet(self, bv_image_index), 11.5)) FxDestroy(self, other);
    } else {
        FxPut(self, bv_image_alpha, 0.5 * m);
        FxPut(self, bv_image_speed, 1);
        FxPut(self, bv_sprite_index, kWaRainSplash);
        if (Ge(FxGet(self, bv_image_index), 2.5)) FxDestroy(self, other);
    }
}

} // namespace

void vsl_Object_rain_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rain_ob_PreCreate_0");
    FxPreCreate(self, other);
}

void vsl_Object_rain_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rain_ob_Create_0");
    FxPut(self, fx_anim, 0);
    FxPut(self, wa_des_anim, 0);
    FxPut(self, wa_des, 0);
    Set(self, v_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("collision_map")));
    FxPut(self, bv_image_speed, 0);
}

void vsl_Object_rain_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rain_ob_Step_0");
    if (FxPaused(self, other)) return;
    const bool foreground = WaRainForeground(self);
    FxPut(self, bv_depth, foreground ? 110 : 730);
    const double m = foreground ? 1 : 0.5;
    if (Eq(FxGet(self, wa_des_anim), 0)) WaRainFall(self, other, m, foreground);
    else if (Eq(FxGet(self, wa_des), 0)) WaRainRise(self, other);
    else WaRainSplash(self, other, m);
    if (FxTimeStopped(self, other)) return;
    FxAdd(self, fx_anim, 0.25);
    if (Gt(FxGet(self, fx_anim), 10)) FxAdd(self, fx_anim, -10);
}
