// Rows 7 and 8 of the heroine's Step: the item skills and the substitute
// doll. An item skill (health, magic, the refill of the two counters, the
// cure) holds her for 60 steps with the world paused: streaks fly to the
// status display every sixth step up to count 44, health or magic rise by
// one a step from count 10 to 59, her outline flashes at 30, and the end
// effects come at 60. The doll freezes her from its count 10 to 89.
//
// Must stay true: every step of an item skill ends the Step; the doll ends
// it only while its count is 10 or more, so its count runs on while paused.
// `recovery_effect_count` is never reset between casts.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_items {

constexpr int32_t kFreezingShot = obj_NSenemy_0_009;

// One streak's end point (a point of the status display, in view
// coordinates), sideways swing, kind and colour.
struct StreakPlace {
    double endX, endY, xSpan;
    bool defaultSpan;
    double cate, blend;
};

// What one item does.
struct ItemSkill {
    double number;
    int32_t red, green, blue; // the outline flash
};

constexpr ItemSkill kItemSkills[] = {
    {1, 0, 255, 0},
    {2, 72, 155, 242},
    {4, 174, 0, 255},
    {5, 255, 243, 0},
};

double Colour(Ev& e, double r, double g, double b) {
    return e.call(fn_make_colour_rgb, r, g, b);
}

void Streak(Ev& e, const StreakPlace& streak) {
    const int32_t made = e.create(e[bv_x], e[bv_y] - 80, e.of(obj_gauge)[bv_depth] - 5, obj_recovery_effect);
    const double r = e[recovery_effect_rot];
    e.of(made)[end_x] = streak.endX;
    e.of(made)[end_y] = streak.endY;
    e.of(made)[x_span] = streak.defaultSpan ? sin360(e, r * 3) * 32 : streak.xSpan;
    e.of(made)[y_span] = cos360(e, r * 3) * 32;
    e.of(made)[cate] = streak.cate;
    e.of(made)[bv_image_blend] = streak.blend;
}

// Health (n 1) or magic (n 2): the bar's highlight rises every step, a
// streak flies to the bar's end.
void BarStreak(Ev& e, bool health, bool streakDue) {
    const VarCell& highlight = health ? recovery_hp_color : recovery_mp_color;
    const double level = e.of(obj_gauge)[highlight];
    if (Lt(level, 1)) e.of(obj_gauge)[highlight] = level + 0.1;
    if (!streakDue) return;
    const double gx = e.of(obj_gauge)[bv_x], gy = e.of(obj_gauge)[bv_y];
    const double viewX = e.of(obj_gauge)[xx], viewY = e.of(obj_gauge)[yy];
    const double endX =
        health ? gx + 54 + 100 * (global[hp] * 0.01) - viewX : gx + 161 + 100 * (global[mp] * 0.01) - viewX;
    Streak(e,
           StreakPlace{endX, gy + 2.5 - viewY, 0, true, health ? 0.0 : 1.0, health ? 65280.0 : 16776960.0});
}

// The refill: a pair of streaks to the two counters.
void RefillStreaks(Ev& e) {
    const double gx = e.of(obj_gauge)[bv_x], gy = e.of(obj_gauge)[bv_y];
    const double viewX = e.of(obj_gauge)[xx], viewY = e.of(obj_gauge)[yy];
    Streak(e, StreakPlace{gx + 273 - viewX, gy + 16 - viewY, -32, false, 3, Colour(e, 150, 184, 255)});
    Streak(e, StreakPlace{gx + 302 - viewX, gy + 16 - viewY, 32, false, 3, Colour(e, 255, 148, 53)});
}

// The cure: stun and poison gone, and the freezing shot that holds her.
void Cure(Ev& e) {
    Zero(e, {&stun, &stun_damage, &stun_count, &player_poison, &poison_count});
    if (Exists(e, kFreezingShot)) e.call(fn_instance_destroy, kFreezingShot);
}

void End(Ev& e, double n) {
    if (Eq(n, 1) || Eq(n, 2)) {
        const double dx = random_range(e, -16, 16);
        const double dy = random_range(e, -32, -64);
        const int32_t counter = e.create(e[bv_x] + dx - 16, e[bv_y] + dy, 0, obj_counter_object);
        e.of(counter)[counter_val] = 50;
        e.of(counter)[counter_img] = Eq(n, 1) ? 3 : 2;
    }
    if (Eq(n, 4)) {
        global[extra_round_D] = 200;
        global[extra_round_E] = 200;
    }
    e.call(fn_audio_play_sound, 26, 10, 0);
}

} // namespace game::player::player_step_items

namespace game::player {

bool StepItemSkill(StepCall& e) {
    using namespace game::player::player_step_items;
    if (!Gt(e[itemskill00], 0)) return false;
    const double n = e[itemskill00];
    e[itemskill00_count] += 1;
    const double c = e[itemskill00_count];
    if (Eq(c, 1)) e.of(obj_input_task)[outpause] = 1;
    if (Eq(c, 30)) {
        for (const ItemSkill& item : kItemSkills) {
            if (!Eq(n, item.number)) continue;
            e.of(obj_player_vision)[make_colors] = Colour(e, item.red, item.green, item.blue);
            e.of(obj_player_vision)[outline_true] = 1;
            e.of(obj_player_vision)[outline] = 0;
        }
    }
    if (Ge(c, 10) && Lt(c, 60)) {
        if (Eq(n, 1)) global[hp] += 1;
        if (Eq(n, 2)) global[mp] += 1;
    }
    if (Eq(n, 5) && Eq(c, 10)) Cure(e);
    e[recovery_effect_count] += 1;
    e[recovery_effect_rot] += 1;
    const bool streakDue = Lt(c, 45) && Ge(e[recovery_effect_count], 1);
    if (Eq(n, 1) || Eq(n, 2)) BarStreak(e, Eq(n, 1), streakDue);
    if (Eq(n, 4) && streakDue) RefillStreaks(e);
    if (streakDue && (Eq(n, 1) || Eq(n, 2) || Eq(n, 4))) e[recovery_effect_count] = -5;
    if (Eq(n, 5) && Eq(c, 59)) {
        e[invincible] = 1;
        e[invincible_count] = 0;
        if (Eq(e.of(obj_player_vision)[sprite_anim], 222)) e.of(obj_player_vision)[sprite_anim] = 10;
    }
    if (Eq(c, 60)) End(e, n);
    if (Ge(c, 60)) {
        e.of(obj_input_task)[outpause] = 0;
        e[itemskill00] = 0;
        e[skill_stop] = 0;
        e[skill_ignore] = 0;
        e[itemskill00_count] = 0;
        e[item_line] = 1;
    }
    return true;
}

bool StepScapeDoll(StepCall& e) {
    if (!Gt(e[scape_doll_count], 0)) return false;
    e[scape_doll_count] += 1;
    const double doll = e[scape_doll_count];
    if (Eq(doll, 10)) {
        e.of(obj_input_task)[outpause] = 1;
        e[skill_stop] = 1;
        e[skill_ignore] = 1;
        e.call(fn_audio_play_sound, 213, 10, 0);
    }
    if (Eq(doll, 60)) e.call(fn_audio_play_sound, 26, 10, 0);
    if (Ge(doll, 90)) {
        e[scape_doll_count] = 0;
        e.of(obj_input_task)[outpause] = 0;
        e[skill_stop] = 0;
        e[skill_ignore] = 0;
    }
    return Ge(e[scape_doll_count], 10);
}

} // namespace game::player
