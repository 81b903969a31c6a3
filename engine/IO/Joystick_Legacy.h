// The older joystick interface: joysticks 1 and 2 read on demand by the
// joystick_ built-ins, and once per step the joystick events (directions
// and eight buttons per joystick, sent as mouse-kind events) to the objects
// that have them. Nothing is cached between calls but which joysticks
// answer.
//
// What must stay true: a game without any joystick event never reads a
// joystick in its steps.
#pragma once

#include <cstdint>

// Registers the built-ins (among the interaction family) and puts the
// event pass into the game step.
void Joystick_RegisterBuiltins();
void Joystick_DispatchEvents();
void Joystick_DetectPresent();
// Forgets the presence word and the event-use cache (a new process's state).
void Joystick_Reset();
