// The audio debug overlays (see Audio_Debug.h).
#include "engine/Sound/Audio_Debug.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "engine/Code/Code_Function.h"
#include "engine/Debug/DebugOverlay_Render.h"
#include "engine/Function/Function_Args.h"
#include "engine/Sound/Audio_Main.h"
#include "engine/Sound/Audio_Ogg.h"
#include "engine/Sound/Audio_OggSync.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "engine/Sound/KKOpenAL/OAL_Internal.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

// The text goes in as an argument to "%s", so a percent sign in a sound or buffer name is drawn as
// it is and not read as a format.
void AudioDebugDefaultPrint(float x, float y, uint32_t outline, uint32_t colour, const char* text) {
    DebugOverlay_PrintOutlined(x, y, outline, colour, "%s", text);
}

int32_t AudioDebugDefaultWidth(const char* text) { return DebugOverlay_TextWidth(text); }
int32_t AudioDebugDefaultLineHeight() { return DebugOverlay_LineHeight(); }

// The one canvas that the drawing here goes through. Its initialiser only stores function
// addresses, so it needs no other object to be ready at start-up. The pointers are called without
// a null test, so whoever changes the canvas through AudioDebug_Canvas must keep all four set.
AudioDebugCanvas g_AudioDebugCanvas = AudioDebug_DefaultCanvas();

// The separate declaration carries the format attribute, which lets the compiler check the
// arguments of each call: parameter 5 is the format and the values start at 6.
void AudioDebugPrint(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
void AudioDebugPrint(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...) {
    // vsnprintf ends the text within this size, so at most 2047 characters are drawn and the rest
    // of a longer line is cut.
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_AudioDebugCanvas.printOutlined(x, y, outline, colour, text);
}

constexpr uint32_t kAudioDebugOutline = 0x0FF00000;
constexpr uint32_t kAudioDebugRed = 0xFFFF0000;

// Draws one source as a row. The widths a, b and c come from the caller, and the text columns
// start at 0, a, 2a, 3a, 4a, 4a+b and 4a+b+2c, each moved right by 10; the queue boxes follow from
// 4a+b+3c. Audio_DrawDebug holds the layer's OALCallLock around this while the source and its
// queue are read.
void AudioDebugSourceRow(const OALSource& source, float y, int32_t h, float a, float b, float c) {
    uint32_t colour = 0;
    switch (source.state) {
    case AL_PLAYING: colour = 0xFFFFFFFF; break;
    case AL_PAUSED: colour = 0xFF00FFFF; break;
    case AL_STOPPED: colour = 0xFF0000FF; break;
    // Audio_DrawDebug skips the same states before it moves y down. The two tests must agree, or a
    // source without a row would leave a gap.
    default: return;
    }
    const auto& voices = Audio_Voices();
    // Source ids count from 1 and voice slots from 0, so source 3 belongs to slot 2. An id of 0
    // would wrap to a huge slot here, which the tests on the next line turn away before the table
    // is read.
    const size_t slot = static_cast<size_t>(source.id - 1);
    const bool voiceActive = source.id >= 1 && slot < voices.size() && voices[slot] && voices[slot]->active;
    const OALBuffer* current = source.currentBuffer;
    // The id column shows -1 for a source whose voice is not active, even if a buffer is still
    // current; the name column does not look at the voice.
    const int32_t currentId = voiceActive && current ? current->id : -1;
    AudioDebugPrint(10, y, kAudioDebugOutline, colour, "%d", source.id);
    AudioDebugPrint(a + 10, y, kAudioDebugOutline, colour, "%d", currentId);
    AudioDebugPrint(2 * a + 10, y, kAudioDebugOutline, colour, "%d", source.buffersProcessed);
    AudioDebugPrint(3 * a + 10, y, kAudioDebugOutline, colour, "%d", source.buffersQueued);
    // The gain is shown as a whole number with 65536 for 1.0, so a gain of 0.5 reads 32768.
    AudioDebugPrint(4 * a + 10, y, kAudioDebugOutline, colour, "%d",
                    static_cast<int32_t>(source.appliedGain * 65536.0f));
    AudioDebugPrint(4 * a + b + 10, y, kAudioDebugOutline, colour, "%-10s",
                    current ? current->debugName.c_str() : "none");
    AudioDebugPrint(4 * a + b + 2 * c + 10, y, kAudioDebugOutline, colour, "%08x", source.samplePosition);
    // Each queued buffer gets a box 100 wide, and a step of 105 leaves a gap of 5 between boxes.
    float x = 4 * a + b + 3 * c + 10;
    for (const OALBuffer* buffer = source.queueHead; buffer; buffer = buffer->queueNext) {
        g_AudioDebugCanvas.drawRect(x, y, 100, static_cast<float>(h), colour);
        AudioDebugPrint(x + 40, y, 0, kAudioDebugRed, "%d", buffer->id);
        // The length test prevents a division by zero. At frame 22050 of a 44100 frame buffer the
        // marker stands 50 into the box.
        if (buffer == current && buffer->lengthFrames > 0) {
            const float at = static_cast<float>(source.samplePosition) / static_cast<float>(buffer->lengthFrames);
            g_AudioDebugCanvas.drawRect(x + at * 100.0f, y, 1, static_cast<float>(h), kAudioDebugRed);
        }
        x += 105;
    }
}

} // namespace

