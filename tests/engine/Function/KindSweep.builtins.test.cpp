// Every built-in of the families without an outside effect, called with
// every value kind in every argument position, on the game as the runner
// loads it: no sanitizer report, every argument's holders keep their
// references and read back what they held, and a kind a built-in cannot
// take ends as its runtime error (captured here), never a crash.
//
// Each built-in is called with each kind in each position while the other
// positions hold a value it takes (a live structure or buffer of each kind,
// a text, a number); one- and two-argument built-ins take every pair of
// kinds. The structures hold a value of every kind, and every built-in is
// also called with valid arguments naming each stored kind in turn. Every
// call is made three times with the same argument variables, so a
// reference a call drops shows as a use after free on the next.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/ProcessExit.h"
#include "engine/Code/Code_Compare.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Game.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Base/Common.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Math.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/ConversionTestSupport.h"
#include "support/GameHarness.h"
#include "support/KindSweep.h"

namespace {

using namespace kindsweep;

// --- which built-ins --------------------------------------------------------------
// In, whole: the maths family's table (Function_MathRegister): the value and
// type tests and conversions, texts, arrays, maths and random numbers. They
// read their arguments and change nothing outside the runner (the random
// generator's seed, the epsilon and the structures' precision are put back
// after each built-in).
// In, by the start of their names:
const char* const kFamilies[] = {
    "ds_",          // data structures: lists, maps, stacks, queues, priorities, grids
    "buffer_",      // buffers, each kind of them
    "json_",        // JSON texts to maps and back
    "variable_",    // global and instance variables by name
    "base64_",      // texts
    "md5_string_",  // texts
    "sha1_string_", // texts
};
// Out, within those families: the names that reach files ("_save", "_load"),
// the graphics device ("surface", "vertex_buffer") or the asynchronous
// queue ("async").
const char* const kOutsideEffects[] = {"_save", "_load", "surface", "vertex_buffer", "async"};
// Out, whole: files, network, audio, graphics, the window and input,
// instances and rooms, the clock (dates), extensions and the platform's
// services, which reach outside the runner; scripts and events, which run
// game code; and the object runtime's hooks ("@@...@@"), which the object
// runtime's own sweep calls.

// The built-ins that write into the array they are given, by design: the
// array they take is not checked for its cells.
const char* const kArrayWriters[] = {"array_set",    "array_set_pre",    "array_set_post",
                                     "array_set_2D", "array_set_2D_pre", "array_set_2D_post",
                                     "array_copy"};

bool Selected(const std::string& name, const std::set<std::string>& mathFamily) {
    if (mathFamily.count(name) != 0) return true;
    bool in = false;
    for (const char* prefix : kFamilies)
        in = in || name.rfind(prefix, 0) == 0;
    for (const char* part : kOutsideEffects)
        in = in && name.find(part) == std::string::npos;
    return in;
}

// --- what each position takes ------------------------------------------------------
// A signature gives the value each argument position takes when another
// position is being swept, one letter a position:
//   r a number (1)       t a text            j a JSON text      a an array
//   v a value a structure keeps (a text)     A an array the call writes into
//   L M S Q P G a list, map, stack, queue, priority, grid (live, holding a
//     value of every kind)
//   B a buffer (one of each kind in turn)   K a buffer kind (each in turn)
//   T a buffer data type (each in turn)     w a value of that data type
//   i an instance of the game
// Positions past the signature take a number. Without an entry here, the
// family's prefix decides the first letter.
const std::map<std::string, std::string>& Signatures() {
    static const std::map<std::string, std::string> s = {
        {"string_pos", "tt"},
        {"string_count", "tt"},
        {"string_replace", "ttt"},
        {"string_replace_all", "ttt"},
        {"string_insert", "ttr"},
        {"string_format", "rrr"},
        {"array_set", "Arv"},
        {"array_set_pre", "Arv"},
        {"array_set_post", "Arv"},
        {"array_set_2D", "Arrv"},
        {"array_set_2D_pre", "Arrv"},
        {"array_set_2D_post", "Arrv"},
        {"array_copy", "Ararr"},
        {"array_equals", "aa"},
        {"array_create", "rv"},
        {"ds_list_add", "Lvv"},
        {"ds_list_insert", "Lrv"},
        {"ds_list_replace", "Lrv"},
        {"ds_list_set", "Lrv"},
        {"ds_list_set_pre", "Lrv"},
        {"ds_list_set_post", "Lrv"},
        {"ds_list_find_index", "Lv"},
        {"ds_list_copy", "LL"},
        {"ds_list_read", "Lt"},
        {"ds_map_add", "Mtv"},
        {"ds_map_set", "Mtv"},
        {"ds_map_set_pre", "Mtv"},
        {"ds_map_set_post", "Mtv"},
        {"ds_map_replace", "Mtv"},
        {"ds_map_add_list", "MtL"},
        {"ds_map_add_map", "MtM"},
        {"ds_map_replace_list", "MtL"},
        {"ds_map_replace_map", "MtM"},
        {"ds_map_delete", "Mt"},
        {"ds_map_exists", "Mt"},
        {"ds_map_find_value", "Mt"},
        {"ds_map_find_previous", "Mt"},
        {"ds_map_find_next", "Mt"},
        {"ds_map_copy", "MM"},
        {"ds_map_read", "Mt"},
        {"ds_stack_push", "Sv"},
        {"ds_stack_copy", "SS"},
        {"ds_stack_read", "St"},
        {"ds_queue_enqueue", "Qv"},
        {"ds_queue_copy", "QQ"},
        {"ds_queue_read", "Qt"},
        {"ds_priority_add", "Pvr"},
        {"ds_priority_change_priority", "Pvr"},
        {"ds_priority_find_priority", "Pv"},
        {"ds_priority_delete_value", "Pv"},
        {"ds_priority_copy", "PP"},
        {"ds_priority_read", "Pt"},
        {"ds_grid_create", "rr"},
        {"ds_grid_copy", "GG"},
        {"ds_grid_clear", "Gv"},
        {"ds_grid_set", "Grrv"},
        {"ds_grid_set_pre", "Grrv"},
        {"ds_grid_set_post", "Grrv"},
        {"ds_grid_set_region", "Grrrrv"},
        {"ds_grid_set_disk", "Grrrv"},
        {"ds_grid_set_grid_region", "GGrrrrrr"},
        {"ds_grid_add_grid_region", "GGrrrrrr"},
        {"ds_grid_multiply_grid_region", "GGrrrrrr"},
        {"ds_grid_value_exists", "Grrrrv"},
        {"ds_grid_value_x", "Grrrrv"},
        {"ds_grid_value_y", "Grrrrv"},
        {"ds_grid_value_disk_exists", "Grrrv"},
        {"ds_grid_value_disk_x", "Grrrv"},
        {"ds_grid_value_disk_y", "Grrrv"},
        {"ds_grid_read", "Gt"},
        {"ds_exists", "rr"},
        {"ds_set_precision", "r"},
        {"buffer_create", "rKr"},
        {"buffer_write", "BTw"},
        {"buffer_read", "BT"},
        {"buffer_poke", "BrTw"},
        {"buffer_peek", "BrT"},
        {"buffer_copy", "BrrBr"},
        {"buffer_fill", "BrTwr"},
        {"buffer_base64_decode", "t"},
        {"buffer_base64_decode_ext", "Btr"},
        {"buffer_sizeof", "T"},
        {"variable_global_set", "tv"},
        {"variable_instance_set", "itv"},
        {"json_decode", "j"},
        {"json_encode", "M"},
    };
    return s;
}

std::string SignatureOf(const std::string& name) {
    const auto it = Signatures().find(name);
    if (it != Signatures().end()) return it->second;
    const std::pair<const char*, const char*> byPrefix[] = {
        {"ds_list_", "L"},
        {"ds_map_", "M"},
        {"ds_stack_", "S"},
        {"ds_queue_", "Q"},
        {"ds_priority_", "P"},
        {"ds_grid_", "G"},
        {"buffer_", "B"},
        {"string_", "t"},
        {"array_", "a"},
        {"variable_instance_", "it"},
        {"variable_global_", "t"},
        {"base64_", "t"},
        {"md5_", "t"},
        {"sha1_", "t"},
    };
    for (const auto& [prefix, signature] : byPrefix)
        if (name.rfind(prefix, 0) == 0) return signature;
    return "";
}

// --- the calls ------------------------------------------------------------------------

// The game's constants the sweep names (its compiled code holds them as
// numbers).
double Constant(const char* name) {
    static const std::map<std::string, double> constants = {
        {"ds_type_map", 1},    {"ds_type_list", 2},     {"ds_type_stack", 3}, {"ds_type_queue", 4},
        {"ds_type_grid", 5},   {"ds_type_priority", 6}, {"buffer_fixed", 0},  {"buffer_grow", 1},
        {"buffer_wrap", 2},    {"buffer_fast", 3},      {"buffer_u8", 1},     {"buffer_s8", 2},
        {"buffer_u16", 3},     {"buffer_s16", 4},       {"buffer_u32", 5},    {"buffer_s32", 6},
        {"buffer_f16", 7},     {"buffer_f32", 8},       {"buffer_f64", 9},    {"buffer_bool", 10},
        {"buffer_string", 11}, {"buffer_u64", 12},      {"buffer_text", 13},  {"buffer_seek_start", 0},
    };
    const auto it = constants.find(name);
    EXPECT_NE(it, constants.end()) << name;
    return it != constants.end() ? it->second : 0;
}

using vsl::Real;
using vsl::Text;

class Sweep {
public:
    explicit Sweep(GameHarness& game) {
        m_makers.object = [](ScriptValue* out) {
            ScriptValue name = Text("hp"), hp = Real(12);
            *out = Call("@@NewObject@@", {&name, &hp});
        };
        m_makers.method = [](ScriptValue* out) {
            ScriptValue script = Real(kUserVarBase);
            *out = Call("@@script_ref@@", {&script});
            EXPECT_EQ(out->Kind(), VALUE_OBJECT) << "the game's first script as a method";
        };
        m_kept = std::make_unique<Arguments>(m_makers);
        for (const Kind kind : kAllKinds)
            m_kept->Add(kind);
        for (CInstance* instance : game.Instances())
            if (m_instance == 0) m_instance = instance->id;
        EXPECT_NE(m_instance, 0) << "the game's first room has no instance";
    }

