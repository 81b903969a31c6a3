// Boss 130's test arena: the bosses' room (BossFixture.h) with the beast's
// arena of stage 3's cell "t" (walls 1376 and 2464 over the floor 2080,
// solid from tile row 65), the view on it with the status display's
// corner, the heroine on its floor, the arena blocks held inert and, unless
// a test class asks otherwise, the parts and adds the beast makes too (the
// front body, both back parts, the shots, the columns, the beams), so a
// test follows the beast and its hit parts.
//
//   class MyBeast : public BeastTest {};
//   TEST_F(MyBeast, Lands) {
//       CInstance* beast = Beast();
//       game.Frames(33);
//   }
#pragma once

#include <string>
#include <vector>

#include "BossFixture.h"

class BeastTest : public BossTest {
public:
    static constexpr double kLeft = 1376, kRight = 2464, kGround = 2080, kMiddle = (kLeft + kRight) / 2;
    static constexpr double kStartX = 1600, kStartY = 1336;
    static constexpr double kViewLeft = 1600, kViewTop = 1760;

protected:
    void PrepareBoss() override {
        game.Inert("boss_brock_ob");
        if (m_addsInert)
            for (const char* held :
                 {"nasu_front_body_ob", "nasu_superback_ob", "nasu_bigback_ob", "nasu_beam_bullet_ob",
                  "nasu_superback_bullet_ob", "NSenemy_0_131", "NSenemy_0_132", "NSenemy_0_133", "NSenemy_0_134",
                  "NSenemy_0_135"})
                game.Inert(held);
        PrepareBeast();
    }
    virtual void PrepareBeast() {}
    // False (set in a test class's constructor) lets the parts and adds run.
    bool m_addsInert = true;

    void SetUp() override {
        BossTest::SetUp();
        if (HasFatalFailure()) return;
        ArenaFloor();
        View(kViewLeft, kViewTop);
        PlayerAt(kMiddle + 300, kGround);
        game.SetGlobal("notsave", vsl::Real(9));
        game.SetGlobal("OS", vsl::Real(0));
        Put(n.input, "ignore_A", 1);
        Put(n.input, "ach_len", 0);
        Put(n.player, "wind_move", 0);
        game.SetGlobal("steam_ach", B("array_create", {vsl::Real(1), vsl::Text("")}));
    }

public:
    // The arena floor: solid rows 65 and 66 across the arena.
    double ArenaFloor() { return Floor(65, 66, 82); }
    // The beast as the stage controller makes it, high above the arena.
    CInstance* Beast() {
        CInstance* beast = Spawn(obj_NSenemy_0_130a, kStartX, kStartY);
        Put(n.gauge, "boss_mode", 1);
        return beast;
    }
    // The beast landed and past its entrance (a retry: no message), its
    // choice of the first attack not begun; the boss bar as asked.
    CInstance* Standing(bool bossMode = true) {
        CInstance* beast = Beast();
        Put(n.gauge, "boss_mode", bossMode ? 1 : 0);
        game.Frames(33 + 210);
        return beast;
    }
    // The beast's hit parts in its order (afterarray_ob).
    CInstance* Part(CInstance* beast, int32_t i) {
        return game.Find(static_cast<int32_t>(Of(beast, "afterarray_ob", i)));
    }
    // The beast put straight into an attack, its choice made.
    void Attack(CInstance* beast, double attack) {
        Put(beast, "attack_number", attack);
        Put(beast, "attack_interval", 0);
    }
    // Frames until the beast's attack has ended (at most `most`); -1 if not.
    int32_t UntilChoosing(CInstance* beast, int32_t most) {
        for (int32_t f = 1; f <= most; ++f) {
            game.Frame();
            if (Of(beast, "attack_number") == 1) return f;
        }
        return -1;
    }
};
