// Binding the compiled code: variable ids, built-in call indices (with a
// script shadowing a built-in), VARI and FUNC of bytecode files, and the
// old-opcode conversion.
#include "tests/engine/IO/DataFileTestSupport.h"

#include "engine/IO/GameData_Code.h"
#include "engine/Script/Script_Main.h"

namespace {

using kkfixture::Description;

Description Linked() {
    Description d;
    d.code = {"vsl_Script_abs", "vsl_Object_player_Step_0", "vsl_Script_helper", "vsl_Script_abs"};
    d.scripts = {{"abs", 0}, {"helper", 2}};
    d.compiledVariables = {"alpha", "beta", "gamma", "hp"};
    d.builtinCalls = {"draw_text", "abs", "helper", "no_such_function", ""};
    return d;
}

TEST_F(DataFileTest, UserVariablesGetIdsFromOneHundredThousandInOrder) {
    Description d = Linked();
    TestCompiledCode compiled;
    LinkCompiled(compiled, d, {"image_index", "x"});
    ASSERT_TRUE(Load(d));
    for (size_t k = 0; k < d.compiledVariables.size(); ++k)
        EXPECT_EQ(compiled.variables[k].id, 100000 + static_cast<int32_t>(k)) << d.compiledVariables[k];
    // Built-in variable records take the table's id.
    EXPECT_EQ(compiled.variables[4].id, BuiltinVar_Find("image_index"));
    EXPECT_EQ(compiled.variables[5].id, BuiltinVar_Find("x"));
    EXPECT_GE(BuiltinVar_Find("x"), 0);
    EXPECT_LT(BuiltinVar_Find("image_index"), 500);
    EXPECT_EQ(VarName_FindInstance("hp"), 3);
}

TEST_F(DataFileTest, AUserNameThatIsABuiltinVariableTakesTheBuiltinId) {
    Description d = Linked();
    d.compiledVariables = {"alpha", "y", "gamma"};
    TestCompiledCode compiled;
    LinkCompiled(compiled, d);
    ASSERT_TRUE(Load(d));
    EXPECT_EQ(compiled.variables[0].id, 100000);
    EXPECT_EQ(compiled.variables[1].id, BuiltinVar_Find("y"));
    EXPECT_GT(compiled.variables[2].id, 100000);
}

// A link table that gives no variable counts leaves the tables at those
// the data file's variable chunk gave them in the first pass.
TEST_F(DataFileTest, ALinkTableWithoutCountsKeepsTheVariableChunksCounts) {
    Description d = Linked();
    d.compiledVariables.clear();
    d.writeVariables = true;
    d.variables = {{"g0", -5, 0}, {"g1", -5, 1}, {"g2", -5, 2}, {"i1", -1, 1}};
    static int32_t sized[2];
    sized[0] = sized[1] = -1;
    GameData_Runtime().createGlobalObject = [](bool, int32_t globals, int32_t instances) {
        sized[0] = globals;
        sized[1] = instances;
        static char storage[16];
        Global() = reinterpret_cast<KKObjectBase*>(storage);
    };
    TestCompiledCode compiled;
    LinkCompiled(compiled, d, {"x"});
    ASSERT_TRUE(Load(d)) << GameData_Error();
    EXPECT_EQ(VarName_GlobalCount(), 3);
    EXPECT_EQ(VarName_InstanceCount(), 2);
    EXPECT_EQ(sized[0], 3); // the global object's slots
    EXPECT_EQ(sized[1], 2);
    EXPECT_EQ(compiled.variables[0].id, BuiltinVar_Find("x"));
}

TEST_F(DataFileTest, AScriptNamedLikeABuiltinShadowsIt) {
    RegisterBuiltins({"draw_text", "abs", "sqrt"});
    Description d = Linked();
    TestCompiledCode compiled;
    LinkCompiled(compiled, d);
    ASSERT_TRUE(Load(d));
    EXPECT_EQ(compiled.calls[0].index, 0);          // draw_text: the built-in
    EXPECT_EQ(compiled.calls[1].index, 100000 + 0); // abs: the script of that name
    EXPECT_EQ(compiled.calls[2].index, 100000 + 1); // helper: a script only
    EXPECT_EQ(compiled.calls[3].index, -1);         // unknown: -1 and no error
    EXPECT_EQ(compiled.calls[4].index, -1);         // empty
    EXPECT_TRUE(GameData_Error().empty());
}

TEST_F(DataFileTest, TheHighestScriptOfANameWins) {
    Description d = Linked();
    d.scripts = {{"dup", 0}, {"other", 1}, {"dup", 2}};
    ASSERT_TRUE(Load(d));
    EXPECT_EQ(Script_Find("dup"), 2);
    EXPECT_EQ(Script_Find("missing"), -1);
    EXPECT_STREQ(Script_GetName(7), "<undefined>");
}

TEST_F(DataFileTest, ScriptsBindToTheCompiledFunctionAtTheirCodeIdAndConsumeArguments) {
    Description d = Linked();
    d.scripts = {{"abs", 0}, {"helper", 2}, {"unbound", 99}};
    TestCompiledCode compiled;
    LinkCompiled(compiled, d);
    ASSERT_TRUE(Load(d));
    for (int32_t i = 0; i < Script_Count(); ++i)
        Script_Get(i)->Link();
    EXPECT_EQ(Script_Get(1)->CompiledEntry(), &compiled.functions[2]);
    EXPECT_EQ(Script_Get(2)->CompiledEntry(), nullptr); // outside the table: binds nothing
    ScriptValue result;
    ScriptValue args[1];
    ScriptValue_MakeString(&args[0], "consumed");
    EXPECT_TRUE(Script_Run(1, nullptr, nullptr, 1, result, args));
    EXPECT_EQ(args[0].Kind(), VALUE_UNDEFINED);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].first, 2);
    EXPECT_FALSE(Script_Run(2, nullptr, nullptr, 0, result, nullptr));
}

