// The two boss arenas of stage 3 and their cameras: the beast's in "t",
// where she is held facing left while four roars count down and the camera
// slides to the arena before the beast and its walls appear; and the sword
// boss's in "H", where she is walked up to the sleeping boss, which wakes,
// speaks (once a save) and closes its arena. While either boss or the sword
// boss's defeat wants the camera, the camera stays between her and it.
// Completion lasts in save_temp: 236 the beast made, 237 the sword fight
// begun.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage03_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage03_arenas {
using namespace game::scripts;
using namespace game::stage03;

game::Var appearance_wake("appearance_wake"), appearance("appearance"), camera_x("camera_x");

constexpr double kBeastTrigger = 2192, kBeastCamera = 2112, kCameraSlide = 4;
constexpr double kRoar = 113;
constexpr double kSwordCentre = 12800, kSwordTrigger = 12672;
// The story value of a sword fight already begun once.
constexpr double kSwordFightSeen = 10;

void BeastEntry(Ev& e) {
    if (SlotSet(kBeastArenaSlot) || !InCell(e, "t") || !Le(PlayerX(e), kBeastTrigger)) return;
    if (Eq(e[ivent_bool00a], 0)) {
        e[ivent_bool00a] = 1;
        BlockInput(e);
        e.of(obj_scroll)[scroll_mode] = 1;
        e.of(obj_player)[player_dir] = -1;
        return;
    }
    e[ivent_bool00b] += 1;
    const double count = e[ivent_bool00b];
    if (Eq(count, 1)) Music("1");
    if (Eq(count, 40) || Eq(count, 80) || Eq(count, 120) || Eq(count, 160)) PlaySound(e, kRoar);
    if (Eq(count, 200)) {
        e.create(1600, 1336, 500, obj_NSenemy_0_130a);
        e.of(obj_gauge)[boss_mode] = 1;
        ArenaWalls(e, 1312, 2528, 1968);
        SetSlot(kBeastArenaSlot, "1");
    }
    if (Lt(count, 200) && Gt(e.of(obj_scroll)[v_scrollx], kBeastCamera))
        e.of(obj_scroll)[v_scrollx] -= kCameraSlide;
}

// While the beast wants the camera it stays a third of the way from her to
// the beast's aim, and she is held inside the arena.
void BeastCamera(Ev& e) {
    if (!Exists(e.self, obj_NSenemy_0_130a) || !WantsCamera(e, obj_NSenemy_0_130a)) return;
    e.of(obj_scroll)[v_scrollx] = (e.of(obj_NSenemy_0_130a)[camera_x] + 2 * PlayerX(e)) / 3;
    e.of(obj_scroll)[wall_mode] = 1;
}

void SwordEntry(Ev& e) {
    if (SlotSet(kSwordArenaSlot) || !InCell(e, "H")) return;
    if (Eq(e[ivent_bool18c], 0)) {
        e.create(kSwordCentre, 2784, 300, obj_NSenemy_0_140);
        BlockInput(e);
        e[ivent_bool18c] = 1;
        Music("1");
    }
    if (Eq(e[ivent_bool18c], 1) && Lt(PlayerX(e), kSwordTrigger)) Press(e, v_button_right);
    if (!Ge(PlayerX(e), kSwordTrigger) || !Exists(e.self, obj_NSenemy_0_140)) return;
    e.of(obj_NSenemy_0_140)[appearance_wake] = 1;
    // A boss whose entrance has not begun has no appearance yet.
    const int32_t boss = FirstOf(e, obj_NSenemy_0_140);
    if (!HasVariable(e.self, boss, "appearance") || !e.of(obj_NSenemy_0_140)[appearance]) return;
    if (!Eq(global[notsave], kSwordFightSeen) && Eq(e[ivent_bool18c], 1)) {
        OpenMessage(e, "#s45");
        e[ivent_bool18c] = 2;
        Music("ivent02");
    }
    if (Eq(global[notsave], kSwordFightSeen) || MessageEnded(e, "#s45")) {
        SetSlot(kSwordArenaSlot, "1");
        ArenaWalls(e, 12192, 13408, 2736);
        BlockInput(e, 0);
        Music("boss00");
        e.of(obj_gauge)[boss_mode] = 1;
        global[notsave] = kSwordFightSeen;
    }
}

} // namespace game::stages::stage03_arenas

namespace game::stage03 {

void BeastArena(Ev& e) {
    using namespace game::stages::stage03_arenas;
    BeastEntry(e);
    BeastCamera(e);
}

void SwordArena(Ev& e) {
    using namespace game::stages::stage03_arenas;
    SwordEntry(e);
    BossCamera(e, obj_NSenemy_0_140, bv_x, CameraElse::Heroine);
    BossCamera(e, obj_NSdestroy_0_140, scroll_x, CameraElse::Boss);
}

} // namespace game::stage03
