// The shop's Step: the whole menu. Each step, in order: the shopkeeper's
// line, the fades between screens (or the close), the player's input on the
// screen shown, wrapping and scrolling of the choices, the cursor's target
// and its easing.
//
// A screen change asks for the next screen (`purchase_cate`) and sets
// `window_off`; the cursor fades out, then the window (10 steps each), the
// screen switches in one step, the window and the cursor fade in again, and
// input is read from then on. Buttons act on the step their held count is 1.
//
// Purchases and sales change gold, the owned weapons, the equipped
// positions, the consumable counts, the skills and the hit points at once.
// A refusal plays its sound and shows the shopkeeper's line for it; nothing
// else changes.
#include <utility>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/minigames/purchase.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::minigames;

namespace kk_purchase_step {

constexpr double kMove = 136, kOpen = 132, kBack = 102, kRefuse = 45;
// Shopkeeper lines: 1 the equipped weapon, 2 at the limit or owned, 4 short of gold.
constexpr double kLineEquipped = 1, kLineLimit = 2, kLineGold = 4;
constexpr double kLineSteps = 120;

bool Pressed(CInstance* self, const VarCell& counter) {
    return Eq(NumOf(self, obj_input_task, counter), 1);
}
void Add(CInstance* self, const VarCell& var, double by) {
    ShopPut(self, var, ShopNum(self, var) + by);
}
// Asks for the next screen; the fade-out starts on this step.
void Switch(CInstance* self, CInstance* other, double screen, double sound) {
    ShopPut(self, pc_purchase_cate, screen);
    ShopPut(self, pc_window_off, 1);
    ShopSound(self, other, sound);
}
void Refuse(CInstance* self, CInstance* other, double line) {
    ShopSound(self, other, kRefuse);
    ShopPut(self, pc_message_number, line);
    ShopPut(self, pc_message_count, 0);
}

// The line for `message_number` opens one step after it changed; a refusal
// line gives way to the standing line after 120 steps.
void ShopkeeperLine(CInstance* self, CInstance* other) {
    if (Eq(ShopNum(self, pc_message_on), 0)) {
        ShopPut(self, pc_message_on, 1);
        const ScriptValue number = Call(self, other, fn_string, Real(50 + ShopNum(self, pc_message_number)));
        game::RunScript(vsl_Script_message_create, self, other, Text("#ra") + number);
    }
    if (!Eq(ShopNum(self, pc_message_temp), ShopNum(self, pc_message_number))) {
        ShopPut(self, pc_message_temp, ShopNum(self, pc_message_number));
        ShopPut(self, pc_message_on, 0);
    }
    if (!Eq(ShopNum(self, pc_message_number), 0)) {
        Add(self, pc_message_count, 1);
        if (Ge(ShopNum(self, pc_message_count), kLineSteps)) {
            ShopPut(self, pc_message_count, 0);
            ShopPut(self, pc_message_number, 0);
        }
    }
}

// The message window is told to close, and the keeper in view is told the
// shop is over; without a keeper in view the shop stays and asks again on
// the next step.
void Close(CInstance* self, CInstance* other) {
    if (Exists(self, obj_textbox)) SetOf(obj_textbox, pco_out_end, Real(1));
    const double x = NumOf(self, obj_gauge, pco_xx), y = NumOf(self, obj_gauge, pco_yy);
    const int32_t keeper = IdOf(Call(self, other, fn_collision_rectangle, Real(x), Real(y), Real(x + 640),
                                     Real(y + 360), Real(obj_purchase_staff), Real(0), Real(0)));
    if (keeper == kNoOne) return;
    SetOf(keeper, pco_purchase_exit, Real(1));
    Call(self, other, fn_instance_destroy);
}

void Fades(CInstance* self, CInstance* other) {
    if (Eq(ShopNum(self, pc_window_off), 1)) {
        ShopPut(self, pc_move_on, 0);
        if (Gt(ShopNum(self, pc_cursor_alpha), 0)) {
            Add(self, pc_cursor_alpha, -0.1);
        } else if (Gt(ShopNum(self, pc_window_alpha), 0)) {
            Add(self, pc_window_alpha, -0.1);
        } else if (Ge(ShopNum(self, pc_purchase_cate), 0)) {
            ShopPut(self, pc_window_off, 0);
            ShopPut(self, pc_purchase_temp, ShopNum(self, pc_purchase_cate));
            if (Eq(ShopNum(self, pc_reload), 1)) {
                ShopBuildSellList(self, other);
                ShopPut(self, pc_reload, 0);
            }
        } else {
            Close(self, other);
        }
        return;
    }
    if (Lt(ShopNum(self, pc_window_alpha), 1))
        Add(self, pc_window_alpha, 0.1);
    else if (Lt(ShopNum(self, pc_cursor_alpha), 1))
        Add(self, pc_cursor_alpha, 0.1);
    else
        ShopPut(self, pc_move_on, 1);
}

// --- the screens -------------------------------------------------------------------------------

void TopMenu(CInstance* self, CInstance* other) {
    if (Pressed(self, pco_right_count)) {
        Add(self, pc_purchase_select_A, 1);
        ShopSound(self, other, kMove);
    }
    if (Pressed(self, pco_left_count)) {
        Add(self, pc_purchase_select_A, -1);
        ShopSound(self, other, kMove);
    }
    if (Pressed(self, pco_confirm_count)) {
        if (Eq(ShopNum(self, pc_purchase_select_A), 0)) {
            Switch(self, other, 1, kOpen);
            ShopPut(self, pc_purchase_select_B, 0);
        } else if (Eq(ShopNum(self, pc_purchase_select_A), 1)) {
            Switch(self, other, 2, kOpen);
            ShopPut(self, pc_purchase_select_C, 0);
        }
    }
    if (Pressed(self, pco_cancel_count)) Switch(self, other, -1, kBack);
}

bool Owned(CInstance* self, CInstance* other, const VarCell& list, const ScriptValue& key) {
    const ScriptValue owned = GetGlobal(list);
    const int32_t count = ShopLength(self, other, owned);
    for (int32_t i = 0; i < count; ++i)
        if (Equal(GetGlobal(list, i), key)) return true;
    return false;
}

// Confirm on the buy list: short of gold, a consumable at its limit or a
// weapon already owned is refused; otherwise the confirmation opens with
// "no" chosen.
void BuyChecks(CInstance* self, CInstance* other) {
    if (Lt(NumGlobal(pcg_gold), ShopNum(self, pc_purchase_price))) {
        Refuse(self, other, kLineGold);
        return;
    }
    const double row = ShopNum(self, pc_purchase_select_B);
    const ScriptValue key = ShopElement(self, pc_buy_array, static_cast<int32_t>(row));
    const ShopKind kind = ShopKindOf(self, other, key);
    if (kind == ShopKind::Item) {
        const double count = ShopOwnedCount(self, other, row);
        const bool room = Eq(row, kShopRestoreRow) ? Le(count, 100) : Lt(count, 10);
        if (!room) {
            Refuse(self, other, kLineLimit);
            return;
        }
    } else if (Owned(self, other, kind == ShopKind::Sword ? pcg_extra_array_B : pcg_extra_array_C, key)) {
        Refuse(self, other, kLineLimit);
        return;
    }
    Switch(self, other, 3, kOpen);
    ShopPut(self, pc_purchase_select_D, 1);
}

void List(CInstance* self, CInstance* other, bool buying) {
    const VarCell& select = buying ? pc_purchase_select_B : pc_purchase_select_C;
    for (const auto& [counter, by] : {std::pair<const VarCell*, double>{&pco_up_count, -1}, {&pco_down_count, 1}}) {
        if (!Pressed(self, *counter)) continue;
        Add(self, select, by);
        ShopSound(self, other, kMove);
        ShopPut(self, pc_text_len, 0);
    }
    if (Pressed(self, pco_confirm_count)) {
        if (buying) {
            BuyChecks(self, other);
        } else {
            const double c = ShopNum(self, pc_purchase_select_C);
            if (Eq(c, ShopNum(self, pc_soubi_item00)) || Eq(c, ShopNum(self, pc_soubi_item01))) {
                Refuse(self, other, kLineEquipped);
            } else {
                Switch(self, other, 4, kOpen);
                ShopPut(self, pc_purchase_select_D, 1);
            }
        }
    }
    if (Pressed(self, pco_cancel_count)) Switch(self, other, 0, kBack);
    ShopPut(self, pc_purchase_select_E, 1);
}

void AddSkillOnce(double skill) {
    const int32_t total = static_cast<int32_t>(NumGlobal(pcg_skill_total));
    for (int32_t i = 0; i < total; ++i)
        if (Eq(Num(GetGlobal(pcg_skill, i)), skill)) return;
    SetGlobal(pcg_skill, Real(skill), total);
    SetGlobal(pcg_skill_total, Real(NumGlobal(pcg_skill_total) + 1));
}

void Append(CInstance* self, CInstance* other, const VarCell& list, const ScriptValue& key) {
    SetGlobal(list, key, ShopLength(self, other, GetGlobal(list)));
}

// Yes on the purchase confirmation. The charge is the price of what is
// bought in this step: a quantity changed by a press of this same step
// counts (the drawn price is a frame behind).
void Purchase(CInstance* self, CInstance* other) {
    const double price = ShopConfirmedPrice(self, other);
    if (Lt(NumGlobal(pcg_gold), price)) {
        Refuse(self, other, kLineGold);
        return;
    }
    const double row = ShopNum(self, pc_purchase_select_B);
    const ScriptValue key = ShopElement(self, pc_buy_array, static_cast<int32_t>(row));
    const ShopKind kind = ShopKindOf(self, other, key);
    const int32_t slot = kShopCountSlot + static_cast<int32_t>(row);
    if (kind == ShopKind::Item && Eq(row, kShopRestoreRow)) {
        SetGlobal(pcg_save_temp, Text("150"), slot);
        SetGlobal(pcg_hp, Real(100 + 10 * NumGlobal(pcg_hpup)));
    } else if (kind == ShopKind::Item) {
        const int32_t pieces = static_cast<int32_t>(ShopNum(self, pc_purchase_select_E));
        for (int32_t piece = 0; piece < pieces; ++piece) {
            AddSkillOnce(10 + row);
            if (Equal(GetGlobal(pcg_save_temp, slot), Text("#"))) SetGlobal(pcg_save_temp, Text("0"), slot);
            SetGlobal(pcg_save_temp, Call(self, other, fn_string, Real(ShopOwnedCount(self, other, row) + 1)), slot);
        }
    } else {
        ShopPut(self, pc_reload, 1);
        Append(self, other, kind == ShopKind::Sword ? pcg_extra_array_B : pcg_extra_array_C, key);
    }
    SetGlobal(pcg_gold, Real(NumGlobal(pcg_gold) - price));
    Switch(self, other, 1, kOpen);
}

// Yes on the sale confirmation: the weapon leaves its list, and the equipped
// position of that list moves down when an earlier entry went.
void Sale(CInstance* self, CInstance* other) {
    const double price = ShopConfirmedPrice(self, other);
    const double c = ShopNum(self, pc_purchase_select_C);
    const double swords = ShopLength(self, other, GetGlobal(pcg_extra_array_B));
    const bool sword = Gt(swords, c);
    const VarCell& list = sword ? pcg_extra_array_B : pcg_extra_array_C;
    const VarCell& equipped = sword ? pcg_extra_equip_B : pcg_extra_equip_C;
    const double at = sword ? c : c - swords;
    const double length = sword ? swords : ShopLength(self, other, GetGlobal(pcg_extra_array_C));
    SetGlobal(list, game::RunScript(vsl_Script_array_delete, self, other, GetGlobal(list), Real(at), Real(length)));
    if (Ge(NumGlobal(equipped), at)) SetGlobal(equipped, Real(NumGlobal(equipped) - 1));
    if (Gt(ShopNum(self, pc_sell_span), 0)) Add(self, pc_sell_span, -1);
    SetGlobal(pcg_gold, Real(NumGlobal(pcg_gold) + price));
    ShopPut(self, pc_reload, 1);
    Switch(self, other, 2, kOpen);
}

void Confirmation(CInstance* self, CInstance* other, bool buying) {
    if (Pressed(self, pco_right_count)) {
        ShopSound(self, other, kMove);
        Add(self, pc_purchase_select_D, 1);
    }
    if (Pressed(self, pco_left_count)) {
        ShopSound(self, other, kMove);
        Add(self, pc_purchase_select_D, -1);
    }
    if (Pressed(self, pco_up_count)) {
        const double limit = 10 - ShopOwnedCount(self, other, ShopNum(self, pc_purchase_select_B));
        if (Lt(ShopNum(self, pc_purchase_select_E), limit)) {
            Add(self, pc_purchase_select_E, 1);
            ShopSound(self, other, kMove);
        }
        ShopPut(self, pc_text_len, 0);
    }
    if (Pressed(self, pco_down_count)) {
        if (Gt(ShopNum(self, pc_purchase_select_E), 1)) {
            Add(self, pc_purchase_select_E, -1);
            ShopSound(self, other, kMove);
        }
        ShopPut(self, pc_text_len, 0);
    }
    const double back = buying ? 1 : 2;
    if (Pressed(self, pco_cancel_count)) Switch(self, other, back, kBack);
    if (Pressed(self, pco_confirm_count)) {
        if (!Eq(ShopNum(self, pc_purchase_select_D), 0))
            Switch(self, other, back, kBack);
        else if (buying)
            Purchase(self, other);
        else
            Sale(self, other);
    }
}

void Input(CInstance* self, CInstance* other) {
    if (!Eq(ShopNum(self, pc_move_on), 1) || !Eq(ShopNum(self, pc_window_off), 0)) return;
    const double screen = ShopNum(self, pc_purchase_temp);
    if (Eq(screen, 0)) TopMenu(self, other);
    if (Eq(screen, 1)) List(self, other, true);
    if (Eq(screen, 2)) List(self, other, false);
    if (Eq(screen, 3)) Confirmation(self, other, true);
    if (Eq(screen, 4)) Confirmation(self, other, false);
}

// --- wrapping, scrolling, the cursor ---------------------------------------------------------

void WrapPair(CInstance* self, const VarCell& choice) {
    if (Gt(ShopNum(self, choice), 1)) ShopPut(self, choice, 0);
    if (Lt(ShopNum(self, choice), 0)) ShopPut(self, choice, 1);
}
void WrapRow(CInstance* self, CInstance* other, const VarCell& row, const VarCell& list) {
    const double length = ShopLength(self, other, Get(self, list));
    if (Ge(ShopNum(self, row), length)) ShopPut(self, row, 0);
    if (Lt(ShopNum(self, row), 0)) ShopPut(self, row, length - 1);
    // An empty list keeps its row at 0.
    if (Eq(length, 0)) ShopPut(self, row, 0);
}
// Keeps the highlighted row among the 8 rows shown from the span.
void Scroll(CInstance* self, const VarCell& row, const VarCell& span) {
    const double r = ShopNum(self, row);
    if (Gt(r, ShopNum(self, span) + 7) && Lt(ShopNum(self, span), r - 7)) ShopPut(self, span, r - 7);
    if (Lt(r, ShopNum(self, span)) && Gt(ShopNum(self, span), 0)) ShopPut(self, span, r);
}

void CursorTarget(CInstance* self) {
    const double screen = ShopNum(self, pc_purchase_temp);
    if (Eq(screen, 0)) {
        ShopPut(self, pc_cursor_dis_y, -1);
        ShopPut(self, pc_cursor_dis_x, Eq(ShopNum(self, pc_purchase_select_A), 0) ? -87 : 87);
    }
    if (Ge(screen, 3)) {
        ShopPut(self, pc_cursor_dis_y, 21);
        ShopPut(self, pc_cursor_dis_x, Eq(ShopNum(self, pc_purchase_select_D), 0) ? -87 : 87);
    }
}

void Easing(CInstance* self) {
    Add(self, pc_cursor_temp_x, (ShopNum(self, pc_cursor_dis_x) - ShopNum(self, pc_cursor_temp_x)) * 0.5);
    Add(self, pc_cursor_temp_y, (ShopNum(self, pc_cursor_dis_y) - ShopNum(self, pc_cursor_temp_y)) * 0.5);
    ShopPut(self, pc_window_shift, 1 - ShopNum(self, pc_window_alpha));
    Add(self, pc_anim, 1);
}

} // namespace kk_purchase_step

// The shop's menu, one step: line, fades (and the close), input, wrapping,
// scrolling, cursor target, easing.
void vsl_Object_purchase_Step_0(CInstance* self, CInstance* other) {
    using namespace kk_purchase_step;
    CFrame frame("vsl_Object_purchase_Step_0");
    frame.Line(1);
    ShopkeeperLine(self, other);
    frame.Line(2);
    Fades(self, other);
    frame.Line(3);
    Input(self, other);
    frame.Line(4);
    WrapPair(self, pc_purchase_select_A);
    WrapPair(self, pc_purchase_select_D);
    WrapRow(self, other, pc_purchase_select_B, pc_buy_array);
    WrapRow(self, other, pc_purchase_select_C, pc_sell_array);
    frame.Line(5);
    Scroll(self, pc_purchase_select_B, pc_buy_span);
    Scroll(self, pc_purchase_select_C, pc_sell_span);
    frame.Line(6);
    CursorTarget(self);
    frame.Line(7);
    Easing(self);
}