    // A built-in by name, failing the test on any error (the sweep's own
    // structures are made and freed this way).
    // Structures that a swept call marked as holding others report what
    // they hold that is none when they are destroyed: there the error is
    // no failure.
    static ScriptValue Call(const char* name, std::vector<ScriptValue*> args, bool errorsAllowed = false) {
        const int32_t index = Builtin_FindByName(name);
        EXPECT_GE(index, 0) << name << " is not registered";
        ScriptValue result;
        if (index < 0) return result;
        const std::string error = valuetest::ErrorMessageOf([&] {
            Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), index, args.data());
        });
        if (!errorsAllowed) {
            EXPECT_EQ(error, "") << name;
        }
        return result;
    }
    static double CallReal(const char* name, std::vector<ScriptValue> values, bool errorsAllowed = false) {
        std::vector<ScriptValue*> args;
        for (ScriptValue& v : values)
            args.push_back(&v);
        const ScriptValue r = Call(name, args, errorsAllowed);
        return r.Kind() == VALUE_REAL || r.Kind() == VALUE_BOOL ? r.real : -1;
    }

    // The structures the valid arguments name, made for one call.
    struct Live {
        double list = -1, map = -1, stack = -1, queue = -1, priority = -1, grid = -1, grid2 = -1;
        double list2 = -1, map2 = -1, stack2 = -1, queue2 = -1, priority2 = -1;
        double buffer = -1, buffer2 = -1;
    };
    // Each structure holds a value of every kind, so what reads, copies,
    // sorts, sums, writes out or destroys their contents meets each kind.
    Live Make(double bufferKind) {
        Live l;
        const ScriptValue* kinds = m_kept->Values();
        const int n = m_kept->Count();
        for (double* list : {&l.list, &l.list2}) {
            *list = CallReal("ds_list_create", {});
            for (int k = 0; k < n; ++k)
                CallReal("ds_list_add", {Real(*list), kinds[k]});
        }
        for (double* map : {&l.map, &l.map2}) {
            *map = CallReal("ds_map_create", {});
            CallReal("ds_map_add", {Real(*map), Text(kText), Text(kText)});
            CallReal("ds_map_add", {Real(*map), Real(1), Real(2)});
            for (int k = 0; k < n; ++k)
                CallReal("ds_map_add", {Real(*map), Text(("k" + std::to_string(k)).c_str()), kinds[k]});
        }
        for (double* stack : {&l.stack, &l.stack2}) {
            *stack = CallReal("ds_stack_create", {});
            for (int k = 0; k < n; ++k)
                CallReal("ds_stack_push", {Real(*stack), kinds[k]});
        }
        for (double* queue : {&l.queue, &l.queue2}) {
            *queue = CallReal("ds_queue_create", {});
            for (int k = 0; k < n; ++k)
                CallReal("ds_queue_enqueue", {Real(*queue), kinds[k]});
        }
        for (double* priority : {&l.priority, &l.priority2}) {
            *priority = CallReal("ds_priority_create", {});
            for (int k = 0; k < n; ++k)
                CallReal("ds_priority_add", {Real(*priority), kinds[k], Real(k)});
        }
        for (double* grid : {&l.grid, &l.grid2}) {
            *grid = CallReal("ds_grid_create", {Real(4), Real(3)});
            for (int k = 0; k < n; ++k)
                CallReal("ds_grid_set", {Real(*grid), Real(k % 4), Real(k / 4), kinds[k]});
        }
        for (double* buffer : {&l.buffer, &l.buffer2}) {
            *buffer = CallReal("buffer_create", {Real(16), Real(bufferKind), Real(1)});
            CallReal("buffer_write", {Real(*buffer), Real(Constant("buffer_string")), Text(kText)});
            CallReal("buffer_write", {Real(*buffer), Real(Constant("buffer_u8")), Real(7)});
            CallReal("buffer_seek", {Real(*buffer), Real(Constant("buffer_seek_start")), Real(0)});
        }
        return l;
    }
    void Free(const Live& l) {
        const std::pair<double, const char*> kinds[] = {
            {l.list, "list"},         {l.list2, "list"},         {l.map, "map"},     {l.map2, "map"},
            {l.stack, "stack"},       {l.stack2, "stack"},       {l.queue, "queue"}, {l.queue2, "queue"},
            {l.priority, "priority"}, {l.priority2, "priority"}, {l.grid, "grid"},   {l.grid2, "grid"},
        };
        for (const auto& [id, kind] : kinds) {
            const std::string type = std::string("ds_type_") + kind;
            if (CallReal("ds_exists", {Real(id), Real(Constant(type.c_str()))}) != 0)
                CallReal(("ds_" + std::string(kind) + "_destroy").c_str(), {Real(id)}, true);
        }
        for (double buffer : {l.buffer, l.buffer2})
            if (CallReal("buffer_exists", {Real(buffer)}) != 0) CallReal("buffer_delete", {Real(buffer)});
        m_kept->ExpectKept("the values the sweep's structures held");
    }

    // The valid value of a signature letter.
    ScriptValue Valid(char letter, const Live& l, bool second, double bufferKind, double dataType) const {
        switch (letter) {
        case 't':
            return Text(kText);
        case 'j':
            return Text("{\"a\":[1,\"b\"],\"c\":{\"d\":2.5}}");
        case 'v':
            return Text(kText);
        case 'a': {
            ScriptValue v;
            kindsweep::Make(Kind::Array, m_makers, &v);
            return v;
        }
        case 'A': {
            ScriptValue v;
            kindsweep::Make(Kind::Array, m_makers, &v);
            return v;
        }
        case 'L':
            return Real(second ? l.list2 : l.list);
        case 'M':
            return Real(second ? l.map2 : l.map);
        case 'S':
            return Real(second ? l.stack2 : l.stack);
        case 'Q':
            return Real(second ? l.queue2 : l.queue);
        case 'P':
            return Real(second ? l.priority2 : l.priority);
        case 'G':
            return Real(second ? l.grid2 : l.grid);
        case 'B':
            return Real(second ? l.buffer2 : l.buffer);
        case 'K':
            return Real(bufferKind);
        case 'T':
            return Real(dataType);
        case 'w':
            return dataType == Constant("buffer_string") || dataType == Constant("buffer_text") ? Text(kText)
                                                                                                : Real(1);
        case 'i':
            return Real(m_instance);
        default:
            return Real(1);
        }
    }

    // One call of the built-in with these arguments, three times.
    void Run(const BuiltinFunction& entry, int32_t index, Arguments& args, const std::string& what,
             bool arraysMayChange) {
        for (int repeat = 0; repeat < 3; ++repeat) {
            ScriptValue result;
            try {
                const std::string error = valuetest::ErrorMessageOf([&] {
                    Builtin_CallByIndex(nullptr, nullptr, result, args.Count(), index, args.Pointers());
                });
                if (error.empty()) ++clean;
            } catch (const ProcessExitRequest& exit) {
                ADD_FAILURE() << what << " ended the process with code " << exit.code;
            }
            ScriptValue_Free(&result);
            args.ExpectKept(what, arraysMayChange);
        }
        ++calls;
    }

    // Every kind in every position of one built-in.
    void Sweep1(const BuiltinFunction& entry, int32_t index) {
        const std::string name = entry.name;
        SCOPED_TRACE(name);
        const std::string signature = SignatureOf(name);
        bool writer = false;
        for (const char* w : kArrayWriters)
            writer = writer || name == w;
        std::vector<int> counts;
        if (entry.argumentCount >= 0)
            counts.push_back(entry.argumentCount);
        else
            counts = {0, 1, 2, 3};
        const bool buffers =
            signature.find('B') != std::string::npos || signature.find('K') != std::string::npos;
        const bool types = signature.find('T') != std::string::npos;
        std::vector<double> bufferKinds = {Constant("buffer_fixed")};
        if (buffers)
            bufferKinds = {Constant("buffer_fixed"), Constant("buffer_grow"), Constant("buffer_wrap"),
                           Constant("buffer_fast")};
        std::vector<double> dataTypes = {Constant("buffer_u8")};
        if (types) {
            dataTypes.clear();
            for (const char* t : {"buffer_u8", "buffer_s8", "buffer_u16", "buffer_s16", "buffer_u32",
                                  "buffer_s32", "buffer_f16", "buffer_f32", "buffer_f64", "buffer_bool",
                                  "buffer_string", "buffer_u64", "buffer_text"})
                dataTypes.push_back(Constant(t));
        }
        for (const int n : counts) {
            if (n == 0) {
                Arguments args(m_makers);
                Run(entry, index, args, name + "()", false);
                continue;
            }
            if (n <= 2) {
                // Every pair of kinds (every kind for one argument).
                const size_t kinds = std::size(kAllKinds);
                const size_t total = n == 1 ? kinds : kinds * kinds;
                for (size_t k = 0; k < total; ++k) {
                    const Live live = Make(bufferKinds[k % bufferKinds.size()]);
                    Arguments args(m_makers);
                    std::string what = name + "(";
                    for (int p = 0; p < n; ++p) {
                        const Kind kind = kAllKinds[p == 0 ? k % kinds : k / kinds];
                        args.Add(kind);
                        what += std::string(p > 0 ? ", " : "") + KindName(kind);
                    }
                    Run(entry, index, args, what + ")", writer);
                    Free(live);
                }
            }
            // Each kind in each position, the others valid, with every
            // buffer kind and data type the signature takes; and (position
            // -1) every argument valid, its numbers and its map key naming
            // each stored kind in turn, so what reads a structure's contents
            // back meets every kind there.
            for (const double bufferKind : bufferKinds)
                for (const double dataType : dataTypes)
                    for (int p = -1; p < n; ++p)
                        for (size_t k = 0; k < std::size(kAllKinds); ++k) {
                            const Live live = Make(bufferKind);
                            Arguments args(m_makers);
                            std::string what = name + "(";
                            bool secondStructure = false;
                            int numbers = 0;
                            for (int q = 0; q < n; ++q) {
                                const char letter =
                                    q < static_cast<int>(signature.size()) ? signature[q] : 'r';
                                if (q == p) {
                                    args.Add(kAllKinds[k]);
                                    what += std::string(q > 0 ? ", " : "") + KindName(kAllKinds[k]);
                                    continue;
                                }
                                ScriptValue v = Valid(letter, live, secondStructure, bufferKind, dataType);
                                if (p < 0 && letter == 'r') {
                                    // A grid's cell (x, y), else the index.
                                    const bool grid = signature[0] == 'G' && numbers < 2;
                                    const double at = grid ? (numbers == 0 ? k % 4 : k / 4) : k;
                                    ScriptValue_SetReal(&v, at);
                                    ++numbers;
                                } else if (p < 0 && letter == 't' && signature[0] == 'M' && q == 1) {
                                    ScriptValue_SetString(&v, ("k" + std::to_string(k)).c_str());
                                }
                                args.Add(v);
                                if (std::strchr("LMSQPGB", letter) != nullptr) secondStructure = true;
                                what += std::string(q > 0 ? ", " : "") + std::string(1, letter);
                            }
                            what += ") with buffer kind " + std::to_string(static_cast<int>(bufferKind)) +
                                    ", data type " + std::to_string(static_cast<int>(dataType));
                            if (p < 0) what += ", stored kind " + std::string(KindName(kAllKinds[k]));
                            Run(entry, index, args, what, writer);
                            Free(live);
                        }
        }
    }

    int64_t calls = 0;
    int64_t clean = 0; // runs without an error

