// The common enemy frame (see enemy_frame.h). Each step is the game's
// statements in their order, on the calling enemy's variables.
#include "game/enemies/common/enemy_frame.h"

#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::enemy_frame {

using namespace game::scripts;

// Builds an enemy's combat record at creation, then turns changes in it into step-by-step
// reactions, death and drawing. EnemyFrameStep is the driver: it runs depth, red bar, death,
// flash, shake and the gates in a fixed order, then hands control to the rule's callbacks. The
// steps pass no results between them except their gate answers; they share the instance's own
// variables, so the record has to be set before the first Step. The after-image rings are filled
// by EnemyTrailPush and read back by EnemyTrailDraw, and both must agree on which sixth ring is in
// use.
constexpr double kWhite = 16777215;
// The view every enemy measures itself against.
constexpr double kViewWidth = 640, kViewHeight = 360;

// instance_create_depth at the enemy's origin: the new instance's id.
int32_t CreateHere(Ev& e, double depth, int32_t object) {
    return e.create(e[bv_x], e[bv_y], depth, object);
}

// The record's values from `enemy_hp` to `enemy_hp_temp`, in the order the
// frames set them.
void RecordValues(Ev& e, const EnemyRecordValues& v, bool withName) {
    e[enemy_hp] = v.hp;
    if (v.kind) e[enemy_id] = *v.kind;
    e[enemy_atk] = v.atk;
    e[experience] = v.experience;
    if (v.category) e[damage_category][5] = 0;
    // With `withName` false a name in the values is ignored, which is how EnemyRecordReduced
    // leaves `enemy_name` alone.
    if (withName && v.name != nullptr) e[enemy_name] = Text(v.name);
    // The random draw happens only when a range is given. Giving one to an enemy that had none
    // shifts the random numbers of everything created after it.
    if (v.mp) e[enemy_mp] = random_range(e, v.mp->low, v.mp->high);
    e[invincible] = v.invincible;
    e[attri_array] = game::ArrayLiteral(
        {v.attri[0], v.attri[1], v.attri[2], v.attri[3], v.attri[4], v.attri[5], v.attri[6]});
    e[attri_number] = v.attribute;
    // Copied last from the variable itself, so it starts equal to the `enemy_hp` set above.
    e[enemy_hp_temp] = e[enemy_hp];
}

// The camera of view 0.
ScriptValue Camera(Ev& e) {
    return e[bv_view_camera][0];
}

// The body's draw_sprite_ext, white and opaque.
void DrawBody(Ev& e) {
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x] + e[dmage_shockwave], e[bv_y],
           e[bv_image_xscale], e[bv_image_yscale], e[bv_image_angle], kWhite, 1);
}

// Pairs a ring with the built-in variable it records. Both are pointers to variable names, not to
// values, so one table serves any instance.
struct TrailRing {
    const VarCell* ring;
    const VarCell* source;
};

// The rings of a trail in the order they are pushed; the sixth last.
int32_t TrailRings(EnemyTrailSixth sixth, TrailRing (&rings)[6]) {
    // Fills `rings` and returns how many entries are in use. With no sixth ring, rings[5] is left
    // unset, so callers must loop to the returned count and not to 6.
    rings[0] = {&afterarray_index, &bv_sprite_index};
    rings[1] = {&afterarray_image, &bv_image_index};
    rings[2] = {&afterarray_x, &bv_x};
    rings[3] = {&afterarray_y, &bv_y};
    rings[4] = {&afterarray_xscale, &bv_image_xscale};
    if (sixth == EnemyTrailSixth::None) return 5;
    rings[5] = sixth == EnemyTrailSixth::YScale ? TrailRing{&afterarray_yscale, &bv_image_yscale}
                                                : TrailRing{&afterarray_angle, &bv_image_angle};
    return 6;
}

} // namespace game::enemies::enemy_frame

