// The global "resource" object: every resource name of the loaded game to
// its index, read-only, kind by kind. A later resource of the same name
// replaces the earlier one's index.
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Script/Script_Main.h"
#include "engine/Sound/Audio_Main.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/Legacy_Sound.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/TimeLine/TimeLine_Main.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace jsresource {

// Fills one script object with name-to-index entries by running the same loop over a table of
// resource kinds. Each row supplies a count, an existence test and a name lookup, and small
// adapters give rooms and shaders that shape. The global object and Object.prototype must exist
// before ResourceObject_Create is called, or it returns without making anything.
struct Kind {
    int32_t (*count)();
    bool (*exists)(int32_t index);
    const char* (*name)(int32_t index);
};

bool RoomExists(int32_t index) {
    return Room_Resource(index) != nullptr;
}
const char* RoomName(int32_t index) {
    return Room_GetName(index);
}
// The returned text belongs to the shader record, so it is good only while that record stays; the
// caller binds it straight away.
const char* ShaderName(int32_t index) {
    const ShaderRecord* s = Shader_Get(index);
    return s != nullptr ? s->name.c_str() : nullptr;
}

} // namespace jsresource

void ResourceObject_Create() {
    KKObjectBase* global = JS_GlobalObject();
    if (global == nullptr || JS_Protos().objectPrototype == nullptr) return;
    using jsresource::Kind;
    // Row order decides who wins a shared name: with a sprite "door" at index 3 and a path "door"
    // at 0, the entry ends as 0.
    const Kind kinds[] = {
        {Objects_Count, Object_Exists, Object_GetName},
        {Sprite_Count, Sprite_Exists, Sprite_GetName},
        {Sound_Count, Sound_Exists, Sound_GetName},
        {Audio_SoundCount, Audio_SoundExists, Audio_GetSoundName},
        {Background_Count, Background_Exists, Background_GetName},
        {Path_Count, Path_Exists, Path_GetName},
        {Font_Count, Font_Exists, Font_GetName},
        {TimeLine_Count, TimeLine_Exists, TimeLine_GetName},
        {Script_Count, Script_Exists, Script_GetName},
        {Rooms_Count, jsresource::RoomExists, jsresource::RoomName},
        {Shader_Count, Shader_Exists, jsresource::ShaderName},
    };
    ScriptValue made;
    KKObjectBase* resource = JS_NewPlainObject(&made);
    // The stores below go into this object, so it must be the collector's context until the
    // matching pop; a return added inside the loops would leave it pushed.
    GC_PushContext(resource);
    for (const Kind& kind : kinds) {
        const int32_t n = kind.count();
        for (int32_t i = 0; i < n; ++i) {
            // Gaps are skipped but not closed up: with a count of 3 and slot 1 empty, the entries
            // are 0 and 2, the real indices.
            if (!kind.exists(i)) continue;
            const char* name = kind.name(i);
            if (name == nullptr) continue;
            ScriptValue index;
            ScriptValue_SetReal(&index, i);
            JS_BindValue(resource, name, &index, JS_PROP_ENUMERABLE);
        }
    }
    GC_PopContext();
    JS_BindObject(global, "resource", resource, JS_PROP_ENUMERABLE);
}
