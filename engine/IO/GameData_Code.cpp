// The code-side chunks and the binding steps. Bytecode patching follows
// occurrence chains through the image; each link is checked against the
// image before it is read or written, and a chain may not be longer than
// the image has words, so a broken file can neither write outside the image
// nor loop without end.
#include "engine/IO/GameData_Code.h"

#include "engine/Base/Console.h"
#include "engine/Base/ShownText.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Code/VM_Exec.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/GameData_Link.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Variable/Variable_Table.h"
#include "base/Hash/OpenHashMap.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "base/ProcessExit.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

CodeTables g_CodeTables;

namespace {

constexpr int32_t kMaxVariables = 1 << 20;

uint32_t TypeSize(uint32_t type) {
    switch (type) {
    case 0:
    case 3:
        return 8;
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
        return 4;
    default:
        return 0;
    }
}

void WriteLE32(const uint8_t* at, uint32_t value) {
    // The image belongs to the loader; patching it in place is how the
    // bytecode learns its resolved ids.
    uint8_t* p = const_cast<uint8_t*>(at);
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

int32_t SignExtend(uint32_t value, int bits) {
    const uint32_t mask = (bits == 32) ? 0xFFFFFFFFu : ((1u << bits) - 1u);
    uint32_t v = value & mask;
    if (bits < 32 && (v & (1u << (bits - 1))) != 0) v |= ~mask;
    return static_cast<int32_t>(v);
}

enum class PatchKind { Variable, VariableOld, Function };

// Follows an occurrence chain and writes `value` into each occurrence.
bool PatchChain(const CChunk& chunk, const char* name, uint32_t first, uint32_t count, uint32_t value,
                PatchKind kind) {
    const CDataImage& image = chunk.image;
    if (count == 0) return true; // most names of compiled code occur in no bytecode
    if (count > image.size / 4)
        return GameData_Fail(chunk, "\"%s\" claims %u occurrences, more than the file has words",
                             ShownName(name).c_str(), count);
    int64_t at = first;
    for (uint32_t i = 0; i < count; ++i) {
        if (at < 0 || !image.Contains(static_cast<uint64_t>(at) + 4, 4))
            return GameData_Fail(chunk, "an occurrence of \"%s\" lies outside the file", ShownName(name).c_str());
        const uint8_t* word = image.data + at + 4;
        const uint32_t old = ReadLE32(word);
        int32_t distance = 0;
        switch (kind) {
        case PatchKind::Variable:
            WriteLE32(word, (old & 0xF0000000u) | (value & 0x0FFFFFFFu));
            distance = SignExtend(old, 28);
            break;
        case PatchKind::VariableOld:
            WriteLE32(word, (old & 0xF0000000u) | (value & 0x0FFFFFFFu));
            distance = SignExtend(old, 29);
            break;
        case PatchKind::Function:
            WriteLE32(word, value);
            distance = static_cast<int32_t>(old);
            break;
        }
        at += distance;
    }
    return true;
}

bool RecordName(const CChunk& chunk, uint32_t offset, const char*& name) {
    if (!chunk.image.Text(offset, name))
        return GameData_Fail(chunk, "a name at file offset %u lies outside the file", offset);
    return true;
}

// The text of a string-table entry: the entry's offset names a record of a
// 32-bit length, the text and its NUL, so the text begins 4 bytes after it.
// An offset of 0 is an empty entry (a null text).
bool StringRecordText(const CDataImage& image, uint32_t offset, const char*& text) {
    text = nullptr;
    if (offset == 0) return true;
    if (image.size < 4 || offset > image.size - 4) return false;
    return image.Text(offset + 4, text);
}

// A name of the data file's bytecode that resolves to nothing is a fatal
// error; then a chained game with a game to return to ends its game and the
// reader goes on with the next name (this one's occurrences stay as they
// are), and any other game ends the process with exit code 1. The variable
// chunk of the current format raises it through the runtime's error path,
// which does both; the older variable chunk and the function chunk show it
// and act themselves.
enum class LoadErrorPath { Runtime, Shown };

void LoadError(const char* what, const char* name, LoadErrorPath path) {
    char text[1024];
    std::snprintf(text, sizeof text, "Error on load\nUnable to find %s %s\n", what, ShownName(name).c_str());
    if (path == LoadErrorPath::Runtime) {
        VM_Error("%s", text);
        return;
    }
    Error_Show(text, true);
    if (!Error_Switches().gameEndOnError) Process_Exit(1);
    if (Error_Hooks().gameEnd != nullptr) Error_Hooks().gameEnd();
}

} // namespace

void Code_Reset() {
    g_CodeTables = CodeTables();
    VMCode_Reset();
}

namespace {

// The names of the game's code table with their lengths, when known: a
// code entry's name is compared with its table name without measuring it.
struct TableNames {
    const CompiledFunction* functions = nullptr;
    const uint32_t* lengths = nullptr;
    uint32_t count = 0;

