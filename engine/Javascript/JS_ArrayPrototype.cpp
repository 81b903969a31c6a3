// Array.prototype with its 21 methods, the Array constructor and
// Array.isArray, and the quicksort of element-store cells behind sort.
//
// Methods that work through properties (pop, reverse, shift, slice, splice,
// join) read and write "length" and index names like any object's; concat,
// push with one argument and unshift work on the element store; the
// callback, search and sort methods read the store of this directly and so
// refuse a this that is not an Array.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Function/Function_Args.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace jsarray {

struct IndexName {
    char text[16];
    explicit IndexName(uint64_t index) { std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(index)); }
};

uint32_t Length(KKObjectBase* self) {
    ScriptValue v;
    JS_GetProperty(self, &v, "length");
    if (JS_IsUnset(&v)) ScriptValue_SetUndefined(&v);
    return Arg_GetUInt32(&v, 0);
}

// Get: unset when there is no such property.
ScriptValue Get(KKObjectBase* self, uint64_t index) {
    ScriptValue v;
    JS_GetProperty(self, &v, IndexName(index).text);
    return v;
}

bool Exists(KKObjectBase* self, uint64_t index) {
    return JS_HasProperty(self, IndexName(index).text);
}

// False when the write was refused.
bool Put(KKObjectBase* self, const char* name, ScriptValue value) {
    if (JS_IsUnset(&value)) ScriptValue_SetUndefined(&value);
    return JS_PutProperty(self, &value, name, false);
}

bool Put(KKObjectBase* self, uint64_t index, const ScriptValue& value) {
    return Put(self, IndexName(index).text, value);
}

void PutLength(KKObjectBase* self, double length) {
    ScriptValue v;
    ScriptValue_SetReal(&v, length);
    Put(self, "length", v);
}

void Delete(KKObjectBase* self, uint64_t index) {
    ScriptValue out;
    JS_DeleteProperty(self, &out, IndexName(index).text, true);
}

// Defines value at index on a new array, through its define hook.
void DefineOn(KKObjectBase* array, uint64_t index, const ScriptValue& value) {
    ScriptValue cell = value;
    cell.flags = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
    JS_FindDefineHook(array)(array, IndexName(index).text, &cell, false);
}

// The relative position of an argument, clamped to [0, len].
uint32_t Relative(int32_t s, uint32_t len) {
    if (s < 0) {
        const int64_t r = static_cast<int64_t>(len) + s;
        return r > 0 ? static_cast<uint32_t>(r) : 0;
    }
    return static_cast<uint32_t>(s) < len ? static_cast<uint32_t>(s) : len;
}

// True when every position of this from k on reads as a hole by Get and
// Exists: this is an Array whose cells end at or before k, and no object up
// its prototype chain can answer an index name (each looks up by the
// default hook and holds no property with such a name). Holes run no
// script, so once a walk is there nothing can change that; it may stop at
// the cells instead of asking for every hole of a long length.
bool RestAreHoles(KKObjectBase* self, uint64_t k) {
    if (!JS_IsArrayObject(self) || self->getOwnProperty != JS_ArrayGetOwnProperty) return false;
    KKObjectBase* store = JS_ElementStoreOf(self);
    if (store == nullptr || k < static_cast<uint64_t>(store->slotCount)) return false;
    for (KKObjectBase* p = self->prototype; p != nullptr; p = p->prototype) {
        if (JS_FindGetOwnHook(p) != JS_DefaultGetOwnProperty || p->slotArray != nullptr || VarName_UsesGlobalNames(p))
            return false;
        if (p->variableMap == nullptr) continue;
        IntCellMap::LiveCursor cursor;
        int32_t key = 0;
        while (p->variableMap->NextLive(cursor, &key) != nullptr)
            if (key >= 0 && JS_IsIndexName(VarName_NameOf(nullptr, -9, kUserVarBase + key), true)) return false;
    }
    return true;
}

// Where an Array's own cells end, past which its own delete changes
// nothing; the length (no shortcut) for any other object.
uint64_t OwnCellsEnd(KKObjectBase* self) {
    if (!JS_IsArrayObject(self) || self->getOwnProperty != JS_ArrayGetOwnProperty ||
        JS_FindDeleteHook(self) != JS_DefaultDeleteProperty)
        return UINT64_MAX;
    KKObjectBase* store = JS_ElementStoreOf(self);
    return store != nullptr ? static_cast<uint64_t>(store->slotCount) : UINT64_MAX;
}

