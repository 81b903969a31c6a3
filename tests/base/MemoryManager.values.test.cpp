// The memory manager: pool selection, headed and aligned blocks, growth-only
// resizing, ownership tests, failure reporting and use from many threads.
#include "base/MemoryManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

#define ALLOC(n) MemoryManager::Allocate((n), __FILE__, __LINE__, false)

uint32_t WordBefore(const void* p, int back) {
    uint32_t w;
    std::memcpy(&w, static_cast<const uint8_t*>(p) - back, 4);
    return w;
}

bool AllZero(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != 0) return false;
    return true;
}

TEST(MemoryManager, SizesPickTheirPool) {
    struct Case {
        size_t size;
        bool pooled;
        size_t capacity;
    };
    const Case cases[] = {
        {1, true, 8},         {8, true, 8},          {9, true, 16},           {16, true, 16},
        {17, true, 32},       {33, true, 64},        {65, true, 128},         {129, true, 256},
        {257, true, 512},     {512, true, 512},      {513, false, 513},       {16383, false, 16383},
        {16384, true, 16384}, {16385, false, 16385}, {100000, false, 100000},
    };
    for (const Case& c : cases) {
        void* p = ALLOC(c.size);
        ASSERT_NE(p, nullptr) << c.size;
        EXPECT_EQ(MemoryManager::IsPoolBlock(p), c.pooled) << c.size;
        EXPECT_EQ(MemoryManager::IsOwnBlock(p), !c.pooled) << c.size;
        EXPECT_EQ(MemoryManager::BlockCapacity(p), c.capacity) << c.size;
        if (c.pooled) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.capacity, 0u) << c.size;
        }
        std::memset(p, 0xEE, c.size);
        MemoryManager::Release(p);
    }
}

TEST(MemoryManager, ZeroSizeGivesNothing) {
    EXPECT_EQ(ALLOC(0), nullptr);
    EXPECT_EQ(MemoryManager::AllocateAligned(0, 64, __FILE__, __LINE__, true), nullptr);
    MemoryManager::Release(nullptr);
}

TEST(MemoryManager, HeadedBlocksCarryTheirHeaderAndAreCounted) {
    int64_t bytes = MemoryManager::TotalHeadedBytes();
    int64_t blocks = MemoryManager::HeadedBlockCount();
    void* p = ALLOC(1000);
    EXPECT_EQ(WordBefore(p, 32), 0u);
    EXPECT_EQ(WordBefore(p, 28), 1000u);
    EXPECT_EQ(WordBefore(p, 24), MemoryManager::kHeadedMarker1);
    EXPECT_EQ(WordBefore(p, 20), MemoryManager::kHeadedMarker2);
    EXPECT_EQ(MemoryManager::TotalHeadedBytes(), bytes + 1000);
    EXPECT_EQ(MemoryManager::HeadedBlockCount(), blocks + 1);
    MemoryManager::Release(p);
    EXPECT_EQ(MemoryManager::TotalHeadedBytes(), bytes);
    EXPECT_EQ(MemoryManager::HeadedBlockCount(), blocks);
}

// A thread's released headed blocks come back only for a block of the very
// same size (a larger one is a block of its own, whole: the address
// sanitizer sees every byte written), with their header as a new block's;
// headers start on 64-byte boundaries. A thread that ends holding a block
// leaves it counted, and its release by another thread brings the totals
// back.
TEST(MemoryManager, ReleasedHeadedBlocksServeTheirSizeOnlyAndEndedThreadsStayCounted) {
    const int64_t bytes = MemoryManager::TotalHeadedBytes();
    const int64_t blocks = MemoryManager::HeadedBlockCount();
    void* p = ALLOC(4096);
    std::memset(p, 1, 4096);
    MemoryManager::Release(p);
    auto* larger = static_cast<uint8_t*>(ALLOC(8000));
    std::memset(larger, 2, 8000);
    EXPECT_EQ(WordBefore(larger, 28), 8000u);
    void* same = ALLOC(4096);
    EXPECT_EQ(WordBefore(same, 28), 4096u);
    EXPECT_EQ(WordBefore(same, 24), MemoryManager::kHeadedMarker1);
    EXPECT_TRUE(MemoryManager::IsOwnBlock(same));
    for (const void* block : {static_cast<const void*>(larger), static_cast<const void*>(same)})
        EXPECT_EQ((reinterpret_cast<uintptr_t>(block) - MemoryManager::kHeaderBytes) % 64, 0u);
    void* fromThread = nullptr;
    std::thread([&fromThread] {
        fromThread = ALLOC(5000);
        MemoryManager::Release(ALLOC(6000));
    }).join();
    EXPECT_EQ(MemoryManager::TotalHeadedBytes(), bytes + 8000 + 4096 + 5000);
    EXPECT_EQ(MemoryManager::HeadedBlockCount(), blocks + 3);
    for (void* block : {static_cast<void*>(larger), same, fromThread})
        MemoryManager::Release(block);
    EXPECT_EQ(MemoryManager::TotalHeadedBytes(), bytes);
    EXPECT_EQ(MemoryManager::HeadedBlockCount(), blocks);
}

