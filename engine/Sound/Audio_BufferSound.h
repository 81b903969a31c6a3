// Sounds made at run time from the samples of a data buffer (ids 100000 and
// up). A sound plays straight from the buffer's memory, so what the game
// writes there later is heard. The data buffer's use count records the
// sound: buffer_delete refuses while one exists, and a resize (a grow
// buffer's write, buffer_resize) tells the sound where its samples moved
// before the old block is freed, and is refused when it would cut them.
#pragma once

#include <cstdint>

// format: 1 (u8) or 4 (s16); channels: 0 mono, 1 stereo, 2 3-D (mono).
// Gives the sound id or -1.
int32_t Audio_CreateBufferSound(int32_t buffer, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels);
// 1 when the id named a buffer sound (its voices are stopped at once), else 0.
int32_t Audio_FreeBufferSound(int32_t id);
// Frees every buffer sound (shutdown).
void Audio_FreeAllBufferSounds();
