// The game's data-file generator (see GameDataGenerator.h).
#include "tools/gamedata/GameDataGenerator.h"

#include "tools/gamedata/ArtLooks.h"
#include "tools/gamedata/FontGlyphs.h"
#include "tools/gamedata/PlaceholderArt.h"
#include "tools/shaderasm/ShaderStages.h"

#include <json-c/json.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <memory>
#include <sstream>

#ifndef KK_GAMEDATA_DIR
// The fallback when the build defines no folder: a relative path, so it resolves against the
// directory the program is started in.
#define KK_GAMEDATA_DIR "tools/gamedata"
#endif

namespace kkgame {

namespace {

// The dialogue file of every language the text loader knows, and the staff
// roll of the ending (its Chinese edition's second).
constexpr const char* kIncludedFileNames[] = {"data/dial.txt",   "data/dial_e.txt",  "data/dial_sc.txt",
                                              "data/dial_c.txt", "data/dial_k.txt",  "data/dial_f.txt",
                                              "data/dial_g.txt", "data/staff.txt", "data/staff_c.txt"};

using JsonPtr = std::unique_ptr<json_object, decltype(&json_object_put)>;

// Reads the whole file, parses it and hands the tree to `out`, which then owns it. On failure
// `out` is left as it was and `error` names the path.
bool ReadJson(const std::string& path, JsonPtr& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    json_tokener* tokener = json_tokener_new();
    json_object* root =
        json_tokener_parse_ex(tokener, text.str().c_str(), static_cast<int>(text.str().size()));
    // Both tests are needed: a text that ends in mid-value leaves the tokener waiting for more
    // rather than successful. A file holding just the word null also fails, as json-c represents
    // it by a null pointer.
    const bool ok = root != nullptr && json_tokener_get_error(tokener) == json_tokener_success;
    json_tokener_free(tokener);
    if (!ok) {
        if (root != nullptr) json_object_put(root);
        error = path + ": not valid JSON";
        return false;
    }
    out.reset(root);
    return true;
}

// The array under `key` of the file's top object.
bool Records(const JsonPtr& root, const char* key, const std::string& where, json_object*& out,
             std::string& error) {
    // The list handed back is borrowed from the root, so it must not be released and is valid
    // while `root` lives.
    if (!json_object_object_get_ex(root.get(), key, &out) || !json_object_is_type(out, json_type_array)) {
        error = where + ": no \"" + key + "\" list";
        return false;
    }
    return true;
}

// A typed view of one JSON object. The readers share a convention: an absent key leaves the output
// at the default its caller gave it and succeeds, unless the key is required; a value of the wrong
// type fails with a message made of `where` and the key. The object is borrowed and `error` is the
// caller's own string, so a view must not outlive either.
struct Fields {
    json_object* object;
    std::string where;
    std::string& error;

