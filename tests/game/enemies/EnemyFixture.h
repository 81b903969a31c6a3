// The enemies' test room: the generated game loaded in the harness with the
// neighbours every enemy reads standing in the boot room, inert (their
// events do not run; the test sets what they would hold): the heroine
// (`player`, her published `_x`, `_y` and `depth`), `player_vision`,
// `input_task` and `audio_task`, `gauge` (its `xx`, `yy` at the view's
// corner) and `scroll`. The boot object is made inert after its Create, so
// the globals are the game's own. The camera that game code reads
// (`view_camera[0]`) is moved by the test; collision tiles are made in the
// running room (ScriptsFixture.h).
//
//   class MyEnemy : public EnemyTest {};
//   TEST_F(MyEnemy, Falls) {
//       Floor(9, 10);
//       CInstance* e = Spawn(obj_NSenemy_0_001, 320, 100);
//       game.Frames(30);
//       Hit(e, 10, 6);
//   }
//
// The view: `view_camera[0]` reads camera 0 while the running room's view
// records are not wired to the built-in variables, and camera 0 may be the
// runner's default camera, which the room's draw puts back at the window's
// origin in every frame (or, after earlier games in the same process, no
// camera at all). The fixture makes camera 0 a 640 x 360 camera of its own,
// apart from the default one, so the view a test sets holds in the steps
// and the draws alike, as view 0's camera does in play.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "../scripts/ScriptsFixture.h"
#include "Files/Graphics/Graphics_Support.h"
#include "game/enemies/common/enemy_cells.h"

class EnemyTest : public ScriptsTest {
protected:
    // The neighbours, made before the load so that no event of theirs runs.
    static constexpr const char* kNeighbours[] = {"player", "player_vision", "input_task", "audio_task", "gauge",
                                                  "scroll"};
    void Prepare() override {
        for (const char* name : kNeighbours)
            game.Inert(name);
        PrepareEnemies();
    }
    // Before the load: what the test wants logged or stood in for.
    virtual void PrepareEnemies() {}

    void SetUp() override {
        ScriptsTest::SetUp();
        if (HasFatalFailure()) return;
        game.Inert("on_game");
        OwnViewCamera();
        input = Neighbour(obj_input_task, 0, 0);
        audio = game.InstancesOf("audio_task").empty() ? Neighbour(obj_audio_task, 0, 0)
                                                       : game.InstancesOf("audio_task")[0];
        vision = Neighbour(obj_player_vision, 0, 0);
        player = Neighbour(obj_player, 0, 0);
        gauge = Neighbour(obj_gauge, 0, 0);
        scroll = Neighbour(obj_scroll, 320, 180);
        for (CInstance* holder : {input, player})
            for (const char* name : {"pause", "pauseon", "resume"})
                game.Set(holder, name, vsl::Real(0));
        game.Set(input, "ignore_A", vsl::Real(0));
        game.Set(player, "slow", vsl::Real(0));
        game.Set(player, "enemy_des_count", vsl::Real(0));
        game.Set(player, "depth", vsl::Real(100));
        game.Set(vision, "depth", vsl::Real(101));
        game.Set(scroll, "vertical_shake", vsl::Real(0));
        game.Set(scroll, "collision_temp", game.GetGlobal("collision_array"));
        game.SetGlobal("slow_speed", vsl::Real(1));
        game.SetGlobal("experience", vsl::Real(0));
        game.SetGlobal("attribute", vsl::Real(-1));
        OwnSwords(3);
        PlayerAt(-2000, -2000);
        View(0, 0);
    }

    // An inert neighbour: the one the room holds, or a new one.
    CInstance* Neighbour(int32_t object, double x, double y) {
        for (CInstance* i : game.Instances())
            if (i->objectIndex == object) return i;
        return Make(object, x, y);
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
    // The view at (x, y) for the frames to come, and the status display's
    // corner with it.
    void View(double x, double y) {
        B("camera_set_view_pos", {vsl::Real(0), vsl::Real(x), vsl::Real(y)});
        game.Set(gauge, "xx", vsl::Real(x));
        game.Set(gauge, "yy", vsl::Real(y));
    }
    // The heroine's published position (and her instance's).
    void PlayerAt(double x, double y) {
        game.Set(player, "_x", vsl::Real(x));
        game.Set(player, "_y", vsl::Real(y));
        game.Set(player, "x", vsl::Real(x));
        game.Set(player, "y", vsl::Real(y));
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
    // The logged calls of one name, as text.
    std::vector<std::string> Calls(const char* name) {
        std::vector<std::string> out;
        for (const auto& call : game.calls)
            if (call.name == name) out.push_back(call.Text());
        return out;
    }

protected:
    // Camera 0, the one `view_camera[0]` names, as a camera of its own.
    static void OwnViewCamera() {
        if (Camera_GetDefault() == 0) Camera_SetDefault(CameraManager::CreateCamera()->GetID());
        if (CameraManager::GetCamera(0) == nullptr) CameraManager::AddCameraAt(new CCamera(), 0);
        ASSERT_EQ(Num(B("view_get_camera", {vsl::Real(0)})), 0);
        B("camera_set_view_size", {vsl::Real(0), vsl::Real(640), vsl::Real(360)});
    }
    double m_tiles = -1;
    CInstance* input = nullptr;
    CInstance* audio = nullptr;
    CInstance* vision = nullptr;
    CInstance* player = nullptr;
    CInstance* gauge = nullptr;
    CInstance* scroll = nullptr;
};
