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

#include "Platform/ScriptObjects/CInstance.h"
#include "game/weapons/weapon_hit.h"
#include "game/spirit/shot_hit.h"
#include "game/spirit/spirit_cells.h"

using namespace vsl;

namespace game::spirit::fairy {

using namespace game::scripts;
using namespace game::spirit;
using namespace game::weapons;

constexpr double kWindSprite = 139, kWindAttackSprite = 140, kFireSprite = 134, kFireAttackSprite = 135;
constexpr double kWindMuzzle = 404, kFireMuzzle = 417;
constexpr double kFireAt = 160, kEndAt = 200;

bool FyWind(Ev& e) {
    return Eq(e[sp_attribute], 0);
}

// What one step carries from phase to phase.
struct FairyStep {
    bool inView = false;
    int32_t target = -1;
    double hoverX = 0, hoverY = 0;
    double distance = 0;
};

// Phase 4: the target exists and its origin lies in the view, bounds included.
bool FairyTargetInView(Ev& e, int32_t target) {
    if (target == -1 || !Exists(e.self, target)) return false;
    const double tx = e.of(target)[bv_x], ty = e.of(target)[bv_y];
    const double xx = e.of(obj_gauge)[sp_xx], yy = e.of(obj_gauge)[sp_yy];
    return Le(xx, tx) && Le(tx, xx + 640) && Le(yy, ty) && Le(ty, yy + 360);
}

// Phases 5 to 9: the target point and facing, the easing, the recoil, the
// anchor and the hover point.
void FairyFollow(Ev& e, FairyStep& s) {
    const bool attacking = Truthy(e[sp_attack_on]);
    double tx = 0, ty = 0;
    if (s.inView) {
        const double ex = e.of(s.target)[bv_x], ey = e.of(s.target)[bv_y];
        tx = ex - 64 * e[bv_image_xscale];
        ty = ey + (FyWind(e) ? 6 : 2);
        if (!attacking) e[sp_set_dir] = Lt(e[bv_x], ex) ? 1 : -1;
    } else {
        const double facing = e.of(obj_player)[sp_player_dir];
        tx = e.of(obj_player)[bv_x] - 32 * facing;
        ty = e.of(obj_player)[bv_y] - 64;
        if (!attacking) e[sp_set_dir] = facing;
    }
    e[sp_spd] = attacking ? 0.00625 : 0.01;
    const double charge = e[sp_attack_on_count];
    double push = 0;
    if (Ge(charge, kFireAt))
        push = sin360(e, std::max(charge - kFireAt, 0.0) * 2.25) * (-5 * e[bv_image_xscale]);
    const double spd = e[sp_spd];
    e[sp_xpos] = e[sp_xpos] + (tx - e[sp_xpos]) * spd + push;
    e[sp_ypos] += (ty - e[sp_ypos]) * spd;
    e[sp_count] += 1;
    const double count = e[sp_count], span = e[sp_ns_span];
    s.hoverX = e[sp_xpos] + sin360(e, count) * 12 * span;
    s.hoverY = e[sp_ypos] + cos360(e, count * 2) * 12 * span;
    if (Lt(span, 1)) e[sp_ns_span] = span + 0.01;
}

// Trail start: far from the heroine and not hunting.
void FairyTrailStart(CInstance* self, CInstance*, FairyStep& s) {
    Ev e(self, nullptr);
    if (Ge(s.distance, 96) && Eq(e[sp_attack_mode], 0)) {
        e[sp_line_mode] = 1;
        e[sp_line_count] = 0;
    }
}

// Attack start: a level, not hunting yet, on screen, near her, and she fights.
void FairyAttackStart(CInstance* self, CInstance* other, FairyStep& s) {
    Ev e(self, other);
    if (Gt(e[sp_ex_action], 0) && Eq(e[sp_attack_mode], 0) &&
        !Truthy(e.script(vsl_Script_frameout, -32, 32)) && Lt(s.distance, 96) &&
        e.of(obj_player)[sp_fighting_true])
        e[sp_attack_mode] = 1;
}

// Attack tick (hunting, cooled down, no attack running) or the cooldown.
void FairyTick(CInstance* self, CInstance*, FairyStep& s) {
    Ev e(self, nullptr);
    if (e[sp_attack_mode] && Eq(e[sp_attack_interval], 0) && !e[sp_attack_on]) {
        e[sp_attack_count] += 1;
        if (Eq(e[sp_attack_count], 2)) e[sp_attack_search] = 1;
        if (s.inView) {
            e[sp_attack_count] = 0;
            e[sp_attack_count2] += 1;
            const double x = e[bv_x], y = e[bv_y], xs = e[bv_image_xscale];
            const double tx = e.of(s.target)[bv_x], ty = e.of(s.target)[bv_y];
            const bool facing = (Ge(x, tx) && Eq(xs, -1)) || (Le(x, tx) && Eq(xs, 1));
            if (Ge(e[sp_attack_count2], 1) && facing && Le(ty - 32, y) && Le(y, ty + 32)) {
                e[sp_attack_count2] = -60;
                e[sp_attack_on] = 1;
                e[sp_attack_on_count] = 0;
            }
        } else {
            e[sp_attack_enemy] = -1;
        }
        if (Ge(e[sp_attack_count], 20)) {
            e[sp_attack_count] = 0;
            e[sp_attack_mode] = 0;
        }
        return;
    }
    const double level = e[sp_ex_action];
    if (Eq(level, 1)) e[sp_attack_interval] += 1;
    if (Eq(level, 2)) e[sp_attack_interval] += 2;
    if (Ge(e[sp_attack_interval], 60)) e[sp_attack_interval] = 0;
}

void FairyFire(Ev& e) {
    const bool wind = FyWind(e);
    const double xs = e[bv_image_xscale];
    const double sx = e[bv_x] + (wind ? 11 : 17) * xs, sy = e[bv_y] - (wind ? 6 : 2);
    const double depth = e[bv_depth] - 1;
    const int32_t shot = e.create(sx, sy, depth, wind ? obj_fairy_kaze_bullet : obj_fairy_fire_bullet);
    e.of(shot)[sp_set_dir] = 90 * xs;
    e.of(shot)[bv_image_angle] = 90 * xs - 90;
    WpRequest(sp_loop_audio_02);
    const int32_t muzzle = e.create(sx, sy, depth, obj_total_effect_ob);
    e.of(muzzle)[bv_sprite_index] = wind ? kWindMuzzle : kFireMuzzle;
    e.of(muzzle)[bv_image_xscale] = 0.5;
}

// The running attack: loss of the target while charging, the charge, the
// shot at 160 and the end at 200.
void FairyAttack(CInstance* self, CInstance* other, FairyStep&) {
    Ev e(self, other);
    if (!e[sp_attack_on]) return;
    const int32_t target = IdOf(e[sp_attack_enemy]);
    if (target != -1 && Lt(e[sp_attack_on_count], kFireAt)) {
        const auto cancel = [&] {
            e[sp_attack_on_count] = 0;
            e[sp_attack_on] = 0;
        };
        if (!Exists(self, target)) {
            cancel();
            e[sp_attack_enemy] = -1;
        } else {
            const double tx = e.of(target)[bv_x], ty = e.of(target)[bv_y];
            const double xx = e.of(obj_gauge)[sp_xx], yy = e.of(obj_gauge)[sp_yy];
            if (Lt(tx, xx)) cancel();
            if (Gt(tx, xx + 640)) cancel();
            if (Lt(ty, yy)) cancel();
            if (Gt(ty, yy + 360)) cancel();
            if (Eq(e[sp_attack_on], 0)) e[sp_attack_enemy] = -1;
        }
    }
    const bool wind = FyWind(e);
    e[bv_sprite_index] = wind ? kWindAttackSprite : kFireAttackSprite;
    const double level = e[sp_ex_action], charge = e[sp_attack_on_count];
    if (Eq(level, 1)) e[sp_attack_on_count] = charge + 1;
    if (Eq(level, 2)) e[sp_attack_on_count] = charge + (Lt(charge, kFireAt) ? 1.5 : 1);
    if (Lt(e[sp_attack_on_count], kFireAt)) e[sp_attack_bool] = 0;
    if (Ge(e[sp_attack_on_count], kFireAt) && Eq(e[sp_attack_bool], 0)) {
        e[sp_attack_bool] = 1;
        FairyFire(e);
    }
    if (Ge(e[sp_attack_on_count], kEndAt)) {
        e[sp_attack_on_count] = 0;
        e[bv_sprite_index] = wind ? kWindSprite : kFireSprite;
        e[sp_attack_on] = 0;
        e[sp_attack_interval] = 1;
    }
}

// Calls the trail lights back to the spirit.
void FairyCallBack(Ev& e) {
    e.of(obj_fairy_line_effect_ob)[sp_hontai_back] = 1;
    e[sp_line_back] = 1;
}

// The enemy search: the "NSenemy_0" enemy in view nearest to the point 64
// pixels ahead; waits while gameplay input is blocked.
void FairySearch(CInstance* self, CInstance* other, FairyStep&) {
    Ev e(self, other);
    if (!e[sp_attack_search] || !Eq(e.of(obj_input_task)[sp_ignore_A], 0)) return;
    const double px = e[bv_x] + 64 * e[bv_image_xscale], py = e[bv_y];
    const int32_t chosen = ShotNearestEnemy(e, px, py);
    if (chosen == kNoOne) {
        e[sp_attack_enemy] = -1;
    } else {
        e[sp_attack_enemy] = chosen;
        if (Exists(self, obj_fairy_line_effect_ob)) FairyCallBack(e);
    }
    e[sp_attack_search] = 0;
}

// The trail travel: dissolve, release the four lights, count the steps
// near the heroine, call back, re-form and remove the lights.
void FairyTrail(CInstance* self, CInstance* other, FairyStep&) {
    Ev e(self, other);
    if (!e[sp_line_mode]) return;
    e[sp_line_count] += 1;
    if (Le(e[sp_line_scale], 0) && Eq(e[sp_line_on], 0)) {
        const ScriptValue colour =
            FyWind(e) ? e.call(fn_make_colour_rgb, 169, 197, 255) : e.call(fn_make_colour_rgb, 255, 148, 53);
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t light = e.create(e[bv_x], e[bv_y], e[bv_depth], obj_fairy_line_effect_ob);
            e.of(light)[sp_color] = colour;
            e.of(light)[sp_huwahuwa_count] = 36.0 * i;
            e[sp_line_ob][i] = light;
            if (i >= 2) e.of(light)[sp_side_move] = 1;
        }
        e[sp_line_on] = 1;
    } else if (Gt(e[sp_line_scale], 0) && Eq(e[sp_line_back], 0)) {
        e[sp_line_scale] -= 0.2;
    }
    if (Ge(e[sp_line_count], 240)) FairyCallBack(e);
    if (!e[sp_line_back]) return;
    e[sp_line_back_count] += 1;
    if (!Ge(e[sp_line_back_count], 10)) return;
    if (Lt(e[sp_line_scale], 1)) {
        e[sp_line_scale] += 0.2;
        return;
    }
    e[sp_line_back] = 0;
    e[sp_line_back_count] = 0;
    e.call(fn_instance_destroy, obj_fairy_line_effect_ob);
    e[sp_line_mode] = 0;
    e[sp_line_count] = 0;
    e[sp_line_on] = 0;
    e[sp_line_ob] = -1;
}

