// The map (see Support_DS_Map.h).
#include "Files/Support/Support_DS_Map.h"

#include <cstring>
#include <utility>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Base/Crc32.h"
#include "Files/Code/Code_Compare.h"
#include "Files/Function/Function_DS_Registry.h"
#include "Files/Support/Support_DS_TextForm.h"
#include "Platform/ScriptObjects/GarbageCollector.h"

namespace {

uint32_t HashReal(double x) {
    return Crc32_Buffer(&x, sizeof x);
}

bool MapHoldsObject(const ScriptValue& v) {
    const uint32_t kind = v.kind & KIND_MASK;
    return (kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) && v.obj != nullptr;
}

bool Equal(const ScriptValue& left, const ScriptValue& right) {
    return ScriptValue_Compare(&left, &right, DS_Precision(), false) == 0;
}

// Digits of the compact form: 0-9 and upper-case A-F; anything else counts 0.
int CompactDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

bool FieldEnd(char c) {
    return c == 0 || c == ':' || c == ',';
}

// DsMap_HexToReal: the double's bit pattern, most significant byte first.
// Only the first sixteen digits count, so a long field never writes past
// the double.
double HexToReal(const char* field, size_t length) {
    uint64_t bits = 0;
    for (size_t i = 0; i < 16; ++i) {
        const int digit = i < length ? CompactDigit(field[i]) : 0;
        bits = bits << 4 | static_cast<uint64_t>(digit);
    }
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// DsMap_HexToText: the field's length halved (rounding down) pairs.
std::string HexToText(const char* field, size_t length) {
    std::string text;
    for (size_t i = 0; i < length / 2; ++i)
        text.push_back(static_cast<char>(CompactDigit(field[2 * i]) << 4 | CompactDigit(field[2 * i + 1])));
    return text;
}

void ReadField(const char*& p, bool isString, ScriptValue* out) {
    const char* start = p;
    while (!FieldEnd(*p))
        ++p;
    const size_t length = static_cast<size_t>(p - start);
    if (isString) {
        ScriptValue_SetString(out, HexToText(start, length).c_str());
    } else {
        ScriptValue_SetReal(out, HexToReal(start, length));
    }
}

} // namespace

uint32_t DsMap_KeyHash(const ScriptValue& key) {
    switch (key.kind & KIND_MASK) {
    case VALUE_REAL:
        return HashReal(key.real);
    case VALUE_STRING:
        return key.str != nullptr && key.str->text != nullptr ? Crc32_String(key.str->text) : 0xFFFFFFFFu;
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_VEC3:
    case VALUE_OBJECT:
    case VALUE_VEC4:
    case VALUE_VEC44:
    case VALUE_ACCESSOR:
        return Crc32_Buffer(&key.i64, 8);
    case VALUE_UNDEFINED:
    case VALUE_UNSET:
        return 0;
    case VALUE_INT32:
    case VALUE_ITERATOR:
        return HashReal(static_cast<double>(key.i32));
    case VALUE_INT64:
        return HashReal(static_cast<double>(key.i64));
    case VALUE_BOOL:
        return HashReal(key.real);
    default:
        // null and kinds the runtime does not know convert to no number.
        return HashReal(0.0);
    }
}

CDS_Map::CDS_Map(int32_t buckets) {
    if (buckets < 1) buckets = kDsMapDefaultBuckets;
    if (buckets > kDsMapMaxBuckets) buckets = kDsMapMaxBuckets;
    m_mask = buckets - 1;
    m_buckets = new Bucket[static_cast<size_t>(buckets)]();
}

CDS_Map::~CDS_Map() {
    Clear();
    delete[] m_buckets;
}

CDS_Map::Node* CDS_Map::FindNode(const ScriptValue& key, uint32_t hash) const {
    for (Node* n = m_buckets[hash & static_cast<uint32_t>(m_mask)].head; n != nullptr; n = n->next)
        if (n->hash == hash && Equal(n->entry.key, key)) return n;
    return nullptr;
}

void CDS_Map::Append(const ScriptValue& key, const ScriptValue& value, uint32_t hash) {
    Node* node = new Node{nullptr, nullptr, hash, {key, value}};
    Bucket& b = m_buckets[hash & static_cast<uint32_t>(m_mask)];
    node->prev = b.tail;
    if (b.tail != nullptr) {
        b.tail->next = node;
    } else {
        b.head = node;
    }
    b.tail = node;
    ++m_count;
}

void CDS_Map::Unlink(Node* node) {
    if (node == m_cursor) m_cursor = nullptr;
    Bucket& b = m_buckets[node->hash & static_cast<uint32_t>(m_mask)];
    if (node->prev != nullptr) {
        node->prev->next = node->next;
    } else {
        b.head = node->next;
    }
    if (node->next != nullptr) {
        node->next->prev = node->prev;
    } else {
        b.tail = node->prev;
    }
    --m_count;
}

DsMapEntry* CDS_Map::Find(const ScriptValue& key) const {
    Node* n = FindNode(key, DsMap_KeyHash(key));
    return n != nullptr ? &n->entry : nullptr;
}

bool CDS_Map::Add(const ScriptValue& key, const ScriptValue& value) {
    const uint32_t hash = DsMap_KeyHash(key);
    if (FindNode(key, hash) != nullptr) return false;
    Append(key, value, hash);
    return true;
}

bool CDS_Map::Replace(const ScriptValue& key, const ScriptValue& value) {
    DsMapEntry* entry = Find(key);
    if (entry == nullptr) {
        Add(key, value);
        return false;
    }
    entry->value = value;
    return true;
}

void CDS_Map::Set(const ScriptValue& key, const ScriptValue& value, ScriptValue* previous) {
    DsMapEntry* entry = Find(key);
    if (entry == nullptr) {
        if (previous != nullptr) *previous = value;
        Add(key, value);
        return;
    }
    if (previous != nullptr) *previous = entry->value;
    entry->key = key;
    entry->value = value;
}

void CDS_Map::Delete(const ScriptValue& key) {
    Node* n = FindNode(key, DsMap_KeyHash(key));
    if (n == nullptr) return;
    Unlink(n);
    delete n;
}

void CDS_Map::FreeAll() {
    m_cursor = nullptr;
    for (int32_t b = 0; b <= m_mask; ++b) {
        Node* n = m_buckets[b].head;
        while (n != nullptr) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_buckets[b] = Bucket{nullptr, nullptr};
    }
    m_count = 0;
}

void CDS_Map::Clear() {
    DsMutexGuard guard(DsMutex());
    // A map can name itself, or a container that names it back: the flag
    // keeps it from being destroyed while it clears.
    const bool outer = !m_clearing;
    m_clearing = true;
    ForEach([](const DsMapEntry& entry) {
        if ((entry.value.kind & DS_MARKS) != 0) DS_DestroyMarked(entry.value);
    });
    FreeAll();
    if (outer) m_clearing = false;
}

void CDS_Map::Assign(const CDS_Map* source) {
    if (source == this || source == nullptr) return;
    FreeAll();
    source->ForEach([this](const DsMapEntry& entry) { Append(entry.key, entry.value, DsMap_KeyHash(entry.key)); });
}

// The walk (find_first, find_next, find_last, find_previous) steps from the
// node holding the key it was given: found by the key's identity (its hash
// and the comparison), so the real 5 and the text "5" are two places, and
// found at once when it is the node the walk handed out last, so a whole
// walk costs one step per entry plus the empty buckets between.
CDS_Map::Node* CDS_Map::WalkNode(const ScriptValue& key) const {
    // The key the walk handed out last comes back as the very same value
    // (the same text object, the same bits): its node without a look-up.
    if (m_cursor != nullptr && (m_cursor->entry.key.kind & KIND_MASK) == (key.kind & KIND_MASK) &&
        m_cursor->entry.key.i64 == key.i64)
        return m_cursor;
    return FindNode(key, DsMap_KeyHash(key));
}

DsMapEntry* CDS_Map::WalkTo(Node* node) const {
    m_cursor = node;
    return node != nullptr ? &node->entry : nullptr;
}

DsMapEntry* CDS_Map::FindFirst() const {
    for (int32_t b = 0; b <= m_mask; ++b)
        if (m_buckets[b].head != nullptr) return WalkTo(m_buckets[b].head);
    return WalkTo(nullptr);
}

DsMapEntry* CDS_Map::FindLast() const {
    for (int32_t b = m_mask; b >= 0; --b)
        if (m_buckets[b].tail != nullptr) return WalkTo(m_buckets[b].tail);
    return WalkTo(nullptr);
}

DsMapEntry* CDS_Map::FindNext(const ScriptValue& key) const {
    const Node* n = WalkNode(key);
    if (n == nullptr) return WalkTo(nullptr);
    if (n->next != nullptr) return WalkTo(n->next);
    for (int32_t b = static_cast<int32_t>(n->hash & static_cast<uint32_t>(m_mask)) + 1; b <= m_mask; ++b)
        if (m_buckets[b].head != nullptr) return WalkTo(m_buckets[b].head);
    return WalkTo(nullptr);
}

DsMapEntry* CDS_Map::FindPrevious(const ScriptValue& key) const {
    const Node* n = WalkNode(key);
    if (n == nullptr) return WalkTo(nullptr);
    if (n->prev != nullptr) return WalkTo(n->prev);
    for (int32_t b = static_cast<int32_t>(n->hash & static_cast<uint32_t>(m_mask)) - 1; b >= 0; --b)
        if (m_buckets[b].tail != nullptr) return WalkTo(m_buckets[b].tail);
    return WalkTo(nullptr);
}

bool CDS_Map::AddStringKey(const char* key, double real, const char* text) {
    ScriptValue k;
    ScriptValue v;
    ScriptValue_SetString(&k, key);
    if (text != nullptr) {
        ScriptValue_SetString(&v, text);
    } else {
        ScriptValue_SetReal(&v, real);
    }
    return Add(k, v);
}

std::string CDS_Map::WriteToString() const {
    CMemoryStream stream(0);
    stream.WriteInt32(kDsMapVersions.written);
    stream.WriteInt32(m_count);
    ForEach([&stream](const DsMapEntry& entry) {
        DS_WriteValue(stream, entry.key);
        DS_WriteValue(stream, entry.value);
    });
    return DS_StreamText(stream);
}

// The compact form: "T:key:value" entries separated by ','; the type digit's
// bit 0 makes the key a string, bit 1 the value. Entries are appended as
// they come, without the duplicate test.
void CDS_Map::ReadCompact(const char* text) {
    const char* p = text;
    while (*p != 0) {
        const int type = *p - '0';
        ++p;
        if (*p != 0) ++p; // the ':' after the type, not checked past the first entry
        ScriptValue key;
        ScriptValue value;
        ReadField(p, (type & 1) != 0, &key);
        if (*p != 0) ++p;
        ReadField(p, (type & 2) != 0, &value);
        Append(key, value, DsMap_KeyHash(key));
        if (*p == 0) break;
        ++p;
    }
}

bool CDS_Map::ReadFromString(const char* text, bool /*legacy*/) {
    Clear();
    if (text == nullptr || text[0] == 0 || text[1] == 0) return false;
    if (text[1] == ':') {
        ReadCompact(text);
        return true;
    }
    DsTextReader reader(text);
    if (!reader.ReadVersion(kDsMapVersions, false)) return false;
    reader.SetMode(DS_READ_CURRENT);
    int32_t n = 0;
    std::vector<std::pair<ScriptValue, ScriptValue>> pairs;
    if (reader.ReadCount(&n)) {
        pairs.resize(static_cast<size_t>(n));
        for (auto& [key, value] : pairs) {
            if (reader.Damaged()) break;
            reader.ReadValue(&key);
            reader.ReadValue(&value);
        }
    }
    if (reader.Damaged()) {
        g_DebugConsole->Output("ds_map_read: the text's counts do not fit its length; map left empty\n");
        return false;
    }
    for (const auto& [key, value] : pairs)
        Add(key, value);
    return true;
}

void CDS_Map::GCMark(uint32_t* bitmap, int32_t bits) const {
    ForEach([&](const DsMapEntry& e) {
        if (MapHoldsObject(e.key)) ScriptValue_MarkObject(&e.key, bitmap, bits);
        if (MapHoldsObject(e.value)) ScriptValue_MarkObject(&e.value, bitmap, bits);
    });
}

void CDS_Map::GCCollect(GCObjectList* list) const {
    ForEach([&](const DsMapEntry& e) {
        if (MapHoldsObject(e.key)) ScriptValue_CollectObject(&e.key, list);
        if (MapHoldsObject(e.value)) ScriptValue_CollectObject(&e.value, list);
    });
}

void CDS_Map::VisitObjects(IGCRootVisitor& visitor) const {
    ForEach([&](const DsMapEntry& e) {
        if (MapHoldsObject(e.key)) visitor.Visit(e.key.obj);
        if (MapHoldsObject(e.value)) visitor.Visit(e.value.obj);
    });
}
