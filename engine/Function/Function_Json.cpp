#include "engine/Function/Function_Json.h"

#include <json.h>
#include <printbuf.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "engine/Code/Code_Print.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"

namespace {

// Nested structures deeper than this are written as null: a map or struct
// that holds itself would otherwise recurse until the stack runs out.
constexpr int32_t kMaxEncodeDepth = 512;

json_object* FromValue(const ScriptValue& value, int32_t depth, JSON_ObjectExport exportObject);

json_object* FromValue(const ScriptValue& value, int32_t depth) {
    return FromValue(value, depth, nullptr);
}

json_object* FromDSMap(const CDS_Map* map, int32_t depth) {
    json_object* object = json_object_new_object();
    map->ForEach([&](const DsMapEntry& entry) {
        std::string key;
        if (entry.key.Kind() == VALUE_STRING) {
            key = entry.key.str != nullptr && entry.key.str->text != nullptr ? entry.key.str->text : "";
        } else {
            char* printed = ScriptValue_PrintToBlock(&entry.key, 64);
            key = printed != nullptr ? printed : "";
            CString_Free(printed);
        }
        json_object_object_add(object, key.c_str(), FromValue(entry.value, depth + 1));
    });
    return object;
}

json_object* FromDSList(const CDS_List* list, int32_t depth) {
    json_object* array = json_object_new_array();
    for (int32_t i = 0; i < list->Size(); ++i)
        json_object_array_add(array, FromValue(*list->GetValue(i), depth + 1));
    return array;
}

// The C library's reading of a number's text, as the decoder reads it.
bool ReadsBackAs(const char* text, double x) {
    static locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const double back = strtod_l(text, &end, c);
    return end != text && *end == '\0' && back == x && std::signbit(back) == std::signbit(x);
}

// The longest number text json-c writes whole; a longer one it cuts.
constexpr int kLongestNumberText = 127;

// Writes a real as "%lf" (six decimals). json-c cuts that text at 127
// characters, which would turn a real beyond about 1e120 into an unrelated
// integer; such a real is written instead in the shortest form that reads
// back exactly (with an exponent). Of the texts "%lf" gives a real that is
// not finite, the decoder reads back only "nan": a NaN is written so
// whatever its sign, and an infinity as json-c writes it ("Infinity",
// "-Infinity"), since "inf" or "-nan" would leave the whole text unreadable
// to json_decode and to the secure map store, and the map lost.
int WriteReal(json_object* number, printbuf* out, int level, int flags) {
    const double x = json_object_get_double(number);
    if (std::isnan(x)) return printbuf_memappend(out, "nan", 3);
    if (!std::isfinite(x) || std::snprintf(nullptr, 0, "%lf", x) <= kLongestNumberText)
        return json_object_double_to_json_string(number, out, level, flags);
    char text[64];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, x);
        if (ReadsBackAs(text, x)) break;
    }
    return printbuf_memappend(out, text, static_cast<int>(std::strlen(text)));
}

json_object* FromDouble(double x) {
    json_object* number = json_object_new_double(x);
    json_object_set_serializer(number, WriteReal, const_cast<char*>("%lf"), nullptr);
    return number;
}

// A struct's own named variables, in the order for-in lists them; hidden
// cells, internal names and accessors are left out.
json_object* FromStruct(KKObjectBase* object, int32_t depth) {
    json_object* out = json_object_new_object();
    JS_ForInIterator it;
    JS_ForInIteratorInit(&it, object, 0);
    while (it.state == 0) {
        ScriptValue name;
        RawCell cell;
        JS_ForInIteratorStep(&it, &name, &cell);
        const char* text = ScriptValue_GetText(&name);
        if (text != nullptr && text[0] != '\0' && std::strncmp(text, "[[", 2) != 0 && !JS_IsUnset(&cell) &&
            !JS_IsAccessorProperty(&cell)) {
            ScriptValue value;
            ScriptValue_CopyFromRaw(&value, cell);
            json_object_object_add(out, text, FromValue(value, depth + 1));
        }
        ScriptValue_Free(&name);
    }
    return out;
}

