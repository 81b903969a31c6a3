// The map: the script's associative array, a chained hash table whose
// bucket count is fixed when the map is made (256 unless script code asks
// for another) and which never rehashes, with an index beside it that grows
// with the map so a key is found in constant time at any size.
//
// Storage: the entries lie in the map's own chunks of entries (a few small
// ones first, then 16 KiB ones from the memory manager's pools), named by
// their position (id); a deleted entry's place is reused. The bucket chains
// link the entries, by id, in the order the structure shows to script code;
// the index is an open-addressing table (linear probing) of {hash, id}
// pairs, in 16 KiB segments once it is large, that only finds entries and
// never decides an order. Nothing here asks the system for a large block,
// and the entries of a map sit together in the order they were added.
//
// What must stay true:
//  - a key with hash h lives in bucket h AND mask; a bucket keeps its nodes
//    in the order they were added, and iteration goes bucket by bucket from
//    0, so the iteration order is part of the text form and of the JSON
//    text;
//  - two keys are one key when their hashes are equal and they compare
//    equal within the precision (the stored key on the left): the int32 3
//    and the real 3 are one key, 1 and 1 + 1e-9 are two;
//  - an entry owns the references of its key and value; a marked value owns
//    the nested list or map it names, which Clear and the destructor destroy
//    and nothing else does;
//  - the index holds exactly the live nodes, each once; nodes of one hash
//    lie along its probe sequence in the order of their bucket chain (inserts
//    go to the first free slot, deletes shift back, growth re-inserts in
//    probe order), so the index finds the same node the chain walk would:
//    the first one of the bucket whose hash and key match.
#pragma once

#include <cstdint>
#include <string>

#include "Files/Code/ScriptValue.h"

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

constexpr int32_t kDsMapDefaultBuckets = 256;
// Bucket counts script code may ask for: below 1 means the default, above
// the ceiling is clamped so a map never reserves more than 16 MiB of buckets.
constexpr int32_t kDsMapMaxBuckets = 1 << 20;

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
        Node* n = FindNode(key, DsMap_KeyHash(key));
        return n != nullptr ? &n->entry : nullptr;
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
    DsMapEntry* FindNext(const ScriptValue& key) const;
    DsMapEntry* FindPrevious(const ScriptValue& key) const;
    // Adds (key as a string, value text as a string when given, else real).
    bool AddStringKey(const char* key, double real, const char* text);
    std::string WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);

    // Every entry in iteration order.
    template <typename F> void ForEach(F&& f) const {
        for (int32_t b = 0; b <= m_mask; ++b)
            for (int32_t id = m_buckets[b].head; id >= 0;) {
                Node* n = NodeAt(static_cast<uint32_t>(id));
                id = n->next;
                f(n->entry);
            }
    }

    void GCMark(uint32_t* bitmap, int32_t bits) const;
    void GCCollect(GCObjectList* list) const;
    void VisitObjects(IGCRootVisitor& visitor) const;

    // Slots of the index (for the tests that check its load).
    uint32_t IndexCapacity() const { return m_segments != nullptr ? m_indexMask + 1 : 0; }

private:
    // An entry in its chunk; prev and next are ids in its bucket's chain (or
    // -1), next also links the dead entries awaiting reuse.
    struct Node {
        DsMapEntry entry;
        uint32_t hash;
        int32_t prev;
        int32_t next;
    };
    struct Bucket {
        int32_t head;
        int32_t tail;
    };
    // id + 1 of the entry; 0 marks an empty slot.
    struct IndexSlot {
        uint32_t hash;
        uint32_t node;
    };
    // Chunks: kSmallChunks of 8, 16, ... entries, then chunks of
    // kLargeChunkNodes (one 16 KiB pool block each).
    static constexpr uint32_t kFirstChunkNodes = 8;
    static constexpr uint32_t kSmallChunks = 6;
    static constexpr uint32_t kSmallNodes = kFirstChunkNodes * ((1u << kSmallChunks) - 1);
    static constexpr uint32_t kLargeChunkNodes = 16384 / sizeof(Node);
    static constexpr uint32_t kSegmentShift = 11;
    static constexpr uint32_t kSegmentSlots = 1u << kSegmentShift;

    Node* NodeAt(uint32_t id) const {
        if (id >= kSmallNodes) {
            const uint32_t rest = id - kSmallNodes;
            return &m_chunks[kSmallChunks + rest / kLargeChunkNodes][rest % kLargeChunkNodes];
        }
        const uint32_t v = id + kFirstChunkNodes;
        const uint32_t chunk = static_cast<uint32_t>(31 - __builtin_clz(v)) - 3;
        return &m_chunks[chunk][v - (kFirstChunkNodes << chunk)];
    }
    // The first entry in iteration order for which f answers true.
    template <typename F> DsMapEntry* FirstWhere(F&& f) const {
        for (int32_t b = 0; b <= m_mask; ++b)
            for (int32_t id = m_buckets[b].head; id >= 0;) {
                Node* n = NodeAt(static_cast<uint32_t>(id));
                if (f(n->entry)) return &n->entry;
                id = n->next;
            }
        return nullptr;
    }
    // The first entry of the hash whose key is the key; its id through id.
    Node* FindNode(const ScriptValue& key, uint32_t hash, uint32_t* id = nullptr) const;
    // Appends copies of key and value under the hash, without a duplicate
    // test.
    void Append(const ScriptValue& key, const ScriptValue& value, uint32_t hash);
    void Unlink(uint32_t id, Node* node);
    void FreeAll();
    void ReadCompact(const char* text);

    uint32_t NewNode();
    // The index.
    IndexSlot& Slot(uint32_t i) const { return m_segments[i >> kSegmentShift][i & (kSegmentSlots - 1)]; }
    uint32_t Home(uint32_t hash) const { return (hash * 0x9E3779B9u) >> m_indexShift; }
    void IndexInsert(uint32_t hash, uint32_t id);
    void IndexRemove(uint32_t hash, uint32_t id);
    void IndexGrow();
    void IndexFree();

    Bucket* m_buckets = nullptr;
    int32_t m_mask = 0;
    int32_t m_count = 0;
    bool m_clearing = false;

    Node** m_chunks = nullptr;
    uint32_t m_chunkCount = 0;
    uint32_t m_chunkSlots = 0; // entries of m_chunks reserved
    uint32_t m_used = 0;       // ids handed out so far
    uint32_t m_capacity = 0;   // ids the chunks hold
    int32_t m_free = -1;       // dead entries, by id

    IndexSlot** m_segments = nullptr;
    uint32_t m_indexMask = 0;
    uint32_t m_indexShift = 32;
};
