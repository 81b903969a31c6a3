// NSenemy_0_035a, a segment of the chain creature ("nekomata"): an
// invisible target on the head's path (NSenemy_0_035 moves it and keeps
// its hit points). A hit on it makes the whole drawn creature flash and
// shake; after the head's death the segments burst one after another from
// front to back. A segment no head claimed removes itself.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k035aBurst = 421;

game::Var e035a_not_damage_counter("not_damage_counter"), e035a_master_ob("master_ob"),
    e035a_serial_number("serial_number");

double E035a(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}

bool E035aHeadExists(CInstance* self, CInstance* other) {
    return Truthy(Call(self, other, fn_instance_exists, Get(self, e035a_master_ob)));
}

// Without hit points and without a head: segment n bursts in its
// (5 + 5n)-th such step, with a shake of 2.
void E035aBurst(CInstance* self, CInstance* other) {
    if (!Le(E035a(self, en_enemy_hp), 0) || E035aHeadExists(self, other)) return;
    const double count = E035a(self, en_des_count) + 1;
    Set(self, en_des_count, Real(count));
    if (!Ge(count, 5 + 5 * E035a(self, e035a_serial_number))) return;
    const int32_t effect = IdOf(Call(self, other, fn_instance_create_depth, Get(self, bv_x), Get(self, bv_y), Real(0),
                                     Real(obj_total_effect_ob)));
    SetOf(effect, bv_sprite_index, Real(k035aBurst));
    game::RunScript(vsl_Script_window_shake, self, other, Real(2));
    Call(self, other, fn_instance_destroy);
}

// A hit on the segment shakes and flashes the head, unless the head is
// already swinging or flashing.
void E035aForward(CInstance* self, CInstance* other) {
    const int32_t head = IdOf(Get(self, e035a_master_ob));
    const double kick = E035a(self, en_dmage_shockwave);
    if (!Eq(kick, 0) && E035aHeadExists(self, other) && Eq(Num(GetOf(self, head, en_dmage_shockwave)), 0))
        SetOf(head, en_dmage_shockwave, Real(kick));
    if (Truthy(Get(self, en_damage_flash)) && E035aHeadExists(self, other) &&
        !Truthy(GetOf(self, head, en_damage_flash)))
        SetOf(head, en_damage_flash, Real(1));
}

} // namespace

// The combat record without the red bar (250 hit points; the second
// attribute's entry fixed by the place, which is the head's), then the
// segment's own: no damage numbers of its own, unclaimed, first place.
void vsl_Object_NSenemy_0_035a_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_035a_Create_0");
    EnemyRecord(self, other,
                {.hp = 250, .kind = 2, .atk = 28, .experience = 0, .name = "nekomata", .mp = EnemyRange{10, 15},
                 .attri = {5, 3 + EnemySeeded(self, other, 2.9), 5, 5, 5, 5, 5}, .redBar = false});
    frame.Line(1);
    Set(self, e035a_not_damage_counter, Real(1));
    Set(self, e035a_master_ob, Real(-1));
    Set(self, e035a_serial_number, Real(0));
    Set(self, en_des_count, Real(0));
}

// The gates, depth 0, the burst, the flash and shake, the time-stop and
// off-screen gates, then the forwarding to the head and the removal of an
// unclaimed segment.
void vsl_Object_NSenemy_0_035a_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_035a_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::Fixed, 0);
    E035aBurst(self, other);
    frame.Line(2);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    frame.Line(3);
    E035aForward(self, other);
    if (Eq(E035a(self, e035a_master_ob), -1)) Call(self, other, fn_instance_destroy);
}

// Nothing: the head draws the whole body.
void vsl_Object_NSenemy_0_035a_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_035a_Draw_0");
}

// Nothing: the segment's Destroy is empty.
void vsl_Object_NSenemy_0_035a_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_035a_Destroy_0");
}

// Only the inherited event.
void vsl_Object_NSenemy_0_035a_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_035a_PreCreate_0");
    EnemyPreCreate(self, other);
}
