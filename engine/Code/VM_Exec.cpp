// Runs of the interpreter: the stack pool, VM_ExecuteCode, the two loops,
// interpreted calls and their records, stack growth, the built-in call and
// the interpreter's error routine.
#include "engine/Code/VM_Exec.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_CallStack.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/VM_Disassemble.h"
#include "engine/Debug/Profiler.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Script/Script_Class.h"
#include "engine/Script/Script_Main.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Runner/RunnerProcess.h"
#include "base/MemoryManager.h"
#include "base/ProcessExit.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/ScriptObjects/KKObjectBase.h"

namespace {

constexpr int32_t kStackBlockSize = 32768;
constexpr int32_t kGrowBy = 16384;
constexpr int32_t kGrowBelow = 1024;
// Native stack a nested run must leave free.
constexpr size_t kNativeStackMargin = 128 * 1024;
// The value stack one run may grow to: 256 MB, room for well over a million
// nested interpreted calls (one of a single argument takes 112 bytes), which
// take no native stack. A recursion without end stops there, with the
// stack-overflow error, instead of taking every byte the machine has.
constexpr int32_t kMaxStackSize = 256 * 1024 * 1024;
int32_t g_stackBound = kMaxStackSize;

// What a block grows by: 16 KB while it is small, then half its size (in
// whole 16 KB steps), so a deep recursion copies its stack a few dozen
// times, not once for every 16 KB it takes; never past the bound.
int32_t GrowStep(int32_t stackSize) {
    int32_t step = stackSize / 2 / kGrowBy * kGrowBy;
    if (step < kGrowBy) step = kGrowBy;
    if (step > g_stackBound - stackSize) step = g_stackBound - stackSize;
    return step;
}
constexpr size_t kRecordSize = sizeof(VMCallRecord);

VMStackPool g_pool;
bool g_poolReset = false;
int32_t g_localsCount = 0;
bool g_debugLoop = false;
bool (*g_stepCheck)(VMFrame*) = nullptr;
void (*g_serviceTick)() = nullptr;
VMHandler g_breakHook = nullptr;
void (*g_pump)() = Runner_PumpMessages;
bool g_badRefsIgnored = false;
int64_t g_stepBudget = 0;
VMCounters g_counters;
uint32_t g_debugInstructions = 0;
// Item-type arrays of the standard block size, kept for the next run.
constexpr int kTypeCacheSize = 64;
uint8_t* g_typeCache[kTypeCacheSize];
int g_typeCacheCount = 0;

uint8_t* End(const VMFrame* f) {
    return f->stackBlock + f->stackSize;
}

uint8_t* TakeTypes(int32_t stackSize) {
    uint8_t* types = nullptr;
    if (stackSize == kStackBlockSize && g_typeCacheCount > 0) {
        types = g_typeCache[--g_typeCacheCount];
    } else {
        types = new uint8_t[static_cast<size_t>(stackSize / 4 + 1)];
    }
    std::memset(types, VM_ITEM_NONE, static_cast<size_t>(stackSize / 4 + 1));
    return types;
}

void GiveTypes(uint8_t* types, int32_t stackSize) {
    if (types == nullptr) return;
    if (stackSize == kStackBlockSize && g_typeCacheCount < kTypeCacheSize)
        g_typeCache[g_typeCacheCount++] = types;
    else
        delete[] types;
}

void GiveBlock(uint8_t* block) {
    if (MemoryManager::PageOwner(block) == static_cast<CBucketBase*>(&g_pool))
        g_pool.Free(block);
    else
        MemoryManager::Release(block);
}

void FreeLocals(KKObjectBase* locals) {
    if (locals == nullptr) return;
    if (g_GameHeader.objectModel) GC_ForgetObject(locals);
    KKObjectBase::Free(locals, false);
}

KKObjectBase* NewLocals(int32_t count) {
    return VM_CreateLocals(count);
}

// Slot 0 of the locals object holds the call's arguments object under the
// generational collector. A call without one leaves undefined there, never
// an object value that holds no object.
void StoreArguments(KKObjectBase* locals, KKObjectBase* arguments) {
    if (!g_GameHeader.objectModel || locals == nullptr) return;
    GC_PushContext(locals);
    ScriptValue* cell = locals->GetSlot(0);
    ScriptValue_Release(cell);
    cell->obj = arguments;
    cell->flags = 5;
    cell->kind = arguments != nullptr ? VALUE_OBJECT : VALUE_UNDEFINED;
    if (arguments != nullptr) GC_WriteBarrier(locals, arguments);
    GC_PopContext();
}

void WriteReal(uint8_t* at, double x) {
    std::memcpy(at, &x, 8);
    const uint32_t zero = 0;
    std::memcpy(at + 12, &zero, 4); // kind 0: real; the flags word is not written
}

// Releases what a stack item owns (a Variable's payload, a String's record).
void ReleaseItem(VMFrame* f, uint8_t* item) {
    const uint8_t type = VM_ItemType(f, item);
    if (type == VM_VARIABLE) {
        auto* v = reinterpret_cast<ScriptValue*>(item);
        // A kind word that is no kind owns nothing.
        if (v->kind <= VALUE_ITERATOR) {
            ScriptValue_Free(v);
        } else {
            v->i64 = 0;
            v->flags = 0;
            v->kind = VALUE_UNDEFINED;
        }
    } else if (type == VM_STRING || type == VM_DEBUGSTRING) {
        ScriptString* s = nullptr;
        std::memcpy(&s, item, sizeof s);
        if (type == VM_STRING && s != nullptr) s->Release();
        std::memset(item, 0, sizeof s);
    }
}

// Visits the items between sp and limit (at most the block's end), first to
// last: visit(item, type) for each, listForm(item) for a with-record of the
// list form (40 bytes).
template <typename Visit, typename ListForm>
void WalkItems(VMFrame* f, uint8_t* sp, uint8_t* limit, Visit visit, ListForm listForm) {
    uint8_t* const end = End(f);
    auto typeAt = [f, end](const uint8_t* item) {
        return f->itemTypes != nullptr && item < end ? f->itemTypes[(end - item) / 4] : VM_ITEM_NONE;
    };
    while (sp < limit && sp >= f->stackBlock) {
        const uint8_t type = typeAt(sp);
        if (type == VM_ITEM_WITH && sp + 40 <= limit) {
            uint64_t marker = 0;
            std::memcpy(&marker, sp, 8);
            if (marker == ~uint64_t{0} && typeAt(sp + 32) == VM_ITEM_WITH) {
                listForm(sp);
                sp += 40;
                continue;
            }
        }
        int size = 4;
        if (type <= VM_DEBUGSTRING) size = VM_StackItemSize(type);
        if (size <= 0) size = 4;
        visit(sp, type);
        sp += size;
    }
}

// What is left between sp and the end (below the run's base) is released
// item by item, so a run that leaves values behind leaks nothing.
void ReleaseLeftovers(VMFrame* f, uint8_t* sp, uint8_t* limit) {
    WalkItems(
        f, sp, limit, [f](uint8_t* item, uint8_t) { ReleaseItem(f, item); },
        [](uint8_t* item) {
            // A with-record of the list form holds its list.
            void* list = nullptr;
            std::memcpy(&list, item + 16, sizeof list);
            MemoryManager::Release(list);
        });
}

bool CatchHere(VMFrame* f, uint8_t*& sp) {
    JS_PendingException& p = JS_Pending();
    if (!JS_ExceptionInFlight()) return true;
    if (p.redirected == f && p.stackPosition != nullptr) {
        uint8_t* at = p.stackPosition - 16;
        if (at < f->stackBlock || p.stackPosition > End(f)) {
            f->stopped = 1;
            return false;
        }
        // The items the catch drops (what the code pushed since, the
        // arguments of the call that threw) are released, not left behind.
        ReleaseLeftovers(f, sp, p.stackPosition);
        new (at) ScriptValue(p.value);
        VM_SetItemType(f, at, VM_VARIABLE);
        sp = at;
        // The exception stays pending for the handler's body: its
        // "@@finish_catch@@" ends it, or its "@@finish_finally@@" throws it on.
        p.stackPosition = nullptr;
        p.unwinding = false;
        return true;
    }
    if (p.redirected == nullptr && !p.unwinding) {
        // Reported as uncaught already: the run stops, the exception is
        // spent. Going on past the instruction that threw would read items
        // it never left (a dropped call leaves no result).
        JS_ResetExceptions();
        f->stopped = 1;
    }
    return false;
}

bool OverBudget() {
    if (g_stepBudget <= 0) return false;
    static thread_local int64_t steps = 0;
    if (++steps < g_stepBudget) return false;
    steps = 0;
    return true;
}

// The end of a run: the result, the leftovers, the block and the locals.
void FinishRun(VMFrame* f, uint8_t* sp, ScriptValue* result, bool freeLocals) {
    uint8_t* base = reinterpret_cast<uint8_t*>(f->base);
    if (base == nullptr) base = End(f);
    if (result != nullptr && sp < base && sp >= f->stackBlock && !f->stopped) {
        const uint8_t type = VM_ItemType(f, sp);
        if (type == VM_VARIABLE) {
            ScriptValue_Release(result);
            ScriptValue_Relocate(result, reinterpret_cast<ScriptValue*>(sp));
            sp += 16;
        } else if (type <= VM_DEBUGSTRING) {
            // A typed item becomes a value of its kind: its raw 16 bytes
            // would carry a kind word that is not its own.
            ScriptValue v;
            v.kind = VALUE_REAL;
            int32_t i = 0;
            switch (type) {
            case VM_DOUBLE: std::memcpy(&v.real, sp, 8); break;
            case VM_FLOAT: {
                float x = 0;
                std::memcpy(&x, sp, 4);
                v.real = x;
                break;
            }
            case VM_INT32: std::memcpy(&i, sp, 4); v.real = i; break;
            case VM_INT64: {
                int64_t l = 0;
                std::memcpy(&l, sp, 8);
                v.real = static_cast<double>(l);
                break;
            }
            case VM_BOOL: std::memcpy(&i, sp, 4); v.real = i != 0 ? 1.0 : 0.0; v.kind = VALUE_BOOL; break;
            default: {
                ScriptString* s = nullptr;
                std::memcpy(&s, sp, sizeof s);
                v.str = type == VM_STRING ? s : nullptr;
                v.kind = type == VM_STRING ? VALUE_STRING : VALUE_UNDEFINED;
                std::memset(sp, 0, sizeof s);
                break;
            }
            }
            ScriptValue_Release(result);
            std::memcpy(static_cast<void*>(result), &v, 16);
            v.kind = VALUE_UNDEFINED;
            sp += VM_StackItemSize(type);
        }
    }
    ReleaseLeftovers(f, sp, base);
    // The run's own copies of its arguments (what its stores left there).
    for (int i = 0; i < f->argc; ++i)
        ReleaseItem(f, reinterpret_cast<uint8_t*>(f->args) + 16 * i);
    GiveBlock(f->stackBlock);
    GiveTypes(f->itemTypes, f->stackSize);
    f->stackBlock = nullptr;
    f->itemTypes = nullptr;
    if (freeLocals && f->locals != nullptr) {
        FreeLocals(f->locals);
        f->locals = nullptr;
    }
}

// The guard against native stack overflow, taken before a run starts and
// before a call enters code: with less than the margin left, a head-less
// run raises the runtime error and a windowed one shows its box with the
// code's name, and then the process ends with exit code 1 either way.
bool NativeStackLow(const char* name) {
    if (Stack_Remaining() >= kNativeStackMargin) return false;
    const char* text = name != nullptr ? name : "";
    if (Error_Switches().headless)
        VM_Error("Stack overflow detected - %s", text);
    else
        Process_ShowMessageBox("Stack overflow...", text);
    Process_Exit(1);
}

// A call that would grow the value stack past its bound ends the run (its
// open calls are popped without running on) with the stack-overflow error.
bool ValueStackFull(const uint8_t* sp, VMFrame* f, const char* name) {
    if (sp - f->stackBlock >= kGrowBelow || GrowStep(f->stackSize) > 0) return false;
    f->pc = f->size;
    f->stopped = 1;
    VM_Error("Stack overflow detected - %s", name != nullptr ? name : "");
    return true;
}

// The current arguments of the run or call, which the argument built-in
// variables (argument0 ..., argument_count) read as well.
void SetCurrentArgs(ScriptValue* args, int argc) {
    Script_SetCurrentArguments(args, argc);
    Script_ArgumentFrame().values = args;
    Script_ArgumentFrame().count = args != nullptr ? argc : 0;
}

uint8_t* PopCallRoutine(VMFrame* frame) {
    return VM_PopCall(nullptr, frame);
}

} // namespace

