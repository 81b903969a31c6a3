// The queue (see Support_DS_Queue.h).
#include "engine/Support/Support_DS_Queue.h"

#include <vector>

#include "engine/Base/Console.h"
#include "engine/Support/Support_DS_Slots.h"
#include "engine/Support/Support_DS_TextForm.h"

namespace {

// Compaction waits until the head has passed both this many slots and half
// of the tail, so it moves at most what was dequeued since the last one.
constexpr int32_t kCompactAfter = 16;

} // namespace

CDS_Queue::~CDS_Queue() {
    Clear();
    if (m_slots != nullptr) MemoryManager::Release(m_slots);
}

// The queue's slot count; storage kept from before keeps its contents.
void CDS_Queue::SetSlotCount(int32_t slots) {
    DsSlots_Grow(m_slots, &m_allocated, slots);
    m_slotCount = slots;
}

void CDS_Queue::ReleaseAll() {
    if (m_slots != nullptr) DsSlots_FreeValues(m_slots, m_allocated);
}

void CDS_Queue::Enqueue(const ScriptValue& value) {
    // The value may be a slot of this queue, and growing moves them.
    ScriptValue copy(value);
    if (m_tail >= m_slotCount) SetSlotCount(m_tail + 16);
    m_slots[m_tail] = copy;
    ++m_tail;
}

const ScriptValue* CDS_Queue::Dequeue() {
    if (m_head == m_tail) return nullptr;
    const int32_t taken = m_head++;
    if (m_head > kCompactAfter && m_head > m_tail / 2) {
        const int32_t live = m_tail - m_head;
        for (int32_t i = 0; i < live; ++i)
            m_slots[i] = m_slots[m_head + i];
        m_tail = live;
        m_head = 0;
        // The taken slot lies at or past the new tail: compaction never
        // wrote it, so it still holds the dequeued value.
    }
    return &m_slots[taken];
}

void CDS_Queue::Clear() {
    m_head = 0;
    m_tail = 0;
    if (m_slots != nullptr) DsSlots_FreeValues(m_slots, m_slotCount);
    m_slotCount = 0;
}

void CDS_Queue::Assign(const CDS_Queue* source) {
    if (source == this) return;
    if (source == nullptr) {
        Clear();
        return;
    }
    ReleaseAll();
    m_head = source->m_head;
    m_tail = source->m_tail;
    SetSlotCount(source->m_slotCount);
    for (int32_t i = 0; i < m_slotCount; ++i)
        m_slots[i] = source->m_slots[i];
}

std::string CDS_Queue::WriteToString() const {
    CMemoryStream stream(0);
    stream.WriteInt32(kDsQueueVersions.written);
    stream.WriteInt32(m_tail);
    stream.WriteInt32(m_head);
    stream.WriteInt32(m_slotCount);
    for (int32_t i = 0; i < m_slotCount; ++i)
        DS_WriteValue(stream, m_slots[i]);
    return DS_StreamText(stream);
}

bool CDS_Queue::ReadFromString(const char* text, bool legacy) {
    DsTextReader reader(text);
    if (!reader.ReadVersion(kDsQueueVersions, legacy)) return false;
    CMemoryStream& stream = reader.Stream();
    const int32_t tail = stream.ReadInt32();
    const int32_t head = stream.ReadInt32();
    int32_t n = 0;
    std::vector<ScriptValue> values;
    if (reader.ReadCount(&n)) {
        values.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n && !reader.Damaged(); ++i)
            reader.ReadValue(&values[static_cast<size_t>(i)]);
    }
    // Head and tail are taken as they stand only when they fit the slots.
    if (reader.Damaged() || head < 0 || head > tail || tail > n) {
        g_DebugConsole->Output("ds_queue_read: the text's head, tail or slot count do not fit; queue unchanged\n");
        return false;
    }
    Clear();
    SetSlotCount(n);
    for (int32_t i = 0; i < n; ++i)
        m_slots[i] = values[static_cast<size_t>(i)];
    m_head = head;
    m_tail = tail;
    return true;
}

void CDS_Queue::GCMark(uint32_t* bitmap, int32_t bits) const {
    DsSlots_GCMark(m_slots, m_slotCount, bitmap, bits);
}

void CDS_Queue::GCCollect(GCObjectList* list) const {
    DsSlots_GCCollect(m_slots, m_slotCount, list);
}

void CDS_Queue::VisitObjects(IGCRootVisitor& visitor) const {
    DsSlots_Visit(m_slots, m_slotCount, visitor);
}
