// The villain's two scenes of stage 3. In "f" the camera holds while the
// puppet stands by the path; she walks up, the villain runs into the
// puppet, they speak, the puppet reacts twice, the villain leaves, and
// after a black-out she speaks once more. At the camera's map square
// (14, 9) the villain shows herself again for one message. Completion
// lasts in save_temp (239 the scene in "f", 243 the second one); an
// unfinished scene starts again from its beginning in the next visit.
//
// Must stay true: the villain is made whenever the first message has ended
// and she stands at x 5850 or more without one (not only on her way
// there), and its sprite is read only while it exists.
#include "engine/ScriptObjects/CInstance.h"
#include "game/stages/stage03_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage03_story {
using namespace game::scripts;
using namespace game::stage03;

constexpr double kPuppetX = 6096, kPuppetY = 3168;
constexpr double kCameraX = 6080;
constexpr double kFirstStop = 5792, kVillainCall = 5850, kSecondStop = 5936, kLastStop = 6032;
constexpr double kVillainArrived = 925, kVillainTurns = 926;
constexpr double kPuppetFirst = 912, kPuppetSecond = 913;
constexpr double kKneel = 224, kStand = 17;
constexpr double kKneelSound = 2;
// The black-out of the closing scene: 240 steps to black, 200 held, 240
// back (5/12 of a percent a step).
constexpr double kFadeStep = 0.41666666666666674;
constexpr double kSecondX = 7824, kSecondY = 2016, kSecondWalkLimit = 8176;

void SetSprite(Ev& e, int32_t object, double sprite) {
    if (!Exists(e.self, object)) return;
    e.of(object)[bv_sprite_index] = sprite;
    e.of(object)[bv_image_index] = 0;
}

// The villain runs in from the right.
void CallVillain(Ev& e) {
    e.of(e.create(6416, 3072, 120, obj_ex_villain01))[ivent_mode] = 1;
}

// After the villain has gone: she steps to her place, kneels, the screen
// goes black and comes back, and she speaks.
void Closing(Ev& e, double x) {
    if (MessageEnded(e, "#s41") && Exists(e.self, obj_ex_villain01)) {
        e.of(obj_ex_villain01)[ivent_cate] = 2;
        Music("1");
    }
    if (Exists(e.self, obj_ex_villain01)) return;
    if (Lt(x, kLastStop)) {
        Press(e, v_button_right);
        return;
    }
    if (Eq(e[ivent_bool01h], 0)) {
        e[ivent_bool01h] = 1;
        return;
    }
    e[ivent_bool01i] += 1;
    const double count = e[ivent_bool01i];
    if (Eq(count, 120)) e.of(obj_player_vision)[sprite_anim] = kKneel;
    if (Eq(count, 140)) PlaySound(e, kKneelSound);
    if (Ge(count, 160) && Lt(count, 400)) e[blackcount] += kFadeStep;
    if (Ge(count, 600) && Lt(count, 840)) {
        e[blackcount] -= kFadeStep;
        e.of(obj_player_vision)[sprite_anim] = kStand;
    }
    if (Eq(count, 840)) OpenMessage(e, "#s42");
    if (Ge(count, 840) && MessageEnded(e, "#s42")) {
        SetSlot(kVillainSlot, "1");
        BlockInput(e, 0);
        e.of(obj_scroll)[scroll_mode] = 0;
        Music("bgm03");
    }
}

// The villain has arrived: the second message, then the puppet's two
// reactions and the villain's turn, the third message and the closing.
void Meeting(Ev& e, double x) {
    if (Eq(e[ivent_bool01d], 0)) {
        if (Exists(e.self, obj_ex_villain01) &&
            Eq(e.of(obj_ex_villain01)[bv_sprite_index], kVillainArrived)) {
            OpenMessage(e, "#s08");
            e[ivent_bool01d] = 1;
            Music("4");
        }
    }
    if (e[ivent_bool01d] && MessageEnded(e, "#s08") && Eq(e[ivent_bool01e], 0)) e[ivent_bool01e] = 1;
    if (!e[ivent_bool01e]) return;
    e[ivent_bool01f] += 1;
    const double count = e[ivent_bool01f];
    if (Eq(count, 60)) {
        Music("ivent02");
        SetSprite(e, obj_stage03_dolm_ivent, kPuppetFirst);
    }
    if (Eq(count, 65)) SetSprite(e, obj_ex_villain01, kVillainTurns);
    if (Eq(count, 120)) SetSprite(e, obj_stage03_dolm_ivent, kPuppetSecond);
    if (Eq(count, 180)) OpenMessage(e, "#s41");
    if (Gt(count, 180)) Closing(e, x);
}

} // namespace game::stages::stage03_story

namespace game::stage03 {

void VillainInF(Ev& e) {
    using namespace game::stages::stage03_story;
    if (SlotSet(kVillainSlot) || !InCell(e, "f")) return;
    if (Exists(e.self, obj_NSenemy_0_150)) e.call(fn_instance_destroy, obj_NSenemy_0_150);
    if (Eq(e[ivent_bool01a], 0)) {
        e.create(kPuppetX, kPuppetY, 110, obj_stage03_dolm_ivent);
        e[ivent_bool01a] = 1;
        BlockInput(e);
        e.of(obj_scroll)[scroll_mode] = 1;
        e.of(obj_scroll)[v_scrollx] = kCameraX;
        return;
    }
    const double x = PlayerX(e);
    if (Lt(x, kFirstStop)) {
        Press(e, v_button_right);
        return;
    }
    if (Eq(e[ivent_bool01b], 0)) {
        e[ivent_bool01b] = 1;
        OpenMessage(e, "#s40");
        Music("4");
        e.of(obj_player)[player_dir] = 1;
        return;
    }
    if (MessageEnded(e, "#s40") && Eq(e[ivent_bool01c], 0)) e[ivent_bool01c] = 1;
    if (!e[ivent_bool01c]) return;
    if (Lt(x, kSecondStop)) Press(e, v_button_right);
    if (Ge(x, kVillainCall) && !Exists(e.self, obj_ex_villain01) && Eq(e[ivent_bool01d], 0)) CallVillain(e);
    if (Ge(x, kSecondStop)) Meeting(e, x);
}

void VillainAgain(Ev& e) {
    using namespace game::stages::stage03_story;
    if (SlotSet(kSecondVillainSlot) || !Exists(e.self, obj_scroll)) return;
    if (!Eq(e.of(obj_scroll)[map_point_x], 14) || !Eq(e.of(obj_scroll)[map_point_y], 9)) return;
    if (Eq(e[ivent_bool02a], 0)) {
        e.of(e.create(kSecondX, kSecondY, 400, obj_ex_villain01))[ivent_mode] = 2;
        BlockInput(e);
        e.of(obj_scroll)[scroll_mode] = 1;
        e[ivent_bool02a] = 1;
        return;
    }
    if (Gt(PlayerX(e), kSecondWalkLimit)) {
        Press(e, v_button_left);
        return;
    }
    e[ivent_bool02b] += 1;
    const double count = e[ivent_bool02b];
    if (Eq(count, 1)) OpenMessage(e, "#s47");
    if (Eq(count, 30) && Exists(e.self, obj_ex_villain01)) e.of(obj_ex_villain01)[ivent_cate] = 1;
    if (MessageEnded(e, "#s47")) {
        if (Exists(e.self, obj_ex_villain01)) e.of(obj_ex_villain01)[ivent_cate] = 1;
        SetSlot(kSecondVillainSlot, "1");
        BlockInput(e, 0);
        e.of(obj_scroll)[scroll_mode] = 0;
    }
}

} // namespace game::stage03
