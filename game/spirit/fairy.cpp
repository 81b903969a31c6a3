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
using namespace game::scripts;
using namespace game::spirit;
using namespace game::weapons;

namespace {

constexpr double kWindSprite = 139, kWindAttackSprite = 140, kFireSprite = 134, kFireAttackSprite = 135;
constexpr double kWindMuzzle = 404, kFireMuzzle = 417;
constexpr double kFireAt = 160, kEndAt = 200;

double FyGet(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
void FyPut(CInstance* self, const VarCell& var, double value) {
    Set(self, var, Real(value));
}
bool FyWind(CInstance* self) {
    return Eq(FyGet(self, sp_attribute), 0);
}

// What one step carries from phase to phase.
struct FairyStep {
    bool inView = false;
    int32_t target = -1;
    double hoverX = 0, hoverY = 0;
    double distance = 0;
};

// Phase 4: the target exists and its origin lies in the view, bounds included.
bool FairyTargetInView(CInstance* self, int32_t target) {
    if (target == -1 || !Exists(self, target)) return false;
    const double tx = NumOf(self, target, bv_x), ty = NumOf(self, target, bv_y);
    const double xx = NumOf(self, obj_gauge, sp_xx), yy = NumOf(self, obj_gauge, sp_yy);
    return Le(xx, tx) && Le(tx, xx + 640) && Le(yy, ty) && Le(ty, yy + 360);
}

// Phases 5 to 9: the target point and facing, the easing, the recoil, the
// anchor and the hover point.
void FairyFollow(CInstance* self, CInstance* other, FairyStep& s) {
    const bool attacking = Truthy(Get(self, sp_attack_on));
    double tx = 0, ty = 0;
    if (s.inView) {
        const double ex = NumOf(self, s.target, bv_x), ey = NumOf(self, s.target, bv_y);
        tx = ex - 64 * FyGet(self, bv_image_xscale);
        ty = ey + (FyWind(self) ? 6 : 2);
        if (!attacking) FyPut(self, sp_set_dir, Lt(FyGet(self, bv_x), ex) ? 1 : -1);
    } else {
        const double facing = NumOf(self, obj_player, sp_player_dir);
        tx = NumOf(self, obj_player, bv_x) - 32 * facing;
        ty = NumOf(self, obj_player, bv_y) - 64;
        if (!attacking) FyPut(self, sp_set_dir, facing);
    }
    FyPut(self, sp_spd, attacking ? 0.00625 : 0.01);
    const double charge = FyGet(self, sp_attack_on_count);
    double push = 0;
    if (Ge(charge, kFireAt))
        push = WpSin360(self, other, std::max(charge - kFireAt, 0.0) * 2.25) * (-5 * FyGet(self, bv_image_xscale));
    const double spd = FyGet(self, sp_spd);
    FyPut(self, sp_xpos, FyGet(self, sp_xpos) + (tx - FyGet(self, sp_xpos)) * spd + push);
    FyPut(self, sp_ypos, FyGet(self, sp_ypos) + (ty - FyGet(self, sp_ypos)) * spd);
    FyPut(self, sp_count, FyGet(self, sp_count) + 1);
    const double count = FyGet(self, sp_count), span = FyGet(self, sp_ns_span);
    s.hoverX = FyGet(self, sp_xpos) + WpSin360(self, other, count) * 12 * span;
    s.hoverY = FyGet(self, sp_ypos) + WpCos360(self, other, count * 2) * 12 * span;
    if (Lt(span, 1)) FyPut(self, sp_ns_span, span + 0.01);
}

// Trail start: far from the heroine and not hunting.
void FairyTrailStart(CInstance* self, CInstance*, FairyStep& s) {
    if (Ge(s.distance, 96) && Eq(FyGet(self, sp_attack_mode), 0)) {
        FyPut(self, sp_line_mode, 1);
        FyPut(self, sp_line_count, 0);
    }
}

// Attack start: a level, not hunting yet, on screen, near her, and she fights.
void FairyAttackStart(CInstance* self, CInstance* other, FairyStep& s) {
    if (Gt(FyGet(self, sp_ex_action), 0) && Eq(FyGet(self, sp_attack_mode), 0) &&
        !Truthy(CallScript(vsl_Script_frameout, self, other, Real(-32), Real(32))) && Lt(s.distance, 96) &&
        Truthy(GetOf(self, obj_player, sp_fighting_true)))
        FyPut(self, sp_attack_mode, 1);
}

// Attack tick (hunting, cooled down, no attack running) or the cooldown.
void FairyTick(CInstance* self, CInstance*, FairyStep& s) {
    if (Truthy(Get(self, sp_attack_mode)) && Eq(FyGet(self, sp_attack_interval), 0) &&
        !Truthy(Get(self, sp_attack_on))) {
        FyPut(self, sp_attack_count, FyGet(self, sp_attack_count) + 1);
        if (Eq(FyGet(self, sp_attack_count), 2)) FyPut(self, sp_attack_search, 1);
        if (s.inView) {
            FyPut(self, sp_attack_count, 0);
            FyPut(self, sp_attack_count2, FyGet(self, sp_attack_count2) + 1);
            const double x = FyGet(self, bv_x), y = FyGet(self, bv_y), xs = FyGet(self, bv_image_xscale);
            const double tx = NumOf(self, s.target, bv_x), ty = NumOf(self, s.target, bv_y);
            const bool facing = (Ge(x, tx) && Eq(xs, -1)) || (Le(x, tx) && Eq(xs, 1));
            if (Ge(FyGet(self, sp_attack_count2), 1) && facing && Le(ty - 32, y) && Le(y, ty + 32)) {
                FyPut(self, sp_attack_count2, -60);
                FyPut(self, sp_attack_on, 1);
                FyPut(self, sp_attack_on_count, 0);
            }
        } else {
            FyPut(self, sp_attack_enemy, -1);
        }
        if (Ge(FyGet(self, sp_attack_count), 20)) {
            FyPut(self, sp_attack_count, 0);
            FyPut(self, sp_attack_mode, 0);
        }
        return;
    }
    const double level = FyGet(self, sp_ex_action);
    if (Eq(level, 1)) FyPut(self, sp_attack_interval, FyGet(self, sp_attack_interval) + 1);
    if (Eq(level, 2)) FyPut(self, sp_attack_interval, FyGet(self, sp_attack_interval) + 2);
    if (Ge(FyGet(self, sp_attack_interval), 60)) FyPut(self, sp_attack_interval, 0);
}

void FairyFire(CInstance* self, CInstance* other) {
    const bool wind = FyWind(self);
    const double xs = FyGet(self, bv_image_xscale);
    const double sx = FyGet(self, bv_x) + (wind ? 11 : 17) * xs, sy = FyGet(self, bv_y) - (wind ? 6 : 2);
    const double depth = FyGet(self, bv_depth) - 1;
    const int32_t shot = WpCreate(self, other, sx, sy, depth, wind ? obj_fairy_kaze_bullet : obj_fairy_fire_bullet);
    SetOf(shot, sp_set_dir, Real(90 * xs));
    SetOf(shot, bv_image_angle, Real(90 * xs - 90));
    WpRequest(sp_loop_audio_02);
    const int32_t muzzle = WpCreate(self, other, sx, sy, depth, obj_total_effect_ob);
    SetOf(muzzle, bv_sprite_index, Real(wind ? kWindMuzzle : kFireMuzzle));
    SetOf(muzzle, bv_image_xscale, Real(0.5));
}

// The running attack: loss of the target while charging, the charge, the
// shot at 160 and the end at 200.
void FairyAttack(CInstance* self, CInstance* other, FairyStep&) {
    if (!Truthy(Get(self, sp_attack_on))) return;
    const int32_t target = IdOf(Get(self, sp_attack_enemy));
    if (target != -1 && Lt(FyGet(self, sp_attack_on_count), kFireAt)) {
        const auto cancel = [&] {
            FyPut(self, sp_attack_on_count, 0);
            FyPut(self, sp_attack_on, 0);
        };
        if (!Exists(self, target)) {
            cancel();
            FyPut(self, sp_attack_enemy, -1);
        } else {
            const double tx = NumOf(self, target, bv_x), ty = NumOf(self, target, bv_y);
            const double xx = NumOf(self, obj_gauge, sp_xx), yy = NumOf(self, obj_gauge, sp_yy);
            if (Lt(tx, xx)) cancel();
            if (Gt(tx, xx + 640)) cancel();
            if (Lt(ty, yy)) cancel();
            if (Gt(ty, yy + 360)) cancel();
            if (Eq(FyGet(self, sp_attack_on), 0)) FyPut(self, sp_attack_enemy, -1);
        }
    }
    const bool wind = FyWind(self);
    FyPut(self, bv_sprite_index, wind ? kWindAttackSprite : kFireAttackSprite);
    const double level = FyGet(self, sp_ex_action), charge = FyGet(self, sp_attack_on_count);
    if (Eq(level, 1)) FyPut(self, sp_attack_on_count, charge + 1);
    if (Eq(level, 2)) FyPut(self, sp_attack_on_count, charge + (Lt(charge, kFireAt) ? 1.5 : 1));
    if (Lt(FyGet(self, sp_attack_on_count), kFireAt)) FyPut(self, sp_attack_bool, 0);
    if (Ge(FyGet(self, sp_attack_on_count), kFireAt) && Eq(FyGet(self, sp_attack_bool), 0)) {
        FyPut(self, sp_attack_bool, 1);
        FairyFire(self, other);
    }
    if (Ge(FyGet(self, sp_attack_on_count), kEndAt)) {
        FyPut(self, sp_attack_on_count, 0);
        FyPut(self, bv_sprite_index, wind ? kWindSprite : kFireSprite);
        FyPut(self, sp_attack_on, 0);
        FyPut(self, sp_attack_interval, 1);
    }
}

// Calls the trail lights back to the spirit.
void FairyCallBack(CInstance* self) {
    SetOf(obj_fairy_line_effect_ob, sp_hontai_back, Real(1));
    FyPut(self, sp_line_back, 1);
}

// The enemy search: the "NSenemy_0" enemy in view nearest to the point 64
// pixels ahead; waits while gameplay input is blocked.
void FairySearch(CInstance* self, CInstance* other, FairyStep&) {
    if (!Truthy(Get(self, sp_attack_search)) || !Eq(NumOf(self, obj_input_task, sp_ignore_A), 0)) return;
    const double px = FyGet(self, bv_x) + 64 * FyGet(self, bv_image_xscale), py = FyGet(self, bv_y);
    const int32_t chosen = ShotNearestEnemy(self, other, px, py);
    if (chosen == kNoOne) {
        FyPut(self, sp_attack_enemy, -1);
    } else {
        FyPut(self, sp_attack_enemy, chosen);
        if (Exists(self, obj_fairy_line_effect_ob)) FairyCallBack(self);
    }
    FyPut(self, sp_attack_search, 0);
}

// The trail travel: dissolve, release the four lights, count the steps
// near the heroine, call back, re-form and remove the lights.
void FairyTrail(CInstance* self, CInstance* other, FairyStep&) {
    if (!Truthy(Get(self, sp_line_mode))) return;
    FyPut(self, sp_line_count, FyGet(self, sp_line_count) + 1);
    if (Le(FyGet(self, sp_line_scale), 0) && Eq(FyGet(self, sp_line_on), 0)) {
        const ScriptValue colour = FyWind(self)
                                       ? Call(self, other, fn_make_colour_rgb, Real(169), Real(197), Real(255))
                                       : Call(self, other, fn_make_colour_rgb, Real(255), Real(148), Real(53));
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t light = WpCreate(self, other, FyGet(self, bv_x), FyGet(self, bv_y), FyGet(self, bv_depth),
                                           obj_fairy_line_effect_ob);
            SetOf(light, sp_color, colour);
            SetOf(light, sp_huwahuwa_count, Real(36.0 * i));
            Set(self, sp_line_ob, Real(light), i);
            if (i >= 2) SetOf(light, sp_side_move, Real(1));
        }
        FyPut(self, sp_line_on, 1);
    } else if (Gt(FyGet(self, sp_line_scale), 0) && Eq(FyGet(self, sp_line_back), 0)) {
        FyPut(self, sp_line_scale, FyGet(self, sp_line_scale) - 0.2);
    }
    if (Ge(FyGet(self, sp_line_count), 240)) FairyCallBack(self);
    if (!Truthy(Get(self, sp_line_back))) return;
    FyPut(self, sp_line_back_count, FyGet(self, sp_line_back_count) + 1);
    if (!Ge(FyGet(self, sp_line_back_count), 10)) return;
    if (Lt(FyGet(self, sp_line_scale), 1)) {
        FyPut(self, sp_line_scale, FyGet(self, sp_line_scale) + 0.2);
        return;
    }
    FyPut(self, sp_line_back, 0);
    FyPut(self, sp_line_back_count, 0);
    Call(self, other, fn_instance_destroy, Real(obj_fairy_line_effect_ob));
    FyPut(self, sp_line_mode, 0);
    FyPut(self, sp_line_count, 0);
    FyPut(self, sp_line_on, 0);
    FyPut(self, sp_line_ob, -1);
}

// Riding on the trail: the anchor and the hover point at the mean of the
// four lights, and the hover swing restarted.
void FairyRide(CInstance* self, CInstance* other, FairyStep& s) {
    if (!Gt(Num(Call(self, other, fn_instance_number, Real(obj_fairy_line_effect_ob))), 3)) return;
    if (!Ge(Num(Call(self, other, fn_array_length_1d, Get(self, sp_line_ob))), 4)) return;
    double sx = 0, sy = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t light = IdOf(Get(self, sp_line_ob, i));
        sx += NumOf(self, light, bv_x);
        sy += NumOf(self, light, bv_y);
    }
    FyPut(self, sp_xpos, sx / 4);
    FyPut(self, sp_ypos, sy / 4);
    s.hoverX = sx / 4;
    s.hoverY = sy / 4;
    FyPut(self, sp_ns_span, 0);
}

