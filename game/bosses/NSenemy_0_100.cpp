// NSenemy_0_100, the winged boss of stage 2 ("karuvetta"): boss 110's
// defeat brings it into the upper arena, where its armour assembles while
// it awakens; it hovers over the arena on an eased anchor, sweeps its two
// wing pairs, throws shot adds and calls in its hovering add, and leaves a
// blood wake for every 600 hit points it loses. Its death hands the fight
// to NSdestroy_0_100 and brings boss 110 back as an event character. This
// file holds its record, the order of its Step with the awakening, the
// hover, the after-image rings, the blood wakes and the orbs, and its
// death road.
#include "game/bosses/NSenemy_0_100.h"

#include <cmath>

#include "game/bosses/NSenemy_0_110.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"
#include "game/bosses/common/boss_frame.h"
#include "game/bosses/common/leaping_fighter.h"
#include "game/effects/screen_cells.h"
#include "game/enemies/common/enemy_surfaces.h"

using namespace vsl;

namespace game::bosses {

game::Var yoroi_wake_count("yoroi_wake_count"), wing_B_rot("wing_B_rot"), wing_C_rot("wing_C_rot"),
    blood_count("blood_count");

} // namespace game::bosses

namespace game::bosses::NSenemy_0_100 {

using NSenemy_0_100_attacks::Attacks;

constexpr double kHp = 4500;
constexpr double kIdle = 658;
// A blood wake for every 600 hit points lost; the orbs pay 1900 for the
// whole bar.
constexpr double kBloodStep = 600;
constexpr double kOrbFactor = 1900;
// The rings keep this step's position and the 20 before it.
constexpr double kRingLast = 20;
// Where the add comes in and where the fight starts, in awakening steps.
constexpr double kAddStep = 120, kFightStep = 140;

// Every add of the fight, the runners its wakes raised and the wakes
// themselves gone, each wake's surface freed first; the vacuum of boss
// 110's defeat told to finish.
void ClearTheArena(Ev& e, int32_t) {
    for (int32_t add : {obj_NSenemy_0_101, obj_NSenemy_0_102, obj_NSenemy_0_103, obj_NSenemy_0_104,
                        obj_NSenemy_0_105, obj_NSenemy_0_002})
        BossDestroyAll(e, add);
    if (Exists(e.self, obj_majin_blood_wake_ob)) {
        EnemyFreeSurfaces(e, obj_majin_blood_wake_ob, blood_surf);
        e.call(fn_instance_destroy, obj_majin_blood_wake_ob);
    }
    if (Exists(e.self, obj_surface_vacuum_effect))
        e.of(obj_surface_vacuum_effect)[game::effects::vision_end] = 1;
}

// Boss 110 back as an event character, 128 pixels from her towards the
// arena's middle, turned right when it stands left of her.
void CasterReturns(Ev& e) {
    const double px = e.of(obj_player)[bv_x];
    const double x = Lt(px, BossMiddle(e)) ? px + 128 : px - 128;
    const int32_t caster = e.create(x, e[y_set_bottom] - 32, 550, obj_NSenemy_0_110);
    e.of(caster)[ivent_mode] = 1;
    if (Lt(x, px)) e.of(caster)[bv_image_xscale] = -1;
}

void DeathRoad(Ev& e) {
    BossHandOver(e, {.rumble = true,
                     .defeatObject = obj_NSdestroy_0_100,
                     .achievement = "korimo_16",
                     .afterDefeatObject = ClearTheArena,
                     .atEnd = CasterReturns});
}

// The awakening's clock: at its first step the camera and the arena walls
// lock on the fight; the hover grows to full over 50 steps. With the boss
// bar up, the hovering add comes in at step 120 and the fight starts at 140.
void Awakening(Ev& e) {
    e[yoroi_wake_count] += 1;
    if (Eq(e[yoroi_wake_count], 1)) {
        e.of(obj_scroll)[wall_mode] = 1;
        e.of(obj_scroll)[scroll_mode] = 1;
    }
    if (Lt(e[huwahuwa_span], 1)) e[huwahuwa_span] += 0.02;
    if (!Truthy(e.of(obj_gauge)[boss_mode])) return;
    if (Eq(e[yoroi_wake_count], kAddStep)) {
        const int32_t add = e.create(e[bv_x] - 64, e[bv_y] - 16, 0, obj_NSenemy_0_104);
        e.of(add)[bv_image_yscale] = 0;
    }
    if (Ge(e[yoroi_wake_count], kFightStep)) {
        if (Eq(e[attack_number], 0)) e[attack_number] = 1;
        e[invincible] = 0;
    }
}

// One axis of the anchor: the velocity creeps by `step` towards 2 % of the
// way to the target while it is slower than that, else takes 4 % of it.
double Eased(double velocity, double target, double anchor, double step) {
    const double d = (target - anchor) * 0.02;
    if (Lt(std::fabs(velocity) - std::fabs(d), 0)) {
        if (Lt(d, 0)) velocity -= step;
        if (Gt(d, 0)) velocity += step;
        return velocity;
    }
    return (target - anchor) * 0.04;
}

// The anchor eased towards the attacks' target and moved by the slow
// motion's share, then the boss placed on it with the hover's sway.
void Hover(Ev& e) {
    e[move_x] = Eased(e[move_x], e[move_dis_x], e[temp_x], 0.1);
    e[move_y] = Eased(e[move_y], e[move_dis_y], e[temp_y], 0.02);
    e[temp_x] += e[move_x] * 0.5 * global[slow_speed];
    e[temp_y] += e[move_y] * 0.5 * global[slow_speed];
    const double s = e[huwahuwa_span], r = e[huwahuwa_round], q = e[huwahuwa_round2];
    e[bv_x] = e[temp_x] + 16 * s * sin360(e, r) + 5 * s * cos360(e, 1.5 * q) * sin360(e, q);
    e[bv_y] = e[temp_y] + 8 * s * cos360(e, 2 * r) + 5 * s * sin360(e, 1.25 * q) * cos360(e, 2 * q);
    e[huwahuwa_round] += 0.5;
    e[huwahuwa_round2] += 0.75;
}

// The position rings the wings and the trailing part are drawn from.
void Rings(Ev& e) {
    e[afterarray_x] = e.script(vsl_Script_array_shift, e[afterarray_x], 0, kRingLast);
    e[afterarray_x][0] = e[bv_x];
    e[afterarray_y] = e.script(vsl_Script_array_shift, e[afterarray_y], 0, kRingLast);
    e[afterarray_y][0] = e[bv_y];
}

// One blood wake a step while the hit points lie more than 600 under the
// mark, falling to the boss's floor.
void BloodWake(Ev& e) {
    if (!Lt(e[enemy_hp], e[blood_count] - kBloodStep)) return;
    e[blood_count] -= kBloodStep;
    const int32_t wake = e.create(e[bv_x], e[bv_y], 0, obj_majin_blood_wake_ob);
    e.of(wake)[y_set_bottom] = e[y_set_bottom];
}

// The boss's record: 4500 hit points (1 with boss_hp1), unhittable until
// the fight starts, the upper arena of stage 2 (3296 to 4384 over the floor
// 672), its anchor and target where it appeared, the hover and the wings at
// rest, rings of 21 entries at its place and the attack counters at 0.
extern "C" void vsl_Object_NSenemy_0_100_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double hp = BossRecord(
        e, kHp,
        {.atk = 13, .experience = 600, .invincible = 2, .attri = {5, 5, 6, 5, 5, 7, 5}, .attribute = 1});
    e.line(1);
    BossArena(e, 3296, 4384, 672);
    e[bosslash_mode] = 0;
    e[speed_clear] = 0;
    e.line(2);
    const double x = e[bv_x], y = e[bv_y];
    e[temp_x] = x;
    e[temp_y] = y;
    e[move_x] = 0;
    e[move_y] = 0;
    e[move_dis_x] = x;
    e[move_dis_y] = y;
    for (const VarCell* zero : {&huwahuwa_round, &huwahuwa_round2, &huwahuwa_span, &yoroi_wake_count,
                                &wing_rot, &wing_B_rot, &wing_C_rot})
        e[*zero] = 0;
    e[afterarray_x] = e.call(fn_array_create, kRingLast + 1, x);
    e[afterarray_y] = e.call(fn_array_create, kRingLast + 1, y);
    e[blood_count] = hp;
    e[cube_hp_temp] = hp;
    e.line(3);
    for (const VarCell* zero :
         {&attack_number, &attack_number00, &attack_interval, &attack_00a, &attack_00b, &attack_00c,
          &attack_01a, &attack_02a, &attack_03a, &attack_03b, &attack_03c, &attack_04a, &attack_05a})
        e[*zero] = 0;
}

// Paused it stands. Then its depth just behind the heroine and the red bar;
// its death road; the flash and the shake; in her time stop nothing more.
// Otherwise the live count, the awakening, the attacks, the idle sprite's
// animation, the hover, the wing beat, the rings, the blood wakes and the
// orbs of the lost hit points.
extern "C" void vsl_Object_NSenemy_0_100_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossFrameOpen(e, {.depth = EnemyDepthRule::AboveVision})) return;
    e.line(1);
    if (BossFallen(e)) {
        DeathRoad(e);
        return;
    }
    BossHitReactions(e, BossHold::None);
    if (EnemyTimeGate(e)) return;
    e.line(2);
    BossLiveCount(e);
    Awakening(e);
    e.line(3);
    Attacks(e);
    e.line(4);
    e[bv_image_speed] = Eq(e[bv_sprite_index], kIdle) ? 1 : 0;
    Hover(e);
    e[wing_rot] += 1;
    Rings(e);
    BloodWake(e);
    BossOrbDrop(e, kOrbFactor);
}

// The after-image rings released.
KK_EVENT_OF(NSenemy_0_100, Destroy_0, EnemyTrailClear(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_100, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_100
