// Vertex buffers and vertex formats deleted while something holds them,
// through the runner program: a Draw event that submits a buffer every
// frame (frozen or not), a buffer being written in a format, and a buffer
// made from a byte buffer, each through a step, a save and load and a room
// change to the game's end.
#include <gtest/gtest.h>

#include "support/ProgramSweep.h"

namespace {

programsweep::Arg VertexSweepVar(const char* name) {
    return programsweep::Arg::Global(name);
}

// global.format: a 2-D position and a colour.
programsweep::ScriptText& MakeFormat(programsweep::ScriptText& s) {
    return s.Call("vertex_format_begin", {})
        .Call("vertex_format_add_position", {})
        .Call("vertex_format_add_colour", {})
        .Store("format", "vertex_format_end", {});
}

// One red vertex of global.buffer.
programsweep::ScriptText& RedVertex(programsweep::ScriptText& s, int x, int y) {
    return s.Call("vertex_position", {VertexSweepVar("buffer"), x, y})
        .Call("vertex_colour", {VertexSweepVar("buffer"), 255, 1});
}

// global.buffer: a red triangle over (0, 0), (16, 0), (0, 16) in
// global.format, ended.
programsweep::ScriptText& MakeTriangle(programsweep::ScriptText& s) {
    MakeFormat(s)
        .Store("buffer", "vertex_create_buffer", {})
        .Call("vertex_begin", {VertexSweepVar("buffer"), VertexSweepVar("format")});
    RedVertex(s, 0, 0);
    RedVertex(s, 16, 0);
    RedVertex(s, 0, 16);
    return s.Call("vertex_end", {VertexSweepVar("buffer")});
}

programsweep::ScriptText& SubmitTriangle(programsweep::ScriptText& s) {
    return s.Call("vertex_submit", {VertexSweepVar("buffer"), 4, -1});
}

programsweep::ScriptText& ShowTrianglePixel(programsweep::ScriptText& s) {
    return programsweep::Show(s, "pixel", "surface_getpixel",
                              {programsweep::Arg::Builtin("application_surface"), 3, 3});
}

TEST(VertexBufferHolders, ASubmitOrAWriteFindsWhatWasDeletedGone) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    std::vector<programsweep::Case> cases;
    {
        // The next submit stops the game with the error.
        programsweep::Case& c = programsweep::AddCase(cases, "the format of a submitted buffer deleted");
        MakeTriangle(c.hold);
        SubmitTriangle(c.draw);
        c.remove.Call("vertex_format_delete", {VertexSweepVar("format")});
        ShowTrianglePixel(c.check);
        c.expected = {"-- hold", "-- remove"};
        c.errors = {"vertex_submit: vertex format invalid"};
        c.exitCode = 1;
    }
    {
        // A frozen buffer's submit does not look its format up: without
        // the format there is no way to read its vertices, and nothing of
        // it is drawn.
        programsweep::Case& c =
            programsweep::AddCase(cases, "the format of a submitted frozen buffer deleted");
        MakeTriangle(c.hold).Call("vertex_freeze", {VertexSweepVar("buffer")});
        SubmitTriangle(c.draw);
        programsweep::Show(c.hold, "frozen", "vertex_get_number", {VertexSweepVar("buffer")});
        c.remove.Call("vertex_format_delete", {VertexSweepVar("format")});
        ShowTrianglePixel(c.check);
        c.expected = programsweep::Throughout({"pixel 0"});
        c.expected.insert(c.expected.begin() + 1, "frozen 3");
    }
    {
        // The next write stops the game with the error.
        programsweep::Case& c = programsweep::AddCase(cases, "the format of a buffer being written deleted");
        MakeFormat(c.hold)
            .Store("buffer", "vertex_create_buffer", {})
            .Call("vertex_begin", {VertexSweepVar("buffer"), VertexSweepVar("format")});
        RedVertex(c.hold, 0, 0);
        c.remove.Call("vertex_format_delete", {VertexSweepVar("format")});
        RedVertex(c.remove, 16, 0);
        c.expected = {"-- hold", "-- remove"};
        c.errors = {"VERTEX BUILDER: vertex format invalid"};
        c.exitCode = 1;
    }
    {
        // What it drew before it went stays drawn; the next submit stops
        // the game.
        programsweep::Case& c = programsweep::AddCase(cases, "a frozen buffer submitted every frame deleted");
        MakeTriangle(c.hold).Call("vertex_freeze", {VertexSweepVar("buffer")});
        SubmitTriangle(c.draw);
        c.remove.Call("vertex_delete_buffer", {VertexSweepVar("buffer")});
        c.expected = {"-- hold", "-- remove"};
        c.errors = {"vertex_submit: Illegal vertex buffer specified."};
        c.exitCode = 1;
    }
    {
        // A buffer made from a byte buffer holds a copy of its bytes.
        programsweep::Case& c =
            programsweep::AddCase(cases, "the byte buffer a vertex buffer was made from deleted");
        MakeTriangle(c.hold)
            .Store("bytes", "buffer_create_from_vertex_buffer", {VertexSweepVar("buffer"), 1, 1})
            .Call("vertex_delete_buffer", {VertexSweepVar("buffer")})
            .Store("buffer", "vertex_create_buffer_from_buffer",
                   {VertexSweepVar("bytes"), VertexSweepVar("format")});
        SubmitTriangle(c.draw);
        c.remove.Call("buffer_delete", {VertexSweepVar("bytes")});
        ShowTrianglePixel(c.check);
        c.expected = programsweep::Throughout({"pixel 255"});
    }
    for (const programsweep::Case& c : cases)
        programsweep::Expect(c);
}

} // namespace
