// fairy, the heroine's companion spirit. She creates it whenever she has an
// element and none exists. Every unpaused step it takes the form of its
// element, eases after her (or after its target, 64 pixels on its own
// side), swings on its hover arc, and then, unless it is leaving, runs its
// behaviour phases in order: the trail start, the attack start, the attack
// tick or cooldown, the running attack, the enemy search, the trail travel
// and the ride on the trail. Last come the arrival stretch, the scales, the
// charge jitter and its position. It ignores the heroine's time stop.
//
// Drawn with its own values while visible, with a white glow over it that
// grows while an attack charges.
#include <algorithm>
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/weapons/weapon_hit.h"
#include "game/spirit/shot_hit.h"
#include "game/spirit/spirit_cells.h"

using namespace vsl;

namespace game::spirit::fairy {

using namespace game::effects;
using namespace game::weapons;

constexpr double kWindSprite = 139, kWindAttackSprite = 140, kFireSprite = 134, kFireAttackSprite = 135;
constexpr double kWindMuzzle = 404, kFireMuzzle = 417;
constexpr double kFireAt = 160, kEndAt = 200;

// Its element is the wind (else the fire).
bool InWindForm(Ev& e) {
    return Eq(e[attribute], 0);
}

// What one step carries from phase to phase.
struct StepState {
    bool inView = false;
    int32_t target = -1;
    double hoverX = 0, hoverY = 0;
    double distance = 0;
};

// Phase 4: the target exists and its origin lies in the view, bounds included.
bool TargetInView(Ev& e, int32_t target) {
    if (target == -1 || !Exists(e.self, target)) return false;
    const double tx = e.of(target)[bv_x], ty = e.of(target)[bv_y];
    const double viewLeft = e.of(obj_gauge)[xx], viewTop = e.of(obj_gauge)[yy];
    return Le(viewLeft, tx) && Le(tx, viewLeft + 640) && Le(viewTop, ty) && Le(ty, viewTop + 360);
}

// Phases 5 to 9: the target point and facing, the easing, the recoil, the
// anchor and the hover point.
void Follow(Ev& e, StepState& s) {
    const bool attacking = Truthy(e[attack_on]);
    double tx = 0, ty = 0;
    if (s.inView) {
        const double ex = e.of(s.target)[bv_x], ey = e.of(s.target)[bv_y];
        tx = ex - 64 * e[bv_image_xscale];
        ty = ey + (InWindForm(e) ? 6 : 2);
        if (!attacking) e[set_dir] = Lt(e[bv_x], ex) ? 1 : -1;
    } else {
        const double facing = e.of(obj_player)[player_dir];
        tx = e.of(obj_player)[bv_x] - 32 * facing;
        ty = e.of(obj_player)[bv_y] - 64;
        if (!attacking) e[set_dir] = facing;
    }
    e[spd] = attacking ? 0.00625 : 0.01;
    const double charge = e[attack_on_count];
    double push = 0;
    if (Ge(charge, kFireAt))
        push = sin360(e, std::max(charge - kFireAt, 0.0) * 2.25) * (-5 * e[bv_image_xscale]);
    const double speed = e[spd];
    e[xpos] = e[xpos] + (tx - e[xpos]) * speed + push;
    e[ypos] += (ty - e[ypos]) * speed;
    e[count] += 1;
    const double steps = e[count], span = e[ns_span];
    s.hoverX = e[xpos] + sin360(e, steps) * 12 * span;
    s.hoverY = e[ypos] + cos360(e, steps * 2) * 12 * span;
    if (Lt(span, 1)) e[ns_span] = span + 0.01;
}

// Trail start: far from the heroine and not hunting.
void TrailStart(Ev& e, StepState& s) {
    if (Ge(s.distance, 96) && Eq(e[attack_mode], 0)) {
        e[line_mode] = 1;
        e[line_count] = 0;
    }
}

// Attack start: a level, not hunting yet, on screen, near her, and she fights.
void AttackStart(Ev& e, StepState& s) {
    if (Gt(e[ex_action], 0) && Eq(e[attack_mode], 0) && !FxFrameOut(e, -32, 32) && Lt(s.distance, 96) &&
        e.of(obj_player)[fighting_true])
        e[attack_mode] = 1;
}

// Attack tick (hunting, cooled down, no attack running) or the cooldown.
void Tick(Ev& e, StepState& s) {
    if (e[attack_mode] && Eq(e[attack_interval], 0) && !e[attack_on]) {
        e[attack_count] += 1;
        if (Eq(e[attack_count], 2)) e[attack_search] = 1;
        if (s.inView) {
            e[attack_count] = 0;
            e[attack_count2] += 1;
            const double x = e[bv_x], y = e[bv_y], xs = e[bv_image_xscale];
            const double tx = e.of(s.target)[bv_x], ty = e.of(s.target)[bv_y];
            const bool facing = (Ge(x, tx) && Eq(xs, -1)) || (Le(x, tx) && Eq(xs, 1));
            if (Ge(e[attack_count2], 1) && facing && Le(ty - 32, y) && Le(y, ty + 32)) {
                e[attack_count2] = -60;
                e[attack_on] = 1;
                e[attack_on_count] = 0;
            }
        } else {
            e[attack_enemy] = -1;
        }
        if (Ge(e[attack_count], 20)) {
            e[attack_count] = 0;
            e[attack_mode] = 0;
        }
        return;
    }
    const double level = e[ex_action];
    if (Eq(level, 1)) e[attack_interval] += 1;
    if (Eq(level, 2)) e[attack_interval] += 2;
    if (Ge(e[attack_interval], 60)) e[attack_interval] = 0;
}

void Fire(Ev& e) {
    const bool wind = InWindForm(e);
    const double xs = e[bv_image_xscale];
    const double sx = e[bv_x] + (wind ? 11 : 17) * xs, sy = e[bv_y] - (wind ? 6 : 2);
    const double depth = e[bv_depth] - 1;
    const int32_t shot = e.create(sx, sy, depth, wind ? obj_fairy_kaze_bullet : obj_fairy_fire_bullet);
    e.of(shot)[set_dir] = 90 * xs;
    e.of(shot)[bv_image_angle] = 90 * xs - 90;
    e.of(obj_audio_task)[loop_audio_02] = 1;
    const int32_t muzzle = e.create(sx, sy, depth, obj_total_effect_ob);
    e.of(muzzle)[bv_sprite_index] = wind ? kWindMuzzle : kFireMuzzle;
    e.of(muzzle)[bv_image_xscale] = 0.5;
}

// The running attack: loss of the target while charging, the charge, the
// shot at 160 and the end at 200.
void Attack(Ev& e, StepState&) {
    if (!e[attack_on]) return;
    const int32_t target = IdOf(e[attack_enemy]);
    if (target != -1 && Lt(e[attack_on_count], kFireAt)) {
        const auto cancel = [&] {
            e[attack_on_count] = 0;
            e[attack_on] = 0;
        };
        if (!Exists(e.self, target)) {
            cancel();
            e[attack_enemy] = -1;
        } else {
            const double tx = e.of(target)[bv_x], ty = e.of(target)[bv_y];
            const double viewLeft = e.of(obj_gauge)[xx], viewTop = e.of(obj_gauge)[yy];
            if (Lt(tx, viewLeft)) cancel();
            if (Gt(tx, viewLeft + 640)) cancel();
            if (Lt(ty, viewTop)) cancel();
            if (Gt(ty, viewTop + 360)) cancel();
            if (Eq(e[attack_on], 0)) e[attack_enemy] = -1;
        }
    }
    const bool wind = InWindForm(e);
    e[bv_sprite_index] = wind ? kWindAttackSprite : kFireAttackSprite;
    const double level = e[ex_action], charge = e[attack_on_count];
    if (Eq(level, 1)) e[attack_on_count] = charge + 1;
    if (Eq(level, 2)) e[attack_on_count] = charge + (Lt(charge, kFireAt) ? 1.5 : 1);
    if (Lt(e[attack_on_count], kFireAt)) e[attack_bool] = 0;
    if (Ge(e[attack_on_count], kFireAt) && Eq(e[attack_bool], 0)) {
        e[attack_bool] = 1;
        Fire(e);
    }
    if (Ge(e[attack_on_count], kEndAt)) {
        e[attack_on_count] = 0;
        e[bv_sprite_index] = wind ? kWindSprite : kFireSprite;
        e[attack_on] = 0;
        e[attack_interval] = 1;
    }
}

// Calls the trail lights back to the spirit.
void CallBack(Ev& e) {
    e.of(obj_fairy_line_effect_ob)[hontai_back] = 1;
    e[line_back] = 1;
}

// The enemy search: the "NSenemy_0" enemy in view nearest to the point 64
// pixels ahead; waits while gameplay input is blocked.
void Search(Ev& e, StepState&) {
    if (!e[attack_search] || !Eq(e.of(obj_input_task)[ignore_A], 0)) return;
    const double px = e[bv_x] + 64 * e[bv_image_xscale], py = e[bv_y];
    const int32_t chosen = ShotNearestEnemy(e, px, py);
    if (chosen == kNoOne) {
        e[attack_enemy] = -1;
    } else {
        e[attack_enemy] = chosen;
        if (Exists(e.self, obj_fairy_line_effect_ob)) CallBack(e);
    }
    e[attack_search] = 0;
}

// The trail travel: dissolve, release the four lights, count the steps
// near the heroine, call back, re-form and remove the lights.
void Trail(Ev& e, StepState&) {
    if (!e[line_mode]) return;
    e[line_count] += 1;
    if (Le(e[line_scale], 0) && Eq(e[line_on], 0)) {
        const ScriptValue colour = InWindForm(e) ? e.call(fn_make_colour_rgb, 169, 197, 255)
                                                 : e.call(fn_make_colour_rgb, 255, 148, 53);
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t light = e.create(e[bv_x], e[bv_y], e[bv_depth], obj_fairy_line_effect_ob);
            e.of(light)[color] = colour;
            e.of(light)[huwahuwa_count] = 36.0 * i;
            e[line_ob][i] = light;
            if (i >= 2) e.of(light)[side_move] = 1;
        }
        e[line_on] = 1;
    } else if (Gt(e[line_scale], 0) && Eq(e[line_back], 0)) {
        e[line_scale] -= 0.2;
    }
    if (Ge(e[line_count], 240)) CallBack(e);
    if (!e[line_back]) return;
    e[line_back_count] += 1;
    if (!Ge(e[line_back_count], 10)) return;
    if (Lt(e[line_scale], 1)) {
        e[line_scale] += 0.2;
        return;
    }
    e[line_back] = 0;
    e[line_back_count] = 0;
    e.call(fn_instance_destroy, obj_fairy_line_effect_ob);
    e[line_mode] = 0;
    e[line_count] = 0;
    e[line_on] = 0;
    e[line_ob] = -1;
}

