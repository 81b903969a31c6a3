// Where the dialogue files place the story scenes' messages: each "#pos,"
// header is a room position near the scene's speaker, so with the view on
// the scene's cell (as the stage camera shows it, one 640 x 360 cell at a
// time) the open window stands inside the view.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "game/GameTestValues.h"
#include "game/system/code_table.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "support/FilesTestSupport.h"
#include "support/GameHarness.h"

namespace {

using namespace gametest;

class MessagePlaces : public filestest::FilePlaces {
protected:
    std::optional<GameHarness> harness;
    CInstance* boot = nullptr;
    GameHarness& G() { return *harness; }
    void TearDown() override {
        harness.reset();
        filestest::FilePlaces::TearDown();
    }
    void Load() {
        harness.emplace();
        G().StandInAudio();
        ASSERT_TRUE(G().LoadGame(GameHarness::GameFile()));
        G().Frame();
        boot = G().InstancesOf("on_game")[0];
        G().Set(boot, "goto", Number(2));
        G().SetGlobal("language", Number(1));
        Run(vsl_Script_load_text, {});
        G().Frame();
        // The status display carries the view's corner; it stands still.
        G().Inert("gauge");
        gauge = Make(obj_gauge);
    }
    ScriptValue Run(CompiledScriptFunction script, std::vector<ScriptValue> values) {
        std::vector<ScriptValue*> args;
        for (ScriptValue& v : values)
            args.push_back(&v);
        ScriptValue result;
        script(boot, boot, result, static_cast<int>(args.size()), args.data());
        return result;
    }
    CInstance* Make(int32_t object, double x = 0, double y = 0) {
        ScriptValue args[4] = {Number(x), Number(y), Number(0), Number(object)};
        ScriptValue* argv[4] = {&args[0], &args[1], &args[2], &args[3]};
        ScriptValue result;
        Builtin_CallByIndex(boot, boot, result, 4, Builtin_FindByName("instance_create_depth"), argv);
        return G().Find(static_cast<int32_t>(Real(result)));
    }
    CInstance* gauge = nullptr;
};

TEST_F(MessagePlaces, EachStoryMessageOpensInsideTheViewOnItsScenesCell) {
    struct Scene {
        const char* key;
        double speakerX, speakerY; // where the scene's speaker stands
    } scenes[] = {
        {"#s00", 160, 4640},   {"#s01", 160, 4640},   // stage 0's opening, at her start
        {"#s05", 11600, 2080}, {"#s06", 11600, 2080}, {"#s07", 11600, 2080}, // boss 020's arena
        {"#s09", 6430, 1344},
        {"#s12", 7200, 2048},  {"#s13", 7200, 2048},  {"#ra2", 5152, 1344},
        {"#s17", 6248, 3416},  {"#s20", 6560, 3520},  {"#s19", 1184, 4576}, // stage 1
        {"#s04", 5920, 4640},   // stage 0's mid-boss arena, where she stands as it wakes
        {"#t46", 12700, 2784},  // stage 3's sword arena, its boss destroyed
        {"#s47", 7824, 2016},   // stage 3's villain, who walks off while it is open
        // Stage 0's tutorials by the cell she enters (both cells of a
        // two-cell area): "b", "c", "e", "f", "m", "n", "v", "k", "l" and "p".
        {"#ra3", 4160, 1200},  {"#ra3", 4160, 1600},  {"#ra22", 5120, 1600}, {"#ra5", 5120, 1600},
        {"#ra7", 6080, 500},   {"#ra7", 6080, 900},   {"#ra8", 5440, 500},   {"#ra14", 5120, 1900},
        {"#ra15", 6400, 1900}, {"#ra19", 9280, 1900}, {"#ra11", 2560, 1900}, {"#ra12", 2560, 1900},
        {"#ra13", 640, 1500},  {"#ra13", 640, 1900},  {"#ra16", 11200, 1500}, {"#ra17", 8000, 1900},
        {"#ra18", 11200, 1500},
    };
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.key);
        Load();
        const double vx = std::floor(s.speakerX / 640) * 640, vy = std::floor(s.speakerY / 360) * 360;
        G().Set(gauge, "xx", Number(vx));
        G().Set(gauge, "yy", Number(vy));
        Run(vsl_Script_message_create, {TextValue(s.key)});
        G().Frames(40);
        const std::vector<CInstance*> windows = G().InstancesOf("textbox");
        ASSERT_EQ(windows.size(), 1u);
        const double y = Real(G().Get(windows[0], "object_y"));
        EXPECT_EQ(Real(G().Get(windows[0], "pos_mode")), 1);
        // The window is pushed sideways onto the screen; its height is not.
        // Above its place from 96 down, below it nearer the top.
        const double top = y >= 96 ? y - 40 : y + 64;
        EXPECT_GE(top, 0) << "the window inside the view";
        EXPECT_LE(top, 300);
    }
}

// The story messages spoken by someone the scene has in the room stand
// over that speaker: with the speaker where its scene puts it and the view
// on its cell, the balloon is drawn inside the view.
TEST_F(MessagePlaces, EachSpeakersMessageStandsOverItsSpeakerInsideTheView) {
    struct Scene {
        const char* key;
        int32_t speaker;
        double x, y;
    } scenes[] = {
        {"#s02", obj_purchase_staff, 960, 2048},    {"#s03", obj_purchase_staff, 960, 2048},
        {"#s26", obj_purchase_staff, 960, 2048},    {"#s29", obj_player, 1200, 1900},
        {"#s30", obj_NSenemy_0_110, 1840, 3168},    {"#s32", obj_NSenemy_0_120, 1840, 3136},
        {"#s37", obj_NSenemy_0_110, 3760, 640},     {"#s39", obj_NSenemy_0_110, 3760, 640},
        {"#s34", obj_ex_villain01, 3600, 3872},     {"#s36", obj_ex_villain00, 3760, 3872},
        {"#s40", obj_player, 5936, 3168},           {"#s41", obj_ex_villain01, 6114, 3072},
        {"#s42", obj_player, 6032, 3168},           {"#s45", obj_NSenemy_0_140, 12800, 2784},
        // Her "Who's there?" at boss 020's gate and again where the villain
        // strikes the puppet in stage 3's f cell: over her in both.
        {"#s08", obj_player, 11264, 2080},          {"#s08", obj_player, 5942, 3232},
    };
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.key);
        Load();
        const double vx = std::floor(s.x / 640) * 640, vy = std::floor(s.y / 360) * 360;
        G().Set(gauge, "xx", Number(vx));
        G().Set(gauge, "yy", Number(vy));
        G().Inert(game::ObjectNames()[s.speaker]); // stands where its scene puts it
        Make(s.speaker, s.x, s.y);
        Run(vsl_Script_message_create, {TextValue(s.key)});
        G().Frames(40);
        const std::vector<CInstance*> windows = G().InstancesOf("textbox");
        ASSERT_EQ(windows.size(), 1u) << "the speaker is found";
        EXPECT_EQ(Real(G().Get(windows[0], "pos_mode")), 0);
        EXPECT_EQ(Real(G().Get(windows[0], "object_temp")), s.speaker);
        const double x = Real(G().Get(windows[0], "xpos")), y = Real(G().Get(windows[0], "ypos"));
        EXPECT_EQ(x, s.x - vx) << "drawn over the speaker";
        EXPECT_GE(y, 0) << "the window inside the view";
        EXPECT_LE(y, 360);
    }
}

} // namespace
