// The companion spirit's test room: the weapons' room (WeaponFixture.h), so
// stand-in enemies are inert "NSenemy_" instances with box masks and a
// combat record set by the test, plus what the spirit and its shots read of
// their neighbours: the heroine's facing, fight flag and after-image rings,
// the status display's level and multiplier, the items' levels of both
// forms. The heroine stays inert (she would make spirits of her own).
//
//   class MySpirit : public SpiritTest {};
//   TEST_F(MySpirit, Follows) {
//       CInstance* f = Spirit(288, 176);
//       game.Frames(20);
//       EXPECT_DOUBLE_EQ(Of(f, "image_xscale"), 1);
//   }
#pragma once

#include <map>
#include <vector>

#include "../weapons/WeaponFixture.h"

class SpiritTest : public WeaponTest {
protected:
    void PrepareWeapons() override {
        for (const char* name : {"NSenemy_a_00", "NSenemy_b_00"})
            game.Inert(name);
        PrepareSpirit();
    }
    virtual void PrepareSpirit() {}

    void SetUp() override {
        WeaponTest::SetUp();
        if (HasFatalFailure()) return;
        Put(n.player, "fighting_true", 0);
        Ring({});
        Put(n.gauge, "player_level", 3);
        Put(n.audio, "loop_audio_02", 0);
        Put(n.audio, "loop_audio_03", 0);
        Put(n.audio, "audio_03_overlap", 0);
        game.SetGlobal("exitem_A", vsl::Real(1));
        game.SetGlobal("exitem_B", vsl::Real(1));
        game.SetGlobal("exaction", vsl::Real(0));
        game.SetGlobal("attribute", vsl::Real(0));
    }

public:
    // A spirit as the heroine makes one: at her depth less 10, then its
    // element and the scales of its first frame.
    CInstance* Spirit(double x, double y, double attribute = 0) {
        CInstance* f = Create(obj_fairy, x, y, 91);
        if (f == nullptr) return nullptr;
        Put(f, "attribute", attribute);
        Put(f, "image_xscale", 0);
        Put(f, "image_yscale", 2);
        return f;
    }
    // A spirit already fully there (arrived, at rest, facing right).
    CInstance* Present(double x, double y, double attribute = 0) {
        CInstance* f = Spirit(x, y, attribute);
        if (f == nullptr) return nullptr;
        Put(f, "appearance_scale", 1);
        Put(f, "image_xscale", 1);
        Put(f, "image_yscale", 1);
        return f;
    }
    // The heroine's after-image rings, newest first, all at (x, y) pairs.
    void Ring(const std::vector<std::pair<double, double>>& points) {
        ScriptValue xs = B("array_create", {vsl::Real(0)}), ys = B("array_create", {vsl::Real(0)});
        for (size_t i = 0; i < points.size(); ++i) {
            const ScriptValue x = vsl::Real(points[i].first), y = vsl::Real(points[i].second);
            ScriptValue_SetIndexed(&xs, &x, static_cast<int>(i));
            ScriptValue_SetIndexed(&ys, &y, static_cast<int>(i));
        }
        game.Set(n.player, "afterarray_x", xs);
        game.Set(n.player, "afterarray_y", ys);
    }
    // An enemy neutral to every element (entries 0 to 6 all 5).
    CInstance* Foe(double x, double y, double hp = 100) {
        CInstance* e = Enemy(x, y, hp);
        if (e != nullptr) game.Set(e, "attri_array", B("array_create", {vsl::Real(7), vsl::Real(5)}));
        return e;
    }
    // A wind (or fire) shot flying in `dir` as the spirit fires it.
    CInstance* Shot(double x, double y, double dir, bool fire = false) {
        CInstance* s = Create(fire ? obj_fairy_fire_bullet : obj_fairy_kaze_bullet, x, y, -1);
        if (s == nullptr) return nullptr;
        Put(s, "set_dir", dir);
        Put(s, "image_angle", dir - 90);
        if (m_tiles >= 0) Put(s, "collision_Tiles", m_tiles);
        return s;
    }
    void Pause(bool on) { Put(n.input, "pause", on ? 1 : 0); }

    // Made as game code makes it; its id kept, so that Alive never reads
    // an instance that has gone.
    CInstance* Create(int32_t object, double x, double y, double depth) {
        CInstance* made = WeaponTest::Create(object, x, y, depth);
        if (made != nullptr) m_ids[made] = made->id;
        return made;
    }
    bool Alive(CInstance* i) {
        const auto kept = m_ids.find(i);
        return kept != m_ids.end() && game.Find(kept->second) == i;
    }

private:
    std::map<CInstance*, int32_t> m_ids;
};
