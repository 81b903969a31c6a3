// Surfaces and the render-target stack.
#include "engine/Graphics/Graphics_Surface.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/Room/Room_Runner.h"

namespace {

// Draws can be sent to off-screen images instead of the screen, and this code owns those images:
// an id-keyed table maps each surface to a texture and a size. SurfaceMake fills the table, and
// Surface_SetTarget makes a surface the drawing target after saving the current viewport, view,
// matrices and targets on a stack that Surface_ResetTarget unwinds in reverse order. Both share
// g_surfaces, so each successful set of slot 0 needs one reset. Queued vertices are flushed before
// targets or textures change, so they land where they were meant to. The script built-ins at the
// end check ids and arguments, then call these functions.
struct SurfaceStackEntry {
    int32_t viewport[4] = {};
    // In order: x, y, width, height and angle, the same order Camera_SetView and GR_SetViewArea
    // take them back in.
    float view[5] = {};
    // Kept beside the plain view because a script may have set matrices that the five view numbers
    // alone can't rebuild.
    Matrix viewMatrix, projMatrix;
    bool noCull = false;
    // The targets that stood before the push, with -1 for an empty slot. Surface_ResetTarget
    // compares these with the current ones to decide whether the device has to change at all.
    int32_t targets[4] = {-1, -1, -1, -1};
};

// The surface table keeps the order of a table of 128 buckets keyed by id
// & 127 that appends to its bucket: bucket by bucket, and in a bucket by
// id, as ids only grow. The debugger lists the surfaces in this order.
struct SurfaceTableOrder {
    bool operator()(int32_t a, int32_t b) const {
        // Ids 1, 2 and 129 sort as 1, 129, 2: 129 & 127 is 1, so 129 shares a bucket with 1 and
        // comes before bucket 2.
        const int32_t bucketA = a & 127, bucketB = b & 127;
        return bucketA != bucketB ? bucketA < bucketB : a < b;
    }
};

struct SurfaceState {
    std::map<int32_t, SurfaceRecord, SurfaceTableOrder> table;
    // Where the search for a free id starts. It moves past each id handed out, even if making that
    // surface then fails, and goes back to 0 in Surface_ResetAll.
    int32_t nextId = 0;
    // Surface ids bound now, by slot. As -1 marks an empty slot, a lookup of id -1 here would
    // match one; callers must rule out negative ids first.
    int32_t targets[4] = {-1, -1, -1, -1};
    // Entries in use in the stack; the top one is stack[count - 1]. It counts pushes of slot 0, as
    // the other slots push nothing.
    int32_t count = 0;
    SurfaceStackEntry stack[kSurfaceStackSize];
    bool depthDisabled = false;
    // Id, size and pending resize of the application surface. Its size is held here as well as in
    // its table record, so code that changes one has to change the other.
    ApplicationSurfaceState app;
};
SurfaceState g_surfaces;

constexpr const char* kSurfaceMissing = "Trying to use non-existing surface.";

// Takes a null record, so the result of Surface_Get can be passed straight in and callers need one
// null check for both a missing surface and a missing texture.
GRTexture* SurfaceTextureObject(const SurfaceRecord* r) {
    return r != nullptr ? Texture_GetTexture(r->texture) : nullptr;
}

// The surface log lines: on the runner console, and queued for the
// debugger, under the version-2 runtime unless the runner is quiet (the
// header's debugger-off byte).
void SurfaceLog(const char* format, int32_t a, int32_t b, int32_t c) {
    if (!Graphics_Version2Runtime() || g_GameHeader.debuggerOff) return;
    char line[128];
    // Formats with fewer than three fields are fine, since surplus arguments are ignored; a line
    // too long for the buffer is cut, not overrun.
    std::snprintf(line, sizeof line, format, a, b, c);
    // The finished line goes through "%s", so a percent sign in it is not read as a format again.
    g_ReleaseConsole->Output("%s\n", line);
    Debug_AddMessage(4, "%s", line);
}

// Makes a new surface when id is negative, or gives an existing surface a new texture when it is
// not. Returns the id, or -1 on failure.
int32_t SurfaceMake(int32_t width, int32_t height, int32_t id, bool extra, int32_t formatKind) {
    if (id < 0) {
        id = g_surfaces.nextId;
        // Skips ids still in the table. With nextId at 5 and surfaces 5 and 6 present, the new id
        // is 7 and nextId becomes 8.
        while (g_surfaces.table.count(id) != 0)
            ++id;
        g_surfaces.nextId = id + 1;
        // The indexing creates the record, so the id is taken before the texture exists; the
        // failure path below has to erase it again.
        g_surfaces.table[id].id = id;
    } else if (g_surfaces.table.count(id) == 0) {
        // A caller can remake a surface under its id but can't choose the id of a new one.
        return -1;
    }
    SurfaceRecord& r = g_surfaces.table[id];
    // A size the device cannot make fails as its texture creation would.
    const bool makeable = width > 0 && height > 0 && width <= Texture_GetMaxSize() && height <= Texture_GetMaxSize();
    const int32_t texture =
        makeable ? Texture_CreateRenderTarget(width, height, true, extra, formatKind) : -1;
    // On failure the record goes too, also for a surface being remade: after a failed
    // Surface_Resize the id no longer exists. The application surface's size falls to 1 by 1
    // rather than 0, so code dividing by it still works.
    if (texture < 0) {
        if (id == g_surfaces.app.id) g_surfaces.app.width = g_surfaces.app.height = 1;
        g_surfaces.table.erase(id);
        return -1;
    }
    // Made again under its own id: the old texture goes.
    if (r.texture >= 0) {
        // The device must let go of the texture as a target before it is freed.
        GR_D3D_UnbindRenderTarget(Texture_GetTexture(r.texture));
        Texture_Free(r.texture);
    }
    r.texture = texture;
    r.width = width;
    r.height = height;
    // Keeps the second copy of the application surface's size in step with its record.
    if (id == g_surfaces.app.id) {
        g_surfaces.app.width = width;
        g_surfaces.app.height = height;
    }
    return id;
}

} // namespace

