// String built-ins: length, access, copy, delete, insert, search, count,
// replace, repeat, case mapping, filters, number formatting and character
// codes.
//
// What must stay true: positions and counts are 1-based characters except in
// the three byte built-ins; out-of-range positions are clamped as each
// routine says and never read outside the text; case mapping comes from the
// Unicode tables and never touches the process-wide locale; every working
// block is freed before the routine returns.
#include "engine/Function/Function_String.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Print.h"
#include "engine/Function/Function_MathInternal.h"
#include "engine/Function/Function_UTF8.h"
#include "engine/Function/Function_Unicode.h"

namespace {

// Implements the string built-ins on top of the UTF-8 helpers, which convert between character
// positions and byte offsets. A typical built-in wraps its arguments in BuiltinArgs and TextArg,
// turns a 1-based position into a zero-based one, builds the new text in a std::string or a
// CString block, and copies it out through SetText. The Text_ helpers work on caller-owned CString
// blocks, and the built-ins that use them free those blocks once the result is set. Filter,
// MapCase and Replace each hold the body that several built-ins share.
void SetText(ScriptValue& result, const char* text) {
    ScriptValue_SetString(&result, text);
}

void SetText(ScriptValue& result, const std::string& text) {
    ScriptValue_SetString(&result, text.c_str());
}

// Copies n bytes and adds the terminator itself, so text need not end at n. The caller owns the
// block and releases it with CString_Free.
char* CopyBlock(const char* text, size_t n) {
    char* block = CString_Alloc(n + 1);
    std::memcpy(block, text, n);
    block[n] = '\0';
    return block;
}

// Byte length of the character at p, never past the terminator.
int32_t CharBytes(const char* p) {
    const char* q = p;
    UTF8_Decode(&q);
    // The test on *p makes the terminator count as 0 bytes, however far the decoder moved q.
    return *p == 0 ? 0 : static_cast<int32_t>(q - p);
}

// First position at or after p where the n characters of needle match, or null.
const char* FindFrom(const char* p, const char* needle, int32_t n) {
    // Advances by whole characters, so a match never starts in the middle of a multi-byte one. n
    // counts characters, not bytes, and empty text gives null even before a comparison is made.
    while (*p != 0) {
        if (UTF8_CompareN(p, needle, n) == 0) return p;
        UTF8_Decode(&p);
    }
    return nullptr;
}

template <typename Keep> void Filter(ScriptValue& result, int argc, ScriptValue* args, Keep keep) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    std::string out;
    const char* p = text;
    while (*p != 0) {
        uint32_t c = UTF8_Decode(&p);
        // The range test comes before the narrowing cast, so keep only sees ASCII and all other
        // characters are dropped: digits of "a1é2" gives "12".
        if (c < 0x80 && keep(static_cast<char>(c))) out.push_back(static_cast<char>(c));
    }
    SetText(result, out);
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Case mapping of 16-bit characters; the size is found first so the block is
// made once, exactly. The mapping is the Unicode tables' rather than the
// user's C locale's: switching the process-wide locale for the call is not
// safe while the runner's other threads format numbers, and under a plain C
// locale it would map nothing outside ASCII (so "À" would stay as it is).
void MapCase(ScriptValue& result, int argc, ScriptValue* args, bool toUpper) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    auto map = [toUpper](uint32_t c) {
        // Characters beyond 16 bits pass through unchanged.
        if (c > 0xFFFF) return c;
        if (toUpper) return Unicode_IsLower(c) ? Unicode_ToUpper(c) : c;
        return Unicode_IsUpper(c) ? Unicode_ToLower(c) : c;
    };
    // Both passes must apply the same map, because a mapped character can need a different number
    // of bytes than its source and the block is sized from the first pass.
    size_t size = 0;
    for (const char* p = text; *p != 0;)
        size += static_cast<size_t>(UTF8_EncodedSize(map(UTF8_Decode(&p))));
    char* block = CString_Alloc(size + 1);
    char* w = block;
    for (const char* p = text; *p != 0;)
        UTF8_Encode(&w, map(UTF8_Decode(&p)));
    *w = '\0';
    SetText(result, block);
    CString_Free(block);
}

} // namespace

