// The runner's allocator. Every allocation names the source file and line
// that asked for it. Small blocks of eight size classes come from
// fixed-size pools carved out of pages; every other size is a "headed"
// block from the system heap with a 32-byte header (size and two marker
// words), so any pointer can be told apart as pool, headed, aligned or
// foreign. Blocks only ever grow: Resize never shrinks.
//
// Each thread keeps a short cache of free pool blocks per size class and
// of the last few headed blocks it released, and tallies its own headed
// bytes, so the common allocate and release take no lock; the pools
// themselves, the totals of ended threads and the page registry are guarded
// by one process-wide re-entrant lock ("MemoryManagerMutex"). The page
// registry maps every 64 KiB chunk of address space that a pool page covers
// to its pool, so the pool of any block is found in constant time.
//
// Headed block header (32 bytes at a 64-byte boundary inside its system
// block, the caller's block follows it):
//   +0  u32 0            +4  u32 size (low 32 bits)
//   +8  u32 0xDEADC0DE   +12 u32 0xBAADB00B
//   +16 u64 size         +24 u32 the header's distance from the system
//                            block's start, +28 u32 0
// Aligned block (when the aligned address is not the block start):
//   -8 u32 0x1234ABCD    -4 u32 distance back to the headed block | 0x80000000
#pragma once

#include <cstddef>
#include <cstdint>

class CBucketBase;

namespace MemoryManager {

constexpr uint32_t kHeadedMarker1 = 0xDEADC0DE;
constexpr uint32_t kHeadedMarker2 = 0xBAADB00B;
constexpr uint32_t kAlignedMarker = 0x1234ABCD;
constexpr size_t kHeaderBytes = 32;

void* Allocate(size_t size, const char* file, int line, bool zero);
void* AllocateAligned(size_t size, size_t alignment, const char* file, int line, bool zero);
void Release(void* block);
void* Resize(void* block, size_t size, const char* file, int line);
template <typename T> void ResizeHeld(T*& held, size_t size, const char* file, int line) {
    held = static_cast<T*>(Resize(held, size, file, line));
}
bool IsOwnBlock(const void* block);
// Prints the bytes held in headed blocks on the release channel.
void DumpTotal();
// Where the manager's reports go: a line of text for the release channel
// (statistics) or the debug channel (misuse, just before it stops). The
// engine points this at its consoles at start-up; until then, and after a
// null sink, standard output.
void SetReportSink(void (*sink)(bool release, const char* text));
void Enable();
// Out-of-memory callback: receives the message and a fatal flag.
void SetOutOfMemoryCallback(void (*callback)(const char* message, bool fatal));
// Failure on demand, for tests of what a failed allocation leaves: on the
// calling thread every allocation of at least `size` bytes outside the
// pools fails as an exhausted heap's would (reported, null given back);
// 0 ends it. Other threads allocate as ever.
void FailAllocationsFrom(size_t size);
// Bytes currently held in headed blocks (the reported statistic).
int64_t TotalHeadedBytes();
// Number of headed blocks currently held.
int64_t HeadedBlockCount();

// What Resize would treat as the block's current size: the pool's block size,
// the headed block's size, or the bytes from an aligned address to the end of
// its headed block. 0 for null and for blocks the manager did not hand out.
size_t BlockCapacity(const void* block);
// True when the address lies in a page of one of the pools.
bool IsPoolBlock(const void* block);

// Walks every pool's free list; a block outside its pages stops the process.
void CheckBuckets();
// Set once by a bucket check that found a corrupt free list.
void NoteBucketFault();
bool BucketFaultNoted();

// The allocation-failure stop: prints the size and ends the process with -1.
[[noreturn]] void OutOfMemoryStop(size_t size);
// The "Out of Memory!" box shown by the stop unless the run is head-less;
// start-up installs it once the window layer is up.
void SetOutOfMemoryDialog(void (*dialog)());

// Page registry shared by every CBucket (also the script runtime's own).
// A pool page is allocated at a chunk-aligned address in whole chunks, and
// registered from its start to its last byte: every chunk it covers then
// belongs to that pool.
constexpr size_t kPageChunk = 65536;
void RegisterPage(const void* start, const void* end, CBucketBase* bucket);
// The pool that owns the page holding the address, or null.
CBucketBase* PageOwner(const void* address);

// Hooks that only a memory-tracking build would fill in.
void LogEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));
void OnBucketPageAlloc(size_t blockSize, size_t pageBytes);
void DumpStats(const char* label);

} // namespace MemoryManager

// Named timing scopes around data-file chunks and string copies (unused).
void Profile_BeginScope(const char* name);
void Profile_EndScope(const char* name);

#define MM_ALLOC(size, tag) MemoryManager::Allocate((size), (tag), __LINE__, true)
