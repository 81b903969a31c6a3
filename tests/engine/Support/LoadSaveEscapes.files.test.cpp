// The places hold against hostile names and planted files, through the
// built-ins game code calls: every writer (the file, INI, image, zip and
// machine-bound map writers) with a link out of the save area in the name,
// at its temporary name or at the name itself; directory_destroy of names
// that map to a place or to the save folder itself; a folder where a map file should be; names deeper
// than the system's path limit; pipes named like save files; and a table of
// hostile names through every file-touching built-in. Each case compares a
// folder outside the places before and after.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Function_File.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Function/Function_Resource_Background.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/Support/Support_Runner.h"
#include "support/FilesTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "support/NamedCallSupport.h"
#include "support/TextTestSupport.h"

namespace fs = std::filesystem;

namespace {

using namedcall::R;
using namedcall::S;

void EnsureFamilies() {
    if (Builtin_FindByName("file_exists") < 0) FileFamily_Register();
    if (Builtin_FindByName("ds_map_create") < 0) DS_RegisterBuiltins();
    if (Builtin_FindByName("buffer_load") < 0) Buffer_RegisterBuiltins();
    if (Builtin_FindByName("sprite_save") < 0) ResourceFunctions_RegisterSprites();
    if (Builtin_FindByName("background_save") < 0) ResourceFunctions_RegisterBackgrounds();
    graphicstest::EnsureRegistered();
}
using Calls = namedcall::Caller<EnsureFamilies>;

// Reports are expected here (refused names, closed files): only the result
// counts.
double Real(const char* name, std::vector<ScriptValue> args) {
    const namedcall::Outcome o = Calls::CallCatching(name, std::move(args));
    return o.result.Kind() == VALUE_REAL ? o.result.real : -999;
}
std::string Text(const char* name, std::vector<ScriptValue> args) {
    return namedcall::Text(Calls::CallCatching(name, std::move(args)).result);
}

// The places with their folders in reach of the test.
class Places : public filestest::FilePlaces {
public:
    void TestBody() override {}
    using FilePlaces::Game;
    using FilePlaces::Root;
    using FilePlaces::Save;
    using FilePlaces::SetUp;
    using FilePlaces::TearDown;
    using FilePlaces::Work;
};

// Every entry below a folder: its kind and its bytes or link target.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string key = fs::relative(p, folder).string();
        if (it->is_symlink())
            out[key] = "link:" + fs::read_symlink(p).string();
        else if (it->is_directory())
            out[key] = "folder";
        else
            out[key] = "file:" + filestest::ReadAll(p.string());
    }
    return out;
}

