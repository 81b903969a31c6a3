// The twin bosses' test arena: the bosses' room (BossFixture.h) with the
// view on the twins' arena (5824 to 6976 over the floor 3552), the heroine
// on its floor between them, the arena floor as collision tiles, the walls
// and both defeat sequences held inert (their existence is what the twins
// read), and the twins' shots and hazards held inert unless a test class
// lets them run. The sounds, the draws of sprites and the explosions'
// `is_big` are logged.
//
//   class MyTwins : public TwinTest {};
//   TEST_F(MyTwins, Choose) {
//       Twins twins = Fighting();
//       game.Frames(31);
//   }
#pragma once

#include <string>
#include <vector>

#include "BossFixture.h"

class TwinTest : public BossTest {
public:
    static constexpr double kLeft = 5824, kRight = 6976, kGround = 3552;
    static constexpr double kWindX = 6248, kFireX = 6552, kTwinY = 3416;
    static constexpr double kViewLeft = 6080, kViewTop = kGround - 260;

    struct Twins {
        CInstance* wind;
        CInstance* fire;
    };

protected:
    void PrepareBoss() override {
        for (const char* held : {"boss_brock_ob", "NSdestroy_0_050", "NSdestroy_0_060"})
            game.Inert(held);
        if (m_shotsInert)
            for (const char* held :
                 {"NSenemy_0_051", "NSenemy_0_052", "NSenemy_0_053", "NSenemy_0_061", "NSenemy_0_062"})
                game.Inert(held);
        game.LogCalls({"audio_play_sound", "draw_sprite_ext", "draw_sprite", "draw_self", "draw_line"});
        game.LogInstances({"is_big"});
    }
    // False (set in a test class's constructor) lets the shots run.
    bool m_shotsInert = true;

    void SetUp() override {
        BossTest::SetUp();
        if (HasFatalFailure()) return;
        View(kViewLeft, kViewTop);
        PlayerAt(6400, kGround);
        Floor(static_cast<int32_t>(kGround / 32), static_cast<int32_t>(kGround / 32) + 1, 220);
        for (const char* flag : {"ach_len", "gpd_shake"})
            Put(n.input, flag, 0);
        Put(n.player, "wind_move", 0);
        game.SetGlobal("steam_ach", B("array_create", {vsl::Real(1), vsl::Text("")}));
    }

public:
    // The twins as the stage controller makes them: the wind twin first,
    // each with its 26 pieces, hidden in their line form.
    Twins Make2() {
        CInstance* wind = Make(obj_NSenemy_0_050, kWindX, kTwinY, 400);
        CInstance* fire = Make(obj_NSenemy_0_060, kFireX, kTwinY, 400);
        return {wind, fire};
    }
    // Released as the stage controller releases them, their bodies shown
    // once the circles have run down (112 steps), then the boss bar on.
    Twins Fighting() {
        Twins t = Make2();
        Release(t);
        game.Frames(112);
        Put(n.gauge, "boss_mode", 1);
        return t;
    }
    void Release(const Twins& t) {
        for (CInstance* boss : {t.wind, t.fire})
            Put(boss, "line_mode", 0);
        for (const char* pieces : {"boss_kaze_par_ob", "boss_fire_par_ob"})
            for (CInstance* piece : game.InstancesOf(pieces))
                Put(piece, "line_mode", 0);
    }
    // The wind twin's next choice made in the coming step.
    void ChooseNext(CInstance* wind, double slot) {
        Put(wind, "attack_number", 1);
        Put(wind, "attack_number00", slot);
        Put(wind, "attack_interval", 30);
    }
    // The frames until `var` of `who` reaches `value` (at most `most`).
    int32_t FramesUntil(CInstance* who, const char* var, double value, int32_t most) {
        for (int32_t f = 1; f <= most; ++f) {
            game.Frame();
            if (game::scripts::Eq(Of(who, var), value)) return f;
        }
        return -1;
    }
    // Instances of the object made or removed since the log's entry `from`.
    int32_t MadeSince(size_t from, const char* object, bool created = true) {
        int32_t count = 0;
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            if (r.object == object && r.created == created) ++count;
        return count;
    }
    int32_t Obj(const char* name) {
        return static_cast<int32_t>(Num(B("asset_get_index", {vsl::Text(name)})));
    }
    // The sounds played since the calls' entry `from`.
    std::vector<std::string> SoundsSince(size_t from) {
        std::vector<std::string> out;
        for (size_t i = from; i < game.calls.size(); ++i)
            if (game.calls[i].name == "audio_play_sound") out.push_back(game.calls[i].Text());
        return out;
    }
    std::string Sound(double sound) { return "audio_play_sound(" + Text(sound) + ",10,0)"; }
    static std::string Text(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
};
