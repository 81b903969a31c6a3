// The skeleton built-ins: drawing skeleton sprites, animation tracks and
// mixes, skins, attachments, slots, bones, bounds and the name lists of a
// skeleton sprite. Self's skeleton is the calling instance's own record;
// a built-in that needs it and finds none leaves its default result.
// Arguments are read once each, first to last, never two inside one call's
// argument list: there the compiler would choose the order, and of two bad
// arguments that order decides which is told.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/SkeletonAnimation_Class.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// The instance test guards the GetSkeleton call. The cast gives null both for an instance without
// a skeleton and for a skeleton object of another class, so callers need a single null test. It
// serves any instance, not just the caller: F_DrawSkeletonInstance passes one it has looked up.
CSkeletonInstance* SelfSkeleton(CInstance* self) {
    return Instance_IsInstance(self) ? dynamic_cast<CSkeletonInstance*>(self->GetSkeleton()) : nullptr;
}

// The skeleton sprite of that index, or null.
CSprite* SkeletonSpriteOf(int32_t index) {
    // All three tests matter to callers, which use Skeleton() on the result without checking it
    // again.
    CSprite* s = Sprite_Get(index);
    return s != nullptr && s->kind == SPRITE_SKELETON && s->Skeleton() != nullptr ? s : nullptr;
}

// Reports the missing list itself, so a caller only has to return and leave its default result in
// place.
bool SkeletonListExists(int32_t list) {
    if (DS_Lists().Get(list) != nullptr) return true;
    Error_Report(kDsMissingStructure, false);
    return false;
}

// The map counterpart of SkeletonListExists, used by the bone built-ins before they hand a map
// index to the skeleton.
bool SkeletonMapExists(int32_t map) {
    if (DS_Maps().Get(map) != nullptr) return true;
    Error_Report(kDsMissingStructure, false);
    return false;
}

void SkeletonSetText(ScriptValue& result, const std::string& text) {
    ScriptValue_SetString(&result, text.c_str());
}

// --- drawing ------------------------------------------------------------------------------

KK_BUILTIN(F_DrawEnableSkeletonBlendmodes) {
    BuiltinArgs<1> a(argc, args);
    // The answer stays -1 even though the switch is set; the state can be read back through
    // F_DrawGetEnableSkeletonBlendmodes.
    ScriptValue_SetReal(&result, -1.0);
    Skeleton_EnableBlendModes(Arg_GetBool(a, 0));
}

KK_BUILTIN(F_DrawGetEnableSkeletonBlendmodes) {
    ScriptValue_SetReal(&result, Skeleton_BlendModesEnabled() ? 1.0 : 0.0);
}

KK_BUILTIN(F_DrawSkeleton) {
    BuiltinArgs<11> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    const int32_t index = Arg_GetInt32(a, 0);
    TextArg animation(a, 1), skin(a, 2);
    // The frame is read as an integer and turned back into a float for DrawWith, so no fraction
    // reaches the drawing. The instance and collision forms read it as a float and keep the
    // fraction.
    const int32_t frame = Arg_GetInt32(a, 3);
    const float x = Arg_GetFloat(a, 4), y = Arg_GetFloat(a, 5), xs = Arg_GetFloat(a, 6), ys = Arg_GetFloat(a, 7);
    const float angle = Arg_GetFloat(a, 8);
    const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(a, 9));
    const float alpha = Arg_GetFloat(a, 10);
    // The sprite is looked up only after all eleven arguments have been read, so a bad argument is
    // told even when the index names no skeleton sprite.
    CSprite* s = SkeletonSpriteOf(index);
    if (s == nullptr) return;
    // The caller is handed over as owner only when the sprite drawn is the one it currently wears.
    // Drawing some other skeleton sprite, or calling from something that is not an instance,
    // passes null.
    CInstance* owner = Instance_IsInstance(self) && self->spriteIndex == index ? self : nullptr;
    s->Skeleton()->DrawWith(s, animation, skin, static_cast<float>(frame), x, y, xs, ys, angle, colour, alpha, owner);
}