json_object* FromValue(const ScriptValue& value, int32_t depth, JSON_ObjectExport exportObject) {
    if (depth > kMaxEncodeDepth) return nullptr;
    int32_t nested = -1;
    if ((value.kind & DS_MARK_MAP) != 0) {
        if (!DS_MarkedIndex(value, &nested)) return nullptr;
        const CDS_Map* map = DS_Maps().Get(nested);
        return map != nullptr ? FromDSMap(map, depth) : nullptr;
    }
    if ((value.kind & DS_MARK_LIST) != 0) {
        if (!DS_MarkedIndex(value, &nested)) return nullptr;
        const CDS_List* list = DS_Lists().Get(nested);
        return list != nullptr ? FromDSList(list, depth) : nullptr;
    }
    switch (value.Kind()) {
    case VALUE_REAL:
        return FromDouble(value.real);
    case VALUE_STRING:
        return json_object_new_string(value.str != nullptr && value.str->text != nullptr ? value.str->text : "");
    case VALUE_ARRAY: {
        json_object* array = json_object_new_array();
        if (value.arr != nullptr)
            for (int32_t r = 0; r < value.arr->rowCount; ++r)
                for (int32_t c = 0; c < value.arr->rows[r].count; ++c)
                    json_object_array_add(array,
                                          FromValue(value.arr->rows[r].elements[c], depth + 1, exportObject));
        return array;
    }
    case VALUE_PTR: {
        char text[32];
        std::snprintf(text, sizeof text, "%p", value.ptr);
        return json_object_new_string(text);
    }
    case VALUE_INT32:
    case VALUE_INT64:
        return json_object_new_int(static_cast<int32_t>(static_cast<uint32_t>(value.i64 & 0xFFFFFFFF)));
    case VALUE_BOOL:
        return json_object_new_boolean(value.i64 != 0);
    case VALUE_OBJECT:
        if (value.obj != nullptr && exportObject != nullptr) return exportObject(&value, depth);
        if (value.obj != nullptr && value.obj->objectKind == OBJECT_KIND_PLAIN) return FromStruct(value.obj, depth);
        return nullptr;
    default:
        // Undefined, and kinds with no JSON form, are written as null.
        return nullptr;
    }
}

void ToValue(json_object* object, ScriptValue* out) {
    JSON_ToValue(object, out);
}
int32_t ObjectToDSMap(json_object* object);
int32_t ArrayToDSList(json_object* array);

// A nested structure's value: its index carrying the container mark.
void Marked(ScriptValue* out, int32_t index, uint32_t mark) {
    ScriptValue_SetReal(out, index);
    out->kind |= mark;
}

void FillValue(json_object* member, ScriptValue* out) {
    if (json_object_is_type(member, json_type_object))
        Marked(out, ObjectToDSMap(member), DS_MARK_MAP);
    else if (json_object_is_type(member, json_type_array))
        Marked(out, ArrayToDSList(member), DS_MARK_LIST);
    else
        ToValue(member, out);
}

void FillDSMap(CDS_Map* map, json_object* object) {
    json_object_object_foreach(object, key, member) {
        if (member == nullptr) continue; // a null member is left out
        ScriptValue k;
        ScriptValue_SetString(&k, key);
        ScriptValue v;
        FillValue(member, &v);
        if (!map->Add(k, v)) DS_DestroyMarked(v);
    }
}

int32_t ObjectToDSMap(json_object* object) {
    const int32_t index = DsMap_CreateEmpty();
    FillDSMap(DS_Maps().Get(index), object);
    return index;
}

int32_t ArrayToDSList(json_object* array) {
    const int32_t index = DsList_Create();
    CDS_List* list = DS_Lists().Get(index);
    const size_t n = json_object_array_length(array);
    for (size_t i = 0; i < n; ++i) {
        json_object* element = json_object_array_get_idx(array, i);
        ScriptValue v;
        if (element == nullptr)
            ScriptValue_SetUndefined(&v);
        else
            FillValue(element, &v);
        list->Add(v);
    }
    return index;
}

