// NSenemy_0_154a, the homing ribbon of the volley walker (NSenemy_0_154):
// it leaves along `set_dir`, speeds up from 0.5 to 7 pixels a step and
// turns towards the heroine by at most a degree a step. It hurts her on
// touch and flies on through her and through walls, and only leaving the
// view ends it. Only the pause holds it. It is drawn as a ribbon over its
// last nine positions.
#include "engine/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_shot.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_154a {

using game::bosses::fire_atk;

constexpr double kRibbon = 563;

// A trail ring and the value it records.
struct Ring {
    const VarCell* ring;
    const VarCell* value;
};

// The ribbon's record (never hit, 25 damage on touch, no burn), slow and
// straight down until its thrower aims it, its trail a single point.
extern "C" void vsl_Object_NSenemy_0_154a_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyShotCreate(e, {.record = {.hp = 20,
                                   .kind = 3,
                                   .atk = 25,
                                   .experience = 2,
                                   .mp = EnemyRange{1, 2},
                                   .invincible = 3,
                                   .attri = {5, 0, 4, 5, 5, 5, 5},
                                   .attribute = 0},
                        .speed = 0.5,
                        .lineAfterTiles = true});
    e[knockback_dir] = 0;
    e[fire_atk] = 0;
    for (const VarCell* ring : {&afterarray_angle, &afterarray_x, &afterarray_y})
        e[*ring] = game::ArrayLiteral({0});
    e[first_on] = 0;
}

// Leaving the view by 32 it goes (finishing the step); it flies, knocks
// back the way it flies, speeds up, turns a degree towards the point 32
// above her, and records its heading and place in its trail (the whole
// trail on its first step).
extern "C" void vsl_Object_NSenemy_0_154a_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(e, 32, 32)) e.call(fn_instance_destroy);
    e.line(1);
    const double dir = e[set_dir], speed = e[set_speed];
    const double v = sin360(e, dir) * speed;
    e[bv_x] += v;
    e[bv_y] += cos360(e, dir) * speed;
    EnemyShotKnockback(e, v);
    if (Lt(speed, 7)) e[set_speed] = speed + 0.1;
    EnemyShotHomeIn(e, dir, 1);
    e[bv_image_xscale] = 0.5;
    e[bv_image_yscale] = 0.5;
    e.line(2);
    if (!e[first_on]) {
        e[first_on] = 1;
        for (int32_t i = 0; i <= 14; ++i) {
            e[afterarray_angle][i] = e[set_dir];
            e[afterarray_x][i] = e[bv_x];
            e[afterarray_y][i] = e[bv_y];
        }
    }
    for (const Ring& r :
         {Ring{&afterarray_angle, &set_dir}, Ring{&afterarray_x, &bv_x}, Ring{&afterarray_y, &bv_y}}) {
        e[*r.ring] = e.script(vsl_Script_array_shift, e[*r.ring], 0, 15);
        e[*r.ring][0] = e[*r.value];
    }
}

// The ribbon: eight frames of its picture stretched between its newest
// nine trail points, 16 pixels wide across the heading kept at each.
extern "C" void vsl_Object_NSenemy_0_154a_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!e[first_on]) return;
    for (int32_t i = 0; i <= 7; ++i) {
        const double a = e[afterarray_angle][i], b = e[afterarray_angle][i + 1];
        const double x0 = e[afterarray_x][i], y0 = e[afterarray_y][i];
        const double x1 = e[afterarray_x][i + 1], y1 = e[afterarray_y][i + 1];
        e.call(fn_draw_sprite_pos, kRibbon, i, x0 + 8 * sin360(e, a + 90), y0 + 8 * cos360(e, a + 90),
               x0 + 8 * sin360(e, a - 90), y0 + 8 * cos360(e, a - 90), x1 + 8 * sin360(e, b - 90),
               y1 + 8 * cos360(e, b - 90), x1 + 8 * sin360(e, b + 90), y1 + 8 * cos360(e, b + 90), 1);
    }
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_154a, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_154a
