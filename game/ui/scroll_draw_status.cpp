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
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/scroll_draw.h"

using namespace vsl;

namespace game::ui::scroll_draw_status {
using namespace game::scripts;
using game::scripts::Ge;
using game::scripts::Num;
} // namespace game::ui::scroll_draw_status

namespace game::ui {

namespace {

constexpr double kSdStatusOffsets[4] = {-113, -46, 21, 88};
constexpr double kSdStatusFigureShift = 57;
constexpr const char* kSdLabels[4][3] = {
    {"LEVEL", "EXP", "NEXT"}, {"HPMAX", "MPMAX", "WIND"}, {"ATK", "DEF", "FIRE"}, {"GP", "MAP", nullptr}};
constexpr const char* kSdLabelsChina[4][3] = {{"等级", "经验", "接下来"},
                                              {"生命值", "魔法值", "刀"},
                                              {"攻击", "防御", "时间"},
                                              {"金", "地图", nullptr}};

// The first digit after the point: the fraction printed as every number
// is ("0.50"), its third character; "0" when the fraction prints as "0".
ScriptValue SdDecimal(const ScrollDraw& d, double value) {
    using namespace game::ui::scroll_draw_status;
    const ScriptValue fraction = SdString(d, Call(d.self, d.other, fn_frac, Real(value)));
    const ScriptValue digit = Call(d.self, d.other, fn_string_char_at, fraction, Real(3));
    if (Equal(digit, Text(""))) return Text("0");
    return digit;
}

ScriptValue SdOneDecimal(const ScrollDraw& d, double value) {
    using namespace game::ui::scroll_draw_status;
    return SdString(d, Call(d.self, d.other, fn_floor, Real(value))) + Text(".") + SdDecimal(d, value);
}

void SdText(const ScrollDraw& d, double x, double y, const ScriptValue& text) {
    using namespace game::ui::scroll_draw_status;
    Call(d.self, d.other, fn_draw_text, Real(x), Real(y), text);
}

} // namespace

// The share explored; the first complete look on the open screen asks for
// the achievement.
void ScrollDraw_MapCompletion(ScrollDraw& d) {
    using namespace game::ui::scroll_draw_status;
    CInstance* self = d.self;
    const double truemap_ = ScNum(self, truemap), maxmap_ = ScNum(self, maxmap);
    d.mapPercent = Num(Call(self, d.other, fn_ceil, Real(truemap_ / maxmap_ * 99)));
    if (!game::scripts::Eq(SdPauseCount(d), kSdPauseOpen) || !Ge(truemap_, maxmap_)) return;
    d.mapPercent = 100;
    if (Truthy(Get(self, map100))) return;
    ScSet(self, map100, 1);
    game::RunScript(vsl_Script_ach_send, self, d.other, Text("korimo_12"));
}

void ScrollDraw_StatusPage(ScrollDraw& d) {
    using namespace game::ui::scroll_draw_status;
    CInstance* self = d.self;
    const double pc = SdPauseCount(d);
    const double x = Num(Get(self, game::scripts::bv_x)), y = Num(Get(self, game::scripts::bv_y));
    const bool china = Truthy(GetGlobal(steam_china));
    double rows[3];
    for (int32_t r = 0; r < 3; ++r)
        rows[r] = china ? y + 371 + 7 + 13 * r - pc * 8 : y + 371 + 20 + 9 * r - pc * 8;

    SdAlpha(d, ScNum(self, status_alpha));
    SdFont(d, GetGlobal(font7));
    SdHalign(d, 0);
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t r = 0; r < 3; ++r) {
            const char* label = china ? kSdLabelsChina[c][r] : kSdLabels[c][r];
            if (label != nullptr) SdText(d, x + 320 + kSdStatusOffsets[c], rows[r], Text(label));
        }
    if (china) {
        SdFont(d, GetGlobal(font3));
        for (double& row : rows)
            row += 6;
    }

    const ScriptValue level = GetOf(self, obj_gauge, player_level);
    const double attack = Num(GetOf(self, obj_player, atk_power));
    const double defence = Num(GetOf(self, obj_player, def_power));
    SdHalign(d, 2);
    const ScriptValue figures[4][3] = {
        {level, Call(self, d.other, game::scripts::fn_round, GetGlobal(experience)),
         GetGlobal(exp_list, static_cast<int32_t>(Num(level)))},
        {Real(100 + Num(GetGlobal(hpup)) * 10), Real(100 + Num(GetGlobal(mpup)) * 10), GetGlobal(exitem_A)},
        {SdOneDecimal(d, attack), SdOneDecimal(d, defence), GetGlobal(exitem_B)},
        {GetGlobal(gold), SdString(d, Real(d.mapPercent)) + Text("%"), Real(0)},
    };
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t r = 0; r < (c == 3 ? 2 : 3); ++r)
            SdText(d, x + 320 + kSdStatusOffsets[c] + kSdStatusFigureShift, rows[r],
                   SdString(d, figures[c][r]));
    SdAlpha(d, 1);
}

} // namespace game::ui