// --- stack items ------------------------------------------------------------------

uint8_t VM_ItemType(const VMFrame* f, const uint8_t* item) {
    if (f->itemTypes == nullptr || item < f->stackBlock || item >= End(f)) return VM_ITEM_NONE;
    return f->itemTypes[(End(f) - item) / 4];
}

void VM_SetItemType(VMFrame* f, const uint8_t* item, uint8_t type) {
    if (f->itemTypes == nullptr || item < f->stackBlock || item >= End(f)) return;
    f->itemTypes[(End(f) - item) / 4] = type;
}

uint8_t* VM_PushRoom(VMFrame* f, uint8_t* sp, int size, const char* who) {
    if (sp - f->stackBlock < size || sp > End(f)) {
        VM_InterpreterError(f, "%s :: Execution Error - value stack overflow at [%08x]", who, f->instrStart);
        return nullptr;
    }
    return sp - size;
}

bool VM_ItemInside(VMFrame* f, const uint8_t* item, int size, const char* who) {
    // Items of the running code lie below its call record; the record and
    // the arguments above it are never popped as items.
    const uint8_t* limit = f->base != nullptr ? reinterpret_cast<const uint8_t*>(f->base) : End(f);
    if (item >= f->stackBlock && item + size <= limit) return true;
    VM_InterpreterError(f, "%s :: Execution Error - value stack underflow at [%08x]", who, f->instrStart);
    return false;
}

