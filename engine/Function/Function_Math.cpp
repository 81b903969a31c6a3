// Maths and random built-ins and their direct entries.
//
// What must stay true: every trigonometric and geometric routine keeps its
// arguments, intermediate steps and result in float exactly as written (the
// build never contracts a multiply and an add), widening to double only for
// the C library call and the final result. Degree conversions use pi as a
// float. The order of draws from the random generator is part of the game's
// behaviour and must not change.
#include "engine/Function/Function_Math.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/Base/Common.h"
#include "engine/Code/Code_Compare.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_MathInternal.h"

namespace {

// The same single-precision pi that MATH_PI_SINGLE holds widened to double; the two must stay
// equal so that float and double degree conversions agree.
constexpr float kPiF = 3.14159274f;
// Trigonometric results this close to 0 are 0, so sin(pi) is exactly 0.
constexpr float kSnap = 0.00001f;
// lengthdir results this close to an integer are that integer.
constexpr float kFractionSnap = 0.0001f;

void SetReal(ScriptValue& result, double x) {
    ScriptValue_SetReal(&result, x);
}

// The bound is strict, and NaN fails the test and passes through unchanged. The sine of kPiF,
// about -0.00000009, becomes a plain 0, which also removes its minus sign.
double SnapTrig(float r) {
    return std::fabs(r) < kSnap ? 0.0 : static_cast<double>(r);
}

// Multiplies first and divides second, rounding to float after each step. Folding the two into one
// factor of pi / 180 would change the last bits of many angles.
float ToRadiansF(float degrees) {
    float r = degrees * kPiF;
    return r / 180.0f;
}

float ToDegreesF(float radians) {
    float r = radians * 180.0f;
    return r / kPiF;
}

// Runs the double routine of the C library and rounds once at the end. Calling a float routine
// such as sinf instead could give different last bits.
float RoundedCall(double (*f)(double), float x) {
    return static_cast<float>(f(static_cast<double>(x)));
}

// NaN fails both comparisons, so it counts as outside the range.
bool InUnitRange(float x) {
    return x >= -1.0f && x <= 1.0f;
}

// One double per argument, read with Arg_GetReal.
double Real(const ScriptValue* args, int i) {
    return Arg_GetReal(args, i);
}

float SqrtF(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

// The ratio is rounded to float before it is scaled by the length, and the sign is changed before
// the snap. modf splits toward zero, so 3.00005 becomes 3 and -3.00005 becomes -3. A NaN fails the
// test and is returned as it is.
float LengthDir(float length, float direction, double (*f)(double), bool negate) {
    float c = RoundedCall(f, ToRadiansF(direction));
    float r = c * length;
    if (negate) r = -r;
    double whole = 0.0;
    double fraction = std::modf(static_cast<double>(r), &whole);
    if (std::fabs(fraction) < static_cast<double>(kFractionSnap)) return static_cast<float>(whole);
    return r;
}

// Copies the argument with the largest (wantMax) or smallest number into the
// result; ties and NaN keep the earlier choice.
template <typename ArgAt> void SelectExtreme(ScriptValue& result, int argc, ArgAt argAt, bool wantMax) {
    if (argc <= 0) {
        SetReal(result, 0.0);
        return;
    }
    // The whole value is assigned, not the number read from it, so the result is the chosen
    // argument itself. The number is kept beside it in best only for the comparisons.
    result = *argAt(0);
    double best = Arg_GetRealAt(argAt(0), 0);
    for (int i = 1; i < argc; ++i) {
        // A type error names the argument that is wrong.
        double e = Arg_GetRealAt(argAt(i), i);
        // The comparisons are strict: for the largest of 3, 7, 7 the second argument replaces the
        // first and the third changes nothing.
        if (wantMax ? (e > best) : (e < best)) {
            result = *argAt(i);
            best = e;
        }
    }
}

// Ordering for qsort in F_median. The difference is tested for its sign and not cast to int, since
// a cast would make 1.2 and 1.6 compare as equal.
int CompareDoubles(const void* pa, const void* pb) {
    double d = *static_cast<const double*>(pa) - *static_cast<const double*>(pb);
    if (d == 0.0) return 0;
    if (d < 0.0) return -1;
    return 1;
}

int64_t RealClockReading() {
    using namespace std::chrono;
    // Microseconds since the system clock's epoch; F_randomize mixes both halves of this count
    // into a seed.
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Never null, because Math_SetClockSource puts the real clock back when it is given null;
// F_randomize therefore calls it without a test.
int64_t (*g_clock)() = RealClockReading;

// A 63-bit draw, low word first.
uint64_t Draw63() {
    // The draws are two statements on purpose: inside one expression the compiler could take them
    // in either order. The mask clears the top bit, so the result is never negative when cast to
    // int64_t. A low word of 5 and a masked high word of 1 give 4294967301.
    uint64_t lo = Random_Next();
    uint64_t hi = Random_Next() & 0x7FFFFFFFu;
    return (hi << 32) | lo;
}

} // namespace

// --- direct entries -------------------------------------------------------------------

double abs_direct(double x) {
    return std::fabs(x);
}

double cos_direct(double x) {
    // Computed in double from argument to result; the cosine of pi / 2, about 6e-17 there, falls
    // under the bound and gives 0.
    double c = std::cos(x);
    return std::fabs(c) < static_cast<double>(kSnap) ? 0.0 : c;
}

double degtorad_direct(double x) {
    return x * MATH_PI_SINGLE / 180.0;
}

// Angle from the first point to the second in degrees, counter-clockwise on a screen whose y grows
// downward. From (0, 0) to (1, 1) atan2 gives 45, returned as 315; to (1, -1) it gives -45,
// returned as 45. A vertical line skips atan2 and gets an exact 90 or 270, and two equal points
// give 0.
float point_direction_direct(float x1, float y1, float x2, float y2) {
    float dx = x2 - x1;
    float dy = y2 - y1;
    if (dx == 0.0f) {
        if (dy > 0.0f) return 270.0f;
        if (dy < 0.0f) return 90.0f;
        return 0.0f;
    }
    float h = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    h = ToDegreesF(h);
    if (h > 0.0f || std::isnan(h)) return 360.0f - h;
    return -h;
}

// The bounds may come in either order. With a = 10 and b = 4, low is 4 and width is 6, so a draw
// of 0.5 gives 7. The draw is made even when both bounds are equal, so the generator advances the
// same way for any arguments.
double random_range_direct(double a, double b) {
    double low = a, width = b - a;
    if (a > b) {
        low = b;
        width = a - b;
    }
    return low + Random_Real(1.0) * width;
}

// Takes an array of pointers to values, where F_max has an array of values; the small lambda hides
// that difference, so both select by the same code. The reference returned is the result passed
// in.
ScriptValue& max_direct(ScriptValue& result, int argc, ScriptValue** args) {
    SelectExtreme(
        result, argc, [args](int i) { return args[i]; }, true);
    return result;
}

ScriptValue& min_direct(ScriptValue& result, int argc, ScriptValue** args) {
    SelectExtreme(
        result, argc, [args](int i) { return args[i]; }, false);
    return result;
}

int64_t Random_Below64(int64_t n) {
    // Drawn before n is tested, so a call with n = 0 moves the generator on just as any other call
    // does.
    uint64_t r = Draw63();
    if (n == 0) return 0;
    // Negated in unsigned arithmetic, because the lowest int64_t has no positive counterpart. With
    // n = -5 and a draw of 13, the magnitude is 5, the remainder 3 and the result -3.
    uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    auto m = static_cast<int64_t>(r % magnitude);
    return n < 0 ? -m : m;
}

void Math_SetClockSource(int64_t (*reading)()) {
    g_clock = reading != nullptr ? reading : RealClockReading;
}

// --- double-precision arithmetic ------------------------------------------------------

KK_BUILTIN(F_abs) {
    BuiltinArgs<1> a(argc, args);
    SetReal(result, std::fabs(Real(a, 0)));
}

// llrint follows the current rounding mode, which by default sends halves to the even neighbour:
// 2.5 gives 2 and 3.5 gives 4. NaN, infinities and numbers outside the 64-bit range give 0.
KK_BUILTIN(F_round) {
    BuiltinArgs<1> a(argc, args);
    double x = Real(a, 0);
    // llrint is only defined inside the 64-bit range; NaN fails both tests.
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) {
        SetReal(result, 0.0);
        return;
    }
    SetReal(result, static_cast<double>(std::llrint(x)));
}

KK_BUILTIN(F_floor) {
    BuiltinArgs<1> a(argc, args);
    SetReal(result, std::floor(Real(a, 0)));
}

KK_BUILTIN(F_ceil) {
    BuiltinArgs<1> a(argc, args);
    SetReal(result, std::ceil(Real(a, 0)));
}

KK_BUILTIN(F_sign) {
    BuiltinArgs<1> a(argc, args);
    double x = Real(a, 0);
    double s = 1.0;
    // NaN counts as negative here and gives -1, while -0.0 equals 0.0 and gives 0.
    if (x < 0.0 || std::isnan(x)) {
        s = -1.0;
    } else if (x == 0.0) {
        s = 0.0;
    }
    SetReal(result, s);
}

KK_BUILTIN(F_frac) {
    BuiltinArgs<1> a(argc, args);
    double whole = 0.0;
    // modf keeps the sign of its argument, so -2.75 gives -0.75, where subtracting the floor would
    // give 0.25.
    SetReal(result, std::modf(Real(a, 0), &whole));
}

KK_BUILTIN(F_sqrt) {
    BuiltinArgs<1> a(argc, args);
    double x = Real(a, 0);
    // Written as a negated test so that NaN is caught together with the negative numbers; either
    // one reports the error and gives 0.
    if (!(x >= 0.0)) {
        Error_Report("Cannot apply sqrt to negative number.", false);
        SetReal(result, 0.0);
        return;
    }
    SetReal(result, std::sqrt(x));
}

KK_BUILTIN(F_sqr) {
    BuiltinArgs<1> a(argc, args);
    double x = Real(a, 0);
    SetReal(result, x * x);
}

KK_BUILTIN(F_exp) {
    BuiltinArgs<1> a(argc, args);
    SetReal(result, std::exp(Real(a, 0)));
}

KK_BUILTIN(F_ln) {
    BuiltinArgs<1> a(argc, args);
    // No range test is made here, unlike in F_sqrt: 0 gives minus infinity and a negative number
    // gives NaN, with nothing reported.
    SetReal(result, std::log(Real(a, 0)));
}

KK_BUILTIN(F_log2) {
    BuiltinArgs<1> a(argc, args);
    // A quotient of two natural logarithms; std::log2 could differ from it in the last bit.
    SetReal(result, std::log(Real(a, 0)) / std::log(2.0));
}

KK_BUILTIN(F_log10) {
    BuiltinArgs<1> a(argc, args);
    SetReal(result, std::log10(Real(a, 0)));
}

KK_BUILTIN(F_logn) {
    BuiltinArgs<2> a(argc, args);
    double base = Real(a, 0);
    double x = Real(a, 1);
    SetReal(result, std::log(x) / std::log(base));
}

KK_BUILTIN(F_power) {
    BuiltinArgs<2> a(argc, args);
    double x = Real(a, 0);
    double n = Real(a, 1);
    SetReal(result, std::pow(x, n));
}

KK_BUILTIN(F_degtorad) {
    BuiltinArgs<1> a(argc, args);
    SetReal(result, degtorad_direct(Real(a, 0)));
}

KK_BUILTIN(F_radtodeg) {
    BuiltinArgs<1> a(argc, args);
    // Stays in double and multiplies before it divides; only pi itself has single precision.
    SetReal(result, Real(a, 0) * 180.0 / MATH_PI_SINGLE);
}

KK_BUILTIN(F_clamp) {
    BuiltinArgs<3> a(argc, args);
    double value = Real(a, 0);
    double low = Real(a, 1);
    double high = Real(a, 2);
    // The lower bound is applied first and the upper bound last, so the upper one wins when they
    // are crossed: a value of 5 with bounds 8 and 3 becomes 8 and then 3. A NaN value fails both
    // tests and stays NaN.
    double m = (low > value) ? low : value;
    SetReal(result, (high < m) ? high : m);
}

KK_BUILTIN(F_lerp) {
    BuiltinArgs<3> a(argc, args);
    double from = Real(a, 0);
    double to = Real(a, 1);
    double t = Real(a, 2);
    // t is not limited to 0..1, so going from 10 to 20 with t = 1.5 gives 25.
    SetReal(result, from + (to - from) * t);
}

KK_BUILTIN(F_dot_product) {
    BuiltinArgs<4> a(argc, args);
    double x1 = Real(a, 0), y1 = Real(a, 1), x2 = Real(a, 2), y2 = Real(a, 3);
    SetReal(result, x1 * x2 + y1 * y2);
}

KK_BUILTIN(F_dot_product_3d) {
    BuiltinArgs<6> a(argc, args);
    double x1 = Real(a, 0), y1 = Real(a, 1), z1 = Real(a, 2);
    double x2 = Real(a, 3), y2 = Real(a, 4), z2 = Real(a, 5);
    SetReal(result, x1 * x2 + y1 * y2 + z1 * z2);
}

// Takes however many arguments argc says; the early return for none keeps the division at the end
// away from 0.
KK_BUILTIN(F_mean) {
    if (argc <= 0) {
        SetReal(result, 0.0);
        return;
    }
    double sum = 0.0;
    for (int i = 0; i < argc; ++i)
        sum += Real(args, i);
    SetReal(result, sum / argc);
}

// --- single-precision trigonometry ----------------------------------------------------

namespace {

// Shared path of the six forward functions: read as float, turn degrees into radians if asked,
// call the library, round to float, then snap. The snap comes last, so it applies to the value the
// script receives.
void Trig(ScriptValue& result, int argc, ScriptValue* args, double (*f)(double), bool degreesIn) {
    BuiltinArgs<1> a(argc, args);
    float x = Arg_GetFloat(a, 0);
    if (degreesIn) x = ToRadiansF(x);
    SetReal(result, SnapTrig(RoundedCall(f, x)));
}

// arcsin and arccos: the domain is checked on the float argument.
void InverseTrig(ScriptValue& result, int argc, ScriptValue* args, double (*f)(double), bool degreesOut,
                 const char* errorText) {
    BuiltinArgs<1> a(argc, args);
    float x = Arg_GetFloat(a, 0);
    if (!InUnitRange(x)) {
        Error_Report(errorText, false);
        SetReal(result, 0.0);
        return;
    }
    float r = RoundedCall(f, x);
    // The conversion comes before the snap, so the snap bound is in degrees for the degree forms.
    // An arcsine of 0.000001 is snapped to 0 in radians, but about 0.000057 in degrees is kept.
    if (degreesOut) r = ToDegreesF(r);
    SetReal(result, SnapTrig(r));
}

// The y argument comes first, as in the C library. With y = 1 and x = -1 the angle is 135 degrees;
// it is not turned round for a downward y axis as point_direction_direct does.
void Atan2(ScriptValue& result, int argc, ScriptValue* args, bool degreesOut) {
    BuiltinArgs<2> a(argc, args);
    float y = Arg_GetFloat(a, 0);
    float x = Arg_GetFloat(a, 1);
    float r = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
    if (degreesOut) r = ToDegreesF(r);
    SetReal(result, SnapTrig(r));
}

// std::sin and its relatives are overloaded, so these wrappers give each one a single address of
// the type that RoundedCall and LengthDir take.
double Sin(double x) {
    return std::sin(x);
}
double Cos(double x) {
    return std::cos(x);
}
double Tan(double x) {
    return std::tan(x);
}
double Asin(double x) {
    return std::asin(x);
}
double Acos(double x) {
    return std::acos(x);
}
double Atan(double x) {
    return std::atan(x);
}

} // namespace

KK_BUILTIN(F_sin) {
    Trig(result, argc, args, Sin, false);
}
KK_BUILTIN(F_cos) {
    Trig(result, argc, args, Cos, false);
}
KK_BUILTIN(F_tan) {
    Trig(result, argc, args, Tan, false);
}
KK_BUILTIN(F_dsin) {
    Trig(result, argc, args, Sin, true);
}
KK_BUILTIN(F_dcos) {
    Trig(result, argc, args, Cos, true);
}
KK_BUILTIN(F_dtan) {
    Trig(result, argc, args, Tan, true);
}
KK_BUILTIN(F_arcsin) {
    InverseTrig(result, argc, args, Asin, false, "Error in function arcsin().");
}
KK_BUILTIN(F_arccos) {
    InverseTrig(result, argc, args, Acos, false, "Error in function arccos().");
}
KK_BUILTIN(F_darcsin) {
    InverseTrig(result, argc, args, Asin, true, "Error in function arcsin().");
}
KK_BUILTIN(F_darccos) {
    InverseTrig(result, argc, args, Acos, true, "Error in function arccos().");
}
KK_BUILTIN(F_arctan) {
    BuiltinArgs<1> a(argc, args);
    SetReal(result, SnapTrig(RoundedCall(Atan, Arg_GetFloat(a, 0))));
}
KK_BUILTIN(F_darctan) {
    BuiltinArgs<1> a(argc, args);
    SetReal(result, SnapTrig(ToDegreesF(RoundedCall(Atan, Arg_GetFloat(a, 0)))));
}
KK_BUILTIN(F_arctan2) {
    Atan2(result, argc, args, false);
}
KK_BUILTIN(F_darctan2) {
    Atan2(result, argc, args, true);
}

// --- single-precision geometry --------------------------------------------------------

KK_BUILTIN(F_point_distance) {
    BuiltinArgs<4> a(argc, args);
    float x1 = Arg_GetFloat(a, 0), y1 = Arg_GetFloat(a, 1), x2 = Arg_GetFloat(a, 2), y2 = Arg_GetFloat(a, 3);
    float dx = x2 - x1;
    float dy = y2 - y1;
    // Squares and sum are formed in float and only the root is taken in double, so differences of
    // 3 and 4 give 25 and then 5.
    float sum = dx * dx + dy * dy;
    SetReal(result, SqrtF(sum));
}

KK_BUILTIN(F_point_distance_3d) {
    BuiltinArgs<6> a(argc, args);
    float x1 = Arg_GetFloat(a, 0), y1 = Arg_GetFloat(a, 1), z1 = Arg_GetFloat(a, 2);
    float x2 = Arg_GetFloat(a, 3), y2 = Arg_GetFloat(a, 4), z2 = Arg_GetFloat(a, 5);
    float dx = x2 - x1;
    float dy = y2 - y1;
    float dz = z2 - z1;
    float sum = dx * dx + dy * dy + dz * dz;
    SetReal(result, SqrtF(sum));
}

KK_BUILTIN(F_point_direction) {
    BuiltinArgs<4> a(argc, args);
    float x1 = Arg_GetFloat(a, 0), y1 = Arg_GetFloat(a, 1), x2 = Arg_GetFloat(a, 2), y2 = Arg_GetFloat(a, 3);
    SetReal(result, point_direction_direct(x1, y1, x2, y2));
}

KK_BUILTIN(F_lengthdir_x) {
    BuiltinArgs<2> a(argc, args);
    float length = Arg_GetFloat(a, 0);
    float direction = Arg_GetFloat(a, 1);
    SetReal(result, LengthDir(length, direction, Cos, false));
}

KK_BUILTIN(F_lengthdir_y) {
    BuiltinArgs<2> a(argc, args);
    float length = Arg_GetFloat(a, 0);
    float direction = Arg_GetFloat(a, 1);
    // Negated because y grows downward: a length of 10 in direction 90 has a sine of 1 and gives
    // -10, which is upward.
    SetReal(result, LengthDir(length, direction, Sin, true));
}

KK_BUILTIN(F_dot_product_normalised) {
    BuiltinArgs<4> a(argc, args);
    float x1 = Arg_GetFloat(a, 0), y1 = Arg_GetFloat(a, 1), x2 = Arg_GetFloat(a, 2), y2 = Arg_GetFloat(a, 3);
    float dot = x1 * x2 + y1 * y2;
    // Each root is rounded to float before the product. For (3, 4) and (4, 3) the dot product is
    // 24 and the lengths multiply to 25, giving 0.96.
    float lengths = SqrtF(x2 * x2 + y2 * y2) * SqrtF(x1 * x1 + y1 * y1);
    SetReal(result, dot / lengths);
}

KK_BUILTIN(F_dot_product_3d_normalised) {
    BuiltinArgs<6> a(argc, args);
    float x1 = Arg_GetFloat(a, 0), y1 = Arg_GetFloat(a, 1), z1 = Arg_GetFloat(a, 2);
    float x2 = Arg_GetFloat(a, 3), y2 = Arg_GetFloat(a, 4), z2 = Arg_GetFloat(a, 5);
    float dot = x1 * x2 + y1 * y2 + z1 * z2;
    float lengths = SqrtF(x2 * x2 + y2 * y2 + z2 * z2) * SqrtF(x1 * x1 + y1 * y1 + z1 * z1);
    SetReal(result, dot / lengths);
}

KK_BUILTIN(F_angle_difference) {
    BuiltinArgs<2> a(argc, args);
    float from = Arg_GetFloat(a, 0);
    float to = Arg_GetFloat(a, 1);
    float d = from - to;
    // Brings the difference between -360 and 360, so that adding 540 makes it positive and the
    // second fmod cannot return a negative number. For 10 and 350: -340, then 200, then 20. For
    // 350 and 10: 340, then 880, 160 and -20. The result lies from -180 up to, but not including,
    // 180.
    d = static_cast<float>(std::fmod(static_cast<double>(d), 360.0));
    d = d + 540.0f;
    d = static_cast<float>(std::fmod(static_cast<double>(d), 360.0));
    SetReal(result, d - 180.0f);
}

// --- selection -------------------------------------------------------------------------

KK_BUILTIN(F_max) {
    SelectExtreme(
        result, argc, [args](int i) { return &args[i]; }, true);
}

KK_BUILTIN(F_min) {
    SelectExtreme(
        result, argc, [args](int i) { return &args[i]; }, false);
}

KK_BUILTIN(F_max3) {
    F_max(result, self, other, argc, args);
}

KK_BUILTIN(F_min3) {
    F_min(result, self, other, argc, args);
}

KK_BUILTIN(F_median) {
    if (argc <= 0) {
        SetReal(result, 0.0);
        return;
    }
    // Small counts sort on the stack; a large count would not fit there.
    constexpr int kOnStack = 64;
    double local[kOnStack];
    // Declared outside the branch because numbers may point into it until the function ends.
    std::vector<double> heap;
    double* numbers = local;
    if (argc > kOnStack) {
        heap.resize(static_cast<size_t>(argc));
        numbers = heap.data();
    }
    for (int i = 0; i < argc; ++i)
        numbers[i] = Real(args, i);
    // Sorts the copied numbers, so the caller's arguments keep their order.
    std::qsort(numbers, static_cast<size_t>(argc), sizeof(double), CompareDoubles);
    // An even count gives the upper of the two middle numbers, not their mean: 1, 2, 3, 4 gives 3.
    SetReal(result, numbers[argc / 2]);
}

KK_BUILTIN(F_choose) {
    if (argc <= 0) {
        SetReal(result, 0.0);
        return;
    }
    uint32_t k = Random_Below(argc);
    float picked = std::floor(static_cast<float>(static_cast<double>(k)));
    // k is below argc, but passing through float can round a very large k up to argc; the last
    // argument is then taken instead of reading past the end.
    int index = picked < static_cast<float>(argc) ? static_cast<int>(picked) : argc - 1;
    result = args[index];
}

// --- math epsilon ----------------------------------------------------------------------

KK_BUILTIN(F_math_get_epsilon) {
    SetReal(result, Math_GetEpsilon());
}

KK_BUILTIN(F_math_set_epsilon) {
    BuiltinArgs<1> a(argc, args);
    double e = Real(a, 0);
    // A number outside [0, 1), or NaN, leaves the current epsilon as it is. An accepted 0 is
    // replaced by a tiny positive number, so this call never asks for an epsilon of exactly 0.
    if (!(e >= 0.0 && e < 1.0)) return;
    Math_SetEpsilon(e == 0.0 ? 0.00000000001 : e);
}

// --- random ----------------------------------------------------------------------------

KK_BUILTIN(F_random) {
    BuiltinArgs<1> a(argc, args);
    double n = Real(a, 0);
    // The draw is scaled afterwards, so a negative n gives results of its own sign: n = -4 with a
    // draw of 0.25 gives -1.
    SetReal(result, Random_Real(1.0) * n);
}

KK_BUILTIN(F_random_range) {
    BuiltinArgs<2> a(argc, args);
    double from = Real(a, 0);
    double to = Real(a, 1);
    SetReal(result, random_range_direct(from, to));
}

KK_BUILTIN(F_irandom) {
    BuiltinArgs<1> a(argc, args);
    int64_t n = Arg_GetInt64(a, 0);
    // The bound is n + 1 (or n - 1) away from zero; taken in unsigned
    // arithmetic so the largest magnitudes do not overflow.
    uint64_t r = Draw63();
    if (n >= 0) {
        // The range includes n itself: for n = 5 the bound is 6, and a draw of 13 gives 1.
        uint64_t bound = static_cast<uint64_t>(n) + 1;
        SetReal(result, static_cast<double>(static_cast<int64_t>(r % bound)));
    } else {
        uint64_t bound = (0 - static_cast<uint64_t>(n)) + 1;
        // Negated as an integer, so a draw of 0 is 0 and not -0.
        SetReal(result, static_cast<double>(-static_cast<int64_t>(r % bound)));
    }
}

KK_BUILTIN(F_irandom_range) {
    BuiltinArgs<2> a(argc, args);
    int64_t from = Arg_GetInt64(a, 0);
    int64_t to = Arg_GetInt64(a, 1);
    int64_t low = from < to ? from : to;
    int64_t high = from < to ? to : from;
    uint64_t r = Draw63();
    // Both ends belong to the range. From 7 to 3, low is 3 and the bound is 5, so a draw of 13
    // gives an offset of 3 and the result 6. When the range spans all 64-bit integers the bound
    // wraps to 0, and the next line uses the draw as it is instead of dividing by 0.
    uint64_t bound = static_cast<uint64_t>(high) - static_cast<uint64_t>(low) + 1;
    uint64_t offset = bound != 0 ? r % bound : r;
    SetReal(result, static_cast<double>(static_cast<int64_t>(static_cast<uint64_t>(low) + offset)));
}

KK_BUILTIN(F_random_set_seed) {
    BuiltinArgs<1> a(argc, args);
    Random_SetSeed(Arg_GetUInt32(a, 0));
    SetReal(result, 0.0);
}

KK_BUILTIN(F_random_get_seed) {
    SetReal(result, static_cast<double>(Random_GetSeed()));
}

KK_BUILTIN(F_randomize) {
    auto t = static_cast<uint64_t>(g_clock());
    auto lo = static_cast<uint32_t>(t);
    auto hi = static_cast<uint32_t>(t >> 32);
    // Adds the two halves of the clock reading and mixes in the low half with its 16-bit words
    // swapped, so fast-changing low bits reach the top of the seed too. A low half of 0x00010002
    // and a high half of 0 give 0x00030003.
    uint32_t seed = (lo + hi) ^ ((lo << 16) | (lo >> 16));
    Random_SetSeed(seed);
    // The seed is handed back, so a script can store it and pass it to random_set_seed to repeat
    // the same run.
    SetReal(result, static_cast<double>(seed));
}

KK_BUILTIN(F_random_use_old_version) {
    BuiltinArgs<1> a(argc, args);
    // Any number above 0 selects variant 1, and 0 or less selects variant 0.
    Random_SetVariant(Arg_GetInt32(a, 0) > 0 ? 1 : 0);
    SetReal(result, 0.0);
}
