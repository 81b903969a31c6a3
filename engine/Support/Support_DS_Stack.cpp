// The stack (see Support_DS_Stack.h).
#include "engine/Support/Support_DS_Stack.h"

#include <vector>

#include "engine/Base/Console.h"
#include "engine/Support/Support_DS_Slots.h"
#include "engine/Support/Support_DS_TextForm.h"

CDS_Stack::~CDS_Stack() {
    Clear();
}

// Releases the elements and frees the storage.
void CDS_Stack::Drop() {
    if (m_storage != nullptr) {
        DsSlots_FreeValues(m_storage, m_count);
        MemoryManager::Release(m_storage);
    }
    m_storage = nullptr;
    m_count = 0;
    m_capacity = 0;
}

void CDS_Stack::Clear() {
    Drop();
}

void CDS_Stack::Push(const ScriptValue& value) {
    // The value may be an element of this stack, and growing moves them.
    ScriptValue copy(value);
    if (m_count >= m_capacity) DsSlots_Grow(m_storage, &m_capacity, m_count + 16);
    m_storage[m_count] = copy;
    ++m_count;
}

// The caller gets a copy of the top, and the slot lets its value go at
// once: an array it owned is then owned by nobody, so the value that next
// shares it may write into it in place.
bool CDS_Stack::Pop(ScriptValue* out) {
    if (m_count == 0) return false;
    --m_count;
    ScriptValue* top = &m_storage[m_count];
    *out = *top;
    ScriptValue_Free(top);
    DsSlots_MakeZero(top);
    return true;
}

void CDS_Stack::Assign(const CDS_Stack* source) {
    if (source == this) return;
    if (source == nullptr) {
        Clear();
        return;
    }
    Drop();
    m_storage = DsSlots_New(source->m_capacity);
    m_capacity = source->m_capacity;
    m_count = source->m_count;
    for (int32_t i = 0; i < m_count; ++i)
        m_storage[i] = source->m_storage[i];
}

std::string CDS_Stack::WriteToString() const {
    return DS_WriteCountedValues(kDsStackVersions.written, m_storage, m_count);
}

bool CDS_Stack::ReadFromString(const char* text, bool legacy) {
    DsTextReader reader(text);
    if (!reader.ReadVersion(kDsStackVersions, legacy)) return false;
    // Read aside first: a damaged text leaves the stack as it was.
    std::vector<ScriptValue> values;
    if (!DS_ReadCountedValues(reader, &values)) {
        g_DebugConsole->Output("ds_stack_read: the text's counts do not fit its length; stack unchanged\n");
        return false;
    }
    const int32_t n = static_cast<int32_t>(values.size());
    Drop();
    m_storage = DsSlots_New(n);
    m_capacity = n;
    for (int32_t i = 0; i < n; ++i)
        m_storage[i] = values[static_cast<size_t>(i)];
    m_count = n;
    return true;
}

void CDS_Stack::GCMark(uint32_t* bitmap, int32_t bits) const {
    DsSlots_GCMark(m_storage, m_count, bitmap, bits);
}

void CDS_Stack::GCCollect(GCObjectList* list) const {
    DsSlots_GCCollect(m_storage, m_count, list);
}

void CDS_Stack::VisitObjects(IGCRootVisitor& visitor) const {
    DsSlots_Visit(m_storage, m_count, visitor);
}
