// The skills' test room: the companion spirit's room (SpiritFixture.h), so
// stand-in enemies are inert "NSenemy_" instances with box masks and a
// combat record set by the test, with each skill cast as the heroine casts
// it: her cast row (row 6 of her Step) runs on her inert instance before
// every frame's step pass, as her Step runs before the skill objects'
// (object 8 before 39 to 67), and the inert input manager turns her pause
// request into the pause before it, as its own step (object 2) would.
//
// The one difference from play: what her cast row makes takes its first
// step in that same frame, one frame sooner than in play, so the tests count
// an object's steps from its creation, never from her count.
//
//   class MySkill : public SkillTest {};
//   TEST_F(MySkill, Rings) {
//       Cast(kWisp);
//       Frames(60);
//       EXPECT_EQ(Count("wisp_bullet"), 8u);
//   }
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../spirit/SpiritFixture.h"
#include "engine/Room/Layer_Main.h"
#include "game/player/player_step.h"

class SkillTest : public SpiritTest {
public:
    enum Skill : int32_t { kWisp, kWater, kStone, kWind };

protected:
    void PrepareSpirit() override {
        game.Inert("NSenemy_0_130a");
        game.Inert("NSenemy_0_130b");
        game.LogCalls({"audio_play_sound"});
    }

    void SetUp() override {
        SpiritTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* name : {"skill00", "skill01", "skill02", "skill03", "skill00_count", "skill01_count",
                                 "skill02_count", "skill03_count", "skill02_loop", "skill02_angle", "skill_stop",
                                 "skill_ignore", "ground_D"})
            Put(n.player, name, 0);
        Put(n.input, "outpause", 0);
        Put(n.audio, "loop_audio_15", 0);
        Put(n.audio, "loop_audio_40", 0);
        Put(n.gauge, "player_level", 10);
        Put(stage, "count", 100);
        History(320, 240);
    }

public:
    // Starts the cast as her skill trigger does: its flag with `skill_stop`
    // and `skill_ignore`; it plays from the next frame on.
    void Cast(Skill skill) {
        static const char* const kFlags[] = {"skill00", "skill01", "skill02", "skill03"};
        Put(n.player, kFlags[skill], 1);
        Put(n.player, "skill_stop", 1);
        Put(n.player, "skill_ignore", 1);
    }
    // A short tap of the skill button with skill `number` chosen and `mp`
    // magic points, through her skill trigger (row 47); answers whether the
    // cast started.
    bool Trigger(double number, double mp = 100) {
        static const char* const kFlags[] = {"skill00", "skill01", "skill02", "skill03"};
        game.SetGlobal("skill", B("array_create", {vsl::Real(1), vsl::Real(number)}));
        game.SetGlobal("skill_total", vsl::Real(1));
        game.SetGlobal("skilluse", vsl::Real(0));
        game.SetGlobal("mp", vsl::Real(mp));
        for (const char* name : {"attack", "destroy", "knock_back", "down_ignore", "stun", "super_down", "stop"})
            Put(n.player, name, 0);
        Put(n.gauge, "skill_press", 3);
        Put(n.input, "systembutton02", 0);
        game::player::StepCall call{n.player, n.player};
        game::player::StepSkillTrigger(call);
        const int32_t k = number == 5 ? 3 : static_cast<int32_t>(number) - 1;
        const bool started = Of(n.player, kFlags[k]) == 1;
        for (const char* name : {kFlags[k], "skill_stop", "skill_ignore"})
            Put(n.player, name, 0);
        return started;
    }
    // Frames with her cast row and the input manager's pause before each.
    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            Put(n.input, "pause", Of(n.input, "outpause"));
            game::player::StepCall call{n.player, n.player};
            game::player::StepSpiritCasts(call);
            game.Frame();
        }
    }
    // Her after-image history: 45 entries, all at (x, y).
    void History(double x, double y) {
        Ring(std::vector<std::pair<double, double>>(45, {x, y}));
    }
    // A variable that only its existence counts for (holding 0), which no
    // game code names.
    void Mark(CInstance* enemy, const char* name) {
        B("variable_instance_set", {vsl::Real(enemy->id), vsl::Text(name), vsl::Real(0)});
    }
    // Solid ground from row `from` (32-pixel rows) down, on a collision
    // layer named as a data file names it, so that game code finds it by
    // the layer's name.
    void Ground(int32_t from, int32_t to = 11) {
        const double tiles = Floor(from, to);
        CRoomLayer* layer = nullptr;
        CLayerElement* map = Layer_FindElement(Layer_GetTargetRoom(), static_cast<int32_t>(tiles), &layer);
        ASSERT_NE(map, nullptr);
        map->name = layer->name;
    }
    // Stone n as her cast makes it (the place is the test's).
    CInstance* Stone(double serial, double x, double y) {
        CInstance* s = Create(obj_stone_bullet, x, y, 101 + 90 * std::sin(serial * 0.0174532925199433));
        if (s == nullptr) return nullptr;
        Put(s, "wake_speed", 4 + std::sin(serial * 0.0174532925199433));
        Put(s, "image_index", serial - std::floor(serial / 5) * 5);
        Put(s, "serial_number", serial);
        return s;
    }
    // Instances of the object, by name, in creation order.
    std::vector<CInstance*> All(const char* object) {
        std::vector<CInstance*> all = game.InstancesOf(object);
        std::sort(all.begin(), all.end(), [](CInstance* a, CInstance* b) { return a->id < b->id; });
        return all;
    }
    // A water body standing in for the water issue's object: a 64 x 64 box
    // from its origin, `xscale` units of 64 wide, surface points 4 apart.
    CInstance* Water(double x, double y, double xscale = 1) {
        CInstance* w = Make(obj_water_ob, x, y);
        if (w == nullptr) return nullptr;
        Put(w, "xscale", xscale);
        Put(w, "image_xscale", xscale);
        Put(w, "wave_scale", 4);
        game.Set(w, "suimen_power", B("array_create", {vsl::Real(0)}));
        return w;
    }
    // Calls of audio_play_sound with this sound since the last Take.
    int32_t Played(double sound) {
        int32_t plays = 0;
        for (const auto& call : game.calls)
            if (call.name == "audio_play_sound" && !call.args.empty() && Num(call.args[0]) == sound) ++plays;
        return plays;
    }
};
