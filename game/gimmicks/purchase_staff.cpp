// purchase_staff, the shop keeper asleep in a stage room. When the heroine
// comes within 128 px he takes over: her input is held, she turns to him,
// the event music plays, and on her first visit to this room's shop he may
// greet her (the first shop ever, and the second, have their own words).
// He wakes over 110 steps and opens the shop screen; when she leaves it
// she is walked away for 20 steps, her input and the stage's music come
// back, and he falls asleep again. An arrow shot at him is caught.
//
// The visited shops are one text of "0" and "1" in the save array (entry
// 217), character r - 4 for room r.
#include "engine/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;

namespace game::gimmicks::purchase_staff {

game::Var purchase_exit("purchase_exit"), exit_count("exit_count"), wakeup("wakeup"),
    wakeup_count("wakeup_count"), bgm_temp("bgm_temp"), first_wake("first_wake"), guard_on("guard_on"),
    guard_anim1("guard_anim1"), guard_anim2("guard_anim2"), guard_anim3("guard_anim3"),
    back_dash("back_dash"), back_dash_count("back_dash_count");

constexpr int32_t kVisits = 217;

ScriptValue Visits(Ev& e) {
    return e.call(fn_string, global[save_temp][kVisits]);
}

// Her arrival: input held, the music taken and replaced, a greeting on the
// first visit of this shop; the visit is marked once no window is open.
void Approached(Ev& e) {
    e.of(obj_input_task)[ignore_A] = 1;
    e.of(obj_player)[back_dash] = 0;
    e.of(obj_player)[back_dash_count] = 0;
    if (Eq(e[first_wake], 0)) {
        e[bgm_temp] = global[music_play];
        // Music that had been faded out comes back as the stage's own.
        if (Equal(e[bgm_temp], Text("4"))) e[bgm_temp] = Text("bgm0") + e.call(fn_string, e[bv_room] - 5);
        e[first_wake] = 1;
    }
    e.of(obj_player)[player_dir] = e[bv_image_xscale];
    global[music_play] = "ivent00";
    if (Exists(e.self, obj_textbox) && Eq(e.of(obj_textbox)[format_temp], 5)) e.of(obj_textbox)[out_end] = 1;
    if (Exists(e.self, obj_textbox)) return;
    const double p = e[bv_room] - 4;
    const ScriptValue text = Visits(e);
    if (!Equal(e.call(fn_string_char_at, text, p), Text("1"))) {
        const double n = Num(e.call(fn_string_count, "1", text));
        if (Eq(n, 0)) e.script(vsl_Script_message_create, "#s03");
        if (Eq(n, 1)) e.script(vsl_Script_message_create, "#s26");
    } else {
        e[wakeup] = 1;
    }
    global[save_temp][kVisits] = e.call(fn_string_delete, Visits(e), p, 1);
    global[save_temp][kVisits] = e.call(fn_string_insert, "1", Visits(e), p);
    DebugLine(e, Text("purchase=") + global[save_temp][kVisits].value());
}

// Waking up to 22 (the shop opens there), or falling asleep from 18.
void WakeState(Ev& e) {
    double count = e[wakeup_count];
    if (Eq(e[wakeup], 1)) {
        if (Lt(count, 22)) {
            count += 0.2;
            e[wakeup_count] = count;
            if (Eq(count, 4)) PlaySound(e, 211);
            if (Eq(count, 14)) PlaySound(e, 209);
        }
        e[bv_sprite_index] = 906;
        e[bv_image_index] = count;
        return;
    }
    if (Gt(count, 18)) {
        count = 18;
        e[wakeup_count] = count;
    }
    if (Le(count, 0)) {
        e[bv_sprite_index] = 905;
        return;
    }
    e[bv_sprite_index] = 906;
    e[bv_image_index] = count;
    if (Eq(count, 18)) PlaySound(e, 209);
    if (Eq(count, 6)) {
        PlaySound(e, 210);
        PlaySound(e, 60);
    }
    e[wakeup_count] = count - 0.2;
}

// After the shop: 20 steps of walking her away, then all given back.
void Farewell(Ev& e) {
    e[wakeup] = 0;
    e[exit_count] += 1;
    if (Ge(e[exit_count], 20)) {
        e[exit_count] = 0;
        e[purchase_exit] = 0;
        e.of(obj_input_task)[ignore_A] = 0;
        global[music_play] = e[bgm_temp];
        e[first_wake] = 0;
    }
    const double px = e.of(obj_player)[bv_x], x = e[bv_x];
    if (Ge(px, x)) e.of(obj_input_task)[v_button_right] = 1;
    if (Le(px, x)) e.of(obj_input_task)[v_button_left] = 1;
}

// An arrow across the line 14 px to his side is caught and falls.
void Catch(Ev& e) {
    const double lx = e[bv_x] - 14 * e[bv_image_xscale], y = e[bv_y];
    const int32_t arrow = IdOf(e.call(fn_collision_line, lx, y - 27, lx, y + 15, obj_bounding_arrow, 1, 0));
    if (arrow == kNoOne) return;
    e[guard_on] = 1;
    if (Gt(e[guard_anim2], 0)) e[guard_anim2] = 0;
    e.create(e.of(arrow)[bv_x], e.of(arrow)[bv_y], 0, obj_knife_drop_ob);
    e.call(fn_instance_destroy, arrow);
    PlaySound(e, 205);
    PlaySound(e, 68);
    e.script(vsl_Script_window_shake, 1);
}

// The guard pose: 20 loops, then the recovery back to sleep.
void Guard(Ev& e) {
    if (Lt(e[guard_anim2], 20)) {
        double anim = e[guard_anim1] + 0.5;
        if (Ge(anim, 4)) {
            anim -= 2;
            e[guard_anim2] += 1;
        }
        e[guard_anim1] = anim;
        e[bv_sprite_index] = 907;
        e[bv_image_index] = anim;
        return;
    }
    const double anim = e[guard_anim3] + 0.25;
    e[guard_anim3] = anim;
    e[bv_sprite_index] = 908;
    e[bv_image_index] = anim;
    if (Ge(anim, 4)) {
        e[guard_anim1] = 0;
        e[guard_anim2] = 0;
        e[guard_anim3] = 0;
        e[bv_sprite_index] = 905;
        e[guard_on] = 0;
    }
}

// Asleep: no visit under way, no music kept, not guarding.
extern "C" void vsl_Object_purchase_staff_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{purchase_exit, 0}, {exit_count, 0}, {wakeup, 0}, {wakeup_count, 0}});
    e[bgm_temp] = "";
    SetVars(e, {{first_wake, 0}, {guard_on, 0}, {guard_anim1, 0}, {guard_anim2, 0}, {guard_anim3, 0}});
}

// Off view or paused he waits. The heroine within 128 px wakes him and,
// once awake, opens the shop; after it he walks her away; he catches any
// arrow shot at him.
extern "C" void vsl_Object_purchase_staff_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (e.script(vsl_Script_frameout, 0, 0) || e.script(vsl_Script_pause_code)) return;
    e.line(2);
    const double px = e.of(obj_player)[bv_x], x = e[bv_x];
    if (Eq(e[purchase_exit], 0) && Le(x - 128, px) && Le(px, x + 128)) {
        if (Eq(e[wakeup], 0)) Approached(e);
        if (Ge(e[wakeup_count], 22) && !Exists(self, obj_purchase))
            e.create(e.of(obj_gauge)[xx], e.of(obj_gauge)[yy], -790, obj_purchase);
    }
    e.line(3);
    WakeState(e);
    e.line(4);
    if (Eq(e[purchase_exit], 1)) Farewell(e);
    e.line(5);
    Catch(e);
    e.line(6);
    if (Eq(e[guard_on], 1)) Guard(e);
}

KK_EVENT_OF(purchase_staff, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::gimmicks::purchase_staff