namespace game::enemies {

// --- Create ---------------------------------------------------------------------------------

void EnemyRecord(Ev& e, const EnemyRecordValues& values) {
    using namespace game::enemies::enemy_frame;
    RecordValues(e, values, true);
    if (values.redBar) {
        // All three start level with the full health, so the first EnemyRedBar sees no loss and
        // the bar stays still until a hit.
        e[enemy_hp_red] = e[enemy_hp];
        e[enemy_red_temp] = e[enemy_hp];
        e[enemy_hp_red_count] = 0;
    }
    e[damage_flash] = 0;
    e[flash_count] = 0;
    e[dmage_shockwave] = 0;
    e[shockwave_count] = 0;
    e[bv_image_blend] = kWhite;
    if (values.terrain) EnemyCollisionTiles(e);
}

// Leaves the variables of the red bar, flash and shake unset. A caller that runs EnemyRedBar,
// EnemyHitFlash or EnemyHitShake on such an instance has to set them itself.
void EnemyRecordReduced(Ev& e, const EnemyRecordValues& values) {
    using namespace game::enemies::enemy_frame;
    RecordValues(e, values, false);
    if (values.terrain) EnemyCollisionTiles(e);
}

void EnemyCollisionTiles(Ev& e) {
    using namespace game::enemies::enemy_frame;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "collision_map");
}

double EnemySeeded(Ev& e, double n) {
    using namespace game::enemies::enemy_frame;
    // Only the sum seeds the pattern, so enemies at (100, 50) and (90, 60) both use 150 and get
    // the same result for the same n. Call it before the enemy moves, or the seed changes.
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
    // The existence test comes first, so a room without an input_task counts as not held and
    // `ignore_A` is not read.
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
    case EnemyDepthRule::AboveVision:
        e[bv_depth] = e.of(obj_player_vision)[bv_depth] + 1;
        break;
    }
}

// `enemy_red_temp` follows health downwards only, and a drop below it restarts the wait. The step
// that notices the hit already uses one of the 60 counts. With health falling from 10 to 6, the
// red value stays at 10 for 60 steps, then goes to 9.6, 9.24 and so on, nearing 6 by ever smaller
// amounts.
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
    const int32_t bomb = CreateHere(e, 0, obj_bomb_maker);
    if (explosion == EnemyExplosion::Big) e.of(bomb)[is_big] = 1;
    // The lines after this, and EnemyDeathDrops after the return, still read the enemy's variables
    // and position. That works because the destroyed instance stays readable until its event ends.
    e.call(fn_instance_destroy);
    e.of(obj_audio_task)[loop_audio_15] = 1;
    e.script(vsl_Script_window_shake, 3);
    // The same variable name is used twice: the global one is the running total, the instance's
    // one is the reward of this enemy.
    global[experience] = global[experience] + e[experience];
    return true;
}

void EnemyStatusMarker(Ev& e) {
    using namespace game::enemies::enemy_frame;
    CreateHere(e, -500, obj_mini_status);
}

void EnemyOrbs(Ev& e, double value, double coins) {
    using namespace game::enemies::enemy_frame;
    e.script(vsl_Script_cube_create, value, coins, e[bv_x], e[bv_y]);
}

void EnemySwordDrop(Ev& e, double count, double n) {
    using namespace game::enemies::enemy_frame;
    const double owned = Num(e.call(fn_array_length_1d, global[extra_array_B]));
    // Below three swords the drop is made without asking item_drop_random, so `n` matters only
    // from the third sword on.
    if (Lt(owned, 3)) {
        e.script(vsl_Script_enemy_item_drop, "sword", count);
    } else {
        EnemyItemDrop(e, "sword", count, n);
    }
}

void EnemyItemDrop(Ev& e, const char* kind, double count, double n) {
    using namespace game::enemies::enemy_frame;
    // The player is read with no existence test, so a caller must run this while a player exists.
    const ScriptValue kills = e.of(obj_player)[enemy_des_count];
    if (Truthy(e.script(vsl_Script_item_drop_random, kills, n)))
        e.script(vsl_Script_enemy_item_drop, Text(kind), count);
}