KK_BUILTIN(F_DrawSkeletonTime) {
    BuiltinArgs<11> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    const int32_t index = Arg_GetInt32(a, 0);
    TextArg animation(a, 1), skin(a, 2);
    // Argument 3 is passed on as a time and not as a frame, with its fraction kept. No owner is
    // passed in this form, so it does not matter which sprite self wears.
    const float time = Arg_GetFloat(a, 3);
    const float x = Arg_GetFloat(a, 4), y = Arg_GetFloat(a, 5), xs = Arg_GetFloat(a, 6), ys = Arg_GetFloat(a, 7);
    const float angle = Arg_GetFloat(a, 8);
    const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(a, 9));
    const float alpha = Arg_GetFloat(a, 10);
    CSprite* s = SkeletonSpriteOf(index);
    if (s != nullptr) s->Skeleton()->DrawTime(animation, skin, time, x, y, xs, ys, angle, colour, alpha);
}

KK_BUILTIN(F_DrawSkeletonInstance) {
    BuiltinArgs<11> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    const int32_t id = Arg_GetInt32(a, 0);
    TextArg animation(a, 1), skin(a, 2);
    const float frame = Arg_GetFloat(a, 3);
    const float x = Arg_GetFloat(a, 4), y = Arg_GetFloat(a, 5), xs = Arg_GetFloat(a, 6), ys = Arg_GetFloat(a, 7);
    const float angle = Arg_GetFloat(a, 8);
    const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(a, 9));
    const float alpha = Arg_GetFloat(a, 10);
    // Negative ids are not looked up at all; they fall into the same "could not find" message as
    // an unknown id. Both failures in this built-in go to the console and not through
    // Error_Report.
    CInstance* instance = id >= 0 ? Instance_FindById(id) : nullptr;
    if (instance == nullptr) {
        g_ReleaseConsole->Output("skeleton_draw_instance: could not find specified instance %d\n", id);
        return;
    }
    // The record comes from the instance that was found, not from self.
    CSkeletonInstance* record = SelfSkeleton(instance);
    if (record == nullptr) {
        g_ReleaseConsole->Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
        return;
    }
    // The sprite is taken from the instance's present spriteIndex, while the pose comes from its
    // record. If that sprite is no longer a skeleton sprite, nothing is drawn and nothing is
    // reported.
    CSprite* s = Sprite_Get(instance->spriteIndex);
    if (s != nullptr && s->kind == SPRITE_SKELETON && s->Skeleton() != nullptr)
        s->Skeleton()->DrawInstanceCopy(*record, animation, skin, frame, x, y, xs, ys, angle, colour, alpha);
}

KK_BUILTIN(F_DrawSkeletonCollision) {
    BuiltinArgs<9> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    const int32_t index = Arg_GetInt32(a, 0);
    TextArg animation(a, 1);
    const float frame = Arg_GetFloat(a, 2);
    const float x = Arg_GetFloat(a, 3), y = Arg_GetFloat(a, 4), xs = Arg_GetFloat(a, 5), ys = Arg_GetFloat(a, 6);
    const float angle = Arg_GetFloat(a, 7);
    (void)Arg_GetInt32(a, 8); // the lines take the draw colour
    // The colour in argument 8 is read and dropped, which keeps a bad value there reported in its
    // turn. An index that names no skeleton sprite draws nothing.
    CSprite* s = SkeletonSpriteOf(index);
    if (s != nullptr) s->Skeleton()->DrawCollision(s, animation, frame, x, y, xs, ys, angle);
}

// --- animation -----------------------------------------------------------------------------

KK_BUILTIN(F_SkeletonAnimationSet) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    CSkeletonInstance* k = SelfSkeleton(self);
    // This form answers 0 when self has no skeleton, where most of its neighbours leave -1.
    ScriptValue_SetReal(&result, k != nullptr ? 1.0 : 0.0);
    if (k == nullptr) return;
    k->SetAnimation(name);
    // The position is held twice, in the instance's imageIndex and in track 0 of the skeleton.
    // Both are set to 0 after the new animation is in place, so that the instance and its skeleton
    // start from the same frame.
    self->imageIndex = 0.0f;
    k->SetFrame(0, 0.0f);
}

