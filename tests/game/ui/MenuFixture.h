// The menus' test fixture: the generated game in the front end's folders
// (its own "config.ini" and save slots), a menu made with
// `instance_create_depth` as its openers make it, the neighbours that would
// answer the same keys held inert, and keys pressed for one frame at a
// time the way the window reports them.
//
//   class Setting : public MenuTest {};
//   TEST_F(Setting, ...) {
//       Open(kTitleRoom, {"title_c"});
//       CInstance* menu = Make(obj_game_setting_system, 0, 0, -2000);
//       Tap(kKeyDown);
//   }
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "game/frontend/FrontEndFixture.h"
#include "game/system/object_index.h"

namespace menutest {

using namespace fronttest;
constexpr int32_t kGameOverRoom = 4;
constexpr int32_t kKeyCancel = 'X';

class MenuTest : public FrontEndTest {
protected:
    void Prepare() override {
        G().LogCalls({"audio_play_sound", "audio_master_gain", "window_set_size", "window_set_fullscreen",
                      "room_goto", "surface_create", "surface_free", "shader_set", "draw_surface",
                      "draw_surface_ext", "draw_set_alpha", "draw_text"});
    }
    // The game loaded and in `room`, with `held` objects running no events.
    void Open(int32_t room, std::initializer_list<const char*> held = {}) {
        Load();
        for (const char* name : held)
            G().Inert(name);
        EnterRoom(room);
        G().TakeCalls();
    }
    CInstance* Make(int32_t object, double x = 0, double y = 0, double depth = 0) {
        const ScriptValue id =
            B("instance_create_depth", {vsl::Real(x), vsl::Real(y), vsl::Real(depth), vsl::Real(object)});
        CInstance* made = G().Find(static_cast<int32_t>(gametest::Real(id)));
        EXPECT_NE(made, nullptr);
        return made;
    }
    // The key down for the next frame only, and that frame run. The same
    // key tapped in the frame before is let up for a frame first, or the
    // two taps would be one hold.
    void Tap(int32_t key) {
        if (key == m_lastTap && m_lastTapFrame == G().FrameCount() - 1) G().Frame();
        m_lastTap = key;
        m_lastTapFrame = G().FrameCount();
        G().HoldKey(key, G().FrameCount(), G().FrameCount());
        G().Frame();
    }
    // The key held over the next `frames` frames, which run.
    void Hold(int32_t key, int32_t frames) {
        G().HoldKey(key, G().FrameCount(), G().FrameCount() + frames - 1);
        G().Frames(frames);
    }
    std::vector<std::string> Calls(const char* prefix) { return G().TakeCalls(prefix); }
    void SetGlobalNumber(const char* name, double value, int32_t index = -1) {
        G().SetGlobal(name, vsl::Real(value), index);
    }
    void SetGlobalText(const char* name, const char* value, int32_t index = -1) {
        G().SetGlobal(name, vsl::Text(value), index);
    }
    std::string Text(CInstance* instance, const char* name, int32_t index = -1) {
        return gametest::TextOf(G().Get(instance, name, index));
    }
    // The texts of an array variable.
    std::vector<std::string> Texts(const ScriptValue& array) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < game::ArrayLength(array); ++i) {
            ScriptValue copy = array, element;
            ScriptValue_GetIndexed(&element, &copy, i);
            out.push_back(gametest::TextOf(element));
        }
        return out;
    }
    std::string ConfigPath() { return Save("config.ini"); }

private:
    int32_t m_lastTap = -1;
    int32_t m_lastTapFrame = -10;
};

} // namespace menutest
