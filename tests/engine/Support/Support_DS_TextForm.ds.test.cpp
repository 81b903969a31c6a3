// The text form: the byte goldens, the three reading modes, the compact map
// form, damaged texts, and a randomised round trip of nested lists and maps.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/Code/Code_Compare.h"
#include "engine/Function/DsTestSupport.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"
#include "engine/Support/Support_DS_TextForm.h"

using namespace dstest;

namespace {

// Takes the list's index as a script real and returns the upper-case hex text, so tests can
// compare whole texts as strings.
std::string Write(double list) {
    return Text(Call("ds_list_write", {R(list)}));
}

// Each byte gives two upper-case digits, high half first: 0x2E becomes "2E". Bytes stay in memory
// order, so the byte order of a number is decided by the callers that copy it in.
std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

// Copies the integer's bytes as they lie in memory, so on a little-endian machine 302, which is
// 0x12E, becomes "2E010000". The goldens that spell out digits rely on that order.
std::string Int32Hex(int32_t n) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &n, 4);
    return Hex(b);
}

// Same scheme for the eight bytes of a double: 1.0 becomes "000000000000F03F", low byte first.
std::string RealHex(double x) {
    std::vector<uint8_t> b(8);
    std::memcpy(b.data(), &x, 8);
    return Hex(b);
}

// The compact form's real field: the bit pattern, most significant first.
std::string CompactReal(double x) {
    // Going through an integer makes the digits independent of memory order: 1.0 gives
    // "3FF0000000000000", the reverse byte order of RealHex. The two helpers can't stand in for
    // each other.
    uint64_t bits;
    std::memcpy(&bits, &x, 8);
    // Sixteen digits and the terminating zero.
    char text[17];
    snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(bits));
    return text;
}

TEST(MemoryStream, RecordsAndTheirHexText) {
    CMemoryStream stream(0);
    stream.WriteInt32(1);
    stream.WriteString("abc");
    // The integer 1 takes four bytes, then the string is its length 3 as four bytes and the bytes
    // 61 62 63, with no terminator.
    EXPECT_EQ(DS_StreamText(stream), "0100000003000000616263");
    CMemoryStream reader;
    reader.FromHexString("01Z3");
    // Only the pair "01" gives a byte; the pair "Z3" holds a non-digit and adds nothing.
    EXPECT_EQ(reader.GetCapacity(), 1);
    EXPECT_EQ(reader.ReadInt32(), 0); // not held whole: 0, position kept
    EXPECT_EQ(reader.GetPosition(), 0);
    reader.FromHexString("0a0B");
    // A null target reads nothing and must not move the position, because the next read still
    // expects both bytes.
    EXPECT_EQ(reader.ReadBytes(nullptr, 2), 0);
    uint8_t two[2];
    // A request for five bytes is cut to the two that are there, so the two-byte array is large
    // enough.
    EXPECT_EQ(reader.ReadBytes(two, 5), 2);
    EXPECT_EQ(two[0], 0x0A);
    EXPECT_EQ(two[1], 0x0B);
    // A string whose bytes the data does not hold whole gives the bytes
    // that are there, and the position moves to the end; the length 0
    // gives no text.
    struct Case {
        const char* hex;
        const char* text; // null: no text
        int64_t position;
    };
    // Positions count the four length bytes too. The first case promises 5 bytes and has 3, ending
    // at 4 + 3 = 7. The second promises 9 and has 7, ending at 11, and the comparison sees only
    // "abc\x01" because a zero byte follows. In the last, two bytes can't hold a length, so the
    // position stays 0.
    for (const Case& c : {Case{"05000000616263", "abc", 7}, Case{"0900000061626301000000", "abc\x01", 11},
                          Case{"03000000", "", 4}, Case{"00000000616263", nullptr, 4}, Case{"0300", nullptr, 0}}) {
        SCOPED_TRACE(c.hex);
        reader.FromHexString(c.hex);
        char* text = reader.ReadString();
        if (c.text == nullptr)
            EXPECT_EQ(text, nullptr);
        else
            EXPECT_STREQ(text, c.text);
        EXPECT_EQ(reader.GetPosition(), c.position);
        // The returned text belongs to the caller and is released here; the cases without text
        // have nothing to release.
        if (text != nullptr) CString_Free(text);
    }
}

