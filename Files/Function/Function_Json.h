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

#include "Files/Function/Function_Args.h"

KK_BUILTIN(F_json_encode);
KK_BUILTIN(F_json_decode);

// The JSON text of a map; false (and nothing written) for a missing map.
bool JSON_EncodeDSMap(int32_t map, std::string* out);
// Parses into a new map when map < 0 (returning its index) or adds into the
// existing map (returning -1); -1 on a parse error.
int32_t JSON_DecodeToDSMap(const char* text, int32_t map);
