// NSenemy_0_134, the great back part's thrown fire: it flies in an arc out
// of the distance to its spot on the arena floor, lands with a shake,
// bursts into fire (harmful at the burst's height), rests smouldering, and
// raises a column of orbs winding up in two strands of its element that
// hurts by touch; purple smoke turning orange or blue rises from its
// landing until the column stands. Told to end by the beast, it fades and
// is gone 71 steps later, harmless from then on.
#include "game/bosses/NSenemy_0_130a.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_134 {

using beast_adds::BeastAddRecord;

constexpr double kWhite = 16777215;
constexpr double kLanded = 90, kBurst = 7, kColumn = 288, kFullSpeed = 15;

// The flight's approach factor: slow out of the distance, fast at the end.
double Approach(Ev& e) {
    return std::fabs(Num(e.script(vsl_Script_perspective, 128, 32, e[z_pos] / 90)));
}

// 50 by touch while harmful, harmless at first; landing where it starts
// until its thrower gives the spot.
extern "C" void vsl_Object_NSenemy_0_134_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BeastAddRecord(e, 50, 2, true);
    e.line(1);
    const double x = e[bv_x], y = e[bv_y];
    e[start_x] = x;
    e[start_y] = y;
    e[end_x] = x;
    e[end_y] = y;
    for (const VarCell* zero : {&z_pos, &angle, &fire_count, &fire_interval, &spirit_mode, &spirit_speed,
                                &spirit_count, &anim, &attri_temp, &des_mode, &des_count})
        e[*zero] = 0;
}

// The smoke from its spot, from purple to its element's colour as it rests.
void Smoke(Ev& e) {
    const double o = e[fire_interval] / 30;
    double r = 0, g = 0, b = 0;
    if (!Eq(e[attri_temp], 0)) {
        r = 223 + 32 * o;
        g = 109 + 100 * o;
        b = 255 - 149 * o;
    } else {
        r = 223 - 54 * o;
        g = 109 + 88 * o;
        b = 255;
    }
    const ScriptValue colour = e.call(fn_make_colour_rgb, std::trunc(r), std::trunc(g), std::trunc(b));
    const double sx = e[bv_x] + random_range(e, -16, 16);
    const double sy = e[bv_y] - random_range(e, 0, -6);
    const int32_t smoke = e.create(sx, sy, 100, obj_black_smoke_effect_ob);
    e.of(smoke)[bv_image_blend] = colour;
    e.of(smoke)[bv_image_xscale] = 1;
    e.of(smoke)[bv_image_yscale] = 1;
    e.of(smoke)[move_y] = -0.5;
}

// The column growing, or the flight and its landing, or the burst and the
// rest on its spot; the spin; the fade once told; the smoke.
extern "C" void vsl_Object_NSenemy_0_134_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (e[spirit_mode]) {
        e[attri_number] = e[attri_temp];
        if (Lt(e[spirit_speed], kFullSpeed)) {
            e[spirit_speed] += 0.25;
            e[invincible] = 3;
        }
        if (Lt(e[spirit_count], kColumn))
            e[spirit_count] += e[spirit_speed];
        else
            e[spirit_count] = kColumn;
        e[bv_image_yscale] = e[spirit_count] / 32;
    } else if (Lt(e[z_pos], kLanded)) {
        e[z_pos] += 2;
        const double f = Approach(e);
        e[bv_x] = e[start_x] + (e[end_x] - e[start_x]) * f;
        e[bv_y] = e[start_y] + (e[end_y] - e[start_y]) * f - sin360(e, e[z_pos] * 2) * 32;
        e[bv_depth] = 800 - e[z_pos] * 2;
        if (Ge(e[z_pos], kLanded)) {
            e.script(vsl_Script_window_shake, 4);
            PlaySound(e, 12);
            e.of(obj_audio_task)[loop_audio_15] = 1;
        }
    } else {
        if (Lt(e[fire_count], kBurst)) {
            e[fire_count] += 0.25;
            if (Ge(e[fire_count], 5)) {
                e[invincible] = 3;
                e[bv_image_yscale] = 5;
                e[bv_image_xscale] = 0.5;
            }
        }
        if (Ge(e[fire_count], kBurst)) {
            e[invincible] = 2;
            e[bv_image_yscale] = 0;
            e[bv_image_xscale] = 1;
            e[fire_interval] += 1;
            if (Ge(e[fire_interval], 30)) {
                e[spirit_mode] = 1;
                PlaySound(e, 49);
            }
        }
        e[bv_x] = e[end_x];
        e[bv_y] = e[end_y];
    }
    e.line(1);
    e[angle] += 12;
    e[anim] += 1;
    if (e[des_mode]) {
        e[des_count] += 1;
        if (Gt(e[des_count], 70)) e.call(fn_instance_destroy);
        e[invincible] = 2;
    }
    if (Lt(e[spirit_speed], kFullSpeed) && Ge(e[z_pos], kLanded)) Smoke(e);
}

// In flight the thrown fire spinning and growing; on the floor the burst
// stretching up; then the two strands of orbs, each orb fading and rising
// in turn once the fade has begun.
extern "C" void vsl_Object_NSenemy_0_134_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double f = Approach(e), x = e[bv_x], y = e[bv_y];
    if (Lt(e[z_pos], kLanded)) {
        e.call(fn_draw_sprite_ext, 727, 0, x, y, 0.5 + 0.5 * f, 0.5 + 0.5 * f, e[angle], kWhite, 1);
    } else if (Lt(e[fire_count], kBurst)) {
        e.call(fn_draw_sprite_ext, 735, e[fire_count], x, y, 1, 1 + e[fire_count] / 7, 0, kWhite, 1);
    }
    const double orb = !Eq(e[attri_number], 0) ? 493 : 494;
    if (!e[spirit_mode]) return;
    e.line(1);
    const double t = e[anim], height = e[spirit_count], fade = e[des_count];
    for (int32_t strand = 0; strand < 2; ++strand)
        for (int32_t j = 0; j < 20; ++j) {
            double lift = 0, widen = 1;
            if (Gt(fade, 0)) {
                lift = std::max(std::min(fade - 3 * j, 10.0), 0.0);
                widen = 1 + 0.15 * lift;
            }
            const double w = sin360(e, 9 * j);
            const double a = sin360(e, 2 * t + 33 * j) * 16 * widen * w;
            const double b = cos360(e, 3.5 * t + 16 * j) * 32 * widen * w;
            const double ox = strand == 0 ? x + a : x - a;
            const double oy = strand == 0 ? y - (height / 20) * j + b : y - height + (height / 20) * j + b;
            e.call(fn_draw_sprite_ext, orb, std::floor(t * 0.5 + j), ox, oy - lift, 1, 1, 0, kWhite,
                   1 - 0.1 * lift);
        }
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_134, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_134
