// Row 43 of the heroine's Step: the fire blade. In the fire form, with the
// status display's dice count E at 2, every swing throws a flash along the
// blade of the pose showing on its striking step: a decoration only, placed
// by the pose, mirrored with her and moved out along the blade as the
// sword's reach grows.
//
// Must stay true: at most one flash a step; a pose outside the table makes
// none.
#include <cstdint>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

// How far an offset moves with the blade's extension: not at all, along
// it, against it, or along one of the two diagonals.
enum FlashAlongKind : int8_t {
    kFlashFixed,
    kFlashPlus,
    kFlashMinus,
    kFlashSin135,
    kFlashCos135,
    kFlashSin45,
    kFlashCos45
};

// One pose's flash: offsets (dx mirrored with her), which extension they
// use (the reach less 36, or less 68 for the short ones), the sprite, the
// blade's angle (mirrored) and the frames left at the end.
struct FlashSpec {
    double pose;
    double dx;
    FlashAlongKind dxAlong;
    double dy;
    FlashAlongKind dyAlong;
    bool shortBlade;
    double sprite;
    bool angled;
    double angle, animEnd;
};

constexpr FlashSpec kFlashes[] = {
    {25, 71, kFlashPlus, -9, kFlashFixed, false, 142, false, 0, 1},
    {41, 59, kFlashPlus, -9, kFlashFixed, false, 142, false, 0, 1},
    {73, 38, kFlashSin135, -48, kFlashCos135, false, 142, true, 45, 1},
    {79, 48, kFlashSin135, -48, kFlashCos135, false, 142, true, 45, 1},
    {77, 41, kFlashSin135, -57, kFlashCos135, false, 142, true, 45, 1},
    {49, 46, kFlashSin45, 22, kFlashCos45, false, 142, true, -45, 1},
    {45, 54, kFlashPlus, -16, kFlashFixed, false, 142, false, 0, 1},
    {132, 72, kFlashPlus, 13, kFlashFixed, false, 142, false, 0, 1},
    {27, 100, kFlashPlus, -3, kFlashFixed, false, 143, false, 0, 1},
    {43, 79, kFlashPlus, -3, kFlashFixed, false, 143, false, 0, 1},
    {75, 60, kFlashSin135, -58, kFlashCos135, false, 143, true, 45, 1},
    {81, 48, kFlashSin135, -58, kFlashCos135, false, 143, true, 45, 1},
    {174, 14, kFlashFixed, 47, kFlashPlus, false, 142, true, -90, 1},
    {182, 8, kFlashFixed, -64, kFlashMinus, false, 142, true, 90, 1},
    {184, 8, kFlashFixed, -64, kFlashMinus, false, 142, true, 90, 1},
    {176, 71, kFlashPlus, -16, kFlashFixed, false, 142, false, 0, 1},
    {180, 71, kFlashPlus, -16, kFlashFixed, false, 142, false, 0, 1},
    {178, 71, kFlashPlus, -16, kFlashFixed, false, 142, false, 0, 1},
    {187, 12, kFlashSin135, 0, kFlashCos135, true, 144, false, 0, 0.5},
    {189, 0, kFlashSin135, 0, kFlashCos135, true, 144, false, 0, 0.5},
    {191, 0, kFlashSin135, -4, kFlashCos135, true, 144, false, 0, 0.5},
    {197, 0, kFlashSin135, 15, kFlashCos135, true, 144, false, 0, 0.5},
    {195, 20, kFlashPlus, -28, kFlashPlus, false, 142, true, -45, 1},
    {193, 24, kFlashFixed, -4, kFlashPlus, false, 142, true, -90, 1},
};

double FlashAlong(CInstance* self, CInstance* other, FlashAlongKind along, double extension) {
    Ev e(self, other);
    switch (along) {
    case kFlashFixed:
        return 0;
    case kFlashPlus:
        return extension;
    case kFlashMinus:
        return -extension;
    case kFlashSin135:
        return sin360(e, 135) * extension;
    case kFlashCos135:
        return cos360(e, 135) * extension;
    case kFlashSin45:
        return sin360(e, 45) * extension;
    case kFlashCos45:
        return cos360(e, 45) * extension;
    }
    return 0;
}

} // namespace

bool StepFireBlade(StepCall& call) {
    CInstance* self = call.self;
    CInstance* other = call.other;
    if (!Eq(OfObject(self, obj_gauge, dice_E), 2)) return false;
    if (!Eq(Global(attribute), 1)) return false;
    const double px = OfObject(self, obj_player_vision, bv_x), py = OfObject(self, obj_player_vision, bv_y);
    const double reach = Of(self, pr_sw_reach_temp);
    if (!Eq(Of(self, pr_attack_count_E), Of(self, pr_attack_collision))) return false;
    const double pose = Pose(self);
    for (const FlashSpec& flash : kFlashes) {
        if (!Eq(pose, flash.pose)) continue;
        const double extension = reach - (flash.shortBlade ? 68 : 36);
        const double p = Of(self, pr_player_dir);
        const double dx = flash.dx + FlashAlong(self, other, flash.dxAlong, extension);
        const double dy = flash.dy + FlashAlong(self, other, flash.dyAlong, extension);
        const int32_t made = Create(self, other, px + dx * p, py + dy, 0, obj_total_effect_ob);
        SetOf(made, bv_sprite_index, Real(flash.sprite));
        SetOf(made, bv_image_xscale, Real(p));
        if (flash.angled) SetOf(made, bv_image_angle, Real(flash.angle * p));
        SetOf(made, anim_end, Real(flash.animEnd));
        return false;
    }
    return false;
}

} // namespace game::player
