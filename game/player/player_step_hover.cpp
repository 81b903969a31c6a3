// Row 34 of the heroine's Step: the hover of the wind element. Falling with
// jump held, her fall is held to a glide; a ground scan every sixth step
// (fewer in slow motion) finds the ground below her and turns the glide
// into a hover at her own height: up lifts her (less the nearer she gets to
// 132 pixels, 52 over open lava), down sinks her, neither settles her. Over
// water her feet ripple the surface and splash every fourth step; over
// ground the scans blow dust.
//
// Must stay true: the hover only sets `gravity_C`; the vertical move of
// row 35 applies it (and adds no gravity while `hovering_on`). The scan
// depth and hover height live for one step only.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_hover {

struct Reach {
    int32_t rows = 10;   // ground scan depth, 16 pixels a row
    double height = 132; // the height she rises to
};

// Water within 160 pixels under her: a splash every fourth step and a
// ripple where she is; answers whether she is over water.
bool Skim(Ev& e) {
    if (!Exists(e, obj_water_ob)) return false;
    const double x = e[bv_x], y = e[bv_y];
    const int32_t water = IdOf(e.call(fn_collision_line, x, y, x, y + 160, obj_water_ob, 1, 1));
    if (water == kNoOne) return false;
    const double surface = e.of(water)[bv_y];
    if (!Gt(surface, y - 32)) return false;
    e[mizusibuki] += 1;
    if (Gt(e[mizusibuki], 3)) {
        const double sx = x + random_range(e, -16, 16);
        const double sy = surface + random_range(e, 0, 16);
        e.create(sx, sy, 0, obj_mizusibuki_maker);
        e[mizusibuki] = 0;
    }
    const double point = (x - e.of(water)[bv_x]) / e.of(water)[wave_scale];
    const double ripple = sin360(e, e[water_sin]);
    e.of(water)[suimen_power][static_cast<int32_t>(point)] = 3 + ripple;
    return true;
}

// The ground scan: the first solid row under her gives her height above
// the surface (to within 4 pixels) and catches her; none leaves her gliding.
void Scan(Ev& e, const Reach& reach, bool overWater) {
    const double x = e[bv_x], y = e[bv_y];
    for (int32_t i = 0; i < reach.rows; ++i) {
        if (!e.script(vsl_Script_TestCollision, x, y + 16 * i)) {
            e[hovering_on] = 0;
            continue;
        }
        for (int32_t j = 0; j <= 4; ++j) {
            if (e.script(vsl_Script_TestCollision, x, y + 16 * i - 4 * j)) continue;
            const double h = 16 * i - 4 * j - 1;
            if (!overWater) {
                for (const double side : {1.0, -1.0}) {
                    const int32_t dust = e.create(x + 5 * side, y + h - 5, 330, obj_tracing_smoke);
                    e.of(dust)[set_dir] = side > 0 ? 0 : 1;
                    e.of(dust)[bv_image_xscale] = 0.5;
                    e.of(dust)[bv_image_yscale] = 0.5;
                }
            }
            if (Eq(e[hovering_on], 0)) e[gravity_C] = 0;
            e[hovering_on] = 1;
            e[hovering_y] = h;
            break;
        }
        break;
    }
}

// Jump held while falling: the glide, the skim, the scan and the pose.
void Hold(Ev& e, Reach& reach) {
    const double glide = e[gravity_MAX] * 0.1;
    if (Ge(e[gravity_C], glide)) e[gravity_C] = glide;
    e[time_decrease] += 0.25;
    const bool overWater = Skim(e);
    e[water_sin] += 6;
    if (Exists(e, obj_stage01_maguma) && e.of(obj_stage01_maguma)[player_air_on]) {
        reach.rows = 5;
        reach.height = 52;
    }
    e[air_smoke] += global[slow_speed];
    if (Gt(e[air_smoke], 5)) {
        Scan(e, reach, overWater);
        e[air_smoke] = 0;
    }
    if (!Eq(e[arc_mode], 1) && !Eq(e[drill_sliding], 1) && !Eq(e.of(obj_player_vision)[sprite_anim], 107))
        e.of(obj_player_vision)[sprite_anim] = 107;
}

