// The room renderer on the headless device: whole frames compared pixel for
// pixel with golden frames described as painted rectangles, and the order of
// layers, layer scripts and draw events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/Base/DataImage.h"
#include "engine/Code/Code_Compare.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Debug/Profiler.h"
#include "engine/Function/Tavi_Functions.h"
#include "engine/Graphics/Background_Class.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics/Graphics_Bitmap32.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Particle/Particle_System.h"
#include "engine/Path/Path_Main.h"
#include "engine/Particle/Particle_Type.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Runner/Caption.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "platform/Graphics/GfxDisplay.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/BuiltinTestSupport.h"
#include "support/CaptureConsole.h"
#include "support/ConversionTestSupport.h"
#include "support/LayersTestSupport.h"
#include "support/OneScriptChunk.h"
#include "tools/fixture/FixtureBuilder.h"

namespace {

constexpr uint32_t kBlack = 0x000000, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kGrey = 0x808080;

struct Paint {
    int x0, y0, x1, y1; // x1, y1 exclusive
    uint32_t colour;    // 0xBBGGRR
};

std::vector<std::string>* g_scriptLog = nullptr;

class RoomDraw : public layerstest::LayersTest {
protected:
    static constexpr int kW = 64, kH = 48;

    void SetUp() override {
        LayersTest::SetUp();
        Gfx_SetDeviceProfile(GfxDeviceProfile());
        GfxDisplay_SetNullDisplay(GfxNullDisplay());
        Display_ResetSyncState();
        Display_SetChangeCountdown(0);
        ASSERT_TRUE(GR_D3D_Init(nullptr, kW, kH, 0));
        ASSERT_TRUE(GR_StartFrame());
        savedV2 = g_GameData.version2Runtime;
        g_GameData.version2Runtime = true;
        Graphics_SetVersion2Runtime(true);
        Camera_CreateDefault();
        Error_Reset();
        Error_Switches().headless = true;
        RoomDraw_Reset();
        g_GameState.appSurfaceEnabled = true;
        g_scriptLog = &game->log;
        RoomDraw_Hooks().runScript = [](int32_t script, CInstance*) {
            g_scriptLog->push_back("s" + std::to_string(script) + ":" + std::to_string(CurrentEvent_Get().subtype));
        };
    }

    void TearDown() override {
        RoomDraw_Hooks() = RoomDrawHooks();
        RoomDraw_Reset();
        Platform_GUISettings() = GUISettings();
        Draw_ResetState();
        Surface_ResetAll();
        CameraManager::Clear();
        Camera_SetDefault(-1);
        GR_EndFrame(false);
        GR_Shutdown();
        GfxDisplay_SetNullDisplay(GfxNullDisplay());
        g_GameData.version2Runtime = savedV2;
        Graphics_SetVersion2Runtime(savedV2);
        Error_Reset();
        Error_Switches() = ErrorSwitches();
        Particles_Reset();
        Background_FreeAll();
        Sprite_FreeAll();
        g_scriptLog = nullptr;
        // The layer-script instance goes while the objects it may name do.
        Layer_DestroyScriptInstance();
        LayersTest::TearDown();
    }

    // A w x h sprite of one colour (0xBBGGRR), origin at its corner.
    static int32_t Solid(uint32_t colour, int w, int h) {
        std::vector<uint32_t> pixels(static_cast<size_t>(w * h), colour | 0xFF000000u);
        return Sprite_AddFromPixels(pixels.data(), w, h, 1, 0, 0);
    }

    // Starts the room the test built and sizes it.
    CRoomData* StartRoom(int32_t roomIndex, int width, int height) {
        game->Start();
        CRoomData* room = Run_Room();
        EXPECT_NE(room, nullptr);
        EXPECT_EQ(Rooms_Count(), roomIndex + 1);
        room->width = width;
        room->height = height;
        room->colour = static_cast<int32_t>(kBlack);
        room->show_colour = true;
        return room;
    }

    static CInstance* Move(CRoomData* room, int32_t id, CRoomLayer* layer) {
        CInstance* in = Instance_IdTable().Find(id);
        EXPECT_NE(in, nullptr);
        Layer_RemoveInstance(room, in);
        Layer_AddInstanceToLayer(room, layer, in);
        in->instanceFlags |= INSTANCE_VISIBLE;
        return in;
    }

    static std::vector<uint32_t> Frame() {
        Room_Draw();
        VertexBuilder_Flush();
        return Texture_ReadScreenPixels(kW, kH, 0, 0, kW, kH);
    }

