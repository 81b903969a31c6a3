// The list (see Support_DS_List.h). Elements are raw value slots in one
// memory-manager block; insert, delete, sort, shuffle and growth move them as
// raw slots, so no reference changes hands while they move, and each array
// goes on being owned by the slot that owned it, at its new place.
#include "engine/Support/Support_DS_List.h"

#include <climits>
#include <cstring>
#include <vector>

#include "engine/Base/Common.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Compare.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Support/Support_DS_Slots.h"
#include "engine/Support/Support_DS_TextForm.h"
#include "base/MemoryManager.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

void MakeDead(ScriptValue* slot) {
    std::memset(static_cast<void*>(slot), 0, sizeof(ScriptValue));
}

bool HoldsObject(const ScriptValue& v) {
    const uint32_t kind = v.kind & KIND_MASK;
    return (kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) && v.obj != nullptr;
}

} // namespace

void CDS_List::NoteIfMarked(const ScriptValue& element) {
    if ((element.kind & DS_MARKS) != 0) m_nested.Note(element);
}

CDS_List::~CDS_List() {
    Clear();
    if (m_items != nullptr) MemoryManager::Release(m_items);
}

// Storage new to the array is zero: the dead real 0. A read or a copy may
// have left the capacity below the storage; the slots between keep what a
// clear or a release left in them (undefined) when the capacity grows again.
void CDS_List::GrowTo(int32_t slots) {
    if (slots <= m_capacity) return;
    DsSlots_Grow(m_items, &m_allocated, slots);
    m_capacity = slots;
}

void CDS_List::Add(const ScriptValue& value) {
    if (m_count >= m_capacity) {
        // The value may be an element of this list, and growing moves them.
        ScriptValue copy(value);
        int32_t grow = m_capacity >> 3;
        if (grow < 16) grow = 16;
        GrowTo(m_count + grow);
        DsSlots_Assign(m_items[m_count], copy);
    } else {
        DsSlots_Assign(m_items[m_count], value);
    }
    NoteIfMarked(m_items[m_count]);
    ++m_count;
}

void CDS_List::Insert(int32_t position, const ScriptValue& value) {
    if (position < 0 || position > m_count) return;
    // The value may be an element of this list: copy it before slots move.
    ScriptValue copy(value);
    if (m_count >= m_capacity) GrowTo(m_count + 16);
    DsSlots_MoveBlock(m_items + position + 1, m_items + position, m_count - position);
    MakeDead(&m_items[position]);
    m_items[position] = copy;
    NoteIfMarked(m_items[position]);
    ++m_count;
}

void CDS_List::Delete(int32_t position) {
    if (position < 0 || position >= m_count) return;
    ScriptValue_Free(&m_items[position]);
    DsSlots_MoveBlock(m_items + position, m_items + position + 1, m_count - position - 1);
    MakeDead(&m_items[m_count - 1]);
    --m_count;
}

void CDS_List::Replace(int32_t position, const ScriptValue& value) {
    if (position < 0 || position >= m_count) return;
    ScriptValue copy(value);
    ScriptValue_Free(&m_items[position]);
    m_items[position] = copy;
    NoteIfMarked(m_items[position]);
}

void CDS_List::Set(int32_t position, const ScriptValue& value, ScriptValue* previous) {
    if (position < 0) {
        VM_Error("DS_LIST index is negative (%d)\n", position);
        return;
    }
    // The count and the growth below must stay inside 32 bits.
    if (position > INT32_MAX - 32) {
        VM_Error("DS_LIST index is too large (%d)\n", position);
        return;
    }
    ScriptValue copy(value);
    if (position >= m_count) m_count = position + 1;
    if (m_count >= m_capacity) GrowTo(m_count + 16);
    if (previous != nullptr) *previous = m_items[position];
    // The old element is released whole: a pointer value that owns its
    // object takes the object with it, which would otherwise be lost.
    m_items[position] = copy;
    NoteIfMarked(m_items[position]);
}

