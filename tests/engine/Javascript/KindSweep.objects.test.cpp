// Every built-in method of the object runtime's library, and every hook of
// the object runtime, called with every value kind as `this` and in every
// argument position: the global object's functions and constructors (each
// called and constructed), their prototypes' methods, and the methods of
// the objects the global object holds (Math, JSON), all found through the
// library's own property names. No sanitizer report, every argument's
// holders keep their references and read back what they held, and what a
// method cannot take ends as its thrown exception or runtime error, never a
// crash. Every call is made three times with the same argument variables,
// so a reference a call drops shows as a use after free on the next.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Code/VM_Buffer.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Base/Console.h"
#include "support/CaptureConsole.h"
#include "support/KindSweep.h"
#include "tests/engine/Javascript/JsLibraryTestSupport.h"

namespace {

using namespace kindsweep;

void Nothing(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    ScriptValue_SetReal(result, 0);
}

class KindSweepLibrary : public JsLibrary {
protected:
    void SetUp() override {
        JsLibrary::SetUp();
        Error_SetCaptureMode(false);
        Error_Reset();
        VM_Install();
        VM_SetLocalsCount(4);
        JS_InstallRuntimeHooks();
        // A struct holding a value of every kind ("k0" to "k10", a bare
        // struct in place of itself), so what reads its properties meets
        // each kind; and a text under the name the text kind holds.
        makers.object = [this](ScriptValue* out) {
            KKObjectBase* o = JS_NewPlainObject(out);
            ScriptValue text;
            ScriptValue_SetString(&text, kText);
            Define(o, kText, text, JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
            for (size_t k = 0; k < std::size(kAllKinds); ++k) {
                ScriptValue v;
                if (kAllKinds[k] == Kind::Object)
                    JS_NewPlainObject(&v);
                else
                    Make(kAllKinds[k], makers, &v);
                Define(o, ("k" + std::to_string(k)).c_str(), v,
                       JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
            }
        };
        makers.method = [](ScriptValue* out) {
            ScriptValue_SetObject(out, JS_NewNativeFunction(Nothing, 0));
        };
    }
    void TearDown() override {
        m_code.Clear();
        JS_ResetExceptions();
        JsLibrary::TearDown();
    }

    // Runs fn three times, thrown exceptions and errors captured, checking
    // the arguments after each.
    void Three(Arguments& args, const std::string& what, const std::function<void()>& fn) {
        RunThreeTimes(args, what, fn, tally);
    }

    // Names of the object's own properties, as Object.getOwnPropertyNames
    // gives them.
    static std::vector<std::string> OwnNames(KKObjectBase* object) {
        const ScriptValue names = CallWith(Get(JS_Protos().objectConstructor, "getOwnPropertyNames"), nullptr,
                                           {ObjectValue(object)});
        std::vector<std::string> out;
        if (names.Kind() != VALUE_OBJECT) return out;
        KKObjectBase* store = JS_ElementStoreOf(names.obj);
        for (int32_t i = 0; store != nullptr && i < store->slotCount; ++i)
            out.push_back(Text(store->slotArray[i]));
        return out;
    }

    // The assembled code of the text, made once.
    CCode* Code(const std::string& text) { return m_code.Get(text); }

    ObjectMakers makers;
    Tally tally;

private:
    AssembledCode m_code;
};

// A method of the library, with where it was found.
struct Method {
    std::string name;
    ScriptValue function;
    // The this it is made for: a fresh object of its prototype's kind.
    std::function<void(ScriptValue*)> validThis;
};

TEST_F(KindSweepLibrary, EveryLibraryMethodTakesEveryKindAsThisAndInEveryPosition) {
    // What the library prints on the debug console stays out of the log.
    kktest::CaptureConsole console;
    tagIConsole* const saved = g_DebugConsole;
    g_DebugConsole = &console;
    // The this each prototype's methods are made for.
    const auto construct = [](const char* constructor, std::vector<ScriptValue> args) {
        return [constructor, args](ScriptValue* out) {
            ScriptValue c = G(constructor);
            std::vector<ScriptValue> a = args;
            auto* f = static_cast<CScriptRef*>(c.obj);
            ASSERT_NE(f->construct, nullptr) << constructor;
            f->construct(out, f, nullptr, static_cast<int>(a.size()), a.data());
        };
    };
    std::map<KKObjectBase*, std::function<void(ScriptValue*)>> thisFor = {
        // An Array holding a value of every kind.
        {JS_Protos().arrayPrototype,
         [this](ScriptValue* out) {
             std::vector<ScriptValue> items(std::size(kAllKinds));
             for (size_t k = 0; k < items.size(); ++k)
                 Make(kAllKinds[k], makers, &items[k]);
             *out = Arr(items);
         }},
        {JS_Protos().stringPrototype, construct("String", {Str(kText)})},
        {JS_Protos().numberPrototype, construct("Number", {Real(kReal)})},
        {JS_Protos().booleanPrototype, construct("Boolean", {Bool(true)})},
        {JS_Protos().datePrototype, construct("Date", {Real(0)})},
        {JS_Protos().regExpPrototype, construct("RegExp", {Str("k(i)"), Str("g")})},
        {JS_Protos().errorPrototype, construct("Error", {Str(kText)})},
        {JS_Protos().functionPrototype,
         [](ScriptValue* out) { ScriptValue_SetObject(out, JS_NewNativeFunction(Nothing, 1)); }},
        {JS_Protos().objectPrototype, [this](ScriptValue* out) { makers.object(out); }},
    };
    const auto global = [](ScriptValue* out) { ScriptValue_SetObject(out, JS_GlobalObject()); };

    // The library's objects: what the global object binds (its functions,
    // the constructors and the namespace objects) and the constructors'
    // prototypes. The global object's own names are given here: a for-in
    // over it names its cells by the instance variables' numbering. Left
    // out: "bx", whose functions are the runner's built-ins (the built-in
    // sweep calls those of the families without an outside effect).
    const char* const globals[] = {"isNaN",       "isFinite",
                                   "parseInt",    "parseFloat",
                                   "decodeURI",   "decodeURIComponent",
                                   "encodeURI",   "encodeURIComponent",
                                   "Object",      "Function",
                                   "Array",       "String",
                                   "Boolean",     "Number",
                                   "Date",        "RegExp",
                                   "Error",       "EvalError",
                                   "RangeError",  "ReferenceError",
                                   "SyntaxError", "TypeError",
                                   "URIError",    "Math",
                                   "JSON",        "bx"};
    std::vector<KKObjectBase*> objects;
    std::set<KKObjectBase*> seen;
    std::vector<Method> methods;
    std::set<KKObjectBase*> functions;
    for (const char* name : globals) {
        ScriptValue v = G(name);
        ASSERT_EQ(v.Kind(), VALUE_OBJECT) << name;
        if (JS_IsCallable(&v) && functions.insert(v.obj).second) methods.push_back({name, v, global});
        if (seen.insert(v.obj).second) objects.push_back(v.obj);
        if (KKObjectBase* p = JS_HiddenObject(v.obj, HIDDEN_SLOT_PROTOTYPE))
            if (seen.insert(p).second) objects.push_back(p);
    }
    for (KKObjectBase* object : objects) {
        const auto found = thisFor.find(object);
        for (const std::string& name : OwnNames(object)) {
            // A name the walk gives may name a built-in variable whose read
            // is refused outside a script; that is no method.
            ScriptValue f;
            if (!valuetest::ErrorMessageOf([&] { f = Get(object, name.c_str()); }).empty()) continue;
            if (f.Kind() != VALUE_OBJECT || !JS_IsCallable(&f) || !functions.insert(f.obj).second) continue;
            methods.push_back({name, f, found != thisFor.end() ? found->second : global});
        }
    }
    EXPECT_GT(methods.size(), 100u) << "the library's methods were not found";

    // this as each kind, through Function.prototype.call, and as each
    // kind's object (a primitive's wrapper) directly.
    const ScriptValue call = Get(JS_Protos().functionPrototype, "call");
    ASSERT_TRUE(JS_IsCallable(&call));
    for (const Method& m : methods) {
        double length = 0;
        {
            const ScriptValue l = Get(m.function.obj, "length");
            if (l.Kind() == VALUE_REAL) length = l.real;
        }
        const int n = length < 1 ? 1 : length > 4 ? 4 : static_cast<int>(length);
        for (const Kind kind : kAllKinds) {
            Arguments args(makers);
            args.Add(kind);
            for (int q = 0; q < n; ++q)
                args.Add(q == 0 ? Str(kText) : Real(1));
            Three(args, m.name + ".call(" + KindName(kind) + ", ...)", [&] {
                ScriptValue r;
                JS_Call(m.function.obj, &r, call.obj, args.Count(), args.Values());
            });
            // The kinds a this converts from, as the interpreter converts
            // a method call's this (the others have no object).
            ScriptValue self = args.Values()[0];
            ScriptValue wrapped;
            if (JS_IsPrimitive(&self) && self.Kind() != VALUE_UNDEFINED && self.Kind() != VALUE_NULL &&
                F_JS_ToObject(&wrapped, &self) == JS_DONE)
                self = wrapped;
            if (self.Kind() != VALUE_OBJECT || self.obj == nullptr) continue;
            Three(args, m.name + " on a " + KindName(kind) + " this", [&] {
                ScriptValue r;
                JS_Call(self.obj, &r, m.function.obj, args.Count() - 1, args.Values() + 1);
            });
        }
        // An object value without an object as this (the interpreter calls
        // a method so on a this that holds no instance).
        {
            Arguments args(makers);
            for (int q = 0; q < n; ++q)
                args.Add(q == 0 ? Str(kText) : Real(1));
            Three(args, m.name + " on an object value without an object", [&] {
                ScriptValue r;
                JS_Call(nullptr, &r, m.function.obj, args.Count(), args.Values());
            });
        }
        // The arguments: every pair of kinds in the first two positions,
        // each kind in the later ones, on the this the method is made for.
        for (const Kind a : kAllKinds)
            for (const Kind b : kAllKinds) {
                Arguments args(makers);
                args.Add(a);
                args.Add(b);
                ScriptValue self;
                m.validThis(&self);
                Three(args, m.name + "(" + KindName(a) + ", " + KindName(b) + ")", [&] {
                    ScriptValue r;
                    JS_Call(self.obj, &r, m.function.obj, args.Count(), args.Values());
                });
            }
        for (int p = 2; p < n; ++p)
            for (const Kind kind : kAllKinds) {
                Arguments args(makers);
                for (int q = 0; q < n; ++q) {
                    if (q == p)
                        args.Add(kind);
                    else
                        args.Add(q == 0 ? Kind::Object : q == 1 ? Kind::Text : Kind::Real);
                }
                ScriptValue self;
                m.validThis(&self);
                Three(args, m.name + " with a " + KindName(kind) + " at " + std::to_string(p + 1), [&] {
                    ScriptValue r;
                    JS_Call(self.obj, &r, m.function.obj, args.Count(), args.Values());
                });
            }
        // A constructor, constructed with each kind.
        auto* f = static_cast<CScriptRef*>(m.function.obj);
        if (f->construct == nullptr) continue;
        for (const Kind a : kAllKinds)
            for (const Kind b : kAllKinds) {
                Arguments args(makers);
                args.Add(a);
                args.Add(b);
                Three(args, "new " + m.name + "(" + KindName(a) + ", " + KindName(b) + ")", [&] {
                    ScriptValue r;
                    f->construct(&r, f, nullptr, args.Count(), args.Values());
                });
            }
    }
    g_DebugConsole = saved;
    std::printf("%zu methods, %lld calls, %lld threw or raised an error\n", methods.size(),
                static_cast<long long>(tally.cases), static_cast<long long>(tally.errors));
}

// The object runtime's hooks, called as the interpreter calls them (their
// arguments its own stack items, released after the call): every kind in
// each of the first three positions. Left out: the exception hooks
// ("@@try_hook@@" and the rest), whose arguments are the interpreter's code
// offsets that the compiler writes, not values (the bytecode fuzzer drives
// them with any operand).
TEST_F(KindSweepLibrary, EveryObjectRuntimeHookTakesEveryKindInEveryPosition) {
    const char* const hooks[] = {"$PRINT",
                                 "$FAIL",
                                 "$ERROR",
                                 "ERROR",
                                 "testFailed",
                                 "@@typeof@@",
                                 "@@new@@",
                                 "@@delete@@",
                                 "@@script_ref@@",
                                 "@@instanceof@@",
                                 "@@This@@",
                                 "@@Null@@",
                                 "@@Other@@",
                                 "@@GlobalScope@@",
                                 "@@NewVSLArray@@",
                                 "@@NewArray@@",
                                 "@@NewObject@@",
                                 "@@NewProperty@@",
                                 "@@ForInIterator@@",
                                 "@@ForInIteratorGetNext@@",
                                 "@@ForInIteratorDelete@@"};
    kktest::CaptureConsole console;
    tagIConsole* const saved = g_DebugConsole;
    g_DebugConsole = &console;
    for (const char* hook : hooks) {
        const int32_t index = Builtin_FindByName(hook);
        ASSERT_GE(index, 0) << hook;
        for (int n = 0; n <= 3; ++n) {
            // The arguments pushed last to first, as calls push them.
            std::string code;
            for (int q = n - 1; q >= 0; --q)
                code += "push.v arg.#" + std::to_string(q) + "\n";
            code += "call.i #" + std::to_string(index) + " " + std::to_string(n) + "\n";
            CCode* entry = Code(code);
            const size_t total = n == 0 ? 1 : std::size(kAllKinds) * static_cast<size_t>(n);
            for (size_t k = 0; k < total; ++k) {
                Arguments args(makers);
                std::string what = std::string(hook) + "(";
                for (int q = 0; q < n; ++q) {
                    // Position k / 11 takes kind k % 11; the others a text.
                    const bool swept = static_cast<size_t>(q) == k / std::size(kAllKinds);
                    const Kind kind = swept ? kAllKinds[k % std::size(kAllKinds)] : Kind::Text;
                    args.Add(kind);
                    what += std::string(q > 0 ? ", " : "") + KindName(kind);
                }
                Three(args, what + ")", [&] {
                    ScriptValue result;
                    VM_ExecuteCode(entry, nullptr, nullptr, &result, nullptr, args.Count(), args.Values(),
                                   nullptr);
                });
            }
        }
    }
    g_DebugConsole = saved;
    std::printf("%lld calls, %lld threw or raised an error\n", static_cast<long long>(tally.cases),
                static_cast<long long>(tally.errors));
}

// A few methods' and hooks' exceptions for a kind they cannot take, word
// for word.
TEST_F(KindSweepLibrary, AKindAMethodCannotTakeThrowsItsOwnError) {
    // The thrown values stay pending to be read (no handler ends the run).
    Error_SetCaptureMode(true);
    ScriptValue object;
    makers.object(&object);
    CallWith(Get(JS_Protos().numberPrototype, "toString"), object.obj);
    EXPECT_EQ(Thrown(),
              "TypeError: Cannot use Number.prototype.toString on an object which is not of type Number.");
    CallWith(Get(JS_Protos().numberPrototype, "valueOf"), ThisObject(Str(kText)));
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    CallWith(Get(JS_Protos().regExpPrototype, "exec"), object.obj, {Str(kText)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    CallWith(Get(JS_Protos().jsonObject, "parse"), nullptr, {Str(kText)});
    EXPECT_EQ(Thrown().rfind("SyntaxError: JSON.parse", 0), 0u);
    CallHook("@@new@@", {Real(kReal)});
    EXPECT_EQ(Thrown(), "TypeError: Trying to construct something which isn't an object");
    CallHook("@@instanceof@@", {object, Real(kReal)});
    EXPECT_EQ(Thrown(), "TypeError: Trying to find instances of something which isn't a function (2)");
    const std::string error =
        valuetest::ErrorMessageOf([] { CallHook("@@ForInIteratorGetNext@@", {Real(kReal)}); });
    EXPECT_EQ(error,
              "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
}

} // namespace
