// stage00_dolm_ivent: a story character of stage 0. It stands on the
// ground until the stage controller sends it off; then it runs to the right
// and leaves once it is well past the right edge of the view.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage00_dolm_ivent {
using namespace game::scripts;
using namespace game::stage00;

constexpr double kRunningSprite = 910;
constexpr double kSpeed = 4, kFall = 3, kFoot = 32;
constexpr int kLiftSteps = 10;

// The character adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage00_dolm_ivent, PreCreate_0, e.call(fn_event_inherited))

// Standing, over the level's collision tiles, until the controller sends
// it off (run).
extern "C" void vsl_Object_stage00_dolm_ivent_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
    e[run] = 0;
}

// Running, it moves against its facing; it always falls and is lifted out
// of the ground by its foot point.
extern "C" void vsl_Object_stage00_dolm_ivent_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    e.line(2);
    const bool running = Truthy(e[run]);
    if (running) {
        e[bv_x] -= kSpeed * e[bv_image_xscale];
        e[bv_sprite_index] = kRunningSprite;
    }
    e.line(3);
    e[bv_y] += kFall;
    for (int i = 0; i < kLiftSteps; ++i)
        if (Truthy(e.script(vsl_Script_TestCollision, e[bv_x], e[bv_y] + kFoot))) e[bv_y] -= 1;
    e.line(4);
    if (e[run] && Ge(e[bv_x], ViewX(e) + 640 + 128)) e.call(fn_instance_destroy);
}

// The character as it stands or runs.
KK_EVENT_OF(stage00_dolm_ivent, Draw_0, e.call(fn_draw_self))

} // namespace game::stages::stage00_dolm_ivent
