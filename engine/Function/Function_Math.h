// The maths family of built-in functions: maths and random (Function_Math),
// texts (Function_String), arrays (Function_Array) and type tests and
// conversions (Function_Type), registered together by MathFamily_Register.
//
// What must stay true: trigonometry and geometry compute in single precision
// with the snap rules of their routines, plain arithmetic in double
// precision; degree conversions use pi as a single-precision number. The
// direct entries give exactly what the registered built-ins give.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Builtin.h"

// pi as a float, widened: the pi of every degree conversion.
constexpr double MATH_PI_SINGLE = 3.1415927410125732;

// --- direct entries called by compiled code ----------------------------------
double abs_direct(double x);
double cos_direct(double x);
double degtorad_direct(double x);
float point_direction_direct(float x1, float y1, float x2, float y2);
double random_range_direct(double a, double b);
ScriptValue& max_direct(ScriptValue& result, int argc, ScriptValue** args);
ScriptValue& min_direct(ScriptValue& result, int argc, ScriptValue** args);

// A value in [0, |n|) carrying the sign of n, from two draws of the
// generator (low word first). 0 for n = 0.
int64_t Random_Below64(int64_t n);

// The clock reading that randomize seeds from; tests may replace it (null
// restores the real clock).
void Math_SetClockSource(int64_t (*reading)());

// The printed form of a value (as the string built-in gives it) in a new
// block of exactly its size; the caller frees it with CString_Free.
char* ScriptValue_ToNewText(const ScriptValue* value);

// --- the family's table --------------------------------------------------------
struct MathFamilyEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t argumentCount; // -1: any number
};
// The family in registration order.
const MathFamilyEntry* MathFamily_Entries(int32_t* count);
// Enters every entry into the built-in function table, in order.
void MathFamily_Register();
