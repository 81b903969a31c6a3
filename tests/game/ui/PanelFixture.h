// The pop-up panels' test room: the status display's room (GaugeFixture.h)
// with the panels' objects running too, the view moved away from the room's
// corner so that a place relative to the view differs from a room place,
// and the placed pause screen standing still with its variables set by name.
// Panels are made by the test with `instance_create_depth`, as their
// creators make them.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "GaugeFixture.h"
#include "game/system/game_values.h"

class PanelTest : public GaugeTest {
protected:
    static constexpr double kViewX = 1280, kViewY = 4320;

    bool Runs(const std::string& name) const override {
        static const std::set<std::string> panels = {
            "ui_sprite_font_ob", "ui_sprite_font_ob2",      "ui_sprite_font_ob3", "ui_sprite_font_ob4",
            "get_a_weapon_ob",   "story_dice_ob",           "enemy_status_ob",    "raster_effect",
            "skill_black_feed",  "level_up_down_status_ob",
        };
        return GaugeTest::Runs(name) || panels.count(name) > 0;
    }

    void SetUp() override {
        GaugeTest::SetUp();
        if (HasFatalFailure()) return;
        scroll = One("scroll");
        ASSERT_NE(scroll, nullptr) << "the stage room places the pause screen";
        for (const char* name : {"pause_count", "quit_mode", "status_span"})
            game.Set(scroll, name, N(0));
        MoveView(ViewLeft(), ViewTop());
        game.Frame(); // the status display takes the view's corner in its Draw
        ASSERT_EQ(G("xx"), ViewLeft());
        ASSERT_EQ(G("yy"), ViewTop());
        game.calls.clear();
    }

    // Where the test puts the view.
    virtual double ViewLeft() const { return kViewX; }
    virtual double ViewTop() const { return kViewY; }
    void MoveView(double x, double y) {
        B("camera_set_view_pos", {game.Get(gauge, "view_camera", 0), N(x), N(y)});
    }
    // A panel made as its creators make it, with its variables set after.
    CInstance* Panel(int32_t object, double x, double y, double depth,
                     std::initializer_list<std::pair<const char*, ScriptValue>> values = {}) {
        CInstance* made = Make(object, x, y, depth);
        for (const auto& v : values)
            game.Set(made, v.first, v.second);
        return made;
    }
    double V(CInstance* instance, const char* name, int32_t index = -1) {
        return Num(game.Get(instance, name, index));
    }
    // Frames until no instance of the object is left (at most `limit`).
    int32_t FramesUntilGone(const char* object, int32_t limit) {
        int32_t frames = 0;
        while (Count(object) > 0 && frames < limit) {
            game.Frame();
            ++frames;
        }
        return frames;
    }
    // The logged calls of one built-in since the last look whose first
    // argument is `first`, as number lists.
    std::vector<std::vector<double>> Args(const char* name, double first) {
        std::vector<std::vector<double>> out;
        for (const GameHarness::BuiltinCall& c : Calls(name)) {
            if (c.args.empty() || Num(c.args[0]) != first) continue;
            std::vector<double> a;
            for (const ScriptValue& v : c.args)
                a.push_back(Num(v));
            out.push_back(a);
        }
        return out;
    }

    CInstance* scroll = nullptr;
};

// A coarse picture of what a panel added to the frame: the rectangle at
// (x, y) of w x h view pixels cut into cells of 8 x 8, '#' where some pixel
// differs between the frame without the panel and the frame with it, '.'
// elsewhere. The captures may be the view scaled up to the window.
inline std::string PanelCells(const GameHarness::Capture& before, const GameHarness::Capture& after,
                              int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t scale = after.width / 640;
    const int32_t cell = 8 * scale;
    std::string out;
    for (int32_t cy = y * scale; cy + cell <= (y + h) * scale; cy += cell) {
        for (int32_t cx = x * scale; cx + cell <= (x + w) * scale; cx += cell) {
            char mark = '.';
            for (int32_t py = cy; py < cy + cell && mark == '.'; ++py)
                for (int32_t px = cx; px < cx + cell; ++px) {
                    const size_t at = (static_cast<size_t>(py) * static_cast<size_t>(after.width) +
                                       static_cast<size_t>(px)) *
                                      4;
                    if (before.rgba[at] != after.rgba[at] || before.rgba[at + 1] != after.rgba[at + 1] ||
                        before.rgba[at + 2] != after.rgba[at + 2]) {
                        mark = '#';
                        break;
                    }
                }
            out += mark;
        }
        out += '\n';
    }
    return out;
}
