// The interpreter's handlers other than the operators: pushes, pops, dup,
// popz, branches, ret, exit, calls and with-blocks, and the handler table.
// Every item a handler takes is checked for bounds first, and for its data
// type wherever it is used as a pointer.
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Code/Code_With.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Code/VM_Operators.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/IO/GameData_Code.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Script/Script_Main.h"
#include "engine/Variable/Variable_Table.h"
#include "base/MemoryManager.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/ScriptObjects/KKObjectBase.h"

namespace {

constexpr int32_t kIndexNone = ARRAY_INDEX_NONE;
const char* const kDebugStringsNone[1] = {nullptr};
const char* const* g_debugStrings = kDebugStringsNone;
int32_t g_debugStringCount = 0;

int32_t ItemI32(const uint8_t* at) {
    int32_t v = 0;
    std::memcpy(&v, at, 4);
    return v;
}

ScriptValue* AsValue(uint8_t* at) {
    return reinterpret_cast<ScriptValue*>(at);
}

void PutValue(VMFrame* f, uint8_t* at, const ScriptValue& v) {
    new (at) ScriptValue(v);
    VM_SetItemType(f, at, VM_VARIABLE);
}

void PutUnset(VMFrame* f, uint8_t* at) {
    ScriptValue_InitUnset(AsValue(at));
    VM_SetItemType(f, at, VM_VARIABLE);
}

void PutWord64(VMFrame* f, uint8_t* at, uint64_t w) {
    std::memcpy(at, &w, 8);
    VM_SetItemType(f, at, VM_ITEM_WITH);
    VM_SetItemType(f, at + 4, VM_ITEM_WITH);
}

uint64_t Word64(const uint8_t* at) {
    uint64_t w = 0;
    std::memcpy(&w, at, 8);
    return w;
}

bool Collector() {
    return g_GameHeader.objectModel;
}

const char* NameOf(VMFrame* f, int32_t instance, int32_t id) {
    const char* n = VarName_NameOf(f->name, instance, id);
    return n != nullptr ? n : "<unknown variable>";
}

// Reads an Int32 item (an array index or an instance value) and pops it.
bool PopInt(VMFrame* f, uint8_t*& sp, int32_t& out, const char* who) {
    if (!VM_ItemInside(f, sp, 8, who)) return false;
    const uint8_t type = VM_ItemType(f, sp);
    if (type != VM_INT32 && type != VM_BOOL) {
        VM_InterpreterError(f, "%s :: Execution Error - stack item is not of type .i at [%08x]", who, f->instrStart);
        return false;
    }
    out = ItemI32(sp);
    VM_SetItemType(f, sp, VM_ITEM_NONE);
    sp += 8;
    return true;
}

struct VarRef {
    int32_t instance = 0;
    int32_t id = -1;
    int32_t index = kIndexNone;
    uint32_t raw = 0;
};

bool DecodeRef(uint32_t word, uint8_t*& sp, const uint8_t* operand, VMFrame* f, VarRef& ref, const char* who) {
    ref.instance = VM_Low16(word);
    if ((word & kVMOperandFlag) == 0) return true;
    ref.raw = static_cast<uint32_t>(ItemI32(operand));
    if ((ref.raw & 0x80000000u) == 0 && !PopInt(f, sp, ref.index, who)) return false;
    if ((ref.raw & 0x20000000u) == 0 && !PopInt(f, sp, ref.instance, who)) return false;
    ref.id = static_cast<int32_t>(ref.raw & 0x0FFFFFFFu);
    if ((ref.raw & 0x40000000u) != 0) ref.instance += 100000;
    return true;
}

KKObjectBase* EnclosingLocals(KKObjectBase* locals) {
    return locals != nullptr ? locals->outerScope : nullptr;
}

// The cell of an argument at a level of enclosing locals, or null. At a
// level beyond the current call, the argument is an element of the
// arguments object kept in slot 0 of that level's locals; null (with
// noArguments set) when there is none.
ScriptValue* ArgumentCell(VMFrame* f, int32_t number, int32_t level, bool& levelMissing, bool& noArguments) {
    levelMissing = false;
    noArguments = false;
    if (level == 0) {
        ScriptValue* args = Script_CurrentArguments();
        if (args == nullptr || number >= Script_CurrentArgumentCount()) return nullptr;
        return &args[number];
    }
    KKObjectBase* l = f->locals;
    for (int32_t i = 0; i < level && l != nullptr; ++i)
        l = EnclosingLocals(l);
    if (l == nullptr) {
        levelMissing = true;
        return nullptr;
    }
    ScriptValue* slot0 = l->GetSlot(0);
    KKObjectBase* store = slot0 != nullptr && slot0->Kind() == VALUE_OBJECT && slot0->obj != nullptr
                              ? JS_ElementStoreOf(slot0->obj)
                              : nullptr;
    if (store == nullptr) {
        noArguments = true;
        return nullptr;
    }
    return store->GetSlot(number);
}

bool InstanceTarget(VMFrame* f, int32_t instance, CInstance*& who) {
    who = instance == -1 ? f->self : f->other;
    return who != nullptr;
}

// --- Push ------------------------------------------------------------------------

// The value of a stacked object's member: own cells, then the prototypes.
// An object with variable slots keeps a member of a slot's id in its slot
// array (a store by name lands there too), so the slots are read before
// the variable map: the map alone would miss what was stored.
void ReadMember(KKObjectBase* object, int32_t slot, int32_t index, ScriptValue* out) {
    for (KKObjectBase* o = object; o != nullptr && out->kind == VALUE_UNSET; o = o->prototype) {
        ScriptValue* cell = JS_FindCell(o, slot);
        if (cell != nullptr) ScriptValue_GetIndexed(out, cell, index);
    }
    if (out->Kind() == VALUE_OBJECT && out->obj != nullptr && out->obj->objectKind == OBJECT_KIND_ACCESSOR_PAIR) {
        ScriptValue accessor = *out;
        ScriptValue_Free(out);
        ScriptValue_InitUnset(out);
        JS_CallGetter(object, out, &accessor);
    }
    if (out->kind == VALUE_UNSET) ScriptValue_SetUndefined(out);
}

uint8_t* PushVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f) {
    VarRef ref;
    if (!DecodeRef(word, sp, operand, f, ref, "Push")) return sp;
    ScriptValue stacked[2];
    int stackedCount = 0;
    if (ref.instance == -9 || ref.instance == -10) {
        stackedCount = ref.instance == -9 ? 1 : 2;
        for (int i = 0; i < stackedCount; ++i) {
            if (!VM_CheckItem(f, sp, VM_VARIABLE, "Push")) return sp;
            ScriptValue_Relocate(&stacked[i], AsValue(sp));
            VM_SetItemType(f, sp, VM_ITEM_NONE);
            sp += 16;
        }
    }
    uint8_t* at = VM_PushRoom(f, sp, 16, "Push");
    if (at == nullptr) return sp;
    sp = at;
    PutUnset(f, sp);
    ScriptValue* result = AsValue(sp);
    bool found = false;
    bool notFound = false;
    Array_IndexError().set = false;
    const int32_t slot = ref.id - 100000;
    CInstance* inst = nullptr;
    switch (ref.instance) {
    case -1:
    case -2:
        found = InstanceTarget(f, ref.instance, inst) && Instance_GetVariable(inst, ref.id, ref.index, result);
        if (inst == nullptr) {
            ScriptValue_SetUndefined(result);
            found = true;
        }
        break;
    case -4:
        notFound = true;
        break;
    case -5:
        found = Global_GetVariable(ref.id, ref.index, result);
        break;
    case -6:
        if (GlobalFlags_Get(ref.id) != 0)
            found = Global_GetVariable(ref.id, ref.index, result);
        else if (f->self != nullptr)
            found = Instance_GetVariable(f->self, ref.id, ref.index, result);
        else {
            ScriptValue_SetUndefined(result);
            found = true;
        }
        break;
    case -7:
        if (f->locals != nullptr && f->locals->slotCount != 0)
            found = ScriptValue_GetIndexed(result, f->locals->GetSlot(slot), ref.index);
        break;
    case -8:
        if (ref.id >= 100000 && f->locals != nullptr &&
            ScriptValue_GetIndexed(result, f->locals->GetSlot(slot), ref.index)) {
            found = true;
        } else if (f->self != nullptr) {
            found = Instance_GetVariable(f->self, ref.id, ref.index, result);
        }
        break;
    case -11:
        found = ScopeChain_GetVariable(ref.id, ref.index, result);
        break;
    case -12: {
        ScriptValue temp;
        ScriptValue_InitUnset(&temp);
        for (KKObjectBase* l = f->locals; l != nullptr && temp.kind == VALUE_UNSET; l = EnclosingLocals(l))
            if (static_cast<uint32_t>(l->slotCount) > static_cast<uint32_t>(slot))
                found = ScriptValue_GetIndexed(&temp, l->GetSlot(slot), ref.index);
        *result = temp;
        ScriptValue_Free(&temp);
        break;
    }
    case -13: {
        bool missing = false;
        bool noArguments = false;
        ScriptValue* cell = ArgumentCell(f, ref.id & 0xFF, (ref.id >> 8) & 0xFF, missing, noArguments);
        if (cell != nullptr)
            *result = *cell;
        else if (!noArguments)
            ScriptValue_SetUndefined(result);
        found = !noArguments;
        break;
    }
    case -14:
        found = true;
        break;
    case -9:
    case -10: {
        ScriptValue& target = stacked[0];
        KKObjectBase* object = nullptr;
        ScriptValue converted;
        if (ref.instance == -10 && target.Kind() == VALUE_ARRAY) {
            // A whole-number key is taken by its number: its payload read
            // as a double would be a denormal, always element 0.
            double key = 0;
            const ScriptValue& k = stacked[1];
            if (k.Kind() == VALUE_REAL || k.Kind() == VALUE_BOOL) key = k.real;
            else if (k.Kind() == VALUE_INT32) key = k.i32;
            else if (k.Kind() == VALUE_INT64) key = static_cast<double>(k.i64);
            const int32_t index = key >= -2147483648.0 && key < 2147483648.0 ? static_cast<int32_t>(key) : -1;
            found = true;
            if (!ScriptValue_GetIndexed(result, &target, index)) ScriptValue_SetReal(result, 0.0);
        } else if (target.Kind() == VALUE_OBJECT || target.Kind() == VALUE_PTR) {
            object = target.Kind() == VALUE_OBJECT ? target.obj : static_cast<KKObjectBase*>(target.ptr);
        } else if (target.Kind() == VALUE_UNDEFINED || target.kind == VALUE_UNSET) {
            const bool unset = target.kind == VALUE_UNSET;
            if (ref.instance == -9 && VM_BadRefsIgnored()) {
                ScriptValue_SetUndefined(result);
                found = true;
            } else {
                char text[2048];
                std::snprintf(text, sizeof text, "Variable %s.%s(%d, %d) cannot be resolved.",
                              Target_ObjectName(ref.instance), NameOf(f, ref.instance, ref.id), ref.id, ref.index);
                if (unset) {
                    if (ref.instance == -10) ScriptValue_SetUndefined(result);
                    JS_ThrowReferenceError(text);
                } else {
                    JS_ThrowTypeError(text);
                }
                for (ScriptValue& v : stacked)
                    ScriptValue_Free(&v);
                return sp;
            }
        } else if (F_JS_ToObject(&converted, &target) == 0 && converted.Kind() == VALUE_OBJECT) {
            object = converted.obj;
        } else {
            JS_ThrowTypeError("unable to convert to object");
            ScriptValue_Free(&converted);
            for (ScriptValue& v : stacked)
                ScriptValue_Free(&v);
            return sp;
        }
        if (object != nullptr) {
            found = true;
            if (ref.instance == -9) {
                ReadMember(object, slot, ref.index, result);
            } else if (object->className != nullptr && std::strcmp(object->className, "Array") == 0) {
                // A name such an object does not hold (one without element
                // storage) is a failed read, reported by the checks below.
                ScriptValue objectValue;
                objectValue.obj = object;
                objectValue.kind = VALUE_OBJECT;
                found = JS_GetElement(&objectValue, &stacked[1], result);
                objectValue.kind = VALUE_UNDEFINED;
            } else {
                ScriptValue key;
                if (F_JS_ToString(&key, &stacked[1]) == 0) {
                    ScriptValue temp;
                    JS_GetProperty(object, &temp, ScriptValue_GetText(&key) != nullptr ? ScriptValue_GetText(&key) : "");
                    *result = temp;
                    ScriptValue_Free(&temp);
                }
                ScriptValue_Free(&key);
            }
            if (result->kind == VALUE_UNSET) ScriptValue_SetUndefined(result);
        }
        ScriptValue_Free(&converted);
        break;
    }
    default:
        found = Target_GetVariable(ref.instance, ref.id, ref.index, result);
        notFound = !found && Target_NotFound();
        if (!found && notFound && !Array_IndexError().set) {
            VM_InterpreterError(f, "Unable to find any instance for object index '%d' name '%s'", ref.instance,
                                Object_GetName(ref.instance));
            notFound = false;
            found = true;
        }
        break;
    }
    for (ScriptValue& v : stacked)
        ScriptValue_Free(&v);
    if (result->kind == VALUE_UNSET && !Collector()) {
        const int32_t shown = ref.instance == -1 && f->self != nullptr ? f->self->objectIndex : ref.instance;
        VM_InterpreterError(f, "Variable %s.%s(%d, %d) not set before reading it.", Target_ObjectName(shown),
                            NameOf(f, ref.instance, ref.id), ref.id, ref.index);
        return sp;
    }
    if (!found) {
        const ArrayIndexError& e = Array_IndexError();
        if (e.set)
            VM_InterpreterError(f,
                                "Push :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)",
                                e.row, e.column, e.rowCount, e.rowSize, ref.instance, NameOf(f, ref.instance, ref.id),
                                ref.id, ref.index);
        else if (notFound)
            VM_InterpreterError(f, "Unable to find any instance for object index '%d' name '%s'", ref.instance,
                                Object_GetName(ref.instance));
        else
            VM_InterpreterError(f, "Push :: Execution Error - Variable Get %d.%s(%d, %d)",
                                ref.instance == -1 && f->self != nullptr ? f->self->objectIndex : ref.instance,
                                NameOf(f, ref.instance, ref.id), ref.id, ref.index);
    }
    return sp;
}