TEST_F(DsTest, AStringCutOffByTheEndOfTheTextReadsEmpty) {
    const double list = NewList();
    // Version 302, one element, kind 1 (string), length 5, but only three bytes follow. Unlike the
    // stream's ReadString, which hands back the partial "abc", the list reader is expected to give
    // an empty string and still keep the element.
    Call("ds_list_read", {R(list), S((Int32Hex(302) + Int32Hex(1) + Int32Hex(1) + Int32Hex(5) + "616263").c_str())});
    ASSERT_EQ(Real("ds_list_size", {R(list)}), 1.0);
    const ScriptValue element = Call("ds_list_find_value", {R(list), R(0)});
    EXPECT_EQ(element.kind, VALUE_STRING);
    EXPECT_EQ(Text(element), "");
}

TEST_F(DsTest, ListGoldens) {
    const double empty = NewList();
    // The smallest list text: version 302 and the count 0, eight digits each.
    EXPECT_EQ(Write(empty), "2E01000000000000");
    const double one = NewList();
    Call("ds_list_add", {R(one), R(1)});
    // The fields are version, count, the element's kind (0 for a real) and its eight-byte payload.
    EXPECT_EQ(Write(one), "2E010000" "01000000" "00000000" "000000000000F03F");
    const double blank = NewList();
    Call("ds_list_add", {R(blank), S("")});
    // An empty string is still written with its length field, here 0, so a reader finds the next
    // element where it expects it.
    EXPECT_EQ(Write(blank), "2E010000" "01000000" "01000000" "00000000");
    const double long_ = NewList();
    Call("ds_list_add", {R(long_), S(std::string(300, 'x').c_str())});
    // Version, count and kind take 8 digits each, so the length begins at digit 24. 300 is 0x12C,
    // a value that needs more than one byte.
    EXPECT_EQ(Write(long_).substr(24, 8), "2C010000");
    // A marked element is written as the plain number.
    const double marked = NewList();
    const double inner = NewList();
    Call("ds_list_add", {R(marked), R(inner)});
    Call("ds_list_mark_as_list", {R(marked), R(0)});
    // The kind word is 0 with no mark bits, and the payload is the inner list's index as a real.
    // Reading such a text therefore can't restore the nesting, which is why the tree test below
    // saves nested structures as texts of their own.
    EXPECT_EQ(Write(marked), "2E01000001000000" + Int32Hex(0) + RealHex(inner));
}

TEST_F(DsTest, EveryValueKindRoundTrips) {
    const double list = NewList();
    ScriptValue array = valuetest::Undefined();
    ScriptValue two = R(2);
    // The index packs row and column as row * ARRAY_INDEX_ROW_STRIDE + column. Index 1 is row 0,
    // column 1, and setting it also brings column 0 into being.
    ScriptArray_SetElement(&array, &two, 1);               // row 0: [0, 2]
    ScriptArray_SetElement(&array, &two, 2 * ARRAY_INDEX_ROW_STRIDE); // row 2: [2], row 1 empty
    ScriptValue noArray;
    noArray.kind = VALUE_ARRAY;
    noArray.arr = nullptr;
    // The order fixes the positions checked below: real, string, array, array without storage,
    // int32, int64, bool, undefined, pointer. The int64 and the pointer both need more than 32
    // bits, so a payload cut to four bytes would show.
    Call("ds_list_add", {R(list), R(-0.25), S("héllo"), array, noArray, valuetest::Int32(-7),
                         valuetest::Int64(1LL << 50), valuetest::Bool(true), valuetest::Undefined(),
                         valuetest::Ptr(reinterpret_cast<void*>(0x123456789ABCull))});
    noArray.kind = VALUE_UNDEFINED;
    const std::string text = Write(list);
    const double back = NewList();
    Call("ds_list_read", {R(back), S(text.c_str())});
    // Writing the restored list again compares every kind word and payload at once; the checks
    // that follow look at what the text alone can't show.
    EXPECT_EQ(Write(back), text);
    CDS_List* read = DS_Lists().Get(static_cast<int32_t>(back));
    ASSERT_EQ(read->Size(), 9);
    EXPECT_EQ(read->GetValue(1)->str->text, std::string("héllo"));
    const ScriptArray* a = read->GetValue(2)->arr;
    ASSERT_EQ(a->rowCount, 3);
    EXPECT_EQ(a->rows[0].count, 2);
    EXPECT_EQ(a->rows[1].count, 0);
    EXPECT_EQ(a->rows[2].elements[0].real, 2.0);
    EXPECT_NE(a, array.arr); // a new array, shared with nothing
    // An array value whose pointer was null comes back as a real array object with no rows, so its
    // arr can be followed.
    EXPECT_EQ(read->GetValue(3)->arr->rowCount, 0);
    EXPECT_EQ(read->GetValue(6)->kind, VALUE_BOOL);
    EXPECT_EQ(read->GetValue(8)->ptr, reinterpret_cast<void*>(0x123456789ABCull));
    // Lower-case digits read the same.
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const double fromLower = NewList();
    Call("ds_list_read", {R(fromLower), S(lower.c_str())});
    EXPECT_EQ(Write(fromLower), text);
}