// The element store of an Array this, or null with TypeError "NoMessage".
KKObjectBase* RequireStore(KKObjectBase* self) {
    KKObjectBase* store = JS_IsArrayObject(self) ? JS_ElementStoreOf(self) : nullptr;
    if (store == nullptr) JS_ThrowTypeError("NoMessage");
    return store;
}

// Swaps two cells as whole records: no reference moves, and an array that
// either owned is owned by its new place.
void RawSwap(ScriptValue* a, ScriptValue* b) {
    if (a == b) return;
    ScriptValue held;
    ScriptValue_Relocate(&held, a);
    ScriptValue_Relocate(a, b);
    ScriptValue_Relocate(b, &held);
    held.kind = VALUE_UNDEFINED; // its record went on to b
}

// --- the constructor ------------------------------------------------------------------

void IsArray(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    ScriptValue_SetBool(result, argc > 0 && args[0].kind == VALUE_OBJECT && args[0].obj != nullptr &&
                                    JS_ClassIs(args[0].obj, "Array"));
}

// --- building and restructuring ------------------------------------------------------------

void ToString(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    if (self == nullptr) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    ScriptValue f;
    JS_GetProperty(self, &f, "join");
    if (JS_IsCallable(&f)) {
        JS_Call(self, result, f.obj, 0, nullptr);
        return;
    }
    const std::string text = std::string("[object ") + (self->className != nullptr ? self->className : "") + "]";
    ScriptValue_SetString(result, text.c_str());
}

// join and toLocaleString: element texts between separators; an absent
// element adds nothing and suppresses the separator after it.
template <typename ElementText>
void JoinWith(ScriptValue* result, KKObjectBase* self, const std::string& separator, ElementText elementText) {
    const uint32_t len = Length(self);
    std::string text;
    bool previousAbsent = false;
    for (uint32_t k = 0; k < len; ++k) {
        if (k > 0 && !previousAbsent) text += separator;
        if (RestAreHoles(self, k)) break; // they add nothing, and suppress every separator after them
        const ScriptValue e = Get(self, k);
        previousAbsent = JS_IsUnset(&e);
        if (previousAbsent || e.Kind() == VALUE_UNDEFINED || e.Kind() == VALUE_NULL) continue;
        if (!elementText(e, text)) return;
    }
    ScriptValue_SetString(result, text.c_str());
}

void Join(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    if (self == nullptr) return;
    std::string separator = ",";
    if (argc > 0) {
        ScriptValue holder;
        const char* t = nullptr;
        const int status = JS_ToText(&args[0], &holder, &t);
        if (status == JS_EXCEPTION) return;
        if (status != JS_DONE) {
            JS_ThrowTypeError("Array.join : toString on seperator caused exception");
            return;
        }
        separator = t;
    }
    JoinWith(result, self, separator, [](const ScriptValue& e, std::string& text) {
        ScriptValue holder;
        const char* t = nullptr;
        const int status = JS_ToText(&e, &holder, &t);
        if (status == JS_EXCEPTION) return false;
        if (status != JS_DONE) {
            JS_ThrowTypeError("Array.join : toString on element caused exception");
            return false;
        }
        text += t;
        return true;
    });
}

void ToLocaleString(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    if (self == nullptr) return;
    JoinWith(result, self, ",", [](const ScriptValue& e, std::string& text) {
        ScriptValue o;
        if (F_JS_ToObject(&o, &e) != JS_DONE || o.Kind() != VALUE_OBJECT || o.obj == nullptr) {
            JS_ThrowTypeError("Array.toLocaleString : toString on element caused exception");
            return false;
        }
        ScriptValue f;
        JS_GetProperty(o.obj, &f, "toLocaleString");
        if (!JS_IsCallable(&f)) return true;
        ScriptValue r;
        if (JS_Call(o.obj, &r, f.obj, 0, nullptr) == JS_EXCEPTION) return false;
        // The result's text as a built-in argument reads it (the runner's
        // printed form of a number; a runtime error for undefined).
        const char* t = Arg_GetString(&r, 0);
        text += t != nullptr ? t : "";
        return true;
    });
}

