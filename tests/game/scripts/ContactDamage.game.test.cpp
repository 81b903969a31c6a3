// The contact damage rules in numbers: the hit's damage against the
// heroine's defence (at least 1) and the counter it shows, the stun
// build-up, the knock-back direction, the guard by element and its magic,
// the gate and the held heroine's once-per-attacker rule.
#include "ScriptsFixture.h"

namespace {

using vsl::Real;
using game::scripts::bv_sprite_index;

// Sets up the heroine and an overlapping enemy, calls the contact damage script once per Touch and
// checks hit points, magic, counters, sounds and the variables left on both her and her helpers.
// No frames run between touches, so nothing counts down by itself and a test has to reset what a
// former hit left behind. Enemy makes an attacker with a given strength and element, while
// Counters and Sounds read back what a hit showed and played.
constexpr int32_t kHeroineMask = 961;
constexpr int32_t kEnemyMask = 962;

class ContactDamageTest : public ScriptsTest {
protected:
    // The sound call is replaced and logged, so that sounds can be counted by number.
    void Prepare() override {
        game.LogCalls({"audio_play_sound"});
        game.StandIn("audio_play_sound", nullptr);
    }
    void SetUp() override {
        ScriptsTest::SetUp();
        game.BoxSprite(kHeroineMask, 16, 48, 8, 48);
        game.BoxSprite(kEnemyMask, 32, 32, 16, 16);
        input = Make(obj_input_task, 0, 0);
        // The heroine's drawing object and the audio manager take the hit's
        // pose, flashes and sound requests.
        vision = Make(obj_player_vision, 0, 0);
        audio = Make(obj_audio_task, 0, 0);
        game.Set(input, "ignore_A", Real(0));
        heroine = Make(obj_player, 300, 200);
        vsl::Set(heroine, bv_sprite_index, Real(kHeroineMask));
        // She starts out of knock-back, unstunned, unguarded and not held, so each test changes
        // only the state it is about.
        const char* zeroes[] = {"knock_back_count", "invincible", "destroy", "skill_invincible", "guard_on",
                                "crouchdown", "sliding", "stop", "stun", "poison_count", "recovery_effect_rot",
                                "stun_damage", "knock_back", "hit_stop_count"};
        for (const char* name : zeroes)
            game.Set(heroine, name, Real(0));
        game.Set(heroine, "player_dir", Real(1));
        // A fraction, so that the damage taken and the rounded counter differ.
        game.Set(heroine, "def_power", Real(3.4));
        game.Set(heroine, "stone_ene", B("array_create", {Real(0)}));
        // -1 is no element. An attacker's default is -1 too, yet such a hit is not guarded: equal
        // values guard only when an element is chosen.
        game.SetGlobal("attribute", Real(-1));
        game.SetGlobal("hp", Real(100));
        game.SetGlobal("mp", Real(20));
        game.SetGlobal("OS", Real(0));
        game.SetGlobal("extra_round_D", Real(300));
        game.SetGlobal("extra_round_E", Real(300));
    }
    // Stands at her x and 20 above her y, where the two boxes overlap. A knock-back direction of 0
    // leaves the choice to her own direction.
    CInstance* Enemy(double atk, double element = -1) {
        CInstance* enemy = Make(obj_NSenemy_0_000, 300, 180);
        vsl::Set(enemy, bv_sprite_index, Real(kEnemyMask));
        game.Set(enemy, "enemy_atk", Real(atk));
        game.Set(enemy, "invincible", Real(0));
        game.Set(enemy, "attri_number", Real(element));
        game.Set(enemy, "knockback_dir", Real(0));
        return enemy;
    }
    // One contact, run by the heroine; the script itself looks for the attacker.
    void Touch() { vsl::CallScript(vsl_Script_player_damage_script, heroine, heroine); }
    double Hp() { return Num(game.GetGlobal("hp")); }
    double Of(CInstance* who, const char* name) { return Num(game.Get(who, name)); }
    // The counters shown, in creation order.
    std::vector<double> Counters() {
        std::vector<double> out;
        for (CInstance* c : game.InstancesOf("counter_object"))
            out.push_back(Of(c, "counter_val"));
        return out;
    }
    // Counts over the whole test, as the log is not cleared between touches.
    int32_t Sounds(double sound) {
        int32_t n = 0;
        for (const auto& call : game.calls)
            if (call.name == "audio_play_sound" && !call.args.empty() && game::scripts::Num(call.args[0]) == sound) ++n;
        return n;
    }

