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
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

struct HoverReach {
    int32_t rows = 10;   // ground scan depth, 16 pixels a row
    double height = 132; // the height she rises to
};

double HoverRandom(StepCall& call, double a, double b) {
    return Num(Call(call.self, call.other, fn_random_range, Real(a), Real(b)));
}

// Water within 160 pixels under her: a splash every fourth step and a
// ripple where she is; answers whether she is over water.
bool HoverSkim(StepCall& call) {
    CInstance* self = call.self;
    if (!Exists(self, obj_water_ob)) return false;
    const double x = Of(self, bv_x), y = Of(self, bv_y);
    const int32_t water = IdOf(Call(self, call.other, fn_collision_line, Real(x), Real(y), Real(x),
                                    Real(y + 160), Real(obj_water_ob), Real(1), Real(1)));
    if (water == kNoOne) return false;
    const double surface = Num(GetOf(self, water, bv_y));
    if (!Gt(surface, y - 32)) return false;
    Add(self, pr_mizusibuki, 1);
    if (Gt(Of(self, pr_mizusibuki), 3)) {
        const double sx = x + HoverRandom(call, -16, 16);
        const double sy = surface + HoverRandom(call, 0, 16);
        Create(self, call.other, sx, sy, 0, obj_mizusibuki_maker);
        Put(self, pr_mizusibuki, 0);
    }
    const double point = (x - Num(GetOf(self, water, bv_x))) / Num(GetOf(self, water, wave_scale));
    const double ripple = Num(CallScript(vsl_Script_sin360, self, call.other, Get(self, pr_water_sin)));
    SetOf(water, suimen_power, Real(3 + ripple), static_cast<int32_t>(point));
    return true;
}

// The ground scan: the first solid row under her gives her height above
// the surface (to within 4 pixels) and catches her; none leaves her gliding.
void HoverScan(StepCall& call, const HoverReach& reach, bool overWater) {
    CInstance* self = call.self;
    const double x = Of(self, bv_x), y = Of(self, bv_y);
    for (int32_t i = 0; i < reach.rows; ++i) {
        if (!Solid(self, call.other, x, y + 16 * i)) {
            Put(self, pr_hovering_on, 0);
            continue;
        }
        for (int32_t j = 0; j <= 4; ++j) {
            if (Solid(self, call.other, x, y + 16 * i - 4 * j)) continue;
            const double h = 16 * i - 4 * j - 1;
            if (!overWater) {
                for (const double side : {1.0, -1.0}) {
                    const int32_t dust =
                        Create(self, call.other, x + 5 * side, y + h - 5, 330, obj_tracing_smoke);
                    SetOf(dust, set_dir, Real(side > 0 ? 0 : 1));
                    SetOf(dust, bv_image_xscale, Real(0.5));
                    SetOf(dust, bv_image_yscale, Real(0.5));
                }
            }
            if (Is(self, pr_hovering_on, 0)) Put(self, pr_gravity_C, 0);
            Put(self, pr_hovering_on, 1);
            Put(self, pr_hovering_y, h);
            break;
        }
        break;
    }
}

// Jump held while falling: the glide, the skim, the scan and the pose.
void HoverHold(StepCall& call, HoverReach& reach) {
    CInstance* self = call.self;
    const double glide = Of(self, pr_gravity_MAX) * 0.1;
    if (Ge(Of(self, pr_gravity_C), glide)) Put(self, pr_gravity_C, glide);
    Add(self, pr_time_decrease, 0.25);
    const bool overWater = HoverSkim(call);
    Add(self, pr_water_sin, 6);
    if (Exists(self, obj_stage01_maguma) && Truthy(GetOf(self, obj_stage01_maguma, player_air_on))) {
        reach.rows = 5;
        reach.height = 52;
    }
    Add(self, pr_air_smoke, Global(slow_speed));
    if (Gt(Of(self, pr_air_smoke), 5)) {
        HoverScan(call, reach, overWater);
        Put(self, pr_air_smoke, 0);
    }
    if (!Is(self, pr_arc_mode, 1) && !Is(self, pr_drill_sliding, 1) && !Eq(Pose(self), 107)) SetPose(107);
}

// The hover's own vertical speed settles by 0.5 a step.
void HoverSettle(CInstance* self) {
    Ev e(self, nullptr);
    if (Lt(e[pr_hovering_glavity], 0)) Add(self, pr_hovering_glavity, 0.5);
    if (Gt(e[pr_hovering_glavity], 0)) Add(self, pr_hovering_glavity, -0.5);
}