    // Whether the text at a file offset is exactly table name i, which also
    // shows that it ends inside the image.
    bool Matches(const CDataImage& image, uint32_t i, uint32_t offset) const {
        if (i >= count || offset == 0 || functions[i].name == nullptr) return false;
        const uint32_t length = lengths[i];
        return uint64_t{offset} + length < image.size && image.data[offset + length] == 0 &&
               std::memcmp(image.data + offset, functions[i].name, length) == 0;
    }
};

TableNames TableNamesOf(const CompiledCodeInfo* info) {
    TableNames names;
    if (info == nullptr || info->functions == nullptr || info->compiledFunctionCount <= 0) return names;
    names.lengths = CompiledCode_FunctionNameLengths(info);
    if (names.lengths == nullptr) return names;
    names.functions = info->functions;
    names.count = static_cast<uint32_t>(info->compiledFunctionCount);
    return names;
}

// Reads every entry's bytecode into the store of bytecode entries, checking
// it; a broken entry is a load error naming it. `named[i]` tells whether
// entry i's name is that of the table's entry i.
bool ReadBytecodeEntries(const CChunk& chunk, uint32_t count, const TableNames& table,
                         std::vector<uint8_t>& named) {
    named.assign(count, 0);
    const CDataImage& image = chunk.image;
    const bool newFormat = g_GameHeader.formatVersion >= 15;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = chunk.ListOffset(i);
        if (entry == 0) continue;
        uint32_t nameAt = 0, length = 0;
        const char* name = nullptr;
        if (!image.U32(entry, nameAt)) return GameData_Fail(chunk, "code entry %u lies outside the file", i);
        named[i] = table.Matches(image, i, nameAt);
        if (named[i] != 0)
            name = reinterpret_cast<const char*>(image.data + nameAt);
        else if (!image.Text(nameAt, name))
            return GameData_Fail(chunk, "code entry %u lies outside the file", i);
        if (!image.U32(entry + 4, length))
            return GameData_Fail(chunk, "code entry %u lies outside the file", i);
        uint64_t codeAt = static_cast<uint64_t>(entry) + 8;
        uint32_t words = 0, entryOffset = 0;
        int32_t relative = 0;
        if (newFormat) {
            if (!image.U32(entry + 8, words) || !image.I32(entry + 12, relative) || !image.U32(entry + 16, entryOffset))
                return GameData_Fail(chunk, "code entry %u lies outside the file", i);
            codeAt = static_cast<uint64_t>(entry) + 12 + static_cast<int64_t>(relative);
        }
        if (length == 0) continue;
        if (length > image.size || codeAt > image.size || !image.Contains(codeAt, length))
            return GameData_FailFile("Error on load\nCode entry %u \"%s\": its bytecode lies outside the file\n", i,
                                     ShownName(name).c_str());
        const uint8_t* code = image.data + codeAt;
        if (newFormat) {
            const std::string fault = VM_CheckBytecode(code, static_cast<int32_t>(length), static_cast<int32_t>(entryOffset));
            if (!fault.empty())
                return GameData_FailFile("Error on load\nCode entry %u \"%s\" has broken bytecode: %s\n", i,
                                         ShownName(name).c_str(), fault.c_str());
        }
        auto* buffer = new VMBuffer;
        buffer->length = static_cast<int32_t>(length);
        buffer->localsCount = static_cast<int32_t>(words & 0xFFFF);
        buffer->argsWord = static_cast<int32_t>(words >> 16);
        buffer->code = const_cast<uint8_t*>(code);
        VMCodeEntry e;
        e.buffer = buffer;
        e.name = name;
        e.entryOffset = static_cast<int32_t>(entryOffset);
        VMCode_Set(static_cast<int32_t>(i), e);
    }
    return true;
}

bool HasBytecode(uint32_t index) {
    const VMCodeEntry* e = VMCode_Get(static_cast<int32_t>(index));
    return e != nullptr && e->buffer != nullptr && e->buffer->length > 0;
}

// One line naming the first few entries that have neither a function nor
// bytecode (they do nothing); the whole list, a name a line, with "-debug".
void ListEntriesWithNeither(const CChunk& chunk, uint32_t count, const CompiledCodeInfo* info) {
    // The table's function first: it is at hand, the bytecode store is not.
    auto neither = [&](uint32_t i) {
        if (info != nullptr && info->functions != nullptr && i < static_cast<uint32_t>(info->compiledFunctionCount) &&
            info->functions[i].function != nullptr)
            return false;
        return !HasBytecode(i);
    };
    auto nameOf = [&](uint32_t i) -> const char* {
        if (info != nullptr && info->functions != nullptr && i < static_cast<uint32_t>(info->compiledFunctionCount))
            return info->functions[i].name;
        uint32_t nameAt = 0;
        const char* name = nullptr;
        const uint32_t entry = chunk.ListOffset(i);
        if (entry != 0 && chunk.image.U32(entry, nameAt) && chunk.image.Text(nameAt, name) && name != nullptr)
            return name;
        return "<unnamed>";
    };
    int32_t missing = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (neither(i)) ++missing;
    if (missing == 0) return;
    constexpr int kNamed = 3;
    std::string names;
    int named = 0;
    for (uint32_t i = 0; i < count && named < kNamed; ++i) {
        if (!neither(i)) continue;
        names += (named++ == 0 ? "" : ", ");
        names += ShownName(nameOf(i));
    }
    if (missing > named) names += ", ...";
    g_DebugConsole->Output("%d of %u code entries are empty (they do nothing): %s\n", missing, count,
                           names.c_str());
    if (g_CommandLine.debug)
        for (uint32_t i = 0; i < count; ++i)
            if (neither(i)) g_DebugConsole->Output("  %u %s\n", i, ShownName(nameOf(i)).c_str());
}

} // namespace

