// Graphics front-end calls of the runner shell: the draw state and the
// cameras start here; the areas not yet built leave their calls empty.
#include "engine/Graphics/Graphics_Runner.h"

#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Shapes.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Particle/Particle_System.h"

void DrawState_Init() {
    Draw_InitCircleTables();
    Draw_InitState();
}
void DrawState_ResetColour() {
    Draw_ResetState();
}
void Cameras_Init() {
    Camera_InitBuiltins();
}
void Graphics_End() {
    Particles_Shutdown();
    Fonts_Shutdown();
    CameraManager::Clear();
    Camera_SetDefault(-1);
}
