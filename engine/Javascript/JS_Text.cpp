// The text support routines of the String, RegExp and JSON objects (see
// JS_Text.h): UTF-16 views, the match loop, replacement expansion and the
// conversions between JSON trees and values.
#include "engine/Javascript/JS_Text.h"

#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Print.h"
#include "engine/Function/Function_Json.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/ScriptObjects/GarbageCollector.h"

// --- UTF-16 view ----------------------------------------------------------------------------

namespace {

// One code point, its length told by its lead byte: four bytes when
// (lead & 0xF8) is 0xF0; three when (lead & 0xF0) is 0xE0, or with
// `threeByBit5` whenever bit 5 of the lead is set (which reads bytes that
// cannot lead, 0xA0 to 0xBF and 0xF8 to 0xFF, as three-byte leads); else
// two. A truncated sequence stops at the terminator instead of reading past
// it.
uint32_t ReadCodePoint(const char** cursor, bool threeByBit5) {
    // Read as unsigned bytes, so that a lead of 0x80 or more does not turn negative in the
    // comparisons and shifts.
    const auto* p = reinterpret_cast<const unsigned char*>(*cursor);
    const uint32_t lead = p[0];
    // The number of bytes still to read after the lead. The masks below keep only the bits of the
    // lead that carry the value.
    int extra = 0;
    uint32_t c = lead;
    if (lead < 0x80) {
        extra = 0;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 7;
    } else if (threeByBit5 ? (lead & 0x20) != 0 : (lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 15;
    } else {
        extra = 1;
        c = lead & 31;
    }
    // The lead is consumed unconditionally, so the cursor advances on every call and the callers'
    // loops end. It also means that a caller must test for the terminator first, or the cursor
    // would step past it.
    ++p;
    for (int i = 0; i < extra && *p != 0; ++i, ++p)
        c = (c << 6) | (*p & 0x3F);
    *cursor = reinterpret_cast<const char*>(p);
    // For the bytes E2 82 AC the lead gives 2, then 2 * 64 + 2 = 0x82, then 0x82 * 64 + 0x2C =
    // 0x20AC.
    return c;
}

} // namespace

// On well-formed UTF-8 this rule and that of C_UTF16String agree: the leads 0xC2 to 0xDF have bit
// 5 clear and 0xE0 to 0xEF have it set.
uint32_t JS_ReadUTF8(const char** cursor) { return ReadCodePoint(cursor, false); }

// Surrogates are not refused: they take the three-byte branch, so 0xD83D becomes ED A0 BD. This is
// how half of a pair survives in a UTF-8 text.
void JS_AppendUTF8(std::string* out, uint32_t c) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        // The mask keeps the lead within F0 to F7, so any value ReadCodePoint can give from four
        // bytes is written back as the same number.
        out->push_back(static_cast<char>(0xF0 | ((c >> 18) & 7)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The UTF-16 form reads its source by its own lead-byte rule: three bytes
// whenever bit 5 of the lead is set.
C_UTF16String::C_UTF16String(const char* text) {
    if (text == nullptr) text = "";
    // The first pass counts the units, the second writes them. Both must read by the same rule, or
    // the second would write past the array.
    int32_t n = 0;
    for (const char* p = text; *p != 0;)
        n += ReadCodePoint(&p, true) >= 0x10000 ? 2 : 1;
    // At least one zeroed unit is allocated, so units points to real storage for an empty text
    // too, while count stays 0.
    units = new uint16_t[n > 0 ? n : 1]();
    count = n;
    int32_t i = 0;
    for (const char* p = text; *p != 0;) {
        const uint32_t c = ReadCodePoint(&p, true);
        if (c < 0x10000) {
            units[i++] = static_cast<uint16_t>(c);
        } else {
            // A code point beyond 0xFFFF becomes a pair: 0x1F600 less 0x10000 is 0xF600, whose
            // upper ten bits give 0xD83D and lower ten 0xDE00.
            units[i++] = static_cast<uint16_t>(0xD800 + (((c - 0x10000) >> 10) & 0x3FF));
            units[i++] = static_cast<uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
}

C_UTF16String::~C_UTF16String() {
    delete[] units;
}

// Releases both halves of the pair and leaves each as undefined without flags, so no stale pointer
// stays behind.
void ValuePair_Release(ScriptValue* pair) {
    for (int i = 0; i < 2; ++i) {
        ScriptValue_Free(&pair[i]);
        pair[i].i64 = 0;
        pair[i].flags = 0;
        pair[i].kind = VALUE_UNDEFINED;
    }
}

// Decodes from the start on each call, so the cost grows with the text before k; a loop over many
// positions is better served by a C_UTF16String. A null text, a negative k and a k past the end
// all give 0.
uint16_t JS_UTF16UnitAt(const char* text, int32_t k) {
    if (text == nullptr || k < 0) return 0;
    // i is the unit index at which the current code point begins; it grows by two after a code
    // point that needs a pair.
    int32_t i = 0;
    for (const char* p = text; *p != 0;) {
        const uint32_t c = JS_ReadUTF8(&p);
        if (c < 0x10000) {
            if (i == k) return static_cast<uint16_t>(c);
            ++i;
        } else {
            if (i == k) return static_cast<uint16_t>(0xD800 | (((c - 0x10000) >> 10) & 0x3FF));
            // k falls on the second half of the pair. For U+1F600 at the start of the text, k = 0
            // gives 0xD83D and k = 1 gives 0xDE00.
            if (i + 1 == k) return static_cast<uint16_t>(0xDC00 | (c & 0x3FF));
            i += 2;
        }
    }
    return 0;
}

void JS_UTF16SliceToString(const C_UTF16String* str, ScriptValue* out, int32_t first, int32_t count) {
    std::string text;
    if (first < 0) first = 0;
    // The range is cut at the end of the text. The sum is formed first, so the callers must pass a
    // first and count that do not overflow together; Slice and Substring clamp both to the length.
    const int32_t end = first + count < str->count ? first + count : str->count;
    text.reserve(end > first ? static_cast<size_t>(end - first) : 0);
    for (int32_t i = first; i < end; ++i) {
        const uint32_t u = str->units[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            // A range that ends between the halves of a pair keeps the first half as three bytes.
            // Testing this first also keeps the look at i + 1 inside the range.
            if (i + 1 == end) {
                JS_AppendUTF8(&text, u);
            } else if (str->units[i + 1] >= 0xDC00 && str->units[i + 1] <= 0xDFFF) {
                // The two halves are joined into one four-byte character, and the extra step keeps
                // the second half from being written again.
                JS_AppendUTF8(&text, 0x10000 + (u - 0xD800) * 1024 + (str->units[i + 1] - 0xDC00u));
                ++i;
            }
            // A high surrogate before anything else is dropped.
            continue;
        }
        // Ordinary units come here, and so does a low surrogate without its high half, which is
        // kept as three bytes.
        JS_AppendUTF8(&text, u);
    }
    ScriptValue_SetString(out, text.c_str());
}

int32_t JS_UTF16IndexOf(const C_UTF16String* hay, const C_UTF16String* needle, int32_t start) {
    // An empty needle is found at the start itself, or at the end if the start lies beyond it.
    // This has to come before the next test, which would answer -1 for a start at the end.
    if (needle->count == 0) return start < hay->count ? start : hay->count;
    if (start >= hay->count) return -1;
    if (start < 0) start = 0;
    // For a needle longer than the text this is negative, so the loop does not run and the answer
    // is -1.
    const int32_t last = hay->count - needle->count;
    for (int32_t i = start; i <= last; ++i)
        if (std::memcmp(hay->units + i, needle->units, sizeof(uint16_t) * needle->count) == 0) return i;
    return -1;
}

// --- regular expressions -------------------------------------------------------------------

void JS_PcreErrorLine(int rc, const char* unknownText) {
    // The fallback covers codes not named below, such as a match limit being reached. The caller
    // may supply its own wording, as Search does.
    const char* text = unknownText != nullptr ? unknownText : "unkown error\n";
    switch (rc) {
    case PCRE_ERROR_NULL:
        text = "PCRE_ERROR_NULL error\n";
        break;
    case PCRE_ERROR_BADOPTION:
        text = "PCRE_ERROR_BADOPTION error\n";
        break;
    case PCRE_ERROR_BADMAGIC:
        text = "PCRE_ERROR_BADMAGIC error\n";
        break;
    case PCRE_ERROR_UNKNOWN_NODE:
        text = "PCRE_ERROR_UNKNOWN_NODE error\n";
        break;
    case PCRE_ERROR_NOMEMORY:
        text = "PCRE_ERROR_NOMEMORY error\n";
        break;
    default:
        break;
    }
    // Without a debug console the error leaves no trace; the callers carry on either way.
    if (g_DebugConsole != nullptr) g_DebugConsole->Output("%s", text);
}

namespace jstext {

// Whether the line ends PCRE runs r with are ones it passes over as a pair:
// after a failed start on a CR followed by an LF it goes on after the LF, so
// a match that starts on that LF is never tried.
bool BumpsPastLineEndPairs(unsigned long options) {
    // PCRE builds its five newline settings from these three bits, so the mask catches the
    // combined ones, such as CRLF, as well.
    unsigned long newline = options & (PCRE_NEWLINE_CR | PCRE_NEWLINE_LF | PCRE_NEWLINE_ANY);
    if (newline == 0) {
        // The pattern sets no newline of its own, so the default built into the library counts:
        // 3338 (13 * 256 + 10) is CRLF, -1 any line end and -2 CR, LF or CRLF. If the query fails,
        // the preset 10 stands for a plain LF.
        int built = 10;
        pcre_config(PCRE_CONFIG_NEWLINE, &built);
        return built == (('\r' << 8) | '\n') || built == -1 || built == -2;
    }
    return newline == PCRE_NEWLINE_CRLF || newline == PCRE_NEWLINE_ANY || newline == PCRE_NEWLINE_ANYCRLF;
}

} // namespace jstext

// Tells whether "no match" from one start offset may still leave a match at a later one, so that
// JS_RegExpSearch has to try each offset itself. In doubt the answer is true: a needless true
// costs extra runs, a wrong false would lose matches.
bool JS_RegExpStepsAfterNoMatch(KKObjectBase* r) {
    unsigned long options = 0;
    if (pcre_fullinfo(JS_RegExpCode(r), JS_RegExpStudy(r), PCRE_INFO_OPTIONS, &options) != 0) return true;
    // An anchored pattern is tried by PCRE at the given offset only, so later offsets need runs of
    // their own.
    if ((options & PCRE_ANCHORED) != 0 || jstext::BumpsPastLineEndPairs(options)) return true;
    ScriptValue source;
    JS_GetProperty(r, &source, "source");
    // This is a plain search in the source text, so an escaped or bracketed "(*" counts as well.
    // That only makes the search step where it need not.
    const char* text = ScriptValue_GetText(&source);
    // "(*" opens a backtracking verb ((*COMMIT) ends the whole search,
    // (*SKIP) passes over the starts before it) or a start-of-pattern
    // setting; \G ties a match to where the search started.
    return text == nullptr || std::strstr(text, "\\G") != nullptr || std::strstr(text, "(*") != nullptr;
}

int JS_RegExpSearch(KKObjectBase* r, const char* text, int32_t length, int32_t start, int32_t last, int* vector,
                    int32_t vectorSize, int32_t* at) {
    const bool step = JS_RegExpStepsAfterNoMatch(r);
    // Set before the loop too, so the caller gets a defined offset even when no run takes place.
    if (at != nullptr) *at = start;
    if (last > length) last = length;
    // A start that is negative or past last gives no match, with the vector left untouched.
    // ReplaceByRegExp relies on this to end its loop.
    for (; start >= 0 && start <= last; ++start) {
        if (at != nullptr) *at = start;
        // The whole text is passed with an offset, not a shortened text, so look-behinds, \b and ^
        // still see what comes before the start. The offsets in the vector count from the start of
        // the text for the same reason.
        const int rc = pcre_exec(JS_RegExpCode(r), JS_RegExpStudy(r), text, length, start, 0, vector, vectorSize);
        // Errors are returned at once, with at telling where they arose, so SplitByRegExp can go
        // on at the next byte. If no stepping is needed, one run has already covered the later
        // starts.
        if (rc != PCRE_ERROR_NOMATCH || !step) return rc;
    }
    return PCRE_ERROR_NOMATCH;
}

namespace jstext {

void PutLastIndex(KKObjectBase* r, double x, bool strict) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    JS_PutProperty(r, &v, "lastIndex", strict);
}

} // namespace jstext

int32_t JS_RegExpMatchFrom(KKObjectBase* r, const char* text, int32_t length, int* vector, int32_t vectorSize,
                           int32_t* pairs, int32_t start) {
    int rc = JS_RegExpSearch(r, text, length, start, length, vector, vectorSize);
    if (rc >= 0) {
        // More groups than the vector holds: every pair it has is set.
        if (rc == 0) rc = vectorSize / 3;
        const int32_t e = vector[2 * rc - 1];
        jstext::PutLastIndex(r, e, true);
        *pairs = rc;
        return e;
    }
    // Trying the same offset again would give the same error: the search
    // ends there as if nothing matched.
    if (rc != PCRE_ERROR_NOMATCH) JS_PcreErrorLine(rc);
    // A failed search puts lastIndex back to 0 and leaves *pairs as it was, so the caller must
    // test the answer before using the pairs.
    jstext::PutLastIndex(r, 0, false);
    return -1;
}

// Copies offsets and texts out of the vector, as ReplaceByRegExp uses the same vector again for
// its next match. Group 0 is the whole match.
JS_MatchRecord JS_RecordMatch(const char* text, int* vector, int32_t pairs) {
    JS_MatchRecord record;
    record.groups.resize(static_cast<size_t>(pairs));
    for (int32_t g = 0; g < pairs; ++g) {
        JS_MatchGroup& group = record.groups[static_cast<size_t>(g)];
        group.start = vector[2 * g];
        group.end = vector[2 * g + 1];
        const char* piece = nullptr;
        // PCRE allocates the piece, so it is freed once copied. If there is none, the text of the
        // group stays empty.
        if (pcre_get_substring(text, vector, pairs, g, &piece) >= 0 && piece != nullptr) {
            group.text = piece;
            pcre_free_substring(piece);
        }
    }
    return record;
}

namespace jstext {

// Clamps both ends to the text and adds nothing for an empty or reversed range, so callers can
// pass offsets from neighbouring matches without comparing them.
void AppendRange(std::string* out, const std::string& s, int32_t from, int32_t to) {
    const auto n = static_cast<int32_t>(s.size());
    if (from < 0) from = 0;
    if (to > n) to = n;
    if (to > from) out->append(s, static_cast<size_t>(from), static_cast<size_t>(to - from));
}

// The printed form of a value, as the text builder gives it.
void AppendPrinted(std::string* out, const ScriptValue* value) {
    // The builder owns its text until Free, so the copy has to be made before that.
    TextBuilder builder;
    builder.AppendValue(value);
    if (builder.text != nullptr) out->append(builder.text, static_cast<size_t>(builder.length));
    builder.Free();
}

} // namespace jstext

void JS_ExpandReplacement(std::string* out, bool replacerIsFunction, const ScriptValue* replacement,
                          const ScriptValue* source, int32_t start, const std::vector<JS_MatchRecord>& matches) {
    using jstext::AppendPrinted;
    using jstext::AppendRange;
    const char* sourceText = ScriptValue_GetText(source);
    const std::string s = sourceText != nullptr ? sourceText : "";
    const auto length = static_cast<int32_t>(s.size());
    // The text between two matches runs from the end of one to the start of the next; after the
    // last match it runs to the end of the source.
    auto nextStart = [&](size_t j) {
        return j + 1 < matches.size() ? matches[j + 1].groups[0].start : length;
    };
    std::string r;
    // The text replacement is printed once and then expanded anew for each match.
    if (!replacerIsFunction) AppendPrinted(&r, replacement);
    for (size_t j = 0; j < matches.size(); ++j) {
        const JS_MatchRecord& m = matches[j];
        const JS_MatchGroup& whole = m.groups[0];
        const auto groupCount = static_cast<int32_t>(m.groups.size());
        // Only the first match adds what comes before it; later gaps are added at the end of each
        // round. "a1b2c" with both digits replaced by "-" is built as "a", "-", "b", "-", "c".
        if (j == 0) AppendRange(out, s, start, whole.start);
        if (!replacerIsFunction) {
            for (size_t i = 0; i < r.size(); ++i) {
                const char c = r[i];
                if (c != '$' || i + 1 == r.size()) {
                    out->push_back(c);
                    continue;
                }
                const char d = r[i + 1];
                if (d == '$') {
                    out->push_back('$');
                    ++i;
                } else if (d == '&') {
                    *out += whole.text;
                    ++i;
                } else if (d == '`') {
                    AppendRange(out, s, start, whole.start);
                    ++i;
                } else if (d == '\'') {
                    AppendRange(out, s, whole.end, nextStart(j));
                    ++i;
                } else if (d >= '0' && d <= '9') {
                    int32_t g = d - '0';
                    ++i;
                    // A second digit is taken only if the record has at least ten entries, the
                    // whole match included. With three entries "$12" is group 1 followed by "2";
                    // with twelve, "$11" is group 11.
                    if (groupCount >= 10 && i + 1 < r.size() && r[i + 1] >= '0' && r[i + 1] <= '9') {
                        g = g * 10 + (r[i + 1] - '0');
                        ++i;
                    }
                    // A number beyond the record adds nothing. The record ends at the highest
                    // group that took part, so a later group of the pattern can be missing from
                    // it.
                    if (g < groupCount) *out += m.groups[static_cast<size_t>(g)].text;
                } else {
                    out->push_back('$');
                    out->push_back(d);
                    ++i;
                }
            }
        } else {
            // The replacer gets the match and its groups, then the byte offset, then the whole
            // source: a match with one group makes four arguments.
            std::vector<ScriptValue> args(static_cast<size_t>(groupCount) + 2);
            for (int32_t g = 0; g < groupCount; ++g)
                ScriptValue_SetString(&args[static_cast<size_t>(g)], m.groups[static_cast<size_t>(g)].text.c_str());
            ScriptValue_SetReal(&args[static_cast<size_t>(groupCount)], whole.start);
            args[static_cast<size_t>(groupCount) + 1] = *source;
            // A replacer that throws still has its (undefined) result
            // printed; the exception stays pending for the caller.
            ScriptValue result;
            // With no object to call, the result stays as it was made and is printed like any
            // other.
            if (replacement->Kind() == VALUE_OBJECT && replacement->obj != nullptr)
                JS_Call(JS_GlobalObject(), &result, replacement->obj, static_cast<int>(args.size()), args.data());
            AppendPrinted(out, &result);
        }
        AppendRange(out, s, whole.end, nextStart(j));
    }
}

// --- JSON ------------------------------------------------------------------------------------

void JSON_TreeToValue(json_object* node, ScriptValue* out) {
    // Objects and arrays come back here for each member, so the C++ stack grows with the depth of
    // the tree.
    switch (json_object_get_type(node)) {
    case json_type_object:
        JSON_ObjectToValue(node, out);
        break;
    case json_type_array:
        JSON_ArrayToValue(node, out);
        break;
    case json_type_int:
        // JSON.parse reads an integer as the library's 32-bit integer
        // (json_decode keeps it exact).
        ScriptValue_SetReal(out, json_object_get_int(node));
        break;
    case json_type_null:
    case json_type_boolean:
    case json_type_double:
    case json_type_string:
        JSON_ToValue(node, out);
        break;
    default:
        // An unknown node type leaves *out as the caller made it.
        break;
    }
}

void JSON_ArrayToValue(json_object* node, ScriptValue* out) {
    const auto n = static_cast<uint32_t>(json_object_array_length(node));
    ScriptValue made;
    // The array is made with its full length and then filled by index, so the elements need no
    // appending.
    KKObjectBase* array = JS_NewArrayObject(&made, n);
    KKObjectBase* store = JS_ElementStoreOf(array);
    for (uint32_t i = 0; i < n; ++i) {
        ScriptValue item;
        JSON_TreeToValue(json_object_array_get_idx(node, i), &item);
        JS_ElementStorePut(store, i, &item);
        // The flags are set on the stored cell after the put, and only when the store has a cell
        // for the index.
        if (ScriptValue* cell = JS_ElementStoreCell(store, i)) cell->flags = JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
    }
    *out = made;
}

void JSON_ObjectToValue(json_object* node, ScriptValue* out) {
    ScriptValue made;
    KKObjectBase* object = JS_NewPlainObject(&made);
    json_object_object_foreach(node, key, member) {
        ScriptValue item;
        JSON_TreeToValue(member, &item);
        // The member has already been converted, nested objects included, so this pair encloses
        // only the store into the new object. Push and pop must stay balanced on every path.
        GC_PushContext(object);
        object->AddValue(key, &item, JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
        GC_PopContext();
    }
    *out = made;
}

// Handed to JSON_FromValue as the routine for nested objects, so the two call each other down the
// tree. The depth is only raised and passed on here. The value must hold an object, as its kind is
// not tested.
json_object* JS_ObjectToJSON(const ScriptValue* value, int32_t depth) {
    json_object* json = json_object_new_object();
    // Taken before the loop, where an inner variable hides the parameter's name.
    KKObjectBase* object = value->obj;
    JS_ForInIterator it;
    // Only enumerable properties are visited, so the hidden cells and the length of a String
    // object, added without that flag, do not reach the output.
    JS_ForInIteratorInit(&it, object, JS_PROP_ENUMERABLE);
    ScriptValue name;
    while (JS_ForInIteratorNext(&it, &name)) {
        const char* text = ScriptValue_GetText(&name);
        if (text == nullptr) continue;
        RawCell cell;
        JS_FindProperty(object, &cell, text);
        ScriptValue value;
        // The raw cell is copied into a value of its own, which then lives through the conversion.
        ScriptValue_CopyFromRaw(&value, cell);
        // The add hands the child over to json, so it must not be released here. The finished tree
        // belongs to the caller.
        json_object_object_add(json, text, JSON_FromValue(value, depth + 1, JS_ObjectToJSON));
    }
    return json;
}