    // The frame must be the background with the rectangles painted over it
    // in order, every pixel exactly.
    static void ExpectGolden(const std::vector<uint32_t>& frame, uint32_t background,
                             const std::vector<Paint>& paints) {
        ASSERT_EQ(frame.size(), static_cast<size_t>(kW * kH));
        std::vector<uint32_t> golden(frame.size(), background);
        for (const Paint& p : paints)
            for (int y = p.y0; y < p.y1; ++y)
                for (int x = p.x0; x < p.x1; ++x)
                    golden[static_cast<size_t>(y * kW + x)] = p.colour;
        int wrong = 0;
        std::string first;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const uint32_t got = frame[static_cast<size_t>(y * kW + x)] & 0xFFFFFFu;
                const uint32_t want = golden[static_cast<size_t>(y * kW + x)];
                if (got != want && wrong++ == 0) {
                    char text[96];
                    std::snprintf(text, sizeof text, "first at (%d, %d): %06X, wanted %06X", x, y, got, want);
                    first = text;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << first;
    }

    bool savedV2 = false;
};

std::vector<std::string> EventPass(int number, const std::vector<std::string>& inside100,
                                   const std::vector<std::string>& insideMinus100) {
    const std::string n = std::to_string(number);
    std::vector<std::string> out = {"s1:" + n};
    out.insert(out.end(), inside100.begin(), inside100.end());
    out.push_back("s2:" + n);
    out.push_back("s3:" + n);
    out.insert(out.end(), insideMinus100.begin(), insideMinus100.end());
    out.push_back("s4:" + n);
    return out;
}

TEST_F(RoomDraw, LayersDrawDeepestFirstInsideTheirScriptsAndEveryDrawEventComesInItsPass) {
    const int32_t red = Solid(kRed, 16, 16), blue = Solid(kBlue, 16, 16);
    const int32_t oRed = game->Object("oRed"), oBlue = game->Object("oBlue"), oWatch = game->Object("oWatch");
    game->On(oRed, 8, 0, [&](CInstance* self, CInstance*) {
        game->Log("draw", self);
        Sprite_Get(red)->DrawExt(0, self->x, self->y, 1, 1, 0, 0xFFFFFF, 1);
    });
    const std::vector<std::pair<int, const char*>> watched = {{76, "pre"},       {72, "begin"}, {73, "end"},
                                                             {77, "post"},      {74, "guibegin"},
                                                             {64, "gui"},       {75, "guiend"}};
    for (const auto& [number, name] : watched) {
        const std::string text = name;
        game->On(oWatch, 8, number, [this, text](CInstance*, CInstance*) { game->Log(text); });
    }
    const int32_t r = game->Room("r");
    const int32_t idRed = game->Place(r, oRed, 8, 8);
    const int32_t idBlue = game->Place(r, oBlue, 16, 16);
    const int32_t idWatch = game->Place(r, oWatch, 0, 0);
    CRoomData* room = StartRoom(r, kW, kH);
    CRoomLayer* back = Layer_Create(room, 100, "Back");
    CRoomLayer* front = Layer_Create(room, -100, "Front");
    back->script_begin = 1, back->script_end = 2;
    front->script_begin = 3, front->script_end = 4;
    Layer_ScriptInstance(true); // made with the scripts, as layer_script_begin makes it
    Move(room, idRed, back);
    Move(room, idBlue, front)->spriteIndex = blue;
    Move(room, idWatch, front);
    game->TakeLog();

    const std::vector<uint32_t> frame = Frame();
    // The instance of the -100 layer covers the one of the 100 layer.
    ExpectGolden(frame, kBlack, {{8, 8, 24, 24, kRed}, {16, 16, 32, 32, kBlue}});

    std::vector<std::string> want;
    auto add = [&](const std::vector<std::string>& part) { want.insert(want.end(), part.begin(), part.end()); };
    add(EventPass(76, {}, {"pre"}));
    add(EventPass(72, {}, {"begin"}));
    add(EventPass(0, {"draw:" + std::to_string(idRed)}, {}));
    add(EventPass(73, {}, {"end"}));
    add(EventPass(77, {}, {"post"}));
    add(EventPass(74, {}, {"guibegin"}));
    add(EventPass(64, {}, {"gui"}));
    add(EventPass(75, {}, {"guiend"}));
    EXPECT_EQ(game->TakeLog(), want);
}

// With the header's global-object switch a layer's scripts run on the
// global object, left as it is; without it on the layer-script instance,
// which stands on the layer for the call only.
TEST_F(RoomDraw, LayerScriptsRunOnTheGlobalObjectWhenTheHeaderSaysSo) {
    static CInstance* seen = nullptr;
    static int32_t seenLayer = 0;
    RoomDraw_Hooks().runScript = [](int32_t, CInstance* self) {
        seen = self;
        if (self != GC_GlobalAsSelf()) seenLayer = self->layerId;
    };
    const uint32_t saved = g_GameData.infoFlags;
    g_GameData.infoFlags |= 0x8000;
    Layer_RunScript(7, 1, 8, 0);
    EXPECT_EQ(seen, GC_GlobalAsSelf());
    EXPECT_NE(seen, nullptr);
    g_GameData.infoFlags = saved & ~0x8000u;
    Layer_RunScript(7, 1, 8, 0);
    g_GameData.infoFlags = saved;
    ASSERT_NE(seen, GC_GlobalAsSelf());
    EXPECT_EQ(seen, Layer_ScriptInstance(false));
    EXPECT_EQ(seenLayer, 7);
    EXPECT_NE(seen->layerId, 7);
}

// Without layer scripts a draw-type event visits no layer when no instance
// can take it, and only its own layer when a single one can: the draw
// depth the pass leaves behind tells which layers it visited.
TEST_F(RoomDraw, ADrawEventPassWithoutScriptsVisitsOnlyTheLayersItNeeds) {
    const int32_t o = game->Object("oGui");
    float seen = 0.0f;
    game->On(o, 8, 64, [&](CInstance*, CInstance*) { seen = GR_GetDrawDepth(); });
    const int32_t r = game->Room("r");
    const int32_t id = game->Place(r, o, 0, 0);
    CRoomData* room = StartRoom(r, kW, kH);
    CRoomLayer* back = Layer_Create(room, 100, "Back");
    Layer_Create(room, -100, "Front");
    Move(room, id, back);
    ASSERT_EQ(Layer_ScriptInstance(false), nullptr);
    const CullRect all{0.0f, 0.0f, static_cast<float>(kW), static_cast<float>(kH)};
    GR_SetDrawDepth(7.0f);
    Layer_PerformDrawEvent(all, 8, 73); // no object has a Draw End
    EXPECT_EQ(GR_GetDrawDepth(), 7.0f);
    Layer_PerformDrawEvent(all, 8, 64);
    EXPECT_EQ(seen, 100.0f);
    EXPECT_EQ(GR_GetDrawDepth(), 100.0f);
}

// A draw-type event goes to the instances at the head of each layer: an
// element that names an instance the room does not have is passed over,
// as the draw itself passes over it, and the instances after it get the
// event.
TEST_F(RoomDraw, ADrawEventPassesOverAnElementWithoutItsInstance) {
    const int32_t o = game->Object("oGui");
    const int32_t r = game->Room("r");
    const int32_t id = game->Place(r, o, 0, 0);
    game->On(o, 8, 64, [this](CInstance* self, CInstance*) { game->Log("gui", self); });
    CRoomData* room = StartRoom(r, kW, kH);
    CRoomLayer* layer = Layer_Create(room, 0, "Instances");
    Move(room, id, layer);
    auto* missing = static_cast<CLayerInstanceElement*>(Layer_NewElement(LAYER_ELEMENT_INSTANCE));
    missing->instance_id = 199999;
    missing->id = Layer_NextElementId();
    Layer_LinkElement(room, layer, missing, false);
    ASSERT_EQ(layer->elements.first, missing);
    Layer_ScriptInstance(true); // every layer is walked
    game->TakeLog();
    const CullRect all{0.0f, 0.0f, static_cast<float>(kW), static_cast<float>(kH)};
    Layer_PerformDrawEvent(all, 8, 64);
    EXPECT_EQ(game->TakeLog(), std::vector<std::string>{"gui:" + std::to_string(id)});
}

TEST_F(RoomDraw, ADeactivatedInstanceElementEndsItsLayersDraw) {
    const int32_t green = Solid(kGreen, 8, 8), red = Solid(kRed, 8, 8), blue = Solid(kBlue, 8, 8);
    const int32_t o = game->Object("oThing");
    const int32_t r = game->Room("r");
    const int32_t id = game->Place(r, o, 24, 0);
    CRoomData* room = StartRoom(r, kW, kH);
    CRoomLayer* layer = Layer_Create(room, 0, "Assets");
    auto sprite = [&](int32_t index, float x) {
        auto* e = static_cast<CLayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
        e->sprite_index = index;
        e->x = x;
        return e;
    };
    Layer_AddElement(room, layer, sprite(green, 0), true);
    CInstance* in = Move(room, id, layer);
    in->spriteIndex = red;
    in->instanceFlags |= INSTANCE_DEACTIVATED;
    Layer_MoveDeactivatedToTail(layer);
    CLayerSpriteElement* after = sprite(blue, 48);
    after->id = Layer_NextElementId();
    Layer_LinkElement(room, layer, after, true);
    ASSERT_EQ(layer->elements.last, after);

    // The green sprite before it is drawn; neither the instance nor the
    // blue sprite linked after it.
    ExpectGolden(Frame(), kBlack, {{0, 0, 8, 8, kGreen}});
}

// The draw and the draw-type event passes go on, after an instance's event
// ran, from the layer and the element list as the event left them. The
// layer "Deep" (depth 100) holds X and Y, "Near" (depth -100) holds Z; X's
// event acts once, and the log holds every event of the pass in the order
// they ran.
TEST_F(RoomDraw, TheDrawWalksGoOnFromTheLayersAsAnInstancesEventLeftThem) {
    constexpr int32_t kX = 100001, kY = 100002, kZ = 100003;
    enum Act { kMoveItself, kMoveNext, kMoveNextToANewLayer, kDestroyLayer, kDestroyNextLayer, kCreate };
    struct Action {
        const char* name;
        Act act;
        std::vector<int32_t> visits;
    };
    const Action actions[] = {
        // Drawn again where it now stands, after Y.
        {"moves its instance to the other layer", kMoveItself, {kX, kY, kX, kZ}},
        {"moves the next instance to the other layer", kMoveNext, {kX, kY, kZ}},
        // The new layer stands between the two, and the walk goes on to it.
        {"moves the next instance to a new layer in front", kMoveNextToANewLayer, {kX, kY, kZ}},
        // The rest of the room is drawn.
        {"destroys its layer", kDestroyLayer, {kX, kZ}},
        // Its own layer's rest, and then nothing: the layer that came next
        // is gone.
        {"destroys the next layer", kDestroyNextLayer, {kX, kY}},
        // At the head of its layer, where the walk has been.
        {"creates an instance on its layer", kCreate, {kX, kY, kZ}},
    };
    struct Walk {
        const char* name;
        int32_t number;
    };
    const Walk walks[] = {{"draw", 0}, {"draw begin", 72}};
    bool first = true;
    for (const Walk& walk : walks) {
        for (const Action& action : actions) {
            SCOPED_TRACE(std::string(walk.name) + ": " + action.name);
            if (!first) {
                TearDown();
                SetUp();
            }
            first = false;
            const int32_t o = game->Object("oDrawn");
            bool acted = false;
            game->On(o, 8, walk.number, [&, o](CInstance* self, CInstance*) {
                game->Log(std::to_string(self->id));
                if (acted || self->id != kX) return;
                acted = true;
                switch (action.act) {
                case kMoveItself:
                    builtintest::Call("layer_add_instance", {valuetest::Str("Near"), valuetest::Real(kX)});
                    break;
                case kMoveNext:
                    builtintest::Call("layer_add_instance", {valuetest::Str("Near"), valuetest::Real(kY)});
                    break;
                case kMoveNextToANewLayer:
                    builtintest::Call("layer_create", {valuetest::Real(0), valuetest::Str("Between")});
                    builtintest::Call("layer_add_instance", {valuetest::Str("Between"), valuetest::Real(kY)});
                    break;
                case kDestroyLayer:
                    builtintest::Call("layer_destroy", {valuetest::Str("Deep")});
                    break;
                case kDestroyNextLayer:
                    builtintest::Call("layer_destroy", {valuetest::Str("Near")});
                    break;
                case kCreate:
                    Instance_CreateLayer(o, 0, 0, Layer_FindByName(Run_Room(), "Deep")->id);
                    break;
                }
            });
            const int32_t r = game->Room("r");
            for (int n = 0; n < 3; ++n)
                game->Place(r, o, 0, 0);
            CRoomData* room = StartRoom(r, kW, kH);
            CRoomLayer* deep = Layer_Create(room, 100, "Deep");
            CRoomLayer* near = Layer_Create(room, -100, "Near");
            Move(room, kY, deep);
            Move(room, kX, deep);
            Move(room, kZ, near);
            game->TakeLog();
            Frame();
            std::vector<std::string> expected;
            for (int32_t id : action.visits)
                expected.push_back(std::to_string(id));
            EXPECT_EQ(game->TakeLog(), expected);
            EXPECT_TRUE(acted);
        }
    }
}

// The profiler counts the frame's draw pass once and, inside it, the draw
// of each view.
TEST_F(RoomDraw, TheDrawPassAndEachViewsDrawAreProfiled) {
    const uint32_t pass = (uint32_t(Profiler::kRunner) << 28) | uint32_t(Profiler::DrawRoom);
    const uint32_t view = (uint32_t(Profiler::kRunner) << 28) | uint32_t(Profiler::DrawTheRoom);
    const int32_t r = game->Room("r");
    CRoomData* room = StartRoom(r, kW, kH);
    for (const int views : {0, 2}) {
        SCOPED_TRACE(views);
        room->views_enabled = views > 0;
        for (int i = 0; i < views; ++i) {
            RoomView& v = room->views[i];
            v.visible = true;
            v.x = 0, v.y = 0, v.width = 32, v.height = 48;
            v.port_x = 32 * i, v.port_y = 0, v.port_width = 32, v.port_height = 48;
        }
        Profiler::Start(nullptr, 0);
        Profiler::SetEnabled(true);
        Profiler::BeginFrame();
        ASSERT_TRUE(Profiler::IsActive());
        Frame();
        Profiler::EndFrame();
        int64_t passCalls = 0, viewCalls = 0, viewsInPass = 0;
        for (int i = 0; i < Profiler::NodeCount(); ++i) {
            const Profiler::Node n = Profiler::GetNode(i);
            if (n.key == view) viewCalls += n.calls;
            if (n.key != pass) continue;
            passCalls += n.calls;
            for (int c = n.firstChild; c >= 0; c = Profiler::GetNode(c).nextSibling)
                if (Profiler::GetNode(c).key == view) viewsInPass += Profiler::GetNode(c).calls;
        }
        Profiler::Shutdown();
        EXPECT_EQ(passCalls, 1);
        EXPECT_EQ(viewCalls, std::max(views, 1));
        EXPECT_EQ(viewsInPass, viewCalls);
    }
}

TEST_F(RoomDraw, ABackgroundWhoseSpriteIsMissingFillsItsViewWithItsColour) {
    const int32_t red = Solid(kRed, 8, 8);
    const int32_t r = game->Room("r");
    CRoomData* room = StartRoom(r, 200, 200);
    room->views_enabled = true;
    RoomView& v = room->views[0];
    v.visible = true;
    v.x = 40, v.y = 40, v.width = 32, v.height = 24;
    v.port_x = 0, v.port_y = 0, v.port_width = 32, v.port_height = 24;
    CRoomLayer* back = Layer_Create(room, 100, "Background");
    auto* e = static_cast<CLayerBackgroundElement*>(Layer_NewElement(LAYER_ELEMENT_BACKGROUND));
    e->background = new LayerBackground();
    e->background->visible = true;
    e->background->sprite_index = 4711;
    e->background->blend = static_cast<int32_t>(kGreen);
    Layer_AddElement(room, back, e, true);
    CRoomLayer* front = Layer_Create(room, -100, "Front");
    auto* s = static_cast<CLayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
    s->sprite_index = red;
    s->x = 44, s->y = 48;
    Layer_AddElement(room, front, s, true);
    // The port (32 x 24) is scaled onto the 64 x 48 surface: the fill
    // covers it all, and the matrices are back for the layer in front
    // (room (44, 48) is (4, 8) in the view, twice as large).
    ExpectGolden(Frame(), kGreen, {{8, 16, 24, 32, kRed}});
    e->background->blend = static_cast<int32_t>(kGrey);
    ExpectGolden(Frame(), kGrey, {{8, 16, 24, 32, kRed}});
}

TEST_F(RoomDraw, AnUnbalancedSurfaceStackIsReportedAndTheFrameGetsNoGui) {
    const int32_t o = game->Object("oLeaky");
    int32_t surface = -1;
    game->On(o, 8, 0, [&](CInstance*, CInstance*) { Surface_SetTarget(0, surface); });
    game->On(o, 8, 64, [&](CInstance*, CInstance*) { game->Log("gui"); });
    const int32_t r = game->Room("r");
    game->Place(r, o, 0, 0);
    StartRoom(r, kW, kH);
    surface = Surface_Create(8, 8, -1);
    game->TakeLog();

    Frame();
    EXPECT_NE(std::string(Error_Last()).find("Unbalanced surface stack. You MUST use surface_reset_target() for each set."),
              std::string::npos)
        << Error_Last();
    EXPECT_FALSE(RoomDraw_Stats().guiDrawn);
    EXPECT_EQ(Surface_StackDepth(), 0);
    for (const std::string& line : game->log)
        EXPECT_EQ(line.find("gui"), std::string::npos) << line;
}

// Switched off and on again, the application surface comes back at the
// size it had when it was switched off, though the window changed size in
// between.
TEST_F(RoomDraw, TheApplicationSurfaceComesBackAtTheSizeItWasSwitchedOffAt) {
    if (Builtin_FindByName("application_surface_enable") < 0) {
        kktest::DebugConsoleCapture quiet;
        Platform_RegisterBuiltins();
    }
    StartRoom(game->Room("r"), kW, kH);
    const ApplicationSurfaceState& as = Surface_Application();
    const auto frame = [] {
        Room_Draw();
        VertexBuilder_Flush();
    };
    frame();
    ASSERT_TRUE(Surface_Exists(as.id));
    EXPECT_EQ(Surface_Get(as.id)->width, kW);
    builtintest::Call("application_surface_enable", {valuetest::Real(0)});
    frame();
    EXPECT_FALSE(Surface_Exists(as.id));
    GR_SetScreenSize(kW / 2, kH / 2);
    frame();
    EXPECT_EQ(g_GameState.appSurfaceWidth, kW / 2) << "while off it follows the window";
    builtintest::Call("application_surface_enable", {valuetest::Real(1)});
    frame();
    ASSERT_TRUE(Surface_Exists(as.id));
    EXPECT_EQ(Surface_Get(as.id)->width, kW);
    EXPECT_EQ(Surface_Get(as.id)->height, kH);
    EXPECT_EQ(g_GameState.appSurfaceWidth, kW);
    EXPECT_EQ(g_GameState.appSurfaceHeight, kH);
    GR_SetScreenSize(kW, kH);
    Platform_AppSurfaceFlags() = AppSurfaceFlags();
}

// The window mapping scales by the surface the last frame was drawn
// through: switched off in a step, the surface still maps the mouse until
// the next frame is drawn without it.
TEST_F(RoomDraw, TheMouseMapsThroughTheSurfaceOfTheFrameDrawnLast) {
    if (Builtin_FindByName("application_surface_enable") < 0) {
        kktest::DebugConsoleCapture quiet;
        Platform_RegisterBuiltins();
    }
    StartRoom(game->Room("r"), kW, kH);
    ApplicationSurfaceState& as = Surface_Application();
    const auto frame = [] {
        Room_Draw();
        VertexBuilder_Flush();
    };
    // A surface half the window's size.
    as.requestedWidth = kW / 2, as.requestedHeight = kH / 2, as.resizePending = true;
    frame();
    ASSERT_EQ(g_GameState.appSurfaceWidth, kW / 2);
    g_GameData.version2Runtime = false;
    const auto mapped = [] {
        Window_SetViewMapping(0, 0, 0, kW / 2, kH / 2, 0, 0, kW / 2, kH / 2, 0, 0, -1);
        int32_t x = -1, y = -1;
        Window_MapThroughView(0, 40, 20, &x, &y);
        return std::make_pair(x, y);
    };
    EXPECT_EQ(mapped(), std::make_pair(20, 10));
    builtintest::Call("application_surface_enable", {valuetest::Real(0)});
    EXPECT_EQ(mapped(), std::make_pair(20, 10)) << "the frame was drawn through the surface";
    frame();
    EXPECT_EQ(mapped(), std::make_pair(40, 20)) << "drawn without it, the window's own pixels";
    builtintest::Call("application_surface_enable", {valuetest::Real(1)});
    Window_InitViewMappings();
    Platform_AppSurfaceFlags() = AppSurfaceFlags();
}

// A surface made render target 0 is shown through the default camera,
// which becomes the active camera; the reset gives the active camera the
// saved view and matrices back.
TEST_F(RoomDraw, ASurfaceTargetViewsThroughTheDefaultCameraAndTheResetRestoresTheView) {
    CCamera* other = CameraManager::CreateCamera();
    ASSERT_NE(other, nullptr);
    Camera_SetView(40.0f, 30.0f, 32.0f, 24.0f, 0.0f, other);
    ASSERT_EQ(CameraManager::GetActiveCamera(), other);
    const Matrix savedView = other->GetViewMat(), savedProjection = other->GetProjMat();
    const int32_t surface = Surface_Create(20, 10, -1);
    ASSERT_GE(surface, 0);

    ASSERT_TRUE(Surface_SetTarget(0, surface));
    CCamera* active = CameraManager::GetActiveCamera();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetID(), Camera_GetDefault());
    EXPECT_EQ(active->viewWidth, 20.0f);
    EXPECT_EQ(active->viewHeight, 10.0f);
    EXPECT_EQ(active->viewX, 0.0f);

