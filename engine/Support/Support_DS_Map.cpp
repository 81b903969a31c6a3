// The map (see Support_DS_Map.h).
#include "engine/Support/Support_DS_Map.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Base/Crc32.h"
#include "engine/Code/Code_Compare.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Support/Support_DS_Slots.h"
#include "engine/Support/Support_DS_TextForm.h"
#include "base/MemoryManager.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

// The runner's CRC-32 of eight bytes, eight table look-ups at once (slicing
// by 8): the same value as Crc32_Buffer over the bytes, without its chain of
// eight dependent steps. Row 0 is the runner's table; row k advances a byte
// k further.
using SliceTables = std::array<std::array<uint32_t, 256>, 8>;
constexpr SliceTables BuildSliceTables() {
    SliceTables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i;
        for (int round = 0; round < 8; ++round)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        t[0][i] = crc;
    }
    for (size_t k = 1; k < 8; ++k)
        for (size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}
constexpr SliceTables kSlice = BuildSliceTables();

uint32_t Crc32Eight(const void* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    const uint32_t lo = static_cast<uint32_t>(word) ^ 0xFFFFFFFFu;
    const uint32_t hi = static_cast<uint32_t>(word >> 32);
    return kSlice[7][lo & 0xFF] ^ kSlice[6][(lo >> 8) & 0xFF] ^ kSlice[5][(lo >> 16) & 0xFF] ^
           kSlice[4][lo >> 24] ^ kSlice[3][hi & 0xFF] ^ kSlice[2][(hi >> 8) & 0xFF] ^
           kSlice[1][(hi >> 16) & 0xFF] ^ kSlice[0][hi >> 24];
}

uint32_t HashReal(double x) {
    return Crc32Eight(&x);
}

bool MapHoldsObject(const ScriptValue& v) {
    const uint32_t kind = v.kind & KIND_MASK;
    return (kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) && v.obj != nullptr;
}

bool Equal(const ScriptValue& left, const ScriptValue& right) {
    return ScriptValue_Compare(&left, &right, DS_Precision(), false) == 0;
}

// Key identity as Equal decides it, with the comparison's rule for two reals
// (and for one string record met twice) taken here rather than through the
// comparison table: the look-up's common case.
bool SameKey(const ScriptValue& stored, const ScriptValue& key) {
    const uint32_t ks = stored.kind & KIND_MASK;
    const uint32_t kk = key.kind & KIND_MASK;
    if (ks == VALUE_REAL && kk == VALUE_REAL) {
        double d = stored.real - key.real;
        // Two equal infinities differ by NaN; they count as equal.
        if (std::isnan(d) && std::isinf(stored.real) && std::isinf(key.real)) d = 0.0;
        return std::fabs(d) <= DS_Precision();
    }
    if (ks == VALUE_STRING && kk == VALUE_STRING && stored.str == key.str) return true;
    return Equal(stored, key);
}

constexpr const char* kMapTag = "Platform/Hash";
constexpr uint32_t kMinIndex = 8;

// An entry built in raw storage: copies of the key and the value.
void ConstructEntry(DsMapEntry* entry, const ScriptValue& key, const ScriptValue& value) {
    std::memset(static_cast<void*>(entry), 0, sizeof *entry);
    DsSlots_Assign(entry->key, key);
    DsSlots_Assign(entry->value, value);
}

// Nodes and index segments: a map never goes on without its storage.
void* MapAllocate(size_t bytes, bool zero) {
    void* block = MemoryManager::Allocate(bytes, kMapTag, __LINE__, zero);
    if (block == nullptr) MemoryManager::OutOfMemoryStop(bytes);
    return block;
}

void DestroyEntry(DsMapEntry* entry) {
    if (entry->key.NeedsRelease()) ScriptValue_Release(&entry->key);
    if (entry->value.NeedsRelease()) ScriptValue_Release(&entry->value);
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
        return Crc32Eight(&key.i64);
    case VALUE_UNDEFINED:
    case VALUE_UNSET:
        return 0;
    default:
        // Every other kind hashes as the real it converts to (null and an
        // iterator convert to none, and say so).
        return HashReal(ScriptValue_ToReal(&key));
    }
}

