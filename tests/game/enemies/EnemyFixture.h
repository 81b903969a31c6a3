// The enemies' test room (EnemyRoom.h) as a fixture: the generated game with
// the inert neighbours, collision tiles made in the running room
// (ScriptsFixture.h), the view moved by the test, and the enemy spawned and
// hit as the stage controller and the weapons do.
//
//   class MyEnemy : public EnemyTest {};
//   TEST_F(MyEnemy, Falls) {
//       Floor(9, 10);
//       CInstance* e = Spawn(obj_NSenemy_0_001, 320, 100);
//       game.Frames(30);
//       Hit(e, 10, 6);
//   }
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "../scripts/ScriptsFixture.h"
#include "EnemyRoom.h"
#include "game/enemies/common/enemy_cells.h"

class EnemyTest : public ScriptsTest {
protected:
    void Prepare() override {
        EnemyRoomPrepare(game);
        PrepareEnemies();
    }
    // Before the load: what the test wants logged or stood in for.
    virtual void PrepareEnemies() {}

    void SetUp() override {
        ScriptsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(EnemyRoomPlace(game, n));
        OwnSwords(3);
    }

public:
    // An enemy as the stage controller creates it: at depth 500, nothing
    // set after its Create but, for one that tests terrain, the test's
    // collision tiles (a tile map made at run time has no name that
    // layer_tilemap_get_id would find).
    CInstance* Spawn(int32_t object, double x, double y) {
        const ScriptValue id =
            B("instance_create_depth", {vsl::Real(x), vsl::Real(y), vsl::Real(500), vsl::Real(object)});
        CInstance* made = game.Find(game::scripts::IdOf(id));
        EXPECT_NE(made, nullptr);
        if (made != nullptr && m_tiles >= 0 &&
            vsl::Truthy(B("variable_instance_exists", {vsl::Real(made->id), vsl::Text("collision_Tiles")})))
            game.Set(made, "collision_Tiles", vsl::Real(m_tiles));
        return made;
    }
    // A weapon's hit: only while `invincible` is at most 1, `enemy_hp`
    // lowered, `damage_flash` 1 and `dmage_shockwave` the kick.
    void Hit(CInstance* enemy, double damage, double kick) {
        if (!game::scripts::Le(Of(enemy, "invincible"), 1)) return;
        game.Set(enemy, "enemy_hp", vsl::Real(Of(enemy, "enemy_hp") - damage));
        game.Set(enemy, "damage_flash", vsl::Real(1));
        game.Set(enemy, "dmage_shockwave", vsl::Real(kick));
    }
    // The view at (x, y), and the status display's corner with it.
    void View(double x, double y) { EnemyRoomView(game, n, x, y); }
    // The heroine's published position (and her instance's).
    void PlayerAt(double x, double y) {
        game.Set(n.player, "_x", vsl::Real(x));
        game.Set(n.player, "_y", vsl::Real(y));
        game.Set(n.player, "x", vsl::Real(x));
        game.Set(n.player, "y", vsl::Real(y));
    }
    // The swords the heroine owns (global extra_array_B).
    void OwnSwords(int32_t count) {
        ScriptValue owned = B("array_create", {vsl::Real(0)});
        for (int32_t i = 0; i < count; ++i) {
            const ScriptValue name = vsl::Text(("=sword0" + std::to_string(i)).c_str());
            ScriptValue_SetIndexed(&owned, &name, i);
        }
        game.SetGlobal("extra_array_B", owned);
    }
    // Solid full blocks in rows `from` to `to` of a collision layer of
    // `columns` x (to + 1) cells; answers the tile map.
    double Floor(int32_t from, int32_t to, int32_t columns = 40) {
        const double tiles = MakeTiles(columns, to + 1);
        m_tiles = tiles;
        for (int32_t c = 0; c < columns; ++c)
            for (int32_t r = from; r <= to; ++r)
                SetTile(tiles, c, r, 1);
        return tiles;
    }
    double Of(CInstance* instance, const char* variable, int32_t index = -1) {
        return Num(game.Get(instance, variable, index));
    }
    void Put(CInstance* instance, const char* variable, double value) { game.Set(instance, variable, vsl::Real(value)); }
    // The creation and destruction log with the instance ids numbered from
    // the first one logged, so that a baseline does not move with the
    // instances the game makes before the test.
    std::string NumberedInstanceLog() {
        std::map<int32_t, int32_t> number;
        std::string out;
        for (const GameHarness::InstanceRecord& r : game.instanceLog) {
            GameHarness::InstanceRecord copy = r;
            copy.id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
            out += copy.Text() + "\n";
        }
        return out;
    }
    // The creation and destruction log from entry `from` on (a test marks
    // the log's size before a frame instead of clearing it, so that the
    // harness still fills in the logged values of that frame).
    std::vector<GameHarness::InstanceRecord> LogSince(size_t from) {
        return {game.instanceLog.begin() + static_cast<std::ptrdiff_t>(from), game.instanceLog.end()};
    }
    // The logged draw_sprite_ext calls of one sprite, their arguments as
    // numbers.
    std::vector<std::vector<double>> DrawnSprite(double sprite) {
        std::vector<std::vector<double>> out;
        for (const GameHarness::BuiltinCall& call : game.calls) {
            if (call.name != "draw_sprite_ext" || Num(call.args[0]) != sprite) continue;
            std::vector<double> args;
            for (const ScriptValue& a : call.args)
                args.push_back(Num(a));
            out.push_back(args);
        }
        return out;
    }
    // The logged calls of one name, as text.
    std::vector<std::string> Calls(const char* name) {
        std::vector<std::string> out;
        for (const auto& call : game.calls)
            if (call.name == name) out.push_back(call.Text());
        return out;
    }

protected:
    double m_tiles = -1;
    // The inert neighbours.
    EnemyNeighbours n;
};
