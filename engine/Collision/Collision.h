// The collision tree of the running room and the collision event pass; the
// collision queries (point, rectangle, ellipse, line, an instance placed
// elsewhere, free space) that share it.
//
// The tree is filled lazily: an instance enters it only when its object has
// collision events, it is solid, or a query has targeted its object (or all
// instances). Two intrusive lists inside the instances carry instances whose
// box changed (dirty) and instances whose collision events are due.
//
// What must stay true: an instance is in the tree exactly when its 0x8000
// flag is set, under its current normalised box once the dirty list is
// drained; a destroyed instance leaves the tree and both lists before it is
// freed; every overlapping pair gets its collision events once per pass;
// queries move an instance only for the duration of a test and restore its
// box verbatim.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Code/Code_Access.h"
#include "engine/Collision/RTree.h"
#include "engine/ScriptObjects/CInstance.h"

class CRoomData;

using InstanceTree = RTree<CInstance*>;

// --- the tree and its upkeep ---------------------------------------------------------

// On when the options chunk asks for the tree or the runtime is version 2
// or later; every operation below does nothing while it is off.
void Collision_SetTreeEnabled(bool on);
// The one place that decides the switch for a game: on when its options
// ask for fast collision or its runtime is version 2. Taken as the header
// is read (a data file without options keeps that) and again when the
// options chunk is read.
void Collision_TakeTreeOption();
bool Collision_TreeEnabled();
// The running room's tree, or null (between rooms, or before first use).
InstanceTree* Collision_Tree();

void Collision_ResetTree();
void Collision_RebuildTree(bool clearObjectMarks);
void Collision_RebuildTreeFor(CRoomData* room, bool clearObjectMarks);
void Collision_InsertNew(CInstance* instance);
void Collision_MarkDirty(CInstance* instance);
void Collision_QueueForEvents(CInstance* instance);
void Collision_UpdateInTree(CInstance* instance, const InstanceBox& previous);
void Collision_QueryCandidates();
void Collision_RemoveInstance(CInstance* instance);
void Collision_PerformEvents();
bool Collision_IsExcluded(CInstance* instance);

// Set by a query that targets all instances, cleared when a room starts.
bool& Collision_AllInTree();
// Whether the instance belongs in the tree now.
bool Collision_IsEligible(const CInstance* instance);
// Counters of the last pass.
int32_t Collision_LastPassCollisions();
int32_t Collision_PassNumber();
// Membership of the work lists (for tests and the debug overlay).
bool Collision_IsDirty(const CInstance* instance);
bool Collision_IsQueuedForEvents(const CInstance* instance);

// Installs the tree's hooks into the rooms (insertion of new instances,
// dropping and rebuilding the tree around room changes).
void Collision_InstallRoomHooks();

// What instances ask of the collision tree, for the runner's instance
// services to inherit: the tree option, marking dirty, removal and box
// updates go to the functions above; the rounding option is the game's
// fast-collision compatibility option.
class CCollisionServices : public IInstanceServices {
public:
    bool CollisionTreeOption() override;
    bool CollisionRoundingOption() override;
    bool CollisionHoldsAll() override;
    void CollisionMarkDirty(CInstance* instance) override;
    void CollisionRemoveInstance(CInstance* instance) override;
    void CollisionUpdateBox(CInstance* instance, const InstanceBox& previous) override;
};

// --- queries ------------------------------------------------------------------------

// Targets: kTargetSelf, kTargetOther, kTargetAll, kTargetNoOne and ids from
// kInstanceIdBase on (Code_Access.h).

class CObjectDef;
using CollisionHits = std::vector<CInstance*>;

// -1 nothing to find, 1 search the tree, 2 walk the lists.
int32_t Collision_PrepareTarget(int32_t target, CObjectDef** object);
// Without a hit list the first hit (or null); with one every hit is
// appended and the result is null.
CInstance* Collision_Point(CInstance* self, float x, float y, int32_t target, bool precise, bool notMe,
                           CollisionHits* hits);
CInstance* Collision_Rectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                               bool precise, bool notMe, CollisionHits* hits);
CInstance* Collision_Ellipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                             bool precise, bool notMe, CollisionHits* hits);
CInstance* Collision_Line(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                          bool precise, bool notMe, CollisionHits* hits);
CInstance* Instance_Place(CInstance* self, float x, float y, int32_t target, CollisionHits* hits);
CInstance* Instance_Position(float x, float y, int32_t target, CollisionHits* hits);
bool Place_Meeting(CInstance* self, int32_t target, float x, float y);
bool Place_Empty(CInstance* self, float x, float y, int32_t target);
bool Place_Free(CInstance* self, float x, float y);
bool Position_Meeting(float x, float y, int32_t target);
// The tree-based point test of the position_meeting built-in (the point
// as integers); false when the target is not prepared for the tree.
bool Position_MeetingInTree(int32_t x, int32_t y, int32_t target, bool* usedTree);
// Ids of the hits as reals, in hit order or by squared distance from (x, y).
void Results_ToList(const CollisionHits& hits, std::vector<double>& out, float x, float y, bool ordered);
void Motion_Wrap(CInstance* self, bool horizontal, bool vertical);
