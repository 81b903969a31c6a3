// title_logo, the game's title logo on the title screen: a 31-frame intro
// while a copy of the finished logo shrinks from double size onto it and
// fades in, then for good the standing form (the title picture at the room's
// origin, the looping logo and sparkles that two timers scatter round it).
#include <cmath>

#include "game/frontend/frontend_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::frontend::title_logo {

constexpr double kIntroSprite = 784, kCopySprite = 785, kPictureSprite = 774, kStandingSprite = 783;
constexpr double kSparkleSprite0 = 786, kSparkleSprite1 = 787;
constexpr double kStartSound = 193;
// Sparkles land round the logo's place on the title, whatever the instance's.
constexpr double kSparkleX = 320, kSparkleY = 150, kSparkleSpanX = 174, kSparkleSpanY = 48;

game::Var anim_count00("anim_count00"), anim_count01("anim_count01"), anim_count02("anim_count02"),
    anim_count03("anim_count03"), effect_count00("effect_count00"), effect_count01("effect_count01");

// A sparkle timer: at 90 it restarts below 80 and makes one sparkle.
void Sparkle(Ev& e, const game::Var& timer, double sprite) {
    if (!Ge(e[timer], 90)) return;
    e[timer] = random_range(e, 0, 80);
    const double x = kSparkleX + random_range(e, -kSparkleSpanX, kSparkleSpanX);
    const double y = kSparkleY + random_range(e, -kSparkleSpanY, kSparkleSpanY);
    const CValue made = e.call(fn_instance_create_depth, x, y, 0, obj_total_effect_ob);
    e.of(IdOf(made))[bv_sprite_index] = sprite;
}

void Standing(Ev& e) {
    e[anim_count02] += 0.5;
    if (Ge(e[anim_count02], 89)) e[anim_count02] -= 30;
    e[effect_count00] += 1;
    e[effect_count01] += 1;
    Sparkle(e, effect_count00, kSparkleSprite0);
    Sparkle(e, effect_count01, kSparkleSprite1);
}

// The intro at its start, the standing loop at frame 25 and the two
// sparkle timers at random points below 80.
extern "C" void vsl_Object_title_logo_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[anim_count00] = 0;
    e[anim_count01] = 0;
    e[anim_count02] = 25;
    e[anim_count03] = 0;
    e[effect_count00] = random_range(e, 0, 80);
    e[effect_count01] = random_range(e, 0, 80);
    e[count] = 0;
}

// The intro's frames and shrinking copy, the switch to the standing form,
// the standing loop with its sparkles, and the start sound at step 10.
extern "C" void vsl_Object_title_logo_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Lt(e[anim_count03], 1)) e[anim_count03] += 0.016;
    e.line(2);
    if (Lt(e[anim_count00], 30)) {
        e[anim_count00] += 0.48;
    } else if (Lt(e[anim_count01], 1)) {
        e[anim_count01] += 1;
    } else {
        Standing(e);
    }
    e.line(3);
    e[count] += 1;
    if (Eq(e[count], 10)) PlaySound(e, kStartSound);
}

// The intro with its shrinking copy, or the picture and the standing logo.
extern "C" void vsl_Object_title_logo_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const ScriptValue x = e[bv_x], y = e[bv_y];
    if (Lt(e[anim_count01], 1)) {
        e.line(1);
        e.call(fn_draw_sprite_ext, kIntroSprite, std::trunc(e[anim_count00]), x, y, 1, 1, 0, kWhite, 1);
        const double progress = e[anim_count03];
        if (Lt(progress, 1)) {
            const double s = 2 - Num(e.script(vsl_Script_sin360, progress * 90));
            e.call(fn_draw_sprite_ext, kCopySprite, 0, x, y, s, s, 0, kWhite, progress);
        }
        return;
    }
    e.line(2);
    e.call(fn_draw_sprite, kPictureSprite, Truthy(global[steam_china]) ? 1 : 0, 0, 0);
    e.call(fn_draw_sprite, kStandingSprite, std::trunc(e[anim_count02]), x, y);
}

// The logo adds nothing to its parent's pre-creation.
KK_EVENT_OF(title_logo, PreCreate_0, Inherited(e))

} // namespace game::frontend::title_logo