bool EnemyLingeringDeath(Ev& e, EnemySection firstStep, double length, bool clearFlash) {
    using namespace game::enemies::enemy_frame;
    if (!Le(e[enemy_hp], 0)) return false;
    e[invincible] = 2;
    if (clearFlash) e[damage_flash] = 0;
    const double step = e[des_count] + 1;
    // `des_count` has to be 0 when dying begins. The explosion, sound and experience hang on the
    // value being exactly 1, which is what grants them once although this runs on every dying
    // step.
    e[des_count] = step;
    if (Eq(step, 1)) {
        CreateHere(e, 0, obj_bomb_maker);
        e.of(obj_audio_task)[loop_audio_15] = 1;
        e.script(vsl_Script_window_shake, 3);
        global[experience] = global[experience] + e[experience];
        if (firstStep != nullptr) firstStep(e);
    }
    if (Ge(step, 30)) {
        // A small counter inside the longer one. If `des_loop` starts at 0, it reaches 3 at steps
        // 32, 35, 38 and so on, and the shakes fall there, while the sound below is requested on
        // each step from 30.
        const double loop = e[des_loop] + 1;
        e[des_loop] = loop;
        if (Ge(loop, 3)) {
            e[des_loop] = 0;
            e.script(vsl_Script_window_shake, 1);
        }
        e.of(obj_audio_task)[loop_audio_16] = 1;
    }
    if (Ge(step, length)) e.call(fn_instance_destroy, e[bv_id], 1);
    return true;
}

void EnemyHitFlash(Ev& e) {
    using namespace game::enemies::enemy_frame;
    // Counting and clearing share a step, so the sixth count also puts the flash out. A further
    // hit during the flash does not reset `flash_count`, so it does not lengthen the flash.
    if (e[damage_flash]) e[flash_count] += 1;
    if (Ge(e[flash_count], 6)) {
        e[flash_count] = 0;
        e[damage_flash] = 0;
    }
}

void EnemyHitShake(Ev& e) {
    using namespace game::enemies::enemy_frame;
    // The count also runs on at rest, so a new kick is usually turned in the first step that sees
    // it. Resetting to -1 makes the next step count 0 and the one after 1, hence a turn every
    // second step. A kick of 4 gives -3.2, -3.2, 2.56, 2.56, -2.048, -2.048, 1.6384, which keeps
    // EnemyHitStop answering true for six steps.
    const double count = e[shockwave_count] + 1;
    e[shockwave_count] = count;
    double kick = e[dmage_shockwave];
    if (Ge(count, 1) && !Eq(kick, 0)) {
        kick = -(kick * 0.8);
        e[dmage_shockwave] = kick;
        e[shockwave_count] = -1;
    }
    // Without this cut-off the kick would keep shrinking and changing side without settling at
    // exactly 0.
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
    // Creates the variable on first use, since the record does not set it; the read below would
    // otherwise meet an unset variable. Here -1 means that nothing is parked.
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
    const ScriptValue camera = Camera(e);
    const double vx = Num(e.call(fn_camera_get_view_x, camera));
    const double vy = Num(e.call(fn_camera_get_view_y, camera));
    const double x = e[bv_x], y = e[bv_y];
    // Only the vertical range is widened by `on`. Between this box and the larger one below,
    // `frame_on` keeps its value, so an enemy at the edge does not flicker between awake and
    // asleep. With the view at x 0, an enemy wakes left of 640 but falls asleep only past 960.
    if (Lt(vx, x) && Lt(x, vx + kViewWidth) && Lt(vy - window.on, y) && Lt(y, vy + kViewHeight + window.on))
        e[frame_on] = 1;
    if (window.heldBy != nullptr && !Eq(e[*window.heldBy], 0)) return;
    const bool near = Le(vx - 320, x) && Le(x, vx + kViewWidth + 320) && Le(vy - window.off, y) &&
                      Le(y, vy + kViewHeight + window.off);
    // This runs after the waking test and wins over it, so a window needs `off` at least as large
    // as `on`; otherwise an enemy in the band between them would be woken and put back to sleep in
    // the same step.
    if (!near) e[frame_on] = 0;
}

