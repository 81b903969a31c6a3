// Message requests: story scenes, event characters and shops ask for a
// message by key and poll for its end. Only one window exists at a time; a
// request while one is open is lost, except that a window of type letter
// "r" gives way to the new one at once.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;

namespace game::text::messages {
using namespace game::scripts;
using namespace game::text;
} // namespace game::text::messages

// Opens the message window for the key, unless a window that is not of
// type "r" is already open.
ScriptValue& vsl_Script_message_create(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                       ScriptValue** args) {
    using namespace game::text::messages;
    Script e(self, other, __func__);
    const ScriptValue& key = Arg(argc, args, 0);
    Answer(result, 0);
    e.line(1);
    if (game::scripts::Exists(self, obj_textbox)) {
        const CValue type = e.call(fn_string_char_at, e.of(obj_textbox)[stringserial_H], 2);
        if (!Equal(type, Text("r"))) return result;
        e.call(game::scripts::fn_instance_destroy, obj_textbox, 0);
    }
    e.line(2);
    const int32_t window = e.create(0, 0, -900, obj_textbox);
    e.line(3);
    e.of(window)[stringserial_H] = key;
    return result;
}

// 1 while the window showing the key stands on its end line (or has
// failed), else 0. The end of the text table counts as an end line, so a
// message written without "#end" still ends.
ScriptValue& vsl_Script_message_end(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                    ScriptValue** args) {
    using namespace game::text::messages;
    Script e(self, nullptr, __func__);
    const ScriptValue& key = Arg(argc, args, 0);
    Answer(result, 0);
    if (!game::scripts::Exists(self, obj_textbox)) return result;
    if (!Equal(e.of(obj_textbox)[stringserial_H], key)) return result;
    const int32_t at = static_cast<int32_t>(e.of(obj_textbox)[readnumber]);
    if (at < 0 || at >= TxtTableLength() || Equal(TxtLeft(e, TxtTableLine(at), 4), Text("#end"))) {
        return Answer(result, 1);
    }
    return Answer(result, Truthy(e.of(obj_textbox)[error_end]) ? 1 : 0);
}
