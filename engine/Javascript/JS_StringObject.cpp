// The String constructor, String objects with their index properties,
// String.fromCharCode and the methods of String.prototype. Texts are UTF-8;
// each method counts UTF-16 units, code points or bytes as its table says
// (the methods that go through PCRE count bytes).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Function/Function_Unicode.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Javascript/JS_Text.h"

namespace jsstring {

// PCRE uses a third of the vector as work space, so 30 ints hold ten offset pairs. Search reads
// just the first of them.
constexpr int kSearchVectorSize = 30;
// 100 ints give 33 pairs: the whole match and up to 32 groups.
constexpr int kMatchVectorSize = 100;

// A text of a value by the methods' rule: TypeError "NoMessage" when it has
// none; false when an exception is pending.
bool TextOf(const ScriptValue& value, ScriptValue* holder, std::string* text) {
    // The text is copied into a std::string before return, so a caller may drop the value and the
    // holder straight afterwards.
    const char* t = "";
    const int status = JS_ToText(&value, holder, &t);
    if (status == JS_NOT_POSSIBLE) JS_ThrowTypeError("NoMessage");
    // On any status but JS_DONE *text keeps its old content, and the methods return at once
    // without writing a result.
    if (status != JS_DONE) return false;
    *text = t;
    return true;
}

// Wraps the receiver as a value and converts it like an argument. The methods call this before
// they read an argument, so an exception from the receiver comes first.
bool ReceiverText(KKObjectBase* self, std::string* text) {
    ScriptValue holder;
    return TextOf(JS_ObjectValue(self), &holder, text);
}

// The holder lives only for this call; TextOf has already copied the text out of it. JS_Arg stands
// in for an index at or past argc.
bool ArgText(int argc, ScriptValue* args, int i, std::string* text) {
    ScriptValue holder;
    return TextOf(JS_Arg(argc, args, i), &holder, text);
}

// A position: ToInteger, then a 32-bit integer (saturating).
int32_t Position(const ScriptValue& value) {
    // The limits are tested before the cast because converting a double outside the int32_t range
    // is undefined in C++. For example 3e9 gives INT32_MAX, which the callers then clamp to the
    // length of their text.
    const double d = F_JS_ToInteger(&value);
    if (d >= 2147483647.0) return INT32_MAX;
    if (d <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(d);
}

void SetText(ScriptValue* result, const std::string& text) {
    // The text goes over as a C string, so it would end at its first zero byte.
    ScriptValue_SetString(result, text.c_str());
}

// Frees what the result held before its fields are overwritten; otherwise that value would be lost
// without being released.
void SetNull(ScriptValue* result) {
    ScriptValue_Free(result);
    result->i64 = 0;
    result->kind = VALUE_NULL;
}

// The text of one UTF-16 unit (a lone surrogate as its three bytes); 0 is
// the empty text.
std::string UnitText(uint32_t u) {
    std::string s;
    // JS_UTF16UnitAt answers 0 for a position outside the text. Without this test a zero byte
    // would be appended instead of nothing.
    if (u != 0) JS_AppendUTF8(&s, u);
    return s;
}

// The regular expression of a pattern argument: itself when it is one, else
// one made from it. Null when making it threw.
KKObjectBase* RegExpOf(int argc, ScriptValue* args) {
    const ScriptValue& pattern = JS_Arg(argc, args, 0);
    if (pattern.Kind() == VALUE_OBJECT && JS_ClassIs(pattern.obj, "RegExp")) return pattern.obj;
    ScriptValue made;
    // The construct routine takes a writable argument array while the pattern is const here, so it
    // gets a copy.
    ScriptValue argument = pattern;
    JS_RegExpConstruct(&made, nullptr, nullptr, 1, &argument);
    return made.Kind() == VALUE_OBJECT ? made.obj : nullptr;
}

// A "global" property that is unset counts as false, so the object is then treated as matching
// once.
bool IsGlobal(KKObjectBase* r) {
    ScriptValue v;
    JS_GetProperty(r, &v, "global");
    return !JS_IsUnset(&v) && JS_ToBoolean(&v);
}

// Match moves the search position with this: to 0 before its first run, and one further on after
// an empty match.
void SetLastIndex(KKObjectBase* r, double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    JS_PutProperty(r, &v, "lastIndex", false);
}

// The next element of an Array made by a method, named by its length.
void Append(KKObjectBase* array, const std::string& text) {
    ScriptValue v;
    ScriptValue_SetString(&v, text.c_str());
    char name[16];
    // The length is read anew each time: an array of two elements gets its next one under the name
    // "2". The split helpers compare Count with their limit after an Append, so they rely on the
    // definition raising the length. Sixteen bytes hold the ten digits of the largest uint32_t.
    std::snprintf(name, sizeof name, "%u", JS_ElementStoreLength(JS_ElementStoreOf(array)));
    JS_ArrayDefineByName(array, &v, name);
}

// The cast matches the one Split applies to its limit, so the two compare as signed numbers and a
// limit of -1 is not met by a length below 2^31.
int32_t Count(KKObjectBase* array) {
    return static_cast<int32_t>(JS_ElementStoreLength(JS_ElementStoreOf(array)));
}

// --- the methods ----------------------------------------------------------------------

void ToString(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    // Unlike the methods that go through ReceiverText, this one converts nothing: the receiver
    // must be of class "String" and have its primitive value set, else a TypeError is thrown.
    // valueOf is bound to the same routine.
    const ScriptValue* v = JS_ClassIs(self, "String") ? self->FindVariableByName("[[PrimitiveValue]]") : nullptr;
    if (v == nullptr || JS_IsUnset(v)) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    const char* t = ScriptValue_GetText(v);
    ScriptValue_SetString(result, t != nullptr ? t : "");
}

void CharAt(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    std::string s;
    if (!ReceiverText(self, &s)) return;
    const int32_t pos = Position(JS_Arg(argc, args, 0));
    // A negative position or one past the end gives unit 0, which UnitText turns into the empty
    // text. "abc" at 1 gives "b", at 3 "".
    SetText(result, UnitText(JS_UTF16UnitAt(s.c_str(), pos)));
}

void CharCodeAt(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    std::string s;
    if (!ReceiverText(self, &s)) return;
    const int32_t pos = Position(JS_Arg(argc, args, 0));
    ScriptValue_SetReal(result, JS_UTF16UnitAt(s.c_str(), pos));
}

void Concat(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    std::string s;
    if (!ReceiverText(self, &s)) return;
    // Arguments are converted from left to right and the first failure ends the call, so later
    // arguments are not converted and no partial text is stored.
    for (int i = 0; i < argc; ++i) {
        std::string t;
        if (!ArgText(argc, args, i, &t)) return;
        s += t;
    }
    SetText(result, s);
}

void IndexOf(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    std::string s, t;
    // The || keeps the order: the argument is converted only once the receiver has given its text.
    if (!ReceiverText(self, &s) || !ArgText(argc, args, 0, &t)) return;
    // Both texts are searched as UTF-16 units, so the index counts units, not the bytes of the
    // UTF-8 form.
    const C_UTF16String hay(s.c_str());
    const C_UTF16String needle(t.c_str());
    int32_t start = argc >= 2 ? Position(args[1]) : 0;
    // The start is held within 0 and the length. This matters for an empty needle, which is found
    // at the start itself: in "abc" from 10 the answer is 3.
    if (start < 0) start = 0;
    if (start > hay.count) start = hay.count;
    ScriptValue_SetReal(result, JS_UTF16IndexOf(&hay, &needle, start));
}

void LastIndexOf(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    std::string s, t;
    if (!ReceiverText(self, &s) || !ArgText(argc, args, 0, &t)) return;
    const C_UTF16String hay(s.c_str());
    const C_UTF16String needle(t.c_str());
    const int32_t p = argc >= 2 ? Position(args[1]) : hay.count;
    // The search begins at the last place where the needle still fits. For "abcabc" and "bc" that
    // is 6 - 2 = 4, and index 4 is found; from position 3 it walks down to 1. A needle longer than
    // the text makes the start negative, so the loop, which would read outside the units, is
    // skipped and -1 stays.
    const int32_t start = p < hay.count - needle.count ? p : hay.count - needle.count;
    int32_t found = -1;
    if (start >= 0) {
        for (int32_t i = start; i >= 0; --i)
            if (std::memcmp(hay.units + i, needle.units, sizeof(uint16_t) * needle.count) == 0) {
                found = i;
                break;
            }
    }
    ScriptValue_SetReal(result, found);
}

void LocaleCompare(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    std::string s, t;
    if (!ReceiverText(self, &s) || !ArgText(argc, args, 0, &t)) return;
    // Byte order of well-formed UTF-8 is the same as code point order, so no locale takes part.
    // strcmp promises only the sign of its answer, hence the reduction to -1, 0 or 1.
    const int c = std::strcmp(s.c_str(), t.c_str()); // unsigned bytes
    ScriptValue_SetReal(result, c < 0 ? -1 : c > 0 ? 1 : 0);
}

void Match(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    std::string s;
    if (!ReceiverText(self, &s)) return;
    KKObjectBase* r = RegExpOf(argc, args);
    if (r == nullptr) return;
    ScriptValue subject;
    ScriptValue_SetString(&subject, s.c_str());
    // Without the global flag the result is whatever JS_RegExpExec gives for a single run.
    if (!IsGlobal(r)) {
        JS_RegExpExec(result, r, &subject);
        return;
    }
    // An earlier use of the same object may have left a position behind; the collection must begin
    // at the start of the text.
    SetLastIndex(r, 0);
    ScriptValue made;
    KKObjectBase* array = JS_NewArrayObject(&made, 0);
    int32_t previous = 0;
    int32_t i = 0;
    for (;;) {
        ScriptValue m;
        JS_RegExpExec(&m, r, &subject);
        // The array built so far is dropped and the result is not written when a run throws. This
        // is tested before m is looked at, so a throw is not taken for the end of the matches.
        if (JS_ExceptionInFlight()) return;
        if (m.Kind() != VALUE_OBJECT) break;
        ScriptValue last;
        JS_GetProperty(r, &last, "lastIndex");
        int32_t j = JS_IsUnset(&last) ? 0 : Position(last);
        if (j == previous) {
            ++j;
            SetLastIndex(r, j);
        }
        ScriptValue key, element;
        // One key serves twice: as 0 it fetches the whole match from m, then as i it names the
        // place in the new array.
        ScriptValue_SetReal(&key, 0);
        JS_GetElement(&m, &key, &element);
        ScriptValue_SetReal(&key, i);
        // The flags that came with the fetched element are replaced, so the stored one is an
        // ordinary element whatever m gave it.
        element.flags = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
        JS_PutElement(&made, &key, &element);
        ++i;
        previous = j;
    }
    // No match at all gives null, not an empty array.
    if (i == 0) SetNull(result);
    else *result = made;
    (void)array;
}

// replace with a text pattern: the first occurrence only.
void ReplaceText(ScriptValue* result, const std::string& s, const ScriptValue& searchValue,
                 const ScriptValue& replaceValue) {
    ScriptValue holder;
    std::string t;
    if (!TextOf(searchValue, &holder, &t)) return;
    // An empty search text is found at 0, so replacing "" in "abc" by "x" gives "xabc". Without an
    // occurrence the text comes back unchanged, and the replacement is neither called nor
    // converted.
    const size_t at = s.find(t);
    if (at == std::string::npos) {
        SetText(result, s);
        return;
    }
    const std::string before = s.substr(0, at);
    const std::string after = s.substr(at + t.size());
    std::string middle;
    if (JS_IsCallable(&replaceValue)) {
        // The replacer gets the matched text, its byte offset and the whole text. There are no
        // groups to pass, as the pattern is plain text.
        ScriptValue callArgs[3];
        ScriptValue_SetString(&callArgs[0], t.c_str());
        ScriptValue_SetReal(&callArgs[1], static_cast<double>(at));
        ScriptValue_SetString(&callArgs[2], s.c_str());
        // A replacer that throws still has its (undefined) result converted.
        ScriptValue called;
        ScriptValue_CallMethod(JS_GlobalObject(), &called, &replaceValue, 3, callArgs);
        ScriptValue calledText;
        if (!TextOf(called, &calledText, &middle)) return;
    } else {
        ScriptValue replaceHolder;
        std::string r;
        if (!TextOf(replaceValue, &replaceHolder, &r)) return;
        // Expands $$, $&, $` and $'. With "abc", search "b" and replacement "[$&$']", middle
        // becomes "[bc]" and the result "a[bc]c". A "$" at the very end stays as it is.
        for (size_t i = 0; i < r.size(); ++i) {
            if (r[i] != '$' || i + 1 == r.size()) {
                middle.push_back(r[i]);
                continue;
            }
            const char d = r[++i];
            if (d == '$') middle.push_back('$');
            else if (d == '&') middle += t;
            else if (d == '`') middle += before;
            else if (d == '\'') middle += after;
            else {
                // Other characters keep their "$", digits included: a text pattern has no groups,
                // so "$1" comes out as "$1".
                middle.push_back('$');
                middle.push_back(d);
            }
        }
    }
    SetText(result, before + middle + after);
}

void ReplaceByRegExp(ScriptValue* result, const std::string& s, KKObjectBase* r, const ScriptValue& replaceValue) {
    const bool global = IsGlobal(r);
    const bool function = JS_IsCallable(&replaceValue);
    ScriptValue replacement;
    if (function) {
        replacement = replaceValue;
    } else {
        // The replacement is converted once, before the first match and before lastIndex is
        // touched. If the conversion throws, the regular expression is left as it was.
        const int status = F_JS_ToString(&replacement, &replaceValue);
        if (status == JS_NOT_POSSIBLE) JS_ThrowTypeError("NoMessage");
        if (status != JS_DONE) return;
    }
    const auto n = static_cast<int32_t>(s.size());
    int vector[kMatchVectorSize];
    int32_t pairs = 0;
    std::vector<JS_MatchRecord> matches;
    if (!global) {
        if (JS_RegExpMatchFrom(r, s.c_str(), n, vector, kMatchVectorSize, &pairs, 0) >= 0)
            matches.push_back(JS_RecordMatch(s.c_str(), vector, pairs));
    } else {
        SetLastIndex(r, 0);
        int32_t start = 0;
        for (;;) {
            // A start past n gives no match, so after an empty match at the end of the text the
            // next round stops here. That last failed run also puts lastIndex back to 0.
            int32_t e = JS_RegExpMatchFrom(r, s.c_str(), n, vector, kMatchVectorSize, &pairs, start);
            if (e < 0) break;
            // Every match is kept, however many there are: a bound on the
            // records would leave every match after it unreplaced.
            matches.push_back(JS_RecordMatch(s.c_str(), vector, pairs));
            // The next start moves on even when the last group ended at or
            // before this one (an empty match, a group in a look-behind).
            if (e <= start) e = start + 1;
            start = e;
        }
    }
    ScriptValue source;
    ScriptValue_SetString(&source, s.c_str());
    std::string out;
    // With no match the text is copied as it is and the replacer is not called.
    if (matches.empty()) out = s;
    else JS_ExpandReplacement(&out, function, &replacement, &source, 0, matches);
    SetText(result, out);
}

void Replace(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    std::string s;
    if (!ReceiverText(self, &s)) return;
    const ScriptValue& searchValue = JS_Arg(argc, args, 0);
    const ScriptValue& replaceValue = JS_Arg(argc, args, 1);
    // Only an object of class RegExp goes through PCRE. Other search values are converted to text
    // and looked for literally, so "." finds a full stop.
    if (searchValue.Kind() == VALUE_OBJECT && JS_ClassIs(searchValue.obj, "RegExp"))
        ReplaceByRegExp(result, s, searchValue.obj, replaceValue);
    else
        ReplaceText(result, s, searchValue, replaceValue);
}

void Search(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    std::string s;
    if (!ReceiverText(self, &s)) return;
    // -1 is stored first, so it stays the result when the pattern cannot be made, nothing matches
    // or PCRE reports an error.
    ScriptValue_SetReal(result, -1);
    KKObjectBase* r = RegExpOf(argc, args);
    if (r == nullptr) return;
    const auto n = static_cast<int32_t>(s.size());
    int vector[kSearchVectorSize];
    // The search starts at 0 and does not read or write lastIndex. An rc of 0, more groups than
    // the vector has pairs for, still sets vector[0], so the test below accepts it.
    const int rc = JS_RegExpSearch(r, s.c_str(), n, 0, n, vector, kSearchVectorSize);
    if (rc >= 0) ScriptValue_SetReal(result, vector[0]);
    else if (rc != PCRE_ERROR_NOMATCH) JS_PcreErrorLine(rc, "unknown error\n");
}

void Slice(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    std::string s;
    if (!ReceiverText(self, &s)) return;
    const C_UTF16String str(s.c_str());
    const int32_t n = str.count;
    // A negative position counts from the end: with a length of 5, -2 becomes 3, -9 becomes 0 and
    // 9 becomes 5.
    auto clamp = [n](int32_t x) {
        if (x < 0) return n + x > 0 ? n + x : 0;
        return x < n ? x : n;
    };
    const int32_t from = clamp(Position(JS_Arg(argc, args, 0)));
    const ScriptValue& end = JS_Arg(argc, args, 1);
    const int32_t to = end.Kind() != VALUE_UNDEFINED ? clamp(Position(end)) : n;
    // An end at or before the start gives a count of 0 and so the empty text; unlike Substring,
    // the ends are not swapped. "hello" from -3 to -1 is units 2 and 3, "ll".
    JS_UTF16SliceToString(&str, result, from, to > from ? to - from : 0);
}

void Substring(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    std::string s;
    if (!ReceiverText(self, &s)) return;
    const C_UTF16String str(s.c_str());
    const int32_t n = str.count;
    // Here a negative position becomes 0 and does not count from the end.
    auto clamp = [n](int32_t x) { return x < 0 ? 0 : x < n ? x : n; };
    const int32_t a = clamp(Position(JS_Arg(argc, args, 0)));
    const ScriptValue& end = JS_Arg(argc, args, 1);
    const int32_t b = end.Kind() != VALUE_UNDEFINED ? clamp(Position(end)) : n;
    // The smaller position is the start whatever the argument order: "hello" with 4 and 1 gives
    // units 1 to 3, "ell".
    const int32_t from = a < b ? a : b;
    const int32_t to = a < b ? b : a;
    JS_UTF16SliceToString(&str, result, from, to - from);
}

void SplitByText(KKObjectBase* array, const std::string& s, const std::string& r, int32_t limit) {
    // An empty text gives one empty element, except that an empty separator matches it and leaves
    // the array empty.
    if (s.empty()) {
        if (!r.empty()) Append(array, s);
        return;
    }
    const size_t n = s.size();
    // p is where the current piece begins and q the place being tried for the separator. Both are
    // byte offsets, with p <= q <= n.
    size_t p = 0, q = 0;
    while (q != n) {
        if (q + r.size() > n || s.compare(q, r.size(), r) != 0) {
            ++q;
            continue;
        }
        const size_t e = q + r.size();
        // An empty separator at the start of a piece would cut off nothing and never advance, so
        // it counts only from the next byte on. "ab" split by "" thus gives "a" and "b".
        if (e == p) {
            ++q;
            continue;
        }
        Append(array, s.substr(p, q - p));
        if (Count(array) == limit) return;
        p = e;
        q = p;
    }
    // The rest after the last separator is always added, even when empty: "a," split by "," gives
    // "a" and "".
    Append(array, s.substr(p));
}

void SplitByRegExp(KKObjectBase* array, const std::string& s, KKObjectBase* r, int32_t limit) {
    const auto n = static_cast<int32_t>(s.size());
    int vector[kMatchVectorSize];
    // An empty text never enters the loop below, so it is settled by one run: a pattern that
    // matches it leaves the array empty, else the text is the single element.
    if (n == 0) {
        if (pcre_exec(JS_RegExpCode(r), JS_RegExpStudy(r), "", 0, 0, 0, vector, kMatchVectorSize) < 0)
            Append(array, s);
        return;
    }
    int32_t p = 0, q = 0;
    while (q != n) {
        // The first run from q or a later byte that does not say no match;
        // none before the last byte ends the split.
        int32_t at = q;
        // The run begins at q but sees the whole text. The bound n - 1 keeps the offset a run
        // starts from inside the text, and at tells which offset the last run used.
        const int rc = JS_RegExpSearch(r, s.c_str(), n, q, n - 1, vector, kMatchVectorSize, &at);
        if (rc == PCRE_ERROR_NOMATCH) break;
        // A run-time error prints its line and counts as no match at that
        // offset: the search goes on at the next byte.
        if (rc < -1) JS_PcreErrorLine(rc);
        // A match that ends where the piece begins would cut off nothing. Going on from at + 1
        // makes sure q advances; p stays, so the bytes passed over remain in the piece.
        if (rc < 1 || vector[1] == p) {
            q = at + 1;
            continue;
        }
        // A match start at or before p gives an empty piece; the subtraction must not go negative
        // before the cast to size_t.
        Append(array, s.substr(static_cast<size_t>(p), static_cast<size_t>(vector[0] > p ? vector[0] - p : 0)));
        if (Count(array) == limit) return;
        q = p = vector[1];
        // Captured groups become elements between the pieces: "a1b" split by /(\d)/ gives "a",
        // "1", "b". They count towards the limit like pieces do.
        for (int g = 1; g < rc; ++g) {
            const int a = vector[2 * g], b = vector[2 * g + 1];
            // A group that took no part has offsets of -1 and is added as the empty text, so later
            // groups keep their places.
            Append(array, a >= 0 && b >= a ? s.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)) : "");
            if (Count(array) == limit) return;
        }
    }
    Append(array, s.substr(static_cast<size_t>(p)));
}