// --- table --------------------------------------------------------------------------------------

int32_t Surface_Create(int32_t width, int32_t height, int32_t id) {
    // Format kind 0 and no extra flag make the plain surface; Surface_CreateSpecial passes the
    // flag and the script's own kind.
    return SurfaceMake(width, height, id, false, 0);
}
int32_t Surface_CreateSpecial(int32_t width, int32_t height, int32_t id, int32_t formatKind) {
    return SurfaceMake(width, height, id, true, formatKind);
}
// The pointer stays good while other surfaces are added or removed, as map nodes don't move, but
// not after this surface is erased. Null for an unknown id.
SurfaceRecord* Surface_Get(int32_t id) {
    auto it = g_surfaces.table.find(id);
    return it != g_surfaces.table.end() ? &it->second : nullptr;
}
std::vector<int32_t> Surface_Ids() {
    std::vector<int32_t> ids;
    ids.reserve(g_surfaces.table.size());
    // Ids come out in the table's bucket order, not in rising order.
    for (const auto& entry : g_surfaces.table)
        ids.push_back(entry.first);
    return ids;
}

bool Surface_Exists(int32_t id) {
    return Surface_Get(id) != nullptr;
}
int32_t Surface_GetWidth(int32_t id) {
    // The application surface answers from its own state, even when it has no table record. Any
    // other unknown id gives -1.
    if (id == g_surfaces.app.id) return g_surfaces.app.width;
    const SurfaceRecord* r = Surface_Get(id);
    return r != nullptr ? r->width : -1;
}
int32_t Surface_GetHeight(int32_t id) {
    if (id == g_surfaces.app.id) return g_surfaces.app.height;
    const SurfaceRecord* r = Surface_Get(id);
    return r != nullptr ? r->height : -1;
}
int32_t Surface_GetTexture(int32_t id) {
    const SurfaceRecord* r = Surface_Get(id);
    return r != nullptr ? r->texture : -1;
}

// Frees the texture but leaves the record, so the id stays known with texture -1. Surface_Free
// erases the record afterwards, and Surface_InvalidateTexture keeps it for a remake.
void Surface_DropTexture(int32_t id) {
    SurfaceRecord* r = Surface_Get(id);
    if (r == nullptr) return;
    for (int32_t t : g_surfaces.targets)
        if (t == id) {
            // A surface that is a current target is first taken off by popping one stack entry.
            // The pop rewrites the array being walked, so the loop has to stop right after it.
            Surface_ResetTarget();
            break;
        }
    if (r->texture >= 0) {
        GR_D3D_UnbindRenderTarget(Texture_GetTexture(r->texture));
        Texture_Free(r->texture);
    }
    r->texture = -1;
}

bool Surface_InvalidateTexture(int32_t id) {
    SurfaceRecord* r = Surface_Get(id);
    if (r == nullptr) return false;
    // Vertices already queued may still sample this texture, so they are drawn before it goes.
    VertexBuilder_Flush();
    Surface_DropTexture(id);
    // Size 0 marks a surface with nothing in it: Surface_DrawStretched then draws nothing instead
    // of dividing by 0. The application surface's own copy gets 1 by 1.
    r->width = r->height = 0;
    if (id == g_surfaces.app.id) g_surfaces.app.width = g_surfaces.app.height = 1;
    return true;
}

void Surface_Free(int32_t id, bool force) {
    // The application surface stays unless the caller forces it; the script built-in doesn't.
    if (id == g_surfaces.app.id && !force) return;
    if (!Surface_Exists(id)) return;
    VertexBuilder_Flush();
    Surface_DropTexture(id);
    g_surfaces.table.erase(id);
}

// Looks at the current targets and at those saved in the stack, since a saved surface becomes the
// target again on a later reset. Pass no negative id: empty slots hold -1 and would match.
bool Surface_IsTargetInUse(int32_t id) {
    for (int32_t t : g_surfaces.targets)
        if (t == id) return true;
    for (int32_t i = 0; i < g_surfaces.count; ++i)
        for (int32_t t : g_surfaces.stack[i].targets)
            if (t == id) return true;
    return false;
}

bool Surface_Resize(int32_t id, int32_t width, int32_t height) {
    // Must come before the invalidation, which would free a texture that is bound or that a later
    // reset would bind again.
    if (Surface_IsTargetInUse(id)) {
        VM_Error("Surface in use via surface_set_target(). It can not be resized until it has been removed from "
                 "the surface stack.");
        return false;
    }
    // Frees the old texture but keeps the record, which Surface_Create needs: it refuses an id
    // that isn't in the table. The old pixels are not carried over.
    Surface_InvalidateTexture(id);
    return Surface_Create(width, height, id) >= 0;
}

