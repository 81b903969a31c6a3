// undi_bullet_ob, a water column of the water spirit: it waits at the top of
// the view for its pair's turn (the pair's shake, and the left one's sound,
// when the wait runs out), then falls at 15 a step, stretching, strikes the
// enemies in the 32 x 128 column above it once a three-step cycle, splashes
// into water and is gone 128 below the view. It stops in a pause only.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/skills/skill_common.h"
#include "game/spirit/shot_hit.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::skills;

namespace {

constexpr double kColumnFallSound = 90;

void ColumnStrike(CInstance* self, CInstance* other) {
    game::spirit::ShotHitRow row;
    row.rectangle = true;
    row.a = SkGet(self, bv_x) - 16;
    row.b = SkGet(self, bv_y) - 128;
    row.c = SkGet(self, bv_x) + 16;
    row.d = SkGet(self, bv_y);
    row.marker = &sk_attack_hit01;
    row.markerName = "attack_hit01";
    row.weightA = 1.1;
    row.weightB = 1.5;
    row.atkPlus = false;
    row.attribute = 0;
    row.quickHit = SkHitStarted;
    game::spirit::ShotHit(self, other, row);
}

} // namespace

void vsl_Object_undi_bullet_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_undi_bullet_ob_PreCreate_0");
    game::weapons::WpPreCreate(self, other);
}

void vsl_Object_undi_bullet_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_undi_bullet_ob_Create_0");
    SkPut(self, sk_watar_in, 0);
    SkPut(self, sk_wake_out, 0);
    SkPut(self, sk_wake_interval, 0);
    SkPut(self, sk_serial_number, SkStageCount(self));
    SkPut(self, sk_sound, 0);
    SkPut(self, sk_hit, 0);
    SkPut(self, sk_hit_interval, 0);
    SkPut(self, sk_hit_count, 0);
}

void vsl_Object_undi_bullet_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_undi_bullet_ob_Step_0");
    if (game::weapons::WpPaused(self, other)) return;
    if (Le(SkGet(self, sk_wake_interval), 0)) {
        SkPut(self, sk_wake_out, 1);
        SkAdd(self, bv_y, 15);
        SkAdd(self, bv_image_yscale, 0.01);
    } else {
        SkAdd(self, sk_wake_interval, -1);
        if (Le(SkGet(self, sk_wake_interval), 0)) {
            CallScript(vsl_Script_window_shake, self, other, Real(3));
            if (Truthy(Get(self, sk_sound)))
                Call(self, other, fn_audio_play_sound, Real(kColumnFallSound), Real(10), Real(0));
        }
    }
    if (Truthy(Get(self, sk_wake_out)) && Eq(SkGet(self, sk_hit), 0)) ColumnStrike(self, other);
    SkHitCycle(self, 3);
    game::weapons::WpWater(self, other);
    if (Ge(SkGet(self, bv_y), SkOf(self, obj_gauge, sk_yy) + 360 + 128)) game::weapons::WpDestroy(self, other);
}
