// The sections of the Step of the stage camera `scroll`, in the order the
// Step runs them (scroll.cpp holds the one ordered list):
//
//   pause fade and manual overlay     scroll_step_pause.cpp   (may end the Step)
//   heroine, her cell, the camera     scroll_step_camera.cpp
//   visited record                    scroll_step_cells.cpp
//   opening ramp and reset            scroll_step_pause.cpp
//   menu input, behind the gate:      navigation (pause), menu rows and quit
//                                     (menu), equipment column (equip)
//   hand-over counters                scroll_step_menu.cpp
//   map point, letter, area limits    scroll_step_cells.cpp
//   equipment applied to the heroine  scroll_step_equip.cpp
//   door records                      scroll_step_cells.cpp
//
// The Step also runs while the game is paused: it never asks pause_code.
//
// Must stay true: the values a section works out for later ones live in
// ScrollStep for this one step only; everything that outlives the step is
// a variable of `scroll`.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/system/scripts.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::ui {

// A grid cell is one screen of room pixels; the stage rooms are 5 to 8.
constexpr double kScrollCellWidth = 640, kScrollCellHeight = 360;
constexpr double kScrollFirstStageRoom = 5, kScrollLastStageRoom = 8;

// The Step's context with its locals, worked out once and read by the
// later sections.
struct ScrollStep : Ev {
    ScrollStep() : Ev(nullptr, nullptr) {}
    ScrollStep(CInstance* self_, CInstance* other_) : Ev(self_, other_) {}
    // The point the camera follows: the heroine's x, and her y - 32.
    double followX = 0, followY = 0;
    // The stage controller and the grid cell of the room's top-left corner.
    int32_t stageObject = -1;
    double startX = 0, startY = 0;
    // The inner grid's size (39 x 27).
    double mapW = 0, mapH = 0;
    // The heroine's cell, the camera's (with x_separate), that cell in room
    // cells, and its number in the visited record.
    double heroCol = 0, heroRow = 0, camCol = 0, camRow = 0, relCol = 0, relRow = 0, cellIndex = 0;
    // The camera cell's letter.
    ScriptValue cellLetter;
    // The camera centre chosen this step.
    double viewCx = 0, viewCy = 0;
    // The fast-travel map of a warp is shown in place of the pause menu.
    bool warpMapOpen = false;
};

// The letter of grid cell (column, row): character column + 1 of maps[row].
ScriptValue Scroll_Letter(Ev& e, double column, double row);

// --- pause (scroll_step_pause.cpp) -------------------------------------------------------
// False when the manual is shown and the Step ends here.
bool Scroll_PauseFade(ScrollStep& e);
void Scroll_OpeningRamp(ScrollStep& e);
bool Scroll_InputGateOpen(ScrollStep& e);
void Scroll_Navigation(ScrollStep& e);

// --- camera (scroll_step_camera.cpp) -----------------------------------------------------
void Scroll_Heroine(ScrollStep& e);
void Scroll_CameraCell(ScrollStep& e);
void Scroll_FollowPoint(ScrollStep& e);
void Scroll_AreaClamp(ScrollStep& e);
void Scroll_LetterSettling(ScrollStep& e);
void Scroll_ViewCentre(ScrollStep& e);
void Scroll_Shake(ScrollStep& e);
void Scroll_ViewPlacement(ScrollStep& e);

// --- cells (scroll_step_cells.cpp) -------------------------------------------------------
void Scroll_VisitedRecord(ScrollStep& e);
void Scroll_MapPoint(ScrollStep& e);
void Scroll_AreaLimits(ScrollStep& e);
void Scroll_DoorRecords(ScrollStep& e);

// --- menu (scroll_step_menu.cpp) ---------------------------------------------------------
void Scroll_MenuRows(ScrollStep& e);
void Scroll_QuitConfirmation(ScrollStep& e);
void Scroll_KeyConfigHandOver(ScrollStep& e);
void Scroll_SettingHandOver(ScrollStep& e);

// --- equipment (scroll_step_equip.cpp) ---------------------------------------------------
void Scroll_EquipmentColumn(ScrollStep& e);
void Scroll_ApplyEquipment(ScrollStep& e);

} // namespace game::ui
