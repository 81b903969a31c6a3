// The "save complete" notice that a room may place: it rises for 19 steps,
// loops its last frames and is gone after 120 steps.
#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

namespace game::system::save_complete_v {

using namespace game::scripts;

using namespace vsl;

constexpr int32_t kSpriteChina = 244;

game::Var save_flame("save_flame");

// The notice starts at its first frame; the language variant has its own
// picture.
extern "C" void vsl_Object_save_complete_v_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[count] = 0;
    e[save_flame] = 0;
    if (global[steam_china]) e[bv_sprite_index] = kSpriteChina;
}

// Rises one pixel a step at first, ends after 120 steps, and animates in
// half frames, cycling its last three.
extern "C" void vsl_Object_save_complete_v_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[count] = e[count].value() + 1;
    e.line(2);
    if (double(e[count]) < 20) e[bv_y] = e[bv_y].value() - 1;
    e.line(3);
    if (double(e[count]) == 120) e.call(fn_instance_destroy);
    e.line(4);
    e[save_flame] = e[save_flame].value() + 0.5;
    if (global[steam_china]) {
        if (double(e[save_flame]) > 25) e[save_flame] = 24;
    } else if (double(e[save_flame]) > 23) {
        e[save_flame] = 22;
    }
    e.line(5);
    e[bv_image_index] = e[save_flame];
}

// The notice adds nothing to its parent's pre-creation.
KK_EVENT_OF(save_complete_v, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::system::save_complete_v
