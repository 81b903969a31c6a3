// The game's small library of array, list and text operations. Scripts
// that change an array work on their own copy and hand it back for the
// caller to store.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::arrays_strings {

using namespace game::scripts;

// The library's scripts make their calls with self as other too: each
// opens its context as Script e(self, self, ...).

int32_t Length(Ev& e, const ScriptValue& array) {
    return static_cast<int32_t>(Num(e.call(fn_array_length_1d, array)));
}

ScriptValue StringRight(Ev& e, const ScriptValue& text, const ScriptValue& n) {
    const CValue length = e.call(fn_string_length, text);
    return e.call(fn_string_copy, text, length - n + 1, n);
}

template <typename Count> ScriptValue StringLeft(Ev& e, const ScriptValue& text, const Count& n) {
    return e.call(fn_string_copy, text, 1, n);
}

double StringToRound(Ev& e, ScriptValue text) {
    const CValue dot = e.call(fn_string_pos, ".", text);
    if (!Eq(Num(dot), 0)) text = StringLeft(e, text, dot - 1);
    const CValue digits = e.call(fn_string_digits, text);
    if (Eq(Num(e.call(fn_string_length, digits)), 0)) return 0;
    return Num(e.call(fn_real, digits));
}

} // namespace game::scripts::arrays_strings

// Opens slot `first` by moving elements one place towards the end (at most
// max_len of them); the caller writes the new element there.
ScriptValue& vsl_Script_array_shift(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                    ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, self, __func__);
    ScriptValue array = Arg(argc, args, 0);
    const double first = Num(Arg(argc, args, 1)), maxLen = Num(Arg(argc, args, 2));
    double len = Length(e, array);
    if (Gt(len, maxLen)) len = maxLen;
    for (double i = len; Ge(i, first + 1); i -= 1) {
        const ScriptValue moved = ElementOf(array, static_cast<int32_t>(i - 1));
        ScriptValue_SetIndexed(&array, &moved, static_cast<int32_t>(i));
    }
    result = array;
    return result;
}

// A new array without the element at `index` (of the first max_len).
ScriptValue& vsl_Script_array_delete(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                     ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, self, __func__);
    const ScriptValue array = Arg(argc, args, 0);
    const int32_t index = static_cast<int32_t>(Num(Arg(argc, args, 1)));
    // The new array is the call's own answer (a copy would share it).
    CValue out = e.call(fn_array_create, 0);
    int32_t len = Length(e, array);
    const double maxLen = Num(Arg(argc, args, 2));
    if (Gt(len, maxLen)) len = static_cast<int32_t>(maxLen);
    for (int32_t i = 0; i < index; ++i) {
        const ScriptValue kept = ElementOf(array, i);
        ScriptValue_SetIndexed(&out, &kept, i);
    }
    for (int32_t i = index; i <= len - 2; ++i) {
        const ScriptValue kept = ElementOf(array, i + 1);
        ScriptValue_SetIndexed(&out, &kept, i);
    }
    result = out;
    return result;
}

// Index of the first element equal to the value, or -1.
ScriptValue& vsl_Script_array_find(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                   ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, self, __func__);
    const ScriptValue array = Arg(argc, args, 0);
    const ScriptValue value = Arg(argc, args, 1);
    const int32_t len = Length(e, array);
    double found = -1;
    for (int32_t i = 0; i < len; ++i) {
        const ScriptValue element = ElementOf(array, i);
        if (element.Kind() == VALUE_STRING) {
            if (value.Kind() != VALUE_STRING) continue;
        } else if (value.Kind() == VALUE_STRING) {
            continue;
        }
        if (Equal(element, value)) {
            found = i;
            break;
        }
    }
    return Answer(result, found);
}

// Joins an array into one line of "value," pieces (mode 0) or splits such
// a line back into texts (mode 1), for the save file.
ScriptValue& vsl_Script_one_line_array(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                       ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, self, __func__);
    const double mode = Num(Arg(argc, args, 0));
    ScriptValue value = Arg(argc, args, 1);
    Answer(result, 0);
    if (Eq(mode, 0)) {
        if (value.Kind() != VALUE_ARRAY || Length(e, value) < 1) return result;
        ScriptValue text = Text("");
        const int32_t len = Length(e, value);
        for (int32_t i = 0; i < len; ++i)
            text = text + e.call(fn_string, ElementOf(value, i)) + Text(",");
        DebugLine(e, text);
        result = text;
    } else if (Eq(mode, 1)) {
        if (value.Kind() != VALUE_STRING || Eq(Num(e.call(fn_string_length, value)), 0)) return result;
        DebugLine(e, value);
        CValue out = e.call(fn_array_create, 0);
        for (int32_t round = 0, n = 0; round < 1000; ++round) {
            const CValue p = e.call(fn_string_pos, ",", value);
            if (Lt(Num(p), 1)) {
                result = out;
                return result;
            }
            const ScriptValue piece = StringLeft(e, value, p - 1);
            DebugLine(e, piece);
            ScriptValue_SetIndexed(&out, &piece, n++);
            value = StringRight(e, value, e.call(fn_string_length, value) - p);
        }
    }
    return result;
}

// Sets flag n (character n + 1) in a text of "0"/"1" flags; "#" is no
// flags at all.
ScriptValue& vsl_Script_list_line(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                  ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, self, __func__);
    ScriptValue flags = Arg(argc, args, 0);
    const ScriptValue n = Arg(argc, args, 1);
    if (flags.Kind() == VALUE_STRING && Equal(flags, Text("#"))) flags = Text("");
    const double length = Num(e.call(fn_string_length, flags));
    if (Lt(length, Num(n))) {
        for (double i = 0; Lt(i, Num(n) - length + 1); i += 1)
            flags = flags + Text("0");
    }
    flags = e.call(fn_string_delete, flags, n + 1, 1);
    flags = e.call(fn_string_insert, "1", flags, n + 1);
    DebugLine(e, Text("list_line=") + flags);
    result = flags;
    return result;
}

// The last n characters of a text.
ScriptValue& vsl_Script_string_right(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                     ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, self, __func__);
    result = StringRight(e, Arg(argc, args, 0), Arg(argc, args, 1));
    return result;
}

// The first n characters of a text.
ScriptValue& vsl_Script_string_left(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                    ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, self, __func__);
    result = StringLeft(e, Arg(argc, args, 0), Arg(argc, args, 1));
    return result;
}

// The whole number written before the first "." of a text, its signs and
// other characters dropped.
ScriptValue& vsl_Script_string_to_round(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                        ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, self, __func__);
    return Answer(result, StringToRound(e, Arg(argc, args, 0)));
}

// As string_to_round, negative when the text starts with "-".
ScriptValue& vsl_Script_string_to_round2(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                         ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, self, __func__);
    const ScriptValue text = Arg(argc, args, 0);
    double value = StringToRound(e, text);
    if (Equal(StringLeft(e, text, 1), Text("-"))) value = -value;
    return Answer(result, value);
}

// 1 when an object of that name exists and has an instance.
ScriptValue& vsl_Script_instance_search(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                        ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, self, __func__);
    const CValue index = e.call(fn_asset_get_index, e.call(fn_string, Arg(argc, args, 0)));
    return Answer(result, Ge(Num(index), 1) && Exists(self, IdOf(index)) ? 1 : 0);
}

// Kept in the library; it does nothing.
ScriptValue& vsl_Script_patapata_number(CInstance* self, CInstance* other, ScriptValue& result, int,
                                        ScriptValue**) {
    using namespace game::scripts::arrays_strings;
    Script e(self, other, __func__);
    return Answer(result, 0);
}
