// The hovering fliers' shared behaviour (see enemy_flier.h).
#include "game/enemies/common/enemy_flier.h"

#include <cmath>
#include <utility>

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies {

// Moves the fliers in two stages: steering turns an aim point into the velocities move_x and
// move_y, and the drift adds these to the base position temp_x, temp_y and copies it to the body.
// The station must be set first, since it supplies that base and the random offsets. Two attack
// tests share attack_count, which must reach 150 before either sets attack to 1.
game::Var attack_count2("attack_count2"), attack_count3("attack_count3"), huwahuwa_round2("huwahuwa_round2");

} // namespace game::enemies

namespace game::enemies::enemy_flier {
using namespace game::scripts;

// Is the line of fire clear? The points 16 below, right of and above a
// centre 26 ahead and 3 below it (the fourth side is not tested).
bool MuzzleClear(Ev& e) {
    // Ahead is against the sign of the x scale: at scale 1 the centre lies 26 to the left.
    const double cx = e[bv_x] - 26 * e[bv_image_xscale], cy = e[bv_y] + 3;
    for (int32_t i = 0; i < 3; ++i)
        if (EnemySolid(e, cx + sin360(e, i * 90) * 16, cy + cos360(e, i * 90) * 16)) return false;
    return true;
}

} // namespace game::enemies::enemy_flier

namespace game::enemies {

void EnemyFlierCreate(Ev& e) {
    using namespace game::enemies::enemy_flier;
    e[frame_on] = 0;
    e[attack] = 0;
    EnemyFlierStation(e);
}

void EnemyFlierStation(Ev& e) {
    using namespace game::enemies::enemy_flier;
    // The random start spreads the first attacks: at s 1 the count needs about 50 to 350 steps to
    // reach 150.
    e[attack_count] = random_range(e, -200, 100);
    e[random_r_] = random_range(e, 0, 360);
    e[y_span] = random_range(e, -32, 32);
    e[x_span] = random_range(e, -96, 96);
    for (const VarCell* v : {&move_dis_x, &move_dis_y, &move_x, &move_y})
        e[*v] = 0;
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
}

void EnemyFlierRings(Ev& e, EnemyTrailSixth sixth) {
    using namespace game::enemies::enemy_flier;
    // Just one of the two rings is reset; the other keeps whatever it held.
    const VarCell& last = sixth == EnemyTrailSixth::YScale ? afterarray_yscale : afterarray_angle;
    const VarCell* const zeroed[] = {&afterarray_index, &afterarray_image, &afterarray_xscale, &last};
    for (const VarCell* ring : zeroed)
        e[*ring] = game::ArrayLiteral({0});
    for (const auto& [ring, value] : {std::pair{&afterarray_x, &bv_x}, std::pair{&afterarray_y, &bv_y}}) {
        const ScriptValue at = e[*value];
        e[*ring] = game::ArrayLiteral({0});
        // All 21 entries start at the present position, so no copy in the trail begins at 0. Going
        // down from 20 sizes the array at the first write.
        for (int32_t i = 20; i >= 0; --i)
            e[*ring][i] = at;
    }
}

void EnemyFlierSteer(Ev& e, double bx, double by, double s, bool spans) {
    using namespace game::enemies::enemy_flier;
    const double r = e[random_r_];
    // The aim circles on an ellipse 16 wide and 64 high to each side of its centre as random_r_
    // advances.
    e[move_dis_y] = spans ? by + e[y_span] + 64 * cos360(e, r) : by + 64 * cos360(e, r);
    e[move_dis_x] = spans ? bx + 16 * sin360(e, r) + e[x_span] : bx + 16 * sin360(e, r);
    e[move_x] = EnemyEase(e[move_x], e[move_dis_x], e[temp_x], 0.1, s);
    e[move_y] = EnemyEase(e[move_y], e[move_dis_y], e[temp_y], 0.02, s);
}

bool EnemyFlierReady(Ev& e, double px, double py, double s) {
    using namespace game::enemies::enemy_flier;
    // The count also runs while she is out of range, so a flier that has waited long enough
    // attacks as soon as she enters the box.
    e[attack_count] += s;
    const double x = e[bv_x], y = e[bv_y];
    if (!(Ge(x, px - 200) && Le(x, px + 200) && Gt(y, py - 160) && Lt(y, py + 96) &&
          Ge(e[attack_count], 150)))
        return false;
    e[attack_count] = 0;
    e[attack] = 1;
    return true;
}

bool EnemyFlierStationHover(Ev& e, double sprite, double s) {
    using namespace game::enemies::enemy_flier;
    e[bv_sprite_index] = sprite;
    e.script(vsl_Script_enemy_direction);
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    // It keeps to the side it faces her from: at scale 1 it aims 160 right of her, with its muzzle
    // to the left.
    EnemyFlierSteer(e, Eq(e[bv_image_xscale], 1) ? px + 160 : px - 160, py - 32, s);
    e[attack_count] += s;
    if (!Lt(std::fabs(e[move_x]), 4)) return false;
    const double y = e[bv_y];
    if (!(MuzzleClear(e) && Ge(e[attack_count], 150) && Le(py - 96, y) && Le(y, py + 32))) return false;
    // Reset only when every test has passed; a blocked shot stays due.
    e[attack_count] = 0;
    e[attack] = 1;
    return true;
}

void EnemyFlierShudder(Ev& e) {
    using namespace game::enemies::enemy_flier;
    const double k = e[huwahuwa_round2];
    // Offsets are taken from the base and stay within 4 pixels, so the shudder never adds up to a
    // drift.
    e[bv_x] = e[temp_x] + sin360(e, k * 8) * (4 * cos360(e, k * 6));
    e[bv_y] = e[temp_y] + sin360(e, k * 12) * (4 * cos360(e, k * 10));
}

void EnemyFlierDrift(Ev& e, double part, double s) {
    using namespace game::enemies::enemy_flier;
    e[random_r_] += s;
    e[temp_x] += e[move_x] * part * s;
    e[temp_y] += e[move_y] * part * s;
    // The body is overwritten from the base, so a move made to bv_x or bv_y alone is lost here.
    e[bv_x] = e[temp_x];
    e[bv_y] = e[temp_y];
}

} // namespace game::enemies
