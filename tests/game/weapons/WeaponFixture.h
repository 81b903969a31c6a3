// The weapons' test room: the enemies' room (EnemyFixture.h) with what the
// weapons read of their neighbours in place (the heroine's attack and bow
// values, the status display's multiplier and element gauges, the stage
// controller's count), stand-in enemies of the game's own "NSenemy_"
// object, inert and given a box mask and a combat record by the test, and
// the weapons created as the heroine creates them.
//
//   class MyWeapon : public WeaponTest {};
//   TEST_F(MyWeapon, Hits) {
//       CInstance* e = Enemy(400, 200);
//       CInstance* s = Swing(340, 200, 0);
//       game.Frames(3);
//       EXPECT_LT(Of(e, "enemy_hp"), 100);
//   }
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "../enemies/EnemyFixture.h"

class WeaponTest : public EnemyTest {
protected:
    static constexpr int32_t kEnemySprite = 486;

    void PrepareEnemies() override {
        for (const char* name : {"NSenemy_0_000", "stage_task", "enemy_status_ob", "arc_test_ob",
                                 "arc_test_front_vision", "magnet_ob", "water_ob"})
            game.Inert(name);
        PrepareWeapons();
    }
    virtual void PrepareWeapons() {}

    void SetUp() override {
        EnemyTest::SetUp();
        if (HasFatalFailure()) return;
        game.BoxSprite(kEnemySprite, 32, 32, 16, 16);
        stage = Make(obj_stage_task, 0, 0);
        Put(stage, "count", 100);
        PlayerAt(320, 240);
        for (auto [name, value] : std::vector<std::pair<const char*, double>>{
                 {"atk_power", 5}, {"sw_atk", 5}, {"sw_extra_attri", -1}, {"sw_speed", 4}, {"sw_pose", 1},
                 {"sw_reach", 110}, {"sw_reach_temp", 110}, {"sw_num", 0}, {"attack_dir", 0}, {"ground_D", 0},
                 {"gravity_C", 0}, {"bw_atk", 3}, {"bw_extra_attri", -1}, {"bw_speed", 4}, {"player_dir", 1}})
            Put(n.player, name, value);
        game.Set(n.player, "knife_array", B("array_create", {vsl::Real(1), vsl::Real(30)}));
        for (auto [name, value] :
             std::vector<std::pair<const char*, double>>{{"atk_plus", 1}, {"dice_D", 0}, {"dice_E", 0}})
            Put(n.gauge, name, value);
        Put(n.vision, "image_xscale", 1);
        for (const char* sound : {"loop_audio_03s", "loop_audio_03m", "loop_audio_03b", "loop_audio_1006",
                                  "loop_audio_40", "loop_audio_1045"})
            Put(n.audio, sound, 0);
    }

public:
    // A stand-in enemy: no events of its own, a 32 x 32 box about its
    // origin, 100 hit points, neutral to every element.
    CInstance* Enemy(double x, double y, double hp = 100) {
        CInstance* e = Make(obj_NSenemy_0_000, x, y);
        if (e == nullptr) return nullptr;
        Put(e, "enemy_hp", hp);
        Put(e, "invincible", 0);
        game.Set(e, "attri_array", B("array_create", {vsl::Real(7), vsl::Real(5)}));
        return e;
    }
    // The sword attack: the swing at depth 101 with the direction and form
    // the heroine sets right after creating it.
    CInstance* Swing(double x, double y, double dir, double facing = 1) {
        CInstance* s = Create(obj_player_bullet, x, y, 101);
        if (s == nullptr) return nullptr;
        Put(s, "dir", dir);
        Put(s, "image_dir", facing);
        return s;
    }
    // One bow arrow at depth 110 with its course, element and power, and
    // the test's tile layers (made at run time, so not found by name).
    CInstance* Arrow(double x, double y, double setDir, double element = -1, double power = 10) {
        CInstance* a = Create(obj_bounding_arrow, x, y, 110);
        if (a == nullptr) return nullptr;
        Put(a, "set_dir", setDir);
        Put(a, "attribute", element);
        Put(a, "bow_atk", power);
        if (m_tiles >= 0) Put(a, "collision_Tiles", m_tiles);
        if (m_front >= 0) Put(a, "collision_Tiles2", m_front);
        return a;
    }
    CInstance* Create(int32_t object, double x, double y, double depth) {
        const ScriptValue id =
            B("instance_create_depth", {vsl::Real(x), vsl::Real(y), vsl::Real(depth), vsl::Real(object)});
        CInstance* made = game.Find(game::scripts::IdOf(id));
        EXPECT_NE(made, nullptr);
        return made;
    }
    // An empty collision layer of columns x rows cells (m_tiles).
    double Tiles(int32_t columns, int32_t rows) {
        m_tiles = MakeTiles(columns, rows);
        return m_tiles;
    }
    // The front tile layer of the same size (m_front).
    double FrontTiles(int32_t columns, int32_t rows) {
        const ScriptValue layer = B("layer_create", {vsl::Real(90), vsl::Text("tile_map1_front")});
        m_front = Num(B("layer_tilemap_create",
                        {layer, vsl::Real(0), vsl::Real(0), vsl::Real(0), vsl::Real(columns), vsl::Real(rows)}));
        return m_front;
    }
    // Lists alive now (the weapons must leave none behind: tests compare
    // with the count at their start).
    int32_t LiveLists() {
        int32_t live = 0;
        for (int32_t i = 0; i < 256; ++i)
            if (Num(B("ds_exists", {vsl::Real(i), vsl::Real(2)})) > 0.5) ++live;
        return live;
    }
    size_t Count(const char* object) { return game.InstancesOf(object).size(); }
    // A hash of the hit points of the enemies `ids` (-1 for one that is gone),
    // for the end-to-end traces.
    uint32_t HpHash(const std::vector<int32_t>& ids) {
        uint64_t h = 1469598103934665603ull;
        for (size_t k = 0; k < ids.size(); ++k) {
            CInstance* e = game.Find(ids[k]);
            char text[64];
            std::snprintf(text, sizeof text, "%zu=%.6f;", k, e != nullptr ? Of(e, "enemy_hp") : -1.0);
            for (const char* c = text; *c != '\0'; ++c)
                h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
        }
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
    bool Alive(CInstance* i) { return game.Find(i->id) != nullptr; }

protected:
    CInstance* stage = nullptr;
    double m_front = -1;
};
