// CSprite: one image resource of the game, a sequence of equal-sized frames
// with an origin, a bounding box, collision masks and a playback speed, and
// its drawing operations.
//
// A sprite read from the data file points at texture-page entries inside
// the file's TPAG (shared, never freed here) and at its packed masks inside
// the file image; a sprite made at run time from pixels owns its bitmaps,
// one texture per frame and one page entry per texture.
//
// What must stay true: every frame index a caller hands in is wrapped
// (modulo the frame count, negative indices from the end) before it is
// used; an operation on a sprite without frames does nothing; nothing here
// reads a byte of the file image that the loader did not check.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Graphics/Graphics_Bitmap32.h"
#include "engine/ScriptObjects/InstanceServices.h"

struct CChunk;
struct TPageEntry;
class CInstance;
class CSkeletonSprite;
struct CVectorData;
struct VectorItem;
struct VectorObject;
struct VectorMatrix;

enum SpriteKind : int32_t { SPRITE_BITMAP = 0, SPRITE_VECTOR = 1, SPRITE_SKELETON = 2 };

// One entry of a sprite's page-entry list: the file offset of the page
// entry (0 for none or for an entry the sprite built) and the entry once
// looked up.
struct SpriteFrameRef {
    uint32_t offset = 0;
    TPageEntry* entry = nullptr;
};

