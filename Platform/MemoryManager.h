// The runner's allocator. Every allocation names the source file and line
// that asked for it. Small blocks of eight size classes come from
// fixed-size pools carved out of pages; every other size is a "headed"
// block from the system heap with a 32-byte header (size and two marker
// words), so any pointer can be told apart as pool, headed, aligned or
// foreign. One process-wide re-entrant lock ("MemoryManagerMutex") guards
// everything. Blocks only ever grow: Resize never shrinks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace MemoryManager {

void* Allocate(size_t size, const char* file, int line, bool zero);
void* AllocateAligned(size_t size, size_t alignment, const char* file, int line, bool zero);
void Release(void* block);
void* Resize(void* block, size_t size, const char* file, int line);
template <typename T> void ResizeHeld(T*& held, size_t size, const char* file, int line) {
    held = static_cast<T*>(Resize(held, size, file, line));
}
bool IsOwnBlock(const void* block);
void DumpTotal();
void Enable();
// Out-of-memory callback: receives the message and a fatal flag.
void SetOutOfMemoryCallback(void (*callback)(const char* message, bool fatal));
// Bytes currently held in headed blocks (the reported statistic).
int64_t TotalHeadedBytes();

} // namespace MemoryManager

#define MM_ALLOC(size, tag) MemoryManager::Allocate((size), (tag), __LINE__, true)
