// The stack: the script's last-in, first-out list of values, addressed by a
// stack index from the registry.
//
// What must stay true:
//  - 0 <= count <= capacity; the elements are slots 0 .. count - 1, bottom
//    to top, and each owns its value;
//  - slots at and past count are real 0 and own nothing: a pop hands the
//    caller a copy of its slot's value and releases the slot at once;
//  - storage grows by 16 slots at a time and shrinks only through clear,
//    read, copy or destroy.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Code/ScriptValue.h"

struct GCObjectList;
class IGCRootVisitor;

class CDS_Stack {
public:
    CDS_Stack() = default;
    virtual ~CDS_Stack();
    CDS_Stack(const CDS_Stack&) = delete;
    CDS_Stack& operator=(const CDS_Stack&) = delete;

    void Clear();
    void Push(const ScriptValue& value);
    // Copies the top value into out (released first) and lets the slot go;
    // false when empty.
    bool Pop(ScriptValue* out);
    // The top slot, or null when empty.
    const ScriptValue* Top() const { return m_count > 0 ? &m_storage[m_count - 1] : nullptr; }
    bool Empty() const { return m_count == 0; }
    int32_t Size() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }
    // The element at a position from the bottom, or null.
    ScriptValue* At(int32_t position) const {
        return position >= 0 && position < m_count ? &m_storage[position] : nullptr;
    }
    void Assign(const CDS_Stack* source);
    std::string WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);

    void GCMark(uint32_t* bitmap, int32_t bits) const;
    void GCCollect(GCObjectList* list) const;
    void VisitObjects(IGCRootVisitor& visitor) const;

private:
    void Drop();

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    ScriptValue* m_storage = nullptr;
};
