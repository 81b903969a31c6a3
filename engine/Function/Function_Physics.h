// The physics built-ins (the "Physics.." family): the room's world, fixture
// templates and bodies, joints, particles and debug drawing.
#pragma once

// Registers every physics built-in and installs the world's step and the
// room's hook for the world's end.
void Physics_RegisterBuiltins();
// The particle built-ins (Function_PhysicsParticles).
void PhysicsParticles_RegisterBuiltins();
