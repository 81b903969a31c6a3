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
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

constexpr int32_t kDollSlot = 132;
constexpr double kGameOverRoom = 4;

double DollReserve(StepCall& call) {
    return Num(
        game::RunScript(vsl_Script_string_to_round, call.self, call.other, GetGlobal(save_temp, kDollSlot)));
}

// Every loss is refilled from the reserve; the refill that takes it to 100
// or below breaks the doll and takes back what it lacks of 100.
void DamageDoll(StepCall& call) {
    CInstance* self = call.self;
    const double most = 100 + 10 * Global(hpup);
    const double reserve = DollReserve(call);
    if (!Gt(reserve, 0)) return;
    if (Gt(most, Global(hp))) {
        SetGlobal(save_temp, Call(self, call.other, fn_string, Real(reserve - (most - Global(hp)))),
                  kDollSlot);
        SetGlobal(hp, Real(most));
        SetOf(obj_audio_task, loop_audio_1511, Real(1));
    }
    const double left = DollReserve(call);
    if (Le(left, 100)) {
        SetGlobal(hp, Real(Global(hp) + (left - 100)));
        SetGlobal(save_temp, Text("0"), kDollSlot);
        Put(self, pr_scape_doll_count, 1);
    }
}

void DamageKnockBack(StepCall& call) {
    CInstance* self = call.self;
    Add(self, pr_knock_back_count, 1);
    if (Lt(Of(self, pr_knock_back_count), 15)) {
        // A heavy blow carries her without falling.
        if (Flag(self, pr_super_knockback) && Gt(Of(self, pr_gravity_C), 0)) Put(self, pr_gravity_C, 0);
        return;
    }
    if (!Is(self, pr_ground_D, 0) || !Ge(Global(hp), 1)) return;
    PlaySound(self, call.other, 60);
    Put(self, pr_down_ignore, 1);
    SetPose(Flag(self, pr_super_down) ? 214 : 89);
    Put(self, pr_knock_back, 0);
    Put(self, pr_invincible, 1);
    Put(self, pr_invincible_count, 0);
    Put(self, pr_knock_back_count, 0);
    if (Eq(Global(OS), 6))
        game::RunScript(vsl_Script_swc_pad_shake, self, call.other, Real(0), Real(1), Real(640), Real(320));
    else
        game::RunScript(vsl_Script_xinput_pad_shake, self, call.other, Real(0), Real(1), Real(1));
}

void DamageDeath(CInstance* self) {
    Ev e(self, nullptr);
    if (e[pr_knock_back]) e[pr_knock_back] = 0;
    e[pr_velocity_A] = 0;
    vsl::global[hp] = 0;
    e[pr_destroy] = 1;
    SetPose(39);
    vsl::global[music_play] = "1";
    e[pr_gameover_on] = 1;
    for (const game::Var* bow : {&pr_arc_mode, &pr_arc_count, &pr_arrow_shot_interval, &pr_arrow_shot})
        e[*bow] = 0;
}

} // namespace

// Row 41: the guard window, the contact damage rules, the doll's reserve,
// the knock-back, death, the game-over countdown and the invincible steps.
bool StepDamage(StepCall& call) {
    CInstance* self = call.self;
    if (Flag(self, pr_guard_on)) {
        Add(self, pr_guard_count, 1);
        if (Ge(Of(self, pr_guard_count), 10)) {
            Put(self, pr_guard_count, 0);
            Put(self, pr_guard_on, 0);
        }
    }
    game::RunScript(vsl_Script_player_damage_script, self, call.other);
    DamageDoll(call);
    if (Flag(self, pr_knock_back)) DamageKnockBack(call);
    if (Is(self, pr_ground_D, 0) && Lt(Global(hp), 1)) DamageDeath(self);
    if (Flag(self, pr_gameover_on)) {
        Add(self, pr_gameover_count, 1);
        if (Is(self, pr_gameover_count, 120)) SetOf(obj_capture_screen, draw_on, Real(1));
        if (Is(self, pr_gameover_count, 122)) Call(self, call.other, fn_room_goto, Real(kGameOverRoom));
    }
    if (Flag(self, pr_invincible)) {
        Add(self, pr_invincible_count, 1);
        if (Ge(Of(self, pr_invincible_count), 60)) {
            Put(self, pr_invincible_count, 0);
            Put(self, pr_invincible, 0);
        }
    }
    return false;
}

// Row 55: standing again clears the heavy-blow flags; getting up plays its
// sound once from its seventh frame and holds the invincible count at 0
// until the getting-up sprite ends.
bool StepWakeUp(StepCall& call) {
    CInstance* self = call.self;
    if (Eq(Pose(self), 10)) Put(self, pr_super_knockback, 0);
    if (Eq(Pose(self), 10)) Put(self, pr_super_down, 0);
    if (Eq(Pose(self), 218)) {
        if (Ge(Num(GetOf(self, obj_player_vision, bv_image_index)), 6) && Is(self, pr_wake_sound, 0)) {
            PlaySound(self, call.other, 114);
            Put(self, pr_wake_sound, 1);
        }
        if (Flag(self, pr_invincible)) Put(self, pr_invincible_count, 0);
    } else {
        Put(self, pr_wake_sound, 0);
    }
    return false;
}

} // namespace game::player
