// Row 43 of the heroine's Step: the fire blade. In the fire form, with the
// status display's dice count E at 2, every swing throws a flash along the
// blade of the pose showing on its striking step: a decoration only, placed
// by the pose, mirrored with her and moved out along the blade as the
// sword's reach grows.
//
// Must stay true: at most one flash a step; a pose outside the table makes
// none.
#include <cstdint>

#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_flashes {

// How far an offset moves with the blade's extension: not at all, along
// it, against it, or along one of the two diagonals.
enum AlongKind : int8_t { kFixed, kPlus, kMinus, kSin135, kCos135, kSin45, kCos45 };

// One pose's flash: offsets (dx mirrored with her), which extension they
// use (the reach less 36, or less 68 for the short ones), the sprite, the
// blade's angle (mirrored) and the frames left at the end.
struct Flash {
    double pose;
    double dx;
    AlongKind dxAlong;
    double dy;
    AlongKind dyAlong;
    bool shortBlade;
    double sprite;
    bool angled;
    double angle, animEnd;
};

constexpr Flash kFlashes[] = {
    {25, 71, kPlus, -9, kFixed, false, 142, false, 0, 1},
    {41, 59, kPlus, -9, kFixed, false, 142, false, 0, 1},
    {73, 38, kSin135, -48, kCos135, false, 142, true, 45, 1},
    {79, 48, kSin135, -48, kCos135, false, 142, true, 45, 1},
    {77, 41, kSin135, -57, kCos135, false, 142, true, 45, 1},
    {49, 46, kSin45, 22, kCos45, false, 142, true, -45, 1},
    {45, 54, kPlus, -16, kFixed, false, 142, false, 0, 1},
    {132, 72, kPlus, 13, kFixed, false, 142, false, 0, 1},
    {27, 100, kPlus, -3, kFixed, false, 143, false, 0, 1},
    {43, 79, kPlus, -3, kFixed, false, 143, false, 0, 1},
    {75, 60, kSin135, -58, kCos135, false, 143, true, 45, 1},
    {81, 48, kSin135, -58, kCos135, false, 143, true, 45, 1},
    {174, 14, kFixed, 47, kPlus, false, 142, true, -90, 1},
    {182, 8, kFixed, -64, kMinus, false, 142, true, 90, 1},
    {184, 8, kFixed, -64, kMinus, false, 142, true, 90, 1},
    {176, 71, kPlus, -16, kFixed, false, 142, false, 0, 1},
    {180, 71, kPlus, -16, kFixed, false, 142, false, 0, 1},
    {178, 71, kPlus, -16, kFixed, false, 142, false, 0, 1},
    {187, 12, kSin135, 0, kCos135, true, 144, false, 0, 0.5},
    {189, 0, kSin135, 0, kCos135, true, 144, false, 0, 0.5},
    {191, 0, kSin135, -4, kCos135, true, 144, false, 0, 0.5},
    {197, 0, kSin135, 15, kCos135, true, 144, false, 0, 0.5},
    {195, 20, kPlus, -28, kPlus, false, 142, true, -45, 1},
    {193, 24, kFixed, -4, kPlus, false, 142, true, -90, 1},
};

double Along(Ev& e, AlongKind along, double extension) {
    switch (along) {
    case kFixed:
        return 0;
    case kPlus:
        return extension;
    case kMinus:
        return -extension;
    case kSin135:
        return sin360(e, 135) * extension;
    case kCos135:
        return cos360(e, 135) * extension;
    case kSin45:
        return sin360(e, 45) * extension;
    case kCos45:
        return cos360(e, 45) * extension;
    }
    return 0;
}

} // namespace game::player::player_step_flashes

namespace game::player {

bool StepFireBlade(StepCall& e) {
    using namespace game::player::player_step_flashes;
    if (!Eq(e.of(obj_gauge)[dice_E], 2)) return false;
    if (!Eq(global[attribute], 1)) return false;
    const double px = e.of(obj_player_vision)[bv_x], py = e.of(obj_player_vision)[bv_y];
    const double reach = e[sw_reach_temp];
    if (!Eq(e[attack_count_E], e[attack_collision])) return false;
    const double pose = e.of(obj_player_vision)[sprite_anim];
    for (const Flash& flash : kFlashes) {
        if (!Eq(pose, flash.pose)) continue;
        const double extension = reach - (flash.shortBlade ? 68 : 36);
        const double p = e[player_dir];
        const double dx = flash.dx + Along(e, flash.dxAlong, extension);
        const double dy = flash.dy + Along(e, flash.dyAlong, extension);
        const int32_t made = e.create(px + dx * p, py + dy, 0, obj_total_effect_ob);
        e.of(made)[bv_sprite_index] = flash.sprite;
        e.of(made)[bv_image_xscale] = p;
        if (flash.angled) e.of(made)[bv_image_angle] = flash.angle * p;
        e.of(made)[anim_end] = flash.animEnd;
        return false;
    }
    return false;
}

} // namespace game::player
