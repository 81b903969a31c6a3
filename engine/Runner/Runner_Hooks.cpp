// The hooks the areas publish for one another, filled in one place at
// start-up: each area asks another through a table of function pointers so
// neither needs the other's headers, and this file is the one that knows
// both. Fields an area fills for itself (in its own registrar) are left to
// it; the declarations say which fields may stay empty and why.
#include "engine/Runner/StartUp.h"

#include <cstdint>
#include <cstring>

#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Debug/DebugOverlay_Render.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Function/Function_Action.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Function_Game.h"
#include "engine/Graphics/Background_Class.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/Graphics_Shapes.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/IO/IO_Gesture.h"
#include "engine/Function/Tavi_Functions.h"
#include "engine/IO/IO_VirtualButtons.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Motion/MotionPlanning.h"
#include "engine/Option/Option_Main.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Run/GameStep.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/Sound/Legacy_Sound.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "platform/Window.h"
#include "engine/ScriptObjects/KKObjectBase.h"
#include "engine/Runner/RunnerProcess.h"

namespace {

// --- the game step ----------------------------------------------------------------

// A game set to pause in the background stops its step while another
// window has the focus (the null window of a head-less run always has it).
bool PausedWhileInactive() {
    return g_Options.pauseInBackground && Window_State().handle != nullptr && !Window_State().focus;
}

// --- rooms and the window -----------------------------------------------------------

// Without a window (no start-up made one) there is nothing to size.
void ResizeWindowForRoom(int32_t width, int32_t height) {
    if (Window_State().handle == nullptr) return;
    Window_SetSize(width, height);
}

// A display that cannot say its size limits nothing.
void DisplaySize(int32_t* width, int32_t* height) {
    *width = Display_GetWidth() > 0 ? Display_GetWidth() : INT32_MAX;
    *height = Display_GetHeight() > 0 ? Display_GetHeight() : INT32_MAX;
}

void RequestedWindowSize(int32_t* width, int32_t* height) {
    *width = Window_GetRequestedWidth();
    *height = Window_GetRequestedHeight();
}

bool BackgroundSize(int32_t background, int32_t* width, int32_t* height) {
    CBackground* b = Background_Get(background);
    if (b == nullptr) return false;
    *width = b->GetWidth();
    *height = b->GetHeight();
    return true;
}

bool SpriteFrames(int32_t sprite, int32_t* frames) {
    CSprite* s = Sprite_Get(sprite);
    if (s == nullptr) return false;
    *frames = s->kind == SPRITE_SKELETON ? 1 : s->frameCount;
    return true;
}

bool CameraMatrices(int32_t id, float viewProjection[16], float inverse[16]) {
    CCamera* c = CameraManager::GetCamera(id);
    if (c == nullptr) return false;
    if (c->NeedsUpdate()) c->Rebuild();
    std::memcpy(viewProjection, c->GetViewProjMat().m, sizeof(float) * 16);
    std::memcpy(inverse, c->GetInverseViewProjMat().m, sizeof(float) * 16);
    return true;
}

// Alt+F4 in a game another game started ends that game (its end scripts
// run) instead of closing the window.
bool EndChainedGame() {
    if (!g_Runner.chainedGame) return false;
    Game_End(0, nullptr);
    return true;
}

// Window pixels to GUI coordinates, as the last GUI pass computed them.
const float* WindowToGuiMatrix() {
    return GUI_WindowToGuiMatrix();
}

// The GUI size the game set (-1 when it set none).
void GuiSize(int32_t* width, int32_t* height) {
    const GUISettings& gui = Platform_GUISettings();
    *width = gui.width;
    *height = gui.height;
}

bool FullscreenKeyAllowed() {
    return g_Options.fullScreenKey;
}

// --- drawing ------------------------------------------------------------------------

void FillGridCell(float x1, float y1, float x2, float y2, uint32_t colour) {
    Draw_RectangleColour(x1, y1, x2, y2, colour, colour, colour, colour, false);
}

// --- gesture event maps -------------------------------------------------------------

// The maps are the data structures' own, made and destroyed under their
// lock, so game code reads them with the ds_map built-ins.
int32_t GestureMapCreate() {
    DsMutexGuard lock(DsMutex());
    return DsMap_CreateEmpty();
}

void GestureMapAdd(int32_t map, const char* key, double value) {
    DsMutexGuard lock(DsMutex());
    DsMap_AddReal(map, key, value);
}

void GestureMapDestroy(int32_t map) {
    DsMutexGuard lock(DsMutex());
    DsMap_Destroy(map);
}

uint64_t GestureMapSerial(int32_t map) {
    return DsMap_Serial(map);
}

float DpiX() {
    float x = 96.0f, y = 96.0f;
    HostWindow_DisplayDpi(x, y);
    return x;
}

float DpiY() {
    float x = 96.0f, y = 96.0f;
    HostWindow_DisplayDpi(x, y);
    return y;
}

// --- the object runtime's conversions -------------------------------------------------

uint32_t* ObjectPrintStamp(KKObjectBase* obj) {
    return &obj->printStamp;
}

bool ObjectCallToString(KKObjectBase* obj, ScriptValue* result) {
    ScriptValue method;
    JS_GetProperty(obj, &method, "toString");
    bool called = false;
    if (JS_IsCallable(&method)) called = JS_Call(obj, result, method.obj, 0, nullptr) == JS_DONE;
    ScriptValue_Free(&method);
    return called;
}

// --- the error path and the debugger ---------------------------------------------------

bool DebuggerAttached() {
    return Debug_IsConnected();
}

// The report waits for the debugger as its pending error while the game
// stays in the debugger's pause loop; it is gone when the game goes on.
void PauseInDebugger(const char* text) {
    DebugLink& link = Debug_Link();
    link.pendingError = text != nullptr ? text : "";
    Debug_PauseLoop();
    link.pendingError.clear();
}

void EndGameAfterError() {
    Game_End(0, nullptr);
}

int32_t FindFont(const char* name) {
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < Font_Count(); ++i)
        if (Font_Exists(i) && std::strcmp(Font_GetName(i), name) == 0) return i;
    return -1;
}

} // namespace

