// Her Draw, middle stages: the sword behind her body (hand-placed per
// attack pose and frame), then her body, its mantle in the element's colour,
// and the slashes and swords in front of her. Both placement tables are data:
// one row per (pose set, frame range) with its offsets; every offset and
// angle mirrors with her facing, vertical offsets do not.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_vision.h"

namespace game::player {

namespace vision_weapons {

game::Var sw_num("sw_num"), sw_pose("sw_pose"), sw_reach_temp("sw_reach_temp");

constexpr double kSwordSprite = 387;

// Frame ranges of a row, tested with the runtime's tolerant comparison.
enum class Span : uint8_t { kFromTo, kBelow, kFrom, kClosed };
struct Range {
    Span span;
    double lo, hi;
    bool Holds(double i) const {
        switch (span) {
        case Span::kFromTo:
            return Ge(i, lo) && Lt(i, hi);
        case Span::kBelow:
            return Lt(i, hi);
        case Span::kFrom:
            return Ge(i, lo);
        case Span::kClosed:
            return Ge(i, lo) && Le(i, hi);
        }
        return false;
    }
};
constexpr Range FromTo(double lo, double hi) {
    return {Span::kFromTo, lo, hi};
}
constexpr Range Below(double hi) {
    return {Span::kBelow, 0, hi};
}
constexpr Range From(double lo) {
    return {Span::kFrom, lo, 0};
}
constexpr Range Closed(double lo, double hi) {
    return {Span::kClosed, lo, hi};
}

// A set of poses.
struct Poses {
    double p[5];
    int32_t n;
    bool Has(double pose) const {
        for (int32_t k = 0; k < n; ++k)
            if (Eq(pose, p[k])) return true;
        return false;
    }
};

// --- the sword behind her --------------------------------------------------------------
// Groups A to J; A and J share their poses. A group's offsets come first.
enum class Group : uint8_t { A, B, C, D, E, F, G, H, I, J };
constexpr Poses kAttackPoses{{27, 43, 210, 47}, 4};
struct BehindGroup {
    Group group;
    Poses poses;
};
constexpr BehindGroup kBehindGroups[] = {
    {Group::A, kAttackPoses},
    {Group::B, {{132}, 1}},
    {Group::C, {{49}, 1}},
    {Group::D, {{73, 79, 77}, 3}},
    {Group::E, {{182, 184}, 2}},
    {Group::F, {{174}, 1}},
    {Group::G, {{187, 189, 191, 197}, 4}},
    {Group::H, {{193}, 1}},
    {Group::I, {{195}, 1}},
    {Group::J, kAttackPoses},
};

// One sword row: sword frame a or b at (X + dx, Y + dy) rotated R, where dx
// and dy are the group's offsets when the row uses them; a fixed rotation
// does not mirror. A row with a tip draws the tip effect after the sword.
struct BehindRow {
    Group group;
    bool notPose3;
    Range range;
    bool frameB;
    double x, y, rotation;
    bool useDx, useDy;
    double yscale = 1;
    bool fixedRotation = false;
    double tipFrame = -1, tipAngle = 0;
};
constexpr BehindRow kBehindRows[] = {
    {Group::A, false, Below(1), false, -5, -13, -80, true, true},
    {Group::A, true, FromTo(3, 4), false, 60, -5, 90, true, true},
    {Group::B, false, FromTo(3, 4), false, 59, 13, 90, false, false},
    {Group::B, false, FromTo(4, 5), false, 60, 13, 90, false, false},
    {Group::B, false, FromTo(5, 6), false, 57, 13, 90, false, false},
    {Group::B, false, FromTo(6, 7), false, 47, 11, 95, false, false},
    {Group::B, false, FromTo(7, 8), false, 37, 10, 100, false, false},
    {Group::B, false, FromTo(8, 9), false, 29, 10, 105, false, false},
    {Group::B, false, From(9), false, 22, 12, 110, false, false},
    {Group::C, true, FromTo(4, 7), true, 33, 8, 45, false, false},
    {Group::C, true, FromTo(7, 8), true, 31, 7, 45, false, false},
    {Group::C, true, FromTo(8, 9), true, 28, 6, 45, false, false},
    {Group::C, true, From(9), true, 25, 6, 45, false, false},
    {Group::D, true, FromTo(4, 5), true, 29, -37, 135, false, true},
    {Group::D, true, FromTo(5, 6), true, 30, -38, 135, false, true},
    {Group::D, true, FromTo(6, 7), true, 29, -39, 135, false, true, 0.95},
    {Group::D, true, FromTo(7, 8), true, 28, -38, 135, false, true, 0.9},
    {Group::D, true, FromTo(8, 9), true, 24, -34, 135, false, true, 0.8},
    {Group::D, true, From(9), true, 21, -32, 135, false, true, 0.65},
    {Group::E, true, FromTo(4, 5), true, 11, -44, 180, true, true, 1, true},
    {Group::E, true, FromTo(5, 7), true, 9, -44, 180, true, true, 1, true},
    {Group::E, true, FromTo(7, 8), true, 8, -44, 180, true, true, 1, true},
    {Group::E, true, FromTo(8, 9), true, 6, -42, 180, true, true, 1, true},
    {Group::E, true, From(9), true, 6, -40, 180, true, true, 1, true},
    {Group::F, true, FromTo(3, 5), true, 13, 13, 0, false, false},
    {Group::F, true, FromTo(5, 6), true, 12, 13, 0, false, false},
    {Group::F, true, FromTo(6, 7), true, 11, 13, 0, false, false},
    {Group::F, true, FromTo(7, 8), true, 10, 12, 0, false, false},
    {Group::F, true, FromTo(8, 9), true, 10, 11, 0, false, false},
    {Group::F, true, From(9), true, 10, 9, 0, false, false},
    {Group::G, false, FromTo(0, 1), false, -6, -10, 332, true, true},
    {Group::G, false, FromTo(1, 2), false, -11, -24, 270, true, true},
    {Group::G, false, FromTo(2, 3), false, 10, -30, 216, true, true, 1, false, 0, 225},
    {Group::G, false, FromTo(3, 4), false, 37, -1, 90, true, true, 1, false, 1, 135},
    {Group::G, false, FromTo(4, 5), false, 35, 2, 82, true, true, 1, false, 2, 135},
    {Group::G, false, FromTo(5, 6), false, 32, 4, 78, true, true},
    {Group::G, false, FromTo(6, 7), false, 30, 7, 76, true, true},
    {Group::G, false, FromTo(7, 8), false, 29, 9, 75, true, true},
    {Group::G, false, FromTo(8, 9), false, 27, 11, 74, true, true},
    {Group::G, false, FromTo(9, 10), false, 24, 12, 73, true, true},
    {Group::H, false, FromTo(0, 1), false, 19, -22, 0, false, false},
    {Group::H, false, FromTo(1, 2), false, 19, -18, 0, false, false},
    {Group::H, false, FromTo(2, 3), false, 19, -14, 0, false, false},
    {Group::H, false, From(3), false, 19, -10, 0, false, false},
    {Group::I, false, FromTo(0, 1), false, 19, -24, 45, false, false},
    {Group::I, false, FromTo(1, 2), false, 20, -22, 45, false, false},
    {Group::I, false, FromTo(2, 3), false, 21, -19, 45, false, false},
    {Group::I, false, From(3), false, 22, -16, 45, false, false},
};

// The offsets a group sets before its rows (A and J share theirs).
void BehindOffsets(VisionDraw& d, Group group, double pose, double i) {
    switch (group) {
    case Group::A:
    case Group::J:
        d.sword_dx = 0;
        d.sword_dy = 0;
        if (Eq(pose, 43)) d.sword_dx = -22;
        if (Eq(pose, 47)) {
            const bool early = Lt(i, 3);
            d.sword_dx = early ? -13 : -19;
            d.sword_dy = early ? -5 : -6;
        }
        if (Eq(pose, 210)) {
            const bool early = Lt(i, 3);
            d.sword_dx = early ? -11 : -6;
            d.sword_dy = early ? 17 : 18;
        }
        break;
    case Group::D:
        d.sword_dy = Eq(pose, 77) ? -8 : 0;
        break;
    case Group::E:
        d.sword_dx = Eq(pose, 184) ? -2 : 0;
        d.sword_dy = Eq(pose, 184) ? -7 : 0;
        break;
    case Group::G:
        d.sword_dx = 0;
        d.sword_dy = 0;
        if (Eq(pose, 191)) d.sword_dy = -4;
        if (Eq(pose, 187)) d.sword_dx = 12;
        if (Eq(pose, 197)) d.sword_dy = 15;
        d.tip_reach = PlayerOf(d.self, sw_reach_temp) - 68;
        break;
    default:
        break;
    }
}

void BehindRowDraw(VisionDraw& d, const BehindRow& row, double s) {
    CInstance* self = d.self;
    const double x = row.x + (row.useDx ? d.sword_dx : 0), y = row.y + (row.useDy ? d.sword_dy : 0);
    SpriteExt(d, kSwordSprite, row.frameB ? d.sword_frame_b : d.sword_frame_a, d.hero_x + x * s, d.hero_y + y,
              s, row.yscale, row.fixedRotation ? row.rotation : row.rotation * s, kWhite, 1);
    if (row.tipFrame < 0) return;
    const double theta = row.tipAngle;
    SpriteExt(d, 186, row.tipFrame, d.hero_x + (d.sword_dx + Sin360(self, theta) * d.tip_reach) * s,
              d.hero_y + Cos360(self, theta) * d.tip_reach + d.sword_dy, s, 1, 0, kWhite, 1);
}

// Row J1: the reach effect of the attack poses in frames 4 to 5.
void ReachEffect(VisionDraw& d, double i, double s) {
    if (!(Ge(i, 4) && Le(i, 5))) return;
    SpriteExt(d, 147, std::trunc(i - 3), d.hero_x + (d.sword_dx + d.sword_reach) * s, d.hero_y + d.sword_dy,
              s, 1, 0, kWhite, 1);
}

// --- in front of her -------------------------------------------------------------------
// One front row: the sprite's frame int(i - base) (or a sword frame) at
// X = (x + reach) × s, Y = y; an arc row puts it at
// X = x × s + sin360(sine × s) × reach, Y = y + cos360(cosine × s) × reach.
enum class FrontFrame : uint8_t { kFromIndex, kSwordA, kSwordB };
struct FrontRow {
    double sprite;
    FrontFrame frame;
    double frameBase;
    Poses poses;
    Range range;
    double x;
    bool reach;
    double y, rotation;
    bool arc = false;
    double sine = 0, cosine = 0;
};
constexpr FrontRow kFrontRows[] = {
    // slash 146 at the sword's reach
    {146, FrontFrame::kFromIndex, 2, {{25}, 1}, Closed(2, 7), 0, true, 0, 0},
    {146, FrontFrame::kFromIndex, 2, {{41}, 1}, Closed(2, 7), -12, true, 0, 0},
    {146, FrontFrame::kFromIndex, 2, {{45}, 1}, Closed(2, 7), -17, true, -7, 0},
    // slash 147
    {147, FrontFrame::kFromIndex, 3, {{27}, 1}, Closed(3, 4), 0, true, 0, 0},
    {147, FrontFrame::kFromIndex, 3, {{43}, 1}, Closed(3, 4), -22, true, 0, 0},
    {147, FrontFrame::kFromIndex, 3, {{47}, 1}, Closed(3, 4), -19, true, -6, 0},
    {147, FrontFrame::kFromIndex, 3, {{210}, 1}, Closed(3, 4), -6, true, 18, 0},
    // slash 148 on an arc
    {148, FrontFrame::kFromIndex, 3, {{75}, 1}, Closed(3, 6), 0, false, -7, 0, true, 90, 135},
    {148, FrontFrame::kFromIndex, 3, {{81}, 1}, Closed(3, 6), -12, false, -7, 0, true, 135, 90},
    // sword b of the ground slashes
    {kSwordSprite, FrontFrame::kSwordB, 0, {{25}, 1}, FromTo(5, 6), -12, false, -15, -100},
    {kSwordSprite, FrontFrame::kSwordB, 0, {{25}, 1}, From(6), -14, false, -15, -100},
    {kSwordSprite, FrontFrame::kSwordB, 0, {{41}, 1}, FromTo(5, 6), -24, false, -15, -100},
    {kSwordSprite, FrontFrame::kSwordB, 0, {{41}, 1}, From(6), -26, false, -15, -100},
    {kSwordSprite, FrontFrame::kSwordB, 0, {{45}, 1}, FromTo(4, 5), -25, false, -22, -100},
    {kSwordSprite, FrontFrame::kSwordB, 0, {{25}, 1}, FromTo(3, 4), 48, false, -8, 90},
    {kSwordSprite, FrontFrame::kSwordB, 0, {{41}, 1}, FromTo(3, 4), 36, false, -8, 90},
    {kSwordSprite, FrontFrame::kSwordB, 0, {{45}, 1}, FromTo(3, 4), 33, false, -15, 90},
    // sword a of the thrusts
    {kSwordSprite, FrontFrame::kSwordA, 0, {{27}, 1}, FromTo(1, 2), 7, false, -16, -90},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{43}, 1}, FromTo(1, 2), -15, false, -16, -90},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{47}, 1}, FromTo(1, 2), -9, false, -21, -90},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{210}, 1}, FromTo(1, 2), -4, false, 1, -90},
    // sword a raised
    {kSwordSprite, FrontFrame::kSwordA, 0, {{73, 79, 182}, 3}, Below(1), -16, false, -36, 80},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{77}, 1}, Below(1), -8, false, -34, 80},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{184}, 1}, Below(1), -8, false, -36, 80},
    // sword a of the air slashes
    {kSwordSprite, FrontFrame::kSwordA, 0, {{75}, 1}, FromTo(5, 6), -13, false, -16, -100},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{75}, 1}, From(6), -14, false, -15, -100},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{81}, 1}, FromTo(5, 6), -25, false, -16, -100},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{81}, 1}, From(6), -26, false, -15, -100},
    // sword a of the spins
    {kSwordSprite, FrontFrame::kSwordA, 0, {{176}, 1}, FromTo(2, 3), 27, false, -12, 90},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{178, 180}, 2}, FromTo(2, 3), 19, false, -12, 90},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{176}, 1}, FromTo(3, 4), 62, false, -15, 90},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{178, 180}, 2}, FromTo(3, 4), 54, false, -15, 90},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{176}, 1}, FromTo(4, 5), 58, false, -15, 90},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{178, 180}, 2}, FromTo(4, 5), 50, false, -15, 90},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{176}, 1}, FromTo(5, 6), 49, false, -13, 95},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{178, 180}, 2}, FromTo(5, 6), 41, false, -13, 95},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{176}, 1}, FromTo(6, 7), 44, false, -11, 100},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{178, 180}, 2}, FromTo(6, 7), 36, false, -11, 100},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{176}, 1}, FromTo(7, 8), 39, false, -10, 105},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{178, 180}, 2}, FromTo(7, 8), 31, false, -10, 105},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{176}, 1}, FromTo(8, 9), 32, false, -10, 110},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{178, 180}, 2}, FromTo(8, 9), 24, false, -10, 110},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{176}, 1}, From(9), 25, false, -10, 115},
    {kSwordSprite, FrontFrame::kSwordA, 0, {{178, 180}, 2}, From(9), 17, false, -10, 115},
};

