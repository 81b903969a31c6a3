// The thin layer that compiled game code is written against. A game event
// or script reads and writes variables through the cells of its link table
// (resolved once at load), calls built-ins through their call cells, keeps
// its call-stack record with the current line, and runs with-blocks.
//
// Game code opens each event with its call-stack record and an event
// context, through which it reads like the game's own script:
//
//   void vsl_Object_oEnemy_Step_0(CInstance* self, CInstance* other) {
//       CFrame frame(__func__);
//       CEvent e(self, other);
//       frame.Line(1);
//       e[hp] -= 1;                                  // self's variable
//       e.of(obj_player)[score] += 10;               // another instance's
//       global[kills] += 1;                          // a global
//       frame.Line(2);
//       if (Lt(e[hp], 0)) e.call(f_instance_destroy);
//   }
//
// A variable read through e[...], e.of(...)[...], at(instance)[...] or
// global[...] is a number wherever a number is wanted (as Real() reads
// one: `const double y = e[y0] + 4;`), the value itself wherever a value
// is (`e[a] = e[b];` copies the value, a text stays a text), and its
// truth in a condition (`if (e[on])`). Arithmetic on them is plain double
// arithmetic; texts are joined as values (`e[s].value() + Text("!")`).
// They cannot be compared with == or <: the game compares under the
// runtime's epsilon, which stays visible (Lt, Eq, ...). Numbers, texts and
// values pass to calls as they are (`e.call(fn, 10, "a", e[x])`). A read
// is made when the number or value is taken, not where e[...] is written:
// take a read into a local first where another part of the same
// expression changes the variable.
//
// Game files say `using namespace vsl;` once; the short names stay out of
// the runner's own namespace.
//
// Must stay true: nothing here looks a name up; every value handed back is
// the caller's own copy; a frame's record is popped on every way out of the
// function; a with-block restores self and other however it is left; a
// variable is read and written exactly where the old explicit calls read
// and wrote it (Get, Set, GetOf, SetOf, GetGlobal, SetGlobal), once each.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_CallStack.h"
#include "engine/Code/Code_Compare.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/Code_Operators.h"
#include "engine/Code/Code_With.h"
#include "engine/Code/ScriptValue.h"

