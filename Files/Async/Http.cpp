#include "Files/Async/Http.h"

void Http_ReapThreads() {}
void Http_DetachWorkers() {}
int32_t Http_WorkerCount() { return 0; }
void Http_JoinAll() {}
void Http_RegisterBuiltins() {}