    ASSERT_TRUE(Surface_ResetTarget());
    active = CameraManager::GetActiveCamera();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetID(), Camera_GetDefault()) << "the camera view set-up keeps the active camera";
    EXPECT_EQ(active->viewX, 40.0f);
    EXPECT_EQ(active->viewY, 30.0f);
    EXPECT_EQ(active->viewWidth, 32.0f);
    EXPECT_EQ(active->viewHeight, 24.0f);
    EXPECT_EQ(std::memcmp(active->GetViewMat().m, savedView.m, sizeof savedView.m), 0);
    EXPECT_EQ(std::memcmp(active->GetProjMat().m, savedProjection.m, sizeof savedProjection.m), 0);
    Surface_Free(surface, false);
}

// The view-camera cache takes a rectangle within the runner's comparison
// epsilon for one it holds: the camera gets that entry's matrices.
TEST_F(RoomDraw, TheViewCameraCacheMatchesWithinTheRunnersEpsilon) {
    CCamera* camera = CameraManager::CreateCamera();
    ASSERT_NE(camera, nullptr);
    Camera_SetView(40.0f, 30.0f, 32.0f, 24.0f, 0.0f, camera);
    const Matrix at40 = camera->GetViewMat();
    Camera_SetView(40.25f, 30.0f, 32.0f, 24.0f, 0.0f, camera);
    EXPECT_NE(std::memcmp(camera->GetViewMat().m, at40.m, sizeof at40.m), 0)
        << "a quarter pixel away is another view under the default epsilon";
    const double saved = Math_GetEpsilon();
    Math_SetEpsilon(0.5);
    Camera_SetView(40.5f, 30.0f, 32.0f, 24.0f, 0.0f, camera);
    const Matrix got = camera->GetViewMat();
    Math_SetEpsilon(saved);
    EXPECT_EQ(std::memcmp(got.m, at40.m, sizeof at40.m), 0) << "the first entry within 0.5 is the view at 40";
}

