// The streamed music of the synthetic game: one short loop per track the
// audio manager asks for ("data/<key>.ogg" beside the data file), written
// as Ogg Vorbis. Each loop is a little melody of its own (key, tempo and
// figure come from the track's place in the list), so a listener can tell
// the title from a stage or a boss. The bytes are the same on every run:
// the samples are computed, the encoder's settings and stream serial fixed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gamedata/GameDataGenerator.h"

namespace kkgame {

// The music keys, in the order their loops are numbered.
const std::vector<std::string>& MusicKeys();

// The loop of the k-th key as mono samples in -1..1 at the given rate.
std::vector<float> MusicLoopSamples(size_t k, int32_t sampleRate);

// Mono samples as an Ogg Vorbis file (empty on failure).
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int32_t sampleRate, int32_t serial);

// Every loop as a file of the game folder ("data/title.ogg", ...).
std::vector<IncludedFile> MusicFiles();

} // namespace kkgame
