// Boolean.prototype (toString, valueOf) and the Boolean constructor: called
// it converts, constructed it wraps the bool in a Boolean object.
#include "engine/Function/Function_Args.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"

namespace jsboolean {

// The receiver check comes first because the primitive value is looked up on self; on a mismatch a
// TypeError is raised and result stays unwritten.
void ToString(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    if (self == nullptr || !JS_ClassIs(self, "Boolean")) {
        JS_ThrowTypeError("Boolean.toString : object is not a Boolean");
        return;
    }
    const ScriptValue* v = self->FindVariableByName("[[PrimitiveValue]]");
    // A missing or unset value still yields a string. Otherwise the stored real decides: 1 gives
    // "true", 0 gives "false".
    if (v == nullptr || JS_IsUnset(v)) ScriptValue_SetString(result, "unknown-bool");
    else ScriptValue_SetString(result, v->real != 0 ? "true" : "false");
}

void ValueOf(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    if (self == nullptr || !JS_ClassIs(self, "Boolean")) {
        JS_ThrowTypeError("Boolean.valueOf : object is not a Boolean");
        return;
    }
    const ScriptValue* v = self->FindVariableByName("[[PrimitiveValue]]");
    // Unlike toString, a missing or unset value leaves result as the caller passed it.
    if (v != nullptr && !JS_IsUnset(v)) ScriptValue_SetBool(result, v->real != 0);
}

void Called(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    // Testing argc first keeps args[0] from being read when there are no arguments, so Boolean()
    // gives false.
    ScriptValue_SetBool(result, argc > 0 && JS_ToBoolean(&args[0]));
}

void Constructed(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    JS_NewBooleanObject(result, argc > 0 && JS_ToBoolean(&args[0]));
}

} // namespace jsboolean

void JS_InitBooleanPrototype() {
    // JS_Protos().objectPrototype is read here, so it must be set before this runs.
    KKObjectBase* p = JS_NewPrototypeObject("Boolean", JS_Protos().objectPrototype);
    JS_Protos().booleanPrototype = p;
    p->AddBool("[[PrimitiveValue]]", false, 0);
    JS_BindMethod(p, "toString", jsboolean::ToString, 0, 0);
    JS_BindMethod(p, "valueOf", jsboolean::ValueOf, 0, 0);
    CScriptRef* constructor = JS_NewNativeFunction(jsboolean::Called, 0, jsboolean::Constructed);
    JS_BindObject(p, "constructor", constructor, 0);
    // JS_HasInstance looks for this object along a value's prototype chain; with the slot empty it
    // returns 2 for objects.
    JS_SetHiddenObject(constructor, HIDDEN_SLOT_PROTOTYPE, p, kJSMethodFlags);
    JS_BindObject(JS_GlobalObject(), "Boolean", constructor, 0);
}
