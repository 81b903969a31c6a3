// The sprite, texture, sound and font members of the resource family: their
// registration order and argument counts in both runtimes, sprites added
// from files (a missing file gives its index back), copies and saved frames
// read back, and the legacy sound and texture-group members' edges.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/IO/GameData_Header.h"
#include "Files/Option/Option_Main.h"
#include "Files/Sound/Legacy_Sound.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Manager.h"
#include "tests/support/BuiltinCallSupport.h"
#include "tests/support/FilesTestSupport.h"
#include "tests/support/ImageEncoders.h"

namespace {

using Counted = std::pair<std::string, int32_t>;

// The family from its first member up to the scripts, in order.
std::vector<Counted> RegisteredUpToScripts() {
    std::vector<Counted> out;
    // The walk starts at the table index of the first member, so entries registered ahead of it
    // stay out of the list. If that name is missing the index is negative, the expectation fails
    // and the loop makes no pass, which gives an empty list.
    const int32_t first = Builtin_FindByName("sprite_name");
    EXPECT_GE(first, 0);
    for (int32_t i = first; i >= 0 && i < Builtin_Count(); ++i) {
        const BuiltinFunction* e = Builtin_Entry(i);
        // The stop name itself is left out. Should it not be registered, the walk goes on to the
        // end of the table.
        if (std::string(e->name) == "script_exists") break;
        out.emplace_back(e->name, e->argumentCount);
    }
    return out;
}

// Name and argument count in table order. The test compares whole vectors, so a swapped pair or a
// changed count fails just as a missing name does. Order matters because a built-in can be called
// by its table index.
const std::vector<Counted> kSpriteMembers = {
    {"sprite_name", 1}, {"sprite_exists", 1}, {"sprite_get_name", 1}, {"sprite_get_number", 1},
    {"sprite_get_width", 1}, {"sprite_get_height", 1}, {"sprite_get_transparent", 1}, {"sprite_get_smooth", 1},
    {"sprite_get_preload", 1}, {"sprite_get_xoffset", 1}, {"sprite_get_yoffset", 1}, {"sprite_get_bbox_mode", 1},
    {"sprite_get_bbox_left", 1}, {"sprite_get_bbox_right", 1}, {"sprite_get_bbox_top", 1},
    {"sprite_get_bbox_bottom", 1}, {"sprite_get_precise", 1}, {"sprite_collision_mask", 9},
    {"sprite_set_cache_size", 2}, {"sprite_set_cache_size_ext", 3}, {"font_set_cache_size", 2},
    {"sprite_get_tpe", 2}, {"sprite_set_offset", 3}, {"sprite_set_bbox_mode", 2}, {"sprite_set_bbox", 5},
    {"sprite_set_precise", 2}, {"sprite_set_alpha_from_sprite", 2}, {"sprite_add", 6},
    {"sprite_create_from_screen", 8}, {"sprite_add_from_screen", 7}, {"sprite_create_from_surface", 9},
    {"sprite_add_from_surface", 8}, {"sprite_replace", 7}, {"sprite_add_sprite", 1}, {"sprite_replace_sprite", 2},
    {"sprite_save_strip", 2}, {"sprite_delete", 1}, {"sprite_duplicate", 1}, {"sprite_assign", 2},
    {"sprite_merge", 2}, {"sprite_save", 3}, {"sprite_prefetch", 1}, {"sprite_prefetch_multi", 1},
    {"sprite_flush", 1}, {"sprite_flush_multi", 1},
};
// These sit between the sprite and the texture members, and are expected when version2Runtime is
// set before registration. With the flag off, the sprite list is followed directly by the sound
// and font list.
const std::vector<Counted> kSpriteSpeedMembers = {
    {"sprite_set_speed", 3}, {"sprite_get_speed_type", 1}, {"sprite_get_speed", 1}};
// Expected with version2Runtime on. With it off, a lookup of these names has to give a negative
// index.
const std::vector<Counted> kTextureMembers = {
    {"texture_is_ready", 1}, {"texture_prefetch", 1}, {"texture_flush", 1}, {"texturegroup_get_textures", 1},
    {"texturegroup_get_sprites", 1}, {"texturegroup_get_fonts", 1}, {"texturegroup_get_tilesets", 1},
    {"texture_debug_messages", 1},
};
// Expected in both runtimes, at the end of the compared range. The two entries with a count of 0
// are getters that take nothing.
const std::vector<Counted> kSoundAndFontMembers = {
    {"sound_name", 1}, {"sound_exists", 1}, {"sound_get_name", 1}, {"sound_get_kind", 1},
    {"sound_get_preload", 1}, {"sound_discard", 1}, {"sound_restore", 1}, {"sound_add", 3},
    {"sound_replace", 4}, {"sound_delete", 1}, {"audio_delete", 1}, {"font_name", 1}, {"font_exists", 1},
    {"font_get_name", 1}, {"font_get_fontname", 1}, {"font_get_size", 1}, {"font_get_bold", 1},
    {"font_get_italic", 1}, {"font_get_first", 1}, {"font_get_last", 1}, {"font_add_enable_aa", 1},
    {"font_add_get_enable_aa", 0}, {"font_add", 6}, {"font_add_sprite", 4}, {"font_add_sprite_ext", 4},
    {"font_replace_sprite", 5}, {"font_replace_sprite_ext", 5}, {"font_delete", 1},
    {"font_set_dynamic_texture_size", 1}, {"font_get_dynamic_texture_size", 0},
};

// Takes pointers so that the lists are not copied into the initializer list. The parts are
// appended in the order given, which is the registration order the caller expects.
std::vector<Counted> Joined(std::initializer_list<const std::vector<Counted>*> parts) {
    std::vector<Counted> out;
    for (const auto* p : parts)
        out.insert(out.end(), p->begin(), p->end());
    return out;
}

// Gives each test a built-in table filled by the resource family with the version 2 flag on, and a
// sprite list that has just been freed. The state behind it is global, so TearDown puts the flags
// back and clears the table for whatever test runs next.
class ResourceMembers : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        Builtin_Clear();
        // Has to come before the registration, which reads the flag to decide whether the speed
        // and texture members go into the table.
        g_GameHeader.version2Runtime = true;
        ResourceFunctions_Register();
        Sprite_FreeAll();
        // Taken after the freeing, so it is the index the next added sprite should get. The tests
        // compare with it instead of assuming that the list starts at 0.
        base = Sprite_Count();
    }
    void TearDown() override {
        Sprite_FreeAll();
        Sound_Free();
        // The sound test turns this on. Resetting it here also covers a test that stops early at a
        // failed ASSERT, since TearDown still runs then.
        g_Options.newAudio = false;
        g_GameHeader.version2Runtime = false;
        Builtin_Clear();
        FilePlaces::TearDown();
    }
    // A PNG of w x h pixels, each a colour of its own, in the game folder.
    std::vector<uint32_t> WriteImage(const std::string& name, int32_t w, int32_t h) {
        imagetest::PNGSpec spec;
        spec.width = w;
        spec.height = h;
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // Red is x * 40 + 10, green y * 60 + 20, blue 0x30 and alpha 255. Pixel (1, 1) has
                // red 50 and green 80, giving 0xFF305032. The colours stay distinct up to x = 6
                // (red 250) and y = 3 (green 200); a larger coordinate would carry into the next
                // channel.
                const uint32_t p = 0xFF000000u | static_cast<uint32_t>(x * 40 + 10) |
                                   static_cast<uint32_t>(y * 60 + 20) << 8 | 0x300000u;
                pixels.push_back(p);
                // Low byte first, so the row holds red, green, blue, alpha, while the returned
                // value keeps the packed form that the bitmaps are compared with.
                for (int i = 0; i < 4; ++i)
                    spec.rows.push_back(static_cast<uint8_t>(p >> (8 * i)));
            }
        const std::vector<uint8_t> png = imagetest::EncodePNG(spec);
        // Built from a range and not from a C string, because a PNG contains zero bytes that would
        // end the text early.
        filestest::WriteAll(Game(name), std::string(png.begin(), png.end()));
        return pixels;
    }
    // Fills the six arguments of sprite_add: file name, frame count, two options left at 0, then
    // the x and y origin. The result is the new sprite's index, or -1 when the file cannot be
    // used.
    double AddSprite(const char* name, int frames, int xorigin = 0, int yorigin = 0) {
        std::vector<ScriptValue> args(6);
        ScriptValue_SetString(&args[0], name);
        const double rest[5] = {static_cast<double>(frames), 0, 0, static_cast<double>(xorigin),
                                static_cast<double>(yorigin)};
        for (int i = 0; i < 5; ++i)
            ScriptValue_SetReal(&args[static_cast<size_t>(i) + 1], rest[i]);
        ScriptValue r = call.Call("sprite_add", args);
        // The name has to live until the call has returned, so it is released here. The other five
        // arguments are plain numbers with nothing to release.
        ScriptValue_Free(&args[0]);
        return r.real;
    }
    BuiltinCaller call;
    int32_t base = 0;
};

