// The runner's pointer array {length, count, growth step, items} behind the
// variable name lists. This instantiation does not own its elements: the
// names are freed by whoever stored them.
//
// Must stay true: count never exceeds length; slots at or past count are
// null; items come from the memory manager; no slot below the free-slot
// search's start is null (the search starts there instead of at 0, so
// filling n names costs n steps, not n * n / 2).
#pragma once

#include <cstdint>
#include <cstring>

#include "base/MemoryManager.h"

template <typename T> class cARRAY_CLASS {
public:
    explicit cARRAY_CLASS(int32_t growthStep = 8) : m_growth(growthStep) {}
    ~cARRAY_CLASS() { SetLength(0); }
    cARRAY_CLASS(const cARRAY_CLASS&) = delete;
    cARRAY_CLASS& operator=(const cARRAY_CLASS&) = delete;

    int32_t Length() const { return m_length; }
    int32_t Count() const { return m_count; }
    T* Get(int32_t i) const { return (i >= 0 && i < m_length) ? m_items[i] : nullptr; }

    void SetLength(int32_t n) {
        if (n == m_length) return;
        if (n <= 0) {
            MemoryManager::Release(m_items);
            m_items = nullptr;
            m_length = 0;
            m_count = 0;
            m_searchFrom = 0;
            return;
        }
        m_items = static_cast<T**>(MemoryManager::Resize(m_items, sizeof(T*) * static_cast<size_t>(n),
                                                         "Files/Platform/cARRAY_CLASS", 0));
        if (n > m_length) memset(m_items + m_length, 0, sizeof(T*) * static_cast<size_t>(n - m_length));
        m_length = n;
        if (m_count > n) m_count = n;
        if (m_searchFrom > n) m_searchFrom = n;
    }
    // Stores at i, growing the array to hold it; count covers i afterwards.
    void Set(int32_t i, T* item) {
        if (i < 0) return;
        if (i >= m_length) SetLength(i + 1);
        m_items[i] = item;
        if (i + 1 > m_count) m_count = i + 1;
        if (item == nullptr && i < m_searchFrom) m_searchFrom = i;
    }
    // The first empty slot below the count, else one past it, growing by
    // the growth step.
    int32_t AddInFreeSlot(T* item) {
        int32_t i = m_searchFrom;
        while (i < m_count && m_items[i] != nullptr)
            ++i;
        if (i >= m_length) SetLength(m_length + (m_growth > 0 ? m_growth : 1));
        m_items[i] = item;
        if (i + 1 > m_count) m_count = i + 1;
        if (item != nullptr) m_searchFrom = i + 1;
        return i;
    }

private:
    int32_t m_length = 0;
    int32_t m_count = 0;
    int32_t m_growth;
    int32_t m_searchFrom = 0;
    T** m_items = nullptr;
};
