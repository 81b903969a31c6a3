// The shop screen `purchase`, opened by the shop keeper and gone when the
// heroine leaves it. One instance lives while the screen is open:
//
//   purchase.cpp       its state and stock (PreCreate, Create) and what the
//                      other events share (prices, the sell list, text lines);
//   purchase_step.cpp  the menu: the shopkeeper's line, the fades between the
//                      five screens, input, purchases, sales and refusals;
//   purchase_draw.cpp  the window's sprites, and the row texts, the typed
//                      description and the price of the highlighted row that
//                      the other events use;
//   purchase_text.cpp  the text layer (Draw GUI Begin) that prints them.
//
// Screens (`purchase_temp`, and `purchase_cate` asked for next): 0 the top
// menu, 1 the buy list, 2 the sell list, 3 the purchase confirmation, 4 the
// sale confirmation; `purchase_cate` -1 leaves the shop.
//
// Must stay true: the script library's cells (game/scripts/script_cells.h)
// are reused, not declared again. The shop's purchases and sales change the
// shared state at once; numbers compare through the runtime's tolerant
// comparison.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/minigames/minigame_front.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::minigames {

using namespace game::scripts;

// --- the shop's own variables ------------------------------------------------------------------
// (the window, cursor and message variables are the screens' shared ones,
// minigame_front.h)
extern game::Var purchase_cate, purchase_select_A, purchase_select_B, purchase_select_C, purchase_select_D,
    purchase_select_E, purchase_price, soubi_item00, soubi_item01, reload, purchase_temp, buy_span, sell_span,
    text_len, buy_cate, buy_array, price_array, sell_array, txt_array, txt_array_kakaku, txt_array_status,
    txt_cosuu, txt_num0, txt_num1;
// --- other objects' variables and the globals ---------------------------------------------------
extern game::Var purchase_exit;

// Save entries 130-134 hold the owned count of consumables 0-4 as text.
constexpr int32_t kCountSlot = 130;
constexpr int32_t kVisitSlot = 217;
// The consumable at row 2 is the one-off that restores the hit points.
constexpr int32_t kRestoreRow = 2;

// --- the shop's lists ----------------------------------------------------------------------------
// Element i of one of the shop's lists.
ScriptValue Element(Ev& e, const VarCell& list, int32_t i);
// --- texts (Line, Find, Right, Round and Length are the screens' shared ones) ---------------------
ScriptValue Left(Ev& e, const ScriptValue& text, double n);
// The owned count of the consumable at row `row` (save entry 130 + row).
double OwnedCount(Ev& e, double row);

// --- stock and prices --------------------------------------------------------------------------
enum class Kind { Item, Sword, Bow };
// The kind of a stock key by its first four characters: "=ite" a
// consumable, "=swo" a sword, anything else a bow.
Kind KindOf(Ev& e, const ScriptValue& key);
// The number in a key's last two characters.
double NumberOf(Ev& e, const ScriptValue& key);
// A weapon's speed, attack and price in the heroine's tables.
struct Weapon {
    double speed = 0, attack = 0, price = 0;
};
Weapon WeaponStats(Ev& e, Kind kind, double number);
// The price of what a confirmation confirms now, by the drawing's rule:
// the consumable's price times the quantity, the weapon's price, or on the
// sale screens a quarter of the weapon's price rounded down.
double ConfirmedPrice(Ev& e);
// `sell_array` from the owned swords then bows, with the equipped sword's
// and bow's positions in it (`soubi_item00`, `soubi_item01`).
void BuildSellList(Ev& e);

} // namespace game::minigames
