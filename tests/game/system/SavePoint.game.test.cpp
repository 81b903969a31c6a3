// The save point and the save notice on the generated game: an automatic
// request saves on the tenth step, writes the slot, plays both save sounds,
// shows the popup once and refills hit and magic points; a save that cannot
// be written says so instead; sparkles come every 40 steps; the notice
// rises and is gone after 120 steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Access.h"
#include "engine/Support/LoadSave.h"
#include "engine/Variable/Variable_Table.h"
#include "support/FilesTestSupport.h"
#include "game/GameTestValues.h"
#include "support/GameHarness.h"

namespace {

using namespace gametest;

class SavePoint : public filestest::FilePlaces {
protected:
    std::optional<GameHarness> harness;
    GameHarness& G() { return *harness; }
    CInstance* boot = nullptr;

    void SetUp() override {
        filestest::FilePlaces::SetUp();
        harness.emplace();
        G().StandInAudio();
        ASSERT_TRUE(G().LoadGame(GameHarness::GameFile()));
        // The boot room has no status display, whose view corner the text
        // reads: the text only has to exist here.
        G().Inert("ui_sprite_font_ob2");
        boot = G().InstancesOf("on_game")[0];
        G().Frame();
        // The input manager's hold flags, as its Create would set them.
        for (CInstance* input : G().InstancesOf("input_task"))
            for (const char* name : {"pause", "pauseon", "resume"})
                G().Set(input, name, Number(0));
        for (int32_t k = 0; k < 2000; ++k)
            G().SetGlobal("save_temp", Number(0), k);
        G().SetGlobal("attribute", Number(0));
    }
    void TearDown() override {
        harness.reset();
        filestest::FilePlaces::TearDown();
    }

    CInstance* Create(const char* object, double x, double y) {
        const int32_t index = Builtin_FindByName("instance_create_depth");
        const int32_t objectIndex = Object_Index(object);
        ScriptValue a[4] = {Number(x), Number(y), Number(0), Number(objectIndex)};
        ScriptValue* args[4] = {&a[0], &a[1], &a[2], &a[3]};
        ScriptValue result;
        Builtin_CallByIndex(boot, boot, result, 4, index, args);
        for (CInstance* instance : G().InstancesOf(object))
            if (Real(result) >= 0) return instance;
        return nullptr;
    }

    static int32_t Object_Index(const char* name);

    double ViewCorner(const char* getter) {
        ScriptValue camera;
        Instance_GetVariable(boot, BuiltinVar_Find("view_camera"), 0, &camera);
        ScriptValue* args[1] = {&camera};
        ScriptValue result;
        Builtin_CallByIndex(boot, boot, result, 1, Builtin_FindByName(getter), args);
        return Real(result);
    }

    // Built-in variables go through their setters (x moves the box).
    static void SetBuiltin(CInstance* instance, const char* name, double value) {
        const ScriptValue v = Number(value);
        Instance_SetVariable(instance, BuiltinVar_Find(name), ARRAY_INDEX_NONE, &v);
    }
    static double GetBuiltin(CInstance* instance, const char* name) {
        ScriptValue v;
        Instance_GetVariable(instance, BuiltinVar_Find(name), ARRAY_INDEX_NONE, &v);
        return Real(v);
    }

    double Own(CInstance* instance, const char* name) { return Real(G().Get(instance, name)); }

    std::string SlotPath() {
        std::string path;
        LoadSave_SavePath(path, "game0.sav");
        return path;
    }
};

} // namespace

#include "engine/Object/Object_Manager.h"

