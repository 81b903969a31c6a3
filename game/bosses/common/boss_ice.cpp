// The ice blocks (see boss_ice.h).
#include "game/bosses/common/boss_ice.h"

#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::boss_ice {

// Runs the ice block that encloses the player, in the kinds Hold, Chain and Catch. BossIceCreate
// zeroes the counters; BossIceStep then drops the player to the ground, moves `player_vision` and
// the block along with her, and keeps her stopped until `ice_count` reaches 120, when the block is
// destroyed. BossIceDraw shifts the picture by the `side_span` that Step and Mash leave behind.
// All three events must be given the same kind, since Create prepares only the variables that kind
// uses.
game::Var ice_on("ice_on"), glavity_C("glavity_C"), side_span("side_span"), chain_anim("chain_anim"),
    flash_effect("flash_effect"), stop_count("stop_count"), back_dash_alpha("back_dash_alpha"),
    systembutton_left_count("systembutton_left_count"), systembutton_right_count("systembutton_right_count");
game::Var attack("attack"), attack_count_E("attack_count_E"), sliding_count("sliding_count"),
    sliding_box2("sliding_box2"), sliding_mid("sliding_mid"), back_dash("back_dash"),
    back_dash_count("back_dash_count"), arc_mode("arc_mode"), arc_count("arc_count"),
    arrow_shot_interval("arrow_shot_interval"), arrow_shot("arrow_shot");

// Ground under either end of her feet.
bool FootSolid(Ev& e) {
    const double bottom = e.of(obj_player)[bv_bbox_bottom];
    return EnemySolid(e, e.of(obj_player)[bv_bbox_left], bottom) ||
           EnemySolid(e, e.of(obj_player)[bv_bbox_right], bottom);
}

// A fresh press of one side: the block jolts that way and breaks 2 steps sooner.
void Mash(Ev& e, const VarCell& button, double side) {
    // The counter is 1 only in the first step of a press, so holding the button does not count
    // again.
    if (!Eq(e.of(obj_input_task)[button], 1)) return;
    e[side_span] = side;
    // Twenty presses are worth 40 steps, so the block goes after about 80 steps and not 120. The
    // limit is tested before the presses are read, so a press that reaches it takes effect in the
    // next step.
    e[ice_count] += 2;
    e[chain_anim] = 0;
    PlaySound(e, 35);
}

} // namespace game::bosses::boss_ice

