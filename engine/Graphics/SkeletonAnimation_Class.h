// Skeleton sprites: CSkeletonSprite holds what a skeleton sprite loads from
// the data file (skeleton data and atlas over platform/Skeleton), and
// CSkeletonInstance what each instance animates (a posed skeleton, its
// animation state with tracks and mixes, bounds, and the attachments the
// game made from ordinary sprites). The instance counts animation in
// frames; posing turns frame steps into skeleton time.
//
// What must stay true: a damaged skeleton payload leaves the sprite invalid
// with an error text, never half-read; a record without skeleton data
// answers every query with its default; posing is skipped when nothing
// changed and the dirty flag is clear; an instance's record freed by its
// owner's events while it is posed, drawn or tested lives until that ends
// (CSkeletonHold).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Skeleton.h"
#include "engine/ScriptObjects/CInstance.h"

class CSprite;
class CSkeletonInstance;

// One page image of a skeleton payload as the file gives it.
struct SkeletonPageRecord {
    const uint8_t* data;
    size_t length;
    uint32_t width, height;
};

class CSkeletonSprite : public std::enable_shared_from_this<CSkeletonSprite> {
public:
    CSkeletonSprite() = default;
    ~CSkeletonSprite();
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;

    // The skeleton body of a SPRT entry (format word first), `available`
    // bytes of it inside the file. False with LastError set when it does
    // not read; a format above 2 carries no skeleton (also false).
    bool LoadFromPayload(const uint8_t* body, size_t available);
    // A ".json" skeleton file with the ".atlas" beside it, and the page
    // images the atlas names, each read from the save area, else the game
    // folder. True when the skeleton data was read.
    bool LoadFromFile(const char* path);
    bool LoadFiles(const std::string& name, const std::string& folder);
    bool IsValid() const { return m_data != nullptr && m_atlas != nullptr; }
    const std::string& LastError() const { return m_error; }
    void Free();

    const skel::SkeletonData* Data() const { return m_data.get(); }
    const skel::Atlas* GetAtlas() const { return m_atlas.get(); }

    // Name lists (appended, in data order) and the slot maps.
    void ListAnimations(int32_t list) const;
    void ListBones(int32_t list) const;
    void ListSkins(int32_t list) const;
    void ListSlots(int32_t list) const;
    void ListSlotData(int32_t list) const;
    int32_t GetAtlasPageCount() const;
    int32_t GetAtlasPageTexture(int32_t n) const;

    // --- drawing --------------------------------------------------------------------------
    void Draw(CSprite* sprite, float frame, float x, float y, float xscale, float yscale, float angle,
              uint32_t colour, float alpha);
    void DrawWith(CSprite* sprite, const char* animation, const char* skin, float frame, float x, float y,
                  float xscale, float yscale, float angle, uint32_t colour, float alpha, CInstance* instance);
    void DrawTime(const char* animation, const char* skin, float time, float x, float y, float xscale,
                  float yscale, float angle, uint32_t colour, float alpha);
    void DrawInstanceCopy(const CSkeletonInstance& other, const char* animation, const char* skin, float frame,
                          float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void DrawCollision(CSprite* sprite, const char* animation, float frame, float x, float y, float xscale,
                       float yscale, float angle);
    // Slots showing an attachment at (px, py), the one drawn on top first.
    void FindSlotsAt(CInstance* instance, CSprite* sprite, const char* animation, const char* skin, float frame,
                     float x, float y, float xscale, float yscale, float angle, float px, float py,
                     int32_t list);

private:
    bool LoadTexts(const uint8_t* json, size_t jsonLength, const uint8_t* atlas, size_t atlasLength,
                   const std::vector<SkeletonPageRecord>& pages);

    std::unique_ptr<skel::Atlas> m_atlas;
    std::unique_ptr<skel::SkeletonData> m_data;
    std::vector<int32_t> m_ownTextures;
    std::string m_error;
};

class CSkeletonInstance final : public ISkeletonInstance {
public:
    explicit CSkeletonInstance(const CSkeletonSprite* sprite);
    ~CSkeletonInstance() override;
    // A new record that repeats the other's state.
    static CSkeletonInstance* CopyFrom(const CSkeletonInstance& other);

    // --- ISkeletonInstance ------------------------------------------------------------------
    void Free() override;
    float AnimationTime() const override { return m_lastFrame; }
    void SetAnimationTime(float frame) override { m_lastFrame = frame; }
    float GetAnimationFrames(ISprite* sprite) override;
    bool GetBoundingBox(InstanceBox* out, float frame, float x, float y, float xscale, float yscale,
                        float angle) override;
    ISkeletonInstance* Copy() const override { return CopyFrom(*this); }
    bool PrecisePoint(const ImagePlacement& at, int32_t px, int32_t py) override;
    bool PreciseRectangle(const ImagePlacement& at, int32_t l, int32_t t, int32_t r, int32_t b) override;
    bool PreciseLine(const ImagePlacement& at, double x1, double y1, double x2, double y2) override;
    bool PreciseEllipse(const ImagePlacement& at, int32_t l, int32_t t, int32_t r, int32_t b) override;
    bool CollisionSkeleton(const ImagePlacement& at, ISkeletonInstance* other,
                           const ImagePlacement& otherAt) override;
    bool CollisionSprite(const ImagePlacement& at, ISprite* other, const ImagePlacement& otherAt) override;