void Split(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    std::string s;
    if (!ReceiverText(self, &s)) return;
    ScriptValue made;
    KKObjectBase* array = JS_NewArrayObject(&made, 0);
    // -1 stands for no limit. The limit is converted before the separator, so its exception comes
    // first.
    int32_t limit = -1;
    if (argc >= 2 && args[1].Kind() != VALUE_UNDEFINED) {
        ScriptValue u;
        const int status = F_JS_ToUint32(&u, &args[1]);
        if (status == JS_EXCEPTION) return;
        // The uint32_t is kept as a signed number: 4294967295 becomes -1, the same as no limit.
        if (status == JS_DONE && u.Kind() == VALUE_REAL) limit = static_cast<int32_t>(static_cast<uint32_t>(u.real));
    }
    const ScriptValue& separator = JS_Arg(argc, args, 0);
    if (separator.Kind() == VALUE_UNDEFINED) {
        // An undefined separator is not turned into text; the whole text becomes the one element.
        Append(array, s);
        *result = made;
        return;
    }
    KKObjectBase* r = separator.Kind() == VALUE_OBJECT && JS_ClassIs(separator.obj, "RegExp") ? separator.obj : nullptr;
    std::string t;
    if (r == nullptr) {
        ScriptValue holder;
        // The separator is converted before the limit is looked at, so a conversion that throws
        // does so even when the limit is 0.
        if (!TextOf(separator, &holder, &t)) return;
    }
    // The helpers compare the count only after adding an element, so they would not stop for a
    // limit of 0. It is handled here by leaving the array empty.
    if (limit != 0) {
        if (r != nullptr) SplitByRegExp(array, s, r, limit);
        else SplitByText(array, s, t, limit);
    }
    *result = made;
}

