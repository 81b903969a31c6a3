// gimmick_shutter, a gate hanging on a rope that runs from its anchor over
// straight segments (`rope_array`) to an end piece or a fixed end. An arrow
// that crosses the rope cuts it: the gate drops 97 px in 20 steps and
// shakes the screen as it lands, the end piece falls, and the cut is kept
// for the run (the gate's id in `extra_array_A`), so the gate is down
// whenever its room is entered again. Its Draw draws the rope and pulls the
// two cut pieces in until they coil up.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;

namespace game::gimmicks::gimmick_shutter {

game::Var array_len("array_len"), end_array_len("end_array_len"), rope_len("rope_len"),
    end_rope_len("end_rope_len"), rope_long("rope_long"), end_rope_long("end_rope_long"),
    open_count("open_count"), endob_temp_x("endob_temp_x"), endob_temp_y("endob_temp_y"), end_on("end_on"),
    rope_rot("rope_rot"), rope_rot2("rope_rot2"), not_ob_shake("not_ob_shake"), anim_mode("anim_mode"),
    end_anim_mode("end_anim_mode"), save_data_end("save_data_end"), landing("landing");

constexpr double kRopeBody = Rgb(161, 134, 97);
constexpr double kRopeMark = Rgb(73, 49, 29);

double SegmentDx(Ev& e, int32_t i) {
    return e[rope_array][2 * i];
}
double SegmentDy(Ev& e, int32_t i) {
    return e[rope_array][2 * i + 1];
}
// Half the rope array's length: the number of segments.
double Segments(Ev& e) {
    return Num(e.call(fn_array_length_1d, e[rope_array])) / 2;
}
bool ArrowOn(Ev& e, double x1, double y1, double x2, double y2) {
    return IdOf(e.call(fn_collision_line, x1, y1, x2, y2, obj_bounding_arrow, 1, 0)) != kNoOne;
}
// The end piece named in `end_ob` when it exists, else -1.
int32_t GsEndPiece(Ev& e) {
    return Linked(e);
}
// The drop's offset from the anchor: 97 px along a quarter cosine.
double Drop(Ev& e) {
    return 97 * (1 - cos360(e, e[open_count]));
}

// The cut of segment i starting at (px, py): the gate opens, the cut is
// kept for the run, and the rope parts where the arrow crosses it.
void Cut(Ev& e, int32_t i, double px, double py, double dx, double dy) {
    e[open_on] = 1;
    const ScriptValue record = global[extra_array_A];
    global[extra_array_A][game::ArrayLength(record)] = e.call(fn_string, e[bv_id]);
    const int32_t end = Linked(e);
    if (end >= 0) e.of(end)[open_on] = 1;
    PlaySound(e, 208);
    const double length = Num(e.call(fn_point_distance, 0, 0, dx, dy));
    e[end_rope_len] = length;
    const double sx = dx / 20, sy = dy / 20;
    for (int32_t j = 0; j <= 20; ++j) {
        if (!ArrowOn(e, px, py, px + j * sx, py + j * sy)) continue;
        e[array_len] = i + 1;
        const double ropeLen = Num(e.call(fn_point_distance, px, py, px + j * sx, py + j * sy));
        e[rope_len] = ropeLen;
        e[end_rope_len] -= ropeLen;
        e[end_array_len] = i + 1;
        e.create(px + j * sx, py - 7 + j * sy, 0, obj_knife_stick_ob);
        break;
    }
}

// The intact rope: any segment an arrow crosses is cut; the end piece
// hangs at the rope's end.
void CutTest(Ev& e) {
    double px = e[temp_x], py = e[temp_y];
    const double n = Segments(e);
    e[array_len] = n;
    for (int32_t i = 0; Lt(i, n); ++i) {
        const double dx = SegmentDx(e, i), dy = SegmentDy(e, i);
        if (ArrowOn(e, px, py, px + dx, py + dy)) Cut(e, i, px, py, dx, dy);
        const bool intact = Eq(e[open_on], 0);
        if (intact) {
            px += dx;
            py += dy;
        }
        if (Eq(i, n - 1) && intact) {
            const double endOb = e[end_ob];
            const int32_t end = Linked(e);
            if (end >= 0) {
                e.of(end)[bv_x] = px;
                e.of(end)[bv_y] = py;
                e[endob_temp_x] = double(e.of(end)[bv_x]);
                e[endob_temp_y] = double(e.of(end)[bv_y]);
            } else if (Eq(endOb, -1)) {
                e[endob_temp_x] = px;
                e[endob_temp_y] = py;
            }
        }
    }
}

// One rope segment from (sx0, sy0) along dir, L long, in 5 px pieces that
// each begin with a dark mark. `shake` > 0 swings it: 0 at the held end,
// growing to 4 x shake px at the free end, the wave moving along it.
void DrawSegment(Ev& e, double sx0, double sy0, double dir, double length, bool swing, double phase,
                 double shake) {
    const double ax = sin360(e, dir), ay = cos360(e, dir);
    const double cx = sin360(e, dir + 90), cy = cos360(e, dir + 90);
    for (int32_t j = 0; Lt(j, length / 5); ++j) {
        double w = 0;
        if (swing) w = (4 * shake / (length / 5)) * j * sin360(e, phase + 15 * j * shake);
        const auto point = [&](double s, double& px, double& py) {
            px = sx0 + ax * s + cx * w;
            py = sy0 + ay * s + cy * w;
        };
        double x1, y1, x2, y2, x3, y3;
        point(5.0 * j, x1, y1);
        point(5.0 * j + 5, x2, y2);
        point(5.0 * j + 1, x3, y3);
        e.call(fn_draw_set_colour, kRopeBody);
        e.call(fn_draw_line_width, x1, y1, x2, y2, 2);
        e.call(fn_draw_set_colour, kRopeMark);
        e.call(fn_draw_line_width, x1, y1, x3, y3, 2);
    }
}

// The shutter's side, from the anchor out: after the cut its last segment
// is pulled in 5 px a call, and once the gate is down and a single short
// segment is left it coils up on the gate.
void DrawShutterSide(Ev& e) {
    double px = e[temp_x], py = e[temp_y];
    double d = -7 + Drop(e);
    const bool open = Eq(e[open_on], 1);
    for (int32_t i = 0; Lt(i, e[array_len]); ++i) {
        const double dx = SegmentDx(e, i), dy = SegmentDy(e, i);
        const double dir = Num(e.call(fn_point_direction, px, py + d, px + dx, py + dy)) + 90;
        double length = Num(e.call(fn_point_distance, px, py + d, px + dx, py + dy));
        if (open && Eq(i, e[array_len] - 1)) {
            length = e[rope_len];
            const double arrayLen = e[array_len], ropeLen = e[rope_len];
            if ((Ge(e[rope_long], 96) && Eq(arrayLen, 1) && Gt(ropeLen, 96)) || Gt(arrayLen, 1)) {
                e[rope_len] = ropeLen - 5;
            } else if (Ge(e[open_count], 90) && Lt(e[rope_anim], 18)) {
                e[rope_anim] += 0.4;
                e[anim_mode] = 1;
            }
            e[rope_long] += 5;
            if (Le(e[rope_len], 0)) {
                e[array_len] -= 1;
                if (i > 0) {
                    d = -7 + Drop(e);
                    e[rope_len] = Num(e.call(fn_point_distance, px, py + d, px + SegmentDx(e, i - 1),
                                             py + SegmentDy(e, i - 1)));
                }
            }
        }
        if (Eq(e[anim_mode], 0)) {
            const bool swing = open && Eq(i, e[array_len] - 1);
            DrawSegment(e, px, py + d, dir, length, swing, e[rope_rot], 1);
        }
        e.call(fn_draw_set_colour, kWhite);
        d = 0;
        px += dx;
        py += dy;
    }
}

// The end side after the cut, from the rope's end back: with an end piece
// its segment is pulled in 5 px a call and, once the piece has landed,
// coils up into it; a fixed end only swings, fading out.
void DrawEndSide(Ev& e) {
    double px = e[endob_temp_x], py = e[endob_temp_y];
    // An end piece that is gone counts as none.
    const int32_t end = Linked(e);
    const auto endOffset = [&] {
        return (e.of(end)[bv_y] - e[endob_temp_y]) + e.of(end)[bv_image_index] * 16;
    };
    double d = end >= 0 ? endOffset() : 0;
    const double n = Segments(e);
    for (int32_t i = static_cast<int32_t>(std::ceil(n)) - 1; Gt(i, e[end_array_len] - 2); --i) {
        const double dx = SegmentDx(e, i), dy = SegmentDy(e, i);
        const double dir = Num(e.call(fn_point_direction, px, py + d, px - dx, py - dy)) + 90;
        double length = Num(e.call(fn_point_distance, px, py + d, px - dx, py - dy));
        if (Eq(i, e[end_array_len] - 1)) {
            length = e[end_rope_len];
            if (end >= 0) {
                const double endArrayLen = e[end_array_len], endRopeLen = e[end_rope_len];
                if ((Ge(e[end_rope_long], 96) && Eq(endArrayLen, n) && Gt(endRopeLen, 96)) ||
                    Lt(endArrayLen, n)) {
                    e[end_rope_len] = endRopeLen - 5;
                } else if (Eq(e.of(end)[landing], 1) && Lt(e.of(end)[rope_anim], 16)) {
                    const double anim = e.of(end)[rope_anim] + 0.4;
                    e.of(end)[rope_anim] = anim;
                    e[end_anim_mode] = 1;
                    e.of(end)[bv_sprite_index] = 836;
                    e.of(end)[bv_image_index] = anim;
                }
                e[end_rope_long] += 5;
                if (Le(e[end_rope_len], 0)) {
                    e[end_array_len] += 1;
                    if (Lt(i, n - 1)) {
                        d = endOffset();
                        e[end_rope_len] = Num(e.call(fn_point_distance, px, py + d, px - SegmentDx(e, i + 1),
                                                     py - SegmentDy(e, i + 1)));
                    }
                }
            }
        }
        if (Eq(e[end_anim_mode], 0)) {
            const bool swing = Eq(i, e[end_array_len] - 1);
            DrawSegment(e, px, py + d, dir, length, swing, e[rope_rot2], e[not_ob_shake]);
        }
        e.call(fn_draw_set_colour, kWhite);
        d = 0;
        px -= dx;
        py -= dy;
    }
}

// Intact and shut; the room's creation code gives the rope and the end piece.
extern "C" void vsl_Object_gimmick_shutter_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[rope_array] = game::ArrayLiteral({0, 0});
    e[end_ob] = -1;
    for (const VarCell* zero : {&array_len, &end_array_len, &rope_len, &end_rope_len, &rope_long,
                                &end_rope_long, &open_on, &open_count})
        e[*zero] = 0;
    e[temp_x] = e[bv_x] - 1;
    e[temp_y] = e[bv_y] - 1;
    for (const VarCell* zero : {&endob_temp_x, &endob_temp_y, &end_on, &rope_rot, &rope_rot2})
        e[*zero] = 0;
    e[not_ob_shake] = 1;
    for (const VarCell* zero : {&rope_anim, &anim_mode, &end_anim_mode, &save_data_end, &count})
        e[*zero] = 0;
    e[bounding_arrow_on] = 1;
}

