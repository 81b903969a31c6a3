// The heroine's test room: the generated game loaded in the harness, a
// collision layer of 32-pixel tiles with a floor (row 10, top at y 320) in
// the running room, and the neighbours her Step reads, kept present and set
// by name: the input manager (whose buttons a step sets as the input
// manager would, with held-step counters), the stage controller past its
// first 5 steps, her picture showing the standing pose, and the status
// display (view corner at 0, 0, level 0, plain attack, no dice, skill
// button up).
//
//   PlayerTest: Place(100, 320); Step({kRight}); Of("velocity_A");
//
// Steps call her Step event directly; rows of her Step can also be run
// alone (Rows), for a behaviour that later rows would otherwise cover.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Code/Code_Error.h"
#include "base/ProcessExit.h"
#include "game/player/player_step.h"
#include "game/scripts/ScriptsFixture.h"
#include "game/system/game_values.h"

extern "C" void vsl_Object_player_Step_0(CInstance*, CInstance*);

class PlayerTest : public ScriptsTest {
public:
    // Buttons in the input manager's order.
    enum Button : int32_t { kUp, kDown, kRight, kLeft, kB00, kB01, kB02, kB03, kB04, kB05, kB06, kB07, kB08 };
    static constexpr int32_t kFloorRow = 10;
    static constexpr double kFloorY = kFloorRow * 32;

protected:
    void SetUp() override {
        ScriptsTest::SetUp();
        if (HasFatalFailure()) return;
        tiles = MakeTiles(20, 12);
        // Named as a data file's tile layer names its tilemap, so that
        // layer_tilemap_get_id finds it by the layer's name.
        CRoomLayer* layer = nullptr;
        CLayerElement* map = Layer_FindElement(Layer_GetTargetRoom(), static_cast<int32_t>(tiles), &layer);
        ASSERT_NE(map, nullptr);
        map->name = layer->name;
        for (int32_t c = 0; c < 20; ++c)
            for (int32_t r = kFloorRow; r < 12; ++r)
                SetTile(tiles, c, r, 1);
        input = Make(obj_input_task, 0, 0);
        for (const char* name : {"outpause", "ignore_A", "pause", "pauseon", "resume"})
            game.Set(input, name, vsl::Real(0));
        Press({});
        stage = Make(obj_stage_task, 0, 0);
        game.Set(stage, "count", vsl::Real(10));
        vision = Make(obj_player_vision, 0, 0);
        game.Set(vision, "sprite_anim", vsl::Real(10));
        game.Set(vision, "image_index", vsl::Real(0));
        display = Make(obj_gauge, 0, 0);
        for (const char* name : {"xx", "yy", "player_level", "dice_E", "skill_press"})
            game.Set(display, name, vsl::Real(0));
        game.Set(display, "atk_plus", vsl::Real(1));
        game.Set(input, "systembutton02", vsl::Real(0));
    }

    // The heroine at (x, y), her Create run.
    CInstance* Place(double x, double y) {
        heroine = Make(obj_player, x, y);
        return heroine;
    }

    // The input manager's buttons for the next step: these held, the rest
    // released, each counter as the input manager keeps it.
    void Press(std::initializer_list<int32_t> held) {
        static const char* const kNames[13] = {"_up", "_down", "_right", "_left", "00", "01", "02",
                                               "03",  "04",    "05",     "06",    "07", "08"};
        bool down[13] = {};
        for (int32_t b : held)
            down[b] = true;
        for (int32_t b = 0; b < 13; ++b) {
            m_counts[b] = down[b] ? m_counts[b] + 1 : 0;
            const std::string name = std::string("button") + kNames[b];
            game.Set(input, name.c_str(), vsl::Real(down[b] ? 1 : 0));
            game.Set(input, (name + "_count").c_str(), vsl::Real(m_counts[b]));
        }
    }

    // One step of hers with these buttons held; the number of the row that
    // ended it (0 when every row ran).
    int32_t Step(std::initializer_list<int32_t> held = {}) {
        Press(held);
        return Guarded([&] {
            game::player::StepCall call{heroine, heroine};
            return game::player::RunPlayerStep(call);
        });
    }
    // Her Step event itself, as the runner calls it.
    void StepEvent(std::initializer_list<int32_t> held = {}) {
        Press(held);
        Guarded([&] {
            vsl_Object_player_Step_0(heroine, heroine);
            return 0;
        });
    }
    // Only these rows of her Step, in table order, with these buttons held.
    void Rows(std::initializer_list<int32_t> numbers, std::initializer_list<int32_t> held = {}) {
        Press(held);
        Guarded([&] {
            game::player::StepCall call{heroine, heroine};
            const game::player::StepRows rows = game::player::PlayerStepRows();
            for (int32_t i = 0; i < rows.count; ++i)
                for (int32_t n : numbers)
                    if (rows.rows[i].number == n && rows.rows[i].run(call)) return 0;
            return 0;
        });
    }

    double Of(const char* name, int32_t index = -1) { return Num(game.Get(heroine, name, index)); }
    void Put(const char* name, double value) { game.Set(heroine, name, vsl::Real(value)); }
    double Pose() { return Num(game.Get(vision, "sprite_anim")); }
    void SetPose(double pose) { game.Set(vision, "sprite_anim", vsl::Real(pose)); }
    bool Exists(int32_t id) { return vsl::Truthy(B("instance_exists", {vsl::Real(id)})); }
    double Length(const char* name) { return Num(B("array_length_1d", {game.Get(heroine, name)})); }

    // A solid block of the level's solid-object kinds, w x h from (x, y).
    CInstance* Block(double x, double y, int32_t w, int32_t h) {
        CInstance* block = Boxed(obj_collision_viewout, x, y, w, h);
        game.Set(block, "collision_on", vsl::Real(1));
        return block;
    }
    // An instance of the object whose mask is a w x h box from (x, y) (a
    // water body, an enemy stand-in).
    CInstance* Boxed(int32_t object, double x, double y, int32_t w, int32_t h) {
        const int32_t mask = kFirstBlockMask + m_blocks++;
        game.BoxSprite(mask, w, h, 0, 0);
        CInstance* made = Make(object, x, y);
        game.Set(made, "mask_index", vsl::Real(mask));
        // Read once so the collision queries see the new box: a changed
        // mask alone does not reach them yet.
        game.Get(made, "bbox_left");
        return made;
    }

    CInstance* input = nullptr;
    CInstance* stage = nullptr;
    CInstance* vision = nullptr;
    CInstance* display = nullptr;
    CInstance* heroine = nullptr;
    double tiles = 0;

    // A runtime error of the game code is a failure with its report.
    template <typename Body> int32_t Guarded(Body body) {
        try {
            return body();
        } catch (const ProcessExitRequest&) {
            ADD_FAILURE() << "runtime error: " << (Error_Last() != nullptr ? Error_Last() : "(no text)");
            Error_Reset();
            return -1;
        }
    }

private:
    // Box masks lent to the blocks, from an index past the game's sprites.
    static constexpr int32_t kFirstBlockMask = 2000;
    int32_t m_blocks = 0;
    int32_t m_counts[13] = {};
};