namespace vsl {

// --- values ---------------------------------------------------------------------
inline ScriptValue Real(double x) {
    ScriptValue v;
    v.real = x;
    v.kind = VALUE_REAL;
    return v;
}
inline ScriptValue Text(const char* text) {
    ScriptValue v;
    ScriptValue_SetString(&v, text);
    return v;
}
// Comparisons under the math epsilon, as compiled code compares.
inline int32_t Compare(const ScriptValue& a, const ScriptValue& b) {
    return ScriptValue_Compare(&a, &b, Math_GetEpsilon(), true);
}
inline bool Less(const ScriptValue& a, const ScriptValue& b) {
    return Compare(a, b) < 0;
}
inline bool Equal(const ScriptValue& a, const ScriptValue& b) {
    return Compare(a, b) == 0;
}
inline bool Truthy(const ScriptValue& v) {
    return ScriptValue_ToBool(&v);
}

// --- call-stack frames -------------------------------------------------------------
// Pushes the function's record on entry and pops it on every exit.
class CFrame {
public:
    explicit CFrame(const char* name) { CallStack_Push(&m_record, name); }
    ~CFrame() { CallStack_Restore(&m_record); }
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    // Before each statement: the line now running, from 0.
    void Line(int32_t line) { m_record.line = line; }
    const CallStackRecord& Record() const { return m_record; }

private:
    CallStackRecord m_record;
};

// A script's frame: scripts recurse, so they check the native stack first.
class CScriptFrame : public CFrame {
public:
    explicit CScriptFrame(const char* name) : CFrame((Stack_Guard(name), name)) {}
};

// --- variables --------------------------------------------------------------------
// self, other or any instance the code holds.
inline ScriptValue Get(CInstance* instance, const VarCell& var, int32_t index = ARRAY_INDEX_NONE) {
    ScriptValue out;
    Instance_GetVariable(instance, var.id, index, &out);
    return out;
}
inline void Set(CInstance* instance, const VarCell& var, const ScriptValue& value,
                int32_t index = ARRAY_INDEX_NONE) {
    Instance_SetVariable(instance, var.id, index, &value);
}
// The global object.
inline ScriptValue GetGlobal(const VarCell& var, int32_t index = ARRAY_INDEX_NONE) {
    ScriptValue out;
    Global_GetVariable(var.id, index, &out);
    return out;
}
inline void SetGlobal(const VarCell& var, const ScriptValue& value, int32_t index = ARRAY_INDEX_NONE) {
    Global_SetVariable(var.id, index, &value);
}
// Another object's instances (object index, instance id or all): a read
// that finds nothing is a runtime error, a write reaches every instance.
inline ScriptValue GetOf(CInstance* self, int32_t target, const VarCell& var,
                         int32_t index = ARRAY_INDEX_NONE) {
    ScriptValue out;
    VM_GetVariableChecked(target, var.id, index, &out, self);
    return out;
}
inline void SetOf(int32_t target, const VarCell& var, const ScriptValue& value,
                  int32_t index = ARRAY_INDEX_NONE) {
    Target_SetVariable(target, var.id, index, &value);
}

// --- calls ------------------------------------------------------------------------
// A built-in (or the script that took its name) through its call cell. A
// cell that names a table entry is called here: the arguments are laid
// side by side as the built-in reads them (Builtin_InvokeBlock: raw 16-byte
// copies, made counted for the call where one holds a record) and the
// result is this call's own fresh value. Scripts and unresolved names take
// the general path.
template <typename... Args>
inline void CallInto(ScriptValue& result, CInstance* self, CInstance* other, const BuiltinCell& fn,
                     const Args&... args) {
    static_assert((std::is_same_v<Args, ScriptValue> && ...), "built-in arguments are values");
    constexpr int kCount = static_cast<int>(sizeof...(Args));
    static_assert(kCount <= kMaxCallArguments, "too many arguments for one call");
    if (static_cast<uint32_t>(fn.index) < static_cast<uint32_t>(g_BuiltinCount)) [[likely]] {
        BuiltinFunction& entry = g_BuiltinTable[fn.index];
        if constexpr (kCount == 0) {
            Builtin_Invoke(entry, result, self, other, 0, nullptr);
        } else {
            alignas(16) unsigned char block[sizeof(ScriptValue) * kCount];
            const uint32_t kinds = Builtin_LayValues(block, args...);
            Builtin_InvokeBlock(entry, result, self, other, kCount, reinterpret_cast<ScriptValue*>(block),
                                kinds);
        }
        return;
    }
    ScriptValue* argv[sizeof...(Args) + 1] = {const_cast<ScriptValue*>(&args)..., nullptr};
    Builtin_CallNamed(self, other, result, kCount, fn.index, fn.name, argv);
}
template <typename... Args>
inline ScriptValue Call(CInstance* self, CInstance* other, const BuiltinCell& fn, const Args&... args) {
    ScriptValue result;
    CallInto(result, self, other, fn, args...);
    return result;
}
// A compiled script called directly by its function.
template <typename... Args>
inline void CallScriptInto(ScriptValue& result, CompiledScriptFunction script, CInstance* self,
                           CInstance* other, const Args&... args) {
    static_assert((std::is_same_v<Args, ScriptValue> && ...), "script arguments are values");
    if (g_TraceScriptCalls) [[unlikely]]
        Script_TraceCompiledCall(reinterpret_cast<const void*>(script));
    ScriptValue* argv[sizeof...(Args) + 1] = {const_cast<ScriptValue*>(&args)..., nullptr};
    script(self, other, result, static_cast<int>(sizeof...(Args)), argv);
}
template <typename... Args>
inline ScriptValue CallScript(CompiledScriptFunction script, CInstance* self, CInstance* other,
                              const Args&... args) {
    ScriptValue result;
    CallScriptInto(result, script, self, other, args...);
    return result;
}
// A script's argument n, or undefined past the count.
inline const ScriptValue& Arg(int argc, ScriptValue** args, int n) {
    static const ScriptValue s_undefined;
    return n < argc ? *args[n] : s_undefined;
}

// --- with-blocks --------------------------------------------------------------------
//   for (CWith with(self, other, target); with.Next();) { ... }
// runs the body once for each instance of the target, self being that
// instance and other the self the block started with.
class CWith {
public:
    CWith(CInstance*& self, CInstance*& other, int32_t target) : m_self(self), m_other(other) {
        m_count = VM_WithBegin(&m_it, &self, &other, target);
    }
    ~CWith() { VM_WithEnd(&m_it, &m_self, &m_other); }
    CWith(const CWith&) = delete;
    CWith& operator=(const CWith&) = delete;

