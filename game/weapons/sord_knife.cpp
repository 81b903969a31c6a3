// sord_knife, the floating sword of skill item 6. It hovers behind the
// heroine's back; whenever an enemy is in view it picks the one nearest to
// a point 128 pixels in front of her, turns its point that way and rushes
// through in five steps, then picks again. After a choice that found the
// target far off its heading it first swings a quarter circle around the
// next near target. Each rush costs 1.5 magic points (4 of her time-stop
// consumption while her time stop runs). The blade hurts every enemy it
// touches, then rests five steps. It vanishes in a ring when the magic
// points fall below 1 or when the heroine sends it away (`des`).
//
// Angles are headings: 0 down, 90 right, 180 up; the sprite is turned by
// `image_angle` = `set_dir` + 90.
#include <cmath>
#include <utility>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/weapons/thrown_blade.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::weapons;

namespace {

constexpr double kFsRingSprite = 405, kFsTrailSprite = 98, kFsGlowSprite = 97, kFsRushSound = 171;
constexpr double kFsBlade = 47, kFsRushLength = 48;

game::Var fs_des("des"), fs_attack("attack"), fs_dis("dis"), fs_over_170("over_170"), fs_rot_mode("rot_mode"),
    fs_t_x("t_x"), fs_t_y("t_y"), fs_t_dir("t_dir"), fs_rot_count("rot_count"), fs_rush("rush"),
    fs_rush_count("rush_count"), fs_rush_speed("rush_speed"), fs_start_x("start_x"), fs_start_y("start_y"),
    fs_end_x("end_x"), fs_end_y("end_y"), fs_afterarray_a("afterarray_a"),
    fs_huwahuwa_round("huwahuwa_round"), fs_app_count("app_count"), fs_app("app"),
    fs_pause_ivent_count("pause_ivent_count"), fs_time_decrease("time_decrease"), fs_ignore_A("ignore_A"),
    fs_hp("hp"), fs_mp("mp"), fs_loop_audio_1033("loop_audio_1033");
game::Builtin fsf_draw_sprite_pos("draw_sprite_pos");

void FloatingAdd(CInstance* self, const VarCell& var, double by) {
    WpPut(self, var, WpGet(self, var) + by);
}
double FloatingDir360(CInstance* self, CInstance* other, double d) {
    return Num(CallScript(vsl_Script_dir360, self, other, Real(d)));
}
double FloatingHoming(CInstance* self, CInstance* other, double dir, double target, double rate) {
    return Num(CallScript(vsl_Script_homing360, self, other, Real(dir), Real(target), Real(rate)));
}
bool FloatingFacesRight(CInstance* self) {
    return Eq(WpOf(self, obj_player_vision, bv_image_xscale), 1);
}

// The end test of a choice step: out of magic, or sent away.
void FloatingEndTest(CInstance* self, CInstance* other) {
    if (!(Lt(NumGlobal(fs_mp), 1) || Truthy(Get(self, fs_des)))) return;
    const int32_t ring =
        WpCreate(self, other, WpGet(self, bv_x), WpGet(self, bv_y), 0, obj_karuvetta_bullet_ring_ob);
    SetOf(ring, bv_sprite_index, Real(kFsRingSprite));
    // The rest of the step still runs; the sword is removed after the pass.
    WpDestroy(self, other);
}

// A choice step: the enemy nearest to the point in front of her fixes the
// heading and the distance; a target far off the heading is counted, and a
// near target after such a count is circled first.
void FloatingChoose(CInstance* self, CInstance* other) {
    const double ax = WpOf(self, obj_player, bv_x) + 128 * WpOf(self, obj_player_vision, bv_image_xscale);
    const int32_t target = WpNearestEnemy(self, other, ax, WpOf(self, obj_player, bv_y));
    if (target == kNoOne) {
        WpPut(self, fs_attack, 0);
        return;
    }
    const ScriptValue x = Get(self, bv_x), y = Get(self, bv_y);
    const double tx = WpOf(self, target, bv_x), ty = WpOf(self, target, bv_y);
    const double heading = Num(Call(self, other, fn_point_direction, x, y, Real(tx), Real(ty))) + 90;
    WpPut(self, wp_dir, FloatingDir360(self, other, heading));
    WpPut(self, fs_dis, Num(Call(self, other, wpf_point_distance, x, y, Real(tx), Real(ty))));
    WpPut(self, fs_attack, 1);
    double d = std::abs(FloatingDir360(self, other, WpGet(self, wp_dir)) -
                        FloatingDir360(self, other, WpGet(self, wp_set_dir)));
    if (Gt(d, 180)) d -= 180;
    if (Ge(d, 160)) {
        FloatingAdd(self, fs_over_170, 1);
        DebugLine(self, Call(self, other, fn_string, Get(self, fs_over_170)));
    }
    if (Gt(WpGet(self, fs_over_170), 0) && Lt(WpGet(self, fs_dis), 128)) {
        WpPut(self, fs_rot_mode, 1);
        WpPut(self, fs_over_170, 0);
        WpPut(self, fs_t_x, tx);
        WpPut(self, fs_t_y, ty);
        WpPut(self, fs_t_dir, WpGet(self, wp_dir));
    }
}

// One circling step: 9 degrees around the target's point, the heading
// turning the other way; the tenth step hands over to the rush.
void FloatingCircle(CInstance* self, CInstance* other) {
    FloatingAdd(self, fs_t_dir, 9);
    FloatingAdd(self, fs_rot_count, 1);
    const double t = WpGet(self, fs_t_dir) - 180, r = WpGet(self, fs_dis);
    WpPut(self, bv_x, WpGet(self, fs_t_x) + WpSin360(self, other, t) * r);
    WpPut(self, bv_y, WpGet(self, fs_t_y) + WpCos360(self, other, t) * r);
    FloatingAdd(self, wp_set_dir, -9);
    if (Ge(WpGet(self, fs_rot_count), 10)) {
        WpPut(self, fs_rot_count, 0);
        WpPut(self, fs_rot_mode, 0);
        // Brought into 0 to 360 like every other heading: the turn that
        // follows answers in that range, and a heading turned below 0 would
        // never match it, leaving the sword standing for good.
        WpPut(self, wp_dir, FloatingDir360(self, other, WpGet(self, wp_set_dir)));
    }
}

void FloatingRushStep(CInstance* self, CInstance* other) {
    const double f = WpSin360(self, other, WpGet(self, fs_rush_count) * 90);
    const double sx = WpGet(self, fs_start_x), sy = WpGet(self, fs_start_y);
    WpPut(self, bv_x, sx + (WpGet(self, fs_end_x) - sx) * f);
    WpPut(self, bv_y, sy + (WpGet(self, fs_end_y) - sy) * f);
    if (Lt(WpGet(self, fs_rush_count), 1)) FloatingAdd(self, fs_rush_count, 0.2);
    if (Ge(WpGet(self, fs_rush_count), 1)) {
        WpPut(self, fs_rush, 0);
        WpPut(self, wp_count, 0);
        WpPut(self, fs_rush_count, 0);
    }
}

// Pointing at the target: the rush to 64 pixels beyond it, paid for.
void FloatingRushStart(CInstance* self, CInstance* other) {
    const double dir = WpGet(self, wp_dir), setDir = WpGet(self, wp_set_dir);
    if (!(Ge(setDir, dir - 1) && Le(setDir, dir + 1)) || Truthy(Get(self, fs_rot_mode))) return;
    WpPut(self, fs_rush, 1);
    const double x = WpGet(self, bv_x), y = WpGet(self, bv_y), reach = WpGet(self, fs_dis) + 64;
    WpPut(self, fs_start_x, x);
    WpPut(self, fs_start_y, y);
    WpPut(self, fs_end_x, x + WpSin360(self, other, dir) * reach);
    WpPut(self, fs_end_y, y + WpCos360(self, other, dir) * reach);
    if (Truthy(GetOf(self, obj_player, v_pause)))
        SetOf(obj_player, fs_time_decrease, Real(WpOf(self, obj_player, fs_time_decrease) + 4));
    else
        SetGlobal(fs_mp, Real(NumGlobal(fs_mp) - 1.5));
    Call(self, other, fn_audio_play_sound, Real(kFsRushSound), Real(10), Real(0));
}

void FloatingAttack(CInstance* self, CInstance* other) {
    WpPut(self, bv_depth, 90);
    if (!Truthy(Get(self, fs_attack))) return;
    if (Truthy(Get(self, fs_rot_mode))) FloatingCircle(self, other);
    if (!Truthy(Get(self, fs_rot_mode)))
        WpPut(self, wp_set_dir,
              FloatingHoming(self, other, WpGet(self, wp_set_dir), WpGet(self, wp_dir), 20));
    if (Truthy(Get(self, fs_rush)))
        FloatingRushStep(self, other);
    else
        FloatingRushStart(self, other);
}

// Drifting towards a wobbling point behind and above her, tilted.
void FloatingHover(CInstance* self, CInstance* other) {
    const double h = WpGet(self, fs_huwahuwa_round);
    WpPut(self, bv_depth, WpOf(self, obj_player, bv_depth) + 10);
    const bool right = FloatingFacesRight(self);
    const double px = WpOf(self, obj_player, bv_x) + (right ? -48 : 48) + WpSin360(self, other, h * 2) * 16;
    WpPut(self, bv_x, WpGet(self, bv_x) + (px - WpGet(self, bv_x)) * 0.05);
    const double py = WpOf(self, obj_player, bv_y) - 48 + WpCos360(self, other, h * 3) * 24;
    WpPut(self, bv_y, WpGet(self, bv_y) + (py - WpGet(self, bv_y)) * 0.05);
    WpPut(self, wp_count, 0);
    if (Gt(Num(Call(self, other, fn_array_length_1d, Get(self, wp_afterarray_x))), 1)) {
        const double tilt = (right ? -45 : 45) + WpSin360(self, other, h) * 15;
        WpPut(self, wp_set_dir, FloatingHoming(self, other, WpGet(self, wp_set_dir), tilt, 1));
    }
}

// Frames 0 to 3 by the drawn angle; a negative angle keeps the frame.
void FloatingFrame(CInstance* self) {
    WpPut(self, bv_image_angle, WpGet(self, wp_set_dir) + 90);
    const double a = WpGet(self, bv_image_angle);
    if ((Ge(a, 0) && Lt(a, 45)) || Ge(a, 315)) WpPut(self, bv_image_index, 0);
    if (Ge(a, 45) && Lt(a, 135)) WpPut(self, bv_image_index, 3);
    if (Ge(a, 135) && Lt(a, 225)) WpPut(self, bv_image_index, 2);
    if (Ge(a, 225) && Lt(a, 315)) WpPut(self, bv_image_index, 1);
}

// The blade's answer to a hit: a pull of 10 towards the enemy, then the
// number, the spark and sound 03.
void FloatingHitFeedback(CInstance* self, CInstance* other, int32_t e) {
    const ScriptValue ex = GetOf(self, e, bv_x), ey = GetOf(self, e, bv_y);
    const auto towards = [&] {
        return Num(Call(self, other, fn_point_direction, Get(self, bv_x), Get(self, bv_y), ex, ey)) + 90;
    };
    WpPut(self, bv_x, WpGet(self, bv_x) + WpSin360(self, other, towards()) * 10);
    WpPut(self, bv_y, WpGet(self, bv_y) + WpCos360(self, other, towards()) * 10);
    BladeFeedback(self, other, e, WpOf(self, obj_player, wp_atk_power) * 0.75);
}
void FloatingAfterHit(CInstance* self, CInstance* other, int32_t) {
    WpPut(self, wp_collision_interval, 1);
    CallScript(vsl_Script_window_shake, self, other, Real(1));
    WpRequest(fs_loop_audio_1033);
}

// The blade from `rush_speed` behind the origin to 47 ahead.
void FloatingBladeHits(CInstance* self, CInstance* other) {
    WeaponHitRow row;
    row.invincibleLimit = 1;
    row.margin = 10;
    row.base = WpOf(self, obj_player, wp_atk_power) * 0.75;
    row.elementRule = false;
    row.shock = 6;
    row.damageType = 7;
    row.rumble = false;
    row.statusPanel = false;
    row.feedback = FloatingHitFeedback;
    row.postHit = FloatingAfterHit;
    const double a = WpGet(self, bv_image_angle), back = WpGet(self, fs_rush_speed);
    const double x = WpGet(self, bv_x), y = WpGet(self, bv_y);
    WeaponHitSegment(self, other, x + WpSin360(self, other, a + 90) * back,
                     y + WpCos360(self, other, a + 90) * back, x + WpSin360(self, other, a - 90) * kFsBlade,
                     y + WpCos360(self, other, a - 90) * kFsBlade, row);
}

void FloatingHitPause(CInstance* self) {
    if (!Truthy(Get(self, wp_collision_interval))) return;
    FloatingAdd(self, wp_interval_count, 1);
    if (Gt(WpGet(self, wp_interval_count), 5)) {
        WpPut(self, wp_interval_count, 0);
        WpPut(self, wp_collision_interval, 0);
    }
}

// The newest sample of position and angle in front, 17 at most.
void FloatingSamples(CInstance* self, CInstance* other) {
    const std::pair<const VarCell*, const VarCell*> samples[] = {
        {&wp_afterarray_x, &bv_x}, {&wp_afterarray_y, &bv_y}, {&fs_afterarray_a, &bv_image_angle}};
    for (auto [array, value] : samples) {
        Set(self, *array,
            CallScript(vsl_Script_array_shift, self, other, Get(self, *array), Real(0), Real(16)));
        Set(self, *array, Get(self, *value), 0);
    }
}

} // namespace

