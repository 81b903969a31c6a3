// The runner's one pseudo-random generator: WELL512a over 16 words of state,
// seeded through a 32-bit linear congruential expansion. Every random
// built-in, random motion, list and grid shuffles and particles draw from it,
// so the order of draws is part of the game's behaviour: the same seed must
// give the same sequence on every run. Main thread only.
#pragma once

#include <cstdint>

// Stores the seed and rebuilds the state from it; returns the seed.
uint32_t Random_SetSeed(uint32_t seed);
uint32_t Random_GetSeed();
// Word i (0..15) of the generator state, for save files and checks.
uint32_t Random_StateWord(int i);
// Non-zero selects the older tempering mask.
void Random_SetVariant(int old);
// The same switch under the name the script runtime's built-ins use.
inline void Random_UseOldVersion(bool old) { Random_SetVariant(old ? 1 : 0); }
uint32_t Random_Next();
// Random_Next modulo |n|; 0 for n = 0.
uint32_t Random_Below(int32_t n);
// A value in [0, x) (or (x, 0] for negative x).
double Random_Real(double x);
