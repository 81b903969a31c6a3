// The ds_list built-ins and the list entry points: thin readers of their
// arguments over CDS_List. None takes a lock: lists belong to the main
// thread (their clear takes DsMutex itself, for the nested maps).
//
// What must stay true: a missing list is the non-fatal missing-structure
// error and nothing else happens; a result a built-in does not write stays
// undefined.
#include "engine/Base/Console.h"
#include "engine/Code/Code_Args.h"
#include "engine/Function/Function_DS_Builtins.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Slots.h"

namespace {

// Finds the list that argument i names. An absent argument and an index without a list end in the
// same error and null, and args[i] is not read when argc shows it is absent. Callers add no report
// of their own.
[[gnu::always_inline]] inline CDS_List* ListArg(int argc, ScriptValue* args, int32_t i) {
    if (argc <= i) [[unlikely]] {
        DS_ReportMissing();
        return nullptr;
    }
    CDS_List* list = DS_Lists().Get(Arg_GetInt32(args, i));
    if (list == nullptr) [[unlikely]]
        DS_ReportMissing();
    return list;
}

// Copies an element out without its nested-structure mark. The assignment replaces the result's
// whole kind, so the mask has to come after it. Only the copy is changed: an element marked as a
// map with index 4 reads as a plain 4 while the list keeps its mark.
void Unmarked(ScriptValue& result, const ScriptValue& element) {
    DsSlots_Assign(result, element);
    result.kind &= DS_UNMARKED;
}

void F_ds_list_create(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_SetReal(&result, DsList_Create());
}

void F_ds_list_clear(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_List* list = ListArg(argc, args, 0)) list->Clear();
}

// The source is looked up only when the destination exists, so the call raises one error at most.
void F_ds_list_copy(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_List* destination = ListArg(argc, args, 0);
    if (destination == nullptr) return;
    CDS_List* source = ListArg(argc, args, 1);
    if (source == nullptr) return;
    destination->Assign(source);
}

void F_ds_list_size(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_List* list = ListArg(argc, args, 0);
    // A missing list answers 0 after its error. ds_list_empty differs: it writes nothing then, so
    // its result stays undefined.
    ScriptValue_SetReal(&result, list != nullptr ? list->Size() : 0);
}

void F_ds_list_empty(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_List* list = ListArg(argc, args, 0)) ScriptValue_SetReal(&result, list->Empty() ? 1.0 : 0.0);
}

void F_ds_list_add(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // A call without a value to add is treated like a missing list. The built-in is registered
    // with any number of arguments, so this count has to be tested here.
    if (argc < 2) {
        DS_ReportMissing();
        return;
    }
    CDS_List* list = ListArg(argc, args, 0);
    if (list == nullptr) return;
    // Values are appended in argument order: a call with a list and two values has argc 3 and adds
    // args[1], then args[2].
    for (int i = 1; i < argc; ++i)
        list->Add(args[i]);
}

// The position goes to CDS_List as read. Insert, replace and delete make no range test at this
// level.
void F_ds_list_insert(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_List* list = ListArg(argc, args, 0)) list->Insert(Arg_GetInt32(args, 1), args[2]);
}

void F_ds_list_replace(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_List* list = ListArg(argc, args, 0)) list->Replace(Arg_GetInt32(args, 1), args[2]);
}

void F_ds_list_delete(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_List* list = ListArg(argc, args, 0)) list->Delete(Arg_GetInt32(args, 1));
}

void F_ds_list_find_index(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_List* list = ListArg(argc, args, 0)) ScriptValue_SetReal(&result, list->Find(args[1]));
}

void F_ds_list_find_value(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_List* list = ListArg(argc, args, 0);
    if (list == nullptr) return;
    // Null means that there is no element at this position; the result then stays undefined and no
    // error is raised. A nested list or map comes back as its plain index.
    if (const ScriptValue* element = list->GetValue(Arg_GetInt32(args, 1))) Unmarked(result, *element);
}

// Flags an existing element as holding a nested structure, changing it inside the list. The answer
// is the element's value without the mark, or -1 when the list or the element is missing.
void Mark(ScriptValue& result, int argc, ScriptValue* args, uint32_t mark) {
    // Stored first so that both early returns below already carry the failure answer.
    ScriptValue_SetReal(&result, -1.0);
    CDS_List* list = ListArg(argc, args, 0);
    if (list == nullptr) return;
    ScriptValue* element = list->GetValue(Arg_GetInt32(args, 1));
    if (element == nullptr) return;
    // The mark is added by OR because the kind also carries the value's type, which must survive.
    element->kind |= mark;
    // The list is told after the kind has changed, since NoteMarked is handed the element itself
    // and should see the mark in it.
    list->NoteMarked(*element);
    Unmarked(result, *element);
}

void F_ds_list_mark_as_list(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Mark(result, argc, args, DS_MARK_LIST);
}

void F_ds_list_sort(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_List* list = ListArg(argc, args, 0)) list->Sort(Arg_GetBool(args, 1));
}

void F_ds_list_shuffle(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_List* list = ListArg(argc, args, 0)) list->Shuffle();
}

void F_ds_list_write(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_List* list = ListArg(argc, args, 0)) ScriptValue_SetString(&result, list->WriteToString().c_str());
}

void F_ds_list_read(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_List* list = ListArg(argc, args, 0);
    // A missing list has already been reported by ListArg; a missing text argument just ends the
    // call and the list keeps its contents.
    if (list == nullptr || argc < 2) return;
    const char* text = Arg_GetString(args, 1);
    if (text == nullptr) return;
    // True only with exactly three arguments and a third above zero. The argc test guards the read
    // of args[2].
    const bool legacy = argc == 3 && Arg_GetInt32(args, 2) > 0;
    list->ReadFromString(text, legacy);
}

