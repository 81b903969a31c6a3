// libFuzzer target for RegExp construction and matching: the first byte
// picks flags (and may name one twice or a letter that is no flag), the
// rest is a pattern and a text split at the first NUL byte. Whatever they
// are, construction throws or gives a RegExp, and exec, test and the
// String methods that take patterns end without a crash, a hang or a leak.
#include "tests/fuzz/JsFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Javascript/JS_Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* const kFlags[] = {"", "g", "i", "m", "gim", "mig", "gg", "x", "g ", "im"};
    const char* flags = kFlags[data[0] % (sizeof kFlags / sizeof kFlags[0])];
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t cut = rest.find('\0');
    const std::string pattern = rest.substr(0, cut);
    const std::string text = cut == std::string::npos ? std::string("aXbab") : rest.substr(cut + 1);
    JsFuzzRuntime runtime;
    ScriptValue args[2];
    ScriptValue_SetString(&args[0], pattern.c_str());
    ScriptValue_SetString(&args[1], flags);
    ScriptValue r;
    JS_RegExpConstruct(&r, nullptr, nullptr, 2, args);
    JS_ResetExceptions();
    if (r.Kind() != VALUE_OBJECT) return 0;
    ScriptValue subject;
    ScriptValue_SetString(&subject, text.c_str());
    // A global RegExp walks its matches; a few steps are enough.
    for (int i = 0; i < 4; ++i) {
        ScriptValue m = JsFuzzRuntime::Invoke(r, "exec", 1, &subject);
        if (m.Kind() != VALUE_OBJECT) break;
    }
    JsFuzzRuntime::Invoke(r, "test", 1, &subject);
    JsFuzzRuntime::Invoke(r, "toString", 0, nullptr);
    ScriptValue replaceArgs[2] = {r, ScriptValue()};
    ScriptValue_SetString(&replaceArgs[1], "<$&$1$'>");
    JsFuzzRuntime::Invoke(subject, "replace", 2, replaceArgs);
    JsFuzzRuntime::Invoke(subject, "split", 1, &r);
    JsFuzzRuntime::Invoke(subject, "match", 1, &r);
    JsFuzzRuntime::Invoke(subject, "search", 1, &r);
    return 0;
}
