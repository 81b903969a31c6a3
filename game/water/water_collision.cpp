// water_collision: one 8-pixel block of a pool frozen by the heroine's time
// stop. On its first step it picks the shape that fits its neighbours'
// heights (a crest, a shoulder or flat); a left shoulder followed by a
// right shoulder merges into one two-block crest. It removes itself in the
// first step after the time stop.
//   frames of sprite 946: 0 flat (7, 8, 9 its decorated variants), 1 crest,
//   2 left shoulder, 3 right shoulder, 4 and 6 the two-block crest.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/water/water_cells.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::water;

namespace {

constexpr double kWaBlockSprite = 946;

// The other block that a 64-pixel vertical segment through px touches.
int32_t WaBlockAt(CInstance* self, CInstance* other, double px) {
    const double y = FxGet(self, bv_y);
    return IdOf(Call(self, other, fn_collision_line, Real(px), Real(y - 32), Real(px), Real(y + 32),
                     Real(obj_water_collision), Real(0), Real(1)));
}

// 0 higher, 1 level or absent, 2 lower (further down the screen).
int32_t WaSide(CInstance* self, int32_t block) {
    if (block == kNoOne) return 1;
    const int32_t c = Cmp(NumOf(self, block, bv_y), FxGet(self, bv_y));
    return c < 0 ? 0 : c == 0 ? 1 : 2;
}

void WaChooseShape(CInstance* self, CInstance* other) {
    const int32_t l = WaSide(self, WaBlockAt(self, other, FxGet(self, bv_x) - 4));
    const int32_t r = WaSide(self, WaBlockAt(self, other, FxGet(self, bv_x) + 12));
    if (l == 2 && r == 2) FxPut(self, bv_image_index, 1);
    if (l == 2 && r <= 1) FxPut(self, bv_image_index, 2);
    if (l <= 1 && r == 2) FxPut(self, bv_image_index, 3);
}

// A left shoulder right before this right shoulder: one crest of two.
void WaMergeCrest(CInstance* self, CInstance* other) {
    const int32_t a = WaBlockAt(self, other, FxGet(self, bv_x) - 4);
    const int32_t b = WaBlockAt(self, other, FxGet(self, bv_x) - 12);
    if (a == kNoOne || b == kNoOne) return;
    if (Eq(NumOf(self, a, bv_image_index), 2) && Eq(FxGet(self, bv_image_index), 3)) {
        SetOf(a, bv_image_index, Real(4));
        FxPut(self, bv_image_index, 6);
    }
}

} // namespace

void vsl_Object_water_collision_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_collision_PreCreate_0");
    FxPreCreate(self, other);
}

void vsl_Object_water_collision_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_collision_Create_0");
    FxPut(self, fx_count, 0);
    FxPut(self, wa_random_anim, RoundHalfEven(FxRandom(self, other, 0, 3)));
    FxPut(self, bv_image_speed, 0);
    FxPut(self, bv_image_index, 0);
}

// Gone once the time stop is over (the step still runs to its end).
void vsl_Object_water_collision_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_collision_Step_0");
    if (!Truthy(GetOf(self, obj_player, v_pause))) FxDestroy(self, other);
    FxAdd(self, fx_count, 1);
    if (Eq(FxGet(self, fx_count), 1)) WaChooseShape(self, other);
    WaMergeCrest(self, other);
}

// Half transparent and added onto the picture.
void vsl_Object_water_collision_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_water_collision_Draw_0");
    Call(self, other, fxf_gpu_set_blendmode, Real(1));
    Call(self, other, fxf_draw_set_alpha, Real(0.5));
    double shape = FxGet(self, bv_image_index);
    if (Eq(shape, 0) && Gt(FxGet(self, wa_random_anim), 0)) shape = 6 + FxGet(self, wa_random_anim);
    Call(self, other, fn_draw_sprite, Real(kWaBlockSprite), Real(std::trunc(shape)), Get(self, bv_x), Get(self, bv_y));
    Call(self, other, fxf_draw_set_alpha, Real(1));
    Call(self, other, fxf_gpu_set_blendmode, Real(0));
}
