/*
 * Bytes are copied in and out of a fixed circular array, with a write index and a read index that
 * wrap at its capacity. A transfer takes as much as fits or is available, in up to two pieces
 * around the end, and returns that count. Null pointers and a zero capacity transfer nothing.
 */
#include "engine/Sound/KKOpenAL/RingBuffer.h"

#include <algorithm>
#include <cstring>
#include <mutex>

RingBuffer::RingBuffer(uint32_t capacity) : m_data(capacity), m_capacity(capacity) {}

uint32_t RingBuffer::Available() {
    std::lock_guard<Mutex> hold(m_lock);
    // The capacity is added before subtracting so the unsigned result cannot wrap: capacity 8,
    // write 2 and read 6 give 4 bytes.
    return m_capacity == 0 ? 0 : (m_write + m_capacity - m_read) % m_capacity;
}

uint32_t RingBuffer::Free() {
    std::lock_guard<Mutex> hold(m_lock);
    return m_capacity == 0 ? 0 : (m_read + m_capacity - m_write - 1) % m_capacity;
}

uint32_t RingBuffer::Write(const void* data, uint32_t bytes) {
    std::lock_guard<Mutex> hold(m_lock);
    if (m_capacity == 0 || !data) return 0;
    const uint32_t n = std::min(bytes, (m_read + m_capacity - m_write - 1) % m_capacity);
    // The first piece runs to the array's end, the rest continues at its start. At index 6 of 8,
    // five bytes split into 2 and 3.
    const uint32_t first = std::min(n, m_capacity - m_write);
    const auto* src = static_cast<const uint8_t*>(data);
    std::memcpy(m_data.data() + m_write, src, first);
    std::memcpy(m_data.data(), src + first, n - first);
    m_write = (m_write + n) % m_capacity;
    return n;
}

uint32_t RingBuffer::Read(void* destination, uint32_t bytes) {
    std::lock_guard<Mutex> hold(m_lock);
    if (m_capacity == 0 || !destination) return 0;
    const uint32_t n = std::min(bytes, (m_write + m_capacity - m_read) % m_capacity);
    const uint32_t first = std::min(n, m_capacity - m_read);
    auto* dst = static_cast<uint8_t*>(destination);
    std::memcpy(dst, m_data.data() + m_read, first);
    std::memcpy(dst + first, m_data.data(), n - first);
    m_read = (m_read + n) % m_capacity;
    return n;
}
