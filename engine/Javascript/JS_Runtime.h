// The object runtime: ECMAScript-style objects (ECMA-262, 5th edition) over
// the runtime's script objects. Properties are 16-byte cells whose low three
// flag bits are their attributes; objects reach their properties through
// three hooks (get own, define own, delete) looked up the prototype chain;
// conversions and calls return status codes instead of unwinding; a throw
// records one pending exception and redirects an interpreter frame.
//
// What must stay true:
//  - status codes are 0 done, 1 not possible, 2 an exception is pending, and
//    every caller passes 2 on unchanged;
//  - a getOwnProperty hook writes a raw copy of the cell (a RawCell: no
//    reference taken, nothing released when it goes) or unset;
//    JS_GetProperty hands out counted copies;
//  - every store of an object into another object's cell happens with that
//    object pushed as the collector's context (or through GC_WriteBarrier);
//  - the hidden cells HIDDEN_SLOT_PROTOTYPE and HIDDEN_SLOT_ELEMENT_STORE
//    (a function's "prototype", an Array's element store) are never reached
//    by a property name.
#pragma once

#include <cstdint>

#include "engine/Code/ScriptValue.h"
#include "engine/ScriptObjects/KKObjectBase.h"

class CInstance;

// Status codes of conversions and calls.
constexpr int JS_DONE = 0;
constexpr int JS_NOT_POSSIBLE = 1;
constexpr int JS_EXCEPTION = 2;

// Results of a defineOwnProperty hook.
constexpr int JS_DEFINE_REFUSED = 0;
constexpr int JS_DEFINE_DONE = 1;
constexpr int JS_DEFINE_THROW = 2;

// The native routine convention of library functions.
using JS_NativeRoutine = NativeCallRoutine;

// --- prototype library references ---------------------------------------------
struct JS_Prototypes {
    KKObjectBase* functionPrototype = nullptr;
    KKObjectBase* objectPrototype = nullptr;
    KKObjectBase* arrayPrototype = nullptr;
    KKObjectBase* booleanPrototype = nullptr;
    KKObjectBase* numberPrototype = nullptr;
    KKObjectBase* stringPrototype = nullptr;
    KKObjectBase* errorPrototype = nullptr;
    KKObjectBase* evalErrorPrototype = nullptr;
    KKObjectBase* rangeErrorPrototype = nullptr;
    KKObjectBase* referenceErrorPrototype = nullptr;
    KKObjectBase* syntaxErrorPrototype = nullptr;
    KKObjectBase* typeErrorPrototype = nullptr;
    KKObjectBase* uriErrorPrototype = nullptr;
    KKObjectBase* mathObject = nullptr;
    KKObjectBase* bxObject = nullptr;
    KKObjectBase* objectConstructor = nullptr;
    KKObjectBase* datePrototype = nullptr;
    KKObjectBase* regExpPrototype = nullptr;
    KKObjectBase* jsonObject = nullptr;
    KKObjectBase* global = nullptr;
};
JS_Prototypes& JS_Protos();
// The global scope object the library binds its constructors on.
KKObjectBase* JS_GlobalObject();

// --- property model -------------------------------------------------------------
bool JS_IsAccessorProperty(const ScriptValue* cell);
bool JS_IsAccessorProperty(const RawCell* cell);
bool JS_IsUnset(const ScriptValue* cell);
bool JS_IsUnset(const RawCell* cell);

ObjectGetOwnPropertyHook JS_FindGetOwnHook(KKObjectBase* object);
ObjectDefineOwnPropertyHook JS_FindDefineHook(KKObjectBase* object);
ObjectDeletePropertyHook JS_FindDeleteHook(KKObjectBase* object);

// A property name as code that names it again and again keeps it: the name
// and the slot ids it stands for, found once per state of the name tables.
//   static JSPropertyCell p_hp{"hp"};
//   JS_GetPropertyCell(object, &out, p_hp);
struct JSPropertyCell {
    const char* name;
    int32_t ids[2] = {-1, -1};     // the instance names, the global object's own names
    uint32_t stamps[2] = {0, 0};   // VarName_Stamp when found; 0 not yet
};
void JS_GetPropertyCell(KKObjectBase* object, ScriptValue* outValue, JSPropertyCell& cell);
bool JS_PutPropertyCell(KKObjectBase* object, const ScriptValue* value, JSPropertyCell& cell, bool strict);