TEST_F(ResourceMembers, RegistrationOrderAndArgumentCountsInBothRuntimes) {
    EXPECT_EQ(RegisteredUpToScripts(),
              Joined({&kSpriteMembers, &kSpriteSpeedMembers, &kTextureMembers, &kSoundAndFontMembers}));
    // Each name once.
    for (const Counted& c : RegisteredUpToScripts()) {
        // The comparison yields 0 or 1, so n counts the table entries with this name. The whole
        // table is searched, including entries outside the compared range.
        int n = 0;
        for (int32_t i = 0; i < Builtin_Count(); ++i)
            n += c.first == Builtin_Entry(i)->name;
        EXPECT_EQ(n, 1) << c.first;
    }

    // The table is emptied before the second registration; otherwise the entries of the first
    // runtime would still be found by name.
    Builtin_Clear();
    g_GameHeader.version2Runtime = false;
    ResourceFunctions_Register();
    EXPECT_EQ(RegisteredUpToScripts(), Joined({&kSpriteMembers, &kSoundAndFontMembers}));
    for (const Counted& c : kTextureMembers)
        EXPECT_LT(Builtin_FindByName(c.first.c_str()), 0) << c.first << " is the layered runtime's";
}

TEST_F(ResourceMembers, AMissingFileGivesMinusOneAndTheNextSpriteTakesItsIndex) {
    WriteImage("strip.png", 6, 3);
    EXPECT_EQ(AddSprite("nothing.png", 1), -1.0);
    EXPECT_EQ(Sprite_Count(), base) << "the failed call took its slot back";
    // The file exists but cannot be decoded, so this fails at a later step than the missing file.
    // It must still give -1 and leave the count as it was.
    filestest::WriteAll(Game("broken.png"), "not an image at all");
    EXPECT_EQ(AddSprite("broken.png", 1), -1.0);
    EXPECT_EQ(Sprite_Count(), base);

    // Three frames are cut from an image 6 wide and 3 high, so each is 6 / 3 = 2 wide and 3 high.
    // The origin (1, 2) is passed through unchanged.
    const double index = AddSprite("strip.png", 3, 1, 2);
    EXPECT_EQ(index, base);
    EXPECT_EQ(call.Real("sprite_get_number", {index}), 3.0);
    EXPECT_EQ(call.Real("sprite_get_width", {index}), 2.0);
    EXPECT_EQ(call.Real("sprite_get_height", {index}), 3.0);
    EXPECT_EQ(call.Real("sprite_get_xoffset", {index}), 1.0);
    EXPECT_EQ(call.Real("sprite_get_yoffset", {index}), 2.0);
    // The generated name ends in the sprite's index: with a base of 0 it would be "__newsprite0".
    // The lookup below goes the other way, from the name to the index.
    EXPECT_EQ(BuiltinCaller::Text(call.Call("sprite_get_name", BuiltinCaller::Reals({index}))),
              "__newsprite" + std::to_string(base));
    EXPECT_EQ(Sprite_Find(("__newsprite" + std::to_string(base)).c_str()), base);
    // Getters of a missing sprite.
    EXPECT_EQ(call.Real("sprite_get_preload", {-5}), -1.0);
    EXPECT_EQ(BuiltinCaller::Text(call.Call("sprite_get_name", BuiltinCaller::Reals({-5}))), "<undefined>");
}

