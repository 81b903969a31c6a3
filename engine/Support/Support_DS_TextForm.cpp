// The data structures' text form (see Support_DS_TextForm.h).
#include "engine/Support/Support_DS_TextForm.h"

#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Base/ReceiveLimit.h"
#include "base/MemoryManager.h"

namespace {

constexpr const char* kTextFormTag = "Files/Support/Support_Data_Structures";

// Writes the row count, then for each row its own length and its values, so ragged arrays keep
// their shape. An element that is itself an array comes back here through DS_WriteValue. ReadArray
// takes the words in the same order.
void WriteArray(CMemoryStream& stream, const ScriptArray* array) {
    if (array == nullptr) {
        // A null array still writes a count, because the reader expects one after an array's kind
        // word.
        stream.WriteInt32(0);
        return;
    }
    stream.WriteInt32(array->rowCount);
    for (int32_t r = 0; r < array->rowCount; ++r) {
        const ScriptArrayRow& row = array->rows[r];
        stream.WriteInt32(row.count);
        for (int32_t c = 0; c < row.count; ++c)
            DS_WriteValue(stream, row.elements[c]);
    }
}

} // namespace

void DS_WriteValue(CMemoryStream& stream, const ScriptValue& value) {
    // Masked because ReadValue compares the whole word with the kinds, and a word with a mark left
    // in it would match none of them.
    const uint32_t kind = value.kind & KIND_MASK;
    stream.WriteInt32(static_cast<int32_t>(kind));
    switch (kind) {
    case VALUE_REAL:
    // A bool is stored as a double, so both kinds share the 8-byte payload.
    case VALUE_BOOL:
        stream.WriteReal(value.real);
        break;
    case VALUE_STRING:
        stream.WriteString(value.str != nullptr ? value.str->text : nullptr);
        break;
    case VALUE_ARRAY:
        WriteArray(stream, value.arr);
        break;
    case VALUE_PTR:
        // Pointers keep all 64 bits here, in the 8 bytes the form gives them.
        stream.WriteInt64(static_cast<int64_t>(reinterpret_cast<intptr_t>(value.ptr)));
        break;
    case VALUE_UNDEFINED:
        break;
    case VALUE_INT32:
        stream.WriteInt32(value.i32);
        break;
    case VALUE_INT64:
        stream.WriteInt64(value.i64);
        break;
    // Only the kind word has gone out by now; in the current mode the reader turns such a kind
    // into undefined.
    default:
        g_ReleaseConsole->Output("Attempting to WriteValue for unsupported type %d\n", static_cast<int>(value.kind));
        break;
    }
}

// The hex text belongs to this function: it is copied, then given back with CString_Free. A null
// text becomes an empty string.
std::string DS_StreamText(const CMemoryStream& stream) {
    char* text = stream.ToHexString();
    std::string result = text != nullptr ? text : "";
    if (text != nullptr) CString_Free(text);
    return result;
}

// A stack of two reals gives 102, 2, then twice a kind and a double: 4 + 4 + 2 * 12 = 32 bytes, or
// 64 hex digits.
std::string DS_WriteCountedValues(int32_t version, const ScriptValue* values, int32_t count) {
    CMemoryStream stream(0);
    stream.WriteInt32(version);
    stream.WriteInt32(count);
    for (int32_t i = 0; i < count; ++i)
        DS_WriteValue(stream, values[i]);
    return DS_StreamText(stream);
}

// Starts at the count, so ReadVersion must have run first. On false the vector may hold a partly
// read set, which the caller has to discard.
bool DS_ReadCountedValues(DsTextReader& reader, std::vector<ScriptValue>* values) {
    int32_t n = 0;
    if (reader.ReadCount(&n)) {
        values->resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n && !reader.Damaged(); ++i)
            reader.ReadValue(&(*values)[static_cast<size_t>(i)]);
    }
    return !reader.Damaged();
}

// The budget set here serves the whole read: outer counts, rows and row elements all draw on it,
// so many small nested arrays cannot add up to more than one large count could.
DsTextReader::DsTextReader(const char* text) {
    m_stream.FromHexString(text);
    // The values the bytes back, and as many zeros again as the receive
    // limit holds.
    m_budget = m_stream.GetCapacity() + static_cast<int64_t>(g_NetworkReceiveLimit) / static_cast<int64_t>(sizeof(ScriptValue));
}

bool DsTextReader::ReadVersion(const DsVersions& versions, bool legacy) {
    const int32_t version = m_stream.ReadInt32();
    if (version != versions.written && version != versions.older) return false;
    // The legacy flag outranks the number: 102 with the flag reads legacy records, 101 without it
    // the older form, 102 without it the current one.
    m_mode = legacy ? DS_READ_LEGACY_RECORD : version == versions.older ? DS_READ_OLDER : DS_READ_CURRENT;
    return true;
}

bool DsTextReader::ReadCount(int32_t* count) {
    *count = m_stream.ReadInt32();
    // A refused count is handed back as 0, so a loop over it does nothing.
    if (!TakeSlots(*count)) {
        *count = 0;
        return false;
    }
    return true;
}

