// Fixed-size block pools. A bucket owns pages taken from the system heap;
// each page is carved into equal blocks that live on one free list, linked
// through their first word. Pages are never given back, so a pointer into a
// page stays attributable to its bucket for the life of the process: every
// page is entered in the memory manager's page registry when it is made.
//
// Page layout (64-bit): [next page][owning bucket], then kPage + kBlock bytes
// filled with 0x78; blocks start at the first multiple of kBlock at or after
// the end of those two words, kPage / kBlock - 1 of them. The page is taken
// at a chunk-aligned address and rounded up to whole chunks (the memory
// manager's page registry works in chunks); the rounding is never touched.
//
// A bucket is not locked itself: the memory manager's buckets are only used
// under "MemoryManagerMutex" (the blocks in its threads' caches count as in
// use), and other owners must serialise their own.
#pragma once

#include "base/MemoryManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

class CBucketBase {
public:
    virtual void Reset() = 0;
    virtual void Check() = 0;
    virtual size_t BlockSize() const = 0;
    virtual bool Free(void* block) = 0;

protected:
    ~CBucketBase() = default;
};

// kFlag is 1 for the memory manager's own pools and 0 for the ones the script
// runtime keeps for itself; both share this class.
template <size_t kBlock, size_t kPage, int kFlag> class CBucket final : public CBucketBase {
    static_assert(kBlock >= sizeof(void*) && (kBlock & (kBlock - 1)) == 0, "block must hold a link");
    static_assert(kPage / kBlock >= 2, "a page holds at least one block");

public:
    static constexpr size_t kPageHeader = 2 * sizeof(void*);
    static constexpr size_t kBlocksPerPage = kPage / kBlock - 1;

    void Reset() override {
        m_pages = nullptr;
        m_free = nullptr;
        m_inUse = 0;
        m_freeCount = 0;
    }

    void Check() override {
        for (void* block = m_free; block; block = Link(block)) {
            if (!InOwnPage(block)) {
                MemoryManager::NoteBucketFault();
                std::abort();
            }
        }
    }

    size_t BlockSize() const override { return kBlock; }

    bool Free(void* block) override {
        Link(block) = m_free;
        m_free = block;
        --m_inUse;
        ++m_freeCount;
        return true;
    }

    // Pops a block, making a new page first when the free list is empty.
    void* Alloc() {
        if (!m_free && !AddPage()) return nullptr;
        void* block = m_free;
        m_free = Link(block);
        ++m_inUse;
        --m_freeCount;
        return block;
    }

    // Adds a page now, whatever the free list holds.
    bool Grow() { return AddPage(); }

    int64_t InUse() const { return m_inUse; }
    int64_t FreeCount() const { return m_freeCount; }

private:
    static void*& Link(void* block) { return *static_cast<void**>(block); }

    bool InOwnPage(const void* block) const {
        auto address = reinterpret_cast<uintptr_t>(block);
        for (uint8_t* page = m_pages; page; page = *reinterpret_cast<uint8_t**>(page)) {
            auto first = reinterpret_cast<uintptr_t>(page) + kPageHeader;
            if (address >= first && address < first + kPage) return true;
        }
        return false;
    }

    bool AddPage() {
        constexpr size_t kTotal = kPageHeader + kPage + kBlock;
        constexpr size_t kChunk = MemoryManager::kPageChunk;
        constexpr size_t kAllocated = (kTotal + kChunk - 1) / kChunk * kChunk;
        auto* page = static_cast<uint8_t*>(std::aligned_alloc(kChunk, kAllocated));
        if (!page) return false;
        reinterpret_cast<void**>(page)[0] = m_pages;
        reinterpret_cast<void**>(page)[1] = static_cast<CBucketBase*>(this);
        std::memset(page + kPageHeader, 0x78, kPage + kBlock);

        auto base = reinterpret_cast<uintptr_t>(page) + kPageHeader;
        uintptr_t first = (base + kBlock - 1) / kBlock * kBlock;
        // Pushed from the last block down so the page is handed out in address order.
        for (size_t i = kBlocksPerPage; i-- > 0;) {
            void* block = reinterpret_cast<void*>(first + i * kBlock);
            Link(block) = m_free;
            m_free = block;
        }
        m_freeCount += kBlocksPerPage;
        m_pages = page;
        MemoryManager::RegisterPage(page, page + kAllocated - 1, this);
        MemoryManager::OnBucketPageAlloc(kBlock, kPage);
        return true;
    }

    uint8_t* m_pages = nullptr;
    void* m_free = nullptr;
    int64_t m_inUse = 0;
    int64_t m_freeCount = 0;
};