// Riding on the trail: the anchor and the hover point at the mean of the
// four lights, and the hover swing restarted.
void Ride(Ev& e, StepState& s) {
    if (!Gt(Num(e.call(fn_instance_number, obj_fairy_line_effect_ob)), 3)) return;
    if (!Ge(Num(e.call(fn_array_length_1d, e[line_ob])), 4)) return;
    double sx = 0, sy = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t light = IdOf(e[line_ob][i]);
        sx += e.of(light)[bv_x];
        sy += e.of(light)[bv_y];
    }
    e[xpos] = sx / 4;
    e[ypos] = sy / 4;
    s.hoverX = sx / 4;
    s.hoverY = sy / 4;
    e[ns_span] = 0;
}

using FairyPhase = void (*)(Ev& e, StepState& s);
// The behaviour phases, in the order they run.
constexpr FairyPhase kFairyPhases[] = {TrailStart, AttackStart, Tick, Attack, Search, Trail, Ride};

// The leaving stretch, or the behaviour phases.
void Behave(Ev& e, StepState& s) {
    if (Lt(global[attribute], 0)) e[destroy] = 1;
    if (e[destroy]) {
        if (Le(e[line_scale], 0)) {
            e.call(fn_instance_destroy);
        } else if (Lt(e[destroy_scale], 1)) {
            e[destroy_scale] += 0.1;
        } else {
            e.call(fn_instance_destroy);
        }
        return;
    }
    s.distance =
        Num(e.call(fn_point_distance, e[bv_x], e[bv_y], e.of(obj_player)[bv_x], e.of(obj_player)[bv_y] - 48));
    for (FairyPhase phase : kFairyPhases)
        phase(e, s);
}

