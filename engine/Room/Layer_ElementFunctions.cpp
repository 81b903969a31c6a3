// The layer element built-ins: background, sprite and tile elements (create,
// find, destroy, each property read and written), instances on layers
// (adding, asking, destroying, activating a layer's instances at once) and
// drawing a tile or a whole tilemap from a Draw event.
//
// What must stay true: a missing element, or an element of another kind, is
// silent and leaves the preset result; only a wrong argument count is an
// error (non-fatal); no value is limited or checked when it is stored.
#include <cctype>
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// Implements script functions that read and change the elements on a room's layers, plus two that
// draw tiles directly. Each one first writes a preset result, then checks the argument count, then
// finds its layer or element in the room that Layer_GetTargetRoom names, which need not be the
// running one. Property readers and writers are stamped out by macros around ElementArg, which
// returns an element only when its kind fits. Creating functions fill a new element in before
// ElementAdd puts it on the layer. Layer_ElementBuiltins at the end hands out the table that ties
// script names to these functions.
void ElementReal(ScriptValue& result, double x) {
    ScriptValue_SetReal(&result, x);
}

// The element of argument `i` in the room acted on when it is of `kind`.
template <typename T> T* ElementArg(const ScriptValue* args, int i, uint32_t kind) {
    // The kind test is what makes the downcast valid. An id that exists but belongs to another
    // kind gives null, just as an unknown id does, so callers can't tell the two apart.
    CLayerElement* e = Layer_FindElement(Layer_GetTargetRoom(), Arg_GetInt32(args, i), nullptr);
    return e != nullptr && e->kind == kind ? static_cast<T*>(e) : nullptr;
}

// Null covers a missing element, one of another kind and a background element without its record,
// so the macros below need a single test before touching a field.
LayerBackground* BackgroundArg(const ScriptValue* args) {
    auto* e = ElementArg<CLayerBackgroundElement>(args, 0, LAYER_ELEMENT_BACKGROUND);
    return e != nullptr ? e->background : nullptr;
}

// Compares names without regard to case; a null name matches nothing, not even another null.
bool ElementNameIs(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    // The loop ends at the shorter name's terminator, and the last comparison then tells a full
    // match from a prefix: "sky" against "skyline" compares 0 with 'l' and fails. The unsigned
    // char casts are needed because tolower is undefined for negative character values.
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

// The id of the first element of the layer named `name` when it is of
// `kind`, else -1.
double ElementIdByName(CRoomLayer* layer, const char* name, uint32_t kind) {
    // The search ends at the first matching name. If that element is of another kind the answer is
    // -1, even when a later element with the same name would fit.
    for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next)
        if (ElementNameIs(e->name, name)) return e->kind == kind ? e->id : -1;
    return -1;
}

// Looks on the given layer only, so an element that stands on another layer of the same room
// counts as absent.
double ElementExistsIn(CRoomLayer* layer, int32_t id, uint32_t kind) {
    CLayerElement* e = Layer_FindElementInLayer(layer, id);
    return e != nullptr && e->kind == kind ? 1 : 0;
}

// Removes the element of argument 0, whatever its kind, and an emptied
// dynamic layer with it.
void ElementDestroy(const ScriptValue* args) {
    CRoomData* room = Layer_GetTargetRoom();
    CRoomLayer* layer = nullptr;
    CLayerElement* e = Layer_FindElement(room, Arg_GetInt32(args, 0), &layer);
    // An unknown id ends here silently. The layer found along with the element is needed below,
    // both for the removal and for the test whether it is now empty.
    if (e == nullptr || layer == nullptr) return;
    Layer_RemoveElementFromLayer(room, layer, e, false);
    // Only layers marked dynamic go away when their last element does; others stay in the room
    // empty. The count has to be read after the removal.
    if (layer->dynamic && layer->elements.count == 0) Layer_Destroy(room, layer->id);
}

// Puts a finished element on the layer and returns the id that the script receives. The last
// argument tells Layer_AddElement whether the room is the running one.
int32_t ElementAdd(CRoomData* room, CRoomLayer* layer, CLayerElement* e) {
    return Layer_AddElement(room, layer, e, room == Run_Room());
}

// --- background elements ---------------------------------------------------------------------

KK_BUILTIN(F_LayerBackgroundGetId) {
    ElementReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "layer_background_get_id() - wrong number of arguments")) return;
    CRoomLayer* layer = Layer_FromArgument(Layer_GetTargetRoom(), args, 0);
    // No element name is passed in: the background looked for is the one that bears the layer's
    // own name, compared without case.
    if (layer != nullptr) ElementReal(result, ElementIdByName(layer, layer->name, LAYER_ELEMENT_BACKGROUND));
}

KK_BUILTIN(F_LayerBackgroundExists) {
    // The preset is 0 rather than -1, so a wrong argument count or an unknown layer reads as "does
    // not exist".
    ElementReal(result, 0);
    if (!Layer_ArgCountIs(argc, 2, "layer_background_exists() - wrong number of arguments")) return;
    CRoomLayer* layer = Layer_FromArgument(Layer_GetTargetRoom(), args, 0);
    if (layer != nullptr) ElementReal(result, ElementExistsIn(layer, Arg_GetInt32(args, 1), LAYER_ELEMENT_BACKGROUND));
}

