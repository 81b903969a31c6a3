// The machine-bound map files: a round trip through a file in the save
// area and through a buffer, the file's exact layout, and the refusals of a
// file from another machine, a damaged file and a name outside the save
// area; the header's recipe.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Base/Base64.h"
#include "engine/Buffer/IBuffer.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Json.h"
#include "engine/Function/DsTestSupport.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"
#include "engine/Support/Support_DS_MapSecure.h"
#include "engine/Runner/RunnerProcess.h"

using namespace dstest;
namespace fs = std::filesystem;

namespace {

// A growing byte buffer with the text write and the raw byte reads the map
// files use.
class ByteBuffer final : public IBuffer {
public:
    bool Write(int32_t type, const ScriptValue* v) override {
        if (type != BUFFER_TEXT || v->Kind() != VALUE_STRING) return false;
        const std::string text = v->str->text;
        if (position + text.size() > bytes.size()) bytes.resize(position + text.size());
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(position));
        position += text.size();
        return true;
    }
    int32_t WriteValue(int32_t type, const ScriptValue* v) override { return Write(type, v) ? 0 : -1; }
    bool Read(int32_t, ScriptValue*) override { return false; }
    int32_t ReadBytes(void* destination, int32_t elementSize, int32_t count) override {
        if (position >= bytes.size()) return 0;
        const size_t n = std::min(static_cast<size_t>(elementSize) * static_cast<size_t>(count), bytes.size() - position);
        std::memcpy(destination, bytes.data() + position, n);
        position += n;
        return static_cast<int32_t>(n);
    }
    bool WriteString(const char*) override { return false; }
    char* ReadString() override { return nullptr; }
    void Seek(int32_t, int32_t offset) override { position = static_cast<size_t>(offset); }
    int32_t Tell() const override { return static_cast<int32_t>(position); }
    int32_t Size() const override { return static_cast<int32_t>(bytes.size()); }

    std::string bytes;
    size_t position = 0;
};

ByteBuffer* g_buffer = nullptr;

IBuffer* LookupBuffer(int32_t index) {
    return index == 3 ? g_buffer : nullptr;
}