bool VM_CheckItem(VMFrame* f, const uint8_t* item, int type, const char* who) {
    if (!VM_ItemInside(f, item, VM_StackItemSize(type) > 0 ? VM_StackItemSize(type) : 4, who)) return false;
    const uint8_t recorded = VM_ItemType(f, item);
    bool ok = recorded == static_cast<uint8_t>(type);
    if (ok && type == VM_VARIABLE) {
        uint32_t kind = 0;
        std::memcpy(&kind, item + 12, 4);
        ok = kind <= VALUE_ITERATOR || kind == VALUE_UNSET;
    }
    if (ok) return true;
    VM_InterpreterError(f, "%s :: Execution Error - stack item is not of type %s at [%08x]", who,
                        VM_TypeSuffix(type), f->instrStart);
    return false;
}

// --- settings --------------------------------------------------------------------

VMStackPool& VM_StackPool() {
    return g_pool;
}

void StackPool_AddPage(VMStackPool& pool) {
    pool.Grow();
}

void VM_SetLocalsCount(int32_t count) {
    g_localsCount = count > 0 ? count : 0;
    JS_SetLocalsSize(g_localsCount);
}
int32_t VM_LocalsCount() {
    return g_localsCount;
}
void VM_SetDebugLoop(bool on) {
    g_debugLoop = on;
}
void VM_SetDebugHooks(bool (*stepCheck)(VMFrame*), void (*serviceTick)()) {
    g_stepCheck = stepCheck;
    g_serviceTick = serviceTick;
}
void VM_SetBreakHook(VMHandler hook) {
    g_breakHook = hook;
}
VMHandler VM_BreakHook() {
    return g_breakHook;
}
void VM_SetMessagePump(void (*pump)()) {
    g_pump = pump;
}
void VM_SetBadRefsIgnored(bool on) {
    g_badRefsIgnored = on;
}
bool VM_BadRefsIgnored() {
    return g_badRefsIgnored;
}
void VM_SetStepBudget(int64_t steps) {
    g_stepBudget = steps;
}
void VM_SetStackBound(int32_t bytes) {
    if (bytes <= 0 || bytes > kMaxStackSize) bytes = kMaxStackSize;
    bytes = bytes / kGrowBy * kGrowBy;
    g_stackBound = bytes < kStackBlockSize ? kStackBlockSize : bytes;
}
VMCounters& VM_Counters() {
    return g_counters;
}

