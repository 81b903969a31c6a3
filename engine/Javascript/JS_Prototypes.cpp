// Set-up of the prototype library: the built-in function object pattern,
// the creation order of the prototypes, and the seven error kinds with
// Error.prototype.toString.
//
// The library's initialisers fill the slots of the creation order, one file
// per constructor family (JS_FunctionObject, JS_GlobalObject, JS_ObjectObject,
// JS_ArrayPrototype, JS_StringObject, JS_MathObject, JS_BooleanObject,
// JS_NumberObject, JS_DateObject, JS_RegExpObject, JS_JsonObject); the
// pattern each follows is described in JS_Internal.h.
#include <string>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

// The one instance behind JS_Protos and JS_GlobalObject. A pointer in it stays null until the
// initialiser that fills it has run, so code that reads a prototype during set-up depends on the
// creation order.
JS_Prototypes g_protos;

// Hidden ids of the global object under which the library's references are
// held (below the two hidden cells every object may have).
constexpr int32_t kHeldReferenceBase = -100;

constexpr uint32_t kMethodFlags = kJSMethodFlags;

// Stamps out one native routine per error kind, since the native call signature has no room for a
// name or a prototype. Reference is a pointer to member, so the prototype is looked up in g_protos
// at each call. The routine can therefore be named in a table before the prototype exists.
template <const char* Name, KKObjectBase* JS_Prototypes::*Reference>
void ErrorConstructor(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc, ScriptValue* args) {
    JS_NewError(Name, g_protos.*Reference, result, self, other, argc, args);
}

// These are named arrays because a string literal cannot be a template argument, while an array
// with static storage can.
constexpr char kError[] = "Error";
constexpr char kEvalError[] = "EvalError";
constexpr char kRangeError[] = "RangeError";
constexpr char kReferenceError[] = "ReferenceError";
constexpr char kSyntaxError[] = "SyntaxError";
constexpr char kTypeError[] = "TypeError";
constexpr char kURIError[] = "URIError";

} // namespace

JS_Prototypes& JS_Protos() {
    return g_protos;
}

KKObjectBase* JS_GlobalObject() {
    return g_protos.global;
}

// The prototype link is copied from g_protos at this moment and is not updated later, so the
// function prototype must be in place before library functions are built. That is why its
// initialiser comes first in JS_InitPrototypes.
CScriptRef* JS_NewNativeFunction(JS_NativeRoutine routine, int32_t length, ConstructRoutine construct) {
    ScriptValue value;
    ScriptValue_MakeMethodObject(&value);
    auto* f = static_cast<CScriptRef*>(value.obj);
    JS_SetPrototypeOf(f, g_protos.functionPrototype);
    f->flags |= OBJECT_FLAG_EXTENSIBLE;
    f->className = "Function";
    JS_SetDefaultHooks(f);
    f->nativeCall = routine;
    f->hasInstance = JS_HasInstanceRoutine;
    f->construct = construct;
    f->AddInt("length", length, 0);
    return f;
}

// --- shared building blocks ------------------------------------------------------------

void JS_SetDefaultHooks(KKObjectBase* object) {
    object->getOwnProperty = JS_DefaultGetOwnProperty;
    object->deleteProperty = JS_DefaultDeleteProperty;
    object->defineOwnProperty = JS_DefaultDefineOwnProperty;
}

KKObjectBase* JS_NewPrototypeObject(const char* className, KKObjectBase* parent) {
    ScriptValue value;
    KKObjectBase* p = JS_NewPlainObject(&value);
    p->className = className;
    JS_SetPrototypeOf(p, parent);
    p->flags |= OBJECT_FLAG_EXTENSIBLE;
    return p;
}

// A null or non-extensible owner is skipped silently, even if it already has a property of that
// name. A null object is stored as an object cell with a null pointer.
void JS_BindObject(KKObjectBase* owner, const char* name, KKObjectBase* object, uint32_t flags) {
    if (owner == nullptr || !owner->IsExtensible()) return;
    ScriptValue* cell = owner->GetSlot(VarName_GlobalId(owner, name));
    // The old content is released before the cell is overwritten; afterwards its pointer would be
    // lost.
    ScriptValue_Free(cell);
    cell->obj = object;
    cell->kind = VALUE_OBJECT;
    cell->flags = flags;
    // The cell is written directly, not through an assignment, so the collector has to be told of
    // the new reference from owner to object.
    if (object != nullptr) GC_WriteBarrier(owner, object);
}

