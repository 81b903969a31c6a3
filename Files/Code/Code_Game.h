// The thin layer that compiled game code is written against. A game event
// or script reads and writes variables through the cells of its link table
// (resolved once at load), calls built-ins through their call cells, keeps
// its call-stack record with the current line, and runs with-blocks:
//
//   void vsl_Object_oEnemy_Step_0(CInstance* self, CInstance* other) {
//       CFrame frame("vsl_Object_oEnemy_Step_0");
//       frame.Line(1);
//       Set(self, v_hp, Get(self, v_hp) - 1);
//       frame.Line(2);
//       if (Less(Get(self, v_hp), Real(0))) Call(self, other, f_instance_destroy);
//   }
//
// Game files say `using namespace vsl;` once; the short names stay out of
// the runner's own namespace.
//
// Must stay true: nothing here looks a name up; every value handed back is
// the caller's own copy; a frame's record is popped on every way out of the
// function; a with-block restores self and other however it is left.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Files/Code/Code_Access.h"
#include "Files/Code/Code_Call.h"
#include "Files/Code/Code_CallStack.h"
#include "Files/Code/Code_Compare.h"
#include "Files/Code/Code_Conversions.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Operators.h"
#include "Files/Code/Code_With.h"
#include "Files/Code/ScriptValue.h"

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
// side by side as the built-in reads them (plain 16-byte copies, no
// reference taken) and the result is this call's own fresh value. Scripts
// and unresolved names take the general path.
template <typename... Args>
inline ScriptValue Call(CInstance* self, CInstance* other, const BuiltinCell& fn, const Args&... args) {
    static_assert((std::is_same_v<Args, ScriptValue> && ...), "built-in arguments are values");
    constexpr int kCount = static_cast<int>(sizeof...(Args));
    static_assert(kCount <= kMaxCallArguments, "too many arguments for one call");
    ScriptValue result;
    if (static_cast<uint32_t>(fn.index) < static_cast<uint32_t>(g_BuiltinCount)) [[likely]] {
        BuiltinFunction& entry = g_BuiltinTable[fn.index];
        if constexpr (kCount == 0) {
            Builtin_Invoke(entry, result, self, other, 0, nullptr);
        } else {
            alignas(ScriptValue) uint64_t block[2 * kCount];
            size_t at = 0;
            ((std::memcpy(&block[at], static_cast<const void*>(&args), 8),
              std::memcpy(&block[at + 1], reinterpret_cast<const unsigned char*>(&args) + 8, 8), at += 2),
             ...);
            Builtin_Invoke(entry, result, self, other, kCount, reinterpret_cast<ScriptValue*>(block));
        }
        return result;
    }
    ScriptValue* argv[sizeof...(Args) + 1] = {const_cast<ScriptValue*>(&args)..., nullptr};
    Builtin_CallNamed(self, other, result, kCount, fn.index, fn.name, argv);
    return result;
}
// A compiled script called directly by its function.
template <typename... Args>
inline ScriptValue CallScript(CompiledScriptFunction script, CInstance* self, CInstance* other,
                              const Args&... args) {
    static_assert((std::is_same_v<Args, ScriptValue> && ...), "script arguments are values");
    if (g_TraceScriptCalls) [[unlikely]]
        Script_TraceCompiledCall(reinterpret_cast<const void*>(script));
    ScriptValue* argv[sizeof...(Args) + 1] = {const_cast<ScriptValue*>(&args)..., nullptr};
    ScriptValue result;
    script(self, other, result, static_cast<int>(sizeof...(Args)), argv);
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

} // namespace vsl
