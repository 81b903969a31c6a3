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
    return 100 + 10 * GaGlobal(hpup);
}
double GaugeMaxMp() {
    using namespace game::ui::gauge_step_vitals;
    return 100 + 10 * GaGlobal(mpup);
}
double GaugeHealthOf(CInstance* self, int32_t boss) {
    using namespace game::ui::gauge_step_vitals;
    return GaOf(self, boss, enemy_hp) / GaOf(self, boss, enemy_hp_temp);
}
} // namespace

void Gauge_DialogueFlag(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    s.dialogue = false;
    if (GaExists(s.self, obj_textbox) && !Eq(GaOf(s.self, obj_textbox, format_temp), 5)) s.dialogue = true;
}

void Gauge_Regeneration(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    CInstance* self = s.self;
    if (GaOnOf(self, obj_input_task, ignore_A) || s.dialogue || GaOnOf(self, obj_input_task, pause_)) return;
    GaSetGlobal(mp, GaGlobal(mp) + (0.0025 + 0.0005 * GaNum(self, player_level)));
    GaSetGlobal(hp, GaGlobal(hp) + 0.000004 * GaGlobal(juel05));
}

void Gauge_Limits(GaugeStep&) {
    using namespace game::ui::gauge_step_vitals;
    if (Le(GaGlobal(hp), 0)) GaSetGlobal(hp, 0);
    if (Le(GaGlobal(mp), 0)) GaSetGlobal(mp, 0);
    if (Gt(GaGlobal(hp), GaugeMaxHp())) GaSetGlobal(hp, GaugeMaxHp());
    if (Gt(GaGlobal(mp), GaugeMaxMp())) GaSetGlobal(mp, GaugeMaxMp());
    if (Ge(GaGlobal(gold), kGaugeGoldCap)) GaSetGlobal(gold, kGaugeGoldCap);
}

// One level a frame while the experience last seen meets the next
// threshold, each with its sound, its text and a 90-frame hold of the game;
// none while the shop is open.
void Gauge_LevelUp(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    CInstance* self = s.self;
    if (GaExists(self, obj_purchase)) return;
    const double level = GaNum(self, player_level);
    const double threshold = Num(GetGlobal(exp_list, static_cast<int32_t>(level)));
    if (Ge(GaNum(self, experience_temp), threshold) && Lt(level, kGaugeMaxLevel)) {
        GaSet(self, player_level, level + 1);
        GaSetOf(obj_input_task, outpause, 1);
        GaSound(self, kGaugeLevelSound, 20);
        const int32_t text =
            GaCreate(self, GaNum(self, xx) + 320, GaNum(self, yy) + 180, -500, obj_ui_sprite_font_ob2);
        SetOf(text, display_text, Text("level up"));
        GaSet(self, level_up_stop, 1);
    }
    if (GaOn(self, level_up_stop)) {
        GaSet(self, level_up_stop_count, GaNum(self, level_up_stop_count) + 1);
        if (Eq(GaNum(self, level_up_stop_count), kGaugeLevelHold)) {
            GaSet(self, level_up_stop_count, 0);
            GaSet(self, level_up_stop, 0);
            GaSetOf(obj_input_task, outpause, 0);
        }
    }
    Set(self, experience_temp, GetGlobal(experience));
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
    if (GaOn(self, flash_effect)) GaSet(self, flash_count, GaNum(self, flash_count) + 1);
    if (Ge(GaNum(self, flash_count), 2)) {
        GaSet(self, flash_count, 0);
        GaSet(self, flash_effect, 0);
    }
}

void Gauge_BossBarGrowth(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    if (GaOn(s.self, boss_mode) && Lt(GaNum(s.self, boss_count), 100))
        GaSet(s.self, boss_count, GaNum(s.self, boss_count) + 1);
}

