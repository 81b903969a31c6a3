// The runner's allocator: eight fixed-size pools, headed system-heap blocks,
// aligned blocks inside headed blocks, the page registry and statistics.
//
// What must stay true:
// - Every operation that touches pools, headers, statistics or the registry
//   holds "MemoryManagerMutex" (re-entrant, so Resize may call Allocate).
// - A headed block's user address is never within 24 bytes of the start of a
//   memory page (headers are 64-byte aligned), so probing the header markers
//   of any pointer whose page offset is at least 24 never leaves its page.
//   Foreign pointers with a smaller offset are not probed at all.
// - Pages are never freed; the registry is sorted by page start.
#include "Platform/MemoryManager.h"
#include "Platform/ProcessExit.h"

#include "Files/Base/Console.h"
#include "Platform/Bucket.h"
#include "Platform/Mutex.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

constexpr size_t kHeadedAlignment = 64;
constexpr uintptr_t kPageSize = 4096;
constexpr uint32_t kDistanceFlag = 0x80000000u;

struct PageEntry {
    uintptr_t start;
    uintptr_t end; // last byte of the page
    CBucketBase* bucket;
};

constinit CBucket<8, 131072, 1> g_bucket8;
constinit CBucket<16, 262144, 1> g_bucket16;
constinit CBucket<32, 262144, 1> g_bucket32;
constinit CBucket<64, 524288, 1> g_bucket64;
constinit CBucket<128, 524288, 1> g_bucket128;
constinit CBucket<256, 1048576, 1> g_bucket256;
constinit CBucket<512, 2097152, 1> g_bucket512;
constinit CBucket<16384, 262144, 1> g_bucket16384;

constinit PageEntry* g_pages = nullptr;
constinit size_t g_pageCount = 0;
constinit size_t g_pageCapacity = 0;

constinit bool g_poolsEnabled = false;
constinit bool g_poolsInitialised = false;
constinit bool g_bucketFault = false;

constinit int64_t g_headedBytes = 0;
constinit int64_t g_headedBlocks = 0;

using OutOfMemoryCallback = void (*)(const char*, bool);
constinit OutOfMemoryCallback g_outOfMemory = nullptr;

// Built on first use and never destroyed, so allocations made while other
// static objects are torn down still find a working lock.
Mutex& Lock() {
    alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
    static Mutex* lock = new (storage) Mutex("MemoryManagerMutex");
    return *lock;
}

void ResetBuckets() {
    CBucketBase* all[] = {&g_bucket8,   &g_bucket16,  &g_bucket32,  &g_bucket64,
                          &g_bucket128, &g_bucket256, &g_bucket512, &g_bucket16384};
    for (CBucketBase* bucket : all)
        bucket->Reset();
}

void InitialisePools() {
    if (g_poolsInitialised) return;
    if (!g_pages) {
        g_pages = static_cast<PageEntry*>(std::malloc(16 * sizeof(PageEntry)));
        if (!g_pages) return;
        g_pageCapacity = 16;
    }
    ResetBuckets();
    g_poolsInitialised = true;
}

template <class Bucket> void* TakeFrom(Bucket& bucket, bool zero) {
    void* block = bucket.Alloc();
    if (block && zero) std::memset(block, 0, bucket.BlockSize());
    return block;
}

// Returns true when the size belongs to a pool (block may still be null).
bool AllocatePooled(size_t size, bool zero, void*& block) {
    if (size <= 8)
        block = TakeFrom(g_bucket8, zero);
    else if (size <= 16)
        block = TakeFrom(g_bucket16, zero);
    else if (size <= 32)
        block = TakeFrom(g_bucket32, zero);
    else if (size <= 64)
        block = TakeFrom(g_bucket64, zero);
    else if (size <= 128)
        block = TakeFrom(g_bucket128, zero);
    else if (size <= 256)
        block = TakeFrom(g_bucket256, zero);
    else if (size <= 512)
        block = TakeFrom(g_bucket512, zero);
    else if (size == 16384)
        block = TakeFrom(g_bucket16384, zero);
    else
        return false;
    return true;
}

