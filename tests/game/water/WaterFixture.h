// The water objects' test room: the effects' room (the inert heroine, input
// manager, audio manager, status display and camera, the view at the room's
// origin) with the heroine given a 32 x 64 box mask whose origin is at her
// feet, and pools made as stage controllers make them.
#pragma once

#include <string>
#include <vector>

#include "../effects/EffectFixture.h"

class WaterTest : public EffectTest {
protected:
    static constexpr int32_t kHeroineMask = 963;

    void PrepareEnemies() override {
        game.LogCalls({"draw_set_alpha", "gpu_set_blendmode", "draw_surface", "surface_create"});
        PrepareWater();
    }
    virtual void PrepareWater() {}

    void SetUp() override {
        EffectTest::SetUp();
        if (HasFatalFailure()) return;
        game.BoxSprite(kHeroineMask, 32, 64, 16, 64);
        game.Set(n.player, "sprite_index", vsl::Real(kHeroineMask));
        game.Set(n.player, "mask_index", vsl::Real(kHeroineMask));
        for (const char* name : {"in_water", "gravity_C", "velocity_A"})
            Put(n.player, name, 0);
    }

public:
    // A pool as a stage controller makes it: depth 500, then its width.
    CInstance* Pool(double x, double y, double xscale = 1) {
        CInstance* pool = Make(obj_water_ob, x, y, 500);
        if (pool != nullptr) Put(pool, "xscale", xscale);
        return pool;
    }
    // The heroine's origin at (x, y), her box with it.
    void Heroine(double x, double y) {
        PlayerAt(x, y);
        game.Get(n.player, "bbox_left");
    }
    std::vector<double> Row(CInstance* pool, const char* array, int32_t from, int32_t to) {
        std::vector<double> out;
        for (int32_t i = from; i <= to; ++i)
            out.push_back(Of(pool, array, i));
        return out;
    }
    double Length(CInstance* pool, const char* array) {
        return Num(B("array_length_1d", {game.Get(pool, array)}));
    }
};