// Shared by both case methods. The map gives one code point for one, so a character cannot become
// two, though its UTF-8 length may change.
void MapCase(ScriptValue* result, KKObjectBase* self, uint32_t (*map)(uint32_t)) {
    std::string s;
    if (!ReceiverText(self, &s)) return;
    std::string out;
    out.reserve(s.size());
    for (const char* p = s.c_str(); *p != 0;) {
        uint32_t c = JS_ReadUTF8(&p);
        // A malformed four-byte sequence can decode to values up to 0x1FFFFF. Those past the
        // Unicode range are written back without asking the map.
        if (c < 0x110000) c = map(c);
        JS_AppendUTF8(&out, c);
    }
    SetText(result, out);
}

void ToLowerCase(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    MapCase(result, self, Unicode_ToLower);
}

void ToUpperCase(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    MapCase(result, self, Unicode_ToUpper);
}

bool IsTrimSpace(uint32_t c) {
    // Code points, not bytes: tab, line feed, form feed, carriage return, space, no-break space,
    // and the line and paragraph separators U+2028 and U+2029.
    return c == 9 || c == 10 || c == 12 || c == 13 || c == 32 || c == 160 || c == 8232 || c == 8233;
}

void Trim(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    std::string s;
    if (!ReceiverText(self, &s)) return;
    // first == s.size() means that no character to keep has been seen, and a text of spaces only
    // ends with first > last or both 0. In " a b " first becomes 1 and last 4, so the inner space
    // stays.
    size_t first = s.size(), last = 0;
    for (const char* p = s.c_str(); *p != 0;) {
        const char* at = p;
        const uint32_t c = JS_ReadUTF8(&p);
        if (IsTrimSpace(c)) continue;
        if (first == s.size()) first = static_cast<size_t>(at - s.c_str());
        // last is moved past each kept character, so it ends after the final one. Both offsets lie
        // between code points and the cut cannot split a UTF-8 sequence.
        last = static_cast<size_t>(p - s.c_str());
    }
    SetText(result, first < last ? s.substr(first, last - first) : std::string());
}

