// The shader built-ins: select the current shader, look uniforms and
// samplers up and set uniform values.
#pragma once

// Registers the shader built-ins in their fixed order.
void Shader_RegisterBuiltins();
