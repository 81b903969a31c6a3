// Rooms without layers: the background slots behind everything, then the
// instances, legacy tiles and particle systems merged by depth (deepest
// first), then the foreground slots on top.
//
// The merge re-reads the room's lists at every turn: a Draw event may
// destroy instances or add and delete tiles while the walk is under way,
// so nothing is held across a draw but the next instance and a tile index.
#include <algorithm>

#include "engine/Graphics/Background_Class.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Particle/Particle_System.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Draw.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

constexpr float kLegacyDrawBackDepth = 12000.0f;
constexpr float kLegacyDrawFrontDepth = -12000.0f;
constexpr float kLegacyDrawAfterDepth = -13000.0f;
constexpr float kLegacyDrawDepthCap = 11000.0f;
// Particle depths at or below this end the particle sequence (the
// particle area answers -1e9 when there is no further system).
constexpr float kLegacyDrawParticlesEnd = -1e8f;

bool LegacyDrawDrawable(const CInstance* in) {
    return (in->instanceFlags & INSTANCE_VISIBLE) != 0 &&
           (in->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0;
}

// The next drawable instance at or before `in` in the depth list.
CInstance* LegacyDrawSkipInstances(CInstance* in) {
    while (in != nullptr && !LegacyDrawDrawable(in))
        in = in->depthPrevious;
    return in;
}

size_t LegacyDrawSkipTiles(const CRoomData* room, size_t i) {
    while (i < room->tiles.size() && !room->tiles[i].visible)
        ++i;
    return i;
}

void LegacyDrawSetDepth(float depth) {
    GR_SetDrawDepth(std::min(depth, kLegacyDrawDepthCap));
}

void LegacyDrawWatch(char kind, int32_t id) {
    if (RoomDraw_Hooks().watchLegacy != nullptr) RoomDraw_Hooks().watchLegacy(kind, id, GR_GetDrawDepth());
}

void LegacyDrawTile(const CullRect& cull, const RoomTile& t) {
    CBackground* background = Background_Get(t.background);
    if (background == nullptr) return;
    const float x2 = t.x + static_cast<float>(t.width) * t.xscale;
    const float y2 = t.y + static_cast<float>(t.height) * t.yscale;
    if (std::max(t.x, x2) < cull.left || std::min(t.x, x2) > cull.right || std::max(t.y, y2) < cull.top ||
        std::min(t.y, y2) > cull.bottom)
        return;
    LegacyDrawWatch('t', t.id);
    background->DrawPart(static_cast<float>(t.left), static_cast<float>(t.top), static_cast<float>(t.width),
                         static_cast<float>(t.height), t.x, t.y, t.xscale, t.yscale,
                         static_cast<uint32_t>(t.blend) & 0xFFFFFFu, t.alpha);
    ++RoomDraw_Stats().tilesDrawn;
}

void LegacyDrawSlots(const CullRect& cull, const CRoomData* room, bool foreground) {
    for (int32_t slot = 0; slot < 8; ++slot) {
        const RoomBackground& b = room->backgrounds[slot];
        if (!b.visible || b.foreground != foreground) continue;
        CBackground* background = Background_Get(b.index);
        if (background == nullptr) continue;
        LegacyDrawWatch(foreground ? 'f' : 'b', slot);
        background->DrawTiled(b.x, b.y, b.xscale, b.yscale, b.htiled, b.vtiled, cull.left, cull.top, cull.right,
                              cull.bottom, static_cast<uint32_t>(b.blend) & 0xFFFFFFu, b.alpha);
    }
}

} // namespace

void Room_DrawLegacyAll(const CullRect& cull) {
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    CInstance* in = room->instances.last;
    size_t tile = 0;
    float particles = ParticleSystem_MaxDepth();
    for (;;) {
        in = LegacyDrawSkipInstances(in);
        tile = LegacyDrawSkipTiles(room, tile);
        const bool haveP = particles > kLegacyDrawParticlesEnd;
        const bool haveI = in != nullptr;
        const bool haveT = tile < room->tiles.size();
        if (!haveP && !haveI && !haveT) break;
        const float tileDepth = haveT ? room->tiles[tile].depth : 0.0f;
        // At equal depths the instance comes first, then the particles,
        // then the tile.
        if (haveP && (!haveI || particles > in->depth) && (!haveT || particles >= tileDepth)) {
            LegacyDrawSetDepth(particles);
            LegacyDrawWatch('p', 0);
            ParticleSystem_DrawAtDepth(particles);
            particles = ParticleSystem_NextDepthBelow(particles);
        } else if (haveI && (!haveT || tileDepth <= in->depth)) {
            CInstance* previous = in->depthPrevious;
            LegacyDrawSetDepth(in->depth);
            LegacyDrawWatch('i', in->id);
            Room_DrawInstance(in);
            in = previous;
        } else {
            // A copy: the room's tile list is not touched while drawing, but
            // the reference must not outlive a reallocation either.
            const RoomTile t = room->tiles[tile++];
            LegacyDrawSetDepth(t.depth);
            LegacyDrawTile(cull, t);
        }
    }
}

void Room_DrawLegacyInstancesParticles(const CullRect& /*cull*/) {
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    CInstance* in = room->instances.last;
    float particles = ParticleSystem_MaxDepth();
    for (;;) {
        in = LegacyDrawSkipInstances(in);
        const bool haveP = particles > kLegacyDrawParticlesEnd;
        if (!haveP && in == nullptr) break;
        if (haveP && (in == nullptr || particles > in->depth)) {
            if (GR_Get3DMode()) LegacyDrawSetDepth(particles);
            LegacyDrawWatch('p', 0);
            ParticleSystem_DrawAtDepth(particles);
            particles = ParticleSystem_NextDepthBelow(particles);
        } else {
            CInstance* previous = in->depthPrevious;
            if (GR_Get3DMode()) LegacyDrawSetDepth(in->depth);
            LegacyDrawWatch('i', in->id);
            Room_DrawInstance(in);
            in = previous;
        }
    }
}

void Room_DrawLegacyInstances(const CullRect& /*cull*/) {
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    for (CInstance* in = room->instances.last; in != nullptr;) {
        CInstance* previous = in->depthPrevious;
        if (LegacyDrawDrawable(in)) {
            if (GR_Get3DMode()) LegacyDrawSetDepth(in->depth);
            LegacyDrawWatch('i', in->id);
            Room_DrawInstance(in);
        }
        in = previous;
    }
}

void Room_DrawLegacy(const CullRect& cull) {
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    GR_SetDrawDepth(kLegacyDrawBackDepth);
    LegacyDrawSlots(cull, room, false);
    const bool haveInstances = room->instances.first != nullptr;
    if (!room->tiles.empty()) {
        Room_DrawLegacyAll(cull);
    } else if (haveInstances && ParticleSystem_MaxDepth() > -1e9f) {
        Room_DrawLegacyInstancesParticles(cull);
    } else if (haveInstances) {
        Room_DrawLegacyInstances(cull);
    } else {
        Room_DrawLegacyAll(cull);
    }
    GR_SetDrawDepth(kLegacyDrawFrontDepth);
    LegacyDrawSlots(cull, room, true);
    GR_SetDrawDepth(kLegacyDrawAfterDepth);
}