void JS_BindValue(KKObjectBase* owner, const char* name, const ScriptValue* value, uint32_t flags) {
    if (owner == nullptr || !owner->IsExtensible()) return;
    ScriptValue* cell = owner->GetSlot(VarName_GlobalId(owner, name));
    // Release and copy both run with the owner as the collector's context; the pop below must stay
    // paired with this push on every path.
    GC_PushContext(owner);
    ScriptValue_Free(cell);
    *cell = *value;
    // Set after the copy, so that the caller's flags win over any the assignment brought along.
    cell->flags = flags;
    GC_PopContext();
}

// The new function is returned even when JS_BindObject refuses the owner; in that case no property
// refers to it.
CScriptRef* JS_BindMethod(KKObjectBase* owner, const char* name, NativeCallRoutine routine, int32_t length,
                          uint32_t flags) {
    CScriptRef* f = JS_NewNativeFunction(routine, length);
    JS_BindObject(owner, name, f, flags);
    return f;
}

bool JS_IsArrayObject(const KKObjectBase* object) {
    return object != nullptr && object->objectClass == OBJECT_CLASS_ARRAY && JS_ClassIs(object, "Array");
}

// The text is obtained from holder, so holder must outlive its use. On failure the text is "" and
// not null; only the returned status tells that apart from a value that converts to an empty
// string.
int JS_ToText(const ScriptValue* value, ScriptValue* holder, const char** text) {
    const int status = F_JS_ToString(holder, value);
    const char* t = status == JS_DONE ? ScriptValue_GetText(holder) : nullptr;
    *text = t != nullptr ? t : "";
    return status;
}

void JS_InitPrototypes() {
    // Clears every pointer first, so a repeated run does not start from the objects of the
    // previous one.
    g_protos = JS_Prototypes{};
    using Initialiser = void (*)();
    // Function, global object, Object, Array, String, Math, Boolean, error
    // kinds, Number, Date, RegExp, JSON.
    const Initialiser kOrder[] = {
        JS_InitFunctionPrototype, JS_InitGlobalObject, JS_InitObjectPrototype, JS_InitArrayPrototype,
        JS_InitStringPrototype,   JS_InitMath,         JS_InitBooleanPrototype, JS_InitErrorKinds,
        JS_InitNumberPrototype,   JS_InitDatePrototype, JS_InitRegExpPrototype, JS_InitJSON,
    };
    // Order matters: the error kinds, for example, need the function prototype for their
    // constructors and the object prototype as the parent of Error.
    for (Initialiser init : kOrder)
        if (init != nullptr) init();
    // From here struct "dispose" members and accessor cells of the scope
    // chain work through this runtime.
    JS_InstallRuntimeHooks();
    // The global object holds the library's references under hidden ids, so
    // the collector keeps every prototype alive while the game runs.
    KKObjectBase* const held[] = {
        g_protos.functionPrototype,      g_protos.objectPrototype,         g_protos.arrayPrototype,
        g_protos.booleanPrototype,       g_protos.numberPrototype,         g_protos.stringPrototype,
        g_protos.errorPrototype,         g_protos.evalErrorPrototype,      g_protos.rangeErrorPrototype,
        g_protos.referenceErrorPrototype, g_protos.syntaxErrorPrototype,   g_protos.typeErrorPrototype,
        g_protos.uriErrorPrototype,      g_protos.mathObject,              g_protos.bxObject,
        g_protos.objectConstructor,      g_protos.datePrototype,           g_protos.regExpPrototype,
        g_protos.jsonObject,
    };
    if (g_protos.global == nullptr) return;
    // Ids count downwards from the base: entry 0 gets -100 and the last of the 19 entries, at
    // index 18, gets -118. A null entry leaves its id unused and does not shift the others.
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof held / sizeof held[0]); ++i)
        if (held[i] != nullptr) JS_SetHiddenObject(g_protos.global, static_cast<HiddenSlot>(kHeldReferenceBase - i), held[i], 0);
}

// --- error kinds -------------------------------------------------------------------------