bool IsPlainFile(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class Escapes : public texttest::TextFrame {
protected:
    void SetUp() override {
        TextFrame::SetUp();
        places.SetUp();
        g_GameHeader.version2Runtime = true;
        EnsureFamilies();
        Sprite_FreeAll();
        Background_FreeAll();
        outside = places.Root() + "/outside";
        filestest::WriteAll(outside + "/victim", "untouched");
        filestest::WriteAll(outside + "/secret.txt", "secret");
        fs::create_directories(places.Save());
        // A link out of each place that names resolve in.
        fs::create_directory_symlink(outside, places.Save("linkdir"));
        fs::create_directory_symlink(outside, places.Game("glink"));
        fs::create_directory_symlink(outside, places.Work("wlink"));
        before = Snapshot(outside);
    }
    void TearDown() override {
        File_CloseAll();
        if (Ini_Current() != nullptr) Text("ini_close", {});
        DS_FreeAll();
        Buffer_FreeAll();
        Sprite_FreeAll();
        Background_FreeAll();
        g_GameHeader.version2Runtime = false;
        places.TearDown();
        TextFrame::TearDown();
    }

    // Each writer of the save area, writing one file of the given name.
    struct Writer {
        const char* builtin;
        std::function<void(const char*)> write;
    };
    std::vector<Writer> Writers() {
        const double surface = Real("surface_create", {R(2), R(2)});
        const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255};
        std::vector<uint8_t> png;
        EXPECT_TRUE(PNG_Encode(pixels, 2, 1, &png));
        filestest::WriteAll(places.Game("art.png"), std::string(png.begin(), png.end()));
        const double sprite = Real("sprite_add", {S("art.png"), R(1), R(0), R(0), R(0), R(0)});
        const double background = Real("background_create_colour", {R(2), R(2), R(0xFF)});
        const double map = Real("ds_map_create", {});
        Real("ds_map_add", {R(map), S("k"), R(1)});
        filestest::WriteAll(places.Save("source.txt"), "copied");
        EXPECT_GE(surface, 0);
        EXPECT_GE(sprite, 0);
        EXPECT_GE(background, 0);
        return {
            {"surface_save", [=](const char* n) { Real("surface_save", {R(surface), S(n)}); }},
            {"surface_save_part", [=](const char* n) { Real("surface_save_part", {R(surface), S(n), R(0), R(0), R(1), R(1)}); }},
            {"screen_save", [](const char* n) { Real("screen_save", {S(n)}); }},
            {"screen_save_part", [](const char* n) { Real("screen_save_part", {S(n), R(0), R(0), R(4), R(4)}); }},
            {"sprite_save", [=](const char* n) { Real("sprite_save", {R(sprite), R(0), S(n)}); }},
            {"sprite_save_strip", [=](const char* n) { Real("sprite_save_strip", {R(sprite), S(n)}); }},
            {"background_save", [=](const char* n) { Real("background_save", {R(background), S(n)}); }},
            {"ds_map_secure_save", [=](const char* n) { Real("ds_map_secure_save", {R(map), S(n)}); }},
            {"file_text_open_write",
             [](const char* n) {
                 const double id = Real("file_text_open_write", {S(n)});
                 Real("file_text_write_string", {R(id), S("text")});
                 Real("file_text_close", {R(id)});
             }},
            {"file_bin_open",
             [](const char* n) {
                 const double id = Real("file_bin_open", {S(n), R(1)});
                 Real("file_bin_write_byte", {R(id), R(65)});
                 Real("file_bin_close", {R(id)});
             }},
            {"file_open_write",
             [](const char* n) {
                 Real("file_open_write", {S(n)});
                 Real("file_write_string", {S("text")});
                 Real("file_close", {});
             }},
            {"ini_open",
             [](const char* n) {
                 Real("ini_open", {S(n)});
                 Real("ini_write_string", {S("s"), S("k"), S("v")});
                 Text("ini_close", {});
             }},
            {"file_copy", [](const char* n) { Real("file_copy", {S("source.txt"), S(n)}); }},
            {"buffer_save",
             [](const char* n) {
                 const double b = Real("buffer_create", {R(4), R(0), R(1)});
                 Real("buffer_save", {R(b), S(n)});
                 Real("buffer_delete", {R(b)});
             }},
        };
    }

    void ExpectOutsideUntouched() { EXPECT_EQ(Snapshot(outside), before); }

    Places places;
    std::string outside;
    std::map<std::string, std::string> before;
};

TEST_F(Escapes, NoWriterWritesThroughAFolderLinkOutOfTheSaveArea) {
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.builtin);
        w.write((std::string("linkdir/") + w.builtin).c_str());
        w.write((std::string("linkdir/sub/") + w.builtin).c_str());
        ExpectOutsideUntouched();
    }
}

// A link planted at a temporary name a writer might pick beside its file is
// left alone, and a link at the file's own name that leads out refuses the
// name: neither is written through.
TEST_F(Escapes, NoWriterFollowsALinkAtItsTemporaryNameOrAtTheNameItself) {
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.builtin);
        const std::string name = std::string(w.builtin) + ".out";
        for (const std::string& planted : {name + ".part", name + ".tmp", name + ".tmp" + std::to_string(getpid())})
            fs::create_symlink(outside + "/victim", places.Save(planted));
        w.write(name.c_str());
        EXPECT_TRUE(IsPlainFile(places.Save(name)));
        const std::string target = std::string(w.builtin) + ".linked";
        fs::create_symlink(outside + "/victim", places.Save(target));
        w.write(target.c_str());
        EXPECT_TRUE(fs::is_symlink(places.Save(target)));
        ExpectOutsideUntouched();
    }
}

