// The status display's rules of play: the slow regeneration of health and
// magic and their limits, the level-up with its hold, the pause gate, the
// screen flash, the boss bar and its source, the frame-rate watch that cuts
// effects down, the trailing damage marks and the recovery glows.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;

namespace game::ui::gauge_step_vitals {
using namespace game::scripts;
} // namespace game::ui::gauge_step_vitals

namespace game::ui {

namespace {
constexpr double kGaugeMaxLevel = 99;
constexpr double kGaugeLevelHold = 90;
constexpr double kGaugeLevelSound = 201;
constexpr double kGaugeGoldCap = 9999999;
constexpr double kGaugeDepth = -800;
constexpr double kGaugeMarkHold = 180;

double GaugeMaxHp() {
    using namespace game::ui::gauge_step_vitals;
    return 100 + 10 * GaGlobal(gag_hpup);
}
double GaugeMaxMp() {
    using namespace game::ui::gauge_step_vitals;
    return 100 + 10 * GaGlobal(gag_mpup);
}
double GaugeHealthOf(CInstance* self, int32_t boss) {
    using namespace game::ui::gauge_step_vitals;
    return GaOf(self, boss, gao_enemy_hp) / GaOf(self, boss, gao_enemy_hp_temp);
}
} // namespace

void Gauge_DialogueFlag(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    s.dialogue = false;
    if (GaExists(s.self, obj_textbox) && !Eq(GaOf(s.self, obj_textbox, gao_format_temp), 5))
        s.dialogue = true;
}

void Gauge_Regeneration(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    CInstance* self = s.self;
    if (GaOnOf(self, obj_input_task, gai_ignore_A) || s.dialogue || GaOnOf(self, obj_input_task, gai_pause))
        return;
    GaSetGlobal(gag_mp, GaGlobal(gag_mp) + (0.0025 + 0.0005 * GaNum(self, ga_player_level)));
    GaSetGlobal(gag_hp, GaGlobal(gag_hp) + 0.000004 * GaGlobal(gag_juel05));
}

void Gauge_Limits(GaugeStep&) {
    using namespace game::ui::gauge_step_vitals;
    if (Le(GaGlobal(gag_hp), 0)) GaSetGlobal(gag_hp, 0);
    if (Le(GaGlobal(gag_mp), 0)) GaSetGlobal(gag_mp, 0);
    if (Gt(GaGlobal(gag_hp), GaugeMaxHp())) GaSetGlobal(gag_hp, GaugeMaxHp());
    if (Gt(GaGlobal(gag_mp), GaugeMaxMp())) GaSetGlobal(gag_mp, GaugeMaxMp());
    if (Ge(GaGlobal(gag_gold), kGaugeGoldCap)) GaSetGlobal(gag_gold, kGaugeGoldCap);
}

// One level a frame while the experience last seen meets the next
// threshold, each with its sound, its text and a 90-frame hold of the game;
// none while the shop is open.
void Gauge_LevelUp(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    CInstance* self = s.self;
    if (GaExists(self, obj_purchase)) return;
    const double level = GaNum(self, ga_player_level);
    const double threshold = Num(GetGlobal(gag_exp_list, static_cast<int32_t>(level)));
    if (Ge(GaNum(self, ga_experience_temp), threshold) && Lt(level, kGaugeMaxLevel)) {
        GaSet(self, ga_player_level, level + 1);
        GaSetOf(obj_input_task, gai_outpause, 1);
        GaSound(self, kGaugeLevelSound, 20);
        const int32_t text =
            GaCreate(self, GaNum(self, ga_xx) + 320, GaNum(self, ga_yy) + 180, -500, obj_ui_sprite_font_ob2);
        SetOf(text, gao_display_text, Text("level up"));
        GaSet(self, ga_level_up_stop, 1);
    }
    if (GaOn(self, ga_level_up_stop)) {
        GaSet(self, ga_level_up_stop_count, GaNum(self, ga_level_up_stop_count) + 1);
        if (Eq(GaNum(self, ga_level_up_stop_count), kGaugeLevelHold)) {
            GaSet(self, ga_level_up_stop_count, 0);
            GaSet(self, ga_level_up_stop, 0);
            GaSetOf(obj_input_task, gai_outpause, 0);
        }
    }
    Set(self, ga_experience_temp, GetGlobal(gag_experience));
}

bool Gauge_PauseGate(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    return Truthy(game::RunScript(vsl_Script_pause_code, s.self, s.other));
}

void Gauge_Depth(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    GaSet(s.self, bv_depth, kGaugeDepth);
}

// A flash request is cleared by the second unpaused step that sees it.
void Gauge_Flash(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    CInstance* self = s.self;
    if (GaOn(self, ga_flash_effect)) GaSet(self, ga_flash_count, GaNum(self, ga_flash_count) + 1);
    if (Ge(GaNum(self, ga_flash_count), 2)) {
        GaSet(self, ga_flash_count, 0);
        GaSet(self, ga_flash_effect, 0);
    }
}

void Gauge_BossBarGrowth(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    if (GaOn(s.self, ga_boss_mode) && Lt(GaNum(s.self, ga_boss_count), 100))
        GaSet(s.self, ga_boss_count, GaNum(s.self, ga_boss_count) + 1);
}

// Once a second the measured frame rate scores a slow second (up to 4) or
// takes a little off; a score of 20 raises the effects level by one, to 2
// at most.
void Gauge_FrameRateWatch(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    CInstance* self = s.self;
    GaSet(self, ga_fps_count, GaNum(self, ga_fps_count) + 1);
    if (Ge(GaNum(self, ga_fps_count), 60)) {
        const double fps = Num(Get(self, gab_fps));
        if (Lt(fps, 57))
            GaSet(self, ga_fps_slow,
                  GaNum(self, ga_fps_slow) + Num(Call(self, s.other, gaf_min, Real(60 - fps), Real(4))));
        if (Ge(fps, 59)) GaSet(self, ga_fps_slow, GaNum(self, ga_fps_slow) - 0.1);
        GaSet(self, ga_fps_count, 0);
        if (Le(GaNum(self, ga_fps_slow), 0)) GaSet(self, ga_fps_slow, 0);
    }
    for (double level : {0.0, 1.0}) {
        if (Eq(GaGlobal(gag_graphic_level), level) && Ge(GaNum(self, ga_fps_slow), 20)) {
            GaSet(self, ga_fps_slow, 0);
            GaSetGlobal(gag_graphic_level, GaGlobal(gag_graphic_level) + 1);
        }
    }
}

// The health left of the boss being fought; a later boss of the list
// overwrites an earlier one, and the twins count together.
void Gauge_BossBarSource(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    CInstance* self = s.self;
    if (GaExists(self, obj_NSenemy_0_010)) GaSet(self, ga_boss_hp, GaugeHealthOf(self, obj_NSenemy_0_010));
    if (GaExists(self, obj_NSenemy_0_020)) GaSet(self, ga_boss_hp, GaugeHealthOf(self, obj_NSenemy_0_020));
    if (GaExists(self, obj_NSenemy_0_050) && GaExists(self, obj_NSenemy_0_060))
        GaSet(self, ga_boss_hp,
              (GaOf(self, obj_NSenemy_0_050, gao_enemy_hp) + GaOf(self, obj_NSenemy_0_060, gao_enemy_hp)) /
                  (GaOf(self, obj_NSenemy_0_050, gao_enemy_hp_temp) +
                   GaOf(self, obj_NSenemy_0_060, gao_enemy_hp_temp)));
    for (int32_t boss : {obj_NSenemy_0_070, obj_NSenemy_0_120, obj_NSenemy_0_100, obj_NSenemy_0_110,
                         obj_NSenemy_0_130a, obj_NSenemy_0_140})
        if (GaExists(self, boss)) GaSet(self, ga_boss_hp, GaugeHealthOf(self, boss));
}

// The marks rise with their bars at once; after a loss they hold for 180
// unpaused frames from the last change, then drain to the bar.
void Gauge_DamageMarks(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    CInstance* self = s.self;
    const double hp = GaGlobal(gag_hp);
    if (Lt(GaNum(self, ga_hp_impact), hp)) {
        GaSet(self, ga_hp_impact, hp);
        GaSet(self, ga_hp_impact_count, 0);
    } else {
        if (!Eq(GaNum(self, ga_hp_temp), std::floor(hp))) GaSet(self, ga_hp_impact_count, 0);
        GaSet(self, ga_hp_impact_count, GaNum(self, ga_hp_impact_count) + 1);
        if (Ge(GaNum(self, ga_hp_impact_count), kGaugeMarkHold) && Gt(GaNum(self, ga_hp_impact), hp))
            GaSet(self, ga_hp_impact, GaNum(self, ga_hp_impact) - 1);
    }
    GaSet(self, ga_hp_temp, std::floor(hp));

    const double boss = GaNum(self, ga_boss_hp);
    if (Lt(GaNum(self, ga_enemy_hp_impact), boss)) {
        GaSet(self, ga_enemy_hp_impact, boss);
        GaSet(self, ga_enemy_hp_impact_count, 0);
    } else {
        if (!Eq(GaNum(self, ga_boss_hp_temp), boss)) {
            GaSet(self, ga_enemy_hp_impact_count, 0);
            GaSet(self, ga_boss_hp_temp, boss);
        }
        GaSet(self, ga_enemy_hp_impact_count, GaNum(self, ga_enemy_hp_impact_count) + 1);
        if (Ge(GaNum(self, ga_enemy_hp_impact_count), kGaugeMarkHold) &&
            Gt(GaNum(self, ga_enemy_hp_impact), boss))
            GaSet(self, ga_enemy_hp_impact, GaNum(self, ga_enemy_hp_impact) - 0.01);
    }
}

void Gauge_RecoveryGlows(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    CInstance* self = s.self;
    if (Gt(GaNum(self, ga_recovery_hp_color), 0))
        GaSet(self, ga_recovery_hp_color, GaNum(self, ga_recovery_hp_color) - 0.02);
    if (Gt(GaNum(self, ga_recovery_mp_color), 0))
        GaSet(self, ga_recovery_mp_color, GaNum(self, ga_recovery_mp_color) - 0.02);
}

} // namespace game::ui
