// The skeletal-animation layer (see Skeleton.h): atlas and JSON readers,
// posing, animation and bounds.
#include "platform/Skeleton.h"

#include <json.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace skel {

namespace {

// Turns atlas text and skeleton JSON into shared setup data, then poses, animates, constrains,
// bounds and clips skeletons built on it. The atlas comes first, because region and mesh
// attachments look up their texture coordinates in it while the JSON is read. For a frame,
// AnimationState is advanced and applied to a Skeleton's local values, and UpdateWorldTransform
// then derives the world matrices, parent before child, and runs the constraints. Vertices and
// bounds are worked out from those matrices, so they lag behind until that call. Skeletons and
// track entries point into the data they came from, which must outlive them.
constexpr float kSkelDegRad = 3.1415927f / 180.0f;
constexpr float kSkelRadDeg = 180.0f / 3.1415927f;
// Guards against texts that would make records without end.
constexpr size_t kSkelMaxItems = 1u << 16;
// With 256 corners the ear search is bounded by about 256 * 256 * 256 = 16.8 million corner tests;
// twice the limit would make that eight times as many.
constexpr size_t kSkelMaxClipVertices = 256;

// Bone and attachment angles are held in degrees. Code that gets an angle from atan2 or acos has
// to multiply it by kSkelRadDeg before it goes into a bone.
float SkelCos(float degrees) {
    return std::cos(degrees * kSkelDegRad);
}
float SkelSin(float degrees) {
    return std::sin(degrees * kSkelDegRad);
}

// --- atlas text -------------------------------------------------------------------------

std::string SkelTrim(const std::string& s) {
    // Narrows the half-open range [a, b) from both ends. A string of nothing but blanks ends with
    // a == b and comes back empty, which Atlas_Read takes as a separator line. Dropping '\r' makes
    // text with CRLF line ends read the same as text with plain newlines.
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r'))
        --b;
    return s.substr(a, b - a);
}

// "key: a, b" into key and up to 4 values; false for a line without ':'.
bool AtlasKeyValues(const std::string& line, std::string* key, std::vector<std::string>* values) {
    // The split is at the first colon, so a later one stays in the values. The line "size: 64, 32"
    // gives the key "size" and the values "64" and "32".
    const size_t colon = line.find(':');
    // Key and values keep what the previous line left in them here. Atlas_Read treats such a line
    // as a page or region name and does not look at them.
    if (colon == std::string::npos) return false;
    *key = SkelTrim(line.substr(0, colon));
    values->clear();
    std::string rest = line.substr(colon + 1);
    size_t at = 0;
    // At least one value is pushed, an empty one when nothing follows the colon, so a caller may
    // read values[0] without a check. Whatever comes after a fourth comma-separated value is
    // dropped.
    while (values->size() < 4) {
        const size_t comma = rest.find(',', at);
        values->push_back(SkelTrim(rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return true;
}

bool AtlasInt(const std::string& text, int32_t* out) {
    // strtol would take an empty string as 0 and leave *end at the terminator, so the test below
    // could not tell it from a real number.
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so *end catches "12px" and "1.5". The
    // limit of a million either way keeps later sums such as x + width well inside int32_t.
    if (*end != '\0' || v < -1000000 || v > 1000000) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

} // namespace

void Colour::Clamp() {
    r = std::clamp(r, 0.0f, 1.0f);
    g = std::clamp(g, 0.0f, 1.0f);
    b = std::clamp(b, 0.0f, 1.0f);
    a = std::clamp(a, 0.0f, 1.0f);
}

// A linear search in which the first of two regions with one name wins. The pointer leads into the
// regions vector, so it is good only while that vector is neither grown nor freed.
const AtlasRegion* Atlas::FindRegion(const std::string& name) const {
    for (const AtlasRegion& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

// Walks the lines with two markers: page is set while a page's settings are read, region while a
// region's are. A blank line clears both, so the next line without a colon names a new page;
// without the blank line it would name a region. When the read succeeds, each page has been handed
// to loadPage once, at the first region, blank line or end of text after its settings. Malformed
// text returns null with *error set.
std::unique_ptr<Atlas> Atlas_Read(const char* text, size_t length, const PageLoader& loadPage, std::string* error) {
    auto atlas = std::make_unique<Atlas>();
    std::vector<std::string> lines;
    {
        std::string current;
        for (size_t i = 0; i < length; ++i) {
            if (text[i] == '\n') {
                lines.push_back(current);
                current.clear();
            } else if (text[i] == '\0') {
                *error = "atlas text holds a zero byte";
                return nullptr;
            } else {
                current += text[i];
            }
        }
        // The text after the last newline is a line too, so a file that does not end in a newline
        // loses nothing. A closing newline only adds an empty line, which reads as one more
        // separator.
        lines.push_back(current);
    }
    // The message counts lines from 1 while the loop counts from 0. The lambda yields nullptr, so
    // returning its result ends the read, and the half-built atlas is freed by its unique_ptr.
    auto fail = [&](size_t line, const char* what) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "atlas line %zu: %s", line + 1, what);
        *error = buffer;
        return nullptr;
    };
    // Both point into vectors that push_back may move. A page is added only while page is null,
    // and region is set again straight after each push, so neither is read after its vector has
    // moved.
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    std::string key;
    std::vector<std::string> values;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = SkelTrim(lines[i]);
        if (line.empty()) {
            if (page != nullptr) {
                // The settings lines are passed over by this reader, so the callback is the place
                // where the page's width and height can be filled in. The closing pass divides by
                // them.
                loadPage(*page);
                page = nullptr;
            }
            region = nullptr;
            continue;
        }
        const bool keyed = AtlasKeyValues(line, &key, &values);
        if (page == nullptr && region == nullptr && !keyed) {
            if (atlas->pages.size() >= kSkelMaxItems) return fail(i, "too many pages");
            atlas->pages.push_back({line, -1, 0, 0});
            page = &atlas->pages.back();
            continue;
        }
        if (!keyed) {
            if (atlas->pages.empty()) return fail(i, "a region before any page");
            if (page != nullptr) {
                loadPage(*page);
                page = nullptr;
            }
            if (atlas->regions.size() >= kSkelMaxItems) return fail(i, "too many regions");
            atlas->regions.push_back({});
            region = &atlas->regions.back();
            region->name = line;
            // A region belongs to the last page added above it. With two pages read so far the
            // index is 1.
            region->page = static_cast<int32_t>(atlas->pages.size()) - 1;
            continue;
        }
        if (region == nullptr) continue; // page settings (size, format, filter, repeat)
        int32_t a = 0, b = 0;
        // True only when the first two values are whole numbers within AtlasInt's range. The keys
        // xy, size, orig and offset insist on it; rotate looks at the first value alone, and a key
        // not handled below is passed over.
        const bool pair = values.size() >= 2 && AtlasInt(values[0], &a) && AtlasInt(values[1], &b);
        if (key == "rotate") {
            region->rotate = values[0] == "true" || values[0] == "90";
        } else if (key == "xy") {
            if (!pair) return fail(i, "xy needs two whole numbers");
            region->x = a, region->y = b;
        } else if (key == "size") {
            if (!pair || a < 0 || b < 0) return fail(i, "size needs two whole numbers");
            region->width = a, region->height = b;
        } else if (key == "orig") {
            if (!pair || a < 0 || b < 0) return fail(i, "orig needs two whole numbers");
            region->originalWidth = a, region->originalHeight = b;
        } else if (key == "offset") {
            if (!pair) return fail(i, "offset needs two whole numbers");
            region->offsetX = static_cast<float>(a), region->offsetY = static_cast<float>(b);
        }
    }
    if (page != nullptr) loadPage(*page);
    // This waits until the whole text is read, because the page sizes come from loadPage. A region
    // whose orig is 0 takes its packed size instead, so it counts as untrimmed. A page size of 0
    // is replaced by 1 to avoid a division by zero, which leaves the coordinates in pixels.
    for (AtlasRegion& r : atlas->regions) {
        const AtlasPage& p = atlas->pages[static_cast<size_t>(r.page)];
        if (r.originalWidth == 0) r.originalWidth = r.width;
        if (r.originalHeight == 0) r.originalHeight = r.height;
        const float pw = p.width > 0 ? static_cast<float>(p.width) : 1.0f;
        const float ph = p.height > 0 ? static_cast<float>(p.height) : 1.0f;
        // A rotated region lies on its side in the page, so its extent there swaps width and
        // height. One of 100 by 40 at x 10, y 20 on a 200 by 200 page covers 40 by 100 pixels: u
        // is 0.05, v 0.1, u2 50 / 200 = 0.25 and v2 120 / 200 = 0.6.
        const int32_t w = r.rotate ? r.height : r.width, h = r.rotate ? r.width : r.height;
        r.u = static_cast<float>(r.x) / pw;
        r.v = static_cast<float>(r.y) / ph;
        r.u2 = static_cast<float>(r.x + w) / pw;
        r.v2 = static_cast<float>(r.y + h) / ph;
    }
    return atlas;
}

// --- attachments -------------------------------------------------------------------------

void RegionAttachment_UpdateOffset(Attachment& a, const AtlasRegion& region) {
    // Places the trimmed image inside the attachment's full rectangle, which is centred on its
    // origin. rsx and rsy turn atlas pixels into attachment units. With an original width of 100,
    // width 50, scaleX 1, offsetX 10 and a packed width of 80, rsx is 0.5, lx is -25 + 5 = -20 and
    // lx2 is -20 + 40 = 20.
    const float ow = region.originalWidth > 0 ? static_cast<float>(region.originalWidth) : 1.0f;
    const float oh = region.originalHeight > 0 ? static_cast<float>(region.originalHeight) : 1.0f;
    const float rsx = a.width / ow * a.scaleX, rsy = a.height / oh * a.scaleY;
    const float lx = -a.width / 2.0f * a.scaleX + region.offsetX * rsx;
    const float ly = -a.height / 2.0f * a.scaleY + region.offsetY * rsy;
    const float lx2 = lx + static_cast<float>(region.width) * rsx;
    const float ly2 = ly + static_cast<float>(region.height) * rsy;
    const float c = SkelCos(a.rotation), s = SkelSin(a.rotation);
    // Turns a corner about the attachment's origin and then shifts it by the attachment's x and y.
    // The result is in bone space, so RegionWorldVertices has only the bone's matrix left to
    // apply. It must be worked out again when the size, scale, rotation or position of the
    // attachment changes.
    auto put = [&](int i, float px, float py) {
        a.offset[i * 2] = px * c - py * s + a.x;
        a.offset[i * 2 + 1] = px * s + py * c + a.y;
    };
    put(0, lx, ly);   // BL
    put(1, lx, ly2);  // UL
    put(2, lx2, ly2); // UR
    put(3, lx2, ly);  // BR
    // The atlas's v grows downwards: the upper corners take v.
    if (region.rotate) {
        // The pairs follow the corner order of offset: BL, UL, UR, BR. On a rotated region each
        // corner takes the coordinates of its neighbour a quarter turn on, so BL gets (u, v),
        // which is UL's pair in the upright case. The order here and in the put calls must change
        // together.
        const float uv[8] = {region.u, region.v, region.u2, region.v, region.u2, region.v2, region.u, region.v2};
        std::memcpy(a.uvs, uv, sizeof uv);
    } else {
        const float uv[8] = {region.u, region.v2, region.u, region.v, region.u2, region.v, region.u2, region.v2};
        std::memcpy(a.uvs, uv, sizeof uv);
    }
}

// The first entry with this slot and name wins. The returned pointer is still owned by the entry,
// so it must not be deleted or kept beyond the skin.
Attachment* Skin::Get(int32_t slot, const std::string& n) const {
    for (const Entry& e : entries)
        if (e.slot == slot && e.attachment->name == n) return e.attachment.get();
    return nullptr;
}

// Gives the lowest matching index, or -1 when the name is not there. ReadBones depends on the
// search seeing only the bones read so far, which is how it keeps parents ahead of their children.
int32_t SkeletonData::FindBone(const std::string& n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int32_t>(i);
    return -1;
}
int32_t SkeletonData::FindSlot(const std::string& n) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return static_cast<int32_t>(i);
    return -1;
}
Skin* SkeletonData::FindSkin(const std::string& n) const {
    for (const auto& s : skins)
        if (s->name == n) return s.get();
    return nullptr;
}
Animation* SkeletonData::FindAnimation(const std::string& n) const {
    for (const auto& a : animations)
        if (a->name == n) return a.get();
    return nullptr;
}

// --- JSON reader ----------------------------------------------------------------------------

namespace {

// Thrown by Fail from deep inside the nested readers and caught in SkeletonJson_Read, which turns
// it into the error text. This spares the readers an error return at each step.
struct SkelJsonFail {
    std::string text;
};

// Builds one SkeletonData from a parsed JSON tree. Names are resolved to indices or pointers
// against m_data as filled so far, and when a reader throws, the half-built data is freed with the
// reader. The atlas may be null; a region or mesh attachment then fails the read.
class SkelJsonReader {
public:
    SkelJsonReader(const Atlas* atlas) : m_atlas(atlas) {}

    std::unique_ptr<SkeletonData> Read(json_object* root) {
        if (!json_object_is_type(root, json_type_object)) Fail("the skeleton is not a JSON object");
        m_data = std::make_unique<SkeletonData>();
        // The order matters. Slots name bones, constraints name bones and slots, skins name slots
        // and weight vertices by bones, and animations name bones, slots, path constraints and
        // events. Moving a step ahead of one it refers to would turn good files into "not found"
        // failures.
        ReadBones(Member(root, "bones", json_type_array));
        ReadSlots(Member(root, "slots", json_type_array));
        ReadConstraints(root);
        // Fetched without a type check, because ReadSkins takes both an object keyed by skin name
        // and a list of named skins.
        ReadSkins(json_object_object_get(root, "skins"));
        ReadEvents(Member(root, "events", json_type_object));
        ReadAnimations(Member(root, "animations", json_type_object));
        // m_data is a member, so it is not moved by itself on return. The reader has no data
        // afterwards and serves for one Read.
        return std::move(m_data);
    }

private:
    [[noreturn]] static void Fail(const std::string& text) { throw SkelJsonFail{text}; }

    // A missing member and a JSON null both come back as nullptr, which Count takes as an empty
    // list. A member of another type ends the read.
    static json_object* Member(json_object* o, const char* key, json_type type) {
        json_object* v = json_object_object_get(o, key);
        if (v == nullptr || json_object_is_type(v, json_type_null)) return nullptr;
        if (!json_object_is_type(v, type)) Fail(std::string("\"") + key + "\" has the wrong type");
        return v;
    }
    // Only a missing key gives the fallback; a value of another type, a non-finite one or one
    // beyond ten million throws. That bound also keeps the later casts to int32_t, for orders and
    // event values, in range.
    static float Number(json_object* o, const char* key, float fallback) {
        json_object* v = json_object_object_get(o, key);
        if (v == nullptr) return fallback;
        if (!json_object_is_type(v, json_type_double) && !json_object_is_type(v, json_type_int))
            Fail(std::string("\"") + key + "\" is not a number");
        const double d = json_object_get_double(v);
        if (!std::isfinite(d) || std::fabs(d) > 1.0e7) Fail(std::string("\"") + key + "\" is out of range");
        return static_cast<float>(d);
    }
    // A null fallback stands for the empty string, which ReadBones uses to notice a bone without a
    // name. The fallback is copied into the result, so passing the c_str() of a local string is
    // fine.
    static std::string Text(json_object* o, const char* key, const char* fallback) {
        json_object* v = json_object_object_get(o, key);
        if (v == nullptr) return fallback != nullptr ? fallback : "";
        if (!json_object_is_type(v, json_type_string)) Fail(std::string("\"") + key + "\" is not a string");
        return json_object_get_string(v);
    }
    // Null counts as an empty list, so callers can loop over an absent one without a test. A list
    // of 65536 items still passes and one more throws, before a loop has started on it.
    static size_t Count(json_object* array) {
        const size_t n = array != nullptr ? json_object_array_length(array) : 0;
        if (n > kSkelMaxItems) Fail("too many items in a list");
        return n;
    }
    // A null entry in the list fails the type test as well, so the caller gets an object it can
    // read from.
    static json_object* Item(json_object* array, size_t i) {
        json_object* v = json_object_array_get_idx(array, i);
        if (!json_object_is_type(v, json_type_object)) Fail("a list item is not an object");
        return v;
    }
    // Six digits leave alpha at the value a new Colour has, eight set it too. The text "ff800040"
    // gives r 1, g 128 / 255 = 0.502, b 0 and a 64 / 255 = 0.251.
    static Colour ColourText(const std::string& hex) {
        if (hex.size() != 8 && hex.size() != 6) Fail("colour \"" + hex + "\" is not rrggbbaa");
        Colour c;
        float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
        for (size_t i = 0; i < hex.size() / 2; ++i) {
            char part[3] = {hex[i * 2], hex[i * 2 + 1], 0};
            char* end = nullptr;
            const long v = std::strtol(part, &end, 16);
            // strtol skips a leading blank and accepts a sign, so " f" or "+f" would get through
            // on *end alone. The first character is therefore tested for being a hex digit, and
            // *end catches a bad second one.
            if (*end != '\0' || !std::isxdigit(static_cast<unsigned char>(part[0]))) Fail("colour \"" + hex + "\" is not hexadecimal");
            *channels[i] = static_cast<float>(v) / 255.0f;
        }
        return c;
    }

    void ReadBones(json_object* bones) {
        const size_t n = Count(bones);
        if (n == 0) Fail("the skeleton has no bones");
        for (size_t i = 0; i < n; ++i) {
            json_object* b = Item(bones, i);
            BoneData bone;
            bone.name = Text(b, "name", nullptr);
            if (bone.name.empty()) Fail("a bone has no name");
            const std::string parent = Text(b, "parent", "");
            // The parent has to be in the list already, so a parent's index is lower than its
            // child's, and a cycle cannot arise. UpdateWorldTransform, SkelUpdateBelow and
            // UpdateBelowMoved all rely on this to finish in one forward pass. It also means that
            // bone 0, and no other, is without a parent.
            if (!parent.empty()) {
                bone.parent = m_data->FindBone(parent);
                if (bone.parent < 0) Fail("parent bone not found: " + parent);
            } else if (i != 0) {
                Fail("only the first bone may have no parent: " + bone.name);
            }
            bone.length = Number(b, "length", 0.0f);
            bone.x = Number(b, "x", 0.0f);
            bone.y = Number(b, "y", 0.0f);
            bone.rotation = Number(b, "rotation", 0.0f);
            bone.scaleX = Number(b, "scaleX", 1.0f);
            bone.scaleY = Number(b, "scaleY", 1.0f);
            m_data->bones.push_back(bone);
        }
    }

    void ReadSlots(json_object* slots) {
        for (size_t i = 0, n = Count(slots); i < n; ++i) {
            json_object* s = Item(slots, i);
            SlotData slot;
            slot.name = Text(s, "name", nullptr);
            const std::string bone = Text(s, "bone", "");
            slot.bone = m_data->FindBone(bone);
            if (slot.bone < 0) Fail("slot bone not found: " + bone);
            slot.attachmentName = Text(s, "attachment", "");
            // The key is looked for first so that a slot without one keeps the colour a new
            // SlotData has; an empty text handed to ColourText would throw.
            if (json_object_object_get(s, "color") != nullptr) slot.colour = ColourText(Text(s, "color", ""));
            if (json_object_object_get(s, "dark") != nullptr) {
                slot.hasDark = true;
                slot.dark = ColourText(Text(s, "dark", ""));
            }
            const std::string blend = Text(s, "blend", "normal");
            // Stored as 0 for normal, 1 for additive, 2 for multiply and 3 for screen. Unlike the
            // names checked by Mode, a word not listed here does not fail the read but counts as
            // normal.
            slot.blendMode = blend == "additive" ? 1 : blend == "multiply" ? 2 : blend == "screen" ? 3 : 0;
            m_data->slots.push_back(slot);
        }
    }

    int32_t BoneNamed(const std::string& name, const char* what) {
        const int32_t bone = m_data->FindBone(name);
        if (bone < 0) Fail(std::string(what) + " bone not found: " + name);
        return bone;
    }

    // A constraint's "bones": names of bones there are.
    std::vector<int32_t> ConstraintBones(json_object* c, const std::string& what) {
        std::vector<int32_t> out;
        json_object* bones = Member(c, "bones", json_type_array);
        // Names become bone indices here, in the order of the file, and the solvers work through
        // them in that order. An absent list comes back empty; the IK and path readers refuse
        // that, while a transform constraint without bones simply moves nothing.
        for (size_t k = 0, m = Count(bones); k < m; ++k) {
            json_object* b = json_object_array_get_idx(bones, k);
            if (!json_object_is_type(b, json_type_string)) Fail(what + " constraint: a bone is not a name");
            out.push_back(BoneNamed(json_object_get_string(b), what.c_str()));
        }
        return out;
    }

    void ReadConstraints(json_object* root) {
        // Kind 0 is IK, 1 is transform and 2 is path, the numbers UpdateWorldTransform branches
        // on. The index is the constraint's place in the list of its own kind.
        std::vector<std::pair<int32_t, std::pair<int32_t, int32_t>>> ordered; // order, (kind, index)
        json_object* ik = Member(root, "ik", json_type_array);
        for (size_t i = 0, n = Count(ik); i < n; ++i) {
            json_object* c = Item(ik, i);
            IkConstraintData d;
            d.name = Text(c, "name", "");
            // Without an order of its own a constraint takes its place in its own list, so the
            // first IK and the first transform constraint can both hold 0.
            d.order = static_cast<int32_t>(Number(c, "order", static_cast<float>(i)));
            d.bones = ConstraintBones(c, "IK");
            if (d.bones.empty() || d.bones.size() > 2) Fail("IK constraint " + d.name + " needs one or two bones");
            // The two-bone solver takes the second bone's x and y as the far end of the first
            // segment. That holds only for a direct child, so a grandchild is turned away here.
            if (d.bones.size() == 2 && m_data->bones[static_cast<size_t>(d.bones[1])].parent != d.bones[0])
                Fail("IK constraint " + d.name + ": the second bone is not a child of the first");
            d.target = BoneNamed(Text(c, "target", ""), "IK target");
            d.mix = Number(c, "mix", 1.0f);
            json_object* bend = json_object_object_get(c, "bendPositive");
            // The solver multiplies the bend angle by this sign, which picks one of the two ways
            // the joint can fold. A missing key counts as true.
            d.bendDirection = bend == nullptr || json_object_get_boolean(bend) ? 1 : -1;
            // The size before the push below is the index the constraint will have, and d is moved
            // from in that push, so these two lines have to stay in this order.
            ordered.push_back({d.order, {0, static_cast<int32_t>(m_data->ikConstraints.size())}});
            m_data->ikConstraints.push_back(std::move(d));
        }
        json_object* transform = Member(root, "transform", json_type_array);
        for (size_t i = 0, n = Count(transform); i < n; ++i) {
            json_object* c = Item(transform, i);
            TransformConstraintData d;
            d.name = Text(c, "name", "");
            d.order = static_cast<int32_t>(Number(c, "order", static_cast<float>(i)));
            d.bones = ConstraintBones(c, "transform");
            d.target = BoneNamed(Text(c, "target", ""), "transform target");
            d.offsetRotation = Number(c, "rotation", 0.0f);
            d.offsetX = Number(c, "x", 0.0f);
            d.offsetY = Number(c, "y", 0.0f);
            d.offsetScaleX = Number(c, "scaleX", 0.0f);
            d.offsetScaleY = Number(c, "scaleY", 0.0f);
            d.offsetShearY = Number(c, "shearY", 0.0f);
            d.rotateMix = Number(c, "rotateMix", 1.0f);
            d.translateMix = Number(c, "translateMix", 1.0f);
            d.scaleMix = Number(c, "scaleMix", 1.0f);
            d.shearMix = Number(c, "shearMix", 1.0f);
            ordered.push_back({d.order, {1, static_cast<int32_t>(m_data->transformConstraints.size())}});
            m_data->transformConstraints.push_back(std::move(d));
        }
        json_object* path = Member(root, "path", json_type_array);
        for (size_t i = 0, n = Count(path); i < n; ++i) {
            PathConstraintData d = ReadPathConstraint(Item(path, i), i);
            ordered.push_back({d.order, {2, static_cast<int32_t>(m_data->pathConstraints.size())}});
            m_data->pathConstraints.push_back(std::move(d));
        }
        // A stable sort, so constraints with equal orders stay as they were read: IK, then
        // transform, then path. With IK orders 0 and 2 and one transform of order 1, the run is
        // IK, transform, IK.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& o : ordered)
            m_data->constraintOrder.push_back(o.second);
    }

    // One of the names a mode may have, as its place in the list.
    static int32_t Mode(json_object* o, const char* key, const char* fallback,
                        std::initializer_list<const char*> names) {
        const std::string text = Text(o, key, fallback);
        int32_t i = 0;
        for (const char* name : names) {
            if (text == name) return i;
            ++i;
        }
        // Reached when no name has matched. Fail does not return, so no value is needed after it.
        Fail(std::string("\"") + key + "\" \"" + text + "\" is not known");
    }

    PathConstraintData ReadPathConstraint(json_object* c, size_t i) {
        PathConstraintData d;
        d.name = Text(c, "name", "");
        d.order = static_cast<int32_t>(Number(c, "order", static_cast<float>(i)));
        d.bones = ConstraintBones(c, "path");
        if (d.bones.empty()) Fail("path constraint " + d.name + " has no bones");
        const std::string target = Text(c, "target", "");
        // Unlike the IK and transform kinds, the target here is a slot and not a bone, so this
        // index must not be used on the bones list.
        d.target = m_data->FindSlot(target);
        if (d.target < 0) Fail("path target slot not found: " + target);
        // The names in the order of the modes.
        d.positionMode = static_cast<PathPositionMode>(Mode(c, "positionMode", "percent", {"fixed", "percent"}));
        d.spacingMode = static_cast<PathSpacingMode>(
            Mode(c, "spacingMode", "length", {"length", "fixed", "percent", "proportional"}));
        d.rotateMode = static_cast<PathRotateMode>(Mode(c, "rotateMode", "tangent", {"tangent", "chain", "chainScale"}));
        d.offsetRotation = Number(c, "rotation", 0.0f);
        d.position = Number(c, "position", 0.0f);
        d.spacing = Number(c, "spacing", 0.0f);
        d.rotateMix = Number(c, "rotateMix", 1.0f);
        d.translateMix = Number(c, "translateMix", 1.0f);
        return d;
    }

    static bool Flag(json_object* o, const char* key, bool fallback) {
        json_object* v = json_object_object_get(o, key);
        if (v == nullptr) return fallback;
        if (!json_object_is_type(v, json_type_boolean)) Fail(std::string("\"") + key + "\" is not true or false");
        return json_object_get_boolean(v) != 0;
    }

    // A path's points come in threes; its lengths, one per curve, run
    // forwards (an open path may carry one more, for the point it ends at).
    void ReadPath(Attachment& a, json_object* map) {
        a.type = AttachmentType::Path;
        a.closed = Flag(map, "closed", false);
        a.constantSpeed = Flag(map, "constantSpeed", true);
        // ReadVertices has to run first, since it sets vertexCount, and closed has to be read
        // before this line. With three vertices to a point, a closed path needs at least one point
        // and an open one at least two.
        if (a.vertexCount % 3 != 0 || a.vertexCount < (a.closed ? 3u : 6u))
            Fail("path " + a.name + ": its vertices are not whole points of a curve");
        a.lengths = Floats(map, "lengths");
        const size_t curves = a.CurveCount();
        if (a.lengths.size() == curves + 1 && !a.closed) a.lengths.pop_back();
        if (a.lengths.size() != curves) Fail("path " + a.name + ": its lengths do not match its curves");
        // Equal neighbours pass, so a curve of no length is allowed. Starting from 0 also turns
        // away a negative first length. The lengths 40, 40, 95 are taken, while 40, 30 fails.
        float last = 0.0f;
        for (float l : a.lengths) {
            if (l < last) Fail("path " + a.name + ": its lengths do not run forwards");
            last = l;
        }
    }

    // Vertices of a vertex attachment: plain x, y pairs when the list holds
    // exactly two floats per vertex, else weighted.
    void ReadVertices(Attachment& a, std::vector<float> raw, size_t vertexCount) {
        a.vertexCount = vertexCount;
        if (raw.size() == vertexCount * 2) {
            a.vertices = std::move(raw);
            return;
        }
        // A weighted vertex is a bone count followed by that many groups of bone, x, y and weight.
        // The run 2, 0, 10, 5, 0.75, 1, -4, 5, 0.25 is one vertex on bones 0 and 1. It puts 2, 0,
        // 1 into weightBones and 10, 5, 0.75, -4, 5, 0.25 into weights, the layout
        // ComputeWorldVertices walks.
        for (size_t i = 0, v = 0; v < vertexCount; ++v) {
            if (i >= raw.size()) Fail("attachment " + a.name + ": weighted vertices end early");
            const float count = raw[i++];
            if (count < 1.0f || count > 64.0f || count != std::floor(count))
                Fail("attachment " + a.name + ": a weighted vertex has a bad bone count");
            const size_t n = static_cast<size_t>(count);
            // At this point i is at most raw.size(), so the unsigned difference cannot wrap. The
            // inner loop then reads its groups of four without a test of its own.
            if (raw.size() - i < n * 4) Fail("attachment " + a.name + ": weighted vertices end early");
            a.weightBones.push_back(static_cast<int32_t>(n));
            for (size_t k = 0; k < n; ++k, i += 4) {
                const float bone = raw[i];
                // The sign is tested before the cast, because converting a negative float to
                // size_t is undefined. Once a bone index has passed here, ComputeWorldVertices
                // uses it unchecked.
                if (bone < 0.0f || bone != std::floor(bone) || static_cast<size_t>(bone) >= m_data->bones.size())
                    Fail("attachment " + a.name + ": a weighted vertex names no bone");
                a.weightBones.push_back(static_cast<int32_t>(bone));
                a.weights.insert(a.weights.end(), {raw[i + 1], raw[i + 2], raw[i + 3]});
            }
            if (v + 1 == vertexCount && i != raw.size()) Fail("attachment " + a.name + ": weighted vertices run on");
        }
        // With a count of 0 the loop body does not run, and neither does its test for leftover
        // floats, so they are caught here.
        if (vertexCount == 0 && !raw.empty()) Fail("attachment " + a.name + ": vertices without a vertex count");
    }

    void ReadSkins(json_object* skins) {
        if (skins == nullptr || json_object_is_type(skins, json_type_null)) return;
        if (json_object_is_type(skins, json_type_object)) {
            json_object_object_foreach(skins, name, attachments) {
                if (!json_object_is_type(attachments, json_type_object)) Fail("a skin is not an object");
                ReadSkin(name, attachments);
            }
        } else if (json_object_is_type(skins, json_type_array)) {
            for (size_t i = 0, n = Count(skins); i < n; ++i) {
                json_object* s = Item(skins, i);
                ReadSkin(Text(s, "name", nullptr), Member(s, "attachments", json_type_object));
            }
        } else {
            Fail("\"skins\" has the wrong type");
        }
    }

    void ReadSkin(const std::string& name, json_object* slots) {
        if (m_data->skins.size() >= kSkelMaxItems) Fail("too many skins");
        auto skin = std::make_unique<Skin>();
        skin->name = name;
        if (slots != nullptr) {
            json_object_object_foreach(slots, slotName, attachments) {
                const int32_t slot = m_data->FindSlot(slotName);
                if (slot < 0) Fail(std::string("skin slot not found: ") + slotName);
                if (!json_object_is_type(attachments, json_type_object)) Fail("a skin slot is not an object");
                json_object_object_foreach(attachments, attachmentName, map) {
                    if (!json_object_is_type(map, json_type_object)) Fail("an attachment is not an object");
                    if (skin->entries.size() >= kSkelMaxItems) Fail("too many attachments");
                    auto a = ReadAttachment(Text(map, "name", attachmentName), map);
                    // ReadAttachment gives null for a type it does not read. Such an attachment is
                    // left out of the skin, and a later lookup by its name finds nothing instead
                    // of failing the load.
                    if (a != nullptr) skin->entries.push_back({slot, std::move(a)});
                }
            }
        }
        // A plain pointer to the skin that the unique_ptr owns. It is taken before the move, which
        // leaves skin null, and it stays good afterwards, because growing the list moves the
        // unique_ptr and not the skin itself.
        if (name == "default") m_data->defaultSkin = skin.get();
        m_data->skins.push_back(std::move(skin));
    }

    // An absent list comes back empty, so callers judge by the size. The values pass the same type
    // and range tests as in Number.
    std::vector<float> Floats(json_object* o, const char* key) {
        std::vector<float> out;
        json_object* array = Member(o, key, json_type_array);
        for (size_t i = 0, n = Count(array); i < n; ++i) {
            json_object* v = json_object_array_get_idx(array, i);
            if (!json_object_is_type(v, json_type_double) && !json_object_is_type(v, json_type_int))
                Fail(std::string("\"") + key + "\" holds a value that is not a number");
            const double d = json_object_get_double(v);
            if (!std::isfinite(d) || std::fabs(d) > 1.0e7) Fail(std::string("\"") + key + "\" is out of range");
            out.push_back(static_cast<float>(d));
        }
        return out;
    }

    std::shared_ptr<Attachment> ReadAttachment(const std::string& name, json_object* map) {
        auto a = std::make_shared<Attachment>();
        a->name = name;
        const std::string type = Text(map, "type", "region");
        if (json_object_object_get(map, "color") != nullptr) a->colour = ColourText(Text(map, "color", ""));
        if (type == "region") {
            a->type = AttachmentType::Region;
            const std::string path = Text(map, "path", name.c_str());
            a->x = Number(map, "x", 0.0f);
            a->y = Number(map, "y", 0.0f);
            a->rotation = Number(map, "rotation", 0.0f);
            a->scaleX = Number(map, "scaleX", 1.0f);
            a->scaleY = Number(map, "scaleY", 1.0f);
            a->width = Number(map, "width", 32.0f);
            a->height = Number(map, "height", 32.0f);
            // The path, or the attachment's name when there is no path, picks the atlas region. A
            // region that is not found fails the whole skeleton and not just this attachment, and
            // a null atlas does the same.
            const AtlasRegion* region = m_atlas != nullptr ? m_atlas->FindRegion(path) : nullptr;
            if (region == nullptr) Fail("Region not found in atlas: " + path + " (region attachment: " + name + ")");
            a->texture = m_atlas->pages[static_cast<size_t>(region->page)].texture;
            RegionAttachment_UpdateOffset(*a, *region);
            return a;
        }
        if (type == "boundingbox" || type == "clipping" || type == "mesh" || type == "path") {
            std::vector<float> raw = Floats(map, "vertices");
            // Half the floats is right for plain x, y pairs only. A mesh takes its count from its
            // uvs, since weighted vertices use a varying number of floats each, and the other
            // kinds can state a vertexCount for the same reason.
            size_t count = raw.size() / 2;
            if (type == "mesh") {
                a->meshUVs = Floats(map, "uvs");
                if (a->meshUVs.size() % 2 != 0) Fail("mesh " + name + ": uvs are not u, v pairs");
                count = a->meshUVs.size() / 2;
            } else if (json_object_object_get(map, "vertexCount") != nullptr) {
                const float declared = Number(map, "vertexCount", 0.0f);
                // A coarse bound that makes the cast to size_t well defined. ReadVertices then
                // checks the count against the floats exactly.
                if (declared < 0.0f || declared != std::floor(declared) || declared > static_cast<float>(raw.size()))
                    Fail("attachment " + name + ": vertexCount does not match its vertices");
                count = static_cast<size_t>(declared);
            } else if (raw.size() % 2 != 0) {
                Fail("attachment " + name + ": vertices are not x, y pairs");
            }
            ReadVertices(*a, std::move(raw), count);
            if (type == "path") {
                ReadPath(*a, map);
            } else if (type == "boundingbox") {
                a->type = AttachmentType::BoundingBox;
            } else if (type == "clipping") {
                a->type = AttachmentType::Clipping;
                // Splitting the polygon takes time cubic in its corners.
                if (a->vertexCount > kSkelMaxClipVertices) Fail("clipping " + name + " has too many vertices");
                const std::string end = Text(map, "end", "");
                // Without an end slot, or with one that is not found, this is -1. ClipEnd compares
                // it with slot indices, which start at 0, so such a clip lasts until ClipEnd2 is
                // called.
                a->endSlot = end.empty() ? -1 : m_data->FindSlot(end);
            } else {
                a->type = AttachmentType::Mesh;
                for (float t : Floats(map, "triangles")) {
                    // The list limit allows 65536 uv floats and so at most 32768 vertices, which
                    // is why an index below count fits the uint16_t.
                    if (t < 0.0f || static_cast<size_t>(t) >= count) Fail("mesh " + name + ": a triangle names no vertex");
                    a->triangles.push_back(static_cast<uint16_t>(t));
                }
                if (a->triangles.size() % 3 != 0) Fail("mesh " + name + ": triangles are not in threes");
                const std::string path = Text(map, "path", name.c_str());
                const AtlasRegion* region = m_atlas != nullptr ? m_atlas->FindRegion(path) : nullptr;
                if (region == nullptr) Fail("Region not found in atlas: " + path + " (mesh attachment: " + name + ")");
                a->texture = m_atlas->pages[static_cast<size_t>(region->page)].texture;
                for (size_t i = 0; i + 1 < a->meshUVs.size(); i += 2) {
                    // The file's uvs run from 0 to 1 across the region and are stretched here onto
                    // the region's place in the page. With u 0.25 and u2 0.75, a file value of 0.2
                    // becomes 0.25 + 0.5 * 0.2 = 0.35.
                    a->meshUVs[i] = region->u + (region->u2 - region->u) * a->meshUVs[i];
                    a->meshUVs[i + 1] = region->v + (region->v2 - region->v) * a->meshUVs[i + 1];
                }
            }
            return a;
        }
        return nullptr; // other kinds are not shown
    }

    void ReadEvents(json_object* events) {
        if (events == nullptr) return;
        json_object_object_foreach(events, name, map) {
            if (!json_object_is_type(map, json_type_object)) Fail("an event is not an object");
            // Each definition has its own allocation, because the events of an animation keep a
            // plain pointer to it. That pointer must hold while this list grows and after Read has
            // handed the data over.
            auto e = std::make_unique<EventData>();
            e->name = name;
            e->intValue = static_cast<int32_t>(Number(map, "int", 0.0f));
            e->floatValue = Number(map, "float", 0.0f);
            e->hasString = json_object_object_get(map, "string") != nullptr;
            e->stringValue = Text(map, "string", "");
            m_data->events.push_back(std::move(e));
        }
    }

    static Curve ReadCurve(json_object* key) {
        Curve c;
        json_object* v = json_object_object_get(key, "curve");
        if (v == nullptr) return c;
        if (json_object_is_type(v, json_type_string)) {
            const std::string kind = json_object_get_string(v);
            if (kind == "stepped") c.kind = Curve::Stepped;
            else if (kind != "linear") Fail("curve \"" + kind + "\" is not known");
            return c;
        }
        float p[4] = {};
        if (json_object_is_type(v, json_type_array)) {
            if (json_object_array_length(v) != 4) Fail("a Bezier curve needs four numbers");
            for (size_t i = 0; i < 4; ++i) {
                json_object* n = json_object_array_get_idx(v, i);
                if (!json_object_is_type(n, json_type_double) && !json_object_is_type(n, json_type_int))
                    Fail("a Bezier curve holds a value that is not a number");
                p[i] = static_cast<float>(json_object_get_double(n));
            }
        } else {
            // In this form "curve" itself is the x of the first handle, and c2, c3 and c4 are its
            // y and the second handle's x and y. The array form holds the same four in the same
            // order. When c2 to c4 are missing they are 0, 1 and 1.
            p[0] = Number(key, "curve", 0.0f);
            p[1] = Number(key, "c2", 0.0f);
            p[2] = Number(key, "c3", 1.0f);
            p[3] = Number(key, "c4", 1.0f);
        }
        for (float f : p)
            if (!std::isfinite(f) || std::fabs(f) > 1.0e3f) Fail("a Bezier curve is out of range");
        // The x of both handles stays within the span, so x(t) only grows.
        c.kind = Curve::Bezier;
        c.cx1 = std::clamp(p[0], 0.0f, 1.0f);
        c.cy1 = p[1];
        c.cx2 = std::clamp(p[2], 0.0f, 1.0f);
        c.cy2 = p[3];
        return c;
    }

    // Key times, checked to run forwards; the animation lasts to its last.
    void Keys(json_object* keys, Timeline& t, Animation& animation, int values,
              const std::function<void(json_object*)>& value) {
        // The value callback adds one key's data to t, and values says how many floats it must
        // add. With 0 the callback fills names or orders instead, and the count is not checked.
        // Equal times are accepted, since SkelKeyAt copes with them; a time before its predecessor
        // throws, because the binary search needs a sorted list.
        const size_t n = Count(keys);
        for (size_t i = 0; i < n; ++i) {
            json_object* k = Item(keys, i);
            const float time = Number(k, "time", 0.0f);
            if (time < 0.0f || (!t.times.empty() && time < t.times.back())) Fail("key times do not run forwards");
            t.times.push_back(time);
            t.curves.push_back(ReadCurve(k));
            const size_t before = t.values.size();
            value(k);
            if (t.values.size() != before + static_cast<size_t>(values) && values > 0) Fail("a key lacks its value");
            animation.duration = std::max(animation.duration, time);
        }
        // A timeline without keys is not stored, which is what lets SkelKeyAt call front() and
        // back() without a test. The move empties the caller's t, so it must not be used after
        // Keys.
        if (!t.times.empty()) animation.timelines.push_back(std::move(t));
    }

    // A draw-order key: the slots named in "offsets" move by their offset,
    // the others keep their order in the gaps. No offsets: the setup order.
    std::vector<int32_t> DrawOrderKey(json_object* key) {
        const size_t slots = m_data->slots.size();
        // order[p] is the slot drawn at place p, and -1 marks a place still open. With four slots
        // and slot 0 moved by 2, place 2 gets slot 0, slots 1, 2 and 3 are unchanged, and filling
        // the gaps gives 1, 2, 0, 3.
        std::vector<int32_t> order(slots, -1);
        json_object* offsets = Member(key, "offsets", json_type_array);
        std::vector<int32_t> unchanged;
        std::vector<bool> moved(slots, false);
        size_t original = 0;
        for (size_t i = 0, n = Count(offsets); i < n; ++i) {
            json_object* o = Item(offsets, i);
            const int32_t slot = m_data->FindSlot(Text(o, "slot", ""));
            if (slot < 0) Fail("draw-order slot not found: " + Text(o, "slot", ""));
            // original is the next slot not dealt with yet and only moves forwards. A slot it has
            // passed is already filed as moved or unchanged, so the offsets have to come in rising
            // slot order.
            if (static_cast<size_t>(slot) < original || moved[static_cast<size_t>(slot)])
                Fail("draw-order offsets are not in slot order");
            while (original != static_cast<size_t>(slot))
                unchanged.push_back(static_cast<int32_t>(original++));
            const float offset = Number(o, "offset", 0.0f);
            const double at = static_cast<double>(original) + offset;
            // Two moved slots may not land on the same place, and none may leave the list. Without
            // the range test the index below would run outside order.
            if (at < 0.0 || at >= static_cast<double>(slots) || order[static_cast<size_t>(at)] != -1)
                Fail("a draw-order offset leaves the slots");
            order[static_cast<size_t>(at)] = static_cast<int32_t>(original);
            moved[original++] = true;
        }
        while (original < slots)
            unchanged.push_back(static_cast<int32_t>(original++));
        // unchanged is in rising slot order and is used up from its back while the gaps are met
        // from the last place down. The slots that did not move therefore keep their order among
        // themselves.
        for (size_t i = slots; i-- > 0;)
            if (order[i] == -1) {
                if (unchanged.empty()) Fail("a draw-order key does not add up");
                order[i] = unchanged.back();
                unchanged.pop_back();
            }
        return order;
    }

    void ReadAnimations(json_object* animations) {
        if (animations == nullptr) return;
        json_object_object_foreach(animations, name, map) {
            if (!json_object_is_type(map, json_type_object)) Fail("an animation is not an object");
            if (m_data->animations.size() >= kSkelMaxItems) Fail("too many animations");
            auto animation = std::make_unique<Animation>();
            animation->name = name;
            if (json_object* bones = Member(map, "bones", json_type_object)) {
                json_object_object_foreach(bones, boneName, timelines) {
                    const int32_t bone = m_data->FindBone(boneName);
                    if (bone < 0) Fail(std::string("animation bone not found: ") + boneName);
                    if (!json_object_is_type(timelines, json_type_object)) Fail("a bone timeline is not an object");
                    if (json_object* keys = Member(timelines, "rotate", json_type_array)) {
                        Timeline t{TimelineKind::Rotate, bone, {}, {}, {}, {}, {}};
                        // The lambda adds to t through a reference while Keys adds the times and
                        // curves to the same t, which keeps values[i] in step with times[i].
                        Keys(keys, t, *animation, 1, [&](json_object* k) { t.values.push_back(Number(k, "angle", 0.0f)); });
                    }
                    for (const char* kind : {"translate", "scale"}) {
                        json_object* keys = Member(timelines, kind, json_type_array);
                        if (keys == nullptr) continue;
                        // Animation_Apply multiplies the setup scale by a scale key but adds a
                        // translate key to the setup position. A missing x or y is therefore 1 for
                        // scale and 0 for translate, the value that changes nothing.
                        const bool scale = kind[0] == 's';
                        Timeline t{scale ? TimelineKind::Scale : TimelineKind::Translate, bone, {}, {}, {}, {}, {}};
                        Keys(keys, t, *animation, 2, [&](json_object* k) {
                            t.values.push_back(Number(k, "x", scale ? 1.0f : 0.0f));
                            t.values.push_back(Number(k, "y", scale ? 1.0f : 0.0f));
                        });
                    }
                }
            }
            if (json_object* slots = Member(map, "slots", json_type_object)) {
                json_object_object_foreach(slots, slotName, timelines) {
                    const int32_t slot = m_data->FindSlot(slotName);
                    if (slot < 0) Fail(std::string("animation slot not found: ") + slotName);
                    if (!json_object_is_type(timelines, json_type_object)) Fail("a slot timeline is not an object");
                    if (json_object* keys = Member(timelines, "attachment", json_type_array)) {
                        Timeline t{TimelineKind::Attachment, slot, {}, {}, {}, {}, {}};
                        Keys(keys, t, *animation, 0, [&](json_object* k) {
                            json_object* v = json_object_object_get(k, "name");
                            // One name goes in per key, so names[i] belongs to times[i]. A name
                            // that is missing or not a string becomes the empty string, which
                            // Animation_Apply takes to mean that the slot shows nothing.
                            t.names.push_back(v != nullptr && json_object_is_type(v, json_type_string) ? json_object_get_string(v) : "");
                        });
                    }
                    if (json_object* keys = Member(timelines, "color", json_type_array)) {
                        Timeline t{TimelineKind::Colour, slot, {}, {}, {}, {}, {}};
                        Keys(keys, t, *animation, 4, [&](json_object* k) {
                            const Colour c = ColourText(Text(k, "color", "ffffffff"));
                            t.values.insert(t.values.end(), {c.r, c.g, c.b, c.a});
                        });
                    }
                }
            }
            if (json_object* paths = Member(map, "path", json_type_object)) {
                json_object_object_foreach(paths, constraintName, timelines) {
                    int32_t constraint = -1;
                    for (size_t i = 0; i < m_data->pathConstraints.size(); ++i)
                        if (m_data->pathConstraints[i].name == constraintName) constraint = static_cast<int32_t>(i);
                    if (constraint < 0) Fail(std::string("animation path constraint not found: ") + constraintName);
                    if (!json_object_is_type(timelines, json_type_object)) Fail("a path timeline is not an object");
                    for (const char* kind : {"position", "spacing"}) {
                        json_object* keys = Member(timelines, kind, json_type_array);
                        if (keys == nullptr) continue;
                        Timeline t{kind[0] == 'p' ? TimelineKind::PathPosition : TimelineKind::PathSpacing, constraint,
                                   {}, {}, {}, {}, {}};
                        // The timeline's own name is also the key of its value, so a "spacing"
                        // timeline reads "spacing" from each of its keys.
                        Keys(keys, t, *animation, 1, [&](json_object* k) { t.values.push_back(Number(k, kind, 0.0f)); });
                    }
                    if (json_object* keys = Member(timelines, "mix", json_type_array)) {
                        Timeline t{TimelineKind::PathMix, constraint, {}, {}, {}, {}, {}};
                        Keys(keys, t, *animation, 2, [&](json_object* k) {
                            t.values.push_back(Number(k, "rotateMix", 1.0f));
                            t.values.push_back(Number(k, "translateMix", 1.0f));
                        });
                    }
                }
            }
            if (json_object* keys = Member(map, "drawOrder", json_type_array)) {
                Timeline t{TimelineKind::DrawOrder, 0, {}, {}, {}, {}, {}};
                Keys(keys, t, *animation, 0, [&](json_object* k) { t.orders.push_back(DrawOrderKey(k)); });
            }
            json_object* events = Member(map, "events", json_type_array);
            for (size_t i = 0, n = Count(events); i < n; ++i) {
                json_object* k = Item(events, i);
                const std::string eventName = Text(k, "name", "");
                const EventData* data = nullptr;
                for (const auto& e : m_data->events)
                    if (e->name == eventName) data = e.get();
                if (data == nullptr) Fail("event not found: " + eventName);
                Event e;
                e.data = data;
                e.time = Number(k, "time", 0.0f);
                if (e.time < 0.0f) Fail("an event key lies before the start");
                // What the key does not give itself comes from the event's definition. A
                // definition with int 3 and a key without "int" makes an event that carries 3.
                e.intValue = static_cast<int32_t>(Number(k, "int", static_cast<float>(data->intValue)));
                e.floatValue = Number(k, "float", data->floatValue);
                e.hasString = json_object_object_get(k, "string") != nullptr || data->hasString;
                e.stringValue = Text(k, "string", data->stringValue.c_str());
                animation->events.push_back(e);
                animation->duration = std::max(animation->duration, e.time);
            }
            // Event keys may come in any time order, unlike timeline keys, so they are sorted
            // here. The sort is stable, which keeps events at the same moment in the order of the
            // file.
            std::stable_sort(animation->events.begin(), animation->events.end(),
                             [](const Event& a, const Event& b) { return a.time < b.time; });
            m_data->animations.push_back(std::move(animation));
        }
    }

    const Atlas* m_atlas;
    std::unique_ptr<SkeletonData> m_data;
};

} // namespace

// Parses the text, makes sure that nothing but padding follows, and builds the data from the tree.
// Failure gives null with *error set. The JSON tree is released on each path, and the names and
// texts in the result are copies, so neither the tree nor the text is needed afterwards.
std::unique_ptr<SkeletonData> SkeletonJson_Read(const char* text, size_t length, const Atlas* atlas,
                                                std::string* error) {
    // The parser takes its length as an int, so a longer text has to be turned away before the
    // cast below.
    if (text == nullptr || length == 0 || length > 0x7FFFFFFF) {
        *error = "the skeleton text is empty";
        return nullptr;
    }
    // The tokener is given a nesting limit of 64, so JSON nested deeper ends as a parse error.
    json_tokener* tokener = json_tokener_new_ex(64);
    if (tokener == nullptr) {
        *error = "out of memory";
        return nullptr;
    }
    json_object* root = json_tokener_parse_ex(tokener, text, static_cast<int>(length));
    // Both the error and the end position live in the tokener and have to be fetched before it is
    // freed.
    const json_tokener_error status = json_tokener_get_error(tokener);
    const size_t parsed = json_tokener_get_parse_end(tokener);
    json_tokener_free(tokener);
    if (root == nullptr || status != json_tokener_success) {
        if (root != nullptr) json_object_put(root);
        *error = std::string("Invalid JSON: ") + json_tokener_error_desc(status);
        return nullptr;
    }
    // The parser stops after the first complete value, so the rest is looked at here. Zero bytes
    // are let through along with blanks, which admits a text whose length counts its terminator.
    for (size_t i = parsed; i < length; ++i) {
        if (text[i] != ' ' && text[i] != '\n' && text[i] != '\r' && text[i] != '\t' && text[i] != '\0') {
            json_object_put(root);
            *error = "Invalid JSON: text after the skeleton";
            return nullptr;
        }
    }
    std::unique_ptr<SkeletonData> data;
    // The exception is caught here so that the tree is released below after success and failure
    // alike. After a failure data is still null, which tells the caller to look at *error.
    try {
        data = SkelJsonReader(atlas).Read(root);
    } catch (const SkelJsonFail& f) {
        *error = f.text;
    }
    json_object_put(root);
    return data;
}

// --- skeleton ---------------------------------------------------------------------------------

float Bone::WorldRotationX() const {
    // In the world the bone's x axis is the column (a, c) and its y axis the column (b, d). The
    // four getters read the angle and length of those columns, so they include the parents and
    // constraints. With a 0 and c 2, WorldRotationX is 90 and WorldScaleX is 2.
    return std::atan2(c, a) * kSkelRadDeg;
}
float Bone::WorldRotationY() const {
    return std::atan2(d, b) * kSkelRadDeg;
}
float Bone::WorldScaleX() const {
    return std::sqrt(a * a + c * c);
}
float Bone::WorldScaleY() const {
    return std::sqrt(b * b + d * d);
}

// Holds pointers into the data, which must outlive the skeleton and must not have its lists
// changed meanwhile. The two setup-pose calls come last, since they read through the pointers set
// above and need the draw order at full length. World matrices are not worked out until
// UpdateWorldTransform.
Skeleton::Skeleton(const SkeletonData* d) : data(d) {
    bones.resize(data->bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        bones[i].data = &data->bones[i];
        bones[i].parent = data->bones[i].parent;
    }
    slots.resize(data->slots.size());
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i].data = &data->slots[i];
    drawOrder.resize(slots.size());
    pathConstraints.resize(data->pathConstraints.size());
    for (size_t i = 0; i < pathConstraints.size(); ++i)
        pathConstraints[i].data = &data->pathConstraints[i];
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

// An unknown name leaves the current skin in place. Attachments already on the slots are not
// looked up again, so a new skin shows only after SetSlotsToSetupPose or an attachment key has
// asked for them by name.
bool Skeleton::SetSkinByName(const std::string& name) {
    Skin* s = data->FindSkin(name);
    if (s == nullptr) return false;
    skin = s;
    return true;
}

// Resets local values only; the world matrices keep the old pose until UpdateWorldTransform. The
// path constraints are reset along with the bones because timelines change them in the same way.
void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones) {
        b.x = b.data->x, b.y = b.data->y, b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX, b.scaleY = b.data->scaleY;
    }
    for (PathConstraint& c : pathConstraints) {
        c.position = c.data->position, c.spacing = c.data->spacing;
        c.rotateMix = c.data->rotateMix, c.translateMix = c.data->translateMix;
    }
}

