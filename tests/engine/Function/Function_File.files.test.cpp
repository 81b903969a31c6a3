// The file family: text files with their line ends and byte-order mark,
// the limit of 31 open files, appending to a shipped file, the single-file
// interface inside the sandbox, binary bytes, search, names, and a failed
// write being reported.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_File.h"
#include "support/BuiltinTestSupport.h"
#include "support/FilesTestSupport.h"
#include "tests/engine/Networking/NetTestSupport.h"

using namespace filestest;
using builtintest::Call;
using builtintest::CallCatching;
using builtintest::CallReal;
using builtintest::CallText;
using valuetest::Real;
using valuetest::Str;

namespace {

// The places come from the base class: `Game` is the shipped folder, `Save` the writable one,
// `Work` the current folder. The table of open files is shared by the whole process, not held by
// the fixture.
class FileBuiltins : public FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        if (Builtin_FindByName("file_exists") < 0) FileFamily_Register();
    }
    void TearDown() override {
        // A test that stops at a failed `ASSERT` leaves its files open. Closing them here, before
        // the base class ends, gives the next test free slots again; several tests count on the
        // first id being 1.
        File_CloseAll();
        FilePlaces::TearDown();
    }
};

double Open(const char* how, const char* name) {
    return CallReal(how, {Str(name)});
}

} // namespace

TEST_F(FileBuiltins, ASaveSlotIsWrittenWithCrLfAndReadBackLineByLine) {
    const double out = Open("file_text_open_write", "game1.sav");
    // Ids start at 1, and -1 is the answer of an open that failed.
    ASSERT_EQ(out, 1);
    Call("file_text_write_string", {Real(out), Str("abc")});
    Call("file_text_writeln", {Real(out)});
    // A line feed inside a written string becomes CR LF as well, so this one call gives `line2`,
    // CR LF and `x`.
    Call("file_text_write_string", {Real(out), Str("line2\nx")});
    EXPECT_FALSE(Exists(Save("game1.sav"))) << "written at the close";
    Call("file_text_close", {Real(out)});
    EXPECT_EQ(ReadAll(Save("game1.sav")), "abc\r\nline2\r\nx");
    // A plain name goes to the save folder and not to the process's current folder.
    EXPECT_FALSE(Exists(Work("game1.sav")));

    const double in = Open("file_text_open_read", "game1.sav");
    // Reading a string stops in front of the line end and leaves it there, so `file_text_eoln`
    // answers 1 and the next `file_text_readln` returns just the CR LF.
    EXPECT_EQ(CallText("file_text_read_string", {Real(in)}), "abc");
    EXPECT_EQ(CallReal("file_text_eoln", {Real(in)}), 1);
    EXPECT_EQ(CallText("file_text_readln", {Real(in)}), "\r\n");
    EXPECT_EQ(CallText("file_text_read_string", {Real(in)}), "line2");
    EXPECT_EQ(CallText("file_text_readln", {Real(in)}), "\r\n");
    EXPECT_EQ(CallReal("file_text_eof", {Real(in)}), 0);
    // The last line has no line end, so it comes back bare. A further read gives the empty text,
    // and only with nothing left does `file_text_eof` answer 1.
    EXPECT_EQ(CallText("file_text_readln", {Real(in)}), "x");
    EXPECT_EQ(CallText("file_text_readln", {Real(in)}), "");
    EXPECT_EQ(CallReal("file_text_eof", {Real(in)}), 1);
    Call("file_text_close", {Real(in)});
}

TEST_F(FileBuiltins, ReadingSkipsTheByteOrderMarkAndPrefersTheSaveFolder) {
    WriteAll(Game("data/dial.txt"), "\xEF\xBB\xBFhello\n12.5 7");
    const double in = Open("file_text_open_read", "data/dial.txt");
    EXPECT_EQ(CallText("file_text_read_string", {Real(in)}), "hello");
    // The position is still in front of the line feed after `hello`. Reading a number passes over
    // it, and over the space before the 7 in the next call.
    EXPECT_EQ(CallReal("file_text_read_real", {Real(in)}), 12.5);
    EXPECT_EQ(CallReal("file_text_read_real", {Real(in)}), 7);
    Call("file_text_close", {Real(in)});
    // The same name now exists in both folders, and the saved copy is the one opened.
    WriteAll(Save("data/dial.txt"), "saved");
    const double again = Open("file_text_open_read", "data/dial.txt");
    EXPECT_EQ(CallText("file_text_read_string", {Real(again)}), "saved");
    Call("file_text_close", {Real(again)});
    const double text = CallReal("file_text_open_from_string", {Str("\xEF\xBB\xBFz")});
    EXPECT_EQ(CallText("file_text_read_string", {Real(text)}), "\xEF\xBB\xBFz") << "no mark skip for a text";
    Call("file_text_close", {Real(text)});
}