// --- text helpers ----------------------------------------------------------------------

void Text_DeleteChars(char* text, int32_t index, int32_t count) {
    // Edits the block in place and leaves it unchanged when count is not positive or index lies
    // outside the text; index is not clamped to the first character here.
    if (text == nullptr || count <= 0) return;
    int32_t n = UTF8_Length(text);
    int32_t i = index - 1;
    if (i < 0 || i >= n) return;
    // Comparing count with the n - i characters left avoids overflowing i + count. For "hello",
    // index 2 and count 3: i is 1, end is 4, and the "o" moves down to give "ho".
    int32_t end = i + (count < n - i ? count : n - i);
    char* w = text + UTF8_ByteOffset(text, i);
    const char* r = text + UTF8_ByteOffset(text, end);
    while (*r != 0)
        UTF8_Encode(&w, UTF8_Decode(&r));
    *w = '\0';
}

// Replaces *out with a new block that the caller must free, even when nothing is copied. start is
// zero-based here, unlike the script positions.
void Text_CopyChars(char** out, const char* text, int32_t start, int32_t n) {
    // The old block goes before text is read, so text must not point into it.
    if (*out != nullptr) CString_Free(*out);
    // Sized for the whole source, which is enough for any part of it.
    size_t whole = std::strlen(text);
    char* block = CString_Alloc(whole + 1);
    block[0] = '\0';
    if (start >= 0 && n > 0 && start < UTF8_Length(text)) {
        const char* from = text + UTF8_ByteOffset(text, start);
        int32_t bytes = UTF8_ByteOffset(from, n);
        std::memcpy(block, from, static_cast<size_t>(bytes));
        block[bytes] = '\0';
    }
    *out = block;
}

// A null *block counts as empty. The old block is freed only after both copies, so text may point
// into it.
void Text_Append(char** block, const char* text) {
    size_t old = *block != nullptr ? std::strlen(*block) : 0;
    size_t add = std::strlen(text);
    char* grown = CString_Alloc(old + add + 1);
    if (old != 0) std::memcpy(grown, *block, old);
    // add + 1 brings the terminator of text along.
    std::memcpy(grown + old, text, add + 1);
    if (*block != nullptr) CString_Free(*block);
    *block = grown;
}

// Matches are taken left to right without overlap, and inserted text is never searched again, so
// replacing "a" with "aa" ends after one walk of the source.
void Text_Replace(char** out, const char* source, const char* find, const char* replacement, bool all) {
    // Walks the source once instead of re-copying the remainder after each
    // match; the pieces appended are the same.
    TextBuilder built;
    built.AppendText("");
    int32_t findLength = UTF8_Length(find);
    size_t replacementBytes = std::strlen(replacement);
    const char* p = source;
    while (*p != 0) {
        // An empty find never matches, so the source is copied whole.
        const char* match = findLength > 0 ? FindFrom(p, find, findLength) : nullptr;
        if (match == nullptr) break;
        auto before = static_cast<int32_t>(match - p);
        // Reserves room for the skipped text, the replacement and a terminator. In "abXc" with "X"
        // becoming "--", before is 2, so "ab--" is added and p moves on to "c".
        char* w = built.Reserve(before + static_cast<int32_t>(replacementBytes) + 1);
        std::memcpy(w, p, static_cast<size_t>(before));
        std::memcpy(w + before, replacement, replacementBytes);
        built.length += before + static_cast<int32_t>(replacementBytes);
        built.text[built.length] = '\0';
        p = match + UTF8_ByteOffset(match, findLength);
        if (!all) break;
    }
    // Adds what follows the last match, or the entire source if there was none.
    built.AppendText(p);
    // Freed only now that the source has been read, so source may be the old *out block.
    if (*out != nullptr) CString_Free(*out);
    *out = CopyBlock(built.text, static_cast<size_t>(built.length));
    built.Free();
}

// --- built-ins -------------------------------------------------------------------------