// Blocks of sizes a thread no longer asks for do not keep the size it
// does ask for out of its released blocks: with the cache full of other
// sizes, a block of the size in use released and asked for again is the
// very same block (the heap would hand out another: the sanitizer build
// holds freed blocks back).
TEST(MemoryManager, ReleasedHeadedBlocksOfSizesInUseOutliveOlderOnes) {
    const int64_t blocks = MemoryManager::HeadedBlockCount();
    for (size_t size : {1000, 2000, 3000, 5000, 6000})
        MemoryManager::Release(ALLOC(size));
    // A size no other test asks for, so none is cached from before.
    void* p = ALLOC(4040);
    MemoryManager::Release(p);
    void* again = ALLOC(4040);
    EXPECT_EQ(again, p);
    EXPECT_EQ(MemoryManager::HeadedBlockCount(), blocks + 1);
    MemoryManager::Release(again);
    EXPECT_EQ(MemoryManager::HeadedBlockCount(), blocks);
}

TEST(MemoryManager, ZeroFillClearsReusedBlocks) {
    for (size_t size : {24, 700, 16384}) {
        void* dirty = ALLOC(size);
        std::memset(dirty, 0xAB, size);
        MemoryManager::Release(dirty);
        void* clean = MemoryManager::Allocate(size, __FILE__, __LINE__, true);
        EXPECT_TRUE(AllZero(clean, size)) << size;
        MemoryManager::Release(clean);
    }
}

TEST(MemoryManager, ResizeOnlyGrows) {
    auto* p = static_cast<uint8_t*>(ALLOC(16));
    for (int i = 0; i < 16; ++i)
        p[i] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(MemoryManager::Resize(p, 12, __FILE__, __LINE__), p);
    EXPECT_EQ(MemoryManager::Resize(p, 0, __FILE__, __LINE__), p);

    auto* grown = static_cast<uint8_t*>(MemoryManager::Resize(p, 17, __FILE__, __LINE__));
    ASSERT_NE(grown, p);
    EXPECT_TRUE(MemoryManager::IsPoolBlock(grown));
    EXPECT_EQ(MemoryManager::BlockCapacity(grown), 32u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(grown[i], i + 1);
    EXPECT_TRUE(AllZero(grown + 16, 16));

    // From a pool into a headed block and on to a bigger headed block.
    auto* big = static_cast<uint8_t*>(MemoryManager::Resize(grown, 4000, __FILE__, __LINE__));
    EXPECT_TRUE(MemoryManager::IsOwnBlock(big));
    EXPECT_EQ(big[15], 16);
    EXPECT_TRUE(AllZero(big + 16, 4000 - 16));
    EXPECT_EQ(MemoryManager::Resize(big, 3000, __FILE__, __LINE__), big);
    big[3999] = 7;
    auto* bigger = static_cast<uint8_t*>(MemoryManager::Resize(big, 9000, __FILE__, __LINE__));
    EXPECT_EQ(bigger[3999], 7);
    EXPECT_TRUE(AllZero(bigger + 4000, 5000));
    EXPECT_EQ(MemoryManager::BlockCapacity(bigger), 9000u);
    MemoryManager::Release(bigger);

    void* fresh = MemoryManager::Resize(nullptr, 40, __FILE__, __LINE__);
    EXPECT_TRUE(AllZero(fresh, 40));
    MemoryManager::Release(fresh);
}

TEST(MemoryManager, ResizeHeldStoresTheNewBlock) {
    int* held = nullptr;
    MemoryManager::ResizeHeld(held, 4 * sizeof(int), __FILE__, __LINE__);
    ASSERT_NE(held, nullptr);
    held[3] = 42;
    MemoryManager::ResizeHeld(held, 1000 * sizeof(int), __FILE__, __LINE__);
    EXPECT_EQ(held[3], 42);
    EXPECT_EQ(held[999], 0);
    MemoryManager::Release(held);
}

TEST(MemoryManager, AlignedBlocksAreZeroedAndOwned) {
    for (size_t alignment : {8, 16, 64, 256, 4096}) {
        // Dirty the heap first so zero filling is actually observed.
        void* dirty = ALLOC(5000);
        std::memset(dirty, 0xCD, 5000);
        MemoryManager::Release(dirty);

        int64_t blocks = MemoryManager::HeadedBlockCount();
        void* p = MemoryManager::AllocateAligned(100, alignment, __FILE__, __LINE__, true);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u) << alignment;
        EXPECT_TRUE(AllZero(p, 100)) << alignment;
        EXPECT_TRUE(MemoryManager::IsOwnBlock(p)) << alignment;
        EXPECT_FALSE(MemoryManager::IsPoolBlock(p));
        EXPECT_GE(MemoryManager::BlockCapacity(p), 100u);
        EXPECT_EQ(MemoryManager::HeadedBlockCount(), blocks + 1);
        MemoryManager::Release(p);
        EXPECT_EQ(MemoryManager::HeadedBlockCount(), blocks) << alignment;
    }
    EXPECT_EQ(MemoryManager::AllocateAligned(100, 48, __FILE__, __LINE__, false), nullptr);
}