    bool Next() {
        if (m_first) {
            m_first = false;
            return m_count > 0;
        }
        return VM_WithNext(&m_it, &m_self);
    }

private:
    WithIterator m_it{};
    CInstance*& m_self;
    CInstance*& m_other;
    int32_t m_count = 0;
    bool m_first = true;
};

// --- the event context ------------------------------------------------------------
// A variable reached through a cell: it reads as a number or a value.
struct CReadTag {};
template <typename T> inline constexpr bool kIsRead = std::is_base_of_v<CReadTag, T>;
template <typename T> inline constexpr bool kIsNumber = std::is_arithmetic_v<T>;

// A variable of one place (an instance, an instance or object a target
// names, the global object), read and written through its cell. `Place`
// gives Read(var, index, out) and Write(var, index, value).
template <typename Place> class CVarRef : public CReadTag {
public:
    CVarRef(const Place& place, const VarCell& var, int32_t index = ARRAY_INDEX_NONE)
        : m_place(place), m_var(&var), m_index(index) {}

    // The value as the variable holds it now.
    ScriptValue value() const {
        ScriptValue out;
        m_place.Read(*m_var, m_index, &out);
        return out;
    }
    // Element `index` of the variable's array (a row * 32000 + column index
    // for two dimensions).
    CVarRef operator[](int32_t index) const { return CVarRef(m_place, *m_var, index); }

    // Only double is a number here, so `int n = e[x];` and `bool b = e[x];`
    // do not compile: say which conversion is meant.
    template <typename T, std::enable_if_t<std::is_same_v<T, double>, int> = 0> operator T() const {
        const ScriptValue v = value();
        return ScriptValue_ToReal(&v);
    }
    explicit operator int32_t() const { return static_cast<int32_t>(static_cast<double>(*this)); }
    explicit operator bool() const {
        const ScriptValue v = value();
        return ScriptValue_ToBool(&v);
    }
    operator ScriptValue() const { return value(); }

    template <typename T, std::enable_if_t<kIsNumber<T>, int> = 0> const CVarRef& operator=(T x) const {
        return Put(Real(static_cast<double>(x)));
    }
    const CVarRef& operator=(const char* text) const { return Put(Text(text)); }
    const CVarRef& operator=(const std::string& text) const { return Put(Text(text.c_str())); }
    const CVarRef& operator=(const ScriptValue& v) const { return Put(v); }
    const CVarRef& operator=(const CVarRef& from) const { return Put(from.value()); }
    template <typename Other> const CVarRef& operator=(const CVarRef<Other>& from) const {
        return Put(from.value());
    }

    // Compound assignment reads the number, then writes the real.
    const CVarRef& operator+=(double x) const { return Put(Real(static_cast<double>(*this) + x)); }
    const CVarRef& operator-=(double x) const { return Put(Real(static_cast<double>(*this) - x)); }
    const CVarRef& operator*=(double x) const { return Put(Real(static_cast<double>(*this) * x)); }
    const CVarRef& operator/=(double x) const { return Put(Real(static_cast<double>(*this) / x)); }

private:
    const CVarRef& Put(const ScriptValue& v) const {
        m_place.Write(*m_var, m_index, v);
        return *this;
    }

    Place m_place;
    const VarCell* m_var;
    int32_t m_index;
};

// One instance the code holds (self, other or any other).
struct CInstancePlace {
    CInstance* instance;
    void Read(const VarCell& var, int32_t index, ScriptValue* out) const {
        Instance_GetVariable(instance, var.id, index, out);
    }
    void Write(const VarCell& var, int32_t index, const ScriptValue& v) const {
        Instance_SetVariable(instance, var.id, index, &v);
    }
};
// Another object's instances (object index, instance id or all): a read
// that finds nothing is a runtime error, a write reaches every instance.
struct CTargetPlace {
    CInstance* self;
    int32_t target;
    void Read(const VarCell& var, int32_t index, ScriptValue* out) const {
        VM_GetVariableChecked(target, var.id, index, out, self);
    }
    void Write(const VarCell& var, int32_t index, const ScriptValue& v) const {
        Target_SetVariable(target, var.id, index, &v);
    }
};
struct CGlobalPlace {
    void Read(const VarCell& var, int32_t index, ScriptValue* out) const {
        Global_GetVariable(var.id, index, out);
    }
    void Write(const VarCell& var, int32_t index, const ScriptValue& v) const {
        Global_SetVariable(var.id, index, &v);
    }
};

// The variables of one place, by cell: place[var].
template <typename Place> struct CScope {
    Place place;
    CVarRef<Place> operator[](const VarCell& var) const { return CVarRef<Place>(place, var); }
};
using CInstanceScope = CScope<CInstancePlace>;
using CTargetScope = CScope<CTargetPlace>;

// The global object's variables: global[var].
inline constexpr CScope<CGlobalPlace> global{};
// An instance the code holds: at(instance)[var].
inline CInstanceScope at(CInstance* instance) {
    return {{instance}};
}

// A call's answer: a value, a number where a number is wanted, its truth
// in a condition. Arithmetic on it is the runtime's (as on any value);
// take the number first (`Num(...)`, a double) for plain arithmetic.
class CValue : public ScriptValue {
public:
    CValue() = default;
    CValue(const ScriptValue& v) : ScriptValue(v) {}
    template <typename T, std::enable_if_t<std::is_same_v<T, double>, int> = 0> operator T() const {
        return ScriptValue_ToReal(this);
    }
    explicit operator int32_t() const { return static_cast<int32_t>(ScriptValue_ToReal(this)); }
    explicit operator bool() const { return ScriptValue_ToBool(this); }
};
static_assert(sizeof(CValue) == sizeof(ScriptValue), "a call's answer is a plain value");

// What a call receives for each argument: a number as a real, a text as a
// string, a value or a variable's value as it is.
inline const ScriptValue& ArgValue(const ScriptValue& v) {
    return v;
}
template <typename T, std::enable_if_t<kIsNumber<T>, int> = 0> inline ScriptValue ArgValue(T x) {
    return Real(static_cast<double>(x));
}
inline ScriptValue ArgValue(const char* text) {
    return Text(text);
}
inline ScriptValue ArgValue(const std::string& text) {
    return Text(text.c_str());
}
template <typename Place> inline ScriptValue ArgValue(const CVarRef<Place>& var) {
    return var.value();
}

// A comparison or a truth with a plain number on a side: the number is a
// real there, met under the epsilon as any two values meet
// (`Equal(e[mode], 1)`, `Less(0, e[count])`, `Truthy(away)`).
template <typename L, typename R> inline constexpr bool kHasNumberSide = kIsNumber<L> || kIsNumber<R>;
template <typename L, typename R, std::enable_if_t<kHasNumberSide<L, R>, int> = 0>
inline bool Less(const L& a, const R& b) {
    return Less(ArgValue(a), ArgValue(b));
}
template <typename L, typename R, std::enable_if_t<kHasNumberSide<L, R>, int> = 0>
inline bool Equal(const L& a, const R& b) {
    return Equal(ArgValue(a), ArgValue(b));
}
template <typename T, std::enable_if_t<kIsNumber<T>, int> = 0> inline bool Truthy(T x) {
    return Truthy(Real(static_cast<double>(x)));
}

// A script's answer written into its result and handed back:
//   return Answer(result, dir);
template <typename T, std::enable_if_t<kIsNumber<T>, int> = 0>
inline ScriptValue& Answer(ScriptValue& result, T x) {
    ScriptValue_SetReal(&result, static_cast<double>(x));
    return result;
}

// Arithmetic with variables is the double arithmetic of their numbers.
template <typename T> inline double NumberOf(const T& x) {
    return static_cast<double>(x);
}
template <typename L, typename R>
inline constexpr bool kIsVarArithmetic = (kIsRead<L> && (kIsNumber<R> || kIsRead<R>)) ||
                                         (kIsNumber<L> && kIsRead<R>);
#define KK_VAR_ARITHMETIC(op)                                                                                \
    template <typename L, typename R, std::enable_if_t<kIsVarArithmetic<L, R>, int> = 0>                     \
    inline double operator op(const L& l, const R& r) {                                                      \
        return NumberOf(l) op NumberOf(r);                                                                   \
    }
KK_VAR_ARITHMETIC(+)
KK_VAR_ARITHMETIC(-)
KK_VAR_ARITHMETIC(*)
KK_VAR_ARITHMETIC(/)
#undef KK_VAR_ARITHMETIC
// A number's compound assignment from a variable (x *= e[scale]).
#define KK_VAR_COMPOUND(op)                                                                                  \
    template <typename Place> inline double& operator op(double& x, const CVarRef<Place>& r) {               \
        return x op static_cast<double>(r);                                                                  \
    }
KK_VAR_COMPOUND(+=)
KK_VAR_COMPOUND(-=)
KK_VAR_COMPOUND(*=)
KK_VAR_COMPOUND(/=)
#undef KK_VAR_COMPOUND
template <typename Place> inline double operator-(const CVarRef<Place>& x) {
    return -static_cast<double>(x);
}
template <typename Place> inline double operator+(const CVarRef<Place>& x) {
    return static_cast<double>(x);
}
// The game compares under the epsilon (Lt, Eq, ...), never exactly.
#define KK_VAR_NO_COMPARE(op)                                                                                \
    template <typename L, typename R, std::enable_if_t<kIsVarArithmetic<L, R>, int> = 0>                     \
    bool operator op(const L& l, const R& r) = delete;
KK_VAR_NO_COMPARE(==)
KK_VAR_NO_COMPARE(!=)
KK_VAR_NO_COMPARE(<)
KK_VAR_NO_COMPARE(<=)
KK_VAR_NO_COMPARE(>)
KK_VAR_NO_COMPARE(>=)
#undef KK_VAR_NO_COMPARE

// The context of one event or script: its self and other, their variables
// and the calls made for them. A with-block over the context moves it:
//   for (CWith with(e.self, e.other, target); with.Next();) { e[x] = 0; }
class CEvent {
public:
    CEvent(CInstance* self_, CInstance* other_) : self(self_), other(other_) {}

    // Self's variable.
    CVarRef<CInstancePlace> operator[](const VarCell& var) const {
        return CVarRef<CInstancePlace>(CInstancePlace{self}, var);
    }
    // The variables of another object's instances, an instance id or all.
    CTargetScope of(int32_t target) const { return {{self, target}}; }

    // A built-in (or the script that took its name) through its call cell.
    template <typename... Args> CValue call(const BuiltinCell& fn, const Args&... args) const {
        CValue result;
        CallInto(result, self, other, fn, ArgValue(args)...);
        return result;
    }
    // A compiled script called directly by its function.
    template <typename... Args> CValue script(CompiledScriptFunction fn, const Args&... args) const {
        CValue result;
        CallScriptInto(result, fn, self, other, ArgValue(args)...);
        return result;
    }

    CInstance* self;
    CInstance* other;
};

} // namespace vsl
