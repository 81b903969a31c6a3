// The graphics registration as a whole: every group of both registrars
// with its names and count, the spellings that share one routine, and the
// set each runtime version ends up with after every family registered.
// Every row has its list.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/IO/LoadGame.h"
#include "engine/Runner/StartUp.h"

namespace {

// One run of neighbouring rows in a registrar's group table. The lists of those rows, added
// together, must hold count names, and first and last name the two ends of the run.
struct SpecGroup {
    size_t firstRow, lastRow; // rows of the group table that make the group
    // A sum over the rows, not a figure for each: {4, 6, 80} means the lists of rows 4, 5 and 6
    // hold 80 names between them.
    size_t count;
    // Null here and in last leaves the end names unchecked; failure messages then call the group
    // "gpu_".
    const char* first;
    const char* last;
};

// Graphics_RegisterBuiltins, in registration order.
const SpecGroup kGraphicsSpec[] = {
    {0, 0, 14, "display_get_width", "display_mouse_set"},
    {1, 1, 1, "draw_enable_drawevent", "draw_enable_drawevent"},
    {2, 2, 52, "display_get_windows_vertex_buffer_method", "window_views_mouse_set"},
    {3, 3, 2, "screen_save", "screen_save_part"},
    {4, 6, 80, "draw_getpixel", "draw_vertex_texture_colour"},
    {7, 12, 6, "sprite_get_uvs", "font_get_texture"},
    {13, 13, 12, "texture_exists", "texture_get_uvs"},
    {14, 14, 22, "draw_get_font", "draw_text_ext_transformed_colour"},
    {15, 17, 23, "collision_shape", "draw_background_tiled_ext"},
    {18, 18, 1, "shader_enable_corner_id", "shader_enable_corner_id"},
    {19, 20, 66, "tile_get_x", "surface_copy_part"},
    {21, 21, 43, "skeleton_animation_set", "skeleton_find_slot"},
    {22, 22, 3, "draw_enable_swf_aa", "draw_get_swf_aa_level"},
};

// GPU_RegisterBuiltins: the version-1 block, the block of both, the
// version-2 block.
const SpecGroup kGPUSpec[] = {
    {0, 3, 87, "d3d_start", "d3d_set_lighting"},
    {4, 4, 2, "Tavi_EnableAlphaBlend", "draw_enable_alphablend"},
    {5, 8, 14, "matrix_get", "draw_flush"},
    {9, 9, 6, "matrix_stack_push", "matrix_stack_is_empty"},
    {10, 10, 76, nullptr, nullptr},
    {11, 11, 8, "draw_light_define_ambient", "draw_get_lighting"},
};

// Works on its own copy and replaces every "colour", so "draw_set_colour" gives "draw_set_color".
// The search can resume at the same position because "color" never matches "colour" again. A name
// without the word comes back unchanged.
std::string AmericanOf(std::string name) {
    for (size_t at = name.find("colour"); at != std::string::npos; at = name.find("colour", at))
        name.replace(at, 6, "color");
    return name;
}

// Walks the expected groups and the real rows in step, checking coverage, counts and end names.
// The letter only labels failure messages.
void CheckRegistrar(char which, std::span<const GraphicsGroup> rows, const SpecGroup* spec, size_t specCount,
                    size_t total) {
    size_t lastRow = 0, named = 0;
    for (size_t g = 0; g < specCount; ++g) {
        const SpecGroup& s = spec[g];
        // Each group must start on the row after the previous group's last, so a gap or an overlap
        // in the expected table fails here. The first group has no predecessor and must start at
        // row 0.
        EXPECT_EQ(s.firstRow, g == 0 ? 0 : lastRow + 1) << "groups cover the table in order";
        lastRow = s.lastRow;
        size_t have = 0;
        // Cleared when a row has no list, since the group's sum can then no longer be expected to
        // reach its full count.
        bool whole = true;
        const GraphicsBuiltin* first = nullptr;
        const GraphicsBuiltin* last = nullptr;
        // The second bound keeps an expected group that reaches past the real table from indexing
        // outside it.
        for (size_t r = s.firstRow; r <= s.lastRow && r < rows.size(); ++r) {
            if (rows[r].list == nullptr) {
                whole = false;
                ADD_FAILURE() << which << " row " << r << " (" << rows[r].what << ") has no list";
                continue;
            }
            const GraphicsBuiltinList list = rows[r].list();
            EXPECT_FALSE(list.empty()) << rows[r].what;
            if (list.empty()) continue;
            // These pointers are read after the local list has gone, so they rely on list()
            // returning a view of lasting storage. They are taken from the end rows alone; if such
            // a row has no names its pointer stays null and that name check is skipped.
            if (r == s.firstRow) first = &list.front();
            if (r == s.lastRow) last = &list.back();
            have += list.size();
        }
        named += have;
        if (whole) {
            EXPECT_EQ(have, s.count) << "group starting " << (s.first ? s.first : "gpu_");
        } else {
            // With a list absent the remaining rows must fall short of the count; reaching it
            // would mean that the expected count is wrong.
            EXPECT_LT(have, s.count) << "group starting " << (s.first ? s.first : "gpu_");
        }
        if (first != nullptr && s.first != nullptr) {
            EXPECT_STREQ(first->name, s.first);
        }
        if (last != nullptr && s.last != nullptr) {
            // The closing name may use either spelling, so an expected
            // "draw_vertex_texture_colour" also accepts "draw_vertex_texture_color". The opening
            // name must match exactly.
            EXPECT_TRUE(last->name == std::string(s.last) || last->name == AmericanOf(s.last))
                << last->name << " ends the group of " << s.first;
        }
    }
    // A row appended to the real table fails here until an expected group covers it.
    EXPECT_EQ(lastRow + 1, rows.size()) << "every row belongs to a group";
    EXPECT_LE(named, total);
}

TEST(GraphicsRegistry, EveryGroupHasItsNamesAndCount) {
    CheckRegistrar('G', Graphics_Groups(), kGraphicsSpec, std::size(kGraphicsSpec), 325);
    CheckRegistrar('3', GPU_Groups(), kGPUSpec, std::size(kGPUSpec), 193);
    size_t sum = 0;
    for (const SpecGroup& s : kGraphicsSpec)
        sum += s.count;
    EXPECT_EQ(sum, 325u);
    size_t v1 = 0, v2 = 0;
    for (size_t g = 0; g < std::size(kGPUSpec); ++g) {
        // Group 2 is the block of both runtimes, so it is left out of both sums and added
        // afterwards: 87 + 2 + 14 = 103 for version 1, and 6 + 76 + 8 + 14 = 104 for version 2.
        if (g != 2) (g < 2 ? v1 : v2) += kGPUSpec[g].count;
    }
    EXPECT_EQ(v1 + kGPUSpec[2].count, 103u);
    EXPECT_EQ(v2 + kGPUSpec[2].count, 104u);

    // The version-2 block's gpu_ names all begin so.
    const GraphicsBuiltinList gpu = GPU_Groups()[10].list();
    // This prefix check stands in for the end names, which the expected entry for row 10 leaves
    // null.
    for (const GraphicsBuiltin& b : gpu)
        EXPECT_EQ(std::strncmp(b.name, "gpu_", 4), 0) << b.name;
}

// Everything the runner registers for one runtime version, in table order.
std::vector<std::pair<std::string, BuiltinCallback>> TableFor(bool version2) {
    // The runtime flag is global, so it is put back before returning; later tests would otherwise
    // run under the version asked for here.
    const bool saved = g_GameData.version2Runtime;
    g_GameData.version2Runtime = version2;
    // Start from an empty table, so that entries of an earlier registration don't mix with this
    // version's set.
    Builtin_Clear();
    Draw_ResetState();
    Runner_RegisterBuiltinFamilies();
    std::vector<std::pair<std::string, BuiltinCallback>> table;
    // No count is needed: the walk stops at the first index that has no entry.
    for (int32_t i = 0;; ++i) {
        BuiltinFunction* entry = nullptr;
        BuiltinCallback callback = nullptr;
        if (!Builtin_GetEntry(i, &entry, &callback, nullptr)) break;
        // Names are copied into strings, so the result stays usable after the table is cleared
        // below.
        table.emplace_back(entry->name, callback);
    }
    Builtin_Clear();
    Draw_ResetState();
    g_GameData.version2Runtime = saved;
    return table;
}

// The same by name.
std::map<std::string, BuiltinCallback> RegisteredFor(bool version2) {
    std::map<std::string, BuiltinCallback> names;
    // emplace keeps the first entry of a repeated name, so a later duplicate with another callback
    // would not show in this map.
    for (const auto& [name, callback] : TableFor(version2))
        names.emplace(name, callback);
    return names;
}

// The block both runtimes register holds its names in one run in this
// order: the matrix builders come between matrix_set and the frustum pair.
TEST(GraphicsRegistry, TheBlockOfBothRuntimesKeepsItsOrder) {
    const char* const order[] = {"matrix_get",
                                 "matrix_set",
                                 "matrix_build_identity",
                                 "matrix_build",
                                 "matrix_build_lookat",
                                 "matrix_build_projection_ortho",
                                 "matrix_build_projection_perspective",
                                 "matrix_build_projection_perspective_fov",
                                 "matrix_multiply",
                                 "matrix_transform_vertex",
                                 "frustum_build",
                                 "frustum_test_sphere",
                                 "draw_texture_flush",
                                 "draw_flush"};
    for (bool version2 : {true, false}) {
        SCOPED_TRACE(version2 ? "version-2 runtime" : "version-1 runtime");
        const auto table = TableFor(version2);
        size_t at = 0;
        // Finds where the block starts; the names after it must then follow without a gap, so an
        // entry slipped in between fails as well as a swapped pair.
        while (at < table.size() && table[at].first != order[0])
            ++at;
        ASSERT_LT(at, table.size());
        for (size_t k = 0; k < std::size(order); ++k) {
            ASSERT_LT(at + k, table.size());
            EXPECT_EQ(table[at + k].first, order[k]) << "entry " << k << " of the block";
        }
    }
}

TEST(GraphicsRegistry, EachRuntimeRegistersItsOwnSetWithOneRoutinePerSpelling) {
    for (bool version2 : {true, false}) {
        SCOPED_TRACE(version2 ? "version-2 runtime" : "version-1 runtime");
        const std::map<std::string, BuiltinCallback> names = RegisteredFor(version2);
        for (auto groups : {Graphics_Groups(), GPU_Groups()})
            for (const GraphicsGroup& group : groups) {
                if (group.list == nullptr) continue;
                // A group for both runtimes is always wanted. Otherwise the two sides must agree:
                // a Version2Only group under version 1 gives true == false, so its names must be
                // absent.
                const bool wanted = group.when == GraphicsRuntime::Any ||
                                    (group.when == GraphicsRuntime::Version2Only) == version2;
                for (const GraphicsBuiltin& b : group.list()) {
                    const auto it = names.find(b.name);
                    // Checked in both directions, so a name listed for the other runtime alone
                    // must not reach this one by any other route.
                    EXPECT_EQ(it != names.end(), wanted) << b.name;
                    if (it != names.end() && wanted) {
                        EXPECT_EQ(it->second, b.callback) << b.name;
                    }
                }
            }
        // Vertex formats (with the shaders) and vertex buffers (with the
        // buffers) are there in both.
        for (const char* name : {"vertex_format_begin", "vertex_format_add_custom", "vertex_create_buffer",
                                 "vertex_submit", "vertex_create_buffer_from_buffer_ext", "window_get_width",
                                 "display_get_width", "display_reset", "clipboard_get_text"})
            EXPECT_TRUE(names.count(name)) << name;
        // One name for each case: version 2 alone, both runtimes, and version 1 alone.
        EXPECT_EQ(names.count("draw_light_get"), version2 ? 1u : 0u);
        EXPECT_EQ(names.count("matrix_build"), 1u);
        EXPECT_EQ(names.count("d3d_light_enable"), version2 ? 0u : 1u);

        // British and American spellings, and the short and long forms of a
        // name, reach one routine.
        for (const auto& [name, callback] : names) {
            if (name.find("colour") == std::string::npos) continue;
            const auto twin = names.find(AmericanOf(name));
            // A British name without an American twin is passed over, so this loop finds spellings
            // that disagree but not ones that are absent.
            if (twin == names.end()) continue;
            EXPECT_EQ(twin->second, callback) << name;
        }
        // These pairs must exist as well as agree. The textcoord and texcoord pair is one that the
        // colour replacement above cannot find.
        const std::pair<const char*, const char*> pairs[] = {
            {"draw_set_colour", "draw_set_color"},
            {"window_set_colour", "window_set_color"},
            {"window_get_colour", "window_get_color"},
            {"vertex_format_add_colour", "vertex_format_add_color"},
            {"vertex_format_add_textcoord", "vertex_format_add_texcoord"},
            {"vertex_colour", "vertex_color"},
        };
        for (const auto& [a, b] : pairs) {
            // Stops the test before at(), which throws for an absent name.
            ASSERT_TRUE(names.count(a) && names.count(b)) << a;
            EXPECT_EQ(names.at(a), names.at(b)) << a;
        }
        if (version2) {
            ASSERT_TRUE(names.count("gpu_set_texfilter") && names.count("gpu_set_tex_filter"));
            EXPECT_EQ(names.at("gpu_set_texfilter"), names.at("gpu_set_tex_filter"));
        }
    }
}

} // namespace
