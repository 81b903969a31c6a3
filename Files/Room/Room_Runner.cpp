// Room calls of the runner shell: a game with no rooms loaded.
#include "Files/Room/Room_Runner.h"

int Room_First() {
    return -1;
}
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
