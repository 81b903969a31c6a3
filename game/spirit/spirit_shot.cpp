// The spirit's shots (see spirit_shot.h).
#include "game/spirit/spirit_shot.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/spirit/shot_hit.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::spirit::spirit_shot {
using namespace game::scripts;
using namespace game::weapons;
} // namespace game::spirit::spirit_shot

namespace game::spirit {

namespace {

constexpr double kSpeed = 4, kWindSparkA = 34, kWindSparkB = 35, kFireSpark = 416;

void ShotSpark(Ev& e, const SpiritShotForm& form, double dir, double angle) {
    using namespace game::spirit::spirit_shot;
    double sx = e[bv_x] - 32 * sin360(e, dir);
    double sy = e[bv_y] - 32 * cos360(e, dir);
    const int32_t s = e.create(sx, sy, e[bv_depth] - 10, obj_player_bullet_effect2);
    e.of(s)[bv_image_index] = 0;
    e.of(s)[sp_dir] = dir - 90;
    e.of(s)[sp_move_speed] = 10;
    if (form.fire) {
        e.of(s)[sp_attribute] = 1;
        e.of(s)[bv_sprite_index] = kFireSpark;
        sx += random_range(e, -5, 5);
        e.of(s)[bv_x] = sx;
        sy += random_range(e, -5, 5);
        e.of(s)[bv_y] = sy;
        e.of(s)[bv_image_angle] = angle + 90;
        e.of(s)[bv_image_xscale] = 0.5;
    } else {
        e.of(s)[sp_attribute] = 0;
        const double anim = Num(e.call(fn_round, random_range(e, 0, 1)));
        e.of(s)[sp_anim] = anim;
        e.of(s)[bv_sprite_index] = Eq(anim, 0) ? kWindSparkA : kWindSparkB;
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
    e[sp_des_anim] = 0;
    e[sp_set_dir] = 0;
    e[sp_drill_ring] = 0;
    e[sp_collision_Tiles] = e.call(fn_layer_tilemap_get_id, "Collision_map");
    e[sp_count] = 0;
    e[sp_on_air] = 0;
}

void SpiritShotStep(Ev& e, const SpiritShotForm& form) {
    using namespace game::spirit::spirit_shot;
    if (WpPaused(e)) return;
    const double dir = e[sp_set_dir];
    e[bv_image_angle] = dir - 90;
    e[bv_x] += kSpeed * sin360(e, dir);
    e[bv_y] += kSpeed * cos360(e, dir);
    ShotHit(e, SpiritShotRow(e[bv_x], e[bv_y], form.attribute));
    const double angle = e[bv_image_angle];
    if (e[sp_des_anim]) {
        const int32_t end = e.create(e[bv_x] - 16 * sin360(e, dir), e[bv_y] - 16 * cos360(e, dir),
                                     e[bv_depth], obj_total_effect_ob);
        e.of(end)[bv_sprite_index] = form.endSprite;
        e.of(end)[bv_image_angle] = angle;
        e.of(end)[bv_image_xscale] = 0.5;
        e.of(end)[bv_image_yscale] = 0.5;
        WpDestroy(e);
    }
    e[sp_drill_ring] -= 1;
    if (Le(e[sp_drill_ring], 0)) {
        ShotSpark(e, form, dir, angle);
        e[sp_drill_ring] = random_range(e, 1, 8);
    }
    if (Truthy(e.script(vsl_Script_frameout, 32, 32))) WpDestroy(e);
    e[sp_count] += 1;
    const double count = e[sp_count];
    if (Eq(count, 1)) {
        e[sp_on_air] = ShotSolid(e) ? 1 : 2;
    } else if (Gt(count, 1)) {
        if (Eq(e[sp_on_air], 1) && !ShotSolid(e)) e[sp_on_air] = 2;
        if (Eq(e[sp_on_air], 2) && ShotSolid(e)) e[sp_des_anim] = 1;
    }
}

} // namespace game::spirit