KK_BUILTIN(F_LayerBackgroundCreate) {
    ElementReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "layer_background_create() - wrong number of arguments")) return;
    CRoomData* room = Layer_GetTargetRoom();
    CRoomLayer* layer = Layer_FromArgument(room, args, 0);
    // An unknown layer is only noted on the debug console. The script goes on and gets -1 in place
    // of an element id.
    if (layer == nullptr) {
        g_DebugConsole->Output("layer_background_create() - could not find specified layer in current room");
        return;
    }
    auto* e = static_cast<CLayerBackgroundElement*>(Layer_NewElement(LAYER_ELEMENT_BACKGROUND));
    // The new element may already hold a background record. It is deleted and replaced, so that no
    // settings from it carry over and the old record isn't leaked.
    delete e->background;
    e->background = new LayerBackground();
    LayerBackground& b = *e->background;
    // Fields not set here keep the values LayerBackground starts with.
    b.visible = true;
    b.sprite_index = Arg_GetInt32(args, 1);
    // All bits set, which reads back as -1 from layer_background_get_blend. Drawing keeps the low
    // 24 bits, 0xFFFFFF, which is white.
    b.blend = static_cast<int32_t>(0xFFFFFFFFu);
    b.image_speed = 1.0f;
    // Added last, once the record is complete, so the layer never holds a half-filled background.
    ElementReal(result, ElementAdd(room, layer, e));
}

// One function stands behind three script names. The name it was called by only picks the error
// text; the removal is the same for all, and the result stays -1 even when it succeeds.
KK_BUILTIN(F_LayerElementDestroy) {
    ElementReal(result, -1);
    const char* text = "layer_background_destroy() - wrong number of arguments";
    // The current name can be null, and an empty string then stands in for it. It matches neither
    // comparison, which leaves the background text in place.
    const std::string name = Builtin_CurrentName() != nullptr ? Builtin_CurrentName() : "";
    if (name == "layer_sprite_destroy") text = "layer_sprite_destroy() - wrong number of arguments";
    if (name == "layer_tile_destroy") text = "layer_tile_destroy() - wrong number of arguments";
    if (!Layer_ArgCountIs(argc, 1, text)) return;
    ElementDestroy(args);
}

// Stamps out one property writer. The value expression is pasted into the function body, so its
// `args` is the built-in's own parameter, and it is evaluated only once the element is found. The
// result stays -1 on success too. The KK_BACKGROUND_GET readers further down have two fallbacks:
// -1 for a wrong argument count and `missing` for an absent element, so
// layer_background_get_xscale gives -1 in the first case and 1 in the second.
#define KK_BACKGROUND_SET(fn, text, field, value)                                                                \
    KK_BUILTIN(fn) {                                                                                             \
        ElementReal(result, -1);                                                                                 \
        if (!Layer_ArgCountIs(argc, 2, text)) return;                                                            \
        if (LayerBackground* b = BackgroundArg(args)) b->field = value;                                          \
    }
// Mind two names in this list: layer_background_index sets image_index, the frame, while
// layer_background_sprite sets sprite_index. The frame is stored with its fraction, and drawing
// truncates it, so 2.9 shows frame 2.
KK_BACKGROUND_SET(F_LayerBackgroundVisible, "layer_background_visible() - wrong number of arguments", visible,
                  Arg_GetBool(args, 1))
KK_BACKGROUND_SET(F_LayerBackgroundHtiled, "layer_background_htiled() - wrong number of arguments", htiled,
                  Arg_GetBool(args, 1))
KK_BACKGROUND_SET(F_LayerBackgroundVtiled, "layer_background_vtiled() - wrong number of arguments", vtiled,
                  Arg_GetBool(args, 1))
KK_BACKGROUND_SET(F_LayerBackgroundStretch, "layer_background_stretch() - wrong number of arguments", stretch,
                  Arg_GetBool(args, 1))
KK_BACKGROUND_SET(F_LayerBackgroundXscale, "layer_background_xscale() - wrong number of arguments", xscale,
                  Arg_GetFloat(args, 1))
KK_BACKGROUND_SET(F_LayerBackgroundYscale, "layer_background_yscale() - wrong number of arguments", yscale,
                  Arg_GetFloat(args, 1))
KK_BACKGROUND_SET(F_LayerBackgroundBlend, "layer_background_blend() - wrong number of arguments", blend,
                  Arg_GetInt32(args, 1))
KK_BACKGROUND_SET(F_LayerBackgroundAlpha, "layer_background_alpha() - wrong number of arguments", alpha,
                  Arg_GetFloat(args, 1))
KK_BACKGROUND_SET(F_LayerBackgroundIndex, "layer_background_index() - wrong number of arguments", image_index,
                  Arg_GetFloat(args, 1))
KK_BACKGROUND_SET(F_LayerBackgroundSpeed, "layer_background_speed() - wrong number of arguments", image_speed,
                  Arg_GetFloat(args, 1))
KK_BACKGROUND_SET(F_LayerBackgroundSprite, "layer_background_sprite() - wrong number of arguments", sprite_index,
                  Arg_GetInt32(args, 1))
#undef KK_BACKGROUND_SET

#define KK_BACKGROUND_GET(fn, text, missing, value)                                                              \
    KK_BUILTIN(fn) {                                                                                             \
        ElementReal(result, -1);                                                                                 \
        if (!Layer_ArgCountIs(argc, 1, text)) return;                                                            \
        ElementReal(result, missing);                                                                            \
        if (const LayerBackground* b = BackgroundArg(args)) ElementReal(result, value);                          \
    }
KK_BACKGROUND_GET(F_LayerBackgroundGetVisible, "layer_background_get_visible() - wrong number of arguments", 1,
                  b->visible ? 1 : 0)
KK_BACKGROUND_GET(F_LayerBackgroundGetHtiled, "layer_background_get_htiled() - wrong number of arguments", 0,
                  b->htiled ? 1 : 0)
KK_BACKGROUND_GET(F_LayerBackgroundGetVtiled, "layer_background_get_vtiled() - wrong number of arguments", 0,
                  b->vtiled ? 1 : 0)
KK_BACKGROUND_GET(F_LayerBackgroundGetStretch, "layer_background_get_stretch() - wrong number of arguments", 0,
                  b->stretch ? 1 : 0)
KK_BACKGROUND_GET(F_LayerBackgroundGetXscale, "layer_background_get_xscale() - wrong number of arguments", 1,
                  b->xscale)
KK_BACKGROUND_GET(F_LayerBackgroundGetYscale, "layer_background_get_yscale() - wrong number of arguments", 1,
                  b->yscale)