TEST_F(ResourceMembers, DuplicateAndSaveRoundTrips) {
    const std::vector<uint32_t> pixels = WriteImage("strip.png", 4, 2);
    // The image is 4 x 2, so two frames give 2 x 2 each: columns 0 and 1 are frame 0, columns 2
    // and 3 are frame 1.
    const double original = AddSprite("strip.png", 2);
    ASSERT_GE(original, 0);
    const double copy = call.Real("sprite_duplicate", {original});
    // The copy goes to the end of the list, right after the original, which was the last sprite
    // until now.
    ASSERT_EQ(copy, original + 1);
    EXPECT_EQ(call.Real("sprite_get_number", {copy}), 2.0);
    // The copy owns its frames: deleting the original leaves them.
    EXPECT_EQ(call.Real("sprite_delete", {original}), 1.0);
    // A second delete of the same index answers -1 where the first gave 1.
    EXPECT_EQ(call.Real("sprite_delete", {original}), -1.0);
    EXPECT_EQ(call.Real("sprite_exists", {original}), 0.0);
    const CSprite* s = Sprite_Get(static_cast<int32_t>(copy));
    ASSERT_TRUE(s);
    for (int32_t frame = 0; frame < 2; ++frame) {
        const std::unique_ptr<CBitmap32> bitmap = s->GetFrameBitmap(frame);
        ASSERT_TRUE(bitmap && bitmap->IsValid());
        // The expected index uses the row length of the whole strip, 4, plus two columns per
        // frame. Frame 1 at (1, 1) is 1 * 4 + 1 * 2 + 1 = 7, the last of the eight pixels.
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                EXPECT_EQ(bitmap->Pixel(x, y), pixels[static_cast<size_t>(y * 4 + frame * 2 + x)]);
    }

    // Frame 1 saved into the save area and added back.
    std::vector<ScriptValue> args(3);
    ScriptValue_SetReal(&args[0], copy);
    ScriptValue_SetReal(&args[1], 1);
    ScriptValue_SetString(&args[2], "shots/frame1.png");
    call.Call("sprite_save", args);
    ScriptValue_Free(&args[2]);
    ASSERT_TRUE(filestest::Exists(Save("shots/frame1.png")));
    // The same relative name is used for saving and for adding, so the lookup has to find files in
    // the save area as well as in the game folder.
    const double back = AddSprite("shots/frame1.png", 1);
    ASSERT_GE(back, 0);
    const std::unique_ptr<CBitmap32> saved = Sprite_Get(static_cast<int32_t>(back))->GetFrameBitmap(0);
    ASSERT_TRUE(saved && saved->GetWidth() == 2 && saved->GetHeight() == 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x)
            EXPECT_EQ(saved->Pixel(x, y), pixels[static_cast<size_t>(y * 4 + 2 + x)]);

    // The strip of both frames reads back as the original image.
    ScriptValue_SetReal(&args[0], copy);
    ScriptValue_SetString(&args[1], "shots/strip.png");
    // sprite_save_strip takes two arguments. The third was already released after sprite_save, so
    // dropping it here loses nothing, and the first still holds the copy's index.
    args.resize(2);
    call.Call("sprite_save_strip", args);
    ScriptValue_Free(&args[1]);
    // Loaded as a single frame, so the bitmap covers the full width of 4 and can be compared with
    // the written pixels in one step.
    const double strip = AddSprite("shots/strip.png", 1);
    const std::unique_ptr<CBitmap32> whole = Sprite_Get(static_cast<int32_t>(strip))->GetFrameBitmap(0);
    ASSERT_TRUE(whole && whole->GetWidth() == 4);
    EXPECT_EQ(whole->GetData(), pixels);
}