void Concat(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    ScriptValue made;
    KKObjectBase* array = JS_NewArrayObject(&made, 0);
    KKObjectBase* out = JS_ElementStoreOf(array);
    *result = made;
    uint32_t n = 0;
    auto append = [&](const ScriptValue& item) {
        if (item.Kind() == VALUE_OBJECT && JS_IsArrayObject(item.obj)) {
            KKObjectBase* store = JS_ElementStoreOf(item.obj);
            // Holes are dropped, those past the cells with the rest.
            for (uint32_t i = 0; store != nullptr; ++i) {
                const ScriptValue* at = JS_ElementStoreCell(store, i);
                if (at == nullptr) break;
                if (JS_IsUnset(at)) continue;
                const ScriptValue cell = *at;
                JS_ElementStorePut(out, n++, &cell);
            }
            return true;
        }
        ScriptValue text;
        const int status = F_JS_ToString(&text, &item);
        if (status == JS_EXCEPTION) return false;
        if (status != JS_DONE) {
            JS_ThrowTypeError("Array.concat : toString on element caused exception");
            return false;
        }
        JS_ElementStorePut(out, n++, &text);
        return true;
    };
    GC_PushContext(array);
    if (append(JS_ObjectValue(self)))
        for (int i = 0; i < argc; ++i)
            if (!append(args[i])) break;
    GC_PopContext();
}

void Pop(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    if (self == nullptr) return;
    const uint32_t len = Length(self);
    if (len == 0) {
        ScriptValue_SetUndefined(result);
        return;
    }
    ScriptValue e = Get(self, len - 1);
    if (JS_IsUnset(&e)) ScriptValue_SetUndefined(&e);
    *result = e;
    Delete(self, len - 1);
    PutLength(self, len - 1);
}

void Push(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    if (self == nullptr) return;
    if (argc == 1 && JS_IsArrayObject(self)) {
        KKObjectBase* store = JS_ElementStoreOf(self);
        if (store != nullptr) {
            JS_ElementStorePut(store, JS_ElementStoreLength(store), &args[0]);
            ScriptValue_SetReal(result, JS_ElementStoreLength(store));
            return;
        }
    }
    const uint32_t len = Length(self);
    for (int i = 0; i < argc; ++i)
        Put(self, static_cast<uint64_t>(len) + static_cast<uint64_t>(i), args[i]);
    const double n = static_cast<double>(len) + argc;
    ScriptValue_SetReal(result, n);
    PutLength(self, n);
}

void Reverse(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    if (self == nullptr) return;
    const uint32_t len = Length(self);
    for (uint32_t lower = 0; lower < len / 2; ++lower) {
        // From here on both of each pair are holes, which trade nothing.
        if (RestAreHoles(self, lower)) break;
        const uint32_t upper = len - lower - 1;
        const ScriptValue lowerValue = Get(self, lower);
        const ScriptValue upperValue = Get(self, upper);
        const bool lowerExists = Exists(self, lower);
        const bool upperExists = Exists(self, upper);
        if (lowerExists && upperExists) {
            Put(self, upper, lowerValue);
            Put(self, lower, upperValue);
        } else if (lowerExists) {
            // A move refused (a position past what an Array's elements
            // reach) keeps the element where it was rather than losing it.
            if (Put(self, upper, lowerValue)) Delete(self, lower);
        } else if (upperExists) {
            if (Put(self, lower, upperValue)) Delete(self, upper);
        }
    }
    ScriptValue_SetObject(result, self);
}

void Shift(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    if (self == nullptr) return;
    const uint32_t len = Length(self);
    if (len == 0) {
        PutLength(self, 0);
        ScriptValue_SetUndefined(result);
        return;
    }
    ScriptValue first = Get(self, 0);
    if (JS_IsUnset(&first)) ScriptValue_SetUndefined(&first);
    *result = first;
    // Once both positions are holes, every step after deletes a hole.
    for (uint32_t k = 1; k < len && !RestAreHoles(self, k - 1); ++k) {
        if (Exists(self, k)) Put(self, k - 1, Get(self, k));
        else Delete(self, k - 1);
    }
    Delete(self, len - 1);
    PutLength(self, len - 1);
}

void Slice(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    ScriptValue made;
    KKObjectBase* array = JS_NewArrayObject(&made, 0);
    *result = made;
    if (self == nullptr) return;
    const uint32_t len = Length(self);
    const uint32_t start = argc > 0 ? Relative(Arg_GetInt32(args, 0), len) : 0;
    const uint32_t end = argc > 1 ? Relative(Arg_GetInt32(args, 1), len) : len;
    uint32_t n = 0;
    GC_PushContext(array);
    for (uint32_t k = start; k < end && !RestAreHoles(self, k); ++k, ++n)
        if (Exists(self, k)) DefineOn(array, n, Get(self, k));
    GC_PopContext();
}

