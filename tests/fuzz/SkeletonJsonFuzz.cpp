// libFuzzer target for the skeleton reader: an atlas text and a skeleton
// JSON text (split at the first zero byte) read as a skeleton sprite's
// payload would be, then, when both read, a skeleton posed from every
// animation over a few steps with its constraints, world transform and
// bounds, then every attachment's world vertices (weighted ones too) in
// draw order through the clipper. Whatever the texts, reading answers a skeleton or an error
// text, and posing touches only what the reader checked.
#include "platform/Skeleton.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x40000) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    const char* zero = static_cast<const char*>(std::memchr(text, 0, size));
    const size_t atlasLength = zero != nullptr ? static_cast<size_t>(zero - text) : 0;
    const char* json = zero != nullptr ? zero + 1 : text;
    const size_t jsonLength = size - (zero != nullptr ? atlasLength + 1 : 0);
    std::string error;
    auto atlas = skel::Atlas_Read(text, atlasLength, [](skel::AtlasPage& page) {
        page.texture = 1;
        page.width = 64, page.height = 64;
    }, &error);
    auto skeletonData = skel::SkeletonJson_Read(json, jsonLength, atlas.get(), &error);
    if (skeletonData == nullptr) return 0;
    skel::Skeleton skeleton(skeletonData.get());
    if (!skeletonData->skins.empty()) skeleton.SetSkin(skeletonData->skins.back().get());
    skeleton.SetSlotsToSetupPose();
    skel::AnimationStateData mixes;
    skel::AnimationState state(&mixes);
    int events = 0;
    state.listener = [&events](int32_t, const skel::Event&) { ++events; };
    skel::SkeletonBounds bounds;
    for (size_t i = 0; i < skeletonData->animations.size() && i < 8; ++i) {
        if (i > 0) mixes.SetMix(skeletonData->animations[i - 1].get(), skeletonData->animations[i].get(), 0.25f);
        state.SetAnimation(static_cast<int32_t>(i % 2), skeletonData->animations[i].get(), true);
        for (float step : {0.1f, 0.5f, -0.3f, 2.0f}) {
            state.Update(step);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
            bounds.Update(skeleton);
            (void)bounds.ContainsPoint(1.0f, 2.0f);
            (void)bounds.IntersectsSegment(-5.0f, -5.0f, 5.0f, 5.0f);
        }
    }
    float corners[8];
    skel::SkeletonClipping clipper;
    std::vector<float> world, clippedVertices, clippedUVs;
    std::vector<uint16_t> clippedIndices;
    const float uvs[6] = {0, 0, 1, 0, 0, 1};
    const uint16_t triangle[3] = {0, 1, 2};
    for (int32_t index : skeleton.drawOrder) {
        const skel::Slot& slot = skeleton.slots[static_cast<size_t>(index)];
        const skel::Attachment* a = slot.attachment;
        if (a == nullptr) continue;
        if (a->type == skel::AttachmentType::Region) {
            skel::Skeleton::RegionWorldVertices(*a, skeleton.bones[static_cast<size_t>(slot.data->bone)], corners);
            if (clipper.IsClipping())
                clipper.ClipTriangles(corners, uvs, triangle, 3, clippedVertices, clippedUVs, clippedIndices);
            continue;
        }
        world.assign(a->WorldFloats(), 0.0f);
        skeleton.ComputeWorldVertices(*a, slot, world.data());
        if (a->type == skel::AttachmentType::Clipping) clipper.ClipStart(*a, world.data(), world.size());
        clipper.ClipEnd(index);
    }
    clipper.ClipEnd2();
    return events >= 0 ? 0 : 1;
}