void Runner_ConnectHooks() {
    // Layer begin and end scripts run through the script manager.
    RoomDraw_Hooks().runScript = RoomDraw_RunLayerScript;
    GameStepHooks& step = GameStep_Hooks();
    step.applyRenderStates = StateManager::ApplyAll;
    step.pausedInactive = PausedWhileInactive;

    RoomLifeHooks& life = Room_LifeHooks();
    life.resizeWindow = ResizeWindowForRoom;
    life.displaySize = DisplaySize;
    life.requestedWindowSize = RequestedWindowSize;
    life.releaseVirtualKeys = IO_ClearVirtualButtons;
    Room_Hooks().backgroundSize = BackgroundSize;
    Layer_ResourceHooks().spriteFrames = SpriteFrames;

    WindowMappingHooks& window = Window_MappingHooks();
    window.camera = CameraMatrices;
    window.endChainedGame = EndChainedGame;
    window.fullscreenSwitchAllowed = FullscreenKeyAllowed;

    Action_DrawHooks().healthbar = Draw_Healthbar;
    MotionPlanning_Hooks().fillRectangle = FillGridCell;
    VirtualButtonHooks& buttons = IO_VirtualButtonHooks();
    buttons.windowToGui = WindowToGuiMatrix;
    buttons.drawTriangles = DebugOverlay_DrawWindowTriangles;
    buttons.guiSize = GuiSize;

    GestureMapHooks& maps = Gesture_MapHooks();
    maps.create = GestureMapCreate;
    maps.addReal = GestureMapAdd;
    maps.destroy = GestureMapDestroy;
    maps.serial = GestureMapSerial;
    GestureHooks& gestures = Gesture_Hooks();
    gestures.dpiX = DpiX;
    gestures.dpiY = DpiY;

    ObjectConversionHooks conversions = Conversions_ObjectHooks();
    conversions.toNumber = F_JS_ToNumber;
    conversions.printStamp = ObjectPrintStamp;
    conversions.callToString = ObjectCallToString;
    Conversions_SetObjectHooks(conversions);

    ErrorHooks& error = Error_Hooks();
    error.debuggerConnected = DebuggerAttached;
    error.debuggerPause = PauseInDebugger;
    error.gameEnd = EndGameAfterError;

    // Asset look-ups in the constant table's order: legacy sound 1, audio
    // sound 3, background 4, font 6 and shader 10 (the others are entered
    // with the data file's names).
    ConstantTableHooks& constants = ConstantTable_Hooks();
    constants.findAsset[1] = Sound_FindByName;
    constants.findAsset[3] = Audio_FindSoundByName;
    constants.findAsset[4] = Background_Find;
    constants.findAsset[6] = FindFont;
    constants.findAsset[10] = Shader_FindByName;
}
