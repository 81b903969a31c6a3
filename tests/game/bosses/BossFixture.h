// The bosses' test room: the effects' room (EffectFixture.h: the generated
// game with the inert heroine, input manager, audio manager, status display
// and camera) with the water serpent's arena around it: the view on the
// arena, a water body whose surface lies 96 pixels above the serpent's
// base, the arena floor as collision tiles, and the effects, rewards and
// markers the fight leaves behind held inert, so a test follows the boss.
//
//   class MyBoss : public BossTest {};
//   TEST_F(MyBoss, Rises) {
//       CInstance* boss = Fighting();
//       game.Frames(47);
//   }
#pragma once

#include <string>
#include <vector>

#include "../effects/EffectFixture.h"

class BossTest : public EffectTest {
public:
    static constexpr double kBossX = 6288, kBossY = 4456, kSurface = 4360, kFloor = 4256;
    static constexpr double kViewX = 5440, kViewY = 4000;

protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        for (const char* held : {"bomb_maker", "smoke", "hyper_bomb", "boss_destroy_ring", "mizushibuki_ob",
                                 "mizusibuki_maker", "rain_effect", "total_effect_ob", "counter_object", "mp_get_ob",
                                 "NSitem_0_89", "mark00", "water_ob", "textbox"})
            game.Inert(held);
        PrepareBoss();
    }
    virtual void PrepareBoss() {}

    void SetUp() override {
        EffectTest::SetUp();
        if (HasFatalFailure()) return;
        View(kViewX, kViewY);
        PlayerAt(5760, kFloor - 32);
        for (const char* lock : {"wall_mode", "scroll_mode"})
            Put(n.scroll, lock, 1);
        Put(n.gauge, "boss_mode", 0);
        Put(n.input, "v_button_down", 0);
        game.SetGlobal("notsave", vsl::Real(1));
        game.SetGlobal("music_play", vsl::Text(""));
        game.SetGlobal("boss_hp1", vsl::Real(0));
        m_water = MakeWater();
    }

public:
    // The boss as the stage controller makes it.
    CInstance* Boss() { return Make(obj_NSenemy_0_010, kBossX, kBossY, 300); }
    // The boss right after its entrance: on the right, the boss bar shown,
    // its parts made in one step (no attack chosen yet).
    CInstance* Fighting() {
        CInstance* boss = Boss();
        Put(boss, "appearance", 1);
        Put(boss, "is_xscale", 1);
        game.Frame();
        Put(n.gauge, "boss_mode", 1);
        return boss;
    }
    std::vector<CInstance*> Parts() { return game.InstancesOf("NSenemy_0_012"); }
    // The boss's parts in its order (collision_ob).
    CInstance* Part(CInstance* boss, int32_t i) {
        return game.Find(static_cast<int32_t>(Of(boss, "collision_ob", i)));
    }
    // A water body over the whole arena, its surface line at kSurface.
    CInstance* MakeWater() {
        constexpr int32_t kWaterSprite = 963;
        game.BoxSprite(kWaterSprite, 1400, 400, 0, 0);
        CInstance* water = Make(obj_water_ob, 5100, kSurface, 110);
        Put(water, "sprite_index", kWaterSprite);
        Put(water, "wave_scale", 16);
        Put(water, "xscale", 2);
        game.Set(water, "suimen_power", B("array_create", {vsl::Real(65), vsl::Real(0)}));
        return water;
    }
    // The arena floor: solid rows from its floor line down.
    double ArenaFloor() { return Floor(static_cast<int32_t>(kFloor / 32), static_cast<int32_t>(kFloor / 32) + 1, 210); }
    // Every object's instances made in the logged frames.
    int32_t Made(const char* object) { return Logged(object, true); }

protected:
    CInstance* m_water = nullptr;
};
