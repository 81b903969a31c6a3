// What the straight shots of the enemies share (see enemy_shot.h).
#include "game/enemies/common/enemy_shot.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;

namespace game::enemies {

game::Var es_first_count("first_count"), es_first_col("first_col");

namespace {

game::Var es_volume_1515("volume_1515");
game::Builtin es_point_distance("point_distance");

} // namespace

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

void EnemyShotKnockback(CInstance* self, double h) {
    double side = 0;
    if (!(Lt(-0.5, h) && Lt(h, 0.5))) side = Gt(h, 0) ? -1 : 1;
    Set(self, en_knockback_dir, Real(side));
}

void EnemyShotHum(CInstance* self, CInstance* other, double px, double py) {
    const double distance =
        Num(Call(self, other, es_point_distance, Get(self, bv_x), Get(self, bv_y), Real(px), Real(py)));
    double volume = (600 - distance) * 0.16;
    if (Ge(volume, 100)) volume = 100;
    if (Le(volume, 0)) volume = 0;
    if (Lt(NumOf(self, obj_audio_task, es_volume_1515), volume)) SetOf(obj_audio_task, es_volume_1515, Real(volume));
}

} // namespace game::enemies
