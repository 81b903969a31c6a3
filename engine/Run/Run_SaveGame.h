// Saved games: game_save and game_load with their buffer forms. A save is
// five sections in a buffer: the runner's game values, the global
// variables, the cameras, the running and stored rooms, and the virtual
// keys. A load is queued (one entry) and applied at the start of the next
// game step, before any event of that step.
//
// What must stay true: a queued load is read and checked whole before any
// of it is applied; a buffer that does not read whole is refused with a
// console warning and the running game stays exactly as it was (the
// buffer's position included); files are written whole into the save area.
#pragma once

#include <cstdint>
#include <string>

class IBuffer;

// The runner state marker that opens a save.
constexpr int32_t kSaveGameMarker = 852;

// game_save_buffer: the five sections at the buffer's position; false when
// there is no such buffer.
bool Game_SaveToBuffer(int32_t buffer);
// game_save: a growing buffer saved into, then written whole as the named
// file of the save area. False when the file could not be written.
bool Game_Save(const char* name);
// game_load: the named file (save area first, then the game folder) read
// into a buffer of its own and queued. False with a console warning for a
// null name, a missing file or a load already queued.
bool Game_Load(const char* name);
// game_load_buffer: queues the buffer.
bool Game_LoadFromBuffer(int32_t buffer);
// Near the start of every game step: applies a queued load.
void Game_ApplyQueuedLoad();
// Checks a whole save at the buffer's position, changing nothing and
// leaving the position where it was. False with the reason.
bool Game_CheckSave(IBuffer* buffer, std::string* reason = nullptr);

// Registers game_save, game_load, game_save_buffer and game_load_buffer,
// empties the queue and installs the queue's step hook.
void GameSave_RegisterBuiltins();
