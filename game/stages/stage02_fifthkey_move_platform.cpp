// stage02_fifthkey_move_platform: the clock tower's lift in stage 2 and the
// plain lift of the other key area. It carries her between its two stops
// (288 px apart): she stands on it and presses down at the top or up at the
// bottom; it winds up for 112 steps, moves a pixel a step and winds down
// 112 steps more before it hands her buttons back. Before the tower's event
// the tower's lift is locked by the five keys: too few give a hint
// ("#ra60", "#ra61"), five wake the tower, which sends the lift down itself.
// Once the event is recorded (save_temp 232) every lift glows and, out of
// view, jumps to the stop on her side.
//
// Must stay true: y is start_y + y_pos after every Begin Step that runs to
// its end; at most one of down_move and up_move is set; the input stays
// locked from the press until the wind-down's last step.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage02_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage02_fifthkey_move_platform {
using namespace game::scripts;
using namespace game::stage02;

game::Var ora("ora"), ora_alpha("ora_alpha"), ora_speed("ora_speed"), ora_image("ora_image"), y_pos("y_pos"),
    down_move("down_move"), up_move("up_move"), move_end("move_end"), move_on("move_on"),
    main_macine("main_macine"), message_count("message_count"), message_number("message_number"),
    message_temp("message_temp"), message_on("message_on"), message_true("message_true"), wake_on("wake_on"),
    down_vision_on("down_vision_on"), up_vision_on("up_vision_on");
game::Builtin fn_audio_stop_sound("audio_stop_sound"), fn_gpu_set_blendenable("gpu_set_blendenable"),
    fn_gpu_set_colorwriteenable("gpu_set_colorwriteenable"),
    fn_gpu_set_alphatestenable("gpu_set_alphatestenable"), fn_draw_sprite_ext("draw_sprite_ext");

constexpr double kTravel = 288;
constexpr double kWindUp = 112;
constexpr double kKeyKind = 2;
constexpr double kWindUpSound = 230, kTravelSound = 231;
constexpr double kGlow = 871, kSlide = 875, kRingOut = 876, kSpark = 430;
constexpr double kWhite = 16777215;
constexpr double kBmNormal = 0, kBmAdd = 1, kBmDestAlpha = 7, kBmInvDestAlpha = 8;

bool Awake() {
    return SlotSet(kTowerSlot);
}

// The hint wanted by the key test opens once no other window is up and
// stays for 180 steps; a new one first closes the lift's own.
void HintMessage(Ev& e) {
    if (Ge(e[message_temp], 0)) {
        e[message_count] += 1;
        if (Truthy(e.script(vsl_Script_frameout, 0, 0))) e[message_count] = 180;
        if (Ge(e[message_count], 180)) {
            e[message_count] = 0;
            e[message_number] = -1;
        }
        if (!e[message_on]) {
            if (Exists(e.self, obj_textbox)) {
                if (e[message_true]) {
                    e.of(obj_textbox)[out_end] = 1;
                    e[message_true] = 0;
                }
            } else {
                ScriptValue key_ = Text("#ra");
                key_ += e.call(fn_string, e[message_number]);
                e.script(vsl_Script_message_create, key_);
                e[message_on] = 1;
                e[message_true] = 1;
            }
        }
    } else if (e[message_true] && Exists(e.self, obj_textbox)) {
        e.of(obj_textbox)[out_end] = 1;
        e[message_true] = 0;
    }
    if (!Equal(e[message_temp], e[message_number])) {
        e[message_temp] = e[message_number];
        e[message_on] = 0;
    }
}

void Hint(Ev& e, double number) {
    e[message_count] = 0;
    e[message_number] = number;
}

// Only the first pair of the stock is looked at: five keys wake the tower
// and every key pair is spent.
void FiveKeyTest(Ev& e) {
    const ScriptValue stock = global[instant_item];
    if (Eq(e.call(fn_array_length_1d, stock), 0)) return Hint(e, 60);
    if (!Eq(global[instant_item][0], kKeyKind)) return Hint(e, 60);
    if (Lt(global[instant_item][1], 4)) {
        ScriptValue line = Text("instant=");
        line += e.call(fn_string, global[instant_item][1]);
        DebugLine(e, line);
        return Hint(e, 61);
    }
    e.of(obj_stage02_fifthkey_back)[wake_on] = 1;
    e[ora] = 0;
    BlockInput(e);
    for (int32_t i = 0; Lt(i, Num(e.call(fn_array_length_1d, global[instant_item])) / 2); ++i)
        if (Eq(global[instant_item][2 * i], kKeyKind)) global[instant_item][2 * i] = 0;
}

