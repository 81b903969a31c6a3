// The stage-0 story scenes the controller runs: the opening, the first
// meeting with the stranger, the mentor scene, the shop keeper's first
// appearance (the stages' shared meeting), the mid-boss trigger, the boss gate and the boss
// introduction. Each is a counter or state in the controller's ivent flags;
// its completion lasts in save_temp (210 opening, 215 mid-boss, 216 gate,
// 217 purchases, 218 meeting, 220 mentor).
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage00_story {
using namespace game::scripts;
using namespace game::stage00;

constexpr double kMessageSound = 86;
constexpr double kBossSound = 193;
// The boss gate's point.
constexpr double kGateX = 11520;

// The scene moves through phases told apart by what still exists: nothing is counted while the
// dice object lives, then the bokashi object is told to wake on each step until it is gone, and
// then ivent_bool00 counts the cues up to 360. The slot set there makes later calls return at
// once.
void Opening(Ev& e) {
    if (SlotSet(kOpeningSlot)) return;
    if (Eq(e[room_count], 1)) {
        e.create(ViewX(e), ViewY(e), -3000, obj_story_dice_ob);
        e.create(ViewX(e), ViewY(e), 50, obj_stage00_bokashi_ob);
        e.of(obj_player_vision)[sprite_anim] = 149;
        // The negative value lets SpiritClamp hold her at the ledge and keeps FirstMeeting from
        // starting until attribute is 0 or more.
        global[attribute] = -1;
        e[ivent_bool00a] = 1;
        BlockInput(e);
    }
    if (e[ivent_bool00a]) {
        // This count runs beside the phases below, even while the dice object lives, so the music
        // cue at 120 does not wait for them.
        e[ivent_bool00b] += 1;
        if (Eq(e[ivent_bool00b], 120)) {
            Music("ivent01");
            e.of(obj_audio_task)[fade_in] = 4;
        }
    }
    if (!Gt(e[room_count], 1)) return;
    // Repeated on each step until the slot is set. In the last step the release at 360 comes after
    // this call, so the order of the two matters.
    BlockInput(e);
    if (Exists(e.self, obj_story_dice_ob)) return;
    if (Exists(e.self, obj_stage00_bokashi_ob)) {
        e.of(obj_stage00_bokashi_ob)[wakeup] = 1;
        return;
    }
    // The count stands still while a text box is open, so reading time does not use up the gaps
    // between cues.
    if (!Exists(e.self, obj_textbox)) e[ivent_bool00] += 1;
    const double count = e[ivent_bool00];
    if (Eq(count, 100)) e.of(obj_player_vision)[sprite_anim] = 151;
    if (Eq(count, 250)) OpenMessage(e, "#s00");
    if (Eq(count, 300)) e.of(obj_player_vision)[sprite_anim] = 155;
    if (Eq(count, 350)) OpenMessage(e, "#s01");
    if (Eq(count, 360)) {
        BlockInput(e, 0);
        SetSlot(kOpeningSlot, "1");
        Music("bgm00");
        HelpPages(e, {"0000", "0001", "0002", "0100", "0101", "0102"});
    }
}

// The stranger appears in "a", waits for her and leaves once spoken to;
// the scene ends in "d" (clearing a walker a step from the view) or "b".
void FirstMeeting(Ev& e) {
    // ivent_bool19a holds the state: 0 stranger not placed, 1 placed but transparent, 2 counting
    // towards the message, 3 message opened, 4 finished.
    if (SlotSet(kMeetingSlot) || !Ge(global[attribute], 0)) return;
    if (InCell(e, "a")) {
        if (Eq(e[ivent_bool19a], 0)) {
            if (!Exists(e.self, obj_stage00_dolm_ivent)) {
                const int32_t d = e.create(5152, 1344, 110, obj_stage00_dolm_ivent);
                e.of(d)[bv_image_xscale] = -1;
                e.of(d)[bv_image_alpha] = 0;
                e[ivent_bool19a] = 1;
            }
        } else {
            if (Eq(e[ivent_bool19a], 1) && Gt(PlayerX(e), 4930)) {
                BlockInput(e);
                e[ivent_bool19a] = 2;
            }
            // Steps with ground_D other than 0 are not counted, so the message comes after ninety
            // counted steps, not ninety steps after the input block.
            if (Eq(e[ivent_bool19a], 2) && Eq(e.of(obj_player)[ground_D], 0)) {
                e[ivent_bool19c] += 1;
                const double c = e[ivent_bool19c];
                if (Eq(c, 1)) {
                    e.of(obj_stage00_dolm_ivent)[bv_image_alpha] = 1;
                    NoiseBurst(e);
                    Music("4");
                }
                // A ten-step window to turn her round: the press is repeated while player_dir is
                // -1 and stops as soon as it changes.
                if (Ge(c, 30) && Lt(c, 40) && Eq(e.of(obj_player)[player_dir], -1)) Press(e, v_button_right);
                if (Eq(c, 90)) {
                    OpenMessage(e, "#s08");
                    e[ivent_bool19a] = 3;
                    PlaySound(e, kMessageSound);
                }
            }
            if (Eq(e[ivent_bool19a], 3)) {
                if (MessageEnded(e, "#s08")) {
                    BlockInput(e, 0);
                    e[ivent_bool19b] = 1;
                }
                // Zero means the message has not ended yet. Input is already free during this
                // count, so she can leave the cell before it reaches 60.
                if (Gt(e[ivent_bool19b], 0)) {
                    e[ivent_bool19b] += 1;
                    if (Eq(e[ivent_bool19b], 60)) {
                        Music("bgm00");
                        if (Exists(e.self, obj_stage00_dolm_ivent)) e.of(obj_stage00_dolm_ivent)[run] = 1;
                    }
                }
            }
        }
    }
    // Leaving "a" in an earlier state finishes nothing. From state 3 the stranger is removed
    // whether or not it has started to run, and the state stays 3 until one of the two endings
    // below is reached.
    if (!Eq(e[ivent_bool19a], 3) || InCell(e, "a")) return;
    e.call(fn_instance_destroy, obj_stage00_dolm_ivent);
    if (InCell(e, "d")) {
        if (Ge(PlayerX(e), 6430)) {
            OpenMessage(e, "#s09");
            SetSlot(kMeetingSlot, "1");
            e[ivent_bool19a] = 4;
        }
        const int32_t walker = InView(e, obj_NSenemy_0_000);
        if (walker != kNoOne) e.call(fn_instance_destroy, walker);
    }
    if (InCell(e, "b")) {
        SetSlot(kMeetingSlot, "1");
        e[ivent_bool19a] = 4;
    }
}

// ivent_bool23a holds the state: 1 approach and first message, 2 mentor leaving, 3 second message,
// 4 finished. Input is blocked on entering and released when the second message ends.
void MentorScene(Ev& e) {
    if (SlotSet(kMentorSlot) || !SlotSet(kRockSwitchSlot) || !InCell(e, "o")) return;
    if (Eq(e[ivent_bool23a], 0)) {
        e[ivent_bool23a] = 1;
        BlockInput(e);
        Music("1");
        const int32_t m = e.create(7200, 2048, 150, obj_ex_mentor00);
        e.of(m)[bv_image_xscale] = -1;
        e.of(m)[bv_image_alpha] = 0;
    }
    if (Eq(e[ivent_bool23a], 1)) {
        // The clock runs while she is at 7520 or less, 320 from the mentor at 7200; further right
        // she is moved left by pressing the button for her.
        if (Le(PlayerX(e), 7520)) {
            e[ivent_bool23b] += 1;
            const double c = e[ivent_bool23b];
            if (Eq(c, 1)) {
                e.of(obj_ex_mentor00)[bv_image_alpha] = 1;
                NoiseBurst(e);
                Music("4");
            }
            if (Eq(c, 90)) {
                OpenMessage(e, "#s12");
                Music("ivent03");
            }
        } else {
            Press(e, v_button_left);
        }
        if (MessageEnded(e, "#s12")) {
            if (Exists(e.self, obj_ex_mentor00)) {
                e.of(obj_ex_mentor00)[run_mode] = 1;
                e.of(obj_ex_mentor00)[bv_image_xscale] = 1;
            }
            e[ivent_bool23a] = 2;
            Music("1");
        }
    }
    // The mentor starts at 7200, so it must cover more than 192 to the left before it is removed
    // and the second message opens.
    if (Eq(e[ivent_bool23a], 2) && Exists(e.self, obj_ex_mentor00) && Lt(e.of(obj_ex_mentor00)[bv_x], 7008)) {
        e.call(fn_instance_destroy, obj_ex_mentor00);
        e[ivent_bool23a] = 3;
        OpenMessage(e, "#s13");
    }
    if (Eq(e[ivent_bool23a], 3) && MessageEnded(e, "#s13")) {
        BlockInput(e, 0);
        e[ivent_bool23a] = 4;
        SetSlot(kMentorSlot, "1");
        Music("bgm00");
    }
}

// She triggers this at 5760, halfway between the walls at 5152 and 6368, with the boss placed near
// the right one. The slot is set when the boss is placed, not when it is beaten, so a set slot
// does not mean victory.
void MidBoss(Ev& e) {
    if (SlotSet(kMidBossSlot) || !InCell(e, "F") || !Ge(PlayerX(e), 5760) ||
        Exists(e.self, obj_NSenemy_0_010))
        return;
    e.create(6288, 4456, 300, obj_NSenemy_0_010);
    BlockInput(e);
    SetSlot(kMidBossSlot, "1");
    ArenaWalls(e, 5152, 6368, 4208);
    Music("1");
}

// The thresholds are offsets from kGateX, the midpoint of the walls at 10912 and 12128: the clock
// starts at 11264, the stranger runs from 11360 and the gate closes at 11536.
void BossGate(Ev& e) {
    if (SlotSet(kGateSlot) || !InCell(e, "r") || Eq(global[notsave], 2)) return;
    if (!Exists(e.self, obj_stage00_dolm_ivent)) {
        const int32_t d = e.create(11552, 2080, 110, obj_stage00_dolm_ivent);
        e.of(d)[bv_image_xscale] = -1;
        e.of(d)[bv_image_alpha] = 0;
    }
    if (Ge(PlayerX(e), kGateX - 320 + 64)) {
        e[ivent_bool18d] += 1;
        const double c = e[ivent_bool18d];
        if (Eq(c, 1)) {
            e.of(obj_stage00_dolm_ivent)[bv_image_alpha] = 1;
            NoiseBurst(e);
            Music("4");
            BlockInput(e);
        }
        if (Ge(c, 30) && Lt(c, 40) && Eq(e.of(obj_player)[player_dir], -1)) Press(e, v_button_right);
        if (Eq(c, 90) && Eq(e[ivent_bool18c], 0)) {
            e[ivent_bool18c] = 1;
            OpenMessage(e, "#s08");
            BlockInput(e);
            Music("4");
            PlaySound(e, kMessageSound);
        }
    }
    if (Ge(PlayerX(e), kGateX - 160) && Exists(e.self, obj_stage00_dolm_ivent))
        e.of(obj_stage00_dolm_ivent)[run] = 1;
    if (Exists(e.self, obj_stage00_dolm_ivent)) e.of(obj_stage00_dolm_ivent)[bv_image_xscale] = -1;
    if (MessageEnded(e, "#s08")) {
        e[ivent_bool18c] = 2;
        BlockInput(e);
    }
    // ivent_bool18c is 0 before the message, 1 once it opens and 2 once it ends. Input is still
    // blocked at 2, so the pressed button carries her to 11536.
    if (Eq(e[ivent_bool18c], 2) && Lt(PlayerX(e), kGateX + 32 - 16)) Press(e, v_button_right);
    // Position alone decides this, without a test of the message. The slot makes the next call
    // return early, so the introduction's clock is not put back to 1.
    if (Ge(PlayerX(e), kGateX + 32 - 16)) {
        BlockInput(e);
        Music("1");
        SetSlot(kGateSlot, "1");
        ArenaWalls(e, 10912, 12128, 2064);
        e[ivent_bool18a] = 1;
    }
}

void BossIntroduction(Ev& e) {
    if (!Gt(e[ivent_bool18a], 0)) return;
    // The clock waits while she has ground_D other than 0 or a text box is open.
    if (Eq(e.of(obj_player)[ground_D], 0) && !Exists(e.self, obj_textbox)) e[ivent_bool18a] += 1;
    const double c = e[ivent_bool18a];
    // A waiting clock can stay at 4 for several steps; the existence test prevents a second boss.
    if (Eq(c, 4) && !Exists(e.self, obj_NSenemy_0_020)) {
        const int32_t boss = e.create(11600, 2080, 300, obj_NSenemy_0_020);
        e.of(boss)[sprite_anim] = 515;
        e.of(obj_gauge)[flash_effect] = 1;
        e.call(fn_instance_destroy, obj_stage00_dolm_ivent);
        PlaySound(e, kBossSound);
    }
    if (Eq(c, 20)) {
        Press(e, v_button07);
        e.of(obj_player)[ivent_action] = 1;
        Music("ivent02");
    }
    if (Eq(c, 40)) e.of(NoiseBurst(e))[noiz_mode] = 1;
    if (!Eq(global[notsave], 2) && Eq(c, 110)) {
        OpenMessage(e, "#s05");
        Music("ivent02");
    }
    if (Eq(c, 120)) {
        BlockInput(e, 0);
        Music("boss00");
        e.of(obj_gauge)[boss_mode] = 1;
        // BossGate also returns early on this value, so it stays off once the fight has begun.
        global[notsave] = 2;
    }
}

} // namespace game::stages::stage00_story

namespace game::stage00 {

// Completion leaves the count at 361 in the same step, so it passes the 400 that the first
// tutorial waits for forty steps later. If the slot was set before this controller counted, the
// count is below 360 and stays there.
void OpeningEvent(Ev& e) {
    using namespace game::stages::stage00_story;
    Opening(e);
    // The opening's clock runs on for the first tutorial.
    if (SlotSet(kOpeningSlot) && Ge(e[ivent_bool00], 360)) e[ivent_bool00] += 1;
}

void MeetingsAndMidBoss(Ev& e) {
    using namespace game::stages::stage00_story;
    FirstMeeting(e);
    MentorScene(e);
    ShopKeeper(e, {kPurchaseSlot, 5, "1000000000", "0000000000"});
    MidBoss(e);
}

// The gate comes first so that the clock it sets to 1 is already raised to 2 in the same step if
// she has ground_D at 0 and no box is open.
void BossGateAndIntroduction(Ev& e) {
    using namespace game::stages::stage00_story;
    BossGate(e);
    BossIntroduction(e);
}

} // namespace game::stage00
