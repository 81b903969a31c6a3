// The RegExp constructor and RegExp.prototype (exec, test, toString). A
// pattern and its flags compile to a PCRE pattern without the UTF-8 option,
// so every position a RegExp reports counts bytes of the UTF-8 text. The
// compiled pattern and its study data are the object's two owned blocks,
// given back when the collector frees the object.
#include <string>

#include "engine/Code/Code_Args.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Javascript/JS_Text.h"

namespace jsregexp {

// Builds RegExp objects on PCRE and runs matches against them. JS_InitRegExpPrototype has to run
// before any construction, because JS_RegExpConstruct links each new object to the prototype
// stored there. The constructor compiles the pattern once and keeps the result in the object, next
// to properties for the source and flags. Exec and Test search with that compiled pattern and take
// their start from "lastIndex" only when "global" is true. Errors are thrown as pending exceptions
// followed by an early return, so result is left unwritten on those paths.
constexpr int kExecVectorSize = 100;
// PCRE uses the last third of an offset vector as workspace and fills the rest with start/end
// pairs: 30 slots hold 10 pairs, the 100 of Exec hold 33. Test reports no positions, so the
// smaller vector is enough.
constexpr int kTestVectorSize = 30;
constexpr const char* kConvertPattern = "Could not convert pattern argument to a string in new RegExp";

bool PropertyIsTrue(KKObjectBase* object, const char* name) {
    ScriptValue v;
    JS_GetProperty(object, &v, name);
    // A property that is missing altogether counts as false and never reaches the conversion.
    if (JS_IsUnset(&v)) return false;
    return JS_ToBoolean(&v);
}

// "lastIndex" read as a built-in's integer argument: a value that is no
// number (undefined, or none at all) raises that reader's runtime error.
int32_t LastIndex(KKObjectBase* r) {
    ScriptValue v;
    JS_GetProperty(r, &v, "lastIndex");
    return Arg_GetInt32(&v, 0);
}

void SetLastIndex(KKObjectBase* r, double x, bool strict) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    JS_PutProperty(r, &v, "lastIndex", strict);
}

// The receiver check of the three methods.
bool IsRegExp(KKObjectBase* self) {
    // A false answer means a TypeError has already been thrown, so the caller must return at once
    // without throwing again.
    if (JS_ClassIs(self, "RegExp")) return true;
    JS_ThrowTypeError("NoMessage");
    return false;
}