KKObjectBase* JS_MakeErrorKind(const char* name, JS_NativeRoutine routine, KKObjectBase** outReference,
                               KKObjectBase* parent) {
    ScriptValue value;
    KKObjectBase* p = JS_NewPlainObject(&value);
    *outReference = p;
    p->className = "[[Error]]";
    JS_SetPrototypeOf(p, parent);
    // Must precede the bindings below, because JS_BindObject ignores an owner that is not
    // extensible.
    p->flags |= OBJECT_FLAG_EXTENSIBLE;
    p->AddString("name", name, kMethodFlags);
    // The empty default makes an error without a message of its own print as its name alone.
    p->AddString("message", "", kMethodFlags);
    JS_BindObject(p, "toString", JS_NewNativeFunction(JS_ErrorToString, 0), kMethodFlags);
    // The same routine serves as call and construct hook, so calling the constructor with or
    // without new ends in JS_NewError.
    CScriptRef* constructor = JS_NewNativeFunction(routine, 0, routine);
    JS_BindObject(p, "constructor", constructor, 0);
    // Closes the loop between the two objects: the prototype names its constructor, and the
    // constructor reaches the prototype through the hidden slot.
    JS_SetHiddenObject(constructor, HIDDEN_SLOT_PROTOTYPE, p, kMethodFlags);
    return constructor;
}

void JS_InitErrorKinds() {
    struct Kind {
        const char* name;
        JS_NativeRoutine routine;
        KKObjectBase** reference;
    };
    // In each row the template's member and the address must name the same field: JS_MakeErrorKind
    // writes the prototype through the address, and the routine reads it back through the member.
    // Error must stay in row 0.
    const Kind kinds[] = {
        {kError, ErrorConstructor<kError, &JS_Prototypes::errorPrototype>, &g_protos.errorPrototype},
        {kEvalError, ErrorConstructor<kEvalError, &JS_Prototypes::evalErrorPrototype>, &g_protos.evalErrorPrototype},
        {kRangeError, ErrorConstructor<kRangeError, &JS_Prototypes::rangeErrorPrototype>,
         &g_protos.rangeErrorPrototype},
        {kReferenceError, ErrorConstructor<kReferenceError, &JS_Prototypes::referenceErrorPrototype>,
         &g_protos.referenceErrorPrototype},
        {kSyntaxError, ErrorConstructor<kSyntaxError, &JS_Prototypes::syntaxErrorPrototype>,
         &g_protos.syntaxErrorPrototype},
        {kTypeError, ErrorConstructor<kTypeError, &JS_Prototypes::typeErrorPrototype>, &g_protos.typeErrorPrototype},
        {kURIError, ErrorConstructor<kURIError, &JS_Prototypes::uriErrorPrototype>, &g_protos.uriErrorPrototype},
    };
    KKObjectBase* constructors[7] = {};
    for (int i = 0; i < 7; ++i) {
        // Read inside the loop on purpose: pass 0 fills errorPrototype, which passes 1 to 6 then
        // use as parent.
        KKObjectBase* parent = i == 0 ? g_protos.objectPrototype : g_protos.errorPrototype;
        constructors[i] = JS_MakeErrorKind(kinds[i].name, kinds[i].routine, kinds[i].reference, parent);
    }
    for (int i = 0; i < 7; ++i)
        JS_BindObject(g_protos.global, kinds[i].name, constructors[i], 0);
}

void JS_ErrorToString(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    if (!JS_ClassIs(self, "Error")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    // Returns a std::string because the converted text belongs to a local value that ends with the
    // lambda. An absent property is turned into undefined before conversion.
    auto text = [self](const char* property) {
        ScriptValue value, converted;
        JS_GetProperty(self, &value, property);
        if (JS_IsUnset(&value)) ScriptValue_SetUndefined(&value);
        F_JS_ToString(&converted, &value);
        const char* t = ScriptValue_GetText(&converted);
        return std::string(t != nullptr ? t : "");
    };
    const std::string name = text("name");
    const std::string message = text("message");
    // With name "TypeError" and message "bad" the result is "TypeError: bad". If either part is
    // empty the other stands alone without the colon, and if both are empty the result is an empty
    // string.
    if (name.empty()) ScriptValue_SetString(result, message.c_str());
    else if (message.empty()) ScriptValue_SetString(result, name.c_str());
    else ScriptValue_SetString(result, (name + ": " + message).c_str());
}
