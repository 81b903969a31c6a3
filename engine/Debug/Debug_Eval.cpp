// Code blobs of the debugger link: bytecode the debugger compiled for a
// watch or a breakpoint condition, with the names and strings that bind it
// to this game, and its evaluation with the interpreter's errors captured.
//
// Must stay true: a blob runs only after every fix-up offset was found
// inside its bytecode, the bytecode passed the loader's check and none of
// its branches goes backwards, so a malformed blob fails its evaluation,
// never writes outside itself and always ends; an evaluation leaves the
// current frame, the step state, the error switches and the string table
// as it found them.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Code/ScriptValue.h"
#include "engine/Code/VM_Buffer.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Debug/Debug_GameData.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

struct CodeBlob {
    std::vector<uint8_t> code;
    std::vector<std::string> strings;
    bool sound = false;
};

bool PatchWord(std::vector<uint8_t>& code, uint64_t at, uint32_t keepMask, uint32_t value) {
    if (at + 4 > code.size()) return false;
    uint32_t word = 0;
    std::memcpy(&word, code.data() + at, 4);
    word = (word & keepMask) | (value & ~keepMask);
    std::memcpy(code.data() + at, &word, 4);
    return true;
}

// Whether a branch of the blob goes back to itself or to an earlier word.
// A watch or a condition is an expression; a loop in one would hold the
// game at every evaluation, so such a blob is refused. Only called on code
// that passed the loader's check, so every instruction fits.
bool BranchesBack(const std::vector<uint8_t>& code) {
    for (size_t at = 0; at + 4 <= code.size();) {
        uint32_t word = 0;
        std::memcpy(&word, code.data() + at, 4);
        const int slot = static_cast<int>(VM_Opcode(word) & 0x1F); // b, bt, bf by their handler
        if ((slot == 22 || slot == 23 || slot == 24) && VM_BranchOffset(word) <= 0) return true;
        at += static_cast<size_t>(VM_InstructionSize(word));
    }
    return false;
}

// Reads a blob from the request and applies its fix-ups. `sound` is false
// when anything did not fit: the blob then fails to evaluate.
CodeBlob ReadBlob(DebugReader& in) {
    CodeBlob blob;
    in.String(); // the blob's name is not used
    const uint32_t size = in.U32();
    if (in.bad || size > in.Left()) {
        in.bad = true;
        return blob;
    }
    blob.code.assign(in.bytes + in.pos, in.bytes + in.pos + size);
    in.pos += size;
    bool fits = true;
    const uint32_t variables = in.U32();
    for (uint32_t i = 0; i < variables && !in.bad; ++i) {
        const std::string name = in.String();
        const uint32_t refs = in.U32();
        for (uint32_t r = 0; r < refs && !in.bad; ++r) {
            const uint32_t kind = in.U32();
            const uint32_t offset = in.U32();
            // The blob numbers scopes 0 instance, 1 global; the name tables
            // 0 global, 1 instance.
            const int32_t lookup = kind == 0 ? 1 : kind == 1 ? 0 : static_cast<int32_t>(kind);
            const int32_t id = VarName_IdOfName(name.c_str(), lookup);
            fits &= PatchWord(blob.code, uint64_t{offset} + 4, 0xF0000000u, static_cast<uint32_t>(id));
        }
    }
    const uint32_t functions = in.U32();
    for (uint32_t i = 0; i < functions && !in.bad; ++i) {
        const std::string name = in.String();
        int32_t id = -1;
        if (!Builtin_ResolveName(name.c_str(), &id)) id = -1;
        const uint32_t refs = in.U32();
        for (uint32_t r = 0; r < refs && !in.bad; ++r)
            fits &= PatchWord(blob.code, uint64_t{in.U32()} + 4, 0, static_cast<uint32_t>(id));
    }
    const uint32_t strings = in.U32();
    for (uint32_t i = 0; i < strings && !in.bad; ++i)
        blob.strings.push_back(in.String());
    const uint32_t stringRefs = in.U32();
    for (uint32_t i = 0; i < stringRefs && !in.bad; ++i) {
        const uint32_t offset = in.U32();
        fits &= offset >= 4 && PatchWord(blob.code, uint64_t{offset} - 4, 0, 0xC0070000u);
    }
    blob.sound = fits && !in.bad &&
                 VM_CheckBytecode(blob.code.data(), static_cast<int32_t>(blob.code.size()), 0).empty() &&
                 !BranchesBack(blob.code);
    return blob;
}