// Undoes what draw-order, colour and attachment timelines have done. The attachments are looked up
// by name through the current skin, so a skin has to be chosen before this call to take effect in
// it.
void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < drawOrder.size(); ++i)
        drawOrder[i] = static_cast<int32_t>(i);
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& s = slots[i];
        s.colour = s.data->colour;
        s.hasDark = s.data->hasDark;
        s.dark = s.data->dark;
        s.attachment = s.data->attachmentName.empty() ? nullptr
                                                       : GetAttachment(static_cast<int32_t>(i), s.data->attachmentName);
    }
}

// The chosen skin is asked first and the default skin fills in what it lacks, so a skin need hold
// only what differs. When neither has the name, the result is nullptr and the slot shows nothing.
Attachment* Skeleton::GetAttachment(int32_t slot, const std::string& name) const {
    if (skin != nullptr)
        if (Attachment* a = skin->Get(slot, name)) return a;
    return data->defaultSkin != nullptr ? data->defaultSkin->Get(slot, name) : nullptr;
}

namespace {

// The world transform of one bone from its local values and its parent (or
// the skeleton's placement for the root).
void SkelBoneWorld(const Skeleton& skeleton, Bone& b, float rotation, float scaleX, float scaleY) {
    // The local x axis is the column (la, lc), and the y axis (lb, ld) lies a quarter turn further
    // on. Rotation 90 with scales 2 and 1 gives (0, 2) and (-1, 0). The rotation is a parameter
    // because the constraints pass the applied one and not b.rotation.
    const float la = SkelCos(rotation) * scaleX, lb = SkelCos(rotation + 90.0f) * scaleY;
    const float lc = SkelSin(rotation) * scaleX, ld = SkelSin(rotation + 90.0f) * scaleY;
    if (b.parent < 0) {
        // The y axis points down the screen: local y up becomes world y down.
        const float sx = skeleton.scaleX, sy = -skeleton.scaleY;
        b.a = la * sx, b.b = lb * sx, b.c = lc * sy, b.d = ld * sy;
        b.worldX = b.x * sx + skeleton.x;
        b.worldY = b.y * sy + skeleton.y;
        return;
    }
    // The parent's world matrix times the local one. It is read as it stands, so the parent must
    // have been brought up to date first.
    const Bone& p = skeleton.bones[static_cast<size_t>(b.parent)];
    b.worldX = p.a * b.x + p.b * b.y + p.worldX;
    b.worldY = p.c * b.x + p.d * b.y + p.worldY;
    b.a = p.a * la + p.b * lc;
    b.b = p.a * lb + p.b * ld;
    b.c = p.c * la + p.d * lc;
    b.d = p.c * lb + p.d * ld;
}

// The parent frame of a bone: the parent's world transform, or the
// skeleton's placement.
struct SkelFrame {
    float a, b, c, d, x, y;
};
SkelFrame SkelParentFrame(const Skeleton& skeleton, const Bone& bone) {
    // The same placement that SkelBoneWorld gives the root, with its flipped y. The two have to
    // agree, or an IK constraint on the root would aim at the wrong point.
    if (bone.parent < 0) return {skeleton.scaleX, 0.0f, 0.0f, -skeleton.scaleY, skeleton.x, skeleton.y};
    const Bone& p = skeleton.bones[static_cast<size_t>(bone.parent)];
    return {p.a, p.b, p.c, p.d, p.worldX, p.worldY};
}
// A world point in the frame's local space (false when it is degenerate).
bool SkelToLocal(const SkelFrame& f, float wx, float wy, float* lx, float* ly) {
    // Inverts the frame's 2 by 2 matrix. A frame with a scale of 0 squeezes the plane to a line
    // and has no inverse; SkelApplyIk then leaves its bones as they are.
    const float det = f.a * f.d - f.b * f.c;
    if (det == 0.0f) return false;
    const float x = wx - f.x, y = wy - f.y;
    *lx = (x * f.d - y * f.b) / det;
    *ly = (y * f.a - x * f.c) / det;
    return true;
}

float SkelWrap180(float degrees) {
    // Takes off whole turns, which leaves a value from -180 to 180: 270 becomes 270 - 360 = -90.
    // Mixing along such a difference turns a bone the shorter way round.
    return degrees - std::round(degrees / 360.0f) * 360.0f;
}

bool SkelDescends(const Skeleton& skeleton, int32_t bone, int32_t from) {
    // A bone counts as below itself here. SkelUpdateBelow passes in a bone's parent, so this is
    // what makes the direct children of from match. A parent of -1 gives false at once.
    for (int32_t b = bone; b >= 0; b = skeleton.bones[static_cast<size_t>(b)].parent)
        if (b == from) return true;
    return false;
}

// World transforms again for the bones below `from` (not `from` itself).
void SkelUpdateBelow(Skeleton& skeleton, int32_t from) {
    // Children come after their parents in the list, so starting behind from misses none of them,
    // and each parent is ready before its child. The matrices are rebuilt from local values and
    // the applied rotation. A rotation set by an earlier IK constraint survives this, but a change
    // made to the world matrix alone does not.
    for (size_t i = static_cast<size_t>(from) + 1; i < skeleton.bones.size(); ++i) {
        Bone& b = skeleton.bones[i];
        if (SkelDescends(skeleton, b.parent, from)) SkelBoneWorld(skeleton, b, b.appliedRotation, b.scaleX, b.scaleY);
    }
}

// Solves in the space of the first bone's parent, where rotations are plain angles, and mixes the
// result into appliedRotation. The animated rotation is left alone, so the next
// UpdateWorldTransform starts again from the pose. A target that hangs below the constrained bones
// would move along with them after it has been read.
void SkelApplyIk(Skeleton& skeleton, const IkConstraintData& c) {
    const Bone& target = skeleton.bones[static_cast<size_t>(c.target)];
    Bone& parent = skeleton.bones[static_cast<size_t>(c.bones[0])];
    float tx = 0.0f, ty = 0.0f;
    if (!SkelToLocal(SkelParentFrame(skeleton, parent), target.worldX, target.worldY, &tx, &ty)) return;
    // From here on (tx, ty) runs from the first bone's own origin to the target.
    tx -= parent.x;
    ty -= parent.y;
    if (c.bones.size() == 1) {
        float rotation = std::atan2(ty, tx) * kSkelRadDeg;
        // With a negative x scale the bone points away from its rotation, so half a turn more
        // brings its tip round to the target.
        if (parent.scaleX < 0.0f) rotation += 180.0f;
        // Mixes along the shorter way. At 10 degrees with a goal of 350 and a mix of 0.5, the
        // difference of 340 wraps to -20 and the bone ends at 0.
        parent.appliedRotation += SkelWrap180(rotation - parent.appliedRotation) * c.mix;
        SkelBoneWorld(skeleton, parent, parent.appliedRotation, parent.scaleX, parent.scaleY);
        SkelUpdateBelow(skeleton, c.bones[0]);
        return;
    }
    Bone& child = skeleton.bones[static_cast<size_t>(c.bones[1])];
    // In the parent bone's parent space: the first segment runs from the
    // parent bone to the child bone, the second along the child.
    const float cx = child.x * parent.scaleX, cy = child.y * parent.scaleY;
    const float l1 = std::sqrt(cx * cx + cy * cy);
    const float l2 = child.data->length * child.scaleX * parent.scaleX;
    // The angle by which the child's origin lies off the parent's x axis. It is taken from the
    // parent's rotation, so that the segment and not the axis points as solved, and given back to
    // the child, whose rotation is measured from that axis.
    const float offset = std::atan2(cy, cx) * kSkelRadDeg;
    const float d = std::sqrt(tx * tx + ty * ty);
    float bend = 0.0f;
    // Within reach, the law of cosines gives the bend at the joint: lengths of 10 and 10 with a
    // distance of 10 give (100 - 200) / 200 = -0.5, so 120 degrees. Beyond reach the bend stays 0
    // and the limb stretches straight towards the target. The length tests prevent a division by
    // zero, and the clamp keeps acos from giving NaN when the target is too close to reach.
    if (l1 > 0.0f && l2 > 0.0f && d < l1 + l2) {
        const float cosine = std::clamp((d * d - l1 * l1 - l2 * l2) / (2.0f * l1 * l2), -1.0f, 1.0f);
        bend = std::acos(cosine) * static_cast<float>(c.bendDirection);
    }
    // The direction to the target less the angle between it and the first segment. In the example
    // of 10, 10 and 10 that angle is atan2(8.66, 5) = 60 degrees, so with a target along the x
    // axis the first segment points to -60 and the second turns back by 120.
    const float first = std::atan2(ty, tx) - std::atan2(l2 * std::sin(bend), l1 + l2 * std::cos(bend));
    const float parentRotation = first * kSkelRadDeg - offset;
    const float childRotation = bend * kSkelRadDeg + offset;
    parent.appliedRotation += SkelWrap180(parentRotation - parent.appliedRotation) * c.mix;
    child.appliedRotation += SkelWrap180(childRotation - child.appliedRotation) * c.mix;
    // Parent first, because the child's matrix is built on the parent's.
    SkelBoneWorld(skeleton, parent, parent.appliedRotation, parent.scaleX, parent.scaleY);
    SkelBoneWorld(skeleton, child, child.appliedRotation, child.scaleX, child.scaleY);
    SkelUpdateBelow(skeleton, c.bones[1]);
    // The child and the bones below it are done by now. What remains are the parent's other
    // children, which moved with it, and the bones below those.
    for (size_t i = static_cast<size_t>(c.bones[0]) + 1; i < skeleton.bones.size(); ++i) {
        Bone& b = skeleton.bones[i];
        if (static_cast<int32_t>(i) != c.bones[1] && b.parent == c.bones[0]) {
            SkelBoneWorld(skeleton, b, b.appliedRotation, b.scaleX, b.scaleY);
            SkelUpdateBelow(skeleton, static_cast<int32_t>(i));
        }
    }
}

// Moves the bones' world transforms towards the target's (plus the
// offsets) by the mixes, in world space.
void SkelApplyTransform(Skeleton& skeleton, const TransformConstraintData& c) {
    const Bone& t = skeleton.bones[static_cast<size_t>(c.target)];
    // Copies, so the rotation, scale and shear aimed at stay the same for the whole list even when
    // moving one bone causes the target to be redone.
    const float ta = t.a, tb = t.b, tc = t.c, td = t.d;
    // The sign of the determinant tells whether the target's frame is mirrored, as it is for an
    // unmirrored skeleton under the root's flipped y. Angles then run the other way on screen, so
    // the offset angles change sign too.
    const float degRadReflect = ta * td - tb * tc > 0.0f ? 1.0f : -1.0f;
    const float offsetRotation = c.offsetRotation * degRadReflect;
    const float offsetShearY = c.offsetShearY * degRadReflect;
    for (int32_t index : c.bones) {
        Bone& b = skeleton.bones[static_cast<size_t>(index)];
        if (c.rotateMix != 0.0f) {
            const float a = b.a, bb = b.b, cc = b.c, d = b.d;
            // The angle from the bone's x axis to the target's, plus the offset, in radians. It is
            // wrapped to at most half a turn before the mix is applied, so the bone takes the
            // shorter way. The whole matrix is then turned by it, which keeps its scale and shear.
            float r = std::atan2(tc, ta) - std::atan2(cc, a) + offsetRotation / kSkelRadDeg;
            r -= std::round(r / (2.0f * 3.14159265f)) * 2.0f * 3.14159265f;
            r *= c.rotateMix;
            const float cos = std::cos(r), sin = std::sin(r);
            b.a = cos * a - sin * cc;
            b.b = cos * bb - sin * d;
            b.c = sin * a + cos * cc;
            b.d = sin * bb + cos * d;
        }
        if (c.translateMix != 0.0f) {
            // The offset is measured along the target's own axes, so it turns and scales with the
            // target. With a mix of 0.25 the bone goes a quarter of the way from where it is to
            // that point.
            const float wx = ta * c.offsetX + tb * c.offsetY + t.worldX;
            const float wy = tc * c.offsetX + td * c.offsetY + t.worldY;
            b.worldX += (wx - b.worldX) * c.translateMix;
            b.worldY += (wy - b.worldY) * c.translateMix;
        }
        if (c.scaleMix > 0.0f) {
            float s = std::sqrt(b.a * b.a + b.c * b.c);
            const float ts = std::sqrt(ta * ta + tc * tc);
            // s changes here from the axis length to the factor that brings the axis to its mixed
            // length. With length 2, target length 4, no offset and a mix of 0.5, the factor is (2
            // + 1) / 2 = 1.5 and the new length 3. The test avoids dividing by a length of nearly
            // 0.
            if (s > 0.00001f) s = (s + (ts - s + c.offsetScaleX) * c.scaleMix) / s;
            b.a *= s;
            b.c *= s;
            s = std::sqrt(b.b * b.b + b.d * b.d);
            const float tsy = std::sqrt(tb * tb + td * td);
            if (s > 0.00001f) s = (s + (tsy - s + c.offsetScaleY) * c.scaleMix) / s;
            b.b *= s;
            b.d *= s;
        }
        if (c.shearMix > 0.0f) {
            // Shear is the angle between the two axes. r becomes the target's angle less the
            // bone's own, and only the y axis is turned by the mixed part of it. Scaling by s
            // keeps that axis at its length, so this step leaves the scale step's result alone.
            const float bb = b.b, d = b.d;
            const float by = std::atan2(d, bb);
            float r = std::atan2(td, tb) - std::atan2(tc, ta) - (by - std::atan2(b.c, b.a));
            r -= std::round(r / (2.0f * 3.14159265f)) * 2.0f * 3.14159265f;
            r = by + (r + offsetShearY / kSkelRadDeg) * c.shearMix;
            const float s = std::sqrt(bb * bb + d * d);
            b.b = std::cos(r) * s;
            b.d = std::sin(r) * s;
        }
        // The bones below are rebuilt from their local values on top of the moved bone. A bone in
        // the list must therefore come after those above it, or what was done to it here is
        // overwritten.
        SkelUpdateBelow(skeleton, index);
    }
}

} // namespace

