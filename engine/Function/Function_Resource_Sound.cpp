// The sound members of the resource family. The queries answer from the
// sound system the game chose; the members that change sounds work on the
// legacy layer's table only and return at once while the audio engine is
// chosen.
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Option/Option_Main.h"
#include "engine/Sound/Audio_Main.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/Legacy_Sound.h"

namespace {

// Takes a double, so the handlers can pass counts, ids and 1 or 0 for a flag through the same
// call.
void SndResReal(ScriptValue& result, double x) { ScriptValue_SetReal(&result, x); }

// The same index can mean different sounds in the two systems, so just the chosen one is asked.
KK_BUILTIN(F_SoundResExists) {
    BuiltinArgs<1> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    SndResReal(result, (g_Options.newAudio ? Audio_SoundExists(index) : Sound_Exists(index)) ? 1 : 0);
}
KK_BUILTIN(F_SoundResGetName) {
    BuiltinArgs<1> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    const char* name = nullptr;
    // Only the audio engine's null is turned into "<undefined>" here; the legacy name is passed on
    // exactly as Sound_GetName gives it.
    if (g_Options.newAudio) {
        name = Audio_GetSoundName(index);
        if (name == nullptr) name = "<undefined>";
    } else {
        name = Sound_GetName(index);
    }
    ScriptValue_SetString(&result, name);
}
// Kind and preload are read through the Sound_ functions whichever system is chosen, unlike the
// exists and name queries above.
KK_BUILTIN(F_SoundResGetKind) {
    BuiltinArgs<1> a(argc, args);
    SndResReal(result, Sound_GetKind(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_SoundResGetPreload) {
    BuiltinArgs<1> a(argc, args);
    SndResReal(result, Sound_GetPreload(Arg_GetInt32(a, 0)) ? 1 : 0);
}
KK_BUILTIN(F_SoundResDiscard) {
    // This test stands before the arguments are read in the changing members, so with the audio
    // engine on, bad arguments raise nothing and result keeps the value it came with.
    if (g_Options.newAudio) return;
    BuiltinArgs<1> a(argc, args);
    Sound_Discard(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_SoundResRestore) {
    if (g_Options.newAudio) return;
    BuiltinArgs<1> a(argc, args);
    Sound_Restore(Arg_GetInt32(a, 0));
}
// Result is whatever Sound_Add returns. The file name is taken first, then the kind, then the
// preload flag.
KK_BUILTIN(F_SoundResAdd) {
    if (g_Options.newAudio) return;
    BuiltinArgs<3> a(argc, args);
    TextArg file(a, 0);
    // One statement each, so that the arguments are read first to last.
    const int32_t kind = Arg_GetInt32(a, 1);
    const bool preload = Arg_GetBool(a, 2);
    SndResReal(result, Sound_Add(file, kind, preload));
}
KK_BUILTIN(F_SoundResReplace) {
    if (g_Options.newAudio) return;
    BuiltinArgs<4> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    // The index is checked before the other arguments are read, so a missing sound gives 0 without
    // looking at the file name. No error is reported, in contrast to deleting a missing sound.
    if (!Sound_Exists(index)) {
        SndResReal(result, 0);
        return;
    }
    TextArg file(a, 1);
    const int32_t kind = Arg_GetInt32(a, 2);
    const bool preload = Arg_GetBool(a, 3);
    SndResReal(result, Sound_Replace(index, file, kind, preload) ? 1 : 0);
}
// 0 covers both a missing sound and a delete that failed, but only the missing one is also
// reported as an error.
KK_BUILTIN(F_SoundResDelete) {
    if (g_Options.newAudio) return;
    BuiltinArgs<1> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    if (!Sound_Exists(index)) {
        Error_Report("Trying to delete non-existing sound.", false);
        SndResReal(result, 0);
        return;
    }
    SndResReal(result, Sound_Delete(index) ? 1 : 0);
}

} // namespace

void ResourceFunctions_RegisterSounds() {
    Builtin_Register("sound_name", F_SoundResGetName, 1);
    Builtin_Register("sound_exists", F_SoundResExists, 1);
    Builtin_Register("sound_get_name", F_SoundResGetName, 1);
    Builtin_Register("sound_get_kind", F_SoundResGetKind, 1);
    Builtin_Register("sound_get_preload", F_SoundResGetPreload, 1);
    Builtin_Register("sound_discard", F_SoundResDiscard, 1);
    Builtin_Register("sound_restore", F_SoundResRestore, 1);
    Builtin_Register("sound_add", F_SoundResAdd, 3);
    Builtin_Register("sound_replace", F_SoundResReplace, 4);
    Builtin_Register("sound_delete", F_SoundResDelete, 1);
    // The same handler as sound_delete, so this name too does its work on the legacy table and
    // returns at once while the audio engine is chosen.
    Builtin_Register("audio_delete", F_SoundResDelete, 1);
}