void Surface_DropAll() {
    // Unbinds and frees texture by texture, leaving the records in place until the loop is done,
    // because erasing inside it would break the iteration.
    for (auto& [id, r] : g_surfaces.table) {
        for (int32_t t : g_surfaces.targets)
            if (t == id) {
                Surface_ResetTarget();
                break;
            }
        if (r.texture >= 0) {
            GR_D3D_UnbindRenderTarget(Texture_GetTexture(r.texture));
            Texture_Free(r.texture);
        }
        r.texture = -1;
    }
    // nextId is left alone, so surfaces made later don't reuse the ids dropped here.
    g_surfaces.table.clear();
    g_surfaces.app.id = kApplicationSurfaceNone;
}

// Resets the bookkeeping alone: no texture is unbound or freed, and numbering starts again at 0.
// Surface_DropAll is the one that frees textures.
void Surface_ResetAll() {
    g_surfaces.table.clear();
    g_surfaces.nextId = 0;
    for (int32_t& t : g_surfaces.targets)
        t = -1;
    g_surfaces.count = 0;
    g_surfaces.depthDisabled = false;
    g_surfaces.app = ApplicationSurfaceState{};
}

ApplicationSurfaceState& Surface_Application() {
    return g_surfaces.app;
}
void Surface_SetDepthDisabled(bool disabled) {
    g_surfaces.depthDisabled = disabled;
}
bool Surface_GetDepthDisabled() {
    return g_surfaces.depthDisabled;
}

std::vector<uint8_t> Surface_ReadPixelsOrNothing(int32_t id, int32_t x, int32_t y, int32_t width,
                                                 int32_t height) {
    const SurfaceRecord* r = Surface_Get(id);
    GRTexture* t = SurfaceTextureObject(r);
    // An empty result means no texture, no device or an empty rectangle, and nothing is logged for
    // it.
    if (t == nullptr || !GR_D3D_Device() || width <= 0 || height <= 0) return {};
    // Draws still waiting in the vertex queue may be aimed at this surface; without the flush the
    // read would miss them.
    VertexBuilder_Flush();
    // The sums are made in 64 bits, as x = 2147483647 with width 1 would overflow 32. A rectangle
    // outside the texture is logged, but the read still goes ahead.
    if (x < 0 || y < 0 || int64_t{x} + width > t->width || int64_t{y} + height > t->height)
        g_ReleaseConsole->Output("Trying to grab data from outside surface bounds: x = %d, y = %d, w = %d, h = %d\n",
                                 x, y, width, height);
    return GR_D3D_ReadTexturePixels(t, x, y, width, height);
}

std::vector<uint8_t> Surface_ReadPixels(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Checked here as well, because the zero fill below needs a positive size.
    if (Surface_Get(id) == nullptr || !GR_D3D_Device() || width <= 0 || height <= 0) return {};
    // No surface has a side past the largest image: a part wider or taller
    // than that reads nothing, where its block of bytes (a script's
    // surface_save_part of 2^31 pixels a side) passed what a vector holds
    // and ended the program.
    if (width > kImageMaxSide || height > kImageMaxSide) return {};
    std::vector<uint8_t> pixels = Surface_ReadPixelsOrNothing(id, x, y, width, height);
    // When the surface has a texture but the read gave nothing, the caller gets zeros, four bytes
    // a pixel: 400 bytes for 10 by 10. An empty result therefore keeps meaning that there was no
    // surface to read.
    if (pixels.empty() && SurfaceTextureObject(Surface_Get(id)) != nullptr)
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return pixels;
}

namespace {

bool SurfaceBufferRead(int32_t id, uint8_t* pixels) {
    const SurfaceRecord* r = Surface_Get(id);
    if (r == nullptr) return false;
    // Reads the whole surface at its recorded size. The caller's block must have room for four
    // bytes a pixel of it, as the copy below has no length to check against.
    const std::vector<uint8_t> all = Surface_ReadPixels(id, 0, 0, r->width, r->height);
    if (all.empty()) return false;
    std::memcpy(pixels, all.data(), all.size());
    return true;
}

bool SurfaceBufferWrite(int32_t id, const uint8_t* pixels) {
    const SurfaceRecord* r = Surface_Get(id);
    GRTexture* t = SurfaceTextureObject(r);
    if (t == nullptr || !GR_D3D_Device()) return false;
    // Overwrites the whole surface from its top left corner, so the caller's block must cover the
    // recorded width and height.
    GR_D3D_WriteTexturePixels(pixels, t, 0, 0, r->width, r->height);
    return true;
}

} // namespace

void Surface_LendPixelsToBuffers() {
    // The buffer code gets these functions as a table and so reaches surfaces by id, without
    // touching the records.
    Buffer_SetSurfaceAccess(
        BufferSurfaceAccess{Surface_Exists, Surface_GetWidth, Surface_GetHeight, SurfaceBufferRead, SurfaceBufferWrite});
}

// --- targets --------------------------------------------------------------------------------------