// Each bone first gets its matrix from its local values, in list order, so a parent is ready
// before its children. appliedRotation starts again from rotation on each call, which keeps
// constraint results from piling up over the frames. The constraints then run one after another,
// each on what the earlier ones left.
void Skeleton::UpdateWorldTransform() {
    for (Bone& b : bones) {
        b.appliedRotation = b.rotation;
        SkelBoneWorld(*this, b, b.rotation, b.scaleX, b.scaleY);
    }
    for (const auto& [kind, index] : data->constraintOrder) {
        if (kind == 0) SkelApplyIk(*this, data->ikConstraints[static_cast<size_t>(index)]);
        else if (kind == 1) SkelApplyTransform(*this, data->transformConstraints[static_cast<size_t>(index)]);
        else ApplyPathConstraint(pathConstraints[static_cast<size_t>(index)]);
    }
}

void Skeleton::UpdateBelowMoved(const std::vector<int32_t>& moved) {
    // 1 for a moved bone, 2 for one below a moved bone; parents come first.
    std::vector<uint8_t> mark(bones.size(), 0);
    for (int32_t b : moved)
        mark[static_cast<size_t>(b)] = 1;
    // The moved bones keep the matrices their caller gave them, and only those below are rebuilt.
    // In a chain 0, 1, 2, 3, 4 with 1 and 3 moved, 2 and 4 are redone while 3 stays as it was set.
    // One forward pass is enough, since a parent's mark is final before its children are looked
    // at.
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone& b = bones[i];
        if (mark[i] != 0 || b.parent < 0 || mark[static_cast<size_t>(b.parent)] == 0) continue;
        mark[i] = 2;
        SkelBoneWorld(*this, b, b.appliedRotation, b.scaleX, b.scaleY);
    }
}

