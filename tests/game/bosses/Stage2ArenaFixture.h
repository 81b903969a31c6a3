// The stage-2 bosses' test arena: the bosses' room (BossFixture.h) with the
// view on the lower arena of stage 2 (1376 to 2464 over the floor 3200, its
// floor as collision tiles), the heroine on that floor, the story at the
// first fight (notsave 5), and what the fights leave behind held inert (the
// smoke, the vacuum effect, the next bosses and the defeat sequences, the
// arena walls), so a test follows one boss. The bosses are made as the
// stage controller and the defeat chains make them. A test class that sets
// m_upperArena in its constructor gets the upper arena instead (3296 to
// 4384 over the floor 672, the story at its fight, notsave 8) with boss
// 100 running and boss 110 held inert.
//
//   class MyFight : public Stage2ArenaTest {};
//   TEST_F(MyFight, Teleports) {
//       CInstance* boss = HoodedFighting();
//       game.Frames(60);
//   }
#pragma once

#include <string>
#include <vector>

#include "BossFixture.h"

class Stage2ArenaTest : public BossTest {
public:
    static constexpr double kLeft = 1376, kRight = 2464, kFloor = 3200, kMiddle = (kLeft + kRight) / 2;
    static constexpr double kHoodedX = 1840, kHoodedY = 3168;
    static constexpr double kUpperLeft = 3296, kUpperRight = 4384, kUpperFloor = 672,
                            kUpperMiddle = (kUpperLeft + kUpperRight) / 2;

protected:
    void PrepareBoss() override {
        for (const char* held : {"black_smoke_effect_ob", "surface_vacuum_effect", "NSdestroy_0_100",
                                 "NSdestroy_0_120", "boss_brock_ob", "sunabokori_ob"})
            game.Inert(held);
        game.Inert(m_upperArena ? "NSenemy_0_110" : "NSenemy_0_100");
        if (m_nextBossInert) game.Inert("NSenemy_0_120");
        PrepareArena();
    }
    virtual void PrepareArena() {}
    // False (set in a test class's constructor) lets boss 120 run.
    bool m_nextBossInert = true;
    // True (set in a test class's constructor): the upper arena.
    bool m_upperArena = false;

    void SetUp() override {
        BossTest::SetUp();
        if (HasFatalFailure()) return;
        const double middle = m_upperArena ? kUpperMiddle : kMiddle;
        const double floor = m_upperArena ? kUpperFloor : kFloor;
        View(middle - 320, floor - 260);
        PlayerAt(middle + 100, floor - 32);
        if (m_upperArena)
            Floor(static_cast<int32_t>(floor / 32), static_cast<int32_t>(floor / 32) + 1, 140);
        else
            Floor(static_cast<int32_t>(floor / 32), static_cast<int32_t>(floor / 32) + 1, 90);
        Put(n.input, "ach_len", 0);
        game.LogInstances();
        game.SetGlobal("notsave", vsl::Real(m_upperArena ? 8 : 5));
        game.SetGlobal("experience", vsl::Real(0));
        game.SetGlobal("steam_ach", B("array_create", {vsl::Real(1), vsl::Text("")}));
    }

public:
    // Boss 110 as the stage controller makes it in the lower arena: at
    // (1840, 3168), depth 110, turned right.
    CInstance* Hooded() {
        CInstance* boss = Make(obj_NSenemy_0_110, kHoodedX, kHoodedY, 110);
        Put(boss, "image_xscale", -1);
        return boss;
    }
    // The same once the controller has raised the boss bar.
    CInstance* HoodedFighting() {
        CInstance* boss = Hooded();
        Put(n.gauge, "boss_mode", 1);
        return boss;
    }
    // Boss 120 as boss 110's chain leaves it: at (x, 3168) facing her, her
    // input blocked and the boss bar off.
    CInstance* Fighter(double x = kHoodedX) {
        CInstance* boss = Make(obj_NSenemy_0_120, x, kHoodedY, 110);
        Put(boss, "image_xscale", x < Of(n.player, "x") ? -1 : 1);
        Put(n.input, "ignore_A", 1);
        Put(n.gauge, "boss_mode", 0);
        return boss;
    }
    // Boss 100 as boss 110's chain leaves it in the upper arena: at
    // (x, 544), 128 above the floor, the boss bar raised with it.
    CInstance* Winged(double x = kUpperMiddle - 80) {
        CInstance* boss = Make(obj_NSenemy_0_100, x, kUpperFloor - 128, 110);
        Put(n.gauge, "boss_mode", 1);
        return boss;
    }
    // Frames until `var` of the instance reaches `value` (at most `most`):
    // the frames run, or -1.
    int32_t FramesUntil(CInstance* i, const char* var, double value, int32_t most) {
        for (int32_t f = 1; f <= most; ++f) {
            game.Frame();
            if (game::scripts::Eq(Of(i, var), value)) return f;
        }
        return -1;
    }
    // The instances of an object made or destroyed in the log since `from`.
    int32_t LoggedSince(size_t from, const char* object, bool created) {
        int32_t count = 0;
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            count += r.object == object && r.created == created;
        return count;
    }
    // The logged calls of one name that begin with `prefix`.
    int32_t CallsStarting(const char* name, const std::string& prefix) {
        int32_t count = 0;
        for (const std::string& call : Calls(name))
            count += call.rfind(prefix, 0) == 0;
        return count;
    }
    // The worth of the orbs lying about (cube_create's mp_get_ob).
    double OrbWorth() {
        double sum = 0;
        for (CInstance* orb : game.InstancesOf("mp_get_ob"))
            sum += Of(orb, "is_dice");
        return sum;
    }
};