void EnemyMagicRecovery(Ev& e) {
    using namespace game::enemies::enemy_frame;
    const double mp = e[enemy_mp];
    // The test comes before the addition, so the last step can end a fraction above 4.
    if (Lt(mp, 4)) e[enemy_mp] = mp + 0.001;
}

// --- the whole Step --------------------------------------------------------------------------

void EnemyDeathDrops(Ev& e, const EnemyDeathRule& death) {
    using namespace game::enemies::enemy_frame;
    if (death.marker == EnemyMarker::BeforeOrbs) EnemyStatusMarker(e);
    EnemyOrbs(e, death.orbs, death.coins);
    if (death.marker == EnemyMarker::AfterOrbs) EnemyStatusMarker(e);
    if (death.own != nullptr) death.own(e);
    const EnemyDrop& drop = death.drop;
    if (drop.kind == nullptr) return;
    // `swordsFirst` drops swords whatever `kind` says, but `kind` must still be set, because a
    // null one has already returned above.
    if (drop.swordsFirst) {
        EnemySwordDrop(e, drop.count, drop.every);
    } else {
        EnemyItemDrop(e, drop.kind, drop.count, drop.every);
    }
}

void EnemyFrameStep(Event& e, const EnemyFrameRule& rule) {
    using namespace game::enemies::enemy_frame;
    if (EnemyPauseGates(e)) return;
    e.line(1);
    EnemyDepth(e, rule.depth, rule.depthValue);
    EnemyRedBar(e);
    e.line(2);
    if (EnemyDeath(e, rule.death.explosion)) EnemyDeathDrops(e, rule.death);
    e.line(3);
    if (rule.flash != nullptr) {
        // The rule's section replaces the usual call, so it has to run EnemyHitFlash itself or the
        // flash would not be cleared here.
        rule.flash(e);
    } else {
        EnemyHitFlash(e);
    }
    EnemyHitShake(e);
    if (rule.hitStop && EnemyHitStop(e)) return;
    // The answer is dropped on purpose of the rule: the stop affects the animation but the
    // behaviour still runs.
    if (rule.hitHold) EnemyHitStop(e);
    if (EnemyTimeGate(e)) return;
    if (rule.offScreen && EnemyOffScreen(e)) return;
    if (rule.latch) {
        EnemyActivation(e, rule.window);
        // Placed between the latch and the sleep test, so it overrides a clearing made in this
        // same step and the enemy does not miss a step of behaviour.
        if (rule.keptAwakeBy != nullptr && e[*rule.keptAwakeBy]) e[frame_on] = 1;
        if (rule.sleeps && Eq(e[frame_on], 0)) return;
    }
    e.line(4);
    // Called without a null test, unlike `flash` and `after`, so each rule must supply a
    // behaviour.
    rule.behaviour(e);
    if (rule.after == nullptr) return;
    e.line(5);
    rule.after(e);
}

// --- after-images ------------------------------------------------------------------------------

void EnemyTrailPush(Ev& e, double length, EnemyTrailSixth sixth) {
    using namespace game::enemies::enemy_frame;
    TrailRing rings[6];
    const int32_t count = TrailRings(sixth, rings);
    for (int32_t i = 0; i < count; ++i) {
        // The shift must come before entry 0 is written, or the previous newest value would be
        // lost. All rings are pushed in the same call with the same length, which keeps one index
        // pointing at one moment in each of them.
        e[*rings[i].ring] = e.script(vsl_Script_array_shift, e[*rings[i].ring], 0, length);
        e[*rings[i].ring][0] = e[*rings[i].source];
    }
}

