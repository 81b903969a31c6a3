// The JSON object: parse and stringify over json-c. Parsing hands the whole
// text to the library's tokener and turns its tree into values; printing
// builds a tree of the value and takes the library's text of it.
#include <json.h>

#include <cstdio>
#include <cstring>

#include "engine/Function/Function_Json.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Javascript/JS_Text.h"

namespace jsjson {

void Parse(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    ScriptValue holder;
    const int status = F_JS_ToString(&holder, &JS_Arg(argc, args, 0));
    if (status == JS_EXCEPTION) return;
    if (status == JS_NOT_POSSIBLE) {
        JS_ThrowTypeError("Could not convert JSON.parse argument to string before parsing");
        return;
    }
    const char* text = ScriptValue_GetText(&holder);
    if (text == nullptr) text = "";
    const size_t n = std::strlen(text);
    json_tokener* tokener = json_tokener_new();
    if (tokener == nullptr) {
        JS_ThrowSyntaxError("JSON.parse - error parsing input data");
        return;
    }
    // The terminator is handed over too: it marks the end of the input, so
    // a number or literal that ends the text is complete rather than
    // waiting for more. Given the text's length alone the library answers
    // that it needs more input, and a text such as 1 or true would be
    // refused as an error. The stopping offset is the same either way.
    json_object* tree = json_tokener_parse_ex(tokener, text, static_cast<int>(n + 1));
    const size_t stopped = json_tokener_get_parse_end(tokener);
    if (stopped < n) {
        char message[128];
        std::snprintf(message, sizeof message, "JSON.parse - unexpected non-whitespace character at pos %d of input",
                      static_cast<int>(stopped));
        JS_ThrowSyntaxError(message);
    } else if (json_tokener_get_error(tokener) != json_tokener_success) {
        // (A JSON null is a success without a tree.)
        JS_ThrowSyntaxError("JSON.parse - error parsing input data");
    } else {
        ScriptValue value;
        JSON_TreeToValue(tree, &value);
        *result = value;
    }
    json_object_put(tree);
    json_tokener_free(tokener);
}

void Stringify(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    json_object* tree = JSON_FromValue(JS_Arg(argc, args, 0), 0, JS_ObjectToJSON);
    ScriptValue_SetString(result, json_object_to_json_string(tree));
    json_object_put(tree);
}

} // namespace jsjson

void JS_InitJSON() {
    JS_Prototypes& protos = JS_Protos();
    KKObjectBase* json = JS_NewPrototypeObject("JSON", protos.objectPrototype);
    protos.jsonObject = json;
    JS_BindMethod(json, "parse", jsjson::Parse, 0, kJSMethodFlags);
    JS_BindMethod(json, "stringify", jsjson::Stringify, 0, kJSMethodFlags);
    JS_BindObject(protos.global, "JSON", json, 0);
}
