// The font table and the font built-ins of the resource family.
#include "engine/Graphics/Font_Manager.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_UTF8.h"
#include "engine/Graphics/Font_Class.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"

namespace {

// Keeps fonts in one table whose index is the number scripts use, and gives scripts built-ins to
// add, replace, delete and query them. A data file load replaces the whole table, while fonts made
// at run time go on its end. Each built-in reads its arguments, then works through the Font_
// functions further down, which own the table, or asks the CFontBX directly. A deleted font leaves
// its slot behind with a null pointer, so the other indices hold, and a null font pointer is what
// "does not exist" means throughout.
struct FontSlot {
    std::unique_ptr<CFontBX> font;
    std::string name;
};
std::vector<FontSlot> g_fontTable;

// Always takes a new slot at the end and never reuses an emptied one, so an old index held by a
// script cannot come to mean a newly added font. With three slots in the table, the new font gets
// index 3 and the name "__newfont3".
int32_t FontAppend(std::unique_ptr<CFontBX> font) {
    const int32_t index = static_cast<int32_t>(g_fontTable.size());
    char name[32];
    std::snprintf(name, sizeof name, "__newfont%d", index);
    g_fontTable.push_back({std::move(font), name});
    return index;
}

// The glyph string of font_add_sprite: first, first + 1, ... one per frame.
std::string FontSpriteCharacters(int32_t sprite, int32_t first) {
    // Gives an empty string when no sprite source is installed or the source does not know the
    // sprite. With first 48 and ten frames the result is "0123456789", so frame 0 draws the digit
    // 0.
    FontSpriteInfo info;
    std::string out;
    if (Font_GetSpriteSource().describe == nullptr || !Font_GetSpriteSource().describe(sprite, &info)) return out;
    for (int32_t i = 0; i < info.frameCount; ++i) {
        char buf[8] = {};
        char* p = buf;
        // The encoder moves p past the bytes it wrote, so p - buf is the length of this one
        // character, which differs between code points.
        UTF8_Encode(&p, static_cast<uint32_t>(first + i));
        out.append(buf, static_cast<size_t>(p - buf));
    }
    return out;
}

KK_BUILTIN(F_FontExists) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Font_Exists(Arg_GetInt32(a, 0)) ? 1.0 : 0.0);
}
KK_BUILTIN(F_FontGetName) {
    BuiltinArgs<1> a(argc, args);
    // This is the name of the table slot, "<undefined>" for a missing font. The face name stored
    // in the font itself comes from font_get_fontname.
    ScriptValue_SetString(&result, Font_GetName(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_FontGetFontname) {
    BuiltinArgs<1> a(argc, args);
    CFontBX* f = Font_Get(Arg_GetInt32(a, 0));
    // No font: a string made from no text, not the empty text.
    ScriptValue_SetString(&result, f != nullptr ? f->GetFontName().c_str() : nullptr);
}
KK_BUILTIN(F_FontGetSize) {
    BuiltinArgs<1> a(argc, args);
    CFontBX* f = Font_Get(Arg_GetInt32(a, 0));
    ScriptValue_SetReal(&result, f != nullptr ? f->GetSize() : 0.0);
}
KK_BUILTIN(F_FontGetBold) {
    BuiltinArgs<1> a(argc, args);
    CFontBX* f = Font_Get(Arg_GetInt32(a, 0));
    ScriptValue_SetReal(&result, f != nullptr && f->GetBold() ? 1.0 : 0.0);
}
KK_BUILTIN(F_FontGetItalic) {
    BuiltinArgs<1> a(argc, args);
    CFontBX* f = Font_Get(Arg_GetInt32(a, 0));
    ScriptValue_SetReal(&result, f != nullptr && f->GetItalic() ? 1.0 : 0.0);
}
KK_BUILTIN(F_FontGetFirst) {
    BuiltinArgs<1> a(argc, args);
    CFontBX* f = Font_Get(Arg_GetInt32(a, 0));
    // The first code is unsigned, so -1 can only mean that there is no such font.
    ScriptValue_SetReal(&result, f != nullptr ? static_cast<double>(f->GetFirst()) : -1.0);
}
KK_BUILTIN(F_FontGetLast) {
    BuiltinArgs<1> a(argc, args);
    CFontBX* f = Font_Get(Arg_GetInt32(a, 0));
    ScriptValue_SetReal(&result, f != nullptr ? f->GetLast() : -1.0);
}
KK_BUILTIN(F_FontAddEnableAA) {
    BuiltinArgs<1> a(argc, args);
    Font_SetAddAntialias(Arg_GetBool(a, 0));
}
KK_BUILTIN(F_FontAddGetEnableAA) {
    ScriptValue_SetReal(&result, Font_GetAddAntialias() ? 1.0 : 0.0);
}
KK_BUILTIN(F_FontSetDynamicTextureSize) {
    BuiltinArgs<1> a(argc, args);
    Font_SetDynamicTextureSize(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_FontGetDynamicTextureSize) {
    ScriptValue_SetReal(&result, Font_GetDynamicTextureSize());
}
KK_BUILTIN(F_FontSetCacheSize) {
    ScriptValue_SetReal(&result, 0.0);
}
KK_BUILTIN(F_FontAdd) {
    BuiltinArgs<6> a(argc, args);
    const TextArg name(a, 0);
    const float size = Arg_GetFloat(a, 1);
    const bool bold = Arg_GetBool(a, 2), italic = Arg_GetBool(a, 3);
    const int32_t first = Arg_GetInt32(a, 4), last = Arg_GetInt32(a, 5);
    // The answer is an index even if the font file could not be loaded: the failure is logged and
    // the slot holds a font that draws nothing.
    ScriptValue_SetReal(&result, Font_Add(name, size, bold, italic, first, last));
}
KK_BUILTIN(F_FontAddSprite) {
    BuiltinArgs<4> a(argc, args);
    const int32_t sprite = Arg_GetInt32(a, 0);
    // Checked before the other arguments are read. The report may return, so the -1 result is set
    // here and the call ends without adding a slot.
    if (!Font_SpriteExists(sprite)) {
        Error_Report("Trying to create font from non-existing sprite.", false);
        ScriptValue_SetReal(&result, -1.0);
        return;
    }
    // One statement each, so that the arguments are read first to last.
    const int32_t first = Arg_GetInt32(a, 1);
    const bool proportional = Arg_GetBool(a, 2);
    const int32_t separation = Arg_GetInt32(a, 3);
    ScriptValue_SetReal(&result, Font_AddSprite(sprite, first, proportional, separation));
}
KK_BUILTIN(F_FontAddSpriteExt) {
    BuiltinArgs<4> a(argc, args);
    const int32_t sprite = Arg_GetInt32(a, 0);
    if (!Font_SpriteExists(sprite)) {
        Error_Report("Trying to create font from non-existing sprite.", false);
        ScriptValue_SetReal(&result, -1.0);
        return;
    }
    // Must stay in scope until Font_AddSpriteExt returns, since that call works on the text it
    // holds.
    const TextArg text(a, 1);
    const bool proportional = Arg_GetBool(a, 2);
    const int32_t separation = Arg_GetInt32(a, 3);
    ScriptValue_SetReal(&result, Font_AddSpriteExt(sprite, text, proportional, separation));
}
KK_BUILTIN(F_FontReplaceSprite) {
    BuiltinArgs<5> a(argc, args);
    const int32_t font = Arg_GetInt32(a, 0), sprite = Arg_GetInt32(a, 1);
    // This report does not end the call. The sprite is still checked, and the result then comes
    // from Font_ReplaceSprite, which gives 0 for an index outside the table.
    if (!Font_Exists(font)) Error_Report("Trying to replace non-existing font.", false);
    if (!Font_SpriteExists(sprite)) {
        Error_Report("Trying to replace font from non-existing sprite.", false);
        ScriptValue_SetReal(&result, 0.0);
        return;
    }
    const int32_t first = Arg_GetInt32(a, 2);
    const bool proportional = Arg_GetBool(a, 3);
    const int32_t separation = Arg_GetInt32(a, 4);
    ScriptValue_SetReal(&result, Font_ReplaceSprite(font, sprite, first, proportional, separation) ? 1.0 : 0.0);
}
KK_BUILTIN(F_FontReplaceSpriteExt) {
    BuiltinArgs<5> a(argc, args);
    const int32_t font = Arg_GetInt32(a, 0), sprite = Arg_GetInt32(a, 1);
    if (!Font_Exists(font)) Error_Report("Trying to replace non-existing font.", false);
    if (!Font_SpriteExists(sprite)) {
        Error_Report("Trying to replace font from non-existing sprite.", false);
        ScriptValue_SetReal(&result, 0.0);
        return;
    }
    const TextArg text(a, 2);
    const bool proportional = Arg_GetBool(a, 3);
    const int32_t separation = Arg_GetInt32(a, 4);
    ScriptValue_SetReal(&result, Font_ReplaceSpriteExt(font, sprite, text, proportional, separation) ? 1.0 : 0.0);
}
KK_BUILTIN(F_FontDelete) {
    BuiltinArgs<1> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    if (!Font_Exists(index)) {
        Error_Report("Trying to delete non-existing font.", false);
        ScriptValue_SetReal(&result, 0.0);
        return;
    }
    ScriptValue_SetReal(&result, Font_Delete(index) ? 1.0 : 0.0);
}

KK_BUILTIN(F_FontGetTexture) {
    BuiltinArgs<1> a(argc, args);
    CFontBX* f = Font_Get(Arg_GetInt32(a, 0));
    if (f == nullptr) {
        Error_Report("trying to get texture from non-existing font", false);
        return;
    }
    // The number from GetTexture travels in a pointer-typed script value. When it is a texture
    // index, it is not an address and must not be followed.
    ScriptValue_SetPtr(&result, reinterpret_cast<void*>(static_cast<intptr_t>(f->GetTexture())));
}
KK_BUILTIN(F_FontGetUVs) {
    BuiltinArgs<1> a(argc, args);
    CFontBX* f = Font_Get(Arg_GetInt32(a, 0));
    if (f == nullptr) {
        Error_Report("trying to get texture from non-existing font", false);
        return;
    }
    // PageEntry may do its lookup here, on first use. A font without a page entry, or whose
    // texture is unknown or has no size, gets the full range 0, 0, 1, 1, which also keeps the
    // divisions below from dividing by zero.
    const TPageEntry* e = f->PageEntry();
    const TextureEntry* t = e != nullptr ? Texture_GetEntry(e->texture) : nullptr;
    if (e == nullptr || t == nullptr || t->width <= 0 || t->height <= 0) {
        Result_SetRealArray(result, {0.0, 0.0, 1.0, 1.0});
        return;
    }
    const double W = t->width, H = t->height;
    // The order is left, top, right, bottom, as fractions of the texture. A page at x 256 with
    // target width 128 on a texture 1024 wide gives left 0.25 and right 0.375. W and H are doubles
    // so that the division keeps the fraction.
    Result_SetRealArray(result, {e->x / W, e->y / H, (e->x + e->targetWidth) / W, (e->y + e->targetHeight) / H});
}

const GraphicsBuiltin kFontUVBuiltins[] = {
    {"font_get_uvs", F_FontGetUVs, 2},
};
const GraphicsBuiltin kFontTextureBuiltins[] = {
    {"font_get_texture", F_FontGetTexture, 1},
};

} // namespace

// Null for a negative index, one past the end, or an emptied slot. The table keeps ownership: the
// pointer survives the adding of fonts, because the slot holds the font on the heap, but not the
// deletion or replacement of this font or a reload.
CFontBX* Font_Get(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_fontTable.size())) return nullptr;
    return g_fontTable[static_cast<size_t>(index)].font.get();
}
bool Font_Exists(int32_t index) {
    return Font_Get(index) != nullptr;
}
// The pointer refers to the slot's own string, so copy the text if it must outlive a change to the
// table; even adding a font can move the slots.
const char* Font_GetName(int32_t index) {
    return Font_Exists(index) ? g_fontTable[static_cast<size_t>(index)].name.c_str() : "<undefined>";
}
// Counts slots, emptied ones included, so it is the upper bound for a loop over indices. After one
// of four fonts is deleted this still gives 4, while Fonts_CountExisting gives 3.
int32_t Font_Count() {
    return static_cast<int32_t>(g_fontTable.size());
}
int32_t Fonts_CountExisting() {
    int32_t n = 0;
    for (const FontSlot& s : g_fontTable)
        if (s.font) ++n;
    return n;
}