TEST(MemoryManager, AlignedBlocksGrowThroughResize) {
    auto* p = static_cast<uint8_t*>(MemoryManager::AllocateAligned(64, 128, __FILE__, __LINE__, true));
    size_t capacity = MemoryManager::BlockCapacity(p);
    std::memset(p, 5, capacity);
    auto* q = static_cast<uint8_t*>(MemoryManager::Resize(p, capacity + 1, __FILE__, __LINE__));
    EXPECT_EQ(q[capacity - 1], 5);
    EXPECT_EQ(q[capacity], 0);
    MemoryManager::Release(q);
}

TEST(MemoryManager, ForeignBlocksGoBackToTheSystemHeap) {
    // Small, page-straddling and mmap-sized blocks from the system heap.
    for (size_t size : {1, 24, 4000, 1 << 20}) {
        void* p = std::malloc(size);
        EXPECT_FALSE(MemoryManager::IsOwnBlock(p));
        EXPECT_FALSE(MemoryManager::IsPoolBlock(p));
        EXPECT_EQ(MemoryManager::BlockCapacity(p), 0u);
        MemoryManager::Release(p); // the sanitizer build reports a leak or bad free if this is wrong
    }
    EXPECT_FALSE(MemoryManager::IsOwnBlock(nullptr));
}

TEST(MemoryManager, PagesAreFoundAcrossManyPages) {
    // 16,384-byte blocks come 15 to a page: this makes more pages than the
    // registry's first capacity.
    std::vector<void*> blocks;
    for (int i = 0; i < 15 * 20; ++i)
        blocks.push_back(ALLOC(16384));
    for (void* p : blocks) {
        EXPECT_TRUE(MemoryManager::IsPoolBlock(p));
        EXPECT_EQ(MemoryManager::BlockCapacity(p), 16384u);
    }
    for (void* p : blocks)
        MemoryManager::Release(p);
    MemoryManager::CheckBuckets();
    EXPECT_FALSE(MemoryManager::BucketFaultNoted());
}

std::string g_lastFailure;
void NoteFailure(const char* message, bool fatal) {
    g_lastFailure = std::string(fatal ? "F:" : "N:") + message;
}