// The object contributes only its kind word, 6, with no payload. The reader must likewise consume
// nothing after it, or the 3 that follows would be read from the wrong place.
TEST_F(DsTest, UnsupportedKindsAreWrittenAsTheirNumberAlone) {
    const double list = NewList();
    int anObject = 0;
    Call("ds_list_add", {R(list), R(1), valuetest::Object(&anObject), R(3)});
    ConsoleScope scope;
    const std::string text = Write(list);
    EXPECT_EQ(scope.console.text, "Attempting to WriteValue for unsupported type 6\n");
    // Cleared so that the next check sees only what the read prints.
    scope.console.text.clear();
    const double back = NewList();
    Call("ds_list_read", {R(back), S(text.c_str())});
    EXPECT_EQ(scope.console.text, "Attempting to ReadValue for unsupported type 6\n");
    EXPECT_EQ(Call("ds_list_find_value", {R(back), R(1)}).kind, VALUE_UNDEFINED);
    EXPECT_EQ(Real("ds_list_find_value", {R(back), R(2)}), 3.0);
}

TEST_F(DsTest, OlderAndLegacyModes) {
    const double list = NewList();
    // Version 301: a bool carries no payload, so the real after it is read
    // as the next value.
    const std::string older = Int32Hex(301) + Int32Hex(2) + Int32Hex(13) + Int32Hex(0) + RealHex(4);
    Call("ds_list_read", {R(list), S(older.c_str())});
    EXPECT_EQ(Call("ds_list_find_value", {R(list), R(0)}).kind, VALUE_BOOL);
    EXPECT_EQ(Call("ds_list_find_value", {R(list), R(0)}).real, 0.0);
    EXPECT_EQ(Real("ds_list_find_value", {R(list), R(1)}), 4.0);
    // A forged mark in an older text never becomes a mark.
    const std::string forged = Int32Hex(301) + Int32Hex(1) + Int32Hex(static_cast<int32_t>(0x80000000u));
    Call("ds_list_read", {R(list), S(forged.c_str())});
    EXPECT_EQ(Call("ds_list_find_value", {R(list), R(0)}).kind, VALUE_UNDEFINED);
    // The legacy record {kind, real, string}, chosen by the third argument.
    const std::string legacy = Int32Hex(302) + Int32Hex(2) + Int32Hex(0) + RealHex(5) + Int32Hex(0) +
                               Int32Hex(1) + RealHex(0) + Int32Hex(3) + "616263";
    Call("ds_list_read", {R(list), S(legacy.c_str()), R(1)});
    EXPECT_EQ(Real("ds_list_find_value", {R(list), R(0)}), 5.0);
    EXPECT_EQ(Text(Call("ds_list_find_value", {R(list), R(1)})), "abc");
}

