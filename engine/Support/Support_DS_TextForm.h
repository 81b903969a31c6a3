// The text form shared by every kind of data structure: the hexadecimal text
// of a little-endian byte stream that starts with the kind's version number
// and carries every value in one encoding (kind, then payload).
//
// What must stay true:
//  - the form is an external format, fixed byte for byte: marks and flags
//    are never written, a kind that has no encoding is written as its kind
//    number alone so a reader stays in step;
//  - a count larger than the values that follow is harmless: the missing
//    values read as zeros. What one read may make is bounded all the same:
//    as many slots as the stream has bytes, and beyond them only as many as
//    the receive limit holds (engine/Base/ReceiveLimit.h), so a negative
//    count or one too large to hold is refused before anything is
//    allocated, and arrays nest at most kDsMaxArrayDepth deep. A text past
//    either limit is damaged and the read is refused before the structure
//    changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Code/ScriptValue.h"
#include "engine/Support/Support_MemoryStream.h"

// Reading modes: the written versions (and all maps), the older versions,
// and the legacy record {kind, real, string}.
enum DsReadMode : int32_t {
    DS_READ_CURRENT = 0,
    DS_READ_LEGACY_RECORD = 1,
    DS_READ_OLDER = 2,
};

constexpr int32_t kDsMaxArrayDepth = 64;

// Version numbers: the hundreds digit names the kind, the units digit the
// format generation (x02 written, x01 also read).
struct DsVersions {
    int32_t written;
    int32_t older;
};
constexpr DsVersions kDsStackVersions{102, 101};
constexpr DsVersions kDsQueueVersions{202, 201};
constexpr DsVersions kDsListVersions{302, 301};
constexpr DsVersions kDsMapVersions{402, 401};
constexpr DsVersions kDsPriorityVersions{502, 501};
constexpr DsVersions kDsGridVersions{602, 601};

// Appends the encoding of one value (the kind's low 24 bits, then its
// payload).
void DS_WriteValue(CMemoryStream& stream, const ScriptValue& value);

// The whole text of a stream written from the start.
std::string DS_StreamText(const CMemoryStream& stream);

class DsTextReader;

// The text of a structure that is a version, a count and its values in
// order (lists and stacks).
std::string DS_WriteCountedValues(int32_t version, const ScriptValue* values, int32_t count);
// Reads the count and the values of such a text aside, so that a damaged
// text changes nothing: false when the counts do not fit the text.
bool DS_ReadCountedValues(DsTextReader& reader, std::vector<ScriptValue>* values);

// One read of a structure's body.
class DsTextReader {
public:
    // Loads the stream from the text; the version is not read yet.
    explicit DsTextReader(const char* text);

    CMemoryStream& Stream() { return m_stream; }
    // Reads the version and picks the mode: legacy record when the flag is
    // set, older for the older number, else current. False when the version
    // is neither of the kind's numbers.
    bool ReadVersion(const DsVersions& versions, bool legacy);
    // Forces the mode (maps always read in the current mode).
    void SetMode(DsReadMode mode) { m_mode = mode; }
    DsReadMode Mode() const { return m_mode; }

    // A count of slots to make: false (and the reader marked damaged) when
    // it is negative or more than the stream and the receive limit hold.
    bool ReadCount(int32_t* count);
    // The same check for a number of slots that is not read as one count
    // (a grid's width times its height).
    bool TakeSlots(int64_t slots);
    // Releases what value held, then reads one value in the reader's mode.
    // A damaged nested count leaves the value undefined and marks the reader.
    void ReadValue(ScriptValue* value);
    bool Damaged() const { return m_damaged; }

private:
    void ReadArray(ScriptValue* value);
    char* ReadHeldString();

    CMemoryStream m_stream;
    DsReadMode m_mode = DS_READ_CURRENT;
    int64_t m_budget = 0;
    int32_t m_depth = 0;
    bool m_damaged = false;
};