// Riding on the trail: the anchor and the hover point at the mean of the
// four lights, and the hover swing restarted.
void FairyRide(CInstance* self, CInstance* other, FairyStep& s) {
    Ev e(self, other);
    if (!Gt(Num(e.call(fn_instance_number, obj_fairy_line_effect_ob)), 3)) return;
    if (!Ge(Num(e.call(fn_array_length_1d, e[sp_line_ob])), 4)) return;
    double sx = 0, sy = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t light = IdOf(e[sp_line_ob][i]);
        sx += e.of(light)[bv_x];
        sy += e.of(light)[bv_y];
    }
    e[sp_xpos] = sx / 4;
    e[sp_ypos] = sy / 4;
    s.hoverX = sx / 4;
    s.hoverY = sy / 4;
    e[sp_ns_span] = 0;
}

using FairyPhase = void (*)(CInstance*, CInstance*, FairyStep&);
// The behaviour phases, in the order they run.
constexpr FairyPhase kFairyPhases[] = {FairyTrailStart, FairyAttackStart, FairyTick, FairyAttack,
                                       FairySearch,     FairyTrail,       FairyRide};

// The leaving stretch, or the behaviour phases.
void FairyBehave(Ev& e, FairyStep& s) {
    if (Lt(global[sp_attribute], 0)) e[sp_destroy] = 1;
    if (e[sp_destroy]) {
        if (Le(e[sp_line_scale], 0)) {
            WpDestroy(e);
        } else if (Lt(e[sp_destroy_scale], 1)) {
            e[sp_destroy_scale] += 0.1;
        } else {
            WpDestroy(e);
        }
        return;
    }
    s.distance = Num(
        e.call(spf_point_distance, e[bv_x], e[bv_y], e.of(obj_player)[bv_x], e.of(obj_player)[bv_y] - 48));
    for (FairyPhase phase : kFairyPhases)
        phase(e.self, e.other, s);
}

