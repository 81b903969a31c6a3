// The runner program with a disc image in its CD drive: the drive the
// "cdaudio" device opens is the image the first argument names (a ".cue"
// sheet), not the machine's own, so the CD built-ins play a disc the test
// wrote, through the program's own start-up and output.
//
//   kk_cd_game <image> <the program's arguments>
#include "app/WinMain.h"
#include "platform/Mci.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    HostMci_SetCdSource(argv[1]);
    argv[1] = argv[0];
    return Runner_Main(argc - 1, argv + 1);
}
