// The water objects' test room: the effects' room (the inert heroine, input
// manager, audio manager, status display and camera, the view at the room's
// origin) with the heroine given a 32 x 64 box mask whose origin is at her
// feet, pools made as stage controllers make them and waterfalls as rooms
// place them. The audio manager holds no waterfall loudness and the camera
// stands in map cell (0, 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../effects/EffectFixture.h"

class WaterTest : public EffectTest {
protected:
    static constexpr int32_t kHeroineMask = 963;

    void PrepareEnemies() override {
        game.LogCalls({"draw_set_alpha", "gpu_set_blendmode", "draw_surface", "surface_create", "draw_sprite",
                       "draw_surface_part", "draw_rectangle"});
        PrepareWater();
    }
    virtual void PrepareWater() {}

    void SetUp() override {
        EffectTest::SetUp();
        if (HasFatalFailure()) return;
        game.BoxSprite(kHeroineMask, 32, 64, 16, 64);
        game.Set(n.player, "sprite_index", vsl::Real(kHeroineMask));
        game.Set(n.player, "mask_index", vsl::Real(kHeroineMask));
        for (const char* name : {"in_water", "gravity_C", "velocity_A", "platform_move"})
            Put(n.player, name, 0);
        for (const char* name : {"volume_1018", "loop_audio_40"})
            Put(n.audio, name, 0);
        Put(n.scroll, "map_point_x", 0);
        Put(n.scroll, "map_point_y", 0);
    }

public:
    // A pool as a stage controller makes it: depth 500, then its width.
    CInstance* Pool(double x, double y, double xscale = 1) {
        CInstance* pool = Make(obj_water_ob, x, y, 500);
        if (pool != nullptr) Put(pool, "xscale", xscale);
        return pool;
    }
    // A waterfall as a room places it: its creation code sets the height
    // before its first step.
    CInstance* Fall(double x, double y, double yscale = 4) {
        CInstance* fall = Make(obj_wall_water_ob, x, y, 0);
        if (fall != nullptr) Put(fall, "yscale", yscale);
        return fall;
    }
    // The heroine's box w pixels wide round her origin, 64 tall above it.
    void HeroineWidth(int32_t w) { game.BoxSprite(kHeroineMask, w, 64, w / 2, 64); }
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
    // A region of a captured frame (in view pixels) in cells of `cell` x
    // `cell` view pixels: '#' where some pixel is brighter than the frame's
    // corner by 300 or more (red, green and blue together), '+' where
    // anything else is drawn, '.' where nothing is.
    static std::string Cells(const GameHarness::Capture& c, int32_t x0, int32_t y0, int32_t w, int32_t h,
                             int32_t cell) {
        const int32_t scale = c.width / 640;
        const auto at = [&](int32_t x, int32_t y) {
            return &c.rgba[(static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)) * 4];
        };
        const uint8_t* corner = at(0, 0);
        std::string out;
        for (int32_t cy = y0; cy < y0 + h; cy += cell) {
            for (int32_t cx = x0; cx < x0 + w; cx += cell) {
                char mark = '.';
                for (int32_t y = cy * scale; y < (cy + cell) * scale; ++y)
                    for (int32_t x = cx * scale; x < (cx + cell) * scale; ++x) {
                        const uint8_t* p = at(x, y);
                        int32_t more = 0;
                        for (int32_t k = 0; k < 3; ++k)
                            more += p[k] - corner[k];
                        if (more >= 300) mark = '#';
                        else if (mark == '.' && (p[0] != corner[0] || p[1] != corner[1] || p[2] != corner[2]))
                            mark = '+';
                    }
                out += mark;
            }
            out += '\n';
        }
        return out;
    }
    double Length(CInstance* pool, const char* array) {
        return Num(B("array_length_1d", {game.Get(pool, array)}));
    }
};
