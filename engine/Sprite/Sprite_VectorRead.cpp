// Reading a vector block (from a SPRT entry or a ".kks" file), gradient
// colours and textures, and the embedded bitmaps of old blocks.
#include "engine/Sprite/Sprite_Vector.h"

#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/Image_Codecs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <zlib.h>

namespace {

// Converts twips to pixels: a stored bound of 200 becomes 10 pixels. It is applied to the
// timeline, frame and object bounds only; shape points and matrices keep the units of the block.
constexpr float kBlockTwips = 0.05f;

// Little-endian words off a bounded buffer; every read checks what is left.
class VectorBlockReader {
public:
    VectorBlockReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    // m_at never passes m_size, because it moves only after a check, so the subtraction cannot
    // wrap. A read that fails here leaves both the position and the output as they were.
    bool U32(uint32_t& out) {
        if (m_size - m_at < 4 || m_at > m_size) return Fail();
        out = static_cast<uint32_t>(m_data[m_at]) | static_cast<uint32_t>(m_data[m_at + 1]) << 8 |
              static_cast<uint32_t>(m_data[m_at + 2]) << 16 | static_cast<uint32_t>(m_data[m_at + 3]) << 24;
        m_at += 4;
        return true;
    }
    bool I32(int32_t& out) {
        uint32_t v = 0;
        if (!U32(v)) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    // Positions, offsets, bounds and matrices: a value that is not a finite
    // number marks the block as damaged.
    bool F32(float& out) {
        // The word is consumed and the output written before the finite test, so after a false
        // return the value may be NaN or infinite and must not be used.
        uint32_t v = 0;
        if (!U32(v)) return false;
        std::memcpy(&out, &v, 4);
        return std::isfinite(out) || Fail();
    }
    // A count of records of `wordsEach` words that must fit in what is left.
    bool Count(uint32_t& out, size_t wordsEach) {
        // wordsEach is the smallest size a record can have, not always its full size. This ties a
        // later resize to the bytes that are left, so a damaged count cannot ask for a huge
        // allocation. The records' own reads still check the rest.
        if (!U32(out)) return false;
        return Fits(out, wordsEach);
    }
    bool Fits(uint64_t n, size_t wordsEach) {
        // Dividing what is left, rather than multiplying n, avoids overflow. With 40 bytes left
        // and 2 words each, 40 / 8 = 5 records fit and a count of 6 fails.
        if (wordsEach > 0 && n > (m_size - m_at) / (4 * wordsEach)) return Fail();
        return true;
    }
    bool Skip(uint64_t words) { return Bytes(words * 4, nullptr); }
    // n bytes (then padding to a word); `out` points at them.
    bool Bytes(uint64_t n, const uint8_t** out) {
        // Rounds up to a whole word, so 5 bytes consume 8. The padding must be present too, even
        // after the last bytes of the block. The pointer handed out aims into the caller's buffer
        // and lives only as long as that does.
        const uint64_t padded = (n + 3) & ~uint64_t{3};
        if (padded > m_size - m_at) return Fail();
        if (out != nullptr) *out = m_data + m_at;
        m_at += static_cast<size_t>(padded);
        return true;
    }
    bool Matrix(VectorMatrix& m) {
        // The order is row by row, each row ending in its translation, which is also the order of
        // the struct's fields. Two more words follow and are passed over, so a matrix takes 8
        // words.
        return F32(m.a) && F32(m.c) && F32(m.tx) && F32(m.b) && F32(m.d) && F32(m.ty) && Skip(2);
    }
    size_t At() const { return m_at; }

private:
    // Keeps no error state: a later read could succeed again from the same position, so callers
    // have to stop at the first false.
    bool Fail() { return false; }
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// What the nested readers share: one read position, the format version that decides which fields
// exist, and the message for the caller. Whoever detects the damage calls Broken; the levels above
// only pass false on, so the most specific message survives.
struct VectorBlockState {
    VectorBlockReader& r;
    uint32_t version;
    std::string& error;
    bool Broken(const char* what) {
        error = std::string("the vector block is damaged: ") + what;
        return false;
    }
};

bool VectorReadFill(VectorBlockState& s, VectorFill& f, const std::vector<VectorItem>& itemsSoFar) {
    VectorBlockReader& r = s.r;
    if (!r.I32(f.kind)) return s.Broken("a fill style");
    switch (f.kind) {
    case 1:
        if (!r.U32(f.colour)) return s.Broken("a solid fill");
        break;
    case 2: {
        if (!r.I32(f.gradientKind)) return s.Broken("a gradient fill");
        // Blocks before version 8 have no such word, and pageEntry keeps its -1. Reading it anyway
        // would shift everything after it by one word.
        if (s.version >= 8 && !r.I32(f.pageEntry)) return s.Broken("a gradient fill");
        uint32_t n = 0;
        // No entries at all is accepted; Vector_GradientColour then yields 0 for every position.
        if (!r.Matrix(f.matrix) || !r.Skip(1) || !r.Count(n, 2)) return s.Broken("a gradient fill");
        f.entries.resize(n);
        for (auto& [ratio, colour] : f.entries)
            if (!r.I32(ratio) || !r.U32(colour)) return s.Broken("a gradient entry");
        break;
    }
    case 3:
        if (!r.I32(f.repeat) || !r.I32(f.bitmapId) || !r.Matrix(f.matrix) || !r.Skip(1))
            return s.Broken("a bitmap fill");
        // Resolves the id to an index among the items read before this shape. If two bitmaps share
        // an id the first one wins, and if none matches the fill is still accepted with
        // bitmapIndex at -1, so users of the index have to test for that.
        for (size_t i = 0; i < itemsSoFar.size(); ++i)
            if (itemsSoFar[i].kind == 2 && itemsSoFar[i].id == f.bitmapId) {
                f.bitmapIndex = static_cast<int32_t>(i);
                break;
            }
        break;
    default:
        // The length of an unknown fill cannot be known, so there is no way to step over it and go
        // on reading.
        return s.Broken("a fill style of unknown kind");
    }
    return true;
}

// Reads count groups of `each` indices, one word per index, and fails on the first that is not
// below `points`. The caller must have run Fits on the count first, since the resize here trusts
// it.
bool VectorReadIndices(VectorBlockReader& r, uint32_t count, size_t each, size_t points, std::vector<uint16_t>& out) {
    out.resize(static_cast<size_t>(count) * each);
    for (uint16_t& v : out) {
        uint32_t w = 0;
        if (!r.U32(w)) return false;
        // Just the low half of the word counts: 0x00010002 is read as index 2, and that is the
        // value checked against the points.
        v = static_cast<uint16_t>(w & 0xFFFFu);
        if (v >= points) return false;
    }
    return true;
}

// The header lists all the counts first, then the arrays follow in a fixed order. Arrays that are
// not kept must still be skipped by their exact size, or the next array would be read from the
// wrong place.
bool VectorReadSubShape(VectorBlockState& s, VectorSubShape& sub, size_t fillCount) {
    VectorBlockReader& r = s.r;
    uint32_t h[8] = {};
    for (uint32_t& w : h)
        if (!r.U32(w)) return s.Broken("a sub-shape header");
    // Versions 5 and 6 each add two counts to the header. For older blocks they stay 0, so the
    // matching reads further down consume nothing and need no version test of their own.
    uint32_t edges = 0, offsets = 0, pairs2 = 0, floats2 = 0;
    if (s.version >= 5 && (!r.U32(edges) || !r.U32(offsets))) return s.Broken("a sub-shape header");
    if (s.version >= 6 && (!r.U32(pairs2) || !r.U32(floats2))) return s.Broken("a sub-shape header");
    sub.fill = static_cast<int32_t>(h[1]);
    // -1 is allowed and means no fill. Any other value has to name a fill of the same style group,
    // which is why the group's fills are read before its sub-shapes.
    if (sub.fill < -1 || (sub.fill >= 0 && static_cast<size_t>(sub.fill) >= fillCount))
        return s.Broken("a sub-shape names a fill it does not have");
    const uint32_t nv = h[3], p1 = h[4], nt = h[5], f1 = h[6], t1 = h[7];
    if (!r.Fits(nv, 2)) return s.Broken("the sub-shape vertices");
    sub.points.resize(static_cast<size_t>(nv) * 2);
    for (float& v : sub.points)
        if (!r.F32(v)) return s.Broken("the sub-shape vertices");
    // Indices are 16 bits wide: only the first 65536 vertices can be named.
    const size_t named = std::min<size_t>(nv, kVectorMaxPoints);
    if (!r.Fits(p1, 2) || !r.Skip(uint64_t{p1} * 2)) return s.Broken("the sub-shape pairs");
    // Bounds each index by the vertices just read, so the points have to come first. A sub-shape
    // without vertices can hold no triangles, as even index 0 is then refused.
    if (!r.Fits(nt, 3) || !VectorReadIndices(r, nt, 3, named, sub.triangles)) return s.Broken("the sub-shape triangles");
    if (!r.Fits(f1, 2) || !r.Skip(uint64_t{f1} * 2)) return s.Broken("the sub-shape float pairs");
    if (!r.Fits(t1, 3) || !r.Skip(uint64_t{t1} * 3)) return s.Broken("the sub-shape triples");
    if (!r.Fits(edges, 2) || !VectorReadIndices(r, edges, 2, named, sub.edges)) return s.Broken("the fringe edges");
    if (!r.Fits(offsets, 2)) return s.Broken("the fringe offsets");
    sub.fringe.resize(static_cast<size_t>(offsets) * 2);
    for (float& v : sub.fringe)
        if (!r.F32(v)) return s.Broken("the fringe offsets");
    if (!r.Fits(pairs2, 2) || !r.Skip(uint64_t{pairs2} * 2)) return s.Broken("the sub-shape pairs");
    if (!r.Fits(floats2, 2) || !r.Skip(uint64_t{floats2} * 2)) return s.Broken("the sub-shape float pairs");
    return true;
}

bool VectorReadShape(VectorBlockState& s, VectorItem& item, const std::vector<VectorItem>& itemsSoFar) {
    VectorBlockReader& r = s.r;
    uint32_t groups = 0;
    for (int32_t& b : item.bounds)
        if (!r.I32(b)) return s.Broken("a shape");
    // A group takes at least its three counts. The fill minimum below is 2 words, the size of a
    // solid fill, and a sub-shape's is 8, the header shared by all versions.
    if (!r.Count(groups, 3)) return s.Broken("a shape's style groups");
    item.groups.resize(groups);
    for (VectorStyleGroup& g : item.groups) {
        uint32_t fills = 0, lines = 0, subs = 0;
        if (!r.Count(fills, 2) || !r.Count(lines, 1) || !r.Count(subs, 8)) return s.Broken("a style group");
        g.fills.resize(fills);
        for (VectorFill& f : g.fills)
            if (!VectorReadFill(s, f, itemsSoFar)) return false;
        g.lines.resize(lines);
        for (uint32_t& c : g.lines)
            if (!r.U32(c)) return s.Broken("a line colour");
        g.shapes.resize(subs);
        for (VectorSubShape& sub : g.shapes)
            if (!VectorReadSubShape(s, sub, g.fills.size())) return false;
    }
    return true;
}

// A palette entry or a 32-bit pixel as a texel word (red in the low byte):
// the entry holds blue, green, red, alpha, so the word is byte 3 << 24 |
// byte 0 << 16 | byte 1 << 8 | byte 2.
uint32_t VectorPaletteWord(const uint8_t* e) {
    // Bytes 0x10, 0x20, 0x30, 0xFF give 0xFF102030: blue 0x10 in bits 16-23 and red 0x30 in bits
    // 0-7.
    return static_cast<uint32_t>(e[3]) << 24 | static_cast<uint32_t>(e[0]) << 16 | static_cast<uint32_t>(e[1]) << 8 |
           static_cast<uint32_t>(e[2]);
}

} // namespace

VectorMatrix VectorMatrix::After(const VectorMatrix& f) const {
    // The order matters. With this doubling (a = d = 2) and f moving by 10, tx is 2 * 10 = 20; the
    // other way round the move is not doubled and tx is 10.
    VectorMatrix m;
    m.a = a * f.a + c * f.b;
    m.c = a * f.c + c * f.d;
    m.tx = a * f.tx + c * f.ty + tx;
    m.b = b * f.a + d * f.b;
    m.d = b * f.c + d * f.d;
    m.ty = b * f.tx + d * f.ty + ty;
    return m;
}

CVectorData::~CVectorData() {
    for (VectorItem& item : items) {
        // -1 means no texture was made. The type cannot be copied, so no second owner can free the
        // same texture again. This also cleans up after a read that failed half way.
        if (item.texture >= 0) Texture_Free(item.texture);
        for (VectorStyleGroup& g : item.groups)
            for (VectorFill& f : g.fills)
                if (f.texture >= 0) Texture_Free(f.texture);
    }
}

std::vector<uint32_t> Vector_DecodeBitmap(int32_t type, const uint8_t* image, size_t imageBytes,
                                          const uint8_t* alpha, size_t alphaBytes, const uint8_t* palette,
                                          size_t paletteBytes, const std::vector<uint8_t>& jpegTables,
                                          int32_t* width, int32_t* height) {
    std::vector<uint32_t> out;
    // On success this replaces the declared width and height with those of the decoded picture. On
    // failure it touches neither them nor `out`, so the function returns an empty vector.
    auto decoded = [&](const uint8_t* data, size_t size) {
        DecodedImage d = Image_Decode(data, size);
        if (!d.Valid() || d.pixels.size() != static_cast<size_t>(d.width) * static_cast<size_t>(d.height) * 4)
            return false;
        *width = d.width, *height = d.height;
        out.resize(d.pixels.size() / 4);
        std::memcpy(out.data(), d.pixels.data(), d.pixels.size());
        return true;
    };
    switch (type) {
    case 0:
        if (!jpegTables.empty()) {
            // The shared tables are put in front of the item's own bytes so the decoder sees one
            // stream. With no shared tables the image is decoded on its own by the cases below.
            std::vector<uint8_t> joined(jpegTables);
            joined.insert(joined.end(), image, image + imageBytes);
            decoded(joined.data(), joined.size());
            break;
        }
        [[fallthrough]];
    case 1:
    case 3:
    case 4:
        decoded(image, imageBytes);
        break;
    case 2:
        if (decoded(image, imageBytes)) {
            std::vector<uint8_t> a(out.size());
            // uncompress takes the room available in `got` and returns the bytes written. A
            // shorter plane changes the alpha of just the first `got` pixels, and if unpacking
            // fails the picture keeps its decoded alpha.
            uLongf got = static_cast<uLongf>(a.size());
            if (!a.empty() && alphaBytes > 0 &&
                uncompress(a.data(), &got, alpha, static_cast<uLong>(alphaBytes)) == Z_OK) {
                for (size_t i = 0; i < got; ++i)
                    out[i] = (out[i] & 0x00FFFFFFu) | static_cast<uint32_t>(a[i]) << 24;
            }
        }
        break;
    case 5:
    case 8: {
        const int64_t w = *width, h = *height;
        // Rows of palette indices are padded to 4 bytes: a width of 5 takes 8 bytes per row, so
        // reading uses `row` while writing uses the tight width.
        const int64_t row = (w + 3) & ~int64_t{3};
        if (w <= 0 || h <= 0 || static_cast<uint64_t>(row * h) > imageBytes) return {};
        out.resize(static_cast<size_t>(w * h));
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < w; ++x) {
                const size_t e = image[y * row + x];
                // An index past the palette's end becomes 0, fully transparent. Index 255 needs a
                // palette of 1024 bytes.
                out[static_cast<size_t>(y * w + x)] = (e + 1) * 4 <= paletteBytes ? VectorPaletteWord(palette + e * 4) : 0;
            }
        break;
    }
    case 6:
    case 7:
    case 9: {
        // These pixels have no row padding and use the byte order of a palette entry, hence the
        // same conversion.
        const int64_t w = *width, h = *height;
        if (w <= 0 || h <= 0 || static_cast<uint64_t>(w * h * 4) > imageBytes) return {};
        out.resize(static_cast<size_t>(w * h));
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = VectorPaletteWord(image + i * 4);
        break;
    }
    default:
        break;
    }
    return out;
}

uint32_t Vector_GradientColour(const VectorFill& fill, int32_t position) {
    const auto& e = fill.entries;
    if (e.empty()) return 0;
    position = std::clamp(position, 0, 255);
    // Outside the entries the nearest end colour holds; nothing is extrapolated.
    if (position < e.front().first) return e.front().second;
    if (position > e.back().first) return e.back().second;
    size_t i = 0;
    // Stops at the first entry whose ratio is not below the position, so position lies above entry
    // i - 1 and at most at entry i. The search relies on ratios in ascending order.
    while (i < e.size() && e[i].first < position)
        ++i;
    if (i == 0) return e[0].second;
    if (i >= e.size()) return e.back().second;
    const int64_t span = int64_t{e[i].first} - e[i - 1].first;
    // The weight of the upper entry in 256ths. Between ratios 0 and 255, position 128 gives 128 *
    // 256 / 255 = 128, and position 255 gives the full 256.
    const uint32_t t =
        span == 0 ? 0u
                  : static_cast<uint32_t>(std::clamp<int64_t>((position - int64_t{e[i - 1].first}) * 256 / span, 0, 256));
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        const uint32_t hi = (e[i].second >> (8 * k)) & 0xFFu, lo = (e[i - 1].second >> (8 * k)) & 0xFFu;
        // Both products are cut down separately. At t = 128, a channel going from 0 to 255 gives
        // 127 + 0 = 127.
        const uint32_t v = ((t * hi) >> 8) + (((256u - t) * lo) >> 8);
        out |= std::min<uint32_t>(v, 255u) << (8 * k);
    }
    return out;
}