// Every argument is converted, its valueOf run, even after a code 0: the
// text is cut at the first 0 only once all are read.
void FromCharCode(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    bool thrown = false;
    auto code = [args, &thrown](int i) -> uint32_t {
        ScriptValue n;
        // The return value is a code, so a throw is reported through the flag. The loop below
        // tests it before converting another argument.
        if (F_JS_ToNumber(&n, &args[i]) == JS_EXCEPTION) thrown = true;
        const double x = n.Kind() == VALUE_REAL ? n.real : 0;
        if (x == 0 || !std::isfinite(x)) return 0;
        // The number is reduced modulo 65536 to one UTF-16 unit: 65601 gives 65, and -1 gives -1 +
        // 65536 = 65535.
        double m = std::fmod(std::trunc(x), 65536.0);
        if (m < 0) m += 65536.0;
        return static_cast<uint32_t>(m);
    };
    std::string out;
    bool ended = false;
    auto write = [&](uint32_t c) {
        if (c == 0) ended = true;
        if (!ended) JS_AppendUTF8(&out, c);
    };
    for (int i = 0; i < argc && !thrown; ++i) {
        const uint32_t c = code(i);
        // A high surrogate takes the next argument with it, converting it exactly once. 0xD83D
        // with 0xDE00 gives 0x10000 + 61 * 1024 + 512 = 0x1F600. Before another unit the high
        // surrogate is dropped; as the last argument it is written alone.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < argc) {
            const uint32_t next = code(++i);
            if (next >= 0xDC00 && next <= 0xDFFF) write(0x10000 + (c - 0xD800) * 1024 + (next - 0xDC00));
            else write(next);
            continue;
        }
        write(c);
    }
    // An exception from a conversion ends the call with nothing written.
    if (thrown) return;
    SetText(result, out);
}

