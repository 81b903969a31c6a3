// libFuzzer target for sound assets: an input that is a data file has its
// SOND and AUDO chunks read and every sound prepared by its kind (WAV
// images made into buffers, Ogg Vorbis decoded whole); any other input is
// read as a WAV image and, when it parses, made into a buffer. Nothing is
// read outside the input, and a refused input changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/IO/GameData_Image.h"
#include "engine/Option/Option_Main.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/KKOpenAL/ALCdevice.h"
#include "engine/Sound/KKOpenAL/OAL.h"

namespace {

DummyConsole g_soundFuzzQuiet;

void StartLayerOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    g_DebugConsole = &g_soundFuzzQuiet;
    g_ReleaseConsole = &g_soundFuzzQuiet;
    auto* device = new ALCdevice_manual(AL_FORMAT_STEREO16, 44100);
    device->SetupChannels();
    OAL_StartupOnDevice(device);
}

void ReadDataFile(const uint8_t* data, size_t size) {
    CDataImage image{data, static_cast<uint32_t>(size)};
    for (uint64_t at = 8; at + 8 <= size;) {
        CChunk chunk;
        chunk.image = image;
        chunk.tag = ReadLE32(data + at);
        chunk.length = ReadLE32(data + at + 4);
        chunk.payload = static_cast<uint32_t>(at + 8);
        if (chunk.payload + uint64_t{chunk.length} > size) break;
        if (chunk.tag == ChunkTag("SOND")) Audio_Load(chunk);
        if (chunk.tag == ChunkTag("AUDO")) Audio_LoadAudioChunk(chunk);
        at += 8 + uint64_t{chunk.length};
    }
    Audio_PrepareAssets();
    for (int32_t i = 0; i < Audio_SoundCount(); ++i) {
        const AudioSound* s = Audio_GetSound(i);
        if (!s || !s->data) continue;
        // A sound's bytes lie inside the input.
        if (s->data < data || s->data + s->dataSize > data + size) std::abort();
    }
    Audio_ResetAssets();
    GameData_ClearError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartLayerOnce();
    if (size >= 8 && std::memcmp(data, "FORM", 4) == 0) {
        ReadDataFile(data, size);
        return 0;
    }
    WavInfo info;
    if (!Wav_Parse(data, static_cast<uint32_t>(size), info)) return 0;
    if (info.samples < data || info.samples + info.size > data + size) std::abort();
    const int32_t id = OAL_CreateBufferFromWAV(data, static_cast<uint32_t>(size));
    if (id != 0) OAL_DeleteBuffers(1, &id);
    OAL_GetError();
    return 0;
}
