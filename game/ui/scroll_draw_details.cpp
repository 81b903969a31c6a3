// The equipment details: while a weapon list is open and its side has
// faded in, a panel marks the highlighted row and three texts are made for
// the GUI layer to print: the weapon's speed (its class plus one) and
// attack after their labels, and its description, revealed half a
// character a frame from its start whenever the highlight moves.
//
// Must stay true: only the open list's side writes the texts, so both
// sides share them; a weapon key the text table lacks, or a description
// line the table lacks, gives empty texts.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/scroll_draw.h"

using namespace vsl;

namespace game::ui::scroll_draw_details {
using namespace game::scripts;

constexpr double kDetailSprite = 284;
constexpr double kDetailRowStep = 15, kBowLowestRow = 4;

struct DetailSide {
    const game::Var* keys;
    const game::Var* equipped;
    const game::Var* open;
    const game::Var* first;
    const game::Var* sel;
    const game::Var* row;
    const game::Var* status;
    const game::Var* table;
    double stride;
    double top;
    // The bow panel stops at the fifth row while its list is open.
    bool lowestRow;
};
const DetailSide kSwordSide = {&extra_array_B,
                               &extra_equip_B,
                               &equip_B_mode,
                               &s_vp,
                               &equip_B_sel,
                               &B_status_y_dis,
                               &equip_B_status,
                               &sword_array,
                               5,
                               95,
                               false};
const DetailSide kBowSide = {&extra_array_C,
                             &extra_equip_C,
                             &equip_C_mode,
                             &b_vp,
                             &equip_C_sel,
                             &C_status_y_dis,
                             &equip_C_status,
                             &bow_array,
                             3,
                             221,
                             true};

void Details(ScrollDraw& e, const DetailSide& side) {
    const double equipped = global[*side.equipped];
    if (Lt(equipped, 0)) return;
    ScriptValue key = global[*side.keys][static_cast<int32_t>(equipped)];
    const bool open = Truthy(e[*side.open]);
    if (open) {
        key = global[*side.keys][static_cast<int32_t>(e[*side.first] + e[*side.sel])];
        e[*side.row] = double(e[*side.sel]);
    }
    const double line = SdFindLine(e, key);
    const double n = SdWeaponNumber(e, line < 0 ? key : SdTextLine(line));
    const auto base = static_cast<int32_t>(n * side.stride);
    const ScriptValue speed = e.of(obj_player)[*side.table][base];
    const ScriptValue attack = e.of(obj_player)[*side.table][base + 1];

    double row = e[*side.row];
    if (side.lowestRow && open && Ge(row, kBowLowestRow)) row = kBowLowestRow;
    const double status = e[*side.status];
    if (!Gt(status, 0) || !Ge(status, 1) || !open) return;
    const double x = e[game::scripts::bv_x], y = e[game::scripts::bv_y];
    SdSpriteExt(e, kDetailSprite, 0, x + 173 + 20 * status, y + side.top + kDetailRowStep * row, 1, 1, 0,
                kSdWhite, status);
    e[txt_status0] = e[txt_rensya].value() + Text(" ") + SdString(e, Num(speed) + 1);
    e[txt_status1] = e[txt_kougeki].value() + Text(" ") + SdString(e, attack);
    e[txt_status_x] = x + 200;
    e[txt_status_y] = y + side.top + 2 + kDetailRowStep * row;
    const ScriptValue description = line < 0 ? Text("") : SdTextLine(line + 2);
    const double length = Num(e.call(game::scripts::fn_string_length, description));
    if (Lt(e[equip_text_len], length)) e[equip_text_len] += 0.5;
    e[txt_setsumei] = e.call(game::scripts::fn_string_copy, description, 1, e[equip_text_len]);
}

} // namespace game::ui::scroll_draw_details

namespace game::ui {

void ScrollDraw_Details(ScrollDraw& e) {
    using namespace game::ui::scroll_draw_details;
    Details(e, kSwordSide);
    Details(e, kBowSide);
}

} // namespace game::ui
