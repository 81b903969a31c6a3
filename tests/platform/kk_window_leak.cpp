// Test helper: opens a real window through the window layer on the X
// display of $DISPLAY, takes its first events and closes it again, as a
// windowed run of the game does at its start and end. SDL's video start
// loads the desktop bus library, which keeps a block it never frees: the
// test command's leak suppressions leave that block out, and nothing else.
// With "plant" the program also drops a block of its own before it ends,
// which the leak check must still report.
//   kk_window_leak [plant]
// Exit code 0 (or the leak check's), 2 when no window could be shown.
#include "platform/Window.h"

#include <cstdio>
#include <cstring>

namespace {

// Where the planted block is kept until it is dropped: a block the
// program still points at is no leak.
void* volatile g_kept = nullptr;

void PlantALeak() {
    g_kept = new char[48]();
    g_kept = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    const bool plant = argc > 1 && std::strcmp(argv[1], "plant") == 0;
    HostWindow_Startup();
    HostWindow* window = HostWindow_Create("leak check", 64, 48, false, nullptr);
    if (!HostWindow_IsVisibleOnDisplay(window)) {
        std::fprintf(stderr, "kk_window_leak: no window could be shown\n");
        return 2;
    }
    HostMessage message;
    while (HostWindow_PeekMessage(message)) {
    }
    HostWindow_Destroy(window);
    HostWindow_Shutdown();
    if (plant) PlantALeak();
    return 0;
}
