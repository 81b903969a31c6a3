// The level collision test and the instance-list collision scripts: the
// terrain question every moving object asks before it moves, lands or
// turns, answered from the solid objects first and then from the stage's
// collision tile layer.
#include <array>
#include <cmath>
#include <utility>

#include "Files/Base/Console.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Manager.h"
#include "Files/Room/Layer_Main.h"
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::level_collision {

using namespace game::scripts;

// The shape of a collision cell: is the cell-local point (dx, dy) solid for
// tile value t (already reduced by 32)? Every bound is the runtime's
// comparison, so a point on a slope line is solid.
bool TileSolid(int64_t t, double dx, double dy) {
    switch (t) {
    case 1:
        return true;
    case 2:
        return Ge(dy, dx / 2);
    case 3:
        return Ge(dy, 16 + dx / 2);
    case 4:
        return Ge(dy, 32 - dx / 2);
    case 5:
        return Ge(dy, 16 - dx / 2);
    case 6:
        return Ge(dy, dx);
    case 7:
        return Ge(dy, 32 - dx);
    case 8:
        return Ge(dy, dx / 4);
    case 9:
        return Ge(dy, 8 + dx / 4);
    case 10:
        return Ge(dy, 16 + dx / 4);
    case 11:
        return Ge(dy, 24 + dx / 4);
    case 12:
        return Ge(dy, 32 - dx / 4);
    case 13:
        return Ge(dy, 24 - dx / 4);
    case 14:
        return Ge(dy, 16 - dx / 4);
    case 15:
        return Ge(dy, 8 - dx / 4);
    case 16:
        return Ge(dy, 16);
    case 17:
        return Ge(dy, 8);
    case 18:
        return Le(dy, 16);
    case 19:
        return Le(dy, 32 - dx);
    case 20:
        return Le(dy, dx);
    case 21:
        return Le(dx, dy) && Lt(dy, dx + 16);
    case 22:
        return Le(32 - dx, dy) && Lt(dy, 48 - dx);
    case 23:
        return Le(dy, dx - 16);
    case 24:
        return Le(dy, 16 - dx);
    case 25:
        return Ge(dx, 16);
    case 26:
        return Le(dx, 16);
    case 27:
        return Ge(dy, 48 - dx);
    case 28:
        return Ge(dy, dx + 16);
    case 29:
        return Ge(dy, 16 - dx);
    case 30:
        return Ge(dy, dx - 16);
    default:
        return false;
    }
}

// tilemap_get_at_pixel(collision_Tiles, x, y), read straight from the
// room's tile layer: the element is found by id (the room keeps the last
// one found), the cell is addressed in single precision as the built-in
// does. Anything unusual (no tile set, no cells) goes through the built-in
// itself so that its reports stay the same.
double TileValue(Ev& e, double x, double y) {
    const ScriptValue tiles = e[collision_Tiles];
    const ValueKind kind = tiles.Kind();
    // An instance that never took the layer's tilemap gets no tile hits,
    // as one whose tilemap is gone.
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64) {
        g_DebugConsole->Output("tilemap_get_at_pixel() - couldn't find specified tilemap\n");
        return -1;
    }
    {
        CLayerElement* element =
            Layer_FindElement(Layer_GetTargetRoom(), ScriptValue_ToInt32(&tiles), nullptr);
        if (element == nullptr || element->kind != LAYER_ELEMENT_TILEMAP) {
            g_DebugConsole->Output("tilemap_get_at_pixel() - couldn't find specified tilemap\n");
            return -1;
        }
        const auto* t = static_cast<const CLayerTilemapElement*>(element);
        TilesetInfo info;
        const LayerResourceHooks& hooks = Layer_ResourceHooks();
        if (t->tiles != nullptr && hooks.tileset != nullptr && hooks.tileset(t->tileset, &info) &&
            info.tileWidth > 0 && info.tileHeight > 0) {
            const float px = static_cast<float>(x) - (t->x + (t->layer != nullptr ? t->layer->x : 0.0f));
            const float py = static_cast<float>(y) - (t->y + (t->layer != nullptr ? t->layer->y : 0.0f));
            if (px < 0.0f || px >= static_cast<float>(t->width * info.tileWidth) || py < 0.0f ||
                py >= static_cast<float>(t->height * info.tileHeight))
                return -1;
            int32_t column =
                static_cast<int32_t>(std::floor(px * (1.0f / static_cast<float>(info.tileWidth))));
            int32_t row = static_cast<int32_t>(std::floor(py * (1.0f / static_cast<float>(info.tileHeight))));
            if (column > t->width - 1) column = t->width - 1;
            if (row > t->height - 1) row = t->height - 1;
            return t->Cell(static_cast<int64_t>(row) * t->width + column);
        }
    }
    return Num(e.call(fn_tilemap_get_at_pixel, tiles, x, y));
}

