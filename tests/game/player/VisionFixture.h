// The heroine's picture on the heroine's test room (PlayerFixture.h): her
// picture made by its Create, the heroine placed, the status display stood
// in inert (its element fade set by name), and her picture's and her own
// events called as the runner calls them, with the draw built-ins logged.
//
//   VisionTest: VisionStep(); VisionDraw(); Drawn("draw_sprite_ext");
#pragma once

#include <string>
#include <vector>

#include "PlayerFixture.h"

extern "C" void vsl_Object_player_vision_Step_0(CInstance*, CInstance*);
extern "C" void vsl_Object_player_vision_Draw_0(CInstance*, CInstance*);
extern "C" void vsl_Object_player_vision_Other_5(CInstance*, CInstance*);
extern "C" void vsl_Object_player_Draw_0(CInstance*, CInstance*);
extern "C" void vsl_Object_player_Draw_73(CInstance*, CInstance*);

class VisionTest : public PlayerTest {
protected:
    void Prepare() override {
        game.Inert("gauge");
        game.StandInAudio();
        game.LogCalls({"draw_sprite_ext", "draw_sprite", "draw_sprite_pos", "draw_sprite_part_ext",
                       "draw_surface_ext", "shader_set", "shader_reset", "gpu_set_fog", "gpu_set_blendmode",
                       "gpu_set_blendmode_ext", "draw_circle", "draw_line", "draw_set_colour",
                       "draw_set_alpha", "surface_set_target", "surface_reset_target", "surface_free",
                       "audio_play_sound"});
    }
    void SetUp() override {
        PlayerTest::SetUp();
        if (HasFatalFailure()) return;
        Place(200, kFloorY);
        gauge = display; // the heroine's test room keeps one present
        game.Set(gauge, "gauge_color_change", vsl::Real(1));
        game.calls.clear();
    }

    void VisionStep() {
        Guarded([&] {
            vsl_Object_player_vision_Step_0(vision, vision);
            return 0;
        });
    }
    // Her picture's Draw, the log holding only its calls.
    void VisionDraw() {
        game.calls.clear();
        Guarded([&] {
            vsl_Object_player_vision_Draw_0(vision, vision);
            return 0;
        });
    }
    double V(const char* name, int32_t index = -1) { return Num(game.Get(vision, name, index)); }
    void PutV(const char* name, double value) { game.Set(vision, name, vsl::Real(value)); }
    // Shows this pose now (as the pose animation would have switched to it).
    void Show(double pose, double frame) {
        PutV("sprite_anim", pose);
        PutV("anim", pose);
        PutV("sprite_index", pose);
        PutV("image_index", frame);
    }

    // The logged calls of one built-in, each as its numbers.
    std::vector<std::vector<double>> Drawn(const char* name) const {
        std::vector<std::vector<double>> out;
        for (const GameHarness::BuiltinCall& call : game.calls) {
            if (call.name != name) continue;
            std::vector<double> args;
            for (const ScriptValue& v : call.args)
                args.push_back(v.Kind() == VALUE_REAL ? v.real : -999999);
            out.push_back(args);
        }
        return out;
    }
    // The draw_sprite_ext calls of one sprite.
    std::vector<std::vector<double>> SpriteDraws(double sprite) const {
        std::vector<std::vector<double>> out;
        for (const std::vector<double>& a : Drawn("draw_sprite_ext"))
            if (a[0] == sprite) out.push_back(a);
        return out;
    }
    // The calls' names in order.
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const GameHarness::BuiltinCall& call : game.calls)
            out.push_back(call.Text());
        return out;
    }
    static double Rgb(double r, double g, double b) { return r + g * 256 + b * 65536; }

    CInstance* gauge = nullptr;
};