    // A key written as null also comes back as a null pointer, since that is how json-c stores it.
    // The readers therefore treat it like an absent key.
    json_object* Get(const char* key) const {
        json_object* v = nullptr;
        return json_object_object_get_ex(object, key, &v) ? v : nullptr;
    }
    // Returns false in each case, so that a check can report and leave in one return statement.
    bool Fail(const char* key, const char* what) const {
        error = where + "." + key + ": " + what;
        return false;
    }
    // Accepts JSON integers and nothing else: 3.0 is a double to the parser and is refused, as is
    // "3" in quotes.
    bool Int(const char* key, int32_t& out, bool required = false) const {
        json_object* v = Get(key);
        if (v == nullptr) return required ? Fail(key, "missing") : true;
        if (!json_object_is_type(v, json_type_int)) return Fail(key, "expected an integer");
        out = static_cast<int32_t>(json_object_get_int64(v));
        return true;
    }
    bool Bool(const char* key, bool& out) const {
        json_object* v = Get(key);
        if (v == nullptr) return true;
        if (!json_object_is_type(v, json_type_boolean)) return Fail(key, "expected true or false");
        out = json_object_get_boolean(v) != 0;
        return true;
    }
    bool Text(const char* key, std::string& out, bool required = false) const {
        json_object* v = Get(key);
        if (v == nullptr) return required ? Fail(key, "missing") : true;
        if (!json_object_is_type(v, json_type_string)) return Fail(key, "expected a text");
        // The assignment copies the characters, which otherwise belong to the JSON value and go
        // when its tree is released.
        out = json_object_get_string(v);
        return true;
    }
    // Appends to `out` without clearing it, so the caller passes an empty list. When an item is no
    // text, the items before it have already been added.
    bool Texts(const char* key, std::vector<std::string>& out) const {
        json_object* v = Get(key);
        if (v == nullptr) return true;
        if (!json_object_is_type(v, json_type_array)) return Fail(key, "expected a list");
        for (size_t i = 0; i < json_object_array_length(v); ++i) {
            json_object* item = json_object_array_get_idx(v, i);
            if (!json_object_is_type(item, json_type_string)) return Fail(key, "expected texts");
            out.emplace_back(json_object_get_string(item));
        }
        return true;
    }
    bool Real(const char* key, double& out) const {
        json_object* v = Get(key);
        if (v == nullptr) return true;
        // Whole numbers are accepted too, so a description may say 1 where 1.0 is meant.
        if (!json_object_is_type(v, json_type_int) && !json_object_is_type(v, json_type_double))
            return Fail(key, "expected a number");
        out = json_object_get_double(v);
        return true;
    }
    bool RealPair(const char* key, double& a, double& b) const {
        json_object* v = Get(key);
        if (v == nullptr) return true;
        const auto number = [](json_object* n) {
            return json_object_is_type(n, json_type_int) || json_object_is_type(n, json_type_double);
        };
        // The length is tested before the items are fetched, and both items before either is
        // stored, so a failure leaves a and b as they were.
        if (!json_object_is_type(v, json_type_array) || json_object_array_length(v) != 2 ||
            !number(json_object_array_get_idx(v, 0)) || !number(json_object_array_get_idx(v, 1)))
            return Fail(key, "expected two numbers");
        a = json_object_get_double(json_object_array_get_idx(v, 0));
        b = json_object_get_double(json_object_array_get_idx(v, 1));
        return true;
    }
    // Like RealPair but strict about integers: [8, 16] is read, [8.0, 16] is refused.
    bool Pair(const char* key, int32_t& a, int32_t& b) const {
        json_object* v = Get(key);
        if (v == nullptr) return true;
        if (!json_object_is_type(v, json_type_array) || json_object_array_length(v) != 2 ||
            !json_object_is_type(json_object_array_get_idx(v, 0), json_type_int) ||
            !json_object_is_type(json_object_array_get_idx(v, 1), json_type_int))
            return Fail(key, "expected two integers");
        a = static_cast<int32_t>(json_object_get_int64(json_object_array_get_idx(v, 0)));
        b = static_cast<int32_t>(json_object_get_int64(json_object_array_get_idx(v, 1)));
        return true;
    }
};

// The loop shared by the record loaders: it opens one file, finds one list and calls `read` for
// the items in file order, stopping at the first false. `read` must have set `error` by then. The
// tree is released on return, so `read` has to copy what it wants to keep.
template <typename Read>
bool EachRecord(const std::string& folder, const char* file, const char* key, std::string& error, Read read) {
    JsonPtr root(nullptr, json_object_put);
    const std::string path = folder + "/" + file;
    if (!ReadJson(path, root, error)) return false;
    json_object* list = nullptr;
    if (!Records(root, key, path, list, error)) return false;
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        json_object* item = json_object_array_get_idx(list, i);
        // Gives messages a position to look up, such as "rooms.json rooms[4]", counted from 0 like
        // the indices in the files.
        const std::string where = std::string(file) + " " + key + "[" + std::to_string(i) + "]";
        if (!read(item, where)) return false;
    }
    return true;
}

// Fills one ObjectAsset per record. The parent, sprite and mask numbers are taken as they come;
// the event names are checked later, when DescribeGame resolves them to code.
bool LoadObjects(const std::string& folder, GameAssets& out, std::string& error) {
    return EachRecord(
        folder, "objects.json", "objects", error, [&](json_object* item, const std::string& where) {
            Fields f{item, where, error};
            ObjectAsset o;
            if (!f.Int("index", o.index, true) || !f.Text("name", o.name, true) ||
                !f.Int("parent", o.parent) || !f.Int("sprite", o.sprite) || !f.Int("mask", o.mask) ||
                !f.Int("depth", o.depth) ||
                !f.Bool("persistent", o.persistent) || !f.Texts("events", o.events))
                return false;
            // The record must carry the number of its place in the list: the fourth one says 3.
            // DescribeGame adds the objects in this order, so gaps, repeats and reordering would
            // make the numbers that refer to objects point elsewhere.
            if (o.index != static_cast<int32_t>(out.objects.size()))
                return f.Fail("index", "objects must be listed by index");
            out.objects.push_back(o);
            return true;
        });
}

// Here the list sits directly in the file's top object and holds plain texts, so one Fields over
// the root is enough. A file without the key gives no scripts and no error.
bool LoadScripts(const std::string& folder, GameAssets& out, std::string& error) {
    JsonPtr root(nullptr, json_object_put);
    const std::string path = folder + "/scripts.json";
    if (!ReadJson(path, root, error)) return false;
    Fields f{root.get(), path, error};
    return f.Texts("scripts", out.scripts);
}

// A sprite's own name: what the game's asset look-up can find by name.
bool ValidSpriteName(const std::string& name) {
    // The empty test comes first because name[0] is read right after it. Letters are compared as
    // ASCII ranges, so the outcome does not depend on the locale.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// A sprite's "masks": one rectangle [left, top, right, bottom] per frame,
// inside the frame, both ends included.
bool FrameMasks(const Fields& f, SpriteAsset& s) {
    // The frame count and size must have been checked by now: the list length is compared with one
    // and the rectangles with the other.
    json_object* v = f.Get("masks");
    if (v == nullptr) return true;
    if (!json_object_is_type(v, json_type_array) || json_object_array_length(v) != static_cast<size_t>(s.frames))
        return f.Fail("masks", "expected one rectangle per frame");
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
        json_object* r = json_object_array_get_idx(v, i);
        int32_t n[4] = {};
        bool numbers = json_object_is_type(r, json_type_array) && json_object_array_length(r) == 4;
        // The loop ends at the first item that is no integer, and the test after it reports the
        // whole rectangle. Nothing is stored from a rectangle that is only partly numeric.
        for (size_t k = 0; numbers && k < 4; ++k) {
            json_object* c = json_object_array_get_idx(r, k);
            numbers = json_object_is_type(c, json_type_int);
            if (numbers) n[k] = static_cast<int32_t>(json_object_get_int64(c));
        }
        if (!numbers) return f.Fail("masks", "expected [left, top, right, bottom] integers");
        // Since both ends are included, the right edge may be at most width - 1: a full frame of
        // 16 x 32 is [0, 0, 15, 31]. A rectangle one pixel wide has left equal to right, which is
        // allowed.
        if (n[0] < 0 || n[1] < 0 || n[0] > n[2] || n[1] > n[3] || n[2] >= s.width || n[3] >= s.height)
            return f.Fail("masks", "a rectangle must lie inside its frame");
        s.masks.push_back({n[0], n[1], n[2], n[3]});
    }
    return true;
}

// A rectangle [left, top, right, bottom] of the frame under `key`, inside
// the frame, both ends included; absent: none.
bool FrameRect(const Fields& f, const char* key, const SpriteAsset& s,
               std::vector<SpriteAsset::MaskRect>& out) {
    json_object* v = f.Get(key);
    if (v == nullptr) return true;
    int32_t n[4] = {};
    bool numbers = json_object_is_type(v, json_type_array) && json_object_array_length(v) == 4;
    for (size_t k = 0; numbers && k < 4; ++k) {
        json_object* c = json_object_array_get_idx(v, k);
        numbers = json_object_is_type(c, json_type_int);
        if (numbers) n[k] = static_cast<int32_t>(json_object_get_int64(c));
    }
    if (!numbers) return f.Fail(key, "expected [left, top, right, bottom] integers");
    if (n[0] < 0 || n[1] < 0 || n[0] > n[2] || n[1] > n[3] || n[2] >= s.width || n[3] >= s.height)
        return f.Fail(key, (std::string("the ") + key + " must lie inside the frame").c_str());
    // The vector serves as an optional value: empty when the key is absent, one rectangle when it
    // is given.
    out.push_back({n[0], n[1], n[2], n[3]});
    return true;
}

// A sprite's "box": the part of the frame that collides; and its
// "picture": the part its placeholder picture fills.
bool CollisionBox(const Fields& f, SpriteAsset& s) {
    if (!FrameRect(f, "box", s, s.box) || !FrameRect(f, "picture", s, s.picture)) return false;
    // This relies on FrameMasks having run before, since it looks at the masks already stored. The
    // two descriptions of what collides exclude one another; a picture rectangle may go with
    // either.
    if (!s.box.empty() && !s.masks.empty()) return f.Fail("box", "a sprite with a mask a frame has no box");
    return true;
}

// Reads the simple fields first, then checks their ranges, then the rectangles that depend on the
// size. LoadFonts uses the finished list to check the sprites its records name, so this loader has
// to run before it.
bool LoadSprites(const std::string& folder, GameAssets& out, std::string& error) {
    if (!EachRecord(
        folder, "sprites.json", "sprites", error, [&](json_object* item, const std::string& where) {
            Fields f{item, where, error};
            SpriteAsset s;
            if (!f.Int("index", s.index, true) || !f.Int("frames", s.frames) || !f.Int("width", s.width) ||
                !f.Int("height", s.height) || !f.Pair("origin", s.originX, s.originY) ||
                !f.Real("speed", s.speed) || !f.Text("name", s.name) || !f.Text("look", s.look) ||
                !f.Text("of", s.owner) || !f.Texts("labels", s.labels) || !f.Real("drawn", s.drawn))
                return false;
            if (!art::KnownLook(s.look)) return f.Fail("look", "is no look the placeholder art knows");
            // Written as a negated range because a comparison with NaN is false: this form refuses
            // NaN, while testing for values outside the range would let it through. The speed
            // check below works the same way.
            if (!(s.drawn > 0.0 && s.drawn <= 1.0)) return f.Fail("drawn", "must be above 0 and at most 1");
            if (!(s.speed >= 0.0 && s.speed <= 1000.0)) return f.Fail("speed", "must be 0 to 1000");
            if (!s.name.empty() && !ValidSpriteName(s.name))
                return f.Fail("name", "must be letters, digits and underscores, not starting with a digit");
            if (s.index != static_cast<int32_t>(out.sprites.size()))
                return f.Fail("index", "sprites must be listed by index");
            // These bounds have to hold before the masks and boxes are read: a negative frame
            // count would turn into a huge number when compared with the length of the mask list.
            if (s.frames < 1 || s.width < 1 || s.height < 1 || s.width > 4096 || s.height > 4096 ||
                s.frames > 1024)
                return f.Fail("frames",
                              "frames and size must be positive and at most 1024 frames of 4096 x 4096");
            if (!FrameMasks(f, s) || !CollisionBox(f, s)) return false;
            out.sprites.push_back(s);
            return true;
        }))
        return false;
    // Names are looked up, so no two sprites may share one.
    std::set<std::string> names;
    // A sprite without a name counts under a made-up one, so sprite 7 takes "spr_7". Another
    // sprite explicitly named "spr_7" therefore clashes with it. This can be tested only after the
    // whole list is read.
    for (const SpriteAsset& s : out.sprites)
        if (!names.insert(s.name.empty() ? "spr_" + std::to_string(s.index) : s.name).second) {
            error = folder + "/sprites.json: sprite " + std::to_string(s.index) + ": name used twice";
            return false;
        }
    return true;
}

bool LoadSounds(const std::string& folder, GameAssets& out, std::string& error) {
    return EachRecord(folder, "sounds.json", "sounds", error,
                      [&](json_object* item, const std::string& where) {
                          Fields f{item, where, error};
                          SoundAsset s;
                          if (!f.Int("index", s.index, true) || !f.Bool("looping", s.looping) ||
                              !f.Int("milliseconds", s.milliseconds))
                              return false;
                          if (s.index != static_cast<int32_t>(out.sounds.size()))
                              return f.Fail("index", "sounds must be listed by index");
                          // The upper limit is one minute. A record without a length keeps the
                          // default of SoundAsset, which has to pass this check too.
                          if (s.milliseconds < 1 || s.milliseconds > 60000)
                              return f.Fail("milliseconds", "must be 1 to 60000");
                          out.sounds.push_back(s);
                          return true;
                      });
}

// Gathers three things: the fonts, the fonts made of sprites, and the characters that the texts
// need. The sprites must already be loaded, because a sprite font is checked against their number.
bool LoadFonts(const std::string& folder, GameAssets& out, std::string& error) {
    if (!EachRecord(folder, "fonts.json", "fonts", error, [&](json_object* item, const std::string& where) {
        Fields f{item, where, error};
        FontAsset font;
        if (!f.Int("index", font.index, true) || !f.Text("name", font.name, true) ||
            !f.Text("face", font.face) || !f.Int("size", font.size) || !f.Int("first", font.first) ||
            !f.Int("last", font.last) || !f.Texts("files", font.files))
            return false;
        if (font.index != static_cast<int32_t>(out.fonts.size()))
            return f.Fail("index", "fonts must be listed by index");
        if (font.size < 1 || font.size > 256) return f.Fail("size", "must be 1 to 256");
        // Starting at 32 leaves out the control codes, and the upper end matches the 16-bit limit
        // AddCharacters puts on glyph codes. A single-character range, with first equal to last,
        // is valid.
        if (font.first < 32 || font.last < font.first || font.last > 0xFFFF)
            return f.Fail("first", "the range must run from 32 at the least to 65535 at the most");
        if (font.files.empty()) return f.Fail("files", "must name the font files its glyphs come from");
        out.fonts.push_back(font);
        return true;
    }))
        return false;
    // EachRecord keeps its tree to itself, so the file is parsed once more here for the optional
    // list and for the code's texts.
    JsonPtr root(nullptr, json_object_put);
    if (!ReadJson(folder + "/fonts.json", root, error)) return false;
    json_object* spriteFonts = nullptr;
    // The key is looked for first because EachRecord treats a missing list as an error, while a
    // description may do without sprite fonts.
    if (json_object_object_get_ex(root.get(), "sprite_fonts", &spriteFonts) &&
        !EachRecord(folder, "fonts.json", "sprite_fonts", error, [&](json_object* item, const std::string& where) {
        Fields f{item, where, error};
        SpriteFontAsset font;
        std::string tone;
        if (!f.Int("sprite", font.sprite, true) || !f.Text("glyphs", font.glyphs, true) ||
            !f.Texts("files", font.files) || !f.Int("layers", font.layers) || !f.Bool("pixel", font.pixel) ||
            !f.Bool("small", font.small) || !f.Bool("tall", font.tall) ||
            !f.Text("tone", tone))
            return false;
        if (font.sprite < 0 || font.sprite >= static_cast<int32_t>(out.sprites.size()))
            return f.Fail("sprite", "is not a sprite of the description");
        // Pixel letters are the one kind that may name no font file; the others need a file to
        // take their glyphs from.
        if (font.files.empty() && !font.pixel)
            return f.Fail("files", "must name the font files its glyphs come from");
        if (font.layers < 1 || font.layers > 2) return f.Fail("layers", "must be 1 or 2");
        // In effect `tall` requires `pixel` and excludes `small`; the other combinations of the
        // three are refused.
        if (font.tall && (!font.pixel || font.small)) return f.Fail("tall", "is for the plain pixel letters");
        if (!tone.empty()) {
            char* end = nullptr;
            font.tone = static_cast<uint32_t>(std::strtoul(tone.c_str(), &end, 16));
            // The length and the end pointer are checked together: "FF8000" is consumed whole and
            // gives 0xFF8000, while "FF80G0" stops at the G and "FFF" is too short.
            if (tone.size() != 6 || end != tone.c_str() + 6) return f.Fail("tone", "expected RRGGBB");
        }
        out.spriteFonts.push_back(font);
        return true;
    }))
        return false;
    // The characters of the texts the game's code draws, and of the text
    // files beside the data file (those present: a missing one is the
    // included files' error).
    std::string codeTexts;
    // This Fields is a temporary over the tree read above. Without the key the text stays empty
    // and adds no characters.
    if (!Fields{root.get(), folder + "/fonts.json", error}.Text("code_texts", codeTexts)) return false;
    AddCharacters(codeTexts, out.glyphCodes);
    for (const char* name : kIncludedFileNames) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        // AddCharacters merges into the sorted set, so neither the order of the files nor
        // characters they share affect the resulting list.
        AddCharacters(text.str(), out.glyphCodes);
    }
    return true;
}

