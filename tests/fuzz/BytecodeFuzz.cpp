// libFuzzer target for the bytecode interpreter: the bytes are a code
// entry's bytecode. Half the inputs go through as they are, where the
// loader's check refuses what it refuses; the other half are first made to
// pass it (a last instruction cut short is dropped, every jump aimed at an
// instruction start), so most mutations reach the handlers. What passes is
// pre-decoded and run (errors captured, a step budget ending long loops)
// with a few built-ins, the exception hooks and no instances. Any bytecode
// ends without a crash and without a sanitizer report, and leaves nothing
// behind: the objects a run made (the collector is off) go with the global
// object after each input, so what one input allocates and does not free is
// a leak libFuzzer reports at that input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/ObjectsTestSupport.h"

namespace {

void Answer(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue*) {
    ScriptValue_SetReal(&result, argc);
}

void Throws(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    JS_ThrowTypeError("thrown by a built-in");
}

void LoadObjects() {
    GC_Load(false, 32, 32);
}

bool SetUp() {
    ObjectsTest_ResetRuntime();
    VarName_Free();
    VarName_SetFormatVersion(17);
    BuiltinVar_Clear();
    BuiltinVar_Init();
    Builtin_Clear();
    JS_RegisterHooks();
    Builtin_Register("answer", Answer, -1);
    Builtin_Register("throws", Throws, 0);
    LoadObjects();
    VM_Install();
    VM_SetLocalsCount(4);
    VM_SetStepBudget(20000);
    VM_SetMessagePump(nullptr);
    Error_SetCaptureMode(true);
    return true;
}

// Makes the code pass the loader's check: whole instructions only, and
// every jump to an instruction start or the end.
std::vector<uint8_t> Repaired(const uint8_t* data, int32_t length) {
    std::vector<uint8_t> code(data, data + length);
    std::vector<int32_t> starts;
    int32_t at = 0;
    while (at + 4 <= length) {
        uint32_t word = 0;
        std::memcpy(&word, &code[static_cast<size_t>(at)], 4);
        const int size = VM_InstructionSize(word);
        if (at + size > length) break;
        starts.push_back(at);
        at += size;
    }
    code.resize(static_cast<size_t>(at));
    starts.push_back(at);
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        uint32_t word = 0;
        std::memcpy(&word, &code[static_cast<size_t>(starts[i])], 4);
        const uint32_t slot = (word >> 24) & 0x1F;
        if (slot != 22 && slot != 23 && slot != 24 && slot != 26 && slot != 27) continue;
        const int32_t target = starts[static_cast<size_t>(VM_BranchOffset(word) & 0x7FFFFF) % starts.size()];
        const int32_t offset = (target - starts[i]) / 4;
        const uint32_t aimed = (word & ~0x7FFFFFu) | (static_cast<uint32_t>(offset) & 0x7FFFFFu);
        if (VM_InstructionSize(aimed) == VM_InstructionSize(word)) {
            std::memcpy(&code[static_cast<size_t>(starts[i])], &aimed, 4);
            continue;
        }
        // The offset field overlaps the type fields: when aiming changes
        // the instruction's size, it becomes pushes of 0 instead.
        const uint32_t push = 0x840F0000u;
        for (int32_t w = starts[i]; w < starts[i + 1]; w += 4)
            std::memcpy(&code[static_cast<size_t>(w)], &push, 4);
    }
    return code;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = SetUp();
    (void)ready;
    if (size == 0) return 0;
    const bool repair = (data[0] & 1) != 0;
    ++data;
    --size;
    const auto length = static_cast<int32_t>((size > 4096 ? 4096 : size) & ~size_t{3});
    const std::vector<uint8_t> code = repair ? Repaired(data, length) : std::vector<uint8_t>(data, data + length);
    const std::string fault = VM_CheckBytecode(code.data(), static_cast<int32_t>(code.size()), 0);
    if (!fault.empty()) {
        if (repair) __builtin_trap(); // the repair must make code the check takes
        return 0;
    }
    VMBuffer* buffer = VMBuffer::FromBytes(code.data(), static_cast<int32_t>(code.size()));
    {
        CCode code(-1, 0);
        code.bytecode = buffer;
        code.name = "fuzz";
        ScriptValue result;
        VM_ExecuteCode(&code, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
        ScriptValue_Free(&result);
        code.bytecode = nullptr;
    }
    delete buffer;
    JS_ResetExceptions();
    Error_ClearOccurred();
    ObjectsTest_ResetRuntime();
    LoadObjects();
    return 0;
}
