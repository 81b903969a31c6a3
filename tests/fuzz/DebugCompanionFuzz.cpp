// libFuzzer target for the debug companion file: the bytes are the whole
// companion. Its chunks are read, the line tables and source texts it holds
// are given to three bytecode entries, and every entry's lines are looked
// up at each instruction as the error report and the debugger do. Any file
// ends without a crash and without a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/Code/VM_Buffer.h"
#include "engine/Code/VM_Disassemble.h"
#include "engine/IO/GameData_DebugInfo.h"
#include "engine/IO/LoadGame.h"
#include "base/MemoryManager.h"

namespace {

bool SetUp() {
    // Three entries of four push instructions each.
    const uint8_t word[] = {0x01, 0x00, 0x0f, 0x84};
    std::vector<uint8_t> code;
    for (int i = 0; i < 4; ++i)
        code.insert(code.end(), word, word + 4);
    for (int32_t i = 0; i < 3; ++i) {
        VMCodeEntry e;
        e.buffer = VMBuffer::FromBytes(code.data(), static_cast<int32_t>(code.size()));
        e.name = "entry";
        VMCode_Set(i, e);
    }
    // The entries live for the whole run; freed before the leak check at exit.
    std::atexit(VMCode_Reset);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = SetUp();
    (void)ready;
    g_GameData.debugImage.assign(data, data + size);
    g_GameData.debugInfo = g_GameData.debugScripts = g_GameData.debugInstances = 0;
    DebugInfo_ReadChunks(g_GameData.debugImage.data(), static_cast<uint32_t>(g_GameData.debugImage.size()));
    DebugInfo_AttachToCode();
    for (int32_t i = 0; i < VMCode_Count(); ++i) {
        const VMCodeEntry* e = VMCode_Get(i);
        for (int32_t offset = 0; offset <= 16; offset += 4) {
            const VMLineEntry* line = Debug_FindLineEntry(e->lineTable, offset);
            char* name = nullptr;
            Debug_SourceLine(line, e->source, &name);
            MemoryManager::Release(name);
            Debug_SourceLineText(line, e->source);
        }
    }
    return 0;
}
