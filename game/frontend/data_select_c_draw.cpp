// The save-slot screen's pictures: in the room the selection bar (pulsing in
// delete mode), each saved run's stage picture and mode badge, and on empty
// slots the mode choice of a new run when it is unlocked; on the GUI layer
// the slot texts, the dimming and the delete confirmation, and over
// everything the black cover of the fades. Only `alpha_round`, the angle of
// the pulse, changes here.
#include "game/frontend/data_select_c.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace fe_slots_draw {

using namespace game::scripts;
using namespace game::frontend;
using namespace game::frontend::slots;

constexpr double kGrey = 8421504;
constexpr double kDeleteOverlay = 818, kBadge = 270, kStagePicture = 272, kSlotFrame = 273, kPointer = 275;
constexpr double kConfirmation = 820;
constexpr double kRowStep = 56;
constexpr double kFirstStageRoom = 5;
constexpr double kDegreesToRadians = 0.0174532925199433;

double China() {
    return Truthy(GetGlobal(fg_steam_china)) ? 1 : 0;
}

// Slot i's array and level as the drawing fetches them, by name.
ScriptValue SlotArray(CInstance* self, CInstance* other, int32_t i) {
    return Call(self, other, fn_variable_instance_get, Get(self, bv_id),
                Text("load_temp0") + Call(self, other, fn_string, Real(i)));
}
double SlotLevel(CInstance* self, CInstance* other, int32_t i) {
    return Num(Call(self, other, fn_variable_instance_get, Get(self, bv_id),
                    Text("load_level0") + Call(self, other, fn_string, Real(i))));
}
ScriptValue Entry(const ScriptValue& slot, int32_t entry) {
    ScriptValue out;
    ScriptValue array = slot;
    ScriptValue_GetIndexed(&out, &array, entry);
    return out;
}
bool HoldsRun(CInstance* self, CInstance* other, const ScriptValue& slot) {
    return !Eq(Num(game::RunScript(vsl_Script_string_to_round, self, other, Entry(slot, kEntryRoom))), 0);
}
double SavedRoom(CInstance* self, CInstance* other, const ScriptValue& slot) {
    return Num(Call(self, other, fn_round, Entry(slot, kEntryRoom)));
}

void Sprite(CInstance* self, CInstance* other, double sprite, double frame, double x, double y) {
    Call(self, other, fn_draw_sprite, Real(sprite), Real(frame), Real(x), Real(y));
}
void SpriteTinted(CInstance* self, CInstance* other, double sprite, double frame, double x, double y, double colour) {
    Call(self, other, fn_draw_sprite_ext, Real(sprite), Real(frame), Real(x), Real(y), Real(1), Real(1), Real(0),
         Real(colour), Real(1));
}

// A saved run: its stage picture and its mode badge.
void DrawSavedRun(CInstance* self, CInstance* other, const ScriptValue& slot, int32_t i, double badge) {
    const double frame = SavedRoom(self, other, slot) - kFirstStageRoom;
    if (China() != 0) {
        Call(self, other, ff_draw_sprite_part, Real(kStagePicture), Real(frame), Real(0), Real(4), Real(62), Real(33),
             Real(160), Real(95 + kRowStep * i));
    } else {
        Sprite(self, other, kStagePicture, frame, 160, 91 + kRowStep * i);
    }
    const double mode = Num(Call(self, other, fn_round, Entry(slot, kEntryMode)));
    if (Eq(mode, 1)) SpriteTinted(self, other, badge, 0, 482, 80 + kRowStep * i, kWhite);
    if (Eq(mode, 2)) SpriteTinted(self, other, badge, 1, 482, 80 + kRowStep * i, kWhite);
}

// An empty slot with the extra modes unlocked: the two mode badges sliding
// out from under the slot frame, the chosen one lit, and the pointer on
// the slot under the cursor.
void DrawModeChoice(CInstance* self, CInstance* other, int32_t i, double badge) {
    const double s = N(self, ds_horizontal_span[i]);
    const double y = 80 + kRowStep * i;
    SpriteTinted(self, other, badge, 1, 60 + 92 * s, y, kGrey);
    SpriteTinted(self, other, badge, 0, 110 + 46 * s, y, kGrey);
    const double mode = N(self, ds_horizontalpoint);
    if (Eq(mode, -1)) SpriteTinted(self, other, badge, 0, 110 + 46 * s, y, kWhite);
    if (Eq(mode, -2)) SpriteTinted(self, other, badge, 1, 60 + 92 * s, y, kWhite);
    SpriteTinted(self, other, kSlotFrame + China(), 0, 160, y, kWhite);
    if (Eq(N(self, ds_verticalpoint), i))
        Sprite(self, other, kPointer, N(self, bv_image_index), 57 + 92 * s, 104 + kRowStep * i);
}