    CInstance* input = nullptr;
    CInstance* vision = nullptr;
    CInstance* audio = nullptr;
    CInstance* heroine = nullptr;
};

TEST_F(ContactDamageTest, AHitTakesAtkLessDefenceAtLeastOneAndShowsItRounded) {
    struct Case {
        double atk, hpLost, shown, stunBuildUp;
    };
    // 15 - 3.4 = 11.6, shown as 12. 2 and 3.4 leave nothing above 0 and are raised to 1. The stun
    // build-up is one and a half times the full attack, before defence: 15 gives 22.5, while 60
    // would give 90 and is held at 45.
    for (const Case& c : {Case{15, 11.6, 12, 22.5}, Case{2, 1, 1, 3}, Case{3.4, 1, 1, 5.1}, Case{60, 56.6, 57, 45}}) {
        SCOPED_TRACE(c.atk);
        game.SetGlobal("hp", Real(100));
        // A count left from the previous case would close the gate and the next hit would not
        // land.
        game.Set(heroine, "knock_back_count", Real(0));
        game.Set(heroine, "stun_damage", Real(0));
        const size_t countersBefore = Counters().size();
        CInstance* enemy = Enemy(c.atk);
        Touch();
        EXPECT_NEAR(Hp(), 100 - c.hpLost, 1e-9);
        ASSERT_EQ(Counters().size(), countersBefore + 1);
        EXPECT_EQ(Counters().back(), c.shown);
        EXPECT_NEAR(Of(heroine, "stun_damage"), c.stunBuildUp, 1e-9);
        EXPECT_EQ(Of(heroine, "stun_interval"), 180);
        EXPECT_EQ(Of(heroine, "hit_stop_count"), 5);
        EXPECT_EQ(Of(heroine, "knock_back"), 1);
        // Upwards, since y grows downwards: the hit throws her off the ground.
        EXPECT_EQ(Of(heroine, "gravity_C"), -8);
        EXPECT_EQ(Of(heroine, "ground_D"), 1);
        // Otherwise the next case could be hit by this enemy instead of its own.
        B("instance_destroy", {Real(enemy->id)});
    }
    EXPECT_EQ(Sounds(121), 4);
    EXPECT_EQ(game.InstancesOf("damage").size(), 4u);
    EXPECT_EQ(Of(vision, "sprite_anim"), 220) << "the hurt pose";
    EXPECT_EQ(Of(audio, "loop_audio_15"), 1) << "the ordinary hit request";
}

TEST_F(ContactDamageTest, KnockBackDirectionGateAndTheLastHitsSound) {
    CInstance* enemy = Enemy(15);
    game.Set(heroine, "player_dir", Real(-1));
    game.Set(enemy, "knockback_dir", Real(0.3));
    Touch();
    EXPECT_EQ(Of(heroine, "knockback_dir"), -1) << "0.3 is too weak: her own direction";
    const double hp = Hp();
    game.Set(heroine, "knock_back_count", Real(1));
    // Set while the gate is still closed. The refused touch takes no hit points, and the same
    // value is used once the count is back at 0.
    game.Set(enemy, "knockback_dir", Real(-0.5));
    Touch();
    EXPECT_EQ(Hp(), hp) << "in knock-back: no contact";
    game.Set(heroine, "knock_back_count", Real(0));
    // 10 - 11.6 = -1.6: hit points are not stopped at 0, and the final hit plays sound 20.
    game.SetGlobal("hp", Real(10));
    Touch();
    EXPECT_EQ(Of(heroine, "knockback_dir"), -0.5);
    EXPECT_NEAR(Hp(), -1.6, 1e-9);
    EXPECT_EQ(Sounds(20), 1) << "the hit that ends her";
}

TEST_F(ContactDamageTest, AnAttackerOfHerElementIsGuardedIntoMagic) {
    Make(obj_gauge, 0, 0);
    game.SetGlobal("attribute", Real(0));
    Enemy(15, 0);
    Touch();
    EXPECT_EQ(Hp(), 100);
    // Half of 15 is 7.5, cut to 5, on top of the 20 she starts with.
    EXPECT_EQ(Num(game.GetGlobal("mp")), 25) << "min(max(15, 1) x 0.5, 5)";
    EXPECT_EQ(Of(heroine, "guard_on"), 1);
    const auto signs = game.InstancesOf("mini_status_ob");
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(Of(signs[0], "set_index"), 2);
    EXPECT_EQ(game.InstancesOf("counter_object").size(), 0u);
    EXPECT_EQ(Sounds(121), 0);
    EXPECT_EQ(Of(audio, "loop_audio_27"), 1) << "the guard sound request";
    EXPECT_EQ(Of(vision, "dmage_shockwave"), 4);
    // Colours are packed as red + green x 256 + blue x 65536.
    EXPECT_EQ(Of(vision, "make_colors"), 169 + 197 * 256 + 255 * 65536) << "wind colours";
    const auto sweeps = game.InstancesOf("mp_sweep_ob");
    ASSERT_EQ(sweeps.size(), 1u);
    EXPECT_EQ(Of(sweeps[0], "color_r"), 150);
    EXPECT_EQ(Of(sweeps[0], "color_g"), 184);
    EXPECT_EQ(Of(sweeps[0], "color_b"), 255);
}

TEST_F(ContactDamageTest, AHeldHeroineIsHurtOncePerAttacker) {
    game.Set(heroine, "stop", Real(1));
    CInstance* enemy = Enemy(15);
    Touch();
    EXPECT_NEAR(Hp(), 88.4, 1e-9);
    EXPECT_EQ(game::scripts::IdOf(game.Get(heroine, "stone_ene", 0)), enemy->id);
    // Put back so that a knock-back from the first hit cannot be what keeps the second out; the
    // attacker's id in stone_ene has to do it.
    game.Set(heroine, "knock_back", Real(0));
    Touch();
    EXPECT_NEAR(Hp(), 88.4, 1e-9) << "the same attacker again";
    EXPECT_EQ(Sounds(121), 1);
}

} // namespace
