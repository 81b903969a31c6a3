// The window's depth-stencil buffer, through the runner program itself on
// data files whose events are bytecode: with the application surface off,
// legacy 3-D drawing straight into the window keeps the nearer face
// whatever the order, as it does in a surface, while a surface made after
// surface_depth_disable(true) has no depth buffer and the later face
// covers; a vector sprite's clip layer clips in the window as in a
// surface; draw_shape_string draws nothing but reads its arguments as a
// draw does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunnerProgram.h"
#include "tools/fixture/FixtureBuilder.h"

namespace {

using runnerprogram::Arg;
using runnerprogram::ScriptText;

constexpr double kGreen = 0x00FF00;
constexpr double kBlue = 0xFF0000;
constexpr double kRed = 0x0000FF;

// One object whose Create is entry 0 and whose Draw is entry 1, placed in a
// 64 x 64 room. The legacy 3-D built-ins belong to the version-1 runtime.
kkfixture::Description Game(const ScriptText& create, const ScriptText& draw) {
    kkfixture::Description d;
    d.header.formatVersion = 17;
    d.header.runtimeMajor = 1;
    d.header.windowWidth = 64;
    d.header.windowHeight = 64;
    d.code = {"vsl_Object_oScene_Create_0", "vsl_Object_oScene_Draw_0"};
    runnerprogram::UseScripts(d, {&create, &draw});
    runnerprogram::OneObjectRoom(d, "oScene", {{0, 0, 0}, {8, 0, 1}}, "rScene", 64, 64, 0, 0);
    return d;
}

// The lines the run printed, without the load's own.
std::vector<std::string> Printed(const std::string& log, const char* prefix) {
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = log.find(prefix, at)) != std::string::npos) {
        const size_t end = log.find('\n', at);
        out.push_back(log.substr(at, end - at));
        at = end;
    }
    return out;
}

// Two blocks over the same pixels, the near green one first, the far blue
// one after it; the camera looks along +z, so small z is near.
void Blocks(ScriptText& s) {
    s.Call("draw_clear", {0})
        .Call("d3d_start", {})
        .Call("d3d_set_projection_ortho", {0, 0, 64, 64, 0})
        .Call("draw_set_colour", {kGreen})
        .Call("d3d_draw_block", {8, 8, 10, 40, 40, 20, -1, 1, 1})
        .Call("draw_set_colour", {kBlue})
        .Call("d3d_draw_block", {20, 8, 100, 52, 40, 110, -1, 1, 1})
        .Call("d3d_end", {});
}

TEST(WindowDepth, ThreeDFacesAreDepthTestedInTheWindowAndInSurfacesThatHaveADepthBuffer) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    ScriptText create;
    create.Call("application_surface_enable", {0});
    ScriptText draw;
    Blocks(draw.Call("$PRINT", {"window "}));
    draw.Print("draw_getpixel", {24, 24});
    for (const char* name : {"deep", "flat"}) {
        if (std::string(name) == "flat") draw.Call("surface_depth_disable", {1});
        draw.Store(name, "surface_create", {64, 64}).Call("surface_set_target", {Arg::Global(name)});
        Blocks(draw);
        draw.Call("surface_reset_target", {})
            .Call("$PRINT", {(std::string("surface ") + name + " ").c_str()})
            .Print("surface_getpixel", {Arg::Global(name), 24, 24});
    }
    draw.Call("game_end", {});
    const runnerprogram::Outcome run = runnerprogram::Run(Game(create, draw), "depth");
    ASSERT_EQ(run.code, 0) << run.err << run.log;
    // Where the blocks overlap: the nearer face wherever a depth buffer is,
    // the later one in the surface without.
    const std::string green = std::to_string(static_cast<int>(kGreen));
    const std::string blue = std::to_string(static_cast<int>(kBlue));
    EXPECT_EQ(Printed(run.log, "window "), (std::vector<std::string>{"window " + green}));
    EXPECT_EQ(Printed(run.log, "surface "),
              (std::vector<std::string>{"surface deep " + green, "surface flat " + blue}));
}