TEST(MemoryManager, FailedAllocationsAreReported) {
    MemoryManager::SetOutOfMemoryCallback(NoteFailure);
    size_t huge = SIZE_MAX - 40;
    EXPECT_EQ(ALLOC(huge), nullptr);
    EXPECT_EQ(g_lastFailure,
              "F:Memory allocation failed: Attempting to allocate " + std::to_string(huge) + " bytes\n");
    g_lastFailure.clear();
    EXPECT_EQ(MemoryManager::AllocateAligned(huge, 64, __FILE__, __LINE__, false), nullptr);
    EXPECT_EQ(g_lastFailure, "") << "aligned allocations do not report";
    // A failed resize leaves the old block as it was.
    auto* p = static_cast<uint8_t*>(ALLOC(600));
    p[0] = 9;
    EXPECT_EQ(MemoryManager::Resize(p, huge, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(p[0], 9);
    EXPECT_TRUE(MemoryManager::IsOwnBlock(p));
    MemoryManager::Release(p);
    MemoryManager::SetOutOfMemoryCallback(nullptr);
}

TEST(MemoryManager, DumpTotalReportsHeadedBytes) {
    testing::internal::CaptureStdout();
    MemoryManager::DumpTotal();
    std::string out = testing::internal::GetCapturedStdout();
    long total = static_cast<long>(MemoryManager::TotalHeadedBytes());
    char expected[128];
    std::snprintf(expected, sizeof expected, "Total memory used = %ld(0x%08lx) bytes\n", total, total);
    EXPECT_EQ(out, expected);
}

TEST(MemoryManagerDeathTest, StopsOnMisuseAndExhaustion) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    void* foreign = std::malloc(64);
    EXPECT_DEATH(MemoryManager::Resize(foreign, 128, __FILE__, __LINE__), "");
    std::free(foreign);
    EXPECT_EXIT(MemoryManager::OutOfMemoryStop(123), testing::ExitedWithCode(255), "");
    EXPECT_DEATH(
        {
            // A free list that leads outside the pool's pages.
            void* p = ALLOC(48);
            MemoryManager::Release(p);
            static uint8_t elsewhere[64];
            void* link = elsewhere;
            std::memcpy(p, &link, sizeof link);
            MemoryManager::CheckBuckets();
        },
        "");
}

// Blocks made on one thread and given back on another go to the pool the
// other thread takes from; a thread that ends hands its cached blocks back.
TEST(MemoryManager, BlocksCrossThreadsAndComeBackWhenAThreadEnds) {
    std::vector<void*> blocks;
    for (int i = 0; i < 5000; ++i) {
        void* p = ALLOC(24 + (i % 3) * 100);
        std::memset(p, 0x5C, 24);
        blocks.push_back(p);
    }
    std::thread releaser([&blocks] {
        for (void* p : blocks)
            MemoryManager::Release(p);
    });
    releaser.join();
    std::thread taker([] {
        std::vector<void*> mine;
        for (int i = 0; i < 5000; ++i) {
            mine.push_back(MemoryManager::Allocate(24, __FILE__, __LINE__, true));
            EXPECT_TRUE(AllZero(mine.back(), 32));
            EXPECT_TRUE(MemoryManager::IsPoolBlock(mine.back()));
        }
        for (void* p : mine)
            MemoryManager::Release(p);
        MemoryManager::CheckBuckets();
    });
    taker.join();
    MemoryManager::CheckBuckets();
    EXPECT_FALSE(MemoryManager::BucketFaultNoted());
    // The pool a block belongs to answers for any address inside it.
    void* p = ALLOC(64);
    EXPECT_TRUE(MemoryManager::PageOwner(p) != nullptr);
    EXPECT_EQ(MemoryManager::PageOwner(static_cast<uint8_t*>(p) + 63), MemoryManager::PageOwner(p));
    int local = 0;
    EXPECT_EQ(MemoryManager::PageOwner(&local), nullptr);
    MemoryManager::Release(p);
}

TEST(MemoryManager, ManyThreadsShareThePools) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 4000;
    std::atomic<int> mismatches{0};
    int64_t bytesBefore = MemoryManager::TotalHeadedBytes();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &mismatches] {
            std::vector<std::pair<uint8_t*, size_t>> held;
            uint32_t x = 0x9E3779B9u * static_cast<uint32_t>(t + 1);
            for (int i = 0; i < kRounds; ++i) {
                x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                size_t size = (x % 7 == 0) ? 513 + x % 3000 : 1 + x % 512;
                if (x % 31 == 0) size = 16384;
                auto* p = static_cast<uint8_t*>(MemoryManager::Allocate(size, __FILE__, __LINE__, false));
                std::memset(p, t + 1, size);
                held.emplace_back(p, size);
                if (held.size() > 64 || (x & 1)) {
                    auto [q, n] = held[x % held.size()];
                    for (size_t k = 0; k < n; ++k)
                        if (q[k] != t + 1) {
                            ++mismatches;
                            break;
                        }
                    if (x & 2) {
                        auto* r =
                            static_cast<uint8_t*>(MemoryManager::Resize(q, n + 100, __FILE__, __LINE__));
                        std::memset(r, t + 1, n + 100);
                        held[x % held.size()] = {r, n + 100};
                    } else {
                        MemoryManager::Release(q);
                        held[x % held.size()] = held.back();
                        held.pop_back();
                    }
                }
            }
            for (auto [q, n] : held)
                MemoryManager::Release(q);
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(MemoryManager::TotalHeadedBytes(), bytesBefore);
    MemoryManager::CheckBuckets();
}

} // namespace
