// story_dice_ob, the title card of a stage entered for the first time: on a
// black screen a die drops in from above the right edge, bounces three
// times while it travels left, settles tilted on the stage's face and rocks
// to rest; four pictures appear around it, the black fades away, then the
// pictures and the die fade out and the card ends. Gameplay input stays
// blocked (`input_task.ignore_A`) on every step until the card ends.
#include "engine/ScriptObjects/CInstance.h"
#include "game/ui/popup_common.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::story_dice_ob {

using namespace game::effects;

constexpr double kSoundFall = 207, kSoundFirstLanding = 200, kSoundSettled = 206;
constexpr double kSpriteUpright = 303, kSpriteFaces = 304;
constexpr double kRestX = 248, kGround = 300;

// The four pictures in the order they fade in.
const game::Var* const kPictures[] = {&story_sprite_A, &story_sprite_B, &story_sprite_C, &story_sprite_D};

double Stage(Ev& e) {
    return e[bv_room] - 5;
}

void Landing(Ev& e) {
    e[y_temp] = kGround - 1;
    e[gravity_C] = -(e[gravity_C] * 0.85);
    const double phase = e[sprite_number];
    if (Eq(phase, 0)) GaSound(e, kSoundFirstLanding);
    if (Eq(phase, 1)) e[bv_image_index] = 15;
    e[sprite_number] = phase + 1;
}

void Fall(Ev& e) {
    if (Eq(e[wake_count], 0)) GaSound(e, kSoundFall);
    if (Lt(e[gravity_C], 10)) e[gravity_C] += 0.5;
    if (Lt(e[sprite_number], 3)) e[y_temp] += e[gravity_C];
    if (Ge(e[y_temp], kGround) && Lt(e[sprite_number], 3)) Landing(e);
}

// The settled die: its face, the rocking tilt, the ease to its resting
// place, then the pictures one after another and the backdrop's fade.
void Settled(Ev& e) {
    if (!Eq(e[bv_sprite_index], kSpriteFaces)) GaSound(e, kSoundSettled);
    e[bv_sprite_index] = kSpriteFaces;
    e[bv_image_speed] = 0;
    e[bv_image_index] = Stage(e);
    e[shake_count] += 1;
    e[bv_image_angle] = double(e[katamuki]);
    DebugLine(e, e[x_temp]);
    if (Ge(e[shake_count], 2)) {
        e[katamuki] = -(e[katamuki] * 0.8);
        e[shake_count] = 0;
    }
    if (Ge(e[katamuki], -0.2) && Le(e[katamuki], 0.2)) e[katamuki] = 0;
    const double x = e[x_temp];
    if (Gt(x, kRestX)) e[x_temp] = x + (kRestX - x) * 0.1;
    for (const game::Var* picture : kPictures)
        if (Lt(e[*picture], 1)) {
            e[*picture] += 0.1;
            return;
        }
    if (Gt(e[back_alpha], 0))
        e[back_alpha] -= 0.01;
    else
        e[des_anim] = 1;
}

void Arrive(Ev& e) {
    if (Lt(e[alpha], 1)) e[alpha] += 0.01;
    const double phase = e[sprite_number];
    if (Eq(phase, 0)) e[x_temp] -= 4.5;
    if (Eq(phase, 1)) {
        e[x_temp] -= 4.7;
        e[bv_image_speed] = 2;
        e[bv_image_angle] += 15;
    }
    if (Eq(phase, 2)) {
        e[bv_sprite_index] = kSpriteUpright;
        e[bv_image_angle] = 0;
        e[bv_image_speed] = 1;
        e[x_temp] -= 2;
    }
    if (Eq(phase, 3)) Settled(e);
}

// The pictures go in the opposite order, then the die; the card ends and
// gives the input back.
void Leave(Ev& e) {
    for (int i = 3; i >= 0; --i)
        if (Gt(e[*kPictures[i]], 0)) {
            e[*kPictures[i]] -= 0.1;
            return;
        }
    if (Gt(e[alpha], 0)) {
        e[alpha] -= 0.1;
        return;
    }
    e.of(obj_input_task)[ignore_A] = 0;
    e.call(fn_instance_destroy);
}

// The card starts on a black screen with the die waiting above the view's
// right edge.
extern "C" void vsl_Object_story_dice_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[xx] = PuViewX(e);
    e[yy] = PuViewY(e);
    e[wake_count] = 30;
    e[gravity_C] = 6;
    e[sprite_number] = 0;
    e[x_temp] = 640;
    e[y_temp] = -45;
    e[katamuki] = 7;
    e[alpha] = 0;
    for (const game::Var* picture : kPictures)
        e[*picture] = 0;
    e[back_alpha] = 1;
    e[des_anim] = 0;
    e[shake_count] = 0;
}

// Every step: the input block, the fall with its landings, the pictures and
// the fades, and the die's place relative to the view.
extern "C" void vsl_Object_story_dice_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_depth] = -3000;
    e[xx] = PuViewX(e);
    e[yy] = PuViewY(e);
    e.of(obj_input_task)[ignore_A] = 1;
    e[wake_count] -= 1;
    if (!Gt(e[wake_count], 0)) {
        Fall(e);
        if (Eq(e[des_anim], 0))
            Arrive(e);
        else
            Leave(e);
    }
    e[bv_x] = PuViewX(e) + e[x_temp];
    e[bv_y] = PuViewY(e) + e[y_temp] - std::fabs(e[katamuki] / 2);
    e[bv_image_alpha] = double(e[alpha]);
}

// The black backdrop one pixel beyond the view, the four pictures around
// the die's resting place, then the die.
extern "C" void vsl_Object_story_dice_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double cornerX = e[xx], cornerY = e[yy];
    GaColourSet(e, 0);
    GaAlphaSet(e, e[back_alpha]);
    GaRectangle(e, cornerX - 1, cornerY - 1, cornerX + 641, cornerY + 361);
    GaAlphaSet(e, 1);
    GaColourSet(e, kPuWhite);
    const double px = cornerX + 248, py = cornerY + 299, stage = Stage(e);
    const double a = e[story_sprite_A], b = e[story_sprite_B];
    const double c = e[story_sprite_C], d = e[story_sprite_D];
    GaSpriteExt(e, 305, 0, px + 2 + 24 * a, py - 24, 0.2 + 0.8 * a, 1, kPuWhite, a);
    GaSpriteExt(e, 306, 0, px + 26, py - 8 + 14 * b, 1, 1, kPuWhite, b);
    GaSpriteExt(e, 307, stage, px + 103 - 24 * c, py - 22, 1, 1, kPuWhite, c);
    GaSpriteExt(e, 308, stage, px + 26, py + 6 - 14 * d, 1, 1, kPuWhite, d);
    e.call(fn_draw_self);
}

// Nothing: the card draws nothing in the GUI layer.
extern "C" void vsl_Object_story_dice_ob_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Nothing to release.
extern "C" void vsl_Object_story_dice_ob_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(story_dice_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::ui::story_dice_ob
