// Placeholder art (see PlaceholderArt.h).
#include "tools/gamedata/PlaceholderArt.h"

#include "tools/gamedata/ArtLooks.h"
#include "tools/gamedata/FontGlyphs.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kkgame {

namespace {

constexpr int32_t kPageSize = 1024;
// The widest page a font's glyphs may take, on a page of their own, when
// they do not fit on a shared one: the runner's smallest texture limit.
constexpr int32_t kWidestFontPage = 2048;

// A texture page: shared pages are kPageSize square and filled shelf by
// shelf; a font too large for one gets a page of its own, as high and
// twice or four times as wide (sides of powers of two keep the glyphs'
// texture coordinates exact, so the text looks the same whatever the
// number of glyphs).
struct Page {
    explicit Page(int32_t w = kPageSize, int32_t h = kPageSize, bool isShared = true)
        : width(w), height(h), shared(isShared),
          pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
    int32_t width;
    int32_t height;
    bool shared;
    std::vector<uint8_t> pixels;
    int32_t shelfX = 0;
    int32_t shelfY = 0;
    int32_t shelfHeight = 0;

    art::Canvas At(int32_t x, int32_t y, int32_t w, int32_t h) {
        return art::Canvas(
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4],
            width * 4, w, h);
    }
};

// Places a w x h box on the shared pages (shelf by shelf); answers page and
// corner.
void Place(std::vector<Page>& pages, int32_t w, int32_t h, int32_t& page, int32_t& x, int32_t& y) {
    if (pages.empty() || !pages.back().shared) pages.emplace_back();
    Page* at = &pages.back();
    if (at->shelfX + w > kPageSize) {
        at->shelfY += at->shelfHeight;
        at->shelfX = 0;
        at->shelfHeight = 0;
    }
    if (at->shelfY + h > kPageSize) {
        pages.emplace_back();
        at = &pages.back();
    }
    page = static_cast<int32_t>(pages.size()) - 1;
    x = at->shelfX;
    y = at->shelfY;
    at->shelfX += w;
    at->shelfHeight = std::max(at->shelfHeight, h);
}

// The characters of a UTF-8 text, one a frame.
std::vector<uint32_t> FrameCodes(const std::string& glyphs) {
    std::vector<uint32_t> codes;
    for (size_t at = 0; at < glyphs.size();) {
        size_t next = at + 1;
        while (next < glyphs.size() && (static_cast<uint8_t>(glyphs[next]) & 0xC0) == 0x80)
            ++next;
        std::vector<uint32_t> one;
        AddCharacters(glyphs.substr(at, next - at), one);
        codes.push_back(one.empty() ? 0 : one.front());
        at = next;
    }
    return codes;
}

// The letters of a sprite font in w x h cells: drawn in one of the art's
// pixel fonts at the largest whole scale that fits, centred across and
// standing on the cell's top; or rendered from the font files.
bool FontCells(const SpriteFontAsset& font, int32_t w, int32_t h, art::LetterCells& out, std::string& error) {
    const std::vector<uint32_t> codes = FrameCodes(font.glyphs);
    out.layers = font.layers;
    out.tone = font.tone;
    out.rim = !font.pixel || font.layers > 1;
    if (!font.pixel) return RenderCells(font.files, codes, w, h, out.cells, error);
    const art::PixelFont face = font.small ? art::PixelFont::Small : art::PixelFont::Plain;
    // Ink columns of the face (M and W of the Plain one take a fifth).
    const int32_t ink = font.small ? 3 : 4, widest = font.small ? 3 : 5;
    const int32_t scale = std::max(1, std::min(w / art::CellWidth(face), h / art::CellHeight(face)));
    // Tall letters: the seven rows of a capital at half as much again
    // down, on the cell's bottom.
    constexpr int32_t kCapRows = 7;
    const int32_t down = font.tall ? std::max(1, std::min(scale + 1, h / kCapRows)) : scale;
    const int32_t x0 = (w - ink * scale) / 2,
                  y0 = font.tall ? h - kCapRows * down : (h - art::CellHeight(face) * scale) / 2;
    const int32_t columns = std::min(widest, (w - x0 + scale - 1) / scale);
    std::vector<uint8_t> rows;
    for (uint32_t code : codes) {
        std::vector<uint8_t> cell(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        const uint32_t shape = font.tall && code >= 'a' && code <= 'z' ? code - 32 : code;
        if (art::GlyphRows(face, shape, rows))
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    const int32_t gx = (x - x0) / scale, gy = (y - y0) / down;
                    if (x < x0 || y < y0 || gx >= columns || gy >= static_cast<int32_t>(rows.size())) continue;
                    if ((rows[static_cast<size_t>(gy)] >> (widest - 1 - gx) & 1) != 0)
                        cell[static_cast<size_t>(y * w + x)] = 255;
                }
        out.cells.push_back(std::move(cell));
    }
    return true;
}

