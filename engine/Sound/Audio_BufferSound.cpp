// Buffer sounds (see Audio_BufferSound.h).
#include "engine/Sound/Audio_BufferSound.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Core.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Error.h"
#include "engine/Sound/Audio_Main.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "engine/Sound/KKOpenAL/OAL_Enums.h"

namespace {

constexpr int32_t kBufferSoundGrowth = 16;

// The part of its data buffer a buffer sound plays.
struct BufferSoundRange {
    int32_t offset = 0;
    int32_t length = 0;
    int32_t format = 0; // of the audio layer
    int32_t rate = 0;
    // 16-bit samples at an odd address are read from a copy: the mixer reads
    // them as whole samples. Empty when the sound plays from the buffer.
    std::vector<uint8_t> copy;
};

// The range of each buffer-sound slot, in step with Audio_BufferSounds().
std::vector<std::unique_ptr<BufferSoundRange>>& BufferSoundRanges() {
    static auto* table = new std::vector<std::unique_ptr<BufferSoundRange>>;
    return *table;
}

void EmptyBufferSoundSlot(size_t slot) {
    auto& sounds = Audio_BufferSounds();
    auto& ranges = BufferSoundRanges();
    if (slot < sounds.size()) sounds[slot].reset();
    if (slot < ranges.size()) ranges[slot].reset();
}

// Hands the sound's samples to its audio buffer: the data buffer's own
// memory, or a copy when 16-bit samples would sit at an odd address.
void PointAtSamples(int32_t bufferId, BufferSoundRange& range, const uint8_t* samples) {
    const bool wide = range.format == AL_FORMAT_MONO16 || range.format == AL_FORMAT_STEREO16;
    const void* data = samples;
    range.copy.clear();
    if (wide && reinterpret_cast<uintptr_t>(samples) % alignof(int16_t) != 0 && range.length > 0) {
        range.copy.assign(samples, samples + range.length);
        data = range.copy.data();
    }
    OAL_BufferData(bufferId, range.format, data, range.length, range.rate);
}

// The sounds that play from a data buffer's memory, with their ranges.
template <typename F> void ForEachSoundOf(const Buffer_Standard* buffer, F f) {
    auto& sounds = Audio_BufferSounds();
    auto& ranges = BufferSoundRanges();
    for (size_t i = 0; i < sounds.size() && i < ranges.size(); ++i)
        if (sounds[i] && ranges[i] && Buffer_Get(sounds[i]->dataBuffer) == buffer) f(*sounds[i], *ranges[i]);
}

// The data buffer of a sound must not become too small for its samples.
bool BufferSoundsMayResize(const Buffer_Standard* buffer, int32_t newSize) {
    bool fits = true;
    ForEachSoundOf(buffer, [&](AudioSound&, BufferSoundRange& range) {
        fits = fits && static_cast<int64_t>(range.offset) + range.length <= newSize;
    });
    return fits;
}

// The data buffer's memory moved: its sounds read the new block from now
// on (the audio layer takes the new pointer under its lock, so the mixer is
// done with the old block before it is freed).
void BufferSoundsMoved(const Buffer_Standard* buffer) {
    ForEachSoundOf(buffer, [&](AudioSound& sound, BufferSoundRange& range) {
        PointAtSamples(sound.bufferId, range, buffer->Data() + range.offset);
    });
}

} // namespace

int32_t Audio_CreateBufferSound(int32_t buffer, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels) {
    if (format != 1 && format != 4) {
        Error_Show("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    Buffer_Standard* data = Buffer_Get(buffer);
    if (!data) {
        g_ReleaseConsole->Output("audio_create_buffer_sound: Invalid buffer id: %d\n", buffer);
        return -1;
    }
    const int32_t used = data->UsedSize();
    if (used == 0) {
        g_ReleaseConsole->Output("audio_create_buffer_sound: not queueing data, buffer %d is empty\n",
                                 buffer);
        return -1;
    }
    rate = std::clamp(rate, 1000, 48000);
    if (channels < 0 || channels > 2) {
        Error_Show("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    if (offset < 0) offset = 0;
    if (static_cast<int64_t>(used) < static_cast<int64_t>(offset) + length) {
        g_ReleaseConsole->Output(
            "audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d",
            offset, length);
        return -1;
    }
    if (length == 0) length = used - offset;

    auto& sounds = Audio_BufferSounds();
    auto& ranges = BufferSoundRanges();
    size_t slot = 0;
    while (slot < sounds.size() && sounds[slot]) ++slot;
    if (slot == sounds.size()) sounds.resize(sounds.size() + kBufferSoundGrowth);
    if (ranges.size() < sounds.size()) ranges.resize(sounds.size());

    int32_t id = 0;
    OAL_GenBuffers(1, &id);
    if (Audio_CheckError("Audio_CreateBufferSound(1)") != 0 || id <= 0) return -1;
    const bool stereo = channels == 1;
    auto range = std::make_unique<BufferSoundRange>();
    range->offset = offset;
    range->length = length;
    range->format = format == 1 ? (stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8)
                                : (stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16);
    range->rate = rate;
    // The sound plays straight from the data buffer's memory, so what the
    // game writes there later is heard; a resize moves it (the memory watch
    // follows) and may not cut it. A negative length is refused by the layer.
    PointAtSamples(id, *range, length > 0 ? data->Data() + offset : data->Data());
    if (Audio_CheckError("Audio_CreateBufferSound(2)") != 0) {
        OAL_DeleteBuffers(1, &id);
        g_ReleaseConsole->Output(
            "audio_create_buffer_sound: can't create buffer from this data - please check the parameters");
        return -1;
    }
    Buffer_SetMemoryWatch({BufferSoundsMayResize, BufferSoundsMoved});
    auto sound = std::make_unique<AudioSound>();
    sound->bufferId = id;
    sound->channels = stereo ? 2 : 1;
    sound->length = static_cast<float>(used) / static_cast<float>(rate);
    if (range->format == AL_FORMAT_MONO16) sound->length *= 0.5f;
    sound->dataBuffer = buffer;
    ++data->refCount;
    sounds[slot] = std::move(sound);
    ranges[slot] = std::move(range);
    return kAudioBufferSoundBase + static_cast<int32_t>(slot);
}

int32_t Audio_FreeBufferSound(int32_t id) {
    if (id < kAudioBufferSoundBase || id >= kAudioQueueBase) return 0;
    const size_t slot = static_cast<size_t>(id - kAudioBufferSoundBase);
    auto& sounds = Audio_BufferSounds();
    if (slot >= sounds.size() || !sounds[slot]) return 0;
    for (auto& v : Audio_Voices())
        if (v->soundId == id) AudioVoice_Stop(v.get(), true);
    AudioSound* s = sounds[slot].get();
    if (Buffer_Standard* data = Buffer_Get(s->dataBuffer))
        if (--data->refCount < 0)
            g_ReleaseConsole->Output("Decrementing buffer ref count to less than zero\n");
    if (s->bufferId > 0) OAL_DeleteBuffers(1, &s->bufferId);
    EmptyBufferSoundSlot(slot);
    return 1;
}

void Audio_FreeAllBufferSounds() {
    auto& sounds = Audio_BufferSounds();
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i]) Audio_FreeBufferSound(kAudioBufferSoundBase + static_cast<int32_t>(i));
    BufferSoundRanges().clear();
}
