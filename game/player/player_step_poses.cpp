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

#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_poses {

constexpr uint8_t kAnyStyle = 0xF;
constexpr uint8_t Style(int32_t s) {
    return static_cast<uint8_t>(1u << s);
}

// A swing pose in the air, by direction and swing style.
struct AirPose {
    double dirA, dirB;
    uint8_t styles;
    double pose;
};
constexpr AirPose kAirPoses[] = {
    {0, 180, Style(0), 45},
    {0, 180, Style(1), 178},
    {0, 180, Style(2), 191},
    {0, 180, Style(3), 47},
    {270, 270, Style(0) | Style(1) | Style(3), 174},
    {270, 270, Style(2), 193},
    {315, 235, Style(0) | Style(1) | Style(3), 49},
    {315, 235, Style(2), 195},
    {90, 90, kAnyStyle, 184},
    {135, 45, kAnyStyle, 77},
};

// Crouching, by swing style.
struct CrouchPose {
    uint8_t styles;
    double pose;
};
constexpr CrouchPose kCrouchPoses[] = {
    {Style(0) | Style(1), 132},
    {Style(2), 197},
    {Style(3), 210},
};

// Standing or walking, by swing style and combo form (-1: either form).
struct GroundPose {
    uint8_t styles;
    double form;
    double walking, standing;
};
// The forward swings.
constexpr GroundPose kForwardPoses[] = {
    {Style(0), 0, 41, 25},    {Style(0), 1, 43, 27},  {Style(1), -1, 180, 176},
    {Style(2), -1, 189, 187}, {Style(3), -1, 43, 27},
};
// The upward-diagonal swings.
constexpr GroundPose kRisingPoses[] = {
    {kAnyStyle, 0, 79, 73},
    {kAnyStyle, 1, 81, 75},
};

bool StyleIn(Ev& e, uint8_t styles) {
    for (int32_t s = 0; s < 4; ++s)
        if ((styles & Style(s)) != 0 && Eq(e[sw_pose], s)) return true;
    return false;
}

// The pose, keeping the frame position when it changes.
void Pose(Ev& e, double pose) {
    if (Eq(e.of(obj_player_vision)[sprite_anim], pose)) return;
    e.of(obj_player_vision)[sprite_anim] = pose;
    e.of(obj_player_vision)[anim_frame_con] = 1;
}

void GroundPoses(Ev& e, const GroundPose* rows, int32_t count) {
    const bool walking = !Eq(e[velocity_A], 0);
    for (int32_t i = 0; i < count; ++i) {
        const GroundPose& row = rows[i];
        if (!StyleIn(e, row.styles)) continue;
        if (row.form >= 0 && !Eq(e[throw_anim], row.form)) continue;
        Pose(e, walking ? row.walking : row.standing);
    }
}

void PoseTable(Ev& e) {
    const double dir = e[attack_dir];
    if (!Eq(e[ground_D], 0)) {
        for (const AirPose& row : kAirPoses)
            if ((Eq(dir, row.dirA) || Eq(dir, row.dirB)) && StyleIn(e, row.styles)) Pose(e, row.pose);
        return;
    }
    if (Eq(e[crouchdown], 1)) {
        for (const CrouchPose& row : kCrouchPoses)
            if (StyleIn(e, row.styles)) Pose(e, row.pose);
        return;
    }
    if (Eq(dir, 0) || Eq(dir, 180)) {
        GroundPoses(e, kForwardPoses, static_cast<int32_t>(std::size(kForwardPoses)));
        return;
    }
    if (Eq(dir, 90)) {
        Pose(e, 182);
        return;
    }
    if (Eq(e[sw_pose], 1) || Eq(e[sw_pose], 3)) e[throw_anim] = 0;
    GroundPoses(e, kRisingPoses, static_cast<int32_t>(std::size(kRisingPoses)));
}

} // namespace game::player::player_step_poses

namespace game::player {

bool StepAirStrikeFlag(StepCall& e) {
    if (!Eq(e[ground_D], 0)) {
        e[air_attack] = Eq(e[attack], 1) ? 1 : 0;
        return false;
    }
    if (!Eq(e[air_attack], 1)) return false;
    const double dir = e[attack_dir];
    if ((Eq(dir, 270) || Eq(dir, 235) || Eq(dir, 315)) && Eq(e[attack], 1)) {
        e.of(obj_player_vision)[sprite_anim] = 51;
        e.of(obj_player_vision)[anim_count] = 0;
        e[attack] = 0;
        e[attack_count_E] = 0;
    }
    e[air_attack] = 0;
    return false;
}

bool StepSwingPoses(StepCall& e) {
    using namespace game::player::player_step_poses;
    if (!Eq(e[ground_D], 0)) {
        if (!Eq(e[attack_dir], 90)) e[throw_anim] = 0;
    } else if (Gt(e[throw_anim], 1)) {
        e[throw_anim] = 0;
    }
    if (Eq(e.of(obj_player_vision)[sprite_anim], 49)) e[throw_anim] = 1;
    if (Eq(e[attack], 1)) PoseTable(e);
    return false;
}

} // namespace game::player
