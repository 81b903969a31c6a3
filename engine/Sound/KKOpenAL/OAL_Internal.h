// Shared by the files of the audio layer: the current context and the lock
// every call takes.
#pragma once

#include <atomic>

#include "engine/Sound/KKOpenAL/OAL_Types.h"

// Stream threads read it while the main thread may switch it.
extern std::atomic<OALContext*> g_OALCurrentContext;

// Holds the current context's lock for the life of a call; `context` is null
// when no context is current, and the call then does nothing.
class OALCallLock {
public:
    OALCallLock() : context(g_OALCurrentContext) {
        if (context) context->lock.Lock();
    }
    ~OALCallLock() {
        if (context) context->lock.Unlock();
    }
    OALCallLock(const OALCallLock&) = delete;
    OALCallLock& operator=(const OALCallLock&) = delete;
    OALContext* const context;
};

// Takes a buffer out of the queue it is in (if any), fixing the owner's
// head and tail.
void OAL_UnlinkFromQueue(OALBuffer* buffer);
