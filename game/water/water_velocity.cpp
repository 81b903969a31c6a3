// water_velocity: a current, a band 2 x set_xsize wide and 32 pixels tall
// round (x, y) that carries the heroine downstream, hardest at its centre,
// and shows its flow with bubbles (water_bubble_ob) rising at its upstream
// end. water_bubble_ob drifts across the band, fading in and out, and goes
// once it has crossed it.
//   set_xvelo   flow speed, positive to the right
//   set_xsize   half the band's width; for a bubble, set_alpha_life
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/water/water_cells.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::water;

void vsl_Object_water_velocity_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_velocity_PreCreate_0");
    FxPreCreate(self, other);
}

void vsl_Object_water_velocity_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_water_velocity_Create_0");
    FxPut(self, wa_bubble_count, 0);
    FxPut(self, wa_set_xvelo, 4);
    FxPut(self, wa_set_xsize, 128);
}

// After her own movement of the frame: the push (half the flow at the
// centre, nothing at the band's ends), then a bubble every third step.
void vsl_Object_water_velocity_Step_2(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_velocity_Step_2");
    if (FxPaused(self, other) || FxTimeStopped(self, other)) return;
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y);
    const double size = FxGet(self, wa_set_xsize), flow = FxGet(self, wa_set_xvelo);
    if (WaTouching(self, other, x - size, y - 16, x + size, y + 16, obj_player) != kNoOne) {
        SetOf(obj_player, v_platform_move, Real(1));
        const double px = NumOf(self, obj_player, bv_x);
        const double push = flow * (1 - std::fabs(px - x) * (1 / size)) * 0.5;
        SetOf(obj_player, bv_x, Real(NumOf(self, obj_player, bv_x) + push));
    }
    FxAdd(self, wa_bubble_count, 1 * NumGlobal(v_slow_speed));
    if (!Ge(FxGet(self, wa_bubble_count), 1)) return;
    FxPut(self, wa_bubble_count, -2);
    const double d = Gt(flow, 0) ? -1 : 1;
    const double bx = x + size * d + FxRandom(self, other, -28, 28);
    const int32_t bubble = FxCreate(self, other, bx, y + FxRandom(self, other, -28, 28), 150, obj_water_bubble_ob);
    SetOf(bubble, wa_set_xvelo, Real(flow));
    SetOf(bubble, wa_set_alpha_life, Real(size));
    SetOf(bubble, wa_set_random, Real(FxRandom(self, other, -1, 1)));
    SetOf(bubble, bv_image_index, Real(FxRandom(self, other, 0, 3.9)));
    SetOf(bubble, bv_image_alpha, Real(0));
}

void vsl_Object_water_bubble_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_bubble_ob_PreCreate_0");
    FxPreCreate(self, other);
}

void vsl_Object_water_bubble_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_water_bubble_ob_Create_0");
    FxPut(self, wa_set_xvelo, 4);
    FxPut(self, wa_set_alpha_life, 128);
    FxPut(self, wa_set_random, 0);
    FxPut(self, wa_alpha_rot, 0);
    FxPut(self, bv_image_speed, 0);
}

// Fades in and out along a half sine while it drifts the band's width.
void vsl_Object_water_bubble_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_bubble_ob_Step_0");
    if (FxPaused(self, other) || FxTimeStopped(self, other)) return;
    FxPut(self, bv_image_alpha, FxSin360(self, other, 180 * (FxGet(self, wa_alpha_rot) * 0.01)));
    const double flow = FxGet(self, wa_set_xvelo), offset = FxGet(self, wa_set_random);
    FxAdd(self, bv_x, (flow + offset) * NumGlobal(v_slow_speed));
    FxAdd(self, wa_alpha_rot, (100 / (FxGet(self, wa_set_alpha_life) * 2)) * (std::fabs(flow) + offset));
    if (Ge(FxGet(self, wa_alpha_rot), 100)) FxDestroy(self, other);
    FxPut(self, bv_image_speed, 0);
}
