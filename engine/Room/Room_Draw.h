// The room renderer: once per frame it draws the running room into the
// application surface through each visible view (Pre-Draw, Draw Begin, the
// layers deepest first with their begin and end scripts, Draw End,
// Post-Draw), copies the application surface into the window, and draws
// the GUI layer and the cursor on top.
//
// Orientation: every 2-D view this renderer sets up maps room y = 0 to the
// top edge of the view (and of the window). The look-at of a 2-D view uses
// up (0, 1, 0), which under the device's clip convention (clip y = +1 at
// the top) would put room y = 0 at the bottom; the orthographic projection
// is therefore built with a negative height (GR_SetViewArea, surfaces) or
// followed by a y flip (cameras), so y grows downwards as in every game.
//
// What must stay true: layers are drawn from the greatest depth to the
// least, each inside its begin and end script; an element of a deactivated
// instance ends its layer's element walk; an unbalanced surface stack after
// Post-Draw is reported and that frame gets no application-surface copy, no
// GUI and no cursor. Main thread only.
#pragma once

#include <cstdint>

class CCamera;
class CInstance;
class CRoomData;
struct CRoomLayer;
struct CLayerBackgroundElement;
struct CLayerInstanceElement;
struct CLayerTilemapElement;
struct CLayerTileElement;
struct TPageEntry;

// What the renderer needs of a tile set (a background resource): the
// backgrounds area fills it in. `entry` is the tile set's texture-page
// entry (null when `texture` is a whole texture-table texture).
struct TilesetDrawInfo {
    int32_t texture = -1;
    TPageEntry* entry = nullptr;
    int32_t tileWidth = 0, tileHeight = 0;
    int32_t border = 0;
    int32_t columns = 1;
    int32_t framesPerTile = 1;
    // tileCount x framesPerTile entries: the tile drawn for each tile
    // index and animation frame (null: the index itself).
    const int32_t* frames = nullptr;
    int32_t frameCount = 0;
};

// Services of areas that live elsewhere. Unset hooks are skipped.
struct RoomDrawHooks {
    // The tile set's drawing description; false when there is none.
    bool (*tileset)(int32_t tileset, TilesetDrawInfo* out) = nullptr;
    // Draws one particle system at the current draw depth (the particle
    // area's entry point for systems that stand on a layer).
    void (*drawParticleSystem)(int32_t system) = nullptr;
    // Runs a layer's begin or end script as `self`: the script manager's
    // run (RoomDraw_RunLayerScript), installed at start-up; a caller may put
    // its own to watch the order.
    void (*runScript)(int32_t script, CInstance* self) = nullptr;
    // Watches the draw of a room without layers: called just before each
    // background slot ('b', slot), depth-merge item ('i' instance id, 'p'
    // particles, 't' tile id) and foreground slot ('f', slot) is drawn,
    // with the draw depth it gets; only a watcher of the draw order (the
    // draw-order tests) sets it, as the program has nothing that watches.
    // Optional: unset, the draw calls nothing.
    void (*watchLegacy)(char kind, int32_t id, float depth) = nullptr;
};
RoomDrawHooks& RoomDraw_Hooks();
// A layer script run by the script manager (Script_Run), its result freed.
void RoomDraw_RunLayerScript(int32_t script, CInstance* self);

// The cull rectangle: the room area the current view shows.
struct CullRect {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

// The frame's whole draw pass (the game step's draw hook).
void Room_Draw();
void Room_DrawView(const CullRect& cull);
void Room_UpdateViews();
void Layer_DrawAll(const CullRect& cull);
void Layer_PerformDrawEvent(const CullRect& cull, int32_t type, int32_t number);
// Answers whether it cleared the window.
bool Layer_PerformPreDraw(const CullRect& cull, int32_t type, int32_t number, bool clear);
void Layer_RunScript(int32_t layerId, int32_t script, int32_t type, int32_t number);
// Rooms without layers: the visible background slots, the depth merge that
// fits what the room holds, then the foreground slots.
void Room_DrawLegacy(const CullRect& cull);
// The depth merges, deepest first: instances, legacy tiles (sorted) and
// automatically drawn particle systems, at equal depth the instance, then
// the particles, then the tile; instances and particles only (particles
// first only when strictly deeper); instances alone.
void Room_DrawLegacyAll(const CullRect& cull);
void Room_DrawLegacyInstancesParticles(const CullRect& cull);
void Room_DrawLegacyInstances(const CullRect& cull);
void Layer_DrawBackgroundElement(const CullRect& cull, CRoomLayer* layer, CLayerBackgroundElement* element);
void Layer_DrawInstanceElement(CLayerInstanceElement* element);
void Layer_DrawTileElement(const CullRect& cull, CRoomLayer* layer, CLayerTileElement* element);
// With a layer: the tilemap at its own and the layer's offset; without one
// (draw_tilemap): at (x, y) and the given depth.
void Tilemap_Draw(const CullRect& cull, CRoomLayer* layer, CLayerTilemapElement* tilemap, float x, float y,
                  float depth);
// One tile (draw_tile): the cell word at (x, y).
void Tilemap_DrawTile(int32_t tileset, uint32_t cell, int32_t frame, float x, float y, float depth);
// Draws an instance as the room does: its Draw event, else its sprite.
void Room_DrawInstance(CInstance* instance);
void Room_DrawApplicationSurface(int32_t surface, float x, float y, float width, float height,
                                 bool keepAspect, bool resetStates);

// The GUI pass's set-up: viewport and view over the window, the
// window-to-GUI matrix, then the GUI bounds.
void GUI_Setup();
// The GUI transform of the settings as they stand made the view, and the
// GUI rectangle the window shows the cull rectangle; the GUI settings call
// it at once while the GUI pass runs (Room_InGUI).
void GUI_ComputeBounds();
// Window pixels to GUI coordinates (16 floats), as the last GUI pass
// computed them; identity before the first. The pointer's GUI position,
// the virtual buttons and the gestures read it.
const float* GUI_WindowToGuiMatrix();
void GUI_ComputeTransform(float outMatrix[16], float outInverse[16], float* scaleX, float* scaleY,
                          float* offsetX, float* offsetY);

// State read by the built-in variables and the draw built-ins.
int32_t Room_ViewCurrent();
CInstance* Room_DrawingInstance();
bool Room_InGUI();
const CullRect& Room_CullRect();
void Room_PortScale(float* x, float* y);
// Whether the frame drawn last drew through the application surface (it was
// switched on and could be made): what the window mapping scales by until
// the next frame is drawn, whatever a script switches meanwhile.
bool RoomDraw_AppSurfaceInUse();

// Counters of the last Room_Draw (tests, the debug overlay).
struct RoomDrawStats {
    uint32_t tilesDrawn = 0;
    uint32_t viewsDrawn = 0;
    bool guiDrawn = false;
};
RoomDrawStats& RoomDraw_Stats();

// Installs the renderer as the game step's draw hook.
void RoomDraw_Install();
// Back to process start (tests and the restartable outer loop).
void RoomDraw_Reset();

// A camera set up to show the 2-D view rectangle (x, y, width, height,
// angle): its matrices come from the view-camera cache when it holds that
// rectangle, else are built and stored there; the camera becomes the
// active camera. Nothing without a camera.
void Camera_SetView(float x, float y, float width, float height, float angle, CCamera* camera);
// Camera_SetView with the default camera (a surface made render target 0).
void Camera_SetDefaultView(float x, float y, float width, float height, float angle);
