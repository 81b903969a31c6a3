// The save-slot screen's pictures: in the room the selection bar (pulsing in
// delete mode), each saved run's stage picture and mode badge, and on empty
// slots the mode choice of a new run when it is unlocked; on the GUI layer
// the slot texts, the dimming and the delete confirmation, and over
// everything the black cover of the fades. Only `alpha_round`, the angle of
// the pulse, changes here.
#include "game/frontend/data_select_c.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::frontend::data_select_c_draw {

using namespace game::frontend::slots;

constexpr double kGrey = 8421504;
constexpr double kDeleteOverlay = 818, kBadge = 270, kStagePicture = 272, kSlotFrame = 273, kPointer = 275;
constexpr double kConfirmation = 820;
constexpr double kRowStep = 56;
constexpr double kDegreesToRadians = 0.0174532925199433;

double China() {
    return Truthy(global[steam_china]) ? 1 : 0;
}

// Slot i's array and level as the drawing fetches them, by name.
ScriptValue SlotArray(Ev& e, int32_t i) {
    return e.call(fn_variable_instance_get, e[bv_id], Text("load_temp0") + e.call(fn_string, i));
}
double SlotLevel(Ev& e, int32_t i) {
    return Num(e.call(fn_variable_instance_get, e[bv_id], Text("load_level0") + e.call(fn_string, i)));
}
ScriptValue Entry(const ScriptValue& slot, int32_t entry) {
    ScriptValue out;
    ScriptValue array = slot;
    ScriptValue_GetIndexed(&out, &array, entry);
    return out;
}
bool HoldsRun(Ev& e, const ScriptValue& slot) {
    return !Eq(Num(e.script(vsl_Script_string_to_round, Entry(slot, kEntryRoom))), 0);
}
double SavedRoom(Ev& e, const ScriptValue& slot) {
    return Num(e.call(fn_round, Entry(slot, kEntryRoom)));
}

void Sprite(Ev& e, double sprite, double frame, double x, double y) {
    e.call(fn_draw_sprite, sprite, frame, x, y);
}
void SpriteTinted(Ev& e, double sprite, double frame, double x, double y, double colour) {
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, 1, 1, 0, colour, 1);
}

// A saved run: its stage picture and its mode badge.
void DrawSavedRun(Ev& e, const ScriptValue& slot, int32_t i, double badge) {
    const double frame = SavedRoom(e, slot) - kFirstStageRoom;
    if (China() != 0) {
        e.call(fn_draw_sprite_part, kStagePicture, frame, 0, 4, 62, 33, 160, 95 + kRowStep * i);
    } else {
        Sprite(e, kStagePicture, frame, 160, 91 + kRowStep * i);
    }
    const double mode = Num(e.call(fn_round, Entry(slot, kEntryMode)));
    if (Eq(mode, 1)) SpriteTinted(e, badge, 0, 482, 80 + kRowStep * i, kWhite);
    if (Eq(mode, 2)) SpriteTinted(e, badge, 1, 482, 80 + kRowStep * i, kWhite);
}

// An empty slot with the extra modes unlocked: the two mode badges sliding
// out from under the slot frame, the chosen one lit, and the pointer on
// the slot under the cursor.
void DrawModeChoice(Ev& e, int32_t i, double badge) {
    const double s = e[horizontal_span[i]];
    const double y = 80 + kRowStep * i;
    SpriteTinted(e, badge, 1, 60 + 92 * s, y, kGrey);
    SpriteTinted(e, badge, 0, 110 + 46 * s, y, kGrey);
    const double mode = e[horizontalpoint];
    if (Eq(mode, -1)) SpriteTinted(e, badge, 0, 110 + 46 * s, y, kWhite);
    if (Eq(mode, -2)) SpriteTinted(e, badge, 1, 60 + 92 * s, y, kWhite);
    SpriteTinted(e, kSlotFrame + China(), 0, 160, y, kWhite);
    if (Eq(e[verticalpoint], i)) Sprite(e, kPointer, e[bv_image_index], 57 + 92 * s, 104 + kRowStep * i);
}

void DrawSlotTexts(Ev& e, int32_t i) {
    const bool china = China() != 0;
    const ScriptValue newGame = Text(china ? "新游戏" : "NEW GAME");
    const ScriptValue stageLabel = Text(china ? "关卡:" : "STAGE:");
    const ScriptValue levelLabel = Text(china ? "  级别:" : "  LEVEL:");
    SetColour(e, Eq(e[verticalpoint], i) ? kBlack : kWhite);
    const ScriptValue slot = SlotArray(e, i);
    const double y = 102 + kRowStep * i;
    if (HoldsRun(e, slot)) {
        e.call(fn_draw_text_transformed, 230, y, Entry(slot, kEntryDate), 0.5, 0.5, 0);
        const double level = SlotLevel(e, i);
        const ScriptValue text = stageLabel + e.call(fn_string, SavedRoom(e, slot) - 4) + levelLabel +
                                 (Ge(level, 99) ? Text("99") : e.call(fn_string, level));
        e.call(fn_draw_text_transformed, 360, y, text, 0.5, 0.5, 0);
    } else {
        e.call(fn_draw_text_transformed, 230, y, newGame, 0.5, 0.5, 0);
    }
}

// The bar (pulsing in delete mode) with the delete row's overlay, then per
// slot its stage picture and badge, or the mode choice of a new run.
extern "C" void vsl_Object_data_select_c_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const bool deleting = Truthy(e[delete_mode]);
    e.line(1);
    SetAlpha(e, deleting ? 0.6 - 0.4 * Num(e.call(fn_sin, e[alpha_round] * kDegreesToRadians)) : 1);
    e.line(2);
    e.call(fn_draw_sprite, e[bv_sprite_index], e[bv_image_index], e[bv_x], e[bv_y]);
    e.line(3);
    if (deleting) {
        Sprite(e, kDeleteOverlay + China(), 0, 320, 254);
        e[alpha_round] += 3;
    }
    e.line(4);
    SetAlpha(e, 1);
    const double badge = kBadge + China();
    e.line(5);
    for (int32_t i = 0; i < kSlotCount; ++i) {
        const ScriptValue slot = SlotArray(e, i);
        if (HoldsRun(e, slot)) {
            DrawSavedRun(e, slot, i, badge);
        } else if (e[is_all_clear]) {
            DrawModeChoice(e, i, badge);
        }
    }
    e.line(6);
    SetColour(e, kWhite);
}

// The slot texts (black on the row under the bar), the dimming behind the
// delete confirmation, and the confirmation itself.
extern "C" void vsl_Object_data_select_c_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(2);
    e.call(fn_draw_set_font, global[font0x]);
    e.line(3);
    for (int32_t i = 0; i < kSlotCount; ++i)
        DrawSlotTexts(e, i);
    e.line(4);
    SetAlpha(e, e[delete_alpha] * 0.075);
    SetColour(e, kBlack);
    e.call(fn_draw_rectangle, 0, 0, 640, 360, 0);
    SetColour(e, kWhite);
    SetAlpha(e, 1);
    e.line(5);
    if (e[delete_con]) Sprite(e, kConfirmation + China(), e[delete_con_select], 320, 180);
}

// The black cover of the fades over everything.
KK_EVENT_OF(data_select_c, Draw_64, DrawCover(e, e[blackcount] * 0.01))

} // namespace game::frontend::data_select_c_draw
