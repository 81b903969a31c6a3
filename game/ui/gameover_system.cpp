// gameover_system, the game-over screen of the game-over room: all sound
// stops, the game-over music plays once, a tint and the game-over picture
// fade in over the frozen last picture of play, and a rolling two-entry
// menu offers RETRY and QUIT GAME. A confirmed entry fades to black and,
// five steps after it has been acted on, leaves the room: RETRY continues
// the run from the slot in use (or starts a new one when the slot holds no
// saved room), QUIT GAME goes back to the title.
//
// Must stay true: the screen never ends by itself; it leaves the room, and
// takes the backdrop `capture_screen` with it. RETRY only ever enters a room
// of the game: a slot whose saved room is gone or is no room starts a new
// run, never a run of loaded progress in the first stage.
#include <cmath>
#include <cstdlib>

#include "game/frontend/frontend_cells.h"
#include "game/system/game_values.h"
#include "game/ui/menu_common.h"
#include "game/system/scripts.h"

namespace game::ui::gameover_system {
using namespace game::scripts;

using namespace vsl;
using namespace game::menus;

constexpr double kFullHealth = 300;
constexpr int32_t kSavedRoomEntry = 102;
constexpr int32_t kContinuedEntry = 240;
constexpr double kMenuFadeStart = 130;
constexpr double kRasterX = 80, kRasterY = 128;
constexpr const char* kMusicStop = "1";

// The save array's room entry read as the game reads it: a number, or a
// text holding one. Anything else (the "#" of an empty slot, a missing
// entry) is no number.
bool RoomNumber(const ScriptValue& v, double* out) {
    if (v.Kind() == VALUE_REAL) {
        *out = v.real;
        return true;
    }
    if (v.Kind() != VALUE_STRING) return false;
    const char* text = v.str != nullptr ? v.str->text : nullptr;
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    *out = std::strtod(text, &end);
    return end != nullptr && *end == '\0';
}

game::Value SavedRoomEntry() {
    const ScriptValue save = global[save_temp];
    if (game::ArrayLength(save) <= kSavedRoomEntry) return 0;
    return global[save_temp][kSavedRoomEntry];
}

// The save array names a save point: its room entry is neither 0 nor "#".
bool Marked() {
    double room = 0;
    const ScriptValue v = SavedRoomEntry();
    if (v.Kind() == VALUE_STRING && Equal(v, Text("#"))) return false;
    return !RoomNumber(v, &room) || !Eq(room, 0);
}

// The save array names a room of the game to continue in.
bool SavedRoom(Ev& e, double* room) {
    if (!Marked() || !RoomNumber(SavedRoomEntry(), room)) return false;
    if (*room != std::floor(*room)) return false;
    return Truthy(e.call(game::frontend::fn_room_exists, *room));
}

// Step 2: the rolling menu. A scroll runs ten steps; a confirm press ends
// the choosing, but a scroll under way still completes.
void MenuInput(Ev& e) {
    const auto idle = [&] { return Eq(e[done], 0) && Eq(e[v_up], 0) && Eq(e[v_down], 0); };
    if (Eq(e[done], 0)) {
        if (Fresh(e, button_up_count) && idle()) {
            PlaySound(e, kSoundMove);
            e[v_up] = 1;
        }
        if (Fresh(e, button_down_count) && idle()) {
            PlaySound(e, kSoundMove);
            e[v_down] = 1;
        }
    }
    if (Fresh(e, button05_count)) {
        if (Eq(e[done], 0)) PlaySound(e, kSoundConfirm);
        e[done] = 1;
    }
    if (Eq(e[v_up], 1)) {
        e[v_space] -= 0.1;
        if (Le(e[v_space], -1)) {
            e[select_v] -= 1;
            e[v_space] = 0;
            e[v_up] = 0;
        }
    }
    if (Eq(e[v_down], 1)) {
        e[v_space] += 0.1;
        if (Ge(e[v_space], 1)) {
            e[select_v] += 1;
            e[v_space] = 0;
            e[v_down] = 0;
        }
    }
    const double last = game::ArrayLength(e[select_list]) - 1;
    if (Lt(e[select_v], 0)) e[select_v] = last;
    if (Gt(e[select_v], last)) e[select_v] = 0;
}

// Step 3: the chosen entry acted on once the screen is black. RETRY loads
// the slot in use when the save array names a save point; a slot that then
// holds no room to continue in starts a new run instead.
void Act(Ev& e) {
    if (Eq(e[select_v], 0) && Marked()) {
        global[skill_total] = 0;
        global[skill] = game::ArrayLiteral({});
        global[skilluse] = 0;
        global[save_temp] = e.script(vsl_Script_load_save_data, 0, global[savenumber], 0, 0, 1);
        double room = 0;
        if (SavedRoom(e, &room)) {
            global[isload] = 1;
            global[hp] = kFullHealth;
            global[mp] = kFullHealth;
            global[mapchange_pos] = 0;
            e[goto_] = 1;
            return;
        }
    }
    if (Eq(e[select_v], 0)) game::frontend::NewRunValues();
    e[goto_] = 1;
}

// Step 4: five steps after the choice the room is left, the backdrop with it.
void Leave(Ev& e) {
    if (Eq(e[select_v], 0)) {
        double room = 0;
        global[music_play] = Text(kMusicStop);
        if (SavedRoom(e, &room)) {
            global[save_temp][kContinuedEntry] = "1";
            e.call(fn_room_goto, room);
        } else {
            e.call(fn_room_goto, kFirstStageRoom);
        }
    }
    if (Eq(e[select_v], 1)) e.call(fn_room_goto, kTitleRoom);
    e[gameover_alpha] = 0;
    e[gameover_alpha3] = 0;
    if (Exists(e.self, obj_capture_screen)) e.call(game::scripts::fn_instance_destroy, obj_capture_screen);
}

// Full points for whoever continues, silence, and the menu on RETRY.
extern "C" void vsl_Object_gameover_system_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const game::Var* v : {&this_on, &on_count, &select_v, &done, &black_fade})
        e[*v] = 0;
    global[hp] = kFullHealth;
    global[mp] = kFullHealth;
    e[goto_] = 0;
    e[goto_interval] = 0;
    e.call(fn_audio_stop_all);
    e[gameover_alpha] = 0;
    e[gameover_alpha3] = 0;
    e[select_list] = game::ArrayLiteral({Text("RETRY"), Text("QUIT GAME")});
    for (const game::Var* v : {&v_space, &v_up, &v_down, &total_font_alpha})
        e[*v] = 0;
}