KK_BUILTIN(F_SkeletonAnimationSetExt) {
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    TextArg name(a, 0);
    const int32_t track = Arg_GetInt32(a, 1);
    CSkeletonInstance* k = SelfSkeleton(self);
    if (k == nullptr) return;
    k->SetAnimationExt(name, track);
    // Only track 0 is tied to imageIndex. Setting an animation on track 1 while imageIndex is 7.5
    // leaves it at 7.5, and this built-in does not rewind track 1 itself.
    if (track == 0) {
        self->imageIndex = 0.0f;
        k->SetFrame(0, 0.0f);
    }
    ScriptValue_SetReal(&result, 1.0);
}

KK_BUILTIN(F_SkeletonAnimationGet) {
    // Reads track 0, the track that F_SkeletonAnimationSet rewinds. Without a skeleton the answer
    // is an empty text and not -1, so scripts get a string either way.
    CSkeletonInstance* k = SelfSkeleton(self);
    SkeletonSetText(result, k != nullptr ? k->GetAnimationName(0) : std::string());
}

KK_BUILTIN(F_SkeletonAnimationGetExt) {
    BuiltinArgs<1> a(argc, args);
    // Same as the plain form, but for a track the script names.
    const int32_t track = Arg_GetInt32(a, 0);
    CSkeletonInstance* k = SelfSkeleton(self);
    SkeletonSetText(result, k != nullptr ? k->GetAnimationName(track) : std::string());
}

KK_BUILTIN(F_SkeletonAnimationClear) {
    BuiltinArgs<1> a(argc, args);
    // The result is 0 whether or not a track was cleared.
    ScriptValue_SetReal(&result, 0.0);
    const int32_t track = Arg_GetInt32(a, 0);
    if (CSkeletonInstance* k = SelfSkeleton(self)) k->ClearTrack(track);
}

KK_BUILTIN(F_SkeletonAnimationMix) {
    BuiltinArgs<3> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    TextArg from(a, 0), to(a, 1);
    const float seconds = Arg_GetFloat(a, 2);
    // The 1 says that self has a skeleton and the mix was passed on. It does not say whether the
    // two names were found.
    if (CSkeletonInstance* k = SelfSkeleton(self)) {
        k->SetMix(from, to, seconds);
        ScriptValue_SetReal(&result, 1.0);
    }
}

KK_BUILTIN(F_SkeletonAnimationGetFrame) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    const int32_t track = Arg_GetInt32(a, 0);
    // Without a skeleton the -1 stored above stays, which sets that case apart from frame 0.
    if (CSkeletonInstance* k = SelfSkeleton(self)) ScriptValue_SetReal(&result, k->GetFrame(track));
}

KK_BUILTIN(F_SkeletonAnimationSetFrame) {
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, 0.0);
    const int32_t track = Arg_GetInt32(a, 0);
    const float frame = Arg_GetFloat(a, 1);
    // Only the skeleton's track is moved. Unlike F_SkeletonAnimationSet, this leaves imageIndex
    // alone even for track 0, and the result is 0 in every case.
    if (CSkeletonInstance* k = SelfSkeleton(self)) k->SetFrame(track, frame);
}

KK_BUILTIN(F_SkeletonAnimationGetDuration) {
    BuiltinArgs<1> a(argc, args);
    // A missing skeleton answers 0 here, and not -1, so a script cannot tell it from a duration of
    // 0.
    ScriptValue_SetReal(&result, 0.0);
    TextArg name(a, 0);
    if (CSkeletonInstance* k = SelfSkeleton(self)) ScriptValue_SetReal(&result, k->GetAnimationDuration(name));
}

KK_BUILTIN(F_SkeletonAnimationGetFrames) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, 0.0);
    TextArg name(a, 0);
    // The count is asked for by animation name, so it does not depend on what any track is
    // playing.
    if (CSkeletonInstance* k = SelfSkeleton(self)) ScriptValue_SetReal(&result, k->GetAnimationFramesByName(name));
}

// --- lists of a skeleton sprite ---------------------------------------------------------------

