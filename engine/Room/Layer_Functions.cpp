// The layer built-ins: finding layers by name or id, creating, destroying
// and moving layers, their properties, listing layers and elements, moving
// elements, the target room and draw-depth forcing.
//
// What must stay true: every member presets its result (-1 unless its row
// says otherwise) before anything else; a wrong argument count is a
// non-fatal runtime error with the member's own text; a missing room, layer
// or element changes nothing and is reported, if at all, by one line on the
// debug console; the room acted on is the target room's resource when one is
// set and exists, else the running room.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Args.h"
#include "engine/Code/Code_Function.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Deferred.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// The flag and the depth are stored apart, so turning the override off keeps the last depth that
// was given. Both start as "nothing forced" and live for the whole run; the built-ins and the two
// accessors near the end of the file share them.
bool g_depthForced = false;
float g_forcedDepth = 0.0f;

// Layer results leave as reals, so ids, depths and yes/no answers all reach the script as numbers,
// with 1 or 0 for the last.
void SetLayerReal(ScriptValue& result, double x) {
    ScriptValue_SetReal(&result, x);
}

// Turns a list of numbers into a script array in result. Whatever result holds is released before
// its fields are overwritten, so a preset value or a repeated call leaves nothing behind. An empty
// list writes no element and leaves the newly created array as it is.
void LayerResultArray(ScriptValue& result, const std::vector<double>& values) {
    ScriptValue_Free(&result);
    result.kind = VALUE_ARRAY;
    result.flags = 0;
    result.arr = ScriptArray_Create(&result);
    // The last element is written first, each at its own index, so the order of values is kept:
    // {4, 7} writes 7 at index 1 and then 4 at index 0. The counter is signed so that the loop can
    // end below 0; an empty list starts at -1 and does nothing.
    for (int32_t i = static_cast<int32_t>(values.size()) - 1; i >= 0; --i) {
        ScriptValue v;
        ScriptValue_SetReal(&v, values[static_cast<size_t>(i)]);
        ScriptArray_SetElement(&result, &v, i);
    }
}

// --- lookup and lists --------------------------------------------------------------------

KK_BUILTIN(F_LayerGetId) {
    // The preset -1 is the answer for a wrong count, a missing room and an unknown name alike. The
    // lookup ignores case and takes the first match from the head of the list, so of two layers
    // with one name the one with the lower depth is found.
    SetLayerReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "layer_get_id() - wrong number of arguments")) return;
    TextArg name(args, 0);
    if (CRoomLayer* layer = Layer_FindByName(Layer_GetTargetRoom(), name)) SetLayerReal(result, layer->id);
}

// Takes a name or an id and answers 1 or 0. A dynamic layer is found by its id as well, although
// layer_get_all leaves it out.
KK_BUILTIN(F_LayerExists) {
    SetLayerReal(result, 0);
    if (!Layer_ArgCountIs(argc, 1, "layer_exists() - wrong number of arguments")) return;
    if (Layer_FromArgument(Layer_GetTargetRoom(), args, 0) != nullptr) SetLayerReal(result, 1);
}

// A missing room ends without a console line, while a missing layer in an existing room prints
// one; the script gets -1 in both cases.
KK_BUILTIN(F_LayerGetName) {
    SetLayerReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "layer_get_name() - takes a layer name or ID")) return;
    CRoomData* room = Layer_GetTargetRoom();
    if (room == nullptr) return;
    CRoomLayer* layer = Layer_FromArgument(room, args, 0);
    if (layer == nullptr) {
        g_DebugConsole->Output("layer_get_name() - can't find specified layer\n");
        return;
    }
    // A layer found by its id may have no name, as dynamic layers do not. The script then gets an
    // empty string, while -1 is kept for a layer that was not found.
    ScriptValue_SetString(&result, layer->name != nullptr ? layer->name : "");
}

// Walks the list from its head, so the ids come in order of rising depth. Dynamic layers, which
// Layer_AddInstance and Layer_AddElementAtDepth make on demand, are left out; a room that has only
// those gives an empty array, not -1.
KK_BUILTIN(F_LayerGetAll) {
    SetLayerReal(result, -1);
    if (!Layer_ArgCountIs(argc, 0, "layer_get_all() - doesn't take any arguments")) return;
    CRoomData* room = Layer_GetTargetRoom();
    if (room == nullptr) return;
    std::vector<double> ids;
    for (CRoomLayer* at = room->layers.first; at != nullptr; at = at->next)
        if (!at->dynamic) ids.push_back(at->id);
    LayerResultArray(result, ids);
}

