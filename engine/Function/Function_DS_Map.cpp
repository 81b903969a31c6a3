// The ds_map built-ins and the map entry points: thin readers of their
// arguments over CDS_Map, each holding DsMutex for its whole run (other
// threads build maps for the asynchronous events).
//
// What must stay true: a missing map is the non-fatal missing-structure
// error and nothing else happens; only a plain real that names a live list
// or map becomes a marked value through the add built-ins.
#include <cmath>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_DS_Builtins.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"
#include "engine/Support/Support_DS_Slots.h"

namespace {

// Script calls arrive as a result slot and an argument array. The map is looked up by number in
// the DS_Maps table, a CDS_Map method does the work, and its answer is copied back. A null from
// this lookup ends the work with the result as it stood, which is why several built-ins write 0
// first. Nested lists and maps are stored as numbers with a mark in the kind word, and the find
// built-ins clear that mark from what they return. Native callers go through the same built-ins or
// straight to the table; because guards nest, DsMutex has to be re-entrant.
[[gnu::always_inline]] inline CDS_Map* MapArg(int argc, ScriptValue* args, int32_t i) {
    return DS_StructureArg(DS_Maps(), argc, args, i);
}

// The mask has to follow the assignment, which brings the stored kind word over with its mark. It
// touches the result alone, so the entry in the map stays marked while the script sees an ordinary
// number.
void UnmarkedMapValue(ScriptValue& result, const ScriptValue& value) {
    DsSlots_Assign(result, value);
    result.kind &= DS_UNMARKED;
}

// A null entry means the map had no key to give, and leaves the result as the caller passed it.
void KeyResult(ScriptValue& result, const DsMapEntry* entry) {
    if (entry != nullptr) UnmarkedMapValue(result, entry->key);
}

// The truncated number of a plain real (whole kind word 0), else false.
bool PlainRealIndex(const ScriptValue& value, int32_t* index) {
    // The range test is negated so that NaN, which fails every comparison, is refused too; it also
    // keeps the cast below inside int32_t, where an out-of-range double would be undefined
    // behaviour. 3.9 gives 3 and -0.5 gives 0, while -2147483648.0 is refused although it would
    // fit. On refusal *index is not written.
    if (value.kind != VALUE_REAL || !(std::fabs(value.real) < 2147483648.0)) return false;
    *index = static_cast<int32_t>(value.real);
    return true;
}

// Control comes back after the report, so a caller must still return by itself, leaving its result
// at the 0 it wrote at the start.
void Refuse(const char* message) {
    Error_Report(message, false);
}

void F_ds_map_create(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    // A bucket count is taken when it is the sole argument; any other argc gives the default.
    const int32_t buckets = argc == 1 ? Arg_GetInt32(args, 0) : kDsMapDefaultBuckets;
    ScriptValue_SetReal(&result, DS_Maps().Store(new CDS_Map(buckets)));
}

void F_ds_map_copy(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    // The destination is resolved first, so when it is missing the source is not looked up and one
    // error is reported, not two.
    CDS_Map* destination = MapArg(argc, args, 0);
    if (destination == nullptr) return;
    CDS_Map* source = MapArg(argc, args, 1);
    if (source != nullptr) destination->Assign(source);
}

void F_ds_map_size(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    if (CDS_Map* map = MapArg(argc, args, 0)) ScriptValue_SetReal(&result, map->Size());
}

void F_ds_map_empty(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    if (CDS_Map* map = MapArg(argc, args, 0)) ScriptValue_SetReal(&result, map->Empty() ? 1.0 : 0.0);
}

void F_ds_map_exists(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    if (CDS_Map* map = MapArg(argc, args, 0)) ScriptValue_SetReal(&result, map->Exists(args[1]) ? 1.0 : 0.0);
}

// The add and replace built-ins of nested structures: the value becomes
// marked; check says whether its number names a live structure.
void AddMarked(ScriptValue& result, int argc, ScriptValue* args, uint32_t mark) {
    DsMutexGuard guard(DsMutex());
    // Written before the lookup, so a missing map and a refused value both answer 0, the same as
    // an Add that returns false.
    ScriptValue_SetReal(&result, 0.0);
    CDS_Map* map = MapArg(argc, args, 0);
    if (map == nullptr) return;
    int32_t index = -1;
    const bool list = mark == DS_MARK_LIST;
    // A value of another kind, or one that already carries a mark, is refused here and not
    // converted. The short circuit keeps the placeholder -1 away from the tables.
    const bool live = PlainRealIndex(args[2], &index) &&
                      (list ? DS_Lists().Get(index) != nullptr : DS_Maps().Get(index) != nullptr);
    if (!live) {
        Refuse(list ? "Invalid list index for value" : "Invalid map index for value");
        return;
    }
    // The mark goes on a copy, so the caller's argument keeps its kind. The whole kind word can be
    // replaced because it was just shown to be VALUE_REAL. The number is stored untruncated: 3.7
    // passes when list 3 is live and goes in as 3.7 with the list mark.
    ScriptValue value(args[2]);
    value.kind = mark;
    ScriptValue_SetReal(&result, map->Add(args[1], value) ? 1.0 : 0.0);
}

void F_ds_map_add_map(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    AddMarked(result, argc, args, DS_MARK_MAP);
}

void F_ds_map_replace(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    ScriptValue_SetReal(&result, 0.0);
    if (CDS_Map* map = MapArg(argc, args, 0)) ScriptValue_SetReal(&result, map->Replace(args[1], args[2]) ? 1.0 : 0.0);
}

void F_ds_map_replace_list(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    ScriptValue_SetReal(&result, 0.0);
    CDS_Map* map = MapArg(argc, args, 0);
    if (map == nullptr) return;
    // Looser than AddMarked: the argument is converted by Arg_GetInt32, so its kind need not be a
    // plain real.
    if (DS_Lists().Get(Arg_GetInt32(args, 2)) == nullptr) {
        Refuse("Invalid list index for value");
        return;
    }
    ScriptValue value(args[2]);
    // Clears the top four bits, where an earlier mark would sit, before setting the list mark;
    // without that, two marks could be combined. The low 28 bits of the kind are kept, as the
    // value may not be a plain real here.
    value.kind = (value.kind & 0x0FFFFFFFu) | DS_MARK_LIST;
    ScriptValue_SetReal(&result, map->Replace(args[1], value) ? 1.0 : 0.0);
}

void F_ds_map_replace_map(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    ScriptValue_SetReal(&result, 0.0);
    CDS_Map* map = MapArg(argc, args, 0);
    if (map == nullptr) return;
    const int32_t nested = Arg_GetInt32(args, 2);
    // The liveness test below would let this case through, since the map was just found live. It
    // catches a map put directly into itself, and compares converted numbers, so 2 and 2.0 count
    // as the same map.
    if (nested == Arg_GetInt32(args, 0)) {
        Refuse("Unable to use same map for replace");
        return;
    }
    if (DS_Maps().Get(nested) == nullptr) {
        Refuse("Invalid map index for value");
        return;
    }
    ScriptValue value(args[2]);
    value.kind = (value.kind & 0x0FFFFFFFu) | DS_MARK_MAP;
    ScriptValue_SetReal(&result, map->Replace(args[1], value) ? 1.0 : 0.0);
}

void F_ds_map_set(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    if (CDS_Map* map = MapArg(argc, args, 0)) map->Set(args[1], args[2], nullptr);
}

// The result slot is handed to Set, which decides what is written there; F_ds_map_set passes null
// in its place.
void F_ds_map_set_post(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    if (CDS_Map* map = MapArg(argc, args, 0)) map->Set(args[1], args[2], &result);
}

void F_ds_map_set_pre(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    // Copied before the map is looked up, so the result is the new value even when the map turns
    // out to be missing.
    if (argc > 2) result = args[2];
    if (CDS_Map* map = MapArg(argc, args, 0)) map->Set(args[1], args[2], nullptr);
}

void F_ds_map_delete(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    if (CDS_Map* map = MapArg(argc, args, 0)) map->Delete(args[1]);
}

void F_ds_map_find_value(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    CDS_Map* map = MapArg(argc, args, 0);
    if (map == nullptr) return;
    // A key that is not found leaves the result untouched, without an error. A nested list or map
    // comes back as its bare number.
    if (const DsMapEntry* entry = map->Find(args[1])) UnmarkedMapValue(result, entry->value);
}

void F_ds_map_find_previous(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    if (CDS_Map* map = MapArg(argc, args, 0)) KeyResult(result, map->FindPrevious(args[1]));
}

void F_ds_map_find_next(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    if (CDS_Map* map = MapArg(argc, args, 0)) KeyResult(result, map->FindNext(args[1]));
}

void F_ds_map_find_first(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    if (CDS_Map* map = MapArg(argc, args, 0)) KeyResult(result, map->FindFirst());
}

void F_ds_map_find_last(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    if (CDS_Map* map = MapArg(argc, args, 0)) KeyResult(result, map->FindLast());
}

void F_ds_map_write(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    // The text is a temporary string that lives until the end of this statement, so the result
    // must not keep a pointer into it.
    if (CDS_Map* map = MapArg(argc, args, 0)) ScriptValue_SetString(&result, map->WriteToString().c_str());
}

void F_ds_map_read(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    CDS_Map* map = MapArg(argc, args, 0);
    if (map == nullptr || argc < 2) return;
    const char* text = Arg_GetString(args, 1);
    // The third argument is read as the list's legacy flag is, and changes
    // nothing for maps.
    if (argc == 3) Arg_GetInt32(args, 2);
    map->ReadFromString(text, false);
}

// The handlers with external linkage (destroy, clear, add and add_list) are defined below the
// table, so their declarations have to come from a header. DS_MapBuiltins works out the count from
// the array, so a new row needs no other change there.
const DsBuiltinEntry kMapBuiltins[] = {
    {"ds_map_create", F_ds_map_create, 0},
    {"ds_map_destroy", F_ds_map_destroy, 1},
    {"ds_map_clear", F_ds_map_clear, 1},
    {"ds_map_copy", F_ds_map_copy, 2},
    {"ds_map_size", F_ds_map_size, 1},
    {"ds_map_empty", F_ds_map_empty, 1},
    {"ds_map_add", F_ds_map_add, 3},
    {"ds_map_set", F_ds_map_set, 3},
    {"ds_map_set_pre", F_ds_map_set_pre, 3},
    {"ds_map_set_post", F_ds_map_set_post, 3},
    {"ds_map_add_list", F_ds_map_add_list, 3},
    {"ds_map_add_map", F_ds_map_add_map, 3},
    {"ds_map_replace", F_ds_map_replace, 3},
    {"ds_map_replace_list", F_ds_map_replace_list, 3},
    {"ds_map_replace_map", F_ds_map_replace_map, 3},
    {"ds_map_delete", F_ds_map_delete, 2},
    {"ds_map_exists", F_ds_map_exists, 2},
    {"ds_map_find_value", F_ds_map_find_value, 2},
    {"ds_map_find_previous", F_ds_map_find_previous, 2},
    {"ds_map_find_next", F_ds_map_find_next, 2},
    {"ds_map_find_first", F_ds_map_find_first, 1},
    {"ds_map_find_last", F_ds_map_find_last, 1},
    {"ds_map_write", F_ds_map_write, 1},
    {"ds_map_read", F_ds_map_read, 2},
};

// Calls a map built-in with (map, key text, value) as its arguments.
void CallWithKey(BuiltinCallback callback, int32_t map, const char* key, const ScriptValue& value) {
    // The map number travels as a real, which holds any int32_t exactly. The built-in takes the
    // lock and does its own checks and reports; its answer is dropped, so the caller does not
    // learn whether the entry was added.
    ScriptValue args[3];
    ScriptValue_SetReal(&args[0], map);
    ScriptValue_SetString(&args[1], key);
    args[2] = value;
    ScriptValue result;
    callback(result, nullptr, nullptr, 3, args);
}

} // namespace

