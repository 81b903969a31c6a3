// The map: the script's associative array. Its order is that of a chained
// hash table whose bucket count is fixed when the map is made (256 unless
// script code asks for another) and which never rehashes; its keys are found
// through a table that grows with the map, in constant time at any size.
//
// Storage: the entries themselves fill an open-addressing table (linear
// probing) of 64-byte slots, one cache line each, in segments from the
// memory manager's pools (512 bytes while the table is small, 16 KiB
// after), so finding a key touches one place. When the bucket count is a
// power of two a key's home slot leads with its bucket's bits, so each
// bucket's entries lie together, in bucket order, and a walk reads the
// table front to back. The bucket chains link the
// entries by their slots in the order the structure shows to script code;
// an entry that moves (a deletion shifts its run back, growth re-places
// every entry) takes its links with it, and the ownership of the arrays its
// key and value hold. Nothing here asks the system for a large block.
//
// What must stay true:
//  - a key with hash h lives in bucket h AND mask; a bucket keeps its
//    entries in the order they were added, and iteration goes bucket by bucket from
//    0, so the iteration order is part of the text form and of the JSON
//    text;
//  - two keys are one key when their hashes are equal and they compare
//    equal within the precision (the stored key on the left): the int32 3
//    and the real 3 are one key, 1 and 1 + 1e-9 are two;
//  - an entry owns the references of its key and value; a marked value owns
//    the nested list or map it names, which Clear and the destructor destroy
//    and nothing else does;
//  - entries of one hash lie along its probe sequence in the order of their
//    bucket chain (inserts go to the first free slot, deletes shift back,
//    growth re-places in chain order), so a probe finds the same entry the
//    chain walk would: the first one of the bucket whose hash and key match;
//  - a home slot depends on the hash alone (Spread), and doubling the table
//    makes it twice the old home or one more; where it leads with the
//    bucket, a later bucket's homes never come before an earlier one's;
//  - an entry's address holds until the map next changes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/Code/ScriptValue.h"
#include "engine/Function/Function_DS_Registry.h"

struct GCObjectList;
class IGCRootVisitor;

struct DsMapEntry {
    ScriptValue key;
    ScriptValue value;
};

// DsMap_KeyHash: CRC-32 of a real's eight bytes, of a string's text, of a
// reference's payload; numbers of other kinds hash as the real they convert
// to; undefined and unset hash to 0.
uint32_t DsMap_KeyHash(const ScriptValue& key);

// The bucket count of a map made without one; a count below 1 means it too.
constexpr int32_t kDsMapDefaultBuckets = 256;

class CDS_Map {
public:
    explicit CDS_Map(int32_t buckets = kDsMapDefaultBuckets);
    ~CDS_Map();
    CDS_Map(const CDS_Map&) = delete;
    CDS_Map& operator=(const CDS_Map&) = delete;