void Splice(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    ScriptValue made;
    KKObjectBase* array = JS_NewArrayObject(&made, 0);
    *result = made;
    if (self == nullptr) return;
    const uint32_t len = Length(self);
    // Without a delete count everything from start on goes; without
    // arguments nothing does.
    const uint32_t start = argc > 0 ? Relative(Arg_GetInt32(args, 0), len) : len;
    int64_t requested = argc > 1 ? Arg_GetInt32(args, 1) : static_cast<int64_t>(len) - start;
    if (requested < 0) requested = 0;
    const uint32_t deleteCount = static_cast<uint32_t>(std::min<int64_t>(requested, len - start));
    GC_PushContext(array);
    for (uint32_t k = 0; k < deleteCount && !RestAreHoles(self, static_cast<uint64_t>(start) + k); ++k)
        if (Exists(self, static_cast<uint64_t>(start) + k)) DefineOn(array, k, Get(self, static_cast<uint64_t>(start) + k));
    GC_PopContext();
    const uint32_t itemCount = argc > 2 ? static_cast<uint32_t>(argc - 2) : 0;
    if (itemCount < deleteCount) {
        for (uint32_t k = start; k < len - deleteCount; ++k) {
            const uint64_t from = static_cast<uint64_t>(k) + deleteCount;
            const uint64_t to = static_cast<uint64_t>(k) + itemCount;
            // Past the cells both are holes (from lies above to), and stay so.
            if (RestAreHoles(self, to)) break;
            if (Exists(self, from)) Put(self, to, Get(self, from));
            else Delete(self, to);
        }
        // A delete past an Array's cells changes nothing: the walk starts
        // at its cells' end.
        for (uint64_t k = std::min<uint64_t>(len, OwnCellsEnd(self));
             k > static_cast<uint64_t>(len) - deleteCount + itemCount; --k)
            Delete(self, k - 1);
    } else if (itemCount > deleteCount) {
        // The steps whose from lies past the cells (so does their to, above
        // it) delete a hole, and the moves below never reach them: they are
        // skipped.
        uint64_t top = static_cast<uint64_t>(len) - deleteCount;
        const uint64_t cells = OwnCellsEnd(self);
        if (cells < top + deleteCount && RestAreHoles(self, cells))
            top = std::max<uint64_t>(start, cells >= deleteCount ? cells - deleteCount : 0);
        for (uint64_t k = top; k > start; --k) {
            const uint64_t from = k + deleteCount - 1;
            const uint64_t to = k + itemCount - 1;
            if (Exists(self, from)) Put(self, to, Get(self, from));
            else Delete(self, to);
        }
    }
    for (uint32_t i = 0; i < itemCount; ++i)
        Put(self, static_cast<uint64_t>(start) + i, args[2 + i]);
    PutLength(self, static_cast<double>(len) - deleteCount + itemCount);
}

void Unshift(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    KKObjectBase* store = RequireStore(self);
    if (store == nullptr) return;
    const uint32_t n = JS_ElementStoreLength(store);
    const int32_t count = argc > 0 ? argc : 0;
    ScriptValue_SetReal(result, static_cast<double>(n) + count);
    if (count == 0 || static_cast<uint64_t>(n) + static_cast<uint32_t>(count) > 0xFFFFFFFFu) return;
    // Grow the cells by count (the new ones undefined), then move the
    // existing records up as they are, the highest first: their references
    // move with them, and so does their ownership of script arrays. The
    // holes past the cells move up with the length, taking nothing.
    const int32_t m = store->slotCount;
    const ScriptValue undefinedValue;
    JS_ElementStorePut(store, static_cast<uint32_t>(m) + static_cast<uint32_t>(count) - 1, &undefinedValue);
    if (store->slotCount != m + count) return; // beyond what a store can hold
    store->elementLength = n + static_cast<uint32_t>(count);
    ScriptValue* cells = store->slotArray;
    for (int32_t i = m - 1; i >= 0; --i)
        ScriptValue_Relocate(&cells[i + count], &cells[i]);
    GC_PushContext(store);
    for (int32_t i = 0; i < count; ++i) {
        JS_SetUnset(&cells[i]); // its record moved up; nothing to release
        cells[i] = args[i];
        // Elements carry the writable and configurable bits every element
        // store cell has: an argument's own flags word (0 for values of
        // the running code) would make the new elements read-only, so an
        // assignment to a[0] after a.unshift(x) would be refused.
        cells[i].flags = JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
    }
    GC_PopContext();
}

// --- callbacks -----------------------------------------------------------------------------