// Once a second the measured frame rate scores a slow second (up to 4) or
// takes a little off; a score of 20 raises the effects level by one, to 2
// at most.
void Gauge_FrameRateWatch(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    CInstance* self = s.self;
    GaSet(self, fps_count, GaNum(self, fps_count) + 1);
    if (Ge(GaNum(self, fps_count), 60)) {
        const double fps = Num(Get(self, bv_fps));
        if (Lt(fps, 57))
            GaSet(self, fps_slow,
                  GaNum(self, fps_slow) + Num(Call(self, s.other, fn_min, Real(60 - fps), Real(4))));
        if (Ge(fps, 59)) GaSet(self, fps_slow, GaNum(self, fps_slow) - 0.1);
        GaSet(self, fps_count, 0);
        if (Le(GaNum(self, fps_slow), 0)) GaSet(self, fps_slow, 0);
    }
    for (double level : {0.0, 1.0}) {
        if (Eq(GaGlobal(graphic_level), level) && Ge(GaNum(self, fps_slow), 20)) {
            GaSet(self, fps_slow, 0);
            GaSetGlobal(graphic_level, GaGlobal(graphic_level) + 1);
        }
    }
}

// The health left of the boss being fought; a later boss of the list
// overwrites an earlier one, and the twins count together.
void Gauge_BossBarSource(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    CInstance* self = s.self;
    if (GaExists(self, obj_NSenemy_0_010)) GaSet(self, boss_hp, GaugeHealthOf(self, obj_NSenemy_0_010));
    if (GaExists(self, obj_NSenemy_0_020)) GaSet(self, boss_hp, GaugeHealthOf(self, obj_NSenemy_0_020));
    if (GaExists(self, obj_NSenemy_0_050) && GaExists(self, obj_NSenemy_0_060))
        GaSet(self, boss_hp,
              (GaOf(self, obj_NSenemy_0_050, enemy_hp) + GaOf(self, obj_NSenemy_0_060, enemy_hp)) /
                  (GaOf(self, obj_NSenemy_0_050, enemy_hp_temp) +
                   GaOf(self, obj_NSenemy_0_060, enemy_hp_temp)));
    for (int32_t boss : {obj_NSenemy_0_070, obj_NSenemy_0_120, obj_NSenemy_0_100, obj_NSenemy_0_110,
                         obj_NSenemy_0_130a, obj_NSenemy_0_140})
        if (GaExists(self, boss)) GaSet(self, boss_hp, GaugeHealthOf(self, boss));
}

// The marks rise with their bars at once; after a loss they hold for 180
// unpaused frames from the last change, then drain to the bar.
void Gauge_DamageMarks(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    CInstance* self = s.self;
    const double now = GaGlobal(hp);
    if (Lt(GaNum(self, hp_impact), now)) {
        GaSet(self, hp_impact, now);
        GaSet(self, hp_impact_count, 0);
    } else {
        if (!Eq(GaNum(self, hp_temp), std::floor(now))) GaSet(self, hp_impact_count, 0);
        GaSet(self, hp_impact_count, GaNum(self, hp_impact_count) + 1);
        if (Ge(GaNum(self, hp_impact_count), kGaugeMarkHold) && Gt(GaNum(self, hp_impact), now))
            GaSet(self, hp_impact, GaNum(self, hp_impact) - 1);
    }
    GaSet(self, hp_temp, std::floor(now));

    const double boss = GaNum(self, boss_hp);
    if (Lt(GaNum(self, enemy_hp_impact), boss)) {
        GaSet(self, enemy_hp_impact, boss);
        GaSet(self, enemy_hp_impact_count, 0);
    } else {
        if (!Eq(GaNum(self, boss_hp_temp), boss)) {
            GaSet(self, enemy_hp_impact_count, 0);
            GaSet(self, boss_hp_temp, boss);
        }
        GaSet(self, enemy_hp_impact_count, GaNum(self, enemy_hp_impact_count) + 1);
        if (Ge(GaNum(self, enemy_hp_impact_count), kGaugeMarkHold) && Gt(GaNum(self, enemy_hp_impact), boss))
            GaSet(self, enemy_hp_impact, GaNum(self, enemy_hp_impact) - 0.01);
    }
}

void Gauge_RecoveryGlows(GaugeStep& s) {
    using namespace game::ui::gauge_step_vitals;
    CInstance* self = s.self;
    if (Gt(GaNum(self, recovery_hp_color), 0))
        GaSet(self, recovery_hp_color, GaNum(self, recovery_hp_color) - 0.02);
    if (Gt(GaNum(self, recovery_mp_color), 0))
        GaSet(self, recovery_mp_color, GaNum(self, recovery_mp_color) - 0.02);
}

} // namespace game::ui
