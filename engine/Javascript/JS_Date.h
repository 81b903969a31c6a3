// Time values of the Date object: milliseconds since 1970-01-01T00:00:00
// UTC as doubles, with the proleptic Gregorian calendar of ECMA-262 (5th
// edition, 15.9.1). No time zone is ever applied.
//
// What must stay true: every routine answers JS_DateNaN() (or -1 for a
// month) for a time or field that is NaN or infinite, and none allocates.
#pragma once

#include "engine/Code/ScriptValue.h"
#include "engine/ScriptObjects/KKObjectBase.h"

constexpr double kMsPerDay = 86400000.0;

// The invalid time value: the double of bit pattern 0x7FFFFFFFFFFFFFFF.
double JS_DateNaN();

double JS_DayFromYear(double y);
double JS_DaysInYear(double y);
double JS_TimeFromYear(double y);
double JS_YearFromTime(double t);
double JS_DateFromTime(double t);
double JS_MonthFromTime(double t);
double JS_TimeClip(double t);
double JS_MakeTime(double hour, double min, double sec, double ms);
double JS_MakeDay(double year, double month, double date);
double JS_MakeDate(double day, double time);

// Date.parse of a text (the subset of the ISO form the runtime reads).
double JS_DateParseText(const char* text);
// A new Date object holding t.
void JS_NewDateObject(ScriptValue* result, double t);
void JS_DateConstruct(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc, ScriptValue* args);
void JS_DateCall(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc, ScriptValue* args);