// The hover's own vertical speed settles by 0.5 a step.
void Settle(Ev& e) {
    if (Lt(e[hovering_glavity], 0)) e[hovering_glavity] += 0.5;
    if (Gt(e[hovering_glavity], 0)) e[hovering_glavity] -= 0.5;
}

void Control(Ev& e, const Reach& reach) {
    if (Eq(e[hovering_effect], 0)) {
        const int32_t effect =
            e.create(e[bv_x], e[bv_y] + 32, e.of(obj_player_vision)[bv_depth] - 1, obj_total_effect_ob);
        e.of(effect)[bv_sprite_index] = 418;
        e[hovering_effect] = 1;
    }
    const bool stopped = Truthy(e[p_button07]);
    if (stopped) e[velocity_A] = 0;
    if (Lt(e[hovering_span], 1)) e[hovering_span] += 0.1;
    e[hovering_count] += 1;
    const bool up = Truthy(e[p_button_up]), down = Truthy(e[p_button_down]);
    if (up && !stopped) {
        double lift = (reach.height - e[hovering_y]) * 0.15;
        if (Gt(lift, 2.5)) lift = 2.5;
        if (Gt(e[hovering_glavity], -lift)) e[hovering_glavity] -= 0.5;
        if (Lt(e[hovering_glavity], -lift)) e[hovering_glavity] = -lift;
    }
    if (down && !stopped && Lt(e[hovering_glavity], 2.5)) e[hovering_glavity] += 0.5;
    if (!up && !down) Settle(e);
    const double speed = e[hovering_glavity];
    if (Gt(speed, -0.5) && Lt(speed, 0.5)) e[hovering_glavity] = 0;
    e[gravity_C] = e[hovering_glavity];
}

void Fade(Ev& e) {
    e[hovering_effect] = 0;
    if (!(Eq(e[p_button01], 1) && Eq(e[ground_D], 2)) && Gt(e[hovering_span], 0)) e[hovering_span] -= 0.1;
    if (Le(e[hovering_span], 0)) e[hovering_count] = 135;
    Settle(e);
}

// The gliding poses by the directions held; a later match wins.
void Pose(Ev& e) {
    if (!Eq(e[ground_D], 2) || !Eq(e[p_button01], 1) || !Eq(e[hovering], 1) || !Eq(e[arc_mode], 0) ||
        !Eq(e[p_button07], 0) || !Eq(e[drill_sliding], 0))
        return;
    const bool right = Truthy(e[p_button_right]), left = Truthy(e[p_button_left]);
    const bool up = Truthy(e[p_button_up]), down = Truthy(e[p_button_down]);
    const CTargetScope vision = e.of(obj_player_vision);
    if (right && !up && !down) vision[sprite_anim] = 105;
    if (right && up) vision[sprite_anim] = 137;
    if (up && !right && !left) vision[sprite_anim] = 8;
    if (left && up) vision[sprite_anim] = 137;
    if (left && !up && !down) vision[sprite_anim] = 105;
    if (left && down) vision[sprite_anim] = 6;
    if (down && !left && !right) vision[sprite_anim] = 6;
    if (right && down) vision[sprite_anim] = 6;
}

} // namespace game::player::player_step_hover

namespace game::player {

bool StepHover(StepCall& e) {
    using namespace game::player::player_step_hover;
    Reach reach;
    if (Eq(e[ground_D], 2) && Eq(global[attribute], 0) && Eq(e[drill_sliding], 0)) {
        if (Ge(e[gravity_C], 0)) e[hovering] = 1;
        if (Eq(e[p_button01], 1) && Eq(e[hovering], 1)) {
            Hold(e, reach);
        } else {
            e[hovering_on] = 0;
            if (!Eq(e[arc_mode], 1) && !Eq(e[drill_sliding], 1) &&
                !PoseIn(e.of(obj_player_vision)[sprite_anim], {6, 37, 212}))
                e.of(obj_player_vision)[sprite_anim] = 6;
        }
    } else {
        e[hovering] = 0;
    }
    if (Eq(global[attribute], 1)) e[hovering_on] = 0;
    if (Eq(e[hovering_on], 1) && Eq(e[drill_sliding], 0))
        Control(e, reach);
    else
        Fade(e);
    Pose(e);
    return false;
}

} // namespace game::player
