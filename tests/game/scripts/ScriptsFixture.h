// The shared scripts' test room: the generated game loaded in the harness,
// built-ins called as game code calls them, instances made by object index,
// and a collision tile layer of 32 x 32 cells made in the running room.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Room/Layer_Main.h"
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"
#include "support/GameHarness.h"

class ScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prepare();
        ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
        // Collision tiles are 32 x 32 cells of a large set; the generated
        // game's tile set holds only its 32 drawn tiles, fewer than the
        // collision values the scripts test, so the tests lend a larger one.
        m_savedTileset = Layer_ResourceHooks().tileset;
        Layer_ResourceHooks().tileset = [](int32_t, TilesetInfo* out) {
            out->tileWidth = 32;
            out->tileHeight = 32;
            out->tileCount = 1024;
            return true;
        };
        const int32_t kinds[] = {obj_collision_viewout, obj_move_platform, obj_NSenemy_b_00, obj_boss_brock_ob,
                                 obj_gimmick_shutter, obj_rock_door_ob, obj_rock_switch_ob, obj_stage01_maguma,
                                 obj_break_bridge_ob, obj_gimmick_elevator, obj_gimmick_shutter_gia_ob,
                                 obj_stage02_fifthkey_move_platform, obj_arc_test_block_ob};
        for (int32_t i = 0; i < 13; ++i)
            vsl::SetGlobal(game::scripts::collision_array, vsl::Real(kinds[i]), i);
    }
    void TearDown() override { Layer_ResourceHooks().tileset = m_savedTileset; }
    // Before the load: what the test wants logged or stood in for.
    virtual void Prepare() {}

public:
    static ScriptValue B(const char* name, std::initializer_list<ScriptValue> values, CInstance* self = nullptr) {
        const int32_t index = Builtin_FindByName(name);
        EXPECT_GE(index, 0) << name;
        std::vector<ScriptValue> args(values);
        std::vector<ScriptValue*> pointers;
        for (ScriptValue& v : args)
            pointers.push_back(&v);
        ScriptValue result;
        if (index >= 0)
            Builtin_CallByIndex(self, self, result, static_cast<int>(args.size()), index, pointers.data());
        return result;
    }
    CInstance* Make(int32_t object, double x, double y) {
        const ScriptValue id =
            B("instance_create_depth", {vsl::Real(x), vsl::Real(y), vsl::Real(0), vsl::Real(object)});
        CInstance* made = game.Find(game::scripts::IdOf(id));
        EXPECT_NE(made, nullptr);
        return made;
    }
    // A collision tile layer named "collision_map" of w x h cells at the
    // room's origin; answers the tilemap's id.
    double MakeTiles(int32_t w, int32_t h) {
        const ScriptValue layer = B("layer_create", {vsl::Real(100), vsl::Text("collision_map")});
        return game::scripts::Num(
            B("layer_tilemap_create", {layer, vsl::Real(0), vsl::Real(0), vsl::Real(0), vsl::Real(w), vsl::Real(h)}));
    }
    static void SetTile(double tilemap, int32_t column, int32_t row, double value) {
        EXPECT_TRUE(vsl::Truthy(
            B("tilemap_set", {vsl::Real(tilemap), vsl::Real(value), vsl::Real(column), vsl::Real(row)})));
    }
    static double Num(const ScriptValue& v) { return game::scripts::Num(v); }

protected:

    GameHarness game;

private:
    bool (*m_savedTileset)(int32_t, TilesetInfo*) = nullptr;
};
