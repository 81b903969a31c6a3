// The bytecode interpreter: runs, interpreted calls and the value stack.
//
// A run (VM_ExecuteCode, or a frame the debugger link builds) takes a 32 KB
// value stack from a pool, runs one of two loops (the fast one over the
// pre-decoded handlers, the debug one that decodes every word) and gives
// the block back. Interpreted calls stay inside the run: a VMCallRecord on
// the value stack keeps the caller's state until the callee returns.
//
// Must stay true: the value stack grows towards lower addresses and every
// item written on it has its data type recorded in the frame's item types,
// so a handler checks an item's bounds and kind before it uses it as a
// pointer; a push never passes the start of the block; an error stops the
// run and the calls still open are popped, their locals freed and their
// arguments released; runs nest through the native stack and each one
// takes its own block and leaves the outer run current again.
#pragma once

#include <cstdint>

#include "engine/Code/VM_Buffer.h"
#include "base/Bucket.h"

class CInstance;
class CScript;
class KKObjectBase;
struct CCode;
struct ScriptValue;

// Item types besides the data types: words of a with-record and of a call
// record, and words nothing was written to.
constexpr uint8_t VM_ITEM_WITH = 0x20;
constexpr uint8_t VM_ITEM_RECORD = 0x21;
constexpr uint8_t VM_ITEM_NONE = 0xFF;

using VMStackPool = CBucket<32768, 1048576, 0>;
VMStackPool& VM_StackPool();
// Adds a page of 31 blocks to the pool.
void StackPool_AddPage(VMStackPool& pool);

// Runs a code entry's bytecode. A null locals asks for a new locals object;
// args points at argc values, of which the run takes copies with their own
// references and gives them back when it ends, so whatever the run stores
// into its arguments the caller's values stay as they were. The result (may
// be null) receives the value left on top of the stack, and is untouched
// when nothing was left. Answers false when the entry has no bytecode.
bool VM_ExecuteCode(CCode* code, KKObjectBase* self, KKObjectBase* other, ScriptValue* result, KKObjectBase* locals,
                    int argc, ScriptValue* args, KKObjectBase* arguments);
// Runs bytecode the debugger sent (a watch or a breakpoint condition) in a
// frame of its own, named "watch": a 16 KB block from the memory manager,
// no line table, source or caller, on the given self, other and locals (a
// locals object made for it, and freed after, when none is given). Unlike a
// run of a code entry it leaves the current arguments and the locals' cells
// as they are, so the expression sees the paused call as it stands, and a
// throw it does not catch itself finds no handler outside it. The result
// receives the value left on top, and is untouched when nothing was left.
void VM_RunDebuggerCode(VMBuffer* buffer, KKObjectBase* self, KKObjectBase* other, KKObjectBase* locals,
                        ScriptValue* result);
// Run a prepared frame to its end.
void VM_Run(VMFrame* frame, ScriptValue* result);
void VM_RunDebug(VMFrame* frame, ScriptValue* result, bool freeGivenLocals);
// Pops the innermost call record, releasing what the callee left between
// sp and the record (null: nothing); answers the stack position above the
// callee's arguments.
uint8_t* VM_PopCall(uint8_t* sp, VMFrame* frame);

// The interpreter's calls: a built-in by index (the result replaces the
// arguments), a script by id 100000 + index, and the entering call that
// switches the frame to a script's (or method's) code.
uint8_t* VM_CallBuiltin(int argc, uint8_t* sp, int32_t index, VMFrame* frame);
uint8_t* VM_CallScript(int argc, uint8_t* sp, int32_t id, VMFrame* frame);
uint8_t* VM_EnterScript(CScript* script, int argc, uint8_t* sp, VMFrame* frame, KKObjectBase* locals,
                        KKObjectBase* arguments);
uint8_t* VM_EnterCode(CCode* code, const char* name, int argc, uint8_t* sp, VMFrame* frame, KKObjectBase* locals,
                      KKObjectBase* arguments);
// Moves the stack to a larger block when fewer than 1,024 bytes are left
// below sp: 16 KB larger while it is small, half as large again beyond
// that, up to the bound of a run's value stack (256 MB).
uint8_t* VM_GrowStack(uint8_t* sp, VMFrame* frame);
// As VM_GrowStack, with room for `bytes` more below sp besides the 1,024: a
// block as much larger as they need, none when the bound cannot hold them.
uint8_t* VM_GrowStackFor(uint8_t* sp, VMFrame* frame, int32_t bytes);

// The interpreter's error routine: marks that an error happened; while
// errors are captured it stops the frame; otherwise reports the text as
// fatal and ends the game or the process (exit code -1).
void VM_InterpreterError(VMFrame* frame, const char* format, ...) __attribute__((format(printf, 2, 3)));

// --- stack items -----------------------------------------------------------------
uint8_t VM_ItemType(const VMFrame* frame, const uint8_t* item);
void VM_SetItemType(VMFrame* frame, const uint8_t* item, uint8_t type);
// Room for a push of size bytes below sp: the new sp, or null after an
// execution error naming `who` (the push would pass the block's start).
uint8_t* VM_PushRoom(VMFrame* frame, uint8_t* sp, int size, const char* who);
// Whether size bytes at item lie inside the stack block; raises an
// execution error naming `who` when not.
bool VM_ItemInside(VMFrame* frame, const uint8_t* item, int size, const char* who);
// As VM_ItemInside, and the item was pushed with that data type; a
// Variable item's kind word must also be a valid kind. Raises an execution
// error naming `who` and the instruction's address when not.
bool VM_CheckItem(VMFrame* frame, const uint8_t* item, int type, const char* who);

// --- settings and counters --------------------------------------------------------
// The local-variable count of the data file (the size of locals objects).
void VM_SetLocalsCount(int32_t count);
int32_t VM_LocalsCount();
// The debugger link exists: runs use the debug loop.
void VM_SetDebugLoop(bool on);
// Hooks of the debug loop that the debugger link fills: the step check
// (answers whether to break before the instruction) and the service tick.
void VM_SetDebugHooks(bool (*stepCheck)(VMFrame* frame), void (*serviceTick)());
// The debugger link's break (sub-code 0 of the break instruction); null
// while no link exists.
void VM_SetBreakHook(VMHandler hook);
VMHandler VM_BreakHook();
// What the branches call every 4096 branches (the window's message pump).
void VM_SetMessagePump(void (*pump)());
// Calls the message pump (what the branches call every 4096 branches).
void VM_PumpMessagesHook();
// The debugger link's string table for DebugString pushes (null: none).
void VM_SetDebugStrings(const char* const* strings, int32_t count);
// The bad-references flag ("VMBadRefsIgnore").
void VM_SetBadRefsIgnored(bool on);
bool VM_BadRefsIgnored();
// A run is stopped by the step budget after that many instructions (0: no
// budget); for tools that run untrusted bytecode.
void VM_SetStepBudget(int64_t steps);

// The bound of a run's value stack, in whole 16 KB (0: the standard 256
// MB, which is also the most); a call that would grow it further ends the
// run with the stack-overflow error.
void VM_SetStackBound(int32_t bytes);

struct VMCounters {
    int64_t runs = 0;
    int64_t callPops = 0;
    uint32_t branches = 0;
};
VMCounters& VM_Counters();
// Installs VM_ExecuteCode and VM_PopCall with the object runtime; done at
// start-up.
void VM_Install();