KK_BACKGROUND_GET(F_LayerBackgroundGetBlend, "layer_background_get_blend() - wrong number of arguments", 0,
                  static_cast<int32_t>(b->blend))
KK_BACKGROUND_GET(F_LayerBackgroundGetAlpha, "layer_background_get_alpha() - wrong number of arguments", 0,
                  b->alpha)
KK_BACKGROUND_GET(F_LayerBackgroundGetIndex, "layer_background_get_index() - wrong number of arguments", -1,
                  b->image_index)
KK_BACKGROUND_GET(F_LayerBackgroundGetSpeed, "layer_background_get_speed() - wrong number of arguments", 0,
                  b->image_speed)
KK_BACKGROUND_GET(F_LayerBackgroundGetSprite, "layer_background_get_sprite() - wrong number of arguments", -1,
                  b->sprite_index)
#undef KK_BACKGROUND_GET

// --- sprite elements -------------------------------------------------------------------------

KK_BUILTIN(F_LayerSpriteGetId) {
    ElementReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "layer_sprite_get_id() - wrong number of arguments")) return;
    CRoomLayer* layer = Layer_FromArgument(Layer_GetTargetRoom(), args, 0);
    // Read before the layer is tested, so the name argument is converted even when the layer turns
    // out to be missing.
    const char* name = Arg_GetString(args, 1);
    if (layer != nullptr) ElementReal(result, ElementIdByName(layer, name, LAYER_ELEMENT_SPRITE));
}

KK_BUILTIN(F_LayerSpriteExists) {
    ElementReal(result, 0);
    if (!Layer_ArgCountIs(argc, 2, "layer_sprite_exists() - wrong number of arguments")) return;
    CRoomLayer* layer = Layer_FromArgument(Layer_GetTargetRoom(), args, 0);
    // The id must be on this very layer and belong to a sprite element; a tile or background with
    // that id gives 0.
    if (layer != nullptr) ElementReal(result, ElementExistsIn(layer, Arg_GetInt32(args, 1), LAYER_ELEMENT_SPRITE));
}

KK_BUILTIN(F_LayerSpriteCreate) {
    ElementReal(result, -1);
    if (!Layer_ArgCountIs(argc, 4, "layer_sprite_create() - wrong number of arguments")) return;
    CRoomData* room = Layer_GetTargetRoom();
    CRoomLayer* layer = Layer_FromArgument(room, args, 0);
    // Tested before Layer_NewElement is called, so a failed call has no element to give back.
    if (layer == nullptr) {
        g_DebugConsole->Output("layer_sprite_create() - could not find specified layer in current room\n");
        return;
    }
    auto* e = static_cast<CLayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
    // A pooled element may carry an earlier life's values.
    e->image_index = 0.0f, e->image_speed = 1.0f, e->speed_type = 0;
    e->xscale = 1.0f, e->yscale = 1.0f, e->angle = 0.0f;
    e->blend = 0xFFFFFFFFu, e->alpha = 1.0f;
    // The script's order is layer, x, y, sprite, so the sprite is argument 3 and the position
    // comes from 1 and 2.
    e->sprite_index = Arg_GetInt32(args, 3);
    e->x = Arg_GetFloat(args, 1);
    e->y = Arg_GetFloat(args, 2);
    // The id returned here is what the other layer_sprite functions take as their first argument.
    ElementReal(result, ElementAdd(room, layer, e));
}

// Same shape as the background writers, but the field lies in the element itself, so ElementArg is
// used directly. A missing element and a successful write both leave -1, so a script can't learn
// from the result whether anything changed.
#define KK_SPRITE_SET(fn, text, field, value)                                                                    \
    KK_BUILTIN(fn) {                                                                                             \
        ElementReal(result, -1);                                                                                 \
        if (!Layer_ArgCountIs(argc, 2, text)) return;                                                            \
        if (auto* e = ElementArg<CLayerSpriteElement>(args, 0, LAYER_ELEMENT_SPRITE)) e->field = value;          \
    }
// layer_sprite_change replaces the sprite, whereas layer_sprite_index chooses the frame within it.
// The readers below follow suit: get_sprite returns sprite_index and get_index returns
// image_index. For a missing element the scale readers answer 1, the sprite and frame readers -1,
// and the rest 0.
KK_SPRITE_SET(F_LayerSpriteChange, "layer_sprite_change() - wrong number of arguments", sprite_index,
              Arg_GetInt32(args, 1))
KK_SPRITE_SET(F_LayerSpriteIndex, "layer_sprite_index() - wrong number of arguments", image_index,
              Arg_GetFloat(args, 1))
KK_SPRITE_SET(F_LayerSpriteSpeed, "layer_sprite_speed() - wrong number of arguments", image_speed,
              Arg_GetFloat(args, 1))
KK_SPRITE_SET(F_LayerSpriteXscale, "layer_sprite_xscale() - wrong number of arguments", xscale,
              Arg_GetFloat(args, 1))
KK_SPRITE_SET(F_LayerSpriteYscale, "layer_sprite_yscale() - wrong number of arguments", yscale,
              Arg_GetFloat(args, 1))
KK_SPRITE_SET(F_LayerSpriteAngle, "layer_sprite_angle() - wrong number of arguments", angle, Arg_GetFloat(args, 1))
KK_SPRITE_SET(F_LayerSpriteBlend, "layer_sprite_blend() - wrong number of arguments", blend,
              static_cast<uint32_t>(Arg_GetInt32(args, 1)))
KK_SPRITE_SET(F_LayerSpriteAlpha, "layer_sprite_alpha() - wrong number of arguments", alpha, Arg_GetFloat(args, 1))
KK_SPRITE_SET(F_LayerSpriteX, "layer_sprite_x() - wrong number of arguments", x, Arg_GetFloat(args, 1))
KK_SPRITE_SET(F_LayerSpriteY, "layer_sprite_y() - wrong number of arguments", y, Arg_GetFloat(args, 1))
#undef KK_SPRITE_SET

