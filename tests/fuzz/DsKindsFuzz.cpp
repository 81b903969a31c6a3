// libFuzzer target for reading the text forms of grids, queues, stacks and
// priority queues, and the JSON body of the machine-bound map files: the
// first byte picks the reader (and the legacy flag), the rest is the text. Whatever the text, a read must answer without a crash,
// without touching memory outside the structure and without leaking; what
// was taken must write back to a text that reads again to the same text.
#include "engine/Base/Console.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Function_Json.h"
#include "engine/Support/Support_DS_Grid.h"
#include "engine/Support/Support_DS_Priority.h"
#include "engine/Support/Support_DS_Queue.h"
#include "engine/Support/Support_DS_Stack.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

DummyConsole g_Quiet;

// After one write and read every value is in its canonical form, so from
// the second generation on a write and a read agree exactly.
template <typename T, typename Make> void Exercise(Make make, const std::string& text, bool legacy) {
    T* taken = make();
    if (taken->ReadFromString(text.c_str(), legacy)) {
        T* first = make();
        first->ReadFromString(taken->WriteToString().c_str(), false);
        const std::string canonical = first->WriteToString();
        T* second = make();
        if (!second->ReadFromString(canonical.c_str(), false) || second->WriteToString() != canonical)
            __builtin_trap();
        delete first;
        delete second;
    }
    delete taken;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_DebugConsole = &g_Quiet;
    g_ReleaseConsole = &g_Quiet;
    if (size == 0) return 0;
    const bool legacy = (data[0] & 1) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 8) != 0) {
        // Whatever the text, the maps and lists it made are all freed again.
        JSON_DecodeToDSMap(text.c_str(), -1);
        DS_FreeAll();
        return 0;
    }
    switch ((data[0] >> 1) & 3) {
    case 0:
        Exercise<CDS_Grid>([] { return new CDS_Grid(1, 1); }, text, legacy);
        break;
    case 1:
        Exercise<CDS_Queue>([] { return new CDS_Queue(); }, text, legacy);
        break;
    case 2:
        Exercise<CDS_Stack>([] { return new CDS_Stack(); }, text, legacy);
        break;
    default:
        Exercise<CDS_Priority>([] { return new CDS_Priority(); }, text, legacy);
        break;
    }
    return 0;
}
