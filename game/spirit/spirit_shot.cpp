// The spirit's shots (see spirit_shot.h).
#include "game/spirit/spirit_shot.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/spirit/shot_hit.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::weapons;

namespace game::spirit {

namespace {

constexpr double kSpeed = 4, kWindSparkA = 34, kWindSparkB = 35, kFireSpark = 416;

void ShotSpark(CInstance* self, CInstance* other, const SpiritShotForm& form, double dir, double angle) {
    double sx = NumSelf(self, bv_x) - 32 * WpSin360(self, other, dir);
    double sy = NumSelf(self, bv_y) - 32 * WpCos360(self, other, dir);
    const int32_t s = WpCreate(self, other, sx, sy, NumSelf(self, bv_depth) - 10, obj_player_bullet_effect2);
    SetOf(s, bv_image_index, Real(0));
    SetOf(s, sp_dir, Real(dir - 90));
    SetOf(s, sp_move_speed, Real(10));
    if (form.fire) {
        SetOf(s, sp_attribute, Real(1));
        SetOf(s, bv_sprite_index, Real(kFireSpark));
        sx += WpRandom(self, other, -5, 5);
        SetOf(s, bv_x, Real(sx));
        sy += WpRandom(self, other, -5, 5);
        SetOf(s, bv_y, Real(sy));
        SetOf(s, bv_image_angle, Real(angle + 90));
        SetOf(s, bv_image_xscale, Real(0.5));
    } else {
        SetOf(s, sp_attribute, Real(0));
        const double anim = Num(Call(self, other, fn_round, Real(WpRandom(self, other, 0, 1))));
        SetOf(s, sp_anim, Real(anim));
        SetOf(s, bv_sprite_index, Real(Eq(anim, 0) ? kWindSparkA : kWindSparkB));
        SetOf(s, bv_image_angle, Real(angle));
        SetOf(s, bv_image_xscale, Get(self, bv_image_xscale));
    }
}

bool ShotSolid(CInstance* self, CInstance* other) {
    return Truthy(CallScript(vsl_Script_TestCollision, self, other, Get(self, bv_x), Get(self, bv_y)));
}

} // namespace

void SpiritShotCreate(CInstance* self, CInstance* other) {
    Set(self, sp_des_anim, Real(0));
    Set(self, sp_set_dir, Real(0));
    Set(self, sp_drill_ring, Real(0));
    Set(self, sp_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("Collision_map")));
    Set(self, sp_count, Real(0));
    Set(self, sp_on_air, Real(0));
}

void SpiritShotStep(CInstance* self, CInstance* other, const SpiritShotForm& form) {
    if (WpPaused(self, other)) return;
    const double dir = NumSelf(self, sp_set_dir);
    Set(self, bv_image_angle, Real(dir - 90));
    Set(self, bv_x, Real(NumSelf(self, bv_x) + kSpeed * WpSin360(self, other, dir)));
    Set(self, bv_y, Real(NumSelf(self, bv_y) + kSpeed * WpCos360(self, other, dir)));
    ShotHit(self, other, SpiritShotRow(NumSelf(self, bv_x), NumSelf(self, bv_y), form.attribute));
    const double angle = NumSelf(self, bv_image_angle);
    if (Truthy(Get(self, sp_des_anim))) {
        const int32_t end =
            WpCreate(self, other, NumSelf(self, bv_x) - 16 * WpSin360(self, other, dir),
                     NumSelf(self, bv_y) - 16 * WpCos360(self, other, dir), NumSelf(self, bv_depth), obj_total_effect_ob);
        SetOf(end, bv_sprite_index, Real(form.endSprite));
        SetOf(end, bv_image_angle, Real(angle));
        SetOf(end, bv_image_xscale, Real(0.5));
        SetOf(end, bv_image_yscale, Real(0.5));
        WpDestroy(self, other);
    }
    Set(self, sp_drill_ring, Real(NumSelf(self, sp_drill_ring) - 1));
    if (Le(NumSelf(self, sp_drill_ring), 0)) {
        ShotSpark(self, other, form, dir, angle);
        Set(self, sp_drill_ring, Real(WpRandom(self, other, 1, 8)));
    }
    if (Truthy(CallScript(vsl_Script_frameout, self, other, Real(32), Real(32)))) WpDestroy(self, other);
    Set(self, sp_count, Real(NumSelf(self, sp_count) + 1));
    const double count = NumSelf(self, sp_count);
    if (Eq(count, 1)) {
        Set(self, sp_on_air, Real(ShotSolid(self, other) ? 1 : 2));
    } else if (Gt(count, 1)) {
        if (Eq(NumSelf(self, sp_on_air), 1) && !ShotSolid(self, other)) Set(self, sp_on_air, Real(2));
        if (Eq(NumSelf(self, sp_on_air), 2) && ShotSolid(self, other)) Set(self, sp_des_anim, Real(1));
    }
}

} // namespace game::spirit
