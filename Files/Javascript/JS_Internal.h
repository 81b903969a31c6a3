// Helpers shared by the object runtime's own files: cell access without
// creating cells, the hidden cells, class tests and index names. Not for use
// outside Files/Javascript.
#pragma once

#include <cstdint>

#include "Files/Code/ScriptValue.h"
#include "Platform/ScriptObjects/KKObjectBase.h"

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
