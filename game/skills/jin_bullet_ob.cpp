// jin_bullet_ob, the wind spirit's storm column: it grows from its base on
// the bottom edge of the view into seven whirling segments, then runs along
// the bottom of the view in its direction, speeding up to 5, until it has
// passed an edge. It strikes every enemy in the strip of the view's height
// above it once every 4 steps (the twin wind bosses' pair for a third),
// shakes the screen every 6 steps and blows its wind sound every 21.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/skills/skill_common.h"
#include "game/spirit/shot_hit.h"
#include "game/system/game_values.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::skills;
using game::weapons::WpCos360;
using game::weapons::WpSin360;

namespace {

constexpr double kStormSound = 24, kStormWindSound = 113, kStormBase = 579, kStormSegment = 580;
constexpr double kStormWhite = 16777215;

// The share of the damage an enemy of a listed object takes.
double StormShare(CInstance* self, CInstance* other, int32_t e, double damage) {
    const ScriptValue table = Get(self, sk_ex_enemy_array);
    const double pairs = Num(Call(self, other, fn_array_length_1d, table)) / 2;
    const double object = SkOf(self, e, bv_object_index);
    for (int32_t j = 0; Lt(j, pairs); ++j)
        if (Eq(object, Num(Get(self, sk_ex_enemy_array, 2 * j))))
            damage *= Num(Get(self, sk_ex_enemy_array, 2 * j + 1));
    return damage;
}

void StormStrike(CInstance* self, CInstance* other) {
    game::spirit::ShotHitRow row;
    row.rectangle = true;
    row.a = SkGet(self, bv_x) - 32;
    row.b = SkGet(self, bv_y) - 360;
    row.c = SkGet(self, bv_x) + 32;
    row.d = SkGet(self, bv_y);
    row.marker = &sk_attack_hit02;
    row.markerName = "attack_hit02";
    row.weightA = 4;
    row.weightB = 1.5;
    row.atkPlus = false;
    row.attribute = 2;
    row.quickHit = SkHitStarted;
    row.damageScale = StormShare;
    game::spirit::ShotHit(self, other, row);
}

// A new segment every 5 steps up to seven; with all seven it runs.
void StormGrowAndRun(CInstance* self, CInstance* other) {
    SkAdd(self, sk_big_count, 1);
    if (Ge(SkGet(self, sk_big_count), 5)) {
        SkPut(self, sk_big_count, 0);
        if (Lt(SkGet(self, sk_big_number), 6)) SkAdd(self, sk_big_number, 1);
    }
    if (!Ge(SkGet(self, sk_big_number), 6)) return;
    SkAdd(self, bv_x, SkGet(self, sk_set_speed) * SkGet(self, sk_set_dir));
    if (Lt(SkGet(self, sk_set_speed), 5)) SkAdd(self, sk_set_speed, 0.1);
    const double xx = SkOf(self, obj_gauge, sk_xx);
    if (Ge(SkGet(self, bv_x), xx + 640 + 64)) game::weapons::WpDestroy(self, other);
    if (Le(SkGet(self, bv_x), xx - 64)) game::weapons::WpDestroy(self, other);
}

} // namespace

void vsl_Object_jin_bullet_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_jin_bullet_ob_PreCreate_0");
    game::weapons::WpPreCreate(self, other);
}

void vsl_Object_jin_bullet_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_jin_bullet_ob_Create_0");
    SkPut(self, sk_set_dir, 1);
    SkPut(self, sk_set_speed, 0);
    SkPut(self, sk_serial_number, SkStageCount(self));
    for (const game::Var* cell : {&sk_hit, &sk_hit_interval, &sk_hit_count, &sk_anim, &sk_big_number, &sk_big_count,
                                  &sk_big_rot, &sk_shake_count, &sk_wind_sound})
        SkPut(self, *cell, 0);
    Call(self, other, fn_audio_play_sound, Real(kStormSound), Real(10), Real(0));
    Set(self, sk_ex_enemy_array,
        game::ArrayLiteral({Real(obj_NSenemy_0_130a), Real(0.33), Real(obj_NSenemy_0_130b), Real(0.33)}));
}

void vsl_Object_jin_bullet_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_jin_bullet_ob_Step_0");
    if (game::weapons::WpPaused(self, other)) return;
    SkPut(self, bv_image_angle, 180);
    if (Eq(SkGet(self, sk_hit), 0)) StormStrike(self, other);
    SkHitCycle(self, 4);
    StormGrowAndRun(self, other);
    SkPut(self, bv_image_yscale, 12);
    SkPut(self, bv_image_xscale, 2);
    SkAdd(self, sk_big_rot, 3);
    SkAdd(self, sk_anim, 0.3);
    if (Ge(SkGet(self, sk_anim), 8)) SkAdd(self, sk_anim, -6);
    SkAdd(self, sk_shake_count, 1);
    if (Ge(SkGet(self, sk_shake_count), 1)) {
        SkPut(self, sk_shake_count, -5);
        CallScript(vsl_Script_window_shake, self, other, Real(1));
    }
    SkAdd(self, sk_wind_sound, 1);
    if (Ge(SkGet(self, sk_wind_sound), 1)) {
        SkPut(self, sk_wind_sound, -20);
        Call(self, other, fn_audio_play_sound, Real(kStormWindSound), Real(10), Real(0));
    }
}

// The base, then the segments stacked 38 apart with their wobble; the
// newest one fades in while it slides up into place.
void vsl_Object_jin_bullet_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_jin_bullet_ob_Draw_0");
    const double x = SkGet(self, bv_x), y = SkGet(self, bv_y), anim = SkGet(self, sk_anim);
    Call(self, other, fn_draw_sprite, Real(kStormBase), Real(anim), Real(x), Real(y));
    const double top = SkGet(self, sk_big_number), rot = SkGet(self, sk_big_rot), count = SkGet(self, sk_big_count);
    const double f = top / 6;
    for (int32_t i = 0; Le(i, top); ++i) {
        const double dx = 16 * f * WpSin360(self, other, 2.5 * rot + 60 * i);
        const double dy = 8 * f * WpCos360(self, other, 1.5 * rot + 45 * i);
        if (Lt(i, top)) {
            Call(self, other, fn_draw_sprite, Real(kStormSegment), Real(anim + i), Real(x + dx),
                 Real(y - 38 * (i + 1) + dy));
        } else {
            Call(self, other, fn_draw_sprite_ext, Real(kStormSegment), Real(anim + i), Real(x + dx),
                 Real(y - 38 * (i + 1) + 10 - count + dy), Real(1), Real(1), Real(0), Real(kStormWhite),
                 Real(0.1 * count));
        }
    }
}
