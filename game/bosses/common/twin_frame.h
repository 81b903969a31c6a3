// The twins' frame: the record, the whole Step but the attacks, and the
// picture that the wind twin (NSenemy_0_050) and the fire twin
// (NSenemy_0_060) share. Each twin hands it a TwinBoss, the table of what
// differs between them, and its own attacks; the tandem is nothing but
// their reads and writes of each other, made here and in the attacks.
//
// Create: the record (3000 hit points, 1 with `boss_hp1`), the arena 5824
// to 6976 over the floor 3552, the steering, sway, fade and line form, the
// animation driver's tables, and the 26 magic-circle pieces around it.
//
// Step, in this order:
//   the pause gate, the depth and the red bar (BossFrameOpen);
//   the partner's hit points (1 while the partner is gone);
//   downed: hit points held at 0 while the partner fights on, one big
//     explosion (and for the wind twin one rumble) the first time, invincible 3;
//   death: both at 0, or the partner's defeat object in the room: the
//     hand-over (BossHandOver) and the twin's own parts removed; the step
//     runs on;
//   the flash and the shake (BossHitReactions), the time stop
//   (EnemyTimeGate), the live count (BossLiveCount);
//   facing, the fight's start, the steering, the sway, the fade with the
//   circle's alpha, the line form, the guard from the circle, the downed
//   guard, [the side copied], the attacks, the second sway, the arena and
//   view bounds (only while the boss bar is on), the sparks or flames, the
//   under-body, the animation driver and the orbs (BossOrbDrop, 1000).
//
// Draw: nothing beyond the view widened by 128; the under-body and the
// body, grey (225) at three quarters of the alpha while downed, and the
// white flash over the body.
//
// What stays true: every random draw is where the game makes it (the
// sparks' four values then their next wait; the flames' speed, the two
// particles' offsets, x first, then the wait; the orbs' offsets); every
// read of the partner, the pieces, the walls and the heroine is guarded,
// but `gauge`'s and `audio_task`'s.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/enemies/common/enemy_frame.h"
#include "game/system/scripts.h"

struct VarCell;

namespace game::bosses {

using TwinSection = void (*)(Ev& e);

struct TwinBoss {
    int32_t partner;       // the other twin's object
    int32_t partnerDefeat; // the other twin's defeat object: its existence kills this one
    int32_t defeat;        // this twin's defeat object
    int32_t pieces;        // this twin's magic-circle object
    double idle;           // the idle sprite
    double underBody;      // the under-body sprite
    double underFrames;    // its frames (the frame counter wraps there)
    double experience;     // the record's experience
    double attribute;      // attri_number
    std::array<double, 7> resistances;
    std::span<const VarCell* const> timers; // the attack fields, zeroed by the Create
    bool rumble;                            // the rumbles of the downing and the death
    bool paysExperience;                    // the death adds `experience` to the global
    bool sparks;                            // wind sparks; else flame particles
    bool fullSway;                          // the second sway at full size (2) instead of huwahuwa2_span
    std::span<const int32_t> parts;         // what the death removes, in order
    TwinSection side;    // between the guards and the attacks (the fire twin's copy of the side)
    TwinSection attacks; // the attack machine or blocks
};

void TwinCreate(Ev& e, const TwinBoss& twin);
void TwinStep(Event& e, const TwinBoss& twin);
void TwinDraw(Event& e, const TwinBoss& twin);

// What both twins' attacks share. A ring of 32 orbiting shots of the twin's
// element from 56 pixels in front of it, then window_shake(2) and sound 18.
void TwinRing(Ev& e);
// One step of the line chase: the speed (`attack_03b`) turning towards the
// heroine by 0.02 up to 3 pixels a step, taken on the smoothed position,
// and the steering target there (ahead of it by the speed with `lead`).
void TwinChase(Ev& e, bool lead);

} // namespace game::bosses

// A twin's events: the record with its circle, the frame, the picture, a
// Destroy of nothing of its own, and the inherited PreCreate.
#define KK_TWIN_EVENTS(object, twin)                                                                         \
    KK_EVENT_OF(object, Create_0, game::bosses::TwinCreate(e, twin))                                         \
    KK_EVENT_OF(object, Step_0, game::bosses::TwinStep(e, twin))                                             \
    KK_EVENT_OF(object, Draw_0, game::bosses::TwinDraw(e, twin))                                             \
    KK_EVENT_OF(object, Destroy_0, (void)e)                                                                  \
    KK_EVENT_OF(object, PreCreate_0, game::enemies::EnemyPreCreate(e))

namespace game::bosses {} // namespace game::bosses