bool Surface_SetTarget(int32_t slot, int32_t id) {
    // The cast turns a negative slot into a huge number, so one comparison refuses both -1 and 4.
    if (static_cast<uint32_t>(slot) > 3) return false;
    if (id != g_surfaces.targets[slot]) {
        if (!GR_D3D_Device()) return false;
        // What is queued so far belongs to the old target. When the same surface is set again
        // there is nothing to separate and the queue can go on growing.
        VertexBuilder_Flush();
    }
    SurfaceRecord* r = Surface_Get(id);
    if (r == nullptr) {
        VM_Error("Trying to set a surface target that does not exist.");
        return false;
    }
    GRTexture* texture = SurfaceTextureObject(r);
    if (texture == nullptr) return false;
    // Tested for the extra slots too, though they don't use an entry.
    if (g_surfaces.count >= kSurfaceStackSize) {
        VM_Error(
            "Surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
        return false;
    }
    // Slots 1 to 3 take no stack entry and leave the view alone. They are undone by the next
    // reset, which restores all four slots from the entry that slot 0 pushed.
    if (slot != 0) {
        if (id == g_surfaces.targets[slot]) return true;
        g_surfaces.targets[slot] = id;
        return GR_D3D_SetRenderTarget(slot, texture);
    }
    SurfaceStackEntry& e = g_surfaces.stack[g_surfaces.count];
    GR_GetViewportStored(&e.viewport[0], &e.viewport[1], &e.viewport[2], &e.viewport[3]);
    // With the version-2 runtime the active camera is the source of the view; without a camera, or
    // under the older runtime, the graphics layer's own values are saved.
    CCamera* camera = Graphics_Version2Runtime() ? CameraManager::GetActiveCamera() : nullptr;
    if (camera != nullptr) {
        e.view[0] = camera->viewX, e.view[1] = camera->viewY, e.view[2] = camera->viewWidth;
        e.view[3] = camera->viewHeight, e.view[4] = camera->angle;
        e.viewMatrix = camera->GetViewMat();
        e.projMatrix = camera->GetProjMat();
    } else {
        GR_GetViewArea(&e.view[0], &e.view[1], &e.view[2], &e.view[3], &e.view[4]);
        Matrix_Get(MATRIX_VIEW, e.viewMatrix);
        Matrix_Get(MATRIX_PROJECTION, e.projMatrix);
    }
    e.noCull = GR_GetSpriteNoCull();
    // Copied before slot 0 changes, so the entry describes the state to return to.
    std::memcpy(e.targets, g_surfaces.targets, sizeof e.targets);
    ++g_surfaces.count;
    // Setting the current target again still used up an entry, so its reset balances, but the
    // device, viewport and view stay as they are.
    if (id == g_surfaces.targets[0]) return true;
    if (!GR_D3D_PushRenderTargets()) {
        VM_Error("surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
        return false;
    }
    if (!GR_D3D_SetRenderTarget(0, texture)) return false;
    // The viewport covers the whole surface, so that drawing at 0, 0 starts at its corner.
    GR_D3D_SetViewportStored(0, 0, r->width, r->height);
    const float w = static_cast<float>(r->width), h = static_cast<float>(r->height);
    if (Graphics_Version2Runtime()) {
        // The room renderer's view of a surface: the default camera shows
        // it pixel for pixel and becomes the active camera.
        if (CameraManager::GetCamera(Camera_GetDefault()) != nullptr) {
            Camera_SetDefaultView(0.0f, 0.0f, w, h, 0.0f);
        } else {
            // No cameras (yet): the same view without one, y down.
            GR_SetProjectionOrtho(0.0f, 0.0f, w, h, 0.0f);
            GR_SetViewBounds(0.0f, 0.0f, w, h, 0.0f);
        }
    } else {
        GR_SetViewArea(0.0f, 0.0f, w, h, 0.0f);
    }
    // Written once the device has accepted the target, so a refusal above doesn't leave this array
    // naming a surface that isn't bound.
    g_surfaces.targets[0] = id;
    // The cull bounds were worked out for the previous view; unless they are refreshed, sprites
    // visible on the surface could be skipped.
    GR_MarkCullBoundsDirty();
    return true;
}

bool Surface_ResetTarget() {
    if (g_surfaces.count < 1) {
        VM_Error("Unbalanced surface stack. you are trying to pop a surface that has not been set.");
        return false;
    }
    // The stack is a fixed array, so this reference stays readable after the count goes down,
    // until the next push writes over the entry.
    const SurfaceStackEntry& e = g_surfaces.stack[g_surfaces.count - 1];
    // All four slots are compared, so a change in slot 2 alone also counts. If nothing differs,
    // the device and the view are not touched.
    const bool changed = std::memcmp(e.targets, g_surfaces.targets, sizeof e.targets) != 0;
    if (changed) {
        // Without a device the entry stays on the stack and the reset can be tried again.
        if (!GR_D3D_Device()) return false;
        // Queued vertices belong to the surface being left and must be drawn before its target is
        // popped.
        VertexBuilder_Flush();
        GR_D3D_PopRenderTargets();
    }
    --g_surfaces.count;
    std::memcpy(g_surfaces.targets, e.targets, sizeof e.targets);
    // Restored even if the targets are the same, since the flag may have been changed since the
    // push.
    GR_SetSpriteNoCull(e.noCull);
    // The count is already lowered, so 0 means the outermost surface was just left; a reset to an
    // enclosing surface inside the GUI pass takes the branch below.
    if (Room_InGUI() && g_surfaces.count == 0) {
        // The GUI pass draws in GUI pixels: its own set-up comes back, not
        // the room view that stood when the pass began.
        GUI_Setup();
        if (changed) GR_MarkCullBoundsDirty();
    } else if (changed) {
        // The viewport comes back first, then the view in whichever of three ways the runtime and
        // the active camera call for.
        GR_D3D_SetViewportStored(e.viewport[0], e.viewport[1], e.viewport[2], e.viewport[3]);
        CCamera* camera = Graphics_Version2Runtime() ? CameraManager::GetActiveCamera() : nullptr;
        if (!Graphics_Version2Runtime()) {
            GR_SetViewArea(e.view[0], e.view[1], e.view[2], e.view[3], e.view[4]);
        } else if (camera != nullptr) {
            // The camera view set-up with the saved view, then the saved
            // matrices on the active camera.
            Camera_SetView(e.view[0], e.view[1], e.view[2], e.view[3], e.view[4], camera);
            camera->SetViewMat(e.viewMatrix);
            camera->SetProjMat(e.projMatrix);
            camera->Apply();
        } else {
            // The matrices as they were, whoever set them.
            Matrix_Set(MATRIX_VIEW, e.viewMatrix);
            Matrix_Set(MATRIX_PROJECTION, e.projMatrix);
            GR_SetViewBounds(e.view[0], e.view[1], e.view[2], e.view[3], e.view[4]);
        }
        GR_MarkCullBoundsDirty();
    }
    return true;
}

int32_t Surface_GetTarget() {
    return g_surfaces.targets[0];
}
int32_t Surface_GetTargetExt(int32_t slot) {
    // An out-of-range slot reads as -1, the same as an empty one.
    return static_cast<uint32_t>(slot) > 3 ? -1 : g_surfaces.targets[slot];
}
int32_t Surface_StackDepth() {
    return g_surfaces.count;
}

void surface_set_target_direct(int32_t id) {
    // The outcome is dropped; callers that need to know whether the target was set use
    // Surface_SetTarget.
    Surface_SetTarget(0, id);
}

// --- drawing ---------------------------------------------------------------------------------------

bool Surface_DrawSimple(int32_t id, float x, float y) {
    const SurfaceRecord* r = Surface_Get(id);
    return r != nullptr && Texture_DrawSimple(r->texture, x, y);
}

bool Surface_DrawExt(int32_t id, float x, float y, float xScale, float yScale, float angle, int32_t colour,
                     float alpha) {
    const SurfaceRecord* r = Surface_Get(id);
    // The angle comes in degrees and is turned into radians: 90 times 0.017453292 is about 1.5708.
    return r != nullptr && Texture_DrawExt(r->texture, 0, 0, x, y, xScale, yScale, angle * 0.017453292f,
                                           static_cast<uint32_t>(colour), alpha);
}

bool Surface_DrawStretched(int32_t id, float x, float y, float width, float height, int32_t colour, float alpha) {
    const SurfaceRecord* r = Surface_Get(id);
    if (r == nullptr) return false;
    // An empty size counts as drawn, not as a failure. Written as a negated test so that a NaN
    // size, for which each comparison is false, also ends here.
    if (!(width > 0.0f && height > 0.0f && r->width > 0 && r->height > 0)) return true;
    // The wanted size becomes a scale: a surface 32 wide drawn 96 wide gets 3.
    return Texture_DrawExt(r->texture, 0, 0, x, y, width / static_cast<float>(r->width),
                           height / static_cast<float>(r->height), 0, static_cast<uint32_t>(colour), alpha);
}

bool Surface_CopyPart(int32_t dest, float x, float y, int32_t src, int32_t left, int32_t top, int32_t width,
                      int32_t height) {
    const SurfaceRecord* s = Surface_Get(src);
    if (s == nullptr || !Surface_Exists(dest)) return false;
    // A refused target is not set and, short of a fatal error, pushed
    // nothing: drawing on would put the source's pixels on whatever target
    // is current, and the reset would pop the entry of a target the game
    // set.
    if (!Surface_SetTarget(0, dest)) return false;
    // The render states changed below are put back by PopState, which runs before the target is
    // reset so that the copy's settings don't reach later draws.
    StateManager::PushState();
    // The destination takes the source's pixels as they are (alpha too).
    StateManager::SetRenderState(12, 0);
    StateManager::SetRenderState(1, 0);
    const SurfaceRecord* d = Surface_Get(dest);
    // Takes the destination's full size along with the position, and the source rectangle in
    // source pixels.
    Surface_CopyRegion(d->width, d->height, x, y, SurfaceTextureObject(s), left, top, width, height);
    StateManager::PopState();
    Surface_ResetTarget();
    return true;
}

// --- built-ins ---------------------------------------------------------------------------------------

namespace {

// True means missing and already reported, so a built-in can return at once, leaving its result as
// it was.
bool SurfaceReportMissing(int32_t id) {
    if (Surface_Exists(id)) return false;
    Error_Report(kSurfaceMissing, false);
    return true;
}

void SurfaceCreateCommon(ScriptValue& result, int32_t w, int32_t h, bool special, int32_t kind) {
    // When the error does not end the game (it is being captured, or the
    // game goes on after errors) the surface is asked for all the same,
    // and its refusal gives -1.
    if (w == 0 || h == 0) VM_Error("Can't create a surface with either a width or height of 0");
    // A negative size passes the check above without an error but is refused by SurfaceMake, so
    // the script gets -1. The log line then shows id -1 too.
    const int32_t id = special ? Surface_CreateSpecial(w, h, -1, kind) : Surface_Create(w, h, -1);
    SurfaceLog("Create %ix%i surface (id %i)", w, h, id);
    ScriptValue_SetReal(&result, id);
}

KK_BUILTIN(F_SurfaceCreate) {
    BuiltinArgs<2> a(argc, args);
    const int32_t w = Arg_GetInt32(a, 0), h = Arg_GetInt32(a, 1);
    SurfaceCreateCommon(result, w, h, false, 0);
}
KK_BUILTIN(F_SurfaceCreateSpecial) {
    BuiltinArgs<3> a(argc, args);
    const int32_t w = Arg_GetInt32(a, 0), h = Arg_GetInt32(a, 1), kind = Arg_GetInt32(a, 2);
    SurfaceCreateCommon(result, w, h, true, kind);
}
KK_BUILTIN(F_SurfaceCreateExt) {
    Error_Report("surface_create_ext() not supported", false);
    ScriptValue_SetReal(&result, -1.0);
}
KK_BUILTIN(F_SurfaceFree) {
    BuiltinArgs<1> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0);
    // Needed before the next test: empty target slots hold -1, so freeing -1 would otherwise be
    // reported as a surface in use.
    if (id < 0) return;
    if (Surface_IsTargetInUse(id)) {
        Error_Show("Surface in use via surface_set_target(). It can not be freed until it has been removed from the "
                   "surface stack.",
                   false);
        return;
    }
    // Not forced, so a script can't free the application surface this way.
    Surface_Free(id, false);
    SurfaceLog("Free surface (id %i)", id, 0, 0);
}
KK_BUILTIN(F_SurfaceExists) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Surface_Exists(Arg_GetInt32(a, 0)) ? 1.0 : 0.0);
}
KK_BUILTIN(F_SurfaceGetWidth) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Surface_GetWidth(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_SurfaceGetHeight) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Surface_GetHeight(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_SurfaceGetTexture) {
    BuiltinArgs<1> a(argc, args);
    // The texture number travels inside the pointer value and is no address, so it must not be
    // dereferenced. It is widened through intptr_t, which keeps -1 as -1.
    ScriptValue_SetPtr(&result, reinterpret_cast<void*>(static_cast<intptr_t>(Surface_GetTexture(Arg_GetInt32(a, 0)))));
}
KK_BUILTIN(F_SurfaceGetTarget) {
    ScriptValue_SetReal(&result, Surface_GetTarget());
}
KK_BUILTIN(F_SurfaceGetTargetExt) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Surface_GetTargetExt(Arg_GetInt32(a, 0)));
}
KK_BUILTIN(F_SurfaceSetTarget) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Surface_SetTarget(0, Arg_GetInt32(a, 0)) ? 1.0 : 0.0);
}
KK_BUILTIN(F_SurfaceSetTargetExt) {
    BuiltinArgs<2> a(argc, args);
    const int32_t slot = Arg_GetInt32(a, 0), id = Arg_GetInt32(a, 1);
    ScriptValue_SetReal(&result, Surface_SetTarget(slot, id) ? 1.0 : 0.0);
}
KK_BUILTIN(F_SurfaceResetTarget) {
    ScriptValue_SetReal(&result, Surface_ResetTarget() ? 1.0 : 0.0);
}
KK_BUILTIN(F_SurfaceResize) {
    BuiltinArgs<3> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0), w = Arg_GetInt32(a, 1), h = Arg_GetInt32(a, 2);
    // Both ends are allowed: 1 and 8192 pass, 0 and 8193 are refused.
    if (w < 1 || w > 8192 || h < 1 || h > 8192) {
        Error_Report("Invalid surface dimensions", false);
        return;
    }
    // The application surface isn't resized here: the size is noted and marked pending, and the
    // script gets 1 before the new size is in force.
    if (id == g_surfaces.app.id) {
        g_surfaces.app.requestedWidth = w;
        g_surfaces.app.requestedHeight = h;
        g_surfaces.app.resizePending = true;
        ScriptValue_SetReal(&result, 1.0);
        return;
    }
    if (!Surface_Exists(id)) {
        Error_Report("Surface does not exist", false);
        return;
    }
    // If the resize is refused the result is left untouched rather than set to 0.
    if (Surface_Resize(id, w, h)) {
        SurfaceLog("Resize surface to %ix%i (id %i)", w, h, id);
        ScriptValue_SetReal(&result, 1.0);
    }
}
KK_BUILTIN(F_SurfaceDepthDisable) {
    BuiltinArgs<1> a(argc, args);
    Surface_SetDepthDisabled(Arg_GetBool(a, 0));
}
KK_BUILTIN(F_SurfaceGetDepthDisable) {
    ScriptValue_SetReal(&result, Surface_GetDepthDisabled() ? 1.0 : 0.0);
}

