// The calendar arithmetic of time values and the Date object: construction
// with its year adjustment, Date.UTC, Date.parse of the ISO subset,
// Date.now, toISOString (with NaN and times before 1970) and the methods
// that throw.
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Javascript/JS_Date.h"
#include "tests/engine/Javascript/JsLibraryTestSupport.h"

namespace {

// Milliseconds in a day, 24 * 60 * 60 * 1000. JS_MakeDay counts days, so its results are
// multiplied by this to become times.
constexpr double kDay = 86400000.0;

TEST(JsDateArithmetic, YearsDaysAndClipping) {
    // 1970 and 1971 have 365 days each, hence 730; years before 1970 count backwards from zero.
    EXPECT_EQ(JS_DayFromYear(1972), 730);
    EXPECT_EQ(JS_DayFromYear(1969), -365);
    EXPECT_EQ(JS_DaysInYear(2000), 366);
    // 1900 divides by 100 but not by 400 and is no leap year, while 2000 divides by 400 and is
    // one.
    EXPECT_EQ(JS_DaysInYear(1900), 365);
    EXPECT_EQ(JS_TimeFromYear(1971), 31536000000.0);
    EXPECT_EQ(JS_TimeFromYear(1969.7), JS_TimeFromYear(1969));
    // One millisecond before the epoch already belongs to 1969, so the division into years has to
    // round down, not towards zero.
    EXPECT_EQ(JS_YearFromTime(-1), 1969);
    EXPECT_EQ(JS_YearFromTime(31536000000.0), 1971);
    EXPECT_EQ(JS_YearFromTime(8.64e15), 275760);
    EXPECT_EQ(JS_YearFromTime(-8.64e15), -271821);
    // Clipping rounds down, so -1.5 becomes -2.
    EXPECT_EQ(JS_TimeClip(-1.5), -2);
    EXPECT_EQ(JS_TimeClip(8.64e15), 8.64e15);
    // The range ends at 8.64e15 inclusive. The sum is still exact in a double, being below 2 to
    // the 53rd, so this really is one millisecond too far.
    EXPECT_TRUE(std::isnan(JS_TimeClip(8.64e15 + 1)));
    EXPECT_TRUE(std::isnan(JS_TimeClip(INFINITY)));
}

TEST(JsDateArithmetic, ComposingDaysAndTimes) {
    EXPECT_EQ(JS_MakeDay(1970, 0, 1), 0);
    // Months count from 0 and carry into the year: month 12 of 1970 is January 1971, and month -1
    // is December 1969.
    EXPECT_EQ(JS_MakeDay(1970, 12, 1), JS_MakeDay(1971, 0, 1));
    EXPECT_EQ(JS_MakeDay(1970, -1, 1), JS_MakeDay(1969, 11, 1));
    EXPECT_EQ(JS_MakeDay(2000, 2, 1), JS_MakeDay(2000, 1, 29) + 1);
    // 3600000 + 60000 + 1000 + 1. Each part is made whole by rounding down first, so -1.5 hours in
    // the next line counts as -2.
    EXPECT_EQ(JS_MakeTime(1, 1, 1, 1), 3661001);
    EXPECT_EQ(JS_MakeTime(-1.5, 0, 0, 0), -2 * 3600000.0);
    EXPECT_TRUE(std::isnan(JS_MakeTime(NAN, 0, 0, 0)));
    EXPECT_TRUE(std::isnan(JS_MakeDay(2000, INFINITY, 1)));
    const double leapDay = JS_MakeDay(2000, 1, 29) * kDay;
    EXPECT_EQ(JS_MonthFromTime(leapDay), 1);
    EXPECT_EQ(JS_MonthFromTime(leapDay + kDay), 2);
    // The month of no time is -1, whereas the date of no time is NaN; callers must test for each
    // in its own way.
    EXPECT_EQ(JS_MonthFromTime(NAN), -1);
    // An infinite time has no fields either, and answers at once.
    for (const double t : {INFINITY, -INFINITY}) {
        EXPECT_EQ(JS_MonthFromTime(t), -1);
        EXPECT_TRUE(std::isnan(JS_DateFromTime(t)));
    }
    EXPECT_EQ(JS_DateFromTime(leapDay + kDay / 2), 29);
    EXPECT_EQ(JS_DateFromTime(-1), 31); // 31 December 1969
    // Only the bits can tell one NaN from another, since a comparison of the doubles would fail
    // for any NaN.
    const double bits = JS_DateNaN();
    EXPECT_EQ(std::bit_cast<uint64_t>(bits), 0x7FFFFFFFFFFFFFFFu);
}

class JsDate : public JsLibrary {
protected:
    // Stands in for the script's new by calling the constructor's construct entry directly. The
    // arguments are taken by value so that they are mutable and outlive the call.
    static ScriptValue New(std::vector<ScriptValue> args) {
        KKObjectBase* constructor = G("Date").obj;
        ScriptValue made;
        static_cast<CScriptRef*>(constructor)->construct(&made, constructor, nullptr, static_cast<int>(args.size()),
                                                          args.data());
        return made;
    }
    // Reads the stored time from the property, because getTime throws in this runtime.
    static double TimeOf(const ScriptValue& date) { return Get(date.obj, "[[PrimitiveValue]]").real; }
    static double Parse(const char* text) { return Invoke(G("Date"), "parse", {Str(text)}).real; }
    static double UTC(std::vector<ScriptValue> args) { return Invoke(G("Date"), "UTC", std::move(args)).real; }
    static std::string ISO(double t) { return Text(Invoke(New({Real(t)}), "toISOString")); }
};

TEST_F(JsDate, ConstructionAndUTCAdjustTwoDigitYears) {
    const double y1999 = JS_MakeDay(1999, 0, 1) * kDay;
    // Year 99 means 1999, but 100 is taken literally, so the adjustment stops at two digits.
    EXPECT_EQ(TimeOf(New({Real(99), Real(0)})), y1999);
    EXPECT_EQ(UTC({Real(99), Real(0)}), y1999);
    EXPECT_EQ(TimeOf(New({Real(100), Real(0)})), JS_MakeDay(100, 0, 1) * kDay);
    // 12:30:15.250 is 43200000 + 1800000 + 15000 + 250 = 45015250 milliseconds into the day.
    EXPECT_EQ(TimeOf(New({Real(2000), Real(1), Real(29), Real(12), Real(30), Real(15), Real(250)})),
              JS_MakeDay(2000, 1, 29) * kDay + 45015250);
    // One number is kept as it is; UTC beyond the range of times is NaN.
    EXPECT_EQ(TimeOf(New({Real(8.64e15 + 2)})), 8.64e15 + 2);
    EXPECT_TRUE(std::isnan(UTC({Real(275761), Real(0)})));
    // A Date built from fields is clipped to NaN like UTC, unlike one built from a single number.
    EXPECT_TRUE(std::isnan(TimeOf(New({Real(275761), Real(0)}))));
    EXPECT_EQ(TimeOf(New({Str("2000-01-01")})), JS_MakeDay(2000, 0, 1) * kDay);
    EXPECT_STREQ(New({}).obj->className, "Date");
    EXPECT_EQ(std::fmod(TimeOf(New({})), 1000), 0);
}

TEST_F(JsDate, ParseReadsTheISOSubsetAndStopsAtTheFirstMisfit) {
    const double day = JS_MakeDay(2013, 4, 6) * kDay;
    const double full = day + JS_MakeTime(10, 20, 30, 123);
    struct Case {
        const char* text;
        double expected;
    };
    // An offset is subtracted to reach UTC: +02:00 takes off 7200000 and -01:30 adds 5400000. It
    // counts only after milliseconds, so the text without them keeps 10:20:30. A misfit keeps the
    // fields read before it, which is why a lone hour digit leaves the bare day and "hello" gives
    // 0 rather than NaN.
    const Case cases[] = {
        {"2013-05-06T10:20:30.123Z", full},
        {"2013-05-06T10:20:30.123+02:00", full - 7200000},
        {"2013-05-06T10:20:30.123-01:30", full + 5400000},
        {"2013-05-06T10:20:30.123+02", full - 7200000},
        {"2013-05-06T10:20:30.123+0x", full},
        {"2013-05-06T10:20:30+02:00", day + JS_MakeTime(10, 20, 30, 0)},
        {"2013", JS_MakeDay(2013, 0, 1) * kDay},
        {"2013-05-06T", day},
        {"2013-05-06T1", day},
        {"hello", 0},
        {"", 0},
        {"20\xC3\xA9", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.expected) << c.text;
}

TEST_F(JsDate, NowIsWholeSeconds) {
    const double now = Invoke(G("Date"), "now").real;
    // A lower bound in milliseconds; a clock answering in seconds would be a thousand times too
    // small and fail here.
    EXPECT_GT(now, 1.6e12);
    EXPECT_EQ(std::fmod(now, 1000), 0);
}

TEST_F(JsDate, ToISOStringFormatsUTCFieldsAndRefusesNonTimes) {
    EXPECT_EQ(ISO(UTC({Real(2000), Real(1), Real(29)})), "2000-02-29T00:00:00.000Z");
    EXPECT_EQ(ISO(Parse("2013-05-06T10:20:30.123Z")), "2013-05-06T10:20:30.123Z");
    EXPECT_EQ(ISO(0), "1970-01-01T00:00:00.000Z");
    // Before 1970 the fields are true ones.
    EXPECT_EQ(ISO(-1), "1969-12-31T23:59:59.999Z");
    EXPECT_EQ(ISO(Parse("1969-07-20T20:17:40.500Z")), "1969-07-20T20:17:40.500Z");
    // A Date made from one number is not clipped, and prints its fields.
    EXPECT_EQ(ISO(8.64e15 + 1), "275760-09-13T00:00:00.001Z");
    // 1e300 is finite yet has no calendar fields, so it is refused along with NaN and the
    // infinities.
    for (double bad : {JS_NaN(), double{INFINITY}, -double{INFINITY}, 1e300}) {
        Invoke(New({Real(bad)}), "toISOString");
        EXPECT_EQ(Thrown(), "RangeError: NoMessage") << bad;
    }
    // Takes the method from the prototype and calls it on a plain object, which holds no time, and
    // expects the same RangeError.
    CallWith(Get(JS_Protos().datePrototype, "toISOString"), NewObject());
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
}

TEST_F(JsDate, TheOtherMethodsThrow) {
    const ScriptValue d = New({Real(0)});
    for (const char* method : {"getTime", "toString", "setUTCFullYear", "toJSON"}) {
        Invoke(d, method);
        EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function") << method;
    }
    // Called without new, Date prints the new Date, which throws likewise.
    CallWith(G("Date"), Global());
    EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
}

} // namespace
