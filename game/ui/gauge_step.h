// The sections of the Step and the Draw of the status display `gauge`, in
// the order they run (gauge.cpp and gauge_draw.cpp hold the ordered lists):
//
//   Step, every frame:
//     1 time-stop capacity            gauge_step_time.cpp
//     2 dialogue flag                 gauge_step_vitals.cpp
//     3 regeneration, 4 limits        gauge_step_vitals.cpp
//     5 pause darkening, 6 banner,
//     7 skill text                    gauge_step_banner.cpp
//     8 skill selector                gauge_step_skills.cpp
//     9 level-up                      gauge_step_vitals.cpp
//    10 pause gate: the rest only in unpaused frames
//    11 time-stop energy              gauge_step_time.cpp
//    12-17 depth, flash, boss bar, frame-rate watch, damage marks
//                                     gauge_step_vitals.cpp
//    18 dice, 19 age and emblem       gauge_step_dice.cpp
//    20 recovery glows                gauge_step_vitals.cpp
//    21 element gauge animations      gauge_step_dice.cpp
//    22 instant-item list             gauge_step_banner.cpp
//
//   Draw: the painting of the HUD picture into `gui_surface` (bars, frame
//   and icons, skill selector, numbers) and the end phase over the view
//   (gauge_draw.cpp, gauge_draw_bars.cpp, gauge_draw_icons.cpp,
//   gauge_draw_numbers.cpp).
//
// Must stay true: a value one section works out for a later one lives in
// GaugeStep for this step only; everything that outlives it is a variable
// of `gauge`.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::ui {

// The Step's context with what one segment works out for a later one.
struct GaugeStep : Ev {
    GaugeStep() : Ev(nullptr, nullptr) {}
    GaugeStep(CInstance* self_, CInstance* other_) : Ev(self_, other_) {}
    // A message window other than layout 5 is open.
    bool dialogue = false;
};

// One segment of the Step; it answers true when the Step ends there.
struct GaugeSegment {
    int32_t number;
    const char* name;
    bool (*run)(GaugeStep& e);
};
// The segments in Step order.
struct GaugeSegments {
    const GaugeSegment* segments;
    int32_t count;
};
GaugeSegments GaugeStepSegments();

// Told before each segment runs (a test's log, a profiler).
struct GaugeStepObserver {
    void (*before)(void* user, const GaugeSegment& segment);
    void* user;
};
// Runs the segments in order until one ends the Step; answers the number of
// the segment that ended it, 0 when all ran.
int32_t RunGaugeStep(GaugeStep& e, const GaugeStepObserver* observer = nullptr);

// --- the sections ---------------------------------------------------------------------
// Every section but the pause gate is `void Gauge_...(GaugeStep& e)`, defined
// in the gauge_step_* file its group names; the segment table runs them in order.
// clang-format off
#define KK_GAUGE_STEP_SECTIONS(X) \
    /* time stop (gauge_step_time.cpp) */ \
    X(Gauge_Capacity) X(Gauge_TimeStopEnergy) \
    /* vitals (gauge_step_vitals.cpp) */ \
    X(Gauge_DialogueFlag) X(Gauge_Regeneration) X(Gauge_Limits) X(Gauge_LevelUp) X(Gauge_Depth) \
    X(Gauge_Flash) X(Gauge_BossBarGrowth) X(Gauge_FrameRateWatch) X(Gauge_BossBarSource) \
    X(Gauge_DamageMarks) X(Gauge_RecoveryGlows) \
    /* banner (gauge_step_banner.cpp) */ \
    X(Gauge_PauseDarkening) X(Gauge_PickUpBanner) X(Gauge_SkillText) X(Gauge_InstantItems) \
    /* skill selector (gauge_step_skills.cpp) */ \
    X(Gauge_SkillSelector) \
    /* dice (gauge_step_dice.cpp) */ \
    X(Gauge_Dice) X(Gauge_AgeAndEmblem) X(Gauge_ElementAnimations)
// clang-format on
#define KK_DECLARE_GAUGE_SECTION(name) void name(GaugeStep& e);
KK_GAUGE_STEP_SECTIONS(KK_DECLARE_GAUGE_SECTION)
#undef KK_DECLARE_GAUGE_SECTION
// True when the game is paused and the Step ends (gauge_step_vitals.cpp).
bool Gauge_PauseGate(GaugeStep& e);

// --- drawing (gauge_draw_*.cpp), into gui_surface, relative to x, y = 32 ------------------
void GaugeDraw_DamageBlinkAndBossBar(Ev& e, double& damageColour);
void GaugeDraw_Emblem(Ev& e);
void GaugeDraw_HealthAndMagic(Ev& e, double damageColour);
void GaugeDraw_Reserve(Ev& e);
void GaugeDraw_ElementAnimations(Ev& e);
void GaugeDraw_DiceGauges(Ev& e);
void GaugeDraw_Frame(Ev& e, double frameSprite);
void GaugeDraw_DiceCounters(Ev& e);
void GaugeDraw_SkillSelector(Ev& e);
void GaugeDraw_WeaponIcons(Ev& e);
void GaugeDraw_Numbers(Ev& e);
void GaugeDraw_SkipPrompt(Ev& e);
void GaugeDraw_Level(Ev& e);
void GaugeDraw_InstantItems(Ev& e);

} // namespace game::ui
