// Script object records: the global object, instances, structs, the objects
// of the object runtime, accessor pairs and method references all share
// KKObjectBase, which stores variables as 16-byte cells addressed by slot id,
// either in a slot array or in a variable map of cells of its own.
//
// What must stay true:
//  - every object made by KKObjectBase::Allocate, CInstance or CScriptRef sits
//    in the collector's object table and knows its index (-1 once it left);
//  - a map cell belongs to exactly one object, or to exactly one free chain
//    (VariableCellFreeList or the collector thread's chain); cells are never
//    given back to the pool, only recycled;
//  - a record on the PlainObjectFreeList has no slot array and no variables;
//  - the two hidden cells (a function's prototype object, an array's element
//    store) live under negative ids, outside the named-slot space, so no game
//    variable can land on them;
//  - objects, maps and cells belong to the main thread; the collector thread
//    only releases the cells of objects already out of the table.
#pragma once

#include <cstdint>

#include "engine/Code/ScriptValue.h"
#include "base/Bucket.h"
#include "base/Hash/OpenHashMap.h"

// An object's variable map: cells by slot id.
using IntCellMap = OpenHashMap<int32_t, ScriptValue*, OpenHashTraitsInt>;

enum ObjectKind : int32_t {
    OBJECT_KIND_PLAIN = 0,
    OBJECT_KIND_INSTANCE = 1,
    OBJECT_KIND_ACCESSOR_PAIR = 2,
    OBJECT_KIND_METHOD = 3,
};

// The classes whose property rules differ, as a number (className keeps the
// text): set with the class name where such an object is made.
enum ObjectClass : int32_t {
    OBJECT_CLASS_OTHER = 0,
    OBJECT_CLASS_ARRAY = 1,
    OBJECT_CLASS_ARGUMENTS = 2,
};

// flags
constexpr uint32_t OBJECT_FLAG_EXTENSIBLE = 1;
constexpr uint32_t OBJECT_FLAG_DISPOSED = 2;

// Hidden cells, addressed without a name.
enum HiddenSlot : int32_t {
    HIDDEN_SLOT_PROTOTYPE = -2,     // a function's "prototype" object / the back-link object
    HIDDEN_SLOT_ELEMENT_STORE = -3, // the element store of "Array" and "Arguments" objects
};

class KKObjectBase;
struct CCode;
class CScript;

// Property hooks of the object runtime; it gives them their meaning. The
// get-own hook hands out a raw copy of the property's cell (or unset).
using ObjectGetOwnPropertyHook = void (*)(KKObjectBase* object, RawCell* outCell, const char* name);
// Delete writes a bool to out; define answers 0 refused, 1 done, 2 refused
// and the caller must throw.
using ObjectDeletePropertyHook = void (*)(KKObjectBase* object, ScriptValue* out, const char* name, bool strict);
using ObjectDefineOwnPropertyHook = int (*)(KKObjectBase* object, const char* name, ScriptValue* cell,
                                            bool throwFlag);

// Variable names to slot ids (the variable-name tables implement this).
class IVariableNames {
public:
    virtual ~IVariableNames() = default;
    // The id of a known name, or -1.
    virtual int32_t SlotId(const char* name) = 0;
    // The id of a name, registering names not seen before.
    virtual int32_t GlobalId(const char* name) = 0;
};
void KKObject_SetVariableNames(IVariableNames* names);

class CInstanceBase {
public:
    virtual ~CInstanceBase() = default;
    virtual ScriptValue* GetOrCreateVariable(int32_t slotId) = 0;
};

class KKObjectBase : public CInstanceBase {
public:
    KKObjectBase(int32_t slotCount, uint32_t defaultKind);
    ~KKObjectBase() override;
    KKObjectBase(const KKObjectBase&) = delete;
    KKObjectBase& operator=(const KKObjectBase&) = delete;

    // A plain object, recycled from the free list when one is there, and
    // registered in the collector's object table.
    static KKObjectBase* Allocate(int32_t slotCount, uint32_t defaultKind, bool makeSlots);

    ScriptValue* GetOrCreateVariable(int32_t slotId) override;
    ScriptValue* GetOrCreateVariableDirect(int32_t slotId);
    // Ids outside the slot array (hidden cells, ids past its end) go to the
    // variable map rather than past the array's bounds.
    ScriptValue* GetSlot(int32_t slotId) {
        if (slotArray != nullptr && static_cast<uint32_t>(slotId) < static_cast<uint32_t>(slotCount)) {
            return &slotArray[slotId];
        }
        return GetOrCreateVariableDirect(slotId);
    }
    ScriptValue* FindVariable(int32_t slotId);
    // The cell GetSlot would give, for a read: found, never made; null when
    // the object has none.
    ScriptValue* FindSlot(int32_t slotId) {
        if (slotArray != nullptr && static_cast<uint32_t>(slotId) < static_cast<uint32_t>(slotCount)) {
            return &slotArray[slotId];
        }
        return FindVariable(slotId);
    }
    ScriptValue* FindVariableByName(const char* name);
    ScriptValue* GetVariableByName(const char* name);
    bool HasVariable(const char* name);
    bool IsExtensible() const { return (flags & OBJECT_FLAG_EXTENSIBLE) != 0; }
    ScriptValue* HiddenCell(HiddenSlot slot) { return GetOrCreateVariableDirect(slot); }