kkfixture::TexturePageEntry Entry(int32_t page, int32_t x, int32_t y, int32_t w, int32_t h) {
    kkfixture::TexturePageEntry e;
    e.x = static_cast<int16_t>(x);
    e.y = static_cast<int16_t>(y);
    e.width = e.targetWidth = e.untrimmedWidth = static_cast<int16_t>(w);
    e.height = e.targetHeight = e.untrimmedHeight = static_cast<int16_t>(h);
    e.page = static_cast<int16_t>(page);
    return e;
}
// An entry whose pw x ph pixels on the page stand for a w x h frame.
kkfixture::TexturePageEntry StretchedEntry(int32_t page, int32_t x, int32_t y, int32_t pw, int32_t ph, int32_t w,
                                           int32_t h) {
    kkfixture::TexturePageEntry e = Entry(page, x, y, w, h);
    e.width = static_cast<int16_t>(pw);
    e.height = static_cast<int16_t>(ph);
    return e;
}

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Kept free of objects with destructors: libpng's errors jump back here.
bool EncodeInto(std::vector<uint8_t>* out, const uint8_t* rgba, int32_t width, int32_t height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, WriteToVector, NoFlush);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y)
        png_write_row(png,
                      const_cast<png_bytep>(rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::string SpriteName(int32_t index) {
    return "spr_" + std::to_string(index);
}

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int32_t width, int32_t height) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4 ||
        !EncodeInto(&out, rgba.data(), width, height))
        out.clear();
    return out;
}