// One pixel read straight off the surface's texture: a pixel outside it
// reads as 0 and is not reported as a grab outside the surface.
double SurfacePixelValue(int32_t id, int32_t x, int32_t y) {
    // Skips Surface_ReadPixelsOrNothing, and with it the out-of-bounds log line.
    GRTexture* t = SurfaceTextureObject(Surface_Get(id));
    if (t == nullptr || !GR_D3D_Device()) return 0.0;
    const std::vector<uint8_t> p = GR_D3D_ReadTexturePixels(t, x, y, 1, 1);
    if (p.size() < 4) return 0.0;
    // The first byte is the lowest: 0x10, 0x20, 0x30, 0xFF give 0xFF302010, or 4281344016. Each
    // byte is made unsigned before shifting so that the top one can't turn the number negative,
    // and a double holds 32 bits exactly.
    return static_cast<double>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
KK_BUILTIN(F_SurfaceGetPixelExt) {
    BuiltinArgs<3> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0), x = Arg_GetInt32(a, 1), y = Arg_GetInt32(a, 2);
    if (SurfaceReportMissing(id)) return;
    ScriptValue_SetReal(&result, SurfacePixelValue(id, x, y));
}
KK_BUILTIN(F_SurfaceGetPixel) {
    BuiltinArgs<3> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0), x = Arg_GetInt32(a, 1), y = Arg_GetInt32(a, 2);
    if (SurfaceReportMissing(id)) return;
    // Drops the top byte: 0xFF302010 becomes 0x302010, which is 3153936.
    ScriptValue_SetReal(&result,
                        static_cast<double>(static_cast<uint32_t>(SurfacePixelValue(id, x, y)) & 0xFFFFFFu));
}
KK_BUILTIN(F_SurfaceSave) {
    BuiltinArgs<2> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0);
    const TextArg name(a, 1);
    if (SurfaceReportMissing(id)) return;
    const int32_t w = Surface_GetWidth(id), h = Surface_GetHeight(id);
    const std::vector<uint8_t> pixels = Surface_ReadPixels(id, 0, 0, w, h);
    // Nothing is written when there were no pixels to read.
    if (!pixels.empty()) write_png_file(name, pixels.data(), w, h);
}
KK_BUILTIN(F_SurfaceSavePart) {
    BuiltinArgs<6> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0);
    const TextArg name(a, 1);
    const int32_t x = Arg_GetInt32(a, 2), y = Arg_GetInt32(a, 3), w = Arg_GetInt32(a, 4), h = Arg_GetInt32(a, 5);
    if (SurfaceReportMissing(id)) return;
    const SurfaceRecord* r = Surface_Get(id);
    // Refuses a rectangle that misses the surface entirely: x = -10 with w = 10 ends at 0 and
    // saves nothing, while x = -5 with w = 10 goes on. The file keeps the full requested size, not
    // the overlapping part.
    if (w <= 0 || h <= 0 || int64_t{x} + w <= 0 || int64_t{y} + h <= 0 || x >= r->width || y >= r->height) return;
    const std::vector<uint8_t> pixels = Surface_ReadPixels(id, x, y, w, h);
    if (!pixels.empty()) write_png_file(name, pixels.data(), w, h);
}
KK_BUILTIN(F_SurfaceCopy) {
    BuiltinArgs<4> a(argc, args);
    const int32_t dest = Arg_GetInt32(a, 0);
    const float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2);
    const int32_t src = Arg_GetInt32(a, 3);
    // The destination is checked first, so if both are missing one error is reported, not two.
    if (SurfaceReportMissing(dest) || SurfaceReportMissing(src)) return;
    const SurfaceRecord* s = Surface_Get(src);
    Surface_CopyPart(dest, x, y, src, 0, 0, s->width, s->height);
}
KK_BUILTIN(F_SurfaceCopyPart) {
    BuiltinArgs<8> a(argc, args);
    const int32_t dest = Arg_GetInt32(a, 0);
    const float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2);
    const int32_t src = Arg_GetInt32(a, 3);
    const int32_t xs = Arg_GetInt32(a, 4), ys = Arg_GetInt32(a, 5), ws = Arg_GetInt32(a, 6), hs = Arg_GetInt32(a, 7);
    if (SurfaceReportMissing(dest) || SurfaceReportMissing(src)) return;
    Surface_CopyPart(dest, x, y, src, xs, ys, ws, hs);
}
KK_BUILTIN(F_DrawSurface) {
    BuiltinArgs<3> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0);
    const float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2);
    if (SurfaceReportMissing(id)) return;
    Surface_DrawSimple(id, x, y);
}
KK_BUILTIN(F_DrawSurfaceExt) {
    BuiltinArgs<8> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0);
    const float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2), xs = Arg_GetFloat(a, 3), ys = Arg_GetFloat(a, 4);
    const float rot = Arg_GetFloat(a, 5);
    const int32_t colour = Arg_GetInt32(a, 6);
    const float alpha = Arg_GetFloat(a, 7);
    if (SurfaceReportMissing(id)) return;
    Surface_DrawExt(id, x, y, xs, ys, rot, colour, alpha);
}
KK_BUILTIN(F_DrawSurfaceGeneral) {
    BuiltinArgs<15> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0);
    // Arguments 1 to 9: f[0] to f[7] are passed on in order, and f[8] is the rotation in degrees,
    // converted in the call.
    float f[9];
    for (int i = 0; i < 9; ++i)
        f[i] = Arg_GetFloat(a, 1 + i);
    const int32_t c1 = Arg_GetInt32(a, 10), c2 = Arg_GetInt32(a, 11), c3 = Arg_GetInt32(a, 12), c4 = Arg_GetInt32(a, 13);
    const float alpha = Arg_GetFloat(a, 14);
    if (SurfaceReportMissing(id)) return;
    Texture_DrawGeneral(Surface_GetTexture(id), f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8] * 0.017453292f,
                        static_cast<uint32_t>(c1), static_cast<uint32_t>(c2), static_cast<uint32_t>(c3),
                        static_cast<uint32_t>(c4), alpha);
}
// f holds the source rectangle's four numbers, the position and the two scales, in the script's
// argument order.
void SurfaceDrawPart(int32_t id, const float f[8], int32_t colour, float alpha) {
    if (SurfaceReportMissing(id)) {
        // Reported once by the drawer and once more by the built-in.
        Error_Report(kSurfaceMissing, false);
        return;
    }
    Texture_DrawPart(Surface_GetTexture(id), f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], 0,
                     static_cast<uint32_t>(colour), alpha);
}
KK_BUILTIN(F_DrawSurfacePart) {
    BuiltinArgs<7> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0);
    // The last two are the scales, fixed at 1; the loop fills the six before them from the
    // arguments.
    float f[8] = {0, 0, 0, 0, 0, 0, 1, 1};
    for (int i = 0; i < 6; ++i)
        f[i] = Arg_GetFloat(a, 1 + i);
    // White leaves the surface's own colours as they are, and the opacity is the current drawing
    // alpha, since this form takes neither from the script.
    SurfaceDrawPart(id, f, 0xFFFFFF, Draw_GetAlpha());
}
KK_BUILTIN(F_DrawSurfacePartExt) {
    BuiltinArgs<11> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0);
    float f[8];
    for (int i = 0; i < 8; ++i)
        f[i] = Arg_GetFloat(a, 1 + i);
    const int32_t colour = Arg_GetInt32(a, 9);
    const float alpha = Arg_GetFloat(a, 10);
    SurfaceDrawPart(id, f, colour, alpha);
}
KK_BUILTIN(F_DrawSurfaceStretched) {
    BuiltinArgs<5> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0);
    const float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2), w = Arg_GetFloat(a, 3), h = Arg_GetFloat(a, 4);
    if (SurfaceReportMissing(id)) return;
    Surface_DrawStretched(id, x, y, w, h, 0xFFFFFF, Draw_GetAlpha());
}
KK_BUILTIN(F_DrawSurfaceStretchedExt) {
    BuiltinArgs<7> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0);
    const float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2), w = Arg_GetFloat(a, 3), h = Arg_GetFloat(a, 4);
    const int32_t colour = Arg_GetInt32(a, 5);
    const float alpha = Arg_GetFloat(a, 6);
    if (SurfaceReportMissing(id)) return;
    Surface_DrawStretched(id, x, y, w, h, colour, alpha);
}
void SurfaceDrawTiled(int32_t id, float x, float y, float xs, float ys, int32_t colour, float alpha) {
    if (SurfaceReportMissing(id)) return;
    float roomW = 0.0f, roomH = 0.0f;
    // The tiling covers the current room's size. With no room both sides stay 0.
    if (const CRoomData* room = RunningRooms_Get(Room_Current())) {
        roomW = static_cast<float>(room->width);
        roomH = static_cast<float>(room->height);
    }
    Texture_DrawTiled(Surface_GetTexture(id), 0, 0, x, y, xs, ys, true, true, 0, 0, roomW, roomH,
                      static_cast<uint32_t>(colour), alpha);
}
KK_BUILTIN(F_DrawSurfaceTiled) {
    BuiltinArgs<3> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0);
    const float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2);
    SurfaceDrawTiled(id, x, y, 1, 1, 0xFFFFFF, Draw_GetAlpha());
}
KK_BUILTIN(F_DrawSurfaceTiledExt) {
    BuiltinArgs<7> a(argc, args);
    const int32_t id = Arg_GetInt32(a, 0);
    const float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2), xs = Arg_GetFloat(a, 3), ys = Arg_GetFloat(a, 4);
    const int32_t colour = Arg_GetInt32(a, 5);
    const float alpha = Arg_GetFloat(a, 6);
    SurfaceDrawTiled(id, x, y, xs, ys, colour, alpha);
}

