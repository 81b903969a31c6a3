// stage00_qr_brock_ob: a block that breaks after enough landings. Each time
// the heroine jumps off it and lands on it again counts once; from the
// 40th count it dips as she lands; the 50th breaks it: four puffs of smoke,
// a shake and a crash, four cells of the level's collision emptied, and the
// block falls away. Out of view for a single step, it forgets every count.
//
// Must stay true: the out-of-view reset comes before the pause test; the
// step that arms the block (she is in the air above it) never counts a
// landing; the emptied cells are fixed room points, wherever it stands.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage00_qr_brock_ob {
using namespace game::scripts;
using namespace game::stage00;

game::Builtin fn_tilemap_set_at_pixel("tilemap_set_at_pixel");
game::Var jump_on("jump_on"), loop_audio_15("loop_audio_15");

constexpr double kLife = 50;
constexpr double kDipFrom = 10;
// The row of collision cells the break empties.
constexpr double kGapX = 7312, kGapY = 2128, kGapStep = 32;

bool PlayerIn(Ev& e, double left, double top, double right, double bottom) {
    return IdOf(e.call(fn_collision_rectangle, left, top, right, bottom, obj_player, 0, 0)) != kNoOne;
}

bool InTheAir(Ev& e) {
    return !Eq(e.of(obj_player)[ground_D], 0);
}

void Break(Ev& e) {
    const double x = e[bv_x];
    for (double side : {64.0, -64.0, 64.0, -64.0}) {
        const double px = x + side + random_range(e, -4, 4);
        const double py = e[bv_y] + 16 + random_range(e, -8, 8);
        e.create(px, py, 0, obj_smoke);
    }
    e.script(vsl_Script_window_shake, 3);
    e.of(obj_audio_task)[loop_audio_15] = 1;
    for (int i = 0; i < 4; ++i)
        e.call(fn_tilemap_set_at_pixel, e[collision_Tiles], 0, kGapX + kGapStep * i, kGapY);
}

// The block adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage00_qr_brock_ob, PreCreate_0, e.call(fn_event_inherited))

// Whole, unarmed, at rest where it stands, over the level's collision.
extern "C" void vsl_Object_stage00_qr_brock_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[life] = kLife;
    e[jump_on] = 0;
    e[start_y] = e[bv_y];
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
}

// Out of view it is whole again. A jump above it arms it; landing armed
// costs a life (the last ten dip it); at none it breaks and falls away.
extern "C" void vsl_Object_stage00_qr_brock_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_frameout, 0, 0)), 1)) {
        e[life] = kLife;
        return;
    }
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    e.line(2);
    double x = e[bv_x], y = e[bv_y];
    if (PlayerIn(e, x - 64, y - 64, x + 64, y - 16) && InTheAir(e)) e[jump_on] = 1;
    e.line(3);
    if (Le(e[life], 0)) {
        e[bv_y] += 5;
        e[bv_image_angle] += 2;
        if (Lt(e[start_y] + 48, e[bv_y])) e.call(fn_instance_destroy);
    } else {
        e[bv_y] = e[start_y];
    }
    e.line(4);
    x = e[bv_x];
    y = e[bv_y];
    if (!e[jump_on] || !PlayerIn(e, x - 64, y - 32, x + 64, y - 16) || InTheAir(e)) return;
    e[jump_on] = 0;
    e[life] -= 1;
    if (Le(e[life], kDipFrom)) e[bv_y] += 2;
    if (Le(e[life], 0)) Break(e);
}

// The block as it stands, tilts or falls.
KK_EVENT_OF(stage00_qr_brock_ob, Draw_0, e.call(fn_draw_self))

} // namespace game::stages::stage00_qr_brock_ob
