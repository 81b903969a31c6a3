// The memory stream (see Support_MemoryStream.h).
#include "engine/Support/Support_MemoryStream.h"

#include <cstring>

#include "engine/Code/ScriptValue.h"
#include "base/MemoryManager.h"

namespace {

constexpr const char* kStreamTag = "Files/Support/Support_MemoryStream";

int StreamHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

CMemoryStream::CMemoryStream(int64_t capacity) {
    if (capacity > 0) {
        m_buffer = static_cast<uint8_t*>(
            MemoryManager::Allocate(static_cast<size_t>(capacity), kStreamTag, __LINE__, true));
        m_capacity = capacity;
    }
}

CMemoryStream::~CMemoryStream() {
    if (!m_external && m_buffer != nullptr) MemoryManager::Release(m_buffer);
}

void CMemoryStream::Attach(uint8_t* data, int64_t size) {
    if (!m_external && m_buffer != nullptr) MemoryManager::Release(m_buffer);
    m_external = true;
    m_buffer = data;
    m_capacity = size;
    m_position = 0;
}

bool CMemoryStream::Reserve(int64_t needed) {
    if (needed <= m_capacity) return true;
    if (m_external) return false;
    int64_t grown = m_capacity * 2;
    if (grown < needed) grown = needed;
    m_buffer = static_cast<uint8_t*>(
        MemoryManager::Resize(m_buffer, static_cast<size_t>(grown), kStreamTag, __LINE__));
    if (m_buffer == nullptr) {
        m_capacity = 0;
        m_position = 0;
        return false;
    }
    m_capacity = grown;
    return true;
}

int64_t CMemoryStream::ReadBytes(void* destination, int64_t n) {
    if (destination == nullptr || n <= 0) return 0;
    const int64_t count = n < Remaining() ? n : Remaining();
    if (count <= 0) return 0;
    std::memcpy(destination, m_buffer + m_position, static_cast<size_t>(count));
    m_position += count;
    return count;
}

int32_t CMemoryStream::ReadInt32() {
    if (Remaining() < 4) return 0;
    int32_t value;
    std::memcpy(&value, m_buffer + m_position, 4);
    m_position += 4;
    return value;
}

int64_t CMemoryStream::ReadInt64() {
    if (Remaining() < 8) return 0;
    int64_t value;
    std::memcpy(&value, m_buffer + m_position, 8);
    m_position += 8;
    return value;
}

double CMemoryStream::ReadReal() {
    if (Remaining() < 8) return 0.0;
    double value;
    std::memcpy(&value, m_buffer + m_position, 8);
    m_position += 8;
    return value;
}

char* CMemoryStream::ReadString() {
    const int32_t length = ReadInt32();
    if (length <= 0) return nullptr;
    // A length past the end gives the bytes the stream holds: the text is
    // made no longer than they are, so a damaged length never asks for more
    // memory than is there.
    const int64_t take = length < Remaining() ? length : Remaining();
    char* text = CString_Alloc(static_cast<size_t>(take) + 1);
    ReadBytes(text, take);
    text[take] = 0;
    return text;
}

int64_t CMemoryStream::Write(const void* data, int64_t n) {
    if (data == nullptr || n <= 0) return 0;
    if (!Reserve(m_position + n)) return 0;
    std::memcpy(m_buffer + m_position, data, static_cast<size_t>(n));
    m_position += n;
    return n;
}

void CMemoryStream::WriteInt32(int32_t value) {
    Write(&value, 4);
}

void CMemoryStream::WriteInt64(int64_t value) {
    Write(&value, 8);
}

void CMemoryStream::WriteReal(double value) {
    Write(&value, 8);
}

void CMemoryStream::WriteString(const char* text) {
    const int32_t length = text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0;
    WriteInt32(length);
    Write(text, length);
}

char* CMemoryStream::ToHexString() const {
    if (m_position <= 0) return nullptr;
    static const char kDigits[] = "0123456789ABCDEF";
    char* text = CString_Alloc(static_cast<size_t>(m_position) * 2 + 1);
    for (int64_t i = 0; i < m_position; ++i) {
        text[i * 2] = kDigits[m_buffer[i] >> 4];
        text[i * 2 + 1] = kDigits[m_buffer[i] & 15];
    }
    text[m_position * 2] = 0;
    return text;
}

void CMemoryStream::FromHexString(const char* text) {
    if (text == nullptr || text[0] == 0) return;
    int64_t pairs = 0;
    while (StreamHexDigit(text[pairs * 2]) >= 0 && StreamHexDigit(text[pairs * 2 + 1]) >= 0)
        ++pairs;
    if (!m_external && m_buffer != nullptr) MemoryManager::Release(m_buffer);
    m_external = false;
    m_buffer = nullptr;
    m_capacity = 0;
    m_position = 0;
    if (pairs == 0) return;
    m_buffer = static_cast<uint8_t*>(
        MemoryManager::Allocate(static_cast<size_t>(pairs), kStreamTag, __LINE__, false));
    for (int64_t i = 0; i < pairs; ++i)
        m_buffer[i] =
            static_cast<uint8_t>(StreamHexDigit(text[i * 2]) << 4 | StreamHexDigit(text[i * 2 + 1]));
    m_capacity = pairs;
}
