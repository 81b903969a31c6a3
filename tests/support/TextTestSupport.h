// Shared pieces of the font, text and surface tests: a started back end
// that reads fixture chunks into the texture and font readers, a stand-in
// sprite store for sprite fonts that logs what it is asked to draw, a
// temporary save area, and frame pictures as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BackEndTestKit.h"
#include "support/FilesTestSupport.h"
#include "tools/fixture/FixtureBuilder.h"

namespace texttest {

// The save area of FilePlaces, usable beside another fixture.
class SavePlaces : public filestest::FilePlaces {
public:
    void TestBody() override {}
    void Open() { SetUp(); }
    void Close() { TearDown(); }
    std::string SavePath(const std::string& rest) const { return Save(rest); }
};

// A sprite of the stand-in store: frames of one size, each with its
// horizontal extent.
struct StandInSprite {
    int32_t width = 8, height = 10;
    std::vector<std::pair<int32_t, int32_t>> extents; // one {left, right} per frame
};
// Installs the store (sprite i = sprites[i]); every draw appends a line
// "frame <f> at <x>,<y> scale <xs>,<ys> angle <a>" to Draws().
void InstallSprites(const std::vector<StandInSprite>& sprites);
void RemoveSprites();
std::vector<std::string>& Draws();

// The back end started, chunks read through the texture and font readers.
class TextFrame : public BackEndFrame {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the file and hands TPAG, TXTR and FONT to their readers.
    bool Load(const kkfixture::Description& d, int32_t formatVersion = 17);
    // One character per pixel: '.' for the clear colour (0), '#' for white,
    // '?' for anything else.
    static std::string Picture(int x0, int y0, int width, int height);
    std::vector<uint8_t> file;
    bool version2Graphics = true, version2Console = true;
};

// A white-on-transparent PNG glyph sheet: rows of '#' and '.'.
std::vector<uint8_t> SheetPNG(const std::vector<std::string>& rows);

} // namespace texttest