uint8_t* PushTyped(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f, int type) {
    const int size = VM_StackItemSize(type == VM_INT16 ? VM_INT32 : type);
    if (size == 0) return sp;
    uint8_t* at = VM_PushRoom(f, sp, size, "Push");
    if (at == nullptr) return sp;
    std::memset(at, 0, static_cast<size_t>(size));
    const bool hasOperand = (word & kVMOperandFlag) != 0;
    switch (type) {
    case VM_DOUBLE:
    case VM_INT64:
        if (hasOperand) std::memcpy(at, operand, 8);
        else std::memset(at, 0, 8);
        break;
    case VM_FLOAT:
    case VM_INT32:
    case VM_BOOL:
        if (hasOperand) std::memcpy(at, operand, 4);
        else std::memset(at, 0, 4);
        break;
    case VM_INT16: {
        const int32_t v = VM_Low16(word);
        std::memcpy(at, &v, 4);
        type = VM_INT32;
        break;
    }
    case VM_STRING:
    case VM_DEBUGSTRING: {
        const int32_t index = hasOperand ? ItemI32(operand) : -1;
        const char* text = nullptr;
        if (type == VM_STRING)
            text = index >= 0 ? Strings_Get(static_cast<uint32_t>(index)) : nullptr;
        else if (index >= 0 && index < g_debugStringCount)
            text = g_debugStrings[index];
        ScriptString* s = text != nullptr ? new ScriptString(text) : nullptr;
        std::memcpy(at, &s, sizeof s);
        type = VM_STRING;
        break;
    }
    default:
        return sp;
    }
    VM_SetItemType(f, at, static_cast<uint8_t>(type));
    return at;
}

} // namespace

void VM_SetDebugStrings(const char* const* strings, int32_t count) {
    g_debugStrings = strings != nullptr ? strings : kDebugStringsNone;
    g_debugStringCount = strings != nullptr ? count : 0;
}

uint8_t* Push(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f) {
    GC_PushContext(nullptr);
    const int type = VM_Type1(word);
    uint8_t* out = type == VM_VARIABLE ? PushVariable(word, sp, operand, f) : PushTyped(word, sp, operand, f, type);
    GC_PopContext();
    return out;
}

namespace {

// The fast paths read a 4-byte reference after the word; a word without
// one is malformed (never a read past the code).
bool HasReference(uint32_t word, VMFrame* f, const char* who) {
    if ((word & kVMOperandFlag) != 0 && VM_TypeSize(VM_Type1(word)) >= 4) return true;
    VM_InterpreterError(f, "%s :: Execution Error - Instruction malformed", who);
    return false;
}

// The cell of a locals or global fast path; raises its text when unset.
uint8_t* PushCell(VMFrame* f, uint8_t* sp, ScriptValue* cell, bool global, int32_t id) {
    uint8_t* at = VM_PushRoom(f, sp, 16, global ? "DoPushGlobal" : "DoPushLocal");
    if (at == nullptr) return sp;
    if (cell != nullptr) PutValue(f, at, *cell);
    else PutUnset(f, at);
    if (AsValue(at)->kind == VALUE_UNSET) {
        if (global)
            VM_InterpreterError(f, "global variable name '%s' index (%d) not set before reading it.",
                                NameOf(f, -5, id), id);
        else
            VM_InterpreterError(f, "local variable %s(%d, %d) not set before reading it.", NameOf(f, -7, id), id,
                                kIndexNone);
    }
    return at;
}

} // namespace

uint8_t* DoPushLocal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f) {
    if (!HasReference(word, f, "DoPushLocal")) return sp;
    const int32_t id = ItemI32(operand) & 0x0FFFFFFF;
    return PushCell(f, sp, f->locals != nullptr ? f->locals->GetSlot(id - 100000) : nullptr, false, id);
}

