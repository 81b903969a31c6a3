// The least of the rooms that the game start, the frame and the end of a
// game call. Rooms fill these in; their meaning stays.
#pragma once

// The first room of the room order, -1 when the game has none.
int Room_First();
// The running room, -1 when none.
int Room_Current();
// Set by room start (and tests) to the index of the room that runs.
void Room_SetCurrent(int index);
// The running room's speed; a speed of 0 or less is repaired to 1 in the
// room itself. 0 without a room.
int Room_CurrentSpeed();
const char* Room_GetName(int index);
void Room_Start(int index, bool gameStart);
void Room_End(bool gameEnding);
// Sizes the running-room table to the room count with every slot empty.
void RunningRooms_Reset();
// Deletes every kept room and empties the table.
void RunningRooms_Clear();
void Collision_ResetTree();
