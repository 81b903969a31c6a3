// Every script of the game, for game code that calls one directly, and the
// game's event context:
//
//   void vsl_Object_oEnemy_Step_0(CInstance* self, CInstance* other) {
//       CFrame frame(__func__);
//       Ev e(self, other);
//       const int32_t shot = e.create(e[bv_x], e[bv_y] - 11, e[bv_depth] - 1, obj_enemy_shot);
//       e.of(shot)[set_dir] = -90 * e[bv_image_xscale];
//       e.script(vsl_Script_window_shake, 5);
//   }
//
// Ev is the runner's event context (vsl::CEvent of engine/Code/Code_Game.h:
// e[var], e.of(target)[var], e.call(fn, ...)) with what is the game's own:
// its scripts, which may not be written yet, and making an instance. A
// script not written yet is a null function (see code_table.h); running it
// does nothing and gives 0, as dispatching its code entry does.
#pragma once

#include "engine/Code/Code_Game.h"

#define KK_SCRIPT(name)                                                                                      \
    ScriptValue& name(CInstance*, CInstance*, ScriptValue&, int, ScriptValue**) __attribute__((weak));
#include "game/system/code_names_scripts.inc"
#undef KK_SCRIPT

namespace game {

template <typename... Args>
inline ScriptValue RunScript(CompiledScriptFunction script, CInstance* self, CInstance* other,
                             const Args&... args) {
    ScriptValue result;
    if (script == nullptr) return vsl::Answer(result, 0);
    return vsl::CallScript(script, self, other, args...);
}

class Ev : public vsl::CEvent {
public:
    using vsl::CEvent::CEvent;

    // A script of the game with its arguments as a call takes them.
    template <typename... Args> vsl::CValue script(CompiledScriptFunction fn, const Args&... args) const {
        vsl::CValue result;
        if (fn == nullptr) {
            vsl::Answer(result, 0);
            return result;
        }
        vsl::CallScriptInto(result, fn, self, other, vsl::ArgValue(args)...);
        return result;
    }
    // instance_create_depth(x, y, depth, object): the new instance's id.
    int32_t create(double x, double y, double depth, int32_t object) const;
    // A built-in that the runner may not register (a later family, a
    // platform service): until it is registered the call does nothing and
    // gives 0; then it is a plain call.
    template <typename... Args> vsl::CValue callIfPresent(const BuiltinCell& fn, const Args&... args) const {
        if (fn.index < 0) {
            vsl::CValue zero;
            vsl::Answer(zero, 0);
            return zero;
        }
        return call(fn, args...);
    }
};

// The opening of an event or a room's creation code: its context and its
// call-stack record, pushed here and popped on every way out of it.
//   Event e(self, other, __func__);
//   e.line(2);   // before statement 2: the record's line
class Event : public Ev {
public:
    Event(CInstance* self_, CInstance* other_, const char* name) : Ev(self_, other_), m_frame(name) {}
    void line(int32_t n) { m_frame.Line(n); }
    vsl::CFrame& frame() { return m_frame; }

private:
    vsl::CFrame m_frame;
};

// A script's opening: the same, after the check of the native stack that
// a script makes first (scripts recurse).
class Script : public Ev {
public:
    Script(CInstance* self_, CInstance* other_, const char* name) : Ev(self_, other_), m_frame(name) {}
    void line(int32_t n) { m_frame.Line(n); }
    vsl::CFrame& frame() { return m_frame; }

private:
    vsl::CScriptFrame m_frame;
};

// An event whose whole work is one statement, written in one line:
//   KK_EVENT_OF(jin_bullet_ob, PreCreate_0, e.call(fn_event_inherited))
// is vsl_Object_jin_bullet_ob_PreCreate_0, opened as every event is (its
// record and its context e), then the statement. Written in the object's
// file namespace, as its other events are.
#define KK_EVENT_OF(object, event, ...)                                                                      \
    extern "C" void vsl_Object_##object##_##event(CInstance* self, CInstance* other) {                       \
        game::Event e(self, other, __func__);                                                                \
        __VA_ARGS__;                                                                                         \
    }

// The game's degree sine and cosine (its scripts sin360 and cos360).
double sin360(const Ev& e, double degrees);
double cos360(const Ev& e, double degrees);
// random_range(a, b): the next draw of the game's one random sequence.
double random_range(const Ev& e, double a, double b);
// Is the cell-local point (dx, dy), 0 to 32 each way, solid in a level
// collision tile of this value (0 to 62; 33 to 62 are 1 to 30 throwing
// arrows back)? The tile answer of the level collision test.
bool LevelTileSolid(int64_t value, double dx, double dy);

} // namespace game

using game::cos360;
using game::Ev;
using game::Event;
using game::random_range;
using game::Script;
using game::sin360;
