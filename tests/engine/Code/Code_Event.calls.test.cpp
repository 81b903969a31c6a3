// The event context that game code reads like its script through: every
// read, write and call it makes is the one the explicit calls make (Get,
// Set, GetOf, SetOf, GetGlobal, SetGlobal, Call), with the same values,
// kinds and conversions.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Game.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Variable.h"
#include "support/CallsTestSupport.h"

namespace {

using namespace vsl;

VarCell v_a{"a", 100000};
VarCell v_b{"b", 100001};
VarCell v_s{"s", 100002};

BuiltinCell f_args{"kk_args", -1};
std::string g_seen;

// Writes the kinds and values it was given.
void KK_Args(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    g_seen.clear();
    for (int i = 0; i < argc; ++i) {
        const ScriptValue& v = args[i];
        if (v.Kind() == VALUE_STRING) g_seen += std::string("s:") + v.str->text + " ";
        else if (v.Kind() == VALUE_REAL) g_seen += "r:" + std::to_string(v.real) + " ";
        else g_seen += "k" + std::to_string(v.Kind()) + " ";
    }
    ScriptValue_SetReal(&result, argc);
}

double R(const ScriptValue& v) {
    return ScriptValue_ToReal(&v);
}

ScriptValue Int32(int32_t n) {
    ScriptValue v;
    ScriptValue_SetInt32(&v, n);
    return v;
}

std::string Show(const ScriptValue& v) {
    if (v.Kind() == VALUE_ARRAY) {
        std::string out = "[";
        for (int32_t i = 0; i < v.arr->rows[0].count; ++i)
            out += Show(v.arr->rows[0].elements[i]) + ",";
        return out + "]";
    }
    if (v.Kind() == VALUE_STRING) return std::string("s:") + v.str->text;
    if (v.Kind() == VALUE_REAL) return "r:" + std::to_string(v.real);
    if (v.Kind() == VALUE_INT32) return "i:" + std::to_string(v.i32);
    return "k" + std::to_string(v.Kind());
}

class EventContext : public CallsTest {
protected:
    void SetUp() override {
        CallsTest::SetUp();
        Builtin_Register("kk_args", KK_Args, -1);
        f_args.index = Builtin_FindByName("kk_args");
        world.AddObject(0, "oThing");
        world.AddObject(1, "oOther");
        self = world.Spawn(0);
        other = world.Spawn(1);
    }
    CInstance* self = nullptr;
    CInstance* other = nullptr;
};

using Ref = CVarRef<CInstancePlace>;

// What must not compile: exact comparisons, silent integer and truth
// conversions.
template <typename T>
constexpr bool kComparable = requires(const T& a) { a == 1; };
template <typename T>
constexpr bool kLessComparable = requires(const T& a, const T& b) { a < b; };
static_assert(!kComparable<Ref>);
static_assert(!kLessComparable<Ref>);
static_assert(!std::is_convertible_v<Ref, bool>);
static_assert(!std::is_convertible_v<Ref, int32_t>);
static_assert(std::is_convertible_v<Ref, double>);
static_assert(std::is_convertible_v<Ref, ScriptValue>);
static_assert(std::is_same_v<decltype(std::declval<Ref>() + 1), double>);
static_assert(std::is_same_v<decltype(2.5 * std::declval<Ref>()), double>);
static_assert(std::is_same_v<decltype(std::declval<Ref>() - std::declval<Ref>()), double>);

TEST_F(EventContext, ReadsAndWritesAreThoseOfTheExplicitCalls) {
    CEvent e(self, other);
    // Each row: what the context does, what the explicit calls do, from the
    // same start (a = 2.5, b = "x", s = int32 7 on self; a = 2.5, b = 10 on
    // the other).
    const struct {
        const char* what;
        void (*context)(CEvent&);
        void (*explicitCalls)(CInstance*, CInstance*);
    } rows[] = {
        {"a = 4", [](CEvent& e) { e[v_a] = 4; }, [](CInstance* s, CInstance*) { Set(s, v_a, Real(4)); }},
        {"a = true", [](CEvent& e) { e[v_a] = true; }, [](CInstance* s, CInstance*) { Set(s, v_a, Real(1)); }},
        {"a = text", [](CEvent& e) { e[v_a] = "t"; }, [](CInstance* s, CInstance*) { Set(s, v_a, Text("t")); }},
        {"a = b (a text stays a text)", [](CEvent& e) { e[v_a] = e[v_b]; },
         [](CInstance* s, CInstance*) { Set(s, v_a, Get(s, v_b)); }},
        {"a = s (an int32 stays an int32)", [](CEvent& e) { e[v_a] = e[v_s]; },
         [](CInstance* s, CInstance*) { Set(s, v_a, Get(s, v_s)); }},
        {"a = s + 0 (arithmetic takes the number)", [](CEvent& e) { e[v_a] = e[v_s] + 0; },
         [](CInstance* s, CInstance*) { Set(s, v_a, Real(R(Get(s, v_s)) + 0)); }},
        {"a += 0.005", [](CEvent& e) { e[v_a] += 0.005; },
         [](CInstance* s, CInstance*) { Set(s, v_a, Real(R(Get(s, v_a)) + 0.005)); }},
        {"a -= 3", [](CEvent& e) { e[v_a] -= 3; },
         [](CInstance* s, CInstance*) { Set(s, v_a, Real(R(Get(s, v_a)) - 3)); }},
        {"a *= a", [](CEvent& e) { e[v_a] *= e[v_a]; },
         [](CInstance* s, CInstance*) {
             const double a = R(Get(s, v_a));
             Set(s, v_a, Real(a * a));
         }},
        {"a /= 4", [](CEvent& e) { e[v_a] /= 4; },
         [](CInstance* s, CInstance*) { Set(s, v_a, Real(R(Get(s, v_a)) / 4)); }},
        {"s += 1 (an int32 becomes a real)", [](CEvent& e) { e[v_s] += 1; },
         [](CInstance* s, CInstance*) { Set(s, v_s, Real(R(Get(s, v_s)) + 1)); }},
        {"a[3] = -a", [](CEvent& e) { e[v_a][3] = -e[v_a]; },
         [](CInstance* s, CInstance*) { Set(s, v_a, Real(-R(Get(s, v_a))), 3); }},
        {"other's a = 1 - a", [](CEvent& e) { e.of(1)[v_a] = 1 - e[v_a]; },
         [](CInstance* s, CInstance*) { SetOf(1, v_a, Real(1 - R(Get(s, v_a)))); }},
        {"other's b += 2", [](CEvent& e) { e.of(1)[v_b] += 2; },
         [](CInstance* s, CInstance*) {
             ScriptValue b;
             VM_GetVariableChecked(1, v_b.id, ARRAY_INDEX_NONE, &b, s);
             SetOf(1, v_b, Real(R(b) + 2));
         }},
        {"at(other)'s a = a / 8", [](CEvent& e) { at(e.other)[v_a] = e[v_a] / 8; },
         [](CInstance* s, CInstance* o) { Set(o, v_a, Real(R(Get(s, v_a)) / 8)); }},
        {"global a = self's b", [](CEvent& e) { global[v_a] = e[v_b]; },
         [](CInstance* s, CInstance*) { SetGlobal(v_a, Get(s, v_b)); }},
        {"global b += a", [](CEvent& e) { global[v_b] += e[v_a]; },
         [](CInstance* s, CInstance*) {
             SetGlobal(v_b, Real(R(GetGlobal(v_b)) + R(Get(s, v_a))));
         }},
    };
    const auto start = [&] {
        for (CInstance* i : {self, other}) {
            Set(i, v_a, Real(2.5));
            Set(i, v_b, Real(10));
        }
        Set(self, v_b, Text("x"));
        Set(self, v_s, Int32(7));
        SetGlobal(v_a, Real(0));
        SetGlobal(v_b, Real(1));
    };
    const auto state = [&] {
        std::string out;
        for (CInstance* i : {self, other})
            out += Show(Get(i, v_a)) + " " + Show(Get(i, v_b)) + " " +
                   Show(Get(i, v_s)) + " | ";
        return out + Show(GetGlobal(v_a)) + " " + Show(GetGlobal(v_b));
    };
    for (const auto& row : rows) {
        start();
        row.explicitCalls(self, other);
        const std::string want = state();
        start();
        row.context(e);
        EXPECT_EQ(state(), want) << row.what;
    }
}

TEST_F(EventContext, ReadsGiveTheNumberTheValueOrTheTruth) {
    CEvent e(self, other);
    Set(self, v_a, Real(0.4));
    Set(self, v_b, Text("word"));
    const double a = e[v_a];
    EXPECT_EQ(a, 0.4);
    // Truth is the runtime's: 0.4 is not true.
    EXPECT_FALSE(static_cast<bool>(e[v_a]));
    EXPECT_TRUE(!e[v_a]);
    e[v_a] = 0.6;
    EXPECT_TRUE(e[v_a] ? true : false);
    const ScriptValue b = e[v_b];
    EXPECT_STREQ(b.str->text, "word");
    EXPECT_EQ(static_cast<int32_t>(e[v_a] * 10), 6);
    // A read of another object that is not there is the runtime's error.
    EXPECT_NE(CallsTest_ErrorOf([&] { (void)static_cast<double>(e.of(7)[v_a]); }), "");
}

TEST_F(EventContext, CallsTakeNumbersTextsValuesAndVariablesAsTheExplicitCallDoes) {
    CEvent e(self, other);
    Set(self, v_a, Real(3));
    Set(self, v_b, Text("t"));
    Set(self, v_s, Int32(5));
    const double n = e.call(f_args, 1, 2.5, "x", e[v_a], e[v_b], e[v_s], e[v_a] * 2, Text("y"));
    EXPECT_EQ(n, 8);
    const std::string viaContext = g_seen;
    Call(self, other, f_args, Real(1), Real(2.5), Text("x"), Get(self, v_a), Get(self, v_b), Get(self, v_s),
         Real(R(Get(self, v_a)) * 2), Text("y"));
    EXPECT_EQ(viaContext, g_seen);
    EXPECT_EQ(viaContext, "r:1.000000 r:2.500000 s:x r:3.000000 s:t k7 r:6.000000 s:y ");
    // The answer is a value, a number and a truth.
    const CValue answer = e.call(f_args, 0);
    EXPECT_EQ(answer.Kind(), VALUE_REAL);
    EXPECT_TRUE(static_cast<bool>(e.call(f_args, 0, 0)));
}

TEST_F(EventContext, APlainNumberMeetsAValueAsItsRealDoes) {
    CEvent e(self, other);
    // Each row: what v_a holds. A number on one side of a comparison is the
    // real of that number, met under the runtime's rules for the kinds of
    // both: within the epsilon for two numbers, exactly for a text, in single
    // precision for an int32, unequal for an undefined value.
    const struct {
        const char* what;
        ScriptValue held;
    } rows[] = {
        {"real 1", Real(1)},
        {"real within the epsilon", Real(1.000001)},
        {"real past it", Real(1.1)},
        {"text 1", Text("1")},
        {"text within the epsilon", Text("1.000001")},
        {"int32 1", Int32(1)},
        {"undefined", ScriptValue()},
    };
    for (const auto& row : rows) {
        Set(self, v_a, row.held);
        const ScriptValue a = Get(self, v_a);
        EXPECT_EQ(Equal(e[v_a], 1), Equal(a, Real(1))) << row.what;
        EXPECT_EQ(Equal(1.0, e[v_a]), Equal(Real(1), a)) << row.what;
        EXPECT_EQ(Less(e[v_a], 1.05), Less(a, Real(1.05))) << row.what;
        EXPECT_EQ(Less(0, e[v_a]), Less(Real(0), a)) << row.what;
    }
    // A call's answer meets a number as a value does (kk_args answers 1).
    EXPECT_TRUE(Equal(e.call(f_args, 1), 1));
    // The text within the epsilon is not 1: only a number meets a number
    // under the epsilon.
    Set(self, v_a, Text("1.000001"));
    EXPECT_FALSE(Equal(e[v_a], 1));
    EXPECT_TRUE(Equal(e[v_a], 1.000001));
    // Two plain numbers meet under the epsilon too.
    EXPECT_TRUE(Equal(2.000001, 2));
    EXPECT_TRUE(Less(2, 2.1));
    // A number's truth is its real's: above one half.
    EXPECT_FALSE(Truthy(0.5));
    EXPECT_TRUE(Truthy(0.6));
    EXPECT_TRUE(Truthy(1));
}

TEST_F(EventContext, AScriptsAnswerIsTheRealOfItsNumber) {
    ScriptValue result = Text("held before");
    ScriptValue& answered = Answer(result, 7);
    EXPECT_EQ(&answered, &result);
    EXPECT_EQ(Show(result), "r:7.000000");
    EXPECT_EQ(result.flags, 0u);
    Answer(result, 0.25f);
    EXPECT_EQ(Show(result), "r:0.250000");
}

} // namespace
