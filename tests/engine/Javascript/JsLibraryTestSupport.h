// Fixture of the prototype library tests: calls of library methods the way
// object code makes them (this, the method found through the properties,
// JS_Call), arrays from values, and the pending exception taken as text.
#pragma once

#include <string>
#include <vector>

#include "engine/Base/Console.h"

#include "tests/engine/Javascript/JsTestSupport.h"
#include "tests/support/CaptureConsole.h"

using namespace valuetest;

class JsLibrary : public JsTest {
protected:
    static KKObjectBase* Global() { return JS_GlobalObject(); }
    static const ScriptValue* Ref(const ScriptValue& v) { return &v; }
    static ScriptValue G(const char* name) { return Get(JS_GlobalObject(), name); }
    static ScriptValue Null() {
        ScriptValue v;
        v.kind = VALUE_NULL;
        return v;
    }
    // The object a this value stands for (primitives wrapped).
    static KKObjectBase* ThisObject(const ScriptValue& value) {
        if (value.Kind() == VALUE_OBJECT) return value.obj;
        ScriptValue wrapped;
        EXPECT_EQ(F_JS_ToObject(&wrapped, &value), JS_DONE);
        return wrapped.obj;
    }
    static ScriptValue CallWith(const ScriptValue& function, KKObjectBase* self, std::vector<ScriptValue> args = {}) {
        EXPECT_TRUE(JS_IsCallable(&function));
        ScriptValue r;
        if (!JS_IsCallable(&function)) return r;
        JS_Call(self, &r, function.obj, static_cast<int>(args.size()), args.data());
        return r;
    }
    // thisValue.method(args...)
    static ScriptValue Invoke(const ScriptValue& thisValue, const char* method, std::vector<ScriptValue> args = {}) {
        KKObjectBase* self = ThisObject(thisValue);
        ScriptValue f = Get(self, method);
        EXPECT_TRUE(JS_IsCallable(&f)) << method;
        return CallWith(f, self, std::move(args));
    }
    // An Array holding the values (one value is an element, not a length).
    static ScriptValue Arr(std::vector<ScriptValue> items) {
        ScriptValue a;
        JS_NewArrayObject(&a, static_cast<uint32_t>(items.size()));
        for (size_t i = 0; i < items.size(); ++i)
            JS_ElementStorePut(JS_ElementStoreOf(a.obj), static_cast<uint32_t>(i), &items[i]);
        return a;
    }
    static ScriptValue Hole() { return Unset(); }
    static uint32_t Length(const ScriptValue& array) { return JS_ElementStoreLength(JS_ElementStoreOf(array.obj)); }
    // The text join gives for an Array, holes shown as "_".
    static std::string Cells(const ScriptValue& array) {
        KKObjectBase* store = JS_ElementStoreOf(array.obj);
        std::string s;
        for (uint32_t i = 0; i < JS_ElementStoreLength(store); ++i) {
            if (i > 0) s += ",";
            const ScriptValue* cell = JS_ElementStoreCell(store, i);
            s += cell == nullptr || JS_IsUnset(cell) ? "_" : Text(*cell);
        }
        return s;
    }
    // The pending exception as "name: message", then forgotten.
    static std::string Thrown() {
        const std::string text = PendingText();
        JS_ResetExceptions();
        Error_Reset();
        Error_SetCaptureMode(true);
        return text;
    }
    static bool IsNaNValue(const ScriptValue& v) { return v.Kind() == VALUE_REAL && v.real != v.real; }
};
