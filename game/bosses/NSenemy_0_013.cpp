// NSenemy_0_013, the water serpent's laser breath: a beam from the mouth,
// carried and turned by the serpent, wrapped in a double helix of green
// particles. Where it meets the ground it throws up water; it pushes the
// heroine away from its side; told to end it narrows for ten steps,
// harmless, and is gone.
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_013 {

constexpr double kSegment = 503, kParticle = 502;
constexpr double kWhite = 16777215;

// Where the beam meets the ground within 608 pixels, one droplet and one
// splash at the last free point before it (at most 28 pixels back).
void Splash(Ev& e) {
    const double x = e[bv_x], y = e[bv_y], angle = e[bv_image_angle];
    const double ux = sin360(e, angle), uy = cos360(e, angle);
    for (int32_t i = 0; i < 20; ++i) {
        const double hx = x + ux * 32 * i, hy = y + uy * 32 * i;
        if (!EnemySolid(e, hx, hy)) continue;
        for (int32_t j = 0; j < 8; ++j) {
            const double px = hx - ux * 4 * j, py = hy - uy * 4 * j;
            if (EnemySolid(e, px, py)) continue;
            const double dx = px + random_range(e, -8, 8);
            const double dy = py + random_range(e, -8, 8);
            const int32_t drop = e.create(dx, dy, 110, obj_mizushibuki_ob);
            e.of(drop)[gravity_C] = random_range(e, -2, 2) - uy * 6;
            e.of(drop)[velocity_X] = random_range(e, -2, 2) + ux * 2.5;
            e.of(drop)[bv_image_speed] = random_range(e, 0.5, 1);
            const double sx = px + random_range(e, -4, 4);
            e.create(sx, py, e[bv_depth] - 1, obj_mizusibuki_maker);
            e.of(obj_audio_task)[loop_audio_40] = 1;
            break;
        }
        return;
    }
}

// One pass of the helix: each row's particles on the side the phase of
// strand 0 gives (far or near), strand 0 fading in over 120 pixels.
void Helix(Ev& e, bool near) {
    const double x = e[bv_x], y = e[bv_y], angle = e[bv_image_angle];
    const double gene = e[laser_gene_effect], shown = e[laser_number];
    for (int32_t i = 6; i >= 1; --i) {
        const double p = gene + 64 - 12 * i;
        const double phase = sin360(e, near ? p : p + 180);
        const double side = Gt(phase, 0) ? 90 : -90;
        const double colour = Num(e.call(fn_make_colour_rgb, 255 - 12 * i, 255, 255 - 12 * i));
        for (int32_t k = 0; k < 4; ++k) {
            if (k >= 1 && !Ge(shown, k)) continue;
            const double along = gene + 160 * k + 64 - 12 * i;
            const double r = 32 * cos360(e, along);
            const double px = x + sin360(e, angle) * along + sin360(e, angle + side) * r;
            const double py = y + cos360(e, angle) * along + cos360(e, angle + side) * r;
            double alpha = 1;
            if (k == 0) {
                alpha = along / 120;
                if (Gt(alpha, 1)) alpha = 1;
            }
            e.call(fn_draw_sprite_ext, kParticle, 0, px, py, 0.5, 0.5, angle, colour, alpha);
        }
    }
}

// A beam that hurts by touch, is skipped by the weapons, and knows the
// level's tiles for its splash.
extern "C" void vsl_Object_NSenemy_0_013_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossSerpentShotRecord(e, 20, 3);
    EnemyCollisionTiles(e);
    for (const VarCell* zero :
         {&set_dir, &des, &laser_pos, &laser_gene_effect, &laser_number, &knockback_dir})
        e[*zero] = 0;
}

// The beam along `set_dir`, twenty times as long as its sprite; the flow of
// its texture and particles; the fade once told to end; the splash.
extern "C" void vsl_Object_NSenemy_0_013_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    if (EnemyTimeGate(e)) return;
    e.line(1);
    if (EnemyOffScreen(e, 320, 180)) e.call(fn_instance_destroy);
    const double dir = e[set_dir];
    e[bv_image_angle] = dir;
    e[bv_image_yscale] = 20;
    e[knockback_dir] = Gt(sin360(e, dir), 0) ? -1 : 1;
    const double pos = e[laser_pos] + 16;
    e[laser_pos] = Ge(pos, 128) ? 0 : pos;
    e.line(2);
    if (e[des]) {
        const double width = e[bv_image_xscale];
        if (Gt(width, 0)) {
            e[bv_image_xscale] = width - 0.1;
        } else {
            e.call(fn_instance_destroy);
        }
        e[invincible] = 2;
    }
    e.line(3);
    Splash(e);
    double gene = e[laser_gene_effect] + 12;
    if (Gt(gene, 160)) {
        gene -= 160;
        if (Lt(e[laser_number], 3)) e[laser_number] += 1;
    }
    e[laser_gene_effect] = gene;
}

// The helix behind, the shaft of 20 segments flowing outwards, the helix
// in front.
extern "C" void vsl_Object_NSenemy_0_013_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    Helix(e, false);
    e.line(1);
    const double x = e[bv_x], y = e[bv_y], angle = e[bv_image_angle];
    const double width = e[bv_image_xscale], pos = e[laser_pos];
    e.call(fn_draw_sprite_ext, kSegment, 0, x, y, width, pos / 128, angle, kWhite, 1);
    for (int32_t k = 0; k < 19; ++k) {
        const double along = pos + 128 * k;
        e.call(fn_draw_sprite_ext, kSegment, 0, x + sin360(e, angle) * along, y + cos360(e, angle) * along,
               width, 1, angle, kWhite, 1);
    }
    e.line(2);
    Helix(e, true);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_013, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_013
