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

namespace game::skills::rotgia_weapon {

using namespace game::scripts;
using namespace game::skills;
using game::weapons::WpCos360;
using game::weapons::WpCreate;
using game::weapons::WpDestroy;
using game::weapons::WpPaused;
using game::weapons::WpPreCreate;
using game::weapons::WpSin360;

game::Var gear_size("size"), gear_rot_dir("rot_dir"), gear_rot_speed("rot_speed"), gear_knife_on("knife_on"),
    gear_des("des"), gear_collision_interval("collision_interval"), gear_interval_count("interval_count"),
    gear_number("number"), gear_pos("pos");

void GearSound(Ev& e, double sound) {
    e.call(fn_audio_play_sound, sound, 10, 0);
}

// The jolt: 10 pixels towards the enemy, the y part from the moved x.
void GearJolt(CInstance* self, CInstance* other, int32_t e_) {
    Ev e(self, other);
    const double ex = e.of(e_)[bv_x], ey = e.of(e_)[bv_y];
    const auto towards = [&] { return Num(e.call(fn_point_direction, e[bv_x], e[bv_y], ex, ey)); };
    e[bv_x] = e[bv_x] + 10 * sin360(e, towards() + 90);
    e[bv_y] = e[bv_y] + 10 * cos360(e, towards() + 90);
}
void GearPause(CInstance* self, CInstance* other, int32_t) {
    Ev e(self, other);
    e[gear_collision_interval] = 1;
    e.script(vsl_Script_window_shake, 1);
}

// One run of the shot hit procedure for the gear (flat 0.2, kind 6) or a
// knife (0.9, kind 7) about (cx, cy).
void GearCut(Ev& e, double cx, double cy, double r, double flat, double kind) {
    if (!Eq(e[gear_collision_interval], 0)) return;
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
    game::spirit::ShotHit(e, row);
}
void GearHitPause(Ev& e) {
    if (!e[gear_collision_interval]) return;
    e[gear_interval_count] += 1;
    if (Gt(e[gear_interval_count], 5)) {
        e[gear_interval_count] = 0;
        e[gear_collision_interval] = 0;
    }
}

void GearGrowth(Ev& e) {
    const double size = e[gear_size];
    if (e[gear_des]) {
        if (Gt(size, 0))
            e[gear_size] = size - 0.1;
        else
            WpDestroy(e);
    } else if (Lt(size, 1)) {
        e[gear_size] = size + 0.1;
    } else if (Eq(e[gear_knife_on], 0)) {
        GearSound(e, 70);
        GearSound(e, 111);
        e[gear_knife_on] = 1;
        const double x = e[bv_x], y = e[bv_y];
        for (auto [dx, number] : {std::pair{45.0, 0.0}, std::pair{-45.0, 1.0}}) {
            const int32_t k = e.create(x + dx, y, 45, obj_rotgia_knife);
            e.of(k)[gear_number] = number;
            e.of(k)[bv_image_xscale] = 0;
            e.of(k)[bv_image_yscale] = 0;
        }
    }
}

} // namespace game::skills::rotgia_weapon

void vsl_Object_rotgia_weapon_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::skills::rotgia_weapon;
    CFrame frame(__func__);
    Ev e(self, other);
    WpPreCreate(e);
}

void vsl_Object_rotgia_weapon_Create_0(CInstance* self, CInstance*) {
    using namespace game::skills::rotgia_weapon;
    CFrame frame(__func__);
    Ev e(self, nullptr);
    for (auto [var, value] : {std::pair<const VarCell*, double>{&gear_size, 0},
                              {&gear_rot_dir, 90},
                              {&gear_rot_speed, 0},
                              {&gear_knife_on, 0},
                              {&sk_count, 0},
                              {&sk_shake_count, 0},
                              {&gear_des, 0},
                              {&gear_collision_interval, 0},
                              {&gear_interval_count, 0}})
        e[*var] = value;
}