uint8_t* DoPushGlobal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f) {
    if (!HasReference(word, f, "DoPushGlobal")) return sp;
    const int32_t id = ItemI32(operand) & 0x0FFFFFFF;
    KKObjectBase* global = GC_GlobalObject();
    // The global object's own cell, as it stands: an unset one is reported,
    // also when its name is a built-in function's (only the full push makes
    // a method value of that).
    // A built-in variable's id names no cell of the global object: it reads
    // as unset.
    return PushCell(f, sp, id >= 100000 && global != nullptr ? global->GetSlot(id - 100000) : nullptr, true, id);
}

uint8_t* DoPushBuiltin(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f) {
    if (!HasReference(word, f, "DoPushBuiltin")) return sp;
    const int32_t index = ItemI32(operand) & 0x0FFFFFFF;
    uint8_t* at = VM_PushRoom(f, sp, 16, "DoPushBuiltin");
    if (at == nullptr) return sp;
    ScriptValue zero;
    ScriptValue_SetReal(&zero, 0.0);
    PutValue(f, at, zero);
    if (index >= g_BuiltinVarCount || g_BuiltinVars[index].getter == nullptr) {
        VM_InterpreterError(f, "DoPushBuiltin :: variable index is out of range %d max is %d", index,
                            g_BuiltinVarCount);
        return at;
    }
    // The getter is called with no instance, which the getters of the
    // instance section (x, y, speed, ...) cannot take: they read through
    // it. They get the frame's self instead, and without one the 0 already
    // pushed stays. The global section (the argument variables among them)
    // ignores its instance.
    CInstance* instance = index >= BuiltinVar_FirstGlobalId ? nullptr : f->self;
    if (index >= BuiltinVar_FirstGlobalId || instance != nullptr) {
        ScriptValue_InitUnset(AsValue(at));
        if (!g_BuiltinVars[index].getter(instance, kIndexNone, AsValue(at)) || AsValue(at)->kind == VALUE_UNSET) {
            ScriptValue_Free(AsValue(at));
            ScriptValue_SetReal(AsValue(at), 0.0);
        }
    }
    return at;
}

uint8_t* DoPushImmediate(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    uint8_t* at = VM_PushRoom(f, sp, 8, "DoPushImmediate");
    if (at == nullptr) return sp;
    const int64_t v = VM_Low16(word);
    std::memcpy(at, &v, 8);
    VM_SetItemType(f, at, VM_INT32);
    return at;
}

// --- Pop -------------------------------------------------------------------------

