// The OBJT and ROOM chunk readers that the data-file loader hands those
// chunks to, and their resets at the start of every second pass.
//
// What must stay true: a broken chunk fails the load through the loader's
// error (GameData_Fail) and leaves no half-read objects or rooms.
#pragma once

void RoomsObjects_RegisterChunkReaders();
