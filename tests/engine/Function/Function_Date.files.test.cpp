// The date built-ins under TZ=UTC (and one case in a zone with daylight
// saving): construction and the readers, month lengths, validity, calendar
// arithmetic, comparisons, the zone setting and the time-only value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Date.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"

using builtintest::CallCatching;
using builtintest::CallReal;
using builtintest::CallText;
using valuetest::Real;

namespace {

// The zone is part of the process's environment, so it outlives the test that set it. The `1` lets
// `setenv` replace a value already there, and `tzset` makes the C library read it again.
void SetZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

// Both the C library's zone and the built-ins' local setting are process-wide, so they are put to
// known values on each side of a test.
class Dates : public ::testing::Test {
protected:
    void SetUp() override {
        // `SetUp` runs before each test, but the table of built-ins lasts for the process. A
        // negative index means the names are not there yet, so registration happens once.
        if (Builtin_FindByName("date_create_datetime") < 0) Date_RegisterBuiltins();
        SetZone("UTC");
        Date_SetLocal(true);
    }
    void TearDown() override {
        // One test below selects Berlin and others change the setting, so both are put back even
        // when a test has failed.
        Date_SetLocal(true);
        SetZone("UTC");
    }
};

double Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return CallReal("date_create_datetime", {Real(y), Real(mo), Real(d), Real(h), Real(mi), Real(s)});
}

double Get(const char* reader, double value) {
    return CallReal(reader, {Real(value)});
}

} // namespace