#define KK_SPRITE_GET(fn, text, missing, value)                                                                  \
    KK_BUILTIN(fn) {                                                                                             \
        ElementReal(result, -1);                                                                                 \
        if (!Layer_ArgCountIs(argc, 1, text)) return;                                                            \
        ElementReal(result, missing);                                                                            \
        if (const auto* e = ElementArg<CLayerSpriteElement>(args, 0, LAYER_ELEMENT_SPRITE))                      \
            ElementReal(result, value);                                                                          \
    }
KK_SPRITE_GET(F_LayerSpriteGetSprite, "layer_sprite_get_sprite() - wrong number of arguments", -1, e->sprite_index)
KK_SPRITE_GET(F_LayerSpriteGetIndex, "layer_sprite_get_index() - wrong number of arguments", -1, e->image_index)
KK_SPRITE_GET(F_LayerSpriteGetSpeed, "layer_sprite_get_speed() - wrong number of arguments", 0, e->image_speed)
KK_SPRITE_GET(F_LayerSpriteGetXscale, "layer_sprite_get_xscale() - wrong number of arguments", 1, e->xscale)
KK_SPRITE_GET(F_LayerSpriteGetYscale, "layer_sprite_get_yscale() - wrong number of arguments", 1, e->yscale)
KK_SPRITE_GET(F_LayerSpriteGetAngle, "layer_sprite_get_angle() - wrong number of arguments", 0, e->angle)
KK_SPRITE_GET(F_LayerSpriteGetBlend, "layer_sprite_get_blend() - wrong number of arguments", 0, e->blend)
KK_SPRITE_GET(F_LayerSpriteGetAlpha, "layer_sprite_get_alpha() - wrong number of arguments", 0, e->alpha)
KK_SPRITE_GET(F_LayerSpriteGetX, "layer_sprite_get_x() - wrong number of arguments", 0, e->x)
KK_SPRITE_GET(F_LayerSpriteGetY, "layer_sprite_get_y() - wrong number of arguments", 0, e->y)
#undef KK_SPRITE_GET

// --- tile elements ---------------------------------------------------------------------------

KK_BUILTIN(F_LayerTileCreate) {
    ElementReal(result, -1);
    if (!Layer_ArgCountIs(argc, 8, "layer_tile_create() - wrong number of arguments")) return;
    CRoomData* room = Layer_GetTargetRoom();
    CRoomLayer* layer = Layer_FromArgument(room, args, 0);
    if (layer == nullptr) {
        g_DebugConsole->Output("layer_tile_create() - could not find specified layer in current room\n");
        return;
    }
    auto* e = static_cast<CLayerTileElement*>(Layer_NewElement(LAYER_ELEMENT_TILE));
    // The position is relative to the layer: Layer_DrawTileElement adds the layer's x and y, so a
    // tile at 40 on a layer at 100 appears at 140.
    e->x = Arg_GetFloat(args, 1);
    e->y = Arg_GetFloat(args, 2);
    e->sprite_index = Arg_GetInt32(args, 3);
    // The next four values choose the part of the sprite to show, in pixels before scaling. They
    // are stored as given, without a check against the sprite's size.
    e->left = Arg_GetInt32(args, 4);
    e->top = Arg_GetInt32(args, 5);
    e->width = Arg_GetInt32(args, 6);
    e->height = Arg_GetInt32(args, 7);
    // Layer_DrawTileElement leaves at once when this is false, so without this line a new tile
    // might not appear.
    e->visible = true;
    ElementReal(result, ElementAdd(room, layer, e));
}

KK_BUILTIN(F_LayerTileExists) {
    ElementReal(result, 0);
    CRoomData* room = Layer_GetTargetRoom();
    // With one argument the id is searched for in the whole room and an element of any kind
    // counts. With two, it must be a tile element on the layer named first.
    if (argc == 1) {
        if (Layer_FindElement(room, Arg_GetInt32(args, 0), nullptr) != nullptr) ElementReal(result, 1);
    } else if (argc == 2) {
        CRoomLayer* layer = Layer_FromArgument(room, args, 0);
        if (layer != nullptr) ElementReal(result, ElementExistsIn(layer, Arg_GetInt32(args, 1), LAYER_ELEMENT_TILE));
    } else {
        // Layer_ArgCountIs tests for one exact count, so this function, which accepts two, reports
        // the error itself. The result is then still 0.
        Error_Show("layer_tile_exists() - takes one or two parameters", false);
    }
}

// Takes a whole assignment as its body instead of a field and a value. The body refers to `e`, the
// element found by the if, and so runs only when a tile element was found.
#define KK_TILE_SET(fn, text, body)                                                                              \
    KK_BUILTIN(fn) {                                                                                             \
        ElementReal(result, -1);                                                                                 \
        if (!Layer_ArgCountIs(argc, 2, text)) return;                                                            \
        if (auto* e = ElementArg<CLayerTileElement>(args, 0, LAYER_ELEMENT_TILE)) body;                          \
    }
// Blend is read as a float and passes through a 64-bit integer before it becomes unsigned. That
// gives negative numbers a defined result: -1 becomes 0xFFFFFFFF, whereas converting a negative
// float straight to unsigned is undefined. Visible is also read as a float, and any value other
// than 0 shows the tile.
KK_TILE_SET(F_LayerTileChange, "\"layer_tile_change\"() - wrong number of arguments",
            e->sprite_index = Arg_GetInt32(args, 1))
KK_TILE_SET(F_LayerTileX, "\"layer_tile_x\"() - wrong number of arguments", e->x = Arg_GetFloat(args, 1))
KK_TILE_SET(F_LayerTileY, "\"layer_tile_y\"() - wrong number of arguments", e->y = Arg_GetFloat(args, 1))
KK_TILE_SET(F_LayerTileXscale, "\"layer_tile_xscale\"() - wrong number of arguments",
            e->xscale = Arg_GetFloat(args, 1))
