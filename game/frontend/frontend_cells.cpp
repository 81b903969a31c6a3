// The front end's cells and helpers (see frontend_cells.h).
#include "game/frontend/frontend_cells.h"

#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::frontend {

using namespace vsl;

game::Var button_left_count("button_left_count"), button_right_count("button_right_count"),
    button05("button05");
game::Var green_alpha("green_alpha");

// Each quoted text is the name of a GameMaker built-in function, so it has to match that
// function's spelling exactly.
game::Builtin fn_room_goto_previous("room_goto_previous"), fn_game_end("game_end"),
    fn_audio_sound_gain("audio_sound_gain"), fn_file_exists("file_exists"), fn_file_delete("file_delete"),
    fn_file_text_open_read("file_text_open_read"), fn_file_text_eof("file_text_eof"),
    fn_file_text_read_string("file_text_read_string"), fn_file_text_readln("file_text_readln"),
    fn_file_text_close("file_text_close"), fn_ini_section_exists("ini_section_exists"),
    fn_layer_background_get_id("layer_background_get_id"),
    fn_layer_background_change("layer_background_change"), fn_tilemap_x("tilemap_x"),
    fn_room_exists("room_exists"), fn_file_attributes("file_attributes"), fn_file_rename("file_rename");

// The kind is tested first, and && stops there for a number, so Equal only ever compares text with
// text.
bool IsText(const ScriptValue& v, const char* text) {
    return v.Kind() == VALUE_STRING && Equal(v, Text(text));
}

void Inherited(Ev& e) {
    e.call(fn_event_inherited);
}

// Walks the instances of obj_input_task and returns at the first one. The walk works on local
// copies of self and other, so the event keeps its own pair.
CInstance* InputTask(Ev& e) {
    CInstance* task = e.self;
    CInstance* caller = e.other;
    for (CWith with(task, caller, obj_input_task); with.Next();)
        return task;
    return nullptr;
}

// Touches globals only, so it needs no event. It leaves ex_mode and music_play alone: the
// save-slot screen's NewRun sets the music afterwards, and ex_mode only when an extra mode was
// chosen.
void NewRunValues() {
    constexpr double kFullHealth = 300;
    constexpr int32_t kSaveEntries = 2000;
    global[hp] = kFullHealth;
    global[mp] = kFullHealth;
    global[gold] = 0;
    global[skill_total] = 0;
    global[skill] = game::ArrayLiteral({});
    global[skilluse] = 0;
    global[hpup] = 0;
    global[mpup] = 0;
    global[experience] = 0;
    global[exitem_A] = 0;
    global[exitem_B] = 0;
    global[exaction] = 0;
    global[instant_item] = game::ArrayLiteral({});
    global[manual] = game::ArrayLiteral({});
    for (const game::Var& jewel : juel)
        global[jewel] = 0;
    game::system::StartingEquipment();
    global[attribute] = 0;
    global[mapchange_pos] = 0;
    // Clears entries 0 to 1999 one by one, among them entry 240, which the ending compares with
    // "1".
    for (int32_t k = 0; k < kSaveEntries; ++k)
        global[save_temp][k] = 0;
}

void TakeConfirmPress(Ev& e) {
    e.of(obj_input_task)[button05_count] = 2;
}

void SetColour(Ev& e, double colour) {
    e.call(fn_draw_set_colour, colour);
}

void SetAlpha(Ev& e, double alpha) {
    e.call(fn_draw_set_alpha, alpha);
}

void FillRect(Ev& e, double x1, double y1, double x2, double y2) {
    // The last argument is the outline flag; 0 fills the rectangle.
    e.call(fn_draw_rectangle, x1, y1, x2, y2, 0);
}

void DrawOpeningPicture(Ev& e) {
    constexpr double kPicture = 789;
    const double alpha = e[green_alpha];
    // The alpha goes in as an argument, so the current draw alpha stays as it was; white leaves
    // the picture untinted.
    if (Gt(alpha, 0)) e.call(fn_draw_sprite_ext, kPicture, 0, 0, 0, 1, 1, 0, kWhite, alpha);
}

// Callers pass a counter times 0.01, so a count of 50 gives alpha 0.5 and 130 is held at 1.
void DrawCover(Ev& e, double strength) {
    const double a = strength < 0 ? 0 : strength > 1 ? 1 : strength;
    // With nothing to cover, this returns before the colour or alpha is touched.
    if (!game::scripts::Gt(a, 0)) return;
    SetAlpha(e, a);
    SetColour(e, kBlack);
    FillRect(e, -1, -1, 642, 362);
    SetColour(e, kWhite);
    SetAlpha(e, 1);
}

} // namespace game::frontend
