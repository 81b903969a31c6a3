// The equipment details: while a weapon list is open and its side has
// faded in, a panel marks the highlighted row and three texts are made for
// the GUI layer to print: the weapon's speed (its class plus one) and
// attack after their labels, and its description, revealed half a
// character a frame from its start whenever the highlight moves.
//
// Must stay true: only the open list's side writes the texts, so both
// sides share them; a weapon key the text table lacks, or a description
// line the table lacks, gives empty texts.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/scroll_draw.h"

using namespace vsl;

namespace game::ui::scroll_draw_details {
using namespace game::scripts;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Lt;
using game::scripts::Num;
} // namespace game::ui::scroll_draw_details

namespace game::ui {

namespace {

constexpr double kSdDetailSprite = 284;
constexpr double kSdDetailRowStep = 15, kSdBowLowestRow = 4;

struct SdDetailSide {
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
const SdDetailSide kSdSwordSide = {&extra_array_B,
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
const SdDetailSide kSdBowSide = {&extra_array_C,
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

void SdDetails(const ScrollDraw& d, const SdDetailSide& side) {
    using namespace game::ui::scroll_draw_details;
    CInstance* self = d.self;
    const double equipped = game::scripts::NumGlobal(*side.equipped);
    if (Lt(equipped, 0)) return;
    ScriptValue key = GetGlobal(*side.keys, static_cast<int32_t>(equipped));
    const bool open = Truthy(Get(self, *side.open));
    if (open) {
        key = GetGlobal(*side.keys, static_cast<int32_t>(ScNum(self, *side.first) + ScNum(self, *side.sel)));
        ScSet(self, *side.row, ScNum(self, *side.sel));
    }
    const double line = SdFindLine(d, key);
    const double n = SdWeaponNumber(d, line < 0 ? key : SdTextLine(line));
    const auto base = static_cast<int32_t>(n * side.stride);
    const ScriptValue speed = GetOf(self, obj_player, *side.table, base);
    const ScriptValue attack = GetOf(self, obj_player, *side.table, base + 1);

    double row = ScNum(self, *side.row);
    if (side.lowestRow && open && Ge(row, kSdBowLowestRow)) row = kSdBowLowestRow;
    const double status = ScNum(self, *side.status);
    if (!Gt(status, 0) || !Ge(status, 1) || !open) return;
    const double x = Num(Get(self, game::scripts::bv_x)), y = Num(Get(self, game::scripts::bv_y));
    SdSpriteExt(d, kSdDetailSprite, 0, x + 173 + 20 * status, y + side.top + kSdDetailRowStep * row, 1, 1, 0,
                kSdWhite, status);
    Set(self, txt_status0, Get(self, txt_rensya) + Text(" ") + SdString(d, Real(Num(speed) + 1)));
    Set(self, txt_status1, Get(self, txt_kougeki) + Text(" ") + SdString(d, attack));
    ScSet(self, txt_status_x, x + 200);
    ScSet(self, txt_status_y, y + side.top + 2 + kSdDetailRowStep * row);
    const ScriptValue description = line < 0 ? Text("") : SdTextLine(line + 2);
    const double length = Num(Call(self, d.other, game::scripts::fn_string_length, description));
    if (Lt(ScNum(self, equip_text_len), length))
        ScSet(self, equip_text_len, ScNum(self, equip_text_len) + 0.5);
    Set(self, txt_setsumei,
        Call(self, d.other, game::scripts::fn_string_copy, description, Real(1), Get(self, equip_text_len)));
}

} // namespace

void ScrollDraw_Details(ScrollDraw& d) {
    using namespace game::ui::scroll_draw_details;
    SdDetails(d, kSdSwordSide);
    SdDetails(d, kSdBowSide);
}

} // namespace game::ui