// VARI and FUNC of a bytecode file patch the words 4 bytes after each
// occurrence; these fixtures carry one instruction per name.
std::vector<uint8_t> Chunk(const char* tag, const std::vector<uint32_t>& words) {
    std::vector<uint8_t> out(tag, tag + 4);
    const uint32_t n = static_cast<uint32_t>(words.size() * 4);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(n >> (8 * i)));
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return out;
}

std::vector<uint8_t> Container(const std::vector<std::vector<uint8_t>>& chunks) {
    std::vector<uint8_t> out = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    for (const auto& c : chunks)
        out.insert(out.end(), c.begin(), c.end());
    const uint32_t size = static_cast<uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &size, 4);
    return out;
}

uint32_t WordAt(uint32_t offset) {
    uint32_t w = 0;
    std::memcpy(&w, g_GameData.image.data() + offset, 4);
    return w;
}

TEST_F(DataFileTest, VariPatchesEachOccurrenceAndKeepsTheTopBits) {
    std::vector<uint8_t> header = RawHeaderPayload(17, 2, {});
    const uint32_t hl = static_cast<uint32_t>(header.size());
    const std::vector<uint8_t> gen8 = Gen8Of(header);
    // Layout: FORM(8) GEN8(8 + hl) CODE(8 + 24) VARI(8 + 12 + 20) NAME(8 + 8)
    const uint32_t code = 8 + 8 + hl;
    const uint32_t firstOccurrence = code + 8;      // instruction word
    const uint32_t secondOccurrence = code + 8 + 8; // 8 bytes further on
    const uint32_t vari = code + 8 + 24;
    const uint32_t name = vari + 8 + 32 + 8;
    std::vector<uint32_t> bytecode = {0x45000000u, 0xA0000008u, 0x45000000u, 0xB0000000u, 0, 0};
    auto file = Container({gen8, Chunk("CODE", bytecode),
                           Chunk("VARI", {0, 3, 0, name, static_cast<uint32_t>(-1), 2, 2, firstOccurrence}),
                           Chunk("NAME", {0x00007068u, 0})});
    ASSERT_TRUE(ReadFile(file));
    EXPECT_EQ(WordAt(firstOccurrence + 4), 0xA0000000u | 100002u);
    EXPECT_EQ(WordAt(secondOccurrence + 4), 0xB0000000u | 100002u);
    EXPECT_EQ(VarName_FindInstance("hp"), 2);
    EXPECT_NE(debug.text.find("got 0 global variables\ngot 3 instance variables\n"), std::string::npos);
}

