// The multimedia command strings of the legacy music player, the CD
// built-ins and MCI_command: a small command interpreter of our own with
// two device types, "mpegvideo" (an MP3 file, decoded with libmpg123) and
// "cdaudio" (the first CD drive, over libcdio). Every open device has a
// name (its alias, the device type, or its file) by which later commands
// name it; names and keywords are compared without regard to case.
//
// Where the sound goes: a playing device pulls its 16-bit samples through
// a stream that the engine's mixer gives it (HostMci_SetStreamFactory).
// Without one (no audio output, "-noaudio") the devices play silently on
// the clock: their modes and positions run on as if they were heard.
//
// What must stay true: commands come from the main thread only; a stream's
// fill runs on the mixer's feeding thread and touches nothing but the
// device's reading state, under that device's lock; closing a device (or
// HostMci_CloseAll) destroys its stream before the device, so no fill of a
// closed device ever runs.
#pragma once

#include <cstdint>
#include <memory>

// Sends one command; 0 on success (the answer, NUL-terminated, in `answer`
// when it is not null), else an error code with `answer` empty.
int HostMci_SendString(const char* command, char* answer, int answerSize);
// The error code's text.
void HostMci_ErrorText(int code, char* out, int outSize);

// Error codes the callers may test for.
constexpr int HOSTMCI_ERR_UNRECOGNIZED_KEYWORD = 259;
constexpr int HOSTMCI_ERR_UNRECOGNIZED_COMMAND = 261;
constexpr int HOSTMCI_ERR_INVALID_DEVICE_NAME = 263;
constexpr int HOSTMCI_ERR_FILE_NOT_FOUND = 275;
constexpr int HOSTMCI_ERR_INVALID_FILE = 296;
constexpr int HOSTMCI_ERR_DEVICE_NOT_INSTALLED = 306;

// One playing device's sound in the mixer. Play starts (or resumes) pulling
// and playing, Pause holds what is queued, Flush stops and drops it (the
// device repositions after it); PlayedFrames counts the frames heard since
// the stream was made or last flushed; Drained is true once the fill has
// run dry and everything it gave has been heard.
class IHostMciStream {
public:
    virtual ~IHostMciStream() = default;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Flush() = 0;
    virtual void SetVolume(float gain) = 0;
    virtual int64_t PlayedFrames() = 0;
    virtual bool Drained() = 0;
};

// Fills up to `frames` interleaved frames at `out`; the frames written, 0
// once there is nothing more to play.
using HostMciFill = int (*)(void* user, int16_t* out, int frames);
// Makes a stream of `rate` frames a second of `channels` channels (1 or 2)
// that pulls through `fill`; null when it cannot.
using HostMciStreamFactory = std::unique_ptr<IHostMciStream> (*)(int rate, int channels, HostMciFill fill,
                                                                 void* user);
// The mixer's factory, or null: devices opened afterwards keep time on the
// clock. A device keeps the stream it was opened with.
void HostMci_SetStreamFactory(HostMciStreamFactory factory);
// Closes every open device (before the mixer goes away).
void HostMci_CloseAll();

// What "cdaudio" opens: the first CD drive (null, the program's choice),
// or a disc image (a ".cue" sheet with its ".bin", or another image the
// disc library reads), for tests.
void HostMci_SetCdSource(const char* image);
