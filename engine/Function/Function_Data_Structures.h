// The data-structure family: its built-ins, the registry-wide operations
// (free everything, counts, the collector's walk) and the native entry
// points through which other subsystems build lists and maps for script code.
//
// What must stay true: every entry point that goes through a built-in gets
// that built-in's checks and its missing-structure error; the key and value
// texts an entry point is given become fresh string values that it releases
// again.
#pragma once

#include <cstdint>

class CDS_List;
class CDS_Map;
class IGCRootVisitor;
struct GCObjectList;
struct ScriptValue;
class IBuffer;

// Registers the data-structure built-ins in their fixed order and installs
// the list look-ups of the *_list collision queries.
void DS_RegisterBuiltins();
// Destroys every structure of every kind; the next create of any kind
// returns 0. The end of every game run calls it.
void DS_FreeAll();

// Live structures of a kind (the resource report).
int32_t DS_CountLists();
int32_t DS_CountMaps();
int32_t DS_CountStacks();
int32_t DS_CountQueues();
int32_t DS_CountGrids();
int32_t DS_CountPriorities();

// The checking switch of the release-mode built-in: on points ds_grid_set
// and ds_grid_get at their checking callbacks and turns on the mixed-kind
// warnings of the grid maximum and minimum; off points them at the fast
// ones.
void DS_SelectGridAccessors(bool checking);

// The collector's walk over every live structure, in the order maps, lists,
// stacks, queues, grids, priority queues.
// Each takes DsMutex.
void DS_VisitObjectRoots(IGCRootVisitor& visitor);
void DS_GCMarkAll(uint32_t* bitmap, int32_t bits);
void DS_GCCollectAll(GCObjectList* list);

// --- lists --------------------------------------------------------------------

// A list index; the slot stays empty until the caller stores a list in it.
int32_t DsList_AllocIndex();
int32_t DsList_Create();
// The list of an index; the missing-structure error when there is none.
CDS_List* DsList_Get(int32_t index);
void DsList_AddInt64(int32_t list, int64_t value);
// Appends the map index and marks it as a nested map of the list.
void DsList_AddMap(int32_t list, int32_t map);
void DsList_Clear(int32_t list);

// --- stacks, queues and grids -----------------------------------------------

int32_t DsStack_Create();
// The queue's oldest value into out; nothing for a negative index.
void DsQueue_Dequeue(int32_t queue, ScriptValue* out);
// 0 for a negative or missing queue.
int32_t DsQueue_Size(int32_t queue);
// A new grid of width x height real 0 cells (the CSV loader fills one).
int32_t DsGrid_Create(int32_t width, int32_t height);
// What the CSV loader needs besides: none of these reports anything; a
// missing grid reads as 0 x 0, and a cell outside the grid is not written.
bool DsGrid_Exists(int32_t grid);
int32_t DsGrid_Width(int32_t grid);
int32_t DsGrid_Height(int32_t grid);
void DsGrid_SetString(int32_t grid, int32_t x, int32_t y, const char* text);
void DsGrid_Destroy(int32_t grid);

// The buffer table's lookup, for the buffer forms of the machine-bound map
// files: the buffer of an index or null. Unset, no buffer exists.
void DS_SetBufferLookup(IBuffer* (*lookup)(int32_t index));

// --- maps ---------------------------------------------------------------------

// A map index chosen under DsMutex.
int32_t DsMap_AllocIndex();
int32_t DsMap_CreateEmpty();
// The same with a bucket count of the caller's (the networking events' map
// is made with 8).
int32_t DsMap_CreateEmptyWithBuckets(int32_t buckets);
// One entry of DsMap_Create: the key text, and the value text or (when the
// text is null) the real.
struct DsMapSeed {
    const char* key;
    double real;
    const char* text;
};
// A new map of the entries (a key given twice keeps its first value).
int32_t DsMap_Create(int32_t n, const DsMapSeed* entries);
// The map of an index or null; reports nothing.
CDS_Map* DsMap_Get(int32_t index);
// The serial of the map an index names, 0 for none (DsTable::Serial): a
// holder of a map's index across game code (an event's map) tells its own
// map from one game code made in its slot.
uint64_t DsMap_Serial(int32_t index);
bool DsMap_IsSame(int32_t index, uint64_t serial);
void DsMap_AddReal(int32_t map, const char* key, double value);
void DsMap_AddInt(int32_t map, const char* key, int32_t value);
void DsMap_AddInt64(int32_t map, const char* key, int64_t value);
void DsMap_AddString(int32_t map, const char* key, const char* value);
void DsMap_AddList(int32_t map, const char* key, int32_t list);
void DsMap_Clear(int32_t map);
void DsMap_Destroy(int32_t map);
// False for a null key or a map that does not exist; an existing key keeps
// its value.
bool DsMap_AddRealLocked(int32_t map, const char* key, double value);
// For the network events: the caller passes a map that exists.
bool DsMap_AddKeyString(int32_t map, const char* key, const char* value);
bool DsMap_AddKeyReal(int32_t map, const char* key, double value);
