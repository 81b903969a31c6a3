// Row 12 of the heroine's Step: water. The drag the movement rows multiply
// into her speeds, the water body around her, whether her mouth is under
// its surface (or sunk far enough into the stage-1 lava), a splash on each
// crossing into or out of a body, and her breath: an air gauge that drains
// while her mouth is under and refills at once above it; empty, it costs a
// health point a step.
//
// Must stay true: `on_water` is the only memory of the crossing, and the
// splash on leaving uses the surface found on the last step inside.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

// The first water body her box meets, a real one before a dummy; noone
// when she is dry.
int32_t WaterBody(StepCall& call) {
    CInstance* self = call.self;
    for (const int32_t kind : {obj_water_ob, obj_water_dummy}) {
        const int32_t body = IdOf(Call(self, call.other, fn_collision_rectangle, Get(self, bv_bbox_left),
                                       Get(self, bv_bbox_top), Get(self, bv_bbox_right),
                                       Get(self, bv_bbox_bottom), Real(kind), Real(0), Real(1)));
        if (body != kNoOne) return body;
    }
    return kNoOne;
}

// One splash: the splash maker, its sound and ten drops on the surface.
void WaterSplash(StepCall& call) {
    CInstance* self = call.self;
    const double x = Of(self, bv_x), surface = Of(self, pr_w_ypos);
    Create(self, call.other, x, surface, -10, obj_mizusibuki_maker);
    SetOf(obj_audio_task, loop_audio_40, Real(1));
    for (int32_t i = 0; i < 10; ++i)
        Create(self, call.other, x, surface, -10, obj_water_sibuki);
}

void WaterBreath(CInstance* self) {
    Ev e(self, nullptr);
    if (e[pr_mouth_water]) {
        if (Gt(e[pr_air_gauge], 0)) {
            if (!Ge(Global(exaction), 4)) {
                Add(self, pr_air_gauge, -0.25);
                Add(self, pr_air_gauge, -std::fabs(e[bv_x] - e[pr_water_entry_x]) * 0.25);
                e[pr_water_entry_x] = e[bv_x];
            }
        } else {
            vsl::global[hp] = Global(hp) - 1;
            if (Le(Global(hp), 0) && !Is(self, pr_ground_D, 0)) e[pr_knock_back] = 1;
        }
    } else {
        e[pr_air_gauge] = 100;
        e[pr_water_entry_x] = e[bv_x];
    }
}

} // namespace

bool StepWater(StepCall& call) {
    CInstance* self = call.self;
    Put(self, pr_water_resistance, Flag(self, pr_in_water) ? 0.5 : 1);
    const int32_t body = WaterBody(call);
    // Her mouth is 50 pixels above her origin standing, 18 crouched or sliding.
    const double mouth =
        Flag(self, pr_crouchdown) || Flag(self, pr_sliding) || Flag(self, pr_drill_sliding) ? 32 : 0;
    Put(self, pr_mouth_water, 0);
    if (Exists(self, obj_stage01_maguma) && Truthy(GetOf(self, obj_stage01_maguma, maguma_on)) &&
        Ge(mouth + Num(GetOf(self, obj_stage01_maguma, sizumikomi)) +
               Num(GetOf(self, obj_player_vision, vision_yspan)),
           40))
        Put(self, pr_mouth_water, 1);
    if (body != kNoOne) {
        const double top = Num(GetOf(self, body, bv_bbox_top)),
                     bottom = Num(GetOf(self, body, bv_bbox_bottom));
        const double y = Of(self, bv_y);
        if (Ge(y - 50 + mouth, top)) Put(self, pr_mouth_water, 1);
        // Her middle decides which surface she is nearer.
        Put(self, pr_w_ypos, Lt(y - 24, (top + bottom) / 2) ? top : bottom);
        if (Is(self, pr_on_water, 0) && Is(self, pr_pause, 0)) WaterSplash(call);
        Put(self, pr_on_water, 1);
    } else {
        if (Is(self, pr_on_water, 1) && Is(self, pr_pause, 0)) WaterSplash(call);
        Put(self, pr_on_water, 0);
    }
    WaterBreath(self);
    return false;
}

} // namespace game::player