void vsl_Object_sord_knife_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_sord_knife_PreCreate_0");
    WpPreCreate(self, other);
}

// Starts where it is made, pointing up, with no target; its first step
// chooses one.
void vsl_Object_sord_knife_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_sord_knife_Create_0");
    for (auto [var, value] : {std::pair<const VarCell*, double>{&wp_count, 0},
                              {&fs_des, 0},
                              {&fs_attack, 0},
                              {&wp_dir, 0},
                              {&fs_dis, 0},
                              {&wp_set_dir, 180},
                              {&fs_over_170, 0},
                              {&fs_rot_mode, 0},
                              {&fs_t_x, 0},
                              {&fs_t_y, 0},
                              {&fs_t_dir, 0},
                              {&fs_rot_count, 0},
                              {&fs_rush, 0},
                              {&fs_rush_count, 0},
                              {&fs_rush_speed, 0}})
        WpPut(self, *var, value);
    const ScriptValue x = Get(self, bv_x), y = Get(self, bv_y);
    Set(self, fs_start_x, x);
    Set(self, fs_start_y, y);
    Set(self, fs_end_x, x);
    Set(self, fs_end_y, y);
    WpPut(self, wp_collision_interval, 0);
    WpPut(self, wp_interval_count, 0);
    const std::pair<const VarCell*, ScriptValue> samples[] = {
        {&wp_afterarray_x, x}, {&wp_afterarray_y, y}, {&fs_afterarray_a, Real(0)}};
    for (const auto& [array, first] : samples) {
        Set(self, *array, Call(self, other, wpf_array_create, Real(1)));
        Set(self, *array, first, 0);
    }
    WpPut(self, fs_huwahuwa_round, 0);
    WpPut(self, fs_app_count, 0);
    WpPut(self, fs_app, 0);
}

