// The runner's allocator: eight fixed-size pools, headed system-heap blocks,
// aligned blocks inside headed blocks, the page registry and statistics.
//
// What must stay true:
// - Every operation that touches the pools' own free lists, the statistics
//   of ended threads, the list of live threads' tallies or the registry's
//   writes holds "MemoryManagerMutex" (re-entrant, so Resize may call
//   Allocate). A thread's block cache and its tally are its own and are
//   touched without the lock; a headed block's header is its owner's.
// - A block in a thread's cache is a free block of that class's pool; the
//   cache goes back to the pool when it grows past its limit and when the
//   thread ends (after which the thread allocates from the pool directly).
// - The headed statistics are the counts folded in from ended threads plus
//   every live thread's tally; a block taken by one thread and released by
//   another counts up in the first and down in the second.
// - A thread keeps at most kHeadedCached released headed blocks of at most
//   kHeadedCachedLargest bytes (markers cleared, size kept) for its next
//   headed allocation of exactly that size; a block released into a full
//   cache takes the place of the oldest there, which goes back to the
//   system heap, and all go back when the thread ends.
// - A headed block's user address is never within 24 bytes of the start of a
//   memory page (headers are 64-byte aligned), so probing the header markers
//   of any pointer whose page offset is at least 24 never leaves its page.
//   Foreign pointers with a smaller offset are not probed at all.
// - Pages are never freed, so a registered chunk keeps its pool for the
//   life of the process: a reader of the registry needs no lock.
#include "base/MemoryManager.h"
#include "base/ProcessExit.h"

#include "base/Bucket.h"
#include "base/Mutex.h"

