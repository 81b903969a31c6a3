// Array built-ins: make, copy and compare arrays, read their sizes, and read
// or write single elements by combined index (row x 32000 + column).
//
// What must stay true: an array argument shares its record with the caller's
// variable, and writes go into that record directly (no copy on write), so
// every holder sees them. Each get and set clears the index-error record
// before its access and raises its own out-of-range error after a miss,
// storing nothing. Reads never claim ownership of the record for the
// argument slot, which does not outlive the call.
#include <cstdint>
#include <string>

#include "engine/Code/Code_Compare.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_MathInternal.h"

namespace {

bool HasStorage(const ScriptValue& value) {
    return value.kind == VALUE_ARRAY && value.arr != nullptr;
}

// The cell at a combined index, or null (recording the miss). The caller
// copies from it, which may make it the owner of an array.
const ScriptValue* ReadElement(const ScriptValue& array, int32_t index) {
    int32_t row = index / ARRAY_INDEX_ROW_STRIDE;
    int32_t column = index % ARRAY_INDEX_ROW_STRIDE;
    ScriptArray* arr = array.arr;
    bool rowExists = arr != nullptr && row >= 0 && row < arr->rowCount;
    if (rowExists && column >= 0 && column < arr->rows[row].count)
        return ScriptArrayRow_HandOut(arr->rows[row], column);
    ArrayIndexError& error = Array_IndexError();
    error.set = true;
    error.row = row;
    error.column = column;
    error.rowCount = arr != nullptr ? arr->rowCount : 0;
    error.rowSize = rowExists ? arr->rows[row].count : -1;
    return nullptr;
}

void RaiseOutOfRange(const char* format) {
    const ArrayIndexError& error = Array_IndexError();
    VM_Error(format, error.row, error.column, error.rowCount, error.rowSize);
}

// The checks every get and set shares: the exact argument count and an
// array with storage in the first place.
bool CheckAccess(int argc, ScriptValue* args, int expected, const char* countText, const char* notArrayText) {
    BuiltinArgs<1> a(argc, args);
    if (argc == expected && HasStorage(a[0])) return true;
    if (a[0].kind == VALUE_ARRAY) {
        VM_Error("%s", countText);
    } else {
        VM_Error("%s", notArrayText);
    }
    return false;
}

enum class SetForm { Plain, Pre, Post };

// Stores value at the combined index of the array argument, with the result
// of the pre and post forms.
void SetElement(ScriptValue& result, ScriptValue* array, int32_t index, const ScriptValue* value,
                SetForm form, const char* rangeText) {
    Array_IndexError().set = false;
    if (form == SetForm::Post) {
        const ScriptValue* old = ReadElement(*array, index);
        if (old == nullptr) {
            RaiseOutOfRange(rangeText);
            return;
        }
        result = *old;
    }
    // The value may be an element of this very array: keep it while the
    // store releases or grows what it lives in.
    ScriptValue kept = *value;
    ScriptArray_SetElement(array, &kept, index);
    if (Array_IndexError().set) {
        RaiseOutOfRange(rangeText);
        return;
    }
    if (form == SetForm::Pre) result = kept;
}

int32_t CombinedIndex(int32_t i, int32_t j) {
    return static_cast<int32_t>(static_cast<uint32_t>(i) * ARRAY_INDEX_ROW_STRIDE + static_cast<uint32_t>(j));
}

} // namespace

KK_BUILTIN(F_array_create) {
    BuiltinArgs<1> a(argc, args);
    int32_t size = Arg_GetInt32(a, 0);
    ScriptValue_Free(&result);
    result.kind = VALUE_ARRAY;
    result.flags = 0;
    result.arr = ScriptArray_Create(&result);
    if (size <= 0) return;
    if (argc >= 2) {
        for (int32_t i = size - 1; i >= 0; --i)
            ScriptArray_SetElement(&result, &args[1], i);
    } else {
        ScriptValue zero;
        ScriptValue_SetReal(&zero, 0.0);
        ScriptArray_SetElement(&result, &zero, size - 1);
    }
}

KK_BUILTIN(F_array_copy) {
    if (argc != 5) {
        VM_Error("array_copy :: takes 5 arguments");
        return;
    }
    ScriptValue* dest = &args[0];
    const ScriptValue* src = &args[2];
    if (dest->kind != VALUE_ARRAY || src->kind != VALUE_ARRAY) {
        VM_Error(dest->kind == VALUE_ARRAY ? "array_copy :: argument 2 is not an array"
                                           : "array_copy :: argument 0 is not an array");
        return;
    }
    int32_t destIndex = Arg_GetInt32(args, 1);
    int32_t srcIndex = Arg_GetInt32(args, 3);
    int32_t length = Arg_GetInt32(args, 4);
    // A destination without storage has nowhere visible to the caller to
    // copy into.
    if (dest->arr == nullptr) return;
    for (int32_t k = length - 1; k >= 0; --k) {
        const ScriptValue* element = ReadElement(*src, srcIndex + k);
        if (element == nullptr) continue;
        // Read before the store, which may move the row it lives in.
        ScriptValue kept = *element;
        ScriptArray_SetElement(dest, &kept, destIndex + k);
    }
    Array_IndexError().set = false;
}