AudioDebugCanvas AudioDebug_DefaultCanvas() {
    AudioDebugCanvas c;
    c.printOutlined = AudioDebugDefaultPrint;
    c.drawRect = DebugOverlay_DrawRect;
    c.textWidth = AudioDebugDefaultWidth;
    c.lineHeight = AudioDebugDefaultLineHeight;
    return c;
}

AudioDebugCanvas& AudioDebug_Canvas() { return g_AudioDebugCanvas; }

void Audio_SetDebug(bool on) { g_CommandLine.debugOverlayFlags = on ? kAudioDebugSourcesFlag : 0u; }

void Audio_DrawDebug() {
    // Held until the function returns, so the whole walk over sources and queues happens under the
    // lock.
    OALCallLock hold;
    if (!hold.context) return;
    const float a = static_cast<float>(g_AudioDebugCanvas.textWidth("MMM"));
    const float b = static_cast<float>(g_AudioDebugCanvas.textWidth("MMMMM"));
    const float c = static_cast<float>(g_AudioDebugCanvas.textWidth("MMMMMMMM"));
    const int32_t h = g_AudioDebugCanvas.lineHeight();
    AudioDebugPrint(10, 100, kAudioDebugOutline, 0xFFFFFFFF, "Audio Debug!");
    AudioDebugPrint(10, static_cast<float>(100 + h), kAudioDebugOutline, 0xFFFFFFFF, "Active Sources");
    float y = static_cast<float>(100 + 2 * h);
    for (const OALSource* source : hold.context->sources) {
        if (source->state != AL_PLAYING && source->state != AL_PAUSED && source->state != AL_STOPPED) continue;
        AudioDebugSourceRow(*source, y, h, a, b, c);
        y += static_cast<float>(h);
    }
}