TEST_F(FileBuiltins, The32ndOpenFileIsRefused) {
    WriteAll(Game("f.txt"), "x");
    for (const char* how : {"file_text_open_read", "file_bin_open"}) {
        SCOPED_TRACE(how);
        std::vector<double> ids;
        for (int i = 1; i <= 31; ++i) {
            // The same file can be open many times, each with its own id. The second argument is
            // the mode for `file_bin_open`; the text opener is handed it too, so that one loop
            // serves both.
            ids.push_back(CallReal(how, {Str("f.txt"), Real(0)}));
            EXPECT_EQ(ids.back(), i);
        }
        builtintest::Outcome refused = CallCatching(how, {Str("f.txt"), Real(0)});
        EXPECT_EQ(refused.error, "Cannot open another file (maximum exceeded).");
        // The refusal both raises an error and leaves -1 as the result, so game code that goes on
        // after the error still holds an id that means failure.
        EXPECT_EQ(refused.result.real, -1);
        // Frees all slots so that the next opener counts from 1 again.
        File_CloseAll();
    }
}

// The free slot is looked for first: an open refused for want of one makes
// no folder and copies no shipped file into the save folder.
TEST_F(FileBuiltins, AnOpenRefusedForWantOfASlotMakesNothing) {
    WriteAll(Game("f.txt"), "x");
    WriteAll(Game("sub/log.txt"), "old");
    for (int i = 1; i <= 31; ++i)
        ASSERT_EQ(Open("file_text_open_read", "f.txt"), i);
    // Each of these would leave a trace if it began its work before looking for a slot: appending
    // would copy the shipped `sub/log.txt`, and writing would need the folder `sub`.
    for (const char* how : {"file_text_open_append", "file_text_open_write"}) {
        SCOPED_TRACE(how);
        builtintest::Outcome refused = CallCatching(how, {Str("sub/log.txt")});
        EXPECT_EQ(refused.error, "Cannot open another file (maximum exceeded).");
        EXPECT_EQ(refused.result.real, -1);
        EXPECT_FALSE(Exists(Save("sub")));
    }
}

TEST_F(FileBuiltins, AppendingToAShippedFileCopiesItIntoTheSaveFolderFirst) {
    WriteAll(Game("log.txt"), "old\r\n");
    const double id = Open("file_text_open_append", "log.txt");
    Call("file_text_write_string", {Real(id), Str("new")});
    Call("file_text_close", {Real(id)});
    // The saved file holds the shipped text and then the new one, while the shipped file keeps its
    // content.
    EXPECT_EQ(ReadAll(Save("log.txt")), "old\r\nnew");
    EXPECT_EQ(ReadAll(Game("log.txt")), "old\r\n");
    // The first delete removes the saved copy. The second finds only the shipped file and answers
    // 0, yet `file_exists` still answers 1 because reading falls back to the game folder.
    EXPECT_EQ(CallReal("file_delete", {Str("log.txt")}), 1);
    EXPECT_EQ(CallReal("file_delete", {Str("log.txt")}), 0) << "the shipped file is never deleted";
    EXPECT_TRUE(Exists(Game("log.txt")));
    EXPECT_EQ(CallReal("file_exists", {Str("log.txt")}), 1);

    // The single-file interface appends to the shipped text in the same way.
    WriteAll(Game("single.log"), "old\r\n");
    Call("file_open_append", {Str("single.log")});
    Call("file_write_string", {Str("new")});
    Call("file_close", {});
    EXPECT_EQ(ReadAll(Save("single.log")), "old\r\nnew");
    EXPECT_EQ(ReadAll(Game("single.log")), "old\r\n");
}

