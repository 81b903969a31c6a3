// The defeat sequences' test room: the bosses' room (BossFixture.h, the
// effects and the message window held inert) with the neighbours a sequence
// reads held inert too (the dragon's body segments, the stage-3 arena
// backdrop, the stage task), the game's draw calls logged, and a sequence
// made as its boss leaves it: created at the boss's place, then handed the
// boss's facing, `bosslash_mode` and arena.
//
// One step of a sequence is seen through what it asks of others: the
// rumble requests (`input_task`'s `gpd_shake` / `swc_shake`), the screen
// shake (`scroll`.`vertical_shake`, cleared before each step so every
// request shows), and the instances made in the step.
//
//   class MyDefeat : public DefeatTest {};
//   TEST_F(MyDefeat, Blasts) {
//       CInstance* s = Sequence(obj_NSdestroy_0_050, 6000, 3400, kTwinArena);
//       std::vector<DefeatStep> steps = Steps(s, 255);
//       EXPECT_EQ(steps.back().made["hyper_bomb"], 1);
//   }
#pragma once

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "../GameTestValues.h"
#include "BossFixture.h"
#include "game/scripts/script_cells.h"

struct DefeatArena {
    double left, right, floor;
};

// What one step of a sequence did.
struct DefeatStep {
    double x = 0, y = 0;
    // "" none, "x<count>,<size>" desktop, "s<count>,<min>" console.
    std::string rumble;
    double shake = 0;
    std::map<std::string, int32_t> made;
    std::vector<std::string> sounds;
    // The logged draw calls of the frame, by name.
    std::map<std::string, int32_t> draws;
    bool alive = true;
    double ignoreA = 0;
    std::string music;
    // The watched variables of the sequence (DefeatTest::watch).
    std::map<std::string, double> v;
};

class DefeatTest : public BossTest {
public:
    static constexpr DefeatArena k020Arena{10944, 12096, 2080};
    static constexpr DefeatArena kTwinArena{5824, 6976, 3552};
    static constexpr DefeatArena kDragonArena{704, 1856, 4608};
    static constexpr DefeatArena k140Arena{12256, 13344, 2784};

protected:
    void PrepareBoss() override {
        for (const char* held : {"red_dragon_body_ob", "stage03_boss_back_ob", "stage_task"})
            game.Inert(held);
        game.LogCalls({"draw_self", "draw_sprite_ext", "draw_set_alpha", "draw_set_colour", "draw_rectangle",
                       "draw_line", "gpu_set_fog"});
        PrepareDefeat();
    }
    virtual void PrepareDefeat() {}

    void SetUp() override {
        BossTest::SetUp();
        if (HasFatalFailure()) return;
        game.SetGlobal("OS", vsl::Real(0));
        game.LogInstances({"is_big"});
    }

public:
    // The sequence as its boss leaves it.
    CInstance* Sequence(int32_t object, double x, double y, const DefeatArena& arena, double xscale = 1,
                        double bosslash = 0) {
        CInstance* s = Make(object, x, y, 300);
        Put(s, "image_xscale", xscale);
        Put(s, "bosslash_mode", bosslash);
        Put(s, "x_set_left", arena.left);
        Put(s, "x_set_right", arena.right);
        Put(s, "y_set_bottom", arena.floor);
        return s;
    }

    // One step of a live sequence.
    DefeatStep Step(CInstance* s) {
        const int32_t id = s->id;
        for (const char* flag : {"gpd_shake", "swc_shake"})
            Put(n.input, flag, 0);
        Put(n.scroll, "vertical_shake", 0);
        const int32_t frame = game.FrameCount();
        const size_t calls = game.calls.size();
        game.Frame();
        DefeatStep out;
        out.alive = Alive(id);
        if (out.alive) {
            out.x = Of(s, "x");
            out.y = Of(s, "y");
            for (const std::string& name : watch)
                out.v[name] = Of(s, name.c_str());
        }
        out.ignoreA = Of(n.input, "ignore_A");
        out.music = Music();
        char text[48] = "";
        if (Of(n.input, "gpd_shake") == 1)
            std::snprintf(text, sizeof text, "x%g,%g", Of(n.input, "gpd_shake_count"), Of(n.input, "gpd_shake_l_size"));
        if (Of(n.input, "swc_shake") == 1)
            std::snprintf(text, sizeof text, "s%g,%g", Of(n.input, "swc_shake_min"), Of(n.input, "swc_shake_max"));
        out.rumble = text;
        out.shake = Of(n.scroll, "vertical_shake");
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.created && r.frame == frame) ++out.made[r.object];
        for (size_t i = calls; i < game.calls.size(); ++i) {
            if (game.calls[i].name == "audio_play_sound") out.sounds.push_back(game.calls[i].Text());
            else ++out.draws[game.calls[i].name];
        }
        return out;
    }
    // Variables of the sequence recorded in every step.
    std::vector<std::string> watch;
    // Steps 1..count, entry 0 left empty so that entry n is step n; they
    // end early with the step that removes the sequence.
    std::vector<DefeatStep> Steps(CInstance* s, int32_t count) {
        std::vector<DefeatStep> out(1);
        for (int32_t i = 0; i < count; ++i) {
            out.push_back(Step(s));
            if (!out.back().alive) break;
        }
        return out;
    }
    // The steps (from 1) at which pred held.
    template <typename Pred>
    static std::vector<int32_t> StepsWhere(const std::vector<DefeatStep>& steps, Pred pred) {
        std::vector<int32_t> out;
        for (size_t i = 1; i < steps.size(); ++i)
            if (pred(steps[i])) out.push_back(static_cast<int32_t>(i));
        return out;
    }
    // 1, 12, 23 ... 254: one small explosion every 11 steps, 24 in all.
    static std::vector<int32_t> ExplosionSteps() {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < 24; ++i)
            out.push_back(1 + 11 * i);
        return out;
    }
    // The big explosions made so far (`is_big` 1 at the end of their frame).
    int32_t BigBlasts() {
        int32_t big = 0;
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            for (const std::string& v : r.values)
                if (r.object == "bomb_maker" && r.created && v == "is_big=1") ++big;
        return big;
    }
    static std::string Text(const ScriptValue& v) { return gametest::TextOf(v); }
    std::string Music() { return Text(game.GetGlobal("music_play")); }
    // The message window made last, with the key it shows ("" when none).
    std::string OpenMessage() {
        const std::vector<CInstance*> boxes = game.InstancesOf("textbox");
        return boxes.empty() ? std::string() : Text(game.Get(boxes.back(), "stringserial_H"));
    }
    void CloseMessages() {
        for (CInstance* box : game.InstancesOf("textbox"))
            B("instance_destroy", {vsl::Real(box->id)});
    }
    // The logged calls of the names, in order, taken out of the log.
    std::vector<std::string> TakeDraws(std::initializer_list<const char*> names) {
        std::vector<std::string> out;
        for (const GameHarness::BuiltinCall& call : game.calls)
            for (const char* name : names)
                if (call.name == name) out.push_back(call.Text());
        game.calls.clear();
        return out;
    }
};
