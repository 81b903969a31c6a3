// The one list through which every delayed result reaches the game: HTTP
// requests, dialogs, buffer saves and loads, audio and gamepad notices all
// put an entry on it, and the asynchronous event step drains it once per
// frame.
//
// What must stay true:
//  - "HttpMutex" is always taken before "DsMutex";
//  - a finished entry (status 7) gives exactly one event and is deleted in
//    the same step; entries finish in list order;
//  - a worker writes only its own entry; status 7 is set on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The entry's states.
enum AsyncStatus : int32_t {
    ASYNC_STARTED = 1,
    ASYNC_RECEIVING = 3, // headers read, progress events are sent
    ASYNC_SENT = 5,
    ASYNC_SENT_POST = 6,
    ASYNC_DONE = 7,
    ASYNC_WAIT_POST = 8,
    ASYNC_WAIT_GET = 9,
    ASYNC_WAIT_REQUEST = 10,
};

// Subtypes of the asynchronous events (other event 60 + n).
constexpr int32_t kAsyncEventHttp = 62;

struct HttpReqContext;
// Fills *map with the index that becomes async_load; returns the subtype.
using AsyncResultCallback = int32_t (*)(HttpReqContext* entry, void* user, int32_t* map);
using AsyncCleanupCallback = void (*)(HttpReqContext* entry);
using AsyncFrameCallback = void (*)(HttpReqContext* entry);

struct HttpReqContext {
    // Links the new entry: at the tail when append is set and the list is not
    // empty, else at the head. Takes HttpMutex then DsMutex.
    HttpReqContext(const char* url, int32_t bufferSize, AsyncResultCallback result, AsyncCleanupCallback cleanup,
                   void* user, bool append);
    virtual ~HttpReqContext();
    HttpReqContext(const HttpReqContext&) = delete;
    HttpReqContext& operator=(const HttpReqContext&) = delete;

    HttpReqContext* next = nullptr;
    bool active = true;
    std::atomic<int32_t> status{ASYNC_STARTED};
    AsyncResultCallback result = nullptr;
    AsyncCleanupCallback cleanup = nullptr;
    AsyncFrameCallback perFrame = nullptr;
    void* user = nullptr;
    std::string url; // empty for entries that are not HTTP requests
    int32_t id = 0;
    int32_t httpStatus = 200;
    int32_t headerMap = -1;
    // The header map's serial: a handler may destroy the map and make one of
    // its own in its slot, which the entry's end leaves alone.
    uint64_t headerMapSerial = 0;
    std::vector<uint8_t> body; // the request body before sending, the response after
    std::atomic<int32_t> received{0};
    std::atomic<int32_t> contentLength{-1};
};

// "HttpMutex": re-entrant so that an event may start another request.
std::recursive_mutex& Async_Mutex();
// The id the next entry gets.
int32_t Async_PeekNextId();
// Takes the next id for a request whose event is posted later as a map.
int32_t Async_TakeId();

// A finished entry that hands the map to the game as async_load; the map
// (and the buffer, when >= 0) is destroyed after the event.
void Async_PostDSMapEvent(int32_t map, int32_t subtype);
void Async_PostDSMapEventWithBuffer(int32_t map, int32_t buffer, int32_t subtype);

// Delivers an event at once, not queued: async_load names the map during
// the event only and then goes back to what it was (the networking events).
void Async_FireNow(int32_t subtype, int32_t map);

// The list's first entry (the caller holds HttpMutex).
HttpReqContext* Async_Head();
// Unlinks the entry (under HttpMutex) without an event; the caller deletes it.
void Async_Unlink(HttpReqContext* entry);

// The asynchronous event step: reaps the HTTP workers, then walks the list
// sending progress events and the event of every finished entry.
void Async_Step();
// The map of the event being delivered, -1 outside one.
int32_t Async_CurrentLoad();
// The runner restarts the game: the list is emptied without events.
void Async_Clear();
// Entries in the list (for the step's callers and tests).
int32_t Async_Count();

// Where the events go; the object layer's asynchronous event by default.
// Tests log the order through it.
void Async_SetEventSink(void (*sink)(int32_t subtype, int32_t map));