TEST_F(FileBuiltins, OutsideNamesOpenNothingInEitherInterface) {
    // A refused name is told on the console and answered with -1, so the console has to be
    // captured to see the reason.
    ConsoleCapture console;
    EXPECT_EQ(Open("file_text_open_write", "../escape.txt"), -1);
    EXPECT_NE(console.Text().find("not allowing file operation"), std::string::npos);
    // The single-file interface maps its names like every other.
    Call("file_open_write", {Str("../escape.txt")});
    // The single-file open is called here without looking at an answer, so the refusal shows in
    // the next write: no file is open for it.
    builtintest::Outcome write = CallCatching("file_write_string", {Str("x")});
    EXPECT_EQ(write.error, "File not opened for writing.");
    Call("file_close", {});
    EXPECT_FALSE(Exists(Root() + "/escape.txt"));

    Call("file_open_write", {Str("single.txt")});
    Call("file_write_string", {Str("a\nb")});
    // The number is padded to ten characters: four spaces and the six of `2.5000`.
    Call("file_write_real", {Real(2.5)});
    Call("file_writeln", {});
    Call("file_close", {});
    EXPECT_EQ(ReadAll(Save("single.txt")), "a\r\nb    2.5000\r\n");
    EXPECT_FALSE(Exists(Work("single.txt")));
    Call("file_open_read", {Str("single.txt")});
    // Unlike `file_text_read_string`, this also uses up the line end, since the next `file_readln`
    // starts with `b`. That call returns its line end as a single line feed, although the file
    // holds CR LF.
    EXPECT_EQ(CallText("file_read_string", {}), "a");
    EXPECT_EQ(CallText("file_readln", {}), "b    2.5000\n");
    // All text has been read, but the end is reported only after a further read has come back
    // empty.
    EXPECT_EQ(CallReal("file_eof", {}), 0);
    EXPECT_EQ(CallText("file_readln", {}), "");
    EXPECT_EQ(CallReal("file_eof", {}), 1);
    Call("file_close", {});
}

TEST_F(FileBuiltins, BinaryFilesWriteLowBytesAndReadBack) {
    const double id = CallReal("file_bin_open", {Str("bin/data.bin"), Real(1)});
    // Only the low byte is kept: 300 is 0x12C, which is written as 0x2C.
    Call("file_bin_write_byte", {Real(id), Real(300)});
    Call("file_bin_write_byte", {Real(id), Real(7)});
    // The size counts the bytes written so far, before the file is closed.
    EXPECT_EQ(CallReal("file_bin_size", {Real(id)}), 2);
    // The file was opened with mode 1 and the position is behind its last byte. The read raises an
    // error instead of answering with a number that could pass for a byte.
    builtintest::Outcome read = CallCatching("file_bin_read_byte", {Real(id)});
    EXPECT_EQ(read.error, "Error reading byte.");
    Call("file_bin_close", {Real(id)});
    EXPECT_EQ(ReadAll(Save("bin/data.bin")), std::string("\x2c\x07", 2));
    // Mode 2 reads and writes and keeps the bytes already there. Positions count from 0, so
    // position 1 holds the 7; reading it moves on to position 2, where the 9 makes the file one
    // byte longer.
    const double rw = CallReal("file_bin_open", {Str("bin/data.bin"), Real(2)});
    Call("file_bin_seek", {Real(rw), Real(1)});
    EXPECT_EQ(CallReal("file_bin_read_byte", {Real(rw)}), 7);
    Call("file_bin_write_byte", {Real(rw), Real(9)});
    Call("file_bin_close", {Real(rw)});
    EXPECT_EQ(ReadAll(Save("bin/data.bin")), std::string("\x2c\x07\x09", 3));
    // Closing a binary id a second time is an error.
    EXPECT_EQ(CallCatching("file_bin_close", {Real(rw)}).error, "Trying to close unopened file.");
}