TEST_F(DsTest, RefusedTextsLeaveListsAsTheyWere) {
    const double list = NewList();
    Call("ds_list_add", {R(list), R(1), R(2)});
    // One snapshot serves the whole loop, since each refused text must leave the list ready for
    // the next one.
    const std::string before = Write(list);
    const std::vector<std::string> refused = {
        Int32Hex(401) + Int32Hex(0),                   // another kind's version
        "x2E01000000000000",                           // starts with a non-digit
        "",                                            // nothing
        Int32Hex(302) + Int32Hex(-1),                  // negative count
        Int32Hex(302) + Int32Hex(0x7FFFFFFF),          // more than the text can hold
        Int32Hex(302) + Int32Hex(1) + Int32Hex(2) + Int32Hex(0x40000000), // array rows likewise
    };
    ConsoleScope quiet;
    for (const std::string& text : refused) {
        Call("ds_list_read", {R(list), S(text.c_str())});
        EXPECT_EQ(Write(list), before) << text;
    }
    // A count a little beyond the values that follow reads the rest as zeros.
    Call("ds_list_read", {R(list), S((Int32Hex(302) + Int32Hex(3) + Int32Hex(0) + RealHex(9)).c_str())});
    // The count 3 wins over the single value given. Missing fields read as 0, and kind 0 with
    // payload 0 is the real 0.0, so positions 1 and 2 are zeros.
    EXPECT_EQ(Real("ds_list_size", {R(list)}), 3.0);
    EXPECT_EQ(Real("ds_list_find_value", {R(list), R(0)}), 9.0);
    EXPECT_EQ(Real("ds_list_find_value", {R(list), R(2)}), 0.0);
}

// Every kind reads a count far beyond the values that follow, the missing
// ones as zeros; a count too large to hold is refused and the structure
// kept (a map is emptied all the same).
TEST_F(DsTest, CountsBeyondTheTextReadAsZerosUpToWhatCanBeHeld) {
    constexpr int32_t kMany = 100000;
    // 268,435,456 elements: still a valid positive int32, so the refusal has to come from the size
    // and not from the sign.
    constexpr int32_t kTooMany = 0x10000000;
    const struct {
        const char* kind;
        // The lambdas capture nothing, so they convert to this plain function pointer.
        std::string (*text)(int32_t n);
        double sizeAfter; // size read back from kMany
    } kinds[] = {
        {"stack", [](int32_t n) { return Int32Hex(102) + Int32Hex(n); }, kMany},
        {"queue", [](int32_t n) { return Int32Hex(202) + Int32Hex(n) + Int32Hex(0) + Int32Hex(n); }, kMany},
        {"list", [](int32_t n) { return Int32Hex(302) + Int32Hex(n); }, kMany},
        {"priority", [](int32_t n) { return Int32Hex(502) + Int32Hex(n); }, kMany},
        {"map", [](int32_t n) { return Int32Hex(402) + Int32Hex(n); }, 1}, // every key the real 0
        {"grid", [](int32_t n) { return Int32Hex(602) + Int32Hex(n / 100) + Int32Hex(100); }, kMany},
    };
    ConsoleScope quiet;
    for (const auto& k : kinds) {
        const std::string kind = k.kind;
        const auto name = [&](const char* op) { return "ds_" + kind + "_" + op; };
        const auto size = [&](double ds) {
            // A grid's size is taken as width times height. Its text divides n by 100 for the
            // width, so kMany gives 1000 x 100 = 100000, the same total as the others.
            if (kind != "grid") return Real(name("size").c_str(), {R(ds)});
            return Real("ds_grid_width", {R(ds)}) * Real("ds_grid_height", {R(ds)});
        };
        const double ds = kind == "grid" ? Real("ds_grid_create", {R(1), R(1)}) : Real(name("create").c_str(), {});
        Call(name("read").c_str(), {R(ds), S(k.text(kMany).c_str())});
        EXPECT_EQ(size(ds), k.sizeAfter) << kind;
        Call(name("read").c_str(), {R(ds), S(k.text(kTooMany).c_str())});
        // The second read starts from the structure the first one filled, so an unchanged size
        // shows that the old contents were kept. The map is the exception and ends at 0.
        EXPECT_EQ(size(ds), kind == "map" ? 0.0 : k.sizeAfter) << kind;
    }
}

