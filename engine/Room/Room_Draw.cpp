// The room renderer (see Room_Draw.h): the frame's draw pass, the per-view
// draw, the draw-type event passes and the GUI pass. The element draws live
// in Layer_Draw.cpp.
#include "engine/Room/Room_Draw.h"

#include <algorithm>
#include <cmath>

#include "engine/Code/Code_Compare.h"
#include "engine/Code/Code_Error.h"
#include "engine/Debug/Profiler.h"
#include "engine/Function/Tavi_Functions.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_Lists.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/GameStep.h"
#include "engine/Runner/Caption.h"
#include "engine/Script/Script_Main.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

constexpr int32_t kRoomDrawEventType = 8;
constexpr int32_t kRoomDrawEventDraw = 0;
constexpr int32_t kRoomDrawEventGui = 64;
constexpr int32_t kRoomDrawEventBegin = 72;
constexpr int32_t kRoomDrawEventEnd = 73;
constexpr int32_t kRoomDrawEventGuiBegin = 74;
constexpr int32_t kRoomDrawEventGuiEnd = 75;
constexpr int32_t kRoomDrawEventPre = 76;
constexpr int32_t kRoomDrawEventPost = 77;
constexpr uint32_t kRoomDrawScriptsOnGlobal = 0x8000;

struct RoomDrawProcessState {
    RoomDrawHooks hooks;
    CullRect cull;
    int32_t viewCurrent = 0;
    float portScaleX = 1.0f, portScaleY = 1.0f;
    CInstance* drawing = nullptr;
    bool inGui = false;
    bool appSurfaceInUse = false;
    RoomDrawStats stats;
    // The GUI-space rectangle the window shows, as last computed.
    CullRect guiBounds;
    // Window pixels to GUI coordinates, as the last GUI pass computed them.
    float windowToGui[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
RoomDrawProcessState g_roomDraw;

void RoomDrawWindowSize(int* w, int* h) {
    GR_GetScreenSize(w, h);
    if (*w <= 0 || *h <= 0) *w = 1, *h = 1;
}

bool RoomDrawIsDrawable(const CInstance* in) {
    return in != nullptr && (in->instanceFlags & INSTANCE_VISIBLE) != 0 &&
           (in->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0;
}

bool RoomDrawHasEvent(const CInstance* in, int32_t type, int32_t number) {
    CObjectDef* object = Object_Find(in->objectIndex);
    return object != nullptr && object->HasEvent(type, number);
}

void RoomDrawClearWindow() {
    VertexBuilder_Flush();
    GR_D3D_Clear(Window_GetColour() | 0xFF000000u, 1.0f, 7);
}

// The profiler's marker around a stretch of the draw; a profiler that is
// off costs one test.
struct RoomDrawProfileMark {
    explicit RoomDrawProfileMark(int id) : active(Profiler::IsActive()) {
        if (active) Profiler::Push(Profiler::kRunner, id);
    }
    ~RoomDrawProfileMark() {
        if (active) Profiler::Pop();
    }
    RoomDrawProfileMark(const RoomDrawProfileMark&) = delete;
    RoomDrawProfileMark& operator=(const RoomDrawProfileMark&) = delete;
    bool active;
};

// The view-camera cache: the matrices of the last 2-D view rectangles set
// through a camera, so a view that stays put is not rebuilt every frame.
struct RoomDrawViewCacheEntry {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f, angle = 0.0f;
    Matrix view, projection;
    int64_t frame = -1; // -1: free
};
RoomDrawViewCacheEntry g_roomDrawViewCache[16];
int64_t g_roomDrawFrame = 0;

// Within the runner's comparison epsilon (math_set_epsilon).
bool RoomDrawNear(float a, float b) {
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) <= Math_GetEpsilon();
}

} // namespace

void Camera_SetView(float x, float y, float w, float h, float angle, CCamera* camera) {
    if (camera == nullptr) return;
    camera->viewX = x, camera->viewY = y, camera->viewWidth = w, camera->viewHeight = h;
    camera->angle = angle;
    if (!camera->Is2D()) {
        camera->Build3DView(x + w * 0.5f, y + h * 0.5f);
        camera->Apply();
        GR_SetViewBounds(x, y, w, h, angle);
        CameraManager::SetActiveCamera(camera->GetID());
        return;
    }
    RoomDrawViewCacheEntry* hit = nullptr;
    for (RoomDrawViewCacheEntry& e : g_roomDrawViewCache) {
        if (e.frame >= 0 && RoomDrawNear(e.x, x) && RoomDrawNear(e.y, y) && RoomDrawNear(e.w, w) &&
            RoomDrawNear(e.h, h) && RoomDrawNear(e.angle, angle)) {
            hit = &e;
            break;
        }
    }
    if (hit != nullptr) {
        hit->frame = g_roomDrawFrame;
        camera->SetViewMat(hit->view);
        camera->SetProjMat(hit->projection);
        camera->Apply();
    } else {
        camera->Build2DView(x + w * 0.5f, y + h * 0.5f);
        camera->Apply();
        RoomDrawViewCacheEntry* slot = &g_roomDrawViewCache[0];
        for (RoomDrawViewCacheEntry& e : g_roomDrawViewCache) {
            if (e.frame < 0) {
                slot = &e;
                break;
            }
            if (e.frame < slot->frame) slot = &e;
        }
        slot->x = x, slot->y = y, slot->w = w, slot->h = h, slot->angle = angle;
        slot->view = camera->GetViewMat();
        slot->projection = camera->GetProjMat();
        slot->frame = g_roomDrawFrame;
    }
    CameraManager::SetActiveCamera(camera->GetID());
}

void Camera_SetDefaultView(float x, float y, float w, float h, float angle) {
    Camera_SetView(x, y, w, h, angle, CameraManager::GetCamera(Camera_GetDefault()));
}

namespace {

// A view that shows (x, y, w, h) of the room: the camera when there is one
// (which becomes the active camera), else the plain 2-D view area.
void RoomDrawSetView(CCamera* camera, float x, float y, float w, float h, float angle) {
    if (camera == nullptr) {
        GR_SetViewArea(x, y, w, h, angle);
        return;
    }
    Camera_SetView(x, y, w, h, angle, camera);
}

void RoomDrawSetCull(const CullRect& cull) {
    g_roomDraw.cull = cull;
    GR_MarkCullBoundsDirty();
}

CullRect RoomDrawRect(float x, float y, float w, float h) {
    return CullRect{x, y, x + w, y + h};
}

void RoomDrawLayerShader(const CRoomLayer* layer) {
    if (layer->shader != -1) Shader_Set(layer->shader);
}

void RoomDrawLayerShaderReset(const CRoomLayer* layer) {
    if (layer->shader != -1) Shader_Reset();
}

void RoomDrawLayerDepth(const CRoomLayer* layer) {
    GR_SetDrawDepth(Layer_DepthForced() ? Layer_ForcedDepth() : static_cast<float>(layer->depth));
}

// Where a walk over the layers, or over one layer's elements, goes on once
// the code of a layer or an element ran (its scripts, an instance's
// event): from the layer or element itself while it is still where it
// stood; when the code took it away (its instance moved to another layer,
// its layer destroyed), from the one that came next before the code ran,
// while that one still stands there; else the walk ends. A record taken
// away goes back to its pool and may already stand elsewhere, and a walk
// that followed it would draw another layer's elements, or none of the rest.
// A layer the code moved to another depth (layer_depth) no longer stands
// where it stood: the walk goes on from the layer that came next, and meets
// the moved one again if its new place lies ahead, as an instance moved to
// a layer ahead is drawn again there; following the moved layer instead
// would pass over every layer between its old place and its new one.
struct LayerStep {
    explicit LayerStep(CRoomLayer* layer)
        : at(layer), id(layer->id), depth(layer->depth), prev(layer->prev),
          prevId(layer->prev != nullptr ? layer->prev->id : -1) {}
    CRoomLayer* Next(CRoomData* room) const {
        if (Layer_FindById(room, id) == at && at->depth == depth) return at->prev;
        return prev != nullptr && Layer_FindById(room, prevId) == prev ? prev : nullptr;
    }
    CRoomLayer* at;
    int32_t id;
    int32_t depth;
    CRoomLayer* prev;
    int32_t prevId;
};

struct ElementStep {
    ElementStep(const CRoomLayer* layer, CLayerElement* element)
        : layer(layer), at(element), id(element->id), next(element->next),
          nextId(element->next != nullptr ? element->next->id : -1) {}
    CLayerElement* Next() const {
        if (at->layer == layer && at->id == id) return at->next;
        return next != nullptr && next->layer == layer && next->id == nextId ? next : nullptr;
    }
    const CRoomLayer* layer;
    CLayerElement* at;
    int32_t id;
    CLayerElement* next;
    int32_t nextId;
};

// Sends one draw-type event to the leading instance elements of every
// visible layer; with `clear` the window is cleared before the first event.
bool RoomDrawEventPass(const CullRect& cull, int32_t type, int32_t number, bool setDepth, bool clear) {
    RoomDrawSetCull(cull);
    CRoomData* room = Run_Room();
    if (room == nullptr) return false;
    // Most draw-type events have no handler in any object: then no instance
    // is asked, while the layers' scripts, shaders and depths still run.
    const bool anyHandler = ObjectLists_Get(type, number).count > 0;
    bool cleared = false;
    auto perform = [&](CInstance* in) {
        if (!RoomDrawIsDrawable(in) || !RoomDrawHasEvent(in, type, number)) return;
        if (clear && !cleared) {
            RoomDrawClearWindow();
            cleared = true;
        }
        CInstance* saved = g_roomDraw.drawing;
        g_roomDraw.drawing = in;
        Event_Perform(in, in, type, number);
        g_roomDraw.drawing = saved;
    };
    if (room->layers.first == nullptr) {
        if (!anyHandler) return false;
        for (CInstance* in = room->instances.last; in != nullptr;) {
            CInstance* previous = in->depthPrevious;
            perform(in);
            in = previous;
        }
        return cleared;
    }
    // Without layer scripts the layers are walked only for the instances
    // that can take the event: none, no walk; a single one, its own layer.
    if (Layer_ScriptInstance(false) == nullptr) {
        int32_t objects = 0;
        CInstance* only = nullptr;
        const ObjectIndexList listed = ObjectLists_Get(type, number);
        for (int32_t i = 0; i < listed.count; ++i) {
            const CObjectDef* def = Object_Find(listed.items[i]);
            if (def == nullptr || def->instances.count == 0) continue;
            ++objects;
            only = def->instances.count == 1 ? def->instances.head->instance : nullptr;
        }
        if (objects == 0) return false;
        if (objects == 1 && only != nullptr) {
            CRoomLayer* layer = Layer_FindById(room, only->layerId);
            if (layer == nullptr || !layer->visible) return false;
            RoomDrawLayerShader(layer);
            Layer_RunScript(layer->id, layer->script_begin, type, number);
            if (RoomDrawIsDrawable(only) && RoomDrawHasEvent(only, type, number)) {
                if (setDepth) RoomDrawLayerDepth(layer);
                perform(only);
            }
            Layer_RunScript(layer->id, layer->script_end, type, number);
            RoomDrawLayerShaderReset(layer);
            return cleared;
        }
    }
    for (CRoomLayer* layer = room->layers.last; layer != nullptr;) {
        const LayerStep step(layer);
        if (!layer->visible) {
            layer = layer->prev;
            continue;
        }
        RoomDrawLayerShader(layer);
        Layer_RunScript(layer->id, layer->script_begin, type, number);
        if (setDepth) RoomDrawLayerDepth(layer);
        for (CLayerElement* e = anyHandler ? layer->elements.first : nullptr; e != nullptr;) {
            if (e->kind != LAYER_ELEMENT_INSTANCE) break;
            // An element whose instance is not there (an id no instance
            // has) is passed over; the deactivated ones end the run.
            CInstance* in = static_cast<CLayerInstanceElement*>(e)->instance;
            if (in != nullptr && (in->instanceFlags & INSTANCE_DEACTIVATED) != 0) break;
            const ElementStep next(layer, e);
            perform(in);
            e = next.Next();
        }
        Layer_RunScript(layer->id, layer->script_end, type, number);
        RoomDrawLayerShaderReset(layer);
        layer = step.Next(room);
    }
    return cleared;
}

// The application surface for this frame: made, resized or freed as the
// switches say; its size kept where the window mapping reads it.
void RoomDrawPrepareApplicationSurface(int winW, int winH) {
    ApplicationSurfaceState& as = Surface_Application();
    const bool enabled = g_GameState.appSurfaceEnabled;
    if (enabled) {
        // Back after frames without it: the size it had when it was
        // switched off (application_surface_enable keeps it), not the
        // window's size of those frames.
        const AppSurfaceFlags& flags = Platform_AppSurfaceFlags();
        if (!g_roomDraw.appSurfaceInUse && flags.savedWidth > 0 && flags.savedHeight > 0)
            as.width = flags.savedWidth, as.height = flags.savedHeight;
        if (as.width <= 1 || as.height <= 1) as.width = winW, as.height = winH;
        if (!Surface_Exists(as.id)) as.id = Surface_Create(as.width, as.height, -1);
        if (as.resizePending) {
            as.resizePending = false;
            if (as.requestedWidth > 0 && as.requestedHeight > 0) {
                as.width = as.requestedWidth, as.height = as.requestedHeight;
                Surface_Resize(as.id, as.width, as.height);
            }
        }
        if (!Surface_Exists(as.id)) as.id = kApplicationSurfaceNone;
    } else {
        as.width = winW, as.height = winH;
        if (Surface_Exists(as.id)) Surface_Free(as.id, true);
        as.id = kApplicationSurfaceNone;
    }
    g_roomDraw.appSurfaceInUse = enabled && as.id != kApplicationSurfaceNone;
    g_GameState.appSurfaceWidth = as.width;
    g_GameState.appSurfaceHeight = as.height;
}

void RoomDrawViews(CRoomData* room) {
    const ApplicationSurfaceState& as = Surface_Application();
    const bool v2 = g_GameData.version2Runtime;
    if (room->views_enabled) {
        if (room->clear_view_background) RoomDrawClearWindow();
        for (int32_t i = 0; i < 8; ++i) {
            RoomView& v = room->views[i];
            if (!v.visible) continue;
            g_roomDraw.viewCurrent = i;
            const float savedX = g_roomDraw.portScaleX, savedY = g_roomDraw.portScaleY;
            bool onSurface = false;
            if (v.surface != -1 && Surface_Exists(v.surface)) {
                VertexBuilder_Flush();
                if (v2) CameraManager::SetActiveCamera(v.camera);
                onSurface = Surface_SetTarget(0, v.surface);
                if (onSurface)
                    GR_D3D_SetViewportStored(0, 0, Surface_GetWidth(v.surface), Surface_GetHeight(v.surface));
            } else {
                GR_D3D_SetViewportStored(static_cast<int>(static_cast<float>(v.port_x) * savedX),
                                         static_cast<int>(static_cast<float>(v.port_y) * savedY),
                                         static_cast<int>(static_cast<float>(v.port_width) * savedX),
                                         static_cast<int>(static_cast<float>(v.port_height) * savedY));
            }
            CCamera* camera = v2 ? CameraManager::GetCamera(v.camera) : nullptr;
            CullRect cull = RoomDrawRect(v.x, v.y, v.width, v.height);
            if (v2) CameraManager::SetActiveCamera(v.camera);
            // A begin script that destroys its camera leaves the view
            // drawn as one without a camera.
            if (camera != nullptr && camera->RunBeginScript()) {
                camera->Apply();
                const AppliedView& a = Camera_AppliedView();
                cull = RoomDrawRect(a.x, a.y, a.width, a.height);
            } else {
                GR_SetViewArea(v.x, v.y, v.width, v.height, v.angle);
            }
            Room_DrawView(cull);
            ++g_roomDraw.stats.viewsDrawn;
            if (onSurface) Surface_ResetTarget();
            g_roomDraw.portScaleX = savedX, g_roomDraw.portScaleY = savedY;
            if (v2) {
                if (CCamera* active = CameraManager::GetActiveCamera()) active->RunEndScript();
                CameraManager::SetActiveCamera(-1);
            }
        }
        VertexBuilder_Flush();
        g_roomDraw.viewCurrent = 0;
        return;
    }
    g_roomDraw.viewCurrent = 0;
    VertexBuilder_Flush();
    GR_D3D_SetViewportStored(0, 0, as.width, as.height);
    const float w = static_cast<float>(room->width), h = static_cast<float>(room->height);
    RoomDrawSetView(v2 ? CameraManager::GetCamera(Camera_GetDefault()) : nullptr, 0.0f, 0.0f, w, h, 0.0f);
    Room_DrawView(RoomDrawRect(0.0f, 0.0f, w, h));
    ++g_roomDraw.stats.viewsDrawn;
}

bool RoomDrawUsable(const CInstance* in) {
    return in != nullptr && (in->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0;
}

// The instance a view follows: an instance id, or the first usable
// instance of an object.
CInstance* RoomDrawFollowed(int32_t object) {
    if (object > 99999) {
        CInstance* in = Instance_FindById(object);
        return RoomDrawUsable(in) ? in : nullptr;
    }
    CObjectDef* def = Object_Find(object);
    if (def == nullptr) return nullptr;
    for (ObjectInstanceNode* node = def->instances.head; node != nullptr && node->instance != nullptr;
         node = node->next)
        if (RoomDrawUsable(node->instance)) return node->instance;
    return nullptr;
}

// One axis of a view following its instance (p: the instance's position
// rounded down) inside its border, kept in the room and limited in speed.
float RoomDrawFollowAxis(float at, float size, float p, float border, float roomSize, float speed) {
    float next = at;
    if (size <= 2.0f * border) {
        next = p - size / 2.0f;
    } else if (at > p - border) {
        next = p - border;
    } else if (p + border > at + size) {
        next = p + border - size;
    }
    if (next < 0.0f) next = 0.0f;
    if (next > roomSize - size) next = roomSize - size;
    if (speed >= 0.0f) {
        if (next < at - speed) next = at - speed;
        if (next > at + speed) next = at + speed;
    }
    return next;
}

void RoomDrawCursor(int winW, int winH) {
    CSprite* sprite = Sprite_Get(g_GameState.cursorSprite);
    if (sprite == nullptr) return;
    Matrix view;
    Matrix_SetIdentity(view);
    view.m[12] = -static_cast<float>(winW) / 2.0f;
    view.m[13] = -static_cast<float>(winH) / 2.0f;
    view.m[14] = 16000.0f;
    Matrix_Set(MATRIX_VIEW, view);
    const bool savedNoCull = GR_GetSpriteNoCull();
    GR_SetSpriteNoCull(true);
    const InputState& io = IO_Current();
    sprite->DrawExt(static_cast<float>(g_GameState.stepCounter), static_cast<float>(io.windowMouseX),
                    static_cast<float>(io.windowMouseY), 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
    GR_SetSpriteNoCull(savedNoCull);
}

} // namespace

void RoomDraw_RunLayerScript(int32_t script, CInstance* self) {
    ScriptValue result;
    Script_Run(script, self, self, 0, result, nullptr);
    ScriptValue_Free(&result);
}

RoomDrawHooks& RoomDraw_Hooks() {
    return g_roomDraw.hooks;
}

int32_t Room_ViewCurrent() {
    return g_roomDraw.viewCurrent;
}
CInstance* Room_DrawingInstance() {
    return g_roomDraw.drawing;
}
bool Room_InGUI() {
    return g_roomDraw.inGui;
}
const CullRect& Room_CullRect() {
    return g_roomDraw.cull;
}
void Room_PortScale(float* x, float* y) {
    *x = g_roomDraw.portScaleX, *y = g_roomDraw.portScaleY;
}
RoomDrawStats& RoomDraw_Stats() {
    return g_roomDraw.stats;
}

void RoomDraw_Install() {
    GameStep_Hooks().drawRoom = Room_Draw;
}

bool RoomDraw_AppSurfaceInUse() {
    return g_roomDraw.appSurfaceInUse;
}

void RoomDraw_Reset() {
    const RoomDrawHooks hooks = g_roomDraw.hooks;
    g_roomDraw = RoomDrawProcessState();
    g_roomDraw.hooks = hooks;
    for (RoomDrawViewCacheEntry& e : g_roomDrawViewCache)
        e = RoomDrawViewCacheEntry();
    g_roomDrawFrame = 0;
}

void Room_DrawInstance(CInstance* in) {
    if (!RoomDrawIsDrawable(in)) return;
    if (RoomDrawHasEvent(in, kRoomDrawEventType, kRoomDrawEventDraw)) {
        CInstance* saved = g_roomDraw.drawing;
        g_roomDraw.drawing = in;
        Event_Perform(in, in, kRoomDrawEventType, kRoomDrawEventDraw);
        g_roomDraw.drawing = saved;
        return;
    }
    CSprite* sprite = Sprite_Get(in->spriteIndex);
    if (sprite == nullptr) return;
    if ((in->instanceFlags & INSTANCE_SIMPLE_DRAW) != 0) {
        sprite->DrawInstanceSimple(in);
    } else {
        sprite->DrawInstance(in);
    }
}

void Layer_RunScript(int32_t layerId, int32_t script, int32_t type, int32_t number) {
    if (script == -1) return;
    const CurrentEvent saved = CurrentEvent_Get();
    auto run = g_roomDraw.hooks.runScript != nullptr ? g_roomDraw.hooks.runScript : RoomDraw_RunLayerScript;
    if ((g_GameData.infoFlags & kRoomDrawScriptsOnGlobal) != 0) {
        CInstance* global = GC_GlobalAsSelf();
        if (global == nullptr) return;
        CurrentEvent_SetEvent(type, number, layerId);
        run(script, global);
        CurrentEvent_Set(saved);
        return;
    }
    CInstance* self = Layer_ScriptInstance(true);
    if (self == nullptr) return;
    CurrentEvent_SetEvent(type, number, layerId);
    // For the call the script instance stands on the layer it draws.
    const uint32_t savedFlags = self->instanceFlags;
    const int32_t savedLayer = self->layerId;
    self->instanceFlags |= INSTANCE_ON_LAYER;
    self->layerId = layerId;
    run(script, self);
    self->instanceFlags = savedFlags;
    self->layerId = savedLayer;
    CurrentEvent_Set(saved);
}

void Layer_DrawAll(const CullRect& cull) {
    RoomDrawSetCull(cull);
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    for (CRoomLayer* layer = room->layers.last; layer != nullptr;) {
        const LayerStep step(layer);
        if (!layer->visible) {
            layer = layer->prev;
            continue;
        }
        RoomDrawLayerDepth(layer);
        RoomDrawLayerShader(layer);
        Layer_RunScript(layer->id, layer->script_begin, kRoomDrawEventType, kRoomDrawEventDraw);
        for (CLayerElement* e = layer->elements.first; e != nullptr;) {
            // Deactivated instances stand at the end of the list: the rest
            // of the layer is theirs.
            if (e->kind == LAYER_ELEMENT_INSTANCE) {
                const CInstance* in = static_cast<CLayerInstanceElement*>(e)->instance;
                if (in != nullptr && (in->instanceFlags & INSTANCE_DEACTIVATED) != 0) break;
            }
            const ElementStep next(layer, e);
            switch (e->kind) {
            case LAYER_ELEMENT_BACKGROUND:
                Layer_DrawBackgroundElement(cull, layer, static_cast<CLayerBackgroundElement*>(e));
                break;
            case LAYER_ELEMENT_INSTANCE:
                Layer_DrawInstanceElement(static_cast<CLayerInstanceElement*>(e));
                break;
            case LAYER_ELEMENT_SPRITE: {
                auto* se = static_cast<CLayerSpriteElement*>(e);
                if (CSprite* sprite = Sprite_Get(se->sprite_index))
                    sprite->DrawExt(se->image_index, se->x + layer->x, se->y + layer->y, se->xscale,
                                    se->yscale, se->angle, se->blend & 0xFFFFFFu, se->alpha);
                break;
            }
            case LAYER_ELEMENT_TILEMAP:
                Tilemap_Draw(cull, layer, static_cast<CLayerTilemapElement*>(e), 0.0f, 0.0f,
                             GR_GetDrawDepth());
                break;
            case LAYER_ELEMENT_PARTICLES:
                if (g_roomDraw.hooks.drawParticleSystem != nullptr)
                    g_roomDraw.hooks.drawParticleSystem(
                        static_cast<CLayerParticleElement*>(e)->particle_system);
                break;
            case LAYER_ELEMENT_TILE:
                Layer_DrawTileElement(cull, layer, static_cast<CLayerTileElement*>(e));
                break;
            default:
                break;
            }
            e = next.Next();
        }
        Layer_RunScript(layer->id, layer->script_end, kRoomDrawEventType, kRoomDrawEventDraw);
        RoomDrawLayerShaderReset(layer);
        layer = step.Next(room);
    }
    VertexBuilder_Flush();
}

void Layer_PerformDrawEvent(const CullRect& cull, int32_t type, int32_t number) {
    RoomDrawEventPass(cull, type, number, true, false);
}

bool Layer_PerformPreDraw(const CullRect& cull, int32_t type, int32_t number, bool clear) {
    return RoomDrawEventPass(cull, type, number, false, clear);
}

void Room_DrawView(const CullRect& cull) {
    RoomDrawProfileMark mark(Profiler::DrawTheRoom);
    RoomDrawSetCull(cull);
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    uint32_t flags = 0;
    if (GR_Get3DMode() || g_GameData.version2Runtime) flags |= 2;
    if (room->show_colour) flags |= 1;
    if (flags != 0) {
        VertexBuilder_Flush();
        GR_D3D_Clear(static_cast<uint32_t>(room->colour) | 0xFF000000u, 1.0f, flags | 6);
    }
    Layer_PerformDrawEvent(cull, kRoomDrawEventType, kRoomDrawEventBegin);
    RoomDrawSetCull(cull);
    if (room->layers.first != nullptr) {
        Layer_DrawAll(cull);
    } else {
        Room_DrawLegacy(cull);
    }
    Layer_PerformDrawEvent(cull, kRoomDrawEventType, kRoomDrawEventEnd);
}

void Room_UpdateViews() {
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    if (!room->views_enabled) {
        for (int32_t i = 0; i < 8; ++i)
            Window_ClearViewMapping(i);
        g_roomDraw.portScaleX = g_roomDraw.portScaleY = 1.0f;
        return;
    }
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int32_t i = 0; i < 8; ++i) {
        RoomView& v = room->views[i];
        if (v.visible && g_GameData.version2Runtime) {
            g_roomDraw.viewCurrent = i;
            if (CCamera* camera = CameraManager::GetCamera(v.camera)) camera->FollowTarget();
            g_roomDraw.viewCurrent = 0;
        } else if (v.visible && v.object != -1) {
            if (const CInstance* in = RoomDrawFollowed(v.object)) {
                const float px = std::floor(in->x), py = std::floor(in->y);
                v.x = RoomDrawFollowAxis(v.x, v.width, px, static_cast<float>(v.hborder),
                                         static_cast<float>(room->width), static_cast<float>(v.hspeed));
                v.y = RoomDrawFollowAxis(v.y, v.height, py, static_cast<float>(v.vborder),
                                         static_cast<float>(room->height), static_cast<float>(v.vspeed));
            }
        }
        Window_ClearViewMapping(i);
        if (!v.visible) continue;
        float vx = v.x, vy = v.y, vw = v.width, vh = v.height, va = v.angle;
        if (CCamera* camera = g_GameData.version2Runtime ? CameraManager::GetCamera(v.camera) : nullptr) {
            vx = camera->viewX, vy = camera->viewY, vw = camera->viewWidth, vh = camera->viewHeight;
            va = camera->angle;
        }
        Window_SetViewMapping(i, static_cast<float>(v.port_x), static_cast<float>(v.port_y),
                              static_cast<float>(v.port_width), static_cast<float>(v.port_height), vx, vy, vw,
                              vh, va, v.surface, v.camera);
        minX = std::min(minX, static_cast<float>(v.port_x));
        minY = std::min(minY, static_cast<float>(v.port_y));
        maxX = std::max(maxX, static_cast<float>(v.port_x + v.port_width));
        maxY = std::max(maxY, static_cast<float>(v.port_y + v.port_height));
    }
    // No visible view: nothing is drawn through a port, so the scale stays 1.
    const ApplicationSurfaceState& as = Surface_Application();
    g_roomDraw.portScaleX = maxX > minX ? static_cast<float>(as.width) / (maxX - minX) : 1.0f;
    g_roomDraw.portScaleY = maxY > minY ? static_cast<float>(as.height) / (maxY - minY) : 1.0f;
}

void Room_DrawApplicationSurface(int32_t surface, float x, float y, float width, float height,
                                 bool keepAspect, bool resetStates) {
    VertexBuilder_Flush();
    if (Surface_GetTexture(surface) < 0) return;
    if (resetStates) {
        StateManager::PushState();
        static const int kRoomDrawResetStates[7] = {1, 5, 8, 12, 13, 21, 25};
        for (int s : kRoomDrawResetStates)
            StateManager::SetRenderState(s, 0);
    }
    const float sw = static_cast<float>(Surface_GetWidth(surface));
    const float sh = static_cast<float>(Surface_GetHeight(surface));
    if (keepAspect && sw > 0.0f && sh > 0.0f) {
        const float fitted = width * sh / sw;
        if (height > fitted) {
            y += (height - fitted) / 2.0f;
            height = fitted;
        } else if (height < fitted) {
            const float fittedW = height * sw / sh;
            x += (width - fittedW) / 2.0f;
            width = fittedW;
        }
    }
    Surface_DrawStretched(surface, x, y, width, height, 0xFFFFFF, 1.0f);
    VertexBuilder_Flush();
    if (resetStates) StateManager::PopState();
}

void GUI_ComputeTransform(float outMatrix[16], float outInverse[16], float* scaleX, float* scaleY,
                          float* offsetX, float* offsetY) {
    int winW, winH;
    RoomDrawWindowSize(&winW, &winH);
    const GUISettings& gui = Platform_GUISettings();
    const ApplicationSurfaceState& as = Surface_Application();
    float guiW = static_cast<float>(gui.width), guiH = static_cast<float>(gui.height);
    if (gui.width < 0 || gui.height < 0) {
        guiW = static_cast<float>(g_roomDraw.appSurfaceInUse ? as.width : winW);
        guiH = static_cast<float>(g_roomDraw.appSurfaceInUse ? as.height : winH);
    }
    float sx, sy, ox, oy;
    if (gui.maximise) {
        sx = gui.xScale, sy = gui.yScale;
        ox = -std::floor(static_cast<float>(winW) / 2.0f);
        oy = -std::floor(static_cast<float>(winH) / 2.0f);
        if (gui.xOffset != kGuiOffsetUnset) ox += gui.xOffset;
        if (gui.yOffset != kGuiOffsetUnset) oy += gui.yOffset;
    } else {
        // The displayed image is the application surface letterboxed into
        // the window when the display keeps the aspect, else the window.
        float dw = static_cast<float>(winW), dh = static_cast<float>(winH);
        if (g_roomDraw.appSurfaceInUse && Display_KeepAspect() && as.width > 0 && as.height > 0) {
            const float fitted = dw * static_cast<float>(as.height) / static_cast<float>(as.width);
            if (dh > fitted) {
                dh = fitted;
            } else {
                dw = dh * static_cast<float>(as.width) / static_cast<float>(as.height);
            }
        }
        sx = guiW > 0.0f ? dw / guiW : 1.0f;
        sy = guiH > 0.0f ? dh / guiH : 1.0f;
        ox = -std::floor(dw / 2.0f);
        oy = -std::floor(dh / 2.0f);
    }
    Matrix m;
    Matrix_SetIdentity(m);
    m.m[0] = sx, m.m[5] = sy;
    m.m[12] = ox, m.m[13] = oy, m.m[14] = 16000.0f;
    Matrix inv;
    Matrix_SetIdentity(inv);
    inv.m[0] = 1.0f / sx, inv.m[5] = 1.0f / sy;
    inv.m[12] = -(static_cast<float>(winW) / 2.0f + ox) / sx;
    inv.m[13] = -(static_cast<float>(winH) / 2.0f + oy) / sy;
    inv.m[14] = -1.0f;
    std::copy(m.m, m.m + 16, outMatrix);
    std::copy(inv.m, inv.m + 16, outInverse);
    *scaleX = sx, *scaleY = sy, *offsetX = ox, *offsetY = oy;
}

void GUI_ComputeBounds() {
    int winW, winH;
    RoomDrawWindowSize(&winW, &winH);
    float gm[16] = {}, gi[16] = {}, sx = 1.0f, sy = 1.0f, ox = 0.0f, oy = 0.0f;
    GUI_ComputeTransform(gm, gi, &sx, &sy, &ox, &oy);
    Matrix view;
    std::copy(gm, gm + 16, view.m);
    Matrix_Set(MATRIX_VIEW, view);
    const float hw = static_cast<float>(winW) / 2.0f, hh = static_cast<float>(winH) / 2.0f;
    const float left = std::floor((-hw - ox) / sx), right = std::ceil((hw - ox) / sx);
    const float top = std::floor((-hh - oy) / sy), bottom = std::ceil((hh - oy) / sy);
    GR_SetViewBounds(left, top, right - left, bottom - top, 0.0f);
    g_roomDraw.guiBounds = CullRect{left, top, right, bottom};
    RoomDrawSetCull(g_roomDraw.guiBounds);
}

void GUI_Setup() {
    int winW, winH;
    RoomDrawWindowSize(&winW, &winH);
    GR_D3D_SetViewportStored(0, 0, winW, winH);
    // Orthographic over the window with a negative height: GUI y = 0 at
    // the top of the window, as in the room views.
    Matrix projection;
    Matrix_BuildOrtho(projection, static_cast<float>(winW), -static_cast<float>(winH), 1.0f, 32000.0f);
    Matrix_Set(MATRIX_PROJECTION, projection);
    // The pointer's mapping is the pass's: a GUI size set before the next
    // pass maps nothing yet.
    float gm[16] = {}, sx = 1.0f, sy = 1.0f, ox = 0.0f, oy = 0.0f;
    GUI_ComputeTransform(gm, g_roomDraw.windowToGui, &sx, &sy, &ox, &oy);
    GUI_ComputeBounds();
}

const float* GUI_WindowToGuiMatrix() {
    return g_roomDraw.windowToGui;
}

void Room_Draw() {
    RoomDrawProfileMark mark(Profiler::DrawRoom);
    CRoomData* room = Run_Room();
    g_roomDraw.stats = RoomDrawStats();
    ++g_roomDrawFrame;
    int winW, winH;
    RoomDrawWindowSize(&winW, &winH);
    RoomDrawPrepareApplicationSurface(winW, winH);
    const bool inUse = g_roomDraw.appSurfaceInUse;
    const ApplicationSurfaceState& as = Surface_Application();
    const bool v2 = g_GameData.version2Runtime;

    const bool saved3D = GR_Get3DMode();
    if (v2) GR_Set3DMode(false);
    GR_D3D_SetViewportStored(0, 0, winW, winH);
    const CullRect window = RoomDrawRect(0.0f, 0.0f, static_cast<float>(winW), static_cast<float>(winH));
    RoomDrawSetView(v2 ? CameraManager::GetCamera(Camera_GetDefault()) : nullptr, 0.0f, 0.0f,
                    static_cast<float>(winW), static_cast<float>(winH), 0.0f);
    g_roomDraw.portScaleX = g_roomDraw.portScaleY = 1.0f;

    const bool clearFlag = room != nullptr && room->clear_display && inUse;
    const bool preCleared = Layer_PerformPreDraw(window, kRoomDrawEventType, kRoomDrawEventPre, clearFlag);
    const bool clearPending = clearFlag && !preCleared;
    GR_Set3DMode(saved3D);

    const int32_t baseDepth = Surface_StackDepth();
    if (inUse) Surface_SetTarget(0, as.id);
    Room_UpdateViews();
    if (room != nullptr && room->layers.first == nullptr) room->SortTiles();
    if (room != nullptr) RoomDrawViews(room);
    if (inUse && Surface_StackDepth() > 0) Surface_ResetTarget();

    GR_Set3DMode(false);
    GR_D3D_SetViewportStored(0, 0, winW, winH);
    GR_SetViewArea(0.0f, 0.0f, static_cast<float>(winW), static_cast<float>(winH), 0.0f);
    const float savedPortX = g_roomDraw.portScaleX, savedPortY = g_roomDraw.portScaleY;
    g_roomDraw.portScaleX = g_roomDraw.portScaleY = 1.0f;
    if (clearPending) RoomDrawClearWindow();
    Layer_PerformDrawEvent(window, kRoomDrawEventType, kRoomDrawEventPost);

    if (Surface_StackDepth() > baseDepth) {
        Error_Report("Unbalanced surface stack. You MUST use surface_reset_target() for each set.", false);
        // The targets left set are taken down, or every later frame would
        // draw into the game's surface and never reach the window; the 3-D
        // mode and view_current come back as at the end of every pass, or
        // the next frame would keep the mode this one turned off and read
        // a view's index outside the views.
        while (Surface_StackDepth() > baseDepth && Surface_ResetTarget()) {
        }
        GR_Set3DMode(saved3D);
        g_roomDraw.viewCurrent = 0;
        return;
    }

    g_roomDraw.portScaleX = savedPortX, g_roomDraw.portScaleY = savedPortY;
    if (v2) GR_SetDrawDepth(0.0f);
    if (Platform_AppSurfaceFlags().drawEnabled && inUse) {
        Room_DrawApplicationSurface(as.id, 0.0f, 0.0f, static_cast<float>(winW), static_cast<float>(winH),
                                    Display_KeepAspect(), true);
    }
    GR_Set3DMode(false);
    // The old runtime's room draw leaves the depth of its last pass (the
    // foregrounds' -13000); the GUI starts at 0 in both runtimes.
    if (!v2) GR_SetDrawDepth(0.0f);

    g_roomDraw.inGui = true;
    GUI_Setup();
    // Each event culls to the GUI bounds as they stand as it starts: a GUI
    // size set in an event before it has recomputed them.
    CullRect gui = g_roomDraw.guiBounds;
    Layer_PerformDrawEvent(gui, kRoomDrawEventType, kRoomDrawEventGuiBegin);
    gui = g_roomDraw.guiBounds;
    Layer_PerformDrawEvent(gui, kRoomDrawEventType, kRoomDrawEventGui);
    gui = g_roomDraw.guiBounds;
    Layer_PerformDrawEvent(gui, kRoomDrawEventType, kRoomDrawEventGuiEnd);
    g_roomDraw.inGui = false;
    g_roomDraw.stats.guiDrawn = true;

    RoomDrawCursor(winW, winH);
    VertexBuilder_Flush();
    GR_Set3DMode(saved3D);
    g_roomDraw.viewCurrent = 0;
}
