// Helpers of the data-structure tests: the family registered as start-up
// registers it, calls by name that capture what they report, a console that
// keeps its lines, and a fixture that starts every case from freed tables.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "support/CaptureConsole.h"
#include "support/ConversionTestSupport.h"
#include "support/NamedCallSupport.h"

namespace dstest {

using namedcall::R;
using namedcall::S;
using namedcall::Text;

using namedcall::Outcome;

inline void EnsureDs() {
    if (Builtin_FindByName("ds_list_create") < 0) DS_RegisterBuiltins();
}
using DsCalls = namedcall::Caller<EnsureDs>;
inline constexpr auto CallCatching = &DsCalls::CallCatching;
inline constexpr auto Call = &DsCalls::Call;
inline constexpr auto Real = &DsCalls::Real;

// Keeps every line written to it.
using kktest::CaptureConsole;

// Routes the release and debug consoles to a capture for its lifetime.
class ConsoleScope {
public:
    ConsoleScope() : m_release(g_ReleaseConsole), m_debug(g_DebugConsole) {
        g_ReleaseConsole = &console;
        g_DebugConsole = &console;
    }
    ~ConsoleScope() {
        g_ReleaseConsole = m_release;
        g_DebugConsole = m_debug;
    }
    CaptureConsole console;

private:
    tagIConsole* m_release;
    tagIConsole* m_debug;
};

// A one-element array holding x, owned by nobody once the value is gone.
inline ScriptValue ArrayOf(double x) {
    ScriptValue v;
    ScriptValue_SetReal(ScriptArray_ElementForWrite(&v, 0), x);
    return v;
}

// The first element of an array value (NaN for anything else).
inline double FirstElement(ScriptValue& v) {
    const ScriptValue* e = ScriptArray_ElementForRead(&v, 0);
    return e != nullptr ? e->real : std::nan("");
}

// A value taken out of a structure that has since let go of its array: the
// array is owned by nobody, so after b = a the write a[0] = 9 goes into it
// in place and b sees it (an array left owned by a slot that no longer
// holds it would make a copy for a and leave b as it was).
inline void ExpectWritesInPlaceForEveryHolder(ScriptValue& a) {
    ASSERT_EQ(a.Kind(), VALUE_ARRAY);
    ScriptValue b = a;
    ScriptValue nine = R(9);
    ScriptValue_SetIndexed(&a, &nine, 0);
    EXPECT_EQ(a.arr, b.arr);
    EXPECT_EQ(FirstElement(b), 9.0);
}

class DsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Builtin_FindByName("ds_list_create") < 0) DS_RegisterBuiltins();
        DS_FreeAll();
        DS_SetPrecision(0.00000001);
    }
    void TearDown() override {
        DS_FreeAll();
        DS_SetPrecision(0.00000001);
    }
    static double NewList() { return Real("ds_list_create", {}); }
    static double NewMap(std::vector<ScriptValue> args = {}) { return Real("ds_map_create", std::move(args)); }
};

} // namespace dstest