void F_ds_map_destroy(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    const int32_t index = DS_IndexArg(argc, args, 0);
    DsTable<CDS_Map>& maps = DS_Maps();
    // Tests the table's range and not whether a map is there, so destroying the same map twice is
    // silent, while a number outside the table is reported.
    if (!maps.InTable(index)) {
        DS_ReportMissing();
        return;
    }
    // An index whose map is already gone is left alone without a report.
    delete maps.Take(index);
}

void F_ds_map_clear(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    if (CDS_Map* map = MapArg(argc, args, 0)) map->Clear();
}

// The value goes in as given: the number 3 stays a plain number even when map 3 is live. Nesting
// needs the list or map form, which adds the mark.
void F_ds_map_add(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    ScriptValue_SetReal(&result, 0.0);
    if (CDS_Map* map = MapArg(argc, args, 0)) ScriptValue_SetReal(&result, map->Add(args[1], args[2]) ? 1.0 : 0.0);
}

void F_ds_map_add_list(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    AddMarked(result, argc, args, DS_MARK_LIST);
}

const DsBuiltinEntry* DS_MapBuiltins(int32_t* count) {
    *count = static_cast<int32_t>(sizeof kMapBuiltins / sizeof kMapBuiltins[0]);
    return kMapBuiltins;
}