using FairyPhase = void (*)(CInstance*, CInstance*, FairyStep&);
// The behaviour phases, in the order they run.
constexpr FairyPhase kFairyPhases[] = {FairyTrailStart, FairyAttackStart, FairyTick, FairyAttack,
                                       FairySearch,     FairyTrail,       FairyRide};

// The leaving stretch, or the behaviour phases.
void FairyBehave(CInstance* self, CInstance* other, FairyStep& s) {
    if (Lt(NumGlobal(sp_attribute), 0)) FyPut(self, sp_destroy, 1);
    if (Truthy(Get(self, sp_destroy))) {
        if (Le(FyGet(self, sp_line_scale), 0)) {
            WpDestroy(self, other);
        } else if (Lt(FyGet(self, sp_destroy_scale), 1)) {
            FyPut(self, sp_destroy_scale, FyGet(self, sp_destroy_scale) + 0.1);
        } else {
            WpDestroy(self, other);
        }
        return;
    }
    s.distance = Num(Call(self, other, spf_point_distance, Get(self, bv_x), Get(self, bv_y),
                          GetOf(self, obj_player, bv_x), Real(NumOf(self, obj_player, bv_y) - 48)));
    for (FairyPhase phase : kFairyPhases)
        phase(self, other, s);
}

// Arrival, scales, charge jitter and the final position.
void FairyPlace(CInstance* self, CInstance* other, const FairyStep& s) {
    if (Lt(FyGet(self, sp_appearance_scale), 1)) FyPut(self, sp_appearance_scale, FyGet(self, sp_appearance_scale) + 0.1);
    const double line = FyGet(self, sp_line_scale), leave = FyGet(self, sp_destroy_scale);
    const double arrive = FyGet(self, sp_appearance_scale);
    FyPut(self, bv_image_xscale, FyGet(self, sp_set_dir) * line * (1 + leave) * arrive);
    FyPut(self, bv_image_yscale, line * (1 - leave) * (4 - 3 * arrive));
    const double charge = FyGet(self, sp_attack_on_count);
    if (Lt(charge, kFireAt)) FyPut(self, sp_huwahuwa_round, FyGet(self, sp_huwahuwa_round) + 1);
    const double r = FyGet(self, sp_huwahuwa_round), a = charge * 0.03;
    const double jx = WpSin360(self, other, 32 * r) * WpCos360(self, other, 35 * r) * a;
    const double jy = WpCos360(self, other, 28 * r) * WpSin360(self, other, 30 * r) * a;
    FyPut(self, bv_x, s.hoverX + jx);
    FyPut(self, bv_y, s.hoverY + jy);
}

} // namespace

