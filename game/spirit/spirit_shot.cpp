// The spirit's shots (see spirit_shot.h).
#include "game/spirit/spirit_shot.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/spirit/shot_hit.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::spirit::spirit_shot {

using namespace game::scripts;
using namespace game::effects;
using namespace game::weapons;
} // namespace game::spirit::spirit_shot

namespace game::spirit {

namespace {

constexpr double kSpeed = 4, kWindSparkA = 34, kWindSparkB = 35, kFireSpark = 416;

void ShotSpark(Ev& e, const SpiritShotForm& form, double heading, double angle) {
    using namespace game::spirit::spirit_shot;
    double sx = e[bv_x] - 32 * sin360(e, heading);
    double sy = e[bv_y] - 32 * cos360(e, heading);
    const int32_t s = e.create(sx, sy, e[bv_depth] - 10, obj_player_bullet_effect2);
    e.of(s)[bv_image_index] = 0;
    e.of(s)[dir] = heading - 90;
    e.of(s)[move_speed] = 10;
    if (form.fire) {
        e.of(s)[attribute] = 1;
        e.of(s)[bv_sprite_index] = kFireSpark;
        sx += random_range(e, -5, 5);
        e.of(s)[bv_x] = sx;
        sy += random_range(e, -5, 5);
        e.of(s)[bv_y] = sy;
        e.of(s)[bv_image_angle] = angle + 90;
        e.of(s)[bv_image_xscale] = 0.5;
    } else {
        e.of(s)[attribute] = 0;
        const double anim_ = Num(e.call(fn_round, random_range(e, 0, 1)));
        e.of(s)[anim] = anim_;
        e.of(s)[bv_sprite_index] = Eq(anim_, 0) ? kWindSparkA : kWindSparkB;
        e.of(s)[bv_image_angle] = angle;
        e.of(s)[bv_image_xscale] = e[bv_image_xscale];
    }
}

bool ShotSolid(Ev& e) {
    using namespace game::spirit::spirit_shot;
    return Truthy(e.script(vsl_Script_TestCollision, e[bv_x], e[bv_y]));
}

} // namespace

void SpiritShotCreate(Ev& e) {
    using namespace game::spirit::spirit_shot;
    e[des_anim] = 0;
    e[set_dir] = 0;
    e[drill_ring] = 0;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "Collision_map");
    e[count] = 0;
    e[on_air] = 0;
}

void SpiritShotStep(Ev& e, const SpiritShotForm& form) {
    using namespace game::spirit::spirit_shot;
    if (FxPaused(e)) return;
    const double dir = e[set_dir];
    e[bv_image_angle] = dir - 90;
    e[bv_x] += kSpeed * sin360(e, dir);
    e[bv_y] += kSpeed * cos360(e, dir);
    ShotHit(e, SpiritShotRow(e[bv_x], e[bv_y], form.attribute));
    const double angle = e[bv_image_angle];
    if (e[des_anim]) {
        const int32_t end = e.create(e[bv_x] - 16 * sin360(e, dir), e[bv_y] - 16 * cos360(e, dir),
                                     e[bv_depth], obj_total_effect_ob);
        e.of(end)[bv_sprite_index] = form.endSprite;
        e.of(end)[bv_image_angle] = angle;
        e.of(end)[bv_image_xscale] = 0.5;
        e.of(end)[bv_image_yscale] = 0.5;
        e.call(fn_instance_destroy);
    }
    e[drill_ring] -= 1;
    if (Le(e[drill_ring], 0)) {
        ShotSpark(e, form, dir, angle);
        e[drill_ring] = random_range(e, 1, 8);
    }
    if (Truthy(e.script(vsl_Script_frameout, 32, 32))) e.call(fn_instance_destroy);
    e[count] += 1;
    const double count_ = e[count];
    if (Eq(count_, 1)) {
        e[on_air] = ShotSolid(e) ? 1 : 2;
    } else if (Gt(count_, 1)) {
        if (Eq(e[on_air], 1) && !ShotSolid(e)) e[on_air] = 2;
        if (Eq(e[on_air], 2) && ShotSolid(e)) e[des_anim] = 1;
    }
}

} // namespace game::spirit