// Each record names an object and the sprites whose last frame it waits for. Here just the form
// and the ranges are checked; whether the object and the sprites exist is left to
// CheckAnimationWaits.
bool LoadAnimationWaits(const std::string& folder, GameAssets& out, std::string& error) {
    return EachRecord(folder, "animations.json", "waits", error, [&](json_object* item, const std::string& where) {
        Fields f{item, where, error};
        AnimationWait w;
        json_object* sprites = f.Get("sprites");
        if (!f.Text("object", w.object, true) || !f.Real("margin", w.margin) || !f.Real("image_speed", w.imageSpeed))
            return false;
        if (sprites != nullptr && !json_object_is_type(sprites, json_type_array))
            return f.Fail("sprites", "expected a list of sprite indices");
        // The null test is part of the loop condition, so a record without the list skips the loop
        // and keeps an empty one, which CheckAnimationWaits reads as the object's own sprite.
        for (size_t i = 0; sprites != nullptr && i < json_object_array_length(sprites); ++i) {
            json_object* n = json_object_array_get_idx(sprites, i);
            if (!json_object_is_type(n, json_type_int)) return f.Fail("sprites", "expected a list of sprite indices");
            w.sprites.push_back(static_cast<int32_t>(json_object_get_int64(n)));
        }
        // The margin is measured in frames before the end. Zero would put the mark exactly at the
        // frame count, where the index has already wrapped, so no wait could end.
        if (!(w.margin > 0.0 && w.margin <= 1.0)) return f.Fail("margin", "must be above 0 and at most 1");
        if (!(w.imageSpeed > 0.0 && w.imageSpeed <= 16.0)) return f.Fail("image_speed", "must be above 0 and at most 16");
        out.animationWaits.push_back(w);
        return true;
    });
}