// She stands on the lift: the arrow hint and her press at either stop.
void Rider(Ev& e) {
    const double px = PlayerX(e), py = PlayerY(e), x = e[bv_x], y = e[bv_y];
    if (!(Ge(px, x - 32) && Le(px, x + 32) && Ge(py, y - 64 - 8) && Le(py, y - 64 + 8) &&
          Eq(e.of(obj_player)[ground_D], 0)))
        return;
    if (Eq(e[y_pos], 0)) {
        if (Awake())
            e.of(obj_player)[down_vision_on] = 1;
        else if (Exists(e.self, obj_stage02_fifthkey_back) && !e.of(obj_stage02_fifthkey_back)[wake_on] &&
                 e[main_macine])
            e.of(obj_player)[down_vision_on] = 1;
        if (Eq(e.of(obj_input_task)[button_down_count], 1)) {
            if (Awake()) {
                e[down_move] = 1;
                BlockInput(e);
            } else if (e[main_macine] && Exists(e.self, obj_stage02_fifthkey_back)) {
                FiveKeyTest(e);
            }
        }
    }
    if (Eq(e[y_pos], kTravel)) {
        e.of(obj_player)[up_vision_on] = 1;
        if (Eq(e.of(obj_input_task)[button_up_count], 1)) {
            e[up_move] = 1;
            BlockInput(e);
        }
    }
}

// The wind-up before a trip: a shake and a sound at its start, the travel
// loop at its end.
void WindUp(Ev& e) {
    e[move_count] += 1;
    if (Eq(e[move_count], 1)) {
        e.script(vsl_Script_window_shake, 3);
        e.call(fn_audio_play_sound, kWindUpSound, 10, 0);
    }
    if (Eq(e[move_count], kWindUp)) e.call(fn_audio_play_sound, kTravelSound, 10, 1);
}

// Five sparks on the half circle below the lift.
void Sparks(Ev& e) {
    for (int i = 0; i < 5; ++i) {
        const int32_t spark = e.create(e[bv_x] + cos360(e, 45 * i) * 70, e[bv_y] + sin360(e, 45 * i) * 70,
                                       120, obj_total_effect_ob);
        e.of(spark)[bv_sprite_index] = kSpark;
        e.of(spark)[notdestroy] = 1;
        e.of(spark)[life] = 0;
        e.of(spark)[life_alpha] = 0.02;
        e.of(spark)[bv_image_angle] = 90 * i;
    }
}

void Arrive(Ev& e, const VarCell& trip, double shake) {
    e.call(fn_audio_stop_sound, kTravelSound);
    e[trip] = 0;
    e[move_end] = 1;
    e.script(vsl_Script_window_shake, shake);
}

void Trips(Ev& e) {
    if (e[down_move]) {
        e[ora] = 1;
        if (Lt(e[move_count], kWindUp)) {
            WindUp(e);
        } else if (Lt(e[y_pos], kTravel)) {
            e[y_pos] += 1;
            e[y_move] = 1;
            e[ora_speed] += 2;
        } else {
            Arrive(e, down_move, 5);
            Sparks(e);
            e.of(obj_audio_task)[loop_audio_15] = 1;
        }
    }
    if (e[up_move]) {
        if (Lt(e[move_count], kWindUp)) {
            WindUp(e);
        } else if (Gt(e[y_pos], 0)) {
            e[y_pos] -= 1;
            e[y_move] = -1;
            e[ora_speed] += 2;
        } else {
            Arrive(e, up_move, 2);
            e.of(obj_audio_task)[loop_audio_15] = 1;
        }
    }
    if (e[move_end] && !e[down_move] && !e[up_move]) {
        if (Gt(e[move_count], 0)) {
            e[move_count] -= 1;
        } else {
            e[move_end] = 0;
            BlockInput(e, 0);
        }
    }
}

// The slide and the ring of a wind-up or wind-down, drawn through masks
// held in the screen's alpha.
void Mask(Ev& e, double half_w, double half_h, double shape) {
    const double x = e[bv_x], y = e[bv_y];
    e.call(fn_gpu_set_blendenable, 0);
    e.call(fn_gpu_set_colorwriteenable, 0, 0, 0, 1);
    e.call(fn_draw_set_alpha, 0);
    e.call(fn_draw_rectangle, x - half_w, y - half_h, x + half_w, y + half_h, 0);
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_draw_sprite, kGlow, shape, x, y);
    e.call(fn_gpu_set_blendenable, 1);
    e.call(fn_gpu_set_colorwriteenable, 1, 1, 1, 1);
    e.call(fn_gpu_set_blendmode_ext, kBmDestAlpha, kBmInvDestAlpha);
    e.call(fn_gpu_set_alphatestenable, 1);
}

void Unmask(Ev& e) {
    e.call(fn_gpu_set_alphatestenable, 0);
    e.call(fn_gpu_set_blendmode, kBmNormal);
}

