// The status display `gauge`: its state, its PreCreate, Create, Room End
// and Draw GUI Begin events, and the ordered list of its Step. One instance
// stands in every playable room; other objects read and write it by its
// object index (see gauge_cells.h for what they rely on).
//
// Must stay true: the Step runs its segments in the one order below; the
// first nine also run while the game is paused, the rest only when it is
// not.
#include <iterator>

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;

namespace game::ui::gauge {

using namespace game::scripts;

constexpr double kSurfaceWidth = 640, kSurfaceHeight = 360;
constexpr int32_t kLevelPasses = 99;

// The captions of the selector's item and skill rows, by entry number - 1.
const char* const kGaugeCaptions[] = {
    "WILL O THE WISP COST 15",
    "UNDINE COST 15",
    "STONE BLAST COST 15",
    "INVISIBILITY COST 10",
    "WIND STORM COST 50",
    "SKILL6",
    "SKILL7",
    "",
    "",
    "HEALING POTION",
    "MAGIC STONE",
    "null",
    "SPIRIT STONE",
    "HERB OF GRACE",
};
const char* const kGaugeCaptionsChina[] = {
    "千把匕首 费用 40",
    "电刃 费用 10",
    "自动瞄准 费用 30",
    "链锯 费用 15",
    "盾牌匕首 费用 25",
    "失落的神圣之剑",
    "弹跳刀 费用 15",
    "",
    "",
    "生命恢复 库存",
    "魔法恢复 库存",
    "时间恢复 库存",
    "商店 库存",
};

struct Initial {
    const game::Var* var;
    double value;
};
const Initial kBanner[] = {
    {&blacksolid, 0},  {&item_get, 0},          {&item_get_interval, 60},
    {&item_sirial, 0}, {&item_get_count, 0},    {&blacksolid_item, 0},
    {&window_size, 0}, {&item_vision_count, 0}, {&texton, 0},
};
const game::Var* const kGaugeBannerTexts[] = {&skillnametemp, &skilldesctemp, &skilldesconeline};
const Initial kSelector[] = {
    {&skill_open, 0},        {&skill_press, 0},           {&skill_change_mode, 0},
    {&skill_separate, 16},   {&skill_change_y, 0},        {&skill_change_up, 0},
    {&skill_change_down, 0}, {&skill_change_up_press, 0}, {&skill_change_down_press, 0},
};
const Initial kBars[] = {
    {&level_up_stop, 0},
    {&level_up_stop_count, 0},
    {&hp_temp, 0},
    {&boss_hp_temp, 0},
    {&boss_hp_temp, 1},
    {&hp_impact, 0},
    {&hp_impact_count, 0},
    {&enemy_hp_impact, 0},
    {&enemy_hp_impact_count, 0},
    {&boss_hp, 1},
    {&impact_gauge_anim, 0},
    {&boss_mode, 0},
    {&boss_count, 0},
    {&fps_slow, 0},
    {&fps_count, 0},
    {&xx, 0},
    {&yy, 0},
    {&D_gauge, 0},
    {&E_gauge, 0},
    {&D_gauge_temp, 0},
    {&E_gauge_temp, 0},
    {&dice_D, 0},
    {&dice_E, 0},
    {&dice_D_anim, 0},
    {&dice_E_anim, 0},
    {&dice_D_sound, 0},
    {&dice_E_sound, 0},
    {&atk_plus, 1},
    {&dice_anim, 0},
    {&count, 0},
    {&gauge_color_change, 0},
    {&obu_effect_count, 0},
    {&obu_effect_minus, 0},
    {&obu_effect_switch, 0},
    {&recovery_hp_color, 0},
    {&recovery_mp_color, 0},
    {&recovery_effect_count, 0},
};
const Initial kElementGauges[] = {
    {&gauge_wind_anim, 0}, {&gauge_fire_anim, 0}, {&gauge_wind_count, 0}, {&gauge_fire_count, 0},
    {&gauge_wind_life, 0}, {&gauge_fire_life, 0}, {&gauge_wind_shake, 0}, {&gauge_fire_shake, 0},
};

void SetAll(Ev& e, const Initial* first, const Initial* last) {
    for (const Initial* n = first; n != last; ++n)
        e[*n->var] = n->value;
}

// The level the experience has reached: one for every threshold met,
// counted from entry 0 and at most 99.
void StartLevel(Ev& e) {
    e[player_level] = 0;
    for (int32_t pass = 0; pass < kLevelPasses; ++pass) {
        const int32_t level = static_cast<int32_t>(e[player_level]);
        if (game::scripts::Ge(global[experience], global[exp_list][level])) e[player_level] = level + 1;
    }
    e[experience_temp] = global[experience];
}

ScriptValue Captions() {
    ScriptValue list = game::ArrayLiteral({});
    const bool china = Truthy(global[steam_china]);
    const char* const* captions = china ? kGaugeCaptionsChina : kGaugeCaptions;
    const int32_t n = china ? static_cast<int32_t>(std::size(kGaugeCaptionsChina))
                            : static_cast<int32_t>(std::size(kGaugeCaptions));
    for (int32_t i = 0; i < n; ++i) {
        const ScriptValue caption = Text(captions[i]);
        ScriptValue_SetIndexed(&list, &caption, i);
    }
    return list;
}

// A segment that never ends the Step.
template <void (*Run)(GaugeStep&)> bool Always(GaugeStep& e) {
    Run(e);
    return false;
}

// The segments, in the order the display's frame runs them: the first nine
// every frame, the pause gate, then the play rules.
const GaugeSegment kSegments[] = {
    {1, "time-stop capacity", Always<Gauge_Capacity>},
    {2, "dialogue flag", Always<Gauge_DialogueFlag>},
    {3, "regeneration", Always<Gauge_Regeneration>},
    {4, "limits", Always<Gauge_Limits>},
    {5, "pause darkening", Always<Gauge_PauseDarkening>},
    {6, "pick-up banner", Always<Gauge_PickUpBanner>},
    {7, "skill text", Always<Gauge_SkillText>},
    {8, "skill selector", Always<Gauge_SkillSelector>},
    {9, "level-up", Always<Gauge_LevelUp>},
    {10, "pause gate", Gauge_PauseGate},
    {11, "time-stop energy", Always<Gauge_TimeStopEnergy>},
    {12, "depth", Always<Gauge_Depth>},
    {13, "flash", Always<Gauge_Flash>},
    {14, "boss bar growth", Always<Gauge_BossBarGrowth>},
    {15, "frame-rate watch", Always<Gauge_FrameRateWatch>},
    {16, "boss bar source", Always<Gauge_BossBarSource>},
    {17, "damage marks", Always<Gauge_DamageMarks>},
    {18, "dice", Always<Gauge_Dice>},
    {19, "age and emblem", Always<Gauge_AgeAndEmblem>},
    {20, "recovery glows", Always<Gauge_RecoveryGlows>},
    {21, "element animations", Always<Gauge_ElementAnimations>},
    {22, "instant items", Always<Gauge_InstantItems>},
};

// The inherited PreCreate and nothing more.
KK_EVENT_OF(gauge, PreCreate_0, e.call(game::ui::fn_event_inherited))

// Every value of the display from its start: the banner, the selector, the
// level the saved experience has reached, the captions of the edition, the
// time-stop energy full, the bars, the dice, and the HUD's own surface.
extern "C" void vsl_Object_gauge_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    using namespace game::ui;
    e[game::scripts::bv_image_speed] = 0;
    SetAll(e, std::begin(kBanner), std::end(kBanner));
    for (const game::Var* text : kGaugeBannerTexts)
        e[*text] = "";
    e[skilltext_number] = 0;
    e[skillname_text] = "";
    e[skilldesc_text] = "";
    for (const game::Var* n :
         {&skillname_count, &skilldesc_count, &skillname_sound, &skilldesc_sound, &item_close})
        e[*n] = 0;
    SetAll(e, std::begin(kSelector), std::end(kSelector));
    StartLevel(e);
    e[flash_effect] = 0;
    e[flash_count] = 0;
    e[sub_name] = Captions();
    e[time_stop_count] = 85 + 15 * global[exitem_B];
    e[time_sound] = e[time_stop_count];
    e[maxstop] = 85 + 15 * global[exitem_B];
    SetAll(e, std::begin(kBars), std::end(kBars));
    e[gauge_off] = global[gauge_off];
    SetAll(e, std::begin(kElementGauges), std::end(kElementGauges));
    e[gui_surface] = e.call(fn_surface_create, kSurfaceWidth, kSurfaceHeight);
    e[gui_yspan] = 0;
    e[instant_item_alpha] = 0;
    e[instant_item_get] = 0;
}

