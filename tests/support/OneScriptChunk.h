// A script chunk of one script named `name`, bound to code entry 0, built
// in `image` (which must outlive the scripts, as a data file's image does)
// and loaded as the loader loads a SCPT chunk.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Code/Code_Link.h"
#include "engine/IO/GameData_Image.h"
#include "engine/Script/Script_Main.h"

inline bool LoadOneScriptChunk(std::vector<uint8_t>& image, const char* name) {
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            image.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    image.assign(8, 0);
    const uint32_t nameAt = static_cast<uint32_t>(image.size());
    for (const char* c = name; *c != 0; ++c)
        image.push_back(static_cast<uint8_t>(*c));
    image.push_back(0);
    const uint32_t entry = static_cast<uint32_t>(image.size());
    u32(nameAt);
    u32(0);
    const uint32_t list = static_cast<uint32_t>(image.size());
    u32(1);
    u32(entry);
    CChunk chunk;
    chunk.image = CDataImage{image.data(), static_cast<uint32_t>(image.size())};
    chunk.payload = list;
    chunk.length = 8;
    return Scripts_LoadChunk(chunk);
}

// That one script bound to entry 0 of `info`'s code table, the table in use
// before put back afterwards.
inline bool LinkOneScript(std::vector<uint8_t>& image, const char* name, CompiledCodeInfo* info) {
    if (!LoadOneScriptChunk(image, name)) return false;
    CompiledCodeInfo* saved = CompiledCode_Info();
    CompiledCode_SetInfo(info);
    const bool linked = Script_Get(0)->Link();
    CompiledCode_SetInfo(saved);
    return linked;
}
