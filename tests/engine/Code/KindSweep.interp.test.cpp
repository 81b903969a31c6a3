// Every operator with every value kind on each side: the operators compiled
// game code uses (the value's arithmetic and compound assignments, the
// comparison under the epsilon, the conversions to numbers), and the
// interpreter's operator handlers run as bytecode (arithmetic, bitwise and
// logical operators, every comparison, the object model's comparisons and
// `in`, negation, not and the conversions) and the stores to an argument,
// each operand a game variable of each kind or a typed item of each type.
// No sanitizer report, every operand's holders keep their references and
// read back what they held, and what an operator cannot take ends as its
// runtime error or thrown exception, never a crash. Every case runs three
// times with the same variables, so a reference a case drops shows as a use
// after free.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Compare.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Operators.h"
#include "engine/Code/Code_Print.h"
#include "engine/Code/VM_Buffer.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Javascript/JsTestSupport.h"
#include "engine/Script/Script_Class.h"
#include "support/KindSweep.h"

namespace {

using namespace kindsweep;

void Nothing(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    ScriptValue_SetReal(result, 0);
}

class KindSweepOps : public JsTest {
protected:
    void SetUp() override {
        JsTest::SetUp();
        Error_SetCaptureMode(false);
        Error_Reset();
        VM_Install();
        VM_SetLocalsCount(4);
        // A struct with a text under the name the text kind holds, so `in`
        // and property reads find a counted cell; a native function as the
        // method.
        makers.object = [](ScriptValue* out) {
            KKObjectBase* o = JS_NewPlainObject(out);
            ScriptValue text;
            ScriptValue_SetString(&text, kText);
            Define(o, kText, text, JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
            ScriptValue hp;
            ScriptValue_SetReal(&hp, 12);
            Define(o, "hp", hp, JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
        };
        makers.method = [](ScriptValue* out) {
            ScriptValue_SetObject(out, JS_NewNativeFunction(Nothing, 0));
        };
    }
    void TearDown() override {
        m_code.Clear();
        JS_ResetExceptions();
        JsTest::TearDown();
    }

    // Runs fn three times, errors and thrown exceptions captured, checking
    // the arguments after each.
    void Three(Arguments& args, const std::string& what, const std::function<void()>& fn) {
        RunThreeTimes(args, what, fn, tally);
    }

    // The assembled code of the text, made once.
    CCode* Code(const std::string& text) { return m_code.Get(text); }
    // One run of the code with the arguments (the run takes its own copies).
    void RunCode(CCode* code, Arguments& args) {
        ScriptValue result;
        VM_ExecuteCode(code, nullptr, nullptr, &result, nullptr, args.Count(), args.Values(), nullptr);
        ScriptValue_Free(&result);
    }

    ObjectMakers makers;
    Tally tally;

private:
    AssembledCode m_code;
};

std::string Pair(const char* op, Kind l, Kind r) {
    return std::string(KindName(l)) + " " + op + " " + KindName(r);
}

// --- compiled code ----------------------------------------------------------------------

TEST_F(KindSweepOps, CompiledCodeOperatorsTakeEveryKindOnEachSide) {
    using Binary = ScriptValue (*)(const ScriptValue&, const ScriptValue&);
    const std::pair<const char*, Binary> binaries[] = {
        {"+", [](const ScriptValue& a, const ScriptValue& b) { return a + b; }},
        {"-", [](const ScriptValue& a, const ScriptValue& b) { return a - b; }},
        {"*", [](const ScriptValue& a, const ScriptValue& b) { return a * b; }},
        {"/", [](const ScriptValue& a, const ScriptValue& b) { return a / b; }},
        {"%", [](const ScriptValue& a, const ScriptValue& b) { return a % b; }},
    };
    using Compound = void (*)(ScriptValue&, const ScriptValue&);
    const std::pair<const char*, Compound> compounds[] = {
        {"+=", [](ScriptValue& a, const ScriptValue& b) { a += b; }},
        {"-=", [](ScriptValue& a, const ScriptValue& b) { a -= b; }},
        {"*=", [](ScriptValue& a, const ScriptValue& b) { a *= b; }},
        {"/=", [](ScriptValue& a, const ScriptValue& b) { a /= b; }},
        {"%=", [](ScriptValue& a, const ScriptValue& b) { a %= b; }},
    };
    for (const Kind l : kAllKinds)
        for (const Kind r : kAllKinds) {
            Arguments args(makers);
            args.Add(l);
            args.Add(r);
            ScriptValue* v = args.Values();
            for (const auto& [op, fn] : binaries)
                Three(args, Pair(op, l, r), [&, fn = fn] { ScriptValue x = fn(v[0], v[1]); });
            // Into a copy of the left variable.
            for (const auto& [op, fn] : compounds)
                Three(args, Pair(op, l, r), [&, fn = fn] {
                    ScriptValue x = v[0];
                    fn(x, v[1]);
                });
            Three(args, Pair("assigned over", r, l), [&] {
                ScriptValue x = v[0];
                x = v[1];
                ScriptValue y(v[1]);
                y = x;
            });
            Three(args, Pair("compared with", l, r), [&] {
                ScriptValue_Compare(&v[0], &v[1], Math_GetEpsilon(), true);
                ScriptValue_Compare(&v[0], &v[1], Math_GetEpsilon(), false);
                ScriptValue_Compare(&v[1], &v[0], Math_GetEpsilon(), true);
            });
        }
    for (const Kind k : kAllKinds) {
        Arguments args(makers);
        args.Add(k);
        ScriptValue* v = args.Values();
        const std::string kind = KindName(k);
        Three(args, kind + " with numbers on either side", [&] {
            ScriptValue a = v[0] + 2, b = v[0] + 2.5, c = 2 + v[0], d = 2.5 + v[0];
            ScriptValue e = v[0] - 2, f = v[0] - 2.5, g = 2 - v[0], h = 2.5 - v[0];
            ScriptValue i = v[0] * 2, j = v[0] * 2.5, m = 2 * v[0], n = 2.5 * v[0];
            ScriptValue o = v[0] / 2.5, p = 2.5 / v[0];
            ScriptValue q = v[0];
            q += 2;
            ScriptValue s = v[0];
            s += 2.5;
        });
        for (const auto& [op, fn] : compounds)
            Three(args, kind + " " + op + " itself", [&, fn = fn] {
                ScriptValue x = v[0];
                fn(x, x);
            });
        Three(args, kind + " assigned over itself and indexed", [&] {
            ScriptValue x = v[0];
            ScriptValue& same = x;
            x = same;
            ScriptValue* cell = x[0];
            if (cell != nullptr) ScriptValue copy = *cell;
            cell = x[1];
            if (cell != nullptr) ScriptValue copy = *cell;
            (void)x[-1];
            (void)x[ARRAY_INDEX_ROW_STRIDE];
            (void)x[ARRAY_INDEX_NONE];
        });
        Three(args, kind + " converted", [&] {
            ScriptValue_ToReal(&v[0]);
            ScriptValue_ToInt32(&v[0]);
            ScriptValue_ToInt64(&v[0]);
            ScriptValue_ToBool(&v[0]);
            ScriptValue_ToPtr(&v[0]);
            ScriptValue_KindName(&v[0]);
            CString_Free(ScriptValue_PrintToBlock(&v[0], 16));
        });
    }
    std::printf("%lld cases, %lld ended in an error\n", static_cast<long long>(tally.cases),
                static_cast<long long>(tally.errors));
}

// --- bytecode -----------------------------------------------------------------------------

// An operand of a handler: a game variable of a kind (a Variable item), or
// a typed item as the compiler's constants push them (a text item made
// from a text variable).
struct Operand {
    char type;        // the item's type letter
    Kind kind;        // the variable's kind (a Variable item or the text item's source)
    const char* push; // the push of a typed constant; null for an argument
    std::string Name() const {
        if (type == 'v') return KindName(kind);
        return std::string(1, type) + " item";
    }
};

std::vector<Operand> Operands() {
    std::vector<Operand> operands;
    for (const Kind k : kAllKinds)
        operands.push_back({'v', k, nullptr});
    operands.push_back({'d', Kind::Real, "push.d 1.5"});
    operands.push_back({'i', Kind::Int32, "pushi 2"});
    operands.push_back({'l', Kind::Int64, "push.l 3"});
    operands.push_back({'b', Kind::Bool, "push.b true"});
    operands.push_back({'s', Kind::Text, nullptr});
    return operands;
}

// Pushes the operand, taking argument `slot` for a variable or a text item.
std::string Push(const Operand& o, int slot) {
    if (o.push != nullptr) return std::string(o.push) + "\n";
    const std::string push = "push.v arg.#" + std::to_string(slot) + "\n";
    return o.type == 's' ? push + "conv.v.s\n" : push;
}

TEST_F(KindSweepOps, BytecodeOperatorHandlersTakeEveryKindOnEachSide) {
    const char* const binaries[] = {"mul", "div", "rem", "mod", "add", "sub",
                                    "and", "or",  "xor", "shl", "shr"};
    std::vector<std::string> comparisons = {"lt", "le", "eq", "ne", "ge", "gt"};
    // The object model's: 7 to 10 relational, 11 `in`, 12 and 13 equality,
    // 14 and 15 strict equality.
    for (int mode = 7; mode <= 15; ++mode)
        comparisons.push_back(std::to_string(mode));
    const std::vector<Operand> operands = Operands();
    for (const Operand& l : operands)
        for (const Operand& r : operands) {
            Arguments args(makers);
            args.Add(l.kind);
            args.Add(r.kind);
            const std::string pushes = Push(l, 0) + Push(r, 1);
            const std::string types = std::string(".") + r.type + "." + l.type;
            for (const char* op : binaries) {
                CCode* code = Code(pushes + op + types + "\n");
                Three(args, l.Name() + " " + op + " " + r.Name(), [&] { RunCode(code, args); });
            }
            for (const std::string& mode : comparisons) {
                CCode* code = Code(pushes + "set" + types + " " + mode + "\n");
                Three(args, l.Name() + " set " + mode + " " + r.Name(), [&] { RunCode(code, args); });
            }
        }
    // One operand: negation, not, and the conversion to every type.
    const char* const targets = "dilbvs";
    for (const Operand& o : operands) {
        Arguments args(makers);
        args.Add(o.kind);
        const std::string push = Push(o, 0);
        for (const char* op : {"neg", "not"}) {
            CCode* code = Code(push + op + "." + o.type + "\n");
            Three(args, std::string(op) + " " + o.Name(), [&] { RunCode(code, args); });
        }
        for (const char* t = targets; *t != 0; ++t) {
            CCode* code = Code(push + "conv." + o.type + "." + *t + "\n");
            Three(args, o.Name() + " converted to " + *t, [&] { RunCode(code, args); });
        }
    }
    std::printf("%lld cases, %lld ended in an error\n", static_cast<long long>(tally.cases),
                static_cast<long long>(tally.errors));
}

// A store to an argument of the run, of every operand over an argument of
// every kind (and of an argument over itself): the run lets go of its own
// copy of the argument it replaces, and both arguments' holders keep theirs.
TEST_F(KindSweepOps, BytecodeStoresOfEveryKindOverAnArgumentOfEveryKind) {
    const std::vector<Operand> operands = Operands();
    for (const Kind l : kAllKinds) {
        for (const Operand& r : operands) {
            Arguments args(makers);
            args.Add(l);
            args.Add(r.kind);
            CCode* code = Code(Push(r, 1) + "pop.v." + r.type + " arg.#0\npush.v arg.#0\n");
            Three(args, r.Name() + " stored over " + KindName(l), [&] { RunCode(code, args); });
        }
        Arguments args(makers);
        args.Add(l);
        CCode* code = Code("push.v arg.#0\npop.v.v arg.#0\npush.v arg.#0\n");
        Three(args, std::string(KindName(l)) + " stored over itself", [&] { RunCode(code, args); });
    }
    std::printf("%lld cases, %lld ended in an error\n", static_cast<long long>(tally.cases),
                static_cast<long long>(tally.errors));
}

// The sweep's code computes what it says, and a kind an operator cannot
// take ends in that operator's own error.
TEST_F(KindSweepOps, TheSweepsCodeRunsAndAWrongKindEndsInItsOperatorsError) {
    Arguments args(makers);
    args.Add(Kind::Real);
    args.Add(Kind::Text);
    ScriptValue result;
    VM_ExecuteCode(Code("push.v arg.#0\npush.v arg.#0\nadd.v.v\n"), nullptr, nullptr, &result, nullptr,
                   args.Count(), args.Values(), nullptr);
    EXPECT_EQ(result.Kind(), VALUE_REAL);
    EXPECT_EQ(result.real, 3.0);
    ScriptValue_Free(&result);
    const auto error = [&](const char* code) {
        return valuetest::ErrorMessageOf([&] { RunCode(Code(code), args); });
    };
    EXPECT_EQ(
        error("push.v arg.#1\npush.v arg.#0\nset.v.v 11\n"),
        "Unable to find a handler for exception TypeError: right-hand side of in operator must be an object");
    EXPECT_EQ(error("push.v arg.#1\npush.v arg.#0\nmul.v.v\n"), "DoMul :: Execution Error");
    JS_ResetExceptions();
    EXPECT_EQ(valuetest::ErrorMessageOf([&] {
                  ScriptValue x = args.Values()[1];
                  x -= args.Values()[0];
              }),
              "unable to convert string \"kind text\" to number");
    EXPECT_EQ(valuetest::ErrorMessageOf([&] {
                  ScriptValue x;
                  kindsweep::Make(Kind::Null, makers, &x);
                  x += args.Values()[0];
              }),
              "invalid type for += lhs= (type=12), rhs=1.50 (type=0)");
    args.ExpectKept("the checks");
}

} // namespace
