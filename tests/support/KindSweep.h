// The kind sweep's values and checks: a value of every kind a script value
// takes, arguments kept by holders as game code keeps them (a variable and
// an array cell each), and the check after a call that every holder still
// has its reference and reads back what it held.
//
//   kindsweep::Arguments args(makers);
//   args.Add(kindsweep::Kind::Text);
//   args.Add(kindsweep::Kind::Array);
//   ... call with args.Pointers() or args.Values() ...
//   args.ExpectKept("string_upper(text, array)");
//
// Must stay true: an Arguments owns every value it made and frees them as
// game code frees its variables, so a reference that a call dropped shows
// there as a use after free or a double free.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Code/ScriptValue.h"

struct CCode;

namespace kindsweep {

enum class Kind { Real, Int32, Int64, Bool, Text, Array, Object, Method, Undefined, Pointer, Null };
inline constexpr Kind kAllKinds[] = {Kind::Real,      Kind::Int32,   Kind::Int64,  Kind::Bool,
                                     Kind::Text,      Kind::Array,   Kind::Object, Kind::Method,
                                     Kind::Undefined, Kind::Pointer, Kind::Null};
const char* KindName(Kind kind);

// What the values of each kind hold. The real has a fraction, the pointer
// is a small address (as a number it stays a small count), the array is one
// row [1.5, "cell"].
inline constexpr double kReal = 1.5;
inline constexpr int32_t kInt32 = 2;
inline constexpr int64_t kInt64 = 3;
inline constexpr const char* kText = "kind text";
inline constexpr const char* kCellText = "cell";
inline constexpr uintptr_t kPointer = 0x1000;

// The kinds that need an object runtime: a struct and a method (a function
// value). Each maker fills the value it is given.
struct ObjectMakers {
    std::function<void(ScriptValue*)> object;
    std::function<void(ScriptValue*)> method;
};

// A fresh value of the kind.
void Make(Kind kind, const ObjectMakers& makers, ScriptValue* out);

class Arguments {
public:
    explicit Arguments(const ObjectMakers& makers);
    ~Arguments();
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    // A fresh value of the kind as the next argument.
    void Add(Kind kind);
    // The value as the next argument (a counted copy).
    void Add(const ScriptValue& value);

    int Count() const { return static_cast<int>(m_values.size()); }
    // The variables, one after the other (what a run takes as its block).
    // The first look at them takes the counts that ExpectKept holds them
    // to: no argument is added after it.
    ScriptValue* Values() {
        RecordAll();
        return m_values.data();
    }
    // The variables' addresses (what a built-in call takes).
    ScriptValue** Pointers() {
        RecordAll();
        return m_pointers.data();
    }

    // Every text and array argument still has at least the references it
    // had before the call, still holds the record it held, and reads back
    // as it did: the texts byte for byte, the arrays cell for cell (unless
    // the call writes into arrays by design). Failures name `what`.
    void ExpectKept(const std::string& what, bool arraysMayChange = false) const;

private:
    struct Kept {
        uint32_t kind = VALUE_UNDEFINED;
        const void* record = nullptr;
        int32_t refCount = 0;
        std::string cells;                // the text, or the array's cells as Describe gives them
        ScriptString* cellText = nullptr; // a text cell of the array
        int32_t cellTextRefCount = 0;
    };
    void RecordAll();

    const ObjectMakers& m_makers;
    std::vector<ScriptValue> m_values;
    std::vector<ScriptValue*> m_pointers;
    // The array whose cells keep each argument a second time.
    ScriptValue m_cells;
    std::vector<Kept> m_kept;
};

// The cells of a one-row or many-row array as text ("1.5,\"cell\"|...").
std::string DescribeArray(const ScriptValue& array);

// How many cases ran, and how many of them ended in an error or a thrown
// exception.
struct Tally {
    int64_t cases = 0;
    int64_t errors = 0;
};
// Runs fn three times over the same arguments, its errors and thrown
// exceptions captured (and the exceptions cleared), checking the arguments
// after each run; counts the case in the tally.
void RunThreeTimes(Arguments& args, const std::string& what, const std::function<void()>& fn, Tally& tally);

// The sweep's bytecode, each text assembled once at its first use and kept
// until the cache goes (a text that does not assemble fails the test and
// gives code that does nothing).
class AssembledCode {
public:
    AssembledCode();
    ~AssembledCode();
    AssembledCode(const AssembledCode&) = delete;
    AssembledCode& operator=(const AssembledCode&) = delete;

    CCode* Get(const std::string& text);
    // Frees every code made so far (before the runtime it ran on goes).
    void Clear();

private:
    struct Entry;
    std::map<std::string, std::unique_ptr<Entry>> m_code;
};

} // namespace kindsweep