KK_TILE_SET(F_LayerTileYscale, "\"layer_tile_yscale\"() - wrong number of arguments",
            e->yscale = Arg_GetFloat(args, 1))
KK_TILE_SET(F_LayerTileBlend, "\"layer_tile_blend\"() - wrong number of arguments",
            e->blend = static_cast<uint32_t>(static_cast<int64_t>(Arg_GetFloat(args, 1))))
KK_TILE_SET(F_LayerTileAlpha, "\"layer_tile_alpha\"() - wrong number of arguments",
            e->alpha = Arg_GetFloat(args, 1))
KK_TILE_SET(F_LayerTileVisible, "\"layer_tile_visible\"() - wrong number of arguments",
            e->visible = Arg_GetFloat(args, 1) != 0.0f)
#undef KK_TILE_SET

KK_BUILTIN(F_LayerTileRegion) {
    ElementReal(result, -1);
    if (!Layer_ArgCountIs(argc, 5, "layer_tile_region() - wrong number of arguments")) return;
    // Replaces all four region values together, in the order layer_tile_get_region returns them.
    // Position and scale stay as they are, so a new width or height also changes the size on
    // screen.
    if (auto* e = ElementArg<CLayerTileElement>(args, 0, LAYER_ELEMENT_TILE)) {
        e->left = Arg_GetInt32(args, 1);
        e->top = Arg_GetInt32(args, 2);
        e->width = Arg_GetInt32(args, 3);
        e->height = Arg_GetInt32(args, 4);
    }
}

// Unlike the background and sprite readers there is no separate fallback: a wrong count and a
// missing tile both give -1. A tile whose x really is -1 looks the same to the script.
#define KK_TILE_GET(fn, text, value)                                                                             \
    KK_BUILTIN(fn) {                                                                                             \
        ElementReal(result, -1);                                                                                 \
        if (!Layer_ArgCountIs(argc, 1, text)) return;                                                            \
        if (const auto* e = ElementArg<CLayerTileElement>(args, 0, LAYER_ELEMENT_TILE)) ElementReal(result, value); \
    }
// Visible is turned into 1 or 0; the other values are returned as they are stored.
KK_TILE_GET(F_LayerTileGetSprite, "\"layer_tile_get_sprite\"() - wrong number of arguments", e->sprite_index)
KK_TILE_GET(F_LayerTileGetX, "\"layer_tile_get_x\"() - wrong number of arguments", e->x)
KK_TILE_GET(F_LayerTileGetY, "\"layer_tile_get_y\"() - wrong number of arguments", e->y)
KK_TILE_GET(F_LayerTileGetXscale, "\"layer_tile_get_xscale\"() - wrong number of arguments", e->xscale)
KK_TILE_GET(F_LayerTileGetYscale, "\"layer_tile_get_yscale\"() - wrong number of arguments", e->yscale)
KK_TILE_GET(F_LayerTileGetBlend, "\"layer_tile_get_blend\"() - wrong number of arguments", e->blend)
KK_TILE_GET(F_LayerTileGetAlpha, "\"layer_tile_get_alpha\"() - wrong number of arguments", e->alpha)
KK_TILE_GET(F_LayerTileGetVisible, "\"layer_tile_get_visible\"() - wrong number of arguments", e->visible ? 1 : 0)
#undef KK_TILE_GET

KK_BUILTIN(F_LayerTileGetRegion) {
    ElementReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "layer_tile_get_region() - wrong number of arguments")) return;
    // On success the result changes from the number -1 to an array of left, top, width and height,
    // so a script can tell failure by the type.
    if (const auto* e = ElementArg<CLayerTileElement>(args, 0, LAYER_ELEMENT_TILE))
        Result_SetRealArray(result, {static_cast<double>(e->left), static_cast<double>(e->top),
                                     static_cast<double>(e->width), static_cast<double>(e->height)});
}

// --- instances on layers ---------------------------------------------------------------------

KK_BUILTIN(F_InstanceDeactivateLayer) {
    ElementReal(result, 0);
    if (!Layer_ArgCountIs(argc, 1, "instance_deactivate_layer() - wrong number of arguments")) return;
    CRoomLayer* layer = Layer_FromArgument(Layer_GetTargetRoom(), args, 0);
    if (layer == nullptr) return;
    // Walks from the front and stops at the first instance that is already deactivated. To reach
    // every active instance it relies on those standing ahead of the deactivated ones in the list.
    // Elements of other kinds and those without a live instance are passed over and don't end the
    // walk.
    for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        if (e->kind != LAYER_ELEMENT_INSTANCE) continue;
        CInstance* in = static_cast<CLayerInstanceElement*>(e)->instance;
        if (in == nullptr) continue;
        if ((in->instanceFlags & INSTANCE_DEACTIVATED) != 0) break;
        // Only the instance's activation is changed through this call; the layer itself isn't
        // written to here, and the script's result stays 0.
        Instance_SetDeactivated(in, true);
    }
}

KK_BUILTIN(F_InstanceActivateLayer) {
    ElementReal(result, 0);
    if (!Layer_ArgCountIs(argc, 1, "instance_activate_layer() - wrong number of arguments")) return;
    CRoomLayer* layer = Layer_FromArgument(Layer_GetTargetRoom(), args, 0);
    if (layer == nullptr) return;
    // The mirror image of instance_deactivate_layer: it starts at the back, where the deactivated
    // instances are expected, and stops at the first active one.
    for (CLayerElement* e = layer->elements.last; e != nullptr; e = e->prev) {
        if (e->kind != LAYER_ELEMENT_INSTANCE) continue;
        CInstance* in = static_cast<CLayerInstanceElement*>(e)->instance;
        if (in == nullptr) continue;
        if ((in->instanceFlags & INSTANCE_DEACTIVATED) == 0) break;
        Instance_SetDeactivated(in, false);
    }
}