    // --- posing ------------------------------------------------------------------------------
    void Update(float frame, float x, float y, float xscale, float yscale, float angle, CInstance* instance,
                CSprite* sprite);
    void UpdateTime(float seconds, float x, float y, float xscale, float yscale, float angle);

    // --- animation ---------------------------------------------------------------------------
    void SetAnimation(const char* name);
    bool SetAnimationExt(const char* name, int32_t track);
    void ClearTrack(int32_t track);
    void SetMix(const char* from, const char* to, float seconds);
    std::string GetAnimationName(int32_t track) const;
    float GetAnimationDuration(const char* name) const;
    float GetAnimationFramesOf(CSprite* sprite, int32_t track) const;
    int32_t GetAnimationFramesByName(const char* name) const;
    float GetFrame(int32_t track) const;
    void SetFrame(int32_t track, float frame);
    void SetSkin(const char* name);
    std::string GetSkinName() const;

    // --- attachments ---------------------------------------------------------------------------
    void SetAttachment(const char* slot, const char* attachment, bool runtimeOnly);
    bool HasAttachment(const char* slot, const char* attachment) const;
    std::string GetSlotAttachment(const char* slot) const;
    bool CreateAttachmentFromSprite(const char* name, CSprite* sprite, int32_t frame, float xorigin,
                                    float yorigin, float xscale, float yscale, float rotation, uint32_t colour,
                                    float alpha);

    // --- queries -----------------------------------------------------------------------------
    bool GetMinMax(float* minX, float* minY, float* maxX, float* maxY);
    int32_t GetNumBounds();
    bool GetBounds(int32_t index, std::string* name, int32_t* count, std::vector<float>* points);
    bool GetBoneData(const char* bone, int32_t map) const;
    bool SetBoneData(const char* bone, int32_t map);
    bool GetBoneState(const char* bone, int32_t map) const;
    bool SetBoneState(const char* bone, int32_t map);
    uint32_t GetSlotColour(const char* slot) const;
    float GetSlotAlpha(const char* slot) const;
    void SetSlotColour(const char* slot, uint32_t colour);
    void SetSlotAlpha(const char* slot, float alpha);
    void ListSlotData(int32_t list) const;

    bool CollidesPoint(const ImagePlacement& at, float px, float py);
    bool CollidesLine(const ImagePlacement& at, float x1, float y1, float x2, float y2);
    bool CollidesRectangle(const ImagePlacement& at, float x1, float y1, float x2, float y2);
    bool CollidesEllipse(const ImagePlacement& at, int32_t l, int32_t t, int32_t r, int32_t b);

    // --- records the drawing reads ---------------------------------------------------------------
    skel::Skeleton* GetSkeleton() { return m_skeleton.get(); }
    const skel::Skeleton* GetSkeleton() const { return m_skeleton.get(); }
    const skel::SkeletonBounds& Bounds() const { return m_bounds; }
    const CSkeletonSprite* Sprite() const { return m_sprite; }
    bool drawCollision = false;
    int32_t Direction() const { return m_direction; }
    float LastFrame() const { return m_lastFrame; }
    bool Dirty() const { return m_dirty; }
    void ResetTrack0ToFirst();
    void OnAnimationEvent(int32_t track, const skel::Event& event);

private:
    void Init();
    float TrackFrames(int32_t track, CSprite* sprite) const;
    void PoseAt(const ImagePlacement& at);

    const CSkeletonSprite* m_sprite;
    // What m_sprite points at, kept alive while this record lives (empty
    // for a skeleton no sprite shares).
    std::shared_ptr<const CSkeletonSprite> m_keep;
    float m_lastFrame = 0.0f;
    int32_t m_direction = 0;
    bool m_dirty = false;
    float m_rootScaleX = 1.0f, m_rootScaleY = 1.0f;
    struct RuntimeAttachment {
        std::unique_ptr<skel::Attachment> attachment;
        skel::AtlasRegion region;
        std::string pageName;
        int32_t sprite = -1, frame = 0; // the sprite frame it was made from
    };
    // Attachments made from a sprite frame that no longer draws from the
    // texture they took show nothing from now on.
    void ForgetGoneSpriteFrames();
    std::vector<RuntimeAttachment> m_runtime;
    std::unique_ptr<skel::Skeleton> m_skeleton;
    skel::SkeletonBounds m_bounds;
    const skel::Animation* m_current = nullptr;
    std::unique_ptr<skel::AnimationStateData> m_stateData;
    std::unique_ptr<skel::AnimationState> m_state;
};

// The instance whose skeleton is being drawn or tested (null outside).
CInstance* Skeleton_GetOwner();
void Skeleton_SetOwner(CInstance* owner);
// The map of the animation event being delivered, -1 outside one.
int32_t Skeleton_EventDataMap();
// The switch that lets slot blend modes set the blend states.
void Skeleton_EnableBlendModes(bool on);
bool Skeleton_BlendModesEnabled();
// Source and destination blend factors of a slot blend mode.
void Skeleton_BlendFactors(int32_t mode, uint32_t* source, uint32_t* destination);
// Draws a posed skeleton's attachments through the vertex batch.
void Skeleton_Render(const skel::Skeleton& skeleton, uint32_t colour, float alpha);
void Skeleton_DrawBounds(const skel::SkeletonBounds& bounds);