TEST_F(DsTest, MapTextsAndTheirRefusals) {
    const double map = NewMap();
    Call("ds_map_add", {R(map), S("k"), R(1)});
    Call("ds_map_add", {R(map), R(2), S("v")});
    const std::string text = Text(Call("ds_map_write", {R(map)}));
    // A map's text opens like a list's, with its own version, 402, and then the number of entries.
    EXPECT_EQ(text.substr(0, 16), Int32Hex(402) + Int32Hex(2));
    const double back = NewMap();
    Call("ds_map_read", {R(back), S(text.c_str())});
    // Equal texts also mean that the entries come out in the same order, not just that the same
    // pairs are present.
    EXPECT_EQ(Text(Call("ds_map_write", {R(back)})), text);
    for (const char* refused : {"4", "2D010000"}) {
        Call("ds_map_read", {R(back), S(refused)});
        EXPECT_EQ(Real("ds_map_size", {R(back)}), 0.0) << refused;
    }
}

TEST_F(DsTest, CompactMapForm) {
    const double map = NewMap();
    // An entry is a type digit, the key and the value, parted by colons. Type 0 has a real for
    // both.
    Call("ds_map_read", {R(map), S(("0:" + CompactReal(1) + ":" + CompactReal(2)).c_str())});
    EXPECT_EQ(Real("ds_map_size", {R(map)}), 1.0);
    EXPECT_EQ(Real("ds_map_find_value", {R(map), R(1)}), 2.0);
    // String key "A", then a string value "hi" under a real key; a real
    // field longer than sixteen digits uses its first sixteen.
    const std::string two = "1:41:" + CompactReal(3) + ",2:" + CompactReal(4) + "FFFF:6869";
    Call("ds_map_read", {R(map), S(two.c_str())});
    EXPECT_EQ(Real("ds_map_size", {R(map)}), 2.0);
    EXPECT_EQ(Real("ds_map_find_value", {R(map), S("A")}), 3.0);
    EXPECT_EQ(Text(Call("ds_map_find_value", {R(map), R(4)})), "hi");
    // Truncated entries end the text without reading past it.
    for (const char* cut : {"0:", "3:4", "1:41:", "0:,", "3:414:"})
        Call("ds_map_read", {R(map), S(cut)});
}

// --- randomised round trip -------------------------------------------------------------------

// A tree of lists and maps: nested structures are saved as the text of
// their own write, as a game's save routine does, and restored by reading
// them back into fresh structures.
class Tree {
public:
    // All choices come from this one generator, so a seed named in a failure builds the same tree
    // again with the same build.
    explicit Tree(uint32_t seed) : m_rng(seed) {}

    ScriptValue Leaf() {
        switch (m_rng() % 7) {
        case 0:
            return R(std::uniform_real_distribution<double>(-1e6, 1e6)(m_rng));
        case 1:
            return S(std::to_string(m_rng()).c_str());
        case 2:
            return valuetest::Int32(static_cast<int32_t>(m_rng()));
        case 3:
            // A 32-bit draw shifted by 20 stays below 2^52: never negative, often beyond int32,
            // and exact as a double.
            return valuetest::Int64(static_cast<int64_t>(m_rng()) << 20);
        case 4:
            return valuetest::Bool(m_rng() % 2 == 0);
        case 5:
            return valuetest::Undefined();
        default: {
            ScriptValue array;
            // Three writes to random columns 0 to 3 of row 0. They may hit the same column or
            // leave gaps, so row lengths vary from 1 to 4. All the elements written are reals,
            // which is why the comparison looks only at their real field.
            for (int i = 0; i < 3; ++i) {
                ScriptValue element = R(m_rng() % 100);
                ScriptArray_SetElement(&array, &element, static_cast<int32_t>(m_rng() % 4));
            }
            return array;
        }
        }
    }

