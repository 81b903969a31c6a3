// trap_rot_sword_ob, the wheel of blades of stage 3, and its blades
// (NSenemy_a_004). The wheel shows nothing itself: in its first free step
// it makes `blade` blades on its own position, a third of a turn apart,
// each showing the frame of its number; after that it turns them as far as
// its gear (the crank in `end_ob`) has been wound either way, a whole turn
// over the gear's travel, and follows it one step late. A negative
// `rot_dir` mirrors the wheel. Its chain runs up to the gear. The blades
// hurt her on touch and nothing hurts them; they do nothing of their own.
// The stage-3 controller makes the gear, then the wheel, and hands it the
// gear, its chain and its start angle.
#include <cmath>

#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/gimmicks/gimmick_common.h"
#include "game/stages/roomcc_cells.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::trap_rot_sword_ob {

using game::gimmicks::DrawChain;
using game::gimmicks::GearLift;
using game::gimmicks::Linked;
using game::gimmicks::rot_end;
using game::roomcc::rot_dis;
using game::roomcc::start_angle;

game::Var blade("blade"), children_ob("children_ob"), stun_atk("stun_atk");

constexpr double kHubCap = 868;
constexpr double kWhite = 16777215;

// Three blades at rest, no gear yet; a whole turn over the gear's travel.
extern "C" void vsl_Object_trap_rot_sword_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_depth] = 600;
    e[blade] = 3;
    e[count] = 0;
    e[children_ob] = game::ArrayLiteral({});
    e[rot] = 0;
    e[start_angle] = 0;
    e[rot_dir] = 1;
    e[rope_array] = game::ArrayLiteral({0, 0});
    e[end_ob] = -1;
    e[rot_dis] = 360;
}

// Held only by the pause. The first step makes the blades and sets the
// gear's travel; later steps turn the blades by the last step's turn; then
// the turn taken from the gear, which is put just in front of the wheel.
extern "C" void vsl_Object_trap_rot_sword_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    e.line(1);
    e[count] += 1;
    e.line(2);
    if (Eq(e[count], 1)) {
        for (double i = 0; Lt(i, e[blade]); i += 1) {
            const auto at = static_cast<int32_t>(i);
            e[children_ob][at] = e.create(e[bv_x], e[bv_y], 50 + i, obj_NSenemy_a_004);
            const int32_t one = IdOf(e[children_ob][at]);
            e.of(one)[bv_image_angle] = (360 / e[blade]) * i + e[start_angle];
            e.of(one)[bv_image_index] = i;
            e.of(one)[serial_number] = i;
        }
        // A write through an id that names no instance does nothing.
        const int32_t gear = Linked(e);
        if (gear >= 0) e.of(gear)[rot_end] = e[rot_dis] * 7.5;
    }
    e.line(3);
    if (Gt(e[count], 1)) {
        for (double i = 0; Lt(i, e[blade]); i += 1) {
            const int32_t one = IdOf(e[children_ob][static_cast<int32_t>(i)]);
            e.of(one)[bv_image_angle] = ((360 / e[blade]) * i + e[start_angle] + e[rot]) * e[rot_dir];
        }
    }
    e.line(4);
    double turn = 0;
    const int32_t gear = Linked(e);
    if (gear >= 0) {
        turn = GearLift(e.of(gear)[rot_angle]);
        e.of(gear)[bv_depth] = e[bv_depth] - 10;
    }
    e[rot] = turn;
}

// The chain from just above the hub up to the gear, its links crawling
// with the turn.
extern "C" void vsl_Object_trap_rot_sword_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double turn = e[rot];
    DrawChain(e, e[bv_x] - 1, e[bv_y] - 1, turn - 5 * std::floor(turn / 5));
}

// Only the inherited event.
KK_EVENT_OF(trap_rot_sword_ob, PreCreate_0, EnemyPreCreate(e))

// A blade: harmful to touch, skipped by her weapons, no element; no stun.
extern "C" void vsl_Object_NSenemy_a_004_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, kHazardRecord);
    e.line(1);
    e[serial_number] = 0;
    e[stun_atk] = 0;
}

// Its frame held; nothing else, held or not.
extern "C" void vsl_Object_NSenemy_a_004_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_image_speed] = 0;
    if (EnemyPauseGates(e)) return;
    if (Truthy(e.script(vsl_Script_theworld))) return;
}

// The blade; the front blade (number 0) caps the hub over the whole wheel.
extern "C" void vsl_Object_NSenemy_a_004_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_self);
    e.line(1);
    if (Eq(e[serial_number], 0))
        e.call(fn_draw_sprite_ext, kHubCap, 0, e[bv_x], e[bv_y], 1, 1, e[bv_image_angle], kWhite, 1);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_a_004, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::trap_rot_sword_ob
