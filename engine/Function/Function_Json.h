// JSON text to and from data structures: a ds_map with the maps and lists
// nested in it becomes a JSON object, and JSON text becomes a new ds_map.
//
// What must stay true:
//  - reals are written with six decimals ("%lf"), ints and int64s as their
//    low 32 bits;
//  - text that cannot be parsed gives -1 and creates nothing;
//  - nesting deeper than the parser's limit, or a map that holds itself,
//    never recurses without bound.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Function/Function_Args.h"

struct json_object;

KK_BUILTIN(F_json_encode);
KK_BUILTIN(F_json_decode);

// The JSON text of a map; false (and nothing written) for a missing map.
bool JSON_EncodeDSMap(int32_t map, std::string* out);
// Parses into a new map when map < 0 (returning its index) or adds into the
// existing map (returning -1); -1 on a parse error.
int32_t JSON_DecodeToDSMap(const char* text, int32_t map);

// A value as a JSON tree (null for values without a JSON form); objects go
// to exportObject when one is given, else their own named variables are
// written. depth counts the nesting so far.
using JSON_ObjectExport = json_object* (*)(const ScriptValue* object, int32_t depth);
json_object* JSON_FromValue(const ScriptValue& value, int32_t depth, JSON_ObjectExport exportObject);
// The real of a JSON number, the one reading json_decode and the object
// runtime's JSON.parse share.
double JSON_NumberToReal(json_object* number);
// A scalar JSON node as a value: null as undefined, booleans as 1 or 0,
// numbers as reals, strings as new strings.
void JSON_ToValue(json_object* node, ScriptValue* out);
