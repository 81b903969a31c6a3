// player_bullet_stanknife, the electric throwing knife. It flies straight
// at 10 pixels a step in one of five directions (a level throw dropping in
// a shallow arc) through walls and floors, throwing off a spark every
// seventh step. The first step it reaches enemies it hurts every one in
// reach, calls down one vertical thunder, stops, plays its strike once and
// is gone; while enemies stay in reach it hits them again every sixth step.
// In the heroine's time stop it glides to a halt, keeps apart from other
// stun knives and, at extra-action level 3, serves as a foothold.
//
// `dir` is set by the creator after Create: 0 right, 90 up, 180 left,
// 215 down-left, 325 down-right.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/weapons/thrown_blade.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::weapons::player_bullet_stanknife {

constexpr double kStruckSprite = 406, kDegToRad = 0.0174532925;

game::Var onetime_anim_speed("onetime_anim_speed"), first_attack("first_attack"), effect_loop("effect_loop"),
    loop_audio_18a("loop_audio_18a");

void SolidFlag(Ev& e) {
    if (!BladeTimeStop(e)) {
        e[collision_on] = 0;
        return;
    }
    if (!Ge(global[exaction], 3)) return;
    const double py = e.of(obj_player)[bv_y], top = e[bv_bbox_top];
    if (Lt(py, top - 3)) e[collision_on] = 1;
    if (Ge(py, top + 5)) e[collision_on] = 0;
}

void Fly(Ev& e) {
    if (!Eq(e[des_anim], 0)) return;
    struct Facing {
        double dir, xscale, turn;
    };
    static constexpr Facing kFacings[] = {{0, 1, 0}, {90, 1, 90}, {180, -1, 0}, {215, -1, 45}, {325, 1, -45}};
    const double heading = e[dir], spin = e[rot];
    for (const Facing& f : kFacings)
        if (Eq(heading, f.dir)) {
            e[bv_image_xscale] = f.xscale;
            e[bv_image_angle] = spin + f.turn;
        }
    if (!BladeTimeStop(e) && !Eq(heading, 90)) {
        const double xs = e[bv_image_xscale];
        if (Eq(xs, 1)) e[rot] = spin + 0.25;
        if (Eq(xs, -1)) e[rot] = spin - 0.25;
    }
    const double v = e[move_speed] * global[slow_speed], a = (heading + 90) * kDegToRad;
    e[bv_x] += std::sin(a) * v;
    e[bv_y] += std::cos(a) * v;
}

void StrikeAnimation(Ev& e) {
    if (!Eq(e[des_anim], 1)) return;
    e[anim_count] += e[onetime_anim_speed];
    e[bv_image_index] = e[anim_count] / 60;
    if (Ge(e[anim_count], e[bv_image_number] * 60)) e.call(fn_instance_destroy);
}

void Fall(Ev& e) {
    const double heading = e[dir];
    if (!Eq(e[des_anim], 0) || !(Eq(heading, 0) || Eq(heading, 180))) return;
    const double s = global[slow_speed];
    e[bv_y] += e[gravity_C] * s;
    if (Lt(e[gravity_C], 3)) e[gravity_C] += 0.075 * s;
}

void Struck(Ev& e, int32_t) {
    e[des_anim] = 1;
    e[bv_sprite_index] = kStruckSprite;
}

// The number, spark and sound 03, then the knife stops; its first hit
// calls down the thunder, kept within reach of the view.
void HitFeedback(Ev& e, int32_t enemy) {
    BladeFeedback(e, enemy, e.of(obj_player)[atk_power] * 1.5);
    e[move_stop] = 1;
    e[collision_interval] = 1;
    e.script(vsl_Script_window_shake, 1);
    e.of(obj_audio_task)[loop_audio_18a] = 1;
    if (Eq(e[first_attack], 0)) {
        e[first_attack] = 1;
        const int32_t t = e.create(e[bv_x], e[bv_y], -10, obj_vertical_thunder_ob);
        const double viewY = e.of(obj_gauge)[yy];
        if (Lt(e.of(t)[bv_y] + 180, viewY)) e.of(t)[bv_y] = viewY + 180;
        if (Lt(e.of(t)[bv_y] + 300, viewY + 360)) e.of(t)[bv_y] = viewY + 60;
    }
    e[hit_friction] = 4;
}

void Hits(Ev& e) {
    if (!Eq(e[collision_interval], 0)) return;
    WeaponHitRow row = BladeRow(e, 1.5, 3, HitFeedback);
    row.preDamage = Struck;
    const double a = (e[dir] + 90) * kDegToRad;
    WeaponHitCircle(e, e[bv_x] + 3 * std::sin(a), e[bv_y] + 3 * std::cos(a), 24, row);
}

void Sparks(Ev& e) {
    const double rx = random_range(e, -32, 32), ry = random_range(e, -32, 32);
    e[effect_loop] += 1;
    if (Gt(e[effect_loop], 6)) {
        e.create(e[bv_x] + rx, e[bv_y] + ry, 10, obj_thunder_effect);
        e[effect_loop] = 0;
    }
}

// Outside her time stop: the strike, the fall, the hits, the rest after
// one, the shake and the sparks. A knife destroyed by its strike still runs
// the rest of the step.
void Work(Ev& e) {
    StrikeAnimation(e);
    Fall(e);
    Hits(e);
    BladeCoolDown(e, collision_interval, interval_count, 5);
    BladeShakeDecay(e);
    Sparks(e);
}

KK_EVENT_OF(player_bullet_stanknife, PreCreate_0, e.call(fn_event_inherited))

// Thrown still: the creator gives it its direction; a level throw drops
// from a rise of 1; it passes down through platforms.
extern "C" void vsl_Object_player_bullet_stanknife_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[dir] = 0;
    e[move_speed] = 10;
    e[gravity_C] = -1;
    Zero(e, {&rot, &des_anim, &anim_count});
    e[onetime_anim_speed] = 50;
    Zero(e, {&move_stop, &collision_interval, &interval_count, &first_attack, &hit_friction, &effect_loop,
             &x_velo, &y_velo, &collision_on});
    e[down_through] = 1;
}

// One step: the thrown blade's, with the foothold flag and the flight,
// and (outside her time stop) the work after it.
KK_EVENT_OF(player_bullet_stanknife, Step_0,
            BladeStep(e, {SolidFlag, obj_player_bullet_stanknife, 1.5, false, false, Fly, Work, true}))

// The sprite, jittering by the shake amplitude after a hit.
KK_EVENT_OF(player_bullet_stanknife, Draw_0, BladeDraw(e))

} // namespace game::weapons::player_bullet_stanknife