bool Fonts_LoadChunk(const CChunk& chunk) {
    // The old fonts go first, so a load that fails leaves the table empty, not holding the
    // previous fonts.
    Fonts_DeleteAll();
    uint32_t count = 0;
    if (!chunk.ListCount(count)) return GameData_Fail(chunk, "the font list runs past its chunk");
    // Filled apart from the table and moved in only once every entry has loaded, so a failure
    // halfway never shows a partial table.
    std::vector<FontSlot> loaded(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = chunk.ListOffset(i);
        // A zero offset marks an entry without a font. Its slot stays empty, so the fonts after it
        // keep the indices the file gives them.
        if (entry == 0) continue;
        uint32_t nameAt = 0;
        const char* name = nullptr;
        if (!chunk.image.U32(entry, nameAt) || !chunk.image.Text(nameAt, name))
            return GameData_Fail(chunk, "font %u: its name lies outside the file", i);
        auto font = std::make_unique<CFontBX>();
        // LoadFromChunk has already reported its own failure, so none is added here. The format
        // version comes from the global header, which must be filled in before this chunk is read.
        if (!font->LoadFromChunk(chunk.image, entry, g_GameHeader.formatVersion)) return false;
        loaded[i].font = std::move(font);
        loaded[i].name = name != nullptr ? name : "";
    }
    g_fontTable = std::move(loaded);
    return true;
}

