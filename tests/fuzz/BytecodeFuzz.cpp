// libFuzzer target for the bytecode interpreter: the bytes are a code
// entry's bytecode. The loader's check refuses what it refuses; what it
// takes is pre-decoded and run (errors captured, a step budget ending long
// loops) with a few built-ins, the exception hooks and no instances. Any
// bytecode ends without a crash and without a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Files/Code/Code_Call.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/VM_Exec.h"
#include "Files/Javascript/JS_Runtime.h"
#include "Files/Variable/Variable_Table.h"
#include "Platform/ScriptObjects/GarbageCollector.h"
#include "support/ObjectsTestSupport.h"

namespace {

void Answer(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue*) {
    ScriptValue_SetReal(&result, argc);
}

void Throws(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    JS_ThrowTypeError("thrown by a built-in");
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
    GC_Load(false, 32, 32);
    VM_Install();
    VM_SetLocalsCount(4);
    VM_SetStepBudget(20000);
    VM_SetMessagePump(nullptr);
    Error_SetCaptureMode(true);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = SetUp();
    (void)ready;
    const auto length = static_cast<int32_t>((size > 4096 ? 4096 : size) & ~size_t{3});
    if (!VM_CheckBytecode(data, length, 0).empty()) return 0;
    VMBuffer* buffer = VMBuffer::FromBytes(data, length);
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
    return 0;
}
