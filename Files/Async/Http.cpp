/*
 * The thread calls and HTTP built-ins have empty bodies, and the worker count is a constant 0.
 */
#include "Files/Async/Http.h"

void Http_ReapThreads() {}
void Http_DetachWorkers() {}
int32_t Http_WorkerCount() { return 0; }
void Http_JoinAll() {}
KK_BUILTIN(F_http_post_string) {}
KK_BUILTIN(F_http_get) {}
KK_BUILTIN(F_http_get_file) {}
KK_BUILTIN(F_http_request) {}
KK_BUILTIN(F_http_get_request_crossorigin) {}
KK_BUILTIN(F_http_set_request_crossorigin) {}