void VM_PumpMessagesHook() {
    if (g_pump != nullptr) g_pump();
}

void VM_Install() {
    JS_SetExecuteCode(VM_ExecuteCode);
    VM_SetPopCall(PopCallRoutine);
    Error_Hooks().interpreterFrame = VM_ErrorFrameInfo;
}

// --- errors ----------------------------------------------------------------------

void VM_InterpreterError(VMFrame* frame, const char* format, ...) {
    Error_SetOccurred();
    if (Error_CaptureMode()) {
        if (frame != nullptr) {
            frame->pc = frame->size;
            frame->stopped = 1;
        }
        return;
    }
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The run stops here also when the game, not the process, ends: going
    // on past a failed instruction would read items it never left.
    if (frame != nullptr) frame->stopped = 1;
    Error_Report(text, true);
    if (Error_Switches().gameEndOnError) {
        if (Error_Hooks().gameEnd != nullptr) Error_Hooks().gameEnd();
        return;
    }
    Process_Exit(-1);
}

// --- runs ------------------------------------------------------------------------

bool VM_ExecuteCode(CCode* code, KKObjectBase* self, KKObjectBase* other, ScriptValue* result, KKObjectBase* locals,
                    int argc, ScriptValue* args, KKObjectBase* arguments) {
    if (!g_poolReset) {
        g_pool.Reset();
        g_poolReset = true;
    }
    if (code == nullptr || code->bytecode == nullptr) return false;
    VMBuffer* buffer = code->bytecode;
    const char* name = code->name != nullptr ? code->name : "<unknown>";
    if (g_TraceScriptCalls) g_ReleaseConsole->Output("script = %s\n", name);
    if (NativeStackLow(name)) return false;
    if (argc < 0 || args == nullptr) argc = 0;
    if (argc > kMaxCallArguments) argc = kMaxCallArguments;

    auto* block = static_cast<uint8_t*>(g_pool.Alloc());
    VMFrame frame{};
    frame.stackBlock = block;
    frame.stackSize = kStackBlockSize;
    frame.itemTypes = TakeTypes(kStackBlockSize);
    frame.self = reinterpret_cast<CInstance*>(self);
    frame.other = reinterpret_cast<CInstance*>(other);
    frame.code = buffer->code;
    frame.size = buffer->length;
    frame.buffer = buffer;
    frame.lineTable = code->lineTable;
    frame.source = code->source;
    frame.name = name;
    frame.depth = 0;

    // The run holds copies of its arguments with references of their own,
    // given back when it ends: a store to an argument (or the copy that a
    // write into its array makes) lets go of the run's copy, never of the
    // caller's value, and an unowned array is owned by the caller's value.
    uint8_t* argsAt = block + kStackBlockSize - 16 * argc - 16;
    for (int i = 0; i < argc; ++i) {
        new (argsAt + 16 * i) ScriptValue(args[i]);
        VM_SetItemType(&frame, argsAt + 16 * i, VM_VARIABLE);
    }
    frame.args = reinterpret_cast<ScriptValue*>(argsAt);
    frame.argc = argc;
    auto* record = reinterpret_cast<VMCallRecord*>(argsAt - kRecordSize);
    std::memset(static_cast<void*>(record), 0, kRecordSize);
    record->savedBase = -1;
    for (size_t i = 0; i < kRecordSize; i += 4)
        VM_SetItemType(&frame, reinterpret_cast<uint8_t*>(record) + i, VM_ITEM_RECORD);
    frame.base = record;

    ScriptValue* savedArgs = Script_CurrentArguments();
    const int savedArgc = Script_CurrentArgumentCount();
    SetCurrentArgs(frame.args, argc);
    frame.pc = code->entryOffset;

    VMFrame*& current = VM_CurrentFrame();
    VMFrame* outer = current;
    if (outer != nullptr) outer->callee = &frame;
    frame.caller = outer;
    frame.callee = nullptr;
    current = &frame;
    buffer->Resolve();
    frame.handlers = buffer->handlers;
    frame.indexOf = buffer->indexOf;

    if (locals != nullptr) {
        frame.locals = locals;
        frame.localsGiven = 1;
    } else {
        frame.locals = NewLocals(g_localsCount);
        frame.localsGiven = 0;
    }
    StoreArguments(frame.locals, arguments);

    if (g_debugLoop)
        VM_RunDebug(&frame, result, false);
    else
        VM_Run(&frame, result);

    if (outer != nullptr) outer->callee = nullptr;
    current = outer;
    SetCurrentArgs(savedArgs, savedArgc);
    TempStrings_Reset();
    if (frame.localsGiven == 0 && frame.locals != nullptr) FreeLocals(frame.locals);
    return true;
}

