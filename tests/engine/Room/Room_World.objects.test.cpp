// The runner's instance world in a running program: with the data file's
// later object model (the collector on), every instance carries an accessor
// property for each built-in instance variable, so code that names a member
// of the instance as an object reaches the instance's own x and y; the
// global built-ins (room_speed, score) get none.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "support/RunnerProgram.h"
#include "tools/fixture/Assembler.h"
#include "tools/fixture/FixtureBuilder.h"

namespace {

// The words of a printed array of names: "{ { a,b },  }" gives a and b.
std::set<std::string> Words(const std::string& printed) {
    std::string spaced = printed;
    for (char& c : spaced)
        if (c == '{' || c == '}' || c == ',') c = ' ';
    std::set<std::string> words;
    std::istringstream in(spaced);
    for (std::string w; in >> w;)
        words.insert(w);
    return words;
}

// The text after "> <label> " up to the line's end.
std::string Line(const std::string& log, const std::string& label) {
    const std::string mark = "> " + label + " ";
    const size_t at = log.find(mark);
    if (at == std::string::npos) return "";
    const size_t from = at + mark.size();
    return log.substr(from, log.find('\n', from) - from);
}

// Prints "> <label> " and the value on the stack, then a line end.
std::string PrintTop(const std::string& label) {
    return "call.i string 1\npush.s \"> " + label + " \"\nconv.s.v\ncall.i $PRINT 1\npopz.v\ncall.i $PRINT 1\npopz.v\n" +
           "push.s \"\\n\"\nconv.s.v\ncall.i $PRINT 1\npopz.v\n";
}

TEST(InstanceWorld, InstancesOfTheObjectModelReachTheirBuiltinsAsAccessorProperties) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    const std::string create =
        // Through the instance as an object: x read, y written.
        "call.i @@This@@ 0\npush.v stackobj.x\n" + PrintTop("x") +
        "push.d 42\ncall.i @@This@@ 0\npop.v.d stackobj.y\n"
        "push.s \"y\"\nconv.s.v\npush.d 100001\nconv.d.v\ncall.i variable_instance_get 2\n" + PrintTop("y") +
        "push.d 100001\nconv.d.v\ncall.i variable_instance_get_names 1\n" + PrintTop("names") +
        "call.i game_end 0\npopz.v\n";
    kkfixture::Bytecode b;
    std::string error;
    ASSERT_TRUE(kkfixture::Assemble(create, b, error)) << error;
    b.localsCount = 1;

    kkfixture::Description d;
    d.header.formatVersion = 17;
    d.header.runtimeMajor = 2;
    d.header.infoFlags |= 1u << 15; // the object model, and with it the collector
    d.header.windowWidth = 320;
    d.header.windowHeight = 240;
    d.options.present = true;
    d.options.newLayout = true;
    d.code = {"vsl_Object_oProbe_Create_0"};
    d.bytecode = {b};
    d.writeVariables = true;
    d.variables = {{"x", -1, 0}, {"y", -1, 1}};
    d.functions = {"@@This@@", "string", "$PRINT", "game_end", "variable_instance_get", "variable_instance_get_names"};
    runnerprogram::OneObjectRoom(d, "oProbe", {{0, 0, 0}}, "rProbe", 320, 240, 10, 20);

    const runnerprogram::Outcome run = runnerprogram::Run(d, "accessors");
    EXPECT_EQ(run.code, 0) << run.err << run.log;
    EXPECT_EQ(Line(run.log, "x"), "10") << run.log;
    EXPECT_EQ(Line(run.log, "y"), "42") << run.log;
    const std::set<std::string> names = Words(Line(run.log, "names"));
    for (const char* own : {"x", "y", "image_xscale", "alarm", "bbox_right", "depth", "id"})
        EXPECT_EQ(names.count(own), 1u) << own << " in " << Line(run.log, "names");
    for (const char* global : {"room_speed", "score", "argument0"})
        EXPECT_EQ(names.count(global), 0u) << global;
}

