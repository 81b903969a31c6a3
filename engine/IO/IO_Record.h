// The input recording file: "-record" writes the keyboard and mouse state of
// every frame, "-playback" replays such a file instead of the real devices.
//
// The file is a plain run of 5,086-byte frame records, little-endian, with no
// header: record n is written and read by the n-th input update. The input
// state itself belongs to the keyboard and mouse code, which connects here
// through two hooks: one copies its state into an InputRecordFrame, the
// other takes a frame back.
//
// What must stay true: a record is always exactly kInputRecordSize bytes, in
// the field order of InputRecordFrame; playback stops for good at the file's
// end, and a cut-short last record changes only the fields it holds whole.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int kInputRecordSize = 5086;
constexpr int kInputStringLength = 1025;
constexpr int kMouseDevices = 10;

// One frame of keyboard and mouse state, in the file's field order.
struct InputRecordFrame {
    int32_t lastChar = 0;
    uint32_t keyboardString[kInputStringLength] = {}; // code points, 0-terminated
    int32_t lastKey = 0;
    int32_t keyboardKey = 0;
    uint8_t keyDown[256] = {};
    uint8_t keyReleased[256] = {};
    uint8_t keyPressed[256] = {};
    int32_t mouseLastButton[kMouseDevices] = {};
    int32_t mouseButton[kMouseDevices] = {};
    uint8_t mouseDown[kMouseDevices * 3] = {}; // [device * 3 + button - 1]
    uint8_t mouseReleased[kMouseDevices * 3] = {};
    uint8_t mousePressed[kMouseDevices * 3] = {};
    uint8_t wheelUp[kMouseDevices] = {};
    uint8_t wheelDown[kMouseDevices] = {};
    int32_t cursorX = 0; // screen position
    int32_t cursorY = 0;
    int32_t windowMouseX = 0;
    int32_t windowMouseY = 0;
};

// Filled in by the keyboard and mouse code: capture copies the live state
// into the frame, apply replaces the live state with it.
struct InputRecordHooks {
    void (*capture)(InputRecordFrame& frame) = nullptr;
    void (*apply)(const InputRecordFrame& frame) = nullptr;
};
void IO_SetRecordHooks(const InputRecordHooks& hooks);
const InputRecordHooks& IO_RecordHooks();
// Connects the file to the input's own state and its start, update and end
// (IO_RecordInput.cpp); start-up calls it before the input starts.
void IO_RecordInstall();

// Inside the input start: opens the file for "-record" ("w+b") or
// "-playback" ("rb"); playback wins when both are asked for. A file that
// cannot be opened leaves none open (the flags stay).
void IO_RecordOpen(bool record, bool playback, const char* path);
// Inside the input update, after the edges are cleared: true when the state
// came from the playback file (or playback is on and the file is over), so
// the real devices must not be read this frame.
bool IO_RecordBeginFrame();
// Inside the input update, last: writes this frame when recording.
void IO_RecordEndFrame();
void IO_RecordClose();
bool IO_RecordIsPlayback();
bool IO_RecordIsRecording();

// The record format on its own, for the tests and tools.
void IO_WriteRecordFrame(FILE* file, const InputRecordFrame& frame);
// Reads into `frame` the fields that are there whole; false at the end.
bool IO_ReadPlaybackFrame(FILE* file, InputRecordFrame& frame);
