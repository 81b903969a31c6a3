// NSenemy_0_030, the shell turret ("baketanuki"): it never moves. Shut, it
// blinks now and then; when the heroine comes nearer than 96 pixels it
// opens and sprays one small shot (NSenemy_0_031) a step in a random
// direction for 179 steps, glowing, then closes, rests and shuts again.
// Shut it takes hits all the same (`invincible` 1 still lets them through).
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_030 {

constexpr double kShut = 553, kOpen = 554, kGlow = 555, kOpenSound = 215;

game::Var attack_life("attack_life"), bullet_alpha("bullet_alpha"), bullet_rot("bullet_rot"),
    player_dis("player_dis"), wink("wink"), wink_count("wink_count");

// Shut: frame 0, a blink while she passes the ring 137 to 140 pixels
// away, open when she is nearer than 96.
void Shut(Ev& e) {
    e[bv_sprite_index] = kShut;
    e[bv_image_index] = 0;
    const double distance = e[player_dis];
    if (Lt(137, distance) && Lt(distance, 140)) {
        e[wink] = 1;
    } else if (Eq(e[wink], 0)) {
        e[wink_count] = 0;
    }
    if (!Eq(e[wink], 0)) {
        e[wink_count] += 0.5;
        if (Ge(e[wink_count], 6)) e[wink] = 0;
        e[bv_image_index] = e[wink_count];
    }
    if (Lt(distance, 96)) e[attack] = 1;
    e[invincible] = 1;
}

// One shot from the turret's origin, just behind it, half size, in a
// random direction.
void Shot(Ev& e) {
    const int32_t shot = e.create(e[bv_x], e[bv_y], e[bv_depth] + 10, obj_NSenemy_0_031);
    e.of(shot)[bv_image_xscale] = 0.5;
    e.of(shot)[bv_image_yscale] = 0.5;
    e.of(shot)[set_dir] = random_range(e, 0, 360);
}

// The open cycle: opening and spraying for 179 steps, a held step,
// closing, resting, shut again at 360.
void Open(Ev& e) {
    e[bv_sprite_index] = kOpen;
    e[attack_life] += 1;
    const double life = e[attack_life];
    if (Eq(life, 1)) e.call(fn_audio_play_sound, kOpenSound, 10, 0);
    if (Lt(life, 180)) {
        e[invincible] = 0;
        e[attack_count] += 0.5;
        if (Ge(e[attack_count], 5)) e[attack_count] += -2;
        e[bv_image_index] = e[attack_count];
        if (Lt(e[bullet_alpha], 1)) e[bullet_alpha] += 0.1;
        e[bullet_rot] += 1;
        Shot(e);
    }
    if (Eq(life, 180)) {
        e[attack_count] = 0;
        e[bullet_rot] = 0;
    }
    if (Gt(life, 180)) {
        e[invincible] = 1;
        if (Lt(e[attack_count], 5)) e[attack_count] += 0.5;
        e[bv_image_index] = 5 - e[attack_count];
        e[attack_interval] += 1;
        if (Gt(e[bullet_alpha], 0)) e[bullet_alpha] += -0.1;
    }
    if (Ge(e[attack_interval], 180)) {
        for (const VarCell* v : {&attack_interval, &attack, &attack_count, &attack_life})
            e[*v] = 0;
    }
}

// The hit flash, where the end of a flash while shut starts a blink.
void Flash(Ev& e) {
    const bool flashing = !Eq(e[damage_flash], 0);
    EnemyHitFlash(e);
    if (flashing && Eq(e[damage_flash], 0) && Eq(e[attack], 0) && Eq(e[wink], 0)) {
        e[wink] = 1;
        e[wink_count] = 0;
    }
}

// The turret's own step: the heroine's distance, then shut or open.
void Behaviour(Ev& e) {
    e[player_dis] = e.call(fn_point_distance, e[bv_x], e[bv_y], double(e.of(obj_player)[_x]),
                           double(e.of(obj_player)[_y]));
    if (Eq(e[attack], 0)) Shut(e);
    if (!Eq(e[attack], 0)) Open(e);
}

// The combat record (80 hit points, immune to the last attribute), then
// the turret's cycle at rest.
extern "C" void vsl_Object_NSenemy_0_030_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 80,
                    .kind = 1,
                    .atk = 18,
                    .experience = 1.5,
                    .name = "baketanuki",
                    .mp = EnemyRange{5.5, 6.2},
                    .attri = {5, 5, 5, 5, 5, 5, 0}});
    e.line(1);
    e[attack] = 0;
    e[attack_count] = 0;
    e[attack_life] = 0;
    e[attack_interval] = 0;
    e[bullet_alpha] = 0;
    e[bullet_rot] = 0;
    e[player_dis] = 1000;
    e[wink] = 0;
    e[wink_count] = 0;
}

// The common frame (depth 560 while the heroine exists; at death the status
// marker before the orbs; no hit stop), where the end of a flash while shut
// starts a blink; then the cycle.
extern "C" void vsl_Object_NSenemy_0_030_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::FixedWhilePlayer,
                       .depthValue = 560,
                       .death = {.orbs = 32, .coins = 6, .marker = EnemyMarker::BeforeOrbs},
                       .flash = Flash,
                       .behaviour = Behaviour});
}

// The glow under the body, pulsing while it sprays, then the body.
extern "C" void vsl_Object_NSenemy_0_030_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    const double alpha = e[bullet_alpha] * 0.5 + sin360(e, e[bullet_rot] * 90) * 0.25;
    e.call(fn_draw_sprite_ext, kGlow, e[bv_image_index], e[bv_x] + e[dmage_shockwave], e[bv_y],
           e[bv_image_xscale], e[bv_image_yscale], e[bv_image_angle], 16777215, alpha);
    EnemyDrawBody(e);
}

// The trail clean-up (it keeps no trail).
KK_EVENT_OF(NSenemy_0_030, Destroy_0, EnemyTrailClear(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_030, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_030
