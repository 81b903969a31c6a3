// The Number constructor, its five constants and Number.prototype with its
// six methods. A Number object keeps its number in "[[PrimitiveValue]]";
// Number.prototype is one itself, holding +0.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/Function/Function_Args.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_NumberText.h"
#include "engine/Javascript/JS_Runtime.h"

namespace jsnumber {

// Ample for the formats below: the longest toFixed text has a sign, 21 digits, a point and 20
// decimals, 43 characters in all.
constexpr int kTextSize = 256;

// The receiver's "[[PrimitiveValue]]" as a real; false (TypeError thrown
// with message) when it has none or, with a class check, is no Number.
bool Receiver(KKObjectBase* self, bool checkClass, const char* message, double* x) {
    // toString, toLocaleString and valueOf ask for the class check; toFixed, toExponential and
    // toPrecision do not, and take any object that has the value cell. A null receiver is treated
    // like one without the cell.
    const ScriptValue* v = self != nullptr && (!checkClass || JS_ClassIs(self, "Number"))
                               ? self->FindVariableByName("[[PrimitiveValue]]")
                               : nullptr;
    if (v == nullptr || JS_IsUnset(v)) {
        JS_ThrowTypeError(message);
        return false;
    }
    switch (v->Kind()) {
    case VALUE_INT32:
        *x = v->i32;
        break;
    case VALUE_INT64:
        *x = static_cast<double>(v->i64);
        break;
    // Number objects made in this file arrive here, because their value is stored with AddReal.
    default:
        *x = v->real;
        break;
    }
    return true;
}

void SetText(ScriptValue* result, const char* text) {
    ScriptValue_SetString(result, text);
}

// Goes through the runtime's own string conversion, so the text, including that of NaN and the
// infinities, is the same as when a script converts the number to a string.
void SetShortest(ScriptValue* result, double x) {
    ScriptValue n, text;
    ScriptValue_SetReal(&n, x);
    F_JS_ToString(&text, &n);
    *result = text;
}

// A digit count argument: ToInteger, then a 32-bit integer.
int32_t Digits(const ScriptValue& argument) {
    const double d = F_JS_ToInteger(&argument);
    // Saturates so that a huge count cannot wrap into the accepted range: 1e10 becomes INT32_MAX,
    // and the callers' range checks then refuse it. The negated test also keeps a NaN away from
    // the cast.
    if (!(d > -2147483649.0 && d < 2147483648.0)) return d < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(d);
}

void ToString(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    double x = 0;
    if (!Receiver(self, true, "Cannot use Number.prototype.toString on an object which is not of type Number.", &x))
        return;
    int32_t radix = 10;
    if (argc == 1 && args[0].Kind() != VALUE_UNDEFINED) radix = Digits(args[0]);
    // Radix 10 takes the ordinary number text; the digit-by-digit path below serves the other
    // radixes only.
    if (radix == 10) {
        SetShortest(result, x);
        return;
    }
    if (radix < 2 || radix > 36) {
        JS_ThrowRangeError("Number.prototype.toString radix must be between 2 and 36 inclusive.");
        return;
    }
    // Infinities and NaN have no digits to produce. The test follows the radix check, so a radix
    // such as 40 throws even for NaN.
    if (std::isnan(x) || std::isinf(x)) {
        SetShortest(result, x);
        return;
    }
    std::string text;
    // The sign is written apart and the digits are made from the magnitude. For -2.5 in radix 2
    // the parts are "-", then "10" for the whole 2, then "." and "1" for the fraction 0.5, giving
    // "-10.1". Minus zero is not below 0 and gets no sign.
    if (x < 0) {
        text += '-';
        x = -x;
    }
    double whole = 0;
    const double fraction = std::modf(x, &whole);
    std::string digits(kRadixIntegerDigitsMax + 1, '\0');
    NumberText_IntegerDigits(whole, digits.data(), radix);
    // Appended through c_str() so that only the characters up to the terminator are taken, not the
    // whole buffer; the fraction reuses the same buffer afterwards.
    text += digits.c_str();
    if (fraction > 0) {
        NumberText_FractionDigits(fraction, digits.data(), radix);
        text += '.';
        text += digits.c_str();
    }
    // Caps the text at one character less than kRadixTextBufferSize.
    if (text.size() >= kRadixTextBufferSize) text.resize(kRadixTextBufferSize - 1);
    SetText(result, text.c_str());
}

void ToLocaleString(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    double x = 0;
    if (!Receiver(self, true, "NoMessage", &x)) return;
    SetShortest(result, x);
}

void ValueOf(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    double x = 0;
    if (!Receiver(self, true, "NoMessage", &x)) return;
    // The answer is a real even when the cell held an integer, since Receiver widens it to double.
    ScriptValue_SetReal(result, x);
}

void ToFixed(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    double x = 0;
    if (!Receiver(self, false, "NoMessage", &x)) return;
    const int32_t digits = argc > 0 ? Digits(args[0]) : 0;
    // Accepts 0 to 20. The check also bounds the precision given to snprintf and thereby the
    // length of the text.
    if (digits < 0 || digits > 20) {
        JS_ThrowRangeError("Number.prototype.toFixed fraction digits should be >= 1 and <= 20");
        return;
    }
    // Numbers from 1e21 up, and both infinities through fabs, use the ordinary text. This also
    // keeps the fixed form short enough for the buffer.
    if (std::isnan(x) || std::fabs(x) >= 1e21) {
        SetShortest(result, x);
        return;
    }
    char text[kTextSize] = {};
    std::snprintf(text, sizeof text, "%.*f", digits, x);
    SetText(result, text);
}

void ToExponential(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    double x = 0;
    if (!Receiver(self, false, "NoMessage", &x)) return;
    // A missing or undefined count means 5 decimals: 123456 gives "1.23456e+05", with the exponent
    // in C's form of at least two digits.
    const int32_t digits = argc > 0 && args[0].Kind() != VALUE_UNDEFINED ? Digits(args[0]) : 5;
    if (digits < 0 || digits > 20) {
        JS_ThrowRangeError("Number.prototype.toExponential fraction digits should be >= 1 and <= 20");
        return;
    }
    // Only NaN has a text of its own; an infinity is formatted ("inf").
    if (std::isnan(x)) {
        SetShortest(result, x);
        return;
    }
    char text[kTextSize] = {};
    std::snprintf(text, sizeof text, "%.*e", digits, x);
    SetText(result, text);
}

void ToPrecision(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    double x = 0;
    if (!Receiver(self, false, "NoMessage", &x)) return;
    // Without a precision this answers the same text as toString in radix 10.
    if (argc < 1 || args[0].Kind() == VALUE_UNDEFINED) {
        SetShortest(result, x);
        return;
    }
    const int32_t p = Digits(args[0]);
    if (p < 1 || p > 20) {
        JS_ThrowRangeError("Number.prototype.toPrecision fraction digits should be > 1 and <= 20");
        return;
    }
    if (std::isnan(x)) {
        SetShortest(result, x);
        return;
    }
    char text[kTextSize] = {};
    std::snprintf(text, sizeof text, "%.*g", p, x);
    const int length = static_cast<int>(std::strlen(text));
    // The %g format drops trailing zeros, so a short text without a point is printed again with
    // decimals. For 5 with p = 3 the first text is "5", its length is 1, and "%.2f" gives "5.00".
    if (p > length && std::strchr(text, '.') == nullptr)
        std::snprintf(text, sizeof text, "%.*f", p - length, x);
    SetText(result, text);
}

// JS_BindValue stores a copy, so the local value may end with this call. Attributes 0 make the
// constant fixed and unlisted.
void AddConstant(KKObjectBase* owner, const char* name, double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    JS_BindValue(owner, name, &v, 0);
}

} // namespace jsnumber

