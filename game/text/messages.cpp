// Message requests: story scenes, event characters and shops ask for a
// message by key and poll for its end. Only one window exists at a time; a
// request while one is open is lost, except that a window of type letter
// "r" gives way to the new one at once.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;
using namespace game::text;
using game::scripts::Num;

// Opens the message window for the key, unless a window that is not of
// type "r" is already open.
ScriptValue& vsl_Script_message_create(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                       ScriptValue** args) {
    CScriptFrame frame("vsl_Script_message_create");
    const ScriptValue& key = Arg(argc, args, 0);
    ScriptValue_SetReal(&result, 0);
    frame.Line(1);
    if (game::scripts::Exists(self, obj_textbox)) {
        const ScriptValue type = Call(self, other, tf_string_char_at, GetOf(self, obj_textbox, tb_stringserial_H), Real(2));
        if (!Equal(type, Text("r"))) return result;
        Call(self, other, game::scripts::fn_instance_destroy, Real(obj_textbox), Real(0));
    }
    frame.Line(2);
    const ScriptValue made =
        Call(self, other, game::scripts::fn_instance_create_depth, Real(0), Real(0), Real(-900), Real(obj_textbox));
    frame.Line(3);
    SetOf(game::scripts::IdOf(made), tb_stringserial_H, key);
    return result;
}

// 1 while the window showing the key stands on its end line (or has
// failed), else 0. The end of the text table counts as an end line, so a
// message written without "#end" still ends.
ScriptValue& vsl_Script_message_end(CInstance* self, CInstance*, ScriptValue& result, int argc, ScriptValue** args) {
    CScriptFrame frame("vsl_Script_message_end");
    const ScriptValue& key = Arg(argc, args, 0);
    ScriptValue_SetReal(&result, 0);
    if (!game::scripts::Exists(self, obj_textbox)) return result;
    if (!Equal(GetOf(self, obj_textbox, tb_stringserial_H), key)) return result;
    const int32_t at = static_cast<int32_t>(Num(GetOf(self, obj_textbox, tb_readnumber)));
    if (at < 0 || at >= TxtTableLength() || Equal(TxtLeft(self, TxtTableLine(at), 4), Text("#end"))) {
        ScriptValue_SetReal(&result, 1);
        return result;
    }
    ScriptValue_SetReal(&result, Truthy(GetOf(self, obj_textbox, tb_error_end)) ? 1 : 0);
    return result;
}
