// The status page of the pause screen, on the upper layer under the menu:
// level, experience and the next level's, maximum health and magic, the
// two spirit items, attack and defence with one decimal, gold, and the
// share of the world map explored. The share never shows 100 % until the
// screen is fully open on a complete map, and that first look requests
// the map achievement once in the room's life. The Chinese edition has its
// own labels, row spacing and figure font.
//
// Must stay true: the page leaves the upper layer the target, alpha 1,
// text aligned right.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/scroll_draw.h"

using namespace vsl;

namespace game::ui::scroll_draw_status {
using namespace game::scripts;

constexpr double kStatusOffsets[4] = {-113, -46, 21, 88};
constexpr double kStatusFigureShift = 57;
constexpr const char* kSdLabels[4][3] = {
    {"LEVEL", "EXP", "NEXT"}, {"HPMAX", "MPMAX", "WIND"}, {"ATK", "DEF", "FIRE"}, {"GP", "MAP", nullptr}};
constexpr const char* kSdLabelsChina[4][3] = {{"等级", "经验", "接下来"},
                                              {"生命值", "魔法值", "刀"},
                                              {"攻击", "防御", "时间"},
                                              {"金", "地图", nullptr}};

// The first digit after the point: the fraction printed as every number
// is ("0.50"), its third character; "0" when the fraction prints as "0".
ScriptValue Decimal(ScrollDraw& e, double value) {
    const ScriptValue fraction = SdString(e, e.call(fn_frac, value));
    const CValue digit = e.call(fn_string_char_at, fraction, 3);
    if (Equal(digit, Text(""))) return Text("0");
    return digit;
}

ScriptValue OneDecimal(ScrollDraw& e, double value) {
    return SdString(e, e.call(fn_floor, value)) + Text(".") + Decimal(e, value);
}

void SdText(ScrollDraw& e, double x, double y, const ScriptValue& text) {
    e.call(fn_draw_text, x, y, text);
}

} // namespace game::ui::scroll_draw_status

namespace game::ui {

// The share explored; the first complete look on the open screen asks for
// the achievement.
void ScrollDraw_MapCompletion(ScrollDraw& e) {
    using namespace game::ui::scroll_draw_status;
    const double visited = e[truemap], cells = e[maxmap];
    e.mapPercent = Num(e.call(fn_ceil, visited / cells * 99));
    if (!game::scripts::Eq(SdPauseCount(e), kSdPauseOpen) || !Ge(visited, cells)) return;
    e.mapPercent = 100;
    if (e[map100]) return;
    e[map100] = 1;
    e.script(vsl_Script_ach_send, "korimo_12");
}

void ScrollDraw_StatusPage(ScrollDraw& e) {
    using namespace game::ui::scroll_draw_status;
    const double pc = SdPauseCount(e);
    const double x = e[game::scripts::bv_x], y = e[game::scripts::bv_y];
    const bool china = Truthy(global[steam_china]);
    double rows[3];
    for (int32_t r = 0; r < 3; ++r)
        rows[r] = china ? y + 371 + 7 + 13 * r - pc * 8 : y + 371 + 20 + 9 * r - pc * 8;

    SdAlpha(e, e[status_alpha]);
    SdFont(e, global[font7]);
    SdHalign(e, 0);
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t r = 0; r < 3; ++r) {
            const char* label = china ? kSdLabelsChina[c][r] : kSdLabels[c][r];
            if (label != nullptr) SdText(e, x + 320 + kStatusOffsets[c], rows[r], Text(label));
        }
    if (china) {
        SdFont(e, global[font3]);
        for (double& row : rows)
            row += 6;
    }

    const ScriptValue level = e.of(obj_gauge)[player_level];
    const double attack = e.of(obj_player)[atk_power];
    const double defence = e.of(obj_player)[def_power];
    SdHalign(e, 2);
    const game::Value figures[4][3] = {
        {level, e.call(game::scripts::fn_round, global[experience]),
         global[exp_list][static_cast<int32_t>(Num(level))]},
        {100 + global[hpup] * 10, 100 + global[mpup] * 10, global[exitem_A]},
        {OneDecimal(e, attack), OneDecimal(e, defence), global[exitem_B]},
        {global[gold], SdString(e, e.mapPercent) + Text("%"), 0},
    };
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t r = 0; r < (c == 3 ? 2 : 3); ++r)
            SdText(e, x + 320 + kStatusOffsets[c] + kStatusFigureShift, rows[r], SdString(e, figures[c][r]));
    SdAlpha(e, 1);
}

} // namespace game::ui
