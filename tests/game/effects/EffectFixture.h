// The effects' test room: the enemies' room (EnemyFixture.h: the generated
// game with the inert heroine, input manager, audio manager, status display
// and camera, the view at the room's origin) with what effect tests need on
// top: effects made as their creators make them, the game's pause and the
// heroine's time stop held and released as their owners do, an effect's
// life counted in frames, and the life that a sprite's frame count and
// playback speed give.
//
//   class MyEffect : public EffectTest {};
//   TEST_F(MyEffect, Ends) {
//       CInstance* e = Make(obj_smoke, 100, 100);
//       EXPECT_EQ(LifeOf(e->id, 100), ExpectedLife(400, 0.5));
//   }
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "../enemies/EnemyFixture.h"
#include "engine/ScriptObjects/CInstance.h"

class EffectTest : public EnemyTest {
public:
    // An effect as a creator makes it: instance_create_depth, then the
    // creator's settings by name.
    CInstance* Make(int32_t object, double x, double y, double depth = 0) {
        const ScriptValue id =
            B("instance_create_depth", {vsl::Real(x), vsl::Real(y), vsl::Real(depth), vsl::Real(object)});
        CInstance* made = game.Find(game::scripts::IdOf(id));
        EXPECT_NE(made, nullptr);
        return made;
    }
    bool Alive(int32_t id) {
        CInstance* i = game.Find(id);
        return i != nullptr && (i->instanceFlags & INSTANCE_DESTROYED) == 0;
    }
    // Frames run until the instance is gone: its life in steps (the frame
    // that destroys it counted), or -1 when it outlives `most` frames.
    int32_t LifeOf(int32_t id, int32_t most) {
        for (int32_t frame = 1; frame <= most; ++frame) {
            game.Frame();
            if (!Alive(id)) return frame;
        }
        return -1;
    }
    // The steps an effect that ends at image_number - k lives when its
    // index grows by `speed` frames a step from 0: the first step whose
    // index reaches image_number - k.
    static int32_t ExpectedLife(double frames, double speed, double k) {
        return static_cast<int32_t>(std::ceil((frames - k) / speed - 1e-9));
    }
    double SpriteFrames(double sprite) { return Num(B("sprite_get_number", {vsl::Real(sprite)})); }
    double SpriteSpeed(double sprite) { return Num(B("sprite_get_speed", {vsl::Real(sprite)})); }

    // The game paused by the input manager for `frames` frames (the first
    // marked as the pause's start), then the frame of its end.
    void Paused(int32_t frames) { Held(n.input, frames); }
    // The same for the heroine's time stop.
    void TimeStopped(int32_t frames) { Held(n.player, frames); }
    void Held(CInstance* owner, int32_t frames) {
        for (int32_t f = 0; f < frames; ++f) {
            Hold(owner, 1, f == 0 ? 1 : 0, 0);
            game.Frame();
        }
        Hold(owner, 0, 0, 1);
        game.Frame();
        Hold(owner, 0, 0, 0);
    }
    void Hold(CInstance* owner, double pause, double pauseon, double resume) {
        Put(owner, "pause", pause);
        Put(owner, "pauseon", pauseon);
        Put(owner, "resume", resume);
    }
    // Created and destroyed instances of one object in the instance log.
    int32_t Logged(const char* object, bool created) {
        int32_t count = 0;
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.object == object && r.created == created) ++count;
        return count;
    }
};
