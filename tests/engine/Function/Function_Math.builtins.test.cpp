// Maths and random built-ins: bit-exact results of the single-precision
// chains and snap rules, rounding, selection, the epsilon, reproducible
// random sequences, and the direct entries agreeing with the built-ins.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/Base/Common.h"
#include "engine/Code/Code_Compare.h"
#include "engine/Function/Function_Math.h"
#include "support/BuiltinTestSupport.h"

using namespace builtintest;
using valuetest::Real;
using valuetest::Str;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// Pi rounded to single precision and widened back to double, slightly above the double value of
// pi.
const double kPiS = 3.1415927410125732;

struct RealCase {
    const char* name;
    std::vector<double> args;
    double expected; // compared bit for bit (NaN: any NaN)
};

std::vector<ScriptValue> Reals(const std::vector<double>& xs) {
    std::vector<ScriptValue> out;
    for (double x : xs)
        out.push_back(Real(x));
    return out;
}

// Runs each case through the built-in of that name. Results are compared by their bits, so 0.0 and
// -0.0 count as different and a result one rounding step off fails; NaN is the exception, since
// its bits may vary.
void CheckCases(const std::vector<RealCase>& cases) {
    for (const RealCase& c : cases) {
        std::string label = c.name;
        for (double x : c.args)
            label += " " + std::to_string(x);
        // All cases fail at the same two lines, so the name and arguments are attached to tell
        // which one it was.
        SCOPED_TRACE(label);
        double got = CallReal(c.name, Reals(c.args));
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(got)) << got;
        } else {
            EXPECT_EQ(Bits(got), Bits(c.expected)) << got << " expected " << c.expected;
        }
    }
}

} // namespace

TEST(MathBuiltins, TrigonometryIsSinglePrecisionAndSnapsToZero) {
    // Expected values are computed in double, rounded to float and widened again. Tiny results
    // snap to zero: the sine of kPiS is about -8.7e-8 and must come out as a plain 0.0. dcos(60)
    // shows that rounding near other values is left alone, giving 0.49999997 and not 0.5. The
    // two-argument forms take y first, so (1, 0) is 90 degrees.
    CheckCases({
        {"sin", {0}, 0.0},
        {"sin", {kPiS}, 0.0},
        {"cos", {kPiS / 2}, 0.0},
        {"dsin", {180}, 0.0},
        {"dcos", {90}, 0.0},
        {"dcos", {60}, 0.4999999701976776},
        {"sin", {1}, static_cast<double>(static_cast<float>(std::sin(1.0)))},
        {"tan", {0.5}, static_cast<double>(static_cast<float>(std::tan(0.5)))},
        {"darctan2", {1, 0}, 90.0},
        {"darctan2", {0, -1}, 180.0},
        {"arctan2", {1, 0}, static_cast<double>(static_cast<float>(std::atan2(1.0, 0.0)))},
        {"arctan2", {0, 1}, 0.0},
        {"darctan", {1}, 45.0},
        {"darcsin", {1}, 90.0},
        {"darccos", {1}, 0.0},
        {"arccos", {0.5}, static_cast<double>(static_cast<float>(std::acos(0.5)))},
        {"arcsin", {1e-6}, 0.0}, // below the snap threshold
    });
}