// Element k of the kind list, read in place (no copy of the list).
ScriptValue KindAt(const ScriptValue& kinds, int32_t k) {
    const ScriptValue* element = ScriptArray_ElementForRead(const_cast<ScriptValue*>(&kinds), k);
    return element != nullptr ? *element : Real(kNoOne);
}

// The broad test before the solid objects' own: does the bounding box of
// any instance of a listed kind (the caller left out) hold the point? It
// only spares the per-kind tests, so asking just the kinds that have
// instances gives the answers of a test over every instance of the room
// without walking them all on every call.
bool SolidKindNear(Ev& e, const ScriptValue& px, const ScriptValue& py, const ScriptValue& kinds,
                   int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        const ScriptValue kind = KindAt(kinds, k);
        const CObjectDef* def = Object_Find(IdOf(kind));
        if (def == nullptr || def->instances_all.count == 0) continue;
        if (IdOf(e.call(fn_collision_point, px, py, kind, 0, 1)) != kNoOne) return true;
    }
    return false;
}

// The list scripts' one algorithm: every instance of obj that the engine's
// query of the shape finds when asked about that instance alone.
template <typename Query> ScriptValue GatherList(Ev& e, const ScriptValue& obj, bool notme, Query query) {
    ScriptValue list = e.call(fn_ds_list_create);
    const int32_t me = e.self != nullptr ? e.self->id : kNoOne;
    CInstance* walker = e.self;
    CInstance* walkerOther = e.other;
    for (CWith with(walker, walkerOther, IdOf(obj)); with.Next();) {
        if (notme && walker->id == me) continue;
        const ScriptValue found = query(Real(walker->id));
        if (IdOf(found) != kNoOne) e.call(fn_ds_list_add, list, walker->id);
    }
    if (Num(e.call(fn_ds_list_size, list)) == 0) {
        e.call(fn_ds_list_destroy, list);
        return Real(kNoOne);
    }
    return list;
}

// A list script's answer: the shape's arguments (0 to n - 1) for its
// built-in, then the kind, the precision and notme.
template <size_t... K>
ScriptValue ShapeList(Ev& e, const BuiltinCell& query, int argc, ScriptValue** args,
                      std::index_sequence<K...>) {
    constexpr int n = static_cast<int>(sizeof...(K));
    const std::array<ScriptValue, sizeof...(K)> shape{Arg(argc, args, static_cast<int>(K))...};
    const ScriptValue prec = Arg(argc, args, n + 1);
    return GatherList(e, Arg(argc, args, n), Truthy(Arg(argc, args, n + 2)),
                      [&](const ScriptValue& id) { return e.call(query, shape[K]..., id, prec, 0); });
}

} // namespace game::scripts::level_collision