// out needs room for two floats per vertex. Without weights the vertices follow the slot's bone;
// with weights that bone is not used and each vertex follows the bones it names. Both read world
// matrices, so UpdateWorldTransform has to come first.
void Skeleton::ComputeWorldVertices(const Attachment& a, const Slot& slot, float* out) const {
    if (!a.Weighted()) {
        VertexWorldVertices(a, bones[static_cast<size_t>(slot.data->bone)], out);
        return;
    }
    // b walks weightBones, a count and then that many bone indices, while w walks weights in steps
    // of three. Each bone places its own x and y for the vertex, and the weighted places are added
    // up: 10 at weight 0.75 and 20 at 0.25 give 12.5. Weights are used as they stand, so a sum
    // other than 1 shifts the vertex.
    size_t b = 0, w = 0;
    for (size_t v = 0; v < a.vertexCount && b < a.weightBones.size(); ++v) {
        const size_t n = static_cast<size_t>(a.weightBones[b++]);
        float x = 0.0f, y = 0.0f;
        for (size_t k = 0; k < n; ++k, ++b, w += 3) {
            const Bone& bone = bones[static_cast<size_t>(a.weightBones[b])];
            const float vx = a.weights[w], vy = a.weights[w + 1], weight = a.weights[w + 2];
            x += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
            y += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
        }
        out[v * 2] = x;
        out[v * 2 + 1] = y;
    }
}

