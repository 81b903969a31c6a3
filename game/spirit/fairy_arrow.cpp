// fairy_arrow, the spirit arrow: on its first step it aims once at the
// enemy in view nearest to a point 128 pixels in front of the heroine, then
// flies straight at 16 pixels a step (times the slow-motion factor), hurts
// every enemy under its hit circle through the shot hit procedure and ends
// in a ring. In the heroine's time stop it glides to a halt without hitting
// and, with the extra actions far enough on, carries a foothold. Only a room
// placement makes one.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/spirit/shot_hit.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::spirit;
using namespace game::weapons;

namespace {

double ArGet(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
void ArPut(CInstance* self, const VarCell& var, double value) {
    Set(self, var, Real(value));
}

// With the time stop on and the extra actions at 3 or more: the foothold,
// once the arrow has all but stopped.
void ArrowFoothold(CInstance* self, CInstance* other, bool stopped) {
    if (!stopped) {
        ArPut(self, sp_col_on, 0);
        return;
    }
    if (!Ge(NumGlobal(sp_exaction), 3)) return;
    const double side = ArGet(self, sp_image_dir);
    const double offset = (Ge(side, 90) || Le(side, -90)) ? -3 : 6;
    if (!Le(ArGet(self, sp_move_speed), 1) || Truthy(Get(self, sp_col_on))) return;
    const double ox = WpSin360(self, other, side) * offset, oy = WpCos360(self, other, side) * offset;
    const int32_t hold =
        WpCreate(self, other, ArGet(self, bv_x) + ox, ArGet(self, bv_y) + oy, 0, obj_knife_collision);
    SetOf(hold, bv_image_angle, Get(self, bv_image_angle));
    SetOf(hold, sp_fit_ob_id, Get(self, bv_id));
    SetOf(hold, sp_xpos, Real(ox));
    SetOf(hold, sp_ypos, Real(oy));
    ArPut(self, sp_col_on, 1);
}

// The one-time aim, from the arrow's position after this step's move.
void ArrowAim(CInstance* self, CInstance* other) {
    const double ax = NumOf(self, obj_player, bv_x) + 128 * NumOf(self, obj_player_vision, bv_image_xscale);
    const int32_t target = WpNearestEnemy(self, other, ax, NumOf(self, obj_player, bv_y));
    if (target == kNoOne) return;
    const double to = Num(Call(self, other, fn_arctan2, Real(NumOf(self, target, bv_x) - ArGet(self, bv_x)),
                               Real(NumOf(self, target, bv_y) - ArGet(self, bv_y)))) *
                      57.324840764;
    ArPut(self, sp_destination_dir, to);
    ArPut(self, sp_dir, to);
}

ShotHitRow ArrowRow(CInstance* self, CInstance* other) {
    const double a = (ArGet(self, sp_dir) + 90) * 0.0174532925;
    ShotHitRow row;
    row.a = ArGet(self, bv_x) + 8 * Num(Call(self, other, fn_sin, Real(a)));
    row.b = ArGet(self, bv_y) + 8 * Num(Call(self, other, fn_cos, Real(a)));
    row.c = 16;
    row.margin = 10;
    row.swordOnly = false;
    row.attributeDamage = false;
    row.flat = 0.6;
    row.hitKind = 4;
    row.statusPanel = false;
    row.overlapCount = true;
    row.hitAction = ShotSpent;
    return row;
}

} // namespace

void vsl_Object_fairy_arrow_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_fairy_arrow_PreCreate_0");
    WpPreCreate(self, other);
}

void vsl_Object_fairy_arrow_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_fairy_arrow_Create_0");
    ArPut(self, sp_anim, 0);
    ArPut(self, sp_des_anim, 0);
    ArPut(self, sp_dir, 0);
    ArPut(self, sp_image_dir, 0);
    ArPut(self, sp_destination_dir, 0);
    ArPut(self, sp_onetime_bool, 0);
    ArPut(self, sp_move_speed, 16);
    ArPut(self, sp_col_on, 0);
}

void vsl_Object_fairy_arrow_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_fairy_arrow_Step_0");
    if (WpPaused(self, other)) return;
    const bool stopped = Truthy(GetOf(self, obj_player, sp_pause));
    ArrowFoothold(self, other, stopped);
    ArPut(self, sp_anim, ArGet(self, sp_anim) + 0.5);
    if (Gt(ArGet(self, sp_anim), 22)) ArPut(self, sp_anim, ArGet(self, sp_anim) - 16);
    ArPut(self, bv_image_index, ArGet(self, sp_anim));
    ArPut(self, bv_image_angle, ArGet(self, sp_dir) - 90);
    if (Gt(ArGet(self, bv_image_index), 5)) ArPut(self, bv_image_index, ArGet(self, bv_image_index) - 4);
    if (stopped) {
        if (Gt(ArGet(self, sp_move_speed), 0)) ArPut(self, sp_move_speed, ArGet(self, sp_move_speed) * 0.8);
        ArPut(self, bv_image_index, 0);
    } else {
        ArPut(self, sp_move_speed, 16);
    }
    const double dir = ArGet(self, sp_dir), step = ArGet(self, sp_move_speed) * NumGlobal(sp_slow_speed);
    ArPut(self, bv_x, ArGet(self, bv_x) + WpSin360(self, other, dir) * step);
    ArPut(self, bv_y, ArGet(self, bv_y) + WpCos360(self, other, dir) * step);
    if (!Truthy(Get(self, sp_onetime_bool))) ArrowAim(self, other);
    ArPut(self, sp_onetime_bool, 1);
    if (!Truthy(GetOf(self, obj_player, sp_pause))) ShotHit(self, other, ArrowRow(self, other));
    if (Truthy(Get(self, sp_des_anim))) {
        WpCreate(self, other, ArGet(self, bv_x), ArGet(self, bv_y), 10, obj_arrow_ring_big);
        WpDestroy(self, other);
    }
    const double x = ArGet(self, bv_x), y = ArGet(self, bv_y);
    const double xx = NumOf(self, obj_gauge, sp_xx), yy = NumOf(self, obj_gauge, sp_yy);
    if (Lt(x, xx - 48) || Gt(x, xx + 688) || Lt(y, yy - 48) || Gt(y, yy + 408)) WpDestroy(self, other);
}

void vsl_Object_fairy_arrow_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_fairy_arrow_Draw_0");
    if (Truthy(Get(self, sp_onetime_bool))) Call(self, other, spf_draw_self);
}
