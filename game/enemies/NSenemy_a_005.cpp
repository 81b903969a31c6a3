// NSenemy_a_005, the sword gate of stage 3, and its gear (sword_rot_gia_ob).
// The gate stands in her way as a wall at its own x: below its top she is
// held on the side she came from and its blades hurt; above it she passes
// unharmed. Winding its crank (the gear in `end_ob`) either way sinks it,
// up to `rot_dis` pixels over the crank's whole travel, and it rises again
// as the crank turns back. With water over it she cannot swim higher than
// 96 pixels above its rest. The gear it makes 16 pixels above itself shows
// by its frame how far the gate has sunk. Its chain runs up to the crank.
// The stage-3 controller makes the crank, then the gate, and hands it the
// crank and its chain.
#include <cmath>

#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/gimmicks/gimmick_common.h"
#include "game/stages/roomcc_cells.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_a_005 {

using game::gimmicks::DrawChain;
using game::gimmicks::GearLift;
using game::gimmicks::Linked;
using game::gimmicks::rot_end;
using game::roomcc::rot_dis;

game::Var y_pos("y_pos"), start_ypos("start_ypos"), start_dir("start_dir"), children_ob("children_ob"),
    stun_atk("stun_atk");

// The record, harmful and skipped by her weapons; at rest where it was
// made, her side noted, its gear made in front of it.
extern "C" void vsl_Object_NSenemy_a_005_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, kHazardRecord);
    e.line(1);
    e[serial_number] = 0;
    e[stun_atk] = 0;
    e.line(2);
    e[bv_depth] = 600;
    e[y_pos] = 0;
    e[rope_array] = game::ArrayLiteral({0, 0});
    e[end_ob] = -1;
    e[rot_dis] = 112;
    e.line(3);
    e[start_ypos] = e[bv_y];
    e.line(4);
    e[start_dir] = Lt(e.of(obj_player)[bv_x], e[bv_x]) ? -1 : 1;
    e.line(5);
    e[children_ob] = -1;
    e[children_ob] = e.create(e[bv_x], e[bv_y] - 16, 90, obj_sword_rot_gia_ob);
}

// Holds her on her side below the wall line (harmful there), harmless
// above it; under water she is kept 96 pixels above its rest at most.
void HoldHer(Event& e) {
    const double x = e[bv_x], ys = e[start_ypos];
    e.line(6);
    if (Lt(e.of(obj_player)[bv_x], x - 8)) e[start_dir] = -1;
    if (Gt(e.of(obj_player)[bv_x], x + 8)) e[start_dir] = 1;
    e.line(7);
    if (Gt(e.of(obj_player)[bv_y], ys - 144 + e[y_pos] + 16)) {
        if (Eq(e[start_dir], 1)) {
            if (Le(e.of(obj_player)[bv_x], x)) e.of(obj_player)[bv_x] = x;
        } else {
            if (Ge(e.of(obj_player)[bv_x], x)) e.of(obj_player)[bv_x] = x;
        }
        e[invincible] = 3;
    } else {
        e[invincible] = 2;
    }
    e.line(8);
    if (IdOf(e.call(fn_collision_rectangle, x - 128, ys - 144, x + 128, ys, obj_water_ob, 0, 0)) != kNoOne &&
        IdOf(e.call(fn_collision_rectangle, x - 128, ys - 144, x + 128, ys, obj_player, 0, 0)) != kNoOne &&
        Lt(e.of(obj_player)[bv_y], ys - 96))
        e.of(obj_player)[bv_y] = ys - 96;
}

// Held while paused, in a scripted scene or in the time stop. It sinks as
// far as the crank has been wound (and sets the crank's travel and puts it
// just in front); in the band about the view it holds her and sets the
// gear's frame.
extern "C" void vsl_Object_NSenemy_a_005_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_image_speed] = 0;
    if (EnemyPauseGates(e)) return;
    if (Truthy(e.script(vsl_Script_theworld))) return;
    e.line(1);
    double turn = 0;
    // A write through an id that names no instance does nothing.
    const int32_t crank = Linked(e);
    if (crank >= 0) {
        turn = GearLift(e.of(crank)[rot_angle]);
        e.of(crank)[bv_depth] = e[bv_depth] - 10;
        e.of(crank)[rot_end] = e[rot_dis] * 7.5;
    }
    e.line(2);
    e[y_pos] = turn;
    e[bv_y] = e[start_ypos] + e[y_pos];
    e.line(3);
    const double vx = e.of(obj_gauge)[xx], vy = e.of(obj_gauge)[yy];
    const double x = e[bv_x], y = e[bv_y];
    if (Gt(x, vx + 640 + 32) || Lt(x, vx - 32) || Gt(y, vy + 540) || Lt(y, vy + 180)) return;
    HoldHer(e);
    e.line(9);
    const int32_t gear = IdOf(e[children_ob]);
    if (Exists(e.self, gear)) e.of(gear)[anim] = e[rot_dis] - e[y_pos];
}

// The chain from the gate's rest up to the crank, its links crawling as
// it sinks, then the gate.
extern "C" void vsl_Object_NSenemy_a_005_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double sunk = e[y_pos];
    DrawChain(e, e[bv_x] - 1, e[start_ypos], sunk - 5 * std::floor(sunk / 5));
    e.line(1);
    e.call(fn_draw_self);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_a_005, PreCreate_0, EnemyPreCreate(e))

// The gear: its frame is what its gate last set, even while paused.
KK_EVENT_OF(sword_rot_gia_ob, Create_0, e[anim] = 0)
KK_EVENT_OF(sword_rot_gia_ob, Step_0, e[bv_image_index] = e[anim])

// Only the inherited event.
KK_EVENT_OF(sword_rot_gia_ob, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_a_005
