// Rows 5 and 6 of the heroine's Step: the dark backdrop behind every skill,
// and the four spirit casts. The skill trigger (row 47) sets a cast's flag
// with `skill_stop` and `skill_ignore`; from the next step on the cast plays
// here for its fixed length, pausing the world through the input manager,
// holding her in the casting pose and making the skill's objects at fixed
// counts. Every step of a cast ends her Step.
//
// Must stay true: the flags are tested in the order 0, 1, 2, 3 and one cast
// runs per step; the end test comes before the per-step action, so the
// stone cast's ending step spawns one more stone (with a = 0).
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

constexpr double kCastPose = 163;

// The dark stones' spawning, every sixth step while the count is below 50.
void CastStones(CInstance* self, CInstance* other) {
    Ev e(self, other);
    Add(self, pr_skill02_loop, 1);
    if (!Lt(e[pr_skill02_count], 50) || !Ge(e[pr_skill02_loop], 1)) return;
    const double a = e[pr_skill02_angle];
    e[pr_skill02_loop] = -5;
    e.of(obj_audio_task)[loop_audio_15] = 1;
    const double x = e[bv_x] + cos360(e, 180 * a) * 8 * a;
    const double y = e[bv_y] + 48 + sin360(e, 45 * a) * 24;
    const double depth = OfObject(self, obj_player_vision, bv_depth) + sin360(e, a) * 90;
    const int32_t stone = e.create(x, y, depth, obj_stone_bullet);
    e.of(stone)[wake_speed] = 4 + sin360(e, a);
    e.of(stone)[bv_image_index] = a - std::floor(a / 5) * 5;
    e.of(stone)[serial_number] = a;
    Add(self, pr_skill02_angle, 1);
    Shake(e, 2);
}

// A ring of eight wisps on a circle of 96 about a point 37 above her feet.
void CastWisps(CInstance* self, CInstance* other) {
    Ev e(self, other);
    for (int32_t i = 0; i < 8; ++i) {
        const double x = e[bv_x] + sin360(e, 45 * i) * 96;
        const double y = e[bv_y] - 37 + cos360(e, 45 * i) * 96;
        e.of(e.create(x, y, 0, obj_wisp_bullet))[wake_rot_angle] = 45 * i;
    }
}

void CastWaterWake(CInstance* self, CInstance* other) {
    Ev e(self, other);
    const double dir = e[pr_player_dir];
    const int32_t wake = e.create(e[bv_x] + 64 * dir, e[bv_y] - 48, -100, obj_undi_wake_ob);
    e.of(wake)[bv_image_xscale] = dir;
}

// Ten water shots from the top of the view, in pairs outwards from her,
// each pair 10 steps after the one inside it; the left one of a pair sounds.
void CastWaterRain(CInstance* self, CInstance* other) {
    Ev e(self, other);
    const double top = OfObject(self, obj_gauge, yy);
    for (int32_t k = 0; k < 5; ++k) {
        for (const double side : {1.0, -1.0}) {
            const int32_t shot = e.create(e[bv_x] + side * (16 + 32 * k), top, -100, obj_undi_bullet_ob);
            e.of(shot)[wake_interval] = 10 * k;
            if (side < 0) e.of(shot)[sound] = 1;
        }
    }
}

void CastWhirlwind(CInstance* self, CInstance* other) {
    Ev e(self, other);
    const double dir = e[pr_player_dir];
    const int32_t jin = e.create(e[bv_x] - 64 * dir, e[bv_y] - 160, e[bv_depth] - 1, obj_bullet_jin);
    e.of(jin)[bv_image_xscale] = dir;
}

// The stones wait for this to launch.
void CastLaunchStones(CInstance* self, CInstance*) {
    Ev e(self, nullptr);
    if (Exists(self, obj_stone_bullet)) e.of(obj_stone_bullet)[pr_attack] = 1;
}

void CastStonesEnd(CInstance* self, CInstance* other) {
    Ev e(self, other);
    e[pr_skill02_loop] = 0;
    e[pr_skill02_angle] = 0;
    CastLaunchStones(self, other);
}

using CastAction = void (*)(CInstance* self, CInstance* other);

struct Cast {
    const game::Var& flag;
    const game::Var& counter;
    double length;
    CastAction start;   // at count 1
    CastAction end;     // at the last count
    CastAction perStep; // every step, after the end test
};

const Cast kCasts[] = {
    {pr_skill00, pr_skill00_count, 60, CastWisps, nullptr, nullptr},
    {pr_skill01, pr_skill01_count, 120, CastWaterWake, CastWaterRain, nullptr},
    {pr_skill02, pr_skill02_count, 60, nullptr, CastStonesEnd, CastStones},
    {pr_skill03, pr_skill03_count, 60, CastWhirlwind, CastLaunchStones, nullptr},
};

void CastPlay(CInstance* self, CInstance* other, const Cast& cast) {
    Ev e(self, other);
    Rumble(e, 0, 0.5, 0.5);
    SetPose(kCastPose);
    Add(self, cast.counter, 1);
    if (Is(self, cast.counter, 1)) {
        e.of(obj_input_task)[outpause] = 1;
        if (cast.start != nullptr) cast.start(self, other);
    }
    if (Ge(e[cast.counter], cast.length)) {
        e.of(obj_input_task)[outpause] = 0;
        e[cast.flag] = 0;
        e[pr_skill_stop] = 0;
        e[pr_skill_ignore] = 0;
        e[cast.counter] = 0;
        SetPose(Is(self, pr_ground_D, 0) ? 51 : 6);
        if (cast.end != nullptr) cast.end(self, other);
    }
    if (cast.perStep != nullptr) cast.perStep(self, other);
}

} // namespace

// The backdrop rises to 1 in ten steps while a skill holds her and falls
// back after; it is made once, while the level is still 0.
bool StepSkillBackdrop(StepCall& call) {
    CInstance* self = call.self;
    if (Flag(self, pr_skill_stop)) {
        if (Is(self, pr_skill_black, 0) && !Exists(self, obj_skill_black_feed))
            Create(self, call.other, OfObject(self, obj_gauge, xx), OfObject(self, obj_gauge, yy), 400,
                   obj_skill_black_feed);
        if (Lt(Of(self, pr_skill_black), 1)) Add(self, pr_skill_black, 0.1);
    } else if (Gt(Of(self, pr_skill_black), 0)) {
        Add(self, pr_skill_black, -0.1);
    }
    return false;
}

bool StepSpiritCasts(StepCall& call) {
    for (const Cast& cast : kCasts) {
        if (!Flag(call.self, cast.flag)) continue;
        CastPlay(call.self, call.other, cast);
        return true;
    }
    return false;
}

} // namespace game::player
