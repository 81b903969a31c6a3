// The leaping fighters' test arenas: the bosses' room (BossFixture.h) with
// the view on a fighter's arena, the heroine on its floor, and what the
// fight leaves behind held inert (its defeat sequence unless asked, shots,
// knives, chain, the rope's catch, the effects), so a test follows the boss
// alone. FighterTest is boss 020's arena (10944 to 12096 over the floor
// 2080), SwordFighterTest boss 140's (12256 to 13344 over 2784).
//
//   class MyFight : public FighterTest {};
//   TEST_F(MyFight, Leaps) {
//       CInstance* boss = Fighter();
//       Attack(boss, 2);
//       game.Frames(20);
//   }
#pragma once

#include <string>
#include <vector>

#include "BossFixture.h"

struct FighterArena {
    double left, right, ground;
    int32_t boss;
    const char* defeat;
};
inline constexpr FighterArena kLeapingFighterArena{10944, 12096, 2080, obj_NSenemy_0_020, "NSdestroy_0_020"};
inline constexpr FighterArena kSwordFighterArena{12256, 13344, 2784, obj_NSenemy_0_140, "NSdestroy_0_140"};

template <const FighterArena& A> class FighterArenaTest : public BossTest {
public:
    static constexpr double kLeft = A.left, kRight = A.right, kGround = A.ground,
                            kMiddle = (kLeft + kRight) / 2;

protected:
    void PrepareBoss() override {
        for (const char* held : {"sunabokori_ob", "move_effect_ob", "boss_brock_ob"})
            game.Inert(held);
        if (m_defeatInert) game.Inert(A.defeat);
        if (m_shotsInert)
            for (const char* held : {"NSenemy_0_021", "NSenemy_0_022", "NSenemy_0_023", "NSenemy_0_024",
                                     "NSenemy_0_025", "NSenemy_0_026", "NSenemy_0_027", "NSenemy_0_005",
                                     "zeva_chain_ob", "NSenemy_0_152", "NSenemy_0_141", "zeva_big_sword_gia"})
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
        for (const char* flag : {"ground_D", "stop", "knock_back", "invincible", "destroy",
                                 "skill_invincible", "crouchdown", "sliding"})
            Put(n.player, flag, 0);
        Put(n.input, "ach_len", 0);
        game.SetGlobal("hp", vsl::Real(100));
        game.SetGlobal("steam_ach", B("array_create", {vsl::Real(1), vsl::Text("")}));
    }

public:
    // The boss as the stage controller makes it, on the floor at x.
    CInstance* Fighter(double x = kMiddle + 200) {
        CInstance* boss = Make(A.boss, x, kGround, 300);
        Put(boss, "sprite_anim", 515);
        return boss;
    }
    // The boss put straight into an attack (its choice made this frame).
    void Attack(CInstance* boss, double attack) {
        Put(boss, "attack_number", attack);
        Put(boss, "attack_interval", 0);
    }
    // The next attack chosen: frames run until attack_number leaves 1,
    // then the attack is called off at once, so only the choices count.
    struct Choice {
        double attack, slot;
    };
    Choice NextChoice(CInstance* boss) {
        for (int32_t f = 0; f < 40; ++f) {
            game.Frame();
            const double a = Of(boss, "attack_number");
            if (a != 1) {
                const Choice c{a, Of(boss, "attack_number00")};
                Put(boss, "attack_number", 1);
                return c;
            }
        }
        ADD_FAILURE() << "no choice in 40 frames";
        return {0, 0};
    }
    // The logged starts of one sound (audio_play_sound logged).
    int32_t Sounds(double sound) {
        const std::string text = "audio_play_sound(" + std::to_string(static_cast<int>(sound)) + ",";
        int32_t count = 0;
        for (const std::string& call : Calls("audio_play_sound"))
            count += call.rfind(text, 0) == 0;
        return count;
    }
    std::vector<CInstance*> Made(const char* object) { return game.InstancesOf(object); }
    // The frames until `var` of the boss reaches `value` (at most `most`).
    int32_t FramesUntil(CInstance* boss, const char* var, double value, int32_t most) {
        for (int32_t f = 1; f <= most; ++f) {
            game.Frame();
            if (game::scripts::Eq(Of(boss, var), value)) return f;
        }
        return -1;
    }
};

using FighterTest = FighterArenaTest<kLeapingFighterArena>;
using SwordFighterTest = FighterArenaTest<kSwordFighterArena>;
