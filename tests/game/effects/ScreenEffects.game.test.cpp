// The screen effects that take over the room's main view: the window
// stretch sends view 0 into a picture of its own and lays it over the GUI
// rectangle, clearing the GUI target once more after the window's size
// changed; the motion blur lays a magnified copy of it about the heroine
// and keeps view 1's camera on view 0's.
#include <string>
#include <vector>

#include "EffectFixture.h"

namespace {

using vsl::Real;

class ScreenEffects : public EffectTest {
protected:
    void PrepareEnemies() override {
        game.LogCalls({"surface_create", "surface_free", "draw_clear_alpha", "draw_surface_stretched", "draw_set_alpha",
                       "draw_rectangle"});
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

// A second camera on view 1, away from view 0's.
class MotionBlur : public ScreenEffects {
protected:
    void SetUp() override {
        ScreenEffects::SetUp();
        if (HasFatalFailure()) return;
        m_camera = B("camera_create_view", {Real(500), Real(400), Real(640), Real(360)});
        B("view_set_camera", {Real(1), m_camera});
        B("view_set_visible", {Real(1), Real(1)});
        View(1000, 200);
        PlayerAt(1320, 412); // 320 right of and 212 below the view's corner
        Put(n.player, "slow", 1);
    }
    double ViewX(double view) { return Num(B("camera_get_view_x", {B("view_get_camera", {Real(view)})})); }
    double ViewY(double view) { return Num(B("camera_get_view_y", {B("view_get_camera", {Real(view)})})); }
    ScriptValue m_camera;
};

TEST_F(MotionBlur, StrengthTenMagnifiesEvenlyAboutThePointAboveTheHeroine) {
    Put(n.player, "slow_red", 10);
    CInstance* b = Make(obj_motion_blur, 0, 0);
    game.Frame();
    const double surface = Of(b, "stretch_s");
    ASSERT_GE(surface, 0);
    EXPECT_EQ(ViewSurface(), surface);
    EXPECT_EQ(ViewX(1), 1000);
    EXPECT_EQ(ViewY(1), 200);
    // s = 1.04: ox = 0.02 W, oy = 0.02 H, the window's centre held.
    const std::string id = std::to_string(static_cast<int>(surface));
    EXPECT_EQ(FrameCalls(), (std::vector<std::string>{"draw_surface_stretched(" + id + ",0,0,1280,720)",
                                                     "draw_set_alpha(0.4)",
                                                     "draw_surface_stretched(" + id + ",-25.6,-14.4,1331.2,748.8)",
                                                     "draw_set_alpha(1)"}));
    // A new window size: the next pass fills the window black first, once.
    m_window[0] = 1920;
    m_window[1] = 1080;
    const std::vector<std::string> resized = FrameCalls();
    ASSERT_GE(resized.size(), 2u);
    EXPECT_EQ(resized[0], "draw_rectangle(0,0,1920,1080,0)");
    EXPECT_EQ(resized[1], "draw_surface_stretched(" + id + ",0,0,1920,1080)");
    EXPECT_EQ(FrameCalls().front(), "draw_surface_stretched(" + id + ",0,0,1920,1080)");
}

TEST_F(MotionBlur, OffOrReturningSendsViewZeroBackToTheScreenEveryFrame) {
    struct Case {
        double slowRed, slow;
        bool drawn;
    };
    for (const Case c : {Case{0, 1, false}, Case{-2, 0, false}, Case{1, 0, true}}) {
        Put(n.player, "slow_red", 10);
        CInstance* b = Make(obj_motion_blur, 0, 0);
        game.Frame();
        ASSERT_GE(ViewSurface(), 0);
        Put(n.player, "slow_red", c.slowRed);
        Put(n.player, "slow", c.slow);
        for (int32_t f = 0; f < 3; ++f) {
            const std::vector<std::string> calls = FrameCalls();
            EXPECT_EQ(ViewSurface(), -1) << c.slowRed << " frame " << f;
            EXPECT_EQ(!calls.empty(), c.drawn) << c.slowRed << ": the last picture drawn while returning";
            EXPECT_EQ(ViewX(1), 1000) << "view 1 follows view 0 whether or not the blur is on";
        }
        B("instance_destroy", {Real(b->id)});
        B("surface_free", {Real(Of(b, "stretch_s"))});
        B("view_set_surface_id", {Real(0), Real(-1)});
    }
}

} // namespace