KK_BUILTIN(F_LayerAddInstance) {
    ElementReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "layer_add_instance() - wrong number of arguments")) return;
    CRoomData* room = Layer_GetTargetRoom();
    CRoomLayer* layer = Layer_FromArgument(room, args, 0);
    if (layer == nullptr) {
        // Both failures here go through Error_Report as non-fatal errors, where other functions in
        // this group write to the debug console. The result is -1 whether or not the instance was
        // added.
        Error_Report("layer_add_instance() - could not find specified layer in current room", false);
        return;
    }
    const int32_t id = Arg_GetInt32(args, 1);
    // Kept as a number because the removals below can destroy the layer, after which the pointer
    // must not be used.
    const int32_t layerId = layer->id;
    // In the running room the live instance is moved. In any other room only the element that
    // records the instance's id is moved, and no live instance is looked up.
    if (room == Run_Room()) {
        CInstance* in = Instance_FindById(id);
        if (in == nullptr) {
            Error_Report("layer_add_instance() - could not find specified instance", false);
            return;
        }
        // Taken off its old layer first, so that the instance never stands on two layers at once.
        Layer_RemoveInstance(room, in);
        // Taking the instance off may have destroyed this very layer (a
        // dynamic layer it was alone on): it is then put on the layer of
        // its depth as any new instance is.
        CRoomLayer* still = Layer_FindById(room, layerId);
        if (still != nullptr) {
            Layer_AddInstanceToLayer(room, still, in);
        } else {
            Layer_AddInstance(room, in);
        }
        return;
    }
    // -1 means that no layer of this room lists the id yet, and there is nothing to take off.
    const int32_t present = Layer_GetInstanceLayerId(room, id);
    if (present != -1) {
        CRoomLayer* old = Layer_FindById(room, present);
        Layer_RemoveInstanceElement(room, old, id);
        // The same rule as in ElementDestroy: a dynamic layer goes with its last element, here the
        // one just removed.
        if (old != nullptr && old->dynamic && old->elements.count == 0) Layer_Destroy(room, old->id);
    }
    // Looked up again by id, because the layer destroyed just above may have been the target
    // itself.
    CRoomLayer* target = Layer_FindById(room, layerId);
    if (target == nullptr) return;
    auto* e = static_cast<CLayerInstanceElement*>(Layer_NewElement(LAYER_ELEMENT_INSTANCE));
    e->instance_id = id;
    // There is no live instance to point to in a room that isn't running, so only the id is
    // recorded. Code that walks the elements has to allow for this null, as the loops in this
    // group do.
    e->instance = nullptr;
    // The id is assigned by hand because the element is attached with Layer_LinkElement and
    // doesn't pass through ElementAdd.
    e->id = Layer_NextElementId();
    Layer_LinkElement(room, target, e, false);
}

KK_BUILTIN(F_LayerHasInstance) {
    // The answer is 1 or -1, never 0: the preset stands for "no" as well as for a wrong count, an
    // unknown layer and an unknown instance.
    ElementReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "layer_has_instance() - wrong number of arguments")) return;
    CRoomLayer* layer = Layer_FromArgument(Layer_GetTargetRoom(), args, 0);
    if (layer == nullptr) {
        g_DebugConsole->Output("layer_has_instance() - could not find specified layer in current room\n");
        return;
    }
    const int32_t n = Arg_GetInt32(args, 1);
    // One argument serves two meanings: numbers below 100000 are taken as an object index, the
    // rest as an instance id. So 7 asks whether the layer holds an instance of object 7, and
    // 100007 asks about that single instance.
    if (n < 100000) {
        for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
            if (e->kind != LAYER_ELEMENT_INSTANCE) continue;
            const CInstance* in = static_cast<CLayerInstanceElement*>(e)->instance;
            if (in == nullptr) continue;
            const CObjectDef* object = Object_Find(in->objectIndex);
            // An instance also counts when its object descends from n: with object 7 a child of
            // object 3, asking for 3 finds instances of 7. The direct comparison comes first, so a
            // match doesn't depend on the object definition being found.
            if (in->objectIndex == n || (object != nullptr && object->HasAncestor(n))) {
                ElementReal(result, 1);
                return;
            }
        }
        return;
    }
    const CInstance* in = Instance_FindById(n);
    if (in == nullptr) {
        g_DebugConsole->Output("layer_has_instance() - could not find specified instance\n");
        return;
    }
    // Answered from the instance's own record without walking the layer. The flag has to be tested
    // as well, because layerId alone doesn't show that the instance is on a layer at present.
    if ((in->instanceFlags & INSTANCE_ON_LAYER) != 0 && in->layerId == layer->id) ElementReal(result, 1);
}

KK_BUILTIN(F_LayerInstanceGetInstance) {
    ElementReal(result, -4);
    if (!Layer_ArgCountIs(argc, 1, "layer_instance_get_instance() - wrong number of arguments")) return;
    // Returns the id stored in the element and doesn't go through the instance pointer, so it also
    // works for elements in rooms that aren't running. -4 stands for a wrong count and for a
    // missing element alike.
    if (const auto* e = ElementArg<CLayerInstanceElement>(args, 0, LAYER_ELEMENT_INSTANCE))
        ElementReal(result, e->instance_id);
}

