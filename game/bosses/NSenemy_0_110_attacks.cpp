// Boss 110's five attacks, each a timeline on its own counter: teleports
// near the start, the pose sprite, the spells, then the pose's frames
// climbing by 0.2 a step to the highest, held, and falling back to 1, when
// the attack ends. Attack 2 fires four turning bolts, 3 raises the two
// thunder orbs, 4 teleports three times and fires four fans of eight bolts,
// 5 aims two homing shots, 6 casts the final orb.
#include "game/bosses/NSenemy_0_110.h"

#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_110_attacks {

// One attack's timeline: its counter, the step its pose begins, the pose's
// highest frame and the step its frames begin to fall back.
struct Timeline {
    double number;
    const VarCell* counter;
    double poseFrom, highest, rampDown;
    void (*events)(Ev& e, double step);
};

void Teleport(Ev& e, double distance) {
    e[warp_on] = 1;
    e[warp_pos] = distance;
}

// A turning bolt with its flash, a shake and the shot's sound.
void Bolt(Ev& e, double attribute, double flash) {
    const double xs = e[bv_image_xscale];
    const double x = e[bv_x] - 26 * xs, y = e[bv_y] - 15, depth = e[bv_depth] - 1;
    const int32_t bolt = e.create(x, y, depth, obj_NSenemy_0_111);
    e.of(bolt)[attri_number] = attribute;
    e.of(bolt)[set_dir] = -90 * xs;
    const int32_t effect = e.create(x, y, depth, obj_total_effect_ob);
    e.of(effect)[bv_sprite_index] = flash;
    e.of(effect)[bv_image_xscale] = 0.5;
    e.script(vsl_Script_window_shake, 2);
    PlaySound(e, 12);
}

void Attack2(Ev& e, double step) {
    if (Eq(step, 1)) Teleport(e, 64);
    if (Eq(step, 110)) Teleport(e, 200);
    if (Eq(step, 220)) e[sprite_anim] = 705;
    if (Eq(step, 260)) Bolt(e, 0, 404);
    if (Eq(step, 300)) Bolt(e, 1, 417);
    if (Eq(step, 340)) Bolt(e, 0, 404);
    if (Eq(step, 380)) Bolt(e, 1, 417);
}

// The pair of thunder orbs, left (0) and right (1), with their sounds.
void Attack3(Ev& e, double step) {
    if (Eq(step, 1)) Teleport(e, 64);
    if (Eq(step, 110)) e[sprite_anim] = 708;
    if (!Eq(step, 180)) return;
    const double x = e[bv_x] - 19 * e[bv_image_xscale], y = e[bv_y] - 38, depth = e[bv_depth] - 1;
    e.of(e.create(x, y, depth, obj_NSenemy_0_112))[serial_number] = 0;
    e.of(e.create(x, y, depth, obj_NSenemy_0_112))[serial_number] = 1;
    PlaySound(e, 66);
    PlaySound(e, 47);
}

// A fan of eight bolts from -76 to -104 degrees, mirrored by the facing.
void Fan(Ev& e, double attribute) {
    for (int32_t i = 0; i < 8; ++i) {
        const double xs = e[bv_image_xscale];
        const int32_t bolt = e.create(e[bv_x] - 29 * xs, e[bv_y] - 22, e[bv_depth] - 1, obj_NSenemy_0_113);
        e.of(bolt)[set_dir] = (-76 - 4 * i) * xs;
        e.of(bolt)[attri_number] = attribute;
    }
    e.script(vsl_Script_window_shake, 2);
    e.of(obj_audio_task)[loop_audio_02] = 1;
}

void Attack4(Ev& e, double step) {
    if (Eq(step, 1)) Teleport(e, 64);
    if (Eq(step, 110)) Teleport(e, 192);
    if (Eq(step, 220)) Teleport(e, 320);
    if (Eq(step, 330)) e[sprite_anim] = 704;
    if (Eq(step, 360)) Fan(e, 1);
    if (Eq(step, 420)) Fan(e, 0);
    if (Eq(step, 480)) Fan(e, 1);
    if (Eq(step, 540)) Fan(e, 0);
}

// A homing shot aimed at (px, py - 32).
void Aimed(Ev& e, double px, double py) {
    const int32_t shot =
        e.create(e[bv_x] + 25 * e[bv_image_xscale], e[bv_y] - 16, e[bv_depth] - 1, obj_NSenemy_0_114);
    const double sx = e.of(shot)[bv_x], sy = e.of(shot)[bv_y];
    e.of(shot)[set_dir] = Num(e.call(fn_point_direction, sx, sy, px, py - 32)) + 90;
    e.of(obj_audio_task)[loop_audio_14] = 1;
}

// The first shot at where she is drawn, the second at where she says she is.
void Attack5(Ev& e, double step) {
    if (Eq(step, 1)) Teleport(e, 128);
    if (Eq(step, 110)) e[sprite_anim] = 706;
    if (Eq(step, 160)) Aimed(e, e.of(obj_player)[bv_x], e.of(obj_player)[bv_y]);
    if (Eq(step, 220)) Aimed(e, e.of(obj_player)[_x], e.of(obj_player)[_y]);
}

void Attack6(Ev& e, double step) {
    if (Eq(step, 1)) Teleport(e, 64);
    if (Eq(step, 110)) e[sprite_anim] = 707;
    if (!Eq(step, 160)) return;
    e.create(e[bv_x], e[bv_y] - 64, e[bv_depth] - 1, obj_vesh_final_bullet);
    PlaySound(e, 11);
}

const Timeline kTimelines[] = {
    {2, &attack_00a, 220, 6, 420, Attack2}, {3, &attack_01a, 110, 8, 440, Attack3},
    {4, &attack_02a, 330, 5, 700, Attack4}, {5, &attack_03a, 110, 6, 320, Attack5},
    {6, &attack_04a, 110, 6, 750, Attack6},
};

// One step of a timeline: the counter, its events, then the pose's frame.
void Run(Ev& e, const Timeline& t) {
    e[*t.counter] += 1;
    const double step = e[*t.counter];
    t.events(e, step);
    if (!Ge(step, t.poseFrom)) return;
    if (Lt(step, t.rampDown)) {
        if (Lt(e[anim_index], t.highest)) e[anim_index] += 0.2;
    } else if (Gt(e[anim_index], 1)) {
        e[anim_index] -= 0.2;
    } else {
        e[*t.counter] = 0;
        e[attack_number] = 1;
        e[anim_index] = 0;
    }
    e[bv_image_index] = e[anim_index];
}

void Attacks(Ev& e) {
    for (const Timeline& t : kTimelines)
        if (Eq(e[attack_number], t.number)) {
            Run(e, t);
            return;
        }
}

} // namespace game::bosses::NSenemy_0_110_attacks
