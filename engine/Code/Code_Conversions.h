// Conversions of script values to C values, kind names, and the text-to-number
// routines shared by the comparison, the bytecode interpreter and the argument
// fetchers.
//
// What must stay true:
//  - real-to-integer conversions truncate toward zero;
//  - every failure goes through VM_Error with its exact text; when VM_Error
//    returns (errors captured) the documented fallback result is returned;
//  - text parsing never depends on the process locale (a private "C" locale).
#pragma once

#include <locale.h>

#include <cstdint>

#include "engine/Code/ScriptValue.h"

// --- value conversions --------------------------------------------------------
double ScriptValue_ToReal(const ScriptValue* value);
int32_t ScriptValue_ToInt32(const ScriptValue* value);
int64_t ScriptValue_ToInt64(const ScriptValue* value);
bool ScriptValue_ToBool(const ScriptValue* value);
// Pointers keep all 64 bits: numbers are truncated to a 64-bit integer.
void* ScriptValue_ToPtr(const ScriptValue* value);

// Name of the value's kind ("number", "string", ...; "unknown" for other codes).
const char* ScriptValue_KindName(const ScriptValue* value);
// Name of a kind code (objects are reported as "object").
const char* ValueKind_Name(uint32_t kind);

// The "C" locale made once for locale-independent parsing and printing.
locale_t Conversions_CLocale();

// Truncation toward zero through 64 bits; NaN and values beyond the 64-bit
// range give INT64_MIN (what the x86 conversion gives).
int64_t Real_TruncToInt64(double x);
// Truncation toward zero held inside int32: past either end the nearer end,
// NaN 0 (for positions, sizes and scales a script may set to anything).
int32_t Real_TruncToInt32Clamped(double x);

// --- text parsing -------------------------------------------------------------
// Each succeeds when at least one character was consumed; the number is what
// the C parser produced (0 when nothing was read). Leading white space is
// skipped; trailing text after the number is ignored.
bool String_ParseReal(const char* text, double* out);
bool String_ParseInt32(const char* text, int32_t* out);
bool String_ParseInt64(const char* text, int64_t* out);
// A number (true when > 0.5), else "true"/"false" in any letter case.
bool String_ParseBool(const char* text, bool* out);
// Same rule as String_ParseBool; leaves *out unchanged on failure.
bool ParseBoolText(const char* text, bool* out);

// Parses for the comparison and the interpreter. On failure set *failed and,
// when raise is set, raise the runtime error; return false / 0 then.
bool VM_StringToBool(const char* text, bool raise, bool* failed);
double VM_StringToReal(const char* text, bool raise, bool* failed);
int64_t VM_StringToInt64(const char* text, bool raise, bool* failed);

// The interpreter's reading of a string operand as a real: parses the record's
// text (a missing record or text counts as empty). On success stores the
// double in *out and returns true. On failure raises
// "unable to convert string \"%s\" to float" and returns false; the caller
// then takes its own execution-error exit and leaves its operand as it was.
bool VM_StringOperandToReal(const ScriptString* str, double* out);

// Reads an inline bytecode operand of the given type into *out and returns the
// pointer past it. Only the payload and kind word are written, except for
// type 5 (a whole value copied bitwise). No reference is added: a string
// operand's record and a whole value's references belong to the code
// buffer, so *out is a raw copy.
const uint8_t* VM_ReadOperand(RawCell* out, int32_t type, const uint8_t* data);

// --- object runtime hooks -------------------------------------------------------
// The object runtime plugs its operations in here; until it does, objects
// cannot be converted (status 1), are never methods, print as nothing, and
// strings are converted by our own parser with the same rules.
struct ObjectConversionHooks {
    // ToNumber of the object runtime, asked for objects and strings: 0
    // success (out is a real), 1 cannot convert, anything else an exception
    // is pending.
    int (*toNumber)(ScriptValue* out, const ScriptValue* value);
    // True for method objects.
    bool (*isMethod)(const KKObjectBase* obj);
    // The object's 32-bit print stamp (0 when made).
    uint32_t* (*printStamp)(KKObjectBase* obj);
    // Looks up "toString" through the prototype chain; when callable calls it
    // as a method with no arguments, stores the result and returns true.
    bool (*callToString)(KKObjectBase* obj, ScriptValue* result);
};
void Conversions_SetObjectHooks(const ObjectConversionHooks& hooks);
const ObjectConversionHooks& Conversions_ObjectHooks();

// The number conversion used for digit-led strings and objects (the hook's
// toNumber, or our stand-in).
int Conversions_ToNumber(ScriptValue* out, const ScriptValue* value);
// Our stand-in for the object runtime's string-to-number rule: white space
// trimmed, empty text 0, "Infinity" with optional sign, "0x" hexadecimal
// (32-bit accumulator), otherwise a decimal number that uses up the whole
// text; anything else NaN.
double Conversions_StringToNumber(const char* text);
