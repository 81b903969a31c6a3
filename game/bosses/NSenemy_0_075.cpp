// NSenemy_0_075, a bubble of the dragon's breath: it drops a little out of
// the mouth, then floats up at a pixel a step while it grows to twice its
// size, drifting sideways, bobbing under ceilings and bouncing off floors,
// walls and the arena's bottom line; after 90 steps it fades out over 50.
// It hurts on touch only while fully opaque and while the heroine is above
// a line 30 pixels over the bottom line. Nothing hits it.
#include "game/bosses/NSenemy_0_070.h"

#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_075 {

constexpr double kGreen = 65280;

// The hazard record; green, three quarters of its size, dropping.
extern "C" void vsl_Object_NSenemy_0_075_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    DragonHazardRecord(e, 3, -1);
    e.line(1);
    EnemyCollisionTiles(e);
    SetVars(e, {{bv_image_blend, kGreen}, {scale, 0.75}, {gravity_C, 2}, {end_bottom, 1000000}, {velocity_X, 0},
                {life, 90}, {alpha, 1}});
}

bool Solid(Ev& e, double dx, double dy) {
    return Truthy(e.script(vsl_Script_TestCollision, e[bv_x] + dx, e[bv_y] + dy));
}

// Up to 16 pixels along dy until the probe at `probe` is free.
void PushOut(Ev& e, double dy, double probe) {
    for (int32_t i = 0; i < 16; ++i) {
        e[bv_y] += dy;
        if (!Solid(e, 0, probe)) break;
    }
}

// Paused it hangs (not in the time stop); gone off view; it grows, floats,
// bounces, drifts, fades and ends; harmful while opaque over her.
extern "C" void vsl_Object_NSenemy_0_075_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (BossShotOpen(e)) return;
    e.line(1);
    e[bv_depth] = 350;
    if (Lt(e[scale], 2)) e[scale] += 0.02;
    e[bv_image_xscale] = e[scale];
    e[bv_image_yscale] = e[scale];
    if (Gt(e[gravity_C], -1)) e[gravity_C] -= 0.1;
    e[bv_y] += e[gravity_C];
    e.line(2);
    if (Solid(e, 0, -24)) {
        PushOut(e, 1, -24);
        e[gravity_C] = -(e[gravity_C] * 0.5);
    }
    if (Solid(e, 0, 24)) {
        PushOut(e, -1, 24);
        e[gravity_C] = -(e[gravity_C] * 0.75);
        if (Lt(e[gravity_C], -1)) e[gravity_C] = -1;
    }
    if (Gt(e[bv_y], e[end_bottom])) {
        e[bv_y] = e[end_bottom];
        e[gravity_C] = -(e[gravity_C] * 0.75);
    }
    e.line(3);
    e[bv_x] += e[velocity_X];
    if (Solid(e, -16, 0)) {
        e[bv_x] += 16;
        e[velocity_X] = -e[velocity_X];
    }
    if (Solid(e, 16, 0)) {
        e[bv_x] -= 16;
        e[velocity_X] = -e[velocity_X];
    }
    e.line(4);
    if (Gt(e[life], 0))
        e[life] -= 1;
    else if (Gt(e[alpha], 0))
        e[alpha] -= 0.02;
    else
        e.call(fn_instance_destroy);
    e[bv_image_alpha] = e[alpha];
    const bool harmful = Ge(e[alpha], 1) && Lt(e.of(obj_player)[bv_y], e[end_bottom] - 30);
    e[invincible] = harmful ? 3 : 2;
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_075, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_075
