// The global object as the library fills it: undefined, NaN and Infinity,
// the global functions (isNaN, isFinite, parseInt, parseFloat; the URI
// functions refuse), "global", and the bx object through which object code
// reaches every built-in function, named constant and global built-in
// variable of the runner. The global object's scope link (not its
// prototype, which is Object.prototype) leads to bx, so a scope walk goes
// on from the global object to bx.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_NumberText.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace jsglobal {

// Tab, line feed, form feed, carriage return and space; not vertical tab.
bool IsNumberSpace(char c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

void IsNaN(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    ScriptValue n;
    F_JS_ToNumber(&n, &a[0]);
    ScriptValue_SetBool(result, std::isnan(n.real));
}

void IsFinite(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    ScriptValue n;
    F_JS_ToNumber(&n, &a[0]);
    ScriptValue_SetBool(result, std::isfinite(n.real));
}

// The first argument as text; false (with the TypeError thrown when the
// conversion was refused) when there is none.
bool ArgumentText(const ScriptValue* args, ScriptValue* holder, const char** text, const char* refusal) {
    const int status = JS_ToText(&args[0], holder, text);
    if (status == JS_NOT_POSSIBLE) JS_ThrowTypeError(refusal);
    return status == JS_DONE;
}

void ParseInt(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    if (argc < 1) {
        ScriptValue_SetReal(result, JS_NaN());
        return;
    }
    const BuiltinArgs<2> a(argc, args);
    ScriptValue holder;
    const char* s = nullptr;
    if (!ArgumentText(a, &holder, &s, "parseInt expects a string as the first argument")) return;
    while (IsNumberSpace(*s))
        ++s;
    int32_t sign = 1;
    if (*s == '-') {
        sign = -1;
        ++s;
    } else if (*s == '+') {
        ++s;
    }
    ScriptValue radixValue;
    F_JS_ToInt32(&radixValue, &a[1]);
    // The radix is tested as the real it is: ToInt32 gives 2147483648 for
    // 2^31, which no int32 holds.
    const double r = radixValue.Kind() == VALUE_REAL ? radixValue.real : 0;
    int32_t radix = 10;
    const bool hexPrefix = s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    if (r == 0) {
        if (hexPrefix) {
            radix = 16;
            s += 2;
        }
    } else if (!(r >= 2 && r <= 36)) {
        ScriptValue_SetReal(result, JS_NaN());
        return;
    } else {
        radix = static_cast<int32_t>(r);
        if (radix == 16 && hexPrefix) s += 2;
    }
    int digit = NumberText_DigitValue(static_cast<unsigned char>(*s), radix);
    if (digit < 0) {
        ScriptValue_SetReal(result, JS_NaN());
        return;
    }
    uint32_t v = 0; // 32-bit arithmetic, wrapping as the Part says
    for (; (digit = NumberText_DigitValue(static_cast<unsigned char>(*s), radix)) >= 0; ++s)
        v = v * static_cast<uint32_t>(radix) + static_cast<uint32_t>(digit);
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(sign) * v);
    ScriptValue_SetReal(result, product);
}

void ParseFloat(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    if (argc < 1) {
        ScriptValue_SetReal(result, JS_NaN());
        return;
    }
    ScriptValue holder;
    const char* s = nullptr;
    if (!ArgumentText(args, &holder, &s, "parseFloat expects a string as the first argument")) return;
    while (IsNumberSpace(*s))
        ++s;
    char* end = nullptr;
    errno = 0;
    const double x = std::strtod(s, &end);
    const bool overflow = errno == ERANGE && std::isinf(x);
    ScriptValue_SetReal(result, end == s || overflow ? JS_NaN() : x);
}

// A bx property: a function object calling the built-in with its own shape.
KKObjectBase* BuiltinFunctionObject(const BuiltinFunction& entry) {
    CScriptRef* f = JS_NewNativeFunction(nullptr, entry.argumentCount);
    f->builtinCall = entry.callback;
    return f;
}

void FillBx(KKObjectBase* bx) {
    GC_PushContext(bx);
    for (int32_t i = 0; i < Builtin_Count(); ++i) {
        const BuiltinFunction* entry = Builtin_Entry(i);
        if (entry != nullptr && entry->callback != nullptr)
            JS_BindObject(bx, entry->name, BuiltinFunctionObject(*entry), JS_PROP_ENUMERABLE);
    }
    for (int32_t i = 0; i < ConstantTable_Count(); ++i) {
        const char* name = ConstantTable_NameAt(i);
        const ScriptValue* value = ConstantTable_ValueAt(i);
        if (name == nullptr || value == nullptr || std::strcmp(name, "global") == 0) continue;
        JS_BindValue(bx, name, value, JS_PROP_ENUMERABLE);
    }
    for (int32_t i = 0; i < g_BuiltinVarCount; ++i) {
        const BuiltinVariable& v = g_BuiltinVars[i];
        if (v.name == nullptr || !BuiltinVar_IsGlobalName(v.name)) continue;
        JS_BindObject(bx, v.name, JS_MakeCppAccessorPair(v.getter, v.setter), JS_PROP_ENUMERABLE);
    }
    GC_PopContext();
}

} // namespace jsglobal

void JS_Unimplemented(ScriptValue*, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    JS_ThrowReferenceError("unimplemented function");
}

void JS_InitGlobalObject() {
    JS_Prototypes& protos = JS_Protos();
    if (protos.global == nullptr) protos.global = GC_GlobalObject();
    KKObjectBase* global = protos.global;
    if (global == nullptr) return;
    GC_PushContext(global);
    ScriptValue v;
    JS_BindValue(global, "undefined", &v, 0);
    ScriptValue_SetReal(&v, JS_NaN());
    JS_BindValue(global, "NaN", &v, 0);
    ScriptValue_SetReal(&v, HUGE_VAL);
    JS_BindValue(global, "Infinity", &v, 0);
    JS_BindMethod(global, "isNaN", jsglobal::IsNaN, 0, kJSMethodFlags);
    JS_BindMethod(global, "isFinite", jsglobal::IsFinite, 0, kJSMethodFlags);
    JS_BindMethod(global, "parseInt", jsglobal::ParseInt, 0, kJSMethodFlags);
    JS_BindMethod(global, "parseFloat", jsglobal::ParseFloat, 0, kJSMethodFlags);
    for (const char* name : {"decodeURI", "decodeURIComponent", "encodeURI", "encodeURIComponent"})
        JS_BindMethod(global, name, JS_Unimplemented, 0, kJSMethodFlags);
    global->className = "Object";
    global->flags |= OBJECT_FLAG_EXTENSIBLE;
    JS_SetDefaultHooks(global);
    ScriptValue made;
    KKObjectBase* bx = JS_NewPlainObject(&made);
    protos.bxObject = bx;
    jsglobal::FillBx(bx);
    JS_BindObject(global, "bx", bx, JS_PROP_ENUMERABLE);
    JS_BindObject(global, "global", global, JS_PROP_ENUMERABLE);
    // The scope chain goes on from the global object to bx and ends there;
    // the Object initialiser makes Object.prototype the prototype of both.
    global->SetOuterScope(bx);
    bx->SetOuterScope(nullptr);
    JS_SetPrototypeOf(bx, nullptr);
    GC_PopContext();
}
