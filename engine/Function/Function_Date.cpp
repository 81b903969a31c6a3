/*
 * Implements the date built-ins on top of one number, a count of days whose fraction is the time
 * of day. Creating functions fill a calendar structure, turn it into whole seconds since 1970 and
 * then into that number; reading functions go the opposite way and pick a field out of the result.
 * Spans, comparisons and the date and time parts work on the number itself and need no calendar.
 * The flag g_local is the one piece of shared state: it picks local time or UTC for building and
 * breaking down, but leaves existing values as they are. A table at the end ties script names to
 * callbacks, and Date_RegisterBuiltins must run before scripts can find them by those names.
 */
#include "engine/Function/Function_Date.h"

#include <algorithm>
#include <cmath>
#include <locale.h>

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"

namespace {

constexpr double kEpochDays = 25569.0;
constexpr double kSecondsPerDay = 86400.0;
// February is held at 28 here; MonthLength adds the leap day, so read lengths through it and not
// from this table.
constexpr int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* kConversionError = "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect";

// Read by Construct, BreakDownValue and Date_CurrentTm at the moment of each call, so a change
// applies from the next call on. Increment ignores it.
bool g_local = true;

// The half second puts the value in the middle of its second, so rounding in the division cannot
// push it into the second before. For t = 0 the result is 25569 + 0.5 / 86400, and ToSeconds gets
// 0.5 back, which truncates to 0.
double FromSeconds(int64_t t) {
    return (static_cast<double>(t) + 0.5) / kSecondsPerDay + kEpochDays;
}

// The test is written as a negated "less than" so that NaN, which fails every comparison, also
// gives -1. BreakDown turns that -1 into a failure.
int64_t ToSeconds(double value) {
    const double seconds = (value - kEpochDays) * kSecondsPerDay;
    // Beyond what a 64-bit count holds the conversion is undefined; such a
    // value cannot be broken down anyway.
    if (!(std::fabs(seconds) < 9.2e18)) return -1;
    // The cast cuts towards zero, which drops the half second FromSeconds added: 10.5 becomes 10.
    return static_cast<int64_t>(seconds);
}

// On a negative count out is left untouched, so callers must look at the answer before using the
// fields. The library call can fail as well, when the year does not fit the structure.
bool BreakDown(int64_t t, bool local, std::tm* out) {
    if (t < 0) return false;
    const std::time_t moment = static_cast<std::time_t>(t);
    return (local ? localtime_r(&moment, out) : gmtime_r(&moment, out)) != nullptr;
}

bool BreakDownValue(double value, std::tm* out) {
    return BreakDown(ToSeconds(value), g_local, out);
}

// month0 counts from 0 and is used as an index unchecked, so callers must keep it within 0 to 11.
// For month 1 the answer is 29 in 2024 and 28 in 2023.
int32_t MonthLength(int32_t month0, int32_t year) {
    if (month0 == 1 && Date_IsLeapYear(year)) return 29;
    return kMonthDays[month0];
}

// Construction from fields; a moment before 1970 in the chosen zone raises
// the conversion error and is then computed like any other count.
double Construct(std::tm fields) {
    // A negative value lets mktime work out whether daylight saving applies on that date. The zero
    // left by the callers' initialisation would claim standard time, and summer times would come
    // out shifted.
    fields.tm_isdst = -1;
    // Both conversions normalise fields outside their range instead of refusing them: 31 April
    // becomes 1 May, and month 13 becomes January of the next year.
    int64_t t = g_local ? static_cast<int64_t>(mktime(&fields)) : static_cast<int64_t>(timegm(&fields));
    // mktime also answers -1 when it cannot represent the time, so that failure takes this path
    // too. All negative counts are folded into -1 before the conversion.
    if (t < 0) {
        VM_Error("%s", kConversionError);
        t = -1;
    }
    return FromSeconds(t);
}

// A year or month of the arguments as its calendar field (years from 1900,
// months from 0), held at the lowest int: below that no date lies anyway,
// and its construction fails as any date before 1970 does.
int32_t FieldFrom(int32_t value, int32_t base) {
    return value >= INT32_MIN + base ? value - base : INT32_MIN;
}

int32_t Int(const ScriptValue* args, int i) {
    return Arg_GetInt32(args, i);
}

void Number(ScriptValue& result, double x) {
    ScriptValue_SetReal(&result, x);
}

// If either number is NaN both tests fail and the answer is 0, the same as for equal values.
int32_t Compare(double a, double b) {
    return a > b ? 1 : (a < b ? -1 : 0);
}

// The system count does not depend on a zone, so the setting plays no part here; it matters only
// once the value is broken down.
KK_BUILTIN(F_date_current_datetime) {
    Number(result, FromSeconds(static_cast<int64_t>(std::time(nullptr))));
}

KK_BUILTIN(F_date_create_datetime) {
    BuiltinArgs<6> a(argc, args);
    std::tm fields{};
    fields.tm_year = FieldFrom(Int(a, 0), 1900);
    fields.tm_mon = FieldFrom(Int(a, 1), 1);
    fields.tm_mday = Int(a, 2);
    fields.tm_hour = Int(a, 3);
    fields.tm_min = Int(a, 4);
    fields.tm_sec = Int(a, 5);
    Number(result, Construct(fields));
}

KK_BUILTIN(F_date_create_date) {
    BuiltinArgs<3> a(argc, args);
    // The clock fields stay zero, so the result is midnight in the zone in force, plus the usual
    // half second.
    std::tm fields{};
    fields.tm_year = FieldFrom(Int(a, 0), 1900);
    fields.tm_mon = FieldFrom(Int(a, 1), 1);
    fields.tm_mday = Int(a, 2);
    Number(result, Construct(fields));
}

// A time without a date is the fraction of a day that date_time_of gives
// (with the half second of every construction), so comparisons with the
// time part of a full value agree; it needs no calendar and never fails.
KK_BUILTIN(F_date_create_time) {
    BuiltinArgs<3> a(argc, args);
    const int32_t hour = Int(a, 0);
    const int32_t minute = Int(a, 1);
    const int32_t second = Int(a, 2);
    // The sum is made in doubles, since an hour argument of 600000 times 3600 would already
    // overflow 32 bits. Fields are not limited: 12, 0, 0 gives just over 0.5, and 36, 0, 0 just
    // over 1.5.
    const double seconds =
        static_cast<double>(hour) * 3600.0 + static_cast<double>(minute) * 60.0 + static_cast<double>(second);
    Number(result, (seconds + 0.5) / kSecondsPerDay);
}

// The unsigned casts fold two tests into one: -1 becomes 4294967295 and fails the upper limit. A
// leap second, 60, is refused.
bool ValidTime(int32_t hour, int32_t minute, int32_t second) {
    return static_cast<uint32_t>(hour) <= 23 && static_cast<uint32_t>(minute) <= 59 &&
           static_cast<uint32_t>(second) <= 59;
}

// The fields are read first to last, each in a statement of its own: read
// inside one call's argument list they would be read in whatever order the
// compiler fills it, and the first of two bad arguments would go unnamed.
bool ValidDate(const ScriptValue* a, int first) {
    const int32_t year = Int(a, first);
    const int32_t month = Int(a, first + 1);
    const int32_t day = Int(a, first + 2);
    return Date_IsValidDate(day, month, year);
}

bool ValidTimeArgs(const ScriptValue* a, int first) {
    const int32_t hour = Int(a, first);
    const int32_t minute = Int(a, first + 1);
    const int32_t second = Int(a, first + 2);
    return ValidTime(hour, minute, second);
}

KK_BUILTIN(F_date_valid_datetime) {
    BuiltinArgs<6> a(argc, args);
    // A bad date ends the test at once, and the three time arguments are then not read.
    Number(result, ValidDate(a, 0) && ValidTimeArgs(a, 3));
}

KK_BUILTIN(F_date_valid_date) {
    BuiltinArgs<3> a(argc, args);
    Number(result, ValidDate(a, 0));
}

KK_BUILTIN(F_date_valid_time) {
    BuiltinArgs<3> a(argc, args);
    Number(result, ValidTimeArgs(a, 0));
}

// Calendar arithmetic works in UTC whatever the setting; the conversion
// back normalises the changed field.
template <int Field> void Increment(ScriptValue& result, int argc, ScriptValue* args) {
    BuiltinArgs<2> a(argc, args);
    std::tm fields{};
    if (!BreakDown(ToSeconds(Arg_GetReal(a, 0)), false, &fields)) {
        Number(result, -1);
        return;
    }
    // Widened to 64 bits so that the multiplication by 7 for weeks cannot overflow.
    const int64_t amount = Int(a, 1);
    // Moved in 64 bits and held inside int: a field moved past it names no
    // date the conversion back could give.
    const auto move = [](int& field, int64_t by) {
        field = static_cast<int>(std::clamp<int64_t>(field + by, INT32_MIN, INT32_MAX));
    };
    // Field is fixed at compile time by the wrappers below, so these case numbers and theirs must
    // change together. Only one field moves and the rest stay: 31 January plus one month is 31
    // February, which timegm turns into 2 March in a leap year and 3 March otherwise.
    switch (Field) {
    case 0: move(fields.tm_year, amount); break;
    case 1: move(fields.tm_mon, amount); break;
    case 2: move(fields.tm_mday, 7 * amount); break;
    case 3: move(fields.tm_mday, amount); break;
    case 4: move(fields.tm_hour, amount); break;
    case 5: move(fields.tm_min, amount); break;
    default: move(fields.tm_sec, amount); break;
    }
    Number(result, FromSeconds(static_cast<int64_t>(timegm(&fields))));
}

KK_BUILTIN(F_date_inc_year) { Increment<0>(result, argc, args); }
KK_BUILTIN(F_date_inc_month) { Increment<1>(result, argc, args); }
KK_BUILTIN(F_date_inc_week) { Increment<2>(result, argc, args); }
KK_BUILTIN(F_date_inc_day) { Increment<3>(result, argc, args); }
KK_BUILTIN(F_date_inc_hour) { Increment<4>(result, argc, args); }
KK_BUILTIN(F_date_inc_minute) { Increment<5>(result, argc, args); }
KK_BUILTIN(F_date_inc_second) { Increment<6>(result, argc, args); }

// A field of the value broken down by the setting, or the failure answer.
template <typename F> void Field(ScriptValue& result, int argc, ScriptValue* args, double failure, F read) {
    BuiltinArgs<1> a(argc, args);
    std::tm fields{};
    // The reader runs only after a successful breakdown, so the lambdas below can count on fields
    // in their calendar ranges, such as tm_mon from 0 to 11.
    Number(result, BreakDownValue(Arg_GetReal(a, 0), &fields) ? read(fields) : failure);
}

// Asks for the start of the following day, which makes the count begin at 1: for 1 January it
// passes day 2, gets 86400 seconds and returns 1. On the last day of a month the day passed is one
// beyond its end, which Date_SecondsOfYear accepts.
int32_t DayOfYear(const std::tm& t) {
    return Date_SecondsOfYear(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday + 1, 0, 0, 0) / 86400;
}

// Counts from the calendar fields with every day taken as 24 hours, so a daylight saving change
// earlier in the year does not shift it. The largest result, under 366 * 86400 = 31622400, fits an
// int32_t.
int32_t SecondOfYear(const std::tm& t) {
    return Date_SecondsOfYear(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

KK_BUILTIN(F_date_get_year) { Field(result, argc, args, -1, [](const std::tm& t) { return t.tm_year + 1900.0; }); }
KK_BUILTIN(F_date_get_month) { Field(result, argc, args, -1, [](const std::tm& t) { return t.tm_mon + 1.0; }); }
KK_BUILTIN(F_date_get_week) {
    // Weeks are plain blocks of seven days and ignore weekdays. 1 to 6 January give 0, 7 January
    // gives 1, and day 365 gives 52.
    Field(result, argc, args, -1, [](const std::tm& t) { return std::floor(DayOfYear(t) / 7.0); });
}
KK_BUILTIN(F_date_get_day) { Field(result, argc, args, -1, [](const std::tm& t) { return double(t.tm_mday); }); }
KK_BUILTIN(F_date_get_hour) { Field(result, argc, args, -1, [](const std::tm& t) { return double(t.tm_hour); }); }
KK_BUILTIN(F_date_get_minute) { Field(result, argc, args, -1, [](const std::tm& t) { return double(t.tm_min); }); }
KK_BUILTIN(F_date_get_second) { Field(result, argc, args, -1, [](const std::tm& t) { return double(t.tm_sec); }); }
// Counts from Sunday as 0 to Saturday as 6.
KK_BUILTIN(F_date_get_weekday) { Field(result, argc, args, -1, [](const std::tm& t) { return double(t.tm_wday); }); }
KK_BUILTIN(F_date_get_day_of_year) { Field(result, argc, args, 0, [](const std::tm& t) { return double(DayOfYear(t)); }); }
KK_BUILTIN(F_date_get_hour_of_year) {
    // The division is made in integers before the conversion, so it yields completed hours: 00:30
    // on 1 January is 1800 seconds and gives 0. Unlike the day of the year, this count starts at
    // 0.
    Field(result, argc, args, 0, [](const std::tm& t) { return double(SecondOfYear(t) / 3600); });
}
KK_BUILTIN(F_date_get_minute_of_year) {
    Field(result, argc, args, 0, [](const std::tm& t) { return double(SecondOfYear(t) / 60); });
}
KK_BUILTIN(F_date_get_second_of_year) {
    Field(result, argc, args, 0, [](const std::tm& t) { return double(SecondOfYear(t)); });
}
KK_BUILTIN(F_date_days_in_month) {
    Field(result, argc, args, 0, [](const std::tm& t) { return double(MonthLength(t.tm_mon, t.tm_year + 1900)); });
}
KK_BUILTIN(F_date_days_in_year) {
    // A value that cannot be broken down is answered as an ordinary year.
    Field(result, argc, args, 365, [](const std::tm& t) { return Date_IsLeapYear(t.tm_year + 1900) ? 366.0 : 365.0; });
}
KK_BUILTIN(F_date_leap_year) {
    Field(result, argc, args, 0, [](const std::tm& t) { return Date_IsLeapYear(t.tm_year + 1900) ? 1.0 : 0.0; });
}
KK_BUILTIN(F_date_is_today) {
    Field(result, argc, args, 0, [](const std::tm& t) {
        std::tm now{};
        // Today is broken down under the same setting as the value, so both sides agree on where
        // midnight falls. The year has to be compared too, because the day of the year repeats
        // annually.
        Date_CurrentTm(&now);
        return t.tm_year == now.tm_year && t.tm_mon == now.tm_mon && t.tm_yday == now.tm_yday ? 1.0 : 0.0;
    });
}

// Works on the absolute difference, so the order of the arguments does not matter, and fractions
// are kept: values 1.5 days apart give 36 hours.
template <int Kind> void Span(ScriptValue& result, int argc, ScriptValue* args) {
    BuiltinArgs<2> a(argc, args);
    const double first = Arg_GetReal(a, 0);
    const double second = Arg_GetReal(a, 1);
    const double d = std::fabs(first - second);
    // Indexed by Kind, from years down to seconds, in the order of the wrappers below. Years and
    // months are averages, 365.25 / 12 being 30.4375, so 365 days are slightly less than one year.
    constexpr double kFactors[7] = {1.0 / 365.25, 1.0 / 30.4375, 1.0 / 7.0, 1.0, 24.0, 1440.0, 86400.0};
    Number(result, d * kFactors[Kind]);
}

KK_BUILTIN(F_date_year_span) { Span<0>(result, argc, args); }
KK_BUILTIN(F_date_month_span) { Span<1>(result, argc, args); }
KK_BUILTIN(F_date_week_span) { Span<2>(result, argc, args); }
KK_BUILTIN(F_date_day_span) { Span<3>(result, argc, args); }
KK_BUILTIN(F_date_hour_span) { Span<4>(result, argc, args); }
KK_BUILTIN(F_date_minute_span) { Span<5>(result, argc, args); }
KK_BUILTIN(F_date_second_span) { Span<6>(result, argc, args); }

KK_BUILTIN(F_date_compare_datetime) {
    BuiltinArgs<2> a(argc, args);
    const double first = Arg_GetReal(a, 0);
    const double second = Arg_GetReal(a, 1);
    Number(result, Compare(first, second));
}
KK_BUILTIN(F_date_compare_date) {
    BuiltinArgs<2> a(argc, args);
    // Only the day numbers are compared. They change at midnight UTC, since the count has no zone,
    // even when the setting is local.
    const int32_t first = Int(a, 0);
    const int32_t second = Int(a, 1);
    Number(result, Compare(first, second));
}
KK_BUILTIN(F_date_compare_time) {
    BuiltinArgs<2> a(argc, args);
    double whole = 0;
    // Keeps the fraction and discards the whole days, so 25569.25 and 30000.25 compare as equal.
    // The fraction is the UTC time of day whatever the setting.
    const double fa = std::modf(Arg_GetReal(a, 0), &whole);
    const double fb = std::modf(Arg_GetReal(a, 1), &whole);
    Number(result, Compare(fa, fb));
}
KK_BUILTIN(F_date_date_of) {
    BuiltinArgs<1> a(argc, args);
    Number(result, Int(a, 0));
}
KK_BUILTIN(F_date_time_of) {
    BuiltinArgs<1> a(argc, args);
    double whole = 0;
    Number(result, std::modf(Arg_GetReal(a, 0), &whole));
}

// The user's locale for this text only: the process locale stays "C".
void LocaleText(ScriptValue& result, int argc, ScriptValue* args, const char* format) {
    BuiltinArgs<1> a(argc, args);
    std::tm fields{};
    if (!BreakDownValue(Arg_GetReal(a, 0), &fields)) {
        ScriptValue_SetString(&result, "invalid time");
        return;
    }
    locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    // Falls back to the "C" locale if the user's cannot be created. Should that fail as well, the
    // text is made with the process locale further down.
    if (user == static_cast<locale_t>(0)) user = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char text[1024] = "";
    if (user != static_cast<locale_t>(0)) {
        strftime_l(text, sizeof text, format, &fields, user);
        // The locale object is made anew for each call and belongs to it, so it must be released
        // here, after the formatting that uses it.
        freelocale(user);
    } else {
        std::strftime(text, sizeof text, format, &fields);
    }
    ScriptValue_SetString(&result, text);
}

KK_BUILTIN(F_date_datetime_string) { LocaleText(result, argc, args, "%c"); }
KK_BUILTIN(F_date_date_string) { LocaleText(result, argc, args, "%x"); }
KK_BUILTIN(F_date_time_string) { LocaleText(result, argc, args, "%X"); }

KK_BUILTIN(F_date_set_timezone) {
    BuiltinArgs<1> a(argc, args);
    // Zero selects local time and any other number UTC; after setting 5, date_get_timezone answers
    // 1.
    Date_SetLocal(Int(a, 0) == 0);
    Number(result, 0);
}
KK_BUILTIN(F_date_get_timezone) {
    Number(result, g_local ? 0 : 1);
}

// The name is a bare pointer, so it must outlive the registration; the string literals used below
// do.
struct DateEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t argumentCount;
};

// The three date_current names share one callback, so each returns the full value with both date
// and time. An argument count here has to match the BuiltinArgs size its callback uses, and the
// order of rows is the order of registration.
const DateEntry kDateBuiltins[] = {
    {"date_current_datetime", F_date_current_datetime, 0},
    {"date_current_date", F_date_current_datetime, 0},
    {"date_current_time", F_date_current_datetime, 0},
    {"date_create_datetime", F_date_create_datetime, 6},
    {"date_create_date", F_date_create_date, 3},
    {"date_create_time", F_date_create_time, 3},
    {"date_valid_datetime", F_date_valid_datetime, 6},
    {"date_valid_date", F_date_valid_date, 3},
    {"date_valid_time", F_date_valid_time, 3},
    {"date_inc_year", F_date_inc_year, 2},
    {"date_inc_month", F_date_inc_month, 2},
    {"date_inc_week", F_date_inc_week, 2},
    {"date_inc_day", F_date_inc_day, 2},
    {"date_inc_hour", F_date_inc_hour, 2},
    {"date_inc_minute", F_date_inc_minute, 2},
    {"date_inc_second", F_date_inc_second, 2},
    {"date_get_year", F_date_get_year, 1},
    {"date_get_month", F_date_get_month, 1},
    {"date_get_week", F_date_get_week, 1},
    {"date_get_day", F_date_get_day, 1},
    {"date_get_hour", F_date_get_hour, 1},
    {"date_get_minute", F_date_get_minute, 1},
    {"date_get_second", F_date_get_second, 1},
    {"date_get_weekday", F_date_get_weekday, 1},
    {"date_get_day_of_year", F_date_get_day_of_year, 1},
    {"date_get_hour_of_year", F_date_get_hour_of_year, 1},
    {"date_get_minute_of_year", F_date_get_minute_of_year, 1},
    {"date_get_second_of_year", F_date_get_second_of_year, 1},
    {"date_year_span", F_date_year_span, 2},
    {"date_month_span", F_date_month_span, 2},
    {"date_week_span", F_date_week_span, 2},
    {"date_day_span", F_date_day_span, 2},
    {"date_hour_span", F_date_hour_span, 2},
    {"date_minute_span", F_date_minute_span, 2},
    {"date_second_span", F_date_second_span, 2},
    {"date_compare_datetime", F_date_compare_datetime, 2},
    {"date_compare_date", F_date_compare_date, 2},
    {"date_compare_time", F_date_compare_time, 2},
    {"date_date_of", F_date_date_of, 1},
    {"date_time_of", F_date_time_of, 1},
    {"date_datetime_string", F_date_datetime_string, 1},
    {"date_date_string", F_date_date_string, 1},
    {"date_time_string", F_date_time_string, 1},
    {"date_days_in_month", F_date_days_in_month, 1},
    {"date_days_in_year", F_date_days_in_year, 1},
    {"date_leap_year", F_date_leap_year, 1},
    {"date_is_today", F_date_is_today, 1},
    {"date_set_timezone", F_date_set_timezone, 1},
    {"date_get_timezone", F_date_get_timezone, 0},
};

} // namespace

// The structure is cleared first because a failed breakdown may write nothing, and no failure is
// reported; the caller then sees zeros instead of leftover data.
void Date_CurrentTm(std::tm* out) {
    *out = std::tm{};
    BreakDown(static_cast<int64_t>(std::time(nullptr)), g_local, out);
}

int32_t Date_SecondsOfYear(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    if (year < 0) return 0;
    // The day is not checked against the month; DayOfYear relies on this.
    int32_t days = day - 1;
    // Adds the lengths of the months before the given one, and the limit of 12 keeps the index
    // inside the table. For 1 March 2024 that is 31 + 29 = 60 days, or 5184000 seconds at
    // midnight.
    for (int32_t m = 0; m < month - 1 && m < 12; ++m)
        days += MonthLength(m, year);
    return ((days * 24 + hour) * 60 + minute) * 60 + second;
}

// The month must be checked before MonthLength uses it as an index. Years before 1970 are refused,
// in line with what Construct can build.
bool Date_IsValidDate(int32_t day, int32_t month, int32_t year) {
    if (year < 1970 || month < 1 || month > 12) return false;
    return day >= 1 && day <= MonthLength(month - 1, year);
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool Date_IsLeapYear(int32_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool Date_IsLocal() {
    return g_local;
}

void Date_SetLocal(bool local) {
    g_local = local;
}

void Date_RegisterBuiltins() {
    for (const DateEntry& e : kDateBuiltins)
        Builtin_Register(e.name, e.callback, e.argumentCount);
}
