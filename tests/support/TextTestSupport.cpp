// Shared pieces of the font, text and surface tests.
#include "support/TextTestSupport.h"

#include <cstdio>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Font_Class.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/GameData_Image.h"
#include "support/ChunkWalk.h"
#include "support/GraphicsTestSupport.h"
#include "support/ImageEncoders.h"

namespace texttest {

namespace {

std::vector<StandInSprite> g_standIns;
std::vector<std::string> g_draws;

bool StandInDescribe(int32_t sprite, FontSpriteInfo* out) {
    if (sprite < 0 || sprite >= static_cast<int32_t>(g_standIns.size())) return false;
    const StandInSprite& s = g_standIns[static_cast<size_t>(sprite)];
    out->frameCount = static_cast<int32_t>(s.extents.size());
    out->width = s.width;
    out->height = s.height;
    return true;
}
bool StandInExtent(int32_t sprite, int32_t frame, int32_t* left, int32_t* right) {
    if (sprite < 0 || sprite >= static_cast<int32_t>(g_standIns.size())) return false;
    const StandInSprite& s = g_standIns[static_cast<size_t>(sprite)];
    if (frame < 0 || frame >= static_cast<int32_t>(s.extents.size())) return false;
    *left = s.extents[static_cast<size_t>(frame)].first;
    *right = s.extents[static_cast<size_t>(frame)].second;
    return true;
}
void StandInDrawExt(int32_t, int32_t frame, float x, float y, float xs, float ys, float angle, int32_t, float) {
    char line[160];
    std::snprintf(line, sizeof line, "frame %d at %g,%g scale %g,%g angle %g", frame, x, y, xs, ys, angle);
    g_draws.push_back(line);
}
void StandInDrawGeneral(int32_t, int32_t frame, float, float, float, float, float x, float y, float xs, float ys,
                        float angle, int32_t, int32_t, int32_t, int32_t, float) {
    StandInDrawExt(0, frame, x, y, xs, ys, angle, 0, 1);
}

} // namespace

void InstallSprites(const std::vector<StandInSprite>& sprites) {
    g_standIns = sprites;
    g_draws.clear();
    FontSpriteSource source;
    source.describe = StandInDescribe;
    source.frameExtent = StandInExtent;
    source.drawExt = StandInDrawExt;
    source.drawGeneral = StandInDrawGeneral;
    Font_SetSpriteSource(source);
}
void RemoveSprites() {
    g_standIns.clear();
    g_draws.clear();
    Font_SetSpriteSource(FontSpriteSource{});
}
std::vector<std::string>& Draws() {
    return g_draws;
}

void TextFrame::SetUp() {
    BackEndFrame::SetUp();
    version2Graphics = Graphics_Version2Runtime();
    version2Console = Console_Version2Runtime();
    Surface_ResetAll();
    // Cameras outlive a test; a surface target takes its view from the
    // active one, so start without any.
    CameraManager::Clear();
    Draw_ResetState();
    Draw_SetColour(0xFFFFFF);
    graphicstest::EnsureRegistered();
    if (Builtin_FindByName("font_add") < 0) ResourceFunctions_RegisterFonts();
}

void TextFrame::TearDown() {
    Fonts_DeleteAll();
    Draw_ResetState();
    RemoveSprites();
    Textures_FreeDataFile();
    GameData_ClearError();
    Surface_ResetAll();
    Console_SetVersion2Runtime(version2Console);
    Graphics_SetVersion2Runtime(version2Graphics);
    BackEndFrame::TearDown();
}

bool TextFrame::Load(const kkfixture::Description& description, int32_t formatVersion) {
    kkfixture::Description d = description;
    d.header.formatVersion = formatVersion;
    file = kkfixture::Build(d);
    g_GameHeader.formatVersion = formatVersion;
    GameData_ClearError();
    return ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
        if (chunk.tag == ChunkTag("TPAG")) return TexturePages_LoadEntries(chunk);
        if (chunk.tag == ChunkTag("TXTR")) return TXTR_Load(chunk);
        if (chunk.tag == ChunkTag("FONT")) return Fonts_LoadChunk(chunk);
        return true;
    });
}

std::string TextFrame::Picture(int x0, int y0, int width, int height) {
    std::string out;
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            const uint32_t p = Pixel(x, y);
            out += (p & 0xFFFFFFu) == 0 ? '.' : (p & 0xFFFFFFu) == 0xFFFFFFu ? '#' : '?';
        }
        out += '\n';
    }
    return out;
}

std::vector<uint8_t> SheetPNG(const std::vector<std::string>& rows) {
    imagetest::PNGSpec spec;
    spec.height = static_cast<int32_t>(rows.size());
    spec.width = static_cast<int32_t>(rows[0].size());
    for (const std::string& row : rows)
        for (char c : row)
            for (int i = 0; i < 4; ++i)
                spec.rows.push_back(c == '#' ? 255 : (i < 3 ? 255 : 0));
    return imagetest::EncodePNG(spec);
}

} // namespace texttest