// Two tiles of 8 x 8 side by side in one texture: tile 1 red on its left
// half and blue on its right.
struct TileTexture {
    int32_t sprite = -1;
    TPageEntry* entry = nullptr;
};
TileTexture MakeTileTexture() {
    std::vector<uint32_t> pixels(16 * 8, 0xFF000000u);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            pixels[static_cast<size_t>(y * 16 + x)] = (x < 12 ? kRed : kBlue) | 0xFF000000u;
    TileTexture t;
    t.sprite = Sprite_AddFromPixels(pixels.data(), 16, 8, 1, 0, 0);
    t.entry = Sprite_Get(t.sprite)->FrameEntry(0);
    return t;
}
TPageEntry* g_tileEntry = nullptr;

TEST_F(RoomDraw, ATilemapDrawsOnlyTheCellsInViewAndHonoursTheMirrorBit) {
    g_tileEntry = MakeTileTexture().entry;
    ASSERT_NE(g_tileEntry, nullptr);
    RoomDraw_Hooks().tileset = [](int32_t tileset, TilesetDrawInfo* out) {
        if (tileset != 3) return false;
        out->entry = g_tileEntry;
        out->tileWidth = 8, out->tileHeight = 8, out->columns = 2;
        return true;
    };
    const int32_t r = game->Room("r");
    CRoomData* room = StartRoom(r, 800, 800);
    room->views_enabled = true;
    RoomView& v = room->views[0];
    v.visible = true;
    v.width = kW, v.height = kH, v.port_width = kW, v.port_height = kH;
    CRoomLayer* layer = Layer_Create(room, 0, "Tiles");
    auto* map = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    map->tileset = 3;
    Tilemap_Resize(map, 100, 100);
    for (int64_t i = 0; i < 100 * 100; ++i)
        map->SetCell(i, 1);
    map->SetCell(0, 1 | (1u << 28)); // mirrored
    map->SetCell(1, 0);              // empty
    Layer_AddElement(room, layer, map, true);

    std::vector<Paint> golden;
    for (int y = 0; y < kH; y += 8)
        for (int x = 0; x < kW; x += 8) {
            if (x == 8 && y == 0) continue;
            const bool mirrored = x == 0 && y == 0;
            golden.push_back({x, y, x + 4, y + 8, mirrored ? kBlue : kRed});
            golden.push_back({x + 4, y, x + 8, y + 8, mirrored ? kRed : kBlue});
        }
    ExpectGolden(Frame(), kBlack, golden);
    // Columns 0..8 and rows 0..6 meet the view (the last of each only
    // reaches the edge): 63 cells, one of them empty.
    EXPECT_EQ(RoomDraw_Stats().tilesDrawn, 62u);

    v.x = 400, v.y = 400;
    Frame();
    EXPECT_EQ(RoomDraw_Stats().tilesDrawn, 63u);

    // A mask whose low four bits are clear leaves index 1 empty.
    map->mask = 0x7FFFFFF0;
    ExpectGolden(Frame(), kBlack, {});

    // The mask picks the index out of the cell; the turn bits are the
    // cell's own, so a mask without them still draws the first cell mirrored.
    map->mask = 0x7FFFF;
    v.x = 0, v.y = 0;
    ExpectGolden(Frame(), kBlack, golden);
}