    // A new list or map holding leaves and nested structures (marked).
    double Build(int depth, bool asMap) {
        const double index = asMap ? Real("ds_map_create", {}) : Real("ds_list_create", {});
        const int n = 1 + static_cast<int>(m_rng() % 6);
        for (int i = 0; i < n; ++i) {
            // The depth falls by one per level and at 0 every value is a leaf, which ends the
            // recursion.
            const bool nested = depth > 0 && m_rng() % 3 == 0;
            const bool nestedMap = m_rng() % 2 == 0;
            // A nested structure is built completely first, and its index is then stored in the
            // parent as a real.
            ScriptValue value = nested ? R(Build(depth - 1, nestedMap)) : Leaf();
            if (asMap) {
                const std::string key = "k" + std::to_string(i);
                if (!nested) {
                    Call("ds_map_add", {R(index), S(key.c_str()), value});
                } else {
                    // For a map one call adds and marks the value. A list needs two, and the mark
                    // must follow the add; position i is right because each pass adds exactly one
                    // element.
                    Call(nestedMap ? "ds_map_add_map" : "ds_map_add_list", {R(index), S(key.c_str()), value});
                }
            } else {
                Call("ds_list_add", {R(index), value});
                if (nested)
                    Call(nestedMap ? "ds_list_mark_as_map" : "ds_list_mark_as_list", {R(index), R(i)});
            }
        }
        // The caller gets the root's index and must destroy it; the marks let that one call free
        // the nested structures too.
        return index;
    }

private:
    std::mt19937 m_rng;
};

// The kind word of the nested value (0 for a plain one), from the structure.
uint32_t MarkOf(double index, bool isMap, const ScriptValue& keyOrPosition) {
    // Reads the stored value itself, as the mark bits sit in its kind word. The key or position
    // must exist, because the result is followed without a check.
    if (isMap) return DsMap_Get(static_cast<int32_t>(index))->Find(keyOrPosition)->value.kind & DS_MARKS;
    return DS_Lists().Get(static_cast<int32_t>(index))->GetValue(static_cast<int32_t>(keyOrPosition.real))->kind &
           DS_MARKS;
}

// Saves: nested structures become the text of their own write.
std::string Save(double index, bool isMap);

ScriptValue SavedValue(double index, bool isMap, const ScriptValue& at, const ScriptValue& value) {
    const uint32_t mark = MarkOf(index, isMap, at);
    // A plain value is passed through unchanged and keeps its kind.
    if (mark == 0) return value;
    const bool nestedMap = (mark & DS_MARK_MAP) != 0;
    // The leading M or L makes the saved string differ from a bare text, so a reader has to drop
    // one character before parsing.
    return S(((nestedMap ? "M" : "L") + Save(value.real, nestedMap)).c_str());
}

// Works on a temporary copy, so the original keeps its indices and marks for the later comparison.
// The copy holds nested structures only as strings and has no marks, so destroying it leaves the
// original's children alone.
std::string Save(double index, bool isMap) {
    const double copy = isMap ? Real("ds_map_create", {}) : Real("ds_list_create", {});
    if (isMap) {
        // Walks from each key to the next until undefined comes back. The keys Build makes are
        // strings, so undefined can't be mistaken for one.
        for (ScriptValue key = Call("ds_map_find_first", {R(index)}); key.Kind() != VALUE_UNDEFINED;
             key = Call("ds_map_find_next", {R(index), key}))
            Call("ds_map_add", {R(copy), key, SavedValue(index, true, key, Call("ds_map_find_value", {R(index), key}))});
    } else {
        const int n = static_cast<int>(Real("ds_list_size", {R(index)}));
        for (int i = 0; i < n; ++i)
            Call("ds_list_add", {R(copy), SavedValue(index, false, R(i), Call("ds_list_find_value", {R(index), R(i)}))});
    }
    const std::string text = Text(Call(isMap ? "ds_map_write" : "ds_list_write", {R(copy)}));
    Call(isMap ? "ds_map_destroy" : "ds_list_destroy", {R(copy)});
    return text;
}

// Compares a restored structure with the original, descending into the
// nested texts.
void ExpectSame(double original, bool isMap, const std::string& text);

