// rotgia_weapon, the rotating gear, and rotgia_knife, its two knives. The
// gear rides 28 pixels above the heroine, grows in, sets out its knives at
// the ends of its turning axis, spins them up and cuts every enemy in its
// 40-pixel circle (a 10-pixel jolt towards each, then five steps without
// tests); after 300 steps it recalls the knives, shrinks and is gone at
// step 321. Each knife grows, slides out along its arm, orbits with the
// first gear and cuts with a small circle of its own and its own pause.
//
// Angles place a point at (x + d sin360(a), y + d cos360(a)): 90 is to the
// right, 180 above.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/skills/skill_common.h"
#include "game/spirit/shot_hit.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::skills;
using game::weapons::WpCos360;
using game::weapons::WpCreate;
using game::weapons::WpDestroy;
using game::weapons::WpPaused;
using game::weapons::WpPreCreate;
using game::weapons::WpSin360;

namespace {

game::Var gear_size("size"), gear_rot_dir("rot_dir"), gear_rot_speed("rot_speed"), gear_knife_on("knife_on"),
    gear_des("des"), gear_collision_interval("collision_interval"), gear_interval_count("interval_count"),
    gear_number("number"), gear_pos("pos");

double GearNum(CInstance* self, const VarCell& var) {
    return Num(Get(self, var));
}
void GearPut(CInstance* self, const VarCell& var, double value) {
    Set(self, var, Real(value));
}
void GearSound(CInstance* self, CInstance* other, double sound) {
    Call(self, other, fn_audio_play_sound, Real(sound), Real(10), Real(0));
}

// The jolt: 10 pixels towards the enemy, the y part from the moved x.
void GearJolt(CInstance* self, CInstance* other, int32_t e) {
    const double ex = NumOf(self, e, bv_x), ey = NumOf(self, e, bv_y);
    const auto towards = [&] {
        return Num(Call(self, other, fn_point_direction, Get(self, bv_x), Get(self, bv_y), Real(ex), Real(ey)));
    };
    GearPut(self, bv_x, GearNum(self, bv_x) + 10 * WpSin360(self, other, towards() + 90));
    GearPut(self, bv_y, GearNum(self, bv_y) + 10 * WpCos360(self, other, towards() + 90));
}
void GearPause(CInstance* self, CInstance* other, int32_t) {
    GearPut(self, gear_collision_interval, 1);
    CallScript(vsl_Script_window_shake, self, other, Real(1));
}

// One run of the shot hit procedure for the gear (flat 0.2, kind 6) or a
// knife (0.9, kind 7) about (cx, cy).
void GearCut(CInstance* self, CInstance* other, double cx, double cy, double r, double flat, double kind) {
    if (!Eq(GearNum(self, gear_collision_interval), 0)) return;
    game::spirit::ShotHitRow row;
    row.a = cx;
    row.b = cy;
    row.c = r;
    row.margin = 10;
    row.swordOnly = false;
    row.attributeDamage = false;
    row.flat = flat;
    row.hitKind = kind;
    row.statusPanel = false;
    row.overlapCount = true;
    row.afterMarks = GearJolt;
    row.hitAction = GearPause;
    game::spirit::ShotHit(self, other, row);
}
void GearHitPause(CInstance* self) {
    if (!Truthy(Get(self, gear_collision_interval))) return;
    GearPut(self, gear_interval_count, GearNum(self, gear_interval_count) + 1);
    if (Gt(GearNum(self, gear_interval_count), 5)) {
        GearPut(self, gear_interval_count, 0);
        GearPut(self, gear_collision_interval, 0);
    }
}

void GearGrowth(CInstance* self, CInstance* other) {
    const double size = GearNum(self, gear_size);
    if (Truthy(Get(self, gear_des))) {
        if (Gt(size, 0))
            GearPut(self, gear_size, size - 0.1);
        else
            WpDestroy(self, other);
    } else if (Lt(size, 1)) {
        GearPut(self, gear_size, size + 0.1);
    } else if (Eq(GearNum(self, gear_knife_on), 0)) {
        GearSound(self, other, 70);
        GearSound(self, other, 111);
        GearPut(self, gear_knife_on, 1);
        const double x = GearNum(self, bv_x), y = GearNum(self, bv_y);
        for (auto [dx, number] : {std::pair{45.0, 0.0}, std::pair{-45.0, 1.0}}) {
            const int32_t k = WpCreate(self, other, x + dx, y, 45, obj_rotgia_knife);
            SetOf(k, gear_number, Real(number));
            SetOf(k, bv_image_xscale, Real(0));
            SetOf(k, bv_image_yscale, Real(0));
        }
    }
}

} // namespace

void vsl_Object_rotgia_weapon_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rotgia_weapon_PreCreate_0");
    WpPreCreate(self, other);
}

void vsl_Object_rotgia_weapon_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_rotgia_weapon_Create_0");
    for (auto [var, value] : {std::pair<const VarCell*, double>{&gear_size, 0}, {&gear_rot_dir, 90},
                              {&gear_rot_speed, 0}, {&gear_knife_on, 0}, {&sk_count, 0}, {&sk_shake_count, 0},
                              {&gear_des, 0}, {&gear_collision_interval, 0}, {&gear_interval_count, 0}})
        GearPut(self, *var, value);
}

