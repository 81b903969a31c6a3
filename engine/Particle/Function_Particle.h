// The particle and effect built-ins (the "Particle.." family): the
// part_type_*, part_system_*, part_particles_*, part_emitter_* and effect_*
// names, 64 in all, aliases spelled "color" and "colour" sharing one
// callback.
#pragma once

void Particle_RegisterBuiltins();
