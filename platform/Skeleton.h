// The skeletal-animation layer under skeleton sprites: skeleton data read
// from a JSON text, texture atlases read from an atlas text, skeletons posed
// from bones with parent transforms and IK, transform and path constraints
// (SkeletonPath.cpp places bones along paths), slots with their attachments
// and skins, animations whose keyframes are interpolated linearly, an
// animation state with tracks and mixes, and the bounding polygons of a pose.
//
// What it reads (a subset of the usual skeleton JSON):
//   "bones": [{name, parent, length, x, y, rotation, scaleX, scaleY}]
//   "slots": [{name, bone, attachment, color "rrggbbaa", dark, blend}]
//   "skins": {skin: {slot: {attachment: {...}}}} or [{name, attachments}]
//     attachment types "region" (default), "boundingbox", "mesh" (vertices,
//     uvs, triangles) and "clipping" (vertices, at most 256, end); vertices are x, y
//     pairs, or weighted: per vertex a bone count, then bone, x, y and
//     weight for each bone (told apart by "vertexCount", or for meshes by
//     the uvs); "path" (closed, constantSpeed, vertexCount, vertices,
//     lengths): Bezier curves, each point three vertices (the handle
//     before it, the point, the handle after it), and per curve the setup
//     length from the path's start to the curve's end.
//   "ik": [{name, order, bones (one or two), target, mix, bendPositive}]
//   "transform": [{name, order, bones, target, rotation, x, y, scaleX,
//                 scaleY, shearY, rotateMix, translateMix, scaleMix,
//                 shearMix}]
//   "path": [{name, order, bones, target (a slot), positionMode ("fixed",
//            "percent"), spacingMode ("length", "fixed", "percent",
//            "proportional"), rotateMode ("tangent", "chain",
//            "chainScale"), rotation, position, spacing, rotateMix,
//            translateMix}]
//   "events": {name: {int, float, string}}
//   "animations": {name: {bones: {bone: {rotate, translate, scale}},
//                         slots: {slot: {attachment, color}},
//                         path: {constraint: {position, spacing, mix}},
//                         drawOrder: [{time, offsets: [{slot, offset}]}],
//                         events}}
// Every key time is in seconds. A key's "curve" says how its values go to
// the next key's: linear (the default), "stepped" (held until the next
// key), or a cubic Bezier given as [cx1, cy1, cx2, cy2] or as the number
// cx1 with "c2", "c3" and "c4".
//
// What must stay true: a text that does not read gives null with an error
// text and never a half-built record; every index held by a record was
// checked when it was read; a pose is computed from parents before
// children (a bone's parent comes before it in the data).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skel {

struct Colour {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    void Clamp();
};

// --- atlas -------------------------------------------------------------------------------
struct AtlasPage {
    std::string name;
    int32_t texture = -1; // texture-table index ("renderer object"), -1 for none
    int32_t width = 0, height = 0;
};

struct AtlasRegion {
    std::string name;
    int32_t page = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    float u = 0.0f, v = 0.0f, u2 = 0.0f, v2 = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    int32_t originalWidth = 0, originalHeight = 0;
    bool rotate = false;
};

struct Atlas {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
    const AtlasRegion* FindRegion(const std::string& name) const;
};

// Reads an atlas text; each page gets its texture and size from the
// callback (in page order). Null with `error` set when the text is broken.
using PageLoader = std::function<void(AtlasPage&)>;
std::unique_ptr<Atlas> Atlas_Read(const char* text, size_t length, const PageLoader& loadPage, std::string* error);

// --- data -----------------------------------------------------------------------------------
enum class AttachmentType : int32_t { Region = 0, BoundingBox = 1, Mesh = 2, Clipping = 4, Path = 5 };

