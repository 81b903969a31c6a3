// NSitem_0_89, the reward a defeated boss leaves behind. Its creator throws
// it (gravity_C, x_velo); it falls, bounces off the level's floors and
// walls while it spins, settles with a last small hop that tips it onto
// its side, and then lies still and sparkles until the heroine collects it
// like every "NSitem_" pick-up. It is drawn flat, with no bob.
//
//   x_velo, gravity_C   speed across and down, pixels a step
//   drop_end            0 bouncing, 1 the final hop, 3 at rest
//   rot_angle, rot_speed    the angle of the hop and its turn a step
//   rot_dir             the spin's direction while bouncing, +1 or -1
//   test_count          steps of the final hop (debug output only)
//   particle_count      drawn frames since the last sparkle
//
// Must stay true: the Step runs while it is off screen and stops while the
// game is paused; rest (3) is final; thirty steps of rot_speed bring the
// hop's angle to exactly 290 or 70 degrees.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"

using namespace vsl;

namespace game::items::NSitem_0_89 {

constexpr double kRewardDepth = 200;
constexpr double kFallCap = 8, kFall = 0.1;
constexpr double kFootProbe = 8;
constexpr int32_t kFreeTries = 10;
constexpr double kBounceSound = 123;
constexpr double kRewardFinal = 3, kRewardHop = 1, kRewardBouncing = 0;

bool Solid(Ev& e, double x, double y) {
    return Truthy(e.script(vsl_Script_TestCollision, x, y));
}

void RewardFall(Ev& e) {
    if (Lt(e[gravity_C], kFallCap)) e[gravity_C] += kFall;
}

// Out of a wall one pixel at a time against the motion; the wall reflects
// the throw whether or not ten pixels freed it.
void RewardWall(Ev& e) {
    if (Solid(e, e[bv_x], e[bv_y])) {
        for (int32_t i = 0; i < kFreeTries; ++i) {
            e[bv_x] += Gt(e[x_velo], 0) ? -1 : 1;
            if (!Solid(e, e[bv_x], e[bv_y])) break;
        }
        e[x_velo] = -e[x_velo];
    }
}

// Pushes the feet out of the floor (up when falling, down when rising);
// answers true once they are free.
bool RewardUnstick(Ev& e) {
    for (int32_t i = 0; i < kFreeTries; ++i) {
        e[bv_y] += Gt(e[gravity_C], 0) ? -1 : 1;
        if (!Solid(e, e[bv_x], e[bv_y] + kFootProbe)) return true;
    }
    return false;
}

// The deepest free probe of one side, 0 to 9 (0 when none is free).
double RewardSlopeDepth(Ev& e, double side) {
    double depth = 0;
    const double x = e[bv_x] + side, y = e[bv_y];
    for (int32_t i = 0; i <= 9; ++i)
        if (!Solid(e, x, y - 5 + i)) depth = i;
    return depth;
}

// A floor contact: free the feet, roll towards the lower side, bounce, and
// start the final hop once the bounce is too weak.
void RewardFloor(Ev& e) {
    RewardUnstick(e);
    const double left = RewardSlopeDepth(e, -5);
    const double right = RewardSlopeDepth(e, 5);
    const double velo = e[x_velo] + right - left;
    e[x_velo] = std::fmin(std::fmax(velo, -5), 5);
    if (Gt(e[gravity_C], 0)) {
        e[gravity_C] *= 0.75;
        if (Eq(std::floor(random_range(e, 0, 1.999)), 0)) e[rot_dir] = -e[rot_dir];
    }
    e[gravity_C] = -e[gravity_C];
    if (Gt(e[gravity_C], -1)) {
        const double angle = Num(e.script(vsl_Script_dir360, e[bv_image_angle]));
        e[rot_angle] = angle;
        e[gravity_C] = -1.5;
        e[rot_speed] = Lt(angle, 180) ? (290 - angle) / 30 : (70 - angle) / 30;
        e[drop_end] = kRewardHop;
    }
    PlaySound(e, kBounceSound);
}

// At least 3 degrees a step, in the direction of travel times rot_dir.
void RewardSpin(Ev& e) {
    double s = e[x_velo] * 10;
    if (Ge(s, 0) && Lt(s, 3)) s = 3;
    if (Gt(s, -3) && Lt(s, 0)) s = -3;
    e[bv_image_angle] += s * e[rot_dir];
}

void RewardBounce(Ev& e) {
    RewardFall(e);
    e[x_velo] *= 0.99;
    e[bv_x] += e[x_velo];
    RewardWall(e);
    e[bv_y] += e[gravity_C];
    if (Solid(e, e[bv_x], e[bv_y] + kFootProbe)) RewardFloor(e);
    RewardSpin(e);
}

// The last small hop, straight up and down, turning onto its side.
void RewardHop(Ev& e) {
    e[rot_angle] += e[rot_speed];
    RewardFall(e);
    e[bv_y] += e[gravity_C];
    e[test_count] += 1;
    DebugLine(e, Text("test_count=") + e.call(fn_string, e[test_count]));
    if (Solid(e, e[bv_x], e[bv_y] + kFootProbe) && RewardUnstick(e)) e[drop_end] = kRewardFinal;
}

// Item 89, still, bouncing state, spinning one way; its creator throws it
// next.
extern "C" void vsl_Object_NSitem_0_89_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[item_number] = 89;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
    SetVars(e, {{x_velo, 0},
                {gravity_C, 0},
                {drop_end, kRewardBouncing},
                {rot_angle, 0},
                {rot_speed, 0},
                {rot_dir, 1},
                {test_count, 0},
                {particle_count, 0}});
}

// Bounces and spins until a bounce is too weak, hops onto its side, rests.
extern "C" void vsl_Object_NSitem_0_89_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_pause_code)) return;
    e[bv_depth] = kRewardDepth;
    const double state = e[drop_end];
    if (Eq(state, kRewardBouncing)) {
        RewardBounce(e);
    } else if (!Eq(state, kRewardFinal)) {
        RewardHop(e);
    }
    if (!Eq(e[drop_end], kRewardBouncing)) e[bv_image_angle] = e[rot_angle];
}

// Drawn flat with its sparkles near the view; gone once item 89 is owned.
extern "C" void vsl_Object_NSitem_0_89_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FarOut(e)) return;
    e.call(fn_draw_self);
    e[particle_count] += 1;
    if (Gt(e[particle_count], 4)) {
        e[particle_count] = 0;
        Sparkle(e, e[bv_x], e[bv_y]);
    }
    e.script(vsl_Script_item_destroy);
}

KK_EVENT_OF(NSitem_0_89, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::items::NSitem_0_89
