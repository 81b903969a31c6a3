// The map: the script's associative array, a chained hash table whose
// bucket count is fixed when the map is made (256 unless script code asks
// for another) and which never rehashes.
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
//    and nothing else does.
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
    DsMapEntry* Find(const ScriptValue& key) const;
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
            for (Node* n = m_buckets[b].head; n != nullptr; n = n->next)
                f(n->entry);
    }

    void GCMark(uint32_t* bitmap, int32_t bits) const;
    void GCCollect(GCObjectList* list) const;
    void VisitObjects(IGCRootVisitor& visitor) const;

private:
    struct Node {
        Node* prev;
        Node* next;
        uint32_t hash;
        DsMapEntry entry;
    };
    struct Bucket {
        Node* head;
        Node* tail;
    };

    Node* FindNode(const ScriptValue& key, uint32_t hash) const;
    // The node a walk step starts from, and the step's answer (kept as the
    // walk's place).
    Node* WalkNode(const ScriptValue& key) const;
    DsMapEntry* WalkTo(Node* node) const;
    // Appends copies of key and value under the hash, without a duplicate
    // test.
    void Append(const ScriptValue& key, const ScriptValue& value, uint32_t hash);
    void Unlink(Node* node);
    void FreeAll();
    void ReadCompact(const char* text);

    Bucket* m_buckets = nullptr;
    int32_t m_mask = 0;
    int32_t m_count = 0;
    bool m_clearing = false;
    // The node the walk handed out last (null when none, or when it was
    // removed): the next step starts there without a search.
    mutable Node* m_cursor = nullptr;
};
