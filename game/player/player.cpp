// player: the heroine. Her Create gives her the whole record every other
// object reads as `player.<name>` (movement constants, action and damage
// flags, her button view, the equipment tables); her Step is the ordered
// table of player_step.cpp; her Room End forgets her after-image history
// between rooms. Her Draw events belong to her picture.
//
// Must stay true: the record's plain numbers come from KK_PLAYER_NUMBERS
// (player_cells.h), the one list of them; `global.attribute` is written
// only when it does not exist yet.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player {

// The swords, one row each: speed class, attack, reach, price, pose type.
constexpr int32_t kSwordCount = 27;
constexpr double kSwords[kSwordCount][5] = {
    {3, 6, 42, 200, 1},    {1, 28, 58, 350, 0},  {3, 13, 58, 220, 1},   {1, 13, 61, 230, 0},
    {4, 13, 33, 210, 1},   {1, 21, 64, 320, 0},  {1, 9, 34, 60, 0},     {2, 12, 56, 70, 1},
    {3, 21, 51, 400, 0},   {2, 27, 47, 600, 0},  {2, 28, 49, 900, 0},   {0, 32, 68, 2000, 2},
    {4, 30, 33, 600, 1},   {2, 33, 50, 120, 0},  {1, 35, 52, 1100, 2},  {5, 37, 26, 700, 1},
    {0, 37, 72, 2000, 2},  {3, 35, 45, 1000, 0}, {2, 39, 63, 3000, 1},  {2, 31, 32, 100, 0},
    {2, 42, 110, 2000, 3}, {1, 53, 72, 3000, 2}, {5, 40, 29, 2600, 1},  {2, 46, 63, 1500, 0},
    {3, 47, 52, 2300, 0},  {3, 51, 56, 4000, 0}, {3, 47, 130, 3200, 3},
};

// The bows, one row each: speed, attack, price.
constexpr int32_t kBowCount = 20;
constexpr double kBows[kBowCount][3] = {
    {2, 5, 200},   {1, 8, 330},   {1, 12, 300},  {3, 9, 500},   {1, 15, 700},  {2, 15, 950},  {0, 18, 1500},
    {3, 14, 800},  {2, 21, 1000}, {0, 25, 1000}, {2, 25, 1700}, {3, 18, 1500}, {4, 11, 650},  {1, 24, 730},
    {2, 27, 2500}, {3, 27, 3500}, {2, 22, 800},  {4, 17, 1500}, {0, 23, 1900}, {3, 34, 3000},
};

// A table's rows laid out flat: entry row × width + field.
template <int32_t Rows, int32_t Width> ScriptValue FlatTable(const double (&table)[Rows][Width]) {
    ScriptValue array = game::ArrayLiteral({});
    for (int32_t r = 0; r < Rows; ++r)
        for (int32_t f = 0; f < Width; ++f) {
            const game::Value value = table[r][f];
            ScriptValue_SetIndexed(&array, &value, r * Width + f);
        }
    return array;
}

// Her record at room start: every plain number with its default, then the
// values worked out from where she is placed and from the save data.
void Record(Ev& e) {
    for (int32_t i = 0; i < kRecordNumberCount; ++i)
        e[*kRecordNumbers[i].cell] = kRecordNumbers[i].value;
    const ScriptValue x = e[bv_x], y = e[bv_y], dir = e[player_dir];
    for (const game::Var* atX : {&x_temp, &_x, &water_entry_x, &auto_level_up_x})
        e[*atX] = x;
    for (const game::Var* atY : {&y_temp, &_y, &auto_level_up_y})
        e[*atY] = y;
    e[_xscale] = dir;
    e[knockback_dir] = dir;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
    e[knife_total] = 18 + 3 * global[exitem_A];
    e[knife_array] = game::ArrayLiteral({30});
    e[stone_ene] = game::ArrayLiteral({});
    for (const HistoryCells& h : kHistories)
        e[h.history] = game::ArrayLiteral({0});
    e[auto_level_up_exp] = global[experience];
    e[sword_array] = FlatTable(kSwords);
    e[bow_array] = FlatTable(kBows);
    if (!e.call(fn_variable_global_exists, "attribute")) global[attribute] = 0;
}

void ForgetHistory(Ev& e) {
    for (const HistoryCells& h : kHistories)
        e[h.history] = 0;
    global[slow_speed] = 1;
}

// Her record at room start: every variable with its default, the
// equipment tables, the level's collision tiles; the spirit starts as wind
// unless a saved element exists.
KK_EVENT_OF(player, Create_0, Record(e))

KK_EVENT_OF(player, PreCreate_0, e.call(fn_event_inherited))

// Leaving a room: her after-image history is forgotten (each variable the
// number 0, length 0) and slow motion is back to normal for the next room.
KK_EVENT_OF(player, Other_5, ForgetHistory(e))

} // namespace game::player::player
