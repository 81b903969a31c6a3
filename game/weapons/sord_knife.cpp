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

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/weapons/thrown_blade.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::weapons::sord_knife {

constexpr double kRingSprite = 405, kTrailSprite = 98, kGlowSprite = 97, kRushSound = 171;
constexpr double kBlade = 47, kRushLength = 48;

game::Var dis("dis"), over_170("over_170"), rot_mode("rot_mode"), t_x("t_x"), t_y("t_y"), t_dir("t_dir"),
    rush("rush"), rush_count("rush_count"), rush_speed("rush_speed"), afterarray_a("afterarray_a"),
    app_count("app_count"), app("app"), time_decrease("time_decrease"), loop_audio_1033("loop_audio_1033");

// The angle scripts the sword turns by: a heading brought into 0 to 360,
// and a heading turned towards a target by at most `rate`.
double Dir360(Ev& e, double d) {
    return e.script(vsl_Script_dir360, d);
}
double Homing(Ev& e, double heading, double target, double rate) {
    return e.script(vsl_Script_homing360, heading, target, rate);
}

// The end test of a choice step: out of magic, or sent away.
void EndTest(Ev& e) {
    if (!(Lt(global[mp], 1) || e[des])) return;
    const int32_t ring = e.create(e[bv_x], e[bv_y], 0, obj_karuvetta_bullet_ring_ob);
    e.of(ring)[bv_sprite_index] = kRingSprite;
    // The rest of the step still runs; the sword is removed after the pass.
    e.call(fn_instance_destroy);
}

// A choice step: the enemy nearest to the point in front of her fixes the
// heading and the distance; a target far off the heading is counted, and a
// near target after such a count is circled first.
void Choose(Ev& e) {
    const double ax = e.of(obj_player)[bv_x] + 128 * e.of(obj_player_vision)[bv_image_xscale];
    const int32_t target = WpNearestEnemy(e, ax, e.of(obj_player)[bv_y]);
    if (target == kNoOne) {
        e[attack] = 0;
        return;
    }
    const ScriptValue x = e[bv_x], y = e[bv_y];
    const double tx = e.of(target)[bv_x], ty = e.of(target)[bv_y];
    const double heading = Num(e.call(fn_point_direction, x, y, tx, ty)) + 90;
    e[dir] = Dir360(e, heading);
    e[dis] = e.call(fn_point_distance, x, y, tx, ty);
    e[attack] = 1;
    double d = std::abs(Dir360(e, e[dir]) - Dir360(e, e[set_dir]));
    if (Gt(d, 180)) d -= 180;
    if (Ge(d, 160)) {
        e[over_170] += 1;
        DebugLine(e, e.call(fn_string, e[over_170]));
    }
    if (Gt(e[over_170], 0) && Lt(e[dis], 128)) {
        e[rot_mode] = 1;
        e[over_170] = 0;
        e[t_x] = tx;
        e[t_y] = ty;
        e[t_dir] = double(e[dir]);
    }
}

// One circling step: 9 degrees around the target's point, the heading
// turning the other way; the tenth step hands over to the rush.
void Circle(Ev& e) {
    e[t_dir] += 9;
    e[rot_count] += 1;
    const double t = e[t_dir] - 180, r = e[dis];
    e[bv_x] = e[t_x] + sin360(e, t) * r;
    e[bv_y] = e[t_y] + cos360(e, t) * r;
    e[set_dir] -= 9;
    if (Ge(e[rot_count], 10)) {
        e[rot_count] = 0;
        e[rot_mode] = 0;
        // Brought into 0 to 360 like every other heading: the turn that
        // follows answers in that range, and a heading turned below 0 would
        // never match it, leaving the sword standing for good.
        e[dir] = Dir360(e, e[set_dir]);
    }
}

void RushStep(Ev& e) {
    const double f = sin360(e, e[rush_count] * 90);
    const double sx = e[start_x], sy = e[start_y];
    e[bv_x] = sx + (e[end_x] - sx) * f;
    e[bv_y] = sy + (e[end_y] - sy) * f;
    if (Lt(e[rush_count], 1)) e[rush_count] += 0.2;
    if (Ge(e[rush_count], 1)) {
        e[rush] = 0;
        e[count] = 0;
        e[rush_count] = 0;
    }
}

// Pointing at the target: the rush to 64 pixels beyond it, paid for.
void RushStart(Ev& e) {
    const double heading = e[dir], setDir = e[set_dir];
    if (!(Ge(setDir, heading - 1) && Le(setDir, heading + 1)) || e[rot_mode]) return;
    e[rush] = 1;
    const double x = e[bv_x], y = e[bv_y], reach = e[dis] + 64;
    e[start_x] = x;
    e[start_y] = y;
    e[end_x] = x + sin360(e, heading) * reach;
    e[end_y] = y + cos360(e, heading) * reach;
    if (e.of(obj_player)[pause_])
        e.of(obj_player)[time_decrease] += 4;
    else
        global[mp] -= 1.5;
    e.call(fn_audio_play_sound, kRushSound, 10, 0);
}

void Attack(Ev& e) {
    e[bv_depth] = 90;
    if (!e[attack]) return;
    if (e[rot_mode]) Circle(e);
    if (!e[rot_mode]) e[set_dir] = Homing(e, e[set_dir], e[dir], 20);
    if (e[rush])
        RushStep(e);
    else
        RushStart(e);
}

// Drifting towards a wobbling point behind and above her, tilted.
void Hover(Ev& e) {
    const double h = e[huwahuwa_round];
    e[bv_depth] = e.of(obj_player)[bv_depth] + 10;
    const bool right = Eq(e.of(obj_player_vision)[bv_image_xscale], 1);
    const double px = e.of(obj_player)[bv_x] + (right ? -48 : 48) + sin360(e, h * 2) * 16;
    e[bv_x] += (px - e[bv_x]) * 0.05;
    const double py = e.of(obj_player)[bv_y] - 48 + cos360(e, h * 3) * 24;
    e[bv_y] += (py - e[bv_y]) * 0.05;
    e[count] = 0;
    if (Gt(e.call(fn_array_length_1d, e[afterarray_x]), 1)) {
        const double tilt = (right ? -45 : 45) + sin360(e, h) * 15;
        e[set_dir] = Homing(e, e[set_dir], tilt, 1);
    }
}

// Frames 0 to 3 by the drawn angle; a negative angle keeps the frame.
void Frame(Ev& e) {
    e[bv_image_angle] = e[set_dir] + 90;
    const double a = e[bv_image_angle];
    if ((Ge(a, 0) && Lt(a, 45)) || Ge(a, 315)) e[bv_image_index] = 0;
    if (Ge(a, 45) && Lt(a, 135)) e[bv_image_index] = 3;
    if (Ge(a, 135) && Lt(a, 225)) e[bv_image_index] = 2;
    if (Ge(a, 225) && Lt(a, 315)) e[bv_image_index] = 1;
}

// The blade's answer to a hit: a pull of 10 towards the enemy, then the
// number, the spark and sound 03.
void HitFeedback(Ev& e, int32_t enemy) {
    const ScriptValue ex = e.of(enemy)[bv_x], ey = e.of(enemy)[bv_y];
    const auto towards = [&] { return Num(e.call(fn_point_direction, e[bv_x], e[bv_y], ex, ey)) + 90; };
    e[bv_x] = e[bv_x] + sin360(e, towards()) * 10;
    e[bv_y] = e[bv_y] + cos360(e, towards()) * 10;
    BladeFeedback(e, enemy, e.of(obj_player)[atk_power] * 0.75);
}
void AfterHit(Ev& e, int32_t) {
    e[collision_interval] = 1;
    e.script(vsl_Script_window_shake, 1);
    e.of(obj_audio_task)[loop_audio_1033] = 1;
}

// The blade from `rush_speed` behind the origin to 47 ahead.
void BladeHits(Ev& e) {
    WeaponHitRow row = BladeRow(e, 0.75, 7, HitFeedback);
    row.postHit = AfterHit;
    const double a = e[bv_image_angle], back = e[rush_speed];
    const double x = e[bv_x], y = e[bv_y];
    WeaponHitSegment(e, x + sin360(e, a + 90) * back, y + cos360(e, a + 90) * back,
                     x + sin360(e, a - 90) * kBlade, y + cos360(e, a - 90) * kBlade, row);
}

void HitPause(Ev& e) {
    if (!e[collision_interval]) return;
    e[interval_count] += 1;
    if (Gt(e[interval_count], 5)) {
        e[interval_count] = 0;
        e[collision_interval] = 0;
    }
}

// The newest sample of position and angle in front, 17 at most.
void Samples(Ev& e) {
    const std::pair<const VarCell*, const VarCell*> samples[] = {
        {&afterarray_x, &bv_x}, {&afterarray_y, &bv_y}, {&afterarray_a, &bv_image_angle}};
    for (auto [array, value] : samples) {
        e[*array] = e.script(vsl_Script_array_shift, e[*array], 0, 16);
        e[*array][0] = e[*value];
    }
}

KK_EVENT_OF(sord_knife, PreCreate_0, e.call(fn_event_inherited))

// Starts where it is made, pointing up, with no target; its first step
// chooses one.
extern "C" void vsl_Object_sord_knife_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    Zero(e, {&count, &des, &attack, &dir, &dis});
    e[set_dir] = 180;
    Zero(e, {&over_170, &rot_mode, &t_x, &t_y, &t_dir, &rot_count, &rush, &rush_count, &rush_speed});
    const ScriptValue x = e[bv_x], y = e[bv_y];
    e[start_x] = x;
    e[start_y] = y;
    e[end_x] = x;
    e[end_y] = y;
    Zero(e, {&collision_interval, &interval_count});
    const std::pair<const VarCell*, game::Value> samples[] = {
        {&afterarray_x, x}, {&afterarray_y, y}, {&afterarray_a, 0}};
    for (const auto& [array, first] : samples) {
        e[*array] = e.call(fn_array_create, 1);
        e[*array][0] = first;
    }
    Zero(e, {&huwahuwa_round, &app_count, &app});
}