void StringCall(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    // String called as a function gives a primitive text. JS_StringConstruct is the routine for
    // new and makes an object.
    if (argc < 1 || JS_IsUnset(&args[0])) {
        ScriptValue_SetString(result, "");
        return;
    }
    ScriptValue text;
    const int status = F_JS_ToString(&text, &args[0]);
    if (status == JS_NOT_POSSIBLE) JS_ThrowTypeError("NoMessage");
    if (status != JS_DONE) return;
    *result = text;
}

} // namespace jsstring

namespace {

// Hidden ids of the cells that keep a String object's characters once read:
// index i at this base minus i (below every other hidden id).
constexpr int32_t kUnitTextCellBase = -1000;

} // namespace

void JS_StringGetOwnProperty(KKObjectBase* object, RawCell* outCell, const char* name) {
    // Ordinary own properties such as "length" are answered here. The index cells made by
    // JS_NewStringObject hold undefined, so they fall through and their character is worked out
    // below.
    JS_DefaultGetOwnProperty(object, outCell, name);
    if (!outCell->IsUnset() && outCell->Kind() != VALUE_UNDEFINED) return;
    outCell->SetUnset();
    ScriptValue nameValue;
    ScriptValue_SetString(&nameValue, name);
    const double d = F_JS_ToInteger(&nameValue);
    // Written as a negated range so that a NaN leaves here too. Inside the range the cast is
    // defined and -i below cannot overflow.
    if (!(d > -2147483648.0 && d < 2147483648.0)) return;
    const auto i = static_cast<int32_t>(d);
    char decimal[16];
    // Only the plain decimal form of an index passes: "01" prints as "1" and "1.5" as "1", so both
    // differ from the name. A negative name fails as well, since "-5" prints as "5"; from here on
    // i is at least 0.
    std::snprintf(decimal, sizeof decimal, "%d", i < 0 ? -i : i);
    if (std::strcmp(decimal, name) != 0) return;
    const ScriptValue* utf16 = object->FindVariableByName("[[PrimitiveValue_UTF16]]");
    const auto* units = utf16 != nullptr && utf16->Kind() == VALUE_PTR ? static_cast<C_UTF16String*>(utf16->ptr)
                                                                       : nullptr;
    // The last test keeps kUnitTextCellBase - i within int32_t: the largest index let through,
    // 2147482647, gives the id -2147483647.
    if (units == nullptr || i >= units->count || i > INT32_MAX + kUnitTextCellBase) {
        outCell->i64 = 0;
        outCell->flags = 0;
        outCell->kind = VALUE_UNDEFINED;
        return;
    }
    // The hook hands out cells the object owns: the character's text is kept
    // in a hidden cell of its own, one per index, so the index's named cell
    // stays as it was (undefined, enumerable, writable, configurable).
    ScriptValue* kept = object->HiddenCell(static_cast<HiddenSlot>(kUnitTextCellBase - i));
    // The text is made on the first read of the index and reused afterwards.
    if (kept->Kind() != VALUE_STRING) ScriptValue_SetString(kept, jsstring::UnitText(units->units[i]).c_str());
    *outCell = RawCell(*kept);
    // Only the copy handed out gets these flags: a character is enumerable, but neither writable
    // nor configurable.
    outCell->flags = JS_PROP_ENUMERABLE;
}