void FrontRowDraw(VisionDraw& d, const FrontRow& row, double i, double s) {
    CInstance* self = d.self;
    double frame = d.sword_frame_a;
    if (row.frame == FrontFrame::kSwordB) frame = d.sword_frame_b;
    if (row.frame == FrontFrame::kFromIndex) frame = std::trunc(i - row.frameBase);
    double x = (row.x + (row.reach ? d.sword_reach : 0)) * s, y = row.y;
    if (row.arc) {
        x = row.x * s + Sin360(self, row.sine * s) * d.sword_reach;
        y = row.y + Cos360(self, row.cosine * s) * d.sword_reach;
    }
    SpriteExt(d, row.sprite, frame, d.hero_x + x, d.hero_y + y, s, 1, row.rotation * s, kWhite, 1);
}

} // namespace vision_weapons

void VisionDrawSword(VisionDraw& d) {
    using namespace vision_weapons;
    CInstance* self = d.self;
    const double sword = PlayerOf(self, sw_num);
    d.sword_frame_a = sword * 2;
    d.sword_frame_b = sword * 2 + 1;
    d.sword_reach = PlayerOf(self, sw_reach_temp) - 42;
    if (d.stop_pose) return;
    const double pose = Of(self, bv_sprite_index), i = Of(self, bv_image_index),
                 s = Of(self, bv_image_xscale);
    for (const BehindGroup& group : kBehindGroups) {
        if (!group.poses.Has(pose)) continue;
        BehindOffsets(d, group.group, pose, i);
        if (group.group == Group::J) {
            ReachEffect(d, i, s);
            continue;
        }
        for (const BehindRow& row : kBehindRows) {
            if (row.group != group.group || !row.range.Holds(i)) continue;
            if (row.notPose3 && Eq(PlayerOf(self, sw_pose), 3)) continue;
            BehindRowDraw(d, row, s);
        }
    }
}

