// Registration of the resource family, in its fixed order.
#include "Files/Function/Function_Resource.h"

#include "Files/Graphics/Font_Manager.h"

void ResourceFunctions_Register() {
    ResourceFunctions_RegisterSprites();
    // The background members (background_name .. background_flush_multi)
    // belong here, between the sprites and the textures, once the
    // background table exists.
    ResourceFunctions_RegisterTextures();
    ResourceFunctions_RegisterSounds();
    ResourceFunctions_RegisterFonts();
    ResourceFunctions_RegisterScripts();
    ResourceFunctions_RegisterPaths();
    ResourceFunctions_RegisterTimeLines();
    ResourceFunctions_RegisterObjects();
    ResourceFunctions_RegisterRooms();
}
