// The runner states that a built-in variable (or a setter built-in) and
// another area of the runner both reach, in the running game: each is set
// as a game script sets it and its user acts on it (the room draw, game
// save, the action built-ins, the font code, the frame clock), and each is
// changed the way the engine changes it (a load, a restart, the owner's own
// built-in) and read back through the variable. A state kept in two places
// fails one of the two halves.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/Timing.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "support/GameHarness.h"
#include "support/NamedCallSupport.h"

namespace {

using namedcall::R;
using namedcall::S;

// The loaded game has registered every family.
void Registered() {}
// A built-in called by name, as compiled game code calls it; a runtime
// error it raises is a failure.
ScriptValue Call(const char* name, std::vector<ScriptValue> args) {
    return namedcall::Caller<Registered>::Call(name, std::move(args));
}

// The runner's own record that opens a save, as game_save_buffer wrote it.
struct SavedRunnerState {
    int32_t transitionKind = 0, score = 0, lives = 0, cursorSprite = 0;
    bool showScore = false, scoreCaptionChanged = false, showLives = false, showHealth = false;
    std::string captionScore, captionLives, captionHealth;
    double health = 0;
};

constexpr int32_t kTransitionKindAt = 16; // after the marker, game id, room and pending room

class RunnerStateGame {
public:
    RunnerStateGame() {
        game.DrawPixels();
        loaded = game.LoadGame(GameHarness::GameFile());
        // An opaque sprite of a colour the game's own picture does not have,
        // for the cursor.
        std::vector<uint32_t> pixels(kCursor * kCursor, 0xFF7AC513u);
        cursorSprite = Sprite_AddFromPixels(pixels.data(), kCursor, kCursor, 1, 0, 0);
        game.MouseAt(kMouseX, kMouseY, 0, 1 << 30);
    }

    double Real(const char* variable) {
        const ScriptValue v = game.GetGlobal(variable);
        EXPECT_EQ(v.Kind(), VALUE_REAL) << variable;
        return v.real;
    }
    std::string Text(const char* variable) { return namedcall::Text(game.GetGlobal(variable)); }
    void Set(const char* variable, const ScriptValue& value) { game.SetGlobal(variable, value); }

    // A save made now into a buffer of its own; answers the buffer.
    int32_t SaveNow() {
        const int32_t buffer = Buffer_Create(256, 1, 1);
        Call("game_save_buffer", {R(buffer)});
        return buffer;
    }
    SavedRunnerState Saved() {
        const int32_t buffer = SaveNow();
        IBuffer* b = Buffer_Get(buffer);
        SavedRunnerState s;
        b->Seek(0, 0);
        auto s32 = [b] {
            b->Read(BUFFER_S32, &b->value);
            return static_cast<int32_t>(ScriptValue_ToReal(&b->value));
        };
        auto text = [b] {
            char* t = b->ReadString();
            std::string out = t != nullptr ? t : "(none)";
            CString_Free(t);
            return out;
        };
        for (int i = 0; i < 4; ++i)
            s32(); // marker, game id, room, pending room
        s.transitionKind = s32();
        s.score = s32();
        s.showScore = s32() != 0;
        s.scoreCaptionChanged = s32() != 0;
        s.captionScore = text();
        s.lives = s32();
        s.showLives = s32() != 0;
        s.captionLives = text();
        b->Read(BUFFER_F64, &b->value);
        s.health = ScriptValue_ToReal(&b->value);
        s.showHealth = s32() != 0;
        s.captionHealth = text();
        s.cursorSprite = s32();
        Buffer_Delete(buffer);
        return s;
    }
    // Loads the save in the buffer from its start (applied as the next step
    // begins) and runs that frame.
    void Load(int32_t buffer) {
        Call("buffer_seek", {R(buffer), R(0), R(0)});
        Call("game_load_buffer", {R(buffer)});
        game.Frame();
        Buffer_Delete(buffer);
    }
    // A load as the engine makes it: the variable set, the game saved, the
    // variable set again and the save loaded.
    void LoadAfterSetting(const char* variable, const ScriptValue& saved, const ScriptValue& meanwhile) {
        Set(variable, saved);
        const int32_t save = SaveNow();
        Set(variable, meanwhile);
        Load(save);
    }
    // game_restart: the next frame ends with the restart, and one more runs
    // the game started again.
    void Restart() {
        Call("game_restart", {});
        game.Frame();
        game.Frame();
    }

