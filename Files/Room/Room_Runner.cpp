// Room calls of the runner shell: a game with no rooms loaded. The room
// order (and so Room_First) is Room_Main's.
#include "Files/Room/Room_Runner.h"

int Room_Current() {
    return -1;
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
void Collision_ResetTree() {}
