// water_collision: one 8-pixel block of a pool frozen by the heroine's time
// stop. On its first step it picks the shape that fits its neighbours'
// heights (a crest, a shoulder or flat); a left shoulder followed by a
// right shoulder merges into one two-block crest. It removes itself in the
// first step after the time stop.
//   frames of sprite 946: 0 flat (7, 8, 9 its decorated variants), 1 crest,
//   2 left shoulder, 3 right shoulder, 4 and 6 the two-block crest.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/water/water_cells.h"

using namespace vsl;

namespace game::water::water_collision {

using namespace game::effects;

constexpr double kBlockSprite = 946;

// The other block that a 64-pixel vertical segment through px touches.
int32_t BlockAt(Ev& e, double px) {
    const double y = e[bv_y];
    return IdOf(e.call(fn_collision_line, px, y - 32, px, y + 32, obj_water_collision, 0, 1));
}

// 0 higher, 1 level or absent, 2 lower (further down the screen).
int32_t Side(Ev& e, int32_t block) {
    if (block == kNoOne) return 1;
    const int32_t c = Cmp(e.of(block)[bv_y], e[bv_y]);
    return c < 0 ? 0 : c == 0 ? 1 : 2;
}

void ChooseShape(Ev& e) {
    const int32_t l = Side(e, BlockAt(e, e[bv_x] - 4));
    const int32_t r = Side(e, BlockAt(e, e[bv_x] + 12));
    if (l == 2 && r == 2) e[bv_image_index] = 1;
    if (l == 2 && r <= 1) e[bv_image_index] = 2;
    if (l <= 1 && r == 2) e[bv_image_index] = 3;
}

// A left shoulder right before this right shoulder: one crest of two.
void MergeCrest(Ev& e) {
    const int32_t a = BlockAt(e, e[bv_x] - 4);
    const int32_t b = BlockAt(e, e[bv_x] - 12);
    if (a == kNoOne || b == kNoOne) return;
    if (Eq(e.of(a)[bv_image_index], 2) && Eq(e[bv_image_index], 3)) {
        e.of(a)[bv_image_index] = 4;
        e[bv_image_index] = 6;
    }
}

KK_EVENT_OF(water_collision, PreCreate_0, e.call(fn_event_inherited))

// Flat, still, with a random decoration for its flat frame.
extern "C" void vsl_Object_water_collision_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[count] = 0;
    e[random_anim] = RoundHalfEven(random_range(e, 0, 3));
    e[bv_image_speed] = 0;
    e[bv_image_index] = 0;
}

// Gone once the time stop is over (the step still runs to its end).
extern "C" void vsl_Object_water_collision_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!e.of(obj_player)[pause_]) e.call(fn_instance_destroy);
    e[count] += 1;
    if (Eq(e[count], 1)) ChooseShape(e);
    MergeCrest(e);
}

// Half transparent and added onto the picture.
extern "C" void vsl_Object_water_collision_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_gpu_set_blendmode, 1);
    e.call(fn_draw_set_alpha, 0.5);
    double shape = e[bv_image_index];
    if (Eq(shape, 0) && Gt(e[random_anim], 0)) shape = 6 + e[random_anim];
    e.call(fn_draw_sprite, kBlockSprite, std::trunc(shape), e[bv_x], e[bv_y]);
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_gpu_set_blendmode, 0);
}

} // namespace game::water::water_collision