TEST_F(RoomDraw, DrawTilemapAndDrawTileDrawFromADrawEventAtTheirOwnPlace) {
    g_tileEntry = MakeTileTexture().entry;
    RoomDraw_Hooks().tileset = [](int32_t tileset, TilesetDrawInfo* out) {
        if (tileset != 3) return false;
        out->entry = g_tileEntry;
        out->tileWidth = 8, out->tileHeight = 8, out->columns = 2;
        return true;
    };
    layerstest::Tilesets()[3] = TilesetInfo{8, 8, 2, 1, 0};
    const int32_t o = game->Object("oPainter");
    double mapId = -1;
    game->On(o, 8, 0, [&](CInstance*, CInstance*) {
        builtintest::Call("draw_tilemap", {valuetest::Real(mapId), valuetest::Real(20), valuetest::Real(10)});
        // Tile 1 mirrored.
        builtintest::Call("draw_tile", {valuetest::Real(3), valuetest::Real(1 | (1u << 28)), valuetest::Real(0),
                                        valuetest::Real(40), valuetest::Real(30)});
    });
    const int32_t r = game->Room("r");
    const int32_t id = game->Place(r, o, 0, 0);
    CRoomData* room = StartRoom(r, kW, kH);
    CRoomLayer* layer = Layer_Create(room, 0, "Tiles");
    layer->visible = true;
    Move(room, id, layer);
    auto* map = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    map->tileset = 3;
    map->x = 500; // its own place is ignored by draw_tilemap
    Tilemap_Resize(map, 2, 1);
    map->SetCell(0, 1);
    map->SetCell(1, 1);
    mapId = Layer_AddElement(room, layer, map, true);
    const std::vector<Paint> golden = {{20, 10, 24, 18, kRed}, {24, 10, 28, 18, kBlue}, {28, 10, 32, 18, kRed},
                                       {32, 10, 36, 18, kBlue}, {40, 30, 44, 38, kBlue}, {44, 30, 48, 38, kRed}};
    ExpectGolden(Frame(), kBlack, golden);
    // A global mask without the turn bits still finds the index; the tile
    // keeps its mirror bit.
    builtintest::Call("tilemap_set_global_mask", {valuetest::Real(0x7FFFF)});
    ExpectGolden(Frame(), kBlack, golden);
}

TEST_F(RoomDraw, TwoViewsSideBySideShowTheirOwnPartsOfTheRoom) {
    const int32_t red = Solid(kRed, 8, 8), green = Solid(kGreen, 8, 8);
    const int32_t o = game->Object("oThing");
    const int32_t r = game->Room("r");
    const int32_t a = game->Place(r, o, 4, 4);
    const int32_t b = game->Place(r, o, 108, 20);
    CRoomData* room = StartRoom(r, 200, 200);
    CRoomLayer* layer = Layer_Create(room, 0, "Instances");
    Move(room, a, layer)->spriteIndex = red;
    Move(room, b, layer)->spriteIndex = green;
    room->views_enabled = true;
    RoomView& left = room->views[0];
    left.visible = true;
    left.x = 0, left.y = 0, left.width = 32, left.height = 48;
    left.port_x = 0, left.port_y = 0, left.port_width = 32, left.port_height = 48;
    // The right view shows its part through a camera.
    CCamera* camera = CameraManager::CreateCamera();
    camera->viewX = 100, camera->viewY = 0, camera->viewWidth = 32, camera->viewHeight = 48;
    camera->Rebuild();
    RoomView& right = room->views[1];
    right = left;
    right.x = 100;
    right.port_x = 32;
    right.camera = camera->GetID();

    ExpectGolden(Frame(), kBlack, {{4, 4, 12, 12, kRed}, {40, 20, 48, 28, kGreen}});
}

int32_t g_cameraToDestroy = -1;

ScriptValue& DestroyTheViewsCamera(CInstance*, CInstance*, ScriptValue& result, int, ScriptValue**) {
    CameraManager::DestroyCamera(g_cameraToDestroy);
    return result;
}

const CompiledFunction kDestroyCameraScript[] = {
    {"vsl_Script_gone", reinterpret_cast<void*>(&DestroyTheViewsCamera)}};
CompiledCodeInfo g_destroyCameraInfo{0, 0, 1, nullptr, nullptr, kDestroyCameraScript, nullptr};

// A view's camera whose begin script destroys it is applied no more: the
// view draws as one without a camera, through its own rectangle, and its
// end script has no camera to run for.
TEST_F(RoomDraw, AViewWhoseBeginScriptDestroysItsCameraDrawsWithoutIt) {
    std::vector<uint8_t> image;
    ASSERT_TRUE(LinkOneScript(image, "gone", &g_destroyCameraInfo));
    const int32_t green = Solid(kGreen, 8, 8);
    const int32_t o = game->Object("oThing");
    const int32_t r = game->Room("r");
    const int32_t a = game->Place(r, o, 108, 20);
    CRoomData* room = StartRoom(r, 200, 200);
    CameraManager::PrepareForRoom();
    Move(room, a, Layer_Create(room, 0, "Instances"))->spriteIndex = green;
    room->views_enabled = true;
    RoomView& v = room->views[0];
    v.visible = true;
    v.x = 100, v.y = 0, v.width = 64, v.height = 48;
    v.port_x = 0, v.port_y = 0, v.port_width = 64, v.port_height = 48;
    CCamera* camera = CameraManager::CreateCamera();
    camera->viewX = 0, camera->viewY = 0, camera->viewWidth = 64, camera->viewHeight = 48;
    camera->Rebuild();
    camera->beginScript = 0;
    camera->endScript = 0;
    v.camera = g_cameraToDestroy = camera->GetID();

    ExpectGolden(Frame(), kBlack, {{8, 20, 16, 28, kGreen}});
    EXPECT_EQ(CameraManager::GetCamera(g_cameraToDestroy), nullptr);
    EXPECT_EQ(CameraManager::GetActiveCamera(), nullptr);
    Scripts_Free();
}

TEST_F(RoomDraw, TheGuiPassDrawsInGuiPixelsOverTheCopiedSurfaceWithYDown) {
    const int32_t red = Solid(kRed, 8, 8), green = Solid(kGreen, 8, 8);
    const int32_t o = game->Object("oHud");
    game->On(o, 8, 0, [&](CInstance*, CInstance*) { Sprite_Get(green)->DrawExt(0, 0, 40, 1, 1, 0, 0xFFFFFF, 1); });
    game->On(o, 8, 64, [&](CInstance*, CInstance*) { Sprite_Get(red)->DrawExt(0, 4, 2, 1, 1, 0, 0xFFFFFF, 1); });
    const int32_t r = game->Room("r");
    const int32_t id = game->Place(r, o, 0, 0);
    CRoomData* room = StartRoom(r, kW, kH);
    Move(room, id, Layer_Create(room, 0, "Hud"));
    // Without a GUI size the GUI is the application surface's size.
    ExpectGolden(Frame(), kBlack, {{0, 40, 8, 48, kGreen}, {4, 2, 12, 10, kRed}});
    // A GUI half the window's size is drawn twice as large.
    Platform_GUISettings().width = kW / 2;
    Platform_GUISettings().height = kH / 2;
    ExpectGolden(Frame(), kBlack, {{0, 40, 8, 48, kGreen}, {8, 4, 24, 20, kRed}});
}