// Script names with their functions. The number in each row matches the BuiltinArgs size in its
// function where it reads arguments, so the two must be changed together.
const GraphicsBuiltin kSurfaceBuiltins[] = {
    {"surface_create", F_SurfaceCreate, 2},
    {"surface_create_special", F_SurfaceCreateSpecial, 3},
    {"surface_create_ext", F_SurfaceCreateExt, 3},
    {"surface_free", F_SurfaceFree, 1},
    {"surface_exists", F_SurfaceExists, 1},
    {"surface_get_width", F_SurfaceGetWidth, 1},
    {"surface_get_height", F_SurfaceGetHeight, 1},
    {"surface_get_texture", F_SurfaceGetTexture, 1},
    {"surface_get_target", F_SurfaceGetTarget, 0},
    {"surface_get_target_ext", F_SurfaceGetTargetExt, 1},
    {"surface_set_target", F_SurfaceSetTarget, 1},
    {"surface_set_target_ext", F_SurfaceSetTargetExt, 2},
    {"surface_reset_target", F_SurfaceResetTarget, 0},
    {"surface_resize", F_SurfaceResize, 3},
    {"surface_depth_disable", F_SurfaceDepthDisable, 1},
    {"surface_get_depth_disable", F_SurfaceGetDepthDisable, 0},
    {"draw_surface", F_DrawSurface, 3},
    {"draw_surface_ext", F_DrawSurfaceExt, 8},
    {"draw_surface_stretched", F_DrawSurfaceStretched, 5},
    {"draw_surface_stretched_ext", F_DrawSurfaceStretchedExt, 7},
    {"draw_surface_part", F_DrawSurfacePart, 7},
    {"draw_surface_part_ext", F_DrawSurfacePartExt, 11},
    {"draw_surface_general", F_DrawSurfaceGeneral, 15},
    {"draw_surface_tiled", F_DrawSurfaceTiled, 3},
    {"draw_surface_tiled_ext", F_DrawSurfaceTiledExt, 7},
    {"surface_getpixel", F_SurfaceGetPixel, 3},
    {"surface_getpixel_ext", F_SurfaceGetPixelExt, 3},
    {"surface_save", F_SurfaceSave, 2},
    {"surface_save_part", F_SurfaceSavePart, 6},
    {"surface_copy", F_SurfaceCopy, 4},
    {"surface_copy_part", F_SurfaceCopyPart, 8},
};

} // namespace

GraphicsBuiltinList Graphics_SurfaceBuiltins() {
    return kSurfaceBuiltins;
}