// The original decides how to compare: where it has a mark, the restored value must be a string
// holding the nested text. The ASSERT checks return from this function alone, which is why it
// returns void.
void ExpectSameValue(double original, bool isMap, const ScriptValue& at, const ScriptValue& expected,
                     const ScriptValue& got) {
    const uint32_t mark = MarkOf(original, isMap, at);
    if (mark != 0) {
        ASSERT_EQ(got.Kind(), VALUE_STRING);
        const std::string saved = Text(got);
        // Drops the M or L, and expected.real is the index of the original nested structure, so
        // the comparison goes down both sides together.
        ExpectSame(expected.real, (mark & DS_MARK_MAP) != 0, saved.substr(1));
        return;
    }
    // The mask takes any mark bits off the expected kind, leaving the plain kind that the restored
    // value should have.
    EXPECT_EQ(got.kind, expected.kind & KIND_MASK);
    // Arrays compare equal only to themselves: they are compared by element.
    if (expected.Kind() != VALUE_ARRAY) {
        EXPECT_EQ(ScriptValue_Compare(&got, &expected, 0.0, false), 0) << "kind " << got.kind;
    }
    if (expected.Kind() == VALUE_ARRAY) {
        // Row and column counts are checked before the elements are touched, so the loops never
        // index past the expected array.
        ASSERT_EQ(got.arr->rowCount, expected.arr->rowCount);
        for (int32_t r = 0; r < got.arr->rowCount; ++r) {
            ASSERT_EQ(got.arr->rows[r].count, expected.arr->rows[r].count);
            for (int32_t c = 0; c < got.arr->rows[r].count; ++c)
                EXPECT_EQ(got.arr->rows[r].elements[c].real, expected.arr->rows[r].elements[c].real);
        }
    }
}

// Restores the text into a fresh structure and compares it entry by entry. Nested texts get their
// own temporary structure through ExpectSameValue.
void ExpectSame(double original, bool isMap, const std::string& text) {
    const double restored = isMap ? Real("ds_map_create", {}) : Real("ds_list_create", {});
    Call(isMap ? "ds_map_read" : "ds_list_read", {R(restored), S(text.c_str())});
    const char* size = isMap ? "ds_map_size" : "ds_list_size";
    ASSERT_EQ(Real(size, {R(restored)}), Real(size, {R(original)}));
    if (isMap) {
        ScriptValue key = Call("ds_map_find_first", {R(original)});
        ScriptValue gotKey = Call("ds_map_find_first", {R(restored)});
        // Each map advances with its own key, so a differing order shows as differing key texts.
        // Both values are then looked up with the original's key.
        for (; key.Kind() != VALUE_UNDEFINED; key = Call("ds_map_find_next", {R(original), key}),
                                              gotKey = Call("ds_map_find_next", {R(restored), gotKey})) {
            EXPECT_EQ(Text(gotKey), Text(key)); // same iteration order
            ExpectSameValue(original, true, key, Call("ds_map_find_value", {R(original), key}),
                            Call("ds_map_find_value", {R(restored), key}));
        }
    } else {
        const int n = static_cast<int>(Real("ds_list_size", {R(original)}));
        for (int i = 0; i < n; ++i)
            ExpectSameValue(original, false, R(i), Call("ds_list_find_value", {R(original), R(i)}),
                            Call("ds_list_find_value", {R(restored), R(i)}));
    }
    // Must go before the caller counts what is left, or this temporary would be reported as a
    // leak.
    Call(isMap ? "ds_map_destroy" : "ds_list_destroy", {R(restored)});
}

TEST_F(DsTest, RandomNestedTreesRoundTripThroughTheTextForm) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Tree tree(seed);
        // Even seeds start from a map and odd ones from a list, twenty of each.
        const bool rootIsMap = seed % 2 == 0;
        const double root = tree.Build(3, rootIsMap);
        const std::string saved = Save(root, rootIsMap);
        // The root must still be alive here, because the comparison reads its marks and nested
        // structures.
        ExpectSame(root, rootIsMap, saved);
        // Destroying the root frees the whole tree.
        Call(rootIsMap ? "ds_map_destroy" : "ds_list_destroy", {R(root)});
        // The count covers the tree, the copies made by Save and the restored structures, so 0
        // means that each of them was destroyed.
        EXPECT_EQ(DS_CountLists() + DS_CountMaps(), 0) << "seed " << seed;
    }
}

} // namespace
