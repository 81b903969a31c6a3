// The spirit end to end on the generated game: beside a standing heroine
// who fights, it hunts an inert enemy in the fire form, charges, fires and
// recoils; then she steps far away, it travels as its trail of lights, and
// when she stands again it calls them back and re-forms. The creation and
// destruction log and a per-frame hash of the spirit's `x`, `y`,
// `image_xscale` and the enemy's `enemy_hp` are kept as a baseline
// (KK_RECORD_BASELINE=1 writes it anew; re-record only with a sentence in
// the commit saying why), and a coarse golden frame shows the spirit beside
// its shot in flight.
#include <cstdio>

#include "../enemies/EnemyPicture.h"
#include "SpiritFixture.h"
#include "support/BaselineFile.h"

namespace {

using vsl::Real;

class SpiritTrace : public SpiritTest {
protected:
    uint32_t Hash(CInstance* f, CInstance* e) {
        char text[160];
        std::snprintf(text, sizeof text, "%.6f;%.6f;%.6f;%.6f", Alive(f) ? Of(f, "x") : -1.0,
                      Alive(f) ? Of(f, "y") : -1.0, Alive(f) ? Of(f, "image_xscale") : -1.0, Of(e, "enemy_hp"));
        uint64_t h = 1469598103934665603ull;
        for (const char* c = text; *c != '\0'; ++c)
            h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
    // Spirit, enemy and heroine in place; the fight flag up.
    CInstance* Scene(CInstance*& enemy) {
        PlayerAt(320, 240);
        Put(n.player, "fighting_true", 1);
        game.SetGlobal("attribute", Real(1));
        enemy = Foe(420, 178);
        return Spirit(288, 176, 1);
    }
};

TEST_F(SpiritTrace, AFireAttackATrailAndACallBackKeepTheirBaseline) {
    game.LogInstances({"image_xscale"});
    CInstance* e = nullptr;
    CInstance* f = Scene(e);
    std::string hashes;
    for (int32_t frame = 0; frame < 600; ++frame) {
        // After the attack she leaves the fight and runs far right...
        if (frame == 240) {
            Put(n.player, "fighting_true", 0);
            B("instance_destroy", {Real(e->id)});
            e = Foe(-500, -500);
            PlayerAt(620, 240);
        }
        // ...and stands still again near where the trail has brought it.
        if (frame == 300) PlayerAt(Of(f, "x"), Of(f, "y") + 64);
        game.Frame();
        char text[16];
        std::snprintf(text, sizeof text, "%08x%c", Hash(f, e), frame % 10 == 9 ? '\n' : ' ');
        hashes += text;
    }
    ExpectBaselineFile(std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/spirit/spirit_trace.txt",
                       NumberedInstanceLog() + hashes,
                       "frame, event, object, id, x, y, depth, image_xscale / hashes");
}

class SpiritPicture : public SpiritTrace {
protected:
    void PrepareSpirit() override { game.DrawPixels(); }
};

TEST_F(SpiritPicture, TheSpiritBesideItsShotInFlight) {
    CInstance* e = nullptr;
    CInstance* f = Scene(e);
    // The enemy out of the shot's way once the attack runs.
    int32_t frames = 0;
    while (Count("fairy_fire_bullet") == 0 && frames < 260) {
        game.Frame();
        ++frames;
    }
    ASSERT_EQ(Count("fairy_fire_bullet"), 1u);
    game.Frames(3);
    ASSERT_TRUE(Alive(f));
    const GameHarness::Capture frame = game.CaptureFrame();
    ASSERT_EQ(frame.width, 640);
    // The spirit (x 320 to 352) and its shot just ahead of it.
    const char* const expected =
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        ".....................++.................\n"
        "....................++++................\n"
        "....................++++................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n";
    EXPECT_EQ(EnemyCellPicture(frame, [](const uint8_t*) { return false; }, '#'), expected);
}

} // namespace