enum class Walk { Every, Some, ForEach, Map, Filter };

void CallbackMethod(Walk walk, const char* name, ScriptValue* result, KKObjectBase* self, int argc,
                    ScriptValue* args) {
    KKObjectBase* store = RequireStore(self);
    if (store == nullptr) return;
    const uint32_t len = JS_ElementStoreLength(store);
    if (argc < 1 || !JS_IsCallable(&args[0])) {
        JS_ThrowTypeError((std::string("Could not call comparison function from Array.prototype.") + name).c_str());
        return;
    }
    KKObjectBase* callback = args[0].obj;
    KKObjectBase* thisArg = argc >= 2 && args[1].Kind() == VALUE_OBJECT ? args[1].obj : nullptr;
    KKObjectBase* out = nullptr;
    switch (walk) {
    case Walk::Every:
        ScriptValue_SetBool(result, false);
        break;
    case Walk::Some:
        ScriptValue_SetBool(result, true);
        break;
    case Walk::ForEach:
        ScriptValue_SetUndefined(result);
        break;
    case Walk::Map:
    case Walk::Filter:
        out = JS_NewArrayObject(result, 0);
        break;
    }
    GC_PushContext(self);
    for (uint32_t i = 0; i < len; ++i) {
        const ScriptValue* cell = JS_ElementStoreCell(store, i);
        if (cell == nullptr) {
            // Past the cells every position is a hole, and with no callback
            // run for a hole nothing adds cells again: the walk ends, and a
            // map's result gets the same holes as its length alone.
            if (walk == Walk::Map) {
                KKObjectBase* outStore = JS_ElementStoreOf(out);
                outStore->elementLength = std::max(outStore->elementLength, len);
            }
            break;
        }
        if (JS_IsUnset(cell)) {
            if (walk == Walk::Map) {
                ScriptValue hole;
                ScriptValue_InitUnset(&hole);
                JS_ArrayDefineByName(out, &hole, IndexName(static_cast<uint64_t>(i)).text);
            }
            continue;
        }
        ScriptValue argv[3];
        argv[0] = *cell;
        ScriptValue_SetReal(&argv[1], i);
        ScriptValue_SetObject(&argv[2], self);
        ScriptValue r;
        if (JS_Call(thisArg, &r, callback, 3, argv) == JS_EXCEPTION) break;
        if (walk == Walk::Every && !JS_ToBoolean(&r)) {
            GC_PopContext();
            return;
        }
        if (walk == Walk::Some && JS_ToBoolean(&r)) {
            GC_PopContext();
            return;
        }
        if (walk == Walk::Map) JS_ArrayDefineByName(out, &r, IndexName(static_cast<uint64_t>(i)).text);
        if (walk == Walk::Filter && JS_ToBoolean(&r)) {
            // What is kept is cell i as the callback left it: a value it
            // stored there, or a hole where it deleted the element or cut
            // the array below i.
            ScriptValue kept;
            const ScriptValue* now = JS_ElementStoreCell(store, i);
            if (now != nullptr && !JS_IsUnset(now)) kept = *now;
            else ScriptValue_InitUnset(&kept);
            KKObjectBase* outStore = JS_ElementStoreOf(out);
            JS_ArrayDefineByName(out, &kept, IndexName(JS_ElementStoreLength(outStore)).text);
        }
    }
    GC_PopContext();
    if (JS_Pending().unwinding) return;
    if (walk == Walk::Every) ScriptValue_SetBool(result, true);
    if (walk == Walk::Some) ScriptValue_SetBool(result, false);
}

void Every(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    CallbackMethod(Walk::Every, "every", result, self, argc, args);
}
void Some(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    CallbackMethod(Walk::Some, "some", result, self, argc, args);
}
void ForEach(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    CallbackMethod(Walk::ForEach, "forEach", result, self, argc, args);
}
void Map(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    CallbackMethod(Walk::Map, "map", result, self, argc, args);
}
void Filter(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    CallbackMethod(Walk::Filter, "filter", result, self, argc, args);
}