// Needs the offsets that RegionAttachment_UpdateOffset has filled in. It writes eight floats in
// the order BL, UL, UR, BR, the order of the attachment's uvs.
void Skeleton::RegionWorldVertices(const Attachment& a, const Bone& bone, float* out) {
    for (int i = 0; i < 4; ++i) {
        const float ox = a.offset[i * 2], oy = a.offset[i * 2 + 1];
        out[i * 2] = ox * bone.a + oy * bone.b + bone.worldX;
        out[i * 2 + 1] = ox * bone.c + oy * bone.d + bone.worldY;
    }
}

void Skeleton::VertexWorldVertices(const Attachment& a, const Bone& bone, float* out) {
    // Writes as many floats as the attachment holds, two for two, each pair read as a point in the
    // space of the one bone.
    for (size_t i = 0; i + 1 < a.vertices.size(); i += 2) {
        const float vx = a.vertices[i], vy = a.vertices[i + 1];
        out[i] = vx * bone.a + vy * bone.b + bone.worldX;
        out[i + 1] = vx * bone.c + vy * bone.d + bone.worldY;
    }
}

// --- animation --------------------------------------------------------------------------------

namespace {

// The key at or before the time and the fraction towards the next.
size_t SkelKeyAt(const std::vector<float>& times, float time, float* fraction) {
    *fraction = 0.0f;
    // times must not be empty, which Keys sees to. Outside the keys the first or last one holds
    // with a fraction of 0. For times 0, 1, 3 and time 2, upper_bound finds the 3, so i is 1 and
    // the fraction is (2 - 1) / 2 = 0.5. Of several keys at one time, the last is taken as the
    // start of the span.
    if (time <= times.front()) return 0;
    if (time >= times.back()) return times.size() - 1;
    size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    const float span = times[i + 1] - times[i];
    *fraction = span > 0.0f ? (time - times[i]) / span : 0.0f;
    return i;
}

float SkelLerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

// Writes the pose at one moment into the skeleton's local values, one timeline after another; the
// matrices are left to UpdateWorldTransform. Bone keys are relative to the setup pose, while
// colour and path keys are absolute. alpha moves each value from where it is towards its goal, so
// 1 replaces it and 0 leaves it. What no timeline targets keeps its present value.
void Animation_Apply(const Animation& animation, Skeleton& skeleton, float time, bool loop, float alpha) {
    if (loop && animation.duration > 0.0f) {
        // fmod keeps the sign of its input, so -0.5 in an animation of 2 seconds stays -0.5 and
        // becomes 1.5 on the next line. A time of exactly the duration wraps to 0.
        time = std::fmod(time, animation.duration);
        if (time < 0.0f) time += animation.duration;
    }
    for (const Timeline& t : animation.timelines) {
        float f = 0.0f;
        const size_t i = SkelKeyAt(t.times, time, &f);
        // At the last key j is i itself, so no key past the end is read. The curve stored with the
        // key at the start of a span shapes the fraction for that span.
        const size_t j = std::min(i + 1, t.times.size() - 1);
        if (i < t.curves.size()) f = t.curves[i].Apply(f);
        switch (t.kind) {
        case TimelineKind::Rotate: {
            Bone& b = skeleton.bones[static_cast<size_t>(t.target)];
            // From 350 to 10 the plain difference is -340, which wraps to 20. The change from the
            // bone's present rotation is wrapped in the same way, so a mix between two animations
            // does not spin the bone round either.
            float delta = t.values[j] - t.values[i];
            delta -= std::round(delta / 360.0f) * 360.0f; // the shorter way round
            const float target = b.data->rotation + t.values[i] + delta * f;
            float change = target - b.rotation;
            change -= std::round(change / 360.0f) * 360.0f;
            b.rotation += change * alpha;
            break;
        }
        case TimelineKind::Translate: {
            Bone& b = skeleton.bones[static_cast<size_t>(t.target)];
            const float tx = b.data->x + SkelLerp(t.values[i * 2], t.values[j * 2], f);
            const float ty = b.data->y + SkelLerp(t.values[i * 2 + 1], t.values[j * 2 + 1], f);
            b.x += (tx - b.x) * alpha;
            b.y += (ty - b.y) * alpha;
            break;
        }
        case TimelineKind::Scale: {
            Bone& b = skeleton.bones[static_cast<size_t>(t.target)];
            const float tx = b.data->scaleX * SkelLerp(t.values[i * 2], t.values[j * 2], f);
            const float ty = b.data->scaleY * SkelLerp(t.values[i * 2 + 1], t.values[j * 2 + 1], f);
            b.scaleX += (tx - b.scaleX) * alpha;
            b.scaleY += (ty - b.scaleY) * alpha;
            break;
        }
        case TimelineKind::Attachment: {
            // An attachment cannot be half shown, so during a mix it switches once alpha reaches
            // 0.5. SkelKeyAt would give the first key for an earlier time too; the time test
            // leaves the slot as it is until that key is reached.
            if (alpha < 0.5f || time < t.times.front()) break;
            const std::string& name = t.names[i];
            skeleton.slots[static_cast<size_t>(t.target)].attachment =
                name.empty() ? nullptr : skeleton.GetAttachment(t.target, name);
            break;
        }
        case TimelineKind::DrawOrder: {
            if (alpha < 0.5f || time < t.times.front()) break;
            // The size test keeps one entry per slot in drawOrder. The time and alpha rules are
            // the same as for attachments.
            if (t.orders[i].size() == skeleton.drawOrder.size()) skeleton.drawOrder = t.orders[i];
            break;
        }
        case TimelineKind::PathPosition:
        case TimelineKind::PathSpacing: {
            PathConstraint& c = skeleton.pathConstraints[static_cast<size_t>(t.target)];
            // One formula serves both kinds, through a reference to the field. The setup value is
            // not added, so a key of 0.5 means 0.5.
            float& value = t.kind == TimelineKind::PathPosition ? c.position : c.spacing;
            value += (SkelLerp(t.values[i], t.values[j], f) - value) * alpha;
            break;
        }
        case TimelineKind::PathMix: {
            PathConstraint& c = skeleton.pathConstraints[static_cast<size_t>(t.target)];
            c.rotateMix += (SkelLerp(t.values[i * 2], t.values[j * 2], f) - c.rotateMix) * alpha;
            c.translateMix += (SkelLerp(t.values[i * 2 + 1], t.values[j * 2 + 1], f) - c.translateMix) * alpha;
            break;
        }
        case TimelineKind::Colour: {
            Colour& c = skeleton.slots[static_cast<size_t>(t.target)].colour;
            float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
            for (size_t k = 0; k < 4; ++k) {
                const float v = SkelLerp(t.values[i * 4 + k], t.values[j * 4 + k], f);
                *channels[k] += (v - *channels[k]) * alpha;
            }
            break;
        }
        }
    }
}

// Turns the share of a span's time into the share of its change in value. Stepped gives 0, so the
// earlier key holds until the next one is reached.
float Curve::Apply(float fraction) const {
    if (kind == Linear) return fraction;
    if (kind == Stepped) return 0.0f;
    // x(t) grows from 0 to 1: find t for the fraction by halving, then y(t).
    auto bezier = [](float p1, float p2, float t) {
        const float u = 1.0f - t;
        // The ends are fixed at 0 and 1, so only the two handles are passed in. With handles 0 and
        // 1 at t 0.5 the sum is 0 + 0.375 + 0.125 = 0.5.
        return 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t;
    };
    float low = 0.0f, high = 1.0f;
    // Halving works only if x(t) does not turn back, which ReadCurve sees to by clamping the x of
    // both handles to 0 to 1. The y values are not clamped, so the result may overshoot below 0 or
    // above 1.
    for (int i = 0; i < 32; ++i) {
        const float mid = 0.5f * (low + high);
        if (bezier(cx1, cx2, mid) < fraction) low = mid;
        else high = mid;
    }
    return bezier(cy1, cy2, 0.5f * (low + high));
}

// Entries are per direction: walk to run and run to walk are two pairs. Setting a pair again
// replaces its seconds, so GetMix finds one entry for it. A mix of 0 seconds is a valid entry and
// switches that pair at once, whatever defaultMix says.
void AnimationStateData::SetMix(const Animation* from, const Animation* to, float seconds) {
    for (Mix& m : mixes)
        if (m.from == from && m.to == to) {
            m.seconds = seconds;
            return;
        }
    mixes.push_back({from, to, seconds});
}

float AnimationStateData::GetMix(const Animation* from, const Animation* to) const {
    for (const Mix& m : mixes)
        if (m.from == from && m.to == to) return m.seconds;
    return defaultMix;
}

// Starts an animation on a track, growing the track list as needed; the limit of 1024 stops a wild
// number from making it huge. With a mix time for the pair, the old entry lives on in mixingFrom
// and both are applied until the mix is over; otherwise it is freed here. The track owns the
// returned entry, so the pointer goes bad once the entry is replaced without a mix, mixed out or
// cleared.
TrackEntry* AnimationState::SetAnimation(int32_t track, const Animation* animation, bool loop) {
    if (track < 0 || track >= 1024 || animation == nullptr) return nullptr;
    if (static_cast<size_t>(track) >= m_tracks.size()) m_tracks.resize(static_cast<size_t>(track) + 1);
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    // Taken after the resize, which may move the elements of the vector.
    std::unique_ptr<TrackEntry>& slot = m_tracks[static_cast<size_t>(track)];
    if (slot != nullptr) {
        const float mix = m_data->GetMix(slot->animation, animation);
        if (mix > 0.0f) {
            slot->mixingFrom.reset(); // one mix at a time
            entry->mixDuration = mix;
            entry->mixingFrom = std::move(slot);
        }
    }
    slot = std::move(entry);
    return slot.get();
}

// Frees the entry together with the one it is mixing from. The skeleton keeps the pose it last
// had; nothing is reset here.
void AnimationState::ClearTrack(int32_t track) {
    if (track >= 0 && static_cast<size_t>(track) < m_tracks.size()) m_tracks[static_cast<size_t>(track)].reset();
}

TrackEntry* AnimationState::GetCurrent(int32_t track) const {
    return track >= 0 && static_cast<size_t>(track) < m_tracks.size() ? m_tracks[static_cast<size_t>(track)].get()
                                                                       : nullptr;
}

void AnimationState::Update(float seconds) {
    // The keys passed are told once every track has moved on: a listener may
    // set or clear a track (a game changes animation on an event), which
    // frees the entry that the walk over its keys would go on reading.
    std::vector<std::pair<int32_t, Event>> passed;
    for (size_t t = 0; t < m_tracks.size(); ++t) {
        TrackEntry* e = m_tracks[t].get();
        if (e == nullptr) continue;
        // Kept from before the step, because the event search below needs both ends of the stretch
        // of time that has passed.
        const float before = e->trackTime;
        e->trackTime += seconds;
        // The outgoing animation plays on while it is mixed out and is freed once the mix time is
        // used up. Its events are not collected below, only those of the current entry.
        if (e->mixingFrom != nullptr) {
            e->mixingFrom->trackTime += seconds;
            e->mixTime += seconds;
            if (e->mixTime >= e->mixDuration) e->mixingFrom.reset();
        }
        if (!listener || seconds <= 0.0f || e->animation->events.empty()) continue;
        const float d = e->animation->duration;
        // Keys in (before, after], counted through each loop passed.
        for (const Event& ev : e->animation->events) {
            if (e->loop && d > 0.0f) {
                // An event falls at ev.time + k * d for each loop k; first is the lowest k after
                // before and last the highest up to the new time. With duration 2, an event at 0.5
                // and a step from 1 to 5, first is floor(0.25) + 1 = 1 and last is floor(2.25) =
                // 2, so it is told twice, for 2.5 and 4.5. One step tells an event at most 64
                // times, which bounds the work after a very long pause.
                const double first = std::floor((static_cast<double>(before) - ev.time) / d) + 1.0;
                const double last = std::floor((static_cast<double>(e->trackTime) - ev.time) / d);
                for (double k = first; k <= last && k - first < 64.0; k += 1.0)
                    passed.emplace_back(static_cast<int32_t>(t), ev);
            } else if (ev.time > before && ev.time <= e->trackTime) {
                passed.emplace_back(static_cast<int32_t>(t), ev);
            }
        }
    }
    for (const auto& [track, ev] : passed)
        listener(track, ev);
}

void AnimationState::Apply(Skeleton& skeleton) const {
    for (const auto& e : m_tracks) {
        if (e == nullptr) continue;
        float alpha = 1.0f;
        if (e->mixingFrom != nullptr && e->mixDuration > 0.0f) {
            Animation_Apply(*e->mixingFrom->animation, skeleton, e->mixingFrom->trackTime, e->mixingFrom->loop, 1.0f);
            alpha = std::clamp(e->mixTime / e->mixDuration, 0.0f, 1.0f);
        }
        Animation_Apply(*e->animation, skeleton, e->trackTime, e->loop, alpha);
    }
}

// --- bounds -----------------------------------------------------------------------------------

void SkeletonBounds::Update(const Skeleton& skeleton) {
    // boxes and polygons are filled in step, so the same index in both belongs together. The
    // limits start the wrong way round so that the first corner sets all four, and without a box
    // they are put to 0 at the end. The corners come from the world matrices, so
    // UpdateWorldTransform must run before this.
    boxes.clear();
    polygons.clear();
    minX = minY = 1.0e30f;
    maxX = maxY = -1.0e30f;
    for (const Slot& s : skeleton.slots) {
        const Attachment* a = s.attachment;
        if (a == nullptr || a->type != AttachmentType::BoundingBox) continue;
        std::vector<float> polygon(a->WorldFloats());
        skeleton.ComputeWorldVertices(*a, s, polygon.data());
        for (size_t i = 0; i + 1 < polygon.size(); i += 2) {
            minX = std::min(minX, polygon[i]), maxX = std::max(maxX, polygon[i]);
            minY = std::min(minY, polygon[i + 1]), maxY = std::max(maxY, polygon[i + 1]);
        }
        boxes.push_back(a);
        polygons.push_back(std::move(polygon));
    }
    if (boxes.empty()) minX = minY = maxX = maxY = 0.0f;
}

bool Polygon_ContainsPoint(const std::vector<float>& p, float px, float py) {
    const size_t n = p.size() / 2;
    bool inside = false;
    // Counts the edges that cross the point's height to its left; an odd number means inside. In a
    // square from 0 to 10, the point (5, 5) has the left edge at 0 and not the right one at 10, so
    // one crossing. For an empty polygon j wraps round, but the body does not run.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = p[i * 2], yi = p[i * 2 + 1], xj = p[j * 2], yj = p[j * 2 + 1];
        // One end strictly below and the other at or above, so a corner shared by two edges is not
        // counted twice and a level edge is skipped. This also keeps yj - yi from being 0 in the
        // division below.
        if ((yi < py && yj >= py) || (yj < py && yi >= py)) {
            if (xi + (py - yi) / (yj - yi) * (xj - xi) < px) inside = !inside;
        }
    }
    return n >= 3 && inside;
}

