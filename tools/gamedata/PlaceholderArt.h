// Placeholder art and sound for the game's data file: every sprite frame
// painted after its look (ArtLooks.h), packed onto texture pages (a sprite
// font's or a letter sheet's frames: its characters); the tile set of the
// stage rooms' tile layers, each tile showing its collision shape; the
// fonts' glyph sheets, rendered from real font files; a short tone per
// sound. Sizes, origins, frame counts and masks come from the description
// unchanged, since they decide timing and collisions; the pictures only
// have to say what they are, and every text must be readable. A sprite the
// game draws small ("drawn" below 1) is painted at the size it is seen and
// its page entry stretched to the sprite's size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixture/FixtureBuilder.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace kkgame {

// The name every sprite gets ("spr_<index>"): no object is named so.
std::string SpriteName(int32_t index);

// Adds the sprites, the tile set (background 0), the fonts' glyph sheets,
// their page entries and the encoded pages to the description; false with
// a message when a font file cannot be read or a sheet does not fit.
bool AddPlaceholderArt(const GameAssets& assets, kkfixture::Description& d, std::string& error);

// Adds one generated tone per sound (a sine wave as a 16-bit PCM WAV file).
void AddPlaceholderSounds(const GameAssets& assets, kkfixture::Description& d);

// A mono 16-bit PCM WAV file of a sine tone.
std::vector<uint8_t> ToneWav(double frequency, int32_t milliseconds, int32_t sampleRate);

// An RGBA image as a PNG file (empty on failure).
std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int32_t width, int32_t height);

} // namespace kkgame
