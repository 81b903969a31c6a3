// gimmick_shutter, a gate hanging on a rope that runs from its anchor over
// straight segments (`rope_array`) to an end piece or a fixed end. An arrow
// that crosses the rope cuts it: the gate drops 97 px in 20 steps and
// shakes the screen as it lands, the end piece falls, and the cut is kept
// for the run (the gate's id in `extra_array_A`), so the gate is down
// whenever its room is entered again. Its Draw draws the rope and pulls the
// two cut pieces in until they coil up.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::gimmicks;

namespace {

game::Var gs_array_len("array_len"), gs_end_array_len("end_array_len"), gs_rope_len("rope_len"),
    gs_end_rope_len("end_rope_len"), gs_rope_long("rope_long"), gs_end_rope_long("end_rope_long"),
    gs_open_count("open_count"), gs_endob_temp_x("endob_temp_x"), gs_endob_temp_y("endob_temp_y"),
    gs_end_on("end_on"), gs_rope_rot("rope_rot"), gs_rope_rot2("rope_rot2"), gs_not_ob_shake("not_ob_shake"),
    gs_anim_mode("anim_mode"), gs_end_anim_mode("end_anim_mode"), gs_save_data_end("save_data_end"),
    gs_bounding_arrow_on("bounding_arrow_on"), gs_landing("landing");

constexpr double kGsRopeBody = GmRgb(161, 134, 97);
constexpr double kGsRopeMark = GmRgb(73, 49, 29);

double GsNum(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
void GsPut(CInstance* self, const VarCell& var, double value) {
    Set(self, var, Real(value));
}
double GsDx(CInstance* self, int32_t i) {
    return Num(Get(self, gm_rope_array, 2 * i));
}
double GsDy(CInstance* self, int32_t i) {
    return Num(Get(self, gm_rope_array, 2 * i + 1));
}
// Half the rope array's length: the number of segments.
double GsSegments(CInstance* self, CInstance* other) {
    return Num(Call(self, other, fn_array_length_1d, Get(self, gm_rope_array))) / 2;
}
bool GsArrowOn(CInstance* self, CInstance* other, double x1, double y1, double x2, double y2) {
    return IdOf(Call(self, other, fn_collision_line, Real(x1), Real(y1), Real(x2), Real(y2),
                     Real(obj_bounding_arrow), Real(1), Real(0))) != kNoOne;
}
double GsDistance(CInstance* self, CInstance* other, double x1, double y1, double x2, double y2) {
    return Num(Call(self, other, gmf_point_distance, Real(x1), Real(y1), Real(x2), Real(y2)));
}
double GsDirection(CInstance* self, CInstance* other, double x1, double y1, double x2, double y2) {
    return Num(Call(self, other, fn_point_direction, Real(x1), Real(y1), Real(x2), Real(y2)));
}
// The end piece named in `end_ob` when it exists, else -1.
int32_t GsEndPiece(CInstance* self) {
    return GmLinked(self);
}
// The drop's offset from the anchor: 97 px along a quarter cosine.
double GsDrop(CInstance* self, CInstance* other) {
    return 97 * (1 - GmCos(self, other, GsNum(self, gs_open_count)));
}

// The cut of segment i starting at (px, py): the gate opens, the cut is
// kept for the run, and the rope parts where the arrow crosses it.
void GsCut(CInstance* self, CInstance* other, int32_t i, double px, double py, double dx, double dy) {
    GsPut(self, gm_open_on, 1);
    const ScriptValue record = GetGlobal(gm_extra_array_A);
    SetGlobal(gm_extra_array_A, Call(self, other, fn_string, Get(self, bv_id)), game::ArrayLength(record));
    const int32_t end = GsEndPiece(self);
    if (end >= 0) SetOf(end, gm_open_on, Real(1));
    GmSound(self, other, 208);
    const double length = GsDistance(self, other, 0, 0, dx, dy);
    GsPut(self, gs_end_rope_len, length);
    const double sx = dx / 20, sy = dy / 20;
    for (int32_t j = 0; j <= 20; ++j) {
        if (!GsArrowOn(self, other, px, py, px + j * sx, py + j * sy)) continue;
        GsPut(self, gs_array_len, i + 1);
        const double ropeLen = GsDistance(self, other, px, py, px + j * sx, py + j * sy);
        GsPut(self, gs_rope_len, ropeLen);
        GsPut(self, gs_end_rope_len, GsNum(self, gs_end_rope_len) - ropeLen);
        GsPut(self, gs_end_array_len, i + 1);
        GmCreate(self, other, px + j * sx, py - 7 + j * sy, 0, obj_knife_stick_ob);
        break;
    }
}

// The intact rope: any segment an arrow crosses is cut; the end piece
// hangs at the rope's end.
void GsCutTest(CInstance* self, CInstance* other) {
    double px = GsNum(self, gm_temp_x), py = GsNum(self, gm_temp_y);
    const double n = GsSegments(self, other);
    GsPut(self, gs_array_len, n);
    for (int32_t i = 0; Lt(i, n); ++i) {
        const double dx = GsDx(self, i), dy = GsDy(self, i);
        if (GsArrowOn(self, other, px, py, px + dx, py + dy)) GsCut(self, other, i, px, py, dx, dy);
        const bool intact = Eq(GsNum(self, gm_open_on), 0);
        if (intact) {
            px += dx;
            py += dy;
        }
        if (Eq(i, n - 1) && intact) {
            const double endOb = GsNum(self, gm_end_ob);
            const int32_t end = GsEndPiece(self);
            if (end >= 0) {
                SetOf(end, bv_x, Real(px));
                SetOf(end, bv_y, Real(py));
                GsPut(self, gs_endob_temp_x, NumOf(self, end, bv_x));
                GsPut(self, gs_endob_temp_y, NumOf(self, end, bv_y));
            } else if (Eq(endOb, -1)) {
                GsPut(self, gs_endob_temp_x, px);
                GsPut(self, gs_endob_temp_y, py);
            }
        }
    }
}

// One rope segment from (sx0, sy0) along dir, L long, in 5 px pieces that
// each begin with a dark mark. `shake` > 0 swings it: 0 at the held end,
// growing to 4 x shake px at the free end, the wave moving along it.
void GsDrawSegment(CInstance* self, CInstance* other, double sx0, double sy0, double dir, double length,
                   bool swing, double phase, double shake) {
    const double ax = GmSin(self, other, dir), ay = GmCos(self, other, dir);
    const double cx = GmSin(self, other, dir + 90), cy = GmCos(self, other, dir + 90);
    for (int32_t j = 0; Lt(j, length / 5); ++j) {
        double w = 0;
        if (swing) w = (4 * shake / (length / 5)) * j * GmSin(self, other, phase + 15 * j * shake);
        const auto point = [&](double s, double& px, double& py) {
            px = sx0 + ax * s + cx * w;
            py = sy0 + ay * s + cy * w;
        };
        double x1, y1, x2, y2, x3, y3;
        point(5.0 * j, x1, y1);
        point(5.0 * j + 5, x2, y2);
        point(5.0 * j + 1, x3, y3);
        Call(self, other, gmf_draw_set_colour, Real(kGsRopeBody));
        Call(self, other, gmf_draw_line_width, Real(x1), Real(y1), Real(x2), Real(y2), Real(2));
        Call(self, other, gmf_draw_set_colour, Real(kGsRopeMark));
        Call(self, other, gmf_draw_line_width, Real(x1), Real(y1), Real(x3), Real(y3), Real(2));
    }
}

// The shutter's side, from the anchor out: after the cut its last segment
// is pulled in 5 px a call, and once the gate is down and a single short
// segment is left it coils up on the gate.
void GsDrawShutterSide(CInstance* self, CInstance* other) {
    double px = GsNum(self, gm_temp_x), py = GsNum(self, gm_temp_y);
    double d = -7 + GsDrop(self, other);
    const bool open = Eq(GsNum(self, gm_open_on), 1);
    for (int32_t i = 0; Lt(i, GsNum(self, gs_array_len)); ++i) {
        const double dx = GsDx(self, i), dy = GsDy(self, i);
        const double dir = GsDirection(self, other, px, py + d, px + dx, py + dy) + 90;
        double length = GsDistance(self, other, px, py + d, px + dx, py + dy);
        if (open && Eq(i, GsNum(self, gs_array_len) - 1)) {
            length = GsNum(self, gs_rope_len);
            const double arrayLen = GsNum(self, gs_array_len), ropeLen = GsNum(self, gs_rope_len);
            if ((Ge(GsNum(self, gs_rope_long), 96) && Eq(arrayLen, 1) && Gt(ropeLen, 96)) ||
                Gt(arrayLen, 1)) {
                GsPut(self, gs_rope_len, ropeLen - 5);
            } else if (Ge(GsNum(self, gs_open_count), 90) && Lt(GsNum(self, gm_rope_anim), 18)) {
                GsPut(self, gm_rope_anim, GsNum(self, gm_rope_anim) + 0.4);
                GsPut(self, gs_anim_mode, 1);
            }
            GsPut(self, gs_rope_long, GsNum(self, gs_rope_long) + 5);
            if (Le(GsNum(self, gs_rope_len), 0)) {
                GsPut(self, gs_array_len, GsNum(self, gs_array_len) - 1);
                if (i > 0) {
                    d = -7 + GsDrop(self, other);
                    GsPut(
                        self, gs_rope_len,
                        GsDistance(self, other, px, py + d, px + GsDx(self, i - 1), py + GsDy(self, i - 1)));
                }
            }
        }
        if (Eq(GsNum(self, gs_anim_mode), 0)) {
            const bool swing = open && Eq(i, GsNum(self, gs_array_len) - 1);
            GsDrawSegment(self, other, px, py + d, dir, length, swing, GsNum(self, gs_rope_rot), 1);
        }
        Call(self, other, gmf_draw_set_colour, Real(kGmWhite));
        d = 0;
        px += dx;
        py += dy;
    }
}

// The end side after the cut, from the rope's end back: with an end piece
// its segment is pulled in 5 px a call and, once the piece has landed,
// coils up into it; a fixed end only swings, fading out.
void GsDrawEndSide(CInstance* self, CInstance* other) {
    double px = GsNum(self, gs_endob_temp_x), py = GsNum(self, gs_endob_temp_y);
    // An end piece that is gone counts as none.
    const int32_t end = GsEndPiece(self);
    const auto endOffset = [&] {
        return (NumOf(self, end, bv_y) - GsNum(self, gs_endob_temp_y)) +
               NumOf(self, end, bv_image_index) * 16;
    };
    double d = end >= 0 ? endOffset() : 0;
    const double n = GsSegments(self, other);
    for (int32_t i = static_cast<int32_t>(std::ceil(n)) - 1; Gt(i, GsNum(self, gs_end_array_len) - 2); --i) {
        const double dx = GsDx(self, i), dy = GsDy(self, i);
        const double dir = GsDirection(self, other, px, py + d, px - dx, py - dy) + 90;
        double length = GsDistance(self, other, px, py + d, px - dx, py - dy);
        if (Eq(i, GsNum(self, gs_end_array_len) - 1)) {
            length = GsNum(self, gs_end_rope_len);
            if (end >= 0) {
                const double endArrayLen = GsNum(self, gs_end_array_len),
                             endRopeLen = GsNum(self, gs_end_rope_len);
                if ((Ge(GsNum(self, gs_end_rope_long), 96) && Eq(endArrayLen, n) && Gt(endRopeLen, 96)) ||
                    Lt(endArrayLen, n)) {
                    GsPut(self, gs_end_rope_len, endRopeLen - 5);
                } else if (Eq(NumOf(self, end, gs_landing), 1) && Lt(NumOf(self, end, gm_rope_anim), 16)) {
                    const double anim = NumOf(self, end, gm_rope_anim) + 0.4;
                    SetOf(end, gm_rope_anim, Real(anim));
                    GsPut(self, gs_end_anim_mode, 1);
                    SetOf(end, bv_sprite_index, Real(836));
                    SetOf(end, bv_image_index, Real(anim));
                }
                GsPut(self, gs_end_rope_long, GsNum(self, gs_end_rope_long) + 5);
                if (Le(GsNum(self, gs_end_rope_len), 0)) {
                    GsPut(self, gs_end_array_len, GsNum(self, gs_end_array_len) + 1);
                    if (Lt(i, n - 1)) {
                        d = endOffset();
                        GsPut(self, gs_end_rope_len,
                              GsDistance(self, other, px, py + d, px - GsDx(self, i + 1),
                                         py - GsDy(self, i + 1)));
                    }
                }
            }
        }
        if (Eq(GsNum(self, gs_end_anim_mode), 0)) {
            const bool swing = Eq(i, GsNum(self, gs_end_array_len) - 1);
            GsDrawSegment(self, other, px, py + d, dir, length, swing, GsNum(self, gs_rope_rot2),
                          GsNum(self, gs_not_ob_shake));
        }
        Call(self, other, gmf_draw_set_colour, Real(kGmWhite));
        d = 0;
        px -= dx;
        py -= dy;
    }
}

} // namespace

// Intact and shut; the room's creation code gives the rope and the end piece.
void vsl_Object_gimmick_shutter_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_gimmick_shutter_Create_0");
    Set(self, gm_rope_array, game::ArrayLiteral({Real(0), Real(0)}));
    GsPut(self, gm_end_ob, -1);
    for (const VarCell* zero : {&gs_array_len, &gs_end_array_len, &gs_rope_len, &gs_end_rope_len,
                                &gs_rope_long, &gs_end_rope_long, &gm_open_on, &gs_open_count})
        GsPut(self, *zero, 0);
    GsPut(self, gm_temp_x, GsNum(self, bv_x) - 1);
    GsPut(self, gm_temp_y, GsNum(self, bv_y) - 1);
    for (const VarCell* zero : {&gs_endob_temp_x, &gs_endob_temp_y, &gs_end_on, &gs_rope_rot, &gs_rope_rot2})
        GsPut(self, *zero, 0);
    GsPut(self, gs_not_ob_shake, 1);
    for (const VarCell* zero :
         {&gm_rope_anim, &gs_anim_mode, &gs_end_anim_mode, &gs_save_data_end, &gm_count})
        GsPut(self, *zero, 0);
    GsPut(self, gs_bounding_arrow_on, 1);
}