// Hands out an index and puts no map in its slot; the caller has to fill it.
int32_t DsMap_AllocIndex() {
    DsMutexGuard guard(DsMutex());
    return DS_Maps().AllocIndex();
}

int32_t DsMap_CreateEmpty() {
    return DsMap_CreateEmptyWithBuckets(kDsMapDefaultBuckets);
}

int32_t DsMap_CreateEmptyWithBuckets(int32_t buckets) {
    // Held across both steps, so no other thread can take the lock between getting the index and
    // filling its slot. DsMap_AllocIndex locks again inside this guard.
    DsMutexGuard guard(DsMutex());
    const int32_t index = DsMap_AllocIndex();
    DS_Maps().items[index] = new CDS_Map(buckets);
    return index;
}

int32_t DsMap_Create(int32_t n, const DsMapSeed* entries) {
    // Filled without the lock, since no other thread can reach the map until Store puts it in the
    // table. An n of 0 or less gives an empty map.
    CDS_Map* map = new CDS_Map();
    for (int32_t i = 0; i < n; ++i)
        map->AddStringKey(entries[i].key, entries[i].real, entries[i].text);
    DsMutexGuard guard(DsMutex());
    return DS_Maps().Store(map);
}

// The guard ends on return. A caller that goes on using the pointer must hold DsMutex itself, or
// another thread may delete the map meanwhile.
CDS_Map* DsMap_Get(int32_t index) {
    DsMutexGuard guard(DsMutex());
    return DS_Maps().Get(index);
}

