// How each kind of layer element is drawn: backgrounds (a sprite tiled or
// stretched over the view, or the whole target filled with the colour when
// the sprite is missing), instances, tiles and tilemaps (only the cells that
// meet the cull rectangle).
#include <algorithm>
#include <cmath>

#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// Turns one layer element at a time into textured quads or sprite draws, putting sprite origins
// and draw depth back as they were found. A tile passes through three steps: TileDrawPrepare works
// out the tile set's UV geometry once, TileDrawLookUp turns a cell's index and frame into a tile
// number, and TileDrawOne writes it, turned as the cell's high bits say. Tilemap_Draw runs these
// steps over a grid, Tilemap_DrawTile for a single cell. Both stop when the preparation fails and
// skip tile numbers of 0 or below, since TileDrawOne tests for neither.
constexpr uint32_t kTileDrawIndexMask = 0x7FFFF;
// The turn bits lie above the 19 index bits and combine freely: 0x10000005 is index 5 mirrored,
// 0x50000005 is index 5 mirrored and rotated.
constexpr uint32_t kTileDrawMirror = 1u << 28;
constexpr uint32_t kTileDrawFlip = 1u << 29;
constexpr uint32_t kTileDrawRotate = 1u << 30;

// A tile set ready to draw: its texture and UV geometry.
struct TileDrawSet {
    TilesetDrawInfo info;
    TextureEntry* texture = nullptr;
    float uOrigin = 0.0f, vOrigin = 0.0f; // the page entry's corner, in UV
    float tileU = 0.0f, tileV = 0.0f;
    float borderU = 0.0f, borderV = 0.0f;
    // Distance between neighbouring tiles' corners. A border lies on both sides of each tile, so
    // 32-pixel tiles with a border of 2 are 36 texels apart.
    float strideU = 0.0f, strideV = 0.0f;
    // When false, tiles go through TPE_DrawGeneral with the page entry. Only a tile set that has
    // an entry can turn it false, so that path is never taken without one.
    bool batched = true;
};

bool TileDrawPrepare(int32_t tileset, TileDrawSet* out) {
    RoomDrawHooks& hooks = RoomDraw_Hooks();
    if (hooks.tileset == nullptr || !hooks.tileset(tileset, &out->info)) return false;
    const TilesetDrawInfo& i = out->info;
    // The column count divides in TileDrawOne and the tile sizes divide in Tilemap_Draw, so zero
    // or negative values have to be refused here.
    if (i.tileWidth <= 0 || i.tileHeight <= 0 || i.columns <= 0) return false;
    const int texture = i.entry != nullptr ? i.entry->texture : i.texture;
    out->texture = Texture_GetEntry(texture);
    if (out->texture == nullptr || out->texture->object == nullptr) return false;
    // Texel distances become UV by multiplying with the reciprocal size: a stride of 36 on a
    // texture 1024 wide is 36 / 1024 = 0.03515625.
    const float rw = out->texture->recipWidth, rh = out->texture->recipHeight;
    out->tileU = static_cast<float>(i.tileWidth) * rw;
    out->tileV = static_cast<float>(i.tileHeight) * rh;
    out->borderU = static_cast<float>(i.border) * rw;
    out->borderV = static_cast<float>(i.border) * rh;
    out->strideU = static_cast<float>(2 * i.border + i.tileWidth) * rw;
    out->strideV = static_cast<float>(2 * i.border + i.tileHeight) * rh;
    if (i.entry != nullptr) {
        out->uOrigin = static_cast<float>(i.entry->x) * rw;
        out->vOrigin = static_cast<float>(i.entry->y) * rh;
        // A cropped or scaled entry no longer lays its tiles out on the
        // stride: those tile sets draw tile by tile.
        out->batched = i.entry->xOffset == 0 && i.entry->yOffset == 0 && i.entry->width == i.entry->targetWidth &&
                       i.entry->height == i.entry->targetHeight &&
                       i.entry->width == i.entry->untrimmedWidth && i.entry->height == i.entry->untrimmedHeight;
    }
    return true;
}

