// The list: the script's dynamic array of values, addressed by a list index
// from the registry.
//
// What must stay true:
//  - 0 <= count <= capacity <= the slots allocated; slots at and past count
//    hold a dead value that owns nothing (real 0 in storage never used or
//    vacated by a delete, undefined in storage emptied by a clear, even where
//    a read or a copy has since lowered the capacity), and setting past the
//    end makes them live again as they are;
//  - a live element is a copy of what was stored, its kind word whole, marks
//    included; a marked element owns the nested list or map it named when it
//    came in or was marked (DsNested), which Clear and the destructor destroy
//    and nothing else does;
//  - the element storage never shrinks while the list lives.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Code/ScriptValue.h"
#include "engine/Function/Function_DS_Registry.h"

struct GCObjectList;
class IGCRootVisitor;

class CDS_List {
public:
    CDS_List() = default;
    virtual ~CDS_List();
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;

    void Add(const ScriptValue& value);
    // Before the element at position; position = count appends; others do
    // nothing.
    void Insert(int32_t position, const ScriptValue& value);
    void Delete(int32_t position);
    void Replace(int32_t position, const ScriptValue& value);
    // Stores at position (>= 0), extending the list; previous, when given,
    // receives the element as it stood.
    void Set(int32_t position, const ScriptValue& value, ScriptValue* previous);
    // The element in place, or null outside 0..count - 1.
    ScriptValue* GetValue(int32_t position) const {
        return static_cast<uint32_t>(position) < static_cast<uint32_t>(m_count) ? &m_items[position] : nullptr;
    }
    // First position whose element compares equal within the precision; -1.
    int32_t Find(const ScriptValue& value) const;
    int32_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    int32_t Capacity() const { return m_capacity; }
    void Clear();
    bool Clearing() const { return m_clearing; }
    // A mark was set on an element in place (ds_list_mark_as_list and
    // _map): the structure it names now is the one the list owns.
    void NoteMarked(const ScriptValue& element) { m_nested.Note(element); }
    void Assign(const CDS_List* source);
    void Sort(bool ascending);
    void Shuffle();
    std::string WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);

    // Every object value held, for the collector.
    void GCMark(uint32_t* bitmap, int32_t bits) const;
    void GCCollect(GCObjectList* list) const;
    void VisitObjects(IGCRootVisitor& visitor) const;

private:
    void GrowTo(int32_t slots);
    void NoteIfMarked(const ScriptValue& element);

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    ScriptValue* m_items = nullptr;
    // Slots of storage in m_items; at least m_capacity.
    int32_t m_allocated = 0;
    bool m_clearing = false;
    DsNested m_nested;
};
