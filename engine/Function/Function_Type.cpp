// Type tests and conversions of the maths family.
//
// What must stay true: the kind tests compare the whole 32-bit kind word, so
// a value with anything above the low 24 bits passes none of them; their
// results are reals 0 or 1, not bools.
#include <cmath>
#include <cstring>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Print.h"
#include "engine/Function/Function_Math.h"
#include "engine/Function/Function_MathInternal.h"

namespace {

// Shared body of the is_ built-ins. It compares the stored kind word as it stands, unlike F_real,
// which goes through Kind(), so replacing one with the other changes which values pass.
void KindTest(ScriptValue& result, int argc, ScriptValue* args, uint32_t kind) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, a[0].kind == kind ? 1.0 : 0.0);
}

} // namespace

char* ScriptValue_ToNewText(const ScriptValue* value) {
    // The text is printed into a temporary block first because its length is known only
    // afterwards. The result is then sized to fit: "12.50" takes 6 bytes, the terminator included.
    // The caller owns that block and releases it with CString_Free.
    char* printed = ScriptValue_PrintToBlock(value, 256);
    size_t n = std::strlen(printed) + 1;
    char* text = CString_Alloc(n);
    std::memcpy(text, printed, n);
    CString_Free(printed);
    return text;
}

KK_BUILTIN(F_is_real) {
    KindTest(result, argc, args, VALUE_REAL);
}
KK_BUILTIN(F_is_string) {
    KindTest(result, argc, args, VALUE_STRING);
}
KK_BUILTIN(F_is_array) {
    KindTest(result, argc, args, VALUE_ARRAY);
}
KK_BUILTIN(F_is_ptr) {
    KindTest(result, argc, args, VALUE_PTR);
}
KK_BUILTIN(F_is_vec3) {
    KindTest(result, argc, args, VALUE_VEC3);
}
KK_BUILTIN(F_is_undefined) {
    KindTest(result, argc, args, VALUE_UNDEFINED);
}
KK_BUILTIN(F_is_int32) {
    KindTest(result, argc, args, VALUE_INT32);
}
KK_BUILTIN(F_is_vec4) {
    KindTest(result, argc, args, VALUE_VEC4);
}
KK_BUILTIN(F_is_matrix) {
    KindTest(result, argc, args, VALUE_VEC44);
}
KK_BUILTIN(F_is_int64) {
    KindTest(result, argc, args, VALUE_INT64);
}
KK_BUILTIN(F_is_bool) {
    KindTest(result, argc, args, VALUE_BOOL);
}

KK_BUILTIN(F_is_nan) {
    BuiltinArgs<1> a(argc, args);
    // Tests the number that Arg_GetReal makes of the argument, not its kind, so the argument goes
    // through a conversion first.
    ScriptValue_SetReal(&result, std::isnan(Arg_GetReal(a, 0)) ? 1.0 : 0.0);
}

KK_BUILTIN(F_is_infinity) {
    BuiltinArgs<1> a(argc, args);
    // std::isinf accepts both infinities, so negative infinity also gives 1.
    ScriptValue_SetReal(&result, std::isinf(Arg_GetReal(a, 0)) ? 1.0 : 0.0);
}

KK_BUILTIN(F_typeof) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetString(&result, ScriptValue_KindName(&a[0]));
}

KK_BUILTIN(F_real) {
    BuiltinArgs<1> a(argc, args);
    const ScriptValue& value = a[0];
    // A value that is already a real is passed through directly; other kinds go through the
    // general conversion.
    ScriptValue_SetReal(&result, value.Kind() == VALUE_REAL ? value.real : ScriptValue_ToReal(&value));
}

KK_BUILTIN(F_bool) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetBool(&result, ScriptValue_ToBool(&a[0]));
}

KK_BUILTIN(F_int64) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetInt64(&result, ScriptValue_ToInt64(&a[0]));
}

KK_BUILTIN(F_ptr) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetPtr(&result, ScriptValue_ToPtr(&a[0]));
}

KK_BUILTIN(F_string) {
    BuiltinArgs<1> a(argc, args);
    // The printed block belongs to this function and must stay alive until the result has been set
    // from it.
    char* printed = ScriptValue_PrintToBlock(&a[0], 256);
    ScriptValue_SetString(&result, printed);
    CString_Free(printed);
}