void vsl_Object_rotgia_weapon_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rotgia_weapon_Step_0");
    if (WpPaused(self, other)) return;
    GearPut(self, sk_count, GearNum(self, sk_count) + 1);
    GearGrowth(self, other);
    GearPut(self, bv_depth, 50);
    const double count = GearNum(self, sk_count);
    if (Ge(count, 20)) {
        if (Lt(GearNum(self, gear_rot_speed), 5)) GearPut(self, gear_rot_speed, GearNum(self, gear_rot_speed) + 0.05);
        GearPut(self, gear_rot_dir, GearNum(self, gear_rot_dir) + GearNum(self, gear_rot_speed));
    }
    GearPut(self, bv_x, NumOf(self, obj_player, bv_x));
    GearPut(self, bv_y, NumOf(self, obj_player, bv_y) - (Le(GearNum(self, sk_shake_count), 1) ? 28 : 29));
    GearPut(self, sk_shake_count, GearNum(self, sk_shake_count) + 1);
    if (Gt(GearNum(self, sk_shake_count), 3)) GearPut(self, sk_shake_count, 0);
    if (Ge(count, 300) && Truthy(Call(self, other, fn_instance_exists, Real(obj_rotgia_knife))))
        SetOf(obj_rotgia_knife, gear_des, Real(1));
    if (Ge(count, 310)) GearPut(self, gear_des, 1);
    if (Eq(count, 310)) GearSound(self, other, 111);
    GearCut(self, other, GearNum(self, bv_x), GearNum(self, bv_y), 40, 0.2, 6);
    GearHitPause(self);
}

void vsl_Object_rotgia_weapon_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rotgia_weapon_Draw_0");
    const double x = GearNum(self, bv_x), y = GearNum(self, bv_y), size = GearNum(self, gear_size);
    const double rot = GearNum(self, gear_rot_dir), r = 45 * size;
    const auto at = [&](double a, double d) {
        return std::pair{x + d * WpSin360(self, other, a), y + d * WpCos360(self, other, a)};
    };
    const auto ext = [&](double sprite, double frameIndex, std::pair<double, double> p, double scale, double angle) {
        Call(self, other, fn_draw_sprite_ext, Real(sprite), Real(frameIndex), Real(p.first), Real(p.second),
             Real(scale), Real(scale), Real(angle), Real(16777215), Real(1));
    };
    ext(93, 0, {x, y}, size, 90 - 90 * size);
    ext(95, 0, at(rot, r), 1, 22.5 + 4 * rot);
    ext(95, 0, at(rot + 180, r), 1, 22.5 + 4 * rot);
    ext(95, 3, at(rot, r + 11), 1, rot);
    ext(95, 3, at(rot + 180, r + 11), 1, rot - 180);
    for (double a : {rot, rot + 180}) {
        const auto p = at(a, r);
        Call(self, other, fn_draw_sprite, Real(95), Real(1), Real(p.first), Real(p.second));
    }
}

void vsl_Object_rotgia_knife_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rotgia_knife_PreCreate_0");
    WpPreCreate(self, other);
}

void vsl_Object_rotgia_knife_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_rotgia_knife_Create_0");
    for (auto [var, value] : {std::pair<const VarCell*, double>{&gear_number, 0}, {&gear_size, 0}, {&gear_pos, 0},
                              {&gear_des, 0}, {&gear_collision_interval, 0}, {&gear_interval_count, 0}})
        GearPut(self, *var, value);
}

void vsl_Object_rotgia_knife_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rotgia_knife_Step_0");
    if (WpPaused(self, other)) return;
    const double size = GearNum(self, gear_size), pos = GearNum(self, gear_pos);
    if (Truthy(Get(self, gear_des))) {
        if (Gt(pos, 0))
            GearPut(self, gear_pos, pos - 0.2);
        else if (Gt(size, 0))
            GearPut(self, gear_size, size - 0.2);
        else
            WpDestroy(self, other);
    } else if (Lt(size, 1)) {
        GearPut(self, gear_size, size + 0.2);
    } else if (Lt(pos, 1)) {
        GearPut(self, gear_pos, pos + 0.2);
    }
    GearPut(self, bv_image_xscale, GearNum(self, gear_size));
    GearPut(self, bv_image_yscale, GearNum(self, gear_size));
    const double rot = NumOf(self, obj_rotgia_weapon, gear_rot_dir);
    const double a = Eq(GearNum(self, gear_number), 1) ? rot : rot + 180;
    const double d = 36 + 11 * GearNum(self, gear_pos);
    GearPut(self, bv_x, NumOf(self, obj_rotgia_weapon, bv_x) + d * WpSin360(self, other, a));
    GearPut(self, bv_y, NumOf(self, obj_rotgia_weapon, bv_y) + d * WpCos360(self, other, a));
    GearPut(self, bv_image_angle, a);
    const double x = GearNum(self, bv_x), y = GearNum(self, bv_y);
    GearCut(self, other, x + 13 * WpSin360(self, other, a), y + 13 * WpCos360(self, other, a), 13, 0.9, 7);
    GearHitPause(self);
}

void vsl_Object_rotgia_knife_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_rotgia_knife_Draw_0");
    Call(self, other, game::weapons::wpf_draw_self);
}