void EnemyTrailDraw(Ev& e, const EnemyTrailCopies& copies) {
    using namespace game::enemies::enemy_frame;
    constexpr double kAlpha[3] = {0.25, 0.5, 0.75};
    const VarCell& guard = copies.guard != nullptr ? *copies.guard : afterarray_x;
    std::optional<double> only = copies.onlySprite;
    // When both filters are given, the variable's sprite replaces the fixed one.
    if (copies.onlySpriteOf != nullptr) only = double(e[*copies.onlySpriteOf]);
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t k = copies.at[i];
        // One ring's length stands for all of them. Index 12 needs 13 entries, so a trail pushed
        // with a length below 12 does not show its oldest copy. Alpha goes with the slot, so a
        // young trail begins with the copy at index 4 at 0.75.
        if (!Gt(Num(e.call(fn_array_length_1d, e[guard])), k)) continue;
        const ScriptValue sprite = e[afterarray_index][k];
        if (only && !Eq(Num(sprite), *only)) continue;
        const bool yscale = copies.sixth == EnemyTrailSixth::YScale;
        const bool angle = copies.sixth == EnemyTrailSixth::Angle;
        const game::Value ys = yscale ? game::Value(e[afterarray_yscale][k]) : game::Value(1);
        const game::Value turn = angle ? game::Value(e[afterarray_angle][k]) : game::Value(0);
        e.call(fn_draw_sprite_ext, sprite, e[afterarray_image][k], e[afterarray_x][k], e[afterarray_y][k],
               e[afterarray_xscale][k], ys, turn, copies.colour, kAlpha[i]);
    }
}

void EnemyTrailClear(Ev& e) {
    using namespace game::enemies::enemy_frame;
    for (const VarCell* ring :
         {&afterarray_index, &afterarray_image, &afterarray_x, &afterarray_y, &afterarray_xscale})
        e[*ring] = 0;
}

void EnemyAfterImage(Ev& e, double every) {
    using namespace game::enemies::enemy_frame;
    const double count = e[zanzou_count] + 1;
    e[zanzou_count] = count;
    if (!Ge(count, every)) return;
    e[zanzou_count] = 0;
    const int32_t copy = e.create(e[bv_x], e[bv_y], e[bv_depth] + 20, obj_after_effect_enemy);
    // Set after the creation, so these values replace whatever the copy's own Create gave it.
    for (const VarCell* v : {&bv_sprite_index, &bv_image_index, &bv_image_xscale, &bv_image_yscale})
        e.of(copy)[*v] = e[*v];
}

// --- Draw ------------------------------------------------------------------------------------------

void EnemyDrawBody(Ev& e) {
    using namespace game::enemies::enemy_frame;
    DrawBody(e);
    EnemyFlashPass(e, DrawBody);
}

void EnemyFlashPass(Ev& e, EnemySection again) {
    using namespace game::enemies::enemy_frame;
    if (!e[damage_flash]) return;
    e.call(fn_gpu_set_fog, 1, kWhite, 0, 1);
    again(e);
    // Fog is a state of the whole renderer; left on, it would turn everything drawn afterwards
    // white.
    e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
}

bool EnemyDraw(Ev& e) {
    using namespace game::enemies::enemy_frame;
    if (EnemyOffScreen(e, 128, 128)) return false;
    EnemyDrawBody(e);
    return true;
}

bool EnemyDraw(Ev& e, const EnemyTrailCopies& copies) {
    using namespace game::enemies::enemy_frame;
    if (EnemyOffScreen(e, 128, 128)) return false;
    // The copies go first so that the body covers them. The test above looks at the enemy alone,
    // so its trail vanishes with it even where copies would still be in view.
    EnemyTrailDraw(e, copies);
    EnemyDrawBody(e);
    return true;
}

} // namespace game::enemies
