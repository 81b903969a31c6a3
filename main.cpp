// The program: everything lives in the runner and the game logic.
#include "Win32/WinMain.h"

int main(int argc, char** argv) { return Runner_Main(argc, argv); }
