// Graphics front-end calls of the runner shell; nothing is drawn yet.
#include "Files/Graphics/Graphics_Runner.h"

void EmbeddedImages_Index() {}
void DrawState_Init() {}
void DrawState_ResetColour() {}
void Particles_Init() {}
void Particles_CreateTextures() {}
void Cameras_Init() {}
void Graphics_End() {}