// A GUI size or a maximised GUI set inside the GUI pass holds for what the
// pass draws after it, in that event and the events after it: the GUI's
// view and bounds are recomputed at once.
TEST_F(RoomDraw, AGuiLayoutSetInTheGuiPassHoldsForWhatItDrawsAfter) {
    struct Case {
        const char* what;
        int32_t setIn; // the GUI event that sets it
        std::function<void()> set;
    };
    const Case cases[] = {
        {"size, in Draw GUI", 64, [] { Platform_SetGuiSize(kW / 2, kH / 2); }},
        {"maximise, in Draw GUI", 64,
         [] {
             const float twice[2] = {2, 2};
             Platform_SetGuiMaximise(2, twice);
         }},
        {"size, in Draw GUI Begin", 74, [] { Platform_SetGuiSize(kW / 2, kH / 2); }},
    };
    const int32_t red = Solid(kRed, 8, 8);
    const int32_t o = game->Object("oHud");
    const Case* running = nullptr;
    CullRect culled;
    game->On(o, 8, 74, [&](CInstance*, CInstance*) {
        if (running->setIn == 74) running->set();
    });
    game->On(o, 8, 64, [&](CInstance*, CInstance*) {
        culled = Room_CullRect();
        if (running->setIn == 64) {
            running->set();
            culled = Room_CullRect();
        }
        Sprite_Get(red)->DrawExt(0, 4, 2, 1, 1, 0, 0xFFFFFF, 1);
    });
    const int32_t r = game->Room("r");
    const int32_t id = game->Place(r, o, 0, 0);
    CRoomData* room = StartRoom(r, kW, kH);
    Move(room, id, Layer_Create(room, 0, "Hud"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Platform_GUISettings() = GUISettings();
        running = &c;
        ExpectGolden(Frame(), kBlack, {{8, 4, 24, 20, kRed}});
        EXPECT_EQ(culled.left, 0.0f);
        EXPECT_EQ(culled.top, 0.0f);
        EXPECT_EQ(culled.right, kW / 2.0f);
        EXPECT_EQ(culled.bottom, kH / 2.0f);
    }
}

TEST_F(RoomDraw, AViewWithoutACameraFollowsItsInstanceInsideItsBordersAtItsSpeed) {
    const int32_t o = game->Object("oHero");
    const int32_t r = game->Room("r");
    const int32_t id = game->Place(r, o, 50, 40);
    CRoomData* room = StartRoom(r, 200, 200);
    g_GameData.version2Runtime = false;
    room->views_enabled = true;
    RoomView& v = room->views[0];
    v.visible = true;
    v.width = 32, v.height = 24, v.hborder = 8, v.vborder = 8, v.object = id;
    Room_UpdateViews();
    // Right of the border: the view's right edge moves to x + 8; below: the
    // bottom edge to y + 8.
    EXPECT_EQ(v.x, 26.0f);
    EXPECT_EQ(v.y, 24.0f);
    // A speed limit, and the room's edge.
    v.x = 0, v.y = 0, v.hspeed = 10, v.vspeed = -1;
    game->Find(id)->x = 195;
    Room_UpdateViews();
    EXPECT_EQ(v.x, 10.0f);
    v.hspeed = -1;
    Room_UpdateViews();
    EXPECT_EQ(v.x, 168.0f); // 200 - 32, not 195 + 8 - 32
    // By object index: the first usable instance of the object.
    v.object = o;
    game->Find(id)->x = 50;
    Room_UpdateViews();
    EXPECT_EQ(v.x, 42.0f);
}

TEST_F(RoomDraw, ViewsOnWithNoneVisibleDrawNoViewButStillRunPostDrawAndTheGui) {
    const int32_t o = game->Object("oWatch");
    for (const auto& [number, name] : std::vector<std::pair<int, std::string>>{{72, "begin"}, {77, "post"}, {64, "gui"}})
        game->On(o, 8, number, [this, name = name](CInstance*, CInstance*) { game->Log(name); });
    const int32_t r = game->Room("r");
    game->Place(r, o, 0, 0);
    CRoomData* room = StartRoom(r, kW, kH);
    room->views_enabled = true;
    game->TakeLog();
    Frame();
    EXPECT_EQ(RoomDraw_Stats().viewsDrawn, 0u);
    EXPECT_TRUE(RoomDraw_Stats().guiDrawn);
    EXPECT_EQ(game->TakeLog(), (std::vector<std::string>{"post", "gui"}));
}


// --- rooms without layers ----------------------------------------------------------------

constexpr uint32_t kWhite = 0xFFFFFF;

// A background of w x h pixels whose colour at (x, y) the function gives.
template <typename Colour>
int32_t LegacyBackground(int w, int h, Colour colour) {
    CBitmap32 bitmap = CBitmap32::CreateFilled(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap.Pixels()[static_cast<size_t>(y * w + x)] = colour(x, y) | 0xFF000000u;
    const int32_t index = Background_AddEmpty();
    Background_Get(index)->CreateFromBitmap(bitmap, false, false, true, true);
    return index;
}

// The room entry the fixture builder writes, read back as the loader reads
// it; its background slots and tile table go into the harness's room.
void TakeSlotsAndTilesFromFixture(CRoomData* target, const kkfixture::Room& spec) {
    kkfixture::Description d;
    d.header.roomOrder = {0};
    d.rooms = {spec};
    const std::vector<uint8_t> file = kkfixture::Build(d);
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, &file[at], 4);
        return v;
    };
    uint32_t entry = 0;
    for (size_t at = 8; at + 8 <= file.size(); at += 8 + u32(at + 4))
        if (std::memcmp(&file[at], "ROOM", 4) == 0) entry = u32(at + 12);
    ASSERT_NE(entry, 0u);
    CRoomData loaded;
    std::string error;
    ASSERT_TRUE(loaded.LoadFromData(entry, DataImage{file.data(), file.size()}, 17, &error)) << error;
    for (int i = 0; i < 8; ++i)
        target->backgrounds[i] = loaded.backgrounds[i];
    target->tile_table = loaded.tile_table;
    target->tile_count = loaded.tile_count;
}

class LegacyRoomDraw : public RoomDraw {
protected:
    void SetUp() override {
        RoomDraw::SetUp();
        g_GameData.version2Runtime = false;
        Graphics_SetVersion2Runtime(false);
        g_legacyLog = &game->log;
        RoomDraw_Hooks().watchLegacy = [](char kind, int32_t id, float depth) {
            char text[48];
            std::snprintf(text, sizeof text, "%c%d@%g", kind, kind == 'p' ? 0 : id, static_cast<double>(depth));
            g_legacyLog->push_back(text);
        };
    }
    void TearDown() override {
        g_legacyLog = nullptr;
        RoomDraw::TearDown();
    }

    // Starts the room with the fixture's slots and tiles; no layers.
    CRoomData* StartLegacyRoom(int32_t r, const kkfixture::Room& spec) {
        TakeSlotsAndTilesFromFixture(game->RoomResource(r), spec);
        CRoomData* room = StartRoom(r, kW, kH);
        EXPECT_EQ(room->layers.first, nullptr);
        return room;
    }

    static CInstance* Show(CRoomData* room, int32_t id, int32_t sprite, float depth) {
        CInstance* in = Instance_IdTable().Find(id);
        EXPECT_NE(in, nullptr);
        in->spriteIndex = sprite;
        in->instanceFlags |= INSTANCE_VISIBLE;
        room->UnlinkInstance(in);
        in->depth = depth;
        room->InsertByDepth(in);
        return in;
    }

    // One sprite particle (its sprite's colour, origin at its corner) in a
    // new system at that depth.
    static int32_t ParticleAt(int32_t sprite, float x, float y, float depth) {
        const int32_t type = ParticleType_Create();
        ParticleType_SetSprite(type, sprite, false, false, false);
        const int32_t system = ParticleSystem_Create(-1, false);
        ParticleSystem_Get(system)->depth = depth;
        ParticleSystem_CreateParticles(system, x, y, type, 1);
        return system;
    }

    // Rectangles clipped to the frame.
    static void Add(std::vector<Paint>& out, int x0, int y0, int x1, int y1, uint32_t colour) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, kW), y1 = std::min(y1, kH);
        if (x0 < x1 && y0 < y1) out.push_back({x0, y0, x1, y1, colour});
    }

    static inline std::vector<std::string>* g_legacyLog = nullptr;
};