bool AddPlaceholderArt(const GameAssets& assets, kkfixture::Description& d, std::string& error) {
    std::vector<Page> pages;
    for (const SpriteAsset& s : assets.sprites) {
        // A sprite drawn small is painted at the size it is seen (pw x ph)
        // and keeps its own size; any other fits a shared page.
        const bool stretched = s.drawn < 1.0;
        const int32_t w = stretched ? s.width : std::min(s.width, kPageSize);
        const int32_t h = stretched ? s.height : std::min(s.height, kPageSize);
        const int32_t pw = stretched ? std::clamp(static_cast<int32_t>(std::lround(s.width * s.drawn)), 1, kPageSize) : w;
        const int32_t ph = stretched ? std::clamp(static_cast<int32_t>(std::lround(s.height * s.drawn)), 1, kPageSize) : h;
        art::LetterCells letters;
        for (const SpriteFontAsset& f : assets.spriteFonts)
            if (f.sprite == s.index && !FontCells(f, w, h, letters, error)) return false;
        kkfixture::Sprite sprite;
        sprite.name = s.name.empty() ? SpriteName(s.index) : s.name;
        sprite.width = w;
        sprite.height = h;
        sprite.bboxRight = w - 1;
        sprite.bboxBottom = h - 1;
        if (!s.box.empty()) {
            sprite.bboxLeft = s.box[0].left;
            sprite.bboxTop = s.box[0].top;
            sprite.bboxRight = s.box[0].right;
            sprite.bboxBottom = s.box[0].bottom;
        }
        sprite.xorigin = s.originX;
        sprite.yorigin = s.originY;
        sprite.speed = static_cast<float>(s.speed);
        sprite.speedType = 1; // frames a game step
        for (int32_t f = 0; f < s.frames; ++f) {
            int32_t page = 0, x = 0, y = 0;
            Place(pages, pw, ph, page, x, y);
            art::Canvas canvas = pages[static_cast<size_t>(page)].At(x, y, pw, ph);
            art::PaintFrame(s, f, canvas, letters);
            sprite.frames.push_back(static_cast<int32_t>(d.texturePageEntries.size()));
            d.texturePageEntries.push_back(StretchedEntry(page, x, y, pw, ph, w, h));
        }
        const size_t rowBytes = static_cast<size_t>((w + 7) / 8);
        if (s.masks.empty() && s.box.empty()) {
            // One solid mask serves every frame: the whole frame collides.
            sprite.masks.push_back(std::vector<uint8_t>(rowBytes * static_cast<size_t>(h), 0xFF));
        } else if (s.masks.empty()) {
            // One mask for every frame: its box collides.
            std::vector<uint8_t> mask(rowBytes * static_cast<size_t>(h), 0);
            for (int32_t y = s.box[0].top; y <= s.box[0].bottom; ++y)
                for (int32_t x = s.box[0].left; x <= s.box[0].right; ++x)
                    mask[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8)] |=
                        static_cast<uint8_t>(0x80u >> (x % 8));
            sprite.masks.push_back(std::move(mask));
        } else {
            // Precise, one mask per frame: its rectangle collides.
            sprite.collisionKind = 1;
            for (const SpriteAsset::MaskRect& r : s.masks) {
                std::vector<uint8_t> mask(rowBytes * static_cast<size_t>(h), 0);
                for (int32_t y = r.top; y <= std::min(r.bottom, h - 1); ++y)
                    for (int32_t x = r.left; x <= std::min(r.right, w - 1); ++x)
                        mask[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8)] |=
                            static_cast<uint8_t>(0x80u >> (x % 8));
                sprite.masks.push_back(std::move(mask));
            }
        }
        d.sprites.push_back(sprite);
    }
    // The tile set of the tile layers: kTileCount tiles of one tile size,
    // eight to a row; tile 0 is empty, the others show their shapes.
    const int32_t tile = kTileSize;
    const int32_t columns = 8;
    const int32_t tiles = kTileCount;
    const int32_t tileRows = (tiles + columns - 1) / columns;
    int32_t page = 0, x0 = 0, y0 = 0;
    Place(pages, columns * tile, tileRows * tile, page, x0, y0);
    for (int32_t t = 1; t < tiles; ++t) {
        art::Canvas canvas = pages[static_cast<size_t>(page)].At(x0 + t % columns * tile, y0 + t / columns * tile, tile, tile);
        art::PaintTile(t, canvas);
    }
    kkfixture::Background tileset;
    tileset.name = "tiles_collision";
    tileset.pageEntry = static_cast<int32_t>(d.texturePageEntries.size());
    tileset.tileWidth = tileset.tileHeight = tile;
    tileset.columns = columns;
    tileset.tileCount = tiles;
    d.texturePageEntries.push_back(Entry(page, x0, y0, columns * tile, tileRows * tile));
    d.backgrounds.push_back(tileset);
    // Fonts: the glyphs of their first..last range and of every character
    // the game's texts use, rendered from the font files at the font's size.
    for (const FontAsset& f : assets.fonts) {
        std::vector<uint32_t> codes = assets.glyphCodes;
        for (int32_t c = f.first; c <= f.last; ++c)
            codes.push_back(static_cast<uint32_t>(c));
        // The runner draws U+25AF for a character the font lacks.
        codes.push_back(0x25AF);
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        // On a shared page when the glyphs fit there, else on a wider page
        // of the font's own (the characters of every language's texts are
        // more than one page holds at the larger sizes).
        RenderedFont sheet;
        int32_t wide = kPageSize;
        while (!RenderFont(f.files, f.size, codes, wide, kPageSize, sheet, error)) {
            if (wide >= kWidestFontPage) {
                error = "font " + f.name + ": " + error;
                return false;
            }
            wide *= 2;
        }
        int32_t page = 0, sx = 0, sy = 0;
        if (wide == kPageSize) {
            Place(pages, sheet.width, sheet.height, page, sx, sy);
        } else {
            pages.emplace_back(wide, kPageSize, false);
            page = static_cast<int32_t>(pages.size()) - 1;
        }
        art::Canvas canvas = pages[static_cast<size_t>(page)].At(sx, sy, sheet.width, sheet.height);
        for (int32_t y = 0; y < sheet.height; ++y)
            for (int32_t x = 0; x < sheet.width; ++x)
                canvas.Set(x, y, 0xFFFFFF, sheet.coverage[static_cast<size_t>(y * sheet.width + x)]);
        kkfixture::Font font;
        font.name = f.name;
        font.face = f.face;
        font.size = f.size;
        font.first = static_cast<int32_t>(codes.front());
        font.last = static_cast<int32_t>(codes.back());
        font.pageEntry = static_cast<int32_t>(d.texturePageEntries.size());
        d.texturePageEntries.push_back(Entry(page, sx, sy, sheet.width, sheet.height));
        for (const RenderedGlyph& r : sheet.glyphs) {
            kkfixture::FontGlyph g;
            g.code = static_cast<uint16_t>(r.code);
            g.x = static_cast<int16_t>(r.x);
            g.y = static_cast<int16_t>(r.y);
            g.width = static_cast<int16_t>(r.width);
            g.height = static_cast<int16_t>(r.height);
            g.advance = static_cast<int16_t>(r.advance);
            g.offset = static_cast<int16_t>(r.offset);
            font.glyphs.push_back(g);
        }
        d.fonts.push_back(font);
    }
    for (const Page& p : pages)
        d.texturePages.push_back(kkfixture::TexturePage{EncodePng(p.pixels, p.width, p.height)});
    return true;
}

