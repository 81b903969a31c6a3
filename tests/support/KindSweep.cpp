// The kind sweep's values and checks (see KindSweep.h).
#include "support/KindSweep.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/Code/Code_Call.h"
#include "engine/Code/VM_Buffer.h"
#include "engine/Javascript/JS_Runtime.h"
#include "support/ConversionTestSupport.h"
#include "tools/fixture/Assembler.h"

namespace kindsweep {

// The names go into failure messages. There is no default case, so a compiler can warn when a new
// Kind is not handled here.
const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Real:
        return "real";
    case Kind::Int32:
        return "int32";
    case Kind::Int64:
        return "int64";
    case Kind::Bool:
        return "bool";
    case Kind::Text:
        return "text";
    case Kind::Array:
        return "array";
    case Kind::Object:
        return "struct";
    case Kind::Method:
        return "method";
    case Kind::Undefined:
        return "undefined";
    case Kind::Pointer:
        return "pointer";
    case Kind::Null:
        return "null";
    }
    return "?";
}

// Releases what the value held before, so `out` must already be a valid value, not raw memory.
// Structs and methods come from the caller's makers.
void Make(Kind kind, const ObjectMakers& makers, ScriptValue* out) {
    ScriptValue_Free(out);
    switch (kind) {
    case Kind::Real:
        ScriptValue_SetReal(out, kReal);
        return;
    case Kind::Int32:
        ScriptValue_SetInt32(out, kInt32);
        return;
    case Kind::Int64:
        ScriptValue_SetInt64(out, kInt64);
        return;
    case Kind::Bool:
        ScriptValue_SetBool(out, true);
        return;
    case Kind::Text:
        ScriptValue_SetString(out, kText);
        return;
    case Kind::Array: {
        out->kind = VALUE_ARRAY;
        out->flags = 0;
        // The array is created with the variable itself as its owner, so `out` should be the place
        // where the value will stay.
        out->arr = ScriptArray_Create(out);
        ScriptValue cell;
        ScriptValue_SetReal(&cell, kReal);
        ScriptArray_SetElement(out, &cell, 0);
        ScriptValue_SetString(&cell, kCellText);
        // The text must be in cell 1 of row 0: RecordAll looks there for the text record it
        // tracks.
        ScriptArray_SetElement(out, &cell, 1);
        return;
    }
    case Kind::Object:
        makers.object(out);
        return;
    case Kind::Method:
        makers.method(out);
        return;
    case Kind::Undefined:
        ScriptValue_SetUndefined(out);
        return;
    case Kind::Pointer:
        ScriptValue_SetPtr(out, reinterpret_cast<void*>(kPointer));
        return;
    case Kind::Null:
        // Clears the whole 64-bit payload, so no bits of an earlier value remain beside the null
        // kind.
        out->i64 = 0;
        out->flags = 0;
        out->kind = VALUE_NULL;
        return;
    }
}

namespace {

// Writes one cell as text so that two states of an array can be compared as strings. The prefix
// keeps equal numbers of different kinds apart.
std::string DescribeCell(const ScriptValue& v) {
    char text[64];
    switch (v.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL:
        // Seventeen significant digits tell any two different finite doubles apart, so even a
        // last-bit change shows.
        std::snprintf(text, sizeof text, "%u:%.17g", v.Kind(), v.real);
        return text;
    case VALUE_INT32:
        std::snprintf(text, sizeof text, "i32:%d", v.i32);
        return text;
    case VALUE_INT64:
        std::snprintf(text, sizeof text, "i64:%lld", static_cast<long long>(v.i64));
        return text;
    case VALUE_STRING:
        if (v.str == nullptr || v.str->text == nullptr) return "\"<none>\"";
        return std::string("\"") + v.str->text + "\"";
    case VALUE_ARRAY:
        // Nested arrays are written out in brackets through DescribeArray, so an array must not
        // contain itself.
        return "[" + DescribeArray(v) + "]";
    default:
        // Other kinds give their number only: a struct or pointer exchanged for another of the
        // same kind leaves the text unchanged.
        std::snprintf(text, sizeof text, "kind %u", v.Kind());
        return text;
    }
}

} // namespace

// Cells are parted by commas and rows by bars: int32 rows {1, 2} and {3} give "i32:1,i32:2|i32:3".
std::string DescribeArray(const ScriptValue& array) {
    if (array.Kind() != VALUE_ARRAY || array.arr == nullptr) return "<no array>";
    std::string s;
    for (int32_t r = 0; r < array.arr->rowCount; ++r) {
        if (r > 0) s += "|";
        const ScriptArrayRow& row = array.arr->rows[r];
        for (int32_t c = 0; c < row.count; ++c)
            s += (c > 0 ? "," : "") + DescribeCell(row.elements[c]);
    }
    return s;
}