// With a budget of 100, taking 60 leaves 40 and a second 60 is refused. The damaged mark stays set
// for the rest of the read.
bool DsTextReader::TakeSlots(int64_t slots) {
    if (slots < 0 || slots > m_budget) {
        m_damaged = true;
        return false;
    }
    m_budget -= slots;
    return true;
}

void DsTextReader::ReadArray(ScriptValue* value) {
    // Created before the checks, so a refused row count leaves an array without rows and not an
    // array kind with a null pointer.
    value->arr = ScriptArray_Create(value);
    int32_t rows = 0;
    // Depth 64 still passes and 65 is refused before its count is read. The depth has already been
    // raised here, so the failing path must lower it too.
    if (++m_depth > kDsMaxArrayDepth || !ReadCount(&rows)) {
        m_damaged = true;
        --m_depth;
        return;
    }
    if (rows > 0) {
        // Zeroed, so rows that a damaged text does not reach stay empty.
        value->arr->rows = static_cast<ScriptArrayRow*>(MemoryManager::Allocate(
            sizeof(ScriptArrayRow) * static_cast<size_t>(rows), kTextFormTag, __LINE__, true));
        value->arr->rowCount = rows;
    }
    for (int32_t r = 0; r < rows && !m_damaged; ++r) {
        int32_t n = 0;
        // An empty row keeps its zeroed record; a refused count has marked the reader, which ends
        // the loop.
        if (!ReadCount(&n) || n == 0) continue;
        ScriptArrayRow& row = value->arr->rows[r];
        row.elements = static_cast<ScriptValue*>(MemoryManager::Allocate(
            sizeof(ScriptValue) * static_cast<size_t>(n), kTextFormTag, __LINE__, true));
        // Set before the elements are read: if the read stops early, the rest of the row is real 0
        // and still counted.
        row.count = n;
        for (int32_t c = 0; c < n && !m_damaged; ++c)
            ReadValue(&row.elements[c]);
    }
    --m_depth;
}

// A string whose bytes the text does not hold whole reads as no text, as
// any value not held whole does, and the reading goes on after its count.
char* DsTextReader::ReadHeldString() {
    const int64_t at = m_stream.GetPosition();
    const int32_t length = m_stream.ReadInt32();
    if (length > m_stream.Remaining()) return nullptr;
    // Back to the length, since ReadString reads it again itself.
    m_stream.SetPosition(at);
    return m_stream.ReadString();
}

void DsTextReader::ReadValue(ScriptValue* value) {
    // The slot must hold a valid value or zero bytes on entry, as its old contents are released
    // here.
    ScriptValue_Free(value);
    const uint32_t kind = static_cast<uint32_t>(m_stream.ReadInt32());
    value->i64 = 0;
    value->flags = 0;
    value->kind = kind;
    // Each legacy record holds both a real and a string, and both must be consumed whatever the
    // kind, or the next record would be read from the wrong place. Any kind but string takes the
    // real.
    if (m_mode == DS_READ_LEGACY_RECORD) {
        const double real = m_stream.ReadReal();
        char* text = ReadHeldString();
        value->kind = VALUE_UNDEFINED;
        if (kind == VALUE_STRING) {
            ScriptValue_SetString(value, text);
        } else {
            ScriptValue_SetReal(value, real);
        }
        if (text != nullptr) CString_Free(text);
        return;
    }
    switch (kind) {
    case VALUE_REAL:
        value->real = m_stream.ReadReal();
        return;
    case VALUE_STRING: {
        char* text = ReadHeldString();
        // The setter starts from undefined and not from a string kind with no text behind it.
        value->kind = VALUE_UNDEFINED;
        ScriptValue_SetString(value, text);
        if (text != nullptr) CString_Free(text);
        return;
    }
    case VALUE_ARRAY:
        ReadArray(value);
        return;
    default:
        break;
    }
    // The older versions carry a payload only for reals, strings and arrays;
    // other kinds stay with a zero payload. A kind word with bits above the
    // kind would carry a container mark, which a text must never forge.
    if (m_mode == DS_READ_OLDER) {
        if ((kind & ~KIND_MASK) != 0) value->kind = VALUE_UNDEFINED;
        return;
    }
    switch (kind) {
    case VALUE_BOOL:
        value->real = m_stream.ReadReal();
        break;
    case VALUE_PTR:
        value->ptr = reinterpret_cast<void*>(static_cast<intptr_t>(m_stream.ReadInt64()));
        break;
    case VALUE_UNDEFINED:
        break;
    case VALUE_INT32:
        value->i32 = m_stream.ReadInt32();
        break;
    case VALUE_INT64:
        value->i64 = m_stream.ReadInt64();
        break;
    default:
        g_ReleaseConsole->Output("Attempting to ReadValue for unsupported type %d\n", static_cast<int>(kind));
        value->kind = VALUE_UNDEFINED;
        break;
    }
}