uint64_t DsMap_Serial(int32_t index) {
    DsMutexGuard guard(DsMutex());
    return DS_Maps().Serial(index);
}

// Compares with a serial taken earlier from DsMap_Serial, to notice that an index no longer stands
// for the same map. If 12 was recorded for index 5 and the table now gives 13, the answer is
// false. A recorded 0 matches nothing, whatever the table says.
bool DsMap_IsSame(int32_t index, uint64_t serial) {
    return serial != 0 && DsMap_Serial(index) == serial;
}

void DsMap_AddReal(int32_t map, const char* key, double value) {
    ScriptValue v;
    ScriptValue_SetReal(&v, value);
    CallWithKey(F_ds_map_add, map, key, v);
}

// Stored as a real, which loses nothing for 32 bits.
void DsMap_AddInt(int32_t map, const char* key, int32_t value) {
    DsMap_AddReal(map, key, value);
}

// Kept as an int64 because a double is exact for whole numbers only up to 2^53: 9007199254740993
// would turn into 9007199254740992.
void DsMap_AddInt64(int32_t map, const char* key, int64_t value) {
    ScriptValue v;
    ScriptValue_SetInt64(&v, value);
    CallWithKey(F_ds_map_add, map, key, v);
}

void DsMap_AddString(int32_t map, const char* key, const char* value) {
    ScriptValue v;
    ScriptValue_SetString(&v, value);
    CallWithKey(F_ds_map_add, map, key, v);
}

// The list number is passed as a plain real because AddMarked accepts nothing else. A list that is
// not live is reported and the map stays as it was.
void DsMap_AddList(int32_t map, const char* key, int32_t list) {
    ScriptValue v;
    ScriptValue_SetReal(&v, list);
    CallWithKey(F_ds_map_add_list, map, key, v);
}

void DsMap_Clear(int32_t map) {
    ScriptValue arg;
    ScriptValue_SetReal(&arg, map);
    ScriptValue result;
    F_ds_map_clear(result, nullptr, nullptr, 1, &arg);
}

void DsMap_Destroy(int32_t map) {
    ScriptValue arg;
    ScriptValue_SetReal(&arg, map);
    ScriptValue result;
    F_ds_map_destroy(result, nullptr, nullptr, 1, &arg);
}

// The guard inside DsMap_Get is gone by the time Add runs, so the caller must already hold
// DsMutex. A missing map gives false without a report, unlike DsMap_AddReal. Add's own answer is
// dropped: true means that the key was not null and the map was found.
bool DsMap_AddRealLocked(int32_t index, const char* key, double value) {
    if (key == nullptr) return false;
    CDS_Map* map = DsMap_Get(index);
    if (map == nullptr) return false;
    ScriptValue k;
    ScriptValue v;
    ScriptValue_SetString(&k, key);
    ScriptValue_SetReal(&v, value);
    map->Add(k, v);
    return true;
}

// A null value becomes empty text, because a null text is how DsMap_AddKeyReal asks AddStringKey
// for a number. A missing map gives false and no report.
bool DsMap_AddKeyString(int32_t index, const char* key, const char* value) {
    DsMutexGuard guard(DsMutex());
    CDS_Map* map = DS_Maps().Get(index);
    return map != nullptr && map->AddStringKey(key, 0.0, value != nullptr ? value : "");
}

bool DsMap_AddKeyReal(int32_t index, const char* key, double value) {
    DsMutexGuard guard(DsMutex());
    CDS_Map* map = DS_Maps().Get(index);
    return map != nullptr && map->AddStringKey(key, value, nullptr);
}