void VM_RunDebuggerCode(VMBuffer* buffer, KKObjectBase* self, KKObjectBase* other, KKObjectBase* locals,
                        ScriptValue* result) {
    constexpr int32_t kDebuggerStackSize = 16384;
    if (buffer == nullptr || NativeStackLow("watch")) return;
    VMFrame frame{};
    frame.stackBlock =
        static_cast<uint8_t*>(MemoryManager::Allocate(kDebuggerStackSize, "Files/Code/VM_Exec", __LINE__, false));
    frame.stackSize = kDebuggerStackSize;
    frame.itemTypes = TakeTypes(kDebuggerStackSize);
    frame.self = reinterpret_cast<CInstance*>(self);
    frame.other = reinterpret_cast<CInstance*>(other);
    frame.code = buffer->code;
    frame.size = buffer->length;
    frame.buffer = buffer;
    frame.name = "watch";
    // The top 16 bytes hold nothing. Below them an empty bottom record
    // takes the try records of the expression itself.
    auto* record = reinterpret_cast<VMCallRecord*>(End(&frame) - 16 - kRecordSize);
    std::memset(static_cast<void*>(record), 0, kRecordSize);
    record->savedBase = -1;
    for (size_t i = 0; i < kRecordSize; i += 4)
        VM_SetItemType(&frame, reinterpret_cast<uint8_t*>(record) + i, VM_ITEM_RECORD);
    frame.base = record;
    const bool ownLocals = locals == nullptr;
    frame.locals = ownLocals ? NewLocals(g_localsCount) : locals;
    frame.localsGiven = 1;
    VM_CurrentFrame() = &frame;
    VM_RunDebug(&frame, result, ownLocals);
}