// The look-ups hand out a raw copy of the property's cell, unset when there
// is none.
void JS_GetOwnProperty(KKObjectBase* object, RawCell* outCell, const char* name);
void JS_FindProperty(KKObjectBase* object, RawCell* outCell, const char* name);
// Whether the object or one of its prototypes has the property (whatever
// its value, undefined included).
bool JS_HasProperty(KKObjectBase* object, const char* name);
void JS_GetProperty(KKObjectBase* object, ScriptValue* outValue, const char* name);
bool JS_CanPut(KKObjectBase* object, const char* name);
bool JS_PutProperty(KKObjectBase* object, const ScriptValue* value, const char* name, bool strict);
int JS_PutThroughPrototypes(KKObjectBase* object, const char* name, ScriptValue* cell, bool throwFlag);
// Deletes through the object's delete hook (or the default); out is a bool.
void JS_DeleteProperty(KKObjectBase* object, ScriptValue* out, const char* name, bool strict);

void JS_DefaultGetOwnProperty(KKObjectBase* object, RawCell* outCell, const char* name);
int JS_DefaultDefineOwnProperty(KKObjectBase* object, const char* name, ScriptValue* cell, bool throwFlag);
void JS_DefaultDeleteProperty(KKObjectBase* object, ScriptValue* out, const char* name, bool strict);

void JS_FromPropertyDescriptor(ScriptValue* out, const RawCell* cell);
int JS_ToPropertyDescriptor(ScriptValue* outCell, const ScriptValue* value);

// A new AccessorPair (object kind 2) with unset getter and setter cells.
KKObjectBase* JS_NewAccessorPair();
// Plain object with the default hooks and Object.prototype.
KKObjectBase* JS_NewPlainObject(ScriptValue* out);
// An object with "constructor" = owner (attributes 6) and prototype
// Object.prototype, stored in owner's hidden prototype cell with attributes.
void JS_SetBackLink(KKObjectBase* owner, const char* className, uint32_t attributes);
KKObjectBase* JS_NewArrayObject(ScriptValue* out, uint32_t length);
KKObjectBase* JS_ElementStoreOf(KKObjectBase* object);
void JS_ArrayLengthGet(ScriptValue* out, KKObjectBase* object, KKObjectBase* other, int argc, ScriptValue* args);
void JS_ArrayLengthSet(ScriptValue* out, KKObjectBase* object, KKObjectBase* other, int argc, ScriptValue* args);
bool JS_ElementStorePut(KKObjectBase* store, uint32_t index, const ScriptValue* value);
// An element store's length, and the cell at a position: null past the
// store's cells, where every position is a hole (or past the length).
uint32_t JS_ElementStoreLength(const KKObjectBase* store);
ScriptValue* JS_ElementStoreCell(KKObjectBase* store, uint32_t index);
void JS_CreateArguments(ScriptValue* out, KKObjectBase* callee, int argc, const ScriptValue* args,
                        bool skipCallee);
bool JS_IsPrimitive(const ScriptValue* value);

// Index access of Array and Arguments objects.
bool JS_GetElement(const ScriptValue* objectValue, const ScriptValue* key, ScriptValue* out);
bool JS_PutElement(const ScriptValue* objectValue, const ScriptValue* key, const ScriptValue* value);
void JS_ArrayGetOwnProperty(KKObjectBase* array, RawCell* outCell, const char* name);
int JS_ArrayDefineOwnProperty(KKObjectBase* array, const char* name, ScriptValue* cell, bool throwFlag);
bool JS_ArrayDefineByName(KKObjectBase* array, const ScriptValue* value, const char* name);
void JS_ArgumentsGetOwnProperty(KKObjectBase* arguments, RawCell* outCell, const char* name);
bool JS_ArgumentsPutByName(KKObjectBase* arguments, const ScriptValue* value, const char* name);

// For-in enumeration.
// Held by an iterator value (kind 14), it is shared by the value's copies
// and goes with the last of them.
struct JS_ForInIterator : IValueShared {
    KKObjectBase* object = nullptr;
    int32_t state = 0; // 0 own named properties, 1 elements, 2 own part finished
    int32_t position = 0;
    uint32_t mask = 0;
    bool walkPrototypes = false;
    bool showInternal = false;
    KKObjectBase* origin = nullptr;
    JS_ForInIterator* prototypeIterator = nullptr;

    ~JS_ForInIterator();
};
void JS_ForInIteratorInit(JS_ForInIterator* iterator, KKObjectBase* object, uint32_t mask);
// outCell is a raw copy of the step's cell.
bool JS_ForInIteratorStep(JS_ForInIterator* iterator, ScriptValue* outName, RawCell* outCell);
bool JS_ForInIteratorNext(JS_ForInIterator* iterator, ScriptValue* outName);