CDS_Map::CDS_Map(int32_t buckets) {
    if (buckets < 1) buckets = kDsMapDefaultBuckets;
    m_mask = buckets - 1;
    if (std::has_single_bit(static_cast<uint32_t>(buckets))) {
        m_spreadMask = static_cast<uint32_t>(m_mask);
        m_spreadBits = static_cast<uint32_t>(std::popcount(m_spreadMask));
    }
    m_buckets = new Bucket[static_cast<size_t>(buckets)];
    for (int32_t b = 0; b < buckets; ++b)
        m_buckets[b] = Bucket{-1, -1};
}

CDS_Map::~CDS_Map() {
    Clear();
    delete[] m_buckets;
}

// --- the table ------------------------------------------------------------------------

// An entry moved to another slot as raw bytes: no reference changes hands,
// and an array that its key or value owned is owned at the new place.
void CDS_Map::MoveNode(Node* to, const Node* from) {
    std::memcpy(static_cast<void*>(to), from, sizeof(Node));
    ScriptValue_OwnerMoved(&to->entry.key, reinterpret_cast<uintptr_t>(&from->entry.key));
    ScriptValue_OwnerMoved(&to->entry.value, reinterpret_cast<uintptr_t>(&from->entry.value));
}

void CDS_Map::FreeSegments(Node** segments, uint32_t capacity) {
    if (segments == nullptr) return;
    const uint32_t count = capacity >> SegmentShift(capacity);
    for (uint32_t k = 0; k < count; ++k)
        MemoryManager::Release(segments[k]);
    MemoryManager::Release(segments);
}

void CDS_Map::LinkAtTail(uint32_t s) {
    Node& node = Slot(s);
    Bucket& b = m_buckets[node.hash & static_cast<uint32_t>(m_mask)];
    node.prev = b.tail;
    node.next = -1;
    if (b.tail >= 0) {
        Slot(static_cast<uint32_t>(b.tail)).next = static_cast<int32_t>(s);
    } else {
        b.head = static_cast<int32_t>(s);
    }
    b.tail = static_cast<int32_t>(s);
}

void CDS_Map::Relink(uint32_t s) {
    const Node& node = Slot(s);
    Bucket& b = m_buckets[node.hash & static_cast<uint32_t>(m_mask)];
    if (node.prev >= 0) {
        Slot(static_cast<uint32_t>(node.prev)).next = static_cast<int32_t>(s);
    } else {
        b.head = static_cast<int32_t>(s);
    }
    if (node.next >= 0) {
        Slot(static_cast<uint32_t>(node.next)).prev = static_cast<int32_t>(s);
    } else {
        b.tail = static_cast<int32_t>(s);
    }
}

