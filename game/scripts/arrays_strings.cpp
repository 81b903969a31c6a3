// The game's small library of array, list and text operations. Scripts
// that change an array work on their own copy and hand it back for the
// caller to store.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::arrays_strings {

using namespace game::scripts;

ScriptValue ArraysElement(const ScriptValue& array, int32_t i) {
    ScriptValue out;
    ScriptValue cell = array;
    ScriptValue_GetIndexed(&out, &cell, i);
    return out;
}

int32_t ArraysLength(Ev& e, const ScriptValue& array) {
    return static_cast<int32_t>(Num(Call(e.self, e.self, fn_array_length_1d, array)));
}

ScriptValue ArraysStringRight(Ev& e, const ScriptValue& text, const ScriptValue& n) {
    const ScriptValue length = Call(e.self, e.self, fn_string_length, text);
    return Call(e.self, e.self, fn_string_copy, text, length - n + 1, n);
}

ScriptValue ArraysStringLeft(Ev& e, const ScriptValue& text, const ScriptValue& n) {
    return Call(e.self, e.self, fn_string_copy, text, Real(1), n);
}

double ArraysStringToRound(Ev& e, ScriptValue text) {
    const ScriptValue dot = Call(e.self, e.self, fn_string_pos, Text("."), text);
    if (!Eq(Num(dot), 0)) text = ArraysStringLeft(e, text, dot - 1);
    const ScriptValue digits = Call(e.self, e.self, fn_string_digits, text);
    if (Eq(Num(Call(e.self, e.self, fn_string_length, digits)), 0)) return 0;
    return Num(Call(e.self, e.self, fn_real, digits));
}

} // namespace game::scripts::arrays_strings

// Opens slot `first` by moving elements one place towards the end (at most
// max_len of them); the caller writes the new element there.
ScriptValue& vsl_Script_array_shift(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                    ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, nullptr, __func__);
    ScriptValue array = Arg(argc, args, 0);
    const double first = Num(Arg(argc, args, 1)), maxLen = Num(Arg(argc, args, 2));
    double len = ArraysLength(e, array);
    if (Gt(len, maxLen)) len = maxLen;
    for (double i = len; Ge(i, first + 1); i -= 1) {
        const ScriptValue moved = ArraysElement(array, static_cast<int32_t>(i - 1));
        ScriptValue_SetIndexed(&array, &moved, static_cast<int32_t>(i));
    }
    result = array;
    return result;
}

// A new array without the element at `index` (of the first max_len).
ScriptValue& vsl_Script_array_delete(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                     ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, nullptr, __func__);
    const ScriptValue array = Arg(argc, args, 0);
    const int32_t index = static_cast<int32_t>(Num(Arg(argc, args, 1)));
    ScriptValue out = Call(self, self, fn_array_create, Real(0));
    int32_t len = ArraysLength(e, array);
    const double maxLen = Num(Arg(argc, args, 2));
    if (Gt(len, maxLen)) len = static_cast<int32_t>(maxLen);
    for (int32_t i = 0; i < index; ++i) {
        const ScriptValue kept = ArraysElement(array, i);
        ScriptValue_SetIndexed(&out, &kept, i);
    }
    for (int32_t i = index; i <= len - 2; ++i) {
        const ScriptValue kept = ArraysElement(array, i + 1);
        ScriptValue_SetIndexed(&out, &kept, i);
    }
    result = out;
    return result;
}

// Index of the first element equal to the value, or -1.
ScriptValue& vsl_Script_array_find(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                   ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, nullptr, __func__);
    const ScriptValue array = Arg(argc, args, 0);
    const ScriptValue value = Arg(argc, args, 1);
    const int32_t len = ArraysLength(e, array);
    double found = -1;
    for (int32_t i = 0; i < len; ++i) {
        const ScriptValue element = ArraysElement(array, i);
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
    ScriptValue_SetReal(&result, found);
    return result;
}

