// The screen effects that take over the room's main view: the window
// stretch sends view 0 into a picture of its own and lays it over the GUI
// rectangle, clearing the GUI target once more after the window's size
// changed; the motion blur lays a magnified copy of it about the heroine
// and keeps view 1's camera on view 0's; the screen noise freezes a
// picture of the view or filters it live, holds the game paused for as long
// as its owner means it to, and frees its pictures when it ends.
#include <algorithm>
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "support/BaselineFile.h"

namespace {

using vsl::Real;

class ScreenEffects : public EffectTest {
protected:
    void PrepareEnemies() override {
        game.LogCalls({"surface_create", "surface_free", "draw_clear_alpha", "draw_surface_stretched", "draw_set_alpha",
                       "draw_rectangle", "audio_play_sound", "shader_set", "draw_surface_ext",
                       "draw_sprite", "draw_sprite_ext", "draw_surface_part",
                       "sprite_create_from_surface", "sprite_delete", "draw_sprite_pos", "layer_set_visible",
                       "layer_x"});
        // The harness has no window: its size is the test's.
        game.StandInOver("window_get_width", [this](int, const ScriptValue*) { return Real(m_window[0]); });
        game.StandInOver("window_get_height", [this](int, const ScriptValue*) { return Real(m_window[1]); });
    }
    double m_window[2] = {1280, 720};
    // The surface view 0 is drawn into; -1 means it goes straight to the screen. The tests use it
    // to tell whether an effect has taken the view over or given it back.
    double ViewSurface() { return Num(B("view_get_surface_id", {Real(0)})); }
    // The calls of one frame, as text (the window's stand-ins left out).
    std::vector<std::string> FrameCalls() {
        // Emptied before the frame, so calls the test made itself, such as a surface_free between
        // two frames, do not show up in the result. The tests compare whole lists, which checks
        // the order of the calls and that nothing else was logged.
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
    // The creation makes no surface; the first frame does, which is why surface_create leads the
    // first list and is missing from the second.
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
    // The surface was freed behind the effect's back while its variable still held the id. The
    // effect has to notice that the surface no longer exists, since the id alone looks valid, and
    // it has to redirect view 0 as well, or the view would stay tied to the freed one.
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
    // The sizes follow on from one another: wider alone, then taller alone, then both back to the
    // start. Each is a change from the size before, so a test of width only, or a comparison with
    // the first size ever seen, would miss one of them.
    for (const Case c : {Case{w + 320, h}, Case{w + 320, h + 180}, Case{w, h}}) {
        m_window[0] = c.w;
        m_window[1] = c.h;
        // One clear belongs to every frame and the second to the frame that finds the new size.
        // The picture is laid over 640 x 360 whatever the window measures, because the GUI
        // rectangle does not change with it.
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
    // View 1's camera begins at (500, 400) and view 0's stands at (1000, 200), so finding view 1
    // at view 0's position proves that the effect moved it. The base SetUp may stop on a fatal
    // failure, which does not end this function by itself; hence the check before anything is
    // built on it.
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
    // The heroine stands 212 below the view's corner, and a point 32 above her is at 180, half of
    // the view's 360; across, 320 is half of 640. Magnifying about that point therefore spreads
    // the growth equally to both sides. About her own position the vertical shift would be 28.8 x
    // 212 / 360, nearly 17, and not 14.4.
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
    // The plain picture goes down first and the magnified one over it at alpha 0.4, so the order
    // decides which is seen through. The alpha goes back to 1 at the end because it is a drawing
    // state that would carry over to whatever is drawn next.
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
    // Comparing the first call is enough here: the black fill would come before the picture if it
    // were repeated.
    EXPECT_EQ(FrameCalls().front(), "draw_surface_stretched(" + id + ",0,0,1920,1080)");
}

TEST_F(MotionBlur, OffOrReturningSendsViewZeroBackToTheScreenEveryFrame) {
    struct Case {
        double slowRed, slow;
        bool drawn;
    };
    // The first case has no strength left, the second a negative one; both draw nothing. The third
    // still has strength 1 with slow already at 0, so the last picture goes on being drawn
    // although view 0 is back on the screen.
    for (const Case c : {Case{0, 1, false}, Case{-2, 0, false}, Case{1, 0, true}}) {
        Put(n.player, "slow_red", 10);
        CInstance* b = Make(obj_motion_blur, 0, 0);
        game.Frame();
        // The blur has to have taken view 0 first, or finding -1 afterwards would prove nothing.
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
        // The surface and view 0's target are handed back by the test, so the next case starts
        // with view 0 on the screen and no picture left over.
        B("surface_free", {Real(Of(b, "stretch_s"))});
        B("view_set_surface_id", {Real(0), Real(-1)});
    }
}

// The status display's picture and the pause screen's as their owners
// leave them: none made, the pause screen closed.
class ScreenNoise : public ScreenEffects {
protected:
    void SetUp() override {
        ScreenEffects::SetUp();
        if (HasFatalFailure()) return;
        Put(n.gauge, "gui_surface", -1);
        Put(n.scroll, "pause_count", 0);
        Put(n.scroll, "scroll_surf", -1);
        Put(n.scroll, "scroll_surf2", -1);
    }
    // The mode is written after the creation has run, so the creation cannot depend on it. What
    // differs between the modes, such as the start sound and the release of the pause, is decided
    // at the first Draw.
    CInstance* Noise(double mode) {
        CInstance* e = Make(obj_surface_noiz_effect, 0, 0);
        Put(e, "noiz_mode", mode);
        return e;
    }
    // Reads the pause flag. In this class and those derived from it the name hides the fixture's
    // Paused(n), which runs a pause of n frames.
    double Paused() { return Of(n.input, "outpause"); }
    // The surfaces made and freed since the last call.
    std::vector<std::string> Surfaces(const std::vector<std::string>& calls) {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind("surface_", 0) == 0) out.push_back(c);
        return out;
    }
};

TEST_F(ScreenNoise, StartSoundAndPauseFollowTheModeAtTheFirstDraw) {
    struct Case {
        double mode;
        const char* sound; // nullptr: none
        double pausedAfterFirstDraw;
    };
    // Modes 0 and 1 play a sound and keep the game paused. Modes 2 and 3 are silent and let go of
    // the pause in their first Draw, although the creation had set it for them too.
    for (const Case c : {Case{0, "audio_play_sound(216,10,0)", 1}, Case{1, "audio_play_sound(217,10,0)", 1},
                         Case{2, nullptr, 0}, Case{3, nullptr, 0}}) {
        CInstance* e = Noise(c.mode);
        const int32_t id = e->id;
        EXPECT_EQ(Paused(), 1) << "held from the creation";
        EXPECT_EQ(Of(e, "depth"), -600);
        const std::vector<std::string> calls = FrameCalls();
        int32_t sounds = 0;
        for (const std::string& call : calls)
            if (call.rfind("audio_play_sound", 0) == 0) {
                ++sounds;
                // A call that arrives where no sound is due is compared with an empty text and so
                // fails with the call shown.
                EXPECT_EQ(call, c.sound ? c.sound : "") << c.mode;
            }
        EXPECT_EQ(sounds, c.sound ? 1 : 0) << c.mode;
        EXPECT_EQ(Paused(), c.pausedAfterFirstDraw) << c.mode;
        EXPECT_EQ(ViewSurface(), Of(e, "capture_s")) << "view 0 held in the capture from the next pass";
        // Switches to a mode that has a start sound, and to a different one than before, so a
        // sound tied to the mode and not to the first Draw would be heard in the next frame.
        Put(e, "noiz_mode", c.mode == 0 ? 1 : 0);
        for (const std::string& call : FrameCalls())
            EXPECT_NE(call.rfind("audio_play_sound", 0), 0u) << "a mode set later plays nothing";
        B("instance_destroy", {Real(id)});
        // The instance is destroyed in mid-run, so the test itself clears the pause and sends view
        // 0 back to the screen. The next case could not otherwise tell its own pause from this
        // one's.
        Put(n.input, "outpause", 0);
        B("view_set_surface_id", {Real(0), Real(-1)});
    }
}

TEST_F(ScreenNoise, FrozenCaptureSpansTheFirstTwoDraws) {
    CInstance* e = Noise(0);
    // The first Draw can only make the surface and send view 0 into it; the view is drawn into it
    // in the next frame, so the picture exists from the second Draw on. That Draw makes the other
    // two surfaces and gives view 0 back.
    const std::vector<std::string> first = Surfaces(FrameCalls());
    EXPECT_EQ(first, (std::vector<std::string>{"surface_create(640,360)"}));
    const double capture = Of(e, "capture_s");
    EXPECT_EQ(ViewSurface(), capture);
    const std::vector<std::string> second = FrameCalls();
    EXPECT_EQ(ViewSurface(), -1) << "back on the screen once the picture is taken";
    EXPECT_EQ(Surfaces(second), (std::vector<std::string>{"surface_create(640,360)", "surface_create(640,360)"}));
    std::vector<std::string> copies;
    for (const std::string& call : second)
        if (call.rfind("shader_set", 0) == 0 || call.rfind("draw_", 0) == 0) copies.push_back(call);
    ASSERT_GE(copies.size(), 1u);
    // The first drawing call of the second frame sets the shader, so the copy is filtered as it is
    // made.
    EXPECT_EQ(copies[0], "shader_set(1)");
    EXPECT_EQ(Surfaces(FrameCalls()), std::vector<std::string>{}) << "made once";
}

TEST_F(ScreenNoise, EndRequestTakesThreeDrawsFreesThePicturesAndEndsThePause) {
    struct Case {
        double mode;
        int32_t drawsBefore;
    };
    // All the counts are at least 3, since the second and third surfaces are made in the second
    // Draw and the test needs all three ids. The two frozen modes are also stopped well before
    // they would end by themselves, at Draws 71 and 35.
    for (const Case c : {Case{2, 5}, Case{3, 5}, Case{0, 10}, Case{1, 3}}) {
        CInstance* e = Noise(c.mode);
        const int32_t id = e->id;
        game.Frames(c.drawsBefore);
        // The ids are noted now because the instance and its variables are gone by the time the
        // frees are checked.
        std::vector<double> made = {Of(e, "capture_s"), Of(e, "capture_s2"), Of(e, "capture_s3")};
        for (const double s : made)
            ASSERT_GE(s, 0) << c.mode;
        Put(e, "des", 1);
        const std::vector<std::string> first = FrameCalls();
        if (c.mode >= 2) {
            for (const std::string& call : first)
                EXPECT_NE(call.rfind("draw_surface_ext", 0), 0u) << "no filter, no GUI picture: " << call;
        }
        EXPECT_TRUE(Alive(id));
        FrameCalls();
        EXPECT_EQ(ViewSurface(), -1) << c.mode << ": back on the screen at the second Draw";
        EXPECT_TRUE(Alive(id));
        const std::vector<std::string> third = FrameCalls();
        EXPECT_FALSE(Alive(id)) << c.mode;
        EXPECT_EQ(Paused(), 0) << c.mode << ": the pause ends with the instance";
        const std::vector<std::string> freed = Surfaces(third);
        // The order is capture_s2, capture_s, capture_s3, all in the third Draw. View 0 left
        // capture_s one Draw earlier, so no view is still drawing into it when it is freed.
        const std::vector<std::string> expected = {"surface_free(" + std::to_string(static_cast<int>(made[1])) + ")",
                                                   "surface_free(" + std::to_string(static_cast<int>(made[0])) + ")",
                                                   "surface_free(" + std::to_string(static_cast<int>(made[2])) + ")"};
        EXPECT_EQ(freed, expected) << c.mode;
    }
}

TEST_F(ScreenNoise, LiveFilterShowsTheTintedPictureInTheGuiPassEveryFrame) {
    CInstance* e = Noise(2);
    game.Frames(2);
    game.calls.clear();
    game.Frame();
    // Unlike the frozen modes, which let view 0 go in the second Draw, the live filter needs a new
    // picture for each frame and so keeps the view in capture_s.
    EXPECT_EQ(ViewSurface(), Of(e, "capture_s"));
    // (surface, colour) of each draw_surface_ext, in order.
    std::vector<std::pair<double, double>> laid;
    for (const GameHarness::BuiltinCall& c : game.calls)
        if (c.name == "draw_surface_ext") laid.emplace_back(Num(c.args[0]), Num(c.args[6]));
    // The tint is applied once, when capture_s2 is drawn. The result, capture_s3, is laid with
    // 16777215, which is white and leaves the colours as they are; a tint there would colour the
    // picture twice.
    const std::vector<std::pair<double, double>> expected = {{Of(e, "capture_s2"), Of(e, "col")},
                                                             {Of(e, "capture_s3"), 16777215}};
    EXPECT_EQ(laid, expected) << "the filtered picture tinted with col, then the result over the screen";
    EXPECT_EQ(Of(e, "line_count"), 3);
}

// The frozen sequences, Draw by Draw, with the view's corner at (100, 50).
class FrozenNoise : public ScreenNoise {
protected:
    struct DrawRecord {
        std::vector<GameHarness::BuiltinCall> calls;
        double burePlus = 0, bureSecond = 0, col = 0;
    };
    std::vector<DrawRecord> Run(double mode, int32_t draws) {
        View(100, 50);
        CInstance* e = Noise(mode);
        const int32_t id = e->id;
        std::vector<DrawRecord> out;
        for (int32_t d = 1; d <= draws; ++d) {
            game.calls.clear();
            game.Frame();
            DrawRecord r;
            // Only the draw_ calls are kept, so shaders and surfaces do not shift the positions at
            // which the tests look up a call.
            for (const GameHarness::BuiltinCall& c : game.calls)
                if (c.name.rfind("draw_", 0) == 0) r.calls.push_back(c);
            // Once the effect has ended there is nothing to read, and the record keeps its zeros.
            // The calls are stored even then, which lets a test show that nothing more is drawn.
            if (Alive(id)) {
                r.burePlus = Of(e, "bure_plus");
                r.bureSecond = Of(e, "bure_second");
                r.col = Of(e, "col");
            }
            out.push_back(r);
        }
        return out;
    }
    static std::vector<std::string> Names(const DrawRecord& r) {
        std::vector<std::string> names;
        for (const GameHarness::BuiltinCall& c : r.calls)
            names.push_back(c.name);
        return names;
    }
    static const std::vector<std::string>& BlackAlone() {
        static const std::vector<std::string> names = {"draw_rectangle"};
        return names;
    }
};

TEST_F(FrozenNoise, ModeZeroRollsThePictureThroughItsKeyFramesAndEndsAtDraw71) {
    // One Draw more than the effect lasts, so that the last record shows the frame after its end.
    // Draw d is at index d - 1.
    const std::vector<DrawRecord> draws = Run(0, 72);
    const double tint = 118 + 231 * 256 + 172 * 65536;
    EXPECT_EQ(Names(draws[0]), BlackAlone()) << "Draw 1: no copies yet";
    EXPECT_EQ(Names(draws[70]), BlackAlone()) << "Draw 71: the copies just freed";
    EXPECT_TRUE(draws[71].calls.empty()) << "gone after Draw 71";
    EXPECT_EQ(Paused(), 0) << "released at the end";
    EXPECT_EQ(ViewSurface(), -1);
    // The black rectangle reaches one pixel past the view on the sides checked: from 100 - 1 to
    // 100 + 640 + 1 across, and down to 50 + 360 + 1.
    EXPECT_EQ(draws[0].calls[0].args[0].real, 99);
    EXPECT_EQ(draws[0].calls[0].args[2].real, 741);
    EXPECT_EQ(draws[0].calls[0].args[3].real, 411);
    // J read off the second copy of the filtered picture, at (x, y + J).
    const auto J = [&](int32_t draw) { return draws[draw - 1].calls[2].args[2].real - 50; };
    struct Key {
        int32_t draw;
        double plus, j, second, col;
    };
    // Two relations hold in these rows: J is bure_plus + 30 and bure_second is the Draw's number
    // less 5. For Draw 45 that is -1 + 30 = 29 and 45 - 5 = 40. The colour changes between the
    // tint and plain white.
    for (const Key k : {Key{30, 179, 209, 25, tint}, Key{45, -1, 29, 40, tint}, Key{50, -31, -1, 45, 16777215},
                        Key{10, 4, 34, 5, 16777215},
                        Key{15, -21, 9, 10, tint}, Key{65, 29, 59, 60, tint}}) {
        EXPECT_EQ(draws[k.draw - 1].burePlus, k.plus) << "Draw " << k.draw;
        EXPECT_NEAR(J(k.draw), k.j, 1e-9) << "Draw " << k.draw;
        EXPECT_EQ(draws[k.draw - 1].bureSecond, k.second) << "Draw " << k.draw;
        EXPECT_EQ(draws[k.draw - 1].col, k.col) << "Draw " << k.draw;
    }
    EXPECT_EQ(draws[69].col, tint) << "the last tint kept after the hold";
    // The line sprites: Draws 2-70, from y + 124 two pixels a Draw.
    for (int32_t d = 1; d <= 71; ++d) {
        std::vector<std::pair<double, double>> lines;
        for (const GameHarness::BuiltinCall& c : draws[d - 1].calls)
            if (c.name == "draw_sprite") lines.emplace_back(c.args[2].real, c.args[3].real);
        if (d == 1 || d == 71) {
            EXPECT_TRUE(lines.empty()) << d;
            continue;
        }
        // Draw 2 puts the lines at 174 and Draw 70 at 310. The two sprites lie side by side, 320
        // apart, which is half the width of the view.
        const double y = 50 + 120 + 2 * d;
        EXPECT_EQ(lines, (std::vector<std::pair<double, double>>{{100, y}, {420, y}})) << "Draw " << d;
    }
}

TEST_F(FrozenNoise, ModeOneShowsTheRoomBetweenItsTwoPhasesAndEndsAtDraw35) {
    const std::vector<DrawRecord> draws = Run(1, 36);
    for (int32_t d = 2; d <= 14; ++d)
        EXPECT_EQ(Names(draws[d - 1]), (std::vector<std::string>{"draw_rectangle", "draw_surface_part",
                                                                 "draw_surface_part"}))
            << "Draw " << d;
    // Nothing at all is drawn at these Draws, not even the black rectangle, so the room shows.
    // That differs from mode 0, which fills the view with black in its first and last Draw.
    for (const int32_t d : {1, 15, 20, 25, 35, 36})
        EXPECT_TRUE(draws[d - 1].calls.empty()) << "Draw " << d;
    for (int32_t d = 26; d <= 34; ++d) {
        const std::vector<std::string> names = Names(draws[d - 1]);
        // The list has to be long enough before its second entry is read, so a shorter one ends
        // the test here.
        ASSERT_EQ(names.size(), 6u) << d;
        EXPECT_EQ(names[1], "draw_surface_ext") << d;
    }
    EXPECT_EQ(Paused(), 0);
    EXPECT_EQ(ViewSurface(), -1);
}

// The vacuum with the front tiles' layer in the room and the status
// display's corner at the tunnel's straight-ahead point.
class Vacuum : public ScreenEffects {
protected:
    void PrepareEnemies() override {
        ScreenEffects::PrepareEnemies();
        game.DrawPixels(); // the pieces are cut from the captured picture
    }
    void SetUp() override {
        ScreenEffects::SetUp();
        if (HasFatalFailure()) return;
        m_front = B("layer_create", {Real(-50), vsl::Text("tile_map1_front")});
        // At 3520 the tunnel does not lean, so the tests that are not about the lean all start
        // from the same straight view.
        View(3520, 0);
    }
    int32_t CallsOf(const char* name) {
        int32_t count = 0;
        for (const GameHarness::BuiltinCall& c : game.calls)
            if (c.name == name) ++count;
        return count;
    }
    // Unpaused frames until the effect's count reaches `count`.
    void ToCount(CInstance* e, double count) {
        // There is no upper limit on the frames, so the effect must be alive and unpaused for the
        // count to rise. If the count is already there, no frame is run.
        while (Of(e, "count") < count)
            game.Frame();
    }
    bool FrontVisible() { return vsl::Truthy(B("layer_get_visible", {m_front})); }
    ScriptValue m_front;
};

TEST_F(Vacuum, PullMovesOnlyTheInteriorPointsTowardTheirTargets) {
    CInstance* e = Make(obj_surface_vacuum_effect, 3520, 0, 550);
    // The creation sets its own depth, whatever depth it was made with: 550 is given and 500 is
    // found.
    EXPECT_EQ(Of(e, "depth"), 500);
    ToCount(e, 20);
    struct Point {
        int32_t index;
        double x0, y0, x, y; // rest and k = 1
    };
    // The points form a grid of 17 columns and 10 rows, 40 pixels apart, numbered row by row.
    // Index 76 is 4 x 17 + 8, so row 4 and column 8, at rest at (320, 160). It is already in line
    // with its target across, so only its y changes.
    const Point points[] = {{18, 40, 40, 97.2, 68.6}, {76, 320, 160, 320, 179.1}, {89, 160, 200, 306.8, 181.7}};
    std::vector<std::pair<double, double>> half;
    for (const Point& p : points)
        half.emplace_back(Of(e, "point_array_x", p.index), Of(e, "point_array_y", p.index));
    ToCount(e, 40);
    for (size_t i = 0; i < 3; ++i) {
        const Point& p = points[i];
        const double x = Of(e, "point_array_x", p.index), y = Of(e, "point_array_y", p.index);
        EXPECT_NEAR(x, p.x, 0.05) << p.index;
        EXPECT_NEAR(y, p.y, 0.05) << p.index;
        // The pull grows evenly with the count and is complete at 40. Point 18 goes from x 40 to
        // 97.2, so at count 20 it must be at (40 + 97.2) / 2 = 68.6.
        EXPECT_NEAR(half[i].first, (p.x0 + x) / 2, 1e-6) << "halfway at count 20: " << p.index;
        EXPECT_NEAR(half[i].second, (p.y0 + y) / 2, 1e-6) << "halfway at count 20: " << p.index;
    }
    // These lie on the edge of the grid: top row, left and right columns and bottom row. They stay
    // at rest, so the picture keeps covering the whole view while its inside is drawn in. Index
    // 152, for one, is 8 x 17 + 16, the right end of row 8.
    for (const int32_t frame : {0, 8, 16, 17, 33, 85, 152, 160, 169}) {
        EXPECT_EQ(Of(e, "point_array_x", frame), frame % 17 * 40) << frame;
        EXPECT_EQ(Of(e, "point_array_y", frame), frame / 17 * 40) << frame;
    }
}

TEST_F(Vacuum, PiecesAreCutOnceThroughAPauseAndReleasedAtCount60) {
    CInstance* e = Make(obj_surface_vacuum_effect, 3520, 0, 550);
    game.calls.clear();
    game.Frames(2);
    ASSERT_EQ(Of(e, "draw_count"), 2);
    EXPECT_FALSE(FrontVisible());
    Paused(5);
    // The 17 x 10 points enclose 16 x 9 cells, and each cell is one piece: 144 sprites.
    EXPECT_EQ(CallsOf("sprite_create_from_surface"), 144) << "once, though the Draw ran again while paused";
    ToCount(e, 59);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Of(e, "count"), 60);
    // As many are deleted as were cut, in the one step that reaches 60. surf_array then holds -1
    // and no longer the pieces, and the following frame deletes nothing more.
    EXPECT_EQ(CallsOf("sprite_delete"), 144);
    EXPECT_EQ(CallsOf("draw_sprite_pos"), 128) << "the tunnel alone";
    EXPECT_EQ(Of(e, "surf_array"), -1);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(CallsOf("sprite_delete"), 0);
}

TEST_F(Vacuum, TunnelLeansWithTheCamera) {
    CInstance* e = Make(obj_surface_vacuum_effect, 3520, 0, 550);
    struct Case {
        double xx, lean;
    };
    // A camera 316 pixels to either side of 3520 already gives the full lean of 0.6. The far
    // positions, 5000 and 0, give the same, so the lean is limited on both sides. One frame is
    // enough for it to follow the camera.
    for (const Case c : {Case{3520, 0}, Case{3836, 0.6}, Case{5000, 0.6}, Case{3204, -0.6}, Case{0, -0.6}}) {
        View(c.xx, 0);
        game.Frame();
        EXPECT_NEAR(Of(e, "x_pos"), c.lean, 1e-9) << c.xx;
    }
}

// From count 100 each Draw raises the rings' speed by 0.0025, from -1 to 1
// in 800 Draws, where it stays: the sums' rounding leaves it a hair below 1,
// which the runtime's comparison counts as 1.
TEST_F(Vacuum, TheRingsSpeedRisesFromCount100ToOneAndStaysThere) {
    CInstance* e = Make(obj_surface_vacuum_effect, 3520, 0, 550);
    ToCount(e, 99);
    EXPECT_EQ(Of(e, "drc_speed"), -1);
    ToCount(e, 500);
    // The tolerance is a little more than one step of 0.0025, so it does not matter whether 400 or
    // 401 Draws have raised the speed by this count.
    EXPECT_NEAR(Of(e, "drc_speed"), 0, 0.003);
    // The speed reaches 1 around count 900. Looking 50 Draws later shows that it stays: without a
    // stop it would have gone on to about 1.125.
    ToCount(e, 950);
    EXPECT_NEAR(Of(e, "drc_speed"), 1, 1e-9);
}

TEST_F(Vacuum, EndsEightyStepsAfterVisionEndAndFreesWhatItMade) {
    CInstance* e = Make(obj_surface_vacuum_effect, 3520, 0, 550);
    const int32_t id = e->id;
    // Ended well before count 60, where the pieces would be released in the normal course. The end
    // itself therefore has to delete the 144 sprites, along with the captured surface, and make
    // the hidden front layer visible again.
    ToCount(e, 10);
    Put(e, "vision_end", 1);
    game.calls.clear();
    EXPECT_EQ(LifeOf(id, 100), 80);
    EXPECT_TRUE(FrontVisible());
    EXPECT_EQ(CallsOf("sprite_delete"), 144) << "the pieces still held at the end";
    EXPECT_EQ(CallsOf("surface_free"), 1);
}

// The split view with views 1 and 2 on cameras of their own, view 0
// hidden, the two layers in the room and scroll at (1000, 500).
class SplitView : public ScreenEffects {
protected:
    void SetUp() override {
        ScreenEffects::SetUp();
        if (HasFatalFailure()) return;
        for (const double view : {1.0, 2.0}) {
            // View 1's camera is at (100, 40) and view 2's at (200, 80). Two different positions
            // are needed to tell for which view a layer was placed.
            const ScriptValue camera = B("camera_create_view", {Real(100 * view), Real(40 * view), Real(640), Real(360)});
            B("view_set_camera", {Real(view), camera});
            B("view_set_visible", {Real(view), Real(1)});
        }
        B("view_set_visible", {Real(0), Real(0)});
        m_bg = Num(B("layer_create", {Real(200), vsl::Text("background")}));
        m_tm = Num(B("layer_create", {Real(150), vsl::Text("tile_map3")}));
        game.Set(n.scroll, "x", Real(1000));
        game.Set(n.scroll, "y", Real(500));
    }
    // The layer placements of one frame: (layer, x) in order.
    std::vector<std::pair<double, double>> Placements() {
        game.calls.clear();
        game.Frame();
        std::vector<std::pair<double, double>> out;
        // A layer has one position for all views, so it has to be moved before each view is drawn.
        // The order of these calls matters as much as their values.
        for (const GameHarness::BuiltinCall& c : game.calls)
            if (c.name == "layer_x") out.emplace_back(Num(c.args[0]), Num(c.args[1]));
        return out;
    }
    double m_bg = -1, m_tm = -1;
};

TEST_F(SplitView, EachViewSeesTheLayersPlacedForItsOwnCamera) {
    CInstance* s = Make(obj_draw_split, 0, 0);
    game.Frame();
    // View 2's camera at scroll - (320, 180).
    const std::vector<std::pair<double, double>> expected = {{m_bg, 100}, {m_tm, 50}, {m_bg, 680}, {m_tm, 340}};
    EXPECT_EQ(Placements(), expected);
    EXPECT_EQ(Num(B("view_get_surface_id", {Real(1)})), Of(s, "view1"));
    EXPECT_EQ(Num(B("view_get_surface_id", {Real(2)})), Of(s, "view2"));
    EXPECT_EQ(Num(B("view_get_surface_id", {Real(3)})), Of(s, "view_temp"));
    EXPECT_EQ(ViewSurface(), -1);
    EXPECT_EQ(Of(s, "draw_count"), 2);
}

TEST_F(SplitView, ArrowKeysMoveTheOffsetOncePerVisibleViewPerFrame) {
    CInstance* s = Make(obj_draw_split, 0, 0);
    game.Frame();
    struct Case {
        int32_t key;
        double dx, dy;
    };
    // The codes are right, left, up and down. Two views are visible and each moves the offset by
    // 1, which makes 2 a frame; the y offset falls for up and rises for down.
    for (const Case c : {Case{39, 2, 0}, Case{37, -2, 0}, Case{38, 0, -2}, Case{40, 0, 2}}) {
        const double x = Of(s, "testx"), y = Of(s, "testy");
        game.PressKey(c.key);
        game.Frame();
        EXPECT_EQ(Of(s, "testx") - x, c.dx) << c.key;
        EXPECT_EQ(Of(s, "testy") - y, c.dy) << c.key;
    }
    const double x = Of(s, "testx");
    // Both keys are held for the same single frame, so the two moves are added up within it and
    // leave testx where it was.
    game.HoldKey(39, game.FrameCount(), game.FrameCount());
    game.HoldKey(37, game.FrameCount(), game.FrameCount());
    game.Frame();
    EXPECT_EQ(Of(s, "testx"), x) << "opposite keys cancel";
}

TEST_F(SplitView, FreesItsThreePicturesWhenItEnds) {
    CInstance* s = Make(obj_draw_split, 0, 0);
    game.Frame();
    const std::vector<double> made = {Of(s, "view_temp"), Of(s, "view1"), Of(s, "view2")};
    game.calls.clear();
    // No frame is run after this: the surfaces are freed while the instance is being destroyed, in
    // the order view_temp, view1, view2.
    B("instance_destroy", {Real(s->id)});
    std::vector<double> freed;
    for (const GameHarness::BuiltinCall& c : game.calls)
        if (c.name == "surface_free") freed.push_back(Num(c.args[0]));
    EXPECT_EQ(freed, made);
}

} // namespace

