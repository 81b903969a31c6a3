// The runner state behind the classic built-in variables (score, lives,
// health, captions, cursor sprite, step counter) with its start values,
// and the debug overlay's timing bars and fps_real. The drawing switch
// (draw_enable_drawevent) is the draw state's own (Graphics_Colour.h), the
// transition kind the room globals' (Room_TransitionKind) and view_current
// the room draw's; Caption_Init gives them their start values with the
// rest.
//
// What must stay true: Caption_Init gives every field its start value, and
// the overlay records at most DEBUG_OVERLAY_MAX_BARS bars per frame.
// g_GameState is the one store of each of its states: their built-in
// variables, the action built-ins, the room draw, game_save and game_load
// and the game's start all read and write these fields and no copy.
#pragma once

#include <cstdint>
#include <string>

struct RunnerGameState {
    std::string captionScore;
    std::string captionLives;
    std::string captionHealth;
    int32_t score = 0;
    int32_t lives = -1;
    double health = 100.0;
    bool showScore = true;
    // Set by every write of show_score and by action_set_caption; saved
    // with the game.
    bool scoreCaptionChanged = false;
    bool showLives = false;
    bool showHealth = false;
    int32_t cursorSprite = -1;
    bool fileSwitch = false;
    // Completed steps since the game started; counted unsigned so a long
    // run wraps instead of overflowing.
    uint32_t stepCounter = 0;
    // The application surface's size as the room draw last made it, which
    // the window's mouse mapping and application_surface_enable read: -1
    // until the first frame's draw makes the surface, where the surface
    // record (Surface_Application, which application_surface reads for
    // the id) holds its start size of 1. The draw writes it from that
    // record before anything reads it.
    int32_t appSurfaceWidth = -1;
    int32_t appSurfaceHeight = -1;
    bool appSurfaceEnabled = true;
    int32_t appSurfaceExtra[3] = {-1, -1, -1};
};

extern RunnerGameState g_GameState;

void Caption_Init();
// The caption texts freed and the header-derived state reset: the game id
// and identifier the header keeps, the application surface (last step of
// an outer-loop pass).
void Caption_Reset();

constexpr int DEBUG_OVERLAY_MAX_BARS = 1024;
constexpr uint32_t BAR_TOTAL = 0xFF000080;
constexpr uint32_t BAR_TIMING_WAIT = 0xFF804040;

struct DebugOverlayBar {
    int64_t start;
    int64_t end;
    uint32_t colour;
    const char* label;
};

void DebugOverlay_BeginFrame();
void DebugOverlay_BeginTiming(uint32_t colour, const char* label);
void DebugOverlay_EndTiming();
// End of a rendered frame: closes the "Total" bar and measures fps_real.
void DebugOverlay_Draw();
// The space the overlay reads its clicks in: a position in window pixels
// of a window w x h scaled to the current room's size, or to the port of
// view 0 when the room shows its views and that view is visible; w and h
// become that size. Without a room the window's own pixels.
void DebugOverlay_ClickSpace(int windowX, int windowY, int* w, int* h, int* x, int* y);
int DebugOverlay_BarCount();
const DebugOverlayBar& DebugOverlay_Bar(int index);
float DebugOverlay_FpsReal();
