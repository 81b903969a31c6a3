// Script resources: loading from the script chunk, binding to compiled code
// or a code entry, and the source text.
//
// Must stay true: see Script_Class.h. Scrambling and unscrambling use the
// same substitution table, derived from one fixed seed.
#include "engine/Script/Script_Class.h"

#include "engine/Code/VM_Buffer.h"

#include <cstring>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Link.h"
#include "base/MemoryManager.h"

namespace {

constexpr const char* kScriptClassTag = "Files/Script/Script_Class";
constexpr uint32_t kScrambleSeed = 0x5EEDC0DEu;

// Load reads this to tell a code index from a text offset, and Link to decide whether a code entry
// can be made, so it has to be set before either runs.
bool g_dataHasCodeChunk = false;

// The two arrays are inverses: backward[forward[b]] == b for each byte value b.
struct Substitution {
    uint8_t forward[256];
    uint8_t backward[256];
};

// A byte permutation shuffled by a small linear congruential generator.
const Substitution& SubstitutionTable() {
    // Built once, on the first call; later calls return the same table, so bytes scrambled earlier
    // can still be read back.
    static const Substitution table = [] {
        Substitution t{};
        for (int i = 0; i < 256; ++i)
            t.forward[i] = static_cast<uint8_t>(i);
        uint32_t state = kScrambleSeed;
        // Swapping each slot with one at or below it keeps every value in the table exactly once,
        // which the inverse built afterwards depends on. Slot 0 could only swap with itself.
        for (int i = 255; i > 0; --i) {
            // Unsigned arithmetic wraps modulo 2^32. The index skips the low 8 bits of the state,
            // which repeat with short periods in such a generator.
            state = state * 1664525u + 1013904223u;
            const int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
            const uint8_t swap = t.forward[i];
            t.forward[i] = t.forward[j];
            t.forward[j] = swap;
        }
        for (int i = 0; i < 256; ++i)
            t.backward[t.forward[i]] = static_cast<uint8_t>(i);
        return t;
    }();
    return table;
}

// Reads low byte first, at any alignment and on any host: 2C 01 00 00 gives 300.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The result points into the image and is not a copy. Null when the offset is outside the image or
// no terminating zero follows before its end.
const char* ScriptTextAt(const uint8_t* image, size_t imageSize, uint32_t offset) {
    if (offset >= imageSize) return nullptr;
    return memchr(image + offset, 0, imageSize - offset) != nullptr
               ? reinterpret_cast<const char*>(image + offset)
               : nullptr;
}

// The length excludes the terminator, so an empty text still gets a one-byte block.
char* CopyText(const char* text, size_t length) {
    char* copy = static_cast<char*>(MemoryManager::Allocate(length + 1, kScriptClassTag, __LINE__, false));
    memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

} // namespace

CScriptTextStream* CScriptTextStream::FromText(const char* text) {
    const size_t length = strlen(text);
    auto* stream = new CScriptTextStream;
    stream->m_size = length + 4;
    stream->m_bytes = static_cast<uint8_t*>(MemoryManager::Allocate(stream->m_size, kScriptClassTag, __LINE__, false));
    const auto n = static_cast<uint32_t>(length);
    const uint8_t header[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                               static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)};
    memcpy(stream->m_bytes, header, 4);
    memcpy(stream->m_bytes + 4, text, length);
    // The length header is scrambled along with the text, so ReadText has to unscramble before it
    // can read the length.
    for (size_t i = 0; i < stream->m_size; ++i)
        stream->m_bytes[i] = SubstitutionTable().forward[stream->m_bytes[i]];
    return stream;
}

CScriptTextStream::~CScriptTextStream() {
    MemoryManager::Release(m_bytes);
}

char* CScriptTextStream::ReadText() const {
    // Also keeps m_size - 4 below from wrapping round.
    if (m_size < 4) return nullptr;
    auto* plain = static_cast<uint8_t*>(MemoryManager::Allocate(m_size, kScriptClassTag, __LINE__, false));
    for (size_t i = 0; i < m_size; ++i)
        plain[i] = SubstitutionTable().backward[m_bytes[i]];
    const uint32_t length = ReadU32(plain);
    char* text = nullptr;
    // A 9-byte stream can hold at most 5 bytes of text; a larger claimed length leaves the result
    // null.
    if (length <= m_size - 4) text = CopyText(reinterpret_cast<const char*>(plain + 4), length);
    MemoryManager::Release(plain);
    return text;
}