namespace {

using vsl::Real;

// Coarse golden frames of the screen effects, with the placeholder art and
// the stand-in shader 1: the presented frame in cells of 16 x 12 pixels of
// the 640 x 360 view, each the mean colour of its pixels in four levels a
// channel (red x 16 + green x 4 + blue), kept as baseline files beside the
// tests (KK_RECORD_BASELINE=1 writes them anew).
constexpr char kGoldenLevels[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+/";

std::string GoldenCells(const GameHarness::Capture& c) {
    // A capture that is too small gives a text that matches no baseline, so the comparison fails
    // with a readable reason and the loops below never read past the pixels.
    if (c.width < 640 || c.height < 360) return "no frame";
    // The cells grow with the capture, so a frame of 1280 x 720 gives the same 40 x 30 cells as
    // one of 640 x 360, each then 32 x 24 pixels. The factor is a whole number; a width of 1000
    // would count as 1.
    const int32_t scale = c.width / 640, w = 16 * scale, h = 12 * scale;
    std::string out;
    for (int32_t cy = 0; cy < 30; ++cy) {
        for (int32_t cx = 0; cx < 40; ++cx) {
            int64_t sum[3] = {};
            for (int32_t y = cy * h; y < (cy + 1) * h; ++y)
                for (int32_t x = cx * w; x < (cx + 1) * w; ++x) {
                    const uint8_t* p = &c.rgba[(static_cast<size_t>(y) * static_cast<size_t>(c.width) +
                                                static_cast<size_t>(x)) *
                                               4];
                    for (int32_t k = 0; k < 3; ++k)
                        sum[k] += p[k];
                }
            int32_t level[3];
            // The mean of 0 to 255 is divided by 64 into levels 0 to 3. A cell with means (200,
            // 70, 130) has the levels 3, 1 and 2, so its index is 48 + 4 + 2 = 54, the letter S.
            // So coarse a scale lets small differences in single pixels pass.
            for (int32_t k = 0; k < 3; ++k)
                level[k] = static_cast<int32_t>(sum[k] / (w * h) / 64);
            out += kGoldenLevels[level[0] * 16 + level[1] * 4 + level[2]];
        }
        out += '\n';
    }
    return out;
}

std::string GoldenPath(const char* name) {
    // Found from the asset folder and not from the working directory, so the baselines are the
    // same ones wherever the tests are started.
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/effects/" + name;
}

// Something for the effects to photograph: sprites of the placeholder art
// in a few colours over the view at (vx, vy), on a layer behind the effects.
void GoldenScenery(double vx, double vy) {
    const double sprites[] = {486, 30, 93, 405, 97, 416};
    // At depth 600 the layer lies behind the effects, the vacuum's 500 included, since a higher
    // depth is drawn earlier.
    const ScriptValue layer = EffectTest::B("layer_create", {Real(600), vsl::Text("golden_scenery")});
    int32_t n = 0;
    for (double y = 40; y < 360; y += 80)
        for (double x = 40; x < 640; x += 100) {
            // The loops give 4 rows of 6, and the list has six sprites, so each column repeats one
            // sprite from top to bottom.
            const ScriptValue e = EffectTest::B("layer_sprite_create",
                                                {layer, Real(vx + x), Real(vy + y), Real(sprites[n++ % 6])});
            EffectTest::B("layer_sprite_xscale", {e, Real(2)});
            EffectTest::B("layer_sprite_yscale", {e, Real(1.5)});
        }
}

class NoisePicture : public FrozenNoise {
protected:
    void PrepareEnemies() override {
        FrozenNoise::PrepareEnemies();
        // The golden frame is made from real pixels, so drawing has to be switched on here, in
        // addition to the logging of the parent class.
        game.DrawPixels();
    }
};

TEST_F(NoisePicture, ModeZeroAtDraw30KeepsItsGoldenFrame) {
    View(100, 50);
    GoldenScenery(100, 50);
    CInstance* e = Noise(0);
    game.Frames(30);
    // The same value as in the key frames for Draw 30. If the sequence is at another Draw, the
    // test stops here and does not compare, or record, the wrong picture.
    ASSERT_EQ(Of(e, "bure_plus"), 179) << "Draw 30";
    const std::string cells = GoldenCells(game.CaptureFrame());
    ExpectBaselineFile(GoldenPath("noise_mode0_draw30.txt"), cells, "cells of 16 x 12 pixels");
}

// In the Draw that takes the picture, view 0 is still drawn into
// capture_s: the picture is not drawn back into itself, which the device
// refuses with its "bailing" line; from the next Draw on it is.
TEST_F(NoisePicture, ModeZeroNeverDrawsItsPictureIntoItself) {
    // Static, so the two lambdas below can write to it without capturing anything. It also
    // outlives the test body, and is emptied because a repeated run would find the old text in it.
    static std::string printed;
    printed.clear();
    Graphics_SetOutput([](const char* t) { printed += t; }, [](const char* t) { printed += t; });
    View(100, 50);
    GoldenScenery(100, 50);
    CInstance* e = Noise(0);
    std::vector<int32_t> selfDraws;
    for (int32_t draw = 1; draw <= 5; ++draw) {
        game.calls.clear();
        game.Frame();
        int32_t n = 0;
        // Argument 0 is the surface being drawn. capture_s is the target of view 0 as well, so a
        // match counts as drawing into itself for as long as the view still goes there.
        for (const GameHarness::BuiltinCall& c : game.calls)
            if (c.name == "draw_surface_ext" && c.args[0].real == Of(e, "capture_s")) ++n;
        selfDraws.push_back(n);
    }
    // The output goes to functions that drop it before the checks run, so nothing printed later is
    // added to the text.
    Graphics_SetOutput([](const char*) {}, [](const char*) {});
    EXPECT_EQ(selfDraws, (std::vector<int32_t>{0, 0, 2, 2, 2})) << "the picture's own two draws, from Draw 3";
    EXPECT_EQ(printed.find("bailing"), std::string::npos) << printed;
}

TEST_F(Vacuum, AtCount20ItKeepsItsGoldenFrame) {
    // The scenery has to be in the room before the effect runs, because the pieces are cut from
    // the picture taken in its first frames.
    GoldenScenery(3520, 0);
    CInstance* e = Make(obj_surface_vacuum_effect, 3520, 0, 550);
    ToCount(e, 20);
    // ToCount stops at 20 or beyond; the baseline belongs to exactly 20, where the points are
    // halfway to their targets.
    ASSERT_EQ(Of(e, "count"), 20);
    const std::string cells = GoldenCells(game.CaptureFrame());
    ExpectBaselineFile(GoldenPath("vacuum_count20.txt"), cells, "cells of 16 x 12 pixels");
}

} // namespace
