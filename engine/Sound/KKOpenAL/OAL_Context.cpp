// Start-up and shutdown of the audio layer, contexts, device queries,
// capture calls, the error word and the format table.
#include <atomic>

#include "engine/Base/Console.h"
#include "engine/Sound/KKOpenAL/ALCdevice.h"
#include "engine/Sound/KKOpenAL/ALCdevice_host.h"
#include "engine/Sound/KKOpenAL/OAL.h"
#include "engine/Sound/KKOpenAL/OAL_Internal.h"

// Ties one output device to one context and keeps both in file-level pointers until shutdown.
// Start-up builds the context, links it with the device in both directions, makes it current and
// only then records the layer as started. Shutdown runs the other way: playback stops, the context
// is unlinked and deleted, and the device goes last. The format lookups and ID searches serve the
// other calls of the layer, which report failures through the error word kept here.
int64_t g_AudioTickTime = 0;
std::atomic<OALContext*> g_OALCurrentContext{nullptr};

namespace {

// Atomic because the error calls here take no lock; OAL_SetError also runs inside calls that
// already hold one, such as OAL_BufferData.
std::atomic<int32_t> g_LastError{0};
bool g_Started = false;
ALCdevice_struct* g_Device = nullptr;
OALContext* g_Context = nullptr;

struct FormatInfo {
    int32_t format;
    int bytes;
    // Samples per frame: a 16-bit stereo frame is 2 * 2 = 4 bytes, a 16-bit 5.1 frame 2 * 6 = 12.
    int channels;
    // True where OAL_BufferData accepts the format. Only the mono and stereo rows have it; the
    // wider layouts have sizes but are refused there.
    bool buffer;
};

constexpr FormatInfo kFormats[] = {
    {AL_FORMAT_MONO8, 1, 1, true},           {AL_FORMAT_MONO16, 2, 1, true},
    {AL_FORMAT_STEREO8, 1, 2, true},         {AL_FORMAT_STEREO16, 2, 2, true},
    {AL_FORMAT_QUAD8, 1, 4, false},          {AL_FORMAT_QUAD16, 2, 4, false},
    {AL_FORMAT_QUAD32, 4, 4, false},         {AL_FORMAT_51CHN8, 1, 6, false},
    {AL_FORMAT_51CHN16, 2, 6, false},        {AL_FORMAT_51CHN32, 4, 6, false},
    {AL_FORMAT_61CHN8, 1, 7, false},         {AL_FORMAT_61CHN16, 2, 7, false},
    {AL_FORMAT_61CHN32, 4, 7, false},        {AL_FORMAT_71CHN8, 1, 8, false},
    {AL_FORMAT_71CHN16, 2, 8, false},        {AL_FORMAT_71CHN32, 4, 8, false},
    {AL_FORMAT_QUAD8_LOKI, 1, 4, false},     {AL_FORMAT_QUAD16_LOKI, 2, 4, false},
    {AL_FORMAT_MONO_FLOAT32, 4, 1, true},    {AL_FORMAT_STEREO_FLOAT32, 4, 2, true},
    {AL_FORMAT_MONO_DOUBLE_EXT, 8, 1, true}, {AL_FORMAT_STEREO_DOUBLE_EXT, 8, 2, true},
};

const FormatInfo* FindFormat(int32_t format) {
    for (const FormatInfo& f : kFormats)
        if (f.format == format) return &f;
    return nullptr;
}

// Stops the device thread before the context goes: a block being mixed
// holds the context's lock and reads its sources.
void CloseOutput(ALCdevice_struct* device) {
    device->StopPlayback();
    device->ClosePlayback();
    delete device;
}

} // namespace

// Answers 0 for an unknown format, so a caller that divides by the frame size must check the
// format first, as OAL_BufferData does.
int OAL_BytesPerSample(int32_t format) {
    const FormatInfo* f = FindFormat(format);
    return f ? f->bytes : 0;
}

int OAL_ChannelCount(int32_t format) {
    const FormatInfo* f = FindFormat(format);
    return f ? f->channels : 0;
}

bool OAL_IsBufferFormat(int32_t format) {
    const FormatInfo* f = FindFormat(format);
    return f && f->buffer;
}

// Read and reset are one atomic step, so an error stored by another thread is not lost between
// them. The context's copy keeps its value.
int32_t OAL_GetError() { return g_LastError.exchange(0); }

// A newer code replaces one not yet read; without a current context only the process-wide word is
// set.
void OAL_SetError(int32_t code) {
    g_LastError.store(code);
    if (OALContext* c = g_OALCurrentContext.load()) c->error = code;
}

// Searches `sources` only, not `allSources`; an unknown ID gives null.
OALSource* OALContext::FindSource(int32_t id) const {
    for (OALSource* s : sources)
        if (s->id == id) return s;
    return nullptr;
}