TEST_F(Dates, TheFirstOf2000IsASaturdayAndEveryReaderAgrees) {
    CallReal("date_set_timezone", {Real(1)});
    const double v = Make(2000, 1, 1);
    // The value counts days from 30 December 1899, which makes 1 January 2000 day 36526. The rest,
    // 0.0000058 of a day, is 0.0000058 * 86400 = about half a second. The tolerance is under 0.01
    // second, so a value without that half second fails.
    EXPECT_NEAR(v, 36526.0000058, 1e-7);
    const struct {
        const char* reader;
        double expected;
    } cases[] = {{"date_get_year", 2000},  {"date_get_month", 1},  {"date_get_day", 1},
                 {"date_get_hour", 0},     {"date_get_minute", 0}, {"date_get_second", 0},
                 {"date_get_weekday", 6},  {"date_get_day_of_year", 1}, {"date_get_week", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Get(c.reader, v), c.expected) << c.reader;
    EXPECT_EQ(Get("date_get_hour_of_year", Make(2000, 1, 1, 5, 30)), 5);
    // 7 January gives 1 where 1 January gave 0. That fits the day of the year divided by seven, 7
    // / 7 = 1 and 1 / 7 = 0; a day counted from zero would give 6 / 7 = 0 here.
    EXPECT_EQ(Get("date_get_week", Make(2000, 1, 7)), 1);
    // The count starts at zero: 86400 seconds for the whole of 1 January, and one more.
    EXPECT_EQ(Get("date_get_second_of_year", Make(2000, 1, 2, 0, 0, 1)), 86401);
}

TEST_F(Dates, MonthLengthsFollowTheLeapYearRule) {
    // 2000 and 2100 are both centuries, but only 2000 divides by 400, so February has 29 days in
    // the one and 28 in the other.
    const struct {
        int year;
        double days;
    } cases[] = {{2000, 29}, {2024, 29}, {2023, 28}, {2100, 28}};
    for (const auto& c : cases) {
        EXPECT_EQ(Get("date_days_in_month", Make(c.year, 2, 10)), c.days) << c.year;
        EXPECT_EQ(Get("date_leap_year", Make(c.year, 2, 10)), c.days == 29 ? 1 : 0) << c.year;
        EXPECT_EQ(Get("date_days_in_year", Make(c.year, 2, 10)), c.days == 29 ? 366 : 365) << c.year;
    }
}

TEST_F(Dates, ValidityAndFailureAnswers) {
    // A real calendar day, refused because it lies before 1970.
    EXPECT_EQ(CallReal("date_valid_date", {Real(1969), Real(12), Real(31)}), 0);
    EXPECT_EQ(CallReal("date_valid_date", {Real(2024), Real(2), Real(29)}), 1);
    EXPECT_EQ(CallReal("date_valid_time", {Real(-1), Real(0), Real(0)}), 0);
    EXPECT_EQ(CallReal("date_valid_datetime", {Real(2023), Real(2), Real(29), Real(0), Real(0), Real(0)}), 0);
    // Day 100 falls in April 1900. The answers for such a value differ by built-in: -1, 0, 365 or
    // a text, so no single value marks failure for them all.
    const double before1970 = 100.0;
    EXPECT_EQ(Get("date_get_year", before1970), -1);
    EXPECT_EQ(Get("date_get_day_of_year", before1970), 0);
    EXPECT_EQ(Get("date_days_in_year", before1970), 365);
    EXPECT_EQ(CallText("date_date_string", {Real(before1970)}), "invalid time");
    EXPECT_EQ(CallReal("date_inc_day", {Real(before1970), Real(1)}), -1);
    // Creating a date before 1970 raises an error, where the readers above give an answer.
    const auto outcome = CallCatching("date_create_date", {Real(1969), Real(6), Real(1)});
    EXPECT_NE(outcome.error.find("invalid date conversion"), std::string::npos) << outcome.error;
    // So is the lowest year and month an int holds, which no field reaches.
    for (const char* name : {"date_create_date", "date_create_datetime"}) {
        const auto lowest = CallCatching(name, {Real(-2147483648.0), Real(-2147483648.0), Real(1), Real(0), Real(0),
                                                Real(0)});
        EXPECT_NE(lowest.error.find("invalid date conversion"), std::string::npos) << name << ": " << lowest.error;
    }
}

TEST_F(Dates, ArithmeticNormalisesTheOverflowIntoTheNextMonth) {
    // An amount that would move a field past the range of ints holds it at
    // the range's end, and the conversion back answers as it does for it.
    for (const char* name : {"date_inc_year", "date_inc_week", "date_inc_second"})
        EXPECT_TRUE(std::isfinite(CallReal(name, {Real(Make(2023, 1, 31)), Real(2147483647)}))) << name;
    // One month after 31 January is taken as 31 February. February 2023 has 28 days, so the three
    // left over give 3 March.
    const double march = CallReal("date_inc_month", {Real(Make(2023, 1, 31)), Real(1)});
    EXPECT_EQ(Get("date_get_month", march), 3);
    EXPECT_EQ(Get("date_get_day", march), 3);
    // With 29 days in February 2024, 31 - 29 leaves 2 March.
    const double leap = CallReal("date_inc_month", {Real(Make(2024, 1, 31)), Real(1)});
    EXPECT_EQ(Get("date_get_day", leap), 2);
    EXPECT_EQ(Get("date_get_day", CallReal("date_inc_week", {Real(Make(2024, 1, 1)), Real(2)})), 15);
    EXPECT_NEAR(CallReal("date_hour_span", {Real(Make(2024, 1, 1)), Real(Make(2024, 1, 2))}), 24, 1e-9);
}

TEST_F(Dates, LocalReadersAndUtcArithmeticDifferAcrossADaylightSavingChange) {
    SetZone("Europe/Berlin");
    // 31 March 2024, 01:30 local; clocks went from 02:00 to 03:00.
    const double v = Make(2024, 3, 31, 1, 30);
    EXPECT_EQ(Get("date_get_hour", v), 1);
    // 01:30 in winter time is 00:30 UTC; an hour later is 01:30 UTC, which summer time shows as
    // 03:30. Adding to the local hour would give 2, an hour that this night does not have.
    EXPECT_EQ(Get("date_get_hour", CallReal("date_inc_hour", {Real(v), Real(1)})), 3);
}

TEST_F(Dates, ComparisonsAndTheZoneSetting) {
    // Both values lie on day 43000 and differ only in the fraction, the time of day: equal as
    // dates, the first later as a time.
    EXPECT_EQ(CallReal("date_compare_date", {Real(43000.9), Real(43000.1)}), 0);
    EXPECT_EQ(CallReal("date_compare_time", {Real(43000.9), Real(43000.1)}), 1);
    EXPECT_EQ(CallReal("date_compare_datetime", {Real(1), Real(2)}), -1);
    CallReal("date_set_timezone", {Real(5)});
    EXPECT_EQ(CallReal("date_get_timezone", {}), 1);
    CallReal("date_set_timezone", {Real(0)});
    EXPECT_EQ(CallReal("date_get_timezone", {}), 0);
    const double a = CallReal("date_current_datetime", {});
    const double b = CallReal("date_current_date", {});
    // Two seconds allow for the clock moving on between the calls. They also show that
    // `date_current_date` keeps the time of day, since a value cut to midnight could be most of a
    // day away.
    EXPECT_NEAR(a, b, 2.0 / 86400);
    EXPECT_EQ(Get("date_is_today", a), 1);
}

TEST_F(Dates, ATimeWithoutADateIsTheTimePartOfAFullValue) {
    const auto outcome = CallCatching("date_create_time", {Real(12), Real(30), Real(15)});
    EXPECT_EQ(outcome.error, "");
    const double full = Make(2024, 5, 6, 12, 30, 15);
    EXPECT_NEAR(outcome.result.real, CallReal("date_time_of", {Real(full)}), 1e-9);
}

// The built-ins of more than one argument read them first to last: when
// none of them holds a number, the error names the first.
TEST_F(Dates, ArgumentsAreReadFirstToLast) {
    const std::pair<const char*, int> names[] = {
        {"date_valid_date", 3},    {"date_valid_datetime", 6},   {"date_valid_time", 3},
        {"date_compare_date", 2},  {"date_compare_datetime", 2}, {"date_year_span", 2},
        {"date_create_time", 3}};
    for (const auto& [name, count] : names) {
        // With a text in every place, whichever argument is read first raises the error. C++
        // leaves the order of evaluating a call's arguments open, so a built-in that reads them
        // inside one call expression could name another.
        const std::vector<ScriptValue> args(static_cast<size_t>(count), valuetest::Str("x"));
        const std::string error = CallCatching(name, args).error;
        EXPECT_NE(error.find(std::string(name) + " argument 1 "), std::string::npos) << error;
    }
}