// --- conversions --------------------------------------------------------------------
constexpr uint32_t JS_HINT_NUMBER = VALUE_REAL;
constexpr uint32_t JS_HINT_STRING = VALUE_STRING;
constexpr uint32_t JS_HINT_NONE = VALUE_UNDEFINED;

double JS_NaN();
int F_JS_ToPrimitive(ScriptValue* out, const ScriptValue* value, uint32_t hint);
int JS_Object_DefaultValue(KKObjectBase* object, ScriptValue* out, uint32_t hint);
int F_JS_ToNumber(ScriptValue* out, const ScriptValue* value);
// The number a text reads as (the string case of F_JS_ToNumber).
double JS_TextToNumber(const char* text);
int F_JS_ToString(ScriptValue* out, const ScriptValue* value);
int F_JS_ToObject(ScriptValue* out, const ScriptValue* value);
int JS_ToObjectForCall(ScriptValue* out, KKObjectBase* self, KKObjectBase* other, int argc, const ScriptValue* value);
int JS_ToObjectForDefine(ScriptValue* out, const ScriptValue* value);
bool JS_ToBoolean(const ScriptValue* value);
double F_JS_ToInteger(const ScriptValue* value);
int F_JS_ToInt32(ScriptValue* out, const ScriptValue* value);
int F_JS_ToUint32(ScriptValue* out, const ScriptValue* value);
bool JS_IsCallable(const ScriptValue* value);
bool JS_IsCallable(const RawCell* cell);
// A wrapper object of class "Number", "String" or "Boolean" holding the
// value as "[[PrimitiveValue]]".
void JS_NewPrimitiveWrapper(ScriptValue* out, const char* className, KKObjectBase* prototype,
                            const ScriptValue* value);
void JS_NewBooleanObject(ScriptValue* out, bool b);

// --- calls -----------------------------------------------------------------------------
int JS_Call(KKObjectBase* self, ScriptValue* result, KKObjectBase* function, int argc, ScriptValue* args);
int ScriptValue_CallMethod(KKObjectBase* self, ScriptValue* result, const ScriptValue* value, int argc,
                           ScriptValue* args);
void JS_CallGetter(KKObjectBase* self, ScriptValue* result, const ScriptValue* accessorCell);
void JS_CallGetter(KKObjectBase* self, ScriptValue* result, const RawCell* accessorCell);
void JS_CallSetter(KKObjectBase* self, const ScriptValue* value, const ScriptValue* accessorCell);
void JS_CallSetter(KKObjectBase* self, const ScriptValue* value, const RawCell* accessorCell);
void JS_DefaultConstruct(ScriptValue* result, KKObjectBase* function, KKObjectBase* other, int argc,
                         ScriptValue* args);
int JS_HasInstance(KKObjectBase* function, const ScriptValue* value);
bool JS_HasInstanceRoutine(KKObjectBase* function, ScriptValue* value);
void JS_EmptyFunction(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc, ScriptValue* args);
void JS_BoundFunctionRefusal(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc,
                             ScriptValue* args);
// Built-in variable accessors wrapped in "[[Call_Cpp_Builtin]]" function
// objects: the getter writes the variable of self into out (preset unset),
// the setter takes a value (the shapes of the built-in variable table).
using JS_CppGetter = bool (*)(CInstance* self, int32_t arrayIndex, ScriptValue* out);
using JS_CppSetter = bool (*)(CInstance* self, int32_t arrayIndex, const ScriptValue* value);
// A "[[Call_Cpp_Builtin]]" function object holding accessor (a JS_CppGetter
// or JS_CppSetter; the getter or setter cell it lands in says which).
CScriptRef* JS_MakeCppBuiltinFunction(void* accessor, int32_t length);
// A pair of "[[Call_Cpp_Builtin]]" functions; a null routine leaves its cell unset.
KKObjectBase* JS_MakeCppAccessorPair(JS_CppGetter getter, JS_CppSetter setter);
// A pair of ordinary native functions ("length" 0 each).
KKObjectBase* JS_MakeNativeAccessorPair(NativeCallRoutine getter, NativeCallRoutine setter);
void JS_CppBuiltinConstruct(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc,
                            ScriptValue* args);
// The "resource" object of the global object: every resource name of the
// loaded game to its index.
void ResourceObject_Create();
// The interpreter's entry for code entries with bytecode; until one is
// installed such code does not run.
using JS_ExecuteCodeRoutine = bool (*)(CCode* code, KKObjectBase* self, KKObjectBase* other, ScriptValue* result,
                                      KKObjectBase* locals, int argc, ScriptValue* args, KKObjectBase* arguments);