    // Property definers; nothing happens on an object that is not extensible.
    void AddString(const char* name, const char* text, uint32_t attributes);
    uint32_t AddValue(const char* name, const ScriptValue* value, uint32_t attributes);
    void AddInt(const char* name, int32_t n, uint32_t attributes);
    void AddReal(const char* name, double x, uint32_t attributes);
    void AddObject(const char* name, KKObjectBase* object, uint32_t attributes);
    void AddPointer(const char* name, void* pointer, uint32_t attributes);
    void AddBool(const char* name, bool b, uint32_t attributes);

    void CopyVariables(KKObjectBase* source);

    // Links the object on to the next object of its scope chain.
    void SetOuterScope(KKObjectBase* scope);

    // The callable "dispose" of a plain object without slot array whose
    // dispose has not run yet; unset otherwise.
    ScriptValue GetDisposeMethod();

    // The collector's way of ending an object (see GarbageCollector.h).
    static void Free(KKObjectBase* object, bool keepSmallMap);
    void FreeVariables(bool keepSmallMap, ScriptValue** chainHead, ScriptValue** chainTail);

    // Fields, in record order.
    ScriptValue* slotArray = nullptr;
    KKObjectBase* nextFree = nullptr;
    uintptr_t secondLink = 0;
    KKObjectBase* prototype = nullptr;
    // The next object of a scope chain: a call's locals link to the scope
    // the function captured, the global object to bx. Apart from the
    // prototype, which a property look-up follows and a scope walk does not.
    KKObjectBase* outerScope = nullptr;
    void* ownedBlockA = nullptr;
    void* ownedBlockB = nullptr;
    const char* className = nullptr;
    ObjectGetOwnPropertyHook getOwnProperty = nullptr;
    ObjectDeletePropertyHook deleteProperty = nullptr;
    ObjectDefineOwnPropertyHook defineOwnProperty = nullptr;
    IntCellMap* variableMap = nullptr;
    int32_t slotCount = 0;
    uint32_t flags = OBJECT_FLAG_EXTENSIBLE;
    int32_t slotCapacity = 0;
    uint32_t printStamp = 0;
    uint32_t markStamp = 0;
    int32_t generation = 0;
    uint32_t birthStamp = 0;
    int32_t tableIndex = -1;
    ObjectKind objectKind = OBJECT_KIND_PLAIN;
    uint32_t defaultKind = VALUE_UNSET;
    int32_t mapWord = 0;
    ObjectClass objectClass = OBJECT_CLASS_OTHER;
    // Of an element store: the array's length. Its cells (slotCount of
    // them, what the collector and every generic walk reads) end at or
    // before it; the positions past the cells are holes and take no memory.
    uint32_t elementLength = 0;

private:
    ScriptValue* DefineCell(const char* name);
    IntCellMap* EnsureMap();
    void ReleaseMapCells(bool keepSmallMap, ScriptValue** chainHead, ScriptValue** chainTail);
};

// A method reference: a script or native function with its scope.
using NativeCallRoutine = void (*)(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc,
                                   ScriptValue* args);
using HasInstanceRoutine = bool (*)(KKObjectBase* function, ScriptValue* value);
using ConstructRoutine = void (*)(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc,
                                  ScriptValue* args);
class CInstance;
// A built-in function of the script language's table, called through a
// function object (the bx object of the object runtime).
using BuiltinCallRoutine = void (*)(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                                    ScriptValue* args);

class CScriptRef : public KKObjectBase {
public:
    CScriptRef(int32_t slotCount, uint32_t defaultKind);
    ~CScriptRef() override = default;

    CScript* script = nullptr;
    NativeCallRoutine nativeCall = nullptr;
    ScriptValue capturedScope;
    ScriptValue boundSelf;
    CCode* code = nullptr;
    HasInstanceRoutine hasInstance = nullptr;
    ConstructRoutine construct = nullptr;
    BuiltinCallRoutine builtinCall = nullptr;
};

// Text of a string value's record, or null.
const char* ScriptValue_GetText(const ScriptValue* value);

// --- variable cells ----------------------------------------------------------
// The pool hands out 16-byte cells from pages of 2^20 bytes of cells (plus
// the page header and alignment slack), 65,535 a page.
using VariableCellBucket = CBucket<16, 1048576, 0>;

VariableCellBucket& VariableCellPool();
// The head of the recycled-cell list (link in the payload's first word).
ScriptValue*& VariableCellFreeList();
int32_t VariableCellFreeList_Count();
KKObjectBase*& PlainObjectFreeList();
int32_t PlainObjectFreeList_Count();
// A cell for a map: the free list first, else the pool.
ScriptValue* VariableCell_Take();
// Puts released cells (already undefined) in front of the free list.
void VariableCellFreeList_Splice(ScriptValue* head, ScriptValue* tail);
void PlainObjectFreeList_Push(KKObjectBase* object);
void PlainObjectFreeList_Splice(KKObjectBase* head, KKObjectBase* tail);
