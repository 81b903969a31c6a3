// One pass of the runner: pre-initialisation, start-up in its fixed order
// of logged steps, the game start, and shutdown in its fixed order.
//
// What must stay true: every start-up step prints its line on the start-up
// console before it runs; shutdown destroys the window after the renderer
// has ended; a failed load leaves the running switch clear, so the pass goes
// straight to its ending steps.
#pragma once

bool Runner_PreInit();
// False when there is no game to run (the pass then ends with exit code 1)
// or graphics failed to start.
bool Runner_StartUp();
// The start-up's graphics step: the device, then the textures of the
// backgrounds and sprites the managers hold; false when the device could
// not be started.
bool Runner_InitGraphics();
bool Runner_DoTheWork();
// Fills the hooks the areas publish for one another (Runner_Hooks.cpp).
void Runner_ConnectHooks();
void Runner_RegisterBuiltinFamilies();
// The data file's chunk readers of every area, and the hooks by which areas
// lend each other their resources; before LoadGameData.
void Runner_RegisterChunkReaders();
void Run_Start();
void StartGame();
// The first room of the room order, started with the game-start flag.
void Runner_StartFirstRoom();
void Runner_EndInputAndSound();
void Runner_Shutdown();
void Runner_ResetGlobals();
void Runner_SetReleaseMode(bool on);
