// The items' test room: the effects' room (EffectFixture.h: the generated
// game with the inert heroine, input manager, audio manager, status display
// and camera, the view at the room's origin) with what the items read on
// top: the stage controller's step counter, and the weapon-get panel, the
// message window and the villain standing inert, so that a test sees what
// an item sets on them. Sounds go through the audio stand-ins; the item
// drawing calls are logged.
//
//   class MyItem : public ItemTest {};
//   TEST_F(MyItem, Bobs) {
//       CInstance* p = Pickup(obj_NSitem_0_20, 100, 100, 21);
//       game.Frame();
//       EXPECT_EQ(Calls("draw_sprite_ext").size(), 1u);
//   }
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../GameTestValues.h"
#include "../effects/EffectFixture.h"
#include "game/system/game_values.h"

class ItemTest : public EffectTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        for (const char* name : {"stage_task", "get_a_weapon_ob", "textbox", "ex_villain01"})
            game.Inert(name);
        game.LogCalls({"draw_sprite_ext", "draw_sprite_part_ext", "draw_self", "draw_line_width",
                       "draw_line_width_color", "draw_sprite", "show_debug_message"});
        PrepareItems();
    }
    virtual void PrepareItems() {}

    void SetUp() override {
        EffectTest::SetUp();
        if (HasFatalFailure()) return;
        stage = Make(obj_stage_task, 0, 0);
        Put(stage, "count", 100);
    }

public:
    // An instance made as a creator makes it (EffectTest::Make), remembered
    // by id so that a test may ask after it once it is gone.
    CInstance* Make(int32_t object, double x, double y, double depth = 0) {
        CInstance* made = EffectTest::Make(object, x, y, depth);
        if (made != nullptr) m_ids[made] = made->id;
        return made;
    }
    using EffectTest::Alive;
    bool Alive(const CInstance* made) {
        const auto found = m_ids.find(made);
        return found != m_ids.end() && Alive(found->second);
    }
    // A pick-up as room start places it: its Create, then the creation
    // code's number.
    CInstance* Pickup(int32_t object, double x, double y, double number) {
        CInstance* made = Make(object, x, y);
        if (made != nullptr) Put(made, "item_number", number);
        return made;
    }
    // The heroine standing with her chest over (x, y): her origin 32 below.
    void HeroineOver(double x, double y) { PlayerAt(x, y + 32); }
    // A global array of texts.
    void GlobalTexts(const char* name, const std::vector<std::string>& texts) {
        ScriptValue array = B("array_create", {vsl::Real(0)});
        for (size_t i = 0; i < texts.size(); ++i) {
            const ScriptValue text = vsl::Text(texts[i].c_str());
            ScriptValue_SetIndexed(&array, &text, static_cast<int32_t>(i));
        }
        game.SetGlobal(name, array);
    }
    std::string GlobalText(const char* name, int32_t index = -1) {
        return gametest::TextOf(game.GetGlobal(name, index));
    }
    double Global(const char* name, int32_t index = -1) { return Num(game.GetGlobal(name, index)); }
    // The sounds played since the last look, as "audio_play_sound(n,...)".
    std::vector<std::string> Sounds() { return game.TakeCalls("audio_play_sound"); }
    // The instances of an object created since the instance log was
    // turned on.
    int32_t Created(const char* object) { return Logged(object, true); }

protected:
    CInstance* stage = nullptr;

private:
    std::map<const CInstance*, int32_t> m_ids;
};
