// libFuzzer target for vector blocks (SPRT vector bodies and ".kks"
// files): the block is read into a sprite, which is then drawn as a frame,
// tiled, through draw_shape with its masks, and hit-tested through
// collision_shape. Whatever the bytes, reading answers true or false and
// drawing draws or does nothing, without touching memory outside the block.
#include "GraphicsFuzzSupport.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Vector.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (FuzzGraphics_Start(), true);
    (void)ready;
    if (size > 0xFFFFFF) return 0;
    CSprite s;
    if (!s.LoadVectorData(data, size, 1, 1)) return 0;
    Draw_Flags().vectorAntiAlias = (size & 1) != 0;
    for (int32_t frame : {0, 1, -1})
        s.DrawVectorFrame(frame, 1, 1, 10, 10, 1.5f, -1, 30, 0xFFFFFF, 1);
    s.DrawVectorTiled(0, 3, 3, 1, 1, 64, 48, 0xFFFFFF, 1);
    const CVectorData* v = s.VectorData();
    s.DrawShape(-1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    for (const VectorItem& item : v->items) {
        s.DrawShape(item.id, 1, 2, 5, 5, 1, 1, 10, 0xFF, 0xFF00, 1);
        (void)s.CollisionShape(item.id, 5, 5, 10, 1, 1, 6, 6);
    }
    s.DrawShape(-2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    VertexBuilder_Flush();
    return 0;
}
