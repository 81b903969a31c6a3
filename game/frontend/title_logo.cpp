// title_logo, the game's title logo on the title screen: a 31-frame intro
// while a copy of the finished logo shrinks from double size onto it and
// fades in, then for good the standing form (the title picture at the room's
// origin, the looping logo and sparkles that two timers scatter round it).
#include <cmath>

#include "game/frontend/frontend_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace fe_title_logo {

using namespace game::scripts;
using namespace game::frontend;

constexpr double kIntroSprite = 784, kCopySprite = 785, kPictureSprite = 774, kStandingSprite = 783;
constexpr double kSparkleSprite0 = 786, kSparkleSprite1 = 787;
constexpr double kStartSound = 193;
// Sparkles land round the logo's place on the title, whatever the instance's.
constexpr double kSparkleX = 320, kSparkleY = 150, kSparkleSpanX = 174, kSparkleSpanY = 48;

game::Var tl_anim_count00("anim_count00"), tl_anim_count01("anim_count01"), tl_anim_count02("anim_count02"),
    tl_anim_count03("anim_count03"), tl_effect_count00("effect_count00"), tl_effect_count01("effect_count01"),
    tl_count("count");

double Random(CInstance* self, CInstance* other, double a, double b) {
    return Num(Call(self, other, fn_random_range, Real(a), Real(b)));
}

// A sparkle timer: at 90 it restarts below 80 and makes one sparkle.
void Sparkle(CInstance* self, CInstance* other, const game::Var& timer, double sprite) {
    if (!Ge(N(self, timer), 90)) return;
    Put(self, timer, Random(self, other, 0, 80));
    const double x = kSparkleX + Random(self, other, -kSparkleSpanX, kSparkleSpanX);
    const double y = kSparkleY + Random(self, other, -kSparkleSpanY, kSparkleSpanY);
    const ScriptValue made =
        Call(self, other, fn_instance_create_depth, Real(x), Real(y), Real(0), Real(obj_total_effect_ob));
    SetOf(IdOf(made), bv_sprite_index, Real(sprite));
}

void Standing(CInstance* self, CInstance* other) {
    Put(self, tl_anim_count02, N(self, tl_anim_count02) + 0.5);
    if (Ge(N(self, tl_anim_count02), 89)) Put(self, tl_anim_count02, N(self, tl_anim_count02) - 30);
    Put(self, tl_effect_count00, N(self, tl_effect_count00) + 1);
    Put(self, tl_effect_count01, N(self, tl_effect_count01) + 1);
    Sparkle(self, other, tl_effect_count00, kSparkleSprite0);
    Sparkle(self, other, tl_effect_count01, kSparkleSprite1);
}

} // namespace fe_title_logo

// The intro at its start, the standing loop at frame 25 and the two
// sparkle timers at random points below 80.
void vsl_Object_title_logo_Create_0(CInstance* self, CInstance* other) {
    using namespace fe_title_logo;
    CFrame frame("vsl_Object_title_logo_Create_0");
    Put(self, tl_anim_count00, 0);
    Put(self, tl_anim_count01, 0);
    Put(self, tl_anim_count02, 25);
    Put(self, tl_anim_count03, 0);
    Put(self, tl_effect_count00, Random(self, other, 0, 80));
    Put(self, tl_effect_count01, Random(self, other, 0, 80));
    Put(self, tl_count, 0);
}

// The intro's frames and shrinking copy, the switch to the standing form,
// the standing loop with its sparkles, and the start sound at step 10.
void vsl_Object_title_logo_Step_0(CInstance* self, CInstance* other) {
    using namespace fe_title_logo;
    CFrame frame("vsl_Object_title_logo_Step_0");
    frame.Line(1);
    if (Lt(N(self, tl_anim_count03), 1)) Put(self, tl_anim_count03, N(self, tl_anim_count03) + 0.016);
    frame.Line(2);
    if (Lt(N(self, tl_anim_count00), 30)) {
        Put(self, tl_anim_count00, N(self, tl_anim_count00) + 0.48);
    } else if (Lt(N(self, tl_anim_count01), 1)) {
        Put(self, tl_anim_count01, N(self, tl_anim_count01) + 1);
    } else {
        Standing(self, other);
    }
    frame.Line(3);
    Put(self, tl_count, N(self, tl_count) + 1);
    if (Eq(N(self, tl_count), 10)) PlaySound(self, other, kStartSound);
}

// The intro with its shrinking copy, or the picture and the standing logo.
void vsl_Object_title_logo_Draw_0(CInstance* self, CInstance* other) {
    using namespace fe_title_logo;
    CFrame frame("vsl_Object_title_logo_Draw_0");
    const ScriptValue x = Get(self, bv_x), y = Get(self, bv_y);
    if (Lt(N(self, tl_anim_count01), 1)) {
        frame.Line(1);
        Call(self, other, fn_draw_sprite_ext, Real(kIntroSprite), Real(std::trunc(N(self, tl_anim_count00))), x, y,
             Real(1), Real(1), Real(0), Real(kWhite), Real(1));
        const double progress = N(self, tl_anim_count03);
        if (Lt(progress, 1)) {
            const double s =
                2 - Num(game::RunScript(vsl_Script_sin360, self, other, Real(progress * 90)));
            Call(self, other, fn_draw_sprite_ext, Real(kCopySprite), Real(0), x, y, Real(s), Real(s), Real(0),
                 Real(kWhite), Real(progress));
        }
        return;
    }
    frame.Line(2);
    Call(self, other, fn_draw_sprite, Real(kPictureSprite), Real(Truthy(GetGlobal(fg_steam_china)) ? 1 : 0), Real(0),
         Real(0));
    Call(self, other, fn_draw_sprite, Real(kStandingSprite), Real(std::trunc(N(self, tl_anim_count02))), x, y);
}

// The logo adds nothing to its parent's pre-creation.
void vsl_Object_title_logo_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace fe_title_logo;
    CFrame frame("vsl_Object_title_logo_PreCreate_0");
    Inherited(self, other);
}