KK_BUILTIN(F_string_length) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    ScriptValue_SetReal(&result, UTF8_Length(text));
}

KK_BUILTIN(F_string_byte_length) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    ScriptValue_SetReal(&result, static_cast<double>(std::strlen(text)));
}

KK_BUILTIN(F_string_char_at) {
    BuiltinArgs<2> a(argc, args);
    TextArg text(a, 0);
    int32_t index = Arg_GetInt32(a, 1);
    // Positions below 1 read the first character. At the terminator CharBytes gives 0, so the
    // result is empty text.
    int32_t i = index < 1 ? 0 : index - 1;
    const char* p = text.c_str() + UTF8_ByteOffset(text, i);
    SetText(result, std::string(p, static_cast<size_t>(CharBytes(p))));
}

KK_BUILTIN(F_string_ord_at) {
    BuiltinArgs<2> a(argc, args);
    TextArg text(a, 0);
    int32_t index = Arg_GetInt32(a, 1);
    int32_t i = index < 1 ? 0 : index - 1;
    const char* p = text.c_str() + UTF8_ByteOffset(text, i);
    // The terminator gives -1, which no real character code can be confused with.
    ScriptValue_SetReal(&result, *p == 0 ? -1.0 : static_cast<double>(UTF8_Decode(&p)));
}

KK_BUILTIN(F_string_byte_at) {
    BuiltinArgs<2> a(argc, args);
    TextArg text(a, 0);
    int32_t index = Arg_GetInt32(a, 1);
    auto length = static_cast<int64_t>(std::strlen(text));
    int64_t i = index < 1 ? 0 : index - 1;
    // A position past the end reads the last byte: in "abc", index 9 becomes 2 and gives 99. Empty
    // text makes i equal -1, which the next test catches.
    if (i >= length) i = length - 1;
    // The empty text has no byte to give.
    double byte = i < 0 ? 0.0 : static_cast<double>(static_cast<uint8_t>(text.c_str()[i]));
    ScriptValue_SetReal(&result, byte);
}

KK_BUILTIN(F_string_set_byte_at) {
    BuiltinArgs<3> a(argc, args);
    TextArg text(a, 0);
    int32_t index = Arg_GetInt32(a, 1);
    int32_t byte = Arg_GetInt32(a, 2);
    std::string copy = text.c_str();
    // Nothing is clamped here: a position outside the text reports an error and hands the text
    // back unchanged.
    if (index < 1 || static_cast<size_t>(index) > copy.size()) {
        Error_Report("string_set_byte_at : index beyond end of string", false);
        SetText(result, copy);
        return;
    }
    // Keeps the low eight bits, so 256 stores a zero byte. The result is read up to its first
    // zero, so storing 0 at position 2 of "abc" leaves "a".
    copy[static_cast<size_t>(index - 1)] = static_cast<char>(byte & 0xFF);
    SetText(result, copy.c_str());
}

KK_BUILTIN(F_string_copy) {
    BuiltinArgs<3> a(argc, args);
    TextArg text(a, 0);
    int32_t index = Arg_GetInt32(a, 1);
    int32_t count = Arg_GetInt32(a, 2);
    // Moving index up to 1 does not shorten count: copying 2 characters from position -3 of "abc"
    // gives "ab".
    if (index < 1) index = 1;
    if (count < 0) count = 0;
    char* out = nullptr;
    Text_CopyChars(&out, text, index - 1, count);
    SetText(result, out);
    CString_Free(out);
}

KK_BUILTIN(F_string_delete) {
    BuiltinArgs<3> a(argc, args);
    TextArg text(a, 0);
    int32_t index = Arg_GetInt32(a, 1);
    int32_t count = Arg_GetInt32(a, 2);
    // Text_DeleteChars edits in place, so it gets a copy and the argument stays as it was.
    char* copy = VM_StringCopy(text);
    Text_DeleteChars(copy, index, count);
    SetText(result, copy);
    CString_Free(copy);
}

