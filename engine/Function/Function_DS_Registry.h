// The registry of data structures: one table per kind that owns the
// structures and hands script code their indices, the lock of the map side,
// the precision of every value search, and the destruction of structures
// nested through container marks.
//
// What must stay true:
//  - an index i names a live structure exactly when 0 <= i < count and slot
//    i is not empty; indices are reused lowest first;
//  - a table never shrinks: capacity grows 16 slots at a time and neither
//    capacity nor count ever goes down, not even when everything is freed;
//  - a structure is unlinked from its slot before it is destroyed, and a
//    structure that is being cleared is never destroyed from inside its own
//    clear, so marks that form a cycle, or two containers that name the
//    same structure, never free anything twice.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/Code/ScriptValue.h"
#include "base/MemoryManager.h"

// The kind numbers script code passes (ds_type_map ... ds_type_priority).
enum DsKind : int32_t {
    DS_KIND_MAP = 1,
    DS_KIND_LIST = 2,
    DS_KIND_STACK = 3,
    DS_KIND_QUEUE = 4,
    DS_KIND_GRID = 5,
    DS_KIND_PRIORITY = 6,
};

// Container marks in the kind word of a value held by a list or a map: the
// value's number is the index of a nested structure that the container owns.
constexpr uint32_t DS_MARK_LIST = 0x40000000u;
constexpr uint32_t DS_MARK_MAP = 0x80000000u;
constexpr uint32_t DS_MARKS = DS_MARK_LIST | DS_MARK_MAP;
// What find_value and its kin hand back: the kind without its top byte.
constexpr uint32_t DS_UNMARKED = 0x00FFFFFFu;

constexpr int32_t kDsTableGrowth = 16;
constexpr const char* kDsMissingStructure = "Data structure with index does not exist.";

// "DsMutex": re-entrant; guards the map table and every map's contents.
// It is taken around every data-structure built-in, nearly always by the
// main thread (the asynchronous events' threads build their maps under it
// now and then), so the main thread takes it with two plain stores and a
// load, no atomic exchange: it raises its own flag, then reads the other
// threads' flag, and stands back until that is down when it finds it up.
// Another thread takes the exchange that the other threads share, raises
// their flag, has the kernel fence every thread of the process (so the
// main thread's raised flag is seen by then, even where its store had not
// yet left its processor), and then waits for the main thread's flag to be
// down: of the two, one always sees the other's flag. Where the kernel
// cannot fence the process's threads, the main thread takes the exchange
// as every other thread does. A thread that finds the lock held spins a
// little, then naps between tries. It is never destroyed: worker threads
// may still reach it while the process ends.
class DsLock {
public:
    constexpr DsLock() = default;
    void lock() {
        const void* me = &t_self;
        if (m_owner.load(std::memory_order_relaxed) == me) {
            ++m_depth;
            return;
        }
        if (me == m_favoured.load(std::memory_order_relaxed)) {
            m_favouredIn.store(true, std::memory_order_relaxed);
            // The other side's fence orders the store before the load; the
            // compiler must not swap them either.
            std::atomic_signal_fence(std::memory_order_seq_cst);
            if (m_othersIn.load(std::memory_order_acquire)) StandBack();
        } else {
            LockOther();
        }
        m_owner.store(me, std::memory_order_relaxed);
        m_depth = 1;
    }
    void unlock() {
        if (--m_depth != 0) return;
        m_owner.store(nullptr, std::memory_order_relaxed);
        if (&t_self == m_favoured.load(std::memory_order_relaxed)) {
            m_favouredIn.store(false, std::memory_order_release);
            return;
        }
        m_othersIn.store(false, std::memory_order_release);
        m_held.store(false, std::memory_order_release);
    }
    // Makes the calling thread the one that takes the lock without the
    // exchange, when the kernel can fence the process's threads; called
    // once, before any other thread exists.
    void FavourThisThread();

private:
    void StandBack();
    void LockOther();
    // Its address names the thread that holds the lock.
    static inline constinit thread_local char t_self = 0;
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_othersIn{false};
    std::atomic<bool> m_favouredIn{false};
    std::atomic<const void*> m_favoured{nullptr};
    std::atomic<const void*> m_owner{nullptr};
    uint32_t m_depth = 0;
};
extern DsLock g_dsLock;
inline DsLock& DsMutex() {
    return g_dsLock;
}
void DsMutex_Lock();
void DsMutex_Unlock();
using DsMutexGuard = std::lock_guard<DsLock>;

// The epsilon of every value search and order; 1e-08 at start, kept across
// game runs.
extern double g_DsPrecision;
inline double DS_Precision() {
    return g_DsPrecision;
}
void DS_SetPrecision(double precision);

// The non-fatal missing-structure error.
[[gnu::cold]] void DS_ReportMissing();

// The last serial handed to a structure, of any kind (see DsTable::Serial).
extern uint64_t g_DsLastSerial;