// Doubles the table (or makes the first one) and places every entry again.
// The old slots are visited in memory order from just after an empty one, so
// each run of full slots is taken from its start and each hash's entries
// keep their order along its probe sequence; a slot's home in the doubled
// table is twice its old home or one more, so the new slots fill in about
// the same order. The chains are then pointed at the entries' new slots.
void CDS_Map::Grow() {
    m_cursor = -1;
    m_fetchBucket = kNoBucket;
    Node** oldSegments = m_segments;
    const uint32_t oldCapacity = oldSegments != nullptr ? m_indexMask + 1 : 0;
    const uint32_t capacity = oldCapacity == 0 ? kMinIndex : oldCapacity * 2;
    const uint32_t oldShift = m_segmentShift;
    m_segmentShift = SegmentShift(capacity);
    const uint32_t segments = capacity >> m_segmentShift;
    m_segments = static_cast<Node**>(MapAllocate(sizeof(Node*) * segments, false));
    for (uint32_t k = 0; k < segments; ++k)
        m_segments[k] = static_cast<Node*>(MapAllocate(sizeof(Node) << m_segmentShift, true));
    m_indexMask = capacity - 1;
    m_indexShift = 32 - static_cast<uint32_t>(std::countr_zero(capacity));
    if (oldSegments == nullptr) return;
    auto oldSlot = [&](uint32_t i) -> Node& {
        return oldSegments[i >> oldShift][i & ((1u << oldShift) - 1)];
    };
    // The table is at most four fifths full, so an empty slot exists.
    uint32_t start = 0;
    while (oldSlot(start).used != 0)
        ++start;
    auto* moved = static_cast<int32_t*>(MapAllocate(sizeof(int32_t) * oldCapacity, false));
    for (uint32_t n = 1; n <= oldCapacity; ++n) {
        const uint32_t at = (start + n) & (oldCapacity - 1);
        const Node& from = oldSlot(at);
        if (from.used == 0) continue;
        uint32_t i = Home(from.hash);
        while (Slot(i).used != 0)
            i = (i + 1) & m_indexMask;
        // The entry moves as it stands: no reference changes hands.
        MoveNode(&Slot(i), &from);
        moved[at] = static_cast<int32_t>(i);
    }
    auto to = [moved](int32_t at) { return at >= 0 ? moved[at] : -1; };
    for (uint32_t k = 0; k <= m_indexMask; k += 1u << m_segmentShift)
        for (Node* node = &Slot(k); node != &Slot(k) + (1u << m_segmentShift); ++node)
            if (node->used != 0) {
                node->prev = to(node->prev);
                node->next = to(node->next);
            }
    for (int32_t b = 0; b <= m_mask; ++b)
        m_buckets[b] = Bucket{to(m_buckets[b].head), to(m_buckets[b].tail)};
    MemoryManager::Release(moved);
    FreeSegments(oldSegments, oldCapacity);
}

// --- entries ------------------------------------------------------------------------

int32_t CDS_Map::FindSlot(const ScriptValue& key, uint32_t hash) const {
    if (m_segments == nullptr) return -1;
    for (uint32_t i = Home(hash);; i = (i + 1) & m_indexMask) {
        const Node& n = Slot(i);
        if (n.used == 0) return -1;
        if (n.hash == hash && SameKey(n.entry.key, key)) return static_cast<int32_t>(i);
    }
}

void CDS_Map::Append(const ScriptValue& key, const ScriptValue& value, uint32_t hash) {
    // Four fifths full at most: probe runs stay short.
    if (m_segments == nullptr || (static_cast<uint64_t>(m_count) + 1) * 5 > (uint64_t{m_indexMask} + 1) * 4) Grow();
    uint32_t i = Home(hash);
    while (Slot(i).used != 0)
        i = (i + 1) & m_indexMask;
    Node& node = Slot(i);
    ConstructEntry(&node.entry, key, value);
    node.hash = hash;
    node.used = 1;
    LinkAtTail(i);
    ++m_count;
    if ((value.kind & DS_MARKS) != 0) m_nested.Note(value);
}

// Backward-shift deletion: every entry after the hole that may move towards
// its home fills it (with its links), keeping each hash's entries in order.
void CDS_Map::Remove(uint32_t s) {
    m_cursor = -1;
    Node& gone = Slot(s);
    Bucket& b = m_buckets[gone.hash & static_cast<uint32_t>(m_mask)];
    if (gone.prev >= 0) {
        Slot(static_cast<uint32_t>(gone.prev)).next = gone.next;
    } else {
        b.head = gone.next;
    }
    if (gone.next >= 0) {
        Slot(static_cast<uint32_t>(gone.next)).prev = gone.prev;
    } else {
        b.tail = gone.prev;
    }
    DestroyEntry(&gone.entry);
    uint32_t hole = s;
    for (uint32_t j = (hole + 1) & m_indexMask; Slot(j).used != 0; j = (j + 1) & m_indexMask) {
        const uint32_t home = Home(Slot(j).hash);
        // The entry may move when its home does not lie cyclically in (hole, j].
        const bool stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (stays) continue;
        MoveNode(&Slot(hole), &Slot(j));
        Relink(hole);
        hole = j;
    }
    std::memset(static_cast<void*>(&Slot(hole)), 0, sizeof(Node));
    --m_count;
}