using SkeletonLister = void (CSkeletonSprite::*)(int32_t) const;

// Shared body of the five built-ins that fill a list from a sprite index. The caller supplies the
// member function that does the filling, the error text for a sprite of the wrong kind, and
// whether success is to be answered with 1.
void SkeletonListBuiltin(ScriptValue& result, int argc, ScriptValue* args, SkeletonLister lister,
                         const char* notSkeleton, bool doneResult) {
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    CSprite* s = Sprite_Get(Arg_GetInt32(a, 0));
    // The list index is read before the sprite is judged, so both arguments are converted before
    // any error about the sprite.
    const int32_t list = Arg_GetInt32(a, 1);
    // An index that names no sprite names no skeleton sprite either.
    if (s == nullptr || s->kind != SPRITE_SKELETON || s->Skeleton() == nullptr) {
        Error_Report(notSkeleton, false);
        return;
    }
    // The sprite is checked before the list: when both are wrong, only the sprite is reported.
    if (!SkeletonListExists(list)) return;
    (s->Skeleton()->*lister)(list);
    // With doneResult false the result remains -1 even after the list has been filled, so for
    // those built-ins the result tells nothing about success.
    if (doneResult) ScriptValue_SetReal(&result, 1.0);
}

KK_BUILTIN(F_SkeletonAnimationList) {
    SkeletonListBuiltin(result, argc, args, &CSkeletonSprite::ListAnimations,
                        "skeleton_animation_list: Sprite is not a Skeleton", false);
}
KK_BUILTIN(F_SkeletonBoneList) {
    SkeletonListBuiltin(result, argc, args, &CSkeletonSprite::ListBones, "skeleton_bone_list: Sprite is not a Skeleton",
                        false);
}
KK_BUILTIN(F_SkeletonSkinList) {
    SkeletonListBuiltin(result, argc, args, &CSkeletonSprite::ListSkins, "skeleton_skin_list: Sprite is not a Skeleton",
                        false);
}
KK_BUILTIN(F_SkeletonSlotList) {
    SkeletonListBuiltin(result, argc, args, &CSkeletonSprite::ListSlots, "skeleton_slot_list: Sprite is not a Skeleton",
                        false);
}
KK_BUILTIN(F_SkeletonSlotData) {
    // The one lister that passes true, so a finished call answers 1 and a refused one -1.
    SkeletonListBuiltin(result, argc, args, &CSkeletonSprite::ListSlotData, "skeleton_slot_map: Sprite is not a Skeleton",
                        true);
}

KK_BUILTIN(F_SkeletonSlotDataInstance) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    const int32_t list = Arg_GetInt32(a, 0);
    CSkeletonInstance* k = SelfSkeleton(self);
    // The skeleton is tested first, so an instance without one gets -1 and no error about the
    // list. The slot data comes from self's record here, where F_SkeletonSlotData takes it from a
    // sprite.
    if (k == nullptr || !SkeletonListExists(list)) return;
    k->ListSlotData(list);
    ScriptValue_SetReal(&result, 1.0);
}

// --- attachments ---------------------------------------------------------------------------------