void ReduceMethod(bool right, ScriptValue* result, KKObjectBase* self, int argc, ScriptValue* args) {
    const char* name = right ? "reduceRight" : "reduce";
    KKObjectBase* store = RequireStore(self);
    if (store == nullptr) return;
    const int64_t len = JS_ElementStoreLength(store);
    if (argc < 1 || !JS_IsCallable(&args[0])) {
        JS_ThrowTypeError((std::string("Could not call comparison function from Array.prototype.") + name).c_str());
        return;
    }
    KKObjectBase* callback = args[0].obj;
    ScriptValue accumulator;
    int64_t k = right ? len - 1 : 0;
    if (argc >= 2) {
        accumulator = args[1];
    } else {
        if (len == 0) {
            // Nothing to start from: there is no first element.
            JS_ThrowTypeError("NoMessage");
            return;
        }
        const ScriptValue* first = JS_ElementStoreCell(store, static_cast<uint32_t>(k));
        if (first != nullptr) accumulator = *first;
        else ScriptValue_InitUnset(&accumulator); // a hole past the cells
        k += right ? -1 : 1;
    }
    GC_PushContext(self);
    for (; right ? k >= 0 : k < len; k += right ? -1 : 1) {
        // Past the cells every position is a hole until a callback runs:
        // reduce ends there, reduceRight goes on from the last cell.
        if (k >= store->slotCount) {
            if (!right) break;
            k = store->slotCount;
            continue;
        }
        if (JS_IsUnset(&store->slotArray[k])) continue;
        ScriptValue argv[3];
        argv[0] = accumulator;
        argv[1] = store->slotArray[k];
        ScriptValue_SetReal(&argv[2], k);
        ScriptValue r;
        if (JS_Call(nullptr, &r, callback, 3, argv) == JS_EXCEPTION) {
            GC_PopContext();
            return;
        }
        accumulator = r;
    }
    GC_PopContext();
    *result = accumulator;
}

void Reduce(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    ReduceMethod(false, result, self, argc, args);
}
void ReduceRight(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    ReduceMethod(true, result, self, argc, args);
}

// --- search ----------------------------------------------------------------------------------

void IndexOf(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    KKObjectBase* store = RequireStore(self);
    if (store == nullptr) return;
    ScriptValue_SetReal(result, -1);
    const uint32_t len = JS_ElementStoreLength(store);
    if (len == 0) return;
    const BuiltinArgs<1> a(argc, args);
    const int32_t from = argc >= 2 ? Arg_GetInt32(args, 1) : 0;
    if (static_cast<uint32_t>(from) >= len) return;
    // The holes past the cells never match.
    for (uint32_t k = static_cast<uint32_t>(from); k < len; ++k) {
        const ScriptValue* cell = JS_ElementStoreCell(store, k);
        if (cell == nullptr) break;
        if (JS_StrictEquality(&a[0], cell)) {
            ScriptValue_SetReal(result, k);
            return;
        }
    }
}

void LastIndexOf(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    KKObjectBase* store = RequireStore(self);
    if (store == nullptr) return;
    ScriptValue_SetReal(result, -1);
    const int64_t len = JS_ElementStoreLength(store);
    if (len == 0) return;
    const BuiltinArgs<1> a(argc, args);
    int64_t k = argc >= 2 ? Arg_GetInt32(args, 1) : len - 1;
    if (k >= len) k = len - 1;
    // The holes past the cells never match: the search starts at the last cell.
    k = std::min<int64_t>(k, int64_t{store->slotCount} - 1);
    for (; k >= 0; --k) {
        if (k < store->slotCount && JS_StrictEquality(&a[0], &store->slotArray[k])) {
            ScriptValue_SetReal(result, k);
            return;
        }
    }
}

// --- sort --------------------------------------------------------------------------------------

// A sort of the store's own cells: a comparison sees the array as the sort
// has left it so far. One that resizes the array (its cells moved to a new
// block, or cut below the length the sort began with) ends the sort before
// the next swap would touch cells that are gone.
struct StoreSort {
    KKObjectBase* store;
    const ScriptValue* cells;
    int32_t len;
    const ScriptValue* function;
    JS_SortCompare compare;
};

int CompareInStore(const ScriptValue* argument, const ScriptValue* a, const ScriptValue* b) {
    const auto* run = static_cast<const StoreSort*>(argument->ptr);
    // Script run by the comparison may move the cells a and b point into.
    const ScriptValue x = *a;
    const ScriptValue y = *b;
    const int rc = run->compare(run->function, &x, &y);
    if (rc == JS_SORT_EXCEPTION || rc == JS_SORT_NOT_CONVERTED) return rc;
    if (run->store->slotArray != run->cells || run->store->slotCount < run->len) return JS_SORT_ARRAY_RESIZED;
    return rc;
}

