// The Math object: its eight constants and eighteen methods, in double
// precision throughout. Arguments go through the object runtime's ToNumber;
// a missing argument gives NaN. Math.random draws from the runner's one
// generator, so it advances the sequence the random built-ins read.
#include <cmath>
#include <cstdint>

#include "engine/Base/Common.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"

namespace jsmath {

// The argument as a number into result; false (TypeError thrown when the
// conversion was refused) when there is none to compute with.
bool Number(ScriptValue* result, const ScriptValue* argument, double* x) {
    // The conversion writes into result, which serves as scratch space here. Callers must
    // therefore set their answer after their last call to this function.
    const int status = F_JS_ToNumber(result, argument);
    if (status == JS_NOT_POSSIBLE) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    *x = result->Kind() == VALUE_REAL ? result->real : JS_NaN();
    // A conversion that leaves something other than a real still returns true, with NaN to compute
    // with.
    return true;
}

// Taking F as a template argument gives each function its own routine of the NativeCallRoutine
// form, with no table lookup at run time.
template <double (*F)(double)>
void OneArgument(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    // NaN is stored first so that a call without arguments can return at once. Arguments after the
    // first are ignored.
    ScriptValue_SetReal(result, JS_NaN());
    if (argc < 1) return;
    double x = 0;
    if (!Number(result, &args[0], &x)) return;
    ScriptValue_SetReal(result, F(x));
}

// Plain wrappers with one exact signature, since the std functions are overloaded. Values outside
// a function's domain are left to the library: Sqrt(-1) is NaN and Log(0) is minus infinity.
double Abs(double x) { return std::fabs(x); }
double Acos(double x) { return std::acos(x); }
double Asin(double x) { return std::asin(x); }
double Atan(double x) { return std::atan(x); }
double Ceil(double x) { return std::ceil(x); }
double Cos(double x) { return std::cos(x); }
double Exp(double x) { return std::exp(x); }
double Floor(double x) { return std::floor(x); }
double Log(double x) { return std::log(x); }
double Sin(double x) { return std::sin(x); }
double Sqrt(double x) { return std::sqrt(x); }
double Tan(double x) { return std::tan(x); }
// To nearest, ties to even, as a 32-bit integer; 0 when it does not fit.
// The integer has no sign of its own, so -0.4 and -0 round to +0.
double Round(double x) {
    if (!std::isfinite(x)) return 0;
    // Follows the current rounding mode, by default ties to even: 2.5 gives 2, 3.5 gives 4 and
    // -1.5 gives -2.
    const double r = std::nearbyint(x);
    // The range test must precede the cast, because converting a double that does not fit an
    // int32_t is undefined in C++. So 2147483647 is kept and 2147483648 gives 0.
    return r < -2147483648.0 || r > 2147483647.0 ? 0 : static_cast<double>(static_cast<int32_t>(r));
}

void Atan2(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    ScriptValue_SetReal(result, JS_NaN());
    if (argc < 2) return;
    double y = 0, x = 0;
    // Converted from left to right; if y is refused, x is not converted at all.
    if (!Number(result, &args[0], &y) || !Number(result, &args[1], &x)) return;
    ScriptValue_SetReal(result, std::atan2(y, x));
}

template <bool Max> void Extreme(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    // The start value loses to every other number, and it is also the answer without arguments:
    // minus infinity for max, plus infinity for min.
    double best = Max ? -HUGE_VAL : HUGE_VAL;
    for (int i = 0; i < argc; ++i) {
        double x = 0;
        if (!Number(result, &args[i], &x)) return;
        // Once NaN is found it stays, but the loop goes on so that later arguments are still
        // converted, with any error that brings. For max(1, NaN, 5) best goes 1, NaN, NaN.
        if (std::isnan(best)) continue;
        // Needs its own test, as both comparisons below are false for NaN and would pass over it.
        if (std::isnan(x)) best = x;
        else if (Max ? x > best : x < best) best = x;
    }
    ScriptValue_SetReal(result, std::isnan(best) ? JS_NaN() : best);
}

// y as a 32-bit integer when it is one; beyond that range it is none.
bool IsInteger(double y, int32_t* n) {
    // Written as a negation so that NaN, which fails both comparisons, is refused before the cast.
    // The open bounds admit -2147483648.5, which truncates into range and is then refused by the
    // equality test.
    if (!(y > -2147483649.0 && y < 2147483648.0)) return false;
    *n = static_cast<int32_t>(y);
    return static_cast<double>(*n) == y;
}

bool IsOddInteger(double y) {
    int32_t n = 0;
    // The low bit also works for negative values: -3 & 1 is 1.
    return IsInteger(y, &n) && (n & 1) != 0;
}

// Settles the special cases before std::pow, which answers 1 for a base of 1 with a NaN or
// infinite exponent where this gives NaN. The order matters: y == 0 is tested before a NaN base,
// so NaN to the power 0 is 1.
double Power(double x, double y) {
    if (std::isnan(y)) return JS_NaN();
    if (y == 0) return 1;
    if (std::isnan(x)) return JS_NaN();
    if (std::isinf(y)) {
        const double m = std::fabs(x);
        if (m == 1) return JS_NaN();
        const bool up = !std::signbit(y);
        // Infinity when size and direction agree, else zero: 2 to minus infinity compares true
        // with false and gives 0, while 0.5 to minus infinity compares false with false and gives
        // infinity.
        return (m > 1) == up ? HUGE_VAL : 0.0;
    }
    if (std::isinf(x)) {
        if (!std::signbit(x)) return y > 0 ? HUGE_VAL : 0.0;
        // An odd exponent keeps the minus sign and others drop it: minus infinity cubed is minus
        // infinity, squared it is plus infinity.
        if (y > 0) return IsOddInteger(y) ? -HUGE_VAL : HUGE_VAL;
        return IsOddInteger(y) ? -0.0 : 0.0;
    }
    if (x == 0) {
        // x == 0 holds for -0 as well, so only the sign bit tells the two zeros apart.
        if (!std::signbit(x)) return y > 0 ? 0.0 : HUGE_VAL;
        if (y > 0) return IsOddInteger(y) ? -0.0 : 0.0;
        return IsOddInteger(y) ? -HUGE_VAL : HUGE_VAL;
    }
    int32_t n = 0;
    if (x < 0 && !IsInteger(y, &n)) return JS_NaN();
    return std::pow(x, y);
}

void Pow(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    ScriptValue_SetReal(result, JS_NaN());
    if (argc < 2) return;
    double x = 0, y = 0;
    // The exponent is converted before the base, so a refused exponent leaves the base
    // unconverted.
    if (!Number(result, &args[1], &y) || !Number(result, &args[0], &x)) return;
    const double r = Power(x, y);
    ScriptValue_SetReal(result, std::isnan(r) ? JS_NaN() : r);
}

void Random(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    ScriptValue_SetReal(result, Random_Real(32767.0));
}

} // namespace jsmath

