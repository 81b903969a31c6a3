// Rows 38 and 42 of the heroine's Step: the air-strike flag, which cuts a
// downward strike short when she lands, and the pose of every running
// swing, chosen step by step from where she is (air, crouching, standing or
// walking), the swing's direction, the sword's swing style and which swing
// of a combo it is (`throw_anim`, kept at 0 or 1 here).
//
// Must stay true: a pose that changes here keeps the animation's frame
// position (`anim_frame_con`), so walking during a swing does not restart
// it; a pose already showing is left alone.
#include <cstdint>
#include <iterator>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

constexpr uint8_t kSwingAnyStyle = 0xF;
constexpr uint8_t SwingStyle(int32_t s) {
    return static_cast<uint8_t>(1u << s);
}

// A swing pose in the air, by direction and swing style.
struct SwingAirPose {
    double dirA, dirB;
    uint8_t styles;
    double pose;
};
constexpr SwingAirPose kSwingAirPoses[] = {
    {0, 180, SwingStyle(0), 45},
    {0, 180, SwingStyle(1), 178},
    {0, 180, SwingStyle(2), 191},
    {0, 180, SwingStyle(3), 47},
    {270, 270, SwingStyle(0) | SwingStyle(1) | SwingStyle(3), 174},
    {270, 270, SwingStyle(2), 193},
    {315, 235, SwingStyle(0) | SwingStyle(1) | SwingStyle(3), 49},
    {315, 235, SwingStyle(2), 195},
    {90, 90, kSwingAnyStyle, 184},
    {135, 45, kSwingAnyStyle, 77},
};

// Crouching, by swing style.
struct SwingCrouchPose {
    uint8_t styles;
    double pose;
};
constexpr SwingCrouchPose kSwingCrouchPoses[] = {
    {SwingStyle(0) | SwingStyle(1), 132},
    {SwingStyle(2), 197},
    {SwingStyle(3), 210},
};

// Standing or walking, by swing style and combo form (-1: either form).
struct SwingGroundPose {
    uint8_t styles;
    double form;
    double walking, standing;
};
// The forward swings.
constexpr SwingGroundPose kSwingForwardPoses[] = {
    {SwingStyle(0), 0, 41, 25},    {SwingStyle(0), 1, 43, 27},  {SwingStyle(1), -1, 180, 176},
    {SwingStyle(2), -1, 189, 187}, {SwingStyle(3), -1, 43, 27},
};
// The upward-diagonal swings.
constexpr SwingGroundPose kSwingRisingPoses[] = {
    {kSwingAnyStyle, 0, 79, 73},
    {kSwingAnyStyle, 1, 81, 75},
};

bool SwingStyleIn(Ev& e, uint8_t styles) {
    for (int32_t s = 0; s < 4; ++s)
        if ((styles & SwingStyle(s)) != 0 && Is(e.self, pr_sw_pose, s)) return true;
    return false;
}

// The pose, keeping the frame position when it changes.
void SwingPose(Ev& e, double pose) {
    if (Eq(Pose(e.self), pose)) return;
    SetPose(pose);
    e.of(obj_player_vision)[anim_frame_con] = 1;
}

void SwingGroundPoses(Ev& e, const SwingGroundPose* rows, int32_t count) {
    const bool walking = !Is(e.self, pr_velocity_A, 0);
    for (int32_t i = 0; i < count; ++i) {
        const SwingGroundPose& row = rows[i];
        if (!SwingStyleIn(e, row.styles)) continue;
        if (row.form >= 0 && !Is(e.self, pr_throw_anim, row.form)) continue;
        SwingPose(e, walking ? row.walking : row.standing);
    }
}

void SwingPoseTable(CInstance* self) {
    Ev e(self, nullptr);
    const double dir = e[pr_attack_dir];
    if (!Is(self, pr_ground_D, 0)) {
        for (const SwingAirPose& row : kSwingAirPoses)
            if ((Eq(dir, row.dirA) || Eq(dir, row.dirB)) && SwingStyleIn(e, row.styles))
                SwingPose(e, row.pose);
        return;
    }
    if (Is(self, pr_crouchdown, 1)) {
        for (const SwingCrouchPose& row : kSwingCrouchPoses)
            if (SwingStyleIn(e, row.styles)) SwingPose(e, row.pose);
        return;
    }
    if (Eq(dir, 0) || Eq(dir, 180)) {
        SwingGroundPoses(e, kSwingForwardPoses, static_cast<int32_t>(std::size(kSwingForwardPoses)));
        return;
    }
    if (Eq(dir, 90)) {
        SwingPose(e, 182);
        return;
    }
    if (Is(self, pr_sw_pose, 1) || Is(self, pr_sw_pose, 3)) e[pr_throw_anim] = 0;
    SwingGroundPoses(e, kSwingRisingPoses, static_cast<int32_t>(std::size(kSwingRisingPoses)));
}

} // namespace

bool StepAirStrikeFlag(StepCall& call) {
    CInstance* self = call.self;
    if (!Is(self, pr_ground_D, 0)) {
        Put(self, pr_air_attack, Is(self, pr_attack, 1) ? 1 : 0);
        return false;
    }
    if (!Is(self, pr_air_attack, 1)) return false;
    const double dir = Of(self, pr_attack_dir);
    if ((Eq(dir, 270) || Eq(dir, 235) || Eq(dir, 315)) && Is(self, pr_attack, 1)) {
        SetPose(51);
        SetOf(obj_player_vision, anim_count, Real(0));
        Put(self, pr_attack, 0);
        Put(self, pr_attack_count_E, 0);
    }
    Put(self, pr_air_attack, 0);
    return false;
}

bool StepSwingPoses(StepCall& call) {
    CInstance* self = call.self;
    if (!Is(self, pr_ground_D, 0)) {
        if (!Is(self, pr_attack_dir, 90)) Put(self, pr_throw_anim, 0);
    } else if (Gt(Of(self, pr_throw_anim), 1)) {
        Put(self, pr_throw_anim, 0);
    }
    if (Eq(Pose(self), 49)) Put(self, pr_throw_anim, 1);
    if (Is(self, pr_attack, 1)) SwingPoseTable(self);
    return false;
}

} // namespace game::player
