// The hash of a text that names are filed under (maps of names, the
// runtime's text hashes). The value is part of what saves and the name
// maps rely on: it must never change.
#pragma once

#include <cstdint>

uint32_t String_Hash(const char* text);