// A gate cut earlier in the run drops at its fifth step. Off view or paused
// it waits; cut, it drops and lands with a shake, else it tests its rope for
// arrows; its height and the rope's wave follow.
extern "C" void vsl_Object_gimmick_shutter_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    // A gate whose rope was cut earlier in the run is down from its fifth
    // step, silently, wherever the view is.
    e[count] += 1;
    if (Eq(e[count], 5)) {
        const CValue me = e.call(fn_string, e[bv_id]);
        const int32_t entries = game::ArrayLength(global[extra_array_A]);
        for (int32_t k = 0; k < entries; ++k) {
            if (!Equal(global[extra_array_A][k], me)) continue;
            e[open_on] = 1;
            e[open_count] = 90;
            const int32_t end = Linked(e);
            if (end >= 0) e.of(end)[open_on] = 1;
            e[end_on] = 1;
            e[save_data_end] = 1;
            e[rope_anim] = 18;
            break;
        }
    }
    e.line(2);
    if (e.script(vsl_Script_frameout, 320, 320)) return;
    if (e.script(vsl_Script_pause_code)) return;
    e.line(3);
    e[bv_depth] = 400;
    e.line(4);
    if (Eq(e[open_on], 1)) {
        if (Lt(e[open_count], 90)) {
            e[open_count] += 4.5;
        } else if (Eq(e[end_on], 0)) {
            if (!e.script(vsl_Script_frameout, 64, 64)) {
                e.script(vsl_Script_window_shake, 3);
                PlaySound(e, 74);
                e.of(obj_audio_task)[loop_audio_15] = 1;
            }
            e[end_on] = 1;
        }
        if (Eq(e[end_ob], -1) && Gt(e[not_ob_shake], 0)) e[not_ob_shake] -= 0.01;
    } else {
        CutTest(e);
    }
    e.line(7);
    e[bv_y] = e[temp_y] + Drop(e);
    e[rope_rot] += 60;
    e[rope_rot2] += 60 * e[not_ob_shake];
}

