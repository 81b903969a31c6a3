// Files deleted or closed while they are open: a text file open for
// writing (left open to the game's end) and one open for reading, a binary
// file open for reading and writing, each deleted while its handle is
// open, and a text file closed twice. Each case does its deed,
// then the game runs its step, the room changes, the game saves and loads,
// and the game ends, and after each the handle and the file must be as the
// deed leaves them: a handle holds the whole file it opened, so a deleted
// file reads on from it, and a writing handle writes it anew at its close.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/Support/Support_Runner.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/FilesTestSupport.h"
#include "support/HolderPhases.h"

namespace {

using valuetest::Real;
using valuetest::Str;

double Call(const char* name, std::vector<ScriptValue> args) {
    builtintest::Outcome o = builtintest::CallCatching(name, args);
    EXPECT_EQ(o.error, "") << name;
    const double r = o.result.Kind() == VALUE_REAL ? o.result.real : -999;
    ScriptValue_Release(&o.result);
    return r;
}

std::string Text(const char* name, std::vector<ScriptValue> args) {
    builtintest::Outcome o = builtintest::CallCatching(name, args);
    std::string text = builtintest::TextOf(o.result);
    ScriptValue_Release(&o.result);
    return text;
}

class FileDeletedWhileOpen : public filestest::FilePlaces {
protected:
    void TearDown() override {
        FileBuiltins_End();
        filestest::FilePlaces::TearDown();
    }
    holders::Hooks Hooks() {
        holders::Hooks h;
        // The runner's end: every file still open is closed, and written.
        h.end = [] { FileBuiltins_End(); };
        return h;
    }
};

struct Held : holders::Held {
    double file = -1;
};

TEST_F(FileDeletedWhileOpen, EachHandleHoldsItsFileUntilItCloses) {
    const std::string slot = Save("slot.txt");
    const auto deleted = [](Held&) { EXPECT_EQ(Call("file_delete", {Str("slot.txt")}), 1.0); };
    const std::vector<holders::Case<Held>> cases = {
        {"a text file open for writing, deleted",
         [](Held& h) {
             h.file = Call("file_text_open_write", {Str("slot.txt")});
             Call("file_text_write_string", {Real(h.file), Str("first")});
             Call("file_text_close", {Real(h.file)});
             h.file = Call("file_text_open_append", {Str("slot.txt")});
             Call("file_text_write_string", {Real(h.file), Str(" second")});
         },
         deleted,
         [&](Held& h, const char* phase) {
             if (!holders::Is(phase, holders::kEnd)) {
                 // Nothing reaches the disk before the close.
                 EXPECT_FALSE(filestest::Exists(slot)) << phase;
                 Call("file_text_write_string", {Real(h.file), Str(".")});
                 return;
             }
             // The close writes what the handle holds: the file as it was
             // opened, and everything written since.
             EXPECT_EQ(filestest::ReadAll(slot), "first second...") << phase;
         }},
        {"a text file open for reading, deleted",
         [&](Held& h) {
             filestest::WriteAll(slot, "one\r\ntwo\r\nthree\r\nfour\r\n");
             h.file = Call("file_text_open_read", {Str("slot.txt")});
         },
         deleted,
         [&](Held& h, const char* phase) {
             // It reads on from what it opened, one line a phase, and
             // writes nothing at its close.
             if (!holders::Is(phase, holders::kEnd)) {
                 EXPECT_NE(Text("file_text_read_string", {Real(h.file)}), "") << phase;
                 Call("file_text_readln", {Real(h.file)});
             } else {
                 EXPECT_FALSE(filestest::Exists(slot)) << phase;
             }
         }},
        {"a binary file open for reading and writing, deleted",
         [&](Held& h) {
             filestest::WriteAll(slot, "abc");
             h.file = Call("file_bin_open", {Str("slot.txt"), Real(2)});
         },
         deleted,
         [&](Held& h, const char* phase) {
             if (!holders::Is(phase, holders::kEnd)) {
                 EXPECT_EQ(Call("file_bin_size", {Real(h.file)}), 3.0) << phase;
                 Call("file_bin_seek", {Real(h.file), Real(1)});
                 Call("file_bin_write_byte", {Real(h.file), Real('X')});
                 return;
             }
             EXPECT_EQ(filestest::ReadAll(slot), "aXc") << phase;
         }},
        {"a text file closed twice",
         [](Held& h) {
             h.file = Call("file_text_open_write", {Str("slot.txt")});
             Call("file_text_write_string", {Real(h.file), Str("once")});
         },
         [](Held& h) {
             Call("file_text_close", {Real(h.file)});
             Call("file_text_close", {Real(h.file)});
         },
         [&](Held&, const char* phase) { EXPECT_EQ(filestest::ReadAll(slot), "once") << phase; }},
    };
    holders::RunCases<Held>(cases, {[this] { return Hooks(); },
                                    {},
                                    {},
                                    [&] {
                                        FileBuiltins_End();
                                        std::remove(slot.c_str());
                                    }});
}

} // namespace
