// Rows 36 and 37 of the heroine's Step: the sword. A fresh press starts a
// swing whose direction comes from the held directions (downward ones only
// in the air, upward ones not for swing style 2); a counter times it; a
// press past the combo window, or one remembered from the middle of the
// swing, chains the next swing. On the swing's active step the hit object
// is made, placed and aimed by the direction, and a downward swing in the
// air bounces her up, less and less the more often she does it.
//
// Must stay true: holding the button never repeats a swing (only the press
// step counts); each swing, a follow-up included, makes one hit object.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

enum SwordSide : int8_t { kSwordNoSide, kSwordLeft, kSwordRight };

// A held direction that turns a swing: the vertical button, which side (or
// neither) is held with it, the pose and the direction it gives.
struct SwordRule {
    bool up; // up held, else down held
    SwordSide side;
    double pose, dir;
};

// In the air only.
constexpr SwordRule kSwordDownTurns[] = {
    {false, kSwordNoSide, 174, 270},
    {false, kSwordLeft, 49, 235},
    {false, kSwordRight, 49, 315},
};
// Not for swing style 2.
constexpr SwordRule kSwordUpTurns[] = {
    {true, kSwordLeft, 73, 135},
    {true, kSwordRight, 73, 45},
    {true, kSwordNoSide, 182, 90},
};
constexpr double kSwordCrouchPose = 132;

// A pose with its animation from the start.
void SwordPose(double pose) {
    SetPose(pose);
    SetOf(obj_player_vision, anim_count, Real(0));
}

void SwordRules(Ev& e, const SwordRule* rules, int32_t count) {
    const bool left = Truthy(e[pr_p_button_left]), right = Truthy(e[pr_p_button_right]);
    for (int32_t i = 0; i < count; ++i) {
        const SwordRule& rule = rules[i];
        if (!e[rule.up ? pr_p_button_up : pr_p_button_down]) continue;
        const bool match = rule.side == kSwordNoSide ? !left && !right
                           : rule.side == kSwordLeft ? left
                                                     : right;
        if (!match) continue;
        SwordPose(rule.pose);
        e[pr_attack_dir] = rule.dir;
    }
}

// The downward turns in the air, then the upward turns and the crouching
// pose for a style that has them.
void SwordTurns(Ev& e) {
    if (!Is(e.self, pr_ground_D, 0)) SwordRules(e, kSwordDownTurns, 3);
    if (Is(e.self, pr_sw_pose, 2)) return;
    SwordRules(e, kSwordUpTurns, 3);
    if (Is(e.self, pr_crouchdown, 1)) SwordPose(kSwordCrouchPose);
}

double SwordForward(Ev& e) {
    return Is(e.self, pr_player_dir, 1) ? 0 : 180;
}

void SwordFacing(Ev& e) {
    if (e[pr_p_button_left]) e[pr_player_dir] = -1;
    if (e[pr_p_button_right]) e[pr_player_dir] = 1;
}

bool SwordMayStart(CInstance* self, bool press) {
    Ev e(self, nullptr);
    return press && Is(self, pr_attack, 0) && (Is(self, pr_sliding, 0) || Is(self, pr_sliding_mid, 1)) &&
           Gt(e[pr_knife_total], 0) && Is(self, pr_destroy, 0) && Is(self, pr_knock_back, 0) &&
           Is(self, pr_drill_sliding, 0);
}

void SwordStart(CInstance* self) {
    Ev e(self, nullptr);
    e[pr_throw_anim] = 0;
    e[pr_arc_mode] = 0;
    e[pr_attack] = 1;
    SwordPose(25);
    if (Is(self, pr_player_dir, 1)) e[pr_attack_dir] = 0;
    if (Is(self, pr_player_dir, -1)) e[pr_attack_dir] = 180;
    SwordTurns(e);
}

void SwordFollowUp(CInstance* self) {
    Ev e(self, nullptr);
    e[pr_sword_rensya] = 0;
    e[pr_skill01] = 0;
    e[pr_skill03] = 0;
    SwordFacing(e);
    Add(self, pr_throw_anim, 1);
    const bool down = Truthy(e[pr_p_button_down]);
    if (Is(self, pr_crouchdown, 1)) {
        if (Is(self, pr_sliding_mid, 0) && !down) e[pr_crouchdown] = 0;
    } else if (down) {
        e[pr_crouchdown] = 1;
    }
    e[pr_attack_count_E] = 0;
    SwordPose(25);
    if (!Is(self, pr_sw_pose, 2)) {
        double dir = SwordForward(e);
        if (e[pr_p_button_up])
            dir = 90;
        else if (!Is(self, pr_ground_D, 0) && down)
            dir = 270;
        e[pr_attack_dir] = dir;
    }
    SwordFacing(e);
    SwordTurns(e);
}

// Where the hit object goes for a swing direction, and how it is aimed:
// position (dx along her facing, dy), `dir` as base + per-facing, and
// whether `image_angle` follows `dir`; the downward ones bounce her.
struct SwordHitPlace {
    double dirA, dirB; // the swing directions it serves
    double dx, dy;
    double aimBase, aimPerFacing;
    bool angled, bounce;
};

