// Line tables and source texts of bytecode entries, from the debug
// companion file. DBGI and SCPT are lists by code index: u32 count, then a
// companion-file offset per entry (0: none). A DBGI record is a u32 word
// count and that many words, pairs of {code offset, character position};
// an SCPT record's first word is the offset of the NUL-terminated text.
#include "engine/IO/GameData_DebugInfo.h"

#include "engine/Base/Console.h"
#include "engine/Base/ShownText.h"
#include "engine/Code/VM_Buffer.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"

namespace {

// The list's offset for entry i; 0 when the list has no such entry or it
// lies outside the file.
uint32_t ListEntry(const CDataImage& image, uint32_t list, uint32_t i) {
    uint32_t count = 0, at = 0;
    if (list < 4 || !image.U32(list - 4, count) || i >= count) return 0;
    if (!image.U32(uint64_t{list} + 4ull * i, at)) return 0;
    return at;
}

void Skip(int32_t index, const char* name, const char* what) {
    g_DebugConsole->Output("Debug information of code entry %d \"%s\" left out: %s\n", index,
                           ShownName(name).c_str(), what);
}

} // namespace

int32_t DebugInfo_AttachToCode() {
    const GameDataState& g = g_GameData;
    if (g.debugImage.empty() || (g.debugInfo == 0 && g.debugScripts == 0)) return 0;
    CDataImage image;
    image.data = g.debugImage.data();
    image.size = static_cast<uint32_t>(g.debugImage.size());
    int32_t given = 0;
    for (int32_t i = 0; i < VMCode_Count(); ++i) {
        const VMCodeEntry* e = VMCode_Get(i);
        if (e == nullptr || e->buffer == nullptr) continue;
        VMBuffer* table = nullptr;
        if (const uint32_t record = ListEntry(image, g.debugInfo, static_cast<uint32_t>(i)); record != 0) {
            uint32_t words = 0;
            if (!image.U32(record, words) || words > (1u << 28) || !image.Contains(uint64_t{record} + 4, 4ull * words)) {
                Skip(i, e->name, "its line table lies outside the file");
            } else if (words >= 2) {
                // Whole 8-byte entries only; an odd last word is no entry.
                table = VMBuffer::FromBytes(image.data + record + 4, static_cast<int32_t>((words / 2) * 8));
            }
        }
        const char* source = nullptr;
        if (const uint32_t record = ListEntry(image, g.debugScripts, static_cast<uint32_t>(i)); record != 0) {
            uint32_t textAt = 0;
            if (!image.U32(record, textAt) || !image.Text(textAt, source))
                Skip(i, e->name, "its source text lies outside the file");
        }
        if (table == nullptr && source == nullptr) continue;
        if (VMCode_SetDebugInfo(i, table, source)) ++given;
    }
    return given;
}