// The context keeps ownership: the pointer is good until OAL_DeleteBuffers erases the record.
OALBuffer* OALContext::FindBuffer(int32_t id) const {
    for (const auto& b : buffers)
        if (b->id == id) return b.get();
    return nullptr;
}

bool OAL_Startup(const char* name, const int32_t* attributes) {
    if (g_Started) return false;
    // Both null or both given; one without the other is refused before a device is opened. Neither
    // value is used beyond this test.
    if ((name == nullptr) != (attributes == nullptr)) return false;
    return OAL_StartupOnDevice(OAL_OpenDevice());
}

// Takes the device over even when it answers false: a refused device is closed and deleted here,
// so the caller must not use it again.
bool OAL_StartupOnDevice(ALCdevice_struct* device) {
    if (g_Started || device == nullptr) {
        if (device) CloseOutput(device);
        return false;
    }
    OALContext* context = OAL_CreateContext(device);
    if (!OAL_MakeContextCurrent(context)) {
        OAL_DestroyContext(context);
        CloseOutput(device);
        return false;
    }
    g_Device = device;
    g_Context = context;
    g_Started = true;
    return true;
}

bool OAL_Shutdown() {
    if (!g_Started) return false;
    ALCdevice_struct* device = g_Device;
    // A device whose open failed has no thread to stop; it is left as the
    // open left it.
    if (device->error == 0) device->StopPlayback();
    OAL_MakeContextCurrent(nullptr);
    // Must come before CloseOutput deletes the device, because destroying the context writes to
    // the device's back pointer.
    OAL_DestroyContext(g_Context);
    if (device->error == 0) CloseOutput(device);
    g_Device = nullptr;
    g_Context = nullptr;
    g_Started = false;
    return true;
}

bool OAL_IsStarted() { return g_Started; }

OALContext* OAL_CreateContext(ALCdevice_struct* device) {
    auto* context = new OALContext();
    context->device = device;
    if (device) {
        // The back pointer changes under the context's lock, here and in OAL_DestroyContext.
        std::lock_guard<Mutex> hold(context->lock);
        device->context = context;
    }
    return context;
}

void OAL_DestroyContext(OALContext* context) {
    if (!context) return;
    if (g_OALCurrentContext == context) g_OALCurrentContext = nullptr;
    // The inner block releases the lock before the delete below; otherwise the guard would unlock
    // a mutex that no longer exists.
    if (context->device) {
        std::lock_guard<Mutex> hold(context->lock);
        context->device->context = nullptr;
    }
    delete context;
}

bool OAL_MakeContextCurrent(OALContext* context) {
    g_OALCurrentContext = context;
    return true;
}

OALContext* OAL_GetCurrentContext() { return g_OALCurrentContext; }

ALCdevice_struct* OAL_GetContextsDevice(OALContext* context) { return context ? context->device : nullptr; }

void OAL_GetIntegerv(ALCdevice_struct* device, int32_t parameter, int32_t count, int32_t* out) {
    if (parameter != ALC_CAPTURE_SAMPLES) {
        g_ReleaseConsole->Output("KKOpenAl alcGetIntegerv currently does not support parameter %d\n",
                                 parameter);
        return;
    }
    // With a null device or a count below 1, `out` keeps its old value.
    if (device && out && count >= 1) *out = device->AvailableSamples();
}

const char* OAL_GetString(ALCdevice_struct* device, int32_t parameter) {
    if (parameter == ALC_CAPTURE_DEVICE_SPECIFIER) {
        // For capture, a null device asks for the device list; the playback name below needs a
        // device instead.
        if (device == nullptr) return HostCapture_DeviceList();
        g_ReleaseConsole->Output(
            "KKOpenAl alcGetString currently does not support getting the name of a device\n");
        return nullptr;
    }
    if (parameter == ALC_DEVICE_SPECIFIER) return device ? "KKOpenAL Device" : nullptr;
    g_ReleaseConsole->Output("KKOpenAl alcGetIntegerv currently does not support parameter %d\n", parameter);
    return nullptr;
}

ALCdevice_struct* OAL_CaptureOpenDevice(const char* name, int32_t /*frequency*/, int32_t /*format*/,
                                        int32_t /*bufferSize*/) {
    // The recorder always records mono 16-bit at 16,000 Hz with a
    // two-second ring, whatever the caller asks.
    return HostCapture_OpenDevice(name);
}

void OAL_CaptureStart(ALCdevice_struct* device) {
    if (device) device->StartCapture();
}

void OAL_CaptureStop(ALCdevice_struct* device) {
    if (device) device->StopCapture();
}

void OAL_CaptureSamples(ALCdevice_struct* device, void* destination, int32_t samples) {
    if (device && destination && samples > 0) device->CaptureSamples(destination, samples);
}

// Stops recording before closing, then deletes the device, so the pointer is dead afterwards. Null
// is ignored.
void OAL_CaptureCloseDevice(ALCdevice_struct* device) {
    if (!device) return;
    device->StopCapture();
    device->CloseCapture();
    delete device;
}
