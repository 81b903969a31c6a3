// The pictures' test room: the effects' room (EffectFixture.h) with the
// heroine's picture standing in — `player_vision` inert at a position, with
// a live 256 x 256 `player_surface` of its own as its Draw would keep — and
// the draw built-ins and the surfaces' making and freeing logged.
//
//   class MyPicture : public PictureTest {};
//   CInstance* a = Make(obj_after_effect_ob, 300, 200);
//   DrawNow(a);                       // the Draw of its creation frame
//   Surfaces(made, freed);            // the surfaces made and freed so far
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "EffectFixture.h"

extern "C" void vsl_Object_after_effect_ob_Draw_0(CInstance*, CInstance*);
extern "C" void vsl_Object_after_effect_ob2_Draw_0(CInstance*, CInstance*);
extern "C" void vsl_Object_after_effect_ob3_Draw_0(CInstance*, CInstance*);
extern "C" void vsl_Object_after_effect_ob4_Draw_0(CInstance*, CInstance*);

class PictureTest : public EffectTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.LogCalls({"draw_surface", "draw_surface_ext", "draw_surface_part_ext", "draw_sprite_ext",
                       "gpu_set_fog", "gpu_set_blendmode", "gpu_set_blendmode_ext", "shader_set",
                       "shader_reset", "draw_circle", "draw_set_colour", "surface_set_target",
                       "surface_reset_target", "surface_create", "surface_free", "audio_play_sound"});
    }
    void SetUp() override {
        EffectTest::SetUp();
        if (HasFatalFailure()) return;
        picture = Num(B("surface_create", {vsl::Real(256), vsl::Real(256)}));
        Put(n.vision, "player_surface", picture);
        Put(n.vision, "x", 300);
        Put(n.vision, "y", 200);
        Put(n.vision, "image_xscale", 1);
        game.SetGlobal("mp", vsl::Real(50));
        game.calls.clear();
    }

    // The Draw of the frame in which a creator made it, before its first Step.
    void DrawNow(CInstance* picture, void (*draw)(CInstance*, CInstance*)) {
        game.calls.clear();
        draw(picture, picture);
    }
    bool SurfaceLive(double id) { return vsl::Truthy(B("surface_exists", {vsl::Real(id)})); }
    // The logged calls of one built-in, each as its numbers.
    std::vector<std::vector<double>> Args(const char* name) const {
        std::vector<std::vector<double>> out;
        for (const GameHarness::BuiltinCall& call : game.calls) {
            if (call.name != name) continue;
            std::vector<double> args;
            for (const ScriptValue& v : call.args)
                args.push_back(game::scripts::Num(v));
            out.push_back(args);
        }
        return out;
    }
    // The draw_surface_ext calls of one surface.
    std::vector<std::vector<double>> SurfaceDraws(double surface) const {
        std::vector<std::vector<double>> out;
        for (const std::vector<double>& a : Args("draw_surface_ext"))
            if (a[0] == surface) out.push_back(a);
        return out;
    }
    // The ids of the surfaces made, and how often each id was freed, in the
    // calls logged so far.
    void Surfaces(std::set<double>& made, std::map<double, int32_t>& freed) const {
        for (const GameHarness::BuiltinCall& call : game.calls) {
            if (call.name == "surface_create") made.insert(game::scripts::Num(call.result));
            if (call.name == "surface_free") ++freed[game::scripts::Num(call.args[0])];
        }
    }
    static double Rgb(double r, double g, double b) { return r + g * 256 + b * 65536; }

    double picture = -1;
};