void JS_StringConstruct(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    ScriptValue text;
    if (argc > 0) {
        const int status = F_JS_ToString(&text, &args[0]);
        if (status == JS_NOT_POSSIBLE) {
            JS_ThrowTypeError("Could not convert argument to a string in new String");
            return;
        }
        // The exception is already pending here, while JS_NOT_POSSIBLE above has to throw its own.
        if (status == JS_EXCEPTION) return;
    } else {
        ScriptValue_SetString(&text, "");
    }
    JS_NewStringObject(result, &text);
}

void JS_NewStringObject(ScriptValue* result, const ScriptValue* text) {
    ScriptValue made;
    KKObjectBase* o = JS_NewPlainObject(&made);
    o->className = "String";
    JS_SetPrototypeOf(o, JS_Protos().stringPrototype);
    // The hook supplies the characters, so the index cells below can stay undefined.
    o->getOwnProperty = JS_StringGetOwnProperty;
    const char* t = ScriptValue_GetText(text);
    o->AddValue("[[PrimitiveValue]]", text, 0);
    // The UTF-16 form is built once and kept with the object; the hook reads units from it by
    // index instead of decoding the text again.
    auto* units = new C_UTF16String(t != nullptr ? t : "");
    ScriptValue* cell = o->GetVariableByName("[[PrimitiveValue_UTF16]]");
    // The units have exactly one owner afterwards: the cell, or nobody once they are deleted. That
    // is why the count is read below only when there is a cell.
    if (cell != nullptr) ScriptValue_SetOwnedPtr(cell, units);
    else delete units;
    const int32_t n = cell != nullptr ? units->count : 0;
    ScriptValue undefinedValue;
    char name[16];
    // Each UTF-16 unit gets a named cell, so the indices exist as properties of the object. A
    // character beyond U+FFFF takes two of them.
    for (int32_t i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "%d", i);
        o->AddValue(name, &undefinedValue, JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
    }
    // The length counts UTF-16 units and has no flags: not writable, enumerable or configurable.
    o->AddReal("length", n, 0);
    *result = made;
}