namespace {

// The calls still open when a run was stopped are popped without running
// more code: their locals are freed and their arguments released.
uint8_t* PopOpenCalls(VMFrame* f, uint8_t* sp) {
    while (f->depth > 0)
        sp = VM_PopCall(sp, f);
    return sp;
}

template <bool kDebug> void RunLoop(VMFrame* f, ScriptValue* result, bool freeGivenLocals) {
    ++g_counters.runs;
    uint8_t* sp = reinterpret_cast<uint8_t*>(f->base);
    const int savedArgc = Script_CurrentArgumentCount();
    VMFrame*& current = VM_CurrentFrame();
    current = f;
    for (;;) {
        if (!kDebug && f->indexOf != nullptr && f->pc >= 0 && f->pc <= f->size) f->nextIndex = f->indexOf[f->pc / 4];
        while (f->pc < f->size && !f->stopped) {
            f->instrStart = f->pc;
            uint32_t word = 0;
            std::memcpy(&word, f->code + f->pc, 4);
            const uint8_t* operand = f->code + f->pc + 4;
            VMHandler handler = nullptr;
            if constexpr (kDebug) {
                if (g_Runner.running && g_serviceTick != nullptr && ++g_debugInstructions > 20000) {
                    g_debugInstructions = 0;
                    g_serviceTick();
                }
                if (g_stepCheck != nullptr && g_stepCheck(f)) word = 0xFF0F0000u;
                handler = VM_TableHandler(static_cast<int>((word >> 24) & 0x1F));
                current = f;
            } else {
                handler = f->handlers[f->nextIndex++];
            }
            f->pc += VM_InstructionSize(word);
            sp = handler(word, sp, operand, f);
            if constexpr (kDebug) current = f;
            if (OverBudget()) {
                VM_InterpreterError(f, "Execution Error - the step budget of this run is spent");
                f->stopped = 1;
            }
            if (JS_ExceptionInFlight() && !CatchHere(f, sp)) break;
        }
        if (f->stopped) {
            sp = PopOpenCalls(f, sp);
            break;
        }
        if (JS_ExceptionInFlight() && JS_Pending().redirected != f) {
            sp = PopOpenCalls(f, sp);
            break;
        }
        if (f->depth <= 0) break;
        // The callee ran off its end: the caller gets a real 0.
        sp = VM_PopCall(sp, f);
        uint8_t* at = VM_PushRoom(f, sp, 16, "Return");
        if (at == nullptr) continue;
        sp = at;
        WriteReal(sp, 0.0);
        VM_SetItemType(f, sp, VM_VARIABLE);
    }
    SetCurrentArgs(Script_CurrentArguments(), savedArgc);
    // A try record left on the bottom record (no unhook ran) goes with the run.
    if (f->base != nullptr && f->base->savedBuffer == nullptr)
        while (TryRecord* t = f->base->tryList) {
            f->base->tryList = t->next;
            delete t;
        }
    const bool freeLocals = kDebug ? (freeGivenLocals && f->localsGiven > 0) : f->localsGiven == 0;
    FinishRun(f, sp, result, freeLocals);
}

} // namespace

void VM_Run(VMFrame* frame, ScriptValue* result) {
    RunLoop<false>(frame, result, false);
}

void VM_RunDebug(VMFrame* frame, ScriptValue* result, bool freeGivenLocals) {
    RunLoop<true>(frame, result, freeGivenLocals);
}

uint8_t* VM_PopCall(uint8_t* sp, VMFrame* f) {
    ++g_counters.callPops;
    if (Profiler::IsActive()) Profiler::Pop();
    --f->depth;
    VMCallRecord* r = f->base;
    // What the callee left on the stack above sp (items pushed in a loop or
    // a with-block it returned from, a value its end ran past) goes with
    // it, not left behind unreleased.
    if (sp != nullptr) ReleaseLeftovers(f, sp, reinterpret_cast<uint8_t*>(r));
    uint8_t* argsAt = reinterpret_cast<uint8_t*>(r) + kRecordSize + r->spare;
    if (r->savedBuffer == nullptr) return argsAt;
    const int calleeArgc = Script_CurrentArgumentCount();
    f->self = r->savedSelf;
    f->other = r->savedOther;
    f->pc = r->savedPc;
    f->buffer = r->savedBuffer;
    f->lineTable = r->savedLineTable;
    f->source = r->savedSource;
    f->name = r->savedName;
    f->reserved = r->savedReserved;
    f->base = r->savedBase < 0 ? nullptr : reinterpret_cast<VMCallRecord*>(End(f) - r->savedBase);
    f->code = f->buffer->code;
    f->size = f->buffer->length;
    if (f->localsGiven == 0) FreeLocals(f->locals);
    f->locals = r->savedLocals;
    f->localsGiven = r->savedLocalsGiven;
    f->buffer->Resolve();
    f->handlers = f->buffer->handlers;
    f->indexOf = f->buffer->indexOf;
    f->nextIndex = f->pc >= 0 && f->pc <= f->size ? f->indexOf[f->pc / 4] : 0;
    while (r->tryList != nullptr) {
        TryRecord* t = r->tryList;
        r->tryList = t->next;
        delete t;
    }
    for (int i = 0; i < calleeArgc; ++i)
        ReleaseItem(f, argsAt + 16 * i);
    SetCurrentArgs(r->savedArgs < 0 ? nullptr : reinterpret_cast<ScriptValue*>(End(f) - r->savedArgs), r->savedArgc);
    return argsAt + 16 * calleeArgc;
}

