// NSenemy_0_015, the trail the water serpent's column hurls: it flies out
// of the background toward where the heroine stood, swelling and spinning,
// split into a pair of orbiting sparks with after-images; it can hurt only
// around its arrival, flies on beyond it fading, and is gone after 90 steps.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;
using namespace game::bosses;

namespace {

constexpr double k015Spark = 502;
constexpr double k015White = 16777215;

// The pair of sparks R apart on either side of (x, y), turning with the count.
void B015Pair(CInstance* self, CInstance* other, double x, double y, double count, double pos, double scale,
              double angle, double colour, double alpha) {
    double r = BossSin(self, other, count * 2) * 64 * pos;
    if (Le(r, 0)) r = 0;
    const double phi = count * 6;
    const double ox = BossSin(self, other, phi) * r, oy = BossCos(self, other, phi) * r;
    for (double sign : {1.0, -1.0})
        Call(self, other, fn_draw_sprite_ext, Real(k015Spark), Real(0), Real(x + sign * ox), Real(y + sign * oy),
             Real(scale), Real(scale), Real(angle), Real(colour), Real(alpha));
}

} // namespace

// A harmless start just in front of the column, flying from where it was
// made; the serpent gives it the target.
void vsl_Object_NSenemy_0_015_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_015_Create_0");
    EnemyRecordReduced(self, other,
                       {.hp = 20, .kind = 3, .atk = 17, .experience = 2, .mp = EnemyRange{1, 2}, .invincible = 2,
                        .attri = {0, 5, 5, 5, 5, 5, 5}});
    frame.Line(1);
    BossSetNum(self, bo_atk_on, 0);
    Set(self, bo_start_x, Get(self, bv_x));
    Set(self, bo_start_y, Get(self, bv_y));
    for (const VarCell* zero : {&bo_end_x, &bo_end_y, &bo_move_count, &bo_move_pos})
        BossSetNum(self, *zero, 0);
    for (const VarCell* ring :
         {&en_afterarray_x, &en_afterarray_y, &bo_afterarray_count, &bo_afterarray_pos, &en_afterarray_angle})
        Set(self, *ring, game::ArrayLiteral({Real(0)}));
}

// The eased flight to the target and beyond, the spin, the swelling, the
// fade, the depth coming forward, the window of danger and the after-images.
void vsl_Object_NSenemy_0_015_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_015_Step_0");
    if (EnemyPauseGates(self, other, EnemyGates::PauseOnly)) return;
    if (EnemyOffScreen(self, other, 640, 180)) Call(self, other, fn_instance_destroy);
    frame.Line(1);
    BossSetNum(self, bv_image_angle, NumSelf(self, bv_image_angle) + 22.5);
    const double count = NumSelf(self, bo_move_count) + 2;
    BossSetNum(self, bo_move_count, count);
    if (Lt(count, 90)) {
        BossSetNum(self, bo_move_pos, 1 - BossCos(self, other, count));
    } else {
        BossSetNum(self, bo_move_pos, 1 + BossSin(self, other, count - 90));
        BossSetNum(self, bv_image_alpha, 2 - NumSelf(self, bo_move_pos));
    }
    if (Ge(count, 180)) Call(self, other, fn_instance_destroy);
    frame.Line(2);
    const double pos = NumSelf(self, bo_move_pos);
    BossSetNum(self, bv_image_xscale, 0.25 + pos * 0.75);
    BossSetNum(self, bv_image_yscale, 0.25 + pos * 0.75);
    BossSetNum(self, en_invincible, Le(80, count) && Le(count, 100) ? 3 : 2);
    const double sx = NumSelf(self, bo_start_x), sy = NumSelf(self, bo_start_y);
    BossSetNum(self, bv_x, sx + (NumSelf(self, bo_end_x) - sx) * pos);
    BossSetNum(self, bv_y, sy + (NumSelf(self, bo_end_y) - sy) * pos);
    BossSetNum(self, bv_depth, 670 - count * 0.24);
    if (Ge(count, 90)) BossSetNum(self, bv_depth, 100 - (count - 90));
    frame.Line(3);
    const struct {
        const VarCell* ring;
        const VarCell* value;
    } rings[] = {{&en_afterarray_x, &bv_x},
                 {&en_afterarray_y, &bv_y},
                 {&bo_afterarray_count, &bo_move_count},
                 {&bo_afterarray_pos, &bo_move_pos},
                 {&en_afterarray_angle, &bv_image_angle}};
    for (const auto& r : rings) {
        Set(self, *r.ring, game::RunScript(vsl_Script_array_shift, self, other, Get(self, *r.ring), Real(0), Real(16)));
        Set(self, *r.ring, Get(self, *r.value), 0);
    }
}

// The after-images every fourth step back, oldest and greenest first, then
// the pair itself.
void vsl_Object_NSenemy_0_015_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_015_Draw_0");
    const double alpha = NumSelf(self, bv_image_alpha);
    const double length = game::ArrayLength(Get(self, en_afterarray_x));
    for (double i = length / 4 - 1; Gt(i, 0); i -= 1) {
        const int32_t j = static_cast<int32_t>(4 * i);
        const double pos = BossNum(self, bo_afterarray_pos, j);
        const double colour =
            Num(Call(self, other, fn_make_colour_rgb, Real(255 - 16 * i), Real(255), Real(255 - 16 * i)));
        B015Pair(self, other, BossNum(self, en_afterarray_x, j), BossNum(self, en_afterarray_y, j),
                 BossNum(self, bo_afterarray_count, j), pos, 0.25 + pos * 0.75, BossNum(self, en_afterarray_angle, j),
                 colour, alpha);
    }
    frame.Line(1);
    B015Pair(self, other, NumSelf(self, bv_x), NumSelf(self, bv_y), NumSelf(self, bo_move_count),
             NumSelf(self, bo_move_pos), NumSelf(self, bv_image_xscale), NumSelf(self, bv_image_angle), k015White,
             alpha);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_015_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_015_PreCreate_0");
    EnemyPreCreate(self, other);
}