// Arrival, scales, charge jitter and the final position.
void Place(Ev& e, const StepState& s) {
    if (Lt(e[appearance_scale], 1)) e[appearance_scale] += 0.1;
    const double line = e[line_scale], leave = e[destroy_scale];
    const double arrive = e[appearance_scale];
    e[bv_image_xscale] = e[set_dir] * line * (1 + leave) * arrive;
    e[bv_image_yscale] = line * (1 - leave) * (4 - 3 * arrive);
    const double charge = e[attack_on_count];
    if (Lt(charge, kFireAt)) e[huwahuwa_round] += 1;
    const double r = e[huwahuwa_round], a = charge * 0.03;
    const double jx = sin360(e, 32 * r) * cos360(e, 35 * r) * a;
    const double jy = cos360(e, 28 * r) * sin360(e, 30 * r) * a;
    e[bv_x] = s.hoverX + jx;
    e[bv_y] = s.hoverY + jy;
}

KK_EVENT_OF(fairy, PreCreate_0, e.call(fn_event_inherited))

// At rest where it was made, facing her way: no trail, no attack, no
// target, its lights' list empty.
extern "C" void vsl_Object_fairy_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[count] = 0;
    e[xpos] = double(e[bv_x]);
    e[ypos] = double(e[bv_y]);
    SetVars(e, {{line_mode, 0}, {line_scale, 1}, {line_on, 0}, {line_back, 0}, {line_back_count, 0}});
    SetVars(e, {{line_count, 0}, {attribute, 0}, {destroy, 0}, {destroy_scale, 0}, {appearance_scale, 0}});
    SetVars(e, {{attack_mode, 0}, {attack_count, 0}, {attack_count2, 0}, {attack_search, 0}});
    SetVars(e, {{attack_enemy, -1}, {attack_on, 0}, {attack_on_count, 0}, {attack_interval, 0}});
    e[ex_action] = 1;
    e[set_dir] = e.of(obj_player)[player_dir];
    e[line_ob] = e.call(fn_array_create, 0);
    SetVars(e, {{spd, 0}, {ns_span, 0}, {huwahuwa_round, 0}, {attack_bool, 0}});
}

