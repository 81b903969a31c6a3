// The cells and helpers of the script library (see script_cells.h).
#include "game/scripts/script_cells.h"

#include <cstring>

#include "engine/Code/Code_Builtin.h"
#include "engine/Code/Code_Function.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/scripts.h"

namespace game::scripts {

// The names several libraries share.
game::BuiltinVar bv_instance_count("instance_count"), bv_instance_id("instance_id"), bv_room("room"),
    bv_view_surface_id("view_surface_id");
// These cells name GameMaker functions, and callers hand the cell to call or callIfPresent instead
// of writing the name out. The string is the runtime's own spelling, so it must stay exact even if
// the C++ identifier changes.
game::Builtin fn_abs("abs"), fn_array_create("array_create"), fn_audio_master_gain("audio_master_gain"),
    fn_camera_set_view_pos("camera_set_view_pos"), fn_ceil("ceil"), fn_draw_circle("draw_circle"),
    fn_draw_clear_alpha("draw_clear_alpha"), fn_draw_line("draw_line"), fn_draw_line_width("draw_line_width"),
    fn_draw_rectangle("draw_rectangle"), fn_draw_self("draw_self"), fn_draw_set_alpha("draw_set_alpha"),
    fn_draw_set_colour("draw_set_colour"), fn_draw_set_font("draw_set_font"),
    fn_draw_set_halign("draw_set_halign"), fn_draw_sprite_part("draw_sprite_part"),
    fn_draw_sprite_pos("draw_sprite_pos"), fn_draw_surface("draw_surface"),
    fn_draw_surface_ext("draw_surface_ext"), fn_draw_surface_part("draw_surface_part"),
    fn_draw_surface_part_ext("draw_surface_part_ext"), fn_draw_text("draw_text"),
    fn_draw_text_ext_transformed("draw_text_ext_transformed"),
    fn_draw_text_transformed("draw_text_transformed"), fn_event_inherited("event_inherited"),
    fn_floor("floor"), fn_gpu_set_blendmode("gpu_set_blendmode"),
    fn_gpu_set_blendmode_ext("gpu_set_blendmode_ext"), fn_gpu_set_fog("gpu_set_fog"),
    fn_ini_close("ini_close"), fn_ini_open("ini_open"), fn_ini_read_real("ini_read_real"),
    fn_layer_get_id("layer_get_id"), fn_layer_set_visible("layer_set_visible"), fn_layer_x("layer_x"),
    fn_layer_y("layer_y"), fn_min("min"), fn_point_distance("point_distance"), fn_room_goto("room_goto"),
    fn_shader_reset("shader_reset"), fn_shader_set("shader_set"), fn_sprite_exists("sprite_exists"),
    fn_sprite_get_number("sprite_get_number"), fn_string_char_at("string_char_at"),
    fn_string_count("string_count"), fn_string_height("string_height"), fn_string_replace("string_replace"),
    fn_string_width("string_width"), fn_surface_create("surface_create"), fn_surface_exists("surface_exists"),
    fn_surface_free("surface_free"), fn_surface_reset_target("surface_reset_target"),
    fn_surface_set_target("surface_set_target"), fn_window_get_height("window_get_height"),
    fn_window_get_width("window_get_width");
// A cell selects a variable by name and is not tied to one owner. The damage script reads
// invincible on the heroine through e and on the attacker through e.of, and reaches mp and hp
// through global. A cell of the same name defined in a script's own inner namespace hides the one
// here for that script, so check both places before renaming or moving one.
game::Var OS("OS"), afterarray_x("afterarray_x"), afterarray_y("afterarray_y"), alpha("alpha"),
    alpha_rot("alpha_rot"), anim("anim"), anim_count("anim_count"), anim_end("anim_end"),
    anim_frame_con("anim_frame_con"), anim_point("anim_point"), anim_speed("anim_speed"),
    animbool("animbool"), animchan("animchan"), animloop("animloop"), arc_point_x("arc_point_x"),
    arc_point_y("arc_point_y"), atk_plus("atk_plus"), atk_power("atk_power"), attack("attack"),
    attack_anim("attack_anim"), attack_count("attack_count"), attack_hit00("attack_hit00"),
    attack_interval("attack_interval"), attack_on("attack_on"), attri_array("attri_array"),
    attribute("attribute"), audio_03_overlap("audio_03_overlap"), bigattack_mode("bigattack_mode"),
    blackfade("blackfade"), blacksolid_item("blacksolid_item"), bomb_count("bomb_count"),
    bomb_count2("bomb_count2"), boss_mode("boss_mode"), bow_array("bow_array"), bow_atk("bow_atk"),
    button("button"), button05_count("button05_count"), button_down_count("button_down_count"),
    button_up_count("button_up_count"), bw_atk("bw_atk"), bw_num("bw_num"), bw_speed("bw_speed"),
    camera_vs("camera_vs"), capture_s("capture_s"), cate("cate"), color("color"), config("config"),
    config_back("config_back"), configcount("configcount"), count("count"), counter_img("counter_img"),
    counter_val("counter_val"), crouchdown("crouchdown"), damage_flash("damage_flash"),
    damage_type("damage_type"), des("des"), des_anim("des_anim"), des_count("des_count"),
    destination_dir("destination_dir"), destroy("destroy"), dice_D("dice_D"), dice_E("dice_E"), dir("dir"),
    display_text("display_text"), dmage_shockwave("dmage_shockwave"), done("done"), down_mode("down_mode"),
    draw_on("draw_on"), drill_ring("drill_ring"), drop("drop"), effect_count("effect_count"),
    end_count("end_count"), end_ob("end_ob"), end_x("end_x"), end_y("end_y"), enemy_hp("enemy_hp"),
    enemy_hp_red("enemy_hp_red"), enemy_hp_temp("enemy_hp_temp"), equip_B_done("equip_B_done"),
    equip_C_done("equip_C_done"), ex_color("ex_color"), ex_mode("ex_mode"), exaction("exaction"),
    exitem_A("exitem_A"), exitem_B("exitem_B"), exp_list("exp_list"), experience("experience"),
    extra_array_B("extra_array_B"), extra_array_C("extra_array_C"), extra_equip_B("extra_equip_B"),
    extra_equip_C("extra_equip_C"), extra_font("extra_font"), extra_round_D("extra_round_D"),
    extra_round_E("extra_round_E"), feed_out_mode("feed_out_mode"), first_color("first_color"),
    first_on("first_on"), flash_count("flash_count"), flash_effect("flash_effect"), font("font"),
    font0x("font0x"), font3("font3"), font5x("font5x"), font7("font7"), format_temp("format_temp"),
    front_mode("front_mode"), gauge_color_change("gauge_color_change"), gauge_off("gauge_off"), gold("gold"),
    goto_room("goto_room"), graphic_level("graphic_level"), gravity_C("gravity_C"), gravity_X("gravity_X"),
    ground_D("ground_D"), gui_surface("gui_surface"), hit_count("hit_count"), hp("hp"), hpup("hpup"),
    huwahuwa_round("huwahuwa_round"), huwahuwa_span("huwahuwa_span"), i_angle("i_angle"), i_speed("i_speed"),
    ignore_A("ignore_A"), image_dir("image_dir"), inst_b("inst_b"), instant_item("instant_item"),
    instant_item_get("instant_item_get"), interval("interval"), interval_count("interval_count"),
    invincible("invincible"), is_big("is_big"), item_close("item_close"), item_get("item_get"),
    item_get_count("item_get_count"), item_number("item_number"), item_sirial("item_sirial"),
    ivent_action("ivent_action"), ivent_bool00a("ivent_bool00a"), ivent_bool00b("ivent_bool00b"),
    ivent_bool01a("ivent_bool01a"), ivent_bool01b("ivent_bool01b"), ivent_bool01c("ivent_bool01c"),
    ivent_bool01d("ivent_bool01d"), ivent_bool02a("ivent_bool02a"), ivent_bool03a("ivent_bool03a"),
    ivent_bool04a("ivent_bool04a"), ivent_bool14a("ivent_bool14a"), ivent_bool14b("ivent_bool14b"),
    ivent_bool14c("ivent_bool14c"), ivent_bool17a("ivent_bool17a"), ivent_bool17b("ivent_bool17b"),
    ivent_bool17c("ivent_bool17c"), ivent_bool24a("ivent_bool24a"), ivent_bool24b("ivent_bool24b"),
    ivent_gim("ivent_gim"), jump_mode("jump_mode"), key("key"), keychar("keychar"), keyname("keyname"),
    language("language"), life("life"), life_alpha("life_alpha"), line_count("line_count"),
    loop_audio_03("loop_audio_03"), loop_audio_1006("loop_audio_1006"), loop_audio_15("loop_audio_15"),
    loop_audio_16("loop_audio_16"), loop_audio_40("loop_audio_40"), maguma_on("maguma_on"),
    make_colors("make_colors"), manual("manual"), map_point_x("map_point_x"), map_point_y("map_point_y"),
    map_string("map_string"), map_string_temp("map_string_temp"), mapchange_pos("mapchange_pos"),
    master_ob("master_ob"), message_count("message_count"), move_count("move_count"), move_dir("move_dir"),
    move_dis_x("move_dis_x"), move_dis_y("move_dis_y"), move_speed("move_speed"), move_y("move_y"), mp("mp"),
    mpup("mpup"), music_play("music_play"), noiz_mode("noiz_mode"), not_damage_counter("not_damage_counter"),
    not_loop("not_loop"), not_stop("not_stop"), notdestroy("notdestroy"), notsave("notsave"),
    notsave2("notsave2"), oben_wake("oben_wake"), out_count("out_count"), out_end("out_end"),
    outline("outline"), outline_true("outline_true"), outpause("outpause"), outpause_count("outpause_count"),
    pause_count("pause_count"), pause_ivent_count("pause_ivent_count"), pause_shift("pause_shift"),
    player_dir("player_dir"), player_level("player_level"), player_surface("player_surface"), pnx("pnx"),
    quit_mode("quit_mode"), recovery_hp_color("recovery_hp_color"), recovery_mp_color("recovery_mp_color"),
    return_mode("return_mode"), room_count("room_count"), rope_array("rope_array"), rot("rot"),
    rot_angle("rot_angle"), rot_count("rot_count"), rot_dir("rot_dir"), run("run"), save_temp("save_temp"),
    savenumber("savenumber"), scale("scale"), screen_num("screen_num"), scroll_mode("scroll_mode"),
    scroll_surf("scroll_surf"), scroll_surf2("scroll_surf2"), scroll_x("scroll_x"),
    second_color("second_color"), serial_number("serial_number"), set_dir("set_dir"), set_index("set_index"),
    set_speed("set_speed"), set_speed_down("set_speed_down"), setting_back("setting_back"),
    shake_count("shake_count"), shockwave_count("shockwave_count"), size("size"), skill("skill"),
    skill_press("skill_press"), skill_stop("skill_stop"), skill_total("skill_total"), skilluse("skilluse"),
    skip_on("skip_on"), sliding("sliding"), sound("sound"), sprite_anim("sprite_anim"),
    sprite_num("sprite_num"), stage_start_x("stage_start_x"), stage_start_y("stage_start_y"),
    start_x("start_x"), start_y("start_y"), status_span("status_span"), steam_china("steam_china"),
    stop("stop"), stringserial_H("stringserial_H"), suimen_power("suimen_power"), sw_atk("sw_atk"),
    sw_num("sw_num"), sw_pose("sw_pose"), sw_reach("sw_reach"), sw_speed("sw_speed"),
    sword_array("sword_array"), systembutton02("systembutton02"),
    systembutton05_count("systembutton05_count"), systembutton06_count("systembutton06_count"),
    systembutton_down("systembutton_down"), systembutton_down_count("systembutton_down_count"),
    systembutton_left("systembutton_left"), systembutton_left_count("systembutton_left_count"),
    systembutton_right("systembutton_right"), systembutton_right_count("systembutton_right_count"),
    systembutton_up("systembutton_up"), systembutton_up_count("systembutton_up_count"),
    tap_count("tap_count"), temp_anim("temp_anim"), temp_x("temp_x"), temp_y("temp_y"), texton("texton"),
    throw_image("throw_image"), throw_mode("throw_mode"), total_font_alpha("total_font_alpha"), txt("txt"),
    txt_kougeki("txt_kougeki"), txt_menu("txt_menu"), txt_rensya("txt_rensya"), txt_setsumei("txt_setsumei"),
    ui_off("ui_off"), v_button07("v_button07"), v_button_left("v_button_left"),
    v_button_right("v_button_right"), v_scrollx("v_scrollx"), velocity_A("velocity_A"),
    velocity_C("velocity_C"), velocity_X("velocity_X"), vibrate("vibrate"), vsync("vsync"),
    wake_count("wake_count"), wake_interval("wake_interval"), wake_rot_angle("wake_rot_angle"),
    wake_speed("wake_speed"), wall_mode("wall_mode"), warp_alpha("warp_alpha"), watar_in("watar_in"),
    wave_scale("wave_scale"), window_alpha("window_alpha"), window_off("window_off"), x_array("x_array"),
    x_pos("x_pos"), x_span("x_span"), x_velo("x_velo"), xinput("xinput"), xpos("xpos"), xscale("xscale"),
    xx("xx"), y_array("y_array"), y_dis("y_dis"), y_set_bottom("y_set_bottom"), y_span("y_span"),
    y_velo("y_velo"), ypos("ypos"), yscale("yscale"), yugami_alpha("yugami_alpha"),
    yugami_array("yugami_array"), yugami_array_r("yugami_array_r"), yugami_array_x("yugami_array_x"),
    yugami_count("yugami_count"), yugami_create("yugami_create"), yugami_interval("yugami_interval"),
    yy("yy");

// Properties that the runtime itself gives to instances use BuiltinVar, while variables made up by
// the game use Var. Similar names are therefore different things: bv_x is the instance's position,
// whereas x_pos and xpos are ordinary game variables.
game::BuiltinVar bv_x("x"), bv_y("y"), bv_id("id"), bv_object_index("object_index"), bv_depth("depth");
game::BuiltinVar bv_image_speed("image_speed"), bv_image_index("image_index"),
    bv_image_number("image_number"), bv_image_angle("image_angle");
game::BuiltinVar bv_image_xscale("image_xscale"), bv_image_yscale("image_yscale"),
    bv_image_blend("image_blend"), bv_image_alpha("image_alpha");
game::BuiltinVar bv_sprite_index("sprite_index"), bv_sprite_xoffset("sprite_xoffset"),
    bv_sprite_yoffset("sprite_yoffset"), bv_sprite_width("sprite_width"), bv_sprite_height("sprite_height");
// The bounding box follows the instance's position, so its edges must be read after a move.
// player_under depends on this: it copies the heroine's x and y first and only then reads the four
// edges for its collision test. view_camera differs from the others in this group, being an array
// indexed by view number.
game::BuiltinVar bv_bbox_left("bbox_left"), bv_bbox_top("bbox_top"), bv_bbox_right("bbox_right"),
    bv_bbox_bottom("bbox_bottom"), bv_view_camera("view_camera");

// These report a hit as an instance id and a miss as noone, which is a negative number. Compare
// the result with kNoOne, as the callers do; a test against 0 would take a miss for something
// else.
game::Builtin fn_collision_point("collision_point"), fn_collision_rectangle("collision_rectangle"),
    fn_collision_circle("collision_circle"), fn_collision_line("collision_line");
// A ds_list is a numbered handle that lives until ds_list_destroy is called on it. Code that
// receives one from a collision script must destroy it once on each path, and must not use the
// number afterwards, because the runtime can give it to a later list.
game::Builtin fn_ds_list_create("ds_list_create"), fn_ds_list_add("ds_list_add"),
    fn_ds_list_destroy("ds_list_destroy"), fn_ds_list_size("ds_list_size"),
    fn_ds_list_find_value("ds_list_find_value"), fn_ds_list_insert("ds_list_insert");
game::Builtin fn_instance_exists("instance_exists"), fn_instance_create_depth("instance_create_depth"),
    fn_instance_destroy("instance_destroy"), fn_instance_find("instance_find"),
    fn_instance_number("instance_number");
// These take the variable's name as a string, which lets code ask about a variable that an
// instance may not have. HasVariable is built on the first of them.
game::Builtin fn_variable_instance_exists("variable_instance_exists"),
    fn_variable_instance_get("variable_instance_get"), fn_variable_instance_set("variable_instance_set");
game::Builtin fn_object_get_name("object_get_name"), fn_asset_get_index("asset_get_index");
// GameMaker counts string positions from 1, and string_pos answers 0 when the text is not found.
// Offsets taken from C++ strings must be moved by one before they are passed to these functions.
game::Builtin fn_string_copy("string_copy"), fn_string_length("string_length"), fn_string_pos("string_pos"),
    fn_string_digits("string_digits"), fn_string_delete("string_delete"), fn_string_insert("string_insert"),
    fn_real("real"), fn_string("string");
game::Builtin fn_camera_get_view_x("camera_get_view_x"), fn_camera_get_view_y("camera_get_view_y");
// Units differ within this group: point_direction answers in degrees, while arctan2, sin and cos
// work in radians. That is why RotatedOneWayRule multiplies its arctan2 results before it compares
// them with image_angle. The runtime's round sends halves to the even neighbour, so a damage of
// 2.5 appears on the hit counter as 2.
game::Builtin fn_point_direction("point_direction"), fn_arctan2("arctan2"), fn_sin("sin"), fn_cos("cos"),
    fn_round("round"), fn_random_range("random_range");
game::Builtin fn_show_debug_message("show_debug_message"), fn_make_colour_rgb("make_colour_rgb"),
    fn_room_goto_next("room_goto_next");
game::Builtin fn_array_length_1d("array_length_1d"), fn_array_height_2d("array_height_2d"),
    fn_array_length_2d("array_length_2d");
game::Builtin fn_tilemap_get_at_pixel("tilemap_get_at_pixel"),
    fn_layer_tilemap_get_id("layer_tilemap_get_id");
game::Builtin fn_draw_sprite("draw_sprite"), fn_draw_sprite_ext("draw_sprite_ext"),
    fn_draw_sprite_part_ext("draw_sprite_part_ext"), fn_sprite_get_width("sprite_get_width"),
    fn_sprite_get_height("sprite_get_height"), fn_audio_play_sound("audio_play_sound");

// collision_on links two scripts: RotatedOneWayRule writes it on a platform, and player_under lets
// a platform carry the heroine only while it is set. player_under also clears it on thin platforms
// to let her drop through. collision_array is read from global and lists the kinds that
// player_under tests one after another.
game::Var collision_Tiles("collision_Tiles"), collision_temp("collision_temp"),
    collision_array("collision_array"), collision_on("collision_on"), bounding_arrow_on("bounding_arrow_on");
// platform_move is used on both sides of a carry. When player_under adds a platform's x_move and
// y_move to the heroine, it sets the variable to 0 on the platform and to 1 on her.
game::Var down_through("down_through"), platform_move("platform_move"), x_move("x_move"), y_move("y_move");
// The C++ name pause_ differs from the script name, which is "pause". Calls that take the name as
// text, such as HasVariable, need the script spelling.
game::Var pause_("pause"), pauseon("pauseon"), resume("resume"), imgsp("imgsp"), imgsp2("imgsp2"),
    slow("slow"), slow_speed("slow_speed");
game::Var vertical_shake("vertical_shake"), _x("_x");
game::Var draw_listx("draw_listx"), draw_listy("draw_listy"), draw_lists("draw_lists"),
    draw_listi("draw_listi"), draw_listc("draw_listc"), draw_listxs("draw_listxs"),
    draw_listys("draw_listys"), draw_listro("draw_listro"), draw_listco("draw_listco"),
    draw_listal("draw_listal");

// Brings both forms of an instance reference down to one number, so results can be compared with
// kNoOne or with each other. An instance held as an object gives its id field, and a numeric
// reference to the same instance gives that same id. It also serves for plain handles, as when the
// damage script checks the result of collision_l.
int32_t IdOf(const ScriptValue& v) {
    // The cast is unchecked: an object value passed in here has to be a CInstance, because its id
    // is read straight from that type. A null object pointer skips the cast and takes the numeric
    // path below.
    if (v.Kind() == VALUE_OBJECT && v.obj != nullptr) return static_cast<CInstance*>(v.obj)->id;
    return ScriptValue_ToInt32(&v);
}

// Reads one element without touching the caller's array. The index is not checked here, so what an
// index outside the array yields is up to ScriptValue_GetIndexed.
ScriptValue ElementOf(const ScriptValue& array, int32_t i) {
    ScriptValue out;
    // The accessor takes a pointer it could write through, while the parameter is const, so a
    // local value is handed over instead.
    ScriptValue cell = array;
    ScriptValue_GetIndexed(&out, &cell, i);
    return out;
}

// Tells whether the variable exists, not whether it is true: one holding 0 still counts. Callers
// that need the value test this first and then read it, as the damage script does with
// super_knockback and fire_atk. The name must be the script spelling, since no cell is involved
// and a typing error simply looks like a missing variable.
bool HasVariable(CInstance* self, int32_t target, const char* name) {
    return vsl::Truthy(Ev(self, nullptr).call(fn_variable_instance_exists, target, name));
}

// Accepts an object index as well as an instance id, because instance_exists does: with
// obj_input_task it answers whether at least one instance of that object is alive. Use it before
// reading from an object that may be absent from the room.
bool Exists(CInstance* self, int32_t target) {
    return vsl::Truthy(Ev(self, nullptr).call(fn_instance_exists, target));
}

// Expects text that is already complete. Guard shows the pattern for numbers: it converts the
// value with fn_string and joins it to a label before calling this.
void DebugLine(Ev& e, const ScriptValue& text) {
    vsl::Call(e.self, nullptr, fn_show_debug_message, text);
}

// Writes the start values in list order, so if a variable appears twice the later value remains.
// An empty list changes nothing.
void SetVars(Ev& e, std::initializer_list<VarStart> starts) {
    for (const VarStart& start : starts)
        e[start.var] = start.value;
}

void PlaySound(const Ev& e, double sound) {
    // The 10 is the sound's priority and the 0 means it plays once without looping, the same
    // arguments that Hit passes when it plays its sounds directly.
    e.callIfPresent(fn_audio_play_sound, sound, 10, 0);
}

// Halves go to the even neighbour, as in the runtime's own round: 2.5 gives 2 and 3.5 gives 4.
// std::round would give 3 for the first. The result depends on the floating-point rounding mode
// being left at its default, to nearest.
double RoundHalfEven(double x) {
    return std::nearbyint(x);
}

} // namespace game::scripts

namespace game {

// Goes through the game's own script and takes degrees, so std::sin is no drop-in replacement: it
// expects radians, and its results need not match the script's.
double sin360(const Ev& e, double degrees) {
    return scripts::Num(e.script(vsl_Script_sin360, degrees));
}

// Callers pair this with sin360 on the same angle and do not wrap it first: for a platform at 200
// degrees, RotatedOneWayRule passes 380.
double cos360(const Ev& e, double degrees) {
    return scripts::Num(e.script(vsl_Script_cos360, degrees));
}

// Draws from the runtime's shared random generator. Adding, removing or reordering calls therefore
// shifts the numbers that later draws receive from the same seed.
double random_range(const Ev& e, double a, double b) {
    return scripts::Num(e.call(scripts::fn_random_range, a, b));
}

// The new object's Create event has run by the time the id comes back. Values that the caller sets
// afterwards thus replace those set in Create, which Guard relies on when it gives set_index or
// the colours to a fresh instance. The id is a plain number and does not keep the instance alive.
int32_t Ev::create(double x, double y, double depth, int32_t object) const {
    return scripts::IdOf(call(scripts::fn_instance_create_depth, x, y, depth, object));
}

} // namespace game