// One step, in its fixed order: the waits, the count, the hold and end
// test, the choice, the attack, the hover, the frame, the blade, the hit
// pause, the trail samples and the age.
void vsl_Object_sord_knife_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_sord_knife_Step_0");
    if (WpPaused(self, other)) return;
    if (Truthy(GetOf(self, obj_player, v_pause)) && Lt(WpOf(self, obj_player, fs_pause_ivent_count), 40))
        return;
    FloatingAdd(self, wp_count, 1);
    if (Eq(WpGet(self, wp_count), 1)) {
        if (Lt(NumGlobal(fs_hp), 1) || Truthy(GetOf(self, obj_input_task, fs_ignore_A)))
            WpPut(self, wp_count, 0);
        FloatingEndTest(self, other);
    }
    if (Eq(WpGet(self, wp_count), 1)) FloatingChoose(self, other);
    if (Gt(WpGet(self, wp_count), 1)) FloatingAttack(self, other);
    FloatingAdd(self, fs_huwahuwa_round, 1);
    WpPut(self, fs_rush_speed, Truthy(Get(self, fs_rush)) ? kFsRushLength : 0);
    if (!Truthy(Get(self, fs_attack))) FloatingHover(self, other);
    FloatingFrame(self);
    if (!Truthy(Get(self, wp_collision_interval))) FloatingBladeHits(self, other);
    FloatingHitPause(self);
    FloatingSamples(self, other);
    FloatingAdd(self, fs_app_count, 1);
    if (Ge(WpGet(self, fs_app_count), 30)) WpPut(self, fs_app, 1);
}

