// The water serpent's body: a chain of 10-pixel segments from the base of
// the neck in the water up to the head, rebuilt every step, with a node
// every 38 pixels that the picture draws and a hit part placed on; the
// mouth point the attacks fire from; the water it breaks through; and the
// one pool of hit points that the boss and its twenty parts share.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/bosses/NSenemy_0_010.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_010_body {

constexpr int32_t kParts = 20;
constexpr double kFullLength = 47;
constexpr double kSplashSound = 59;

// The lowest hit points among the boss and the parts placed this step,
// and where they were found.
struct Scan {
    double low;
    double x, y;
};

void Scanned(Ev& e, Scan& scan, int32_t part) {
    const double hp = e.of(part)[enemy_hp];
    if (Lt(hp, scan.low)) {
        scan.low = hp;
        scan.x = e.of(part)[bv_x];
        scan.y = e.of(part)[bv_y];
    }
}

int32_t Part(Ev& e, int32_t i) {
    return IdOf(e[collision_ob][i]);
}

// The body grows a segment a step while the head is up and shrinks while
// it is down; full length and the first sinking step shake the screen.
void Growth(Ev& e) {
    double length = e[body_length];
    if (e[hed_wake]) {
        if (Lt(length, kFullLength)) {
            length += 1;
            e[body_length] = length;
            if (Eq(length, kFullLength)) e.script(vsl_Script_window_shake, 6);
        }
        e[camera_vs] = 1;
        e[water_rain_count] += 1;
        return;
    }
    if (Eq(length, kFullLength)) {
        e.script(vsl_Script_window_shake, 4);
        PlaySound(e, kSplashSound);
    }
    if (Gt(length, 0)) {
        length -= 1;
        e[body_length] = length;
        if (Eq(length, 0)) e[camera_vs] = 0;
    }
}

// The chain walk: the neck's S-bend and sway, the entrance's lean, the
// laser's and the fan's bends; a node every 38 pixels, a hit part on each
// (the tenth carries the mouth, the eleventh is the head). Answers the
// chain's end.
void Chain(Ev& e, Scan& scan, double& cx, double& cy) {
    const double segment = e[len], s = e[is_xscale];
    const double length = e[body_length], rot = e[body_rot];
    const double c00 = e[attack_00c], d00 = e[attack_00d];
    const double c01 = e[attack_01c], d01 = e[attack_01d];
    const double lean = e[attack_04a];
    cx = e[bv_x];
    cy = e[bv_y];
    double a = 180 + (c00 * 15 + d00 * 5) * s;
    const double total = length * segment;
    double d = 38 - (total - std::floor(total / 38) * 38);
    int32_t k = 0;
    for (double i = 0; Lt(i, length); i += 1) {
        if (Le(120 / segment, i) && Lt(i, 435 / segment))
            a += ((1 - cos360(e, (i - 120 / segment) * 0.5 * segment)) * 0.5 * segment +
                  sin360(e, rot + i) * 0.1) *
                     s -
                 lean;
        if (Le(435 / segment, i) && Lt(i, 520 / segment))
            a -= ((1 - cos360(e, (i - 420 / segment) * segment)) * segment + sin360(e, rot + i) * 0.1) * s;
        if (Ge(i, 300 / segment)) a += ((1 - cos360(e, i - 300 / segment) * 8) * c00 + d00 * 5) * s;
        if (Ge(i, 350 / segment)) a -= ((1 - cos360(e, i - 350 / segment) * 2) * c01 * 2 + d01 * 7) * s;
        cx += sin360(e, a) * segment;
        cy += cos360(e, a) * segment;
        d += segment;
        if (!Ge(d, 38)) continue;
        e[body_array][k] = cx;
        e[body_array][k + 1] = cy;
        e[body_array][k + 2] = a;
        e[body_array][k + 3] = sin360(e, (length - (i + 60 / segment)) * 0.25 * segment) * 16;
        d = 0;
        const int32_t j = k / 4;
        const int32_t part = Part(e, j);
        if (Exists(e.self, part)) {
            if (j == 11 && Exists(e.self, obj_mark00)) {
                e.of(obj_mark00)[bv_x] = cx;
                e.of(obj_mark00)[bv_y] = cy;
            }
            e.of(part)[bv_x] = cx;
            e.of(part)[bv_y] = cy;
            const double scale = 1.75 + (11.0 - j) / 8;
            e.of(part)[bv_image_xscale] = scale;
            e.of(part)[bv_image_yscale] = scale;
            e.of(part)[hed_mode] = 0;
            if (j == 10) {
                e[shot_point_x] = cx + sin360(e, a) * 64 + sin360(e, a + 90 * s) * 6;
                e[shot_point_y] = cy + cos360(e, a) * 64 + cos360(e, a + 90 * s) * 6;
                e[shot_point_dir] = a + 22.5 * s;
            }
            if (j == 11) {
                e.of(part)[bv_image_angle] = a;
                e.of(part)[bv_image_xscale] = 1.5;
                e.of(part)[bv_image_yscale] = 2;
                e.of(part)[bv_x] = cx + sin360(e, a) * 32;
                e.of(part)[bv_y] = cy + cos360(e, a) * 32;
                e.of(part)[hed_mode] = 1;
            }
            Scanned(e, scan, part);
        }
        k += 4;
    }
}

