// The objects no action of the heroine creates, end to end on the
// generated game, each created as its creator contract says: a chainsaw, a
// stun knife (with its thunder), a rotating gear (with its knives), three
// bow arrows, a floating sword and a bouncing knife, at inert enemies over
// a floor between two front-tile walls. The creation and destruction log and a per-frame hash of every
// enemy's hit points are kept as a baseline (KK_RECORD_BASELINE=1 writes it
// anew); re-record it only with a sentence in the commit saying why.
#include <cstdio>

#include "WeaponFixture.h"
#include "support/BaselineFile.h"

namespace {

using vsl::Real;

class ThrownTrace : public WeaponTest {};

TEST_F(ThrownTrace, ThrownWeaponsAtInertEnemiesKeepTheirBaseline) {
    Tiles(20, 12);
    FrontTiles(20, 12);
    for (int32_t c = 0; c < 20; ++c)
        for (int32_t r = 10; r < 12; ++r) SetTile(m_tiles, c, r, 1);
    for (int32_t c : {0, 19})
        for (int32_t r = 0; r < 10; ++r) {
            SetTile(m_tiles, c, r, 1);
            SetTile(m_front, c, r, 1);
        }
    Put(n.gauge, "xx", 0);
    Put(n.gauge, "yy", 0);
    Put(n.audio, "audio_03_overlap", 0);
    PlayerAt(320, 300);
    for (auto [name, value] : std::vector<std::pair<const char*, double>>{
             {"pause", 0}, {"pause_ivent_count", 0}, {"time_decrease", 0}})
        Put(n.player, name, value);
    Put(n.input, "ignore_A", 0);
    game.SetGlobal("hp", Real(10));
    game.SetGlobal("mp", Real(12));
    game.LogInstances({"enemy_hp"});
    std::vector<int32_t> ids;
    for (auto [x, y] : {std::pair{400.0, 258.0}, {470.0, 200.0}, {250.0, 180.0}, {560.0, 290.0}, {120.0, 240.0}})
        ids.push_back(Enemy(x, y, 60)->id);
    const auto made = [&](int32_t object, double x, double y, double depth) {
        CInstance* i = Create(object, x, y, depth);
        if (i != nullptr) {
            if (m_tiles >= 0) Put(i, "collision_Tiles", m_tiles);
            if (m_front >= 0) Put(i, "collision_Tiles2", m_front);
        }
        return i;
    };
    std::string hashes;
    for (int32_t frame = 0; frame < 400; ++frame) {
        if (frame == 0) Put(made(obj_player_bullet_chainsaw, 330, 250, 0), "dir", 1);
        if (frame == 40) Put(made(obj_player_bullet_stanknife, 160, 200, 0), "dir", 0);
        if (frame == 60) made(obj_rotgia_weapon, 320, 272, 50);
        if (frame == 80) {
            made(obj_player_bullet_arrow, 300, 200, 0);
            Put(made(obj_player_bullet_arrow, 300, 120, 0), "bound", 0);
            Put(made(obj_player_bullet_arrow, 300, 60, 0), "dir", 180);
        }
        if (frame == 100) made(obj_sord_knife, 320, 300, 0);
        if (frame == 120) Put(made(obj_bounding_knife, 200, 250, 0), "set_dir", 135);
        game.Frame();
        char text[16];
        std::snprintf(text, sizeof text, "%08x%c", HpHash(ids), frame % 10 == 9 ? '\n' : ' ');
        hashes += text;
    }
    ExpectBaselineFile(std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/weapons/thrown_trace.txt",
                       NumberedInstanceLog() + hashes, "frame, event, object, id, x, y, depth, enemy_hp / hashes");
}

} // namespace
