// The hovering fliers' shared behaviour (see enemy_flier.h).
#include "game/enemies/common/enemy_flier.h"

#include <utility>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::enemy_flier {
using namespace game::scripts;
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
    const VarCell& last = sixth == EnemyTrailSixth::YScale ? afterarray_yscale : afterarray_angle;
    const VarCell* const zeroed[] = {&afterarray_index, &afterarray_image, &afterarray_xscale, &last};
    for (const VarCell* ring : zeroed)
        e[*ring] = game::ArrayLiteral({Real(0)});
    for (const auto& [ring, value] : {std::pair{&afterarray_x, &bv_x}, std::pair{&afterarray_y, &bv_y}}) {
        const ScriptValue at = e[*value];
        e[*ring] = game::ArrayLiteral({Real(0)});
        for (int32_t i = 20; i >= 0; --i)
            e[*ring][i] = at;
    }
}

void EnemyFlierSteer(Ev& e, double bx, double by, double s, bool spans) {
    using namespace game::enemies::enemy_flier;
    const double r = e[random_r_];
    e[move_dis_y] = spans ? by + e[y_span] + 64 * cos360(e, r) : by + 64 * cos360(e, r);
    e[move_dis_x] = spans ? bx + 16 * sin360(e, r) + e[x_span] : bx + 16 * sin360(e, r);
    e[move_x] = EnemyEase(e[move_x], e[move_dis_x], e[temp_x], 0.1, s);
    e[move_y] = EnemyEase(e[move_y], e[move_dis_y], e[temp_y], 0.02, s);
}

bool EnemyFlierReady(Ev& e, double px, double py, double s) {
    using namespace game::enemies::enemy_flier;
    e[attack_count] += s;
    const double x = e[bv_x], y = e[bv_y];
    if (!(Ge(x, px - 200) && Le(x, px + 200) && Gt(y, py - 160) && Lt(y, py + 96) &&
          Ge(e[attack_count], 150)))
        return false;
    e[attack_count] = 0;
    e[attack] = 1;
    return true;
}

void EnemyFlierDrift(Ev& e, double part, double s) {
    using namespace game::enemies::enemy_flier;
    e[random_r_] += s;
    e[temp_x] += e[move_x] * part * s;
    e[temp_y] += e[move_y] * part * s;
    e[bv_x] = e[temp_x];
    e[bv_y] = e[temp_y];
}

} // namespace game::enemies
