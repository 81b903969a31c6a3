// The priority queue (see Support_DS_Priority.h).
#include "engine/Support/Support_DS_Priority.h"

#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Compare.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Support/Support_DS_Slots.h"
#include "engine/Support/Support_DS_TextForm.h"

namespace {

int32_t Compare(const ScriptValue& a, const ScriptValue& b) {
    return ScriptValue_Compare(&a, &b, DS_Precision(), false);
}

} // namespace

CDS_Priority::~CDS_Priority() {
    Clear();
}

// Releases every slot of both arrays, live or dead, and frees them.
void CDS_Priority::Drop() {
    if (m_values != nullptr) {
        DsSlots_FreeValues(m_values, m_capacity);
        MemoryManager::Release(m_values);
    }
    if (m_priorities != nullptr) {
        DsSlots_FreeValues(m_priorities, m_capacity);
        MemoryManager::Release(m_priorities);
    }
    m_values = nullptr;
    m_priorities = nullptr;
    m_capacity = 0;
    m_count = 0;
}

void CDS_Priority::Add(const ScriptValue& value, const ScriptValue& priority) {
    // Either may be a slot of this queue, and growing moves them.
    ScriptValue v(value);
    ScriptValue p(priority);
    if (m_count >= m_capacity) {
        int32_t capacity = m_capacity;
        DsSlots_Grow(m_values, &capacity, m_count + 16);
        capacity = m_capacity;
        DsSlots_Grow(m_priorities, &capacity, m_count + 16);
        m_capacity = capacity;
    }
    m_values[m_count] = v;
    m_priorities[m_count] = p;
    ++m_count;
}

// sign +1: the greatest priority; -1: the least. An equal priority never
// replaces the best so far.
int32_t CDS_Priority::Best(int32_t sign) const {
    if (m_count == 0) return -1;
    int32_t best = 0;
    for (int32_t i = 1; i < m_count; ++i)
        if (Compare(m_priorities[i], m_priorities[best]) * sign > 0) best = i;
    return best;
}

int32_t CDS_Priority::FirstEqual(const ScriptValue& value) const {
    for (int32_t i = 0; i < m_count; ++i)
        if (Compare(m_values[i], value) == 0) return i;
    return -1;
}

const ScriptValue* CDS_Priority::FindMax() const {
    const int32_t best = Best(1);
    return best >= 0 ? &m_values[best] : nullptr;
}

const ScriptValue* CDS_Priority::FindMin() const {
    const int32_t best = Best(-1);
    return best >= 0 ? &m_values[best] : nullptr;
}

const ScriptValue* CDS_Priority::FindPriority(const ScriptValue& value) const {
    const int32_t i = FirstEqual(value);
    return i >= 0 ? &m_priorities[i] : nullptr;
}

void CDS_Priority::ChangePriority(const ScriptValue& value, const ScriptValue& priority) {
    const int32_t i = FirstEqual(value);
    if (i >= 0) m_priorities[i] = priority;
}

void CDS_Priority::DeleteValue(const ScriptValue& value) {
    const int32_t i = FirstEqual(value);
    if (i < 0) return;
    const int32_t last = m_count - 1;
    if (i == last) {
        // Nothing moves over the last entry: it is let go where it stands.
        ScriptValue_Free(&m_values[i]);
        ScriptValue_Free(&m_priorities[i]);
    } else {
        // The last slots keep their own copies as dead slots, but an array
        // that a last slot owned (a find's copy out made it the owner, or
        // this copy did) is owned by the entry's new place: a dead slot
        // that kept it would stay its owner once the entry is removed, and
        // every holder of the removed value would copy at its first write.
        m_values[i] = m_values[last];
        m_priorities[i] = m_priorities[last];
        ScriptValue_MoveOwner(&m_values[i], &m_values[last], &m_values[i]);
        ScriptValue_MoveOwner(&m_priorities[i], &m_priorities[last], &m_priorities[i]);
    }
    --m_count;
}

