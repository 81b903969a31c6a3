// The common enemy frame's pieces (see enemy_frame.h). Each is the
// statements of its piece in their order, on the calling enemy's variables.
#include "game/enemies/common/enemy_frame.h"

#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::enemy_frame {
using namespace game::scripts;
} // namespace game::enemies::enemy_frame

namespace game::enemies {

namespace {

constexpr double kFrameWhite = 16777215;
// The view every enemy measures itself against.
constexpr double kFrameViewWidth = 640, kFrameViewHeight = 360;

int32_t FrameCreate(Ev& e, double depth, int32_t object) {
    using namespace game::enemies::enemy_frame;
    return IdOf(e.call(fn_instance_create_depth, e[bv_x], e[bv_y], depth, object));
}

// The record's values from `enemy_hp` to `enemy_hp_temp`, in the order the
// frames set them.
void FrameRecordValues(Ev& e, const EnemyRecordValues& v, bool withName) {
    using namespace game::enemies::enemy_frame;
    e[enemy_hp] = v.hp;
    if (v.kind) e[enemy_id] = *v.kind;
    e[enemy_atk] = v.atk;
    e[experience] = v.experience;
    if (v.category) e[damage_category][5] = 0;
    if (withName && v.name != nullptr) e[enemy_name] = Text(v.name);
    if (v.mp) e[enemy_mp] = e.call(fn_random_range, v.mp->low, v.mp->high);
    e[invincible] = v.invincible;
    e[attri_array] =
        game::ArrayLiteral({Real(v.attri[0]), Real(v.attri[1]), Real(v.attri[2]), Real(v.attri[3]),
                            Real(v.attri[4]), Real(v.attri[5]), Real(v.attri[6])});
    e[attri_number] = v.attribute;
    e[enemy_hp_temp] = e[enemy_hp];
}

ScriptValue FrameCamera(Ev& e) {
    using namespace game::enemies::enemy_frame;
    return e[bv_view_camera][0];
}

// The body's draw_sprite_ext, white and opaque.
void FrameDrawBody(CInstance* self, CInstance* other) {
    using namespace game::enemies::enemy_frame;
    Ev e(self, other);
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x] + e[dmage_shockwave], e[bv_y],
           e[bv_image_xscale], e[bv_image_yscale], e[bv_image_angle], kFrameWhite, 1);
}

} // namespace

// --- Create ---------------------------------------------------------------------------------

void EnemyRecord(Ev& e, const EnemyRecordValues& values) {
    using namespace game::enemies::enemy_frame;
    FrameRecordValues(e, values, true);
    if (values.redBar) {
        e[enemy_hp_red] = e[enemy_hp];
        e[enemy_red_temp] = e[enemy_hp];
        e[enemy_hp_red_count] = 0;
    }
    e[damage_flash] = 0;
    e[flash_count] = 0;
    e[dmage_shockwave] = 0;
    e[shockwave_count] = 0;
    e[bv_image_blend] = kFrameWhite;
    if (values.terrain) EnemyCollisionTiles(e);
}

void EnemyRecordReduced(Ev& e, const EnemyRecordValues& values) {
    using namespace game::enemies::enemy_frame;
    FrameRecordValues(e, values, false);
    if (values.terrain) EnemyCollisionTiles(e);
}

void EnemyCollisionTiles(Ev& e) {
    using namespace game::enemies::enemy_frame;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
}

double EnemySeeded(Ev& e, double n) {
    using namespace game::enemies::enemy_frame;
    const double xy = e[bv_x] + e[bv_y];
    return std::floor(Num(e.script(vsl_Script_pattern_random, xy, n)));
}

void EnemyPreCreate(Ev& e) {
    using namespace game::enemies::enemy_frame;
    e.call(fn_event_inherited);
}

// --- Step ------------------------------------------------------------------------------------

bool EnemyPauseGates(Ev& e, EnemyGates gates) {
    using namespace game::enemies::enemy_frame;
    if (Truthy(e.script(vsl_Script_pause_code))) return true;
    if (gates == EnemyGates::PauseOnly) return false;
    return Exists(e.self, obj_input_task) && e.of(obj_input_task)[ignore_A];
}

void EnemyDepth(Ev& e, EnemyDepthRule rule, double value) {
    using namespace game::enemies::enemy_frame;
    switch (rule) {
    case EnemyDepthRule::PlayerPlus10:
        if (Exists(e.self, obj_player)) e[bv_depth] = e.of(obj_player)[bv_depth] + 10;
        break;
    case EnemyDepthRule::Fixed:
        e[bv_depth] = value;
        break;
    case EnemyDepthRule::FixedWhilePlayer:
        if (Exists(e.self, obj_player)) e[bv_depth] = value;
        break;
    case EnemyDepthRule::BelowVision:
        e[bv_depth] = e.of(obj_player_vision)[bv_depth] - 1;
        break;
    }
}

