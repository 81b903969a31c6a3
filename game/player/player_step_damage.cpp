// Damage taken (row 41) and the wake-up check (row 55). The contact damage
// rules decide a hit; this times what follows it: the guard window after a
// hit her spirit absorbed, the substitute doll's health reserve that refills
// every loss in the step of the hit, the knock-back until she lies down,
// death on the ground and the game over that ends in room 4, and the
// invincible steps after getting up.
//
// Must stay true: the doll's reserve is read back through string_to_round
// each time it is used, so a reserve stored as "-40" reads as 40 (she
// survives such a hit). The capture (120) and the room change (122) are
// tests for equality: each happens once.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_damage {

constexpr int32_t kDollSlot = 132;
constexpr double kGameOverRoom = 4;

double DollReserve(Ev& e) {
    return Num(e.script(vsl_Script_string_to_round, global[save_temp][kDollSlot]));
}

// Every loss is refilled from the reserve; the refill that takes it to 100
// or below breaks the doll and takes back what it lacks of 100.
void Doll(Ev& e) {
    const double most = 100 + 10 * global[hpup];
    const double reserve = DollReserve(e);
    if (!Gt(reserve, 0)) return;
    if (Gt(most, global[hp])) {
        global[save_temp][kDollSlot] = e.call(fn_string, reserve - (most - global[hp]));
        global[hp] = most;
        e.of(obj_audio_task)[loop_audio_1511] = 1;
    }
    const double left = DollReserve(e);
    if (Le(left, 100)) {
        global[hp] += left - 100;
        global[save_temp][kDollSlot] = "0";
        e[scape_doll_count] = 1;
    }
}

void KnockBack(Ev& e) {
    e[knock_back_count] += 1;
    if (Lt(e[knock_back_count], 15)) {
        // A heavy blow carries her without falling.
        if (e[super_knockback] && Gt(e[gravity_C], 0)) e[gravity_C] = 0;
        return;
    }
    if (!Eq(e[ground_D], 0) || !Ge(global[hp], 1)) return;
    e.call(fn_audio_play_sound, 60, 10, 0);
    e[down_ignore] = 1;
    e.of(obj_player_vision)[sprite_anim] = e[super_down] ? 214 : 89;
    e[knock_back] = 0;
    e[invincible] = 1;
    e[invincible_count] = 0;
    e[knock_back_count] = 0;
    if (Eq(global[OS], 6))
        e.script(vsl_Script_swc_pad_shake, 0, 1, 640, 320);
    else
        e.script(vsl_Script_xinput_pad_shake, 0, 1, 1);
}

void Death(Ev& e) {
    if (e[knock_back]) e[knock_back] = 0;
    e[velocity_A] = 0;
    global[hp] = 0;
    e[destroy] = 1;
    e.of(obj_player_vision)[sprite_anim] = 39;
    global[music_play] = "1";
    e[gameover_on] = 1;
    Zero(e, {&arc_mode, &arc_count, &arrow_shot_interval, &arrow_shot});
}

} // namespace game::player::player_step_damage

namespace game::player {

// Row 41: the guard window, the contact damage rules, the doll's reserve,
// the knock-back, death, the game-over countdown and the invincible steps.
bool StepDamage(StepCall& e) {
    using namespace game::player::player_step_damage;
    if (e[guard_on]) {
        if (CountTo(e, guard_count, 10)) {
            e[guard_count] = 0;
            e[guard_on] = 0;
        }
    }
    e.script(vsl_Script_player_damage_script);
    Doll(e);
    if (e[knock_back]) KnockBack(e);
    if (Eq(e[ground_D], 0) && Lt(global[hp], 1)) Death(e);
    if (e[gameover_on]) {
        e[gameover_count] += 1;
        if (Eq(e[gameover_count], 120)) e.of(obj_capture_screen)[draw_on] = 1;
        if (Eq(e[gameover_count], 122)) e.call(fn_room_goto, kGameOverRoom);
    }
    if (e[invincible]) {
        if (CountTo(e, invincible_count, 60)) {
            e[invincible_count] = 0;
            e[invincible] = 0;
        }
    }
    return false;
}

// Row 55: standing again clears the heavy-blow flags; getting up plays its
// sound once from its seventh frame and holds the invincible count at 0
// until the getting-up sprite ends.
bool StepWakeUp(StepCall& e) {
    const CTargetScope vision = e.of(obj_player_vision);
    if (Eq(vision[sprite_anim], 10)) e[super_knockback] = 0;
    if (Eq(vision[sprite_anim], 10)) e[super_down] = 0;
    if (Eq(vision[sprite_anim], 218)) {
        if (Ge(vision[bv_image_index], 6) && Eq(e[wake_sound], 0)) {
            e.call(fn_audio_play_sound, 114, 10, 0);
            e[wake_sound] = 1;
        }
        if (e[invincible]) e[invincible_count] = 0;
    } else {
        e[wake_sound] = 0;
    }
    return false;
}

} // namespace game::player
