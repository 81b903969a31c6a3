// The deferred-change lists of the game step: instances whose activation,
// object or depth changed while an event phase ran, and particle systems
// whose depth changed. The changes to the flags are immediate; the moves
// between the room's lists, the object lists and the layers wait for
// Runner_ApplyDeferred, which the game step calls between its phases, so no
// pass sees the lists it walks change under it.
//
// What must stay true: an instance freed while listed is taken out of every
// list first (Runner_RemoveFromDeferred), so no list holds a freed
// instance; a depth or object change lists an instance once. The object-
// and depth-change lists are the instances' own (base/List/PointerList),
// which CInstance::ChangeObject fills.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Access.h"

class CInstance;

void Deferred_AddActivation(CInstance* instance);
void Deferred_AddObjectChange(CInstance* instance);
void Deferred_AddDepthChange(CInstance* instance);
void Deferred_AddParticleDepthChange(int32_t particleSystem);
// A destroyed system leaves the list: a system made later in its slot is
// not moved for it.
void Deferred_RemoveParticleDepthChange(int32_t particleSystem);
InstanceSpan Deferred_Activations();
InstanceSpan Deferred_ObjectChanges();
InstanceSpan Deferred_DepthChanges();

// The particle area moves a system's layer element; unset, the list is
// only emptied.
void Deferred_SetParticleDepthHandler(void (*handler)(int32_t particleSystem));

void Runner_ApplyDeferred();
void Runner_RemoveFromDeferred(CInstance* instance);
void Runner_ClearDeferred();
// Forgets the activation requests (a room that ends takes them with it).
void Deferred_ClearActivations();
