// The rooms section of a saved game: the running-room table with the id
// counters, and for every room the table holds its fields, eight
// backgrounds and views, runtime tiles, layers with their background,
// tilemap, sprite and tile elements, and its active and deactivated
// instances.
//
// What must stay true: a section is only ever applied after
// Rooms_CheckState has read all of it and found it whole, so a damaged save
// changes nothing; element ids never come from a save (loaded elements get
// new ones); the instance and tile id counters take the saved values.
#pragma once

#include <cstdint>
#include <string>

class IBuffer;

void Rooms_SaveState(IBuffer* buffer);
// Reads the whole section from the buffer's position without changing any
// state: false, with the reason, for a cut-off or damaged section (a count
// the bytes left cannot hold, a slot beyond the game's rooms, a tilemap
// larger than its data, a repeated layer or instance id, an instance of an
// object that does not exist, a current room whose slot is empty).
bool Rooms_CheckState(IBuffer* buffer, int32_t currentRoom, std::string* why);
// Applies a section that Rooms_CheckState accepted at the same position:
// the running rooms and their instances are replaced by the saved ones and
// `currentRoom` becomes the running room.
void Rooms_LoadState(IBuffer* buffer, int32_t currentRoom);