// Unless paused: the form of her element (and its special item), then the
// step's phases on its target.
extern "C" void vsl_Object_fairy_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    e[bv_depth] = 0;
    if (InWindForm(e)) {
        e[bv_sprite_index] = kWindSprite;
        e[ex_action] = global[exitem_A];
    } else {
        e[bv_sprite_index] = kFireSprite;
        e[ex_action] = global[exitem_B];
    }
    StepState s;
    s.target = IdOf(e[attack_enemy]);
    s.inView = TargetInView(e, s.target);
    Follow(e, s);
    Behave(e, s);
    Place(e, s);
}

// While visible: itself, and while an attack charges a white glow over it
// that grows with the charge.
extern "C" void vsl_Object_fairy_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!Gt(e[line_scale], 0)) return;
    const auto draw = [&](double alpha) {
        e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x], e[bv_y],
               e[bv_image_xscale], e[bv_image_yscale], e[bv_image_angle], e[bv_image_blend], alpha);
    };
    draw(e[bv_image_alpha]);
    const double charge = e[attack_on_count];
    if (Gt(charge, 0) && Lt(charge, kFireAt)) {
        e.call(fn_gpu_set_fog, 1, 16777215, 0, 1);
        draw(charge * 0.00625);
        e.call(fn_gpu_set_fog, 0, 16777215, 0, 0);
    }
}

} // namespace game::spirit::fairy