// The tile drawn for a tile index at an animation frame; 0 draws nothing.
int32_t TileDrawLookUp(const TilesetDrawInfo& i, int32_t index, int32_t frame) {
    const int32_t perTile = std::max(1, i.framesPerTile);
    if (i.frames == nullptr) return index;
    // The table holds perTile entries in a row for each index: index 5 with 4 frames at frame 2
    // reads entry 22. The 64-bit product keeps a large index from overflowing before the range
    // check.
    const int64_t at = static_cast<int64_t>(index) * perTile + frame;
    if (at < 0 || at >= i.frameCount) return 0;
    return i.frames[at];
}

void TileDrawOne(const TileDrawSet& set, uint32_t cell, int32_t tile, float x, float y) {
    const TilesetDrawInfo& i = set.info;
    // Tiles are numbered row by row: tile 13 in a set of 5 columns is column 3, row 2.
    const int32_t column = tile % i.columns, row = tile / i.columns;
    const float tw = static_cast<float>(i.tileWidth), th = static_cast<float>(i.tileHeight);
    const bool mirror = (cell & kTileDrawMirror) != 0, flip = (cell & kTileDrawFlip) != 0;
    const bool rotate = (cell & kTileDrawRotate) != 0;
    if (!set.batched) {
        // A scale of -1 or a quarter turn makes the image extend the other way from its drawing
        // point. The point is therefore moved to the opposite side: a mirrored 32-pixel tile at x
        // 100 is drawn from 132 back to 100.
        float px = x, py = y;
        if (!rotate) {
            px += mirror ? tw : 0.0f;
            py += flip ? th : 0.0f;
        } else {
            px += flip ? 0.0f : th;
            py += mirror ? tw : 0.0f;
        }
        const float left = static_cast<float>(column * (2 * i.border + i.tileWidth) + i.border);
        const float top = static_cast<float>(row * (2 * i.border + i.tileHeight) + i.border);
        TPE_DrawGeneral(i.entry, left, top, tw, th, px, py, mirror ? -1.0f : 1.0f, flip ? -1.0f : 1.0f,
                        rotate ? -90.0f * 3.1415927f / 180.0f : 0.0f, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                        0xFFFFFFFF, 1.0f);
        return;
    }
    // The border is skipped after the stride: column 3 with a stride of 36 and a border of 2
    // starts 110 texels from the set's corner.
    float u0 = set.uOrigin + static_cast<float>(column) * set.strideU + set.borderU;
    float v0 = set.vOrigin + static_cast<float>(row) * set.strideV + set.borderV;
    float u1 = u0 + set.tileU, v1 = v0 + set.tileV;
    // Swapping the UV ends turns the image over without moving the quad. It happens before the
    // rotation, so mirror and flip act along the image's own axes.
    if (mirror) std::swap(u0, u1);
    if (flip) std::swap(v0, v1);
    const float tl[2] = {x, y}, tr[2] = {x + tw, y}, br[2] = {x + tw, y + th}, bl[2] = {x, y + th};
    const uint32_t white = 0xFFFFFFFF;
    if (rotate) {
        // A quarter turn clockwise: the image's top-left corner lands at
        // the cell's top-right.
        Texture_WriteQuad(set.texture->object, tr, br, bl, tl, u0, v0, u1, v1, white, white, white, white);
    } else {
        Texture_WriteQuad(set.texture->object, tl, tr, br, bl, u0, v0, u1, v1, white, white, white, white);
    }
}

