// The small vocabulary of the stage controllers' scripted events (see
// stage_events.h).
#include "game/stages/stage_events.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage_events {
using namespace game::scripts;

game::Var load_mode("load_mode"), load_anim("load_anim"), super_down("super_down"), blackcount("blackcount");
game::Builtin fn_draw_set_alpha("draw_set_alpha"), fn_draw_set_colour("draw_set_colour"),
    fn_draw_rectangle("draw_rectangle");

constexpr double kExitRadius = 32;
constexpr double kMessageSound = 86;
// How near the shop staff she has to be for it to show itself.
constexpr double kStaffReach = 320;

// The status display has the variable (it has it from its first Step on).
bool DisplayHas(Ev& e, const char* name) {
    // Looks at the first display instance only, and tests for kNoOne before asking it for a
    // variable.
    const int32_t display = FirstOf(e, obj_gauge);
    return display != kNoOne && HasVariable(e.self, display, name);
}

// Walks her towards the shop staff with the scripted buttons.
void WalkTowardStaff(Ev& e) {
    // At equal x the comparison is false and the left button is pressed.
    Press(e, Lt(PlayerX(e), e.of(obj_purchase_staff)[bv_x]) ? v_button_right : v_button_left);
}

} // namespace game::stages::stage_events

namespace game::stages {

bool SlotSet(int32_t slot) {
    using namespace game::stages::stage_events;
    // The whole text must be "1": a longer record such as "100000000" does not count as set.
    return Equal(global[save_temp][slot], Text("1"));
}
void SetSlot(int32_t slot, const char* text) {
    using namespace game::stages::stage_events;
    global[save_temp][slot] = text;
}
double SlotNumber(Ev& e, int32_t slot) {
    using namespace game::stages::stage_events;
    return Num(e.script(vsl_Script_string_to_round, global[save_temp][slot]));
}
ScriptValue NumberArray(std::span<const double> entries) {
    using namespace game::stages::stage_events;
    ScriptValue array = game::ArrayLiteral({});
    int32_t index = 0;
    for (const double entry : entries) {
        const game::Value item = entry;
        ScriptValue_SetIndexed(&array, &item, index++);
    }
    return array;
}
void HelpPages(Ev& e, std::initializer_list<const char*> pages) {
    using namespace game::stages::stage_events;
    ScriptValue array = game::ArrayLiteral({});
    int32_t i = 0;
    for (const char* page : pages) {
        const ScriptValue item = Text(page);
        ScriptValue_SetIndexed(&array, &item, i++);
    }
    e.script(vsl_Script_manual_kidoku, array);
}
void OpenMessage(Ev& e, const char* key) {
    using namespace game::stages::stage_events;
    e.script(vsl_Script_message_create, Text(key));
}
bool MessageEnded(Ev& e, const char* key) {
    using namespace game::stages::stage_events;
    return Truthy(e.script(vsl_Script_message_end, Text(key)));
}
void CloseBox(Ev& e) {
    using namespace game::stages::stage_events;
    // Only raises a flag on the box; the box is not destroyed here, so it may still exist for the
    // rest of the step.
    if (Exists(e.self, obj_textbox)) e.of(obj_textbox)[out_end] = 1;
}
bool InCell(Ev& e, const char* letter) {
    using namespace game::stages::stage_events;
    // Compares the settled letter, not the scroll's own, so the answer changes only once
    // CellChange has run.
    return Equal(e[map_string_temp], Text(letter));
}
double PlayerX(Ev& e) {
    using namespace game::stages::stage_events;
    return e.of(obj_player)[bv_x];
}
double PlayerY(Ev& e) {
    using namespace game::stages::stage_events;
    return e.of(obj_player)[bv_y];
}
int32_t FirstOf(Ev& e, int32_t object) {
    using namespace game::stages::stage_events;
    return IdOf(e.call(fn_instance_find, object, 0));
}

// The status display keeps the corner from its first Step on; in the
// room's first step, before that, the camera gives the same corner.
double ViewX(Ev& e) {
    using namespace game::stages::stage_events;
    if (DisplayHas(e, "xx")) return e.of(obj_gauge)[xx];
    return Num(vsl::Call(e.self, e.self, fn_camera_get_view_x, e[bv_view_camera][0].value()));
}
double ViewY(Ev& e) {
    using namespace game::stages::stage_events;
    if (DisplayHas(e, "yy")) return e.of(obj_gauge)[yy];
    return Num(vsl::Call(e.self, e.self, fn_camera_get_view_y, e[bv_view_camera][0].value()));
}
int32_t InView(Ev& e, int32_t object) {
    using namespace game::stages::stage_events;
    const double x = ViewX(e), y = ViewY(e);
    // The view is 640 by 360: with its corner at (1280, 720) the search reaches (1920, 1080). The
    // result is one instance id, or kNoOne when nothing overlaps.
    return IdOf(e.call(fn_collision_rectangle, x, y, x + 640, y + 360, object, 0, 0));
}
int32_t NoiseBurst(Ev& e) {
    using namespace game::stages::stage_events;
    return e.create(ViewX(e), ViewY(e), -500, obj_surface_noiz_effect);
}
void Music(const char* key) {
    using namespace game::stages::stage_events;
    global[music_play] = key;
}
void BlockInput(Ev& e, double on) {
    using namespace game::stages::stage_events;
    e.of(obj_input_task)[ignore_A] = on;
}
void Press(Ev& e, const VarCell& button) {
    using namespace game::stages::stage_events;
    // Sets the button to 1 and never back to 0 here. Callers repeat it in each step in which she
    // should keep walking.
    e.of(obj_input_task)[button] = 1;
}

void LoadScene(Ev& e, int32_t seenSlot) {
    using namespace game::stages::stage_events;
    // load_mode is the gate of the whole scene. It is cleared when the count reaches 240, and from
    // then on this returns at once.
    if (!e.of(obj_stage_task)[load_mode]) return;
    const bool seen = SlotSet(seenSlot);
    // On a first viewing input is blocked again at every step, so nothing else can free her before
    // the scene ends.
    if (!seen && !Eq(global[notsave2], 1)) e.of(obj_input_task)[ignore_A] = 1;
    // Marks the scene as seen before the ending below tests the slot, so with notsave2 at 1 the
    // message "#s21" is not opened.
    if (Eq(global[notsave2], 1)) SetSlot(seenSlot, "1");
    e[load_anim] += 1;
    // If she is already moving or ground_D is not 0, the count jumps to 240 and the ending below
    // runs in this same step, passing over the poses.
    if (!Eq(e.of(obj_player)[velocity_A], 0) || !Eq(e.of(obj_player)[ground_D], 0)) e[load_anim] = 240;
    const double anim = e[load_anim];
    if (Eq(anim, 1)) {
        e.of(obj_player_vision)[sprite_anim] = 149;
        e.of(obj_input_task)[ignore_A] = 1;
    }
    if (Eq(anim, 30)) e.of(obj_player_vision)[sprite_anim] = 151;
    if (Eq(anim, 200)) e.of(obj_player_vision)[sprite_anim] = 155;
    // Ends the scene and gives input back. On a first viewing it also records the slot and sets
    // notsave2, so the message comes once.
    if (Eq(anim, 240)) {
        e.of(obj_stage_task)[load_mode] = 0;
        e.of(obj_input_task)[ignore_A] = 0;
        if (!SlotSet(seenSlot)) {
            SetSlot(seenSlot, "1");
            OpenMessage(e, "#s21");
            global[notsave2] = 1;
        }
    }
    // Cutting the scene short is allowed only before count 200 and only when it was seen before or
    // notsave2 is 1.
    if (Lt(e[load_anim], 200) && (SlotSet(seenSlot) || Eq(global[notsave2], 1)) &&
        (Truthy(e.of(obj_input_task)[systembutton_left]) || e.of(obj_input_task)[systembutton_right] ||
         e.of(obj_input_task)[systembutton_down])) {
        e.of(obj_player)[super_down] = 1;
        e.of(obj_player_vision)[sprite_anim] = 218;
        // Set to 239 rather than 240 so that the next step's increment lands on 240 and runs the
        // normal ending. Pressed at count 50, the scene ends one step later; with 240 here the
        // count would pass to 241 and load_mode would stay on.
        e[load_anim] = 239;
        e.of(obj_input_task)[ignore_A] = 0;
    }
}

void StoryCardAndMusic(Ev& e, int32_t cardSlot, const char* music) {
    using namespace game::stages::stage_events;
    const double count = e[room_count];
    // On a later visit the music starts at step 10. On the first visit the slot is still unset
    // then and is written only at step 200, so the two starts cannot both happen in one visit.
    if (Eq(count, 10) && SlotSet(cardSlot)) Music(music);
    if (SlotSet(cardSlot)) return;
    if (Eq(count, 1)) {
        e.create(ViewX(e), ViewY(e), -3000, obj_story_dice_ob);
        BlockInput(e);
    }
    if (Eq(count, 200)) {
        Music(music);
        SetSlot(cardSlot, "1");
    }
}

void SendThroughExit(Ev& e, const StageExit& door) {
    using namespace game::stages::stage_events;
    // Tests a circle of radius 32 around the door. The writes below are plain assignments, so
    // repeating them while she stands there changes nothing.
    const CValue hit = e.call(fn_collision_circle, door.x, door.y, kExitRadius, obj_player, 0, 0);
    if (IdOf(hit) == kNoOne) return;
    e.of(obj_stage_task)[blackfade] = 1;
    e.of(obj_stage_task)[goto_room] = door.room;
    global[music_play] = "3";
    global[mapchange_pos] = door.entry;
    // Blocks input again even if a scene released it earlier in the same step, which works because
    // the controller calls this last.
    e.of(obj_input_task)[ignore_A] = 1;
}

void DrawBlackFade(Ev& e) {
    using namespace game::stages::stage_events;
    if (!Gt(e[blackcount], 0)) return;
    // blackcount is a percentage: 50 gives an alpha of 0.5. The closing scene adds 240 steps of
    // 5/12, about 100 in all, and the limits below absorb rounding past either end.
    double a = e[blackcount] * 0.01;
    if (Ge(a, 1)) a = 1;
    if (Le(a, 0)) a = 0;
    if (!Gt(a, 0)) return;
    e.call(fn_draw_set_alpha, a);
    e.call(fn_draw_set_colour, 0);
    // Reaches past the 640 by 360 view on all sides, so no edge stays uncovered; the final 0 asks
    // for a filled rectangle, not an outline.
    e.call(fn_draw_rectangle, -1, -1, 642, 362, 0);
    // Draw colour and alpha are global state, so white and 1 are put back or later drawing would
    // come out black or faded.
    e.call(fn_draw_set_colour, 16777215);
    e.call(fn_draw_set_alpha, 1);
}

} // namespace game::stages