// The match array of a match that set r pairs of the vector: "index",
// "input" and one element per group of the pattern.
void SetMatchArray(ScriptValue* result, KKObjectBase* self, const ScriptValue& subject, const char* text,
                   int* vector, int r) {
    // The count leaves out the whole match, which is element 0, hence g + 1 elements: (a)(b) has g
    // = 2 and gives an array of length 3.
    const int32_t g = JS_RegExpCaptureCount(self);
    ScriptValue made;
    KKObjectBase* array = JS_NewArrayObject(&made, static_cast<uint32_t>(g + 1));
    ScriptValue index;
    ScriptValue_SetReal(&index, vector[0]);
    array->AddValue("index", &index, JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
    array->AddValue("input", &subject, JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
    ScriptValue length;
    ScriptValue_SetReal(&length, g + 1);
    JS_PutProperty(array, &length, "length", false);
    for (int32_t k = 0; k <= g; ++k) {
        ScriptValue key, element;
        ScriptValue_SetReal(&key, k);
        // r is one more than the highest group that took part, so it can be smaller than g + 1.
        // For (a)|(b) on "a", g is 2 and r is 2: element 2 is stored without any text. On "b", r
        // is 3 and the skipped group 1 becomes an empty string.
        if (k < r) {
            const char* piece = nullptr;
            if (pcre_get_substring(text, vector, r, k, &piece) >= 0 && piece != nullptr) {
                ScriptValue_SetString(&element, piece);
                // The piece is a copy PCRE allocated for this call, so it has to go back through
                // PCRE's own release function on each round.
                pcre_free_substring(piece);
            } else {
                ScriptValue_SetString(&element, "");
            }
        }
        element.flags = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
        JS_PutElement(&made, &key, &element);
    }
    *result = made;
}

void Exec(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    if (!IsRegExp(self)) return;
    ScriptValue subject;
    const int status = F_JS_ToString(&subject, &JS_Arg(argc, args, 0));
    if (status == JS_EXCEPTION) return;
    // This status comes without a pending exception, unlike JS_EXCEPTION above, so the TypeError
    // has to be raised here.
    if (status == JS_NOT_POSSIBLE) {
        JS_ThrowTypeError(kConvertPattern);
        return;
    }
    const char* text = ScriptValue_GetText(&subject);
    if (text == nullptr) text = "";
    // The length comes from the string record and is not measured again; a subject without a
    // record searches as zero bytes.
    const auto n = static_cast<int32_t>(subject.str != nullptr ? subject.str->length : 0);
    // Read before "global" is looked at, so a "lastIndex" that is no number raises its error even
    // for a RegExp that then starts at 0.
    const int32_t lastIndex = LastIndex(self);
    const int32_t i = PropertyIsTrue(self, "global") ? lastIndex : 0;
    int vector[kExecVectorSize];
    int r = JS_RegExpSearch(self, text, n, i, n, vector, kExecVectorSize);
    if (r >= 0) {
        // PCRE answers 0 when it matched but had more groups than the vector has room for. All 100
        // / 3 = 33 pairs are then filled, and groups from 33 on get no text in the array.
        if (r == 0) r = kExecVectorSize / 3;
        SetLastIndex(self, vector[2 * r - 1], true);
        SetMatchArray(result, self, subject, text, vector, r);
        return;
    }
    // The same offset would fail the same way: nothing matched.
    if (r != PCRE_ERROR_NOMATCH) JS_PcreErrorLine(r);
    SetLastIndex(self, 0, false);
    // The fields below are written directly, which releases nothing, so whatever result held must
    // be let go first.
    ScriptValue_Free(result);
    result->i64 = 0;
    result->kind = VALUE_NULL;
}

void Test(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    if (!IsRegExp(self)) return;
    ScriptValue subject;
    const int status = F_JS_ToString(&subject, &JS_Arg(argc, args, 0));
    if (status == JS_EXCEPTION) return;
    if (status == JS_NOT_POSSIBLE) {
        JS_ThrowTypeError(kConvertPattern);
        return;
    }
    const char* text = ScriptValue_GetText(&subject);
    if (text == nullptr) text = "";
    const auto n = static_cast<int32_t>(subject.str != nullptr ? subject.str->length : 0);
    const int32_t lastIndex = LastIndex(self);
    int32_t i = PropertyIsTrue(self, "global") ? lastIndex : 0;
    int vector[kTestVectorSize];
    const int r = JS_RegExpSearch(self, text, n, i, n, vector, kTestVectorSize);
    if (r < PCRE_ERROR_NOMATCH) JS_PcreErrorLine(r);
    // A 0 from PCRE, a match with too many groups for the 10 pairs, still counts as found; only
    // negative codes mean no match or an error.
    const bool found = r >= 0;
    ScriptValue_SetBool(result, found);
}

void ToString(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    if (!IsRegExp(self)) return;
    ScriptValue source, text;
    JS_GetProperty(self, &source, "source");
    if (JS_IsUnset(&source)) ScriptValue_SetUndefined(&source);
    const char* s = nullptr;
    JS_ToText(&source, &text, &s);
    std::string out = std::string("/") + s + "/";
    if (PropertyIsTrue(self, "global")) out += 'g';
    if (PropertyIsTrue(self, "ignoreCase")) out += 'i';
    if (PropertyIsTrue(self, "multiline")) out += 'm';
    ScriptValue_SetString(result, out.c_str());
}

} // namespace jsregexp

// Answers 0 when PCRE cannot tell, so SetMatchArray still makes an array with the whole match in
// it.
int32_t JS_RegExpCaptureCount(KKObjectBase* r) {
    int count = 0;
    if (pcre_fullinfo(JS_RegExpCode(r), JS_RegExpStudy(r), PCRE_INFO_CAPTURECOUNT, &count) != 0) return 0;
    return count;
}

void JS_RegExpExec(ScriptValue* result, KKObjectBase* r, const ScriptValue* text) {
    // Exec takes a writable argument list, so the caller's const value is copied into a local one
    // of length 1.
    ScriptValue argument = *text;
    jsregexp::Exec(result, r, r, 1, &argument);
}

void JS_RegExpConstruct(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    ScriptValue made;
    KKObjectBase* r = JS_NewPlainObject(&made);
    r->className = "RegExp";
    JS_SetPrototypeOf(r, JS_Protos().regExpPrototype);
    const ScriptValue& pattern = JS_Arg(argc, args, 0);
    const ScriptValue& flags = JS_Arg(argc, args, 1);
    std::string patternText;
    std::string flagText;
    // A RegExp given as pattern is rebuilt from its "source" and flag properties and compiled
    // anew, so the two objects never share a PCRE block that both would free.
    if (pattern.Kind() == VALUE_OBJECT && JS_ClassIs(pattern.obj, "RegExp")) {
        if (flags.Kind() != VALUE_UNDEFINED) {
            JS_ThrowTypeError("flags is not undefined at RegExp construction");
            return;
        }
        ScriptValue source, text;
        JS_GetProperty(pattern.obj, &source, "source");
        if (JS_IsUnset(&source)) ScriptValue_SetUndefined(&source);
        const char* s = nullptr;
        JS_ToText(&source, &text, &s);
        patternText = s;
        if (jsregexp::PropertyIsTrue(pattern.obj, "global")) flagText += 'g';
        if (jsregexp::PropertyIsTrue(pattern.obj, "ignoreCase")) flagText += 'i';
        if (jsregexp::PropertyIsTrue(pattern.obj, "multiline")) flagText += 'm';
    } else {
        ScriptValue text;
        const char* s = "";
        // An undefined pattern skips the conversion and stays the empty text; converting it would
        // give a pattern made of its name.
        if (pattern.Kind() != VALUE_UNDEFINED) {
            const int status = JS_ToText(&pattern, &text, &s);
            if (status == JS_EXCEPTION) return;
            if (status == JS_NOT_POSSIBLE) {
                JS_ThrowTypeError(jsregexp::kConvertPattern);
                return;
            }
        }
        patternText = s;
        if (flags.Kind() != VALUE_UNDEFINED) {
            ScriptValue f;
            const char* t = "";
            const int status = JS_ToText(&flags, &f, &t);
            if (status == JS_EXCEPTION) return;
            if (status == JS_NOT_POSSIBLE) {
                JS_ThrowTypeError("Could not convert flags argument to a string in new RegExp");
                return;
            }
            flagText = t;
        }
    }
    bool global = false, ignoreCase = false, multiline = false;
    for (char c : flagText) {
        bool* flag = c == 'g' ? &global : c == 'i' ? &ignoreCase : c == 'm' ? &multiline : nullptr;
        // Both an unknown letter and a repeated one end here: "gi" sets two flags, while the
        // second g of "gg" finds its flag already true.
        if (flag == nullptr || *flag) {
            JS_ThrowSyntaxError("malformed flags in RegExp");
            return;
        }
        *flag = true;
    }
    // "global" has no PCRE option; it lives only as a property that Exec, Test and ToString read.
    int options = PCRE_JAVASCRIPT_COMPAT;
    if (ignoreCase) options |= PCRE_CASELESS;
    if (multiline) options |= PCRE_MULTILINE;
    const char* error = nullptr;
    int errorOffset = 0;
    // Nothing is owned before this point, so the returns above and the one for a failed compile
    // have no PCRE memory to give back.
    pcre* code = pcre_compile(patternText.c_str(), options, &error, &errorOffset, nullptr);
    if (code == nullptr) {
        JS_ThrowSyntaxError(error != nullptr ? error : "NoMessage");
        return;
    }
    const char* studyError = nullptr;
    // The object's owned blocks are given back with free(), which is what
    // PCRE allocates them with (its default allocator; study without JIT
    // makes a single block).
    r->ownedBlockA = code;
    // Study may answer null when it finds nothing that would speed up matching, so a null second
    // block is a normal state.
    r->ownedBlockB = pcre_study(code, 0, &studyError);
    ScriptValue source;
    ScriptValue_SetString(&source, patternText.c_str());
    // Attributes 0 make the source and the flags read-only, which keeps them in step with the
    // compiled pattern. Only "lastIndex" is writable, as SetLastIndex needs.
    r->AddValue("source", &source, 0);
    r->AddBool("global", global, 0);
    r->AddBool("ignoreCase", ignoreCase, 0);
    r->AddBool("multiline", multiline, 0);
    r->AddReal("lastIndex", 0, JS_PROP_WRITABLE);
    *result = made;
}

void JS_InitRegExpPrototype() {
    JS_Prototypes& protos = JS_Protos();
    KKObjectBase* p = JS_NewPrototypeObject("RegExp", protos.objectPrototype);
    protos.regExpPrototype = p;
    JS_BindMethod(p, "toString", jsregexp::ToString, 0, kJSMethodFlags);
    JS_BindMethod(p, "exec", jsregexp::Exec, 1, kJSMethodFlags);
    JS_BindMethod(p, "test", jsregexp::Test, 1, kJSMethodFlags);
    // The same routine serves as call and as construct routine, so RegExp(...) without new also
    // makes a new object.
    CScriptRef* constructor = JS_NewNativeFunction(JS_RegExpConstruct, 2, JS_RegExpConstruct);
    JS_BindObject(p, "constructor", constructor, 0);
    JS_SetHiddenObject(constructor, HIDDEN_SLOT_PROTOTYPE, p, 0);
    JS_BindObject(protos.global, "RegExp", constructor, 0);
}