// Is this room pixel solid? 0 free, 1 solid, 2 solid and the thing hit
// makes arrows bounce. Solid objects first, then the collision tile layer.
ScriptValue& vsl_Script_TestCollision(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                      ScriptValue** args) {
    using namespace game::scripts::level_collision;
    Script e(self, other, __func__);
    const ScriptValue px = Arg(argc, args, 0);
    const ScriptValue py = Arg(argc, args, 1);
    e.line(1);
    double answer = 1;
    const bool scrolling = Exists(self, obj_scroll);
    const ScriptValue kinds =
        scrolling ? e.of(obj_scroll)[collision_temp].value() : global[collision_array].value();
    const int32_t count = static_cast<int32_t>(Num(e.call(fn_array_length_1d, kinds)));
    e.line(2);
    if (SolidKindNear(e, px, py, kinds, count)) {
        for (int32_t k = 0; k < count; ++k) {
            e.line(3);
            const ScriptValue kind = KindAt(kinds, k);
            if (IdOf(e.call(fn_collision_point, px, py, kind, 1, 1)) == kNoOne) continue;
            const ScriptValue list = e.script(vsl_Script_collision_p, px, py, kind, 1, 1);
            if (IdOf(list) == kNoOne) continue;
            const int32_t n = static_cast<int32_t>(Num(e.call(fn_ds_list_size, list)));
            for (int32_t i = 0; i < n; ++i) {
                const int32_t hit = IdOf(e.call(fn_ds_list_find_value, list, i));
                if (HasVariable(self, hit, "bounding_arrow_on") && e.of(hit)[bounding_arrow_on]) answer = 2;
                if (!HasVariable(self, hit, "collision_on") || e.of(hit)[collision_on]) {
                    e.call(fn_ds_list_destroy, list);
                    ScriptValue_SetReal(&result, answer);
                    return result;
                }
            }
            e.call(fn_ds_list_destroy, list);
        }
    }
    e.line(4);
    const double x = Num(px), y = Num(py);
    double t = TileValue(e, x, y);
    if (Ge(t, 32)) t -= 32;
    const double dx = x - 32 * std::floor(x / 32);
    const double dy = y - 32 * std::floor(y / 32);
    const bool whole = t == std::floor(t) && t >= 0 && t <= 30;
    ScriptValue_SetReal(&result, whole && TileSolid(static_cast<int64_t>(t), dx, dy) ? 1 : 0);
    return result;
}

// The list scripts: every instance of a kind that the shape's built-in
// finds, as a list (noone when there is none; the caller destroys the
// list). Their arguments are the shape's, then the kind, the precision and
// notme.
#define KK_LIST_SCRIPT(name, query, shapeArgs)                                                               \
    ScriptValue& vsl_Script_##name(CInstance* self, CInstance* other, ScriptValue& result, int argc,         \
                                   ScriptValue** args) {                                                     \
        using namespace game::scripts::level_collision;                                                      \
        Script e(self, other, __func__);                                                                     \
        result = ShapeList(e, query, argc, args, std::make_index_sequence<shapeArgs>());                     \
        return result;                                                                                       \
    }

// The point x, y.
KK_LIST_SCRIPT(collision_p, fn_collision_point, 2)
// The rectangle x1, y1, x2, y2.
KK_LIST_SCRIPT(collision_r, fn_collision_rectangle, 4)
// The circle x, y, r.
KK_LIST_SCRIPT(collision_c, fn_collision_circle, 3)
// The line segment x1, y1, x2, y2.
KK_LIST_SCRIPT(collision_l, fn_collision_line, 4)

#undef KK_LIST_SCRIPT

// Developer aid: marks the collision tiles of the 5 x 5 cells around the
// point (and one cell more) with marker objects showing the tile value.
ScriptValue& vsl_Script_TestCollision2(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                       ScriptValue** args) {
    using namespace game::scripts::level_collision;
    Script e(self, other, __func__);
    const double x = Num(Arg(argc, args, 0)), y = Num(Arg(argc, args, 1));
    e.line(1);
    const ScriptValue tiles = e.call(fn_layer_tilemap_get_id, "collision_map");
    for (CWith with(e.self, e.other, obj_collision_one_ob); with.Next();)
        e.call(fn_instance_destroy, e.self->id, 0);
    e.line(2);
    int32_t i = 0, j = 0;
    for (int32_t k = 0; k <= 25; ++k) {
        const ScriptValue cx = e.call(fn_round, (x - 80 + 32 * i) / 32) * 32;
        const ScriptValue cy = e.call(fn_round, (y - 80 + 32 * j) / 32) * 32;
        const ScriptValue t = e.call(fn_tilemap_get_at_pixel, tiles, cx, cy);
        if (!Eq(Num(t), 0) && IdOf(e.call(fn_collision_rectangle, cx, cy, cx + 32, cy + 32,
                                          obj_collision_one_ob, 0, 1)) == kNoOne) {
            const int32_t made = IdOf(e.call(fn_instance_create_depth, cx, cy, 0, obj_collision_one_ob));
            e.of(made)[bv_image_index] = t;
        }
        i += 1;
        if (i == 5) {
            j += 1;
            i = 0;
        }
    }
    return result;
}