// The coloured forms read their colour and alpha last; the others make the
// attachment white and opaque.
void SkeletonAttachmentCreate(ScriptValue& result, CInstance* self, const ScriptValue* a, bool coloured) {
    // The coloured flag must match the number of arguments behind a: entries 8 and 9 are read only
    // when it is true. The plain form brings 8 arguments and the coloured form 10.
    ScriptValue_SetReal(&result, -1.0);
    TextArg name(a, 0);
    const int32_t sprite = Arg_GetInt32(a, 1);
    const float frame = Arg_GetFloat(a, 2);
    const float xo = Arg_GetFloat(a, 3), yo = Arg_GetFloat(a, 4), xs = Arg_GetFloat(a, 5), ys = Arg_GetFloat(a, 6);
    const float angle = Arg_GetFloat(a, 7);
    const uint32_t colour = coloured ? static_cast<uint32_t>(Arg_GetInt32(a, 8)) : 0xFFFFFFu;
    const float alpha = coloured ? Arg_GetFloat(a, 9) : 1.0f;
    CSkeletonInstance* k = SelfSkeleton(self);
    // The lookups wait until every argument has been read. The frame test that follows is written
    // as a negated >= so that a NaN, for which each comparison is false, is turned away as well.
    CSprite* s = Sprite_Get(sprite);
    // A frame below 0 (-0.5 too: it is not truncated first) makes nothing.
    if (k == nullptr || s == nullptr || !(frame >= 0.0f)) return;
    // Only bitmap sprites can become attachments. Another kind is named on the console, and the
    // script sees the -1 set at the start.
    if (s->kind != SPRITE_BITMAP) {
        g_ReleaseConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment (must be a bitmap)\n",
                                 s->name.c_str());
        return;
    }
    // The fraction is dropped, so 3.9 gives frame 3. The cap is the largest float below 2 to the
    // power 31; a larger value, such as 1e12, would make the conversion to int32_t undefined.
    const int32_t whole = static_cast<int32_t>(std::min(frame, 2147483520.0f));
    // The 1 is given only if the skeleton says the attachment was made; otherwise -1 remains.
    if (k->CreateAttachmentFromSprite(name, s, whole, xo, yo, xs, ys, angle, colour, alpha))
        ScriptValue_SetReal(&result, 1.0);
}

KK_BUILTIN(F_SkeletonAttachmentCreate) {
    BuiltinArgs<8> a(argc, args);
    SkeletonAttachmentCreate(result, self, a, false);
}

KK_BUILTIN(F_SkeletonAttachmentCreateColour) {
    BuiltinArgs<10> a(argc, args);
    SkeletonAttachmentCreate(result, self, a, true);
}

