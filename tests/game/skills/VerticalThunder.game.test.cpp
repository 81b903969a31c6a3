// The vertical thunder: one strike in its second running step on every
// enemy of its band in view, and its end on its last half frame.
#include "../weapons/WeaponFixture.h"

namespace {

using vsl::Real;

class VerticalThunder : public WeaponTest {};

TEST_F(VerticalThunder, StrikesEveryEnemyOfItsBandOnceInItsSecondStep) {
    Put(n.gauge, "xx", 0);
    Put(n.gauge, "yy", 0);
    Put(n.audio, "audio_03_overlap", 0);
    CInstance* plain = Enemy(320, 200);
    CInstance* swordOnly = Enemy(340, 60);
    Put(swordOnly, "sword_only", 1);
    CInstance* immune = Enemy(300, 330);
    game.Set(immune, "attri_array", B("array_create", {Real(7), Real(0)}));
    CInstance* shielded = Enemy(320, 250);
    Put(shielded, "invincible", 2);
    CInstance* beside = Enemy(400, 200);
    CInstance* belowView = Enemy(320, 380);
    CInstance* t = Create(obj_vertical_thunder_ob, 320, 200, -10);
    const int32_t id = t->id;
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(t, "count"), 1);
    for (CInstance* e : {plain, swordOnly, immune})
        EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 100) << "nothing in its first step";
    game.Frame();
    for (CInstance* e : {plain, swordOnly, immune}) {
        EXPECT_NEAR(Of(e, "enemy_hp"), 90, 1e-9) << "atk_power x 2";
        EXPECT_DOUBLE_EQ(Of(e, "damage_type"), 5);
    }
    for (CInstance* e : {shielded, beside, belowView}) EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 100);
    EXPECT_EQ(Count("counter_object"), 3u);
    // Its two frames play at three quarters of a frame a step: the second
    // step finds it at 1.5, on its last half frame, strikes and ends.
    EXPECT_EQ(game.Find(id), nullptr);
}

TEST_F(VerticalThunder, StrikesOnlyOnceWhileItLasts) {
    Put(n.gauge, "xx", 0);
    Put(n.gauge, "yy", 0);
    CInstance* e = Enemy(320, 200);
    CInstance* t = Create(obj_vertical_thunder_ob, 320, 200, -10);
    // Held on its first frame, it stays and never strikes again.
    Put(t, "image_speed", 0);
    game.Frames(12);
    EXPECT_NEAR(Of(e, "enemy_hp"), 90, 1e-9);
    EXPECT_DOUBLE_EQ(Of(t, "count"), 12);
}

} // namespace
