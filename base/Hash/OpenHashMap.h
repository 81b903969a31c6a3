// OpenHashMap: open addressing with Robin Hood displacement and backward-shift
// removal. One flat block of entries; an entry is (value, key, hash).
//
// What must stay true:
//  - capacity is a power of two and mask = capacity - 1;
//  - a live entry has a hash that is neither 0 (empty) nor negative;
//  - along every probe run the distance from home never drops by more than
//    one from one entry to the next, and an empty entry ends every probe, so
//    a lookup may stop at the first entry that sits closer to home than the
//    probe has walked;
//  - no tombstones: removal shifts the rest of the run back by one;
//  - the map grows (doubles) before an insertion when count > threshold, with
//    threshold = trunc(capacity x 0.6) computed in single precision.
//
// The key and value types are template parameters so integer, text and
// pointer keys all keep their full width on a 64-bit build; the traits class
// decides how a key is hashed and what counts as a match. The map never
// locks: it belongs to the thread that owns its holder.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/Hash/StringHash.h"
#include "base/MemoryManager.h"

// The multiplicative hash of integer ids: 1 - key x 1640531535 modulo 2^32,
// then the sign bit cleared.
inline int32_t Hash_Int32(int32_t key) {
    uint32_t h = 1u - static_cast<uint32_t>(key) * 1640531535u;
    return static_cast<int32_t>(h & 0x7FFFFFFFu);
}

// Keyed by variable slot id. Two slot ids share a 31-bit hash only when they
// differ by 2^31; the key is compared as well so that even those stay apart.
struct OpenHashTraitsInt {
    static int32_t Hash(int32_t key) { return Hash_Int32(key); }
    static bool Match(int32_t entryHash, int32_t entryKey, int32_t hash, int32_t key) {
        return entryHash == hash && entryKey == key;
    }
};

// Keyed by name, matched on the 31-bit hash alone: two names with the same
// hash are the same name to such a map. The runner's name tables compare the
// texts as well (OpenHashTraitsVarName below).
struct OpenHashTraitsText {
    static int32_t Hash(const char* key) { return static_cast<int32_t>(String_Hash(key) & 0x7FFFFFFFu); }
    static bool Match(int32_t entryHash, const char* /*entryKey*/, int32_t hash, const char* /*key*/) {
        return entryHash == hash;
    }
};

// Keyed by name, matched on the hash and then the texts (variable names).
struct OpenHashTraitsVarName {
    static int32_t Hash(const char* key) { return static_cast<int32_t>(String_Hash(key) & 0x7FFFFFFFu); }
    static bool Match(int32_t entryHash, const char* entryKey, int32_t hash, const char* key) {
        return entryHash == hash && std::strcmp(entryKey, key) == 0;
    }
};

// Keyed by object pointer (the collector's remembered sets). Objects a few
// bytes apart share a hash, so the pointer itself is compared too.
template <typename P> struct OpenHashTraitsPointer {
    static int32_t Hash(P key) {
        int64_t shifted = static_cast<int64_t>(reinterpret_cast<intptr_t>(key)) >> 8;
        return static_cast<int32_t>(static_cast<uint64_t>(shifted + 1) & 0x7FFFFFFFu);
    }
    static bool Match(int32_t entryHash, P entryKey, int32_t hash, P key) {
        return entryHash == hash && entryKey == key;
    }
};

