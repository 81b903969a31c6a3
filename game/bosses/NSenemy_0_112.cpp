// NSenemy_0_112, one of boss 110's two thunder orbs: it rises from before
// the boss to 160 pixels beside and above it, drops an electric column that
// sweeps for 150 steps (outwards when the heroine is far, inwards when she
// is within 160 pixels), then floats back and goes at step 290. It hurts
// only while its column is on, sheds sparks all its life, and has no
// time-stop gate.
#include "game/bosses/NSenemy_0_110.h"

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_112 {

constexpr double kWhite = 16777215;
// The orb hovering, charged, and its column.
constexpr double kHovering = 692, kCharged = 689, kColumn = 690;

// The shot record (32 contact damage, harmless until the column), an
// electric, stunning hit, and the orb's phase and wobble at rest.
extern "C" void vsl_Object_NSenemy_0_112_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossShotRecord(e, 32, 2, -1, false);
    e[thunder_atk] = 1;
    e[stun_atk] = 100;
    e[hit_stop_atk] = 30;
    e[atk_on] = 0;
    EnemyCollisionTiles(e);
    e[count] = 0;
    e[serial_number] = 0;
    e[move_type] = 0;
    e[shake_count] = 0;
    e[anim] = 0;
    e[huwahuwa_round] = random_range(e, 0, 1000);
    e[huwahuwa_span] = 4;
    e[x_span] = 0;
    e[y_span] = 0;
    e[effect_count] = 0;
}

// The orb's life beside the boss: the rise, the choice of sweep at 80, the
// column from 80 to 229, harmless again at 230, the return from 260, gone
// at 290.
void WithBoss(Ev& e) {
    const double lived = e[count];
    const double bx = e.of(obj_NSenemy_0_110)[bv_x], by = e.of(obj_NSenemy_0_110)[bv_y];
    const bool left = Eq(e[serial_number], 0);
    if (Gt(lived, 30) && Lt(lived, 60)) {
        const double tx = left ? bx - 160 : bx + 160;
        e[bv_x] += (tx - e[bv_x]) * 0.1;
        e[bv_y] += ((by - 160) - e[bv_y]) * 0.1;
        e[huwahuwa_span] = 4 - (lived - 30) * 0.133333333333333;
    }
    if (Eq(lived, 80)) {
        e[huwahuwa_span] = 0;
        e[move_type] = Gt(std::fabs(bx - e.of(obj_player)[bv_x]), 160) ? 0 : 1;
        if (left) PlaySound(e, 76);
    }
    if (Ge(lived, 80) && Lt(lived, 230)) {
        const double t = lived - 80;
        e[invincible] = 3;
        const bool outwards = Eq(e[move_type], 0);
        if (left)
            e[bv_x] = outwards ? bx - 160 - 2 * t : bx - 160 + 0.95 * t;
        else
            e[bv_x] = outwards ? bx + 160 + 2 * t : bx + 160 - 0.95 * t;
        e[bv_image_yscale] = 5;
        e[bv_image_xscale] = 0.5;
        e[shake_count] += 1;
        if (Ge(e[shake_count], 1)) {
            e[shake_count] = -5;
            e.script(vsl_Script_window_shake, 2);
        }
        e.of(obj_audio_task)[loop_audio_18] = 1;
        e.of(obj_audio_task)[volume_508] = 100;
    }
    if (Eq(lived, 230)) e[invincible] = 2;
    if (Ge(lived, 260)) {
        const double bxs = e.of(obj_NSenemy_0_110)[bv_image_xscale];
        e[bv_x] += ((bx - 19 * bxs) - e[bv_x]) * 0.1;
        e[bv_y] += ((by - 38) - e[bv_y]) * 0.1;
        e[bv_image_yscale] = 1;
        e[bv_image_xscale] = 1;
    }
    if (Ge(lived, 290)) e.call(fn_instance_destroy);
}

// Paused it hangs; it counts, lives its phases while the boss exists,
// wobbles and sheds a spark every 2 to 6 steps just behind itself.
extern "C" void vsl_Object_NSenemy_0_112_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e.line(1);
    e[count] += 1;
    if (Exists(e.self, obj_NSenemy_0_110)) WithBoss(e);
    e.line(2);
    e[anim] += 1;
    e[huwahuwa_round] += 8;
    const double r = e[huwahuwa_round], s = e[huwahuwa_span];
    e[x_span] = sin360(e, r * 2.5) * (s * cos360(e, r * 3.5));
    e[y_span] = cos360(e, r * 4) * (s * sin360(e, r * 3));
    BossThunderSpark(e);
}

// The hovering orb before and after its column; the column of two pieces
// while it strikes; the charged orb over it.
extern "C" void vsl_Object_NSenemy_0_112_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double lived = e[count], frame = std::floor(e[anim] * 0.5), x = e[bv_x], y = e[bv_y];
    if (Lt(lived, 60) || Ge(lived, 230))
        e.call(fn_draw_sprite_ext, kHovering, frame, x + e[x_span], y + e[y_span], 1, 1, 0, kWhite, 1);
    if (Ge(lived, 80) && Lt(lived, 230)) {
        e.call(fn_draw_sprite_ext, kColumn, frame, x, y, 1, 1, 0, kWhite, 1);
        e.call(fn_draw_sprite_ext, kColumn, frame, x, y + 96, 1, 1, 0, kWhite, 1);
    }
    if (Ge(lived, 60) && Lt(lived, 230))
        e.call(fn_draw_sprite_ext, kCharged, frame, x, y, 1, 1, 0, kWhite, 1);
}

// Nothing.
KK_EVENT_OF(NSenemy_0_112, Destroy_0, (void)e)

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_112, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_112