// Answers with an array in every case, so "nothing found" is an array holding the single value -1.
// The room is tested before the count, which means that without a room a wrong count raises no
// error.
KK_BUILTIN(F_LayerGetIdAtDepth) {
    CRoomData* room = Layer_GetTargetRoom();
    if (room == nullptr || !Layer_ArgCountIs(argc, 1, "layer_get_id_at_depth() - takes a single argument")) {
        LayerResultArray(result, {-1.0});
        return;
    }
    // Several layers can share a depth, and each one that is not dynamic is listed. With layers 3
    // and 5 at depth 100, asking for 100 gives both ids and asking for 101 gives the lone -1 added
    // below.
    const int32_t d = Arg_GetInt32(args, 0);
    std::vector<double> ids;
    for (CRoomLayer* at = room->layers.first; at != nullptr; at = at->next)
        if (!at->dynamic && at->depth == d) ids.push_back(at->id);
    if (ids.empty()) ids.push_back(-1.0);
    LayerResultArray(result, ids);
}

// The ids follow the layer's own list rather than the order of creation, since Layer_LinkElement
// puts new elements at or near the head. Deactivated instances are listed too.
KK_BUILTIN(F_LayerGetAllElements) {
    SetLayerReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "layer_get_all_elements() - takes one argument")) return;
    CRoomData* room = Layer_GetTargetRoom();
    if (room == nullptr) return;
    CRoomLayer* layer = Layer_FromArgument(room, args, 0);
    if (layer == nullptr) {
        g_DebugConsole->Output("layer_get_all_elements() - can't find specified layer\n");
        return;
    }
    std::vector<double> ids;
    for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next)
        ids.push_back(e->id);
    LayerResultArray(result, ids);
}

// Three different failures, no room, no element and an element without a layer, each print their
// own line, but the script sees -1 for all of them.
KK_BUILTIN(F_LayerGetElementLayer) {
    SetLayerReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "layer_get_element_layer() - takes a single parameter")) return;
    CRoomData* room = Layer_GetTargetRoom();
    if (room == nullptr) {
        g_DebugConsole->Output("layer_get_element_layer() - room is invalid\n");
        return;
    }
    // The id is looked up in the room-wide map, so the script need not know the layer. The output
    // parameter is null because the layer is read from the element itself, which Layer_MoveElement
    // keeps up to date.
    CLayerElement* e = Layer_FindElement(room, Arg_GetInt32(args, 0), nullptr);
    if (e == nullptr) {
        g_DebugConsole->Output("layer_get_element_layer() - can't find specified element\n");
    } else if (e->layer == nullptr) {
        g_DebugConsole->Output("layer_get_element_layer() - element is not on a valid layer\n");
    } else {
        SetLayerReal(result, e->layer->id);
    }
}

// The answer is the LAYER_ELEMENT_ value stored in the element, so renumbering those constants
// would change what scripts compare against.
KK_BUILTIN(F_LayerGetElementType) {
    SetLayerReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "layer_get_element_type() - takes a single parameter")) return;
    CRoomData* room = Layer_GetTargetRoom();
    if (room == nullptr) {
        g_DebugConsole->Output("layer_get_element_type() - room is invalid\n");
        return;
    }
    CLayerElement* e = Layer_FindElement(room, Arg_GetInt32(args, 0), nullptr);
    if (e == nullptr) {
        g_DebugConsole->Output("layer_get_element_type() - can't find specified element\n");
        return;
    }
    SetLayerReal(result, e->kind);
}

// --- creating, destroying and moving -------------------------------------------------------

