// The queue: the script's first-in, first-out list of values, addressed by
// a queue index from the registry. One slot array with a head and a tail;
// it is compacted only now and then, so dead slots keep what they last held.
//
// What must stay true:
//  - 0 <= head <= tail <= slotCount <= allocated; the live values are slots
//    head .. tail - 1, oldest first;
//  - every slot below slotCount is the queue's own, dead ones included: the
//    text form writes them, a copy copies them and the collector sees them;
//  - slots from slotCount up to allocated are storage kept after a clear:
//    undefined or real 0, owning nothing;
//  - the array never shrinks while the queue lives.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Code/ScriptValue.h"

struct GCObjectList;
class IGCRootVisitor;

class CDS_Queue {
public:
    CDS_Queue() = default;
    virtual ~CDS_Queue();
    CDS_Queue(const CDS_Queue&) = delete;
    CDS_Queue& operator=(const CDS_Queue&) = delete;

    void Enqueue(const ScriptValue& value);
    // The slot taken from the head, or null when empty. Valid until the next
    // operation on the queue: callers copy it out at once.
    const ScriptValue* Dequeue();
    const ScriptValue* Head() const { return m_head < m_tail ? &m_slots[m_head] : nullptr; }
    const ScriptValue* Tail() const { return m_head < m_tail ? &m_slots[m_tail - 1] : nullptr; }
    int32_t Size() const { return m_tail - m_head; }
    bool Empty() const { return m_head == m_tail; }
    void Clear();
    void Assign(const CDS_Queue* source);
    std::string WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);

    int32_t HeadIndex() const { return m_head; }
    int32_t TailIndex() const { return m_tail; }
    int32_t SlotCount() const { return m_slotCount; }
    // Slot i below the slot count, live or dead; null outside.
    ScriptValue* Slot(int32_t i) const { return i >= 0 && i < m_slotCount ? &m_slots[i] : nullptr; }

    void GCMark(uint32_t* bitmap, int32_t bits) const;
    void GCCollect(GCObjectList* list) const;
    void VisitObjects(IGCRootVisitor& visitor) const;

private:
    void SetSlotCount(int32_t slots);
    void ReleaseAll();

    int32_t m_tail = 0;
    int32_t m_head = 0;
    int32_t m_slotCount = 0;
    int32_t m_allocated = 0;
    ScriptValue* m_slots = nullptr;
};
