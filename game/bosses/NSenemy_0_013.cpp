// NSenemy_0_013, the water serpent's laser breath: a beam from the mouth,
// carried and turned by the serpent, wrapped in a double helix of green
// particles. Where it meets the ground it throws up water; it pushes the
// heroine away from its side; told to end it narrows for ten steps,
// harmless, and is gone.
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

constexpr double k013Segment = 503, k013Particle = 502;
constexpr double k013White = 16777215;

// Where the beam meets the ground within 608 pixels, one droplet and one
// splash at the last free point before it (at most 28 pixels back).
void B013Splash(CInstance* self, CInstance* other) {
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y), angle = NumSelf(self, bv_image_angle);
    const double ux = BossSin(self, other, angle), uy = BossCos(self, other, angle);
    for (int32_t i = 0; i < 20; ++i) {
        const double hx = x + ux * 32 * i, hy = y + uy * 32 * i;
        if (!EnemySolid(self, other, hx, hy)) continue;
        for (int32_t j = 0; j < 8; ++j) {
            const double px = hx - ux * 4 * j, py = hy - uy * 4 * j;
            if (EnemySolid(self, other, px, py)) continue;
            const double dx = px + BossRandom(self, other, -8, 8);
            const double dy = py + BossRandom(self, other, -8, 8);
            const int32_t drop = BossCreate(self, other, dx, dy, 110, obj_mizushibuki_ob);
            BossSetOf(drop, bo_gravity_C, BossRandom(self, other, -2, 2) - uy * 6);
            BossSetOf(drop, bo_velocity_X, BossRandom(self, other, -2, 2) + ux * 2.5);
            BossSetOf(drop, bv_image_speed, BossRandom(self, other, 0.5, 1));
            const double sx = px + BossRandom(self, other, -4, 4);
            BossCreate(self, other, sx, py, NumSelf(self, bv_depth) - 1, obj_mizusibuki_maker);
            BossSetOf(obj_audio_task, bo_loop_audio_40, 1);
            break;
        }
        return;
    }
}

// One pass of the helix: each row's particles on the side the phase of
// strand 0 gives (far or near), strand 0 fading in over 120 pixels.
void B013Helix(CInstance* self, CInstance* other, bool near) {
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y), angle = NumSelf(self, bv_image_angle);
    const double gene = NumSelf(self, bo_laser_gene_effect), shown = NumSelf(self, bo_laser_number);
    for (int32_t i = 6; i >= 1; --i) {
        const double p = gene + 64 - 12 * i;
        const double phase = BossSin(self, other, near ? p : p + 180);
        const double side = Gt(phase, 0) ? 90 : -90;
        const double colour = Num(Call(self, other, fn_make_colour_rgb, Real(255 - 12 * i), Real(255), Real(255 - 12 * i)));
        for (int32_t k = 0; k < 4; ++k) {
            if (k >= 1 && !Ge(shown, k)) continue;
            const double along = gene + 160 * k + 64 - 12 * i;
            const double r = 32 * BossCos(self, other, along);
            const double px = x + BossSin(self, other, angle) * along + BossSin(self, other, angle + side) * r;
            const double py = y + BossCos(self, other, angle) * along + BossCos(self, other, angle + side) * r;
            double alpha = 1;
            if (k == 0) {
                alpha = along / 120;
                if (Gt(alpha, 1)) alpha = 1;
            }
            Call(self, other, fn_draw_sprite_ext, Real(k013Particle), Real(0), Real(px), Real(py), Real(0.5), Real(0.5),
                 Real(angle), Real(colour), Real(alpha));
        }
    }
}

} // namespace

// A beam that hurts by touch, is skipped by the weapons, and knows the
// level's tiles for its splash.
void vsl_Object_NSenemy_0_013_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_013_Create_0");
    EnemyRecordReduced(self, other,
                       {.hp = 20, .kind = 3, .atk = 20, .experience = 2, .mp = EnemyRange{1, 2}, .invincible = 3,
                        .attri = {0, 5, 5, 5, 5, 5, 5}});
    frame.Line(1);
    BossSetNum(self, bo_atk_on, 0);
    EnemyCollisionTiles(self, other);
    for (const VarCell* zero : {&bo_set_dir, &bo_des, &bo_laser_pos, &bo_laser_gene_effect, &bo_laser_number,
                                &en_knockback_dir})
        BossSetNum(self, *zero, 0);
}

// The beam along `set_dir`, twenty times as long as its sprite; the flow of
// its texture and particles; the fade once told to end; the splash.
void vsl_Object_NSenemy_0_013_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_013_Step_0");
    if (EnemyPauseGates(self, other, EnemyGates::PauseOnly)) return;
    if (EnemyTimeGate(self, other)) return;
    frame.Line(1);
    if (EnemyOffScreen(self, other, 320, 180)) Call(self, other, fn_instance_destroy);
    const double dir = NumSelf(self, bo_set_dir);
    BossSetNum(self, bv_image_angle, dir);
    BossSetNum(self, bv_image_yscale, 20);
    BossSetNum(self, en_knockback_dir, Gt(BossSin(self, other, dir), 0) ? -1 : 1);
    const double pos = NumSelf(self, bo_laser_pos) + 16;
    BossSetNum(self, bo_laser_pos, Ge(pos, 128) ? 0 : pos);
    frame.Line(2);
    if (Truthy(Get(self, bo_des))) {
        const double width = NumSelf(self, bv_image_xscale);
        if (Gt(width, 0)) {
            BossSetNum(self, bv_image_xscale, width - 0.1);
        } else {
            Call(self, other, fn_instance_destroy);
        }
        BossSetNum(self, en_invincible, 2);
    }
    frame.Line(3);
    B013Splash(self, other);
    double gene = NumSelf(self, bo_laser_gene_effect) + 12;
    if (Gt(gene, 160)) {
        gene -= 160;
        if (Lt(NumSelf(self, bo_laser_number), 3)) BossSetNum(self, bo_laser_number, NumSelf(self, bo_laser_number) + 1);
    }
    BossSetNum(self, bo_laser_gene_effect, gene);
}

// The helix behind, the shaft of 20 segments flowing outwards, the helix
// in front.
void vsl_Object_NSenemy_0_013_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_013_Draw_0");
    B013Helix(self, other, false);
    frame.Line(1);
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y), angle = NumSelf(self, bv_image_angle);
    const double width = NumSelf(self, bv_image_xscale), pos = NumSelf(self, bo_laser_pos);
    Call(self, other, fn_draw_sprite_ext, Real(k013Segment), Real(0), Real(x), Real(y), Real(width), Real(pos / 128),
         Real(angle), Real(k013White), Real(1));
    for (int32_t k = 0; k < 19; ++k) {
        const double along = pos + 128 * k;
        Call(self, other, fn_draw_sprite_ext, Real(k013Segment), Real(0), Real(x + BossSin(self, other, angle) * along),
             Real(y + BossCos(self, other, angle) * along), Real(width), Real(1), Real(angle), Real(k013White), Real(1));
    }
    frame.Line(2);
    B013Helix(self, other, true);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_013_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_013_PreCreate_0");
    EnemyPreCreate(self, other);
}