bool Code_Load(const CChunk& chunk) {
    // Code ids bind to compiled functions by position; the entry count stays
    // the compiled function count. A file whose names differ from the table
    // at any position would run the wrong functions, so it is refused.
    g_CodeTables.codeChunkSeen = true;
    VM_Install();
    const CompiledCodeInfo* info = CompiledCode_Info();
    uint32_t count = 0;
    if (!chunk.ListCount(count)) {
        // Without a code table this pass leaves the list to the second,
        // which refuses it.
        if (info == nullptr || info->functions == nullptr) return true;
        return GameData_Fail(chunk, "the code list runs past the chunk");
    }
    const TableNames table = TableNamesOf(info);
    std::vector<uint8_t> named;
    if (!ReadBytecodeEntries(chunk, count, table, named)) return false;
    if (info == nullptr || info->functions == nullptr) {
        ListEntriesWithNeither(chunk, count, nullptr);
        return true;
    }
    const uint32_t tableCount =
        info->compiledFunctionCount > 0 ? static_cast<uint32_t>(info->compiledFunctionCount) : 0;
    for (uint32_t i = 0; i < count && i < tableCount; ++i) {
        const uint32_t entry = chunk.ListOffset(i);
        uint32_t nameAt = 0;
        const char* name = nullptr;
        if (named[i] != 0) continue;
        if (entry == 0 || !chunk.image.U32(entry, nameAt) || !chunk.image.Text(nameAt, name) ||
            name == nullptr)
            return GameData_FailFile(
                "Error on load\nCode entry %u has no name; the game's code table has \"%s\" there\n", i,
                info->functions[i].name);
        if (std::strcmp(name, info->functions[i].name) != 0)
            return GameData_FailFile("Error on load\nCode entry %u is \"%s\" in the data file but \"%s\" in "
                                     "the game's code table\n",
                                     i, ShownName(name).c_str(), info->functions[i].name);
    }
    // A longer or shorter list is another build's file: run, its events
    // past the shorter list would be missing, so it is refused as bad input.
    if (count != tableCount)
        return GameData_FailFile(
            "Error on load\nThe data file has %u code entries, the game's code table %u\n", count,
            tableCount);
    ListEntriesWithNeither(chunk, count, info);
    return true;
}