TEST_F(LegacyRoomDraw, BackgroundSlotsTileBehindTheInstancesAndForegroundSlotsCoverThem) {
    // 8 x 8: red on the left half, green on the right.
    const int32_t halves = LegacyBackground(8, 8, [](int x, int) { return x < 4 ? kRed : kGreen; });
    const int32_t grey = LegacyBackground(16, 16, [](int, int) { return kGrey; });
    const int32_t white = LegacyBackground(4, 4, [](int, int) { return kWhite; });
    const int32_t blue = Solid(kBlue, 16, 16);
    const int32_t o = game->Object("oThing");
    const int32_t r = game->Room("r");
    const int32_t id = game->Place(r, o, 20, 0);
    kkfixture::Room spec{.name = "r"};
    spec.backgrounds = {
        // Across only, scrolling 3 pixels a step.
        {.visible = true, .background = halves, .x = 2, .y = 4, .vtiled = false, .hspeed = 3},
        // Hidden: it would fill the frame.
        {.visible = false, .background = grey},
        // A background that does not exist.
        {.visible = true, .background = 99},
        // In front, once.
        {.visible = true, .foreground = true, .background = white, .x = 24, .y = 8, .htiled = false,
         .vtiled = false},
        // Down only, over slot 0.
        {.visible = true, .background = grey, .x = 56, .y = 0, .htiled = false},
    };
    CRoomData* room = StartLegacyRoom(r, spec);
    Show(room, id, blue, 0);
    game->TakeLog();

    auto golden = [&](int shift) {
        std::vector<Paint> out;
        for (int x = 2 + shift - 8 * 2; x < kW; x += 8) {
            Add(out, x, 4, x + 4, 12, kRed);
            Add(out, x + 4, 4, x + 8, 12, kGreen);
        }
        Add(out, 56, 0, 72, kH, kGrey);
        Add(out, 20, 0, 36, 16, kBlue);
        Add(out, 24, 8, 28, 12, kWhite);
        return out;
    };
    ExpectGolden(Frame(), kBlack, golden(0));
    // The old runtime's 2-D draw keeps no draw depth.
    EXPECT_EQ(game->TakeLog(),
              (std::vector<std::string>{"b0@0", "b4@0", "i" + std::to_string(id) + "@0", "f3@0"}));
    // The step scrolls the slot by its speed.
    game->Frame();
    EXPECT_EQ(room->backgrounds[0].x, 5.0f);
    ExpectGolden(Frame(), kBlack, golden(3));
}

// A surface set and reset inside the GUI pass gives the pass its GUI view
// back, scaled GUI pixels and all, not the window's view of before.
TEST_F(LegacyRoomDraw, AResetSurfaceTargetInTheGuiPassLeavesTheGuiView) {
    const int32_t red = Solid(kRed, 8, 8);
    const int32_t surface = Surface_Create(4, 4, -1);
    const int32_t o = game->Object("oHud");
    game->On(o, 8, 64, [&](CInstance*, CInstance*) {
        Surface_SetTarget(0, surface);
        Surface_ResetTarget();
        Sprite_Get(red)->DrawExt(0, 4, 2, 1, 1, 0, 0xFFFFFF, 1);
    });
    const int32_t r = game->Room("r");
    const int32_t id = game->Place(r, o, 0, 0);
    CRoomData* room = StartRoom(r, kW, kH);
    Show(room, id, -1, 0);
    Platform_GUISettings().width = kW / 2;
    Platform_GUISettings().height = kH / 2;
    ExpectGolden(Frame(), kBlack, {{8, 4, 24, 20, kRed}});
}

// With 3-D on, the old runtime's room draw ends at the foregrounds' depth;
// the GUI pass still starts at depth 0.
TEST_F(LegacyRoomDraw, TheGuiPassStartsAtDepthZeroAfterA3DRoomDraw) {
    const int32_t o = game->Object("oHud");
    float seen = 1.0f;
    game->On(o, 8, 64, [&](CInstance*, CInstance*) { seen = GR_GetDrawDepth(); });
    const int32_t r = game->Room("r");
    const int32_t id = game->Place(r, o, 0, 0);
    CRoomData* room = StartRoom(r, kW, kH);
    Show(room, id, -1, 0);
    GR_Set3DMode(true);
    Frame();
    GR_Set3DMode(false);
    EXPECT_EQ(seen, 0.0f);
}

TEST_F(LegacyRoomDraw, TilesAndParticleSystemsInterleaveWithTheInstancesByDepth) {
    // 16 x 8: an 8 x 8 red tile, then an 8 x 8 green one.
    const int32_t tiles = LegacyBackground(16, 8, [](int x, int) { return x < 8 ? kRed : kGreen; });
    const int32_t white = LegacyBackground(4, 4, [](int, int) { return kWhite; });
    const int32_t blue = Solid(kBlue, 16, 16), grey = Solid(kGrey, 16, 16), red = Solid(kRed, 8, 8);
    const int32_t dot = Solid(kWhite, 8, 8);
    const int32_t o = game->Object("oThing");
    const int32_t r = game->Room("r");
    const int32_t i1 = game->Place(r, o, 4, 4), i2 = game->Place(r, o, 12, 12), i3 = game->Place(r, o, 40, 0);
    const int32_t hidden = game->Place(r, o, 0, 40);
    kkfixture::Room spec{.name = "r"};
    spec.backgrounds = {
        {.visible = true, .background = tiles, .x = 48, .y = 40, .htiled = false, .vtiled = false},
        {.visible = true, .foreground = true, .background = white, .htiled = false, .vtiled = false},
    };
    spec.tiles = {
        // Deeper than the draw depth goes: drawn at its cap.
        {.x = 0, .y = 0, .background = tiles, .width = 8, .height = 8, .depth = 15000, .id = 5001, .xscale = 2,
         .yscale = 2},
        {.x = 8, .y = 8, .background = tiles, .left = 8, .width = 8, .height = 8, .depth = 0, .id = 5002,
         .xscale = 2, .yscale = 2},
        {.x = 44, .y = 0, .background = tiles, .left = 8, .width = 8, .height = 8, .depth = 0, .id = 5003},
        // Hidden below, a missing background, outside the view.
        {.x = 0, .y = 32, .background = tiles, .width = 8, .height = 8, .depth = -200, .id = 5004},
        {.x = 0, .y = 32, .background = 77, .width = 8, .height = 8, .depth = 5, .id = 5005},
        {.x = 200, .y = 200, .background = tiles, .width = 8, .height = 8, .depth = 5, .id = 5006},
    };
    CRoomData* room = StartLegacyRoom(r, spec);
    ASSERT_EQ(room->tiles.size(), 6u);
    room->tiles[3].visible = false;
    Show(room, i1, blue, 50);
    Show(room, i2, grey, -50);
    Show(room, i3, red, 0);
    Show(room, hidden, red, 10)->instanceFlags &= ~INSTANCE_VISIBLE;
    const int32_t deeper = ParticleAt(dot, 24, 0, 25);
    const int32_t level = ParticleAt(dot, 48, 0, 0);
    game->TakeLog();

    const std::string s1 = std::to_string(i1), s2 = std::to_string(i2), s3 = std::to_string(i3);
    // At equal depth: the instance, then the particles, then the tiles.
    std::vector<Paint> golden;
    Add(golden, 48, 40, 56, 48, kRed);
    Add(golden, 56, 40, 64, 48, kGreen);
    Add(golden, 0, 0, 16, 16, kRed);     // tile 5001
    Add(golden, 4, 4, 20, 20, kBlue);    // i1
    Add(golden, 24, 0, 32, 8, kWhite);   // particles at 25
    Add(golden, 40, 0, 48, 8, kRed);     // i3
    Add(golden, 48, 0, 56, 8, kWhite);   // particles at 0
    Add(golden, 8, 8, 24, 24, kGreen);   // tile 5002
    Add(golden, 44, 0, 52, 8, kGreen);   // tile 5003
    Add(golden, 12, 12, 28, 28, kGrey);  // i2
    Add(golden, 0, 0, 4, 4, kWhite);     // the foreground slot
    ExpectGolden(Frame(), kBlack, golden);
    EXPECT_EQ(RoomDraw_Stats().tilesDrawn, 3u);
    const std::vector<std::string> flat = {"b0@0",       "t5001@0", "i" + s1 + "@0", "p0@0", "i" + s3 + "@0",
                                           "p0@0",       "t5002@0", "t5003@0",       "i" + s2 + "@0", "f1@0"};
    EXPECT_EQ(game->TakeLog(), flat);

    // In 3-D mode the draw depths count: the slots behind and in front of
    // everything, each item at its own depth (capped).
    GR_Set3DMode(true);
    Frame();
    EXPECT_EQ(game->TakeLog(),
              (std::vector<std::string>{"b0@12000", "t5001@11000", "i" + s1 + "@50", "p0@25", "i" + s3 + "@0", "p0@0",
                                        "t5002@0", "t5003@0", "i" + s2 + "@-50", "f1@-12000"}));

    // Without tiles: instances and particles (particles first only when
    // strictly deeper).
    room->tiles.clear();
    Frame();
    EXPECT_EQ(game->TakeLog(), (std::vector<std::string>{"b0@12000", "i" + s1 + "@50", "p0@25", "i" + s3 + "@0",
                                                          "p0@0", "i" + s2 + "@-50", "f1@-12000"}));
    // Without automatically drawn particles: the instances alone.
    ParticleSystem_SetAutomaticDraw(level, false);
    ParticleSystem_Destroy(deeper);
    Frame();
    EXPECT_EQ(game->TakeLog(), (std::vector<std::string>{"b0@12000", "i" + s1 + "@50", "i" + s3 + "@0",
                                                          "i" + s2 + "@-50", "f1@-12000"}));
    GR_Set3DMode(false);
}

} // namespace

