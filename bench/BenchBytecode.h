// What the benchmarks of bytecode share: the collector and the interpreter
// started for a benchmark (again for each, as other benchmarks of the run
// may have set them up otherwise), and assembler text made into a code
// buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Code/VM_Buffer.h"
#include "engine/Code/VM_Exec.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "tools/fixture/Assembler.h"

inline void Bench_StartInterpreter() {
    GC_Load(false, 32, 32);
    VM_Install();
    VM_SetLocalsCount(4);
    VM_SetStepBudget(0);
    VM_SetMessagePump(nullptr);
}

// The text's bytecode (its words little-endian) in a new buffer, or null
// with the assembler's error.
inline VMBuffer* Bench_AssembleBuffer(const std::string& text, std::string& error) {
    kkfixture::Bytecode b;
    if (!kkfixture::Assemble(text, b, error)) return nullptr;
    std::vector<uint8_t> bytes(b.words.size() * 4);
    for (size_t i = 0; i < b.words.size(); ++i)
        for (int k = 0; k < 4; ++k)
            bytes[i * 4 + static_cast<size_t>(k)] = static_cast<uint8_t>(b.words[i] >> (8 * k));
    return VMBuffer::FromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}
