// The water serpent's body: a chain of 10-pixel segments from the base of
// the neck in the water up to the head, rebuilt every step, with a node
// every 38 pixels that the picture draws and a hit part placed on; the
// mouth point the attacks fire from; the water it breaks through; and the
// one pool of hit points that the boss and its twenty parts share.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/NSenemy_0_010.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;
using namespace game::bosses;

namespace {

constexpr int32_t k010Parts = 20;
constexpr double k010FullLength = 47;
constexpr double k010SplashSound = 59;

// The lowest hit points among the boss and the parts placed this step,
// and where they were found.
struct B010Scan {
    double low;
    double x, y;
};

void B010Scanned(CInstance* self, B010Scan& scan, int32_t part) {
    const double hp = BossNumOf(self, part, en_enemy_hp, ARRAY_INDEX_NONE);
    if (Lt(hp, scan.low)) {
        scan.low = hp;
        scan.x = BossNumOf(self, part, bv_x, ARRAY_INDEX_NONE);
        scan.y = BossNumOf(self, part, bv_y, ARRAY_INDEX_NONE);
    }
}

int32_t B010Part(CInstance* self, int32_t i) {
    return IdOf(Get(self, bo_collision_ob, i));
}

// The body grows a segment a step while the head is up and shrinks while
// it is down; full length and the first sinking step shake the screen.
void B010Growth(CInstance* self, CInstance* other) {
    double length = NumSelf(self, bo_body_length);
    if (Truthy(Get(self, bo_hed_wake))) {
        if (Lt(length, k010FullLength)) {
            length += 1;
            BossSetNum(self, bo_body_length, length);
            if (Eq(length, k010FullLength)) BossShake(self, other, 6);
        }
        BossSetNum(self, bo_camera_vs, 1);
        BossSetNum(self, bo_water_rain_count, NumSelf(self, bo_water_rain_count) + 1);
        return;
    }
    if (Eq(length, k010FullLength)) {
        BossShake(self, other, 4);
        BossSound(self, other, k010SplashSound);
    }
    if (Gt(length, 0)) {
        length -= 1;
        BossSetNum(self, bo_body_length, length);
        if (Eq(length, 0)) BossSetNum(self, bo_camera_vs, 0);
    }
}

// The chain walk: the neck's S-bend and sway, the entrance's lean, the
// laser's and the fan's bends; a node every 38 pixels, a hit part on each
// (the tenth carries the mouth, the eleventh is the head). Answers the
// chain's end.
void B010Chain(CInstance* self, CInstance* other, B010Scan& scan, double& cx, double& cy) {
    const double len = NumSelf(self, bo_len), s = NumSelf(self, bo_is_xscale);
    const double length = NumSelf(self, bo_body_length), rot = NumSelf(self, bo_body_rot);
    const double c00 = NumSelf(self, bo_attack_00c), d00 = NumSelf(self, bo_attack_00d);
    const double c01 = NumSelf(self, bo_attack_01c), d01 = NumSelf(self, bo_attack_01d);
    const double lean = NumSelf(self, bo_attack_04a);
    cx = NumSelf(self, bv_x);
    cy = NumSelf(self, bv_y);
    double a = 180 + (c00 * 15 + d00 * 5) * s;
    const double total = length * len;
    double d = 38 - (total - std::floor(total / 38) * 38);
    int32_t k = 0;
    for (double i = 0; Lt(i, length); i += 1) {
        if (Le(120 / len, i) && Lt(i, 435 / len))
            a += ((1 - BossCos(self, other, (i - 120 / len) * 0.5 * len)) * 0.5 * len +
                  BossSin(self, other, rot + i) * 0.1) * s - lean;
        if (Le(435 / len, i) && Lt(i, 520 / len))
            a -= ((1 - BossCos(self, other, (i - 420 / len) * len)) * len + BossSin(self, other, rot + i) * 0.1) * s;
        if (Ge(i, 300 / len)) a += ((1 - BossCos(self, other, i - 300 / len) * 8) * c00 + d00 * 5) * s;
        if (Ge(i, 350 / len)) a -= ((1 - BossCos(self, other, i - 350 / len) * 2) * c01 * 2 + d01 * 7) * s;
        cx += BossSin(self, other, a) * len;
        cy += BossCos(self, other, a) * len;
        d += len;
        if (!Ge(d, 38)) continue;
        Set(self, bo_body_array, Real(cx), k);
        Set(self, bo_body_array, Real(cy), k + 1);
        Set(self, bo_body_array, Real(a), k + 2);
        Set(self, bo_body_array, Real(BossSin(self, other, (length - (i + 60 / len)) * 0.25 * len) * 16), k + 3);
        d = 0;
        const int32_t j = k / 4;
        const int32_t part = B010Part(self, j);
        if (Exists(self, part)) {
            if (j == 11 && Exists(self, obj_mark00)) {
                BossSetOf(obj_mark00, bv_x, cx);
                BossSetOf(obj_mark00, bv_y, cy);
            }
            BossSetOf(part, bv_x, cx);
            BossSetOf(part, bv_y, cy);
            const double scale = 1.75 + (11.0 - j) / 8;
            BossSetOf(part, bv_image_xscale, scale);
            BossSetOf(part, bv_image_yscale, scale);
            BossSetOf(part, bo_hed_mode, 0);
            if (j == 10) {
                BossSetNum(self, bo_shot_point_x,
                           cx + BossSin(self, other, a) * 64 + BossSin(self, other, a + 90 * s) * 6);
                BossSetNum(self, bo_shot_point_y,
                           cy + BossCos(self, other, a) * 64 + BossCos(self, other, a + 90 * s) * 6);
                BossSetNum(self, bo_shot_point_dir, a + 22.5 * s);
            }
            if (j == 11) {
                BossSetOf(part, bv_image_angle, a);
                BossSetOf(part, bv_image_xscale, 1.5);
                BossSetOf(part, bv_image_yscale, 2);
                BossSetOf(part, bv_x, cx + BossSin(self, other, a) * 32);
                BossSetOf(part, bv_y, cy + BossCos(self, other, a) * 32);
                BossSetOf(part, bo_hed_mode, 1);
            }
            B010Scanned(self, scan, part);
        }
        k += 4;
    }
}

// Where the neck breaks the surface; rain off a full body raised more
// than 16 pixels above it.
void B010WaterContact(CInstance* self, CInstance* other, int32_t water, double cy) {
    const double surface = BossNumOf(self, water, bv_y, ARRAY_INDEX_NONE);
    if (Lt(cy - 130, surface)) {
        BossSetNum(self, bo_water_sibuki_on, 1);
        BossSetNum(self, bo_water_on_x, NumSelf(self, bv_x));
        BossSetNum(self, bo_water_on_y, surface);
    }
    if (Ge(NumSelf(self, bo_body_length), k010FullLength) && Ge(NumSelf(self, bo_water_rain_count), 2)) {
        BossSetNum(self, bo_water_rain_count, 0);
        const double nodes = std::floor(NumSelf(self, bo_body_length) * NumSelf(self, bo_len) / 38);
        const int32_t n = static_cast<int32_t>(std::floor(BossRandom(self, other, 0, nodes)));
        const double nx = BossNum(self, bo_body_array, 4 * n), ny = BossNum(self, bo_body_array, 4 * n + 1);
        if (Lt(ny, surface - 16)) {
            const double rx = nx + BossRandom(self, other, -16, 16);
            const double ry = ny + BossRandom(self, other, -16, 16);
            const int32_t rain = BossCreate(self, other, rx, ry, NumSelf(self, bv_depth) - 1, obj_rain_effect);
            SetOf(rain, bo_y_set_bottom, Get(self, bo_y_set_bottom));
        }
    }
}

// The push on the surface (hard at the first contact of a rise, then soft,
// every 20 steps) and the spray while the neck passes through it.
void B010Splashes(CInstance* self, CInstance* other, int32_t water) {
    const double surface = BossNumOf(self, water, bv_y, ARRAY_INDEX_NONE);
    const double onX = NumSelf(self, bo_water_on_x);
    if (Ge(NumSelf(self, bo_water_count), 5)) {
        double t = (onX - BossNumOf(self, water, bv_x, ARRAY_INDEX_NONE)) /
                   BossNumOf(self, water, bo_wave_scale, ARRAY_INDEX_NONE);
        const double end = BossNumOf(self, water, bo_xscale, ARRAY_INDEX_NONE) * 32;
        if (Lt(t, 0)) t = 0;
        if (Gt(t, end)) t = end;
        const int32_t point = static_cast<int32_t>(std::trunc(t));
        if (Truthy(Get(self, bo_first_sibuki))) {
            SetOf(water, bo_suimen_power, Real(-4), point);
        } else {
            SetOf(water, bo_suimen_power, Real(-10), point);
            BossSetNum(self, bo_first_sibuki, 1);
            BossSound(self, other, k010SplashSound);
        }
        BossSetNum(self, bo_water_count, -15);
    }
    if (Lt(NumSelf(self, bo_body_length), k010FullLength)) {
        const double s = NumSelf(self, bo_is_xscale);
        const int32_t drop =
            BossCreate(self, other, onX + BossRandom(self, other, -38, 38), surface, 110, obj_mizushibuki_ob);
        BossSetOf(drop, bo_gravity_C, BossRandom(self, other, -6.5, -3));
        BossSetOf(drop, bo_velocity_X, BossRandom(self, other, -4.5, 0) * s);
        BossSetOf(drop, bv_image_speed, BossRandom(self, other, 0.5, 1));
        for (int32_t i = 0; i < 2; ++i) {
            const double mx = onX + BossRandom(self, other, -38, 38);
            const double my = surface + BossRandom(self, other, -6, 6);
            BossCreate(self, other, mx, my, 120, obj_mizusibuki_maker);
        }
    }
}

// In a leap the parts ride the leaping serpent's trail (the head part 3
// steps behind it, each next 3 further); otherwise the parts beyond the
// chain wait at the boss's origin.
void B010Placement(CInstance* self, CInstance* other, B010Scan& scan) {
    if (Truthy(Get(self, bo_jump_mode)) && Exists(self, obj_NSenemy_0_011)) {
        for (int32_t i = 1; i < k010Parts; ++i) {
            const int32_t part = B010Part(self, i);
            BossSetOf(part, bv_x, BossNumOf(self, obj_NSenemy_0_011, en_afterarray_x, 3 * i));
            BossSetOf(part, bv_y, BossNumOf(self, obj_NSenemy_0_011, en_afterarray_y, 3 * i));
            BossSetOf(part, bv_image_xscale, 2.5 - 0.075 * i);
            BossSetOf(part, bv_image_yscale, 2.5 - 0.075 * i);
            BossSetOf(part, bo_hed_mode, i == 1 ? 1 : 0);
            B010Scanned(self, scan, part);
        }
        return;
    }
    const double first = std::floor(NumSelf(self, bo_body_length) * NumSelf(self, bo_len) / 38) + 1;
    for (int32_t i = k010Parts - 1; Ge(i, first); --i) {
        const int32_t part = B010Part(self, i);
        if (!Exists(self, part)) continue;
        SetOf(part, bv_x, Get(self, bv_x));
        SetOf(part, bv_y, Get(self, bv_y));
    }
}

// One blow counts once for the whole serpent: the highest hit mark goes
// onto the boss and every part.
void B010MergeHitMarks(CInstance* self) {
    double mark = -1;
    if (HasVariable(self, self->id, "attack_hit00")) mark = NumSelf(self, bo_attack_hit00);
    for (int32_t i = 0; i < k010Parts; ++i) {
        const int32_t part = B010Part(self, i);
        if (!HasVariable(self, part, "attack_hit00")) continue;
        const double its = BossNumOf(self, part, bo_attack_hit00, ARRAY_INDEX_NONE);
        if (Lt(mark, its)) mark = its;
    }
    BossSetNum(self, bo_attack_hit00, mark);
    for (int32_t i = 0; i < k010Parts; ++i)
        BossSetOf(B010Part(self, i), bo_attack_hit00, mark);
}

// Everyone takes the lowest hit points; the step's loss shows as a number
// at the part that took it and pays orbs at the boss's origin.
void B010SharedDamage(CInstance* self, CInstance* other, const B010Scan& scan) {
    for (int32_t i = 0; i < k010Parts; ++i)
        BossSetOf(B010Part(self, i), en_enemy_hp, scan.low);
    const double hp = NumSelf(self, en_enemy_hp);
    if (Gt(hp, scan.low)) {
        const double nx = scan.x + BossRandom(self, other, -16, 16);
        const double ny = scan.y + BossRandom(self, other, -16, 16);
        const int32_t number = BossCreate(self, other, nx, ny, 0, obj_counter_object);
        BossSetOf(number, bo_counter_val, hp - scan.low);
        BossSetOf(number, bo_counter_img, 0);
        const double value = (hp - scan.low) / NumSelf(self, en_enemy_hp_temp) * 1500;
        const double ox = NumSelf(self, bv_x) + BossRandom(self, other, -16, 16);
        const double oy = NumSelf(self, bv_y) + BossRandom(self, other, -16, 16);
        game::RunScript(vsl_Script_cube_create, self, other, Real(value), Real(0), Real(ox), Real(oy));
    }
    BossSetNum(self, en_enemy_hp, scan.low);
    if (Exists(self, obj_NSenemy_0_011)) BossSetOf(obj_NSenemy_0_011, en_enemy_hp, scan.low);
}

} // namespace

namespace game::bosses {

void B010Body(CInstance* self, CInstance* other) {
    BossSetNum(self, bo_water_count, NumSelf(self, bo_water_count) + 1);
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    const int32_t water =
        IdOf(Call(self, other, fn_collision_line, Real(x), Real(y), Real(x), Real(y - 128), Real(obj_water_ob), Real(0),
                  Real(1)));
    const bool wet = water >= 0 && Exists(self, water);
    B010Growth(self, other);
    BossSetNum(self, bo_water_sibuki_on, 0);
    B010Scan scan{NumSelf(self, en_enemy_hp), x, y};
    double cx = 0, cy = 0;
    B010Chain(self, other, scan, cx, cy);
    if (wet) B010WaterContact(self, other, water, cy);
    if (wet && Truthy(Get(self, bo_water_sibuki_on))) B010Splashes(self, other, water);
    B010Placement(self, other, scan);
    B010MergeHitMarks(self);
    B010SharedDamage(self, other, scan);
}

} // namespace game::bosses
