// Data-structure and network calls of the runner shell; the debugger
// link's Debug_InitRemote and Debug_Tick live in engine/Debug.
#include "engine/Networking/Network_Runner.h"
