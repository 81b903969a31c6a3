// The dice table's throw and its settlement, one step while the phase
// takes input. Step 1 chooses the three faces (forced ones in debug mode,
// after the same four random draws), counts them, judges all 50 categories,
// works out the net gold, tells the host of a heavy loss and adds the throw
// to its history. From step 10 the dice fall, bounce and stop tumbling one
// after another; from step 100 the result screen reveals the winning
// categories, shows the verdict and the amount, counts the gold display
// and, once the player closes it, books the gold.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/gambling.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::gambling_throw {

constexpr double kThrowSound = 229;
constexpr double kStaked = 226, kUnstaked = 225, kWinner = 227, kLoser = 223, kTickGain = 228, kTickLoss = 224;
constexpr double kStartHeight[3] = {-60, -47, -35};
constexpr double kStopStep[3] = {60, 45, 30};
// The payout factors of the totals 4 to 17.
constexpr double kTotalFactor[14] = {60, 30, 17, 12, 8, 6, 6, 6, 6, 8, 12, 17, 30, 60};
constexpr double kGold = Rgb(255, 219, 0), kBlue = Rgb(0, 179, 227);

ScriptValue CountName(Ev& e, double pips) {
    return Text("dice_") + e.call(fn_string, pips);
}

// The three faces, their counts by pips and their total.
void Faces(Ev& e) {
    e[dice_triangle_rot] = random_range(e, 0, 120);
    for (int32_t d = 0; d < 3; ++d)
        e[vision_dice[d]] = std::floor(random_range(e, 0, 5.9999));
    if (global[debugmode] && !Eq(e[debug_dice[0]], -1) && !Eq(e[debug_dice[1]], -1) &&
        !Eq(e[debug_dice[2]], -1))
        for (int32_t d = 0; d < 3; ++d)
            e[vision_dice[d]] = double(e[debug_dice[d]]);
    const double me = e[bv_id];
    for (int32_t d = 0; d < 3; ++d) {
        const ScriptValue name = CountName(e, e[vision_dice[d]] + 1);
        const double count = Num(e.call(fn_variable_instance_get, me, name));
        e.call(fn_variable_instance_set, me, name, count + 1);
    }
    e[dice_total] = e[vision_dice[0]] + e[vision_dice[1]] + e[vision_dice[2]] + 3;
}

double Count(Ev& e, int32_t pips) {
    return e[dice_count[pips - 1]];
}

// Every category's factor for this throw; a category that lost keeps 0.
void Judge(Ev& e) {
    const double me = e[bv_id];
    for (int32_t v = 1; v <= 6; ++v) {
        if (!Ge(Num(e.call(fn_variable_instance_get, me, CountName(e, v))), 3)) continue;
        e[result_array][8] = 30;
        e[result_array][8 + v] = 180;
    }
    const double total = e[dice_total];
    if (!Eq(e[result_array][8], 30)) {
        if (Le(total, 10)) e[result_array][0] = 1;
        if (Ge(total, 11)) e[result_array][1] = 1;
    }
    for (int32_t v = 1; v <= 6; ++v)
        if (Ge(Count(e, v), 2)) e[result_array][1 + v] = 10;
    for (int32_t t = 4; t <= 17; ++t)
        if (Eq(total, t)) e[result_array][t + 11] = kTotalFactor[t - 4];
    int32_t pair = 0;
    for (int32_t a = 1; a <= 5; ++a)
        for (int32_t b = a + 1; b <= 6; ++b, ++pair)
            if (Ge(Count(e, a), 1) && Ge(Count(e, b), 1)) e[result_array][29 + pair] = 6;
    for (int32_t v = 1; v <= 6; ++v)
        if (Ge(Count(e, v), 1)) e[result_array][43 + v] = Count(e, v);
}

// The winning categories are counted; a winning stake earns stake times
// factor, a losing one is lost.
void Payout(Ev& e) {
    for (int32_t i = 0; i < kCategories; ++i) {
        const double factor = e[result_array][i], stake = e[bet_array][i];
        if (Ge(factor, 1)) e[atari_count] += 1;
        if (Gt(stake, 0)) {
            if (Gt(factor, 0))
                e[kakutokukingaku] += stake * factor;
            else
                e[kakutokukingaku] += -stake;
        }
    }
}

// A loss of more than 1000 and of more than half the gold starts the host's
// record; the throw joins the history, newest first, 24 at most.
void TellHost(Ev& e) {
    const double net = e[kakutokukingaku];
    if (Lt(net, -1000) && Lt(global[gold] / 2, std::fabs(net))) {
        e.of(obj_ex_mentor02)[ozn_write] = 1;
        e.of(obj_ex_mentor02)[ozn] = 1;
    }
    e.of(obj_ex_mentor02)[dice_history_array] =
        e.script(vsl_Script_array_shift, e.of(obj_ex_mentor02)[dice_history_array].value(), 0, 23);
    const ScriptValue throw_ = Text("") + e.call(fn_string, e[vision_dice[0]]) +
                               e.call(fn_string, e[vision_dice[1]]) + e.call(fn_string, e[vision_dice[2]]);
    e.of(obj_ex_mentor02)[dice_history_array][0] = throw_;
}

// The dice fall under gravity from step 10, bounce at half speed and stop
// tumbling at their first landing from their stop step on.
void Fall(Ev& e, double n) {
    for (int32_t d = 0; d < 3; ++d)
        e[dice_gravity[d]] += 0.2;
    for (int32_t d = 0; d < 3; ++d)
        e[dice_zpos[d]] += e[dice_gravity[d]];
    if (Lt(e[dice_vision_alpha], 1)) e[dice_vision_alpha] += 0.1;
    for (int32_t d = 0; d < 3; ++d) {
        if (!Ge(e[dice_zpos[d]], 0)) continue;
        e[dice_gravity[d]] = 0 - e[dice_gravity[d]] * 0.5;
        if (!Lt(n, kStopStep[d])) e[dice_rot_end[d]] = 1;
        e[dice_zpos[d]] = 0;
    }
    for (int32_t d = 0; d < 3; ++d)
        if (Eq(e[dice_rot_end[d]], 0)) e[dice_anim[d]] += 1;
}