// "terrain": [[c0, r0, c1, r1, value], ...], inside the room's tile grid,
// values of the tile set.
bool ReadTerrain(const Fields& f, const RoomAsset& r, std::vector<TileRect>& out) {
    json_object* list = f.Get("terrain");
    if (list == nullptr) return true;
    if (!json_object_is_type(list, json_type_array)) return f.Fail("terrain", "expected a list");
    // Rounded up, so a room one pixel wider than a whole number of tiles gets another column.
    // DescribeGame computes its grids by the same formula; if the two differed, a rectangle
    // accepted here could fall outside the cells there.
    const int32_t columns = (r.width + kTileSize - 1) / kTileSize;
    const int32_t rows = (r.height + kTileSize - 1) / kTileSize;
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        json_object* item = json_object_array_get_idx(list, i);
        int32_t v[5] = {};
        bool ok = json_object_is_type(item, json_type_array) && json_object_array_length(item) == 5;
        for (size_t k = 0; ok && k < 5; ++k) {
            json_object* n = json_object_array_get_idx(item, k);
            ok = json_object_is_type(n, json_type_int);
            if (ok) {
                const int64_t x = json_object_get_int64(n);
                // The range is tested on the 64-bit value, before it is narrowed. A number such as
                // 4294967296 would otherwise become 0 and pass as a valid column.
                ok = x >= 0 && x <= 65536;
                v[k] = static_cast<int32_t>(x);
            }
        }
        const TileRect t{v[0], v[1], v[2], v[3], v[4]};
        // `ok` is tested first, as the rectangle may hold zeros or a refused value when reading
        // stopped early. Lower bounds need no test here because negative numbers were refused
        // above. PaintRect relies on these limits.
        if (!ok || t.c0 > t.c1 || t.r0 > t.r1 || t.c1 >= columns || t.r1 >= rows || t.value >= kTileCount)
            return f.Fail("terrain", ("rectangle " + std::to_string(i) +
                                      " is not [c0, r0, c1, r1, value] inside the room's tiles with a tile of the set")
                                         .c_str());
        out.push_back(t);
    }
    return true;
}

