// libFuzzer target for JSON.parse: the bytes are a text handed to
// JSON.parse. Whatever the text, parse throws or gives a value without a
// crash or a leak; a value that came out is printed by JSON.stringify, and
// that text parses again.
#include "tests/fuzz/JsFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    JsFuzzRuntime runtime;
    const ScriptValue json = JsFuzzRuntime::Global("JSON");
    ScriptValue argument;
    ScriptValue_SetString(&argument, text.c_str());
    ScriptValue method;
    JS_GetProperty(json.obj, &method, "parse");
    ScriptValue parsed;
    ScriptValue_CallMethod(json.obj, &parsed, &method, 1, &argument);
    const bool threw = JS_Pending().pending;
    JS_ResetExceptions();
    if (threw) return 0;
    ScriptValue printed = JsFuzzRuntime::Invoke(json, "stringify", 1, &parsed);
    if (printed.Kind() != VALUE_STRING) __builtin_trap();
    ScriptValue again;
    ScriptValue_CallMethod(json.obj, &again, &method, 1, &printed);
    if (JS_Pending().pending) __builtin_trap();
    return 0;
}
