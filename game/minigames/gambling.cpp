// gambling, the dice table: its state. A new table opens closed on the main
// menu, with the board's cursor on the first category, no stakes, the
// player's gold beside the board, and the headers of its text sections.
#include "game/minigames/gambling.h"

#include <initializer_list>

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames {

// Defines the named variable cells that the table's other files reach through the header's extern
// declarations, and gives a new table its starting state. Create runs top to bottom: phase and
// window, cursor and bet buttons, stakes and gold, then dice, result and text. ButtonCentres
// supplies one flat list of coordinates, which Create stores on the instance. The 50 categories
// tie that list, the stakes and the results together by index, so all three must keep the same
// order and length. Later steps read these variables without checking that they exist, so a new
// one needs its start value in Create.
game::Var black_alpha("black_alpha"), gambling_cate("gambling_cate"), gambling_temp("gambling_temp"),
    button_alpha("button_alpha"), gambling_select_A("gambling_select_A"), gambling_select_B("gambling_select_B"),
    gambling_select_C("gambling_select_C"), gambling_select_C_x("gambling_select_C_x"),
    gambling_select_C_y("gambling_select_C_y"), C_velo_x("C_velo_x"), C_velo_y("C_velo_y"),
    gambling_select_C_sound_temp("gambling_select_C_sound_temp"), gambling_select_C_cate("gambling_select_C_cate"),
    gambling_select_C_alpha("gambling_select_C_alpha"), gambling_select_C_kkk("gambling_select_C_kkk"),
    bet_up_down_count("bet_up_down_count"), bet_up_down_conti("bet_up_down_conti"), button_create("button_create"),
    button_center("button_center"), bet_array("bet_array"), gold_temp("gold_temp"), bet_reset("bet_reset"),
    game_start_anim("game_start_anim"), game_start_count("game_start_count"), debugging_code("debugging_code"),
    gambling_count_D("gambling_count_D"), vision_dice_scale("vision_dice_scale"), dice_total("dice_total"),
    dice_vision_alpha("dice_vision_alpha"), dice_triangle_rot("dice_triangle_rot"),
    dice_anim_array("dice_anim_array"), wood_anim("wood_anim"), result_array("result_array"),
    result_array2("result_array2"), result_alpha("result_alpha"), result_count1("result_count1"),
    result_count2("result_count2"), result_count3("result_count3"), result_total("result_total"),
    result_total_count("result_total_count"), result_total_alpha("result_total_alpha"), atari_count("atari_count"),
    kakutokukingaku("kakutokukingaku"), sjk_alpha("sjk_alpha"), sjk_count("sjk_count"), sjk_sound("sjk_sound"),
    history_wake("history_wake"), gamb("gamb"), txt_sjk("txt_sjk");
// A forced face uses the same 0 to 5 scale as a thrown one, with -1 for a die that is not forced.
game::Var debug_dice[3] = {game::Var("debug_dice_0"), game::Var("debug_dice_1"), game::Var("debug_dice_2")};
game::Var vision_dice[3] = {game::Var("vision_dice_0"), game::Var("vision_dice_1"), game::Var("vision_dice_2")};
game::Var dice_zpos[3] = {game::Var("dice_zpos_0"), game::Var("dice_zpos_1"), game::Var("dice_zpos_2")};
game::Var dice_gravity[3] = {game::Var("dice_gravity_0"), game::Var("dice_gravity_1"), game::Var("dice_gravity_2")};
game::Var dice_anim[3] = {game::Var("dice_anim_0"), game::Var("dice_anim_1"), game::Var("dice_anim_2")};
game::Var dice_rot_end[3] = {game::Var("dice_rot_end_0"), game::Var("dice_rot_end_1"), game::Var("dice_rot_end_2")};
game::Var dice_count[6] = {game::Var("dice_1"), game::Var("dice_2"), game::Var("dice_3"),
                           game::Var("dice_4"), game::Var("dice_5"), game::Var("dice_6")};
// These belong to the host or to the globals, so Create gives them no start value; setting them
// there would not initialise what the table reads.
game::Var abayo("abayo"), dice_history_array("dice_history_array"), ozn_write("ozn_write"), ozn("ozn");
game::Builtin fn_audio_sound_pitch("audio_sound_pitch"), fn_draw_triangle("draw_triangle");

} // namespace game::minigames