void HoverControl(StepCall& call, const HoverReach& reach) {
    CInstance* self = call.self;
    if (Is(self, pr_hovering_effect, 0)) {
        const int32_t effect = Create(self, call.other, Of(self, bv_x), Of(self, bv_y) + 32,
                                      Num(GetOf(self, obj_player_vision, bv_depth)) - 1, obj_total_effect_ob);
        SetOf(effect, bv_sprite_index, Real(418));
        Put(self, pr_hovering_effect, 1);
    }
    const bool stopped = Flag(self, pr_p_button07);
    if (stopped) Put(self, pr_velocity_A, 0);
    if (Lt(Of(self, pr_hovering_span), 1)) Add(self, pr_hovering_span, 0.1);
    Add(self, pr_hovering_count, 1);
    const bool up = Flag(self, pr_p_button_up), down = Flag(self, pr_p_button_down);
    if (up && !stopped) {
        double lift = (reach.height - Of(self, pr_hovering_y)) * 0.15;
        if (Gt(lift, 2.5)) lift = 2.5;
        if (Gt(Of(self, pr_hovering_glavity), -lift)) Add(self, pr_hovering_glavity, -0.5);
        if (Lt(Of(self, pr_hovering_glavity), -lift)) Put(self, pr_hovering_glavity, -lift);
    }
    if (down && !stopped && Lt(Of(self, pr_hovering_glavity), 2.5)) Add(self, pr_hovering_glavity, 0.5);
    if (!up && !down) HoverSettle(self);
    const double speed = Of(self, pr_hovering_glavity);
    if (Gt(speed, -0.5) && Lt(speed, 0.5)) Put(self, pr_hovering_glavity, 0);
    Set(self, pr_gravity_C, Get(self, pr_hovering_glavity));
}

void HoverFade(CInstance* self) {
    Ev e(self, nullptr);
    e[pr_hovering_effect] = 0;
    if (!(Is(self, pr_p_button01, 1) && Is(self, pr_ground_D, 2)) && Gt(e[pr_hovering_span], 0))
        Add(self, pr_hovering_span, -0.1);
    if (Le(e[pr_hovering_span], 0)) e[pr_hovering_count] = 135;
    HoverSettle(self);
}

// The gliding poses by the directions held; a later match wins.
void HoverPose(CInstance* self) {
    Ev e(self, nullptr);
    if (!Is(self, pr_ground_D, 2) || !Is(self, pr_p_button01, 1) || !Is(self, pr_hovering, 1) ||
        !Is(self, pr_arc_mode, 0) || !Is(self, pr_p_button07, 0) || !Is(self, pr_drill_sliding, 0))
        return;
    const bool right = Truthy(e[pr_p_button_right]), left = Truthy(e[pr_p_button_left]);
    const bool up = Truthy(e[pr_p_button_up]), down = Truthy(e[pr_p_button_down]);
    if (right && !up && !down) SetPose(105);
    if (right && up) SetPose(137);
    if (up && !right && !left) SetPose(8);
    if (left && up) SetPose(137);
    if (left && !up && !down) SetPose(105);
    if (left && down) SetPose(6);
    if (down && !left && !right) SetPose(6);
    if (right && down) SetPose(6);
}

} // namespace

bool StepHover(StepCall& call) {
    CInstance* self = call.self;
    HoverReach reach;
    if (Is(self, pr_ground_D, 2) && Eq(Global(attribute), 0) && Is(self, pr_drill_sliding, 0)) {
        if (Ge(Of(self, pr_gravity_C), 0)) Put(self, pr_hovering, 1);
        if (Is(self, pr_p_button01, 1) && Is(self, pr_hovering, 1)) {
            HoverHold(call, reach);
        } else {
            Put(self, pr_hovering_on, 0);
            if (!Is(self, pr_arc_mode, 1) && !Is(self, pr_drill_sliding, 1) &&
                !PoseIn(Pose(self), {6, 37, 212}))
                SetPose(6);
        }
    } else {
        Put(self, pr_hovering, 0);
    }
    if (Eq(Global(attribute), 1)) Put(self, pr_hovering_on, 0);
    if (Is(self, pr_hovering_on, 1) && Is(self, pr_drill_sliding, 0))
        HoverControl(call, reach);
    else
        HoverFade(self);
    HoverPose(self);
    return false;
}

} // namespace game::player