namespace {

// Takes a typed item into a value; false (nothing taken) for the types
// without a value rule, and for an item of another type, which stops the
// run and stays where it is: a Variable read as a Double would lose the
// text or array it holds, and its kind word would be read as the next item.
bool TakeTyped(VMFrame* f, uint8_t*& sp, int type, bool below, ScriptValue* out) {
    const int size = VM_StackItemSize(type);
    if (size == 0 || type == VM_FLOAT || type == VM_DEBUGSTRING) return false;
    if (!VM_CheckItem(f, sp, type, "Pop")) return false;
    if (type == VM_STRING) {
        ScriptString* s = nullptr;
        std::memcpy(&s, sp, sizeof s);
        // A null String item is the empty text, as every handler reads it;
        // it is stored as an empty string of its own, since no value of
        // this runtime is a string without its record.
        out->str = s != nullptr ? s : new ScriptString("");
        out->flags = 0;
        out->kind = VALUE_STRING;
        VM_SetItemType(f, sp, VM_ITEM_NONE);
        sp += 8;
        return true;
    }
    out->flags = 0;
    switch (type) {
    case VM_DOUBLE: std::memcpy(&out->real, sp, 8); out->kind = VALUE_REAL; break;
    case VM_INT32: out->real = ItemI32(sp); out->kind = VALUE_REAL; break;
    case VM_INT64: {
        int64_t l = 0;
        std::memcpy(&l, sp, 8);
        if (below) {
            out->i64 = l;
            out->kind = VALUE_INT64;
        } else {
            out->real = static_cast<double>(l);
            out->kind = VALUE_REAL;
        }
        break;
    }
    case VM_BOOL: out->real = ItemI32(sp) != 0 ? 1.0 : 0.0; out->kind = VALUE_BOOL; break;
    default: return false;
    }
    sp += size;
    return true;
}

bool StoreLocal(KKObjectBase* locals, int32_t slot, const ScriptValue* value, int32_t index) {
    if (locals == nullptr) return true;
    GC_PushContext(locals);
    if (locals->slotCount != 0) ScriptValue_SetIndexed(locals->GetSlot(slot), value, index);
    GC_PopContext();
    return true;
}

// Stores through a stacked object (-9); answers whether the store is done.
void StoreMember(VMFrame* f, ScriptValue& target, const VarRef& ref, const ScriptValue* value) {
    KKObjectBase* object = nullptr;
    if (target.Kind() == VALUE_OBJECT) object = target.obj;
    else if (target.Kind() == VALUE_PTR) object = static_cast<KKObjectBase*>(target.ptr);
    else {
        if (VM_BadRefsIgnored()) return;
        char text[2048];
        std::snprintf(text, sizeof text, "Variable %s.%s(%d, %d) cannot be resolved.", Target_ObjectName(ref.instance),
                      NameOf(f, ref.instance, ref.id), ref.id, ref.index);
        JS_ThrowTypeError(text);
        return;
    }
    if (object == nullptr) return;
    const int32_t slot = ref.id - 100000;
    GC_PushContext(object);
    ScriptValue* cell = JS_FindCell(object, slot);
    if (cell == nullptr || cell->kind == VALUE_UNSET) {
        for (KKObjectBase* p = object->prototype; p != nullptr; p = p->prototype) {
            ScriptValue* c = JS_FindCell(p, slot);
            if (c == nullptr || c->kind == VALUE_UNSET) continue;
            if (c->Kind() == VALUE_OBJECT && c->obj != nullptr && c->obj->objectKind == OBJECT_KIND_ACCESSOR_PAIR) {
                JS_CallSetter(object, value, c);
                GC_PopContext();
                return;
            }
            break;
        }
    } else if (cell->Kind() == VALUE_OBJECT && cell->obj != nullptr &&
               cell->obj->objectKind == OBJECT_KIND_ACCESSOR_PAIR) {
        JS_CallSetter(object, value, cell);
        GC_PopContext();
        return;
    }
    const char* name = NameOf(f, ref.instance, ref.id);
    if (cell == nullptr) cell = object->GetVariableByName(name);
    if (cell == nullptr || !JS_CanPut(object, name)) {
        GC_PopContext();
        return;
    }
    const bool wasUnset = cell->kind == VALUE_UNSET;
    if (wasUnset && (object->flags & OBJECT_FLAG_EXTENSIBLE) == 0) {
        ScriptValue_SetUndefined(cell);
        GC_PopContext();
        return;
    }
    if (!wasUnset && (cell->flags & JS_PROP_WRITABLE) == 0) {
        GC_PopContext();
        return;
    }
    const uint32_t oldFlags = cell->flags;
    ScriptValue_SetIndexed(cell, value, kIndexNone);
    cell->flags = wasUnset ? 7 : oldFlags;
    GC_PopContext();
}

// A delete through the locals chain (-12): the first locals object that
// holds the variable loses it unless it is not configurable. False when
// none holds it.
bool DeleteFromChain(KKObjectBase* locals, int32_t slot, ScriptValue* result) {
    for (KKObjectBase* l = locals; l != nullptr; l = EnclosingLocals(l)) {
        if (static_cast<uint32_t>(l->slotCount) <= static_cast<uint32_t>(slot)) continue;
        ScriptValue* cell = l->GetSlot(slot);
        if (cell->kind == VALUE_UNSET) continue;
        if ((cell->flags & JS_PROP_CONFIGURABLE) == 0) {
            ScriptValue_SetBool(result, false);
            return true;
        }
        GC_PushContext(l);
        ScriptValue_Free(cell);
        GC_PopContext();
        ScriptValue_SetBool(result, true);
        return true;
    }
    return false;
}

// A delete of a stacked object's member (-9) or of a stacked container's
// key (-10) by the object's delete operation, which writes the result.
// False after a throw.
bool DeleteMember(VMFrame* f, ScriptValue* stacked, const VarRef& ref, ScriptValue* result) {
    ScriptValue& target = stacked[0];
    if (ref.instance == -9) {
        if (target.Kind() != VALUE_OBJECT && target.Kind() != VALUE_PTR) {
            if (VM_BadRefsIgnored()) {
                ScriptValue_SetReal(result, 0.0);
                return true;
            }
            char text[2048];
            std::snprintf(text, sizeof text, "Variable %s.%s(%d, %d) cannot be resolved.",
                          Target_ObjectName(ref.instance), NameOf(f, ref.instance, ref.id), ref.id, ref.index);
            JS_ThrowTypeError(text);
            return false;
        }
        KKObjectBase* object = target.Kind() == VALUE_OBJECT ? target.obj : static_cast<KKObjectBase*>(target.ptr);
        if (object == nullptr) {
            ScriptValue_SetReal(result, 0.0);
            return true;
        }
        GC_PushContext(object);
        JS_DeleteProperty(object, result, NameOf(f, ref.instance, ref.id), false);
        GC_PopContext();
        return !JS_Pending().pending;
    }
    // An array container's element is not deleted.
    if (target.Kind() == VALUE_ARRAY) return true;
    if (target.Kind() == VALUE_OBJECT && target.obj != nullptr) {
        ScriptValue text;
        const int status = F_JS_ToString(&text, &stacked[1]);
        if (status == 1) JS_ThrowTypeError("could not convert array-style access key to a string");
        if (status != 0) return false;
        const char* k = ScriptValue_GetText(&text);
        JS_DeleteProperty(target.obj, result, k != nullptr ? k : "", false);
        return !JS_Pending().pending;
    }
    if (VM_BadRefsIgnored()) {
        ScriptValue_SetReal(result, 0.0);
        return true;
    }
    char text[2048];
    std::snprintf(text, sizeof text, "Variable %s[%s](%d, %d) cannot be resolved.", Target_ObjectName(ref.instance),
                  NameOf(f, ref.instance, ref.id), ref.id, ref.index);
    JS_ThrowTypeError(text);
    return false;
}

void StoreContainer(VMFrame* f, ScriptValue& container, ScriptValue& key, const VarRef& ref,
                    const ScriptValue* value) {
    if (container.Kind() == VALUE_ARRAY) {
        double k = key.Kind() == VALUE_INT32 ? key.i32 : key.Kind() == VALUE_INT64 ? static_cast<double>(key.i64) : key.real;
        // Truncated toward zero, a key below 0 as well: the store refuses
        // it with the index error that the handler's tail reports, naming
        // its row and column. A key outside the index range (NaN too) is
        // the index -1; so is one that would truncate to the smallest
        // 32-bit number, which as an index names the whole value.
        const int32_t index = k > -2147483648.0 && k < 2147483648.0 ? static_cast<int32_t>(k) : -1;
        // The container item's own reference is dropped first, so an array
        // that a variable alone holds is written in place; a shared one is
        // copied, the copy written and released; an array whose last holder
        // was the item is released and nothing is stored.
        ScriptArray* array = container.arr;
        if (array == nullptr || array->refCount <= 1) {
            ScriptValue_Free(&container);
            return;
        }
        RefCount_Lock();
        --array->refCount;
        RefCount_Unlock();
        ScriptValue_SetIndexed(&container, value, index);
        if (container.Kind() == VALUE_ARRAY && container.arr != array) {
            // The copy let go of the shared array for the item, whose
            // reference was already dropped: the holders keep theirs.
            RefCount_Lock();
            ++array->refCount;
            RefCount_Unlock();
            ScriptValue_Free(&container);
        } else {
            // The item's reference was dropped above.
            container.i64 = 0;
            container.kind = VALUE_UNDEFINED;
        }
        return;
    }
    if (container.Kind() == VALUE_OBJECT && container.obj != nullptr) {
        ScriptValue text;
        const int status = F_JS_ToString(&text, &key);
        if (status == 1) {
            JS_ThrowTypeError("could not convert array-style access key to a string");
        } else if (status == 0) {
            const char* k = ScriptValue_GetText(&text);
            JS_PutProperty(container.obj, value, k != nullptr ? k : "", false);
        }
        ScriptValue_Free(&text);
        return;
    }
    if (VM_BadRefsIgnored()) return;
    char text[2048];
    std::snprintf(text, sizeof text, "Variable %s[%s](%d, %d) cannot be resolved.", Target_ObjectName(ref.instance),
                  NameOf(f, ref.instance, ref.id), ref.id, ref.index);
    JS_ThrowTypeError(text);
}

// The bytes an item of a data type takes in the instruction's counts (the
// bytecode counts 4-byte items where this stack keeps 8); 0 for a type
// that is no item.
int CountedSize(uint8_t type) {
    switch (type) {
    case VM_DOUBLE:
    case VM_INT64: return 8;
    case VM_FLOAT:
    case VM_INT32:
    case VM_BOOL:
    case VM_STRING: return 4;
    case VM_VARIABLE: return 16;
    default: return 0;
    }
}

// The stack bytes of the whole items that `counted` bytes of the
// instruction's counts cover from `at`; -1 when they end inside an item or
// run into what is no item.
int StackBytesOf(VMFrame* f, const uint8_t* at, int counted) {
    int stack = 0;
    int seen = 0;
    while (seen < counted) {
        const uint8_t type = VM_ItemType(f, at + stack);
        const int size = CountedSize(type);
        if (size == 0) return -1;
        seen += size;
        stack += VM_StackItemSize(type);
    }
    return seen == counted ? stack : -1;
}

// The owners the swap of the top item (top bytes, now at sp + above) with
// the items above it (now at sp) must follow, in the order the bytes went:
// the top item to the side (saved), the others down, the top item back
// above them. An array one of them owned is owned by its new place.
void MoveOwnersOfSwap(VMFrame* f, uint8_t* sp, int top, int above, const uint8_t* saved) {
    const bool topIsValue = VM_ItemType(f, sp + above) == VM_VARIABLE;
    if (topIsValue) ScriptValue_MoveOwner(AsValue(sp + above), sp, saved);
    for (uint8_t* item = sp; item < sp + above;) {
        const uint8_t type = VM_ItemType(f, item);
        if (type == VM_VARIABLE) ScriptValue_MoveOwner(AsValue(item), item + top, item);
        const int size = VM_StackItemSize(type);
        item += size > 0 ? size : 4;
    }
    if (topIsValue) ScriptValue_MoveOwner(AsValue(sp + above), saved, sp + above);
}

// The pop-swap form: the top item (of the second data type's size) goes
// below the m bytes of items above it, and the stack pointer then moves up
// by k bytes; a type of no size moves nothing. m and k count the
// instruction's item sizes; they are taken as whole items of this stack,
// so no item is ever split. The bytes moved are those right above the top
// item: moved from m bytes above it, as the words could also be read, an
// m other than the item's size would overwrite items and copy the top one
// without its reference. The items that k passes are released, not left
// holding references that nothing would drop.
uint8_t* PopSwap(uint32_t word, uint8_t* sp, VMFrame* f) {
    const int t = CountedSize(static_cast<uint8_t>(VM_Type2(word)));
    const int m = static_cast<int8_t>(word & 0xFF) * 4;
    const int k = static_cast<int8_t>((word >> 8) & 0xFF) * 4;
    auto malformed = [&]() {
        VM_InterpreterError(f, "Pop :: Execution Error - Instruction malformed");
        return sp;
    };
    if (m < 0 || k < 0) return malformed();
    if (t > 0) {
        const int top = StackBytesOf(f, sp, t);
        if (top < 0 || VM_StackItemSize(VM_ItemType(f, sp)) != top) return malformed();
        const int above = StackBytesOf(f, sp + top, m);
        if (above < 0 || !VM_ItemInside(f, sp, top + above, "Pop")) return above < 0 ? malformed() : sp;
        uint8_t saved[16];
        uint8_t savedTypes[4];
        std::memcpy(saved, sp, static_cast<size_t>(top));
        for (int i = 0; i < top / 4; ++i)
            savedTypes[i] = VM_ItemType(f, sp + 4 * i);
        std::memmove(sp, sp + top, static_cast<size_t>(above));
        for (int i = 0; i < above / 4; ++i)
            VM_SetItemType(f, sp + 4 * i, VM_ItemType(f, sp + top + 4 * i));
        std::memcpy(sp + above, saved, static_cast<size_t>(top));
        for (int i = 0; i < top / 4; ++i)
            VM_SetItemType(f, sp + above + 4 * i, savedTypes[i]);
        MoveOwnersOfSwap(f, sp, top, above, saved);
    }
    if (k == 0) return sp;
    const int passed = StackBytesOf(f, sp, k);
    if (passed < 0 || !VM_ItemInside(f, sp, passed, "Pop")) return passed < 0 ? malformed() : sp;
    for (uint8_t* item = sp; item < sp + passed;) {
        const uint8_t type = VM_ItemType(f, item);
        const int size = VM_StackItemSize(type);
        if (type == VM_VARIABLE) {
            ScriptValue_Free(AsValue(item));
        } else if (type == VM_STRING) {
            ScriptString* s = nullptr;
            std::memcpy(&s, item, sizeof s);
            if (s != nullptr) s->Release();
        }
        VM_SetItemType(f, item, VM_ITEM_NONE);
        item += size;
    }
    return sp + passed;
}

} // namespace

