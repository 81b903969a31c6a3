// libFuzzer target for reading the data structures' text form: the bytes
// become a text read into a list (in each reading mode) and a map (stream
// or compact form), and whatever was taken is written back and read again.
// Whatever the text, a read must answer without a crash, without touching
// memory outside the structure, and without leaking.
#include "engine/Base/Console.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

DummyConsole g_Quiet;

// After one write and read every value is in its canonical form (kinds the
// form cannot carry come back undefined, duplicate compact keys merge), so
// from the second generation on, a list's write and read agree exactly.
// Array keys hash by their address, so a map's order may change from one
// read to the next: its size must not.
void ExpectStableRoundTrip(const CDS_List& taken) {
    CDS_List first;
    first.ReadFromString(taken.WriteToString().c_str(), false);
    const std::string canonical = first.WriteToString();
    CDS_List second;
    if (!second.ReadFromString(canonical.c_str(), false) || second.WriteToString() != canonical) __builtin_trap();
}

void ExpectStableRoundTrip(const CDS_Map& taken) {
    CDS_Map first;
    first.ReadFromString(taken.WriteToString().c_str(), false);
    CDS_Map second;
    if (!second.ReadFromString(first.WriteToString().c_str(), false) || second.Size() != first.Size())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_DebugConsole = &g_Quiet;
    g_ReleaseConsole = &g_Quiet;
    if (size == 0) return 0;
    const bool legacy = (data[0] & 1) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    CDS_List list;
    if (list.ReadFromString(text.c_str(), legacy)) ExpectStableRoundTrip(list);
    CDS_Map map;
    if (map.ReadFromString(text.c_str(), false)) ExpectStableRoundTrip(map);
    return 0;
}
