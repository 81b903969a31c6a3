// The small vocabulary the stage controllers' scripted events are written
// in: the one-time flags of the global save array, number arrays, the
// message box and the help pages, the heroine's position, the view's
// corner, the creations, sounds and music of a scene and the buttons it
// holds or presses for her; and the controllers' restored-save scene,
// exits and black veil, and the event routines several stages share: the
// skill tutorial, the first meeting with the shop staff, the story card
// with the stage music, a boss arena's walls and the boss camera.
//
// Reads: save_temp, the controller's map_string_temp, the status display's
// view corner (the camera's before the display has stepped), the heroine.
// Must stay true: a slot "is set" only when it holds the text "1".
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "engine/Code/Code_Game.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::stages {

// A slot "is set" when it holds the text "1".
bool SlotSet(int32_t slot);
void SetSlot(int32_t slot, const char* text);
// The slot read as a whole number ("#" and 0 count 0).
double SlotNumber(Ev& e, int32_t slot);
// The array literal [a, b, ...] of the numbers: a fresh array, filled
// entry by entry.
ScriptValue NumberArray(std::span<const double> entries);
// Opens the help window on the listed pages.
void HelpPages(Ev& e, std::initializer_list<const char*> pages);
void OpenMessage(Ev& e, const char* key);
bool MessageEnded(Ev& e, const char* key);
// Asks an open message box to close itself; nothing without one.
void CloseBox(Ev& e);
// The controller's settled cell letter is this one.
bool InCell(Ev& e, const char* letter);
double PlayerX(Ev& e);
double PlayerY(Ev& e);
// The first instance of the object (instance_find(object, 0), asked with
// the instance itself as other), or no one.
int32_t FirstOf(Ev& e, int32_t object);
// The view's top-left corner as the status display keeps it.
double ViewX(Ev& e);
double ViewY(Ev& e);
// The instance of the object inside the view, or no one.
int32_t InView(Ev& e, int32_t object);
// The screen-noise burst at the view's corner; gives its id.
int32_t NoiseBurst(Ev& e);
// Asks for the music of the key (global music_play).
void Music(const char* key);
// The input task ignores her buttons (on 1) or hands them back (on 0); a
// scene presses one for her.
void BlockInput(Ev& e, double on = 1);
void Press(Ev& e, const VarCell& button);

// The scene of a restored save in a stage room, one step of it while the
// stage flow's load_mode is set: she lies down (149), half rises (151) and
// stands (155) at the controller's load_anim 1, 30 and 200 and gets control
// back at 240, with the message "#s21" the first time (seenSlot then "1").
// Moving or in the air ends it at once; once the message has been seen, a
// held left, right or down skips it.
void LoadScene(Ev& e, int32_t seenSlot);

// The stage's story card on the first visit, its music at the card's end
// (step 200) and the card's slot then "1"; on later visits the music at
// step 10. The card hands the buttons back itself.
void StoryCardAndMusic(Ev& e, int32_t cardSlot, const char* music);

// A stage exit: a circle of radius 32 around (x, y) that sends her to the
// room with the entry point, through the stage flow's black fade.
struct StageExit {
    double x, y, room, entry;
};
// Each stage controller's exits, by its room (5 to 8; none for another
// room): the tables the controllers test, for the tools that walk the
// world.
std::span<const StageExit> Stage0Exits();
std::span<const StageExit> Stage1Exits();
std::span<const StageExit> Stage2Exits();
std::span<const StageExit> Stage3Exits();
std::span<const StageExit> StageExitsOf(int32_t room);

// Where each fixed entry point of a stage room puts the heroine, and the
// way she faces (0: as the room has it); entry 0 is the room's own start.
struct EntryPoint {
    int32_t room;
    int32_t entry;
    double x, y;
    double dir;
};
std::span<const EntryPoint> StageEntryPoints();

// Tests every exit in order and requests each one she touches (again on
// every step she stands in it).
void SendThroughExit(Ev& e, const StageExit& exit);
template <size_t N> void SendThroughExits(Ev& e, const StageExit (&exits)[N]) {
    for (const StageExit& door : exits)
        SendThroughExit(e, door);
}

// The black veil over the screen at the controller's blackcount percent.
void DrawBlackFade(Ev& e);

// A boss arena's two walls at depth 100, the left one mirrored.
void ArenaWalls(Ev& e, double left, double right, double y);

// While the boss (its first instance) asks for the camera (camera_vs), the
// camera stays halfway between her and the boss's aim, held inside the
// arena (and, with scrollMode, in the camera's boss scroll mode); otherwise
// it follows her, stays on the boss, or is left alone. Nothing without an
// instance of the boss.
enum class CameraElse { Stay, Heroine, Boss };
// True while the boss (its first instance, which must exist) asks for the
// camera; a boss that has not asked yet has no camera_vs.
bool WantsCamera(Ev& e, int32_t object);
void BossCamera(Ev& e, int32_t object, const VarCell& aim, CameraElse otherwise, bool scrollMode = true);

// One skill tutorial, run while its progress test holds: with input free
// and no item banner, the help pages (once a room, when no help window is
// open; with markPageAlways the page counts as asked for even then) and
// the message, remembering the cell she is in; while the banner shows, the
// help pages on their own; once she has left that cell, the progress slot
// takes the tutorial's value and an open message closes.
struct SkillTip {
    const VarCell& opened;
    const VarCell& cell;
    const VarCell& paged;
    const char* message;
    int32_t progressSlot;
    const char* progress;
    bool markPageAlways = false;
    // The skills it is about are held: without them only the end of an
    // opened message is looked at.
    bool skillsHeld = true;
};
void SkillTutorial(Ev& e, const SkillTip& tip, std::initializer_list<const char*> pages);

// The first meeting with the shop staff in cell "!". A record of the staff
// met (one "0"/"1" a shop) shorter than shortBelow characters is an old
// save's: it is rewritten as metForm when it was "1", else as unmetForm.
// While no shop's staff has been met, the staff standing in the cell is
// hidden, she is walked up to it, and within 320 px it shows itself with
// the noise burst and says "#s02" on the 90th step; she walks on to it
// once the message has closed.
struct ShopRecord {
    int32_t slot;
    double shortBelow;
    const char* metForm;
    const char* unmetForm;
    bool countsRecordAsIs = false;
};
void ShopKeeper(Ev& e, const ShopRecord& record);

} // namespace game::stages
