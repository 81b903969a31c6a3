// The object runtime made afresh for one fuzz input: fresh name tables, the
// prototype library and its hooks, runtime errors captured and the console
// quiet; everything the input made is ended again afterwards.
#pragma once

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/ObjectsTestSupport.h"

class JsFuzzRuntime {
public:
    JsFuzzRuntime() {
        static DummyConsole quiet;
        g_DebugConsole = &quiet;
        g_ReleaseConsole = &quiet;
        ObjectsTest_ResetRuntime();
        VarName_Free();
        VarName_SetFormatVersion(17);
        VarName_InstallForObjects();
        BuiltinVar_Clear();
        BuiltinVar_Init();
        Builtin_Clear();
        g_CompiledCodeMode = true;
        GC_Load(false, 32, 32);
        JS_ResetExceptions();
        JS_InitPrototypes();
        JS_RegisterHooks();
        Error_Reset();
        Error_SetCaptureMode(true);
    }
    ~JsFuzzRuntime() {
        Error_SetCaptureMode(false);
        Error_Reset();
        JS_ResetExceptions();
        JS_Protos() = JS_Prototypes{};
        ObjectsTest_ResetRuntime();
        Builtin_Clear();
        BuiltinVar_Clear();
        VarName_Free();
    }
    JsFuzzRuntime(const JsFuzzRuntime&) = delete;
    JsFuzzRuntime& operator=(const JsFuzzRuntime&) = delete;

    // value.name(args...), the method found through the value's properties.
    static ScriptValue Invoke(const ScriptValue& value, const char* name, int argc, ScriptValue* args) {
        ScriptValue self = value;
        if (self.Kind() != VALUE_OBJECT && F_JS_ToObject(&self, &value) != JS_DONE) return ScriptValue();
        ScriptValue method;
        JS_GetProperty(self.obj, &method, name);
        ScriptValue result;
        if (JS_IsCallable(&method)) ScriptValue_CallMethod(self.obj, &result, &method, argc, args);
        JS_ResetExceptions();
        Error_Reset();
        Error_SetCaptureMode(true);
        return result;
    }
    static ScriptValue Global(const char* name) {
        ScriptValue v;
        JS_GetProperty(JS_GlobalObject(), &v, name);
        return v;
    }
};
