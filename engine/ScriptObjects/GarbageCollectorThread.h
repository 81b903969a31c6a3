// The collector thread ("GC Thread") and its hand-over: the main thread
// fills the hand-over list with dead plain objects and publishes it; the
// thread releases their variables into its own two chains (objects, cells)
// and marks the batch processed; the main thread splices the chains into the
// free lists only when processed == published.
#pragma once

#include <cstdint>

class KKObjectBase;

void GCThread_Start();
void GCThread_Stop();
bool GCThread_Running();
// Main thread, while the thread is idle.
void GCThread_HandOver(KKObjectBase* object);
void GCThread_Publish();
// Blocks until every published batch is processed. Without a running thread
// the batch is processed here, on the calling thread.
void GCThread_WaitIdle();
void GCThread_SpliceChains();
int32_t GCThread_HandOverCount();
int32_t GCThread_Published();
int32_t GCThread_Processed();