// Where the neck breaks the surface; rain off a full body raised more
// than 16 pixels above it.
void WaterContact(Ev& e, int32_t water, double cy) {
    const double surface = e.of(water)[bv_y];
    if (Lt(cy - 130, surface)) {
        e[water_sibuki_on] = 1;
        e[water_on_x] = double(e[bv_x]);
        e[water_on_y] = surface;
    }
    if (Ge(e[body_length], kFullLength) && Ge(e[water_rain_count], 2)) {
        e[water_rain_count] = 0;
        const double nodes = std::floor(e[body_length] * e[len] / 38);
        const int32_t n = static_cast<int32_t>(std::floor(random_range(e, 0, nodes)));
        const double nx = e[body_array][4 * n], ny = e[body_array][4 * n + 1];
        if (Lt(ny, surface - 16)) {
            const double rx = nx + random_range(e, -16, 16);
            const double ry = ny + random_range(e, -16, 16);
            const int32_t rain = e.create(rx, ry, e[bv_depth] - 1, obj_rain_effect);
            e.of(rain)[y_set_bottom] = e[y_set_bottom];
        }
    }
}

// The push on the surface (hard at the first contact of a rise, then soft,
// every 20 steps) and the spray while the neck passes through it.
void Splashes(Ev& e, int32_t water) {
    const double surface = e.of(water)[bv_y];
    const double onX = e[water_on_x];
    if (Ge(e[water_count], 5)) {
        const int32_t point = BossSurfacePoint(e, water, onX);
        if (e[first_sibuki]) {
            e.of(water)[suimen_power][point] = -4;
        } else {
            e.of(water)[suimen_power][point] = -10;
            e[first_sibuki] = 1;
            PlaySound(e, kSplashSound);
        }
        e[water_count] = -15;
    }
    if (Lt(e[body_length], kFullLength)) BossSpray(e, onX, surface, -4.5, 0);
}

// In a leap the parts ride the leaping serpent's trail (the head part 3
// steps behind it, each next 3 further); otherwise the parts beyond the
// chain wait at the boss's origin.
void Placement(Ev& e, Scan& scan) {
    if (e[jump_mode] && Exists(e.self, obj_NSenemy_0_011)) {
        for (int32_t i = 1; i < kParts; ++i) {
            const int32_t part = Part(e, i);
            e.of(part)[bv_x] = e.of(obj_NSenemy_0_011)[afterarray_x][3 * i];
            e.of(part)[bv_y] = e.of(obj_NSenemy_0_011)[afterarray_y][3 * i];
            e.of(part)[bv_image_xscale] = 2.5 - 0.075 * i;
            e.of(part)[bv_image_yscale] = 2.5 - 0.075 * i;
            e.of(part)[hed_mode] = i == 1 ? 1 : 0;
            Scanned(e, scan, part);
        }
        return;
    }
    const double first = std::floor(e[body_length] * e[len] / 38) + 1;
    for (int32_t i = kParts - 1; Ge(i, first); --i) {
        const int32_t part = Part(e, i);
        if (!Exists(e.self, part)) continue;
        e.of(part)[bv_x] = e[bv_x];
        e.of(part)[bv_y] = e[bv_y];
    }
}

// One blow counts once for the whole serpent: the highest hit mark goes
// onto the boss and every part.
void MergeHitMarks(Ev& e) {
    double mark = -1;
    if (HasVariable(e.self, e.self->id, "attack_hit00")) mark = e[attack_hit00];
    for (int32_t i = 0; i < kParts; ++i) {
        const int32_t part = Part(e, i);
        if (!HasVariable(e.self, part, "attack_hit00")) continue;
        const double its = e.of(part)[attack_hit00];
        if (Lt(mark, its)) mark = its;
    }
    e[attack_hit00] = mark;
    for (int32_t i = 0; i < kParts; ++i)
        e.of(Part(e, i))[attack_hit00] = mark;
}

// Everyone takes the lowest hit points; the step's loss shows as a number
// at the part that took it and pays orbs at the boss's origin.
void SharedDamage(Ev& e, const Scan& scan) {
    for (int32_t i = 0; i < kParts; ++i)
        e.of(Part(e, i))[enemy_hp] = scan.low;
    const double hp = e[enemy_hp];
    if (Gt(hp, scan.low)) {
        const double nx = scan.x + random_range(e, -16, 16);
        const double ny = scan.y + random_range(e, -16, 16);
        const int32_t number = e.create(nx, ny, 0, obj_counter_object);
        e.of(number)[counter_val] = hp - scan.low;
        e.of(number)[counter_img] = 0;
        const double value = (hp - scan.low) / e[enemy_hp_temp] * 1500;
        const double ox = e[bv_x] + random_range(e, -16, 16);
        const double oy = e[bv_y] + random_range(e, -16, 16);
        e.script(vsl_Script_cube_create, value, 0, ox, oy);
    }
    e[enemy_hp] = scan.low;
    if (Exists(e.self, obj_NSenemy_0_011)) e.of(obj_NSenemy_0_011)[enemy_hp] = scan.low;
}

void Body(Ev& e) {
    e[water_count] += 1;
    const double x = e[bv_x], y = e[bv_y];
    const int32_t water = IdOf(e.call(fn_collision_line, x, y, x, y - 128, obj_water_ob, 0, 1));
    const bool wet = water >= 0 && Exists(e.self, water);
    Growth(e);
    e[water_sibuki_on] = 0;
    Scan scan{e[enemy_hp], x, y};
    double cx = 0, cy = 0;
    Chain(e, scan, cx, cy);
    if (wet) WaterContact(e, water, cy);
    if (wet && e[water_sibuki_on]) Splashes(e, water);
    Placement(e, scan);
    MergeHitMarks(e);
    SharedDamage(e, scan);
}

} // namespace game::bosses::NSenemy_0_010_body