Arguments::Arguments(const ObjectMakers& makers) : m_makers(makers) {
    // Room for every argument a call takes: the variables never move.
    m_values.reserve(16);
    // A second holder for the arguments: each one is also stored here, under its own index.
    m_cells.kind = VALUE_ARRAY;
    m_cells.flags = 0;
    m_cells.arr = ScriptArray_Create(&m_cells);
}

Arguments::~Arguments() {
    // The cells go first, then the variables, as a game frees an array
    // before the instance variables of its event.
    ScriptValue_Free(&m_cells);
    for (ScriptValue& v : m_values)
        ScriptValue_Free(&v);
}

void Arguments::Add(Kind kind) {
    // Made in the variable itself, which so owns its array as a variable
    // that made one does.
    if (!m_kept.empty() || m_values.size() == m_values.capacity()) {
        // The other overload reports the failure. It refuses the value in both of these cases, so
        // the empty one is never added.
        Add(ScriptValue());
        return;
    }
    // The slot is made first and filled in place. Making the value elsewhere and copying it in
    // would leave the array owned by a temporary.
    m_values.emplace_back();
    Make(kind, m_makers, &m_values.back());
    m_pointers.push_back(&m_values.back());
    ScriptArray_SetElement(&m_cells, &m_values.back(), static_cast<int32_t>(m_values.size() - 1));
}

// Refuses a value once the arguments are recorded, since it would have no record, and once the
// reserve is full, since growing would move the variables that m_pointers points at.
void Arguments::Add(const ScriptValue& value) {
    if (!m_kept.empty()) {
        ADD_FAILURE() << "an argument added after the call's arguments were taken";
        return;
    }
    if (m_values.size() == m_values.capacity()) {
        ADD_FAILURE() << "a kind sweep call takes at most " << m_values.capacity() << " arguments";
        return;
    }
    m_values.push_back(value);
    m_pointers.push_back(&m_values.back());
    ScriptArray_SetElement(&m_cells, &m_values.back(), static_cast<int32_t>(m_values.size() - 1));
}

// Takes the state that ExpectKept compares with. A second call does nothing, so the baseline stays
// that of the first, however often the arguments are passed on.
void Arguments::RecordAll() {
    if (!m_kept.empty() || m_values.empty()) return;
    for (const ScriptValue& v : m_values) {
        Kept k;
        k.kind = v.kind;
        if (v.Kind() == VALUE_STRING && v.str != nullptr) {
            k.record = v.str;
            k.refCount = v.str->refCount;
            // The characters are copied, so a text overwritten in place is still noticed although
            // its record is the same.
            k.cells = v.str->text != nullptr ? v.str->text : "<none>";
        } else if (v.Kind() == VALUE_ARRAY && v.arr != nullptr) {
            k.record = v.arr;
            k.refCount = v.arr->refCount;
            k.cells = DescribeArray(v);
            // The sweep's arrays hold their text in cell [0, 1].
            if (v.arr->rowCount > 0 && v.arr->rows[0].count > 1) {
                const ScriptValue& e = v.arr->rows[0].elements[1];
                if (e.Kind() == VALUE_STRING && e.str != nullptr) {
                    k.cellText = e.str;
                    k.cellTextRefCount = e.str->refCount;
                }
            }
        }
        m_kept.push_back(k);
    }
}

