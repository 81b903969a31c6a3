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
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

constexpr int32_t kItemFreezingShot = obj_NSenemy_0_009;

// One streak's end point (a point of the status display, in view
// coordinates), sideways swing, kind and colour.
struct ItemStreakPlace {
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

double ItemColour(CInstance* self, CInstance* other, double r, double g, double b) {
    Ev e(self, other);
    return Num(e.call(fn_make_colour_rgb, r, g, b));
}

void ItemStreak(Ev& e, const ItemStreakPlace& streak) {
    const int32_t made =
        e.create(e[bv_x], e[bv_y] - 80, OfObject(e.self, obj_gauge, bv_depth) - 5, obj_recovery_effect);
    const double r = e[pr_recovery_effect_rot];
    e.of(made)[end_x] = streak.endX;
    e.of(made)[end_y] = streak.endY;
    e.of(made)[x_span] = streak.defaultSpan ? sin360(e, r * 3) * 32 : streak.xSpan;
    e.of(made)[y_span] = cos360(e, r * 3) * 32;
    e.of(made)[cate] = streak.cate;
    e.of(made)[bv_image_blend] = streak.blend;
}

// Health (n 1) or magic (n 2): the bar's highlight rises every step, a
// streak flies to the bar's end.
void ItemBarStreak(CInstance* self, CInstance* other, bool health, bool streakDue) {
    Ev e(self, other);
    const VarCell& highlight = health ? recovery_hp_color : recovery_mp_color;
    const double level = OfObject(self, obj_gauge, highlight);
    if (Lt(level, 1)) e.of(obj_gauge)[highlight] = level + 0.1;
    if (!streakDue) return;
    const double gx = OfObject(self, obj_gauge, bv_x), gy = OfObject(self, obj_gauge, bv_y);
    const double xx_ = OfObject(self, obj_gauge, xx), yy_ = OfObject(self, obj_gauge, yy);
    const double endX =
        health ? gx + 54 + 100 * (Global(hp) * 0.01) - xx_ : gx + 161 + 100 * (Global(mp) * 0.01) - xx_;
    ItemStreak(
        e, ItemStreakPlace{endX, gy + 2.5 - yy_, 0, true, health ? 0.0 : 1.0, health ? 65280.0 : 16776960.0});
}

// The refill: a pair of streaks to the two counters.
void ItemRefillStreaks(CInstance* self, CInstance* other) {
    Ev e(self, other);
    const double gx = OfObject(self, obj_gauge, bv_x), gy = OfObject(self, obj_gauge, bv_y);
    const double xx_ = OfObject(self, obj_gauge, xx), yy_ = OfObject(self, obj_gauge, yy);
    ItemStreak(e, ItemStreakPlace{gx + 273 - xx_, gy + 16 - yy_, -32, false, 3,
                                  ItemColour(self, other, 150, 184, 255)});
    ItemStreak(e, ItemStreakPlace{gx + 302 - xx_, gy + 16 - yy_, 32, false, 3,
                                  ItemColour(self, other, 255, 148, 53)});
}

void ItemCure(CInstance* self) {
    Ev e(self, nullptr);
    for (const game::Var* cell :
         {&pr_stun, &pr_stun_damage, &pr_stun_count, &pr_player_poison, &pr_poison_count})
        e[*cell] = 0;
    if (Exists(self, kItemFreezingShot)) Call(self, self, fn_instance_destroy, Real(kItemFreezingShot));
}

void ItemEnd(CInstance* self, CInstance* other, double n) {
    Ev e(self, other);
    if (Eq(n, 1) || Eq(n, 2)) {
        const double dx = Num(e.call(fn_random_range, -16, 16));
        const double dy = Num(e.call(fn_random_range, -32, -64));
        const int32_t counter = e.create(e[bv_x] + dx - 16, e[bv_y] + dy, 0, obj_counter_object);
        e.of(counter)[counter_val] = 50;
        e.of(counter)[counter_img] = Eq(n, 1) ? 3 : 2;
    }
    if (Eq(n, 4)) {
        vsl::global[extra_round_D] = 200;
        vsl::global[extra_round_E] = 200;
    }
    PlaySound(self, other, 26);
}

} // namespace

bool StepItemSkill(StepCall& call) {
    CInstance* self = call.self;
    CInstance* other = call.other;
    if (!Gt(Of(self, pr_itemskill00), 0)) return false;
    const double n = Of(self, pr_itemskill00);
    Add(self, pr_itemskill00_count, 1);
    const double c = Of(self, pr_itemskill00_count);
    if (Eq(c, 1)) SetOf(obj_input_task, outpause, Real(1));
    if (Eq(c, 30)) {
        for (const ItemSkill& item : kItemSkills) {
            if (!Eq(n, item.number)) continue;
            SetOf(obj_player_vision, make_colors,
                  Real(ItemColour(self, other, item.red, item.green, item.blue)));
            SetOf(obj_player_vision, outline_true, Real(1));
            SetOf(obj_player_vision, outline, Real(0));
        }
    }
    if (Ge(c, 10) && Lt(c, 60)) {
        if (Eq(n, 1)) SetGlobal(hp, Real(Global(hp) + 1));
        if (Eq(n, 2)) SetGlobal(mp, Real(Global(mp) + 1));
    }
    if (Eq(n, 5) && Eq(c, 10)) ItemCure(self);
    Add(self, pr_recovery_effect_count, 1);
    Add(self, pr_recovery_effect_rot, 1);
    const bool streakDue = Lt(c, 45) && Ge(Of(self, pr_recovery_effect_count), 1);
    if (Eq(n, 1) || Eq(n, 2)) ItemBarStreak(self, other, Eq(n, 1), streakDue);
    if (Eq(n, 4) && streakDue) ItemRefillStreaks(self, other);
    if (streakDue && (Eq(n, 1) || Eq(n, 2) || Eq(n, 4))) Put(self, pr_recovery_effect_count, -5);
    if (Eq(n, 5) && Eq(c, 59)) {
        Put(self, pr_invincible, 1);
        Put(self, pr_invincible_count, 0);
        if (Eq(Pose(self), 222)) SetPose(10);
    }
    if (Eq(c, 60)) ItemEnd(self, other, n);
    if (Ge(c, 60)) {
        SetOf(obj_input_task, outpause, Real(0));
        Put(self, pr_itemskill00, 0);
        Put(self, pr_skill_stop, 0);
        Put(self, pr_skill_ignore, 0);
        Put(self, pr_itemskill00_count, 0);
        Put(self, pr_item_line, 1);
    }
    return true;
}

bool StepScapeDoll(StepCall& call) {
    CInstance* self = call.self;
    if (!Gt(Of(self, pr_scape_doll_count), 0)) return false;
    Add(self, pr_scape_doll_count, 1);
    const double count = Of(self, pr_scape_doll_count);
    if (Eq(count, 10)) {
        SetOf(obj_input_task, outpause, Real(1));
        Put(self, pr_skill_stop, 1);
        Put(self, pr_skill_ignore, 1);
        PlaySound(self, call.other, 213);
    }
    if (Eq(count, 60)) PlaySound(self, call.other, 26);
    if (Ge(count, 90)) {
        Put(self, pr_scape_doll_count, 0);
        SetOf(obj_input_task, outpause, Real(0));
        Put(self, pr_skill_stop, 0);
        Put(self, pr_skill_ignore, 0);
    }
    return Ge(Of(self, pr_scape_doll_count), 10);
}

} // namespace game::player
