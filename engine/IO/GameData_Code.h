// Code, string, variable and function binding: the CODE, STRG, VARI, FUNC,
// GLOB and BXEN chunks, and the two binding steps of the second pass that
// tie the compiled game code's variable names and built-in calls to slot
// ids and table indices.
//
// What must stay true: code ids bind by position in the compiled function
// table, never by name; user variable k of the compiled code gets id
// 100000 + k; bytecode is patched only inside the image and only along an
// occurrence chain whose every step was checked to lie inside it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/IO/GameData_Image.h"

struct CodeTables {
    bool codeChunkSeen = false;
    int32_t codeEntryCount = 0; // the compiled function count
    uint32_t stringCount = 0;
    uint32_t stringOffsets = 0; // file offset of the string offset array
    uint32_t variPayload = 0;
    uint32_t variWords = 0;
    bool variNewFormat = false;
    std::vector<int32_t> globalInitCode; // GLOB
    std::vector<int32_t> gameEndCode;    // BXEN
};

extern CodeTables g_CodeTables;

void Code_Reset();
bool Code_Load(const CChunk& chunk);
bool Code_ConvertChunk(const CChunk& chunk, int32_t formatVersion);
// Converts old-format opcodes of `length` bytes in place.
void Code_ConvertOldOpcodes(uint8_t* bytecode, uint32_t length);
bool Strings_Load(const CChunk& chunk);
// The string of the string table at index, or null.
const char* Strings_Get(uint32_t index);
bool VARI_Load(const CChunk& chunk, int32_t formatVersion, bool objectModel);
bool VARI_LoadOld(const CChunk& chunk);
bool FUNC_Load(const CChunk& chunk, int32_t formatVersion);
bool FUNC_LoadOld(const CChunk& chunk, uint32_t start, uint32_t end);
bool CodeList_Load(const CChunk& chunk, std::vector<int32_t>& out);

// Pass 2, before the chunk walk: the name tables from the compiled code.
void Binding_VariableStep();
// Pass 2, after the chunk walk: variable ids and built-in call indices.
void Binding_ResolveNames();
// Pass 2, last: every user variable of the compiled code is named in the
// file's VARI chunk (when it has one) and, when objects were read, the
// game's object names stand at the same indices in the file. A failure is
// a load error naming the missing variables or the first differing object.
bool Binding_CheckNames(bool objectsRead);