// --- calls -----------------------------------------------------------------------

uint8_t* VM_GrowStack(uint8_t* sp, VMFrame* f) {
    return VM_GrowStackFor(sp, f, 0);
}

uint8_t* VM_GrowStackFor(uint8_t* sp, VMFrame* f, int32_t bytes) {
    if (bytes < 0) bytes = 0;
    const int64_t room = sp - f->stackBlock;
    if (room >= int64_t{kGrowBelow} + bytes) return sp;
    int32_t step = GrowStep(f->stackSize);
    const int64_t missing = int64_t{kGrowBelow} + bytes - room;
    if (bytes > 0 && step < missing) {
        // Items that need more than a step: as much as they take, in whole
        // 16 KB, unless not even the bound would hold them.
        const int64_t need = (missing + kGrowBy - 1) / kGrowBy * kGrowBy;
        if (need > int64_t{g_stackBound} - f->stackSize) return sp;
        step = static_cast<int32_t>(need);
    }
    if (step <= 0) return sp;
    const int32_t newSize = f->stackSize + step;
    auto* block = static_cast<uint8_t*>(MemoryManager::Allocate(static_cast<size_t>(newSize), "Files/Code/VM_Exec", 2207, false));
    // Without the memory the stack stays as it is, and the call finds no
    // room for its record.
    if (block == nullptr) return sp;
    std::memcpy(block + step, f->stackBlock, static_cast<size_t>(f->stackSize));
    uint8_t* types = TakeTypes(newSize);
    std::memcpy(types, f->itemTypes, static_cast<size_t>(f->stackSize / 4 + 1));
    GiveTypes(f->itemTypes, f->stackSize);
    uint8_t* old = f->stackBlock;
    uint8_t* oldEnd = End(f);
    const ptrdiff_t delta = (block + step) - old;
    auto moved = [&](auto* p) {
        auto* b = reinterpret_cast<uint8_t*>(p);
        return (b >= old && b <= oldEnd) ? reinterpret_cast<decltype(p)>(b + delta) : p;
    };
    if (f->base != nullptr) f->base = moved(f->base);
    f->args = moved(f->args);
    SetCurrentArgs(moved(Script_CurrentArguments()), Script_CurrentArgumentCount());
    f->stackBlock = block;
    f->stackSize = newSize;
    f->itemTypes = types;
    // The values on the stack moved whole: an array one of them owned is
    // owned by its new place, not by the block given back.
    const auto from = reinterpret_cast<uintptr_t>(old);
    WalkItems(
        f, sp + delta, End(f),
        [from, block, step](uint8_t* item, uint8_t type) {
            const auto* value = reinterpret_cast<const ScriptValue*>(item);
            if (type != VM_VARIABLE || value->Kind() != VALUE_ARRAY) return;
            const uintptr_t was = from + static_cast<uintptr_t>(item - (block + step));
            ScriptValue_MoveOwner(value, reinterpret_cast<const void*>(was), item);
        },
        [](uint8_t*) {});
    GiveBlock(old);
    return sp + delta;
}

uint8_t* VM_CallBuiltin(int argc, uint8_t* sp, int32_t index, VMFrame* f) {
    if (index < 0 || index >= Builtin_Count()) {
        VM_InterpreterError(f, "DoCall :: Execution Error - function id %d names no built-in, script or extension",
                            index);
        return sp;
    }
    for (int i = 0; i < argc; ++i)
        if (!VM_CheckItem(f, sp + 16 * i, VM_VARIABLE, "DoCall")) return sp;
    uint8_t* slot = sp + 16 * argc - 16;
    if (argc == 0 && VM_PushRoom(f, sp, 16, "DoCall") == nullptr) return sp;
    BuiltinFunction* entry = Builtin_Entry(index);
    ScriptValue result;
    ScriptValue_SetReal(&result, 0.0);
    const bool profiling = Profiler::IsActive();
    if (profiling) Profiler::Push(0, index);
    const void* savedBuiltin = Builtin_GetCurrent();
    Builtin_SetCurrent(entry);
    CallStackRecord record;
    CallStack_Push(&record, entry->name, -1);
    GC_PushContext(nullptr);
    entry->callback(result, f->self, f->other, argc, reinterpret_cast<ScriptValue*>(sp));
    GC_PopContext();
    Builtin_SetCurrent(savedBuiltin);
    VM_CurrentFrame() = f;
    TempStrings_Reset();
    if (profiling) Profiler::Pop();
    if (JS_ExceptionInFlight()) {
        CallStack_Restore(&record);
        return sp;
    }
    for (int i = 0; i < argc; ++i)
        ReleaseItem(f, sp + 16 * i);
    ScriptValue_Relocate(reinterpret_cast<ScriptValue*>(slot), &result);
    result.kind = VALUE_UNDEFINED; // ownership moved to the stack
    VM_SetItemType(f, slot, VM_VARIABLE);
    CallStack_Restore(&record);
    return slot;
}