// Joins an array into one line of "value," pieces (mode 0) or splits such
// a line back into texts (mode 1), for the save file.
ScriptValue& vsl_Script_one_line_array(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                       ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, nullptr, __func__);
    const double mode = Num(Arg(argc, args, 0));
    ScriptValue value = Arg(argc, args, 1);
    ScriptValue_SetReal(&result, 0);
    if (Eq(mode, 0)) {
        if (value.Kind() != VALUE_ARRAY || ArraysLength(e, value) < 1) return result;
        ScriptValue text = Text("");
        const int32_t len = ArraysLength(e, value);
        for (int32_t i = 0; i < len; ++i)
            text = text + Call(self, self, fn_string, ArraysElement(value, i)) + Text(",");
        DebugLine(e, text);
        result = text;
    } else if (Eq(mode, 1)) {
        if (value.Kind() != VALUE_STRING || Eq(Num(Call(self, self, fn_string_length, value)), 0))
            return result;
        DebugLine(e, value);
        ScriptValue out = Call(self, self, fn_array_create, Real(0));
        for (int32_t round = 0, n = 0; round < 1000; ++round) {
            const ScriptValue p = Call(self, self, fn_string_pos, Text(","), value);
            if (Lt(Num(p), 1)) {
                result = out;
                return result;
            }
            const ScriptValue piece = ArraysStringLeft(e, value, p - 1);
            DebugLine(e, piece);
            ScriptValue_SetIndexed(&out, &piece, n++);
            value = ArraysStringRight(e, value, Call(self, self, fn_string_length, value) - p);
        }
    }
    return result;
}

// Sets flag n (character n + 1) in a text of "0"/"1" flags; "#" is no
// flags at all.
ScriptValue& vsl_Script_list_line(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                  ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, nullptr, __func__);
    ScriptValue flags = Arg(argc, args, 0);
    const ScriptValue n = Arg(argc, args, 1);
    if (flags.Kind() == VALUE_STRING && Equal(flags, Text("#"))) flags = Text("");
    const double length = Num(Call(self, self, fn_string_length, flags));
    if (Lt(length, Num(n))) {
        for (double i = 0; Lt(i, Num(n) - length + 1); i += 1)
            flags = flags + Text("0");
    }
    flags = Call(self, self, fn_string_delete, flags, n + 1, Real(1));
    flags = Call(self, self, fn_string_insert, Text("1"), flags, n + 1);
    DebugLine(e, Text("list_line=") + flags);
    result = flags;
    return result;
}

// The last n characters of a text.
ScriptValue& vsl_Script_string_right(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                     ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, nullptr, __func__);
    result = ArraysStringRight(e, Arg(argc, args, 0), Arg(argc, args, 1));
    return result;
}

// The first n characters of a text.
ScriptValue& vsl_Script_string_left(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                    ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, nullptr, __func__);
    result = ArraysStringLeft(e, Arg(argc, args, 0), Arg(argc, args, 1));
    return result;
}

// The whole number written before the first "." of a text, its signs and
// other characters dropped.
ScriptValue& vsl_Script_string_to_round(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                        ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, nullptr, __func__);
    ScriptValue_SetReal(&result, ArraysStringToRound(e, Arg(argc, args, 0)));
    return result;
}

// As string_to_round, negative when the text starts with "-".
ScriptValue& vsl_Script_string_to_round2(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                         ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, nullptr, __func__);
    const ScriptValue text = Arg(argc, args, 0);
    double value = ArraysStringToRound(e, text);
    if (Equal(ArraysStringLeft(e, text, Real(1)), Text("-"))) value = -value;
    ScriptValue_SetReal(&result, value);
    return result;
}

// 1 when an object of that name exists and has an instance.
ScriptValue& vsl_Script_instance_search(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                        ScriptValue** args) {
    using namespace game::scripts::arrays_strings;
    Script e(self, nullptr, __func__);
    const ScriptValue index =
        Call(self, self, fn_asset_get_index, Call(self, self, fn_string, Arg(argc, args, 0)));
    ScriptValue_SetReal(&result, Ge(Num(index), 1) && Exists(self, IdOf(index)) ? 1 : 0);
    return result;
}

// Kept in the library; it does nothing.
ScriptValue& vsl_Script_patapata_number(CInstance*, CInstance*, ScriptValue& result, int, ScriptValue**) {
    using namespace game::scripts::arrays_strings;
    CScriptFrame frame("vsl_Script_patapata_number");
    ScriptValue_SetReal(&result, 0);
    return result;
}
