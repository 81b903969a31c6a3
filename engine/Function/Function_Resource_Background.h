// The background resource built-ins: queries, backgrounds made at run time
// (colour, gradient, image file, screen, surface, copy), replacement,
// deletion, alpha transfer, texture residency and saving as PNG.
//
// What must stay true: argument 0 is checked against the background table
// before use; getters answer -1 ("<undefined>" for names) for an index that
// names nothing, without a message.
#pragma once

// Registers the family's background names, in their order, after the
// sprite names.
void ResourceFunctions_RegisterBackgrounds();