// For a gradient kind other than 0 or 1 the result is empty and width and height are not written,
// so callers test the texels first.
std::vector<uint32_t> Vector_GradientTexels(const VectorFill& fill, int32_t* width, int32_t* height) {
    std::vector<uint32_t> texels;
    if (fill.gradientKind == 0) {
        *width = 256, *height = 1;
        for (int32_t i = 0; i < 256; ++i)
            texels.push_back(Vector_GradientColour(fill, i));
    } else if (fill.gradientKind == 1) {
        *width = 64, *height = 64;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                const float dx = static_cast<float>(x - 31), dy = static_cast<float>(y - 31);
                // Distance from texel (31, 31), scaled so that 31 texels away is position 255. The
                // corner (0, 0) comes to 360, which Vector_GradientColour clamps to 255.
                const float at = std::sqrt(dx * dx + dy * dy) / 31.0f * 255.0f;
                texels.push_back(Vector_GradientColour(fill, static_cast<int32_t>(at)));
            }
    }
    return texels;
}

bool Vector_ReadBlock(const uint8_t* data, size_t size, CVectorData& out, std::string& error) {
    if (data == nullptr) {
        error = "no vector block";
        return false;
    }
    VectorBlockReader r(data, size);
    CVectorData& v = out;
    uint32_t first = 0, tableBytes = 0;
    if (!r.U32(first)) {
        error = "the vector block is damaged: the header";
        return false;
    }
    v.version = 4;
    tableBytes = first;
    // The top bit says that a version word follows, and the other 31 bits are the table size. So
    // 0x80000010 means 16 table bytes with the version in the next word, while a plain 0x10 means
    // 16 table bytes in version 4.
    if ((first & 0x80000000u) != 0) {
        tableBytes = first & 0x7FFFFFFFu;
        if (!r.U32(v.version)) {
            error = "the vector block is damaged: the format version";
            return false;
        }
    }
    // Copies the version, so it has to be built after the version word is read.
    VectorBlockState s{r, v.version, error};
    const uint8_t* tables = nullptr;
    if (tableBytes > 0) {
        if (!r.Bytes(tableBytes, &tables)) return s.Broken("the shared image tables");
        // Copied out of the input, so the data does not depend on the caller's buffer afterwards.
        v.jpegTables.assign(tables, tables + tableBytes);
    }
    uint32_t itemCount = 0;
    if (!r.Count(itemCount, 2)) return s.Broken("the item table");
    v.items.reserve(itemCount);
    for (uint32_t i = 0; i < itemCount; ++i) {
        VectorItem item;
        if (!r.I32(item.kind) || !r.I32(item.id)) return s.Broken("an item");
        if (item.kind == 1) {
            if (!VectorReadShape(s, item, v.items)) return false;
        } else if (item.kind == 2) {
            if (!r.I32(item.imageType) || !r.I32(item.bitmapWidth) || !r.I32(item.bitmapHeight))
                return s.Broken("a bitmap item");
            if (v.version >= 8) {
                if (!r.I32(item.pageEntry)) return s.Broken("a bitmap item");
            } else {
                // Image, alpha and palette lie back to back and are padded once, after the last.
                // The sum is taken in 64 bits so three large sizes cannot wrap to a small one.
                uint32_t sz = 0, ta = 0, pa = 0;
                const uint8_t* bytes = nullptr;
                if (!r.U32(sz) || !r.U32(ta) || !r.U32(pa) || !r.Bytes(uint64_t{sz} + ta + pa, &bytes))
                    return s.Broken("a bitmap item's image");
                // Goes in as the declared size, which the raw pixel types need, and comes out as
                // the decoded size, which the texture is made with.
                int32_t w = item.bitmapWidth, h = item.bitmapHeight;
                const std::vector<uint32_t> pixels =
                    Vector_DecodeBitmap(item.imageType, bytes, sz, bytes + sz, ta, bytes + sz + ta, pa,
                                        v.jpegTables, &w, &h);
                // A picture that does not decode is no damage to the block: the item stays, with
                // texture at -1.
                if (!pixels.empty()) {
                    item.texture = Texture_CreateFromPixels(pixels.data(), w, h, w * h * 4);
                    item.textureWidth = w, item.textureHeight = h;
                }
            }
        } else {
            // An unknown item still takes its place in the list, because objects and fills name
            // items by index. Only its two words are consumed.
            item.kind = 0;
            item.id = 0;
        }
        // Nothing can return between making a texture and this push, so `out` already owns it if a
        // later item turns out damaged.
        v.items.push_back(std::move(item));
    }
    // Gradient textures once the shapes are all read.
    for (VectorItem& item : v.items)
        for (VectorStyleGroup& g : item.groups)
            for (VectorFill& f : g.fills)
                if (f.kind == 2) {
                    int32_t w = 0, h = 0;
                    const std::vector<uint32_t> texels = Vector_GradientTexels(f, &w, &h);
                    if (!texels.empty()) f.texture = Texture_CreateFromPixels(texels.data(), w, h, w * h * 4);
                }

    uint32_t frameCount = 0, maskCount = 0;
    float bounds[4] = {};
    // The mask count sits between the mask's width and height in the block, so the order of these
    // reads must stay. A frame takes at least 5 words: its object count and four bounds.
    if (!r.U32(v.timelineHeader) || !r.Count(frameCount, 5) || !r.F32(bounds[0]) || !r.F32(bounds[1]) ||
        !r.F32(bounds[2]) || !r.F32(bounds[3]) || !r.I32(v.maskWidth) || !r.Count(maskCount, 1) ||
        !r.I32(v.maskHeight))
        return s.Broken("the timeline header");
    v.left = bounds[0] * kBlockTwips, v.right = bounds[1] * kBlockTwips, v.top = bounds[2] * kBlockTwips,
    v.bottom = bounds[3] * kBlockTwips;
    v.frames.resize(frameCount);
    for (VectorFrame& f : v.frames) {
        uint32_t objects = 0;
        // An object has a fixed size of 25 words: 4 fields, 4 multipliers, 4 add terms, 4 bounds,
        // 8 for the matrix and 1 skipped.
        if (!r.Count(objects, 25)) return s.Broken("a frame");
        for (float& b : f.bounds) {
            if (!r.F32(b)) return s.Broken("a frame");
            b *= kBlockTwips;
        }
        f.objects.resize(objects);
        for (VectorObject& o : f.objects) {
            // After the first failure `ok` stops all further reads of the object, so one test at
            // the end covers them all.
            bool ok = r.I32(o.item) && r.I32(o.second) && r.I32(o.depth) && r.I32(o.clipDepth);
            for (int32_t& m : o.multiply)
                ok = ok && r.I32(m);
            for (int32_t& a : o.add)
                ok = ok && r.I32(a);
            for (float& b : o.bounds) {
                ok = ok && r.F32(b);
                b *= kBlockTwips;
            }
            if (!ok || !r.Matrix(o.matrix) || !r.Skip(1)) return s.Broken("a display-list object");
            // Tested against the item table, which is complete by now. Items of unknown kind count
            // as valid targets.
            if (o.item < 0 || static_cast<uint32_t>(o.item) >= itemCount) return s.Broken("an object's item index");
        }
    }
    // Every mask unpacks to width x height bytes.
    if (maskCount > 0 && (v.maskWidth <= 0 || v.maskHeight <= 0 ||
                          int64_t{v.maskWidth} * v.maskHeight > kVectorMaxMaskBytes))
        return s.Broken("the mask size");
    v.masks.resize(maskCount);
    for (std::vector<uint8_t>& m : v.masks) {
        uint32_t n = 0;
        const uint8_t* runs = nullptr;
        if (!r.U32(n) || !r.Bytes(n, &runs)) return s.Broken("a collision mask");
        // The runs are copied as they are stored, still packed and without the padding.
        m.assign(runs, runs + n);
    }
    return true;
}