// Arrival, scales, charge jitter and the final position.
void FairyPlace(Ev& e, const FairyStep& s) {
    if (Lt(e[sp_appearance_scale], 1)) e[sp_appearance_scale] += 0.1;
    const double line = e[sp_line_scale], leave = e[sp_destroy_scale];
    const double arrive = e[sp_appearance_scale];
    e[bv_image_xscale] = e[sp_set_dir] * line * (1 + leave) * arrive;
    e[bv_image_yscale] = line * (1 - leave) * (4 - 3 * arrive);
    const double charge = e[sp_attack_on_count];
    if (Lt(charge, kFireAt)) e[sp_huwahuwa_round] += 1;
    const double r = e[sp_huwahuwa_round], a = charge * 0.03;
    const double jx = sin360(e, 32 * r) * cos360(e, 35 * r) * a;
    const double jy = cos360(e, 28 * r) * sin360(e, 30 * r) * a;
    e[bv_x] = s.hoverX + jx;
    e[bv_y] = s.hoverY + jy;
}

} // namespace game::spirit::fairy

void vsl_Object_fairy_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::spirit::fairy;
    CFrame frame(__func__);
    Ev e(self, other);
    WpPreCreate(e);
}

void vsl_Object_fairy_Create_0(CInstance* self, CInstance* other) {
    using namespace game::spirit::fairy;
    CFrame frame(__func__);
    Ev e(self, other);
    e[sp_count] = 0;
    e[sp_xpos] = double(e[bv_x]);
    e[sp_ypos] = double(e[bv_y]);
    e[sp_line_mode] = 0;
    e[sp_line_scale] = 1;
    e[sp_line_on] = 0;
    e[sp_line_back] = 0;
    e[sp_line_back_count] = 0;
    e[sp_line_count] = 0;
    e[sp_attribute] = 0;
    e[sp_destroy] = 0;
    e[sp_destroy_scale] = 0;
    e[sp_appearance_scale] = 0;
    e[sp_attack_mode] = 0;
    e[sp_attack_count] = 0;
    e[sp_attack_count2] = 0;
    e[sp_attack_search] = 0;
    e[sp_attack_enemy] = -1;
    e[sp_attack_on] = 0;
    e[sp_attack_on_count] = 0;
    e[sp_attack_interval] = 0;
    e[sp_ex_action] = 1;
    e[sp_set_dir] = e.of(obj_player)[sp_player_dir];
    e[sp_line_ob] = e.call(spf_array_create, 0);
    e[sp_spd] = 0;
    e[sp_ns_span] = 0;
    e[sp_huwahuwa_round] = 0;
    e[sp_attack_bool] = 0;
}