TEST_F(ResourceMembers, MergeAssignAndTheRefusals) {
    WriteImage("a.png", 2, 2);
    WriteImage("b.png", 4, 4);
    const double a = AddSprite("a.png", 1);
    const double b = AddSprite("b.png", 1);
    // The destination comes first: b's frame is added to a, giving 1 + 1 = 2 frames. The sizes
    // differ on purpose, 2 x 2 and 4 x 4, to show which one is kept.
    call.Run("sprite_merge", {a, b});
    EXPECT_EQ(BuiltinCaller::Report(), "");
    EXPECT_EQ(call.Real("sprite_get_number", {a}), 2.0);
    EXPECT_EQ(call.Real("sprite_get_width", {a}), 2.0) << "the source is resized to the destination";
    // Here too the destination is first. b had one frame and takes over the two that a has after
    // the merge.
    call.Run("sprite_assign", {b, a});
    EXPECT_EQ(call.Real("sprite_get_number", {b}), 2.0);
    call.Run("sprite_merge", {a, 99});
    EXPECT_TRUE(BuiltinCaller::Reported("Cannot merge to or from non-existing sprite"));
    call.Run("sprite_assign", {99, a});
    EXPECT_TRUE(BuiltinCaller::Reported("Cannot assign to or from non-existing sprite"));

    // The member is registered with seven arguments, so a call with eight is refused with -1 even
    // though the sprite exists.
    EXPECT_EQ(call.Real("sprite_replace", {a, 0, 1, 0, 0, 0, 0, 0}), -1.0) << "eight arguments";
    filestest::ConsoleCapture console;
    EXPECT_EQ(call.Real("sprite_add_sprite", {0}), -1.0);
    EXPECT_NE(console.Text().find("unsupported function"), std::string::npos);
    // The answer for an unknown id is 0 and not -1, so the console line is what shows that the
    // sprite was not found.
    EXPECT_EQ(call.Real("sprite_flush", {77}), 0.0);
    EXPECT_NE(console.Text().find("sprite_flush: Sprite id 77 not found\n"), std::string::npos);
    EXPECT_EQ(call.Real("sprite_prefetch", {a}), 0.0);
}

