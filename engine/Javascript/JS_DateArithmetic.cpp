// The calendar arithmetic of time values (see JS_Date.h).
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/Javascript/JS_Date.h"

double JS_DateNaN() {
    return std::bit_cast<double>(uint64_t{0x7FFFFFFFFFFFFFFF});
}

double JS_DayFromYear(double y) {
    return 365.0 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) +
           std::floor((y - 1601) / 400);
}

double JS_DaysInYear(double y) {
    if (std::fmod(y, 4) != 0) return 365;
    if (std::fmod(y, 100) == 0 && std::fmod(y, 400) != 0) return 365;
    return 366;
}

double JS_TimeFromYear(double y) {
    return JS_DayFromYear(std::floor(y)) * kMsPerDay;
}

double JS_YearFromTime(double t) {
    // An infinite time lies beyond every year: the walk below would step a
    // year at a time until the year stops changing (some 2^53 steps). It
    // has no year, so its month is -1 and its day NaN.
    if (std::isinf(t)) return JS_DateNaN();
    double y = 1970;
    // Far from 1970 the walk starts from an estimate (the answer is the
    // same: the largest year that starts at or before t).
    if (std::isfinite(t) && std::fabs(t) > 1e12) y = std::floor(t / (365.2425 * kMsPerDay)) + 1970;
    if (JS_TimeFromYear(y) <= t) {
        while (JS_TimeFromYear(y + 1) <= t && y + 1 != y)
            y += 1;
    } else {
        // The walk down stops as soon as a year no longer starts after t, so
        // a NaN time (which no year starts at or before) ends at once with
        // 1970 instead of walking for ever; the month of it is then -1.
        while (JS_TimeFromYear(y) > t && y - 1 != y)
            y -= 1;
    }
    return y;
}

double JS_MonthFromTime(double t) {
    const double y = JS_YearFromTime(t);
    const double d = std::floor(t / kMsPerDay) - JS_DayFromYear(y);
    const double leap = JS_DaysInYear(y) != 365 ? 1 : 0;
    if (0 <= d && d < 31) return 0;
    const double bounds[] = {59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    for (int m = 0; m < 11; ++m)
        if (d < bounds[m] + leap) return m + 1;
    return -1;
}

double JS_DateFromTime(double t) {
    const double y = JS_YearFromTime(t);
    const double d = std::floor(t / kMsPerDay) - JS_DayFromYear(y);
    const double leap = JS_DaysInYear(y) != 365 ? 1 : 0;
    switch (static_cast<int>(JS_MonthFromTime(t))) {
    case 0:
        return d + 1;
    case 1:
        return d - 30;
    case 2:
        return d - 58 - leap;
    case 3:
        return d - 89 - leap;
    case 4:
        return d - 119 - leap;
    case 5:
        return d - 150 - leap;
    case 6:
        return d - 180 - leap;
    case 7:
        return d - 211 - leap;
    case 8:
        return d - 242 - leap;
    case 9:
        return d - 272 - leap;
    case 10:
        return d - 303 - leap;
    default:
        return d - 333 - leap;
    }
}

double JS_TimeClip(double t) {
    if (!std::isfinite(t) || std::fabs(t) > 8.64e15) return JS_DateNaN();
    return std::floor(t);
}

double JS_MakeTime(double hour, double min, double sec, double ms) {
    if (!std::isfinite(hour) || !std::isfinite(min) || !std::isfinite(sec) || !std::isfinite(ms)) return JS_DateNaN();
    return std::floor(hour) * 3600000.0 + std::floor(min) * 60000.0 + std::floor(sec) * 1000.0 + std::floor(ms);
}

double JS_MakeDay(double year, double month, double date) {
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date)) return JS_DateNaN();
    const double m = std::floor(month);
    const double y = std::floor(year) + std::floor(m / 12);
    const double mn = m - 12 * std::floor(m / 12);
    static const double kMonthStart[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int index = static_cast<int>(mn);
    double days = kMonthStart[index < 0 ? 0 : index > 11 ? 11 : index];
    if (index >= 2 && JS_DaysInYear(y) == 366) days += 1;
    const double t = JS_TimeFromYear(y) + days * kMsPerDay;
    return std::floor(t / kMsPerDay) + std::floor(date) - 1;
}

double JS_MakeDate(double day, double time) {
    if (!std::isfinite(day) || !std::isfinite(time)) return JS_DateNaN();
    return day * kMsPerDay + time;
}