uint8_t* Pop(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f) {
    const int first = VM_Type1(word);
    const int second = VM_Type2(word);
    if (first == VM_INT16) return PopSwap(word, sp, f);
    if (first != VM_VARIABLE && first != VM_INT32) {
        VM_InterpreterError(f, "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    const bool below = first == VM_VARIABLE;
    ScriptValue taken;
    ScriptValue_InitUnset(&taken);
    ScriptValue* value = &taken;
    bool haveValue = false;
    bool malformedType = false;
    auto take = [&]() {
        if (second == VM_VARIABLE) {
            if (!VM_CheckItem(f, sp, VM_VARIABLE, "Pop")) return false;
            value = AsValue(sp);
            VM_SetItemType(f, sp, VM_ITEM_NONE);
            sp += 16;
            haveValue = true;
            return true;
        }
        if ((second == VM_TYPE8 || second == VM_TYPE9) && below) return true;
        if (!TakeTyped(f, sp, second, below, &taken)) {
            if (f->stopped) return false;
            malformedType = true;
            return true;
        }
        haveValue = true;
        return true;
    };
    ScriptValue stacked[2];
    // Every way out once a value or a stacked value was taken: a value taken
    // off the top goes also when the items below it are not what its
    // reference names.
    auto finish = [&](uint8_t* out) {
        for (ScriptValue& v : stacked)
            ScriptValue_Free(&v);
        if (value != &taken) {
            ScriptValue_Free(value);
        }
        ScriptValue_Free(&taken);
        return out;
    };
    if (!below && !take()) return sp;
    VarRef ref;
    if (!DecodeRef(word, sp, operand, f, ref, "Pop")) return finish(sp);
    if (!below && (ref.raw & 0x10000000u) != 0) value->flags &= ~2u;
    const int stackedCount = ref.instance == -9 ? 1 : ref.instance == -10 ? 2 : 0;
    for (int i = 0; i < stackedCount; ++i) {
        if (!VM_CheckItem(f, sp, VM_VARIABLE, "Pop")) return finish(sp);
        ScriptValue_Relocate(&stacked[i], AsValue(sp));
        VM_SetItemType(f, sp, VM_ITEM_NONE);
        sp += 16;
    }
    if (below && !take()) return finish(sp);
    if (malformedType) VM_InterpreterError(f, "Pop :: Execution Engine");
    const bool isDelete = below && second == VM_TYPE8;
    if (below && second == VM_TYPE9 && ref.instance == -12) {
        if (ref.id != 100000 && f->locals != nullptr && f->locals->slotCount != 0) {
            ScriptValue undefined;
            StoreLocal(f->locals, ref.id - 100000, &undefined, ref.index);
        }
        return finish(sp);
    }
    if (isDelete) {
        // The result goes 16 bytes below the stack reached after the pops.
        uint8_t* at = VM_PushRoom(f, sp, 16, "Pop");
        if (at == nullptr) return finish(sp);
        ScriptValue result;
        ScriptValue_SetBool(&result, false);
        switch (ref.instance) {
        case -7:
            if (f->locals != nullptr)
                ScriptValue_SetBool(&result, f->locals->GetSlot(ref.id - 100000)->kind == VALUE_UNDEFINED);
            break;
        case -11:
            ScriptValue_SetBool(&result, ScopeChain_DeleteVariable(ref.id, ref.index));
            break;
        case -12:
            if (f->locals != nullptr && !DeleteFromChain(f->locals, ref.id - 100000, &result)) {
                VM_InterpreterError(f, "Pop :: Execution Error - Variable set failed %s - read only variable?",
                                    NameOf(f, ref.instance, ref.id));
                return finish(sp);
            }
            break;
        case -9:
        case -10:
            if (stacked[0].kind == VALUE_UNSET || (ref.instance == -10 && stacked[1].kind == VALUE_UNSET)) {
                JS_ThrowReferenceError("Cannot find variable to delete");
                return finish(sp);
            }
            if (!DeleteMember(f, stacked, ref, &result)) return finish(sp);
            break;
        default:
            break;
        }
        PutValue(f, at, result);
        ScriptValue_InitUnset(&result);
        finish(at);
        return at;
    }
    if (Collector() && value->kind == VALUE_UNSET) {
        char text[2048];
        std::snprintf(text, sizeof text, "Attempting to set variable %s to an invalid value",
                      NameOf(f, ref.instance, ref.id));
        JS_ThrowReferenceError(text);
        return finish(sp);
    }
    Array_IndexError().set = false;
    bool ok = true;
    const int32_t slot = ref.id - 100000;
    CInstance* inst = nullptr;
    switch (ref.instance) {
    case -1:
    case -2:
        ok = InstanceTarget(f, ref.instance, inst) && Instance_SetVariable(inst, ref.id, ref.index, value);
        break;
    case -3:
    case -4:
        VM_InterpreterError(f, "Pop :: Execution Error - Variable references invalid object (%d).%s", ref.instance,
                            NameOf(f, ref.instance, ref.id));
        break;
    case -5:
        Global_SetVariable(ref.id, ref.index, value);
        break;
    case -6:
    case -8:
        if (GlobalFlags_Get(ref.id) != 0)
            Global_SetVariable(ref.id, ref.index, value);
        else
            ok = f->self != nullptr && Instance_SetVariable(f->self, ref.id, ref.index, value);
        break;
    case -7:
        StoreLocal(f->locals, slot, value, ref.index);
        break;
    case -9:
        StoreMember(f, stacked[0], ref, value);
        return finish(sp);
    case -10:
        StoreContainer(f, stacked[0], stacked[1], ref, value);
        if (JS_Pending().pending) return finish(sp);
        break;
    case -11:
        ScopeChain_WriteVariable(ref.id, ref.index, value);
        break;
    case -12: {
        if (f->locals == nullptr) break;
        ok = false;
        for (KKObjectBase* l = f->locals; l != nullptr; l = EnclosingLocals(l)) {
            if (static_cast<uint32_t>(l->slotCount) <= static_cast<uint32_t>(slot)) continue;
            if (l->GetSlot(slot)->kind == VALUE_UNSET) continue;
            StoreLocal(l, slot, value, ref.index);
            ok = true;
            break;
        }
        break;
    }
    case -13: {
        bool missing = false;
        bool noArguments = false;
        ScriptValue* cell = ArgumentCell(f, ref.id & 0xFF, (ref.id >> 8) & 0xFF, missing, noArguments);
        if (missing) {
            VM_InterpreterError(f, "Unable to find any instance for argument scope '%d / %d'", ref.id & 0xFF,
                                (ref.id >> 8) & 0xFF);
            return finish(sp);
        }
        // An argument takes the value whole, as its read gives it whole:
        // an array index the reference names is popped but not used.
        if (cell == nullptr)
            ok = false;
        else
            *cell = *value;
        break;
    }
    default:
        if (ref.instance >= 0)
            ok = Target_SetVariable(ref.instance, ref.id, ref.index, value);
        else
            VM_InterpreterError(f, "Pop :: Execution Error - Variable references invalid object (%d).%s",
                                ref.instance, NameOf(f, ref.instance, ref.id));
        break;
    }
    const ArrayIndexError& e = Array_IndexError();
    if (e.set)
        VM_InterpreterError(f, "Pop :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)",
                            e.row, e.column, e.rowCount, e.rowSize, ref.instance, NameOf(f, ref.instance, ref.id),
                            ref.id, ref.index);
    else if (!ok)
        VM_InterpreterError(f, "Pop :: Execution Error - Variable set failed %s - read only variable?",
                            NameOf(f, ref.instance, ref.id));
    (void)haveValue;
    return finish(sp);
}

// The pre-decoded store into a local: the index (when asked for) and an
// instance value (when the reference takes one from the stack, unused) are
// taken off, and the value below them is stored into the locals object as
// it is, without the checks of the full Pop.
uint8_t* DoPopLocal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f) {
    if (!HasReference(word, f, "Pop")) return sp;
    const auto raw = static_cast<uint32_t>(ItemI32(operand));
    int32_t index = kIndexNone;
    int32_t instance = 0;
    if ((raw & 0x80000000u) == 0 && !PopInt(f, sp, index, "Pop")) return sp;
    if ((raw & 0x20000000u) == 0 && !PopInt(f, sp, instance, "Pop")) return sp;
    if (!VM_CheckItem(f, sp, VM_VARIABLE, "Pop")) return sp;
    ScriptValue* value = AsValue(sp);
    StoreLocal(f->locals, static_cast<int32_t>(raw & 0x0FFFFFFFu) - 100000, value, index);
    ScriptValue_Free(value);
    VM_SetItemType(f, sp, VM_ITEM_NONE);
    return sp + 16;
}

uint8_t* DoDup(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    const int type = static_cast<int>((word >> 16) & 0xFF);
    if ((word & 0xFF00) == 0) {
        if (type > 6) return sp;
        const int size = VM_StackItemSize(type);
        const int n = static_cast<int>(word & 0xFF) + 1;
        for (int i = 0; i < n; ++i)
            if (!VM_CheckItem(f, sp + size * i, type, "DoDup")) return sp;
        uint8_t* at = VM_PushRoom(f, sp, size * n, "DoDup");
        if (at == nullptr) return sp;
        for (int i = 0; i < n; ++i) {
            uint8_t* from = sp + size * i;
            uint8_t* to = at + size * i;
            if (type == VM_VARIABLE) {
                new (to) ScriptValue(*AsValue(from));
            } else if (type == VM_STRING) {
                ScriptString* s = nullptr;
                std::memcpy(&s, from, sizeof s);
                ScriptString* copy = s != nullptr ? new ScriptString(s->text != nullptr ? s->text : "") : nullptr;
                std::memcpy(to, &copy, sizeof copy);
            } else {
                std::memcpy(to, from, static_cast<size_t>(size));
            }
            VM_SetItemType(f, to, static_cast<uint8_t>(type));
        }
        return at;
    }
    if (type > 6) return sp;
    if (type != VM_VARIABLE) {
        VM_Error("Argument type %d currently unhandled by DoDup swap mode", type);
        return sp;
    }
    const int a = static_cast<int>((word >> 4) & 0xF) * 16;
    const int b = static_cast<int>(word & 0xF) * 16;
    if (!VM_ItemInside(f, sp, a + b > 0 ? a + b : 4, "DoDup")) return sp;
    for (int i = 0; i < a + b; i += 16)
        if (!VM_CheckItem(f, sp + i, VM_VARIABLE, "DoDup")) return sp;
    uint8_t saved[16 * 15];
    std::memcpy(saved, sp, static_cast<size_t>(a));
    std::memmove(sp, sp + a, static_cast<size_t>(b));
    std::memcpy(sp + b, saved, static_cast<size_t>(a));
    // The owners follow the bytes: the a bytes to the side, the b bytes
    // down, the a bytes back above them.
    for (int i = 0; i < a; i += 16)
        ScriptValue_MoveOwner(AsValue(sp + b + i), sp + i, saved + i);
    for (int i = 0; i < b; i += 16)
        ScriptValue_MoveOwner(AsValue(sp + i), sp + a + i, sp + i);
    for (int i = 0; i < a; i += 16)
        ScriptValue_MoveOwner(AsValue(sp + b + i), saved + i, sp + b + i);
    return sp;
}

uint8_t* DoBreak(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f) {
    if ((word & 0xFFFF) == 0xFFFF) {
        if (!VM_ItemInside(f, sp, 8, "DoBreak")) return sp;
        const int32_t index = ItemI32(sp);
        if (index < 0) VM_InterpreterError(f, "Array index must be positive");
        else if (index >= 32000) VM_InterpreterError(f, "Array index must be < %d", 32000);
    }
    // Breakpoints and steps belong to the debugger link. Without one a
    // break word does nothing: run again, it would only meet itself.
    if ((word & 0xFFFF) == 0)
        if (VMHandler hook = VM_BreakHook()) return hook(word, sp, operand, f);
    return sp;
}

uint8_t* DoPopNull(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f) {
    if ((word >> 24) == 0xFF) return DoBreak(word, sp, operand, f);
    const int type = VM_Type1(word);
    // A DebugString names no item to discard (its pushes leave String
    // items); the stack stays as it is.
    const int size = type == VM_DEBUGSTRING ? 0 : VM_StackItemSize(type);
    if (size == 0) return sp;
    if (type == VM_STRING) {
        if (!VM_CheckItem(f, sp, VM_STRING, "DoPopNull")) return sp;
    } else if (type == VM_VARIABLE) {
        if (!VM_CheckItem(f, sp, VM_VARIABLE, "DoPopNull")) return sp;
        if (AsValue(sp)->kind == VALUE_UNSET) JS_ThrowReferenceError("DoPopNull : Could not find variable");
    } else if (!VM_ItemInside(f, sp, size, "DoPopNull")) {
        return sp;
    }
    uint8_t* item = sp;
    const uint8_t recorded = VM_ItemType(f, item);
    if (recorded == VM_VARIABLE || recorded == VM_STRING) {
        if (recorded == VM_VARIABLE) {
            ScriptValue_Free(AsValue(item));
        } else {
            ScriptString* s = nullptr;
            std::memcpy(&s, item, sizeof s);
            if (s != nullptr) s->Release();
        }
    }
    VM_SetItemType(f, item, VM_ITEM_NONE);
    return sp + size;
}

// --- control flow ----------------------------------------------------------------

namespace {

void Jump(VMFrame* f, int32_t target) {
    f->pc = target;
    f->nextIndex = f->indexOf != nullptr && target >= 0 && target <= f->size ? f->indexOf[target / 4] : 0;
}

int32_t BranchTarget(VMFrame* f, uint32_t word) {
    return f->instrStart + 4 * VM_BranchOffset(word);
}

void CountBranch() {
    if ((++VM_Counters().branches & 0xFFF) == 0) VM_PumpMessagesHook();
}

} // namespace

uint8_t* DoBranch(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    CountBranch();
    Jump(f, BranchTarget(f, word));
    return sp;
}

// The conditional branches (and pushenv's target) take an Int32 or Bool
// item. An item of another data type there is broken code: read as an
// Int32 it would be split, the rest of it then read as items it is not, so
// it is refused with an execution error (PopInt).
uint8_t* DoBranchTrue(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    CountBranch();
    int32_t v = 0;
    if (!PopInt(f, sp, v, "DoBranchTrue")) return sp;
    if (v != 0) Jump(f, BranchTarget(f, word));
    return sp;
}

uint8_t* DoBranchFalse(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    CountBranch();
    int32_t v = 0;
    if (!PopInt(f, sp, v, "DoBranchFalse")) return sp;
    if (v == 0) Jump(f, BranchTarget(f, word));
    return sp;
}

uint8_t* DoReturn(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    ++VM_Counters().callPops;
    if (f->depth == 0) {
        Jump(f, f->size);
        return sp;
    }
    const int type = static_cast<int>((word >> 16) & 0xFF);
    int size = 0;
    switch (type) {
    case VM_DOUBLE:
    case VM_INT64:
    case VM_FLOAT:
    case VM_INT32:
    case VM_BOOL:
    case VM_STRING: size = 8; break;
    case VM_VARIABLE: size = 16; break;
    case VM_INT16: {
        uint8_t* at = VM_PushRoom(f, sp, 16, "DoReturn");
        if (at == nullptr) return sp;
        sp = at;
        ScriptValue undefined;
        PutValue(f, sp, undefined);
        size = 16;
        break;
    }
    default: size = 0; break;
    }
    const int checkType = type == VM_INT16 ? VM_VARIABLE : type;
    if (size > 0 && !VM_CheckItem(f, sp, checkType, "DoReturn")) return sp;
    uint8_t item[16] = {};
    uint8_t* const from = sp;
    if (size > 0) std::memcpy(item, sp, static_cast<size_t>(size));
    if (size > 0) VM_SetItemType(f, sp, VM_ITEM_NONE);
    // The popping of VM_PopCall, without its count of pops.
    --VM_Counters().callPops;
    uint8_t* above = VM_PopCall(sp + size, f);
    uint8_t* slot = above - 16;
    std::memset(slot, 0, 16);
    std::memcpy(slot, item, static_cast<size_t>(size));
    VM_SetItemType(f, slot, size > 0 ? static_cast<uint8_t>(checkType) : VM_ITEM_NONE);
    if (size == 0) {
        // Nothing returned: the caller still finds a 16-byte item.
        ScriptValue undefined;
        PutValue(f, slot, undefined);
    } else if (checkType == VM_VARIABLE) {
        // The value moved whole: an array it owned at its place in the
        // callee's items is owned by its place in the caller's.
        ScriptValue_MoveOwner(AsValue(slot), from, slot);
    } else {
        // A typed item becomes a whole value, so the caller's 16 bytes are
        // one item of a known kind.
        ScriptValue v;
        switch (checkType) {
        case VM_DOUBLE: std::memcpy(&v.real, item, 8); v.kind = VALUE_REAL; break;
        case VM_FLOAT: {
            float x = 0;
            std::memcpy(&x, item, 4);
            v.real = x;
            v.kind = VALUE_REAL;
            break;
        }
        case VM_INT32: v.real = ItemI32(item); v.kind = VALUE_REAL; break;
        case VM_INT64: {
            int64_t l = 0;
            std::memcpy(&l, item, 8);
            v.i64 = l;
            v.kind = VALUE_INT64;
            break;
        }
        case VM_BOOL: v.real = ItemI32(item) != 0 ? 1.0 : 0.0; v.kind = VALUE_BOOL; break;
        default: {
            ScriptString* s = nullptr;
            std::memcpy(&s, item, sizeof s);
            v.str = s;
            v.kind = s != nullptr ? VALUE_STRING : VALUE_UNDEFINED;
            break;
        }
        }
        std::memcpy(slot, static_cast<void*>(&v), 16);
        v.kind = VALUE_UNDEFINED;
        VM_SetItemType(f, slot, VM_VARIABLE);
    }
    return slot;
}

uint8_t* DoExit(uint32_t, uint8_t* sp, const uint8_t*, VMFrame* f) {
    if (f->depth > 0) {
        // The callee's own items go with it; the stack goes back to just
        // above its arguments.
        uint8_t* above = VM_PopCall(sp, f);
        uint8_t* slot = above - 16;
        ScriptValue zero;
        ScriptValue_SetReal(&zero, 0.0);
        PutValue(f, slot, zero);
        return slot;
    }
    Jump(f, f->size);
    return sp;
}

// --- calls -----------------------------------------------------------------------

namespace {

uint8_t* CallById(int32_t id, int n, uint8_t* sp, VMFrame* f) {
    if (id >= 0 && id < kCallableScriptBase) return VM_CallBuiltin(n, sp, id, f);
    if (id > kCallableExtensionBase) {
        for (int i = 0; i < n; ++i)
            if (!VM_CheckItem(f, sp + 16 * i, VM_VARIABLE, "DoCall")) return sp;
        if (n == 0 && VM_PushRoom(f, sp, 16, "DoCall") == nullptr) return sp;
        ScriptValue result;
        ScriptValue_SetReal(&result, 0.0);
        // A number that no function answers to calls nothing: the call still
        // gives its real 0, as every extension call does whatever it did.
        Extension_Call(id - kCallableExtensionBase, n, reinterpret_cast<ScriptValue*>(sp), result);
        VM_CurrentFrame() = f;
        for (int i = 0; i < n; ++i) {
            ScriptValue_Free(AsValue(sp + 16 * i));
        }
        uint8_t* slot = sp + 16 * n - 16;
        ScriptValue_Relocate(AsValue(slot), &result);
        result.kind = VALUE_UNDEFINED;
        VM_SetItemType(f, slot, VM_VARIABLE);
        return slot;
    }
    if (id == kCallableScriptExecute) {
        // The script index is its first argument: without one there is no
        // item of the call's own to take it from.
        if (n < 1) {
            VM_InterpreterError(f, "DoCall :: Execution Error - script_execute without a script index at [%08x]",
                                f->instrStart);
            return sp;
        }
        if (!VM_CheckItem(f, sp, VM_VARIABLE, "DoCall")) return sp;
        const int32_t index = Arg_GetInt32(reinterpret_cast<ScriptValue*>(sp), 0);
        ScriptValue_Free(AsValue(sp));
        --n;
        sp += 16;
        // Whatever the index, it names a script or none: never a built-in
        // or an extension function.
        return VM_EnterScript(Script_Get(index), n, sp, f, nullptr, nullptr);
    }
    if (id < kCallableScriptBase) {
        VM_InterpreterError(f, "DoCall :: Execution Error - function id %d names no built-in, script or extension", id);
        return sp;
    }
    return VM_CallScript(n, sp, id, f);
}

} // namespace

uint8_t* DoCallBuiltin(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f) {
    return CallById(ItemI32(operand), static_cast<int>(word & 0xFFFF), sp, f);
}

uint8_t* DoCallScript(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f) {
    return CallById(ItemI32(operand), static_cast<int>(word & 0xFFFF), sp, f);
}

namespace {

double MethodLength(KKObjectBase* m) {
    RawCell cell;
    JS_FindProperty(m, &cell, "length");
    return cell.Kind() == VALUE_REAL ? cell.real : cell.Kind() == VALUE_INT32 ? cell.i32 : 0;
}

uint8_t* CallValue(uint32_t word, uint8_t* sp, VMFrame* f) {
    int n = static_cast<int>(word & 0xFFFF);
    if (!VM_CheckItem(f, sp, VM_VARIABLE, "DoCall") || !VM_CheckItem(f, sp + 16, VM_VARIABLE, "DoCall")) return sp;
    for (int i = 0; i < n; ++i)
        if (!VM_CheckItem(f, sp + 32 + 16 * i, VM_VARIABLE, "DoCall")) return sp;
    ScriptValue* callee = AsValue(sp);
    // A callee value the call drops is released with it.
    auto dropCallee = [&]() {
        ScriptValue_Free(callee);
        VM_SetItemType(f, sp, VM_ITEM_NONE);
        return sp + 16;
    };
    if (callee->Kind() != VALUE_OBJECT || callee->obj == nullptr || callee->obj->objectKind != OBJECT_KIND_METHOD) {
        if (callee->kind == VALUE_UNSET)
            JS_ThrowReferenceError("Invalid callv target");
        else if (!VM_BadRefsIgnored())
            JS_ThrowTypeError("Invalid callv target #2");
        return dropCallee();
    }
    auto* m = static_cast<CScriptRef*>(callee->obj);
    const bool noCode = m->code == nullptr && m->nativeCall == nullptr && m->builtinCall == nullptr;
    // A function made by bind has no code of its own: its target sits in a
    // hidden cell, and the object runtime's call runs it with the bound self
    // and the bound arguments in front of these.
    const bool bindMade = noCode && JS_HiddenObject(m, kHiddenSlotBoundTarget) != nullptr;
    if (noCode && !bindMade) {
        JS_ThrowTypeError("Invalid callv target #1");
        return dropCallee();
    }
    KKObjectBase* self = nullptr;
    ScriptValue converted;
    const bool selfBound = m->boundSelf.Kind() == VALUE_OBJECT && m->boundSelf.obj != nullptr;
    const bool bound = !bindMade && selfBound;
    if (selfBound) {
        self = m->boundSelf.obj;
    } else {
        ScriptValue* s = AsValue(sp + 16);
        if (s->Kind() == VALUE_OBJECT) self = s->obj;
        else if (s->Kind() == VALUE_PTR) self = static_cast<KKObjectBase*>(s->ptr);
        else if (F_JS_ToObject(&converted, s) == 0 && converted.Kind() == VALUE_OBJECT) self = converted.obj;
        else {
            VM_InterpreterError(f, "could not convert rvalue of kind=%d to object", static_cast<int>(s->kind));
            return sp;
        }
    }
    uint8_t* first = sp + 32;
    if (bound) {
        const ScriptValue* boundArgs = m->FindVariableByName("[[BoundArgs]]");
        KKObjectBase* store = boundArgs != nullptr && boundArgs->Kind() == VALUE_OBJECT && boundArgs->obj != nullptr
                                  ? JS_ElementStoreOf(boundArgs->obj)
                                  : nullptr;
        const int k = store != nullptr ? store->slotCount : 0;
        if (k > 0 && VM_PushRoom(f, first, 16 * k, "DoCall") == nullptr) return sp;
        for (int i = k - 1; i >= 0; --i) {
            first -= 16;
            if (first >= sp) {
                ScriptValue_Release(AsValue(first));
            }
            ScriptValue copy;
            if (store->slotArray != nullptr && store->slotArray[i].kind != VALUE_UNSET) copy = store->slotArray[i];
            PutValue(f, first, copy);
        }
        n += k;
    }
    // The callee and self values that no bound argument took the place of
    // are released now: the result or the call record goes where they lie.
    for (uint8_t* at = sp; at < first && at < sp + 32; at += 16)
        ScriptValue_Free(AsValue(at));
    if (m->code == nullptr) {
        ScriptValue result;
        ScriptValue_SetReal(&result, 0.0);
        if (n == 0 && VM_PushRoom(f, first, 16, "DoCall") == nullptr) return sp;
        GC_PushContext(nullptr);
        if (bindMade)
            JS_Call(self, &result, m, n, AsValue(first));
        else if (m->nativeCall != nullptr)
            m->nativeCall(&result, self, reinterpret_cast<KKObjectBase*>(f->other), n, AsValue(first));
        else
            m->builtinCall(result, reinterpret_cast<CInstance*>(self), f->other, n, AsValue(first));
        GC_PopContext();
        VM_CurrentFrame() = f;
        ScriptValue_Free(&converted);
        if (JS_ExceptionInFlight()) return first;
        for (int i = 0; i < n; ++i) {
            ScriptValue_Free(AsValue(first + 16 * i));
        }
        uint8_t* slot = first + 16 * n - 16;
        ScriptValue_Relocate(AsValue(slot), &result);
        result.kind = VALUE_UNDEFINED;
        VM_SetItemType(f, slot, VM_VARIABLE);
        return slot;
    }
    CCode* code = m->code;
    KKObjectBase* locals = nullptr;
    if ((code->flags & 4) == 0) {
        locals = VM_CreateLocals(VM_LocalsCount());
        if (m->capturedScope.Kind() == VALUE_OBJECT && m->capturedScope.obj != nullptr)
            locals->SetOuterScope(m->capturedScope.obj);
    }
    const double length = MethodLength(m);
    if (length > n) {
        // Every parameter the call does not give is an undefined value,
        // however many the method declares; the value stack grows to take
        // them, and a count past what its bound holds finds no room.
        constexpr int kMost = 0x7FFFFFFF / 32;
        const int want = length < kMost ? static_cast<int>(length) : kMost;
        const int extra = want - n;
        const ptrdiff_t spFromEnd = (f->stackBlock + f->stackSize) - sp;
        const ptrdiff_t firstFromEnd = (f->stackBlock + f->stackSize) - first;
        VM_GrowStackFor(first, f, 16 * extra);
        sp = f->stackBlock + f->stackSize - spFromEnd;
        first = f->stackBlock + f->stackSize - firstFromEnd;
        uint8_t* to = VM_PushRoom(f, first, 16 * extra, "DoCall");
        if (to == nullptr) {
            if (locals != nullptr) KKObjectBase::Free(locals, false);
            return sp;
        }
        // Down, the lowest first: each argument takes its ownership of an
        // array along.
        for (int i = 0; i < n; ++i) {
            ScriptValue_Relocate(AsValue(to + 16 * i), AsValue(first + 16 * i));
            VM_SetItemType(f, to + 16 * i, VM_VARIABLE);
        }
        for (int i = n; i < want; ++i) {
            ScriptValue undefined;
            std::memcpy(to + 16 * i, static_cast<void*>(&undefined), 16);
            VM_SetItemType(f, to + 16 * i, VM_VARIABLE);
        }
        first = to;
        n = want;
    }
    KKObjectBase* arguments = nullptr;
    ScriptValue argumentsValue;
    if ((code->flags & 1) != 0) {
        JS_CreateArguments(&argumentsValue, m, n, AsValue(first), false);
        if (argumentsValue.Kind() == VALUE_OBJECT) arguments = argumentsValue.obj;
    }
    // Only a call that entered code hands its locals and self to the frame:
    // a method without bytecode pushed its 0 and left the caller running,
    // whose own locals and self must stay.
    const int32_t depthBefore = f->depth;
    uint8_t* out = VM_EnterCode(code, m->script != nullptr ? m->script->Name() : code->name, n, first, f, locals, arguments);
    if (f->depth > depthBefore) {
        if (locals != nullptr && (code->flags & 2) == 0) f->localsGiven = 0;
        f->self = reinterpret_cast<CInstance*>(self);
    } else if (locals != nullptr) {
        KKObjectBase::Free(locals, false);
    }
    ScriptValue_Free(&converted);
    return out;
}

} // namespace

uint8_t* DoCall(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* f) {
    const int type = VM_Type1(word);
    // An Int32 call without its operand has no function id (the word after
    // it is the next instruction): the type error below.
    if (type == VM_INT32 && (word & kVMOperandFlag) != 0) return CallById(ItemI32(operand), static_cast<int>(word & 0xFFFF), sp, f);
    if (type == VM_VARIABLE) return CallValue(word, sp, f);
    VM_InterpreterError(f, "DoCall :: Execution Engine type error");
    return sp;
}

// --- with-blocks -----------------------------------------------------------------

uint8_t* DoWithBegin(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    CInstance* self = f->self;
    CInstance* other = f->other;
    auto single = [&](uint8_t* at, CInstance* savedSelf, CInstance* savedOther) {
        uint8_t* top = VM_PushRoom(f, at, 24, "DoWithBegin");
        if (top == nullptr) return at;
        PutWord64(f, top, 0);
        PutWord64(f, top + 8, reinterpret_cast<uint64_t>(savedOther));
        PutWord64(f, top + 16, reinterpret_cast<uint64_t>(savedSelf));
        return top;
    };
    const int32_t target = BranchTarget(f, word);
    int32_t t = 0;
    if ((word & 0x800000u) != 0) {
        // The object form: the target is a value.
        if (!VM_CheckItem(f, sp, VM_VARIABLE, "DoWithBegin")) return sp;
        ScriptValue* v = AsValue(sp);
        if (v->Kind() != VALUE_OBJECT || v->obj == nullptr) {
            VM_InterpreterError(f, "FOo");
            ScriptValue_Free(v);
            VM_SetItemType(f, sp, VM_ITEM_NONE);
            return sp + 16;
        }
        auto* object = reinterpret_cast<CInstance*>(v->obj);
        VM_SetItemType(f, sp, VM_ITEM_NONE);
        uint8_t* top = single(sp + 16, self, other);
        f->other = self;
        f->self = object;
        return top;
    }
    if (!PopInt(f, sp, t, "DoWithBegin")) return sp;
    if (t == -7) {
        VM_InterpreterError(f, "Cannot use local in with statement");
        return sp;
    }
    if (t == -5) {
        VM_InterpreterError(f, "Cannot use global in with statement");
        return sp;
    }
    if (t == -4 || (t < 0 && t != -1 && t != -2 && t != -3 && t != -6)) {
        uint8_t* top = single(sp, self, other);
        Jump(f, target);
        return top;
    }
    WithIterator it{};
    CInstance* newSelf = self;
    CInstance* newOther = other;
    const int32_t n = VM_WithBegin(&it, &newSelf, &newOther, t);
    if (n <= 0) {
        MemoryManager::Release(it.list);
        uint8_t* top = single(sp, self, other);
        Jump(f, target);
        return top;
    }
    if (n == 1) {
        MemoryManager::Release(it.list);
        uint8_t* top = single(sp, self, other);
        f->self = newSelf;
        f->other = newOther;
        return top;
    }
    if (n == 2) {
        CInstance* firstInstance = it.list[1];
        MemoryManager::Release(it.list);
        uint8_t* top = VM_PushRoom(f, sp, 32, "DoWithBegin");
        if (top == nullptr) return sp;
        PutWord64(f, top, reinterpret_cast<uint64_t>(newSelf));
        PutWord64(f, top + 8, 0);
        PutWord64(f, top + 16, reinterpret_cast<uint64_t>(other));
        PutWord64(f, top + 24, reinterpret_cast<uint64_t>(self));
        f->self = firstInstance;
        f->other = newOther;
        return top;
    }
    uint8_t* top = VM_PushRoom(f, sp, 40, "DoWithBegin");
    if (top == nullptr) {
        MemoryManager::Release(it.list);
        return sp;
    }
    PutWord64(f, top, ~uint64_t{0});
    PutWord64(f, top + 8, reinterpret_cast<uint64_t>(it.cursor));
    PutWord64(f, top + 16, reinterpret_cast<uint64_t>(it.list));
    PutWord64(f, top + 24, reinterpret_cast<uint64_t>(other));
    PutWord64(f, top + 32, reinterpret_cast<uint64_t>(self));
    f->self = newSelf;
    f->other = newOther;
    return top;
}

uint8_t* DoWithEnd(uint32_t word, uint8_t* sp, const uint8_t*, VMFrame* f) {
    auto withWord = [&](uint8_t* at) { return VM_ItemInside(f, at, 8, "DoWithEnd") && VM_ItemType(f, at) == VM_ITEM_WITH; };
    auto restore = [&](uint8_t* at) {
        f->other = reinterpret_cast<CInstance*>(Word64(at));
        f->self = reinterpret_cast<CInstance*>(Word64(at + 8));
        for (int i = 0; i < 16; i += 4)
            VM_SetItemType(f, at + i, VM_ITEM_NONE);
        return at + 16;
    };
    auto bad = [&]() {
        VM_InterpreterError(f, "DoWithEnd :: Execution Error - no with-record at [%08x]", f->instrStart);
        return sp;
    };
    if (!withWord(sp)) return bad();
    const uint64_t top = Word64(sp);
    if (((word >> 16) & 0xFF) == 0xF0) {
        if (top == ~uint64_t{0}) {
            if (!withWord(sp + 32)) return bad();
            MemoryManager::Release(reinterpret_cast<void*>(Word64(sp + 16)));
            return restore(sp + 24);
        }
        uint8_t* at = sp;
        while (withWord(at) && Word64(at) != 0)
            at += 8;
        if (!withWord(at) || !withWord(at + 16)) return bad();
        return restore(at + 8);
    }
    if (top == ~uint64_t{0}) {
        if (!withWord(sp + 32)) return bad();
        auto** cursor = reinterpret_cast<CInstance**>(Word64(sp + 8));
        auto** list = reinterpret_cast<CInstance**>(Word64(sp + 16));
        --cursor;
        if (cursor < list || *cursor == nullptr) {
            MemoryManager::Release(list);
            return restore(sp + 24);
        }
        f->self = *cursor;
        PutWord64(f, sp + 8, reinterpret_cast<uint64_t>(cursor));
        Jump(f, BranchTarget(f, word));
        return sp;
    }
    if (top == 0) {
        if (!withWord(sp + 16)) return bad();
        VM_SetItemType(f, sp, VM_ITEM_NONE);
        return restore(sp + 8);
    }
    f->self = reinterpret_cast<CInstance*>(top);
    VM_SetItemType(f, sp, VM_ITEM_NONE);
    Jump(f, BranchTarget(f, word));
    return sp + 8;
}

// --- conversions and operators -----------------------------------------------------

uint8_t* DoConvIntToVariable(uint32_t, uint8_t* sp, const uint8_t*, VMFrame* f) {
    if (!VM_CheckItem(f, sp, VM_INT32, "DoConv")) return sp;
    const int32_t v = ItemI32(sp);
    VM_SetItemType(f, sp, VM_ITEM_NONE);
    uint8_t* at = VM_PushRoom(f, sp + 8, 16, "DoConv");
    if (at == nullptr) return sp;
    ScriptValue real;
    ScriptValue_SetReal(&real, v);
    PutValue(f, at, real);
    return at;
}

namespace {

constexpr VMHandler kTable[32] = {
    Push,         DoPushLocal, DoPushGlobal, DoPushBuiltin, DoPushImmediate, Pop,          DoDup,
    DoConv,       DoMul,       DoDiv,        DoRem,         DoMod,           DoAdd,        DoSub,
    DoAnd,        DoOr,        DoXor,        DoNeg,         DoNot,           DoShl,        DoShr,
    DoSet,        DoBranch,    DoBranchTrue, DoBranchFalse, DoCall,          DoWithBegin,  DoWithEnd,
    DoReturn,     DoExit,      DoPopNull,    DoPopNull,
};

} // namespace

VMHandler VM_TableHandler(int slot) {
    return kTable[slot & 0x1F];
}
