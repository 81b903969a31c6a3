// Layer test support (see LayersTestSupport.h).
#include "support/LayersTestSupport.h"

#include "engine/Code/Code_Function.h"
#include "engine/Room/Room_Class.h"
#include "support/ConversionTestSupport.h"

namespace layerstest {

// Builds room images that carry layer lists, loads them as room resources and calls built-ins on
// them. LoadRoom has WriteLayeredRoom fill an image that the fixture keeps in `images`, then
// CRoomData reads the entry back from the offset it got. The tile sets sit in one function-local
// static, shared by the hook that SetUp installs and whatever fills the map, so both SetUp and
// TearDown clear it.
std::map<int32_t, TilesetInfo>& Tilesets() {
    static std::map<int32_t, TilesetInfo> tilesets;
    return tilesets;
}

ShownError CallShowing(const char* name, std::vector<ScriptValue> args) {
    ShownError shown;
    const int32_t index = Builtin_FindByName(name);
    if (index < 0) {
        ADD_FAILURE() << "no built-in named " << name;
        return shown;
    }
    // The addresses point into `args`, so `args` must not grow or shrink between here and the end
    // of the call.
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : args)
        pointers.push_back(&v);
    shown.text = valuetest::ErrorReportOf([&] {
        Builtin_CallByIndex(nullptr, nullptr, shown.result, static_cast<int>(args.size()), index,
                            pointers.data());
    });
    return shown;
}

uint32_t WriteLayeredRoom(roomstest::ImageWriter& w, const roomstest::RoomSpec& roomSpec,
                          const std::vector<LayerSpec>& layers) {
    roomstest::RoomSpec spec = roomSpec;
    // The low 16 bits of the flags stay and the high half becomes 2: 0x00010005 turns into
    // 0x00020005.
    spec.flags = (spec.flags & 0xFFFF) | (2u << 16);
    std::vector<uint32_t> entries;
    for (const LayerSpec& l : layers) {
        const uint32_t name = w.Text(l.name);
        std::vector<uint32_t> spriteItems;
        for (const SpriteItem& s : l.sprites) {
            const uint32_t itemName = s.name.empty() ? 0 : w.Text(s.name);
            spriteItems.push_back(w.U32(itemName));
            w.I32(s.sprite);
            w.I32(s.x);
            w.I32(s.y);
            w.F32(1.0f);
            w.F32(1.0f);
            w.U32(0xFFFFFFFF);
            w.F32(1.0f);
            w.I32(0);
            w.F32(0.0f);
            w.F32(0.0f);
        }
        // Texts, items and lists are written before the layer record begins at `at`; written
        // later, they would land between the record's fields.
        const uint32_t tileList = l.type == 3 ? w.List({}) : 0;
        const uint32_t spriteList = l.type == 3 ? w.List(spriteItems) : 0;
        const uint32_t at = w.U32(name);
        w.I32(l.id);
        w.I32(l.type);
        w.I32(l.depth);
        w.F32(l.x);
        w.F32(l.y);
        w.F32(0.0f);
        w.F32(0.0f);
        w.U32(1);
        if (l.type == 1) {
            const int32_t f[6] = {1, 0, 3, 1, 1, 0};
            for (int32_t v : f)
                w.I32(v);
            w.U32(0x80FFFFFF);
            w.F32(0.0f);
            w.F32(1.0f);
            w.I32(0);
        } else if (l.type == 2) {
            w.U32(static_cast<uint32_t>(l.instances.size()));
            for (int32_t id : l.instances)
                w.I32(id);
        } else if (l.type == 3) {
            w.U32(tileList);
            w.U32(spriteList);
        } else if (l.type == 4) {
            w.I32(l.tileset);
            w.I32(l.width);
            w.I32(l.height);
            // No count goes before the cells, so `cells` should hold width * height entries: 6 for
            // a map of 3 by 2.
            for (uint32_t c : l.cells)
                w.U32(c);
        }
        entries.push_back(at);
    }
    const uint32_t list = w.List(entries);
    const uint32_t room = roomstest::WriteRoomEntry(w, spec);
    // The room entry is written without its layers, so the list's offset is put into the field at
    // byte 88 afterwards.
    w.Patch(room + 88, list);
    return room;
}

void LayersTest::SetUp() {
    Layer_ResetProcessState();
    Tilesets().clear();
    game = std::make_unique<GameHarness>();
    Layer_Install();
    Layer_RegisterBuiltins();
    // The map is searched at each call, so a test can add tile sets after SetUp. An unknown index
    // leaves `out` untouched.
    Layer_ResourceHooks().tileset = [](int32_t index, TilesetInfo* out) {
        auto it = Tilesets().find(index);
        if (it == Tilesets().end()) return false;
        *out = it->second;
        return true;
    };
    savedConsole = g_DebugConsole;
    g_DebugConsole = &console;
}

void LayersTest::TearDown() {
    g_DebugConsole = savedConsole;
    // The game goes while the layer area and the hooks are still in place, and the images go last,
    // so the bytes a room was read from outlast it.
    game.reset();
    Layer_Uninstall();
    Layer_ResourceHooks() = LayerResourceHooks();
    Layer_ResetProcessState();
    Tilesets().clear();
    images.clear();
}

int32_t LayersTest::LoadRoom(const roomstest::RoomSpec& spec, const std::vector<LayerSpec>& layers) {
    images.push_back(std::make_unique<roomstest::ImageWriter>());
    roomstest::ImageWriter& w = *images.back();
    const uint32_t at = WriteLayeredRoom(w, spec, layers);
    auto* room = new CRoomData;
    std::string error;
    EXPECT_TRUE(room->LoadFromData(at, w.Image(), 17, &error)) << error;
    return Rooms_Add(room);
}

std::vector<std::string> LayersTest::ElementNames(const CRoomLayer* layer) {
    std::vector<std::string> out;
    for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        if (e->kind == LAYER_ELEMENT_INSTANCE) {
            out.push_back("i" + std::to_string(static_cast<const CLayerInstanceElement*>(e)->instance_id));
        } else {
            // Instance 100005 reads "i100005", an unnamed element with id 7 reads "#7".
            out.push_back(e->name != nullptr ? e->name : "#" + std::to_string(e->id));
        }
    }
    return out;
}

} // namespace layerstest