struct Attachment {
    AttachmentType type = AttachmentType::Region;
    std::string name;
    // Region: placement on its bone, size, colour and the atlas region's
    // corners around the attachment's centre (BL, UL, UR, BR as x, y).
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f, width = 0.0f, height = 0.0f;
    Colour colour;
    float offset[8] = {};
    float uvs[8] = {};
    int32_t texture = -1; // the region's page texture
    // Bounding box, mesh and clipping: bone-local vertices as x, y pairs;
    // meshes add their uvs and triangles; clipping its end slot.
    std::vector<float> vertices;
    std::vector<float> meshUVs;
    std::vector<uint16_t> triangles;
    int32_t endSlot = -1;
    // Weighted vertices (empty `vertices`): per vertex a bone count and the
    // bones, and per bone of it x, y and weight.
    std::vector<int32_t> weightBones;
    std::vector<float> weights;
    size_t vertexCount = 0;
    // Path: a closed path runs on from its last point back to its first;
    // at constant speed a distance along it is measured on the posed
    // curves, otherwise `lengths` (one per curve, from the start to the
    // curve's end) say where each curve begins and ends, and a distance
    // within a curve is its Bezier parameter.
    bool closed = false, constantSpeed = true;
    std::vector<float> lengths;
    size_t CurveCount() const { return closed ? vertexCount / 3 : vertexCount / 3 - 1; }
    bool Weighted() const { return !weightBones.empty(); }
    // Floats of the world vertices (two per vertex).
    size_t WorldFloats() const { return vertexCount * 2; }
};

// Places the region's corners from its placement and its atlas region.
void RegionAttachment_UpdateOffset(Attachment& a, const AtlasRegion& region);

struct BoneData {
    std::string name;
    int32_t parent = -1;
    float length = 0.0f, x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
};

struct SlotData {
    std::string name;
    int32_t bone = 0;
    std::string attachmentName; // setup attachment, empty for none
    Colour colour;
    bool hasDark = false;
    Colour dark{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t blendMode = 0; // 0 normal, 1 additive, 2 multiply, 3 screen
};

struct Skin {
    struct Entry {
        int32_t slot;
        std::shared_ptr<Attachment> attachment;
    };
    std::string name;
    std::vector<Entry> entries;
    Attachment* Get(int32_t slot, const std::string& name) const;
};

struct EventData {
    std::string name;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    bool hasString = false;
};

struct Event {
    const EventData* data = nullptr;
    float time = 0.0f;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    bool hasString = false;
};

enum class TimelineKind : uint8_t {
    Rotate, Translate, Scale, Attachment, Colour, DrawOrder, PathPosition, PathSpacing, PathMix
};

// How a key's values go to the next key's.
struct Curve {
    enum Kind : uint8_t { Linear, Stepped, Bezier } kind = Linear;
    float cx1 = 0.0f, cy1 = 0.0f, cx2 = 1.0f, cy2 = 1.0f;
    // The eased fraction for a linear fraction 0..1.
    float Apply(float fraction) const;
};

struct Timeline {
    TimelineKind kind = TimelineKind::Rotate;
    int32_t target = 0;             // bone, slot or path constraint index
    std::vector<float> times;       // non-decreasing
    // Per key: 1 (rotate, path position and spacing), 2 (translate, scale,
    // path mix: rotate then translate) or 4 (colour) floats.
    std::vector<float> values;
    std::vector<std::string> names; // attachment keys; empty text empties the slot
    std::vector<Curve> curves;      // per key
    std::vector<std::vector<int32_t>> orders; // draw-order keys: slot indices in drawing order
};

struct IkConstraintData {
    std::string name;
    int32_t order = 0;
    std::vector<int32_t> bones; // one or two, parent first
    int32_t target = 0;
    float mix = 1.0f;
    int32_t bendDirection = 1;
};

struct TransformConstraintData {
    std::string name;
    int32_t order = 0;
    std::vector<int32_t> bones;
    int32_t target = 0;
    float offsetRotation = 0.0f, offsetX = 0.0f, offsetY = 0.0f, offsetScaleX = 0.0f, offsetScaleY = 0.0f,
          offsetShearY = 0.0f;
    float rotateMix = 1.0f, translateMix = 1.0f, scaleMix = 1.0f, shearMix = 1.0f;
};

// Bones placed along the path attachment that the target slot shows. The
// first bone goes `position` along the path (a distance, or a fraction of
// the path's length); the gap to each next bone is the bone's length plus
// `spacing` (length mode), the spacing itself (fixed), the spacing as a
// fraction of the path's length (percent), or that fraction weighted by
// the bone's length against the average (proportional: the same total,
// shared out by length). Tangent turns each bone along the path where it
// lies; chain points each bone at the next one's place, each starting
// where the one before it ends; chain-scale places them as tangent does
// and stretches each to reach the next. The rotation offset turns every
// bone further; the mixes blend from the pose in world space.
enum class PathPositionMode : uint8_t { Fixed, Percent };
enum class PathSpacingMode : uint8_t { Length, Fixed, Percent, Proportional };
enum class PathRotateMode : uint8_t { Tangent, Chain, ChainScale };

struct PathConstraintData {
    std::string name;
    int32_t order = 0;
    std::vector<int32_t> bones;
    int32_t target = 0; // slot
    PathPositionMode positionMode = PathPositionMode::Percent;
    PathSpacingMode spacingMode = PathSpacingMode::Length;
    PathRotateMode rotateMode = PathRotateMode::Tangent;
    float offsetRotation = 0.0f, position = 0.0f, spacing = 0.0f, rotateMix = 1.0f, translateMix = 1.0f;
};

struct Animation {
    std::string name;
    float duration = 0.0f;
    std::vector<Timeline> timelines;
    std::vector<Event> events; // sorted by time
};

struct SkeletonData {
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;
    std::vector<IkConstraintData> ikConstraints;
    std::vector<TransformConstraintData> transformConstraints;
    std::vector<PathConstraintData> pathConstraints;
    // Constraints in the order they apply: kind (0 IK, 1 transform, 2 path)
    // and index.
    std::vector<std::pair<int32_t, int32_t>> constraintOrder;

