// The date built-ins: one date-time value (a double counting days since 30
// December 1899, 25569 being 1 January 1970 00:00, its fraction the time of
// day), built from and broken down into calendar fields in local time or in
// UTC as the process-wide time-zone setting says.
//
// What must stay true:
//  - a value made from whole seconds t is (t + 0.5) / 86400 + 25569, so that
//    the way back gives t exactly;
//  - moments before 1970 cannot be broken down: readers answer their failure
//    value, constructions raise the conversion error;
//  - the locale texts use the user's locale without touching the process's.
#pragma once

#include <cstdint>
#include <ctime>

// The present moment broken down by the setting (the current_* variables).
void Date_CurrentTm(std::tm* out);
// Seconds from 1 January 00:00 of the year (month 1-12); 0 for a negative
// year.
int32_t Date_SecondsOfYear(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                           int32_t second);
bool Date_IsValidDate(int32_t day, int32_t month, int32_t year);
bool Date_IsLeapYear(int32_t year);
// The time-zone setting: true when local (the start value).
bool Date_IsLocal();
void Date_SetLocal(bool local);

// The misc family registers these in its order.
void Date_RegisterBuiltins();