uint8_t* VM_CallScript(int argc, uint8_t* sp, int32_t id, VMFrame* f) {
    return VM_EnterScript(Script_Get(id - kCallableScriptBase), argc, sp, f, nullptr, nullptr);
}

uint8_t* VM_EnterScript(CScript* script, int argc, uint8_t* sp, VMFrame* f, KKObjectBase* locals,
                        KKObjectBase* arguments) {
    if (script == nullptr) {
        VM_InterpreterError(f, "call to non-existent script\n");
        return sp;
    }
    return VM_EnterCode(script->GetCode(), script->Name(), argc, sp, f, locals, arguments);
}

uint8_t* VM_EnterCode(CCode* code, const char* name, int argc, uint8_t* sp, VMFrame* f, KKObjectBase* locals,
                      KKObjectBase* arguments) {
    for (int i = 0; i < argc; ++i)
        if (!VM_CheckItem(f, sp + 16 * i, VM_VARIABLE, "DoCall")) return sp;
    if (code == nullptr || code->bytecode == nullptr) {
        // Code without bytecode (every script bound to its compiled
        // function) gives the real 0 above its arguments and runs nothing.
        uint8_t* at = VM_PushRoom(f, sp, 16, "DoCall");
        if (at == nullptr) return sp;
        WriteReal(at, 0.0);
        VM_SetItemType(f, at, VM_VARIABLE);
        return at;
    }
    if (g_TraceScriptCalls) Script_TraceCall(name);
    if (NativeStackLow(name) || ValueStackFull(sp, f, name)) return sp;
    sp = VM_GrowStack(sp, f);
    uint8_t* recordAt = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(sp - kRecordSize) & ~uintptr_t{7});
    if (recordAt < f->stackBlock) {
        VM_InterpreterError(f, "DoCall :: Execution Error - value stack overflow at [%08x]", f->instrStart);
        return sp;
    }
    auto* r = reinterpret_cast<VMCallRecord*>(recordAt);
    std::memset(static_cast<void*>(r), 0, kRecordSize);
    r->spare = static_cast<int32_t>(sp - (recordAt + kRecordSize));
    r->savedPc = f->pc;
    r->savedReserved = f->reserved;
    r->savedArgc = Script_CurrentArgumentCount();
    r->savedBase = f->base != nullptr ? static_cast<int32_t>(End(f) - reinterpret_cast<uint8_t*>(f->base)) : -1;
    r->savedSelf = f->self;
    r->savedOther = f->other;
    r->savedBuffer = f->buffer;
    r->savedLineTable = f->lineTable;
    r->savedSource = f->source;
    r->savedName = f->name;
    r->tryList = nullptr;
    r->savedLocalsGiven = f->localsGiven;
    r->savedLocals = f->locals;
    auto* currentArgs = reinterpret_cast<uint8_t*>(Script_CurrentArguments());
    r->savedArgs = (currentArgs >= f->stackBlock && currentArgs <= End(f)) ? static_cast<int32_t>(End(f) - currentArgs)
                                                                          : -1;
    for (uint8_t* w = recordAt; w < sp; w += 4)
        VM_SetItemType(f, w, VM_ITEM_RECORD);
    SetCurrentArgs(reinterpret_cast<ScriptValue*>(sp), argc);

    VMBuffer* buffer = code->bytecode;
    f->pc = code->entryOffset;
    f->buffer = buffer;
    f->code = buffer->code;
    f->size = buffer->length;
    f->lineTable = code->lineTable;
    f->source = code->source;
    f->name = name;
    f->reserved = 0;
    f->base = r;
    buffer->Resolve();
    f->handlers = buffer->handlers;
    f->indexOf = buffer->indexOf;
    f->nextIndex = f->indexOf[f->pc / 4];
    if (locals != nullptr) {
        f->locals = locals;
        f->localsGiven = 1;
        StoreArguments(locals, arguments);
    } else if ((code->flags & 4) != 0) {
        f->locals = nullptr;
        f->localsGiven = 1;
    } else {
        // Records before format 15 carry no local count (it reads 0), and a
        // callee's locals object of no slots would drop every store to its
        // locals: such code gets the data file's count instead.
        f->locals = NewLocals(code->localsCount > 0 ? code->localsCount : g_localsCount);
        f->localsGiven = 0;
    }
    ++f->depth;
    if (Profiler::IsActive()) Profiler::Push(1, code->index);
    return recordAt;
}
