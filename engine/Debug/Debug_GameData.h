// The debugger link's packets that describe the game: the game-structure
// packet (command 2), the debug-information packet (command 21), the record
// of global names the debugger already holds, and the state replies that
// read instances, variables, call stacks, data structures, buffers and
// images (the read commands).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Debug/Debug_Wire.h"

class CInstance;
struct DebugConnection;
struct VMBuffer;

void Debug_SendGameStructure(DebugConnection& connection, std::vector<uint8_t>& reply);
void Debug_SendKKDebug(DebugConnection& connection, std::vector<uint8_t>& reply);
// u32 length, the bytes, then zero bytes up to the next multiple of 4.
void Debug_WriteCodeBytes(DebugWriter& w, const uint8_t* bytes, int32_t length);
// True when the global's name still has to travel with its value: an index
// above 99999, no game-structure packet sent yet, or the first time since
// the last one that the index is asked for.
bool Debug_MarkSent(int32_t index);
// The handle of a bytecode buffer: that of the first code index holding it
// (0 for none).
uint64_t Debug_BufferHandle(const VMBuffer* buffer);

// --- state replies (the read commands' answers) -------------------------------------
void Debug_WriteStatus(DebugReader& in, DebugWriter& w);
void Debug_WriteInstances(DebugReader& in, DebugWriter& w);
void Debug_WriteStructs(DebugReader& in, DebugWriter& w);
void Debug_WriteState(DebugReader& in, DebugWriter& w);
void Debug_WriteArrays(DebugReader& in, DebugWriter& w);
void Debug_WriteDataStructures(DebugReader& in, DebugWriter& w);
void Debug_WriteBuffers(DebugReader& in, DebugWriter& w);
void Debug_WriteImages(DebugReader& in, DebugWriter& w);
void Debug_SetDataStructureElement(DebugReader& in, DebugWriter& w);

// --- code blobs -----------------------------------------------------------------------
// The instance that stands for self and other of an evaluation while no
// code runs: made on first use (make set), else null until then. It lives
// until the game's script objects are freed at its end (Debug_FreeWatchInstance,
// before the collector's shutdown frees every object it holds).
CInstance* Debug_WatchInstance(bool make);
void Debug_FreeWatchInstance();
void Debug_EvaluateWatches(DebugReader& in, DebugWriter& w);
// Reads a condition blob, binds it to this game and runs it: true when the
// breakpoint stops (the run failed, or gave more than 0.5).
bool Debug_ConditionStops(const uint8_t* blob, size_t size);
