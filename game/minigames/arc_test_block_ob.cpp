// arc_test_block_ob: a block drifting along a lane of the archery booth.
// A catching block pulls a bouncing arrow that flies into it back along
// its flight, removes it and from then on draws it stuck where it went in;
// a bouncing block does nothing itself (the arrow's terrain test finds it
// solid and the arrow bounces off).
//
// Must stay true: the block keeps its 15 newest catches in the first 45
// places of its record and draws at most those, however many it caught;
// one catch a step at most.
#include <algorithm>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/arc_test_cells.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::arc_test_block_ob {
using namespace game::minigames::archery;

constexpr int32_t kKept = 15;
constexpr double kStuckArrow = 129;
constexpr double kWhite = 16777215;

// The first arrow (or the given one) touching the block's body, inset by 2.
CValue Touching(Ev& e, double h, double target) {
    const double x = e[bv_x], y = e[bv_y];
    return e.call(fn_collision_rectangle, x - 12 + 2, y + 2, x + 12 - 2, y + h - 2, target, 1, 0);
}

// The catch: room for the record, the arrow pulled out and recorded, the
// sound, the effect, the shake and the arrow gone.
void Catch(Ev& e, double h) {
    const int32_t arrow = IdOf(Touching(e, h, obj_bounding_arrow));
    if (arrow == kNoOne) return;
    for (int32_t k = 0; k < 3; ++k)
        e[arrow_stop_array] = e.script(vsl_Script_array_shift, e[arrow_stop_array].value(), 0, kKept * 3);
    for (int32_t k = 0; k < 12; ++k) {
        const double dir = e.of(arrow)[set_dir];
        e.of(arrow)[bv_x] -= sin360(e, dir) * 2;
        e.of(arrow)[bv_y] -= cos360(e, dir) * 2;
        if (IdOf(Touching(e, h, arrow)) == kNoOne) break;
    }
    const double dir = e.of(arrow)[set_dir];
    e[arrow_stop_array][0] = e.of(arrow)[bv_x] - sin360(e, dir) * 2 - e[bv_x];
    e[arrow_stop_array][1] = e.of(arrow)[bv_y] - cos360(e, dir) * 2 - e[bv_y];
    e[arrow_stop_array][2] = e.of(arrow)[bv_image_angle];
    e.of(obj_audio_task)[loop_audio_1006] = 1;
    e.create(e.of(arrow)[bv_x], e.of(arrow)[bv_y], -10, obj_knife_stick_ob);
    e.script(vsl_Script_window_shake, 1);
    e.call(fn_instance_destroy, arrow);
    e[arrow_count] += 1;
}

// The block adds nothing to its parent's pre-creation.
KK_EVENT_OF(arc_test_block_ob, PreCreate_0, e.call(fn_event_inherited))

// A catching block with no arrows in it, still, its four heights by frame.
extern "C" void vsl_Object_arc_test_block_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{move_speed, 0}, {bounding_arrow_on, 0}, {arrow_stop_on, 1}});
    e[arrow_stop_array] = game::ArrayLiteral({});
    for (int32_t i = 0; i < kKept * 3; ++i) {
        const int32_t at = static_cast<int32_t>(Num(e.call(fn_array_length_1d, e[arrow_stop_array].value())));
        e[arrow_stop_array][at] = 0;
    }
    SetVars(e, {{arrow_count, 0}, {bv_image_index, 2}, {bv_image_speed, 0}});
    e[y_scale] = game::ArrayLiteral({64, 96, 64, 96});
}

// A catching block takes the first arrow in its body; every block drifts.
extern "C" void vsl_Object_arc_test_block_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Paused(e)) return;
    e.line(2);
    e[bv_image_speed] = 0;
    e.line(3);
    if (e[arrow_stop_on]) Catch(e, e[y_scale][static_cast<int32_t>(Num(e.call(fn_floor, e[bv_image_index])))]);
    e.line(4);
    e[bv_y] += e[move_speed];
}

// The stuck arrows, newest first and at most the kept ones, under the
// block.
extern "C" void vsl_Object_arc_test_block_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double shown = std::min<double>(e[arrow_count], kKept);
    for (int32_t i = 0; Lt(i, shown); ++i)
        e.call(fn_draw_sprite_ext, kStuckArrow, 0, e[bv_x] + e[arrow_stop_array][3 * i],
               e[bv_y] + e[arrow_stop_array][3 * i + 1], 1, 1, e[arrow_stop_array][3 * i + 2], kWhite, 1);
    e.call(fn_draw_self);
}

} // namespace game::minigames::arc_test_block_ob
