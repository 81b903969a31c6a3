// The stage-2 bosses' fights end to end in the lower arena of the generated
// stage-2 room, its stage controller running: the room on the arena's
// second visit (the encounter over, notsave 6) with the camera holding the
// arena's map cell "E", and the fight run as a trace, blows at fixed frames
// (each landing only where the boss can be hit), a hash of some of the
// boss's variables after every frame and the log of the fight's objects.
// The test class holds the heroine, her picture, the camera and the status
// display inert (Prepare) and puts her where the fight wants her. A test
// class that sets m_upperArena in its constructor gets the upper arena
// instead: both encounters with boss 110 over (notsave 8) and the camera
// holding the arena's map cell "V".
//
//   class MyTrace : public Stage2FightTrace {
//       void Prepare() override { game.Inert("player"); ...; game.LogInstances(); }
//   };
//   TEST_F(MyTrace, Fight) {
//       CInstance* boss = ...;
//       const Fight run = RunFight(boss, {.first = 0, .last = 999, .damage = 400, .blowAt = ...},
//       {"enemy_hp"}); ExpectBaselineFile(..., FightTrace(t0, {"NSenemy_0_110"}, run.hashes), ...);
//   }
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../stages/StagesFixture.h"

class Stage2FightTrace : public stagetest::StageTest {
protected:
    // True (set in a test class's constructor): the upper arena.
    bool m_upperArena = false;

    // For Prepare: the heroine, her picture, the camera, the status display
    // and the backdrop stand where the test puts them, and `other` (the
    // arena's other boss or an add that is not this fight's) is held as an
    // instance.
    void HoldTheArena(const char* other) {
        for (const char* held :
             {"scroll", "player", "player_vision", "player_under", "gauge", "story_dice_ob", "enemy_status_ob",
              "stage02_frex_background", "surface_vacuum_effect", other})
            game.Inert(held);
    }

    void SetUp() override {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        EnterStill(stagetest::kStage2Room, 231);
        // The lower arena's encounter is over: the story at its second
        // visit, or, in the upper arena, at the fight after both encounters.
        game.SetGlobal("save_temp", vsl::Text("1"), 233);
        if (m_upperArena) game.SetGlobal("save_temp", vsl::Text("1"), 234);
        game.SetGlobal("notsave", vsl::Real(m_upperArena ? 8 : 6));
        game.SetGlobal("boss_hp1", vsl::Real(0));
        game.SetGlobal("experience", vsl::Real(0));
        CInstance* camera = One("scroll");
        game.Set(camera, "collision_temp", game.GetGlobal("collision_array"));
        for (const char* v : {"vertical_shake", "wall_mode", "scroll_mode", "v_scrollx"})
            game.Set(camera, v, vsl::Real(0));
        // The camera in the arena's map cell ("E", or "V" over the upper
        // arena's floor 672), holding it.
        const double viewX = m_upperArena ? 3520 : 1600, viewY = m_upperArena ? 672 - 260 : 2940;
        game.Set(camera, "map_string", vsl::Text(m_upperArena ? "V" : "E"));
        if (!m_upperArena) {
            game.Set(camera, "map_point_x", vsl::Real(5));
            game.Set(camera, "map_point_y", vsl::Real(21));
        }
        game.Set(camera, "left_room_end", vsl::Real(m_upperArena ? 3840 : 1920));
        game.Set(camera, "right_room_end", vsl::Real(m_upperArena ? 3840 : 1920));
        game.Set(camera, "bottom_room_end", vsl::Real(m_upperArena ? 672 - 80 : 3120));
        game.Set(One("gauge"), "xx", vsl::Real(viewX));
        game.Set(One("gauge"), "yy", vsl::Real(viewY));
        stagetest::B("camera_set_view_pos",
                     {stagetest::B("view_get_camera", {vsl::Real(0)}), vsl::Real(viewX), vsl::Real(viewY)});
    }

    bool Alive(int32_t id) {
        CInstance* i = game.Find(id);
        return i != nullptr && (i->instanceFlags & INSTANCE_DESTROYED) == 0;
    }

    // A fight's frames `first` to `last`, ended early by the boss's end.
    struct FightScript {
        int32_t first = 0, last = 0;
        // A blow's damage, dealt before the frames `blowAt` names.
        double damage = 0;
        std::function<bool(int32_t)> blowAt;
        // Her part, before each frame (after its blow).
        std::function<void(int32_t)> before = {};
        // What the test watches, after each frame the boss lived through.
        std::function<void()> after = {};
    };
    struct Fight {
        int32_t blows = 0;
        // The hashes of `hashed` after each frame the boss lived through,
        // ten to a line.
        std::string hashes;
    };
    Fight RunFight(CInstance* boss, const FightScript& script, const std::vector<const char*>& hashed) {
        Fight run;
        const int32_t bossId = boss->id;
        for (int32_t frame = script.first; frame <= script.last && Alive(bossId); ++frame) {
            if (script.blowAt(frame) && game::scripts::Le(Of(boss, "invincible"), 1)) {
                game.Set(boss, "enemy_hp", vsl::Real(Of(boss, "enemy_hp") - script.damage));
                game.Set(boss, "damage_flash", vsl::Real(1));
                game.Set(boss, "dmage_shockwave", vsl::Real(4));
                ++run.blows;
            }
            if (script.before) script.before(frame);
            game.Frame();
            if (!Alive(bossId)) break;
            if (script.after) script.after();
            char text[16];
            std::snprintf(text, sizeof text, "%08x%c", Hash(boss, hashed),
                          (frame - script.first) % 10 == 9 ? '\n' : ' ');
            run.hashes += text;
        }
        return run;
    }
    uint32_t Hash(CInstance* boss, const std::vector<const char*>& names) {
        uint64_t h = 1469598103934665603ull;
        for (const char* name : names) {
            char text[64];
            std::snprintf(text, sizeof text, "%s=%.3f;", name, Of(boss, name));
            for (const char* c = text; *c != '\0'; ++c)
                h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
        }
        return static_cast<uint32_t>(h ^ (h >> 32));
    }

    // The creations and destructions of the fight's objects from frame t0
    // (each instance numbered in its order; the logged values of the
    // objects `withValues`), then the hashes.
    std::string FightTrace(int32_t t0, const std::set<std::string>& fight, const std::string& hashes,
                           const std::set<std::string>& withValues = {}) {
        std::map<int32_t, int32_t> number;
        std::ostringstream trace;
        for (const GameHarness::InstanceRecord& r : game.instanceLog) {
            if (fight.count(r.object) == 0) continue;
            const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
            trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << id
                  << ' ' << r.x << ' ' << r.y;
            if (withValues.count(r.object) != 0)
                for (const std::string& v : r.values)
                    trace << ' ' << v;
            trace << '\n';
        }
        trace << "hashes\n" << hashes << '\n';
        return trace.str();
    }
};
