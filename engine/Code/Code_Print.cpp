// The printed form of script values and the growable text builder.
//
// What must stay true:
//  - the append buffer is always NUL-terminated at the cursor, and grows to
//    twice its capacity or to the needed size plus one, whichever is larger;
//  - a container is "being printed" from taking its stamp until its closing
//    text is written: its stamp is live only while printing is under way and
//    is cleared when it closes, so a container met again inside itself prints
//    as an empty pair (arrays) or nothing (objects) while a sibling occurrence
//    prints in full;
//  - numbers are printed in the "C" locale whatever the thread's locale is.
#include "engine/Code/Code_Print.h"

#include <locale.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"

namespace {

int32_t g_printCounter = 0;
int32_t g_printDepth = 0;
// Counter value when the outermost print began: stamps older than that are
// left over and mean nothing.
int32_t g_printSession = 0;

struct AppendBuffer {
    char** cursor;
    char** start;
    size_t* capacity;
};

void AppendBytes(const AppendBuffer& buf, const char* s, size_t n) {
    size_t used = (*buf.start != nullptr) ? static_cast<size_t>(*buf.cursor - *buf.start) : 0;
    size_t needed = used + n;
    if (*buf.start == nullptr || needed + 1 > *buf.capacity) {
        size_t grown = *buf.capacity * 2;
        if (needed + 1 > grown) grown = needed + 1;
        *buf.start = (*buf.start != nullptr) ? CString_Resize(*buf.start, grown) : CString_Alloc(grown);
        *buf.capacity = grown;
        *buf.cursor = *buf.start + used;
    }
    if (n != 0) std::memcpy(*buf.cursor, s, n);
    *buf.cursor += n;
    **buf.cursor = '\0';
}

void AppendString(const AppendBuffer& buf, const char* s) {
    AppendBytes(buf, s, std::strlen(s));
}

// Formats in the "C" locale into a text sized from its content.
void AppendFormatted(const AppendBuffer& buf, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormatted(const AppendBuffer& buf, const char* format, ...) {
    locale_t previous = uselocale(Conversions_CLocale());
    char small[64];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        AppendBytes(buf, small, static_cast<size_t>(n));
    } else if (n >= 0) {
        char* big = CString_Alloc(static_cast<size_t>(n) + 1);
        va_start(args, format);
        vsnprintf(big, static_cast<size_t>(n) + 1, format, args);
        va_end(args);
        AppendBytes(buf, big, static_cast<size_t>(n));
        CString_Free(big);
    }
    uselocale(previous);
}

void AppendReal(const AppendBuffer& buf, double x) {
    if (Real_IsNaN(x)) {
        AppendString(buf, "NaN");
        return;
    }
    if (x >= -9223372036854775808.0 && x < 9223372036854775808.0) {
        long long n = static_cast<long long>(x);
        if (static_cast<double>(n) == x) {
            AppendFormatted(buf, "%lld", n);
            return;
        }
    }
    AppendFormatted(buf, "%.2f", x);
}

bool StampIsLive(int32_t stamp) {
    return stamp != 0 && g_printDepth > 0 &&
           static_cast<int32_t>(static_cast<uint32_t>(stamp) - static_cast<uint32_t>(g_printSession)) >= 0;
}

// A stamp is never 0, so that 0 always means "not being printed".
int32_t CurrentStamp() {
    return g_printCounter != 0 ? g_printCounter : 1;
}

void AppendArray(const AppendBuffer& buf, ScriptArray* array) {
    if (array == nullptr) {
        AppendString(buf, "{  }");
        return;
    }
    if (StampIsLive(array->printStamp)) {
        AppendString(buf, "{ ");
        AppendString(buf, " }");
        return;
    }
    array->printStamp = CurrentStamp();
    AppendString(buf, "{ ");
    for (int32_t r = 0; r < array->rowCount; ++r) {
        AppendString(buf, "{ ");
        // The row table can move while an element prints (a toString that
        // writes to the array), so it is read afresh each time.
        for (int32_t i = 0; r < array->rowCount && i < array->rows[r].count; ++i) {
            if (i != 0) AppendString(buf, ",");
            ScriptValue_AppendText(buf.cursor, buf.start, buf.capacity, &array->rows[r].elements[i]);
        }
        AppendString(buf, " }, ");
    }
    AppendString(buf, " }");
    array->printStamp = 0;
}

void AppendObject(const AppendBuffer& buf, KKObjectBase* obj) {
    if (obj == nullptr) {
        AppendString(buf, "null");
        return;
    }
    const ObjectConversionHooks& hooks = Conversions_ObjectHooks();
    if (hooks.printStamp == nullptr || hooks.callToString == nullptr) return;
    uint32_t* stamp = hooks.printStamp(obj);
    if (StampIsLive(static_cast<int32_t>(*stamp))) return;
    *stamp = static_cast<uint32_t>(CurrentStamp());
    ScriptValue result;
    if (hooks.callToString(obj, &result) && result.Kind() == VALUE_STRING && result.str != nullptr &&
        result.str->text != nullptr) {
        AppendString(buf, result.str->text);
    }
    ScriptValue_Free(&result);
    // Closed: a later sibling occurrence prints in full.
    *hooks.printStamp(obj) = 0;
}

} // namespace