// The screen's sequence: music, the menu fading in and answering, the fade
// to black, the choice, the room left; the tint, the raster wave and the
// game-over picture run on throughout.
extern "C" void vsl_Object_gameover_system_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Eq(e[goto_], 0)) {
        if (Eq(e[this_on], 1)) e[on_count] += 1;
        if (Eq(e[this_on], 0)) {
            global[music_play] = "gameover";
            e.of(obj_audio_task)[not_loop] = 1;
        }
        e[this_on] = 1;
        if (Gt(e[on_count], kMenuFadeStart)) {
            if (Lt(e[total_font_alpha], 1))
                e[total_font_alpha] += 0.1;
            else if (Exists(self, obj_input_task))
                MenuInput(e);
        }
        if (Eq(e[done], 1)) e[black_fade] += 5;
        if (Ge(e[black_fade], 100)) {
            e[black_fade] = 100;
            Act(e);
        }
    }
    if (Eq(e[goto_], 1)) {
        e[goto_interval] += 1;
        if (Ge(e[goto_interval], 5)) Leave(e);
    }
    if (Lt(e[gameover_alpha], 1)) e[gameover_alpha] += 0.02;
    if (Ge(e[gameover_alpha], 0.5) && !Exists(self, obj_raster_effect))
        e.call(game::scripts::fn_instance_create_depth, kRasterX, kRasterY, e[bv_depth] - 100,
               obj_raster_effect);
    if (Lt(e[gameover_alpha3], 1)) e[gameover_alpha3] += 0.0075;
}

// Nothing in the room.
extern "C" void vsl_Object_gameover_system_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Nothing in the room.
extern "C" void vsl_Object_gameover_system_Draw_73(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(gameover_system, PreCreate_0, Inherited(e))

} // namespace game::ui::gameover_system