    bool Add(const ScriptValue& key, const ScriptValue& value);
    // True when the key existed (its value replaced), false when added.
    bool Replace(const ScriptValue& key, const ScriptValue& value);
    // Replaces an existing entry's key and value, or adds; previous, when
    // given, receives the old value, or the new one when the key was absent.
    void Set(const ScriptValue& key, const ScriptValue& value, ScriptValue* previous);
    DsMapEntry* Find(const ScriptValue& key) const {
        const int32_t s = FindSlot(key, DsMap_KeyHash(key));
        return s >= 0 ? &Slot(static_cast<uint32_t>(s)).entry : nullptr;
    }
    bool Exists(const ScriptValue& key) const { return Find(key) != nullptr; }
    void Delete(const ScriptValue& key);
    int32_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    int32_t BucketCount() const { return m_mask + 1; }
    void Clear();
    bool Clearing() const { return m_clearing; }
    void Assign(const CDS_Map* source);
    DsMapEntry* FindFirst() const;
    DsMapEntry* FindLast() const;
    // A walk's step from the key it handed out last, and from its entry to
    // the next in the same bucket, is taken here, without a call; any other
    // step is FindNextFrom's.
    DsMapEntry* FindNext(const ScriptValue& key) const {
        if (m_cursor >= 0) {
            const Node& n = Slot(static_cast<uint32_t>(m_cursor));
            if (WalkedLast(n.entry.key, key) && n.next >= 0) {
                FetchAhead(n.hash & static_cast<uint32_t>(m_mask));
                return WalkTo(n.next);
            }
        }
        return FindNextFrom(key);
    }
    DsMapEntry* FindPrevious(const ScriptValue& key) const;
    // Adds (key as a string, value text as a string when given, else real).
    bool AddStringKey(const char* key, double real, const char* text);
    std::string WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);

    // Every entry in iteration order.
    template <typename F> void ForEach(F&& f) const {
        for (int32_t b = 0; b <= m_mask; ++b)
            for (int32_t at = m_buckets[b].head; at >= 0;) {
                Node* n = &Slot(static_cast<uint32_t>(at));
                at = n->next;
                f(n->entry);
            }
    }

    void GCMark(uint32_t* bitmap, int32_t bits) const;
    void GCCollect(GCObjectList* list) const;
    void VisitObjects(IGCRootVisitor& visitor) const;

    // Slots of the table (for the tests that check its load).
    uint32_t IndexCapacity() const { return m_segments != nullptr ? m_indexMask + 1 : 0; }

