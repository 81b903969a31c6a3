// The Date constructor and Date.prototype. Construction, Date.now, Date.UTC,
// Date.parse and toISOString compute; every other Date method exists and
// throws "unimplemented function". Times are UTC throughout.
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "engine/Code/Code_Args.h"
#include "engine/Javascript/JS_Date.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Javascript/JS_Text.h"

namespace jsdate {

// Turns constructor arguments, texts and the clock into time values and stores them in Date
// objects. JS_DateConstruct picks the source by argument count, JS_NewDateObject puts the time
// into the [[PrimitiveValue]] slot, and ToISOString reads it back and splits it into calendar
// fields. The text reader serves both Date.parse and construction from a string, and Fields serves
// both Date.UTC and construction from several arguments. JS_InitDatePrototype has to run before a
// Date is made, because new objects take their prototype from the shared table it fills.
double Now() {
    return static_cast<double>(std::time(nullptr)) * 1000.0;
}

// Years 0 to 99 mean 1900 to 1999, so 70 becomes 1970 while 100 stays 100. NaN fails the first
// comparison and is returned as it is.
double AdjustYear(double year) {
    return year == year && year >= 0 && year <= 99 ? year + 1900 : year;
}

// Fields from argument `from` on with their defaults: date 1, the rest 0.
void Fields(int argc, ScriptValue* args, double* year, double* month, double fields[5]) {
    *year = argc > 0 ? Arg_GetReal(args, 0) : 0;
    *month = argc > 1 ? Arg_GetReal(args, 1) : 0;
    // The order is date, hour, minute, second, millisecond: callers pass f[0] to JS_MakeDay and
    // f[1] to f[4] to JS_MakeTime.
    const double defaults[5] = {1, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        fields[i] = argc > i + 2 ? Arg_GetReal(args, i + 2) : defaults[i];
    *year = AdjustYear(*year);
}

// std::time counts whole seconds, so the millisecond part of the result is 0.
void Now(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    ScriptValue_SetReal(result, Now());
}

void UTC(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    double year = 0, month = 0, f[5];
    Fields(argc, args, &year, &month, f);
    // Months count from 0, and JS_MakeDay carries an excess into the year: year 1999 with month 12
    // gives the first day of 2000, day number 10957.
    const double day = JS_MakeDay(year, month, f[0]);
    const double time = JS_MakeTime(f[1], f[2], f[3], f[4]);
    double t = !std::isfinite(day) || !std::isfinite(time) ? JS_DateNaN() : day * kMsPerDay + time;
    // The limit is 100,000,000 days of 86,400,000 ms on either side of 1970, the same that
    // JS_TimeClip applies.
    if (!std::isfinite(t) || std::fabs(t) > 8.64e15) t = JS_DateNaN();
    else t = std::floor(t);
    ScriptValue_SetReal(result, t);
}

void Parse(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const char* text = argc > 0 ? Arg_GetString(args, 0) : "";
    // JS_DateParseText reads through its pointer at once, so a null text is replaced first.
    ScriptValue_SetReal(result, JS_DateParseText(text != nullptr ? text : ""));
}

// The result lies from 0 up to, but not including, the modulus. For -1 and 1000 the floor is -1,
// so r is -1 + 1000 = 999, the last millisecond before 1970.
int Field(double x, double modulus) {
    // Remainders are taken towards minus infinity, so times before 1970
    // give their true fields.
    const double r = x - std::floor(x / modulus) * modulus;
    return static_cast<int>(r);
}

void ToISOString(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    const ScriptValue* cell = self != nullptr ? self->FindVariableByName("[[PrimitiveValue]]") : nullptr;
    if (cell == nullptr || JS_IsUnset(cell)) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    // The cell is read as if it were an argument array of one element.
    const double t = Arg_GetReal(cell, 0);
    // A time value that is not finite has no fields, and one so far out
    // that its year passes the integer the text prints has none that fit:
    // neither gives a text. Every other time (a Date made from one number
    // is not clipped) prints its fields.
    const double fullYear = std::isfinite(t) ? JS_YearFromTime(t) : 0;
    if (!std::isfinite(t) || !(fullYear >= INT32_MIN && fullYear <= INT32_MAX)) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    // Each field divides t down to its own unit first and then takes the remainder. 90061001 gives
    // ms 1, second 90061 mod 60 = 1, minute 1501 mod 60 = 1 and hour 25 mod 24 = 1, on the second
    // of January 1970.
    const int ms = Field(t, 1000);
    const int second = Field(std::floor(t / 1000), 60);
    const int minute = Field(std::floor(t / 60000), 60);
    const int hour = Field(std::floor(t / 3600000), 24);
    const int day = static_cast<int>(JS_DateFromTime(t));
    // JS_MonthFromTime counts from 0 but the text counts from 1.
    const int month = static_cast<int>(JS_MonthFromTime(t)) + 1;
    // The range test above keeps this cast defined.
    const int year = static_cast<int>(fullYear);
    char text[1024];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", year, month, day, hour, minute, second,
                  ms);
    ScriptValue_SetString(result, text);
}

bool IsDigit(uint32_t c) {
    return c >= '0' && c <= '9';
}

// Reads n digits into *value; false (nothing consumed that matters) when
// a character is not a digit.
bool Digits(const char** cursor, int n, double* value) {
    // *value is written only once all n digits are read, so a failure leaves the caller's default
    // in place even though the cursor may have moved.
    double v = 0;
    for (int i = 0; i < n; ++i) {
        // The test for NUL keeps the cursor from running past the end of the text.
        const uint32_t c = **cursor != 0 ? JS_ReadUTF8(cursor) : 0;
        if (!IsDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

// A character that does not match is consumed too, which does no harm because the chain in
// JS_DateParseText ends there.
bool Literal(const char** cursor, char expected) {
    if (**cursor == 0) return false;
    return JS_ReadUTF8(cursor) == static_cast<uint32_t>(expected);
}

} // namespace jsdate

double JS_DateParseText(const char* text) {
    using jsdate::Digits;
    using jsdate::Literal;
    double year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, ms = 0, offset = 0;
    const char* p = text;
    // The chain stops at the first mismatch; fields already read keep their values and the others
    // their defaults. "2020-05-01" fails at the 'T' and so means midnight of that day.
    const bool complete = Digits(&p, 4, &year) && Literal(&p, '-') && Digits(&p, 2, &month) && Literal(&p, '-') &&
                          Digits(&p, 2, &day) && Literal(&p, 'T') && Digits(&p, 2, &hour) && Literal(&p, ':') &&
                          Digits(&p, 2, &minute) && Literal(&p, ':') && Digits(&p, 2, &second) &&
                          Literal(&p, '.') && Digits(&p, 3, &ms);
    // An offset is looked for only after every field, milliseconds included, has been read.
    if (complete && (*p == '+' || *p == '-')) {
        const double sign = *p == '-' ? -1 : 1;
        ++p;
        double offsetHours = 0, offsetMinutes = 0;
        if (Digits(&p, 2, &offsetHours)) {
            if (*p == ':') {
                ++p;
                if (!Digits(&p, 2, &offsetMinutes)) offsetMinutes = 0;
            }
            offset = sign * JS_MakeTime(offsetHours, offsetMinutes, 0, 0);
        }
    }
    // The text counts months from 1, JS_MakeDay from 0.
    const double dayNumber = JS_MakeDay(year, month - 1, day);
    const double time = JS_MakeTime(hour, minute, second, ms);
    if (!std::isfinite(dayNumber) || !std::isfinite(time)) return JS_DateNaN();
    // A clock ahead of UTC shows a later time, so its offset is subtracted: 02:00 at +02:00 on
    // 1970-01-01 is 7200000 - 7200000 = 0.
    return JS_MakeDate(dayNumber, time) - offset;
}

// t is stored as given, NaN included; a caller that wants the range limit applies JS_TimeClip
// first.
void JS_NewDateObject(ScriptValue* result, double t) {
    ScriptValue made;
    KKObjectBase* o = JS_NewPlainObject(&made);
    JS_SetPrototypeOf(o, JS_Protos().datePrototype);
    o->className = "Date";
    o->AddReal("[[PrimitiveValue]]", t, 0);
    *result = made;
}

void JS_DateConstruct(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    double t = 0;
    if (argc == 0) {
        t = jsdate::Now();
    } else if (argc == 1) {
        // Only a string is parsed; a single argument of another kind is read as the time itself,
        // without clipping.
        if (args[0].Kind() == VALUE_STRING) {
            const char* text = ScriptValue_GetText(&args[0]);
            t = JS_DateParseText(text != nullptr ? text : "");
        } else {
            t = Arg_GetReal(args, 0);
        }
    } else {
        double year = 0, month = 0, f[5];
        jsdate::Fields(argc, args, &year, &month, f);
        // Reading the arguments can leave an exception pending. The calendar arithmetic is then
        // skipped, and an object holding 0 is still made.
        t = JS_ExceptionInFlight() ? 0
                                 : JS_TimeClip(JS_MakeDate(JS_MakeDay(year, month, f[0]),
                                                           JS_MakeTime(f[1], f[2], f[3], f[4])));
    }
    JS_NewDateObject(result, t);
}

void JS_DateCall(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc, ScriptValue* args) {
    ScriptValue date;
    JS_DateConstruct(&date, self, other, argc, args);
    ScriptValue text;
    // result is written only on success, so an exception during the conversion leaves it as it
    // was.
    if (F_JS_ToString(&text, &date) == JS_DONE) *result = text;
}

// The object prototype and the global object must already be in the shared table, since both are
// used here.
void JS_InitDatePrototype() {
    JS_Prototypes& protos = JS_Protos();
    KKObjectBase* p = JS_NewPrototypeObject("Date", protos.objectPrototype);
    protos.datePrototype = p;
    // The loop below compares names as string_view because == on two char pointers would compare
    // addresses. Only toISOString gets a working method.
    static const char* const kMethods[] = {
        "toString",           "toDateString",       "toTimeString",    "toLocaleString",   "toLocaleDateString",
        "toLocaleTimeString", "valueOf",            "getTime",         "getFullYear",      "getUTCFullYear",
        "getMonth",           "getUTCMonth",        "getDate",         "getUTCDate",       "getDay",
        "getUTCDay",          "getHours",           "getUTCHours",     "getMinutes",       "getUTCMinutes",
        "getSeconds",         "getUTCSeconds",      "getMilliseconds", "getUTCMilliseconds", "getTimezoneOffset",
        "setTime",            "setMilliseconds",    "setUTCMilliseconds", "setSeconds",    "setUTCSeconds",
        "setMinutes",         "setUTCMinutes",      "setHours",        "setUTCHours",      "setDate",
        "setUTCDate",         "setMonth",           "setUTCMonth",     "setFullYear",      "setUTCFullYear",
        "toUTCString",        "toISOString",        "toJSON",
    };
    for (const char* name : kMethods)
        JS_BindMethod(p, name, std::string_view(name) == "toISOString" ? jsdate::ToISOString : JS_Unimplemented, 0,
                      kJSMethodFlags);
    CScriptRef* constructor = JS_NewNativeFunction(JS_DateCall, 7, JS_DateConstruct);
    // jsdate::Now is overloaded, and the function type JS_BindMethod expects selects the native
    // form over the one that returns a double.
    JS_BindMethod(constructor, "now", jsdate::Now, 0, 0);
    JS_BindMethod(constructor, "UTC", jsdate::UTC, 7, 0);
    JS_BindMethod(constructor, "parse", jsdate::Parse, 0, 0);
    JS_BindObject(p, "constructor", constructor, 0);
    // This closes the circle: the prototype names its constructor and the constructor leads back
    // to the prototype.
    JS_SetHiddenObject(constructor, HIDDEN_SLOT_PROTOTYPE, p, kJSMethodFlags);
    JS_BindObject(protos.global, "Date", constructor, 0);
}