// One step, in its fixed order: the waits, the count, the hold and end
// test, the choice, the attack, the hover, the frame, the blade, the hit
// pause, the trail samples and the age.
extern "C" void vsl_Object_sord_knife_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_pause_code)) return;
    if (e.of(obj_player)[pause_] && Lt(e.of(obj_player)[pause_ivent_count], 40)) return;
    e[count] += 1;
    if (Eq(e[count], 1)) {
        if (Lt(global[hp], 1) || e.of(obj_input_task)[ignore_A]) e[count] = 0;
        EndTest(e);
    }
    if (Eq(e[count], 1)) Choose(e);
    if (Gt(e[count], 1)) Attack(e);
    e[huwahuwa_round] += 1;
    e[rush_speed] = Truthy(e[rush]) ? kRushLength : 0;
    if (!e[attack]) Hover(e);
    Frame(e);
    if (!e[collision_interval]) BladeHits(e);
    HitPause(e);
    Samples(e);
    e[app_count] += 1;
    if (Ge(e[app_count], 30)) e[app] = 1;
}

// The trail: frame i of the trail sprite stretched between the blades of
// samples i and i + 1, newest first; then the sword and its glow.
extern "C" void vsl_Object_sord_knife_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const auto length = [&] { return Num(e.call(fn_array_length_1d, e[afterarray_x])); };
    for (int32_t i = 0; Lt(i, length() - 1); ++i) {
        const double xa = e[afterarray_x][i], ya = e[afterarray_y][i];
        const double aa = e[afterarray_a][i];
        const double xb = e[afterarray_x][i + 1], yb = e[afterarray_y][i + 1];
        const double ab = e[afterarray_a][i + 1];
        e.call(fn_draw_sprite_pos, kTrailSprite, i, xa + sin360(e, aa - 90 - 0.2) * kBlade,
               ya + cos360(e, aa - 90 - 0.2) * kBlade, xb + sin360(e, ab - 90 - 0.2) * kBlade,
               yb + cos360(e, ab - 90 - 0.2) * kBlade, xb + sin360(e, ab - 90 + 20) * 7,
               yb + cos360(e, ab - 90 + 20) * 7, xa + sin360(e, aa - 90 + 20) * 7,
               ya + cos360(e, aa - 90 + 20) * 7, 1);
    }
    e.call(fn_draw_self);
    const double d = e[set_dir] + 90;
    e.call(fn_draw_sprite, kGlowSprite, 4, e[bv_x] - 0.5 + sin360(e, d) * 0.5,
           e[bv_y] - 0.5 + cos360(e, d) * 0.5);
}

} // namespace game::weapons::sord_knife