// An assets layer's "sprites": [{"sprite", "x", "y", "frame"}, ...], each
// a still frame (sprites are named by index, as the objects name theirs).
bool ReadLayerSprites(const Fields& f, LayerAsset& layer) {
    json_object* list = f.Get("sprites");
    if (list == nullptr) return true;
    if (!json_object_is_type(list, json_type_array)) return f.Fail("sprites", "expected a list");
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        // The nested view extends the path, giving messages like "rooms.json
        // rooms[2].layers[0].sprites[5].sprite", and writes to the same error string as its
        // parent.
        Fields s{json_object_array_get_idx(list, i), f.where + ".sprites[" + std::to_string(i) + "]", f.error};
        LayerAsset::Placed p;
        if (!s.Int("sprite", p.sprite, true) || !s.Int("x", p.x) || !s.Int("y", p.y) || !s.Int("frame", p.frame))
            return false;
        if (p.sprite < 0 || p.frame < 0) return s.Fail("sprite", "expected a sprite and a frame of it");
        layer.sprites.push_back(p);
    }
    return true;
}

// "closed": [{"until": code entry, "terrain": [...]}, ...].
bool ReadClosed(const Fields& f, RoomAsset& r) {
    // These are patches of terrain tied to a code entry. DescribeGame paints them over the stage's
    // collision cells until that entry is marked as written. They are held to the room's grid just
    // like the terrain itself.
    json_object* list = f.Get("closed");
    if (list == nullptr) return true;
    if (!json_object_is_type(list, json_type_array)) return f.Fail("closed", "expected a list");
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        Fields c{json_object_array_get_idx(list, i), f.where + ".closed[" + std::to_string(i) + "]", f.error};
        RoomAsset::Closed closed;
        // `until` is required, but its name is not looked up here, since the code table is not
        // available until DescribeGame.
        if (!c.Text("until", closed.until, true) || !ReadTerrain(c, r, closed.terrain)) return false;
        r.closed.push_back(closed);
    }
    return true;
}

// Builds one room from the top down: size, placed instances, layers, then the stage terrain and
// its closed patches. The room joins the list once the whole record has passed, so a failure adds
// no half-read room.
bool LoadRooms(const std::string& folder, GameAssets& out, std::string& error) {
    return EachRecord(folder, "rooms.json", "rooms", error, [&](json_object* item, const std::string& where) {
        Fields f{item, where, error};
        RoomAsset r;
        if (!f.Int("index", r.index, true) || !f.Text("name", r.name, true) || !f.Int("width", r.width) ||
            !f.Int("height", r.height) || !f.Bool("stage", r.stage))
            return false;
        if (r.index != static_cast<int32_t>(out.rooms.size()))
            return f.Fail("index", "rooms must be listed by index");
        // Must come before the layers and the terrain, whose rectangles are checked against a grid
        // computed from this size. The upper bound also keeps the rounding in that computation far
        // from overflow.
        if (r.width < 1 || r.height < 1 || r.width > 65536 || r.height > 65536)
            return f.Fail("width", "the size must be 1 to 65536");
        json_object* list = f.Get("instances");
        if (list != nullptr && !json_object_is_type(list, json_type_array))
            return f.Fail("instances", "expected a list");
        for (size_t i = 0; list != nullptr && i < json_object_array_length(list); ++i) {
            Fields p{json_object_array_get_idx(list, i), where + ".instances[" + std::to_string(i) + "]",
                     error};
            PlacedAsset a;
            if (!p.Text("object", a.object, true) || !p.Int("x", a.x) || !p.Int("y", a.y) ||
                !p.Int("creation_code", a.creationCode) || !p.Int("id", a.id) ||
                !p.RealPair("scale", a.xscale, a.yscale))
                return false;
            // Zero stands for "no id given", and DescribeGame then picks one. Ids that are given
            // start at 100001, the same number at which the picking starts.
            if (a.id != 0 && (a.id <= 100000 || a.id > 10000000))
                return p.Fail("id", "a placed id runs from 100001 to 10000000");
            r.instances.push_back(a);
        }
        json_object* layers = f.Get("layers");
        if (layers != nullptr && !json_object_is_type(layers, json_type_array))
            return f.Fail("layers", "expected a list");
        for (size_t i = 0; layers != nullptr && i < json_object_array_length(layers); ++i) {
            Fields l{json_object_array_get_idx(layers, i), where + ".layers[" + std::to_string(i) + "]", error};
            LayerAsset layer;
            if (!l.Text("name", layer.name, true) || !l.Text("kind", layer.kind, true) ||
                !l.Int("depth", layer.depth) || !l.Int("sprite", layer.sprite) || !ReadTerrain(l, r, layer.terrain) ||
                !ReadLayerSprites(l, layer))
                return false;
            // The kind is checked after its fields have been read, so the next three lines can
            // refuse content that does not belong to it. Otherwise DescribeGame, which branches on
            // the kind, would drop such content silently.
            if (layer.kind != "background" && layer.kind != "tiles" && layer.kind != "instances" &&
                layer.kind != "assets")
                return l.Fail("kind", "expected \"background\", \"tiles\", \"instances\" or \"assets\"");
            if (layer.sprite != -1 && layer.kind != "background") return l.Fail("sprite", "only a background has one");
            if (!layer.terrain.empty() && layer.kind != "tiles") return l.Fail("terrain", "only tiles have one");
            if (!layer.sprites.empty() && layer.kind != "assets") return l.Fail("sprites", "only assets have them");
            r.layers.push_back(layer);
        }
        // This terrain belongs to the room itself and feeds the collision layer of a stage; the
        // terrain of a "tiles" layer was read with the layer above.
        if (!ReadTerrain(f, r, r.terrain) || !ReadClosed(f, r)) return false;
        out.rooms.push_back(r);
        return true;
    });
}

// Both ends are included and nothing is clipped, so the rectangle must lie inside the grid, as
// ReadTerrain ensures. With 20 columns, column 3 of row 2 is cell 43.
void PaintRect(const TileRect& t, int32_t columns, std::vector<uint32_t>& cells) {
    for (int32_t y = t.r0; y <= t.r1; ++y)
        for (int32_t x = t.c0; x <= t.c1; ++x)
            cells[static_cast<size_t>(y) * columns + x] = static_cast<uint32_t>(t.value);
}