// Self and other of a watch or condition evaluated while no code runs. It
// is in no room list: the collector reaches it as a root of its own (the
// room roots visit it), so neither it nor what its variables hold is
// collected while it lives.
CInstance* g_watchInstance = nullptr;

// Runs the blob; false (and out unset) when it could not run or raised an
// error. A blob without code runs nothing and raises nothing: out stays
// unset.
bool Evaluate(const CodeBlob& blob, ScriptValue* out) {
    ScriptValue_InitUnset(out);
    if (!blob.sound) return false;
    std::unique_ptr<VMBuffer> buffer(VMBuffer::FromBytes(blob.code.data(), static_cast<int32_t>(blob.code.size())));

    VMFrame* current = VM_CurrentFrame();
    KKObjectBase* self = current != nullptr ? current->self : Debug_WatchInstance(true);
    KKObjectBase* other = current != nullptr ? current->other : Debug_WatchInstance(true);
    KKObjectBase* locals = current != nullptr ? current->locals : nullptr;

    std::vector<const char*> table;
    for (const std::string& s : blob.strings)
        table.push_back(s.c_str());
    DebugLink& link = Debug_Link();
    const int32_t savedStep = link.stepMode;
    const bool savedCapture = Error_CaptureMode();
    const bool savedOccurred = Error_Occurred();
    link.stepMode = -1;
    Error_SetCaptureMode(true);
    Error_ClearOccurred();
    VM_SetDebugStrings(table.data(), static_cast<int32_t>(table.size()));

    VM_RunDebuggerCode(buffer.get(), self, other, locals, out);
    const bool failed = Error_Occurred();

    VM_SetDebugStrings(nullptr, 0);
    VM_CurrentFrame() = current;
    link.stepMode = savedStep;
    Error_ClearOccurred();
    if (savedOccurred) Error_SetOccurred();
    Error_SetCaptureMode(savedCapture);
    // Game code ran: what earlier replies named may be gone.
    Debug_HandlesNewRound();
    return !failed;
}

} // namespace

CInstance* Debug_WatchInstance(bool make) {
    if (g_watchInstance == nullptr && make) g_watchInstance = new CInstance(0, 0, 0, 0, false);
    return g_watchInstance;
}

void Debug_FreeWatchInstance() {
    delete g_watchInstance;
    g_watchInstance = nullptr;
}

void Debug_EvaluateWatches(DebugReader& in, DebugWriter& w) {
    const uint32_t n = in.U32();
    const size_t at = w.Mark();
    uint32_t written = 0;
    for (uint32_t i = 0; i < n && !in.bad; ++i) {
        const uint32_t id = in.U32();
        const CodeBlob blob = ReadBlob(in);
        if (in.bad) break;
        ScriptValue result;
        if (!Evaluate(blob, &result)) {
            ScriptValue_Free(&result);
            ScriptValue_SetString(&result, "Unable to evaluate");
        }
        w.U32(id);
        Debug_WriteValue(w, &result);
        ScriptValue_Free(&result);
        ++written;
    }
    w.Patch(at, written);
}

bool Debug_ConditionStops(const uint8_t* bytes, size_t size) {
    DebugReader in{bytes, size};
    const CodeBlob blob = ReadBlob(in);
    ScriptValue result;
    const bool ran = Evaluate(blob, &result);
    // A number stops above one half by its value, whatever its width (an
    // integer's payload read as a real would never pass one half); a value
    // of another kind has no number, and its payload is read as a real.
    double x = 0;
    switch (result.Kind()) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
        x = ScriptValue_ToReal(&result);
        break;
    default:
        std::memcpy(&x, &result, 8);
        break;
    }
    ScriptValue_Free(&result);
    return !ran || x > 0.5;
}
