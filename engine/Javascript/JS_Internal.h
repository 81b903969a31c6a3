// Helpers shared by the object runtime's own files: cell access without
// creating cells, the hidden cells, class tests and index names. Not for use
// outside engine/Javascript.
#pragma once

#include <cstdint>

#include "engine/Code/ScriptValue.h"
#include "engine/ScriptObjects/KKObjectBase.h"

void JS_SetUnset(ScriptValue* cell);
// The cell of a slot id (slot array or map), or null; never creates one.
ScriptValue* JS_FindCell(KKObjectBase* object, int32_t id);
KKObjectBase* JS_HiddenObject(KKObjectBase* object, HiddenSlot slot);
void JS_SetHiddenObject(KKObjectBase* owner, HiddenSlot slot, KKObjectBase* object, uint32_t attributes);
void JS_SetPrototypeOf(KKObjectBase* object, KKObjectBase* prototype);
bool JS_ClassIs(const KKObjectBase* object, const char* className);
// 0 for the getter cell, 1 for the setter cell.
void JS_SetAccessorFunction(KKObjectBase* pair, int which, KKObjectBase* function);
// A name made only of decimal digits (the empty name counts when allowed).
bool JS_IsIndexName(const char* name, bool allowEmpty);
// Its index: decimal, saturating at 2147483647.
int32_t JS_IndexOfName(const char* name);
// A new string value (the old content released first).
void JS_SetText(ScriptValue* value, const char* text);

// --- the library's building blocks -------------------------------------------------
//
// Every initialiser of the prototype library follows one pattern:
//  1. make its prototype object (JS_NewPrototypeObject) and store it in its
//     JS_Protos() reference at once, so the objects it makes next link to it;
//  2. bind its methods on the prototype (JS_BindMethod, attributes as its
//     table says), each a JS_NewNativeFunction;
//  3. make the constructor (JS_NewNativeFunction with a construct routine),
//     bind it as the prototype's "constructor" and store the prototype in
//     the constructor's hidden prototype cell;
//  4. bind the constructor (or the namespace object) on JS_GlobalObject().
// JS_InitPrototypes then holds every reference of JS_Protos() under a hidden
// id of the global object, so a collection keeps the library alive.

// The bound-function target: a hidden cell of a bound function.
constexpr HiddenSlot kHiddenSlotBoundTarget = static_cast<HiddenSlot>(-4);

// Attributes of library methods: writable and configurable, not enumerable.
constexpr uint32_t kJSMethodFlags = JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;

void JS_SetDefaultHooks(KKObjectBase* object);
// A plain object re-classed, re-linked to parent and extensible.
KKObjectBase* JS_NewPrototypeObject(const char* className, KKObjectBase* parent);
// Binds an object (or a copy of a value) under the owner's id for the name:
// the global object may number its names apart from every other object.
// Nothing happens on an owner that is not extensible.
void JS_BindObject(KKObjectBase* owner, const char* name, KKObjectBase* object, uint32_t flags);
void JS_BindValue(KKObjectBase* owner, const char* name, const ScriptValue* value, uint32_t flags);
// A JS_NewNativeFunction bound on owner; answers the function.
CScriptRef* JS_BindMethod(KKObjectBase* owner, const char* name, NativeCallRoutine routine, int32_t length,
                          uint32_t flags);
// An object of class "Array" (one with an element store).
bool JS_IsArrayObject(const KKObjectBase* object);
// An object value that does not own a reference (objects are collected).
inline ScriptValue JS_ObjectValue(KKObjectBase* object) {
    ScriptValue v;
    ScriptValue_SetObject(&v, object);
    return v;
}
// The text of a value after F_JS_ToString, "" when it has none; status out.
int JS_ToText(const ScriptValue* value, ScriptValue* holder, const char** text);
