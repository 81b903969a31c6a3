// The least of the script runtime core that start-up, the frame and
// shutdown call: built-in tables, the per-frame scratch strings and the
// collector steps. The runtime core fills these in; their meaning stays.
#pragma once

// The built-in constants, without the calling conventions of external
// calls (the misc family adds those with the external-call built-ins).
void Constants_Init();
void Constants_End();
void GlobalFlags_Clear();
// GC_FrameStep: engine/ScriptObjects/GarbageCollector.h
void GC_CollectAll();
// Shutdown of the runtime's collector contexts, thread state, objects and
// bytecode diagnostics.
void Runtime_End();
// The bytecode machinery (start-up "VM Init").
void VM_Init();
