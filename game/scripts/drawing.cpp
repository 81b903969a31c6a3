// Drawing and animation scripts: the table-driven pose animator, window
// frames drawn from a sprite cut into 3 x 3 cells, and the one-shot sprite
// queue of the effect drawer.
#include <cmath>
#include <utility>

#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::drawing {

using namespace game::scripts;

constexpr double kWhite = 16777215;

// The rows of a pose table (asked with self as other).
int32_t Rows(Ev& e, const ScriptValue& table) {
    if (table.Kind() != VALUE_ARRAY) return 0;
    const Ev asSelf(e.self, e.self);
    return static_cast<int32_t>(Num(asSelf.call(fn_array_height_2d, table)));
}

ScriptValue Cell(Ev& e, const VarCell& table, int32_t row, int32_t column) {
    return e[table][row * ARRAY_INDEX_ROW_STRIDE + column];
}

// The nine pieces of a window frame: the script's sprite and corners
// (arguments 0 to 4), drawn from frame `frame` of the sprite.
template <typename Frame, typename Alpha>
void NineSlice(Ev& e, int argc, ScriptValue** args, const Frame& frame, const Alpha& alpha) {
    const ScriptValue sprite = Arg(argc, args, 0);
    const double x1 = Num(Arg(argc, args, 1)), y1 = Num(Arg(argc, args, 2));
    const double x2 = Num(Arg(argc, args, 3)), y2 = Num(Arg(argc, args, 4));
    const double cw = Num(e.call(fn_sprite_get_width, sprite)) / 3;
    const double ch = Num(e.call(fn_sprite_get_height, sprite)) / 3;
    const double w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
    const double sx = (w - 2 * cw) / cw, sy = (h - 2 * ch) / ch;
    struct Piece {
        double left, top, x, y, xscale, yscale;
    };
    const Piece pieces[] = {
        {0, 0, x1, y1, 1, 1},
        {cw, 0, x1 + cw, y1, sx, 1},
        {2 * cw, 0, x2 - cw, y1, 1, 1},
        {0, ch, x1, y1 + ch, 1, sy},
        {cw, ch, x1 + cw, y1 + ch, sx, sy},
        {2 * cw, ch, x2 - cw, y1 + ch, 1, sy},
        {0, 2 * ch, x1, y2 - ch, 1, 1},
        {cw, 2 * ch, x1 + cw, y2 - ch, sx, 1},
        {2 * cw, 2 * ch, x2 - cw, y2 - ch, 1, 1},
    };
    for (const Piece& p : pieces)
        e.call(fn_draw_sprite_part_ext, sprite, frame, p.left, p.top, cw, ch, p.x, p.y, p.xscale, p.yscale,
               kWhite, alpha);
}

} // namespace game::scripts::drawing

// Plays the pose asked for in sprite_anim: switches sprite, runs the frames
// at the pose's speed, loops from its loop-back frame and chains one-shot
// poses to their follow-up. Speed mode 0 follows slow motion.
ScriptValue& vsl_Script_cnc_animation(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                      ScriptValue** args) {
    using namespace game::scripts::drawing;
    Script e(self, other, __func__);
    const double mode = Num(Arg(argc, args, 0));
    e.line(1);
    if (Ge(e[bv_image_index], e[bv_image_number] - 1)) {
        const int32_t rows = Rows(e, e[animchan]);
        for (int32_t i = 0; i < rows; ++i) {
            if (Equal(Cell(e, animchan, i, 0), e[anim])) {
                e[bv_image_index] = 0;
                e[sprite_anim] = Cell(e, animchan, i, 1);
            }
        }
    }
    e.line(2);
    if (!Equal(e[anim], e[sprite_anim])) {
        const bool keep = Truthy(e[anim_frame_con]);
        e[animbool] = 0;
        e[bv_sprite_index] = e[sprite_anim];
        if (!keep) e[bv_image_index] = 0;
        e[anim] = e[sprite_anim];
        const int32_t rows = Rows(e, e[animloop]);
        for (int32_t i = 0; i < rows; ++i) {
            if (Equal(Cell(e, animloop, i, 0), e[anim])) {
                e[animbool] = 1;
                e[temp_anim] = e[anim];
                e[anim_speed] = Cell(e, animloop, i, 2);
                e[anim_point] = Cell(e, animloop, i, 1);
                if (!keep) e[anim_count] = 0;
            }
        }
    }
    e.line(3);
    e[anim_frame_con] = 0;
    e.line(4);
    if (Eq(e[animbool], 1)) {
        double advance = e[anim_speed];
        if (Eq(mode, 0)) advance *= global[slow_speed];
        const double count = e[anim_count] + advance;
        e[anim_count] = count;
        e[bv_image_index] = count / 60;
        if (Ge(count / 60, e[bv_image_number] - 0.5)) e[anim_count] = e[anim_point] * 60;
    }
    return result;
}

// A window frame of any size from frame 0 of a 3 x 3 sprite.
ScriptValue& vsl_Script_draw_nineslice(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                       ScriptValue** args) {
    using namespace game::scripts::drawing;
    Script e(self, other, __func__);
    NineSlice(e, argc, args, 0, 1);
    return result;
}

// The same with a chosen frame and alpha.
ScriptValue& vsl_Script_draw_nineslice_ext(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                           ScriptValue** args) {
    using namespace game::scripts::drawing;
    Script e(self, other, __func__);
    NineSlice(e, argc, args, Arg(argc, args, 5), Arg(argc, args, 6));
    return result;
}

// Queues a one-shot sprite into the effect drawer's lists (at the front or
// the end).
ScriptValue& vsl_Script_onetime_sprite(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                       ScriptValue** args) {
    using namespace game::scripts::drawing;
    Script e(self, other, __func__);
    if (!Exists(self, obj_effect_draw)) return result;
    const bool front = Truthy(Arg(argc, args, 9));
    const std::pair<const VarCell*, game::Value> entries[] = {
        {&draw_listx, Arg(argc, args, 2)},
        {&draw_listy, Arg(argc, args, 3)},
        {&draw_lists, Arg(argc, args, 0)},
        {&draw_listi, Num(Arg(argc, args, 1)) * 0.01},
        {&draw_listc, 0},
        {&draw_listxs, Arg(argc, args, 4)},
        {&draw_listys, Arg(argc, args, 5)},
        {&draw_listro, Arg(argc, args, 6)},
        {&draw_listco, Arg(argc, args, 7)},
        {&draw_listal, Arg(argc, args, 8)},
    };
    for (const auto& [list, value] : entries) {
        const ScriptValue id = e.of(obj_effect_draw)[*list];
        if (front) {
            e.call(fn_ds_list_insert, id, 0, value);
        } else {
            e.call(fn_ds_list_add, id, value);
        }
    }
    return result;
}

// Kept in the library; it does nothing.
ScriptValue& vsl_Script_map_sprite_change(CInstance* self, CInstance* other, ScriptValue& result, int,
                                          ScriptValue**) {
    using namespace game::scripts::drawing;
    Script e(self, other, __func__);
    return result;
}