// Room End: gives the HUD's surface back; the next room's first Draw makes
// a new one.
extern "C" void vsl_Object_gauge_Other_5(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    using namespace game::ui;
    if (e.call(fn_surface_exists, e[gui_surface])) e.call(fn_surface_free, e[gui_surface]);
}

// The pick-up banner's name and description, half size, growing to the
// right from the left edge of the full text while the Step types them.
extern "C" void vsl_Object_gauge_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    using namespace game::ui;
    using game::scripts::Num;
    const double cx = 32, cy = 32;
    if (!(game::scripts::Ge(e[item_get_count], 70) && !e[item_close])) return;
    e[texton] = 1;
    e.call(fn_draw_set_halign, 0);
    e.call(fn_draw_set_font, global[font5x]);
    double w = Num(e.call(fn_string_width, e[skillnametemp])) / 2;
    e.call(fn_draw_text_ext_transformed, e.call(fn_floor, cx - 32 + 320 - w / 2),
           Num(e.call(fn_floor, cy - 32 + 180 - 52)) - 16, e[skillname_text], 0, 640, 0.5, 0.5, 0);
    e.call(fn_draw_set_font, global[font0x]);
    w = Num(e.call(fn_string_width, e[skilldesconeline])) / 2;
    e.call(fn_draw_text_transformed, e.call(fn_floor, cx - 32 + 320 - w / 2),
           Num(e.call(fn_floor, cy - 32 + 180 + 22)) + 16, e[skilldesc_text], 0.5, 0.5, 0);
}

// The display's frame: time-stop capacity, vitals and their limits, the
// banner, the selector and the level every frame; the rest of the play
// rules only while the game runs.
extern "C" void vsl_Object_gauge_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    game::ui::GaugeStep s(self, other);
    game::ui::RunGaugeStep(s);
}

} // namespace game::ui::gauge

namespace game::ui {

GaugeSegments GaugeStepSegments() {
    using namespace game::ui::gauge;
    return {kSegments, static_cast<int32_t>(std::size(kSegments))};
}

int32_t RunGaugeStep(GaugeStep& e, const GaugeStepObserver* observer) {
    using namespace game::ui::gauge;
    for (const GaugeSegment& segment : kSegments) {
        if (observer) observer->before(observer->user, segment);
        if (segment.run(e)) return segment.number;
    }
    return 0;
}

} // namespace game::ui