void vsl_Object_fairy_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_fairy_PreCreate_0");
    WpPreCreate(self, other);
}

void vsl_Object_fairy_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_fairy_Create_0");
    FyPut(self, sp_count, 0);
    FyPut(self, sp_xpos, FyGet(self, bv_x));
    FyPut(self, sp_ypos, FyGet(self, bv_y));
    FyPut(self, sp_line_mode, 0);
    FyPut(self, sp_line_scale, 1);
    FyPut(self, sp_line_on, 0);
    FyPut(self, sp_line_back, 0);
    FyPut(self, sp_line_back_count, 0);
    FyPut(self, sp_line_count, 0);
    FyPut(self, sp_attribute, 0);
    FyPut(self, sp_destroy, 0);
    FyPut(self, sp_destroy_scale, 0);
    FyPut(self, sp_appearance_scale, 0);
    FyPut(self, sp_attack_mode, 0);
    FyPut(self, sp_attack_count, 0);
    FyPut(self, sp_attack_count2, 0);
    FyPut(self, sp_attack_search, 0);
    FyPut(self, sp_attack_enemy, -1);
    FyPut(self, sp_attack_on, 0);
    FyPut(self, sp_attack_on_count, 0);
    FyPut(self, sp_attack_interval, 0);
    FyPut(self, sp_ex_action, 1);
    Set(self, sp_set_dir, GetOf(self, obj_player, sp_player_dir));
    Set(self, sp_line_ob, Call(self, other, spf_array_create, Real(0)));
    FyPut(self, sp_spd, 0);
    FyPut(self, sp_ns_span, 0);
    FyPut(self, sp_huwahuwa_round, 0);
    FyPut(self, sp_attack_bool, 0);
}