KK_BUILTIN(F_LayerCreate) {
    // Takes the depth, then an optional name, and ignores anything after that. The count is tested
    // by hand because Layer_ArgCountIs accepts one exact number only.
    SetLayerReal(result, -1);
    if (argc < 1) {
        Error_Show("layer_create() - must have at least 1 argument", false);
        return;
    }
    const int32_t depth = Arg_GetInt32(args, 0);
    // The text is copied into a local string because the TextArg is a temporary that ends with its
    // statement, while the characters are needed until Layer_Create has made its own copy.
    std::string name;
    const bool named = argc >= 2;
    if (named) name = TextArg(args, 1).c_str();
    CRoomData* room = Layer_GetTargetRoom();
    CRoomLayer* layer = Layer_Create(room, depth, named ? name.c_str() : nullptr);
    if (layer == nullptr) {
        // No room holds the layer, but its id is given out all the same.
        if (room == nullptr) {
            // Layer_Create raises its counter before it looks at the room. If 12 was the highest
            // id so far, the script gets 13 here and the next call gets 14.
            SetLayerReal(result, Layer_LastGivenId());
            return;
        }
        Error_Report("layer_create() - can't create layer", false);
        return;
    }
    // A layer created without a name gets one built from its id in hexadecimal, so id 26 becomes
    // _layer_1a and layer_get_id can find it. This has to wait until Layer_Create has set the id.
    // The longest text, seven characters and eight digits, fits the buffer.
    if (!named) {
        char text[32];
        std::snprintf(text, sizeof text, "%s_%x", "_layer", static_cast<unsigned>(layer->id));
        Layer_SetName(layer, text);
    }
    SetLayerReal(result, layer->id);
}

// A missing room and a missing layer end in the same console line, because the lookup gives null
// for both. Instances standing on the layer are destroyed with it, so their events can run before
// this returns. The result stays -1 on success too.
KK_BUILTIN(F_LayerDestroy) {
    SetLayerReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "layer_destroy() - wrong number of arguments")) return;
    CRoomData* room = Layer_GetTargetRoom();
    CRoomLayer* layer = Layer_FromArgument(room, args, 0);
    if (layer == nullptr) {
        g_DebugConsole->Output("layer_destroy() - layer not found in current room\n");
        return;
    }
    Layer_Destroy(room, layer->id);
}

KK_BUILTIN(F_LayerDepth) {
    SetLayerReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "layer_depth() - wrong number of parameters")) return;
    CRoomData* room = Layer_GetTargetRoom();
    if (room == nullptr) return;
    CRoomLayer* layer = Layer_FromArgument(room, args, 0);
    if (layer == nullptr) {
        g_DebugConsole->Output("layer_depth() - can't find specified layer\n");
        return;
    }
    const int32_t d = Arg_GetInt32(args, 1);
    // An unchanged depth ends here, before any instance is queued.
    if (d == layer->depth) return;
    // Merging is turned off because it could give this layer's record back to the pool, and the
    // loop below would then walk a layer that is gone.
    Layer_SetDepth(room, layer, d, false);
    for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        // An instance carries a depth of its own, which has to follow the layer's. An element
        // without a bound instance is passed over, as in a target room's record that names
        // instances by id only.
        if (e->kind != LAYER_ELEMENT_INSTANCE) continue;
        CInstance* in = static_cast<CLayerInstanceElement*>(e)->instance;
        if (in == nullptr) continue;
        // The depth is written at once and the instance is queued for the deferred pass.
        // Layer_UpdateInstanceDepth does nothing for an instance whose whole depth already equals
        // its layer's, so the instance stays on this layer.
        in->depth = static_cast<float>(d);
        Deferred_AddDepthChange(in);
    }
}

// The element keeps its id when it moves, so ids held by scripts go on working. The result is -1
// even when the move succeeds.
KK_BUILTIN(F_LayerElementMove) {
    SetLayerReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "layer_element_move() - takes two parameters")) return;
    CRoomData* room = Layer_GetTargetRoom();
    if (room == nullptr) {
        g_DebugConsole->Output("layer_element_move() - room is invalid\n");
        return;
    }
    CLayerElement* e = Layer_FindElement(room, Arg_GetInt32(args, 0), nullptr);
    if (e == nullptr) {
        g_DebugConsole->Output("layer_element_move() - can't find specified element\n");
        return;
    }
    // The target is read as a number only. A layer name is not resolved here, unlike the first
    // argument of layer_depth.
    CRoomLayer* target = Layer_FindById(room, Arg_GetInt32(args, 1));
    if (target == nullptr) {
        g_DebugConsole->Output("layer_element_move() - can't find target layer\n");
        return;
    }
    Layer_MoveElement(room, e, target);
}

// --- properties -----------------------------------------------------------------------------