KK_BUILTIN(F_SkeletonAttachmentSet) {
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    TextArg slot(a, 0);
    CSkeletonInstance* k = SelfSkeleton(self);
    if (k == nullptr) return;
    // The kind of argument 1 chooses between three cases. A string is the name of an attachment, a
    // number that names a sprite uses that sprite, and any other number passes a null name. The
    // kind has to be tested before the number is read, or a name would be taken for a sprite
    // index.
    if (a[1].Kind() == VALUE_STRING) {
        TextArg name(a, 1);
        k->SetAttachment(slot, name, false);
    } else if (CSprite* s = Sprite_Get(Arg_GetInt32(a, 1))) {
        // The sprite's own name serves as the attachment's name. The first call creates it from
        // frame 0 with the sprite's origin, unscaled, unrotated, white and opaque; later calls
        // find it and skip straight to setting it. The attachment must exist under that name
        // before it is set.
        if (!k->HasAttachment(slot, s->name.c_str()))
            k->CreateAttachmentFromSprite(s->name.c_str(), s, 0, static_cast<float>(s->xorigin),
                                          static_cast<float>(s->yorigin), 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
        k->SetAttachment(slot, s->name.c_str(), false);
    } else {
        // No sprite has this index, -1 for example, so the slot is given no attachment name.
        k->SetAttachment(slot, nullptr, false);
    }
    // Reached by all three cases, so 1 means only that self has a skeleton.
    ScriptValue_SetReal(&result, 1.0);
}

KK_BUILTIN(F_SkeletonAttachmentGet) {
    BuiltinArgs<1> a(argc, args);
    TextArg slot(a, 0);
    CSkeletonInstance* k = SelfSkeleton(self);
    // An instance without a skeleton answers an empty text.
    SkeletonSetText(result, k != nullptr ? k->GetSlotAttachment(slot) : std::string());
}

// --- bones -----------------------------------------------------------------------------------------

template <bool (CSkeletonInstance::*Fn)(const char*, int32_t)> void SkeletonBoneWrite(ScriptValue& result,
                                                                                       CInstance* self, int argc,
                                                                                       ScriptValue* args) {
    // The bone name and the map index are both read before the skeleton is looked up, so bad
    // arguments are reported even for an instance that has none.
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    TextArg bone(a, 0);
    const int32_t map = Arg_GetInt32(a, 1);
    CSkeletonInstance* k = SelfSkeleton(self);
    // Leaves -1 and does not look at the map, so no error about a missing map is raised for an
    // instance without a skeleton.
    if (k == nullptr) return;
    // A map that does not exist is told, and answers 0 as a missing bone does.
    const bool done = SkeletonMapExists(map) && (k->*Fn)(bone, map);
    // Three answers are possible: -1 for no skeleton, 0 for a missing map or a call that returned
    // false, and 1 for success. The && keeps Fn from running with a map that does not exist.
    ScriptValue_SetReal(&result, done ? 1.0 : 0.0);
}

// The same steps for const member functions. A pointer to a const member function has a different
// type and does not convert to the non-const one, so the getters need a template of their own. A
// change to the order or the answers here belongs in SkeletonBoneWrite too.
template <bool (CSkeletonInstance::*Fn)(const char*, int32_t) const> void SkeletonBoneRead(ScriptValue& result,
                                                                                           CInstance* self, int argc,
                                                                                           ScriptValue* args) {
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    TextArg bone(a, 0);
    const int32_t map = Arg_GetInt32(a, 1);
    CSkeletonInstance* k = SelfSkeleton(self);
    if (k == nullptr) return;
    // A map that does not exist is told, and answers 0 as a missing bone does.
    const bool done = SkeletonMapExists(map) && (k->*Fn)(bone, map);
    ScriptValue_SetReal(&result, done ? 1.0 : 0.0);
}

KK_BUILTIN(F_SkeletonBoneDataGet) {
    SkeletonBoneRead<&CSkeletonInstance::GetBoneData>(result, self, argc, args);
}
KK_BUILTIN(F_SkeletonBoneDataSet) {
    // The setters go through the non-const template, since they change self's skeleton.
    SkeletonBoneWrite<&CSkeletonInstance::SetBoneData>(result, self, argc, args);
}
KK_BUILTIN(F_SkeletonBoneStateGet) {
    SkeletonBoneRead<&CSkeletonInstance::GetBoneState>(result, self, argc, args);
}
KK_BUILTIN(F_SkeletonBoneStateSet) {
    SkeletonBoneWrite<&CSkeletonInstance::SetBoneState>(result, self, argc, args);
}

// --- bounds ------------------------------------------------------------------------------------------

KK_BUILTIN(F_SkeletonCollisionDrawSet) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    const bool on = Arg_GetBool(a, 0);
    if (CSkeletonInstance* k = SelfSkeleton(self)) {
        // The flag is written straight into self's record, so it holds for this instance only and
        // not for others with the same sprite.
        k->drawCollision = on;
        ScriptValue_SetReal(&result, 1.0);
    }
}

KK_BUILTIN(F_SkeletonGetMinmax) {
    float box[4] = {};
    CSkeletonInstance* k = SelfSkeleton(self);
    // The box is zeroed again on failure, because GetMinMax is given the addresses and may have
    // written to some of them. The script therefore gets four numbers in every case.
    if (k == nullptr || !k->GetMinMax(&box[0], &box[1], &box[2], &box[3])) box[0] = box[1] = box[2] = box[3] = 0.0f;
    Result_SetRealArray(result, {box[0], box[1], box[2], box[3]});
}

KK_BUILTIN(F_SkeletonGetNumBounds) {
    CSkeletonInstance* k = SelfSkeleton(self);
    // No skeleton counts as no bounds, so a script looping up to this number does nothing.
    ScriptValue_SetReal(&result, k != nullptr ? k->GetNumBounds() : 0);
}