    int32_t FindBone(const std::string& name) const;
    int32_t FindSlot(const std::string& name) const;
    Skin* FindSkin(const std::string& name) const;
    Animation* FindAnimation(const std::string& name) const;
};

// Reads skeleton data; region attachments find their regions in the atlas.
// Null with `error` set when the text is not a skeleton.
std::unique_ptr<SkeletonData> SkeletonJson_Read(const char* text, size_t length, const Atlas* atlas,
                                                std::string* error);

// --- skeleton --------------------------------------------------------------------------------
struct Bone {
    const BoneData* data = nullptr;
    int32_t parent = -1;
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    float appliedRotation = 0.0f;
    // World transform: x' = a x + b y + worldX, y' = c x + d y + worldY.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, worldX = 0.0f, worldY = 0.0f;
    float WorldRotationX() const;
    float WorldRotationY() const;
    float WorldScaleX() const;
    float WorldScaleY() const;
};

// A path constraint's values as animated, and what posing it reuses from
// one pose to the next.
struct PathConstraint {
    const PathConstraintData* data = nullptr;
    float position = 0.0f, spacing = 0.0f, rotateMix = 1.0f, translateMix = 1.0f;
    std::vector<float> world, curves, measures, places, boneLengths;
};

struct Slot {
    const SlotData* data = nullptr;
    Colour colour;
    Colour dark;
    bool hasDark = false;
    Attachment* attachment = nullptr;
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonData* data);
    const SkeletonData* data;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<PathConstraint> pathConstraints;
    Skin* skin = nullptr;
    Colour colour;
    // Slot indices in drawing order (the setup order until a draw-order key).
    std::vector<int32_t> drawOrder;
    float x = 0.0f, y = 0.0f, scaleX = 1.0f, scaleY = 1.0f;

    Bone* RootBone() { return bones.empty() ? nullptr : &bones[0]; }
    int32_t FindBone(const std::string& name) const { return data->FindBone(name); }
    int32_t FindSlot(const std::string& name) const { return data->FindSlot(name); }
    // False (skin unchanged) for a name no skin has.
    bool SetSkinByName(const std::string& name);
    void SetSkin(Skin* s) { skin = s; }
    // The bones' and the path constraints' setup values.
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // The named attachment of a slot in the current skin, else the default.
    Attachment* GetAttachment(int32_t slot, const std::string& name) const;
    // The world transforms of every bone, the y axis pointing down, then
    // the IK, transform and path constraints in their order.
    void UpdateWorldTransform();
    // Any vertex attachment's world vertices (weighted or not) on the slot's
    // bone, as x, y pairs: `a.WorldFloats()` floats.
    void ComputeWorldVertices(const Attachment& a, const Slot& slot, float* out) const;
    // A region's 4 world corners (BL, UL, UR, BR) or any vertex
    // attachment's world vertices, as x, y pairs.
    static void RegionWorldVertices(const Attachment& a, const Bone& bone, float* out);
    static void VertexWorldVertices(const Attachment& a, const Bone& bone, float* out);

private:
    void ApplyPathConstraint(PathConstraint& c); // SkeletonPath.cpp
    // World transforms again for the bones below the moved ones that are
    // not moved themselves.
    void UpdateBelowMoved(const std::vector<int32_t>& moved);
};