namespace game::minigames::gambling {

// The centres of the 50 bet buttons, x and y by category: small and big,
// the six doubles, any triple, the six triples, then the rows of the
// totals 4 to 17, the pairs and the single faces.
ScriptValue ButtonCentres() {
    // Fifteen x, y pairs for categories 0 to 14, whose buttons are too unevenly spaced for a
    // formula. Their order is the category number: the pair 240, 32 is the ninth, so it belongs to
    // category 8.
    std::initializer_list<double> head = {24,  32, 456, 32, 72,  16, 120, 16, 168, 16, 72,  48, 120, 48, 168, 48,
                                          240, 32, 312, 16, 360, 16, 408, 16, 312, 48, 360, 48, 408, 48};
    ScriptValue centres = ArrayLiteral({});
    // One running index serves every block below, so the blocks must stay in category order
    // without gaps. The 30 numbers of the head leave it at 30, which is where category 15 must
    // start (2 * 15).
    int32_t at = 0;
    const auto put = [&](double v) {
        const game::Value value = v;
        ScriptValue_SetIndexed(&centres, &value, at++);
    };
    for (double v : head)
        put(v);
    // Fourteen buttons 32 pixels apart, x from 16 to 432. The comma operator guarantees that x is
    // stored before y.
    for (int32_t i = 15; i <= 28; ++i)
        put(16 + 32 * (i - 15)), put(80);
    // Fifteen buttons, one for each pair of different faces (6 * 5 / 2), x from 16 to 464.
    for (int32_t i = 29; i <= 43; ++i)
        put(16 + 32 * (i - 29)), put(112);
    // Six wider fields 80 pixels apart, x from 40 to 440; category 49 fills the last two elements,
    // 98 and 99.
    for (int32_t i = 44; i <= 49; ++i)
        put(40 + 80 * (i - 44)), put(144);
    return centres;
}

// The table opens closed on the main menu; its stakes, throw and result
// start empty, the gold beside the board is the player's, and the starts
// of its text sections are looked up once.
extern "C" void vsl_Object_gambling_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[bv_depth] = -1900;
    e.line(2);
    SetVars(e, {{black_alpha, 0}, {window_off, 1}, {window_alpha, 0}, {window_shift, 1}, {move_on, 0},
                {gambling_cate, 0}});
    // Copies the phase just set, so the current and the requested phase agree and no change is
    // pending. It has to follow the SetVars that sets gambling_cate.
    e[gambling_temp] = double(e[gambling_cate]);
    SetVars(e, {{cursor_alpha, 0}, {cursor_dis_x, 0}, {cursor_dis_y, 0}, {cursor_temp_x, 0}, {cursor_temp_y, 0},
                {anim, 0}, {button_alpha, 0.5}});
    e.line(3);
    // The cursor's x counts from the view's edge but its y from the board's top, so 104, 32 is
    // board position 24, 32, the centre of category 0's button. The selection and its sound copy
    // both start at 0 too, so no move sound plays until the cursor reaches another field. The
    // edited stake starts at 10, one step of the dialog.
    SetVars(e, {{gambling_select_A, 0}, {gambling_select_B, 0}, {rule_x, 0}, {gambling_select_C, 0},
                {gambling_select_C_x, 104}, {gambling_select_C_y, 32}, {C_velo_x, 0}, {C_velo_y, 0},
                {gambling_select_C_sound_temp, 0}, {gambling_select_C_cate, 0}, {gambling_select_C_alpha, 0},
                {gambling_select_C_kkk, 10}, {bet_up_down_count, 0}, {bet_up_down_conti, 0}, {button_create, 0}});
    e[button_center] = ButtonCentres();
    e.line(4);
    e[bet_array] = ArrayLiteral({});
    // Every category needs an entry from the start: AnyStake reads all 50, and the dialog adds the
    // old stake back before it stores a new one.
    for (int32_t i = 0; i < kCategories; ++i)
        e[bet_array][i] = 0;
    // With no stakes down, the free gold equals the player's gold, and the dialog keeps free gold
    // plus stakes constant from here. With 100 gold and 30 staked, 70 is free; changing that stake
    // to 50 gives 70 + 30 - 50 = 50.
    e[gold_temp] = double(global[gold]);
    e[bet_reset] = 0;
    e.line(5);
    SetVars(e, {{game_start_anim, 0}, {game_start_count, 0}, {message_number, 0}, {message_temp, 0},
                {message_on, 0}});
    e.line(6);
    // Zero could not mean "not forced", because DebugKeys stores the typed digit less one and 0 is
    // the face with one pip.
    for (const game::Var& forced : debug_dice)
        e[forced] = -1;
    // Kept as text because DebugKeys joins each typed digit to it and later reads it back one
    // character per die.
    e[debugging_code] = "";
    e.line(7);
    e[gambling_count_D] = 0;
    // Face 0 is a real face, one pip, so these zeros do not mark an empty die; the total of 0 set
    // below is one that three dice can't show.
    for (int32_t d = 0; d < 3; ++d)
        e[vision_dice[d]] = 0;
    e[vision_dice_scale] = 0;
    for (const game::Var& count : dice_count)
        e[count] = 0;
    e[dice_total] = 0;
    for (int32_t d = 0; d < 3; ++d)
        SetVars(e, {{dice_zpos[d], 0}, {dice_gravity[d], 0}, {dice_anim[d], 0}, {dice_rot_end[d], 0}});
    SetVars(e, {{dice_vision_alpha, 0}, {dice_triangle_rot, 0}});
    e[dice_anim_array] = ArrayLiteral({3, 25, 0, 12, 8, 17});
    e[wood_anim] = 0;
    e[result_array] = ArrayLiteral({});
    for (int32_t i = 0; i < kCategories; ++i)
        e[result_array][i] = 0;
    // Unlike result_array, this one gets no entries here, so nothing can be read from it by index
    // until something is written.
    e[result_array2] = ArrayLiteral({});
    SetVars(e, {{result_alpha, 0}, {result_count1, 0}, {result_count2, 0}, {result_count3, 0}, {result_total, 0},
                {result_total_count, 0}, {result_total_alpha, 0}, {atari_count, 0}, {kakutokukingaku, 0},
                {sjk_alpha, 0}, {sjk_count, 0}, {sjk_sound, 0}, {history_wake, 0}});
    e.line(8);
    e[font] = "0123456789abcdefghijklmnopqrstuvwxyz'-+ ";
    // Section names carry two digits, +gamb00 to +gamb22. Taking the last two characters pads
    // them: 5 gives "05" and stays, 17 gives "017" and is cut to "17".
    for (int32_t i = 0; i < 23; ++i) {
        const ScriptValue two = Right(e, Text("0") + e.call(fn_string, i), 2);
        e[gamb][i] = Find(e, Text("+gamb") + two);
    }
    e[txt_sjk] = Find(e, Text("+purchase00"));
}

// Nothing is left behind when the table goes: its buttons are gone by then.
KK_EVENT_OF(gambling, Destroy_0, (void)e)

KK_EVENT_OF(gambling, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::minigames::gambling