// A failed write is one console line (no error for the player to answer),
// and the close tells game code so; a write that worked answers 1.
TEST_F(FileBuiltins, AFailedWriteIsToldInOneLineAndAnsweredByTheClose) {
    // A folder with something in it stands under the file's name. The open and the write still
    // work, because the text waits in memory until the close, and only there does the trouble
    // show.
    std::filesystem::create_directories(Save("slot.sav/inner"));
    const double id = Open("file_text_open_write", "slot.sav");
    ASSERT_GT(id, 0);
    Call("file_text_write_string", {Real(id), Str("progress")});
    ConsoleCapture console;
    builtintest::Outcome close = CallCatching("file_text_close", {Real(id)});
    EXPECT_EQ(close.error, "");
    EXPECT_EQ(close.result.real, 0);
    EXPECT_EQ(console.Text(), "The file '" + Save("slot.sav") +
                                  "' could not be written (a folder stands where the file belongs): nothing is "
                                  "written.\n");
    // The failed write must not clear the folder away to make room.
    EXPECT_TRUE(std::filesystem::is_directory(Save("slot.sav/inner")));
    // A file opened and closed with nothing written counts as a write that worked.
    const double good = Open("file_text_open_write", "other.sav");
    EXPECT_EQ(CallReal("file_text_close", {Real(good)}), 1);
}

TEST_F(FileBuiltins, SearchNamesAndExtensions) {
    WriteAll(Game("maps/a.map"), "1");
    WriteAll(Game("maps/b.txt"), "1");
    WriteAll(Save("maps/a.map"), "2");
    WriteAll(Save("maps/c.map"), "2");
    // The search covers both folders. `a.map` is in each but is listed once, `c.map` is only in
    // the save folder, and `b.txt` does not fit the pattern. The empty text ends the loop.
    std::vector<std::string> found{CallText("file_find_first", {Str("maps/*.map"), Real(0)})};
    for (std::string next; !(next = CallText("file_find_next", {})).empty();)
        found.push_back(next);
    // Sorting keeps the check free of the order in which the two folders are gone through.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"a.map", "c.map"}));
    Call("file_find_close", {});
    EXPECT_EQ(CallText("file_find_next", {}), "");
    // "*" finds hidden names as well; only "*" and "?" are wildcards.
    WriteAll(Save("odd/.hidden"), "");
    WriteAll(Save("odd/[a].txt"), "");
    WriteAll(Save("odd/a.txt"), "");
    // The names come in byte order: the dot, then the bracket, then the letter.
    EXPECT_EQ(CallText("file_find_first", {Str("odd/*"), Real(0)}), ".hidden");
    EXPECT_EQ(CallText("file_find_next", {}), "[a].txt");
    EXPECT_EQ(CallText("file_find_next", {}), "a.txt");
    // As a shell pattern `[a].txt` would match `a.txt`; here the brackets stand for themselves.
    EXPECT_EQ(CallText("file_find_first", {Str("odd/[a].txt"), Real(0)}), "[a].txt");
    EXPECT_EQ(CallText("file_find_next", {}), "");
    // `?` takes exactly one character, so `[a].txt`, with three in front of its dot, does not fit.
    EXPECT_EQ(CallText("file_find_first", {Str("odd/?.t*"), Real(0)}), "a.txt");
    Call("file_find_close", {});
    // A name that a search takes for hidden carries the bit for the file too.
    EXPECT_EQ(CallText("file_find_first", {Str("odd/*"), Real(2)}), ".hidden");
    Call("file_find_close", {});
    // Attributes past 32 bits keep the low 32 bits of their whole number, as
    // an unsigned argument does: 2^32 + 2 asks for hidden names, 1e300 (no
    // whole number of 64 bits) for none in particular.
    EXPECT_EQ(CallText("file_find_first", {Str("odd/*"), Real(4294967298.0)}), ".hidden");
    // Asking for hidden names leaves the ordinary ones out, so the search ends after one. The
    // search with no attributes in particular goes on to `[a].txt`.
    EXPECT_EQ(CallText("file_find_next", {}), "");
    EXPECT_EQ(CallText("file_find_first", {Str("odd/*"), Real(1e300)}), ".hidden");
    EXPECT_EQ(CallText("file_find_next", {}), "[a].txt");
    Call("file_find_close", {});
    // The answer is a sum of bits: 32 for a file, as the next line shows alone, and 2 for a name
    // that starts with a dot. A folder gives 16.
    EXPECT_EQ(CallReal("file_attributes", {Str("odd/.hidden"), Real(0)}), 2 + 32);
    EXPECT_EQ(CallReal("file_attributes", {Str("odd/a.txt"), Real(0)}), 32);
    EXPECT_EQ(CallReal("file_attributes", {Str("odd"), Real(0)}), 16);

    // The name is cut at its last dot, dot included, and the new ending is put on as given. So
    // `ini` without a dot turns `b.txt` into `bini`; only a name with no dot at all gets one
    // added.
    EXPECT_EQ(CallText("filename_change_ext", {Str("a/b.txt"), Str(".ini")}), "a/b.ini");
    EXPECT_EQ(CallText("filename_change_ext", {Str("readme"), Str("txt")}), "readme.txt");
    EXPECT_EQ(CallText("filename_change_ext", {Str("b.txt"), Str("ini")}), "bini");
    EXPECT_EQ(CallText("filename_name", {Str("a\\b/c.txt")}), "c.txt");
    // The last dot of the whole text counts, even when it belongs to a folder's name.
    EXPECT_EQ(CallText("filename_ext", {Str("a.b/c")}), ".b/c");
    EXPECT_EQ(CallText("filename_dir", {Str("a/b/c.txt")}), "a/b");
    EXPECT_EQ(CallText("filename_path", {Str("a/b/c.txt")}), "a/b/");
    // For a bare name the disk matters: `maps` is a folder and gives the empty text, while
    // `top.txt`, a file in the save folder, gives that folder's path.
    EXPECT_EQ(CallText("filename_dir", {Str("maps")}), "");
    WriteAll(Save("top.txt"), "");
    EXPECT_EQ(CallText("filename_dir", {Str("top.txt")}), Save());
    EXPECT_EQ(CallText("filename_drive", {Str("C:\\x")}), "C:");
    // A string that holds no text at all (a damaged text form gives one) is
    // a fatal error for the two folder splitters; the empty text is not.
    ScriptValue none;
    // A string value with a null pointer inside, which is not the same as the empty text checked
    // at the end of the loop.
    ScriptValue_SetString(&none, nullptr);
    for (const char* name : {"filename_dir", "filename_path"}) {
        builtintest::Outcome outcome = CallCatching(name, {none});
        EXPECT_EQ(outcome.error, std::string("null string passed to ") + name);
        // The call ends at the error, so no result is set.
        EXPECT_EQ(outcome.result.Kind(), VALUE_UNDEFINED);
        EXPECT_EQ(CallText(name, {Str("")}), "");
    }
    ScriptValue_Free(&none);
    // An index outside the parameters, like an unset variable, gives the empty text and no error.
    EXPECT_EQ(CallText("parameter_string", {Real(-1)}), "");
    EXPECT_EQ(CallText("environment_get_variable", {Str("KK_SURELY_UNSET_VARIABLE")}), "");
}

