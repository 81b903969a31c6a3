// NSenemy_0_104, boss 100's familiar: it grows in beside the boss, hovers
// with a wobble on the heroine's side of it and leans into its motion, and
// attacks only on the boss's command: three volleys of five bullets
// (NSenemy_0_105) or a charge along its facing out of the view, after which
// it grows in again at its old place. Only the charge hurts (27); the
// weapons never touch it, and it has no time-stop gate. It draws a ribbon
// of its last positions, a white silhouette fading as it grows in, and a
// ring at each change of phase.
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_104 {

game::Var edge_count("edge_count"), attack_speed("attack_speed");

constexpr double kWhite = 16777215;
// The body after a charge and while charging, the ring, the charge's
// burst and the ribbon's segments.
constexpr double kBodyAfter = 695, kBodyCharging = 697, kRing = 696, kChargeBurst = 698, kRibbon = 700;

// `row` made n copies of one value.
void Copies(Ev& e, const VarCell& row, double value, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        e[row][i] = value;
}

// The shot record (27 contact damage, harmless until it charges, neutral
// to every element), the hover at its birthplace, at rest, not grown in,
// with a position history of ten copies of its birthplace.
extern "C" void vsl_Object_NSenemy_0_104_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossShotRecord(e, 27, 2, -1, true, {5, 5, 5, 5, 5, 5, 5});
    EnemyCollisionTiles(e);
    e[anim] = 0;
    e[count] = 0;
    e[move_x] = e[bv_x];
    e[move_y] = e[bv_y];
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    SetVars(e, {{huwahuwa_round, 0},
                {yscale, 0},
                {free_move, 1},
                {attack00, 0},
                {attack01, 0},
                {attack_count, 0},
                {attack_speed, 0}});
    Copies(e, afterarray_x, e[bv_x], 10);
    Copies(e, afterarray_y, e[bv_y], 10);
    Copies(e, afterarray_angle, 0, 12);
    e[edge_on] = 0;
    e[edge_count] = 0;
}

// The hover: the anchor eases a tenth of the way to the target a step, and
// the body wobbles 24 pixels about it.
void Hover(Ev& e) {
    e[huwahuwa_round] += 1;
    e[temp_x] += (e[move_x] - e[bv_x]) * 0.1;
    e[temp_y] += (e[move_y] - e[bv_y]) * 0.1;
    const double h = e[huwahuwa_round];
    e[bv_x] = e[temp_x] + sin360(e, 1.5 * h) * 24 * cos360(e, 1.2 * h);
    e[bv_y] = e[temp_y] + cos360(e, h) * 24 * sin360(e, 1.6 * h);
}

// 112 pixels beside the boss on her side (the left when level), swaying 48
// pixels to and fro.
void Side(Ev& e) {
    const double b = e.of(obj_NSenemy_0_100)[bv_x];
    const double sway = sin360(e, e[count] * 2) * 48;
    e[move_x] = Lt(b, e.of(obj_player)[bv_x]) ? b + 112 + sway : b - 112 - sway;
}

// Turning towards the point 32 pixels above her, `rate` degrees a step at
// the most.
void AimAtHer(Ev& e, double rate) {
    const double target =
        Num(e.call(fn_point_direction, e[bv_x], e[bv_y], e.of(obj_player)[_x], e.of(obj_player)[_y] - 32)) +
        90;
    e[bv_image_angle] = e.script(vsl_Script_homing360, e[bv_image_angle], target, rate);
}

// Five bullets from -30 to +30 degrees about its facing, 16 pixels out.
void Volley(Ev& e) {
    for (int32_t i = 0; i <= 4; ++i) {
        const double a = e[bv_image_angle] - 30 + 15 * i;
        const int32_t bullet = e.create(e[bv_x] + sin360(e, a) * 16, e[bv_y] + cos360(e, a) * 16,
                                        e[bv_depth] - 1, obj_NSenemy_0_105);
        e.of(bullet)[bv_image_angle] = a;
        e.of(bullet)[set_dir] = a;
        e.of(bullet)[set_speed] = 4;
    }
    PlaySound(e, 18);
}

// Both commands: the count, the ring at 1 and 30, the aim until 40 and
// the wind-up frames until 60.
void Command(Ev& e) {
    e[attack_count] += 1;
    if (Eq(e[attack_count], 1) || Eq(e[attack_count], 30)) e[edge_on] = 1;
    if (Lt(e[attack_count], 40)) AimAtHer(e, 1);
    if (Lt(e[attack_count], 60)) e[anim] += 0.5;
}

// The fan: volleys at 60, 90 and 120, a slow aim from 60, done at 140.
void Fan(Ev& e) {
    const double t = e[attack_count];
    if (Eq(t, 60) || Eq(t, 90) || Eq(t, 120)) Volley(e);
    if (Ge(t, 60)) AimAtHer(e, 0.2);
    if (Ge(t, 140)) {
        e[attack_count] = 0;
        e[attack00] = 0;
    }
}

