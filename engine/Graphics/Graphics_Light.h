// The fixed lighting model: one ambient colour and eight lights, each
// directional or a point light with a range, each switched on or off, and
// the global lighting switch. The front table here is what the getters
// read and what the built-in shader uniforms are filled from; every
// definition also writes the back end's light record (StateManagerM).
//
// What must stay true: both copies are written by every definition; a
// light keeps its definition while switched off and defining it does not
// switch it on; an index outside 0..7 changes nothing.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/Graphics/Function_Graphics.h"

struct ShaderRecord;

struct LightEntry {
    float enabled = 0.0f;
    int32_t kind = 0; // 0 directional, 1 point
    float direction[4] = {0, 0, 0, 0};
    float posRange[4] = {0, 0, 0, 0};
    float colour[4] = {0, 0, 0, 0};
};

const LightEntry& Light_Get(int index);
uint32_t Light_GetAmbient();
bool Light_GetLighting();
// Back to the start state (tests).
void Light_ResetFront();

// Fills the built-in light uniforms of a shader being made current:
// bx_AmbientColour, bx_Lights_Direction, bx_Lights_PosRange and
// bx_Lights_Colour (each colour times its light's enabled value).
void Light_ApplyShaderUniforms(const ShaderRecord& record);

// The built-in lists are declared with the graphics registrars
// (Light_LegacyBuiltins, Light_Version2Builtins).
