// The particle type table and the operations on one type.
#include "engine/Particle/Particle_Type.h"

#include "engine/Particle/Particle_Effects.h"

#include <memory>
#include <vector>

namespace {

// Keeps the table of particle types and edits one type at a time by its index. An index is a
// position in this vector, and a null pointer there marks a free slot, so destroying one type
// never shifts the indices of the others. Setters and Clear reach their type through
// ParticleType_Get and do nothing when it returns null. Create and Clear share one set of
// defaults, while Destroy and DestroyAll also notify the effect code, which must not go on using
// indices that no longer name its types.
std::vector<std::unique_ptr<ParticleType>> g_particleTypes;

// Writes every field except additive and colour[3] to colour[5]. Create zeroes those beforehand;
// Clear leaves them as they were.
void ParticleTypeDefaults(ParticleType& t) {
    t.sprite = -1;
    t.animate = true;
    t.stretch = false;
    t.randomSubimage = false;
    t.shape = 0;
    t.sizeMin = t.sizeMax = 1.0f;
    t.sizeIncrease = t.sizeWiggle = 0.0f;
    t.xScale = t.yScale = 1.0f;
    t.lifeMin = t.lifeMax = 100;
    t.deathType = t.deathNumber = 0;
    t.stepType = t.stepNumber = 0;
    t.speedMin = t.speedMax = t.speedIncrease = t.speedWiggle = 0.0f;
    t.directionMin = t.directionMax = t.directionIncrease = t.directionWiggle = 0.0f;
    t.gravityAmount = 0.0f;
    // 270 degrees is straight down when angles run counter-clockwise from the right. It has no
    // pull while the amount is 0.
    t.gravityDirection = 270.0f;
    t.orientationMin = t.orientationMax = t.orientationIncrease = t.orientationWiggle = 0.0f;
    t.orientationRelative = false;
    t.colourMode = PARTICLE_COLOUR_ONE;
    t.colour[0] = t.colour[1] = t.colour[2] = 0xFFFFFF;
    t.alpha1 = t.alpha2 = t.alpha3 = 1.0f;
}

} // namespace

// The pointer leads to the type's own heap object, not into the vector, so it stays valid while
// the table grows and ends only when that type is destroyed. An index inside the table whose slot
// is free gives null, just like one out of range.
ParticleType* ParticleType_Get(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_particleTypes.size())) return nullptr;
    return g_particleTypes[static_cast<size_t>(index)].get();
}

bool ParticleType_Exists(int32_t index) {
    return ParticleType_Get(index) != nullptr;
}

// Takes the lowest free slot. With slots 0 to 2 made and 1 destroyed, the next call returns 1 and
// the one after it returns 3. An index kept after a destroy may therefore come to name a different
// type.
int32_t ParticleType_Create() {
    size_t slot = 0;
    while (slot < g_particleTypes.size() && g_particleTypes[slot])
        ++slot;
    // Adds a null slot, so the assignment below works the same for a new slot and a reused one.
    if (slot == g_particleTypes.size()) g_particleTypes.emplace_back();
    // The empty braces zero the whole struct, which is what gives additive and the last three
    // colour values a defined start.
    g_particleTypes[slot] = std::make_unique<ParticleType>(ParticleType{});
    ParticleTypeDefaults(*g_particleTypes[slot]);
    return static_cast<int32_t>(slot);
}

void ParticleType_Clear(int32_t index) {
    if (ParticleType* t = ParticleType_Get(index)) ParticleTypeDefaults(*t);
}

void ParticleType_Destroy(int32_t index) {
    if (!ParticleType_Exists(index)) return;
    g_particleTypes[static_cast<size_t>(index)].reset();
    // From here the next Create may hand this index out again, so the effect code has to drop it
    // now.
    Effect_ForgetType(index);
}

void ParticleType_DestroyAll() {
    // Clearing frees each type through its unique_ptr, and indices start from 0 again.
    g_particleTypes.clear();
    g_particleTypes.shrink_to_fit();
    Effect_ForgetTypes();
}

// Counts only the filled slots: with slot 1 of three free this gives 2, while the table length is
// 3. A loop over all types must run to the table length and skip free slots.
int32_t ParticleType_Count() {
    int32_t n = 0;
    for (const auto& t : g_particleTypes)
        if (t) ++n;
    return n;
}

int32_t ParticleType_TableLength() {
    return static_cast<int32_t>(g_particleTypes.size());
}

void ParticleType_SetShape(int32_t index, int32_t shape) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->shape = shape;
        // A sprite takes precedence over a shape, so it is removed to let the new shape show.
        t->sprite = -1;
    }
}

// The shape is kept, so a later sprite of -1 brings it back.
void ParticleType_SetSprite(int32_t index, int32_t sprite, bool animate, bool stretch, bool randomSubimage) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->sprite = sprite;
        t->animate = animate;
        t->stretch = stretch;
        t->randomSubimage = randomSubimage;
    }
}