void vsl_Object_gimmick_shutter_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_shutter_Step_0");
    frame.Line(1);
    // A gate whose rope was cut earlier in the run is down from its fifth
    // step, silently, wherever the view is.
    GsPut(self, gm_count, GsNum(self, gm_count) + 1);
    if (Eq(GsNum(self, gm_count), 5)) {
        const ScriptValue me = Call(self, other, fn_string, Get(self, bv_id));
        const int32_t entries = game::ArrayLength(GetGlobal(gm_extra_array_A));
        for (int32_t k = 0; k < entries; ++k) {
            if (!Equal(GetGlobal(gm_extra_array_A, k), me)) continue;
            GsPut(self, gm_open_on, 1);
            GsPut(self, gs_open_count, 90);
            const int32_t end = GsEndPiece(self);
            if (end >= 0) SetOf(end, gm_open_on, Real(1));
            GsPut(self, gs_end_on, 1);
            GsPut(self, gs_save_data_end, 1);
            GsPut(self, gm_rope_anim, 18);
            break;
        }
    }
    frame.Line(2);
    if (GmFrameOut(self, other, 320, 320)) return;
    if (GmPaused(self, other)) return;
    frame.Line(3);
    GsPut(self, bv_depth, 400);
    frame.Line(4);
    if (Eq(GsNum(self, gm_open_on), 1)) {
        if (Lt(GsNum(self, gs_open_count), 90)) {
            GsPut(self, gs_open_count, GsNum(self, gs_open_count) + 4.5);
        } else if (Eq(GsNum(self, gs_end_on), 0)) {
            if (!GmFrameOut(self, other, 64, 64)) {
                GmShake(self, other, 3);
                GmSound(self, other, 74);
                SetOf(obj_audio_task, gm_loop_audio_15, Real(1));
            }
            GsPut(self, gs_end_on, 1);
        }
        if (Eq(GsNum(self, gm_end_ob), -1) && Gt(GsNum(self, gs_not_ob_shake), 0))
            GsPut(self, gs_not_ob_shake, GsNum(self, gs_not_ob_shake) - 0.01);
    } else {
        GsCutTest(self, other);
    }
    frame.Line(7);
    GsPut(self, bv_y, GsNum(self, gm_temp_y) + GsDrop(self, other));
    GsPut(self, gs_rope_rot, GsNum(self, gs_rope_rot) + 60);
    GsPut(self, gs_rope_rot2, GsNum(self, gs_rope_rot2) + 60 * GsNum(self, gs_not_ob_shake));
}