private:
    ObjectMakers m_makers;
    std::unique_ptr<Arguments> m_kept;
    int32_t m_instance = 0;
};

std::set<std::string> MathFamilyNames() {
    std::set<std::string> names;
    int32_t count = 0;
    const MathFamilyEntry* entries = MathFamily_Entries(&count);
    for (int32_t i = 0; i < count; ++i)
        names.insert(entries[i].name);
    return names;
}

// The families in four groups, each a test of its own so they run side by
// side.
struct Group {
    const char* name;
    bool (*holds)(const std::string& builtin, const std::set<std::string>& mathFamily);
};
const Group kGroups[] = {
    {"ValuesTextsArraysAndMaths",
     [](const std::string& b, const std::set<std::string>& math) { return math.count(b) != 0; }},
    {"DataStructures",
     [](const std::string& b, const std::set<std::string>&) { return b.rfind("ds_", 0) == 0; }},
    {"Buffers",
     [](const std::string& b, const std::set<std::string>&) { return b.rfind("buffer_", 0) == 0; }},
    {"JsonVariablesAndHashes",
     [](const std::string& b, const std::set<std::string>& math) {
         return math.count(b) == 0 && b.rfind("ds_", 0) != 0 && b.rfind("buffer_", 0) != 0;
     }},
};