// A tile layer's cells painted from its rectangles in order.
std::vector<uint32_t> PaintedCells(const std::vector<TileRect>& terrain, int32_t columns, int32_t rows) {
    // Cells start as 0, the empty tile, and a later rectangle wins where two overlap. Value 0 can
    // thus cut a hole: [0, 0, 9, 9, 1] followed by [2, 2, 3, 3, 0] leaves four cells open in a
    // solid block.
    std::vector<uint32_t> cells(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    for (const TileRect& t : terrain)
        PaintRect(t, columns, cells);
    return cells;
}

// The collision tiles of a stage room: its terrain painted rectangle by
// rectangle, or without one full blocks along the two bottom rows and in
// the first and last columns; then the shut patches over them.
std::vector<uint32_t> StageCells(const RoomAsset& r, const std::vector<const TileRect*>& shut, int32_t columns,
                                 int32_t rows) {
    std::vector<uint32_t> cells(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    const auto paint = [&](const TileRect& t) { PaintRect(t, columns, cells); };
    // The default frame replaces the terrain and is not mixed with it: a single rectangle in the
    // description is enough to turn it off.
    if (!r.terrain.empty()) {
        for (const TileRect& t : r.terrain)
            paint(t);
    } else {
        // In a grid of 20 x 12 this fills rows 10 and 11 and columns 0 and 19, which leaves the
        // top open.
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < columns; ++x)
                if (y >= rows - 2 || x == 0 || x == columns - 1) cells[static_cast<size_t>(y) * columns + x] = 1;
    }
    // Painted last so that a shut patch covers whatever the terrain or the default put there.
    for (const TileRect* t : shut)
        paint(*t);
    return cells;
}

} // namespace

// Splits a name at its last underscore into an event type and a number: "Alarm_3" gives type 2 and
// subtype 3. Names without an underscore, with nothing after it or with an unlisted type are
// refused, and the outputs are written only on success.
bool EventFromName(const std::string& name, int32_t& type, int32_t& subtype) {
    static const std::map<std::string, int32_t> kTypes = {{"Create", 0},   {"Destroy", 1},   {"Alarm", 2},
                                                          {"Step", 3},     {"Other", 7},     {"Draw", 8},
                                                          {"CleanUp", 12}, {"PreCreate", 14}};
    const size_t cut = name.rfind('_');
    if (cut == std::string::npos || cut + 1 >= name.size()) return false;
    const auto found = kTypes.find(name.substr(0, cut));
    if (found == kTypes.end()) return false;
    int32_t n = 0;
    for (size_t i = cut + 1; i < name.size(); ++i) {
        // The size test comes before the multiplication, so n is at most 100000 there and the
        // result at most 1000009, well within 32 bits. A longer number is refused instead of
        // overflowing.
        if (name[i] < '0' || name[i] > '9' || n > 100000) return false;
        n = n * 10 + (name[i] - '0');
    }
    type = found->second;
    subtype = n;
    return true;
}

// Loads the lists one after another and stops at the first failure, which leaves the earlier lists
// filled in `out`. The order matters in one place: the fonts are checked against the sprites.
bool LoadGameAssets(const std::string& folder, GameAssets& out, std::string& error) {
    out = GameAssets();
    if (!(LoadObjects(folder, out, error) && LoadScripts(folder, out, error) && LoadSprites(folder, out, error) &&
          LoadSounds(folder, out, error) && LoadFonts(folder, out, error) && LoadRooms(folder, out, error)))
        return false;
    // A folder without the list has no waits to check.
    if (!std::filesystem::exists(folder + "/animations.json")) return true;
    return LoadAnimationWaits(folder, out, error) && CheckAnimationWaits(out, error);
}

// Makes sure that a wait for the end of an animation can end. It replays the image index for each
// sprite waited for and demands a step that lands between the mark, frames minus margin, and the
// wrap. If steps jump over that stretch, the game code could wait forever.
bool CheckAnimationWaits(const GameAssets& assets, std::string& error) {
    for (const AnimationWait& w : assets.animationWaits) {
        const auto object = std::find_if(assets.objects.begin(), assets.objects.end(),
                                         [&](const ObjectAsset& o) { return o.name == w.object; });
        if (object == assets.objects.end()) {
            error = "animations.json: unknown object \"" + w.object + "\"";
            return false;
        }
        std::vector<int32_t> sprites = w.sprites;
        // With no list given, the object's own sprite is meant. An object without one, having a
        // negative index, is then reported by the range check below.
        if (sprites.empty()) sprites.push_back(object->sprite);
        for (int32_t index : sprites) {
            const std::string where = "animations.json: " + w.object + " waits for the end of sprite " +
                                      std::to_string(index);
            if (index < 0 || index >= static_cast<int32_t>(assets.sprites.size())) {
                error = where + ", which is not a sprite of the description";
                return false;
            }
            const SpriteAsset& s = assets.sprites[static_cast<size_t>(index)];
            if (s.frames < 2) {
                error = where + ", which has one frame: give it more than one";
                return false;
            }
            // The index a step at a time, as the runner moves it, up to the
            // wrap; the wait ends at the first step at or past the mark.
            const double step = s.speed * w.imageSpeed;
            bool ends = false;
            // With 8 frames, a step of 0.5 and a margin of 1, the index reaches 7 at k = 14 and
            // the wait ends. With 4 frames, a step of 1.5 and a margin of 0.5, it goes 0, 1.5, 3
            // and then 4.5, past the wrap without touching 3.5. A step of 0 skips the loop and
            // fails.
            for (int64_t k = 0; step > 0.0 && !ends; ++k) {
                // Multiplied afresh instead of summed, so rounding errors do not pile up over a
                // long animation.
                const double at = static_cast<double>(k) * step;
                if (at >= s.frames) break;
                ends = at >= s.frames - w.margin;
            }
            if (!ends) {
                error = where + ", whose index at " + std::to_string(step) +
                        " a step wraps before it reaches image_number - " + std::to_string(w.margin) +
                        ": slow it down";
                return false;
            }
        }
    }
    return true;
}