KK_BUILTIN(F_string_insert) {
    BuiltinArgs<3> a(argc, args);
    TextArg insert(a, 0);
    TextArg text(a, 1);
    int32_t index = Arg_GetInt32(a, 2);
    // New text goes in front of the character at index: "X" into "abc" at 2 gives at = 1 and
    // "aXbc". Positions below 1 insert at the start.
    int32_t at = index < 1 ? 0 : UTF8_ByteOffset(text, index - 1);
    std::string out(text.c_str(), static_cast<size_t>(at));
    out += insert.c_str();
    out += text.c_str() + at;
    SetText(result, out);
}

KK_BUILTIN(F_string_pos) {
    BuiltinArgs<2> a(argc, args);
    TextArg find(a, 0);
    TextArg text(a, 1);
    // Argument 0 is the text looked for and argument 1 the text searched; the +1 turns a
    // zero-based position into a 1-based one.
    ScriptValue_SetReal(&result, UTF8_Find(find, text) + 1);
}

KK_BUILTIN(F_string_count) {
    BuiltinArgs<2> a(argc, args);
    TextArg find(a, 0);
    TextArg text(a, 1);
    int32_t n = UTF8_Length(find);
    int32_t count = 0;
    const char* p = text;
    while (*p != 0) {
        const char* match = FindFrom(p, find, n);
        if (match == nullptr) break;
        ++count;
        // Steps one character past the start of the match, not past its end, so overlapping
        // matches count: "aa" occurs twice in "aaa", though string_replace_all would replace it
        // only once there.
        p = match;
        UTF8_Decode(&p);
    }
    ScriptValue_SetReal(&result, count);
}

namespace {

void Replace(ScriptValue& result, int argc, ScriptValue* args, bool all) {
    BuiltinArgs<3> a(argc, args);
    TextArg text(a, 0);
    TextArg find(a, 1);
    TextArg replacement(a, 2);
    char* out = nullptr;
    Text_Replace(&out, text, find, replacement, all);
    SetText(result, out);
    CString_Free(out);
}

} // namespace

KK_BUILTIN(F_string_replace) {
    Replace(result, argc, args, false);
}

KK_BUILTIN(F_string_replace_all) {
    Replace(result, argc, args, true);
}

KK_BUILTIN(F_string_repeat) {
    BuiltinArgs<2> a(argc, args);
    TextArg text(a, 0);
    int32_t count = Arg_GetInt32(a, 1);
    size_t bytes = std::strlen(text);
    // Also leaves early for empty text, which would otherwise loop count times to add nothing.
    if (count <= 0 || bytes == 0) {
        SetText(result, "");
        return;
    }
    // A string record counts its bytes in 32 bits.
    if (bytes * static_cast<size_t>(count) >= static_cast<size_t>(INT32_MAX)) {
        Error_Report("string_repeat : result is too long", false);
        SetText(result, "");
        return;
    }
    std::string out;
    out.reserve(bytes * static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        out += text.c_str();
    SetText(result, out);
}

KK_BUILTIN(F_string_lower) {
    MapCase(result, argc, args, false);
}

KK_BUILTIN(F_string_upper) {
    MapCase(result, argc, args, true);
}

KK_BUILTIN(F_string_letters) {
    Filter(result, argc, args, IsLetter);
}

KK_BUILTIN(F_string_digits) {
    Filter(result, argc, args, IsDigit);
}

KK_BUILTIN(F_string_lettersdigits) {
    Filter(result, argc, args, [](char c) { return IsLetter(c) || IsDigit(c); });
}

KK_BUILTIN(F_string_format) {
    BuiltinArgs<3> a(argc, args);
    if (a[0].kind == VALUE_STRING) {
        result = a[0];
        return;
    }
    double x = Arg_GetReal(a, 0);
    int32_t total = Arg_GetInt32(a, 1);
    int32_t decimals = Arg_GetInt32(a, 2);
    if (total < 0) total = 0;
    if (decimals < 0) decimals = 0;
    // A field of a million characters is far beyond any text a game shows;
    // the bound keeps a stray argument from asking for gigabytes.
    constexpr int32_t kMaxField = 1 << 20;
    if (total > kMaxField) total = kMaxField;
    if (decimals > kMaxField) decimals = kMaxField;
    // total covers the part before the decimal point, so the field adds the decimals and, if there
    // are any, the point. With total 5 and decimals 2 the width is 8 and the format "%8.2f", which
    // prints 3.14159 as "3.14" behind four spaces.
    int64_t width = static_cast<int64_t>(total) + decimals + (decimals > 0 ? 1 : 0);
    char format[48];
    std::snprintf(format, sizeof format, "%%%d.%df", static_cast<int>(width), static_cast<int>(decimals));
    // Sized from the printed length instead of a fixed buffer, so a wide
    // field or a huge number is printed whole.
    int needed = std::snprintf(nullptr, 0, format, x);
    if (needed < 0) {
        SetText(result, "");
        return;
    }
    // The extra byte is for the terminator that snprintf writes; the later resize drops it again.
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, x);
    out.resize(static_cast<size_t>(needed));
    SetText(result, out);
}