KK_BUILTIN(F_SkeletonGetBounds) {
    BuiltinArgs<1> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    CSkeletonInstance* k = SelfSkeleton(self);
    std::string name;
    int32_t count = 0;
    std::vector<float> points;
    // On failure the script still gets an array of the usual shape, holding 0 and an empty text.
    // It can read the first two entries without checking first.
    if (k == nullptr || !k->GetBounds(index, &name, &count, &points)) {
        const double reals[2] = {0.0, 0.0};
        const char* texts[2] = {nullptr, ""};
        Result_SetArray(result, 2, reals, texts);
        return;
    }
    // The result holds the count, then the name, then the points. With 8 floats in points it has
    // 10 entries, and the floats sit at 2 to 9.
    std::vector<double> reals(2 + points.size(), 0.0);
    // The two arrays run in parallel: a null in texts leaves the entry to its number in reals, and
    // a non-null pointer makes it a text. Only entry 1 is a text, so reals[1] just fills its
    // place.
    std::vector<const char*> texts(reals.size(), nullptr);
    reals[0] = count;
    // This pointer leads into the local name, which must stay unchanged until Result_SetArray has
    // run.
    texts[1] = name.c_str();
    for (size_t i = 0; i < points.size(); ++i)
        reals[2 + i] = points[i];
    Result_SetArray(result, static_cast<int32_t>(reals.size()), reals.data(), texts.data());
}

// --- skins and slots -----------------------------------------------------------------------------------

KK_BUILTIN(F_SkeletonSkinGet) {
    CSkeletonInstance* k = SelfSkeleton(self);
    // An empty text is the answer when self has no skeleton.
    SkeletonSetText(result, k != nullptr ? k->GetSkinName() : std::string());
}

KK_BUILTIN(F_SkeletonSkinSet) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    TextArg name(a, 0);
    if (CSkeletonInstance* k = SelfSkeleton(self)) {
        // The 1 that follows tells that self has a skeleton, not that a skin of this name was
        // found.
        k->SetSkin(name);
        ScriptValue_SetReal(&result, 1.0);
    }
}

KK_BUILTIN(F_SkeletonSlotColourGet) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    TextArg slot(a, 0);
    // The colour alone is returned; the alpha of the same slot has its own built-in,
    // F_SkeletonSlotAlphaGet.
    if (CSkeletonInstance* k = SelfSkeleton(self)) ScriptValue_SetReal(&result, k->GetSlotColour(slot));
}

KK_BUILTIN(F_SkeletonSlotColourSet) {
    BuiltinArgs<3> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    TextArg slot(a, 0);
    const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(a, 1));
    const float alpha = Arg_GetFloat(a, 2);
    if (CSkeletonInstance* k = SelfSkeleton(self)) {
        // Colour and alpha are two separate calls on the record, although the script gives them
        // together. Both use the same slot name, and the result is 1 whether or not that slot
        // exists.
        k->SetSlotColour(slot, colour);
        k->SetSlotAlpha(slot, alpha);
        ScriptValue_SetReal(&result, 1.0);
    }
}

KK_BUILTIN(F_SkeletonSlotAlphaGet) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, -1.0);
    TextArg slot(a, 0);
    // The -1 for a missing skeleton lies outside the usual alpha range of 0 to 1, so a script can
    // tell the two apart.
    if (CSkeletonInstance* k = SelfSkeleton(self)) ScriptValue_SetReal(&result, k->GetSlotAlpha(slot));
}

// The result is the number of slots listed (scripts read the list).
KK_BUILTIN(F_SkeletonFindSlot) {
    BuiltinArgs<3> a(argc, args);
    ScriptValue_SetReal(&result, 0.0);
    const float x = Arg_GetFloat(a, 0), y = Arg_GetFloat(a, 1);
    const int32_t list = Arg_GetInt32(a, 2);
    // self->spriteIndex may be read only once self is known to be an instance. The search runs
    // through the sprite, so both the sprite and self's skeleton record are needed.
    CSprite* s = Instance_IsInstance(self) ? Sprite_Get(self->spriteIndex) : nullptr;
    if (SelfSkeleton(self) == nullptr || s == nullptr) return;
    // Checked last, so an instance without a skeleton or a sprite answers 0 without an error about
    // the list.
    if (!SkeletonListExists(list)) return;
    s->FindSkeletonSlots(self, x, y, list);
    // The list is fetched after the search has filled it, and the null test turns a list that
    // cannot be found into 0. The result is the size of the whole list.
    const CDS_List* l = DS_Lists().Get(list);
    ScriptValue_SetReal(&result, l != nullptr ? l->Size() : 0);
}

