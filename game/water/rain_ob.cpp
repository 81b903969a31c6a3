// rain_ob: one rain drop. It keeps inside the view sideways (jumping a
// view's width when the view has left it behind) and goes once below it.
// In most map cells it is background rain, far behind at half opacity,
// falling through everything; in the foreground cells (map row 13, columns
// up to 5 or from 13) it lands on the terrain and in pools, kicks a pool's
// surface where it falls in, rises out of what it sank into and splashes.
// The heroine's time stop holds it in the air, her slow motion slows it to
// a pixel a step with a slow splash.
//   des_anim   1 once landed;  des   1 once the splash plays
#include "engine/ScriptObjects/CInstance.h"
#include "game/water/water_cells.h"

using namespace vsl;

namespace game::water::rain_ob {

using namespace game::effects;

constexpr double kSplashSprite = 936, kSlowSplash = 937;

bool Foreground(Ev& e) {
    const double column = e.of(obj_scroll)[map_point_x];
    return Eq(e.of(obj_scroll)[map_point_y], 13) && (Le(column, 5) || Ge(column, 13));
}

bool Solid(Ev& e) {
    return Truthy(e.script(vsl_Script_TestCollision, e[bv_x], e[bv_y] + 15));
}

int32_t Pool(Ev& e) {
    return IdOf(e.call(fn_collision_point, e[bv_x], e[bv_y] + 15, obj_water_ob, 0, 0));
}

// Lands on a tile that the terrain test finds solid, or in a pool, whose
// surface it kicks at twice its distance from the pool's left edge.
void Land(Ev& e) {
    const double x = e[bv_x], y = e[bv_y];
    if (Gt(Num(e.call(fn_tilemap_get_at_pixel, e[collision_Tiles], x, y + 16)), 0.5) && Solid(e))
        e[des_anim] = 1;
    const int32_t pool = Pool(e);
    if (pool == kNoOne) return;
    e[des_anim] = 1;
    double p = (x - e.of(pool)[bv_x]) / 2;
    if (Lt(p, 0)) p = 0;
    const double last = e.of(pool)[xscale] * 32;
    if (Gt(p, last)) p = last;
    e.of(pool)[suimen_power][static_cast<int32_t>(p)] = 1;
}

void Fall(Ev& e, double m, bool foreground) {
    if (e.of(obj_player)[pause_]) {
        e[bv_image_index] = e[anim] + 1;
        e[bv_image_alpha] = 0.75 * m;
    } else if (e.of(obj_player)[slow]) {
        e[bv_y] += 1;
        e[bv_image_index] = e[anim] + 1;
        e[bv_image_alpha] = 0.75 * m;
    } else {
        e[bv_y] += 10;
        e[bv_image_index] = 0;
        e[bv_image_alpha] = 0.25 * m;
    }
    const double left = e.of(obj_gauge)[xx];
    if (Lt(e[bv_x], left)) e[bv_x] += 640;
    if (Gt(e[bv_x], left + 640)) e[bv_x] -= 640;
    if (Gt(e[bv_y], e.of(obj_gauge)[yy] + 360)) e.call(fn_instance_destroy);
    if (foreground) Land(e);
}

// Up to 10 pixels a step out of the terrain or the pool, then the splash.
void Rise(Ev& e) {
    for (int32_t i = 0; i < 10; ++i) {
        if (Solid(e) || Pool(e) != kNoOne) {
            e[bv_y] -= 1;
            continue;
        }
        e[des] = 1;
        e[bv_sprite_index] = Truthy(e.of(obj_player)[slow]) ? kSlowSplash : kSplashSprite;
        e[bv_image_index] = 0;
        e[bv_image_speed] = 1;
        return;
    }
}

// The splash hangs in the time stop and plays slowly in slow motion.
void Splash(Ev& e, double m) {
    if (e.of(obj_player)[pause_]) {
        e[bv_image_alpha] = 1 * m;
        e[bv_image_speed] = 0;
        e[bv_sprite_index] = kSlowSplash;
    } else if (e.of(obj_player)[slow]) {
        e[bv_image_alpha] = 1 * m;
        e[bv_image_speed] = 1;
        e[bv_sprite_index] = kSlowSplash;
        if (Ge(e[bv_image_index], 11.5)) e.call(fn_instance_destroy);
    } else {
        e[bv_image_alpha] = 0.5 * m;
        e[bv_image_speed] = 1;
        e[bv_sprite_index] = kSplashSprite;
        if (Ge(e[bv_image_index], 2.5)) e.call(fn_instance_destroy);
    }
}

KK_EVENT_OF(rain_ob, PreCreate_0, e.call(fn_event_inherited))

// Falling, on the room's collision tiles, its frames stepped by hand.
extern "C" void vsl_Object_rain_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{anim, 0}, {des_anim, 0}, {des, 0}});
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
    e[bv_image_speed] = 0;
}

// Unless paused: in front or behind by its layer (half as strong behind),
// then falls, rises off the pool or splashes; animates outside the time
// stop.
extern "C" void vsl_Object_rain_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    const bool foreground = Foreground(e);
    e[bv_depth] = foreground ? 110 : 730;
    const double m = foreground ? 1 : 0.5;
    if (Eq(e[des_anim], 0))
        Fall(e, m, foreground);
    else if (Eq(e[des], 0))
        Rise(e);
    else
        Splash(e, m);
    if (FxTimeStopped(e)) return;
    e[anim] += 0.25;
    if (Gt(e[anim], 10)) e[anim] -= 10;
}

} // namespace game::water::rain_ob
