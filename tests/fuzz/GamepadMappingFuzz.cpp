// libFuzzer target for the controller mapping strings: the bytes are read as
// a mapping file (lines, comments, CR LF) and as one mapping string, and
// every mapping made is printed back. Whatever the text, parsing must answer
// without a crash, without reading outside it and without leaking.
#include "engine/Base/Console.h"
#include "engine/IO/Gamepad_Mapping.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DummyConsole quiet;
    g_DebugConsole = &quiet;
    g_ReleaseConsole = &quiet; // where the parser tells bad lines and values
    const std::string text(reinterpret_cast<const char*>(data), size);
    Gamepad_ParseMappingList(text.data(), static_cast<int32_t>(text.size()));
    for (const CGamepadMapping* m = Gamepad_MappingListHead(); m; m = m->next) {
        // A printed mapping parses back to the same text.
        CGamepadMapping* again = Gamepad_ParseMapping(m->ToString().c_str());
        if (!again || again->ToString() != m->ToString()) __builtin_trap();
        delete again;
    }
    Gamepad_FreeMappingList();
    delete Gamepad_ParseMapping(text.c_str());
    return 0;
}
