// The effect generator: the particle count of every kind and size, the
// above and below systems, the speed factor and what it scales, rain
// across the room, and effect_clear.
#include <gtest/gtest.h>

#include "engine/Base/Common.h"
#include "engine/IO/LoadGame.h"
#include "engine/Particle/Particle_Effects.h"
#include "engine/Particle/Particle_System.h"
#include "engine/Particle/Particle_Type.h"
#include "engine/Room/Room_Class.h"
#include "engine/Runner/Frame.h"

namespace {

class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        Particles_Reset();
        Random_SetSeed(0);
        room.width = 640;
        room.height = 480;
        room.speed = 30;
        savedRoom = Run_Room();
        Run_SetRoom(&room);
        savedRate = g_Frame.realFrameRate;
        g_Frame.realFrameRate = 30;
        // The version-1 runtime: the room's speed is the game speed and the
        // systems take no layer elements.
        savedVersion2 = g_GameData.version2Runtime;
        g_GameData.version2Runtime = false;
    }
    void TearDown() override {
        Particles_Reset();
        Run_SetRoom(savedRoom);
        g_Frame.realFrameRate = savedRate;
        g_GameData.version2Runtime = savedVersion2;
    }
    static int32_t Above() { return ParticleSystem_CountParticles(Effect_AboveSystem()); }
    static const Particle& First(int32_t system) { return ParticleSystem_Get(system)->particles.front(); }

    CRoomData room;
    CRoomData* savedRoom = nullptr;
    int32_t savedRate = 0;
    bool savedVersion2 = false;
};

} // namespace

TEST_F(Effects, EveryKindAndSizeMakesItsCountOfParticles) {
    struct Case {
        int32_t kind;
        int32_t small, medium, large;
    };
    const Case cases[] = {
        {EF_EXPLOSION, 21, 21, 21},  {EF_RING, 1, 1, 1},    {EF_ELLIPSE, 1, 1, 1},
        {EF_FIREWORK, 75, 150, 250}, {EF_SMOKE, 6, 11, 16}, {EF_SMOKEUP, 6, 11, 16},
        {EF_STAR, 1, 1, 1},          {EF_SPARK, 1, 1, 1},   {EF_FLARE, 1, 1, 1},
        {EF_CLOUD, 1, 1, 1},         {EF_RAIN, 2, 5, 9},    {EF_SNOW, 1, 3, 7},
    };
    for (const Case& c : cases) {
        // Sizes 1, 3 and -1 are all medium.
        const std::pair<int32_t, int32_t> sizes[] = {
            {0, c.small}, {1, c.medium}, {3, c.medium}, {-1, c.medium}, {2, c.large}};
        for (const auto& [size, count] : sizes) {
            Effect_Clear();
            Effect_Create(false, c.kind, 100, 100, size, 0xFFFFFF);
            EXPECT_EQ(Above(), count) << "kind " << c.kind << " size " << size;
        }
    }
    Effect_Clear();
    Effect_Create(false, 12, 100, 100, 1, 0);
    Effect_Create(false, -1, 100, 100, 1, 0);
    EXPECT_EQ(Above(), 0);
    // Two systems and the 35 types, made once.
    EXPECT_EQ(ParticleSystem_Count(), 2);
    EXPECT_EQ(ParticleType_Count(), 35);
}

TEST_F(Effects, ALargeFireworkGoesToTheSystemItIsCreatedIn) {
    Effect_Create(false, EF_FIREWORK, 50, 50, 2, 0xFF);
    EXPECT_EQ(Above(), 250);
    EXPECT_EQ(ParticleSystem_CountParticles(Effect_BelowSystem()), 0);
    Effect_Create(true, EF_FIREWORK, 50, 50, 2, 0xFF);
    EXPECT_EQ(ParticleSystem_CountParticles(Effect_BelowSystem()), 250);
    // Version-1 depths: far below and far above the instances.
    EXPECT_EQ(ParticleSystem_Get(Effect_BelowSystem())->depth, 100000.0f);
    EXPECT_EQ(ParticleSystem_Get(Effect_AboveSystem())->depth, -100000.0f);
    EXPECT_EQ(First(Effect_BelowSystem()).colour, 0xFF);

    // effect_clear keeps the systems and the types.
    Effect_Clear();
    EXPECT_EQ(Above(), 0);
    EXPECT_EQ(ParticleSystem_Count(), 2);
    EXPECT_EQ(ParticleType_Count(), 35);
    // Destroying every type makes the generator make its types again.
    ParticleType_DestroyAll();
    Effect_Create(false, EF_RING, 0, 0, 0, 0);
    EXPECT_EQ(ParticleType_Count(), 35);
    EXPECT_EQ(Above(), 1);
}