class DsSecureTest : public DsTest {
protected:
    void SetUp() override {
        DsTest::SetUp();
        dir = fs::temp_directory_path() / ("ds_secure_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        // The save area as the runner's start-up makes it.
        fs::create_directories(dir / "SecureGame");
        const char* old = std::getenv("XDG_DATA_HOME");
        hadDataHome = old != nullptr;
        if (old) oldDataHome = old;
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        oldProject = g_Runner.projectName;
        g_Runner.projectName = "SecureGame";
        Runner_ResetSavePrePend();
        DsMap_SetMachineIdentifierOverride("0123456789abcdef0123456789abcdef");
    }
    void TearDown() override {
        DsMap_SetMachineIdentifierOverride(nullptr);
        DS_SetBufferLookup(nullptr);
        g_Runner.projectName = oldProject;
        if (hadDataHome)
            setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        Runner_ResetSavePrePend();
        fs::remove_all(dir);
        DsTest::TearDown();
    }
    fs::path SaveFile(const char* name) const { return dir / "SecureGame" / name; }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void WriteFile(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A map of a string, a number and a nested list.
    static double SampleMap() {
        const double map = NewMap();
        Call("ds_map_add", {R(map), S("name"), S("Ada \"A\"\n")});
        Call("ds_map_add", {R(map), S("level"), R(7.25)});
        const double list = NewList();
        Call("ds_list_add", {R(list), R(1), S("two")});
        Call("ds_map_add_list", {R(map), S("items"), R(list)});
        return map;
    }
    static void ExpectSample(double map) {
        EXPECT_EQ(Text(Call("ds_map_find_value", {R(map), S("name")})), "Ada \"A\"\n");
        EXPECT_EQ(Real("ds_map_find_value", {R(map), S("level")}), 7.25);
        CDS_Map* m = DS_Maps().Get(static_cast<int32_t>(map));
        ScriptValue key;
        ScriptValue_SetString(&key, "items");
        const DsMapEntry* items = m->Find(key);
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(items->value.kind & DS_MARK_LIST, DS_MARK_LIST);
        const CDS_List* list = DS_Lists().Get(static_cast<int32_t>(items->value.real));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->Size(), 2);
        EXPECT_EQ(list->GetValue(0)->real, 1.0);
        EXPECT_EQ(Text(*list->GetValue(1)), "two");
    }

    fs::path dir;
    bool hadDataHome = false;
    std::string oldDataHome;
    std::string oldProject;
};

TEST_F(DsSecureTest, SavedMapLoadsBackAsANewMapOnTheSameMachine) {
    const double map = SampleMap();
    EXPECT_EQ(Real("ds_map_secure_save", {R(map), S("saves/slot.dat")}), 0.0);
    const std::string bytes = ReadFile(SaveFile("saves/slot.dat"));
    // 80 lower-case hexadecimal characters, then base64 with no line break
    // or terminator; the identifier itself appears nowhere.
    ASSERT_GT(bytes.size(), 80u);
    EXPECT_EQ(bytes.substr(0, 80), DsMap_MakeSecureHeader());
    EXPECT_EQ(bytes.substr(0, 80).find_first_not_of("0123456789abcdef"), std::string::npos);
    const std::string body = bytes.substr(80);
    EXPECT_EQ(body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(body.size() % 4, 0u);
    EXPECT_EQ(bytes.find("0123456789abcdef0123"), std::string::npos);
    // The body is json_encode's text of the map, with its zero byte.
    std::string json;
    ASSERT_TRUE(JSON_EncodeDSMap(static_cast<int32_t>(map), &json));
    std::vector<char> decoded(Base64_DecodedLength(body.c_str()) + 1, '\0');
    Base64_Decode(body.c_str(), decoded.data(), decoded.size(), true);
    EXPECT_EQ(Base64_DecodedLength(body.c_str()), json.size() + 1);
    EXPECT_EQ(std::string(decoded.data()), json);
    EXPECT_FALSE(fs::exists(SaveFile(("saves/slot.dat.tmp" + std::to_string(::getpid())).c_str())));

    const double loaded = Real("ds_map_secure_load", {S("saves/slot.dat")});
    EXPECT_NE(loaded, map);
    ExpectSample(loaded);
    ExpectSample(map);
    // Back slashes name the same file.
    EXPECT_GE(Real("ds_map_secure_load", {S("saves\\slot.dat")}), 0.0);
}

TEST_F(DsSecureTest, AMapIndexThatNamesNoMapSavesAnEmptyMap) {
    Call("ds_map_secure_save", {R(42), S("empty.dat")});
    const double loaded = Real("ds_map_secure_load", {S("empty.dat")});
    ASSERT_GE(loaded, 0.0);
    EXPECT_EQ(Real("ds_map_size", {R(loaded)}), 0.0);
}

TEST_F(DsSecureTest, ForeignDamagedAndMissingFilesReadAsMissing) {
    Call("ds_map_secure_save", {R(SampleMap()), S("slot.dat")});
    const std::string good = ReadFile(SaveFile("slot.dat"));
    ASSERT_GT(good.size(), 80u);
    const int32_t maps = DS_CountMaps();
    const int32_t lists = DS_CountLists();
    std::vector<std::string> bad;
    for (size_t i : {0u, 37u, 79u}) {
        std::string changed = good;
        changed[i] = changed[i] == 'a' ? 'b' : 'a';
        bad.push_back(changed);
    }
    bad.push_back(good.substr(0, 79));
    bad.push_back(good.substr(0, good.size() - 12)); // cut inside the JSON text
    for (const std::string& bytes : bad) {
        WriteFile(SaveFile("slot.dat"), bytes);
        EXPECT_EQ(Real("ds_map_secure_load", {S("slot.dat")}), -1.0) << bytes;
    }
    EXPECT_EQ(Real("ds_map_secure_load", {S("none.dat")}), -1.0);
    // Another machine.
    WriteFile(SaveFile("slot.dat"), good);
    DsMap_SetMachineIdentifierOverride("fedcba9876543210fedcba9876543210");
    EXPECT_EQ(Real("ds_map_secure_load", {S("slot.dat")}), -1.0);
    // Nothing half-built was left behind.
    EXPECT_EQ(DS_CountMaps(), maps);
    EXPECT_EQ(DS_CountLists(), lists);
}

// Refused names and failed writes answer as missing files do (0 from a
// save, -1 from a load); the built-ins themselves report nothing.
TEST_F(DsSecureTest, NamesOutsideTheSaveAreaAreRefused) {
    const double map = SampleMap();
    ConsoleScope scope;
    fs::create_directories(dir / "SecureGame");
    fs::create_symlink(dir, dir / "SecureGame" / "link");
    for (const char* name : {"../outside.dat", "/tmp/abs.dat", "a/../../x.dat", "link/x.dat", ""}) {
        EXPECT_EQ(Real("ds_map_secure_save", {R(map), S(name)}), 0.0) << name;
        EXPECT_EQ(Real("ds_map_secure_load", {S(name)}), -1.0) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "outside.dat"));
    EXPECT_FALSE(fs::exists(dir / "x.dat"));
    // A folder in the way of the file.
    fs::create_directories(SaveFile("taken.dat"));
    EXPECT_EQ(Real("ds_map_secure_save", {R(map), S("taken.dat")}), 0.0);
    EXPECT_EQ(scope.console.text.find("ds_map_secure"), std::string::npos) << scope.console.text;
}

TEST_F(DsSecureTest, BufferFormsReadFromTheBuffersPosition) {
    ByteBuffer buffer;
    g_buffer = &buffer;
    DS_SetBufferLookup(LookupBuffer);
    const double map = SampleMap();
    EXPECT_EQ(Real("ds_map_secure_save_buffer", {R(map), R(3)}), 0.0);
    EXPECT_EQ(buffer.bytes, DsMap_MakeSecureText(static_cast<int32_t>(map)));
    EXPECT_EQ(Real("ds_map_secure_load_buffer", {R(3)}), -1.0); // still at the end
    buffer.Seek(0, 0);
    ExpectSample(Real("ds_map_secure_load_buffer", {R(3)}));
    // Bytes after the text end it at the first zero byte; the load reads
    // on to the buffer's end all the same. A foreign header stops it after
    // its 80 bytes.
    buffer.bytes += std::string(1, '\0') + "trailing";
    buffer.Seek(0, 0);
    EXPECT_GE(Real("ds_map_secure_load_buffer", {R(3)}), 0.0);
    EXPECT_EQ(buffer.Tell(), buffer.Size());
    DsMap_SetMachineIdentifierOverride("fedcba9876543210fedcba9876543210");
    buffer.Seek(0, 0);
    EXPECT_EQ(Real("ds_map_secure_load_buffer", {R(3)}), -1.0);
    EXPECT_EQ(buffer.Tell(), 80);
    DsMap_SetMachineIdentifierOverride("0123456789abcdef0123456789abcdef");

    EXPECT_EQ(Real("ds_map_secure_load_buffer", {R(7)}), -1.0);
    // A buffer index that names no buffer is the buffer layer's runtime
    // error, which ends a game that does not go on after errors.
    static bool ended;
    ended = false;
    Outcome save = CallCatching("ds_map_secure_save_buffer", {R(map), R(7)});
    EXPECT_EQ(save.error, "Illegal Buffer Index 7");
    EXPECT_EQ(save.result.real, -1.0);
    // The map argument is read before the buffer is looked up.
    EXPECT_EQ(CallCatching("ds_map_secure_save_buffer", {valuetest::Undefined(), R(7)}).error,
              "ds_map_secure_save_buffer argument 1 incorrect type (undefined) expecting a Number (KKGI32)");
    const ErrorSwitches switches = Error_Switches();
    const ErrorHooks hooks = Error_Hooks();
    Error_Switches().headless = true;
    Error_Switches().gameEndOnError = true;
    Error_Hooks().gameEnd = [] { ended = true; };
    ConsoleScope quiet;
    Error_Hooks().console = &quiet.console;
    ScriptValue args[2] = {R(map), R(7)};
    ScriptValue* pointers[2] = {&args[0], &args[1]};
    ScriptValue out;
    Builtin_CallByIndex(nullptr, nullptr, out, 2, Builtin_FindByName("ds_map_secure_save_buffer"), pointers);
    Error_Reset();
    Error_Switches() = switches;
    Error_Hooks() = hooks;
    EXPECT_TRUE(ended);
    g_buffer = nullptr;
}

TEST(DsSecureParts, HeaderIsStableOnOneMachineAndDiffersOnAnother) {
    DsMap_SetMachineIdentifierOverride("machine-one");
    const std::string one = DsMap_MakeSecureHeader();
    EXPECT_EQ(one.size(), 80u);
    EXPECT_EQ(DsMap_MakeSecureHeader(), one);
    EXPECT_TRUE(DsMap_CheckSecureHeader(one.c_str(), 80));
    DsMap_SetMachineIdentifierOverride("machine-two");
    EXPECT_NE(DsMap_MakeSecureHeader(), one);
    EXPECT_FALSE(DsMap_CheckSecureHeader(one.c_str(), 80));
    DsMap_SetMachineIdentifierOverride("x"); // a one-character identifier stays inside itself
    EXPECT_EQ(DsMap_MakeSecureHeader().size(), 80u);
    DsMap_SetMachineIdentifierOverride(nullptr);
    EXPECT_FALSE(DsMap_MachineIdentifier().empty());
}

} // namespace