void Sort(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    KKObjectBase* store = RequireStore(self);
    if (store == nullptr) return;
    JS_SortCompare compare = JS_SortCompareDefault;
    const ScriptValue* function = nullptr;
    if (argc > 0) {
        if (!JS_IsCallable(&args[0])) {
            JS_ThrowTypeError("Could not call comparison function from Array.prototype.sort");
            return;
        }
        compare = JS_SortCompareUser;
        function = &args[0];
    }
    // The cells are sorted, holes among them; the holes past them, where an
    // Array made with more than kHoleCellsAtOnce holes runs on with no
    // cells, stay after them as they are: a sort that moved them would need
    // a cell for every position of the length.
    const int32_t len = store->slotCount;
    const StoreSort run{store, store->slotArray, len, function, compare};
    ScriptValue argument;
    argument.kind = VALUE_PTR;
    argument.ptr = const_cast<StoreSort*>(&run);
    // Whole records move, their flags words with them.
    GC_PushContext(self);
    const int rc = JS_QuickSortCells(store->slotArray, 0, len - 1, &argument, CompareInStore);
    GC_PopContext();
    argument.kind = VALUE_UNDEFINED; // the pointer is borrowed
    if (rc == JS_SORT_EXCEPTION) return;
    if (rc == JS_SORT_NOT_CONVERTED) {
        JS_ThrowTypeError("Could not convert array entry to string in call to Array.prototype.sort.");
        return;
    }
    ScriptValue_SetObject(result, self);
}

} // namespace jsarray

// --- the quicksort and its comparisons ---------------------------------------------------------

int JS_QuickSortCells(ScriptValue* v, int32_t lo, int32_t hi, const ScriptValue* argument, JS_SortCompare compare) {
    // The ranges still to sort, last in first out: the lower part of each
    // partition is sorted before the upper one, as a recursion would, but
    // the native stack does not grow with the run of equal elements.
    std::vector<std::pair<int32_t, int32_t>> pending;
    pending.emplace_back(lo, hi);
    while (!pending.empty()) {
        const auto [l, h] = pending.back();
        pending.pop_back();
        if (l >= h) continue;
        jsarray::RawSwap(&v[l], &v[l + (h - l) / 2]);
        int32_t last = l;
        for (int32_t i = l + 1; i <= h; ++i) {
            const int rc = compare(argument, &v[i], &v[l]);
            if (rc == JS_SORT_EXCEPTION || rc == JS_SORT_NOT_CONVERTED || rc == JS_SORT_ARRAY_RESIZED) return rc;
            if (rc < 0) jsarray::RawSwap(&v[++last], &v[i]);
        }
        jsarray::RawSwap(&v[l], &v[last]);
        pending.emplace_back(last + 1, h);
        pending.emplace_back(l, last - 1);
    }
    return 0;
}