// --- animation state ------------------------------------------------------------------------
struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = true;
    float trackTime = 0.0f;
    // The entry it mixes out of, and how far the mix has gone.
    std::unique_ptr<TrackEntry> mixingFrom;
    float mixTime = 0.0f, mixDuration = 0.0f;
};

class AnimationStateData {
public:
    void SetMix(const Animation* from, const Animation* to, float seconds);
    float GetMix(const Animation* from, const Animation* to) const;
    struct Mix {
        const Animation* from;
        const Animation* to;
        float seconds;
    };
    std::vector<Mix> mixes;
    float defaultMix = 0.0f;
};

class AnimationState {
public:
    explicit AnimationState(const AnimationStateData* data) : m_data(data) {}
    // Keyed events as they are passed: track index and event.
    std::function<void(int32_t, const Event&)> listener;

    TrackEntry* SetAnimation(int32_t track, const Animation* animation, bool loop);
    void ClearTrack(int32_t track);
    TrackEntry* GetCurrent(int32_t track) const;
    int32_t TrackCount() const { return static_cast<int32_t>(m_tracks.size()); }
    // Moves every track on; events keyed in the time passed go to the
    // listener (none when time runs backwards).
    void Update(float seconds);
    void Apply(Skeleton& skeleton) const;

private:
    const AnimationStateData* m_data;
    std::vector<std::unique_ptr<TrackEntry>> m_tracks;
};

// Sets the animation's keyed values at a time, mixed into the current pose
// by alpha (1 replaces).
void Animation_Apply(const Animation& animation, Skeleton& skeleton, float time, bool loop, float alpha);

// --- bounds ----------------------------------------------------------------------------------
class SkeletonBounds {
public:
    std::vector<const Attachment*> boxes;
    std::vector<std::vector<float>> polygons;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    int32_t Count() const { return static_cast<int32_t>(boxes.size()); }
    void Update(const Skeleton& skeleton);
    bool ContainsPoint(float px, float py) const;
    bool IntersectsSegment(float x1, float y1, float x2, float y2) const;
};

// --- clipping ---------------------------------------------------------------------------------
// Clips triangles against the polygon of a clipping attachment from its slot
// up to its end slot. A concave polygon is split into triangles (convex
// parts) first; each triangle drawn is cut by every part and the pieces are
// fanned back into triangles, with their texture coordinates interpolated.
class SkeletonClipping {
public:
    // Starts clipping with the attachment's world polygon (x, y pairs); a
    // clipper already clipping keeps its polygon.
    void ClipStart(const Attachment& clip, const float* worldPolygon, size_t floats);
    // Ends clipping after the attachment's end slot has been drawn.
    void ClipEnd(int32_t slot);
    void ClipEnd2();
    bool IsClipping() const { return m_clip != nullptr; }
    // Clips the triangles (indices into vertices and uvs, two floats each);
    // the results replace the out lists.
    void ClipTriangles(const float* vertices, const float* uvs, const uint16_t* indices, size_t indexCount,
                       std::vector<float>& outVertices, std::vector<float>& outUVs,
                       std::vector<uint16_t>& outIndices) const;
    // The convex parts of the polygon, each anticlockwise in x, y pairs.
    const std::vector<std::vector<float>>& Parts() const { return m_parts; }

private:
    const Attachment* m_clip = nullptr;
    std::vector<std::vector<float>> m_parts;
};

bool Polygon_ContainsPoint(const std::vector<float>& polygon, float px, float py);
bool Polygon_IntersectsSegment(const std::vector<float>& polygon, float x1, float y1, float x2, float y2);

} // namespace skel