int32_t CDS_List::Find(const ScriptValue& value) const {
    const double epsilon = DS_Precision();
    for (int32_t i = 0; i < m_count; ++i)
        if (ScriptValue_Compare(&m_items[i], &value, epsilon, false) == 0) return i;
    return -1;
}

void CDS_List::Clear() {
    DsMutexGuard guard(DsMutex());
    // Marks can lead back here (a list that names itself, or a cycle through
    // other containers): the flag keeps this list from being destroyed while
    // it clears.
    const bool outer = !m_clearing;
    m_clearing = true;
    for (int32_t i = 0; i < m_count; ++i) {
        ScriptValue* element = &m_items[i];
        if ((element->kind & DS_MARKS) != 0) DS_DestroyMarked(*element, &m_nested);
        element->kind &= KIND_MASK;
        ScriptValue_Free(element);
    }
    m_count = 0;
    if (!outer) return;
    m_nested.Clear();
    m_clearing = false;
}

void CDS_List::Assign(const CDS_List* source) {
    if (source == this) return;
    if (source == nullptr) {
        Clear();
        return;
    }
    for (int32_t i = 0; i < m_count; ++i)
        ScriptValue_Free(&m_items[i]);
    GrowTo(source->m_capacity);
    m_count = source->m_count;
    m_capacity = source->m_capacity;
    for (int32_t i = 0; i < source->m_capacity; ++i)
        m_items[i] = source->m_items[i];
    // The copy names the source's nested structures, and owns them too.
    m_nested.CopyFrom(source->m_nested);
}

void CDS_List::Sort(bool ascending) {
    const double epsilon = DS_Precision();
    for (int32_t i = 1; i < m_count; ++i) {
        for (int32_t j = i; j > 0; --j) {
            const int32_t c = ScriptValue_Compare(&m_items[j - 1], &m_items[j], epsilon, false);
            if ((c > 0) != ascending) break;
            DsSlots_Swap(&m_items[j - 1], &m_items[j]);
        }
    }
}

void CDS_List::Shuffle() {
    for (int32_t n = 0; n < 8 * m_count; ++n) {
        const uint32_t a = Random_Below(m_count);
        const uint32_t b = Random_Below(m_count);
        DsSlots_Swap(&m_items[a], &m_items[b]);
    }
}

std::string CDS_List::WriteToString() const {
    return DS_WriteCountedValues(kDsListVersions.written, m_items, m_count);
}

bool CDS_List::ReadFromString(const char* text, bool legacy) {
    DsTextReader reader(text);
    if (!reader.ReadVersion(kDsListVersions, legacy)) return false;
    // The values are read aside first, so a damaged text leaves the list
    // as it was.
    std::vector<ScriptValue> values;
    if (!DS_ReadCountedValues(reader, &values)) {
        g_DebugConsole->Output("ds_list_read: the text's counts do not fit its length; list unchanged\n");
        return false;
    }
    const int32_t n = static_cast<int32_t>(values.size());
    Clear();
    GrowTo(n);
    m_capacity = n;
    for (int32_t i = 0; i < n; ++i)
        m_items[i] = values[static_cast<size_t>(i)];
    m_count = n;
    return true;
}

void CDS_List::GCMark(uint32_t* bitmap, int32_t bits) const {
    for (int32_t i = 0; i < m_count; ++i)
        if (HoldsObject(m_items[i])) ScriptValue_MarkObject(&m_items[i], bitmap, bits);
}

void CDS_List::GCCollect(GCObjectList* list) const {
    for (int32_t i = 0; i < m_count; ++i)
        if (HoldsObject(m_items[i])) ScriptValue_CollectObject(&m_items[i], list);
}

void CDS_List::VisitObjects(IGCRootVisitor& visitor) const {
    for (int32_t i = 0; i < m_count; ++i)
        if (HoldsObject(m_items[i])) visitor.Visit(m_items[i].obj);
}
