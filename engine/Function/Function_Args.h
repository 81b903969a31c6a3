// Helpers shared by the built-in families of engine/Function: the callback
// declaration and safe views of the argument array.
//
// What must stay true: a routine never reads past the argument array it was
// given. A call with fewer arguments than a routine reads sees undefined in
// the missing places, so the fetchers report their usual type error instead
// of reading someone else's memory.
#pragma once

#include <cstring>
#include <string>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Builtin.h"
#include "engine/Code/ScriptValue.h"

#define KK_BUILTIN(name)                                                                                     \
    void name(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

// At least N arguments: the caller's own array when it holds N or more,
// otherwise a copy padded with undefined values. The copy is laid as raw
// bytes, which a plain value is whole; when an argument holds a record (a
// text, an array, an iterator, an owned pointer) the copy takes its own
// references, claiming no array, and lets them go when it goes, so a
// built-in that keeps an array it read here leaves no owner behind that is
// gone, and one that lets go of its own argument leaves this copy whole.
template <int N> class BuiltinArgs {
public:
    BuiltinArgs(int argc, const ScriptValue* args) {
        if (argc >= N) {
            m_args = args;
            return;
        }
        int have = argc > 0 ? argc : 0;
        if (have > 0) std::memcpy(static_cast<void*>(m_storage), args, sizeof(ScriptValue) * have);
        for (int i = have; i < N; ++i) {
            ScriptValue undefinedValue;
            std::memcpy(m_storage + sizeof(ScriptValue) * i, static_cast<const void*>(&undefinedValue),
                        sizeof(ScriptValue));
        }
        m_args = reinterpret_cast<const ScriptValue*>(m_storage);
        if (ScriptValue_CountRawCells(Cells(), have)) m_counted = have;
    }
    ~BuiltinArgs() {
        if (m_counted > 0) ScriptValue_FreeCells(Cells(), m_counted);
    }
    BuiltinArgs(const BuiltinArgs&) = delete;
    BuiltinArgs& operator=(const BuiltinArgs&) = delete;

    operator const ScriptValue*() const { return m_args; }
    const ScriptValue& operator[](int i) const { return m_args[i]; }

private:
    ScriptValue* Cells() { return reinterpret_cast<ScriptValue*>(m_storage); }

    alignas(ScriptValue) unsigned char m_storage[sizeof(ScriptValue) * N];
    const ScriptValue* m_args;
    // The leading copies that hold their own references, 0 for none.
    int m_counted = 0;
};

// A text argument that stays valid for the whole call. A string argument
// lends its own text; anything else is printed into the scratch area, which
// the next fetch may move, so that text is kept here.
class TextArg {
public:
    TextArg(const ScriptValue* args, int index) {
        const ScriptValue& arg = args[index];
        const char* text = Arg_GetString(args, index);
        if (arg.Kind() == VALUE_STRING) {
            m_text = text;
        } else {
            m_own = text;
            m_text = m_own.c_str();
        }
    }
    TextArg(const TextArg&) = delete;
    TextArg& operator=(const TextArg&) = delete;

    const char* c_str() const { return m_text; }
    operator const char*() const { return m_text; }

private:
    std::string m_own;
    const char* m_text;
};