void Code_ConvertOldOpcodes(uint8_t* bytecode, uint32_t length) {
    uint64_t at = 0;
    while (at + 4 <= length) {
        const uint32_t word = ReadLE32(bytecode + at);
        const uint32_t top = word >> 24;
        const uint32_t op = top & 0x1F;
        uint32_t converted = op;
        if (op >= 1 && op <= 16)
            converted = op + 4;
        else if (op >= 17 && op <= 22)
            converted = 21;
        else if (op >= 23 && op <= 30)
            converted = op - 1;
        uint32_t out = (word & 0xE0FFFFFFu) | (converted << 24);
        if (converted == 21) out = (out & 0xFFFF00FFu) | (((top - 16) & 0xFF) << 8);
        WriteLE32(bytecode + at, out);
        at += 4;
        if ((word & 0x40000000u) != 0) at += TypeSize((word >> 16) & 0xF);
    }
}

bool Code_ConvertChunk(const CChunk& chunk, int32_t formatVersion) {
    uint32_t count = 0;
    if (!chunk.ListCount(count)) return GameData_Fail(chunk, "the code list runs past the chunk");
    if (formatVersion >= 15) return true;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = chunk.ListOffset(i);
        if (entry == 0) continue;
        uint32_t length = 0;
        if (!chunk.image.Record(entry, 8) || !chunk.image.U32(entry + 4, length) ||
            !chunk.image.Contains(static_cast<uint64_t>(entry) + 8, length))
            return GameData_Fail(chunk, "code entry %u lies outside the file", i);
        Code_ConvertOldOpcodes(const_cast<uint8_t*>(chunk.image.data + entry + 8), length);
        const std::string fault = VM_CheckBytecode(chunk.image.data + entry + 8, static_cast<int32_t>(length), 0);
        if (!fault.empty()) {
            uint32_t nameAt = 0;
            const char* name = nullptr;
            chunk.image.U32(entry, nameAt);
            chunk.image.Text(nameAt, name);
            return GameData_FailFile("Error on load\nCode entry %u \"%s\" has broken bytecode: %s\n", i,
                                     ShownName(name).c_str(), fault.c_str());
        }
    }
    return true;
}

bool Strings_Load(const CChunk& chunk) {
    uint32_t count = 0;
    if (!chunk.ListCount(count)) return GameData_Fail(chunk, "the string list runs past the chunk");
    for (uint32_t i = 0; i < count; ++i) {
        const char* text = nullptr;
        if (!StringRecordText(chunk.image, chunk.ListOffset(i), text))
            return GameData_Fail(chunk, "string %u at file offset %u lies outside the file", i, chunk.ListOffset(i));
    }
    g_CodeTables.stringCount = count;
    g_CodeTables.stringOffsets = chunk.payload + 4;
    return true;
}

bool VARI_LoadOld(const CChunk& chunk) {
    for (uint64_t at = 0; chunk.Has(at, 12); at += 12) {
        uint32_t nameAt = 0, count = 0, first = 0;
        chunk.U32(at, nameAt);
        chunk.U32(at + 4, count);
        chunk.U32(at + 8, first);
        const char* name = nullptr;
        if (!RecordName(chunk, nameAt, name)) return false;
        const int32_t slot = VarName_FindOrAddGlobal(name ? name : "");
        if (slot < 0) {
            LoadError("variable", name, LoadErrorPath::Shown);
            continue;
        }
        if (!PatchChain(chunk, name ? name : "", first, count, static_cast<uint32_t>(slot),
                        PatchKind::VariableOld))
            return false;
    }
    return true;
}

