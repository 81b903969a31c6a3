// The dice table's betting board, one step while it takes input: the debug
// keys, then the cursor mode (the cursor glides over the 50 invisible bet
// buttons, whose masks say which category lies under it; the exit area on
// the left, the throw area on the right) or the stake dialog (Up and Down
// raise and lower the stake by 10, faster the longer they are held).
//
// Stakes stay beside the gold: `gold_temp` is the gold not on the board,
// and a stake is at most that, rounded down to tens.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/gambling.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::gambling_board {

constexpr double kShift = 16, kDigitKey1 = 49;
constexpr double kButtonsX = 80, kButtonsY = 101;
constexpr double kCursorMax = 7, kCursorGain = 0.2, kCursorBase = 1.5;

// In debug mode, digits typed while Shift is held force the faces of the
// next throw once Shift is let go: exactly three digits 1 to 6, each the
// pips of one die.
void DebugKeys(Ev& e) {
    if (!global[debugmode]) return;
    if (Truthy(e.call(fn_keyboard_check, kShift))) {
        for (int32_t digit = 1; digit <= 6; ++digit)
            if (Truthy(e.call(fn_keyboard_check_pressed, kDigitKey1 + digit - 1)))
                e[debugging_code] = e[debugging_code].value() + e.call(fn_string, digit);
        return;
    }
    const ScriptValue code = e[debugging_code];
    if (Eq(Num(e.call(fn_string_length, code)), 3)) {
        for (int32_t d = 0; d < 3; ++d)
            e[debug_dice[d]] = Round(e, e.call(fn_string_char_at, code, d + 1)) - 1;
        PlaySound(e, kGambOpen);
    }
    e[debugging_code] = "";
}

// The 50 buttons, once a table: all at the board's origin, button i
// showing frame i, whose mask is category i's field.
void MakeButtons(Ev& e) {
    if (!Eq(e[button_create], 0)) return;
    const double cx = e[bv_x] + 320, cy = e[bv_y] + 180;
    for (int32_t i = 0; i < kCategories; ++i) {
        const int32_t button = e.create(cx - 240, cy - 96 + 17, 0, obj_gambling_button_ob);
        e.of(button)[serial_number] = i;
        e.of(button)[bv_image_index] = i;
        e.of(button)[bv_image_speed] = 0;
    }
    e[button_create] = 1;
}

// One axis of the glide: held, the speed grows by 0.2 to 7 on a base of
// 1.5 a step; let go, it stops at once.
void Glide(Ev& e, const VarCell& back, const VarCell& forth, const VarCell& velocity, const VarCell& position) {
    if (Truthy(e.of(obj_input_task)[back].value())) {
        if (Gt(e[velocity], -kCursorMax)) e[velocity] += -kCursorGain;
        e[position] += -kCursorBase + e[velocity];
    } else if (Lt(e[velocity], 0)) {
        e[velocity] = 0;
    }
    if (Truthy(e.of(obj_input_task)[forth].value())) {
        if (Lt(e[velocity], kCursorMax)) e[velocity] += kCursorGain;
        e[position] += kCursorBase + e[velocity];
    } else if (Gt(e[velocity], 0)) {
        e[velocity] = 0;
    }
}

void Clamp(Ev& e, const VarCell& position, double most) {
    if (Le(e[position], 0)) e[position] = 0;
    if (Ge(e[position], most)) e[position] = most;
}

bool AnyStake(Ev& e) {
    for (int32_t i = 0; i < kCategories; ++i)
        if (Gt(e[bet_array][i], 0)) return true;
    return false;
}

// Confirm on the board: the exit back to the menu, the throw (with a stake
// on the board), or the stake dialog of a category (with 10 gold left).
void Confirm(Ev& e) {
    const double selected = e[gambling_select_C];
    if (Eq(selected, kExitArea)) {
        e[gambling_cate] = 0;
        e[window_off] = 1;
        PlaySound(e, kGambBack);
    }
    if (Eq(selected, kThrowArea)) {
        if (AnyStake(e)) {
            e[gambling_cate] = 3;
            e[window_off] = 1;
            PlaySound(e, kGambOpen);
            e[gambling_count_D] = 0;
        } else {
            PlaySound(e, kGambRefuse);
        }
    }
    if (Ge(selected, 0) && Le(selected, kCategories - 1)) {
        if (Lt(e[gold_temp], 10)) {
            PlaySound(e, kGambRefuse);
        } else {
            e[gambling_select_C_cate] = 1;
            if (Ge(e[gambling_select_C_kkk], e[gold_temp]))
                e[gambling_select_C_kkk] = std::floor(e[gold_temp] / 10) * 10;
            if (Eq(e[gambling_select_C_kkk], 0)) e[gambling_select_C_kkk] = 10;
            PlaySound(e, kGambOpen);
        }
    }
}