// The rope (and its life after the cut), the gate, and the coil on it.
void vsl_Object_gimmick_shutter_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_shutter_Draw_0");
    if (GmFrameOut(self, other, 320, 320)) return;
    if (Eq(GsNum(self, gs_save_data_end), 0)) {
        GsDrawShutterSide(self, other);
        if (Eq(GsNum(self, gm_open_on), 1)) GsDrawEndSide(self, other);
    }
    Call(self, other, gmf_draw_self);
    if (Gt(GsNum(self, gm_rope_anim), 0))
        Call(self, other, fn_draw_sprite, Real(835), Get(self, gm_rope_anim), Get(self, bv_x),
             Real(GsNum(self, bv_y) - 1));
}

void vsl_Object_gimmick_shutter_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_shutter_PreCreate_0");
    GmPreCreate(self, other);
}

// --- the end piece ---------------------------------------------------------------------------

// Hanging, on the level's collision tiles.
void vsl_Object_gimmick_shutter_endob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_shutter_endob_Create_0");
    GsPut(self, bv_image_speed, 0);
    GsPut(self, bv_image_index, 0);
    Set(self, v_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("collision_map")));
    GsPut(self, gs_landing, 0);
    GsPut(self, gm_gravity_C, 0);
    GsPut(self, gm_open_on, 0);
    GsPut(self, gm_rope_anim, 0);
}

