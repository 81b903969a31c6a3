// Fixture of the object runtime tests: fresh runtime tables (real variable
// names, the collector loaded but off), the prototype library made, the
// runtime's hooks installed and its hook built-ins registered, and small
// helpers to make objects and functions and read properties back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "support/CallsTestSupport.h"
#include "support/ConversionTestSupport.h"

class JsTest : public CallsTest {
protected:
    void SetUp() override {
        CallsTest::SetUp();
        JS_ResetExceptions();
        JS_InitPrototypes();
        JS_RegisterHooks();
        // An exception no frame catches is a runtime error; captured here so
        // tests can look at the pending value (see UncaughtReport).
        Error_Reset();
        Error_SetCaptureMode(true);
    }
    void TearDown() override {
        Error_SetCaptureMode(false);
        Error_Reset();
        JS_ResetExceptions();
        JS_Protos() = JS_Prototypes{};
        CallsTest::TearDown();
    }

    KKObjectBase* NewObject() {
        ScriptValue v;
        return JS_NewPlainObject(&v);
    }
    static ScriptValue ObjectValue(KKObjectBase* o) {
        ScriptValue v;
        ScriptValue_SetObject(&v, o);
        return v;
    }
    // Defines a data property through the object's define hook.
    static void Define(KKObjectBase* o, const char* name, ScriptValue value, uint32_t attributes) {
        value.flags = attributes;
        ASSERT_EQ(JS_FindDefineHook(o)(o, name, &value, false), JS_DEFINE_DONE) << name;
    }
    static ScriptValue Get(KKObjectBase* o, const char* name) {
        ScriptValue v;
        JS_GetProperty(o, &v, name);
        return v;
    }
    static std::string Text(const ScriptValue& v) {
        ScriptValue s;
        if (F_JS_ToString(&s, &v) != JS_DONE) return "<no text>";
        const char* t = ScriptValue_GetText(&s);
        return t != nullptr ? t : "<null>";
    }
    // The "name: message" of the pending exception, "" when none.
    static std::string PendingText() {
        if (!JS_Pending().pending) return "";
        const ScriptValue& v = JS_Pending().value;
        if (v.Kind() != VALUE_OBJECT) return Text(v);
        return Text(Get(v.obj, "name")) + ": " + Text(Get(v.obj, "message"));
    }
    static ScriptValue CallHook(const char* name, std::initializer_list<ScriptValue> args, CInstance* self = nullptr) {
        const int32_t index = Builtin_FindByName(name);
        EXPECT_GE(index, 0) << name;
        ScriptValue values[8];
        ScriptValue* pointers[8];
        int n = 0;
        for (const ScriptValue& a : args) {
            values[n] = a;
            pointers[n] = &values[n];
            ++n;
        }
        ScriptValue result;
        Builtin_CallByIndex(self, self, result, n, index, pointers);
        return result;
    }
};
