// A byte ring between the capture thread (the writer) and the recorder on
// the main thread (the reader).
//
// What must stay true: empty when read == write, so at most capacity - 1
// bytes are held; every access to the indices holds the lock; a write that
// does not fit keeps what fits and drops the newest bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Mutex.h"

class RingBuffer {
public:
    explicit RingBuffer(uint32_t capacity);
    uint32_t Write(const void* data, uint32_t bytes);
    uint32_t Read(void* destination, uint32_t bytes);
    uint32_t Available();
    uint32_t Free();
    uint32_t Capacity() const { return m_capacity; }

private:
    Mutex m_lock{"KKRingBufferMutex"};
    std::vector<uint8_t> m_data;
    uint32_t m_capacity;
    uint32_t m_read = 0;
    uint32_t m_write = 0;
};