// The trail: frame i of the trail sprite stretched between the blades of
// samples i and i + 1, newest first; then the sword and its glow.
void vsl_Object_sord_knife_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_sord_knife_Draw_0");
    const auto length = [&] {
        return Num(Call(self, other, fn_array_length_1d, Get(self, wp_afterarray_x)));
    };
    for (int32_t i = 0; Lt(i, length() - 1); ++i) {
        const double xa = Num(Get(self, wp_afterarray_x, i)), ya = Num(Get(self, wp_afterarray_y, i));
        const double aa = Num(Get(self, fs_afterarray_a, i));
        const double xb = Num(Get(self, wp_afterarray_x, i + 1)), yb = Num(Get(self, wp_afterarray_y, i + 1));
        const double ab = Num(Get(self, fs_afterarray_a, i + 1));
        Call(self, other, fsf_draw_sprite_pos, Real(kFsTrailSprite), Real(i),
             Real(xa + WpSin360(self, other, aa - 90 - 0.2) * kFsBlade),
             Real(ya + WpCos360(self, other, aa - 90 - 0.2) * kFsBlade),
             Real(xb + WpSin360(self, other, ab - 90 - 0.2) * kFsBlade),
             Real(yb + WpCos360(self, other, ab - 90 - 0.2) * kFsBlade),
             Real(xb + WpSin360(self, other, ab - 90 + 20) * 7),
             Real(yb + WpCos360(self, other, ab - 90 + 20) * 7),
             Real(xa + WpSin360(self, other, aa - 90 + 20) * 7),
             Real(ya + WpCos360(self, other, aa - 90 + 20) * 7), Real(1));
    }
    Call(self, other, wpf_draw_self);
    const double d = WpGet(self, wp_set_dir) + 90;
    Call(self, other, fn_draw_sprite, Real(kFsGlowSprite), Real(4),
         Real(WpGet(self, bv_x) - 0.5 + WpSin360(self, other, d) * 0.5),
         Real(WpGet(self, bv_y) - 0.5 + WpCos360(self, other, d) * 0.5));
}