void StartStopEffects(Ev& e) {
    const double x = e[bv_x], y = e[bv_y], count = e[move_count];
    Mask(e, 128, 192, 4);
    if (e[move_end])
        e.call(fn_draw_sprite_ext, kSlide, 0, x, y - 192 + 8 * count, 4, 2, 180, kWhite, 1);
    else
        e.call(fn_draw_sprite_ext, kSlide, 0, x, y - 64 + 8 * count, 4, 2, 0, kWhite, 1);
    Unmask(e);
    Mask(e, 256, 256, 6);
    const double k = 5 - 0.15625 * count;
    e.call(fn_draw_sprite_ext, kRingOut, 0, x, y, k, k, e[move_end] ? 0 : 180, kWhite, 1);
    Unmask(e);
}

// The lift adds nothing to its parent's pre-creation.
KK_EVENT_OF(stage02_fifthkey_move_platform, PreCreate_0, e.call(fn_event_inherited))

// At rest at its top stop; the lift under the tower glows and holds the
// lock.
extern "C" void vsl_Object_stage02_fifthkey_move_platform_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[bv_image_index] = 3;
    e[bv_image_speed] = 0;
    e[bv_depth] = 130;
    e[ora] = 0;
    e[ora_alpha] = 0;
    e[ora_speed] = 0;
    e[ora_image] = 5;
    for (const VarCell* zero : {&y_pos, &down_move, &up_move, &move_count, &move_end})
        e[*zero] = 0;
    e[platform_move] = 10;
    e[x_move] = 0;
    e[y_move] = 0;
    e[move_on] = 1;
    e[start_y] = e[bv_y];
    e[collision_on] = 1;
    e[main_macine] = 0;
    if (IdOf(e.call(fn_collision_point, e[bv_x], e[bv_y] - 64, obj_stage02_fifthkey_back, 0, 0)) != kNoOne) {
        e[main_macine] = 1;
        e[ora] = 1;
    }
    e[message_count] = 0;
    e[message_number] = -1;
    e[message_temp] = e[message_number];
    e[message_on] = 0;
    e[message_true] = 0;
}

// The lift's step, before anyone moves: the hint, the glow, the jump to
// her side once awake, the rider's press, the trip and the new height.
extern "C" void vsl_Object_stage02_fifthkey_move_platform_Step_1(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Eq(Num(e.script(vsl_Script_pause_code)), 1)) return;
    if (Truthy(e.script(vsl_Script_frameout, 640, 256))) return;
    e.line(2);
    HintMessage(e);
    e[bv_image_index] = 3;
    e[bv_image_speed] = 0;
    e.line(3);
    if (e[ora] && Lt(e[ora_alpha], 1)) e[ora_alpha] += 0.05;
    if (!e[ora] && Gt(e[ora_alpha], 0)) e[ora_alpha] -= 0.05;
    e.line(4);
    if (Awake()) {
        const double left = e.of(obj_gauge)[xx];
        if (Lt(e[bv_x], left) || Gt(e[bv_x], left + 640)) {
            if (Ge(PlayerY(e), e[bv_y] + 144)) e[y_pos] = kTravel;
            if (Lt(PlayerY(e), e[bv_y] - 144)) e[y_pos] = 0;
        }
        e[ora] = 1;
    }
    e.line(5);
    if (Truthy(e.script(vsl_Script_frameout, 0, 128))) return;
    e[ora_speed] += 1;
    e.line(6);
    if (!e[down_move] && !e[up_move] && !e[move_end]) Rider(e);
    e.line(7);
    e[y_move] = 0;
    Trips(e);
    e.line(8);
    e[bv_y] = e[start_y] + e[y_pos];
}

// The glow, the lift, its power overlays and its start and stop effects.
extern "C" void vsl_Object_stage02_fifthkey_move_platform_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Truthy(e.script(vsl_Script_frameout, 0, 128))) return;
    const double x = e[bv_x], y = e[bv_y], pulse = e[ora_speed];
    e.line(2);
    const double green = Num(e.call(fn_make_colour_rgb, kTowerRed, kTowerGreen, kTowerBlue));
    e.call(fn_gpu_set_blendmode, kBmAdd);
    const double s = 1.1 + 0.05 * sin360(e, pulse);
    e.call(fn_draw_sprite_ext, kGlow, e[ora_image], x, y, s, s, 0, green,
           (0.75 + 0.25 * sin360(e, 6 * pulse)) * e[ora_alpha]);
    e.call(fn_gpu_set_blendmode, kBmNormal);
    e.line(3);
    e.call(fn_draw_self);
    e.line(4);
    const double count = e[move_count];
    if (Gt(count, 34)) {
        double a = (count - 32) * 0.015625;
        if (Gt(a, 1)) a = 1;
        e.call(fn_draw_sprite_ext, kGlow, 1, x, y, 1, 1, 0, kWhite, a);
    }
    if (Ge(count, 96)) {
        double a = (count - 96) * 0.0625;
        if (Gt(a, 1)) a = 1;
        e.call(fn_draw_sprite_ext, kGlow, 0, x, y, 1, 1, 0, kWhite, a * sin360(e, pulse));
    }
    e.line(5);
    if (Gt(count, 0) && Lt(count, 32)) StartStopEffects(e);
}

} // namespace game::stages::stage02_fifthkey_move_platform
