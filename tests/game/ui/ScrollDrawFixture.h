// The stage camera's drawing on the generated game: the camera's test room
// (ScrollFixture.h) with `scroll` visible, so its Draw and GUI events run,
// and the drawing and surface built-ins logged. The save data is as long
// as a run's start leaves it, the heroine stands in stage 0's cell (13, 11)
// and the room's first redraw of the map (its fifth step) is behind.
//
// A test reads what one frame drew: all of it in the order drawn, or only
// what went into one surface (the calls between its surface_set_target and
// the next surface_reset_target).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "ScrollFixture.h"
#include "game/system/game_values.h"

class ScrollDrawTest : public ScrollTest {
protected:
    using Call = GameHarness::BuiltinCall;
    using Calls = std::vector<Call>;

    static std::vector<std::string> Drawing() {
        return {"draw_sprite", "draw_sprite_ext", "draw_surface", "draw_surface_ext", "draw_surface_part_ext",
                "surface_create", "surface_set_target", "surface_reset_target", "draw_clear_alpha",
                "draw_text", "draw_text_transformed", "draw_circle", "draw_set_alpha", "draw_rectangle"};
    }
    void Prepare() override { game.LogCalls(Drawing()); }
    void SetUp() override {
        ScrollTest::SetUp();
        if (HasFatalFailure()) return;
        game.SetGlobal("save_temp", T("#"), 1999);
        Show();
        FollowAt(1000, 180);
        game.Frames(6);
        game.calls.clear();
    }
    // scroll's events run again (the camera's fixture holds its drawing).
    void Show() { game.Set(cam, "visible", N(1)); }

    // The drawing and surface calls of one frame, in the order made.
    Calls Drawn() {
        game.calls.clear();
        game.Frame();
        const std::vector<std::string> drawing = Drawing();
        Calls out;
        for (const Call& c : game.calls)
            if (std::find(drawing.begin(), drawing.end(), c.name) != drawing.end()) out.push_back(c);
        return out;
    }
    // Only those made while the surface was the drawing target.
    static Calls Into(const Calls& all, double surface) {
        Calls out;
        bool in = false;
        for (const Call& c : all) {
            if (c.name == "surface_set_target") {
                in = Num(c.args.at(0)) == surface;
                continue;
            }
            if (c.name == "surface_reset_target") {
                in = false;
                continue;
            }
            if (in) out.push_back(c);
        }
        return out;
    }
    // Those of one built-in (and, when given, with that first argument).
    static Calls Of(const Calls& all, const char* name, double first = kAny) {
        Calls out;
        for (const Call& c : all)
            if (c.name == name && (first == kAny || (!c.args.empty() && Num(c.args[0]) == first))) out.push_back(c);
        return out;
    }
    static constexpr double kAny = -123456;
    // The numbers of a call's arguments (texts read as -999999).
    static std::vector<double> Args(const Call& c) {
        std::vector<double> out;
        for (const ScriptValue& v : c.args)
            out.push_back(Num(v));
        return out;
    }
    static std::vector<std::vector<double>> ArgsOf(const Calls& calls) {
        std::vector<std::vector<double>> out;
        for (const Call& c : calls)
            out.push_back(Args(c));
        return out;
    }

    // A grid cell (column, row) visited or not, in the save data.
    void Visit(double column, double row, bool visited = true) {
        game.SetGlobal("save_temp", T(visited ? "1" : "#"), static_cast<int32_t>(300 + column + 39 * (row - 1)));
    }
    // The map is drawn anew in the next frame: the equipment is applied,
    // which asks the Draw for a redraw in play.
    void AskRedraw() { SetCam("equip_B_done", 1); }
    // The top-left pixel of a grid cell on the map surface.
    static double CellX(double column) { return 125 + 10 * (column - 1); }
    static double CellY(double row) { return 72 + 8 * (row - 1); }
    double Surface(const char* name) { return Cam(name); }
};
