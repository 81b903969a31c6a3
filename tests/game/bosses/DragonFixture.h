// The dragon's test arena: the bosses' room (BossFixture.h) with the view on
// the dragon's arena (704 to 1856 over the floor 4608, its middle 1280), the
// floor as collision tiles with the two pits its burning rocks come up from
// (x 896 to 1023 and 1536 to 1663, 64 pixels deep), the heroine on the
// floor, and what the fight leaves behind held inert (the falling stones,
// the arena walls, its defeat sequence and its hazards unless asked), so a
// test follows the dragon alone. The game's sounds, draws and debug lines
// are logged.
//
//   class MyDragon : public DragonTest {};
//   TEST_F(MyDragon, Rises) {
//       CInstance* boss = Fighting();
//       Attack(boss, 2);
//       game.Frames(20);
//   }
#pragma once

#include <string>
#include <vector>

#include "../GameTestValues.h"
#include "BossFixture.h"

class DragonTest : public BossTest {
public:
    static constexpr double kLeft = 704, kRight = 1856, kGround = 4608, kMiddle = 1280;
    static constexpr double kRest = kGround - 111; // the head's base on the ground
    static constexpr double kViewX = kMiddle - 320, kViewY = kGround - 300;

protected:
    void PrepareBoss() override {
        for (const char* held : {"stone_effect_ob", "boss_brock_ob", "sunabokori_ob"})
            game.Inert(held);
        if (m_defeatInert) game.Inert("NSdestroy_0_070");
        if (m_hazardsInert)
            for (const char* held : {"NSenemy_0_071", "NSenemy_0_072", "NSenemy_0_073", "NSenemy_0_074",
                                     "NSenemy_0_075", "NSenemy_0_076", "red_dragon_shot_ob"})
                game.Inert(held);
        game.LogCalls({"audio_play_sound", "draw_sprite_ext", "gpu_set_fog", "show_debug_message"});
        PrepareDragon();
    }
    virtual void PrepareDragon() {}
    // False (set in a test class's constructor) lets the hazards run.
    bool m_hazardsInert = true;
    // False lets the defeat sequence run.
    bool m_defeatInert = true;

    void SetUp() override {
        BossTest::SetUp();
        if (HasFatalFailure()) return;
        View(kViewX, kViewY);
        PlayerAt(1200, kGround);
        for (const char* flag : {"stop", "knock_back", "invincible", "destroy", "skill_invincible"})
            Put(n.player, flag, 0);
        Put(n.scroll, "vertical_shake", 0);
        Put(n.audio, "loop_audio_15", 0);
        Floor(144, 145, 60);
        for (const int32_t first : {28, 48})
            for (int32_t c = first; c < first + 4; ++c)
                for (int32_t r = 144; r <= 145; ++r)
                    SetTile(m_tiles, c, r, 0);
    }

public:
    // The dragon as the stage controller makes it, below the floor.
    CInstance* Dragon() { return Make(obj_NSenemy_0_070, kMiddle, 4736, 700); }
    // The dragon past its intro: on the ground at the middle, the head
    // grown, free to hop, the boss bar shown (no pattern chosen yet).
    CInstance* Fighting() {
        CInstance* boss = Dragon();
        for (const auto& [name, value] : {std::pair<const char*, double>{"appearance", 1}, {"jump_mode", 0},
                                          {"gravity_C", 0}, {"head_size", 1}, {"body_type", 0}, {"free_move", 1},
                                          {"appearance_count", 500}})
            Put(boss, name, value);
        Put(boss, "temp_y", kRest);
        Put(boss, "y", kRest);
        Put(n.gauge, "boss_mode", 1);
        return boss;
    }
    // The dragon put straight into a pattern (chosen this frame).
    void Attack(CInstance* boss, double pattern) {
        Put(boss, "attack_number", pattern);
        Put(boss, "attack_interval", 0);
    }
    // One frame with the screen shake and the defeat sound's request
    // cleared first, so that every request of the frame shows.
    void Step() {
        Put(n.scroll, "vertical_shake", 0);
        Put(n.audio, "loop_audio_15", 0);
        game.Frame();
    }
    // The frames until `var` of the instance reaches `value` (at most
    // `most`), or -1.
    int32_t FramesUntil(CInstance* who, const char* var, double value, int32_t most) {
        for (int32_t f = 1; f <= most; ++f) {
            Step();
            if (game::scripts::Eq(Of(who, var), value)) return f;
        }
        return -1;
    }
    // The logged sounds since the log was last cleared, by index.
    std::vector<int32_t> Sounds() {
        std::vector<int32_t> out;
        for (const GameHarness::BuiltinCall& call : game.calls)
            if (call.name == "audio_play_sound") out.push_back(static_cast<int32_t>(Num(call.args[0])));
        return out;
    }
    size_t Count(const char* object) { return game.InstancesOf(object).size(); }
    std::string Music() { return gametest::TextOf(game.GetGlobal("music_play")); }
    // The key the message window made last shows ("" when none).
    std::string OpenMessage() {
        const std::vector<CInstance*> boxes = game.InstancesOf("textbox");
        return boxes.empty() ? std::string() : gametest::TextOf(game.Get(boxes.back(), "stringserial_H"));
    }
    void CloseMessages() {
        for (CInstance* box : game.InstancesOf("textbox"))
            B("instance_destroy", {vsl::Real(box->id)});
    }
};