bool Polygon_IntersectsSegment(const std::vector<float>& p, float x1, float y1, float x2, float y2) {
    const size_t n = p.size() / 2;
    if (n < 2) return false;
    // The segment and each edge are taken as endless lines that meet at (x, y), and the point
    // counts if it lies within the ranges of both. For the segment (0, 5) to (10, 5) and the edge
    // (5, 0) to (5, 10), det1 is -50, det2 50 and det3 100, which gives (5, 5). A segment wholly
    // inside touches no edge and gives false.
    const float width12 = x1 - x2, height12 = y1 - y2;
    const float det1 = x1 * y2 - y1 * x2;
    // Starting from the last corner makes the first round test the edge that closes the polygon.
    float x3 = p[(n - 1) * 2], y3 = p[(n - 1) * 2 + 1];
    for (size_t i = 0; i < n; ++i) {
        const float x4 = p[i * 2], y4 = p[i * 2 + 1];
        const float det2 = x3 * y4 - y3 * x4;
        const float width34 = x3 - x4, height34 = y3 - y4;
        const float det3 = width12 * height34 - height12 * width34;
        // A det3 of 0 means parallel lines, which have no single meeting point; such an edge is
        // passed over.
        if (det3 != 0.0f) {
            const float x = (det1 * width34 - width12 * det2) / det3;
            const float y = (det1 * height34 - height12 * det2) / det3;
            if (((x >= x3 && x <= x4) || (x >= x4 && x <= x3)) && ((x >= x1 && x <= x2) || (x >= x2 && x <= x1)) &&
                ((y >= y3 && y <= y4) || (y >= y4 && y <= y3)) && ((y >= y1 && y <= y2) || (y >= y2 && y <= y1)))
                return true;
        }
        x3 = x4, y3 = y4;
    }
    return false;
}