// The layer of argument 0 after the count test; null (after the console
// line, when one is given) when missing.
CRoomLayer* PropertyLayer(int argc, int n, const ScriptValue* args, const char* countText,
                          const char* missingText) {
    // The count is tested before args is read, so a call without arguments does not reach args[0].
    // A missing room needs no test of its own, as the lookup then gives null.
    if (!Layer_ArgCountIs(argc, n, countText)) return nullptr;
    CRoomLayer* layer = Layer_FromArgument(Layer_GetTargetRoom(), args, 0);
    // The text goes through a %s format, so a percent sign in it would be printed as it stands.
    if (layer == nullptr && missingText != nullptr) g_DebugConsole->Output("%s", missingText);
    return layer;
}

// A layer at depth -1 gives the same number as a missing one; layer_exists tells the two apart.
KK_BUILTIN(F_LayerGetDepth) {
    SetLayerReal(result, -1);
    if (CRoomLayer* l = PropertyLayer(argc, 1, args, "layer_get_depth() - wrong number of arguments",
                                      "layer_get_depth() - layer not found in current room\n"))
        SetLayerReal(result, l->depth);
}

// Only the layer's own flag changes; the visible flags of its elements keep their values, so
// showing the layer again brings back what was set for each.
KK_BUILTIN(F_LayerSetVisible) {
    SetLayerReal(result, -1);
    if (CRoomLayer* l =
            PropertyLayer(argc, 2, args, "layer_set_visible() - wrong number of arguments",
                          "layer_set_visible() - could not find specified layer in current room\n"))
        l->visible = Arg_GetBool(args, 1);
}

// A missing layer answers 0 like a hidden one, with the console line as the only difference.
KK_BUILTIN(F_LayerGetVisible) {
    SetLayerReal(result, 0);
    if (CRoomLayer* l =
            PropertyLayer(argc, 1, args, "layer_get_visible() - wrong number of arguments",
                          "layer_get_visible() - could not find specified layer in current room\n"))
        SetLayerReal(result, l->visible ? 1 : 0);
}

// Each of these macros writes out a whole built-in around one layer field. The setter keeps -1 as
// its result even after storing the value, and a missing layer is passed over without a console
// line because the missing text is null.
#define LAYER_FLOAT_SETTER(fn, field, text)                                                                  \
    KK_BUILTIN(fn) {                                                                                         \
        SetLayerReal(result, -1);                                                                                 \
        if (CRoomLayer* l = PropertyLayer(argc, 2, args, text, nullptr)) l->field = Arg_GetFloat(args, 1);   \
    }
// The preset is 0 here, so a missing layer reads like one that stands at 0 or does not move.
#define LAYER_FLOAT_GETTER(fn, field, text)                                                                  \
    KK_BUILTIN(fn) {                                                                                         \
        SetLayerReal(result, 0);                                                                                  \
        if (CRoomLayer* l = PropertyLayer(argc, 1, args, text, nullptr)) SetLayerReal(result, l->field);          \
    }
// For script_begin and script_end, -1 also means that no script is set, so a missing layer and a
// layer without a script read the same.
#define LAYER_INT_GETTER(fn, field, text)                                                                    \
    KK_BUILTIN(fn) {                                                                                         \
        SetLayerReal(result, -1);                                                                                 \
        if (CRoomLayer* l = PropertyLayer(argc, 1, args, text, nullptr)) SetLayerReal(result, l->field);          \
    }

// Each line becomes one function, which also needs a row in LayerOwnBuiltins to be found at
// registration. The speeds are added by Layer_StepAll once a step: x 10 with hspeed 2 becomes 12
// after one step.
LAYER_FLOAT_SETTER(F_LayerX, x, "layer_x() - wrong number of arguments")
LAYER_FLOAT_SETTER(F_LayerY, y, "layer_y() - wrong number of arguments")
LAYER_FLOAT_SETTER(F_LayerHspeed, hspeed, "layer_hspeed() - wrong number of arguments")
LAYER_FLOAT_SETTER(F_LayerVspeed, vspeed, "layer_vspeed() - wrong number of arguments")
LAYER_FLOAT_GETTER(F_LayerGetX, x, "layer_get_x() - wrong number of arguments")
LAYER_FLOAT_GETTER(F_LayerGetY, y, "layer_get_y() - wrong number of arguments")
LAYER_FLOAT_GETTER(F_LayerGetHspeed, hspeed, "layer_get_hspeed() - wrong number of arguments")
LAYER_FLOAT_GETTER(F_LayerGetVspeed, vspeed, "layer_get_vspeed() - wrong number of arguments")
LAYER_INT_GETTER(F_LayerGetScriptBegin, script_begin, "layer_get_script_begin() - wrong number of arguments")
LAYER_INT_GETTER(F_LayerGetScriptEnd, script_end, "layer_get_script_end() - wrong number of arguments")
LAYER_INT_GETTER(F_LayerGetShader, shader, "layer_get_shader() - wrong number of arguments")

