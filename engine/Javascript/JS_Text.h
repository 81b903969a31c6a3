// Text support of the String, RegExp and JSON objects: the UTF-16 view of a
// UTF-8 text, unit access, slices and search over it, the match loop of a
// compiled pattern with its "lastIndex", the expansion of a replacement,
// parsed JSON trees as values and an object's properties as a JSON tree.
//
// What must stay true:
//  - texts are NUL-terminated UTF-8; UTF-16 positions count units, positions
//    that come from PCRE count bytes;
//  - no routine here sizes a buffer by a fixed bound: slices and
//    replacements of any length are built on the heap;
//  - a PCRE run-time error other than no match prints its console line and
//    ends that search as no match.
#pragma once

#include <json.h>
#include <pcre.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Code/ScriptValue.h"
#include "engine/ScriptObjects/KKObjectBase.h"

// Argument i of a library call; undefined when fewer were passed.
inline const ScriptValue& JS_Arg(int argc, const ScriptValue* args, int i) {
    static const ScriptValue undefinedValue;
    return i < argc ? args[i] : undefinedValue;
}

// What a pointer value with the owned bit may own (released with the value).
class COwnedObject : public IValueOwned {
public:
    ~COwnedObject() override = default;
};

// The UTF-16 units of a text, no terminator.
class C_UTF16String final : public COwnedObject {
public:
    explicit C_UTF16String(const char* text);
    ~C_UTF16String() override;
    C_UTF16String(const C_UTF16String&) = delete;
    C_UTF16String& operator=(const C_UTF16String&) = delete;

    uint16_t* units = nullptr;
    int32_t count = 0;
};

// Releases the two consecutive values of a pair and leaves them undefined.
void ValuePair_Release(ScriptValue* pair);

// One code point of UTF-8 text by the lead-byte rule (continuation bytes are
// not checked, but a NUL ends the sequence); the cursor moves past it.
uint32_t JS_ReadUTF8(const char** cursor);
// Appends the standard UTF-8 form of a code point.
void JS_AppendUTF8(std::string* out, uint32_t c);
// The UTF-16 unit k of the text (0 past its end).
uint16_t JS_UTF16UnitAt(const char* text, int32_t k);
// A new string of units first .. first + count - 1, surrogate pairs joined.
void JS_UTF16SliceToString(const C_UTF16String* str, ScriptValue* out, int32_t first, int32_t count);
// The first index at or after start where needle occurs, or -1.
int32_t JS_UTF16IndexOf(const C_UTF16String* hay, const C_UTF16String* needle, int32_t start);

// The get-own-property hook of String objects: an index name below the unit
// count answers that unit's text.
void JS_StringGetOwnProperty(KKObjectBase* object, RawCell* outCell, const char* name);

// --- regular expressions ---------------------------------------------------------------
// The compiled pattern and study data of a RegExp object (null for others).
inline pcre* JS_RegExpCode(KKObjectBase* r) {
    return r != nullptr ? static_cast<pcre*>(r->ownedBlockA) : nullptr;
}
inline pcre_extra* JS_RegExpStudy(KKObjectBase* r) {
    return r != nullptr ? static_cast<pcre_extra*>(r->ownedBlockB) : nullptr;
}
// The RegExp constructor (called and constructed alike).
void JS_RegExpConstruct(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc, ScriptValue* args);
// RegExp.prototype.exec of r on a text value.
void JS_RegExpExec(ScriptValue* result, KKObjectBase* r, const ScriptValue* text);
// The number of capturing groups of r's pattern.
int32_t JS_RegExpCaptureCount(KKObjectBase* r);
// Whether a search that found nothing from one offset can still match from
// a later one. PCRE's own search tries every later offset, unless the
// pattern is anchored, uses \G, a backtracking verb or a start-of-pattern
// setting ("(*"), or runs with line ends that PCRE passes over as a pair:
// only then can a later start find what it did not.
bool JS_RegExpStepsAfterNoMatch(KKObjectBase* r);
// The search of every RegExp method: pcre_exec from start, then from each
// later byte up to last (at most the length) after a no match, wherever
// that can still match (above). The result is pcre_exec's: a match, the
// run-time error that ended the search, or PCRE_ERROR_NOMATCH; *at is the
// offset of the run that gave it.
int JS_RegExpSearch(KKObjectBase* r, const char* text, int32_t length, int32_t start, int32_t last, int* vector,
                    int32_t vectorSize, int32_t* at = nullptr);
// A PCRE exec result below -1: its console line ("unkown error" for codes
// without a name, or unknownText when given).
void JS_PcreErrorLine(int rc, const char* unknownText = nullptr);
// Searches R from start on (JS_RegExpSearch). On a match
// "lastIndex" becomes the end of the last pair set (strict put), *pairs the
// pair count and the result that end; else "lastIndex" = 0 and -1.
int32_t JS_RegExpMatchFrom(KKObjectBase* r, const char* text, int32_t length, int* vector, int32_t vectorSize,
                           int32_t* pairs, int32_t start);

struct JS_MatchGroup {
    int32_t start = -1;
    int32_t end = -1;
    std::string text;
};
// Group 0 is the whole match.
struct JS_MatchRecord {
    std::vector<JS_MatchGroup> groups;
};
// The match's groups from a PCRE result vector of pairs pairs.
JS_MatchRecord JS_RecordMatch(const char* text, int* vector, int32_t pairs);
// The result text of replacing matches (in order) of source from start on:
// a replacement text with its "$" forms, or a function called per match.
void JS_ExpandReplacement(std::string* out, bool replacerIsFunction, const ScriptValue* replacement,
                          const ScriptValue* source, int32_t start, const std::vector<JS_MatchRecord>& matches);

// --- JSON --------------------------------------------------------------------------------
// A parsed JSON tree as a value: objects and arrays as objects of the
// object runtime, null as undefined, numbers as reals.
void JSON_TreeToValue(json_object* node, ScriptValue* out);
void JSON_ObjectToValue(json_object* node, ScriptValue* out);
void JSON_ArrayToValue(json_object* node, ScriptValue* out);
// The own enumerable properties of an object as a new JSON object.
json_object* JS_ObjectToJSON(const ScriptValue* value, int32_t depth);