TEST_F(FileBuiltins, FoldersAreMadeAndRemovedInTheSaveFolderOnly) {
    EXPECT_EQ(CallReal("directory_create", {Str("one/two")}), 1);
    // A folder that is already there counts as success.
    EXPECT_EQ(CallReal("directory_create", {Str("one/two")}), 1);
    EXPECT_TRUE(std::filesystem::is_directory(Save("one/two")));
    WriteAll(Save("one/two/f.txt"), "x");
    // The file is made read-only to show that this does not stop `directory_destroy`, which
    // removes the folder with everything in it.
    std::filesystem::permissions(Save("one/two/f.txt"), std::filesystem::perms::owner_read);
    EXPECT_EQ(CallReal("directory_exists", {Str("one")}), 1);
    Call("directory_destroy", {Str("one")});
    EXPECT_FALSE(Exists(Save("one")));
    // The path climbs out of its folder with `..`, so it is refused with 0.
    EXPECT_EQ(CallReal("directory_create", {Str("/tmp/../etc/kk")}), 0);
}

TEST_F(FileBuiltins, UnzipWritesIntoTheSaveFolderAndCsvNeedsAName) {
    const std::string archive = Game("pack.zip");
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    // libzip reads the buffer only when `zip_close` writes the archive, so the text must live
    // until then; static storage sees to that. The final 0 in the next call tells libzip not to
    // free it, and `- 1` leaves the ending zero byte out.
    static const char kText[] = "inside";
    zip_source_t* source = zip_source_buffer(zip, kText, sizeof kText - 1, 0);
    ASSERT_GE(zip_file_add(zip, "levels/one.txt", source, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(zip), 0);
    // The archive is found in the game folder, but its files are unpacked under the save folder,
    // with the folders they need.
    EXPECT_EQ(CallReal("zip_unzip", {Str("pack.zip"), Str("unpacked")}), 1);
    EXPECT_EQ(ReadAll(Save("unpacked/levels/one.txt")), "inside");
    EXPECT_FALSE(Exists(Game("unpacked")));
    ConsoleCapture console;
    EXPECT_EQ(CallReal("zip_unzip", {Str("missing.zip"), Str("unpacked")}), 0);
    EXPECT_EQ(console.Text(), "Unable to open " + Save("missing.zip") + " for decompression\n");
    console.Clear();
    EXPECT_EQ(CallReal("zip_unzip", {Str("/elsewhere/pack.zip"), Str("unpacked")}), 0);
    EXPECT_NE(console.Text().find("not allowing file operation with filename '/elsewhere/pack.zip'"),
              std::string::npos);
    // The refused name turns into an empty path, which is why the second message has two spaces in
    // a row.
    EXPECT_NE(console.Text().find("\nUnable to open  for decompression\n"), std::string::npos) << console.Text();

    builtintest::Outcome csv = CallCatching("load_csv", {Real(3)});
    EXPECT_EQ(csv.error, "load_csv - parameter should be a filename");
    EXPECT_EQ(csv.result.real, -1);
}

TEST_F(FileBuiltins, AProgramWaitedForHasEndedWhenTheCallReturns) {
    const std::string marker = Work("ran.txt");
    // The double quotes make the whole command one argument of `sh -c`, and the single quotes
    // guard the path inside it. The short sleep gives a call that returned too early no marker to
    // find.
    const std::string arguments = "-c \"sleep 0.2; echo done > '" + marker + "'\"";
    EXPECT_EQ(CallReal("execute_program", {Str("sh"), Str(arguments.c_str()), Real(1)}), 0);
    EXPECT_EQ(ReadAll(marker), "done\n");
    ConsoleCapture console;
    // A program that cannot be started gives -1 and a console line, even when the call is not
    // asked to wait.
    EXPECT_EQ(CallReal("execute_program", {Str("kk-no-such-program"), Str(""), Real(0)}), -1);
    EXPECT_EQ(console.Text(), "Cannot execute kk-no-such-program\n");
}

namespace {

// Arguments of a shell that becomes the system's listing of the descriptors
// it was started with ("fd -> target" lines), written to `into`.
std::string FdListing(const std::string& into) {
    // `exec` puts `ls` in the shell's own process, so `/proc/self` shows the descriptors that
    // process was started with. Only stdout is replaced, by the file the listing goes to.
    return "-c \"exec ls -l /proc/self/fd > '" + into + "'\"";
}

// The listed descriptors besides the standard streams and the listing's own
// folder: empty when the program got nothing of the game's.
std::vector<std::string> InheritedOf(const std::string& listing) {
    std::vector<std::string> inherited;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const size_t arrow = line.find(" -> ");
        if (arrow == std::string::npos) continue;
        // The word in front of the arrow is the descriptor's number: in a line ending `00:00 5 ->
        // /x/held.txt` the last space before the arrow is the one before the 5. Lines without an
        // arrow, such as the total, were skipped above.
        const size_t start = line.rfind(' ', arrow - 1) + 1;
        const std::string fd = line.substr(start, arrow - start);
        const std::string target = line.substr(arrow + 4);
        // `ls` has to open the folder it lists, and this descriptor shows up with a target like
        // `/proc/123/fd`. It is the listing's own and not inherited.
        const bool ownFolder = target.rfind("/proc/", 0) == 0 && target.size() > 3 &&
                               target.compare(target.size() - 3, 3, "/fd") == 0;
        if (fd != "0" && fd != "1" && fd != "2" && !ownFolder) inherited.push_back(line.substr(start));
    }
    return inherited;
}

} // namespace