// The removed value is copied out and its slot released, so an array that
// the slot owned is owned by nobody afterwards; the last entry moves into
// the hole with the ownership of its arrays. A pointer that owns its object
// passes to out whole instead: a copy would not own it and the release
// would delete it.
void CDS_Priority::DeleteBest(int32_t sign, ScriptValue* out) {
    ScriptValue_SetReal(out, 0.0);
    const int32_t best = Best(sign);
    if (best < 0) return;
    const int32_t last = m_count - 1;
    ScriptValue* removed = &m_values[best];
    if (removed->Kind() == VALUE_PTR && (removed->flags & VALUE_FLAG_OWNED) != 0) {
        DsSlots_MoveRaw(out, removed);
        DsSlots_MakeZero(removed);
    } else {
        *out = *removed;
        ScriptValue_Free(removed);
    }
    ScriptValue_Free(&m_priorities[best]);
    if (best != last) {
        ScriptValue_Relocate(&m_values[best], &m_values[last]);
        ScriptValue_Relocate(&m_priorities[best], &m_priorities[last]);
    }
    DsSlots_MakeZero(&m_values[last]);
    DsSlots_MakeZero(&m_priorities[last]);
    --m_count;
}

void CDS_Priority::DeleteMax(ScriptValue* out) {
    DeleteBest(1, out);
}

void CDS_Priority::DeleteMin(ScriptValue* out) {
    DeleteBest(-1, out);
}

void CDS_Priority::Clear() {
    Drop();
}

void CDS_Priority::Assign(const CDS_Priority* source) {
    if (source == this) return;
    Drop();
    if (source == nullptr) return;
    m_values = DsSlots_New(source->m_capacity);
    m_priorities = DsSlots_New(source->m_capacity);
    m_capacity = source->m_capacity;
    m_count = source->m_count;
    for (int32_t i = 0; i < m_count; ++i) {
        m_values[i] = source->m_values[i];
        m_priorities[i] = source->m_priorities[i];
    }
    // The source's dead slots are copied too, each taking its reference,
    // but none is made the owner of an array that nobody owns: a slot past
    // the count owns nothing.
    for (int32_t i = m_count; i < m_capacity; ++i) {
        ScriptValue_CopyFromRaw(&m_values[i], RawCell(source->m_values[i]));
        ScriptValue_CopyFromRaw(&m_priorities[i], RawCell(source->m_priorities[i]));
    }
}

std::string CDS_Priority::WriteToString() const {
    CMemoryStream stream(0);
    stream.WriteInt32(kDsPriorityVersions.written);
    stream.WriteInt32(m_count);
    for (int32_t i = 0; i < m_count; ++i)
        DS_WriteValue(stream, m_priorities[i]);
    for (int32_t i = 0; i < m_count; ++i)
        DS_WriteValue(stream, m_values[i]);
    return DS_StreamText(stream);
}

bool CDS_Priority::ReadFromString(const char* text, bool legacy) {
    DsTextReader reader(text);
    if (!reader.ReadVersion(kDsPriorityVersions, legacy)) return false;
    // Read aside first: a damaged text leaves the queue as it was. The one
    // count backs both arrays.
    int32_t n = 0;
    std::vector<ScriptValue> priorities;
    std::vector<ScriptValue> values;
    if (reader.ReadCount(&n)) {
        priorities.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n && !reader.Damaged(); ++i)
            reader.ReadValue(&priorities[static_cast<size_t>(i)]);
        values.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n && !reader.Damaged(); ++i)
            reader.ReadValue(&values[static_cast<size_t>(i)]);
    }
    if (reader.Damaged()) {
        g_DebugConsole->Output("ds_priority_read: the text's counts do not fit its length; queue unchanged\n");
        return false;
    }
    Drop();
    m_values = DsSlots_New(n);
    m_priorities = DsSlots_New(n);
    m_capacity = n;
    for (int32_t i = 0; i < n; ++i) {
        m_priorities[i] = priorities[static_cast<size_t>(i)];
        m_values[i] = values[static_cast<size_t>(i)];
    }
    m_count = n;
    return true;
}

void CDS_Priority::GCMark(uint32_t* bitmap, int32_t bits) const {
    DsSlots_GCMark(m_values, m_capacity, bitmap, bits);
    DsSlots_GCMark(m_priorities, m_capacity, bitmap, bits);
}

void CDS_Priority::GCCollect(GCObjectList* list) const {
    DsSlots_GCCollect(m_values, m_capacity, list);
    DsSlots_GCCollect(m_priorities, m_capacity, list);
}

void CDS_Priority::VisitObjects(IGCRootVisitor& visitor) const {
    DsSlots_Visit(m_values, m_capacity, visitor);
    DsSlots_Visit(m_priorities, m_capacity, visitor);
}