TEST_F(DataFileTest, VariOccurrenceLinksMayPointBackwards) {
    std::vector<uint8_t> header = RawHeaderPayload(17, 2, {});
    const uint32_t hl = static_cast<uint32_t>(header.size());
    const std::vector<uint8_t> gen8 = Gen8Of(header);
    // The chain starts at the second instruction and links 8 bytes back.
    const uint32_t code = 8 + 8 + hl;
    const uint32_t earlier = code + 8;
    const uint32_t later = code + 8 + 8;
    const uint32_t vari = code + 8 + 24;
    const uint32_t name = vari + 8 + 32 + 8;
    std::vector<uint32_t> bytecode = {0x45000000u, 0xB0000000u, 0x45000000u, 0xA0000000u | (0x0FFFFFFFu & -8u), 0, 0};
    auto file = Container({gen8, Chunk("CODE", bytecode),
                           Chunk("VARI", {0, 3, 0, name, static_cast<uint32_t>(-1), 2, 2, later}),
                           Chunk("NAME", {0x00007068u, 0})});
    ASSERT_TRUE(ReadFile(file)) << GameData_Error();
    EXPECT_EQ(WordAt(later + 4), 0xA0000000u | 100002u);
    EXPECT_EQ(WordAt(earlier + 4), 0xB0000000u | 100002u);
}

TEST_F(DataFileTest, VariOccurrenceChainOutsideTheFileIsRefused) {
    std::vector<uint8_t> header = RawHeaderPayload(17, 2, {});
    const uint32_t hl = static_cast<uint32_t>(header.size());
    const std::vector<uint8_t> gen8 = Gen8Of(header);
    const uint32_t name = 8 + 8 + hl + 8 + 32 + 8;
    auto file = Container({gen8, Chunk("VARI", {0, 1, 0, name, static_cast<uint32_t>(-1), 0, 1, 0x7FFFFFF0u}),
                           Chunk("NAME", {0x00007068u, 0})});
    EXPECT_FALSE(ReadFile(file));
    EXPECT_NE(GameData_Error().find("an occurrence of \"hp\" lies outside the file"), std::string::npos);
}

TEST_F(DataFileTest, VariShorterThanThirtyTwoBytesIsNotRead) {
    std::vector<uint8_t> header = RawHeaderPayload(17, 2, {});
    const std::vector<uint8_t> gen8 = Gen8Of(header);
    std::vector<uint8_t> shortVari = Chunk("VARI", {5, 0, 3, 0, 0, 0, 0, 0});
    shortVari[4] = 31;
    shortVari.pop_back();
    ASSERT_TRUE(ReadFile(Container({gen8, shortVari})));
    EXPECT_EQ(debug.text.find("got "), std::string::npos);
    ASSERT_TRUE(ReadFile(Container({gen8, Chunk("VARI", {5, 0, 3, 0, 0, 0, 0, 0})})));
    EXPECT_NE(debug.text.find("got 5 global variables\ngot 2 instance variables\ngot 3 local variables\n"),
              std::string::npos);
    // Counts no game could have are refused before any table is sized.
    EXPECT_FALSE(ReadFile(Container({gen8, Chunk("VARI", {0x7FFFFFFFu, 0, 3, 0, 0, 0, 0, 0})})));
    EXPECT_NE(GameData_Error().find("variable counts 2147483647, 2, 3 lie outside"), std::string::npos);
}

