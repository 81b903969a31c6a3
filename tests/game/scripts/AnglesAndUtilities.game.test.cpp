// The angle scripts' worked examples (direction wrap, homing the shorter
// way round, the one-turn homing, exact zeros of sine and cosine, the
// perspective ends) and the array, list and text utilities.
#include <limits>

#include "ScriptsFixture.h"

namespace {

using vsl::Real;
using vsl::Text;

// Calls the game's utility scripts directly with plain values and compares the results with worked
// numbers, with no frames run. Run passes one placeholder instance to the script as both self and
// other. The helpers Array, Texts and Str turn lists into script arrays and back into strings, so
// that a failed comparison prints readable contents. The last test takes its expected values from
// the runtime's own comparison instead of from a table.
class AnglesTest : public ScriptsTest {
protected:
    void SetUp() override {
        ScriptsTest::SetUp();
        self = Make(obj_collision_one_ob, 0, 0);
    }
    template <typename... Args>
    ScriptValue Run(CompiledScriptFunction script, const Args&... args) {
        return vsl::CallScript(script, self, self, args...);
    }
    CInstance* self = nullptr;
};

TEST_F(AnglesTest, Dir360AndTheHomingExamples) {
    struct Wrap {
        double in, out;
    };
    // Negative whole turns end at 360, while 0 stays 0 and 360 stays 360. 360.000005 is within the
    // comparison's epsilon of 360 and so is not wrapped, but 361 becomes 1.
    for (const Wrap& w : {Wrap{-30, 330}, Wrap{725, 5}, Wrap{-360, 360}, Wrap{-720, 360}, Wrap{360, 360},
                          Wrap{360.000005, 360.000005}, Wrap{361, 1}, Wrap{0, 0}})
        EXPECT_DOUBLE_EQ(Num(Run(vsl_Script_dir360, Real(w.in))), w.out) << w.in;
    struct Homing {
        double dir, target, rate, out;
    };
    // From 350 to 10 the short way leads through 0, so 3 is added; from 10 to 350 it is taken off.
    // A step may pass the target and leave the range: 0.5 towards 0 by 1 gives -0.5. With rate 0
    // the direction is still wrapped, -30 to 330.
    const Homing homing[] = {{350, 10, 3, 353}, {10, 350, 3, 7}, {0, 0.4, 5, 0}, {0.5, 0, 1, -0.5},
                             {10, 20, 2.5, 13},  {10, 20, 0.5, 10.5}, {10, 20, 0, 10}, {-30, 0, 0, 330}};
    for (const Homing& h : homing)
        EXPECT_DOUBLE_EQ(Num(Run(vsl_Script_homing360, Real(h.dir), Real(h.target), Real(h.rate))), h.out)
            << h.dir << " towards " << h.target << " by " << h.rate;
    // The whole rate is applied however small the gap: 0 + 5 = 5, past the target 2. The second
    // call starts from that result and goes back 5 - 5 = 0, so a near target is circled and not
    // reached.
    const double first = Num(Run(vsl_Script_homing_first360, Real(0), Real(2), Real(5)));
    EXPECT_DOUBLE_EQ(first, 5) << "overshoots a near target";
    EXPECT_DOUBLE_EQ(Num(Run(vsl_Script_homing_first360, Real(first), Real(2), Real(5))), 0) << "and swings back";
}

TEST_F(AnglesTest, SineAndCosineOfDegreesAndThePerspectiveEnds) {
    // Compared exactly on purpose: the library sine of pi is about 1.2e-16 and not 0, and such a
    // remainder would fail here.
    EXPECT_EQ(Num(Run(vsl_Script_sin360, Real(180))), 0.0);
    EXPECT_EQ(Num(Run(vsl_Script_cos360, Real(90))), 0.0);
    EXPECT_DOUBLE_EQ(Num(Run(vsl_Script_sin360, Real(90))), 1.0);
    EXPECT_NEAR(Num(Run(vsl_Script_cos360, Real(60))), 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(Num(Run(vsl_Script_perspective, Real(128), Real(32), Real(0))), 0.0);
    EXPECT_DOUBLE_EQ(Num(Run(vsl_Script_perspective, Real(128), Real(32), Real(1))), -1.0);
    EXPECT_DOUBLE_EQ(Num(Run(vsl_Script_perspective, Real(128), Real(32), Real(7))), -1.0) << "t is clamped";
    // A straight line would give -0.5 halfway. A value nearer 0 shows that the curve starts
    // slowly.
    const double mid = Num(Run(vsl_Script_perspective, Real(128), Real(32), Real(0.5)));
    EXPECT_LT(mid, 0);
    EXPECT_GT(mid, -0.5) << "steepest near t = 1";
    EXPECT_DOUBLE_EQ(Num(Run(vsl_Script_pattern_random, Real(720 + 90), Real(4))), 1.0);
    struct Rank {
        double t, rank;
    };
    // A limit belongs to the higher rank: 21599 gives 0 and 21600 gives 1, 79199 gives 6 and 79200
    // gives 7. Beyond that the rank stays at 7.
    for (const Rank& r : {Rank{0, 0}, Rank{21599, 0}, Rank{21600, 1}, Rank{25200, 2}, Rank{28800, 3}, Rank{36000, 4},
                          Rank{46800, 5}, Rank{61200, 6}, Rank{79199, 6}, Rank{79200, 7}, Rank{1e9, 7}})
        EXPECT_EQ(Num(Run(vsl_Script_rank_judgment, Real(r.t))), r.rank) << r.t;
}

// Strings are taken as they are and other kinds go through the game's own string built-in, so
// numbers read as the game would write them. A string value without text gives an empty string.
std::string Str(const ScriptValue& v) {
    const ScriptValue text = v.Kind() == VALUE_STRING ? v : ScriptsTest::B("string", {v});
    return text.Kind() == VALUE_STRING && text.str != nullptr ? text.str->text : "";
}

ScriptValue Array(std::initializer_list<ScriptValue> values) {
    // Starts with no cells; each indexed write below adds the next one.
    ScriptValue a = ScriptsTest::B("array_create", {Real(0)});
    int32_t i = 0;
    for (const ScriptValue& v : values)
        ScriptValue_SetIndexed(&a, &v, i++);
    return a;
}

std::vector<std::string> Texts(const ScriptValue& array) {
    std::vector<std::string> out;
    const int32_t n = static_cast<int32_t>(game::scripts::Num(ScriptsTest::B("array_length_1d", {array})));
    for (int32_t i = 0; i < n; ++i) {
        // GetIndexed takes a pointer it may write through, so it is given a local value instead of
        // the const parameter.
        ScriptValue cell = array, element;
        ScriptValue_GetIndexed(&element, &cell, i);
        out.push_back(Str(element));
    }
    return out;
}

TEST_F(AnglesTest, ArrayShiftDeleteAndFind) {
    using V = std::vector<std::string>;
    ScriptValue empty = Array({});
    EXPECT_EQ(Texts(Run(vsl_Script_array_shift, empty, Real(0), Real(10))), V{});
    const ScriptValue abcd = Array({Text("a"), Text("b"), Text("c"), Text("d")});
    // Entries move up by one and the first is left doubled, which frees cell 0 for a new value.
    // The last argument bounds the move: with 2, cells 0 to 2 become a, a, b, so c is lost and d
    // stays in cell 3.
    EXPECT_EQ(Texts(Run(vsl_Script_array_shift, abcd, Real(0), Real(10))), (V{"a", "a", "b", "c", "d"}));
    EXPECT_EQ(Texts(abcd), (V{"a", "b", "c", "d"})) << "the caller's array is left alone";
    EXPECT_EQ(Texts(Run(vsl_Script_array_shift, abcd, Real(0), Real(2))), (V{"a", "a", "b", "d"}));
    EXPECT_EQ(Texts(Run(vsl_Script_array_delete, abcd, Real(1), Real(10))), (V{"a", "c", "d"}));
    // With 3 as the bound the entry in cell 3 is dropped as well, so d is missing here although
    // only cell 1 was to be deleted.
    EXPECT_EQ(Texts(Run(vsl_Script_array_delete, abcd, Real(1), Real(3))), (V{"a", "c"}));
    const ScriptValue twice = Array({Real(4), Real(7), Real(7)});
    // Of two equal entries the first index is returned, and -1 when there is none.
    EXPECT_EQ(Num(Run(vsl_Script_array_find, twice, Real(7))), 1);
    EXPECT_EQ(Num(Run(vsl_Script_array_find, twice, Real(8))), -1);
    EXPECT_EQ(Num(Run(vsl_Script_array_find, abcd, Text("c"))), 2);
}

TEST_F(AnglesTest, OneLineArraysFlagTextsAndNumbersFromText) {
    using V = std::vector<std::string>;
    // A comma ends an entry instead of separating two, so the b without one after it is lost. The
    // writing direction ends every entry with a comma, which lets its text be read back whole.
    EXPECT_EQ(Texts(Run(vsl_Script_one_line_array, Real(1), Text("a,b,"))), (V{"a", "b"}));
    EXPECT_EQ(Texts(Run(vsl_Script_one_line_array, Real(1), Text("a,b"))), (V{"a"}));
    EXPECT_EQ(Str(Run(vsl_Script_one_line_array, Real(0), Array({Real(1), Real(2)}))), "1,2,");
    // An empty array gives the number 0 and not a text, so a caller has to expect either kind.
    EXPECT_EQ(Num(Run(vsl_Script_one_line_array, Real(0), Array({}))), 0);
    EXPECT_EQ(Num(Run(vsl_Script_one_line_array, Real(1), Text(""))), 0);
    struct Flag {
        const char* in;
        double n;
        const char* out;
    };
    // The position counts from 0: "101" with 1 becomes "111". A text that is too short is filled
    // with zeros up to the position, so "1" with 3 becomes "1001".
    for (const Flag& f : {Flag{"#", 3, "0001"}, Flag{"101", 1, "111"}, Flag{"1", 3, "1001"}, Flag{"", 0, "1"}}) {
        EXPECT_EQ(Str(Run(vsl_Script_list_line, Text(f.in), Real(f.n))), f.out) << f.in << ", " << f.n;
    }
    struct Number {
        const char* in;
        double round, round2;
    };
    // The fraction is cut and not rounded, 12.7 to 12. Letters are skipped and the digits around
    // them joined, "a3b4" to 34. Only the second script keeps the minus sign.
    for (const Number& n : {Number{"-12.7", 12, -12}, Number{"a3b4", 34, 34}, Number{"", 0, 0}, Number{"abc", 0, 0},
                            Number{"-5", 5, -5}}) {
        EXPECT_EQ(Num(Run(vsl_Script_string_to_round, Text(n.in))), n.round) << n.in;
        EXPECT_EQ(Num(Run(vsl_Script_string_to_round2, Text(n.in))), n.round2) << n.in;
    }
    // Pads to two digits: a zero is put in front and the last two characters are taken.
    EXPECT_EQ(Str(Run(vsl_Script_string_right, Text("0") + Text("6"), Real(2))), "06");
    EXPECT_EQ(Str(Run(vsl_Script_string_right, Text("abc"), Real(9))), "abc");
    EXPECT_EQ(Str(Run(vsl_Script_string_left, Text("abc"), Real(9))), "abc");
    EXPECT_EQ(Str(Run(vsl_Script_string_left, Text("abc"), Real(2))), "ab");
}

} // namespace

// The game's number helpers order reals as the value comparison does: within
// the epsilon, NaN never equal, two equal infinities equal.
TEST_F(AnglesTest, TheNumberHelpersCompareAsTheValueComparison) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.1 + 0.2 is not exactly 0.3 in binary, and 1.00001 and 1.0001 lie close to 1.0, so these
    // pairs try the epsilon. Every value meets every other in both orders, and itself.
    const double values[] = {0.0, 0.3, 0.1 + 0.2, 1.0, 1.00001, 1.0001, -1.0, inf, -inf, nan};
    for (double a : values)
        for (double b : values) {
            const int32_t runtime = vsl::Compare(Real(a), Real(b));
            EXPECT_EQ(game::scripts::Cmp(a, b), runtime) << a << " against " << b;
            EXPECT_EQ(game::scripts::Eq(a, b), runtime == 0) << a << " against " << b;
            EXPECT_EQ(game::scripts::Lt(a, b), runtime < 0) << a << " against " << b;
        }
    // The loop only proves that the two sides agree, so these two results are also stated
    // outright. A test on the difference alone would miss the first, as infinity less infinity is
    // NaN.
    EXPECT_TRUE(game::scripts::Eq(inf, inf));
    EXPECT_FALSE(game::scripts::Eq(nan, nan));
}