void vsl_Object_fairy_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_fairy_Step_0");
    if (WpPaused(self, other)) return;
    FyPut(self, bv_depth, 0);
    if (FyWind(self)) {
        FyPut(self, bv_sprite_index, kWindSprite);
        Set(self, sp_ex_action, GetGlobal(sp_exitem_A));
    } else {
        FyPut(self, bv_sprite_index, kFireSprite);
        Set(self, sp_ex_action, GetGlobal(sp_exitem_B));
    }
    FairyStep s;
    s.target = IdOf(Get(self, sp_attack_enemy));
    s.inView = FairyTargetInView(self, s.target);
    FairyFollow(self, other, s);
    FairyBehave(self, other, s);
    FairyPlace(self, other, s);
}

void vsl_Object_fairy_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_fairy_Draw_0");
    if (!Gt(FyGet(self, sp_line_scale), 0)) return;
    const auto draw = [&](const ScriptValue& alpha) {
        Call(self, other, fn_draw_sprite_ext, Get(self, bv_sprite_index), Get(self, bv_image_index), Get(self, bv_x),
             Get(self, bv_y), Get(self, bv_image_xscale), Get(self, bv_image_yscale), Get(self, bv_image_angle),
             Get(self, bv_image_blend), alpha);
    };
    draw(Get(self, bv_image_alpha));
    const double charge = FyGet(self, sp_attack_on_count);
    if (Gt(charge, 0) && Lt(charge, kFireAt)) {
        Call(self, other, spf_gpu_set_fog, Real(1), Real(16777215), Real(0), Real(1));
        draw(Real(charge * 0.00625));
        Call(self, other, spf_gpu_set_fog, Real(0), Real(16777215), Real(0), Real(0));
    }
}
