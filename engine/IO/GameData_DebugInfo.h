// The debug companion's per-entry records given to the bytecode code
// entries: each entry's line table (DBGI) and source text (SCPT).
#pragma once

#include <cstdint>

// Reads the records of the companion that the last DebugInfo_ReadChunks
// kept (g_GameData) and gives every bytecode entry its line table and a
// copy of its source text. The companion is optional: a record that does
// not lie whole inside it is left out with one line on the debug console,
// and its entry runs without it. Answers the number of entries that got
// line information or a source text.
int32_t DebugInfo_AttachToCode();