bool SkeletonBounds::ContainsPoint(float px, float py) const {
    // The box around all the polygons turns away points outside it before a polygon is walked. It
    // dates from the last Update, like the polygons themselves.
    if (boxes.empty() || px < minX || px > maxX || py < minY || py > maxY) return false;
    for (const auto& p : polygons)
        if (Polygon_ContainsPoint(p, px, py)) return true;
    return false;
}

bool SkeletonBounds::IntersectsSegment(float x1, float y1, float x2, float y2) const {
    for (const auto& p : polygons)
        if (Polygon_IntersectsSegment(p, x1, y1, x2, y2)) return true;
    return false;
}

// --- clipping ---------------------------------------------------------------------------------

namespace {

float SkelCross(float ax, float ay, float bx, float by, float cx, float cy) {
    // Twice the signed area of the triangle a, b, c, positive when c lies to the left of the line
    // from a to b with y taken upwards. For (0, 0), (1, 0), (0, 1) it is 1. The triangulation and
    // the clipping both rest on this sign.
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Ear clipping of a simple polygon into anticlockwise triangles (the
// polygon's own winding whichever it is).
std::vector<std::vector<float>> SkelTriangulate(const float* p, size_t n) {
    std::vector<std::vector<float>> out;
    if (n < 3) return out;
    // The shoelace sum, twice the signed area, whose sign gives the winding. A clockwise polygon
    // is read backwards through idx, so the ear test below can take a positive cross product as a
    // corner that sticks out.
    double area = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const size_t k = (i + 1) % n;
        area += static_cast<double>(p[i * 2]) * p[k * 2 + 1] - static_cast<double>(p[k * 2]) * p[i * 2 + 1];
    }
    std::vector<size_t> idx(n);
    for (size_t i = 0; i < n; ++i)
        idx[i] = area >= 0.0 ? i : n - 1 - i;
    auto x = [&](size_t i) { return p[idx[i] * 2]; };
    auto y = [&](size_t i) { return p[idx[i] * 2 + 1]; };
    // Each round either removes a corner or leaves the loop, so this count is only a second stop.
    size_t guard = n * n + 8;
    while (idx.size() > 3 && guard-- > 0) {
        const size_t m = idx.size();
        bool cut = false;
        for (size_t i = 0; i < m && !cut; ++i) {
            const size_t a = (i + m - 1) % m, b = i, c = (i + 1) % m;
            if (SkelCross(x(a), y(a), x(b), y(b), x(c), y(c)) <= 0.0f) continue; // reflex or flat
            // An ear is a corner that sticks out and whose triangle holds none of the other
            // corners. One lying exactly on the triangle's edge counts as inside, so that ear is
            // put off until another cut frees it.
            bool inside = false;
            for (size_t j = 0; j < m && !inside; ++j) {
                if (j == a || j == b || j == c) continue;
                inside = SkelCross(x(a), y(a), x(b), y(b), x(j), y(j)) >= 0.0f &&
                         SkelCross(x(b), y(b), x(c), y(c), x(j), y(j)) >= 0.0f &&
                         SkelCross(x(c), y(c), x(a), y(a), x(j), y(j)) >= 0.0f;
            }
            if (inside) continue;
            out.push_back({x(a), y(a), x(b), y(b), x(c), y(c)});
            // Cutting the tip leaves a polygon with one corner less. A square 0, 1, 2, 3 loses
            // corner 0 as the triangle 3, 0, 1 and leaves 1, 2, 3 for the last triangle, so n
            // corners give n - 2 triangles unless flat ones are dropped.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(b));
            cut = true;
        }
        if (!cut) break; // not a simple polygon: what is left is dropped
    }
    if (idx.size() == 3 && SkelCross(x(0), y(0), x(1), y(1), x(2), y(2)) > 0.0f)
        out.push_back({x(0), y(0), x(1), y(1), x(2), y(2)});
    return out;
}

// A point with its texture coordinates.
struct SkelClipPoint {
    float x, y, u, v;
};

// Sutherland-Hodgman against one anticlockwise convex part.
std::vector<SkelClipPoint> SkelClipConvex(std::vector<SkelClipPoint> poly, const std::vector<float>& part) {
    const size_t n = part.size() / 2;
    // Cuts poly by the line of one edge after another and keeps what lies to the left. That is
    // only right for a convex part listed anticlockwise, which is what SkelTriangulate produces.
    // An empty poly ends the loop early, which also keeps the modulo below from dividing by 0.
    for (size_t e = 0; e < n && !poly.empty(); ++e) {
        const float ax = part[e * 2], ay = part[e * 2 + 1];
        const float bx = part[((e + 1) % n) * 2], by = part[((e + 1) % n) * 2 + 1];
        std::vector<SkelClipPoint> next;
        for (size_t i = 0; i < poly.size(); ++i) {
            const SkelClipPoint& p = poly[i];
            const SkelClipPoint& q = poly[(i + 1) % poly.size()];
            const float dp = SkelCross(ax, ay, bx, by, p.x, p.y), dq = SkelCross(ax, ay, bx, by, q.x, q.y);
            if (dp >= 0.0f) next.push_back(p);
            if ((dp >= 0.0f) != (dq >= 0.0f)) {
                // The two distances have different signs here, so the divisor is not 0. With dp 3
                // and dq -1, t is 3 / 4 and the new point lies three quarters of the way from p to
                // q. The texture coordinates go the same share, so the image does not shift at the
                // cut.
                const float t = dp / (dp - dq);
                next.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t,
                                p.v + (q.v - p.v) * t});
            }
        }
        poly = std::move(next);
    }
    return poly;
}

} // namespace