KK_BUILTIN(F_LayerDestroyInstances) {
    ElementReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "layer_destroy_instances() - takes one argument")) return;
    CRoomData* room = Layer_GetTargetRoom();
    // The room is used directly in the look-ups of the loop below, so a missing one ends the call
    // quietly with -1.
    if (room == nullptr) return;
    CRoomLayer* layer = Layer_FromArgument(room, args, 0);
    if (layer == nullptr) {
        g_DebugConsole->Output("layer_destroy_instances() - can't find specified layer\n");
        return;
    }
    // The element to go on with is taken once a removal's Destroy and Clean
    // Up events have run, from the layer as they left it: what follows the
    // last element kept, or the layer's first element. Taken before, it
    // could be an element those events gave back to its pool and that now
    // stands on another layer, and an instance they put on this layer
    // would be passed by.
    const int32_t layerId = layer->id;
    CLayerElement* kept = nullptr;
    // The id is remembered beside the pointer because the pointer alone can't show whether the
    // element still exists: its memory may since have been given to another element.
    int32_t keptId = -1;
    // There is no step in the loop header, since each path through the body chooses the next
    // element itself.
    for (CLayerElement* e = layer->elements.first; e != nullptr;) {
        // Backgrounds, sprites, tiles and tilemaps stay on the layer. The latest one passed
        // becomes the anchor from which the walk goes on after a removal.
        if (e->kind != LAYER_ELEMENT_INSTANCE) {
            kept = e;
            keptId = e->id;
            e = e->next;
            continue;
        }
        CRoomLayer* at = nullptr;
        // Found again by id to learn which layer holds the element now; the removal is then made
        // on that layer. If the room no longer lists it, the walk just moves on.
        CLayerElement* found = Layer_FindElement(room, e->id, &at);
        if (found == nullptr || at == nullptr) {
            e = e->next;
            continue;
        }
        Layer_RemoveElementFromLayer(room, at, found, true);
        // The events may have destroyed the layer.
        if (Layer_FindById(room, layerId) != layer) return;
        // Or the element kept last: then the walk starts again from the
        // layer's first element, which passes over what it kept before.
        CRoomLayer* keptAt = nullptr;
        // The anchor holds only if its id still leads to the same element and that element is
        // still on this layer. An element destroyed and reused, or moved elsewhere, fails one of
        // the two tests.
        if (kept != nullptr && (Layer_FindElement(room, keptId, &keptAt) != kept || keptAt != layer)) kept = nullptr;
        // With a background B followed by instances 1 and 2, removing 1 leaves B as the anchor and
        // its next is 2; removing 2 makes the next null and ends the loop.
        e = kept != nullptr ? kept->next : layer->elements.first;
    }
}

// --- drawing tiles from a Draw event --------------------------------------------------------

float CallerDepth(CInstance* self) {
    return self != nullptr ? self->depth : 0.0f;
}

KK_BUILTIN(F_DrawTile) {
    ElementReal(result, -1);
    if (!Layer_ArgCountIs(argc, 5, "draw_tile() - wrong number of arguments")) return;
    const int32_t tileset = Arg_GetInt32(args, 0);
    TilesetInfo info;
    const LayerResourceHooks& hooks = Layer_ResourceHooks();
    // This hook supplies the tile count for the check below, while the drawing itself asks a
    // separate hook in TileDrawPrepare. Both have to know the tile set before anything appears.
    if (hooks.tileset == nullptr || !hooks.tileset(tileset, &info)) {
        g_DebugConsole->Output("draw_tile() - couldn't find specified tilemap\n");
        return;
    }
    const uint32_t cell = static_cast<uint32_t>(Arg_GetInt32(args, 1));
    // Only the 19 index bits are compared, so the turn bits can't make a cell look out of range.
    // Indices start at 0: in a set of 64 tiles, 63 is the last accepted and 64 is refused.
    if (static_cast<int32_t>(cell & 0x7FFFF) >= info.tileCount) {
        g_DebugConsole->Output("draw_tile() - tile index outside tile set count\n");
        return;
    }
    // One statement each: the order of a call's own arguments is the
    // compiler's, and a bad argument's error must name the first.
    const int32_t frame = Arg_GetInt32(args, 2);
    const float x = Arg_GetFloat(args, 3);
    const float y = Arg_GetFloat(args, 4);
    // The whole cell is passed on, turn bits included. Index 0 passes the check above but draws
    // nothing, because Tilemap_DrawTile treats it as empty.
    Tilemap_DrawTile(tileset, cell, frame, x, y, CallerDepth(self));
}

KK_BUILTIN(F_DrawTilemap) {
    ElementReal(result, -1);
    if (!Layer_ArgCountIs(argc, 3, "draw_tilemap() - wrong number of arguments")) return;
    auto* map = ElementArg<CLayerTilemapElement>(args, 0, LAYER_ELEMENT_TILEMAP);
    // An id of another kind, such as a tile element, ends here too, with a console message and no
    // error.
    if (map == nullptr) {
        g_DebugConsole->Output("draw_tilemap() - couldn't find specified tilemap\n");
        return;
    }
    // Tilemap_Draw would return without a word for a map that has no cells, so the case is
    // reported here first, as a non-fatal error.
    if (map->tiles == nullptr) {
        Error_Report("draw_tilemap() - tilemap element corrupted", false);
        return;
    }
    const float x = Arg_GetFloat(args, 1);
    const float y = Arg_GetFloat(args, 2);
    // The null layer makes Tilemap_Draw use this x, y and depth in place of the tilemap's own
    // position. The cells are still limited to the room's cull rectangle.
    Tilemap_Draw(Room_CullRect(), nullptr, map, x, y, CallerDepth(self));
}

} // namespace

