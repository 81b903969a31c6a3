// The audio debug overlays: the flag word the two built-ins replace, the
// source overlay's rows and columns, and the sync-group overlay, drawn on a
// canvas that records every call; and, on a device, the debug overlay's own
// drawing in the window pixels of the overlay step.
#include "tests/engine/Sound/AudioEngineKit.h"

#include "engine/Code/Code_Function.h"
#include "engine/Debug/DebugOverlay_Render.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics_API/WinMetro/Graphics_MatrixM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Runner/Caption.h"
#include "engine/Sound/Audio_Debug.h"
#include "tests/support/BackEndTestKit.h"
#include "tests/support/BuiltinCallSupport.h"

namespace {

using audiokit::OggSine;
using audiokit::Sine;
using audiokit::Wav16;

// Text and rectangles share one record, so a single list keeps the order in which they were drawn.
// Fields that a call does not have stay 0 or empty: a text has no w or h, a rectangle no outline
// or text.
struct DebugCall {
    char kind; // 't' text, 'r' rectangle
    float x, y, w, h;
    uint32_t outline, colour;
    std::string text;
};

// The recorders are free functions with no fixture to reach, so the list is a function static. It
// outlives each test, which is why SetUp clears it.
std::vector<DebugCall>& DebugCalls() {
    static std::vector<DebugCall> calls;
    return calls;
}

void RecordText(float x, float y, uint32_t outline, uint32_t colour, const char* text) {
    DebugCalls().push_back({'t', x, y, 0, 0, outline, colour, text});
}
void RecordRect(float x, float y, float w, float h, uint32_t colour) {
    DebugCalls().push_back({'r', x, y, w, h, 0, colour, ""});
}
// Every character 8 pixels wide, lines 10 high: a = 24, b = 40, c = 64.
int32_t FixedWidth(const char* text) { return static_cast<int32_t>(std::strlen(text)) * 8; }
int32_t FixedLine() { return 10; }

// Swaps the process-wide canvas for the recorder, so a test can compare the overlays' output call
// by call without a graphics device.
class AudioDebugOverlay : public AudioEngine {
protected:
    void SetUp() override {
        AudioEngine::SetUp();
        // AudioDebug_Canvas gives a reference to the live canvas, so the copy has to be taken
        // before the next line overwrites it.
        saved = AudioDebug_Canvas();
        AudioDebug_Canvas() = {RecordText, RecordRect, FixedWidth, FixedLine};
        DebugCalls().clear();
        // The flag word is global: a bit left set by an earlier test would draw an overlay this
        // one did not ask for.
        g_CommandLine.debugOverlayFlags = 0;
    }
    void TearDown() override {
        AudioDebug_Canvas() = saved;
        g_CommandLine.debugOverlayFlags = 0;
        // The chosen group is kept apart from the flag word, so clearing the word above does not
        // reset it.
        Audio_SyncGroupDebug(-1);
        AudioEngine::TearDown();
    }
    // Compares y exactly, which is sound because the rows sit on whole pixels that a float holds
    // without rounding. The result keeps the draw order, so an index into it is a column number,
    // and it is a copy that survives a later clear.
    std::vector<DebugCall> TextsAt(float y) const {
        std::vector<DebugCall> out;
        for (const DebugCall& c : DebugCalls())
            if (c.kind == 't' && c.y == y) out.push_back(c);
        return out;
    }
    AudioDebugCanvas saved;
};

TEST_F(AudioDebugOverlay, TheBuiltinsReplaceTheWholeFlagWord) {
    // Starts from a foreign bit so that replacing can be told from adding: setting the audio bit
    // on top of it would give 0x12, not 0x10.
    g_CommandLine.debugOverlayFlags = 2; // the timing bars
    Audio_SetDebug(true);
    EXPECT_EQ(g_CommandLine.debugOverlayFlags, 0x10u);
    Audio_SyncGroupDebug(3);
    EXPECT_EQ(g_CommandLine.debugOverlayFlags, 0x20u) << "only the sync-group overlay";
    EXPECT_EQ(Audio_Ogg().debugGroup, 3);
    Audio_SetDebug(true);
    EXPECT_EQ(g_CommandLine.debugOverlayFlags, 0x10u);
    // Clears the word even though the bit set at this point is the source overlay's, not the
    // sync-group one.
    Audio_SyncGroupDebug(-1);
    EXPECT_EQ(g_CommandLine.debugOverlayFlags, 0u);
    Audio_SetDebug(true);
    Audio_SetDebug(false);
    EXPECT_EQ(g_CommandLine.debugOverlayFlags, 0u);
    // audio_debug reads its flag as a whole number: 0.7 is 0, off.
    Builtin_Clear();
    AudioDebug_RegisterBuiltins();
    BuiltinCaller call;
    // The order matters, since the word carries over between passes: 1.0 sets the bit and 0.7 must
    // then clear it. 2.0 turns it on like 1.0, while -1.0 leaves it off, so the flag has to be
    // above zero, not just non-zero.
    for (auto [flag, word] : {std::pair{1.0, 0x10u}, {0.7, 0u}, {2.0, 0x10u}, {-1.0, 0u}}) {
        EXPECT_EQ(call.Real("audio_debug", {flag}), 0.0);
        EXPECT_EQ(g_CommandLine.debugOverlayFlags, word) << flag;
    }
    Builtin_Clear();
}

TEST_F(AudioDebugOverlay, OneRowPerPlayingPausedOrStoppedSourceWithItsColumns) {
    // 4410 samples are 0.1 s at 44100 Hz and the block rendered below is 441 frames, so neither
    // sound can end before the overlay is drawn.
    const std::vector<uint8_t> wav = Wav16(Sine(4410, 44100, 440.0, 0.5), 1, 44100);
    const int32_t sound = AddSound(wav, 101, "hum.wav");
    const int32_t first = Audio_PlaySound(sound, 1.0, 0);
    const int32_t second = Audio_PlaySound(sound, 1.0, 0);
    Render(441);
    // Paused after the block, so that the two rows show one playing and one paused source.
    Audio_PauseSound(second);
    AudioDebug_DrawOverlays();
    EXPECT_TRUE(DebugCalls().empty()) << "nothing without the flag";

    Audio_SetDebug(true);
    AudioDebug_DrawOverlays();
    // Stops the test here if the two headings are missing, since the lines below index into the
    // list.
    ASSERT_GE(DebugCalls().size(), 2u);
    EXPECT_EQ(DebugCalls()[0].text, "Audio Debug!");
    EXPECT_EQ(DebugCalls()[0].y, 100.0f);
    EXPECT_EQ(DebugCalls()[1].text, "Active Sources");
    EXPECT_EQ(DebugCalls()[1].y, 110.0f);

    // Two rows only: every other source of the engine is still initial.
    EXPECT_TRUE(TextsAt(140.0f).empty());
    const int32_t sources[2] = {SourceOfVoice(first), SourceOfVoice(second)};
    // White is the playing source's row, cyan (0xFF00FFFF) the paused one's.
    const uint32_t colours[2] = {0xFFFFFFFFu, 0xFF00FFFFu};
    for (int row = 0; row < 2; ++row) {
        // The headings take the lines at 100 and 110, so the first source is at 120 and each
        // further one a canvas line (10) lower.
        const float y = 120.0f + 10.0f * static_cast<float>(row);
        const std::vector<DebugCall> texts = TextsAt(y);
        ASSERT_EQ(texts.size(), 7u) << "seven columns; a static buffer is in no queue";
        const OALSource* source = OAL_GetCurrentContext()->FindSource(sources[row]);
        ASSERT_TRUE(source && source->currentBuffer);
        // The columns follow from the fixed text widths: four steps of a = 24 from x = 10 reach
        // 106, then b = 40 gives 146, and two steps of c = 64 give 274. A stream's queue would
        // start another 64 on, at 338.
        const float xs[7] = {10, 34, 58, 82, 106, 146, 274};
        char position[16];
        std::snprintf(position, sizeof position, "%08x", source->samplePosition);
        // The gain is shown as a whole number with 65536 for 1.0, so a gain of 0.5 would read
        // 32768. The seven letters of the name are followed by three spaces, and the position is
        // eight hexadecimal digits.
        const std::string want[7] = {std::to_string(sources[row]),
                                     std::to_string(source->currentBuffer->id),
                                     std::to_string(source->buffersProcessed),
                                     std::to_string(source->buffersQueued),
                                     std::to_string(static_cast<int32_t>(source->appliedGain * 65536.0f)),
                                     "hum.wav   ",
                                     position};
        for (int col = 0; col < 7; ++col) {
            EXPECT_EQ(texts[static_cast<size_t>(col)].x, xs[col]) << "row " << row << " column " << col;
            EXPECT_EQ(texts[static_cast<size_t>(col)].text, want[col]) << "row " << row << " column " << col;
            EXPECT_EQ(texts[static_cast<size_t>(col)].colour, colours[row]);
            EXPECT_EQ(texts[static_cast<size_t>(col)].outline, 0x0FF00000u);
        }
    }
    EXPECT_NE(TextsAt(120.0f)[6].text, "00000000") << "the first source has played";
}

TEST_F(AudioDebugOverlay, AStreamsQueueIsDrawnWithItsBufferIdsAndThePlayMarker) {
    const std::vector<uint8_t> ogg = OggSine(44100, 44100, 440.0);
    const int32_t sound = AddSound(ogg, 102, "music.ogg");
    const int32_t voice = Audio_PlaySound(sound, 1.0, 0);
    // The stream threads have to make their passes before the block is rendered, or the source
    // might have no buffers queued to play or to draw.
    Audio_Ogg().SyncPasses();
    Render(441);
    Audio_SetDebug(true);
    AudioDebug_DrawOverlays();
    const OALSource* source = OAL_GetCurrentContext()->FindSource(SourceOfVoice(voice));
    ASSERT_TRUE(source && source->queueHead && source->currentBuffer);
    // The first seven texts are the same columns a static buffer has; the labels of the queued
    // buffers come after them, hence the indices from 7 on below.
    const std::vector<DebugCall> texts = TextsAt(120.0f);
    std::vector<DebugCall> rects;
    for (const DebugCall& c : DebugCalls())
        if (c.kind == 'r') rects.push_back(c);
    int32_t queued = 0;
    // Runs through the rectangles separately from queued, because the buffer being played has two
    // of them, its box and the marker.
    size_t at = 0;
    for (const OALBuffer* b = source->queueHead; b; b = b->queueNext, ++queued) {
        // Each box is 100 wide with a gap of 5, so the first two are at x = 338 and x = 443.
        const float x = 338.0f + 105.0f * static_cast<float>(queued);
        ASSERT_LT(at, rects.size());
        EXPECT_EQ(rects[at].x, x);
        EXPECT_EQ(rects[at].w, 100.0f);
        EXPECT_EQ(rects[at].h, 10.0f);
        EXPECT_EQ(rects[at].colour, 0xFFFFFFFFu);
        ++at;
        if (b == source->currentBuffer) {
            ASSERT_LT(at, rects.size());
            EXPECT_EQ(rects[at].w, 1.0f) << "the play position marker";
            // The marker is placed in proportion to the part played: with a quarter of the
            // buffer's frames done it stands 25 pixels into the box.
            EXPECT_FLOAT_EQ(rects[at].x, x + static_cast<float>(source->samplePosition) /
                                                 static_cast<float>(b->lengthFrames) * 100.0f);
            EXPECT_EQ(rects[at].colour, 0xFFFF0000u);
            ++at;
        }
        ASSERT_GT(texts.size(), 7u + static_cast<size_t>(queued));
        EXPECT_EQ(texts[7 + static_cast<size_t>(queued)].text, std::to_string(b->id));
        EXPECT_EQ(texts[7 + static_cast<size_t>(queued)].x, x + 40.0f);
        EXPECT_EQ(texts[7 + static_cast<size_t>(queued)].colour, 0xFFFF0000u);
    }
    EXPECT_EQ(queued, 2) << "a stream keeps two buffers queued";
    // Two boxes and one marker must use up the rectangles, so a stray one fails here; likewise
    // seven columns and two labels make nine texts.
    EXPECT_EQ(at, rects.size());
    EXPECT_EQ(texts.size(), 9u);
    // The fourth column is the queued count, which must agree with the two boxes drawn.
    EXPECT_EQ(texts[3].text, "2");
}

TEST_F(AudioDebugOverlay, TheSyncGroupOverlayShowsTheChosenGroup) {
    Audio_SyncGroupDebug(-1);
    // The bit is set by hand because Audio_SyncGroupDebug(-1) clears it; this is how the overlay
    // comes to be drawn with no group chosen, when it shows the count alone.
    g_CommandLine.debugOverlayFlags = 0x20;
    AudioDebug_DrawOverlays();
    ASSERT_EQ(DebugCalls().size(), 1u);
    EXPECT_EQ(DebugCalls()[0].text, "Audio Sync Count 0");

    const std::vector<uint8_t> ogg = OggSine(4410, 44100, 440.0);
    const int32_t sound = AddSound(ogg, 102, "music.ogg");
    const int32_t group = Audio_CreateSyncGroup(false);
    ASSERT_EQ(Audio_PlayInSyncGroup(group, sound), 0);
    // The same stream added a second time gets a slot of its own, so the group has two channels.
    ASSERT_EQ(Audio_PlayInSyncGroup(group, sound), 1);
    // Sets the group and the flag bit together, so the overlay needs no other switch.
    Audio_SyncGroupDebug(group);
    DebugCalls().clear();
    AudioDebug_DrawOverlays();
    const std::vector<DebugCall> header = TextsAt(100.0f);
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0].text, "Audio Sync Count 0 Debug 0, 2 channels, 0 fails");
    EXPECT_EQ(header[0].outline, 0xFF000000u);
    const std::vector<DebugCall> queued = TextsAt(120.0f);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].text, "0 buffers queued");
    // Before the group starts its source is initial: no lengths yet.
    for (int slot = 0; slot < 2; ++slot) {
        // Slot rows start at 140, one canvas line apart: slot 0 at 140, slot 1 at 150.
        const std::vector<DebugCall> row = TextsAt(140.0f + 10.0f * static_cast<float>(slot));
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(row[0].text, "Channel " + std::to_string(slot) +
                                   " : music.ogg : 0 bytes 1 channels 44100 hz synclen 0 (0)");
        EXPECT_EQ(row[0].colour, 0xFF00FFFFu);
    }

    // Started: two buffers queued, the marker on the first, and each slot's
    // length in samples.
    Audio_StartSyncGroup(group);
    // The group's source gets its first buffers from the stream threads' passes, so the queue is
    // read only after them.
    Audio_Ogg().SyncPasses();
    DebugCalls().clear();
    AudioDebug_DrawOverlays();
    EXPECT_EQ(TextsAt(120.0f)[0].text, "2 buffers queued");
    int rects = 0;
    for (const DebugCall& c : DebugCalls())
        if (c.kind == 'r') ++rects;
    // Two queued buffers and one play marker.
    EXPECT_EQ(rects, 3);
    const std::vector<DebugCall> row = TextsAt(140.0f);
    ASSERT_EQ(row.size(), 1u);
    // Searching with rfind from position 0 can only match at the start, so this is a prefix test;
    // what follows the bracket is left out of it. The length is the 4410 samples the stream was
    // made with.
    EXPECT_EQ(row[0].text.rfind("Channel 0 : music.ogg : 4410 bytes 1 channels 44100 hz synclen 4410 (", 0), 0u)
        << row[0].text;
    EXPECT_EQ(row[0].colour, 0xFF00FF00u) << "playing, with gain";

    // Sounds added past the 32 slots count in the header; rows are drawn
    // for the slots there are. A slot added while the group plays is not
    // opened until the next start: its total is the largest value.
    for (int i = 2; i < 34; ++i) Audio_PlayInSyncGroup(group, sound);
    DebugCalls().clear();
    AudioDebug_DrawOverlays();
    // Slot 2 is the first one added while the group plays; its row is at 140 + 2 * 10 = 160.
    const std::vector<DebugCall> added = TextsAt(160.0f);
    ASSERT_EQ(added.size(), 1u);
    // 9223372036854775807 is the largest signed 64-bit value.
    EXPECT_EQ(added[0].text.rfind("Channel 2 : music.ogg : 9223372036854775807 bytes 1 channels 44100 hz synclen "
                                  "9223372036854775807 (",
                                  0),
              0u)
        << added[0].text;
    EXPECT_EQ(TextsAt(100.0f)[0].text, "Audio Sync Count 0 Debug 0, 34 channels, 0 fails");
    // Slot 31, the last one, is at y = 450. A row for a 33rd sound would be at 460, where there
    // must be no text although the header counts 34.
    EXPECT_EQ(TextsAt(140.0f + 10.0f * 31).size(), 1u);
    EXPECT_TRUE(TextsAt(140.0f + 10.0f * 32).empty());
    Audio_StopSyncGroup(group);
    Audio_DestroySyncGroup(group);
}

} // namespace

