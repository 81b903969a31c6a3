// The input recording file: the record layout, the writer and reader, and
// the per-frame record and playback around the input update.
//
// The recording is a log of the run, not a document: it is written straight
// to its file and flushed after every frame, so a run that crashes keeps
// every frame it played.
#include "engine/IO/IO_Record.h"

#include "engine/Support/LoadSave.h"

#include <cstring>

namespace {

InputRecordHooks g_recordHooks;
FILE* g_File = nullptr;
bool g_Record = false;
bool g_Playback = false;

// Each field goes out on its own, little-endian (the machine's own order
// here), so the record has no padding.
template <typename T> void Put(FILE* f, const T& field) {
    std::fwrite(&field, sizeof field, 1, f);
}

template <typename T> bool Get(FILE* f, T& field) {
    T value;
    if (std::fread(&value, sizeof value, 1, f) != 1) return false;
    std::memcpy(&field, &value, sizeof value);
    return true;
}

static_assert(sizeof(InputRecordFrame::keyboardString) == 4100, "the keyboard string is 1,025 code points");

} // namespace

void IO_SetRecordHooks(const InputRecordHooks& hooks) {
    g_recordHooks = hooks;
}

const InputRecordHooks& IO_RecordHooks() {
    return g_recordHooks;
}

void IO_WriteRecordFrame(FILE* f, const InputRecordFrame& r) {
    if (f == nullptr) return;
    Put(f, r.lastChar);
    Put(f, r.keyboardString);
    Put(f, r.lastKey);
    Put(f, r.keyboardKey);
    Put(f, r.keyDown);
    Put(f, r.keyReleased);
    Put(f, r.keyPressed);
    Put(f, r.mouseLastButton);
    Put(f, r.mouseButton);
    Put(f, r.mouseDown);
    Put(f, r.mouseReleased);
    Put(f, r.mousePressed);
    Put(f, r.wheelUp);
    Put(f, r.wheelDown);
    const int32_t cursor[2] = {r.cursorX, r.cursorY};
    Put(f, cursor);
    Put(f, r.windowMouseX);
    Put(f, r.windowMouseY);
    std::fflush(f);
}

bool IO_ReadPlaybackFrame(FILE* f, InputRecordFrame& r) {
    if (f == nullptr || std::feof(f)) return false;
    int32_t cursor[2] = {r.cursorX, r.cursorY};
    const bool whole = Get(f, r.lastChar) && Get(f, r.keyboardString) && Get(f, r.lastKey) &&
                       Get(f, r.keyboardKey) && Get(f, r.keyDown) && Get(f, r.keyReleased) &&
                       Get(f, r.keyPressed) && Get(f, r.mouseLastButton) && Get(f, r.mouseButton) &&
                       Get(f, r.mouseDown) && Get(f, r.mouseReleased) && Get(f, r.mousePressed) &&
                       Get(f, r.wheelUp) && Get(f, r.wheelDown) && Get(f, cursor) &&
                       Get(f, r.windowMouseX) && Get(f, r.windowMouseY);
    r.cursorX = cursor[0];
    r.cursorY = cursor[1];
    if (whole) {
        // The end is noticed with the first read past the last record.
        const int c = std::fgetc(f);
        if (c != EOF) std::ungetc(c, f);
    }
    return whole;
}

void IO_RecordOpen(bool record, bool playback, const char* path) {
    g_Record = record && !playback;
    g_Playback = playback;
    if ((!record && !playback) || path == nullptr || *path == '\0') return;
    IO_RecordClose();
    g_File = LoadSave_OpenFileUTF8(path, g_Playback ? "rb" : "w+b");
    if (g_File != nullptr) std::setvbuf(g_File, nullptr, _IONBF, 0);
}

bool IO_RecordBeginFrame() {
    if (!g_Playback) return false;
    if (g_File != nullptr && !std::feof(g_File)) {
        InputRecordFrame frame;
        if (g_recordHooks.capture != nullptr) g_recordHooks.capture(frame);
        IO_ReadPlaybackFrame(g_File, frame);
        if (g_recordHooks.apply != nullptr) g_recordHooks.apply(frame);
    }
    return true;
}

void IO_RecordEndFrame() {
    if (!g_Record || g_File == nullptr) return;
    InputRecordFrame frame;
    if (g_recordHooks.capture != nullptr) g_recordHooks.capture(frame);
    IO_WriteRecordFrame(g_File, frame);
}

void IO_RecordClose() {
    if (g_File != nullptr) std::fclose(g_File);
    g_File = nullptr;
}

bool IO_RecordIsPlayback() {
    return g_Playback;
}

bool IO_RecordIsRecording() {
    return g_Record;
}
