/*
 * Keeps a singly linked list of pending entries and turns the finished ones into game events on
 * the thread that calls Async_Step. Producers build an entry, which links itself, and later its
 * status reaches ASYNC_DONE; the step then unlinks it, asks its result callback for a map and
 * subtype, fires the sink, and runs cleanup before deleting it. Handlers find their map through
 * g_currentLoad, which is set for the length of the event. Async_FireNow skips the list but uses
 * the same variable.
 */
#include "engine/Async/Async_Queue.h"

#include "engine/Async/Http.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Variable/Variable_BuiltIn.h"

namespace {

HttpReqContext* g_head = nullptr;
int32_t g_nextId = 0;
int32_t g_currentLoad = -1;

// The map argument is dropped because Fire has already put it in g_currentLoad, where the handler
// reads it.
void DefaultSink(int32_t subtype, int32_t) {
    Async_PerformEvent(subtype);
}
void (*g_sink)(int32_t, int32_t) = DefaultSink;

struct MapEventData {
    int32_t map;
    int32_t subtype;
    int32_t buffer;
    // The buffer's serial: its handler may delete it and make another that
    // takes its slot, which is the handler's own and stays.
    uint64_t bufferSerial;
};

int32_t MapEventResult(HttpReqContext*, void* user, int32_t* map) {
    auto* data = static_cast<MapEventData*>(user);
    *map = data->map;
    // Without the -1, FreeMapEventData would destroy the same index a second time, by then perhaps
    // another map's.
    data->map = -1; // the queue step destroys it after the event
    return data->subtype;
}

// After a delivered event only the buffer is left to free; when Async_Clear drops the entry
// undelivered, the map is still here and goes too.
void FreeMapEventData(HttpReqContext* entry) {
    auto* data = static_cast<MapEventData*>(entry->user);
    if (data == nullptr) return;
    if (data->map >= 0) DsMap_Destroy(data->map);
    if (data->buffer >= 0 && Buffer_IsSame(data->buffer, data->bufferSerial)) Buffer_Delete(data->buffer);
    delete data;
    entry->user = nullptr;
}

void Fire(int32_t subtype, int32_t map) {
    const int32_t saved = g_currentLoad;
    g_currentLoad = map;
    g_sink(subtype, map);
    g_currentLoad = saved;
}

// An event's map goes after its handler, unless the handler destroyed it
// itself: then the slot may hold a map the handler made, which is its own.
void DestroyMapIfSame(int32_t map, uint64_t serial) {
    if (map >= 0 && DsMap_IsSame(map, serial)) DsMap_Destroy(map);
}

// Fires the event, then lets its map go.
void FireAndDestroy(int32_t subtype, int32_t map) {
    const uint64_t serial = DsMap_Serial(map);
    // A subtype of 59 or less fires nothing, yet its map is still destroyed. An entry without a
    // result callback arrives here as subtype 0 with map -1, so it ends silently.
    if (subtype > 59) Fire(subtype, map);
    DestroyMapIfSame(map, serial);
}

} // namespace

int32_t IGameVariables::AsyncLoad() {
    return Async_CurrentLoad();
}

std::recursive_mutex& Async_Mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

// Reserves nothing: the number is the next entry's only if no other id is taken in between.
int32_t Async_PeekNextId() {
    std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
    return g_nextId;
}

int32_t Async_TakeId() {
    std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
    return g_nextId++;
}

HttpReqContext::HttpReqContext(const char* text, int32_t bufferSize, AsyncResultCallback resultCallback,
                               AsyncCleanupCallback cleanupCallback, void* userData, bool append) {
    std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
    DsMutexGuard ds(DsMutex());
    body.assign(static_cast<size_t>(bufferSize > 0 ? bufferSize : 0), 0xFF);
    // Appending to an empty list falls through to the head branch, which gives the same list.
    if (append && g_head != nullptr) {
        HttpReqContext* tail = g_head;
        while (tail->next != nullptr)
            tail = tail->next;
        tail->next = this;
    } else {
        next = g_head;
        g_head = this;
    }
    result = resultCallback;
    cleanup = cleanupCallback;
    user = userData;
    if (text != nullptr) url = text;
    id = g_nextId++;
    headerMap = DsMap_CreateEmpty();
    headerMapSerial = DsMap_Serial(headerMap);
}

HttpReqContext::~HttpReqContext() {
    DestroyMapIfSame(headerMap, headerMapSerial);
}