// Number(x) without new answers a plain number, not an object, and 0 when called with no argument.
// The conversion goes into a local first, so result is left alone when it fails.
void JS_NumberCall(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    if (argc < 1) {
        ScriptValue_SetReal(result, 0);
        return;
    }
    ScriptValue n;
    const int status = F_JS_ToNumber(&n, &args[0]);
    if (status == JS_NOT_POSSIBLE) {
        JS_ThrowTypeError("Could not convert to a number");
        return;
    }
    // An exception is already on its way here, so no second one is thrown over it.
    if (status == JS_EXCEPTION) return;
    *result = n;
}

// Reached through new. It starts from a plain object and turns it into a Number by class name,
// prototype and value cell; the class name is what Receiver checks. JS_InitNumberPrototype must
// have run, as the prototype is read from JS_Protos().
void JS_NumberConstruct(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    ScriptValue made;
    KKObjectBase* o = JS_NewPlainObject(&made);
    o->className = "Number";
    JS_SetPrototypeOf(o, JS_Protos().numberPrototype);
    double x = 0;
    if (argc > 0) {
        ScriptValue n;
        // A value that cannot become a number is held as NaN.
        x = F_JS_ToNumber(&n, &args[0]) == JS_DONE && n.Kind() == VALUE_REAL ? n.real : JS_NaN();
    }
    // Attributes 0 keep the value cell out of for-in loops.
    o->AddReal("[[PrimitiveValue]]", x, 0);
    *result = made;
}