// The charge from 60: harmful, a burst at the start, 3.5 pixels a step
// rising by 0.5 to 15 along its facing; once far off view it is back at
// rest, to grow in again.
void Charge(Ev& e) {
    e[invincible] = 3;
    e[bv_sprite_index] = kBodyCharging;
    e[free_move] = 0;
    if (Eq(e[attack_count], 60)) {
        const int32_t burst = e.create(e[bv_x], e[bv_y], e[bv_depth] - 1, obj_total_effect_ob);
        e.of(burst)[bv_sprite_index] = kChargeBurst;
        e.of(burst)[bv_image_angle] = e[bv_image_angle];
        PlaySound(e, 12);
        PlaySound(e, 15);
    }
    if (Lt(e[attack_speed], 3)) e[attack_speed] = 3;
    if (Lt(e[attack_speed], 15)) e[attack_speed] += 0.5;
    e[bv_x] += sin360(e, e[bv_image_angle]) * e[attack_speed];
    e[bv_y] += cos360(e, e[bv_image_angle]) * e[attack_speed];
    if (!EnemyOffScreen(e)) return;
    SetVars(e, {{free_move, 1},
                {attack_speed, 0},
                {bv_sprite_index, kBodyAfter},
                {yscale, 0},
                {attack01, 0},
                {attack_count, 0},
                {invincible, 2}});
}

// The ring grows for 30 steps, fades for 30, then is off until asked again.
void Ring(Ev& e) {
    if (!Truthy(e[edge_on])) return;
    if (Lt(e[edge_count], 60)) {
        e[edge_count] += 2;
    } else {
        e[edge_count] = 0;
        e[edge_on] = 0;
    }
}

// The history, newest first: positions and the negated facing.
void History(Ev& e) {
    e[afterarray_x] = e.script(vsl_Script_array_shift, e[afterarray_x], 0, 10);
    e[afterarray_x][0] = e[bv_x];
    e[afterarray_y] = e.script(vsl_Script_array_shift, e[afterarray_y], 0, 10);
    e[afterarray_y][0] = e[bv_y];
    e[afterarray_angle] = e.script(vsl_Script_array_shift, e[afterarray_angle], 0, 10);
    e[afterarray_angle][0] = -e[bv_image_angle];
}

// Paused it hangs. It grows in (with a ring), counts, hovers on her side
// of the boss, leans or runs the boss's commands (the fan before the
// charge), keeps its ring and records where it was.
extern "C" void vsl_Object_NSenemy_0_104_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e.line(1);
    if (Lt(e[yscale], 1)) {
        if (Eq(e[yscale], 0)) e[edge_on] = 1;
        e[yscale] += 0.1;
    }
    e[count] += 1;
    if (Truthy(e[free_move])) Hover(e);
    if (Exists(e.self, obj_NSenemy_0_100)) Side(e);
    e.line(2);
    const bool commanded = Truthy(e[attack00]) || Truthy(e[attack01]);
    if (!commanded) {
        const double last = e[afterarray_x][0];
        const double lean = (e[bv_x] - last) * 4;
        e[bv_image_angle] = e.script(vsl_Script_homing360, e[bv_image_angle], lean, 5);
        e[anim] = 0;
    } else {
        Command(e);
    }
    if (Truthy(e[attack00])) Fan(e);
    if (Truthy(e[attack01]) && Ge(e[attack_count], 60)) Charge(e);
    e.line(3);
    Ring(e);
    History(e);
}

// One segment of the ribbon between samples i and i + 1: 20 pixels behind
// to 36 ahead of the recorded path, along each sample's facing.
void RibbonSegment(Ev& e, int32_t i) {
    const ScriptValue ax = e[afterarray_x].value(), ay = e[afterarray_y].value(),
                      aa = e[afterarray_angle].value();
    const double x0 = Num(ElementOf(ax, i)), y0 = Num(ElementOf(ay, i)), a0 = Num(ElementOf(aa, i));
    const double x1 = Num(ElementOf(ax, i + 1)), y1 = Num(ElementOf(ay, i + 1)),
                 a1 = Num(ElementOf(aa, i + 1));
    e.call(fn_draw_sprite_pos, kRibbon, i, x0 + cos360(e, a0 - 90) * 20, y0 + sin360(e, a0 - 90) * 20,
           x1 + cos360(e, a1 - 90) * 20, y1 + sin360(e, a1 - 90) * 20, x1 + cos360(e, a1 + 90) * 36,
           y1 + sin360(e, a1 + 90) * 36, x0 + cos360(e, a0 + 90) * 36, y0 + sin360(e, a0 + 90) * 36, 1);
}

// The ribbon once grown in; the white silhouette fading as it grows in;
// the body over it; the ring while it runs.
extern "C" void vsl_Object_NSenemy_0_104_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double grown = e[yscale];
    if (Ge(grown, 1) && Ge(Num(e.call(fn_array_length_1d, e[afterarray_x])), 2)) {
        const int32_t n = static_cast<int32_t>(Num(e.call(fn_array_length_1d, e[afterarray_x])));
        for (int32_t i = 0; i <= n - 2; ++i)
            RibbonSegment(e, i);
    }
    e.line(1);
    const double sprite = e[bv_sprite_index], frame = e[anim], x = e[bv_x], y = e[bv_y],
                 angle = e[bv_image_angle];
    e.call(fn_gpu_set_fog, 1, kWhite, 0, 1);
    e.call(fn_draw_set_alpha, 1 - grown);
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, 1, grown, angle, kWhite, 1 - grown);
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_gpu_set_fog, 0, kWhite, 0, 1);
    e.line(2);
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, 1, grown, angle, kWhite, 1);
    e.line(3);
    const double ring = e[edge_count];
    if (Gt(ring, 0))
        e.call(fn_draw_sprite_ext, kRing, 0, x, y, ring / 15, ring / 30, angle, kWhite,
               std::min(2 - ring / 30, 1.0));
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_104, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_104