// Turns the loaded assets and the link table of the game code into the description that
// kkfixture::Build writes out. Names become numbers here: scripts, events and creation codes are
// looked up in the code table, and placed objects by their name. A name that is not found ends the
// work with an error, leaving `d` partly filled.
bool DescribeGame(const GameAssets& assets, const game::LinkTableExport& link, kkfixture::Description& d,
                  std::string& error) {
    d = kkfixture::Description();
    d.header.formatVersion = 17;
    d.header.runtimeMajor = 2;
    d.header.fileName = "data";
    d.header.projectName = d.header.displayName = "Tarnwick";
    d.header.windowWidth = kViewWidth;
    d.header.windowHeight = kViewHeight;
    d.header.gameSpeed = 60.0f;
    // The debugger stays on: one attached with -debuglink hears the game's
    // own messages (its debug output, saves, texture flushes).
    d.header.debuggerOff = false;
    // The runner's features the game uses: bit 2, the standard controllers
    // served on pad slots 0 to 3 (without it a player's pad never works).
    d.header.featureBits = uint64_t{1} << 2;
    // The game plays its sounds with the audio_ built-ins: the audio engine.
    d.options.flags |= 1u << 2;
    // A desktop game: Alt+Enter switches between the window and full screen.
    d.options.flags |= 1u << 9;
    for (const RoomAsset& r : assets.rooms)
        d.header.roomOrder.push_back(r.index);

    // Maps a code name to its position in link.code. Since d.code is the same list in the same
    // order, the positions are valid there too.
    std::map<std::string, int32_t> codeIds;
    for (size_t i = 0; i < link.code.size(); ++i)
        codeIds.emplace(link.code[i], static_cast<int32_t>(i));
    auto codeId = [&](const std::string& name, int32_t& out) {
        const auto found = codeIds.find(name);
        if (found == codeIds.end()) {
            error = "\"" + name + "\" is not in the game's code table";
            return false;
        }
        out = found->second;
        return true;
    };
    d.code = link.code;

    // The variables the game code names: user variables as instance
    // variables in the export's order, built-in variables by name.
    d.writeVariables = true;
    // The position in the export is stored as the variable's number, so this order must not
    // change: compiledVariables below is the same list.
    for (size_t i = 0; i < link.variables.size(); ++i)
        d.variables.push_back(kkfixture::Variable{link.variables[i], -1, static_cast<int32_t>(i)});
    for (const std::string& name : link.builtinVariables)
        d.variables.push_back(kkfixture::Variable{name, -6, -6});
    d.compiledVariables = link.variables;
    d.builtinCalls = link.builtins;

    for (const std::string& name : assets.scripts) {
        kkfixture::Script s;
        s.name = name;
        // The code entry is found by a fixed naming pattern; a script called "foo" needs
        // "vsl_Script_foo" in the table.
        if (!codeId("vsl_Script_" + name, s.codeId)) return false;
        d.scripts.push_back(s);
    }

    std::map<std::string, int32_t> objectIndex;
    for (const ObjectAsset& o : assets.objects) {
        objectIndex.emplace(o.name, o.index);
        kkfixture::Object out;
        out.name = o.name;
        out.sprite = o.sprite;
        out.mask = o.mask;
        out.depth = o.depth;
        out.persistent = o.persistent;
        out.parent = o.parent;
        for (const std::string& e : o.events) {
            kkfixture::ObjectEvent event;
            if (!EventFromName(e, event.type, event.subtype)) {
                error = "object " + o.name + ": unknown event \"" + e + "\"";
                return false;
            }
            // The event's text is used twice: parsed into numbers above, and here as the end of
            // the code name. Create_0 of the object "player" needs "vsl_Object_player_Create_0".
            if (!codeId("vsl_Object_" + o.name + "_" + e, event.codeId)) return false;
            out.events.push_back(event);
        }
        d.objects.push_back(out);
    }

    // Placed ids: those the description gives, the rest numbered in
    // placement order past the highest id given or made so far.
    std::map<int32_t, std::string> givenIds;
    // The given ids of the whole game are collected before a fresh one is made; otherwise a fresh
    // id could take a number that a later room claims. Two rooms may not share an id either.
    for (const RoomAsset& r : assets.rooms)
        for (const PlacedAsset& p : r.instances) {
            if (p.id == 0) continue;
            if (!givenIds.emplace(p.id, r.name).second) {
                error = "room " + r.name + ": the placed id " + std::to_string(p.id) + " is given twice";
                return false;
            }
        }
    int32_t nextId = 100001;
    // Counts up from 100001 and steps over the given ids: if 100002 is given, the fresh ones are
    // 100001, 100003, 100004 and so on. The result depends on the order of rooms and instances, so
    // inserting one shifts the fresh ids after it.
    const auto freshId = [&] {
        while (givenIds.count(nextId) != 0)
            ++nextId;
        return nextId++;
    };
    // The map is sorted by id, so its last key is the highest one given.
    int32_t lastId = givenIds.empty() ? 100000 : givenIds.rbegin()->first;
    // Runs on through the rooms without a restart, so a layer's id is unique in the whole game and
    // not just in its room.
    int32_t layerId = 1;
    for (const RoomAsset& r : assets.rooms) {
        kkfixture::Room room;
        room.name = r.name;
        room.width = r.width;
        room.height = r.height;
        room.speed = 60;
        room.flags = 1; // views on
        room.viewWidth = kViewWidth;
        room.viewHeight = kViewHeight;
        if (r.stage) {
            // A stage room's view follows the heroine wherever the camera
            // object leaves it alone (near the room's edges), so she is in
            // it from the first frame drawn.
            const auto player = objectIndex.find("player");
            // The object is found by its name. Without one called "player" the view keeps the
            // default and follows what that says.
            if (player != objectIndex.end()) room.viewObject = player->second;
            room.viewHBorder = kStageViewHBorder;
            room.viewVBorder = kStageViewVBorder;
        }
        kkfixture::Layer instances;
        instances.name = "Instances";
        instances.id = layerId++;
        instances.type = 2;
        instances.depth = 0;
        for (const PlacedAsset& p : r.instances) {
            const auto found = objectIndex.find(p.object);
            if (found == objectIndex.end()) {
                error = "room " + r.name + ": unknown object \"" + p.object + "\"";
                return false;
            }
            kkfixture::PlacedInstance placed;
            placed.x = p.x;
            placed.y = p.y;
            placed.object = found->second;
            placed.id = p.id != 0 ? p.id : freshId();
            lastId = std::max(lastId, placed.id);
            placed.xscale = static_cast<float>(p.xscale);
            placed.yscale = static_cast<float>(p.yscale);
            // A negative number means no creation code. Otherwise the entry's name is made of the
            // room and the number, as in "vsl_RoomCC_" + room + "_3_Create", and it has to exist.
            if (p.creationCode >= 0 &&
                !codeId("vsl_RoomCC_" + r.name + "_" + std::to_string(p.creationCode) + "_Create",
                        placed.creationCode))
                return false;
            room.instances.push_back(placed);
            // The instance is recorded twice: in full in the room, and by its id in the layer that
            // holds it. Both must carry the same id.
            instances.instances.push_back(placed.id);
        }
        room.layers.push_back(instances);
        for (const LayerAsset& l : r.layers) {
            kkfixture::Layer layer;
            layer.name = l.name;
            layer.id = layerId++;
            layer.depth = l.depth;
            if (l.kind == "background") {
                layer.type = 1;
                // Opaque white goes with a sprite; a background without one becomes a plain opaque
                // black.
                layer.colour = l.sprite >= 0 ? 0xFFFFFFFF : 0xFF000000;
                layer.sprite = l.sprite;
            } else if (l.kind == "tiles") {
                layer.type = 4;
                layer.tileset = 0;
                layer.width = (r.width + kTileSize - 1) / kTileSize;
                layer.height = (r.height + kTileSize - 1) / kTileSize;
                // The grid size has to be set first, because the cells are laid out by it, row
                // after row.
                layer.cells = PaintedCells(l.terrain, layer.width, layer.height);
            } else if (l.kind == "assets") {
                layer.type = 3;
                for (const LayerAsset::Placed& p : l.sprites) {
                    kkfixture::LayerSprite s;
                    // The name joins the layer's id with the number of sprites added so far, as in
                    // "graphic_5_0". Layer ids do not repeat, so these names do not either.
                    s.name = "graphic_" + std::to_string(layer.id) + "_" + std::to_string(layer.sprites.size());
                    s.sprite = p.sprite;
                    s.x = p.x;
                    s.y = p.y;
                    s.frame = static_cast<float>(p.frame);
                    // Together with the frame set above, this keeps the picture on that one frame.
                    s.imageSpeed = 0;
                    layer.sprites.push_back(s);
                }
            } else {
                // What remains is the kind "instances". Such a layer is created empty, since the
                // placed objects went into the "Instances" layer above.
                layer.type = 2;
            }
            room.layers.push_back(layer);
        }
        if (r.stage) {
            const int32_t columns = (r.width + kTileSize - 1) / kTileSize;
            const int32_t rows = (r.height + kTileSize - 1) / kTileSize;
            kkfixture::Layer background;
            background.name = "Background";
            background.id = layerId++;
            background.type = 1;
            background.depth = 1000;
            background.colour = 0xFF402020;
            kkfixture::Layer collision;
            collision.name = "collision_map";
            collision.id = layerId++;
            collision.type = 4;
            collision.depth = 100;
            collision.tileset = 0;
            collision.width = columns;
            collision.height = rows;
            // The pointers refer to rectangles inside `assets`, which stays unchanged during the
            // call, so nothing is copied before StageCells reads them.
            std::vector<const TileRect*> shut;
            for (const RoomAsset::Closed& c : r.closed) {
                int32_t entry = 0;
                if (!codeId(c.until, entry)) return false;
                // A patch counts as open when link.written holds true for its entry. An entry past
                // the end of that list counts as not written, so the patch stays shut. A name
                // missing from the code table is an error rather than a shut patch.
                const bool open = static_cast<size_t>(entry) < link.written.size() && link.written[entry];
                if (!open)
                    for (const TileRect& t : c.terrain)
                        shut.push_back(&t);
            }
            collision.cells = StageCells(r, shut, columns, rows);
            // Copied after the cells are painted, so both layers show the same tiles. The name, id
            // and depth must then be replaced, or two layers would share an identity.
            kkfixture::Layer front = collision;
            front.name = "tile_map1_front";
            front.id = layerId++;
            front.depth = -100;
            room.layers.push_back(front);
            room.layers.push_back(collision);
            room.layers.push_back(background);
        }
        d.rooms.push_back(room);
    }
    // Covers both sources of ids: the highest one placed and the last fresh one made. With no
    // instances at all it is 100000, just below the first id given out.
    d.header.lastInstanceId = std::max(lastId, nextId - 1);
    if (!AddPlaceholderArt(assets, d, error)) return false;
    AddPlaceholderSounds(assets, d);
    // The game's shaders exist only as compiled blobs; ours are assembled
    // with the looks their uses describe, at the indices the game sets.
    d.shaders = shaderasm::GameShaders();
    return true;
}