void Fonts_DeleteAll() {
    g_fontTable.clear();
}

// The FreeType library is kept for the process: started again before the
// fonts are freed, it would free their faces first and the fonts twice.
void Fonts_Shutdown() {
    // Textures are released while the font objects still exist; the clear below then destroys the
    // objects.
    for (FontSlot& s : g_fontTable)
        if (s.font) s.font->FreeTexture();
    g_fontTable.clear();
}

void Fonts_RegisterChunkReaders() {
    GameData_SetChunkReader("FONT", Fonts_LoadChunk, Fonts_DeleteAll);
}

int32_t Font_Add(const char* fileName, float size, bool bold, bool italic, int32_t first, int32_t last) {
    auto font = std::make_unique<CFontBX>();
    font->ConstructFreeType(fileName, size, bold, italic, first, last);
    return FontAppend(std::move(font));
}

int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional, int32_t separation) {
    auto font = std::make_unique<CFontBX>();
    font->ConstructFromSprite(sprite, characters, proportional, separation);
    return FontAppend(std::move(font));
}

int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation) {
    // The temporary string lives until the end of this full expression, so the character pointer
    // is valid for the whole call.
    return Font_AddSpriteExt(sprite, FontSpriteCharacters(sprite, first).c_str(), proportional, separation);
}

