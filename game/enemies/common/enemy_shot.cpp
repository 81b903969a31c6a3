// What the straight shots of the enemies share (see enemy_shot.h).
#include "game/enemies/common/enemy_shot.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;

namespace game::enemies {

game::Var es_first_count("first_count"), es_first_col("first_col");

bool EnemyShotHitsWall(CInstance* self, CInstance* other) {
    const double lived = NumSelf(self, es_first_count) + 1;
    Set(self, es_first_count, Real(lived));
    if (Eq(lived, 1)) Set(self, es_first_col, Real(1));
    const bool solid = EnemySolid(self, other, NumSelf(self, bv_x), NumSelf(self, bv_y));
    if (Eq(NumSelf(self, es_first_col), 1)) {
        if (!solid) Set(self, es_first_col, Real(0));
        return false;
    }
    return solid;
}

int32_t EnemyShotEffect(CInstance* self, CInstance* other, double sprite) {
    const double x = NumSelf(self, bv_x) + Num(Call(self, other, fn_random_range, Real(-24), Real(24)));
    const double y = NumSelf(self, bv_y) + Num(Call(self, other, fn_random_range, Real(-24), Real(24)));
    const int32_t effect = IdOf(Call(self, other, fn_instance_create_depth, Real(x), Real(y),
                                     Real(NumSelf(self, bv_depth) - 20), Real(obj_total_effect_ob)));
    SetOf(effect, bv_sprite_index, Real(sprite));
    return effect;
}

void EnemyShotSpark(CInstance* self, CInstance* other, double sprite) {
    const int32_t effect = EnemyShotEffect(self, other, sprite);
    const double coin = Num(Call(self, other, fn_round, Call(self, other, fn_random_range, Real(0), Real(1))));
    SetOf(effect, bv_image_xscale, Real((coin - 0.5) * 2));
}

} // namespace game::enemies