namespace {

// Whether the second pass's variable step will empty the name tables and
// enter the game code's names: what this pass enters there is then never
// read.
bool NamesReplacedLater() {
    const CompiledCodeInfo* info = CompiledCode_Info();
    return info != nullptr && info->variables != nullptr && GameData_Runtime().globalObject() == nullptr;
}

// Whether a record of the chunk needs the id of a name entered before it:
// one that looks its name up (id -6, other than the object model's
// "arguments") and patches occurrences with the id, or whose name no
// built-in variable has (whether it is found at all then depends on the
// names before it). A built-in variable's name looked up for no occurrence
// is found whatever was entered.
bool LooksNamesUp(const CChunk& chunk, bool objectModel) {
    for (uint64_t at = 12; chunk.Has(at, 20); at += 20) {
        uint32_t nameAt = 0, count = 0;
        int32_t id = 0;
        chunk.U32(at, nameAt);
        if (nameAt == 0) break;
        chunk.I32(at + 8, id);
        if (id != -6) continue;
        const char* name = nullptr;
        if (!chunk.image.Text(nameAt, name) || name == nullptr) return true;
        if (objectModel && std::strcmp(name, "arguments") == 0) continue;
        chunk.U32(at + 12, count);
        if (count != 0 || BuiltinVar_Find(name) < 0) return true;
    }
    return false;
}

// The slot id VarName_Register answers for a name it enters (scopes other
// than -6).
int32_t EnteredSlotId(int32_t index) {
    return index < 0 || index > INT32_MAX - kUserVarBase ? -1 : kUserVarBase + index;
}

} // namespace

bool VARI_Load(const CChunk& chunk, int32_t formatVersion, bool objectModel) {
    g_CodeTables.variPayload = chunk.payload;
    g_CodeTables.variWords = chunk.length / 4;
    g_CodeTables.variNewFormat = formatVersion >= 15;
    if (formatVersion < 15) return VARI_LoadOld(chunk);
    if (chunk.length < 32) return false;
    int32_t globals = 0, instances = 0, locals = 0;
    chunk.I32(0, globals);
    chunk.I32(4, instances);
    chunk.I32(8, locals);
    if (instances == 0) instances = 2;
    // The counts size tables before any name is read; a count no game could
    // have is a broken file, not a request for gigabytes.
    if (globals < 0 || instances < 0 || locals < 0 || globals > kMaxVariables || instances > kMaxVariables ||
        locals > kMaxVariables)
        return GameData_Fail(chunk, "variable counts %d, %d, %d lie outside 0..%d", globals, instances,
                             locals, kMaxVariables);
    VarName_Reset(globals, instances, locals);
    g_DebugConsole->Output("got %d global variables\n", globals);
    g_DebugConsole->Output("got %d instance variables\n", instances);
    g_DebugConsole->Output("got %d local variables\n", locals);
    VM_SetLocalsCount(locals);
    // Names the second pass empties away are not entered, unless a record
    // looks up one entered before it.
    const bool enter = !NamesReplacedLater() || LooksNamesUp(chunk, objectModel);
    if (objectModel && enter) VarName_Register("arguments", -1, kArgumentsSlot);
    for (uint64_t at = 12; chunk.Has(at, 20); at += 20) {
        uint32_t nameAt = 0, count = 0, first = 0;
        int32_t scope = 0, id = 0;
        chunk.U32(at, nameAt);
        if (nameAt == 0) break;
        chunk.I32(at + 4, scope);
        chunk.I32(at + 8, id);
        chunk.U32(at + 12, count);
        chunk.U32(at + 16, first);
        const char* name = nullptr;
        if (!RecordName(chunk, nameAt, name)) return false;
        if (id == -6) {
            if (objectModel && std::strcmp(name, "arguments") == 0) {
                scope = -1;
                id = kArgumentsSlot;
            } else {
                scope = -6;
            }
        }
        if (scope == -5 && (id < 0 || id >= (globals > 0 ? globals : 0)))
            return GameData_Fail(chunk, "global variable \"%s\" has slot %d outside its %d slots",
                                 ShownName(name).c_str(), id, globals);
        const int32_t slot = enter         ? VarName_Register(name, scope, id)
                             : scope == -6 ? BuiltinVar_Find(name)
                                           : EnteredSlotId(id);
        if (slot < 0) {
            LoadError("variable", name, LoadErrorPath::Runtime);
            continue;
        }
        if (!PatchChain(chunk, name, first, count, static_cast<uint32_t>(slot), PatchKind::Variable))
            return false;
    }
    return true;
}