// Needs objectPrototype to be in place already, because the new prototype is linked to it. The
// prototype is recorded in JS_Protos() before its methods are made.
void JS_InitNumberPrototype() {
    JS_Prototypes& protos = JS_Protos();
    KKObjectBase* p = JS_NewPrototypeObject("Number", protos.objectPrototype);
    protos.numberPrototype = p;
    JS_BindMethod(p, "toString", jsnumber::ToString, 0, kJSMethodFlags);
    JS_BindMethod(p, "toLocaleString", jsnumber::ToLocaleString, 0, kJSMethodFlags);
    JS_BindMethod(p, "valueOf", jsnumber::ValueOf, 0, kJSMethodFlags);
    JS_BindMethod(p, "toFixed", jsnumber::ToFixed, 1, kJSMethodFlags);
    JS_BindMethod(p, "toExponential", jsnumber::ToExponential, 1, kJSMethodFlags);
    JS_BindMethod(p, "toPrecision", jsnumber::ToPrecision, 1, kJSMethodFlags);
    // Gives the prototype a number of its own, so calling valueOf on Number.prototype itself
    // answers 0 where Receiver would otherwise throw.
    p->AddReal("[[PrimitiveValue]]", 0, 0);
    // One function carries two routines: an ordinary call runs JS_NumberCall, while the New hook
    // runs JS_NumberConstruct through the construct field.
    CScriptRef* constructor = JS_NewNativeFunction(JS_NumberCall, 0, JS_NumberConstruct);
    JS_BindObject(p, "constructor", constructor, 0);
    // Links the pair in the other direction: the prototype names its constructor, and the
    // constructor holds the prototype in a hidden cell.
    JS_SetHiddenObject(constructor, HIDDEN_SLOT_PROTOTYPE, p, 0);
    jsnumber::AddConstant(constructor, "MAX_VALUE", std::numeric_limits<double>::max());
    // MIN_VALUE is the smallest positive double, about 5e-324, which is a denormal; min() would
    // give the smallest normal one, about 2.2e-308.
    jsnumber::AddConstant(constructor, "MIN_VALUE", std::numeric_limits<double>::denorm_min());
    jsnumber::AddConstant(constructor, "NaN", JS_NaN());
    jsnumber::AddConstant(constructor, "NEGATIVE_INFINITY", -HUGE_VAL);
    jsnumber::AddConstant(constructor, "POSITIVE_INFINITY", HUGE_VAL);
    JS_BindObject(protos.global, "Number", constructor, 0);
}