bool CDS_Map::Add(const ScriptValue& key, const ScriptValue& value) {
    const uint32_t hash = DsMap_KeyHash(key);
    if (FindSlot(key, hash) >= 0) return false;
    Append(key, value, hash);
    return true;
}

bool CDS_Map::Replace(const ScriptValue& key, const ScriptValue& value) {
    const uint32_t hash = DsMap_KeyHash(key);
    const int32_t s = FindSlot(key, hash);
    if (s < 0) {
        Append(key, value, hash);
        return false;
    }
    DsSlots_Assign(Slot(static_cast<uint32_t>(s)).entry.value, value);
    if ((value.kind & DS_MARKS) != 0) m_nested.Note(value);
    return true;
}

void CDS_Map::Set(const ScriptValue& key, const ScriptValue& value, ScriptValue* previous) {
    const uint32_t hash = DsMap_KeyHash(key);
    const int32_t s = FindSlot(key, hash);
    if (s < 0) {
        if (previous != nullptr) *previous = value;
        Append(key, value, hash);
        return;
    }
    DsMapEntry& entry = Slot(static_cast<uint32_t>(s)).entry;
    if (previous != nullptr) *previous = entry.value;
    DsSlots_Assign(entry.key, key);
    DsSlots_Assign(entry.value, value);
    if ((value.kind & DS_MARKS) != 0) m_nested.Note(value);
}

void CDS_Map::Delete(const ScriptValue& key) {
    const int32_t s = FindSlot(key, DsMap_KeyHash(key));
    if (s >= 0) Remove(static_cast<uint32_t>(s));
}

// Every entry destroyed and the table given back; the buckets stay.
void CDS_Map::FreeAll() {
    m_cursor = -1;
    m_fetchBucket = kNoBucket;
    ForEachSlot([](DsMapEntry& entry) { DestroyEntry(&entry); });
    for (int32_t b = 0; b <= m_mask; ++b)
        m_buckets[b] = Bucket{-1, -1};
    FreeSegments(m_segments, m_segments != nullptr ? m_indexMask + 1 : 0);
    m_segments = nullptr;
    m_indexMask = 0;
    m_indexShift = 32;
    m_segmentShift = kSmallSegmentShift;
    m_count = 0;
}

void CDS_Map::Clear() {
    DsMutexGuard guard(DsMutex());
    // A map can name itself, or a container that names it back: the flag
    // keeps it from being destroyed while it clears.
    const bool outer = !m_clearing;
    m_clearing = true;
    // Marked values are destroyed in iteration order; a map that holds none
    // is told so by one pass in memory order.
    bool marked = false;
    ForEachSlot([&marked](const DsMapEntry& entry) { marked |= (entry.value.kind & DS_MARKS) != 0; });
    if (marked)
        ForEach([this](const DsMapEntry& entry) {
            if ((entry.value.kind & DS_MARKS) != 0) DS_DestroyMarked(entry.value, &m_nested);
        });
    FreeAll();
    if (!outer) return;
    m_nested.Clear();
    m_clearing = false;
}

void CDS_Map::Assign(const CDS_Map* source) {
    if (source == this || source == nullptr) return;
    FreeAll();
    source->ForEach([this](const DsMapEntry& entry) { Append(entry.key, entry.value, DsMap_KeyHash(entry.key)); });
    // The copy names the source's nested structures, and owns them too.
    m_nested.CopyFrom(source->m_nested);
}

