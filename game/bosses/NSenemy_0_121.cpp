// NSenemy_0_121, the hold of boss 120's grab: it sits on the heroine and
// keeps her stopped, her running actions cleared, for 120 steps, lets her
// fall to the ground (one landing shake) and pushes her out of it, and is
// drawn in front of her with her facing. It is never hit and deals no
// contact damage; the boss's throw ends it early.
#include "game/bosses/NSenemy_0_120.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"
#include "game/player/player_cells.h"

using namespace vsl;

namespace game::bosses {

game::Var ice_on("ice_on"), glavity_C("glavity_C");

} // namespace game::bosses

namespace game::bosses::NSenemy_0_121 {

namespace pl = game::player;

constexpr double kHoldSteps = 120;
// The heroine's sprite on her release.
constexpr double kReleasePose = 51;

// The record of a hold (1 hit point, never hit, "suiko"), the level's tiles,
// the hold on and her fall at rest; the screen flashes.
extern "C" void vsl_Object_NSenemy_0_121_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 1,
                    .kind = 3,
                    .atk = 37,
                    .experience = 0,
                    .name = "suiko",
                    .mp = EnemyRange{1, 1},
                    .invincible = 2,
                    .attribute = 0,
                    .redBar = false,
                    .terrain = true});
    e.line(1);
    e[ice_on] = 1;
    e[ice_count] = 0;
    e[glavity_C] = 0;
    e[ground_D] = 2;
    e.of(obj_gauge)[flash_effect] = 1;
}

// Either of her foot points solid.
bool Grounded(Ev& e) {
    const double left = e.of(obj_player)[bv_bbox_left], right = e.of(obj_player)[bv_bbox_right];
    const double bottom = e.of(obj_player)[bv_bbox_bottom];
    return EnemySolid(e, left, bottom) || EnemySolid(e, right, bottom);
}

// Her running actions cleared and her stop renewed.
void HoldHer(Ev& e) {
    auto her = e.of(obj_player);
    her[stop] = 1;
    her[pl::stop_count] = 0;
    her[attack] = 0;
    her[pl::attack_count_E] = 0;
    her[sliding] = 0;
    her[pl::sliding_count] = 0;
    her[pl::sliding_box2] = 0;
    her[pl::sliding_mid] = 0;
    her[pl::back_dash] = 0;
    her[pl::back_dash_count] = 0;
    her[pl::back_dash_alpha] = 1;
    her[pl::arc_mode] = 0;
    her[pl::arc_count] = 0;
    her[pl::arrow_shot] = 0;
    her[pl::arrow_shot_interval] = 0;
}

// One holding step: the count, the depth before her, her fall and landing,
// her picture on her, and the hold or, at step 120, the release.
void Hold(Ev& e) {
    e[ice_count] += 1;
    e[bv_depth] = e.of(obj_player_vision)[bv_depth] - 10;
    if (Lt(e[glavity_C], 8)) e[glavity_C] += 0.3;
    e.of(obj_player)[bv_y] += e[glavity_C];
    if (Grounded(e)) {
        e[glavity_C] = 0;
        if (!Eq(e[ground_D], 0)) {
            e[ground_D] = 0;
            e.script(vsl_Script_window_shake, 5);
        }
        for (int32_t i = 0; i < 12 && Grounded(e); ++i)
            e.of(obj_player)[bv_y] -= 1;
    }
    e.of(obj_player_vision)[bv_x] = e.of(obj_player)[bv_x];
    e.of(obj_player_vision)[bv_y] = e.of(obj_player)[bv_y] - 32;
    if (Lt(e[ice_count], kHoldSteps)) {
        HoldHer(e);
    } else {
        e.script(vsl_Script_window_shake, 2);
        e.of(obj_player_vision)[sprite_anim] = kReleasePose;
        e.call(fn_instance_destroy);
    }
    e[bv_x] = e.of(obj_player)[bv_x];
    e[bv_y] = e.of(obj_player)[bv_y];
}

// Paused or in a scene it waits; its death test, flash and shake; in the
// time stop it waits; off view it goes; then the hold.
extern "C" void vsl_Object_NSenemy_0_121_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseAndInput)) return;
    e.line(1);
    if (Le(e[enemy_hp], 0)) {
        e.create(e[bv_x], e[bv_y], 0, obj_bomb);
        e.of(obj_audio_task)[loop_audio_16] = 1;
        e.call(fn_instance_destroy, e[bv_id], 1);
        e.script(vsl_Script_window_shake, 3);
    }
    EnemyHitFlash(e);
    EnemyHitShake(e);
    if (EnemyTimeGate(e)) return;
    e.line(2);
    if (EnemyOffScreen(e, 640, 64)) e.call(fn_instance_destroy);
    if (Truthy(e[ice_on])) Hold(e);
}

// Its own sprite with her facing, upright and opaque.
extern "C" void vsl_Object_NSenemy_0_121_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x], e[bv_y],
           e.of(obj_player)[bv_image_xscale], e[bv_image_yscale], 0, 16777215, 1);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_121, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_121
