// The textures of the 14 particle shapes: each shape's image from the data
// file when it embeds one (an embedded image whose name contains the
// shape's name, drawn with its origin at its centre), else the program's
// own 64 x 64 image of the shape.
#pragma once

#include <cstdint>
#include <vector>

struct GRTexture;
struct TPageEntry;

// The name of shape 0-13 ("pt_shape_pixel" ...), or null.
const char* ParticleShape_Name(int32_t shape);
// The program's own image of a shape: 64 x 64 RGBA words, red in bits 0-7,
// white with the shape in the alpha channel.
std::vector<uint32_t> ParticleShape_BuiltinImage(int32_t shape);

// Start-up after graphics: the built-in shape textures (once).
void ParticleShapes_CreateBuiltinTextures();
void ParticleShapes_FreeBuiltinTextures();
GRTexture* ParticleShape_BuiltinTexture(int32_t shape);
// The data file's page entry for the shape, or null (looked up in the
// embedded images as they stand).
TPageEntry* ParticleShape_DataFileEntry(int32_t shape);
