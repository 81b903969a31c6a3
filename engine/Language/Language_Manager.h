// The language tables of the LANG chunk: entry names and, per language, a
// name, a region and one text per entry. Nothing else in the runner reads
// them; they are kept for the language built-ins.
//
// What must stay true: every text pointer points into the data image and
// ends inside it; with no table the current language is -1.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/IO/GameData_Image.h"

struct LanguageRecord {
    const char* name = nullptr;
    const char* region = nullptr;
    std::vector<const char*> texts;
};

struct LanguageTables {
    int32_t languageCount = 0;
    int32_t entryCount = 0;
    std::vector<const char*> entryNames;
    std::vector<LanguageRecord> languages;
    int32_t current = -1;
};

extern LanguageTables g_Languages;

bool Language_LoadChunk(const CChunk& chunk);
void Language_Free();
