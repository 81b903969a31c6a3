// The shop's test room: the enemies' room (EnemyRoom.h: the generated game's
// boot room with its neighbours inert, the view at the room's origin and
// the status display's corner with it) but with the input manager running,
// so keys go through it as in play. The heroine holds weapon tables of the
// test's own (sword n: speed n % 4, attack 10 + n, price 100 + 10 n; bow
// n: speed n % 3, attack 5 + n, price 80 + 10 n), a keeper stands in the
// view (inert: the tests read what the shop tells him), the message
// window stands still, the texts are the English ones and the sounds are
// logged.
//
//   class MyShop : public ShopTest {};
//   TEST_F(MyShop, Buys) {
//       CInstance* shop = Open();
//       Ready(shop);
//       Key(kConfirm);
//   }
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "../GameTestValues.h"
#include "../enemies/EnemyRoom.h"
#include "../scripts/ScriptsFixture.h"
#include "game/system/game_values.h"

namespace shoptest {

constexpr int32_t kConfirm = 'Z', kCancel = 'X', kUp = 38, kDown = 40, kLeft = 37, kRight = 39;

class ShopTest : public ScriptsTest {
protected:
    void Prepare() override {
        for (const char* name :
             {"player", "player_vision", "audio_task", "gauge", "scroll", "textbox", "stage_task", "purchase_staff"})
            game.Inert(name);
        game.StandInAudio();
        PrepareShop();
    }
    // Before the load: what the test wants logged or drawn.
    virtual void PrepareShop() {}

    void SetUp() override {
        // The running input manager writes its bindings into "config.ini" of
        // the program's save area, which later tests of the program read at
        // their boot: the file is put back as it was after the test.
        const char* home = std::getenv("XDG_DATA_HOME");
        m_config = std::string(home ? home : ".") + "/Tarnwick/config.ini";
        std::ifstream before(m_config, std::ios::binary);
        m_hadConfig = before.good();
        if (m_hadConfig) m_configText.assign(std::istreambuf_iterator<char>(before), {});
        ScriptsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(EnemyRoomPlace(game, n));
        game.Set(n.input, "ignore_A", vsl::Real(1));
        // The English texts, as the boot screen loads them.
        game.SetGlobal("language", vsl::Real(1));
        for (CInstance* boot : game.InstancesOf("on_game"))
            vsl::CallScript(vsl_Script_load_text, boot, boot);
        ASSERT_GT(game::ArrayLength(game.GetGlobal("txt")), 0);
        game.SetGlobal("gold", vsl::Real(1000));
        for (int32_t slot = 130; slot <= 134; ++slot)
            game.SetGlobal("save_temp", vsl::Text("#"), slot);
        game.SetGlobal("save_temp", vsl::Text("0000000000"), 217);
        Owns({"=sword00"}, 0, {"=bow00"}, 0);
        game.SetGlobal("skill", game::ArrayLiteral({}));
        game.SetGlobal("skill_total", vsl::Real(0));
        game.SetGlobal("hp", vsl::Real(40));
        game.SetGlobal("hpup", vsl::Real(2));
        std::vector<ScriptValue> swords, bows;
        for (int32_t s = 0; s < 27; ++s)
            for (double v : {s % 4 * 1.0, 10.0 + s, 0.0, 100.0 + 10 * s, 0.0})
                swords.push_back(vsl::Real(v));
        for (int32_t b = 0; b < 20; ++b)
            for (double v : {b % 3 * 1.0, 5.0 + b, 80.0 + 10 * b})
                bows.push_back(vsl::Real(v));
        game.Set(n.player, "sword_array", Array(swords));
        game.Set(n.player, "bow_array", Array(bows));
        Equipped(0, 10, 0, 5);
        keeper = Make(obj_purchase_staff, 500, 300);
        game.Set(keeper, "purchase_exit", vsl::Real(0));
        game.calls.clear();
    }