KK_BUILTIN(F_array_equals) {
    if (argc != 2) {
        VM_Error("array_equals :: takes 2 arguments");
        return;
    }
    const ScriptValue& a = args[0];
    const ScriptValue& b = args[1];
    if (a.kind != VALUE_ARRAY || b.kind != VALUE_ARRAY) {
        VM_Error(a.kind == VALUE_ARRAY ? "array_equals :: argument 1 is not an array"
                                       : "array_equals :: argument 0 is not an array");
        return;
    }
    int32_t rowsA = a.arr != nullptr ? a.arr->rowCount : 0;
    int32_t rowsB = b.arr != nullptr ? b.arr->rowCount : 0;
    bool equal = rowsA == rowsB;
    double epsilon = Math_GetEpsilon();
    for (int32_t r = 0; equal && r < rowsA; ++r) {
        const ScriptArrayRow& ra = a.arr->rows[r];
        const ScriptArrayRow& rb = b.arr->rows[r];
        equal = ra.count == rb.count;
        for (int32_t c = 0; equal && c < ra.count; ++c)
            equal = ScriptValue_Compare(&ra.elements[c], &rb.elements[c], epsilon, false) == 0;
    }
    ScriptValue_SetBool(&result, equal);
}

KK_BUILTIN(F_array_length_1d) {
    BuiltinArgs<1> a(argc, args);
    int32_t n = 0;
    if (HasStorage(a[0]) && a[0].arr->rowCount > 0) n = a[0].arr->rows[0].count;
    ScriptValue_SetReal(&result, n);
}

KK_BUILTIN(F_array_height_2d) {
    BuiltinArgs<1> a(argc, args);
    int32_t n = 0;
    if (argc == 1 && HasStorage(a[0])) n = a[0].arr->rowCount;
    ScriptValue_SetReal(&result, n);
}

KK_BUILTIN(F_array_length_2d) {
    BuiltinArgs<2> a(argc, args);
    int32_t row = Arg_GetInt32(a, 1);
    int32_t n = 0;
    if (HasStorage(a[0]) && row >= 0 && row < a[0].arr->rowCount) n = a[0].arr->rows[row].count;
    ScriptValue_SetReal(&result, n);
}

KK_BUILTIN(F_array_get) {
    if (!CheckAccess(argc, args, 2, "array_get :: takes 2 arguments",
                     "array_get :: argument 0 is not an array"))
        return;
    int32_t index = Arg_GetInt32(args, 1);
    Array_IndexError().set = false;
    const ScriptValue* element = ReadElement(args[0], index);
    if (element == nullptr) {
        RaiseOutOfRange("array_get :: Index [%d,%d] out of range [%d,%d]");
        return;
    }
    result = *element;
}

KK_BUILTIN(F_array_get_2D) {
    if (!CheckAccess(argc, args, 3, "array_get_2D :: takes 3 arguments",
                     "array_get_2D :: argument 0 is not an array"))
        return;
    int32_t i = Arg_GetInt32(args, 1);
    int32_t j = Arg_GetInt32(args, 2);
    Array_IndexError().set = false;
    const ScriptValue* element = ReadElement(args[0], CombinedIndex(i, j));
    if (element == nullptr) {
        RaiseOutOfRange("array_get_2d :: variable Index [%d,%d] out of range [%d,%d]");
        return;
    }
    result = *element;
}

namespace {

void Set1D(ScriptValue& result, int argc, ScriptValue* args, SetForm form, const char* name) {
    // The pre and post forms check with the texts of array_set.
    if (!CheckAccess(argc, args, 3, "array_set :: takes 3 arguments",
                     "array_set :: argument 0 is not an array"))
        return;
    std::string range = std::string(name) + " :: variable Index [%d,%d] out of range [%d,%d]";
    SetElement(result, &args[0], Arg_GetInt32(args, 1), &args[2], form, range.c_str());
}

void Set2D(ScriptValue& result, int argc, ScriptValue* args, SetForm form, const char* rangeName) {
    if (!CheckAccess(argc, args, 4, "array_set_2d :: takes 4 arguments",
                     "array_set_2d :: argument 0 is not an array"))
        return;
    int32_t i = Arg_GetInt32(args, 1);
    int32_t j = Arg_GetInt32(args, 2);
    std::string range = std::string(rangeName) + " :: variable Index [%d,%d] out of range [%d,%d]";
    SetElement(result, &args[0], CombinedIndex(i, j), &args[3], form, range.c_str());
}

} // namespace

KK_BUILTIN(F_array_set) {
    Set1D(result, argc, args, SetForm::Plain, "array_set");
}

KK_BUILTIN(F_array_set_pre) {
    Set1D(result, argc, args, SetForm::Pre, "array_set_pre");
}

KK_BUILTIN(F_array_set_post) {
    Set1D(result, argc, args, SetForm::Post, "array_set_post");
}

KK_BUILTIN(F_array_set_2D) {
    Set2D(result, argc, args, SetForm::Plain, "array_set_2d");
}

KK_BUILTIN(F_array_set_2D_pre) {
    Set2D(result, argc, args, SetForm::Pre, "array_set_2d_pre");
}

KK_BUILTIN(F_array_set_2D_post) {
    Set2D(result, argc, args, SetForm::Post, "array_set_2d_post");
}