void ParticleType_SetSize(int32_t index, float min, float max, float increase, float wiggle) {
    if (ParticleType* t = ParticleType_Get(index)) {
        // Values are stored as given; neither the order of min and max nor their range is checked
        // here.
        t->sizeMin = min, t->sizeMax = max, t->sizeIncrease = increase, t->sizeWiggle = wiggle;
    }
}

void ParticleType_SetScale(int32_t index, float x, float y) {
    if (ParticleType* t = ParticleType_Get(index)) t->xScale = x, t->yScale = y;
}

void ParticleType_SetLife(int32_t index, int32_t min, int32_t max) {
    if (ParticleType* t = ParticleType_Get(index)) t->lifeMin = min, t->lifeMax = max;
}

void ParticleType_SetStep(int32_t index, int32_t number, int32_t type) {
    // The arguments arrive as number then type, the reverse of the field order in the struct; the
    // same holds for SetDeath.
    if (ParticleType* t = ParticleType_Get(index)) t->stepNumber = number, t->stepType = type;
}

void ParticleType_SetDeath(int32_t index, int32_t number, int32_t type) {
    if (ParticleType* t = ParticleType_Get(index)) t->deathNumber = number, t->deathType = type;
}

void ParticleType_SetSpeed(int32_t index, float min, float max, float increase, float wiggle) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->speedMin = min, t->speedMax = max, t->speedIncrease = increase, t->speedWiggle = wiggle;
    }
}

void ParticleType_SetDirection(int32_t index, float min, float max, float increase, float wiggle) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->directionMin = min, t->directionMax = max, t->directionIncrease = increase,
        t->directionWiggle = wiggle;
    }
}

void ParticleType_SetOrientation(int32_t index, float min, float max, float increase, float wiggle,
                                 bool relative) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->orientationMin = min, t->orientationMax = max;
        t->orientationIncrease = increase, t->orientationWiggle = wiggle;
        t->orientationRelative = relative;
    }
}

void ParticleType_SetGravity(int32_t index, float amount, float direction) {
    if (ParticleType* t = ParticleType_Get(index)) t->gravityAmount = amount, t->gravityDirection = direction;
}

// The mode decides which colour entries count, so the others keep whatever an earlier setter
// stored.
void ParticleType_SetColour1(int32_t index, int32_t colour) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->colourMode = PARTICLE_COLOUR_ONE;
        t->colour[0] = colour;
    }
}

void ParticleType_SetColour2(int32_t index, int32_t start, int32_t end) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->colourMode = PARTICLE_COLOUR_TWO;
        t->colour[0] = start, t->colour[1] = end;
    }
}

void ParticleType_SetColour3(int32_t index, int32_t start, int32_t middle, int32_t end) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->colourMode = PARTICLE_COLOUR_THREE;
        t->colour[0] = start, t->colour[1] = middle, t->colour[2] = end;
    }
}

void ParticleType_SetColourRGB(int32_t index, int32_t rMin, int32_t rMax, int32_t gMin, int32_t gMax,
                               int32_t bMin, int32_t bMax) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->colourMode = PARTICLE_COLOUR_RGB;
        // Stored as min and max pairs: 10, 20, 30, 40, 50, 60 puts the green range 30 to 40 in
        // colour[2] and colour[3].
        const int32_t values[6] = {rMin, rMax, gMin, gMax, bMin, bMax};
        for (int i = 0; i < 6; ++i)
            t->colour[i] = values[i];
    }
}

void ParticleType_SetColourHSV(int32_t index, int32_t hMin, int32_t hMax, int32_t sMin, int32_t sMax,
                               int32_t vMin, int32_t vMax) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->colourMode = PARTICLE_COLOUR_HSV;
        // Same pair layout as the RGB setter, so the mode alone tells the two apart.
        const int32_t values[6] = {hMin, hMax, sMin, sMax, vMin, vMax};
        for (int i = 0; i < 6; ++i)
            t->colour[i] = values[i];
    }
}

void ParticleType_SetColourMix(int32_t index, int32_t colour1, int32_t colour2) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->colourMode = PARTICLE_COLOUR_MIX;
        t->colour[0] = colour1, t->colour[1] = colour2;
    }
}

void ParticleType_SetAlpha1(int32_t index, float alpha) {
    // All three stages get the same value, which keeps alpha constant.
    if (ParticleType* t = ParticleType_Get(index)) t->alpha1 = t->alpha2 = t->alpha3 = alpha;
}

void ParticleType_SetAlpha2(int32_t index, float start, float end) {
    if (ParticleType* t = ParticleType_Get(index)) {
        t->alpha1 = start;
        // The middle stage is the average, so two values act as an even three-stage fade: 1 to 0
        // stores 1, 0.5, 0.
        t->alpha2 = (start + end) * 0.5f;
        t->alpha3 = end;
    }
}

void ParticleType_SetAlpha3(int32_t index, float start, float middle, float end) {
    if (ParticleType* t = ParticleType_Get(index)) t->alpha1 = start, t->alpha2 = middle, t->alpha3 = end;
}

void ParticleType_SetBlend(int32_t index, bool additive) {
    if (ParticleType* t = ParticleType_Get(index)) t->additive = additive;
}