KK_BUILTIN(F_string_hash_to_newline) {
    BuiltinArgs<1> a(argc, args);
    const ScriptValue& value = a[0];
    char* printed = nullptr;
    const char* text = "";
    if (value.Kind() == VALUE_STRING) {
        if (value.str != nullptr && value.str->text != nullptr) text = value.str->text;
    } else {
        // Values that are not strings are printed into a block owned by this call, while a
        // string's text is only borrowed; printed stays null in that case, so nothing is freed.
        printed = ScriptValue_PrintToBlock(&value, 256);
        text = printed;
    }
    std::string out;
    out.reserve(std::strlen(text));
    bool escaped = false;
    for (const char* p = text; *p != 0; ++p) {
        if (*p == '#' && !escaped) {
            out += "\r\n";
        } else {
            out.push_back(*p);
        }
        // Remembers only whether the previous byte was a backslash. The backslash itself stays in
        // the output: "a#b" gets a line break, while "a\#b" comes out unchanged.
        escaped = *p == '\\';
    }
    if (printed != nullptr) CString_Free(printed);
    SetText(result, out);
}

KK_BUILTIN(F_chr) {
    BuiltinArgs<1> a(argc, args);
    int32_t code = Arg_GetInt32(a, 0);
    // Five zeroed bytes leave a terminator after the longest form, which takes four.
    char bytes[5] = {};
    auto u = static_cast<uint32_t>(code);
    // The comparison is signed, so negative codes land here and keep their low seven bits; code 0
    // gives empty text.
    if (code <= 127) {
        bytes[0] = static_cast<char>(u & 0x7F);
    } else if (code <= 0x7FF) {
        // Code 233 splits into 3 and 41, giving the bytes 0xC3 and 0xA9.
        bytes[0] = static_cast<char>(0xC0 | ((u >> 6) & 0x1F));
        bytes[1] = static_cast<char>(0x80 | (u & 0x3F));
    } else if (code <= 0xFFFF) {
        bytes[0] = static_cast<char>(0xE0 | ((u >> 12) & 0x0F));
        bytes[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (u & 0x3F));
    } else {
        // Only the low 21 bits of a larger code are used.
        bytes[0] = static_cast<char>(0xF0 | ((u >> 18) & 7));
        bytes[1] = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        bytes[3] = static_cast<char>(0x80 | (u & 0x3F));
    }
    SetText(result, bytes);
}

KK_BUILTIN(F_ansi_char) {
    BuiltinArgs<1> a(argc, args);
    // Stores one raw byte with no UTF-8 encoding, so 233 gives the single byte 0xE9 where chr
    // gives two.
    char bytes[2] = {static_cast<char>(Arg_GetInt32(a, 0) & 0xFF), '\0'};
    SetText(result, bytes);
}

KK_BUILTIN(F_ord) {
    BuiltinArgs<1> a(argc, args);
    TextArg text(a, 0);
    const char* p = text;
    ScriptValue_SetReal(&result, static_cast<double>(UTF8_Decode(&p)));
}
