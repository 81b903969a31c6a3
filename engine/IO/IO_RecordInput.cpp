// Connects the recording file to the keyboard and mouse state: the frame
// record is the recorded head of InputState, field for field, and the file
// is opened and closed with the input itself ("-record" / "-playback").
#include "engine/IO/IO_Record.h"

#include "engine/IO/IO_Main.h"
#include "engine/Runner/CommandLineSwitches.h"

#include <cstring>

namespace {

// CaptureFrame copies by the size of the frame's fields and Apply by the size of the state's, so
// equal sizes keep both directions inside their buffers. A change to either array stops the build
// here.
static_assert(sizeof(InputState::keyboardString) == sizeof(InputRecordFrame::keyboardString));
static_assert(sizeof(InputState::buttonDown) == sizeof(InputRecordFrame::mouseDown));

// Runs at the end of a recorded frame, and also before each playback read: the frame is filled
// with the live state first, so a field that a cut-short record lacks goes back unchanged through
// Apply.
void CaptureFrame(InputRecordFrame& f) {
    const InputState& s = IO_Current();
    f.lastChar = s.lastChar;
    std::memcpy(f.keyboardString, s.keyboardString, sizeof f.keyboardString);
    f.lastKey = s.lastKey;
    f.keyboardKey = s.keyboardKey;
    std::memcpy(f.keyDown, s.keyDown, sizeof f.keyDown);
    std::memcpy(f.keyReleased, s.keyReleased, sizeof f.keyReleased);
    std::memcpy(f.keyPressed, s.keyPressed, sizeof f.keyPressed);
    std::memcpy(f.mouseLastButton, s.mouseLastButton, sizeof f.mouseLastButton);
    std::memcpy(f.mouseButton, s.mouseButton, sizeof f.mouseButton);
    std::memcpy(f.mouseDown, s.buttonDown, sizeof f.mouseDown);
    std::memcpy(f.mouseReleased, s.buttonReleased, sizeof f.mouseReleased);
    std::memcpy(f.mousePressed, s.buttonPressed, sizeof f.mousePressed);
    std::memcpy(f.wheelUp, s.wheelUp, sizeof f.wheelUp);
    std::memcpy(f.wheelDown, s.wheelDown, sizeof f.wheelDown);
    f.cursorX = s.cursorScreenX;
    f.cursorY = s.cursorScreenY;
    f.windowMouseX = s.windowMouseX;
    f.windowMouseY = s.windowMouseY;
}

// Overwrites rather than merges: zeros in the recorded arrays clear keys and buttons that are set
// in the live state.
void Apply(const InputRecordFrame& f) {
    InputState& s = IO_Current();
    s.lastChar = f.lastChar;
    std::memcpy(s.keyboardString, f.keyboardString, sizeof s.keyboardString);
    // A recorded string that lost its end still ends within the buffer.
    s.keyboardString[IO_STRING_CAPACITY - 1] = 0;
    s.lastKey = f.lastKey;
    s.keyboardKey = f.keyboardKey;
    std::memcpy(s.keyDown, f.keyDown, sizeof s.keyDown);
    std::memcpy(s.keyReleased, f.keyReleased, sizeof s.keyReleased);
    std::memcpy(s.keyPressed, f.keyPressed, sizeof s.keyPressed);
    std::memcpy(s.mouseLastButton, f.mouseLastButton, sizeof s.mouseLastButton);
    std::memcpy(s.mouseButton, f.mouseButton, sizeof s.mouseButton);
    std::memcpy(s.buttonDown, f.mouseDown, sizeof s.buttonDown);
    std::memcpy(s.buttonReleased, f.mouseReleased, sizeof s.buttonReleased);
    std::memcpy(s.buttonPressed, f.mousePressed, sizeof s.buttonPressed);
    std::memcpy(s.wheelUp, f.wheelUp, sizeof s.wheelUp);
    std::memcpy(s.wheelDown, f.wheelDown, sizeof s.wheelDown);
    s.cursorScreenX = f.cursorX;
    s.cursorScreenY = f.cursorY;
    s.windowMouseX = f.windowMouseX;
    s.windowMouseY = f.windowMouseY;
}

// Passes both switches on as they are; IO_RecordOpen settles which one wins and opens nothing when
// neither is set.
void Open() {
    IO_RecordOpen(g_CommandLine.record, g_CommandLine.playback, g_CommandLine.recordPath.c_str());
}

// The update hands over the current state, which the hooks above reach.
void ReadFrame(InputState&) {
    // The result can be dropped, since it is true exactly when playback is on, and the playing
    // hook gives that same answer.
    IO_RecordBeginFrame();
}

// The parameter goes unused because CaptureFrame fetches the state itself through IO_Current.
// During playback the call does nothing, as the record flag is then off.
void WriteFrame(const InputState&) {
    IO_RecordEndFrame();
}

} // namespace

// Joins two sets of hooks: the first lets the recorder reach the input state, the second lets the
// input drive the recorder. With only the second, playback would read records without applying
// them.
void IO_RecordInstall() {
    IO_SetRecordHooks(InputRecordHooks{.capture = CaptureFrame, .apply = Apply});
    IORecordingHooks& hooks = IO_RecordingHooks();
    hooks.open = Open;
    hooks.close = IO_RecordClose;
    hooks.playing = IO_RecordIsPlayback;
    hooks.readFrame = ReadFrame;
    hooks.writeFrame = WriteFrame;
}
