// The stage-2 story scenes the controller runs: the two encounters with the
// hooded boss (cell "E" low in the stage, cell "V" at the top), each with
// its camera lock, the boss's arrival, her turn, the message and the
// arena; and the villains' scene in "A" once she has been through "B",
// with the item they leave her. Each is a counter or state in the
// controller's ivent flags; its completion lasts in save_temp (233 and 234
// the encounters, 238 the villains) and in the story number notsave.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_surfaces.h"
#include "game/stages/stage02_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage02_story {
using namespace game::scripts;
using namespace game::stage02;

game::Var x_set_left("x_set_left"), x_set_right("x_set_right"), medusa_surf("medusa_surf");

constexpr double kVillainHandsOver = 705;
constexpr double kVillainLeaving = 920;
constexpr double kSecondVillainTakesOver = 535;
// Where the camera eases to for the villains' scene.
constexpr double kVillainCamera = 3680;

// One encounter with the hooded boss; "V" also gives the boss its arena.
struct Encounter {
    int32_t slot;
    const char* cell;
    const VarCell& armed;
    const VarCell& counter;
    double trigger;
    double bossX, bossY;
    bool arena;
    double left, right, bottom;
    const char* message;
    double story;
    double wallLeft, wallRight, wallY;
};

const Encounter kEncounterE{
    kEncounterESlot, "E", ivent_bool00a, ivent_bool00g, 1920, 1840, 3168, false, 0, 0, 0,
    "#s30",          5,   1312,          2528,          3120};
const Encounter kEncounterV{
    kEncounterVSlot, "V", ivent_bool01a, ivent_bool01g, 3840, 3760, 640, true, 3296, 4384, 672,
    "#s37",          7,   3232,          4448,          624};

// She is stopped at the trigger with the camera on the arena; standing, the
// count brings the boss (1), turns her to it (20), shows the message the
// first time (90) and then opens the fight behind the arena walls.
void RunEncounter(Ev& e, const Encounter& n) {
    if (SlotSet(n.slot) || !InCell(e, n.cell)) return;
    if (Eq(e[n.armed], 0)) {
        if (Le(PlayerX(e), n.trigger)) {
            e[n.armed] = 1;
            BlockInput(e);
            e.of(obj_scroll)[scroll_mode] = 1;
            e.of(obj_scroll)[v_scrollx] = n.trigger;
        }
        return;
    }
    if (Eq(e.of(obj_player)[ground_D], 0)) e[n.counter] += 1;
    const double count = e[n.counter];
    if (Eq(count, 1)) {
        Music("4");
        NoiseBurst(e);
        const int32_t boss = e.create(n.bossX, n.bossY, 110, obj_NSenemy_0_110);
        e.of(boss)[bv_image_xscale] = -1;
        if (n.arena) {
            e.of(boss)[x_set_left] = n.left;
            e.of(boss)[x_set_right] = n.right;
            e.of(boss)[y_set_bottom] = n.bottom;
        }
    }
    if (Eq(count, 20)) {
        e.of(obj_player)[player_dir] = -1;
        Press(e, v_button07);
        e.of(obj_player)[ivent_action] = 1;
        Music("ivent02");
    }
    if (Eq(count, 90) && Lt(global[notsave], n.story)) OpenMessage(e, n.message);
    if (Gt(count, 90) && (MessageEnded(e, n.message) || !Lt(global[notsave], n.story))) {
        e.of(obj_gauge)[boss_mode] = 1;
        Music("boss00");
        e.of(obj_scroll)[scroll_mode] = 1;
        BlockInput(e, 0);
        e.of(e.create(n.wallLeft, n.wallY, 100, obj_boss_brock_ob))[bv_image_xscale] = -1;
        e.create(n.wallRight, n.wallY, 100, obj_boss_brock_ob);
        SetSlot(n.slot, "1");
        if (Lt(global[notsave], n.story)) global[notsave] = n.story;
        e[n.armed] = 0;
    }
}

// The first villain's picture while it hands over the item or steps back.
void VillainFrame(Ev& e) {
    if (Exists(e.self, obj_ex_villain00)) e.of(obj_ex_villain00)[bv_image_index] = e[ivent_bool02f];
}

