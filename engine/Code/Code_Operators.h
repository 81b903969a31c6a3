// Arithmetic on script values: the two-operand forms that compiled game code
// uses to build a new value, and the report of operands that make no sense.
//
// The in-place operators (ScriptValue::operator+= and friends) are members of
// ScriptValue; every form here copies its left operand, applies the in-place
// operator and hands the copy back, so both always agree on kinds, results
// and error texts. A plain int or double on the left becomes a real value;
// on the right it is passed on as the table of each form says.
#pragma once

#include "engine/Code/ScriptValue.h"

// Raises "invalid type for <symbol> lhs=<text> (type=<kind>), rhs=<text>
// (type=<kind>)" with both operands printed. An undefined operand cannot be
// printed and ends in "unable to add undefined to a string" first.
void ScriptValue_ReportBadOperands(const char* symbol, const ScriptValue* left, const ScriptValue* right);

ScriptValue operator+(const ScriptValue& left, const ScriptValue& right);
ScriptValue operator+(const ScriptValue& left, int right);
ScriptValue operator+(const ScriptValue& left, double right);
ScriptValue operator+(int left, const ScriptValue& right);
ScriptValue operator+(double left, const ScriptValue& right);

ScriptValue operator-(const ScriptValue& left, const ScriptValue& right);
ScriptValue operator-(const ScriptValue& left, int right);
ScriptValue operator-(const ScriptValue& left, double right);
ScriptValue operator-(int left, const ScriptValue& right);
ScriptValue operator-(double left, const ScriptValue& right);

// A number times a string repeats the string; a string times a number is an
// error.
ScriptValue operator*(const ScriptValue& left, const ScriptValue& right);
ScriptValue operator*(const ScriptValue& left, int right);
ScriptValue operator*(const ScriptValue& left, double right);
ScriptValue operator*(int left, const ScriptValue& right);
ScriptValue operator*(double left, const ScriptValue& right);

ScriptValue operator/(const ScriptValue& left, const ScriptValue& right);
ScriptValue operator/(const ScriptValue& left, double right);
ScriptValue operator/(double left, const ScriptValue& right);

ScriptValue operator%(const ScriptValue& left, const ScriptValue& right);