namespace game::stages {

void SkillTutorial(Ev& e, const SkillTip& tip, std::initializer_list<const char*> pages) {
    using namespace game::stages::stage_events;
    // The message waits until input is free and item_get is 0. Setting opened to 1 then keeps it
    // from opening again at each step.
    if (tip.skillsHeld && Eq(e[tip.opened], 0) && Eq(e.of(obj_input_task)[ignore_A], 0) &&
        Eq(e.of(obj_gauge)[item_get], 0)) {
        if (Eq(e[tip.paged], 0)) {
            if (!Exists(e.self, obj_manual_ob)) {
                HelpPages(e, pages);
                e[tip.paged] = 1;
            } else if (tip.markPageAlways) {
                // Reached when a manual is already on screen: the page counts as shown, without
                // opening a second one.
                e[tip.paged] = 1;
            }
        }
        e[tip.opened] = 1;
        OpenMessage(e, tip.message);
        e[tip.cell] = e[map_string_temp];
    }
    // While item_get is not 0, only the help page is shown. Marking it as paged lets the branch
    // above open the message later without showing the page again.
    if (tip.skillsHeld && Eq(e[tip.opened], 0) && !Eq(e.of(obj_gauge)[item_get], 0) &&
        !Exists(e.self, obj_manual_ob)) {
        HelpPages(e, pages);
        e[tip.paged] = 1;
    }
    // Progress is written only when she leaves the cell where the message opened. Opened in "c",
    // it is saved on reaching "d"; the caller's slot test then stops calling this tip.
    if (Eq(e[tip.opened], 1) && !Equal(e[map_string_temp], e[tip.cell])) {
        SetSlot(tip.progressSlot, tip.progress);
        if (Exists(e.self, obj_textbox)) {
            CloseBox(e);
            e[tip.opened] = 0;
        }
    }
}

void ShopKeeper(Ev& e, const ShopRecord& record) {
    using namespace game::stages::stage_events;
    const CValue old = e.call(fn_string, global[save_temp][record.slot]);
    // Turns a short record into the long form. For stage 3 the limit is 5: "1" becomes
    // "100000000", other short text "000000000". Both have nine characters, so the next step
    // leaves them alone.
    if (Lt(Num(e.call(fn_string_length, old)), record.shortBelow))
        SetSlot(record.slot,
                Equal(global[save_temp][record.slot], Text("1")) ? record.metForm : record.unmetForm);
    // Read again rather than reusing old, because the slot may just have been rewritten.
    const CValue flags = record.countsRecordAsIs ? CValue(global[save_temp][record.slot].value())
                                                 : e.call(fn_string, global[save_temp][record.slot]);
    const double length = Num(e.call(fn_string_length, flags));
    int32_t met = 0;
    // string_char_at counts from 1, so the loop runs from 1 up to and including the length. A
    // single "1" anywhere is enough to end the scene for good.
    for (int32_t i = 1; Le(i, length); ++i)
        if (Equal(e.call(fn_string_char_at, flags, i), Text("1"))) ++met;
    if (met != 0 || !Exists(e.self, obj_purchase_staff) || !InCell(e, "!")) return;
    // Hides the staff once only; done at every step it would undo the alpha of 1 set when the
    // count starts.
    if (Eq(e[ivent_bool24a], 0)) {
        e[ivent_bool24a] = 1;
        e.of(obj_purchase_staff)[bv_image_alpha] = 0;
    }
    BlockInput(e);
    const double staff = e.of(obj_purchase_staff)[bv_x];
    // Both ends are included: with the staff at 1000 she must stand between 680 and 1320. Outside,
    // the count pauses without resetting while she is walked closer.
    if (Le(staff - kStaffReach, PlayerX(e)) && Le(PlayerX(e), staff + kStaffReach)) {
        e[ivent_bool24b] += 1;
        const double count = e[ivent_bool24b];
        if (Eq(count, 1)) {
            e.of(obj_purchase_staff)[bv_image_alpha] = 1;
            NoiseBurst(e);
            Music("4");
        }
        if (Eq(count, 90) && Eq(e[ivent_gim], 0)) {
            OpenMessage(e, "#s02");
            e[ivent_gim] = 1;
            Music("4");
            PlaySound(e, kMessageSound);
        }
    } else {
        WalkTowardStaff(e);
    }
    // Once the box is gone she is walked on towards the staff, step after step, until the record
    // holds a "1" or the cell changes.
    if (Eq(e[ivent_gim], 1) && !Exists(e.self, obj_textbox)) WalkTowardStaff(e);
}

} // namespace game::stages

