// The level collision test and the instance-list collision scripts: the
// terrain question every moving object asks before it moves, lands or
// turns, answered from the solid objects first and then from the stage's
// collision tile layer.
#include <array>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/Base/Console.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Layer_Main.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::level_collision {

using namespace game::scripts;

// The shapes of the collision cells by tile value (already reduced by 32),
// on the cell-local point (dx, dy): solid below a floor line dy = c + k dx,
// above a ceiling line, between two parallel lines (c to c2), or right or
// left of the middle. Every bound is the runtime's comparison, so a point
// on a slope line is solid.
enum class TileRule { Empty, Full, Floor, Ceiling, Band, Right, Left };
struct TileShape {
    TileRule rule;
    double c, k, c2;
};
constexpr TileShape kTileShapes[] = {
    {TileRule::Empty, 0, 0, 0},      // 0 empty
    {TileRule::Full, 0, 0, 0},       // 1 solid
    {TileRule::Floor, 0, 0.5, 0},    // 2 floors sloping half a pixel a pixel
    {TileRule::Floor, 16, 0.5, 0},   // 3
    {TileRule::Floor, 32, -0.5, 0},  // 4
    {TileRule::Floor, 16, -0.5, 0},  // 5
    {TileRule::Floor, 0, 1, 0},      // 6 floors sloping a pixel a pixel
    {TileRule::Floor, 32, -1, 0},    // 7
    {TileRule::Floor, 0, 0.25, 0},   // 8 floors sloping a quarter pixel a pixel
    {TileRule::Floor, 8, 0.25, 0},   // 9
    {TileRule::Floor, 16, 0.25, 0},  // 10
    {TileRule::Floor, 24, 0.25, 0},  // 11
    {TileRule::Floor, 32, -0.25, 0}, // 12
    {TileRule::Floor, 24, -0.25, 0}, // 13
    {TileRule::Floor, 16, -0.25, 0}, // 14
    {TileRule::Floor, 8, -0.25, 0},  // 15
    {TileRule::Floor, 16, 0, 0},     // 16 flat floors
    {TileRule::Floor, 8, 0, 0},      // 17
    {TileRule::Ceiling, 16, 0, 0},   // 18 ceilings
    {TileRule::Ceiling, 32, -1, 0},  // 19
    {TileRule::Ceiling, 0, 1, 0},    // 20
    {TileRule::Band, 0, 1, 16},      // 21 diagonal bands 16 pixels high
    {TileRule::Band, 32, -1, 48},    // 22
    {TileRule::Ceiling, -16, 1, 0},  // 23 ceilings
    {TileRule::Ceiling, 16, -1, 0},  // 24
    {TileRule::Right, 0, 0, 0},      // 25 the right half
    {TileRule::Left, 0, 0, 0},       // 26 the left half
    {TileRule::Floor, 48, -1, 0},    // 27 floors sloping a pixel a pixel, from the corners
    {TileRule::Floor, 16, 1, 0},     // 28
    {TileRule::Floor, 16, -1, 0},    // 29
    {TileRule::Floor, -16, 1, 0},    // 30
};
static_assert(std::size(kTileShapes) == 31, "one shape for each tile value 0 to 30");