// A red square of 20 pixels under a triangular clip layer (the triangle's
// legs along the square's top and left sides).
std::vector<uint8_t> ClippedSquare() {
    using Block = kkfixture::VectorBlock;
    Block b;
    b.right = b.bottom = 400.0f;
    Block::Item square;
    square.id = 1;
    Block::Group g;
    Block::Fill red;
    red.colour = 0xFF0000FFu;
    g.fills = {red};
    Block::SubShape s;
    s.points = {0, 0, 400, 0, 400, 400, 0, 400};
    s.triangles = {0, 1, 2, 0, 2, 3};
    g.shapes = {s};
    square.groups = {g};
    Block::Item triangle = square;
    triangle.id = 2;
    triangle.groups[0].shapes[0].points = {0, 0, 400, 0, 0, 400};
    triangle.groups[0].shapes[0].triangles = {0, 1, 2};
    b.items = {square, triangle};
    Block::Object mask, shown;
    mask.item = 1;
    mask.depth = 1;
    mask.clipDepth = 3;
    shown.item = 0;
    shown.depth = 2;
    b.frames = {Block::Frame{{0, 400, 0, 400}, {mask, shown}}};
    return kkfixture::VectorBlockBytes(b);
}

TEST(WindowDepth, AVectorClipLayerClipsInTheWindowAsInASurface) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    ScriptText create;
    create.Call("application_surface_enable", {0}).Store("shape", "sprite_add", {"clip.kks", 1, 0, 0, 0, 0});
    ScriptText draw;
    // Drawn at (2, 2): (5, 5) lies inside the triangle, (19, 19) inside the
    // square but outside the triangle.
    const auto pixels = [&](const char* target, const char* read, std::vector<Arg> at) {
        for (int xy : {5, 19}) {
            std::vector<Arg> args = at;
            args.push_back(xy);
            args.push_back(xy);
            draw.Call("$PRINT", {(std::string(target) + " " + std::to_string(xy) + " ").c_str()}).Print(read, args);
        }
    };
    draw.Call("draw_clear", {0}).Call("draw_sprite", {Arg::Global("shape"), 0, 2, 2});
    pixels("window", "draw_getpixel", {});
    draw.Store("target", "surface_create", {64, 64})
        .Call("surface_set_target", {Arg::Global("target")})
        .Call("draw_clear", {0})
        .Call("draw_sprite", {Arg::Global("shape"), 0, 2, 2})
        .Call("surface_reset_target", {});
    pixels("surface", "surface_getpixel", {Arg::Global("target")});
    draw.Call("game_end", {});
    const runnerprogram::Outcome run = runnerprogram::Run(Game(create, draw), "clip", {{"clip.kks", ClippedSquare()}});
    ASSERT_EQ(run.code, 0) << run.err << run.log;
    const std::string red = std::to_string(static_cast<int>(kRed));
    for (const char* target : {"window", "surface"})
        EXPECT_EQ(Printed(run.log, (std::string(target) + " ").c_str()),
                  (std::vector<std::string>{std::string(target) + " 5 " + red, std::string(target) + " 19 0"}))
            << target;
}

TEST(WindowDepth, DrawShapeStringDrawsNothingButReadsItsArgumentsAsADrawDoes) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    struct Case {
        const char* what;
        Arg fourth; // argument 4: a real
        bool refused;
    };
    for (const Case& c : {Case{"a real", 3, false}, Case{"a text", "x", true}}) {
        ScriptText create;
        create.Call("application_surface_enable", {0}).Store("shape", "sprite_add", {"clip.kks", 1, 0, 0, 0, 0});
        ScriptText draw;
        draw.Call("draw_clear", {0})
            .Call("draw_shape_string", {Arg::Global("shape"), 1, "text", c.fourth, 4, 1, 1, 0, kRed, kRed, 1})
            .Call("$PRINT", {"pixel "})
            .Print("draw_getpixel", {5, 5})
            .Call("game_end", {});
        const runnerprogram::Outcome run =
            runnerprogram::Run(Game(create, draw), "shape_string", {{"clip.kks", ClippedSquare()}});
        const bool reported =
            run.log.find("draw_shape_string argument 4 incorrect type (string)") != std::string::npos;
        EXPECT_EQ(reported, c.refused) << c.what << "\n" << run.log;
        EXPECT_EQ(run.code != 0, c.refused) << c.what << "\n" << run.err << run.log;
        if (!c.refused) {
            EXPECT_EQ(Printed(run.log, "pixel "), std::vector<std::string>{"pixel 0"}) << run.log;
        }
    }
}

} // namespace
