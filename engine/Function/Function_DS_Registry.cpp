// The registry's shared state (see Function_DS_Registry.h).
#include "engine/Function/Function_DS_Registry.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/Code/Code_Error.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"

double g_DsPrecision = 0.00000001;

DsTable<CDS_List> g_DsLists;
DsTable<CDS_Map> g_DsMaps;
DsTable<CDS_Stack> g_DsStacks;
DsTable<CDS_Queue> g_DsQueues;
DsTable<CDS_Grid> g_DsGrids;
DsTable<CDS_Priority> g_DsPriorities;

constinit DsLock g_dsLock;

void DsLock::WaitForIt() {
    for (int tries = 0;; ++tries) {
        if (!m_held.load(std::memory_order_relaxed) && !m_held.exchange(true, std::memory_order_acquire)) return;
        if (tries < 64)
            __builtin_ia32_pause();
        else
            std::this_thread::sleep_for(std::chrono::microseconds(20));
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

void DS_DestroyMarked(const ScriptValue& value) {
    DsMutexGuard guard(DsMutex());
    int32_t index = 0;
    if (!DS_MarkedIndex(value, &index)) return;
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