// Is the cell-local point (dx, dy) solid for tile value t, 0 to 30?
bool TileSolid(int64_t t, double dx, double dy) {
    const TileShape& shape = kTileShapes[t];
    switch (shape.rule) {
    case TileRule::Full:
        return true;
    case TileRule::Floor:
        return Ge(dy, shape.c + shape.k * dx);
    case TileRule::Ceiling:
        return Le(dy, shape.c + shape.k * dx);
    case TileRule::Band:
        return Ge(dy, shape.c + shape.k * dx) && Lt(dy, shape.c2 + shape.k * dx);
    case TileRule::Right:
        return Ge(dx, 16);
    case TileRule::Left:
        return Le(dx, 16);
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

// Element k of the kind list, read in place (no copy of the list); null
// past its end.
const ScriptValue* KindAt(const ScriptValue& kinds, int32_t k) {
    return ScriptArray_ElementForRead(const_cast<ScriptValue*>(&kinds), k);
}

// The broad test before the solid objects' own: does the bounding box of
// any instance of a listed kind (the caller left out) hold the point? It
// only spares the per-kind tests, so asking just the kinds that have
// instances gives the answers of a test over every instance of the room
// without walking them all on every call.
bool SolidKindNear(Ev& e, const ScriptValue& px, const ScriptValue& py, const ScriptValue& kinds,
                   int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        const ScriptValue* element = KindAt(kinds, k);
        if (element == nullptr) continue;
        const ScriptValue kind = *element;
        const CObjectDef* def = Object_Find(IdOf(kind));
        if (def == nullptr || def->instances_all.count == 0) continue;
        if (IdOf(e.call(fn_collision_point, px, py, kind, 0, 1)) != kNoOne) return true;
    }
    return false;
}

// The list scripts' one algorithm: every instance of obj that the engine's
// query of the shape finds when asked about that instance alone.
template <typename Query> ScriptValue GatherList(Ev& e, const ScriptValue& obj, bool notme, Query query) {
    CValue list = e.call(fn_ds_list_create);
    const int32_t me = e.self != nullptr ? e.self->id : kNoOne;
    CInstance* walker = e.self;
    CInstance* walkerOther = e.other;
    for (CWith with(walker, walkerOther, IdOf(obj)); with.Next();) {
        if (notme && walker->id == me) continue;
        const ScriptValue found = query(walker->id);
        if (IdOf(found) != kNoOne) e.call(fn_ds_list_add, list, walker->id);
    }
    if (Num(e.call(fn_ds_list_size, list)) == 0) {
        e.call(fn_ds_list_destroy, list);
        Answer(list, kNoOne);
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
                      [&](int32_t id) { return e.call(query, shape[K]..., id, prec, 0); });
}

} // namespace game::scripts::level_collision

namespace game {

bool LevelTileSolid(int64_t value, double dx, double dy) {
    if (value >= 32) value -= 32;
    return value >= 0 && value <= 30 && scripts::level_collision::TileSolid(value, dx, dy);
}

} // namespace game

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
            const ScriptValue* element = KindAt(kinds, k);
            if (element == nullptr) continue;
            const ScriptValue kind = *element;
            if (IdOf(e.call(fn_collision_point, px, py, kind, 1, 1)) == kNoOne) continue;
            const CValue list = e.script(vsl_Script_collision_p, px, py, kind, 1, 1);
            if (IdOf(list) == kNoOne) continue;
            const int32_t n = static_cast<int32_t>(Num(e.call(fn_ds_list_size, list)));
            for (int32_t i = 0; i < n; ++i) {
                const int32_t hit = IdOf(e.call(fn_ds_list_find_value, list, i));
                if (HasVariable(self, hit, "bounding_arrow_on") && e.of(hit)[bounding_arrow_on]) answer = 2;
                if (!HasVariable(self, hit, "collision_on") || e.of(hit)[collision_on]) {
                    e.call(fn_ds_list_destroy, list);
                    return Answer(result, answer);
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
    return Answer(result, whole && TileSolid(static_cast<int64_t>(t), dx, dy) ? 1 : 0);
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
    const CValue tiles = e.call(fn_layer_tilemap_get_id, "collision_map");
    for (CWith with(e.self, e.other, obj_collision_one_ob); with.Next();)
        e.call(fn_instance_destroy, e.self->id, 0);
    e.line(2);
    int32_t i = 0, j = 0;
    for (int32_t k = 0; k <= 25; ++k) {
        const CValue cx = e.call(fn_round, (x - 80 + 32 * i) / 32) * 32;
        const CValue cy = e.call(fn_round, (y - 80 + 32 * j) / 32) * 32;
        const CValue t = e.call(fn_tilemap_get_at_pixel, tiles, cx, cy);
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