int JS_SortCompareDefault(const ScriptValue*, const ScriptValue* a, const ScriptValue* b) {
    if (a->Kind() == VALUE_UNDEFINED) return 1;
    if (b->Kind() == VALUE_UNDEFINED) return -1;
    ScriptValue ha, hb;
    const char* ta = nullptr;
    const char* tb = nullptr;
    int status = JS_ToText(a, &ha, &ta);
    if (status == JS_DONE) status = JS_ToText(b, &hb, &tb);
    if (status == JS_NOT_POSSIBLE) return JS_SORT_NOT_CONVERTED;
    if (status == JS_EXCEPTION) return JS_SORT_EXCEPTION;
    const int c = std::strcmp(ta, tb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int JS_SortCompareUser(const ScriptValue* function, const ScriptValue* a, const ScriptValue* b) {
    if (function == nullptr || function->Kind() != VALUE_OBJECT || !JS_IsMethodObject(function->obj))
        return JS_SORT_NOT_CONVERTED;
    ScriptValue argv[2];
    argv[0] = *a;
    argv[1] = *b;
    ScriptValue r;
    if (JS_Call(nullptr, &r, function->obj, 2, argv) == JS_EXCEPTION) return JS_SORT_EXCEPTION;
    double x = 0;
    if (r.Kind() == VALUE_REAL || r.Kind() == VALUE_BOOL) {
        x = r.real;
    } else if (r.Kind() == VALUE_INT32) {
        x = r.i32;
    } else if (r.Kind() == VALUE_INT64) {
        x = static_cast<double>(r.i64);
    } else {
        // Other results count by their number.
        ScriptValue n;
        if (F_JS_ToNumber(&n, &r) == JS_EXCEPTION) return JS_SORT_EXCEPTION;
        x = n.Kind() == VALUE_REAL ? n.real : 0;
    }
    const double t = std::trunc(x);
    return t < 0 ? -1 : (t > 0 ? 1 : 0); // NaN is neither
}

// --- the constructor and the prototype ------------------------------------------------------------

// The most holes an Array made with a length gets cells for at once (a
// megabyte of cells).
constexpr uint32_t kHoleCellsAtOnce = 65536;

void JS_ArrayConstruct(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    if (argc == 1) {
        const ScriptValue& a = args[0];
        double v = -1;
        bool isLength = true;
        switch (a.Kind()) {
        case VALUE_REAL:
            v = a.real;
            if (std::isnan(v) || v < 0 || v > 4294967295.0 || v != std::floor(v)) v = -1;
            break;
        case VALUE_INT32:
            v = a.i32;
            break;
        case VALUE_INT64:
            v = a.i64 < 0 || a.i64 >= 4294967296LL ? -1 : static_cast<double>(a.i64);
            break;
        default:
            isLength = false;
            break;
        }
        if (isLength) {
            if (v < 0) {
                JS_ThrowRangeError("NoMessage");
                return;
            }
            // v holes. Up to kHoleCellsAtOnce of them get their cells at
            // once, unset, so that such an Array sorts and deletes its holes
            // as any store with cells does; a longer length is kept alone,
            // its holes taking no memory, and cells come as elements are
            // written.
            const auto n = static_cast<uint32_t>(v);
            ScriptValue made;
            KKObjectBase* array = JS_NewArrayObject(&made, n <= kHoleCellsAtOnce ? n : 0);
            KKObjectBase* store = JS_ElementStoreOf(array);
            store->slotCount = store->slotCapacity;
            store->elementLength = n;
            *result = made;
            return;
        }
        // The element is stored as every element is (writable and
        // configurable), not with the argument's flags word, which would
        // leave it read-only.
        ScriptValue made;
        KKObjectBase* array = JS_NewArrayObject(&made, 1);
        KKObjectBase* store = JS_ElementStoreOf(array);
        JS_ElementStorePut(store, 0, &a);
        *result = made;
        return;
    }
    const int n = argc > 0 ? argc : 0;
    ScriptValue made;
    KKObjectBase* array = JS_NewArrayObject(&made, static_cast<uint32_t>(n));
    KKObjectBase* store = JS_ElementStoreOf(array);
    for (int i = 0; i < n; ++i)
        JS_ElementStorePut(store, static_cast<uint32_t>(i), &args[i]);
    *result = made;
}

void JS_InitArrayPrototype() {
    JS_Prototypes& protos = JS_Protos();
    KKObjectBase* p = JS_NewPrototypeObject("Object", protos.objectPrototype);
    protos.arrayPrototype = p;
    p->className = "[[Array]]";
    struct Method {
        const char* name;
        NativeCallRoutine routine;
        int32_t length;
    };
    const Method methods[] = {
        {"toString", jsarray::ToString, 0},    {"toLocaleString", jsarray::ToLocaleString, 0},
        {"concat", jsarray::Concat, 1},        {"join", jsarray::Join, 0},
        {"pop", jsarray::Pop, 0},              {"push", jsarray::Push, 1},
        {"reverse", jsarray::Reverse, 0},      {"shift", jsarray::Shift, 0},
        {"slice", jsarray::Slice, 2},          {"sort", jsarray::Sort, 1},
        {"splice", jsarray::Splice, 2},        {"unshift", jsarray::Unshift, 1},
        {"indexOf", jsarray::IndexOf, 1},      {"lastIndexOf", jsarray::LastIndexOf, 1},
        {"every", jsarray::Every, 1},          {"some", jsarray::Some, 1},
        {"forEach", jsarray::ForEach, 1},      {"map", jsarray::Map, 1},
        {"filter", jsarray::Filter, 1},        {"reduce", jsarray::Reduce, 1},
        {"reduceRight", jsarray::ReduceRight, 1},
    };
    for (const Method& m : methods)
        JS_BindMethod(p, m.name, m.routine, m.length, kJSMethodFlags);
    CScriptRef* constructor = JS_NewNativeFunction(JS_ArrayConstruct, 0, JS_ArrayConstruct);
    JS_BindMethod(constructor, "isArray", jsarray::IsArray, 0, 0);
    JS_BindObject(p, "constructor", constructor, 0);
    JS_SetHiddenObject(constructor, HIDDEN_SLOT_PROTOTYPE, p, 0);
    JS_BindObject(protos.global, "Array", constructor, 0);
}