// Returns the table and writes its length to `count`, which must not be null. The table is static,
// so the pointer stays valid until the program ends.
const LayerBuiltinEntry* Layer_ElementBuiltins(size_t* count) {
    // Each row holds the script name, the function and the argument count. The count has to agree
    // with the one the function checks; layer_tile_exists, which takes one or two, is listed with
    // 2. Some functions appear more than once: the three destroy names share
    // F_LayerElementDestroy, and layer_background_change does the same as layer_background_sprite.
    static const LayerBuiltinEntry kElementEntries[] = {
        {"layer_background_get_id", F_LayerBackgroundGetId, 1},
        {"layer_background_exists", F_LayerBackgroundExists, 2},
        {"layer_background_create", F_LayerBackgroundCreate, 2},
        {"layer_background_destroy", F_LayerElementDestroy, 1},
        {"layer_background_visible", F_LayerBackgroundVisible, 2},
        {"layer_background_htiled", F_LayerBackgroundHtiled, 2},
        {"layer_background_vtiled", F_LayerBackgroundVtiled, 2},
        {"layer_background_stretch", F_LayerBackgroundStretch, 2},
        {"layer_background_xscale", F_LayerBackgroundXscale, 2},
        {"layer_background_yscale", F_LayerBackgroundYscale, 2},
        {"layer_background_blend", F_LayerBackgroundBlend, 2},
        {"layer_background_alpha", F_LayerBackgroundAlpha, 2},
        {"layer_background_index", F_LayerBackgroundIndex, 2},
        {"layer_background_speed", F_LayerBackgroundSpeed, 2},
        {"layer_background_sprite", F_LayerBackgroundSprite, 2},
        {"layer_background_change", F_LayerBackgroundSprite, 2},
        {"layer_background_get_visible", F_LayerBackgroundGetVisible, 1},
        {"layer_background_get_htiled", F_LayerBackgroundGetHtiled, 1},
        {"layer_background_get_vtiled", F_LayerBackgroundGetVtiled, 1},
        {"layer_background_get_stretch", F_LayerBackgroundGetStretch, 1},
        {"layer_background_get_xscale", F_LayerBackgroundGetXscale, 1},
        {"layer_background_get_yscale", F_LayerBackgroundGetYscale, 1},
        {"layer_background_get_blend", F_LayerBackgroundGetBlend, 1},
        {"layer_background_get_alpha", F_LayerBackgroundGetAlpha, 1},
        {"layer_background_get_index", F_LayerBackgroundGetIndex, 1},
        {"layer_background_get_speed", F_LayerBackgroundGetSpeed, 1},
        {"layer_background_get_sprite", F_LayerBackgroundGetSprite, 1},
        {"layer_sprite_get_id", F_LayerSpriteGetId, 2},
        {"layer_sprite_exists", F_LayerSpriteExists, 2},
        {"layer_sprite_create", F_LayerSpriteCreate, 4},
        {"layer_sprite_destroy", F_LayerElementDestroy, 1},
        {"layer_sprite_change", F_LayerSpriteChange, 2},
        {"layer_sprite_index", F_LayerSpriteIndex, 2},
        {"layer_sprite_speed", F_LayerSpriteSpeed, 2},
        {"layer_sprite_xscale", F_LayerSpriteXscale, 2},
        {"layer_sprite_yscale", F_LayerSpriteYscale, 2},
        {"layer_sprite_angle", F_LayerSpriteAngle, 2},
        {"layer_sprite_blend", F_LayerSpriteBlend, 2},
        {"layer_sprite_alpha", F_LayerSpriteAlpha, 2},
        {"layer_sprite_x", F_LayerSpriteX, 2},
        {"layer_sprite_y", F_LayerSpriteY, 2},
        {"layer_sprite_get_sprite", F_LayerSpriteGetSprite, 1},
        {"layer_sprite_get_index", F_LayerSpriteGetIndex, 1},
        {"layer_sprite_get_speed", F_LayerSpriteGetSpeed, 1},
        {"layer_sprite_get_xscale", F_LayerSpriteGetXscale, 1},
        {"layer_sprite_get_yscale", F_LayerSpriteGetYscale, 1},
        {"layer_sprite_get_angle", F_LayerSpriteGetAngle, 1},
        {"layer_sprite_get_blend", F_LayerSpriteGetBlend, 1},
        {"layer_sprite_get_alpha", F_LayerSpriteGetAlpha, 1},
        {"layer_sprite_get_x", F_LayerSpriteGetX, 1},
        {"layer_sprite_get_y", F_LayerSpriteGetY, 1},
        {"layer_tile_create", F_LayerTileCreate, 8},
        {"layer_tile_destroy", F_LayerElementDestroy, 1},
        {"layer_tile_exists", F_LayerTileExists, 2},
        {"layer_tile_change", F_LayerTileChange, 2},
        {"layer_tile_x", F_LayerTileX, 2},
        {"layer_tile_y", F_LayerTileY, 2},
        {"layer_tile_xscale", F_LayerTileXscale, 2},
        {"layer_tile_yscale", F_LayerTileYscale, 2},
        {"layer_tile_blend", F_LayerTileBlend, 2},
        {"layer_tile_alpha", F_LayerTileAlpha, 2},
        {"layer_tile_visible", F_LayerTileVisible, 2},
        {"layer_tile_region", F_LayerTileRegion, 5},
        {"layer_tile_get_sprite", F_LayerTileGetSprite, 1},
        {"layer_tile_get_x", F_LayerTileGetX, 1},
        {"layer_tile_get_y", F_LayerTileGetY, 1},
        {"layer_tile_get_xscale", F_LayerTileGetXscale, 1},
        {"layer_tile_get_yscale", F_LayerTileGetYscale, 1},
        {"layer_tile_get_blend", F_LayerTileGetBlend, 1},
        {"layer_tile_get_alpha", F_LayerTileGetAlpha, 1},
        {"layer_tile_get_visible", F_LayerTileGetVisible, 1},
        {"layer_tile_get_region", F_LayerTileGetRegion, 1},
        {"instance_activate_layer", F_InstanceActivateLayer, 1},
        {"instance_deactivate_layer", F_InstanceDeactivateLayer, 1},
        {"layer_add_instance", F_LayerAddInstance, 2},
        {"layer_has_instance", F_LayerHasInstance, 2},
        {"layer_instance_get_instance", F_LayerInstanceGetInstance, 1},
        {"layer_destroy_instances", F_LayerDestroyInstances, 1},
        {"draw_tile", F_DrawTile, 5},
        {"draw_tilemap", F_DrawTilemap, 3},
    };
    *count = sizeof kElementEntries / sizeof kElementEntries[0];
    return kElementEntries;
}
