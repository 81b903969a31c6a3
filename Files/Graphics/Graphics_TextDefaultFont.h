// The built-in default font used while no valid font is selected.
#pragma once

#include <memory>

class CFontBX;

std::unique_ptr<CFontBX> Text_MakeDefaultFont(bool version2);
