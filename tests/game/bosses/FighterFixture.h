// Boss 020's test arena: the bosses' room (BossFixture.h) with the view on
// the fighter's arena (10944 to 12096 over the floor 2080), the heroine on
// its floor, and what the fight leaves behind held inert (its defeat
// sequence unless asked, shots, knives, chain, the rope's catch, the
// effects), so a test follows the boss alone.
//
//   class MyFight : public FighterTest {};
//   TEST_F(MyFight, Leaps) {
//       CInstance* boss = Fighter();
//       Attack(boss, 2);
//       game.Frames(20);
//   }
#pragma once

#include "BossFixture.h"

class FighterTest : public BossTest {
public:
    static constexpr double kLeft = 10944, kRight = 12096, kGround = 2080, kMiddle = (kLeft + kRight) / 2;

protected:
    void PrepareBoss() override {
        for (const char* held : {"sunabokori_ob", "move_effect_ob", "boss_brock_ob"})
            game.Inert(held);
        if (m_defeatInert) game.Inert("NSdestroy_0_020");
        if (m_shotsInert)
            for (const char* held : {"NSenemy_0_021", "NSenemy_0_022", "NSenemy_0_023", "NSenemy_0_024",
                                     "NSenemy_0_025", "NSenemy_0_026", "NSenemy_0_027", "NSenemy_0_005",
                                     "zeva_chain_ob"})
                game.Inert(held);
        PrepareFighter();
    }
    virtual void PrepareFighter() {}
    // False (set in a test class's constructor) lets the shots run.
    bool m_shotsInert = true;
    // False lets the defeat sequence run.
    bool m_defeatInert = true;

    void SetUp() override {
        BossTest::SetUp();
        if (HasFatalFailure()) return;
        View(kMiddle - 320, kGround - 260);
        PlayerAt(kMiddle - 300, kGround);
        for (const char* flag : {"ground_D", "stop", "knock_back", "invincible", "destroy", "skill_invincible",
                                 "crouchdown", "sliding"})
            Put(n.player, flag, 0);
        Put(n.input, "ach_len", 0);
        game.SetGlobal("hp", vsl::Real(100));
        game.SetGlobal("steam_ach", B("array_create", {vsl::Real(1), vsl::Text("")}));
    }

public:
    // The boss as the stage controller makes it, on the floor at x.
    CInstance* Fighter(double x = kMiddle + 200) {
        CInstance* boss = Make(obj_NSenemy_0_020, x, kGround, 300);
        Put(boss, "sprite_anim", 515);
        return boss;
    }
    // The boss put straight into an attack (its choice made this frame).
    void Attack(CInstance* boss, double attack) {
        Put(boss, "attack_number", attack);
        Put(boss, "attack_interval", 0);
    }
    // The frames until `var` of the boss reaches `value` (at most `most`).
    int32_t FramesUntil(CInstance* boss, const char* var, double value, int32_t most) {
        for (int32_t f = 1; f <= most; ++f) {
            game.Frame();
            if (game::scripts::Eq(Of(boss, var), value)) return f;
        }
        return -1;
    }
};
