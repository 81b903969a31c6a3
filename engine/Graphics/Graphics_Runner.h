// The least of the graphics front end that start-up, the end of a game and
// shutdown call. The graphics front end fills these in; their meaning stays.
#pragma once

// Pre-initialisation: the circle tables at precision 24 and the draw
// state's start values, for every pass of the outer loop (a chained game
// does not keep the last game's precision).
void DrawState_Init();
void DrawState_ResetColour();
void Particles_Init();
void Particles_CreateTextures();
void Cameras_Init();
// Shutdown of particles, sprites, fonts, backgrounds, vertex formats and
// colour tables.
void Graphics_End();