#include <atomic>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// The memory manager's own reports (misuse, pool corruption, out of
// memory) go straight to standard output, flushed: they come just before
// the process ends, when nothing above this layer can be trusted to print.
void PrintStdout(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintStdout(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

void PrintToStdout(bool /*release*/, const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void (*g_reportSink)(bool release, const char* text) = PrintToStdout;

void Report(bool release, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Report(bool release, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_reportSink(release, text);
}

constexpr size_t kHeadedAlignment = 64;
// The system heap aligns its blocks to 16 bytes: a header moved up to the
// next 64-byte boundary moves by at most this much.
constexpr size_t kHeadedSlack = kHeadedAlignment - 16;
// Header word at +24: how far the header lies from its system block's start.
constexpr size_t kHeadedShiftOffset = 24;
constexpr uint32_t kHeadedCached = 4;
constexpr size_t kHeadedCachedLargest = 16384;
constexpr uintptr_t kPageSize = 4096;
constexpr uint32_t kDistanceFlag = 0x80000000u;

constinit CBucket<8, 131072, 1> g_bucket8;
constinit CBucket<16, 262144, 1> g_bucket16;
constinit CBucket<32, 262144, 1> g_bucket32;
constinit CBucket<64, 524288, 1> g_bucket64;
constinit CBucket<128, 524288, 1> g_bucket128;
constinit CBucket<256, 1048576, 1> g_bucket256;
constinit CBucket<512, 2097152, 1> g_bucket512;
constinit CBucket<16384, 262144, 1> g_bucket16384;

// The size classes in order, their pools, and how many blocks a thread
// takes from a pool at once (it keeps at most twice that many).
constexpr int kClasses = 8;
constexpr size_t kClassBlock[kClasses] = {8, 16, 32, 64, 128, 256, 512, 16384};
constexpr uint32_t kClassBatch[kClasses] = {32, 32, 32, 32, 32, 16, 8, 2};
CBucketBase* const g_pools[kClasses] = {&g_bucket8,   &g_bucket16,  &g_bucket32,  &g_bucket64,
                                        &g_bucket128, &g_bucket256, &g_bucket512, &g_bucket16384};
// A block popped from each class's pool (a new page first when it is empty).
using PoolAlloc = void* (*)();
constexpr PoolAlloc kPoolAlloc[kClasses] = {
    [] { return g_bucket8.Alloc(); },   [] { return g_bucket16.Alloc(); },  [] { return g_bucket32.Alloc(); },
    [] { return g_bucket64.Alloc(); },  [] { return g_bucket128.Alloc(); }, [] { return g_bucket256.Alloc(); },
    [] { return g_bucket512.Alloc(); }, [] { return g_bucket16384.Alloc(); },
};

constinit std::atomic<bool> g_poolsEnabled{false};
constinit bool g_poolsInitialised = false;
constinit bool g_bucketFault = false;

constinit int64_t g_headedBytes = 0;
constinit int64_t g_headedBlocks = 0;

using OutOfMemoryCallback = void (*)(const char*, bool);
constinit OutOfMemoryCallback g_outOfMemory = nullptr;

// The smallest headed allocation that fails on this thread (0: none do).
constinit thread_local size_t t_failFrom = 0;

// Built on first use and never destroyed, so allocations made while other
// static objects are torn down still find a working lock.
Mutex& Lock() {
    alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
    static Mutex* lock = new (storage) Mutex("MemoryManagerMutex");
    return *lock;
}

// The class of a pooled size, or -1.
int PoolClass(size_t size) {
    if (size <= 8) return 0;
    if (size <= 512) return static_cast<int>(std::bit_width(size - 1)) - 3;
    return size == 16384 ? 7 : -1;
}

// --- the page registry ----------------------------------------------------------
// Two levels over 48-bit addresses: the top 16 bits pick a leaf, the next 16
// bits (64 KiB chunks) an entry of it. Leaves are made on demand and never
// freed; an entry is written once, before any block of its page exists.
struct ChunkOwner {
    CBucketBase* bucket;
    // The page's start: pages live for ever, and the registry is what keeps
    // pages of a pool that has gone reachable (for the leak checker too).
    const void* page;
    int32_t poolClass; // -1 for a pool that is not one of the classes
};
constexpr unsigned kChunkBits = 16;
constexpr unsigned kLeafBits = 16;
constexpr unsigned kAddressBits = 48;
struct RegistryLeaf {
    ChunkOwner chunks[size_t{1} << kLeafBits];
};
constinit std::atomic<RegistryLeaf*> g_registry[size_t{1} << (kAddressBits - kChunkBits - kLeafBits)] = {};

const ChunkOwner* FindOwner(const void* address) {
    const auto a = reinterpret_cast<uintptr_t>(address);
    if ((a >> kAddressBits) != 0) return nullptr;
    const RegistryLeaf* leaf = g_registry[a >> (kChunkBits + kLeafBits)].load(std::memory_order_acquire);
    if (leaf == nullptr) return nullptr;
    const ChunkOwner& owner = leaf->chunks[(a >> kChunkBits) & ((uintptr_t{1} << kLeafBits) - 1)];
    return owner.bucket != nullptr ? &owner : nullptr;
}

CBucketBase* FindBucket(const void* address) {
    const ChunkOwner* owner = FindOwner(address);
    return owner != nullptr ? owner->bucket : nullptr;
}

// --- the threads' caches -----------------------------------------------------------
enum CacheState : uint8_t {
    CACHE_NEW,    // nothing cached yet, the flush at thread end not armed
    CACHE_LIVE,   // blocks are cached here
    CACHE_CLOSED, // the thread is ending: straight to the pools
};
// Plain data, constant-initialised: reaching it costs no first-use check.
struct ThreadCache {
    void* head[kClasses];
    uint32_t count[kClasses];
    CacheState state;
    // Released headed blocks kept for this thread's next allocations.
    void* headed[kHeadedCached];
    uint32_t headedCount;
    // This thread's headed bytes and blocks (taken less given back); only
    // this thread writes them, the totals read them under the lock.
    std::atomic<int64_t> bytes, blocks;
    // The next live thread's tally, while this one is live.
    ThreadCache* nextTally;
};
constinit thread_local ThreadCache t_cache{};
// The tallies of the threads whose caches are live.
constinit ThreadCache* g_tallies = nullptr;

void*& Link(void* block) {
    return *static_cast<void**>(block);
}

// Gives n cached blocks of a class back to its pool; the lock is held.
void ReturnCached(int c, uint32_t n) {
    ThreadCache& cache = t_cache;
    for (; n > 0 && cache.head[c] != nullptr; --n) {
        void* block = cache.head[c];
        cache.head[c] = Link(block);
        --cache.count[c];
        g_pools[c]->Free(block);
    }
}

void FreeHeadedStorage(void* block);

// Empties the thread's cache when the thread ends, and folds its tally
// into the ended threads' counts.
struct CacheFlush {
    bool armed = false;
    ~CacheFlush() {
        if (!armed) return;
        std::lock_guard<Mutex> guard(Lock());
        ThreadCache& cache = t_cache;
        for (int c = 0; c < kClasses; ++c)
            ReturnCached(c, cache.count[c]);
        for (uint32_t i = 0; i < cache.headedCount; ++i)
            FreeHeadedStorage(cache.headed[i]);
        cache.headedCount = 0;
        g_headedBytes += cache.bytes.load(std::memory_order_relaxed);
        g_headedBlocks += cache.blocks.load(std::memory_order_relaxed);
        cache.bytes.store(0, std::memory_order_relaxed);
        cache.blocks.store(0, std::memory_order_relaxed);
        for (ThreadCache** at = &g_tallies; *at != nullptr; at = &(*at)->nextTally)
            if (*at == &cache) {
                *at = cache.nextTally;
                break;
            }
        cache.state = CACHE_CLOSED;
    }
};
thread_local CacheFlush t_flush;

// The first cached block (or headed block) makes the thread's flush at its
// end and enters its tally in the list; the lock is held.
void ArmCache() {
    t_flush.armed = true;
    t_cache.state = CACHE_LIVE;
    t_cache.nextTally = g_tallies;
    g_tallies = &t_cache;
}

void InitialisePools() {
    if (g_poolsInitialised) return;
    for (CBucketBase* pool : g_pools)
        pool->Reset();
    g_poolsInitialised = true;
}

// Takes a batch of the class's blocks into the thread's cache and answers
// one of them; null when the pool cannot grow.
void* RefillCache(int c) {
    std::lock_guard<Mutex> guard(Lock());
    InitialisePools();
    void* block = kPoolAlloc[c]();
    if (block == nullptr || t_cache.state == CACHE_CLOSED) return block;
    if (t_cache.state == CACHE_NEW) ArmCache();
    ThreadCache& cache = t_cache;
    for (uint32_t k = 1; k < kClassBatch[c]; ++k) {
        void* more = kPoolAlloc[c]();
        if (more == nullptr) break;
        Link(more) = cache.head[c];
        cache.head[c] = more;
        ++cache.count[c];
    }
    return block;
}

// A pool block from the thread's cache, else from its pool.
void* AllocatePooled(int c) {
    ThreadCache& cache = t_cache;
    void* block = cache.head[c];
    if (block == nullptr) return RefillCache(c);
    cache.head[c] = Link(block);
    --cache.count[c];
    return block;
}

// A pool block back into the thread's cache; past the limit half of the
// cache goes back to the pool.
void ReleasePooled(const ChunkOwner& owner, void* block) {
    ThreadCache& cache = t_cache;
    const int c = owner.poolClass;
    if (c < 0 || cache.state != CACHE_LIVE) {
        std::lock_guard<Mutex> guard(Lock());
        if (c >= 0 && cache.state == CACHE_NEW) {
            ArmCache();
        } else {
            owner.bucket->Free(block);
            return;
        }
    }
    Link(block) = cache.head[c];
    cache.head[c] = block;
    if (++cache.count[c] > 2 * kClassBatch[c]) {
        std::lock_guard<Mutex> guard(Lock());
        ReturnCached(c, kClassBatch[c]);
    }
}

void WriteWord(uint8_t* at, uint32_t word) {
    std::memcpy(at, &word, sizeof word);
}

// Reads in front of a pointer that may not be ours. The page-offset rule in
// the file comment keeps the read inside mapped memory; reading a foreign
// block's bookkeeping is intended here, so the address sanitizer skips it.
__attribute__((no_sanitize("address"))) uint32_t ProbeWord(const uint8_t* at) {
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

__attribute__((no_sanitize("address"))) uint64_t ProbeSize(const uint8_t* at) {
    uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

bool IsHeaded(const void* block) {
    auto a = reinterpret_cast<uintptr_t>(block);
    if ((a & (kPageSize - 1)) < 24 || (a & 15) != 0) return false;
    const auto* p = static_cast<const uint8_t*>(block);
    return ProbeWord(p - 24) == MemoryManager::kHeadedMarker1 &&
           ProbeWord(p - 20) == MemoryManager::kHeadedMarker2;
}

size_t HeadedSize(const void* block) {
    return static_cast<size_t>(ProbeSize(static_cast<const uint8_t*>(block) - 16));
}

// The headed block an aligned address lives in, or null.
uint8_t* AlignedOwner(const void* block, uint32_t* distanceOut) {
    auto a = reinterpret_cast<uintptr_t>(block);
    // Anything handed out by a heap has its own bookkeeping in the 16 bytes
    // before it, so these two reads stay in mapped memory.
    if (a < 8 + kPageSize || (a & 7) != 0) return nullptr;
    const auto* p = static_cast<const uint8_t*>(block);
    uint32_t distance = ProbeWord(p - 4);
    if (!(distance & kDistanceFlag) || ProbeWord(p - 8) != MemoryManager::kAlignedMarker) return nullptr;
    distance &= ~kDistanceFlag;
    if (distance > a) return nullptr;
    auto* owner = const_cast<uint8_t*>(p) - distance;
    if (!IsHeaded(owner) || HeadedSize(owner) < distance) return nullptr;
    if (distanceOut) *distanceOut = distance;
    return owner;
}

// The thread's cache ready for headed blocks: false once the thread is
// ending, when its blocks are counted in the ended threads' totals.
bool HeadedCacheLive() {
    ThreadCache& cache = t_cache;
    if (cache.state == CACHE_NEW) {
        std::lock_guard<Mutex> guard(Lock());
        ArmCache();
    }
    return cache.state == CACHE_LIVE;
}

// Counts a headed block taken (+1) or given back (-1).
void CountHeaded(int64_t blocks, size_t size) {
    const int64_t bytes = blocks * static_cast<int64_t>(size);
    if (HeadedCacheLive()) {
        ThreadCache& cache = t_cache;
        cache.bytes.store(cache.bytes.load(std::memory_order_relaxed) + bytes, std::memory_order_relaxed);
        cache.blocks.store(cache.blocks.load(std::memory_order_relaxed) + blocks, std::memory_order_relaxed);
        return;
    }
    std::lock_guard<Mutex> guard(Lock());
    g_headedBytes += bytes;
    g_headedBlocks += blocks;
}

void MarkHeaded(uint8_t* header) {
    WriteWord(header + 8, MemoryManager::kHeadedMarker1);
    WriteWord(header + 12, MemoryManager::kHeadedMarker2);
}

// A headed block of exactly this size from the thread's released ones, or null.
void* CachedHeaded(size_t size) {
    ThreadCache& cache = t_cache;
    if (cache.state != CACHE_LIVE) return nullptr;
    for (uint32_t i = cache.headedCount; i-- > 0;) {
        void* block = cache.headed[i];
        if (HeadedSize(block) != size) continue;
        cache.headed[i] = cache.headed[--cache.headedCount];
        MarkHeaded(static_cast<uint8_t*>(block) - MemoryManager::kHeaderBytes);
        return block;
    }
    return nullptr;
}

void* AllocateHeaded(size_t size) {
    if (size > SIZE_MAX - MemoryManager::kHeaderBytes - kHeadedSlack) return nullptr;
    void* block = size <= kHeadedCachedLargest ? CachedHeaded(size) : nullptr;
    if (block == nullptr) {
        void* raw = std::malloc(size + MemoryManager::kHeaderBytes + kHeadedSlack);
        if (raw == nullptr) return nullptr;
        const auto start = reinterpret_cast<uintptr_t>(raw);
        const uintptr_t at = (start + kHeadedAlignment - 1) & ~uintptr_t{kHeadedAlignment - 1};
        auto* header = static_cast<uint8_t*>(raw) + (at - start);
        uint64_t size64 = size;
        WriteWord(header + 0, 0);
        WriteWord(header + 4, static_cast<uint32_t>(size));
        MarkHeaded(header);
        std::memcpy(header + 16, &size64, sizeof size64);
        WriteWord(header + kHeadedShiftOffset, static_cast<uint32_t>(at - start));
        WriteWord(header + kHeadedShiftOffset + 4, 0);
        block = header + MemoryManager::kHeaderBytes;
    }
    CountHeaded(1, size);
    return block;
}

// The system block a headed block (live or released) lives in, given back.
void FreeHeadedStorage(void* block) {
    auto* header = static_cast<uint8_t*>(block) - MemoryManager::kHeaderBytes;
    std::free(header - ProbeWord(header + kHeadedShiftOffset));
}

void ReleaseHeaded(void* block) {
    auto* header = static_cast<uint8_t*>(block) - MemoryManager::kHeaderBytes;
    const size_t size = HeadedSize(block);
    CountHeaded(-1, size);
    // Clear the markers so a stale pointer is not taken for a live block.
    WriteWord(header + 8, 0);
    WriteWord(header + 12, 0);
    ThreadCache& cache = t_cache;
    if (size <= kHeadedCachedLargest && cache.state == CACHE_LIVE) {
        // The sizes released last are the ones asked for next: a full cache
        // gives back its oldest block rather than the one released now, so
        // blocks of sizes no longer used cannot keep a size in use out.
        if (cache.headedCount == kHeadedCached) {
            FreeHeadedStorage(cache.headed[0]);
            std::memmove(cache.headed, cache.headed + 1, (kHeadedCached - 1) * sizeof cache.headed[0]);
            --cache.headedCount;
        }
        cache.headed[cache.headedCount++] = block;
        return;
    }
    FreeHeadedStorage(block);
}

size_t CapacityLocked(const void* block) {
    if (!block) return 0;
    if (CBucketBase* bucket = FindBucket(block)) return bucket->BlockSize();
    if (IsHeaded(block)) return HeadedSize(block);
    uint32_t distance = 0;
    if (uint8_t* owner = AlignedOwner(block, &distance)) return HeadedSize(owner) - distance;
    return 0;
}

void ReportFailure(size_t size) {
    if (!g_outOfMemory) return;
    char message[1024];
    std::snprintf(message, sizeof message, "Memory allocation failed: Attempting to allocate %llu bytes\n",
                  static_cast<unsigned long long>(size));
    g_outOfMemory(message, true);
}

// The stop for an object creation that found no memory. The standard new
// handler is not told the size that failed, so the stop's line says 0
// bytes; and the C library's malloc has no failure handler to install, so a
// plain malloc that fails returns null to its caller instead of reaching
// the stop.
void NewHandler() {
    MemoryManager::OutOfMemoryStop(0);
}

struct StaticStart {
    StaticStart() {
        MemoryManager::Enable();
        std::set_new_handler(NewHandler);
    }
} g_staticStart;

} // namespace

namespace MemoryManager {

void* Allocate(size_t size, const char* file, int line, bool zero) {
    if (size == 0) return nullptr;
    const int c = g_poolsEnabled.load(std::memory_order_relaxed) ? PoolClass(size) : -1;
    void* block = nullptr;
    if (c >= 0) {
        block = AllocatePooled(c);
        // The whole block: Resize copies a pool block's full size.
        if (block && zero) std::memset(block, 0, kClassBlock[c]);
    } else {
        block = t_failFrom != 0 && size >= t_failFrom ? nullptr : AllocateHeaded(size);
        if (block && zero) std::memset(block, 0, size);
    }
    if (!block) ReportFailure(size);
    return block;
}

void* AllocateAligned(size_t size, size_t alignment, const char* file, int line, bool zero) {
    if (size == 0 || alignment == 0 || (alignment & (alignment - 1)) != 0) return nullptr;
    if (alignment > kDistanceFlag || size > SIZE_MAX - alignment) return nullptr;
    std::lock_guard<Mutex> guard(Lock());
    // Always a headed block: a pool block would be freed at the aligned
    // address and corrupt its free list.
    auto* start = static_cast<uint8_t*>(AllocateHeaded(size + alignment - 1));
    if (!start) return nullptr;
    auto s = reinterpret_cast<uintptr_t>(start);
    auto* aligned = reinterpret_cast<uint8_t*>((s + alignment - 1) & ~(uintptr_t(alignment) - 1));
    if (aligned != start) {
        // The gap is at least 32 bytes; clearing it keeps stale bytes from
        // looking like a header in front of the aligned address.
        std::memset(start, 0, static_cast<size_t>(aligned - start));
        WriteWord(aligned - 8, kAlignedMarker);
        WriteWord(aligned - 4, static_cast<uint32_t>(aligned - start) | kDistanceFlag);
    }
    if (zero) std::memset(aligned, 0, size);
    return aligned;
}

void Release(void* block) {
    if (!block) return;
    if (const ChunkOwner* owner = FindOwner(block)) {
        ReleasePooled(*owner, block);
        return;
    }
    if (IsHeaded(block)) {
        ReleaseHeaded(block);
    } else if (uint8_t* owner = AlignedOwner(block, nullptr)) {
        ReleaseHeaded(owner);
    } else {
        std::free(block);
    }
}

void* Resize(void* block, size_t size, const char* file, int line) {
    if (!block) return Allocate(size, file, line, true);
    std::lock_guard<Mutex> guard(Lock());
    size_t current = CapacityLocked(block);
    if (current == 0) {
        Report(false, "Why are we reallocing a block that we didn't alloc?!\n");
        std::abort();
    }
    if (current >= size) return block;
    void* fresh = Allocate(size, file, line, false);
    if (!fresh) return nullptr;
    std::memcpy(fresh, block, current);
    // Zero past the old contents, to the new block's whole capacity: a pool
    // block's full size is what the next resize copies.
    std::memset(static_cast<uint8_t*>(fresh) + current, 0, CapacityLocked(fresh) - current);
    Release(block);
    return fresh;
}

bool IsOwnBlock(const void* block) {
    if (!block) return false;
    std::lock_guard<Mutex> guard(Lock());
    if (FindBucket(block)) return false;
    return IsHeaded(block) || AlignedOwner(block, nullptr) != nullptr;
}

size_t BlockCapacity(const void* block) {
    std::lock_guard<Mutex> guard(Lock());
    return CapacityLocked(block);
}

void SetReportSink(void (*sink)(bool release, const char* text)) {
    g_reportSink = sink ? sink : PrintToStdout;
}

void DumpTotal() {
    long total = static_cast<long>(TotalHeadedBytes());
    Report(true, "Total memory used = %ld(0x%08lx) bytes\n", total, total);
}

bool IsPoolBlock(const void* block) {
    return block && FindBucket(block) != nullptr;
}

CBucketBase* PageOwner(const void* address) {
    return FindBucket(address);
}

void Enable() {
    Lock();
    g_poolsEnabled.store(true, std::memory_order_relaxed);
}

void FailAllocationsFrom(size_t size) {
    t_failFrom = size;
}

void SetOutOfMemoryCallback(void (*callback)(const char* message, bool fatal)) {
    std::lock_guard<Mutex> guard(Lock());
    g_outOfMemory = callback;
}

int64_t TotalHeadedBytes() {
    std::lock_guard<Mutex> guard(Lock());
    int64_t total = g_headedBytes;
    for (const ThreadCache* tally = g_tallies; tally != nullptr; tally = tally->nextTally)
        total += tally->bytes.load(std::memory_order_relaxed);
    return total;
}

int64_t HeadedBlockCount() {
    std::lock_guard<Mutex> guard(Lock());
    int64_t total = g_headedBlocks;
    for (const ThreadCache* tally = g_tallies; tally != nullptr; tally = tally->nextTally)
        total += tally->blocks.load(std::memory_order_relaxed);
    return total;
}

void CheckBuckets() {
    std::lock_guard<Mutex> guard(Lock());
    if (!g_poolsInitialised) return;
    for (CBucketBase* bucket : g_pools)
        bucket->Check();
    // This thread's cache holds free blocks of the same pools.
    for (int c = 0; c < kClasses; ++c) {
        for (void* block = t_cache.head[c]; block != nullptr; block = Link(block)) {
            const ChunkOwner* owner = FindOwner(block);
            if (owner == nullptr || owner->poolClass != c) {
                NoteBucketFault();
                std::abort();
            }
        }
    }
}

void (*g_outOfMemoryDialog)() = nullptr;

void NoteBucketFault() {
    if (g_bucketFault) return;
    g_bucketFault = true;
    PrintStdout("Memory pool free list holds a block outside its pages\n");
}

bool BucketFaultNoted() {
    return g_bucketFault;
}

void SetOutOfMemoryDialog(void (*dialog)()) {
    g_outOfMemoryDialog = dialog;
}

void OutOfMemoryStop(size_t size) {
    if (g_outOfMemoryDialog) g_outOfMemoryDialog();
    PrintStdout("Out of Memory allocating %zu bytes\n", size);
    Process_Exit(-1);
    std::_Exit(-1); // a test that captures the exit gets an exception instead
}

void RegisterPage(const void* start, const void* end, CBucketBase* bucket) {
    const auto first = reinterpret_cast<uintptr_t>(start);
    const auto last = reinterpret_cast<uintptr_t>(end);
    // Whole chunks only: a chunk shared with another block could not be told
    // apart from it.
    if (first % kPageChunk != 0 || (last + 1) % kPageChunk != 0 || last < first || (last >> kAddressBits) != 0) {
        PrintStdout("Memory pool page %p..%p is not made of whole chunks\n", start, end);
        std::abort();
    }
    int32_t poolClass = -1;
    for (int c = 0; c < kClasses; ++c)
        if (g_pools[c] == bucket) poolClass = c;
    std::lock_guard<Mutex> guard(Lock());
    for (uintptr_t chunk = first; chunk < last; chunk += kPageChunk) {
        std::atomic<RegistryLeaf*>& top = g_registry[chunk >> (kChunkBits + kLeafBits)];
        RegistryLeaf* leaf = top.load(std::memory_order_relaxed);
        if (leaf == nullptr) {
            leaf = static_cast<RegistryLeaf*>(std::calloc(1, sizeof(RegistryLeaf)));
            // A page that cannot be registered can never be told apart from a
            // foreign block, so losing it here would corrupt the heap later.
            if (leaf == nullptr) OutOfMemoryStop(sizeof(RegistryLeaf));
            top.store(leaf, std::memory_order_release);
        }
        leaf->chunks[(chunk >> kChunkBits) & ((uintptr_t{1} << kLeafBits) - 1)] = ChunkOwner{bucket, start, poolClass};
    }
}

void LogEvent(const char* format, ...) {}
void OnBucketPageAlloc(size_t blockSize, size_t pageBytes) {}
void DumpStats(const char* label) {}

} // namespace MemoryManager

void Profile_BeginScope(const char* name) {}
void Profile_EndScope(const char* name) {}