template <typename K, typename V, typename Traits> struct OpenHashMap {
    struct Entry {
        V value;
        K key;
        int32_t hash;
    };
    struct LiveCursor {
        int32_t index = 0;
        int32_t found = 0;
    };

    int32_t capacity = 0;
    int32_t count = 0;
    int32_t mask = 0;
    int32_t threshold = 0;
    Entry* entries = nullptr;

    // The header comes from the ordinary heap; the entry block from the
    // memory manager.
    static OpenHashMap* Create(int32_t initialCapacity) {
        OpenHashMap* map = new OpenHashMap;
        map->capacity = initialCapacity;
        map->Init();
        return map;
    }
    static void Destroy(OpenHashMap* map) {
        if (map == nullptr) return;
        map->FreeBlock();
        delete map;
    }

    // With capacity already set: a fresh zeroed block. A map that is reset
    // this way gives up its old block first and keeps its capacity.
    void Init() {
        FreeBlock();
        mask = capacity - 1;
        entries = static_cast<Entry*>(MemoryManager::Allocate(sizeof(Entry) * static_cast<size_t>(capacity),
                                                              "Platform/Hash", __LINE__, true));
        count = 0;
        threshold = ThresholdFor(capacity);
    }

    void FreeBlock() {
        if (entries != nullptr) MemoryManager::Release(entries);
        entries = nullptr;
    }

    static int32_t ThresholdFor(int32_t n) { return static_cast<int32_t>(static_cast<float>(n) * 0.6f); }

    // The capacity (a power of two, at least minimum) at which n entries fit
    // without growing: a table filled to a size known in advance is made
    // this large at once.
    static int32_t CapacityFor(int32_t n, int32_t minimum) {
        int32_t c = minimum;
        while (c < (1 << 29) && ThresholdFor(c) < n) c *= 2;
        return c;
    }

    static int32_t HashOf(K key) {
        int32_t h = Traits::Hash(key);
        // 0 marks an empty entry; a key that hashes to 0 is filed under 1
        // instead so it can still be stored and found.
        return h == 0 ? 1 : h;
    }

    int32_t DistanceAt(int32_t slot) const { return (capacity + slot - (entries[slot].hash & mask)) & mask; }

    int32_t FindIndex(K key) const { return FindIndexHashed(key, HashOf(key)); }

    // With the key's hash (HashOf) already known: a look-up followed by an
    // insertion of the same key hashes it once.
    int32_t FindIndexHashed(K key, int32_t h) const {
        int32_t i = h & mask;
        for (int32_t d = 0;; ++d) {
            const Entry& e = entries[i];
            if (e.hash == 0) return -1;
            if (e.hash > 0 && Traits::Match(e.hash, e.key, h, key)) return i;
            if (d > DistanceAt(i)) return -1;
            i = (i + 1) & mask;
        }
    }

    Entry* FindEntry(K key) {
        int32_t i = FindIndex(key);
        return i < 0 ? nullptr : &entries[i];
    }

    Entry* FindEntryHashed(K key, int32_t h) {
        int32_t i = FindIndexHashed(key, h);
        return i < 0 ? nullptr : &entries[i];
    }

    void Insert(K key, V value) { InsertHashed(key, value, HashOf(key)); }

    void InsertHashed(K key, V value, int32_t h) {
        if (count > threshold) Grow();
        ++count;
        Place(Entry{value, key, h});
    }

    void Grow() {
        Entry* old = entries;
        const int32_t oldCapacity = capacity;
        entries = nullptr;
        capacity = oldCapacity * 2;
        Init();
        for (int32_t i = 0; i < oldCapacity; ++i) {
            if (old[i].hash > 0) {
                ++count;
                Place(old[i]);
            }
        }
        MemoryManager::Release(old);
    }

    void RemoveAt(int32_t index) {
        int32_t i = index;
        int32_t j = (i + 1) & mask;
        while (entries[j].hash > 0 && DistanceAt(j) != 0) {
            entries[i] = entries[j];
            i = j;
            j = (j + 1) & mask;
        }
        entries[i].hash = 0;
        --count;
    }

    bool Remove(K key) {
        int32_t i = FindIndex(key);
        if (i < 0) return false;
        RemoveAt(i);
        return true;
    }

    Entry* NextEntry(int32_t& cursor, K* outKey) {
        while (cursor < capacity) {
            Entry* e = &entries[cursor++];
            if (e->hash > 0) {
                if (outKey != nullptr) *outKey = e->key;
                return e;
            }
        }
        return nullptr;
    }

    Entry* NextLive(LiveCursor& cursor, K* outKey) {
        if (cursor.found >= count) return nullptr;
        Entry* e = NextEntry(cursor.index, outKey);
        if (e != nullptr) ++cursor.found;
        return e;
    }

    // Empties the entry it returns without shifting anything back: only for
    // draining a whole map.
    Entry* TakeNext(int32_t& cursor, K* outKey) {
        Entry* e = NextEntry(cursor, outKey);
        if (e != nullptr) {
            e->hash = 0;
            --count;
        }
        return e;
    }

private:
    // The Robin Hood walk shared by insertion and growth; count is already
    // raised by the caller and lowered again when an existing key is replaced.
    void Place(Entry carried) {
        int32_t i = carried.hash & mask;
        int32_t d = 0;
        for (;;) {
            Entry& e = entries[i];
            if (e.hash <= 0) {
                e = carried;
                return;
            }
            const int32_t r = DistanceAt(i);
            if (r < d) {
                Entry resident = e;
                e = carried;
                carried = resident;
                d = r;
            } else if (r == d && e.hash == carried.hash && e.key == carried.key) {
                e = carried;
                --count;
                return;
            }
            i = (i + 1) & mask;
            ++d;
        }
    }
};

// The instantiations the runtime uses.
using NameIdMap = OpenHashMap<const char*, int32_t, OpenHashTraitsText>;
using VarNameIdMap = OpenHashMap<const char*, int32_t, OpenHashTraitsVarName>;
template <typename P> using PointerSet = OpenHashMap<P, P, OpenHashTraitsPointer<P>>;
