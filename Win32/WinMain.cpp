// Process entry: hands the command line to the runner and returns its exit
// code.
#include "Win32/WinMain.h"

#include <cstdio>

int Runner_Main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::printf("Runner starting.\n");
    std::printf("No game data: nothing to run.\n");
    return 0;
}