    // Runs a frame: whether the cursor sprite's colour lies at the mouse in
    // the frame it presents.
    bool CursorDrawn() {
        game.Frame();
        const GameHarness::Capture c = game.CaptureFrame();
        const int x = kMouseX + kCursor / 2, y = kMouseY + kCursor / 2;
        if (c.width <= x || c.height <= y) {
            ADD_FAILURE() << "the frame is " << c.width << " x " << c.height;
            return false;
        }
        const uint8_t* p = &c.rgba[(static_cast<size_t>(y) * c.width + x) * 4];
        return p[0] == 0x13 && p[1] == 0xC5 && p[2] == 0x7A;
    }

    static constexpr int kCursor = 8, kMouseX = 40, kMouseY = 30;
    GameHarness game;
    bool loaded = false;
    int32_t cursorSprite = -1;
};

struct StateCase {
    const char* state;
    // Set through the script; its user acts on it.
    std::function<void(RunnerStateGame&)> script;
    // Changed by the engine; the variable reads the change.
    std::function<void(RunnerStateGame&)> engine;
};

const StateCase kCases[] = {
    {"caption_score, caption_lives, caption_health",
     [](RunnerStateGame& g) {
         // The start values are what the variables read and a save writes.
         EXPECT_EQ(g.Text("caption_score"), "Score: '");
         EXPECT_EQ(g.Text("caption_lives"), "Lives: ");
         EXPECT_EQ(g.Text("caption_health"), "Health: ");
         SavedRunnerState s = g.Saved();
         EXPECT_EQ(s.captionScore, "Score: '");
         EXPECT_EQ(s.captionLives, "Lives: ");
         EXPECT_EQ(s.captionHealth, "Health: ");
         g.Set("caption_lives", S("Hearts: "));
         EXPECT_EQ(g.Saved().captionLives, "Hearts: ");
     },
     [](RunnerStateGame& g) {
         g.LoadAfterSetting("caption_health", S("Saved: "), S("Later: "));
         EXPECT_EQ(g.Text("caption_health"), "Saved: ");
     }},
    {"score",
     [](RunnerStateGame& g) {
         g.Set("score", R(7));
         EXPECT_EQ(g.Saved().score, 7);
         EXPECT_EQ(Call("action_if_score", {R(7), R(0)}).real, 1.0) << "the action library's score";
     },
     [](RunnerStateGame& g) {
         g.LoadAfterSetting("score", R(12), R(3));
         EXPECT_EQ(g.Real("score"), 12);
         g.Restart();
         EXPECT_EQ(g.Real("score"), 0) << "a restart starts the score at 0";
     }},
    {"lives",
     [](RunnerStateGame& g) {
         g.Set("lives", R(4));
         EXPECT_EQ(g.Saved().lives, 4);
         EXPECT_EQ(Call("action_if_life", {R(4), R(0)}).real, 1.0) << "the action library's lives";
     },
     [](RunnerStateGame& g) {
         g.LoadAfterSetting("lives", R(5), R(2));
         EXPECT_EQ(g.Real("lives"), 5);
         g.Restart();
         EXPECT_EQ(g.Real("lives"), -1) << "a restart starts the lives at -1";
     }},
    {"health",
     [](RunnerStateGame& g) {
         g.Set("health", R(40.5));
         EXPECT_EQ(g.Saved().health, 40.5);
         EXPECT_EQ(Call("action_if_health", {R(40.5), R(0)}).real, 1.0) << "the action library's health";
     },
     [](RunnerStateGame& g) {
         g.LoadAfterSetting("health", R(62), R(1));
         EXPECT_EQ(g.Real("health"), 62);
     }},
    {"show_score, show_lives, show_health",
     [](RunnerStateGame& g) {
         g.Set("show_score", R(0));
         g.Set("show_lives", R(1));
         g.Set("show_health", R(1));
         const SavedRunnerState s = g.Saved();
         EXPECT_FALSE(s.showScore);
         EXPECT_TRUE(s.scoreCaptionChanged) << "every write of show_score marks the score caption changed";
         EXPECT_TRUE(s.showLives);
         EXPECT_TRUE(s.showHealth);
     },
     [](RunnerStateGame& g) {
         g.LoadAfterSetting("show_lives", R(0), R(1));
         EXPECT_EQ(g.Real("show_lives"), 0);
     }},
    {"cursor_sprite",
     [](RunnerStateGame& g) {
         EXPECT_FALSE(g.CursorDrawn()) << "no cursor sprite yet";
         g.Set("cursor_sprite", R(g.cursorSprite));
         EXPECT_TRUE(g.CursorDrawn()) << "the room draw draws the cursor sprite at the mouse";
         EXPECT_EQ(g.Saved().cursorSprite, g.cursorSprite);
     },
     [](RunnerStateGame& g) {
         g.LoadAfterSetting("cursor_sprite", R(g.cursorSprite), R(-1));
         EXPECT_EQ(g.Real("cursor_sprite"), g.cursorSprite);
         EXPECT_TRUE(g.CursorDrawn()) << "the loaded cursor sprite is drawn";
         g.Restart();
         EXPECT_EQ(g.Real("cursor_sprite"), -1) << "a restart takes the cursor sprite away";
         EXPECT_FALSE(g.CursorDrawn());
     }},
    {"transition_kind",
     [](RunnerStateGame& g) {
         g.Set("transition_kind", R(3));
         EXPECT_EQ(g.Real("transition_kind"), 0) << "room transitions do not run";
         EXPECT_EQ(g.Saved().transitionKind, 0);
     },
     [](RunnerStateGame& g) {
         // A save that holds another kind (one this runner never writes).
         const int32_t save = g.SaveNow();
         Buffer_Get(save)->Seek(0, kTransitionKindAt);
         ScriptValue kind = R(3);
         Buffer_Get(save)->Write(BUFFER_S32, &kind);
         g.Load(save);
         EXPECT_EQ(g.Real("transition_kind"), 3);
         g.Restart();
         EXPECT_EQ(g.Real("transition_kind"), 0) << "a restart starts the transition kind at 0";
     }},
    {"font_texture_page_size",
     [](RunnerStateGame& g) {
         g.Set("font_texture_page_size", R(512));
         EXPECT_EQ(Call("font_get_dynamic_texture_size", {}).real, 512) << "the font code's glyph page size";
     },
     [](RunnerStateGame& g) {
         Call("font_set_dynamic_texture_size", {R(256)});
         EXPECT_EQ(g.Real("font_texture_page_size"), 256);
         Call("font_set_dynamic_texture_size", {R(1024)});
     }},
    {"room_speed",
     [](RunnerStateGame& g) {
         g.Set("room_speed", R(45));
         EXPECT_EQ(g_GameClock.GetSpeed(), 45) << "the frame clock steps at that speed";
     },
     [](RunnerStateGame& g) {
         Call("game_set_speed", {R(50), R(0)});
         EXPECT_EQ(g.Real("room_speed"), 50);
         Call("game_set_speed", {R(60), R(0)});
     }},
};

TEST(RunnerState, EachStateHasOneStoreThatTheScriptTheEngineAndItsUsersRead) {
    RunnerStateGame g;
    ASSERT_TRUE(g.loaded);
    g.game.Frames(2);
    for (const StateCase& c : kCases) {
        SCOPED_TRACE(c.state);
        c.script(g);
        c.engine(g);
    }
}

} // namespace
