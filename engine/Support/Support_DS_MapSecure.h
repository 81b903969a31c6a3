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
//  - a text that is short or from another machine reads as nothing; the
//    body is read as json_decode reads a text, which makes a whole map or
//    none.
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
// The base64 body after a checked header, decoded and read as json_decode
// reads a text into a new map: its index, or -1 when it does not parse.
int32_t DsMap_ReadSecureBody(const char* base64);