// Maps script names to callbacks and their argument counts. The colour built-ins appear under both
// spellings with the same callback and count, so a change to one row of such a pair must be made
// in the other.
const GraphicsBuiltin kSkeletonBuiltins[] = {
    {"skeleton_animation_set", F_SkeletonAnimationSet, 1},
    {"skeleton_animation_set_ext", F_SkeletonAnimationSetExt, 2},
    {"skeleton_animation_get", F_SkeletonAnimationGet, 0},
    {"skeleton_animation_get_ext", F_SkeletonAnimationGetExt, 1},
    {"skeleton_animation_clear", F_SkeletonAnimationClear, 1},
    {"skeleton_animation_mix", F_SkeletonAnimationMix, 3},
    {"skeleton_animation_get_frame", F_SkeletonAnimationGetFrame, 1},
    {"skeleton_animation_set_frame", F_SkeletonAnimationSetFrame, 2},
    {"skeleton_animation_get_duration", F_SkeletonAnimationGetDuration, 1},
    {"skeleton_animation_get_frames", F_SkeletonAnimationGetFrames, 1},
    {"skeleton_animation_list", F_SkeletonAnimationList, 2},
    {"skeleton_bone_list", F_SkeletonBoneList, 2},
    {"skeleton_skin_list", F_SkeletonSkinList, 2},
    {"skeleton_slot_list", F_SkeletonSlotList, 2},
    {"skeleton_slot_data", F_SkeletonSlotData, 2},
    {"skeleton_slot_data_instance", F_SkeletonSlotDataInstance, 1},
    {"draw_enable_skeleton_blendmodes", F_DrawEnableSkeletonBlendmodes, 1},
    {"draw_get_enable_skeleton_blendmodes", F_DrawGetEnableSkeletonBlendmodes, 0},
    {"draw_skeleton", F_DrawSkeleton, 11},
    {"draw_skeleton_collision", F_DrawSkeletonCollision, 9},
    {"draw_skeleton_instance", F_DrawSkeletonInstance, 4},
    {"draw_skeleton_time", F_DrawSkeletonTime, 11},
    {"skeleton_attachment_create", F_SkeletonAttachmentCreate, 8},
    {"skeleton_attachment_create_colour", F_SkeletonAttachmentCreateColour, 10},
    {"skeleton_attachment_create_color", F_SkeletonAttachmentCreateColour, 10},
    {"skeleton_attachment_set", F_SkeletonAttachmentSet, 2},
    {"skeleton_attachment_get", F_SkeletonAttachmentGet, 2},
    {"skeleton_bone_data_get", F_SkeletonBoneDataGet, 2},
    {"skeleton_bone_data_set", F_SkeletonBoneDataSet, 2},
    {"skeleton_bone_state_get", F_SkeletonBoneStateGet, 2},
    {"skeleton_bone_state_set", F_SkeletonBoneStateSet, 2},
    {"skeleton_collision_draw_set", F_SkeletonCollisionDrawSet, 1},
    {"skeleton_get_minmax", F_SkeletonGetMinmax, 0},
    {"skeleton_get_num_bounds", F_SkeletonGetNumBounds, 0},
    {"skeleton_get_bounds", F_SkeletonGetBounds, 1},
    {"skeleton_skin_get", F_SkeletonSkinGet, 2},
    {"skeleton_skin_set", F_SkeletonSkinSet, 2},
    {"skeleton_slot_colour_get", F_SkeletonSlotColourGet, 1},
    {"skeleton_slot_color_get", F_SkeletonSlotColourGet, 1},
    {"skeleton_slot_colour_set", F_SkeletonSlotColourSet, 3},
    {"skeleton_slot_color_set", F_SkeletonSlotColourSet, 3},
    {"skeleton_slot_alpha_get", F_SkeletonSlotAlphaGet, 1},
    {"skeleton_find_slot", F_SkeletonFindSlot, 3},
};

} // namespace

// Hands out the table above for registration. The table has static storage, so it remains valid
// after this returns.
GraphicsBuiltinList Graphics_SkeletonBuiltins() {
    return kSkeletonBuiltins;
}
