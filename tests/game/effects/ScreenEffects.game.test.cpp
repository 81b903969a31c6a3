// The screen effects that take over the room's main view: the window
// stretch sends view 0 into a picture of its own and lays it over the GUI
// rectangle, clearing the GUI target once more after the window's size
// changed.
#include <string>
#include <vector>

#include "EffectFixture.h"

namespace {

using vsl::Real;

class ScreenEffects : public EffectTest {
protected:
    void PrepareEnemies() override {
        game.LogCalls({"surface_create", "surface_free", "draw_clear_alpha", "draw_surface_stretched"});
        // The harness has no window: its size is the test's.
        game.StandInOver("window_get_width", [this](int, const ScriptValue*) { return Real(m_window[0]); });
        game.StandInOver("window_get_height", [this](int, const ScriptValue*) { return Real(m_window[1]); });
    }
    double m_window[2] = {1280, 720};
    double ViewSurface() { return Num(B("view_get_surface_id", {Real(0)})); }
    // The calls of one frame, as text (the window's stand-ins left out).
    std::vector<std::string> FrameCalls() {
        game.calls.clear();
        game.Frame();
        std::vector<std::string> out;
        for (const GameHarness::BuiltinCall& c : game.calls)
            if (c.name.rfind("window_", 0) != 0) out.push_back(c.Text());
        return out;
    }
};

TEST_F(ScreenEffects, StretchMakesItsPictureOnceAndLaysItOverTheGuiRectangle) {
    ASSERT_EQ(ViewSurface(), -1);
    CInstance* s = Make(obj_Stretch_screen, 0, 0);
    EXPECT_EQ(Of(s, "stretch_s"), -1);
    const std::vector<std::string> first = FrameCalls();
    ASSERT_GE(first.size(), 1u);
    EXPECT_EQ(first[0], "surface_create(640,360)");
    const double surface = Of(s, "stretch_s");
    EXPECT_EQ(ViewSurface(), surface) << "view 0 goes into the picture from the next view pass";
    const std::string laid = "draw_surface_stretched(" + std::to_string(static_cast<int>(surface)) + ",0,0,640,360)";
    EXPECT_EQ(first, (std::vector<std::string>{"surface_create(640,360)", "draw_clear_alpha(0,0)", laid}));
    EXPECT_EQ(FrameCalls(), (std::vector<std::string>{"draw_clear_alpha(0,0)", laid})) << "made once";
    EXPECT_EQ(Of(s, "change_resize"), 0);

    // A lost picture is made again and view 0 sent into the new one.
    B("surface_free", {Real(surface)});
    const std::vector<std::string> again = FrameCalls();
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again[0], "surface_create(640,360)");
    EXPECT_EQ(ViewSurface(), Of(s, "stretch_s"));
}

TEST_F(ScreenEffects, StretchClearsTheGuiTargetOnceMoreAfterTheWindowChangesSize) {
    CInstance* s = Make(obj_Stretch_screen, 0, 0);
    game.Frame();
    const std::string laid =
        "draw_surface_stretched(" + std::to_string(static_cast<int>(Of(s, "stretch_s"))) + ",0,0,640,360)";
    const double w = m_window[0], h = m_window[1];
    struct Case {
        double w, h;
    };
    for (const Case c : {Case{w + 320, h}, Case{w + 320, h + 180}, Case{w, h}}) {
        m_window[0] = c.w;
        m_window[1] = c.h;
        EXPECT_EQ(FrameCalls(), (std::vector<std::string>{"draw_clear_alpha(0,0)", "draw_clear_alpha(0,0)", laid}))
            << c.w << " x " << c.h;
        EXPECT_EQ(Of(s, "change_resize"), 0) << "lowered by the GUI pass";
        EXPECT_EQ(Of(s, "temp_window_x"), c.w);
        EXPECT_EQ(Of(s, "temp_window_y"), c.h);
        EXPECT_EQ(FrameCalls(), (std::vector<std::string>{"draw_clear_alpha(0,0)", laid})) << "no further change";
    }
}

} // namespace
