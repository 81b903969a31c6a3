// Room calls of the runner shell: a game with no rooms loaded. The room
// order (and so Room_First) is Room_Main's.
#include "Files/Room/Room_Runner.h"

namespace {
int g_currentRoom = -1;
}

int Room_Current() {
    return g_currentRoom;
}
void Room_SetCurrent(int index) {
    g_currentRoom = index;
}
int Room_CurrentSpeed() {
    return 0;
}
const char* Room_GetName(int /*index*/) {
    return "<undefined>";
}
void Room_Start(int /*index*/, bool /*gameStart*/) {}
void Room_End(bool /*gameEnding*/) {}
void RunningRooms_Reset() {}
void RunningRooms_Clear() {}