TEST_F(Effects, TheSpeedFactorScalesLivesAndSpeeds) {
    struct Case {
        int32_t speed, measured;
        float factor;
    };
    for (const Case c : {Case{60, 60, 0.5f}, Case{30, 60, 1.0f}, Case{60, 30, 1.0f}, Case{60, 40, 0.75f},
                         Case{120, 110, 0.25f}}) {
        room.speed = c.speed;
        g_Frame.realFrameRate = c.measured;
        EXPECT_FLOAT_EQ(Effect_SpeedFactor(), c.factor) << c.speed << " " << c.measured;
    }
    room.speed = 60;
    g_Frame.realFrameRate = 60;
    Effect_Create(false, EF_EXPLOSION, 10, 10, 0, 0x00FF00);
    const ParticleSystem& s = *ParticleSystem_Get(Effect_AboveSystem());
    for (int i = 0; i < 20; ++i) {
        EXPECT_GE(s.particles[static_cast<size_t>(i)].life, 20);
        EXPECT_LE(s.particles[static_cast<size_t>(i)].life, 30);
        EXPECT_EQ(s.particles[static_cast<size_t>(i)].speed, 1.0f);
        EXPECT_EQ(s.particles[static_cast<size_t>(i)].colour, 0x00FF00);
    }
    // The inner particle is black and lives lround(15 / 0.5) steps.
    EXPECT_EQ(s.particles[20].colour, 0);
    EXPECT_EQ(s.particles[20].life, 30);
}

TEST_F(Effects, RainIgnoresThePositionAndFallsFromAboveTheWholeRoom) {
    Effect_Create(false, EF_RAIN, 5000, 5000, 2, 0xFFFFFF);
    const ParticleSystem& s = *ParticleSystem_Get(Effect_AboveSystem());
    ASSERT_EQ(s.particles.size(), 9u);
    for (const Particle& p : s.particles) {
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LT(p.x, 1.2f * 640.0f);
        EXPECT_GE(p.y, -30.0f);
        EXPECT_LT(p.y, -10.0f);
        EXPECT_EQ(p.life, 96); // room height x 0.2
        EXPECT_EQ(p.direction, 260.0f);
    }
}

// A script that destroys types by number also destroys the generator's: the
// effect keeps working with a type of its own, and the type the script makes
// next in the freed slot is left as the script set it.
TEST_F(Effects, ADestroyedEffectTypeIsMadeAgainAndTheSlotsNewOwnerKeepsItsType) {
    Effect_Create(false, EF_EXPLOSION, 10, 10, 0, 0xFF);
    const int32_t outer = First(Effect_AboveSystem()).type;
    ParticleType_Destroy(outer);
    const int32_t mine = ParticleType_Create();
    ASSERT_EQ(mine, outer); // the freed slot
    ParticleType_SetShape(mine, 2);
    ParticleType_SetLife(mine, 500, 500);

    Effect_Clear();
    Effect_Create(false, EF_EXPLOSION, 10, 10, 0, 0xFF);
    EXPECT_EQ(Above(), 21);
    EXPECT_NE(First(Effect_AboveSystem()).type, mine);
    EXPECT_EQ(ParticleType_Get(mine)->shape, 2);
    EXPECT_EQ(ParticleType_Get(mine)->lifeMin, 500);
    EXPECT_EQ(ParticleType_Count(), 36);
}

// The same for the generator's systems: a system made in the slot of a
// destroyed effect system gets none of the effects' particles, and
// effect_clear leaves its particles alone.
TEST_F(Effects, ADestroyedEffectSystemIsMadeAgainAndTheSlotsNewOwnerKeepsItsParticles) {
    Effect_Create(false, EF_STAR, 10, 10, 0, 0xFF);
    const int32_t above = Effect_AboveSystem();
    ParticleSystem_Destroy(above);
    const int32_t mine = ParticleSystem_Create(-1, true);
    ASSERT_EQ(mine, above); // the freed slot
    ParticleSystem_CreateParticles(mine, 0, 0, ParticleType_Create(), 3);

    Effect_Create(false, EF_FIREWORK, 10, 10, 0, 0xFF);
    EXPECT_NE(Effect_AboveSystem(), mine);
    EXPECT_EQ(Above(), 75);
    EXPECT_EQ(ParticleSystem_CountParticles(mine), 3);
    Effect_Clear();
    EXPECT_EQ(ParticleSystem_CountParticles(mine), 3);
    EXPECT_EQ(ParticleSystem_Count(), 3);
}