namespace {

int32_t SavePoint::Object_Index(const char* name) {
    return Object_FindByName(name);
}

TEST_F(SavePoint, AnAutomaticRequestSavesOnTheTenthStepAndTheRefillStopsAtTheMaxima) {
    CInstance* point = Create("save_object", 320, 200);
    G().SetGlobal("hp", Number(90));
    G().SetGlobal("mp", Number(50));
    G().SetGlobal("hpup", Number(1)); // hit points up to 110
    G().Set(point, "auto_save", Number(1));
    G().Frames(9);
    EXPECT_FALSE(filestest::Exists(SlotPath()));
    G().Frame();
    // Saved, and with no heroine near re-armed in the same step.
    EXPECT_TRUE(filestest::Exists(SlotPath()));
    EXPECT_EQ(Own(point, "auto_save"), 0);
    EXPECT_EQ(Own(point, "save_complete"), 0);
    EXPECT_EQ(G().TakeCalls("audio_play_sound"),
              (std::vector<std::string>{"audio_play_sound(203,10,0)", "audio_play_sound(204,10,0)"}));
    ASSERT_EQ(G().InstancesOf("ui_sprite_font_ob2").size(), 1u);
    CInstance* popup = G().InstancesOf("ui_sprite_font_ob2")[0];
    EXPECT_EQ(std::string(G().Get(popup, "display_text").str->text), "save complete");
    EXPECT_EQ(Own(popup, "wake_count"), 15);
    EXPECT_EQ(Own(popup, "out_count"), 30);
    // The middle of the view (the boot room's camera, -1 without one).
    EXPECT_EQ(GetBuiltin(popup, "x"), 320 + ViewCorner("camera_get_view_x"));
    EXPECT_EQ(GetBuiltin(popup, "y"), 180 + ViewCorner("camera_get_view_y"));
    // The first refill runs in the saving step: three points each.
    EXPECT_EQ(Real(G().GetGlobal("hp")), 93);
    EXPECT_EQ(Real(G().GetGlobal("mp")), 53);
    G().Frames(20);
    EXPECT_EQ(Real(G().GetGlobal("hp")), 110);
    EXPECT_EQ(Real(G().GetGlobal("mp")), 100);
    EXPECT_EQ(Own(point, "life_max"), 0);
}

// A save whose slot cannot be written (a folder stands at its name) is
// never called complete: the notice says the save failed, and what stands
// at the slot is left as it was.
TEST_F(SavePoint, ASaveThatCannotBeWrittenSaysSoInsteadOfSaveComplete) {
    std::filesystem::create_directories(SlotPath() + "/inner");
    CInstance* point = Create("save_object", 320, 200);
    G().Set(point, "auto_save", Number(1));
    filestest::ConsoleCapture console;
    G().Frames(10);
    EXPECT_NE(console.Text().find("The file '" + SlotPath() +
                                  "' could not be written (a folder stands where the file belongs): nothing is "
                                  "written.\n"),
              std::string::npos);
    ASSERT_EQ(G().InstancesOf("ui_sprite_font_ob2").size(), 1u);
    EXPECT_EQ(std::string(G().Get(G().InstancesOf("ui_sprite_font_ob2")[0], "display_text").str->text),
              "save failed");
    EXPECT_TRUE(std::filesystem::is_directory(SlotPath() + "/inner"));
}

TEST_F(SavePoint, WithExMode2HitPointsAreNotRefilled) {
    CInstance* point = Create("save_object", 320, 200);
    G().SetGlobal("hp", Number(40));
    G().SetGlobal("mp", Number(97));
    G().SetGlobal("ex_mode", Number(2));
    G().Set(point, "auto_save", Number(1));
    G().Frames(10);
    EXPECT_EQ(Real(G().GetGlobal("hp")), 40);
    EXPECT_EQ(Real(G().GetGlobal("mp")), 100);
    EXPECT_EQ(Own(point, "life_max"), 0);
}

TEST_F(SavePoint, SparklesComeEveryFortySteps) {
    Create("save_object", 320, 200);
    G().Frames(9);
    EXPECT_TRUE(G().InstancesOf("save_particle").empty());
    G().Frame();
    ASSERT_EQ(G().InstancesOf("save_particle").size(), 1u);
    EXPECT_EQ(GetBuiltin(G().InstancesOf("save_particle")[0], "image_alpha"), 0);
    G().Frames(40);
    EXPECT_EQ(G().InstancesOf("save_particle").size(), 2u);
}

TEST_F(SavePoint, TheNoticeRisesNineteenPixelsAndIsGoneAfter120Steps) {
    CInstance* notice = Create("save_complete_v", 100, 200);
    G().Frames(30);
    EXPECT_EQ(GetBuiltin(notice, "y"), 181);
    EXPECT_EQ(Own(notice, "save_flame"), 15);
    G().Frames(20);
    EXPECT_EQ(Own(notice, "save_flame"), 22) << "22, 22.5, 23 from the 47th step on";
    G().Frames(69);
    EXPECT_EQ(G().InstancesOf("save_complete_v").size(), 1u);
    G().Frame();
    EXPECT_TRUE(G().InstancesOf("save_complete_v").empty());
}

} // namespace
