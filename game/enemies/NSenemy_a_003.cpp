// NSenemy_a_003, the hanging target: a heavy dummy on a chain from the
// ceiling that swings when struck and cannot be killed. Its hit points are
// set back to 1,000,000 at the end of every step that swings, so what it
// lost in a step is the damage she dealt in that step: it sums it, counts
// the steps she needs for 1,000 (written to the debug output), gives orbs
// and is pushed away from her. Harmless to touch, no experience; the
// spirit's and the skills' shots leave it alone (`sword_only`) and homing
// shots pass it by (`not_homing`). The stage controllers hang it up.
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/weapons/weapon_cells.h"

using namespace vsl;

namespace game::enemies::NSenemy_a_003 {

using game::weapons::impact_x;
using game::weapons::impact_y;
using game::weapons::sword_only;

game::Var cube_hp_temp("cube_hp_temp"), yure("yure"), angle2("angle2"), span_y("span_y"),
    total_damage("total_damage"), total_damage_start("total_damage_start"),
    total_damage_count("total_damage_count"), not_homing("not_homing");

constexpr double kFull = 1000000;
constexpr double kLink = 612;
constexpr double kWhite = 16777215;

// A number in the debug output as the game writes it.
ScriptValue Said(Ev& e, const char* head, double value) {
    return Text(head) + e.call(fn_string, value);
}

// The record; then the chain's anchor: the ceiling up to 16 rows of 32
// above, and the first free point under it, 2 pixels at a time.
extern "C" void vsl_Object_NSenemy_a_003_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = kFull,
                    .kind = 1,
                    .atk = 18,
                    .experience = 1.5,
                    .name = "baketanuki",
                    .mp = EnemyRange{5.5, 6.2},
                    .invincible = 1,
                    .attri = {5, 5, 5, 5, 5, 5, 0},
                    .redBar = false});
    e.line(1);
    e[cube_hp_temp] = e[enemy_hp];
    e[yure] = 0;
    e[angle] = 0;
    e[angle2] = 0;
    EnemyCollisionTiles(e);
    e[start_y] = e[bv_y];
    e[start_x] = e[bv_x];
    e.line(2);
    const double x = e[bv_x], y = e[bv_y];
    for (double i = 0; i < 16; i += 1) {
        if (!EnemySolid(e, x, y - 32 * i)) continue;
        for (double j = 0; j < 17; j += 1) {
            if (!EnemySolid(e, x, y - 32 * i + 2 * j)) {
                e[start_y] = y - 32 * i + 2 * j;
                break;
            }
        }
        break;
    }
    e.line(3);
    e[span_y] = e[bv_y] - e[start_y];
    DebugLine(e, Said(e, "chain=", e[span_y]));
    e[total_damage] = 0;
    e[total_damage_start] = 0;
    e[total_damage_count] = 0;
    e[impact_x] = e[bv_x];
    e[impact_y] = e[bv_y];
    e[not_homing] = 1;
    e[sword_only] = 1;
}

// A damaging step: the total and its count, orbs of 25 at the point 96
// pixels down the body, and a push away from her (logged either way).
void TakeHits(Ev& e) {
    if (Eq(e[total_damage_start], 0)) e[total_damage_start] = 1;
    e[total_damage] += e[enemy_hp_temp] - e[enemy_hp];
    if (Ge(e[total_damage], 1000)) {
        DebugLine(e, Said(e, "1000_damage_count=", e[total_damage_count]));
        e[total_damage_start] = 2;
    }
    const double tilt = e[angle] * 1.15;
    const double r1 = random_range(e, -16, 16);
    const double r2 = random_range(e, -16, 16);
    e.script(vsl_Script_cube_create, 25, 0, e[bv_x] + r1 + sin360(e, tilt) * 96, e[bv_y] + r2 + cos360(e, tilt) * 96);
    const double p = e[bv_x] + sin360(e, e[angle] * 1.15) * 96;
    if (Le(p, e.of(obj_player)[bv_x])) {
        if (Gt(e[angle], -20)) e[yure] += 0.5 * ((-20 - e[angle]) * 0.05);
        DebugLine(e, Said(e, "left_attack=", 0.5 * ((-20 - e[angle]) * 0.0333)));
    } else {
        if (Lt(e[angle], 20)) e[yure] += 0.5 * ((20 - e[angle]) * 0.05);
        DebugLine(e, Said(e, "right_attack=", 0.5 * ((20 - e[angle]) * 0.0333)));
    }
}

// The pendulum: a constant pull of 0.01 back to the middle, damped as it
// crosses (more from right to left) and beyond 20 degrees outwards.
void Swing(Ev& e) {
    e[angle] += e[yure];
    if (Lt(e[angle], 0)) {
        if (Eq(e[angle2], 1) && (Gt(e[yure], 0.05) || Lt(e[yure], -0.05))) e[yure] *= 0.95;
        e[yure] += 0.01;
        e[angle2] = 0;
    }
    if (Gt(e[angle], 0)) {
        if (Eq(e[angle2], 0) && (Gt(e[yure], 0.05) || Lt(e[yure], -0.05))) e[yure] *= 0.999;
        e[yure] -= 0.01;
        e[angle2] = 1;
    }
    if (Lt(e[angle], -20) && Lt(e[yure], 0)) e[yure] *= 0.95;
    if (Gt(e[angle], 20) && Gt(e[yure], 0)) e[yure] *= 0.95;
}

// Held while paused or in a scene; the flash and shake run on through the
// time stop and off screen; then the hits, the swing, the hit points back
// to full and the body hung at the chain's end.
extern "C" void vsl_Object_NSenemy_a_003_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e)) return;
    e.line(1);
    EnemyDepth(e, EnemyDepthRule::FixedWhilePlayer, 400);
    e.line(2);
    EnemyHitFlash(e);
    EnemyHitShake(e);
    if (EnemyTimeGate(e)) return;
    if (EnemyOffScreen(e)) return;
    e.line(3);
    if (Lt(e[enemy_hp], e[enemy_hp_temp])) TakeHits(e);
    e.line(4);
    if (Eq(e[total_damage_start], 1)) e[total_damage_count] += 1;
    Swing(e);
    e.line(5);
    e[enemy_hp] = kFull;
    e[bv_image_index] = 0;
    e[bv_image_speed] = 0;
    e[bv_x] = e[start_x] + sin360(e, e[angle]) * e[span_y];
    e[bv_y] = e[start_y] + cos360(e, e[angle]) * e[span_y];
    e[bv_image_angle] = e[angle] * 1.15;
    e[impact_x] = e[bv_x] + sin360(e, e[bv_image_angle]) * 90;
    e[impact_y] = e[bv_y] + cos360(e, e[bv_image_angle]) * 90;
}

// The chain, a link every 6 pixels from the anchor along the chain's
// angle, then the body with its flash.
extern "C" void vsl_Object_NSenemy_a_003_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    e.line(1);
    const double links = Num(e.call(fn_round, e[span_y] / 6));
    for (double i = 0; Lt(i, links); i += 1)
        e.call(fn_draw_sprite_ext, kLink, 0, e[start_x] + sin360(e, e[angle]) * 6 * i,
               e[start_y] + cos360(e, e[angle]) * 6 * i, 1, 1, e[angle], kWhite, 1);
    e.line(2);
    EnemyDrawBody(e);
}

// Its after-image rings emptied.
KK_EVENT_OF(NSenemy_a_003, Destroy_0, EnemyTrailClear(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_a_003, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_a_003