// Cut loose it falls, faster each step up to 8 px, lands 47 px below its
// origin (lifted out of the ground) and lies there, then shows the coil.
void vsl_Object_gimmick_shutter_endob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_shutter_endob_Step_0");
    if (GmPaused(self, other)) return;
    if (Eq(GsNum(self, gm_open_on), 0)) {
        GsPut(self, bv_image_speed, 0);
        GsPut(self, bv_image_index, 0);
    }
    if (!Eq(GsNum(self, gm_open_on), 1)) return;
    const auto ground = [&] {
        return Truthy(game::RunScript(vsl_Script_TestCollision, self, other, Get(self, bv_x),
                                      Real(GsNum(self, bv_y) + 47)));
    };
    if (Eq(GsNum(self, gs_landing), 0)) {
        if (Lt(GsNum(self, gm_gravity_C), 8)) GsPut(self, gm_gravity_C, GsNum(self, gm_gravity_C) + 0.2);
        GsPut(self, bv_y, GsNum(self, bv_y) + GsNum(self, gm_gravity_C));
        if (ground()) {
            GsPut(self, gs_landing, 1);
            if (!GmFrameOut(self, other, 64, 64)) GmSound(self, other, 60);
            GsPut(self, bv_image_index, 1);
            for (int32_t k = 0; k < 16; ++k)
                if (ground()) GsPut(self, bv_y, GsNum(self, bv_y) - 1);
        }
    }
    if (Gt(GsNum(self, gm_rope_anim), 0)) {
        GsPut(self, bv_sprite_index, 836);
        Set(self, bv_image_index, Get(self, gm_rope_anim));
    }
}

void vsl_Object_gimmick_shutter_endob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gimmick_shutter_endob_PreCreate_0");
    GmPreCreate(self, other);
}