class KindSweep : public ::testing::TestWithParam<Group> {};

TEST_P(KindSweep, EveryBuiltinOfTheFamilyTakesEveryKindInEveryPosition) {
    GameHarness game;
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    const uint32_t seed = Random_GetSeed();
    const double epsilon = Math_GetEpsilon();
    const double precision = DS_Precision();
    const std::set<std::string> math = MathFamilyNames();
    int32_t swept = 0;
    {
        Sweep sweep(game);
        for (int32_t i = 0; i < Builtin_Count(); ++i) {
            const BuiltinFunction& entry = *Builtin_Entry(i);
            if (!Selected(entry.name, math) || !GetParam().holds(entry.name, math)) continue;
            ++swept;
            sweep.Sweep1(entry, i);
            Random_SetSeed(seed);
            Math_SetEpsilon(epsilon);
            DS_SetPrecision(precision);
        }
        std::printf("%d built-ins, %lld calls, %lld runs without an error\n", swept,
                    static_cast<long long>(sweep.calls), static_cast<long long>(sweep.clean));
        EXPECT_GT(sweep.clean, sweep.calls / 10) << "the sweep's valid arguments are not taken";
    }
    Random_SetVariant(0);
    EXPECT_GT(swept, 10);
}

INSTANTIATE_TEST_SUITE_P(Families, KindSweep, ::testing::ValuesIn(kGroups),
                         [](const ::testing::TestParamInfo<Group>& info) { return info.param.name; });

