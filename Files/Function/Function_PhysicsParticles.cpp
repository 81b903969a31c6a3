// The particle built-ins of the physics world.
#include "Files/Function/Function_Physics.h"

void PhysicsParticles_RegisterBuiltins() {}
