// The game step's own work besides the event passes: image animation, the
// motion phase, and the hooks through which the step reaches areas that
// live elsewhere (render states, input events, layers, particles, physics,
// drawing).
//
// What must stay true: the phases run in their fixed order; after every
// phase from Begin Step on the deferred changes are applied and the step
// ends when a room change, restart or end is pending; unset hooks are
// skipped, never guessed at.
#pragma once

#include <cstdint>

class CInstance;

struct GameStepHooks {
    void (*applyRenderStates)() = nullptr;
    void (*applyQueuedLoad)() = nullptr;
    void (*registerPauseEvent)() = nullptr;
    // True when the game pauses while its window is inactive and it is.
    bool (*pausedInactive)() = nullptr;
    void (*layersStep)() = nullptr;
    void (*networkEvents)() = nullptr;
    void (*steamCallbacks)() = nullptr;
    void (*keyboardEvents)() = nullptr;
    void (*joystickEvents)() = nullptr;
    // The gestures first, then the mouse buttons, enter and leave, and the
    // wheel.
    void (*mouseEvents)() = nullptr;
    // The room's physics world, stepped at the given speed: false when the
    // room has none.
    bool (*physicsStep)(int32_t speed, bool anyOnPath) = nullptr;
    void (*collisionEvents)() = nullptr;
    void (*particlesUpdate)() = nullptr;
    void (*drawRoom)() = nullptr;
    // A sprite's playback speed and its kind (1 frames per game frame, else
    // frames per second); false for no such sprite.
    bool (*spriteSpeed)(int32_t sprite, float* speed, int32_t* kind) = nullptr;
};
GameStepHooks& GameStep_Hooks();

// One game step (declared for the frame in Frame.h too).
void Runner_GameStep();
// True when the room's physics world was stepped.
bool Motion_Update(bool anyOnPath);
void Instance_AnimateImage(CInstance* instance);