// Runs the stages in order and stops at the first failure. `out` is assigned at the very end, so a
// failed build leaves the caller's bytes as they were.
bool BuildGameFile(const std::string& folder, std::vector<uint8_t>& out, std::string& error) {
    GameAssets assets;
    kkfixture::Description d;
    if (!LoadGameAssets(folder, assets, error) || !DescribeGame(assets, game::ExportLinkTable(), d, error))
        return false;
    out = kkfixture::Build(d);
    return true;
}

// Reads the files as raw bytes, without changing line ends or encoding. Unlike LoadFonts, which
// passes over a missing file, this fails on the first one it cannot open, with the files before it
// already in `out`.
bool LoadIncludedFiles(const std::string& folder, std::vector<IncludedFile>& out, std::string& error) {
    out.clear();
    for (const char* name : kIncludedFileNames) {
        const std::string path = folder + "/" + name;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read \"" + path + "\"";
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        const std::string bytes = text.str();
        // The name keeps its "data/" part, from which WriteIncludedFiles rebuilds the same
        // subfolder under the game's folder.
        out.push_back({name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    return true;
}

// Writes the files one by one, replacing nothing but the paths in the list. When one fails, those
// before it remain on disk.
bool WriteIncludedFiles(const std::string& gameFolder, const std::vector<IncludedFile>& files, std::string& error) {
    for (const IncludedFile& file : files) {
        const std::filesystem::path path = std::filesystem::path(gameFolder) / file.name;
        std::error_code ec;
        // With an error code passed in, a failure is reported through `ec` instead of an
        // exception. A folder that already exists is no error, so repeating this for each file
        // does no harm.
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec || !kkfixture::WriteFile(path.string(), file.bytes)) {
            error = "cannot write \"" + path.string() + "\"";
            return false;
        }
    }
    return true;
}

// The path is fixed when the program is compiled. It is a string literal, so the pointer stays
// valid for the whole run and must not be freed.
const char* DefaultAssetFolder() {
    return KK_GAMEDATA_DIR;
}

} // namespace kkgame