void JS_InitStringPrototype() {
    JS_Prototypes& protos = JS_Protos();
    // The object prototype must already exist, and so must the global object used at the end of
    // this routine.
    KKObjectBase* p = JS_NewPrototypeObject("[[String]]", protos.objectPrototype);
    protos.stringPrototype = p;
    p->AddReal("length", 0, 0);
    p->AddString("[[PrimitiveValue]]", "", 0);
    struct Method {
        const char* name;
        JS_NativeRoutine routine;
        // The number of parameters given to the script function, not a limit: concat is listed
        // with 1 and takes any number.
        int32_t length;
    };
    const Method methods[] = {
        {"toString", jsstring::ToString, 0},
        {"valueOf", jsstring::ToString, 0},
        {"charAt", jsstring::CharAt, 1},
        {"charCodeAt", jsstring::CharCodeAt, 1},
        {"concat", jsstring::Concat, 1},
        {"indexOf", jsstring::IndexOf, 1},
        {"lastIndexOf", jsstring::LastIndexOf, 1},
        {"localeCompare", jsstring::LocaleCompare, 1},
        {"match", jsstring::Match, 1},
        {"replace", jsstring::Replace, 2},
        {"search", jsstring::Search, 1},
        {"slice", jsstring::Slice, 2},
        {"split", jsstring::Split, 2},
        {"substring", jsstring::Substring, 2},
        {"toLowerCase", jsstring::ToLowerCase, 0},
        {"toLocaleLowerCase", JS_Unimplemented, 0},
        {"toUpperCase", jsstring::ToUpperCase, 0},
        {"toLocaleUpperCase", JS_Unimplemented, 0},
        {"trim", jsstring::Trim, 0},
    };
    for (const Method& m : methods)
        JS_BindMethod(p, m.name, m.routine, m.length, kJSMethodFlags);
    // Two routines are given: StringCall for a plain call and JS_StringConstruct for new.
    CScriptRef* constructor = JS_NewNativeFunction(jsstring::StringCall, 1, JS_StringConstruct);
    JS_BindObject(p, "constructor", constructor, 0);
    // The link goes both ways: the prototype names its constructor, and the constructor keeps the
    // prototype in a hidden slot.
    JS_SetHiddenObject(constructor, HIDDEN_SLOT_PROTOTYPE, p, 0);
    JS_BindMethod(constructor, "fromCharCode", jsstring::FromCharCode, 1, 0);
    JS_BindObject(protos.global, "String", constructor, 0);
}