int32_t Pop(Ev& e, double object, double y, const ScriptValue& text, double colour) {
    const int32_t pop = e.create(e.of(obj_gauge)[xx] + 320, e.of(obj_gauge)[yy] + y, -2000,
                                 static_cast<int32_t>(object));
    e.of(pop)[display_text] = text;
    e.of(pop)[color] = colour;
    return pop;
}

// The summary after the last reveal, on its own clock r: the veil, the
// verdict and its sound, the amount, the gold count with its ticks, then
// the close.
void Summary(Ev& e) {
    e[result_total_count] += 1;
    const double r = e[result_total_count];
    const bool won = Gt(e[result_total], 0);
    if (Ge(r, 50) && Le(r, 60) && Lt(e[result_total_alpha], 1)) e[result_total_alpha] += 0.1;
    if (Eq(r, 60)) {
        const int32_t verdict = won ? Pop(e, obj_ui_sprite_font_ob2, 180, Text("you're the winner"), kGold)
                                    : Pop(e, obj_ui_sprite_font_ob3, 180, Text("you lose"), kBlue);
        e.of(verdict)[out_count] = 10;
    }
    if (Eq(r, 70)) PlaySound(e, won ? kWinner : kLoser);
    if (Ge(r, 170) && Gt(e[result_total_alpha], 0)) e[result_total_alpha] += -0.1;
    if (Eq(r, 180)) {
        const double net = e[kakutokukingaku];
        if (Ge(net, 0)) {
            const int32_t amount = Pop(e, obj_ui_sprite_font_ob3, 318, Text("+") + e.call(fn_string, net), kGold);
            e.of(amount)[up_mode] = 1;
            e.of(amount)[wake_count] = 30;
            e.of(amount)[out_count] = 0;
        } else {
            const int32_t amount = Pop(e, obj_ui_sprite_font_ob3, 318, e.call(fn_string, net), kBlue);
            e.of(amount)[wake_count] = 30;
            e.of(amount)[out_count] = 0;
        }
    }
    if (Ge(r, 280) && Lt(r, 310)) {
        if (Lt(e[sjk_alpha], 1)) {
            e[sjk_alpha] += 0.1;
        } else if (Ge(r, 290) && Lt(e[sjk_count], 1)) {
            e[sjk_count] += 0.05;
            e[sjk_sound] += 1;
            if (Ge(e[sjk_sound], 1)) {
                e[sjk_sound] = -3;
                const double net = e[kakutokukingaku];
                if (Gt(net, 0)) PlaySound(e, kTickGain);
                if (Lt(net, 0)) PlaySound(e, kTickLoss);
            }
        }
    }
    if (Ge(r, 330) && (Pressed(e, systembutton05_count) || Pressed(e, systembutton06_count))) {
        e[sjk_count] = 0;
        global[gold] = global[gold] + e[kakutokukingaku];
        e[gambling_cate] = 2;
        e[window_off] = 1;
        e[gambling_select_C] = 0;
        e[gambling_select_C_x] = 104;
        e[gambling_select_C_y] = 32;
        PlaySound(e, kGambBack);
        e[bet_reset] = 0;
    }
}

// The result screen: the panel fades in, the winning categories are
// revealed one every 5 steps in category order (a staked one with its own
// sound), then the summary runs.
void Result(Ev& e) {
    if (Lt(e[result_alpha], 1)) {
        e[result_alpha] += 0.1;
        return;
    }
    if (!Lt(e[result_count2], e[atari_count])) {
        Summary(e);
        return;
    }
    if (Eq(e[result_count1], 0)) {
        for (int32_t i = static_cast<int32_t>(e[result_count3]); i < kCategories; ++i) {
            if (!Ge(e[result_array][i], 1)) continue;
            e[result_count3] = i;
            e[result_array2][static_cast<int32_t>(e[result_count2])] = i;
            break;
        }
    }
    e[result_count1] += 1;
    if (Ge(e[result_count1], 5)) {
        if (Gt(e[bet_array][static_cast<int32_t>(e[result_count3])], 0)) {
            e[result_total] += 1;
            PlaySound(e, kStaked);
        } else {
            PlaySound(e, kUnstaked);
        }
        e[result_count1] = 0;
        e[result_count2] += 1;
        e[result_count3] += 1;
    }
}

} // namespace game::minigames::gambling_throw

namespace game::minigames {

// The throw's step: its clock, the closed message window, the dice lifted
// at step 10 and falling from then, the faces and the settlement at step
// 1, the throw sound at 22, the total zooming in from 75, the result from
// 100.
void GamblingThrow(Ev& e) {
    using namespace gambling_throw;
    e[gambling_count_D] += 1;
    const double n = e[gambling_count_D];
    e[message_number] = -1;
    if (Eq(n, 10))
        for (int32_t d = 0; d < 3; ++d)
            e[dice_zpos[d]] = kStartHeight[d];
    if (Ge(n, 10)) Fall(e, n);
    if (Eq(n, 1)) {
        Faces(e);
        Judge(e);
        Payout(e);
        TellHost(e);
    }
    if (Eq(n, 22)) PlaySound(e, kThrowSound);
    if (Ge(n, 75) && Lt(e[vision_dice_scale], 1)) e[vision_dice_scale] += 0.1;
    if (Ge(n, 100)) Result(e);
}

} // namespace game::minigames