void Async_PostDSMapEvent(int32_t map, int32_t subtype) {
    Async_PostDSMapEventWithBuffer(map, -1, subtype);
}

void Async_PostDSMapEventWithBuffer(int32_t map, int32_t buffer, int32_t subtype) {
    auto* data = new MapEventData{map, subtype, buffer, Buffer_Serial(buffer)};
    auto* entry = new HttpReqContext(nullptr, 0, MapEventResult, FreeMapEventData, data, true);
    // Already done when posted, so the next step delivers it; one posted by a handler during a
    // step is reached in that same step.
    entry->status = ASYNC_DONE;
}

HttpReqContext* Async_Head() {
    return g_head;
}

void Async_Unlink(HttpReqContext* entry) {
    std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
    // Walking the links rather than the entries lets the head be removed like any other; an entry
    // not in the list changes nothing.
    for (HttpReqContext** link = &g_head; *link != nullptr; link = &(*link)->next) {
        if (*link == entry) {
            *link = entry->next;
            entry->next = nullptr;
            return;
        }
    }
}

void Async_Step() {
    // Comes first because it marks the entries of ended workers ASYNC_DONE, so their events go out
    // in this step.
    Http_ReapThreads();
    std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
    DsMutexGuard ds(DsMutex());
    HttpReqContext* entry = g_head;
    while (entry != nullptr) {
        if (!entry->active) {
            entry = entry->next;
            continue;
        }
        // Runs before the status is read, so a callback that finishes its entry gets the event in
        // this step.
        if (entry->perFrame != nullptr) entry->perFrame(entry);
        const int32_t status = entry->status.load();
        if (status == ASYNC_RECEIVING && entry->result != nullptr) {
            const int32_t map = DsMap_CreateEmpty();
            DsMap_AddKeyReal(map, "id", entry->id);
            DsMap_AddKeyReal(map, "status", 1);
            DsMap_AddKeyString(map, "url", entry->url.c_str());
            DsMap_AddKeyReal(map, "contentLength", entry->contentLength.load());
            DsMap_AddKeyReal(map, "sizeDownloaded", entry->received.load());
            FireAndDestroy(kAsyncEventHttp, map);
            entry = entry->next;
        } else if (status == ASYNC_DONE) {
            // Off the list before its handler runs, so a nested step or Async_Clear cannot deliver
            // or delete it again.
            Async_Unlink(entry);
            int32_t map = -1;
            const int32_t subtype = entry->result != nullptr ? entry->result(entry, entry->user, &map) : 0;
            FireAndDestroy(subtype, map);
            if (entry->cleanup != nullptr) entry->cleanup(entry);
            delete entry;
            // The handler may have changed the list, so a saved next pointer could dangle. Entries
            // ahead of the finished one are visited again: with A receiving and B done, A sends
            // its progress event both before and after B's event.
            entry = g_head;
        } else {
            entry = entry->next;
        }
    }
}

void Async_FireNow(int32_t subtype, int32_t map) {
    // async_load names the map of the event that is running: afterwards it
    // is what it was, -1 outside any event. Inside an asynchronous event
    // whose handler set this one off (a connect whose wait serves a server
    // of the same game), -1 would take that handler's map from it while it
    // still reads it.
    const int32_t saved = g_currentLoad;
    g_currentLoad = map;
    // Queued and immediate events take different calls by default, but a replaced sink receives
    // both. The map is not destroyed here.
    if (g_sink == DefaultSink)
        Event_PerformOther(subtype);
    else
        g_sink(subtype, map);
    g_currentLoad = saved;
}

int32_t Async_CurrentLoad() {
    return g_currentLoad;
}

void Async_Clear() {
    std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
    // Entries with a running worker leave the list first, so the loop deletes none that a thread
    // still writes; Http_ReapThreads deletes those once their worker ends.
    Http_DetachWorkers();
    while (g_head != nullptr) {
        HttpReqContext* entry = g_head;
        g_head = entry->next;
        if (entry->cleanup != nullptr) entry->cleanup(entry);
        delete entry;
    }
}

int32_t Async_Count() {
    std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
    int32_t n = 0;
    for (HttpReqContext* e = g_head; e != nullptr; e = e->next)
        ++n;
    return n;
}

void Async_SetEventSink(void (*sink)(int32_t subtype, int32_t map)) {
    g_sink = sink != nullptr ? sink : DefaultSink;
}