// Fills the whole target with a colour: identity matrices, one strip over
// clip space.
void LayerDrawFillTarget(uint32_t colour, float alpha) {
    // Geometry still queued belongs to the old matrices, so it is flushed before they change. The
    // second flush, below, sends the fill out while the identity matrices still hold.
    VertexBuilder_Flush();
    StateManager::PushState();
    Matrix savedView, savedProjection, savedWorld, identity;
    Matrix_Get(MATRIX_VIEW, savedView);
    Matrix_Get(MATRIX_PROJECTION, savedProjection);
    Matrix_Get(MATRIX_WORLD, savedWorld);
    Matrix_SetIdentity(identity);
    Matrix_SetViewProjWorld(&identity, &identity, &identity);
    const uint32_t c = Colour_WithAlphaReal(colour & 0xFFFFFFu, alpha);
    // In clip space y points up, so the top edge is at +1 and the quad covers the target whatever
    // the view or its size.
    const float tl[2] = {-1.0f, 1.0f}, tr[2] = {1.0f, 1.0f}, br[2] = {1.0f, -1.0f}, bl[2] = {-1.0f, -1.0f};
    const float savedDepth = GR_GetDrawDepth();
    GR_SetDrawDepth(0.0f);
    Texture_WriteQuad(Texture_White(), tl, tr, br, bl, 0.0f, 0.0f, 1.0f, 1.0f, c, c, c, c);
    VertexBuilder_Flush();
    GR_SetDrawDepth(savedDepth);
    Matrix_SetViewProjWorld(&savedWorld, &savedView, &savedProjection);
    StateManager::PopState();
}

} // namespace

void Layer_DrawBackgroundElement(const CullRect& cull, CRoomLayer* layer, CLayerBackgroundElement* element) {
    const LayerBackground* b = element->background;
    if (b == nullptr || !b->visible) return;
    CSprite* sprite = Sprite_Get(b->sprite_index);
    if (sprite == nullptr) {
        LayerDrawFillTarget(static_cast<uint32_t>(b->blend), b->alpha);
        return;
    }
    float xs = b->xscale, ys = b->yscale;
    const CRoomData* room = Run_Room();
    // Stretching replaces the element's own scales with the room's size over the sprite's: a
    // 320-pixel sprite in a room 1280 wide gets 4. The size tests keep an empty sprite from
    // dividing by zero.
    if (b->stretch && room != nullptr && sprite->width > 0 && sprite->height > 0) {
        xs = static_cast<float>(room->width) / static_cast<float>(sprite->width);
        ys = static_cast<float>(room->height) / static_cast<float>(sprite->height);
    }
    // The sprite is shared, so its origin is zeroed only for this call, which lines the tiling up
    // with the layer's position. Nothing may return before the origin is put back.
    const int32_t ox = sprite->xorigin, oy = sprite->yorigin;
    sprite->xorigin = 0, sprite->yorigin = 0;
    sprite->DrawTiled(static_cast<int32_t>(b->image_index), layer->x, layer->y, xs, ys, b->htiled, b->vtiled,
                      cull.left, cull.top, cull.right, cull.bottom, static_cast<uint32_t>(b->blend) & 0xFFFFFFu,
                      b->alpha);
    sprite->xorigin = ox, sprite->yorigin = oy;
}

void Layer_DrawInstanceElement(CLayerInstanceElement* element) {
    CInstance* in = element->instance;
    // The instance pointer can be null: layer_add_instance on a room that isn't running stores
    // only the id.
    if (in == nullptr || Object_Find(in->objectIndex) == nullptr) return;
    Room_DrawInstance(in);
}

void Layer_DrawTileElement(const CullRect& cull, CRoomLayer* layer, CLayerTileElement* element) {
    if (!element->visible) return;
    CSprite* sprite = Sprite_Get(element->sprite_index);
    if (sprite == nullptr) return;
    const float x = element->x + layer->x, y = element->y + layer->y;
    // A negative scale puts the far corner before the near one: width 32 at scale -2 from x 100
    // ends at 36. The cull test therefore takes the minimum and maximum of both corners.
    const float x2 = x + static_cast<float>(element->width) * element->xscale;
    const float y2 = y + static_cast<float>(element->height) * element->yscale;
    if (std::max(x, x2) < cull.left || std::min(x, x2) > cull.right || std::max(y, y2) < cull.top ||
        std::min(y, y2) > cull.bottom)
        return;
    sprite->DrawPart(0, static_cast<float>(element->left), static_cast<float>(element->top),
                     static_cast<float>(element->width), static_cast<float>(element->height), x, y, element->xscale,
                     element->yscale, element->blend & 0xFFFFFFu, element->alpha);
}