// One kind's table. Slots are a memory-manager block zero-filled as it grows.
template <typename T> struct DsTable {
    int32_t capacity = 0;
    T** items = nullptr;
    int32_t count = 0;
    // The serial of each slot's structure, in step with items.
    uint64_t* serials = nullptr;

    T* Get(int32_t index) const {
        return static_cast<uint32_t>(index) < static_cast<uint32_t>(count) ? items[index] : nullptr;
    }
    bool InTable(int32_t index) const { return index >= 0 && index < count; }
    // The serial of the structure an index names, 0 when it names none.
    // Every structure the table takes gets a new one, so a holder that
    // keeps an index across game code (the map of an event, a nested
    // structure) tells its own from one that game code made in the same
    // slot after destroying it.
    uint64_t Serial(int32_t index) const { return Get(index) != nullptr ? serials[index] : 0; }

    // The lowest empty slot, else a new one at count (growing by 16); the
    // slot's next structure gets a new serial.
    int32_t AllocIndex() {
        for (int32_t i = 0; i < count; ++i)
            if (items[i] == nullptr) return Reserve(i);
        if (count >= capacity) {
            const int32_t grown = count + kDsTableGrowth;
            items = static_cast<T**>(MemoryManager::Resize(items, sizeof(T*) * static_cast<size_t>(grown),
                                                           "Files/Function/Function_Data_Structures", __LINE__));
            std::memset(static_cast<void*>(items + capacity), 0, sizeof(T*) * static_cast<size_t>(grown - capacity));
            serials = static_cast<uint64_t*>(
                MemoryManager::Resize(serials, sizeof(uint64_t) * static_cast<size_t>(grown),
                                      "Files/Function/Function_Data_Structures", __LINE__));
            capacity = grown;
        }
        return Reserve(count++);
    }
    int32_t Store(T* structure) {
        const int32_t index = AllocIndex();
        items[index] = structure;
        return index;
    }
    // Empties the slot and hands its structure to the caller.
    T* Take(int32_t index) {
        T* structure = Get(index);
        if (structure != nullptr) items[index] = nullptr;
        return structure;
    }
    int32_t Reserve(int32_t index) {
        serials[index] = ++g_DsLastSerial;
        return index;
    }
    int32_t CountLive() const {
        int32_t live = 0;
        for (int32_t i = 0; i < count; ++i)
            live += items[i] != nullptr ? 1 : 0;
        return live;
    }
};

class CDS_List;
class CDS_Map;
class CDS_Stack;
class CDS_Queue;
class CDS_Grid;
class CDS_Priority;
// The six tables. Built-ins reach them inline: resolving an index is a
// bounds check and one load.
extern DsTable<CDS_List> g_DsLists;
extern DsTable<CDS_Map> g_DsMaps;
extern DsTable<CDS_Stack> g_DsStacks;
extern DsTable<CDS_Queue> g_DsQueues;
extern DsTable<CDS_Grid> g_DsGrids;
extern DsTable<CDS_Priority> g_DsPriorities;
inline DsTable<CDS_List>& DS_Lists() {
    return g_DsLists;
}
inline DsTable<CDS_Map>& DS_Maps() {
    return g_DsMaps;
}
inline DsTable<CDS_Stack>& DS_Stacks() {
    return g_DsStacks;
}
inline DsTable<CDS_Queue>& DS_Queues() {
    return g_DsQueues;
}
inline DsTable<CDS_Grid>& DS_Grids() {
    return g_DsGrids;
}
inline DsTable<CDS_Priority>& DS_Priorities() {
    return g_DsPriorities;
}

// The nested structures a list or map owns through its marks, each by the
// serial of the structure its mark named when the marked value came into
// the container or the mark was set on it. A container destroys what a
// mark names only while the index still names that structure: one that
// game code destroyed itself, and a newer one that has since taken its
// slot, are not the container's. A mark with no record (it named nothing
// when it came) destroys whatever its index names, as marks always have.
class DsNested {
public:
    // Records the structure the marked value names now.
    void Note(const ScriptValue& marked);
    // Whether what the marked value names is this container's to destroy.
    bool Owns(const ScriptValue& marked) const;
    void CopyFrom(const DsNested& other);
    void Clear() { m_links.reset(); }

private:
    // (kind << 32 | index) -> serial; made when the first mark comes.
    std::unique_ptr<std::unordered_map<uint64_t, uint64_t>> m_links;
};

// The index a marked value names: its number truncated; false for a value
// that holds no number.
bool DS_MarkedIndex(const ScriptValue& value, int32_t* index);
// Destroys the structure that a marked value names, its number read with
// ScriptValue_ToInt32 (the map mark wins over the list mark), unless it is
// missing, is being cleared, or is not the owner's (DsNested). Takes
// DsMutex.
void DS_DestroyMarked(const ScriptValue& value, const DsNested* owner = nullptr);