KK_BUILTIN(F_LayerScriptBegin) {
    SetLayerReal(result, -1);
    if (CRoomLayer* l =
            PropertyLayer(argc, 2, args, "layer_script_begin() - wrong number of arguments", nullptr)) {
        // Setting a script also makes sure that the shared script instance exists. Giving -1 takes
        // the script off this layer but leaves an instance made earlier in place, as other layers
        // may have scripts of their own.
        l->script_begin = Arg_GetInt32(args, 1);
        if (l->script_begin != -1) Layer_ScriptInstance(true);
    }
}

KK_BUILTIN(F_LayerScriptEnd) {
    SetLayerReal(result, -1);
    if (CRoomLayer* l =
            PropertyLayer(argc, 2, args, "layer_script_end() - wrong number of arguments", nullptr)) {
        // Both script built-ins ask for the same instance, so it is made once, whichever script is
        // set first.
        l->script_end = Arg_GetInt32(args, 1);
        if (l->script_end != -1) Layer_ScriptInstance(true);
    }
}

KK_BUILTIN(F_LayerShader) {
    SetLayerReal(result, -1);
    if (CRoomLayer* l = PropertyLayer(argc, 2, args, "layer_shader() - wrong number of arguments", nullptr))
        l->shader = Arg_GetInt32(args, 1);
}

// --- target room and draw depth ------------------------------------------------------------

KK_BUILTIN(F_LayerSetTargetRoom) {
    // Without an argument the target is left as it is.
    if (argc >= 1) Layer_TargetRoomIndex() = Arg_GetInt32(args, 0);
}

// Gives the stored index as it stands, and -1 when no target is set. An index without a room
// resource is still returned, although the layer calls then act on the running room.
KK_BUILTIN(F_LayerGetTargetRoom) {
    SetLayerReal(result, Layer_TargetRoomIndex());
}

KK_BUILTIN(F_LayerResetTargetRoom) {
    // Layer_GetTargetRoom reads -1 as "no target", so later layer calls go back to the running
    // room.
    Layer_TargetRoomIndex() = -1;
}

KK_BUILTIN(F_LayerForceDrawDepth) {
    SetLayerReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "layer_force_draw_depth() - takes two parameters")) return;
    // From here on the call has succeeded, and the script gets undefined instead of the -1 of a
    // wrong count.
    ScriptValue_SetUndefined(&result);
    // The flag and the depth are both stored whatever the flag says, so a call that turns forcing
    // off with depth 50 still leaves 50 to be read back.
    g_depthForced = Arg_GetBool(args, 0);
    // The depth passes through an integer, so no fraction is kept, and is then held within -16000
    // to 16000: 20000 is stored as 16000.
    float d = static_cast<float>(Arg_GetInt32(args, 1));
    if (d < -16000.0f) d = -16000.0f;
    if (d > 16000.0f) d = 16000.0f;
    g_forcedDepth = d;
}

KK_BUILTIN(F_LayerIsDrawDepthForced) {
    SetLayerReal(result, g_depthForced ? 1 : 0);
}

// Answers the stored depth whether or not forcing is on; before the first layer_force_draw_depth
// call that is 0.
KK_BUILTIN(F_LayerGetForcedDepth) {
    SetLayerReal(result, g_forcedDepth);
}

} // namespace

// Gives engine code outside this file the very variable the built-ins use, so a write here is seen
// by layer_is_draw_depth_forced at once.
bool& Layer_DepthForced() {
    return g_depthForced;
}

// A write through this reference goes around the limit applied in layer_force_draw_depth, so the
// writer has to keep to -16000 to 16000 itself.
float& Layer_ForcedDepth() {
    return g_forcedDepth;
}