// The variable chunk of a file loaded with the game's code table: its
// names are entered only when a record needs the names before it, and
// every record is patched and checked as without the table.
TEST_F(DataFileTest, VariOfACompiledGamePatchesAndRefusesAsWithout) {
    Description linked;
    linked.compiledVariables = {"alpha"};
    TestCompiledCode compiled;
    LinkCompiled(compiled, linked);
    std::vector<uint8_t> header = RawHeaderPayload(17, 2, {});
    const uint32_t hl = static_cast<uint32_t>(header.size());
    const std::vector<uint8_t> gen8 = Gen8Of(header);
    // Layout: FORM(8) GEN8(8 + hl) CODE(8 + 24) VARI(8 + 12 + 40) NAME(8 + 16)
    const uint32_t code = 8 + 8 + hl;
    const uint32_t firstOccurrence = code + 8;
    const uint32_t secondOccurrence = code + 8 + 8;
    const uint32_t names = code + 8 + 24 + 8 + 52 + 8;
    const uint32_t hp = names, x = names + 4, nope = names + 8;
    const auto file = [&](uint32_t lookedUp, uint32_t occurrences) {
        std::vector<uint32_t> bytecode = {0x45000000u, 0xA0000008u, 0x45000000u, 0xB0000000u, 0, 0};
        const uint32_t first = occurrences != 0 ? firstOccurrence : 0;
        return Container(
            {gen8, Chunk("CODE", bytecode),
             Chunk("VARI", {0, 3, 0, hp, static_cast<uint32_t>(-1), 2, 0, 0, lookedUp,
                            static_cast<uint32_t>(-6), static_cast<uint32_t>(-6), occurrences, first}),
             Chunk("NAME", {0x00007068u, 0x00000078u, 0x65706F6Eu, 0})});
    };
    struct Case {
        uint32_t name;
        uint32_t occurrences;
        int64_t patched; // -1: nothing patched
        const char* refusal;
    };
    const Case cases[] = {
        {hp, 2, 100002, nullptr},              // the user name entered before it
        {x, 2, BuiltinVar_Find("x"), nullptr}, // a built-in variable
        {x, 0, -1, nullptr},
        {nope, 0, -1, "Error on load\nUnable to find variable nope\n"}, // found nowhere, even unpatched
        {nope, 2, -1, "Error on load\nUnable to find variable nope\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name - names);
        GameData_ClearError();
        Error_Reset();
        if (c.refusal != nullptr) {
            // A fatal error, and the process ends with code 1.
            int code = 0;
            try {
                ReadFile(file(c.name, c.occurrences));
            } catch (const ProcessExitRequest& exit) {
                code = exit.code;
            }
            EXPECT_EQ(code, 1);
            EXPECT_TRUE(Error_FatalShown());
            EXPECT_NE(std::string(Error_Last()).find(c.refusal), std::string::npos) << Error_Last();
            continue;
        }
        const bool read = ReadFile(file(c.name, c.occurrences));
        ASSERT_TRUE(read) << GameData_Error();
        const auto patched = static_cast<uint32_t>(c.patched);
        EXPECT_EQ(WordAt(firstOccurrence + 4), c.patched >= 0 ? (0xA0000000u | patched) : 0xA0000008u);
        EXPECT_EQ(WordAt(secondOccurrence + 4), c.patched >= 0 ? (0xB0000000u | patched) : 0xB0000000u);
    }
}

// The code names are compared with the table's in full: longer, shorter or
// changed, each is refused at its entry.
TEST_F(DataFileTest, ACodeNameUnlikeTheTablesIsRefusedHoweverItDiffers) {
    Description d = Linked();
    TestCompiledCode compiled;
    LinkCompiled(compiled, d);
    ASSERT_TRUE(Load(d)) << GameData_Error();
    for (const char* name : {"vsl_Object_player_Step_0x", "vsl_Object_player_Step_",
                             "vsl_Object_player_Step_1", "wsl_Object_player_Step_0"}) {
        SCOPED_TRACE(name);
        d.code[1] = name;
        GameData_ClearError();
        EXPECT_FALSE(Load(d));
        EXPECT_NE(GameData_Error().find(
                      std::string("Code entry 1 is \"") + name +
                      "\" in the data file but \"vsl_Object_player_Step_0\" in the game's code table"),
                  std::string::npos)
            << GameData_Error();
    }
}

// The refusal's line names the file, then the fault, on one line; a name
// from the damaged file reaches it with its control bytes escaped and cut
// short, while the kept error text stays the runtime's own.
TEST_F(DataFileTest, ARefusedNameIsToldOnOneLineEscapedAndCut) {
    Description d = Linked();
    TestCompiledCode compiled;
    LinkCompiled(compiled, d);
    const std::string tail = "\" in the data file but \"vsl_Object_player_Step_0\" in the game's code table\n";
    const std::string longShown = std::string(100, 'v') + std::string("... (3060 bytes)");
    const struct {
        std::string name, shown;
    } cases[] = {
        {"vsl_Object_\x1b[2Jplayer", "vsl_Object_\\x1B[2Jplayer"},
        {"vsl_Object_player\tStep_0\x7f", "vsl_Object_player\\x09Step_0\\x7F"},
        {std::string(3060, 'v'), longShown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        d.code[1] = c.name;
        GameData_ClearError();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Load(d));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Broken game data file: " + path + ": Code entry 1 is \"" + c.shown + tail);
        EXPECT_EQ(GameData_Error(), "Error on load\nCode entry 1 is \"" + c.shown + tail);
    }
}