// The accessors' names come after the game's own instance variables: an
// instance made after the first one still has only the game's count of
// variables, so a saved game holds the same record for both and loads
// without the variable-count warning.
TEST(InstanceWorld, AccessorNamesLeaveTheGamesInstanceVariableCount) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    const std::string create =
        // The second instance saves the game into a buffer and loads it back.
        "push.d 100002\nconv.d.v\npush.v builtin.id\nset.v.v eq\nbf done\n"
        "push.d 1\nconv.d.v\npush.d 1\nconv.d.v\npush.d 1024\nconv.d.v\ncall.i buffer_create 3\n"
        "pop.v.v global.save\npush.v global.save\ncall.i game_save_buffer 1\npopz.v\n"
        "push.d 0\nconv.d.v\npush.d 0\nconv.d.v\npush.v global.save\ncall.i buffer_seek 3\npopz.v\n"
        "push.v global.save\ncall.i game_load_buffer 1\npopz.v\n"
        "push.s \"loaded\\n\"\nconv.s.v\ncall.i $PRINT 1\npopz.v\ndone:\n";
    const std::string step = "push.v global.save\ncall.i buffer_delete 1\npopz.v\ncall.i game_end 0\npopz.v\n";
    kkfixture::Description d;
    d.header.formatVersion = 17;
    d.header.runtimeMajor = 2;
    d.header.infoFlags |= 1u << 15;
    d.header.windowWidth = 320;
    d.header.windowHeight = 240;
    d.options.present = true;
    d.options.newLayout = true;
    d.code = {"vsl_Object_oProbe_Create_0", "vsl_Object_oProbe_Step_0"};
    for (const std::string* text : {&create, &step}) {
        kkfixture::Bytecode b;
        std::string error;
        ASSERT_TRUE(kkfixture::Assemble(*text, b, error)) << error;
        b.localsCount = 1;
        d.bytecode.push_back(b);
    }
    d.writeVariables = true;
    d.variables = {{"id", -1, -6}, {"hp", -1, 0}, {"mp", -1, 1}, {"save", -5, 0}};
    d.functions = {"buffer_create",    "buffer_seek",      "buffer_delete",
                   "game_save_buffer", "game_load_buffer", "game_end", "$PRINT"};
    runnerprogram::OneObjectRoom(d, "oProbe", {{0, 0, 0}, {3, 0, 1}}, "rProbe", 320, 240, 10, 20);
    d.rooms[0].instances.push_back({30, 20, 0, 100002});

    const runnerprogram::Outcome run = runnerprogram::Run(d, "accessorcount");
    EXPECT_EQ(run.code, 0) << run.err << run.log;
    EXPECT_NE(run.log.find("loaded\n"), std::string::npos) << "the second instance never saved and loaded";
    EXPECT_EQ(run.log.find("game_load variable mismatch"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Game load failed"), std::string::npos) << run.log;
}

} // namespace

namespace {

// The layers' script instance is a root of the collector: a layer script
// that runs in a frame after a collection runs on that same instance, not
// on one the collector ended for being in no room list.
TEST(InstanceWorld, TheLayerScriptInstanceOutlivesTheCollectionsOfItsRoom) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    const std::string create = "push.d 0\npop.v.d global.frames\n"
                               "push.d 0\nconv.d.v\npush.d 5\nconv.d.v\ncall.i layer_script_begin 2\npopz.v\n";
    const std::string step =
        "push.v global.frames\npush.d 1\nconv.d.v\nadd.v.v\npop.v.v global.frames\n"
        "push.v global.frames\npush.d 3\nconv.d.v\nset.v.v lt\nbt done\n"
        "push.s \"stepped\\n\"\nconv.s.v\ncall.i $PRINT 1\npopz.v\ncall.i game_end 0\npopz.v\ndone:\n";
    kkfixture::Description d;
    d.header.formatVersion = 17;
    d.header.runtimeMajor = 2;
    d.header.infoFlags |= 1u << 15;
    d.header.windowWidth = 320;
    d.header.windowHeight = 240;
    d.options.present = true;
    d.options.newLayout = true;
    d.code = {"vsl_Object_oProbe_Create_0", "vsl_Object_oProbe_Step_0"};
    for (const std::string* text : {&create, &step}) {
        kkfixture::Bytecode b;
        std::string error;
        ASSERT_TRUE(kkfixture::Assemble(*text, b, error)) << error;
        b.localsCount = 1;
        d.bytecode.push_back(b);
    }
    d.writeVariables = true;
    d.variables = {{"frames", -5, 0}};
    d.functions = {"layer_script_begin", "game_end", "$PRINT"};
    runnerprogram::OneObjectRoom(d, "oProbe", {{0, 0, 0}, {3, 0, 1}}, "rProbe", 320, 240, 10, 20);
    kkfixture::Layer layer;
    layer.name = "Instances";
    layer.id = 5;
    layer.type = 2;
    layer.instances = {100001};
    d.rooms[0].layers = {layer};

    const runnerprogram::Outcome run = runnerprogram::Run(d, "layerscript");
    EXPECT_EQ(run.code, 0) << run.err << run.log;
    EXPECT_NE(run.log.find("stepped\n"), std::string::npos) << run.log;
}

} // namespace
