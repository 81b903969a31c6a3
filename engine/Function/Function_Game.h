// The game family of built-ins that live with the instances: instance and
// collision queries, room requests, game end and restart, geometric
// containment tests, and the few run-command cores that sit beside them.
//
// What must stay true: a room change is only ever requested (the pending
// room code), never made here; a request for a room that does not exist is
// a fatal report that also quits the game; the end-of-game code runs at
// most once per game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Code/ScriptValue.h"

class CInstance;

// The game family at start-up: the collision tree (on for the version-2
// runtime), its room hooks, and both sets of built-ins below.
void Function_Game_Init();
// Registers the instance and collision built-ins; instance_create only for
// game data older than the version-2 runtime.
void Function_Game_CollisionInit(bool version2Runtime);
// Registers the room, game and geometry built-ins.
void Function_Game_RoomInit();

// The lists the *_list built-ins fill belong to the data structures; they
// install these look-ups. Unset, no list exists.
struct GameListHooks {
    bool (*exists)(int32_t list) = nullptr;
    void (*addReal)(int32_t list, double value) = nullptr;
};
GameListHooks& Game_ListHooks();

// --- room and game requests -----------------------------------------------------------

void Room_Goto(int32_t index);
void Room_GotoNext();
// room_goto_next for compiled code, which calls it without the table.
void room_goto_next_direct();
void Room_GotoPrevious();
void Room_Restart();
// Runs the data file's end-of-game code list, once per game.
void Game_RunEndScripts();
// A new game may run the list again.
void Game_ResetEndScripts();
bool Game_EndScriptsRunning();
void Game_End(int argc, ScriptValue* args);
void Game_Restart();
// The debugger's message queue (kind, text); installed by the debugger link.
using GameDebugMessageSink = void (*)(int32_t kind, const char* text);
void Game_SetDebugMessageSink(GameDebugMessageSink sink);
// A room and game message (kind 2) for the debugger, under the version-2
// runtime while the debugger is on.
void Game_DebugMessage(const char* text);

// --- geometry -------------------------------------------------------------------------

bool Geometry_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);
int32_t Geometry_RectangleInRectangle(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                                      float dx2, float dy2);
int32_t Geometry_RectangleInTriangle(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2,
                                     float y2, float x3, float y3);
int32_t Geometry_RectangleInCircle(float sx1, float sy1, float sx2, float sy2, float cx, float cy, float r);

// --- run-command cores ----------------------------------------------------------------

// Extracts every entry of the archive below the destination folder and
// answers the number of entries in the archive (0 when it cannot be
// opened). Entries whose names are absolute or climb with ".." are skipped.
// names, when given, receives the written paths of the first entries
// (up to maxNames).
int32_t Zip_ExtractAll(const char* archive, const char* destination, std::vector<std::string>* names,
                       int32_t maxNames);
// Writes the back buffer as a PNG named by a relative path in the save area
// (names that are absolute or climb with ".." are refused with an error).
// False when nothing was written.
bool Screen_SaveToFile(const char* name);
// The PNG writer under it: the image goes to a temporary file beside target
// and is renamed into place when complete.
struct GRScreenGrab;
bool Screen_WritePng(const std::string& target, const GRScreenGrab& grab);
double OS_GetType();
// The platform layer's pause event in the next frame (the one request the
// window's loss of activation makes too).
void Pause_Request();
