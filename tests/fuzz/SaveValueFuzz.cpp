// libFuzzer target for the saved-game readers: any bytes read as a value
// record, then as an instance save record, must fail cleanly or succeed,
// never read outside the buffer or allocate from an unchecked count.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Code/Code_SaveValue.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/MemoryBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool loaded = false;
    if (!loaded) {
        GC_Load(false, 0, 0);
        loaded = true;
    }
    std::vector<uint8_t> bytes(data, data + size);
    {
        CMemoryBuffer buffer(bytes);
        ScriptValue value;
        ScriptValue_ReadFromBuffer(&value, &buffer);
    }
    {
        CMemoryBuffer buffer(bytes);
        CInstance* instance = new CInstance(0.0f, 0.0f, 100000, -100, false);
        instance->LoadState(&buffer, false);
        delete instance;
    }
    return 0;
}
