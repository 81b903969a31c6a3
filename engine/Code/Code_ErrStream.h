// TErrStreamConsole: a console that collects its output in memory. The
// error report is assembled in two of them (call stack, then the framed
// header) before it is shown.
//
// Must stay true: the text is always NUL-terminated and Output never loses
// earlier text; the buffer only grows.
#pragma once

#include "engine/Base/Console.h"

#include <cstdarg>
#include <cstdint>

class TErrStreamConsole final : public tagIConsole {
public:
    static constexpr int32_t kInitialCapacity = 102400;

    TErrStreamConsole();
    ~TErrStreamConsole() override;
    TErrStreamConsole(const TErrStreamConsole&) = delete;
    TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;

    // The console's query: an error stream answers true.
    bool IsErrorStream() const { return true; }
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void OutputV(const char* format, va_list args);
    // Appends the text as it stands (no formatting).
    void Append(const char* text);

    const char* Text() const { return m_text; }
    int32_t Length() const { return m_length; }
    int32_t Capacity() const { return m_capacity; }

private:
    void Reserve(int64_t adding);

    int32_t m_capacity;
    int32_t m_length;
    char* m_text;
};