void F_ds_list_set(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_List* list = ListArg(argc, args, 0);
    if (list == nullptr) return;
    const int32_t position = Arg_GetInt32(args, 1);
    // A negative position prints a console line and changes nothing. Position 0 and above go on to
    // CDS_List::Set, which also receives positions past the end.
    if (position < 0) {
        g_ReleaseConsole->Output("LIST %d index is negative (%d)\n", Arg_GetInt32(args, 0), position);
        return;
    }
    list->Set(position, args[2], nullptr);
}

void F_ds_list_set_post(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Hands Set the address of the result where ds_list_set hands it null, so what this built-in
    // returns is left to Set.
    if (CDS_List* list = ListArg(argc, args, 0)) list->Set(Arg_GetInt32(args, 1), args[2], &result);
}

void F_ds_list_set_pre(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_List* list = ListArg(argc, args, 0);
    if (list == nullptr) return;
    list->Set(Arg_GetInt32(args, 1), args[2], nullptr);
    // The answer is the value passed in, whatever position was given; it is not read back from the
    // list.
    result = args[2];
}

// Listed in registration order. Destroy and mark_as_map are defined after the unnamed namespace
// because the shared header declares them for use elsewhere; their declarations there are enough
// for this table.
const DsBuiltinEntry kListBuiltins[] = {
    {"ds_list_create", F_ds_list_create, 0},
    {"ds_list_destroy", F_ds_list_destroy, 1},
    {"ds_list_clear", F_ds_list_clear, 1},
    {"ds_list_copy", F_ds_list_copy, 2},
    {"ds_list_size", F_ds_list_size, 1},
    {"ds_list_empty", F_ds_list_empty, 1},
    {"ds_list_add", F_ds_list_add, -1},
    {"ds_list_insert", F_ds_list_insert, 3},
    {"ds_list_replace", F_ds_list_replace, 3},
    {"ds_list_delete", F_ds_list_delete, 2},
    {"ds_list_find_index", F_ds_list_find_index, 2},
    {"ds_list_find_value", F_ds_list_find_value, 2},
    {"ds_list_mark_as_list", F_ds_list_mark_as_list, 2},
    {"ds_list_mark_as_map", F_ds_list_mark_as_map, 2},
    {"ds_list_sort", F_ds_list_sort, 2},
    {"ds_list_shuffle", F_ds_list_shuffle, 1},
    {"ds_list_write", F_ds_list_write, 1},
    {"ds_list_read", F_ds_list_read, 2},
    {"ds_list_set", F_ds_list_set, 3},
    {"ds_list_set_post", F_ds_list_set_post, 3},
    {"ds_list_set_pre", F_ds_list_set_pre, 3},
};

} // namespace

void F_ds_list_destroy(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const int32_t index = DS_IndexArg(argc, args, 0);
    DsTable<CDS_List>& lists = DS_Lists();
    // Only an index outside the table is an error here. This differs from DS_DestroyArg, which
    // also reports an index whose structure is already gone.
    if (!lists.InTable(index)) {
        DS_ReportMissing();
        return;
    }
    // An index whose list is already gone is left alone without a report.
    delete lists.Take(index);
}

void F_ds_list_mark_as_map(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Mark(result, argc, args, DS_MARK_MAP);
}

// Dividing the array's size by that of one entry gives the number of entries, so the count follows
// the table when a line is added.
const DsBuiltinEntry* DS_ListBuiltins(int32_t* count) {
    *count = static_cast<int32_t>(sizeof kListBuiltins / sizeof kListBuiltins[0]);
    return kListBuiltins;
}

// Gives out an index only. The caller has to put a list into items at that index, as DsList_Create
// does.
int32_t DsList_AllocIndex() {
    return DS_Lists().AllocIndex();
}

int32_t DsList_Create() {
    const int32_t index = DsList_AllocIndex();
    // The table is addressed again after the index was allocated, so no pointer into items is held
    // across the allocation. From here on the table owns the list, until Take removes it for
    // deletion.
    DS_Lists().items[index] = new CDS_List();
    return index;
}

// Lookup for engine code with the same error as the built-ins. Callers must still test for null,
// because the error is not fatal and control returns.
CDS_List* DsList_Get(int32_t index) {
    CDS_List* list = DS_Lists().Get(index);
    if (list == nullptr) DS_ReportMissing();
    return list;
}

void DsList_AddInt64(int32_t index, int64_t value) {
    if (CDS_List* list = DsList_Get(index)) {
        ScriptValue v;
        // Kept as a 64-bit integer because a real cannot hold all of them: 9007199254740993 would
        // be rounded to 9007199254740992.
        ScriptValue_SetInt64(&v, value);
        list->Add(v);
    }
}

// Appends a map's index and marks the new element as a nested map. Without the mark the element
// would be an ordinary number to the list.
void DsList_AddMap(int32_t index, int32_t map) {
    CDS_List* list = DsList_Get(index);
    if (list == nullptr) return;
    ScriptValue v;
    ScriptValue_SetReal(&v, map);
    list->Add(v);
    ScriptValue args[2];
    ScriptValue_SetReal(&args[0], index);
    // The size is read after the append, so size - 1 is the new element: a list of 3 grows to 4
    // and position 3 is marked.
    ScriptValue_SetReal(&args[1], list->Size() - 1);
    ScriptValue result;
    // The built-in is called with a hand-made argument array so that marking stays in one place.
    // Its result, the map index again, is not needed.
    F_ds_list_mark_as_map(result, nullptr, nullptr, 2, args);
}

// Empties the list but leaves it in the table, so its index remains usable.
void DsList_Clear(int32_t index) {
    if (CDS_List* list = DsList_Get(index)) list->Clear();
}