namespace game::bosses {

void BossIceCreate(Ev& e, BossIce kind) {
    using namespace game::bosses::boss_ice;
    if (kind == BossIce::Hold) {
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
        e[ice_on] = 1;
    } else {
        EnemyRecordReduced(e, {.hp = 1, .atk = 37, .experience = 0, .invincible = 2, .attribute = 0});
        // The flash and shake calls in Step work on these four, so they need a value before the
        // first step.
        for (const VarCell* zero : {&damage_flash, &flash_count, &dmage_shockwave, &shockwave_count})
            e[*zero] = 0;
        EnemyCollisionTiles(e);
    }
    e[ice_count] = 0;
    e[glavity_C] = 0;
    // Any value but 0 means not yet landed; the first contact with the ground sets it to 0.
    e[ground_D] = 2;
    if (kind != BossIce::Hold) e[side_span] = 0;
    if (kind == BossIce::Chain) e[chain_anim] = 0;
    e.of(obj_gauge)[flash_effect] = 1;
    if (kind == BossIce::Chain) {
        PlaySound(e, 161);
        PlaySound(e, 35);
    }
}

void BossIceStep(Ev& e, BossIce kind) {
    using namespace game::bosses::boss_ice;
    if (EnemyPauseGates(e, EnemyGates::PauseAndInput)) return;
    if (Le(e[enemy_hp], 0)) {
        e.create(e[bv_x], e[bv_y], 0, obj_bomb);
        e.of(obj_audio_task)[loop_audio_16] = 1;
        e.call(fn_instance_destroy, e[bv_id], 1);
        e.script(vsl_Script_window_shake, 3);
    }
    EnemyHitFlash(e);
    EnemyHitShake(e);
    if (EnemyTimeGate(e)) return;
    if (EnemyOffScreen(e, 640, 64)) e.call(fn_instance_destroy);
    // A Hold block with `ice_on` off still takes hits, but neither counts nor moves the player.
    if (kind == BossIce::Hold && !Truthy(e[ice_on])) return;
    e[ice_count] += 1;
    e[bv_depth] = e.of(obj_player_vision)[bv_depth] - 10;
    // The test comes before the addition, so the fall speed settles at 8.1 (27 x 0.3), not 8.
    if (Lt(e[glavity_C], 8)) e[glavity_C] += 0.3;
    e.of(obj_player)[bv_y] = e.of(obj_player)[bv_y] + e[glavity_C];
    if (FootSolid(e)) {
        e[glavity_C] = 0;
        // The fall restarts from 0 each step and touches the ground again, so without this test
        // the landing shake would repeat for as long as she stands.
        if (!Eq(e[ground_D], 0)) {
            e[ground_D] = 0;
            if (kind == BossIce::Chain) e[chain_anim] = 0;
            e.script(vsl_Script_window_shake, 5);
        }
        // Lifts her pixel by pixel until her feet are clear. Twelve tries cover the greatest fall
        // of 8.1 in a step, and the limit ends the loop if she is deeper in solid ground.
        for (int32_t i = 0; i < 12 && FootSolid(e); ++i)
            e.of(obj_player)[bv_y] = e.of(obj_player)[bv_y] - 1;
    }
    e.of(obj_player_vision)[bv_x] = double(e.of(obj_player)[bv_x]);
    e.of(obj_player_vision)[bv_y] = e.of(obj_player)[bv_y] - 32;
    if (Lt(e[ice_count], 120)) {
        e.of(obj_player)[stop] = 1;
        e.of(obj_player)[stop_count] = 0;
        // Clears her running attack, slide, dash and shot values each step, so none of them
        // carries on inside the ice; a Chain block leaves them alone.
        if (kind != BossIce::Chain) {
            for (const VarCell* held :
                 {&attack, &attack_count_E, &sliding_count, &sliding, &sliding_box2, &sliding_mid, &back_dash,
                  &back_dash_count, &arc_mode, &arc_count, &arrow_shot_interval, &arrow_shot})
                e.of(obj_player)[*held] = 0;
            e.of(obj_player)[back_dash_alpha] = 1;
        }
    } else if (kind != BossIce::Chain) {
        e.script(vsl_Script_window_shake, 2);
        e.of(obj_player_vision)[sprite_anim] = 51;
        e.call(fn_instance_destroy);
    } else {
        e.of(obj_player_vision)[sprite_anim] = 51;
        e.script(vsl_Script_window_shake, 2);
        e.call(fn_instance_destroy);
    }
    // Copied after the fall and the lift, so the block sits where she ended up in this step.
    e[bv_x] = double(e.of(obj_player)[bv_x]);
    e[bv_y] = double(e.of(obj_player)[bv_y]);
    if (kind == BossIce::Hold) return;
    // Reset before the buttons are read, so a jolt shows for a single step. If both sides are
    // pressed at once, the right one sets the offset and both shorten the wait.
    e[side_span] = 0;
    if (kind == BossIce::Catch) return;
    Mash(e, systembutton_left_count, -2);
    Mash(e, systembutton_right_count, 2);
    // Runs from 0 to 11 in 55 steps unless a press starts it over.
    if (Lt(e[chain_anim], 11)) e[chain_anim] += 0.2;
    e[bv_image_index] = e[chain_anim];
}

void BossIceDraw(Ev& e, BossIce kind) {
    using namespace game::bosses::boss_ice;
    // Hold never sets `side_span`, so it must not be read for that kind.
    const double x = kind == BossIce::Hold ? double(e[bv_x]) : e[bv_x] + e[side_span];
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], x, e[bv_y],
           e.of(obj_player)[bv_image_xscale], e[bv_image_yscale], 0, 16777215, 1);
}

} // namespace game::bosses
