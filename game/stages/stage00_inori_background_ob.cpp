// stage00_inori_background_ob: five scenery pieces in mirrored pairs about
// their placed spot, each pair sliding at its own rate, shown only from map
// column 16 on. On its first unpaused step it releases fifteen fireflies,
// which then fly about its x and y.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::Eq;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumOf;
using game::scripts::NumSelf;

namespace {

using namespace game::stage00;

game::Builtin ib_event_inherited("event_inherited"), ib_shader_set("shader_set"), ib_shader_reset("shader_reset");
game::Var ib_start_x("start_x"), ib_count("count"), ib_pause("pause");

constexpr double kIbPieces = 829;
constexpr double kIbTimeStopShader = 1;

// Frame, parallax rate, offset from the anchor and x-scale of each piece.
struct IbPiece {
    double frame, rate, offset, xscale;
};
constexpr IbPiece kIbPiecesInOrder[] = {
    {2, 0.2, 0, 1}, {1, 0.15, -128, 1}, {1, 0.15, 128, -1}, {0, 0.05, -192, 1}, {0, 0.05, 192, -1}};

double IbTrack(CInstance* self, double k) {
    const double start = NumSelf(self, ib_start_x);
    return start - (start - (ViewX(self) + 320)) * k;
}

} // namespace

// The group adds nothing to its parent's pre-creation.
void vsl_Object_stage00_inori_background_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_inori_background_ob_PreCreate_0");
    Call(self, other, ib_event_inherited);
}

void vsl_Object_stage00_inori_background_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_stage00_inori_background_ob_Create_0");
    Set(self, game::scripts::bv_depth, Real(670));
    Set(self, ib_start_x, Get(self, game::scripts::bv_x));
    Set(self, ib_count, Real(0));
}

// Its x on a quarter-rate track (the fireflies' centre); the fireflies on
// the first unpaused step.
void vsl_Object_stage00_inori_background_ob_Step_2(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_inori_background_ob_Step_2");
    frame.Line(1);
    if (Eq(Num(game::RunScript(vsl_Script_pause_code, self, other)), 1)) return;
    frame.Line(2);
    Set(self, game::scripts::bv_x, Real(IbTrack(self, 0.25)));
    Add(self, ib_count);
    if (!Eq(NumSelf(self, ib_count), 1)) return;
    frame.Line(3);
    const double start = NumSelf(self, ib_start_x);
    for (int i = 0; i < 15; ++i) {
        const double x0 = start + Num(Call(self, other, game::scripts::fn_random_range, Real(-192), Real(192)));
        const double y0 = NumSelf(self, game::scripts::bv_y) +
                          Num(Call(self, other, game::scripts::fn_random_range, Real(-32), Real(-128)));
        Create(self, other, x0, y0, 110, obj_stage00_hotaru_ob);
    }
}

// The five pieces, through the time-stop shader while time stands still.
void vsl_Object_stage00_inori_background_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_inori_background_ob_Draw_0");
    frame.Line(1);
    if (Lt(NumOf(self, obj_scroll, s0_map_point_x), 16)) return;
    frame.Line(2);
    const bool timeStop = Truthy(GetOf(self, obj_player, ib_pause));
    if (timeStop) Call(self, other, ib_shader_set, Real(kIbTimeStopShader));
    const double y = NumSelf(self, game::scripts::bv_y);
    for (const IbPiece& p : kIbPiecesInOrder)
        Call(self, other, game::scripts::fn_draw_sprite_ext, Real(kIbPieces), Real(p.frame),
             Real(IbTrack(self, p.rate) + p.offset), Real(y), Real(p.xscale), Real(1), Real(0), Real(16777215), Real(1));
    if (timeStop) Call(self, other, ib_shader_reset);
}