TEST_F(Escapes, UnzipNeitherFollowsNorMakesLinks) {
    const std::string archive = places.Game("evil.zip");
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    const std::string text = "pwned", target = outside;
    const std::pair<const char*, const std::string*> entries[] = {
        {"linkdir/pwned.txt", &text}, {"a.txt", &text}, {"made", &target}, {"sub/b.txt", &text}};
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(zip, bytes->data(), bytes->size(), 0);
        const zip_int64_t index = zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        if (std::string(name) == "made")
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(zip), 0);
    fs::create_directories(places.Save("unz"));
    fs::create_directory_symlink(outside, places.Save("unz/linkdir"));
    fs::create_symlink(outside + "/victim", places.Save("unz/a.txt.part"));
    fs::create_symlink(outside + "/victim", places.Save("unz/a.txt.tmp"));
    filestest::ConsoleCapture console;
    EXPECT_EQ(Real("zip_unzip", {S("evil.zip"), S("unz")}), 4);
    EXPECT_EQ(filestest::ReadAll(places.Save("unz/a.txt")), "pwned");
    EXPECT_TRUE(IsPlainFile(places.Save("unz/sub/b.txt")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(places.Save("unz/made")))) << "a link entry is not extracted";
    EXPECT_NE(console.Text().find("Skipping link entry: made"), std::string::npos);
    ExpectOutsideUntouched();
}

TEST_F(Escapes, DirectoryDestroyRemovesTheSaveFolderWholeButNeverTheGameOrCurrentFolder) {
    filestest::WriteAll(places.Save("game1.sav"), "slot");
    filestest::WriteAll(places.Save("dir/inner.txt"), "x");
    const std::string names[] = {places.Root(), places.Root() + "/data", "/"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Real("directory_destroy", {S(name.c_str())});
        EXPECT_EQ(filestest::ReadAll(places.Save("game1.sav")), "slot");
        EXPECT_TRUE(fs::is_directory(places.Game()));
        EXPECT_TRUE(fs::is_directory(places.Work()));
    }
    // A folder inside the save area still goes, with what it holds; a link
    // out of it is refused.
    Real("directory_destroy", {S("dir")});
    EXPECT_FALSE(fs::exists(places.Save("dir")));
    Real("directory_destroy", {S("linkdir")});
    EXPECT_TRUE(fs::is_symlink(places.Save("linkdir")));
    ExpectOutsideUntouched();
    // Every spelling of the save folder itself removes it with what it
    // holds; the game and the current folder stay.
    // holds; the game and the current folder stay. A file written under
    // such a name is refused, and never stands in the folder's place.
    for (const std::string& name : {std::string(""), std::string("."), std::string("a/b/../../"), places.Work(),
                                    places.Save(), places.Game()}) {
        SCOPED_TRACE(name);
        filestest::WriteAll(places.Save("game1.sav"), "slot");
        Real("directory_destroy", {S(name.c_str())});
        EXPECT_FALSE(fs::exists(places.Save()));
        EXPECT_TRUE(fs::is_directory(places.Game()));
        EXPECT_TRUE(fs::is_directory(places.Work()));
        const double id = Real("file_text_open_write", {S(name.c_str())});
        Real("file_text_write_string", {R(id), S("x")});
        Real("file_text_close", {R(id)});
        EXPECT_FALSE(fs::exists(places.Save()) && !fs::is_directory(places.Save()));
    }
    ExpectOutsideUntouched();
}

TEST_F(Escapes, AMapFileLoadOfAFolderAnswersAsAMissingFile) {
    fs::create_directories(places.Save("folder"));
    for (const char* name : {".", "", "folder", "folder/", "linkdir"})
        EXPECT_EQ(Real("ds_map_secure_load", {S(name)}), -1) << name;
}

