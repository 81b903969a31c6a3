// The runner on its own, without the game's code table: it runs data files
// that are not the game's (the demo and the fixtures the runner's program
// tests build), which the game program refuses at load.
#include "app/WinMain.h"

int main(int argc, char** argv) {
    return Runner_Main(argc, argv);
}