namespace {

// Each row holds the script name, the function and the count handed to Builtin_Register;
// layer_create is listed with 2 although it also accepts 1. The row order has no effect, as
// registration follows the order list below. The table is static, so the returned pointer stays
// valid.
const LayerBuiltinEntry* LayerOwnBuiltins(size_t* count) {
    static const LayerBuiltinEntry kEntries[] = {
        {"layer_get_id", F_LayerGetId, 1},
        {"layer_get_id_at_depth", F_LayerGetIdAtDepth, 1},
        {"layer_get_depth", F_LayerGetDepth, 1},
        {"layer_create", F_LayerCreate, 2},
        {"layer_destroy", F_LayerDestroy, 1},
        {"layer_set_visible", F_LayerSetVisible, 2},
        {"layer_get_visible", F_LayerGetVisible, 1},
        {"layer_exists", F_LayerExists, 1},
        {"layer_x", F_LayerX, 2},
        {"layer_y", F_LayerY, 2},
        {"layer_get_x", F_LayerGetX, 1},
        {"layer_get_y", F_LayerGetY, 1},
        {"layer_hspeed", F_LayerHspeed, 2},
        {"layer_vspeed", F_LayerVspeed, 2},
        {"layer_get_hspeed", F_LayerGetHspeed, 1},
        {"layer_get_vspeed", F_LayerGetVspeed, 1},
        {"layer_script_begin", F_LayerScriptBegin, 2},
        {"layer_script_end", F_LayerScriptEnd, 2},
        {"layer_shader", F_LayerShader, 2},
        {"layer_get_script_begin", F_LayerGetScriptBegin, 1},
        {"layer_get_script_end", F_LayerGetScriptEnd, 1},
        {"layer_get_shader", F_LayerGetShader, 1},
        {"layer_set_target_room", F_LayerSetTargetRoom, 1},
        {"layer_get_target_room", F_LayerGetTargetRoom, 0},
        {"layer_reset_target_room", F_LayerResetTargetRoom, 0},
        {"layer_get_all", F_LayerGetAll, 0},
        {"layer_get_all_elements", F_LayerGetAllElements, 1},
        {"layer_get_name", F_LayerGetName, 1},
        {"layer_depth", F_LayerDepth, 2},
        {"layer_get_element_layer", F_LayerGetElementLayer, 1},
        {"layer_get_element_type", F_LayerGetElementType, 1},
        {"layer_element_move", F_LayerElementMove, 2},
        {"layer_force_draw_depth", F_LayerForceDrawDepth, 2},
        {"layer_is_draw_depth_forced", F_LayerIsDrawDepthForced, 0},
        {"layer_get_forced_depth", F_LayerGetForcedDepth, 0},
    };
    *count = sizeof kEntries / sizeof kEntries[0];
    return kEntries;
}

// The family's registration order, which the built-in table keeps (a
// name's index follows from it); the three files hold the entries.
constexpr const char* kLayerBuiltinOrder[] = {
    "layer_get_id",
    "layer_get_id_at_depth",
    "layer_get_depth",
    "layer_create",
    "layer_destroy",
    "layer_destroy_instances",
    "layer_add_instance",
    "layer_has_instance",
    "layer_set_visible",
    "layer_get_visible",
    "layer_exists",
    "layer_x",
    "layer_y",
    "layer_get_x",
    "layer_get_y",
    "layer_hspeed",
    "layer_vspeed",
    "layer_get_hspeed",
    "layer_get_vspeed",
    "layer_script_begin",
    "layer_script_end",
    "layer_shader",
    "layer_get_script_begin",
    "layer_get_script_end",
    "layer_get_shader",
    "layer_set_target_room",
    "layer_get_target_room",
    "layer_reset_target_room",
    "layer_get_all",
    "layer_get_all_elements",
    "layer_get_name",
    "layer_depth",
    "layer_get_element_layer",
    "layer_get_element_type",
    "layer_element_move",
    "layer_force_draw_depth",
    "layer_is_draw_depth_forced",
    "layer_get_forced_depth",
    "layer_background_get_id",
    "layer_background_exists",
    "layer_background_create",
    "layer_background_destroy",
    "layer_background_visible",
    "layer_background_htiled",
    "layer_background_vtiled",
    "layer_background_xscale",
    "layer_background_yscale",
    "layer_background_stretch",
    "layer_background_blend",
    "layer_background_alpha",
    "layer_background_index",
    "layer_background_speed",
    "layer_background_sprite",
    "layer_background_change",
    "layer_background_get_visible",
    "layer_background_get_sprite",
    "layer_background_get_htiled",
    "layer_background_get_vtiled",
    "layer_background_get_xscale",
    "layer_background_get_yscale",
    "layer_background_get_stretch",
    "layer_background_get_blend",
    "layer_background_get_alpha",
    "layer_background_get_index",
    "layer_background_get_speed",
    "layer_sprite_get_id",
    "layer_sprite_exists",
    "layer_sprite_create",
    "layer_sprite_destroy",
    "layer_sprite_change",
    "layer_sprite_index",
    "layer_sprite_speed",
    "layer_sprite_xscale",
    "layer_sprite_yscale",
    "layer_sprite_angle",
    "layer_sprite_blend",
    "layer_sprite_alpha",
    "layer_sprite_x",
    "layer_sprite_y",
    "layer_sprite_get_sprite",
    "layer_sprite_get_index",
    "layer_sprite_get_speed",
    "layer_sprite_get_xscale",
    "layer_sprite_get_yscale",
    "layer_sprite_get_angle",
    "layer_sprite_get_blend",
    "layer_sprite_get_alpha",
    "layer_sprite_get_x",
    "layer_sprite_get_y",
    "instance_activate_layer",
    "instance_deactivate_layer",
    "layer_tilemap_get_id",
    "layer_tilemap_exists",
    "layer_tilemap_create",
    "layer_tilemap_destroy",
    "tilemap_tileset",
    "tilemap_x",
    "tilemap_y",
    "tilemap_set",
    "tilemap_set_at_pixel",
    "tileset_get_texture",
    "tileset_get_uvs",
    "tileset_get_name",
    "tilemap_get_tileset",
    "tilemap_get_tile_width",
    "tilemap_get_tile_height",
    "tilemap_get_width",
    "tilemap_get_height",
    "tilemap_set_width",
    "tilemap_set_height",
    "tilemap_get_x",
    "tilemap_get_y",
    "tilemap_get",
    "tilemap_get_at_pixel",
    "tilemap_get_cell_x_at_pixel",
    "tilemap_get_cell_y_at_pixel",
    "tilemap_clear",
    "draw_tilemap",
    "draw_tile",
    "tilemap_set_global_mask",
    "tilemap_get_global_mask",
    "tilemap_set_mask",
    "tilemap_get_mask",
    "tilemap_get_frame",
    "tile_set_empty",
    "tile_set_index",
    "tile_set_flip",
    "tile_set_mirror",
    "tile_set_rotate",
    "tile_get_empty",
    "tile_get_index",
    "tile_get_flip",
    "tile_get_mirror",
    "tile_get_rotate",
    "layer_tile_exists",
    "layer_tile_create",
    "layer_tile_destroy",
    "layer_tile_change",
    "layer_tile_xscale",
    "layer_tile_yscale",
    "layer_tile_blend",
    "layer_tile_alpha",
    "layer_tile_x",
    "layer_tile_y",
    "layer_tile_region",
    "layer_tile_visible",
    "layer_tile_get_sprite",
    "layer_tile_get_xscale",
    "layer_tile_get_yscale",
    "layer_tile_get_blend",
    "layer_tile_get_alpha",
    "layer_tile_get_x",
    "layer_tile_get_y",
    "layer_tile_get_region",
    "layer_tile_get_visible",
    "layer_instance_get_instance",
};

// Searches the three tables in turn, case included, and takes the first match. The table functions
// must share one signature, because the braced list has to settle on a single type. The scan is
// linear and is used only while registering.
const LayerBuiltinEntry* FindLayerBuiltin(const char* name) {
    for (auto table : {LayerOwnBuiltins, Layer_ElementBuiltins, Tilemap_Builtins}) {
        size_t count = 0;
        const LayerBuiltinEntry* entries = table(&count);
        for (size_t i = 0; i < count; ++i)
            if (std::strcmp(entries[i].name, name) == 0) return &entries[i];
    }
    return nullptr;
}

} // namespace

// A listed name without a table entry is skipped and takes up no index, and an entry that is not
// in the order list is not registered. A new built-in therefore needs a row in a table and a line
// in the list, and a line put in the middle moves the index of the names after it.
void Layer_RegisterBuiltins() {
    for (const char* name : kLayerBuiltinOrder)
        if (const LayerBuiltinEntry* e = FindLayerBuiltin(name))
            Builtin_Register(e->name, e->callback, e->count);
}
