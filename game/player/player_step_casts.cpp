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

#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_casts {

constexpr double kPose = 163;

// The dark stones' spawning, every sixth step while the count is below 50.
void Stones(Ev& e) {
    e[skill02_loop] += 1;
    if (!Lt(e[skill02_count], 50) || !Ge(e[skill02_loop], 1)) return;
    const double a = e[skill02_angle];
    e[skill02_loop] = -5;
    e.of(obj_audio_task)[loop_audio_15] = 1;
    const double x = e[bv_x] + cos360(e, 180 * a) * 8 * a;
    const double y = e[bv_y] + 48 + sin360(e, 45 * a) * 24;
    const double depth = e.of(obj_player_vision)[bv_depth] + sin360(e, a) * 90;
    const int32_t stone = e.create(x, y, depth, obj_stone_bullet);
    e.of(stone)[wake_speed] = 4 + sin360(e, a);
    e.of(stone)[bv_image_index] = a - std::floor(a / 5) * 5;
    e.of(stone)[serial_number] = a;
    e[skill02_angle] += 1;
    e.script(vsl_Script_window_shake, 2);
}

// A ring of eight wisps on a circle of 96 about a point 37 above her feet.
void Wisps(Ev& e) {
    for (int32_t i = 0; i < 8; ++i) {
        const double x = e[bv_x] + sin360(e, 45 * i) * 96;
        const double y = e[bv_y] - 37 + cos360(e, 45 * i) * 96;
        e.of(e.create(x, y, 0, obj_wisp_bullet))[wake_rot_angle] = 45 * i;
    }
}

void WaterWake(Ev& e) {
    const double facing = e[player_dir];
    const int32_t wake = e.create(e[bv_x] + 64 * facing, e[bv_y] - 48, -100, obj_undi_wake_ob);
    e.of(wake)[bv_image_xscale] = facing;
}

// Ten water shots from the top of the view, in pairs outwards from her,
// each pair 10 steps after the one inside it; the left one of a pair sounds.
void WaterRain(Ev& e) {
    const double top = e.of(obj_gauge)[yy];
    for (int32_t k = 0; k < 5; ++k) {
        for (const double side : {1.0, -1.0}) {
            const int32_t shot = e.create(e[bv_x] + side * (16 + 32 * k), top, -100, obj_undi_bullet_ob);
            e.of(shot)[wake_interval] = 10 * k;
            if (side < 0) e.of(shot)[sound] = 1;
        }
    }
}

void Whirlwind(Ev& e) {
    const double facing = e[player_dir];
    const int32_t jin = e.create(e[bv_x] - 64 * facing, e[bv_y] - 160, e[bv_depth] - 1, obj_bullet_jin);
    e.of(jin)[bv_image_xscale] = facing;
}

// The stones wait for this to launch.
void LaunchStones(Ev& e) {
    if (Exists(e, obj_stone_bullet)) e.of(obj_stone_bullet)[attack] = 1;
}

void StonesEnd(Ev& e) {
    e[skill02_loop] = 0;
    e[skill02_angle] = 0;
    LaunchStones(e);
}

using Action = void (*)(Ev& e);

struct Cast {
    const game::Var& flag;
    const game::Var& counter;
    double length;
    Action start;   // at count 1
    Action end;     // at the last count
    Action perStep; // every step, after the end test
};

const Cast kCasts[] = {
    {skill00, skill00_count, 60, Wisps, nullptr, nullptr},
    {skill01, skill01_count, 120, WaterWake, WaterRain, nullptr},
    {skill02, skill02_count, 60, nullptr, StonesEnd, Stones},
    {skill03, skill03_count, 60, Whirlwind, LaunchStones, nullptr},
};

void Play(Ev& e, const Cast& cast) {
    e.script(vsl_Script_xinput_pad_shake, 0, 0.5, 0.5);
    e.of(obj_player_vision)[sprite_anim] = kPose;
    e[cast.counter] += 1;
    if (Eq(e[cast.counter], 1)) {
        e.of(obj_input_task)[outpause] = 1;
        if (cast.start != nullptr) cast.start(e);
    }
    if (Ge(e[cast.counter], cast.length)) {
        e.of(obj_input_task)[outpause] = 0;
        e[cast.flag] = 0;
        e[skill_stop] = 0;
        e[skill_ignore] = 0;
        e[cast.counter] = 0;
        e.of(obj_player_vision)[sprite_anim] = Eq(e[ground_D], 0) ? 51 : 6;
        if (cast.end != nullptr) cast.end(e);
    }
    if (cast.perStep != nullptr) cast.perStep(e);
}

} // namespace game::player::player_step_casts

namespace game::player {

// The backdrop rises to 1 in ten steps while a skill holds her and falls
// back after; it is made once, while the level is still 0.
bool StepSkillBackdrop(StepCall& e) {
    if (e[skill_stop]) {
        if (Eq(e[skill_black], 0) && !Exists(e, obj_skill_black_feed))
            e.create(e.of(obj_gauge)[xx], e.of(obj_gauge)[yy], 400, obj_skill_black_feed);
        if (Lt(e[skill_black], 1)) e[skill_black] += 0.1;
    } else if (Gt(e[skill_black], 0)) {
        e[skill_black] -= 0.1;
    }
    return false;
}

bool StepSpiritCasts(StepCall& e) {
    using namespace game::player::player_step_casts;
    for (const Cast& cast : kCasts) {
        if (!e[cast.flag]) continue;
        Play(e, cast);
        return true;
    }
    return false;
}

} // namespace game::player