bool FUNC_LoadOld(const CChunk& chunk, uint32_t start, uint32_t end) {
    for (uint64_t at = start; at + 12 <= end; at += 12) {
        uint32_t nameAt = 0, count = 0, first = 0;
        chunk.U32(at, nameAt);
        chunk.U32(at + 4, count);
        chunk.U32(at + 8, first);
        const char* name = nullptr;
        if (!RecordName(chunk, nameAt, name)) return false;
        int32_t index = -1;
        if (!Builtin_ResolveName(name, &index) || index < 0) {
            LoadError("function", name, LoadErrorPath::Shown);
            continue;
        }
        if (!PatchChain(chunk, name ? name : "", first, count, static_cast<uint32_t>(index),
                        PatchKind::Function))
            return false;
    }
    return true;
}

namespace {

bool LoadCodeLocals(const CChunk& chunk, uint64_t at) {
    if (!chunk.Has(at, 4)) return true; // no block: nothing to read
    if (!VarName_LoadCodeLocals(chunk.Payload() + at, chunk.length - at, chunk.image.data, chunk.image.size))
        return GameData_Fail(chunk, "the code-locals block does not fit its chunk");
    return true;
}

} // namespace

bool FUNC_Load(const CChunk& chunk, int32_t formatVersion) {
    if (formatVersion < 15) return FUNC_LoadOld(chunk, 0, chunk.length);
    uint32_t count = 0;
    if (!chunk.U32(0, count) || !chunk.Has(4, static_cast<uint64_t>(count) * 12))
        return GameData_Fail(chunk, "%u function records run past the chunk", count);
    if (!FUNC_LoadOld(chunk, 4, 4 + count * 12)) return false;
    return LoadCodeLocals(chunk, 4 + static_cast<uint64_t>(count) * 12);
}

bool CodeList_Load(const CChunk& chunk, std::vector<int32_t>& out) {
    uint32_t count = 0;
    if (!chunk.ListCount(count)) return GameData_Fail(chunk, "the code-id list runs past the chunk");
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = static_cast<int32_t>(chunk.ListOffset(i));
    return true;
}

const char* Strings_Get(uint32_t index) {
    const CDataImage& image = GameData_Image();
    if (index >= g_CodeTables.stringCount) return nullptr;
    uint32_t offset = 0;
    const char* text = nullptr;
    if (!image.U32(g_CodeTables.stringOffsets + 4 * static_cast<uint64_t>(index), offset)) return nullptr;
    return StringRecordText(image, offset, text) ? text : nullptr;
}

void Binding_VariableStep() {
    CompiledCode_ForgetNameHashes();
    CompiledCodeInfo* info = CompiledCode_Info();
    if (info == nullptr || info->variables == nullptr || GameData_Runtime().globalObject() != nullptr) return;
    CompiledCode_BindVariables(info);
}

void Binding_ResolveNames() {
    CompiledCodeInfo* info = CompiledCode_Info();
    if (info == nullptr || info->variables == nullptr || info->builtins == nullptr) return;
    CompiledCode_ResolveNames(info);
}

namespace {

// The variable names of the kept VARI chunk: the image's own texts (the
// image outlives the check) in one table sized for them at once.
class CVariNames {
public:
    CVariNames() {
        const CDataImage& image = GameData_Image();
        const uint64_t start = g_CodeTables.variPayload;
        const uint64_t end = start + uint64_t{g_CodeTables.variWords} * 4;
        const uint64_t first = g_CodeTables.variNewFormat ? 12 : 0;
        const uint64_t step = g_CodeTables.variNewFormat ? 20 : 12;
        const uint64_t records = end > start + first ? (end - start - first) / step : 0;
        const int32_t expected = records < (1u << 16) ? static_cast<int32_t>(records) : (1 << 16);
        m_names = NameSet::Create(NameSet::CapacityFor(expected, 16));
        for (uint64_t at = start + first; at + step <= end; at += step) {
            uint32_t nameAt = 0;
            const char* name = nullptr;
            if (!image.U32(at, nameAt) || nameAt == 0) break;
            if (!image.Text(nameAt, name) || name == nullptr) continue;
            const int32_t h = NameSet::HashOf(name);
            if (m_names->FindEntryHashed(name, h) == nullptr) m_names->InsertHashed(name, 0, h);
        }
    }
    ~CVariNames() { NameSet::Destroy(m_names); }
    CVariNames(const CVariNames&) = delete;
    CVariNames& operator=(const CVariNames&) = delete;

