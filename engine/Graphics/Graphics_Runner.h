// The least of the graphics front end that start-up, the end of a game and
// shutdown call. The graphics front end fills these in; their meaning stays.
#pragma once

void DrawState_Init();
void DrawState_ResetColour();
void Particles_Init();
void Particles_CreateTextures();
void Cameras_Init();
// Shutdown of particles, sprites, fonts, backgrounds, vertex formats and
// colour tables.
void Graphics_End();