void JS_SetExecuteCode(JS_ExecuteCodeRoutine routine);
// Locals size of a call (the process-wide locals size).
void JS_SetLocalsSize(int32_t slots);

// --- exceptions ----------------------------------------------------------------------
struct VMFrame;
struct JS_PendingException {
    ScriptValue value;
    bool pending = false;
    bool unwinding = false;
    VMFrame* redirected = nullptr;
    uint8_t* stackPosition = nullptr;
};
JS_PendingException& JS_Pending();
// A throw is on its way out of the running code: a frame has still to take
// the value, or no frame had a handler. False inside a catch or finally body.
bool JS_ExceptionInFlight();
void JS_ResetExceptions();
void JS_Throw(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_ThrowValue(const ScriptValue* value);
void JS_DispatchException();
void JS_NewError(const char* name, KKObjectBase* prototype, ScriptValue* result, KKObjectBase* self,
                 KKObjectBase* other, int argc, ScriptValue* args);

// --- error kinds and set-up ------------------------------------------------------------
CScriptRef* JS_NewNativeFunction(JS_NativeRoutine routine, int32_t length, ConstructRoutine construct = nullptr);
KKObjectBase* JS_MakeErrorKind(const char* name, JS_NativeRoutine routine, KKObjectBase** outReference,
                               KKObjectBase* parent);
void JS_InitErrorKinds();
void JS_ThrowRangeError(const char* message);
void JS_ThrowReferenceError(const char* message);
void JS_ThrowSyntaxError(const char* message);
void JS_ThrowTypeError(const char* message);
void JS_ErrorToString(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc, ScriptValue* args);
void JS_RegisterHooks();
void JS_InitPrototypes();
// The collector's dispose hook and the scope chain's accessor hooks.
void JS_InstallRuntimeHooks();

// The initialisers JS_InitPrototypes runs, in order; the library fills the
// slots that are still bare.
void JS_InitFunctionPrototype();
void JS_InitGlobalObject();
void JS_InitObjectPrototype();
void JS_InitArrayPrototype();
void JS_InitMath();
void JS_InitBooleanPrototype();
void JS_InitNumberPrototype();
void JS_InitStringPrototype();
void JS_InitDatePrototype();
void JS_InitRegExpPrototype();
void JS_InitJSON();

// --- library routines other parts call -------------------------------------------------
bool JS_IsMethodObject(const KKObjectBase* object);
void JS_Unimplemented(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc, ScriptValue* args);
// The Array constructor's routine (called and constructed alike).
void JS_ArrayConstruct(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc, ScriptValue* args);
// String used with new, and a String object of a text value.
void JS_StringConstruct(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc, ScriptValue* args);
void JS_NewStringObject(ScriptValue* result, const ScriptValue* text);
void JS_NumberCall(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc, ScriptValue* args);
void JS_NumberConstruct(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc, ScriptValue* args);
// Sorting of element-store cells: comparison results -1, 0, 1, or the
// failure codes JS_SORT_EXCEPTION (an exception is pending),
// JS_SORT_NOT_CONVERTED and JS_SORT_ARRAY_RESIZED (a comparison moved or cut
// the cells being sorted; Array.prototype.sort then ends quietly).
constexpr int JS_SORT_EXCEPTION = -4;
constexpr int JS_SORT_NOT_CONVERTED = -5;
constexpr int JS_SORT_ARRAY_RESIZED = -6;
using JS_SortCompare = int (*)(const ScriptValue* argument, const ScriptValue* a, const ScriptValue* b);
int JS_QuickSortCells(ScriptValue* cells, int32_t lo, int32_t hi, const ScriptValue* argument, JS_SortCompare compare);
int JS_SortCompareDefault(const ScriptValue* argument, const ScriptValue* a, const ScriptValue* b);
int JS_SortCompareUser(const ScriptValue* function, const ScriptValue* a, const ScriptValue* b);

// --- equality ---------------------------------------------------------------------------
bool JS_TypesDiffer(uint32_t kindX, uint32_t kindY);
bool JS_StrictEquality(const ScriptValue* x, const ScriptValue* y);
int JS_AbstractEquality(ScriptValue* result, const ScriptValue* x, const ScriptValue* y);
int JS_AbstractRelational(ScriptValue* result, const ScriptValue* x, const ScriptValue* y, bool leftFirst);