void Tilemap_Draw(const CullRect& cull, CRoomLayer* layer, CLayerTilemapElement* tilemap, float x, float y,
                  float depth) {
    if (tilemap == nullptr || tilemap->tiles == nullptr || tilemap->width <= 0 || tilemap->height <= 0) return;
    TileDrawSet set;
    if (!TileDrawPrepare(tilemap->tileset, &set)) return;
    float ox = x, oy = y;
    // With a layer, the tilemap's own position plus the layer's is used, and the x, y and depth
    // arguments are ignored. Without one, they decide the place and depth.
    if (layer != nullptr) {
        ox = tilemap->x + layer->x, oy = tilemap->y + layer->y;
    }
    const float savedDepth = GR_GetDrawDepth();
    if (layer == nullptr) GR_SetDrawDepth(depth);
    const uint32_t mask = tilemap->mask & Layer_GlobalTileMask();
    const int32_t tw = set.info.tileWidth, th = set.info.tileHeight;
    // Only the columns and rows that meet the cull rectangle.
    const auto span = [](float low, float high, float origin, int32_t size, int32_t count, int32_t* first,
                         int32_t* last) {
        // The last cell is exclusive. For a range of 100 to 420 with size 32 and origin 0, a is 3
        // and b is 14, so columns 3 to 13 are drawn. Clamping to the map before the cast keeps a
        // far-off origin from overflowing the integer.
        const double a = std::floor((static_cast<double>(low) - origin) / size);
        const double b = std::floor((static_cast<double>(high) + size - origin) / size);
        *first = static_cast<int32_t>(std::clamp(a, 0.0, static_cast<double>(count)));
        *last = static_cast<int32_t>(std::clamp(b, 0.0, static_cast<double>(count)));
    };
    int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    span(cull.left, cull.right, ox, tw, tilemap->width, &c0, &c1);
    span(cull.top, cull.bottom, oy, th, tilemap->height, &r0, &r1);
    // The frame isn't wrapped here, unlike in Tilemap_DrawTile, so it must already lie below
    // framesPerTile or the look-up reads the next index's entries.
    const int32_t frame = static_cast<int32_t>(std::floor(tilemap->frame));
    RoomDrawStats& stats = RoomDraw_Stats();
    for (int32_t row = r0; row < r1; ++row) {
        for (int32_t column = c0; column < c1; ++column) {
            const uint32_t cell = tilemap->Cell(static_cast<int64_t>(row) * tilemap->width + column);
            const int32_t index = static_cast<int32_t>(cell & mask & kTileDrawIndexMask);
            if (index == 0) continue;
            const int32_t tile = TileDrawLookUp(set.info, index, frame);
            if (tile <= 0) continue;
            // The mask picks the index out; the turn bits are the cell's own.
            TileDrawOne(set, cell, tile, ox + static_cast<float>(column * tw),
                        oy + static_cast<float>(row * th));
            ++stats.tilesDrawn;
        }
    }
    if (layer == nullptr) GR_SetDrawDepth(savedDepth);
}

void Tilemap_DrawTile(int32_t tileset, uint32_t cell, int32_t frame, float x, float y, float depth) {
    TileDrawSet set;
    if (!TileDrawPrepare(tileset, &set)) return;
    const uint32_t masked = cell & Layer_GlobalTileMask();
    const int32_t index = static_cast<int32_t>(masked & kTileDrawIndexMask);
    if (index == 0) return;
    const int32_t perTile = std::max(1, set.info.framesPerTile);
    // Wraps the frame into the tile's own range, negative ones too: with 4 frames, -1 gives (-1 +
    // 4) % 4 = 3 and 6 gives 2.
    const int32_t tile = TileDrawLookUp(set.info, index, ((frame % perTile) + perTile) % perTile);
    if (tile <= 0) return;
    const float savedDepth = GR_GetDrawDepth();
    GR_SetDrawDepth(depth);
    TileDrawOne(set, cell, tile, x, y);
    GR_SetDrawDepth(savedDepth);
}