void DrawSlotTexts(CInstance* self, CInstance* other, int32_t i) {
    const bool china = China() != 0;
    const ScriptValue newGame = Text(china ? "新游戏" : "NEW GAME");
    const ScriptValue stageLabel = Text(china ? "关卡:" : "STAGE:");
    const ScriptValue levelLabel = Text(china ? "  级别:" : "  LEVEL:");
    SetColour(self, other, Eq(N(self, ds_verticalpoint), i) ? kBlack : kWhite);
    const ScriptValue slot = SlotArray(self, other, i);
    const double y = 102 + kRowStep * i;
    if (HoldsRun(self, other, slot)) {
        Call(self, other, ff_draw_text_transformed, Real(230), Real(y), Entry(slot, kEntryDate), Real(0.5), Real(0.5),
             Real(0));
        const double level = SlotLevel(self, other, i);
        const ScriptValue text = stageLabel + Call(self, other, fn_string, Real(SavedRoom(self, other, slot) - 4)) +
                                 levelLabel + (Ge(level, 99) ? Text("99") : Call(self, other, fn_string, Real(level)));
        Call(self, other, ff_draw_text_transformed, Real(360), Real(y), text, Real(0.5), Real(0.5), Real(0));
    } else {
        Call(self, other, ff_draw_text_transformed, Real(230), Real(y), newGame, Real(0.5), Real(0.5), Real(0));
    }
}

} // namespace fe_slots_draw

// The bar (pulsing in delete mode) with the delete row's overlay, then per
// slot its stage picture and badge, or the mode choice of a new run.
void vsl_Object_data_select_c_Draw_0(CInstance* self, CInstance* other) {
    using namespace fe_slots_draw;
    CFrame frame("vsl_Object_data_select_c_Draw_0");
    const bool deleting = Truthy(Get(self, ds_delete_mode));
    frame.Line(1);
    SetAlpha(self, other,
             deleting ? 0.6 - 0.4 * Num(Call(self, other, fn_sin, Real(N(self, ds_alpha_round) * kDegreesToRadians)))
                      : 1);
    frame.Line(2);
    Call(self, other, fn_draw_sprite, Get(self, bv_sprite_index), Get(self, bv_image_index), Get(self, bv_x),
         Get(self, bv_y));
    frame.Line(3);
    if (deleting) {
        Sprite(self, other, kDeleteOverlay + China(), 0, 320, 254);
        Put(self, ds_alpha_round, N(self, ds_alpha_round) + 3);
    }
    frame.Line(4);
    SetAlpha(self, other, 1);
    const double badge = kBadge + China();
    frame.Line(5);
    for (int32_t i = 0; i < kSlotCount; ++i) {
        const ScriptValue slot = SlotArray(self, other, i);
        if (HoldsRun(self, other, slot)) {
            DrawSavedRun(self, other, slot, i, badge);
        } else if (Truthy(Get(self, ds_is_all_clear))) {
            DrawModeChoice(self, other, i, badge);
        }
    }
    frame.Line(6);
    SetColour(self, other, kWhite);
}

// The slot texts (black on the row under the bar), the dimming behind the
// delete confirmation, and the confirmation itself.
void vsl_Object_data_select_c_Draw_74(CInstance* self, CInstance* other) {
    using namespace fe_slots_draw;
    CFrame frame("vsl_Object_data_select_c_Draw_74");
    frame.Line(2);
    Call(self, other, ff_draw_set_font, GetGlobal(fg_font0x));
    frame.Line(3);
    for (int32_t i = 0; i < kSlotCount; ++i)
        DrawSlotTexts(self, other, i);
    frame.Line(4);
    SetAlpha(self, other, N(self, ds_delete_alpha) * 0.075);
    SetColour(self, other, kBlack);
    Call(self, other, ff_draw_rectangle, Real(0), Real(0), Real(640), Real(360), Real(0));
    SetColour(self, other, kWhite);
    SetAlpha(self, other, 1);
    frame.Line(5);
    if (Truthy(Get(self, ds_delete_con)))
        Sprite(self, other, kConfirmation + China(), N(self, ds_delete_con_select), 320, 180);
}

// The black cover of the fades over everything.
void vsl_Object_data_select_c_Draw_64(CInstance* self, CInstance* other) {
    using namespace fe_slots_draw;
    CFrame frame("vsl_Object_data_select_c_Draw_64");
    DrawCover(self, other, N(self, ds_blackcount) * 0.01);
}