std::vector<uint8_t> ToneWav(double frequency, int32_t milliseconds, int32_t sampleRate) {
    const uint32_t samples = static_cast<uint32_t>(static_cast<int64_t>(sampleRate) * milliseconds / 1000);
    const uint32_t dataBytes = samples * 2;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    // Byte by byte: g++ 12 misreads a range insert into an empty vector as
    // an overflow.
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(s[i]));
    };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    text("RIFF");
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    const double step = 2.0 * 3.14159265358979323846 * frequency / sampleRate;
    for (uint32_t i = 0; i < samples; ++i) {
        // A short fade at both ends keeps the tone from clicking.
        const double edge = std::min({1.0, i / 64.0, (samples - i) / 64.0});
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(8000.0 * edge * std::sin(step * i)))));
    }
    return out;
}

void AddPlaceholderSounds(const GameAssets& assets, kkfixture::Description& d) {
    for (const SoundAsset& s : assets.sounds) {
        kkfixture::Sound sound;
        sound.name = "snd_" + std::to_string(s.index);
        sound.fileName = sound.name + ".wav";
        sound.audioFile = static_cast<int32_t>(d.audioFiles.size());
        d.sounds.push_back(sound);
        // Tones climb by semitones from 220 Hz, two octaves round.
        const double frequency = 220.0 * std::pow(2.0, (s.index % 24) / 12.0);
        d.audioFiles.push_back(ToneWav(frequency, s.milliseconds, 11025));
    }
}

} // namespace kkgame
