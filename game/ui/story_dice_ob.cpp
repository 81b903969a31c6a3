// story_dice_ob, the title card of a stage entered for the first time: on a
// black screen a die drops in from above the right edge, bounces three
// times while it travels left, settles tilted on the stage's face and rocks
// to rest; four pictures appear around it, the black fades away, then the
// pictures and the die fade out and the card ends. Gameplay input stays
// blocked (`input_task.ignore_A`) on every step until the card ends.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/ui/popup_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::ui;

namespace kk_story_dice_ob {

constexpr double kSoundFall = 207, kSoundFirstLanding = 200, kSoundSettled = 206;
constexpr double kSpriteUpright = 303, kSpriteFaces = 304;
constexpr double kRestX = 248, kGround = 300;

// The four pictures in the order they fade in.
const game::Var* const kPictures[] = {&pu_story_sprite_A, &pu_story_sprite_B, &pu_story_sprite_C,
                                      &pu_story_sprite_D};

double Stage(CInstance* self) {
    return NumSelf(self, pub_room) - 5;
}

void Landing(CInstance* self) {
    FxPut(self, pu_y_temp, kGround - 1);
    FxPut(self, pu_gravity_C, -(FxGet(self, pu_gravity_C) * 0.85));
    const double phase = FxGet(self, pu_sprite_number);
    if (Eq(phase, 0)) GaSound(self, kSoundFirstLanding);
    if (Eq(phase, 1)) FxPut(self, bv_image_index, 15);
    FxPut(self, pu_sprite_number, phase + 1);
}

void Fall(CInstance* self, CInstance* other) {
    if (Eq(FxGet(self, pu_wake_count), 0)) GaSound(self, kSoundFall);
    if (Lt(FxGet(self, pu_gravity_C), 10)) FxAdd(self, pu_gravity_C, 0.5);
    if (Lt(FxGet(self, pu_sprite_number), 3)) FxAdd(self, pu_y_temp, FxGet(self, pu_gravity_C));
    if (Ge(FxGet(self, pu_y_temp), kGround) && Lt(FxGet(self, pu_sprite_number), 3)) Landing(self);
}

// The settled die: its face, the rocking tilt, the ease to its resting
// place, then the pictures one after another and the backdrop's fade.
void Settled(CInstance* self) {
    if (!Eq(FxGet(self, bv_sprite_index), kSpriteFaces)) GaSound(self, kSoundSettled);
    FxPut(self, bv_sprite_index, kSpriteFaces);
    FxPut(self, bv_image_speed, 0);
    FxPut(self, bv_image_index, Stage(self));
    FxAdd(self, pu_shake_count, 1);
    FxPut(self, bv_image_angle, FxGet(self, pu_katamuki));
    DebugLine(self, Get(self, pu_x_temp));
    if (Ge(FxGet(self, pu_shake_count), 2)) {
        FxPut(self, pu_katamuki, -(FxGet(self, pu_katamuki) * 0.8));
        FxPut(self, pu_shake_count, 0);
    }
    if (Ge(FxGet(self, pu_katamuki), -0.2) && Le(FxGet(self, pu_katamuki), 0.2)) FxPut(self, pu_katamuki, 0);
    const double x = FxGet(self, pu_x_temp);
    if (Gt(x, kRestX)) FxPut(self, pu_x_temp, x + (kRestX - x) * 0.1);
    for (const game::Var* picture : kPictures)
        if (Lt(FxGet(self, *picture), 1)) {
            FxAdd(self, *picture, 0.1);
            return;
        }
    if (Gt(FxGet(self, pu_back_alpha), 0))
        FxAdd(self, pu_back_alpha, -0.01);
    else
        FxPut(self, pu_des_anim, 1);
}

void Arrive(CInstance* self, CInstance* other) {
    if (Lt(FxGet(self, pu_alpha), 1)) FxAdd(self, pu_alpha, 0.01);
    const double phase = FxGet(self, pu_sprite_number);
    if (Eq(phase, 0)) FxAdd(self, pu_x_temp, -4.5);
    if (Eq(phase, 1)) {
        FxAdd(self, pu_x_temp, -4.7);
        FxPut(self, bv_image_speed, 2);
        FxAdd(self, bv_image_angle, 15);
    }
    if (Eq(phase, 2)) {
        FxPut(self, bv_sprite_index, kSpriteUpright);
        FxPut(self, bv_image_angle, 0);
        FxPut(self, bv_image_speed, 1);
        FxAdd(self, pu_x_temp, -2);
    }
    if (Eq(phase, 3)) Settled(self);
}

// The pictures go in the opposite order, then the die; the card ends and
// gives the input back.
void Leave(CInstance* self, CInstance* other) {
    for (int i = 3; i >= 0; --i)
        if (Gt(FxGet(self, *kPictures[i]), 0)) {
            FxAdd(self, *kPictures[i], -0.1);
            return;
        }
    if (Gt(FxGet(self, pu_alpha), 0)) {
        FxAdd(self, pu_alpha, -0.1);
        return;
    }
    SetOf(obj_input_task, puo_ignore_A, Real(0));
    FxDestroy(self, other);
}

} // namespace kk_story_dice_ob

