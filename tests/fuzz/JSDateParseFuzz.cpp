// libFuzzer target for Date.parse: the bytes are a text read as a date.
// Whatever the text, the reading ends at its terminator; a time whose year
// has four digits prints with toISOString and reads back as the same time.
#include "tests/fuzz/JsFuzzSupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Javascript/JS_Date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double t = JS_DateParseText(text.c_str());
    if (!std::isfinite(t)) return 0;
    const double year = JS_YearFromTime(t);
    if (year < 0 || year > 9999) return 0;
    JsFuzzRuntime runtime;
    ScriptValue date;
    JS_NewDateObject(&date, t);
    ScriptValue printed = JsFuzzRuntime::Invoke(date, "toISOString", 0, nullptr);
    const char* iso = ScriptValue_GetText(&printed);
    if (iso == nullptr || JS_DateParseText(iso) != t) __builtin_trap();
    return 0;
}
