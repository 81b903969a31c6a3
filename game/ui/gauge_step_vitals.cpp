// The status display's rules of play: the slow regeneration of health and
// magic and their limits, the level-up with its hold, the pause gate, the
// screen flash, the boss bar and its source, the frame-rate watch that cuts
// effects down, the trailing damage marks and the recovery glows.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;

namespace game::ui::gauge_step_vitals {
using namespace game::scripts;

constexpr double kMaxLevel = 99;
constexpr double kLevelHold = 90;
constexpr double kLevelSound = 201;
constexpr double kGoldCap = 9999999;
constexpr double kDepth = -800;
constexpr double kMarkHold = 180;

double MaxHp() {
    return 100 + 10 * global[hpup];
}
double MaxMp() {
    return 100 + 10 * global[mpup];
}
double HealthOf(Ev& e, int32_t boss) {
    return e.of(boss)[enemy_hp] / e.of(boss)[enemy_hp_temp];
}

} // namespace game::ui::gauge_step_vitals

namespace game::ui {

void Gauge_DialogueFlag(GaugeStep& e) {
    using namespace game::ui::gauge_step_vitals;
    e.dialogue = false;
    if (Exists(e.self, obj_textbox) && !Eq(e.of(obj_textbox)[format_temp], 5)) e.dialogue = true;
}

void Gauge_Regeneration(GaugeStep& e) {
    using namespace game::ui::gauge_step_vitals;
    if (e.of(obj_input_task)[ignore_A] || e.dialogue || e.of(obj_input_task)[pause_]) return;
    global[mp] = global[mp] + (0.0025 + 0.0005 * e[player_level]);
    global[hp] = global[hp] + 0.000004 * global[juel05];
}

void Gauge_Limits(GaugeStep& e) {
    using namespace game::ui::gauge_step_vitals;
    if (Le(global[hp], 0)) global[hp] = 0;
    if (Le(global[mp], 0)) global[mp] = 0;
    if (Gt(global[hp], MaxHp())) global[hp] = MaxHp();
    if (Gt(global[mp], MaxMp())) global[mp] = MaxMp();
    if (Ge(global[gold], kGoldCap)) global[gold] = kGoldCap;
}

// One level a frame while the experience last seen meets the next
// threshold, each with its sound, its text and a 90-frame hold of the game;
// none while the shop is open.
void Gauge_LevelUp(GaugeStep& e) {
    using namespace game::ui::gauge_step_vitals;
    if (Exists(e.self, obj_purchase)) return;
    const double level = e[player_level];
    const double threshold = global[exp_list][static_cast<int32_t>(level)];
    if (Ge(e[experience_temp], threshold) && Lt(level, kMaxLevel)) {
        e[player_level] = level + 1;
        e.of(obj_input_task)[outpause] = 1;
        GaSound(e, kLevelSound, 20);
        const int32_t text = GaCreate(e, e[xx] + 320, e[yy] + 180, -500, obj_ui_sprite_font_ob2);
        e.of(text)[display_text] = "level up";
        e[level_up_stop] = 1;
    }
    if (e[level_up_stop]) {
        e[level_up_stop_count] += 1;
        if (Eq(e[level_up_stop_count], kLevelHold)) {
            e[level_up_stop_count] = 0;
            e[level_up_stop] = 0;
            e.of(obj_input_task)[outpause] = 0;
        }
    }
    e[experience_temp] = global[experience];
}

bool Gauge_PauseGate(GaugeStep& e) {
    using namespace game::ui::gauge_step_vitals;
    return Truthy(e.script(vsl_Script_pause_code));
}

void Gauge_Depth(GaugeStep& e) {
    using namespace game::ui::gauge_step_vitals;
    e[bv_depth] = kDepth;
}

// A flash request is cleared by the second unpaused step that sees it.
void Gauge_Flash(GaugeStep& e) {
    using namespace game::ui::gauge_step_vitals;
    if (e[flash_effect]) e[flash_count] += 1;
    if (Ge(e[flash_count], 2)) {
        e[flash_count] = 0;
        e[flash_effect] = 0;
    }
}

void Gauge_BossBarGrowth(GaugeStep& e) {
    using namespace game::ui::gauge_step_vitals;
    if (e[boss_mode] && Lt(e[boss_count], 100)) e[boss_count] += 1;
}

// Once a second the measured frame rate scores a slow second (up to 4) or
// takes a little off; a score of 20 raises the effects level by one, to 2
// at most.
void Gauge_FrameRateWatch(GaugeStep& e) {
    using namespace game::ui::gauge_step_vitals;
    e[fps_count] += 1;
    if (Ge(e[fps_count], 60)) {
        const double fps = e[bv_fps];
        if (Lt(fps, 57)) e[fps_slow] = e[fps_slow] + Num(e.call(fn_min, 60 - fps, 4));
        if (Ge(fps, 59)) e[fps_slow] -= 0.1;
        e[fps_count] = 0;
        if (Le(e[fps_slow], 0)) e[fps_slow] = 0;
    }
    for (double level : {0.0, 1.0}) {
        if (Eq(global[graphic_level], level) && Ge(e[fps_slow], 20)) {
            e[fps_slow] = 0;
            global[graphic_level] += 1;
        }
    }
}

// The health left of the boss being fought; a later boss of the list
// overwrites an earlier one, and the twins count together.
void Gauge_BossBarSource(GaugeStep& e) {
    using namespace game::ui::gauge_step_vitals;
    if (Exists(e.self, obj_NSenemy_0_010)) e[boss_hp] = HealthOf(e, obj_NSenemy_0_010);
    if (Exists(e.self, obj_NSenemy_0_020)) e[boss_hp] = HealthOf(e, obj_NSenemy_0_020);
    if (Exists(e.self, obj_NSenemy_0_050) && Exists(e.self, obj_NSenemy_0_060))
        e[boss_hp] = (e.of(obj_NSenemy_0_050)[enemy_hp] + e.of(obj_NSenemy_0_060)[enemy_hp]) /
                     (e.of(obj_NSenemy_0_050)[enemy_hp_temp] + e.of(obj_NSenemy_0_060)[enemy_hp_temp]);
    for (int32_t boss : {obj_NSenemy_0_070, obj_NSenemy_0_120, obj_NSenemy_0_100, obj_NSenemy_0_110,
                         obj_NSenemy_0_130a, obj_NSenemy_0_140})
        if (Exists(e.self, boss)) e[boss_hp] = HealthOf(e, boss);
}

// The marks rise with their bars at once; after a loss they hold for 180
// unpaused frames from the last change, then drain to the bar.
void Gauge_DamageMarks(GaugeStep& e) {
    using namespace game::ui::gauge_step_vitals;
    const double now = global[hp];
    if (Lt(e[hp_impact], now)) {
        e[hp_impact] = now;
        e[hp_impact_count] = 0;
    } else {
        if (!Eq(e[hp_temp], std::floor(now))) e[hp_impact_count] = 0;
        e[hp_impact_count] += 1;
        if (Ge(e[hp_impact_count], kMarkHold) && Gt(e[hp_impact], now)) e[hp_impact] -= 1;
    }
    e[hp_temp] = std::floor(now);

    const double boss = e[boss_hp];
    if (Lt(e[enemy_hp_impact], boss)) {
        e[enemy_hp_impact] = boss;
        e[enemy_hp_impact_count] = 0;
    } else {
        if (!Eq(e[boss_hp_temp], boss)) {
            e[enemy_hp_impact_count] = 0;
            e[boss_hp_temp] = boss;
        }
        e[enemy_hp_impact_count] += 1;
        if (Ge(e[enemy_hp_impact_count], kMarkHold) && Gt(e[enemy_hp_impact], boss))
            e[enemy_hp_impact] -= 0.01;
    }
}

void Gauge_RecoveryGlows(GaugeStep& e) {
    using namespace game::ui::gauge_step_vitals;
    if (Gt(e[recovery_hp_color], 0)) e[recovery_hp_color] -= 0.02;
    if (Gt(e[recovery_mp_color], 0)) e[recovery_mp_color] -= 0.02;
}

} // namespace game::ui