// The card starts on a black screen with the die waiting above the view's
// right edge.
void vsl_Object_story_dice_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_story_dice_ob_Create_0");
    FxPut(self, pu_xx, PuViewX(self, other));
    FxPut(self, pu_yy, PuViewY(self, other));
    FxPut(self, pu_wake_count, 30);
    FxPut(self, pu_gravity_C, 6);
    FxPut(self, pu_sprite_number, 0);
    FxPut(self, pu_x_temp, 640);
    FxPut(self, pu_y_temp, -45);
    FxPut(self, pu_katamuki, 7);
    FxPut(self, pu_alpha, 0);
    for (const game::Var* picture : kk_story_dice_ob::kPictures)
        FxPut(self, *picture, 0);
    FxPut(self, pu_back_alpha, 1);
    FxPut(self, pu_des_anim, 0);
    FxPut(self, pu_shake_count, 0);
}

// Every step: the input block, the fall with its landings, the pictures and
// the fades, and the die's place relative to the view.
void vsl_Object_story_dice_ob_Step_0(CInstance* self, CInstance* other) {
    using namespace kk_story_dice_ob;
    CFrame frame("vsl_Object_story_dice_ob_Step_0");
    FxPut(self, bv_depth, -3000);
    FxPut(self, pu_xx, PuViewX(self, other));
    FxPut(self, pu_yy, PuViewY(self, other));
    SetOf(obj_input_task, puo_ignore_A, Real(1));
    FxAdd(self, pu_wake_count, -1);
    if (!Gt(FxGet(self, pu_wake_count), 0)) {
        Fall(self, other);
        if (Eq(FxGet(self, pu_des_anim), 0))
            Arrive(self, other);
        else
            Leave(self, other);
    }
    FxPut(self, bv_x, PuViewX(self, other) + FxGet(self, pu_x_temp));
    FxPut(self, bv_y,
          PuViewY(self, other) + FxGet(self, pu_y_temp) - std::fabs(FxGet(self, pu_katamuki) / 2));
    FxPut(self, bv_image_alpha, FxGet(self, pu_alpha));
}

// The black backdrop one pixel beyond the view, the four pictures around
// the die's resting place, then the die.
void vsl_Object_story_dice_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_story_dice_ob_Draw_0");
    const double xx = FxGet(self, pu_xx), yy = FxGet(self, pu_yy);
    GaColourSet(self, 0);
    GaAlphaSet(self, FxGet(self, pu_back_alpha));
    GaRectangle(self, xx - 1, yy - 1, xx + 641, yy + 361);
    GaAlphaSet(self, 1);
    GaColourSet(self, kPuWhite);
    const double px = xx + 248, py = yy + 299, stage = kk_story_dice_ob::Stage(self);
    const double a = FxGet(self, pu_story_sprite_A), b = FxGet(self, pu_story_sprite_B);
    const double c = FxGet(self, pu_story_sprite_C), d = FxGet(self, pu_story_sprite_D);
    GaSpriteExt(self, 305, 0, px + 2 + 24 * a, py - 24, 0.2 + 0.8 * a, 1, kPuWhite, a);
    GaSpriteExt(self, 306, 0, px + 26, py - 8 + 14 * b, 1, 1, kPuWhite, b);
    GaSpriteExt(self, 307, stage, px + 103 - 24 * c, py - 22, 1, 1, kPuWhite, c);
    GaSpriteExt(self, 308, stage, px + 26, py + 6 - 14 * d, 1, 1, kPuWhite, d);
    Call(self, other, puf_draw_self);
}

// Nothing: the card draws nothing in the GUI layer.
void vsl_Object_story_dice_ob_Draw_74(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_story_dice_ob_Draw_74");
}

// Nothing to release.
void vsl_Object_story_dice_ob_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_story_dice_ob_Destroy_0");
}

// Only the inherited event.
void vsl_Object_story_dice_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_story_dice_ob_PreCreate_0");
    FxPreCreate(self, other);
}