    void TearDown() override {
        ScriptsTest::TearDown();
        if (m_hadConfig) {
            std::ofstream(m_config, std::ios::binary) << m_configText;
        } else {
            std::error_code ignored;
            std::filesystem::remove(m_config, ignored);
        }
    }

public:
    static ScriptValue Array(const std::vector<ScriptValue>& values) {
        ScriptValue out = game::ArrayLiteral({});
        for (size_t i = 0; i < values.size(); ++i)
            ScriptValue_SetIndexed(&out, &values[i], static_cast<int32_t>(i));
        return out;
    }
    static ScriptValue Keys(const std::vector<std::string>& keys) {
        std::vector<ScriptValue> values;
        for (const std::string& k : keys)
            values.push_back(vsl::Text(k.c_str()));
        return Array(values);
    }
    // The owned swords and bows and the equipped positions.
    void Owns(const std::vector<std::string>& swords, double equipB, const std::vector<std::string>& bows,
              double equipC) {
        game.SetGlobal("extra_array_B", Keys(swords));
        game.SetGlobal("extra_array_C", Keys(bows));
        game.SetGlobal("extra_equip_B", vsl::Real(equipB));
        game.SetGlobal("extra_equip_C", vsl::Real(equipC));
    }
    // The equipped weapons' speed and attack, as the heroine holds them.
    void Equipped(double swSpeed, double swAtk, double bwSpeed, double bwAtk) {
        game.Set(n.player, "sw_speed", vsl::Real(swSpeed));
        game.Set(n.player, "sw_atk", vsl::Real(swAtk));
        game.Set(n.player, "bw_speed", vsl::Real(bwSpeed));
        game.Set(n.player, "bw_atk", vsl::Real(bwAtk));
    }
    // The shop as the keeper makes it, at the status display's corner.
    CInstance* Open() {
        return Make(obj_purchase, Of(n.gauge, "xx"), Of(n.gauge, "yy"), -790);
    }
    CInstance* Make(int32_t object, double x, double y, double depth = 0) {
        const ScriptValue id =
            B("instance_create_depth", {vsl::Real(x), vsl::Real(y), vsl::Real(depth), vsl::Real(object)});
        CInstance* made = game.Find(game::scripts::IdOf(id));
        EXPECT_NE(made, nullptr);
        return made;
    }
    // Frames until the shop reads input (at most `limit`); the frames run.
    int32_t Ready(CInstance* shop, int32_t limit = 60) {
        for (int32_t i = 1; i <= limit; ++i) {
            game.Frame();
            if (Of(shop, "move_on") == 1 && Of(shop, "window_off") == 0) return i;
        }
        ADD_FAILURE() << "the shop never reads input";
        return -1;
    }
    // A key pressed for one frame and let go in the next; both run.
    void Key(int32_t key) {
        game.PressKey(key);
        game.Frames(2);
    }
    // Keys pressed together for one frame, which runs (they are let go
    // before the next).
    void Together(std::initializer_list<int32_t> keys) {
        for (int32_t key : keys)
            game.HoldKey(key, game.FrameCount(), game.FrameCount());
        game.Frame();
    }
    // The shop open on the buy list (or the sell list) with row `row` chosen.
    CInstance* OnList(bool buying, int32_t row) {
        CInstance* shop = Open();
        Ready(shop);
        if (!buying) Key(kRight);
        Key(kConfirm);
        Ready(shop);
        for (int32_t i = 0; i < row; ++i)
            Key(kDown);
        return shop;
    }
    double Of(CInstance* instance, const char* variable, int32_t index = -1) {
        return gametest::Real(game.Get(instance, variable, index));
    }
    std::string TextOf(CInstance* instance, const char* variable, int32_t index = -1) {
        return gametest::TextOf(game.Get(instance, variable, index));
    }
    double Global(const char* variable, int32_t index = -1) { return gametest::Real(game.GetGlobal(variable, index)); }
    std::string GlobalText(const char* variable, int32_t index = -1) {
        return gametest::TextOf(game.GetGlobal(variable, index));
    }
    // A list of texts, as one text "a,b,c".
    std::string List(const ScriptValue& list) {
        std::string out;
        for (int32_t i = 0; i < game::ArrayLength(list); ++i) {
            ScriptValue copy = list, element;
            ScriptValue_GetIndexed(&element, &copy, i);
            std::string text = gametest::TextOf(element);
            if (element.Kind() != VALUE_STRING) {
                char number[32];
                std::snprintf(number, sizeof number, "%g", gametest::Real(element));
                text = number;
            }
            out += (i ? "," : "") + text;
        }
        return out;
    }
    // The sounds played since the last call, in order (other calls stay).
    std::vector<double> Sounds() { return game.TakeSounds(); }
    // One frame's calls of the logged drawing built-ins, as text
    // "name(a,b)": numbers to ten digits, texts quoted.
    std::vector<std::string> DrawFrame() {
        game.calls.clear();
        game.Frame();
        std::vector<std::string> out;
        for (const GameHarness::BuiltinCall& call : game.calls) {
            if (call.name.rfind("draw_", 0) != 0) continue;
            std::string text = call.name + "(";
            for (size_t i = 0; i < call.args.size(); ++i) {
                char number[40];
                std::snprintf(number, sizeof number, "%.10g", gametest::Real(call.args[i]));
                text += (i ? "," : "") + (call.args[i].Kind() == VALUE_STRING
                                              ? "\"" + gametest::TextOf(call.args[i]) + "\""
                                              : std::string(number));
            }
            out.push_back(text + ")");
        }
        return out;
    }
    // The calls of a list that start with the prefix, and whether it holds one.
    static std::vector<std::string> Only(const std::vector<std::string>& calls, const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // The key of the open message window ("" when none).
    std::string Line() {
        const std::vector<CInstance*> boxes = game.InstancesOf("textbox");
        return boxes.size() == 1 ? gametest::TextOf(game.Get(boxes[0], "stringserial_H")) : "";
    }

protected:
    EnemyNeighbours n;
    CInstance* keeper = nullptr;

private:
    std::string m_config, m_configText;
    bool m_hadConfig = false;
};

} // namespace shoptest