constexpr SwordHitPlace kSwordHitPlaces[] = {
    {270, 270, 9, -2, -90, 0, true, true},
    {315, 235, 36, -22, -90, 45, true, true},
    {90, 90, 9, -70, 90, 0, true, false},
    {135, 45, 32, -70, -90, 135, true, false},
};

// The fall-back of repeated downward swings: the first two lift at 3
// pixels a step, then less.
double SwordBounce(double swings) {
    if (Le(swings, 1)) return -3;
    if (Le(swings, 10)) return -2.2;
    if (Le(swings, 15)) return -1.8;
    return -1.2;
}

// The sideways swings: crouching low and 60 ahead, standing 60 ahead, in
// the air 45 ahead; a heavy blade for style 2.
int32_t SwordHitSideways(CInstance* self, CInstance* other, double p) {
    Ev e(self, other);
    const double x = e[bv_x], y = e[bv_y];
    double hx = x + 60 * p, hy = y - 42;
    if (Is(self, pr_crouchdown, 1))
        hy = y - 16;
    else if (!Is(self, pr_ground_D, 0))
        hx = x + 45 * p;
    const int32_t hit = e.create(hx, hy, 101, obj_player_bullet);
    e.of(hit)[dir] = -90 + 90 * p;
    e.of(hit)[image_dir] = p;
    if (Is(self, pr_sw_pose, 2)) e.of(hit)[bigattack_mode] = 1;
    return hit;
}

int32_t SwordHitPlaced(CInstance* self, CInstance* other, const SwordHitPlace& place, double p) {
    Ev e(self, other);
    const int32_t hit = e.create(e[bv_x] + place.dx * p, e[bv_y] + place.dy, 101, obj_player_bullet);
    const double aim = place.aimBase + place.aimPerFacing * p;
    e.of(hit)[dir] = aim;
    if (place.angled) e.of(hit)[bv_image_angle] = aim;
    e.of(hit)[image_dir] = p;
    if (!place.bounce) return hit;
    if (!Is(self, pr_sw_pose, 2)) {
        e[pr_gravity_C] = SwordBounce(e[pr_up_velo_limit]);
        if (Is(self, pr_ground_D, 0) && Lt(e[pr_gravity_C], 0)) e[pr_gravity_C] = 0;
    }
    Add(self, pr_up_velo_limit, 1);
    return hit;
}

} // namespace

bool StepSword(StepCall& call) {
    CInstance* self = call.self;
    const bool press = Is(self, pr_p_button00_count, 1);
    if (SwordMayStart(self, press)) SwordStart(self);
    if (Is(self, pr_attack, 1))
        Add(self, pr_attack_count_E, 1);
    else
        Put(self, pr_sword_rensya, 0);
    const double count = Of(self, pr_attack_count_E);
    if (Gt(count, Of(self, pr_attack_end))) {
        Put(self, pr_attack, 0);
        Put(self, pr_attack_count_E, 0);
        if (Is(self, pr_ground_D, 1)) SetPose(8);
        if (Is(self, pr_ground_D, 2)) SetPose(6);
        Put(self, pr_skill01, 0);
        Put(self, pr_skill03, 0);
    }
    const double cancel = Of(self, pr_attack_cancel);
    const bool past = Gt(Of(self, pr_attack_count_E), cancel);
    if ((past && press && Gt(Of(self, pr_knife_total), 0)) || (Is(self, pr_sword_rensya, 1) && past))
        SwordFollowUp(self);
    if (Gt(Of(self, pr_attack_count_E), cancel / 2) && Is(self, pr_p_button00_count, 1))
        Put(self, pr_sword_rensya, 1);
    return false;
}

bool StepSwordHit(StepCall& call) {
    CInstance* self = call.self;
    CInstance* other = call.other;
    double offset = 0;
    if (Is(self, pr_sw_pose, 2)) offset = 4;
    if (Is(self, pr_sw_pose, 3)) offset = -3;
    if (!Eq(Of(self, pr_attack_count_E), Of(self, pr_attack_collision) - offset)) return false;
    const double p = Of(self, pr_player_dir);
    const double dir = Of(self, pr_attack_dir);
    int32_t hit = kNoOne;
    if (Eq(dir, 0) || Eq(dir, 180)) hit = SwordHitSideways(self, other, p);
    for (const SwordHitPlace& place : kSwordHitPlaces)
        if (Eq(dir, place.dirA) || Eq(dir, place.dirB)) hit = SwordHitPlaced(self, other, place, p);
    if (Is(self, pr_sw_pose, 3) && hit != kNoOne) {
        SetOf(hit, throw_mode, Real(1));
        SetOf(hit, throw_image, Real(Of(self, pr_sw_num) * 2));
    }
    const ScriptValue sound = Call(self, other, fn_audio_play_sound, Real(105), Real(10), Real(0));
    Call(self, other, fn_audio_sound_pitch, sound, Real(1 - (20 - Of(self, pr_sword_speed)) * 0.2));
    return false;
}

} // namespace game::player
