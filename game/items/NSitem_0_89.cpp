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

#include "Platform/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::items;

namespace {

constexpr double kItRewardDepth = 200;
constexpr double kItFallCap = 8, kItFall = 0.1;
constexpr double kItFootProbe = 8;
constexpr int32_t kItFreeTries = 10;
constexpr double kItBounceSound = 123;
constexpr double kItRewardFinal = 3, kItRewardHop = 1, kItRewardBouncing = 0;

bool ItSolid(CInstance* self, CInstance* other, double x, double y) {
    return Truthy(game::RunScript(vsl_Script_TestCollision, self, other, Real(x), Real(y)));
}

void ItRewardFall(CInstance* self) {
    if (Lt(FxGet(self, it_gravity_C), kItFallCap)) FxAdd(self, it_gravity_C, kItFall);
}

// Out of a wall one pixel at a time against the motion; the wall reflects
// the throw whether or not ten pixels freed it.
void ItRewardWall(CInstance* self, CInstance* other) {
    if (ItSolid(self, other, FxGet(self, bv_x), FxGet(self, bv_y))) {
        for (int32_t i = 0; i < kItFreeTries; ++i) {
            FxAdd(self, bv_x, Gt(FxGet(self, it_x_velo), 0) ? -1 : 1);
            if (!ItSolid(self, other, FxGet(self, bv_x), FxGet(self, bv_y))) break;
        }
        FxPut(self, it_x_velo, -FxGet(self, it_x_velo));
    }
}

// Pushes the feet out of the floor (up when falling, down when rising);
// answers true once they are free.
bool ItRewardUnstick(CInstance* self, CInstance* other) {
    for (int32_t i = 0; i < kItFreeTries; ++i) {
        FxAdd(self, bv_y, Gt(FxGet(self, it_gravity_C), 0) ? -1 : 1);
        if (!ItSolid(self, other, FxGet(self, bv_x), FxGet(self, bv_y) + kItFootProbe)) return true;
    }
    return false;
}

// The deepest free probe of one side, 0 to 9 (0 when none is free).
double ItRewardSlopeDepth(CInstance* self, CInstance* other, double side) {
    double depth = 0;
    const double x = FxGet(self, bv_x) + side, y = FxGet(self, bv_y);
    for (int32_t i = 0; i <= 9; ++i)
        if (!ItSolid(self, other, x, y - 5 + i)) depth = i;
    return depth;
}

// A floor contact: free the feet, roll towards the lower side, bounce, and
// start the final hop once the bounce is too weak.
void ItRewardFloor(CInstance* self, CInstance* other) {
    ItRewardUnstick(self, other);
    const double left = ItRewardSlopeDepth(self, other, -5);
    const double right = ItRewardSlopeDepth(self, other, 5);
    const double velo = FxGet(self, it_x_velo) + right - left;
    FxPut(self, it_x_velo, std::fmin(std::fmax(velo, -5), 5));
    if (Gt(FxGet(self, it_gravity_C), 0)) {
        FxPut(self, it_gravity_C, FxGet(self, it_gravity_C) * 0.75);
        if (Eq(std::floor(FxRandom(self, other, 0, 1.999)), 0)) FxPut(self, it_rot_dir, -FxGet(self, it_rot_dir));
    }
    FxPut(self, it_gravity_C, -FxGet(self, it_gravity_C));
    if (Gt(FxGet(self, it_gravity_C), -1)) {
        const double angle = Num(game::RunScript(vsl_Script_dir360, self, other, Get(self, bv_image_angle)));
        FxPut(self, it_rot_angle, angle);
        FxPut(self, it_gravity_C, -1.5);
        FxPut(self, it_rot_speed, Lt(angle, 180) ? (290 - angle) / 30 : (70 - angle) / 30);
        FxPut(self, it_drop_end, kItRewardHop);
    }
    ItSound(self, other, kItBounceSound);
}

// At least 3 degrees a step, in the direction of travel times rot_dir.
void ItRewardSpin(CInstance* self) {
    double s = FxGet(self, it_x_velo) * 10;
    if (Ge(s, 0) && Lt(s, 3)) s = 3;
    if (Gt(s, -3) && Lt(s, 0)) s = -3;
    FxAdd(self, bv_image_angle, s * FxGet(self, it_rot_dir));
}

void ItRewardBounce(CInstance* self, CInstance* other) {
    ItRewardFall(self);
    FxPut(self, it_x_velo, FxGet(self, it_x_velo) * 0.99);
    FxAdd(self, bv_x, FxGet(self, it_x_velo));
    ItRewardWall(self, other);
    FxAdd(self, bv_y, FxGet(self, it_gravity_C));
    if (ItSolid(self, other, FxGet(self, bv_x), FxGet(self, bv_y) + kItFootProbe)) ItRewardFloor(self, other);
    ItRewardSpin(self);
}

// The last small hop, straight up and down, turning onto its side.
void ItRewardHop(CInstance* self, CInstance* other) {
    FxAdd(self, it_rot_angle, FxGet(self, it_rot_speed));
    ItRewardFall(self);
    FxAdd(self, bv_y, FxGet(self, it_gravity_C));
    FxAdd(self, it_test_count, 1);
    DebugLine(self, Text("test_count=") + Call(self, other, fn_string, Get(self, it_test_count)));
    if (ItSolid(self, other, FxGet(self, bv_x), FxGet(self, bv_y) + kItFootProbe) && ItRewardUnstick(self, other))
        FxPut(self, it_drop_end, kItRewardFinal);
}

} // namespace

void vsl_Object_NSitem_0_89_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSitem_0_89_Create_0");
    FxPut(self, it_item_number, 89);
    Set(self, it_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("collision_map")));
    FxPut(self, it_x_velo, 0);
    FxPut(self, it_gravity_C, 0);
    FxPut(self, it_drop_end, kItRewardBouncing);
    FxPut(self, it_rot_angle, 0);
    FxPut(self, it_rot_speed, 0);
    FxPut(self, it_rot_dir, 1);
    FxPut(self, it_test_count, 0);
    FxPut(self, it_particle_count, 0);
}

// Bounces and spins until a bounce is too weak, hops onto its side, rests.
void vsl_Object_NSitem_0_89_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSitem_0_89_Step_0");
    if (FxPaused(self, other)) return;
    FxPut(self, bv_depth, kItRewardDepth);
    const double state = FxGet(self, it_drop_end);
    if (Eq(state, kItRewardBouncing)) {
        ItRewardBounce(self, other);
    } else if (!Eq(state, kItRewardFinal)) {
        ItRewardHop(self, other);
    }
    if (!Eq(FxGet(self, it_drop_end), kItRewardBouncing)) Set(self, bv_image_angle, Get(self, it_rot_angle));
}

// Drawn flat with its sparkles near the view; gone once item 89 is owned.
void vsl_Object_NSitem_0_89_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSitem_0_89_Draw_0");
    if (ItFarOut(self, other)) return;
    Call(self, other, fxf_draw_self);
    FxAdd(self, it_particle_count, 1);
    if (Gt(FxGet(self, it_particle_count), 4)) {
        FxPut(self, it_particle_count, 0);
        ItSparkle(self, other, FxGet(self, bv_x), FxGet(self, bv_y));
    }
    ItItemDestroy(self, other);
}

void vsl_Object_NSitem_0_89_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSitem_0_89_PreCreate_0");
    FxPreCreate(self, other);
}
