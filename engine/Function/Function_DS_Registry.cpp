// The registry's shared state (see Function_DS_Registry.h).
#include "engine/Function/Function_DS_Registry.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"

double g_DsPrecision = 0.00000001;
uint64_t g_DsLastSerial = 0;

DsTable<CDS_List> g_DsLists;
DsTable<CDS_Map> g_DsMaps;
DsTable<CDS_Stack> g_DsStacks;
DsTable<CDS_Queue> g_DsQueues;
DsTable<CDS_Grid> g_DsGrids;
DsTable<CDS_Priority> g_DsPriorities;

constinit DsLock g_dsLock;

namespace {

// A short spin, then naps, until done() holds.
template <typename Done> void WaitUntil(Done done) {
    for (int tries = 0; !done(); ++tries) {
        if (tries < 64)
            __builtin_ia32_pause();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
}

// A full memory fence on every running thread of the process (the process
// is registered for it before there is a favoured thread, which is what
// the call needs to succeed).
void FenceEveryThread() {
    syscall(__NR_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
}

// The process's first thread, the one that runs the game, is favoured
// before main() starts.
[[maybe_unused]] const bool g_mainFavoured = [] {
    g_dsLock.FavourThisThread();
    return true;
}();

} // namespace

void DsLock::FavourThisThread() {
    const long supported = syscall(__NR_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    if (supported < 0 || (supported & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0) return;
    if (syscall(__NR_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) != 0) return;
    m_favoured.store(&t_self, std::memory_order_relaxed);
}

// The favoured thread found another thread's flag up: it lowers its own and
// tries again once the other's is down.
void DsLock::StandBack() {
    do {
        m_favouredIn.store(false, std::memory_order_relaxed);
        WaitUntil([this] { return !m_othersIn.load(std::memory_order_relaxed); });
        m_favouredIn.store(true, std::memory_order_relaxed);
        std::atomic_signal_fence(std::memory_order_seq_cst);
    } while (m_othersIn.load(std::memory_order_acquire));
}

void DsLock::LockOther() {
    WaitUntil([this] {
        return !m_held.load(std::memory_order_relaxed) && !m_held.exchange(true, std::memory_order_acquire);
    });
    if (m_favoured.load(std::memory_order_relaxed) == nullptr) return;
    // The flag stays up until this thread lets go, so the favoured thread,
    // once it has seen it, waits; each look at its flag comes after a fresh
    // fence of every thread.
    m_othersIn.store(true, std::memory_order_seq_cst);
    for (;;) {
        FenceEveryThread();
        if (!m_favouredIn.load(std::memory_order_acquire)) return;
        WaitUntil([this] { return !m_favouredIn.load(std::memory_order_relaxed); });
    }
}

void DsMutex_Lock() {
    DsMutex().lock();
}

void DsMutex_Unlock() {
    DsMutex().unlock();
}

void DS_SetPrecision(double precision) {
    g_DsPrecision = std::fabs(precision);
}

void DS_ReportMissing() {
    Error_Report(kDsMissingStructure, false);
}

bool DS_MarkedIndex(const ScriptValue& value, int32_t* index) {
    double number;
    switch (value.kind & KIND_MASK) {
    case VALUE_REAL:
    case VALUE_BOOL:
        number = value.real;
        break;
    case VALUE_INT32:
        *index = value.i32;
        return true;
    case VALUE_INT64:
        number = static_cast<double>(value.i64);
        break;
    default:
        return false;
    }
    if (!(number > -2147483649.0 && number < 2147483648.0)) return false;
    *index = static_cast<int32_t>(number);
    return true;
}

namespace {

// The record key of what a marked value names, and that structure's serial
// now (0 when none).
uint64_t NestedKey(const ScriptValue& marked, uint64_t* serial) {
    // The value read as an integer as every built-in reads one: a real
    // truncated to its low 32 bits, a text as the number it spells.
    const int32_t index = ScriptValue_ToInt32(&marked);
    const bool map = (marked.kind & DS_MARK_MAP) != 0;
    {
        DsMutexGuard guard(DsMutex());
        *serial = map ? g_DsMaps.Serial(index) : g_DsLists.Serial(index);
    }
    return (static_cast<uint64_t>(map ? 1 : 0) << 32) | static_cast<uint32_t>(index);
}

} // namespace

void DsNested::Note(const ScriptValue& marked) {
    uint64_t serial = 0;
    const uint64_t key = NestedKey(marked, &serial);
    if (serial == 0) {
        if (m_links) m_links->erase(key);
        return;
    }
    if (!m_links) m_links = std::make_unique<std::unordered_map<uint64_t, uint64_t>>();
    (*m_links)[key] = serial;
}

bool DsNested::Owns(const ScriptValue& marked) const {
    if (!m_links) return true;
    uint64_t serial = 0;
    const auto found = m_links->find(NestedKey(marked, &serial));
    return found == m_links->end() || found->second == serial;
}

void DsNested::CopyFrom(const DsNested& other) {
    if (&other == this) return;
    m_links =
        other.m_links ? std::make_unique<std::unordered_map<uint64_t, uint64_t>>(*other.m_links) : nullptr;
}

void DS_DestroyMarked(const ScriptValue& value, const DsNested* owner) {
    DsMutexGuard guard(DsMutex());
    if (owner != nullptr && !owner->Owns(value)) return;
    // The value read as an integer as every built-in reads one: a real
    // truncated to its low 32 bits, a text as the number it spells.
    const int32_t index = ScriptValue_ToInt32(&value);
    // Unlinked before it is destroyed: a mark met again on the way down
    // finds the slot empty.
    if ((value.kind & DS_MARK_MAP) != 0) {
        CDS_Map* map = g_DsMaps.Get(index);
        if (map == nullptr || map->Clearing()) return;
        g_DsMaps.Take(index);
        delete map;
    } else if ((value.kind & DS_MARK_LIST) != 0) {
        CDS_List* list = g_DsLists.Get(index);
        if (list == nullptr || list->Clearing()) return;
        g_DsLists.Take(index);
        delete list;
    }
}
