// Names of events, keys, mouse events, other events and async events, as
// error reports and the debugger show them; and the look-ups of object,
// room and time-line names that reports use, which the subsystems owning
// those assets install once their data is loaded.
//
// Must stay true: every name comes from one table; each function's result
// is valid until its next call (the name areas are reused).
#pragma once

// Event kinds as numbered by the event tables.
enum EventKind {
    EVENT_CREATE = 0,
    EVENT_DESTROY = 1,
    EVENT_ALARM = 2,
    EVENT_STEP = 3,
    EVENT_COLLISION = 4,
    EVENT_KEYBOARD = 5,
    EVENT_MOUSE = 6,
    EVENT_OTHER = 7,
    EVENT_DRAW = 8,
    EVENT_KEYPRESS = 9,
    EVENT_KEYRELEASE = 10,
    EVENT_PRECREATE = 14,
};

// Subtypes of EVENT_OTHER from this one on are async events.
constexpr int EVENT_OTHER_FIRST_ASYNC = 60;

const char* Event_GetName(int kind, int subtype);
const char* Event_KeyName(int key);
const char* Event_MouseName(int subtype);
const char* Event_OtherName(int subtype);
const char* Event_AsyncName(int subtype);

// One entry of a name table.
struct EventNameEntry {
    int code;
    const char* name;
};
// The fixed tables behind the functions above (key names cover only the
// single codes; letters, digits, keypad digits and F-keys are ranges).
struct EventNameTable {
    const EventNameEntry* entries;
    int count;
};
EventNameTable Event_KeyNameTable();
EventNameTable Event_MouseNameTable();
EventNameTable Event_OtherNameTable();
EventNameTable Event_AsyncNameTable();

// Asset-name look-ups for reports. Each answers "<undefined>" for an index
// that names nothing, and until its owner installs the real look-up.
using AssetNameLookup = const char* (*)(int index);
void Names_SetObjectLookup(AssetNameLookup lookup);
void Names_SetRoomLookup(AssetNameLookup lookup);
void Names_SetTimeLineLookup(AssetNameLookup lookup);
const char* Names_Object(int index);
const char* Names_Room(int index);
const char* Names_TimeLine(int index);