    bool Contains(const char* name) const { return m_names->FindIndex(name) >= 0; }

    // How many of the first names of `variables` the chunk's first records
    // name in the same order (a file made with the game lists them so):
    // those need no look-up in the set.
    static int32_t LeadingInOrder(const CompiledCodeInfo* info, int32_t count) {
        VarCell* const* variables = info->variables;
        const CDataImage& image = GameData_Image();
        const uint64_t start = g_CodeTables.variPayload;
        const uint64_t end = start + uint64_t{g_CodeTables.variWords} * 4;
        const uint64_t step = g_CodeTables.variNewFormat ? 20 : 12;
        uint64_t at = start + (g_CodeTables.variNewFormat ? 12 : 0);
        int32_t matched = 0;
        // The cells' names as the resolution packed them: the text at the
        // record's offset is the name when it holds the name and its NUL.
        PackedCellNames packed;
        if (CompiledCode_PackedVariableNames(info, &packed)) {
            for (; matched < count && matched < packed.count && at + step <= end; ++matched, at += step) {
                uint32_t nameAt = 0;
                const auto cell = static_cast<size_t>(matched);
                const uint32_t length = packed.lengths[cell];
                if (!image.U32(at, nameAt) || nameAt == 0 || uint64_t{nameAt} + length >= image.size ||
                    std::memcmp(image.data + nameAt, packed.packed + packed.offsets[cell], length + 1) != 0)
                    break;
            }
            return matched;
        }
        for (; matched < count && variables[matched] != nullptr && at + step <= end; ++matched, at += step) {
            uint32_t nameAt = 0;
            const char* name = nullptr;
            const char* wanted = variables[matched]->name;
            if (wanted == nullptr || !image.U32(at, nameAt) || nameAt == 0 || !image.Text(nameAt, name) ||
                name == nullptr || std::strcmp(name, wanted) != 0)
                break;
        }
        return matched;
    }

private:
    using NameSet = OpenHashMap<const char*, int32_t, OpenHashTraitsVarName>;
    NameSet* m_names = nullptr;
};

} // namespace

// The game's code names its objects by index and its variables by the
// compiled order: a file whose objects or variables differ is another
// game's, refused as bad input rather than run against the wrong objects.
bool Binding_CheckNames(bool objectsRead) {
    const CompiledCodeInfo* info = CompiledCode_Info();
    if (info != nullptr && info->variables != nullptr && g_CodeTables.variPayload != 0) {
        const int32_t inOrder = CVariNames::LeadingInOrder(info, info->globalVariableCount);
        std::optional<CVariNames> names;
        std::string missing;
        for (int32_t i = inOrder; i < info->globalVariableCount && info->variables[i] != nullptr; ++i) {
            const char* name = info->variables[i]->name;
            if (name == nullptr) continue;
            if (!names) names.emplace();
            if (names->Contains(name)) continue;
            missing += missing.empty() ? "" : ", ";
            missing += name;
        }
        if (!missing.empty())
            return GameData_FailFile("Error on load\nUnable to find variable %s\n", missing.c_str());
    }
    int32_t count = 0;
    const char* const* objects = CompiledCode_ObjectNames(&count);
    if (objects == nullptr || !objectsRead) return true;
    for (int32_t i = 0; i < count; ++i) {
        const char* name = i < Objects_Count() && Object_Find(i) != nullptr ? Object_GetName(i) : nullptr;
        if (name == nullptr)
            return GameData_FailFile("Error on load\nObject %d \"%s\" of the game is not in the data file\n",
                                     i, objects[i]);
        if (std::strcmp(name, objects[i]) != 0)
            return GameData_FailFile(
                "Error on load\nObject %d is \"%s\" in the data file but \"%s\" in the game\n", i,
                ShownName(name).c_str(), objects[i]);
    }
    return true;
}
