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

struct BufferSoundSamples {
    std::vector<uint8_t> bytes;
};

// The samples of each buffer-sound slot, in step with Audio_BufferSounds().
std::vector<std::unique_ptr<BufferSoundSamples>>& BufferSoundBytes() {
    static auto* table = new std::vector<std::unique_ptr<BufferSoundSamples>>;
    return *table;
}

void EmptyBufferSoundSlot(size_t slot) {
    auto& sounds = Audio_BufferSounds();
    auto& bytes = BufferSoundBytes();
    if (slot < sounds.size()) sounds[slot].reset();
    if (slot < bytes.size()) bytes[slot].reset();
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
    auto& bytes = BufferSoundBytes();
    size_t slot = 0;
    while (slot < sounds.size() && sounds[slot]) ++slot;
    if (slot == sounds.size()) sounds.resize(sounds.size() + kBufferSoundGrowth);
    if (bytes.size() < sounds.size()) bytes.resize(sounds.size());

    // A negative length copies nothing; the audio layer then refuses the
    // size and the sound is not made.
    auto samples = std::make_unique<BufferSoundSamples>();
    if (length > 0) samples->bytes.assign(data->Data() + offset, data->Data() + offset + length);
    int32_t id = 0;
    OAL_GenBuffers(1, &id);
    if (Audio_CheckError("Audio_CreateBufferSound(1)") != 0 || id <= 0) return -1;
    const bool stereo = channels == 1;
    const int32_t alFormat = format == 1 ? (stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8)
                                         : (stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16);
    OAL_BufferData(id, alFormat, samples->bytes.data(), length, rate);
    if (Audio_CheckError("Audio_CreateBufferSound(2)") != 0) {
        OAL_DeleteBuffers(1, &id);
        g_ReleaseConsole->Output(
            "audio_create_buffer_sound: can't create buffer from this data - please check the parameters");
        return -1;
    }
    auto sound = std::make_unique<AudioSound>();
    sound->bufferId = id;
    sound->channels = stereo ? 2 : 1;
    sound->length = static_cast<float>(used) / static_cast<float>(rate);
    if (alFormat == AL_FORMAT_MONO16) sound->length *= 0.5f;
    sound->dataBuffer = buffer;
    ++data->refCount;
    sounds[slot] = std::move(sound);
    bytes[slot] = std::move(samples);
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
    BufferSoundBytes().clear();
}
