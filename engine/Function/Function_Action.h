// The classic action built-ins: the blocks of the editor's visual event
// language, each an ordinary built-in named "action_" and a word that does
// what its block does, mostly through the same back end as the matching
// script built-in. One process-wide relative flag makes the actions that
// read it take positions relative to the calling instance and add values
// to its current ones. The particle actions keep a particle system of
// their own and two 16-entry tables of particle types and emitters.
//
// What must stay true: the 136 names are registered in their fixed order
// with their fixed argument counts; the relative flag and the particle
// state live for the whole process (registration resets the particle
// state only); a particle type or emitter number outside 0..15 is refused
// with a non-fatal error that names the action, never used as an index.
#pragma once

#include <cstdint>

// The "Action.." family: resets the particle state (system -1, both tables
// 0) and registers the 136 names.
void ActionFunctions_Register();

// Where action_draw_health draws its bar (the shape back end unless a test
// watches the calls).
struct ActionDrawHooks {
    void (*healthbar)(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t empty,
                      uint32_t half, uint32_t full, int32_t direction, bool showBack, bool showBorder) = nullptr;
};
ActionDrawHooks& Action_DrawHooks();

// The process-wide relative flag (action_set_relative).
bool& Action_Relative();
// The action particle state: the system (-1 none) and the tables.
int32_t Action_ParticleSystem();
int32_t Action_ParticleType(int32_t number);
int32_t Action_ParticleEmitter(int32_t number);
