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
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_sword {

enum Side : int8_t { kNoSide, kLeftSide, kRightSide };

// A held direction that turns a swing: the vertical button, which side (or
// neither) is held with it, the pose and the direction it gives.
struct Rule {
    bool up; // up held, else down held
    Side side;
    double pose, dir;
};

// In the air only.
constexpr Rule kDownTurns[] = {
    {false, kNoSide, 174, 270},
    {false, kLeftSide, 49, 235},
    {false, kRightSide, 49, 315},
};
// Not for swing style 2.
constexpr Rule kUpTurns[] = {
    {true, kLeftSide, 73, 135},
    {true, kRightSide, 73, 45},
    {true, kNoSide, 182, 90},
};
constexpr double kCrouchPose = 132;

// A pose with its animation from the start.
void Pose(Ev& e, double pose) {
    e.of(obj_player_vision)[sprite_anim] = pose;
    e.of(obj_player_vision)[anim_count] = 0;
}

void Rules(Ev& e, const Rule* rules, int32_t count) {
    const bool left = Truthy(e[p_button_left]), right = Truthy(e[p_button_right]);
    for (int32_t i = 0; i < count; ++i) {
        const Rule& rule = rules[i];
        if (!e[rule.up ? p_button_up : p_button_down]) continue;
        const bool match = rule.side == kNoSide ? !left && !right : rule.side == kLeftSide ? left : right;
        if (!match) continue;
        Pose(e, rule.pose);
        e[attack_dir] = rule.dir;
    }
}

// The downward turns in the air, then the upward turns and the crouching
// pose for a style that has them.
void Turns(Ev& e) {
    if (!Eq(e[ground_D], 0)) Rules(e, kDownTurns, 3);
    if (Eq(e[sw_pose], 2)) return;
    Rules(e, kUpTurns, 3);
    if (Eq(e[crouchdown], 1)) Pose(e, kCrouchPose);
}

double Forward(Ev& e) {
    return Eq(e[player_dir], 1) ? 0 : 180;
}

void Facing(Ev& e) {
    if (e[p_button_left]) e[player_dir] = -1;
    if (e[p_button_right]) e[player_dir] = 1;
}

bool MayStart(Ev& e, bool press) {
    return press && Eq(e[attack], 0) && (Eq(e[sliding], 0) || Eq(e[sliding_mid], 1)) &&
           Gt(e[knife_total], 0) && Eq(e[destroy], 0) && Eq(e[knock_back], 0) && Eq(e[drill_sliding], 0);
}

void Start(Ev& e) {
    e[throw_anim] = 0;
    e[arc_mode] = 0;
    e[attack] = 1;
    Pose(e, 25);
    if (Eq(e[player_dir], 1)) e[attack_dir] = 0;
    if (Eq(e[player_dir], -1)) e[attack_dir] = 180;
    Turns(e);
}

void FollowUp(Ev& e) {
    e[sword_rensya] = 0;
    e[skill01] = 0;
    e[skill03] = 0;
    Facing(e);
    e[throw_anim] += 1;
    const bool down = Truthy(e[p_button_down]);
    if (Eq(e[crouchdown], 1)) {
        if (Eq(e[sliding_mid], 0) && !down) e[crouchdown] = 0;
    } else if (down) {
        e[crouchdown] = 1;
    }
    e[attack_count_E] = 0;
    Pose(e, 25);
    if (!Eq(e[sw_pose], 2)) {
        double swing = Forward(e);
        if (e[p_button_up])
            swing = 90;
        else if (!Eq(e[ground_D], 0) && down)
            swing = 270;
        e[attack_dir] = swing;
    }
    Facing(e);
    Turns(e);
}

// Where the hit object goes for a swing direction, and how it is aimed:
// position (dx along her facing, dy), `dir` as base + per-facing, and
// whether `image_angle` follows `dir`; the downward ones bounce her.
struct HitPlace {
    double dirA, dirB; // the swing directions it serves
    double dx, dy;
    double aimBase, aimPerFacing;
    bool angled, bounce;
};

constexpr HitPlace kHitPlaces[] = {
    {270, 270, 9, -2, -90, 0, true, true},
    {315, 235, 36, -22, -90, 45, true, true},
    {90, 90, 9, -70, 90, 0, true, false},
    {135, 45, 32, -70, -90, 135, true, false},
};

// The fall-back of repeated downward swings: the first two lift at 3
// pixels a step, then less.
double Bounce(double swings) {
    if (Le(swings, 1)) return -3;
    if (Le(swings, 10)) return -2.2;
    if (Le(swings, 15)) return -1.8;
    return -1.2;
}

// The sideways swings: crouching low and 60 ahead, standing 60 ahead, in
// the air 45 ahead; a heavy blade for style 2.
int32_t HitSideways(Ev& e, double p) {
    const double x = e[bv_x], y = e[bv_y];
    double hx = x + 60 * p, hy = y - 42;
    if (Eq(e[crouchdown], 1))
        hy = y - 16;
    else if (!Eq(e[ground_D], 0))
        hx = x + 45 * p;
    const int32_t hit = e.create(hx, hy, 101, obj_player_bullet);
    e.of(hit)[dir] = -90 + 90 * p;
    e.of(hit)[image_dir] = p;
    if (Eq(e[sw_pose], 2)) e.of(hit)[bigattack_mode] = 1;
    return hit;
}

int32_t HitPlaced(Ev& e, const HitPlace& place, double p) {
    const int32_t hit = e.create(e[bv_x] + place.dx * p, e[bv_y] + place.dy, 101, obj_player_bullet);
    const double aim = place.aimBase + place.aimPerFacing * p;
    e.of(hit)[dir] = aim;
    if (place.angled) e.of(hit)[bv_image_angle] = aim;
    e.of(hit)[image_dir] = p;
    if (!place.bounce) return hit;
    if (!Eq(e[sw_pose], 2)) {
        e[gravity_C] = Bounce(e[up_velo_limit]);
        if (Eq(e[ground_D], 0) && Lt(e[gravity_C], 0)) e[gravity_C] = 0;
    }
    e[up_velo_limit] += 1;
    return hit;
}

} // namespace game::player::player_step_sword