// Compares each argument with its record after a call. It uses EXPECT checks and goes on to the
// next argument, so one run reports every argument that was damaged.
void Arguments::ExpectKept(const std::string& what, bool arraysMayChange) const {
    // Reports arguments without a record: with three added and none taken, it fails for 1, 2 and
    // 3.
    for (size_t i = m_kept.size(); i < m_values.size(); ++i)
        ADD_FAILURE() << what << ": argument " << i + 1 << " was never taken";
    for (size_t i = 0; i < m_kept.size(); ++i) {
        const ScriptValue& v = m_values[i];
        const Kept& k = m_kept[i];
        const std::string where = what + ", argument " + std::to_string(i + 1);
        EXPECT_EQ(v.kind, k.kind) << where << ": the variable's kind changed";
        // After a change of kind the payload no longer means what was recorded, so it is not read.
        // Numbers and other kinds without a record are compared by kind only.
        if (v.kind != k.kind || k.record == nullptr) continue;
        if (v.Kind() == VALUE_STRING) {
            EXPECT_EQ(v.str, k.record) << where << ": the variable lost its text record";
            // Another record's count and text say nothing about the one recorded, so the remaining
            // checks are skipped.
            if (v.str != k.record) continue;
            // More references are fine, since the called code may keep the value; fewer mean that
            // it released one it did not hold. A recorded count of 2 passes at 3 and fails at 1.
            EXPECT_GE(v.str->refCount, k.refCount) << where << ": the text lost a reference its holders keep";
            EXPECT_EQ(std::string(v.str->text != nullptr ? v.str->text : "<none>"), k.cells)
                << where << ": the text changed";
        } else if (v.Kind() == VALUE_ARRAY) {
            EXPECT_EQ(v.arr, k.record) << where << ": the variable lost its array record";
            if (v.arr != k.record) continue;
            EXPECT_GE(v.arr->refCount, k.refCount)
                << where << ": the array lost a reference its holders keep";
            // A built-in that writes into its array may alter the cells, but the variable must
            // still hold the same record with its references, as checked above.
            if (arraysMayChange) continue;
            EXPECT_EQ(DescribeArray(v), k.cells) << where << ": the array changed";
            // A changed array may no longer have the cell.
            if (k.cellText == nullptr || DescribeArray(v) != k.cells) continue;
            const ScriptValue& cell = v.arr->rows[0].elements[1];
            EXPECT_EQ(cell.str, k.cellText) << where << ": the array's text cell holds another record";
            // The recorded text is read only while the cell still points at it; otherwise it may
            // already have been freed.
            if (cell.str == k.cellText) {
                EXPECT_GE(k.cellText->refCount, k.cellTextRefCount)
                    << where << ": the array's text cell lost a reference the array keeps";
            }
        }
    }
}

// Runs the same call three times against one baseline, so a reference lost on each call adds up: a
// count of 3 would be 2, 1 and then 0. The arguments must be recorded by the time fn returns, or
// ExpectKept fails.
void RunThreeTimes(Arguments& args, const std::string& what, const std::function<void()>& fn, Tally& tally) {
    for (int repeat = 0; repeat < 3; ++repeat) {
        const std::string error = valuetest::ErrorMessageOf(fn);
        // A repeat counts once, whether it showed an error, left an exception pending or did both.
        // One case can therefore add up to three errors.
        if (!error.empty() || JS_Pending().pending) ++tally.errors;
        // A pending exception left here would be counted again in the next repeat.
        JS_ResetExceptions();
        args.ExpectKept(what);
    }
    ++tally.cases;
}

struct AssembledCode::Entry {
    std::unique_ptr<VMBuffer> buffer;
    std::unique_ptr<CCode> code;
    // The code entry does not own its buffer: the entry frees it.
    ~Entry() {
        // This body runs before the members are destroyed, so the pointer is already cleared when
        // the code entry goes, and the buffer is freed once, by its own member.
        if (code) code->bytecode = nullptr;
    }
};

// Both are defined here because destroying the map's entries needs the complete Entry type.
AssembledCode::AssembledCode() = default;
AssembledCode::~AssembledCode() = default;

void AssembledCode::Clear() {
    // Frees the code entries, so pointers obtained from Get must not be used afterwards.
    m_code.clear();
}

// Assembles a text on first use and returns the same entry for it from then on. The pointer stays
// owned by this object.
CCode* AssembledCode::Get(const std::string& text) {
    auto it = m_code.find(text);
    if (it == m_code.end()) {
        kkfixture::Bytecode b;
        std::string message;
        // A failure is reported with the message and the source, but does not stop the function:
        // the entry is still built from whatever words there are.
        EXPECT_TRUE(kkfixture::Assemble(text, b, message)) << message << "\n" << text;
        auto entry = std::make_unique<Entry>();
        // The size is passed in bytes, four to a word: 6 words make 24.
        entry->buffer.reset(VMBuffer::FromBytes(reinterpret_cast<const uint8_t*>(b.words.data()),
                                                static_cast<int32_t>(b.words.size() * 4)));
        entry->code = std::make_unique<CCode>(-1, 0);
        entry->code->bytecode = entry->buffer.get();
        entry->code->name = "kind_sweep";
        // The map takes over the entry, and the iterator is set to it so that new and known texts
        // share the return below.
        it = m_code.emplace(text, std::move(entry)).first;
    }
    return it->second->code.get();
}

} // namespace kindsweep
