// The shader built-ins: select the current shader, look uniforms and
// samplers up, set uniform values, bind textures to sampler stages and
// report texel sizes.
#pragma once

// Registers the shader built-ins in their fixed order.
void Shader_RegisterBuiltins();
