// Data-structure, network and debugger-link calls of the runner shell; no
// link is opened until the debugger link exists and is asked for.
#include "Files/Networking/Network_Runner.h"

void Debug_InitRemote() {}
void Debug_Tick() {}