// The walk (find_first, find_next, find_last, find_previous) steps from the
// entry holding the key it was given: found by the key's identity (its hash
// and the comparison), so the real 5 and the text "5" are two places, and
// found at once when it is the entry the walk handed out last, so a whole
// walk costs one step per entry plus the empty buckets between. A step that
// matched by the comparison alone would stop at the first of two keys that
// compare equal but hash apart (1 and 1 + 1e-9, the real 5 and the text
// "5"), hand out the second again and again, and a script's walk over such
// a map would never end. A key that no entry holds steps from the first
// entry whose key compares equal to it (the given key on the left), as a
// walk by comparison would.
int32_t CDS_Map::WalkSlot(const ScriptValue& key) const {
    if (m_cursor >= 0 && WalkedLast(Slot(static_cast<uint32_t>(m_cursor)).entry.key, key)) return m_cursor;
    const int32_t s = FindSlot(key, DsMap_KeyHash(key));
    if (s >= 0) return s;
    for (int32_t b = 0; b <= m_mask; ++b)
        for (int32_t at = m_buckets[b].head; at >= 0; at = Slot(static_cast<uint32_t>(at)).next)
            if (Equal(key, Slot(static_cast<uint32_t>(at)).entry.key)) return at;
    return -1;
}

// The walk goes through the buckets in order, and so (the bucket leading
// each home slot) through the table from front to back, but within a bucket
// in the order its keys came, which is no order in memory: one slot and one
// key text would be a cache miss a step. So each forward step fetches the
// slots of the next kFetchBuckets buckets in memory order, a few a step,
// and the key texts of the slots in the bucket after this one, fetched
// while the walk was still a bucket or more behind. Where the walk is not
// where the fetching left off (a new walk, a jump, a changed table) both
// start again at this bucket.
void CDS_Map::AimFetch(uint32_t bucket) const {
    m_fetchBucket = bucket;
    if (m_spreadBits == 0) {
        m_slotsEnd = m_slotsFetched;
        m_textsEnd = m_textsFetched;
        return;
    }
    const uint32_t buckets = static_cast<uint32_t>(m_mask) + 1;
    const uint32_t here = BucketStart(bucket);
    m_slotsEnd = BucketStart(std::min(bucket + 1 + kFetchBuckets, buckets));
    m_textsEnd = BucketStart(std::min(bucket + 2, buckets));
    if (m_slotsFetched < here || m_slotsFetched > m_slotsEnd) m_slotsFetched = here;
    if (m_textsFetched < here || m_textsFetched > m_textsEnd) m_textsFetched = here;
}

DsMapEntry* CDS_Map::FindFirst() const {
    for (int32_t b = 0; b <= m_mask; ++b)
        if (m_buckets[b].head >= 0) {
            FetchAhead(static_cast<uint32_t>(b));
            return WalkTo(m_buckets[b].head);
        }
    return WalkTo(-1);
}

DsMapEntry* CDS_Map::FindLast() const {
    for (int32_t b = m_mask; b >= 0; --b)
        if (m_buckets[b].tail >= 0) return WalkTo(m_buckets[b].tail);
    return WalkTo(-1);
}

DsMapEntry* CDS_Map::FindNextFrom(const ScriptValue& key) const {
    const int32_t s = WalkSlot(key);
    if (s < 0) return WalkTo(-1);
    const Node& n = Slot(static_cast<uint32_t>(s));
    const uint32_t bucket = n.hash & static_cast<uint32_t>(m_mask);
    if (n.next >= 0) {
        FetchAhead(bucket);
        return WalkTo(n.next);
    }
    for (int32_t b = static_cast<int32_t>(bucket) + 1; b <= m_mask; ++b)
        if (m_buckets[b].head >= 0) {
            FetchAhead(static_cast<uint32_t>(b));
            return WalkTo(m_buckets[b].head);
        }
    return WalkTo(-1);
}

DsMapEntry* CDS_Map::FindPrevious(const ScriptValue& key) const {
    const int32_t s = WalkSlot(key);
    if (s < 0) return WalkTo(-1);
    const Node& n = Slot(static_cast<uint32_t>(s));
    if (n.prev >= 0) return WalkTo(n.prev);
    for (int32_t b = static_cast<int32_t>(n.hash & static_cast<uint32_t>(m_mask)) - 1; b >= 0; --b)
        if (m_buckets[b].tail >= 0) return WalkTo(m_buckets[b].tail);
    return WalkTo(-1);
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
