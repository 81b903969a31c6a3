// The weapons end to end on the generated game: a swing, a big swing, a
// thrown sword and a bow shot of three bouncing arrows at inert enemies over
// a rebounding floor between two front-tile walls. The creation and
// destruction log and a per-frame hash of every enemy's hit points are kept
// as a baseline (KK_RECORD_BASELINE=1 writes it anew); re-record it only
// with a sentence in the commit saying why it changed.
#include "WeaponFixture.h"
#include "support/BaselineFile.h"

namespace {

using vsl::Real;

class WeaponsTrace : public WeaponTest {};

TEST_F(WeaponsTrace, SwingsAndArrowsAtInertEnemiesKeepTheirBaseline) {
    Tiles(20, 12);
    FrontTiles(20, 12);
    for (int32_t c = 0; c < 20; ++c)
        for (int32_t r = 10; r < 12; ++r)
            SetTile(m_tiles, c, r, 33);
    for (int32_t c : {0, 19})
        for (int32_t r = 0; r < 10; ++r) {
            SetTile(m_tiles, c, r, 1);
            SetTile(m_front, c, r, 1);
        }
    PlayerAt(320, 300);
    game.LogInstances({"enemy_hp"});
    std::vector<int32_t> ids;
    for (auto [x, y] : {std::pair{400.0, 258.0}, {470.0, 200.0}, {250.0, 180.0}, {560.0, 290.0}, {120.0, 240.0}})
        ids.push_back(Enemy(x, y, 40)->id);
    std::string hashes;
    for (int32_t frame = 0; frame < 200; ++frame) {
        if (frame == 0) Swing(380, 258, 0);
        if (frame == 20) {
            CInstance* big = Swing(260, 258, 0, -1);
            Put(n.vision, "image_xscale", -1);
            Put(big, "bigattack_mode", 1);
        }
        if (frame == 40) {
            Put(n.vision, "image_xscale", 1);
            CInstance* thrown = Swing(380, 258, 0);
            Put(thrown, "throw_mode", 1);
            Put(thrown, "throw_image", 2);
        }
        // One arrow at an enemy, one into the right wall, one off the floor.
        if (frame == 90) {
            Arrow(330, 220, 90, -1, 4);
            Arrow(330, 120, 95, -1, 4);
            Arrow(150, 280, 20, -1, 4);
        }
        // The stage controller's count, which gives each swing its serial.
        Put(stage, "count", 100 + frame);
        game.Frame();
        char text[16];
        std::snprintf(text, sizeof text, "%08x%c", HpHash(ids), frame % 10 == 9 ? '\n' : ' ');
        hashes += text;
    }
    ExpectBaselineFile(std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/weapons/weapons_trace.txt",
                       NumberedInstanceLog() + hashes, "frame, event, object, id, x, y, depth, enemy_hp / hashes");
}

} // namespace