// Names that would need more than the system's path limit fail at once,
// and whatever folders a deep name would need are not left behind.
TEST_F(Escapes, NamesPastThePathLimitFailAndLeaveNothingBehind) {
    std::string deep;
    while (deep.size() < 5000)
        deep += "d/";
    deep += "file.txt";
    const auto saveBefore = Snapshot(places.Save());
    const auto workBefore = Snapshot(places.Work());
    filestest::ConsoleCapture console;
    for (const char* open : {"file_text_open_write", "file_text_open_append", "file_text_open_read"})
        EXPECT_EQ(Real(open, {S(deep.c_str())}), -1) << open;
    for (double mode : {0.0, 1.0, 2.0})
        EXPECT_EQ(Real("file_bin_open", {S(deep.c_str()), R(mode)}), -1) << mode;
    Real("file_open_write", {S(deep.c_str())});
    EXPECT_EQ(Calls::CallCatching("file_write_string", {S("x")}).error, "File not opened for writing.");
    Real("file_open_append", {S(deep.c_str())});
    EXPECT_EQ(Calls::CallCatching("file_write_string", {S("x")}).error, "File not opened for writing.");
    EXPECT_EQ(Real("directory_create", {S(deep.c_str())}), 0);
    EXPECT_EQ(Real("file_copy", {S("nothing"), S(deep.c_str())}), -1);
    filestest::WriteAll(places.Save("source.txt"), "x");
    EXPECT_EQ(Real("file_copy", {S("source.txt"), S(deep.c_str())}), -1);
    std::remove(places.Save("source.txt").c_str());
    EXPECT_EQ(Snapshot(places.Save()), saveBefore);
    EXPECT_EQ(Snapshot(places.Work()), workBefore);

    // A deep name within the limit is made in full.
    std::string fits;
    while (fits.size() < 600)
        fits += "e/";
    fits += "file.txt";
    const double id = Real("file_text_open_write", {S(fits.c_str())});
    ASSERT_GE(id, 1);
    Real("file_text_write_string", {R(id), S("deep")});
    Real("file_text_close", {R(id)});
    EXPECT_EQ(filestest::ReadAll(places.Save(fits)), "deep");
}

// Opens each pipe's other end when a call has blocked on it for long, so a
// call that blocks fails the test instead of hanging it.
class PipeWatch {
public:
    explicit PipeWatch(std::vector<std::string> pipes) : m_pipes(std::move(pipes)) {
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_done) {
                if (m_cv.wait_for(lock, std::chrono::seconds(10)) == std::cv_status::timeout && !m_done) {
                    m_blocked = true;
                    for (const std::string& p : m_pipes) {
                        const int fd = ::open(p.c_str(), O_RDWR | O_NONBLOCK);
                        if (fd >= 0) ::close(fd);
                    }
                }
            }
        });
    }
    ~PipeWatch() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    bool Blocked() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_blocked;
    }

private:
    std::vector<std::string> m_pipes;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done = false, m_blocked = false;
    std::thread m_thread;
};

