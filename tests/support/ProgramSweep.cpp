#include "support/ProgramSweep.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <utility>

#include "tools/fixture/Assembler.h"

namespace programsweep {

namespace {

// The scripts the driver runs, in step order, with the step of each.
struct Phase {
    int step;
    ScriptText script;
};

ScriptText Heading(const char* phase) {
    ScriptText s;
    s.Call("$PRINT", {(std::string("-- ") + phase + "\n").c_str()});
    return s;
}

std::vector<Phase> Phases(const Case& c) {
    ScriptText next, save, end;
    next.Call("room_goto", {1});
    save.Call("game_save", {"sweep.sav"}).Call("game_load", {"sweep.sav"});
    end.Call("game_end", {});
    // The load saved at step 4 comes in at the start of step 5 and the
    // room changes at the end of step 7: each check after them waits for
    // a frame drawn after the change.
    return {
        {1, Heading("hold")},
        {1, c.hold},
        {2, Heading("remove")},
        {2, c.remove},
        {3, Heading("step")},
        {3, c.check},
        {4, save},
        {6, Heading("load")},
        {6, c.check},
        {7, next},
        {9, Heading("room")},
        {9, c.check},
        {10, end},
    };
}

kkfixture::Bytecode Assembled(const std::string& text) {
    kkfixture::Bytecode b;
    std::string error;
    EXPECT_TRUE(kkfixture::Assemble(text, b, error)) << error << "\n" << text;
    return b;
}

std::string Tag(const std::string& name) {
    std::string out;
    for (char ch : name)
        out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return out.substr(0, 40);
}

// The driver (code entries 0 to 2), the holders (their events from entry 3
// on) and the two rooms, the driver placed in the first.
void SweepObjectsAndRooms(kkfixture::Description& d, const Case& c) {
    kkfixture::Object driver;
    driver.name = "oDriver";
    driver.persistent = true;
    driver.depth = -1000;
    driver.events = {{0, 0, 0}, {3, 0, 1}, {8, 0, 2}};
    kkfixture::Object holder;
    holder.name = "oHolder";
    for (size_t i = 0; i < c.holderEvents.size(); ++i)
        holder.events.push_back(
            {c.holderEvents[i].type, c.holderEvents[i].subtype, static_cast<int32_t>(3 + i)});
    kkfixture::Object keeper = holder;
    keeper.name = "oKeeper";
    keeper.persistent = true;
    d.objects = {driver, holder, keeper};
    kkfixture::Room first, second;
    first.name = "rSweep0";
    second.name = "rSweep1";
    for (kkfixture::Room* r : {&first, &second}) {
        r->width = r->height = kRoomSize;
        r->colour = 0;
    }
    first.instances = {{0, 0, 0, 100001}};
    d.header.lastInstanceId = 100001; // instances made later take ids after the driver's
    d.rooms = {first, second};
    d.header.roomOrder = {0, 1};
}

// The driver's step: global.t counts the steps, and each phase's script
// runs in its step.
std::string DriverStep(const std::vector<Phase>& phases) {
    std::string step = "push.v global.t\npushi 1\nconv.i.v\nadd.v.v\npop.v.v global.t\n";
    for (size_t i = 0; i < phases.size(); ++i) {
        const std::string past = "past" + std::to_string(i);
        step += "push.v global.t\npushi " + std::to_string(phases[i].step) + "\nconv.i.v\nset.v.v eq\nbf " +
                past + "\n" + phases[i].script.Text() + past + ":\n";
    }
    return step + "exit.i\n";
}

// The lines the run printed from "-- hold" on.
std::vector<std::string> Printed(const std::string& log) {
    std::vector<std::string> out;
    const size_t from = log.find("-- hold\n");
    if (from == std::string::npos) return out;
    std::istringstream lines(log.substr(from));
    for (std::string line; std::getline(lines, line);)
        out.push_back(line);
    return out;
}

// The texts of the errors the run reported, in order.
std::vector<std::string> Errors(const std::string& out) {
    std::vector<std::string> errors;
    const std::string mark = "ERROR!!! :: ";
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) {
        size_t from = at + mark.size();
        // A report framed with its event names the event first; its text
        // comes after the object's line and two empty ones.
        if (out.compare(from, 1, "#") == 0) {
            const size_t text = out.find(":\n\n\n", from);
            if (text != std::string::npos) from = text + 4;
        }
        errors.push_back(out.substr(from, out.find('\n', from) - from));
    }
    return errors;
}

} // namespace

