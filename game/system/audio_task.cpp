// The audio manager: the one object that turns the game's sound requests
// into plays (so a request raised by many objects in one step sounds once)
// and follows the global music key with fades between tracks.
#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"
#include "game/system/system_cells.h"

namespace game::system::audio_task {

using namespace game::scripts;

using namespace vsl;

// GameMaker drops the sounds of lowest priority first when its channels run out, so a burst of
// effects at 10 never pushes out the music at 10000.
constexpr double kSoundPriority = 10;
constexpr double kMusicPriority = 10000;
// Looped only while true_audio_81 is raised again before each step; ServeKeepAlive lowers the flag
// as soon as it has read it.
constexpr int32_t kKeepAliveSound = 58;

// One-shot requests in the order the Step serves them: the flag, its
// counter, the sound, the hold (the count above which the request ends) and
// the low end of the random counter it leaves (0: the counter returns to 0).
struct OneShot {
    game::Var flag;
    game::Var count;
    int32_t sound;
    // The counter must pass this value, so a request lasts hold + 1 steps. With hold 8 the sound
    // plays at count 1 and the flag falls at count 9; raising it again in between changes nothing.
    int32_t hold;
    // Negative where used. A counter left at -5 needs six more requested steps to reach 1, so the
    // next play comes late by a random amount and repeats do not sound mechanical.
    int32_t randomLow;
};
// Row order matters: kRow03 and kRow18 pick rows by index, so a row inserted above either of them
// must move the constant too.
OneShot g_oneShots[] = {
    {game::Var("loop_audio_02"), game::Var("loop_audio_02_count"), 3, 8, 0},
    {game::Var("loop_audio_03"), game::Var("loop_audio_03_count"), 4, 8, 0},
    {game::Var("loop_audio_03s"), game::Var("loop_audio_03s_count"), 5, 6, 0},
    {game::Var("loop_audio_03m"), game::Var("loop_audio_03m_count"), 6, 6, 0},
    {game::Var("loop_audio_03b"), game::Var("loop_audio_03b_count"), 7, 6, 0},
    {game::Var("loop_audio_08"), game::Var("loop_audio_08_count"), 13, 8, 0},
    {game::Var("loop_audio_11"), game::Var("loop_audio_11_count"), 15, 8, 0},
    {game::Var("loop_audio_14"), game::Var("loop_audio_14_count"), 18, 8, 0},
    {game::Var("loop_audio_15"), game::Var("loop_audio_15_count"), 19, 8, 0},
    {game::Var("loop_audio_16"), game::Var("loop_audio_16_count"), 21, 8, 0},
    {game::Var("loop_audio_18"), game::Var("loop_audio_18_count"), 23, 4, -8},
    {game::Var("loop_audio_18a"), game::Var("loop_audio_18a_count"), 23, 4, 0},
    {game::Var("loop_audio_27"), game::Var("loop_audio_27_count"), 31, 8, 0},
    {game::Var("loop_audio_28"), game::Var("loop_audio_28_count"), 32, 8, 0},
    {game::Var("loop_audio_34"), game::Var("loop_audio_34_count"), 35, 8, 0},
    {game::Var("loop_audio_40"), game::Var("loop_audio_40_count"), 42, 3, 0},
    {game::Var("loop_audio_56"), game::Var("loop_audio_56_count"), 47, 3, 0},
    {game::Var("loop_audio_66"), game::Var("loop_audio_66_count"), 50, 3, 0},
    {game::Var("loop_audio_68"), game::Var("loop_audio_68_count"), 52, 20, 0},
    {game::Var("loop_audio_75"), game::Var("loop_audio_75_count"), 55, 3, 0},
    {game::Var("loop_audio_78"), game::Var("loop_audio_78_count"), 56, 3, 0},
    {game::Var("loop_audio_99"), game::Var("loop_audio_99_count"), 66, 3, 0},
    {game::Var("loop_audio_118"), game::Var("loop_audio_118_count"), 70, 3, 0},
    {game::Var("loop_audio_201"), game::Var("loop_audio_201_count"), 74, 10, 0},
    {game::Var("loop_audio_527"), game::Var("loop_audio_527_count"), 89, 5, -25},
    {game::Var("loop_audio_529"), game::Var("loop_audio_529_count"), 90, 5, -25},
    {game::Var("loop_audio_804"), game::Var("loop_audio_804_count"), 107, 10, 0},
    {game::Var("loop_audio_812"), game::Var("loop_audio_812_count"), 111, 8, 0},
    {game::Var("loop_audio_900"), game::Var("loop_audio_900_count"), 113, 8, 0},
    {game::Var("loop_audio_1006"), game::Var("loop_audio_1006_count"), 124, 3, 0},
    {game::Var("loop_audio_1007"), game::Var("loop_audio_1007_count"), 125, 3, 0},
    {game::Var("loop_audio_1009"), game::Var("loop_audio_1009_count"), 129, 3, 0},
    {game::Var("loop_audio_1021"), game::Var("loop_audio_1021_count"), 152, 3, 0},
    {game::Var("loop_audio_1027"), game::Var("loop_audio_1027_count"), 164, 3, 0},
    {game::Var("loop_audio_1025"), game::Var("loop_audio_1025_count"), 162, 3, 0},
    {game::Var("loop_audio_1033"), game::Var("loop_audio_1033_count"), 172, 3, 0},
    {game::Var("loop_audio_1045"), game::Var("loop_audio_1045_count"), 189, 3, 0},
    {game::Var("loop_audio_1501"), game::Var("loop_audio_1501_count"), 194, 8, 0},
    {game::Var("loop_audio_1511"), game::Var("loop_audio_1511_count"), 212, 8, 0},
    {game::Var("loop_audio_1527"), game::Var("loop_audio_1527_count"), 241, 8, 0},
};
constexpr size_t kRow03 = 1;
constexpr size_t kRow18 = 10;

// Flags that exist but that no sound answers.
game::Var loop_audio_1001("loop_audio_1001"), loop_audio_1001_count("loop_audio_1001_count"),
    loop_audio_1004("loop_audio_1004"), loop_audio_1004_count("loop_audio_1004_count");

enum class Stop { BelowOne, NotAbove }; // volume < 1, volume <= 0
// What happens to the volume after a served step: Shrink keeps three quarters of it, MinusOne
// takes one point off, Zero drops it at once, so that the loop lasts only while its volume is
// written anew for every step.
enum class Decay { Shrink, MinusOne, Zero };
// A looping sound driven by its volume in percent: writing a volume both requests the loop and
// sets how long it rings on. The playing cell remembers that the loop was started, so that it is
// not started again on each step.
struct VolumeLoop {
    game::Var volume;
    game::Var playing;
    int32_t sound;
    Stop stop;
    Decay decay;
};
// A shrinking volume never reaches 0 by multiplication, so both Shrink rows stop below 1. Written
// once as 100, such a volume is still 1.002 after 16 shrinks and 0.75 after 17, which ends the
// loop.
VolumeLoop g_volumeLoops[] = {
    {game::Var("volume_508"), game::Var("volume_audio_508"), 82, Stop::BelowOne, Decay::Shrink},
    {game::Var("volume_1018"), game::Var("volume_audio_1018"), 141, Stop::NotAbove, Decay::MinusOne},
    {game::Var("volume_1021"), game::Var("volume_audio_1021"), 153, Stop::NotAbove, Decay::MinusOne},
    {game::Var("volume_1035"), game::Var("volume_audio_1035"), 175, Stop::NotAbove, Decay::MinusOne},
    {game::Var("volume_1038"), game::Var("volume_audio_1038"), 179, Stop::BelowOne, Decay::MinusOne},
    {game::Var("volume_1514"), game::Var("volume_audio_1514"), 220, Stop::NotAbove, Decay::Zero},
    {game::Var("volume_1515"), game::Var("volume_audio_1515"), 221, Stop::NotAbove, Decay::Zero},
    {game::Var("volume_1516"), game::Var("volume_audio_1516"), 222, Stop::BelowOne, Decay::Shrink},
    {game::Var("volume_1525"), game::Var("volume_audio_1525"), 240, Stop::NotAbove, Decay::Zero},
};

// loop_stop_fix is 1 only while a looping track should be sounding, and it lets the Step restart
// that track. system_volume holds the current track's factor, not a player setting.
game::Var true_audio_81("true_audio_81"), loop_stop_fix("loop_stop_fix"), fade_in("fade_in"),
    system_volume("system_volume");

game::Builtin fn_audio_stop_sound("audio_stop_sound"), fn_audio_sound_gain("audio_sound_gain"),
    fn_audio_is_playing("audio_is_playing"), fn_audio_is_paused("audio_is_paused"),
    fn_audio_resume_sound("audio_resume_sound"), fn_audio_create_stream("audio_create_stream"),
    fn_audio_destroy_stream("audio_destroy_stream");

// Fade-out commands: the key and its rate in volume points per step.
struct FadeCommand {
    const char* key;
    double rate;
};
// These keys are written to global music_play in place of a track name. From full volume they take
// 400, 100, 50, 20 and 5 steps to reach silence.
constexpr FadeCommand kFadeCommands[] = {{"0", 0.25}, {"1", 1}, {"2", 2}, {"3", 5}, {"4", 20}};
// Points per step taken from the old track when another one is asked for: ten steps from 100 to 0.
constexpr double kTrackChangeRate = 10;
// Fade-in rates by fade_in 1 to 4.
constexpr double kFadeInRates[] = {5, 2, 1, 0.25};

// The loudness of each track; a key not listed plays at 1.
struct TrackVolume {
    const char* key;
    double factor;
};
// The factor multiplies the music volume, so "boss00" at volume 50 gets a gain of 0.35, and
// "ivent07" goes above 1 at full volume. The key is also the file's name under data/.
constexpr TrackVolume kTrackVolumes[] = {
    {"bgm00", 1},     {"boss00", 0.7}, {"title", 1},     {"gameover", 1},  {"bgm01", 0.9},   {"bgm03", 0.5},
    {"end", 1},       {"end2", 1},     {"ivent01", 0.8}, {"ivent02", 0.7}, {"ivent03", 0.8}, {"ivent04", 1},
    {"ivent05", 0.7}, {"ivent06", 1},  {"ivent07", 1.2}, {"ivent08", 1},   {"bgm02", 0.8},   {"boss01", 0.9},
    {"boss02", 1},    {"bgm04", 1},    {"boss03", 0.7},  {"boss04", 0.7},  {"boss05", 0.7},
};

// Gives the handle of the new play, which no caller here keeps: later stops and gains name the
// sound or stream itself and so reach all its instances.
template <typename Sound> ScriptValue Play(Ev& e, const Sound& sound, double priority, bool loop) {
    return e.callIfPresent(fn_audio_play_sound, sound, priority, loop ? 1 : 0);
}

// The closing 0 is the ramp time, so the gain applies at once; fades come from changing the volume
// step by step.
template <typename Sound, typename Volume> void Gain(Ev& e, const Sound& sound, const Volume& gain) {
    e.callIfPresent(fn_audio_sound_gain, sound, gain, 0);
}

// However many objects raise a flag within a step, the counter moves by one, and only the step
// that brings it to exactly 1 plays the sound.
void ServeOneShots(Ev& e) {
    for (size_t row = 0; row < sizeof g_oneShots / sizeof g_oneShots[0]; ++row) {
        const OneShot& r = g_oneShots[row];
        if (e[r.flag]) {
            e[r.count] = e[r.count].value() + 1;
            if (double(e[r.count]) == 1) {
                int32_t sound = r.sound;
                // A tally of 6 or more at the moment of the play swaps sound 4 for sound 8; a
                // tally reached later in the hold has no effect.
                if (row == kRow03 && double(e[audio_03_overlap]) >= 6) sound = 8;
                Play(e, sound, kSoundPriority, false);
                if (row == kRow18) Gain(e, 23, 0.5);
            }
            if (double(e[r.count]) > r.hold) {
                if (r.randomLow != 0) {
                    e[r.count] = e.call(fn_round, e.call(fn_random_range, r.randomLow, 0));
                } else {
                    e[r.count] = 0;
                }
                // Lowered only once the hold is over. A flag raised again afterwards starts a new
                // count, so with hold 3 and a counter back at 0 a constant request sounds every
                // fourth step.
                e[r.flag] = 0;
            }
        }
        // Outside the flag test on purpose of the count: the tally restarts each step even with no
        // request, so it never adds up over several steps.
        if (row == kRow03) e[audio_03_overlap] = 0;
    }
}

void ServeVolumeLoops(Ev& e) {
    for (const VolumeLoop& loop : g_volumeLoops) {
        const double volume = double(e[loop.volume]);
        // Tested before the decay, so the last audible step still plays at the volume it was
        // given, and the stop follows on the next step.
        const bool stopped = loop.stop == Stop::BelowOne ? volume < 1 : volume <= 0;
        if (stopped) {
            e[loop.playing] = 0;
            e.callIfPresent(fn_audio_stop_sound, loop.sound);
            // Wipes the remainder of the shrink, such as 0.75. Sound 222 shrinks too but keeps its
            // remainder, which stays below 1 and so still counts as stopped.
            if (loop.sound == 82) // the one loop that also forgets its volume
                e[loop.volume] = 0;
            continue;
        }
        // Set before the play below, so that a loop starting now does so at its requested level;
        // volume 50 gives a gain of 0.5.
        Gain(e, loop.sound, e[loop.volume].value() * 0.01);
        if (double(e[loop.playing]) == 0) {
            Play(e, loop.sound, kSoundPriority, true);
            e[loop.playing] = 1;
        }
        switch (loop.decay) {
        case Decay::Shrink:
            e[loop.volume] = e[loop.volume].value() * 0.75;
            break;
        case Decay::MinusOne:
            e[loop.volume] = e[loop.volume].value() - 1;
            break;
        case Decay::Zero:
            e[loop.volume] = 0;
            break;
        }
    }
}

void ServeKeepAlive(Ev& e) {
    if (e[true_audio_81]) {
        // Without this test every step would lay another endless copy over the first.
        if (!e.callIfPresent(fn_audio_is_playing, kKeepAliveSound))
            Play(e, kKeepAliveSound, kSoundPriority, true);
    } else {
        e.callIfPresent(fn_audio_stop_sound, kKeepAliveSound);
    }
    e[true_audio_81] = 0;
}

// The stream is stopped before it is released. The id stays in global bgm_v, and replacing it is
// left to the caller.
void EndStream(Ev& e) {
    e.callIfPresent(fn_audio_stop_sound, global[bgm_v]);
    e.callIfPresent(fn_audio_destroy_stream, global[bgm_v]);
}

double TrackFactor(const ScriptValue& key) {
    for (const TrackVolume& track : kTrackVolumes)
        if (Equal(key, Text(track.key))) return track.factor;
    return 1;
}

// Called by FollowMusicKey once the old track has faded to 0. It swaps the stream and sets the
// volume, but the gain itself is applied at the end of the same Step.
void StartTrack(Ev& e) {
    if (global[bgm_v]) {
        EndStream(e);
        global[bgm_v] = -1;
        e[loop_stop_fix] = 0;
    }
    const ScriptValue key = global[music_play];
    global[bgm_v] = e.callIfPresent(fn_audio_create_stream, Text("data/") + key + Text(".ogg"));
    // not_loop counts for one track only and is used up here. Such a track leaves loop_stop_fix at
    // 0, so it is not restarted when it runs out.
    if (e[not_loop]) {
        Play(e, global[bgm_v], kMusicPriority, false);
        e[not_loop] = 0;
    } else {
        Play(e, global[bgm_v], kMusicPriority, true);
        e[loop_stop_fix] = 1;
    }
    e[system_volume] = TrackFactor(key);
    // Marks the key as served; until music_play changes again, FollowMusicKey returns at its first
    // test.
    global[music_temp] = key;
    global[music_volume] = 100;
    // With a fade-in asked for, the track begins silent and the Step raises it, starting in this
    // same step: fade_in 1 gives volume 5 at once and 100 after 20 steps.
    if (double(e[fade_in]) > 0) global[music_volume] = 0;
}

void FollowMusicKey(Ev& e) {
    const ScriptValue key = global[music_play];
    if (Equal(key, global[music_temp])) return;
    bool command = false;
    for (const FadeCommand& fade : kFadeCommands) {
        if (!Equal(key, Text(fade.key))) continue;
        command = true;
        if (double(global[music_volume]) > 0) global[music_volume] = global[music_volume].value() - fade.rate;
        if (double(global[music_volume]) <= 0) {
            EndStream(e);
            // The command counts as done only at silence. The volume stays down, so a track asked
            // for next starts without a fade-out of its own.
            global[music_temp] = key;
            e[loop_stop_fix] = 0;
        }
    }
    // A command key names no track, so it must not reach StartTrack below.
    if (command) return;
    if (double(global[music_volume]) > 0)
        global[music_volume] = global[music_volume].value() - kTrackChangeRate;
    // Not an else: the step that brings the volume to 0 also starts the new track, leaving no
    // silent step between them.
    if (double(global[music_volume]) <= 0) StartTrack(e);
}

// The audio manager starts with no request raised, no loop playing and the
// music at rest.
extern "C" void vsl_Object_audio_task_Create_0(CInstance* self, CInstance*) {
    // Only the object's own cells are set here. The globals music_play, music_temp, music_volume
    // and bgm_v must hold values before the first Step, which reads them.
    Event e(self, nullptr, __func__);
    e.line(1);
    for (const OneShot& r : g_oneShots) {
        e[r.flag] = 0;
        e[r.count] = 0;
    }
    for (const game::Var* unused :
         {&loop_audio_1001, &loop_audio_1001_count, &loop_audio_1004, &loop_audio_1004_count})
        e[*unused] = 0;
    e[audio_03_overlap] = 0;
    for (const VolumeLoop& loop : g_volumeLoops) {
        e[loop.volume] = 0;
        e[loop.playing] = 0;
    }
    e[true_audio_81] = 0;
    e.line(2);
    e[not_loop] = 0;
    e[loop_stop_fix] = 0;
    e[fade_in] = 0;
    e[system_volume] = 1;
}

// Each step: the raised sound requests become plays, then the music follows
// its key (fade-out commands, track changes, fade-in, restart and gain).
extern "C" void vsl_Object_audio_task_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    ServeOneShots(e);
    e.line(2);
    ServeVolumeLoops(e);
    e.line(3);
    ServeKeepAlive(e);
    e.line(4);
    FollowMusicKey(e);
    e.line(5);
    const double fadeIn = double(e[fade_in]);
    // The rate table is indexed with fade_in - 1, so only the whole numbers 1 to 4 may pass; any
    // other value adds nothing.
    if (double(global[music_volume]) < 100 && fadeIn >= 1 && fadeIn <= 4 &&
        fadeIn == static_cast<int32_t>(fadeIn))
        global[music_volume] = global[music_volume].value() + kFadeInRates[static_cast<int32_t>(fadeIn) - 1];
    e.line(6);
    // Also drops a fade_in set while the music rests at 100. It has to arrive together with a new
    // key, whose fade-out has already brought the volume below 100 by this point.
    if (double(global[music_volume]) >= 100) {
        e[fade_in] = 0;
        global[music_volume] = 100;
    }
    // Starts a looping track again if something stopped it; the flag keeps this from reviving a
    // faded-out or play-once track.
    e.line(7);
    if (e[loop_stop_fix] && !e.callIfPresent(fn_audio_is_playing, global[bgm_v]))
        Play(e, global[bgm_v], kMusicPriority, true);
    e.line(8);
    if (global[bgm_v]) {
        Gain(e, global[bgm_v], global[music_volume].value() * 0.01 * e[system_volume].value());
        // A pause put on the music elsewhere therefore lasts only until this line next runs.
        if (e.callIfPresent(fn_audio_is_paused, global[bgm_v]))
            e.callIfPresent(fn_audio_resume_sound, global[bgm_v]);
    }
}

// The audio manager adds nothing to its parent's pre-creation.
KK_EVENT_OF(audio_task, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::system::audio_task