// --- the default canvas on a device ------------------------------------------------------------

namespace {

// Runs the canvas the overlays use by default on a real frame, and resets the draw state
// afterwards so that what a test set does not reach the next.
class AudioDebugDefaultCanvas : public BackEndFrame {
protected:
    void TearDown() override {
        Draw_ResetState();
        BackEndFrame::TearDown();
    }
};

TEST_F(AudioDebugDefaultCanvas, DrawsWithTheDebugOverlaysTextAndRectanglesInItsColours) {
    DebugOverlay_Init();
    const AudioDebugCanvas canvas = AudioDebug_DefaultCanvas();
    Clear(0);
    // The two squares touch at x = 8, and the pixels read below are at their centres, so rounding
    // at an edge cannot change the result.
    canvas.drawRect(0, 0, 8, 8, 0xFFFF0000u); // red, 0xAARRGGBB
    canvas.drawRect(8, 0, 8, 8, 0xFF0000FFu); // blue
    // The canvas takes 0xAARRGGBB while the frame is read back as 0xAABBGGRR, so red and blue
    // appear swapped in these two checks.
    EXPECT_EQ(Pixel(4, 4), 0xFF0000FFu) << "red in the frame's low byte";
    EXPECT_EQ(Pixel(12, 4), 0xFFFF0000u);
    EXPECT_EQ(Draw_GetAlpha(), 1.0f) << "the draw alpha is left as it was";
    EXPECT_EQ(canvas.textWidth("MMM"), DebugOverlay_TextWidth("MMM"));
    // The equality above would also hold if both widths were 0, so the width is checked to be a
    // real one too.
    EXPECT_GT(canvas.textWidth("MMM"), 0);
    EXPECT_EQ(canvas.lineHeight(), DebugOverlay_LineHeight()) << "the overlay font's line";
    Clear(0);
    canvas.printOutlined(4, 20, 0xFF000000u, 0xFFFFFFFFu, "M");
    // Counts pixels of exactly the fill colour around the letter at (4, 20). The black outline
    // does not count, and no pixel of the glyph is fixed, so the test does not depend on the
    // font's shapes.
    int lit = 0;
    for (int y = 16; y < 40; ++y)
        for (int x = 0; x < 24; ++x)
            lit += Pixel(x, y) == 0xFFFFFFFFu;
    EXPECT_GT(lit, 0) << "the text is drawn";
}

// The overlay step draws the audio overlay in window pixels, as it draws
// its own: a world matrix that doubles everything (as a GUI of half the
// window's size leaves the view) moves none of it.
class AudioDebugInTheOverlayStep : public AudioEngineOn<BackEndFrame> {
protected:
    AudioDebugInTheOverlayStep() {
        // Set in the constructor because it runs before SetUp, so the size is in place when the
        // fixture is set up.
        frameWidth = 640;
        frameHeight = 480;
    }
    void TearDown() override {
        g_CommandLine.debugOverlayFlags = 0;
        Draw_ResetState();
        AudioEngineOn<BackEndFrame>::TearDown();
    }
    // Counts over a half-open rectangle, with x1 and y1 left out, and masks the alpha off so that
    // only the colour decides.
    int WhiteIn(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += (Pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
        return n;
    }
};

TEST_F(AudioDebugInTheOverlayStep, TheOverlayIsInWindowPixelsWhateverTheGameLeftSet) {
    DebugOverlay_Init();
    // An opaque black frame means that any white pixel found later was drawn by the overlay.
    Clear(0xFF000000u);
    Matrix doubled;
    Matrix_SetIdentity(doubled);
    // Elements 0 and 5 are the x and y scale of the matrix.
    doubled.m[0] = doubled.m[5] = 2.0f;
    Matrix_Set(MATRIX_WORLD, doubled);
    Audio_SetDebug(true);
    DebugOverlay_Draw();
    EXPECT_GT(WhiteIn(10, 100, 120, 100 + DebugOverlay_LineHeight()), 0) << "\"Audio Debug!\" from (10, 100)";
    // Were the world matrix applied, the heading at (10, 100) would land at (20, 200), inside this
    // area. Drawn in window pixels, the overlay ends above y = 190.
    EXPECT_EQ(WhiteIn(0, 190, 640, 480), 0) << "nothing drawn at twice its place";
    Matrix world;
    Matrix_Get(MATRIX_WORLD, world);
    EXPECT_EQ(world.m[0], 2.0f) << "the game's world matrix is put back";
}

} // namespace