void EnemyRedBar(Ev& e) {
    using namespace game::enemies::enemy_frame;
    const double hp = e[enemy_hp];
    if (Gt(e[enemy_red_temp], hp)) {
        e[enemy_red_temp] = hp;
        e[enemy_hp_red_count] = 60;
    }
    const double wait = e[enemy_hp_red_count];
    if (Gt(wait, 0)) {
        e[enemy_hp_red_count] = wait - 1;
    } else {
        const double red = e[enemy_hp_red];
        if (Gt(red, hp)) e[enemy_hp_red] = red + (hp - red) * 0.1;
    }
}

bool EnemyDeath(Ev& e, EnemyExplosion explosion) {
    using namespace game::enemies::enemy_frame;
    if (!Le(e[enemy_hp], 0)) return false;
    const int32_t bomb = FrameCreate(e, 0, obj_bomb_maker);
    if (explosion == EnemyExplosion::Big) e.of(bomb)[is_big] = 1;
    e.call(fn_instance_destroy);
    e.of(obj_audio_task)[loop_audio_15] = 1;
    e.script(vsl_Script_window_shake, 3);
    global[experience] = global[experience] + e[experience];
    return true;
}

void EnemyStatusMarker(Ev& e) {
    using namespace game::enemies::enemy_frame;
    FrameCreate(e, -500, obj_mini_status);
}

void EnemyOrbs(Ev& e, double value, double coins) {
    using namespace game::enemies::enemy_frame;
    e.script(vsl_Script_cube_create, value, coins, e[bv_x], e[bv_y]);
}

void EnemySwordDrop(Ev& e, double count, double n) {
    using namespace game::enemies::enemy_frame;
    const double owned = Num(e.call(fn_array_length_1d, global[extra_array_B]));
    if (Lt(owned, 3)) {
        e.script(vsl_Script_enemy_item_drop, "sword", count);
    } else {
        EnemyItemDrop(e, "sword", count, n);
    }
}

void EnemyItemDrop(Ev& e, const char* kind, double count, double n) {
    using namespace game::enemies::enemy_frame;
    const ScriptValue kills = e.of(obj_player)[enemy_des_count];
    if (Truthy(e.script(vsl_Script_item_drop_random, kills, n)))
        e.script(vsl_Script_enemy_item_drop, Text(kind), count);
}

bool EnemyLingeringDeath(Ev& e, EnemyAction firstStep) {
    using namespace game::enemies::enemy_frame;
    if (!Le(e[enemy_hp], 0)) return false;
    e[invincible] = 2;
    const double step = e[des_count] + 1;
    e[des_count] = step;
    if (Eq(step, 1)) {
        FrameCreate(e, 0, obj_bomb_maker);
        e.of(obj_audio_task)[loop_audio_15] = 1;
        e.script(vsl_Script_window_shake, 3);
        global[experience] = global[experience] + e[experience];
        if (firstStep != nullptr) firstStep(e.self, e.other);
    }
    if (Ge(step, 30)) {
        const double loop = e[des_loop] + 1;
        e[des_loop] = loop;
        if (Ge(loop, 3)) {
            e[des_loop] = 0;
            e.script(vsl_Script_window_shake, 1);
        }
        e.of(obj_audio_task)[loop_audio_16] = 1;
    }
    if (Ge(step, 90)) e.call(fn_instance_destroy, e[bv_id], 1);
    return true;
}

void EnemyHitFlash(Ev& e) {
    using namespace game::enemies::enemy_frame;
    if (e[damage_flash]) e[flash_count] += 1;
    if (Ge(e[flash_count], 6)) {
        e[flash_count] = 0;
        e[damage_flash] = 0;
    }
}

void EnemyHitShake(Ev& e) {
    using namespace game::enemies::enemy_frame;
    const double count = e[shockwave_count] + 1;
    e[shockwave_count] = count;
    double kick = e[dmage_shockwave];
    if (Ge(count, 1) && !Eq(kick, 0)) {
        kick = -(kick * 0.8);
        e[dmage_shockwave] = kick;
        e[shockwave_count] = -1;
    }
    if (Lt(-0.1, kick) && Lt(kick, 0.1)) e[dmage_shockwave] = 0;
}

bool EnemyHitStop(Ev& e) {
    using namespace game::enemies::enemy_frame;
    const double kick = e[dmage_shockwave];
    if (Gt(kick, 1.8) || Lt(kick, -1.8)) {
        e[imgsp2] = e[bv_image_speed];
        e[bv_image_speed] = 0;
        return true;
    }
    if (!HasVariable(e.self, e.self->id, "imgsp2")) e[imgsp2] = -1;
    if (!Eq(e[imgsp2], -1)) {
        e[bv_image_speed] = e[imgsp2];
        e[imgsp2] = -1;
    }
    return false;
}

bool EnemyTimeGate(Ev& e) {
    using namespace game::enemies::enemy_frame;
    if (Truthy(e.script(vsl_Script_theworld))) return true;
    e.script(vsl_Script_slow_motion);
    return false;
}

