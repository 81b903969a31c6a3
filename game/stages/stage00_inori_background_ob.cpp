// stage00_inori_background_ob: five scenery pieces in mirrored pairs about
// their placed spot, each pair sliding at its own rate, shown only from map
// column 16 on. On its first unpaused step it releases fifteen fireflies,
// which then fly about its x and y. The parallax track of the stage's
// scenery (ParallaxX) is written here too.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage00_inori_background_ob {
using namespace game::scripts;
using namespace game::stage00;

constexpr double kPieces = 829;
constexpr double kTimeStopShader = 1;

// Frame, parallax rate, offset from the anchor and x-scale of each piece.
struct Piece {
    double frame, rate, offset, xscale;
};
constexpr Piece kPiecesInOrder[] = {
    {2, 0.2, 0, 1}, {1, 0.15, -128, 1}, {1, 0.15, 128, -1}, {0, 0.05, -192, 1}, {0, 0.05, 192, -1}};

// The group adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage00_inori_background_ob, PreCreate_0, e.call(fn_event_inherited))

// Behind the scenery (depth 670), anchored where it was placed, its
// fireflies not yet released.
extern "C" void vsl_Object_stage00_inori_background_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[bv_depth] = 670;
    e[start_x] = e[bv_x];
    e[count] = 0;
}

// Its x on a quarter-rate track (the fireflies' centre); the fireflies on
// the first unpaused step.
extern "C" void vsl_Object_stage00_inori_background_ob_Step_2(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e.line(2);
    e[bv_x] = ParallaxX(e, 0.25);
    e[count] += 1;
    if (!Eq(e[count], 1)) return;
    e.line(3);
    ReleaseFireflies(e);
}

// The five pieces, through the time-stop shader while time stands still.
extern "C" void vsl_Object_stage00_inori_background_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Lt(e.of(obj_scroll)[map_point_x], 16)) return;
    e.line(2);
    const bool timeStop = Truthy(e.of(obj_player)[pause_]);
    if (timeStop) e.call(fn_shader_set, kTimeStopShader);
    const double y = e[bv_y];
    for (const Piece& p : kPiecesInOrder)
        e.call(fn_draw_sprite_ext, kPieces, p.frame, ParallaxX(e, p.rate) + p.offset, y, p.xscale, 1, 0,
               16777215, 1);
    if (timeStop) e.call(fn_shader_reset);
}

} // namespace game::stages::stage00_inori_background_ob

namespace game::stage00 {

double ParallaxX(Ev& e, double rate) {
    using namespace game::stages::stage00_inori_background_ob;
    const double start = e[start_x];
    return start - (start - (ViewX(e) + 320)) * rate;
}

} // namespace game::stage00
