// libFuzzer target for buffers loaded from outside: any file bytes go into
// buffers of every kind as a load would put them there, and are then read
// back as every value type, as texts, as a saved value, as base64 text and
// as a zlib stream. Nothing may read or write outside a block, and a bad
// stream gives nothing rather than a part.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Core.h"
#include "engine/Code/Code_SaveValue.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

class QuietConsole final : public tagIConsole {
public:
    void Output(const char*, ...) override {}
};

void ReadEverything(Buffer_Standard& buffer) {
    ScriptValue out;
    for (int32_t type = BUFFER_U8; type <= BUFFER_TEXT + 1; ++type) {
        buffer.SeekTo(BUFFER_SEEK_START, 0);
        for (int i = 0; i < 64 && buffer.ReadValue(type, &out) == kBufferOk; ++i)
            ScriptValue_Release(&out);
        ScriptValue_Release(&out);
        buffer.Peek(buffer.Size() - 1, type, &out);
        ScriptValue_Release(&out);
    }
    buffer.SeekTo(BUFFER_SEEK_START, 0);
    ScriptValue value;
    ScriptValue_ReadFromBuffer(&value, &buffer);
    ScriptValue_Release(&value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = false;
    static QuietConsole quiet;
    if (!started) {
        GC_Load(false, 0, 0);
        g_ReleaseConsole = &quiet;
        g_DebugConsole = &quiet;
        started = true;
    }
    if (size > 1 << 20) return 0;
    const int32_t length = static_cast<int32_t>(size);
    // The whole file into an empty buffer, as buffer_load does.
    Buffer_Standard loaded;
    if (length > 0) loaded.LoadFromMemory(data, length, 0, -1, 0);
    ReadEverything(loaded);

    // The same bytes at an offset into each kind, with an alignment and a
    // count taken from the first bytes.
    const int32_t alignment = size > 0 ? 1 << (data[0] % 11) : 1;
    const int32_t offset = size > 1 ? data[1] - 64 : 0;
    const int32_t count = size > 2 ? data[2] - 16 : -1;
    for (int32_t kind = BUFFER_FIXED; kind <= BUFFER_VBUFFER; ++kind) {
        const int32_t blockSize = length / 2 + 3;
        Buffer_Standard* buffer = kind == BUFFER_FAST ? new Buffer_Fast(blockSize, alignment)
                                                      : new Buffer_Standard(blockSize, kind, alignment);
        if (length > 0) buffer->LoadFromMemory(data, length, offset, count, offset);
        ReadEverything(*buffer);
        ScriptValue text;
        buffer->MD5(&text, offset, count);
        ScriptValue_Release(&text);
        buffer->Base64Encode(&text, offset, count);
        ScriptValue_Release(&text);
        delete buffer;
    }

    // As base64 text and as a zlib stream.
    const std::string asText(reinterpret_cast<const char*>(data), size);
    Buffer_Standard decoded;
    decoded.Base64Decode(asText.c_str(), 0, -1);
    ReadEverything(decoded);
    std::vector<uint8_t> inflated;
    loaded.Decompress(&inflated);
    return 0;
}