bool EnemyOffScreen(Ev& e, double mx, double my) {
    using namespace game::enemies::enemy_frame;
    return Truthy(e.script(vsl_Script_frameout, mx, my));
}

void EnemyActivation(Ev& e, const EnemyWindow& window) {
    using namespace game::enemies::enemy_frame;
    const ScriptValue camera = FrameCamera(e);
    const double vx = Num(e.call(fn_camera_get_view_x, camera));
    const double vy = Num(e.call(fn_camera_get_view_y, camera));
    const double x = e[bv_x], y = e[bv_y];
    if (Lt(vx, x) && Lt(x, vx + kFrameViewWidth) && Lt(vy - window.on, y) &&
        Lt(y, vy + kFrameViewHeight + window.on))
        e[frame_on] = 1;
    if (window.heldBy != nullptr && !Eq(e[*window.heldBy], 0)) return;
    const bool near = Le(vx - 320, x) && Le(x, vx + kFrameViewWidth + 320) && Le(vy - window.off, y) &&
                      Le(y, vy + kFrameViewHeight + window.off);
    if (!near) e[frame_on] = 0;
}

void EnemyMagicRecovery(Ev& e) {
    using namespace game::enemies::enemy_frame;
    const double mp = e[enemy_mp];
    if (Lt(mp, 4)) e[enemy_mp] = mp + 0.001;
}

// --- after-images ------------------------------------------------------------------------------

namespace {

struct FrameTrailRing {
    const VarCell* ring;
    const VarCell* source;
};

// The rings of a trail in the order they are pushed; the sixth last.
int32_t FrameTrailRings(EnemyTrailSixth sixth, FrameTrailRing (&rings)[6]) {
    using namespace game::enemies::enemy_frame;
    rings[0] = {&afterarray_index, &bv_sprite_index};
    rings[1] = {&afterarray_image, &bv_image_index};
    rings[2] = {&afterarray_x, &bv_x};
    rings[3] = {&afterarray_y, &bv_y};
    rings[4] = {&afterarray_xscale, &bv_image_xscale};
    if (sixth == EnemyTrailSixth::None) return 5;
    rings[5] = sixth == EnemyTrailSixth::YScale ? FrameTrailRing{&afterarray_yscale, &bv_image_yscale}
                                                : FrameTrailRing{&afterarray_angle, &bv_image_angle};
    return 6;
}

} // namespace

void EnemyTrailPush(Ev& e, double length, EnemyTrailSixth sixth) {
    using namespace game::enemies::enemy_frame;
    FrameTrailRing rings[6];
    const int32_t count = FrameTrailRings(sixth, rings);
    for (int32_t i = 0; i < count; ++i) {
        e[*rings[i].ring] = e.script(vsl_Script_array_shift, e[*rings[i].ring], 0, length);
        e[*rings[i].ring][0] = e[*rings[i].source];
    }
}

void EnemyTrailDraw(Ev& e, const EnemyTrailCopies& copies) {
    using namespace game::enemies::enemy_frame;
    constexpr double kAlpha[3] = {0.25, 0.5, 0.75};
    const VarCell& guard = copies.guard != nullptr ? *copies.guard : afterarray_x;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t k = copies.at[i];
        if (!Gt(Num(e.call(fn_array_length_1d, e[guard])), k)) continue;
        const ScriptValue sprite = e[afterarray_index][k];
        if (copies.onlySprite && !Eq(Num(sprite), *copies.onlySprite)) continue;
        const bool yscale = copies.sixth == EnemyTrailSixth::YScale;
        const bool angle = copies.sixth == EnemyTrailSixth::Angle;
        e.call(fn_draw_sprite_ext, sprite, e[afterarray_image][k], e[afterarray_x][k], e[afterarray_y][k],
               e[afterarray_xscale][k], yscale ? e[afterarray_yscale][k].value() : Real(1),
               angle ? e[afterarray_angle][k].value() : Real(0), copies.colour, kAlpha[i]);
    }
}

void EnemyTrailClear(Ev& e) {
    using namespace game::enemies::enemy_frame;
    for (const VarCell* ring :
         {&afterarray_index, &afterarray_image, &afterarray_x, &afterarray_y, &afterarray_xscale})
        e[*ring] = 0;
}

// --- Draw ------------------------------------------------------------------------------------------

void EnemyDrawBody(Ev& e) {
    using namespace game::enemies::enemy_frame;
    FrameDrawBody(e.self, e.other);
    EnemyFlashPass(e, FrameDrawBody);
}

void EnemyFlashPass(Ev& e, EnemyAction again) {
    using namespace game::enemies::enemy_frame;
    if (!e[damage_flash]) return;
    e.call(fn_gpu_set_fog, 1, kFrameWhite, 0, 1);
    again(e.self, e.other);
    e.call(fn_gpu_set_fog, 0, kFrameWhite, 0, 0);
}

} // namespace game::enemies