// The degree forms report under the name of the radian form, so darccos(-1.5) complains about
// arccos(). NaN counts as outside the domain, and after the report the result is still a real
// zero.
TEST(MathBuiltins, InverseTrigDomainErrorsReportAndGiveZero) {
    struct {
        const char* name;
        double x;
        const char* message;
    } cases[] = {
        {"arccos", 2, "Error in function arccos()."},
        {"darccos", -1.5, "Error in function arccos()."},
        {"arcsin", kNaN, "Error in function arcsin()."},
        {"darcsin", 1.0001, "Error in function arcsin()."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = CallCatching(c.name, {Real(c.x)});
        EXPECT_EQ(o.error, c.message);
        EXPECT_EQ(o.result.kind, VALUE_REAL);
        EXPECT_EQ(o.result.real, 0.0);
    }
}

TEST(MathBuiltins, DoublePrecisionArithmetic) {
    // The degree conversions use the single-precision pi, so radtodeg of the double pi falls just
    // short of 180. Halves round to the even neighbour: 0.5 to 0, 1.5 and 2.5 to 2. With crossed
    // bounds the upper one wins: clamp(5, 4, 2) is 2. logn takes the base first. The median of an
    // even count is the upper of the middle two, 3 for 1, 2, 3, 4, with no averaging. sign gives
    // -1 for NaN, and mean and median of nothing give 0.
    CheckCases({
        {"degtorad", {180}, kPiS},
        {"radtodeg", {kPiS}, 180.0},
        {"radtodeg", {3.141592653589793}, 179.99999499104382},
        {"abs", {-0.0}, 0.0},
        {"abs", {-2.5}, 2.5},
        {"round", {0.5}, 0.0},
        {"round", {1.5}, 2.0},
        {"round", {2.5}, 2.0},
        {"round", {-2.5}, -2.0},
        {"round", {-0.5}, 0.0}, // through a 64-bit integer: no negative zero
        {"round", {1e300}, 0.0},
        {"round", {kNaN}, 0.0},
        {"round", {-kInf}, 0.0},
        {"sign", {kNaN}, -1.0},
        {"sign", {-0.0}, 0.0},
        {"sign", {-3}, -1.0},
        {"sign", {0.1}, 1.0},
        {"frac", {-3.75}, -0.75},
        {"frac", {-2.5}, -0.5},
        {"frac", {5}, 0.0},
        {"floor", {-1.5}, -2.0},
        {"ceil", {-1.5}, -1.0},
        {"sqrt", {0}, 0.0},
        {"sqrt", {2}, std::sqrt(2.0)},
        {"sqr", {-3}, 9.0},
        {"logn", {2, 8}, 3.0},
        {"log2", {8}, 3.0},
        {"log10", {1000}, 3.0},
        {"ln", {0}, -kInf},
        {"exp", {0}, 1.0},
        {"power", {2, 10}, 1024.0},
        {"power", {-8, 1.0 / 3}, kNaN},
        {"clamp", {5, 0, 3}, 3.0},
        {"clamp", {-1, 0, 3}, 0.0},
        {"clamp", {5, 4, 2}, 2.0},
        {"clamp", {kNaN, 0, 1}, kNaN},
        {"lerp", {10, 20, 0.25}, 12.5},
        {"dot_product", {1, 2, 3, 4}, 11.0},
        {"dot_product_3d", {1, 2, 3, 4, 5, 6}, 32.0},
        {"mean", {1, 2}, 1.5},
        {"mean", {}, 0.0},
        {"median", {1, 2, 3, 4}, 3.0},
        {"median", {5}, 5.0},
        {"median", {}, 0.0},
        {"median", {3, 1, 2}, 2.0},
    });
}

TEST(MathBuiltins, SqrtOfNegativeReports) {
    // NaN is not negative, yet it is reported with the same message.
    for (double x : {-1.0, kNaN}) {
        Outcome o = CallCatching("sqrt", {Real(x)});
        EXPECT_EQ(o.error, "Cannot apply sqrt to negative number.");
        EXPECT_EQ(o.result.kind, VALUE_REAL);
    }
}

TEST(MathBuiltins, Geometry) {
    // y grows downwards, so a target at (0, 10) lies at 270 degrees and lengthdir_y(10, 90) is
    // -10. Lengths snap to a whole number from just above, 3.00004 to 3, while 2.99996 is kept.
    // Angle differences run from -180 up to but not including 180: 10 - 350 = -340 becomes 20, and
    // a half turn is -180 in either order.
    CheckCases({
        {"point_direction", {0, 0, 0, 10}, 270.0},
        {"point_direction", {0, 0, 0, -10}, 90.0},
        {"point_direction", {0, 0, 0, 0}, 0.0},
        {"point_direction", {0, 0, -1, 0}, 180.0},
        {"point_direction", {0, 0, 1, 1}, 315.0},
        {"point_direction", {0, 0, 1, 0}, -0.0}, // h = 0 is not above 0, so the result is -h
        {"lengthdir_x", {10, 90}, -0.0},
        {"lengthdir_y", {10, 90}, -10.0},
        {"lengthdir_y", {10, 270}, 10.0},
        {"lengthdir_x", {10, 0}, 10.0},
        {"lengthdir_x", {3.00004, 0}, 3.0},
        {"lengthdir_x", {2.99996, 0}, static_cast<double>(2.99996f)},
        {"angle_difference", {10, 350}, 20.0},
        {"angle_difference", {350, 10}, -20.0},
        {"angle_difference", {0, 180}, -180.0},
        {"angle_difference", {180, 0}, -180.0},
        {"angle_difference", {720, 0}, 0.0},
        {"point_distance", {0, 0, 3, 4}, 5.0},
        {"point_distance",
         {1, 1, 1.1, 1},
         static_cast<double>(
             static_cast<float>(std::sqrt(static_cast<double>((1.1f - 1.0f) * (1.1f - 1.0f)))))},
        {"point_distance_3d", {0, 0, 0, 2, 3, 6}, 7.0},
        {"dot_product_normalised", {1, 0, 0, 1}, 0.0},
        {"dot_product_normalized", {2, 0, 5, 0}, 1.0},
        {"dot_product_3d_normalised", {0, 0, 3, 0, 0, -1}, -1.0},
        {"dot_product_normalised", {0, 0, 1, 0}, kNaN}, // zero length: 0 / 0
    });
}

TEST(MathBuiltins, LengthdirXOfNinetyIsNegativeZero) {
    double x = CallReal("lengthdir_x", Reals({10, 90}));
    // This comparison holds for both zeros, so the sign has to be tested on its own.
    EXPECT_EQ(x, 0.0);
    EXPECT_TRUE(std::signbit(x));
}

TEST(MathBuiltins, DirectEntriesAgreeWithTheBuiltins) {
    EXPECT_EQ(abs_direct(-3.5), 3.5);
    EXPECT_EQ(degtorad_direct(180), kPiS);
    // Known directions (y grows downwards), the same from both entries.
    struct Direction {
        float x1, y1, x2, y2;
        double degrees;
    };
    // The last two cases have a start away from the origin: from (5, 5) to (8, 2) is 3 right and 3
    // up, so 45 degrees, and two equal points give 0.
    for (const Direction& d : {Direction{0, 0, 1, -1, 45.0}, Direction{0, 0, -1, -1, 135.0},
                               Direction{0, 0, -1, 1, 225.0}, Direction{0, 0, -7, 0, 180.0},
                               Direction{0, 0, 0, -10, 90.0}, Direction{0, 0, 0, 10, 270.0},
                               Direction{5, 5, 8, 2, 45.0}, Direction{2, 3, 2, 3, 0.0}}) {
        EXPECT_EQ(CallReal("point_direction", Reals({d.x1, d.y1, d.x2, d.y2})), d.degrees)
            << d.x2 << "," << d.y2;
        EXPECT_EQ(static_cast<double>(point_direction_direct(d.x1, d.y1, d.x2, d.y2)), d.degrees)
            << d.x2 << "," << d.y2;
    }
    // This angle has no exact value in floating point, hence the tolerance where the others are
    // compared exactly.
    EXPECT_NEAR(CallReal("point_direction", Reals({0, 0, 1, -2})), 63.43495, 1e-4);
    EXPECT_NEAR(static_cast<double>(point_direction_direct(0, 0, 1, -2)), 63.43495, 1e-4);
    // cos_direct stays in double precision, but snaps as the built-in does.
    EXPECT_EQ(cos_direct(3.141592653589793 / 2), 0.0);
    EXPECT_EQ(cos_direct(1.0), std::cos(1.0));
    // The built-in rounds to single precision, so for an argument that does not snap the two
    // results must differ in their bits.
    EXPECT_NE(Bits(cos_direct(1.0)), Bits(CallReal("cos", Reals({1.0}))));
}

TEST(MathBuiltins, MaxAndMinCopyTheChosenArgument) {
    ScriptValue first3 = Real(3), second3 = Real(3);
    second3.flags = 1; // tells the two threes apart
    ScriptValue r = Call("max", {Real(1), first3, second3});
    EXPECT_EQ(r.real, 3.0);
    // Of equal values the first is kept: flags 0 belongs to first3, while second3 carries 1.
    EXPECT_EQ(r.flags, 0u);
    r = Call("max3", {Real(1), Real(3), Real(2)});
    EXPECT_EQ(r.real, 3.0);
    r = Call("min3", {Real(4), Real(3), Real(5)});
    EXPECT_EQ(r.real, 3.0);
    r = Call("min", {});
    EXPECT_EQ(r.kind, VALUE_REAL);
    EXPECT_EQ(r.real, 0.0);
    // A comparison with NaN is false, so whichever argument is held first stays: NaN before 5
    // gives NaN, 5 before NaN gives 5.
    EXPECT_TRUE(std::isnan(Call("max", {Real(kNaN), Real(5)}).real));
    EXPECT_EQ(Call("max", {Real(5), Real(kNaN)}).real, 5.0);
    // The kind is kept: the string "5" wins over 3.
    r = Call("max", {Str("5"), Real(3)});
    EXPECT_EQ(r.kind, VALUE_STRING);
    EXPECT_EQ(TextOf(r), "5");

    // The direct entries take an array of pointers and a value to write into. With a count of 0
    // they give a real 0, as min without arguments does.
    ScriptValue a = Real(2), b = Real(-1);
    ScriptValue* ptrs[] = {&a, &b};
    ScriptValue out;
    EXPECT_EQ(max_direct(out, 2, ptrs).real, 2.0);
    EXPECT_EQ(min_direct(out, 2, ptrs).real, -1.0);
    EXPECT_EQ(min_direct(out, 0, ptrs).real, 0.0);
}

TEST(MathBuiltins, MedianOfManyArgumentsUsesTheHeap) {
    // The values run from 1000 down to 0, so they arrive in the reverse of sorted order. Of 1001
    // sorted values the middle one is at index 500 and equals 500.
    std::vector<double> xs;
    for (int i = 0; i < 1001; ++i)
        xs.push_back(1000 - i);
    EXPECT_EQ(CallReal("median", Reals(xs)), 500.0);
}

TEST(MathBuiltins, ChooseAndEpsilon) {
    EXPECT_EQ(CallReal("choose", {}), 0.0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CallText("choose", {Str("only")}), "only");

    // The epsilon is shared by the whole program, so it is put back at the end; the next line
    // relies on finding the default.
    double saved = Math_GetEpsilon();
    EXPECT_EQ(CallReal("math_get_epsilon", {}), 0.00001);
    ScriptValue r = Call("math_set_epsilon", {Real(0)});
    EXPECT_EQ(r.kind, VALUE_UNDEFINED);
    // Zero is accepted but raised to the smallest epsilon, 1e-11.
    EXPECT_EQ(Math_GetEpsilon(), 1e-11);
    // 1.0, negative numbers and NaN are ignored without an error, leaving the value set before.
    for (double refused : {1.0, -0.5, kNaN}) {
        Call("math_set_epsilon", {Real(refused)});
        EXPECT_EQ(Math_GetEpsilon(), 1e-11);
    }
    Call("math_set_epsilon", {Real(0.25)});
    EXPECT_EQ(CallReal("math_get_epsilon", {}), 0.25);
    Math_SetEpsilon(saved);
}

TEST(MathBuiltins, SeededSequencesRepeat) {
    // Every call draws from the one shared generator, so the order of the calls is part of the
    // sequence: swapping two of them would change the numbers that follow.
    auto draw = [] {
        std::vector<double> out;
        out.push_back(CallReal("random", Reals({10})));
        out.push_back(CallReal("random_range", Reals({10, 5})));
        out.push_back(CallReal("irandom", Reals({100})));
        out.push_back(CallReal("irandom_range", Reals({-5, 5})));
        out.push_back(CallReal("choose", Reals({1, 2, 3, 4})));
        return out;
    };
    Call("random_set_seed", {Real(12345)});
    EXPECT_EQ(CallReal("random_get_seed", {}), 12345.0);
    std::vector<double> first = draw();
    Call("random_set_seed", {Real(12345)});
    EXPECT_EQ(draw(), first);

    // The same draws through the generator: random is one word scaled.
    Random_SetSeed(99);
    // The factor is 2^-32, which brings a 32-bit word into the range from 0 up to but not
    // including 1 before it is multiplied by 10. The match is exact, so the order of the
    // multiplications matters.
    double expected = static_cast<double>(Random_Next()) * 2.3283064365386963e-10 * 10;
    Call("random_set_seed", {Real(99)});
    EXPECT_EQ(CallReal("random", Reals({10})), expected);

    // irandom draws two words, low word first.
    Random_SetSeed(7);
    uint64_t lo = Random_Next();
    // Dropping the top bit of the high word keeps the joined 64-bit value non-negative. The two
    // draws are separate statements because C++ does not fix the order of calls within one
    // expression.
    uint64_t hi = Random_Next() & 0x7FFFFFFF;
    Call("random_set_seed", {Real(7)});
    // The remainder is by 1001 because irandom(1000) can return 1000 itself.
    EXPECT_EQ(CallReal("irandom", Reals({1000})), static_cast<double>(((hi << 32) | lo) % 1001));
}

TEST(MathBuiltins, RandomRanges) {
    // The seed is fixed, so the 400 draws are the same on each run, and they are plenty to meet
    // each of the three or four possible values in the sets below.
    Call("random_set_seed", {Real(1)});
    std::set<double> irandomNeg, irandomFrac, rangeSwapped;
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(CallReal("irandom", Reals({0})), 0.0);
        const double negative = CallReal("irandom", Reals({-3}));
        // A set treats -0.0 and 0.0 as the same element, so a negative zero would go unseen unless
        // tested here.
        EXPECT_FALSE(negative == 0.0 && std::signbit(negative)) << "irandom(-3) gave -0";
        irandomNeg.insert(negative);
        irandomFrac.insert(CallReal("irandom", Reals({2.9})));
        rangeSwapped.insert(CallReal("irandom_range", Reals({5, 2})));
        EXPECT_EQ(CallReal("irandom_range", Reals({4, 4})), 4.0);
        double r = CallReal("random_range", Reals({10, 5}));
        EXPECT_TRUE(r >= 5 && r < 10) << r;
        double n = CallReal("random", Reals({-10}));
        // With a negative bound the open end moves: 0 can come up, -10 cannot.
        EXPECT_TRUE(n > -10 && n <= 0) << n;
        double d = random_range_direct(10, 5);
        EXPECT_TRUE(d >= 5 && d < 10) << d;
    }
    EXPECT_EQ(irandomNeg, (std::set<double>{-3, -2, -1, 0}));
    // The fraction of 2.9 is dropped first, so 3 is never drawn.
    EXPECT_EQ(irandomFrac, (std::set<double>{0, 1, 2}));
    EXPECT_EQ(rangeSwapped, (std::set<double>{2, 3, 4, 5}));
    // Extreme bounds stay in range without overflowing.
    double big = CallReal("irandom", {valuetest::Int64(INT64_MAX)});
    EXPECT_GE(big, 0.0);
    // These bounds enclose 2^64 values, one more than an unsigned 64-bit integer can count.
    double low = CallReal("irandom_range", {valuetest::Int64(INT64_MIN), valuetest::Int64(INT64_MAX)});
    EXPECT_FALSE(std::isnan(low));
}

