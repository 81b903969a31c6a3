// The first enemies end to end on the generated game: two fliers and two
// walkers over a floor beside the inert heroine, hit by a weapon at fixed
// frames, kept as baselines (the creation and destruction log and a hash of
// each frame's combat state); and a flashing flier with its after-images as
// a coarse golden frame. A baseline is re-recorded only with a sentence in
// the commit saying why it changed.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "EnemyPicture.h"

namespace {

using vsl::Real;

// The floor test lays rows 9 and 10, whose top is at 9 * 32 = 288; an enemy resting on it has its
// y 32 above that, at 256. The walkers and the heroine are placed at this height.
constexpr double kRestY = 256; // walkers on the floor of rows 9 and 10

// Adds only the hash to the shared enemy fixture and keeps no state of its own, so each test
// passes in the ids it wants followed.
class EnemyTrace : public EnemyTest {
protected:
    // FNV-1a over the living enemies' combat state, in the order they were
    // spawned, six decimals a value.
    uint32_t StateHash(const std::vector<int32_t>& ids) {
        uint64_t h = 1469598103934665603ull;
        // The index k goes into the hashed text, so the order of ids is part of the result. An
        // enemy that is gone adds no text, but the others keep their index: with the fourth
        // destroyed, the text still runs from "0." to "2.".
        for (size_t k = 0; k < ids.size(); ++k) {
            // Looked up by id on each call, since an enemy may have been destroyed since the last
            // frame and a kept pointer would then no longer serve.
            CInstance* e = game.Find(ids[k]);
            if (e == nullptr) continue;
            for (const char* name : {"x", "y", "enemy_hp", "enemy_hp_red", "dmage_shockwave", "frame_on"}) {
                // Room enough: with a one-digit index the longest name takes 19 characters with
                // its punctuation, which leaves 44 for the number before snprintf would cut it.
                char text[64];
                // Hashing the printed text and not the raw bits hides rounding noise below the
                // sixth decimal. The name and the index keep equal values in different fields or
                // enemies apart. A negative zero prints with its sign and so hashes differently
                // from zero.
                std::snprintf(text, sizeof text, "%zu.%s=%.6f;", k, name, Of(e, name));
                for (const char* c = text; *c != '\0'; ++c)
                    h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
            }
        }
        // Folds the upper half into the lower, so that all 64 bits count in the eight hex digits
        // kept per frame.
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
};

// Two records are made of one run: the log tells which instance came or went and when, the hashes
// tell in which frame the enemies' numbers first left the baseline. Both need the run to be
// repeatable to the last printed digit.
TEST_F(EnemyTrace, FourEnemiesHitAtFixedFramesKeepTheirBaseline) {
    Floor(9, 10);
    // She stands midway: the fliers are 160 to either side of her and the walkers 200.
    PlayerAt(320, kRestY);
    // Logging starts before the spawns so that the four enemies are in the log themselves. The
    // named variable is written with each record, as "unset" for objects that lack it.
    game.LogInstances({"enemy_hp"});
    // The spawn order gives the enemies numbers 1 to 4 in the log and, through ids, 0 to 3 in the
    // hash; reordering these lines changes both baselines.
    CInstance* flierA = Spawn(obj_NSenemy_0_000, 160, 150);
    CInstance* flierB = Spawn(obj_NSenemy_0_000, 480, 150);
    CInstance* walkerA = Spawn(obj_NSenemy_0_001, 120, kRestY);
    CInstance* walkerB = Spawn(obj_NSenemy_0_001, 520, kRestY);
    // The ids are taken while all four are alive; StateHash needs them after some have died.
    const std::vector<int32_t> ids = {flierA->id, flierB->id, walkerA->id, walkerB->id};
    struct Blow {
        int32_t frame;
        CInstance* enemy;
        double damage, kick;
    };
    // With 28 hit points flier A falls to 18 and then to -2, so it dies at its second blow. Walker
    // B has 33 and dies at exactly 0. Walker A is left with 33 - 10 - 5 = 18, and flier B is never
    // struck. The enemy pointers are used without a lookup, so no blow may follow the one that
    // kills.
    const Blow blows[] = {{30, walkerA, 10, 6}, {60, flierA, 10, 4}, {90, walkerB, 33, 8},
                          {120, flierA, 20, 10}, {150, walkerA, 5, 6}};
    std::string hashes;
    for (int32_t frame = 1; frame <= 240; ++frame) {
        // The blow lands before the frame runs, so that same frame already answers it. Loop frames
        // count from 1 and the log's from 0: the blow of frame 90 shows in the log at 89, and the
        // spawns at -1.
        for (const Blow& b : blows)
            if (b.frame == frame) Hit(b.enemy, b.damage, b.kick);
        game.Frame();
        char text[16];
        std::snprintf(text, sizeof text, "%08x%c", StateHash(ids), frame % 10 == 0 ? '\n' : ' ');
        hashes += text;
    }
    const std::string log = NumberedInstanceLog();
    // Either death runs the same course: a bomb_maker, three particles and four mp_get_ob at once,
    // then eight bombs on every second frame, the maker going with the last of them (89, then 91
    // to 105; 119, then 121 to 135). The particles go after 30 frames. The text is compared whole,
    // so the order of records within a frame counts too.
    const char* const expectedLog =
        "-1 create NSenemy_0_000 1 160 150 500 enemy_hp=28\n"
        "-1 create NSenemy_0_000 2 480 150 500 enemy_hp=28\n"
        "-1 create NSenemy_0_001 3 120 256 500 enemy_hp=33\n"
        "-1 create NSenemy_0_001 4 520 256 500 enemy_hp=33\n"
        "89 create bomb_maker 5 412 256 0 enemy_hp=unset\n"
        "89 create particle 6 404.441559 286.579376 0 enemy_hp=unset\n"
        "89 create particle 7 383.042236 272.375549 0 enemy_hp=unset\n"
        "89 create particle 8 404.418488 230.206802 0 enemy_hp=unset\n"
        "89 destroy NSenemy_0_001 4 412 256 110 enemy_hp=0\n"
        "89 create mp_get_ob 9 412 256 0 enemy_hp=unset\n"
        "89 create mp_get_ob 10 412 256 0 enemy_hp=unset\n"
        "89 create mp_get_ob 11 412 256 0 enemy_hp=unset\n"
        "89 create mp_get_ob 12 412 256 0 enemy_hp=unset\n"
        "89 create mini_status 13 412 256 -500 enemy_hp=unset\n"
        "90 destroy mini_status 13 412 256 -500 enemy_hp=unset\n"
        "91 create bomb 14 439.57312 227.538666 -50 enemy_hp=unset\n"
        "93 create bomb 15 418.884033 239.167068 -50 enemy_hp=unset\n"
        "95 create bomb 16 382.660767 283.961395 -50 enemy_hp=unset\n"
        "97 create bomb 17 413.774597 265.872955 -50 enemy_hp=unset\n"
        "99 create bomb 18 424.051117 267.381165 -50 enemy_hp=unset\n"
        "101 create bomb 19 417.575531 257.0914 -50 enemy_hp=unset\n"
        "103 create bomb 20 433.028931 268.405029 -50 enemy_hp=unset\n"
        "105 create bomb 21 380.069427 268.666656 -50 enemy_hp=unset\n"
        "105 destroy bomb_maker 5 412 256 0 enemy_hp=unset\n"
        "107 destroy bomb 14 439.57312 227.538666 -35 enemy_hp=unset\n"
        "109 destroy bomb 16 382.660767 283.961395 -37 enemy_hp=unset\n"
        "110 destroy bomb 15 418.884033 239.167068 -34 enemy_hp=unset\n"
        "110 destroy bomb 17 413.774597 265.872955 -38 enemy_hp=unset\n"
        "115 destroy bomb 18 424.051117 267.381165 -35 enemy_hp=unset\n"
        "118 destroy bomb 19 417.575531 257.0914 -34 enemy_hp=unset\n"
        "118 destroy bomb 21 380.069427 268.666656 -38 enemy_hp=unset\n"
        "119 create bomb_maker 22 225.424301 142.237183 0 enemy_hp=unset\n"
        "119 create particle 23 227.311478 141.667099 0 enemy_hp=unset\n"
        "119 create particle 24 242.864456 142.225769 0 enemy_hp=unset\n"
        "119 create particle 25 217.119644 168.860291 0 enemy_hp=unset\n"
        "119 destroy NSenemy_0_000 1 225.424301 142.237183 0 enemy_hp=-2\n"
        "119 create mini_status 26 225.424301 142.237183 -500 enemy_hp=unset\n"
        "119 create mp_get_ob 27 225.424301 142.237183 0 enemy_hp=unset\n"
        "119 create mp_get_ob 28 225.424301 142.237183 0 enemy_hp=unset\n"
        "119 create mp_get_ob 29 225.424301 142.237183 0 enemy_hp=unset\n"
        "119 create mp_get_ob 30 225.424301 142.237183 0 enemy_hp=unset\n"
        "119 destroy bomb 20 433.028931 268.405029 -35 enemy_hp=unset\n"
        "119 destroy particle 6 173.078964 218.318954 0 enemy_hp=unset\n"
        "119 destroy particle 7 436.580627 458.760986 0 enemy_hp=unset\n"
        "119 destroy particle 8 695.133484 254.521378 0 enemy_hp=unset\n"
        "120 destroy mini_status 26 225.424301 142.237183 -500 enemy_hp=unset\n"
        "121 create bomb 31 200.799271 142.656631 -50 enemy_hp=unset\n"
        "122 destroy mp_get_ob 9 341.903137 239.456528 0 enemy_hp=unset\n"
        "122 destroy mp_get_ob 11 343.084778 242.337082 0 enemy_hp=unset\n"
        "123 create bomb 32 204.491714 135.118942 -50 enemy_hp=unset\n"
        "125 create bomb 33 232.787369 132.994705 -50 enemy_hp=unset\n"
        "127 create bomb 34 224.664139 151.429291 -50 enemy_hp=unset\n"
        "129 create bomb 35 255.291077 126.873627 -50 enemy_hp=unset\n"
        "131 create bomb 36 257.323364 128.286072 -50 enemy_hp=unset\n"
        "132 destroy mp_get_ob 10 340.50647 217.769211 0 enemy_hp=unset\n"
        "133 create bomb 37 238.140732 117.214218 -50 enemy_hp=unset\n"
        "134 destroy bomb 31 200.799271 142.656631 -38 enemy_hp=unset\n"
        "135 create bomb 38 248.615555 158.878662 -50 enemy_hp=unset\n"
        "135 destroy bomb_maker 22 225.424301 142.237183 0 enemy_hp=unset\n"
        "136 destroy mp_get_ob 12 343.463867 224.333847 0 enemy_hp=unset\n"
        "138 destroy bomb 33 232.787369 132.994705 -38 enemy_hp=unset\n"
        "139 destroy bomb 34 224.664139 151.429291 -39 enemy_hp=unset\n"
        "140 destroy bomb 32 204.491714 135.118942 -34 enemy_hp=unset\n"
        "143 destroy bomb 35 255.291077 126.873627 -37 enemy_hp=unset\n"
        "147 destroy bomb 36 257.323364 128.286072 -35 enemy_hp=unset\n"
        "147 destroy bomb 37 238.140732 117.214218 -37 enemy_hp=unset\n"
        "149 destroy bomb 38 248.615555 158.878662 -37 enemy_hp=unset\n"
        "149 destroy particle 23 -20.6059322 283.270752 0 enemy_hp=unset\n"
        "149 destroy particle 24 529.497559 38.17099 0 enemy_hp=unset\n"
        "149 destroy particle 25 242.14592 182.596405 0 enemy_hp=unset\n"
        "155 destroy mp_get_ob 30 297.188568 203.00853 0 enemy_hp=unset\n"
        "156 destroy mp_get_ob 29 302.750458 201.656097 0 enemy_hp=unset\n"
        "166 destroy mp_get_ob 27 304.234558 195.825012 0 enemy_hp=unset\n"
        "167 destroy mp_get_ob 28 304.655975 198.179138 0 enemy_hp=unset\n";
    // From frame 90 on three enemies are hashed, and from frame 120 on two. Neighbouring frames
    // may share a hash, as 174 and 175 do.
    const char* const expectedHashes =
        "72b6dc62 6530aeb6 bdf42ce5 f5f8c6b2 7dfd184b 0bd0d5a8 559e5b12 f642b89a 1d652b08 5bbd07d4\n"
        "235a1161 e35bfc27 1048e96c b5e873ef a48db1ef a032ba4e 5445f739 c1887e11 92b69249 e3eb9e3b\n"
        "8d5bdcc0 a189f055 1626829e eb1d8e35 8956f1db d1837f99 181d6c60 c4f76ff8 ad9fd6b5 0ea773eb\n"
        "dd892efe 27d514ef 66a572c2 2ff50961 f5b11859 62b76daa 45a30702 7c5d21f6 dbd92576 7d956605\n"
        "60b10fc7 e3b47236 674b6930 439f062a 293702e2 2d124075 97b2458b cd4d68f4 8c9918aa 2ae2a187\n"
        "ef9edc14 e7c8cac9 1a70bd9e f8f2fba2 81c44f19 4bc5b52b f3deba52 8e812132 61879086 0d6c8f84\n"
        "556f48e1 cf561a42 1f7e8c15 a2e221cc 58f10a12 36337808 6abed13a 69fab1b0 c4b69ffc 6b77126b\n"
        "9c5e4630 c0fb157c 15ec4a97 58c08b7b c844dc67 71a9ac85 d2d25088 1336e9c3 bdead2df e9bcf6c9\n"
        "9025836d c2f7c270 a149ec82 c1227460 dc6601c7 742adcd0 80d71653 9df67aeb ff49c39c 8cd0c85d\n"
        "002e94e1 dd995a7f e5f48127 bab22fa5 b35b3fee 3b5b67ad dca09ab0 d913e284 2f389287 e196c800\n"
        "2ebf2d30 850ebcb4 e6f67205 213aee7e b032f940 3af34cef dc25f37c 3a0e030c 8c515a51 1759a9b0\n"
        "f436998c 4e09610d f731027b e47dbb6f 2cfb6bf3 35c4e035 b5af5165 db1dfc13 9db68ccc 971ffb1e\n"
        "8a28d489 cd2874a8 2a963bd4 d1318377 391444a2 4a8eabcf b99da144 47d07542 bcf791e4 ae467d11\n"
        "67d5bfb5 6904d40f 4b6b6ef0 96b47492 f6053c0c ae7f97d1 638786df 24f21e94 a0510d5b c28ce33f\n"
        "558517ab ca9910e0 e39decec 2b894c3d f8af1c1d f270f421 54ff64f5 8adde482 16397814 034a8643\n"
        "775ea1a1 be6ca494 67dfde14 da1d7a33 ae98fccb b522fc56 5980d652 1e2cdfaa 3bf76f74 a914f6ec\n"
        "c24400ec 9c0caf43 14f669a2 113d9c94 f6425f05 136ed2e5 eff93a40 fec99700 7badb904 dad6710f\n"
        "6caad224 8d77820a e3e81ee8 416652b1 416652b1 78c00c2a cd0df1e5 1775c7b1 55530737 8b9b99b6\n"
        "fe58d45a 1f2fcb47 180da109 b8553fd4 9d89db90 4ea13f51 b592ed08 4671d888 487f59ec 0cff4e1e\n"
        "338d2a80 a4f920ed edb16216 c88b3451 23894986 c5669c19 4a868620 3dfe1fc3 e79e43f3 3c096f04\n"
        "7d331bf0 0befa829 76d93d90 d977bc50 19428a56 82b26360 fd5c7089 7b8abffe f51ce02d 9eb60552\n"
        "664d06ed 187278d9 e96c6c06 27dd7738 04a67e63 ead360d5 b20e1fdd eda39843 b16c30cc 557e3877\n"
        "02a0324d 323c7ca1 64854533 fd7daa98 f920e735 cc981446 c172b8c0 668b878a be2765b2 4ed854ff\n"
        "0d7c67dc d2c47a7b 9e6542f6 99f0d45d c4dd2c94 c82083e9 a349dea0 4f27bc97 a00bc2a6 c1a007ca\n";
    // Neither check stops the test, so a failure shows both records; the log is the readable one,
    // as a hash cannot tell which value moved.
    EXPECT_EQ(log, expectedLog);
    EXPECT_EQ(hashes, expectedHashes);
}

// '#' where the flash's pure white is.
std::string CellPicture(const GameHarness::Capture& c) {
    // Only exact white counts, a near-white pixel gives '+'. One white pixel is enough to mark its
    // whole cell, even where a copy is drawn in it too.
    return EnemyCellPicture(c, [](const uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }, '#');
}

// The same room drawn through the software device, for its picture.
class EnemyPicture : public EnemyTrace {
protected:
    // Turns on real drawing for the captured frame; the baseline test above runs on EnemyTrace,
    // which does not ask for it.
    void PrepareEnemies() override { game.DrawPixels(); }
};

// No floor is laid here, which leaves the flier and its copies alone in the picture.
TEST_F(EnemyPicture, AFlashingFlierMidLungeShowsWhiteWithItsThreeCopiesBehind) {
    PlayerAt(240, 180);
    CInstance* f = Spawn(obj_NSenemy_0_000, 240, 180);
    // These 61 frames and the one after the hit make 62; with the lunge twelve steps old by then,
    // it began about step 50.
    game.Frames(61);
    // One point of damage leaves the flier 27 of its 28 hit points, and no kick is given that
    // could disturb the lunge. The hit comes last so that the flash is fresh in the captured
    // frame.
    Hit(f, 1, 0);
    game.Frame();
    // Checked before the picture, so that a missed flash or a shifted lunge is reported as such
    // and not as a puzzling grid.
    ASSERT_EQ(Of(f, "damage_flash"), 1);
    ASSERT_GT(Of(f, "attack_sin"), 30) << "twelve steps into the lunge";
    const GameHarness::Capture frame = game.CaptureFrame();
    // The expected grid holds for this size only: 640 / 16 = 40 columns and 360 / 12 = 30 rows.
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 360);
    // The white cells span columns 18 to 21, x from 288 to 351, though the flier started at 240:
    // it lunges to the right and the copies trail on the left, from column 13.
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
        "..............++++####..................\n"
        ".............+++++####..................\n"
        ".............+++++####..................\n"
        "..............++++###...................\n"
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
    // A shift too small to change which cells are touched passes unseen.
    EXPECT_EQ(CellPicture(frame), expected);
}

} // namespace
