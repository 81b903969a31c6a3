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

#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_water {

// The first water body her box meets, a real one before a dummy; noone
// when she is dry.
int32_t Body(Ev& e) {
    for (const int32_t kind : {obj_water_ob, obj_water_dummy}) {
        const int32_t body = IdOf(e.call(fn_collision_rectangle, e[bv_bbox_left], e[bv_bbox_top],
                                         e[bv_bbox_right], e[bv_bbox_bottom], kind, 0, 1));
        if (body != kNoOne) return body;
    }
    return kNoOne;
}

// One splash: the splash maker, its sound and ten drops on the surface.
void Splash(Ev& e) {
    const double x = e[bv_x], surface = e[w_ypos];
    e.create(x, surface, -10, obj_mizusibuki_maker);
    e.of(obj_audio_task)[loop_audio_40] = 1;
    for (int32_t i = 0; i < 10; ++i)
        e.create(x, surface, -10, obj_water_sibuki);
}

void Breath(Ev& e) {
    if (e[mouth_water]) {
        if (Gt(e[air_gauge], 0)) {
            if (!Ge(global[exaction], 4)) {
                e[air_gauge] -= 0.25;
                e[air_gauge] -= std::fabs(e[bv_x] - e[water_entry_x]) * 0.25;
                e[water_entry_x] = e[bv_x];
            }
        } else {
            global[hp] -= 1;
            if (Le(global[hp], 0) && !Eq(e[ground_D], 0)) e[knock_back] = 1;
        }
    } else {
        e[air_gauge] = 100;
        e[water_entry_x] = e[bv_x];
    }
}

} // namespace game::player::player_step_water

namespace game::player {

bool StepWater(StepCall& e) {
    using namespace game::player::player_step_water;
    e[water_resistance] = e[in_water] ? 0.5 : 1;
    const int32_t body = Body(e);
    // Her mouth is 50 pixels above her origin standing, 18 crouched or sliding.
    const double mouth = e[crouchdown] || e[sliding] || e[drill_sliding] ? 32 : 0;
    e[mouth_water] = 0;
    if (Exists(e, obj_stage01_maguma) && e.of(obj_stage01_maguma)[maguma_on] &&
        Ge(mouth + e.of(obj_stage01_maguma)[sizumikomi] + e.of(obj_player_vision)[vision_yspan], 40))
        e[mouth_water] = 1;
    if (body != kNoOne) {
        const double top = e.of(body)[bv_bbox_top], bottom = e.of(body)[bv_bbox_bottom];
        const double y = e[bv_y];
        if (Ge(y - 50 + mouth, top)) e[mouth_water] = 1;
        // Her middle decides which surface she is nearer.
        e[w_ypos] = Lt(y - 24, (top + bottom) / 2) ? top : bottom;
        if (Eq(e[on_water], 0) && Eq(e[pause_], 0)) Splash(e);
        e[on_water] = 1;
    } else {
        if (Eq(e[on_water], 1) && Eq(e[pause_], 0)) Splash(e);
        e[on_water] = 0;
    }
    Breath(e);
    return false;
}

} // namespace game::player