TEST(MathBuiltins, RandomBelow64CarriesTheSign) {
    Random_SetSeed(3);
    for (int i = 0; i < 100; ++i) {
        // The bound itself is excluded on either side: -5 gives -4 to 0, and 5 gives 0 to 4.
        int64_t r = Random_Below64(-5);
        EXPECT_TRUE(r > -5 && r <= 0) << r;
        r = Random_Below64(5);
        EXPECT_TRUE(r >= 0 && r < 5) << r;
    }
}

TEST(MathBuiltins, RandomizeSeedsFromTheClockFormula) {
    Math_SetClockSource([]() -> int64_t { return (int64_t{0x12345678} << 32) | 0x9ABCDEF0; });
    uint32_t lo = 0x9ABCDEF0u, hi = 0x12345678u;
    // The low word plus the high word, then xor with the low word's halves swapped: ACF13568 xor
    // DEF09ABC is 7201AFD4 in hex.
    uint32_t expected = (lo + hi) ^ ((lo << 16) | (lo >> 16));
    EXPECT_EQ(CallReal("randomize", {}), static_cast<double>(expected));
    EXPECT_EQ(Random_GetSeed(), expected);
    EXPECT_EQ(CallReal("randomise", {}), static_cast<double>(expected));
    // The fixed clock and the seed are shared state, so both are reset for the tests that follow.
    Math_SetClockSource(nullptr);
    Random_SetSeed(0);
}

