// The texture members of the resource family (version-2 runtime only):
// residency of one texture or of a texture group's textures, and the id
// lists of a texture group.
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/IO/GameData_Header.h"

namespace {

// Backs script calls that act on textures or list what a texture group holds. The residency calls
// turn their one argument into texture ids through TexResTargets, then look each id up and flush,
// prefetch or test it. The list calls share TexResGroupList, which finds the group and hands one
// of its id lists to TexResArray to become a script array. ResourceFunctions_RegisterTextures ties
// the script names to these functions.
void TexResReal(ScriptValue& result, double x) { ScriptValue_SetReal(&result, x); }

// The textures an argument names: a group's (by exact name) or one id.
// False after the console line for a group that does not exist.
bool TexResTargets(const ScriptValue& arg, const char* verb, std::vector<int64_t>& ids, bool& isGroup) {
    isGroup = arg.Kind() == VALUE_STRING;
    if (!isGroup) {
        // A number is passed on as one id without checking that it exists; the callers test the
        // looked-up entry instead.
        ids.push_back(static_cast<int64_t>(Arg_GetInt32(&arg, 0)));
        return true;
    }
    const char* name = Arg_GetString(&arg, 0);
    const TextureGroup* group = TextureGroup_Find(name);
    if (group == nullptr) {
        g_ReleaseConsole->Output("%s(): Texture group %s not found\n", verb, name ? name : "");
        return false;
    }
    // A group that exists but holds no textures leaves ids empty and still counts as found.
    for (int id : group->textures)
        ids.push_back(id);
    return true;
}

// Shared body of prefetch and flush. The result is -1 on every path, so a script cannot tell from
// it whether anything was moved.
void TexResResidency(ScriptValue& result, int argc, ScriptValue* args, bool flush) {
    BuiltinArgs<1> a(argc, args);
    TexResReal(result, -1);
    std::vector<int64_t> ids;
    bool isGroup = false;
    if (!TexResTargets(a[0], flush ? "texture_flush" : "texture_prefetch", ids, isGroup)) return;
    for (int64_t id : ids) {
        const TextureEntry* entry = Texture_GetEntry(id);
        // Ids with no entry or no texture object are skipped, so one bad id does not stop the rest
        // of a group.
        if (entry == nullptr || entry->object == nullptr) continue;
        if (flush) Texture_Flush(entry->object);
        else Texture_Prefetch(entry->object);
    }
}
KK_BUILTIN(F_TextureResPrefetch) { TexResResidency(result, argc, args, false); }
KK_BUILTIN(F_TextureResFlush) { TexResResidency(result, argc, args, true); }

KK_BUILTIN(F_TextureResIsReady) {
    BuiltinArgs<1> a(argc, args);
    // Set before the lookup so that the early return for an unknown group answers 0.
    TexResReal(result, 0);
    std::vector<int64_t> ids;
    bool isGroup = false;
    if (!TexResTargets(a[0], "texture_is_ready", ids, isGroup)) return;
    // An existing group with no textures starts, and stays, ready, so it answers 1.
    bool ready = isGroup || !ids.empty();
    for (int64_t id : ids) {
        const TextureEntry* entry = Texture_GetEntry(id);
        // One missing or non-resident texture decides the whole answer: for a group of ids 3 and 5
        // where only 3 is resident, the result is 0.
        if (entry == nullptr || entry->object == nullptr || !entry->object->resident) ready = false;
    }
    TexResReal(result, ready ? 1 : 0);
}

KK_BUILTIN(F_TextureResDebugMessages) {
    BuiltinArgs<1> a(argc, args);
    Texture_SetDebugLevel(Arg_GetInt32(a, 0));
    TexResReal(result, -1);
}

// A new one-row array of the ids.
template <typename Id> void TexResArray(ScriptValue& result, const std::vector<Id>& ids) {
    // The old value is released before kind and arr are overwritten, since its reference would be
    // lost afterwards.
    ScriptValue_Free(&result);
    result.kind = VALUE_ARRAY;
    result.flags = 0;
    result.arr = ScriptArray_Create(&result);
    // Runs from the last index down, yet each id keeps its own position: {7, 9} stores 9 at 1,
    // then 7 at 0. An empty list starts at -1 and stores nothing.
    for (int32_t i = static_cast<int32_t>(ids.size()) - 1; i >= 0; --i) {
        ScriptValue v;
        ScriptValue_SetReal(&v, static_cast<double>(ids[static_cast<size_t>(i)]));
        ScriptArray_SetElement(&result, &v, i);
    }
}

enum class TexResList { Textures, Sprites, Fonts, Tilesets };

// A wrong argument count shows an error and gives -1, while an unknown group gives an empty array
// with no message.
void TexResGroupList(ScriptValue& result, int argc, ScriptValue* args, TexResList which, const char* verb) {
    if (argc != 1) {
        char text[128];
        std::snprintf(text, sizeof text, "%s() - needs the name of the texture group", verb);
        Error_Show(text, false);
        TexResReal(result, -1);
        return;
    }
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    const TextureGroup* group = TextureGroup_Find(name);
    if (group == nullptr) {
        TexResArray(result, std::vector<int32_t>{});
        return;
    }
    switch (which) {
    case TexResList::Textures: TexResArray(result, group->textures); break;
    case TexResList::Sprites: TexResArray(result, group->sprites); break;
    case TexResList::Fonts: TexResArray(result, group->fonts); break;
    case TexResList::Tilesets: TexResArray(result, group->tilesets); break;
    }
}
KK_BUILTIN(F_TextureGroupGetTextures) {
    TexResGroupList(result, argc, args, TexResList::Textures, "texturegroup_get_textures");
}
KK_BUILTIN(F_TextureGroupGetSprites) {
    TexResGroupList(result, argc, args, TexResList::Sprites, "texturegroup_get_sprites");
}
KK_BUILTIN(F_TextureGroupGetFonts) { TexResGroupList(result, argc, args, TexResList::Fonts, "texturegroup_get_fonts"); }
KK_BUILTIN(F_TextureGroupGetTilesets) {
    TexResGroupList(result, argc, args, TexResList::Tilesets, "texturegroup_get_tilesets");
}

} // namespace

int32_t Texture_DebugLevel() { return Texture_GetDebugLevel(); }

void ResourceFunctions_RegisterTextures() {
    // The header flag must be set before this runs; without it none of the names below are
    // registered.
    if (!g_GameHeader.version2Runtime) return;
    Builtin_Register("texture_is_ready", F_TextureResIsReady, 1);
    Builtin_Register("texture_prefetch", F_TextureResPrefetch, 1);
    Builtin_Register("texture_flush", F_TextureResFlush, 1);
    Builtin_Register("texturegroup_get_textures", F_TextureGroupGetTextures, 1);
    Builtin_Register("texturegroup_get_sprites", F_TextureGroupGetSprites, 1);
    Builtin_Register("texturegroup_get_fonts", F_TextureGroupGetFonts, 1);
    Builtin_Register("texturegroup_get_tilesets", F_TextureGroupGetTilesets, 1);
    Builtin_Register("texture_debug_messages", F_TextureResDebugMessages, 1);
}
