// The background table (see Background_Manager.h).
#include "Files/Graphics/Background_Manager.h"

#include "Files/Graphics/Background_Class.h"
#include "Files/IO/LoadGame.h"
#include "Files/IO/ResourceList.h"
#include "Files/Room/Layer_Main.h"

namespace {

// Keeps one table of backgrounds, built on first use, and passes look-ups, additions and removals
// straight to it. Data-file loading goes through BGND_Load, which the loader can call once
// Backgrounds_RegisterChunkReader has handed it over together with the routine that empties the
// table. Layers get tile-set numbers through a hook that copies them out, so that path gives them
// no background pointer to keep.
CResourceList<CBackground>& BackgroundTable() {
    static CResourceList<CBackground> table("__newbackground%d");
    return table;
}

// On false, for an unknown index or a null out, nothing has been written to out.
bool BackgroundTilesetInfo(int32_t index, TilesetInfo* out) {
    CBackground* b = Background_Get(index);
    if (b == nullptr || out == nullptr) return false;
    out->tileWidth = b->TileWidth();
    out->tileHeight = b->TileHeight();
    out->tileCount = b->TileCount();
    out->framesPerTile = b->FramesPerTile();
    out->frameTimeUs = b->frameTimeUs;
    return true;
}

} // namespace

bool Background_Exists(int32_t index) {
    return BackgroundTable().Exists(index);
}
CBackground* Background_Get(int32_t index) {
    return BackgroundTable().Get(index);
}
int32_t Background_Count() {
    return BackgroundTable().Count();
}
const char* Background_GetName(int32_t index) {
    return BackgroundTable().GetName(index);
}
int32_t Background_Find(const char* name) {
    return BackgroundTable().FindByName(name);
}
int32_t Background_AddEmpty() {
    return BackgroundTable().Add();
}
bool Background_Delete(int32_t index) {
    return BackgroundTable().Delete(index);
}
void Background_FreeAll() {
    BackgroundTable().Free();
}

bool BGND_Load(const CChunk& chunk) {
    const bool version2 = g_GameData.version2Runtime;
    CResourceList<CBackground>& table = BackgroundTable();
    const bool ok = table.LoadChunk(chunk, 20, [&](CBackground& b, const CChunk& c, uint32_t entry) {
        return b.LoadFromChunk(c, entry, version2);
    });
    // A failed load empties the whole table, so entries read before the bad one do not stay behind
    // half loaded.
    if (!ok) table.Free();
    return ok;
}

void Backgrounds_RegisterChunkReader() {
    GameData_SetChunkReader("BGND", BGND_Load, Background_FreeAll);
}

void Backgrounds_LendTilesetsToLayers() {
    Layer_ResourceHooks().tileset = BackgroundTilesetInfo;
}