void VisionDrawBody(VisionDraw& d) {
    using namespace vision_weapons;
    CInstance* self = d.self;
    d.body_blend = Of(self, bv_image_blend);
    const double pose = Of(self, bv_sprite_index), i = Of(self, bv_image_index),
                 s = Of(self, bv_image_xscale);
    const double yscale = Of(self, bv_image_yscale), slope_ = Of(self, slope);
    SpriteExt(d, pose, i, d.hero_x, d.hero_y, s, yscale, slope_, d.body_blend, 1);
    // The mantle is the sprite named after the pose with "_mantle" added.
    ScriptValue name = Call(self, d.other, fn_string, Call(self, d.other, fn_sprite_get_name, Real(pose)));
    name += Text("_mantle");
    d.mantle_sprite = Num(Call(self, d.other, fn_asset_get_index, name));
    if (Truthy(Call(self, d.other, fn_sprite_exists, Real(d.mantle_sprite))))
        SpriteExt(d, d.mantle_sprite, i, d.hero_x, d.hero_y, s, yscale, slope_, Of(self, mantle_color),
                  GaugeColourChange(self));
    if (d.stop_pose) return;
    for (const FrontRow& row : kFrontRows)
        if (row.poses.Has(pose) && row.range.Holds(i)) FrontRowDraw(d, row, i, s);
}

} // namespace game::player