std::string Wrap(const std::string& member) {
    return "{ \"default\" : " + member + " }";
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The text as an object: a bare array or any other text becomes the
// "default" member of one; a second attempt takes what failed as a string.
json_object* ParseLenient(std::string text) {
    if (text.size() > 2 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
    size_t first = 0;
    while (first < text.size() && IsSpace(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && IsSpace(text[last - 1]))
        --last;
    const char open = first < last ? text[first] : '\0';
    const char close = first < last ? text[last - 1] : '\0';
    if (open != '{' || close != '}') {
        if (open == '[' && close == ']')
            text = Wrap(text);
        else
            text = Wrap("\"" + text + "\"");
    }
    json_object* parsed = json_tokener_parse(text.c_str());
    if (parsed == nullptr) parsed = json_tokener_parse(Wrap("\"" + text + "\"").c_str());
    // A parse that stops at a NUL inside the text gives a value of another
    // type; only an object makes a map.
    if (parsed != nullptr && !json_object_is_type(parsed, json_type_object)) {
        json_object_put(parsed);
        parsed = nullptr;
    }
    return parsed;
}

} // namespace

json_object* JSON_FromValue(const ScriptValue& value, int32_t depth, JSON_ObjectExport exportObject) {
    return FromValue(value, depth, exportObject);
}

double JSON_NumberToReal(json_object* number) {
    // json-c reads an integer as 64 bits (or unsigned 64 bits beyond that)
    // and gives its double by value: exact up to 2^53, rounded beyond.
    return json_object_get_double(number);
}

void JSON_ToValue(json_object* object, ScriptValue* out) {
    switch (json_object_get_type(object)) {
    case json_type_boolean:
        ScriptValue_SetReal(out, json_object_get_boolean(object) ? 1.0 : 0.0);
        break;
    case json_type_double:
    case json_type_int:
        ScriptValue_SetReal(out, JSON_NumberToReal(object));
        break;
    case json_type_string:
        ScriptValue_SetString(out, json_object_get_string(object));
        break;
    default:
        ScriptValue_SetUndefined(out);
        break;
    }
}

bool JSON_EncodeDSMap(int32_t map, std::string* out) {
    DsMutexGuard guard(DsMutex());
    const CDS_Map* m = DS_Maps().Get(map);
    if (m == nullptr) return false;
    json_object* object = FromDSMap(m, 0);
    *out = json_object_to_json_string(object);
    json_object_put(object);
    return true;
}

int32_t JSON_DecodeToDSMap(const char* text, int32_t map) {
    json_object* parsed = ParseLenient(text != nullptr ? text : "");
    if (parsed == nullptr) return -1;
    DsMutexGuard guard(DsMutex());
    int32_t result = -1;
    if (map < 0) {
        result = ObjectToDSMap(parsed);
    } else if (CDS_Map* existing = DS_Maps().Get(map)) {
        FillDSMap(existing, parsed);
    }
    json_object_put(parsed);
    return result;
}

KK_BUILTIN(F_json_encode) {
    BuiltinArgs<1> a(argc, args);
    const int32_t map = Arg_GetInt32(a, 0);
    std::string text;
    if (!JSON_EncodeDSMap(map, &text)) text.clear();
    ScriptValue_SetString(&result, text.c_str());
}

KK_BUILTIN(F_json_decode) {
    BuiltinArgs<1> a(argc, args);
    std::string text;
    if (a[0].Kind() == VALUE_STRING && a[0].str != nullptr && a[0].str->text != nullptr) {
        text = a[0].str->text;
    } else {
        char number[512];
        std::snprintf(number, sizeof number, "%.2f", Arg_GetReal(a, 0));
        text = Wrap(std::string("\"") + number + "\"");
    }
    ScriptValue_SetReal(&result, JSON_DecodeToDSMap(text.c_str(), -1));
}
