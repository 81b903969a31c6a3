// The program: everything lives in the runner and the game logic.
#include "app/WinMain.h"
#include "game/system/code_table.h"

int main(int argc, char** argv) {
    game::InstallCodeTables();
    return Runner_Main(argc, argv);
}
