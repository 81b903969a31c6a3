// Particle types: the templates particles are made from (look, motion,
// life and what they spawn), kept in one process-wide table and addressed
// by their index there.
//
// What must stay true: a null slot is free and is handed out again before
// the table grows; the table grows by one slot at a time and shrinks only
// when every type is destroyed; every setter ignores an index that names
// no type. Main thread only.
#pragma once

#include <cstdint>

// The built-in shapes a type draws when it has no sprite.
constexpr int32_t kParticleShapeCount = 14;

enum ParticleColourMode : int32_t {
    PARTICLE_COLOUR_ONE = 0,
    PARTICLE_COLOUR_TWO = 1,
    PARTICLE_COLOUR_THREE = 2,
    PARTICLE_COLOUR_RGB = 3,
    PARTICLE_COLOUR_HSV = 4,
    PARTICLE_COLOUR_MIX = 5,
};

// Angles in degrees (counter-clockwise, 0 pointing right), lengths in room
// units, times in steps.
struct ParticleType {
    int32_t sprite;
    bool animate, stretch, randomSubimage;
    int32_t shape;
    float sizeMin, sizeMax, sizeIncrease, sizeWiggle;
    float xScale, yScale;
    int32_t lifeMin, lifeMax;
    int32_t deathType, deathNumber;
    int32_t stepType, stepNumber;
    float speedMin, speedMax, speedIncrease, speedWiggle;
    float directionMin, directionMax, directionIncrease, directionWiggle;
    float gravityAmount, gravityDirection;
    float orientationMin, orientationMax, orientationIncrease, orientationWiggle;
    bool orientationRelative;
    int32_t colourMode;
    // Modes 0-2 and 5: colours 1 to 3 in the first three; mode 3: red,
    // green and blue ranges; mode 4: hue, saturation and value ranges.
    int32_t colour[6];
    float alpha1, alpha2, alpha3;
    bool additive;
};

int32_t ParticleType_Create();
bool ParticleType_Exists(int32_t index);
// The type, or null for an index that names none.
ParticleType* ParticleType_Get(int32_t index);
// Back to the creation values, keeping the additive flag and the last three
// colour values.
void ParticleType_Clear(int32_t index);
void ParticleType_Destroy(int32_t index);
// Frees every type and the table; the effect generator makes its types
// again at its next effect.
void ParticleType_DestroyAll();
int32_t ParticleType_Count();
int32_t ParticleType_TableLength();

void ParticleType_SetShape(int32_t index, int32_t shape);
void ParticleType_SetSprite(int32_t index, int32_t sprite, bool animate, bool stretch, bool randomSubimage);
void ParticleType_SetSize(int32_t index, float min, float max, float increase, float wiggle);
void ParticleType_SetScale(int32_t index, float x, float y);
void ParticleType_SetLife(int32_t index, int32_t min, int32_t max);
void ParticleType_SetStep(int32_t index, int32_t number, int32_t type);
void ParticleType_SetDeath(int32_t index, int32_t number, int32_t type);
void ParticleType_SetSpeed(int32_t index, float min, float max, float increase, float wiggle);
void ParticleType_SetDirection(int32_t index, float min, float max, float increase, float wiggle);
void ParticleType_SetOrientation(int32_t index, float min, float max, float increase, float wiggle,
                                 bool relative);
void ParticleType_SetGravity(int32_t index, float amount, float direction);
void ParticleType_SetColour1(int32_t index, int32_t colour);
void ParticleType_SetColour2(int32_t index, int32_t start, int32_t end);
void ParticleType_SetColour3(int32_t index, int32_t start, int32_t middle, int32_t end);
void ParticleType_SetColourRGB(int32_t index, int32_t rMin, int32_t rMax, int32_t gMin, int32_t gMax,
                               int32_t bMin, int32_t bMax);
void ParticleType_SetColourHSV(int32_t index, int32_t hMin, int32_t hMax, int32_t sMin, int32_t sMax,
                               int32_t vMin, int32_t vMax);
void ParticleType_SetColourMix(int32_t index, int32_t colour1, int32_t colour2);
void ParticleType_SetAlpha1(int32_t index, float alpha);
void ParticleType_SetAlpha2(int32_t index, float start, float end);
void ParticleType_SetAlpha3(int32_t index, float start, float middle, float end);
void ParticleType_SetBlend(int32_t index, bool additive);