class CSprite final : public ISprite {
public:
    CSprite();
    ~CSprite() override;
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // --- building -------------------------------------------------------------------------
    void Clear();
    // Fills an empty sprite (new, or after Clear) from its SPRT entry at a
    // file offset, under the name the sprite list read for the entry. False
    // (after GameData_Fail) when the entry runs outside the file.
    bool LoadFromChunk(const CChunk& chunk, uint32_t entry, bool version2, std::string_view entryName);
    // RGBA pixels (red in bits 0-7) cut into `imgnumb` frames side by side.
    bool LoadFromPixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t imgnumb, bool precise,
                        bool removeback, bool smooth, int32_t xorigin, int32_t yorigin, bool plainCopy);
    void InitTextures();
    void FreeTextures();
    void BuildPageEntries();
    void ComputeBoundingBox();
    void ComputeBoundingRadius();

    // --- frames ---------------------------------------------------------------------------
    // The wrapped frame index, or -1 without frames.
    int32_t WrapFrame(int32_t frame) const;
    // The frame's page entry (null when the sprite has no page-entry list
    // or the entry names none).
    TPageEntry* FrameEntry(int32_t frame);
    // The page entry when the sprite has a page-entry list, else the
    // frame's texture index; -1 for a vector sprite or without frames.
    int64_t GetFrameTexture(int32_t frame);
    // {left, top, right, bottom} of the frame's image inside the frame.
    std::array<int32_t, 4> GetFrameBounds(int32_t frame);
    bool HasPageEntries() const { return m_hasPageEntries; }

    // --- masks ----------------------------------------------------------------------------
    int32_t PackedMaskCount() const { return m_packedMaskCount; }
    bool MasksPerFrame() const { return m_masksPerFrame; }
    // The packed mask a frame uses (height rows of ceil(width / 8) bytes,
    // bit 7 leftmost), or null when the entry has none.
    const uint8_t* PackedMask(int32_t frame) const;
    // The frame's mask as width x height bytes (1 = solid); the packed
    // masks are unpacked on first use. Null without built masks.
    const std::vector<uint8_t>* ByteMask(int32_t frame);
    bool MasksBuilt() const { return m_masksBuilt; }
    int32_t MaskCount() const { return static_cast<int32_t>(m_byteMasks.size()); }
    void UnpackMasks();
    // Masks from the frames' alpha, for precise transparent sprites that
    // own their bitmaps.
    void BuildMasks();
    // sprite_collision_mask: bbox mode 0 automatic, 1 full frame, 2 the
    // given rectangle; kind 0 precise, 1 rectangle, 2 ellipse, 3 diamond;
    // the tolerance compares with alpha in bits 24-31.
    void SetCollisionMask(bool separateMasks, int32_t bboxMode, const std::array<int32_t, 4>& rect, int32_t kind,
                          uint32_t tolerance);
    // Masks of a vector sprite: run bytes (value in bit 7, run length - 1
    // in bits 0-6), `runCounts[i]` bytes for mask i.
    void LoadRLEMasks(const uint8_t* const* runs, const int32_t* runCounts, int32_t count);
    void FreeMasks();

    // --- ISprite precise tests --------------------------------------------------------------
    bool PrecisePoint(const ImagePlacement& at, int32_t px, int32_t py) override;
    bool PreciseRectangle(const ImagePlacement& at, int32_t left, int32_t top, int32_t right,
                          int32_t bottom) override;
    bool PreciseLine(const ImagePlacement& at, double x1, double y1, double x2, double y2) override;
    bool PreciseEllipse(const ImagePlacement& at, int32_t left, int32_t top, int32_t right,
                        int32_t bottom) override;
    bool CollisionSprite(const ImagePlacement& at, ISprite* other, const ImagePlacement& otherAt) override;

    // --- drawing --------------------------------------------------------------------------
    void DrawExt(float subimg, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                 float alpha);
    void DrawInstance(CInstance* instance);
    void DrawSimple(int32_t subimg, float x, float y);
    void DrawInstanceSimple(CInstance* instance);
    void DrawPart(int32_t subimg, float left, float top, float width, float height, float x, float y, float xscale,
                  float yscale, uint32_t colour, float alpha);
    void DrawGeneral(int32_t subimg, float left, float top, float width, float height, float x, float y,
                     float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                     float alpha);
    void DrawPos(int32_t subimg, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                 uint32_t colour, float alpha);
    void DrawStretched(int32_t subimg, float x, float y, float width, float height, uint32_t colour, float alpha);
    void DrawTiled(int32_t subimg, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
                   float left, float top, float right, float bottom, uint32_t colour, float alpha);

    // --- run-time changes (Sprite_Runtime.cpp) ---------------------------------------------
    // An encoded image (JPEG, GIF or PNG, told by its first bytes) cut into
    // `frames` frames; false (the sprite unchanged) when it does not decode.
    // With keepAlpha the pixels keep the image's alpha (the background is
    // then removed only with `removeback`); otherwise they become opaque
    // first.
    bool LoadFromImageData(const uint8_t* data, size_t size, int32_t frames, bool precise, bool removeback,
                           bool smooth, bool preload, int32_t xorigin, int32_t yorigin, bool keepAlpha);
    // Replaces the frames by one frame of the bitmap. With keepAlpha the
    // pixels keep their alpha (the background is removed only when
    // `transparent`); otherwise they become opaque first and the colour key
    // applies.
    void CreateFromBitmap(const CBitmap32& bitmap, bool precise, bool transparent, bool smooth, bool preload,
                          int32_t xorigin, int32_t yorigin, bool keepAlpha);
    void AddFrameFromBitmap(const CBitmap32& bitmap, bool removeback, bool smooth, bool keepAlpha);
    // The sprite holds a bitmap per frame (made, merged or duplicated at
    // run time); data-file sprites draw from texture pages and hold none.
    bool HasOwnBitmaps() const { return frameCount > 0 && m_bitmaps.size() == static_cast<size_t>(frameCount); }
    // A copy of the frame's bitmap, or null for a frame out of range, a
    // sprite that is not a bitmap sprite or holds no bitmaps (a data-file
    // sprite holds none until its frames are read back or it is copied).
    std::unique_ptr<CBitmap32> GetFrameBitmap(int32_t frame) const;
    // A deep copy of another sprite (own bitmaps get textures of their own;
    // a data-file sprite's page entries and masks are shared).
    void CopyFrom(const CSprite& other);
    // Appends copies of the source's frames resized to this sprite's size
    // (a sprite without frames takes the source's size first). Both must
    // hold their own bitmaps: otherwise a runtime error and no change.
    void Merge(const CSprite& source);
    void SetBBoxMode(int32_t mode);
    void SetBBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetPrecise(bool on);
    // Each frame's alpha from the source's frame of its index modulo the
    // source's frame count; nothing for a source without frames, a runtime
    // error and no change when either draws from the file's texture pages.
    void SetAlphaFromSprite(const CSprite& source);

    // --- ISprite -------------------------------------------------------------------------------
    const SpriteGeometry& Geometry() const override;
    ISkeletonInstance* NewSkeletonInstance() override;
    bool OwnsSkeletonState(const ISkeletonInstance* state) const override;

    // --- skeleton sprites ----------------------------------------------------------------------
    // The skeleton data of a kind-2 sprite (null for other kinds, and for a
    // skeleton whose payload did not read).
    CSkeletonSprite* Skeleton() const { return m_skeleton.get(); }
    // Poses the instance's skeleton at its image_index, place, scales and
    // angle and lists the slots showing an attachment at (x, y).
    bool FindSkeletonSlots(CInstance* instance, float x, float y, int32_t list);
    // sprite_add of a ".json" skeleton (with its ".atlas" and page images);
    // false (the sprite unchanged) when the files do not read.
    bool LoadSkeletonFile(const char* path);

    // --- vector sprites (Sprite_Vector.cpp) ----------------------------------------------------
    // Reads a vector block of `size` bytes; false (the sprite unchanged,
    // the reason on the console) for a null or damaged block.
    bool LoadVectorData(const uint8_t* block, size_t size, int32_t xorigin, int32_t yorigin);
    // A ".kks" file from the save area, else the game folder.
    bool LoadVectorFile(const char* path, int32_t xorigin, int32_t yorigin);
    void FreeVectorData();
    const CVectorData* VectorData() const { return m_vector.get(); }
    void DrawVectorFrame(int32_t frame, float xorigin, float yorigin, float x, float y, float xscale, float yscale,
                         float angle, uint32_t colour, float alpha);
    // One display-list object through the frame transform; `colour2`
    // colours the outer edge of the anti-aliasing fringe.
    void DrawVectorObject(const VectorObject& object, const VectorMatrix& frame, uint32_t colour, uint32_t colour2,
                          bool antiAlias);
    // The triangles of one shape item; `setup` is the object's prepared
    // transform, colours and texture choice.
    void DrawVectorShape(const VectorItem& item, const void* setup);
    void DrawVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, float width, float height,
                         uint32_t colour, float alpha);
    // draw_shape: item -1 saves the stencil states, -2 undoes every
    // remembered mask and restores them.
    void DrawShape(int32_t id, int32_t depth, int32_t clipDepth, float x, float y, float xscale, float yscale,
                   float angle, uint32_t colour1, uint32_t colour2, float alpha);
    bool CollisionShape(int32_t id, float x, float y, float angle, float xscale, float yscale, float px,
                        float py) const;
    const VectorItem* FindItem(int32_t id) const;
    size_t RememberedShapeMasks() const { return m_shapeMasks.size(); }

    // --- record ----------------------------------------------------------------------------
    std::string name;
    int32_t index = 0;
    int32_t kind = SPRITE_BITMAP;
    int32_t frameCount = 0;
    int32_t width = 1, height = 1;
    int32_t xorigin = 0, yorigin = 0;
    int32_t bboxMode = 0;
    int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
    int32_t boundingRadius = 0;
    float playbackSpeed = 30.0f;
    int32_t playbackSpeedType = 0;
    bool transparent = true, smooth = false, preload = true, precise = true;
    bool rotatedRectangle = false;

