// The machine-bound map text: an 80-character header derived from this
// machine's identifier, then the base64 of the map's JSON text and its
// terminating zero. The header binds the data to the machine; the data is
// only encoded, not enciphered.
//
// What must stay true:
//  - the machine identifier itself is never written anywhere: only the two
//    SHA-1 digests of texts made from it reach the header;
//  - the header comes out the same every time on one machine and differently
//    on another; it is rebuilt on every save and load, never kept;
//  - a text that is short, from another machine, damaged or not a JSON
//    object reads as nothing: no map is made, and no half-built map is left
//    in the table.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kDsSecureHeaderLength = 80;

// The identifier the header is made from: the system's machine id
// ("/etc/machine-id", else "/var/lib/dbus/machine-id"), or "NOT SUPPORTED"
// when neither can be read. A non-null override stands in for it (tests
// play another machine with it); null returns to the system's.
std::string DsMap_MachineIdentifier();
void DsMap_SetMachineIdentifierOverride(const char* identifier);

// This machine's 80 lower-case hexadecimal characters.
std::string DsMap_MakeSecureHeader();
// True only when all 80 bytes match this machine's header.
bool DsMap_CheckSecureHeader(const char* bytes, size_t length);

// The whole machine-bound text of a map index ("{ }" for one that names no
// map). Takes DsMutex while it reads the map.
std::string DsMap_MakeSecureText(int32_t map);
// The base64 body after a checked header, decoded and parsed into a new map:
// its index, or -1 when it does not decode to a JSON object.
int32_t DsMap_ReadSecureBody(const char* base64);

// The map's JSON text, nested maps as objects and nested lists as arrays,
// in iteration order.
std::string DsMap_ToJson(int32_t map);
// A new map from a JSON object (objects become maps and arrays lists,
// marked as nested in their containers); -1 for anything else.
int32_t DsMap_FromJson(const char* text);

// SHA-1 of a block, as 20 bytes.
void DsSecure_Sha1(const void* data, size_t length, uint8_t digest[20]);
