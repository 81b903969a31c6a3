// Her Draw, middle stages: the sword behind her body (hand-placed per
// attack pose and frame), then her body, its mantle in the element's colour,
// and the slashes and swords in front of her. Both placement tables are data:
// one row per (pose set, frame range) with its offsets; every offset and
// angle mirrors with her facing, vertical offsets do not.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_vision.h"

using namespace vsl;

namespace game::player::player_vision_draw_weapons {

// The placement of sword and slashes is looked up by her current sprite and image index, and the
// rows that match are drawn relative to her place on the surface. The stage behind her runs first
// and also leaves the sword frames and the reach in VisionDraw; the body stage then covers that
// sword and uses the same values for the rows in front. Table order is draw order, so a later
// match lies over an earlier one. Several attack poses have the sword behind her in some frames
// and in front in others, so a change of timing usually touches both tables.
constexpr double kSwordSprite = 387;

// Frame ranges of a row, tested with the runtime's tolerant comparison.
enum class Span : uint8_t { kFromTo, kBelow, kFrom, kClosed };
struct Range {
    Span span;
    // A bound that the span does not use is filled with 0 and is not read.
    double lo, hi;
    bool Holds(double i) const {
        switch (span) {
        case Span::kFromTo:
            // The upper end is left out so that neighbouring rows do not both match: index 4
            // belongs to FromTo(4, 5) and not to FromTo(3, 4).
            return Ge(i, lo) && Lt(i, hi);
        case Span::kBelow:
            return Lt(i, hi);
        case Span::kFrom:
            return Ge(i, lo);
        case Span::kClosed:
            // Both ends count, but the index can be fractional: 7 is inside Closed(2, 7) and 7.4
            // is not.
            return Ge(i, lo) && Le(i, hi);
        }
        // Each span returns above; this line only gives the function a result for a value outside
        // the enum.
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
    // Unfilled slots are 0, so the count has to match the list: too high a count would make the
    // set match sprite 0 as well.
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
// Used by both A and J, so that the reach effect follows the same poses as the sword rows.
constexpr Poses kAttackPoses{{27, 43, 210, 47}, 4};
struct BehindGroup {
    Group group;
    Poses poses;
};
// A pose belongs to one group, apart from the attack poses, which match A first and J last. That
// puts the reach effect over the sword. J has no rows in the next table; VisionDrawSword handles
// it separately.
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
    // When set, the row is skipped while the player's `sw_pose` is 3.
    bool notPose3;
    Range range;
    bool frameB;
    double x, y, rotation;
    bool useDx, useDy;
    // Squeezes the sword along its own vertical axis; group D shrinks it from 1 to 0.65 as the
    // pose runs out.
    double yscale = 1;
    bool fixedRotation = false;
    // A negative frame means no tip. The tip is placed with the group's offsets whatever the two
    // flags say, so a row with a tip should keep both flags on, as the three in group G do.
    double tipFrame = -1, tipAngle = 0;
};
// For pose 132 at index 3.5 facing left, the row (59, 13, 90) puts the sword at hero_x - 59,
// hero_y + 13, turned by -90. Frames with no row draw no sword behind her: the attack poses have
// none from 1 to 3, and kFrontRows shows the sword for them from 1 to 2. Open-ended rows built
// with From hold the last placement until the pose changes.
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
void BehindOffsets(VisionDraw& e, Group group, double pose, double i) {
    // Groups that fall to the default leave the offsets alone, which works because none of their
    // rows use them. D sets only the vertical one for the same reason. When a row gets a new
    // offset flag, its group needs a case here that sets that offset.
    switch (group) {
    case Group::A:
    case Group::J:
        e.sword_dx = 0;
        e.sword_dy = 0;
        if (Eq(pose, 43)) e.sword_dx = -22;
        if (Eq(pose, 47)) {
            // The offset changes at frame 3, between the group's two rows: the row below frame 1
            // gets the early pair, the row from 3 the late one. Pose 47 at index 3.5 gives x = 60
            // - 19 = 41 and y = -5 - 6 = -11. The late pairs also stand as plain numbers in the
            // slash 147 rows of kFrontRows, so change them in both places.
            const bool early = Lt(i, 3);
            e.sword_dx = early ? -13 : -19;
            e.sword_dy = early ? -5 : -6;
        }
        if (Eq(pose, 210)) {
            const bool early = Lt(i, 3);
            e.sword_dx = early ? -11 : -6;
            e.sword_dy = early ? 17 : 18;
        }
        break;
    case Group::D:
        e.sword_dy = Eq(pose, 77) ? -8 : 0;
        break;
    case Group::E:
        e.sword_dx = Eq(pose, 184) ? -2 : 0;
        e.sword_dy = Eq(pose, 184) ? -7 : 0;
        break;
    case Group::G:
        e.sword_dx = 0;
        e.sword_dy = 0;
        if (Eq(pose, 191)) e.sword_dy = -4;
        if (Eq(pose, 187)) e.sword_dx = 12;
        if (Eq(pose, 197)) e.sword_dy = 15;
        // The tip circle is 26 pixels shorter than `sword_reach`, which takes 42 off the same
        // player value. Only the G rows with a tip use it.
        e.tip_reach = e.of(obj_player)[sw_reach_temp] - 68;
        break;
    default:
        break;
    }
}

void BehindRowDraw(VisionDraw& e, const BehindRow& row, double s) {
    // Offsets are added before the facing is applied, so they mirror together with the row's own
    // x.
    const double x = row.x + (row.useDx ? e.sword_dx : 0), y = row.y + (row.useDy ? e.sword_dy : 0);
    e.call(fn_draw_sprite_ext, kSwordSprite, row.frameB ? e.sword_frame_b : e.sword_frame_a, e.hero_x + x * s,
           e.hero_y + y, s, row.yscale, row.fixedRotation ? row.rotation : row.rotation * s, kWhite, 1);
    if (row.tipFrame < 0) return;
    // The angle itself is not mirrored, because the whole sideways sum is multiplied by the
    // facing. With a tip reach of 32, angle 135 gives about 22.6 forward and 22.6 up, and 225
    // gives the same height behind her.
    const double theta = row.tipAngle;
    e.call(fn_draw_sprite_ext, 186, row.tipFrame,
           e.hero_x + (e.sword_dx + sin360(e.own, theta) * e.tip_reach) * s,
           e.hero_y + cos360(e.own, theta) * e.tip_reach + e.sword_dy, s, 1, 0, kWhite, 1);
}

// Row J1: the reach effect of the attack poses in frames 4 to 5.
void ReachEffect(VisionDraw& e, double i, double s) {
    // Continues the slash that kFrontRows starts in front of her at index 3. Both use trunc(index
    // - 3), so index 4 gives frame 1 in either place and index 5 gives frame 2 here.
    if (!(Ge(i, 4) && Le(i, 5))) return;
    e.call(fn_draw_sprite_ext, 147, std::trunc(i - 3), e.hero_x + (e.sword_dx + e.sword_reach) * s,
           e.hero_y + e.sword_dy, s, 1, 0, kWhite, 1);
}

// --- in front of her -------------------------------------------------------------------
// One front row: the sprite's frame int(i - base) (or a sword frame) at
// X = (x + reach) × s, Y = y; an arc row puts it at
// X = x × s + sin360(sine × s) × reach, Y = y + cos360(cosine × s) × reach.
enum class FrontFrame : uint8_t { kFromIndex, kSwordA, kSwordB };
struct FrontRow {
    double sprite;
    FrontFrame frame;
    // Read only for rows that take their frame from the index; it is the index at which the slash
    // starts, so the sprite begins at its frame 0. Sword rows leave it 0.
    double frameBase;
    Poses poses;
    Range range;
    double x;
    // Adds the sword's reach to x before mirroring, so a longer sword pushes the slash further
    // out. Arc rows ignore this flag, since their reach goes through the two angles.
    bool reach;
    double y, rotation;
    bool arc = false;
    double sine = 0, cosine = 0;
};
// The slashes come before the swords, so a sword row that matches the same frame lies over its
// slash. The gaps are part of the placement: pose 25 shows the sword from 3 to 4 and again from 5,
// with only the slash between. The spin rows come in pairs, 178 and 180 standing 8 pixels further
// back than 176, so move both rows of a pair together.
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

void FrontRowDraw(VisionDraw& e, const FrontRow& row, double i, double s) {
    double frame = e.sword_frame_a;
    if (row.frame == FrontFrame::kSwordB) frame = e.sword_frame_b;
    // Truncation holds a slash frame until the index reaches the next whole number: base 2 and
    // index 4.6 give frame 2.
    if (row.frame == FrontFrame::kFromIndex) frame = std::trunc(i - row.frameBase);
    double x = (row.x + (row.reach ? e.sword_reach : 0)) * s, y = row.y;
    if (row.arc) {
        // Sine is odd and cosine even, so multiplying the angles by the facing mirrors x and
        // leaves y alone. Pose 75 with a reach of 40 facing right gives x = 40 and y = -7 - 28.3 =
        // -35.3; facing left, x becomes -40.
        x = row.x * s + sin360(e.own, row.sine * s) * e.sword_reach;
        y = row.y + cos360(e.own, row.cosine * s) * e.sword_reach;
    }
    e.call(fn_draw_sprite_ext, row.sprite, frame, e.hero_x + x, e.hero_y + y, s, 1, row.rotation * s, kWhite,
           1);
}

} // namespace game::player::player_vision_draw_weapons

namespace game::player {

void VisionDrawSword(VisionDraw& e) {
    using namespace game::player::player_vision_draw_weapons;
    const double sword = e.of(obj_player)[sw_num];
    // Each sword has two neighbouring frames: number 4 uses 8 and 9. These and the reach are set
    // before the early return and are needed again by VisionDrawBody, so this stage has to run
    // first.
    e.sword_frame_a = sword * 2;
    e.sword_frame_b = sword * 2 + 1;
    e.sword_reach = e.of(obj_player)[sw_reach_temp] - 42;
    if (e.stop_pose) return;
    const double pose = e[bv_sprite_index], i = e[bv_image_index], s = e[bv_image_xscale];
    for (const BehindGroup& group : kBehindGroups) {
        // The scan goes on after a match, because the attack poses have to reach both A and J.
        if (!group.poses.Has(pose)) continue;
        BehindOffsets(e, group.group, pose, i);
        if (group.group == Group::J) {
            ReachEffect(e, i, s);
            continue;
        }
        // Every row that fits is drawn, so overlapping ranges within a group would show two swords
        // at once. The ranges in the table do not overlap.
        for (const BehindRow& row : kBehindRows) {
            if (row.group != group.group || !row.range.Holds(i)) continue;
            if (row.notPose3 && Eq(e.of(obj_player)[sw_pose], 3)) continue;
            BehindRowDraw(e, row, s);
        }
    }
}

void VisionDrawBody(VisionDraw& e) {
    using namespace game::player::player_vision_draw_weapons;
    // Unlike the sword, which is drawn in plain white, the body takes the instance's blend colour.
    e.body_blend = e[bv_image_blend];
    const double pose = e[bv_sprite_index], i = e[bv_image_index], s = e[bv_image_xscale];
    const double yscale = e[bv_image_yscale], tilt = e[slope];
    // Drawn over whatever the anchor and sword stages left on the surface, which is what puts
    // those pieces behind her. The tilt is the second-jump slope that Trail sets.
    e.call(fn_draw_sprite_ext, pose, i, e.hero_x, e.hero_y, s, yscale, tilt, e.body_blend, 1);
    // The mantle is the sprite named after the pose with "_mantle" added.
    CValue name = e.call(fn_string, e.call(fn_sprite_get_name, pose));
    name += Text("_mantle");
    // A pose without a mantle sprite yields no valid index, and the existence test then skips the
    // draw. Renaming a pose sprite without its mantle therefore makes the mantle disappear without
    // an error.
    e.mantle_sprite = e.call(fn_asset_get_index, name);
    if (e.call(fn_sprite_exists, e.mantle_sprite))
        e.call(fn_draw_sprite_ext, e.mantle_sprite, i, e.hero_x, e.hero_y, s, yscale, tilt,
               double(e[mantle_color]), double(e.of(obj_gauge)[gauge_color_change]));
    // In the stop pose the body and mantle still show, but no weapon does.
    if (e.stop_pose) return;
    // The slashes and swords go on last, over body and mantle; for bow poses, which have no rows
    // here, VisionDrawBowArm adds the arm next.
    for (const FrontRow& row : kFrontRows)
        if (row.poses.Has(pose) && row.range.Holds(i)) FrontRowDraw(e, row, i, s);
}

} // namespace game::player