void vsl_Object_rotgia_weapon_Step_0(CInstance* self, CInstance* other) {
    using namespace game::skills::rotgia_weapon;
    CFrame frame(__func__);
    Ev e(self, other);
    if (WpPaused(e)) return;
    e[sk_count] += 1;
    GearGrowth(e);
    e[bv_depth] = 50;
    const double count = e[sk_count];
    if (Ge(count, 20)) {
        if (Lt(e[gear_rot_speed], 5)) e[gear_rot_speed] += 0.05;
        e[gear_rot_dir] += e[gear_rot_speed];
    }
    e[bv_x] = double(e.of(obj_player)[bv_x]);
    e[bv_y] = e.of(obj_player)[bv_y] - (Le(e[sk_shake_count], 1) ? 28 : 29);
    e[sk_shake_count] += 1;
    if (Gt(e[sk_shake_count], 3)) e[sk_shake_count] = 0;
    if (Ge(count, 300) && e.call(fn_instance_exists, obj_rotgia_knife)) e.of(obj_rotgia_knife)[gear_des] = 1;
    if (Ge(count, 310)) e[gear_des] = 1;
    if (Eq(count, 310)) GearSound(e, 111);
    GearCut(e, e[bv_x], e[bv_y], 40, 0.2, 6);
    GearHitPause(e);
}

void vsl_Object_rotgia_weapon_Draw_0(CInstance* self, CInstance* other) {
    using namespace game::skills::rotgia_weapon;
    CFrame frame(__func__);
    Ev e(self, other);
    const double x = e[bv_x], y = e[bv_y], size = e[gear_size];
    const double rot = e[gear_rot_dir], r = 45 * size;
    const auto at = [&](double a, double d) { return std::pair{x + d * sin360(e, a), y + d * cos360(e, a)}; };
    const auto ext = [&](double sprite, double frameIndex, std::pair<double, double> p, double scale,
                         double angle) {
        e.call(fn_draw_sprite_ext, sprite, frameIndex, p.first, p.second, scale, scale, angle, 16777215, 1);
    };
    ext(93, 0, {x, y}, size, 90 - 90 * size);
    ext(95, 0, at(rot, r), 1, 22.5 + 4 * rot);
    ext(95, 0, at(rot + 180, r), 1, 22.5 + 4 * rot);
    ext(95, 3, at(rot, r + 11), 1, rot);
    ext(95, 3, at(rot + 180, r + 11), 1, rot - 180);
    for (double a : {rot, rot + 180}) {
        const auto p = at(a, r);
        e.call(fn_draw_sprite, 95, 1, p.first, p.second);
    }
}

void vsl_Object_rotgia_knife_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::skills::rotgia_weapon;
    CFrame frame(__func__);
    Ev e(self, other);
    WpPreCreate(e);
}

void vsl_Object_rotgia_knife_Create_0(CInstance* self, CInstance*) {
    using namespace game::skills::rotgia_weapon;
    CFrame frame(__func__);
    Ev e(self, nullptr);
    for (auto [var, value] : {std::pair<const VarCell*, double>{&gear_number, 0},
                              {&gear_size, 0},
                              {&gear_pos, 0},
                              {&gear_des, 0},
                              {&gear_collision_interval, 0},
                              {&gear_interval_count, 0}})
        e[*var] = value;
}

void vsl_Object_rotgia_knife_Step_0(CInstance* self, CInstance* other) {
    using namespace game::skills::rotgia_weapon;
    CFrame frame(__func__);
    Ev e(self, other);
    if (WpPaused(e)) return;
    const double size = e[gear_size], pos = e[gear_pos];
    if (e[gear_des]) {
        if (Gt(pos, 0))
            e[gear_pos] = pos - 0.2;
        else if (Gt(size, 0))
            e[gear_size] = size - 0.2;
        else
            WpDestroy(e);
    } else if (Lt(size, 1)) {
        e[gear_size] = size + 0.2;
    } else if (Lt(pos, 1)) {
        e[gear_pos] = pos + 0.2;
    }
    e[bv_image_xscale] = double(e[gear_size]);
    e[bv_image_yscale] = double(e[gear_size]);
    const double rot = e.of(obj_rotgia_weapon)[gear_rot_dir];
    const double a = Eq(e[gear_number], 1) ? rot : rot + 180;
    const double d = 36 + 11 * e[gear_pos];
    e[bv_x] = e.of(obj_rotgia_weapon)[bv_x] + d * sin360(e, a);
    e[bv_y] = e.of(obj_rotgia_weapon)[bv_y] + d * cos360(e, a);
    e[bv_image_angle] = a;
    const double x = e[bv_x], y = e[bv_y];
    GearCut(e, x + 13 * sin360(e, a), y + 13 * cos360(e, a), 13, 0.9, 7);
    GearHitPause(e);
}

void vsl_Object_rotgia_knife_Draw_0(CInstance* self, CInstance* other) {
    using namespace game::skills::rotgia_weapon;
    CFrame frame(__func__);
    Ev e(self, other);
    e.call(game::weapons::fn_draw_self);
}