void vsl_Object_fairy_Step_0(CInstance* self, CInstance* other) {
    using namespace game::spirit::fairy;
    CFrame frame(__func__);
    Ev e(self, other);
    if (WpPaused(e)) return;
    e[bv_depth] = 0;
    if (FyWind(e)) {
        e[bv_sprite_index] = kWindSprite;
        e[sp_ex_action] = global[sp_exitem_A];
    } else {
        e[bv_sprite_index] = kFireSprite;
        e[sp_ex_action] = global[sp_exitem_B];
    }
    FairyStep s;
    s.target = IdOf(e[sp_attack_enemy]);
    s.inView = FairyTargetInView(e, s.target);
    FairyFollow(e, s);
    FairyBehave(e, s);
    FairyPlace(e, s);
}

void vsl_Object_fairy_Draw_0(CInstance* self, CInstance* other) {
    using namespace game::spirit::fairy;
    CFrame frame(__func__);
    Ev e(self, other);
    if (!Gt(e[sp_line_scale], 0)) return;
    const auto draw = [&](const ScriptValue& alpha) {
        e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x], e[bv_y],
               e[bv_image_xscale], e[bv_image_yscale], e[bv_image_angle], e[bv_image_blend], alpha);
    };
    draw(e[bv_image_alpha]);
    const double charge = e[sp_attack_on_count];
    if (Gt(charge, 0) && Lt(charge, kFireAt)) {
        e.call(spf_gpu_set_fog, 1, 16777215, 0, 1);
        draw(Real(charge * 0.00625));
        e.call(spf_gpu_set_fog, 0, 16777215, 0, 0);
    }
}
