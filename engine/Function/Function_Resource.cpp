// Registration of the resource family, in its fixed order.
#include "engine/Function/Function_Resource.h"
#include "engine/Function/Function_Resource_Background.h"

#include "engine/Graphics/Font_Manager.h"

// Registers the resource built-ins by running the family's own register functions one after
// another, sprites first and rooms last, so a further group needs its call added here at its fixed
// place.
void ResourceFunctions_Register() {
    ResourceFunctions_RegisterSprites();
    ResourceFunctions_RegisterBackgrounds();
    ResourceFunctions_RegisterTextures();
    ResourceFunctions_RegisterSounds();
    ResourceFunctions_RegisterFonts();
    ResourceFunctions_RegisterScripts();
    ResourceFunctions_RegisterPaths();
    ResourceFunctions_RegisterTimeLines();
    ResourceFunctions_RegisterObjects();
    ResourceFunctions_RegisterRooms();
}