// After the talk the first villain hands her an item, the second takes
// over, the first steps back and, after "#s36", leaves.
void Handover(Ev& e) {
    if (MessageEnded(e, "#s34") && Exists(e.self, obj_ex_villain00))
        e.of(obj_ex_villain00)[bv_sprite_index] = kVillainHandsOver;
    if (Exists(e.self, obj_ex_villain00) && Eq(e.of(obj_ex_villain00)[bv_sprite_index], kVillainHandsOver)) {
        if (Eq(e[ivent_bool02e], 0) && Lt(e[ivent_bool02f], 5)) {
            e[ivent_bool02f] += 0.2;
            VillainFrame(e);
        }
        e[ivent_bool02d] += 1;
        if (Eq(e[ivent_bool02d], 40))
            e.create(e.of(obj_ex_villain00)[bv_x] - 29, e.of(obj_ex_villain00)[bv_y] - 16, 0,
                     obj_ivent_item_00);
    }
    if (Exists(e.self, obj_ex_villain01) &&
        Eq(e.of(obj_ex_villain01)[bv_sprite_index], kSecondVillainTakesOver))
        e[ivent_bool02e] = 1;
    if (!Eq(e[ivent_bool02e], 1)) return;
    if (Gt(e[ivent_bool02f], 1)) {
        e[ivent_bool02f] -= 0.2;
        VillainFrame(e);
        return;
    }
    e[ivent_bool02g] += 1;
    const double count = e[ivent_bool02g];
    if (Eq(count, 60)) OpenMessage(e, "#s36");
    if (!Gt(count, 60)) return;
    if (MessageEnded(e, "#s36") && Exists(e.self, obj_ex_villain00))
        e.of(obj_ex_villain00)[bv_sprite_index] = kVillainLeaving;
    if (!Exists(e.self, obj_ex_villain00)) {
        SetSlot(kVillainSlot, "1");
        BlockInput(e, 0);
        e.of(obj_scroll)[scroll_mode] = 0;
        Music("bgm02");
    }
}

} // namespace game::stages::stage02_story

namespace game::stage02 {

void EncounterE(Ev& e) {
    using namespace game::stages::stage02_story;
    RunEncounter(e, kEncounterE);
}

void EncounterV(Ev& e) {
    using namespace game::stages::stage02_story;
    RunEncounter(e, kEncounterV);
}

// The villains wait in "A" for her to have come through "B"; the serpents
// of the cell give way to them.
void VillainScene(Ev& e) {
    using namespace game::stages::stage02_story;
    if (SlotSet(kVillainSlot)) return;
    if (InCell(e, "B")) e[ivent_bool02a] = 1;
    if (!Eq(e[ivent_bool02a], 1) || !InCell(e, "A")) return;
    if (Exists(e.self, obj_NSenemy_0_083)) {
        game::enemies::EnemyFreeSurfaces(e, obj_NSenemy_0_083, medusa_surf);
        e.call(fn_instance_destroy, obj_NSenemy_0_083);
    }
    if (Eq(e[ivent_bool02b], 0)) {
        if (Lt(PlayerX(e), 4160)) {
            Music("1");
            BlockInput(e);
            e[ivent_bool02b] = 1;
            e.of(e.create(3600, 3872, 120, obj_ex_villain01))[bv_image_xscale] = -1;
            e.create(3760, 3872, 120, obj_ex_villain00);
        }
        return;
    }
    e[ivent_bool02c] += 1;
    e.of(obj_scroll)[scroll_mode] = 1;
    if (Gt(e.of(obj_scroll)[v_scrollx], kVillainCamera))
        e.of(obj_scroll)[v_scrollx] += (kVillainCamera - e.of(obj_scroll)[v_scrollx]) * 0.1;
    if (Eq(e[ivent_bool02c], 60)) {
        OpenMessage(e, "#s34");
        Music("ivent02");
    }
    if (Gt(e[ivent_bool02c], 60)) Handover(e);
}

} // namespace game::stage02
