// The hovering fliers' shared behaviour (see enemy_flier.h).
#include "game/enemies/common/enemy_flier.h"

#include <utility>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;

namespace game::enemies {

game::Var efl_y_span("y_span"), efl_x_span("x_span");

namespace {

void FlierAdd(CInstance* self, const VarCell& var, double d) {
    Set(self, var, Real(NumSelf(self, var) + d));
}

} // namespace

void EnemyFlierCreate(CInstance* self, CInstance* other) {
    Set(self, en_frame_on, Real(0));
    Set(self, en_attack, Real(0));
    Set(self, e000_attack_count, Call(self, other, fn_random_range, Real(-200), Real(100)));
    Set(self, e000_random_r, Call(self, other, fn_random_range, Real(0), Real(360)));
    Set(self, efl_y_span, Call(self, other, fn_random_range, Real(-32), Real(32)));
    Set(self, efl_x_span, Call(self, other, fn_random_range, Real(-96), Real(96)));
    for (const VarCell* v : {&e000_move_dis_x, &e000_move_dis_y, &e000_move_x, &e000_move_y})
        Set(self, *v, Real(0));
    Set(self, e000_temp_x, Get(self, bv_x));
    Set(self, e000_temp_y, Get(self, bv_y));
}

void EnemyFlierRings(CInstance* self, EnemyTrailSixth sixth) {
    const VarCell& last = sixth == EnemyTrailSixth::YScale ? en_afterarray_yscale : en_afterarray_angle;
    const VarCell* const zeroed[] = {&en_afterarray_index, &en_afterarray_image, &en_afterarray_xscale, &last};
    for (const VarCell* ring : zeroed)
        Set(self, *ring, game::ArrayLiteral({Real(0)}));
    for (const auto& [ring, value] : {std::pair{&en_afterarray_x, &bv_x}, std::pair{&en_afterarray_y, &bv_y}}) {
        const ScriptValue at = Get(self, *value);
        Set(self, *ring, game::ArrayLiteral({Real(0)}));
        for (int32_t i = 20; i >= 0; --i)
            Set(self, *ring, at, i);
    }
}

void EnemyFlierSteer(CInstance* self, CInstance* other, double bx, double by, double s) {
    const double r = NumSelf(self, e000_random_r);
    Set(self, e000_move_dis_y, Real(by + NumSelf(self, efl_y_span) + 64 * EnemyCos360(self, other, r)));
    Set(self, e000_move_dis_x, Real(bx + 16 * EnemySin360(self, other, r) + NumSelf(self, efl_x_span)));
    Set(self, e000_move_x, Real(EnemyEase(NumSelf(self, e000_move_x), NumSelf(self, e000_move_dis_x),
                                          NumSelf(self, e000_temp_x), 0.1, s)));
    Set(self, e000_move_y, Real(EnemyEase(NumSelf(self, e000_move_y), NumSelf(self, e000_move_dis_y),
                                          NumSelf(self, e000_temp_y), 0.02, s)));
}

bool EnemyFlierReady(CInstance* self, double px, double py, double s) {
    FlierAdd(self, e000_attack_count, s);
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    if (!(Ge(x, px - 200) && Le(x, px + 200) && Gt(y, py - 160) && Lt(y, py + 96) &&
          Ge(NumSelf(self, e000_attack_count), 150)))
        return false;
    Set(self, e000_attack_count, Real(0));
    Set(self, en_attack, Real(1));
    return true;
}

void EnemyFlierDrift(CInstance* self, double part, double s) {
    FlierAdd(self, e000_random_r, s);
    FlierAdd(self, e000_temp_x, NumSelf(self, e000_move_x) * part * s);
    FlierAdd(self, e000_temp_y, NumSelf(self, e000_move_y) * part * s);
    Set(self, bv_x, Get(self, e000_temp_x));
    Set(self, bv_y, Get(self, e000_temp_y));
}

} // namespace game::enemies
