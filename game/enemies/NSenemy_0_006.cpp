// NSenemy_0_006, the fire-spitting hover flier of stage 0 ("nekomata"):
// once it has been in view it hovers about 160 pixels to the heroine's side
// and above her on a slow ellipse, facing her, and every few seconds, when
// it is nearly still across and its mouth is clear of terrain, it stops,
// trembles and spits one fire shot forwards and down at her. It flies
// through terrain.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_flier.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_006 {

constexpr double kHoverSprite = 504, kSpitSprite = 505;
constexpr double kFireSound = 148;

// The mouth, 23 pixels in front and 4 up.
double MouthX(Ev& e) {
    return e[bv_x] - 23 * e[bv_image_xscale];
}

// Hovering: faces her, steers towards its point beside and above her, and
// starts an attack once charged, slow across and with a clear mouth.
void Hover(Ev& e, double s) {
    e[bv_sprite_index] = kHoverSprite;
    e.script(vsl_Script_enemy_direction);
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    const double r = e[random_r_];
    e[move_dis_y] = py - 96 + e[y_span] + 64 * cos360(e, r);
    const double side = Eq(e[bv_image_xscale], 1) ? 160 : -160;
    e[move_dis_x] = px + side + e[x_span] + 16 * sin360(e, r);
    e[move_x] = EnemyEase(e[move_x], e[move_dis_x], e[temp_x], 0.1, s);
    e[move_y] = EnemyEase(e[move_y], e[move_dis_y], e[temp_y], 0.02, s);
    e[attack_count] += s;
    if (!Lt(std::fabs(e[move_x]), 4)) return;
    const double mx = MouthX(e), my = e[bv_y] + 3;
    bool blocked = false;
    for (int32_t i = 0; i < 3; ++i) {
        if (EnemySolid(e, mx + 16 * sin360(e, 90 * i), my + 16 * cos360(e, 90 * i))) blocked = true;
    }
    if (!blocked && Ge(e[attack_count], 150)) {
        e[attack_count] = 0;
        e[attack] = 1;
    }
}

// The aim from the mouth to a point 36 above her, in the shots' degrees,
// clamped to the side it faces: facing left 270 (level) to 330, facing
// right 30 to 90 (level). The clamp is numeric, not round the circle.
double Aim(Ev& e) {
    const double aim = Num(
        e.call(fn_point_direction, MouthX(e), e[bv_y] - 4, e.of(obj_player)[_x], e.of(obj_player)[_y] - 36));
    double a = Num(e.script(vsl_Script_dir360, aim + 90));
    game::scripts::DebugLine(e, a);
    if (!Eq(e[bv_image_xscale], -1)) {
        if (Lt(a, 270)) a = 270;
        if (Gt(a, 330)) a = 330;
    } else {
        if (Lt(a, 30)) a = 30;
        if (Gt(a, 90)) a = 90;
    }
    return a;
}

// The attack: it stands, trembles from step 20, spits at 50 and hovers
// again after 90 with a new point and charge.
void Spit(Ev& e, double s) {
    e[bv_sprite_index] = kSpitSprite;
    e[move_x] = 0;
    e[move_y] = 0;
    const double count = e[attack_count] + s;
    e[attack_count] = count;
    if (Ge(count, 20)) {
        e[huwahuwa_round] += 30;
        if (Eq(count, 50)) {
            const double a = Aim(e);
            const int32_t shot = e.create(MouthX(e), e[bv_y] - 4, e[bv_depth] - 1, obj_NSenemy_0_005);
            e.of(shot)[set_dir] = a;
            e.script(vsl_Script_window_shake, 3);
            e.call(fn_audio_play_sound, kFireSound, 10, 0);
        }
    }
    if (Ge(count, 90)) {
        e[attack_count] = random_range(e, -100, 0);
        e[attack] = 0;
        e[y_span] = random_range(e, -32, 32);
        e[x_span] = random_range(e, -96, 96);
    }
}

// The flier's own step while awake: hover or spit, the drift of its base
// point, and its position with the tremble.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    if (Eq(e[attack], 1)) {
        Spit(e, s);
    } else {
        Hover(e, s);
    }
    const double ss = global[slow_speed];
    e[random_r_] += ss;
    e[temp_x] += e[move_x] * 0.5 * ss;
    e[temp_y] += e[move_y] * 0.5 * ss;
    const double h = e[huwahuwa_round];
    e[bv_x] = e[temp_x] + sin360(e, h) * 2 * cos360(e, 1.5 * h);
    e[bv_y] = e[temp_y] + cos360(e, 2 * h) * 2 * sin360(e, 1.25 * h);
}

// The flier's combat record (42 hit points, fire resistance fixed by where
// it was placed, the collision layer its mouth is tested against), its
// charge, drift and hover offsets drawn at random.
extern "C" void vsl_Object_NSenemy_0_006_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 42,
                    .kind = 2,
                    .atk = 21,
                    .experience = 2.5,
                    .name = "nekomata",
                    .mp = EnemyRange{10, 15},
                    .attri = {5, 3 + EnemySeeded(e, 2.9), 5, 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    e[attack] = 0;
    EnemyFlierStation(e);
    e[huwahuwa_round] = 0;
    e[frame_on] = 0;
}

// Nothing to release.
extern "C" void vsl_Object_NSenemy_0_006_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// The common frame (flier depth 0, the orbs, no hit stop), then hover or
// spit once it has been in view.
extern "C" void vsl_Object_NSenemy_0_006_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::Fixed,
                       .depthValue = 0,
                       .death = {.orbs = 25, .coins = 5},
                       .latch = true,
                       .sleeps = true,
                       .behaviour = Behaviour});
}

// The body with its flash.
KK_EVENT_OF(NSenemy_0_006, Draw_0, EnemyDraw(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_006, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_006