// A few families' errors for a kind they cannot take, word for word: the
// maths, text and variable families through their argument readers, the
// array, data structure and buffer families through their own checks.
TEST(KindSweepErrors, AKindABuiltinCannotTakeEndsInItsFamilysError) {
    GameHarness game;
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    ObjectMakers makers;
    makers.method = [](ScriptValue* out) {
        ScriptValue script = Real(kUserVarBase);
        *out = Sweep::Call("@@script_ref@@", {&script});
    };
    const auto of = [&](Kind kind) {
        ScriptValue v;
        kindsweep::Make(kind, makers, &v);
        return v;
    };
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
        const char* error;
    } cases[] = {
        {"abs", {of(Kind::Text)}, "abs argument 1 incorrect type (string) expecting a Number (KKGR)"},
        {"string_upper",
         {of(Kind::Array)},
         "string_upper argument 1 incorrect type (array) expecting a String (KKGS)"},
        {"string_copy",
         {Text(kText), of(Kind::Undefined), Real(1)},
         "string_copy argument 2 incorrect type (undefined) expecting a Number (KKGI32)"},
        {"bool", {of(Kind::Text)}, "unable to convert string \"kind text\" to bool"},
        {"array_get", {of(Kind::Real), Real(0)}, "array_get :: argument 0 is not an array"},
        {"array_equals", {of(Kind::Array), of(Kind::Int64)}, "array_equals :: argument 1 is not an array"},
        {"ds_list_size",
         {of(Kind::Pointer)},
         "ds_list_size argument 1 incorrect type (ptr) expecting a Number (KKGI32)"},
        {"ds_map_find_value", {Real(-1), of(Kind::Method)}, "Data structure with index does not exist."},
        {"buffer_tell", {Real(9999)}, "Illegal Buffer Index 9999"},
        {"buffer_create",
         {Real(16), Real(0), of(Kind::Null)},
         "buffer_create argument 3 incorrect type (null) expecting a Number (KKGI32)"},
        {"variable_global_get",
         {of(Kind::Array)},
         "variable_global_get argument 1 incorrect type (array) expecting a String (KKGS)"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptValue> args = c.args;
        std::vector<ScriptValue*> pointers;
        for (ScriptValue& v : args)
            pointers.push_back(&v);
        const int32_t index = Builtin_FindByName(c.name);
        ASSERT_GE(index, 0) << c.name;
        ScriptValue result;
        EXPECT_EQ(valuetest::ErrorMessageOf([&] {
                      Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), index,
                                          pointers.data());
                  }),
                  c.error)
            << c.name;
    }
}

} // namespace