bool Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* characters, bool proportional,
                           int32_t separation) {
    // Tests only the range, so a slot emptied by Font_Delete can be filled again under its old
    // index.
    if (index < 0 || index >= static_cast<int32_t>(g_fontTable.size())) return false;
    auto font = std::make_unique<CFontBX>();
    font->ConstructFromSprite(sprite, characters, proportional, separation);
    // The new font is complete before this assignment destroys the old one. The slot's name is
    // left alone, so a replaced font keeps the name it had.
    g_fontTable[static_cast<size_t>(index)].font = std::move(font);
    return true;
}

bool Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation) {
    return Font_ReplaceSpriteExt(index, sprite, FontSpriteCharacters(sprite, first).c_str(), proportional,
                                 separation);
}

bool Font_Delete(int32_t index) {
    if (!Font_Exists(index)) return false;
    // Frees the font but does not erase the slot, since erasing would shift every later index.
    // Deleting index 2 of four leaves index 3 pointing at the same font.
    g_fontTable[static_cast<size_t>(index)].font.reset();
    return true;
}

void ResourceFunctions_RegisterFontCacheSize() {
    Builtin_Register("font_set_cache_size", F_FontSetCacheSize, 2);
}

// The last number matches the count each handler gives to BuiltinArgs, 0 for those that read none,
// so change the two together. Two script names, font_name and font_get_name, share one handler.
void ResourceFunctions_RegisterFonts() {
    Builtin_Register("font_name", F_FontGetName, 1);
    Builtin_Register("font_exists", F_FontExists, 1);
    Builtin_Register("font_get_name", F_FontGetName, 1);
    Builtin_Register("font_get_fontname", F_FontGetFontname, 1);
    Builtin_Register("font_get_size", F_FontGetSize, 1);
    Builtin_Register("font_get_bold", F_FontGetBold, 1);
    Builtin_Register("font_get_italic", F_FontGetItalic, 1);
    Builtin_Register("font_get_first", F_FontGetFirst, 1);
    Builtin_Register("font_get_last", F_FontGetLast, 1);
    Builtin_Register("font_add_enable_aa", F_FontAddEnableAA, 1);
    Builtin_Register("font_add_get_enable_aa", F_FontAddGetEnableAA, 0);
    Builtin_Register("font_add", F_FontAdd, 6);
    Builtin_Register("font_add_sprite", F_FontAddSprite, 4);
    Builtin_Register("font_add_sprite_ext", F_FontAddSpriteExt, 4);
    Builtin_Register("font_replace_sprite", F_FontReplaceSprite, 5);
    Builtin_Register("font_replace_sprite_ext", F_FontReplaceSpriteExt, 5);
    Builtin_Register("font_delete", F_FontDelete, 1);
    Builtin_Register("font_set_dynamic_texture_size", F_FontSetDynamicTextureSize, 1);
    Builtin_Register("font_get_dynamic_texture_size", F_FontGetDynamicTextureSize, 0);
}

// This function and the next hand back their tables instead of registering them, so running
// ResourceFunctions_RegisterFonts does not by itself add font_get_uvs or font_get_texture.
GraphicsBuiltinList Graphics_FontUVBuiltins() {
    return kFontUVBuiltins;
}

GraphicsBuiltinList Graphics_FontTextureBuiltins() {
    return kFontTextureBuiltins;
}