// The rope (and its life after the cut), the gate, and the coil on it.
extern "C" void vsl_Object_gimmick_shutter_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_frameout, 320, 320)) return;
    if (Eq(e[save_data_end], 0)) {
        DrawShutterSide(e);
        if (Eq(e[open_on], 1)) DrawEndSide(e);
    }
    e.call(fn_draw_self);
    if (Gt(e[rope_anim], 0)) e.call(fn_draw_sprite, 835, e[rope_anim], e[bv_x], e[bv_y] - 1);
}

KK_EVENT_OF(gimmick_shutter, PreCreate_0, e.call(fn_event_inherited))

// --- the end piece ---------------------------------------------------------------------------

// Hanging, on the level's collision tiles.
extern "C" void vsl_Object_gimmick_shutter_endob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_image_speed] = 0;
    e[bv_image_index] = 0;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
    e[landing] = 0;
    e[gravity_C] = 0;
    e[open_on] = 0;
    e[rope_anim] = 0;
}

// Cut loose it falls, faster each step up to 8 px, lands 47 px below its
// origin (lifted out of the ground) and lies there, then shows the coil.
extern "C" void vsl_Object_gimmick_shutter_endob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_pause_code)) return;
    if (Eq(e[open_on], 0)) {
        e[bv_image_speed] = 0;
        e[bv_image_index] = 0;
    }
    if (!Eq(e[open_on], 1)) return;
    const auto ground = [&] { return Truthy(e.script(vsl_Script_TestCollision, e[bv_x], e[bv_y] + 47)); };
    if (Eq(e[landing], 0)) {
        if (Lt(e[gravity_C], 8)) e[gravity_C] += 0.2;
        e[bv_y] += e[gravity_C];
        if (ground()) {
            e[landing] = 1;
            if (!e.script(vsl_Script_frameout, 64, 64)) PlaySound(e, 60);
            e[bv_image_index] = 1;
            for (int32_t k = 0; k < 16; ++k)
                if (ground()) e[bv_y] -= 1;
        }
    }
    if (Gt(e[rope_anim], 0)) {
        e[bv_sprite_index] = 836;
        e[bv_image_index] = e[rope_anim];
    }
}

KK_EVENT_OF(gimmick_shutter_endob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::gimmicks::gimmick_shutter
