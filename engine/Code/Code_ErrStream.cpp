// The in-memory error console. Each piece of output is formatted at its own
// length, so no report is cut or overflows a scratch text however long its
// lines are.
#include "engine/Code/Code_ErrStream.h"

#include "base/MemoryManager.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr const char* kErrStreamTag = "Files/Code/VM_Exec";
}

// The memory manager ends the process itself when it cannot allocate.
TErrStreamConsole::TErrStreamConsole() : m_capacity(kInitialCapacity), m_length(0) {
    m_text =
        static_cast<char*>(MemoryManager::Allocate(static_cast<size_t>(m_capacity), kErrStreamTag, __LINE__, false));
    m_text[0] = '\0';
}

TErrStreamConsole::~TErrStreamConsole() {
    MemoryManager::Release(m_text);
}

// Grows when the current length, the new text and two bytes reach the
// capacity; the growth is the new text's length plus 1,024.
void TErrStreamConsole::Reserve(int64_t adding) {
    if (int64_t{m_length} + adding + 2 < m_capacity) return;
    const int64_t capacity = int64_t{m_capacity} + adding + 1024;
    if (capacity > INT32_MAX) MemoryManager::OutOfMemoryStop(static_cast<size_t>(capacity));
    MemoryManager::ResizeHeld(m_text, static_cast<size_t>(capacity), kErrStreamTag, __LINE__);
    m_capacity = static_cast<int32_t>(capacity);
}

void TErrStreamConsole::Append(const char* text) {
    if (!text) return;
    const size_t length = std::strlen(text);
    Reserve(static_cast<int64_t>(length));
    std::memcpy(m_text + m_length, text, length + 1);
    m_length += static_cast<int32_t>(length);
}

void TErrStreamConsole::OutputV(const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return;
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    Append(text.c_str());
}

void TErrStreamConsole::Output(const char* format, ...) {
    va_list args;
    va_start(args, format);
    OutputV(format, args);
    va_end(args);
}
