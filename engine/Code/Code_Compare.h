// The one comparison of two script values, and the math epsilon that
// compiled game code passes to it.
//
// What must stay true:
//  - the result is exactly -1, 0 or 1: 0 when the values count as equal, -1
//    when the left counts as smaller, 1 when it counts as greater or when the
//    two cannot be ordered (equality tests look only at 0 versus non-zero);
//  - the rule is chosen by the pair of kinds (low 24 bits of each kind word)
//    through one table; nothing is allocated and neither value changes.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/Code/ScriptValue.h"

// Compares left with right. Reals and bools are equal within epsilon
// (inclusive); a real against an int32 is compared in single precision.
// A string that must be read as a number and cannot be gives 1 and, when
// raiseOnBadText is set, also raises the conversion's runtime error.
int32_t ScriptValue_Compare(const ScriptValue* left, const ScriptValue* right, double epsilon,
                            bool raiseOnBadText);

// Two reals (or bools) as ScriptValue_Compare compares them: equal within
// epsilon (inclusive), two equal infinities equal, a NaN difference greater.
// Code that holds its numbers as doubles compares them through this, so it
// orders them exactly as the value comparison does.
inline int32_t Real_Compare(double left, double right, double epsilon) {
    double d = left - right;
    if (std::isnan(d) && std::isinf(left) && std::isinf(right)) [[unlikely]]
        d = 0.0;
    if (std::fabs(d) <= epsilon) return 0;
    return d < 0.0 ? -1 : 1;
}

// The math epsilon: one process-wide double, 0.00001 at start. The setter
// stores what it is given; the rules of the built-in that changes it
// (refusing negative values and the like) belong to that built-in.
// Main thread only.
double Math_GetEpsilon();
void Math_SetEpsilon(double epsilon);
