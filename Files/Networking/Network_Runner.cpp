// Data-structure and network calls of the runner shell; the debugger
// link's Debug_InitRemote and Debug_Tick live in Files/Debug.
#include "Files/Networking/Network_Runner.h"
