// The gimmicks' test room: the enemies' room (EnemyFixture.h: the generated
// game's boot room with the inert neighbours, collision tiles made in the
// running room, the view moved by the test), with sounds logged, the
// dialogue window and the stage flow held still, and the room's number as
// a stage room's (the gimmicks read `room` - 5 as their stage) without
// leaving the small room.
//
//   class MyGimmick : public GimmickTest {};
//   TEST_F(MyGimmick, Drops) {
//       CInstance* g = Spawn(obj_gimmick_shutter, 320, 200);
//       game.Frames(5);
//       EXPECT_EQ(Sounds(), (std::vector<double>{208}));
//   }
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../enemies/EnemyFixture.h"
#include "../GameTestValues.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "game/system/game_values.h"

// The runner's room variables with the room's number replaced.
class GimmickRoomNumber : public IRoomVariables {
public:
    GimmickRoomNumber(IRoomVariables* inner, int32_t number) : m_inner(inner), m_number(number) {}
    RoomVariableFields* CurrentRoom() override { return m_inner->CurrentRoom(); }
    void RoomChanged() override { m_inner->RoomChanged(); }
    const char* Caption() override { return m_inner->Caption(); }
    void SetCaption(const char* text) override { m_inner->SetCaption(text); }
    int32_t CurrentRoomIndex() override { return m_number; }
    void GotoRoom(int32_t room) override { m_inner->GotoRoom(room); }
    int32_t FirstRoom() override { return m_inner->FirstRoom(); }
    int32_t LastRoom() override { return m_inner->LastRoom(); }
    int32_t ViewCurrent() override { return m_inner->ViewCurrent(); }
    bool BackgroundSize(int32_t b, int32_t* w, int32_t* h) override {
        return m_inner->BackgroundSize(b, w, h);
    }
    bool Version2Runtime() override { return m_inner->Version2Runtime(); }
    double GameSpeed() override { return m_inner->GameSpeed(); }
    void SetGameSpeed(double s) override { m_inner->SetGameSpeed(s); }
    void MarkCullBoundsDirty() override { m_inner->MarkCullBoundsDirty(); }
    void DebugOutput(const char* line) override { m_inner->DebugOutput(line); }

private:
    IRoomVariables* m_inner;
    int32_t m_number;
};

class GimmickTest : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.Inert("textbox");
        game.Inert("stage_task");
        game.Inert("purchase");
        game.StandInOver("room_goto", nullptr);
        PrepareGimmicks();
    }
    virtual void PrepareGimmicks() {}
    void SetUp() override {
        EnemyTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* zero :
             {"button_up_count", "systembutton_left_count", "systembutton_right_count",
              "systembutton05_count", "systembutton06_count", "outpause", "v_button_left", "v_button_right"})
            Put(n.input, zero, 0);
        for (const char* zero : {"ground_D", "crouchdown", "sliding", "up_vision_on", "back_dash",
                                 "back_dash_count", "player_dir"})
            Put(n.player, zero, 0);
        game.SetGlobal("extra_array_A", game::ArrayLiteral({}));
        game.calls.clear();
    }
    void TearDown() override {
        if (m_room) BuiltinVar_SetRoomVariables(m_room->inner);
        EnemyTest::TearDown();
    }

public:
    // The room's number as the gimmicks read it, from now on.
    void RoomNumber(int32_t number) {
        if (!m_room) m_room = std::make_unique<Swap>(BuiltinVar_Rooms());
        m_room->number = std::make_unique<GimmickRoomNumber>(m_room->inner, number);
        BuiltinVar_SetRoomVariables(m_room->number.get());
    }
    // The sounds played since the last call, in order.
    std::vector<double> Sounds() { return game.TakeSounds(); }
    // The heroine's instance position.
    void HeroineAt(double x, double y) { PlayerAt(x, y); }
    double Heroine(const char* variable) { return Of(n.player, variable); }
    // The save array's entry.
    void Slot(int32_t slot, const ScriptValue& v) { game.SetGlobal("save_temp", v, slot); }
    ScriptValue SlotValue(int32_t slot) { return game.GetGlobal("save_temp", slot); }
    // The run's record of cut ropes, as texts.
    std::vector<std::string> CutRecord() {
        std::vector<std::string> out;
        const ScriptValue record = game.GetGlobal("extra_array_A");
        for (int32_t i = 0; i < game::ArrayLength(record); ++i) {
            const ScriptValue v = game.GetGlobal("extra_array_A", i);
            out.push_back(gametest::TextOf(v));
        }
        return out;
    }

private:
    struct Swap {
        explicit Swap(IRoomVariables* runner) : inner(runner) {}
        IRoomVariables* inner;
        std::unique_ptr<GimmickRoomNumber> number;
    };
    std::unique_ptr<Swap> m_room;
};
