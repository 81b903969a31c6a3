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

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/purchase.h"

using namespace vsl;

namespace game::minigames::purchase_step {

constexpr double kMove = 136, kOpen = 132, kBack = 102, kRefuse = 45;
// Shopkeeper lines: 1 the equipped weapon, 2 at the limit or owned, 4 short of gold.
constexpr double kLineEquipped = 1, kLineLimit = 2, kLineGold = 4;
constexpr double kLineSteps = 120;

// Asks for the next screen; the fade-out starts on this step.
void Switch(Ev& e, double screen, double sound) {
    e[purchase_cate] = screen;
    e[window_off] = 1;
    PlaySound(e, sound);
}
void Refuse(Ev& e, double line) {
    PlaySound(e, kRefuse);
    e[message_number] = line;
    e[message_count] = 0;
}

// The line for `message_number` opens one step after it changed; a refusal
// line gives way to the standing line after 120 steps.
void ShopkeeperLine(Ev& e) {
    if (Eq(e[message_on], 0)) {
        e[message_on] = 1;
        const CValue number = e.call(fn_string, 50 + e[message_number]);
        e.script(vsl_Script_message_create, Text("#ra") + number);
    }
    if (!Eq(e[message_temp], e[message_number])) {
        e[message_temp] = double(e[message_number]);
        e[message_on] = 0;
    }
    if (!Eq(e[message_number], 0)) {
        e[message_count] += 1;
        if (Ge(e[message_count], kLineSteps)) {
            e[message_count] = 0;
            e[message_number] = 0;
        }
    }
}

// The message window is told to close, and the keeper in view is told the
// shop is over; without a keeper in view the shop stays and asks again on
// the next step.
void Close(Ev& e) {
    if (Exists(e.self, obj_textbox)) e.of(obj_textbox)[out_end] = 1;
    const double x = e.of(obj_gauge)[xx], y = e.of(obj_gauge)[yy];
    const int32_t keeper =
        IdOf(e.call(fn_collision_rectangle, x, y, x + 640, y + 360, obj_purchase_staff, 0, 0));
    if (keeper == kNoOne) return;
    e.of(keeper)[purchase_exit] = 1;
    e.call(fn_instance_destroy);
}

// The shop's fade machine (minigame_front.h): on the step the window is
// out it shows the screen asked for, with the sell list made again after a
// sale or a weapon bought, or closes.
void Fades(Ev& e) {
    if (Eq(e[window_off], 1)) {
        if (!FadeOut(e)) return;
        if (Ge(e[purchase_cate], 0)) {
            e[window_off] = 0;
            e[purchase_temp] = double(e[purchase_cate]);
            if (Eq(e[reload], 1)) {
                BuildSellList(e);
                e[reload] = 0;
            }
        } else {
            Close(e);
        }
        return;
    }
    FadeIn(e);
}

// --- the screens -------------------------------------------------------------------------------

void TopMenu(Ev& e) {
    if (Pressed(e, systembutton_right_count)) {
        e[purchase_select_A] += 1;
        PlaySound(e, kMove);
    }
    if (Pressed(e, systembutton_left_count)) {
        e[purchase_select_A] += -1;
        PlaySound(e, kMove);
    }
    if (Pressed(e, systembutton05_count)) {
        if (Eq(e[purchase_select_A], 0)) {
            Switch(e, 1, kOpen);
            e[purchase_select_B] = 0;
        } else if (Eq(e[purchase_select_A], 1)) {
            Switch(e, 2, kOpen);
            e[purchase_select_C] = 0;
        }
    }
    if (Pressed(e, systembutton06_count)) Switch(e, -1, kBack);
}

bool Owned(Ev& e, const VarCell& list, const ScriptValue& key) {
    const ScriptValue owned = global[list];
    const int32_t count = Length(e, owned);
    for (int32_t i = 0; i < count; ++i)
        if (Equal(global[list][i], key)) return true;
    return false;
}

// Confirm on the buy list: short of gold, a consumable at its limit or a
// weapon already owned is refused; otherwise the confirmation opens with
// "no" chosen.
void BuyChecks(Ev& e) {
    if (Lt(global[gold], e[purchase_price])) {
        Refuse(e, kLineGold);
        return;
    }
    const double row = e[purchase_select_B];
    const ScriptValue key = Element(e, buy_array, static_cast<int32_t>(row));
    const Kind kind = KindOf(e, key);
    if (kind == Kind::Item) {
        const double count = OwnedCount(e, row);
        const bool room = Eq(row, kRestoreRow) ? Le(count, 100) : Lt(count, 10);
        if (!room) {
            Refuse(e, kLineLimit);
            return;
        }
    } else if (Owned(e, kind == Kind::Sword ? extra_array_B : extra_array_C, key)) {
        Refuse(e, kLineLimit);
        return;
    }
    Switch(e, 3, kOpen);
    e[purchase_select_D] = 1;
}

void List(Ev& e, bool buying) {
    const VarCell& select = buying ? purchase_select_B : purchase_select_C;
    for (const auto& [counter, by] :
         {std::pair<const VarCell*, double>{&systembutton_up_count, -1}, {&systembutton_down_count, 1}}) {
        if (!Pressed(e, *counter)) continue;
        e[select] += by;
        PlaySound(e, kMove);
        e[text_len] = 0;
    }
    if (Pressed(e, systembutton05_count)) {
        if (buying) {
            BuyChecks(e);
        } else {
            const double c = e[purchase_select_C];
            if (Eq(c, e[soubi_item00]) || Eq(c, e[soubi_item01])) {
                Refuse(e, kLineEquipped);
            } else {
                Switch(e, 4, kOpen);
                e[purchase_select_D] = 1;
            }
        }
    }
    if (Pressed(e, systembutton06_count)) Switch(e, 0, kBack);
    e[purchase_select_E] = 1;
}

void AddSkillOnce(double number) {
    const int32_t total = static_cast<int32_t>(global[skill_total]);
    for (int32_t i = 0; i < total; ++i)
        if (Eq(global[skill][i], number)) return;
    global[skill][total] = number;
    global[skill_total] += 1;
}

void Append(Ev& e, const VarCell& list, const ScriptValue& key) {
    global[list][Length(e, global[list])] = key;
}

// Yes on the purchase confirmation. The charge is the price of what is
// bought in this step: a quantity changed by a press of this same step
// counts (the drawn price is a frame behind).
void Purchase(Ev& e) {
    const double price = ConfirmedPrice(e);
    if (Lt(global[gold], price)) {
        Refuse(e, kLineGold);
        return;
    }
    const double row = e[purchase_select_B];
    const ScriptValue key = Element(e, buy_array, static_cast<int32_t>(row));
    const Kind kind = KindOf(e, key);
    const int32_t slot = kCountSlot + static_cast<int32_t>(row);
    if (kind == Kind::Item && Eq(row, kRestoreRow)) {
        global[save_temp][slot] = "150";
        global[hp] = 100 + 10 * global[hpup];
    } else if (kind == Kind::Item) {
        const int32_t pieces = static_cast<int32_t>(e[purchase_select_E]);
        for (int32_t piece = 0; piece < pieces; ++piece) {
            AddSkillOnce(10 + row);
            if (Equal(global[save_temp][slot], Text("#"))) global[save_temp][slot] = "0";
            global[save_temp][slot] = e.call(fn_string, OwnedCount(e, row) + 1);
        }
    } else {
        e[reload] = 1;
        Append(e, kind == Kind::Sword ? extra_array_B : extra_array_C, key);
    }
    global[gold] = global[gold] - price;
    Switch(e, 1, kOpen);
}

// Yes on the sale confirmation: the weapon leaves its list, and the equipped
// position of that list moves down when an earlier entry went.
void Sale(Ev& e) {
    const double price = ConfirmedPrice(e);
    const double c = e[purchase_select_C];
    const double swords = Length(e, global[extra_array_B]);
    const bool sword = Gt(swords, c);
    const VarCell& list = sword ? extra_array_B : extra_array_C;
    const VarCell& equipped = sword ? extra_equip_B : extra_equip_C;
    const double at = sword ? c : c - swords;
    const double length = sword ? swords : Length(e, global[extra_array_C]);
    global[list] = e.script(vsl_Script_array_delete, global[list], at, length);
    if (Ge(global[equipped], at)) global[equipped] = global[equipped] - 1;
    if (Gt(e[sell_span], 0)) e[sell_span] += -1;
    global[gold] = global[gold] + price;
    e[reload] = 1;
    Switch(e, 2, kOpen);
}

void Confirmation(Ev& e, bool buying) {
    if (Pressed(e, systembutton_right_count)) {
        PlaySound(e, kMove);
        e[purchase_select_D] += 1;
    }
    if (Pressed(e, systembutton_left_count)) {
        PlaySound(e, kMove);
        e[purchase_select_D] += -1;
    }
    if (Pressed(e, systembutton_up_count)) {
        const double limit = 10 - OwnedCount(e, e[purchase_select_B]);
        if (Lt(e[purchase_select_E], limit)) {
            e[purchase_select_E] += 1;
            PlaySound(e, kMove);
        }
        e[text_len] = 0;
    }
    if (Pressed(e, systembutton_down_count)) {
        if (Gt(e[purchase_select_E], 1)) {
            e[purchase_select_E] += -1;
            PlaySound(e, kMove);
        }
        e[text_len] = 0;
    }
    const double back = buying ? 1 : 2;
    if (Pressed(e, systembutton06_count)) Switch(e, back, kBack);
    if (Pressed(e, systembutton05_count)) {
        if (!Eq(e[purchase_select_D], 0))
            Switch(e, back, kBack);
        else if (buying)
            Purchase(e);
        else
            Sale(e);
    }
}

void Input(Ev& e) {
    if (!Eq(e[move_on], 1) || !Eq(e[window_off], 0)) return;
    const double screen = e[purchase_temp];
    if (Eq(screen, 0)) TopMenu(e);
    if (Eq(screen, 1)) List(e, true);
    if (Eq(screen, 2)) List(e, false);
    if (Eq(screen, 3)) Confirmation(e, true);
    if (Eq(screen, 4)) Confirmation(e, false);
}

// --- wrapping, scrolling, the cursor ---------------------------------------------------------

void WrapRow(Ev& e, const VarCell& row, const VarCell& list) {
    const double length = Length(e, e[list]);
    if (Ge(e[row], length)) e[row] = 0;
    if (Lt(e[row], 0)) e[row] = length - 1;
    // An empty list keeps its row at 0.
    if (Eq(length, 0)) e[row] = 0;
}
// Keeps the highlighted row among the 8 rows shown from the span.
void Scroll(Ev& e, const VarCell& row, const VarCell& span) {
    const double r = e[row];
    if (Gt(r, e[span] + 7) && Lt(e[span], r - 7)) e[span] = r - 7;
    if (Lt(r, e[span]) && Gt(e[span], 0)) e[span] = r;
}

void CursorTarget(Ev& e) {
    const double screen = e[purchase_temp];
    if (Eq(screen, 0)) AimMenuCursor(e, purchase_select_A);
    if (Ge(screen, 3)) {
        e[cursor_dis_y] = 21;
        e[cursor_dis_x] = Eq(e[purchase_select_D], 0) ? -87 : 87;
    }
}

void Easing(Ev& e) {
    EaseCursor(e);
    e[window_shift] = 1 - e[window_alpha];
    e[anim] += 1;
}

// The shop's menu, one step: line, fades (and the close), input, wrapping,
// scrolling, cursor target, easing.
extern "C" void vsl_Object_purchase_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    ShopkeeperLine(e);
    e.line(2);
    Fades(e);
    e.line(3);
    Input(e);
    e.line(4);
    WrapPair(e, purchase_select_A);
    WrapPair(e, purchase_select_D);
    WrapRow(e, purchase_select_B, buy_array);
    WrapRow(e, purchase_select_C, sell_array);
    e.line(5);
    Scroll(e, purchase_select_B, buy_span);
    Scroll(e, purchase_select_C, sell_span);
    e.line(6);
    CursorTarget(e);
    e.line(7);
    Easing(e);
}

} // namespace game::minigames::purchase_step