// Cells of one name get one id or index; a cell given another name between
// loads is bound by its new name.
TEST_F(DataFileTest, RepeatedAndRenamedCellsBindByTheirNames) {
    RegisterBuiltins({"draw_text", "sqrt"});
    Description d = Linked();
    d.compiledVariables = {"alpha", "beta", "alpha"};
    d.builtinCalls = {"sqrt", "helper", "sqrt", "no_such_function", "helper"};
    TestCompiledCode compiled;
    LinkCompiled(compiled, d, {"x", "image_index", "x"});
    ASSERT_TRUE(Load(d)) << GameData_Error();
    EXPECT_EQ(compiled.variables[0].id, 100000);
    EXPECT_EQ(compiled.variables[1].id, 100001);
    EXPECT_EQ(compiled.variables[2].id, 100000);
    EXPECT_EQ(compiled.variables[3].id, BuiltinVar_Find("x"));
    EXPECT_EQ(compiled.variables[4].id, BuiltinVar_Find("image_index"));
    EXPECT_EQ(compiled.variables[5].id, BuiltinVar_Find("x"));
    const int32_t expected[] = {1, 100000 + 1, 1, -1, 100000 + 1};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(compiled.calls[i].index, expected[i]) << i;

    compiled.variables[1].name = "gamma";
    compiled.calls[0].name = "draw_text";
    ASSERT_TRUE(Load(d)) << GameData_Error();
    EXPECT_EQ(compiled.variables[0].id, 100000);
    EXPECT_EQ(compiled.variables[1].id, 100002); // a name the list did not have: at its end
    EXPECT_EQ(compiled.variables[2].id, 100000);
    EXPECT_EQ(compiled.calls[0].index, 0);
    EXPECT_EQ(compiled.calls[2].index, 1);
}

