// The effect generator: twelve ready-made particle effects in three sizes,
// drawn by two shared, persistent particle systems (one above everything,
// one below), with types the generator owns and reconfigures at every
// effect. Times and speeds are scaled so an effect lasts about as long in
// seconds at any game speed above 30 frames per second.
#pragma once

#include <cstdint>

enum EffectKind : int32_t {
    EF_EXPLOSION = 0,
    EF_RING = 1,
    EF_ELLIPSE = 2,
    EF_FIREWORK = 3,
    EF_SMOKE = 4,
    EF_SMOKEUP = 5,
    EF_STAR = 6,
    EF_SPARK = 7,
    EF_FLARE = 8,
    EF_CLOUD = 9,
    EF_RAIN = 10,
    EF_SNOW = 11,
};

// Size 0 small, 2 large, anything else medium; a kind outside 0-11 does
// nothing.
void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, int32_t colour);
void Effect_Init();
void Effect_Clear();
float Effect_SpeedFactor();
// The generator's systems (-1 until first made).
int32_t Effect_BelowSystem();
int32_t Effect_AboveSystem();
// Called when every particle type is destroyed: the types are made again
// at the next effect.
void Effect_ForgetTypes();
// Called when one particle type is destroyed: when the generator owned it,
// it makes a new one of its own at the next effect, so that a type made
// later in the freed slot stays the maker's.
void Effect_ForgetType(int32_t index);
// Called when a particle system is destroyed: when it was one of the
// generator's, the next effect makes a new one rather than filling a system
// made later in the freed slot.
void Effect_ForgetSystem(int32_t index);
// Back to no systems (the systems themselves are destroyed elsewhere).
void Effect_Reset();