namespace game::stages {

void ArenaWalls(Ev& e, double left, double right, double y) {
    using namespace game::stages::stage_events;
    // The left wall is the same object as the right one, mirrored by a horizontal scale of -1.
    e.of(e.create(left, y, 100, obj_boss_brock_ob))[bv_image_xscale] = -1;
    e.create(right, y, 100, obj_boss_brock_ob);
}

bool WantsCamera(Ev& e, int32_t object) {
    using namespace game::stages::stage_events;
    // The existence test must stay first: && then skips reading camera_vs on a boss that has not
    // set it yet, which would be an error.
    return HasVariable(e.self, FirstOf(e, object), "camera_vs") && e.of(object)[camera_vs];
}

void BossCamera(Ev& e, int32_t object, const VarCell& aim, CameraElse otherwise, bool scrollMode) {
    using namespace game::stages::stage_events;
    if (!Exists(e.self, object)) return;
    if (WantsCamera(e, object)) {
        // Aims halfway between her and the boss's aim variable: with her at 1000 and the aim at
        // 1400, the camera goes to 1200.
        e.of(obj_scroll)[v_scrollx] = (PlayerX(e) + e.of(object)[aim]) / 2;
        // wall_mode and scroll_mode are only switched on here, so whoever ends the fight has to
        // reset them.
        e.of(obj_scroll)[wall_mode] = 1;
        if (scrollMode) e.of(obj_scroll)[scroll_mode] = 1;
    } else if (otherwise == CameraElse::Heroine) {
        e.of(obj_scroll)[v_scrollx] = PlayerX(e);
    } else if (otherwise == CameraElse::Boss) {
        e.of(obj_scroll)[v_scrollx] = e.of(object)[bv_x];
    }
}

} // namespace game::stages
