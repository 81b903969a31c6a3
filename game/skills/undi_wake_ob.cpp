// undi_wake_ob, the water spirit's wake: it swells in front of the heroine
// for 22 steps, then bursts into the seven petals and the spirit's body,
// mirrored with her facing. It never tests a pause.
#include "engine/ScriptObjects/CInstance.h"
#include "game/skills/skill_common.h"

using namespace vsl;

namespace game::skills::undi_wake_ob {

// What the burst leaves, in the order it makes them: offsets from the wake,
// depth behind it, and for the petals their frame and number.
struct Piece {
    int32_t object;
    double dx, dy, depth;
    double index; // -1: the body (no frame or number set)
};

const Piece kPieces[] = {
    {obj_undi_hanabira_ob, -2, 9, 10, 3},  {obj_undi_hanabira_ob, 4, 16, 9, 4},
    {obj_undi_hanabira_ob, -13, 16, 8, 5}, {obj_undi_hanabira_ob, -7, 18, 7, 6},
    {obj_undi_hanabira_ob, 8, 15, 6, 0},   {obj_undi_hontai_ob, 2, -4, 5, -1},
    {obj_undi_hanabira_ob, -11, 8, 4, 1},  {obj_undi_hanabira_ob, 9, 19, 3, 2},
};

// Frame of each petal by its number: the first four share frame 3.
double PetalFrame(double serial) {
    return serial >= 3 ? 3 : serial;
}

void Burst(Ev& e) {
    const double x = e[bv_x], y = e[bv_y], depth = e[bv_depth];
    const double s = e[bv_image_xscale];
    for (const Piece& piece : kPieces) {
        const int32_t made = e.create(x + piece.dx * s, y + piece.dy, depth + piece.depth, piece.object);
        if (piece.index >= 0) e.of(made)[bv_image_index] = PetalFrame(piece.index);
        e.of(made)[bv_image_xscale] = s;
        if (piece.index >= 0) e.of(made)[serial_number] = piece.index;
    }
    e.call(fn_instance_destroy);
}

KK_EVENT_OF(undi_wake_ob, PreCreate_0, e.call(fn_event_inherited))

// On its first frame.
extern "C" void vsl_Object_undi_wake_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[wake_count] = 0;
}

// Half a frame a step up to frame 11, then the burst.
extern "C" void vsl_Object_undi_wake_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Lt(e[wake_count], 11))
        e[wake_count] += 0.5;
    else
        Burst(e);
    e[bv_image_index] = double(e[wake_count]);
}

} // namespace game::skills::undi_wake_ob