TEST_F(ResourceMembers, LegacySoundMembersFollowTheChosenSystem) {
    filestest::WriteAll(Game("beep.wav"), "RIFF....WAVE");
    // With this option on, the legacy members do nothing: adding gives undefined and no sound is
    // stored, and deleting a sound that does not exist stays silent.
    g_Options.newAudio = true;
    std::vector<ScriptValue> args(3);
    ScriptValue_SetString(&args[0], "beep.wav");
    ScriptValue_SetReal(&args[1], 0);
    ScriptValue_SetReal(&args[2], 0);
    ScriptValue r = call.Call("sound_add", args);
    EXPECT_EQ(r.Kind(), VALUE_UNDEFINED) << "the audio engine is chosen";
    EXPECT_EQ(Sound_Count(), 0);
    call.Run("sound_delete", {0});
    EXPECT_EQ(BuiltinCaller::Report(), "") << "nothing is asked while the audio engine is chosen";

    // The same arguments are passed again, so the different result comes from the option alone.
    // The first legacy sound gets index 0.
    g_Options.newAudio = false;
    r = call.Call("sound_add", args);
    EXPECT_EQ(r.real, 0.0);
    ScriptValue_SetString(&args[0], "missing.wav");
    r = call.Call("sound_add", args);
    EXPECT_EQ(r.real, -1.0);
    ScriptValue_Free(&args[0]);
    // The failed add before this leaves sound 0 in place.
    EXPECT_EQ(call.Real("sound_exists", {0}), 1.0);
    EXPECT_EQ(call.Real("sound_get_kind", {0}), 0.0);
    EXPECT_EQ(call.Real("sound_get_kind", {5}), -1.0);
    // audio_delete works on the same legacy list: after it, sound_delete finds nothing at index 0,
    // answers 0 and reports the error.
    EXPECT_EQ(call.Real("audio_delete", {0}), 1.0);
    EXPECT_EQ(call.Real("sound_delete", {0}), 0.0);
    EXPECT_TRUE(BuiltinCaller::Reported("Trying to delete non-existing sound."));
}

TEST_F(ResourceMembers, TextureGroupListsNeedOneNameAndResidencyAnswersMinusOne) {
    ScriptValue r = call.Call("texturegroup_get_fonts", {});
    EXPECT_EQ(r.real, -1.0);
    EXPECT_TRUE(BuiltinCaller::Reported("texturegroup_get_fonts() - needs the name of the texture group"));
    std::vector<ScriptValue> args(1);
    ScriptValue_SetString(&args[0], "no_such_group");
    // An unknown group is no error for the list members; the result is an array without elements.
    r = call.Call("texturegroup_get_sprites", args);
    ASSERT_EQ(r.Kind(), VALUE_ARRAY);
    // An empty array may have no rows at all or a first row of length 0. The row count is tested
    // first so that rows[0] is not read when there is none.
    EXPECT_EQ(r.arr->rowCount == 0 || r.arr->rows[0].count == 0, true);
    // The array is released before r is assigned the next result.
    ScriptValue_Free(&r);
    filestest::ConsoleCapture console;
    r = call.Call("texture_flush", args);
    EXPECT_EQ(r.real, -1.0);
    EXPECT_NE(console.Text().find("texture_flush(): Texture group no_such_group not found\n"), std::string::npos);
    EXPECT_EQ(call.Call("texture_is_ready", args).real, 0.0);
    ScriptValue_Free(&args[0]);
    // The call answers -1 although it takes effect: the level read back below is the 2 passed in.
    EXPECT_EQ(call.Real("texture_debug_messages", {2}), -1.0);
    EXPECT_EQ(Texture_DebugLevel(), 2);
    EXPECT_EQ(call.Real("texture_is_ready", {123456}), 0.0);
}

} // namespace