private:
    // Reads a skeleton body (Sprite_Skeleton.cpp); a damaged one is
    // reported on the console and leaves the sprite without skeleton data.
    void LoadSkeletonBody(const uint8_t* body, size_t available);
    bool Culled(float cx, float cy, float r) const;
    // The mask a frame uses, or null when the masks are not built.
    const uint8_t* FrameMask(int32_t frame) const;
    bool SolidAt(const uint8_t* mask, int32_t px, int32_t py) const;
    void BuildFrameMask(const std::vector<uint8_t>* combineWith, std::vector<uint8_t>& target,
                        const CBitmap32& frame, int32_t kind, uint32_t tolerance) const;
    bool OwnsBitmaps() const;
    void DrawFailed() const;
    void FreePageEntries();
    // Textures, page entries and box for the bitmaps just changed.
    void RebuildFromBitmaps();
    // A frame read off its texture page (data-file sprites), or null.
    std::unique_ptr<CBitmap32> PageFrameBitmap(int32_t frame) const;
    // The frames' bitmaps read back from their texture-page entries (a
    // bitmap sprite of the data file); false, with none made, when a page
    // cannot be read.
    bool MakeBitmapsFromPages();

    // Page entries: either file offsets resolved on first use (the TPAG
    // chunk comes after SPRT in the file) or entries the sprite built. A
    // data-file sprite's list lies in the sprite table's store of frame
    // lists (shared with its copies, freed with the table's sprites); any
    // other list is m_ownFrames. m_frames points at whichever it is.
    bool m_hasPageEntries = false;
    bool m_ownsPageEntries = false;
    SpriteFrameRef* m_frames = nullptr;
    size_t m_frameRefCount = 0;
    std::vector<SpriteFrameRef> m_ownFrames;
    // Entry i of the list, looked up on first use (null past the list).
    TPageEntry* ListEntry(int32_t i);
    void UseOwnFrames();
    std::vector<std::unique_ptr<CBitmap32>> m_bitmaps;
    std::vector<int> m_textures;
    // Masks: the packed ones point into the file image.
    const uint8_t* m_packedMasks = nullptr;
    int32_t m_packedMaskCount = 0;
    bool m_masksPerFrame = false;
    bool m_masksBuilt = false;
    std::vector<std::vector<uint8_t>> m_byteMasks;
    mutable SpriteGeometry m_geometry;
    // Shared with the instance records made from it: a record keeps the
    // skeleton it was made from after the sprite is deleted or loaded anew
    // (by its owner's own events while it is posed, say), until the
    // instance lets it go.
    std::shared_ptr<CSkeletonSprite> m_skeleton;
    // Vector sprites.
    TPageEntry* PageEntryAt(int32_t i);
    struct ShapeMask {
        int32_t id, clipDepth;
        float x, y, xscale, yscale, angle;
        uint32_t colour1, colour2;
    };
    std::unique_ptr<CVectorData> m_vector;
    bool m_vectorFromDataFile = false;
    std::vector<ShapeMask> m_shapeMasks;
    std::vector<uint32_t> m_shapeSaved;
};

// The frame of a floating-point image index as the transformed draw picks
// it (floor, then wrapped).
int32_t Sprite_FrameFromReal(float subimg, int32_t frameCount);
float Sprite_WrapTime(float t, float length);

// The skeleton bodies of the data file that did not read since the last
// reset: how many, and the last one's error text. Start-up reports them
// once the game is loaded.
void Skeleton_ResetLoadErrors();
int32_t Skeleton_LoadErrorCount();
const std::string& Skeleton_LastLoadError();
