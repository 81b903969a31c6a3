// The gpu_* built-ins: argument-checked front ends over the render-state
// manager's pending render and sampler states, the whole-state export and
// import through a map, and the state stack.
// What must stay true: every write is a pending state (it reaches the
// device with the next batch); a wrong argument count or a bad array is
// reported and changes nothing; a map from gpu_get_state applied with
// gpu_set_state restores every state it holds.
#pragma once

#include "engine/Graphics/Function_Graphics.h"

// The "gpu_*" group of the version-2 registrar.
GraphicsBuiltinList GPU_StateBuiltins();
// draw_texture_flush and draw_flush (every runtime).
GraphicsBuiltinList GPU_FlushBuiltins();
// The legacy alpha-blend switch (runtimes before version 2).
GraphicsBuiltinList GPU_AlphaBlendBuiltins();
