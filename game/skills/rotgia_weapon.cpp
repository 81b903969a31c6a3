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
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/skills/skill_common.h"
#include "game/spirit/shot_hit.h"

using namespace vsl;

namespace game::skills::rotgia_weapon {

using namespace game::effects;

game::Var rot_speed("rot_speed"), knife_on("knife_on"), collision_interval("collision_interval"),
    number("number"), pos("pos");

// The jolt: 10 pixels towards the enemy, the y part from the moved x.
void Jolt(CInstance* self, CInstance* other, int32_t enemy) {
    Ev e(self, other);
    const double ex = e.of(enemy)[bv_x], ey = e.of(enemy)[bv_y];
    const auto towards = [&] { return Num(e.call(fn_point_direction, e[bv_x], e[bv_y], ex, ey)); };
    e[bv_x] = e[bv_x] + 10 * sin360(e, towards() + 90);
    e[bv_y] = e[bv_y] + 10 * cos360(e, towards() + 90);
}
void PauseAfterHit(CInstance* self, CInstance* other, int32_t) {
    Ev e(self, other);
    e[collision_interval] = 1;
    e.script(vsl_Script_window_shake, 1);
}

// One run of the shot hit procedure for the gear (flat 0.2, kind 6) or a
// knife (0.9, kind 7) about (cx, cy).
void Cut(Ev& e, double cx, double cy, double r, double flat, double kind) {
    if (!Eq(e[collision_interval], 0)) return;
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
    row.afterMarks = Jolt;
    row.hitAction = PauseAfterHit;
    game::spirit::ShotHit(e, row);
}
void CountHitPause(Ev& e) {
    if (!e[collision_interval]) return;
    e[interval_count] += 1;
    if (Gt(e[interval_count], 5)) {
        e[interval_count] = 0;
        e[collision_interval] = 0;
    }
}

void Growth(Ev& e) {
    const double grown = e[size];
    if (e[des]) {
        if (Gt(grown, 0))
            e[size] = grown - 0.1;
        else
            e.call(fn_instance_destroy);
    } else if (Lt(grown, 1)) {
        e[size] = grown + 0.1;
    } else if (Eq(e[knife_on], 0)) {
        e.call(fn_audio_play_sound, 70, 10, 0);
        e.call(fn_audio_play_sound, 111, 10, 0);
        e[knife_on] = 1;
        const double x = e[bv_x], y = e[bv_y];
        for (auto [dx, which] : {std::pair{45.0, 0.0}, std::pair{-45.0, 1.0}}) {
            const int32_t k = e.create(x + dx, y, 45, obj_rotgia_knife);
            e.of(k)[number] = which;
            e.of(k)[bv_image_xscale] = 0;
            e.of(k)[bv_image_yscale] = 0;
        }
    }
}

KK_EVENT_OF(rotgia_weapon, PreCreate_0, e.call(fn_event_inherited))

// Ungrown, its axis level, no knives yet, nothing cut.
extern "C" void vsl_Object_rotgia_weapon_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{size, 0}, {rot_dir, 90}, {rot_speed, 0}, {knife_on, 0}, {count, 0}});
    SetVars(e, {{shake_count, 0}, {des, 0}, {collision_interval, 0}, {interval_count, 0}});
}

// Unless paused: grows (its knives out once grown) or shrinks, spins up from
// step 20, rides above her trembling a pixel, recalls its knives at 300,
// shrinks from 310, and cuts.
extern "C" void vsl_Object_rotgia_weapon_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    e[count] += 1;
    Growth(e);
    e[bv_depth] = 50;
    const double age = e[count];
    if (Ge(age, 20)) {
        if (Lt(e[rot_speed], 5)) e[rot_speed] += 0.05;
        e[rot_dir] += e[rot_speed];
    }
    e[bv_x] = double(e.of(obj_player)[bv_x]);
    e[bv_y] = e.of(obj_player)[bv_y] - (Le(e[shake_count], 1) ? 28 : 29);
    e[shake_count] += 1;
    if (Gt(e[shake_count], 3)) e[shake_count] = 0;
    if (Ge(age, 300) && e.call(fn_instance_exists, obj_rotgia_knife)) e.of(obj_rotgia_knife)[des] = 1;
    if (Ge(age, 310)) e[des] = 1;
    if (Eq(age, 310)) e.call(fn_audio_play_sound, 111, 10, 0);
    Cut(e, e[bv_x], e[bv_y], 40, 0.2, 6);
    CountHitPause(e);
}

// The gear at its size and turn, and at both ends of its axis a knife's
// mount, blade and glint.
extern "C" void vsl_Object_rotgia_weapon_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double x = e[bv_x], y = e[bv_y], grown = e[size];
    const double rot = e[rot_dir], r = 45 * grown;
    const auto at = [&](double a, double d) { return std::pair{x + d * sin360(e, a), y + d * cos360(e, a)}; };
    const auto ext = [&](double sprite, double frameIndex, std::pair<double, double> p, double scale,
                         double angle) {
        e.call(fn_draw_sprite_ext, sprite, frameIndex, p.first, p.second, scale, scale, angle, 16777215, 1);
    };
    ext(93, 0, {x, y}, grown, 90 - 90 * grown);
    ext(95, 0, at(rot, r), 1, 22.5 + 4 * rot);
    ext(95, 0, at(rot + 180, r), 1, 22.5 + 4 * rot);
    ext(95, 3, at(rot, r + 11), 1, rot);
    ext(95, 3, at(rot + 180, r + 11), 1, rot - 180);
    for (double a : {rot, rot + 180}) {
        const auto p = at(a, r);
        e.call(fn_draw_sprite, 95, 1, p.first, p.second);
    }
}

KK_EVENT_OF(rotgia_knife, PreCreate_0, e.call(fn_event_inherited))

// Ungrown and in, until its gear gives it its number.
extern "C" void vsl_Object_rotgia_knife_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{number, 0}, {size, 0}, {pos, 0}, {des, 0}, {collision_interval, 0}, {interval_count, 0}});
}

// Unless paused: grows, then slides out (recalled: in, then shrinks and
// goes); orbits at its end of the gear's axis and cuts.
extern "C" void vsl_Object_rotgia_knife_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    const double grown = e[size], reach = e[pos];
    if (e[des]) {
        if (Gt(reach, 0))
            e[pos] = reach - 0.2;
        else if (Gt(grown, 0))
            e[size] = grown - 0.2;
        else
            e.call(fn_instance_destroy);
    } else if (Lt(grown, 1)) {
        e[size] = grown + 0.2;
    } else if (Lt(reach, 1)) {
        e[pos] = reach + 0.2;
    }
    e[bv_image_xscale] = double(e[size]);
    e[bv_image_yscale] = double(e[size]);
    const double rot = e.of(obj_rotgia_weapon)[rot_dir];
    const double a = Eq(e[number], 1) ? rot : rot + 180;
    const double d = 36 + 11 * e[pos];
    e[bv_x] = e.of(obj_rotgia_weapon)[bv_x] + d * sin360(e, a);
    e[bv_y] = e.of(obj_rotgia_weapon)[bv_y] + d * cos360(e, a);
    e[bv_image_angle] = a;
    const double x = e[bv_x], y = e[bv_y];
    Cut(e, x + 13 * sin360(e, a), y + 13 * cos360(e, a), 13, 0.9, 7);
    CountHitPause(e);
}

// Drawn as the runner would draw it.
KK_EVENT_OF(rotgia_knife, Draw_0, e.call(fn_draw_self))

} // namespace game::skills::rotgia_weapon