Case& AddCase(std::vector<Case>& cases, const char* name) {
    cases.emplace_back();
    cases.back().name = name;
    return cases.back();
}

int32_t AddRedSprite(kkfixture::Description& d) {
    kkfixture::TexturePageEntry e;
    e.width = e.height = e.targetWidth = e.targetHeight = e.untrimmedWidth = e.untrimmedHeight = 4;
    e.page = static_cast<int16_t>(d.texturePages.size());
    d.texturePages.push_back({kkfixture::RawPageImage(4, 4, std::vector<uint32_t>(16, 0xFF0000FFu)), 0, 0});
    kkfixture::Sprite red;
    red.name = "spr_red";
    red.width = red.height = 4;
    red.bboxRight = red.bboxBottom = 3;
    red.frames = {static_cast<int32_t>(d.texturePageEntries.size())};
    d.texturePageEntries.push_back(e);
    d.sprites.push_back(red);
    return static_cast<int32_t>(d.sprites.size()) - 1;
}

ScriptText& Show(ScriptText& script, const char* label, const char* name, const std::vector<Arg>& args) {
    return script.Call("$PRINT", {(std::string(label) + " ").c_str()}).Print(name, args);
}

std::vector<std::string> Expected(const std::vector<std::string>& step, const std::vector<std::string>& load,
                                  const std::vector<std::string>& room) {
    std::vector<std::string> out = {"-- hold", "-- remove"};
    for (const auto& [heading, lines] : {std::make_pair("-- step", &step), std::make_pair("-- load", &load),
                                         std::make_pair("-- room", &room)}) {
        out.push_back(heading);
        out.insert(out.end(), lines->begin(), lines->end());
    }
    return out;
}

std::vector<std::string> Throughout(const std::vector<std::string>& lines) {
    return Expected(lines, lines, lines);
}

kkfixture::Description Game(const Case& c) {
    kkfixture::Description d;
    d.header.formatVersion = 17;
    d.header.runtimeMajor = 2;
    d.header.windowWidth = d.header.windowHeight = kRoomSize;
    runnerprogram::BoxSprite(d, false);
    SweepObjectsAndRooms(d, c);
    if (c.setup) c.setup(d);

    ScriptText create;
    create.Store("t", "real", {0});
    const std::vector<Phase> phases = Phases(c);
    // The names every script uses go into the file's lists; the driver's
    // step is then put together from them.
    std::vector<const ScriptText*> all = {&create, &c.draw};
    for (const Case::Event& e : c.holderEvents)
        all.push_back(&e.script);
    for (const Phase& p : phases)
        all.push_back(&p.script);
    runnerprogram::UseScripts(d, all);
    d.code = {"vsl_Object_oDriver_Create_0", "vsl_Object_oDriver_Step_0", "vsl_Object_oDriver_Draw_0"};
    d.bytecode = {Assembled(create.Text()), Assembled(DriverStep(phases)), Assembled(c.draw.Text())};
    for (size_t i = 0; i < c.holderEvents.size(); ++i) {
        d.code.push_back("vsl_Object_oHolder_Event_" + std::to_string(i));
        d.bytecode.push_back(Assembled(c.holderEvents[i].script.Text()));
    }
    return d;
}

void Expect(const Case& c) {
    SCOPED_TRACE(c.name);
    // Without a window no error dialog can be answered: the errors a case
    // expects go to the console and the game goes on.
    const runnerprogram::Outcome run = runnerprogram::Run(Game(c), Tag(c.name), c.files, "", {"-noerrors"});
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.code, c.exitCode);
    EXPECT_EQ(Printed(run.log), c.expected) << run.log;
    EXPECT_EQ(Errors(run.out), c.errors) << run.out;
}

} // namespace programsweep