// While one clip is active a further start is ignored, so clips do not nest. The polygon is split
// into triangles here and need not be kept, but the address of clip is held and read by ClipEnd,
// so the attachment must stay alive until the clip ends.
void SkeletonClipping::ClipStart(const Attachment& clip, const float* worldPolygon, size_t floats) {
    if (m_clip != nullptr) return;
    m_clip = &clip;
    m_parts = SkelTriangulate(worldPolygon, floats / 2);
}

// Ends the clip only at the slot the clipping attachment names as its end; for other slots, or
// with no clip active, nothing happens.
void SkeletonClipping::ClipEnd(int32_t slot) {
    if (m_clip != nullptr && m_clip->endSlot == slot) ClipEnd2();
}

void SkeletonClipping::ClipEnd2() {
    m_clip = nullptr;
    m_parts.clear();
}

void SkeletonClipping::ClipTriangles(const float* vertices, const float* uvs, const uint16_t* indices,
                                     size_t indexCount, std::vector<float>& outVertices, std::vector<float>& outUVs,
                                     std::vector<uint16_t>& outIndices) const {
    // The output lists are replaced, not added to. With no clip active there are no parts and the
    // output is empty, so the call is of use only between the start and end of a clip.
    outVertices.clear();
    outUVs.clear();
    outIndices.clear();
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        std::vector<SkelClipPoint> triangle;
        for (size_t k = 0; k < 3; ++k) {
            const size_t i = indices[t + k];
            triangle.push_back({vertices[i * 2], vertices[i * 2 + 1], uvs[i * 2], uvs[i * 2 + 1]});
        }
        // Clip in the triangle's anticlockwise order.
        if (SkelCross(triangle[0].x, triangle[0].y, triangle[1].x, triangle[1].y, triangle[2].x, triangle[2].y) < 0.0f)
            std::swap(triangle[1], triangle[2]);
        // Each triangle is cut against each part on its own, so one that spans several parts comes
        // out as several pieces. A piece of fewer than three points has missed the part and is
        // skipped.
        for (const std::vector<float>& part : m_parts) {
            const std::vector<SkelClipPoint> piece = SkelClipConvex(triangle, part);
            if (piece.size() < 3) continue;
            const size_t first = outVertices.size() / 2;
            // Indices are 16 bits wide and count from the start of this output. The test comes
            // before anything of the piece is written, so on an early return the lists still match
            // each other and the remaining triangles are left out.
            if (first + piece.size() > 0xFFFF) return; // the index range is full
            for (const SkelClipPoint& p : piece) {
                outVertices.insert(outVertices.end(), {p.x, p.y});
                outUVs.insert(outUVs.end(), {p.u, p.v});
            }
            // A piece of a triangle cut by a convex part is convex itself, so a fan from its first
            // point covers it. Five points give the three triangles 0 1 2, 0 2 3 and 0 3 4,
            // counted from first.
            for (size_t k = 1; k + 1 < piece.size(); ++k)
                outIndices.insert(outIndices.end(), {static_cast<uint16_t>(first), static_cast<uint16_t>(first + k),
                                                     static_cast<uint16_t>(first + k + 1)});
        }
    }
}

} // namespace skel
