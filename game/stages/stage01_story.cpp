// The stage-1 story scenes the controller runs: the twin bosses' arena in
// "I", the mentor's visit in "I" once she has three extra actions, the
// villain and the dragon's arrival in "F" with the camera on the dragon.
// Each is a counter or state in the controller's ivent flags; its
// completion lasts in save_temp (224 twin arena, 225 mentor, 226 dragon).
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage01_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage01_story {
using namespace game::scripts;
using namespace game::stage01;

// Plays the scripted scenes one step at a time. A scene latches a flag when its trigger is met,
// then adds one to a counter and acts when the counter equals a set number, so a counter that
// moved by more than one would skip cues. The saved slot closes a scene: TwinBosses sets its slot
// at the trigger and finishes on its flag, while the other two set theirs at the end. All of them
// steer the same camera fields of obj_scroll, and DragonCamera takes over once VillainAndDragon
// has created the dragon.
game::Var line_mode("line_mode"), run_mode("run_mode"), volume_1038("volume_1038");

constexpr double kTwinReleaseSound = 191;
constexpr double kSurprisedPose = 206;
constexpr double kVillainLeaving = 920;

} // namespace game::stages::stage01_story

namespace game::stage01 {

void TwinBosses(Ev& e) {
    using namespace game::stages::stage01_story;
    if (InCell(e, "I") && !SlotSet(kTwinArenaSlot)) {
        if (!Exists(e.self, obj_NSenemy_0_050)) e.create(6248, 3416, 400, obj_NSenemy_0_050);
        if (!Exists(e.self, obj_NSenemy_0_060)) e.create(6552, 3416, 400, obj_NSenemy_0_060);
        // 6400 is the midpoint between the bosses' starting places, 6248 and 6552. Setting the
        // slot shuts the enclosing block, so the walls, music and input block come once, and
        // ivent_bool00a carries the scene on from here.
        if (Lt(PlayerX(e), 6400)) {
            SetSlot(kTwinArenaSlot, "1");
            ArenaWalls(e, 5792, 7008, 3472);
            Music("1");
            BlockInput(e);
            e[ivent_bool00a] = 1;
        }
    }
    if (!Eq(e[ivent_bool00a], 1)) return;
    // The count stands still while a textbox exists, so a message on screen holds back the start
    // of the fight at 180.
    if (!Exists(e.self, obj_textbox)) e[ivent_bool00b] += 1;
    const double count = e[ivent_bool00b];
    if (Eq(count, 30)) {
        if (Exists(e.self, obj_NSenemy_0_050)) {
            e.of(obj_boss_kaze_par_ob)[line_mode] = 0;
            e.of(obj_NSenemy_0_050)[line_mode] = 0;
            PlaySound(e, kTwinReleaseSound);
        }
        if (Exists(e.self, obj_NSenemy_0_060)) {
            e.of(obj_boss_fire_par_ob)[line_mode] = 0;
            e.of(obj_NSenemy_0_060)[line_mode] = 0;
        }
        e.of(obj_player_vision)[sprite_anim] = kSurprisedPose;
    }
    if (Eq(count, 170) && !Eq(global[notsave], 3)) {
        OpenMessage(e, "#s17");
        Music("ivent02");
    }
    if (Eq(count, 180)) {
        global[notsave] = 3;
        BlockInput(e, 0);
        e.of(obj_gauge)[boss_mode] = 1;
        Music("boss00");
    }
    if (Exists(e.self, obj_NSenemy_0_050) && Exists(e.self, obj_NSenemy_0_060)) {
        e.of(obj_scroll)[wall_mode] = 1;
        e.of(obj_scroll)[scroll_mode] = 1;
        // The camera aims halfway between her and the bosses' midpoint: with the bosses at 6248
        // and 6552 and her at 6300, that is 6350. Once either boss is gone, this block stops
        // steering.
        const double between = (e.of(obj_NSenemy_0_050)[bv_x] + e.of(obj_NSenemy_0_060)[bv_x]) / 2;
        e.of(obj_scroll)[v_scrollx] = (between + PlayerX(e)) / 2;
    }
}

void Mentor(Ev& e) {
    using namespace game::stages::stage01_story;
    if (!InCell(e, "I") || SlotSet(kMentorSlot) || !Ge(global[exaction], 3)) return;
    // Tested on every step, not just at the start, so the scene advances only while she is at 6240
    // or beyond and still short of 6400.
    if (!Ge(PlayerX(e), 6240) || !Lt(PlayerX(e), 6400)) return;
    if (Eq(e[ivent_bool01a], 0)) {
        Music("4");
        e[ivent_bool01a] = 1;
        e.of(obj_scroll)[scroll_mode] = 1;
        e.of(obj_scroll)[v_scrollx] = 6400;
        BlockInput(e);
    } else {
        // The mentor appears at 6560, to the right of the whole trigger range, so she is turned
        // right if she faces left.
        if (Eq(e.of(obj_player)[player_dir], -1)) Press(e, v_button_right);
        e[ivent_bool01b] += 1;
        const double count = e[ivent_bool01b];
        if (Eq(count, 1)) {
            NoiseBurst(e);
            e.create(6560, 3520, 110, obj_ex_mentor01);
        }
        if (Eq(count, 90)) {
            Music("ivent03");
            OpenMessage(e, "#s20");
        }
        if (MessageEnded(e, "#s20")) e[ivent_bool01c] = 1;
    }
    if (!Eq(e[ivent_bool01c], 1)) return;
    e[ivent_bool01d] += 1;
    const double after = e[ivent_bool01d];
    if (Eq(after, 10)) e.of(obj_ex_mentor01)[bv_image_xscale] = -1;
    if (Eq(after, 20)) e.of(obj_ex_mentor01)[run_mode] = 1;
    if (Eq(after, 170)) {
        e.of(obj_scroll)[scroll_mode] = 0;
        BlockInput(e, 0);
        Music("bgm01");
        e.call(fn_instance_destroy, obj_ex_mentor01);
        // ivent_bool01c stays 1, so it is this slot that ends the scene, through the early return
        // at the top.
        SetSlot(kMentorSlot, "1");
    }
}

void VillainAndDragon(Ev& e) {
    using namespace game::stages::stage01_story;
    if (!InCell(e, "F") || SlotSet(kDragonSlot)) return;
    // A latch: walking back past 1280 does not call the scene off.
    if (Lt(PlayerX(e), 1280)) e[ivent_bool02a] = 1;
    if (Eq(e[ivent_bool02a], 1)) {
        e[ivent_bool02b] += 1;
        if (Eq(e[ivent_bool02b], 1)) {
            Music("1");
            e.of(obj_scroll)[scroll_mode] = 1;
            e.of(obj_scroll)[v_scrollx] = 1280;
            BlockInput(e);
            ArenaWalls(e, 672, 1888, 4560);
            // With notsave at 4 the villain's part is skipped and the rumble starts in this same
            // step.
            if (!Eq(global[notsave], 4))
                e[ivent_bool02f] = 1;
            else
                e[ivent_bool02c] = 1;
        }
    }
    if (Eq(e[ivent_bool02f], 1)) {
        e[ivent_bool02g] += 1;
        const double count = e[ivent_bool02g];
        if (Eq(count, 1)) {
            Music("4");
            NoiseBurst(e);
            e.of(e.create(1184, 4576, 110, obj_ex_villain00))[bv_image_xscale] = -1;
        }
        if (Eq(count, 20)) {
            e.of(obj_player)[player_dir] = -1;
            Press(e, v_button07);
            e.of(obj_player)[ivent_action] = 1;
            Music("ivent02");
        }
        if (Eq(count, 90)) OpenMessage(e, "#s19");
        if (Gt(count, 90)) {
            if (MessageEnded(e, "#s19") && Exists(e.self, obj_ex_villain00))
                e.of(obj_ex_villain00)[bv_sprite_index] = kVillainLeaving;
            // The leaving sprite doubles as the scene's state. She is pressed to the left from its
            // frame 10 while she is beyond 1280, and the villain's instance ceasing to exist is
            // the signal to go on.
            if (Exists(e.self, obj_ex_villain00)) {
                if (Eq(e.of(obj_ex_villain00)[bv_sprite_index], kVillainLeaving) &&
                    Ge(e.of(obj_ex_villain00)[bv_image_index], 10) && Gt(PlayerX(e), 1280))
                    Press(e, v_button_left);
            } else {
                e[ivent_bool02c] = 1;
                e[ivent_bool02f] = 0;
            }
        }
    }
    if (!Eq(e[ivent_bool02c], 1)) return;
    e[ivent_bool02d] += 1;
    const double rumble = e[ivent_bool02d];
    if (Ge(rumble, 10) && Lt(rumble, 120)) {
        e.of(obj_audio_task)[volume_1038] = 100;
        e[ivent_bool02e] += 1;
        if (Ge(e[ivent_bool02e], 1)) {
            // Restarting from -5 spaces the shakes six steps apart: from a counter of 0 they fall
            // at rumble 10, 16, 22 and so on up to 118.
            e[ivent_bool02e] = -5;
            e.script(vsl_Script_window_shake, 3);
        }
    }
    if (Eq(rumble, 120)) {
        e.create(1280, 4736, 700, obj_NSenemy_0_070);
        e.of(obj_player_vision)[sprite_anim] = kSurprisedPose;
        // From the next step this function returns at once.
        SetSlot(kDragonSlot, "1");
    }
}

// While the dragon is out the camera stays halfway between it and her,
// held inside the arena.
void DragonCamera(Ev& e) {
    using namespace game::stages::stage01_story;
    if (!Exists(e.self, obj_NSenemy_0_070)) return;
    // With the dragon at 1280 and her at 1100 the camera aims at 1190. scroll_mode is not set here
    // because the scene's opening step has already set it to 1.
    e.of(obj_scroll)[v_scrollx] = (e.of(obj_NSenemy_0_070)[bv_x] + PlayerX(e)) / 2;
    e.of(obj_scroll)[wall_mode] = 1;
}

} // namespace game::stage01