int32_t Print_Counter() {
    return g_printCounter;
}

int32_t Print_Depth() {
    return g_printDepth;
}

void ScriptValue_AppendText(char** cursor, char** start, size_t* capacity, const ScriptValue* value) {
    ++g_printCounter;
    if (g_printDepth == 0) g_printSession = CurrentStamp();
    // The depth must come down however this call is left (a test's captured
    // exit unwinds through it).
    struct DepthGuard {
        DepthGuard() { ++g_printDepth; }
        ~DepthGuard() { --g_printDepth; }
    } depth;
    AppendBuffer buf{cursor, start, capacity};
    // Even an empty printed form leaves a terminated text behind.
    AppendBytes(buf, "", 0);
    switch (value->Kind()) {
    case VALUE_REAL:
        AppendReal(buf, value->real);
        break;
    case VALUE_STRING:
        if (value->str != nullptr && value->str->text != nullptr) AppendString(buf, value->str->text);
        break;
    case VALUE_ARRAY:
        AppendArray(buf, value->arr);
        break;
    case VALUE_PTR:
        AppendFormatted(buf, "%p", value->ptr);
        break;
    case VALUE_UNDEFINED:
        AppendString(buf, "undefined");
        break;
    case VALUE_OBJECT:
        AppendObject(buf, value->obj);
        break;
    case VALUE_INT32:
        AppendFormatted(buf, "%d", value->i32);
        break;
    case VALUE_INT64:
        AppendFormatted(buf, "%lld", static_cast<long long>(value->i64));
        break;
    case VALUE_BOOL:
        AppendString(buf, value->real == 0.0 ? "0" : "1");
        break;
    case VALUE_UNSET:
        VM_Error("STRING argument is unset");
        break;
    default:
        break;
    }
}

char* ScriptValue_PrintToBlock(const ScriptValue* value, size_t initialCapacity) {
    if (initialCapacity == 0) initialCapacity = 1;
    char* start = CString_Alloc(initialCapacity);
    start[0] = '\0';
    char* cursor = start;
    size_t capacity = initialCapacity;
    ScriptValue_AppendText(&cursor, &start, &capacity, value);
    return start;
}

// --- TextBuilder ---------------------------------------------------------------

char* TextBuilder::Reserve(int32_t n) {
    if (static_cast<int64_t>(n) > static_cast<int64_t>(capacity) - length - 1) {
        int64_t grown = static_cast<int64_t>(capacity != 0 ? capacity : n) * 3 / 2;
        if (grown < static_cast<int64_t>(length) + n) grown = (static_cast<int64_t>(length) + n) * 3 / 2;
        // The capacity is a 32-bit count: growth stops at its largest value
        // instead of wrapping, and a text that would pass it is an error.
        if (grown > INT32_MAX) {
            grown = INT32_MAX;
            if (static_cast<int64_t>(length) + n + 1 > grown) {
                VM_Error("text of %lld bytes is too long", static_cast<long long>(length) + n);
            }
        }
        char* block = CString_Alloc(static_cast<size_t>(grown));
        if (text != nullptr) {
            std::memcpy(block, text, static_cast<size_t>(capacity));
            CString_Free(text);
        } else {
            block[0] = '\0';
        }
        text = block;
        capacity = static_cast<int32_t>(grown);
    }
    return text + length;
}

void TextBuilder::AppendText(const char* s) {
    if (s == nullptr) return;
    size_t n = std::strlen(s);
    char* dest = Reserve(static_cast<int32_t>(n + 1));
    std::memcpy(dest, s, n + 1);
    length += static_cast<int32_t>(n);
}

void TextBuilder::Printf(const char* format, ...) {
    char local[4096];
    va_list args;
    va_start(args, format);
    vsnprintf(local, sizeof local, format, args);
    va_end(args);
    AppendText(local);
}

void TextBuilder::AppendValue(const ScriptValue* value) {
    if (value->Kind() == VALUE_UNDEFINED) {
        VM_Error("unable to add undefined to a string");
        return;
    }
    char* text = ScriptValue_PrintToBlock(value, 256);
    AppendText(text);
    CString_Free(text);
}

void TextBuilder::Free() {
    if (text != nullptr) CString_Free(text);
    text = nullptr;
    capacity = 0;
    length = 0;
}
