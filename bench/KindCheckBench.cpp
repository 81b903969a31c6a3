// The cost of the interpreter's kind check of stack items, apart from the
// loop it guards. One turn of the 1,000,000-iteration loop of
// InterpreterLoopBench (compare, branch, two adds, two stores) checks eight
// operand items: six Variables and two Int32 (the compare and the adds
// check both operands, the stores the value; the branch reads its Bool
// unchecked). Each iteration here checks eight such items 1,000,000 times,
// that is the checks of one run of that loop, next to the same reads of the
// items' type bytes without the check (the peer), so the difference is what
// the checks add to a run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "engine/Code/Code_Error.h"
#include "engine/Code/ScriptValue.h"
#include "engine/Code/VM_Buffer.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Javascript/JS_RunRecords.h"

namespace {

constexpr int64_t kTurns = 1000000;
constexpr int kStackSize = 256;

// A frame with a small stack holding one operand set of a loop turn: the
// stack's top item is the last of the eight.
struct CheckedStack {
    alignas(16) uint8_t block[kStackSize] = {};
    uint8_t types[kStackSize / 4] = {};
    VMFrame frame{};
    static constexpr int kItems = 8;
    const uint8_t* item[kItems] = {};
    int type[kItems] = {};

    CheckedStack() {
        frame.stackBlock = block;
        frame.stackSize = kStackSize;
        frame.itemTypes = types;
        std::memset(types, VM_ITEM_NONE, sizeof types);
        static const int kOrder[kItems] = {VM_VARIABLE, VM_INT32,    VM_VARIABLE, VM_VARIABLE,
                                           VM_VARIABLE, VM_VARIABLE, VM_INT32,    VM_VARIABLE};
        uint8_t* sp = block + kStackSize;
        for (int i = 0; i < CheckedStack::kItems; ++i) {
            const int size = VM_StackItemSize(kOrder[i]);
            sp -= size;
            if (kOrder[i] == VM_VARIABLE) {
                ScriptValue v;
                ScriptValue_SetReal(&v, i);
                std::memcpy(sp, static_cast<const void*>(&v), 16);
            } else {
                const int32_t one = 1;
                std::memcpy(sp, &one, 4);
            }
            VM_SetItemType(&frame, sp, static_cast<uint8_t>(kOrder[i]));
            item[i] = sp;
            type[i] = kOrder[i];
        }
    }
};

void BM_KindChecksOfOneLoopRun(benchmark::State& state) {
    CheckedStack stack;
    int64_t passed = 0;
    for (auto _ : state) {
        passed = 0;
        for (int64_t turn = 0; turn < kTurns; ++turn) {
            for (int i = 0; i < CheckedStack::kItems; ++i) {
                benchmark::DoNotOptimize(stack.item[i]);
                passed += VM_CheckItem(&stack.frame, stack.item[i], stack.type[i], "Bench") ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(passed);
    }
    if (passed != CheckedStack::kItems * kTurns) state.SkipWithError("a well-typed item failed its kind check");
    state.SetItemsProcessed(state.iterations() * CheckedStack::kItems * kTurns);
}
BENCHMARK(BM_KindChecksOfOneLoopRun)->Unit(benchmark::kMillisecond);

// The peer: the same items' recorded types read and compared, no bounds or
// kind-word check.
void BM_TypeBytesOfOneLoopRun(benchmark::State& state) {
    CheckedStack stack;
    int64_t passed = 0;
    for (auto _ : state) {
        passed = 0;
        for (int64_t turn = 0; turn < kTurns; ++turn) {
            for (int i = 0; i < CheckedStack::kItems; ++i) {
                benchmark::DoNotOptimize(stack.item[i]);
                passed += VM_ItemType(&stack.frame, stack.item[i]) == stack.type[i] ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(passed);
    }
    if (passed != CheckedStack::kItems * kTurns) state.SkipWithError("a recorded item type was lost");
    state.SetItemsProcessed(state.iterations() * CheckedStack::kItems * kTurns);
}
BENCHMARK(BM_TypeBytesOfOneLoopRun)->Unit(benchmark::kMillisecond);

// A check that must fail (an Int32 read where a Variable was pushed) is
// not timed: it raises the interpreter's error. It is checked once so the
// figures above are of a check that works.
void BM_KindCheckRefusesAWrongItem(benchmark::State& state) {
    CheckedStack stack;
    Error_SetCaptureMode(true);
    bool refused = false;
    for (auto _ : state) {
        refused = !VM_CheckItem(&stack.frame, stack.item[1], VM_VARIABLE, "Bench");
        stack.frame.stopped = 0;
        stack.frame.pc = 0;
        benchmark::DoNotOptimize(refused);
    }
    Error_SetCaptureMode(false);
    Error_Reset();
    if (!refused) state.SkipWithError("an Int32 item passed as a Variable");
}
BENCHMARK(BM_KindCheckRefusesAWrongItem)->Iterations(1);

} // namespace