private:
    // An entry in its slot; prev and next are the slots of its neighbours in
    // its bucket's chain (-1 at the ends). A slot of zeros is empty.
    struct alignas(64) Node {
        DsMapEntry entry;
        uint32_t hash;
        int32_t prev;
        int32_t next;
        uint32_t used;
    };
    static_assert(sizeof(Node) == 64, "a slot is one cache line");
    struct Bucket {
        int32_t head;
        int32_t tail;
    };
    // Segments of 8 slots (512 bytes) up to 128 slots, then of 256 slots.
    static constexpr uint32_t kSmallSegmentShift = 3;
    static constexpr uint32_t kLargeSegmentShift = 8;
    static constexpr uint32_t kLargeTable = 256;

    // Every entry in slot order, which is memory order: for the passes
    // whose order nobody sees.
    template <typename F> void ForEachSlot(F&& f) const {
        if (m_segments == nullptr) return;
        const uint32_t perSegment = 1u << m_segmentShift;
        const uint32_t segments = (m_indexMask + 1) >> m_segmentShift;
        for (uint32_t k = 0; k < segments; ++k)
            for (Node* n = m_segments[k]; n != m_segments[k] + perSegment; ++n)
                if (n->used != 0) f(n->entry);
    }
    // The slot a walk step starts from, and the step's answer (kept as the
    // walk's place).
    int32_t WalkSlot(const ScriptValue& key) const;
    // The key the walk handed out last comes back as the very same value
    // (the same text object, the same bits).
    static bool WalkedLast(const ScriptValue& at, const ScriptValue& key) {
        return (at.kind & KIND_MASK) == (key.kind & KIND_MASK) && at.i64 == key.i64;
    }
    DsMapEntry* WalkTo(int32_t slot) const {
        m_cursor = slot;
        return slot >= 0 ? &Slot(static_cast<uint32_t>(slot)).entry : nullptr;
    }
    DsMapEntry* FindNextFrom(const ScriptValue& key) const;
    // A forward walk's step in this bucket fetches a few of the slots of the
    // buckets just ahead, and a few key texts of the slots of the next
    // bucket, fetched while the walk was a bucket or more behind. The ends
    // of both are set once a bucket (AimFetch). Whether a slot holds a text
    // is as likely as not in a mixed map, so the fetch takes no branch on
    // it: a key that holds nothing fetches its own slot again.
    void FetchAhead(uint32_t bucket) const {
        if (bucket != m_fetchBucket) AimFetch(bucket);
        Node* const* const segments = m_segments;
        const uint32_t shift = m_segmentShift;
        uint32_t slot = m_slotsFetched;
        for (const uint32_t stop = std::min(m_slotsEnd, slot + kFetchPerStep); slot < stop; ++slot)
            __builtin_prefetch(&SlotIn(segments, shift, slot));
        m_slotsFetched = slot;
        uint32_t text = m_textsFetched;
        for (const uint32_t stop = std::min(m_textsEnd, text + kFetchPerStep); text < stop; ++text) {
            const ScriptValue& key = SlotIn(segments, shift, text).entry.key;
            const uintptr_t held = 0 - static_cast<uintptr_t>(key.NeedsRelease());
            __builtin_prefetch(reinterpret_cast<const void*>((reinterpret_cast<uintptr_t>(key.ptr) & held) |
                                                             (reinterpret_cast<uintptr_t>(&key) & ~held)));
        }
        m_textsFetched = text;
    }
    void AimFetch(uint32_t bucket) const;
    static constexpr uint32_t kFetchBuckets = 2;
    static constexpr uint32_t kFetchPerStep = 4;
    static constexpr uint32_t kNoBucket = 0xFFFFFFFFu;
    Node& Slot(uint32_t i) const { return SlotIn(m_segments, m_segmentShift, i); }
    static Node& SlotIn(Node* const* segments, uint32_t shift, uint32_t i) {
        return segments[i >> shift][i & ((1u << shift) - 1)];
    }
    // The hash spread over 32 bits: its bucket in the top bits (when the
    // bucket count is a power of two), the rest of it mixed below.
    uint32_t Spread(uint32_t hash) const {
        const uint64_t bucket = hash & m_spreadMask;
        return static_cast<uint32_t>((bucket << (32 - m_spreadBits)) | ((hash * 0x9E3779B9u) >> m_spreadBits));
    }
    uint32_t Home(uint32_t hash) const { return Spread(hash) >> m_indexShift; }
    // The first slot a bucket's keys may call home (the table's size past
    // the last bucket).
    uint32_t BucketStart(uint32_t bucket) const {
        return static_cast<uint32_t>((uint64_t{bucket} << (32 - m_spreadBits)) >> m_indexShift);
    }
    // The slot of the first entry of the hash whose key is the key, or -1.
    int32_t FindSlot(const ScriptValue& key, uint32_t hash) const;
    // Appends copies of key and value under the hash, without a duplicate
    // test.
    void Append(const ScriptValue& key, const ScriptValue& value, uint32_t hash);
    // Links the entry at slot s at the tail of its bucket.
    void LinkAtTail(uint32_t s);
    // Points the entry's neighbours (or its bucket) at slot s.
    void Relink(uint32_t s);
    // Unlinks and destroys the entry at slot s and closes the gap.
    void Remove(uint32_t s);
    static void MoveNode(Node* to, const Node* from);
    void FreeAll();
    void ReadCompact(const char* text);
    void Grow();
    static uint32_t SegmentShift(uint32_t capacity) {
        return capacity < kLargeTable ? kSmallSegmentShift : kLargeSegmentShift;
    }
    static void FreeSegments(Node** segments, uint32_t capacity);

    Bucket* m_buckets = nullptr;
    int32_t m_mask = 0;
    // The bucket bits that lead a spread hash: the mask when the count is a
    // power of two, else none (the buckets then used are scattered).
    uint32_t m_spreadMask = 0;
    uint32_t m_spreadBits = 0;
    int32_t m_count = 0;
    bool m_clearing = false;
    // The nested structures the map's marked values own.
    DsNested m_nested;

    Node** m_segments = nullptr;
    uint32_t m_indexMask = 0;
    uint32_t m_indexShift = 32;
    uint32_t m_segmentShift = kSmallSegmentShift;
    // The slot the walk handed out last (-1 when none, or when entries have
    // moved or gone since): the next step starts there without a search.
    mutable int32_t m_cursor = -1;
    // How far a forward walk has fetched slots, and key texts, how far it
    // fetches them from the bucket it was last in, and that bucket
    // (kNoBucket when the table has changed its size since).
    mutable uint32_t m_slotsFetched = 0;
    mutable uint32_t m_textsFetched = 0;
    mutable uint32_t m_slotsEnd = 0;
    mutable uint32_t m_textsEnd = 0;
    mutable uint32_t m_fetchBucket = kNoBucket;
};