void Audio_DrawSyncDebug() {
    COggAudio& ogg = Audio_Ogg();
    // A negative debugGroup means none is chosen. That case and an index that yields no group both
    // end in the plain count line.
    COggSyncThread* group = ogg.debugGroup >= 0 ? ogg.SyncGroup(ogg.debugGroup) : nullptr;
    if (!group) {
        AudioDebugPrint(10, 100, kAudioDebugOutline, 0xFFFFFFFF, "Audio Sync Count %d", ogg.syncCount);
        return;
    }
    // Taken once, so the sounds, totals and position in all rows come from the same call.
    const COggSyncThread::DebugView view = group->Debug();
    const int32_t h = g_AudioDebugCanvas.lineHeight();
    const int32_t count = static_cast<int32_t>(view.sounds.size());
    AudioDebugPrint(10, 100, 0xFF000000, 0xFFFFFFFF, "Audio Sync Count %d Debug %d, %d channels, %d fails",
                    ogg.syncCount, ogg.debugGroup, view.soundCount, view.starvations);
    int32_t state = AL_INITIAL, queued = 0, offset = 0;
    OAL_GetSourcei(view.source, AL_SOURCE_STATE, &state);
    OAL_GetSourcei(view.source, AL_BUFFERS_QUEUED, &queued);
    OAL_GetSourcei(view.source, AL_SAMPLE_OFFSET, &offset);
    const float y = static_cast<float>(100 + 2 * h);
    // The first slot may be null; the marker is then scaled for one channel.
    const AudioSound* first = count > 0 ? view.sounds[0] : nullptr;
    const int32_t firstChannels = first ? first->channels : 1;
    for (int32_t i = 0; i < queued; ++i) {
        const float x = static_cast<float>(10 + 105 * i);
        g_AudioDebugCanvas.drawRect(x, y, 100, static_cast<float>(h), 0xFFFFFFFF);
        if (i == 0) {
            // Turns the frame offset into bytes, at two bytes per sample and channel, and then
            // into a part of the box: frame 1000 in stereo is byte 4000, drawn at 10 + 100 * 4000
            // / kOggHalfBytes.
            const float at = 10.0f + static_cast<float>(offset) * 100.0f * 2.0f * static_cast<float>(firstChannels) /
                                         static_cast<float>(kOggHalfBytes);
            g_AudioDebugCanvas.drawRect(at, y, 1, static_cast<float>(h), 0xFF0000FF);
        }
    }
    AudioDebugPrint(10, y, kAudioDebugOutline, 0xFFFFFFFF, "%d buffers queued", queued);
    float rowY = static_cast<float>(100 + 4 * h);
    for (int32_t i = 0; i < count; ++i) {
        AudioSound* sound = view.sounds[static_cast<size_t>(i)];
        int32_t rate = 44100;
        if (sound) {
            // A rate of 0 means the sound's details have not been read yet, so the rate is fetched
            // only after ReadInfo. An empty slot keeps 44100.
            if (sound->sampleRate == 0) ogg.ReadInfo(sound);
            rate = sound->sampleRate;
        }
        // The slot's own total: a slot added after the group started has
        // not been opened and shows the largest value.
        const long long total =
            state == AL_INITIAL || !sound ? 0 : static_cast<long long>(view.totals[static_cast<size_t>(i)]);
        // The group's position runs on past the end of a slot, so the remainder gives the place
        // within it: position 250000 with a total of 100000 shows 50000. A total of 0 must not
        // reach the division.
        const long long position = total > 0 ? static_cast<long long>(view.position % total) : 0;
        uint32_t colour = 0;
        switch (state) {
        case AL_PAUSED: colour = 0xFFFF0000; break;
        case AL_STOPPED: colour = 0xFFFF00FF; break;
        case AL_INITIAL: colour = 0xFF00FFFF; break;
        // The state belongs to the group's single source, so the cases above colour all rows
        // alike. Otherwise the colour tells the slots apart: green for a gain above 0.01, blue for
        // a quieter or empty slot.
        default: colour = sound && sound->gain > 0.01f ? 0xFF00FF00 : 0xFF0000FF; break;
        }
        AudioDebugPrint(10, rowY, kAudioDebugOutline, colour,
                        "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)", i,
                        sound ? sound->name.c_str() : "NULL", total, sound ? sound->channels : 1, rate, total,
                        position);
        rowY += static_cast<float>(h);
    }
}

// The bits are tested separately. With both set, both overlays draw from the same top left corner.
void AudioDebug_DrawOverlays() {
    const unsigned flags = g_CommandLine.debugOverlayFlags;
    if (flags & kAudioDebugSourcesFlag) Audio_DrawDebug();
    if (flags & kAudioDebugSyncGroupFlag) Audio_DrawSyncDebug();
}

namespace {

// Any number above 0 turns the source overlay on; 0 and negative numbers turn it off. With audio
// disabled it returns before it reads the argument or touches the flag word.
KK_BUILTIN(F_audio_debug) {
    if (g_CommandLine.noAudio) return;
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, 0);
    Audio_SetDebug(Arg_GetInt32(a, 0) > 0);
}

} // namespace

void AudioDebug_RegisterBuiltins() { Builtin_Register("audio_debug", F_audio_debug, 1); }