namespace game::player {

bool StepSword(StepCall& e) {
    using namespace game::player::player_step_sword;
    const bool press = Eq(e[p_button00_count], 1);
    if (MayStart(e, press)) Start(e);
    if (Eq(e[attack], 1))
        e[attack_count_E] += 1;
    else
        e[sword_rensya] = 0;
    if (Gt(e[attack_count_E], e[attack_end])) {
        e[attack] = 0;
        e[attack_count_E] = 0;
        if (Eq(e[ground_D], 1)) e.of(obj_player_vision)[sprite_anim] = 8;
        if (Eq(e[ground_D], 2)) e.of(obj_player_vision)[sprite_anim] = 6;
        e[skill01] = 0;
        e[skill03] = 0;
    }
    const double cancel = e[attack_cancel];
    const bool past = Gt(e[attack_count_E], cancel);
    if ((past && press && Gt(e[knife_total], 0)) || (Eq(e[sword_rensya], 1) && past)) FollowUp(e);
    if (Gt(e[attack_count_E], cancel / 2) && Eq(e[p_button00_count], 1)) e[sword_rensya] = 1;
    return false;
}

bool StepSwordHit(StepCall& e) {
    using namespace game::player::player_step_sword;
    double offset = 0;
    if (Eq(e[sw_pose], 2)) offset = 4;
    if (Eq(e[sw_pose], 3)) offset = -3;
    if (!Eq(e[attack_count_E], e[attack_collision] - offset)) return false;
    const double p = e[player_dir];
    const double swing = e[attack_dir];
    int32_t hit = kNoOne;
    if (Eq(swing, 0) || Eq(swing, 180)) hit = HitSideways(e, p);
    for (const HitPlace& place : kHitPlaces)
        if (Eq(swing, place.dirA) || Eq(swing, place.dirB)) hit = HitPlaced(e, place, p);
    if (Eq(e[sw_pose], 3) && hit != kNoOne) {
        e.of(hit)[throw_mode] = 1;
        e.of(hit)[throw_image] = e[sw_num] * 2;
    }
    const CValue sound = e.call(fn_audio_play_sound, 105, 10, 0);
    e.call(fn_audio_sound_pitch, sound, 1 - (20 - e[sword_speed]) * 0.2);
    return false;
}

} // namespace game::player
