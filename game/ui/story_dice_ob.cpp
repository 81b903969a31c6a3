// story_dice_ob, the title card of a stage entered for the first time: on a
// black screen a die drops in from above the right edge, bounces three
// times while it travels left, settles tilted on the stage's face and rocks
// to rest; four pictures appear around it, the black fades away, then the
// pictures and the die fade out and the card ends. Gameplay input stays
// blocked (`input_task.ignore_A`) on every step until the card ends.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/ui/popup_common.h"

using namespace vsl;

namespace game::ui::story_dice_ob {

using namespace game::scripts;
using namespace game::effects;
using namespace game::ui;

constexpr double kSoundFall = 207, kSoundFirstLanding = 200, kSoundSettled = 206;
constexpr double kSpriteUpright = 303, kSpriteFaces = 304;
constexpr double kRestX = 248, kGround = 300;

// The four pictures in the order they fade in.
const game::Var* const kPictures[] = {&pu_story_sprite_A, &pu_story_sprite_B, &pu_story_sprite_C,
                                      &pu_story_sprite_D};

double Stage(CInstance* self) {
    Ev e(self, nullptr);
    return e[pub_room] - 5;
}

void Landing(Ev& e) {
    e[pu_y_temp] = kGround - 1;
    e[pu_gravity_C] = -(e[pu_gravity_C] * 0.85);
    const double phase = e[pu_sprite_number];
    if (Eq(phase, 0)) GaSound(e.self, kSoundFirstLanding);
    if (Eq(phase, 1)) e[bv_image_index] = 15;
    e[pu_sprite_number] = phase + 1;
}

void Fall(Ev& e) {
    if (Eq(e[pu_wake_count], 0)) GaSound(e.self, kSoundFall);
    if (Lt(e[pu_gravity_C], 10)) FxAdd(e, pu_gravity_C, 0.5);
    if (Lt(e[pu_sprite_number], 3)) FxAdd(e, pu_y_temp, e[pu_gravity_C]);
    if (Ge(e[pu_y_temp], kGround) && Lt(e[pu_sprite_number], 3)) Landing(e);
}

// The settled die: its face, the rocking tilt, the ease to its resting
// place, then the pictures one after another and the backdrop's fade.
void Settled(Ev& e) {
    if (!Eq(e[bv_sprite_index], kSpriteFaces)) GaSound(e.self, kSoundSettled);
    e[bv_sprite_index] = kSpriteFaces;
    e[bv_image_speed] = 0;
    e[bv_image_index] = Stage(e.self);
    FxAdd(e, pu_shake_count, 1);
    e[bv_image_angle] = double(e[pu_katamuki]);
    DebugLine(e, e[pu_x_temp]);
    if (Ge(e[pu_shake_count], 2)) {
        e[pu_katamuki] = -(e[pu_katamuki] * 0.8);
        e[pu_shake_count] = 0;
    }
    if (Ge(e[pu_katamuki], -0.2) && Le(e[pu_katamuki], 0.2)) e[pu_katamuki] = 0;
    const double x = e[pu_x_temp];
    if (Gt(x, kRestX)) e[pu_x_temp] = x + (kRestX - x) * 0.1;
    for (const game::Var* picture : kPictures)
        if (Lt(e[*picture], 1)) {
            FxAdd(e, *picture, 0.1);
            return;
        }
    if (Gt(e[pu_back_alpha], 0))
        FxAdd(e, pu_back_alpha, -0.01);
    else
        e[pu_des_anim] = 1;
}

void Arrive(Ev& e) {
    if (Lt(e[pu_alpha], 1)) FxAdd(e, pu_alpha, 0.01);
    const double phase = e[pu_sprite_number];
    if (Eq(phase, 0)) FxAdd(e, pu_x_temp, -4.5);
    if (Eq(phase, 1)) {
        FxAdd(e, pu_x_temp, -4.7);
        e[bv_image_speed] = 2;
        FxAdd(e, bv_image_angle, 15);
    }
    if (Eq(phase, 2)) {
        e[bv_sprite_index] = kSpriteUpright;
        e[bv_image_angle] = 0;
        e[bv_image_speed] = 1;
        FxAdd(e, pu_x_temp, -2);
    }
    if (Eq(phase, 3)) Settled(e);
}

// The pictures go in the opposite order, then the die; the card ends and
// gives the input back.
void Leave(Ev& e) {
    for (int i = 3; i >= 0; --i)
        if (Gt(e[*kPictures[i]], 0)) {
            FxAdd(e, *kPictures[i], -0.1);
            return;
        }
    if (Gt(e[pu_alpha], 0)) {
        FxAdd(e, pu_alpha, -0.1);
        return;
    }
    e.of(obj_input_task)[puo_ignore_A] = 0;
    FxDestroy(e);
}

} // namespace game::ui::story_dice_ob