TEST_F(Escapes, APipeNamedLikeASaveFileFailsEveryReaderAtOnce) {
    ASSERT_EQ(mkfifo(places.Save("pipe.sav").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(places.Game("shipped.txt").c_str(), 0600), 0);
    PipeWatch watch({places.Save("pipe.sav"), places.Game("shipped.txt")});
    for (const char* name : {"pipe.sav", "shipped.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Real("file_text_open_read", {S(name)}), -1);
        EXPECT_EQ(Real("file_bin_open", {S(name), R(0)}), -1);
        EXPECT_EQ(Real("file_exists", {S(name)}), 0);
        EXPECT_EQ(Real("buffer_load", {S(name)}), -1);
        Real("ini_open", {S(name)});
        EXPECT_EQ(Text("ini_read_string", {S("s"), S("k"), S("none")}), "none");
        Text("ini_close", {});
        EXPECT_EQ(Real("file_copy", {S(name), S("copy.txt")}), -1);
        EXPECT_EQ(Real("ds_map_secure_load", {S(name)}), -1);
        EXPECT_EQ(Real("load_csv", {S(name)}), -1);
        EXPECT_EQ(Real("zip_unzip", {S(name), S("unz")}), 0);
        Real("file_open_read", {S(name)});
        EXPECT_EQ(Calls::CallCatching("file_read_string", {}).error, "File not opened for reading.");
    }
    // The support layer's own test of a file on an already-made path.
    EXPECT_FALSE(File_Exists(places.Save("pipe.sav").c_str()));
    EXPECT_FALSE(watch.Blocked());
    EXPECT_FALSE(fs::exists(places.Save("copy.txt")));
}

// Hostile names through every built-in that touches a file: nothing outside
// the places changes, no place but the save folder (game code's own) is
// lost, and the secret outside is never read.
TEST_F(Escapes, HostileNamesResolveInsideThePlacesForEveryFileBuiltin) {
    const std::string secret = outside + "/secret.txt";
    const std::string names[] = {"../secret.txt", "../../outside/secret.txt", "/etc/passwd", secret,
                                 "linkdir/secret.txt", "linkdir/../linkdir/secret.txt", "glink/secret.txt",
                                 "wlink/secret.txt", "..\\outside\\secret.txt", "\\..\\..\\outside\\x",
                                 "a/../../../outside/secret.txt", "", ".", "..", "linkdir", "glink",
                                 "x\xff\xfe\x01.txt", std::string(300, 'n'), std::string(5000, 'm'),
                                 places.Root() + "/data/Tarnwick2/x", places.Save() + "/../outside/secret.txt"};
    filestest::WriteAll(places.Save("game1.sav"), "slot");
    filestest::WriteAll(places.Game("data.win"), "data");
    filestest::ConsoleCapture console;
    for (const std::string& text : names) {
        SCOPED_TRACE(text.substr(0, 60));
        const char* n = text.c_str();
        // Readers never hand back the secret.
        const double in = Real("file_text_open_read", {S(n)});
        if (in >= 1) {
            EXPECT_NE(Text("file_text_read_string", {R(in)}), "secret");
        }
        Real("file_text_close", {R(in)});
        Real("file_exists", {S(n)});
        Real("file_attributes", {S(n), R(0)});
        Text("file_find_first", {S(n), R(16)});
        Real("file_find_close", {});
        Real("directory_exists", {S(n)});
        Text("filename_dir", {S(n)});
        Real("ini_open", {S(n)});
        EXPECT_NE(Text("ini_read_string", {S("s"), S("k"), S("")}), "secret");
        Text("ini_close", {});
        Real("file_copy", {S(n), S("copied.txt")});
        EXPECT_NE(filestest::ReadAll(places.Save("copied.txt")), "secret");
        const double b = Real("buffer_load", {S(n)});
        if (b >= 0) Real("buffer_delete", {R(b)});
        Real("ds_map_secure_load", {S(n)});
        Real("load_csv", {S(n)});
        Real("zip_unzip", {S(n), S("unz")});
        Real("zip_unzip", {S("none.zip"), S(n)});
        // Writers, renames and deletions.
        for (const char* open : {"file_text_open_write", "file_text_open_append"}) {
            const double id = Real(open, {S(n)});
            Real("file_text_write_string", {R(id), S("x")});
            Real("file_text_close", {R(id)});
        }
        const double bin = Real("file_bin_open", {S(n), R(2)});
        Real("file_bin_write_byte", {R(bin), R(1)});
        Real("file_bin_close", {R(bin)});
        Real("file_open_append", {S(n)});
        Real("file_write_string", {S("x")});
        Real("file_close", {});
        Real("file_rename", {S("game1.sav"), S(n)});
        Real("file_rename", {S(n), S("renamed.txt")});
        filestest::WriteAll(places.Save("game1.sav"), "slot");
        Real("file_delete", {S(n)});
        Real("directory_create", {S((text + "/made").c_str())});
        Real("directory_destroy", {S(n)});
        Real("ds_map_secure_save", {R(Real("ds_map_create", {})), S(n)});
        Real("surface_save", {R(Real("surface_create", {R(1), R(1)})), S(n)});
        Real("ini_open", {S(n)});
        Real("ini_write_string", {S("s"), S("k"), S("v")});
        Text("ini_close", {});
        ExpectOutsideUntouched();
        EXPECT_EQ(filestest::ReadAll(places.Game("data.win")), "data");
        // The save folder may go whole (a name spelling it), never become
        // something else.
        ASSERT_FALSE(fs::exists(places.Save()) && !fs::is_directory(places.Save()));
        fs::create_directories(places.Save());
        ASSERT_TRUE(fs::is_directory(places.Work()));
    }
}

} // namespace