namespace {

// A straight path through the points, open or closed.
int32_t StraightPath(const std::vector<std::pair<float, float>>& points, bool closed) {
    const int32_t index = Path_Add();
    CPathData* path = Path_Get(index);
    path->SetKind(0);
    for (const auto& [x, y] : points)
        path->AddPoint(x, y, 100);
    path->SetClosed(closed);
    return index;
}

} // namespace

// draw_path draws one line strip of a quarter of the path's length in
// segments, each vertex at its share of the way round, so the strip stops
// a step short of the end; a closed path's extra vertex still stops short of
// its start; at the path's own place when absolute, else starting at (x, y).
TEST_F(RoomDraw, PathsDrawAsOneLineStripOfAQuarterOfTheirLengthInSegments) {
    const int32_t open = StraightPath({{8.5f, 8.5f}, {40.5f, 8.5f}}, false);     // 8 segments, to x 36.5
    const int32_t square = StraightPath({{8.5f, 8.5f}, {40.5f, 8.5f}, {40.5f, 40.5f}, {8.5f, 40.5f}}, true);
    const int32_t still = StraightPath({{20.5f, 20.5f}, {20.5f, 20.5f}}, false); // length 0
    struct Case {
        const char* name;
        int32_t path;
        double x, y;
        bool absolute;
        std::vector<std::pair<int, int>> lit, dark;
    } cases[] = {
        {"open, absolute", open, 0, 0, true, {{9, 8}, {20, 8}, {35, 8}}, {{38, 8}, {40, 8}, {20, 9}}},
        {"open, from (4.5, 20.5)", open, 4.5, 20.5, false, {{5, 20}, {31, 20}}, {{34, 20}, {20, 8}}},
        // 32 segments and 33 vertices: the last lies 128 / 33 px below the
        // start on the closing edge.
        {"closed square", square, 0, 0, true, {{20, 8}, {40, 20}, {20, 40}, {8, 20}, {8, 13}}, {{8, 10}, {20, 20}}},
        {"length 0", still, 0, 0, true, {}, {{20, 20}}},
    };
    if (Builtin_FindByName("draw_path") < 0) Graphics_RegisterBuiltins();
    const int32_t o = game->Object("oPathPainter");
    const Case* drawing = nullptr;
    game->On(o, 8, 0, [&](CInstance*, CInstance*) {
        builtintest::Call("draw_set_colour", {valuetest::Real(kRed)});
        builtintest::Call("draw_path", {valuetest::Real(drawing->path), valuetest::Real(drawing->x),
                                        valuetest::Real(drawing->y), valuetest::Real(drawing->absolute)});
    });
    const int32_t r = game->Room("r");
    const int32_t id = game->Place(r, o, 0, 0);
    CRoomData* room = StartRoom(r, kW, kH);
    Move(room, id, Layer_Create(room, 0, "Paths"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawing = &c;
        const std::vector<uint32_t> frame = Frame();
        ASSERT_EQ(frame.size(), static_cast<size_t>(kW * kH));
        for (const auto& [x, y] : c.lit)
            EXPECT_EQ(frame[static_cast<size_t>(y * kW + x)] & 0xFFFFFFu, kRed) << x << ", " << y;
        for (const auto& [x, y] : c.dark)
            EXPECT_EQ(frame[static_cast<size_t>(y * kW + x)] & 0xFFFFFFu, kBlack) << x << ", " << y;
        if (c.lit.empty()) {
            EXPECT_EQ(std::count_if(frame.begin(), frame.end(), [](uint32_t p) { return (p & 0xFFFFFFu) != 0; }), 0);
        }
    }
    for (int32_t p : {open, square, still})
        Path_Delete(p);
}

// draw_getpixel reads the room position where the view being drawn shows
// it: through a view scrolled along the room and through one that doubles
// what it shows, in the target being drawn, the back buffer or the
// application surface (whose back buffer still shows the last frame).
TEST_F(RoomDraw, PixelReadsFollowTheViewBeingDrawn) {
    if (Builtin_FindByName("draw_getpixel") < 0) Graphics_RegisterBuiltins();
    // The cameras' matrices, as the runner hands them to the view mappings.
    const WindowMappingHooks saved = Window_MappingHooks();
    Window_MappingHooks().camera = [](int32_t id, float viewProjection[16], float inverse[16]) {
        CCamera* c = CameraManager::GetCamera(id);
        if (c == nullptr) return false;
        std::memcpy(viewProjection, c->GetViewProjMat().m, sizeof(float) * 16);
        std::memcpy(inverse, c->GetInverseViewProjMat().m, sizeof(float) * 16);
        return true;
    };
    const int32_t red = Solid(kRed, 4, 4);
    const int32_t thing = game->Object("oThing"), reader = game->Object("oReader");
    std::vector<uint32_t> read;
    std::vector<std::pair<double, double>> at;
    game->On(reader, 8, 0, [&](CInstance*, CInstance*) {
        for (const auto& [x, y] : at)
            read.push_back(static_cast<uint32_t>(
                builtintest::CallReal("draw_getpixel", {valuetest::Real(x), valuetest::Real(y)})));
    });
    const int32_t r = game->Room("r");
    const int32_t a = game->Place(r, thing, 110, 10);
    const int32_t b = game->Place(r, reader, 0, 0);
    CRoomData* room = StartRoom(r, 200, 200);
    Move(room, a, Layer_Create(room, 10, "Things"))->spriteIndex = red;
    Move(room, b, Layer_Create(room, 0, "Readers"));
    room->views_enabled = true;
    CCamera* camera = CameraManager::CreateCamera();
    RoomView& view = room->views[0];
    view.visible = true;
    view.camera = camera->GetID();
    struct Case {
        const char* name;
        float viewX, viewY, viewW, viewH;
        int portW, portH;
    } cases[] = {
        {"scrolled by (100, 0)", 100, 0, 64, 48, 64, 48},
        {"from (104, 4) at twice the size", 104, 4, 32, 24, 64, 48},
    };
    for (const bool appSurface : {false, true}) {
        g_GameState.appSurfaceEnabled = appSurface;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (appSurface ? ", application surface" : ", back buffer"));
            camera->viewX = c.viewX, camera->viewY = c.viewY, camera->viewWidth = c.viewW, camera->viewHeight = c.viewH;
            camera->Rebuild();
            view.x = static_cast<int32_t>(c.viewX), view.y = static_cast<int32_t>(c.viewY);
            view.width = static_cast<int32_t>(c.viewW), view.height = static_cast<int32_t>(c.viewH);
            view.port_x = 0, view.port_y = 0, view.port_width = c.portW, view.port_height = c.portH;
            at = {{111, 11}, {113, 13}, {115, 11}, {109, 13}};
            read.clear();
            Frame();
            EXPECT_EQ(read, (std::vector<uint32_t>{kRed, kRed, kBlack, kBlack}));
        }
    }
    Window_MappingHooks() = saved;
}