// The card starts on a black screen with the die waiting above the view's
// right edge.
void vsl_Object_story_dice_ob_Create_0(CInstance* self, CInstance* other) {
    using namespace game::ui::story_dice_ob;
    CFrame frame(__func__);
    Ev e(self, other);
    e[pu_xx] = PuViewX(e);
    e[pu_yy] = PuViewY(e);
    e[pu_wake_count] = 30;
    e[pu_gravity_C] = 6;
    e[pu_sprite_number] = 0;
    e[pu_x_temp] = 640;
    e[pu_y_temp] = -45;
    e[pu_katamuki] = 7;
    e[pu_alpha] = 0;
    for (const game::Var* picture : game::ui::story_dice_ob::kPictures)
        e[*picture] = 0;
    e[pu_back_alpha] = 1;
    e[pu_des_anim] = 0;
    e[pu_shake_count] = 0;
}

// Every step: the input block, the fall with its landings, the pictures and
// the fades, and the die's place relative to the view.
void vsl_Object_story_dice_ob_Step_0(CInstance* self, CInstance* other) {
    using namespace game::ui::story_dice_ob;
    Ev e(self, other);
    using namespace game::ui::story_dice_ob;
    CFrame frame(__func__);
    e[bv_depth] = -3000;
    e[pu_xx] = PuViewX(e);
    e[pu_yy] = PuViewY(e);
    e.of(obj_input_task)[puo_ignore_A] = 1;
    FxAdd(e, pu_wake_count, -1);
    if (!Gt(e[pu_wake_count], 0)) {
        Fall(e);
        if (Eq(e[pu_des_anim], 0))
            Arrive(e);
        else
            Leave(e);
    }
    e[bv_x] = PuViewX(e) + e[pu_x_temp];
    e[bv_y] = PuViewY(e) + e[pu_y_temp] - std::fabs(e[pu_katamuki] / 2);
    e[bv_image_alpha] = double(e[pu_alpha]);
}

// The black backdrop one pixel beyond the view, the four pictures around
// the die's resting place, then the die.
void vsl_Object_story_dice_ob_Draw_0(CInstance* self, CInstance* other) {
    using namespace game::ui::story_dice_ob;
    CFrame frame(__func__);
    Ev e(self, other);
    const double xx = e[pu_xx], yy = e[pu_yy];
    GaColourSet(e, 0);
    GaAlphaSet(e, e[pu_back_alpha]);
    GaRectangle(e, xx - 1, yy - 1, xx + 641, yy + 361);
    GaAlphaSet(e, 1);
    GaColourSet(e, kPuWhite);
    const double px = xx + 248, py = yy + 299, stage = game::ui::story_dice_ob::Stage(self);
    const double a = e[pu_story_sprite_A], b = e[pu_story_sprite_B];
    const double c = e[pu_story_sprite_C], d = e[pu_story_sprite_D];
    GaSpriteExt(e, 305, 0, px + 2 + 24 * a, py - 24, 0.2 + 0.8 * a, 1, kPuWhite, a);
    GaSpriteExt(e, 306, 0, px + 26, py - 8 + 14 * b, 1, 1, kPuWhite, b);
    GaSpriteExt(e, 307, stage, px + 103 - 24 * c, py - 22, 1, 1, kPuWhite, c);
    GaSpriteExt(e, 308, stage, px + 26, py + 6 - 14 * d, 1, 1, kPuWhite, d);
    e.call(puf_draw_self);
}

// Nothing: the card draws nothing in the GUI layer.
void vsl_Object_story_dice_ob_Draw_74(CInstance* self, CInstance* other) {
    using namespace game::ui::story_dice_ob;
    CFrame frame(__func__);
}

// Nothing to release.
void vsl_Object_story_dice_ob_Destroy_0(CInstance* self, CInstance* other) {
    using namespace game::ui::story_dice_ob;
    CFrame frame(__func__);
}

// Only the inherited event.
void vsl_Object_story_dice_ob_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::ui::story_dice_ob;
    CFrame frame(__func__);
    FxPreCreate(self, other);
}
