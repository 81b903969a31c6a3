// The hovering fliers' shared behaviour (see enemy_flier.h).
#include "game/enemies/common/enemy_flier.h"

#include <utility>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;

namespace game::enemies {

game::Var efl_y_span("y_span"), efl_x_span("x_span");

namespace {} // namespace

void EnemyFlierCreate(Ev& e) {
    e[en_frame_on] = 0;
    e[en_attack] = 0;
    e[e000_attack_count] = e.call(fn_random_range, -200, 100);
    e[e000_random_r] = e.call(fn_random_range, 0, 360);
    e[efl_y_span] = e.call(fn_random_range, -32, 32);
    e[efl_x_span] = e.call(fn_random_range, -96, 96);
    for (const VarCell* v : {&e000_move_dis_x, &e000_move_dis_y, &e000_move_x, &e000_move_y})
        e[*v] = 0;
    e[e000_temp_x] = e[bv_x];
    e[e000_temp_y] = e[bv_y];
}

void EnemyFlierRings(Ev& e, EnemyTrailSixth sixth) {
    const VarCell& last = sixth == EnemyTrailSixth::YScale ? en_afterarray_yscale : en_afterarray_angle;
    const VarCell* const zeroed[] = {&en_afterarray_index, &en_afterarray_image, &en_afterarray_xscale,
                                     &last};
    for (const VarCell* ring : zeroed)
        e[*ring] = game::ArrayLiteral({Real(0)});
    for (const auto& [ring, value] :
         {std::pair{&en_afterarray_x, &bv_x}, std::pair{&en_afterarray_y, &bv_y}}) {
        const ScriptValue at = e[*value];
        e[*ring] = game::ArrayLiteral({Real(0)});
        for (int32_t i = 20; i >= 0; --i)
            e[*ring][i] = at;
    }
}

void EnemyFlierSteer(Ev& e, double bx, double by, double s) {
    const double r = e[e000_random_r];
    e[e000_move_dis_y] = by + e[efl_y_span] + 64 * cos360(e, r);
    e[e000_move_dis_x] = bx + 16 * sin360(e, r) + e[efl_x_span];
    e[e000_move_x] = EnemyEase(e[e000_move_x], e[e000_move_dis_x], e[e000_temp_x], 0.1, s);
    e[e000_move_y] = EnemyEase(e[e000_move_y], e[e000_move_dis_y], e[e000_temp_y], 0.02, s);
}

bool EnemyFlierReady(Ev& e, double px, double py, double s) {
    e[e000_attack_count] += s;
    const double x = e[bv_x], y = e[bv_y];
    if (!(Ge(x, px - 200) && Le(x, px + 200) && Gt(y, py - 160) && Lt(y, py + 96) &&
          Ge(e[e000_attack_count], 150)))
        return false;
    e[e000_attack_count] = 0;
    e[en_attack] = 1;
    return true;
}

void EnemyFlierDrift(Ev& e, double part, double s) {
    e[e000_random_r] += s;
    e[e000_temp_x] += e[e000_move_x] * part * s;
    e[e000_temp_y] += e[e000_move_y] * part * s;
    e[bv_x] = e[e000_temp_x];
    e[bv_y] = e[e000_temp_y];
}

} // namespace game::enemies
