// stage00_qr_brock_ob: a block that breaks after enough landings. Each time
// the heroine jumps off it and lands on it again counts once; from the
// 40th count it dips as she lands; the 50th breaks it: four puffs of smoke,
// a shake and a crash, four cells of the level's collision emptied, and the
// block falls away. Out of view for a single step, it forgets every count.
//
// Must stay true: the out-of-view reset comes before the pause test; the
// step that arms the block (she is in the air above it) never counts a
// landing; the emptied cells are fixed room points, wherever it stands.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::Eq;
using game::scripts::Le;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumOf;
using game::scripts::NumSelf;

namespace {

using namespace game::stage00;

game::Builtin qb_event_inherited("event_inherited"), qb_draw_self("draw_self"),
    qb_tilemap_set_at_pixel("tilemap_set_at_pixel");
game::Var qb_life("life"), qb_jump_on("jump_on"), qb_start_y("start_y"), qb_loop_audio_15("loop_audio_15");

constexpr double kQbLife = 50;
constexpr double kQbDipFrom = 10;
// The row of collision cells the break empties.
constexpr double kQbGapX = 7312, kQbGapY = 2128, kQbGapStep = 32;

bool QbPlayerIn(CInstance* self, CInstance* other, double left, double top, double right, double bottom) {
    return game::scripts::IdOf(Call(self, other, game::scripts::fn_collision_rectangle, Real(left), Real(top),
                                    Real(right), Real(bottom), Real(obj_player), Real(0), Real(0))) !=
           game::scripts::kNoOne;
}

bool QbInTheAir(CInstance* self) {
    return !Eq(NumOf(self, obj_player, s0_ground_D), 0);
}

double QbRandom(CInstance* self, CInstance* other, double a, double b) {
    return Num(Call(self, other, game::scripts::fn_random_range, Real(a), Real(b)));
}

void QbBreak(CInstance* self, CInstance* other) {
    const double x = NumSelf(self, game::scripts::bv_x);
    for (double side : {64.0, -64.0, 64.0, -64.0}) {
        const double px = x + side + QbRandom(self, other, -4, 4);
        const double py = NumSelf(self, game::scripts::bv_y) + 16 + QbRandom(self, other, -8, 8);
        Create(self, other, px, py, 0, obj_smoke);
    }
    game::RunScript(vsl_Script_window_shake, self, other, Real(3));
    SetOf(obj_audio_task, qb_loop_audio_15, Real(1));
    for (int i = 0; i < 4; ++i)
        Call(self, other, qb_tilemap_set_at_pixel, Get(self, game::scripts::v_collision_Tiles), Real(0),
             Real(kQbGapX + kQbGapStep * i), Real(kQbGapY));
}

} // namespace

// The block adds nothing to its parent's pre-creation.
void vsl_Object_stage00_qr_brock_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_qr_brock_ob_PreCreate_0");
    Call(self, other, qb_event_inherited);
}

// Whole, unarmed, at rest where it stands, over the level's collision.
void vsl_Object_stage00_qr_brock_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_qr_brock_ob_Create_0");
    Set(self, qb_life, Real(kQbLife));
    Set(self, qb_jump_on, Real(0));
    Set(self, qb_start_y, Get(self, game::scripts::bv_y));
    Set(self, game::scripts::v_collision_Tiles,
        Call(self, other, game::scripts::fn_layer_tilemap_get_id, Text("collision_map")));
}

void vsl_Object_stage00_qr_brock_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_qr_brock_ob_Step_0");
    frame.Line(1);
    if (Eq(Num(game::RunScript(vsl_Script_frameout, self, other, Real(0), Real(0))), 1)) {
        Set(self, qb_life, Real(kQbLife));
        return;
    }
    if (Eq(Num(game::RunScript(vsl_Script_pause_code, self, other)), 1)) return;
    frame.Line(2);
    double x = NumSelf(self, game::scripts::bv_x), y = NumSelf(self, game::scripts::bv_y);
    if (QbPlayerIn(self, other, x - 64, y - 64, x + 64, y - 16) && QbInTheAir(self)) Set(self, qb_jump_on, Real(1));
    frame.Line(3);
    if (Le(NumSelf(self, qb_life), 0)) {
        Add(self, game::scripts::bv_y, 5);
        Add(self, game::scripts::bv_image_angle, 2);
        if (Lt(NumSelf(self, qb_start_y) + 48, NumSelf(self, game::scripts::bv_y)))
            Call(self, other, game::scripts::fn_instance_destroy);
    } else {
        Set(self, game::scripts::bv_y, Get(self, qb_start_y));
    }
    frame.Line(4);
    x = NumSelf(self, game::scripts::bv_x);
    y = NumSelf(self, game::scripts::bv_y);
    if (!Truthy(Get(self, qb_jump_on)) || !QbPlayerIn(self, other, x - 64, y - 32, x + 64, y - 16) || QbInTheAir(self))
        return;
    Set(self, qb_jump_on, Real(0));
    Add(self, qb_life, -1);
    if (Le(NumSelf(self, qb_life), kQbDipFrom)) Add(self, game::scripts::bv_y, 2);
    if (Le(NumSelf(self, qb_life), 0)) QbBreak(self, other);
}

void vsl_Object_stage00_qr_brock_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stage00_qr_brock_ob_Draw_0");
    Call(self, other, qb_draw_self);
}
