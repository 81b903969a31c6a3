// The priority queue: entries of a value and a priority, kept unsorted in
// two parallel slot arrays and searched linearly, addressed by an index from
// the registry. Every comparison is ScriptValue_Compare with the
// data-structure precision, so priorities of any kind mix.
//
// What must stay true:
//  - 0 <= count <= capacity, one capacity for both arrays; entries are
//    positions 0 .. count - 1 in the order of adding, until a removal moves
//    the last entry into the hole;
//  - among equal priorities the lowest position wins;
//  - dead slots (count and beyond) are never read as entries and never
//    written by the text form; each holds its own reference to what it
//    holds (a copy left by a delete by value, or nothing) and is the owner
//    of no array.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Code/ScriptValue.h"

struct GCObjectList;
class IGCRootVisitor;

class CDS_Priority {
public:
    CDS_Priority() = default;
    virtual ~CDS_Priority();
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;

    void Add(const ScriptValue& value, const ScriptValue& priority);
    // The value of the entry with the greatest (least) priority; null when
    // empty.
    const ScriptValue* FindMax() const;
    const ScriptValue* FindMin() const;
    // The priority of the first entry whose value is equal; null for none.
    const ScriptValue* FindPriority(const ScriptValue& value) const;
    void ChangePriority(const ScriptValue& value, const ScriptValue& priority);
    void DeleteValue(const ScriptValue& value);
    // Copies the value of the greatest (least) entry into out and removes
    // the entry; out is the real 0 when empty.
    void DeleteMax(ScriptValue* out);
    void DeleteMin(ScriptValue* out);
    int32_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    int32_t Capacity() const { return m_capacity; }
    void Clear();
    void Assign(const CDS_Priority* source);
    std::string WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);

    // Entry i's slots, or null outside 0 .. count - 1.
    ScriptValue* ValueAt(int32_t i) const { return i >= 0 && i < m_count ? &m_values[i] : nullptr; }
    ScriptValue* PriorityAt(int32_t i) const { return i >= 0 && i < m_count ? &m_priorities[i] : nullptr; }

    void GCMark(uint32_t* bitmap, int32_t bits) const;
    void GCCollect(GCObjectList* list) const;
    void VisitObjects(IGCRootVisitor& visitor) const;

private:
    int32_t Best(int32_t sign) const;
    int32_t FirstEqual(const ScriptValue& value) const;
    void DeleteBest(int32_t sign, ScriptValue* out);
    void Drop();

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    ScriptValue* m_values = nullptr;
    ScriptValue* m_priorities = nullptr;
};