CBucketBase* FindBucket(const void* address) {
    auto a = reinterpret_cast<uintptr_t>(address);
    size_t lo = 0, hi = g_pageCount;
    while (lo < hi) { // first page whose start is above the address
        size_t mid = lo + (hi - lo) / 2;
        if (g_pages[mid].start <= a)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0) return nullptr;
    const PageEntry& page = g_pages[lo - 1];
    return a <= page.end ? page.bucket : nullptr;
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

void* AllocateHeaded(size_t size) {
    if (size > SIZE_MAX - MemoryManager::kHeaderBytes - kHeadedAlignment) return nullptr;
    void* raw = nullptr;
    if (posix_memalign(&raw, kHeadedAlignment, size + MemoryManager::kHeaderBytes) != 0) return nullptr;
    auto* header = static_cast<uint8_t*>(raw);
    uint64_t size64 = size;
    WriteWord(header + 0, 0);
    WriteWord(header + 4, static_cast<uint32_t>(size));
    WriteWord(header + 8, MemoryManager::kHeadedMarker1);
    WriteWord(header + 12, MemoryManager::kHeadedMarker2);
    std::memcpy(header + 16, &size64, sizeof size64);
    std::memset(header + 24, 0, 8);
    g_headedBytes += static_cast<int64_t>(size);
    ++g_headedBlocks;
    return header + MemoryManager::kHeaderBytes;
}

void ReleaseHeaded(void* block) {
    auto* header = static_cast<uint8_t*>(block) - MemoryManager::kHeaderBytes;
    g_headedBytes -= static_cast<int64_t>(HeadedSize(block));
    --g_headedBlocks;
    // Clear the markers so a stale pointer is not taken for a live block.
    WriteWord(header + 8, 0);
    WriteWord(header + 12, 0);
    std::free(header);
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
    void* block = nullptr;
    {
        std::lock_guard<Mutex> guard(Lock());
        bool pooled = false;
        if (g_poolsEnabled) {
            InitialisePools();
            if (g_poolsInitialised) pooled = AllocatePooled(size, zero, block);
        }
        if (!pooled) block = AllocateHeaded(size);
    }
    if (!block) {
        ReportFailure(size);
        return nullptr;
    }
    if (zero) std::memset(block, 0, size);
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
    std::lock_guard<Mutex> guard(Lock());
    if (CBucketBase* bucket = FindBucket(block)) {
        bucket->Free(block);
    } else if (IsHeaded(block)) {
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
        g_DebugConsole->Output("Why are we reallocing a block that we didn't alloc?!\n");
        std::abort();
    }
    if (current >= size) return block;
    void* fresh = Allocate(size, file, line, true);
    if (!fresh) return nullptr;
    std::memcpy(fresh, block, current);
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

bool IsPoolBlock(const void* block) {
    std::lock_guard<Mutex> guard(Lock());
    return block && FindBucket(block) != nullptr;
}

void DumpTotal() {
    long total = static_cast<long>(TotalHeadedBytes());
    g_ReleaseConsole->Output("Total memory used = %ld(0x%08lx) bytes\n", total, total);
}

void Enable() {
    Lock();
    g_poolsEnabled = true;
}

void SetOutOfMemoryCallback(void (*callback)(const char* message, bool fatal)) {
    std::lock_guard<Mutex> guard(Lock());
    g_outOfMemory = callback;
}

int64_t TotalHeadedBytes() {
    std::lock_guard<Mutex> guard(Lock());
    return g_headedBytes;
}

int64_t HeadedBlockCount() {
    std::lock_guard<Mutex> guard(Lock());
    return g_headedBlocks;
}

void CheckBuckets() {
    std::lock_guard<Mutex> guard(Lock());
    if (!g_poolsInitialised) return;
    CBucketBase* all[] = {&g_bucket8,   &g_bucket16,  &g_bucket32,  &g_bucket64,
                          &g_bucket128, &g_bucket256, &g_bucket512, &g_bucket16384};
    for (CBucketBase* bucket : all)
        bucket->Check();
}

void (*g_outOfMemoryDialog)() = nullptr;

void NoteBucketFault() {
    if (g_bucketFault) return;
    g_bucketFault = true;
    Console_PrintStdout("Memory pool free list holds a block outside its pages\n");
}

bool BucketFaultNoted() {
    return g_bucketFault;
}

void SetOutOfMemoryDialog(void (*dialog)()) {
    g_outOfMemoryDialog = dialog;
}

void OutOfMemoryStop(size_t size) {
    if (g_outOfMemoryDialog) g_outOfMemoryDialog();
    Console_PrintStdout("Out of Memory allocating %zu bytes\n", size);
    Process_Exit(-1);
    std::_Exit(-1); // a test that captures the exit gets an exception instead
}

void RegisterPage(const void* start, const void* end, CBucketBase* bucket) {
    std::lock_guard<Mutex> guard(Lock());
    if (g_pageCount + 1 >= g_pageCapacity) {
        size_t capacity = g_pageCapacity < 16 ? 16 : g_pageCapacity * 3 / 2;
        auto* grown = static_cast<PageEntry*>(std::realloc(g_pages, capacity * sizeof(PageEntry)));
        // A page that cannot be registered can never be told apart from a
        // foreign block, so losing it here would corrupt the heap later.
        if (!grown) OutOfMemoryStop(capacity * sizeof(PageEntry));
        g_pages = grown;
        g_pageCapacity = capacity;
    }
    PageEntry entry{reinterpret_cast<uintptr_t>(start), reinterpret_cast<uintptr_t>(end), bucket};
    size_t at = 0;
    while (at < g_pageCount && g_pages[at].start <= entry.start)
        ++at;
    std::memmove(g_pages + at + 1, g_pages + at, (g_pageCount - at) * sizeof(PageEntry));
    g_pages[at] = entry;
    ++g_pageCount;
}

void LogEvent(const char* format, ...) {}
void OnBucketPageAlloc(size_t blockSize, size_t pageBytes) {}
void DumpStats(const char* label) {}

} // namespace MemoryManager

void Profile_BeginScope(const char* name) {}
void Profile_EndScope(const char* name) {}