TEST_F(FileBuiltins, StartedProgramsGetNoneOfTheGamesOpenSocketsOrFiles) {
    // The game listens on a socket, and a descriptor of its own stays open.
    const int32_t server = Network_CreateServer(0, nettest::FreePort(), 4, false);
    ASSERT_GE(server, 0);
    WriteAll(Work("held.txt"), "x");
    // Opened without `O_CLOEXEC`, so a plain fork and exec would pass it on; the listing shows
    // whether starting a program prevents that.
    const int held = ::open(Work("held.txt").c_str(), O_RDONLY);
    // Numbers 0 to 2 are left out by `InheritedOf`, so a lower one would prove nothing.
    ASSERT_GE(held, 3);

    const std::string waited = Work("waited.txt");
    EXPECT_EQ(CallReal("execute_program", {Str("sh"), Str(FdListing(waited).c_str()), Real(1)}), 0);
    const std::string listing = ReadAll(waited);
    // Without this check an empty or missing listing would pass the next one, as it shows no
    // inherited descriptors either.
    EXPECT_NE(listing.find(" 1 -> "), std::string::npos) << "the listing was made: " << listing;
    EXPECT_EQ(InheritedOf(listing), std::vector<std::string>{}) << listing;

    const std::string opened = Work("opened.txt");
    // `execute_shell` does not wait for the program, so the result is polled for, up to 500 times
    // 20 ms, or ten seconds. The file exists as soon as the shell redirects into it, so the loop
    // looks for its content as well.
    EXPECT_EQ(CallReal("execute_shell", {Str("sh"), Str(FdListing(opened).c_str())}), 0);
    // The listing is written at once when the program ends.
    for (int i = 0; i < 500 && (!Exists(opened) || ReadAll(opened).find(" 1 -> ") == std::string::npos); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(ReadAll(opened).find(" 1 -> "), std::string::npos) << "the listing was made";
    EXPECT_EQ(InheritedOf(ReadAll(opened)), std::vector<std::string>{}) << ReadAll(opened);

    ::close(held);
    Network_CloseAll();
}

TEST_F(FileBuiltins, ProgramsBesideTheGameRunWithTheirArgumentsThroughBothBuiltins) {
    // A program in the current folder that writes down the words it got.
    const std::string words = Work("words.txt");
    // The script writes one bracketed line per argument, which shows where each begins and ends.
    // It fills a `.part` file and then renames it, so `words.txt` appears complete and the loop
    // below need only wait for it to exist.
    WriteAll(Work("words.sh"), "#!/bin/sh\nfor w in \"$@\"; do echo \"[$w]\"; done > '" + words + ".part'\nmv '" +
                                   words + ".part' '" + words + "'\n");
    std::filesystem::permissions(Work("words.sh"), std::filesystem::perms::owner_all);

    // A bare name is found in the current folder; quotes group and a
    // backslash before a quote keeps it.
    EXPECT_EQ(CallReal("execute_program", {Str("words.sh"), Str("a \"b c\" d\\\"e"), Real(1)}), 0);
    // The quoted `b c` stays one argument, and the backslash is gone from `d"e` while its quote is
    // kept.
    EXPECT_EQ(ReadAll(words), "[a]\n[b c]\n[d\"e]\n");
    // The program text's own words after the program's name come first.
    EXPECT_EQ(CallReal("execute_program", {Str("words.sh first"), Str("second"), Real(1)}), 0);
    EXPECT_EQ(ReadAll(words), "[first]\n[second]\n");

    // Opening a program file through the shell runs it with the arguments.
    std::filesystem::remove(words);
    // The old result was removed first; otherwise the wait would end at once on the earlier words.
    EXPECT_EQ(CallReal("execute_shell", {Str("words.sh"), Str("x \"y z\"")}), 0);
    for (int i = 0; i < 500 && !Exists(words); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ReadAll(words), "[x]\n[y z]\n");

    ConsoleCapture console;
    EXPECT_EQ(CallReal("execute_shell", {Str("missing.txt"), Str("")}), -1);
    EXPECT_EQ(console.Text(), "Cannot execute missing.txt\n");
    // An empty name is not treated as a failure: it answers 0, where a missing file answers -1.
    EXPECT_EQ(CallReal("execute_shell", {Str(""), Str("x")}), 0);
}
