// HTTP requests on the asynchronous request list: at most eight workers at
// once, the rest wait in the list; the built-ins of the file family.
#pragma once

#include <cstdint>

#include "engine/Async/Async_Queue.h"
#include "engine/Function/Function_Args.h"

// Every frame before the queue step: ended workers give their entries
// status 7, and a waiting request takes a freed worker.
void Http_ReapThreads();
// The game restarts: running workers keep their entries, which are deleted
// without an event when the worker ends.
void Http_DetachWorkers();
// Workers running now.
int32_t Http_WorkerCount();
// Blocks until every worker has ended (tests and shutdown).
void Http_JoinAll();

// Whether a name is an http:// or https:// address.
bool Http_IsUrl(const char* name);

// A GET whose finished entry goes to the caller's result callback (on the
// main thread, in the asynchronous step; the response is the entry's body,
// `received` bytes) and then to its clean-up. False for a URL that is not
// http:// or https:// (nothing is started, the clean-up is not called).
bool Http_GetWithCallbacks(const char* url, AsyncResultCallback result, AsyncCleanupCallback cleanup, void* user);

// The file family registers these in its order.
KK_BUILTIN(F_http_post_string);
KK_BUILTIN(F_http_get);
KK_BUILTIN(F_http_get_file);
KK_BUILTIN(F_http_request);
KK_BUILTIN(F_http_get_request_crossorigin);
KK_BUILTIN(F_http_set_request_crossorigin);
