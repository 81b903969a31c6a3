// The script built-ins of the drawing transform: matrix_get and matrix_set,
// the legacy projection and world-transform families, the matrix stack and
// the frustum test, as callbacks with their names and declared argument
// counts for the built-in registration to enter.
// What must stay true: matrices cross to scripts as one-row arrays of 16
// reals in element order; a bad kind or matrix is reported with the texts
// the scripts expect, and the built-in then changes nothing more.
#pragma once

#include "engine/Graphics/Function_Graphics.h"

using TransformBuiltin = GraphicsBuiltin;

// Registered always: matrix_get and matrix_set, and after the matrix
// builders the frustum pair.
extern const TransformBuiltin kTransformBuiltinsAlways[2];
extern const TransformBuiltin kTransformBuiltinsFrustum[2];
// Registered only without the version-2 runtime.
extern const TransformBuiltin kTransformBuiltinsLegacy[24];
// Registered only with the version-2 runtime.
extern const TransformBuiltin kTransformBuiltinsVersion2[6];