TEST(MathBuiltins, OldVersionKeepsTheState) {
    // The older mask differs from the current one only in bit 2, which the
    // recurrence's (a << 5) always clears: switching it leaves the draws as
    // they were and never touches the state.
    Call("random_set_seed", {Real(5)});
    std::vector<double> current;
    for (int i = 0; i < 8; ++i)
        current.push_back(CallReal("random", Reals({1})));
    Call("random_set_seed", {Real(5)});
    EXPECT_EQ(CallReal("random_use_old_version", Reals({1})), 0.0);
    std::vector<double> old;
    for (int i = 0; i < 8; ++i)
        old.push_back(CallReal("random", Reals({1})));
    EXPECT_EQ(old, current);
    // Switches back to the current mask for later tests; the call returns 0 for either setting.
    EXPECT_EQ(CallReal("random_use_old_version", Reals({0})), 0.0);
}

TEST(MathBuiltins, SelectionNamesTheArgumentThatIsWrong) {
    ScriptValue undefined;
    undefined.kind = VALUE_UNDEFINED;
    // The message starts with the name that was called and counts arguments from 1. Trying the bad
    // value in two places shows that the number follows its position.
    for (const char* name : {"max", "min", "max3", "min3"}) {
        Outcome o = CallCatching(name, {Real(1), Real(2), undefined});
        EXPECT_EQ(o.error, std::string(name) + " argument 3 incorrect type (undefined) expecting a Number (KKGR)");
        o = CallCatching(name, {Real(1), undefined, Real(2)});
        EXPECT_EQ(o.error, std::string(name) + " argument 2 incorrect type (undefined) expecting a Number (KKGR)");
    }
}

TEST(MathBuiltins, MissingArgumentsReadAsUndefined) {
    // Registered with two arguments, called with one: the fetcher reports
    // the missing second instead of reading past the array.
    Outcome o = CallCatching("point_direction", {Real(1)});
    // Of the three coordinates left out, the report names the first.
    EXPECT_EQ(o.error, "point_direction argument 2 incorrect type (undefined) expecting a Number (KKGF)");
    o = CallCatching("logn", {});
    EXPECT_EQ(o.error, "logn argument 1 incorrect type (undefined) expecting a Number (KKGR)");
}