// The cursor mode: the cursor glides, the button under it (if any) is the
// selection, the ends of the board are the exit and the throw.
void CursorMode(Ev& e) {
    e[message_number] = 6;
    if (Gt(e[gambling_select_C_alpha], 0)) {
        e[gambling_select_C_alpha] += -0.1;
        return;
    }
    e[button_alpha] = 0.5 + sin360(e, e[anim] * 3) * 0.25;
    MakeButtons(e);
    Glide(e, systembutton_left, systembutton_right, C_velo_x, gambling_select_C_x);
    Glide(e, systembutton_up, systembutton_down, C_velo_y, gambling_select_C_y);
    Clamp(e, gambling_select_C_x, 640);
    Clamp(e, gambling_select_C_y, 158);
    const double px = e[bv_x] + e[gambling_select_C_x], py = e[bv_y] + kButtonsY + e[gambling_select_C_y];
    const int32_t button =
        IdOf(e.call(fn_collision_rectangle, px, py, px + 1, py + 1, obj_gambling_button_ob, 1, 0));
    if (button != kNoOne) e[gambling_select_C] = e.of(button)[serial_number].value();
    if (Le(e[gambling_select_C_x], kButtonsX)) e[gambling_select_C] = kExitArea;
    if (Ge(e[gambling_select_C_x], 560)) e[gambling_select_C] = kThrowArea;
    if (!Eq(e[gambling_select_C_sound_temp], e[gambling_select_C])) {
        e[gambling_select_C_sound_temp] = double(e[gambling_select_C]);
        PlaySound(e, kGambMove);
    }
    if (Pressed(e, systembutton05_count)) Confirm(e);
}

double Cap(Ev& e) {
    return std::floor(e[gold_temp] / 10) * 10;
}

// The raise sound, its pitch rising after the 20th repeat.
void RepeatSound(Ev& e, double extra) {
    const CValue voice = e.callIfPresent(fn_audio_play_sound, kGambMove, 10, 0);
    const ScriptValue pitch = e.call(fn_min, 1 + extra * 0.01, 2);
    e.callIfPresent(fn_audio_sound_pitch, voice, pitch);
}

// Up held: acts on its first step and every 6 steps after, by 10 a time,
// by 10 more twice over for each repeat past the 20th; never past the cap.
void Raise(Ev& e) {
    e[bet_up_down_count] += 1;
    if (Lt(e[bet_up_down_count], 0)) e[bet_up_down_count] = 0;
    if (Eq(e[bet_up_down_count], 1)) {
        const double conti = e[bet_up_down_conti];
        const double extra = Ge(conti, 20) ? std::fabs(conti - 20) * 2 : 0;
        if (Gt(Cap(e), e[gambling_select_C_kkk])) RepeatSound(e, extra);
        for (int32_t i = 0; i < static_cast<int32_t>(extra) + 1; ++i)
            if (Gt(Cap(e), e[gambling_select_C_kkk])) e[gambling_select_C_kkk] += 10;
    }
    if (Ge(e[bet_up_down_count], 6)) {
        e[bet_up_down_count] = 0;
        if (Lt(e[bet_up_down_conti], 0)) e[bet_up_down_conti] = 0;
        e[bet_up_down_conti] += 1;
    }
}

// Down held: the mirror of Up, never below 0.
void Lower(Ev& e) {
    e[bet_up_down_count] += -1;
    if (Gt(e[bet_up_down_count], 0)) e[bet_up_down_count] = 0;
    if (Eq(e[bet_up_down_count], -1)) {
        const double conti = e[bet_up_down_conti];
        const double extra = Le(conti, -20) ? std::fabs(conti + 20) * 2 : 0;
        if (Gt(e[gambling_select_C_kkk], 0)) RepeatSound(e, extra);
        for (int32_t i = 0; i < static_cast<int32_t>(extra) + 1; ++i)
            if (Gt(e[gambling_select_C_kkk], 0)) e[gambling_select_C_kkk] += -10;
    }
    if (Le(e[bet_up_down_count], -6)) {
        e[bet_up_down_count] = 0;
        if (Gt(e[bet_up_down_conti], 0)) e[bet_up_down_conti] = 0;
        e[bet_up_down_conti] += -1;
    }
}

// The stake dialog: confirm puts the edited stake on the category (0
// clears it), cancel takes the category's whole stake off.
void StakeDialog(Ev& e) {
    if (Lt(e[gambling_select_C_alpha], 1)) {
        e[gambling_select_C_alpha] += 0.1;
        return;
    }
    e[button_alpha] = 0.5 + sin360(e, e[anim] * 6) * 0.5;
    e[message_number] = 7;
    const bool up = Truthy(e.of(obj_input_task)[systembutton_up].value());
    const bool down = Truthy(e.of(obj_input_task)[systembutton_down].value());
    if (up) Raise(e);
    if (down) Lower(e);
    if (!up && !down) {
        e[bet_up_down_count] = 0;
        e[bet_up_down_conti] = 0;
    }
    const int32_t category = static_cast<int32_t>(e[gambling_select_C]);
    if (Pressed(e, systembutton05_count)) {
        e[gold_temp] += e[bet_array][category] - e[gambling_select_C_kkk];
        e[bet_array][category] = double(e[gambling_select_C_kkk]);
        PlaySound(e, Lt(e[gambling_select_C_kkk], 10) ? kGambBack : kGambOpen);
        e[gambling_select_C_cate] = 0;
    }
    if (Pressed(e, systembutton06_count)) {
        e[gold_temp] += e[bet_array][category];
        e[bet_array][category] = 0;
        e[gambling_select_C_cate] = 0;
        PlaySound(e, kGambBack);
    }
}

} // namespace game::minigames::gambling_board

namespace game::minigames {

// The board's step: the debug keys, the history strip's clock, then the
// cursor mode or the stake dialog (the step that opens the dialog already
// fades it in).
void GamblingBoard(Ev& e) {
    using namespace gambling_board;
    DebugKeys(e);
    e[history_wake] += 1;
    if (Eq(e[gambling_select_C_cate], 0)) CursorMode(e);
    if (Eq(e[gambling_select_C_cate], 1)) StakeDialog(e);
}

} // namespace game::minigames