void JS_InitMath() {
    JS_Prototypes& protos = JS_Protos();
    ScriptValue made;
    KKObjectBase* math = JS_NewPlainObject(&made);
    math->className = "Math";
    // Recorded in JS_Protos() before the members are made; JS_InitPrototypes later keeps every
    // reference held there alive through the global object.
    protos.mathObject = math;
    const struct {
        const char* name;
        double value;
    } constants[] = {
        {"E", 2.718281828459045},       {"LN10", 2.302585092994046},  {"LN2", 0.6931471805599453},
        {"LOG2E", 1.4426950408889634},  {"LOG10E", 0.4342944819032518}, {"PI", 3.141592653589793},
        {"SQRT1_2", 0.7071067811865476}, {"SQRT2", 1.4142135623730951},
    };
    // With attributes 0 the constants cannot be listed, rewritten or removed.
    for (const auto& c : constants)
        math->AddReal(c.name, c.value, 0);
    const struct {
        const char* name;
        NativeCallRoutine routine;
    } methods[] = {
        {"abs", jsmath::OneArgument<jsmath::Abs>},     {"acos", jsmath::OneArgument<jsmath::Acos>},
        {"asin", jsmath::OneArgument<jsmath::Asin>},   {"atan", jsmath::OneArgument<jsmath::Atan>},
        {"atan2", jsmath::Atan2},                      {"ceil", jsmath::OneArgument<jsmath::Ceil>},
        {"cos", jsmath::OneArgument<jsmath::Cos>},     {"exp", jsmath::OneArgument<jsmath::Exp>},
        {"floor", jsmath::OneArgument<jsmath::Floor>}, {"log", jsmath::OneArgument<jsmath::Log>},
        {"max", jsmath::Extreme<true>},                {"min", jsmath::Extreme<false>},
        {"pow", jsmath::Pow},                          {"random", jsmath::Random},
        {"round", jsmath::OneArgument<jsmath::Round>}, {"sin", jsmath::OneArgument<jsmath::Sin>},
        {"sqrt", jsmath::OneArgument<jsmath::Sqrt>},   {"tan", jsmath::OneArgument<jsmath::Tan>},
    };
    // Attributes are 0 here too, so unlike the methods of Number.prototype these cannot be
    // replaced by a script.
    for (const auto& m : methods)
        JS_BindMethod(math, m.name, m.routine, 0, 0);
    JS_BindObject(protos.global, "Math", math, 0);
}