// A function name that resolves to nothing is a fatal error that ends the
// process with code 1; a chained game with a game to return to ends its
// game instead, and the load reads on.
TEST_F(DataFileTest, FuncNamesThatDoNotResolveAreFatal) {
    Description d = Linked();
    d.functions = {"no_such_builtin", "abs"};
    RegisterBuiltins({"abs"});
    int code = 0;
    try {
        Load(d);
    } catch (const ProcessExitRequest& exit) {
        code = exit.code;
    }
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(Error_FatalShown());
    EXPECT_NE(std::string(Error_Last()).find("Error on load\nUnable to find function no_such_builtin\n"),
              std::string::npos)
        << Error_Last();

    Error_Reset();
    static int ended = 0;
    ended = 0;
    Error_Switches().gameEndOnError = true;
    const auto savedGameEnd = Error_Hooks().gameEnd;
    Error_Hooks().gameEnd = [] { ++ended; };
    EXPECT_TRUE(Load(d)) << GameData_Error();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(Error_FatalShown());
    Error_Hooks().gameEnd = savedGameEnd;

    Error_Reset();
    Error_Switches().gameEndOnError = false;
    RegisterBuiltins({"no_such_builtin"});
    EXPECT_TRUE(Load(d));
    EXPECT_FALSE(Error_Shown());
}

// Each entry of the string table names a record of a 32-bit length, the
// text and its NUL: the text a string constant reads begins 4 bytes after
// the entry's offset. An entry of 0 is empty; one past the file ends the load.
TEST_F(DataFileTest, StringTableEntriesNameRecordsWhoseTextFollowsTheLength) {
    const std::vector<uint8_t> gen8 = Gen8Of(RawHeaderPayload(17, 2, {}));
    const uint32_t strg = 8 + static_cast<uint32_t>(gen8.size());
    const uint32_t record = strg + 8 + 12; // after the count and two offsets
    auto file = Container({gen8, Chunk("STRG", {2, record, 0, 5, 0x6C6C6568u, 0x0000006Fu})});
    ASSERT_TRUE(ReadFile(file));
    EXPECT_STREQ(Strings_Get(0), "hello");
    EXPECT_EQ(Strings_Get(1), nullptr);
    EXPECT_EQ(Strings_Get(2), nullptr);

    file = Container({gen8, Chunk("STRG", {1, static_cast<uint32_t>(strg + 8 + 8 + 2)})});
    EXPECT_FALSE(ReadFile(file)) << "a record past the end of the file";
}

TEST_F(DataFileTest, OldOpcodesConvertThroughTheTable) {
    struct Case {
        uint32_t oldWord;
        uint32_t newWord;
    };
    const Case cases[] = {
        {0x00000000u, 0x00000000u},                             // 0 stays
        {0x01000000u, 0x05000000u},                             // 1..16: + 4
        {0x10000000u, 0x14000000u}, {0x14000000u, 0x15000400u}, // 20: compare, kind 4 in bits 8-15
        {0x11000000u, 0x15000100u},                             // 17: compare, kind 1
        {0x17000000u, 0x16000000u},                             // 23..30: - 1
        {0x1F000000u, 0x1F000000u},                             // 31 stays
        {0x81000000u, 0x85000000u},                             // bits 29-31 are kept
    };
    for (const Case& c : cases) {
        uint8_t bytes[4];
        std::memcpy(bytes, &c.oldWord, 4);
        Code_ConvertOldOpcodes(bytes, 4);
        uint32_t out = 0;
        std::memcpy(&out, bytes, 4);
        EXPECT_EQ(out, c.newWord) << std::hex << c.oldWord;
    }
    // An operand (bit 30, type 0 = 8 bytes) is stepped over, not converted.
    uint32_t words[4] = {0x41000000u, 0x01000000u, 0x01000000u, 0x01000000u};
    Code_ConvertOldOpcodes(reinterpret_cast<uint8_t*>(words), sizeof words);
    EXPECT_EQ(words[1], 0x01000000u);
    EXPECT_EQ(words[2], 0x01000000u);
    EXPECT_EQ(words[3], 0x05000000u);
}

} // namespace