// Without ownName the pointer is kept as given, so the caller's string must outlive its use here.
CScript::CScript(const char* name, bool ownName) {
    if (ownName && name != nullptr) {
        m_name = CopyText(name, strlen(name));
        m_ownsName = true;
    } else {
        m_name = name;
    }
}

CScript::~CScript() {
    ClearFields();
    if (m_ownsName) MemoryManager::Release(const_cast<char*>(m_name));
}

// Leaves the name alone: Load and the destructor release it themselves.
void CScript::ClearFields() {
    delete m_textStream;
    m_textStream = nullptr;
    delete m_code;
    m_code = nullptr;
    if (m_holdsText) MemoryManager::Release(m_text);
    m_text = nullptr;
    m_holdsText = false;
    m_codeIndex = 0;
    m_extra = 0;
}

// Held text has to go first, since CodeIndex answers -1 while there is any.
void CScript::SetCodeIndex(int32_t index) {
    if (m_holdsText) MemoryManager::Release(m_text);
    m_text = nullptr;
    m_holdsText = false;
    m_codeIndex = index;
}

// Takes ownership of the stream and deletes the one held before.
void CScript::SetTextStream(CScriptTextStream* stream) {
    delete m_textStream;
    m_textStream = stream;
}

bool CScript::Load(const uint8_t* entry, const uint8_t* image, size_t imageSize) {
    // The position is checked before it is subtracted, so the remainder cannot wrap. In a 100-byte
    // image an entry may start at 92 but not at 93.
    if (entry < image || static_cast<size_t>(entry - image) > imageSize ||
        imageSize - static_cast<size_t>(entry - image) < 8)
        return false;
    const uint32_t nameOffset = ReadU32(entry);
    const uint32_t second = ReadU32(entry + 4);
    const char* name = nullptr;
    if (nameOffset != 0 && (name = ScriptTextAt(image, imageSize, nameOffset)) == nullptr) return false;
    const bool byIndex = g_CompiledCodeMode || g_dataHasCodeChunk;
    const char* text = nullptr;
    if (!byIndex && second != 0 && (text = ScriptTextAt(image, imageSize, second)) == nullptr) return false;

    // Every refusal has returned by now, so a failed Load leaves the script as it was.
    ClearFields();
    if (m_ownsName) MemoryManager::Release(const_cast<char*>(m_name));
    m_ownsName = false;
    // The name points into the image, which must therefore outlive it; the text below is copied.
    m_name = name;
    if (byIndex) {
        m_codeIndex = static_cast<int32_t>(second);
    } else if (text != nullptr) {
        m_text = CopyText(text, strlen(text));
        m_holdsText = true;
    }
    return true;
}

bool CScript::Link() {
    if (g_CompiledCodeMode) {
        m_compiled = CompiledCode_Function(CodeIndex());
        // An entry of the data file's bytecode runs in the interpreter.
        if (const VMCodeEntry* entry = VMCode_Get(CodeIndex()); entry != nullptr && entry->buffer != nullptr) {
            // Linking again replaces the earlier code entry instead of leaking it.
            delete m_code;
            m_code = new CCode(m_codeIndex, 0);
        }
        return true;
    }
    if (!g_dataHasCodeChunk) return false;
    delete m_code;
    m_code = new CCode(m_codeIndex, 0);
    return true;
}

char* CScript::GetText() const {
    if (m_holdsText && m_text != nullptr) return CopyText(m_text, strlen(m_text));
    if (m_textStream != nullptr) {
        // A stream that cannot be read falls through to the empty text, so the caller has a block
        // to release either way.
        if (char* text = m_textStream->ReadText()) return text;
    }
    return CopyText("", 0);
}

void CScript::Delete(CScript* script) {
    delete script;
}

void Script_SetDataHasCodeChunk(bool has) {
    g_dataHasCodeChunk = has;
}
